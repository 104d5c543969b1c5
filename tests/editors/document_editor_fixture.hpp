// What the document editors' tests share: the storage and directory services under the
// service manager on a text screen (storage_fixture.hpp), the editor's own windows'
// files beside them, the editor made as the shell makes it, its commands sent with
// their payload, and its file opened under a name of its own, so that a save commits;
// and a document window's button chosen as a user chooses it.
#pragma once

#include "controls/button.hpp"
#include "editor/services/directory_service.hpp"
#include "editor/shell/service_manager.hpp"
#include "tests/editor/services/storage_fixture.hpp"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// The button of window whose value is value, chosen as a user chooses it, and the events
// that follow handed through the desktop. False when the window has no such button.
inline bool ChooseButton(UIW_WINDOW &window, EVENT_TYPE value, UI_DESKTOP &desktop, UI_INPUT_MANAGER &input)
{
    UIW_BUTTON *chosen = nullptr;
    for (UI_LIST_NODE *node = window.first; node && !chosen; node = node->next)
        if (auto *button = dynamic_cast<UIW_BUTTON *>(static_cast<UI_WINDOW_OBJECT *>(node));
            button && button->value == value)
            chosen = button;
    if (!chosen) return false;
    chosen->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    for (int round = 0; round < 4; ++round)
        for (const UI_EVENT &queued : DrainQueue(input))
            desktop.HandleEvent(queued);
    return true;
}

// The push buttons of window, each chosen once: none stays selected, which would draw it
// pressed from then on (check boxes and buttons that carry no value keep their selection).
// What choosing them posts is dropped.
inline void ExpectButtonsNotToLatch(UIW_WINDOW &window, UI_INPUT_MANAGER &input)
{
    int buttons = 0;
    for (UI_LIST_NODE *node = window.first; node; node = node->next)
    {
        auto *button = dynamic_cast<UIW_BUTTON *>(static_cast<UI_WINDOW_OBJECT *>(node));
        if (!button || !(button->buttonFlags & BTF_POST_VALUE)) continue;
        ++buttons;
        button->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
        DrainQueue(input);
        EXPECT_FALSE(button->status & OBJS_SELECTED) << button->value;
    }
    EXPECT_GT(buttons, 0);
}

// For a test whose case makes the editor.
class ANY_EDITOR_TEST : public storage_fixture::STORAGE_SERVICE_TEST
{
protected:
    // The editor make makes, on the manager after the storage and directory services,
    // with its own windows' file (file, without its ending) and the directory service's
    // beside them.
    UIW_WINDOW *StartEditor(const char *file, const std::function<UIW_WINDOW *()> &make)
    {
        for (const char *name : {file, "p_direct"})
            for (const char *ending : {".t_t", ".trv"})
                storage_fixture::fs::copy_file(storage_fixture::Built((std::string(name) + ending).c_str()),
                                               directory / (std::string(name) + ending));
        Start();
        _serviceManager->AddObject(service);
        _serviceManager->AddObject(TWB_DIRECTORY_SERVICE::Make());
        UIW_WINDOW *editor = make();
        _serviceManager->AddObject(editor);
        return editor;
    }
};

template <typename EDITOR> class DOCUMENT_EDITOR_TEST : public storage_fixture::STORAGE_SERVICE_TEST
{
protected:
    // windowFiles: the names, without their endings, of the windows' files the editor
    // loads besides the directory service's; fileName: the one OpenNamed() opens.
    DOCUMENT_EDITOR_TEST(std::initializer_list<const char *> windowFiles, const char *fileName)
        : fileName(fileName)
    {
        std::vector<std::string> names = {"p_direct"};
        names.insert(names.end(), windowFiles.begin(), windowFiles.end());
        for (const std::string &name : names)
            for (const char *ending : {".t_t", ".trv"})
                storage_fixture::fs::copy_file(storage_fixture::Built((name + ending).c_str()),
                                               this->directory / (name + ending));
        this->Start();
        _serviceManager->AddObject(this->service);
        directoryService = TWB_DIRECTORY_SERVICE::Make();
        _serviceManager->AddObject(directoryService);
        editor = new EDITOR(0, 0);
        _serviceManager->AddObject(editor);
        _fileModified = 0;
        _exitState = 0;
    }
    ~DOCUMENT_EDITOR_TEST() override
    {
        for (UIW_WINDOW *window : editor->Documents())
        {
            this->desktop->RemoveObject(window);
            delete window;
        }
        // The manager deletes its services; the fixture's service is one of them.
        this->service = nullptr;
    }

    TRV_STORAGE *File() { return editor->File(); }
    // document off the desktop unstored, as Close answered No takes it: a load reads its
    // resource anew.
    void CloseUnstored(UIW_WINDOW *document)
    {
        this->desktop->RemoveObject(document);
        delete document;
    }
    EVENT_TYPE Send(EVENT_TYPE type, const void *payload = nullptr)
    {
        UI_EVENT event(type, 0);
        event.detail.payload = const_cast<void *>(payload);
        return editor->HandleEvent(event);
    }
    void OpenNamed(const std::string &name)
    {
        const std::u16string path = (this->directory / name).u16string();
        ASSERT_EQ(Send(-TWB_CMD_FILE_NEW, path.c_str()), -TWB_CMD_FILE_NEW);
    }
    void OpenNamed() { OpenNamed(fileName); }
    // The file opened in a folder of its own, which a test can take away.
    void OpenInAFolder()
    {
        storage_fixture::fs::create_directory(this->directory / "sub");
        OpenNamed(std::string("sub/") + fileName);
    }
    // The file's folder gone (a read-only or vanished target) while the exit waits for
    // the save: the commit fails, the changes and the exit stay.
    void ExpectTheSaveToFailWithoutTheFolder()
    {
        storage_fixture::fs::remove_all(this->directory / "sub");
        _exitState = ACT_QUIT;
        storage_fixture::reports.clear();
        EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), -1);
        EXPECT_EQ(_fileModified, 1);
        EXPECT_EQ(_exitState, 0);
    }

    const char *fileName;
    UIW_WINDOW *directoryService = nullptr;
    EDITOR *editor = nullptr;
};
