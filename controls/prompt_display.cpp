// The display half of UIW_PROMPT: the hot key handed to the next object, the size that
// follows the text, and the drawing in the colours of what the prompt stands on.
//
// Sections: HandleEvent; Draw.
#include "controls/prompt.hpp"

#include "kernel/screen/screen.hpp"

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

namespace
{

// The background colour of a see-through palette.
constexpr std::int16_t SEE_THROUGH = 255;

} // namespace

// Works on the code that TranslateEvent returns, not on the raw event type. Setup and the two
// placement codes are handled here; any other code goes straight to the base class.
EVENT_TYPE UIW_PROMPT::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_PROMPT, true);
    switch (ccode)
    {
    case SYS_SETUP:
        status |= OBJS_BASE_DRAW;
        UI_WINDOW_OBJECT::HandleEvent(event);
        // The label's letter selects the field it labels.
        if (hotKey && next) static_cast<UI_WINDOW_OBJECT *>(next)->SetHotKey(hotKey);
        return ccode;
    case SYS_RELAYOUT:
    case SYS_ATTACH:
        return Size(event, ccode);
    default:
        return UI_WINDOW_OBJECT::HandleEvent(event);
    }
}

// Fits relativeRegion to the text before the base class handles the event, so that handler already
// sees the fitted size. Without a display, or as a list item, the prompt keeps the size it has.
EVENT_TYPE UIW_PROMPT::Size(const UI_EVENT &event, EVENT_TYPE ccode)
{
    flags |= OBJF_NON_SELECTABLE;
    if (display && !IsKindOf(ID_LIST_ITEM))
    {
        UI_RECT &r = relativeRegion;
        // Edges are inclusive, hence the final 1: with top 10, a cell height of 20 and spaces of 2
        // and 3, bottom becomes 24, which is 15 lines. A bordered prompt keeps its own height.
        if (!(flags & OBJF_BORDER))
            r.bottom = static_cast<std::int16_t>(r.top + display->cellHeight - display->spaceAbove -
                                                 display->spaceBelow - 1);
        if (!(flags & (OBJF_CENTER | OBJF_RIGHT)))
        {
            const int width = display->MeasureTextWidth(text, screenId, font);
            // The region only grows: from left 5 and right 14, a text 30 wide moves right to 34,
            // while one 8 wide changes nothing. A later, shorter text therefore keeps the wider
            // region.
            if (width > r.right - r.left + 1) r.right = static_cast<std::int16_t>(r.left + width - 1);
        }
    }
    UI_WINDOW_OBJECT::HandleEvent(event);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Draw
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_PROMPT::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!display || screenId == 0) return ccode;
    UI_SCREEN &screen = *display;
    UI_RECT area = region;
    if (flags & OBJF_BORDER) DrawBorder(screenId, area, false, ccode);
    if (IsKindOf(ID_LIST_ITEM))
    {
        DrawListItem(event, ccode, area);
        return ccode;
    }

    // The prompt's foreground on the background of the first ancestor that has one.
    const UI_COLOR_SET *own = ChoosePalette(ccode, ID_PROMPT);
    // A copy, because the loop below overwrites fields and the palette behind own must stay as it
    // is. If no ancestor qualifies, the prompt's own colours are used unchanged.
    UI_COLOR_SET colours = *own;
    for (UI_WINDOW_OBJECT *ancestor = parent; ancestor; ancestor = ancestor->parent)
    {
        // The test asks for the active palette whatever state is being drawn; only the colours
        // taken below follow ccode.
        if (screen.ColorOf(ancestor->ChoosePalette(SYS_SHOW_ACTIVE, 0), false) == SEE_THROUGH) continue;
        const UI_COLOR_SET &under = *ancestor->ChoosePalette(ccode, 0);
        // The high four bits are the background, the low four the foreground: 0x1F under an own
        // 0x74 gives 0x14.
        colours.colourAttribute =
            static_cast<std::uint16_t>((under.colourAttribute & 0xF0) | (own->colourAttribute & 0x0F));
        if ((colours.colourAttribute >> 4) == (colours.colourAttribute & 0x0F))
            colours.colourAttribute = static_cast<std::uint16_t>(under.colourAttribute & 0xF0);
        colours.monoAttribute =
            static_cast<std::uint16_t>((under.monoAttribute & 0xF0) | (own->monoAttribute & 0x0F));
        colours.background = under.background;
        colours.monoBackground = under.monoBackground;
        colours.cgaBackground = under.cgaBackground;
        break;
    }
    screen.DrawRectangle(screenId, area.left, area.top, area.right, area.bottom, &colours, 0, true, false,
                         &clipRegion);
    DrawText(screenId, area, text, &colours, false, ccode);
    return ccode;
}

void UIW_PROMPT::DrawListItem(const UI_EVENT &, EVENT_TYPE ccode, UI_RECT area)
{
    UI_SCREEN &screen = *display;
    // The choice is kept in the palette member, and only SYS_SHOW_CURRENT selects the current-item
    // colours.
    palette = PaletteMapLookup(paletteMap, ccode == SYS_SHOW_CURRENT ? PALS_CURRENT : 0, ID_LIST_ITEM,
                               ID_WINDOW_OBJECT, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT);
    screen.DrawRectangle(screenId, area.left, area.top, area.right, area.bottom, palette, 0, true, false,
                         &clipRegion);
    // Indented after the fill, so the background still covers the full width.
    if (!screen.textMode) area.left = static_cast<std::int16_t>(area.left + 4);
    DrawText(screenId, area, text, palette, false, ccode);
    // Uses region because area has lost its left margin by now.
    if (!screen.textMode && ccode == SYS_SHOW_CURRENT) DrawFocusRect(screenId, region);
}
