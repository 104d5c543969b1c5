// The service manager over a headless PC with a text screen and a desktop: its resource
// file (a "p_servic.trv" written by the test into a scratch directory that is the
// current one), finding, registering, activating and removing stand-in services, the
// order of the end, the exit confirmation, the status window, and the command tables
// and shared events of the service protocol.
#include "editor/shell/service_manager.hpp"
#include "editor/shell/shell_seams.hpp"

#include "controls/string.hpp"
#include "controls/title.hpp"
#include "foundation/storage/storage.hpp"
#include "kernel/event/keyboard.hpp"
#include "kernel/screen/text_screen.hpp"
#include "kernel/system/hardware.hpp"
#include "platform/bios/keys.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"
#include "tests/kernel/event/input_fixture.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

std::vector<std::string> *deletionLog = nullptr;

// A service that logs its deletion and the events it is sent.
class STAND_IN_SERVICE : public UIW_WINDOW
{
public:
    // The state bits are added to those the window's constructor set. OBJS_REDRAW among them is
    // what makes the manager put the service on the desktop when it is registered.
    STAND_IN_SERVICE(std::string serviceName, std::int16_t searchId, std::uint16_t advanced,
                     std::uint16_t state)
        : UIW_WINDOW(0, 0, 30, 6, 0, advanced), name(std::move(serviceName))
    {
        objectId = searchId;
        status |= state;
    }
    ~STAND_IN_SERVICE() override
    {
        if (deletionLog) deletionLog->push_back(name);
    }
    const TRV_ICHAR *TypeName() const override { return typeName.c_str(); }
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override
    {
        if (request >= TWB_QUERY_SERVICE_BY_NAME) requests.push_back(request);
        // The code is copied out at once, because data points to the asker's variable, which need
        // not outlive the call.
        if (request == TWB_QUERY_SET_REQUEST) requestCode = *static_cast<std::int16_t *>(data);
        if (request == TWB_QUERY_SET_REQUESTOR || request == TWB_QUERY_SELECT_OBJECT) requestData = data;
        if (request == TWB_QUERY_SHOW || request == TWB_QUERY_GET_TITLE)
        {
            bool handled = false;
            void *answer = TWB_ServiceQuery(this, u"Own title", true, request, data, handled);
            if (handled) return answer;
        }
        // The file is given both through data and as the result; a null one means that no file is
        // open.
        if (request == TWB_QUERY_GET_FILE)
        {
            *static_cast<TRV_STORAGE **>(data) = file;
            return file;
        }
        return UIW_WINDOW::Query(request, data, classId);
    }
    // Every event is recorded before anything can take it, so received also holds those that the
    // save answer or the command table handles. The window sees only what both of them pass over.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        received.push_back(event.eventType);
        if (event.eventType == TWB_CMD_FILE_SAVE && saveAnswer) return saveAnswer();
        bool handled = false;
        const EVENT_TYPE answer = TWB_DispatchCommand(this, commands, event, handled);
        if (handled) return answer;
        return UIW_WINDOW::HandleEvent(event);
    }
    // First and Second differ only in their answers, 11 and 22, which tell a test which row of a
    // command table was taken.
    EVENT_TYPE First(const UI_EVENT &) { return 11; }
    EVENT_TYPE Second(const UI_EVENT &) { return 22; }

    std::string name;
    std::u16string typeName = u"STAND_IN_SERVICE";
    std::vector<EVENT_TYPE> received;
    std::vector<std::int16_t> requests; // the editor's requests (6000 and up)
    std::int16_t requestCode = 0;
    void *requestData = nullptr;
    // Borrowed: the test that sets it also deletes the file, and takes it away here first.
    TRV_STORAGE *file = nullptr;
    const TWB_COMMAND_ENTRY *commands = nullptr;
    // What File Save does and answers; none: the event is only recorded.
    std::function<EVENT_TYPE()> saveAnswer;
};

// What the dialog seam saw and answers.
EVENT_TYPE dialogAnswer = MSGWIN_REPLY_NO;
std::u16string dialogText;
int dialogsRun = 0;

// Reads the dialog as a plain window from the given file. One that could not be read is deleted
// here and given as null, so the manager never gets a half-read dialog.
UIW_WINDOW *LoadDialog(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, UI_ITEM *objects, UI_ITEM *users)
{
    auto *window = new UIW_WINDOW(name, file, nullptr, objects, users);
    if (window->status & OBJS_READ_ERROR)
    {
        delete window;
        return nullptr;
    }
    return window;
}
// Stands in for the loop of a modal dialog: it counts the run, notes the text the user would have
// read, and answers at once with dialogAnswer. The dialog is not deleted here. If it has no such
// field, dialogText keeps its earlier value.
EVENT_TYPE RunDialog(UIW_WINDOW *dialog)
{
    ++dialogsRun;
    std::uint16_t id = TWB_SERVICE_MANAGER::SAVE_TEXT_FIELD;
    auto *field = static_cast<UI_WINDOW_OBJECT *>(dialog->Query(QUERY_FIND_NUMBER_ID, &id));
    if (field) dialogText = static_cast<const TRV_ICHAR *>(field->Query(QUERY_GET_TEXT, nullptr));
    return dialogAnswer;
}

// A help system that records where its topics come from.
class RECORDING_HELP : public UI_HELP_PROVIDER
{
public:
    // Only the context number is kept; the file the topics would come from is seen in the storage
    // member of the base class.
    EVENT_TYPE ShowHelp(UI_WINDOW_MANAGER *, std::int16_t helpContext) override
    {
        shown.push_back(helpContext);
        return 0;
    }
    std::vector<std::int16_t> shown;
};
// The manager makes its help system through this function, which is why a test may cast
// UI_WINDOW_OBJECT::helpSystem to RECORDING_HELP.
UI_HELP_PROVIDER *MakeHelp()
{
    return new RECORDING_HELP;
}

