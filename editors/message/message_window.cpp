// Sections:
//   Helpers
//   TWB_MESSAGE_ITEM
//   UIW_MESSAGE_WINDOW: construction, events, records, entry commands
//   TWB_MESSAGE_DIALOG
//   UIW_MESSAGE_INFORMATION
//   TWB_MESSAGE_PREFERENCES
//   Constants
#include "editors/message/message_window.hpp"

#include "editor/services/source_generator.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/shell/tools_menus.hpp"
#include "editors/message/message_editor.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/format.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/event/palette.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/query_codes.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <new>
#include <set>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// Shows one message table as a list of rows and edits it in place, with one dialog for a single
// message and another for the preferences. The table's entry array holds the messages; rows and
// the open message dialog only point into it. So that dialog is closed before entries move or go,
// and the rows are deleted or pointed anew when the array is replaced. The list commands change
// array and rows in step, keeping row n on entry n. WriteObject stores the table first and then
// the constants made from its names and numbers.
constexpr TRV_ICHAR HPP_DIRECTORY[] = u"~UI_HPP";
constexpr TRV_ICHAR MESSAGE_DIRECTORY[] = u"~UI_MESSAGE";
// The constants object's id; a table and its constants are opened read-write, created
// or replaced.
constexpr std::uint16_t CONSTANTS_OBJECT_ID = 1007;
constexpr std::uint16_t REPLACE_FLAGS = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;

// Looked up at each call instead of being kept, so no window here holds a pointer to the service.
UIW_WINDOW *Editor()
{
    return TWB_FindService(ID_MESSAGE_EDITOR);
}

// The close is posted, not sent: a dialog calls this from its own HandleEvent and must not be
// closed while that is still running. At the back of the queue it also comes after the events
// already waiting.
void PostClose()
{
    if (UI_WINDOW_OBJECT::inputManager)
        UI_WINDOW_OBJECT::inputManager->PostEvent(UI_EVENT(SYS_CLOSE, 0), POST_AT_BACK);
}

// The payload must be a window object or null, as the cast does not check it; null asks for
// context 0. The help system is shared by the whole program, so the file is set anew before each
// request.
void ShowHelpOf(const UI_EVENT &event)
{
    const auto *object = static_cast<const UI_WINDOW_OBJECT *>(event.detail.payload);
    if (UI_WINDOW_OBJECT::helpSystem)
    {
        UI_WINDOW_OBJECT::helpSystem->SetHelpFile(TWB_MESSAGE_EDITOR::ServiceFile(), 0);
        UI_WINDOW_OBJECT::helpSystem->ShowHelp(UI_WINDOW_OBJECT::windowManager, object ? object->helpContext : 0);
    }
}

