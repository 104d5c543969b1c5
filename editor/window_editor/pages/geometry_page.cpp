// The geometry page of an object with a parent (TWB_GEOMETRY_MANAGER), and the class
// page of the geometry manager itself.
//
// Sections:
//   Shared pieces          fields, check boxes, the constraint kinds
//   TWB_GEOMETRY_MANAGER   construction, FillPage, ShowSide, StoreSide, ApplyPage
//   TWB_CONSTRAINT_LIST    the manager's constraints in order
//   The manager's page     FillGeometryManagerPage, ApplyGeometryManagerPage
#include "editor/window_editor/pages/geometry_page.hpp"

#include "controls/button.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/string.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/shell/tools_menus.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "editor/window_editor/pages/page_helpers.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/event_map.hpp"
#include "kernel/geometry/geometry_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/query_codes.hpp"

#include <new>

// ---------------------------------------------------------------------------------------
// Shared pieces
// ---------------------------------------------------------------------------------------

namespace
{

// A missing box counts as not selected, so callers can pass a control that Find did not locate.
bool Selected(const UI_WINDOW_OBJECT *box)
{
    return box && (box->status & OBJS_SELECTED);
}

// Selects or deselects the box; redisplayed when that changed it and it is shown.
void Select(UI_WINDOW_OBJECT *box, bool selected)
{
    // Returning when nothing changes avoids needless repaints: ShowSide and FillPage call this for
    // each box, whatever its state.
    if (!box || Selected(box) == selected) return;
    if (selected)
        box->status |= OBJS_SELECTED;
    else
        box->status &= ~OBJS_SELECTED;
    box->status |= OBJS_REDRAW;
    // A box that is not on a screen yet keeps the redraw mark and is not asked to paint.
    if (!box->screenId) return;
    box->Query(QUERY_REDISPLAY, nullptr);
    box->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// Reads a number field. The result starts as otherwise, so a missing field, or a query that writes
// nothing, leaves the caller's old value in place.
std::int16_t ValueOf(UI_WINDOW_OBJECT *field, std::int16_t otherwise)
{
    if (!field) return otherwise;
    std::int16_t value = otherwise;
    field->Query(QUERY_GET_VALUE, &value);
    return value;
}

// Counterpart of ValueOf. The query gets the address of the parameter, a local copy, so the
// caller's value is not exposed to it.
void ShowValue(UI_WINDOW_OBJECT *field, std::int16_t value)
{
    if (field) field->Query(QUERY_SET_VALUE, &value);
}

// Looks up the geometry manager among the parent's objects by its reserved number. The cast gives
// null when nothing is found or when the object with that number is of another class, and callers
// take null as "no manager yet".
UI_GEOMETRY_MANAGER *ManagerOf(UI_WINDOW_OBJECT *parent)
{
    if (!parent) return nullptr;
    std::uint16_t id = NUMID_GEOMETRY;
    return dynamic_cast<UI_GEOMETRY_MANAGER *>(static_cast<UI_WINDOW_OBJECT *>(parent->Query(QUERY_FIND_NUMBER_ID, &id)));
}

// The kind of constraint a row type stands for.
std::int16_t KindOf(std::int16_t type)
{
    // The result is compared with a constraint's objectId in ApplyPage, to tell whether an
    // existing constraint can be kept. A type without a constraint gives 0.
    switch (type)
    {
    case TWB_GEOMETRY_MANAGER::CONSTRAINT_ATTACHMENT:
        return ID_ATTACHMENT;
    case TWB_GEOMETRY_MANAGER::CONSTRAINT_RELATIVE:
        return ID_RELATIVE_CONSTRAINT;
    case TWB_GEOMETRY_MANAGER::CONSTRAINT_DIMENSION:
        return ID_DIMENSION_CONSTRAINT;
    default:
        return 0;
    }
}

// The edge row picked by the first edge bit of flags, in the order left, top, right,
// bottom; -1 without one.
int EdgeRow(std::uint16_t flags)
{
    // Bit n stands for row n: flags with bits 1 and 2 set give row 1, the top. Higher bits, such
    // as stretch or opposite, are not looked at. ApplyPage does the reverse with 1u << at.
    for (int row = 0; row < 4; ++row)
        if (flags & (1u << row)) return row;
    return -1;
}

// A message whose payload is node.
UI_EVENT Payload(EVENT_TYPE type, UI_LIST_NODE *node)
{
    UI_EVENT event(type, 0);
    event.detail.payload = node;
    return event;
}

// Takes the number by value because the query needs the address of a variable. The result is null
// when the page has no such field.
UI_WINDOW_OBJECT *Find(UIW_WINDOW &page, std::uint16_t numberId)
{
    return static_cast<UI_WINDOW_OBJECT *>(page.Query(QUERY_FIND_NUMBER_ID, &numberId));
}

} // namespace

// Turns a fraction into a whole percentage, cut off towards zero: 1 of 3 gives 33, 1 of 2 gives
// 50. The product is formed in 32 bits, since 400 * 100 = 40000 would not fit in 16. A zero
// denominator gives 0 instead of a division by zero.
std::int16_t TWB_RelativePercentage(std::int16_t numerator, std::int16_t denominator)
{
    if (denominator == 0) return 0;
    return static_cast<std::int16_t>(static_cast<std::int32_t>(numerator) * 100 / denominator);
}

// ---------------------------------------------------------------------------------------
// TWB_GEOMETRY_MANAGER
// ---------------------------------------------------------------------------------------

TWB_GEOMETRY_MANAGER::TWB_GEOMETRY_MANAGER()
    : UIW_WINDOW(u"TWB_GEOMETRY_MANAGER", TWB_WindowEditorFile(), nullptr, _windowEditorObjectTable,
                 _windowEditorUserTable)
{
    // The side buttons are numbered 5 to 8 in row order, left, top, right, bottom, so an index
    // into sideButtons is also an index into rows. A button that is not found stays null and gets
    // no callback.
    for (int row = 0; row < 4; ++row)
        if ((sideButtons[row] = Find(*this, static_cast<std::uint16_t>(5 + row))))
            sideButtons[row]->userCallback = SideCallback;
    // Numbers 10 to 12 follow the constraint types from CONSTRAINT_NONE upwards; ShowSide and
    // StoreSide convert between the two by adding the index.
    for (int choice = 0; choice < 3; ++choice)
        typeChoices[choice] = Find(*this, static_cast<std::uint16_t>(10 + choice));
    referenceCombo = Find(*this, 14);
    valueField = Find(*this, 20);
    stretchBox = Find(*this, 22);
    oppositeBox = Find(*this, 23);
    centerHorizontalBox = Find(*this, 24);
    centerVerticalBox = Find(*this, 25);
    limitWidthBox = Find(*this, 54);
    limitHeightBox = Find(*this, 55);
    minimumWidth = Find(*this, 29);
    maximumWidth = Find(*this, 34);
    minimumHeight = Find(*this, 31);
    maximumHeight = Find(*this, 36);
}

TWB_GEOMETRY_MANAGER::~TWB_GEOMETRY_MANAGER() = default;

// Returns null both when memory runs out and when the page could not be read from the file; a
// half-read page is deleted here. Otherwise the caller gets the new page.
TWB_GEOMETRY_MANAGER *TWB_GEOMETRY_MANAGER::Load()
{
    auto *page = new (std::nothrow) TWB_GEOMETRY_MANAGER;
    if (page && (page->status & OBJS_READ_ERROR))
    {
        delete page;
        return nullptr;
    }
    return page;
}

// The null test matters: a side button that was not found is null in the array too, and without
// the test a null argument would match its row. StoreSide relies on -1 for null when no side has
// been shown yet.
int TWB_GEOMETRY_MANAGER::RowOf(const UI_WINDOW_OBJECT *button) const
{
    for (int row = 0; row < 4; ++row)
        if (button && sideButtons[row] == button) return row;
    return -1;
}

// The callback receives just the button, so it asks the root window for the geometry page and
// checks its class before using it. The incoming code is returned unchanged in every case.
EVENT_TYPE TWB_GEOMETRY_MANAGER::SideCallback(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE ccode)
{
    if (ccode != ACT_ACTIVATE || !object) return ccode;
    UIW_WINDOW *page = nullptr;
    if (UI_WINDOW_OBJECT *root = object->RootObject()) root->Query(TWB_QUERY_GEOMETRY_PAGE, &page);
    if (auto *geometry = dynamic_cast<TWB_GEOMETRY_MANAGER *>(page))
    {
        // ShowSide returns early when this side is already the current one, so the selection after
        // it is what keeps a button selected when it is pressed again.
        geometry->ShowSide(object);
        // A side stays chosen until another one is.
        Select(object, true);
    }
    (void)event;
    return ccode;
}

// Loads the page from an object: first the reference names, then the rows from the object's size
// and its constraints in the parent's manager, and last the controls. Edits then stay in the
// controls and rows until ApplyPage writes them to the constraints.
void TWB_GEOMETRY_MANAGER::FillPage(UI_WINDOW_OBJECT *edited)
{
    object = edited;
    // Must be cleared before ShowSide runs below. Otherwise the controls, which still show the
    // previous object, would be stored into the new rows, or the left side would count as already
    // shown and not be refreshed.
    currentSide = nullptr;
    // A change is counted from the object shown.
    status &= ~OBJS_CHANGED;
    if (!object || !object->parent) return;
    UI_WINDOW_OBJECT *parent = object->parent;

    // The reference combo: the parent first, then every other child of the parent.
    if (auto *combo = dynamic_cast<UIW_WINDOW *>(referenceCombo))
    {
        combo->DeleteAll();
        // Entries differ in their column: the parent stands at 0 and its children at 2, so the
        // children appear indented below it. An entry that cannot be allocated is left out.
        auto add = [combo](std::int16_t column, const TRV_ICHAR *text)
        {
            if (auto *entry = new (std::nothrow) UIW_STRING(column, 0, 30, text, -1, STF_NO_FLAGS, 0x0804))
                combo->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, entry));
        };
        add(0, parent->stringId);
        // A parent that is not a list offers just its own name. The edited object is skipped,
        // since it cannot serve as its own reference.
        if (auto *siblings = dynamic_cast<UI_LINKED_LIST *>(parent))
            for (UI_LIST_NODE *node = siblings->first; node; node = node->next)
                if (node != object) add(2, static_cast<UI_WINDOW_OBJECT *>(node)->stringId);
    }

    // Every row empty; the sizes start at the object's own, in cells and lines.
    for (TWB_CONSTRAINT_ROW &row : rows)
        row = TWB_CONSTRAINT_ROW{};
    // Without a display, or with a cell size of zero, 1 is used, so the divisions below stay valid
    // and the sizes come out in the region's own units.
    const std::int32_t cellWidth = display && display->cellWidth > 0 ? display->cellWidth : 1;
    const std::int32_t cellHeight = display && display->cellHeight > 0 ? display->cellHeight : 1;
    const std::int32_t lineSpace = display ? display->spaceAbove + display->spaceBelow : 0;
    const UI_RECT &region = object->relativeRegion;
    // Both edges belong to the region, hence the + 1: left 10 and right 89 make 80, which is 10
    // cells of width 8.
    const auto width = static_cast<std::int16_t>((region.right - region.left + 1) / cellWidth);
    // The space around a line is added before dividing, as a cell's height covers it: top 20,
    // bottom 39 and a space of 4 make 24, one line of height 24. Without it the division would
    // give 0.
    const auto height = static_cast<std::int16_t>((region.bottom + lineSpace - region.top + 1) / cellHeight);
    // Just the range is preset. The type stays empty, so these numbers lead to no constraint
    // unless the limit box is selected.
    rows[ROW_WIDTH].minimum = rows[ROW_WIDTH].maximum = width;
    rows[ROW_HEIGHT].minimum = rows[ROW_HEIGHT].maximum = height;

    // A later constraint for the same row replaces an earlier one.
    if (UI_GEOMETRY_MANAGER *manager = ManagerOf(parent))
        for (UI_LIST_NODE *node = manager->first; node; node = node->next)
        {
            auto *constraint = static_cast<UI_CONSTRAINT *>(node);
            // The manager holds the constraints of the parent's other children as well.
            if (constraint->object != object) continue;
            if (auto *attachment = dynamic_cast<UI_ATTACHMENT *>(constraint))
            {
                const int at = EdgeRow(attachment->attachFlags);
                // A constraint with no edge bit has no row to be shown in and is left as it is.
                if (at < 0) continue;
                TWB_CONSTRAINT_ROW &row = rows[at];
                // The row is emptied first so that nothing of a replaced constraint remains, for
                // instance the centering flags of a relative one, which an attachment does not
                // set.
                row = TWB_CONSTRAINT_ROW{};
                row.constraint = constraint;
                row.type = CONSTRAINT_ATTACHMENT;
                row.reference = static_cast<UI_WINDOW_OBJECT *>(attachment->Query(QUERY_GET_REFERENCE, nullptr));
                row.value = attachment->offset;
                row.stretch = (attachment->attachFlags & ATCH_STRETCH) != 0;
                row.opposite = (attachment->attachFlags & ATCH_OPPOSITE) != 0;
            }
            else if (auto *relative = dynamic_cast<UI_RELATIVE_CONSTRAINT *>(constraint))
            {
                const int at = EdgeRow(relative->relativeFlags);
                if (at < 0) continue;
                TWB_CONSTRAINT_ROW &row = rows[at];
                row = TWB_CONSTRAINT_ROW{};
                row.constraint = constraint;
                row.type = CONSTRAINT_RELATIVE;
                // The page works in percent. The exact fraction is not kept, so applying writes
                // the percentage over 100.
                row.value = TWB_RelativePercentage(relative->numerator, relative->denominator);
                row.stretch = (relative->relativeFlags & ATCH_STRETCH) != 0;
                row.opposite = (relative->relativeFlags & ATCH_OPPOSITE) != 0;
                row.centerHorizontal = (relative->relativeFlags & RELC_CENTER_H) != 0;
                row.centerVertical = (relative->relativeFlags & RELC_CENTER_V) != 0;
            }
            else if (auto *dimension = dynamic_cast<UI_DIMENSION_CONSTRAINT *>(constraint))
            {
                // Width is tested first, so a constraint with both flags goes to the width row.
                const int at = (dimension->dimensionFlags & DIMC_WIDTH)    ? ROW_WIDTH
                               : (dimension->dimensionFlags & DIMC_HEIGHT) ? ROW_HEIGHT
                                                                           : -1;
                if (at < 0) continue;
                TWB_CONSTRAINT_ROW &row = rows[at];
                // The row needs no emptying here, because both ends of its preset range are
                // overwritten.
                row.constraint = constraint;
                row.type = CONSTRAINT_DIMENSION;
                row.minimum = dimension->minimum;
                row.maximum = dimension->maximum;
            }
        }

    // The left side first.
    if (UI_WINDOW_OBJECT *left = sideButtons[0])
    {
        // Adding a button that is already in its group makes it the group's current one.
        if (UI_WINDOW_OBJECT *group = left->parent) group->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, left));
        for (UI_WINDOW_OBJECT *button : sideButtons)
            Select(button, false);
        ShowSide(left);
    }
    // The two size rows belong to no side, so their controls are filled once here and are not
    // touched by ShowSide or StoreSide.
    Select(limitWidthBox, rows[ROW_WIDTH].type == CONSTRAINT_DIMENSION);
    Select(limitHeightBox, rows[ROW_HEIGHT].type == CONSTRAINT_DIMENSION);
    ShowValue(minimumWidth, rows[ROW_WIDTH].minimum);
    ShowValue(maximumWidth, rows[ROW_WIDTH].maximum);
    ShowValue(minimumHeight, rows[ROW_HEIGHT].minimum);
    ShowValue(maximumHeight, rows[ROW_HEIGHT].maximum);
}

