// UIW_TOOL_BAR: a strip across the top free part of its parent that flows its children
// (usually buttons) left to right in rows as high as the tallest, adding a row when the
// next child does not fit. With WINF_NO_WRAP the children keep their own positions and
// the bar its own height.
//
// Sources: tool_bar.cpp (construction, Query), tool_bar_display.cpp (the flow layout and
// the events).
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>

class UIW_TOOL_BAR : public UIW_WINDOW
{
public:
    // windowFlags are ORed into the window's.
    UIW_TOOL_BAR(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                 std::uint16_t windowFlags, std::uint16_t flags, std::uint16_t advancedFlags);
    // The window's record exactly.
    UIW_TOOL_BAR(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                 UI_ITEM *objectTable, UI_ITEM *userTable);

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    const TRV_ICHAR *TypeName() const override;
    // classId 0 means ID_TOOL_BAR.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;

    // A bar on the screen is set up, laid out (through its parent when it fills part of
    // it) and repainted again.
    void ApplySettings(std::int16_t classId);

    static const TRV_ICHAR _className[];

private:
    void InitializeClass();
    EVENT_TYPE LayOut(const UI_EVENT &event, EVENT_TYPE ccode);
    // The children in rows from the left; the bar's bottom follows the rows.
    void Flow(const UI_EVENT &event);
    EVENT_TYPE Add(const UI_EVENT &event, EVENT_TYPE ccode);
};
