// The portable half of the maximize and minimize buttons: their decorations and
// settings, construction, Query and the empty record.
//
// Sections:
//   Decorations     the bracketed arrows and the triangle images
//   Kinds           the settings of the two classes
//   Shared steps    initialisation and release
//   The classes     UIW_MAXIMIZE_BUTTON, UIW_MINIMIZE_BUTTON
#include "controls/maxbutton.hpp"

#include "foundation/i18n/decoration.hpp"

#include <array>
#include <new>

// ---------------------------------------------------------------------------------------
// Decorations
// ---------------------------------------------------------------------------------------

namespace
{

constexpr int ARROW_WIDTH = 7;
constexpr std::uint8_t O = TRV_BACKGROUND_COLOR; // not drawn

// The set pixels of each row of a 7-pixel triangle row: from column first to last.
struct ROW
{
    int first, last;
};
// With first greater than last, no column can satisfy both tests in MakeArrow, so the whole row
// comes out as background.
constexpr ROW EMPTY = {1, 0};
// The triangles widen or narrow by one pixel on each side per row, around column 3, the middle of
// the 7 columns.
constexpr ROW UP[] = {{3, 3}, {2, 4}, {1, 5}, {0, 6}};
constexpr ROW DOWN[] = {{0, 6}, {1, 5}, {2, 4}, {3, 3}};

// Builds an image at compile time in the layout Place reads: width, height, then one byte per
// pixel, row by row from the top. For UP_ROWS that is 7, 5 and 35 pixel bytes, 37 in all; its
// second row {2, 4} becomes O O 0 0 0 O O. The row count is deduced from the array, so a table can
// gain or lose rows without another constant to change.
template <std::size_t ROWS> constexpr auto MakeArrow(const ROW (&rows)[ROWS])
{
    std::array<std::uint8_t, 2 + ARROW_WIDTH * ROWS> bitmap{};
    bitmap[0] = ARROW_WIDTH;
    // The height is stored in a single byte, so a table may have at most 255 rows.
    bitmap[1] = static_cast<std::uint8_t>(ROWS);
    for (std::size_t row = 0; row < ROWS; ++row)
        for (int column = 0; column < ARROW_WIDTH; ++column)
            bitmap[2 + row * ARROW_WIDTH + column] =
                column >= rows[row].first && column <= rows[row].last ? 0 : O;
    return bitmap;
}

// The empty row pads each single arrow to five rows, below the up arrow and above the down arrow,
// so both images have the same size.
constexpr ROW UP_ROWS[] = {UP[0], UP[1], UP[2], UP[3], EMPTY};
constexpr ROW DOWN_ROWS[] = {EMPTY, DOWN[0], DOWN[1], DOWN[2], DOWN[3]};
constexpr ROW BOTH_ROWS[] = {EMPTY, UP[0], UP[1], UP[2], UP[3], EMPTY, EMPTY, DOWN[0], DOWN[1], DOWN[2], DOWN[3]};

// These arrays have static storage duration, which lets the bitmap tables below keep plain
// pointers into them for the whole run.
constexpr auto UP_ARROW = MakeArrow(UP_ROWS);
constexpr auto DOWN_ARROW = MakeArrow(DOWN_ROWS);
constexpr auto BOTH_ARROWS = MakeArrow(BOTH_ROWS);
static_assert(UP_ARROW.size() == 2 + 7 * 5 && BOTH_ARROWS.size() == 2 + 7 * 11);

// The number in each row is the entry Place looks up: 1 normally, 2 while the parent's status has
// the kind's secondImageState. AddBuiltin is handed the table without a length, so the null row
// has to stay last.
const TRV_LANGUAGE_ENTRY MAXIMIZE_TEXTS[] = {
    {u"[\u2191]", 1, u"MAXIMIZE"},
    {u"[\u2195]", 2, u"RESTORE"},
    {nullptr, 0, u""},
};
// The numbers must agree with those of the text table, because Place computes one entry number and
// uses it for either display mode.
const TRV_BITMAP_ENTRY MAXIMIZE_BITMAPS[] = {
    {UP_ARROW.data(), 1, u"MAXIMIZE"},
    {BOTH_ARROWS.data(), 2, u"RESTORE"},
    {nullptr, 0, u""},
};
const TRV_LANGUAGE_ENTRY MINIMIZE_TEXTS[] = {
    {u"[\u2193]", 1, u"MINIMIZE"},
    {u"[\u2195]", 2, u"RESTORE"},
    {nullptr, 0, u""},
};
const TRV_BITMAP_ENTRY MINIMIZE_BITMAPS[] = {
    {DOWN_ARROW.data(), 1, u"MINIMIZE"},
    {BOTH_ARROWS.data(), 2, u"RESTORE"},
    {nullptr, 0, u""},
};

// One flag per class, reached through the kind's registered pointer and shared by all buttons of
// that class.
bool maximizeRegistered = false;
bool minimizeRegistered = false;

// OBJF_CENTER | OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION.
constexpr std::uint16_t FRAME_BUTTON_FLAGS = 0x0225;

} // namespace

