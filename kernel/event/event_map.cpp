// Sections:
//   Lookups            EventMapLookup, RawEventType, EventMapMayApply
//   Default event map  window objects, string fields, windows, buttons, lists, groups,
//                      combo boxes, text fields, the desktop
//   Hot-key map
//   Indexes            the built-in maps' rows by the event they apply to
#include "kernel/event/event_map.hpp"

#include "kernel/window/object_ids.hpp"
#include "kernel/window/window_object.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <tuple>
#include <utility>

// ---------------------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------------------

namespace
{

// The choice among the rows that apply to an event, offered in table order.
class CHOICE
{
public:
    CHOICE(EVENT_TYPE eventType, std::int16_t id0, std::int16_t id1, std::int16_t id2, std::int16_t id3,
           std::int16_t id4)
        : result(eventType), asking(id0), bases{id1, id2, id3, id4}
    {
    }

    // Takes row into account; true when it decides (a row for the asking class).
    bool Offer(const UI_EVENT_BINDING &row)
    {
        if (row.objectId == asking)
        {
            result = row.logical;
            return true;
        }
        for (int level = 0; level < bestLevel; ++level)
        {
            if (row.objectId == bases[level])
            {
                result = row.logical;
                bestLevel = level;
                break;
            }
        }
        return false;
    }

    EVENT_TYPE result;

private:
    std::int16_t asking;
    std::int16_t bases[4];
    int bestLevel = 4;
};

// What a row is matched on: the event's type, its hardware code and its modifiers, exactly.
template <typename EVENT> constexpr auto Key(const EVENT &event)
{
    return std::tuple(event.eventType, event.hardwareCode, event.modifierFlags);
}

bool Applies(const UI_EVENT_BINDING &row, const UI_EVENT &event)
{
    return Key(row) == Key(event);
}

// The rows of an indexed map that apply to event, in table order.
std::span<const std::uint8_t> IndexedRows(const UI_EVENT_BINDING *map, std::span<const std::uint8_t> index,
                                          const UI_EVENT &event);
// The index of map when it is one of the built-in maps, else an empty one.
std::span<const std::uint8_t> IndexOf(const UI_EVENT_BINDING *map);

} // namespace

EVENT_TYPE EventMapLookup(const UI_EVENT_BINDING *map, const UI_EVENT &event, std::int16_t id0,
                          std::int16_t id1, std::int16_t id2, std::int16_t id3, std::int16_t id4)
{
    if (event.eventType >= 100) return event.eventType;
    if (!map) map = UI_WINDOW_OBJECT::defaultEventMap;
    if (!map) return event.eventType;

    CHOICE choice(event.eventType, id0, id1, id2, id3, id4);
    // Every window object looks its events up in the built-in maps, most of them events
    // that no row applies to: those maps are searched through their indexes.
    if (const std::span<const std::uint8_t> index = IndexOf(map); !index.empty())
    {
        for (std::uint8_t row : IndexedRows(map, index, event))
            if (choice.Offer(map[row])) break;
        return choice.result;
    }
    for (const UI_EVENT_BINDING *row = map; row->objectId != ID_END; ++row)
        if (Applies(*row, event) && choice.Offer(*row)) break;
    return choice.result;
}

EVENT_TYPE RawEventType(const UI_EVENT &event)
{
    return event.eventType;
}

bool EventMapMayApply(const UI_EVENT_BINDING *map, const UI_EVENT &event)
{
    if (event.eventType >= 100) return false;
    if (!map) map = UI_WINDOW_OBJECT::defaultEventMap;
    if (!map) return false;
    const std::span<const std::uint8_t> index = IndexOf(map);
    if (index.empty()) return true;
    // The index is in the order of the rows' event types: its first and last bound them.
    return event.eventType >= map[index.front()].eventType && event.eventType <= map[index.back()].eventType;
}

// ---------------------------------------------------------------------------------------
// Default event map
// ---------------------------------------------------------------------------------------

namespace
{

constexpr EVENT_TYPE K = DEV_KEYBOARD;
constexpr EVENT_TYPE M = DEV_MOUSE;
constexpr std::uint16_t SHIFT = MODIFIER_SHIFT;
constexpr std::uint16_t CTRL = MODIFIER_CTRL;
constexpr std::uint16_t SHIFT_CTRL = MODIFIER_SHIFT | MODIFIER_CTRL;

} // namespace

