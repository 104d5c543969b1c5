// The message editor's shared file and resource commands and its message table window,
// headless: the storage and directory services on a text screen, the questions answered
// by a script.
#include "editors/message/message_editor.hpp"
#include "editors/message/message_window.hpp"
#include "editors/help/help_editor.hpp"

#include "controls/button.hpp"
#include "editor/shell/tools_menus.hpp"
#include "platform/bios/keys.hpp"
#include "platform/host/typed_keys.hpp"
#include "foundation/text/string.hpp"
#include "tests/controls/frame_fixture.hpp"
#include "tests/editor/shell/item_list_keys.hpp"
#include "tests/editors/document_editor_fixture.hpp"
#include "tests/foundation/storage/full_file.hpp"
#include "tests/foundation/text/other_digits_locale.hpp"

#include <fstream>
#include <utility>

using namespace storage_fixture;

namespace
{

class MESSAGE_EDITOR_TEST : public DOCUMENT_EDITOR_TEST<TWB_MESSAGE_EDITOR>
{
protected:
    MESSAGE_EDITOR_TEST() : DOCUMENT_EDITOR_TEST({"p_messag"}, "tables.dat") {}

    std::u16string EditorTitle() { return Text(editor->UIW_WINDOW::Query(QUERY_GET_TEXT, nullptr)); }
    std::u16string FileNamePart() { return TWB_DOCUMENT_EDITOR::FileNamePart(File()); }
    UIW_MESSAGE_WINDOW *NewTable()
    {
        Send(TWB_CMD_RESOURCE_NEW);
        return dynamic_cast<UIW_MESSAGE_WINDOW *>(editor->FrontDocument());
    }
    // A new table of one entry, 1 "GREETING" with text, stored as name: its window.
    UIW_MESSAGE_WINDOW *StoredGreeting(const TRV_ICHAR *name, const TRV_ICHAR *text)
    {
        UIW_MESSAGE_WINDOW *window = NewTable();
        window->AddEntry();
        SetEntry(window->table.entries[0], 1, u"GREETING", text);
        EXPECT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, name), -TWB_CMD_RESOURCE_STORE_AS);
        return window;
    }
    static void SetEntry(TRV_LANGUAGE_ENTRY &entry, std::int16_t number, const std::u16string &name,
                         const std::u16string &text)
    {
        entry.numberId = number;
        CopyTextWithin(entry.stringId, name.c_str(), TRV_STRING_ID_SIZE);
        delete[] entry.text;
        entry.text = DuplicateText(text.c_str());
    }
    static std::vector<std::u16string> Constants(TRV_STORAGE_VIEW &file, const TRV_ICHAR *name)
    {
        std::vector<std::u16string> lines;
        const std::u16string path = std::u16string(u"~UI_HPP~") + name;
        TRV_STORED_OBJECT_VIEW object(&file, path.c_str());
        if (object.error != 0) return lines;
        for (int i = 0; i < 100; ++i)
        {
            TRV_ICHAR line[256] = {};
            if (object.ReadText(line, 256) < 0) break;
            lines.emplace_back(line);
            if (!line[0]) break;
        }
        return lines;
    }
    // A new table of count entries, in front.
    UIW_MESSAGE_WINDOW *TableOf(int count)
    {
        UIW_MESSAGE_WINDOW *window = NewTable();
        for (int i = 0; window && i < count; ++i)
            window->AddEntry();
        return window;
    }
    static TWB_MESSAGE_ITEM *Row(UIW_MESSAGE_WINDOW *window, int i)
    {
        return static_cast<TWB_MESSAGE_ITEM *>(window->list->NodeAt(static_cast<std::int16_t>(i)));
    }
    // The colours row i shows on the screen, in its name column.
    std::uint8_t RowAttribute(UIW_MESSAGE_WINDOW *window, int i)
    {
        const UI_RECT &region = Row(window, i)->region;
        return machine.host.Attribute(region.left + 10, region.top);
    }
    // A window record named name in the open file's "~UIW_WINDOW"; the root is current after.
    void AddWindow(const TRV_ICHAR *name)
    {
        File()->MakeDirectory(u"~UIW_WINDOW");
        File()->ChangeDirectory(u"~UIW_WINDOW");
        {
            TRV_STORED_OBJECT window(File(), name, 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            window.WriteInt16(0);
        }
        File()->ChangeDirectory(u"~");
    }
    // Store As name of window is refused: the storage dialog says why (the rest of its
    // sentence, reason) and the window keeps its name.
    void ExpectStoreRefused(UIW_MESSAGE_WINDOW *window, const TRV_ICHAR *name, const std::u16string &reason)
    {
        reports.clear();
        EXPECT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, name), -1);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].ends_with(reason)) << std::string(reports[0].begin(), reports[0].end());
        EXPECT_NE(std::u16string(window->stringId), name);
    }
    // Every entry's row shows its own entry, in array order.
    static void ExpectRowsFollowEntries(UIW_MESSAGE_WINDOW *window)
    {
        int i = 0;
        for (UI_LIST_NODE *node = window->list->first; node; node = node->next, ++i)
            EXPECT_EQ(static_cast<TWB_MESSAGE_ITEM *>(node)->entry, &window->table.entries[i]) << i;
        EXPECT_EQ(i, window->table.count);
    }
};

// ---------------------------------------------------------------------------------------
// The service
// ---------------------------------------------------------------------------------------

TEST_F(MESSAGE_EDITOR_TEST, StartsWithItsWindowMenusAndTitle)
{
    EXPECT_EQ(editor->objectId, ID_MESSAGE_EDITOR);
    EXPECT_EQ(Text(editor->Query(TWB_QUERY_GET_TITLE, nullptr)), u"Message Editor");
    EXPECT_EQ(EditorTitle(), u"Torv - Message Editor - untitled.dat");
    for (std::uint16_t id : {111, 112, 153, 154})
    {
        auto *item = static_cast<UI_WINDOW_OBJECT *>(editor->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &id));
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->flags & OBJF_NON_SELECTABLE) << id;
    }
    UIW_MESSAGE_WINDOW *window = NewTable();
    ASSERT_NE(window, nullptr);
    editor->Query(TWB_QUERY_SELECT_OBJECT, window);
    std::uint16_t id = 111;
    auto *store = static_cast<UI_WINDOW_OBJECT *>(editor->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &id));
    EXPECT_FALSE(store->flags & OBJF_NON_SELECTABLE);
    EXPECT_NE(editor->UIW_WINDOW::Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"TOOLS")), nullptr);
}

