// The object class table: every class the window editor can edit, whether it has a
// button in the object palette, the class of the sub-objects its object editor offers,
// the edit-mode creator that makes a new one, and the fill and apply operations of its
// class page.
//
// Lookups: by class id the first row (a derived class id is first mapped to its base
// through the edit-mode object table); by class name every row, case ignored.
#pragma once

#include "editor/window_editor/object_editor/object_editor.hpp"
#include "kernel/window/item.hpp"

#include <cstdint>

struct TWB_CLASS_RECORD
{
    std::int16_t classID;       // -1 ends the table
    const TRV_ICHAR *className; // also the class page's, the class bitmap's and the palette button's name
    std::int16_t inPalette;     // 1: a palette button
    std::int16_t subObjectID;   // class of the sub-objects; 0: no sub-object page
    UI_OBJECT_CREATOR New;      // the edit-mode creator; null: never made on its own
    TWB_PAGE_FILL fillPage;     // null while the class has no page operations
    TWB_PAGE_APPLY applyPage;
};

inline constexpr int CLASS_TABLE_ROWS = 40;
extern const TWB_CLASS_RECORD _classTable[CLASS_TABLE_ROWS + 1];

// The row of classId (a derived id is mapped to its base first), or null.
const TWB_CLASS_RECORD *TWB_ClassRecordById(std::int16_t classId);
// The row whose class name is name, case ignored (the last when several match), or null.
const TWB_CLASS_RECORD *TWB_ClassRecordByName(const TRV_ICHAR *name);