// Switches the one set of controls from one edge to another: the old side's entries are stored,
// then the new row is shown. An unknown button or the current side changes nothing, so entries not
// yet stored stay on the screen.
void TWB_GEOMETRY_MANAGER::ShowSide(UI_WINDOW_OBJECT *button)
{
    const int at = RowOf(button);
    if (at < 0 || button == currentSide) return;
    // Has to come before any control is changed, as the controls are the sole place where the old
    // side's latest entries exist. On the first call after FillPage the side is null and nothing
    // is stored.
    StoreSide(currentSide);
    currentSide = button;
    // The sides behave as radio buttons.
    for (int row = 0; row < 4; ++row)
        Select(sideButtons[row], row == at);
    const TWB_CONSTRAINT_ROW &row = rows[at];
    for (int choice = 0; choice < 3; ++choice)
        Select(typeChoices[choice], row.type == CONSTRAINT_NONE + choice);
    // A null reference in a row stands for the parent, and its name is shown. StoreSide turns that
    // name back into null.
    const UI_WINDOW_OBJECT *reference = row.reference ? row.reference : (object ? object->parent : nullptr);
    if (referenceCombo)
        referenceCombo->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(reference ? reference->stringId : u""));
    ShowValue(valueField, row.value);
    Select(stretchBox, row.stretch != 0);
    Select(oppositeBox, row.opposite != 0);
    Select(centerVerticalBox, row.centerVertical != 0);
    Select(centerHorizontalBox, row.centerHorizontal != 0);
}

