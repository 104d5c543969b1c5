// The built "p_servic" (data/service_files/p_servic.txt) as the service manager uses it,
// over a headless PC: the manager loads its window and texts from the text display's
// file; both files hold the same windows in their own layouts; the exit confirmation
// shows its question with the file name and ends with each button's reply, from keys and
// from clicks; the status window shows its text.
#include "editor/shell/service_manager.hpp"
#include "editor/shell/shell_seams.hpp"

#include "controls/button.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/screen/text_screen.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"
#include "tests/kernel/event/input_fixture.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace
{

namespace fs = std::filesystem;

// In both key codes the low byte is the character that PostKey sends beside the code: 0x0D for
// Enter and 0x09 for Tab.
constexpr std::uint16_t KEY_ENTER = 0x1C0D;
constexpr std::uint16_t KEY_TAB = 0x0F09;
constexpr std::uint16_t MOUSE_LEFT_PRESS = 0x1100;
constexpr std::uint16_t MOUSE_LEFT_RELEASE = 0x1000;

// The built files, beside the editor.
fs::path Built(const char *name)
{
    return fs::path(TORV_TEST_DATA) / name;
}

// A null text becomes an empty string, because building a u16string from a null pointer is
// undefined. A missing text and an empty one therefore compare alike, and tests that must tell
// them apart check the pointer first.
std::u16string Text(const void *text)
{
    return text ? std::u16string(static_cast<const TRV_ICHAR *>(text)) : std::u16string();
}

// A storage service stand-in that answers the open file.
class FILE_SERVICE : public UIW_WINDOW
{
public:
    // The storage is only borrowed: this window neither opens nor closes it, and hands the same
    // pointer to whoever asks.
    explicit FILE_SERVICE(TRV_STORAGE *open) : UIW_WINDOW(0, 0, 20, 5, 0, 0), file(open)
    {
        // The help test's script also knows this window from the exit question by this id.
        objectId = ID_STORAGE_SERVICE;
    }
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override
    {
        // One request is answered here and the rest go to the base window. The file goes out both
        // through data, which must point to a TRV_STORAGE pointer, and as the return value.
        if (request != TWB_QUERY_GET_FILE) return UIW_WINDOW::Query(request, data, classId);
        *static_cast<TRV_STORAGE **>(data) = file;
        return file;
    }
    TRV_STORAGE *file;
};

// The window editor's part in the exit: its File Save saves the file.
class SAVING_EDITOR : public UIW_WINDOW
{
public:
    SAVING_EDITOR() : UIW_WINDOW(0, 0, 20, 5, 0, 0) { objectId = ID_WINDOW_EDITOR; }
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        if (event.eventType != TWB_CMD_FILE_SAVE) return UIW_WINDOW::HandleEvent(event);
        // The count is what tells Yes from No in the exit cases, as both end with ACT_QUIT.
        // Nothing is written to disk: the save is only counted and the modified flag cleared.
        ++saves;
        _fileModified = 0;
        return event.eventType;
    }
    int saves = 0;
};

// Shows every window it is given and hands it to a script.
class SCRIPTED_DESKTOP : public UI_DESKTOP
{
public:
    using UI_DESKTOP::UI_DESKTOP;
    UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *window) override
    {
        // The base adds the window first, so the script finds it already on the desktop. The
        // script runs before this call returns, so events it posts wait in the queue for the loop
        // that handles input afterwards. It runs on every add, including a second add of the same
        // window.
        UI_WINDOW_OBJECT *answer = UI_DESKTOP::AddObject(window);
        if (onShow) onShow(window);
        return answer;
    }
    std::function<void(UI_WINDOW_OBJECT *)> onShow;
};

