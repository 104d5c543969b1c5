// The drawing operations every control builds on: a frame, a 3-D shadow (block
// characters on the text display), an aligned line of text with its hot-key character,
// and the focus rectangle. All of it goes through the display's operations, to the
// caller's screen id, clipped to the object's clip region.
//
// Sections: helpers; DrawBorder; DrawShadow; DrawText; DrawFocusRect.
#include "kernel/window/window_object.hpp"

#include "kernel/screen/screen.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// The three blocks make up the text-mode shadow in DrawShadow: the lower half starts it beside the
// top line, full blocks carry it down the right side and upper halves run under the object, so it
// seems to lie half a cell lower.
constexpr TRV_ICHAR LOWER_HALF_BLOCK = 0x2584;
constexpr TRV_ICHAR FULL_BLOCK = 0x2588;
constexpr TRV_ICHAR UPPER_HALF_BLOCK = 0x2580;

// Changes the rectangle in place and does not test its size: columns 5 to 6 inset by 1 come out as
// 6 to 5, with the edges crossed.
void Inset(UI_RECT &area, int by)
{
    area.left = static_cast<std::int16_t>(area.left + by);
    area.top = static_cast<std::int16_t>(area.top + by);
    area.right = static_cast<std::int16_t>(area.right - by);
    area.bottom = static_cast<std::int16_t>(area.bottom - by);
}

// Rectangles that do not meet give crossed edges instead of an empty marker: columns 0 to 10 and
// 20 to 30 yield left 20, right 10.
UI_RECT Intersection(const UI_RECT &a, const UI_RECT &b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// One character at (column, line), its mark characters shown as they are.
void DrawCharacter(UI_SCREEN &screen, std::int32_t screenId, int column, int line, TRV_ICHAR character,
                   const UI_COLOR_SET *palette, bool fill, const UI_RECT *clip, std::uint16_t font)
{
    const TRV_ICHAR text[2] = {character, 0};
    screen.DrawText(screenId, static_cast<std::int16_t>(column), static_cast<std::int16_t>(line), text,
                    palette, 1, fill, false, clip, static_cast<std::uint16_t>(font | FONT_HOT_KEYS_AS_TEXT));
}

// The colour set whose foreground colours are palette's background colours: the
// object's own background drawn as a line.
UI_COLOR_SET BackgroundAsForeground(const UI_COLOR_SET &palette)
{
    // Starting from a full copy keeps the other members, such as the fill character, as they are
    // in palette; only the colour, mono and CGA foregrounds change.
    UI_COLOR_SET colours = palette;
    colours.foreground = palette.background;
    colours.monoForeground = palette.monoBackground;
    colours.cgaForeground = palette.cgaBackground;
    return colours;
}

} // namespace

const UI_COLOR_SET *UI_WINDOW_OBJECT::FillPalette(EVENT_TYPE ccode)
{
    // A null palette would ask the display for a window's shadow instead of a fill.
    return palette ? palette : ChoosePalette(ccode, 0);
}

// ---------------------------------------------------------------------------------------
// DrawBorder
// ---------------------------------------------------------------------------------------

