// UIW_SPIN_CONTROL: a window around one value field (integer, real, big number, date or
// time) with two small buttons that step the field's value up and down by the control's
// delta. The arrow keys and the buttons (repeating while a button is held) ask the field
// to step itself (QUERY_INCREMENT_VALUE, QUERY_DECREMENT_VALUE); typing goes to the field.
// Whether a step wraps at the ends of the field's ranges is the field's decision, taken
// from WINF_NO_WRAP in the control's windowFlags.
//
// Sources: spin.cpp (the decoration, construction, Query, the stored record),
// spin_display.cpp (HandleEvent: layout, keys and the repeat loop of a held button).
#pragma once

#include "controls/button.hpp"
#include "kernel/window/window.hpp"

#include <cstdint>

class TRV_DECORATION;

// One of the two buttons of a spin control: "▲" or "▼" on the text display, a small
// arrow bitmap on the graphics display, both from the decoration "UIW_SPIN_CONTROL".
class UIW_SPIN_BUTTON : public UIW_BUTTON
{
public:
    // stepCode: ACT_UP or ACT_DOWN, also the button's value.
    explicit UIW_SPIN_BUTTON(EVENT_TYPE stepCode);
    // Releases the decoration; the text and bitmap are the decoration's, never freed here.
    ~UIW_SPIN_BUTTON() override;

    // 6 and 200 take the text (text display) or the bitmap (graphics display, the grey
    // one when non-selectable) from the decoration; the rest is the button's.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // The button's drawing; answers 1.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    // A press, or a press held on, first steps the value once through the control.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    TRV_DECORATION *decoration = nullptr; // "UIW_SPIN_CONTROL", one use held
    EVENT_TYPE stepCode;

private:
    void TakeImage();
};

class UIW_SPIN_CONTROL : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // The control owns field. spinFlags: WINF_NO_WRAP or 0.
    UIW_SPIN_CONTROL(std::int16_t left, std::int16_t top, std::int16_t width, UI_WINDOW_OBJECT *field,
                     std::int32_t delta, std::uint16_t spinFlags = 0, std::uint16_t flags = 0,
                     UI_USER_CALLBACK userFunction = nullptr);
    UIW_SPIN_CONTROL(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable);
    // The window deletes the field and the buttons with its other children.
    ~UIW_SPIN_CONTROL() override = default;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations of the window object
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_SPIN_CONTROL. The text, value and step requests go to the
    // field; 16 to 18 answer the field.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The window-object record, the field's class id and record, windowFlags (u16) and
    // delta (i32). The buttons are not stored.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] Fields, in declaration order
    UI_WINDOW_OBJECT *fieldObject = nullptr; // a child, owned
    std::int32_t delta = 1;
    UIW_SPIN_BUTTON *upButton = nullptr;   // a child
    UIW_SPIN_BUTTON *downButton = nullptr; // a child

    static const TRV_ICHAR _className[];

private:
    // The end of requests 6 and 200: flags passed on to the field and the buttons.
    void ApplySettings(std::int16_t request, void *data, std::int16_t objectId);
    void InitializeClass(void *data, std::int16_t objectId);
    // spin_display.cpp
    void Layout();
    EVENT_TYPE Activate(const UI_EVENT &event);
    EVENT_TYPE Mouse(const UI_EVENT &event, EVENT_TYPE ccode);
    // The loop of a held button, until the press ends.
    EVENT_TYPE Repeat(const UI_EVENT &press, UIW_SPIN_BUTTON *hit);
};