// Each test gets its own temporary working directory with both built files, a text screen, an
// input queue and a desktop that scripts can watch. The manager is made only when a test first
// asks for it, and the destructor takes everything down before the directory goes.
class ServiceFileTest : public INPUT_TEST
{
public:
    ServiceFileTest()
    {
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/torv-p-servic-XXXXXX";
        directory = ::mkdtemp(pattern);
        previous = fs::current_path();
        // The tests open their files by bare names such as work.dat, so the working directory must
        // be the temporary one before any file is opened.
        fs::current_path(directory);
        for (const char *name : {"p_servic.t_t", "p_servic.trv"})
            fs::copy_file(Built(name), directory / name);
        // The order matters: the input manager takes the screen, and the desktop takes both.
        screen = std::make_unique<UI_TEXT_SCREEN>(-1);
        input = std::make_unique<UI_INPUT_MANAGER>(screen.get(), 40);
        desktop = std::make_unique<SCRIPTED_DESKTOP>(screen.get(), input.get(), nullptr);
        // These are globals that outlast a test, so they are cleared here and again in the
        // destructor.
        _fileModified = 0;
        _exitState = 0;
    }
    ~ServiceFileTest() override
    {
        // The manager goes while the desktop, input and screen still exist. The pointer is then
        // cleared so that Manager() in the next test builds a new one instead of returning a
        // deleted object.
        delete _serviceManager;
        _serviceManager = nullptr;
        desktop.reset();
        _fileModified = 0;
        _exitState = 0;
        // The process must leave the temporary directory before it is removed, or its working
        // directory would no longer exist for the next test.
        fs::current_path(previous);
        fs::remove_all(directory);
    }
    TWB_SERVICE_MANAGER *Manager()
    {
        if (!_serviceManager) _serviceManager = new TWB_SERVICE_MANAGER;
        return _serviceManager;
    }
    // Posting at the back keeps the order of the calls, so Tab, Tab, Enter are handled in that
    // sequence.
    void Post(const UI_EVENT &event) { input->PostEvent(event, POST_AT_BACK); }
    void PostKey(std::uint16_t code)
    {
        Post(UI_EVENT(DEV_KEYBOARD, code, UI_KEY_INFO{0, static_cast<std::uint16_t>(code & 0xFF)}));
    }
    // Searches only the window's direct children and returns the first match, or null. The text is
    // compared as stored, with its '&', so Yes is found as "&Yes".
    static UIW_BUTTON *Button(UIW_WINDOW *window, const std::u16string &text)
    {
        for (UI_LIST_NODE *node = window->first; node; node = node->next)
            if (auto *button = dynamic_cast<UIW_BUTTON *>(static_cast<UI_WINDOW_OBJECT *>(node)))
                if (Text(button->text) == text) return button;
        return nullptr;
    }

    // Members are destroyed in reverse order, so this one, declared first, outlives the desktop,
    // the input manager and the screen.
    WINDOW_STATICS statics;
    fs::path directory, previous;
    std::unique_ptr<UI_TEXT_SCREEN> screen;
    std::unique_ptr<UI_INPUT_MANAGER> input;
    std::unique_ptr<SCRIPTED_DESKTOP> desktop;
};

TEST_F(ServiceFileTest, TheManagerLoadsItsWindowAndTextsFromTheTextDisplaysFile)
{
    TWB_SERVICE_MANAGER *manager = Manager();
    EXPECT_FALSE(manager->status & OBJS_READ_ERROR);
    ASSERT_NE(TWB_SERVICE_MANAGER::serviceFileCache, nullptr);
    // Both files lie in the working directory, so this shows that the manager chose the text
    // display's one for the fixture's text screen.
    EXPECT_EQ(TWB_SERVICE_MANAGER::serviceFileCache->FileName(), u"p_servic.t_t");
    EXPECT_EQ(Text(manager->ApplicationTitle()), u"Torv");
    EXPECT_EQ(Text(manager->NoneText()), u"(none)");
    EXPECT_FALSE(Text(manager->NoFileText()).empty());
    EXPECT_FALSE(Text(manager->DefaultTitleText()).empty());
    EXPECT_FALSE(Text(manager->DefaultMessageText()).empty());
    EXPECT_EQ(Text(manager->UntitledFileName()), u"untitled.dat");
    // A C identifier: RES_MMDD_HHMMSS.
    const std::u16string name = manager->DefaultObjectName();
    // "RES_" is 4 characters, MMDD 4, the underscore 1 and HHMMSS 6, which makes 15.
    ASSERT_EQ(name.size(), 15u) << std::string(name.begin(), name.end());
    EXPECT_EQ(name.substr(0, 4), u"RES_");
    for (char16_t c : name)
        EXPECT_TRUE(c == u'_' || std::isalnum(static_cast<int>(c))) << std::string(name.begin(), name.end());
}