// Makes the directory when it cannot be entered at first. The error of that first attempt is
// cleared, or a directory made successfully would still leave the file marked as failed.
bool EnterDirectory(TRV_STORAGE *file, const TRV_ICHAR *path)
{
    if (file->ChangeDirectory(path) == 0) return true;
    file->error = 0;
    if (file->MakeDirectory(path) != 0) return false;
    return file->ChangeDirectory(path) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------
// TWB_MESSAGE_ITEM
// ---------------------------------------------------------------------------------------

TWB_MESSAGE_ITEM::TWB_MESSAGE_ITEM(TRV_LANGUAGE_ENTRY *rowEntry)
    : UIW_BUTTON(0, 0, 30, nullptr, ITEM_BUTTON_FLAGS, 0, MessageItemCallback, 0), entry(rowEntry)
{
    status |= OBJS_DISPLAY_ONLY;
}

// The two requests use data differently: GET_ENTRY writes the entry's address to where data
// points, while SET_ENTRY takes data itself as the new entry. Grow and SwapRows use the latter to
// point a row at another slot without building it again.
void *TWB_MESSAGE_ITEM::Query(std::int16_t request, void *data, std::int16_t classId)
{
    switch (request)
    {
    case GET_ENTRY:
        if (data) *static_cast<TRV_LANGUAGE_ENTRY **>(data) = entry;
        return data;
    case SET_ENTRY:
        entry = static_cast<TRV_LANGUAGE_ENTRY *>(data);
        return data;
    default:
        return UIW_BUTTON::Query(request, data, classId);
    }
}

// Paints the row's background and then three columns measured in cells from the left edge: the
// number in cells 0 to 7, the name from 8 to 29 and the text from 30 to the right edge. A row
// without an entry shows only its background.
EVENT_TYPE TWB_MESSAGE_ITEM::Draw(const UI_EVENT &, EVENT_TYPE ccode)
{
    if (!display) return 1;
    UI_SCREEN &screen = *display;
    const UI_RECT area = region;
    screen.BeginUpdate(screenId, area);
    palette = ChoosePalette(ccode, ID_LIST_ITEM);
    // The list's current row is what Edit, Delete, Up and Down act on: while the focus is
    // elsewhere it keeps the colours of a selected row, so that it still shows. A row that
    // loses the focus to another row of the focused list is a plain row again.
    const auto *list = dynamic_cast<const UIW_WINDOW *>(parent);
    // True only for the row left behind when the focus moves within the list. When the whole list
    // loses the focus, its status no longer has OBJS_CURRENT, and the row keeps the selected
    // colours.
    const bool toAnotherRow = ccode == SYS_LOSE_CURRENT && list && (list->status & OBJS_CURRENT);
    if (ccode != SYS_SHOW_CURRENT && !toAnotherRow && list && list->current == this)
        palette = PaletteMapLookup(paletteMap, PALS_SELECTED, ID_LIST_ITEM, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT,
                                   ID_WINDOW_OBJECT, ID_WINDOW_OBJECT);
    screen.DrawRectangle(screenId, area.left, area.top, area.right, area.bottom, palette, 0, true, false,
                         &clipRegion);
    if (entry)
    {
        // Never zero, so the columns keep distinct places even if the screen reports no cell
        // width.
        const std::int16_t cell = screen.cellWidth > 0 ? screen.cellWidth : 1;
        // Cuts a column off at the row's right edge and skips one that would begin beyond it, as
        // happens in a narrow window.
        auto column = [&](std::int16_t from, std::int16_t to, const TRV_ICHAR *text) {
            UI_RECT part = {from, area.top, to, area.bottom};
            if (part.right > area.right) part.right = area.right;
            if (part.left > part.right || !text) return;
            DrawText(screenId, part, text, palette, false, ccode);
        };
        TRV_ICHAR number[FORMAT_INTEGER_SIZE];
        FormatInteger(entry->numberId, number, 10, 0);
        // From 4 display units in; a number too wide to leave a cell before the name
        // there (on the text display, where the units are cells) starts further left and
        // shows whole.
        const int width = screen.MeasureTextWidth(number, screenId, font);
        // The number has to end by cell 7. With cells one unit wide and the row at 0, "12345"
        // would run from 4 to 9, past the 7 allowed, so it starts at 7 - 5 = 2. With cells of 8
        // units the limit is 56, and a number 24 wide stays at 4.
        const int gap = area.left + 7 * cell;
        const int from = area.left + 4 + width > gap ? std::max<int>(area.left, gap - width) : area.left + 4;
        column(static_cast<std::int16_t>(from), static_cast<std::int16_t>(area.left + 8 * cell - 1), number);
        column(static_cast<std::int16_t>(area.left + 8 * cell), static_cast<std::int16_t>(area.left + 30 * cell - 1),
               entry->stringId);
        if (entry->text) column(static_cast<std::int16_t>(area.left + 30 * cell), area.right, entry->text);
    }
    if (ccode == SYS_SHOW_CURRENT) DrawFocusRect(screenId, area);
    screen.EndUpdate(screenId);
    return 1;
}

// Opens the message dialog for a double click or for whatever the row translates to ACT_ACTIVATE.
// The code is returned unchanged, so the button's handling goes on as it would without the dialog.
EVENT_TYPE MessageItemCallback(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE ccode)
{
    auto *row = dynamic_cast<TWB_MESSAGE_ITEM *>(object);
    if (!row) return ccode;
    // A table has no selection, only its current row: a row that kept the selection of a
    // click would look like the current row while another one is.
    row->status &= ~OBJS_SELECTED;
    if (ccode == ACT_DOUBLE_CLICK || row->TranslateEvent(event, 0, true) == ACT_ACTIVATE)
    {
        // The row's window is the list's root, the message window.
        UI_WINDOW_OBJECT *up = row->parent;
        while (up && up->parent)
            up = up->parent;
        if (auto *window = dynamic_cast<UIW_MESSAGE_WINDOW *>(up))
            window->OpenInformation(row);
    }
    return ccode;
}

// ---------------------------------------------------------------------------------------
// UIW_MESSAGE_WINDOW
// ---------------------------------------------------------------------------------------

UIW_MESSAGE_WINDOW::UIW_MESSAGE_WINDOW(const TRV_ICHAR *name)
    : UIW_WINDOW(u"UIW_MESSAGE_WINDOW", TWB_MESSAGE_EDITOR::ServiceFile(), nullptr,
                 TWB_MESSAGE_EDITOR::messageClassTable, TWB_MESSAGE_EDITOR::messageUserTable)
{
    objectId = TWB_ID_MESSAGE_WINDOW;
    TWB_NameDocument(this, name);
    TWB_PlaceDocument(this, Editor());
    TWB_CloseThroughService(this, Editor());
    // Replaces the list field of the stored layout. The other methods test the result for null, so
    // the table can be read and written even without a list.
    list = TWB_SERVICE_MANAGER::ReplaceWithItemList(this, LIST_FIELD);
}

// The dialog holds pointers to a row, to an entry and to this window, so it is closed before any
// of them goes.
UIW_MESSAGE_WINDOW::~UIW_MESSAGE_WINDOW()
{
    CloseInformation();
    // The rows point into the table: they go first.
    if (list) list->DeleteAll();
}

// Handles the list's commands itself, offers the rest to the shared document handling and leaves
// what remains to UIW_WINDOW. The commands without a usable row answer -1.
EVENT_TYPE UIW_MESSAGE_WINDOW::HandleEvent(const UI_EVENT &event)
{
    // The list's Alt keys act from any field of the window, the buttons' included.
    bool handled = false;
    if (const EVENT_TYPE answer = TWB_ITEM_LIST::OfferAltKey(list, event, handled); handled) return answer;
    switch (event.eventType)
    {
    case TWB_CMD_HELP:
        ShowHelpOf(event);
        return event.eventType;
    case TWB_CMD_EDIT_SUBOBJECT:
        // The activation may already open the dialog through MessageItemCallback. The next line
        // opens it only if information is still null, so one command does not open it twice. The
        // current row is asked for again because the activation has run in between.
        if (TWB_MESSAGE_ITEM *row = CurrentRow()) row->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
        if (TWB_MESSAGE_ITEM *row = CurrentRow(); row && !information) OpenInformation(row);
        return event.eventType;
    case TWB_CMD_LIST_ADD:
        return AddEntry();
    case TWB_CMD_LIST_DELETE:
        return DeleteEntry();
    case TWB_CMD_LIST_MOVE_UP:
        return MoveEntryUp();
    case TWB_CMD_LIST_MOVE_DOWN:
        return MoveEntryDown();
    default:
        break;
    }
    const EVENT_TYPE answer =
        TWB_HandleDocumentEvent(this, Editor(), TWB_MESSAGE_EDITOR::ServiceFile(), event, handled);
    return handled ? answer : UIW_WINDOW::HandleEvent(event);
}

// Replaces the window's table with a stored one. Without a name, the window's own text serves as
// the name. The dialog and the rows go before the read, since reading replaces the entries they
// point to.
void UIW_MESSAGE_WINDOW::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                                    UI_ITEM *, UI_ITEM *)
{
    std::u16string tableName;
    if (name)
        tableName = name;
    else if (const auto *text = static_cast<const TRV_ICHAR *>(UIW_WINDOW::Query(QUERY_GET_TEXT, nullptr)))
        tableName = text;
    CloseInformation();
    if (list) list->DeleteAll();
    if (ReadTable(tableName, file, object) == 0)
    {
        // Room for the adds to come, the read entries moved into it.
        auto *room = new TRV_LANGUAGE_ENTRY[table.count + GROWTH]();
        // Swapping hands each text over to the new array and leaves a blank entry in the old one,
        // so the delete below takes no text with it.
        for (int i = 0; i < table.count; ++i)
            TRV_LANGUAGE::SwapEntries(&room[i], &table.entries[i]);
        delete[] table.entries;
        table.entries = room;
        table.ownsData = 1;
    }
    // A failed read leaves the table as it was, and its rows with it.
    RebuildRows();
}

