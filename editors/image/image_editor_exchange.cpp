// TWB_IMAGE_EDITOR: export and import of images, to and from image files and other
// resource files.
//
// Sections:
//   Extensions   the file name's extension -> format, image type, directory
//   Export       File Export, Resource Export: the destination, one image per image file
//   Import       File Import, Resource Import: an image file, or images of a resource file
//
// Both commands run as a chain of dialog requests: the directory service asks for the
// other file, then the storage service lets the user choose the images. What the chain
// needs between its steps lives in the statics below, from the file's answer to the end
// of the choice.
#include "editors/image/image_editor.hpp"

#include "editor/shell/service_manager.hpp"
#include "editors/image/image_canvas.hpp"
#include "editors/image/image_window.hpp"
#include "foundation/storage/disk_file.hpp"
#include "foundation/storage/error_words.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/storage_format.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/event/input_manager.hpp"

#include <memory>
#include <new>
#include <string>

// [SECTION] Extensions

namespace
{

struct EXTENSION
{
    const TRV_ICHAR *extension;
    std::int16_t format;     // the writer (export) or the first reader (import)
    std::int16_t fallback;   // import: the reader tried when the first fails, or 0
    std::uint16_t type;      // export: the image type the file is written as
    const TRV_ICHAR *written; // export: the extension the file is written under, or null
    const TRV_ICHAR *directory; // import: the directory the image goes into, or null
};

// Tested in this order: ".obmp" is no ".bmp", nor ".wico" an ".ico".
const EXTENSION exportExtensions[] = {
    {u".trv", IMAGE_FORMAT_NATIVE, 0, IMF_BITMAP, nullptr, nullptr},
    {u".xpm", IMAGE_FORMAT_XPM, 0, IMF_BITMAP, nullptr, nullptr},
    {u".cur", IMAGE_FORMAT_ICO, 0, IMF_MOUSE, nullptr, nullptr},
    {u".ptr", IMAGE_FORMAT_OS2, 0, IMF_MOUSE, nullptr, nullptr},
    {u".bmp", IMAGE_FORMAT_BMP, 0, IMF_BITMAP, nullptr, nullptr},
    {u".obmp", IMAGE_FORMAT_OS2, 0, IMF_BITMAP, u".bmp", nullptr},
    {u".wbmp", IMAGE_FORMAT_BMP, 0, IMF_BITMAP, u".bmp", nullptr},
    {u".ico", IMAGE_FORMAT_ICO, 0, IMF_ICON, nullptr, nullptr},
    {u".oico", IMAGE_FORMAT_OS2, 0, IMF_ICON, u".ico", nullptr},
    {u".wico", IMAGE_FORMAT_ICO, 0, IMF_ICON, u".ico", nullptr},
};

const EXTENSION importExtensions[] = {
    {u".trv", IMAGE_FORMAT_NATIVE, 0, 0, nullptr, u"~UI_BITMAP"},
    {u".xpm", IMAGE_FORMAT_XPM, 0, 0, nullptr, u"~UI_BITMAP"},
    {u".cur", IMAGE_FORMAT_ICO, 0, 0, nullptr, u"~UI_MOUSE"},
    {u".ptr", IMAGE_FORMAT_OS2, 0, 0, nullptr, u"~UI_MOUSE"},
    {u".bmp", IMAGE_FORMAT_BMP, IMAGE_FORMAT_OS2, 0, nullptr, u"~UI_BITMAP"},
    {u".ico", IMAGE_FORMAT_ICO, IMAGE_FORMAT_OS2, 0, nullptr, u"~UI_ICON"},
};

// The file name of a path: what follows its last '/'.
std::size_t NameStart(const std::u16string &path)
{
    const std::size_t slash = path.find_last_of(u'/');
    return slash == std::u16string::npos ? 0 : slash + 1;
}

// The row whose extension the path's file name holds, and where; null for none. Only the
// name is looked at: a directory "my.icons" makes no icon file. Names keep their case on
// the host, so the comparison alone ignores it.
template <std::size_t N>
const EXTENSION *FindExtension(const EXTENSION (&table)[N], const std::u16string &path, std::size_t *at)
{
    std::u16string name = path.substr(NameStart(path));
    for (auto &c : name)
        if (c >= u'A' && c <= u'Z') c = static_cast<TRV_ICHAR>(c - u'A' + u'a');
    for (const EXTENSION &row : table)
    {
        const std::size_t found = name.find(row.extension);
        if (found != std::u16string::npos)
        {
            if (at) *at = NameStart(path) + found;
            return &row;
        }
    }
    return nullptr;
}

// Into directory from the root of file; made when missing and make is set.
bool EnterImageDirectory(TRV_STORAGE_VIEW *file, const std::u16string &directory, bool make)
{
    if (!file || file->ChangeDirectory(u"~") != 0) return false;
    if (file->ChangeDirectory(directory.c_str()) == 0) return true;
    auto *writable = dynamic_cast<TRV_STORAGE *>(file);
    return make && writable && writable->MakeDirectory(directory.c_str()) == 0 &&
           file->ChangeDirectory(directory.c_str()) == 0;
}

const TRV_ICHAR *Name(const UI_EVENT &event)
{
    return static_cast<const TRV_ICHAR *>(event.detail.payload);
}

// The export between the file's answer and the end of the choice.
struct EXPORT_STATE
{
    UI_WINDOW_OBJECT *item = nullptr; // the menu item: its stringID names the directory
    TRV_STORAGE *openFile = nullptr;
    const EXTENSION *format = nullptr; // null: the destination is a resource file
    // The image file is only emptied once an image is chosen for it: a choice that is
    // cancelled leaves a file of that name as it was, and one the export made goes again.
    std::u16string imagePath;
    bool imageFileMade = false;
    TRV_STORAGE *resourceFile = nullptr;
    // An image file holds one image, where readers see it: the one written, and the
    // images chosen after it, which are left out and told of at the end of the choice.
    std::u16string written;
    std::u16string leftOut;
};

struct IMPORT_STATE
{
    UI_WINDOW_OBJECT *item = nullptr;
    TRV_STORAGE *destination = nullptr;
    TRV_STORAGE *source = nullptr; // the other resource file, while images are taken from it
};

EXPORT_STATE exportState;
IMPORT_STATE importState;

void EndExport()
{
    if (!exportState.imagePath.empty() && exportState.imageFileMade && exportState.written.empty())
        TRV_DISK_FILE(exportState.imagePath.c_str(), TRV_DISK_READ).DeleteFile();
    exportState.imagePath.clear();
    exportState.imageFileMade = false;
    delete exportState.resourceFile;
    exportState.resourceFile = nullptr;
    exportState.format = nullptr;
    exportState.written.clear();
    exportState.leftOut.clear();
}

// "~UI_BITMAP", "~UI_ICON" or "~UI_MOUSE" by the stringID of the item that sent a command.
const TRV_ICHAR *DirectoryOfItem(const UI_WINDOW_OBJECT *item)
{
    const TRV_ICHAR *kind = item ? item->stringId : nullptr;
    const std::u16string text = kind ? kind : u"";
    if (text == u"UI_ICON") return u"~UI_ICON";
    if (text == u"UI_BITMAP") return u"~UI_BITMAP";
    return u"~UI_MOUSE";
}

} // namespace

