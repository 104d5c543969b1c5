// The text display: construction, areas, block moves, updates and the mouse pointer.
//
// Sections: construction; areas; blocks; updates; the pointer.

#include "kernel/screen/text_screen.hpp"

#include "foundation/text/character_map.hpp"
#include "kernel/system/hardware.hpp"

#include <algorithm>
#include <memory>
#include <new>

namespace
{

// The video modes of a monochrome adapter, or of a colour adapter with the colour off.
bool IsMonochromeMode(int mode)
{
    return mode == 0 || mode == 2 || mode == 5 || mode == 6 || mode == 7;
}

// Code pages whose DOS keeps the last line for itself.
bool KeepsLastLine(int codePage)
{
    return codePage == 932 || codePage == 942 || codePage == 949;
}

} // namespace

// [SECTION] Construction

UI_TEXT_SCREEN::UI_TEXT_SCREEN(std::int16_t videoModeWanted)
    : UI_SCREEN(1, u"DOS", u"TEXT"), mode(videoModeWanted)
{
    const std::int16_t codePage = DosCodePage();
    SetCodeSetNameOfCodePage(codePage);

    updateDepth = 0;
    busy = 0;
    SetupTextScreen(mode, lines, columns);
    monochrome = IsMonochromeMode(mode) ? 1 : 0;
    cellWidth = cellHeight = 1;
    spaceAbove = spaceBelow = 0;

    if (columns <= 0 || lines <= 0) return;
    cells =
        new (std::nothrow) std::uint16_t[static_cast<std::size_t>(columns) * static_cast<std::size_t>(lines)];
    if (!cells) return;
    const auto blank =
        static_cast<std::uint16_t>(HardwareByte(backgroundPalette->fill) | Attribute(backgroundPalette) << 8);
    std::fill_n(cells, columns * lines, blank);
    RefreshTextRows(0, 0, static_cast<std::int16_t>(columns - 1), static_cast<std::int16_t>(lines - 1),
                    cells);

    InsertBefore(nullptr, new (std::nothrow)
                              UI_RECT_NODE(SCREEN_ID_DESKTOP, 0, 0, static_cast<std::int16_t>(columns - 1),
                                           static_cast<std::int16_t>(lines - 1)));
    ready = 1;
    if (KeepsLastLine(codePage)) --lines;
}

UI_TEXT_SCREEN::~UI_TEXT_SCREEN()
{
    if (ready)
    {
        delete[] cells;
        cells = nullptr;
        RestoreTextScreen();
    }
}

std::uint8_t UI_TEXT_SCREEN::HardwareByte(TRV_ICHAR ch)
{
    return static_cast<std::uint8_t>(TRV_CHARACTER_MAP::Global()->ToHardwareChar(ch)[0]);
}

// [SECTION] Areas

std::int16_t UI_TEXT_SCREEN::AssignScreenArea(std::int32_t screenId, std::int16_t left, std::int16_t top,
                                              std::int16_t right, std::int16_t bottom)
{
    const auto owner = static_cast<std::uint32_t>(screenId);
    if (left <= 0 && top <= 0 && right >= columns - 1 && bottom >= lines - 1)
    {
        // The windows given an area since the last time are all given one again after
        // this; the shadows of the others, which are gone, go too.
        castShadows.erase(std::remove_if(castShadows.begin(), castShadows.end(),
                                         [&](const CAST_SHADOW &shadow)
                                         { return AreaOrderOf(shadow.ownerId) == 0; }),
                          castShadows.end());
        areaOrder.clear();
        OrderArea(owner,
                  {0, 0, static_cast<std::int16_t>(columns - 1), static_cast<std::int16_t>(lines - 1)});
        DeleteAll();
        InsertBefore(nullptr,
                     new (std::nothrow) UI_RECT_NODE(owner, 0, 0, static_cast<std::int16_t>(columns - 1),
                                                     static_cast<std::int16_t>(lines - 1)));
        return 1;
    }
    UI_RECT area;
    if (right < left || bottom < top || !ClipToScreen(area, nullptr, left, top, right, bottom)) return 0;
    Exclude(owner, area, false);
    InsertBefore(nullptr, new (std::nothrow) UI_RECT_NODE(owner, area));
    OrderArea(owner, area);
    return 1;
}

