// The window editor's File commands over stand-ins of the file dialog and the storage
// service: the dialog's requests, New and Open answers, Save and Save As (what they
// store, their failures, the exit), Close, Delete, and a command that waits for the
// untitled file's Save As.
#include "editor/window_editor/window_editor.hpp"
#include "editor/window_editor/window_editor_statics.hpp"

#include "controls/button.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/string.hpp"
#include "kernel/system/message_window.hpp"
#include "tests/editor/help_topic.hpp"
#include "tests/editor/window_editor/window_editor_service_fixture.hpp"
#include "tests/foundation/storage/full_file.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

EVENT_TYPE saveAnswer = MSGWIN_REPLY_YES;
int questions = 0;
std::vector<EVENT_TYPE> offered; // the answers the last question's buttons give
std::int16_t askedHelp = 0;      // the help context of the last question (its F1)

EVENT_TYPE AnswerQuestion(UIW_WINDOW *question)
{
    ++questions;
    askedHelp = question->helpContext;
    offered.clear();
    for (UI_LIST_NODE *node = question->first; node; node = node->next)
        if (auto *button = dynamic_cast<UIW_BUTTON *>(static_cast<UI_WINDOW_OBJECT *>(node)))
            offered.push_back(button->value);
    return saveAnswer;
}

class WindowEditorCommandsTest : public WindowEditorTest
{
protected:
    WindowEditorCommandsTest()
    {
        twbShellSeams.runModal = AnswerQuestion;
        saveAnswer = MSGWIN_REPLY_YES;
        questions = 0;
    }
    // file (in the scratch directory) is the open one.
    TRV_STORAGE *Open(const TRV_ICHAR *name)
    {
        storage->file = new TRV_STORAGE(name, TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        return storage->file;
    }
    std::u16string Path(const char *name) const
    {
        const std::string path = (directory / name).string();
        return std::u16string(path.begin(), path.end());
    }
    EVENT_TYPE Send(EVENT_TYPE code) { return Editor()->HandleEvent(UI_EVENT(code, 0)); }
    EVENT_TYPE Answer(EVENT_TYPE code, const std::u16string &path)
    {
        UI_EVENT event(code, 0);
        event.detail.payload = const_cast<TRV_ICHAR *>(path.c_str());
        return Editor()->HandleEvent(event);
    }
    // A named edit window on the desktop.
    TWB_EDIT_MODE_WINDOW *Window(const TRV_ICHAR *name)
    {
        TWB_EDIT_MODE_WINDOW *window = EditWindow(1);
        window->SetStringId(name);
        return window;
    }
    // With a window to save, Save asks for a name, and the answer saves the file under it.
    void ExpectSaveToAskForAName(const char *answered, const char *saved)
    {
        Window(u"CUSTOMER");
        _fileModified = 1;
        EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE) << "the Save As is asking";
        EXPECT_EQ(files->requests, (std::vector<std::int16_t>{6103}));
        EXPECT_EQ(_fileModified, 1);
        EXPECT_EQ(Answer(-TWB_CMD_FILE_SAVE_AS, Path(answered)), -TWB_CMD_FILE_SAVE_AS);
        EXPECT_EQ(_fileModified, 0);
        EXPECT_TRUE(Holds(directory / saved, u"~UIW_WINDOW~CUSTOMER"));
        EXPECT_EQ(TextOf(Editor()),
                  u"Torv - Window Editor - " + std::u16string(saved, saved + std::strlen(saved)));
    }
    // A Save that the file refuses: the changes stay marked, and the one report is message.
    void ExpectSaveRefused(const std::u16string &message)
    {
        _fileModified = 1;
        reportedErrors.clear();
        EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), -1);
        EXPECT_EQ(_fileModified, 1);
        ASSERT_EQ(reportedErrors.size(), 1u);
        EXPECT_EQ(reportedErrors[0], message);
    }
    static std::string FileText(const fs::path &file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool Holds(const fs::path &file, const TRV_ICHAR *path)
    {
        const std::string name = file.string();
        TRV_STORAGE storage(std::u16string(name.begin(), name.end()).c_str(), TRV_OPEN_READ_ONLY);
        if (storage.error != 0) return false;
        TRV_STORED_OBJECT object(&storage, path, 0, TRV_OPEN_READ_ONLY);
        return object.error == 0;
    }
};

