// The window editor's Resource commands, test mode, the derived classes of the open file
// and the preferences in "torv.cfg", over stand-ins of the file dialog and the storage
// service.
#include "editor/window_editor/window_editor.hpp"

#include "editor/shell/shell_seams.hpp"
#include "editor/window_editor/derived_object.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/window_editor_preferences.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/string.hpp"
#include "editors/help/help_editor.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "tests/editor/window_editor/menu_bar_windows.hpp"
#include "tests/editor/window_editor/window_editor_service_fixture.hpp"
#include "tests/foundation/storage/full_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

class WindowEditorResourcesTest : public WindowEditorTest
{
protected:
    ~WindowEditorResourcesTest() override
    {
        // Nothing is left behind in the derived rows for the next test.
        TWB_WINDOW_EDITOR::pendingLoadedWindow = nullptr;
    }
    TRV_STORAGE *Open(const TRV_ICHAR *name)
    {
        storage->file = new TRV_STORAGE(name, TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        return storage->file;
    }
    EVENT_TYPE Send(EVENT_TYPE code) { return Editor()->HandleEvent(UI_EVENT(code, 0)); }
    EVENT_TYPE Answer(EVENT_TYPE code, const TRV_ICHAR *name)
    {
        UI_EVENT event(code, 0);
        event.detail.payload = const_cast<TRV_ICHAR *>(name);
        return Editor()->HandleEvent(event);
    }
    TWB_EDIT_MODE_WINDOW *Window(const TRV_ICHAR *name)
    {
        TWB_EDIT_MODE_WINDOW *window = EditWindow(1);
        window->SetStringId(name);
        return window;
    }
    bool Holds(const TRV_ICHAR *path)
    {
        storage->file->error = 0;
        TRV_STORED_OBJECT_VIEW object(storage->file, path);
        const bool there = object.error == 0;
        storage->file->error = 0;
        return there;
    }
    // No window goes into a new file under name, which is refused with refusal: not by
    // the storage dialog's answer (which stays open on it) nor by a Store of a window that
    // came by the name otherwise. The name written in otherCase is stored.
    void ExpectNoWindowStoredUnder(const std::u16string &name, const std::u16string &refusal,
                                   const std::u16string &otherCase)
    {
        Open(u"Forms.dat");
        Window(u"CUSTOMER");
        const std::u16string window = u"~UIW_WINDOW~" + name, constants = u"~UI_HPP~" + name;
        EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_STORE_AS, name.c_str()), -1);
        EXPECT_EQ(storage->causes, std::vector<std::u16string>{refusal}) << "the dialog stays open on it";
        EXPECT_EQ(std::u16string(TWB_WINDOW_EDITOR::CurrentEditWindow()->stringId), u"CUSTOMER");
        EXPECT_FALSE(Holds(window.c_str()));
        EXPECT_FALSE(Holds(constants.c_str()));

        TWB_WINDOW_EDITOR::CurrentEditWindow()->SetStringId(name.c_str());
        reportedErrors.clear();
        EXPECT_EQ(Send(TWB_CMD_RESOURCE_STORE), -1);
        EXPECT_EQ(reportedErrors, std::vector<std::u16string>{refusal});
        EXPECT_FALSE(Holds(window.c_str()));
        EXPECT_FALSE(Holds(constants.c_str()));

        // Names are told apart by case.
        EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_STORE_AS, otherCase.c_str()), -TWB_CMD_RESOURCE_STORE_AS);
        EXPECT_TRUE(Holds((u"~UIW_WINDOW~" + otherCase).c_str()));
    }
    std::vector<UI_WINDOW_OBJECT *> Windows() const
    {
        std::vector<UI_WINDOW_OBJECT *> windows;
        for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
            windows.push_back(static_cast<UI_WINDOW_OBJECT *>(node));
        return windows;
    }
    static bool TestStorageLeft(const fs::path &directory)
    {
        for (const auto &entry : fs::directory_iterator(directory))
            if (entry.path().filename().string().rfind("test", 0) == 0) return true;
        return false;
    }
};

// ---------------------------------------------------------------------------------------
// Requests, New, Store
// ---------------------------------------------------------------------------------------

TEST_F(WindowEditorResourcesTest, RequestsNeedAFileAndAskTheStorageDialog)
{
    for (EVENT_TYPE code : {TWB_CMD_RESOURCE_LOAD, TWB_CMD_RESOURCE_STORE_AS, TWB_CMD_RESOURCE_DELETE})
        EXPECT_EQ(Send(code), -1) << "no file";
    EXPECT_EQ(files->errors, 3);
    EXPECT_TRUE(storage->requests.empty());

    Open(u"Forms.dat");
    for (EVENT_TYPE code : {TWB_CMD_RESOURCE_LOAD, TWB_CMD_RESOURCE_STORE_AS, TWB_CMD_RESOURCE_DELETE})
        EXPECT_EQ(Send(code), code);
    EXPECT_EQ(storage->requests, (std::vector<std::int16_t>{6301, 6303, 6304}));
    EXPECT_EQ(storage->requestor, Editor());
    EXPECT_EQ(storage->browseLock, 1);
    EXPECT_EQ(storage->shown, 3);
    TRV_ICHAR path[64] = u"";
    storage->file->CurrentDirectory(path, 64);
    EXPECT_EQ(std::u16string(path), u"~UIW_WINDOW") << "made for the dialog";
}

// The default name tells the second it was made in: a window made in the same second as
// another that is open is given a name of its own, for a save stores each under its name.
TEST_F(WindowEditorResourcesTest, TwoNewWindowsOfOneSecondHaveNamesOfTheirOwn)
{
    Send(TWB_CMD_RESOURCE_NEW);
    UIW_WINDOW *first = TWB_WINDOW_EDITOR::CurrentEditWindow();
    ASSERT_NE(first, nullptr);
    first->SetStringId(_serviceManager->DefaultObjectName());
    const std::u16string taken = first->stringId;
    Send(TWB_CMD_RESOURCE_NEW);
    UIW_WINDOW *second = TWB_WINDOW_EDITOR::CurrentEditWindow();
    ASSERT_NE(second, first);
    EXPECT_NE(std::u16string(second->stringId), taken);
    // Made in the same second (as nearly always), it is that name numbered; a third
    // takes the next number.
    if (!std::u16string(second->stringId).starts_with(taken)) return;
    EXPECT_EQ(std::u16string(second->stringId), taken + u"_2");
    Send(TWB_CMD_RESOURCE_NEW);
    const std::u16string third = TWB_WINDOW_EDITOR::CurrentEditWindow()->stringId;
    if (third.starts_with(taken))
    {
        EXPECT_EQ(third, taken + u"_3");
    }
}

TEST_F(WindowEditorResourcesTest, NewOpensAnEditWindowInTheMiddle)
{
    _fileModified = 0;
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_NEW), TWB_CMD_RESOURCE_NEW);
    UIW_WINDOW *window = TWB_WINDOW_EDITOR::CurrentEditWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, desktop->first);
    EXPECT_EQ(_fileModified, 1);
    const UI_RECT &region = window->relativeRegion;
    EXPECT_EQ(region.right - region.left + 1, 50);
    EXPECT_EQ(region.bottom - region.top + 1, 7);
    EXPECT_EQ(region.left, (screen->columns - 50) / 2);
    EXPECT_EQ(region.top, (screen->lines - 7) / 2);
}

TEST_F(WindowEditorResourcesTest, StoreWritesTheFrontWindowUnderItsName)
{
    Open(u"Forms.dat");
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_STORE), -1) << "no edit window";
    EXPECT_EQ(storage->errors, 1);

    TWB_EDIT_MODE_WINDOW *window = Window(u"CUSTOMER");
    _fileModified = 0;
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_STORE), TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_TRUE(Holds(u"~UIW_WINDOW~CUSTOMER"));
    EXPECT_EQ(_fileModified, 1);

    // The status line names the selected window by the name it is stored under.
    Editor()->Query(TWB_QUERY_SELECT_OBJECT, window);
    std::uint16_t nameField = TWB_WINDOW_EDITOR::FIELD_NAME;
    auto *shown = static_cast<UI_WINDOW_OBJECT *>(Editor()->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &nameField));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_STORE_AS, u"ORDERS"), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_TRUE(Holds(u"~UIW_WINDOW~ORDERS"));
    EXPECT_EQ(std::u16string(TWB_WINDOW_EDITOR::CurrentEditWindow()->stringId), u"ORDERS");
    const auto *name = static_cast<const TRV_ICHAR *>(shown->Query(QUERY_GET_TEXT, nullptr));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u16string(name), u"ORDERS");
    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_STORE_AS, nullptr), -TWB_CMD_RESOURCE_STORE_AS) << "the end";
}

// The generated ".cpp" file writes the constants of the derived classes into "~UI_HPP"
// under "DERIVED_OBJECTS", where a window keeps its own constants under its name: a
// window is not stored under that name, which would lose them (or the classes').
TEST_F(WindowEditorResourcesTest, NoWindowIsStoredUnderTheNameOfTheDerivedClassesConstants)
{
    ExpectNoWindowStoredUnder(u"DERIVED_OBJECTS",
                              u"\"DERIVED_OBJECTS\" is the name the generated sources give their table of "
                              u"derived classes: give the window another name.",
                              u"Derived_Objects");
}

