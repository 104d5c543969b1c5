// The edit-mode conversion, the leaves and frame parts, and the containers and item
// holders other than the notebook and the table.
//
// Sections:
//   Conversion     by kind
//   Creators       the three ways every creator makes its object
//   Leaves         and frame parts
//   Containers     lists, combo box, group, menus, bars, spin control
//   Item holders   pull-down item, pop-up menu and item, system button
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"

#include "editor/shell/service_manager.hpp"
#include "editor/window_editor/window_editor_statics.hpp"

#include "kernel/screen/screen.hpp"
#include "kernel/window/query_codes.hpp"

#include <algorithm>
#include <new>

namespace
{

// The light shade, as a scroll bar's track is drawn on the text display.
constexpr std::uint16_t SHADE_CHARACTER = 0x2591;

} // namespace

// ---------------------------------------------------------------------------------------
// Conversion
// ---------------------------------------------------------------------------------------

void TWB_EnterEditMode(UI_WINDOW_OBJECT &object, TWB_EDIT_KIND kind)
{
    // Each case differs in which words of the object it writes: a leaf or a container changes its
    // status and both flag words, an item holder gains one bit, and a frame part keeps everything
    // it was built with.
    switch (kind)
    {
    case TWB_EDIT_KIND::LEAF:
    case TWB_EDIT_KIND::CONTAINER:
        object.status |= OBJS_EDIT_MODE;
        // The real flags are parked before the next statement overwrites them, since the parked
        // word is the one stored while OBJS_EDIT_MODE is set. An object is therefore converted
        // once only: a second call on a leaf would park the 0 left by the first, and the real
        // flags would be lost.
        object.parkedAdvancedFlags = object.advancedFlags;
        // Neither movable by the library's drag rules nor a drop target, unless a
        // container takes dropped objects.
        object.advancedFlags = kind == TWB_EDIT_KIND::CONTAINER ? OBJA_DROP_TARGET : 0;
        break;
    case TWB_EDIT_KIND::ITEM_HOLDER:
        // The holder's own advanced flags are stored as they are, OBJA_DROP_TARGET with them.
        object.advancedFlags |= OBJA_DROP_TARGET;
        // The bit is or-ed in and nothing is parked, so the other advanced flags stay in force
        // while the holder is edited.
        break;
    case TWB_EDIT_KIND::FRAME_PART:
        break;
    }
}

// A linear search in which the order of the list plays no part. A null list allows nothing, and
// ID_END itself is never allowed because the loop stops on it before comparing. With
// {ID_POP_UP_ITEM, ID_END} and ID_STRING, the first entry differs, the second ends the loop and
// the answer is false.
bool TWB_ClassAllowed(const std::int16_t *allowed, std::int16_t classId)
{
    for (const std::int16_t *id = allowed; id && *id != ID_END; ++id)
        if (*id == classId) return true;
    return false;
}

// Called by TWB_EDIT_MODE_FIELD::HandleEvent after the library has handled the event, so the shade
// goes over what the library has just drawn. Called before it, the shade would be painted over.
void TWB_ShadeEmptyField(UI_WINDOW_OBJECT &field, EVENT_TYPE code)
{
    UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    // Only events that draw the field count; shading on others would paint at moments when the
    // library has drawn nothing.
    const bool drawn = code == SYS_SHOW_CURRENT || code == SYS_SHOW_ACTIVE || code == SYS_SHOW_INACTIVE ||
                       code == SYS_LOSE_CURRENT || code == SYS_REPAINT;
    // The screen is tested before its textMode is read, and the palette because it is dereferenced
    // below. On a graphics display nothing is added.
    if (!drawn || !screen || !screen->textMode || field.screenId == 0 || !field.palette) return;
    // The text is asked for afresh at each draw, so the shade stops at the first draw after the
    // field has been given a text. A null answer and an empty string both count as empty.
    const auto *text = static_cast<const TRV_ICHAR *>(field.Query(QUERY_GET_TEXT, nullptr));
    if (text && text[0]) return;
    // In the colours the field was just drawn in.
    UI_COLOR_SET shade = *field.palette;
    // The colour set is a copy, so the fill changes for this rectangle alone and the palette the
    // field points to stays as it is.
    shade.fill = SHADE_CHARACTER;
    const UI_RECT &r = field.region;
    // The rectangle is the field's whole region, but the clip region passed with it limits what is
    // painted to the part of the field that may be drawn on.
    screen->DrawRectangle(field.screenId, r.left, r.top, r.right, r.bottom, &shade, 0, true, false,
                          &field.clipRegion);
}