// Copies the controls into the row of the given side, which must be the one they currently show.
// Without a valid side or object it does nothing.
void TWB_GEOMETRY_MANAGER::StoreSide(UI_WINDOW_OBJECT *button)
{
    const int at = RowOf(button);
    if (at < 0 || !object) return;
    TWB_CONSTRAINT_ROW &row = rows[at];
    // When no choice is selected the row keeps its former type.
    for (int choice = 0; choice < 3; ++choice)
        if (Selected(typeChoices[choice])) row.type = static_cast<std::int16_t>(CONSTRAINT_NONE + choice);
    // A name that is no sibling's, or the parent's own, means the parent.
    row.reference = nullptr;
    const auto *name = referenceCombo ? static_cast<const TRV_ICHAR *>(referenceCombo->Query(QUERY_GET_TEXT, nullptr)) : nullptr;
    // The combo holds text, not objects, so the reference is found again by name, ignoring case.
    // If several siblings share a name, the first in the parent's order is taken.
    if (name && name[0])
        if (auto *siblings = dynamic_cast<UI_LINKED_LIST *>(object->parent))
            for (UI_LIST_NODE *node = siblings->first; node && !row.reference; node = node->next)
            {
                auto *sibling = static_cast<UI_WINDOW_OBJECT *>(node);
                if (sibling != object && CompareNoCase(sibling->stringId, name) == 0) row.reference = sibling;
            }
    row.value = ValueOf(valueField, row.value);
    row.stretch = Selected(stretchBox);
    row.opposite = Selected(oppositeBox);
    row.centerVertical = Selected(centerVerticalBox);
    row.centerHorizontal = Selected(centerHorizontalBox);
}