// Returns 0 on success or an error code. A given object, or a missing file, goes straight to the
// library's reading; otherwise the stored object is opened here under the exact name and passed
// on.
std::int16_t UIW_MESSAGE_WINDOW::ReadTable(const std::u16string &name, TRV_STORAGE_VIEW *file,
                                           TRV_STORED_OBJECT_VIEW *object)
{
    if (object || !file) return table.ReadMessageTable(name.c_str(), file, object);
    // The table of that very name: the library's reading by name would take a "/" in it
    // for a folder's and read another table.
    if (file->ChangeDirectory(MESSAGE_DIRECTORY) != 0)
    {
        file->error = 0;
        // The failure is kept in the table and cleared from the file, so a missing table does not
        // make later work on the same file look failed.
        return table.error = static_cast<std::int16_t>(TRV_ENOENT);
    }
    TRV_STORED_OBJECT_VIEW stored(file, name.c_str(), TRV_MESSAGE_TABLE_ID);
    if (stored.error != 0)
    {
        file->error = 0;
        return table.error = stored.error;
    }
    return table.ReadMessageTable(name.c_str(), file, &stored);
}

// Stores the table, then its constants, and reports failure through file->error alone. A given
// name becomes the window's own before anything is written; without a file nothing more than that
// happens. The constants are not touched when the table could not be written.
void UIW_MESSAGE_WINDOW::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                                     UI_ITEM *, UI_ITEM *)
{
    if (name)
    {
        SetStringId(name);
        UIW_WINDOW::Query(QUERY_SET_TEXT, stringId);
    }
    if (!file) return;
    // The three lists are brought up to date before the first step that can fail, so WriteDocument
    // never shows names from an earlier write.
    refusedNames.clear();
    TWB_MessageRepeats(table, repeatedNumbers, repeatedNames);
    if (!EnterDirectory(file, MESSAGE_DIRECTORY))
    {
        if (file->error == 0) file->error = static_cast<std::int16_t>(TRV_ENOENT);
        return;
    }
    std::int16_t written = 0;
    if (object)
        written = table.WriteMessageTable(stringId, file, object);
    else
    {
        // The object of that very name: the library's writing by name would take a "/" in
        // it for a folder's and write over another table.
        TRV_STORED_OBJECT stored(file, stringId, TRV_MESSAGE_TABLE_ID, REPLACE_FLAGS);
        // This object must be closed by the end of the block, before file->error is tested below.
        written = stored.error != 0 ? stored.error : table.WriteMessageTable(stringId, file, &stored);
    }
    // Closing the object writes it back; its failure lands in the file.
    if (written != 0 || file->error != 0)
    {
        // Sets an error only where the file has none, so the first cause is kept. Callers look at
        // the file, so a failure known only from the result has to be copied there.
        if (file->error == 0) file->error = written ? written : static_cast<std::int16_t>(TRV_ENOENT);
        return;
    }
    TWB_WriteMessageConstants(table, stringId, file, refusedNames);
    // Writing the constants has moved the file to their directory. The error is set aside while
    // the file is led back to the message directory, so that the move neither hides a failure of
    // the constants nor adds one of its own.
    const std::int16_t error = file->error;
    file->error = 0;
    file->ChangeDirectory(MESSAGE_DIRECTORY);
    file->error = error;
}