// ---------------------------------------------------------------------------------------
// Creators
// ---------------------------------------------------------------------------------------

namespace
{

// The arguments every creator is called with.
struct RECORD
{
    // Plain pointers, held only for the length of one creator call; RECORD neither copies nor
    // frees what they point to.
    const TRV_ICHAR *name;
    // Outside test mode this pointer makes the choice in Create: set, the object is read from its
    // record; null, it is made with defaults.
    TRV_STORAGE_VIEW *file;
    TRV_STORED_OBJECT_VIEW *object;
    UI_ITEM *objectTable;
    UI_ITEM *userTable;
};

// In test mode the plain library object from its record, with a file the edit-mode
// object from its record, otherwise what makeNew makes with the class's defaults.
template <typename EDIT, typename LIBRARY, typename MAKE_NEW>
UI_WINDOW_OBJECT *Create(const RECORD &record, MAKE_NEW makeNew)
{
    // Test mode is asked first, so it wins over the file: the plain library class is built even
    // when a file is given, and makeNew is not called in test mode.
    if (_testMode)
        return new (std::nothrow)
            LIBRARY(record.name, record.file, record.object, record.objectTable, record.userTable);
    // The record constructor is reached through the forwarding constructor of the edit-mode class,
    // so an object that is loaded is converted just as a new one is.
    if (record.file)
        return new (std::nothrow)
            EDIT(record.name, record.file, record.object, record.objectTable, record.userTable);
    // The defaults are built only when this line is reached. Here as in the two branches above, a
    // failed allocation gives null, which the creator hands on to its caller.
    return makeNew();
}

// Adds a new edit-mode scroll bar of scrollFlags to window: a support object filling its
// side (OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION).
template <typename WINDOW>
void AddScrollBar(WINDOW *window, std::int16_t width, std::int16_t height, std::uint16_t scrollFlags)
{
    // A null window is let through so that a creator can pass on the result of its own allocation
    // untested and then return it.
    if (!window) return;
    // If the bar cannot be allocated the window is still returned, without a bar. The bar is
    // handed over with AddObject because a SYS_ADD_OBJECT event sent to the window would be
    // refused: the text takes no children, and the lists do not name ID_SCROLL_BAR among theirs.
    if (auto *bar = new (std::nothrow) TWB_EDIT_MODE_SCROLL_BAR(
            0, 0, width, height, scrollFlags, OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION))
        window->AddObject(bar);
}

// The number fields' object flags: a border, the whole text marked on entry.
constexpr std::uint16_t FIELD_FLAGS = OBJF_BORDER | OBJF_MARK_ON_ENTRY;

const TRV_ICHAR *DefaultTitleText()
{
    // Without a service manager the title starts out empty.
    return _serviceManager ? _serviceManager->DefaultTitleText() : u"";
}

} // namespace

// The parameters of every creator, and the record they make.
#define CREATOR_ARGUMENTS                                                                                    \
    const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,     \
        UI_ITEM *userTable
// Works only in a function whose parameters carry the names in CREATOR_ARGUMENTS. The values are
// matched to the fields of RECORD by position, and objectTable and userTable have the same type,
// so swapping those two in one place would still compile.
#define CREATOR_RECORD (RECORD{name, file, object, objectTable, userTable})

