// The intrusive doubly linked list that holds almost every collection of the library:
// a window's children and support objects, free rectangles, devices, the event queue,
// the search path, the loaded international objects, geometry constraints.
//
// Sections:
//   UI_LIST_NODE      an element; carries its own links, so linking never allocates
//   UI_LINKED_LIST    owns its elements; optionally kept in order by a compare function
//   UI_POOLED_LIST    a list whose elements come from, and go back to, a fixed pool
#pragma once

#include <cstdint>

class UI_LIST_NODE;

// Orders an element already in the list against a new one: negative when the existing
// element sorts before the new one, 0 when they are equal, positive when it sorts after.
using UI_COMPARE_FUNCTION = std::int16_t (*)(UI_LIST_NODE *existing, UI_LIST_NODE *node);

// Tests an element against the caller's data; 0 means a match.
using UI_MATCH_FUNCTION = std::int16_t (*)(UI_LIST_NODE *element, void *data);

// ---------------------------------------------------------------------------------------
// UI_LIST_NODE
// ---------------------------------------------------------------------------------------

class UI_LIST_NODE
{
public:
    UI_LIST_NODE() = default;
    // A copy is a free element: the links belong to the list the original is in.
    UI_LIST_NODE(const UI_LIST_NODE &) {}
    UI_LIST_NODE &operator=(const UI_LIST_NODE &) { return *this; }

    // The destructor does not unlink: the owner unlinks the node first or destroys it
    // through its list.
    virtual ~UI_LIST_NODE() = default;
    // The class name of the element; a plain node has none.
    virtual const char16_t *TypeName() const;
    // Numbered information requests; a plain node answers none of them. objectId names
    // the class level a request is meant for (window objects use it; nodes ignore it).
    virtual void *Query(std::int16_t request, void *data, std::int16_t objectId = 0);

    // Number of elements before this one, counted along the previous links.
    std::int16_t PositionInList() const;

    UI_LIST_NODE *previous = nullptr; // null at the head of a list
    UI_LIST_NODE *next = nullptr;     // null at the tail
};

// ---------------------------------------------------------------------------------------
// UI_LINKED_LIST
// ---------------------------------------------------------------------------------------

// Invariants: first and last are both null or both set; the head's previous and the
// tail's next are null; an element is in at most one list. The list owns its elements.
class UI_LINKED_LIST
{
public:
    explicit UI_LINKED_LIST(UI_COMPARE_FUNCTION compare = nullptr) : compareFunction(compare) {}
    UI_LINKED_LIST(const UI_LINKED_LIST &) = delete;
    UI_LINKED_LIST &operator=(const UI_LINKED_LIST &) = delete;

    // Destroys the elements with this class's own DeleteAll, whatever a derived class
    // makes of DeleteAll.
    virtual ~UI_LINKED_LIST();
    // Destroys every element, head to tail, and empties the list.
    virtual void DeleteAll();
    // Re-inserts every element, in its old order, by the compare function; current stays.
    virtual void Resort();
    // Puts the elements of a list filled without its compare function in that function's
    // order in one go: the runs already in order are merged, O(n log n) compares and link
    // steps at most and n - 1 for a list in order, where InsertSorted walks the list for
    // each element. Equal keys keep their order; current stays. Nothing without a compare
    // function.
    void SortAtOnce();

    // Adds the node at its place by the compare function (appends without one). The
    // search calls the compare function O(log n) times; among equal keys the order of
    // arrival is not kept. Pre: the node is in no list.
    UI_LIST_NODE *InsertSorted(UI_LIST_NODE *node);
    // Links the node in front of before; null before appends. Pre: the node is in no list.
    UI_LIST_NODE *InsertBefore(UI_LIST_NODE *before, UI_LIST_NODE *node);
    // Takes the node out without destroying it and returns the element that followed it.
    // A node of another list is returned itself and nothing changes.
    UI_LIST_NODE *Unlink(UI_LIST_NODE *node);

    std::int16_t Length() const;
    // The element at a zero-based index (0 or less: the head); null past the end.
    UI_LIST_NODE *NodeAt(std::int16_t index) const;
    // Zero-based position; -1 for null or a node of another list.
    std::int16_t PositionOf(const UI_LIST_NODE *node) const;
    // current first, then every element from the head; null when none matches.
    UI_LIST_NODE *FindMatch(UI_MATCH_FUNCTION match, void *data) const;

    UI_COMPARE_FUNCTION compareFunction;
    UI_LIST_NODE *first = nullptr;
    UI_LIST_NODE *last = nullptr;
    // The element the owner regards as current; set by the owner, cleared by the list
    // when that element leaves it.
    UI_LIST_NODE *current = nullptr;

protected:
    // Whether the node is an element of this list (its previous links lead to first).
    bool Holds(const UI_LIST_NODE *node) const;

private:
    void InsertAfter(UI_LIST_NODE *element, UI_LIST_NODE *node);
    void InsertAtHead(UI_LIST_NODE *node);
};

// ---------------------------------------------------------------------------------------
// UI_POOLED_LIST
// ---------------------------------------------------------------------------------------

// The elements live in a block that the derived class allocates, fills into the spare
// list and frees; the list only moves them between the two lists and never destroys one.
class UI_POOLED_LIST : public UI_LINKED_LIST
{
public:
    UI_POOLED_LIST(std::int16_t size, UI_COMPARE_FUNCTION compare = nullptr)
        : UI_LINKED_LIST(compare), poolSize(size)
    {
    }
    // Forgets the elements of both lists without destroying them.
    ~UI_POOLED_LIST() override;
    // Returns every element in use to the spare list, in order; destroys none.
    void DeleteAll() override;

    // Moves the first spare element in front of before (null: to the tail); null when
    // the pool is exhausted.
    UI_LIST_NODE *TakeSpareBefore(UI_LIST_NODE *before);
    // Moves the first spare element to its sorted place; null when the pool is exhausted.
    UI_LIST_NODE *TakeSpareSorted();
    // Moves an element in use to the tail of the spare list and returns the element that
    // followed it. A node that is not in use here is left alone and gives null.
    UI_LIST_NODE *ReturnToPool(UI_LIST_NODE *node);

    std::int16_t poolSize;
    void *nodeBlock = nullptr; // owned by the derived class
    UI_LINKED_LIST spare;      // elements not in use
};
