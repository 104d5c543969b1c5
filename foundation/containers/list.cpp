// Sections: UI_LIST_NODE, UI_LINKED_LIST (linking, sorted insertion and sorting,
// queries, destruction), UI_POOLED_LIST.
#include "foundation/containers/list.hpp"

// ---------------------------------------------------------------------------------------
// UI_LIST_NODE
// ---------------------------------------------------------------------------------------

const char16_t *UI_LIST_NODE::TypeName() const
{
    return nullptr;
}

void *UI_LIST_NODE::Query(std::int16_t, void *, std::int16_t)
{
    return nullptr;
}

std::int16_t UI_LIST_NODE::PositionInList() const
{
    std::int16_t count = 0;
    for (const UI_LIST_NODE *node = previous; node; node = node->previous)
        ++count;
    return count;
}

// ---------------------------------------------------------------------------------------
// UI_LINKED_LIST: linking
// ---------------------------------------------------------------------------------------

bool UI_LINKED_LIST::Holds(const UI_LIST_NODE *node) const
{
    if (!node || !first)
        return false;
    const UI_LIST_NODE *head = node;
    while (head->previous)
        head = head->previous;
    return head == first;
}

UI_LIST_NODE *UI_LINKED_LIST::InsertBefore(UI_LIST_NODE *before, UI_LIST_NODE *node)
{
    if (!node)
        return nullptr;
    if (!first)
    {
        node->previous = node->next = nullptr;
        first = last = node;
        return node;
    }
    if (!before)
    {
        InsertAfter(last, node);
        return node;
    }
    node->next = before;
    node->previous = before->previous;
    if (before->previous)
        before->previous->next = node;
    else
        first = node;
    before->previous = node;
    return node;
}

void UI_LINKED_LIST::InsertAfter(UI_LIST_NODE *element, UI_LIST_NODE *node)
{
    node->previous = element;
    node->next = element->next;
    if (element->next)
        element->next->previous = node;
    element->next = node;
    if (element == last)
        last = node;
}

void UI_LINKED_LIST::InsertAtHead(UI_LIST_NODE *node)
{
    node->previous = nullptr;
    node->next = first;
    first->previous = node;
    first = node;
}

UI_LIST_NODE *UI_LINKED_LIST::Unlink(UI_LIST_NODE *node)
{
    if (!node)
        return nullptr;
    if (!Holds(node))
        return node;
    UI_LIST_NODE *following = node->next;
    if (node->previous)
        node->previous->next = node->next;
    else
        first = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        last = node->previous;
    if (current == node)
        current = nullptr;
    node->previous = node->next = nullptr;
    return following;
}

// ---------------------------------------------------------------------------------------
// UI_LINKED_LIST: sorted insertion
// ---------------------------------------------------------------------------------------

// Narrows a pair of bounds by bisection, so that the (text-comparing) compare function
// runs O(log n) times while the walk along the links stays linear. Bounds invariant:
// the lower bound sorts before the node and the upper bound after it, until they meet.
UI_LIST_NODE *UI_LINKED_LIST::InsertSorted(UI_LIST_NODE *node)
{
    if (!node)
        return nullptr;
    if (!first || !compareFunction)
        return InsertBefore(nullptr, node);
    if (compareFunction(last, node) <= 0)
    {
        InsertAfter(last, node);
        return node;
    }
    if (compareFunction(first, node) >= 0)
    {
        InsertAtHead(node);
        return node;
    }

    UI_LIST_NODE *lower = first;
    UI_LIST_NODE *upper = last;
    while (lower != upper)
    {
        // The pivot lies floor((n - 1) / 2) places after the lower bound for n elements
        // between the bounds inclusive: the lower bound itself when they are adjacent.
        UI_LIST_NODE *low = lower;
        UI_LIST_NODE *high = upper;
        while (low != high)
        {
            if (low->next != high)
                low = low->next;
            high = high->previous;
        }
        UI_LIST_NODE *pivot = low;

        const std::int16_t result = compareFunction(pivot, node);
        if (result > 0)
            upper = pivot;
        else if (result < 0 && pivot != lower)
            lower = pivot;
        else
            lower = upper = pivot;
    }
    InsertAfter(lower, node);
    return node;
}

void UI_LINKED_LIST::Resort()
{
    if (!first || !compareFunction)
        return;
    UI_LIST_NODE *node = first;
    first = last = nullptr;
    while (node)
    {
        UI_LIST_NODE *following = node->next;
        node->previous = node->next = nullptr;
        InsertSorted(node);
        node = following;
    }
}

namespace
{

// Merges two runs linked by next into one: an element of b goes before one of a only when
// a's sorts after it.
UI_LIST_NODE *MergeRuns(UI_LIST_NODE *a, UI_LIST_NODE *b, UI_COMPARE_FUNCTION compare)
{
    UI_LIST_NODE *merged = nullptr;
    UI_LIST_NODE **link = &merged;
    while (a && b)
    {
        UI_LIST_NODE *&taken = compare(a, b) > 0 ? b : a;
        *link = taken;
        link = &taken->next;
        taken = taken->next;
    }
    *link = a ? a : b;
    return merged;
}

} // namespace

