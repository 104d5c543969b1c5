// The graphics display: images, lines, rectangles, ellipses, polygons, outlines, text and
// measuring.
//
// Sections: images; lines; rectangles; ellipses; polygons; outlines; text; measuring.
//
// Each operation clips its bounding box, opens an update on it, sets its colours and
// calls the library once per screen area (ForEachArea); the update's end is its result.

#include "graphics/screen/graphic_screen.hpp"

#include "graphics/font/unicode_font.hpp"
#include "graphics/lib/gfx_draw.hpp"
#include "graphics/lib/gfx_image.hpp"
#include "graphics/lib/gfx_raster.hpp"
#include "graphics/lib/gfx_text.hpp"

#include <algorithm>

namespace
{

constexpr TRV_ICHAR HOT_KEY_MARK = u'&';
constexpr TRV_ICHAR HOT_KEY_MARK_2 = u'~';
constexpr TRV_ICHAR TAB = 0x0009;

bool IsHotKeyMark(TRV_ICHAR ch)
{
    return ch == HOT_KEY_MARK || ch == HOT_KEY_MARK_2;
}

int TextLength(const TRV_ICHAR *text)
{
    int length = 0;
    while (text[length] && length < 0x7FFF)
        ++length;
    return length;
}

// The text colour that draws by xor in colour 15.
constexpr std::uint16_t XOR_TEXT_COLOUR = 0x200F;
constexpr std::uint16_t NO_TEXT_BACKGROUND = 0x8000;
constexpr std::uint16_t DOTTED_LINE = 0x5555;
constexpr std::uint16_t SOLID_LINE = 0xFFFF;

} // namespace

// [SECTION] Images

std::int16_t UI_GRAPHIC_SCREEN::DrawImage(std::int32_t screenId, std::int16_t left, std::int16_t top,
                                          std::int16_t width, std::int16_t height, const std::uint8_t *pixels,
                                          const UI_COLOR_SET *, const UI_RECT *clip, void **colourHandle,
                                          void **monoHandle)
{
    void *colour = colourHandle ? *colourHandle : nullptr;
    void *mono = monoHandle ? *monoHandle : nullptr;
    if (!pixels && !colour) return 0;
    UI_RECT clipped;
    if (!ClipToScreen(clipped, clip, left, top, left + width - 1, top + height - 1)) return 0;
    BeginUpdate(screenId, clipped);
    ForEachArea(screenId, clipped,
                [&](const UI_RECT &piece)
                {
                    if (mono)
                    {
                        GfxPutImage(left, top, static_cast<GFX_IMAGE *>(mono), 'A');
                        GfxPutImage(left, top, static_cast<GFX_IMAGE *>(colour), 'X');
                        return;
                    }
                    if (colour)
                    {
                        GfxPutImage(left, top, static_cast<GFX_IMAGE *>(colour), 'P');
                        return;
                    }
                    GfxPlanarBegin();
                    for (int y = piece.top; y <= piece.bottom; ++y)
                    {
                        const std::uint8_t *row = pixels + (y - top) * width;
                        for (int x = piece.left; x <= piece.right; ++x)
                            if (row[x - left] != 255)
                                GfxPutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                            row[x - left]);
                    }
                    GfxPlanarEnd();
                });
    return EndUpdate(screenId);
}

// [SECTION] Lines

std::int16_t UI_GRAPHIC_SCREEN::DrawLine(std::int32_t screenId, std::int16_t x1, std::int16_t y1,
                                         std::int16_t x2, std::int16_t y2, const UI_COLOR_SET *palette,
                                         std::int16_t width, bool xorDraw, const UI_RECT *clip)
{
    if (!palette || width <= 0) return 0;
    UI_RECT clipped;
    if (!ClipToScreen(clipped, clip, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + width,
                      std::max(y1, y2) + width))
        return 0;
    // Wide lines are drawn as parallel lines side by side (steep) or one above the other.
    const bool steep = x1 == x2 || (y1 - y2) / (x1 - x2) != 0;
    BeginUpdate(screenId, clipped);
    SetColors(palette, xorDraw);
    ForEachArea(screenId, clipped,
                [&](const UI_RECT &)
                {
                    for (int i = 0; i < width; ++i)
                        if (steep)
                            GfxDrawLine(static_cast<std::int16_t>(x1 + i), y1,
                                        static_cast<std::int16_t>(x2 + i), y2, lineWord);
                        else
                            GfxDrawLine(x1, static_cast<std::int16_t>(y1 + i), x2,
                                        static_cast<std::int16_t>(y2 + i), lineWord);
                });
    return EndUpdate(screenId);
}

