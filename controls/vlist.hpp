// UIW_VT_LIST: the single-column list. A window whose children are its rows, laid out top
// to bottom one row high each, scrolled a whole row at a time, with a current row, single
// or multiple selection, keyboard and pointer navigation, a typed-letter search, and drag
// and drop of its selected rows to and from other lists. Every row carries the kind
// ID_LIST_ITEM, which gives it the list-item colours and behaviour.
//
// A vertical list is also the drop-down list of every combo box: some rules hold only
// for a list whose parent is a combo box (which gives its list OBJA_TEMPORARY; while
// dropped down the list is a temporary window of the desktop).
//
// The list stores exactly the window's record, rows included.
//
// Sources: vlist.cpp (construction, Query, AddObject, DeleteAll, Sort, New),
// vlist_display.cpp (HandleEvent, the layout, HandleScroll, the keys and the focus),
// list_rows.hpp (the logic it shares with the horizontal list, along its axis).
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>

class UIW_VT_LIST : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // windowFlags are ORed into the window's; a compare function keeps the rows in its
    // order.
    UIW_VT_LIST(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                UI_COMPARE_FUNCTION compareFunction = nullptr, std::uint16_t windowFlags = 0,
                std::uint16_t flags = 0, std::uint16_t advancedFlags = 0);
    // A bordered list of string rows, one per item up to the first without text: the
    // item's text, its flags as string flags and its data as user function; a row is
    // selected when the item's value shares a bit with selectMask. Keys do not wrap.
    UIW_VT_LIST(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                UI_COMPARE_FUNCTION compareFunction, std::uint16_t selectMask, const UI_ITEM *items);
    // The persistent constructor: the window's record from object (or by name).
    UIW_VT_LIST(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                UI_ITEM *objectTable, UI_ITEM *userTable);

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // classId 0 means ID_VT_LIST. The text and image requests (11, 12, 15, 504, 505) are
    // the current row's (null without one); QUERY_DELETE_CHILDREN empties the list.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // SYS_UPDATE_SCROLL_RANGES, SYS_SHOW_CURRENT_ROW and SYS_SHIFT_VERTICAL in rows; the
    // rest is the window's.
    EVENT_TYPE HandleScroll(UI_EVENT &event) override;
    // A new row (anything but a support object) first takes the kind ID_LIST_ITEM.
    UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *object) override;
    // The current row taken out leaves its neighbour current.
    UI_WINDOW_OBJECT *RemoveObject(UI_WINDOW_OBJECT *object) override;
    // Scrolls back to the top and deletes every row.
    void DeleteAll() override;
    // The child list's re-sort is the list's Sort.
    void Resort() override;
    // Re-sorts the rows by the compare function and repaints the list.
    virtual void Sort();

    // [SECTION] Settings
    // For ID_VT_LIST, a list on the screen (OBJS_REDRAW) is set up, attached and
    // repainted again.
    void ApplySettings(std::int16_t classId);

    // [SECTION] Fields
    // The height of every row in display units; computed by the layout, never stored.
    std::int16_t rowHeight = 1;

    static const TRV_ICHAR _className[];

private:
    // vlist_display.cpp
    // Display-specific step of DeleteAll: nothing on these displays.
    void PlatformDeleteAll();
    // SYS_ATTACH, SYS_RELAYOUT: the rows one under the other in the client area.
    EVENT_TYPE LayOut(const UI_EVENT &event, EVENT_TYPE ccode, UI_WINDOW_OBJECT *entryCurrent);
    EVENT_TYPE MoveByKey(EVENT_TYPE ccode);
    // Every code the list leaves to the window, then the typed-letter search.
    EVENT_TYPE Typed(const UI_EVENT &event, bool &handedToCombo);
    EVENT_TYPE ShowState(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Activate(EVENT_TYPE ccode);
    // SYS_ADD_OBJECT: a new row spans the list's width.
    EVENT_TYPE AddFromEvent(const UI_EVENT &event, EVENT_TYPE ccode);
    void UpdateRanges();
    void ShowCurrentRow();
    void Shift(const UI_EVENT &event);
    // Sends code to HandleScroll.
    void Scroll(EVENT_TYPE code);
    UI_WINDOW_OBJECT *Row(UI_LIST_NODE *node) const { return static_cast<UI_WINDOW_OBJECT *>(node); }
    UI_WINDOW_OBJECT *CurrentRow() const { return Row(current); }
};
