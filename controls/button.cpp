// The portable half of UIW_BUTTON: construction, the decoration of the check and radio
// marks, texts, Query, the flags' consequences, the default user function and the
// stored record with its image object.
//
// Sections:
//   Decoration      the marks of check boxes and radio buttons
//   Construction    constructors, destructor, New
//   Texts           SetText, GetText
//   Query           the requests and the initialisation
//   Flags           ApplyFlags, the image handles
//   Posting         DefaultUserFunction
//   Record          ReadObject, WriteObject, the image object
#include "controls/button.hpp"

#include "controls/own_text.hpp"
#include "controls/stored_image.hpp"
#include "foundation/i18n/decoration.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"

#include <array>
#include <new>

// Builds buttons from arguments or from a stored record, answers the requests that read and change
// them, and turns an activation into a posted event. The two public constructors lead to
// InitializeClass, which obtains the decoration, loads a named image if there is none yet, applies
// the flags and makes the image handles. An image lives in bitmapArray, in the display's handles
// or in both: an array the button owns is dropped once handles exist, and is built from them again
// when it is asked for or written.
const TRV_ICHAR UIW_BUTTON::_className[] = u"UIW_BUTTON";

// ---------------------------------------------------------------------------------------
// Decoration
// ---------------------------------------------------------------------------------------

