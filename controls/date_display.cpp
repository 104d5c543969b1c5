// The date field's display half: the event handling that moves the date between the
// value and the text. Drawing and editing are the string field's.
#include "controls/date.hpp"

bool UIW_DATE::PlatformEvent(const UI_EVENT &, EVENT_TYPE &)
{
    return false;
}

void UIW_DATE::PlatformApplySettings(std::int16_t classId)
{
    if (classId != ID_DATE || !(status & OBJS_REDRAW)) return;
    ShowNewSettings();
}

EVENT_TYPE UIW_DATE::HandleEvent(const UI_EVENT &event)
{
    EVENT_TYPE ccode = 0;
    if (PlatformEvent(event, ccode)) return ccode;

    ccode = TranslateEvent(event, ID_DATE, true);
    switch (ccode)
    {
    case ACT_ACTIVATE:
    case SYS_LOSE_CURRENT:
    {
        // The report window's own events must not start a second check.
        if (status & OBJS_IN_CALLBACK) break;
        TRV_CALENDAR_DATE previous;
        if (date) previous = *date;
        GetValue();
        // For these codes the string field ends in CheckValue.
        const EVENT_TYPE result = UIW_STRING::HandleEvent(event);
        if (result == -1)
        {
            if (date)
            {
                date->julianDay = previous.julianDay;
                date->milliseconds = previous.milliseconds;
            }
        }
        else if (date && date->IsEmpty())
            status |= OBJS_NO_VALUE;
        else
            status &= ~OBJS_NO_VALUE;
        ShowValue();
        return result;
    }
    case SYS_ATTACH:
        ExportIntoText();
        break;
    default:
        break;
    }
    return UIW_STRING::HandleEvent(event);
}
