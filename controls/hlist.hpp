// UIW_HZ_LIST: the multi-column list. Its items flow down a column of cells of one width
// and go on in the next column to the right when the column is full; the list scrolls
// sideways a whole column at a time. Every item carries the kind ID_LIST_ITEM. Selection,
// the typed-letter search, the pointer and drag and drop are the vertical list's
// (list_rows.hpp), without its combo-box rules: a horizontal list is never a drop-down.
//
// The stored record is the window's, then cellWidth and cellHeight.
//
// Sources: hlist.cpp (construction, Query, AddObject, DeleteAll, Sort, the stored record,
// New), hlist_display.cpp (HandleEvent, the column layout, HandleScroll, the keys and the
// focus), list_rows.hpp (the logic it shares with the vertical list, along its axis).
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>

class UIW_HZ_LIST : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // The window flags are set to windowFlags; cellWidth is in character cells.
    UIW_HZ_LIST(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                std::int16_t cellWidth, std::int16_t cellHeight,
                UI_COMPARE_FUNCTION compareFunction = nullptr, std::uint16_t windowFlags = 0,
                std::uint16_t flags = 0, std::uint16_t advancedFlags = 0);
    // A bordered list of string items, one per item up to the first without text, as the
    // vertical list makes them; the cells are one character wider than the longest text.
    UIW_HZ_LIST(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                UI_COMPARE_FUNCTION compareFunction, std::uint16_t selectMask, const UI_ITEM *items);
    // The persistent constructor: the list's record from object (or by name).
    UIW_HZ_LIST(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                UI_ITEM *objectTable, UI_ITEM *userTable);

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // classId 0 means ID_HZ_LIST. QUERY_GET_TEXT and the image requests (504, 505) are the
    // current item's (null without one); QUERY_DELETE_CHILDREN empties the list.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The window's record, then cellWidth and cellHeight (i16 each).
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;
    // SYS_UPDATE_SCROLL_RANGES, SYS_SHOW_CURRENT_COLUMN and SYS_SHIFT_HORIZONTAL in
    // columns; the rest is the window's.
    EVENT_TYPE HandleScroll(UI_EVENT &event) override;
    // A new item (anything but a support object) first takes the kind ID_LIST_ITEM.
    UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *object) override;
    // The current item taken out leaves its neighbour current.
    UI_WINDOW_OBJECT *RemoveObject(UI_WINDOW_OBJECT *object) override;
    // Scrolls back to the first column and deletes every item.
    void DeleteAll() override;
    // The child list's re-sort is the list's Sort.
    void Resort() override;
    // Re-sorts the items by the compare function and repaints the list.
    virtual void Sort();

    // [SECTION] Settings
    // For ID_HZ_LIST, a list on the screen (OBJS_REDRAW) is set up, attached and
    // repainted again.
    void ApplySettings(std::int16_t classId);

    // [SECTION] Fields, in declaration order
    std::int16_t cellWidth = 0;  // the width of a column in character cells; stored
    std::int16_t cellHeight = 0; // stored and read back; the row height follows the font
    // The items in a full column (the position of the first item of the second column),
    // 0 while every item fits in one; computed by the layout.
    std::int16_t rowsPerColumn = 0;
    std::int16_t columns = 1; // the columns the layout made; at least 1

    static const TRV_ICHAR _className[];

private:
    // hlist_display.cpp
    // Display-specific step of DeleteAll: nothing on these displays.
    void PlatformDeleteAll();
    // The cell width in display units.
    int CellPixels() const;
    EVENT_TYPE LayOut(const UI_EVENT &event, EVENT_TYPE ccode, UI_WINDOW_OBJECT *entryCurrent);
    EVENT_TYPE MoveByKey(EVENT_TYPE ccode);
    EVENT_TYPE Typed(const UI_EVENT &event);
    EVENT_TYPE ShowState(const UI_EVENT &event, EVENT_TYPE ccode);
    void UpdateRanges();
    void ShowCurrentColumn();
    void Shift(const UI_EVENT &event);
    void Scroll(EVENT_TYPE code);
    UI_WINDOW_OBJECT *Item(UI_LIST_NODE *node) const { return static_cast<UI_WINDOW_OBJECT *>(node); }
    UI_WINDOW_OBJECT *CurrentItem() const { return Item(current); }
};