// With a table window in front, the Alt key of one of the editor's menus brings the
// editor forward with that menu open; the window's own hot keys stay its own, and a key
// that is no one's stays with the window. Esc leaves the menu and the window has the
// front again.
TEST_F(MESSAGE_EDITOR_TEST, TheAltKeysOfTheMenusReachTheEditorFromATableWindow)
{
    UIW_MESSAGE_WINDOW *window = NewTable();
    ASSERT_NE(window, nullptr);
    const auto front = [&] { return static_cast<UI_WINDOW_OBJECT *>(desktop->first); };
    ASSERT_EQ(front(), window);
    const auto altKey = [&](std::uint16_t code) {
        UI_EVENT key(DEV_KEYBOARD, code);
        key.detail.keyInfo = UI_KEY_INFO{0x0008, 0};
        desktop->HandleEvent(key);
    };
    altKey(0x2C00); // Alt+Z: no one's key
    EXPECT_EQ(front(), window);
    Queued();
    altKey(0x3100); // Alt+N: the window's New button
    EXPECT_EQ(front(), window);
    EXPECT_EQ(Queued(), std::vector<EVENT_TYPE>{TWB_CMD_LIST_ADD}) << "the window's own key";
    altKey(0x2100); // Alt+F
    ASSERT_NE(front(), window);
    EXPECT_TRUE(front()->IsKindOf(ID_POP_UP_MENU)) << "the File menu is open";
    EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(front()->next), editor);
    UI_EVENT escape(DEV_KEYBOARD, 0x011B);
    desktop->HandleEvent(escape);
    EXPECT_EQ(front(), window);
    EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(front()->next), editor);
}

// The preferences, reached from a table window by the Resource menu's Alt key, open in front
// of the editor; once they close (Esc, or OK), the table window has the front again, as
// after a question.
TEST_F(MESSAGE_EDITOR_TEST, TheTableWindowHasTheFrontAgainWhenThePreferencesClose)
{
    UIW_MESSAGE_WINDOW *window = NewTable();
    ASSERT_NE(window, nullptr);
    const auto front = [&] { return static_cast<UI_WINDOW_OBJECT *>(desktop->first); };
    // The keys, then every event as the main loop hands them on.
    const auto run = [&](std::initializer_list<UI_EVENT> keys) {
        for (const UI_EVENT &key : keys)
            input->PostEvent(key, POST_AT_BACK);
        UI_EVENT event;
        while (input->FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL) == 0)
            desktop->HandleEvent(event);
    };
    const auto key = [](std::uint16_t code, std::uint16_t shift) {
        UI_EVENT event(DEV_KEYBOARD, code);
        event.detail.keyInfo = UI_KEY_INFO{shift, static_cast<std::uint16_t>(shift ? 0 : code & 0xFF)};
        return event;
    };
    struct CASE
    {
        const char *what;
        bool ok;
    };
    for (const CASE &c : {CASE{"Esc", false}, CASE{"OK", true}})
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(front(), window);
        run({key(0x1300, 0x0008), key(0x1970, 0)}); // Alt+R, P
        auto *preferences = dynamic_cast<TWB_MESSAGE_PREFERENCES *>(front());
        ASSERT_NE(preferences, nullptr) << "the preferences are in front";
        EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(front()->next), editor);
        if (c.ok)
            ASSERT_TRUE(ChooseButton(*preferences, TWB_CMD_OK, *desktop, *input));
        else
            run({key(0x011B, 0)});
        run({});
        EXPECT_EQ(front(), window);
        EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(front()->next), editor);
    }
}

// Every button of a table window answers the Alt key it shows, also while the list of
// entries has the focus, which takes Alt+A, Alt+D and Alt+Z for itself.
TEST_F(MESSAGE_EDITOR_TEST, EveryButtonOfATableWindowAnswersTheAltKeyItShows)
{
    UIW_MESSAGE_WINDOW *window = NewTable();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(static_cast<UI_WINDOW_OBJECT *>(desktop->first), window);
    int buttons = 0;
    for (UI_LIST_NODE *node = window->first; node; node = node->next)
    {
        auto *button = dynamic_cast<UIW_BUTTON *>(static_cast<UI_WINDOW_OBJECT *>(node));
        if (!button || !button->hotKey) continue;
        ++buttons;
        window->AddObject(window->list);
        ASSERT_EQ(static_cast<UI_WINDOW_OBJECT *>(window->current), window->list) << "the list has the focus";
        Queued();
        UI_EVENT key(DEV_KEYBOARD, platform::BiosKeystrokeForCharacter(static_cast<std::uint8_t>(button->hotKey),
                                                                       platform::WITH_ALT));
        key.detail.keyInfo = UI_KEY_INFO{0x0008, 0};
        desktop->HandleEvent(key);
        EXPECT_EQ(Queued(), std::vector<EVENT_TYPE>{button->value})
            << "Alt+" << static_cast<char>(button->hotKey) << ": " << Narrow(Text(button->Query(QUERY_GET_TEXT, nullptr)));
    }
    EXPECT_EQ(buttons, 9);
}

// The keys of the list of entries move and delete the chosen entry in the list; its Alt
// keys do from any button of the window too, where the Ctrl keys are the button's own.
TEST_F(MESSAGE_EDITOR_TEST, TheListsKeysMoveAndDeleteTheChosenEntryFromAnyFieldOfTheWindow)
{
    const auto names = [](UIW_MESSAGE_WINDOW *window)
    {
        std::vector<std::u16string> found;
        for (UI_LIST_NODE *node = window->list->first; node; node = node->next)
            found.emplace_back(static_cast<TWB_MESSAGE_ITEM *>(node)->entry->stringId);
        return found;
    };
    for (bool fromAButton : {false, true})
        for (const ITEM_LIST_KEY &key : ItemListKeys())
        {
            SCOPED_TRACE(std::string(key.name) + (fromAButton ? " on the Edit button" : " in the list"));
            UIW_MESSAGE_WINDOW *window = TableOf(3);
            ASSERT_NE(window, nullptr);
            ASSERT_EQ(static_cast<UI_WINDOW_OBJECT *>(desktop->first), window);
            window->list->AddObject(Row(window, 1));
            UI_WINDOW_OBJECT *focus = window->list;
            if (fromAButton)
                for (UI_LIST_NODE *node = window->first; node; node = node->next)
                    if (auto *button = dynamic_cast<UIW_BUTTON *>(static_cast<UI_WINDOW_OBJECT *>(node));
                        button && button->value == TWB_CMD_EDIT_SUBOBJECT)
                        focus = button;
            ASSERT_NE(focus == window->list, fromAButton);
            window->AddObject(focus);
            ASSERT_EQ(static_cast<UI_WINDOW_OBJECT *>(window->current), focus);

            std::vector<std::u16string> expected = names(window);
            if (!fromAButton || key.Alt())
            {
                const std::vector<std::u16string> before = expected;
                expected.clear();
                for (int index : key.order)
                    expected.push_back(before[index]);
            }
            desktop->HandleEvent(key.Event());
            EXPECT_EQ(names(window), expected);
            EXPECT_EQ(window->table.count, static_cast<std::int16_t>(expected.size()));
            ExpectRowsFollowEntries(window);
            Queued();
            desktop->RemoveObject(window);
            delete window;
        }
}