// A window of one string field with that number id and text, stored under name.
void StoreWindow(TRV_STORAGE &storage, const TRV_ICHAR *name, const TRV_ICHAR *title, std::uint16_t fieldId,
                 const TRV_ICHAR *fieldText)
{
    // The window exists only to be written out. A fieldId of 0 stores it without any field, as is
    // done for the manager's own window.
    UIW_WINDOW window(0, 0, 40, 8, 0, 0);
    if (title) window.SetStringId(title);
    if (fieldId)
    {
        auto *field = new UIW_STRING(1, 1, 30, fieldText, 200, 0, 0, nullptr);
        field->SetNumberId(fieldId);
        window.AddObject(field);
    }
    // Written with the manager's own class and user tables.
    window.WriteObject(name, &storage, nullptr, TWB_SERVICE_MANAGER::managerClassTable,
                       TWB_SERVICE_MANAGER::managerUserTable);
}

class ServiceManagerTest : public INPUT_TEST
{
protected:
    // The order matters: the scratch directory has to be the current one before the service file
    // is written under its bare name, and the screen, the input and the desktop are each built
    // over the ones before. The manager is left to Manager(), so that a test can still change the
    // file.
    ServiceManagerTest()
    {
        char pattern[] = "/tmp/torv-shell-XXXXXX";
        directory = ::mkdtemp(pattern);
        previous = fs::current_path();
        fs::current_path(directory);
        WriteServiceFile();
        screen = std::make_unique<UI_TEXT_SCREEN>(-1);
        input = std::make_unique<UI_INPUT_MANAGER>(screen.get(), 40);
        desktop = std::make_unique<UI_DESKTOP>(screen.get(), input.get(), nullptr);
        deletionLog = &deletions;
        // All seams go back to their defaults first, so that only the three set here differ from
        // the program's own, whatever an earlier test set.
        twbShellSeams = TWB_SHELL_SEAMS{};
        twbShellSeams.loadModalDialog = LoadDialog;
        twbShellSeams.runModal = RunDialog;
        twbShellSeams.createHelpSystem = MakeHelp;
        dialogAnswer = MSGWIN_REPLY_NO;
        dialogText.clear();
        dialogsRun = 0;
        _fileModified = 0;
        _exitState = 0;
    }
    // The manager goes before the desktop, since its end takes the services off it, and both go
    // while deletionLog still points to the list. Deleting a null manager does nothing, which
    // covers tests that never made one or ended it themselves. The scratch directory is left
    // before it is removed.
    ~ServiceManagerTest() override
    {
        delete _serviceManager;
        _serviceManager = nullptr;
        desktop.reset();
        twbShellSeams = TWB_SHELL_SEAMS{};
        deletionLog = nullptr;
        _fileModified = 0;
        _exitState = 0;
        fs::current_path(previous);
        fs::remove_all(directory);
    }

    // Builds what the manager looks for at its start: its own window, the save dialog with its
    // text in field 7, the status window with field 3, and the message table. A test that wants
    // another save text calls it again before Manager(), which opens the file.
    void WriteServiceFile(const TRV_ICHAR *saveText = u"Save the changes to %s?")
    {
        TRV_STORAGE storage(u"p_servic.trv", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        ASSERT_EQ(storage.error, 0);
        // The result is not checked, because on a second call the directory is already there.
        storage.MakeDirectory(u"~UIW_WINDOW");
        StoreWindow(storage, u"TWB_SERVICE_MANAGER", nullptr, 0, nullptr);
        StoreWindow(storage, u"SAVE_APPLICATION", nullptr, 7, saveText);
        StoreWindow(storage, u"STATUS_WINDOW", nullptr, 3, u"");
        // Only lent to the table below. The manager finds its texts by these numbers: 200 is the
        // application's title and 204 stands for the name when no file is open.
        static TRV_LANGUAGE_ENTRY entries[] = {
            {u"Torv", 200, u""},
            {u"(none)", 203, u""},
            {u"(no file)", 204, u""},
            {u"Title", 205, u""},
            {u"Message", 206, u""},
            {u"UNTITLED.DAT", 207, u""},
            {u"W%02d%02d%02d%02d%02d", 208, u""},
        };
        TRV_LANGUAGE table;
        table.entries = entries;
        table.count = static_cast<std::int16_t>(std::size(entries));
        ASSERT_EQ(table.WriteMessageTable(u"MSG_TABLE", &storage), 0);
        // The static entries are taken away again before the table is destroyed, so that its end
        // has nothing to do with memory that was never allocated for it.
        table.entries = nullptr;
        table.count = 0;
        ASSERT_EQ(storage.Commit(0), 0);
    }

    // Made on the first call and shared through the global afterwards. A test that deletes the
    // manager must also set _serviceManager to null, or this would give out the deleted one and
    // the fixture would delete it twice.
    TWB_SERVICE_MANAGER *Manager()
    {
        if (!_serviceManager) _serviceManager = new TWB_SERVICE_MANAGER;
        return _serviceManager;
    }
    // Allocated with new, because the manager deletes the services registered with it at its end.
    // One that is taken out again with RemoveObject is the test's to delete.
    STAND_IN_SERVICE *Service(const std::string &name, std::int16_t id, std::uint16_t advanced = 0,
                              std::uint16_t state = 0)
    {
        return new STAND_IN_SERVICE(name, id, advanced, state);
    }
    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
            if (auto *service = dynamic_cast<STAND_IN_SERVICE *>(static_cast<UI_WINDOW_OBJECT *>(node)))
                names.push_back(service->name);
        return names;
    }

    // Declared first, so it is built before the screen, the input and the desktop and destroyed
    // after them.
    WINDOW_STATICS statics;
    fs::path directory, previous;
    std::unique_ptr<UI_TEXT_SCREEN> screen;
    std::unique_ptr<UI_INPUT_MANAGER> input;
    std::unique_ptr<UI_DESKTOP> desktop;
    std::vector<std::string> deletions;
};