// [SECTION] Rectangles

// Pre: the library clip is the piece being drawn; limit is the caller's clip.
void UI_GRAPHIC_SCREEN::DrawFocusFrame(std::int16_t left, std::int16_t top, std::int16_t right,
                                       std::int16_t bottom, const UI_RECT &limit)
{
    // An edge cut off by the clip is left out altogether, so that a frame clipped by a
    // window edge shows no line along that edge.
    const auto word = static_cast<std::uint16_t>(lineWord | GRAPHIC_WORD_PATTERNED_LINE);
    GfxSetLinePattern(DOTTED_LINE);
    const auto fromX = static_cast<std::int16_t>(std::max(left + 1, limit.left + 1));
    const auto toX = static_cast<std::int16_t>(std::min(right - 1, limit.right - 1));
    const auto fromY = static_cast<std::int16_t>(std::max(top + 1, limit.top + 1));
    const auto toY = static_cast<std::int16_t>(std::min(bottom - 1, limit.bottom - 1));
    if (limit.top <= top) GfxDrawLine(fromX, top, toX, top, word);
    if (limit.right >= right) GfxDrawLine(right, fromY, right, toY, word);
    if (limit.bottom >= bottom) GfxDrawLine(fromX, bottom, toX, bottom, word);
    if (limit.left <= left) GfxDrawLine(left, fromY, left, toY, word);
    GfxSetLinePattern(SOLID_LINE);
}

std::int16_t UI_GRAPHIC_SCREEN::DrawRectangle(std::int32_t screenId, std::int16_t left, std::int16_t top,
                                              std::int16_t right, std::int16_t bottom,
                                              const UI_COLOR_SET *palette, std::int16_t width, bool fill,
                                              bool xorDraw, const UI_RECT *clip)
{
    if (!palette) return 0;
    UI_RECT clipped;
    if (!ClipToScreen(clipped, clip, left, top, right, bottom)) return 0;
    BeginUpdate(screenId, clipped);
    SetColors(palette, xorDraw);
    const UI_RECT limit = clip ? *clip : clipped;
    ForEachArea(screenId, clipped,
                [&](const UI_RECT &piece)
                {
                    // The fill box is a pixel larger all round with its outline suppressed;
                    // the clip keeps the fill inside the rectangle. It is taken round the
                    // piece, the part of the rectangle that is drawn, which lies on the
                    // screen: round a rectangle at the ends of the 16-bit range its corners
                    // would wrap over to the other end.
                    if (fill)
                        GfxDrawBox(static_cast<std::int16_t>(piece.left - 1),
                                   static_cast<std::int16_t>(piece.top - 1),
                                   static_cast<std::int16_t>(piece.right + 1),
                                   static_cast<std::int16_t>(piece.bottom + 1),
                                   static_cast<std::uint16_t>(fillWord | GRAPHIC_WORD_NO_OUTLINE));
                    else if (width < 0)
                        DrawFocusFrame(left, top, right, bottom, limit);
                    if (fill && backColor == foreColor) return;
                    // A frame wider than half the rectangle stops where it meets itself:
                    // the boxes after that would lie over it again, and by xor take it off.
                    for (int i = 0; i < width && left + i <= right - i && top + i <= bottom - i; ++i)
                        GfxDrawBox(static_cast<std::int16_t>(left + i), static_cast<std::int16_t>(top + i),
                                   static_cast<std::int16_t>(right - i),
                                   static_cast<std::int16_t>(bottom - i), lineWord);
                });
    return EndUpdate(screenId);
}

// [SECTION] Ellipses