// The name serves twice: TypeName returns it, and it is the key under which the decoration is
// registered and obtained.
const TRV_ICHAR UIW_MAXIMIZE_BUTTON::_className[] = u"UIW_MAXIMIZE_BUTTON";
const TRV_ICHAR UIW_MINIMIZE_BUTTON::_className[] = u"UIW_MINIMIZE_BUTTON";

// ---------------------------------------------------------------------------------------
// Kinds
// ---------------------------------------------------------------------------------------

const UI_FRAME_BUTTON_KIND MAXIMIZE_BUTTON_KIND = {
    ID_MAXIMIZE_BUTTON, NUMID_MAXIMIZE,  u"NUMID_MAXIMIZE", HOT_KEY_MAXIMIZE, UIW_MAXIMIZE_BUTTON::_className,
    OBJS_MAXIMIZED,     SYS_RESTORE,     SYS_MAXIMIZE,      MAXIMIZE_TEXTS,   MAXIMIZE_BITMAPS,
    &maximizeRegistered};

// Both values are SYS_MINIMIZE, so the state of the window changes only the decoration shown, from
// entry 1 to entry 2, and not what the button posts.
const UI_FRAME_BUTTON_KIND MINIMIZE_BUTTON_KIND = {
    ID_MINIMIZE_BUTTON, NUMID_MINIMIZE,  u"NUMID_MINIMIZE", HOT_KEY_MINIMIZE, UIW_MINIMIZE_BUTTON::_className,
    OBJS_MINIMIZED,     SYS_MINIMIZE,    SYS_MINIMIZE,      MINIMIZE_TEXTS,   MINIMIZE_BITMAPS,
    &minimizeRegistered};

// ---------------------------------------------------------------------------------------
// Shared steps
// ---------------------------------------------------------------------------------------

void InitializeFrameButton(UIW_BUTTON &button, TRV_DECORATION *&decoration, const UI_FRAME_BUTTON_KIND &kind)
{
    TRV_DECORATION_MANAGER &manager = TRV_DECORATION_MANAGER::Instance();
    // Only the first button of a class registers the tables; this must come before
    // ObtainDecoration, which asks for them by the same class name.
    if (!*kind.registered)
    {
        *kind.registered = true;
        manager.AddBuiltin(kind.className, kind.texts, kind.bitmaps);
    }
    // On a repeated QUERY_INIT_CLASS the field already holds a decoration. The new one is obtained
    // before the old one is released, and the button ends up holding exactly one.
    TRV_DECORATION *obtained = TRV_DECORATION_MANAGER::ObtainDecoration(kind.className, nullptr);
    if (decoration) manager.Release(decoration);
    decoration = obtained;

    button.PushObjectId(kind.classId);
    button.objectId = kind.classId;
    button.numberId = kind.numberId;
    button.SetStringId(kind.stringId);
    button.advancedFlags |= OBJA_NEVER_CURRENT;
    // The images shown are the decoration's, so a loaded button borrows them too: without
    // the flag, setting another image would free the decoration's static bytes.
    button.buttonFlags |= BTF_NO_LATCH | BTF_POST_VALUE | BTF_CALLER_BITMAP;
    button.hotKey = kind.hotKey;
    button.depth = 1;
}