// ---------------------------------------------------------------------------------------
// Construction, the texts and the end
// ---------------------------------------------------------------------------------------

TEST_F(ServiceManagerTest, LoadsItsFileAndTextsAndBecomesTheExitFunction)
{
    TWB_SERVICE_MANAGER *manager = Manager();
    EXPECT_FALSE(manager->status & OBJS_READ_ERROR);
    EXPECT_EQ(manager->objectId, ID_SERVICE_MANAGER);
    EXPECT_EQ(manager->relativeRegion.top, 0);
    EXPECT_EQ(desktop->exitFunction, &TWB_SERVICE_MANAGER::ConfirmExit);
    EXPECT_EQ(std::u16string(manager->ApplicationTitle()), u"Torv");
    EXPECT_EQ(std::u16string(manager->NoFileText()), u"(no file)");
    EXPECT_EQ(std::u16string(manager->UntitledFileName()), u"UNTITLED.DAT");
    // The format is a W and five numbers of two digits, so 1 + 5 * 2 = 11 characters.
    EXPECT_EQ(std::u16string(manager->DefaultObjectName()).size(), 11u);
    EXPECT_EQ(manager->DefaultObjectName()[0], u'W');
    ASSERT_NE(UI_WINDOW_OBJECT::helpSystem, nullptr);
    // The help system starts on the manager's own file, until a service points it to another.
    EXPECT_EQ(UI_WINDOW_OBJECT::helpSystem->storage, TWB_SERVICE_MANAGER::serviceFileCache);
    EXPECT_EQ(UI_WINDOW_OBJECT::errorSystem, nullptr) << "no error system in this program";
    EXPECT_EQ(Order(), std::vector<std::string>{}) << "the manager is never on the desktop";
}

TEST_F(ServiceManagerTest, TheEndTakesEverythingOffAndDeletesTheServicesInRegistrationOrder)
{
    TWB_SERVICE_MANAGER *manager = Manager();
    // The first two have no OBJS_REDRAW and stay off the desktop. The image and window editors
    // come on it as they are registered, each in front of the last.
    manager->AddObject(Service("directory", ID_DIRECTORY_SERVICE));
    manager->AddObject(Service("storage", ID_STORAGE_SERVICE));
    manager->AddObject(
        Service("image", ID_IMAGE_EDITOR, OBJA_SECONDARY_SERVICE, OBJS_REDRAW | OBJS_MINIMIZED));
    manager->AddObject(Service("window", ID_WINDOW_EDITOR, 0, OBJS_REDRAW));
    // Put on the desktop without being registered, as a document window is. It therefore goes with
    // the desktop's windows, ahead of all the services.
    desktop->AddObject(Service("document", ID_IMAGE_WINDOW));
    EXPECT_EQ(Order(), (std::vector<std::string>{"document", "window", "image"}));
    delete _serviceManager;
    // Keeps the fixture's destructor from deleting the manager a second time.
    _serviceManager = nullptr;
    EXPECT_EQ(deletions, (std::vector<std::string>{"document", "directory", "storage", "image", "window"}));
    EXPECT_EQ(desktop->first, nullptr);
    EXPECT_EQ(UI_WINDOW_OBJECT::helpSystem, nullptr);
    EXPECT_EQ(TWB_SERVICE_MANAGER::serviceFileCache, nullptr);
}

TEST_F(ServiceManagerTest, AMissingServiceFileEndsTheProgramWithMinusOne)
{
    fs::remove(directory / "p_servic.trv");
    // An exit status keeps only its low eight bits, so -1 arrives as 255. EXPECT_EXIT runs the
    // statement in a child process, and the test's own process goes on.
    EXPECT_EXIT(Manager(), ::testing::ExitedWithCode(255), "");
}

TEST_F(ServiceManagerTest, OnTheTextDisplayATextFileIsPreferred)
{
    // The same content under the other extension, so that only the name can tell which file was
    // opened.
    fs::copy_file(directory / "p_servic.trv", directory / "p_servic.t_t");
    TRV_STORAGE_VIEW *cache = nullptr;
    ASSERT_NE(TWB_SERVICE_MANAGER::OpenServiceFile(cache, "p_servic"), nullptr);
    EXPECT_EQ(cache->FileName(), u"p_servic.t_t");
    // A cache that is already set is given back as it is, without looking for a file again.
    EXPECT_EQ(TWB_SERVICE_MANAGER::OpenServiceFile(cache, "p_servic"), cache) << "opened once";
    delete cache;
    fs::remove(directory / "p_servic.t_t");
    // Set to null so that the next call opens anew; the old view was deleted just above and must
    // not be taken for an open one.
    cache = nullptr;
    ASSERT_NE(TWB_SERVICE_MANAGER::OpenServiceFile(cache, "p_servic"), nullptr);
    EXPECT_EQ(cache->FileName(), u"p_servic.trv") << "the fallback";
    delete cache;
}

// ---------------------------------------------------------------------------------------
// Finding, registering, activating and removing services
// ---------------------------------------------------------------------------------------

