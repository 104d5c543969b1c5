// The message editor's windows: UIW_MESSAGE_WINDOW, the document in which one message
// table is edited (one row per entry: number, name, text), its rows TWB_MESSAGE_ITEM, the
// entry dialog UIW_MESSAGE_INFORMATION and the preferences dialog
// TWB_MESSAGE_PREFERENCES. All come from "p_messag" and load with the message editor's
// class tables.
//
// A message table is an object of "~UI_MESSAGE" (TRV_LANGUAGE's message-table record,
// object id 4100), the record the library's language manager reads. Its constants, one
// line "const TRV_NUMBERID <name> = 0x<number>;" per entry whose name is a C identifier,
// go to the object of the same name in "~UI_HPP", ended by an empty string; names that
// are no identifiers are left out and reported.
//
// An entry dialog edits one entry in place. Each message window has at most one open,
// and closes it before anything moves or frees its entries (an add, a delete, a move, a
// read, the window's end), so that OK never writes into an entry that went away.
//
// Sections:
//   TWB_MESSAGE_ITEM         one row
//   UIW_MESSAGE_WINDOW       construction, the overridden operations, the entry commands
//   TWB_MESSAGE_DIALOG       what the two dialogs share
//   UIW_MESSAGE_INFORMATION  the entry dialog
//   TWB_MESSAGE_PREFERENCES  the preferences dialog
//   Constants                TWB_MessageConstants
//
// Sources: message_window.cpp.
#pragma once

#include "controls/button.hpp"
#include "foundation/i18n/language.hpp"
#include "kernel/window/window.hpp"

#include <cstdint>
#include <string>
#include <vector>

class TWB_ITEM_LIST;
class UIW_MESSAGE_INFORMATION;

// ---------------------------------------------------------------------------------------
// TWB_MESSAGE_ITEM
// ---------------------------------------------------------------------------------------

// A flat display-only button, 30 cells wide, drawn as three columns (number, name, text).
class TWB_MESSAGE_ITEM : public UIW_BUTTON
{
public:
    explicit TWB_MESSAGE_ITEM(TRV_LANGUAGE_ENTRY *entry);

    // GET_ENTRY stores the entry pointer into data (a TRV_LANGUAGE_ENTRY **), SET_ENTRY
    // takes it from data; the rest is the button's.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // The row's region in its palette, then the number (from 4 display units in, to 8
    // cells), the name (8 to 30 cells) and the text (30 cells to the end); a focus
    // rectangle when it is current, the colours of a selected row while it is the list's
    // current row without the focus. 1.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;

    static constexpr std::int16_t GET_ENTRY = 7000;
    static constexpr std::int16_t SET_ENTRY = 7001;
    static constexpr std::uint16_t ITEM_BUTTON_FLAGS = 0x0050;

    TRV_LANGUAGE_ENTRY *entry; // not owned
};

// A double click, or an activation, opens the entry dialog on the row.
EVENT_TYPE MessageItemCallback(UI_WINDOW_OBJECT *row, UI_EVENT &event, EVENT_TYPE ccode);

// ---------------------------------------------------------------------------------------
// UIW_MESSAGE_WINDOW
// ---------------------------------------------------------------------------------------

class UIW_MESSAGE_WINDOW : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // The window "UIW_MESSAGE_WINDOW" of "p_messag" with an empty table; search id 3231;
    // the string id (and title) is name, or the manager's default object name; below the
    // editor's menu bar (TWB_PlaceDocument); the child of number id 4 becomes the list.
    explicit UIW_MESSAGE_WINDOW(const TRV_ICHAR *name);
    // Closes its entry dialog; the table goes with its texts.
    ~UIW_MESSAGE_WINDOW() override;

    // [SECTION] Overridden operations
    // The help, store, close and entry commands, and the notices to the message editor.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // Reads the table name (null: the title) from "~UI_MESSAGE" of file, or from object;
    // a failed read leaves the table as it was, empty in a new window (its error word
    // says why).
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    // Writes the table under name (given: the window takes it as string id and title;
    // null: its string id) into "~UI_MESSAGE" and its constants into "~UI_HPP"; the
    // current directory is "~UI_MESSAGE" afterwards. A failure leaves file's error word
    // set.
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] The entry commands (each answers its code; -1 when it did nothing)
    EVENT_TYPE AddEntry();
    EVENT_TYPE DeleteEntry();
    EVENT_TYPE MoveEntryUp();
    EVENT_TYPE MoveEntryDown();
    // The entry dialog on row (the one open before is closed); null without a desktop.
    UIW_MESSAGE_INFORMATION *OpenInformation(TWB_MESSAGE_ITEM *row);
    // Takes the open entry dialog off the desktop and deletes it.
    void CloseInformation();

    // [SECTION] Names
    static constexpr std::uint16_t LIST_FIELD = 4;
    // "TMSG_%d" with the number: the name of a new entry.
    static constexpr const TRV_ICHAR *NEW_ENTRY_FORMAT = u"TMSG_%d";
    // Room is made ten entries at a time.
    static constexpr std::int16_t GROWTH = 10;

    // [SECTION] Fields, after the window's
    TRV_LANGUAGE table;                          // count and entries used directly
    TWB_ITEM_LIST *list = nullptr;               // the rows, one per entry
    UIW_MESSAGE_INFORMATION *information = nullptr; // the open entry dialog, or null
    // The names the last write left out of the constants: no C identifiers.
    std::vector<std::u16string> refusedNames;
    // What the last write found given to more than one entry: each number with the names
    // of its entries ("0 (TMSG_0, OTHER)"), and each name, whose constant is the first's.
    std::vector<std::u16string> repeatedNumbers, repeatedNames;

