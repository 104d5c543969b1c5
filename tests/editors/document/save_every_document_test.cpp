// A save of the open file, whichever editor runs it (its File Save, or the exit answered
// Yes), keeps every open document of every editor: the window editor's edited windows,
// the image, message, help and internationalisation editors' windows all go into the
// file; and the exit asks about what was typed or drawn since the last save. Headless:
// the real services under the manager, the questions answered by a script, the file read
// back from the disk.
#include "controls/string.hpp"
#include "controls/text.hpp"
#include "editor/shell/shell_seams.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "editors/help/help_editor.hpp"
#include "editors/i18n/defaults_window.hpp"
#include "editors/i18n/i18n_editor.hpp"
#include "editors/i18n/language_window.hpp"
#include "editors/image/image_editor.hpp"
#include "editors/image/image_window.hpp"
#include "editors/message/message_editor.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "tests/editors/document_editor_fixture.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace storage_fixture;

namespace
{

// In place of an editor's search id where a test saves: the exit, answered Yes.
constexpr std::int16_t EXIT = 0;

// One kind of document: the editor that makes it, its command, and where the file keeps
// it (a directory for the internationalisation editor's).
struct KIND
{
    const char *what;
    std::int16_t maker;
    EVENT_TYPE command;
    const char16_t *directory;
    bool isDirectory;
};

const KIND KINDS[] = {
    {"an edited window", ID_WINDOW_EDITOR, TWB_CMD_RESOURCE_NEW, u"~UIW_WINDOW~", false},
    {"a bitmap", ID_IMAGE_EDITOR, TWB_CMD_NEW_BITMAP, u"~UI_BITMAP~", false},
    {"a message table", ID_MESSAGE_EDITOR, TWB_CMD_RESOURCE_NEW, u"~UI_MESSAGE~", false},
    {"a help context", ID_HELP_EDITOR, TWB_CMD_RESOURCE_NEW, u"~UI_HELP~", false},
    {"a language", ID_DEFAULTS_EDITOR, TWB_CMD_RESOURCE_EXPORT, u"~TRV_INTERNATIONAL~LANGUAGE~", true},
    {"a locale", ID_DEFAULTS_EDITOR, TWB_CMD_NEW_LOCALE, u"~TRV_INTERNATIONAL~LOCALE~", true},
};

class SAVE_EVERY_DOCUMENT_TEST : public DOCUMENT_EDITOR_TEST<TWB_MESSAGE_EDITOR>
{
protected:
    SAVE_EVERY_DOCUMENT_TEST()
        : DOCUMENT_EDITOR_TEST({"p_messag", "p_help", "p_i18n", "p_image", "p_window"}, "every.dat")
    {
        // The exit's question is the manager's own dialog; the script answers it.
        twbShellSeams.loadModalDialog = saved.loadModalDialog;
        TWB_DEFAULTS_EDITOR::_currentI18nType = nullptr;
        for (UIW_WINDOW *other : {static_cast<UIW_WINDOW *>(new TWB_HELP_EDITOR(0, 0)),
                                  static_cast<UIW_WINDOW *>(new TWB_DEFAULTS_EDITOR(0, 0)),
                                  static_cast<UIW_WINDOW *>(new TWB_IMAGE_EDITOR(0, 0)),
                                  static_cast<UIW_WINDOW *>(new TWB_WINDOW_EDITOR(0, 0))})
            _serviceManager->AddObject(other);
        _fileModified = 0;
        _exitState = 0;
    }
    ~SAVE_EVERY_DOCUMENT_TEST() override { CloseDocuments(); }