// Brings the object's constraints in line with the rows: those no longer wanted are removed, new
// ones created, and the rest updated where they differ. Returns 1 once anything has changed since
// FillPage, even if this particular call found nothing new.
std::int16_t TWB_GEOMETRY_MANAGER::ApplyPage(UI_WINDOW_OBJECT *edited)
{
    // The rows point to the constraints of the object given to FillPage, so they must not be
    // applied to another one.
    if (!edited || edited != object || !object->parent) return 0;
    UI_WINDOW_OBJECT *parent = object->parent;
    // The side on display may have entries that are not in its row yet; the other sides were
    // stored when they were left.
    StoreSide(currentSide);
    rows[ROW_WIDTH].type = Selected(limitWidthBox) ? CONSTRAINT_DIMENSION : CONSTRAINT_NONE;
    rows[ROW_HEIGHT].type = Selected(limitHeightBox) ? CONSTRAINT_DIMENSION : CONSTRAINT_NONE;
    rows[ROW_WIDTH].minimum = ValueOf(minimumWidth, rows[ROW_WIDTH].minimum);
    rows[ROW_WIDTH].maximum = ValueOf(maximumWidth, rows[ROW_WIDTH].maximum);
    rows[ROW_HEIGHT].minimum = ValueOf(minimumHeight, rows[ROW_HEIGHT].minimum);
    rows[ROW_HEIGHT].maximum = ValueOf(maximumHeight, rows[ROW_HEIGHT].maximum);

    UI_GEOMETRY_MANAGER *manager = ManagerOf(parent);
    bool changed = false;
    for (int at = 0; at < 6; ++at)
    {
        TWB_CONSTRAINT_ROW &row = rows[at];
        // A constraint cannot change its class, so another type means a new object. Switching from
        // attachment to relative deletes the old one here, and the next step creates the other
        // since the pointer is now null.
        if (row.constraint && (row.type == CONSTRAINT_NONE || row.constraint->objectId != KindOf(row.type)))
        {
            changed = true;
            // Taken out of the manager before it is deleted, so that the manager's list does not
            // keep a freed node.
            if (manager) manager->HandleEvent(Payload(SYS_REMOVE_OBJECT, row.constraint));
            delete row.constraint;
            row.constraint = nullptr;
        }
        if (!row.constraint && row.type != CONSTRAINT_NONE)
        {
            // The manager is created when the first constraint needs it; a parent whose children
            // have none is not given one.
            if (!manager)
            {
                manager = new (std::nothrow) UI_GEOMETRY_MANAGER;
                // Without a manager no constraint can be added, so the remaining rows are not
                // tried. Changes made before this point still count.
                if (!manager) break;
                parent->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, manager));
            }
            // The constructor arguments are just starting values. The comparison further down
            // finds the differences and writes the row's real flags, reference and numbers.
            if (row.type == CONSTRAINT_ATTACHMENT)
                row.constraint = new (std::nothrow) UI_ATTACHMENT(object, 0, 0);
            else if (row.type == CONSTRAINT_RELATIVE)
                row.constraint = new (std::nothrow) UI_RELATIVE_CONSTRAINT(object, 0, 50, 100, 0);
            else
                row.constraint = new (std::nothrow) UI_DIMENSION_CONSTRAINT(object, 0, 0, 0);
            // The row keeps its type without a constraint, so applying again tries once more.
            if (!row.constraint) continue;
            changed = true;
            manager->HandleEvent(Payload(SYS_ADD_OBJECT, row.constraint));
        }
        if (!row.constraint) continue;

        // Rows 0 to 3 are edges and get one bit each: row 2, the right, gives 4. The last two rows
        // are sizes and have no edge bit.
        const auto edge = static_cast<std::uint16_t>(at < 4 ? 1u << at : 0);
        std::uint16_t wanted = edge;
        if (row.stretch) wanted |= ATCH_STRETCH;
        if (row.opposite) wanted |= ATCH_OPPOSITE;
        if (auto *attachment = dynamic_cast<UI_ATTACHMENT *>(row.constraint))
        {
            auto *reference = static_cast<UI_WINDOW_OBJECT *>(attachment->Query(QUERY_GET_REFERENCE, nullptr));
            // Writing just on a difference lets an unedited page be applied without reporting a
            // change. The flags are compared and replaced as a whole.
            if (attachment->attachFlags != wanted || reference != row.reference || attachment->offset != row.value)
            {
                changed = true;
                attachment->attachFlags = wanted;
                attachment->Query(QUERY_SET_REFERENCE, row.reference);
                attachment->offset = row.value;
            }
        }
        else if (auto *relative = dynamic_cast<UI_RELATIVE_CONSTRAINT *>(row.constraint))
        {
            // Centering applies to relative constraints alone; an attachment ignores these two
            // fields of the row.
            if (row.centerHorizontal) wanted |= RELC_CENTER_H;
            if (row.centerVertical) wanted |= RELC_CENTER_V;
            // The denominator is compared too, so a fraction held as 1 of 2 is rewritten as 50 of
            // 100 and counts as a change, though the ratio is equal.
            if (relative->relativeFlags != wanted || relative->numerator != row.value || relative->denominator != 100)
            {
                changed = true;
                relative->relativeFlags = wanted;
                relative->numerator = row.value;
                relative->denominator = 100;
            }
        }
        else if (auto *dimension = dynamic_cast<UI_DIMENSION_CONSTRAINT *>(row.constraint))
        {
            // Replaces the flags gathered above, since edges, stretch and opposite mean nothing
            // for a size.
            wanted = at == ROW_WIDTH ? DIMC_WIDTH : DIMC_HEIGHT;
            if (dimension->dimensionFlags != wanted || dimension->minimum != row.minimum ||
                dimension->maximum != row.maximum)
            {
                changed = true;
                dimension->dimensionFlags = wanted;
                dimension->minimum = row.minimum;
                dimension->maximum = row.maximum;
            }
        }
    }
    if (changed) status |= OBJS_CHANGED;
    return (status & OBJS_CHANGED) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// TWB_CONSTRAINT_LIST