// ---------------------------------------------------------------------------------------
// Requests and answers
// ---------------------------------------------------------------------------------------

TEST_F(WindowEditorCommandsTest, NewOpenAndDeleteAskTheFileDialog)
{
    Open(u"Forms.dat");
    for (EVENT_TYPE code : {TWB_CMD_FILE_NEW, TWB_CMD_FILE_OPEN, TWB_CMD_FILE_DELETE})
        EXPECT_EQ(Send(code), code);
    EXPECT_EQ(files->requests, (std::vector<std::int16_t>{6100, 6101, 6105}));
    EXPECT_EQ(files->shown, 3);
    EXPECT_EQ(files->requestor, Editor());
    EXPECT_EQ(files->filter, u"*.dat");
    EXPECT_EQ(questions, 0) << "nothing to save";
}

TEST_F(WindowEditorCommandsTest, AnOpenedFileReplacesTheOpenOne)
{
    Open(u"Forms.dat");
    {
        TRV_STORAGE other(u"Other.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        other.Commit(0);
    }
    EXPECT_EQ(Answer(-TWB_CMD_FILE_OPEN, Path("Other.dat")), -TWB_CMD_FILE_OPEN);
    EXPECT_EQ(storage->setFiles, 1);
    EXPECT_EQ(TextOf(Editor()), u"Torv - Window Editor - Other.dat");

    // A file that is not there: the dialog says so and stays open.
    EXPECT_EQ(Answer(-TWB_CMD_FILE_OPEN, Path("Missing.dat")), -1);
    EXPECT_EQ(files->errors, 1);
    EXPECT_EQ(storage->setFiles, 1);

    EXPECT_EQ(Answer(-TWB_CMD_FILE_NEW, Path("Fresh.dat")), -TWB_CMD_FILE_NEW);
    EXPECT_EQ(TextOf(Editor()), u"Torv - Window Editor - Fresh.dat");
    EXPECT_EQ(Editor()->HandleEvent(UI_EVENT(-TWB_CMD_FILE_NEW, 0)), -TWB_CMD_FILE_NEW)
        << "the end of the answer";
    EXPECT_EQ(storage->setFiles, 2);
}

// The delta file's deltas are committed into it as windows are stored; opened as the
// file as well, its next save would write its own working copy over them. Neither Open
// nor New takes it while it is the delta file: the dialog says why and stays open.
TEST_F(WindowEditorCommandsTest, TheDeltaFileIsNotOpenedAsTheFile)
{
    Open(u"Forms.dat");
    _deltaFile = new TRV_STORAGE(Path("delta.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    ASSERT_EQ(_deltaFile->Commit(0), 0);
    for (EVENT_TYPE code : {-TWB_CMD_FILE_OPEN, -TWB_CMD_FILE_NEW})
    {
        SCOPED_TRACE(code);
        EXPECT_EQ(Answer(code, Path("delta.dat")), -1);
        EXPECT_EQ(storage->setFiles, 0);
        ASSERT_FALSE(files->causes.empty());
        EXPECT_NE(files->causes.back().find(u"delta"), std::u16string::npos);
        EXPECT_TRUE(files->saidAll.back()) << "the editor's reason alone";
        EXPECT_EQ(TextOf(Editor()), u"Torv - Window Editor - Forms.dat (D)");
    }
    EXPECT_EQ(files->errors, 2);
    // Closed as the delta file, it opens as the file.
    delete _deltaFile;
    _deltaFile = nullptr;
    EXPECT_EQ(Answer(-TWB_CMD_FILE_OPEN, Path("delta.dat")), -TWB_CMD_FILE_OPEN);
    EXPECT_EQ(storage->setFiles, 1);
}

// Nor is the file saved onto the delta file's path, its deltas written over.
TEST_F(WindowEditorCommandsTest, TheFileIsNotSavedAsTheDeltaFile)
{
    Open(u"Forms.dat");
    _deltaFile = new TRV_STORAGE(Path("delta.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    {
        TRV_STORED_OBJECT delta(_deltaFile, u"~DELTA_MARK", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        delta.WriteInt16(7);
    }
    ASSERT_EQ(_deltaFile->Commit(0), 0);
    _fileModified = 1;
    // With and without the extension the Save As adds.
    for (const char *name : {"delta.dat", "delta"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(Answer(-TWB_CMD_FILE_SAVE_AS, Path(name)), -1);
        ASSERT_FALSE(files->causes.empty());
        EXPECT_NE(files->causes.back().find(u"delta.dat is open as the delta file"), std::u16string::npos);
        EXPECT_TRUE(files->saidAll.back()) << "the editor's reason alone";
        EXPECT_EQ(TextOf(Editor()), u"Torv - Window Editor - Forms.dat (D)");
        EXPECT_EQ(_fileModified, 1);
        EXPECT_TRUE(Holds(directory / "delta.dat", u"~DELTA_MARK"));
    }
    // Closed as the delta file, the path takes the file.
    delete _deltaFile;
    _deltaFile = nullptr;
    EXPECT_EQ(Answer(-TWB_CMD_FILE_SAVE_AS, Path("delta")), -TWB_CMD_FILE_SAVE_AS);
    EXPECT_EQ(_fileModified, 0);
    EXPECT_FALSE(Holds(directory / "delta.dat", u"~DELTA_MARK"));
}

TEST_F(WindowEditorCommandsTest, DeleteRemovesTheHostFileOrSaysItCannot)
{
    Open(u"Forms.dat");
    std::ofstream(directory / "old.dat") << "x";
    EXPECT_EQ(Answer(-TWB_CMD_FILE_DELETE, Path("old.dat")), -TWB_CMD_FILE_DELETE);
    EXPECT_FALSE(fs::exists(directory / "old.dat"));
    EXPECT_EQ(Answer(-TWB_CMD_FILE_DELETE, Path("old.dat")), -1);
    EXPECT_EQ(files->errors, 1);
}

// ---------------------------------------------------------------------------------------
// Save and Save As
// ---------------------------------------------------------------------------------------

TEST_F(WindowEditorCommandsTest, SaveStoresEveryEditWindowAndCommits)
{
    Open(u"Forms.dat");
    Window(u"CUSTOMER");
    Window(u"ORDERS");
    storage->writeSources = 1;
    _fileModified = 1;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_EQ(_fileModified, 0);
    EXPECT_TRUE(Holds(directory / "Forms.dat", u"~UIW_WINDOW~CUSTOMER"));
    EXPECT_TRUE(Holds(directory / "Forms.dat", u"~UIW_WINDOW~ORDERS"));
    EXPECT_EQ(storage->sources, (std::vector<std::int16_t>{TWB_QUERY_WRITE_CPP, TWB_QUERY_WRITE_HPP}));
    EXPECT_TRUE(Drain().empty()) << "no exit was waiting";
}

// "~UI_HPP" keeps every resource's constants under the resource's name. A window that
// came from an older file by the name of a message table of the file, or of the
// generated sources' own object, is not saved under it: the save says why and keeps the
// changes, and saves once the windows are named apart.
TEST_F(WindowEditorCommandsTest, ASaveStoresNoWindowUnderTheNameOfOtherConstants)
{
    TRV_STORAGE *file = Open(u"Forms.dat");
    AddMessageTable(file, u"PERSON_MSGS");
    Window(u"CUSTOMER");
    TWB_EDIT_MODE_WINDOW *table = Window(u"PERSON_MSGS");
    TWB_EDIT_MODE_WINDOW *derived = Window(u"DERIVED_OBJECTS");
    _fileModified = 1;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), -1);
    EXPECT_EQ(_fileModified, 1);
    // Why each window was refused says the save failed: nothing more is told.
    ASSERT_EQ(reportedErrors.size(), 2u);
    EXPECT_EQ(reportedErrors[0], u"\"DERIVED_OBJECTS\" is the name the generated sources give their table of derived "
                                 u"classes: give the window another name.");
    EXPECT_EQ(reportedErrors[1], u"\"PERSON_MSGS\" is the name of a message table of the file, whose constants the "
                                 u"window's would take the place of: give the window another name.");
    file->ChangeDirectory(u"~UIW_WINDOW");
    EXPECT_EQ(file->FindFirstName(u"PERSON_MSGS"), nullptr);
    EXPECT_EQ(file->FindFirstName(u"DERIVED_OBJECTS"), nullptr);
    file->error = 0;

    table->SetStringId(u"PERSON");
    derived->SetStringId(u"DERIVED");
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_EQ(_fileModified, 0);
    EXPECT_TRUE(Holds(directory / "Forms.dat", u"~UIW_WINDOW~PERSON"));
}

TEST_F(WindowEditorCommandsTest, ASourceThatCouldNotBeWrittenLeavesTheFileChangedAndTheProgramRunning)
{
    Open(u"Forms.dat");
    Window(u"CUSTOMER");
    storage->writeSources = 1;
    storage->sourcesWritten = false;
    _fileModified = 1;
    _exitState = ACT_QUIT;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), -1);
    EXPECT_EQ(_fileModified, 1);
    EXPECT_EQ(_exitState, 0) << "the exit that waited for the save is over";
    EXPECT_TRUE(Drain().empty()) << "no exit posted";

    // Sources that were not asked for are no failure; the save ends no exit.
    storage->writeSources = 0;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_EQ(_fileModified, 0);
    EXPECT_TRUE(Drain().empty()) << "a later save ends nothing";

    // An exit that waits for a save that succeeds ends the program.
    _fileModified = 1;
    _exitState = ACT_QUIT;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_EQ(DrainTypes(), (std::vector<EVENT_TYPE>{ACT_QUIT}));
}

TEST_F(WindowEditorCommandsTest, ACommitThatFailsIsReportedAndKeepsTheChanges)
{
    TRV_STORAGE *file = Open(u"Forms.dat");
    file->Commit(0);
    // The published file cannot be replaced: a directory with contents stands in its place.
    fs::remove(directory / "Forms.dat");
    fs::create_directory(directory / "Forms.dat");
    std::ofstream(directory / "Forms.dat" / "keep") << "x";
    _fileModified = 1;
    _exitState = ACT_QUIT;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), -1);
    EXPECT_EQ(_fileModified, 1);
    EXPECT_EQ(reportedErrors.size(), 1u);
    EXPECT_TRUE(Drain().empty());
}

