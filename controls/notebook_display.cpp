// The display half of UIW_NOTEBOOK and its tab: the layout of tabs and pages, the page
// change, the notebook's own codes, and the drawing of the notebook and the tabs on both
// displays.
//
// Sections: helpers; HandleEvent; layout; page change; drawing; the tab.
#include "controls/notebook.hpp"
#include "kernel/window/window_members.hpp"

#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"

#include <algorithm>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// Places, switches and paints the pages and tabs of a notebook. HandleEvent sends codes from -600
// down to ChangePage, which swaps two pages, and the layout codes to LayOut, which places all of
// them; both go by currentPage. The layout and the drawing share margin, frameLines and tabHeight,
// and the tabs overlap the top lines of the page frame, so a change to one side's arithmetic must
// be matched in the other. For the same reason the notebook is painted before its tabs. A pressed
// tab brings the notebook to the front and then posts the value that comes back here as a page
// change.
UI_WINDOW_OBJECT *Object(UI_LIST_NODE *node)
{
    return static_cast<UI_WINDOW_OBJECT *>(node);
}

// Narrows without a check, so coordinates must fit 16 bits. The cast is also needed inside braces,
// where an int that is not constant may not narrow by itself.
std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

// Where the pages that are not shown wait.
constexpr UI_RECT PARKED = {10000, 10000, 10000, 10000};

// These are indexes into solidPalettes, unlike the PALID ids, which go through ChoosePalette.
constexpr int LIGHT_GREY = 7;
constexpr int WHITE = 15;

// The faces are solid colours.
const UI_COLOR_SET *Solid(int colour)
{
    return &solidPalettes[colour];
}

// Rectangles that do not meet give a reversed result: 0 to 10 with 20 to 30 gives left 20 and
// right 10. Nothing here corrects that.
UI_RECT Intersection(const UI_RECT &a, const UI_RECT &b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// No display at all counts as not graphics, so callers need no null test of their own.
bool GraphicsDisplay()
{
    return UI_WINDOW_OBJECT::display && !UI_WINDOW_OBJECT::display->textMode;
}

} // namespace

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_NOTEBOOK::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_NOTEBOOK, true);
    // Tested before the switch: -602 means page 2, and a case label of -600 or lower would never
    // be reached.
    if (ccode <= NOTEBOOK_PAGE_CODE) return ChangePage(ccode);
    switch (ccode)
    {
    case SYS_RELAYOUT:
    case SYS_SET_REGION:
    case SYS_ATTACH:
        return LayOut(event, ccode);
    case SYS_SETUP:
        return SetUp(event);
    case ACT_PREVIOUS:
    case ACT_NEXT:
        // The page shown gets the move first, since the fields are its children. With no page
        // there is nothing to move to.
        if (UI_WINDOW_OBJECT *page = Page(currentPage))
        {
            const EVENT_TYPE answer = page->HandleEvent(event);
            // A page that does not wrap lets the window move on past the notebook at its
            // end; coming back, the focus starts again at the page's first (or last) field.
            if (answer == SYS_NONE)
                if (auto *fields = dynamic_cast<UIW_WINDOW *>(page)) window_members::StartOver(*fields, ccode == ACT_NEXT);
            return answer;
        }
        return SYS_NONE;
    case SYS_ADD_OBJECT:
        return AddFromEvent(event, ccode);
    case SYS_REMOVE_OBJECT:
        return RemoveFromEvent(event, ccode);
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}

EVENT_TYPE UIW_NOTEBOOK::SetUp(const UI_EVENT &event)
{
    // Objects without a number id take theirs from the root's counter: those on the pages
    // are numbered from 4096 up.
    if (!(status & OBJS_EDIT_MODE)) RootObject(false)->numberId = 0x1000;
    return UIW_WINDOW::HandleEvent(event);
}

