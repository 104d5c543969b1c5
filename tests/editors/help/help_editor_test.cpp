// The help editor's commands, its help window and the constants of the contexts,
// headless: the storage and directory services on a text screen, the questions answered
// by a script; what it stores is read back by the library's help system.
#include "editors/help/help_editor.hpp"
#include "editors/help/help_window.hpp"

#include "controls/button.hpp"
#include "controls/prompt.hpp"
#include "foundation/storage/error_words.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/system/help_system.hpp"
#include "tests/editors/document_editor_fixture.hpp"
#include "tests/foundation/storage/full_file.hpp"

#include <algorithm>
#include <fstream>

using namespace storage_fixture;

namespace
{

class HELP_EDITOR_TEST : public DOCUMENT_EDITOR_TEST<TWB_HELP_EDITOR>
{
protected:
    HELP_EDITOR_TEST() : DOCUMENT_EDITOR_TEST({"p_help"}, "help.dat") {}

    // A new context window in front, with its title and text.
    UIW_HELP_WINDOW *NewContext(const TRV_ICHAR *title = u"", const TRV_ICHAR *text = u"")
    {
        Send(TWB_CMD_RESOURCE_NEW);
        auto *window = dynamic_cast<UIW_HELP_WINDOW *>(editor->FrontDocument());
        if (!window) return nullptr;
        window->SetFieldText(UIW_HELP_WINDOW::TITLE_FIELD, title);
        window->SetFieldText(UIW_HELP_WINDOW::TEXT_FIELD, text);
        return window;
    }
    EVENT_TYPE StoreAs(const TRV_ICHAR *name) { return Send(-TWB_CMD_RESOURCE_STORE_AS, name); }
    std::uint16_t StoredNumber(TRV_STORAGE_VIEW &file, const std::u16string &name)
    {
        TRV_STORED_OBJECT_VIEW object(&file, (u"~UI_HELP~" + name).c_str());
        return object.error == 0 ? object.objectId : 0xFFFF;
    }
    static std::vector<std::u16string> Constants(TRV_STORAGE_VIEW &file)
    {
        std::vector<std::u16string> lines;
        TRV_STORED_OBJECT_VIEW object(&file, u"~UI_HPP~HELP_CONTEXTS");
        if (object.error != 0) return lines;
        for (int i = 0; i < 100; ++i)
        {
            TRV_ICHAR *line = nullptr;
            if (object.ReadNewText(line) < 0) break;
            lines.emplace_back(line ? line : u"");
            delete[] line;
            if (lines.back().empty()) break;
        }
        return lines;
    }
};

// ---------------------------------------------------------------------------------------
// The service and its commands
// ---------------------------------------------------------------------------------------

TEST_F(HELP_EDITOR_TEST, StartsWithItsWindowMenusAndMessages)
{
    EXPECT_EQ(editor->objectId, ID_HELP_EDITOR);
    EXPECT_EQ(Text(editor->Query(TWB_QUERY_GET_TITLE, nullptr)), u"Help Editor");
    EXPECT_EQ(Text(editor->UIW_WINDOW::Query(QUERY_GET_TEXT, nullptr)), u"Torv - Help Editor - untitled.dat");
    for (std::uint16_t id : {111, 112, 153, 154})
    {
        auto *item = static_cast<UI_WINDOW_OBJECT *>(editor->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &id));
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->flags & OBJF_NON_SELECTABLE) << id;
    }
    for (const TRV_ICHAR *name : {u"FILE", u"TOOLS"})
        EXPECT_NE(editor->UIW_WINDOW::Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(name)), nullptr);
    for (std::int16_t number : {101, 102, 103, 104, 202, 203})
        EXPECT_NE(editor->messages.FindText(number), nullptr) << number;
    UIW_HELP_WINDOW *window = NewContext();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectId, ID_HELP_WINDOW);
    EXPECT_EQ(_fileModified, 1);
    editor->Query(TWB_QUERY_SELECT_OBJECT, window);
    std::uint16_t id = 111;
    auto *store = static_cast<UI_WINDOW_OBJECT *>(editor->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &id));
    EXPECT_FALSE(store->flags & OBJF_NON_SELECTABLE);
}