// A message table keeps its constants in "~UI_HPP" under its name, as a window does: a
// window is not stored under the name of a table of the file.
TEST_F(WindowEditorResourcesTest, NoWindowIsStoredUnderTheNameOfAMessageTable)
{
    TRV_STORAGE *file = Open(u"Forms.dat");
    AddMessageTable(file, u"PERSON_MSGS");
    Window(u"CUSTOMER");
    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_STORE_AS, u"PERSON_MSGS"), -1);
    ASSERT_EQ(storage->causes.size(), 1u) << "the dialog stays open on it";
    EXPECT_NE(storage->causes[0].find(u"message table"), std::u16string::npos);
    EXPECT_EQ(std::u16string(TWB_WINDOW_EDITOR::CurrentEditWindow()->stringId), u"CUSTOMER");
    EXPECT_FALSE(Holds(u"~UIW_WINDOW~PERSON_MSGS"));
    EXPECT_FALSE(Holds(u"~UI_HPP~PERSON_MSGS"));
}

// Every save writes the help contexts' constants into "~UI_HPP" under the help editor's
// name for them, where a window keeps its own constants under its name: no window is
// stored under that name, and the constants stay the help contexts'.
TEST_F(WindowEditorResourcesTest, NoWindowIsStoredUnderTheNameOfTheHelpConstants)
{
    for (const char *name : {"p_help.t_t", "p_help.trv"})
        fs::copy_file(fs::path(TORV_TEST_DATA) / name, directory / name);
    auto *help = new TWB_HELP_EDITOR(0, 0, TWB_BUILD::ON_FIRST_NEED);
    _serviceManager->AddObject(help);
    const std::u16string name = help->ConstantsName();
    ASSERT_EQ(name, u"HELP_CONTEXTS");
    ExpectNoWindowStoredUnder(name,
                              u"\"HELP_CONTEXTS\" is the name the .hpp file keeps the constants of the help "
                              u"contexts under: give the window another name.",
                              u"Help_Contexts");
}

// A file that holds no more windows: the store fails saying why, and a window to be
// closed stays open with its changes.
// No edit window is stored under the name of another open edit window, which the next
// save would store the two over each other under: the dialog says why and stays open, and
// the window keeps its name. Once the other has gone, the name is free.
TEST_F(WindowEditorResourcesTest, NoWindowIsStoredUnderTheNameOfAnotherOpenEditWindow)
{
    Open(u"Forms.dat");
    TWB_EDIT_MODE_WINDOW *customer = Window(u"CUSTOMER");
    TWB_EDIT_MODE_WINDOW *client = Window(u"CLIENT");
    const std::u16string refusal = u"Another edit window has the name CUSTOMER open: a save would store the two "
                                   u"over each other. Close that window first, or give this one another name.";
    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_STORE_AS, u"CUSTOMER"), -1);
    EXPECT_EQ(storage->causes, std::vector<std::u16string>{refusal}) << "the dialog stays open";
    EXPECT_EQ(std::u16string(client->stringId), u"CLIENT");
    EXPECT_FALSE(Holds(u"~UIW_WINDOW~CUSTOMER"));

    desktop->RemoveObject(customer);
    delete customer;
    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_STORE_AS, u"CUSTOMER"), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_EQ(std::u16string(client->stringId), u"CUSTOMER");
    EXPECT_TRUE(Holds(u"~UIW_WINDOW~CUSTOMER"));
}

TEST_F(WindowEditorResourcesTest, AStoreIntoAFullFileSaysTheFileIsFull)
{
    UseEveryInode(*Open(u"Forms.dat"));
    Window(u"CUSTOMER");
    // Under a name asked for, the dialog says it; under its own, the editor.
    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_STORE_AS, u"ORDERS"), -1);
    EXPECT_EQ(storage->causes, (std::vector<std::u16string>{u"the file is full"}));
    EXPECT_EQ(std::u16string(TWB_WINDOW_EDITOR::CurrentEditWindow()->stringId), u"CUSTOMER");
    reportedErrors.clear();
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_STORE), -1);
    EXPECT_EQ(reportedErrors, (std::vector<std::u16string>{
                                  u"The window CUSTOMER could not be stored: the file is full. It stays open "
                                  u"with its changes."}));
    EXPECT_EQ(storage->errors, 1) << "no dialog's message for a Store that asked none";
    EXPECT_FALSE(Holds(u"~UIW_WINDOW~CUSTOMER"));

    storage->closeReply = MSGWIN_REPLY_YES;
    for (EVENT_TYPE code : {TWB_CMD_RESOURCE_CLOSE, TWB_CMD_RESOURCE_CLOSE_ALL})
    {
        reportedErrors.clear();
        EXPECT_EQ(Send(code), -1);
        EXPECT_EQ(reportedErrors,
                  (std::vector<std::u16string>{
                      u"The window CUSTOMER could not be stored: the file is full. It stays open "
                      u"with its changes."}));
        EXPECT_NE(TWB_WINDOW_EDITOR::CurrentEditWindow(), nullptr);
    }
    EXPECT_EQ(storage->file->error, 0);
}

// While the delta file is open a store is a variant of the window stored in the open
// file: a window that file does not hold has nothing to be a variant of, so its store
// fails saying so and what to do, and a window to be closed stays open with its changes.
// Stored under another name, a window is not renamed either: the variants stay its own.
std::u16string NoBaseToStoreAs(const std::u16string &name)
{
    return u"No window " + name +
           u" is in the file for this one to be stored as its variant while the delta file is open (it was "
           u"deleted, or was never stored with the delta file closed): close the delta file in the "
           u"preferences to store the window under that name. It stays open with its changes.";
}

TEST_F(WindowEditorResourcesTest, AWindowWithoutItsBaseIsNotStoredIntoTheDeltaFile)
{
    Open(u"Forms.dat");
    _deltaFile = new TRV_STORAGE(u"delta.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    ASSERT_EQ(_deltaFile->error, 0);
    Window(u"CUSTOMER");
    const std::vector<std::u16string> notStored = {NoBaseToStoreAs(u"CUSTOMER")};
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_STORE), -1);
    EXPECT_EQ(reportedErrors, notStored);
    EXPECT_FALSE(Holds(u"~UIW_WINDOW~CUSTOMER"));
    EXPECT_NE(_deltaFile->ChangeDirectory(u"~TRV_DELTA"), 0) << "no variant either";

    storage->closeReply = MSGWIN_REPLY_YES;
    reportedErrors.clear();
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_CLOSE), -1);
    EXPECT_EQ(reportedErrors, notStored);
    EXPECT_NE(TWB_WINDOW_EDITOR::CurrentEditWindow(), nullptr);
    EXPECT_EQ(storage->file->error, 0);

    // Stored while the delta file is closed, the window is the base its variants go on.
    delete _deltaFile;
    _deltaFile = nullptr;
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_STORE), TWB_CMD_RESOURCE_STORE_AS);
    _deltaFile = new TRV_STORAGE(u"delta.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    reportedErrors.clear();
    TWB_WINDOW_EDITOR::CurrentEditWindow()->relativeRegion.left += 2;
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_STORE), TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_TRUE(reportedErrors.empty());
    EXPECT_EQ(_deltaFile->ChangeDirectory(u"~TRV_DELTA"), 0);

    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_STORE_AS, u"CLIENT"), -1);
    EXPECT_EQ(storage->causes, std::vector<std::u16string>{NoBaseToStoreAs(u"CLIENT")}) << "the dialog stays open";
    EXPECT_EQ(std::u16string(TWB_WINDOW_EDITOR::CurrentEditWindow()->stringId), u"CUSTOMER");
    EXPECT_FALSE(Holds(u"~UIW_WINDOW~CLIENT"));
    TWB_EDIT_MODE_WINDOW loaded(u"CUSTOMER", storage->file, nullptr, _editObjectTable, _editUserTable);
    EXPECT_EQ(loaded.relativeRegion.left, TWB_WINDOW_EDITOR::CurrentEditWindow()->relativeRegion.left);
    delete _deltaFile;
    _deltaFile = nullptr;
}

TEST_F(WindowEditorResourcesTest, EditCommandsGoToTheFrontEditWindow)
{
    EXPECT_EQ(Send(TWB_CMD_EDIT_GROUP), -1);
    EXPECT_EQ(storage->errors, 1);
    Window(u"CUSTOMER");
    EXPECT_EQ(Send(TWB_CMD_EDIT_UNGROUP), 0) << "the window's answer: no group to take apart";
}

// ---------------------------------------------------------------------------------------
// Delete, Load, Close
// ---------------------------------------------------------------------------------------

