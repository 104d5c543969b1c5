// TWB_IMAGE_WINDOW: construction, Query, HandleEvent, the stored image record and the
// new size.
//
// Sections:
//   Construction  the layout, the name, the two canvases
//   Events        the document's commands, the grid, the size, the redraws
//   The record    ReadObject and WriteObject
#include "editors/image/image_window.hpp"

#include "editor/shell/service_manager.hpp"
#include "editors/image/image_editor.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace
{

// The constructor and the clear command both fill with this value, so a cleared image looks like a
// new one.
constexpr std::uint8_t BLANK_PIXEL = 15;

// The bitmap bit is tested first and a pointer is what remains when neither bit is set.
// Directory() uses the same order and IsMouse() the same rule; they must agree, since layout,
// directory and record format all follow from the type.
const TRV_ICHAR *LayoutName(std::uint16_t imageFlags)
{
    if (imageFlags & IMF_BITMAP) return u"UI_BITMAP_WINDOW";
    if (imageFlags & IMF_ICON) return u"UI_ICON_WINDOW";
    return u"UI_MOUSE_WINDOW";
}

// Narrows int arithmetic back to the 16-bit coordinates of regions. It does no range check, so
// callers pass values known to fit.
std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

} // namespace

// [SECTION] Construction

TWB_IMAGE_WINDOW::TWB_IMAGE_WINDOW(const TRV_ICHAR *name, std::uint16_t newImageFlags)
    : UIW_WINDOW(LayoutName(newImageFlags),
                 TWB_SERVICE_MANAGER::OpenServiceFile(TWB_IMAGE_EDITOR::serviceFileCache, "p_image"), nullptr,
                 TWB_IMAGE_EDITOR::imageClassTable, TWB_IMAGE_EDITOR::imageUserTable),
      imageFlags(newImageFlags)
{
    objectId = ID_IMAGE_WINDOW;
    // Without a name the title comes from the service manager, and from the fixed text when there
    // is no manager either.
    const TRV_ICHAR *own = name ? name : (_serviceManager ? _serviceManager->DefaultObjectName() : u"IMAGE");
    SetStringId(own);
    UIW_WINDOW::Query(QUERY_SET_TEXT, stringId);
    TWB_PlaceDocument(this, Editor());
    TWB_CloseThroughService(this, Editor());

    const std::int16_t side = (imageFlags & IMF_ICON) ? 32 : 16;
    // One byte per pixel, so an icon takes 32 x 32 = 1024 bytes. The array belongs to the zoomed
    // canvas once SetImage has it; the second canvas is made with IMF_SHARED_PIXELS.
    auto *pixels = new std::uint8_t[static_cast<std::size_t>(side) * side];
    std::memset(pixels, BLANK_PIXEL, static_cast<std::size_t>(side) * side);

    // The views take the lines above the size fields, at most ten: the graphics layout's
    // lines are taller, and its window keeps to the screen's height under the editor.
    int lines = 10;
    // A width field at top 7 gives 7 lines, one at 14 gives 10 and one at 0 gives 1. A layout
    // without the field keeps 10.
    if (UI_WINDOW_OBJECT *widthField = Field(IMAGE_WIDTH_FIELD))
        lines = std::clamp<int>(widthField->relativeRegion.top, 1, lines);
    // Of the window's flags only the grid bit goes to the canvas; the type bits stay here.
    zoomed = new TWB_IMAGE_CANVAS(2, 0, 40, Word(lines),
                                  static_cast<std::uint16_t>((imageFlags & IMF_GRID) | IMF_FIT_SQUARE), OBJF_BORDER);
    zoomed->SetImage(pixels, side, side, 0, 0);
    zoomed->ConvertToDisplay(zoomed->relativeRegion, false);
    AddObject(zoomed);

    actual = new TWB_IMAGE_CANVAS(52, 0, 20, Word(lines + 1), IMF_SHARED_PIXELS,
                                  OBJF_CENTER | OBJF_BORDER | OBJF_NON_SELECTABLE);
    actual->SetImage(pixels, side, side, 0, 0);
    actual->ConvertToDisplay(actual->relativeRegion, false);
    // A square beside the zoomed view, level with it; no taller than it was laid out, which
    // on the text display (cells twice as high as wide) would reach over the fields and
    // buttons under it.
    const int givenHeight = actual->relativeRegion.bottom - actual->relativeRegion.top;
    // The height was measured before this line because moving the top changes the difference. A
    // region 160 wide and 90 high stays 90 high, one 80 wide and 90 high becomes 80.
    actual->relativeRegion.top = zoomed->relativeRegion.top;
    actual->relativeRegion.bottom =
        Word(actual->relativeRegion.top +
             std::min(actual->relativeRegion.right - actual->relativeRegion.left, givenHeight));
    AddObject(actual);

    if (name)
    {
        // Reading comes after both canvases exist, as ReadObject hands them the pixels. With no
        // storage service or no file, the blank image stays and loaded remains false.
        TRV_STORAGE *file = nullptr;
        if (UIW_WINDOW *storage = TWB_FindService(ID_STORAGE_SERVICE))
            storage->Query(TWB_QUERY_GET_FILE, &file);
        if (file) loaded = ReadObject(name, file) == 1;
    }
    // ReadObject shows the size only when it succeeds, so this call covers the blank image.
    ShowSize();
}