TEST_F(ServiceFileTest, BothFilesHoldTheSameObjectsInTheirOwnLayouts)
{
    for (const TRV_ICHAR *file : {u"p_servic.t_t", u"p_servic.trv"})
    {
        const std::u16string fileName = file;
        SCOPED_TRACE(std::string(fileName.begin(), fileName.end()));
        TRV_STORAGE_VIEW view(file);
        // A failed open ends the whole test, as nothing read from the view afterwards would mean
        // anything.
        ASSERT_EQ(view.error, 0);
        TRV_LANGUAGE table(u"MSG_TABLE", &view);
        for (std::int16_t number : {200, 203, 204, 205, 206, 207, 208})
            EXPECT_NE(table.FindText(number), nullptr) << number;
        for (const TRV_ICHAR *windowName : {u"TWB_SERVICE_MANAGER", u"SAVE_APPLICATION", u"STATUS_WINDOW"})
        {
            // The view keeps a current directory, so each window is looked up from the root,
            // whatever the read before it left.
            view.ChangeDirectory(u"~");
            UIW_WINDOW window(windowName, &view, nullptr, TWB_SERVICE_MANAGER::managerClassTable,
                              TWB_SERVICE_MANAGER::managerUserTable);
            EXPECT_FALSE(window.status & OBJS_READ_ERROR) << std::string(windowName, windowName + std::char_traits<char16_t>::length(windowName));
        }
        view.ChangeDirectory(u"~");
        UIW_WINDOW dialog(u"SAVE_APPLICATION", &view, nullptr, TWB_SERVICE_MANAGER::managerClassTable,
                          TWB_SERVICE_MANAGER::managerUserTable);
        // Both edges belong to the region, hence the + 1: a top of 0 and a bottom of 8 give 9
        // rows.
        const int height = dialog.relativeRegion.bottom - dialog.relativeRegion.top + 1;
        // The last letter tells the files apart: "p_servic.t_t" ends in t and expects 9 rows,
        // "p_servic.trv" ends in v and expects 8.
        EXPECT_EQ(height, fileName.back() == u't' ? 9 : 8) << "the graphics display's cells are taller";
        std::uint16_t id = TWB_SERVICE_MANAGER::SAVE_TEXT_FIELD;
        auto *field = static_cast<UI_WINDOW_OBJECT *>(dialog.Query(QUERY_FIND_NUMBER_ID, &id));
        ASSERT_NE(field, nullptr);
        const std::u16string format = Text(field->Query(QUERY_GET_TEXT, nullptr));
        // Equal first and last positions mean at most one placeholder. They are also equal when
        // there is none, as both are then npos, so the next check is needed to prove exactly one.
        EXPECT_EQ(format.find(u"%s"), format.rfind(u"%s"));
        EXPECT_NE(format.find(u"%s"), std::u16string::npos);
        EXPECT_EQ(field->objectId, ID_TEXT);
    }
}

