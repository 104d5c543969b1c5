// UIW_PULL_DOWN_MENU: a window's menu bar. A support object that takes the top of its
// window's client area and holds rows of pull-down items. A press on the bar tracks the
// pointer until the release, so that the user can slide along the bar and into the open
// drop-downs.
//
// Sections:
//   UIW_PULL_DOWN_MENU   construction, the virtual operations, settings, fields
//
// Sources: pulldown_menu.cpp (construction, Query, New), pulldown_menu_display.cpp (the
// layout in rows, the tracking loop, the keys). The items are in pulldown_item.hpp.
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>

class UIW_PULL_DOWN_MENU : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // A support object with those flags; indentation blanks lead the bar as a
    // non-selectable item.
    UIW_PULL_DOWN_MENU(std::int16_t indentation, std::uint16_t flags, std::uint16_t advancedFlags);
    // Bordered, full-region support object; one UIW_PULL_DOWN_ITEM per row until a row
    // with a null text (text, the row's flags as the drop-down's flags, its data as user
    // function, its value).
    UIW_PULL_DOWN_MENU(std::int16_t indentation, const UI_ITEM *items);
    // The persistent constructor: reads the window record from object. A stored blank
    // item comes back as a child; the indentation is 0.
    UIW_PULL_DOWN_MENU(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                       UI_ITEM *objectTable, UI_ITEM *userTable);

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // classId 0 means ID_PULL_DOWN_MENU; the rest is the window's.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // An item added gets the kind ID_MENU_ITEM first.
    UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *object) override;

    // [SECTION] Settings
    // A bar on the screen has its window apply its settings again and lay out.
    void ApplySettings(std::int16_t classId);

    // [SECTION] Fields
    std::int16_t indentation = 0; // blanks of the leading item added at initialisation; not stored

    static const TRV_ICHAR _className[];
    static constexpr std::int16_t MAX_INDENTATION = 65;

private:
    void InitializeClass();
    // pulldown_menu_display.cpp
    EVENT_TYPE LayOut(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Track(const UI_EVENT &event, EVENT_TYPE ccode);
    // One raw mouse event of the tracking loop.
    void TrackMouse(const UI_EVENT &event);
    EVENT_TYPE Letter(const UI_EVENT &event, EVENT_TYPE ccode);
};
