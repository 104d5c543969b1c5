// UIW_SYSTEM_BUTTON: the button at the left end of a window's title line. A press pops up
// the window's system menu below it; a quick second press closes the window. The menu is
// the button's own pop-up menu (filled by the application or read with the button) or,
// with SYF_STANDARD_MENU, the standard system menu built from the class's texts ("&Restore",
// "&Move", "&Size", "Mi&nimize", "Ma&ximize", a separator, "&Close"), whose items are
// enabled by the window's state each time it opens. Its record is its flags and the own
// menu; it stores no window-object record.
//
// Sources: system_button.cpp (construction, Query, the record, New),
// system_button_display.cpp (HandleEvent: placement, the menu, the double click).
#pragma once

#include "controls/button.hpp"
#include "controls/popup_menu.hpp"

class TRV_DECORATION;
class TRV_LANGUAGE;

// System flags (systemFlags): Query 3/4/5 with ID_SYSTEM_BUTTON. Stored with the button.
inline constexpr std::uint16_t SYF_STANDARD_MENU = 0x0001; // the own menu is neither read nor written

class UIW_SYSTEM_BUTTON : public UIW_BUTTON
{
public:
    // [SECTION] Construction
    // An own menu with one UIW_POP_UP_ITEM per row of items until a row with a null text:
    // the row's flags are the item's menu-item flags, its data the user function, its
    // value the value.
    explicit UIW_SYSTEM_BUTTON(const UI_ITEM *items);
    // No items; SYF_STANDARD_MENU for the standard menu.
    explicit UIW_SYSTEM_BUTTON(std::uint16_t systemFlags);
    UIW_SYSTEM_BUTTON(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                      UI_ITEM *objectTable, UI_ITEM *userTable);
    // Releases the texts and decoration, deletes the standard menu and forgets the text
    // and image taken from the decoration.
    ~UIW_SYSTEM_BUTTON() override;

    // A new system button with the standard menu.
    static UIW_SYSTEM_BUTTON *CreateStandard();
    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_SYSTEM_BUTTON; see system_button.cpp.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // systemFlags (u16), then, without SYF_STANDARD_MENU, the own menu's record in the
    // same stored object.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;
    // Items go to the own menu.
    virtual UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *item);
    virtual UI_WINDOW_OBJECT *RemoveObject(UI_WINDOW_OBJECT *item);

    // [SECTION] Fields, in declaration order
    std::uint16_t systemFlags = 0; // SYF_
    // The own menu, embedded: OBJF_BORDER, OBJA_TEMPORARY | OBJA_NO_DELETE, parent this.
    UIW_POP_UP_MENU menu{0, 0, 0, OBJF_BORDER, OBJA_TEMPORARY | OBJA_NO_DELETE};
    TRV_LANGUAGE *language = nullptr;        // "UIW_SYSTEM_BUTTON" texts: the standard menu
    TRV_DECORATION *decoration = nullptr;    // "UIW_SYSTEM_BUTTON": "[-]" and the bar
    UIW_POP_UP_MENU *standardMenu = nullptr; // owned; from SYS_SETUP to SYS_DETACH

    static const TRV_ICHAR _className[];

private:
    void InitializeClass();
    // The menu that opens: the standard one with SYF_STANDARD_MENU, else the own.
    UIW_POP_UP_MENU *MenuInUse();
    // system_button_display.cpp
    void Place(const UI_EVENT &event);
    // A deleted button is not the one the next press doubles.
    void ForgetPress() const;
    EVENT_TYPE Press(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE OpenMenu(const UI_EVENT &event, EVENT_TYPE ccode);
};