// Chosen as a user chooses them, through the desktop: Close takes the context window off
// the desktop once the question whether to store it is answered.
TEST_F(HELP_EDITOR_TEST, TheContextWindowsCloseButtonClosesIt)
{
    UIW_HELP_WINDOW *window = NewContext(u"T");
    ASSERT_NE(window, nullptr);
    answers = {MSGWIN_REPLY_NO};
    ASSERT_TRUE(ChooseButton(*window, TWB_CMD_DOCUMENT_CLOSE, *desktop, *input));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(editor->FrontDocument(), nullptr);
}

TEST_F(HELP_EDITOR_TEST, ContextsAreNumberedFromOneAndNeverAgain)
{
    OpenNamed();
    UIW_HELP_WINDOW *window = NewContext(u"First", u"One");
    ASSERT_EQ(StoreAs(u"FIRST"), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_EQ(window->contextNumber, 1);
    ASSERT_EQ(StoreAs(u"SECOND"), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_EQ(window->contextNumber, 2);
    // Stored again under the first name, that entry keeps its number, by which the
    // file's objects name it, and the window takes it: no two contexts share a number.
    ASSERT_EQ(StoreAs(u"FIRST"), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_EQ(StoredNumber(*File(), u"FIRST"), 1);
    EXPECT_EQ(StoredNumber(*File(), u"SECOND"), 2);
    EXPECT_EQ(window->contextNumber, 1);
    // So does a window whose context went and came back under another number.
    UIW_HELP_WINDOW *other = NewContext(u"Other");
    ASSERT_EQ(StoreAs(u"OTHER"), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_EQ(other->contextNumber, 3);
    ASSERT_EQ(Send(-TWB_CMD_RESOURCE_DELETE, u"OTHER"), -TWB_CMD_RESOURCE_DELETE);
    // (Its window goes by another name while the new one is stored and open: no window is
    // stored under the name another has open.)
    other->SetStringId(u"ASIDE");
    UIW_HELP_WINDOW *again = NewContext(u"Again");
    ASSERT_EQ(StoreAs(u"OTHER"), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_EQ(again->contextNumber, 4);
    CloseUnstored(again);
    other->SetStringId(u"OTHER");
    desktop->AddObject(other);
    ASSERT_EQ(editor->FrontDocument(), other);
    ASSERT_EQ(Send(TWB_CMD_RESOURCE_STORE), TWB_CMD_RESOURCE_STORE);
    EXPECT_EQ(StoredNumber(*File(), u"OTHER"), 4);
    EXPECT_EQ(other->contextNumber, 4);
    desktop->AddObject(window);
    // A deleted context's number is not given again.
    ASSERT_EQ(Send(-TWB_CMD_RESOURCE_DELETE, u"SECOND"), -TWB_CMD_RESOURCE_DELETE);
    NewContext(u"Third");
    ASSERT_EQ(Send(TWB_CMD_RESOURCE_STORE), TWB_CMD_RESOURCE_STORE);
    EXPECT_EQ(dynamic_cast<UIW_HELP_WINDOW *>(editor->FrontDocument())->contextNumber, 5);
    // A deleted context that is missing is reported to the storage service.
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_DELETE, u"SECOND"), -1);
}

// Context numbers are 16 bits without sign: the window shows every one as it is stored.
TEST_F(HELP_EDITOR_TEST, TheWindowShowsEveryContextNumberWithoutSign)
{
    UIW_HELP_WINDOW *window = NewContext();
    ASSERT_NE(window, nullptr);
    for (const std::uint16_t number : {std::uint16_t(0), std::uint16_t(1), std::uint16_t(32767),
                                       std::uint16_t(32768), std::uint16_t(40000), std::uint16_t(65535)})
    {
        window->contextNumber = number;
        window->ShowNumber();
        const std::u16string shown = window->FieldText(UIW_HELP_WINDOW::NUMBER_FIELD);
        const std::string expected = std::to_string(number);
        EXPECT_EQ(shown, std::u16string(expected.begin(), expected.end())) << number;
    }
}

TEST_F(HELP_EDITOR_TEST, NumbersCountFromTheFileAndSkipTheDirectorysOwnEntries)
{
    OpenNamed();
    TRV_STORAGE *file = File();
    ASSERT_EQ(file->MakeDirectory(u"~UI_HELP"), 0);
    for (auto [name, number] : {std::pair<const TRV_ICHAR *, std::uint16_t>{u"~UI_HELP~LOW", 7}, {u"~UI_HELP~HIGH", 40000}})
    {
        TRV_STORED_OBJECT context(file, name, number, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(context.error, 0);
    }
    ASSERT_EQ(file->ChangeDirectory(u"~UI_HELP"), 0);
    std::uint16_t next = 0;
    editor->Query(TWB_QUERY_HELP_CONTEXT, &next);
    // Compared as unsigned 16-bit numbers; "." and ".." are no contexts.
    EXPECT_EQ(next, 40001);
    editor->Query(TWB_QUERY_HELP_CONTEXT, &next);
    EXPECT_EQ(next, 40002);
    // New and Open count again; Close goes on.
    editor->highestContext = 0xFFFF;
    editor->Query(TWB_QUERY_HELP_CONTEXT, &next);
    EXPECT_EQ(next, 0) << "no number past the last";
    OpenNamed("other.dat");
    EXPECT_EQ(editor->highestContext, 0);
    editor->Query(TWB_QUERY_HELP_CONTEXT, &next);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(Send(TWB_CMD_FILE_CLOSE), TWB_CMD_FILE_CLOSE);
    EXPECT_EQ(editor->highestContext, 1);
}

// The window editor's File Open hands the storage service another file without the help
// editor's Open: a context stored there takes a number that none of that file's has, so
// that no two of its contexts share one.
TEST_F(HELP_EDITOR_TEST, AFileOpenedElsewhereGetsNumbersNoneOfItsContextsHas)
{
    OpenNamed("small.dat");
    NewContext(u"Small");
    ASSERT_EQ(StoreAs(u"SMALL"), -TWB_CMD_RESOURCE_STORE_AS);
    ASSERT_EQ(StoredNumber(*File(), u"SMALL"), 1);

    const std::u16string path = (directory / "big.dat").u16string();
    auto *big = new TRV_STORAGE(path.c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    ASSERT_EQ(big->MakeDirectory(u"~UI_HELP"), 0);
    for (std::uint16_t number = 1; number <= 3; ++number)
    {
        const std::u16string name = u"~UI_HELP~OLD" + std::u16string(1, static_cast<char16_t>(u'0' + number));
        TRV_STORED_OBJECT context(big, name.c_str(), number, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(context.error, 0);
    }
    delete File();
    service->Query(TWB_QUERY_SET_FILE, big);
    ASSERT_EQ(File(), big);

    NewContext(u"New");
    ASSERT_EQ(StoreAs(u"NEW"), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_EQ(StoredNumber(*big, u"NEW"), 4);
}

// The window editor's save asks the help editor to store its open contexts: each goes
// into the file under its name, as Store puts it there.
TEST_F(HELP_EDITOR_TEST, OpenContextsAreStoredWhenTheWindowEditorSaves)
{
    OpenNamed();
    UIW_HELP_WINDOW *window = NewContext(u"Typed", u"Not stored yet.");
    ASSERT_NE(window, nullptr);
    std::int16_t cause = -1;
    EXPECT_NE(editor->Query(TWB_QUERY_STORE_DOCUMENTS, &cause), nullptr);
    EXPECT_EQ(cause, 0);
    TRV_STORED_OBJECT_VIEW context(File(), (u"~UI_HELP~" + std::u16string(window->stringId)).c_str());
    ASSERT_EQ(context.error, 0);
    EXPECT_EQ(context.objectId, window->contextNumber);
    EXPECT_EQ(TWB_ReadHelpBody(context), u"Typed");
    EXPECT_EQ(TWB_ReadHelpBody(context), u"Not stored yet.");
}

// A context typed into after a save marks the file changed, as a change to a message
// table does: the exit then asks whether to save, where it ended and dropped the typing.
TEST_F(HELP_EDITOR_TEST, TypingIntoAContextMarksTheFileChanged)
{
    OpenNamed();
    UIW_HELP_WINDOW *window = NewContext(u"Title", u"Text");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    ASSERT_EQ(_fileModified, 0);
    const std::u16string title = window->FieldText(UIW_HELP_WINDOW::TITLE_FIELD);
    const auto key = [&](std::uint16_t code, TRV_ICHAR character) {
        UI_EVENT event(DEV_KEYBOARD, code);
        event.detail.keyInfo = UI_KEY_INFO{0, static_cast<std::uint16_t>(character)};
        desktop->HandleEvent(event);
    };
    key(0x4D00, 0); // Right: the cursor moves, nothing changes
    EXPECT_EQ(_fileModified, 0);
    key(0x2D78, u'x');
    ASSERT_NE(window->FieldText(UIW_HELP_WINDOW::TITLE_FIELD) + window->FieldText(UIW_HELP_WINDOW::TEXT_FIELD),
              title + u"Text")
        << "the key reached a field";
    EXPECT_EQ(_fileModified, 1);
}

TEST_F(HELP_EDITOR_TEST, ContextsRoundTripAndTheHelpSystemShowsThem)
{
    OpenNamed();
    NewContext(u"Keys of the Editor", u"F1 shows help.\r\nAlt and a letter opens a menu.");
    ASSERT_EQ(StoreAs(u"EDITOR_KEYS"), -TWB_CMD_RESOURCE_STORE_AS);
    NewContext(u"Other", u"");
    ASSERT_EQ(StoreAs(u"OTHER"), -TWB_CMD_RESOURCE_STORE_AS);
    ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_EQ(_fileModified, 0);

    // Loaded back as the storage dialog answers (the window it was stored from gone, so
    // that it is read anew): the name from a buffer of its own that is gone once it
    // closed, then the closing answer without a name. One window comes, after the
    // dialog, and shows the context's number, title and text.
    for (UIW_WINDOW *document : editor->Documents())
        if (std::u16string(document->stringId) == u"EDITOR_KEYS") CloseUnstored(document);
    const std::size_t before = editor->Documents().size();
    std::u16string answer = u"EDITOR_KEYS";
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_LOAD, answer.c_str()), -TWB_CMD_RESOURCE_LOAD);
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_LOAD, nullptr), -TWB_CMD_RESOURCE_LOAD);
    answer.assign(answer.size(), u'?');
    EXPECT_EQ(editor->Documents().size(), before) << "nothing shows while the dialog is up";
    for (int pass = 0; pass < 3; ++pass)
        for (const UI_EVENT &event : DrainQueue(*input))
            editor->HandleEvent(event);
    EXPECT_EQ(editor->Documents().size(), before + 1);
    auto *loaded = dynamic_cast<UIW_HELP_WINDOW *>(editor->FrontDocument());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(std::u16string(loaded->stringId), u"EDITOR_KEYS");
    EXPECT_EQ(loaded->contextNumber, 1);
    EXPECT_EQ(loaded->FieldText(UIW_HELP_WINDOW::TITLE_FIELD), u"Keys of the Editor");
    EXPECT_EQ(loaded->FieldText(UIW_HELP_WINDOW::TEXT_FIELD), u"F1 shows help.\r\nAlt and a letter opens a menu.");

    // The library's help window finds it by its number in the saved file.
    auto *saved = new TRV_STORAGE_VIEW((directory / "help.dat").u16string().c_str());
    ASSERT_EQ(saved->error, 0);
    UI_HELP_SYSTEM help(nullptr);
    help.SetHelpFile(saved, 1);
    help.ShowHelp(desktop.get(), 1);
    ASSERT_NE(help.topicTitle, nullptr);
    EXPECT_EQ(Text(help.topicTitle->Query(QUERY_GET_TEXT, nullptr)), u"Keys of the Editor");
    ASSERT_NE(help.topicText, nullptr);
    EXPECT_EQ(std::u16string(help.topicText), u"F1 shows help.\r\nAlt and a letter opens a menu.");
    desktop->RemoveObject(&help);
}

TEST_F(HELP_EDITOR_TEST, ALongTextIsReadAtMostToTheLimit)
{
    OpenNamed();
    TRV_STORAGE *file = File();
    ASSERT_EQ(file->MakeDirectory(u"~UI_HELP"), 0);
    {
        TRV_STORED_OBJECT context(file, u"~UI_HELP~LONG", 3, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        context.WriteText(u"Long");
        context.WriteText(std::u16string(TWB_HELP_TEXT_LIMIT, u'x').c_str());
    }
    TRV_STORED_OBJECT_VIEW context(file, u"~UI_HELP~LONG");
    EXPECT_EQ(TWB_ReadHelpBody(context, 2), u"Lo");
    EXPECT_EQ(TWB_ReadHelpBody(context, 100000).size(), static_cast<std::size_t>(TWB_HELP_TEXT_LIMIT));
}

TEST_F(HELP_EDITOR_TEST, NamesThatAreNoEntryAreNotWritten)
{
    OpenNamed();
    NewContext(u"T");
    reports.clear();
    for (const TRV_ICHAR *name : {u".", u"..", u"A~B"})
    {
        EXPECT_EQ(StoreAs(name), -1) << Narrow(name);
        EXPECT_EQ(File()->error, 0);
    }
    // A name longer than a string id is cut, and the context is stored by the cut name.
    const std::u16string longName(40, u'N');
    EXPECT_EQ(StoreAs(longName.c_str()), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_EQ(StoredNumber(*File(), longName.substr(0, 31)), 1);
}

// ---------------------------------------------------------------------------------------
// Saves
// ---------------------------------------------------------------------------------------

TEST_F(HELP_EDITOR_TEST, TheSaveWritesExactlyTheConstantLines)
{
    OpenNamed();
    NewContext(u"Keys", u"k");
    StoreAs(u"KEYS");
    NewContext(u"", u"untitled");
    StoreAs(u"NO_TITLE");
    NewContext(u"Bad */ title\r\nend", u"");
    StoreAs(u"BAD_TITLE");
    NewContext(u"Spaces", u"");
    StoreAs(u"two words");
    reports.clear();
    ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    TRV_STORAGE_VIEW saved((directory / "help.dat").u16string().c_str());
    const std::u16string title = _serviceManager->DefaultTitleText();
    std::vector<std::u16string> expected = {
        u"const TRV_NUMBERID KEYS                             = 0x0001; /* Keys */",
        u"const TRV_NUMBERID NO_TITLE                         = 0x0002; /* " + title + u" */",
        u"const TRV_NUMBERID BAD_TITLE                        = 0x0003; /* Bad  titleend */",
        u""};
    std::vector<std::u16string> lines = Constants(saved);
    // Directory order decides the order of the lines.
    std::sort(lines.begin(), lines.end() - 1);
    std::sort(expected.begin(), expected.end() - 1);
    EXPECT_EQ(lines, expected);
    {
        TRV_STORED_OBJECT_VIEW object(&saved, u"~UI_HPP~HELP_CONTEXTS");
        EXPECT_EQ(object.objectId, TWB_HELP_EDITOR::CONSTANTS_OBJECT_ID);
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(u"two words"), std::u16string::npos);
    // The same on the window editor's request, with no file nothing.
    EXPECT_NE(editor->Query(TWB_QUERY_WRITE_HPP, nullptr), nullptr);
}

TEST_F(HELP_EDITOR_TEST, CommentsAndNamesOfConstants)
{
    struct CASE
    {
        std::u16string in, out;
    } cases[] = {{u"plain", u"plain"}, {u"a\r\nb", u"ab"}, {u"x */ y", u"x  y"}, {u"**//", u""}, {u"*\n/", u""}};
    for (const CASE &c : cases)
        EXPECT_EQ(TWB_CommentSafe(c.in), c.out) << Narrow(c.in);
    std::vector<std::u16string> refused;
    EXPECT_EQ(TWB_HelpConstant(editor->messages, u"9LIVES", 1, u"t", refused), u"");
    EXPECT_EQ(TWB_HelpConstant(editor->messages, u"A", 0xBEEF, u"t", refused),
              u"const TRV_NUMBERID A                                = 0xBEEF; /* t */");
    EXPECT_EQ(refused, (std::vector<std::u16string>{u"9LIVES"}));
}

TEST_F(HELP_EDITOR_TEST, AFailedCommitKeepsTheChangesAndStopsTheExit)
{
    ASSERT_NO_FATAL_FAILURE(OpenInAFolder());
    NewContext(u"T");
    ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    NewContext(u"U");
    ExpectTheSaveToFailWithoutTheFolder();
    for (EVENT_TYPE type : Queued())
        EXPECT_NE(type, ACT_QUIT);
}

TEST_F(HELP_EDITOR_TEST, ASaveWhoseConstantsCannotBeWrittenFails)
{
    OpenNamed();
    NewContext(u"T");
    // A plain object where the constants' directory belongs: they have nowhere to go.
    {
        TRV_STORED_OBJECT blocker(File(), u"~UI_HPP", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(blocker.error, 0);
    }
    _exitState = ACT_QUIT;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), -1);
    EXPECT_EQ(_fileModified, 1);
    EXPECT_EQ(_exitState, 0);
    // Save As commits under the new name, but the changes are not all there: still marked.
    const std::u16string other = (directory / "other.dat").u16string();
    EXPECT_EQ(Send(-TWB_CMD_FILE_SAVE_AS, other.c_str()), -1);
    EXPECT_EQ(_fileModified, 1);
    // The window editor's request is told and reported.
    reports.clear();
    EXPECT_EQ(editor->Query(TWB_QUERY_WRITE_HPP, nullptr), nullptr);
    EXPECT_FALSE(reports.empty());
    EXPECT_EQ(File()->error, 0);
}

// A file with room for no more: the save and the window editor's request for the
// constants say why they could not be written.
TEST_F(HELP_EDITOR_TEST, ConstantsThatCannotBeWrittenSayWhy)
{
    const struct
    {
        const char *what;
        const char *file;
        void (*fill)(TRV_STORAGE &);
    } cases[] = {{"every inode in use", "inodes.dat", UseEveryInode},
                 {"every block in use", "blocks.dat", UseEveryBlock}};
    const std::u16string full = u"The file is full.";
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenNamed(c.file);
        c.fill(*File());
        _fileModified = 1;
        reports.clear();
        EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), -1);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(full), std::u16string::npos) << Narrow(reports[0]);
        EXPECT_EQ(_fileModified, 1);

        reports.clear();
        EXPECT_EQ(editor->Query(TWB_QUERY_WRITE_HPP, nullptr), nullptr);
        EXPECT_EQ(reports, (std::vector<std::u16string>{u"The constants of the help contexts could not be written. " +
                                                        full}));
        EXPECT_EQ(File()->error, 0);

        // Asked by a save of the window editor, the cause goes to it, which reports it.
        reports.clear();
        std::int16_t cause = 0;
        EXPECT_EQ(editor->Query(TWB_QUERY_WRITE_HPP, &cause), nullptr);
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(TRV_ErrorWords(cause, File()), u"the file is full");
        EXPECT_EQ(File()->error, 0);
    }
}

