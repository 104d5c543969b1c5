// The integer field's display half: the event handling that moves the value between the
// cell and the text. Drawing and editing are the string field's.
#include "controls/integer.hpp"
#include "controls/range_list.hpp"

bool UIW_INTEGER::PlatformEvent(const UI_EVENT &, EVENT_TYPE &)
{
    return false;
}

void UIW_INTEGER::PlatformApplySettings(std::int16_t classId)
{
    RedrawNumberField(*this, classId, ID_INTEGER);
}

EVENT_TYPE UIW_INTEGER::HandleEvent(const UI_EVENT &event)
{
    EVENT_TYPE ccode = 0;
    if (PlatformEvent(event, ccode)) return ccode;

    ccode = TranslateEvent(event, ID_INTEGER, true);
    switch (ccode)
    {
    case ACT_ACTIVATE:
    case SYS_LOSE_CURRENT:
    {
        // The report window's own events must not start a second check.
        if (status & OBJS_IN_CALLBACK) break;
        const std::int16_t previous = value ? *value : 0;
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
