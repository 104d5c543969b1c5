/*
 * Turns a window's resource name into an open record, and walks or builds '~'-separated directory
 * paths in a storage. The UI_STORED_WINDOW constructor does its work in stages and returns at the
 * first failure, so object stays null unless the last stage succeeds. EnterLevels relies on
 * IsLevelPath to check the path's levels before it enters or makes one. Both move the storage's
 * current directory and do not put it back.
 */
#include "kernel/window/window_places.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/storage_format.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/window/object_ids.hpp"

#include <new>

// objectName is computed from parts, so parts must stay declared before it in the class: members
// are initialised in declaration order.
UI_STORED_WINDOW::UI_STORED_WINDOW(const TRV_ICHAR *name, TRV_STORAGE_VIEW *given)
    : parts(TRV_PATH_NAMES::SplitName(name ? std::u16string_view(name) : std::u16string_view())),
      objectName(WindowObjectName(parts)), file(given)
{
    if (!file)
    {
        openedFile.reset(new (std::nothrow) TRV_STORAGE_VIEW(WindowFilePath(parts).c_str()));
        // file is still null here, even when openedFile holds a storage that failed to open.
        if (!openedFile || openedFile->error != 0) return;
        file = openedFile.get();
    }
    if (file->error != 0) return;
    const bool entered = !parts.objectPath.empty() && file->ChangeDirectory(parts.objectPath.c_str()) == 0;
    // A directory that cannot be entered leaves the current one where it was: an object
    // of the same name there is not the window.
    if (!entered && file->ChangeDirectory(UI_WINDOW_DIRECTORY) != 0) return;
    if (objectName.empty()) return;
    openedObject.reset(new (std::nothrow) TRV_STORED_OBJECT_VIEW(file, objectName.c_str(), ID_WINDOW));
    if (openedObject && openedObject->error == 0) object = openedObject.get();
}

UI_STORED_WINDOW::~UI_STORED_WINDOW()
{
    // Objects go before their storage.
    openedObject.reset();
    openedFile.reset();
}

std::u16string WindowObjectName(const TRV_NAME_PARTS &parts)
{
    return parts.objectName.empty() ? parts.fileName : parts.objectName;
}

std::u16string WindowFilePath(const TRV_NAME_PARTS &parts)
{
    std::u16string path = TRV_PATH_NAMES::JoinPath(parts.directory, parts.fileName);
    TRV_PATH_NAMES::SetExtension(path, TRV_EXT_DEFAULT);
    return path;
}

bool IsLevelPath(std::u16string_view path)
{
    if (path.empty()) return false;
    for (std::size_t start = 0;;)
    {
        const std::size_t end = path.find(u'~', start);
        // For "a~b" the first pass checks "a" (end 1) and the second "b" from 2; a trailing '~'
        // leaves an empty last level to check.
        if (!IsStorableName(path.substr(start, end == std::u16string_view::npos ? end : end - start)))
            return false;
        if (end == std::u16string_view::npos) return true;
        start = end + 1;
    }
}

bool EnterLevels(TRV_STORAGE_VIEW *storage, std::u16string_view path, bool create)
{
    if (!storage || storage->error != 0) return false;
    if (!path.empty() && path.front() == u'~')
    {
        if (storage->ChangeDirectory(u"~") != 0) return false;
        path.remove_prefix(1);
    }
    if (!IsLevelPath(path)) return false;
    // A storage that is not a TRV_STORAGE gives null here, so a missing level then fails even with
    // create.
    auto *writable = create ? dynamic_cast<TRV_STORAGE *>(storage) : nullptr;
    for (std::size_t start = 0; start <= path.size();)
    {
        std::size_t end = path.find(u'~', start);
        if (end == std::u16string_view::npos) end = path.size();
        const std::u16string level(path.substr(start, end - start));
        if (storage->ChangeDirectory(level.c_str()) != 0)
        {
            if (!writable || writable->MakeDirectory(level.c_str()) != 0 ||
                storage->ChangeDirectory(level.c_str()) != 0)
                return false;
        }
        // After the last level this is path.size() + 1, which ends the loop.
        start = end + 1;
    }
    return true;
}