// Null when there is no list, no current row, or a current object of another class; the commands
// then do nothing to the table.
TWB_MESSAGE_ITEM *UIW_MESSAGE_WINDOW::CurrentRow() const
{
    return list ? dynamic_cast<TWB_MESSAGE_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(list->current)) : nullptr;
}

// Makes one row for each entry, in table order. Grow, DeleteEntry and the moves rely on that
// order.
void UIW_MESSAGE_WINDOW::RebuildRows()
{
    if (!list) return;
    list->DeleteAll();
    for (int i = 0; i < table.count; ++i)
        list->AddObject(new TWB_MESSAGE_ITEM(&table.entries[i]));
    Redraw(false);
}

// Repaints the list and, when asked, scrolls it to the current row, which a command may have moved
// out of view.
void UIW_MESSAGE_WINDOW::Redraw(bool showCurrent)
{
    if (!list) return;
    list->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    if (showCurrent)
    {
        UI_EVENT scroll(SYS_SHOW_CURRENT_ROW, 0);
        list->HandleScroll(scroll);
    }
}

// Replaces the entry array with one that has GROWTH free slots and points each row at its entry's
// new place. The address of every entry changes, so no dialog may be open and no reference to an
// entry may be kept across the call.
void UIW_MESSAGE_WINDOW::Grow()
{
    auto *room = new TRV_LANGUAGE_ENTRY[table.count + GROWTH]();
    int i = 0;
    for (UI_LIST_NODE *node = list ? list->first : nullptr; node && i < table.count; node = node->next, ++i)
    {
        TRV_LANGUAGE::SwapEntries(&room[i], &table.entries[i]);
        static_cast<UI_WINDOW_OBJECT *>(node)->Query(TWB_MESSAGE_ITEM::SET_ENTRY, &room[i]);
    }
    // Entries without a row (none while the two agree) keep their texts all the same.
    for (; i < table.count; ++i)
        TRV_LANGUAGE::SwapEntries(&room[i], &table.entries[i]);
    delete[] table.entries;
    table.entries = room;
    table.ownsData = 1;
}

// Appends a message with a free number, a name made from it and the default text, and makes its
// row the current one. The dialog is closed first because the array may be replaced.
EVENT_TYPE UIW_MESSAGE_WINDOW::AddEntry()
{
    CloseInformation();
    // A table stops at 32767 entries; the table is then left as it is.
    if (table.count >= 0x7FFF) return -1;
    // A new array has room for count + GROWTH entries, which reaches at least to the next multiple
    // of GROWTH, so testing at the multiples is enough. If GROWTH were 10, a table read with 23
    // entries would have room for 33 and would grow at 30, to 40.
    if (table.count % GROWTH == 0) Grow();
    // Taken before the new slot counts: the numbers and names of the entries there are.
    const std::int16_t number = FreeNumber();
    // Taken only after Grow, which would have left the reference pointing into the deleted array.
    TRV_LANGUAGE_ENTRY &entry = table.entries[table.count++];
    entry.numberId = number;
    FormatPlainText(entry.stringId, TRV_STRING_ID_SIZE, NEW_ENTRY_FORMAT, static_cast<int>(entry.numberId));
    // The entry owns its text and frees it with delete[], so it gets a copy even of the default
    // one.
    entry.text = DuplicateText(_serviceManager ? _serviceManager->DefaultMessageText() : u"");
    if (list)
    {
        // Added, then made current: the next Edit edits the new entry.
        auto *row = new TWB_MESSAGE_ITEM(&entry);
        list->AddObject(row);
        list->AddObject(row);
    }
    Redraw(true);
    _fileModified = 1;
    return TWB_CMD_LIST_ADD;
}

