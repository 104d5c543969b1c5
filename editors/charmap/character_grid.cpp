// TWB_CHARACTER_GRID: the page's 256 codes in 16 columns (the high digit of the low byte)
// and 16 rows (the low digit), with a band of labels "0" to "F" along the top and the left.
#include "editors/charmap/string_editor.hpp"

#include "editor/shell/service_protocol.hpp"
#include "foundation/text/character_map.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/event/mouse.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/object_ids.hpp"

namespace
{

// Hot-key markers drawn as text, in the system font.
constexpr std::uint16_t GRID_FONT = 0x1001;
constexpr std::uint16_t LEFT_RELEASED = 0x1000;
// The middle dot that stands in text mode for a code whose character the screen's character set
// can't show.
constexpr TRV_ICHAR NOT_SHOWN = 0x00B7;

// The page is asked of the root object at each use, not kept here, so drawing and pressing go by
// the root's current answer. It is 0 when the object has no root above it or the root leaves the
// value unwritten.
std::int16_t PageOf(UI_WINDOW_OBJECT *object)
{
    std::int16_t page = 0;
    if (UI_WINDOW_OBJECT *root = object->RootObject(); root && root != object)
        root->Query(TWB_QUERY_GET_PAGE, &page);
    return page;
}

// Codes run down the columns: page 4, column 1, row 3 gives 1024 + 16 + 3 = 1043, or 0x0413.
std::uint16_t CodeOf(std::int16_t page, int column, int row)
{
    return static_cast<std::uint16_t>(page * 256 + column * 16 + row);
}

} // namespace

// The cell sizes are worked out in Layout on attach or relayout, and the cell area in Draw.
TWB_CHARACTER_GRID::TWB_CHARACTER_GRID(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height)
    : UI_WINDOW_OBJECT(left, top, width, height, 0, 0)
{
    flags |= OBJF_BORDER;
    status |= OBJS_DISPLAY_ONLY;
    advancedFlags |= OBJA_NEVER_CURRENT;
}

// Finds whether the screen's character set has the character by a round trip, to hardware text and
// back. Without a map, and for code 0, the character is returned as it came.
TRV_ICHAR TWB_CHARACTER_GRID::Shown(TRV_ICHAR character)
{
    const TRV_CHARACTER_MAP *map = TRV_CHARACTER_MAP::Global();
    if (!map || !character) return character;
    // The code page keeps tab, line feed, form feed and carriage return as themselves,
    // but the screen draws its picture of the byte (the form feed's is the female sign).
    if (character < 0x0020 || (character >= 0x007F && character < 0x00A0)) return NOT_SHOWN;
    const TRV_ICHAR one[2] = {character, 0};
    char bytes[4] = {};
    map->ToHardwareText(one, bytes, false, static_cast<int>(sizeof(bytes)));
    TRV_ICHAR back[3] = {};
    map->ToUnicodeInto(back, bytes, 1);
    // A character that the map replaced by another, or that came back as more than one, fails the
    // comparison and gets the dot.
    return back[0] == character && back[1] == 0 ? character : NOT_SHOWN;
}

// Divides what the label band leaves of the region into 16 equal cells each way, then pulls in the
// right and bottom edges to drop the remainder. With a band of 20 and a width of 360, a cell is
// 340 / 16 = 21 wide and right becomes left + 356. That width, 357, gives 21 again, so repeated
// calls don't shrink the grid further.
void TWB_CHARACTER_GRID::Layout()
{
    if (!display) return;
    const std::int16_t cy = display->textMode ? 1 : display->cellHeight;
    const std::int16_t w = static_cast<std::int16_t>(region.right - region.left + 1);
    const std::int16_t h = static_cast<std::int16_t>(region.bottom - region.top + 1);
    cellHeight = display->textMode ? 1 : static_cast<std::int16_t>((h - cy) / 16);
    cellWidth = static_cast<std::int16_t>((w - cy) / 16);
    // CodeAt divides by both sizes, so neither may be 0, however small the region.
    if (cellHeight < 1) cellHeight = 1;
    if (cellWidth < 1) cellWidth = 1;
    region.right = static_cast<std::int16_t>(region.left + cy + 16 * cellWidth);
    region.bottom = static_cast<std::int16_t>(region.top + cy + 16 * cellHeight);
}