// Looked up at each use instead of being kept, and tested for null before a store command is
// forwarded.
UIW_WINDOW *TWB_IMAGE_WINDOW::Editor()
{
    return TWB_FindService(ID_IMAGE_EDITOR);
}

UI_WINDOW_OBJECT *TWB_IMAGE_WINDOW::Field(std::uint16_t numberId)
{
    return static_cast<UI_WINDOW_OBJECT *>(UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &numberId));
}

// The names are literals, so the pointer stays valid when it is kept in the editor's static
// _currentImageDirectory after this window is gone.
const TRV_ICHAR *TWB_IMAGE_WINDOW::Directory() const
{
    if (imageFlags & IMF_BITMAP) return u"~UI_BITMAP";
    if (imageFlags & IMF_ICON) return u"~UI_ICON";
    return u"~UI_MOUSE";
}

void TWB_IMAGE_WINDOW::ShowSize()
{
    std::int16_t width = 0, height = 0, hotColumn = 0, hotRow = 0;
    zoomed->GetImage(nullptr, &width, &height, &hotColumn, &hotRow);
    // For bitmaps and icons the hot-spot rows are not wanted, so those fields are not even looked
    // up.
    const struct
    {
        std::uint16_t field;
        std::int16_t value;
        bool wanted;
    } shown[] = {{IMAGE_WIDTH_FIELD, width, true},
                 {IMAGE_HEIGHT_FIELD, height, true},
                 {IMAGE_HOT_COLUMN_FIELD, hotColumn, IsMouse()},
                 {IMAGE_HOT_ROW_FIELD, hotRow, IsMouse()}};
    for (const auto &row : shown)
        if (UI_WINDOW_OBJECT *field = row.wanted ? Field(row.field) : nullptr)
        {
            // Query takes a pointer to writable data, and the table is const.
            std::int16_t value = row.value;
            field->Query(QUERY_SET_VALUE, &value);
        }
}

void TWB_IMAGE_WINDOW::GiveImage(std::uint8_t *pixels, std::int16_t width, std::int16_t height,
                                 std::int16_t hotColumn, std::int16_t hotRow)
{
    // The view holds the new array before the zoomed canvas frees the old one: it never
    // draws from freed memory.
    actual->SetImage(pixels, width, height, -1, -1);
    zoomed->SetImage(pixels, width, height, hotColumn, hotRow);
}

// [SECTION] Events

void *TWB_IMAGE_WINDOW::Query(std::int16_t request, void *data, std::int16_t classId)
{
    switch (request)
    {
    case QUERY_GET_FLAGS:
        // Null data returns the address of the live flags, not a copy: a write through it changes
        // the window.
        if (!data) return &imageFlags;
        *static_cast<std::uint16_t *>(data) = imageFlags;
        return data;
    case QUERY_SET_FLAGS:
        // Adds bits to those already set, it does not replace them. A changed type bit would also
        // change Directory() and IsMouse().
        if (data) imageFlags |= *static_cast<std::uint16_t *>(data);
        return data;
    case QUERY_CLEAR_FLAGS:
        if (data) imageFlags &= static_cast<std::uint16_t>(~*static_cast<std::uint16_t *>(data));
        return data;
    default:
        return UIW_WINDOW::Query(request, data, classId);
    }
}

