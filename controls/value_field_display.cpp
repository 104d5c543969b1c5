// The value fields' shared display half: the event handling that moves the value
// between the value and the text. Drawing and editing are the string field's.
#include "controls/value_field.hpp"

#include "controls/bignum.hpp"
#include "controls/date.hpp"
#include "controls/integer.hpp"
#include "controls/real.hpp"
#include "controls/time.hpp"

template <class FIELD, typename VALUE, typename STEP>
bool UIW_VALUE_FIELD<FIELD, VALUE, STEP>::PlatformEvent(const UI_EVENT &, EVENT_TYPE &)
{
    return false;
}

template <class FIELD, typename VALUE, typename STEP>
void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::PlatformApplySettings(std::int16_t classId)
{
    if (classId != FIELD::CLASS_ID || !(status & OBJS_REDRAW)) return;
    ShowNewSettings();
}

template <class FIELD, typename VALUE, typename STEP>
EVENT_TYPE UIW_VALUE_FIELD<FIELD, VALUE, STEP>::HandleEvent(const UI_EVENT &event)
{
    EVENT_TYPE ccode = 0;
    if (PlatformEvent(event, ccode)) return ccode;

    ccode = TranslateEvent(event, FIELD::CLASS_ID, true);
    switch (ccode)
    {
    case ACT_ACTIVATE:
    case SYS_LOSE_CURRENT:
    {
        // The report window's own events must not start a second check.
        if (status & OBJS_IN_CALLBACK) break;
        VALUE *cell = Self().Cell();
        VALUE previous{};
        if (cell) previous = *cell;
        GetValue();
        // For these codes the string field ends in CheckValue.
        const EVENT_TYPE result = UIW_STRING::HandleEvent(event);
        cell = Self().Cell();
        if (result == -1)
        {
            if (cell) *cell = previous;
        }
        else
        {
            bool empty = false;
            if constexpr (!PLAIN) empty = cell && cell->IsEmpty();
            if (empty)
                status |= OBJS_NO_VALUE;
            else
                status &= ~OBJS_NO_VALUE;
        }
        ShowValue();
        return result;
    }
    case SYS_ATTACH:
    {
        // Attached anew (the screen resized, the window set up again) while the user is
        // typing: the text not yet taken stays, to be read and checked when the field is
        // left, as it would have been without the attach.
        if (!HoldsTypedText())
        {
            FormatIntoText();
            break;
        }
        const std::uint16_t noValue = status & OBJS_NO_VALUE;
        status &= ~OBJS_NO_VALUE;
        const EVENT_TYPE result = UIW_STRING::HandleEvent(event);
        status |= noValue;
        return result;
    }
    default:
        break;
    }
    return UIW_STRING::HandleEvent(event);
}

// The display half of each value field's instance.
#define UI_VALUE_FIELD_DISPLAY(FIELD, VALUE, STEP)                                                           \
    template bool UIW_VALUE_FIELD<FIELD, VALUE, STEP>::PlatformEvent(const UI_EVENT &, EVENT_TYPE &);        \
    template void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::PlatformApplySettings(std::int16_t);                  \
    template EVENT_TYPE UIW_VALUE_FIELD<FIELD, VALUE, STEP>::HandleEvent(const UI_EVENT &);

UI_VALUE_FIELD_DISPLAY(UIW_INTEGER, std::int16_t, std::int16_t)
UI_VALUE_FIELD_DISPLAY(UIW_REAL, double, std::int32_t)
UI_VALUE_FIELD_DISPLAY(UIW_BIGNUM, TRV_DECIMAL, std::int32_t)
UI_VALUE_FIELD_DISPLAY(UIW_DATE, TRV_CALENDAR_DATE, std::int32_t)
UI_VALUE_FIELD_DISPLAY(UIW_TIME, TRV_TIME, std::int32_t)