// A file whose format holds no more: the save says so, and neither the file nor the
// sources describing it are written.
TEST_F(WindowEditorCommandsTest, AFullFileIsNotSavedAndTheMessageSaysItIsFull)
{
    const struct
    {
        const char *what;
        void (*fill)(TRV_STORAGE &);
    } cases[] = {{"every inode in use", UseEveryInode}, {"every block in use", UseEveryBlock}};
    Window(u"CUSTOMER");
    storage->writeSources = 1;
    for (const auto &c : cases)
    {
        delete storage->file;
        fs::remove(directory / "Forms.dat");
        TRV_STORAGE *file = Open(u"Forms.dat");
        ASSERT_EQ(file->Commit(0), 0) << c.what;
        const std::string before = FileText(directory / "Forms.dat");
        c.fill(*file);
        _fileModified = 1;
        reportedErrors.clear();
        storage->sources.clear();
        EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), -1) << c.what;
        EXPECT_EQ(_fileModified, 1) << c.what;
        ASSERT_EQ(reportedErrors.size(), 1u) << c.what;
        EXPECT_EQ(reportedErrors[0],
                  u"The file Forms.dat could not be saved: the file is full. Its changes are kept here.")
            << c.what;
        EXPECT_TRUE(storage->sources.empty()) << c.what << ": no sources of a file that is not saved";
        EXPECT_TRUE(FileText(directory / "Forms.dat") == before) << c.what << ": the file on disk changed";
        EXPECT_EQ(file->error, 0) << c.what;
    }
}