TEST_F(ServiceManagerTest, ServicesAreFoundByIdAndByNameWithoutRegardToCase)
{
    TWB_SERVICE_MANAGER *manager = Manager();
    STAND_IN_SERVICE *storage = Service("storage", ID_STORAGE_SERVICE);
    storage->typeName = u"TWB_STORAGE_SERVICE";
    STAND_IN_SERVICE *again = Service("again", ID_STORAGE_SERVICE);
    manager->AddObject(storage);
    manager->AddObject(again);
    std::int16_t id = ID_STORAGE_SERVICE;
    // Two services share this id; the one registered later is never reached by it.
    EXPECT_EQ(manager->Query(TWB_QUERY_SERVICE_BY_ID, &id), storage) << "the first registered";
    EXPECT_EQ(manager->Query(TWB_QUERY_SERVICE_BY_NAME, const_cast<char16_t *>(u"twb_storage_service")),
              storage);
    id = ID_HELP_EDITOR;
    EXPECT_EQ(manager->Query(TWB_QUERY_SERVICE_BY_ID, &id), nullptr);
    EXPECT_EQ(manager->Query(TWB_QUERY_SERVICE_BY_NAME, const_cast<char16_t *>(u"TWB_HELP_EDITOR")), nullptr);
    EXPECT_EQ(TWB_FindService(ID_STORAGE_SERVICE), storage);
    EXPECT_TRUE(storage->advancedFlags & OBJA_NO_DELETE);
    EXPECT_EQ(Order(), std::vector<std::string>{}) << "without OBJS_REDRAW a service stays off the desktop";
}

TEST_F(ServiceManagerTest, OnlyAMainServiceGivesTheDesktopItsScreenId)
{
    TWB_SERVICE_MANAGER *manager = Manager();
    // Both services have OBJS_REDRAW and come on the desktop; the secondary flag alone decides
    // whether the desktop takes over the screen id.
    STAND_IN_SERVICE *secondary = Service("image", ID_IMAGE_EDITOR, OBJA_SECONDARY_SERVICE, OBJS_REDRAW);
    manager->AddObject(secondary);
    EXPECT_NE(desktop->screenId, secondary->screenId);
    STAND_IN_SERVICE *main = Service("window", ID_WINDOW_EDITOR, 0, OBJS_REDRAW);
    manager->AddObject(main);
    EXPECT_EQ(desktop->screenId, main->screenId);
    EXPECT_EQ(Order(), (std::vector<std::string>{"window", "image"}));
}

TEST_F(ServiceManagerTest, RemovingAServiceKeepsItAndGivesTheNext)
{
    TWB_SERVICE_MANAGER *manager = Manager();
    STAND_IN_SERVICE *a = Service("a", 1), *b = Service("b", 2);
    manager->AddObject(a);
    manager->AddObject(b);
    // The result is the service registered after the removed one. Null means either that it was
    // the last or that it was not registered, so it does not tell the two apart.
    EXPECT_EQ(manager->RemoveObject(a), b);
    EXPECT_EQ(manager->RemoveObject(b), nullptr) << "the last";
    EXPECT_EQ(manager->RemoveObject(b), nullptr) << "not registered";
    EXPECT_TRUE(deletions.empty());
    // Once removed, the services belong to the test again: the manager no longer deletes them.
    delete a;
    delete b;
}

TEST_F(ServiceManagerTest, ActivatingRestoresAMinimizedServiceAndOnlyRaisesAShownOne)
{
    TWB_SERVICE_MANAGER *manager = Manager();
    STAND_IN_SERVICE *help =
        Service("help", ID_HELP_EDITOR, OBJA_SECONDARY_SERVICE, OBJS_REDRAW | OBJS_MINIMIZED);
    STAND_IN_SERVICE *window = Service("window", ID_WINDOW_EDITOR, 0, OBJS_REDRAW);
    manager->AddObject(help);
    manager->AddObject(window);
    UIW_STRING item(0, 0, 10, u"Help", 10, 0, 0, nullptr);
    UI_EVENT activate(TWB_CMD_ACTIVATE_SERVICE, 0);
    // The command carries the chosen menu item, and the item's appFlags carry the id of the
    // service to activate.
    activate.detail.payload = &item;

    // Shown minimized (the stand-in has no minimize button to keep the state through).
    help->status |= OBJS_MINIMIZED;
    item.appFlags = ID_HELP_EDITOR;
    // Cleared so that events from the registration are not counted as part of the activation.
    help->received.clear();
    bool handled = false;
    // A service hands the command on to the manager.
    EXPECT_EQ(TWB_HandleServiceEvent(window, nullptr, activate, nullptr, handled), TWB_CMD_ACTIVATE_SERVICE);
    EXPECT_TRUE(handled);
    EXPECT_EQ(Order(), (std::vector<std::string>{"help", "window"}));
    // A minimized service is raised and restored, and gets exactly one SYS_RESTORE.
    EXPECT_EQ(std::count(help->received.begin(), help->received.end(), SYS_RESTORE), 1);

    item.appFlags = ID_WINDOW_EDITOR;
    window->received.clear();
    EXPECT_EQ(manager->HandleEvent(activate), TWB_CMD_ACTIVATE_SERVICE);
    EXPECT_EQ(Order(), (std::vector<std::string>{"window", "help"}));
    // This one was shown already, so it only comes to the front. A needless SYS_RESTORE would show
    // up in the count.
    EXPECT_EQ(std::count(window->received.begin(), window->received.end(), SYS_RESTORE), 0);
}

// ---------------------------------------------------------------------------------------
// The exit confirmation
// ---------------------------------------------------------------------------------------