// ---------------------------------------------------------------------------------------

TWB_CONSTRAINT_LIST::TWB_CONSTRAINT_LIST(std::int16_t left, std::int16_t top, std::int16_t width,
                                         std::int16_t height)
    : UIW_VT_LIST(left, top, width, height, nullptr, 0x0015, OBJF_BORDER, 0)
{
    AddObject(new UIW_SCROLL_BAR(0, 0, 0, 0, SCRF_VERTICAL, 0x0224));
}

TWB_CONSTRAINT_LIST::~TWB_CONSTRAINT_LIST() = default;

// Gives the base class's name, and Factory below its creator, so the list identifies itself as a
// plain UIW_VT_LIST.
const TRV_ICHAR *TWB_CONSTRAINT_LIST::TypeName() const
{
    return UIW_VT_LIST::_className;
}

UI_OBJECT_CREATOR TWB_CONSTRAINT_LIST::Factory() const
{
    return UIW_VT_LIST::Factory();
}

// Keys are translated to list commands through the item list's key map. Anything other than the
// two move commands goes on to the base class as the original event, not as the translated code.
EVENT_TYPE TWB_CONSTRAINT_LIST::HandleEvent(const UI_EVENT &event)
{
    EVENT_TYPE code = event.eventType;
    if (code == DEV_KEYBOARD)
        code = EventMapLookup(TWB_ITEM_LIST::itemListKeyMap, event, ID_WINDOW, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT,
                              ID_WINDOW_OBJECT, ID_WINDOW_OBJECT);
    if (code == TWB_CMD_LIST_MOVE_UP) return MoveUp();
    if (code == TWB_CMD_LIST_MOVE_DOWN) return MoveDown();
    return UIW_VT_LIST::HandleEvent(event);
}