// Picks the number of a new entry. With the numbers 1, 2 and 7 the search starts at 8, and goes on
// to 9 if some entry already bears the name that would be made from 8.
std::int16_t UIW_MESSAGE_WINDOW::FreeNumber() const
{
    // One past the highest number (0 for an empty table), on through 32767 and then from 0,
    // to the first that neither an entry's number nor, made into a name, an entry's name
    // has: two new entries never give the same constant.
    int highest = -1;
    // Starting from -1 makes an empty table give 0, and leaves negative numbers out of the search
    // for the highest.
    for (int i = 0; i < table.count; ++i)
        highest = std::max<int>(highest, table.entries[i].numberId);
    const auto taken = [&](int number) {
        TRV_ICHAR name[TRV_STRING_ID_SIZE];
        FormatPlainText(name, TRV_STRING_ID_SIZE, NEW_ENTRY_FORMAT, number);
        for (int i = 0; i < table.count; ++i)
            if (table.entries[i].numberId == number || ::CompareText(table.entries[i].stringId, name) == 0) return true;
        return false;
    };
    const int start = highest >= INT16_MAX ? 0 : highest + 1;
    for (int step = 0; step <= INT16_MAX; ++step)
    {
        // The remainder brings the search back to 0 after 32767: from a start of 32766 it tries
        // 32766, 32767, 0, 1 and so on, each number once.
        const int number = (start + step) % (INT16_MAX + 1);
        if (!taken(number)) return static_cast<std::int16_t>(number);
    }
    // Reached only when every number from 0 to 32767 is taken, by a number or by a name; the
    // result is then not unique.
    return static_cast<std::int16_t>(start);
}

// Moves the current row's message to the end of the table by swaps and removes the last slot with
// the last row. The other rows keep their slots, so no row has to be pointed anew.
EVENT_TYPE UIW_MESSAGE_WINDOW::DeleteEntry()
{
    TWB_MESSAGE_ITEM *row = CurrentRow();
    if (!row) return -1;
    CloseInformation();
    // Each step passes the message one place down. Deleting B from A B C D gives A C B D, then A C
    // D B, and the last slot is dropped. The current row stays where it was and now shows C.
    for (UI_LIST_NODE *node = row; node && node->next; node = node->next)
    {
        auto *here = static_cast<TWB_MESSAGE_ITEM *>(node);
        auto *after = static_cast<TWB_MESSAGE_ITEM *>(node->next);
        if (here->entry && after->entry) TRV_LANGUAGE::SwapEntries(here->entry, after->entry);
    }
    --table.count;
    TRV_LANGUAGE_ENTRY &gone = table.entries[table.count];
    // The slot stays in the array as free room. It must be blank, because AddEntry sets a new text
    // there without freeing an old one.
    delete[] gone.text;
    gone.text = nullptr;
    gone.numberId = 0;
    gone.stringId[0] = 0;
    auto *last = static_cast<UI_WINDOW_OBJECT *>(list->last);
    // Taken out of the list before it is deleted, so the list keeps no link to it.
    list->RemoveObject(last);
    delete last;
    // After the last message is deleted there may be no current row. Adding the new last row again
    // makes it current, as in AddEntry, so the next command has a row to act on.
    if (!list->current && list->last) list->AddObject(static_cast<UI_WINDOW_OBJECT *>(list->last));
    Redraw(true);
    _fileModified = 1;
    return TWB_CMD_LIST_DELETE;
}

// Exchanges both the contents of the two slots and the rows' pointers to them, so each row still
// shows its own message. If a has X in slot 1 and b has Y in slot 2, then a ends with X in slot 2
// and b with Y in slot 1.
void UIW_MESSAGE_WINDOW::SwapRows(TWB_MESSAGE_ITEM *a, TWB_MESSAGE_ITEM *b)
{
    TRV_LANGUAGE_ENTRY *entryA = a->entry;
    TRV_LANGUAGE_ENTRY *entryB = b->entry;
    if (!entryA || !entryB) return;
    TRV_LANGUAGE::SwapEntries(entryA, entryB);
    a->Query(TWB_MESSAGE_ITEM::SET_ENTRY, entryB);
    b->Query(TWB_MESSAGE_ITEM::SET_ENTRY, entryA);
}

