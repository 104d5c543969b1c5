// Event maps and hot-key maps: static tables that turn a raw key or mouse event into a
// logical code for a class of window object, searched along the object's chain of class
// ids so that a row for a derived class wins over one for its base.
//
// Sections:
//   UI_EVENT_BINDING   one row
//   Lookups            EventMapLookup, RawEventType, EventMapMayApply
//   Built-in maps      the default event map and the hot-key map
#pragma once

#include "kernel/event/event.hpp"

#include <cstdint>

// [SECTION] UI_EVENT_BINDING
// A row applies when eventType, hardwareCode and modifierFlags all equal the event's.
// A map ends with a row whose objectId is ID_END.
struct UI_EVENT_BINDING
{
    std::int16_t objectId;       // class id the row is for
    EVENT_TYPE logical;          // the code given; in a hot-key map the hot-key character
    EVENT_TYPE eventType;        // DEV_KEYBOARD or DEV_MOUSE
    std::uint16_t hardwareCode;  // scan code << 8 | character, or the mouse's buttons word
    std::uint16_t modifierFlags; // matched exactly: 0, MODIFIER_SHIFT, MODIFIER_CTRL or both
};

static_assert(sizeof(UI_EVENT_BINDING) == 10, "an event-map row is five 16-bit words");

// [SECTION] Lookups
// The logical code of event for the chain id0 (the asking class) .. id4 (its bases).
// Events of type 100 and up are already logical and come back unchanged. A row for id0
// wins at once (the first in table order); otherwise the row of the lowest level among
// id1 .. id4, the first in table order at equal level. The event's type when no row
// applies. A null map is the window objects' default event map.
EVENT_TYPE EventMapLookup(const UI_EVENT_BINDING *map, const UI_EVENT &event, std::int16_t id0,
                          std::int16_t id1, std::int16_t id2, std::int16_t id3, std::int16_t id4);
// What an event that no row translates stands for: its own type.
EVENT_TYPE RawEventType(const UI_EVENT &event);
// Whether a row of map (the default event map when null) can apply to event: when not,
// EventMapLookup gives the event's own type, whatever the chain. The system's own events,
// most of those a window object is given, are in no built-in map.
bool EventMapMayApply(const UI_EVENT_BINDING *map, const UI_EVENT &event);

// [SECTION] Built-in maps
// Row counts without the closing ID_END row.
inline constexpr int DEFAULT_EVENT_MAP_ROWS = 150;
inline constexpr int DEFAULT_HOT_KEY_MAP_ROWS = 44;

extern const UI_EVENT_BINDING DEFAULT_EVENT_MAP[DEFAULT_EVENT_MAP_ROWS + 1];
// Alt+letter and Alt+digit give the lower-case letter or the digit; the frame buttons'
// Alt keys give HOT_KEY_SYSTEM, HOT_KEY_MINIMIZE and HOT_KEY_MAXIMIZE.
extern const UI_EVENT_BINDING DEFAULT_HOT_KEY_MAP[DEFAULT_HOT_KEY_MAP_ROWS + 1];