TEST_F(WindowEditorResourcesTest, DeleteRemovesEachWindowWithItsGeneratedParts)
{
    Open(u"Forms.dat");
    const TRV_ICHAR *names[] = {u"ONE", u"TWO", u"THREE"};
    for (const TRV_ICHAR *name : names)
    {
        Window(name);
        Send(TWB_CMD_RESOURCE_STORE);
        // The generator's parts of each window.
        TRV_STORAGE *file = storage->file;
        file->ChangeDirectory(u"~");
        const std::u16string cpp = std::u16string(u"~UI_CPP~") + name;
        file->MakeDirectory(u"~UI_CPP");
        file->MakeDirectory(cpp.c_str());
        TRV_STORED_OBJECT(file, (cpp + u"~OBJECTID").c_str(), 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        file->MakeDirectory(u"~UI_HPP");
        TRV_STORED_OBJECT(file, (std::u16string(u"~UI_HPP~") + name).c_str(), 0,
                          TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        file->error = 0;
    }
    Window(u"KEPT");
    Send(TWB_CMD_RESOURCE_STORE);
    _fileModified = 0;

    for (const TRV_ICHAR *name : names)
        EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_DELETE, name), -TWB_CMD_RESOURCE_DELETE);
    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_DELETE, nullptr), -TWB_CMD_RESOURCE_DELETE);
    for (const TRV_ICHAR *name : names)
    {
        EXPECT_FALSE(Holds((std::u16string(u"~UIW_WINDOW~") + name).c_str()));
        EXPECT_FALSE(Holds((std::u16string(u"~UI_CPP~") + name).c_str()));
        EXPECT_FALSE(Holds((std::u16string(u"~UI_HPP~") + name).c_str()));
    }
    EXPECT_TRUE(Holds(u"~UIW_WINDOW~KEPT"));
    EXPECT_EQ(_fileModified, 1);
    EXPECT_EQ(storage->errors, 0);

    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_DELETE, u"ONE"), -1) << "gone already";
    EXPECT_EQ(storage->errors, 1);

    // Parts a window left behind go at its delete; the constants of a message table and
    // of the derived classes, in "~UI_HPP" beside the windows', stay when their names
    // are given as a window's.
    TRV_STORAGE *file = storage->file;
    file->ChangeDirectory(u"~");
    file->MakeDirectory(u"~UI_CPP~LEFT");
    for (const TRV_ICHAR *name : {u"~UI_HPP~LEFT", u"~UI_HPP~PERSON_MSGS", u"~UI_HPP~DERIVED_OBJECTS"})
        TRV_STORED_OBJECT(file, name, 1007, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    file->error = 0;
    for (const TRV_ICHAR *name : {u"LEFT", u"PERSON_MSGS", u"DERIVED_OBJECTS"})
        EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_DELETE, name), -1) << "no such window";
    EXPECT_FALSE(Holds(u"~UI_CPP~LEFT"));
    EXPECT_FALSE(Holds(u"~UI_HPP~LEFT"));
    EXPECT_TRUE(Holds(u"~UI_HPP~PERSON_MSGS"));
    EXPECT_TRUE(Holds(u"~UI_HPP~DERIVED_OBJECTS"));
}

// A window deleted while the delta file is open takes its variants there with it, in
// every language, and the parts their stores wrote beside them, once the deletion is
// saved: a variant left behind would be read over the next window stored under the name,
// which is no base of it. Until then they stay, so that a deletion left unsaved gives the
// window back with them. The other windows' variants stay.
class DeletedVariants : public WindowEditorResourcesTest
{
protected:
    void SetUp() override
    {
        WindowEditorResourcesTest::SetUp();
        Open(u"Forms.dat");
        for (const TRV_ICHAR *name : {u"ONE", u"KEPT"})
        {
            Window(name);
            ASSERT_EQ(Send(TWB_CMD_RESOURCE_STORE), TWB_CMD_RESOURCE_STORE_AS);
        }
        ASSERT_EQ(storage->file->Commit(0), 0);
        _deltaFile = new TRV_STORAGE(u"delta.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        ASSERT_EQ(_deltaFile->error, 0);
        // A variant of each, as the front window is stored while the delta file is open.
        for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
        {
            auto *window = static_cast<UIW_WINDOW *>(node);
            if (!(window->status & OBJS_EDIT_MODE)) continue;
            window->relativeRegion.left += 3;
            window->WriteObject(window->stringId, storage->file, nullptr, nullptr, nullptr);
            ASSERT_EQ(storage->file->error, 0) << "a variant of each window";
            variantLeft = window->relativeRegion.left;
        }
        // And of ONE in another language, two levels deep.
        for (const TRV_ICHAR *path : {u"~TRV_DELTA~de", u"~TRV_DELTA~de~ch", u"~TRV_DELTA~de~ch~UIW_WINDOW"})
            _deltaFile->MakeDirectory(path);
        TRV_STORED_OBJECT(_deltaFile, u"~TRV_DELTA~de~ch~UIW_WINDOW~ONE", ID_WINDOW,
                          TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(_deltaFile->Commit(0), 0);
        ASSERT_TRUE(OnDisk(Variant(u"ONE")));
        ASSERT_TRUE(OnDisk(u"~UI_HPP~ONE"));
        // The edited windows go; ONE is deleted.
        while (UI_WINDOW_OBJECT *window = TWB_WINDOW_EDITOR::CurrentEditWindow())
        {
            desktop->RemoveObject(window);
            delete window;
        }
        EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_DELETE, u"ONE"), -TWB_CMD_RESOURCE_DELETE);
        EXPECT_FALSE(Holds(u"~UIW_WINDOW~ONE"));
        EXPECT_EQ(storage->errors, 0);
    }
    void TearDown() override
    {
        delete _deltaFile;
        _deltaFile = nullptr;
        TWB_ForgetDroppedVariants();
        WindowEditorResourcesTest::TearDown();
    }
    static std::u16string Variant(const TRV_ICHAR *name)
    {
        return u"~TRV_DELTA~" + std::u16string(TRV_LANGUAGE_MANAGER::Instance().defaultName) + u"~UIW_WINDOW~" +
               name;
    }
    static bool OnDisk(const std::u16string &path)
    {
        TRV_STORAGE_VIEW file(u"delta.dat");
        TRV_STORED_OBJECT_VIEW object(&file, path.c_str());
        return file.error == 0 && object.error == 0;
    }
    std::vector<std::u16string> OnesVariants() const
    {
        return {Variant(u"ONE"), u"~TRV_DELTA~de~ch~UIW_WINDOW~ONE", u"~UI_HPP~ONE", u"~UI_CPP~ONE"};
    }
    // The file opened again holds ONE, which reads with its variant; a later save leaves
    // its variants.
    void ExpectOneReadsWithItsVariantAgain()
    {
        delete storage->file;
        Open(u"Forms.dat");
        {
            TWB_EDIT_MODE_WINDOW loaded(u"ONE", storage->file, nullptr, _editObjectTable, _editUserTable);
            EXPECT_FALSE(loaded.status & OBJS_READ_ERROR);
            EXPECT_EQ(loaded.relativeRegion.left, variantLeft);
        }
        EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
        EXPECT_TRUE(OnDisk(Variant(u"ONE")));
    }
    // The delta file on disk cannot be replaced until the returned guard goes: a folder
    // with contents stands in its place. Its commits fail meanwhile.
    struct DELTA_FILE_BLOCKED
    {
        DELTA_FILE_BLOCKED()
        {
            fs::remove("delta.dat");
            fs::create_directory("delta.dat");
            std::ofstream("delta.dat/keep") << "x";
        }
        ~DELTA_FILE_BLOCKED() { fs::remove_all("delta.dat"); }
    };
    // The one report of a failed commit of the delta file.
    void ExpectDeltaFileNotSaved() const
    {
        ASSERT_EQ(reportedErrors.size(), 1u);
        const std::u16string &told = reportedErrors[0];
        EXPECT_EQ(told.rfind(u"The file delta.dat could not be saved: ", 0), 0u) << std::string(told.begin(), told.end());
        EXPECT_TRUE(told.ends_with(u". Its changes are kept here.")) << std::string(told.begin(), told.end());
    }
    std::int16_t variantLeft = 0;
};

TEST_F(DeletedVariants, GoWithTheirWindowWhenTheDeletionIsSaved)
{
    EXPECT_TRUE(OnDisk(Variant(u"ONE"))) << "not before the save";
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    for (const std::u16string &path : OnesVariants())
        EXPECT_FALSE(OnDisk(path)) << std::string(path.begin(), path.end());
    for (const std::u16string &path : {Variant(u"KEPT"), std::u16string(u"~UI_HPP~KEPT")})
        EXPECT_TRUE(OnDisk(path)) << std::string(path.begin(), path.end());
    EXPECT_EQ(storage->errors, 0);
}

TEST_F(DeletedVariants, StayWhenTheDeletionIsLeftUnsaved)
{
    _fileModified = 0;
    EXPECT_EQ(Send(TWB_CMD_FILE_CLOSE), TWB_CMD_FILE_CLOSE);
    EXPECT_TRUE(OnDisk(Variant(u"ONE")));
    EXPECT_TRUE(OnDisk(u"~TRV_DELTA~de~ch~UIW_WINDOW~ONE"));
    ExpectOneReadsWithItsVariantAgain();
}

// A delta file that cannot take the deletion says so at the save, which keeps the file
// saved; a later save, nothing more deleted, commits the delta file again.
TEST_F(DeletedVariants, ThatCannotGoAreToldAndGoAtTheNextSave)
{
    reportedErrors.clear();
    {
        const DELTA_FILE_BLOCKED blocked;
        EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
        ExpectDeltaFileNotSaved();
        EXPECT_EQ(_fileModified, 0);
    }
    reportedErrors.clear();
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_TRUE(reportedErrors.empty());
    for (const std::u16string &path : OnesVariants())
        EXPECT_FALSE(OnDisk(path)) << std::string(path.begin(), path.end());
    EXPECT_TRUE(OnDisk(Variant(u"KEPT")));
}