    static UIW_WINDOW *Editor(std::int16_t id) { return TWB_FindService(id); }
    EVENT_TYPE SendTo(std::int16_t id, EVENT_TYPE type, const void *payload = nullptr)
    {
        UI_EVENT event(type, 0);
        event.detail.payload = const_cast<void *>(payload);
        return Editor(id)->HandleEvent(event);
    }
    // The events as the main loop hands them on: what is left is the exit's end. A step
    // that keeps posting itself stops the run after many rounds, the queue not empty.
    std::vector<EVENT_TYPE> Run()
    {
        std::vector<EVENT_TYPE> ends;
        UI_EVENT event;
        for (int round = 0; round < 1000 && input->FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL) == 0; ++round)
            if (event.eventType == ACT_QUIT)
                ends.push_back(event.eventType);
            else
                desktop->HandleEvent(event);
        return ends;
    }
    // The desktop's front window, when it is no service's.
    UIW_WINDOW *FrontDocument()
    {
        auto *front = dynamic_cast<UIW_WINDOW *>(static_cast<UI_WINDOW_OBJECT *>(desktop->first));
        for (UI_LIST_NODE *node = _serviceManager->serviceList.first; node; node = node->next)
            if (static_cast<TWB_SERVICE_NODE *>(node)->service == front) return nullptr;
        return front;
    }
    // file opened, and a new document of kind in front, under a name the library can
    // load it by (a language's or locale's default name is none).
    UIW_WINDOW *NewDocument(const KIND &kind, const std::string &file)
    {
        OpenNamed(file);
        _exitState = 0;
        _fileModified = 0;
        SendTo(kind.maker, kind.command);
        Run();
        UIW_WINDOW *document = FrontDocument();
        if (document && kind.isDirectory) document->SetStringId(u"DE");
        return document;
    }
    // The windows that are no service's off the desktop and deleted.
    // Every window on the desktop that is no service, in front of them or behind.
    void CloseDocuments()
    {
        const auto isService = [](const UI_LIST_NODE *window) {
            for (UI_LIST_NODE *node = _serviceManager->serviceList.first; node; node = node->next)
                if (static_cast<TWB_SERVICE_NODE *>(node)->service == window) return true;
            return false;
        };
        for (UI_LIST_NODE *node = desktop->first; node;)
        {
            UI_LIST_NODE *next = node->next;
            if (!isService(node))
            {
                auto *document = static_cast<UI_WINDOW_OBJECT *>(node);
                desktop->RemoveObject(document);
                delete document;
            }
            node = next;
        }
    }
    // The save by saver (an editor's File Save, or the exit answered Yes): the exit's
    // answer, or the save's.
    EVENT_TYPE Save(std::int16_t saver)
    {
        if (saver != EXIT) return SendTo(saver, TWB_CMD_FILE_SAVE);
        answers = {MSGWIN_REPLY_YES};
        return TWB_SERVICE_MANAGER::ConfirmExit(screen.get(), input.get(), desktop.get());
    }
    // A new language, which needs a name, in front; then the window editor's command
    // (with payload), answered Yes to its save question.
    void CommandAwaitingALanguagesName(EVENT_TYPE command, const void *payload = nullptr)
    {
        SendTo(ID_DEFAULTS_EDITOR, TWB_CMD_RESOURCE_EXPORT);
        Run();
        EXPECT_NE(FrontDocument(), nullptr);
        _fileModified = 1;
        answers = {MSGWIN_REPLY_YES};
        SendTo(ID_WINDOW_EDITOR, command, payload);
        Run();
    }
    bool OnDisk(const std::string &file, const std::u16string &path, bool isDirectory)
    {
        TRV_STORAGE_VIEW onDisk((directory / file).u16string().c_str());
        if (isDirectory) return HasDirectory(onDisk, path.c_str());
        TRV_STORED_OBJECT_VIEW object(&onDisk, path.c_str());
        return object.error == 0;
    }
};

// A new document of each kind, never stored, is in the file on disk after a save run by
// any other editor, or by the exit answered Yes, and nothing is left unsaved.
TEST_F(SAVE_EVERY_DOCUMENT_TEST, ASaveByAnyEditorOrTheExitKeepsEveryEditorsNewDocument)
{
    int files = 0;
    for (const KIND &kind : KINDS)
        for (std::int16_t saver : {ID_WINDOW_EDITOR, ID_IMAGE_EDITOR, ID_MESSAGE_EDITOR, ID_HELP_EDITOR,
                                   ID_DEFAULTS_EDITOR, EXIT})
        {
            if (saver == kind.maker) continue;
            SCOPED_TRACE(std::string(kind.what) + " saved by " + std::to_string(saver));
            const std::string file = "every" + std::to_string(++files) + ".dat";
            UIW_WINDOW *document = NewDocument(kind, file);
            ASSERT_NE(document, nullptr);
            const std::u16string path = kind.directory + std::u16string(document->stringId);
            _fileModified = 1;
            reports.clear();
            const EVENT_TYPE saved = Save(saver);
            Run();
            EXPECT_TRUE(reports.empty()) << Narrow(reports.empty() ? u"" : reports[0]);
            EXPECT_EQ(saved, saver == EXIT ? ACT_QUIT : TWB_CMD_FILE_SAVE);
            EXPECT_EQ(_fileModified, 0);
            EXPECT_TRUE(OnDisk(file, path, kind.isDirectory)) << Narrow(path);
            CloseDocuments();
        }
}

