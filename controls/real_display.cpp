// The real field's display half: the event handling that moves the value between the
// cell and the text. Drawing and editing are the string field's.
#include "controls/real.hpp"
#include "controls/range_list.hpp"

bool UIW_REAL::PlatformEvent(const UI_EVENT &, EVENT_TYPE &)
{
    return false;
}

void UIW_REAL::PlatformApplySettings(std::int16_t classId)
{
    RedrawNumberField(*this, classId, ID_REAL);
}

EVENT_TYPE UIW_REAL::HandleEvent(const UI_EVENT &event)
{
    EVENT_TYPE ccode = 0;
    if (PlatformEvent(event, ccode)) return ccode;

    ccode = TranslateEvent(event, ID_REAL, true);
    switch (ccode)
    {
    case ACT_ACTIVATE:
    case SYS_LOSE_CURRENT:
    {
        // The report window's own events must not start a second check.
        if (status & OBJS_IN_CALLBACK) break;
        const double previous = value ? *value : 0.0;
        GetValue();
        // For these codes the string field ends in CheckValue.
        const EVENT_TYPE result = UIW_STRING::HandleEvent(event);
        if (result == -1)
        {
            if (value) *value = previous;
        }
        else
            status &= ~OBJS_NO_VALUE;
        ShowValue();
        return result;
    }
    case SYS_ATTACH:
        FormatIntoText();
        break;
    default:
        break;
    }
    return UIW_STRING::HandleEvent(event);
}