// Moves the current entry one place towards the start: A B C with C current becomes A C B. Returns
// -1 without a current entry or when it is already first, and then nothing is marked as changed.
EVENT_TYPE TWB_CONSTRAINT_LIST::MoveUp()
{
    UI_LIST_NODE *entry = current;
    if (!entry || !entry->previous) return -1;
    // The neighbour is read while the entry is still linked; it is the position for the insertion.
    UI_LIST_NODE *before = entry->previous;
    Unlink(entry);
    InsertBefore(before, entry);
    return Moved(static_cast<UI_WINDOW_OBJECT *>(entry));
}

EVENT_TYPE TWB_CONSTRAINT_LIST::MoveDown()
{
    UI_LIST_NODE *entry = current;
    if (!entry || !entry->next) return -1;
    // The target is the entry after the next one: in A B C with A current it is C, giving B A C.
    // It is null when the next entry is the last, and the moved entry then belongs at the end.
    UI_LIST_NODE *after = entry->next->next;
    Unlink(entry);
    InsertBefore(after, entry);
    return Moved(static_cast<UI_WINDOW_OBJECT *>(entry));
}

// Common end of both moves: restores the current entry, repaints and scrolls to it, then marks the
// change. Returns 0, as opposed to the -1 of a move that was not possible.
EVENT_TYPE TWB_CONSTRAINT_LIST::Moved(UI_WINDOW_OBJECT *entry)
{
    AddObject(entry); // once more: it is current again
    UIW_VT_LIST::HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    UIW_VT_LIST::HandleEvent(UI_EVENT(SYS_SHOW_CURRENT_ROW, 0));
    if (parent) parent->status |= OBJS_CHANGED;
    // The order the constraints apply in is the file's at once.
    _fileModified = 1;
    return 0;
}