// Mouse codes: (buttons down | buttons changed << 4) << 8 | the BIOS shift state, so
// 0x1100 is a left press, 0x0100 the left button held, 0x1000 its release, 0x1104 a left
// press with Ctrl. Grey keys are the cursor block of an enhanced keyboard (character
// 0xE0).
constexpr UI_EVENT_BINDING DEFAULT_EVENT_MAP[DEFAULT_EVENT_MAP_ROWS + 1] = {
    // Every window object
    {ID_WINDOW_OBJECT, ACT_ACTIVATE, K, 0x1C0D, 0},
    {ID_WINDOW_OBJECT, ACT_ACTIVATE, K, 0xE00D, 0},
    {ID_WINDOW_OBJECT, ACT_ACTIVATE, K, 0x1C0A, CTRL},
    {ID_WINDOW_OBJECT, ACT_ACTIVATE, K, 0xE00A, CTRL},
    {ID_WINDOW_OBJECT, ACT_CANCEL, K, 0x011B, 0},
    {ID_WINDOW_OBJECT, ACT_POINTER_MOVE, M, 0x0000, 0},
    {ID_WINDOW_OBJECT, ACT_PRESS_BEGIN, M, 0x1100, 0},
    {ID_WINDOW_OBJECT, ACT_PRESS_BEGIN, M, 0x1104, 0},
    {ID_WINDOW_OBJECT, SYS_NONE, M, 0x3300, 0}, // both buttons pressed together
    {ID_WINDOW_OBJECT, ACT_PRESS_CONTINUE, M, 0x0100, 0},
    {ID_WINDOW_OBJECT, ACT_PRESS_CONTINUE, M, 0x0300, 0},
    {ID_WINDOW_OBJECT, ACT_PRESS_END, M, 0x1000, 0},
    {ID_WINDOW_OBJECT, ACT_PRESS_END, M, 0x1200, 0},
    {ID_WINDOW_OBJECT, ACT_PRESS_END, M, 0x3000, 0},
    {ID_WINDOW_OBJECT, ACT_UP, K, 0x48E0, 0},
    {ID_WINDOW_OBJECT, ACT_UP, K, 0x4800, 0},
    {ID_WINDOW_OBJECT, ACT_DOWN, K, 0x50E0, 0},
    {ID_WINDOW_OBJECT, ACT_DOWN, K, 0x5000, 0},
    {ID_WINDOW_OBJECT, ACT_LEFT, K, 0x4BE0, 0},
    {ID_WINDOW_OBJECT, ACT_LEFT, K, 0x4B00, 0},
    {ID_WINDOW_OBJECT, ACT_RIGHT, K, 0x4DE0, 0},
    {ID_WINDOW_OBJECT, ACT_RIGHT, K, 0x4D00, 0},
    {ID_WINDOW_OBJECT, ACT_PREVIOUS, K, 0x0F00, SHIFT},
    {ID_WINDOW_OBJECT, ACT_PREVIOUS, K, 0x5900, SHIFT},
    {ID_WINDOW_OBJECT, ACT_NEXT, K, 0x0F09, 0},
    {ID_WINDOW_OBJECT, ACT_NEXT, K, 0x4000, 0},
    {ID_WINDOW_OBJECT, ACT_HELP, K, 0x3B00, 0},
    {ID_WINDOW_OBJECT, ACT_ALT_PRESS_BEGIN, M, 0x2200, 0},
    {ID_WINDOW_OBJECT, ACT_ALT_PRESS_CONTINUE, M, 0x0200, 0},
    {ID_WINDOW_OBJECT, ACT_ALT_PRESS_END, M, 0x2000, 0},
    {ID_WINDOW_OBJECT, ACT_DRAG_COPY, M, 0x0104, 0},
    {ID_WINDOW_OBJECT, ACT_DROP_COPY, M, 0x1004, 0},

    // String fields (and through their chains the other text fields)
    {ID_STRING, ACT_MARK_TOGGLE, K, 0x6200, CTRL},
    {ID_STRING, ACT_MARK_BEGIN, M, 0x1100, 0},
    {ID_STRING, ACT_MARK_BEGIN, M, 0x1104, 0},
    {ID_STRING, ACT_MARK_CONTINUE, M, 0x0100, 0},
    {ID_STRING, ACT_MARK_END, M, 0x1000, 0},
    {ID_STRING, ACT_CUT, K, 0x532E, SHIFT},
    {ID_STRING, ACT_CUT, K, 0x53E0, SHIFT},
    // Ctrl+F6 without its modifier: no keyboard event has it, so the row never applies.
    {ID_STRING, ACT_CUT, K, 0x6300, 0},
    {ID_STRING, ACT_COPY, K, 0x92E0, CTRL},
    {ID_STRING, ACT_COPY, K, 0x9200, CTRL},
    {ID_STRING, ACT_PASTE, K, 0x6500, CTRL},
    {ID_STRING, ACT_PASTE, K, 0x5230, SHIFT},
    {ID_STRING, ACT_PASTE, K, 0x52E0, SHIFT},
    {ID_STRING, ACT_BACKSPACE, K, 0x0E08, 0},
    {ID_STRING, ACT_DELETE, K, 0x5300, 0},
    {ID_STRING, ACT_DELETE, K, 0x53E0, 0},
    {ID_STRING, ACT_DELETE_WORD, K, 0x9300, CTRL},
    {ID_STRING, ACT_DELETE_WORD, K, 0x93E0, CTRL},
    {ID_STRING, ACT_WORD_LEFT, K, 0x7300, CTRL},
    {ID_STRING, ACT_WORD_LEFT, K, 0x73E0, CTRL},
    {ID_STRING, ACT_WORD_LEFT, K, 0x9B00, 0}, // Alt+Left
    {ID_STRING, ACT_WORD_RIGHT, K, 0x7400, CTRL},
    {ID_STRING, ACT_WORD_RIGHT, K, 0x74E0, CTRL},
    {ID_STRING, ACT_WORD_RIGHT, K, 0x9D00, 0}, // Alt+Right
    {ID_STRING, ACT_LINE_START, K, 0x4700, 0},
    {ID_STRING, ACT_LINE_START, K, 0x47E0, 0},
    {ID_STRING, ACT_LINE_START, K, 0x7700, CTRL},
    {ID_STRING, ACT_LINE_START, K, 0x77E0, CTRL},
    {ID_STRING, ACT_LINE_END, K, 0x4F00, 0},
    {ID_STRING, ACT_LINE_END, K, 0x4FE0, 0},
    {ID_STRING, ACT_LINE_END, K, 0x7500, CTRL},
    {ID_STRING, ACT_LINE_END, K, 0x75E0, CTRL},
    {ID_STRING, ACT_INSERT_TOGGLE, K, 0x5200, 0},
    {ID_STRING, ACT_INSERT_TOGGLE, K, 0x52E0, 0},
    {ID_STRING, ACT_PAGE_UP, K, 0x4900, 0},
    {ID_STRING, ACT_PAGE_UP, K, 0x49E0, 0},
    {ID_STRING, ACT_PAGE_DOWN, K, 0x5100, 0},
    {ID_STRING, ACT_PAGE_DOWN, K, 0x51E0, 0},
    {ID_STRING, ACT_MARK_UP, K, 0x4838, SHIFT},
    {ID_STRING, ACT_MARK_UP, K, 0x48E0, SHIFT},
    {ID_STRING, ACT_MARK_DOWN, K, 0x5032, SHIFT},
    {ID_STRING, ACT_MARK_DOWN, K, 0x50E0, SHIFT},
    {ID_STRING, ACT_MARK_LEFT, K, 0x4B34, SHIFT},
    {ID_STRING, ACT_MARK_LEFT, K, 0x4BE0, SHIFT},
    {ID_STRING, ACT_MARK_RIGHT, K, 0x4D36, SHIFT},
    {ID_STRING, ACT_MARK_RIGHT, K, 0x4DE0, SHIFT},
    {ID_STRING, ACT_MARK_LINE_START, K, 0x4737, SHIFT},
    {ID_STRING, ACT_MARK_LINE_START, K, 0x47E0, SHIFT},
    {ID_STRING, ACT_MARK_LINE_END, K, 0x4F31, SHIFT},
    {ID_STRING, ACT_MARK_LINE_END, K, 0x4FE0, SHIFT},
    {ID_STRING, ACT_MARK_LINE_END, K, 0x4FE0, SHIFT},
    {ID_STRING, ACT_MARK_PAGE_UP, K, 0x4939, SHIFT},
    {ID_STRING, ACT_MARK_PAGE_UP, K, 0x49E0, SHIFT},
    {ID_STRING, ACT_MARK_PAGE_DOWN, K, 0x5133, SHIFT},
    {ID_STRING, ACT_MARK_PAGE_DOWN, K, 0x51E0, SHIFT},
    {ID_STRING, ACT_MARK_WORD_LEFT, K, 0x7300, SHIFT_CTRL},
    {ID_STRING, ACT_MARK_WORD_LEFT, K, 0x73E0, SHIFT_CTRL},
    {ID_STRING, ACT_MARK_WORD_RIGHT, K, 0x7400, SHIFT_CTRL},
    {ID_STRING, ACT_MARK_WORD_RIGHT, K, 0x74E0, SHIFT_CTRL},

    // Windows
    {ID_WINDOW, ACT_PAGE_UP, K, 0x4900, 0},
    {ID_WINDOW, ACT_PAGE_UP, K, 0x49E0, 0},
    {ID_WINDOW, ACT_PAGE_DOWN, K, 0x5100, 0},
    {ID_WINDOW, ACT_PAGE_DOWN, K, 0x51E0, 0},
    {ID_WINDOW, ACT_TOP, K, 0x4700, 0},
    {ID_WINDOW, ACT_TOP, K, 0x47E0, 0},
    {ID_WINDOW, ACT_BOTTOM, K, 0x4F00, 0},
    {ID_WINDOW, ACT_BOTTOM, K, 0x4FE0, 0},
    {ID_WINDOW, ACT_MOVE, K, 0x6E00, 0},    // Alt+F7
    {ID_WINDOW, ACT_SIZE, K, 0x6F00, 0},    // Alt+F8
    {ID_WINDOW, SYS_RESTORE, K, 0x6C00, 0}, // Alt+F5
    {ID_WINDOW, SYS_MENU_KEY, K, 0x4400, 0},
    {ID_WINDOW, ACT_NEXT_CHILD, K, 0x6300, CTRL},
    {ID_WINDOW, ACT_NEXT_CHILD, K, 0x9400, CTRL},
    {ID_WINDOW, SYS_CHILD_CLOSE, K, 0x6100, CTRL},

    // Buttons, lists, groups, combo boxes
    {ID_BUTTON, ACT_ACTIVATE, K, 0x1C0D, 0},
    {ID_BUTTON, ACT_ACTIVATE, K, 0xE00D, 0},
    {ID_BUTTON, ACT_ACTIVATE, K, 0x3920, 0},
    {ID_LIST, ACT_ACTIVATE, K, 0x1C0D, 0},
    {ID_LIST, ACT_ACTIVATE, K, 0xE00D, 0},
    {ID_GROUP, ACT_ACTIVATE, K, 0x3920, 0},
    {ID_COMBO_BOX, ACT_ACTIVATE, K, 0x3E00, 0}, // F4
    {ID_COMBO_BOX, ACT_ACTIVATE, K, 0xA000, 0}, // Alt+Down

    // Multi-line text fields: Enter stays a raw key, a line break
    {ID_TEXT, DEV_KEYBOARD, K, 0x1C0D, 0},
    {ID_TEXT, DEV_KEYBOARD, K, 0xE00D, 0},
    {ID_TEXT, ACT_TOP, K, 0x7700, CTRL},
    {ID_TEXT, ACT_TOP, K, 0x77E0, CTRL},
    {ID_TEXT, ACT_TOP, K, 0x8400, CTRL},
    {ID_TEXT, ACT_TOP, K, 0x84E0, CTRL},
    {ID_TEXT, ACT_BOTTOM, K, 0x7500, CTRL},
    {ID_TEXT, ACT_BOTTOM, K, 0x75E0, CTRL},
    {ID_TEXT, ACT_BOTTOM, K, 0x7600, CTRL},
    {ID_TEXT, ACT_BOTTOM, K, 0x76E0, CTRL},
    {ID_TEXT, ACT_INSERT_TOGGLE, K, 0x5200, 0},
    {ID_TEXT, ACT_INSERT_TOGGLE, K, 0x52E0, 0},

    // The desktop
    {ID_WINDOW_MANAGER, ACT_DRAG_MOVE, M, 0x0100, 0},
    {ID_WINDOW_MANAGER, ACT_DRAG_MOVE, M, 0x0300, 0},
    {ID_WINDOW_MANAGER, ACT_DRAG_COPY, M, 0x0104, 0},
    {ID_WINDOW_MANAGER, ACT_DROP_MOVE, M, 0x1000, 0},
    {ID_WINDOW_MANAGER, ACT_DROP_MOVE, M, 0x3000, 0},
    {ID_WINDOW_MANAGER, ACT_DROP_MOVE, M, 0x1200, 0},
    {ID_WINDOW_MANAGER, ACT_DROP_COPY, M, 0x1004, 0},
    {ID_WINDOW_MANAGER, ACT_PRESS_BEGIN, M, 0x2200, 0},
    {ID_WINDOW_MANAGER, ACT_PRESS_BEGIN, M, 0x1104, 0},
    {ID_WINDOW_MANAGER, ACT_PRESS_CONTINUE, M, 0x0200, 0},
    {ID_WINDOW_MANAGER, ACT_PRESS_END, M, 0x2000, 0},
    {ID_WINDOW_MANAGER, ACT_QUIT_REQUEST, K, 0x5600, SHIFT}, // Shift+F3
    {ID_WINDOW_MANAGER, ACT_QUIT_REQUEST, K, 0x0000, CTRL},  // Ctrl+Break
    {ID_WINDOW_MANAGER, ACT_QUIT_REQUEST, K, 0x2E03, CTRL},  // Ctrl+C
    {ID_WINDOW_MANAGER, SYS_CLOSE_TEMPORARY, K, 0x011B, 0},
    {ID_WINDOW_MANAGER, SYS_CLOSE, K, 0x5700, SHIFT},   // Shift+F4
    {ID_WINDOW_MANAGER, SYS_CLOSE, K, 0x6B00, 0},       // Alt+F4
    {ID_WINDOW_MANAGER, SYS_CLOSE, K, 0x3D00, 0},       // F3
    {ID_WINDOW_MANAGER, SYS_REPAINT, K, 0x3F00, 0},     // F5
    {ID_WINDOW_MANAGER, ACT_NEXT_WINDOW, K, 0x6D00, 0}, // Alt+F6
    // Ctrl+Tab without its modifier: no keyboard event has it, so the row never applies.
    {ID_WINDOW_MANAGER, ACT_NEXT_WINDOW, K, 0x9400, 0},
    {ID_WINDOW_MANAGER, ACT_MOVE, K, 0x6E00, 0},
    {ID_WINDOW_MANAGER, ACT_SIZE, K, 0x6F00, 0},
    {ID_WINDOW_MANAGER, ACT_HELP, K, 0x6800, 0}, // Alt+F1

    {ID_END, 0, 0, 0, 0},
};

