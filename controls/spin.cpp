// UIW_SPIN_CONTROL and UIW_SPIN_BUTTON: the built-in decoration, construction, Query
// with the settings passed on to the field and the buttons, and the stored record.
//
// The record, after the window-object record:
//   field class   i16, the field's objectId
//   field         the field's own record, in the same stored object
//   windowFlags   u16, the spin flags (WINF_NO_WRAP)
//   delta         i32
//
// Sections:
//   Decoration     the texts and arrow bitmaps of "UIW_SPIN_CONTROL"
//   UIW_SPIN_BUTTON
//   Construction
//   Query
//   Storing
#include "controls/spin.hpp"

#include "foundation/i18n/decoration.hpp"
#include "foundation/storage/stored_object.hpp"

#include <array>
#include <iterator>
#include <new>

// ---------------------------------------------------------------------------------------
// Decoration
// ---------------------------------------------------------------------------------------

const TRV_ICHAR UIW_SPIN_CONTROL::_className[] = u"UIW_SPIN_CONTROL";

namespace
{

// Both arrows are 7 wide but differ in height, so the row count is a template parameter: 4 rows
// make 2 + 28 = 30 bytes, 5 rows make 37.
constexpr int ARROW_WIDTH = 7;

// The rows from the top, run together; 'X' is colour, anything else the background.
template <int ROWS>
constexpr std::array<std::uint8_t, 2 + ARROW_WIDTH * ROWS> Arrow(const char (&rows)[ARROW_WIDTH * ROWS + 1],
                                                                 std::uint8_t color)
{
    std::array<std::uint8_t, 2 + ARROW_WIDTH * ROWS> bitmap{};
    // The same layout as TakeImage reads back: width, height, then one byte for each pixel.
    bitmap[0] = ARROW_WIDTH;
    bitmap[1] = ROWS;
    for (int i = 0; i < ARROW_WIDTH * ROWS; ++i)
        bitmap[2 + i] = rows[i] == 'X' ? color : TRV_BACKGROUND_COLOR;
    return bitmap;
}

// The pictures are kept apart from the bitmaps so that the normal and the grey look are built from
// the same rows.
constexpr char UP_ROWS[] = "...X..."
                           "..XXX.."
                           ".XXXXX."
                           "XXXXXXX";
constexpr char DOWN_ROWS[] = "......."
                             "XXXXXXX"
                             ".XXXXX."
                             "..XXX.."
                             "...X...";
constexpr std::uint8_t GREY = 8; // the look of a non-selectable control

// The row count has to be written out, because the compiler cannot deduce ROWS from an array size
// of 7 * ROWS + 1.
constexpr auto UP = Arrow<4>(UP_ROWS, 0);
constexpr auto DOWN = Arrow<5>(DOWN_ROWS, 0);
constexpr auto UP_GREY = Arrow<4>(UP_ROWS, GREY);
constexpr auto DOWN_GREY = Arrow<5>(DOWN_ROWS, GREY);

// Number ids of the decoration: the up and down images, and the grey ones 2 further.
constexpr std::int16_t UP_IMAGE = 1;
constexpr std::int16_t DOWN_IMAGE = 2;
// Must keep the grey ids clear of the normal ones: up becomes 1 + 2 = 3 and down 2 + 2 = 4.
constexpr std::int16_t GREY_OFFSET = 2;

// There is no grey text; on a text display TakeImage picks the same entry whether or not the
// button is selectable.
const TRV_LANGUAGE_ENTRY TEXTS[] = {
    {u"\u25B2", UP_IMAGE, u""},
    {u"\u25BC", DOWN_IMAGE, u""},
    {nullptr, 0, u""},
};
static_assert(std::size(TEXTS) == 2 + 1, "a text for each button, and the end");

const TRV_BITMAP_ENTRY BITMAPS[] = {
    {UP.data(), UP_IMAGE, u""},
    {DOWN.data(), DOWN_IMAGE, u""},
    {UP_GREY.data(), UP_IMAGE + GREY_OFFSET, u""},
    {DOWN_GREY.data(), DOWN_IMAGE + GREY_OFFSET, u""},
    {nullptr, 0, u""},
};
static_assert(std::size(BITMAPS) == 4 + 1, "a bitmap for each button and look, and the end");

bool decorationRegistered = false;

// Registers the built-in entry when needed and obtains one use of it for the caller, who must
// release it. Each of the two buttons calls this for itself. The result can still be null after
// the second attempt, and TakeImage allows for that.
TRV_DECORATION *ObtainSpinDecoration()
{
    TRV_DECORATION_MANAGER &manager = TRV_DECORATION_MANAGER::Instance();
    if (!decorationRegistered)
    {
        manager.AddBuiltin(UIW_SPIN_CONTROL::_className, TEXTS, BITMAPS);
        decorationRegistered = true;
    }
    TRV_DECORATION *decoration =
        TRV_DECORATION_MANAGER::ObtainDecoration(UIW_SPIN_CONTROL::_className, nullptr);
    // The international data were started again since (a new program in the same run).
    if (!decoration)
    {
        // The flag still says registered here, so the entry is added without asking it.
        manager.AddBuiltin(UIW_SPIN_CONTROL::_className, TEXTS, BITMAPS);
        decoration = TRV_DECORATION_MANAGER::ObtainDecoration(UIW_SPIN_CONTROL::_className, nullptr);
    }
    return decoration;
}

bool TextDisplay()
{
    return !UI_WINDOW_OBJECT::display || UI_WINDOW_OBJECT::display->textMode != 0;
}

// The field's flags the control decides: alignment, view-only and non-selectable.
constexpr std::uint16_t FIELD_FLAGS_SET_HERE =
    OBJF_CENTER | OBJF_RIGHT | OBJF_VIEW_ONLY | OBJF_NON_SELECTABLE;
// Stops the build if a flag's value changes the combined mask.
static_assert(FIELD_FLAGS_SET_HERE == 0x0413);
// The drag and drop flags the field takes from the control.
constexpr std::uint16_t DRAG_FLAGS = OBJA_DRAG_COPY | OBJA_DROP_TARGET | OBJA_DRAG_MOVE;
static_assert(DRAG_FLAGS == 0x3400);

} // namespace

