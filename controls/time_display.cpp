// The time field's display half: the event handling that moves the time between the
// value and the text. Drawing and editing are the string field's.
#include "controls/time.hpp"

bool UIW_TIME::PlatformEvent(const UI_EVENT &, EVENT_TYPE &)
{
    return false;
}

void UIW_TIME::PlatformApplySettings(std::int16_t classId)
{
    if (classId != ID_TIME || !(status & OBJS_REDRAW)) return;
    ShowNewSettings();
}

EVENT_TYPE UIW_TIME::HandleEvent(const UI_EVENT &event)
{
    EVENT_TYPE ccode = 0;
    if (PlatformEvent(event, ccode)) return ccode;

    ccode = TranslateEvent(event, ID_TIME, true);
    switch (ccode)
    {
    case ACT_ACTIVATE:
    case SYS_LOSE_CURRENT:
    {
        // The report window's own events must not start a second check.
        if (status & OBJS_IN_CALLBACK) break;
        TRV_TIME previous;
        if (time) previous = *time;
        GetValue();
        // For these codes the string field ends in CheckValue.
        const EVENT_TYPE result = UIW_STRING::HandleEvent(event);
        if (result == -1)
        {
            if (time)
            {
                time->julianDay = previous.julianDay;
                time->milliseconds = previous.milliseconds;
            }
        }
        else if (time && time->IsEmpty())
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