static_assert(DEFAULT_EVENT_MAP[DEFAULT_EVENT_MAP_ROWS].objectId == ID_END &&
                  DEFAULT_EVENT_MAP[DEFAULT_EVENT_MAP_ROWS - 1].objectId != ID_END,
              "the default event map has its rows and one closing row");

// ---------------------------------------------------------------------------------------
// Hot-key map
// ---------------------------------------------------------------------------------------

namespace
{

constexpr UI_EVENT_BINDING HotKey(std::uint16_t code, int character)
{
    return {ID_WINDOW_OBJECT, static_cast<EVENT_TYPE>(character), K, code, 0};
}

} // namespace

constexpr UI_EVENT_BINDING DEFAULT_HOT_KEY_MAP[DEFAULT_HOT_KEY_MAP_ROWS + 1] = {
    HotKey(0x3400, HOT_KEY_SYSTEM),   // Alt+.
    HotKey(0x3920, HOT_KEY_SYSTEM),   // Alt+Space
    HotKey(0x8200, HOT_KEY_MINIMIZE), // Alt+-
    HotKey(0x4A00, HOT_KEY_MINIMIZE), // Alt+keypad -
    HotKey(0x7000, HOT_KEY_MINIMIZE), // Alt+F9
    HotKey(0x8300, HOT_KEY_MAXIMIZE), // Alt+=
    HotKey(0x4E00, HOT_KEY_MAXIMIZE), // Alt+keypad +
    HotKey(0x7100, HOT_KEY_MAXIMIZE), // Alt+F10
    HotKey(0x1000, 'q'),
    HotKey(0x1100, 'w'),
    HotKey(0x1200, 'e'),
    HotKey(0x1300, 'r'),
    HotKey(0x1400, 't'),
    HotKey(0x1500, 'y'),
    HotKey(0x1600, 'u'),
    HotKey(0x1700, 'i'),
    HotKey(0x1800, 'o'),
    HotKey(0x1900, 'p'),
    HotKey(0x1E00, 'a'),
    HotKey(0x1F00, 's'),
    HotKey(0x2000, 'd'),
    HotKey(0x2100, 'f'),
    HotKey(0x2200, 'g'),
    HotKey(0x2300, 'h'),
    HotKey(0x2400, 'j'),
    HotKey(0x2500, 'k'),
    HotKey(0x2600, 'l'),
    HotKey(0x2C00, 'z'),
    HotKey(0x2D00, 'x'),
    HotKey(0x2E00, 'c'),
    HotKey(0x2F00, 'v'),
    HotKey(0x3000, 'b'),
    HotKey(0x3100, 'n'),
    HotKey(0x3200, 'm'),
    HotKey(0x7800, '1'),
    HotKey(0x7900, '2'),
    HotKey(0x7A00, '3'),
    HotKey(0x7B00, '4'),
    HotKey(0x7C00, '5'),
    HotKey(0x7D00, '6'),
    HotKey(0x7E00, '7'),
    HotKey(0x7F00, '8'),
    HotKey(0x8000, '9'),
    HotKey(0x8100, '0'),
    {ID_END, 0, 0, 0, 0},
};

