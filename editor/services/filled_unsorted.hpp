// TWB_FILLED_UNSORTED: a sorted list of a dialog filled in one go, as the storage and the
// file dialogs fill theirs from a directory. While it lives, the list takes its items in
// the order they come; at its end they are sorted once (SortAtOnce, stable). A sorted
// insert walks the list for each item, which made filling it from a directory of thousands
// of entries in no order cost the square of their number.
//
// The items come in the order they are added, as they did with the sorted insert: the
// first one added to a shown list still becomes its current item when there is none.
#pragma once

#include "kernel/window/window.hpp"

class TWB_FILLED_UNSORTED
{
public:
    explicit TWB_FILLED_UNSORTED(UIW_WINDOW &list) : list(list), order(list.compareFunction)
    {
        list.compareFunction = nullptr;
    }
    ~TWB_FILLED_UNSORTED()
    {
        list.compareFunction = order;
        list.SortAtOnce();
    }
    TWB_FILLED_UNSORTED(const TWB_FILLED_UNSORTED &) = delete;
    TWB_FILLED_UNSORTED &operator=(const TWB_FILLED_UNSORTED &) = delete;

private:
    UIW_WINDOW &list;
    UI_COMPARE_FUNCTION order;
};