// ---------------------------------------------------------------------------------------
// File commands
// ---------------------------------------------------------------------------------------

TEST_F(MESSAGE_EDITOR_TEST, NewOpenAndFailedOpenOfFiles)
{
    OpenNamed("first.dat");
    EXPECT_EQ(FileNamePart(), u"first.dat");
    EXPECT_EQ(EditorTitle(), u"Torv - Message Editor - first.dat");
    // A file that is not there leaves the open one in place and is reported.
    const std::u16string missing = (directory / "missing.dat").u16string();
    EXPECT_EQ(Send(-TWB_CMD_FILE_OPEN, missing.c_str()), -1);
    EXPECT_EQ(FileNamePart(), u"first.dat");
    EXPECT_FALSE(reports.empty());
    const std::u16string first = (directory / "first.dat").u16string();
    ASSERT_EQ(File()->Commit(0), 0);
    OpenNamed("second.dat");
    EXPECT_EQ(Send(-TWB_CMD_FILE_OPEN, first.c_str()), -TWB_CMD_FILE_OPEN);
    EXPECT_EQ(FileNamePart(), u"first.dat");
    // Delete removes the disk file; a missing one is reported.
    EXPECT_EQ(Send(-TWB_CMD_FILE_DELETE, missing.c_str()), -1);
    EXPECT_EQ(Send(-TWB_CMD_FILE_DELETE, first.c_str()), -TWB_CMD_FILE_DELETE);
    EXPECT_FALSE(fs::exists(directory / "first.dat"));
    EXPECT_EQ(Send(TWB_CMD_FILE_CLOSE), TWB_CMD_FILE_CLOSE);
    EXPECT_EQ(FileNamePart(), u"untitled.dat");
}

TEST_F(MESSAGE_EDITOR_TEST, UnsavedChangesAreAskedAboutBeforeNewOpenAndClose)
{
    OpenNamed();
    NewTable();
    ASSERT_EQ(_fileModified, 1);
    // Cancel keeps everything; No goes on without saving; Yes saves first.
    answers = {MSGWIN_REPLY_CANCEL};
    EXPECT_EQ(Send(TWB_CMD_FILE_CLOSE), -1);
    EXPECT_EQ(FileNamePart(), u"tables.dat");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, u"Unsaved Changes");
    answers = {MSGWIN_REPLY_CANCEL};
    EXPECT_EQ(Send(TWB_CMD_FILE_NEW), -1);
    answers = {MSGWIN_REPLY_CANCEL};
    EXPECT_EQ(Send(TWB_CMD_FILE_OPEN), -1);
    EXPECT_EQ(questions.size(), 3u);
    answers = {MSGWIN_REPLY_YES};
    EXPECT_EQ(Send(TWB_CMD_FILE_CLOSE), TWB_CMD_FILE_CLOSE);
    EXPECT_EQ(_fileModified, 0);
    TRV_STORAGE_VIEW saved((directory / "tables.dat").u16string().c_str());
    EXPECT_TRUE(HasDirectory(saved, u"~UI_MESSAGE"));
    // Nothing unsaved: nothing asked.
    questions.clear();
    Send(TWB_CMD_FILE_CLOSE);
    EXPECT_TRUE(questions.empty());
    _fileModified = 1;
    answers = {MSGWIN_REPLY_NO};
    EXPECT_EQ(Send(TWB_CMD_FILE_CLOSE), TWB_CMD_FILE_CLOSE);
    EXPECT_EQ(questions.size(), 1u);
}

// The window editor's save asks the message editor to store its open tables; with none
// open it has nothing to do and is not built for it.
TEST_F(MESSAGE_EDITOR_TEST, OpenTablesAreStoredWhenTheWindowEditorSaves)
{
    OpenNamed();
    EXPECT_NE(editor->Query(TWB_QUERY_STORE_DOCUMENTS, nullptr), nullptr);
    UIW_MESSAGE_WINDOW *window = NewTable();
    ASSERT_NE(window, nullptr);
    window->AddEntry();
    std::int16_t cause = -1;
    EXPECT_NE(editor->Query(TWB_QUERY_STORE_DOCUMENTS, &cause), nullptr);
    EXPECT_EQ(cause, 0);
    TRV_LANGUAGE table(window->stringId, File());
    EXPECT_EQ(table.count, 1);
}

TEST_F(MESSAGE_EDITOR_TEST, SaveOfTheUntitledFileBecomesSaveAs)
{
    NewTable();
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE_AS);
    EXPECT_EQ(_fileModified, 1);
    // The answer saves under the name and the title follows.
    const std::u16string path = (directory / "named.dat").u16string();
    EXPECT_EQ(Send(-TWB_CMD_FILE_SAVE_AS, path.c_str()), -TWB_CMD_FILE_SAVE_AS);
    EXPECT_EQ(_fileModified, 0);
    EXPECT_EQ(EditorTitle(), u"Torv - Message Editor - named.dat");
    EXPECT_TRUE(fs::exists(directory / "named.dat"));
}

TEST_F(MESSAGE_EDITOR_TEST, AFailedCommitKeepsTheChangesAndStopsTheExit)
{
    ASSERT_NO_FATAL_FAILURE(OpenInAFolder());
    NewTable();
    ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    NewTable();
    ExpectTheSaveToFailWithoutTheFolder();
    EXPECT_FALSE(reports.empty());
    for (EVENT_TYPE type : Queued())
        EXPECT_NE(type, ACT_QUIT);
}

// A file that holds no more: the save says the file is full, and neither the file nor the
// header that would describe it is written.
TEST_F(MESSAGE_EDITOR_TEST, ASaveOfAFullFileSaysItIsFullAndWritesNoHeader)
{
    OpenNamed();
    NewTable();
    UseEveryInode(*File());
    reports.clear();
    _exitState = ACT_QUIT;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), -1);
    EXPECT_EQ(reports,
              (std::vector<std::u16string>{u"The file tables.dat cannot be written. The file is full."}));
    EXPECT_EQ(_fileModified, 1);
    EXPECT_EQ(_exitState, 0);
    EXPECT_FALSE(storage_fixture::fs::exists(directory / "tables.dat"));
    EXPECT_FALSE(storage_fixture::fs::exists(directory / "tables.hpp"));
    EXPECT_EQ(File()->error, 0);
}

TEST_F(MESSAGE_EDITOR_TEST, ASaveAfterAConfirmedExitResumesIt)
{
    OpenNamed();
    NewTable();
    _exitState = ACT_QUIT;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    const std::vector<EVENT_TYPE> queued = Queued();
    EXPECT_NE(std::find(queued.begin(), queued.end(), ACT_QUIT), queued.end());
}

TEST_F(MESSAGE_EDITOR_TEST, AFailedSaveAsKeepsTheChanges)
{
    NewTable();
    _exitState = ACT_QUIT;
    const std::u16string path = (directory / "no" / "such" / "dir.dat").u16string();
    EXPECT_EQ(Send(-TWB_CMD_FILE_SAVE_AS, path.c_str()), -1);
    EXPECT_EQ(_fileModified, 1);
    EXPECT_EQ(_exitState, 0);
}

