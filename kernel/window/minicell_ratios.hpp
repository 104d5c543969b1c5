// The display's four mini-cell ratios as a top-level window's record carries them in
// front of the window: horizontal numerator and denominator, vertical numerator and
// denominator, each an i32. A window stored by name keeps the ratios of the display it
// was laid out on.
#pragma once

#include <cstdint>

class TRV_STORED_OBJECT_VIEW;
class TRV_STORED_OBJECT;

struct UI_MINICELL_RATIOS
{
    // A mini-cell is numerator / denominator of a cell; without a display, 1/10 each way.
    std::int32_t numeratorX = 1;
    std::int32_t denominatorX = 10;
    std::int32_t numeratorY = 1;
    std::int32_t denominatorY = 10;

    // The largest value a stored ratio may have.
    static constexpr std::int32_t MAXIMUM = 0x7FFF;

    // Those of UI_WINDOW_OBJECT::display (the defaults without one).
    static UI_MINICELL_RATIOS OfDisplay();
    // Gives them to the display; nothing without one.
    void ApplyToDisplay() const;
    // Reads the four values. False, with these ratios unchanged, when one is cut short or
    // is not between 1 and MAXIMUM.
    bool Read(TRV_STORED_OBJECT_VIEW *object);
    void Write(TRV_STORED_OBJECT *object) const;
};
