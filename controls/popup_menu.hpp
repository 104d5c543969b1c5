// UIW_POP_UP_MENU: the vertical menu. A window whose children are pop-up items stacked in
// one column, with an accelerator column for the part of an item's text after a tab. It
// is the drop-down of a menu-bar item, the cascade of another pop-up item, the system
// menu of a system button and the free-standing pop-up menu. While open it is a temporary
// window of the desktop, placed beside the object that opened it (its parent) and kept
// on the screen.
//
// Sections:
//   UIW_POP_UP_MENU   construction, the virtual operations, fields
//
// Sources: popup_menu.cpp (construction, Query, New), popup_menu_display.cpp (the
// layout and HandleEvent). The items are in popup_item.hpp.
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>

class UIW_POP_UP_MENU : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // menuFlags become windowFlags; WINF_SORTED keeps the items in text order.
    UIW_POP_UP_MENU(std::int16_t left, std::int16_t top, std::uint16_t menuFlags, std::uint16_t flags,
                    std::uint16_t advancedFlags);
    // With OBJF_BORDER; one UIW_POP_UP_ITEM per row until a row with a null text: the
    // row's flags are its menu-item flags, its data its user function, its value its
    // value.
    UIW_POP_UP_MENU(std::int16_t left, std::int16_t top, std::uint16_t menuFlags, const UI_ITEM *items);
    // The persistent constructor: reads the window record from object.
    UIW_POP_UP_MENU(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable);

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);
    // A menu still open goes off the desktop first: a drop-down or cascade is destroyed
    // with its item, which the desktop does not know of.
    ~UIW_POP_UP_MENU() override;

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // classId 0 means ID_POP_UP_MENU. QUERY_GET_TAB_COLUMN stores tabColumn (an i16)
    // through data; the rest is the window's.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // An item added gets the kind ID_MENU_ITEM first.
    UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *object) override;

    // [SECTION] Fields
    // Where the accelerator column starts, from the start of an item's label: set by the
    // layout, not stored.
    std::int16_t tabColumn = 0;

    static const TRV_ICHAR _className[];
    // The longest item text that is split at its tab; longer texts are cut there.
    static constexpr int TAB_TEXT_LENGTH = 256;

private:
    void InitializeClass();
    // popup_menu_display.cpp
    EVENT_TYPE LayOut(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE SideKey(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Letter(const UI_EVENT &event, EVENT_TYPE ccode);
};
