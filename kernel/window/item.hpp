// UI_ITEM, the row of the tables through which stored objects come back to life:
//   object table  {class id, the class's creator New, the class name, use mark}
//   user table    {0, a call-back, compare function or data, its name as stored, 0}
// Lists and menus also take their items from arrays of these rows. Every table ends with
// a row whose value is ID_END. The source that the editor generates writes such tables
// with the two macros below.
#pragma once

#include "foundation/text/ichar.hpp"
#include "kernel/window/object_ids.hpp"

#include <cstdint>

class UI_WINDOW_OBJECT;
class TRV_STORAGE_VIEW;
class TRV_STORED_OBJECT_VIEW;

struct UI_ITEM;

// The static New of a class: builds an object of the class from a stored object placed at
// its record (or, for a window, from a name). Null when it could not be built.
using UI_OBJECT_CREATOR = UI_WINDOW_OBJECT *(*)(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                                TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                                UI_ITEM *userTable);

struct UI_ITEM
{
    std::int16_t value;    // class id in an object table, 0 in a user table; ID_END ends
    void *data;            // the creator, the user function or the user data
    const TRV_ICHAR *text; // the class name, or the name a record stores
    std::uint16_t flags;   // object tables: the use mark (the class id of a used row)
};

// A function as the data of a row, and a typed null for the closing row.
#define TRV_VOIDF(function) (reinterpret_cast<void *>(function))
#define TRV_NULLP(type) (static_cast<type *>(nullptr))