// A language still under its default name, which the file cannot keep it by, is named
// before another editor's save or the exit's stores it: the storage dialog asks, and once
// the name is given that save goes on, the file is saved with the language (and the exit
// then ends the program).
// Without a name nothing is saved, and the exit does not end the program.
TEST_F(SAVE_EVERY_DOCUMENT_TEST, ALanguageWithoutAUsableNameIsNamedBeforeAnotherEditorsSaveOrTheExit)
{
    struct CASE
    {
        std::int16_t saver;
        const char16_t *named; // null: the dialog is cancelled
    } cases[] = {
        {ID_WINDOW_EDITOR, u"CH"}, {ID_MESSAGE_EDITOR, u"AT"}, {ID_IMAGE_EDITOR, u"IT"},
        {EXIT, u"FR"},             {EXIT, nullptr},            {ID_WINDOW_EDITOR, nullptr},
    };
    int files = 0;
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.saver) + (c.named ? " named" : " not named"));
        const std::string stem = "named" + std::to_string(++files), file = stem + ".dat";
        OpenNamed(file);
        _exitState = 0;
        SendTo(ID_DEFAULTS_EDITOR, TWB_CMD_RESOURCE_EXPORT);
        Run();
        ASSERT_NE(FrontDocument(), nullptr);
        _fileModified = 1;
        reports.clear();
        Save(c.saver);
        EXPECT_TRUE(Run().empty());
        EXPECT_EQ(service->requestCode, TWB_CMD_RESOURCE_STORE_AS) << "the dialog asks for a name";
        EXPECT_EQ(_fileModified, 1);
        if (c.named)
            Type(c.named);
        else
            service->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
        const std::vector<EVENT_TYPE> ends = Run();
        EXPECT_TRUE(reports.empty()) << Narrow(reports.empty() ? u"" : reports[0]);
        const std::u16string path = u"~TRV_INTERNATIONAL~LANGUAGE~" + std::u16string(c.named ? c.named : u"");
        EXPECT_EQ(_fileModified, c.named ? 0 : 1);
        EXPECT_EQ(OnDisk(file, path, true), c.named != nullptr) << Narrow(path);
        // The save goes on with the editor that was asked for it, and the sources are
        // generated from what it stored.
        EXPECT_EQ(fs::exists(directory / (stem + ".cpp")), c.named != nullptr);
        EXPECT_EQ(ends.size(), c.saver == EXIT && c.named ? 1u : 0u) << "the exit ends the program once saved";
        EXPECT_EQ(_exitState, c.saver == EXIT && c.named ? ACT_QUIT : 0);
        CloseDocuments();
    }
}

// A Save As of another editor while a language still needs its name: the storage dialog
// asks for it, and once it is given the Save As goes on with the editor it was asked of,
// under the new name, with the generated sources beside it. The
// steps in between reach the editor that posted them whichever window is in front: the
// saver's own, whose menu asked for the Save As, or the language's.
TEST_F(SAVE_EVERY_DOCUMENT_TEST, ASaveAsWaitingForALanguagesNameGoesOnWithTheEditorItWasAskedOf)
{
    for (std::int16_t saver : {ID_WINDOW_EDITOR, ID_MESSAGE_EDITOR, ID_IMAGE_EDITOR})
        for (bool saverInFront : {true, false})
    {
        SCOPED_TRACE(std::to_string(saver) + (saverInFront ? " in front" : " behind"));
        const std::string stem = "as" + std::to_string(saver) + (saverInFront ? "f" : "b");
        OpenNamed(stem + "-old.dat");
        _exitState = 0;
        SendTo(ID_DEFAULTS_EDITOR, TWB_CMD_RESOURCE_EXPORT);
        Run();
        ASSERT_NE(FrontDocument(), nullptr);
        if (saverInFront) desktop->AddObject(Editor(saver));
        _fileModified = 1;
        reports.clear();
        // The file dialog's answer: the path, then the end of the answer.
        const std::u16string path = (directory / (stem + ".dat")).u16string();
        SendTo(saver, -TWB_CMD_FILE_SAVE_AS, path.c_str());
        SendTo(saver, -TWB_CMD_FILE_SAVE_AS);
        Run();
        ASSERT_TRUE(DrainQueue(*input).empty()) << "a step keeps coming back";
        EXPECT_EQ(service->requestCode, TWB_CMD_RESOURCE_STORE_AS) << "the dialog asks for a name";
        Type(u"CH");
        Run();
        ASSERT_TRUE(DrainQueue(*input).empty()) << "a step keeps coming back";
        EXPECT_TRUE(reports.empty()) << Narrow(reports.empty() ? u"" : reports[0]);
        EXPECT_EQ(_fileModified, 0);
        EXPECT_TRUE(OnDisk(stem + ".dat", u"~TRV_INTERNATIONAL~LANGUAGE~CH", true));
        EXPECT_TRUE(fs::exists(directory / (stem + ".cpp")));
        EXPECT_TRUE(fs::exists(directory / (stem + ".hpp")));
        CloseDocuments();
    }
}