void ReleaseFrameButton(UIW_BUTTON &button, TRV_DECORATION *&decoration)
{
    // The text and the image shown are the decoration's: the button must not free them.
    button.text = nullptr;
    button.bitmapArray = nullptr;
    if (decoration) TRV_DECORATION_MANAGER::Instance().Release(decoration);
    // With the field null, another call would skip Release instead of giving the same decoration
    // back twice.
    decoration = nullptr;
}

// ---------------------------------------------------------------------------------------
// The classes
// ---------------------------------------------------------------------------------------

namespace
{

// Marks the class's row of the object table used, as every stored object does.
void MarkUsed(UI_ITEM *objectTable, std::int16_t classId)
{
    // A caller without a table gets the shared one. That may be null as well, which the loop
    // condition covers.
    if (!objectTable) objectTable = UI_WINDOW_OBJECT::objectTable;
    // The table must end with an ID_END row. There is no break at a match, so every row of the
    // class is marked.
    for (UI_ITEM *row = objectTable; row && row->value != ID_END; ++row)
        if (row->value == classId) row->flags = static_cast<std::uint16_t>(classId);
}

} // namespace

// Position and width start at zero, since Place computes the region when the button is attached or
// laid out again.
UIW_MAXIMIZE_BUTTON::UIW_MAXIMIZE_BUTTON()
    : UIW_BUTTON(0, 0, 0, nullptr, BTF_NO_LATCH | BTF_POST_VALUE | BTF_CALLER_BITMAP, FRAME_BUTTON_FLAGS, nullptr,
                 SYS_MAXIMIZE, nullptr)
{
    // While the base constructor runs, virtual calls cannot reach this class's Query, so its
    // initialisation is requested here, once decoration exists.
    UIW_MAXIMIZE_BUTTON::Query(QUERY_INIT_CLASS, nullptr, ID_MAXIMIZE_BUTTON);
}