std::int16_t UI_GRAPHIC_SCREEN::DrawEllipse(std::int32_t screenId, std::int16_t x, std::int16_t y,
                                            std::int16_t startAngle, std::int16_t endAngle,
                                            std::int16_t xRadius, std::int16_t yRadius,
                                            const UI_COLOR_SET *palette, bool fill, bool xorDraw,
                                            const UI_RECT *clip)
{
    if (!palette || xRadius == 0 || yRadius == 0) return 0;
    UI_RECT clipped;
    if (!ClipToScreen(clipped, clip, x - xRadius, y - yRadius, x + xRadius, y + yRadius)) return 0;
    int start = startAngle, end = endAngle;
    while (start < 0)
    {
        start += 360;
        end += 360;
    }
    if (start > 360) start %= 360;
    while (end < 0)
        end += 360;
    if (end > 360) end %= 360;
    int sweep = end - start;
    if (end < start) sweep += 360;
    // The library counts angles in tenths of a degree.
    const auto from = static_cast<std::int16_t>(start * 10);
    const auto span = static_cast<std::int16_t>(sweep * 10);
    BeginUpdate(screenId, clipped);
    SetColors(palette, xorDraw);
    ForEachArea(screenId, clipped,
                [&](const UI_RECT &)
                {
                    if (start == 0 && end == 360)
                        GfxDrawEllipse(x, y, xRadius, yRadius, fill ? fillWord : lineWord);
                    else if (fill)
                        GfxDrawEllipticPie(x, y, xRadius, yRadius, from, span, fillWord);
                    else
                        GfxDrawEllipticArc(x, y, xRadius, yRadius, from, span, lineWord);
                });
    return EndUpdate(screenId);
}

// [SECTION] Polygons

std::int16_t UI_GRAPHIC_SCREEN::DrawPolygon(std::int32_t screenId, std::int16_t pointCount,
                                            const std::int16_t *points, const UI_COLOR_SET *palette,
                                            bool fill, bool xorDraw, const UI_RECT *clip)
{
    if (!palette || !points || pointCount <= 0) return 0;
    int left = 4095, top = 4095, right = 0, bottom = 0;
    for (int i = 0; i < pointCount; ++i)
    {
        left = std::min<int>(left, points[2 * i]);
        right = std::max<int>(right, points[2 * i]);
        top = std::min<int>(top, points[2 * i + 1]);
        bottom = std::max<int>(bottom, points[2 * i + 1]);
    }
    UI_RECT clipped;
    if (!ClipToScreen(clipped, clip, left, top, right, bottom)) return 0;
    BeginUpdate(screenId, clipped);
    SetColors(palette, xorDraw);
    ForEachArea(screenId, clipped,
                [&](const UI_RECT &)
                { GfxDrawPolygon(0, 0, points, pointCount, fill ? fillWord : lineWord); });
    return EndUpdate(screenId);
}

// [SECTION] Outlines

std::int16_t UI_GRAPHIC_SCREEN::XorOutlineChange(const UI_RECT &oldArea, const UI_RECT &newArea, std::int32_t,
                                                 const UI_RECT *clip)
{
    if (oldArea == newArea) return 0;
    UI_RECT both;
    if (!ClipToScreen(both, nullptr, std::min(oldArea.left, newArea.left), std::min(oldArea.top, newArea.top),
                      std::max(oldArea.right, newArea.right), std::max(oldArea.bottom, newArea.bottom)))
        return 0;
    BeginUpdate(SCREEN_ID_DIRECT, both);
    SetColors(xorPalette, true);
    if (clip)
        GfxSetClip(clip->left, clip->top, clip->right, clip->bottom);
    else
        GfxClipToScreen();
    // Drawn by xor, the old frame goes and the new one shows.
    GfxDrawBox(oldArea.left, oldArea.top, oldArea.right, oldArea.bottom, lineWord);
    GfxDrawBox(newArea.left, newArea.top, newArea.right, newArea.bottom, lineWord);
    return EndUpdate(SCREEN_ID_DIRECT);
}

// [SECTION] Text