// A character typed into field, as a key without scan code.
void TypeInto(UI_WINDOW_OBJECT *field, char character)
{
    const auto code = static_cast<std::uint16_t>(static_cast<std::uint8_t>(character));
    field->HandleEvent(UI_EVENT(DEV_KEYBOARD, code, UI_KEY_INFO{0, code}));
}

// The first text or string field of window's tree that can be edited, or null.
UI_WINDOW_OBJECT *FirstTextField(UI_WINDOW_OBJECT *object)
{
    if ((dynamic_cast<UIW_STRING *>(object) || dynamic_cast<UIW_TEXT *>(object)) &&
        !(object->flags & (OBJF_VIEW_ONLY | OBJF_NON_SELECTABLE)))
        return object;
    if (auto *window = dynamic_cast<UIW_WINDOW *>(object))
        for (UI_LIST_NODE *node = window->first; node; node = node->next)
            if (UI_WINDOW_OBJECT *field = FirstTextField(static_cast<UI_WINDOW_OBJECT *>(node))) return field;
    return nullptr;
}

// The first button of window's tree (an item of a list), or null.
UI_WINDOW_OBJECT *FirstItem(UI_WINDOW_OBJECT *object)
{
    if (dynamic_cast<UIW_BUTTON *>(object)) return object;
    if (auto *window = dynamic_cast<UIW_WINDOW *>(object))
        for (UI_LIST_NODE *node = window->first; node; node = node->next)
            if (UI_WINDOW_OBJECT *item = FirstItem(static_cast<UI_WINDOW_OBJECT *>(node))) return item;
    return nullptr;
}

std::string Bytes(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A help context that a save writes has its constant in the header that save writes,
// whichever editor saves, beside the source: the help editor's constants follow every
// save's contexts, where only the window editor's and the help editor's own wrote them.
TEST_F(SAVE_EVERY_DOCUMENT_TEST, ANewHelpContextHasItsConstantInTheHeaderOfAnySave)
{
    int files = 0;
    for (std::int16_t saver : {ID_WINDOW_EDITOR, ID_MESSAGE_EDITOR, ID_IMAGE_EDITOR, ID_DEFAULTS_EDITOR, EXIT})
    {
        SCOPED_TRACE(saver);
        const std::string stem = "help" + std::to_string(++files);
        UIW_WINDOW *document = NewDocument(KINDS[3], stem + ".dat");
        ASSERT_NE(document, nullptr);
        const std::string name = Narrow(document->stringId);
        _fileModified = 1;
        reports.clear();
        Save(saver);
        Run();
        EXPECT_TRUE(reports.empty()) << Narrow(reports.empty() ? u"" : reports[0]);
        EXPECT_EQ(_fileModified, 0);
        const std::string header = Bytes(directory / (stem + ".hpp"));
        const std::size_t section = header.find("#if defined(USE_HELP_CONTEXTS)");
        ASSERT_NE(section, std::string::npos) << header;
        EXPECT_NE(header.find(name, section), std::string::npos) << name << " in\n" << header;
        EXPECT_TRUE(fs::exists(directory / (stem + ".cpp")));
        CloseDocuments();
    }
}

// Text typed into a help context or a locale, a language's text changed by the character
// map, or pixels drawn into an image, after the file was saved are marked by no command: the exit asks about them all the same, and
// Yes saves them. With such a document open and untouched since the save, the
// exit ends at once.
TEST_F(SAVE_EVERY_DOCUMENT_TEST, TheExitAsksAboutWhatWasTypedOrDrawnSinceTheSave)
{
    int files = 0;
    for (const KIND &kind : KINDS)
        for (bool edited : {true, false})
        {
            // The window editor's and the message editor's edits are marked by their
            // commands.
            if (kind.maker == ID_WINDOW_EDITOR || kind.maker == ID_MESSAGE_EDITOR) continue;
            SCOPED_TRACE(std::string(kind.what) + (edited ? " edited" : " untouched"));
            const std::string file = "typed" + std::to_string(++files) + ".dat";
            UIW_WINDOW *document = NewDocument(kind, file);
            ASSERT_NE(document, nullptr);
            ASSERT_EQ(Save(ID_WINDOW_EDITOR), TWB_CMD_FILE_SAVE);
            Run();
            ASSERT_EQ(_fileModified, 0);
            const std::string saved = Bytes(directory / file);
            if (edited)
            {
                if (auto *image = dynamic_cast<TWB_IMAGE_WINDOW *>(document))
                {
                    image->zoomed->penColor = 1;
                    EXPECT_EQ(image->zoomed->SetPixel(0, 0), 1);
                }
                else if (auto *language = dynamic_cast<TWB_LANGUAGE_WINDOW *>(document))
                {
                    // A day's name changed by the character map, which hands its text to
                    // the item so.
                    UI_WINDOW_OBJECT *item = FirstItem(language->pages.at(0));
                    ASSERT_NE(item, nullptr);
                    item->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"Sonntag"));
                    item->status |= OBJS_CHANGED;
                }
                else
                {
                    auto *i18n = dynamic_cast<TWB_DEFAULTS_WINDOW *>(document);
                    UI_WINDOW_OBJECT *field = FirstTextField(i18n ? i18n->pages.at(0) : document);
                    ASSERT_NE(field, nullptr);
                    TypeInto(field, '1');
                    ASSERT_TRUE(field->status & OBJS_CHANGED);
                }
            }
            questions.clear();
            reports.clear();
            answers = {MSGWIN_REPLY_YES};
            EXPECT_EQ(TWB_SERVICE_MANAGER::ConfirmExit(screen.get(), input.get(), desktop.get()), ACT_QUIT);
            Run();
            EXPECT_TRUE(reports.empty()) << Narrow(reports.empty() ? u"" : reports[0]);
            EXPECT_EQ(questions.size(), edited ? 1u : 0u) << "the exit asks about the changes";
            EXPECT_EQ(_fileModified, 0);
            EXPECT_EQ(Bytes(directory / file) != saved, edited) << "the change is in the file";
            CloseDocuments();
        }
}


