// Screen rectangles with inclusive edges, and lists of disjoint rectangles that record
// what is still free or visible (the screen's area list, a window's client area).
#pragma once

#include "foundation/containers/list.hpp"

#include <cstdint>

// In display units: cells on the text display, pixels on the graphics display. Both
// edges are inside; empty when right < left or bottom < top. Copied by value.
struct UI_RECT
{
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;

    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    bool IsEmpty() const { return right < left || bottom < top; }
    bool operator==(const UI_RECT &) const = default;
};

class UI_RECT_NODE : public UI_LIST_NODE
{
public:
    UI_RECT_NODE(std::uint32_t owner, const UI_RECT &area) : ownerId(owner), region(area) {}
    UI_RECT_NODE(std::uint32_t owner, std::int16_t left, std::int16_t top, std::int16_t right,
                 std::int16_t bottom)
        : ownerId(owner), region{left, top, right, bottom}
    {
    }

    std::uint32_t ownerId; // screen id of the window object that owns the area
    UI_RECT region;
};

// Holds UI_RECT_NODEs only; its nodes never overlap one another. Unsorted: pieces are
// appended in the order Exclude makes them.
class UI_RECT_LIST : public UI_LINKED_LIST
{
public:
    UI_RECT_LIST() = default;

    // Removes the cut's area from every rectangle of the list, splitting the partly
    // covered ones into the pieces above, below, left and right of it (the pieces keep
    // their node's owner). When the list ends up empty and reserveBelow is set, it gets
    // one rectangle of the cut's width, 11 units high, 10 units below the cut, owned by
    // ownerId, so that the caller's children are still placed somewhere.
    void Exclude(std::uint32_t ownerId, const UI_RECT &cut, bool reserveBelow);
};