// ---------------------------------------------------------------------------------------
// Resource commands
// ---------------------------------------------------------------------------------------

TEST_F(MESSAGE_EDITOR_TEST, TablesStoreLoadAndDeleteWithTheirConstants)
{
    OpenNamed();
    UIW_MESSAGE_WINDOW *window = NewTable();
    window->AddEntry();
    window->AddEntry();
    SetEntry(window->table.entries[0], 12, u"GREETING", u"Hello");
    SetEntry(window->table.entries[1], -1, u"", u"No name");
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"TABLE"), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_EQ(std::u16string(window->stringId), u"TABLE");
    EXPECT_EQ(Text(window->UIW_WINDOW::Query(QUERY_GET_TEXT, nullptr)), u"TABLE");
    EXPECT_EQ(Constants(*File(), u"TABLE"),
              (std::vector<std::u16string>{u"const TRV_NUMBERID GREETING                         = 0x000C;", u""}));

    // Load shows the window on the second delivery only (the one it was stored from gone,
    // so that it is read anew).
    CloseUnstored(window);
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_LOAD, u"TABLE"), -TWB_CMD_RESOURCE_LOAD);
    EXPECT_EQ(editor->Documents().size(), 0u);
    std::vector<UI_EVENT> queued = DrainQueue(*input);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(editor->HandleEvent(queued[0]), -TWB_CMD_RESOURCE_LOAD);
    ASSERT_EQ(editor->Documents().size(), 1u);
    auto *loaded = dynamic_cast<UIW_MESSAGE_WINDOW *>(editor->FrontDocument());
    ASSERT_EQ(loaded->table.count, 2);
    EXPECT_EQ(loaded->table.entries[0].numberId, 12);
    EXPECT_EQ(std::u16string(loaded->table.entries[0].text), u"Hello");
    EXPECT_EQ(loaded->table.entries[1].numberId, -1);
    ExpectRowsFollowEntries(loaded);

    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_DELETE, u"TABLE"), -TWB_CMD_RESOURCE_DELETE);
    EXPECT_NE(File()->ChangeDirectory(u"~UI_MESSAGE~TABLE"), 0);
    File()->error = 0;
    EXPECT_TRUE(Constants(*File(), u"TABLE").empty());
    File()->error = 0;
    // A missing table is reported to the storage service.
    reports.clear();
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_DELETE, u"TABLE"), -1);
}

// "~UI_HPP" keeps a table's constants under the table's name, as it keeps a window's and
// the derived classes': a table is not stored under the name of a window of the file or
// of the derived classes' constants, and the storage dialog says why.
TEST_F(MESSAGE_EDITOR_TEST, NoTableIsStoredUnderTheNameOfOtherConstants)
{
    OpenNamed();
    AddWindow(u"CUSTOMER");
    UIW_MESSAGE_WINDOW *window = NewTable();
    for (const TRV_ICHAR *name : {u"CUSTOMER", u"DERIVED_OBJECTS"})
    {
        SCOPED_TRACE(std::string(name, name + std::char_traits<TRV_ICHAR>::length(name)));
        reports.clear();
        EXPECT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, name), -1);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].ends_with(std::u16string(u"CUSTOMER") == name
                                             ? u" A window of the file has that name, and the .hpp file keeps the "
                                               u"constants of the two under it."
                                             : u" That is the name the generated sources give their table of derived "
                                               u"classes."));
        EXPECT_NE(std::u16string(window->stringId), name);
        EXPECT_TRUE(Constants(*File(), name).empty());
        File()->error = 0;
        EXPECT_NE(File()->ChangeDirectory((u"~UI_MESSAGE~" + std::u16string(name)).c_str()), 0);
        File()->error = 0;
    }
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"CUSTOMER_MSGS"), -TWB_CMD_RESOURCE_STORE_AS);
}

// Every save writes the help contexts' constants into "~UI_HPP" under the help editor's
// name for them: a table of that name is not stored, and the constants stay the help
// contexts'.
TEST_F(MESSAGE_EDITOR_TEST, NoTableIsStoredUnderTheNameOfTheHelpConstants)
{
    for (const char *ending : {".t_t", ".trv"})
        fs::copy_file(Built((std::string("p_help") + ending).c_str()), directory / (std::string("p_help") + ending));
    auto *help = new TWB_HELP_EDITOR(0, 0, TWB_BUILD::ON_FIRST_NEED);
    _serviceManager->AddObject(help);
    OpenNamed();
    UIW_MESSAGE_WINDOW *window = TableOf(1);
    SetEntry(window->table.entries[0], 1, u"FIRST", u"One");
    ExpectStoreRefused(window, u"HELP_CONTEXTS",
                       u" That is the name the .hpp file keeps the constants of the help contexts under.");
    EXPECT_NE(File()->ChangeDirectory(u"~UI_MESSAGE~HELP_CONTEXTS"), 0);
    File()->error = 0;
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"HELP_TEXTS"), -TWB_CMD_RESOURCE_STORE_AS);
    ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_EQ(Constants(*File(), u"HELP_CONTEXTS"), std::vector<std::u16string>{u""});
}

TEST_F(MESSAGE_EDITOR_TEST, StoredTablesLoadInTheLibrarysLanguageManager)
{
    OpenNamed();
    UIW_MESSAGE_WINDOW *window = NewTable();
    window->AddEntry();
    window->AddEntry();
    SetEntry(window->table.entries[0], 1, u"FIRST", u"One");
    SetEntry(window->table.entries[1], 2, u"SECOND", u"Two \u00e9");
    Send(-TWB_CMD_RESOURCE_STORE_AS, u"LIB");
    ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    TRV_STORAGE_VIEW file((directory / "tables.dat").u16string().c_str());
    TRV_LANGUAGE table(u"LIB", &file);
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(std::u16string(table.FindText(2)), u"Two \u00e9");
    EXPECT_EQ(std::u16string(table.entries[0].stringId), u"FIRST");
}