// File Open of the window editor answered Yes to its save question while a language
// needs a name: the naming saves the file, and the open goes on (the file dialog asks for
// the file to open); no later Save As of the window editor brings the open back.
TEST_F(SAVE_EVERY_DOCUMENT_TEST, AnOpenWhoseSaveWaitsForADocumentsNameGoesOnOnceSaved)
{
    auto *files = static_cast<TWB_DIRECTORY_SERVICE *>(directoryService);
    OpenNamed("open.dat");
    CommandAwaitingALanguagesName(TWB_CMD_FILE_OPEN);
    EXPECT_EQ(service->requestCode, TWB_CMD_RESOURCE_STORE_AS) << "the dialog asks for a name";
    EXPECT_EQ(files->requestCode, 0) << "the open waits for the save";
    Type(u"CH");
    Run();
    EXPECT_EQ(_fileModified, 0);
    EXPECT_TRUE(OnDisk("open.dat", u"~TRV_INTERNATIONAL~LANGUAGE~CH", true));
    EXPECT_EQ(files->requestCode, TWB_CMD_FILE_OPEN) << "the open goes on";
    EXPECT_EQ(files->requestor, Editor(ID_WINDOW_EDITOR));
    files->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
    Run();

    // A Save As of the window editor, to its end: nothing else follows it.
    const std::u16string other = (directory / "other.dat").u16string();
    EXPECT_EQ(SendTo(ID_WINDOW_EDITOR, -TWB_CMD_FILE_SAVE_AS, other.c_str()), -TWB_CMD_FILE_SAVE_AS);
    EXPECT_EQ(SendTo(ID_WINDOW_EDITOR, -TWB_CMD_FILE_SAVE_AS), -TWB_CMD_FILE_SAVE_AS);
    std::vector<EVENT_TYPE> queued;
    for (const UI_EVENT &event : DrainQueue(*input))
        queued.push_back(event.eventType);
    EXPECT_EQ(std::count(queued.begin(), queued.end(), TWB_CMD_FILE_OPEN), 0);
    CloseDocuments();
}