EVENT_TYPE UIW_NOTEBOOK::AddFromEvent(const UI_EVENT &event, EVENT_TYPE ccode)
{
    auto *object = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
    // An object that is already a page gets the window's normal handling.
    if (object && Holds(object)) return UIW_WINDOW::HandleEvent(event);
    // Stricter than AddObject: the id must be ID_WINDOW itself, so a derived class with an id of
    // its own is answered with -1 here, although a direct call would take it.
    if (object && object->objectId == ID_WINDOW)
    {
        AddObject(object);
        return ccode;
    }
    return -1;
}

EVENT_TYPE UIW_NOTEBOOK::RemoveFromEvent(const UI_EVENT &event, EVENT_TYPE ccode)
{
    auto *object = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
    // A null payload, an object that is no page, or one with another class id is answered with -1
    // and nothing is changed.
    if (object && Holds(object) && object->objectId == ID_WINDOW)
    {
        RemoveObject(object);
        return ccode;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_NOTEBOOK::LayOut(const UI_EVENT &event, EVENT_TYPE)
{
    // The base level goes first because the width and height below come from the region it sets.
    UI_WINDOW_OBJECT::HandleEvent(event);
    const bool graphics = GraphicsDisplay();
    margin = graphics ? 2 : 0;
    frameLines = graphics ? 3 : 1;
    const int width = region.right - region.left + 1;
    const int height = region.bottom - region.top + 1;
    // A width of 200 with margin 2 and three pages gives (200 - 4 - 1) / 3 = 65. A remainder stays
    // free at the right, and the test avoids a division by zero in an empty notebook.
    tabWidth = pageCount > 0 ? Word((width - 2 * margin - 1) / pageCount) : 0;

    int index = 0;
    for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
    {
        auto *tab = dynamic_cast<UIW_NOTEBOOK_TAB *>(Object(node));
        // Other support objects keep their place and do not use up an index.
        if (!tab) continue;
        UI_RECT &r = tab->relativeRegion;
        // With a tab width of 65 and margin 2, tab 0 runs from 2 to 66 and tab 1 from 67 to 131.
        r.left = Word(tabWidth * index + margin);
        r.top = margin;
        r.right = Word(r.left + tabWidth - 1);
        // On graphics the tab reaches down over the frame's top lines: margin 2, tabHeight 15 and
        // 3 lines give a bottom of 19, and the frame's lines lie at 17 to 19. In text mode top and
        // bottom are the same row.
        r.bottom = graphics ? Word(r.top + tabHeight + frameLines - 1) : margin;
        if (index == currentPage)
            tab->status |= OBJS_SELECTED;
        else
            tab->status &= ~OBJS_SELECTED;
        ++index;
    }

    // Keeps the page clear of margin and frame. With the same numbers p is 5, so the page starts
    // at 20, just under the frame; in text mode p is 0 and the page starts at row 1, under the
    // tabs.
    const int p = graphics ? margin + frameLines : 0;
    index = 0;
    for (UI_LIST_NODE *node = first; node; node = node->next, ++index)
    {
        UI_WINDOW_OBJECT *page = Object(node);
        if (index == currentPage)
        {
            page->relativeRegion = {Word(p), Word(tabHeight + p), Word(width - p - 1), Word(height - p - 1)};
            page->status |= OBJS_CURRENT;
            // The layout also settles which page is current, so it always agrees with currentPage
            // here.
            current = page;
        }
        else
        {
            page->relativeRegion = PARKED;
            page->status &= ~OBJS_CURRENT;
        }
    }
    // Comes last, when the tabs and pages have their new relativeRegion for the window to work
    // from.
    return UIW_WINDOW::HandleEvent(event);
}

// ---------------------------------------------------------------------------------------
// Page change
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_NOTEBOOK::ChangePage(EVENT_TYPE ccode)
{
    // The reverse of TabValue: -602 gives index 2. The result cannot be negative, since only codes
    // up to -600 arrive here.
    const int index = NOTEBOOK_PAGE_CODE - ccode;
    if (index == currentPage) return ccode;
    if (inputManager) inputManager->ChangeDeviceState(DEV_CURSOR, DEV_OFF);

    UIW_NOTEBOOK_TAB *newTab = Tab(index);
    // A code beyond the last tab leaves the page shown as it is.
    if (!newTab) return ccode;
    UIW_NOTEBOOK_TAB *oldTab = Tab(currentPage);
    // Both marks are changed before anything is painted, because the tab's Draw chooses its look
    // by OBJS_SELECTED.
    newTab->status |= OBJS_SELECTED;
    if (oldTab) oldTab->status &= ~OBJS_SELECTED;
    // On the graphics display the tab shown leaves its lower corners to the notebook
    // under it, where the tab left drew the frame's lines: the notebook is drawn there
    // first, as a full redraw draws it.
    if (GraphicsDisplay() && screenId != 0)
    {
        const EVENT_TYPE state = ActiveStateCode();
        // The tab's region, passed as the event's area, limits the grey fill to that tab. The tabs
        // are repainted after this, or the fill would cover them.
        for (const UIW_NOTEBOOK_TAB *tab : {newTab, oldTab})
            if (tab) Draw(UI_EVENT(state, 0, tab->region), state);
    }
    newTab->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    if (oldTab) oldTab->HandleEvent(UI_EVENT(SYS_REPAINT, 0));

    UI_WINDOW_OBJECT *oldPage = Page(currentPage);
    // The new page takes over the old page's rectangle, which saves a layout of the whole
    // notebook. This must be read before the old page is parked.
    UI_RECT shownAt = oldPage ? oldPage->relativeRegion : PARKED;
    if (oldPage)
    {
        oldPage->relativeRegion = PARKED;
        // The old page is moved away before the new one is laid out in the same place.
        oldPage->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    }
    DropDefaultButton();

    if (UI_WINDOW_OBJECT *newPage = Page(index))
    {
        newPage->relativeRegion = shownAt;
        // Laid out before it is repainted, so that it is drawn at its new place.
        newPage->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
        newPage->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        MakePageCurrent(newPage);
    }
    // Set last: the calls to Tab and Page above need the old index. It stays valid because
    // MakePageCurrent keeps the list order.
    currentPage = static_cast<std::int16_t>(index);
    return ccode;
}

void UIW_NOTEBOOK::ShowPages()
{
    // Off the screen there is nothing to arrange; the layout then comes with SYS_ATTACH.
    if (screenId == 0) return;
    HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

void UIW_NOTEBOOK::DropDefaultButton()
{
    UI_WINDOW_OBJECT *root = RootObject(true);
    // Null when the root has no default button, and then nothing is to be done.
    auto *button = static_cast<UI_WINDOW_OBJECT *>(root->Query(QUERY_GET_DEFAULT_BUTTON, nullptr, 0));
    if (!button) return;
    bool inside = false;
    // Climbs from the button through its parents until it meets this notebook or runs out, so a
    // button nested deep in a group on a page is found too.
    for (UI_WINDOW_OBJECT *up = button->parent; up && !inside; up = up->parent)
        inside = up == this;
    if (!inside) return;
    std::uint16_t highlight = BTS_DEFAULT;
    button->Query(QUERY_CLEAR_STATUS, &highlight, ID_BUTTON);
    // Null data leaves the root without a default button.
    root->Query(QUERY_SET_DEFAULT_BUTTON, nullptr, 0);
}

// ---------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_NOTEBOOK::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // When the notebook stops being current, its look stays the same, so nothing is painted.
    if (ccode == SYS_LOSE_CURRENT || !display) return 1;
    UI_SCREEN &screen = *display;
    // Must be paired with EndUpdate below; a return added in between would leave the update open.
    screen.BeginUpdate(screenId, region);
    palette = Solid(LIGHT_GREY);
    // Limits the fill to what the event asks for and to what may be seen of the notebook.
    const UI_RECT clip = Intersection(event.detail.area, clipRegion);
    screen.DrawRectangle(screenId, region.left, region.top, region.right, region.bottom, palette, 0, true,
                         false, &clip);
    if (!screen.textMode) DrawPageFrame(event, ccode);
    screen.EndUpdate(screenId);
    return 1;
}

void UIW_NOTEBOOK::DrawPageFrame(const UI_EVENT &, EVENT_TYPE ccode)
{
    UI_SCREEN &screen = *display;
    // For a region from 0,0 to 199,99 with margin 2 and tabHeight 15 the frame is 2,17 to 197,97.
    UI_RECT frame = {Word(region.left + margin), Word(region.top + margin + tabHeight),
                     Word(region.right - margin), Word(region.bottom - margin)};
    // Without pages the index is -1 and Tab gives null, so no top line is drawn.
    UIW_NOTEBOOK_TAB *lastTab = Tab(pageCount - 1);
    for (int i = 0; i < frameLines; ++i)
    {
        // The outermost rectangle is all outline; the inner ones are light at the left and top and
        // dark at the bottom and right, which makes the page look raised.
        const UI_COLOR_SET *light = ChoosePalette(ccode, i == 0 ? PALID_OUTLINE : PALID_WHITE);
        const UI_COLOR_SET *dark = ChoosePalette(ccode, i == 0 ? PALID_OUTLINE : PALID_DARK_GREY);
        // Only the stretch to the right of the last tab is drawn here; the tabs draw the lines
        // beneath themselves. Line i starts i pixels further left, where the last tab ends its own
        // line i.
        if (lastTab && lastTab->region.right < frame.right)
            screen.DrawLine(screenId, Word(lastTab->region.right - i), frame.top, frame.right, frame.top,
                            light, 1, false, &clipRegion);
        screen.DrawLine(screenId, frame.left, frame.top, frame.left, frame.bottom, light, 1, false,
                        &clipRegion);
        screen.DrawLine(screenId, frame.left, frame.bottom, frame.right, frame.bottom, dark, 1, false,
                        &clipRegion);
        screen.DrawLine(screenId, frame.right, frame.top, frame.right, frame.bottom, dark, 1, false,
                        &clipRegion);
        // Moves one pixel inwards, so the lines nest: at the left they fall on 2, 3 and 4.
        frame = {Word(frame.left + 1), Word(frame.top + 1), Word(frame.right - 1), Word(frame.bottom - 1)};
    }
}

// ---------------------------------------------------------------------------------------
// The tab
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_NOTEBOOK_TAB::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, 0, true);
    switch (ccode)
    {
    case ACT_ACTIVATE:
    case ACT_PRESS_BEGIN:
        // The notebook and the windows above it come to the front of their parents first,
        // so that the posted page change finds its way to the notebook.
        for (UI_WINDOW_OBJECT *window = parent; window && window->parent; window = window->parent)
            if (!(window->status & OBJS_CURRENT))
                window->parent->HandleEvent(window_members::PayloadEvent(SYS_ADD_OBJECT, window));
        return UIW_BUTTON::HandleEvent(event);
    case SYS_ADD_OBJECT:
        // An object offered to a tab is meant for the notebook, whose AddFromEvent decides whether
        // it becomes a page.
        return parent ? parent->HandleEvent(event) : SYS_NONE;
    default:
        return UIW_BUTTON::HandleEvent(event);
    }
}