int UI_GRAPHIC_SCREEN::PrepareText(const TRV_ICHAR *text, int length, std::uint16_t font, int &hotStart,
                                   int &hotEnd)
{
    int kept = 0;
    int hotIndex = -1;
    const bool marks = !(font & FONT_HOT_KEYS_AS_TEXT);
    for (int i = 0; i < length; ++i)
    {
        TRV_ICHAR ch = text[i];
        if (marks && IsHotKeyMark(ch))
        {
            if (i + 1 < length && text[i + 1] == ch)
                ++i; // a doubled mark shows once
            else
            {
                // The last single mark names the hot key: the character after it.
                if (i + 1 < length) hotIndex = kept;
                continue;
            }
        }
        if (ch == TAB || ch == u'\r' || ch == u'\n') ch = u' ';
        textBuffer[kept++] = ch;
    }
    textBuffer[kept] = 0;
    hotStart = 0;
    hotEnd = -1;
    if (hotIndex >= 0)
    {
        const auto plain = static_cast<std::uint16_t>(font | FONT_HOT_KEYS_AS_TEXT);
        const TRV_ICHAR hot[2] = {textBuffer[hotIndex], 0};
        textBuffer[hotIndex] = 0;
        hotStart = hotIndex ? MeasureTextWidth(textBuffer, SCREEN_ID_DIRECT, plain) : 0;
        textBuffer[hotIndex] = hot[0];
        hotEnd = hotStart + MeasureTextWidth(hot, SCREEN_ID_DIRECT, plain) - 1;
    }
    return kept;
}

std::int16_t UI_GRAPHIC_SCREEN::DrawText(std::int32_t screenId, std::int16_t x, std::int16_t y,
                                         const TRV_ICHAR *text, const UI_COLOR_SET *palette,
                                         std::int16_t length, bool fill, bool xorDraw, const UI_RECT *clip,
                                         std::uint16_t font)
{
    if (!text || !text[0] || !palette) return 0;
    int count = TextLength(text);
    if (length >= 0) count = std::min<int>(count, length);
    count = std::min(count, GRAPHIC_TEXT_MAXIMUM);
    int hotStart = 0, hotEnd = -1;
    const int kept = PrepareText(text, count, font, hotStart, hotEnd);

    SelectFont(font);
    const std::int16_t width =
        MeasureTextWidth(textBuffer, screenId, static_cast<std::uint16_t>(font | FONT_HOT_KEYS_AS_TEXT));
    const std::int16_t height = MeasureTextHeight(textBuffer, screenId, font);
    UI_RECT clipped;
    if (!ClipToScreen(clipped, clip, x, y, x + width, y + height)) return 0;
    BeginUpdate(screenId, clipped);
    SetColors(palette, xorDraw);
    UFontSetColors(xorDraw ? XOR_TEXT_COLOUR : static_cast<std::uint16_t>(foreColor),
                   fill && !xorDraw ? static_cast<std::uint16_t>(backColor) : NO_TEXT_BACKGROUND);
    const auto underline = static_cast<std::int16_t>(y + height);
    ForEachArea(screenId, clipped,
                [&](const UI_RECT &)
                {
                    UFontOutText(x, y, textBuffer, static_cast<std::int16_t>(kept));
                    if (hotEnd >= hotStart)
                        GfxDrawLine(static_cast<std::int16_t>(x + hotStart), underline,
                                    static_cast<std::int16_t>(x + hotEnd), underline, lineWord);
                });
    return EndUpdate(screenId);
}

// [SECTION] Measuring

std::int16_t UI_GRAPHIC_SCREEN::MeasureTextHeight(const TRV_ICHAR *, std::int32_t, std::uint16_t font)
{
    SelectFont(font);
    if (currentFontHeight) return currentFontHeight;
    return GfxTextHeight(0);
}

std::int16_t UI_GRAPHIC_SCREEN::MeasureTextWidth(const TRV_ICHAR *text, std::int32_t, std::uint16_t font)
{
    if (!text || !text[0]) return 0;
    SelectFont(font);
    const int length = TextLength(text);
    int width = UFontTextWidth(text, static_cast<std::int16_t>(length));
    const bool marks = !(font & FONT_HOT_KEYS_AS_TEXT);
    for (int i = 0; i < length; ++i)
    {
        const TRV_ICHAR ch = text[i];
        if (marks && IsHotKeyMark(ch))
        {
            // Every mark is taken off; of a doubled one the second stays.
            width -= UFontTextWidth(&text[i], 1);
            if (i + 1 < length && text[i + 1] == ch) ++i;
        }
        else if (ch == TAB)
        {
            // DrawText shows a tab as a blank, so it measures as one: what follows it
            // is placed, filled after and scrolled where it is drawn.
            const TRV_ICHAR blank = u' ';
            width += UFontTextWidth(&blank, 1) - UFontTextWidth(&text[i], 1);
        }
    }
    return static_cast<std::int16_t>(width);
}