// A program reads a table by a name whose "/" ends a folder's name: no table is stored
// under such a name, and table "B" stays as it was. A file that holds a table of such a
// name from elsewhere has it loaded and written back as itself, not as table "B".
TEST_F(MESSAGE_EDITOR_TEST, ANameWithASlashIsRefusedAndNamesItsOwnTable)
{
    OpenNamed();
    UIW_MESSAGE_WINDOW *plain = TableOf(1);
    SetEntry(plain->table.entries[0], 1, u"PLAIN", u"Plain");
    ASSERT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"B"), -TWB_CMD_RESOURCE_STORE_AS);
    UIW_MESSAGE_WINDOW *slashed = TableOf(2);
    SetEntry(slashed->table.entries[0], 2, u"SLASHED", u"Slashed");
    ExpectStoreRefused(slashed, u"A/B",
                       u" A program reads a table by a name in which a \"/\" ends the name of a folder, and "
                       u"would read another table.");

    // Written as another program may have.
    File()->ChangeDirectory(u"~UI_MESSAGE");
    {
        TRV_STORED_OBJECT object(File(), u"A/B", TRV_MESSAGE_TABLE_ID, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(slashed->table.WriteMessageTable(u"A/B", File(), &object), 0);
    }
    UIW_MESSAGE_WINDOW loaded(u"A/B");
    loaded.ReadObject(u"A/B", File(), nullptr, nullptr, nullptr);
    ASSERT_EQ(loaded.table.count, 2);
    EXPECT_EQ(std::u16string(loaded.table.entries[0].text), u"Slashed");
    loaded.AddEntry();
    loaded.WriteObject(nullptr, File(), nullptr, nullptr, nullptr);
    ASSERT_EQ(File()->error, 0);
    for (const auto &[name, count] : {std::pair{u"B", 1}, std::pair{u"A/B", 3}})
    {
        UIW_MESSAGE_WINDOW again(name);
        File()->ChangeDirectory(u"~UI_MESSAGE");
        again.ReadObject(name, File(), nullptr, nullptr, nullptr);
        EXPECT_EQ(again.table.count, count);
    }
    // A name the file has no table of loads none.
    UIW_MESSAGE_WINDOW missing(u"C/B");
    missing.ReadObject(u"C/B", File(), nullptr, nullptr, nullptr);
    EXPECT_EQ(missing.table.count, 0);
    EXPECT_NE(missing.table.error, 0);
    EXPECT_EQ(File()->error, 0);
}

// A table read again (as an import does to the window open on it) that cannot be read
// stays as it was, each entry still on its row: none is stored unseen.
TEST_F(MESSAGE_EDITOR_TEST, AFailedReadKeepsTheTableOnItsRows)
{
    OpenNamed();
    UIW_MESSAGE_WINDOW *window = TableOf(3);
    ASSERT_NE(window, nullptr);
    window->ReadObject(u"MISSING", File(), nullptr, nullptr, nullptr);
    EXPECT_NE(window->table.error, 0);
    EXPECT_EQ(File()->error, 0);
    EXPECT_EQ(window->table.count, 3);
    ExpectRowsFollowEntries(window);
    window->AddEntry();
    ExpectRowsFollowEntries(window);
}

TEST_F(MESSAGE_EDITOR_TEST, CloseAsksTheStorageServiceAndNoDropsTheWindow)
{
    OpenNamed();
    NewTable();
    answers = {MSGWIN_REPLY_CANCEL};
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_CLOSE), -1);
    EXPECT_EQ(editor->Documents().size(), 1u);
    answers = {MSGWIN_REPLY_NO};
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_CLOSE), TWB_CMD_RESOURCE_CLOSE);
    EXPECT_TRUE(editor->Documents().empty());
    // Nothing to close is reported.
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_CLOSE), -1);
    NewTable();
    NewTable();
    answers = {MSGWIN_REPLY_YES};
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_CLOSE_ALL), TWB_CMD_RESOURCE_CLOSE_ALL);
    EXPECT_TRUE(editor->Documents().empty());
}

// ---------------------------------------------------------------------------------------
// The message table window
// ---------------------------------------------------------------------------------------

TEST_F(MESSAGE_EDITOR_TEST, EntriesGrowTenAtATimeAndRowsFollow)
{
    UIW_MESSAGE_WINDOW *window = NewTable();
    ASSERT_NE(window->list, nullptr);
    EXPECT_EQ(window->table.count, 0);
    for (int i = 0; i < 11; ++i)
        window->AddEntry();
    EXPECT_EQ(window->table.count, 11);
    EXPECT_EQ(std::u16string(window->table.entries[10].stringId), u"TMSG_10");
    EXPECT_EQ(window->table.entries[10].numberId, 10);
    EXPECT_EQ(std::u16string(window->table.entries[10].text), u"New message");
    ExpectRowsFollowEntries(window);
}

// A new entry takes the number after the highest, and a name made from it that no entry
// has, and is the current row: the next Edit edits it.
TEST_F(MESSAGE_EDITOR_TEST, ANewEntryTakesTheNextFreeNumberAndNameAndBecomesCurrent)
{
    UIW_MESSAGE_WINDOW *window = NewTable();
    struct CASE
    {
        const char *name;
        std::vector<std::pair<std::int16_t, std::u16string>> entries; // there before
        std::int16_t number;
        std::u16string stringId;
    };
    const CASE cases[] = {
        {"an empty table", {}, 0, u"TMSG_0"},
        {"after the highest", {{4, u"A"}, {2, u"B"}}, 5, u"TMSG_5"},
        {"past a name taken", {{4, u"A"}, {2, u"TMSG_5"}}, 6, u"TMSG_6"},
        {"from 0 after the largest number", {{32767, u"A"}, {0, u"B"}}, 1, u"TMSG_1"},
        {"above negative numbers", {{-5, u"A"}}, 0, u"TMSG_0"},
    };
    for (const CASE &c : cases)
    {
        while (window->table.count) window->DeleteEntry();
        for (const auto &[number, name] : c.entries)
        {
            window->AddEntry();
            SetEntry(window->table.entries[window->table.count - 1], number, name, u"t");
        }
        EXPECT_EQ(window->AddEntry(), TWB_CMD_LIST_ADD) << c.name;
        const TRV_LANGUAGE_ENTRY &added = window->table.entries[window->table.count - 1];
        EXPECT_EQ(added.numberId, c.number) << c.name;
        EXPECT_EQ(std::u16string(added.stringId), c.stringId) << c.name;
        EXPECT_EQ(window->list->current, window->list->last) << c.name;
        ExpectRowsFollowEntries(window);
    }
    // Edit opens the dialog on the entry just added.
    window->HandleEvent(UI_EVENT(TWB_CMD_EDIT_SUBOBJECT, 0));
    ASSERT_NE(window->information, nullptr);
    EXPECT_EQ(window->information->entry, &window->table.entries[window->table.count - 1]);
    window->CloseInformation();
}

// A new entry's name becomes a constant of the ".hpp" file: its number is in plain
// digits, which a compiler takes, whatever digits the locale shows.
TEST_F(MESSAGE_EDITOR_TEST, ANewEntrysNameHasPlainDigitsWhateverTheLocale)
{
    UIW_MESSAGE_WINDOW *window = NewTable();
    OTHER_DIGITS_LOCALE digits;
    while (window->table.count)
        window->DeleteEntry();
    window->AddEntry();
    SetEntry(window->table.entries[0], 11, u"A", u"t");
    EXPECT_EQ(window->AddEntry(), TWB_CMD_LIST_ADD);
    ASSERT_EQ(window->table.count, 2);
    EXPECT_EQ(std::u16string(window->table.entries[1].stringId), u"TMSG_12");
}

