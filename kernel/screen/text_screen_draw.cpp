// The text display: lines, rectangles (fills, frames, the block shadow), outlines, text
// and measuring.
//
// Sections: box characters; colours; lines; rectangles; outlines; text; measuring.

#include "kernel/screen/text_screen.hpp"

#include "foundation/text/character_map.hpp"
#include "foundation/text/string.hpp"

#include <algorithm>
#include <cstring>

namespace
{

// [SECTION] Box characters

enum CORNER
{
    // The order matters: each value is the column index into cornerCharacters and
    // BOX_BYTES::corner, and the four converted bytes are stored in the same order.
    TOP_LEFT,
    TOP_RIGHT,
    BOTTOM_LEFT,
    BOTTOM_RIGHT
};

// [0] single lines (width 1), [1] double lines (width 2).
const TRV_ICHAR cornerCharacters[2][4] = {{0x250C, 0x2510, 0x2514, 0x2518}, {0x2554, 0x2557, 0x255A, 0x255D}};
// Indexed by line width less one, as the corners are, so a width must be known to be 1 or 2 before
// it is used here.
const TRV_ICHAR horizontalCharacters[2] = {0x2500, 0x2550};
const TRV_ICHAR verticalCharacters[2] = {0x2502, 0x2551};
constexpr TRV_ICHAR LOWER_HALF_BLOCK = 0x2584;
constexpr TRV_ICHAR UPPER_HALF_BLOCK = 0x2580;
constexpr TRV_ICHAR FULL_BLOCK = 0x2588;

// The code-page bytes of the box characters, converted once for each character map.
struct BOX_BYTES
{
    // The map pointer and a copy of its name together tell which map the bytes belong to.
    // Comparing both means the bytes are also converted again when the same map object takes
    // another name.
    const TRV_CHARACTER_MAP *map = nullptr;
    TRV_ICHAR mapName[TRV_CHARACTER_MAP::NAME_SIZE] = {};
    std::uint8_t corner[2][4] = {};
    std::uint8_t horizontal[2] = {};
    std::uint8_t vertical[2] = {};
    std::uint8_t lowerHalf = 0, upperHalf = 0, full = 0;
};

// Pre: map is not null. A cell holds one byte, so whatever follows the first byte of the converted
// character is dropped.
std::uint8_t FirstByte(const TRV_CHARACTER_MAP *map, TRV_ICHAR ch)
{
    return static_cast<std::uint8_t>(map->ToHardwareChar(ch)[0]);
}

// The result refers to one shared table that is refilled in place when the map changes. Fetch it
// again for each drawing operation instead of keeping the reference.
const BOX_BYTES &Boxes()
{
    static BOX_BYTES boxes;
    const TRV_CHARACTER_MAP *map = TRV_CHARACTER_MAP::Global();
    // The start-up map gives way to the code set's own map after the screen exists, so
    // the bytes follow the map in use.
    if (boxes.map == map && CompareText(boxes.mapName, map->name) == 0) return boxes;
    boxes.map = map;
    // The text is copied, not the pointer: the next call must compare against the name as it was
    // when the bytes were made.
    CopyTextWithin(boxes.mapName, map->name, TRV_CHARACTER_MAP::NAME_SIZE);
    for (int w = 0; w < 2; ++w)
    {
        for (int c = 0; c < 4; ++c)
            boxes.corner[w][c] = FirstByte(map, cornerCharacters[w][c]);
        boxes.horizontal[w] = FirstByte(map, horizontalCharacters[w]);
        boxes.vertical[w] = FirstByte(map, verticalCharacters[w]);
    }
    boxes.lowerHalf = FirstByte(map, LOWER_HALF_BLOCK);
    boxes.upperHalf = FirstByte(map, UPPER_HALF_BLOCK);
    boxes.full = FirstByte(map, FULL_BLOCK);
    return boxes;
}

// Covers the attribute and leaves the character byte alone. Inverting with it twice restores the
// cell: 0x1F41 becomes 0xE041 and then 0x1F41 again.
constexpr std::uint16_t ATTRIBUTE_MASK = 0xFF00;

// The character goes in the low byte and the attribute in the high byte: byte 0x41 with attribute
// 0x1F gives 0x1F41.
std::uint16_t CellValue(std::uint8_t byte, std::uint8_t attribute)
{
    return static_cast<std::uint16_t>(byte | attribute << 8);
}

// All four edges belong to the area, as everywhere in this source: a rectangle with left equal to
// right is one column wide.
bool Contains(const UI_RECT &area, int column, int line)
{
    return column >= area.left && column <= area.right && line >= area.top && line <= area.bottom;
}

// Areas that do not meet give a rectangle with its edges crossed: columns 0 to 4 and 6 to 9 give
// left 6, right 4. The caller has to test for that before using the result.
UI_RECT Intersection(const UI_RECT &a, const UI_RECT &b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The smallest rectangle around both, which may take in cells that belong to neither.
UI_RECT Union(const UI_RECT &a, const UI_RECT &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

// [SECTION] Colours

std::int16_t UI_TEXT_SCREEN::ColorOf(const UI_COLOR_SET *palette, bool)
{
    // One attribute holds foreground and background together, so the second argument makes no
    // difference. Without a palette the attribute is 0.
    if (!palette) return 0;
    return static_cast<std::int16_t>(monochrome ? palette->monoAttribute : palette->colourAttribute);
}

// [SECTION] Lines

// Pre: the piece lies on the screen.
void UI_TEXT_SCREEN::Paint(const UI_RECT &piece, std::uint16_t value, bool xorDraw)
{
    for (int line = piece.top; line <= piece.bottom; ++line)
        for (int column = piece.left; column <= piece.right; ++column)
        {
            std::uint16_t &cell = Cell(column, line);
            // With xorDraw the value passed in is ignored and the character stays, so drawing the
            // same piece a second time undoes the first.
            cell = xorDraw ? static_cast<std::uint16_t>(cell ^ ATTRIBUTE_MASK) : value;
        }
}

// The line is painted as the rectangle between its end points. Box characters serve only
// horizontal and vertical lines of width 1 or 2; in every other case the palette's fill character
// covers that whole rectangle.
std::int16_t UI_TEXT_SCREEN::DrawLine(std::int32_t screenId, std::int16_t column1, std::int16_t line1,
                                      std::int16_t column2, std::int16_t line2, const UI_COLOR_SET *palette,
                                      std::int16_t width, bool xorDraw, const UI_RECT *clip)
{
    if (!palette || !cells) return 0;
    // Each axis is put in order by itself because clipping and Paint work from left to right and
    // top to bottom. The rectangle between the two points stays the same.
    if (column1 > column2) std::swap(column1, column2);
    if (line1 > line2) std::swap(line1, line2);
    UI_RECT clipped;
    if (!ClipToScreen(clipped, clip, column1, line1, column2, line2)) return 0;
    const BOX_BYTES &boxes = Boxes();
    std::uint8_t byte;
    // A line of a single cell meets both conditions and becomes horizontal, since this test comes
    // first.
    if (line1 == line2 && (width == 1 || width == 2))
        byte = boxes.horizontal[width - 1];
    else if (column1 == column2 && (width == 1 || width == 2))
        byte = boxes.vertical[width - 1];
    else
        byte = HardwareByte(palette->fill);
    const std::uint16_t value = CellValue(byte, Attribute(palette));
    return ForEachAreaPart(
        screenId, clipped, [&](const UI_RECT &piece) { Paint(piece, value, xorDraw); }, xorDraw);
}

// [SECTION] Rectangles

std::int16_t UI_TEXT_SCREEN::DrawRectangle(std::int32_t screenId, std::int16_t left, std::int16_t top,
                                           std::int16_t right, std::int16_t bottom,
                                           const UI_COLOR_SET *palette, std::int16_t width, bool fill,
                                           bool xorDraw, const UI_RECT *clip)
{
    UI_RECT clipped;
    if (!cells || !ClipToScreen(clipped, clip, left, top, right, bottom)) return 0;
    // A missing palette is the request for a shadow, not an error. This must come before the
    // palette is read below; width, fill and xorDraw have no effect on a shadow.
    if (!palette) return DrawShadow(screenId, left, top, right, bottom, clipped);
    // A rectangle one line high is painted with the fill character even when fill is false.
    // DrawFrame therefore never gets one, and has to guard only against a frame one column wide.
    if (fill || top == bottom)
    {
        const std::uint16_t value = CellValue(HardwareByte(palette->fill), Attribute(palette));
        return ForEachAreaPart(
            screenId, clipped, [&](const UI_RECT &piece) { Paint(piece, value, xorDraw); }, xorDraw);
    }
    return DrawFrame(screenId, left, top, right, bottom, palette, width, xorDraw, clip, clipped);
}

// The shadow of a window: one cell wide down the right side and half a cell high along
// the bottom, starting half a cell below the top and one cell right of the left edge.
// It keeps each cell's background. It lies outside the window's own areas, on what is
// behind the window: the areas of windows in front of it keep their cells.
std::int16_t UI_TEXT_SCREEN::DrawShadow(std::int32_t screenId, std::int16_t left, std::int16_t top,
                                        std::int16_t right, std::int16_t bottom, const UI_RECT &clipped)
{
    std::vector<UI_RECT> inFront;
    // Order 0 stands for an owner without a place in the order. Nothing can then be said to lie in
    // front of it, the list stays empty and no cell is held back.
    if (const std::uint32_t drawer = AreaOrderOf(static_cast<std::uint32_t>(screenId)); drawer != 0)
        for (UI_LIST_NODE *element = first; element; element = element->next)
        {
            const auto *node = static_cast<const UI_RECT_NODE *>(element);
            if (AreaOrderOf(node->ownerId) > drawer) inFront.push_back(node->region);
        }
    // Shade writes straight into the cells without going through ForEachAreaPart, so the update
    // that brings the change to video memory has to be opened here.
    BeginUpdate(screenId, clipped);
    Shade({left, top, right, bottom}, clipped, &inFront);
    // Remembered so that CastShadowsAgain can repeat it when a window behind later draws over
    // these cells.
    KeepShadow(static_cast<std::uint32_t>(screenId), {left, top, right, bottom}, clipped);
    return EndUpdate(screenId);
}

void UI_TEXT_SCREEN::Shade(const UI_RECT &window, UI_RECT c, const std::vector<UI_RECT> *kept)
{
    const BOX_BYTES &boxes = Boxes();
    auto shade = [&](int column, int line, std::uint8_t block)
    {
        // CastShadowsAgain passes no list: its piece already lies within the areas of the window
        // that drew, so there is nothing to spare.
        if (kept)
            for (const UI_RECT &area : *kept)
                if (Contains(area, column, line)) return;
        std::uint16_t &cell = Cell(column, line);
        // The background half of the attribute stays and the foreground becomes 0, black:
        // attribute 0x1F turns into 0x10.
        cell = CellValue(block, static_cast<std::uint8_t>((cell >> 8) & 0xF0));
    };
    auto shows = [&](int column, int line, std::uint8_t block)
    { return (Cell(column, line) & 0xFF) == block; };

    const int left = window.left, top = window.top, right = window.right, bottom = window.bottom;
    if (Contains(c, right, top))
    {
        // Looks at what the cell shows before it is overwritten. An upper half left by another
        // shadow and the lower half due here fill the cell together.
        const bool joins = shows(right, top, boxes.upperHalf) || shows(right, top, boxes.full);
        shade(right, top, joins ? boxes.full : boxes.lowerHalf);
        // The top cell is done; without this step the loop down the side would replace its half
        // block with a full one.
        ++c.top;
    }
    if (right >= c.left && right <= c.right)
    {
        // Stops one line short because the last line of c may be the bottom row of the shadow,
        // which takes half blocks.
        for (int line = c.top; line < c.bottom; ++line)
            shade(right, line, boxes.full);
        if (bottom > c.bottom && c.bottom >= c.top) shade(right, c.bottom, boxes.full);
    }
    // Leaves the bottom row's first cell unshaded, which sets the shadow one cell to the right.
    if (left >= c.left && left <= c.right) ++c.left;
    if (bottom >= c.top && bottom <= c.bottom)
    {
        for (int column = c.left; column <= c.right; ++column)
        {
            // Half blocks that meet make a full one.
            const bool joins = shows(column, bottom, boxes.lowerHalf) || shows(column, bottom, boxes.full);
            shade(column, bottom, joins ? boxes.full : boxes.upperHalf);
        }
    }
}

void UI_TEXT_SCREEN::KeepShadow(std::uint32_t ownerId, const UI_RECT &window, const UI_RECT &clipped)
{
    for (CAST_SHADOW &shadow : castShadows)
    {
        if (shadow.ownerId != ownerId) continue;
        // A window drawn again in parts casts its shadow in parts.
        shadow.clipped = shadow.window == window ? Union(shadow.clipped, clipped) : clipped;
        // Set only after the comparison above, which needs the previous rectangle.
        shadow.window = window;
        return;
    }
    castShadows.push_back({ownerId, window, clipped});
}

void UI_TEXT_SCREEN::CastShadowsAgain(std::int32_t screenId, const UI_RECT &piece)
{
    if (castShadows.empty()) return;
    const std::uint32_t drawer = AreaOrderOf(static_cast<std::uint32_t>(screenId));
    // The window in front, drawing itself, is the common case: no shadow lies on it.
    if (drawer != 0 && drawer == lastAreaOrder) return;
    // Holds pointers into castShadows, which stay valid because Shade adds and removes no entries.
    std::vector<std::pair<std::uint32_t, const CAST_SHADOW *>> inFront;
    for (const CAST_SHADOW &shadow : castShadows)
    {
        const UI_RECT c = Intersection(piece, shadow.clipped);
        if (c.IsEmpty() || (c.right < shadow.window.right && c.bottom < shadow.window.bottom)) continue;
        const std::uint32_t order = AreaOrderOf(shadow.ownerId);
        // A drawer without a place has order 0, so the shadow of every owner that has one counts
        // as in front of it.
        if (order > drawer) inFront.emplace_back(order, &shadow);
    }
    // From the back, as a full redraw casts them: shadows that meet join.
    std::sort(inFront.begin(), inFront.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[order, shadow] : inFront)
        Shade(shadow->window, Intersection(piece, shadow->clipped));
}

std::int16_t UI_TEXT_SCREEN::DrawFrame(std::int32_t screenId, std::int16_t left, std::int16_t top,
                                       std::int16_t right, std::int16_t bottom, const UI_COLOR_SET *palette,
                                       std::int16_t width, bool xorDraw, const UI_RECT *clip,
                                       const UI_RECT &clipped)
{
    // Each edge opens an update of its own through ForEachAreaPart. This outer one makes them
    // nested, so video memory is written once for the whole frame and not edge by edge.
    BeginUpdate(screenId, clipped);
    bool drew = false;
    const BOX_BYTES &boxes = Boxes();
    const std::uint8_t attribute = Attribute(palette);
    // Lines of width 1 and 2 take the box characters, any other the fill character.
    const bool boxed = width == 1 || width == 2;
    const std::uint8_t fillByte = HardwareByte(palette->fill);
    // Each edge is clipped by itself, since part of the frame may lie outside clip while the rest
    // is visible. An edge clipped away entirely is skipped and does not count as drawn.
    auto edge = [&](int fromColumn, int fromLine, int toColumn, int toLine, std::uint8_t byte)
    {
        UI_RECT part;
        if (!ClipToScreen(part, clip, fromColumn, fromLine, toColumn, toLine)) return;
        const std::uint16_t value = CellValue(byte, attribute);
        drew |=
            ForEachAreaPart(
                screenId, part, [&](const UI_RECT &piece) { Paint(piece, value, xorDraw); }, xorDraw) != 0;
    };
    // The edges leave out the corners, so that each cell of the frame is drawn once and
    // an xor frame inverts every cell of its outline exactly once.
    if (left < right - 1)
    {
        const std::uint8_t byte = boxed ? boxes.horizontal[width - 1] : fillByte;
        edge(left + 1, top, right - 1, top, byte);
        edge(left + 1, bottom, right - 1, bottom, byte);
    }
    if (top < bottom - 1)
    {
        const std::uint8_t byte = boxed ? boxes.vertical[width - 1] : fillByte;
        edge(left, top + 1, left, bottom - 1, byte);
        // In a frame one column wide both sides are the same cells; a second xor would turn them
        // back.
        if (right != left) edge(right, top + 1, right, bottom - 1, byte);
    }
    const int kind = width == 2 ? 1 : 0;
    const struct
    {
        std::int16_t column, line;
        CORNER corner;
        // False for the right-hand corners of a frame one column wide. Drawn again, they would
        // overwrite the left corners, or cancel them under xor.
        bool distinct;
    } corners[] = {{left, top, TOP_LEFT, true},
                   {right, top, TOP_RIGHT, right != left},
                   {left, bottom, BOTTOM_LEFT, true},
                   {right, bottom, BOTTOM_RIGHT, right != left}};
    for (const auto &corner : corners)
        if (corner.distinct)
            edge(corner.column, corner.line, corner.column, corner.line, boxes.corner[kind][corner.corner]);
    // Must run even when no edge was drawn, to balance the BeginUpdate above.
    const std::int16_t ended = EndUpdate(screenId);
    return drew ? ended : 0;
}

// [SECTION] Outlines

std::int16_t UI_TEXT_SCREEN::XorOutlineChange(const UI_RECT &oldArea, const UI_RECT &newArea, std::int32_t,
                                              const UI_RECT *clip)
{
    if (oldArea == newArea || !cells) return 0;
    UI_RECT covered;
    if (!ClipToScreen(covered, clip, std::min(oldArea.left, newArea.left), std::min(oldArea.top, newArea.top),
                      std::max(oldArea.right, newArea.right), std::max(oldArea.bottom, newArea.bottom)))
        return 0;
    // Cells lying on both outlines are inverted twice and keep their look. Widening columns 0 to 5
    // into 0 to 8 on the same lines leaves the shared top row as it was, shows columns 6 to 8 and
    // removes the old right side. The cells are changed directly, whoever owns the area.
    auto invertOutline = [&](const UI_RECT &r)
    {
        // An empty old area thus only shows the new outline, and an empty new area only removes
        // the old one.
        if (r.IsEmpty()) return;
        for (int line = std::max(r.top, covered.top); line <= std::min(r.bottom, covered.bottom); ++line)
        {
            // Compared with r itself, not with the clipped limits, so an outline cut off by the
            // clip gets no false edge along the cut.
            const bool edgeRow = line == r.top || line == r.bottom;
            for (int column = std::max(r.left, covered.left); column <= std::min(r.right, covered.right);
                 ++column)
                if (edgeRow || column == r.left || column == r.right) Cell(column, line) ^= ATTRIBUTE_MASK;
        }
    };
    BeginUpdate(SCREEN_ID_DESKTOP, covered);
    invertOutline(oldArea);
    invertOutline(newArea);
    return EndUpdate(SCREEN_ID_DESKTOP);
}

// [SECTION] Text

std::int16_t UI_TEXT_SCREEN::DrawText(std::int32_t screenId, std::int16_t column, std::int16_t line,
                                      const TRV_ICHAR *text, const UI_COLOR_SET *palette, std::int16_t length,
                                      bool fill, bool xorDraw, const UI_RECT *clip, std::uint16_t font)
{
    if (!text || !text[0] || !palette || !cells) return 0;
    // At most 255 characters, and never past the text's end.
    constexpr int MAX_CHARACTERS = 255;
    TRV_ICHAR buffer[MAX_CHARACTERS + 1];
    // A negative length means up to the end of the text.
    const int wanted = length < 0 ? MAX_CHARACTERS : std::min<int>(length, MAX_CHARACTERS);
    int count = 0;
    while (count < wanted && text[count])
    {
        buffer[count] = text[count];
        ++count;
    }
    buffer[count] = 0;
    // Done after the copy, so length counts the marks too: length 3 of "&OK" draws the two cells
    // "OK".
    if (!(font & FONT_HOT_KEYS_AS_TEXT)) StripHotKeyMarks(buffer);
    for (TRV_ICHAR *c = buffer; *c; ++c)
        if (*c == u'\t' || *c == u'\r' || *c == u'\n') *c = u' ';

    // The marks are already gone, so what is left must be measured as plain text. Otherwise the
    // "&" that remains of "&&" would be taken for a mark again and the text would come out a cell
    // short.
    const int width =
        MeasureTextWidth(buffer, screenId, static_cast<std::uint16_t>(font | FONT_HOT_KEYS_AS_TEXT));
    UI_RECT clipped;
    if (width <= 0 || !ClipToScreen(clipped, clip, column, line, column + width - 1, line)) return 0;

    // Two bytes per character at most, and the terminator.
    char bytes[2 * MAX_CHARACTERS + 1];
    TRV_CHARACTER_MAP::Global()->ToHardwareText(buffer, bytes, false, static_cast<int>(sizeof(bytes)));
    const int byteCount = static_cast<int>(std::strlen(bytes));
    const std::uint8_t attribute = Attribute(palette);
    return ForEachAreaPart(
        screenId, clipped,
        [&](const UI_RECT &piece)
        {
            for (int x = piece.left; x <= piece.right; ++x)
            {
                // Counted from the start of the text, not of the piece: with the text at column 10
                // and a piece from column 13, the first byte shown is number 3. A piece can
                // therefore begin anywhere in the text, even on the second byte of a character.
                const int k = x - column;
                if (k < 0 || k >= byteCount) continue;
                const auto byte = static_cast<std::uint8_t>(bytes[k]);
                // The clipped rectangle is one line high, so the piece's top is the text's line.
                std::uint16_t &cell = Cell(x, piece.top);
                // The attribute already in the cell. Xor flips only its foreground bits, 0x1F to
                // 0x10, and unlike Paint still replaces the character. Without fill its background
                // is kept: palette attribute 0x0F over 0x1E gives 0x1F.
                const auto old = static_cast<std::uint8_t>(cell >> 8);
                std::uint8_t shown;
                if (xorDraw)
                    shown = static_cast<std::uint8_t>(old ^ 0x0F);
                else if (fill)
                    shown = attribute;
                else // the old background shows through a palette background of 0
                    shown = static_cast<std::uint8_t>(attribute | (old & 0xF0));
                cell = CellValue(byte, shown);
            }
        },
        xorDraw);
}

// [SECTION] Measuring

std::int16_t UI_TEXT_SCREEN::MeasureTextHeight(const TRV_ICHAR *, std::int32_t, std::uint16_t)
{
    return 1;
}

// Counts cells, one for each code-page byte. "&OK" measures 2, and "A&&B" measures 3 because the
// doubled mark counts once. DrawText relies on this matching what StripHotKeyMarks leaves.
std::int16_t UI_TEXT_SCREEN::MeasureTextWidth(const TRV_ICHAR *text, std::int32_t, std::uint16_t font)
{
    if (!text || !text[0]) return 0;
    const TRV_CHARACTER_MAP *map = TRV_CHARACTER_MAP::Global();
    const bool keepMarks = (font & FONT_HOT_KEYS_AS_TEXT) != 0;
    // Wider than the result, so that a very long text is held at 32767 at the end and does not
    // wrap to a negative width.
    long width = 0;
    for (const TRV_ICHAR *c = text; *c; ++c)
    {
        width += map->HardwareCharLength(*c);
        // The marks go as StripHotKeyMarks removes them: a single one vanishes, a doubled
        // one shows once.
        if (!keepMarks && (*c == u'&' || *c == u'~'))
        {
            // Takes back the cell just added for the mark itself.
            --width;
            // Only two equal marks make a doubled one. In "&~" each is a single mark and both
            // vanish.
            if (c[1] == *c)
            {
                ++c;
                width += map->HardwareCharLength(*c);
            }
        }
    }
    return static_cast<std::int16_t>(std::min<long>(width, 32767));
}