TEST_F(HELP_EDITOR_TEST, UnsavedChangesAreAskedAboutBeforeNewOpenAndClose)
{
    OpenNamed();
    NewContext(u"T");
    ASSERT_EQ(_fileModified, 1);
    for (EVENT_TYPE command : {TWB_CMD_FILE_CLOSE, TWB_CMD_FILE_NEW, TWB_CMD_FILE_OPEN})
    {
        answers = {MSGWIN_REPLY_CANCEL};
        EXPECT_EQ(Send(command), -1) << command;
    }
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[0].title, u"Unsaved Changes");
    EXPECT_EQ(TWB_DOCUMENT_EDITOR::FileNamePart(File()), u"help.dat");
    answers = {MSGWIN_REPLY_YES};
    EXPECT_EQ(Send(TWB_CMD_FILE_CLOSE), TWB_CMD_FILE_CLOSE);
    EXPECT_EQ(_fileModified, 0);
    TRV_STORAGE_VIEW saved((directory / "help.dat").u16string().c_str());
    EXPECT_TRUE(HasDirectory(saved, u"~UI_HELP"));
    EXPECT_TRUE(HasDirectory(saved, u"~UI_HPP"));
}

TEST_F(HELP_EDITOR_TEST, CloseAsksTheStorageServiceAndNoDropsTheWindow)
{
    OpenNamed();
    NewContext(u"T");
    answers = {MSGWIN_REPLY_CANCEL};
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_CLOSE), -1);
    EXPECT_EQ(editor->Documents().size(), 1u);
    answers = {MSGWIN_REPLY_NO};
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_CLOSE), TWB_CMD_RESOURCE_CLOSE);
    EXPECT_TRUE(editor->Documents().empty());
    NewContext(u"A");
    NewContext(u"B");
    _fileModified = 0;
    answers = {MSGWIN_REPLY_YES};
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_CLOSE_ALL), TWB_CMD_RESOURCE_CLOSE_ALL);
    EXPECT_TRUE(editor->Documents().empty());
    EXPECT_EQ(_fileModified, 1) << "stored into the open file, not yet saved";
}

