// What the window editor's tests share: the headless PC of the shell's tests with the
// built "p_window" copied into the scratch directory, stand-ins of the storage service
// (the open file, the generated sources) and of the file dialog (requests and errors),
// and the editor made as the start-up makes it.
#pragma once

#include "controls/tool_bar.hpp"
#include "editor/window_editor/edit_window.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/system/message_window.hpp"
#include "kernel/window/query_codes.hpp"
#include "tests/editor/shell/shell_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

inline std::u16string TextOf(UI_WINDOW_OBJECT *object)
{
    const auto *text =
        object ? static_cast<const TRV_ICHAR *>(object->Query(QUERY_GET_TEXT, nullptr)) : nullptr;
    return text ? text : u"";
}

// The storage service: the open resource file (owned only once it was handed over with
// TWB_QUERY_SET_FILE, as the real one owns it: the editor deletes the old one), the
// generated sources' answers, and the errors it was asked to show.
class STAND_IN_STORAGE : public UIW_WINDOW
{
public:
    STAND_IN_STORAGE() : UIW_WINDOW(0, 0, 20, 5, 0, 0) { objectId = ID_STORAGE_SERVICE; }
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override
    {
        switch (request)
        {
        case TWB_QUERY_GET_FILE:
            if (data) *static_cast<TRV_STORAGE **>(data) = file;
            return file;
        case TWB_QUERY_SET_FILE:
            ++setFiles;
            file = static_cast<TRV_STORAGE *>(data);
            if (!file) file = new TRV_STORAGE(u"untitled.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            return file;
        case TWB_QUERY_GET_REVISIONS:
            *static_cast<std::int16_t *>(data) = revisions;
            return data;
        case TWB_QUERY_SET_REVISIONS:
            revisions = *static_cast<std::int16_t *>(data);
            return data;
        case TWB_QUERY_SET_WRITE_HPP:
            setHpp = *static_cast<std::int16_t *>(data);
            return data;
        case TWB_QUERY_SET_WRITE_CPP:
            setCpp = *static_cast<std::int16_t *>(data);
            return data;
        case TWB_QUERY_GET_EXTENSION:
            *static_cast<const TRV_ICHAR **>(data) = extension.c_str();
            return data;
        case TWB_QUERY_SET_EXTENSION:
            // As the real one: no '.' first, no extension.
            if (!data || static_cast<const TRV_ICHAR *>(data)[0] != u'.') return nullptr;
            extension = static_cast<const TRV_ICHAR *>(data);
            return data;
        case TWB_QUERY_SET_BROWSE_LOCK:
            browseLock = *static_cast<std::int16_t *>(data);
            return data;
        case TWB_QUERY_SET_REQUESTOR:
            requestor = static_cast<UI_WINDOW_OBJECT *>(data);
            return data;
        case TWB_QUERY_SET_REQUEST:
            requests.push_back(*static_cast<std::int16_t *>(data));
            return data;
        case TWB_QUERY_SHOW:
            ++shown;
            return data;
        case TWB_QUERY_GET_WRITE_CPP:
        case TWB_QUERY_GET_WRITE_HPP:
            *static_cast<std::int16_t *>(data) = writeSources;
            return data;
        case TWB_QUERY_WRITE_CPP:
        case TWB_QUERY_WRITE_HPP:
            sources.push_back(request);
            return writeSources && sourcesWritten ? this : nullptr;
        default:
            return UIW_WINDOW::Query(request, data, classId);
        }
    }
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        if (event.eventType == TWB_CMD_RESOURCE_CLOSE || event.eventType == TWB_CMD_RESOURCE_CLOSE_ALL)
        {
            closeQuestions.push_back(static_cast<const TRV_ICHAR *>(event.detail.payload));
            return closeReply;
        }
        if (event.eventType == -TWB_CMD_RESOURCE_IMPORT || event.eventType == -TWB_CMD_RESOURCE_EXPORT)
        {
            // The question before an object of the name is replaced.
            overwriteQuestions.push_back(static_cast<const TRV_ICHAR *>(event.detail.payload));
            return overwriteReply == MSGWIN_REPLY_YES ? event.eventType : 0;
        }
        if (event.eventType != TWB_EVENT_SHOW_ERROR) return UIW_WINDOW::HandleEvent(event);
        ++errors;
        const auto *cause = static_cast<const TRV_ICHAR *>(event.detail.payload);
        causes.emplace_back(cause ? cause : u"");
        return -1;
    }
    TRV_STORAGE *file = nullptr;
    EVENT_TYPE overwriteReply = MSGWIN_REPLY_YES;
    std::vector<std::u16string> overwriteQuestions;
    std::int16_t revisions = 0;
    std::int16_t setHpp = -1;
    std::int16_t setCpp = -1;
    std::u16string extension = u".dat";
    std::int16_t browseLock = 0;
    UI_WINDOW_OBJECT *requestor = nullptr;
    std::vector<std::int16_t> requests;
    int shown = 0;
    EVENT_TYPE closeReply = MSGWIN_REPLY_NO;
    std::vector<std::u16string> closeQuestions;
    int setFiles = 0;
    int errors = 0;
    std::vector<std::u16string> causes; // of each error, "" for none
    std::int16_t writeSources = 0; // 1: the sources are asked for
    bool sourcesWritten = true;
    std::vector<std::int16_t> sources;
};