// A stored table whose numbers or names repeat is told so, naming them; the ".hpp" file
// has one constant of each name, so that it compiles.
TEST_F(MESSAGE_EDITOR_TEST, StoringATableWhoseNumbersOrNamesRepeatSaysSoNamingThem)
{
    OpenNamed();
    UIW_MESSAGE_WINDOW *window = NewTable();
    for (int i = 0; i < 5; ++i)
        window->AddEntry();
    SetEntry(window->table.entries[0], 7, u"FIRST", u"a");
    SetEntry(window->table.entries[1], 7, u"SECOND", u"b");
    SetEntry(window->table.entries[2], 8, u"FIRST", u"c");
    SetEntry(window->table.entries[3], 9, u"THIRD", u"d");
    SetEntry(window->table.entries[4], 7, u"FOURTH", u"e");
    reports.clear();
    ASSERT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"REPEATS"), -TWB_CMD_RESOURCE_STORE_AS);
    const auto message = [&](std::int16_t number, const std::u16string &list) {
        std::u16string text = editor->Message(number);
        text.replace(text.find(u"%s"), 2, list);
        return text;
    };
    EXPECT_EQ(reports, (std::vector<std::u16string>{
                           message(TWB_MESSAGE_EDITOR::MSG_REPEATED_NUMBERS, u"7 (FIRST, SECOND, FOURTH)"),
                           message(TWB_MESSAGE_EDITOR::MSG_REPEATED_NAMES, u"FIRST")}));
    const std::vector<std::u16string> constants = Constants(*File(), u"REPEATS");
    ASSERT_EQ(constants.size(), 5u);
    EXPECT_NE(constants[0].find(u"FIRST "), std::u16string::npos);
    EXPECT_NE(constants[0].find(u"0x0007"), std::u16string::npos);
    EXPECT_NE(constants[1].find(u"SECOND "), std::u16string::npos);
    EXPECT_NE(constants[2].find(u"THIRD "), std::u16string::npos);
    EXPECT_NE(constants[3].find(u"FOURTH "), std::u16string::npos);

    // New entries of one window never repeat: nothing to tell.
    UIW_MESSAGE_WINDOW *fresh = NewTable();
    fresh->AddEntry();
    fresh->AddEntry();
    reports.clear();
    ASSERT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"FRESH"), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_TRUE(reports.empty());
}

TEST_F(MESSAGE_EDITOR_TEST, DeleteAndMoveKeepRowsAndEntriesTogether)
{
    UIW_MESSAGE_WINDOW *window = NewTable();
    for (int i = 0; i < 3; ++i)
        window->AddEntry();
    for (int i = 0; i < 3; ++i)
        SetEntry(window->table.entries[i], static_cast<std::int16_t>(i + 1), u"N" + std::u16string(1, u'A' + i),
                 u"t");
    auto row = [&](int i) { return static_cast<TWB_MESSAGE_ITEM *>(window->list->NodeAt(static_cast<std::int16_t>(i))); };
    window->list->AddObject(row(1));
    EXPECT_EQ(window->MoveEntryUp(), TWB_CMD_LIST_MOVE_UP);
    EXPECT_EQ(window->table.entries[0].numberId, 2);
    EXPECT_EQ(window->list->current, row(0));
    ExpectRowsFollowEntries(window);
    EXPECT_EQ(window->MoveEntryUp(), -1);
    window->list->AddObject(row(2));
    EXPECT_EQ(window->MoveEntryDown(), -1);
    EXPECT_EQ(window->MoveEntryUp(), TWB_CMD_LIST_MOVE_UP);
    EXPECT_EQ(window->table.entries[1].numberId, 3);
    EXPECT_EQ(window->MoveEntryDown(), TWB_CMD_LIST_MOVE_DOWN);
    ExpectRowsFollowEntries(window);
    // Deleting the last row's entry makes the one before current; the freed slot is clear.
    window->list->AddObject(row(2));
    EXPECT_EQ(window->DeleteEntry(), TWB_CMD_LIST_DELETE);
    EXPECT_EQ(window->table.count, 2);
    EXPECT_EQ(window->table.entries[2].text, nullptr);
    EXPECT_EQ(window->list->current, row(1));
    ExpectRowsFollowEntries(window);
}

TEST_F(MESSAGE_EDITOR_TEST, TheEntryDialogClosesWhenTheTableChanges)
{
    UIW_MESSAGE_WINDOW *window = NewTable();
    for (int i = 0; i < 10; ++i)
        window->AddEntry();
    auto *row = static_cast<TWB_MESSAGE_ITEM *>(window->list->first);
    UIW_MESSAGE_INFORMATION *dialog = window->OpenInformation(row);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(window->information, dialog);
    // The eleventh add moves every entry: the dialog goes first.
    window->AddEntry();
    EXPECT_EQ(window->information, nullptr);
    ExpectRowsFollowEntries(window);

    // OK takes back the changed fields; a long name is cut to the string id.
    dialog = window->OpenInformation(row);
    std::uint16_t id = UIW_MESSAGE_INFORMATION::NAME_FIELD;
    auto *name = static_cast<UI_WINDOW_OBJECT *>(dialog->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &id));
    ASSERT_NE(name, nullptr);
    name->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"RENAMED"));
    name->status |= OBJS_CHANGED;
    dialog->HandleEvent(UI_EVENT(TWB_CMD_OK, 0));
    EXPECT_EQ(std::u16string(row->entry->stringId), u"RENAMED");
    window->CloseInformation();
}

TEST_F(MESSAGE_EDITOR_TEST, ConstantsTakeOnlyIdentifiers)
{
    TRV_LANGUAGE table;
    table.entries = new TRV_LANGUAGE_ENTRY[4]();
    table.ownsData = 1;
    table.count = 4;
    SetEntry(table.entries[0], 0x1234, u"GOOD_1", u"");
    SetEntry(table.entries[1], -2, u"bad name */", u"");
    SetEntry(table.entries[2], 3, u"", u"");
    SetEntry(table.entries[3], 4, u"9LIVES", u"");
    std::vector<std::u16string> refused;
    EXPECT_EQ(TWB_MessageConstants(table, refused),
              (std::vector<std::u16string>{u"const TRV_NUMBERID GOOD_1                           = 0x1234;"}));
    EXPECT_EQ(refused, (std::vector<std::u16string>{u"bad name */", u"9LIVES"}));
}

} // namespace

// ---------------------------------------------------------------------------------------
// Import into tables that are open
// ---------------------------------------------------------------------------------------