// ---------------------------------------------------------------------------------------
// Leaves
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *TWB_EDIT_MODE_BIGNUM::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_BIGNUM, UIW_BIGNUM>(CREATOR_RECORD,
                                                    []
                                                    {
                                                        // The arguments pass through a forwarding template,
                                                        // which keeps the type of each. The cast makes the
                                                        // null arrive as a TRV_DECIMAL pointer, the type by
                                                        // which the library constructor is chosen. The other
                                                        // null pointers are written nullptr because a
                                                        // literal 0 would be forwarded as an int, which does
                                                        // not convert to a pointer.
                                                        return new (std::nothrow) TWB_EDIT_MODE_BIGNUM(
                                                            0, 0, 15, static_cast<TRV_DECIMAL *>(nullptr),
                                                            nullptr, 0, FIELD_FLAGS, nullptr);
                                                    });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_BUTTON::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_BUTTON, UIW_BUTTON>(
        CREATOR_RECORD,
        []
        {
            return new (std::nothrow) TWB_EDIT_MODE_BUTTON(0, 0, 12, u"button", BTF_NO_LATCH | BTF_FIT_HEIGHT,
                                                           OBJF_CENTER, nullptr, 0, nullptr);
        });
}

// Differs from New in the defaults alone. In test mode and with a file the same two classes are
// built from the record, so what kind of button comes out then depends on the record and not on
// which creator was called.
UI_WINDOW_OBJECT *TWB_EDIT_MODE_BUTTON::NewCheckBox(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_BUTTON, UIW_BUTTON>(
        CREATOR_RECORD,
        []
        {
            return new (std::nothrow)
                TWB_EDIT_MODE_BUTTON(0, 0, 20, u"Check-box", BTF_CHECK_BOX, OBJF_CENTER, nullptr, 0, nullptr);
        });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_BUTTON::NewRadioButton(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_BUTTON, UIW_BUTTON>(CREATOR_RECORD,
                                                    []
                                                    {
                                                        return new (std::nothrow) TWB_EDIT_MODE_BUTTON(
                                                            0, 0, 20, u"Radio-button", BTF_RADIO_BUTTON,
                                                            OBJF_CENTER, nullptr, 0, nullptr);
                                                    });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_DATE::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_DATE, UIW_DATE>(CREATOR_RECORD,
                                                []
                                                {
                                                    return new (std::nothrow) TWB_EDIT_MODE_DATE(
                                                        0, 0, 20, static_cast<TRV_CALENDAR_DATE *>(nullptr),
                                                        nullptr, 0, FIELD_FLAGS, nullptr);
                                                });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_FORMATTED_STRING::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_FORMATTED_STRING, UIW_FORMATTED_STRING>(
        CREATOR_RECORD,
        []
        {
            // The three texts fit together. The second and third have 14 places each; the 10
            // places marked N in the second are the underscores of the third, and the first text
            // has one character for each of them. The 4 places marked L fall on the brackets, the
            // space and the dash. A change to one text has to be carried into the others.
            return new (std::nothrow) TWB_EDIT_MODE_FORMATTED_STRING(
                0, 0, 20, u"__________", u"LNNNLLNNNLNNNN", u"(___) ___-____", FIELD_FLAGS, nullptr);
        });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_ICON::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_ICON, UIW_ICON>(CREATOR_RECORD,
                                                []
                                                {
                                                    return new (std::nothrow) TWB_EDIT_MODE_ICON(
                                                        0, 0, u"blankIcon", nullptr, 0,
                                                        OBJF_CENTER | OBJF_NON_SELECTABLE, nullptr);
                                                });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_INTEGER::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_INTEGER, UIW_INTEGER>(CREATOR_RECORD,
                                                      []
                                                      {
                                                          // The type of the null is the 16-bit one, the same
                                                          // as for the field that a new spin control is given.
                                                          return new (std::nothrow) TWB_EDIT_MODE_INTEGER(
                                                              0, 0, 15, static_cast<std::int16_t *>(nullptr),
                                                              nullptr, 0, FIELD_FLAGS, nullptr);
                                                      });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_PROMPT::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_PROMPT, UIW_PROMPT>(
        CREATOR_RECORD, [] { return new (std::nothrow) TWB_EDIT_MODE_PROMPT(0, 0, u"prompt:", 0); });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_REAL::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_REAL, UIW_REAL>(CREATOR_RECORD,
                                                []
                                                {
                                                    auto *real = new (std::nothrow) TWB_EDIT_MODE_REAL(
                                                        0, 0, 15, static_cast<double *>(nullptr), nullptr, 0,
                                                        FIELD_FLAGS, nullptr);
                                                    // Unlike the other number fields, the real field
                                                    // gets one more call after its construction, so the
                                                    // result of the allocation has to be kept and tested
                                                    // before it is returned.
                                                    if (real) real->SetValue(nullptr);
                                                    return real;
                                                });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_SCROLL_BAR::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_SCROLL_BAR, UIW_SCROLL_BAR>(
        CREATOR_RECORD,
        [] { return new (std::nothrow) TWB_EDIT_MODE_SCROLL_BAR(0, 0, 15, 0, SCRF_VERTICAL, OBJF_BORDER); });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_SCROLL_BAR::NewHorizontal(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_SCROLL_BAR, UIW_SCROLL_BAR>(
        CREATOR_RECORD,
        []
        {
            // The length lies along the bar: 15 wide and 0 high here, 0 wide and 5 high in
            // NewVertical.
            return new (std::nothrow)
                TWB_EDIT_MODE_SCROLL_BAR(0, 0, 15, 0, SCRF_HORIZONTAL | SCRF_SLIDER, OBJF_BORDER);
        });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_SCROLL_BAR::NewVertical(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_SCROLL_BAR, UIW_SCROLL_BAR>(
        CREATOR_RECORD,
        []
        {
            return new (std::nothrow)
                TWB_EDIT_MODE_SCROLL_BAR(0, 0, 0, 5, SCRF_VERTICAL | SCRF_SLIDER, OBJF_BORDER);
        });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_STRING::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_STRING, UIW_STRING>(CREATOR_RECORD,
                                                    [] {
                                                        return new (std::nothrow) TWB_EDIT_MODE_STRING(
                                                            0, 0, 20, u"string", 32, 0, FIELD_FLAGS, nullptr);
                                                    });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_TEXT::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_TEXT, UIW_TEXT>(
        CREATOR_RECORD,
        []
        {
            auto *text = new (std::nothrow)
                TWB_EDIT_MODE_TEXT(0, 0, 20, 5, u"text", 256, WINF_NO_WRAP, FIELD_FLAGS, nullptr);
            // The bar is given the text's own height of 5. This comes before the return, so the
            // text reaches the caller with its bar already in it.
            AddScrollBar(text, 1, 5, SCRF_VERTICAL);
            return text;
        });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_TIME::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_TIME, UIW_TIME>(CREATOR_RECORD,
                                                []
                                                {
                                                    return new (std::nothrow) TWB_EDIT_MODE_TIME(
                                                        0, 0, 20, static_cast<TRV_TIME *>(nullptr), nullptr,
                                                        0, FIELD_FLAGS, nullptr);
                                                });
}

// ---------------------------------------------------------------------------------------
// Frame parts
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *TWB_EDIT_MODE_BORDER::New(CREATOR_ARGUMENTS)
{
    // The braces give the zero its 16-bit type, which the forwarding constructor then passes on; a
    // bare 0 would arrive as an int.
    return Create<TWB_EDIT_MODE_BORDER, UIW_BORDER>(
        CREATOR_RECORD, [] { return new (std::nothrow) TWB_EDIT_MODE_BORDER(std::uint16_t{0}); });
}

EVENT_TYPE TWB_EDIT_MODE_BORDER::HandleEvent(const UI_EVENT &event)
{
    // The library goes first because the lines below correct the region it has just set. They
    // count on a freshly placed region at each of the two events; applied twice to the same one,
    // they would draw the frame in by another cell.
    const EVENT_TYPE answer = TWB_EDIT_MODE_FIELD::HandleEvent(event);
    // The library places the border on the window less its shadow; the frame takes the
    // outer cells of that but the top line, which the title and the frame buttons hold.
    if ((event.eventType == SYS_RELAYOUT || event.eventType == SYS_ATTACH) && DrawsFrame())
    {
        ++region.left;
        --region.right;
        --region.bottom;
    }
    return answer;
}

EVENT_TYPE TWB_EDIT_MODE_BORDER::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // The library's drawing comes first and its answer is returned on every path, whether or not a
    // frame follows.
    const EVENT_TYPE answer = UIW_BORDER::Draw(event, ccode);
    if (!DrawsFrame() || screenId == 0) return answer;
    UI_RECT update = clipRegion;
    // When the window becomes current the frame is drawn within the whole clip region, and the
    // event's area is not read. In the other states the area limits the drawing.
    if (ccode != SYS_SHOW_CURRENT)
    {
        // As the shadow: only where the window is drawn again.
        const UI_RECT &area = event.detail.area;
        // The overlap of the two rectangles: an area of columns 0 to 30 and a clip region of 10 to
        // 50 give 10 to 30.
        update = {std::max(area.left, clipRegion.left), std::max(area.top, clipRegion.top),
                  std::min(area.right, clipRegion.right), std::min(area.bottom, clipRegion.bottom)};
        // Edges are inclusive, so equal ones still leave one column or line to draw. An area of
        // columns 0 to 5 against a clip region of 10 to 50 gives left 10 and right 5, which means
        // no overlap.
        if (update.left > update.right || update.top > update.bottom) return answer;
    }
    // Around the region; the title and the frame buttons are drawn over the top line
    // afterwards.
    display->DrawRectangle(screenId, static_cast<std::int16_t>(region.left - 1), region.top,
                           static_cast<std::int16_t>(region.right + 1),
                           static_cast<std::int16_t>(region.bottom + 1), parent->ChoosePalette(ccode, 0), 1,
                           false, false, &update);
    return answer;
}

bool TWB_EDIT_MODE_BORDER::DrawsFrame() const
{
    // HandleEvent and Draw both ask here, so the region is drawn in under the same condition as
    // the frame is painted. Draw also relies on the parent test, since it takes the palette from
    // the parent without a test of its own.
    return display && display->textMode && parent && !InMaximizedChildWindow();
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_MAXIMIZE_BUTTON::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_MAXIMIZE_BUTTON, UIW_MAXIMIZE_BUTTON>(
        CREATOR_RECORD, [] { return new (std::nothrow) TWB_EDIT_MODE_MAXIMIZE_BUTTON(); });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_MINIMIZE_BUTTON::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_MINIMIZE_BUTTON, UIW_MINIMIZE_BUTTON>(
        CREATOR_RECORD, [] { return new (std::nothrow) TWB_EDIT_MODE_MINIMIZE_BUTTON(); });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_TITLE::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_TITLE, UIW_TITLE>(
        CREATOR_RECORD,
        [] { return new (std::nothrow) TWB_EDIT_MODE_TITLE(DefaultTitleText(), OBJF_CENTER | OBJF_BORDER); });
}

// ---------------------------------------------------------------------------------------
// Containers
// ---------------------------------------------------------------------------------------

// The ids of the allowed-children lists.
namespace
{
// There is no short name for ID_TABLE because none of the lists below holds it.
constexpr std::int16_t S = ID_STRING, FS = ID_FORMATTED_STRING, TX = ID_TEXT, DT = ID_DATE, TM = ID_TIME,
                       BN = ID_BIGNUM, IN = ID_INTEGER, RL = ID_REAL, BT = ID_BUTTON, RB = ID_RADIO_BUTTON,
                       CB = ID_CHECK_BOX, SB = ID_SCROLL_BAR, HS = ID_HZ_SCROLL_BAR, VS = ID_VT_SCROLL_BAR,
                       CO = ID_COMBO_BOX, SP = ID_SPIN_CONTROL, HL = ID_HZ_LIST, VL = ID_VT_LIST,
                       PR = ID_PROMPT, GR = ID_GROUP, IC = ID_ICON, WN = ID_WINDOW, DO = ID_DERIVED_OBJECT,
                       GM = ID_GEOMETRY_MANAGER;
} // namespace

// TWB_ClassAllowed knows the end of a list only by ID_END, so each of these arrays must close with
// it; without it the search would run past the array.
const std::int16_t TWB_EDIT_MODE_COMBO_BOX::_allowedChildren[] = {S,  FS, DT, TM, BN, IN,
                                                                  RL, BT, RB, CB, IC, ID_END};
const std::int16_t TWB_EDIT_MODE_GROUP::_allowedChildren[] = {
    S, FS, TX, DT, TM, BN, IN, RL, BT, RB, CB, SB, HS, VS, CO, SP, HL, VL, PR, GR, IC, WN, DO, GM, ID_END};
// The classes of the combo box and the prompt besides; the vertical list takes the same ones.
const std::int16_t TWB_EDIT_MODE_HZ_LIST::_allowedChildren[] = {S,  FS, DT, TM, BN, IN,    RL,
                                                                BT, RB, CB, PR, IC, ID_END};
const std::int16_t TWB_EDIT_MODE_VT_LIST::_allowedChildren[] = {S,  FS, DT, TM, BN, IN,    RL,
                                                                BT, RB, CB, PR, IC, ID_END};
// The menu lists form a chain: this menu takes pull-down items, those take pop-up items, and
// pop-up items take pop-up items in turn, so menus can be nested to further levels.
const std::int16_t TWB_EDIT_MODE_PULL_DOWN_MENU::_allowedChildren[] = {ID_PULL_DOWN_ITEM, ID_END};
const std::int16_t TWB_EDIT_MODE_STATUS_BAR::_allowedChildren[] = {S,  FS, TX, DT, TM, BN, IN,    RL,
                                                                   BT, RB, CB, PR, IC, GM, ID_END};
const std::int16_t TWB_EDIT_MODE_SPIN_CONTROL::_allowedChildren[] = {DT, TM, BN, IN, RL, ID_END};
const std::int16_t TWB_EDIT_MODE_TOOL_BAR::_allowedChildren[] = {S,  FS, DT, TM, BN, IN, RL, BT,
                                                                 RB, CB, CO, SP, PR, IC, GM, ID_END};
const std::int16_t TWB_EDIT_MODE_PULL_DOWN_ITEM::_allowedChildren[] = {ID_POP_UP_ITEM, ID_END};
const std::int16_t TWB_EDIT_MODE_POP_UP_MENU::_allowedChildren[] = {ID_POP_UP_ITEM, ID_END};
const std::int16_t TWB_EDIT_MODE_POP_UP_ITEM::_allowedChildren[] = {ID_POP_UP_ITEM, ID_END};
const std::int16_t TWB_EDIT_MODE_SYSTEM_BUTTON::_allowedChildren[] = {ID_POP_UP_ITEM, ID_END};

UI_WINDOW_OBJECT *TWB_EDIT_MODE_COMBO_BOX::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_COMBO_BOX, UIW_COMBO_BOX>(
        CREATOR_RECORD,
        [] { return new (std::nothrow) TWB_EDIT_MODE_COMBO_BOX(0, 0, 20, 4, nullptr, WINF_NO_WRAP, 0, 0); });
}

void TWB_EDIT_MODE_COMBO_BOX::BeforeAdd(UI_WINDOW_OBJECT &object)
{
    // Done before the library sees the object, so that it is added with the new edge. Only the
    // left edge is set; the right one keeps its value.
    object.relativeRegion.left = 0;
}

void TWB_EDIT_MODE_COMBO_BOX::AfterAdd()
{
    // The container's HandleEvent calls this after every accepted add without looking at the
    // library's answer. An object that is already a member goes straight to the library and does
    // not come here.
    Query(QUERY_FLAGS_CHANGED, nullptr);
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_GROUP::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_GROUP, UIW_GROUP>(
        CREATOR_RECORD, [] { return new (std::nothrow) TWB_EDIT_MODE_GROUP(0, 0, 20, 5, u"Group", 0, 0); });
}

void TWB_EDIT_MODE_GROUP::BeforeAdd(UI_WINDOW_OBJECT &object)
{
    // Below the caption line.
    if (object.relativeRegion.top != 0) return;
    ++object.relativeRegion.top;
    ++object.relativeRegion.bottom;
}

void TWB_EDIT_MODE_GROUP::AfterAdd()
{
    // Notify calls the library class's handler directly, so the repaint does not pass through the
    // edit-mode event switch.
    Notify(SYS_REPAINT);
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_HZ_LIST::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_HZ_LIST, UIW_HZ_LIST>(
        CREATOR_RECORD,
        []
        {
            auto *list = new (std::nothrow) TWB_EDIT_MODE_HZ_LIST(
                0, 0, 20, 5, 10, 1, nullptr, WINF_NO_WRAP | WINF_DRAG_SELECT, OBJF_BORDER, 0);
            AddScrollBar(list, 0, 0, SCRF_HORIZONTAL);
            return list;
        });
}

void TWB_EDIT_MODE_HZ_LIST::AfterAdd()
{
    Notify(SYS_REPAINT);
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_VT_LIST::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_VT_LIST, UIW_VT_LIST>(
        CREATOR_RECORD,
        []
        {
            auto *list = new (std::nothrow)
                TWB_EDIT_MODE_VT_LIST(0, 0, 20, 5, nullptr, WINF_NO_WRAP | WINF_DRAG_SELECT, OBJF_BORDER, 0);
            AddScrollBar(list, 1, 5, SCRF_VERTICAL);
            return list;
        });
}

void TWB_EDIT_MODE_VT_LIST::BeforeAdd(UI_WINDOW_OBJECT &object)
{
    object.relativeRegion.left = 0;
}

void TWB_EDIT_MODE_VT_LIST::AfterAdd()
{
    Notify(SYS_REPAINT);
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_PULL_DOWN_MENU::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_PULL_DOWN_MENU, UIW_PULL_DOWN_MENU>(
        CREATOR_RECORD,
        []
        {
            auto *menu = new (std::nothrow)
                TWB_EDIT_MODE_PULL_DOWN_MENU(0, OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION, 0);
            // The menu starts with one item, in keeping with RemoveMember, which does not let the
            // last one go. If the item cannot be allocated, the menu is returned empty.
            if (menu)
                if (auto *item = new (std::nothrow) TWB_EDIT_MODE_PULL_DOWN_ITEM(u"item", 0, nullptr, 0))
                    menu->AddObject(item);
            return menu;
        });
}

void TWB_EDIT_MODE_PULL_DOWN_MENU::AfterAdd()
{
    RootObject()->Query(QUERY_FLAGS_CHANGED, nullptr);
}

EVENT_TYPE TWB_EDIT_MODE_PULL_DOWN_MENU::RemoveMember(const UI_EVENT &event)
{
    // The only item stays.
    if (supportList.Length() <= 1 && Length() <= 1) return -1;
    // Reached when either list holds at least two objects. That the object is a member has been
    // checked by HandleEvent before RemoveMember is called.
    return LibraryEvent(event);
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_SPIN_CONTROL::New(CREATOR_ARGUMENTS)
{
    // The return type is written out because the body returns both nullptr and a spin control
    // pointer, from which no single type can be deduced.
    return Create<TWB_EDIT_MODE_SPIN_CONTROL, UIW_SPIN_CONTROL>(
        CREATOR_RECORD,
        []() -> UI_WINDOW_OBJECT *
        {
            // The field is a plain integer field: the spin control edits it as a whole.
            // Like every edited object it is in edit mode, as it is once the spin control
            // is loaded again, so that it checks no value while the window is laid out.
            auto *field = new (std::nothrow)
                UIW_INTEGER(0, 0, 20, static_cast<std::int16_t *>(nullptr), nullptr, 0, FIELD_FLAGS, nullptr);
            if (!field) return nullptr;
            // The edit-mode classes convert themselves in their constructors; this field is of the
            // plain library class, so it has to be converted by hand, and before the spin control
            // receives it.
            TWB_EnterEditMode(*field, TWB_EDIT_KIND::LEAF);
            auto *spin = new (std::nothrow) TWB_EDIT_MODE_SPIN_CONTROL(0, 0, 20, field, 1, 0, 0, nullptr);
            // When the allocation fails no spin control constructor has run, so nothing else holds
            // the field and it must be freed here.
            if (!spin) delete field;
            return spin;
        });
}

void TWB_EDIT_MODE_SPIN_CONTROL::AfterAdd()
{
    Notify(SYS_REPAINT);
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_STATUS_BAR::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_STATUS_BAR, UIW_STATUS_BAR>(
        CREATOR_RECORD,
        [] { return new (std::nothrow) TWB_EDIT_MODE_STATUS_BAR(1, OBJF_BORDER | OBJF_SUPPORT); });
}

void TWB_EDIT_MODE_STATUS_BAR::AfterAdd()
{
    Query(QUERY_FLAGS_CHANGED, nullptr);
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_TOOL_BAR::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_TOOL_BAR, UIW_TOOL_BAR>(
        CREATOR_RECORD,
        []
        {
            return new (std::nothrow)
                TWB_EDIT_MODE_TOOL_BAR(0, 0, 20, 1, 0, OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION, 0);
        });
}

void TWB_EDIT_MODE_TOOL_BAR::AfterAdd()
{
    Query(QUERY_FLAGS_CHANGED, nullptr);
}

// ---------------------------------------------------------------------------------------
// Item holders
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *TWB_EDIT_MODE_PULL_DOWN_ITEM::New(CREATOR_ARGUMENTS)
{
    // The defaults are those of the first item in a new pull-down menu, which is built there
    // directly and not through this creator; a change here does not reach it.
    return Create<TWB_EDIT_MODE_PULL_DOWN_ITEM, UIW_PULL_DOWN_ITEM>(
        CREATOR_RECORD,
        [] { return new (std::nothrow) TWB_EDIT_MODE_PULL_DOWN_ITEM(u"item", 0, nullptr, 0); });
}

void TWB_EDIT_MODE_PULL_DOWN_ITEM::AfterAdd()
{
    // The request is not TWB_QUERY_ALLOWED_CHILDREN, so the container's Query passes it on to the
    // library class.
    Query(QUERY_FLAGS_CHANGED, nullptr);
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_POP_UP_MENU::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_POP_UP_MENU, UIW_POP_UP_MENU>(
        CREATOR_RECORD, [] { return new (std::nothrow) TWB_EDIT_MODE_POP_UP_MENU(0, 0, 0, OBJF_BORDER, 0); });
}

void TWB_EDIT_MODE_POP_UP_MENU::AfterAdd()
{
    Query(QUERY_FLAGS_CHANGED, nullptr);
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_POP_UP_ITEM::New(CREATOR_ARGUMENTS)
{
    return Create<TWB_EDIT_MODE_POP_UP_ITEM, UIW_POP_UP_ITEM>(
        CREATOR_RECORD,
        [] { return new (std::nothrow) TWB_EDIT_MODE_POP_UP_ITEM(u"item", 0, BTF_FLAT, 0, nullptr, 0); });
}

void TWB_EDIT_MODE_POP_UP_ITEM::AfterAdd()
{
    Query(QUERY_FLAGS_CHANGED, nullptr);
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_SYSTEM_BUTTON::New(CREATOR_ARGUMENTS)
{
    // The zero is typed for the same reason as the border's: the forwarding constructor passes on
    // exactly the type it is given.
    return Create<TWB_EDIT_MODE_SYSTEM_BUTTON, UIW_SYSTEM_BUTTON>(
        CREATOR_RECORD, [] { return new (std::nothrow) TWB_EDIT_MODE_SYSTEM_BUTTON(std::uint16_t{0}); });
}

void TWB_EDIT_MODE_SYSTEM_BUTTON::AfterAdd()
{
    Query(QUERY_FLAGS_CHANGED, nullptr);
}
