// UIW_PULL_DOWN_ITEM: an item of a menu bar. A flat button that carries its drop-down, an
// embedded pop-up menu opened just below it as a temporary window of the desktop. An
// item whose drop-down is empty is a command: it runs its user function or posts its
// value.
//
// Sections:
//   UIW_PULL_DOWN_ITEM   construction, the virtual operations, settings, fields
//
// Sources: pulldown_item.cpp (construction, Query, settings, the stored record),
// pulldown_item_display.cpp (the width, HandleEvent, Draw).
#pragma once

#include "controls/button.hpp"
#include "controls/popup_menu.hpp"

#include <cstdint>

class UIW_PULL_DOWN_ITEM : public UIW_BUTTON
{
public:
    // [SECTION] Construction
    // Centred, flat, activated by a press; menuFlags are the drop-down's window flags.
    UIW_PULL_DOWN_ITEM(const TRV_ICHAR *text, std::uint16_t menuFlags,
                       UI_USER_CALLBACK userFunction = nullptr, std::int16_t value = 0);
    // The drop-down gets one UIW_POP_UP_ITEM per row until a row with a null text: the
    // row's flags are its menu-item flags (0x0400 also makes it non-selectable), its data
    // its user function, its value its value.
    UIW_PULL_DOWN_ITEM(const TRV_ICHAR *text, std::uint16_t menuFlags, const UI_ITEM *items);
    // The persistent constructor: reads the record from object.
    UIW_PULL_DOWN_ITEM(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                       UI_ITEM *objectTable, UI_ITEM *userTable);

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // classId 0 means ID_PULL_DOWN_ITEM; see pulldown_item.cpp.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override;
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The button record, then at once the drop-down's window record with its items.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;
    // An item added to the item goes into its drop-down.
    virtual UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *object);
    virtual UI_WINDOW_OBJECT *RemoveObject(UI_WINDOW_OBJECT *object);

    // [SECTION] Settings
    // A shown item that became non-selectable while current moves its bar on; a shown
    // item is repainted.
    void ApplySettings(std::int16_t classId);
    bool HasItems() const { return menu.first != nullptr; }

    // [SECTION] Fields
    UIW_POP_UP_MENU menu; // the drop-down; its parent is the item, the desktop never deletes it

    static const TRV_ICHAR _className[];
    static constexpr std::uint16_t ITEM_BUTTON_FLAGS = BTF_NO_LATCH | BTF_SELECT_ON_PRESS | BTF_FLAT;

private:
    void InitializeClass();
    // pulldown_item_display.cpp
    EVENT_TYPE SetUp(const UI_EVENT &event);
    EVENT_TYPE Activate(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE OpenMenu(EVENT_TYPE ccode);
};
