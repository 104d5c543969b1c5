// What the vertical and the horizontal list share: the one logic of a list of rows, laid
// out, scrolled and stepped along one axis (UI_LIST_AXIS: down for the vertical list,
// across for the horizontal one), and what they do with their rows alike: the typed-letter
// search, the pointer over the rows, Enter, dragging the selected rows out and dropping
// rows in, the requests for a relayout and the focus mark of an empty list. Each list
// calls these with its axis and with its own kind's rules switched on or off; the
// combo-box rules apply only to the vertical list.
//
// Sections: the axis; construction, queries and rows; layout and scrolling; the rows.
//
// Sources: list_rows.cpp.
#pragma once

#include "kernel/event/event.hpp"
#include "kernel/window/window.hpp"

#include <cstdint>

namespace list_rows
{

// ---------------------------------------------------------------------------------------
// The axis
// ---------------------------------------------------------------------------------------

// What tells the two lists apart: their class and the axis they scroll along, a whole
// row or column at a time.
struct UI_LIST_AXIS
{
    std::int16_t classId;                     // ID_VT_LIST or ID_HZ_LIST
    UI_SCROLL_STATE UIW_WINDOW::*scroll;      // the window's scroll state along the axis
    UI_WINDOW_OBJECT *UIW_WINDOW::*scrollBar; // and the bar that shows it
    std::int16_t UI_RECT::*offset;            // the scroll region's near edge
    EVENT_TYPE setScroll;                     // SYS_SET_VERTICAL_SCROLL, ..._HORIZONTAL_...
    EVENT_TYPE scrollBy;                      // SYS_SCROLL_VERTICAL, ..._HORIZONTAL
    EVENT_TYPE showCurrent;                   // SYS_SHOW_CURRENT_ROW, ..._COLUMN
    EVENT_TYPE shift;                         // SYS_SHIFT_VERTICAL, ..._HORIZONTAL
    // The text requests that go to the current row besides QUERY_GET_TEXT: a vertical
    // list's row is also set and copied through its list.
    bool rowTakesText;
};

extern const UI_LIST_AXIS VERTICAL_AXIS;
extern const UI_LIST_AXIS HORIZONTAL_AXIS;

// ---------------------------------------------------------------------------------------
// Construction, queries and rows
// ---------------------------------------------------------------------------------------

// The rows of a list made from items: a bordered string row, width wide, per item up to
// the first without text (the item's text, its flags as string flags and its data as
// user function), selected when the item's value shares a bit with selectMask. The
// length of the longest text.
int AddItemRows(UIW_WINDOW &list, std::int16_t width, std::uint16_t selectMask, const UI_ITEM *items);

// A list's Query (asked: the objectId the caller gave, 0 for the list's class): the text
// and image requests go to the current row (null without one), QUERY_DELETE_CHILDREN
// empties the list, the class initialisation pushes ID_LIST and the class id; the rest
// is the window's.
void *Query(UIW_WINDOW &list, const UI_LIST_AXIS &axis, std::int16_t request, void *data, std::int16_t asked);
// For the list's own class id, a list on the screen (OBJS_REDRAW) is set up, attached
// and repainted again.
void ApplySettings(UIW_WINDOW &list, const UI_LIST_AXIS &axis, std::int16_t classId);
// A new row (anything but a support object) first takes the kind ID_LIST_ITEM.
UI_WINDOW_OBJECT *AddRow(UIW_WINDOW &list, UI_WINDOW_OBJECT *object);
// Takes a row out; the current row taken out leaves the row after it current, or the
// row before it when it was the last, so that the keys still find a row to move from.
UI_WINDOW_OBJECT *RemoveRow(UIW_WINDOW &list, UI_WINDOW_OBJECT *object);
// Scrolls back to the start of the axis and deletes every row.
void DeleteRows(UIW_WINDOW &list, const UI_LIST_AXIS &axis);
// Re-sorts the rows by the compare function and repaints the list.
void Sort(UIW_WINDOW &list);

// ---------------------------------------------------------------------------------------
// Layout and scrolling
// ---------------------------------------------------------------------------------------

// SYS_SETUP: the first row becomes current when none is, and is selected under
// WINF_AUTO_SELECT; then the window's set-up.
EVENT_TYPE SetUp(UIW_WINDOW &list, const UI_EVENT &event);
// The first steps of SYS_ATTACH and SYS_RELAYOUT: the client area (the region, inside
// the frame where the list draws one, less what the full-region support objects take).
// The height of a row: a line of the list's font, or the tallest row object, or what a
// button among the rows needs to show its 3-D frame and its text whole.
int LayOutClient(UIW_WINDOW &list, const UI_EVENT &event);
// Sends code with the axis's scroll state to the list's HandleScroll.
void Scroll(UIW_WINDOW &list, const UI_LIST_AXIS &axis, EVENT_TYPE code);
// Sends the list's HandleScroll a scroll by delta rows or columns along the axis.
void ScrollBy(UIW_WINDOW &list, const UI_LIST_AXIS &axis, int delta);
// A list's HandleScroll: SYS_UPDATE_SCROLL_RANGES, the axis's show-current and shift
// codes go to the list's own steps; the rest is the window's.
template <typename RANGES, typename SHOW, typename SHIFT>
EVENT_TYPE HandleScroll(UIW_WINDOW &list, const UI_LIST_AXIS &axis, UI_EVENT &event, RANGES updateRanges,
                        SHOW showCurrent, SHIFT shift)
{
    if (event.eventType == SYS_UPDATE_SCROLL_RANGES)
        updateRanges();
    else if (event.eventType == axis.showCurrent)
        showCurrent();
    else if (event.eventType == axis.shift)
        shift(event);
    else
        return list.UIW_WINDOW::HandleScroll(event);
    return event.eventType;
}
// SYS_UPDATE_SCROLL_RANGES: showing of count rows or columns are in view; the bar is told.
void UpdateRanges(UIW_WINDOW &list, const UI_LIST_AXIS &axis, int showing, int count);
// A list that shrank is scrolled back, so that no empty space is left past its last rows
// or columns (unit display units each). Whether it was: it is then laid out again.
bool ScrollBackIfShrunk(UIW_WINDOW &list, const UI_LIST_AXIS &axis, int unit);
// After a shift of the scroll region: the rows are placed again and, when the list is on
// the screen, repainted. Whether they were; a closed drop-down (with comboRules) is not.
bool RedrawShiftedRows(UIW_WINDOW &list, bool comboRules);
// The row a key moves to: ACT_UP and ACT_DOWN the neighbour (the end row stays),
// ACT_TOP and ACT_BOTTOM the ends, ACT_PAGE_UP and ACT_PAGE_DOWN page rows back or on,
// as far as the ends. Null without a current row.
UI_WINDOW_OBJECT *KeyTarget(UIW_WINDOW &list, EVENT_TYPE key, int page);

// ---------------------------------------------------------------------------------------
// The rows
// ---------------------------------------------------------------------------------------

// The list's parent is a combo box.
bool InComboBox(const UIW_WINDOW &list);
// The list is among the desktop's windows (a combo box's list while dropped down).
bool OnDesktop(const UIW_WINDOW &list);
// The list is the desktop's front window.
bool IsFrontWindow(const UIW_WINDOW &list);

// The row a printable character typed makes current (FindByLetter); null for any other
// event.
UI_WINDOW_OBJECT *TypedMatch(UIW_WINDOW &list, const UI_EVENT &event);

// The first row whose text begins with character, case ignored: from the row after the
// current one to the last, then from the first to the row before the current one. Null
// when none matches, when the match is the current row, or without a current row. Rows
// without text are passed over.
UI_WINDOW_OBJECT *FindByLetter(UIW_WINDOW &list, TRV_ICHAR character);

// The pointer codes (ACT_PRESS_BEGIN, ACT_PRESS_CONTINUE, ACT_PRESS_END, ACT_DRAG_COPY,
// ACT_DROP_COPY) over a list: a press makes the row under the pointer current, the row
// handles its own selection, and a press on a list that drags its rows starts the drag.
// comboRules adds the rules of a combo box's drop-down list.
EVENT_TYPE Pointer(UIW_WINDOW &list, const UI_EVENT &event, EVENT_TYPE ccode, bool comboRules);

// Whether Enter is left to the parent's default button.
bool ParentHasDefaultButton(const UIW_WINDOW &list);
// Enter: the current row, when it is a selectable row of list, gets ACT_ACTIVATE. Its
// answer, or ccode.
EVENT_TYPE ActivateCurrent(UIW_WINDOW &list, EVENT_TYPE ccode);

// A drop of the desktop's drag object onto list: the selected rows of a dragged list, or
// the dragged object itself, are moved (SYS_DROP_MOVE, SYS_DROP_EITHER) or copied
// (SYS_DROP_COPY) into list through SYS_ADD_OBJECT. Nothing when the source is list or
// one of its rows. A copy is written to a scratch storage in memory and read back
// through its class's creator, so that every class copies as itself.
void Drop(UIW_WINDOW &list, EVENT_TYPE ccode);

// SYS_RELAYOUT to the parent of a list that fills it, else to the list.
void AskForRelayout(UIW_WINDOW &list);

// SYS_SHOW_CURRENT: the first row marked OBJS_CURRENT becomes current (the previous
// current row, when another, loses the focus first); without one the list keeps its
// current row, and a list without one takes the first row.
void TakeMarkedCurrent(UIW_WINDOW &list);

// An empty list's focus mark: one empty row at mark (display coordinates) in the list-item
// colours of ccode. On the graphics display an outline for SYS_SHOW_CURRENT, else
// filled.
void DrawEmptyMark(UIW_WINDOW &list, EVENT_TYPE ccode, UI_RECT mark);

} // namespace list_rows
