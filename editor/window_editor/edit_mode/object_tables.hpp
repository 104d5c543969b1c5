// The object tables of the window editor: class id to creator, for the windows being
// laid out (the edit-mode table) and for the window editor's own dialogs and pages (the
// library table), with their user tables.
//
//   _editObjectTable           class id -> edit-mode creator, for loading, copying and
//                              pasting edited windows; installed as the library's table
//                              during test mode, when its creators make plain objects.
//                              Its last 30 rows (3500 to 3529) stand for the classes an
//                              application derives; a free row carries the placeholder's
//                              class name (the very same text).
//   _editUserTable             empty
//   _windowEditorObjectTable   class id -> the library class's own creator
//   _windowEditorUserTable     the user functions of the object editor's pages
//
// Sections:
//   Class ids the editor's own
//   Tables    the four tables and the first derived row
//   Lookups   rows by class id, a derived class's base
#pragma once

#include "kernel/window/item.hpp"

#include <cstdint>

// ---------------------------------------------------------------------------------------
// Class ids of the window editor
// ---------------------------------------------------------------------------------------

// The palette's two kinds of scroll bar (both UIW_SCROLL_BAR objects).
inline constexpr std::int16_t ID_HZ_SCROLL_BAR = 3000;
inline constexpr std::int16_t ID_VT_SCROLL_BAR = 3001;
inline constexpr std::int16_t ID_DERIVED_OBJECT = 3009; // TWB_DERIVED_OBJECT
inline constexpr std::int16_t ID_EDIT_GROUP = 3010;     // TWB_EDIT_GROUP

// ---------------------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------------------

inline constexpr int EDIT_OBJECT_TABLE_ROWS = 73; // without the ID_END row
inline constexpr int DERIVED_CLASS_ROWS = 30;     // ids ID_FIRST_DERIVED and up, the last rows
inline constexpr int WINDOW_EDITOR_OBJECT_TABLE_ROWS = 27;

extern UI_ITEM _editObjectTable[EDIT_OBJECT_TABLE_ROWS + 1];
extern UI_ITEM _editUserTable[1];
extern UI_ITEM _windowEditorObjectTable[WINDOW_EDITOR_OBJECT_TABLE_ROWS + 1];
extern UI_ITEM _windowEditorUserTable[3];
// The row of class id ID_FIRST_DERIVED in _editObjectTable.
extern UI_ITEM *_firstDerivedEntry;

// ---------------------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------------------

// The first row of _editObjectTable with classId, or null.
UI_ITEM *TWB_EditObjectRow(std::int16_t classId);
// classId itself below ID_FIRST_DERIVED; for a derived class the id of the first row
// whose creator is the derived row's (its base class, or the placeholder when no base is
// recorded). A derived id without a row stays as it is.
std::int16_t TWB_EditBaseClassId(std::int16_t classId);