// A save of the window editor, a document editor or the image editor that could not
// commit the file (a directory stands where the file goes) leaves the file usable: once
// the way is free, the next save, its own or a Save As, keeps every editor's documents, a
// message table's too.
TEST_F(SAVE_EVERY_DOCUMENT_TEST, ASaveAfterAFailedCommitKeepsEveryDocument)
{
    for (const std::int16_t saver : {ID_WINDOW_EDITOR, ID_MESSAGE_EDITOR, ID_IMAGE_EDITOR})
        for (const KIND *kind : {&KINDS[2], &KINDS[4]})
            for (const bool saveAs : {false, true})
    {
        SCOPED_TRACE(std::string(kind->what) + (saveAs ? ", Save As" : ", Save") + " by " +
                     (saver == ID_WINDOW_EDITOR    ? "the window editor"
                      : saver == ID_MESSAGE_EDITOR ? "the message editor"
                                                   : "the image editor"));
        const std::string stem =
            std::to_string(saver) + "-" + std::to_string(kind - KINDS) + (saveAs ? "failedas" : "failed");
        const fs::path blocked = directory / (saveAs ? stem + "-elsewhere.dat" : stem + ".dat");
        ASSERT_NE(NewDocument(*kind, stem + ".dat"), nullptr);
        _fileModified = 1;
        fs::remove(blocked);
        fs::create_directory(blocked);
        std::ofstream(blocked / "keep") << "x";
        const std::u16string path = blocked.u16string();
        if (saveAs)
            EXPECT_EQ(SendTo(saver, -TWB_CMD_FILE_SAVE_AS, path.c_str()), -1);
        else
            EXPECT_EQ(SendTo(saver, TWB_CMD_FILE_SAVE), -1);
        EXPECT_EQ(_fileModified, 1);
        fs::remove_all(blocked);
        reports.clear();

        if (saveAs)
            EXPECT_EQ(SendTo(saver, -TWB_CMD_FILE_SAVE_AS, path.c_str()), -TWB_CMD_FILE_SAVE_AS);
        else
            EXPECT_EQ(SendTo(saver, TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
        EXPECT_TRUE(reports.empty()) << Narrow(reports.empty() ? u"" : reports[0]);
        EXPECT_EQ(_fileModified, 0);
        EXPECT_TRUE(OnDisk(blocked.filename().string(), kind->directory + std::u16string(FrontDocument()->stringId),
                           kind->isDirectory));
        Run();
        CloseDocuments();
    }
}

// The window editor's File Open, answered Yes to its save question, waits for another
// editor to name a document; the save that follows the name fails (the generated source,
// or the Save As's commit, cannot be written over a directory in its place): the Open is
// dropped, and a later save that succeeds does not bring it back.
TEST_F(SAVE_EVERY_DOCUMENT_TEST, AnOpenWaitingForASaveThatFailedIsDroppedByTheWindowEditor)
{
    auto *files = static_cast<TWB_DIRECTORY_SERVICE *>(directoryService);
    const struct
    {
        const char *what;
        bool untitled;
        const char *blocked; // the file whose place a directory takes
    } cases[] = {
        {"the source of a save", false, "sourced.cpp"},
        {"the commit of a Save As", true, "committed.dat"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.untitled)
        {
            _fileModified = 0;
            SendTo(ID_MESSAGE_EDITOR, TWB_CMD_FILE_CLOSE);
        }
        else
            OpenNamed("sourced.dat");
        Run();
        CommandAwaitingALanguagesName(TWB_CMD_FILE_OPEN);
        if (c.untitled)
        {
            ASSERT_EQ(files->requestCode, TWB_CMD_FILE_SAVE_AS);
            std::u16string typed = (directory / c.blocked).u16string();
            files->Query(QUERY_SET_TEXT, typed.data());
            files->HandleEvent(UI_EVENT(TWB_CMD_OK, 0));
            Run();
        }
        ASSERT_EQ(service->requestCode, TWB_CMD_RESOURCE_STORE_AS) << "the dialog asks for a name";
        fs::create_directory(directory / c.blocked);
        std::ofstream(directory / c.blocked / "keep") << "x";
        Type(u"CH");
        Run();
        EXPECT_EQ(_fileModified, 1);
        EXPECT_EQ(files->requestCode, 0) << "the open does not go on";
        fs::remove_all(directory / c.blocked);

        // A later save, to its end: nothing follows it.
        const std::u16string later = (directory / (std::string("later-") + c.blocked + ".dat")).u16string();
        SendTo(ID_WINDOW_EDITOR, -TWB_CMD_FILE_SAVE_AS, later.c_str());
        SendTo(ID_WINDOW_EDITOR, -TWB_CMD_FILE_SAVE_AS);
        Run();
        EXPECT_EQ(_fileModified, 0);
        EXPECT_EQ(files->requestCode, 0) << "the dropped open comes back";
        if (files->requestCode) files->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
        Run();
        CloseDocuments();
    }
}

// The exit answered Yes while another editor's document needs a name: once it is named,
// the window editor's save goes on and fails (a directory stands where its source goes).
// The program goes on with the changes marked, and a later save that succeeds does not
// end it: the exit that waited for the failed save is over.
TEST_F(SAVE_EVERY_DOCUMENT_TEST, AnExitWhoseSaveFailedAfterANameDoesNotEndALaterSave)
{
    OpenNamed("exitsave.dat");
    _exitState = 0;
    SendTo(ID_DEFAULTS_EDITOR, TWB_CMD_RESOURCE_EXPORT);
    Run();
    ASSERT_NE(FrontDocument(), nullptr);
    _fileModified = 1;
    Save(EXIT);
    EXPECT_TRUE(Run().empty());
    ASSERT_EQ(service->requestCode, TWB_CMD_RESOURCE_STORE_AS) << "the dialog asks for a name";
    fs::create_directory(directory / "exitsave.cpp");
    std::ofstream(directory / "exitsave.cpp" / "keep") << "x";
    Type(u"CH");
    EXPECT_TRUE(Run().empty()) << "the program goes on";
    EXPECT_EQ(_fileModified, 1);
    EXPECT_EQ(_exitState, 0);
    fs::remove_all(directory / "exitsave.cpp");

    reports.clear();
    EXPECT_EQ(SendTo(ID_WINDOW_EDITOR, TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_TRUE(reports.empty()) << Narrow(reports.empty() ? u"" : reports[0]);
    EXPECT_EQ(_fileModified, 0);
    EXPECT_TRUE(Run().empty()) << "the later save ends nothing";
    CloseDocuments();
}

// A request to open a file by its path (not through the file dialog), answered Yes to
// the save question while another editor's document needs a name, opens the file once
// the name is given and the file saved, as File Open goes on; with the naming cancelled
// it opens nothing, and no later save brings it back.
TEST_F(SAVE_EVERY_DOCUMENT_TEST, AnOpenByPathWaitsForADocumentsNameAndOpensOnceSaved)
{
    {
        TRV_STORAGE target((directory / "target.dat").u16string().c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        target.Commit(0);
    }
    for (const bool cancel : {false, true})
    {
        SCOPED_TRACE(cancel ? "naming cancelled" : "named");
        const std::string stem = cancel ? "bypathc" : "bypath";
        OpenNamed(stem + ".dat");
        CommandAwaitingALanguagesName(SYS_OPEN_REQUEST, DuplicateText((directory / "target.dat").u16string().c_str()));
        ASSERT_EQ(service->requestCode, TWB_CMD_RESOURCE_STORE_AS) << "the dialog asks for a name";
        if (cancel)
        {
            service->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
            Run();
            EXPECT_EQ(_fileModified, 1);
            // A save after, to its end: the open does not come back.
            SendTo(ID_WINDOW_EDITOR, TWB_CMD_FILE_SAVE);
            Run();
        }
        Type(u"CH");
        Run();
        EXPECT_EQ(_fileModified, 0);
        TRV_STORAGE *file = nullptr;
        service->Query(TWB_QUERY_GET_FILE, &file);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(Narrow(file->FileName()), cancel ? stem + ".dat" : std::string("target.dat"));
        CloseDocuments();
    }
}

// File New, Open or Close of any editor, answered Yes to its save question while the
// file is untitled, goes on once the Save As has its name and the file is saved: the
// file dialog then asks for the file to make or open, or an untitled file takes the
// place of the one closed. Cancel in the Save As stops the command, and no later save
// brings it back.
TEST_F(SAVE_EVERY_DOCUMENT_TEST, ACommandWhoseSaveAsksTheFilesNameGoesOnOnceSaved)
{
    auto *files = static_cast<TWB_DIRECTORY_SERVICE *>(directoryService);
    const struct
    {
        std::int16_t editor;
        EVENT_TYPE command;
    } cases[] = {
        {ID_WINDOW_EDITOR, TWB_CMD_FILE_OPEN},   {ID_MESSAGE_EDITOR, TWB_CMD_FILE_NEW},
        {ID_HELP_EDITOR, TWB_CMD_FILE_OPEN},     {ID_DEFAULTS_EDITOR, TWB_CMD_FILE_NEW},
        {ID_IMAGE_EDITOR, TWB_CMD_FILE_OPEN},    {ID_MESSAGE_EDITOR, TWB_CMD_FILE_CLOSE},
        {ID_IMAGE_EDITOR, TWB_CMD_FILE_CLOSE},
    };
    int number = 0;
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "editor " << c.editor << ", command " << c.command);
        const std::string name = "saved" + std::to_string(++number) + ".dat";
        for (const bool cancel : {false, true})
        {
            SCOPED_TRACE(cancel ? "Cancel" : "a name");
            // The untitled file, changed.
            _fileModified = 0;
            SendTo(ID_MESSAGE_EDITOR, TWB_CMD_FILE_CLOSE);
            Run();
            // The editor in front, as its menu's command leaves it.
            desktop->AddObject(Editor(c.editor));
            _fileModified = 1;
            answers = {MSGWIN_REPLY_YES};
            SendTo(c.editor, c.command);
            Run();
            ASSERT_EQ(files->requestCode, TWB_CMD_FILE_SAVE_AS) << "the Save As asks for the name";
            if (cancel)
            {
                files->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
                Run();
                EXPECT_EQ(files->requestCode, 0);
                EXPECT_EQ(_fileModified, 1);
                // A save after, to its end: the command does not come back.
                const std::u16string path = (directory / ("other" + name)).u16string();
                EXPECT_EQ(SendTo(c.editor, -TWB_CMD_FILE_SAVE_AS, path.c_str()), -TWB_CMD_FILE_SAVE_AS);
                SendTo(c.editor, -TWB_CMD_FILE_SAVE_AS);
                Run();
                EXPECT_EQ(_fileModified, 0);
                EXPECT_EQ(files->requestCode, 0) << "nothing follows the later save";
                continue;
            }
            std::u16string typed = (directory / name).u16string();
            files->Query(QUERY_SET_TEXT, typed.data());
            files->HandleEvent(UI_EVENT(TWB_CMD_OK, 0));
            Run();
            EXPECT_EQ(_fileModified, 0);
            EXPECT_TRUE(storage_fixture::fs::exists(directory / name));
            if (c.command == TWB_CMD_FILE_CLOSE)
            {
                TRV_STORAGE *file = nullptr;
                service->Query(TWB_QUERY_GET_FILE, &file);
                ASSERT_NE(file, nullptr);
                EXPECT_EQ(file->FileName(), _serviceManager->UntitledFileName()) << "the close goes on";
                EXPECT_EQ(files->requestCode, 0);
            }
            else
            {
                EXPECT_EQ(files->requestCode, c.command) << "the command goes on";
                EXPECT_EQ(files->requestor, Editor(c.editor));
                files->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
                Run();
            }
        }
    }
}

} // namespace

namespace
{

// File New or Open of any editor, answered Yes to its save question while a language
// needs a name: once it is named the file is saved and the command goes on (the file
// dialog asks for the file to make or open, for the editor it was asked of); with the
// naming cancelled nothing is saved, the command is dropped, and no later save brings
// it back.
TEST_F(SAVE_EVERY_DOCUMENT_TEST, ANewOrOpenWhoseSaveWaitsForADocumentsNameGoesOnOrIsDropped)
{
    auto *files = static_cast<TWB_DIRECTORY_SERVICE *>(directoryService);
    int number = 0;
    for (std::int16_t editor : {ID_WINDOW_EDITOR, ID_MESSAGE_EDITOR, ID_HELP_EDITOR, ID_IMAGE_EDITOR})
        for (EVENT_TYPE command : {TWB_CMD_FILE_NEW, TWB_CMD_FILE_OPEN})
            for (const bool cancel : {false, true})
            {
                SCOPED_TRACE(testing::Message() << "editor " << editor << ", command " << command
                                                << (cancel ? ", naming cancelled" : ", named"));
                OpenNamed("awaited" + std::to_string(++number) + ".dat");
                SendTo(ID_DEFAULTS_EDITOR, TWB_CMD_RESOURCE_EXPORT);
                Run();
                ASSERT_NE(FrontDocument(), nullptr);
                desktop->AddObject(Editor(editor));
                _fileModified = 1;
                answers = {MSGWIN_REPLY_YES};
                SendTo(editor, command);
                Run();
                ASSERT_EQ(service->requestCode, TWB_CMD_RESOURCE_STORE_AS) << "the dialog asks for a name";
                EXPECT_EQ(files->requestCode, 0) << "the command waits for the save";
                if (cancel)
                {
                    service->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
                    Run();
                    EXPECT_EQ(_fileModified, 1);
                    EXPECT_EQ(files->requestCode, 0) << "the command is dropped";
                    SendTo(ID_WINDOW_EDITOR, TWB_CMD_FILE_SAVE);
                    Run();
                    ASSERT_EQ(service->requestCode, TWB_CMD_RESOURCE_STORE_AS) << "the name is asked again";
                    Type(u"CH");
                    Run();
                    EXPECT_EQ(_fileModified, 0);
                    EXPECT_EQ(files->requestCode, 0) << "nothing follows the later save";
                }
                else
                {
                    Type(u"CH");
                    Run();
                    EXPECT_EQ(_fileModified, 0);
                    EXPECT_EQ(files->requestCode, command) << "the command goes on";
                    EXPECT_EQ(files->requestor, Editor(editor));
                    files->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
                    Run();
                }
                CloseDocuments();
            }
}

} // namespace