// ---------------------------------------------------------------------------------------
// The manager's page
// ---------------------------------------------------------------------------------------

namespace
{

constexpr std::uint16_t GM_STRING_ID = 6;
constexpr std::uint16_t GM_CONSTRAINTS = 7;

// Goes by the objectId, as KindOf does in reverse, and falls back to a neutral picture for other
// kinds.
const TRV_ICHAR *BitmapOf(const UI_CONSTRAINT *constraint)
{
    switch (constraint->objectId)
    {
    case ID_ATTACHMENT:
        return u"attach_absolute";
    case ID_RELATIVE_CONSTRAINT:
        return u"attach_relative";
    case ID_DIMENSION_CONSTRAINT:
        return u"attach_dimension";
    default:
        return u"attach_none";
    }
}

} // namespace

void TWB_OBJECT_EDITOR::FillGeometryManagerPage(UI_WINDOW_OBJECT *object)
{
    // Only the support flag of the advanced page applies.
    capabilityMasks[0] = 0x0000;
    capabilityMasks[1] = 0x0020;
    capabilityMasks[2] = 0x0000;
    auto *manager = dynamic_cast<UI_GEOMETRY_MANAGER *>(object);
    // The masks above are set even when the object is no manager or there is no page to fill.
    if (!manager || !classPage) return;
    ShowText(GM_STRING_ID, manager->stringId);

    // The placeholder gives the list its place, numbers and name.
    UI_WINDOW_OBJECT *placeholder = Field(GM_CONSTRAINTS);
    if (!placeholder) return;
    auto *owner = dynamic_cast<UIW_WINDOW *>(placeholder->parent);
    if (!owner) owner = classPage;
    // This refers into the placeholder, so the area has to be used before the placeholder is
    // deleted below.
    const UI_RECT &area = placeholder->relativeRegion;
    auto *list = new (std::nothrow)
        TWB_CONSTRAINT_LIST(area.left, area.top, static_cast<std::int16_t>(area.right - area.left + 1),
                            static_cast<std::int16_t>(area.bottom - area.top + 1));
    // Leaving before the placeholder is removed keeps the page intact when memory runs out.
    if (!list) return;
    // With the placeholder's number the list is found by Field(GM_CONSTRAINTS) when the page is
    // applied.
    list->numberId = placeholder->numberId;
    list->SetStringId(placeholder->stringId);
    owner->RemoveObject(placeholder);
    delete placeholder;
    owner->AddObject(list);
    owner->AddObject(list); // once more: it becomes the page's current field

    // The buttons' bitmaps come from the editor's own file.
    TRV_STORAGE_VIEW *const savedStorage = defaultStorage;
    if (TRV_STORAGE_VIEW *own = TWB_WindowEditorFile()) defaultStorage = own;
    for (UI_LIST_NODE *node = manager->first; node; node = node->next)
    {
        auto *constraint = static_cast<UI_CONSTRAINT *>(node);
        // Asked of the constraint, which gives only an object still in the window: one
        // deleted since is never read.
        UI_WINDOW_OBJECT *constrained = nullptr;
        constraint->Query(QUERY_GET_CONSTRAINT_OBJECT, &constrained);
        const TRV_ICHAR *name = constrained ? constrained->stringId : u"";
        auto *button = new (std::nothrow) UIW_BUTTON(0, 0, 30, name, 0x0040, 0, nullptr, 0, BitmapOf(constraint));
        if (!button) continue;
        // The button carries its constraint, so the order of the buttons can later be turned back
        // into an order of constraints.
        button->appObject = constraint;
        list->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, button));
    }
    defaultStorage = savedStorage;
}