// ---------------------------------------------------------------------------------------
// UIW_SPIN_BUTTON
// ---------------------------------------------------------------------------------------

UIW_SPIN_BUTTON::UIW_SPIN_BUTTON(EVENT_TYPE code)
    : UIW_BUTTON(0, 0, 0, nullptr, BTF_NO_LATCH | BTF_CALLER_BITMAP, OBJF_CENTER | OBJF_BORDER, nullptr,
                 code),
      stepCode(code)
{
    // No decoration is obtained yet, so the button has no image until the control sends it
    // QUERY_INIT_CLASS through ApplySettings. A virtual call made by the base constructor would
    // not reach this class's Query.
    advancedFlags |= OBJA_NEVER_CURRENT;
    depth = 1;
}

UIW_SPIN_BUTTON::~UIW_SPIN_BUTTON()
{
    // Null when QUERY_INIT_CLASS never came or the decoration could not be obtained.
    if (decoration) TRV_DECORATION_MANAGER::Instance().Release(decoration);
    decoration = nullptr;
    // Borrowed from the decoration: the button must not free them.
    text = nullptr;
    bitmapArray = nullptr;
}

// Chooses the image from the step code, the display mode and the selectable flag. It must run
// again whenever one of these changes, which is why Query calls it at each flags change.
void UIW_SPIN_BUTTON::TakeImage()
{
    // Any code other than ACT_UP gets the down image.
    const std::int16_t image = stepCode == ACT_UP ? UP_IMAGE : DOWN_IMAGE;
    if (TextDisplay())
    {
        text = decoration ? const_cast<TRV_ICHAR *>(decoration->FindText(image, 0)) : nullptr;
        bitmapArray = nullptr;
        bitmapWidth = bitmapHeight = 0;
        return;
    }
    // Called before the new bitmap goes in, since a flags change can swap the normal look for the
    // grey one.
    ReleaseImageHandles();
    // A non-selectable down button looks up 2 + 2 = 4, which is DOWN_GREY.
    const std::int16_t look = (flags & OBJF_NON_SELECTABLE) ? image + GREY_OFFSET : image;
    const std::uint8_t *bitmap = decoration ? decoration->FindBitmap(look, 0) : nullptr;
    // Set anew with each bitmap, because the pointer leads into the decoration and the button does
    // not own the bytes.
    buttonFlags |= BTF_CALLER_BITMAP;
    // 7 by 4 for up and 7 by 5 for down, or 0 by 0 without a bitmap.
    bitmapWidth = bitmap ? bitmap[0] : 0;
    bitmapHeight = bitmap ? bitmap[1] : 0;
    // The decoration's bytes, used in place.
    bitmapArray = bitmap ? const_cast<std::uint8_t *>(bitmap + 2) : nullptr;
}

void *UIW_SPIN_BUTTON::Query(std::int16_t request, void *data, std::int16_t objectId)
{
    // The two requests handled below do not reach UIW_BUTTON::Query.
    if (request != QUERY_FLAGS_CHANGED && request != QUERY_INIT_CLASS)
        return UIW_BUTTON::Query(request, data, objectId);
    // The test for null keeps a repeated request from taking a second use, as the destructor gives
    // back just one. After a failed attempt it allows another try.
    if (request == QUERY_INIT_CLASS && !decoration) decoration = ObtainSpinDecoration();
    TakeImage();
    return data;
}