void UI_TEXT_SCREEN::OrderArea(std::uint32_t ownerId, const UI_RECT &area)
{
    // A shadow cast by a window somewhere else, or of another size, is gone: the
    // window's area is its rectangle less the shadow's column and line.
    auto stale = [&](const CAST_SHADOW &shadow)
    {
        if (shadow.ownerId != ownerId) return false;
        UI_RECT inside;
        return !ClipToScreen(inside, nullptr, shadow.window.left, shadow.window.top, shadow.window.right - 1,
                             shadow.window.bottom - 1) ||
               !(inside == area);
    };
    castShadows.erase(std::remove_if(castShadows.begin(), castShadows.end(), stale), castShadows.end());
    for (auto &[owner, order] : areaOrder)
        if (owner == ownerId)
        {
            order = ++lastAreaOrder;
            return;
        }
    areaOrder.emplace_back(ownerId, ++lastAreaOrder);
}

std::uint32_t UI_TEXT_SCREEN::AreaOrderOf(std::uint32_t ownerId) const
{
    for (const auto &[owner, order] : areaOrder)
        if (owner == ownerId) return order;
    return 0;
}

// [SECTION] Blocks

std::int16_t UI_TEXT_SCREEN::MoveBlock(const UI_RECT &area, std::int16_t newLeft, std::int16_t newTop,
                                       std::int32_t screenId)
{
    const int width = area.right - area.left + 1;
    const int height = area.bottom - area.top + 1;
    const int newRight = newLeft + width - 1;
    const int newBottom = newTop + height - 1;
    UI_RECT covered;
    if (!ClipToScreen(covered, nullptr, std::min<int>(area.left, newLeft), std::min<int>(area.top, newTop),
                      std::max<int>(area.right, newRight), std::max<int>(area.bottom, newBottom)))
        return 0;
    BeginUpdate(screenId, covered);
    // Only the part of the block that is on the screen has contents; it goes through a
    // copy so that overlapping places move correctly.
    UI_RECT source;
    if (!area.IsEmpty() && ClipToScreen(source, nullptr, area.left, area.top, area.right, area.bottom))
    {
        const int sourceWidth = source.Width();
        std::unique_ptr<std::uint16_t[]> block(
            new (std::nothrow) std::uint16_t[static_cast<std::size_t>(sourceWidth) * source.Height()]);
        if (block)
        {
            std::uint16_t *out = block.get();
            for (int line = source.top; line <= source.bottom; ++line)
                for (int column = source.left; column <= source.right; ++column)
                    *out++ = Cell(column, line);
            const std::uint16_t *in = block.get();
            for (int line = source.top; line <= source.bottom; ++line)
                for (int column = source.left; column <= source.right; ++column, ++in)
                {
                    const int toColumn = column - area.left + newLeft;
                    const int toLine = line - area.top + newTop;
                    if (OnScreen(toColumn, toLine)) Cell(toColumn, toLine) = *in;
                }
        }
    }
    return EndUpdate(screenId);
}

// [SECTION] Updates

bool UI_TEXT_SCREEN::PointerInside(const UI_RECT &area) const
{
    const UI_RECT &pointer = pointerImages[POINTER_IMAGE_MOUSE].area;
    return pointer.left >= area.left && pointer.left <= area.right && pointer.top >= area.top &&
           pointer.top <= area.bottom;
}