namespace
{

constexpr int MARK_SIZE = 13;
using MARK_BITMAP = std::array<std::uint8_t, 2 + MARK_SIZE * MARK_SIZE>;

// A 13 x 13 record (width, height, pixels) with colour 0 where set(row, column) holds.
template <typename SET> constexpr MARK_BITMAP MakeMark(SET set)
{
    MARK_BITMAP bitmap{};
    bitmap[0] = MARK_SIZE;
    bitmap[1] = MARK_SIZE;
    // Pixels follow the two size bytes row by row, so row 1, column 2 lands at index 2 + 13 + 2 =
    // 17.
    for (int row = 0; row < MARK_SIZE; ++row)
        for (int column = 0; column < MARK_SIZE; ++column)
            bitmap[2 + row * MARK_SIZE + column] = set(row, column) ? 0 : TRV_BACKGROUND_COLOR;
    return bitmap;
}

constexpr bool Square(int row, int column)
{
    return row == 0 || row == MARK_SIZE - 1 || column == 0 || column == MARK_SIZE - 1;
}

// Adds both diagonals to the square's rim. Row 3, for example, is set in columns 0, 3, 9 and 12.
constexpr bool Cross(int row, int column)
{
    return Square(row, column) || column == row || column == MARK_SIZE - 1 - row;
}

constexpr bool Circle(int row, int column)
{
    // The lower rows are folded onto the upper ones: row 10 gives d = 2 and so gets columns 1 and
    // 11, like row 2.
    const int d = row <= 6 ? row : MARK_SIZE - 1 - row; // the circle is symmetric about row 6
    switch (d)
    {
    case 0:
        return column >= 4 && column <= 8;
    case 1:
        return (column >= 2 && column <= 3) || (column >= 9 && column <= 10);
    case 2:
    case 3:
        return column == 1 || column == 11;
    default:
        return column == 0 || column == 12;
    }
}

// Adds a dot centred on row 6, column 6 to the ring: three pixels wide in rows 4 and 8, five in
// rows 5 to 7.
constexpr bool Disc(int row, int column)
{
    if (Circle(row, column)) return true;
    if (row == 4 || row == 8) return column >= 5 && column <= 7;
    return row >= 5 && row <= 7 && column >= 4 && column <= 8;
}

constexpr MARK_BITMAP CHECK_OFF_BITMAP = MakeMark(Square);
constexpr MARK_BITMAP CHECK_ON_BITMAP = MakeMark(Cross);
constexpr MARK_BITMAP RADIO_OFF_BITMAP = MakeMark(Circle);
constexpr MARK_BITMAP RADIO_ON_BITMAP = MakeMark(Disc);

// Each mark has the same number and name here as in BUTTON_BITMAPS, so the two tables must be
// changed together. The row with the null pointer ends each of them.
const TRV_LANGUAGE_ENTRY BUTTON_TEXTS[] = {
    {u"[ ] ", BUTTON_MARK_CHECK_OFF, u"CHECK_OFF"},
    {u"[X] ", BUTTON_MARK_CHECK_ON, u"CHECK_ON"},
    {u"( ) ", BUTTON_MARK_RADIO_OFF, u"RADIO_OFF"},
    {u"(\u2022) ", BUTTON_MARK_RADIO_ON, u"RADIO_ON"},
    {nullptr, 0, u""},
};

const TRV_BITMAP_ENTRY BUTTON_BITMAPS[] = {
    {CHECK_OFF_BITMAP.data(), BUTTON_MARK_CHECK_OFF, u"CHECK_OFF"},
    {CHECK_ON_BITMAP.data(), BUTTON_MARK_CHECK_ON, u"CHECK_ON"},
    {RADIO_OFF_BITMAP.data(), BUTTON_MARK_RADIO_OFF, u"RADIO_OFF"},
    {RADIO_ON_BITMAP.data(), BUTTON_MARK_RADIO_ON, u"RADIO_ON"},
    {nullptr, 0, u""},
};

// Set by the first button to be initialised, so that the built-in marks are registered once and
// not for each button.
bool decorationRegistered = false;

// The flag and status requests: null data asks for the word's address, otherwise data
// points at a word to receive the value, or at the bits to set or clear.
void *GetWord(std::uint16_t &word, void *data)
{
    if (!data) return &word;
    *static_cast<std::uint16_t *>(data) = word;
    return data;
}

// Bits already set stay set, and null data changes nothing.
void *SetBits(std::uint16_t &word, void *data)
{
    if (data) word |= *static_cast<const std::uint16_t *>(data);
    return data;
}

// The complement is computed as an int, so the cast brings it back to 16 bits. Clearing 0x0006
// from 0x0007 leaves 0x0001.
void *ClearBits(std::uint16_t &word, void *data)
{
    if (data) word &= static_cast<std::uint16_t>(~*static_cast<const std::uint16_t *>(data));
    return data;
}

// Follows the rule of GetWord for signed numbers. With null data the caller gets the address of
// the member itself, and what it writes there goes straight into the button.
void *GetNumber(std::int16_t &number, void *data)
{
    if (!data) return &number;
    *static_cast<std::int16_t *>(data) = number;
    return data;
}

void *SetNumber(std::int16_t &number, void *data)
{
    if (data) number = *static_cast<const std::int16_t *>(data);
    return data;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_BUTTON::UIW_BUTTON(std::int16_t left, std::int16_t top, std::int16_t width, const TRV_ICHAR *newText,
                       std::uint16_t newButtonFlags, std::uint16_t objectFlags, UI_USER_CALLBACK userFunction,
                       std::int16_t newValue, const TRV_ICHAR *newBitmapName)
    : UI_WINDOW_OBJECT(left, top, width, 1, objectFlags, 0), buttonFlags(newButtonFlags), value(newValue),
      bitmapName(newBitmapName ? DuplicateText(newBitmapName) : nullptr)
{
    // Must be set before the initialisation: ApplyFlags puts DefaultUserFunction into an empty
    // callback under BTF_POST_VALUE, and a null assigned later would wipe it out.
    userCallback = userFunction;
    UIW_BUTTON::Query(QUERY_INIT_CLASS, nullptr, ID_BUTTON);
    TakeText(newText);
}

UIW_BUTTON::UIW_BUTTON(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                       UI_ITEM *objectTable, UI_ITEM *userTable)
    : UI_WINDOW_OBJECT(0, 0, 15, 1, 0, 0)
{
    // The record is read first because InitializeClass works from the flags, the text and the
    // image name it brings.
    UIW_BUTTON::ReadObject(name, file, object, objectTable, userTable);
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_BUTTON::Query(QUERY_INIT_CLASS, nullptr, ID_BUTTON);
    TakeText(text);
}

// Neither reads a record nor runs QUERY_INIT_CLASS; whoever uses this constructor has to do both.
UIW_BUTTON::UIW_BUTTON(BEFORE_READ) : UI_WINDOW_OBJECT(0, 0, 1, 1, 0, 0), buttonFlags(BTF_FLAT)
{
}

// DropArray deletes the pixels only if OwnsArray says so, so an array that the caller supplied for
// use in place outlives the button.
UIW_BUTTON::~UIW_BUTTON()
{
    if (decoration) TRV_DECORATION_MANAGER::Instance().Release(decoration);
    decoration = nullptr;
    ReleaseImageHandles();
    DropText(text, readText);
    delete[] bitmapName;
    DropArray();
}

UI_WINDOW_OBJECT *UIW_BUTTON::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                                  UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_BUTTON(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_BUTTON::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_BUTTON::Factory() const
{
    return &UIW_BUTTON::New;
}

// ---------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------

void UIW_BUTTON::SetText(const TRV_ICHAR *newText)
{
    TakeText(newText);
    HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

void UIW_BUTTON::SetOwnText(const TRV_ICHAR *newText)
{
    if (!newText) return;
    TakeOwnCopy(text, readText, newText);
    SetText(text);
}

void UIW_BUTTON::TakeText(const TRV_ICHAR *newText)
{
    // Null keeps the old text. QUERY_REDISPLAY depends on this: it calls SetText with null to get
    // only the repaint.
    if (!newText) return;
    ::TakeText(text, readText, flags, newText);
    HotKeyFromText(text);
}

TRV_ICHAR *UIW_BUTTON::GetText(bool stripped)
{
    // Unstripped, the caller gets the button's own text and not a copy, and it may be null.
    // Stripped, it gets a static buffer shared by all buttons, which the next such call
    // overwrites. There " &Save && exit " becomes "Save & exit".
    if (!stripped || !text) return text;
    static TRV_ICHAR buffer[STRIPPED_TEXT_SIZE];
    const TRV_ICHAR *from = text;
    while (*from == u' ')
        ++from;
    int length = 0;
    // Longer texts are cut: the buffer keeps its first 127 characters after stripping.
    for (; *from && length < STRIPPED_TEXT_SIZE - 1; ++from)
    {
        if (*from == u'&')
        {
            // A single mark is left out and the character after it is copied on the next turn. A
            // mark at the very end simply disappears.
            if (from[1] != u'&') continue;
            ++from; // a doubled mark leaves one
        }
        buffer[length++] = *from;
    }
    while (length > 0 && buffer[length - 1] == u' ')
        --length;
    buffer[length] = 0;
    return buffer;
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void *UIW_BUTTON::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_BUTTON;
    // Flag and status requests reach the button's own words only under its own class id, or 0;
    // with another id they go on to the base class.
    const bool own = classId == ID_BUTTON;
    switch (request)
    {
    case QUERY_GET_FLAGS:
        if (own) return GetWord(buttonFlags, data);
        break;
    // Changes the bits and nothing else. The callback, depth and ids that depend on them follow
    // when QUERY_FLAGS_CHANGED runs ApplyFlags.
    case QUERY_SET_FLAGS:
        if (own) return SetBits(buttonFlags, data);
        break;
    case QUERY_CLEAR_FLAGS:
        if (own) return ClearBits(buttonFlags, data);
        break;
    case QUERY_FLAGS_CHANGED:
        UI_WINDOW_OBJECT::Query(QUERY_FLAGS_CHANGED, data, ID_BUTTON);
        ApplyFlags(classId);
        return data;
    case QUERY_GET_STATUS:
        if (own) return GetWord(buttonStatus, data);
        break;
    case QUERY_SET_STATUS:
        if (own) return SetBits(buttonStatus, data);
        break;
    case QUERY_CLEAR_STATUS:
        if (own) return ClearBits(buttonStatus, data);
        break;
    case QUERY_REDISPLAY:
        SetText(nullptr);
        break;
    case QUERY_GET_TEXT:
        if (!data) return GetText(false);
        *static_cast<TRV_ICHAR **>(data) = GetText(false);
        return data;
    case QUERY_SET_TEXT:
        SetText(static_cast<const TRV_ICHAR *>(data));
        return data;
    case QUERY_COPY_TEXT:
        // No size is passed along, so the caller's buffer must have room for the whole text and
        // its closing zero.
        if (data) CopyText(static_cast<TRV_ICHAR *>(data), text ? text : u"");
        return data;
    case QUERY_GET_VALUE:
        return GetNumber(value, data);
    case QUERY_SET_VALUE:
        return SetNumber(value, data);
    case QUERY_INIT_CLASS:
        InitializeClass(classId);
        return data;
    case QUERY_GET_BITMAP_WIDTH:
        return GetNumber(bitmapWidth, data);
    case QUERY_SET_BITMAP_WIDTH:
        return SetNumber(bitmapWidth, data);
    case QUERY_GET_BITMAP_HEIGHT:
        return GetNumber(bitmapHeight, data);
    case QUERY_SET_BITMAP_HEIGHT:
        return SetNumber(bitmapHeight, data);
    case QUERY_GET_BITMAP_ARRAY:
        // The array may have been dropped after the handles were made, so it is rebuilt from them.
        // It stays with the button, and the caller must not delete it.
        if (!bitmapArray && display && colorImage)
            display->HandlesToImage(screenId, colorImage, monoImage, &bitmapWidth, &bitmapHeight, &bitmapArray);
        if (!data) return bitmapArray;
        *static_cast<std::uint8_t **>(data) = bitmapArray;
        return data;
    // Width and height must be set before this request, because the copy is measured by them.
    // Under BTF_CALLER_BITMAP the caller's array is used in place, and null data just removes the
    // image.
    case QUERY_SET_BITMAP_ARRAY:
        DropArray();
        if (data)
            bitmapArray = (buttonFlags & BTF_CALLER_BITMAP)
                              ? static_cast<std::uint8_t *>(data)
                              : TRV_STORED_IMAGE::Copy(static_cast<const std::uint8_t *>(data), bitmapWidth,
                                                       bitmapHeight);
        // MakeImageHandles does nothing while a colour handle exists, so keeping the old handles
        // would keep the old image. New ones are made the next time the flags are applied.
        ReleaseImageHandles();
        return data;
    default:
        break;
    }
    return UI_WINDOW_OBJECT::Query(request, data, classId);
}

void UIW_BUTTON::InitializeClass(std::int16_t classId)
{
    TRV_DECORATION_MANAGER &manager = TRV_DECORATION_MANAGER::Instance();
    if (!decorationRegistered)
    {
        decorationRegistered = true;
        manager.AddBuiltin(_className, BUTTON_TEXTS, BUTTON_BITMAPS);
    }
    // Asked again, the button gives back what it held.
    TRV_DECORATION *obtained = TRV_DECORATION_MANAGER::ObtainDecoration(_className, nullptr);
    if (decoration) manager.Release(decoration);
    decoration = obtained;

    PushObjectId(ID_BUTTON);
    objectId = ID_BUTTON;
    HotKeyFromText(text);
    // A button read from a record normally has its image by now, taken from its own file; the
    // default storage is tried only when there is neither a handle nor an array.
    if (!colorImage && bitmapName && !bitmapArray) LoadImage(defaultStorage);
    ApplyFlags(classId);
    MakeImageHandles();
}

// ---------------------------------------------------------------------------------------
// Flags
// ---------------------------------------------------------------------------------------

void UIW_BUTTON::ApplyFlags(std::int16_t classId)
{
    if ((buttonFlags & BTF_POST_VALUE) && !userCallback) userCallback = &UIW_BUTTON::DefaultUserFunction;
    const bool checkBox = (buttonFlags & BTF_CHECK_BOX) != 0;
    const bool radioButton = (buttonFlags & BTF_RADIO_BUTTON) != 0;
    // Both kinds lose centring, BTF_NO_LATCH and BTF_FIT_HEIGHT and gain BTF_FLAT, whatever the
    // caller asked for, so their depth comes out as 0.
    if (checkBox || radioButton)
    {
        flags &= ~OBJF_CENTER;
        buttonFlags = static_cast<std::uint16_t>((buttonFlags & ~(BTF_NO_LATCH | BTF_FIT_HEIGHT)) | BTF_FLAT);
    }
    // A stored depth is replaced.
    depth = (buttonFlags & BTF_FLAT) ? 0 : 2;

    // With both flags set the check box wins.
    if (checkBox)
        PushObjectId(ID_CHECK_BOX);
    else if (radioButton)
        PushObjectId(ID_RADIO_BUTTON);
    else
    {
        // Undoes an earlier kind: the first button id of the chain becomes ID_BUTTON.
        bool first = true;
        for (std::int16_t &id : objectIds)
        {
            if (id != ID_CHECK_BOX && id != ID_RADIO_BUTTON && id != ID_BUTTON) continue;
            // A chain holding ID_CHECK_BOX and then ID_BUTTON becomes ID_BUTTON and then
            // ID_WINDOW_OBJECT, so the button no longer passes for a check box and its id is not
            // listed twice.
            id = first ? ID_BUTTON : ID_WINDOW_OBJECT;
            first = false;
        }
    }
    MakeImageHandles();
    if (classId == ID_BUTTON && (status & OBJS_REDRAW))
    {
        ShowNewSettings();
    }
}

void UIW_BUTTON::MakeImageHandles()
{
    // Called from several places, often more than once for one image; handles that exist are kept.
    if (!display || !bitmapArray || colorImage) return;
    display->ImageToHandles(screenId, bitmapWidth, bitmapHeight, bitmapArray, nullptr, &colorImage, &monoImage);
    // The handles now hold the image, so the button's own copy can go. If no colour handle came
    // back, the array stays for another try.
    if (colorImage && OwnsArray()) DropArray();
}

bool UIW_BUTTON::OwnsArray() const
{
    // An array loaded from storage belongs to the button even under BTF_CALLER_BITMAP. For others
    // the flag as it stands now decides, so it must be set before the array is handed over and not
    // change while the array is held.
    return bitmapArray && (!(buttonFlags & BTF_CALLER_BITMAP) || bitmapArray == loadedArray);
}

void UIW_BUTTON::DropArray()
{
    if (OwnsArray()) delete[] bitmapArray;
    bitmapArray = loadedArray = nullptr;
}

void UIW_BUTTON::ReleaseImageHandles()
{
    if (display && (colorImage || monoImage)) display->ReleaseImageHandles(screenId, &colorImage, &monoImage);
    colorImage = monoImage = nullptr;
}

// ---------------------------------------------------------------------------------------
// Posting
// ---------------------------------------------------------------------------------------

namespace
{

// The range test relies on the order of the codes: SYS_DROP_COPY is the lower end and
// SYS_DRAG_MOVE the upper. The two "either" codes are tested separately.
bool IsDragOrDrop(EVENT_TYPE ccode)
{
    return (ccode <= SYS_DRAG_MOVE && ccode >= SYS_DROP_COPY) || ccode == SYS_DRAG_EITHER ||
           ccode == SYS_DROP_EITHER;
}

// The values that ask a window for a state change: they carry the window.
bool IsWindowRequest(EVENT_TYPE type)
{
    return type == SYS_RESTORE || type == ACT_MOVE || type == ACT_SIZE || type == SYS_MINIMIZE ||
           type == SYS_MAXIMIZE || type == SYS_CLOSE;
}

// The search starts at the object itself and passes over menus, so a request from a menu item goes
// to the window that holds the menu. The result is null when there is no such window.
UI_WINDOW_OBJECT *OwningWindow(UI_WINDOW_OBJECT *object)
{
    for (UI_WINDOW_OBJECT *o = object; o; o = o->parent)
        if (o->IsKindOf(ID_WINDOW) && !o->IsKindOf(ID_MENU)) return o;
    return nullptr;
}

} // namespace

EVENT_TYPE UIW_BUTTON::DefaultUserFunction(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE ccode)
{
    if (IsDragOrDrop(ccode)) return SYS_NONE;
    if (!object || (object->status & OBJS_EDIT_MODE) || (ccode != ACT_ACTIVATE && ccode != ACT_DOUBLE_CLICK))
        return 0;
    // Flags and value are asked for through Query and not by a cast, so the object need not be a
    // UIW_BUTTON. What is not answered stays 0.
    std::uint16_t objectButtonFlags = 0;
    object->Query(QUERY_GET_FLAGS, &objectButtonFlags, ID_BUTTON);
    // Waiting for the double click: only a key activates at once.
    if ((objectButtonFlags & BTF_ACT_ON_DOUBLE_CLICK) && ccode == ACT_ACTIVATE &&
        object->TranslateEvent(event, 0, true) != ACT_ACTIVATE)
        return ccode;

    std::int16_t type = 0;
    object->Query(QUERY_GET_VALUE, &type, 0);
    // The caller's event is rewritten in place, so on return it holds the posted event and no
    // longer the press. The detail is cleared before the payload is set, so nothing of the press
    // is left in it.
    event.eventType = type;
    event.hardwareCode = 0;
    event.modifierFlags = 0;
    event.detail = {};
    event.detail.payload = IsWindowRequest(type) ? OwningWindow(object) : object;
    // Goes behind the events already waiting, so the value is acted on after them.
    if (inputManager) inputManager->PostEvent(event, POST_AT_BACK);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Record
// ---------------------------------------------------------------------------------------

void UIW_BUTTON::LoadImage(TRV_STORAGE_VIEW *file)
{
    if (!file || file->error != 0 || !bitmapName) return;
    TRV_STORED_IMAGE image;
    // The image is read into a local object first; if that fails, the button still has its old
    // array and size.
    if (!image.Read(file, UI_BITMAP_DIRECTORY, bitmapName)) return;
    DropArray();
    bitmapWidth = image.width;
    bitmapHeight = image.height;
    // Take hands the pixels over to the button, and loadedArray records that for OwnsArray.
    bitmapArray = loadedArray = image.Take();
}

void UIW_BUTTON::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                            UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UI_WINDOW_OBJECT::ReadObject(name, file, object, objectTable, userTable);
    if (!object) return;
    // The order of the reads is the record's layout and must stay the same as in WriteObject.
    object->ReadUInt16(buttonFlags);
    object->ReadInt16(value);
    object->ReadInt16(depth);

    ReadOwnText(text, readText, [object](TRV_ICHAR *&read) { object->ReadNewText(read); });
    // Frees the name held so far, so that reading into a button that already has one does not leak
    // it.
    delete[] bitmapName;
    bitmapName = nullptr;
    object->ReadNewText(bitmapName);

    if (bitmapName)
    {
        LoadImage(file ? file : object->storage);
        MakeImageHandles();
    }
}

void UIW_BUTTON::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                             UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UI_WINDOW_OBJECT::WriteObject(name, file, object, objectTable, userTable);
    if (!object) return;
    object->WriteUInt16(buttonFlags);
    object->WriteInt16(value);
    object->WriteInt16(depth);
    object->WriteText(text);
    object->WriteText(bitmapName);

    // MakeImageHandles has usually dropped the array by now, so the pixels are fetched back from
    // the handles for writing.
    if (bitmapName && colorImage && !bitmapArray && display)
        display->HandlesToImage(screenId, colorImage, monoImage, &bitmapWidth, &bitmapHeight, &bitmapArray);
    // The editor keeps the images it edits itself.
    const bool edited = (status & OBJS_EDIT_MODE) && !(status & OBJS_IN_CALLBACK);
    if (!bitmapName || !bitmapArray || edited) return;
    // The image is stored under its own name beside the button's record, so buttons with the same
    // bitmapName share one stored image. Without a file the record's storage is used, if it is of
    // the writable kind.
    TRV_STORAGE *target = file ? file : dynamic_cast<TRV_STORAGE *>(object->storage);
    TRV_STORED_IMAGE::Write(target, UI_BITMAP_DIRECTORY, bitmapName, ID_STORED_BITMAP, bitmapWidth,
                            bitmapHeight, bitmapArray);
}
