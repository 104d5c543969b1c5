// The base event handling, for now its life-cycle part only: an object is numbered and its
// region converted on SYS_SETUP, placed with a screen id on SYS_ATTACH and SYS_RELAYOUT,
// taken off the screen on SYS_DETACH, and given its screen area on SYS_DEFINE_AREA. Every
// other code is answered SYS_NONE (not handled here).
#include "kernel/window/window_object.hpp"

#include "foundation/text/string.hpp"
#include "kernel/screen/screen.hpp"

namespace
{

// An object without a number takes the next one of its root, whose own number id counts
// them; without a string id it becomes "FIELD_" and that number.
void NumberObject(UI_WINDOW_OBJECT &object)
{
    if (object.numberId != 0 || !object.parent) return;
    UI_WINDOW_OBJECT *root = object.parent->RootObject();
    const std::uint16_t number = root->numberId != 0 ? root->numberId : 1;
    root->numberId = static_cast<std::uint16_t>(number + 1);
    object.numberId = number;
    if (object.stringId[0] == 0)
    {
        TRV_ICHAR text[UI_WINDOW_OBJECT::STRING_ID_SIZE] = u"FIELD_";
        FormatInteger(number, text + TextLength(text), 10, 1);
        object.SetStringId(text);
    }
}

void PlaceObject(UI_WINDOW_OBJECT &object)
{
    object.status |= OBJS_REDRAW;
    const bool ownArea = !object.parent || (object.advancedFlags & (OBJA_TEMPORARY | OBJA_CHILD_WINDOW));
    if (object.screenId == 0)
        object.screenId = ownArea ? ++UI_WINDOW_OBJECT::nextScreenId : object.parent->screenId;
    if (!object.parent || (object.advancedFlags & OBJA_TEMPORARY))
    {
        object.PlaceChild(&object);
        return;
    }
    object.parent->PlaceChild(&object);
    // A group's caption sits in its top line: its children move up a little.
    if (object.parent->IsKindOf(ID_GROUP) && UI_WINDOW_OBJECT::display)
    {
        const int shift = UI_WINDOW_OBJECT::display->cellHeight / 4;
        object.region.top = static_cast<std::int16_t>(object.region.top - shift);
        object.region.bottom = static_cast<std::int16_t>(object.region.bottom - shift);
    }
}

} // namespace

EVENT_TYPE UI_WINDOW_OBJECT::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_WINDOW_OBJECT, true);
    switch (ccode)
    {
    case SYS_SETUP:
        NumberObject(*this);
        ConvertToDisplay(relativeRegion, !parent || (flags & OBJF_FULL_REGION));
        return ccode;
    case SYS_ATTACH:
    case SYS_RELAYOUT:
        PlaceObject(*this);
        return ccode;
    case SYS_DETACH:
        screenId = 0;
        return ccode;
    case SYS_DEFINE_AREA:
        if (display)
            display->AssignScreenArea(screenId, region.left, region.top, region.right, region.bottom);
        return ccode;
    default:
        return SYS_NONE;
    }
}