// Saved while no delta file is open, the deletion takes the variants out at the next
// save with one, and none is read meanwhile.
TEST_F(DeletedVariants, WaitForTheDeltaFileWhenItIsClosedAtTheSave)
{
    TRV_STORAGE *const delta = std::exchange(_deltaFile, nullptr);
    TWB_EDIT_MODE_WINDOW *fresh = Window(u"ONE");
    fresh->relativeRegion.left = 1;
    fresh->WriteObject(u"ONE", storage->file, nullptr, nullptr, nullptr);
    desktop->RemoveObject(fresh);
    delete fresh;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    _deltaFile = delta;
    EXPECT_TRUE(OnDisk(Variant(u"ONE")));
    {
        TWB_EDIT_MODE_WINDOW loaded(u"ONE", storage->file, nullptr, _editObjectTable, _editUserTable);
        EXPECT_FALSE(loaded.status & OBJS_READ_ERROR);
        EXPECT_EQ(loaded.relativeRegion.left, 1);
    }
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    for (const std::u16string &path : OnesVariants())
        EXPECT_FALSE(OnDisk(path)) << std::string(path.begin(), path.end());
    EXPECT_TRUE(OnDisk(Variant(u"KEPT")));
}

TEST_F(DeletedVariants, AreNotReadOverANewWindowOfTheName)
{
    // A new window of the name, stored while the delta file is closed.
    TRV_STORAGE *const delta = std::exchange(_deltaFile, nullptr);
    TWB_EDIT_MODE_WINDOW *fresh = Window(u"ONE");
    const UI_RECT stored = fresh->relativeRegion;
    fresh->WriteObject(u"ONE", storage->file, nullptr, nullptr, nullptr);
    _deltaFile = delta;
    {
        TWB_EDIT_MODE_WINDOW loaded(u"ONE", storage->file, nullptr, _editObjectTable, _editUserTable);
        EXPECT_FALSE(loaded.status & OBJS_READ_ERROR);
        EXPECT_EQ(loaded.relativeRegion.left, stored.left);
    }
    // Its first variant takes the old ones' place in every language.
    fresh->relativeRegion.left += 7;
    fresh->WriteObject(u"ONE", storage->file, nullptr, nullptr, nullptr);
    EXPECT_EQ(storage->file->error, 0);
    EXPECT_FALSE(OnDisk(u"~TRV_DELTA~de~ch~UIW_WINDOW~ONE"));
    EXPECT_TRUE(OnDisk(Variant(u"ONE")));
    TWB_EDIT_MODE_WINDOW loaded(u"ONE", storage->file, nullptr, _editObjectTable, _editUserTable);
    EXPECT_EQ(loaded.relativeRegion.left, stored.left + 7);
    // The save keeps it.
    desktop->RemoveObject(fresh);
    delete fresh;
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_TRUE(OnDisk(Variant(u"ONE")));
}

// The old variants that the first variant of a new window of the name took the place of
// come back when the file goes without its changes, and the new window's go: the old
// window, back in the file, reads with its own variants again.
class NewWindowOfADeletedName : public DeletedVariants
{
protected:
    void SetUp() override
    {
        DeletedVariants::SetUp();
        StoreANewOne();
        ASSERT_FALSE(OnDisk(u"~TRV_DELTA~de~ch~UIW_WINDOW~ONE")) << "the new variant stands alone";
    }
    // A new window ONE, stored while the delta file is closed, and then its variant.
    void StoreANewOne()
    {
        TRV_STORAGE *const delta = std::exchange(_deltaFile, nullptr);
        TWB_EDIT_MODE_WINDOW *fresh = Window(u"ONE");
        fresh->relativeRegion.left = variantLeft + 9;
        fresh->WriteObject(u"ONE", storage->file, nullptr, nullptr, nullptr);
        _deltaFile = delta;
        fresh->relativeRegion.left = variantLeft + 11;
        fresh->WriteObject(u"ONE", storage->file, nullptr, nullptr, nullptr);
        ASSERT_EQ(storage->file->error, 0);
        desktop->RemoveObject(fresh);
        delete fresh;
    }
    void ExpectOldVariantsBack()
    {
        // They are back in the open delta file itself, which its next commit keeps.
        _deltaFile->MakeDirectory(u"~LATER");
        ASSERT_EQ(_deltaFile->Commit(0), 0);
        for (const std::u16string &path : OnesVariants())
            EXPECT_TRUE(OnDisk(path)) << std::string(path.begin(), path.end());
        ExpectOneReadsWithItsVariantAgain();
    }
};

TEST_F(NewWindowOfADeletedName, DroppedByCloseGivesTheOldVariantsBack)
{
    // The question whether to save is answered No.
    twbShellSeams.runModal = [](UIW_WINDOW *) -> EVENT_TYPE { return MSGWIN_REPLY_NO; };
    EXPECT_EQ(Send(TWB_CMD_FILE_CLOSE), TWB_CMD_FILE_CLOSE);
    twbShellSeams.runModal = nullptr;
    ExpectOldVariantsBack();
}

// Old variants that cannot be put back on disk are told; they wait in the open delta file
// for the next save.
TEST_F(NewWindowOfADeletedName, ThatCannotComeBackAreToldAndComeAtTheNextSave)
{
    twbShellSeams.runModal = [](UIW_WINDOW *) -> EVENT_TYPE { return MSGWIN_REPLY_NO; };
    reportedErrors.clear();
    {
        const DELTA_FILE_BLOCKED blocked;
        EXPECT_EQ(Send(TWB_CMD_FILE_CLOSE), TWB_CMD_FILE_CLOSE);
        twbShellSeams.runModal = nullptr;
        ExpectDeltaFileNotSaved();
    }
    ExpectOneReadsWithItsVariantAgain();
    for (const std::u16string &path : OnesVariants())
        EXPECT_TRUE(OnDisk(path)) << std::string(path.begin(), path.end());
}

// Deleted and made anew once more, the name still ends with the variants of the window
// the file on disk holds.
TEST_F(NewWindowOfADeletedName, DroppedAfterASecondDeletionGivesTheFirstVariantsBack)
{
    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_DELETE, u"ONE"), -TWB_CMD_RESOURCE_DELETE);
    StoreANewOne();
    twbShellSeams.runModal = [](UIW_WINDOW *) -> EVENT_TYPE { return MSGWIN_REPLY_NO; };
    EXPECT_EQ(Send(TWB_CMD_FILE_CLOSE), TWB_CMD_FILE_CLOSE);
    twbShellSeams.runModal = nullptr;
    ExpectOldVariantsBack();
}

TEST_F(NewWindowOfADeletedName, DroppedByAnExitGivesTheOldVariantsBack)
{
    // The program ends with the changes not saved: the window editor goes, taken off the
    // desktop first as the manager's end takes its services off.
    ASSERT_EQ(_fileModified, 1);
    TRV_STORAGE *const delta = std::exchange(_deltaFile, nullptr);
    Manager()->RemoveObject(editor);
    desktop->RemoveObject(editor);
    _deltaFile = delta;
    delete std::exchange(editor, nullptr);
    EXPECT_EQ(_deltaFile, nullptr) << "the editor deletes the delta file";
    // The next run.
    Editor();
    _deltaFile = new TRV_STORAGE(u"delta.dat", TRV_OPEN_READ_WRITE);
    ExpectOldVariantsBack();
}

// The edit window of the deleted window, left open, would be stored as a variant of a
// window the file no longer holds: the save stops there and says why and how the file
// can be saved, not that the file could not be; the window, the file on disk and the
// variants stay as they were. Closed, the window lets the save through.
TEST_F(DeletedVariants, AnEditWindowLeftOpenStopsTheSaveSayingWhy)
{
    Window(u"KEPT");
    TWB_EDIT_MODE_WINDOW *left = Window(u"ONE");
    left->relativeRegion.left = variantLeft + 5;
    const std::vector<std::u16string> told = {
        u"The window ONE cannot be stored into the delta file: the file holds no window of "
        u"its name for it to be a variant of (it was deleted, or was never stored with the "
        u"delta file closed). Close its edit window, or close the delta file in the "
        u"preferences and store the window, and the file can be saved."};
    reportedErrors.clear();
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), -1);
    EXPECT_EQ(reportedErrors, told);
    EXPECT_EQ(_fileModified, 1);
    EXPECT_TRUE(OnDisk(Variant(u"ONE")));
    {
        TRV_STORAGE_VIEW onDisk(u"Forms.dat");
        TRV_STORED_OBJECT_VIEW one(&onDisk, u"~UIW_WINDOW~ONE");
        EXPECT_EQ(one.error, 0) << "the deletion is not saved";
    }
    EXPECT_EQ(left->relativeRegion.left, variantLeft + 5);

    // Close All stores it no more than the save: the windows stay open.
    storage->closeReply = MSGWIN_REPLY_YES;
    reportedErrors.clear();
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_CLOSE_ALL), -1);
    EXPECT_EQ(reportedErrors, told);
    EXPECT_EQ(TWB_WINDOW_EDITOR::CurrentEditWindow(), left);

    desktop->RemoveObject(left);
    delete left;
    reportedErrors.clear();
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_TRUE(reportedErrors.empty());
    EXPECT_EQ(_fileModified, 0);
    EXPECT_FALSE(OnDisk(Variant(u"ONE")));
    EXPECT_TRUE(OnDisk(Variant(u"KEPT")));
}

