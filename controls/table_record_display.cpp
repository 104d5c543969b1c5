// UIW_TABLE_RECORD, display half: the record protocol with the user function, the keys
// that edit the fields or move the table, the drawing with its grid lines, and the
// placement of the fields inside the cell.
//
// Sections:
//   HandleEvent   the dispatch, set-up, the drawing states, Enter, the pointer, Tab
//   Draw
//   PlaceChild
#include "controls/table_record.hpp"

#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"

namespace
{

void CursorOff()
{
    if (UI_WINDOW_OBJECT::inputManager)
        UI_WINDOW_OBJECT::inputManager->ChangeDeviceState(DEV_CURSOR, DEV_OFF);
}

bool Selectable(const UI_WINDOW_OBJECT *object)
{
    return !(object->flags & OBJF_NON_SELECTABLE) && !(object->advancedFlags & OBJA_NEVER_CURRENT);
}

bool Inside(const UI_RECT &area, const UI_POINT &point)
{
    return point.column >= area.left && point.column <= area.right && point.line >= area.top &&
           point.line <= area.bottom;
}

bool GraphicsDisplay()
{
    return UI_WINDOW_OBJECT::display && !UI_WINDOW_OBJECT::display->textMode;
}

} // namespace

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

UI_EVENT UIW_TABLE_RECORD::RecordEvent(const UI_EVENT &event) const
{
    UI_EVENT copy = event;
    copy.hardwareCode = static_cast<std::uint16_t>(index);
    copy.detail.payload = data;
    return copy;
}

UI_WINDOW_OBJECT *UIW_TABLE_RECORD::CurrentField() const
{
    return static_cast<UI_WINDOW_OBJECT *>(UI_LINKED_LIST::current);
}

EVENT_TYPE UIW_TABLE_RECORD::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_TABLE_RECORD, true);
    switch (ccode)
    {
    case SYS_SETUP:
        return SetUp(event);
    case SYS_RECORD_DATA:
    {
        index = static_cast<std::int16_t>(event.hardwareCode);
        data = event.detail.payload;
        UI_EVENT copy = event;
        if (userCallback) userCallback(this, copy, SYS_RECORD_DATA);
        return ccode;
    }
    case SYS_SHOW_CURRENT:
    case SYS_LOSE_CURRENT:
        return ShowState(event, ccode);
    case ACT_ACTIVATE:
        return Activate(event, ccode);
    case ACT_PRESS_BEGIN:
        return Press(event, ccode);
    case ACT_UP:
    case ACT_DOWN:
    case ACT_LEFT:
    case ACT_RIGHT:
    case ACT_PAGE_UP:
    case ACT_PAGE_DOWN:
        // Not editing: the table moves.
        if (editing && CurrentField()) return CurrentField()->HandleEvent(event);
        return SYS_NONE;
    case ACT_PREVIOUS:
    case ACT_NEXT:
        return Tab(event, ccode);
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}

EVENT_TYPE UIW_TABLE_RECORD::SetUp(const UI_EVENT &event)
{
    // Only a table takes the record and owns its draw copy: the copy made for any other
    // parent (a damaged record puts one anywhere) would be owned by nobody.
    if (parent && !isCopy && parent->IsKindOf(ID_TABLE))
    {
        parent->Query(QUERY_SET_RECORD, this, 0);
        parent->Query(QUERY_SET_DRAW_RECORD, Duplicate(), 0);
    }
    if (parent && parent->IsKindOf(ID_TABLE_HEADER))
    {
        // Uses the header's event-map and palette entries.
        advancedFlags |= OBJA_NEVER_CURRENT;
        objectIds[1] = ID_TABLE_HEADER;
        objectIds[2] = ID_WINDOW;
    }
    if (parent)
    {
        std::uint16_t tableFlags = 0;
        parent->Query(QUERY_GET_FLAGS, &tableFlags, 0);
        if (tableFlags & 0x0001)
            flags |= OBJF_BORDER;
        else
            flags &= ~OBJF_BORDER;
    }
    return UIW_WINDOW::HandleEvent(event);
}

EVENT_TYPE UIW_TABLE_RECORD::ShowState(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // The window's drawing states run without the user function, which hears of the
    // state with the record's index and bytes instead.
    const UI_USER_CALLBACK function = userCallback;
    userCallback = nullptr;
    UIW_WINDOW::HandleEvent(event);
    userCallback = function;
    RunUserCallback(RecordEvent(event), ccode);

    // A record that becomes current shows no caret until editing starts.
    UI_WINDOW_OBJECT *field = CurrentField();
    if (ccode == SYS_SHOW_CURRENT && !editing && field && (field->status & OBJS_CURRENT))
    {
        field->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, region));
        CursorOff();
    }
    return ccode;
}

void UIW_TABLE_RECORD::StoreFields()
{
    RunUserCallback(RecordEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, region)), SYS_LOSE_CURRENT);
}

EVENT_TYPE UIW_TABLE_RECORD::Activate(const UI_EVENT &event, EVENT_TYPE ccode)
{
    UI_WINDOW_OBJECT *field = CurrentField();
    // Enter makes a new line in a text field; Ctrl+Enter still ends the editing.
    if (editing && field && field->IsKindOf(ID_TEXT) && !(event.modifierFlags & MODIFIER_CTRL))
        return field->HandleEvent(event);
    RunUserCallback(RecordEvent(event), ACT_ACTIVATE);
    if (field)
    {
        editing = editing ? 0 : 1;
        field->HandleEvent(UI_EVENT(editing ? SYS_SHOW_CURRENT : SYS_LOSE_CURRENT, 0, region));
        if (!editing) CursorOff();
    }
    return ccode;
}

