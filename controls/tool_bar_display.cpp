// UIW_TOOL_BAR, display half: the flow layout across the top of the parent, and the
// events it answers itself.
#include "controls/tool_bar.hpp"

#include "kernel/screen/screen.hpp"
#include "kernel/window/window_members.hpp"

#include <algorithm>
#include <new>

using namespace window_members;

namespace
{

std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

} // namespace

void UIW_TOOL_BAR::Flow(const UI_EVENT &event)
{
    relativeRegion.left = 0;
    int rowHeight = display ? display->cellHeight : 1;
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *child = Object(node);
        child->HandleEvent(event);
        rowHeight = std::max(rowHeight, child->relativeRegion.bottom - child->relativeRegion.top + 1);
    }
    region.bottom = Word(region.top + rowHeight - 1);
    const int usable = region.right - region.left + 1;
    relativeRegion.right = Word(usable);
    relativeRegion.bottom = Word(relativeRegion.top + rowHeight - 1);

    int x = 0, y = 0;
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        UI_RECT &r = Object(node)->relativeRegion;
        const int w = r.right - r.left + 1;
        // A child wider than the bar still takes the first row: no row is left empty.
        if (x > 0 && x + w > usable)
        {
            x = 0;
            y += rowHeight;
            region.bottom = Word(region.bottom + rowHeight);
        }
        r = {Word(x), Word(y), Word(x + w - 1), Word(y + rowHeight - 1)};
        x += w;
    }
    if (display && !display->textMode) region.bottom = Word(region.bottom + 2);
}

EVENT_TYPE UIW_TOOL_BAR::LayOut(const UI_EVENT &event, EVENT_TYPE ccode)
{
    clientRects.DeleteAll();
    // It takes the top free rectangle at full width, whatever its own flags say.
    const std::uint16_t ownFlags = flags;
    flags |= OBJF_FULL_REGION;
    UI_WINDOW_OBJECT::HandleEvent(event);
    flags = ownFlags;

    const int relativeHeight = relativeRegion.bottom - relativeRegion.top + 1;
    const bool textDisplay = !display || display->textMode;
    if (textDisplay)
    {
        flags &= ~OBJF_BORDER;
        region.bottom = Word(region.top + relativeHeight - 1);
    }
    else
    {
        flags |= OBJF_BORDER;
        region = {Word(region.left - 1), Word(region.top - 1), Word(region.right + 1), region.bottom};
        region.bottom = Word(region.top + relativeHeight + 1);
    }
    if (!(windowFlags & WINF_NO_WRAP)) Flow(event);

    clientRects.DeleteAll();
    UI_RECT client = region;
    if (flags & OBJF_BORDER)
        client = {Word(client.left + 1), Word(client.top + 1), Word(client.right - 1),
                  Word(client.bottom - 1)};
    clientRects.InsertBefore(nullptr,
                             new (std::nothrow) UI_RECT_NODE(static_cast<std::uint32_t>(screenId), client));

    for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
        Object(node)->HandleEvent(event);
    for (UI_LIST_NODE *node = first; node; node = node->next)
        Object(node)->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    return ccode;
}

EVENT_TYPE UIW_TOOL_BAR::Add(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const UI_RECT before = region;
    UIW_WINDOW::HandleEvent(event);
    if (!parent) return ccode;
    parent->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    // A bar of another height moves all that lies below it in the parent: from the higher
    // of its two bottom edges down, the parent is drawn again (a shorter bar's strip
    // among it).
    if (screenId != 0 && region.bottom != before.bottom)
        parent->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0,
                                     UI_RECT{before.left, std::min(region.bottom, before.bottom), before.right,
                                             std::max(parent->region.bottom, before.bottom)}));
    return ccode;
}

EVENT_TYPE UIW_TOOL_BAR::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_TOOL_BAR, true);
    switch (ccode)
    {
    case SYS_ATTACH:
    case SYS_RELAYOUT:
        return LayOut(event, ccode);
    case ACT_PREVIOUS:
    case ACT_NEXT:
        // Tab leaves the bar to its window.
        return SYS_NONE;
    case SYS_ADD_OBJECT:
        return Add(event, ccode);
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}