// The file dialog: the request it was given, whether it is shown, the errors it showed.
class STAND_IN_DIRECTORY : public UIW_WINDOW
{
public:
    STAND_IN_DIRECTORY() : UIW_WINDOW(0, 0, 20, 5, 0, 0) { objectId = ID_DIRECTORY_SERVICE; }
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override
    {
        switch (request)
        {
        case TWB_QUERY_SET_FILTER:
            filter = static_cast<const TRV_ICHAR *>(data);
            return data;
        case TWB_QUERY_SET_REQUESTOR:
            requestor = static_cast<UI_WINDOW_OBJECT *>(data);
            return data;
        case TWB_QUERY_SET_REQUEST:
            requests.push_back(*static_cast<std::int16_t *>(data));
            return data;
        case TWB_QUERY_SHOW:
            ++shown;
            return data;
        default:
            return UIW_WINDOW::Query(request, data, classId);
        }
    }
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        if (event.eventType != TWB_EVENT_SHOW_ERROR) return UIW_WINDOW::HandleEvent(event);
        ++errors;
        const auto *cause = static_cast<const TRV_ICHAR *>(event.detail.payload);
        causes.emplace_back(cause ? cause : u"");
        saidAll.push_back(event.hardwareCode == TWB_ERROR_SAYS_ALL);
        return -1;
    }
    std::u16string filter;
    UI_WINDOW_OBJECT *requestor = nullptr;
    std::vector<std::int16_t> requests;
    int shown = 0;
    int errors = 0;
    std::vector<std::u16string> causes; // of each error, "" for none
    std::vector<bool> saidAll;          // of each error: the cause is the whole refusal
};

class WindowEditorTest : public SHELL_TEST
{
protected:
    WindowEditorTest()
    {
        for (const char *name : {"p_window.t_t", "p_window.trv"})
            std::filesystem::copy_file(std::filesystem::path(TORV_TEST_DATA) / name, directory / name);
        Manager()->AddObject(storage = new STAND_IN_STORAGE);
        Manager()->AddObject(files = new STAND_IN_DIRECTORY);
        TWB_PALETTE_BUTTON::paletteMaxWidth = TWB_PALETTE_BUTTON::paletteMaxHeight = 10;
    }
    ~WindowEditorTest() override
    {
        // The manager deletes the editor, which deletes its file; the edit windows go
        // with the desktop before. The open file is the test's.
        desktop.reset();
        delete storage->file;
        storage->file = nullptr;
    }

    // An empty message table name in file's "~UI_MESSAGE"; the root is current after.
    static void AddMessageTable(TRV_STORAGE *file, const TRV_ICHAR *name)
    {
        file->MakeDirectory(u"~UI_MESSAGE");
        file->ChangeDirectory(u"~UI_MESSAGE");
        {
            TRV_STORED_OBJECT table(file, name, 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            table.WriteInt16(0);
        }
        file->error = 0;
        file->ChangeDirectory(u"~");
    }

    // The editor registered as the start-up registers it: the manager owns it.
    TWB_WINDOW_EDITOR *Editor(std::uint16_t advancedFlags = 0)
    {
        if (!editor) _serviceManager->AddObject(editor = new TWB_WINDOW_EDITOR(advancedFlags, OBJS_REDRAW));
        return editor;
    }
    UI_WINDOW_OBJECT *Find(std::uint16_t numberId)
    {
        return static_cast<UI_WINDOW_OBJECT *>(Editor()->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &numberId));
    }
    UI_WINDOW_OBJECT *FindName(const TRV_ICHAR *stringId)
    {
        return static_cast<UI_WINDOW_OBJECT *>(
            Editor()->UIW_WINDOW::Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(stringId)));
    }
    static bool Selectable(UI_WINDOW_OBJECT *item) { return item && !(item->flags & OBJF_NON_SELECTABLE); }
    UIW_TOOL_BAR *Palette()
    {
        for (UI_LIST_NODE *node = Editor()->supportList.first; node; node = node->next)
            if (auto *bar = dynamic_cast<UIW_TOOL_BAR *>(static_cast<UI_WINDOW_OBJECT *>(node))) return bar;
        return nullptr;
    }
    // An edit window on the desktop (which owns it), numbered from numberId.
    TWB_EDIT_MODE_WINDOW *EditWindow(std::uint16_t numberId)
    {
        auto *window = new TWB_EDIT_MODE_WINDOW(0, 3, 40, 12, 0, 0);
        desktop->AddObject(window);
        window->numberId = numberId;
        return window;
    }
    void Choose(UI_WINDOW_OBJECT *button)
    {
        Editor()->HandleEvent(TWB_PayloadEvent(TWB_EVENT_PALETTE_CHOICE, button));
    }

    STAND_IN_STORAGE *storage = nullptr; // owned by the manager
    STAND_IN_DIRECTORY *files = nullptr; // owned by the manager
    TWB_WINDOW_EDITOR *editor = nullptr; // owned by the manager
};