private:
    // The table name of file's "~UI_MESSAGE", or of object when given, into the table;
    // the table's error word (0 when read).
    std::int16_t ReadTable(const std::u16string &name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object);
    // The array replaced by one of count + GROWTH slots, the rows following their entries.
    void Grow();
    // The number of a new entry: the next one free, whose name made from it is free too.
    std::int16_t FreeNumber() const;
    // The rows again, one per entry, from the array.
    void RebuildRows();
    void Redraw(bool showCurrent);
    TWB_MESSAGE_ITEM *CurrentRow() const;
    // The rows' entries exchanged with the entries; each row keeps its content.
    static void SwapRows(TWB_MESSAGE_ITEM *a, TWB_MESSAGE_ITEM *b);
};

// ---------------------------------------------------------------------------------------
// TWB_MESSAGE_DIALOG
// ---------------------------------------------------------------------------------------

// A dialog of "p_messag" loaded with the editor's class tables. OK does Accept and
// closes, Cancel (and the cancel key) closes, Help shows the topic of the button pressed.
class TWB_MESSAGE_DIALOG : public UIW_WINDOW
{
public:
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

protected:
    explicit TWB_MESSAGE_DIALOG(const TRV_ICHAR *layout);
    UI_WINDOW_OBJECT *Field(std::uint16_t numberId);
    // What OK does before the dialog closes.
    virtual void Accept() = 0;
};

// ---------------------------------------------------------------------------------------
// UIW_MESSAGE_INFORMATION
// ---------------------------------------------------------------------------------------

class UIW_MESSAGE_INFORMATION : public TWB_MESSAGE_DIALOG
{
public:
    // The dialog "UIW_MESSAGE_INFORMATION" of "p_messag": field 7 the number, 11 the
    // name, 6 the text of entry; centred. owner is the window it edits for (null: none).
    UIW_MESSAGE_INFORMATION(TRV_LANGUAGE_ENTRY *entry, TWB_MESSAGE_ITEM *row, UIW_MESSAGE_WINDOW *owner);
    // Tells its window it is gone.
    ~UIW_MESSAGE_INFORMATION() override;

    static constexpr std::uint16_t TEXT_FIELD = 6;
    static constexpr std::uint16_t NUMBER_FIELD = 7;
    static constexpr std::uint16_t NAME_FIELD = 11;

    TRV_LANGUAGE_ENTRY *entry;
    TWB_MESSAGE_ITEM *row;
    UIW_MESSAGE_WINDOW *owner;

private:
    // OK takes back the changed fields (a name longer than the string id holds is cut at
    // 31 characters) and redraws the list.
    void Accept() override;
};

// ---------------------------------------------------------------------------------------
// TWB_MESSAGE_PREFERENCES
// ---------------------------------------------------------------------------------------

// The storage service's backup revisions (field 442) and its ".hpp" option (check box
// 462).
class TWB_MESSAGE_PREFERENCES : public TWB_MESSAGE_DIALOG
{
public:
    TWB_MESSAGE_PREFERENCES();
    // The dialog's own, then the help file is the editor's again: SYS_SHOW_CURRENT.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    static constexpr std::uint16_t REVISIONS_FIELD = 442;
    static constexpr std::uint16_t WRITE_HPP_BOX = 462;

private:
    // OK gives both to the storage service.
    void Accept() override;
};

// ---------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------

// The constant lines of a table, in entry order: one per entry whose name is a C
// identifier and was not given to an entry before it; the other non-empty names go to
// refused.
std::vector<std::u16string> TWB_MessageConstants(const TRV_LANGUAGE &table, std::vector<std::u16string> &refused);
// Writes the constants object of table into file, "~UI_HPP" under name (the directory made
// when missing): its constant lines, then the empty string. The current directory is
// "~UI_HPP" afterwards. false when it could not be written, the file's error word then
// holding why.
bool TWB_WriteMessageConstants(const TRV_LANGUAGE &table, const TRV_ICHAR *name, TRV_STORAGE *file,
                               std::vector<std::u16string> &refused);
// The numbers given to more than one entry, each with the names of its entries
// ("0 (TMSG_0, OTHER)"), and the non-empty names given to more than one, in the order
// of their first entries.
void TWB_MessageRepeats(const TRV_LANGUAGE &table, std::vector<std::u16string> &numbers,
                        std::vector<std::u16string> &names);