void UI_LINKED_LIST::SortAtOnce()
{
    if (!first || !compareFunction)
        return;
    // The runs already in order are cut apart, each chained to the next through its first
    // element's previous link (every previous link is set again at the end): a list in
    // order takes one compare per element.
    for (UI_LIST_NODE *run = first; run;)
    {
        UI_LIST_NODE *end = run;
        while (end->next && compareFunction(end, end->next) <= 0)
            end = end->next;
        UI_LIST_NODE *following = end->next;
        end->next = nullptr;
        run->previous = following;
        run = following;
    }
    // Neighbouring runs are merged in pairs, pass after pass, until one is left.
    UI_LIST_NODE *runs = first;
    while (runs->previous)
    {
        UI_LIST_NODE *merged = nullptr;
        UI_LIST_NODE *lastMerged = nullptr;
        for (UI_LIST_NODE *a = runs; a;)
        {
            UI_LIST_NODE *b = a->previous;
            UI_LIST_NODE *following = b ? b->previous : nullptr;
            UI_LIST_NODE *run = b ? MergeRuns(a, b, compareFunction) : a;
            run->previous = nullptr;
            (lastMerged ? lastMerged->previous : merged) = run;
            lastMerged = run;
            a = following;
        }
        runs = merged;
    }
    UI_LIST_NODE *previous = nullptr;
    for (UI_LIST_NODE *node = runs; node; node = node->next)
    {
        node->previous = previous;
        previous = node;
    }
    first = runs;
    last = previous;
}

// ---------------------------------------------------------------------------------------
// UI_LINKED_LIST: queries
// ---------------------------------------------------------------------------------------

std::int16_t UI_LINKED_LIST::Length() const
{
    std::int16_t count = 0;
    for (const UI_LIST_NODE *node = first; node; node = node->next)
        ++count;
    return count;
}

UI_LIST_NODE *UI_LINKED_LIST::NodeAt(std::int16_t index) const
{
    UI_LIST_NODE *node = first;
    for (; node && index > 0; --index)
        node = node->next;
    return node;
}

std::int16_t UI_LINKED_LIST::PositionOf(const UI_LIST_NODE *node) const
{
    if (!node)
        return -1;
    std::int16_t position = 0;
    for (const UI_LIST_NODE *element = first; element; element = element->next, ++position)
        if (element == node)
            return position;
    return -1;
}

UI_LIST_NODE *UI_LINKED_LIST::FindMatch(UI_MATCH_FUNCTION match, void *data) const
{
    if (!match)
        return nullptr;
    if (current && match(current, data) == 0)
        return current;
    for (UI_LIST_NODE *element = first; element; element = element->next)
        if (match(element, data) == 0)
            return element;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// UI_LINKED_LIST: destruction
// ---------------------------------------------------------------------------------------

UI_LINKED_LIST::~UI_LINKED_LIST()
{
    UI_LINKED_LIST::DeleteAll();
}

void UI_LINKED_LIST::DeleteAll()
{
    UI_LIST_NODE *node = first;
    while (node)
    {
        UI_LIST_NODE *following = node->next;
        delete node;
        node = following;
    }
    first = last = current = nullptr;
}

// ---------------------------------------------------------------------------------------
// UI_POOLED_LIST
// ---------------------------------------------------------------------------------------

UI_POOLED_LIST::~UI_POOLED_LIST()
{
    // The elements belong to the derived class's block, which may already be gone.
    first = last = current = nullptr;
    spare.first = spare.last = spare.current = nullptr;
}

void UI_POOLED_LIST::DeleteAll()
{
    // The elements are slots of the block, not separate allocations: give them back.
    UI_LIST_NODE *node = first;
    first = last = current = nullptr;
    while (node)
    {
        UI_LIST_NODE *following = node->next;
        node->previous = node->next = nullptr;
        spare.InsertBefore(nullptr, node);
        node = following;
    }
}

UI_LIST_NODE *UI_POOLED_LIST::TakeSpareBefore(UI_LIST_NODE *before)
{
    UI_LIST_NODE *node = spare.first;
    if (!node)
        return nullptr;
    spare.Unlink(node);
    return InsertBefore(before, node);
}

UI_LIST_NODE *UI_POOLED_LIST::TakeSpareSorted()
{
    UI_LIST_NODE *node = spare.first;
    if (!node)
        return nullptr;
    spare.Unlink(node);
    return InsertSorted(node);
}

UI_LIST_NODE *UI_POOLED_LIST::ReturnToPool(UI_LIST_NODE *node)
{
    // A node of another list (or a spare one) would be linked twice.
    if (!Holds(node))
        return nullptr;
    UI_LIST_NODE *following = node->next;
    Unlink(node);
    spare.InsertBefore(nullptr, node);
    return following;
}
