#include "foundation/containers/rect.hpp"

#include <algorithm>
#include <new>

namespace
{

bool Inside(const UI_RECT &node, const UI_RECT &cut)
{
    return node.left >= cut.left && node.top >= cut.top && node.right <= cut.right && node.bottom <= cut.bottom;
}

// Edges are inclusive, so rectangles that share only an edge meet.
bool Meets(const UI_RECT &node, const UI_RECT &cut)
{
    return std::max(node.left, cut.left) <= std::min(node.right, cut.right) &&
           std::max(node.top, cut.top) <= std::min(node.bottom, cut.bottom);
}

std::int16_t Add(std::int16_t value, int delta)
{
    return static_cast<std::int16_t>(value + delta);
}

} // namespace

void UI_RECT_LIST::Exclude(std::uint32_t ownerId, const UI_RECT &cut, bool reserveBelow)
{
    // A piece that cannot be allocated is area lost for drawing, never an overlap.
    auto append = [this](std::uint32_t owner, std::int16_t left, std::int16_t top, std::int16_t right,
                         std::int16_t bottom) {
        InsertBefore(nullptr, new (std::nothrow) UI_RECT_NODE(owner, left, top, right, bottom));
    };

    UI_LIST_NODE *element = first;
    while (element)
    {
        // Pieces go to the tail, so the walk reaches them too; they lie outside the cut.
        UI_LIST_NODE *following = element->next;
        auto *node = static_cast<UI_RECT_NODE *>(element);
        const UI_RECT n = node->region;
        if (Inside(n, cut))
        {
            Unlink(node);
            delete node;
        }
        else if (Meets(n, cut))
        {
            // The above and below pieces span the node's width, the side pieces only the
            // rows the cut covers; none overlaps another or the cut.
            const std::uint32_t owner = node->ownerId;
            const std::int16_t top = std::max(n.top, cut.top);
            const std::int16_t bottom = std::min(n.bottom, cut.bottom);
            if (cut.top > n.top)
                append(owner, n.left, n.top, n.right, Add(cut.top, -1));
            if (cut.bottom < n.bottom)
                append(owner, n.left, Add(cut.bottom, 1), n.right, n.bottom);
            if (cut.left > n.left)
                append(owner, n.left, top, Add(cut.left, -1), bottom);
            if (cut.right < n.right)
                append(owner, Add(cut.right, 1), top, n.right, bottom);
            Unlink(node);
            delete node;
        }
        element = following;
    }
    if (!first && reserveBelow)
        append(ownerId, cut.left, Add(cut.bottom, 10), cut.right, Add(cut.bottom, 20));
}
