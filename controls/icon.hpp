// UIW_ICON: a small picture (32 x 32, loaded by name from "~UI_ICON") with an optional
// title under it. As an ordinary child it calls its user function when clicked (and, with
// ICF_DOUBLE_CLICK, on a double click). As a minimized window's icon it stands in for
// the window: it restores it on a double click or Enter, moves it when dragged and opens
// its system menu when clicked.
//
// Sections:
//   Flags      ICF_ icon flags
//   UIW_ICON   construction, the virtual operations, texts, fields
//
// Sources: icon.cpp (construction, Query, the stored record, New), icon_display.cpp
// (Draw, HandleEvent, UpdateTitle, MakeIconHandle).
#pragma once

#include "kernel/window/window_object.hpp"

#include <cstdint>

// Icon flags (iconFlags): Query 3/4/5 with ID_ICON. Stored with the icon.
inline constexpr std::uint16_t ICF_DOUBLE_CLICK = 0x0001;  // a quick second release is a double click
inline constexpr std::uint16_t ICF_MINIMIZE_ICON = 0x0002; // a minimized window's icon
inline constexpr std::uint16_t ICF_CALLER_ARRAY = 0x0400;  // iconArray is the caller's

class UIW_ICON : public UI_WINDOW_OBJECT
{
public:
    // [SECTION] Construction
    // The size comes from the picture and the title at SYS_RELAYOUT / SYS_ATTACH.
    UIW_ICON(std::int16_t left, std::int16_t top, const TRV_ICHAR *iconName, const TRV_ICHAR *title,
             std::uint16_t iconFlags, std::uint16_t objectFlags, UI_USER_CALLBACK userFunction = nullptr);
    UIW_ICON(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
             UI_ITEM *objectTable, UI_ITEM *userTable);
    // Releases the display's handle; frees the title (when it is its own), the name
    // and the pixels (unless ICF_CALLER_ARRAY).
    ~UIW_ICON() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_ICON.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The window-object record, then iconFlags (u16), title and iconName (stored
    // strings); the picture lives apart, under "~UI_ICON" of the file.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] Title, flags, the display's handle
    TRV_ICHAR *GetText() { return title; }
    void SetText(const TRV_ICHAR *newTitle);
    // SetText with a copy that is the icon's own even under OBJF_USER_BUFFER (as a title
    // read from a record is), for an editor that has no buffer to lend it.
    void SetOwnText(const TRV_ICHAR *newTitle);
    // Graphics display: the title's place under the picture; then a repaint.
    void UpdateTitle();
    // Asks the display for a handle of an owned array, which the handle then replaces.
    void MakeIconHandle();
    void ApplyFlags(std::int16_t classId);
    // The height of a list's row that holds the icon on the graphics display, in pixels:
    // its picture with a line around it and, centred, the title under it, as set-up gives
    // it to a list item. 0 on the text display, where a row is a line.
    int ItemRowHeight() const;

    static constexpr std::int16_t ICON_SIZE = 32;

    // [SECTION] Fields, in declaration order
    std::uint16_t iconFlags = 0;
    TRV_ICHAR *title = nullptr;    // a caller's under OBJF_USER_BUFFER, see readTitle; null: no title
    TRV_ICHAR *iconName = nullptr; // owned; the picture's name in "~UI_ICON"
    std::int16_t iconWidth = ICON_SIZE;
    std::int16_t iconHeight = ICON_SIZE;
    std::uint8_t *iconArray = nullptr;       // colour bytes, owned unless ICF_CALLER_ARRAY
    void *iconImage[2] = {nullptr, nullptr}; // the display's colour and mono handles
    UI_RECT iconRegion = {0, 0, 0, 0};       // graphics display: where the picture goes
    UI_RECT titleRegion = {0, 0, 0, 0};      // graphics display: where the title goes

    static const TRV_ICHAR _className[];

private:
    void InitializeClass(std::int16_t classId);
    void LoadImage(TRV_STORAGE_VIEW *file);
    bool OwnsArray() const;
    void DropArray();
    // Pads or cuts the picture to ICON_SIZE x ICON_SIZE, which the icon draws.
    void FitArray();
    bool IsMinimizeIcon() const { return (iconFlags & ICF_MINIMIZE_ICON) != 0; }
    // The minimized window's icon stands for its parent.
    UI_WINDOW_OBJECT *Window() const { return parent; }
    // icon_display.cpp
    void Size(const UI_EVENT &event);
    EVENT_TYPE MinimizeIconPress(const UI_EVENT &event);
    EVENT_TYPE Release(const UI_EVENT &event);
    // Whether point lies on the picture or the title (the region on the text display).
    bool Hit(const UI_POINT &point) const;
    void DrawInList(EVENT_TYPE ccode);

    TRV_ICHAR *readTitle = nullptr;      // the title when it is the icon's own (own_text.hpp), whatever the flags say
    std::uint8_t *loadedArray = nullptr; // loaded from a file: owned whatever the flags say
};
