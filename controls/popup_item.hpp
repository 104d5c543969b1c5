// UIW_POP_UP_ITEM: an item of a pop-up menu. A flat button with menu-item flags (the
// separator, the check mark, the window commands of a system menu) and an embedded
// cascade, a pop-up menu of its own that opens to its right when it has items.
//
// Sections:
//   Menu-item flags   MITF_
//   UIW_POP_UP_ITEM   construction, the virtual operations, settings, fields
//
// Sources: popup_item.cpp (construction, the decoration, Query, settings, the stored
// record), popup_item_display.cpp (set-up, size, HandleEvent with the choice, Draw).
#pragma once

#include "controls/button.hpp"
#include "controls/popup_menu.hpp"

#include <cstdint>

// ---------------------------------------------------------------------------------------
// Menu-item flags
// ---------------------------------------------------------------------------------------

// menuItemFlags: Query 3/4/5 with ID_POP_UP_ITEM. Stored with the item. The low byte
// holds the separator and the window commands.
inline constexpr std::uint16_t MITF_SEPARATOR = 0x0001;
inline constexpr std::uint16_t MITF_MAXIMIZE = 0x0002;
inline constexpr std::uint16_t MITF_MINIMIZE = 0x0004;
inline constexpr std::uint16_t MITF_MOVE = 0x0008;
inline constexpr std::uint16_t MITF_SIZE = 0x0010;
inline constexpr std::uint16_t MITF_SYSTEM_RESERVED = 0x0020; // a number id, nothing more
inline constexpr std::uint16_t MITF_RESTORE = 0x0040;
inline constexpr std::uint16_t MITF_CLOSE = 0x0080;
inline constexpr std::uint16_t MITF_CHECK_MARK = 0x0100;     // marked while OBJS_SELECTED
inline constexpr std::uint16_t MITF_SEND_MESSAGE = 0x0200;   // chosen, posts its value
inline constexpr std::uint16_t MITF_NON_SELECTABLE = 0x0400; // mirrors OBJF_NON_SELECTABLE

// Number ids of the item decoration.
inline constexpr std::int16_t POP_UP_CHECK_MARK = 1;
inline constexpr std::int16_t POP_UP_CASCADE_ARROW = 2;

// ---------------------------------------------------------------------------------------
// UIW_POP_UP_ITEM
// ---------------------------------------------------------------------------------------

class UIW_POP_UP_ITEM : public UIW_BUTTON
{
public:
    // [SECTION] Construction
    // A separator.
    UIW_POP_UP_ITEM();
    // No text, or an empty one, makes a separator whatever the flags say.
    UIW_POP_UP_ITEM(const TRV_ICHAR *text, std::uint16_t menuItemFlags, std::uint16_t buttonFlags,
                    std::uint16_t flags, UI_USER_CALLBACK userFunction = nullptr, std::int16_t value = 0);
    UIW_POP_UP_ITEM(std::int16_t left, std::int16_t top, std::int16_t width, const TRV_ICHAR *text,
                    std::uint16_t menuItemFlags, std::uint16_t buttonFlags, std::uint16_t flags,
                    UI_USER_CALLBACK userFunction = nullptr, std::int16_t value = 0);
    // The persistent constructor: reads the record from object.
    UIW_POP_UP_ITEM(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable);
    // Releases the decoration; the cascade goes with the item.
    ~UIW_POP_UP_ITEM() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // classId 0 means ID_POP_UP_ITEM; see popup_item.cpp.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override;
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The button record, menuItemFlags (u16), then the cascade's window record with its
    // items as children.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;
    // An item added to the item goes into its cascade.
    virtual UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *object);
    virtual UI_WINDOW_OBJECT *RemoveObject(UI_WINDOW_OBJECT *object);

    // [SECTION] Settings
    // The consequences of the menu-item flags: the number id and the value posting of
    // the window commands, the mirror of OBJF_NON_SELECTABLE; a non-selectable item that
    // is its open menu's current item hands the focus on.
    void ApplySettings(std::int16_t classId);
    // Whether the cascade has items.
    bool HasCascade() const { return menu.first != nullptr; }

    // [SECTION] Fields, in declaration order
    std::uint16_t menuItemFlags = 0; // MITF_
    UIW_POP_UP_MENU menu;            // the cascade; its parent is the item
    // "UIW_POP_UP_ITEM", obtained at initialisation (the button keeps its own).
    TRV_DECORATION *decoration = nullptr;

    static const TRV_ICHAR _className[];

private:
    void InitializeClass();
    // popup_item_display.cpp
    EVENT_TYPE SetUp(const UI_EVENT &event);
    EVENT_TYPE Size(const UI_EVENT &event);
    EVENT_TYPE Slide(const UI_EVENT &event);
    EVENT_TYPE Press(const UI_EVENT &event);
    EVENT_TYPE Choose(const UI_EVENT &event, EVENT_TYPE ccode);
    void DrawMark(std::int16_t numberId, int left, const UI_RECT &area, EVENT_TYPE ccode);
};