// Applies the name and, if entries were moved, the order of the constraints. Returns nonzero when
// something was applied.
std::int16_t TWB_OBJECT_EDITOR::ApplyGeometryManagerPage(UI_WINDOW_OBJECT *object)
{
    auto *manager = dynamic_cast<UI_GEOMETRY_MANAGER *>(object);
    if (!manager) return 0;
    std::int16_t changed = 0;
    // The name is taken over just when the check accepts it; a refused name does not stop the
    // order from being applied.
    if (TWB_CheckSourceName(*this, GM_STRING_ID, TWB_STRING_ID_NAME_LENGTH, true))
        changed = ApplyText(GM_STRING_ID, manager->stringId, UI_WINDOW_OBJECT::STRING_ID_SIZE);
    auto *list = dynamic_cast<TWB_CONSTRAINT_LIST *>(Field(GM_CONSTRAINTS));
    // Without a marked change, or with the placeholder still in place of the list, the order is
    // left alone and the name's result is returned.
    if (!classPage || !(classPage->status & OBJS_CHANGED) || !list) return changed;
    // The constraints again, in the order of the list.
    while (UI_LIST_NODE *first = manager->first)
    {
        UI_EVENT remove(SYS_REMOVE_OBJECT, 0);
        remove.detail.payload = first;
        manager->HandleEvent(remove);
    }
    // Adding them one by one makes the manager's order equal to the list's. Entries without a
    // constraint are passed over.
    for (UI_LIST_NODE *node = list->first; node; node = node->next)
        if (auto *constraint = static_cast<UI_CONSTRAINT *>(static_cast<UI_WINDOW_OBJECT *>(node)->appObject))
        {
            UI_EVENT add(SYS_ADD_OBJECT, 0);
            add.detail.payload = constraint;
            manager->HandleEvent(add);
        }
    return 1;
}
