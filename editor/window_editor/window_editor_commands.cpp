// Sections:
//   The command table
//   Derived classes and preferences
//   File requests
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/window_editor.hpp"

// ---------------------------------------------------------------------------------------
// The command table
// ---------------------------------------------------------------------------------------

const TWB_COMMAND_ENTRY TWB_WINDOW_EDITOR::commandTable[] = {
    {0, nullptr, 0, 0},
};

// ---------------------------------------------------------------------------------------
// Derived classes and preferences
// ---------------------------------------------------------------------------------------

// The derived rows are not read from the file yet: they stay as the table has them.
UI_ITEM *TWB_WINDOW_EDITOR::LoadDeriveTable(TRV_STORAGE *)
{
    return TWB_EditObjectRow(ID_FIRST_DERIVED);
}

// There are no preferences to read yet: the defaults hold.
void TWB_WINDOW_EDITOR::ReadPreferences() {}

// ---------------------------------------------------------------------------------------
// File requests
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_WINDOW_EDITOR::OpenRequest(const UI_EVENT &event)
{
    delete[] static_cast<TRV_ICHAR *>(event.detail.payload);
    return event.eventType;
}