// An import, from a text file or another resource file, writes no table under a name
// the editor's Store refuses (a "/" that ends a folder's name, a window's name of the
// open file, the generated sources' own): the editor says why, as its Store does, and the
// other tables come in.
TEST_F(MESSAGE_EDITOR_TEST, NoTableIsImportedUnderANameTheStoreRefuses)
{
    const TRV_ICHAR *const refused[] = {u"A/B", u"CUSTOMER", u"DERIVED_OBJECTS"};
    const TRV_ICHAR *const names[] = {u"A/B", u"CUSTOMER", u"DERIVED_OBJECTS", u"GOOD"};
    {
        // The other file holds a table of each name.
        TRV_STORAGE other((directory / "other.dat").u16string().c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        other.MakeDirectory(u"~UI_MESSAGE");
        other.ChangeDirectory(u"~UI_MESSAGE");
        TRV_LANGUAGE table;
        table.entries = new TRV_LANGUAGE_ENTRY[1]();
        table.count = 1;
        table.ownsData = 1;
        SetEntry(table.entries[0], 1, u"HELLO", u"Hello");
        for (const TRV_ICHAR *name : names)
        {
            TRV_STORED_OBJECT object(&other, name, TRV_MESSAGE_TABLE_ID, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            ASSERT_EQ(table.WriteMessageTable(name, &other, &object), 0);
        }
        ASSERT_EQ(other.Commit(0), 0);
    }
    std::ofstream text(directory / "tables.txt", std::ios::binary);
    for (const TRV_ICHAR *name : names)
        text << Narrow(name) << "\r\n{\r\n    HELLO = \"Hello\"\r\n}\r\n\r\n";
    text.close();

    for (const bool fromText : {true, false})
    {
        SCOPED_TRACE(fromText ? "a text file" : "a resource file");
        fs::remove(directory / "tables.dat");
        OpenNamed();
        AddWindow(u"CUSTOMER");
        reports.clear();
        ASSERT_EQ(Send(TWB_CMD_FILE_IMPORT), TWB_CMD_FILE_IMPORT);
        if (fromText)
            EXPECT_EQ(Send(-TWB_CMD_FILE_IMPORT, (directory / "tables.txt").u16string().c_str()), -1);
        else
        {
            ASSERT_EQ(Send(-TWB_CMD_FILE_IMPORT, (directory / "other.dat").u16string().c_str()),
                      -TWB_CMD_FILE_IMPORT);
            for (const TRV_ICHAR *name : names)
                Send(-TWB_CMD_RESOURCE_IMPORT, name);
            Send(-TWB_CMD_RESOURCE_IMPORT);
        }
        EXPECT_EQ(reports.size(), fromText ? 1u : std::size(refused));
        if (!reports.empty())
        {
            EXPECT_TRUE(reports[0].ends_with(u"would read another table.")) << Narrow(reports[0]);
        }
        for (const TRV_ICHAR *name : names)
        {
            SCOPED_TRACE(Narrow(name));
            File()->ChangeDirectory(u"~UI_MESSAGE");
            TRV_LANGUAGE table(name, File());
            File()->error = 0;
            const bool isRefused = std::find_if(std::begin(refused), std::end(refused), [&](const TRV_ICHAR *r) {
                                       return std::u16string(r) == name;
                                   }) != std::end(refused);
            EXPECT_EQ(table.count, isRefused ? 0 : 1);
        }
    }

    // Out to another resource file: the same names stay out of it.
    fs::remove(directory / "tables.dat");
    OpenNamed();
    File()->MakeDirectory(u"~UI_MESSAGE");
    File()->ChangeDirectory(u"~UI_MESSAGE");
    for (const TRV_ICHAR *name : {u"A/B", u"GOOD"})
    {
        TRV_LANGUAGE table;
        TRV_STORED_OBJECT object(File(), name, TRV_MESSAGE_TABLE_ID, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(table.WriteMessageTable(name, File(), &object), 0);
    }
    reports.clear();
    ASSERT_EQ(Send(TWB_CMD_FILE_EXPORT), TWB_CMD_FILE_EXPORT);
    ASSERT_EQ(Send(-TWB_CMD_FILE_EXPORT, (directory / "out.dat").u16string().c_str()), -TWB_CMD_FILE_EXPORT);
    Send(-TWB_CMD_RESOURCE_EXPORT, u"A/B");
    Send(-TWB_CMD_RESOURCE_EXPORT, u"GOOD");
    Send(-TWB_CMD_RESOURCE_EXPORT);
    EXPECT_EQ(reports.size(), 1u);
    TRV_STORAGE_VIEW out((directory / "out.dat").u16string().c_str());
    for (const auto &[name, count] : {std::pair{u"A/B", 0}, std::pair{u"GOOD", 1}})
    {
        TRV_LANGUAGE table(name, &out);
        EXPECT_EQ(table.error == 0, count == 1) << Narrow(name);
        out.error = 0;
    }
}

TEST_F(MESSAGE_EDITOR_TEST, AnImportedTableShowsInItsOpenWindowAndASaveKeepsIt)
{
    OpenNamed();
    UIW_MESSAGE_WINDOW *window = StoredGreeting(u"TABLE", u"Hello");
    _fileModified = 0;

    const auto path = directory / "tables.txt";
    std::ofstream(path, std::ios::binary)
        << "TABLE\r\n{\r\n    GREETING = \"Good day\"\r\n    FAREWELL = \"Bye\"\r\n}\r\n";
    ASSERT_EQ(Send(TWB_CMD_FILE_IMPORT), TWB_CMD_FILE_IMPORT);
    ASSERT_EQ(Send(-TWB_CMD_FILE_IMPORT, path.u16string().c_str()), -TWB_CMD_FILE_IMPORT);
    EXPECT_EQ(_fileModified, 1);

    ASSERT_EQ(window->table.count, 2);
    EXPECT_EQ(std::u16string(window->table.entries[0].text), u"Good day");
    EXPECT_EQ(std::u16string(window->table.entries[1].stringId), u"FAREWELL");
    EXPECT_EQ(window->table.entries[1].numberId, 2);
    ExpectRowsFollowEntries(window);

    ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    TRV_STORAGE_VIEW saved((directory / "tables.dat").u16string().c_str());
    TRV_LANGUAGE stored(u"TABLE", &saved);
    ASSERT_EQ(stored.count, 2);
    EXPECT_EQ(std::u16string(stored.entries[0].text), u"Good day");
}

// The file tells table names apart by their letter case: an import of "TABLE" shows in
// that table's window only, and the window of "table" keeps its own table, which a save
// stores as it was.
TEST_F(MESSAGE_EDITOR_TEST, AnImportedTableLeavesTheWindowOfANameInOtherLetterCase)
{
    OpenNamed();
    UIW_MESSAGE_WINDOW *lower = StoredGreeting(u"table", u"Hello");
    UIW_MESSAGE_WINDOW *upper = StoredGreeting(u"TABLE", u"Hi");

    const auto path = directory / "tables.txt";
    std::ofstream(path, std::ios::binary) << "TABLE\r\n{\r\n    GREETING = \"Good day\"\r\n}\r\n";
    ASSERT_EQ(Send(TWB_CMD_FILE_IMPORT), TWB_CMD_FILE_IMPORT);
    ASSERT_EQ(Send(-TWB_CMD_FILE_IMPORT, path.u16string().c_str()), -TWB_CMD_FILE_IMPORT);
    EXPECT_EQ(std::u16string(upper->table.entries[0].text), u"Good day");
    EXPECT_EQ(std::u16string(lower->table.entries[0].text), u"Hello");

    ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    TRV_STORAGE_VIEW saved((directory / "tables.dat").u16string().c_str());
    for (const auto &[name, text] : {std::pair{u"table", u"Hello"}, std::pair{u"TABLE", u"Good day"}})
    {
        TRV_LANGUAGE stored(name, &saved);
        ASSERT_EQ(stored.count, 1) << Narrow(name);
        EXPECT_EQ(std::u16string(stored.entries[0].text), text) << Narrow(name);
    }
}

// The row that Edit and Delete act on stays marked while a button has the focus, so that
// a user sees which one they take.
TEST_F(MESSAGE_EDITOR_TEST, TheCurrentRowStaysMarkedWhileTheListHasNoFocus)
{
    UIW_MESSAGE_WINDOW *window = TableOf(3);
    ASSERT_NE(window, nullptr);
    auto row = [&](int i) { return Row(window, i); };
    auto attribute = [&](int i) { return RowAttribute(window, i); };
    window->AddObject(window->list);
    window->list->AddObject(row(1));
    ASSERT_EQ(static_cast<UI_WINDOW_OBJECT *>(window->list->current), row(1));
    EXPECT_NE(attribute(1), attribute(0)) << "the list has the focus";
    EXPECT_EQ(attribute(2), attribute(0));

    UIW_BUTTON *edit = nullptr;
    for (UI_LIST_NODE *node = window->first; node && !edit; node = node->next)
        if (auto *button = dynamic_cast<UIW_BUTTON *>(static_cast<UI_WINDOW_OBJECT *>(node));
            button && button->value == TWB_CMD_EDIT_SUBOBJECT)
            edit = button;
    ASSERT_NE(edit, nullptr);
    window->AddObject(edit);
    ASSERT_EQ(static_cast<UI_WINDOW_OBJECT *>(window->current), edit);
    ASSERT_EQ(static_cast<UI_WINDOW_OBJECT *>(window->list->current), row(1));
    EXPECT_NE(attribute(1), attribute(0)) << "a button has the focus";
    EXPECT_EQ(attribute(2), attribute(0));

    // On the graphics display the row's background tells it, as the text display's colours do.
    RECORDING_GRAPHICS graphics;
    UI_SCREEN *const text = UI_WINDOW_OBJECT::display;
    UI_WINDOW_OBJECT::display = &graphics;
    auto background = [&](int i) {
        graphics.calls.clear();
        row(i)->Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0), SYS_SHOW_ACTIVE);
        const auto fills = graphics.Of('r');
        return fills.empty() ? -1 : static_cast<int>(fills.front().palette->background);
    };
    const int plain = background(0);
    EXPECT_NE(background(1), plain);
    EXPECT_EQ(background(2), plain);
    UI_WINDOW_OBJECT::display = text;
}

// A row shows its whole number however wide, a cell before the name: from four units in
// when it fits there, further left when it does not.
TEST_F(MESSAGE_EDITOR_TEST, ARowShowsItsWholeNumber)
{
    UIW_MESSAGE_WINDOW *window = TableOf(4);
    ASSERT_NE(window, nullptr);
    const struct
    {
        std::int16_t number;
        const char *shown; // the row's first eight cells
    } cases[] = {{0, "    0   "}, {127, "    127 "}, {-1, "    -1  "},
                 {1234, "   1234 "}, {12345, "  12345 "}, {-32768, " -32768 "}, {32767, "  32767 "}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.number);
        SetEntry(window->table.entries[1], c.number, u"NAME", u"Text");
        TWB_MESSAGE_ITEM *row = Row(window, 1);
        row->Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0), SYS_SHOW_ACTIVE);
        std::string shown;
        for (int column = 0; column < 10; ++column)
            shown += static_cast<char>(machine.host.Character(row->region.left + column, row->region.top));
        EXPECT_EQ(shown, std::string(c.shown) + "NA");
    }

    // On the graphics display too, where the units are pixels and the cells 8 wide.
    RECORDING_GRAPHICS graphics;
    UI_SCREEN *const text = UI_WINDOW_OBJECT::display;
    UI_WINDOW_OBJECT::display = &graphics;
    TWB_MESSAGE_ITEM *row = Row(window, 1);
    for (const std::int16_t number : {std::int16_t{5}, std::int16_t{-32768}})
    {
        SetEntry(window->table.entries[1], number, u"NAME", u"Text");
        graphics.calls.clear();
        row->Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0), SYS_SHOW_ACTIVE);
        const auto texts = graphics.Of('t');
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front().area.left, row->region.left + 4) << number;
    }
    UI_WINDOW_OBJECT::display = text;
}