// The buttons of a context window do not stay drawn pressed once used.
TEST_F(HELP_EDITOR_TEST, TheWindowsButtonsDoNotLatch)
{
    UIW_HELP_WINDOW *window = NewContext(u"A");
    ASSERT_NE(window, nullptr);
    ExpectButtonsNotToLatch(*window, *input);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Import into contexts that are open
// ---------------------------------------------------------------------------------------

TEST_F(HELP_EDITOR_TEST, AnImportedContextShowsInItsOpenWindowAndASaveKeepsIt)
{
    OpenNamed();
    UIW_HELP_WINDOW *keys = NewContext(u"Old title", u"Old text");
    ASSERT_EQ(StoreAs(u"KEYS"), -TWB_CMD_RESOURCE_STORE_AS);
    UIW_HELP_WINDOW *other = NewContext(u"Other", u"Edited, not stored");
    ASSERT_EQ(StoreAs(u"OTHER"), -TWB_CMD_RESOURCE_STORE_AS);
    other->SetFieldText(UIW_HELP_WINDOW::TEXT_FIELD, u"Edited since");
    _fileModified = 0;

    const auto path = directory / "help.txt";
    std::ofstream(path, std::ios::binary) << "--- keys\r\nNew title\r\nNew text\r\n";
    ASSERT_EQ(Send(TWB_CMD_FILE_IMPORT), TWB_CMD_FILE_IMPORT);
    ASSERT_EQ(Send(-TWB_CMD_FILE_IMPORT, path.u16string().c_str()), -TWB_CMD_FILE_IMPORT);
    EXPECT_EQ(_fileModified, 1);

    // The window of the imported context shows it; the other keeps its own edits.
    EXPECT_EQ(keys->FieldText(UIW_HELP_WINDOW::TITLE_FIELD), u"New title");
    EXPECT_EQ(keys->FieldText(UIW_HELP_WINDOW::TEXT_FIELD), u"New text");
    EXPECT_EQ(keys->contextNumber, StoredNumber(*File(), u"KEYS"));
    EXPECT_EQ(other->FieldText(UIW_HELP_WINDOW::TEXT_FIELD), u"Edited since");

    // The save writes the open windows: the import is what stays.
    ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    TRV_STORAGE_VIEW saved((directory / "help.dat").u16string().c_str());
    TRV_STORED_OBJECT_VIEW context(&saved, u"~UI_HELP~KEYS");
    ASSERT_EQ(context.error, 0);
    EXPECT_EQ(TWB_ReadHelpBody(context), u"New title");
    EXPECT_EQ(TWB_ReadHelpBody(context), u"New text");
}
