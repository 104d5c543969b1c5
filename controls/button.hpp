// UIW_BUTTON, reduced to what the controls built on it need while the full class is on
// its way: the fields, the one-line constructor, a plain drawing of the text and the
// pressed state while the pointer holds it. The complete button replaces this pair.
#pragma once

#include "kernel/window/window_object.hpp"

#include <cstdint>

class TRV_DECORATION;

// Button flags (buttonFlags) used by the controls built on the button.
inline constexpr std::uint16_t BTF_NO_LATCH = 0x0001;
inline constexpr std::uint16_t BTF_SELECT_ON_PRESS = 0x0002;
inline constexpr std::uint16_t BTF_FLAT = 0x0040;
inline constexpr std::uint16_t BTF_CALLER_BITMAP = 0x0400;

// Button status (buttonStatus).
inline constexpr std::uint16_t BTS_PRESSED = 0x0001;
inline constexpr std::uint16_t BTS_DEFAULT = 0x0002;

class UIW_BUTTON : public UI_WINDOW_OBJECT
{
public:
    // One line high; text and bitmapName are copied.
    UIW_BUTTON(std::int16_t left, std::int16_t top, std::int16_t width, const TRV_ICHAR *text,
               std::uint16_t buttonFlags, std::uint16_t flags, UI_USER_CALLBACK userFunction = nullptr,
               std::int16_t value = 0, const TRV_ICHAR *bitmapName = nullptr);
    // Frees the text (unless OBJF_NO_COPY), the bitmap name and the bitmap (unless
    // BTF_CALLER_BITMAP).
    ~UIW_BUTTON() override;

    const TRV_ICHAR *TypeName() const override;
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    std::uint16_t buttonFlags = 0;
    std::int16_t value = 0;
    std::uint16_t buttonStatus = 0;
    std::int16_t depth = 2;
    TRV_ICHAR *text = nullptr;
    TRV_ICHAR *bitmapName = nullptr;
    std::int16_t bitmapWidth = 0;
    std::int16_t bitmapHeight = 0;
    std::uint8_t *bitmapArray = nullptr;
    void *colorImage = nullptr;
    void *monoImage = nullptr;
    TRV_DECORATION *decoration = nullptr;

    static const TRV_ICHAR _className[];
};
