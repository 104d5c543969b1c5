// UIW_STATUS_BAR, display half: the layout at the bottom of the parent, resizing, Draw.
#include "controls/status_bar.hpp"

#include "kernel/screen/screen.hpp"
#include "kernel/window/window_members.hpp"

#include <new>

using namespace window_members;

namespace
{

// Coordinates are computed as int and stored in 16 bits. A result outside -32768 to 32767 wraps
// round: 40000 becomes -25536.
std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

} // namespace

// The bottom edge comes from the base class's placement, and the top edge is worked out from
// height. The client rectangle that remains is then given to the support objects and after them to
// the children, each full-region object reducing what is left for those that follow.
EVENT_TYPE UIW_STATUS_BAR::LayOut(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // Each layout inserts a fresh client rectangle, so those of the previous layout must go first.
    // Without a display the list stays empty.
    clientRects.DeleteAll();
    UI_WINDOW_OBJECT::HandleEvent(event);
    if (!display) return ccode;
    const UI_SCREEN &screen = *display;
    const bool miniCells = (flags & OBJF_MINICELL) != 0;
    const std::int32_t denominator = screen.miniDenominatorY > 0 ? screen.miniDenominatorY : 1;

    UI_RECT client = region;
    if (screen.textMode)
    {
        // Division drops a partial line: 25 mini-cells at 10 to the line give 2 lines. Both edges
        // belong to the region, hence the + 1: with the bottom at 24, two lines start at 23.
        const std::int32_t lines = miniCells ? height / denominator : height;
        region.top = Word(region.bottom - lines + 1);
        client = region;
    }
    else
    {
        // The region grows by one pixel at the left, right and bottom before the top is computed,
        // so the bar's height is measured from the moved bottom edge.
        if (flags & OBJF_BORDER)
            region = {Word(region.left - 1), region.top, Word(region.right + 1), Word(region.bottom + 1)};
        // The product is formed in 32 bits and divided afterwards, which keeps fractions of a
        // cell: 15 mini-cells of a 20-pixel cell at 10 to the cell give 300 / 10 = 30 pixels,
        // where dividing first would give 20.
        std::int32_t pixels = std::int32_t{height} * screen.cellHeight;
        if (miniCells) pixels /= denominator;
        // The 8 extra pixels are the two margins of 4 taken off the client below. One line of 20
        // pixels with the bottom at 479 puts the top at 451 and the client at 455 to 475.
        region.top = Word(region.bottom - pixels - 8);
        client = {Word(region.left + screen.cellWidth), Word(region.top + 4),
                  Word(region.right - (screen.cellWidth - 1)), Word(region.bottom - 4)};
    }
    clientRects.InsertBefore(nullptr,
                             new (std::nothrow) UI_RECT_NODE(static_cast<std::uint32_t>(screenId), client));

    const bool reserveBelow = !parent || IsChildWindow(this);
    for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *support = Object(node);
        // The object places itself first, because Exclude needs the region that results from it.
        support->HandleEvent(event);
        if (support->flags & OBJF_FULL_REGION)
            clientRects.Exclude(static_cast<std::uint32_t>(screenId), support->region, reserveBelow);
    }
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *child = Object(node);
        child->HandleEvent(event);
        if (child->flags & OBJF_FULL_REGION)
            clientRects.Exclude(static_cast<std::uint32_t>(screenId), child->region, reserveBelow);
        // Set at every layout, so a child added later is covered by the next one. The support
        // objects above do not get these flags.
        child->flags |= OBJF_VIEW_ONLY;
        child->advancedFlags |= OBJA_NEVER_CURRENT;
    }
    return ccode;
}

EVENT_TYPE UIW_STATUS_BAR::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!display) return 0;
    UI_SCREEN &screen = *display;
    // Nothing may return between here and EndUpdate, or the update would stay open.
    screen.BeginUpdate(screenId, region);
    const UI_COLOR_SET *colours = ChoosePalette(ccode, ID_STATUS_BAR);
    // Work goes on with a copy, so the bar's own region stays as the layout left it.
    UI_RECT r = region;
    if (!screen.textMode && (flags & OBJF_BORDER)) DrawBorder(screenId, r, false, ccode);
    // Only the part of the bar inside the event's area is filled. If they do not overlap, the fill
    // is skipped but the update is still closed.
    const UI_RECT piece = Intersection(r, event.detail.area);
    if (!piece.IsEmpty())
        screen.DrawRectangle(screenId, piece.left, piece.top, piece.right, piece.bottom, colours, 0, true,
                             false, &clipRegion);
    if (!screen.textMode) status &= ~OBJS_REDRAW;
    screen.EndUpdate(screenId);
    return 0;
}

EVENT_TYPE UIW_STATUS_BAR::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_STATUS_BAR, true);
    switch (ccode)
    {
    case SYS_SETUP:
        // The text display turns mini-cell objects into cell objects for good (the flag
        // goes): the height follows them into lines.
        if (display && display->textMode && (flags & OBJF_MINICELL) && display->miniDenominatorY > 0)
            height = Word(height / display->miniDenominatorY);
        // This call follows the conversion because the conversion tests OBJF_MINICELL. If the flag
        // were cleared first, the height would stay in mini-cells.
        return UIW_WINDOW::HandleEvent(event);
    case SYS_ATTACH:
    case SYS_RELAYOUT:
        return LayOut(event, ccode);
    case SYS_SET_REGION:
    {
        const int cell = display && display->cellHeight > 0 ? display->cellHeight : 1;
        // The requested height is rounded down to whole lines: 50 pixels with 20-pixel cells give
        // 2 lines, or 20 mini-cells at 10 to the line.
        const int lines = event.detail.area.Height() / cell;
        // The height is kept in mini-cells under OBJF_MINICELL: the lines are converted,
        // as the layout converts them back.
        const std::int32_t denominator =
            display && display->miniDenominatorY > 0 ? display->miniDenominatorY : 1;
        height = Word((flags & OBJF_MINICELL) ? lines * denominator : lines);
        // Only the height is stored here. The region itself changes when a SYS_RELAYOUT or
        // SYS_ATTACH reaches LayOut.
        if (parent) parent->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
        return ccode;
    }
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}