// The code under point, or -1 on the labels or outside the cells. The result is 32 bits wide so
// that -1 stays distinct from code 0xFFFF. It relies on the cell area left by the last Draw.
std::int32_t TWB_CHARACTER_GRID::CodeAt(const UI_POINT &point, std::int16_t page) const
{
    if (point.column < cellArea.left || point.column > cellArea.right || point.line < cellArea.top ||
        point.line > cellArea.bottom)
        return -1;
    const int column = (point.column - cellArea.left) / cellWidth;
    const int row = (point.line - cellArea.top) / cellHeight;
    // In text mode the cell area runs one position past the last cell: with cells 3 wide, an
    // offset of 48 gives column 16.
    if (column >= 16 || row >= 16) return -1;
    return CodeOf(page, column, row);
}

EVENT_TYPE TWB_CHARACTER_GRID::Draw(const UI_EVENT &, EVENT_TYPE ccode)
{
    if (!display || !screenId) return ccode;
    static const TRV_ICHAR LABELS[] = u"0123456789ABCDEF";
    const std::int16_t page = PageOf(this);
    display->BeginUpdate(screenId, region);
    palette = &solidPalettes[15];
    display->DrawRectangle(screenId, region.left, region.top, region.right, region.bottom, palette, 0, true, false,
                           &clipRegion);
    const UI_COLOR_SET *labelPalette = &solidPalettes[7];
    const UI_COLOR_SET *characterPalette = &solidPalettes[0];
    TRV_ICHAR one[2] = {0, 0};
    if (display->textMode)
    {
        const std::int16_t dx = static_cast<std::int16_t>(cellWidth / 2 - 1);
        for (int i = 0; i < 16; ++i)
        {
            one[0] = LABELS[i];
            display->DrawText(screenId, static_cast<std::int16_t>(region.left + 2 + i * cellWidth),
                              region.top, one, labelPalette, 1, false, false, &clipRegion, GRID_FONT);
            display->DrawText(screenId, region.left, static_cast<std::int16_t>(region.top + 1 + i * cellHeight), one,
                              labelPalette, 1, false, false, &clipRegion, GRID_FONT);
        }
        for (int column = 0; column < 16; ++column)
            for (int row = 0; row < 16; ++row)
            {
                // Code 0 makes an empty string here, so its cell stays blank.
                one[0] = Shown(CodeOf(page, column, row));
                // The row is added unscaled because Layout fixes the cell height at 1 in text
                // mode.
                display->DrawText(screenId, static_cast<std::int16_t>(region.left + 1 + column * cellWidth + dx),
                                  static_cast<std::int16_t>(region.top + 1 + row), one, characterPalette, 1, false,
                                  false, &clipRegion, GRID_FONT);
            }
        cellArea = {static_cast<std::int16_t>(region.left + 1), static_cast<std::int16_t>(region.top + 1),
                    region.right, region.bottom};
    }
    else
    {
        const std::int16_t cx = display->cellWidth, cy = display->cellHeight;
        const std::int16_t dx = static_cast<std::int16_t>(cellWidth / 2 - cx);
        // Centres the column labels in the band: a band of 20 and text 16 high leave 2 above.
        const std::int16_t dy = static_cast<std::int16_t>((cy - display->MeasureTextHeight(u"0", screenId, 1)) / 2);
        for (int i = 0; i < 16; ++i)
        {
            one[0] = LABELS[i];
            display->DrawText(screenId, static_cast<std::int16_t>(region.left + cy + 1 + i * cellWidth + dx),
                              static_cast<std::int16_t>(region.top + dy), one, labelPalette, 1, false, false,
                              &clipRegion, GRID_FONT);
            display->DrawText(screenId, static_cast<std::int16_t>(region.left + dx),
                              static_cast<std::int16_t>(region.top + cy + 1 + i * cellHeight), one, labelPalette, 1,
                              false, false, &clipRegion, GRID_FONT);
        }
        display->DrawRectangle(screenId, static_cast<std::int16_t>(region.left + cy),
                               static_cast<std::int16_t>(region.top + cy), region.right, region.bottom,
                               characterPalette, 1, false, false, &clipRegion);
        // The cells lie inside the frame just drawn, so a press on the frame hits no code.
        cellArea = {static_cast<std::int16_t>(region.left + cy + 1), static_cast<std::int16_t>(region.top + cy + 1),
                    static_cast<std::int16_t>(region.right - 1), static_cast<std::int16_t>(region.bottom - 1)};
        for (int k = 1; k < 16; ++k)
        {
            // Each line takes the last pixel row of its cell: with cells 20 high the first is at
            // offset 19, and the next cell starts at 20.
            const auto y = static_cast<std::int16_t>(cellArea.top + k * cellHeight - 1);
            display->DrawLine(screenId, cellArea.left, y, cellArea.right, y, labelPalette, 1, false, &clipRegion);
        }
        for (int column = 0; column < 16; ++column)
            for (int row = 0; row < 16; ++row)
            {
                one[0] = CodeOf(page, column, row);
                display->DrawText(screenId, static_cast<std::int16_t>(cellArea.left + column * cellWidth + dx),
                                  static_cast<std::int16_t>(cellArea.top + row * cellHeight), one,
                                  characterPalette, 1, false, false, &clipRegion, GRID_FONT);
            }
        // Drawn after the characters, the vertical lines stay whole where a glyph reaches over its
        // cell's edge.
        for (int k = 1; k < 16; ++k)
        {
            const auto x = static_cast<std::int16_t>(cellArea.left + k * cellWidth - 1);
            display->DrawLine(screenId, x, cellArea.top, x, cellArea.bottom, labelPalette, 1, false, &clipRegion);
        }
    }
    display->EndUpdate(screenId);
    return ccode;
}