// The host's reason for a file it would not take goes into the message.
TEST_F(WindowEditorCommandsTest, ACommitRefusedByTheHostSaysWhy)
{
    TRV_STORAGE *file = Open(u"Forms.dat");
    ASSERT_EQ(file->Commit(0), 0);
    Window(u"CUSTOMER");
    storage->writeSources = 1;
    _fileModified = 1;
    OsSetWriteRefusal([](int, std::int64_t, std::int64_t) { return EFBIG; });
    const EVENT_TYPE answer = Send(TWB_CMD_FILE_SAVE);
    OsSetWriteRefusal(nullptr);
    EXPECT_EQ(answer, -1);
    ASSERT_EQ(reportedErrors.size(), 1u);
    EXPECT_EQ(reportedErrors[0],
              u"The file Forms.dat could not be saved: file too large. Its changes are kept here.");
    EXPECT_TRUE(storage->sources.empty());
    EXPECT_FALSE(Holds(directory / "Forms.dat", u"~UIW_WINDOW~CUSTOMER"));
    // Once the host takes it, the same save goes through.
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_TRUE(Holds(directory / "Forms.dat", u"~UIW_WINDOW~CUSTOMER"));
    EXPECT_EQ(storage->sources, (std::vector<std::int16_t>{TWB_QUERY_WRITE_CPP, TWB_QUERY_WRITE_HPP}));
}