// Moves the row in the list first and then brings the table into the same order. Answers -1,
// changing nothing, when there is no current row or it is already the first.
EVENT_TYPE UIW_MESSAGE_WINDOW::MoveEntryUp()
{
    TWB_MESSAGE_ITEM *row = CurrentRow();
    if (!row || !row->previous) return -1;
    CloseInformation();
    auto *before = static_cast<TWB_MESSAGE_ITEM *>(row->previous);
    list->Unlink(row);
    list->InsertBefore(before, row);
    // The row is linked already; adding it again makes it current, so that repeated moves carry
    // the same message along.
    list->AddObject(row);
    SwapRows(row, before);
    Redraw(true);
    _fileModified = 1;
    return TWB_CMD_LIST_MOVE_UP;
}

// The counterpart of MoveEntryUp, with -1 for the last row. The neighbour is noted before the
// unlink, after which the row's own links no longer say where it stood.
EVENT_TYPE UIW_MESSAGE_WINDOW::MoveEntryDown()
{
    TWB_MESSAGE_ITEM *row = CurrentRow();
    if (!row || !row->next) return -1;
    CloseInformation();
    auto *after = static_cast<TWB_MESSAGE_ITEM *>(row->next);
    list->Unlink(row);
    // The place is the one following the neighbour; after->next is null when the neighbour was the
    // last row.
    list->InsertBefore(after->next, row);
    list->AddObject(row);
    SwapRows(row, after);
    Redraw(true);
    _fileModified = 1;
    return TWB_CMD_LIST_MOVE_DOWN;
}

// Shows the dialog for one row, closing the one already open, so a window has at most one. Returns
// null if there is no row, no window manager or no memory.
UIW_MESSAGE_INFORMATION *UIW_MESSAGE_WINDOW::OpenInformation(TWB_MESSAGE_ITEM *row)
{
    CloseInformation();
    if (!row || !windowManager) return nullptr;
    auto *dialog = new (std::nothrow) UIW_MESSAGE_INFORMATION(row->entry, row, this);
    if (!dialog) return nullptr;
    // Set before the dialog is added, since Accept refuses to work for a dialog its window does
    // not know.
    information = dialog;
    windowManager->AddObject(dialog);
    return dialog;
}

// Closes the dialog without taking over its fields. Both links are cut before the delete, so the
// dialog's destructor does not reach back into this window.
void UIW_MESSAGE_WINDOW::CloseInformation()
{
    UIW_MESSAGE_INFORMATION *dialog = information;
    if (!dialog) return;
    information = nullptr;
    dialog->owner = nullptr;
    if (UI_DESKTOP *desktop = TWB_Desktop()) desktop->RemoveObject(dialog);
    delete dialog;
}

// ---------------------------------------------------------------------------------------
// TWB_MESSAGE_DIALOG
// ---------------------------------------------------------------------------------------

TWB_MESSAGE_DIALOG::TWB_MESSAGE_DIALOG(const TRV_ICHAR *layout)
    : UIW_WINDOW(layout, TWB_MESSAGE_EDITOR::ServiceFile(), nullptr, TWB_MESSAGE_EDITOR::messageClassTable,
                 TWB_MESSAGE_EDITOR::messageUserTable)
{
}

// Null when the layout has no field of that number; the callers test for it and pass over the
// field.
UI_WINDOW_OBJECT *TWB_MESSAGE_DIALOG::Field(std::uint16_t numberId)
{
    return static_cast<UI_WINDOW_OBJECT *>(UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &numberId));
}

// Shared by both dialogs: OK runs the derived Accept and then closes, while Cancel closes without
// it.
EVENT_TYPE TWB_MESSAGE_DIALOG::HandleEvent(const UI_EVENT &event)
{
    // The cancel key is turned into the cancel command and sent through the virtual HandleEvent,
    // so it takes the same path as the button.
    if (TWB_IsCancelKey(this, event)) return HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
    switch (event.eventType)
    {
    case TWB_CMD_OK:
        Accept();
        PostClose();
        return event.eventType;
    case TWB_CMD_CANCEL:
        PostClose();
        return event.eventType;
    case TWB_CMD_HELP:
        ShowHelpOf(event);
        return event.eventType;
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}

// ---------------------------------------------------------------------------------------
// UIW_MESSAGE_INFORMATION
// ---------------------------------------------------------------------------------------

UIW_MESSAGE_INFORMATION::UIW_MESSAGE_INFORMATION(TRV_LANGUAGE_ENTRY *editedEntry, TWB_MESSAGE_ITEM *editedRow,
                                                 UIW_MESSAGE_WINDOW *window)
    : TWB_MESSAGE_DIALOG(u"UIW_MESSAGE_INFORMATION"), entry(editedEntry), row(editedRow), owner(window)
{
    // The fields are filled from the entry as it is now. A null text is shown as an empty one.
    if (entry)
    {
        if (UI_WINDOW_OBJECT *number = Field(NUMBER_FIELD)) number->Query(QUERY_SET_VALUE, &entry->numberId);
        if (UI_WINDOW_OBJECT *name = Field(NAME_FIELD)) name->Query(QUERY_SET_TEXT, entry->stringId);
        if (UI_WINDOW_OBJECT *text = Field(TEXT_FIELD))
            text->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(entry->text ? entry->text : u""));
    }
    if (UI_DESKTOP *desktop = TWB_Desktop()) desktop->Center(this);
}