static_assert(DEFAULT_HOT_KEY_MAP[DEFAULT_HOT_KEY_MAP_ROWS].objectId == ID_END &&
                  DEFAULT_HOT_KEY_MAP[DEFAULT_HOT_KEY_MAP_ROWS - 1].objectId != ID_END,
              "the hot-key map has its rows and one closing row");

// ---------------------------------------------------------------------------------------
// Indexes
// ---------------------------------------------------------------------------------------

namespace
{

// The order of the index: by event type, hardware code and modifiers, then table order.
constexpr bool RowBefore(const UI_EVENT_BINDING &a, std::size_t aRow, const UI_EVENT_BINDING &b,
                         std::size_t bRow)
{
    return std::pair(Key(a), aRow) < std::pair(Key(b), bRow);
}

// The row numbers of a built-in map of ROWS rows (the closing row left out) in the index's
// order, made when the program is compiled.
template <std::size_t ROWS>
constexpr std::array<std::uint8_t, ROWS> MakeIndex(const UI_EVENT_BINDING (&map)[ROWS + 1])
{
    static_assert(ROWS <= 256, "a row number of the index is one byte");
    std::array<std::uint8_t, ROWS> index{};
    for (std::size_t row = 0; row < ROWS; ++row)
        index[row] = static_cast<std::uint8_t>(row);
    std::sort(index.begin(), index.end(),
              [&map](std::uint8_t a, std::uint8_t b) { return RowBefore(map[a], a, map[b], b); });
    return index;
}

constexpr auto DEFAULT_EVENT_INDEX = MakeIndex<DEFAULT_EVENT_MAP_ROWS>(DEFAULT_EVENT_MAP);
constexpr auto DEFAULT_HOT_KEY_INDEX = MakeIndex<DEFAULT_HOT_KEY_MAP_ROWS>(DEFAULT_HOT_KEY_MAP);

std::span<const std::uint8_t> IndexOf(const UI_EVENT_BINDING *map)
{
    if (map == DEFAULT_EVENT_MAP) return DEFAULT_EVENT_INDEX;
    if (map == DEFAULT_HOT_KEY_MAP) return DEFAULT_HOT_KEY_INDEX;
    return {};
}

std::span<const std::uint8_t> IndexedRows(const UI_EVENT_BINDING *map, std::span<const std::uint8_t> index,
                                          const UI_EVENT &event)
{
    const auto before = [map](std::uint8_t row, const UI_EVENT &wanted)
    { return Key(map[row]) < Key(wanted); };
    const auto first = std::lower_bound(index.begin(), index.end(), event, before);
    auto last = first;
    while (last != index.end() && Applies(map[*last], event))
        ++last;
    return {first, last};
}

} // namespace