EVENT_TYPE UIW_SPIN_BUTTON::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    UIW_BUTTON::Draw(event, ccode);
    return 1;
}

EVENT_TYPE UIW_SPIN_BUTTON::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_BUTTON, true);
    // Other events, the release among them, go to the plain button below without a step.
    if (ccode == ACT_PRESS_BEGIN || ccode == ACT_PRESS_CONTINUE)
    {
        // One step, then the pressed look.
        if (parent) parent->HandleEvent(UI_EVENT(stepCode, 0));
        // The step above is a direct call, so it has been handled before the button sees the
        // press. The button knows only the direction; delta belongs to the control. The button's
        // own answer is dropped in favour of the translated code.
        UIW_BUTTON::HandleEvent(event);
        return ccode;
    }
    return UIW_BUTTON::HandleEvent(event);
}

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_SPIN_CONTROL::UIW_SPIN_CONTROL(std::int16_t left, std::int16_t top, std::int16_t width,
                                   UI_WINDOW_OBJECT *field, std::int32_t stepDelta, std::uint16_t spinFlags,
                                   std::uint16_t objectFlags, UI_USER_CALLBACK userFunction)
    : UIW_WINDOW(left, top, width, 1, objectFlags, 0), fieldObject(field), delta(stepDelta)
{
    // Everything the caller passed must be in place before the call below, because InitializeClass
    // adds the field as a child and copies the control's flags to it.
    windowFlags = spinFlags;
    userCallback = userFunction;
    UIW_SPIN_CONTROL::Query(QUERY_INIT_CLASS, nullptr, ID_SPIN_CONTROL);
}

UIW_SPIN_CONTROL::UIW_SPIN_CONTROL(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                   TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 20, 1, 0, 0)
{
    // The sizes given to the base are placeholders until the record is read. Reading comes before
    // the initialisation so that the stored field exists when InitializeClass adds it to the
    // window.
    UIW_SPIN_CONTROL::ReadObject(name, file, object, objectTable, userTable);
    // The initialisation runs even after a failed read, so a field that was built but only partly
    // read still becomes a child and is deleted with the window. The error bit is kept aside and
    // put back at the end, where the caller can find it whatever the steps between do to status.
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_SPIN_CONTROL::Query(QUERY_INIT_CLASS, nullptr, ID_SPIN_CONTROL);
    status |= failed;
}

