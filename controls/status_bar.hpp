// UIW_STATUS_BAR: a strip docked to the bottom of its parent's client area, as high as
// its stored height, holding display-only status items (prompts, strings, buttons)
// placed by their own positions.
//
// Sources: status_bar.cpp (construction, Query, the stored record), status_bar_display.cpp
// (layout, resizing, Draw).
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>

class UIW_STATUS_BAR : public UIW_WINDOW
{
public:
    // Full region and never current.
    UIW_STATUS_BAR(std::int16_t height, std::uint16_t flags);
    UIW_STATUS_BAR(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                   UI_ITEM *objectTable, UI_ITEM *userTable);

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    const TRV_ICHAR *TypeName() const override;
    // classId 0 means ID_STATUS_BAR.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override;
    // Fills the bar (a border first on the graphics display). 0.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The window's record, then the height.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;
    // The object becomes a display-only status item first.
    UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *object) override;

    // A bar on the screen is set up, laid out (through its parent when it fills part of
    // it) and repainted again.
    void ApplySettings(std::int16_t classId);

    std::int16_t height = 1; // lines, or mini-cells with OBJF_MINICELL

    static const TRV_ICHAR _className[];

private:
    void InitializeClass();
    EVENT_TYPE LayOut(const UI_EVENT &event, EVENT_TYPE ccode);
};
