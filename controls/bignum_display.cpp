// The big-number field's display half: the event handling that moves the number
// between the value and the text. Drawing and editing are the string field's.
#include "controls/bignum.hpp"

bool UIW_BIGNUM::PlatformEvent(const UI_EVENT &, EVENT_TYPE &)
{
    return false;
}

void UIW_BIGNUM::PlatformApplySettings(std::int16_t classId)
{
    if (classId != ID_BIGNUM || !(status & OBJS_REDRAW)) return;
    ShowNewSettings();
}

EVENT_TYPE UIW_BIGNUM::HandleEvent(const UI_EVENT &event)
{
    EVENT_TYPE ccode = 0;
    if (PlatformEvent(event, ccode)) return ccode;

    ccode = TranslateEvent(event, ID_BIGNUM, true);
    switch (ccode)
    {
    case ACT_ACTIVATE:
    case SYS_LOSE_CURRENT:
    {
        // The report window's own events must not start a second check.
        if (status & OBJS_IN_CALLBACK) break;
        TRV_DECIMAL previous;
        if (value) previous = *value;
        GetValue();
        // For these codes the string field ends in CheckValue.
        const EVENT_TYPE result = UIW_STRING::HandleEvent(event);
        if (result == -1)
        {
            if (value) *value = previous;
        }
        else if (value && value->IsEmpty())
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