UI_WINDOW_OBJECT *UIW_SPIN_CONTROL::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                        TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                        UI_ITEM *userTable)
{
    // Gives null when memory for the control runs out. A failed read still gives an object, with
    // OBJS_READ_ERROR in its status.
    return new (std::nothrow) UIW_SPIN_CONTROL(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_SPIN_CONTROL::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_SPIN_CONTROL::Factory() const
{
    return &UIW_SPIN_CONTROL::New;
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void UIW_SPIN_CONTROL::ApplySettings(std::int16_t request, void *data, std::int16_t classId)
{
    status &= ~OBJS_DISPLAY_ONLY;
    flags &= ~OBJF_BORDER;
    if (fieldObject)
    {
        // The control overrides the field's own choice: all four flags are cleared, and view-only
        // and non-selectable come back only if the control has them. A field made view-only by
        // itself becomes editable in a control that is not.
        fieldObject->flags &= ~FIELD_FLAGS_SET_HERE;
        if (flags & OBJF_VIEW_ONLY) fieldObject->flags |= OBJF_VIEW_ONLY;
        // These are only added, so a field keeps drag flags of its own.
        fieldObject->advancedFlags |= advancedFlags & DRAG_FLAGS;
    }
    // Cleared first and set again below if needed; otherwise a control made selectable again would
    // keep grey buttons.
    for (UIW_SPIN_BUTTON *button : {upButton, downButton})
        if (button) button->flags &= ~OBJF_NON_SELECTABLE;
    if (flags & OBJF_NON_SELECTABLE)
    {
        // The casts give the list one element type, which the braces need.
        for (UI_WINDOW_OBJECT *member : {static_cast<UI_WINDOW_OBJECT *>(upButton),
                                         static_cast<UI_WINDOW_OBJECT *>(downButton), fieldObject})
            if (member) member->flags |= OBJF_NON_SELECTABLE;
    }
    // Must follow the flag changes, since each button picks its normal or grey image from its
    // flags during this query. With QUERY_INIT_CLASS it also obtains the button's decoration.
    for (UIW_SPIN_BUTTON *button : {upButton, downButton})
        if (button) button->Query(request, data, 0);
    // The field is left out at QUERY_INIT_CLASS, having been built before it was handed to the
    // control.
    if (request == QUERY_FLAGS_CHANGED && fieldObject) fieldObject->Query(request, data, 0);
    // A call made under another class id gets no redraw here.
    if (classId == ID_SPIN_CONTROL && (status & OBJS_REDRAW))
    {
        ShowNewSettings();
    }
}

// Must run once for each control: it makes new buttons and adds the field without checking for
// earlier ones, so a second run would add another pair.
void UIW_SPIN_CONTROL::InitializeClass(void *data, std::int16_t classId)
{
    objectId = PushObjectId(ID_SPIN_CONTROL);
    font = 1;
    // Either button may be null when memory runs out; the loops here and in ApplySettings skip it.
    upButton = new (std::nothrow) UIW_SPIN_BUTTON(ACT_UP);
    downButton = new (std::nothrow) UIW_SPIN_BUTTON(ACT_DOWN);
    for (UI_WINDOW_OBJECT *member : {static_cast<UI_WINDOW_OBJECT *>(upButton),
                                     static_cast<UI_WINDOW_OBJECT *>(downButton), fieldObject})
        if (member) AddObject(member);
    // Comes last, when the buttons exist and can receive the flags and the request.
    ApplySettings(QUERY_INIT_CLASS, data, classId);
}

void *UIW_SPIN_CONTROL::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_SPIN_CONTROL;
    switch (request)
    {
    case QUERY_GET_TEXT:
    case QUERY_SET_TEXT:
    case QUERY_COPY_TEXT:
    case QUERY_GET_VALUE:
    case QUERY_SET_VALUE:
    case QUERY_INCREMENT_VALUE:
    case QUERY_DECREMENT_VALUE:
        // The class id is replaced by 0, as the control's own id would mean nothing to the field.
        // Without a field the answer is null and data is left untouched.
        return fieldObject ? fieldObject->Query(request, data, 0) : nullptr;
    case QUERY_GET_FIRST:
    case QUERY_GET_LAST:
    case QUERY_GET_CURRENT:
        // The buttons do not show up in these answers: first, last and current are all the field.
        // With data given, the field pointer is stored there, null included, and data itself is
        // returned.
        if (!data) return fieldObject;
        *static_cast<UI_WINDOW_OBJECT **>(data) = fieldObject;
        return data;
    case QUERY_FLAGS_CHANGED:
        // The window goes first, so that ApplySettings has the last word on the flags it clears,
        // such as OBJF_BORDER.
        UIW_WINDOW::Query(request, data, ID_SPIN_CONTROL);
        ApplySettings(request, data, classId);
        return data;
    case QUERY_INIT_CLASS:
        // The base classes are not asked here; the constructor that reads a record queries them
        // itself beforehand.
        InitializeClass(data, classId);
        return data;
    case QUERY_WRITE_NUMBER_IDS:
    case QUERY_WRITE_USER_CALLBACKS:
        // Skips UIW_WINDOW and asks the field by hand, so the buttons, which are not stored, are
        // not asked from here.
        UI_WINDOW_OBJECT::Query(request, data, classId);
        if (fieldObject) fieldObject->Query(request, data, classId);
        return data;
    default:
        return UIW_WINDOW::Query(request, data, classId);
    }
}

// ---------------------------------------------------------------------------------------
// Storing
// ---------------------------------------------------------------------------------------

void UIW_SPIN_CONTROL::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                  TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    // Reads the window-object part and not that of UIW_WINDOW, matching WriteObject.
    UI_WINDOW_OBJECT::ReadObject(name, file, object, objectTable, userTable);
    if (!object || (status & OBJS_READ_ERROR)) return;
    // The field's class id comes first; New reads it and builds a field of that class.
    fieldObject = UI_WINDOW_OBJECT::New(nullptr, file, object, objectTable, userTable);
    // The order is that of WriteObject, and the tests stop at the first failure, since after it
    // the position in the record can no longer be relied on. Each read must report its full size,
    // 2 and 4 bytes. If the field fails, windowFlags and delta are not read at all.
    if (!fieldObject || (fieldObject->status & OBJS_READ_ERROR) || object->ReadUInt16(windowFlags) != 2 ||
        object->ReadInt32(delta) != 4)
        status |= OBJS_READ_ERROR;
}

void UIW_SPIN_CONTROL::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                                   UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UI_WINDOW_OBJECT::WriteObject(name, file, object, objectTable, userTable);
    if (!object) return;
    // Written here, ahead of the field's record, because reading needs the class before it can
    // build the field. Without a field ID_END fills the place and no field record follows.
    object->WriteInt16(fieldObject ? fieldObject->objectId : ID_END);
    if (fieldObject) fieldObject->WriteObject(nullptr, file, object, objectTable, userTable);
    // These 6 bytes come after the field's record, whose length depends on its class, so they have
    // no fixed offset.
    object->WriteUInt16(windowFlags);
    object->WriteInt32(delta);
}