TEST_F(WindowEditorResourcesTest, LoadShowsTheWindowInFrontOnceTheDialogHasGone)
{
    Open(u"Forms.dat");
    TWB_EDIT_MODE_WINDOW *original = Window(u"CUSTOMER");
    Send(TWB_CMD_RESOURCE_STORE);
    desktop->RemoveObject(original);
    delete original;
    desktop->AddObject(Editor());
    _fileModified = 0;

    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_LOAD, u"CUSTOMER"), -TWB_CMD_RESOURCE_LOAD);
    EXPECT_EQ(TWB_WINDOW_EDITOR::CurrentEditWindow(), nullptr) << "not before the dialog has gone";
    std::vector<UI_EVENT> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].eventType, -TWB_CMD_RESOURCE_LOAD);
    Editor()->HandleEvent(posted[0]);
    UIW_WINDOW *loaded = TWB_WINDOW_EDITOR::CurrentEditWindow();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded, desktop->first) << "in front of the window editor";
    EXPECT_EQ(std::u16string(loaded->stringId), u"CUSTOMER");
    EXPECT_EQ(_fileModified, 1);
    desktop->RemoveObject(Editor());

    // A name that is not there: the dialog says so, nothing is posted.
    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_LOAD, u"MISSING"), -1);
    EXPECT_EQ(storage->errors, 1);
    EXPECT_TRUE(Drain().empty());
}

// A window loaded while an edit window has it open is not read a second time, which would
// have a save store the one over the changes of the other: the edit window that has it
// comes in front of the window editor once the dialog has gone.
TEST_F(WindowEditorResourcesTest, LoadOfAnOpenWindowBringsItsEditWindowInFront)
{
    Open(u"Forms.dat");
    TWB_EDIT_MODE_WINDOW *open = Window(u"CUSTOMER");
    Send(TWB_CMD_RESOURCE_STORE);
    desktop->AddObject(Editor());
    const std::size_t windows = Windows().size();

    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_LOAD, u"CUSTOMER"), -TWB_CMD_RESOURCE_LOAD);
    EXPECT_EQ(desktop->first, Editor()) << "not before the dialog has gone";
    std::vector<UI_EVENT> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    Editor()->HandleEvent(posted[0]);
    EXPECT_EQ(desktop->first, open);
    EXPECT_EQ(Windows().size(), windows) << "no second window of it";
    EXPECT_EQ(TWB_WINDOW_EDITOR::pendingLoadedWindow, nullptr);
    EXPECT_TRUE(Drain().empty());
    desktop->RemoveObject(Editor());
}

// A window stored under a name longer than its string id holds (written by another
// program) is not loaded: its store would write it under the shorter name, as a second
// window. The dialog says why and stays open; the file keeps the window as it was.
TEST_F(WindowEditorResourcesTest, AWindowWhoseNameIsLongerThanAStringIdIsLeftAsItIs)
{
    const std::u16string name = u"A_WINDOW_NAME_OF_THIRTY_TWO_CHAR";
    ASSERT_EQ(name.size(), 32u);
    TRV_STORAGE *file = Open(u"Forms.dat");
    TWB_EDIT_MODE_WINDOW *original = Window(u"CUSTOMER");
    Send(TWB_CMD_RESOURCE_STORE);
    file->ChangeDirectory(u"~UIW_WINDOW");
    ASSERT_EQ(file->RenameEntry(u"CUSTOMER", name.c_str()), 0);
    desktop->RemoveObject(original);
    delete original;
    _fileModified = 0;

    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_LOAD, name.c_str()), -1);
    ASSERT_EQ(storage->causes.size(), 1u);
    EXPECT_NE(storage->causes[0].find(u"longer than the 31 characters"), std::u16string::npos);
    const std::vector<UI_EVENT> posted = Drain();
    EXPECT_TRUE(posted.empty());
    for (const UI_EVENT &event : posted)
        Editor()->HandleEvent(event);
    EXPECT_EQ(TWB_WINDOW_EDITOR::CurrentEditWindow(), nullptr);
    EXPECT_EQ(_fileModified, 0);
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_TRUE(Holds((u"~UIW_WINDOW~" + name).c_str()));
    EXPECT_FALSE(Holds((u"~UIW_WINDOW~" + name.substr(0, 31)).c_str())) << "no second window";
}

// A window whose menu bar cannot be read is not loaded: the dialog says so and stays, as
// for a window that is not there. Once the bar's item kept the failure of its drop-down
// to itself, and the window came up with the drop-down's items on the bar and the bar's
// own missing.
TEST_F(WindowEditorResourcesTest, AWindowWhoseMenuBarCannotBeReadIsNotLoaded)
{
    ASSERT_TRUE(menu_bar_windows::Store(*Open(u"Forms.dat")));

    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_LOAD, u"MENUS"), -1);
    EXPECT_EQ(storage->errors, 1);
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(TWB_WINDOW_EDITOR::pendingLoadedWindow, nullptr);
    EXPECT_EQ(TWB_WINDOW_EDITOR::CurrentEditWindow(), nullptr);

    // Its sound twin loads with its bar whole.
    EXPECT_EQ(Answer(-TWB_CMD_RESOURCE_LOAD, u"SOUND"), -TWB_CMD_RESOURCE_LOAD);
    std::vector<UI_EVENT> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    Editor()->HandleEvent(posted[0]);
    UIW_WINDOW *loaded = TWB_WINDOW_EDITOR::CurrentEditWindow();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(storage->errors, 1);
    UIW_PULL_DOWN_MENU *bar = nullptr;
    for (UI_LIST_NODE *node = loaded->supportList.first; node && !bar; node = node->next)
        bar = dynamic_cast<UIW_PULL_DOWN_MENU *>(static_cast<UI_WINDOW_OBJECT *>(node));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->Length(), 2);
    EXPECT_EQ(static_cast<UIW_PULL_DOWN_ITEM *>(bar->NodeAt(0))->menu.Length(), 2);
}

TEST_F(WindowEditorResourcesTest, CloseAsksAndCancelNoAndYesDoWhatTheySay)
{
    Open(u"Forms.dat");
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_CLOSE), -1) << "no edit window";
    EXPECT_EQ(storage->errors, 1);

    Window(u"CUSTOMER");
    storage->closeReply = MSGWIN_REPLY_CANCEL;
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_CLOSE), -1);
    EXPECT_NE(TWB_WINDOW_EDITOR::CurrentEditWindow(), nullptr);
    EXPECT_EQ(storage->closeQuestions, (std::vector<std::u16string>{u"CUSTOMER"}));

    storage->closeReply = MSGWIN_REPLY_NO;
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_CLOSE), TWB_CMD_RESOURCE_CLOSE);
    EXPECT_EQ(TWB_WINDOW_EDITOR::CurrentEditWindow(), nullptr);
    EXPECT_FALSE(Holds(u"~UIW_WINDOW~CUSTOMER")) << "its changes dropped";

    Window(u"CUSTOMER");
    // Saved since it was made: the store is what leaves changes to save.
    _fileModified = 0;
    storage->closeReply = MSGWIN_REPLY_YES;
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_CLOSE), TWB_CMD_RESOURCE_CLOSE);
    EXPECT_EQ(TWB_WINDOW_EDITOR::CurrentEditWindow(), nullptr);
    EXPECT_TRUE(Holds(u"~UIW_WINDOW~CUSTOMER"));
    EXPECT_EQ(_fileModified, 1) << "stored into the open file, not yet saved";
    EXPECT_FALSE(Selectable(Find(154))) << "nothing left to edit";
}

TEST_F(WindowEditorResourcesTest, CloseAllStoresEveryWindowOnYes)
{
    Open(u"Forms.dat");
    Window(u"ONE");
    Window(u"TWO");
    storage->closeReply = MSGWIN_REPLY_CANCEL;
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_CLOSE_ALL), -1);
    EXPECT_NE(TWB_WINDOW_EDITOR::CurrentEditWindow(), nullptr);
    _fileModified = 0;
    storage->closeReply = MSGWIN_REPLY_YES;
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_CLOSE_ALL), TWB_CMD_RESOURCE_CLOSE_ALL);
    EXPECT_EQ(storage->closeQuestions, (std::vector<std::u16string>{u"TWO", u"TWO"})) << "the front one";
    EXPECT_EQ(TWB_WINDOW_EDITOR::CurrentEditWindow(), nullptr);
    EXPECT_TRUE(Holds(u"~UIW_WINDOW~ONE"));
    EXPECT_TRUE(Holds(u"~UIW_WINDOW~TWO"));
    EXPECT_EQ(_fileModified, 1) << "stored into the open file, not yet saved";
}

// ---------------------------------------------------------------------------------------
// Test mode
// ---------------------------------------------------------------------------------------

TEST_F(WindowEditorResourcesTest, TestWithoutAnEditWindowDoesNothing)
{
    Open(u"Forms.dat");
    desktop->AddObject(Editor());
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_TEST), -1);
    EXPECT_EQ(_testMode, 0);
    EXPECT_EQ(Windows(), (std::vector<UI_WINDOW_OBJECT *>{Editor()}));
    EXPECT_FALSE(TestStorageLeft(directory));
    desktop->RemoveObject(Editor());
}

