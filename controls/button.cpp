// The reduced UIW_BUTTON: construction, a plain drawing and the pressed state.
#include "controls/button.hpp"

#include "foundation/text/string.hpp"
#include "kernel/window/window_members.hpp"

using namespace window_members;

const TRV_ICHAR UIW_BUTTON::_className[] = u"UIW_BUTTON";

UIW_BUTTON::UIW_BUTTON(std::int16_t left, std::int16_t top, std::int16_t width, const TRV_ICHAR *newText,
                       std::uint16_t newButtonFlags, std::uint16_t newFlags, UI_USER_CALLBACK userFunction,
                       std::int16_t newValue, const TRV_ICHAR *newBitmapName)
    : UI_WINDOW_OBJECT(left, top, width, 1, newFlags, 0), buttonFlags(newButtonFlags), value(newValue)
{
    userCallback = userFunction;
    PushObjectId(ID_BUTTON);
    objectId = ID_BUTTON;
    status |= OBJS_BASE_DRAW;
    text = DuplicateText(newText);
    bitmapName = DuplicateText(newBitmapName);
}

UIW_BUTTON::~UIW_BUTTON()
{
    if (!(flags & OBJF_NO_COPY)) delete[] text;
    delete[] bitmapName;
    if (!(buttonFlags & BTF_CALLER_BITMAP)) delete[] bitmapArray;
}

const TRV_ICHAR *UIW_BUTTON::TypeName() const
{
    return _className;
}

EVENT_TYPE UIW_BUTTON::Draw(const UI_EVENT &, EVENT_TYPE ccode)
{
    if (!display) return 0;
    UI_RECT area = region;
    if (bitmapArray && bitmapWidth > 0 && bitmapHeight > 0)
    {
        display->DrawImage(screenId, static_cast<std::int16_t>(area.left + (area.Width() - bitmapWidth) / 2),
                           static_cast<std::int16_t>(area.top + (area.Height() - bitmapHeight) / 2),
                           bitmapWidth, bitmapHeight, bitmapArray, palette, &clipRegion, &colorImage,
                           &monoImage);
        return ccode;
    }
    DrawText(screenId, area, text, nullptr, true, ccode);
    return ccode;
}

EVENT_TYPE UIW_BUTTON::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_BUTTON, true);
    switch (ccode)
    {
    case ACT_PRESS_BEGIN:
    case ACT_PRESS_CONTINUE:
    {
        const std::uint16_t was = buttonStatus;
        if (Contains(region, event.detail.point))
            buttonStatus |= BTS_PRESSED;
        else
            buttonStatus &= ~BTS_PRESSED;
        if (was != buttonStatus) HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        return ccode;
    }
    case ACT_PRESS_END:
        if (buttonStatus & BTS_PRESSED)
        {
            buttonStatus &= ~BTS_PRESSED;
            HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        }
        return ccode;
    default:
        return UI_WINDOW_OBJECT::HandleEvent(event);
    }
}