EVENT_TYPE TWB_IMAGE_WINDOW::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_WINDOW_OBJECT, true);
    UIW_WINDOW *editor = Editor();
    switch (ccode)
    {
    case TWB_CMD_DOCUMENT_STORE:
    case TWB_CMD_DOCUMENT_STORE_AS:
        // Set before the command is forwarded, so the directory already names this window's type
        // when the editor handles it.
        TWB_IMAGE_EDITOR::_currentImageDirectory = Directory();
        if (editor)
            editor->HandleEvent(UI_EVENT(
                ccode == TWB_CMD_DOCUMENT_STORE ? TWB_CMD_RESOURCE_STORE : TWB_CMD_RESOURCE_STORE_AS, 0));
        return ccode;
    case TWB_CMD_TOGGLE_GRID:
        // The grid bit exists twice, here and in the canvas's own flags copied at construction, so
        // both are flipped.
        imageFlags ^= IMF_GRID;
        zoomed->canvasFlags ^= IMF_GRID;
        if (zoomed->screenId) zoomed->HandleEvent(UI_EVENT(SYS_REPAINT, 0, zoomed->region));
        return ccode;
    case TWB_CMD_APPLY_SIZE:
        ApplySize();
        return ccode;
    case TWB_CMD_REDRAW_IMAGES:
        for (TWB_IMAGE_CANVAS *canvas : {zoomed, actual})
            if (canvas->screenId) canvas->HandleEvent(UI_EVENT(SYS_REPAINT, 0, canvas->region));
        return ccode;
    case TWB_CMD_CLEAR_IMAGE:
    {
        std::uint8_t *pixels = nullptr;
        std::int16_t width = 0, height = 0;
        // Fetches the array itself, which is then overwritten in place; the size does not change.
        zoomed->GetImage(&pixels, &width, &height, nullptr, nullptr);
        if (pixels) std::memset(pixels, BLANK_PIXEL, static_cast<std::size_t>(width) * height);
        _fileModified = 1;
        zoomed->SetImage(pixels);
        actual->SetImage(nullptr);
        return ccode;
    }
    default:
        break;
    }
    // Relies on the edit commands having consecutive codes between these two. They go to the
    // zoomed canvas alone, ahead of the document handling below.
    if (ccode >= TWB_CMD_EDIT_OBJECT && ccode <= TWB_CMD_EDIT_UNGROUP) return zoomed->HandleEvent(event);
    // A tool following the mouse on the canvas runs in this window: it is not closed under it.
    if ((ccode == SYS_CLOSE || ccode == TWB_CMD_DOCUMENT_CLOSE) && zoomed->tracking) return ccode;
    // The answer counts only when handled is set; otherwise the event goes on to help and then to
    // the base window.
    bool handled = false;
    const EVENT_TYPE answer =
        TWB_HandleDocumentEvent(this, editor, TWB_IMAGE_EDITOR::serviceFileCache, event, handled);
    if (handled) return answer;
    if (ccode == TWB_CMD_HELP)
    {
        // The event may carry the object to explain; without one the window's own help context is
        // used. The command ends here even when there is no help system.
        const auto *object = static_cast<const UI_WINDOW_OBJECT *>(event.detail.payload);
        if (helpSystem)
            helpSystem->ShowHelp(windowManager,
                                 static_cast<std::int16_t>(object ? object->helpContext : helpContext));
        return ccode;
    }
    return UIW_WINDOW::HandleEvent(event);
}

void TWB_IMAGE_WINDOW::ApplySize()
{
    std::int16_t width = 0, height = 0;
    zoomed->GetImage(nullptr, &width, &height, nullptr, nullptr);
    UI_WINDOW_OBJECT *fields[] = {Field(IMAGE_WIDTH_FIELD), Field(IMAGE_HEIGHT_FIELD)};
    // Starts from the current size, so a side whose field is missing keeps its value.
    std::int16_t wanted[] = {width, height};
    for (int i = 0; i < 2; ++i)
        if (fields[i]) fields[i]->Query(QUERY_GET_VALUE, &wanted[i]);
    // Compared before clamping, so a stored image wider than the limit is left alone until a field
    // changes. At 200 x 100 with the height set to 90, the width is then clamped to 128 as well.
    if (wanted[0] == width && wanted[1] == height) return;
    for (int i = 0; i < 2; ++i)
    {
        // An entry of 300 becomes 128 and one of -5 becomes 0, and the field is corrected to show
        // it.
        const std::int16_t clamped = std::clamp<std::int16_t>(wanted[i], 0, IMAGE_MAX_SIDE);
        if (clamped != wanted[i] && fields[i])
        {
            std::int16_t value = clamped;
            fields[i]->Query(QUERY_SET_VALUE, &value);
        }
        wanted[i] = clamped;
    }
    std::uint8_t *resized = zoomed->ResizedPixels(wanted[0], wanted[1]);
    // Without a new array the old image stays and the document is not marked modified.
    if (!resized) return;
    GiveImage(resized, wanted[0], wanted[1], -1, -1);
    _fileModified = 1;
}

// [SECTION] The record

