// UIW_SCROLL_BUTTON: the arrows and the thumb of a scroll bar. A button that takes its
// text (text display) or bitmap (graphics display) from the decoration "UIW_SCROLL_BAR"
// and shapes itself to the bar it sits in.
#pragma once

#include "controls/button.hpp"

#include <cstdint>

class TRV_DECORATION;

// The kinds; each is also the number id of its texts and bitmaps in the decoration.
inline constexpr std::uint16_t SCROLL_UP_ARROW = 0x0001;
inline constexpr std::uint16_t SCROLL_DOWN_ARROW = 0x0004;
inline constexpr std::uint16_t SCROLL_LEFT_ARROW = 0x0010;
inline constexpr std::uint16_t SCROLL_THUMB = 0x0020;
inline constexpr std::uint16_t SCROLL_RIGHT_ARROW = 0x0040;
inline constexpr std::uint16_t SCROLL_ARROWS =
    SCROLL_UP_ARROW | SCROLL_DOWN_ARROW | SCROLL_LEFT_ARROW | SCROLL_RIGHT_ARROW;

class UIW_SCROLL_BUTTON : public UIW_BUTTON
{
public:
    // The arrows are support objects of the bar; the thumb is its child.
    explicit UIW_SCROLL_BUTTON(std::uint16_t kind);
    // Releases the decoration; the text and bitmap are the decoration's, never freed here.
    ~UIW_SCROLL_BUTTON() override;

    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    std::uint16_t kind;                   // SCROLL_ kinds
    TRV_DECORATION *decoration = nullptr; // "UIW_SCROLL_BAR", one use held

private:
    void SetUp(const UI_EVENT &event);
    void Shape(const UI_EVENT &event);
};
