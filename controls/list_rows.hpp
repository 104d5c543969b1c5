// What the vertical and the horizontal list share about their rows: the typed-letter
// search, the pointer over the rows, Enter, dragging the selected rows out and dropping
// rows in, the requests for a relayout and the focus mark of an empty list. Each list
// calls these from its HandleEvent with its own kind's rules switched on or off; the
// combo-box rules apply only to the vertical list.
//
// Sources: list_rows.cpp.
#pragma once

#include "kernel/event/event.hpp"
#include "kernel/window/window.hpp"

#include <cstdint>

namespace list_rows
{

// The list's parent is a combo box.
bool InComboBox(const UIW_WINDOW &list);
// The list is among the desktop's windows (a combo box's list while dropped down).
bool OnDesktop(const UIW_WINDOW &list);
// The list is the desktop's front window.
bool IsFrontWindow(const UIW_WINDOW &list);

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
// current row, when another, loses the focus first); without one the first row.
void TakeMarkedCurrent(UIW_WINDOW &list);

// An empty list's focus mark: one empty row at mark (display coordinates) in the list-item
// colours of ccode. On the graphics display an outline for SYS_SHOW_CURRENT, else
// filled.
void DrawEmptyMark(UIW_WINDOW &list, EVENT_TYPE ccode, UI_RECT mark);

} // namespace list_rows