TEST_F(WindowEditorResourcesTest, TestRunsUntilItsWindowEndsItAndPutsTheDesktopBack)
{
    Open(u"Forms.dat");
    desktop->AddObject(Editor());
    TWB_EDIT_MODE_WINDOW *edited = Window(u"CUSTOMER");
    if (UI_WINDOW_OBJECT *field = Editor()->CreateObject(u"UIW_STRING")) edited->UIW_WINDOW::AddObject(field);
    desktop->AddObject(edited);
    const std::vector<UI_WINDOW_OBJECT *> before = Windows();
    const std::int32_t desktopScreen = desktop->screenId;

    // The exit key's events come first: the test goes on past them.
    Post(UI_EVENT(ACT_QUIT_REQUEST, 0));
    Post(UI_EVENT(ACT_QUIT, 0));
    Post(UI_EVENT(TWB_CMD_RESOURCE_TEST, 0));
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_TEST), TWB_CMD_RESOURCE_TEST);

    EXPECT_EQ(_testMode, 0);
    EXPECT_EQ(Windows(), before) << "the same windows in the same order";
    EXPECT_EQ(desktop->screenId, Editor()->screenId ? Editor()->screenId : desktopScreen);
    EXPECT_FALSE(TestStorageLeft(directory));
    EXPECT_TRUE(Drain().empty()) << "every event was the test's";
    desktop->RemoveObject(Editor());
}

// The window with End Test is in sight while the test runs: beside the tried window when
// there is room (which keeps the front, so typing goes to it), else in front of it.
TEST_F(WindowEditorResourcesTest, TheEndTestWindowStaysInSightOfTheTriedWindow)
{
    struct CASE
    {
        const char *name;
        UI_RECT tried; // left, top, right, bottom in cells
        bool beside;
    } cases[] = {
        {"in the middle", {15, 9, 64, 15}, true},
        {"at the top, wide", {0, 0, 79, 12}, true},
        {"at the top left", {0, 0, 49, 20}, true},
        {"over the whole screen", {0, 0, 79, 24}, false},
    };
    Open(u"Forms.dat");
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        auto *edited = new TWB_EDIT_MODE_WINDOW(c.tried.left, c.tried.top, c.tried.right - c.tried.left + 1,
                                                c.tried.bottom - c.tried.top + 1, 0, 0);
        edited->SetStringId(u"CUSTOMER");
        desktop->AddObject(edited);
        // What the desktop holds while the test runs, front first (the windows go with it).
        struct SHOWN
        {
            std::u16string name;
            UI_RECT region;
        };
        std::vector<SHOWN> during;
        auto *keyboard = new RECORDING_DEVICE(DEV_KEYBOARD, 9);
        keyboard->onPoll = [&]
        {
            if (!during.empty()) return;
            for (UI_WINDOW_OBJECT *window : Windows())
                during.push_back({window->stringId, window->region});
            input->PostEvent(UI_EVENT(TWB_CMD_RESOURCE_TEST, 0), POST_AT_BACK);
        };
        input->AddDevice(keyboard);
        EXPECT_EQ(Send(TWB_CMD_RESOURCE_TEST), TWB_CMD_RESOURCE_TEST);
        input->RemoveDevice(keyboard);
        delete keyboard;
        ASSERT_EQ(during.size(), 2u);
        const bool triedInFront = during[0].name == u"CUSTOMER";
        const UI_RECT &a = during[triedInFront ? 1 : 0].region; // the window with End Test
        const UI_RECT &b = during[triedInFront ? 0 : 1].region;
        const bool apart = a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
        EXPECT_EQ(apart, c.beside);
        EXPECT_EQ(triedInFront, c.beside) << "the tried window keeps the front when there is room";
        desktop->RemoveObject(edited);
        delete edited;
    }
}

// ---------------------------------------------------------------------------------------
// Derived classes
// ---------------------------------------------------------------------------------------