// A click makes a row current and leaves it unselected: when the next row becomes current,
// the clicked one looks as every other row again, not as a row still chosen.
TEST_F(MESSAGE_EDITOR_TEST, AClickedRowKeepsNoMarkOnceAnotherIsCurrent)
{
    UIW_MESSAGE_WINDOW *window = TableOf(3);
    ASSERT_NE(window, nullptr);
    auto row = [&](int i) { return Row(window, i); };
    auto attribute = [&](int i) { return RowAttribute(window, i); };
    const std::uint8_t plain = attribute(0);
    UI_EVENT press(ACT_PRESS_BEGIN, 0);
    press.detail.point = {static_cast<std::int16_t>(row(1)->region.left + 10), row(1)->region.top};
    desktop->HandleEvent(press);
    UI_EVENT release = press;
    release.eventType = ACT_PRESS_END;
    desktop->HandleEvent(release);
    ASSERT_EQ(static_cast<UI_WINDOW_OBJECT *>(window->list->current), row(1));
    EXPECT_FALSE(row(1)->status & OBJS_SELECTED);

    window->list->HandleEvent(UI_EVENT(ACT_DOWN, 0));
    ASSERT_EQ(static_cast<UI_WINDOW_OBJECT *>(window->list->current), row(2));
    EXPECT_EQ(attribute(1), plain);
    EXPECT_NE(attribute(2), plain);
}

// The buttons of a table window and of its entry dialog do not stay drawn pressed once used.
TEST_F(MESSAGE_EDITOR_TEST, TheWindowsButtonsDoNotLatch)
{
    UIW_MESSAGE_WINDOW *window = NewTable();
    ASSERT_NE(window, nullptr);
    window->AddEntry();
    UIW_MESSAGE_INFORMATION *dialog = window->OpenInformation(static_cast<TWB_MESSAGE_ITEM *>(window->list->first));
    ASSERT_NE(dialog, nullptr);
    ExpectButtonsNotToLatch(*dialog, *input);
    window->CloseInformation();
    ExpectButtonsNotToLatch(*window, *input);
}