TEST_F(ServiceFileTest, TheExitQuestionNamesTheFileAndEndsWithEachButtonsReply)
{
    TRV_STORAGE open(u"work.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    ASSERT_EQ(open.error, 0);
    TWB_SERVICE_MANAGER *manager = Manager();
    auto *storage = new FILE_SERVICE(&open);
    manager->AddObject(storage);
    auto *editor = new SAVING_EDITOR;
    manager->AddObject(editor);

    // One way of answering the question: answer posts the input, and the other fields are what
    // ConfirmExit must return, the exit state it must leave and the number of saves it must cause.
    struct CASE
    {
        const char *how;
        std::function<void(ServiceFileTest &, UIW_WINDOW *)> answer;
        EVENT_TYPE result;
        std::int16_t exitState;
        int saves;
    };
    auto click = [](const char16_t *text)
    {
        return [text](ServiceFileTest &test, UIW_WINDOW *dialog)
        {
            UIW_BUTTON *button = Button(dialog, text);
            ASSERT_NE(button, nullptr);
            // Two columns in from the button's left edge on its top row. Press and release use the
            // same point, so they make one click on that button.
            const UI_POINT at{static_cast<std::int16_t>(button->region.left + 2), button->region.top};
            test.Post(UI_EVENT(DEV_MOUSE, MOUSE_LEFT_PRESS, at));
            test.Post(UI_EVENT(DEV_MOUSE, MOUSE_LEFT_RELEASE, at));
        };
    };
    const CASE cases[] = {
        {"Enter: the default, Yes", [](ServiceFileTest &t, UIW_WINDOW *) { t.PostKey(KEY_ENTER); }, ACT_QUIT,
         ACT_QUIT, 1},
        {"Tab, Enter: No",
         [](ServiceFileTest &t, UIW_WINDOW *)
         {
             // The focus starts on Yes, so one Tab reaches No and a second one Cancel.
             t.PostKey(KEY_TAB);
             t.PostKey(KEY_ENTER);
         },
         ACT_QUIT, ACT_QUIT, 0},
        {"Tab, Tab, Enter: Cancel",
         [](ServiceFileTest &t, UIW_WINDOW *)
         {
             t.PostKey(KEY_TAB);
             t.PostKey(KEY_TAB);
             t.PostKey(KEY_ENTER);
         },
         -7, 0, 0},
        {"a click on Yes", click(u"&Yes"), ACT_QUIT, ACT_QUIT, 1},
        {"a click on No", click(u"&No"), ACT_QUIT, ACT_QUIT, 0},
        {"a click on Cancel", click(u"&Cancel"), -7, 0, 0},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.how);
        // Each case starts afresh: a case that quits leaves _exitState at ACT_QUIT, and a Yes
        // clears _fileModified through the editor's save.
        _exitState = 0;
        _fileModified = 1;
        editor->saves = 0;
        std::u16string question;
        bool yesCurrent = false;
        bool answered = false;
        desktop->onShow = [&](UI_WINDOW_OBJECT *shown)
        {
            auto *dialog = dynamic_cast<UIW_WINDOW *>(shown);
            // The dialog is added again by the modal loop: it is answered once, or the
            // second answer would be left in the queue for the next case.
            if (!dialog || dialog == storage || dialog == editor || answered) return;
            answered = true;
            std::uint16_t id = TWB_SERVICE_MANAGER::SAVE_TEXT_FIELD;
            if (auto *field = static_cast<UI_WINDOW_OBJECT *>(dialog->Query(QUERY_FIND_NUMBER_ID, &id)))
                question = Text(field->Query(QUERY_GET_TEXT, nullptr));
            // Read while the dialog is on show and before the case's keys are handled, since a Tab
            // would move the current button.
            if (UIW_BUTTON *yes = Button(dialog, u"&Yes")) yesCurrent = (yes->status & OBJS_CURRENT) != 0;
            c.answer(*this, dialog);
        };
        const EVENT_TYPE result = TWB_SERVICE_MANAGER::ConfirmExit(screen.get(), input.get(), desktop.get());
        // The script holds references to this pass's locals, so it must be gone before they are.
        desktop->onShow = nullptr;
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(_exitState, c.exitState);
        EXPECT_EQ(editor->saves, c.saves);
        EXPECT_NE(question.find(u"work.dat"), std::u16string::npos) << std::string(question.begin(), question.end());
        EXPECT_EQ(question.find(u"%s"), std::u16string::npos);
        EXPECT_TRUE(yesCurrent) << "Yes is the default button";
    }
}