// The help and message editors as a save asks them: the help editor's constants
// (TWB_QUERY_WRITE_HPP) and their open documents (TWB_QUERY_STORE_DOCUMENTS). The request
// watched is counted and answered null when cause is set, the cause given to the asker;
// the other is answered as done.
class STAND_IN_SAVE_PARTNER : public UIW_WINDOW
{
public:
    STAND_IN_SAVE_PARTNER(std::int16_t id, std::int16_t watched) : UIW_WINDOW(0, 0, 20, 5, 0, 0), watched(watched)
    {
        objectId = id;
    }
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override
    {
        if (request != TWB_QUERY_WRITE_HPP && request != TWB_QUERY_STORE_DOCUMENTS)
            return UIW_WINDOW::Query(request, data, classId);
        if (request != watched) return this;
        ++asked;
        if (data) *static_cast<std::int16_t *>(data) = cause;
        return cause ? nullptr : this;
    }
    std::int16_t watched;
    std::int16_t cause = 0;
    int asked = 0;
};

// The two saves: Save into the open file, and Save As under otherPath.
struct SAVE_CASE
{
    const char *what;
    EVENT_TYPE code;
    std::u16string path;
};

std::vector<SAVE_CASE> SaveCases(std::u16string otherPath)
{
    return {{"Save", TWB_CMD_FILE_SAVE, u""}, {"Save As", -TWB_CMD_FILE_SAVE_AS, std::move(otherPath)}};
}

// A save that could not write the help contexts' constants stops before the commit, as
// one that could not store a window does: the file on disk and the sources stay as they
// were, the changes stay marked, and the message names the cause.
TEST_F(WindowEditorCommandsTest, HelpConstantsThatCouldNotBeWrittenStopTheSave)
{
    auto *help = new STAND_IN_SAVE_PARTNER(ID_HELP_EDITOR, TWB_QUERY_WRITE_HPP);
    Manager()->AddObject(help);
    TRV_STORAGE *file = Open(u"Forms.dat");
    ASSERT_EQ(file->Commit(0), 0);
    const std::string before = FileText(directory / "Forms.dat");
    Window(u"CUSTOMER");
    storage->writeSources = 1;
    help->cause = TRV_ENOSPC;
    for (const SAVE_CASE &c : SaveCases(Path("Other.dat")))
    {
        SCOPED_TRACE(c.what);
        _fileModified = 1;
        _exitState = ACT_QUIT;
        reportedErrors.clear();
        help->asked = 0;
        EXPECT_EQ(c.path.empty() ? Send(c.code) : Answer(c.code, c.path), -1);
        EXPECT_EQ(help->asked, 1);
        EXPECT_EQ(_fileModified, 1);
        ASSERT_EQ(reportedErrors.size(), 1u);
        EXPECT_EQ(reportedErrors[0],
                  u"The file Forms.dat could not be saved: no space left on the disk. Its changes are kept here.");
        EXPECT_TRUE(storage->sources.empty());
        EXPECT_TRUE(FileText(directory / "Forms.dat") == before) << "the file on disk changed";
        EXPECT_FALSE(fs::exists(directory / "Other.dat"));
        EXPECT_TRUE(Drain().empty()) << "no exit posted";
    }
    // Once they can be written, the save goes through.
    help->cause = 0;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_EQ(_fileModified, 0);
    EXPECT_TRUE(Holds(directory / "Forms.dat", u"~UIW_WINDOW~CUSTOMER"));
}

