// The object table a program that loads windows starts with: the library's own table, and
// the classes a generated table adds, the window and the geometry manager with its three
// kinds of constraint (the manager's record makes its constraints through the same table).
#pragma once

#include "kernel/geometry/geometry_manager.hpp"
#include "kernel/window/window.hpp"

#include <vector>

// The rows, ended by ID_END.
inline std::vector<UI_ITEM> LibraryClassTable()
{
    std::vector<UI_ITEM> table;
    for (const UI_ITEM *row = UI_WINDOW_OBJECT::objectTable; row->value != ID_END; ++row)
        table.push_back(*row);
    table.push_back({ID_WINDOW, TRV_VOIDF(UIW_WINDOW::New), UIW_WINDOW::_className, 0});
    table.push_back({ID_GEOMETRY_MANAGER, TRV_VOIDF(UI_GEOMETRY_MANAGER::New), UI_GEOMETRY_MANAGER::_className, 0});
    table.push_back({ID_ATTACHMENT, TRV_VOIDF(UI_ATTACHMENT::New), UI_ATTACHMENT::_className, 0});
    table.push_back({ID_DIMENSION_CONSTRAINT, TRV_VOIDF(UI_DIMENSION_CONSTRAINT::New),
                     UI_DIMENSION_CONSTRAINT::_className, 0});
    table.push_back({ID_RELATIVE_CONSTRAINT, TRV_VOIDF(UI_RELATIVE_CONSTRAINT::New),
                     UI_RELATIVE_CONSTRAINT::_className, 0});
    table.push_back({ID_END, nullptr, nullptr, 0});
    return table;
}