class ExitTest : public ServiceManagerTest
{
protected:
    // The smallest set an exit needs: the storage service, which knows the open file, and the
    // window editor, which receives File Save. The storage service stays off the desktop; the
    // editor is on it.
    ExitTest()
    {
        Manager();
        storage = Service("storage", ID_STORAGE_SERVICE);
        front = Service("window", ID_WINDOW_EDITOR, 0, OBJS_REDRAW);
        _serviceManager->AddObject(storage);
        _serviceManager->AddObject(front);
    }
    // This runs before the base destructor, so the manager and the storage service still exist.
    // The file is taken from the service before it is deleted, because the manager's end comes
    // later and might still ask for it.
    ~ExitTest() override
    {
        storage->file = nullptr;
        delete file;
    }
    // Opens the file and marks it as changed, which is the state in which an exit has to ask. An
    // earlier file is not deleted here: a test that opens several deletes the last one first.
    void OpenFile(const TRV_ICHAR *name)
    {
        file = new TRV_STORAGE(name, TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        storage->file = file;
        _fileModified = 1;
    }
    // Calls the function the desktop has as its exitFunction, without going through an event.
    EVENT_TYPE Exit() { return TWB_SERVICE_MANAGER::ConfirmExit(screen.get(), input.get(), desktop.get()); }
    // Counts since received was last cleared, so a test with several rounds clears it before each.
    int Saves() const
    {
        return static_cast<int>(
            std::count(front->received.begin(), front->received.end(), TWB_CMD_FILE_SAVE));
    }

    STAND_IN_SERVICE *storage = nullptr, *front = nullptr;
    TRV_STORAGE *file = nullptr;
};

TEST_F(ExitTest, WithNoFileOrNoChangeItEndsAtOnce)
{
    EXPECT_EQ(Exit(), ACT_QUIT);
    // Set back so that the second exit is judged by the unchanged file and not by the first
    // confirmation.
    _exitState = 0;
    OpenFile(u"work.dat");
    _fileModified = 0;
    EXPECT_EQ(Exit(), ACT_QUIT);
    EXPECT_EQ(dialogsRun, 0);
    EXPECT_EQ(_exitState, ACT_QUIT);
}

TEST_F(ExitTest, TheAnswersOfTheSaveDialog)
{
    // The save's outcome as the window editor gives it: saved, failed, or a Save As that
    // is now asking for the name (the file stays modified until its answer).
    enum SAVE { SAVED, FAILED, ASKING };
    // The result is -7 wherever the program goes on. It agrees with exitState except for a Save As
    // that is still asking: there the exit is put off with -7, but _exitState stays ACT_QUIT so
    // that the finished save can end the program.
    struct CASE
    {
        const TRV_ICHAR *file;
        EVENT_TYPE answer;
        SAVE save;
        EVENT_TYPE result;
        int saves;
        std::int16_t exitState;
    } cases[] = {
        {u"work.dat", MSGWIN_REPLY_YES, SAVED, ACT_QUIT, 1, ACT_QUIT},
        {u"work.dat", MSGWIN_REPLY_YES, FAILED, -7, 1, 0}, // the changes are not dropped
        {u"work.dat", MSGWIN_REPLY_NO, SAVED, ACT_QUIT, 0, ACT_QUIT},
        {u"work.dat", MSGWIN_REPLY_CANCEL, SAVED, -7, 0, 0},
        {u"untitled.dat", MSGWIN_REPLY_YES, ASKING, -7, 1, ACT_QUIT}, // the Save As ends it
        {u"untitled.dat", MSGWIN_REPLY_YES, FAILED, -7, 1, 0},        // no dialog to ask
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::string(c.file, c.file + std::char_traits<char16_t>::length(c.file)) + " " +
                     std::to_string(c.answer) + " " + std::to_string(c.save));
        _exitState = 0;
        front->received.clear();
        // The file of the round before is closed before the next is opened, as several rounds use
        // the same name. In the first round it is null.
        delete file;
        OpenFile(c.file);
        dialogAnswer = c.answer;
        // Only SAVED clears _fileModified. ASKING answers with the command's code, just as a
        // successful save does, and leaves the file modified, so the answer alone cannot tell the
        // manager that the changes are stored.
        front->saveAnswer = [&c]() -> EVENT_TYPE {
            if (c.save == SAVED) _fileModified = 0;
            return c.save == FAILED ? -1 : TWB_CMD_FILE_SAVE;
        };
        EXPECT_EQ(Exit(), c.result);
        EXPECT_EQ(Saves(), c.saves);
        EXPECT_EQ(_exitState, c.exitState);
    }
    // The text of the last round, with the open file's name put in place of the %s.
    EXPECT_EQ(dialogText, u"Save the changes to untitled.dat?");
    EXPECT_EQ(Order(), (std::vector<std::string>{"window"})) << "the dialog is gone";
}

// The save goes to the window editor, which owns the file, not to whatever is in front.
TEST_F(ExitTest, TheSaveGoesToTheWindowEditorEvenBehindAnotherWindow)
{
    STAND_IN_SERVICE *other = Service("other", ID_HELP_EDITOR, 0, OBJS_REDRAW);
    _serviceManager->AddObject(other);
    // It is on the desktop from its registration; adding it again makes sure that it lies in front
    // of the window editor.
    desktop->AddObject(other);
    OpenFile(u"work.dat");
    dialogAnswer = MSGWIN_REPLY_YES;
    front->saveAnswer = []() -> EVENT_TYPE {
        _fileModified = 0;
        return TWB_CMD_FILE_SAVE;
    };
    EXPECT_EQ(Exit(), ACT_QUIT);
    EXPECT_EQ(Saves(), 1);
    // The window in front must not see the save at all, not even before the editor gets it.
    EXPECT_EQ(std::count(other->received.begin(), other->received.end(), TWB_CMD_FILE_SAVE), 0);
}

TEST_F(ExitTest, AfterACancelTheNextRequestAsksAgain)
{
    OpenFile(u"work.dat");
    dialogAnswer = MSGWIN_REPLY_CANCEL;
    EXPECT_EQ(Exit(), -7);
    dialogAnswer = MSGWIN_REPLY_NO;
    EXPECT_EQ(Exit(), ACT_QUIT);
    EXPECT_EQ(dialogsRun, 2);
    // _exitState is still ACT_QUIT from the second request. With the file no longer modified, the
    // third ends without a dialog, so the count stays at 2.
    _fileModified = 0;
    EXPECT_EQ(Exit(), ACT_QUIT) << "confirmed once, nothing is left unsaved";
    EXPECT_EQ(dialogsRun, 2);
}