// A second editor has the file open too and saves it first: this editor's Save does not
// replace that work; it says so and what to do, and keeps its changes. Save As to the
// same name, confirmed in the file dialog, replaces it.
TEST_F(WindowEditorCommandsTest, ASaveDoesNotReplaceWhatAnotherEditorSavedMeanwhile)
{
    TRV_STORAGE *file = Open(u"Forms.dat");
    ASSERT_EQ(file->Commit(0), 0);
    {
        TRV_STORAGE other(Path("Forms.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(other.MakeDirectory(u"~OTHER"), 0);
        ASSERT_EQ(other.Commit(0), 0);
    }
    Window(u"CUSTOMER");
    ExpectSaveRefused(u"The file Forms.dat could not be saved: another program has saved it since it was opened here, "
                      u"and this save would have replaced that work; Save As can keep this version under another "
                      u"name. Its changes are kept here.");
    EXPECT_TRUE(Holds(directory / "Forms.dat", u"~OTHER"));
    EXPECT_FALSE(Holds(directory / "Forms.dat", u"~UIW_WINDOW~CUSTOMER"));

    EXPECT_EQ(Answer(-TWB_CMD_FILE_SAVE_AS, Path("Forms.dat")), -TWB_CMD_FILE_SAVE_AS);
    EXPECT_EQ(_fileModified, 0);
    EXPECT_TRUE(Holds(directory / "Forms.dat", u"~UIW_WINDOW~CUSTOMER"));
    _fileModified = 1;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE) << "the next save goes";
}

// File Save and Save As are the one save of the whole editor (the other editors' File
// menus are greyed): the help contexts and message tables open on the screen go into the
// file with the windows, as those editors' own save stores them, and one that cannot be
// stored stops the save, saying why.
TEST_F(WindowEditorCommandsTest, ASaveStoresTheOpenHelpContextsAndMessageTables)
{
    auto *help = new STAND_IN_SAVE_PARTNER(ID_HELP_EDITOR, TWB_QUERY_STORE_DOCUMENTS);
    auto *messages = new STAND_IN_SAVE_PARTNER(ID_MESSAGE_EDITOR, TWB_QUERY_STORE_DOCUMENTS);
    Manager()->AddObject(help);
    Manager()->AddObject(messages);
    Open(u"Forms.dat");
    for (const SAVE_CASE &c : SaveCases(Path("Other.dat")))
    {
        SCOPED_TRACE(c.what);
        help->asked = messages->asked = 0;
        _fileModified = 1;
        EXPECT_EQ(c.path.empty() ? Send(c.code) : Answer(c.code, c.path), c.code);
        EXPECT_EQ(help->asked, 1);
        EXPECT_EQ(messages->asked, 1);
        EXPECT_EQ(_fileModified, 0);
    }
    messages->cause = TRV_ENOSPC;
    ExpectSaveRefused(u"The file Other.dat could not be saved: no space left on the disk. Its changes are kept here.");
}

std::u16string protectedFile;

bool ProtectedFile(std::u16string_view path)
{
    return path == protectedFile;
}

// A file the user may not write opens to be looked at and edited; the title says it is
// read-only, and Save asks for another name.
TEST_F(WindowEditorCommandsTest, AReadOnlyFileOpensAndItsSaveAsksForAName)
{
    Open(u"Forms.dat");
    {
        TRV_STORAGE other(u"Locked.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(other.Commit(0), 0);
    }
    protectedFile = Path("Locked.dat");
    OsSetWriteProtection(ProtectedFile);
    EXPECT_EQ(Answer(-TWB_CMD_FILE_OPEN, Path("Locked.dat")), -TWB_CMD_FILE_OPEN);
    EXPECT_EQ(TextOf(Editor()), u"Torv - Window Editor - Locked.dat (read-only)");
    ExpectSaveToAskForAName("Mine.dat", "Mine.dat");
    OsSetWriteProtection(nullptr);
}

TEST_F(WindowEditorCommandsTest, SavingTheUntitledFileAsksForANameAndSaveAsAddsDat)
{
    Open(u"untitled.dat");
    ExpectSaveToAskForAName("Forms", "Forms.dat");
}

// Only the file's own name tells whether it has an extension: a '.' in a directory of
// the path is none.
TEST_F(WindowEditorCommandsTest, SaveAsAddsDatToAFileNameWithoutAnExtension)
{
    fs::create_directory(directory / "dir.d");
    const struct
    {
        const char *typed;
        const char *written;
    } cases[] = {
        {"dir.d/app", "dir.d/app.dat"},
        {"dir.d/app.v2", "dir.d/app.v2"},
        {"plain", "plain.dat"},
    };
    Open(u"untitled.dat");
    Window(u"CUSTOMER");
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.typed);
        _fileModified = 1;
        EXPECT_EQ(Answer(-TWB_CMD_FILE_SAVE_AS, Path(c.typed)), -TWB_CMD_FILE_SAVE_AS);
        EXPECT_TRUE(Holds(directory / c.written, u"~UIW_WINDOW~CUSTOMER"));
    }
}