// Passes only BTF_POST_VALUE; InitializeFrameButton adds the remaining button flags, so both
// constructors end with the same ones.
UIW_MAXIMIZE_BUTTON::UIW_MAXIMIZE_BUTTON(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                         TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_BUTTON(0, 0, 0, nullptr, BTF_POST_VALUE, FRAME_BUTTON_FLAGS, nullptr, SYS_MAXIMIZE, nullptr)
{
    UIW_MAXIMIZE_BUTTON::ReadObject(name, file, object, objectTable, userTable);
    UIW_MAXIMIZE_BUTTON::Query(QUERY_INIT_CLASS, nullptr, ID_MAXIMIZE_BUTTON);
}

// This body runs before the base destructor, so the borrowed text and image are already forgotten
// when UIW_BUTTON cleans up.
UIW_MAXIMIZE_BUTTON::~UIW_MAXIMIZE_BUTTON()
{
    ReleaseFrameButton(*this, decoration);
}

// Returns null when the allocation fails, so callers must check the result.
UI_WINDOW_OBJECT *UIW_MAXIMIZE_BUTTON::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                           TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_MAXIMIZE_BUTTON(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_MAXIMIZE_BUTTON::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_MAXIMIZE_BUTTON::Factory() const
{
    return &UIW_MAXIMIZE_BUTTON::New;
}

void *UIW_MAXIMIZE_BUTTON::Query(std::int16_t request, void *data, std::int16_t classId)
{
    // Done before the base call, so that UIW_BUTTON::Query receives this class's id and not 0.
    if (classId == 0) classId = ID_MAXIMIZE_BUTTON;
    if (request == QUERY_INIT_CLASS)
    {
        InitializeFrameButton(*this, decoration, MAXIMIZE_BUTTON_KIND);
        return data;
    }
    // Answered here, so the base class never sees the request.
    if (request == QUERY_FLAGS_CHANGED) return data;
    return UIW_BUTTON::Query(request, data, classId);
}

// Consumes nothing from the record, matching WriteObject, which puts nothing in it.
void UIW_MAXIMIZE_BUTTON::ReadObject(const TRV_ICHAR *, TRV_STORAGE_VIEW *, TRV_STORED_OBJECT_VIEW *, UI_ITEM *,
                                     UI_ITEM *)
{
}

void UIW_MAXIMIZE_BUTTON::WriteObject(const TRV_ICHAR *, TRV_STORAGE *, TRV_STORED_OBJECT *, UI_ITEM *objectTable,
                                      UI_ITEM *)
{
    MarkUsed(objectTable, ID_MAXIMIZE_BUTTON);
}

EVENT_TYPE UIW_MAXIMIZE_BUTTON::HandleEvent(const UI_EVENT &event)
{
    return HandleFrameButtonEvent(*this, decoration, MAXIMIZE_BUTTON_KIND, event);
}

UIW_MINIMIZE_BUTTON::UIW_MINIMIZE_BUTTON()
    : UIW_BUTTON(0, 0, 0, nullptr, BTF_NO_LATCH | BTF_POST_VALUE | BTF_CALLER_BITMAP, FRAME_BUTTON_FLAGS, nullptr,
                 SYS_MINIMIZE, nullptr)
{
    // Sets up the decoration, ids, flags and hot key from MINIMIZE_BUTTON_KIND; without it the
    // decoration would stay null.
    UIW_MINIMIZE_BUTTON::Query(QUERY_INIT_CLASS, nullptr, ID_MINIMIZE_BUTTON);
}

UIW_MINIMIZE_BUTTON::UIW_MINIMIZE_BUTTON(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                         TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_BUTTON(0, 0, 0, nullptr, BTF_POST_VALUE, FRAME_BUTTON_FLAGS, nullptr, SYS_MINIMIZE, nullptr)
{
    // The record is empty, so everything the loaded button needs comes from the constructor
    // arguments and the initialisation that follows.
    UIW_MINIMIZE_BUTTON::ReadObject(name, file, object, objectTable, userTable);
    UIW_MINIMIZE_BUTTON::Query(QUERY_INIT_CLASS, nullptr, ID_MINIMIZE_BUTTON);
}

UIW_MINIMIZE_BUTTON::~UIW_MINIMIZE_BUTTON()
{
    ReleaseFrameButton(*this, decoration);
}

UI_WINDOW_OBJECT *UIW_MINIMIZE_BUTTON::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                           TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_MINIMIZE_BUTTON(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_MINIMIZE_BUTTON::TypeName() const
{
    return _className;
}

// Gives code that holds only a base pointer the means to create another button of this same class.
UI_OBJECT_CREATOR UIW_MINIMIZE_BUTTON::Factory() const
{
    return &UIW_MINIMIZE_BUTTON::New;
}

void *UIW_MINIMIZE_BUTTON::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_MINIMIZE_BUTTON;
    // The initialisation ends here and hands data back unchanged; it is not forwarded to
    // UIW_BUTTON::Query.
    if (request == QUERY_INIT_CLASS)
    {
        InitializeFrameButton(*this, decoration, MINIMIZE_BUTTON_KIND);
        return data;
    }
    if (request == QUERY_FLAGS_CHANGED) return data;
    return UIW_BUTTON::Query(request, data, classId);
}

void UIW_MINIMIZE_BUTTON::ReadObject(const TRV_ICHAR *, TRV_STORAGE_VIEW *, TRV_STORED_OBJECT_VIEW *, UI_ITEM *,
                                     UI_ITEM *)
{
}

// The storage arguments go unused; the only effect is the mark in the object table.
void UIW_MINIMIZE_BUTTON::WriteObject(const TRV_ICHAR *, TRV_STORAGE *, TRV_STORED_OBJECT *, UI_ITEM *objectTable,
                                      UI_ITEM *)
{
    MarkUsed(objectTable, ID_MINIMIZE_BUTTON);
}

// The kind passed here is what makes the shared handler act as a minimize button.
EVENT_TYPE UIW_MINIMIZE_BUTTON::HandleEvent(const UI_EVENT &event)
{
    return HandleFrameButtonEvent(*this, decoration, MINIMIZE_BUTTON_KIND, event);
}