EVENT_TYPE TWB_CHARACTER_GRID::HandleEvent(const UI_EVENT &event)
{
    EVENT_TYPE ccode = TranslateEvent(event, ID_WINDOW, true);
    // A release of the left button counts as the end of a press whatever the event translation
    // made of it.
    if (RawEventType(event) == DEV_MOUSE && event.hardwareCode == LEFT_RELEASED) ccode = ACT_PRESS_END;
    switch (ccode)
    {
    case ACT_PRESS_BEGIN:
    {
        UI_WINDOW_OBJECT::HandleEvent(event);
        // The result is -1 off the cells, so the test below turns away both that and code 0.
        const std::int32_t code = CodeAt(event.detail.point, PageOf(this));
        // Code 0 would end the text it went into.
        if (code > 0 && inputManager)
        {
            const auto character = static_cast<std::uint16_t>(code);
            // The character is queued, not inserted directly, so whoever takes the event handles
            // it after those already waiting. It travels both as the event's code and in its key
            // information.
            inputManager->PostEvent(UI_EVENT(TWB_EVENT_INSERT_CHARACTER, character, UI_KEY_INFO{0, character}),
                                    POST_AT_BACK);
        }
        return ACT_PRESS_BEGIN;
    }
    // Dragging and releasing stop here without reaching the base class, so one press posts at most
    // one character.
    case ACT_PRESS_CONTINUE:
    case ACT_PRESS_END:
        return ccode;
    case SYS_RELAYOUT:
    case SYS_ATTACH:
    {
        const EVENT_TYPE answer = UI_WINDOW_OBJECT::HandleEvent(event);
        // Layout comes after the base class, so that it measures the region as that handling left
        // it and its trimmed edges are not overwritten.
        Layout();
        return answer;
    }
    default:
        return UI_WINDOW_OBJECT::HandleEvent(event);
    }
}