TEST_F(WindowEditorCommandsTest, ASaveAsThatCannotWriteKeepsTheDialogOpenAndTheChanges)
{
    Open(u"untitled.dat");
    _fileModified = 1;
    _exitState = ACT_QUIT;
    EXPECT_EQ(Answer(-TWB_CMD_FILE_SAVE_AS, Path("no-such-directory/Forms.dat")), -1);
    EXPECT_EQ(files->errors, 1);
    EXPECT_EQ(_fileModified, 1);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowEditorCommandsTest, TheExitsSaveAsEndsTheProgramOnceSaved)
{
    Open(u"untitled.dat");
    _fileModified = 1;
    _exitState = ACT_QUIT;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_TRUE(Drain().empty());
    Answer(-TWB_CMD_FILE_SAVE_AS, Path("Forms.dat"));
    EXPECT_EQ(DrainTypes(), (std::vector<EVENT_TYPE>{ACT_QUIT}));
}

// ---------------------------------------------------------------------------------------
// Commands that wait for the untitled file's Save As
// ---------------------------------------------------------------------------------------

TEST_F(WindowEditorCommandsTest, NewWaitsForTheSaveAsAndGoesOnOnceSaved)
{
    Open(u"untitled.dat");
    _fileModified = 1;
    EXPECT_EQ(Send(TWB_CMD_FILE_NEW), TWB_CMD_FILE_NEW);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(files->requests, (std::vector<std::int16_t>{6103})) << "the dialog asks for the Save As only";

    Answer(-TWB_CMD_FILE_SAVE_AS, Path("Forms.dat"));
    EXPECT_TRUE(Drain().empty()) << "nothing before the dialog's answer has ended";
    Editor()->HandleEvent(UI_EVENT(-TWB_CMD_FILE_SAVE_AS, 0));
    std::vector<UI_EVENT> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].eventType, TWB_CMD_FILE_NEW);
    Editor()->HandleEvent(posted[0]);
    EXPECT_EQ(files->requests, (std::vector<std::int16_t>{6103, 6100}));
    EXPECT_EQ(questions, 1) << "saved: no question again";
}

TEST_F(WindowEditorCommandsTest, ACancelledSaveAsDropsTheWaitingCommandAndKeepsTheFile)
{
    TRV_STORAGE *untitled = Open(u"untitled.dat");
    _fileModified = 1;
    EXPECT_EQ(Send(TWB_CMD_FILE_CLOSE), TWB_CMD_FILE_CLOSE);
    EXPECT_EQ(storage->file, untitled) << "not closed before it is saved";
    EXPECT_EQ(storage->setFiles, 0);
    Editor()->HandleEvent(UI_EVENT(-TWB_CMD_FILE_SAVE_AS, 0)); // cancelled
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(storage->file, untitled);
    EXPECT_EQ(_fileModified, 1);
}

