// The two pieces of the service manager that need the library's list and menu controls:
// the TOOLS menus, through which every editor service brings any other to the front
// (TWB_SERVICE_MANAGER::BuildToolsMenus), and TWB_ITEM_LIST, the vertical list that takes
// a placeholder field's place in a dialog (TWB_SERVICE_MANAGER::ReplaceWithItemList) and
// hands its add, delete and move keys to the dialog.
//
// A TOOLS entry is a pop-up item whose value is TWB_CMD_ACTIVATE_SERVICE and whose
// appFlags hold the search id of the service it brings forward.
//
// Sections:
//   TWB_ITEM_LIST   construction, HandleEvent, the key map
//
// Sources: tools_menus.cpp (the TOOLS menus, the replacement, the item list).
#pragma once

#include "controls/vlist.hpp"
#include "kernel/event/event_map.hpp"

#include <cstdint>

class TWB_SERVICE_MANAGER;

class TWB_ITEM_LIST : public UIW_VT_LIST
{
public:
    // A bordered list without a compare function (window flags 0x0015: no wrap, rows as
    // objects, selection by dragging) with a vertical scroll bar.
    TWB_ITEM_LIST(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height);
    ~TWB_ITEM_LIST() override;

    // A key of itemListKeyMap, or an event of one of the list commands
    // (TWB_CMD_LIST_ADD .. TWB_CMD_LIST_MOVE_DOWN), goes to the list's root window as that
    // command, whose answer is returned; everything else is the vertical list's.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // The keys: Ctrl+Delete and Alt+D delete, Ctrl+Up and Alt+A move up, Ctrl+Down and
    // Alt+Z move down (the grey keys too).
    static const UI_EVENT_BINDING itemListKeyMap[];
    static constexpr int KEY_MAP_ROWS = 9;

    // The list command an Alt key of the key map stands for, or 0 for any other event.
    static EVENT_TYPE AltKeyCommand(const UI_EVENT &event);

    // For the HandleEvent of a window that shows list (an item list, or another list that
    // answers these keys), before anything else: an Alt key of the key map goes to the
    // list, from whichever field of the window has the focus. A window takes every key
    // with Alt held as a hot key and never hands it to its current field, so the list
    // would not see its Alt keys otherwise, and an object's hot key of the same letter
    // would take them. The list is offered the key as a group is offered a hot key:
    // handled tells whether it took it (not when it answered SYS_NONE, nor when list is
    // null, not on the screen or in a minimized window), and its answer is returned.
    static EVENT_TYPE OfferAltKey(UI_WINDOW_OBJECT *list, const UI_EVENT &event, bool &handled);
};

// The start-up's TOOLS step, for editor/shell/shell_seams.hpp.
void TWB_BuildToolsMenus(TWB_SERVICE_MANAGER *manager);