// A confirmed exit whose end did not come (a loop of its own passed over it, or the Save
// As of an untitled file is still asking for the name) never stands for the answer to
// changes still unsaved: the next request asks again, and Cancel leaves no exit waiting
// for a save to end the program.
TEST_F(ExitTest, AConfirmedExitThatDidNotEndAsksAgainAboutWhatIsUnsaved)
{
    struct CASE
    {
        const char *what;
        EVENT_TYPE first;
        EVENT_TYPE second;
        EVENT_TYPE result;
        std::int16_t exitState;
    } cases[] = {
        {"No, then No", MSGWIN_REPLY_NO, MSGWIN_REPLY_NO, ACT_QUIT, ACT_QUIT},
        {"No, then Cancel", MSGWIN_REPLY_NO, MSGWIN_REPLY_CANCEL, -7, 0},
        {"Yes for the untitled file, then Cancel", MSGWIN_REPLY_YES, MSGWIN_REPLY_CANCEL, -7, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        _exitState = 0;
        dialogsRun = 0;
        delete file;
        // A Yes leads to a save, and only the untitled file's save may leave the exit waiting for
        // a name; the No cases never get that far.
        OpenFile(c.first == MSGWIN_REPLY_YES ? u"untitled.dat" : u"work.dat");
        // The Save As asks for the name: nothing is saved yet.
        front->saveAnswer = []() -> EVENT_TYPE { return TWB_CMD_FILE_SAVE; };
        dialogAnswer = c.first;
        // The result is not looked at because it differs by case: ACT_QUIT after No, -7 after Yes
        // with the Save As still open. Common to them is the _exitState checked next.
        Exit();
        ASSERT_EQ(_exitState, ACT_QUIT);
        dialogAnswer = c.second;
        EXPECT_EQ(Exit(), c.result);
        // One dialog for each request: an _exitState left at ACT_QUIT did not spare the user the
        // second question.
        EXPECT_EQ(dialogsRun, 2);
        EXPECT_EQ(_exitState, c.exitState);
    }
}

TEST_F(ExitTest, AFileNameWithDirectivesIsShownAsItIs)
{
    // The name is put into the text as an argument and must not be used as a format afterwards:
    // its own %s and %n come out as plain characters.
    OpenFile(u"%s%n.dat");
    EXPECT_EQ(Exit(), ACT_QUIT);
    EXPECT_EQ(dialogText, u"Save the changes to %s%n.dat?");
}

// The dialog's text comes from a file: a text that asks for more than the one name falls
// back to the plain name instead of reading arguments that are not there.
TEST_F(ServiceManagerTest, ASaveDialogTextWithForeignDirectivesFallsBackToTheName)
{
    // This text would need four arguments, and the manager has only the file's name to give.
    WriteServiceFile(u"Save %s to %s%n? %d");
    Manager();
    STAND_IN_SERVICE *storage = Service("storage", ID_STORAGE_SERVICE);
    _serviceManager->AddObject(storage);
    TRV_STORAGE file(u"work.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    storage->file = &file;
    _fileModified = 1;
    EXPECT_EQ(TWB_SERVICE_MANAGER::ConfirmExit(screen.get(), input.get(), desktop.get()), ACT_QUIT);
    EXPECT_EQ(dialogText, u"work.dat");
    // The file is a local variable and goes at the end of the test, while the storage service
    // lives on until the fixture deletes the manager.
    storage->file = nullptr;
}

// Ctrl-C, Ctrl-Break and the host's break (the terminal's interrupt) reach the desktop as
// a quit request: with a change it asks to save (Cancel goes on, Yes saves and ends),
// with nothing unsaved it ends at once; the interrupt handlers end nothing themselves.
TEST_F(ExitTest, TheBreakKeysAskToSaveLikeExit)
{
    input->AddDevice(new UI_KEYBOARD_DEVICE(DEV_ON));
    // Sends one break through the whole path: the key or the host's signal, the fetch that turns
    // it into ACT_QUIT_REQUEST, and the desktop, which asks for the confirmation. BreakRequested()
    // must be false after the fetch, or the same break would be seen again.
    const auto press = [&](bool ctrlC) {
        if (ctrlC)
            machine.host.Key(platform::KEYSTROKE_CTRL_C, platform::SHIFT_CTRL);
        else
            machine.host.Break();
        UI_EVENT event;
        input->FetchEvent(event, 0);
        EXPECT_EQ(event.eventType, ACT_QUIT_REQUEST);
        EXPECT_FALSE(BreakRequested());
        return desktop->HandleEvent(event);
    };
    OpenFile(u"work.dat");
    dialogAnswer = MSGWIN_REPLY_CANCEL;
    // Once by Ctrl-C and once by the host's break, each cancelled: two dialogs and no save.
    EXPECT_NE(press(true), ACT_QUIT);
    EXPECT_NE(press(false), ACT_QUIT);
    EXPECT_EQ(dialogsRun, 2);
    EXPECT_EQ(Saves(), 0);

    dialogAnswer = MSGWIN_REPLY_YES;
    front->saveAnswer = []() -> EVENT_TYPE {
        _fileModified = 0;
        return TWB_CMD_FILE_SAVE;
    };
    EXPECT_EQ(press(false), ACT_QUIT);
    EXPECT_EQ(Saves(), 1);

    // Forgets the exit just confirmed, so that the last press starts as a fresh request.
    _exitState = 0;
    EXPECT_EQ(press(true), ACT_QUIT) << "nothing unsaved: it ends at once";
    // Two cancelled requests and one answered with Yes; the last press added none.
    EXPECT_EQ(dialogsRun, 3);
}

TEST_F(ServiceManagerTest, TheBreakKeysGetTheirTypeBackWithTheManager)
{
    Manager();
    EXPECT_EQ(UI_KEYBOARD_DEVICE::breakEventType, ACT_QUIT_REQUEST);
    // The event type is a static member of the keyboard device and would outlive the manager, so
    // the manager's end has to put back the plain ACT_QUIT.
    delete _serviceManager;
    _serviceManager = nullptr;
    EXPECT_EQ(UI_KEYBOARD_DEVICE::breakEventType, ACT_QUIT);
}

TEST_F(ExitTest, WithoutTheDialogTheProgramGoesOnRatherThanDropTheChanges)
{
    // The manager already exists here, so the seam is looked up when the dialog is needed and not
    // when the manager is made.
    twbShellSeams.runModal = nullptr;
    OpenFile(u"work.dat");
    EXPECT_EQ(Exit(), -7);
    EXPECT_EQ(_exitState, 0);
}

// ---------------------------------------------------------------------------------------
// The status window
// ---------------------------------------------------------------------------------------

TEST_F(ServiceManagerTest, TheStatusWindowOpensUpdatesAndCloses)
{
    Manager();
    // Two nulls ask for the window to be closed, which must do nothing when none is open.
    TWB_SERVICE_MANAGER::StatusMessage(nullptr, nullptr);
    EXPECT_EQ(TWB_SERVICE_MANAGER::_statusWindow, nullptr) << "nothing to close";
    // A title opens the window, and the format with its arguments gives the text of its field.
    TWB_SERVICE_MANAGER::StatusMessage(u"Saving", u"%d of %d", 1, 3);
    UIW_WINDOW *window = TWB_SERVICE_MANAGER::_statusWindow;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(desktop->first, window);
    // Looks the field up at each call, since _statusField belongs to the window that is open at
    // that moment.
    auto text = []
    {
        return std::u16string(static_cast<const TRV_ICHAR *>(
            TWB_SERVICE_MANAGER::_statusField->Query(QUERY_GET_TEXT, nullptr)));
    };
    EXPECT_EQ(text(), u"1 of 3");
    // Without a title the open window is kept and only its text changes, from "1 of 3" to "2 of
    // 3".
    TWB_SERVICE_MANAGER::StatusMessage(nullptr, u"%d of %d", 2, 3);
    EXPECT_EQ(TWB_SERVICE_MANAGER::_statusWindow, window) << "only updated";
    EXPECT_EQ(text(), u"2 of 3");
    TWB_SERVICE_MANAGER::StatusMessage(nullptr, nullptr);
    EXPECT_EQ(TWB_SERVICE_MANAGER::_statusWindow, nullptr);
    EXPECT_EQ(desktop->first, nullptr);
}

// ---------------------------------------------------------------------------------------
// The service protocol
// ---------------------------------------------------------------------------------------

const TWB_COMMAND_ENTRY COMMANDS[] = {
    {4999, static_cast<TWB_COMMAND>(&STAND_IN_SERVICE::First), 0, 0},
    {10000, static_cast<TWB_COMMAND>(&STAND_IN_SERVICE::First), 0, 0},
    {6101, static_cast<TWB_COMMAND>(&STAND_IN_SERVICE::First), 0, 0},
    {6101, static_cast<TWB_COMMAND>(&STAND_IN_SERVICE::Second), 0, 0},
    {-6301, static_cast<TWB_COMMAND>(&STAND_IN_SERVICE::Second), 0, 0},
    {0, nullptr, 0, 0},
};

TEST_F(ServiceManagerTest, CommandTablesTakeOnlyCommandCodesAndTheFirstRow)
{
    // The table has rows for 4999 and 10000, yet they are not run, because these codes lie outside
    // those taken as commands. A negative code such as -6301 is taken. 6101 has two rows and
    // answers 11, from the first; 6102 has no row.
    STAND_IN_SERVICE service("editor", ID_WINDOW_EDITOR, 0, 0);
    struct CASE
    {
        EVENT_TYPE code;
        bool handled;
        EVENT_TYPE answer;
    } cases[] = {{4999, false, 0}, {10000, false, 0}, {6101, true, 11}, {-6301, true, 22}, {6102, false, 0}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.code);
        // Starts as true, so that a code not taken shows that the function itself sets it to
        // false.
        bool handled = true;
        EXPECT_EQ(TWB_DispatchCommand(&service, COMMANDS, UI_EVENT(c.code, 0), handled), c.answer);
        EXPECT_EQ(handled, c.handled);
    }
}

TEST_F(ServiceManagerTest, TheTitleRuleNamesTheOpenFileOrNone)
{
    Manager();
    STAND_IN_SERVICE *storage = Service("storage", ID_STORAGE_SERVICE);
    _serviceManager->AddObject(storage);
    UIW_WINDOW service(0, 0, 40, 8, 0, 0);
    auto title = [&]
    { return std::u16string(static_cast<const TRV_ICHAR *>(service.Query(QUERY_GET_TEXT, nullptr))); };
    // The title is set through this object, and QUERY_GET_TEXT on the window reads it back.
    service.AddObject(new UIW_TITLE(u"Loaded"));
    TWB_SetServiceTitle(&service, u"Help", false);
    // Made of the application's title, the service's title and the file's name, with text 204 in
    // its place while no file is open.
    EXPECT_EQ(title(), u"Torv - Help - (no file)");
    TRV_STORAGE file(u"work.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    storage->file = &file;
    TWB_SetServiceTitle(&service, u"Help", false);
    EXPECT_EQ(title(), u"Torv - Help - work.dat");
    // With the last argument true the service's title stands alone, even with a file open.
    TWB_SetServiceTitle(&service, u"Help", true);
    EXPECT_EQ(title(), u"Help");
    storage->file = nullptr;
}

TEST_F(ServiceManagerTest, SharedEventsPointHelpAtTheServiceFileAndShowTheObjectsContext)
{
    Manager();
    auto *help = static_cast<RECORDING_HELP *>(UI_WINDOW_OBJECT::helpSystem);
    TRV_STORAGE_VIEW *own = nullptr;
    // A second file with the same content, so that help's change from the manager's file to the
    // service's own can be seen by the pointer.
    fs::copy_file(directory / "p_servic.trv", directory / "p_help.trv");
    ASSERT_NE(TWB_SERVICE_MANAGER::OpenServiceFile(own, "p_help"), nullptr);
    STAND_IN_SERVICE service("help", ID_HELP_EDITOR, 0, 0);
    bool handled = false;
    TWB_HandleServiceEvent(&service, own, UI_EVENT(SYS_SHOW_CURRENT, 0), nullptr, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(help->storage, own);
    // The help system only borrows the file; the service that opened it goes on owning it.
    EXPECT_EQ(help->ownsStorage, 0);

    service.helpContext = 12;
    UI_EVENT ask(TWB_CMD_HELP, 0);
    // The object that help is asked for travels in the payload, and its helpContext is the topic
    // shown.
    ask.detail.payload = &service;
    TWB_HandleServiceEvent(&service, own, ask, nullptr, handled);
    EXPECT_EQ(help->shown, std::vector<std::int16_t>{12});

    // Static, because the callback is passed as a plain function pointer: a lambda that captures
    // nothing can still reach a static variable.
    static int retitled = 0;
    TWB_HandleServiceEvent(
        &service, own, UI_EVENT(SYS_RESTORE, 0), [](UIW_WINDOW *) { ++retitled; }, handled);
    EXPECT_EQ(retitled, 1);
    // handled is still true from the event before, so the check also shows that it is cleared for
    // an event the shared code does not know.
    TWB_HandleServiceEvent(&service, own, UI_EVENT(6101, 0), nullptr, handled);
    EXPECT_FALSE(handled);
    // The help system lives until the manager's end, so it has to let go of the file before the
    // file is deleted.
    help->SetHelpFile(nullptr, 0);
    delete own;
}

TEST_F(ServiceManagerTest, ADialogIsAskedWithRequestorCodeAndShow)
{
    // A null dialog, as the search for an unregistered service gives, is answered with -2.
    EXPECT_EQ(TWB_RequestFromDialog(nullptr, nullptr, 6101), -2) << "no directory service";
    STAND_IN_SERVICE dialog("directory", ID_DIRECTORY_SERVICE, 0, 0);
    STAND_IN_SERVICE editor("window", ID_WINDOW_EDITOR, 0, 0);
    EXPECT_EQ(TWB_RequestFromDialog(&dialog, &editor, 6101), 0);
    // The order counts: the dialog has to know who asks and for what before it is shown.
    EXPECT_EQ(dialog.requests,
              (std::vector<std::int16_t>{TWB_QUERY_SET_REQUESTOR, TWB_QUERY_SET_REQUEST, TWB_QUERY_SHOW}));
    EXPECT_EQ(dialog.requestData, &editor);
    EXPECT_EQ(dialog.requestCode, 6101);
    EXPECT_EQ(desktop->first, &dialog) << "shown";
    const TRV_ICHAR *title = nullptr;
    // The title comes back both as the result and through the pointer passed in.
    EXPECT_EQ(std::u16string(static_cast<const TRV_ICHAR *>(dialog.Query(TWB_QUERY_GET_TITLE, &title))),
              u"Own title");
    EXPECT_EQ(std::u16string(title), u"Own title");
    // The dialog is a local variable, so it must leave the desktop before it is destroyed at the
    // end of the test.
    desktop->RemoveObject(&dialog);
}

TEST_F(ServiceManagerTest, ADocumentWindowTellsItsService)
{
    STAND_IN_SERVICE service("help", ID_HELP_EDITOR, 0, 0);
    STAND_IN_SERVICE document("document", ID_HELP_WINDOW, 0, 0);
    bool handled = false;
    TWB_HandleDocumentEvent(&document, &service, nullptr, UI_EVENT(SYS_SHOW_CURRENT, 0), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(service.requestData, &document);
    // Detaching the document makes the service forget it, by TWB_QUERY_CLEAR_OBJECT. The same
    // event sent again after _exitState is set adds no request, so three events leave only two
    // entries.
    TWB_HandleDocumentEvent(&document, &service, nullptr, UI_EVENT(SYS_DETACH, 0), handled);
    _exitState = ACT_QUIT;
    TWB_HandleDocumentEvent(&document, &service, nullptr, UI_EVENT(SYS_DETACH, 0), handled);
    EXPECT_EQ(service.requests, (std::vector<std::int16_t>{TWB_QUERY_SELECT_OBJECT, TWB_QUERY_CLEAR_OBJECT}))
        << "nothing once the exit is confirmed";

    // The window's Close is the service's Resource Close, which asks about unstored
    // changes: the window is not closed at once.
    for (EVENT_TYPE command : {TWB_CMD_DOCUMENT_STORE, TWB_CMD_DOCUMENT_STORE_AS, TWB_CMD_DOCUMENT_CLOSE})
        EXPECT_EQ(TWB_HandleDocumentEvent(&document, &service, nullptr, UI_EVENT(command, 0), handled),
                  command);
    // Each document command reaches the service as its resource counterpart, in the same order,
    // while the caller still gets back the command it sent.
    EXPECT_EQ(service.received, (std::vector<EVENT_TYPE>{TWB_CMD_RESOURCE_STORE, TWB_CMD_RESOURCE_STORE_AS,
                                                         TWB_CMD_RESOURCE_CLOSE}));
    // The queue holds no SYS_CLOSE: with a service, the decision to close is left to it.
    EXPECT_TRUE(DrainQueue(*input).empty());
    // Without a service it closes.
    TWB_HandleDocumentEvent(&document, nullptr, nullptr, UI_EVENT(TWB_CMD_DOCUMENT_CLOSE, 0), handled);
    // The window's own close is put on the input queue rather than carried out inside the call, so
    // the test reads it from there.
    std::vector<EVENT_TYPE> queued;
    for (const UI_EVENT &event : DrainQueue(*input))
        queued.push_back(event.eventType);
    EXPECT_EQ(queued, std::vector<EVENT_TYPE>{SYS_CLOSE});
}

} // namespace