EVENT_TYPE UI_WINDOW_OBJECT::DrawBorder(std::int32_t drawId, UI_RECT &area, bool fill, EVENT_TYPE ccode)
{
    // Both early returns leave area at its full size and fill nothing, so the caller goes on with
    // the rectangle it passed in.
    if (!display) return ccode;
    UI_SCREEN &screen = *display;
    // A one-line field on the text display has no room for a frame.
    if (screen.textMode && area.top == area.bottom) return ccode;

    if (!screen.textMode && (IsKindOf(ID_STATUS_ITEM) || IsKindOf(ID_TABLE_RECORD)))
    {
        const UI_COLOR_SET *light = ChoosePalette(ccode, PALID_WHITE);
        const UI_COLOR_SET *dark = ChoosePalette(ccode, PALID_DARK_GREY);
        // The light right and bottom edges come first, so that the dark lines drawn after them win
        // the two corners they share, top right and bottom left.
        screen.DrawLine(drawId, area.right, area.top, area.right, area.bottom, light, 1, false, &clipRegion);
        screen.DrawLine(drawId, area.left, area.bottom, area.right, area.bottom, light, 1, false,
                        &clipRegion);
        screen.DrawLine(drawId, area.left, area.top, area.left, area.bottom, dark, 1, false, &clipRegion);
        screen.DrawLine(drawId, area.left, area.top, area.right, area.top, dark, 1, false, &clipRegion);
        // This replaces the object's own palette, so the fill below picks it up through
        // FillPalette and it stays set after the call.
        palette = ChoosePalette(ccode, ID_STATUS_ITEM);
    }
    else
        screen.DrawRectangle(drawId, area.left, area.top, area.right, area.bottom,
                             ChoosePalette(ccode, PALID_OUTLINE), 1, false, false, &clipRegion);

    // area belongs to the caller, who gets back the space inside the frame whether or not it is
    // filled: 10 to 20 becomes 11 to 19.
    Inset(area, 1);
    if (fill)
        screen.DrawRectangle(drawId, area.left, area.top, area.right, area.bottom, FillPalette(ccode), 0,
                             true, false, &clipRegion);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// DrawShadow
// ---------------------------------------------------------------------------------------

EVENT_TYPE UI_WINDOW_OBJECT::DrawShadow(std::int32_t drawId, UI_RECT &area, std::int16_t depth, bool fill,
                                        EVENT_TYPE ccode)
{
    // A depth of zero means no work at all: area stays as it is and even a requested fill is
    // skipped.
    if (!display || depth == 0) return ccode;
    UI_SCREEN &screen = *display;
    if (screen.textMode)
    {
        // On the text display the size of depth only decides whether there is a shadow; the shadow
        // is one cell wide for 2 and for 5 alike. It is taken from area itself, so a single line
        // has no room for it.
        if (std::abs(depth) <= 1 || area.bottom <= area.top) return ccode;
        if (objectId == ID_BORDER)
        {
            // The window's own shadow; a top-level window's may fall outside its clip.
            const UI_RECT *clip = parent && parent->parent ? &clipRegion : nullptr;
            screen.DrawRectangle(drawId, area.left, area.top, area.right, area.bottom, nullptr, 0, true,
                                 false, clip);
            --area.right;
        }
        else if (depth > 0)
        {
            // The shadow takes the colours of what the object stands on.
            const UI_COLOR_SET *under = !parent           ? backgroundPalette
                                        : parent->palette ? parent->palette
                                                          : parent->ChoosePalette(ccode, 0);
            DrawCharacter(screen, drawId, area.right, area.top, LOWER_HALF_BLOCK, under, true, &clipRegion,
                          font);
            for (int line = area.top + 1; line < area.bottom; ++line)
                DrawCharacter(screen, drawId, area.right, line, FULL_BLOCK, under, true, &clipRegion, font);
            // The bottom left cell shows the surroundings, not shadow, which sets the shadow one
            // column to the right of the object.
            DrawCharacter(screen, drawId, area.left, area.bottom, under->fill, under, true, &clipRegion,
                          font);
            for (int column = area.left + 1; column <= area.right; ++column)
                DrawCharacter(screen, drawId, column, area.bottom, UPPER_HALF_BLOCK, under, true, &clipRegion,
                              font);
            --area.right;
        }
        else
        {
            // A sunken object has no shadow: the whole area is painted like its surroundings, then
            // the left edge moves in. Columns 10 to 15 leave 11 to 15, as wide as the raised form
            // but one column further right.
            const UI_COLOR_SET *under = parent ? parent->ChoosePalette(ccode, 0) : backgroundPalette;
            screen.DrawRectangle(drawId, area.left, area.top, area.right, area.bottom, under, 0, true, false,
                                 &clipRegion);
            ++area.left;
        }
        // All three forms give up the bottom line, so the fill below and the caller's contents
        // stay off it.
        --area.bottom;
    }
    else
    {
        const bool sunken = depth < 0;
        const UI_COLOR_SET *topLeft = ChoosePalette(ccode, sunken ? PALID_DARK_GREY : PALID_WHITE);
        const UI_COLOR_SET *bottomRight = ChoosePalette(ccode, PALID_DARK_GREY);
        // Declared outside the condition because bottomRight may point to it during the whole loop
        // below.
        UI_COLOR_SET ownBackground;
        if (sunken && palette)
        {
            ownBackground = BackgroundAsForeground(*palette);
            bottomRight = &ownBackground;
        }
        // The sign of depth chose the colours; its absolute value is the number of one-unit rings,
        // each drawn inside the last. A depth of 2 turns 0 to 20 into 2 to 18.
        for (int i = 0; i < std::abs(depth); ++i)
        {
            screen.DrawLine(drawId, area.right, area.top, area.right, area.bottom, bottomRight, 1, false,
                            &clipRegion);
            screen.DrawLine(drawId, area.left, area.bottom, static_cast<std::int16_t>(area.right - 1),
                            area.bottom, bottomRight, 1, false, &clipRegion);
            // Raised edges stop short of the far corner; sunken ones run over the light
            // edges already drawn, so the dark side looks continuous.
            const int rightEnd = sunken ? area.right + i : area.right - 1;
            // Adding i cancels the insets made so far. For depth -2 and a bottom edge of 20, the
            // second pass has bottom 19 and i 1, so its line again ends at 20.
            const int bottomEnd = sunken ? area.bottom + i : area.bottom - 1;
            screen.DrawLine(drawId, area.left, area.top, static_cast<std::int16_t>(rightEnd), area.top,
                            topLeft, 1, false, &clipRegion);
            screen.DrawLine(drawId, area.left, area.top, area.left, static_cast<std::int16_t>(bottomEnd),
                            topLeft, 1, false, &clipRegion);
            Inset(area, 1);
        }
    }
    // Tested after the shadow has taken its share: an area down to one line, or with crossed
    // edges, gets no fill here.
    if (fill && area.top < area.bottom)
        screen.DrawRectangle(drawId, area.left, area.top, area.right, area.bottom, FillPalette(ccode), 0,
                             true, false, &clipRegion);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// DrawText
// ---------------------------------------------------------------------------------------

EVENT_TYPE UI_WINDOW_OBJECT::DrawText(std::int32_t drawId, UI_RECT &area, const TRV_ICHAR *text,
                                      const UI_COLOR_SET *textPalette, bool fill, EVENT_TYPE ccode)
{
    if (!display) return ccode;
    UI_SCREEN &screen = *display;
    if (!textPalette) textPalette = FillPalette(ccode);

    // Opened with the whole area, before left and top move to the text. No path returns between
    // here and EndUpdate, so the two calls stay paired.
    screen.BeginUpdate(drawId, area);
    // The fill does not depend on the text, so a null or empty string still clears what was shown
    // before.
    if (fill)
        screen.DrawRectangle(drawId, area.left, area.top, area.right, area.bottom, textPalette, 0, true,
                             false, &clipRegion);
    if (text && text[0])
    {
        // Must be computed before area is moved to the text's position, or the clip would shrink
        // with it.
        const UI_RECT clip = Intersection(area, clipRegion);
        const int width = screen.MeasureTextWidth(text, drawId, font);
        const int height = screen.MeasureTextHeight(text, drawId, font);
        int column = area.left;
        // Right alignment wins when both flags are set. Centring a width of 5 in 10 to 30 gives
        // (20 - 5 + 2) / 2 + 10 = 18, which leaves 8 free on each side.
        if (flags & OBJF_RIGHT)
            column = area.right - width;
        else if (flags & OBJF_CENTER)
            column = (area.right - area.left - width + 2) / 2 + area.left;
        const int line = (area.bottom - area.top - height + 1) / 2 + area.top;
        // Text too large for the area would start before it; the limit keeps its beginning in view
        // and lets the clip cut the end. The caller also gets the text's starting point back in
        // area.
        area.left = static_cast<std::int16_t>(std::max<int>(area.left, column));
        area.top = static_cast<std::int16_t>(std::max<int>(area.top, line));

        screen.DrawText(drawId, area.left, area.top, text, textPalette, -1, false, false, &clip, font);

        if (screen.textMode && !(font & FONT_HOT_KEYS_AS_TEXT))
        {
            // The character after the first single mark, in the hot-key colours, where
            // the display put it.
            for (const TRV_ICHAR *c = text; *c; ++c)
            {
                if (*c != u'&' && *c != u'~') continue;
                // A doubled mark stands for the character itself, so both are passed over: in
                // "A&&B&C" the hot key is C, not the second mark.
                if (c[1] == *c)
                {
                    ++c;
                    continue;
                }
                if (!c[1]) break;
                // Only the text before the mark is measured, so in "Sa&ve" the v is drawn over
                // itself at the width of "Sa".
                const std::u16string before(text, static_cast<std::size_t>(c - text));
                const int offset = screen.MeasureTextWidth(before.c_str(), drawId, font);
                DrawCharacter(screen, drawId, area.left + offset, area.top, c[1],
                              ChoosePalette(ccode, ID_HIGHLIGHT_PALETTE), false, &clip, font);
                break;
            }
        }
    }
    screen.EndUpdate(drawId);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// DrawFocusRect
// ---------------------------------------------------------------------------------------

std::int16_t UI_WINDOW_OBJECT::DrawFocusRect(std::int32_t drawId, const UI_RECT &area)
{
    if (!display) return 1;
    display->BeginUpdate(drawId, area);
    // Drawn with xorPalette and no fill, so the contents inside stay. With exclusive-or drawing, a
    // second call on the same area takes the rectangle away again.
    display->DrawRectangle(drawId, area.left, area.top, area.right, area.bottom, xorPalette, -1, false, true,
                           &clipRegion);
    display->EndUpdate(drawId);
    return 1;
}