EVENT_TYPE UIW_TABLE_RECORD::Press(const UI_EVENT &event, EVENT_TYPE ccode)
{
    bool found = false;
    for (UI_LIST_NODE *node = last; node; node = node->previous)
    {
        auto *field = static_cast<UI_WINDOW_OBJECT *>(node);
        if (Inside(field->region, event.detail.point) && Selectable(field))
        {
            field->status |= OBJS_CURRENT;
            editing = 1;
            found = true;
            break;
        }
    }
    // The table's pointer selection: the field is only marked.
    if (parent && (parent->status & OBJS_IN_CALLBACK))
    {
        if (!found) editing = 0;
        return ccode;
    }
    return UIW_WINDOW::HandleEvent(event);
}

EVENT_TYPE UIW_TABLE_RECORD::Tab(const UI_EVENT &event, EVENT_TYPE ccode)
{
    editing = 1;
    const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
    if (answer != SYS_NONE) return answer;

    // No further field this way: the table moves to the neighbouring record, where
    // editing goes on at the first (or last) field.
    std::int16_t count = 0;
    if (parent) parent->Query(QUERY_GET_RECORD_COUNT, &count, 0);
    const bool forward = ccode == ACT_NEXT;
    if ((forward && index == count - 1) || (!forward && index == 0)) return SYS_NONE;
    for (UI_LIST_NODE *node = forward ? first : last; node; node = forward ? node->next : node->previous)
    {
        auto *field = static_cast<UI_WINDOW_OBJECT *>(node);
        if (!Selectable(field)) continue;
        if (UI_WINDOW_OBJECT *previous = CurrentField()) previous->status &= ~OBJS_CURRENT;
        UI_LINKED_LIST::current = field;
        break;
    }
    return SYS_NONE;
}

// ---------------------------------------------------------------------------------------
// Draw
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_TABLE_RECORD::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!display) return ccode;
    UI_SCREEN &screen = *display;
    UI_RECT r = region;
    // The frame is this class's own: the window draws only the background.
    const std::uint16_t saved = flags;
    flags &= ~OBJF_BORDER;
    screen.BeginUpdate(screenId, r);
    UIW_WINDOW::Draw(event, ccode);
    flags = saved;

    const bool inHeader = IsKindOf(ID_TABLE_HEADER) != 0;
    const UI_COLOR_SET *lines = palette ? palette : ChoosePalette(ccode, 0);
    if (GraphicsDisplay() && (flags & OBJF_BORDER))
    {
        if (inHeader)
            DrawBorder(screenId, r, false, ccode);
        else
        {
            // The grid: each record draws its right and bottom edges.
            screen.DrawLine(screenId, r.right, r.top, r.right, r.bottom, lines, 1, false, &clipRegion);
            screen.DrawLine(screenId, r.left, r.bottom, r.right, r.bottom, lines, 1, false, &clipRegion);
            --r.right;
            --r.bottom;
        }
    }

    if (isCopy)
    {
        // Each field paints the values just loaded.
        const EVENT_TYPE state = ActiveStateCode();
        for (UI_LIST_NODE *node = first; node; node = node->next)
        {
            auto *field = static_cast<UI_WINDOW_OBJECT *>(node);
            field->status |= OBJS_REDRAW;
            field->HandleEvent(UI_EVENT(state, 0, event.detail.area));
        }
    }

    if (GraphicsDisplay())
    {
        if (status & OBJS_EDIT_MODE)
        {
            if (inHeader)
                DrawBorder(screenId, r, false, ccode);
            else
                screen.DrawRectangle(screenId, r.left, r.top, r.right, r.bottom, lines, 1, false, false,
                                     &clipRegion);
        }
        else if ((status & OBJS_CURRENT) && !(advancedFlags & OBJA_NEVER_CURRENT))
            DrawFocusRect(screenId, r);
    }
    screen.EndUpdate(screenId);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// PlaceChild
// ---------------------------------------------------------------------------------------

void UIW_TABLE_RECORD::PlaceChild(UI_WINDOW_OBJECT *object)
{
    UIW_WINDOW::PlaceChild(object);
    if (!object || object == this || !display) return;
    const int a = display->textMode ? 0 : ((flags & OBJF_BORDER) ? 2 : 1);
    UI_RECT &r = object->region;
    r.left = static_cast<std::int16_t>(r.left + a);
    r.top = static_cast<std::int16_t>(r.top + a);
    if (object->flags & OBJF_FULL_REGION)
    {
        r.right = static_cast<std::int16_t>(r.right - a);
        r.bottom = static_cast<std::int16_t>(r.bottom - a);
        return;
    }
    if (!(object->flags & (OBJF_MINICELL | OBJF_PIXEL)))
    {
        r.top = static_cast<std::int16_t>(r.top - display->spaceAbove);
        r.bottom = static_cast<std::int16_t>(r.bottom - display->spaceAbove);
    }
    r.right = static_cast<std::int16_t>(r.right + a);
    r.bottom = static_cast<std::int16_t>(r.bottom + a);
}