TEST_F(WindowEditorCommandsTest, AnOpenRequestWaitsWithItsName)
{
    Open(u"untitled.dat");
    {
        TRV_STORAGE other(u"Other.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        other.Commit(0);
    }
    _fileModified = 1;
    UI_EVENT request(SYS_OPEN_REQUEST, 0);
    request.detail.payload = DuplicateText(Path("Other.dat").c_str());
    Editor()->HandleEvent(request);
    EXPECT_EQ(TextOf(Editor()), u"Torv - Window Editor - untitled.dat");

    Answer(-TWB_CMD_FILE_SAVE_AS, Path("Forms.dat"));
    Editor()->HandleEvent(UI_EVENT(-TWB_CMD_FILE_SAVE_AS, 0));
    std::vector<UI_EVENT> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(posted[0].eventType, SYS_OPEN_REQUEST);
    Editor()->HandleEvent(posted[0]); // frees the name
    EXPECT_EQ(TextOf(Editor()), u"Torv - Window Editor - Other.dat");
}

// The save question before New, Open and Close offers Cancel, as the exit's does: it
// leaves the open file as it is and asks for no other.
TEST_F(WindowEditorCommandsTest, CancelAtTheSaveQuestionLeavesTheOpenFileAsItIs)
{
    TRV_STORAGE *kept = Open(u"Forms.dat");
    _fileModified = 1;
    saveAnswer = MSGWIN_REPLY_CANCEL;
    for (EVENT_TYPE code : {TWB_CMD_FILE_NEW, TWB_CMD_FILE_OPEN, TWB_CMD_FILE_CLOSE})
    {
        questions = 0;
        EXPECT_EQ(Send(code), -1) << code;
        EXPECT_EQ(questions, 1) << code;
        EXPECT_EQ(offered, (std::vector<EVENT_TYPE>{MSGWIN_REPLY_YES, MSGWIN_REPLY_NO, MSGWIN_REPLY_CANCEL})) << code;
        EXPECT_EQ(storage->file, kept) << code;
        EXPECT_EQ(_fileModified, 1) << code;
    }
    EXPECT_EQ(files->shown, 0) << "no file was asked for";
    EXPECT_EQ(storage->setFiles, 0);
    // The request of a file opened from outside waits no more either.
    UI_EVENT request(SYS_OPEN_REQUEST, 0);
    request.detail.payload = DuplicateText(Path("Other.dat").c_str());
    Editor()->HandleEvent(request);
    EXPECT_EQ(storage->file, kept);
    _fileModified = 0;
}

// F1 at the save question shows what its answers do, not the index of every topic: the
// question names a topic of the window editor's own help, which the help shows from there.
TEST_F(WindowEditorCommandsTest, F1AtTheSaveQuestionShowsWhatItsAnswersDo)
{
    Open(u"Forms.dat");
    _fileModified = 1;
    saveAnswer = MSGWIN_REPLY_CANCEL;
    for (EVENT_TYPE code : {TWB_CMD_FILE_NEW, TWB_CMD_FILE_OPEN, TWB_CMD_FILE_CLOSE})
    {
        SCOPED_TRACE(code);
        askedHelp = 0;
        EXPECT_EQ(Send(code), -1);
        ASSERT_NE(askedHelp, 0) << "F1 would show the index";
        TRV_STORAGE_VIEW *help = TWB_WindowEditorFile();
        ASSERT_NE(help, nullptr);
        ASSERT_EQ(help->ChangeDirectory(u"~UI_HELP"), 0);
        const TRV_ICHAR *found = help->FindFirstById(static_cast<std::uint16_t>(askedHelp));
        ASSERT_NE(found, nullptr) << "no topic of context " << askedHelp;
        const std::u16string path = u"~UI_HELP~" + std::u16string(found);
        help->ChangeDirectory(u"~");
        const STORED_HELP_TOPIC topic = ReadHelpTopic(help, path.c_str());
        ASSERT_TRUE(topic.found);
        const std::u16string &shown = topic.text;
        for (const char16_t *answer : {u"Yes", u"No", u"Cancel"})
            EXPECT_NE(shown.find(answer), std::u16string::npos) << "the topic says nothing of an answer";
    }
    _fileModified = 0;
}

TEST_F(WindowEditorCommandsTest, CloseAsksToSaveAndOpensAnUntitledFile)
{
    Open(u"Forms.dat");
    _fileModified = 1;
    saveAnswer = MSGWIN_REPLY_NO;
    EXPECT_EQ(Send(TWB_CMD_FILE_CLOSE), TWB_CMD_FILE_CLOSE);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(storage->setFiles, 1);
    EXPECT_EQ(TextOf(Editor()), u"Torv - Window Editor - untitled.dat");

    // A save that fails keeps the file open.
    TRV_STORAGE *kept = storage->file;
    delete kept;
    kept = Open(u"Kept.dat");
    storage->writeSources = 1;
    storage->sourcesWritten = false;
    saveAnswer = MSGWIN_REPLY_YES;
    EXPECT_EQ(Send(TWB_CMD_FILE_CLOSE), -1);
    EXPECT_EQ(storage->file, kept);
    EXPECT_EQ(_fileModified, 1);
}

} // namespace