EVENT_TYPE UIW_NOTEBOOK_TAB::Draw(const UI_EVENT &, EVENT_TYPE ccode)
{
    if (!display || screenId == 0) return 1;
    UI_SCREEN &screen = *display;
    const bool selected = (status & OBJS_SELECTED) != 0;
    // The size of the cut corners, half a character's width: 4 pixels for a cell 8 wide.
    const std::int16_t h = Word(screen.cellWidth / 2);
    UI_RECT r = region;
    screen.BeginUpdate(screenId, region);

    if (screen.textMode)
        screen.DrawRectangle(screenId, r.left, r.top, r.right, r.bottom, Solid(selected ? WHITE : LIGHT_GREY),
                             0, true, false, &clipRegion);
    else
    {
        const std::int16_t lines = UIW_NOTEBOOK::frameLines;
        if (selected)
        {
            // The fill runs down to r.bottom, over the frame's top lines, so the tab shown opens
            // into its page. The 3 pixels left at the sides and top are for the outline and bevel.
            screen.DrawRectangle(screenId, Word(r.left + 3), Word(r.top + 3), Word(r.right - 3), r.bottom,
                                 Solid(LIGHT_GREY), 0, true, false, &clipRegion);
            // A two-pixel bevel inside the outline: light on the left and top, dark on the
            // right, each with the corner cut.
            const UI_COLOR_SET *light = ChoosePalette(ccode, PALID_WHITE);
            const UI_COLOR_SET *dark = ChoosePalette(ccode, PALID_DARK_GREY);
            for (int k = 1; k <= 2; ++k)
            {
                // Pairs of x and y: from the bottom up the left side, across the cut corner and
                // along the top. The count of 4 passed below is in points, not numbers.
                const std::int16_t left[] = {
                    Word(r.left + k),     r.bottom,        Word(r.left + k),      Word(r.top + h + k),
                    Word(r.left + h + k), Word(r.top + k), Word(r.right - h - k), Word(r.top + k)};
                // Starts where the left part ends and goes over the right corner down to the
                // bottom, in 3 points.
                const std::int16_t right[] = {Word(r.right - h - k), Word(r.top + k),   Word(r.right - k),
                                              Word(r.top + h + k),   Word(r.right - k), r.bottom};
                screen.DrawPolygon(screenId, 4, left, light, false, false, &clipRegion);
                screen.DrawPolygon(screenId, 3, right, dark, false, false, &clipRegion);
            }
        }
        else
        {
            screen.DrawRectangle(screenId, r.left, r.top, r.right, Word(r.bottom - 3), Solid(LIGHT_GREY), 0,
                                 true, false, &clipRegion);
            // The top lines of the page frame run under the tabs that are not shown.
            for (int i = 0; i < lines; ++i)
            {
                // With bottom 19 and 3 lines, y is 17, 18 and 19, the rows DrawPageFrame uses for
                // the top of its frame.
                const std::int16_t y = Word(r.bottom - lines + 1 + i);
                // The first object in the list shortens its lines at the left by i and the last at
                // the right, so they meet the frame's nested corners; between neighbours they run
                // through.
                const std::int16_t x1 = Word(previous ? r.left : r.left + i);
                const std::int16_t x2 = Word(next ? r.right : r.right - i);
                screen.DrawLine(screenId, x1, y, x2, y,
                                ChoosePalette(ccode, i == 0 ? PALID_OUTLINE : PALID_WHITE), 1, false,
                                &clipRegion);
            }
        }
        // The outline ends above the frame's lines: bottom 19 less 3 gives 16.
        const std::int16_t base = Word(r.bottom - lines);
        // Six points: up the left side, over both cut corners and down the right. No point lies
        // below base, so the outline does not cross the lines beneath the tab.
        const std::int16_t outline[] = {r.left,
                                        base,
                                        r.left,
                                        Word(r.top + h),
                                        Word(r.left + h),
                                        r.top,
                                        Word(r.right - h),
                                        r.top,
                                        r.right,
                                        Word(r.top + h),
                                        r.right,
                                        base};
        screen.DrawPolygon(screenId, 6, outline,
                           ChoosePalette(ccode, selected ? PALID_OUTLINE : PALID_DARK_GREY), false, false,
                           &clipRegion);
        // Keeps the text inside the outline and bevel. In text mode the full region is used, as
        // the tab is one row high.
        r = {Word(r.left + 3), Word(r.top + 3), Word(r.right - 3), Word(r.bottom - 3)};
    }

    if (text)
    {
        // The shown tab has a font of its own, so it stands out from the rest.
        font = selected ? 1 : 0;
        // A tab that cannot be selected, a bit taken over from its page, has its text in dark
        // grey.
        const UI_COLOR_SET *ink =
            ChoosePalette(ccode, (flags & OBJF_NON_SELECTABLE) ? PALID_DARK_GREY : PALID_BLACK);
        DrawText(screenId, r, text, ink, false, ccode);
    }
    screen.EndUpdate(screenId);
    return 1;
}
