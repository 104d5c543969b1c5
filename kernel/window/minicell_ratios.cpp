/*
 * Carries the four mini-cell ratios between the shared UI_WINDOW_OBJECT::display, a plain value
 * and a stored record. Read and Write must keep the same field order, or stored windows load with
 * swapped ratios.
 */
#include "kernel/window/minicell_ratios.hpp"

#include "foundation/storage/stored_object.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_object.hpp"

UI_MINICELL_RATIOS UI_MINICELL_RATIOS::OfDisplay()
{
    // Starts at 1/10 each way from the member initialisers, which is the result when display is
    // null.
    UI_MINICELL_RATIOS ratios;
    if (const UI_SCREEN *screen = UI_WINDOW_OBJECT::display)
    {
        ratios.numeratorX = screen->miniNumeratorX;
        ratios.denominatorX = screen->miniDenominatorX;
        ratios.numeratorY = screen->miniNumeratorY;
        ratios.denominatorY = screen->miniDenominatorY;
    }
    return ratios;
}

void UI_MINICELL_RATIOS::ApplyToDisplay() const
{
    if (UI_SCREEN *screen = UI_WINDOW_OBJECT::display)
    {
        screen->miniNumeratorX = numeratorX;
        screen->miniDenominatorX = denominatorX;
        screen->miniNumeratorY = numeratorY;
        screen->miniDenominatorY = denominatorY;
    }
}

bool UI_MINICELL_RATIOS::Read(TRV_STORED_OBJECT_VIEW *object)
{
    // Filled and checked as a local, so that a bad third value cannot leave the first two changed
    // in this object.
    UI_MINICELL_RATIOS read;
    for (std::int32_t *value : {&read.numeratorX, &read.denominatorX, &read.numeratorY, &read.denominatorY})
        if (object->ReadInt32(*value) != 4) return false;
    // A display's ratios are small positive fractions; anything else is a damaged header,
    // and a zero or huge one would break every mini-cell conversion after it.
    for (std::int32_t value : {read.numeratorX, read.denominatorX, read.numeratorY, read.denominatorY})
        if (value <= 0 || value > MAXIMUM) return false;
    *this = read;
    return true;
}

void UI_MINICELL_RATIOS::Write(TRV_STORED_OBJECT *object) const
{
    // Read accepts 1 to 32767 only, so a 0 or 32768 written here would not load again.
    for (std::int32_t value : {numeratorX, denominatorX, numeratorY, denominatorY})
        object->WriteInt32(value);
}