// Serves a dialog that closes by itself: the window forgets it and will not delete it a second
// time. After CloseInformation owner is null, and nothing is done.
UIW_MESSAGE_INFORMATION::~UIW_MESSAGE_INFORMATION()
{
    if (owner && owner->information == this) owner->information = nullptr;
}

void UIW_MESSAGE_INFORMATION::Accept()
{
    // Only a dialog its window still knows edits a live entry.
    if (!entry || !owner || owner->information != this) return;
    bool changed = false;
    // Only fields marked OBJS_CHANGED are copied back, so a value the field displays in some
    // altered form is not written over the entry untouched by the user.
    if (UI_WINDOW_OBJECT *number = Field(NUMBER_FIELD); number && (number->status & OBJS_CHANGED))
    {
        number->Query(QUERY_GET_VALUE, &entry->numberId);
        changed = true;
    }
    if (UI_WINDOW_OBJECT *name = Field(NAME_FIELD); name && (name->status & OBJS_CHANGED))
    {
        const auto *text = static_cast<const TRV_ICHAR *>(name->Query(QUERY_GET_TEXT, nullptr));
        // The copy is bounded by the size of the entry's name array, which lies inside the entry
        // and cannot grow.
        CopyTextWithin(entry->stringId, text ? text : u"", TRV_STRING_ID_SIZE);
        changed = true;
    }
    if (UI_WINDOW_OBJECT *field = Field(TEXT_FIELD); field && (field->status & OBJS_CHANGED))
    {
        const auto *text = static_cast<const TRV_ICHAR *>(field->Query(QUERY_GET_TEXT, nullptr));
        delete[] entry->text;
        entry->text = DuplicateText(text ? text : u"");
        changed = true;
    }
    if (changed) _fileModified = 1;
    // The row's parent is the list; repainting it shows the new number, name and text.
    if (row && row->parent) row->parent->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// ---------------------------------------------------------------------------------------
// TWB_MESSAGE_PREFERENCES
// ---------------------------------------------------------------------------------------

TWB_MESSAGE_PREFERENCES::TWB_MESSAGE_PREFERENCES() : TWB_MESSAGE_DIALOG(u"TWB_MESSAGE_PREFERENCES")
{
    // The preferences live in the storage service, not in the message editor. Without that service
    // the dialog shows zero revisions and an unmarked box.
    UIW_WINDOW *storage = TWB_FindService(ID_STORAGE_SERVICE);
    std::int16_t revisions = 0, writeHpp = 0;
    if (storage)
    {
        storage->Query(TWB_QUERY_GET_REVISIONS, &revisions);
        storage->Query(TWB_QUERY_GET_WRITE_HPP, &writeHpp);
    }
    if (UI_WINDOW_OBJECT *field = Field(REVISIONS_FIELD)) field->Query(QUERY_SET_VALUE, &revisions);
    if (UI_WINDOW_OBJECT *box = Field(WRITE_HPP_BOX); box && writeHpp) box->status |= OBJS_SELECTED;
    if (UI_DESKTOP *desktop = TWB_Desktop()) desktop->Center(this);
}

// Hands the two values back to the storage service. A field absent from the layout leaves its
// setting alone, so a zero is not stored for it.
void TWB_MESSAGE_PREFERENCES::Accept()
{
    UIW_WINDOW *storage = TWB_FindService(ID_STORAGE_SERVICE);
    if (!storage) return;
    std::int16_t revisions = 0;
    if (UI_WINDOW_OBJECT *field = Field(REVISIONS_FIELD))
    {
        field->Query(QUERY_GET_VALUE, &revisions);
        storage->Query(TWB_QUERY_SET_REVISIONS, &revisions);
    }
    if (UI_WINDOW_OBJECT *box = Field(WRITE_HPP_BOX))
    {
        std::int16_t writeHpp = (box->status & OBJS_SELECTED) ? 1 : 0;
        storage->Query(TWB_QUERY_SET_WRITE_HPP, &writeHpp);
    }
}

// When the dialog becomes current, the help file is set to the message editor's own, after the
// window has done its usual handling, which could not be trusted to leave it so.
EVENT_TYPE TWB_MESSAGE_PREFERENCES::HandleEvent(const UI_EVENT &event)
{
    if (event.eventType != SYS_SHOW_CURRENT) return TWB_MESSAGE_DIALOG::HandleEvent(event);
    const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
    if (helpSystem) helpSystem->SetHelpFile(TWB_MESSAGE_EDITOR::ServiceFile(), 0);
    return answer;
}

// ---------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------

bool TWB_WriteMessageConstants(const TRV_LANGUAGE &table, const TRV_ICHAR *name, TRV_STORAGE *file,
                               std::vector<std::u16string> &refused)
{
    if (!EnterDirectory(file, HPP_DIRECTORY))
    {
        if (file->error == 0) file->error = static_cast<std::int16_t>(TRV_ENOENT);
        return false;
    }
    // Opened under the table's own name, replacing the constants of an earlier write, so entries
    // deleted since then leave none behind.
    TRV_STORED_OBJECT constants(file, name, CONSTANTS_OBJECT_ID, REPLACE_FLAGS);
    bool written = constants.error == 0;
    // The lines are made even if the object could not be opened, so refused is filled either way.
    // After the first failure nothing more is written.
    for (const std::u16string &line : TWB_MessageConstants(table, refused))
        if (written && constants.WriteText(line.c_str()) < 0) written = false;
    if (written && constants.WriteText(u"") < 0) written = false;
    if (!written && file->error == 0) file->error = constants.error ? constants.error : static_cast<std::int16_t>(TRV_ENOENT);
    return written;
}

// Returns one line of C++ for each usable name, in table order, and adds the names that are no
// identifiers to refused, which is not cleared here. The first entry of a repeated name gives the
// constant. As that test comes first, a refused name is listed once too.
std::vector<std::u16string> TWB_MessageConstants(const TRV_LANGUAGE &table, std::vector<std::u16string> &refused)
{
    std::vector<std::u16string> lines;
    std::set<std::u16string> given;
    for (int i = 0; i < table.count && table.entries; ++i)
    {
        const TRV_LANGUAGE_ENTRY &entry = table.entries[i];
        // A second constant of one name would not compile.
        if (entry.stringId[0] == 0 || !given.insert(entry.stringId).second) continue;
        // A name that is no identifier would put whatever it holds into the header.
        if (!TWB_IsIdentifier(entry.stringId))
        {
            refused.emplace_back(entry.stringId);
            continue;
        }
        TRV_ICHAR line[96];
        // The name is padded to 32 characters so that the values line up. The cast to 16 unsigned
        // bits keeps a negative number at four digits: 12 gives 0x000C and -1 gives 0xFFFF.
        FormatText(line, 96, u"const TRV_NUMBERID %-32s = 0x%04X;", entry.stringId,
                   static_cast<unsigned>(static_cast<std::uint16_t>(entry.numberId)));
        lines.emplace_back(line);
    }
    return lines;
}

// Finds numbers and names used more than once. The entries 5 A, 7 B and 5 B give the number line
// "5 (A, B)" and the name B. Entries without a name count for their numbers only.
void TWB_MessageRepeats(const TRV_LANGUAGE &table, std::vector<std::u16string> &numbers,
                        std::vector<std::u16string> &names)
{
    numbers.clear();
    names.clear();
    // The entries of each number and the count of each name, then the repeated ones in
    // the order of their first entries.
    std::map<std::int16_t, std::vector<int>> ofNumber;
    std::map<std::u16string, int> ofName;
    for (int i = 0; i < table.count && table.entries; ++i)
    {
        ofNumber[table.entries[i].numberId].push_back(i);
        if (table.entries[i].stringId[0]) ++ofName[table.entries[i].stringId];
    }
    for (int i = 0; i < table.count && table.entries; ++i)
    {
        const TRV_LANGUAGE_ENTRY &entry = table.entries[i];
        const std::vector<int> &same = ofNumber[entry.numberId];
        // The indexes were collected in table order, so the front one is the first entry with this
        // number; only there is the line made.
        if (same.size() > 1 && same.front() == i)
        {
            TRV_ICHAR number[FORMAT_INTEGER_SIZE];
            FormatInteger(entry.numberId, number, 10, 0);
            std::u16string line = std::u16string(number) + u" (";
            for (std::size_t k = 0; k < same.size(); ++k)
                line += (k ? u", " : u"") + std::u16string(table.entries[same[k]].stringId);
            numbers.push_back(line + u")");
        }
        if (entry.stringId[0])
        {
            int &count = ofName[entry.stringId];
            // Told once, at its first entry: the count is spent there.
            if (count > 1) names.emplace_back(entry.stringId);
            // A count of -1 fails the test above at the later entries of the same name.
            if (count > 1) count = -1;
        }
    }
}