TEST_F(WindowEditorResourcesTest, DerivedRowsComeFromTheFileAndAnUnknownBaseKeepsThePlaceholder)
{
    TRV_STORAGE *file = Open(u"Forms.dat");
    {
        TRV_STORED_OBJECT table(file, u"~DERIVE_TABLE", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        table.WriteInt16(ID_FIRST_DERIVED);
        table.WriteInt16(ID_STRING);
        table.WriteText(u"CUSTOMER_NAME");
        table.WriteInt16(ID_FIRST_DERIVED + 1);
        table.WriteInt16(2999); // no such class
        table.WriteText(u"LEGACY_FIELD");
        table.WriteInt16(ID_FIRST_DERIVED + 2);
        table.WriteInt16(ID_FIRST_DERIVED); // a derived class is no base
        table.WriteText(u"LOOP");
        table.WriteInt16(ID_FIRST_DERIVED + 40); // no row
        table.WriteInt16(ID_STRING);
        table.WriteText(u"BEYOND");
        table.WriteInt16(ID_END);
    }
    UI_ITEM *first = Editor()->LoadDeriveTable(file);
    ASSERT_EQ(first, TWB_EditObjectRow(ID_FIRST_DERIVED));
    EXPECT_EQ(first[0].data, TWB_EditObjectRow(ID_STRING)->data);
    EXPECT_EQ(std::u16string(first[0].text), u"CUSTOMER_NAME");
    EXPECT_NE(first[0].text, TWB_DERIVED_OBJECT::_className) << "its own copy";
    EXPECT_EQ(first[0].flags, ID_STRING);
    EXPECT_EQ(first[1].data, TRV_VOIDF(TWB_DERIVED_OBJECT::New)) << "never a null creator";
    EXPECT_EQ(std::u16string(first[1].text), u"LEGACY_FIELD");
    EXPECT_EQ(first[2].text, TWB_DERIVED_OBJECT::_className) << "ignored: the row is free";
    EXPECT_EQ(first[3].text, TWB_DERIVED_OBJECT::_className);

    // An object of the derived class is made by its base's creator, and the rows go back
    // to the placeholder when the file goes.
    UI_WINDOW_OBJECT *object =
        reinterpret_cast<UI_OBJECT_CREATOR>(first[0].data)(nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(dynamic_cast<UIW_STRING *>(object), nullptr);
    delete object;
    Editor()->LoadDeriveTable(nullptr);
    EXPECT_EQ(first[0].text, TWB_DERIVED_OBJECT::_className);
    EXPECT_EQ(first[0].data, TRV_VOIDF(TWB_DERIVED_OBJECT::New));
    EXPECT_EQ(first[0].flags, 0);
}

// A placeholder stored in a window comes back under its derived id once the file's
// derived rows are loaded: as its base class in edit mode, and in test mode as the
// placeholder that is no longer in edit mode.
TEST_F(WindowEditorResourcesTest, AStoredPlaceholderReloadsThroughTheDerivedRows)
{
    TRV_STORAGE *file = Open(u"Forms.dat");
    {
        TRV_STORED_OBJECT table(file, u"~DERIVE_TABLE", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        table.WriteInt16(ID_FIRST_DERIVED);
        table.WriteInt16(ID_DERIVED_OBJECT);
        table.WriteText(u"MY_OBJECT");
        table.WriteInt16(ID_END);
    }
    UI_ITEM *first = Editor()->LoadDeriveTable(file);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::u16string(first->text), u"MY_OBJECT");
    EXPECT_EQ(first->flags, ID_DERIVED_OBJECT);
    EXPECT_EQ(first->data, TRV_VOIDF(TWB_DERIVED_OBJECT::New));
    {
        TWB_EDIT_MODE_WINDOW window(0, 0, 40, 10, 0, 0);
        UI_WINDOW_OBJECT *placeholder = TWB_DERIVED_OBJECT::New(nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(placeholder, nullptr);
        placeholder->objectId = ID_FIRST_DERIVED;
        placeholder->relativeRegion = {3, 2, 12, 2};
        placeholder->SetStringId(u"MINE");
        placeholder->SetNumberId(7);
        window.AddObject(placeholder);
        file->error = 0;
        window.WriteObject(u"FORM", file, nullptr, _editObjectTable, _editUserTable);
        ASSERT_EQ(file->error, 0);
    }

    struct CASE
    {
        std::int16_t testMode;
        bool editMode;
    } cases[] = {{0, true}, {1, false}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.testMode);
        _testMode = c.testMode;
        file->ChangeDirectory(u"~UIW_WINDOW");
        std::unique_ptr<UI_WINDOW_OBJECT> loaded(
            TWB_EDIT_MODE_WINDOW::New(u"FORM", file, nullptr, _editObjectTable, _editUserTable));
        _testMode = 0;
        ASSERT_NE(loaded, nullptr);
        ASSERT_FALSE(loaded->status & OBJS_READ_ERROR);
        auto *window = dynamic_cast<UIW_WINDOW *>(loaded.get());
        ASSERT_NE(window, nullptr);
        auto *object = static_cast<UI_WINDOW_OBJECT *>(window->first);
        ASSERT_NE(object, nullptr);
        EXPECT_NE(dynamic_cast<TWB_DERIVED_OBJECT *>(object), nullptr);
        EXPECT_EQ(object->objectId, ID_FIRST_DERIVED);
        EXPECT_EQ(std::u16string(object->stringId), u"MINE");
        EXPECT_EQ(object->numberId, 7);
        EXPECT_EQ(object->relativeRegion.left, 3);
        EXPECT_EQ(object->relativeRegion.top, 2);
        EXPECT_EQ((object->status & OBJS_EDIT_MODE) != 0, c.editMode);
        EXPECT_EQ((loaded->status & OBJS_EDIT_MODE) != 0, c.editMode);
    }
    Editor()->LoadDeriveTable(nullptr);
}

// ---------------------------------------------------------------------------------------
// Help contexts
// ---------------------------------------------------------------------------------------

// Export and import: each help context used is copied once under the next free number
// of the destination, repeated contexts share it, and one the source lacks becomes 0.
TEST_F(WindowEditorResourcesTest, HelpContextsAreRenumberedIntoTheDestination)
{
    constexpr std::uint16_t MEMORY =
        TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE;
    TRV_STORAGE source(u"source", MEMORY);
    TRV_STORAGE destination(u"destination", MEMORY);
    ASSERT_EQ(source.error, 0);
    ASSERT_EQ(destination.error, 0);
    auto write = [](TRV_STORAGE &file, const TRV_ICHAR *path, std::uint16_t id, const TRV_ICHAR *text)
    {
        TRV_STORED_OBJECT object(&file, path, id, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        object.WriteText(text);
    };
    source.MakeDirectory(u"~UI_HELP");
    write(source, u"~UI_HELP~ORDERS", 7, u"About orders");
    write(source, u"~UI_HELP~PRICES", 9, u"About prices");
    write(source, u"~UI_HELP~UNUSED", 8, u"Never named");
    destination.MakeDirectory(u"~UI_HELP");
    write(destination, u"~UI_HELP~FIRST", 1, u"Kept");
    write(destination, u"~UI_HELP~SECOND", 4, u"Kept too");
    destination.MakeDirectory(u"~UIW_WINDOW");

    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    window.helpContext = 7;
    auto *price = new UIW_STRING(1, 1, 20, u"", 20);
    price->helpContext = 9;
    auto *again = new UIW_STRING(1, 2, 20, u"", 20);
    again->helpContext = 7;
    auto *missing = new UIW_STRING(1, 3, 20, u"", 20);
    missing->helpContext = 3;
    auto *none = new UIW_STRING(1, 4, 20, u"", 20);
    for (UI_WINDOW_OBJECT *object : {static_cast<UI_WINDOW_OBJECT *>(price), static_cast<UI_WINDOW_OBJECT *>(again),
                                     static_cast<UI_WINDOW_OBJECT *>(missing), static_cast<UI_WINDOW_OBJECT *>(none)})
        window.AddObject(object);

    TWB_WINDOW_EDITOR::CopyHelpContexts(&source, &destination, &window);
    EXPECT_EQ(window.helpContext, 6);
    EXPECT_EQ(price->helpContext, 7);
    EXPECT_EQ(again->helpContext, 6);
    EXPECT_EQ(missing->helpContext, 0);
    EXPECT_EQ(none->helpContext, 0);

    destination.ChangeDirectory(u"~UI_HELP");
    struct COPIED
    {
        std::uint16_t id;
        const TRV_ICHAR *name;
        const TRV_ICHAR *text;
    } copied[] = {{6, u"ORDERS", u"About orders"}, {7, u"PRICES", u"About prices"}, {1, u"FIRST", u"Kept"},
                  {4, u"SECOND", u"Kept too"}};
    for (const COPIED &c : copied)
    {
        const TRV_ICHAR *name = destination.FindFirstById(c.id);
        ASSERT_NE(name, nullptr) << c.id;
        EXPECT_EQ(std::u16string(name), c.name);
        TRV_STORED_OBJECT_VIEW object(&destination, c.name);
        TRV_ICHAR *text = nullptr;
        object.ReadNewText(text);
        EXPECT_EQ(std::u16string(text ? text : u""), c.text);
        delete[] text;
    }
    EXPECT_EQ(destination.FindFirstById(8), nullptr) << "an unnamed topic stays behind";
    destination.ChangeDirectory(u"~");
    EXPECT_NE(destination.ChangeDirectory(u"~UIW_WINDOW"), -1) << "both files end in the window directory";
}

// A copied context that replaces one of its name keeps that one's number, by which the
// destination's own objects name it: a context the destination had, and one that a
// window copied before brought, which a second window naming it shares.
TEST_F(WindowEditorResourcesTest, AReplacedContextKeepsTheNumberTheDestinationUses)
{
    constexpr std::uint16_t MEMORY =
        TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE;
    TRV_STORAGE source(u"source", MEMORY);
    TRV_STORAGE destination(u"destination", MEMORY);
    auto write = [](TRV_STORAGE &file, const TRV_ICHAR *path, std::uint16_t id, const TRV_ICHAR *text)
    {
        TRV_STORED_OBJECT object(&file, path, id, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        object.WriteText(text);
    };
    source.MakeDirectory(u"~UI_HELP");
    write(source, u"~UI_HELP~ORDERS", 7, u"About orders");
    destination.MakeDirectory(u"~UI_HELP");
    write(destination, u"~UI_HELP~ORDERS", 2, u"Older text");
    write(destination, u"~UI_HELP~OTHER", 5, u"Kept");
    destination.MakeDirectory(u"~UIW_WINDOW");

    for (const char *window : {"the first window", "a second window naming it"})
    {
        UIW_WINDOW copied(0, 0, 40, 10, 0, 0);
        auto *field = new UIW_STRING(1, 1, 20, u"", 20);
        field->helpContext = 7;
        copied.AddObject(field);
        TWB_WINDOW_EDITOR::CopyHelpContexts(&source, &destination, &copied);
        EXPECT_EQ(field->helpContext, 2) << window;
    }
    destination.ChangeDirectory(u"~UI_HELP");
    const TRV_ICHAR *named = destination.FindFirstById(2);
    ASSERT_NE(named, nullptr) << "the number the destination's objects name is there";
    EXPECT_EQ(std::u16string(named), u"ORDERS");
    TRV_STORED_OBJECT_VIEW object(&destination, u"ORDERS");
    TRV_ICHAR *text = nullptr;
    object.ReadNewText(text);
    EXPECT_EQ(std::u16string(text ? text : u""), u"About orders") << "replaced by the copy";
    delete[] text;
    std::vector<std::u16string> names;
    for (const TRV_ICHAR *name = destination.FindFirstName(u"*"); name; name = destination.FindNextName())
        if (name[0] != u'.') names.emplace_back(name);
    EXPECT_EQ(names.size(), 2u) << "ORDERS once, and OTHER";
}

// A context whose name is longer than a help window's comes in under the name cut to the
// 31 characters the window holds; a second one whose name cuts to the same is not copied
// over the first, and its objects take the first.
TEST_F(WindowEditorResourcesTest, HelpContextsOfLongNamesComeInUnderTheNamesAHelpWindowHolds)
{
    constexpr std::uint16_t MEMORY =
        TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE;
    TRV_STORAGE source(u"source", MEMORY);
    TRV_STORAGE destination(u"destination", MEMORY);
    const std::u16string cut(31, u'H'), first = cut + u"_FIRST", second = cut + u"_SECOND";
    source.MakeDirectory(u"~UI_HELP");
    for (const auto &[name, id] : {std::pair{first, 7}, std::pair{second, 9}})
    {
        TRV_STORED_OBJECT object(&source, (u"~UI_HELP~" + name).c_str(), static_cast<std::uint16_t>(id),
                                 TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        object.WriteText(name.c_str());
    }
    destination.MakeDirectory(u"~UIW_WINDOW");

    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    window.helpContext = 7;
    auto *field = new UIW_STRING(1, 1, 20, u"", 20);
    field->helpContext = 9;
    window.AddObject(field);
    TWB_WINDOW_EDITOR::CopyHelpContexts(&source, &destination, &window);

    destination.ChangeDirectory(u"~UI_HELP");
    std::vector<std::u16string> names;
    for (const TRV_ICHAR *name = destination.FindFirstName(u"*"); name; name = destination.FindNextName())
        if (name[0] != u'.') names.emplace_back(name);
    EXPECT_EQ(names, std::vector<std::u16string>{cut});
    EXPECT_NE(window.helpContext, 0);
    EXPECT_EQ(field->helpContext, window.helpContext);
    const TRV_ICHAR *found = destination.FindFirstById(static_cast<std::uint16_t>(window.helpContext));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::u16string(found), cut);
    TRV_STORED_OBJECT_VIEW object(&destination, cut.c_str());
    TRV_ICHAR *text = nullptr;
    object.ReadNewText(text);
    EXPECT_EQ(std::u16string(text ? text : u""), first) << "the first context's text";
    delete[] text;
}

// ---------------------------------------------------------------------------------------
// Preferences
// ---------------------------------------------------------------------------------------

std::vector<std::uint8_t> RecordBytes(const fs::path &path)
{
    const std::string name = path.string();
    TRV_STORAGE_VIEW file(std::u16string(name.begin(), name.end()).c_str());
    TRV_STORED_OBJECT_VIEW record(&file, u"~CONFIG~TWB_WINDOW_EDITOR");
    std::vector<std::uint8_t> bytes(256);
    const int count = record.error ? 0 : record.ReadBytes(bytes.data(), 1, 256);
    bytes.resize(count > 0 ? count : 0);
    return bytes;
}

// revisions 3, .hpp 1, .cpp 1, ".res", ratios 2/8 and 0/5.
const std::vector<std::uint8_t> STORED = {3, 0, 1, 0, 1, 0, 4, 0x80, '.', 0, 'r', 0, 'e', 0, 's', 0,
                                          2, 0, 8, 0, 0, 0, 5, 0};

void WriteConfig(const std::vector<std::uint8_t> &bytes)
{
    TRV_STORAGE file(u"torv.cfg", TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    file.MakeDirectory(u"~CONFIG");
    {
        TRV_STORED_OBJECT record(&file, u"~CONFIG~TWB_WINDOW_EDITOR", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        record.WriteBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
    }
    file.Commit(0);
}

TEST_F(WindowEditorResourcesTest, TheConfigurationFileIsReadAndWrittenByteForByte)
{
    WriteConfig(STORED);
    Editor();
    EXPECT_EQ(storage->revisions, 3);
    EXPECT_EQ(storage->setHpp, 1);
    EXPECT_EQ(storage->setCpp, 1);
    EXPECT_EQ(storage->extension, u".res");
    EXPECT_EQ(screen->miniNumeratorX, 2);
    EXPECT_EQ(screen->miniDenominatorX, 8);
    EXPECT_EQ(screen->miniNumeratorY, 1) << "a stored 0 is ignored: it would divide by zero";
    EXPECT_EQ(screen->miniDenominatorY, 5);

    fs::remove(directory / "torv.cfg");
    storage->writeSources = 1;
    screen->miniNumeratorY = 0x10003; // only the low 16 bits are stored
    Editor()->WritePreferences();
    std::vector<std::uint8_t> expected = STORED;
    expected[20] = 3;
    EXPECT_EQ(RecordBytes(directory / "torv.cfg"), expected);
}

TEST_F(WindowEditorResourcesTest, PreferencesThatCannotBeSavedSayWhy)
{
    {
        TRV_STORAGE full(u"torv.cfg", TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        UseEveryInode(full);
        ASSERT_EQ(full.Commit(0), 0);
    }
    reportedErrors.clear();
    Editor()->WritePreferences();
    EXPECT_EQ(reportedErrors, (std::vector<std::u16string>{
                                  u"The preferences could not be saved in torv.cfg: the file is full."}));
}

TEST_F(WindowEditorResourcesTest, AnExtensionTheStorageServiceRefusesIsNotTaken)
{
    std::vector<std::uint8_t> bytes = STORED;
    bytes[8] = '/'; // "/res"
    WriteConfig(bytes);
    Editor();
    EXPECT_EQ(storage->extension, u".dat");
    EXPECT_EQ(storage->revisions, 3);
}

// A save keeps one to nine numbered backups (".bk1" to ".bk9"): a file whose count lies
// outside gives no count, and the one the editor has stays.
TEST_F(WindowEditorResourcesTest, ABackupCountBeyondOneDigitIsNotTaken)
{
    for (const std::int16_t revisions : {std::int16_t(9), std::int16_t(10), std::int16_t(200), std::int16_t(-1)})
    {
        std::vector<std::uint8_t> bytes = STORED;
        bytes[0] = static_cast<std::uint8_t>(revisions & 0xFF);
        bytes[1] = static_cast<std::uint8_t>((revisions >> 8) & 0xFF);
        WriteConfig(bytes);
        storage->revisions = 2;
        Editor()->ReadPreferences();
        EXPECT_EQ(storage->revisions, revisions == 9 ? 9 : 2) << revisions;
        EXPECT_EQ(storage->extension, u".res") << "the other settings are taken";
    }
}

TEST_F(WindowEditorResourcesTest, TheDialogRefusesAZeroRatioAndKeepsTheOldOnes)
{
    Editor();
    auto *dialog = new TWB_WINDOW_PREFERENCES(Editor());
    desktop->AddObject(dialog);
    std::int32_t zero = 0;
    dialog->Field(TWB_WINDOW_PREFERENCES::FIELD_DENOMINATOR_X)->Query(QUERY_SET_VALUE, &zero);
    EXPECT_EQ(dialog->HandleEvent(UI_EVENT(TWB_CMD_OK, 0)), -1);
    EXPECT_EQ(screen->miniDenominatorX, 10);
    EXPECT_EQ(reportedErrors.size(), 1u);
    EXPECT_FALSE(fs::exists(directory / "torv.cfg")) << "nothing written";
    EXPECT_TRUE(Drain().empty()) << "the dialog stays";

    std::int32_t four = 4;
    dialog->Field(TWB_WINDOW_PREFERENCES::FIELD_DENOMINATOR_X)->Query(QUERY_SET_VALUE, &four);
    EXPECT_EQ(dialog->HandleEvent(UI_EVENT(TWB_CMD_OK, 0)), TWB_CMD_OK);
    EXPECT_EQ(screen->miniDenominatorX, 4);
    EXPECT_TRUE(fs::exists(directory / "torv.cfg"));
    EXPECT_EQ(DrainTypes(), (std::vector<EVENT_TYPE>{SYS_CLOSE}));
}

// An extension the storage service would not take is said at once: the dialog stays for
// it to be mended, and nothing is taken or written.
TEST_F(WindowEditorResourcesTest, TheDialogRefusesAnExtensionThatIsNone)
{
    Editor();
    auto *dialog = new TWB_WINDOW_PREFERENCES(Editor());
    desktop->AddObject(dialog);
    for (const TRV_ICHAR *refused : {u"res", u"*.x", u""})
    {
        reportedErrors.clear();
        storage->revisions = 0;
        std::int32_t three = 3;
        dialog->Field(TWB_WINDOW_PREFERENCES::FIELD_REVISIONS)->Query(QUERY_SET_VALUE, &three);
        dialog->Field(TWB_WINDOW_PREFERENCES::FIELD_EXTENSION)->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(refused));
        EXPECT_EQ(dialog->HandleEvent(UI_EVENT(TWB_CMD_OK, 0)), -1);
        EXPECT_EQ(reportedErrors, (std::vector<std::u16string>{u"\"" + std::u16string(refused) +
                                                                u"\" cannot be the default extension: give a dot, then up "
                                                                u"to 31 characters without ~ * ? or /, as in .dat."}));
        EXPECT_EQ(storage->extension, u".dat");
        EXPECT_EQ(storage->revisions, 0) << "nothing is taken";
        EXPECT_FALSE(fs::exists(directory / "torv.cfg")) << "nothing written";
        EXPECT_TRUE(Drain().empty()) << "the dialog stays";
    }
    dialog->Field(TWB_WINDOW_PREFERENCES::FIELD_EXTENSION)->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u".res"));
    EXPECT_EQ(dialog->HandleEvent(UI_EVENT(TWB_CMD_OK, 0)), TWB_CMD_OK);
    EXPECT_EQ(storage->extension, u".res");
}

TEST_F(WindowEditorResourcesTest, TheDeltaFileOpensAndClosesWithTheTitle)
{
    Editor();
    auto *dialog = new TWB_WINDOW_PREFERENCES(Editor());
    desktop->AddObject(dialog);
    dialog->Field(TWB_WINDOW_PREFERENCES::FIELD_DELTA_NAME)->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"delta.dat"));
    dialog->HandleEvent(UI_EVENT(TWB_CMD_FILE_OPEN, 0));
    ASSERT_NE(_deltaFile, nullptr);
    EXPECT_TRUE(TextOf(Editor()).ends_with(u" (D)"));
    EXPECT_TRUE(TextOf(dialog->Field(TWB_WINDOW_PREFERENCES::FIELD_DELTA_PATH)).ends_with(u"delta.dat"));
    dialog->HandleEvent(UI_EVENT(TWB_CMD_FILE_CLOSE, 0));
    EXPECT_EQ(_deltaFile, nullptr);
    EXPECT_FALSE(TextOf(Editor()).ends_with(u" (D)"));
}

// The open file's next save would write its own working copy over the deltas committed
// into it: it is not opened as the delta file too.
TEST_F(WindowEditorResourcesTest, TheOpenFileIsNoDeltaFileOfItsOwn)
{
    Open(u"Forms.dat");
    storage->file->Commit(0);
    Editor();
    auto *dialog = new TWB_WINDOW_PREFERENCES(Editor());
    desktop->AddObject(dialog);
    const std::u16string noFile = _serviceManager->NoFileText();
    for (std::u16string name : {std::u16string(u"Forms.dat"), (directory / "Forms.dat").u16string()})
    {
        dialog->Field(TWB_WINDOW_PREFERENCES::FIELD_DELTA_NAME)->Query(QUERY_SET_TEXT, name.data());
        dialog->HandleEvent(UI_EVENT(TWB_CMD_FILE_OPEN, 0));
        EXPECT_EQ(_deltaFile, nullptr);
        EXPECT_EQ(TextOf(dialog->Field(TWB_WINDOW_PREFERENCES::FIELD_DELTA_PATH)), noFile);
        EXPECT_FALSE(TextOf(Editor()).ends_with(u" (D)"));
    }
    dialog->Field(TWB_WINDOW_PREFERENCES::FIELD_DELTA_NAME)->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"Other.dat"));
    dialog->HandleEvent(UI_EVENT(TWB_CMD_FILE_OPEN, 0));
    EXPECT_NE(_deltaFile, nullptr);
    dialog->HandleEvent(UI_EVENT(TWB_CMD_FILE_CLOSE, 0));
}

} // namespace