bool TWB_IMAGE_RECORD::Read(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *name, bool mouse)
{
    // Dropped first, so after any failure pixels is null, even when the record object is reused.
    pixels.reset();
    TRV_STORED_OBJECT_VIEW object(storage, name);
    if (object.error != 0) return false;
    std::int16_t newWidth = 0, newHeight = 0, newColumn = -1, newRow = -1;
    if (object.ReadInt16(newWidth) < 0 || object.ReadInt16(newHeight) < 0) return false;
    // The flag must match the type that wrote the record: otherwise hot-spot bytes would be taken
    // for pixels, or pixels for a hot spot.
    if (mouse && (object.ReadInt16(newColumn) < 0 || object.ReadInt16(newRow) < 0)) return false;
    // A record from a file is outside input: its size is checked before it is used. A
    // side of 0 is a size the size fields give, and its record holds no pixels.
    if (newWidth < 0 || newHeight < 0 || static_cast<std::int32_t>(newWidth) * newHeight > IMAGE_MAX_STORED_PIXELS)
        return false;
    // The check above allows 255 x 257 = 65535 and refuses 256 x 256 = 65536. Even the largest
    // 16-bit sides multiply without overflowing 32 bits.
    const int count = newWidth * newHeight;
    // An empty image still gets one byte, so a successful read leaves pixels non-null. A failed
    // allocation returns null here and ends as an ordinary false.
    std::unique_ptr<std::uint8_t[]> read(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(count ? count : 1)]);
    if (!read || (count > 0 && object.ReadBytes(read.get(), 1, count) != count)) return false;
    // Members are assigned only once everything has been read, so a short record cannot leave a
    // new size beside missing pixels.
    width = newWidth;
    height = newHeight;
    hotColumn = newColumn;
    hotRow = newRow;
    pixels = std::move(read);
    return true;
}

std::int16_t TWB_IMAGE_WINDOW::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *storage)
{
    // Going to "~" first makes the result independent of the storage's current directory, which
    // this call leaves changed.
    if (!storage || storage->ChangeDirectory(u"~") != 0 || storage->ChangeDirectory(Directory()) != 0)
        return 0;
    std::u16string own =
        name ? name : static_cast<const TRV_ICHAR *>(UIW_WINDOW::Query(QUERY_GET_TEXT, nullptr));
    TWB_IMAGE_RECORD record;
    if (!record.Read(storage, own.c_str(), IsMouse())) return 0;
    // Ownership passes from the record to the zoomed canvas; release() keeps the record's
    // destructor from freeing the array.
    GiveImage(record.pixels.release(), record.width, record.height, record.hotColumn, record.hotRow);
    ShowSize();
    return 1;
}

std::int16_t TWB_IMAGE_WINDOW::WriteObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *storage)
{
    // The name is taken before anything can fail, so the window keeps it even when the write
    // returns -1.
    if (name)
    {
        SetStringId(name);
        UIW_WINDOW::Query(QUERY_SET_TEXT, stringId);
    }
    TWB_IMAGE_EDITOR::_currentImageDirectory = Directory();
    // Writing needs a TRV_STORAGE; a null pointer or a view of another kind ends in -1.
    auto *file = dynamic_cast<TRV_STORAGE *>(storage);
    if (!file || file->ChangeDirectory(u"~") != 0) return -1;
    // The directory is made only when changing to it fails, and then entered with a second try.
    if (file->ChangeDirectory(Directory()) != 0 &&
        (file->MakeDirectory(Directory()) != 0 || file->ChangeDirectory(Directory()) != 0))
        return -1;
    std::uint8_t *pixels = nullptr;
    std::int16_t width = 0, height = 0, hotColumn = 0, hotRow = 0;
    zoomed->GetImage(&pixels, &width, &height, &hotColumn, &hotRow);
    TRV_STORED_OBJECT object(file, name ? name : stringId, 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    // A failure leaves its cause in the file, for the message that reports it.
    const int count = width * height;
    // The order must match TWB_IMAGE_RECORD::Read, and the first failure stops the rest. A 16 x 16
    // bitmap writes 4 + 256 = 260 bytes, a pointer of that size 264.
    const bool written =
        object.error == 0 && object.WriteInt16(width) >= 0 && object.WriteInt16(height) >= 0 &&
        (!IsMouse() || (object.WriteInt16(hotColumn) >= 0 && object.WriteInt16(hotRow) >= 0)) &&
        (count <= 0 || object.WriteBytes(pixels, 1, count) == count);
    if (!TRV_KeepObjectError(file, object)) return -1;
    if (!written)
    {
        // An error already recorded is kept; this one only ensures that a failed write never
        // leaves the file's error at 0.
        if (file->error == 0) file->error = TRV_EINVAL;
        return -1;
    }
    return 0;
}