// [SECTION] Export

EVENT_TYPE TWB_IMAGE_EDITOR::ExportImages(const UI_EVENT &event)
{
    switch (event.eventType)
    {
    case TWB_CMD_FILE_EXPORT:
    {
        TRV_STORAGE *file = OpenFile();
        if (!file) return ShowError(directoryService);
        EndExport();
        exportState.item = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
        exportState.openFile = file;
        if (!directoryService) return -2;
        directoryService->Query(TWB_QUERY_SET_FILTER, const_cast<TRV_ICHAR *>(u"*.*"));
        return TWB_RequestFromDialog(directoryService, this, TWB_CMD_FILE_EXPORT);
    }
    case -TWB_CMD_FILE_EXPORT:
    {
        const TRV_ICHAR *path = Name(event);
        if (!path) return event.eventType;
        EndExport();
        std::u16string target = path;
        std::size_t at = 0;
        exportState.format = FindExtension(exportExtensions, target, &at);
        if (exportState.format)
        {
            if (exportState.format->written)
                target.replace(at, std::char_traits<TRV_ICHAR>::length(exportState.format->extension),
                               exportState.format->written);
            // Opened without emptying it, to tell the dialog at once when it cannot be
            // written.
            const bool existed = TRV_DISK_FILE(target.c_str(), TRV_DISK_READ).Handle() != -1;
            if (TRV_DISK_FILE(target.c_str(), TRV_DISK_BINARY | TRV_DISK_READ_WRITE | TRV_DISK_CREATE_MISSING)
                    .Handle() == -1)
            {
                EndExport();
                return ShowError(directoryService);
            }
            exportState.imagePath = target;
            exportState.imageFileMade = !existed;
        }
        else
        {
            exportState.resourceFile =
                new (std::nothrow) TRV_STORAGE(target.c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
            if (!exportState.resourceFile || exportState.resourceFile->error != 0)
            {
                EndExport();
                return ShowError(directoryService);
            }
        }
        if (inputManager) inputManager->PostEvent(UI_EVENT(TWB_CMD_RESOURCE_EXPORT, 0), POST_AT_BACK);
        return event.eventType;
    }
    case TWB_CMD_RESOURCE_EXPORT:
    {
        if (exportState.imagePath.empty() && !exportState.resourceFile) return -1;
        UI_EVENT request(TWB_CMD_RESOURCE_EXPORT, 0);
        request.detail.payload = exportState.item;
        return ResourceRequest(request);
    }
    default: // -TWB_CMD_RESOURCE_EXPORT
    {
        const TRV_ICHAR *name = Name(event);
        if (!name)
        {
            // A resource file that cannot be committed holds none of the images: told, as
            // the storage service tells a failed store, not passed over as done.
            TRV_STORAGE *target = exportState.resourceFile;
            const std::u16string failure =
                target && target->Commit(0) != 0 ? TRV_ErrorWords(target->error ? int{target->error} : int{TRV_EIO}, target)
                                                 : std::u16string();
            const std::u16string written = exportState.written, leftOut = exportState.leftOut;
            EndExport();
            if (!failure.empty()) return ShowError(storageService, failure);
            if (!leftOut.empty()) Report(IMAGE_MSG_ONE_IMAGE, u"%s%s", written.c_str(), leftOut.c_str());
            return event.eventType;
        }
        if (!exportState.imagePath.empty()) return ExportToImageFile(event);
        if (exportState.resourceFile) return ExportToResourceFile(event);
        return -1;
    }
    }
}

EVENT_TYPE TWB_IMAGE_EDITOR::ExportToImageFile(const UI_EVENT &event)
{
    const TRV_ICHAR *name = Name(event);
    // A second image would follow the first in the same file, where no reader finds it.
    if (!exportState.written.empty())
    {
        exportState.leftOut += (exportState.leftOut.empty() ? u"" : u", ") + std::u16string(name);
        return -1;
    }
    const std::u16string directory = _currentImageDirectory;
    if (!EnterImageDirectory(exportState.openFile, directory, false)) return -1;
    TWB_IMAGE_RECORD record;
    if (!record.Read(exportState.openFile, name, directory == u"~UI_MOUSE")) return -1;
    TWB_IMAGE_CANVAS canvas(0, 0, 1, 1, 0, 0);
    canvas.SetImage(record.pixels.release(), record.width, record.height, record.hotColumn, record.hotRow);
    canvas.SetImageType(exportState.format->type);
    canvas.SelectExport(exportState.format->format);
    // Refused before the file is opened for writing: what it held stays. An icon or
    // cursor file gives a side of 0 the meaning 256, so it holds no empty image; the
    // other formats do, and read it back.
    if (!canvas.ExportFits() && (canvas.width == 0 || canvas.height == 0))
        return Report(IMAGE_MSG_EMPTY_IMAGE, u"%s%d%d", name, static_cast<int>(canvas.width),
                      static_cast<int>(canvas.height));
    if (!canvas.ExportFits())
        return Report(IMAGE_MSG_TOO_LARGE_FOR_ICO, u"%s%d%d", name, static_cast<int>(canvas.width),
                      static_cast<int>(canvas.height));
    TRV_DISK_FILE imageFile(exportState.imagePath.c_str(), TRV_DISK_WRITE);
    if (imageFile.Handle() == -1 || canvas.Export(imageFile) != IMAGE_ERROR_NONE) return ShowError(storageService);
    exportState.written = name;
    return event.eventType;
}

EVENT_TYPE TWB_IMAGE_EDITOR::ExportToResourceFile(const UI_EVENT &event)
{
    const std::u16string directory = _currentImageDirectory;
    const TRV_ICHAR *name = Name(event);
    if (!EnterImageDirectory(exportState.openFile, directory, false)) return 0;
    if (!EnterImageDirectory(exportState.resourceFile, directory, true)) return 0;
    if (exportState.resourceFile->FindFirstName(name) &&
        (!storageService || storageService->HandleEvent(event) != event.eventType))
        return 0;
    TRV_STORED_OBJECT_VIEW source(exportState.openFile, name);
    TRV_STORED_OBJECT target(exportState.resourceFile, name, 0, TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    if (source.error != 0 || target.error != 0) return -1;
    std::uint8_t chunk[1024];
    for (;;)
    {
        const int got = source.ReadBytes(chunk, 1, static_cast<int>(sizeof chunk));
        if (got <= 0) break;
        if (target.WriteBytes(chunk, 1, got) != got) return -1;
    }
    return event.eventType;
}

// [SECTION] Import

EVENT_TYPE TWB_IMAGE_EDITOR::ReportNotImported(const TRV_ICHAR *path, std::int16_t kind, std::int16_t bits)
{
    TRV_ICHAR what[256];
    messageTable.Format(what, 256, static_cast<std::int16_t>(IMAGE_MSG_FILE_KIND + kind), u"%d",
                        static_cast<int>(bits));
    const std::u16string name = path;
    return Report(IMAGE_MSG_NOT_IMPORTED, u"%s%s", name.substr(NameStart(name)).c_str(), what);
}

EVENT_TYPE TWB_IMAGE_EDITOR::ImportImages(const UI_EVENT &event)
{
    switch (event.eventType)
    {
    case TWB_CMD_FILE_IMPORT:
    {
        TRV_STORAGE *file = OpenFile();
        if (!file) return ShowError(directoryService);
        importState.item = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
        importState.destination = file;
        _currentImageDirectory = DirectoryOfItem(importState.item);
        if (!directoryService) return -2;
        directoryService->Query(TWB_QUERY_SET_FILTER, const_cast<TRV_ICHAR *>(u"*.*"));
        return TWB_RequestFromDialog(directoryService, this, TWB_CMD_FILE_IMPORT);
    }
    case -TWB_CMD_FILE_IMPORT:
    {
        const TRV_ICHAR *path = Name(event);
        if (!path) return event.eventType;
        const EXTENSION *row = FindExtension(importExtensions, path, nullptr);
        return row ? ImportImageFile(event, row->format, row->fallback, row->directory)
                   : OpenImportSource(event);
    }
    case TWB_CMD_RESOURCE_IMPORT:
    {
        if (!importState.source) return -1;
        UI_EVENT request(TWB_CMD_RESOURCE_IMPORT, 0);
        request.detail.payload = importState.item;
        return ResourceRequest(request);
    }
    default: // -TWB_CMD_RESOURCE_IMPORT
    {
        const TRV_ICHAR *name = Name(event);
        if (!name)
        {
            if (storageService) storageService->Query(TWB_QUERY_SET_FILE, importState.destination);
            delete importState.source;
            importState.source = nullptr;
            SetTitle();
            return event.eventType;
        }
        return ImportFromSource(event);
    }
    }
}

EVENT_TYPE TWB_IMAGE_EDITOR::ImportImageFile(const UI_EVENT &event, std::int16_t format, std::int16_t fallback,
                                             const TRV_ICHAR *directory)
{
    const std::u16string path = Name(event);
    _currentImageDirectory = directory;
    TWB_IMAGE_CANVAS canvas(0, 0, 1, 1, 0, 0);
    std::int16_t result = IMAGE_ERROR_FILE;
    IMAGE_FILE_KIND kind = IMAGE_FILE_OTHER;
    std::int16_t bits = 0;
    bool opened = false;
    {
        TRV_DISK_FILE file(path.c_str(), TRV_DISK_READ);
        opened = file.Handle() != -1;
        if (opened)
        {
            canvas.SelectImport(format);
            result = canvas.Import(file);
            const std::int16_t first = result;
            if (result != IMAGE_ERROR_NONE && fallback)
            {
                file.SetLastError(0);
                file.MoveTo(0, 0);
                canvas.SelectImport(fallback);
                result = canvas.Import(file);
            }
            // The first reader is the one of the name's extension: its answer says most.
            if (result != IMAGE_ERROR_NONE) kind = TWB_IMAGE_CANVAS::DescribeFile(file, first, &bits);
        }
    }
    // A file there but of a kind, depth or number of colours no reader takes: the message
    // says what it is and what the import takes.
    if (opened && result != IMAGE_ERROR_NONE) return ReportNotImported(path.c_str(), kind, bits);

    // The name: the file name without its directory, cut at its first '.', upper-cased.
    std::u16string name = path.substr(NameStart(path));
    name = name.substr(0, name.find(u'.'));
    for (auto &c : name)
        if (c >= u'a' && c <= u'z') c = static_cast<TRV_ICHAR>(c - u'a' + u'A');
    // A file that did not read leaves the canvas empty: such a record would replace an
    // image of the same name with nothing. The name is the file's, outside input: one the
    // open file would take for a path ('~' in it) would write over whatever lies there.
    if (result != IMAGE_ERROR_NONE || !IsStorableName(name) || !canvas.pixels) return ShowError(directoryService);
    // Read but not stored: the open file says why, not the image.
    const auto storeFailure = [&](int failed)
    {
        importState.destination->error = 0;
        return ShowError(directoryService, TRV_ErrorWords(failed ? failed : TRV_EIO, importState.destination));
    };
    if (!EnterImageDirectory(importState.destination, _currentImageDirectory, true))
        return storeFailure(importState.destination->error);

    TWB_SERVICE_MANAGER::StatusMessage(Message(IMAGE_MSG_IMPORT_TITLE), Message(IMAGE_MSG_IMPORT_FORMAT),
                                       name.c_str());
    bool stored = false;
    int failed = 0;
    {
        TRV_STORED_OBJECT object(importState.destination, name.c_str(), 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        // The hot spot belongs to the record of the directory the image goes into,
        // whatever the reader took the file for: a pointer's record always has it, an
        // icon's or bitmap's never.
        const bool mouse = _currentImageDirectory == u"~UI_MOUSE";
        const int count = canvas.width * canvas.height;
        stored = object.error == 0 && object.WriteInt16(canvas.width) >= 0 && object.WriteInt16(canvas.height) >= 0 &&
                 (!mouse || (object.WriteInt16(canvas.hotColumn) >= 0 && object.WriteInt16(canvas.hotRow) >= 0)) &&
                 object.WriteBytes(canvas.pixels, 1, count) == count;
        failed = object.error ? object.error : importState.destination->error;
    }
    TWB_SERVICE_MANAGER::StatusMessage(nullptr, nullptr);
    if (!stored) return storeFailure(failed);
    // The image is in the open file only until it is saved.
    _fileModified = 1;
    return event.eventType;
}

EVENT_TYPE TWB_IMAGE_EDITOR::OpenImportSource(const UI_EVENT &event)
{
    auto *source = new (std::nothrow) TRV_STORAGE(Name(event), TRV_OPEN_READ_WRITE);
    if (!source || source->error != 0 || !storageService)
    {
        delete source;
        // An image of a kind the import does not take (a PNG) under a name without an
        // image extension: the message says what it is rather than that it is missing.
        TRV_DISK_FILE file(Name(event), TRV_DISK_READ);
        std::int16_t bits = 0;
        const IMAGE_FILE_KIND kind =
            file.Handle() == -1 ? IMAGE_FILE_OTHER : TWB_IMAGE_CANVAS::DescribeFile(file, IMAGE_ERROR_NONE, &bits);
        if (kind != IMAGE_FILE_OTHER) return ReportNotImported(Name(event), kind, bits);
        return ShowError(directoryService);
    }
    delete importState.source;
    importState.source = source;
    storageService->Query(TWB_QUERY_SET_FILE, source);
    if (inputManager) inputManager->PostEvent(UI_EVENT(TWB_CMD_RESOURCE_IMPORT, 0), POST_AT_BACK);
    EnterImageDirectory(importState.destination, _currentImageDirectory, false);
    return event.eventType;
}

EVENT_TYPE TWB_IMAGE_EDITOR::ImportFromSource(const UI_EVENT &event)
{
    const TRV_ICHAR *name = Name(event);
    if (!importState.source || !importState.destination) return -1;
    const std::u16string directory = _currentImageDirectory;
    if (EnterImageDirectory(importState.destination, directory, false) &&
        importState.destination->FindFirstName(name) &&
        (!storageService || storageService->HandleEvent(event) != event.eventType))
        return -1;
    std::uint16_t type = IMF_MOUSE;
    if (directory == u"~UI_ICON")
        type = IMF_ICON;
    else if (directory == u"~UI_BITMAP")
        type = IMF_BITMAP;
    std::unique_ptr<TWB_IMAGE_WINDOW> window(new (std::nothrow) TWB_IMAGE_WINDOW(nullptr, type));
    // An image that cannot be read is not copied as the blank one the window starts with.
    if (!window || window->ReadObject(name, importState.source) != 1) return ShowError(storageService);
    if (window->WriteObject(name, importState.destination) != 0)
    {
        const int failed = importState.destination->error;
        importState.destination->error = 0;
        return ShowError(storageService,
                         failed ? TRV_ErrorWords(failed, importState.destination) : std::u16string());
    }
    _fileModified = 1;
    return event.eventType;
}