// F1 in the exit question shows the manager's own topic of it: the help file in force
// is the one of the service last in front, whose topic of the question's number is
// another's ("Dates" of the internationalisation editor); the question leaves that
// service's help file in force again.
TEST_F(ServiceFileTest, TheExitQuestionsHelpIsTheManagersOwnTopic)
{
    TRV_STORAGE open(u"work.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    ASSERT_EQ(open.error, 0);
    TWB_SERVICE_MANAGER *manager = Manager();
    manager->AddObject(new FILE_SERVICE(&open));
    ASSERT_NE(UI_WINDOW_OBJECT::helpSystem, nullptr);
    // The service in front took its topics from its own file.
    TRV_STORAGE other(u"other.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    ASSERT_EQ(other.error, 0);
    // Puts a foreign help file in force, so the topic found below can come from the manager's file
    // only if ConfirmExit switches to it.
    UI_WINDOW_OBJECT::helpSystem->SetHelpFile(&other, 0);

    _fileModified = 1;
    std::u16string topic;
    bool answered = false;
    desktop->onShow = [&](UI_WINDOW_OBJECT *shown)
    {
        auto *dialog = dynamic_cast<UIW_WINDOW *>(shown);
        if (!dialog || answered || dialog->objectId == ID_STORAGE_SERVICE) return;
        answered = true;
        // The help file is looked at while the question is open, because ConfirmExit puts the
        // earlier one back before it returns. If a step of the lookup fails, topic stays empty and
        // the title check after the call fails.
        TRV_STORAGE_VIEW *help = UI_WINDOW_OBJECT::helpSystem->storage;
        if (help && help->ChangeDirectory(u"~UI_HELP") == 0)
            if (const TRV_ICHAR *name = help->FindFirstById(dialog->helpContext))
            {
                const std::u16string path = u"~UI_HELP~" + std::u16string(name);
                TRV_STORED_OBJECT_VIEW stored(help, path.c_str());
                TRV_ICHAR *title = nullptr;
                stored.ReadNewText(title);
                topic = Text(title);
                // ReadNewText hands over an array that the caller must free. Starting from null
                // keeps both Text and delete[] valid if nothing was read.
                delete[] title;
            }
        // The reply is posted directly, without a button, and ends the question without a save, so
        // this test needs no saving editor.
        Post(UI_EVENT(MSGWIN_REPLY_CANCEL, 0));
    };
    TWB_SERVICE_MANAGER::ConfirmExit(screen.get(), input.get(), desktop.get());
    desktop->onShow = nullptr;
    EXPECT_TRUE(answered);
    EXPECT_EQ(topic, u"Saving Changes");
    EXPECT_EQ(UI_WINDOW_OBJECT::helpSystem->storage, &other);
    // The help system holds a pointer to other, a local of this test, so it must let go before the
    // test ends.
    UI_WINDOW_OBJECT::helpSystem->SetHelpFile(nullptr, 0);
    _fileModified = 0;
}

TEST_F(ServiceFileTest, TheStatusWindowShowsItsTitleAndText)
{
    // Called for its effect alone: StatusMessage is static and takes no manager, so one has to
    // exist beforehand.
    Manager();
    TWB_SERVICE_MANAGER::StatusMessage(u"Generating", u"Writing %s", u"main.cpp");
    ASSERT_NE(TWB_SERVICE_MANAGER::_statusWindow, nullptr);
    // The status window must be first in the desktop's list, not merely somewhere in it.
    EXPECT_EQ(desktop->first, TWB_SERVICE_MANAGER::_statusWindow);
    EXPECT_EQ(Text(TWB_SERVICE_MANAGER::_statusWindow->Query(QUERY_GET_TEXT, nullptr)), u"Generating");
    ASSERT_NE(TWB_SERVICE_MANAGER::_statusField, nullptr);
    EXPECT_EQ(TWB_SERVICE_MANAGER::_statusField->numberId, TWB_SERVICE_MANAGER::STATUS_TEXT_FIELD);
    EXPECT_EQ(Text(TWB_SERVICE_MANAGER::_statusField->Query(QUERY_GET_TEXT, nullptr)), u"Writing main.cpp");
    // Null for both title and text takes the window down again and clears the static pointer to
    // it.
    TWB_SERVICE_MANAGER::StatusMessage(nullptr, nullptr);
    EXPECT_EQ(TWB_SERVICE_MANAGER::_statusWindow, nullptr);
}

} // namespace