std::int16_t UI_TEXT_SCREEN::BeginUpdate(std::int32_t, const UI_RECT &area)
{
    --updateDepth;
    if (updateDepth == -1)
    {
        busy = 1;
        updateArea = UI_RECT{std::max<std::int16_t>(area.left, 0), std::max<std::int16_t>(area.top, 0),
                             std::min<std::int16_t>(area.right, static_cast<std::int16_t>(columns - 1)),
                             std::min<std::int16_t>(area.bottom, static_cast<std::int16_t>(lines - 1))};
        // The pointer stays off the cells being changed until the update ends.
        const UI_RECT &pointer = pointerImages[POINTER_IMAGE_MOUSE].area;
        if (PointerInside(updateArea) && OnScreen(pointer.left, pointer.top))
            ShowCharacterAt(pointer.left, pointer.top, false);
    }
    else
    {
        updateArea.left = std::max<std::int16_t>(std::min(updateArea.left, area.left), 0);
        updateArea.top = std::max<std::int16_t>(std::min(updateArea.top, area.top), 0);
        updateArea.right = std::min<std::int16_t>(std::max(updateArea.right, area.right),
                                                  static_cast<std::int16_t>(columns - 1));
        updateArea.bottom = std::min<std::int16_t>(std::max(updateArea.bottom, area.bottom),
                                                   static_cast<std::int16_t>(lines - 1));
    }
    return 1;
}

std::int16_t UI_TEXT_SCREEN::OpenUpdates() const
{
    return static_cast<std::int16_t>(updateDepth < 0 ? -updateDepth : 0);
}

std::int16_t UI_TEXT_SCREEN::EndUpdate(std::int32_t)
{
    ++updateDepth;
    if (updateDepth > 0)
    {
        updateDepth = 0; // an EndUpdate without BeginUpdate
        return 1;
    }
    if (updateDepth == 0)
    {
        if (cells && updateArea.right >= updateArea.left && updateArea.bottom >= updateArea.top)
            RefreshTextRows(updateArea.left, updateArea.top, updateArea.right, updateArea.bottom,
                            &Cell(updateArea.left, updateArea.top));
        busy = 0;
        if (PointerInside(updateArea))
        {
            const UI_RECT pointer = pointerImages[POINTER_IMAGE_MOUSE].area;
            MovePointerImage(POINTER_IMAGE_MOUSE, pointer.left, pointer.top);
        }
    }
    return 1;
}

// [SECTION] The pointer

// Pre: the cell is on the screen.
void UI_TEXT_SCREEN::ShowCharacterAt(int column, int line, bool inverted)
{
    // Walk the row from its first cell, one character (one or two cells) at a time, to
    // the character that covers the column.
    const TRV_CHARACTER_MAP *map = TRV_CHARACTER_MAP::Global();
    int start = 0;
    int size = 1;
    for (;;)
    {
        char bytes[2] = {static_cast<char>(Cell(start, line) & 0xFF),
                         start + 1 < columns ? static_cast<char>(Cell(start + 1, line) & 0xFF) : '\0'};
        size = map->HardwareCharSize(bytes, start + 1 < columns ? 2 : 1);
        if (column < start + size) break;
        start += size;
    }
    std::uint16_t shown[2];
    for (int k = 0; k < size; ++k)
    {
        shown[k] = Cell(start + k, line);
        if (inverted) shown[k] ^= 0xFF00;
    }
    RefreshTextRows(static_cast<std::int16_t>(start), static_cast<std::int16_t>(line),
                    static_cast<std::int16_t>(start + size - 1), static_cast<std::int16_t>(line), shown);
}

std::int16_t UI_TEXT_SCREEN::MovePointerImage(std::int16_t image, std::int16_t column, std::int16_t line)
{
    if (image != POINTER_IMAGE_MOUSE || busy || !cells) return 0;
    busy = 1;
    UI_RECT &area = pointerImages[POINTER_IMAGE_MOUSE].area;
    const UI_RECT old = area;
    area = UI_RECT{column, line, column, line};
    if (OnScreen(old.left, old.top)) ShowCharacterAt(old.left, old.top, false);
    if (OnScreen(column, line)) ShowCharacterAt(column, line, true);
    busy = 0;
    return 1;
}

std::int16_t UI_TEXT_SCREEN::SetPointerImage(std::int16_t image, std::int16_t column, std::int16_t line,
                                             std::int16_t, std::int16_t, const std::uint8_t *)
{
    // The mouse's cell is shown now or not at all: a refused move (an update is open) is
    // answered as such, so that the mouse draws it again later. The cursor has nothing
    // to show here, so nothing of it is lost.
    if (image != POINTER_IMAGE_MOUSE) return 1;
    return MovePointerImage(image, column, line);
}
