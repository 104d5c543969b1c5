// UIW_MAXIMIZE_BUTTON and UIW_MINIMIZE_BUTTON: the two small buttons at the right end of a
// window's title line. The maximize button posts SYS_MAXIMIZE for its window, or
// SYS_RESTORE while the window is maximized; the minimize button posts SYS_MINIMIZE. Both
// are buttons that post their value through the default user function, show a decoration
// (a bracketed arrow on the text display, a small triangle image on a graphics display),
// sit in the top-right corner of the window's free area and hold the mouse until it is
// released. They store nothing but their class id.
//
// The two differ only in their settings (UI_FRAME_BUTTON_KIND, below); the
// shared behaviour lives in the helpers of maxbutton.cpp and maxbutton_display.cpp.
//
// Sources: maxbutton.cpp (construction, Query, the empty record, New),
// maxbutton_display.cpp (HandleEvent: placement, the decoration shown, holding the
// mouse).
#pragma once

#include "controls/button.hpp"

class TRV_DECORATION;
struct TRV_LANGUAGE_ENTRY;
struct TRV_BITMAP_ENTRY;

class UIW_MAXIMIZE_BUTTON : public UIW_BUTTON
{
public:
    UIW_MAXIMIZE_BUTTON();
    UIW_MAXIMIZE_BUTTON(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                        UI_ITEM *objectTable, UI_ITEM *userTable);
    // Releases the decoration and forgets the text and image taken from it.
    ~UIW_MAXIMIZE_BUTTON() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_MAXIMIZE_BUTTON. QUERY_FLAGS_CHANGED does nothing.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // Nothing is read or written; writing marks the class's row of the object table used.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // The class's own decoration, "UIW_MAXIMIZE_BUTTON" (the button's stays too).
    TRV_DECORATION *decoration = nullptr;

    static const TRV_ICHAR _className[];
};

class UIW_MINIMIZE_BUTTON : public UIW_BUTTON
{
public:
    UIW_MINIMIZE_BUTTON();
    UIW_MINIMIZE_BUTTON(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                        UI_ITEM *objectTable, UI_ITEM *userTable);
    ~UIW_MINIMIZE_BUTTON() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_MINIMIZE_BUTTON. QUERY_FLAGS_CHANGED does nothing.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // The class's own decoration, "UIW_MINIMIZE_BUTTON".
    TRV_DECORATION *decoration = nullptr;

    static const TRV_ICHAR _className[];
};

// What tells the two frame buttons apart; the helpers both classes share take it.
struct UI_FRAME_BUTTON_KIND
{
    std::int16_t classId;
    TRV_NUMBERID numberId;
    const TRV_ICHAR *stringId;
    std::uint16_t hotKey;
    const TRV_ICHAR *className;
    // The window's status bit that picks decoration entry 2 instead of 1.
    std::uint16_t secondImageState;
    // The value while the window has secondImageState, and otherwise; equal for the
    // minimize button.
    std::int16_t valueInState;
    std::int16_t value;
    const TRV_LANGUAGE_ENTRY *texts;
    const TRV_BITMAP_ENTRY *bitmaps;
    bool *registered; // the decoration was registered once
};

extern const UI_FRAME_BUTTON_KIND MAXIMIZE_BUTTON_KIND;
extern const UI_FRAME_BUTTON_KIND MINIMIZE_BUTTON_KIND;

// The initialisation of a frame button (QUERY_INIT_CLASS); decoration is its own field.
void InitializeFrameButton(UIW_BUTTON &button, TRV_DECORATION *&decoration, const UI_FRAME_BUTTON_KIND &kind);
// The destructor's step: the decoration released, its text and image forgotten.
void ReleaseFrameButton(UIW_BUTTON &button, TRV_DECORATION *&decoration);
// maxbutton_display.cpp: the event handling of a frame button.
EVENT_TYPE HandleFrameButtonEvent(UIW_BUTTON &button, TRV_DECORATION *decoration, const UI_FRAME_BUTTON_KIND &kind,
                                  const UI_EVENT &event);
