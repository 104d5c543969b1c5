// What the storage service's tests share: a headless PC with a text screen and a
// desktop, the built "p_servic" and "p_store" copied into a scratch directory that is the
// current one, the service manager, a recording error system, a script that answers the
// service's questions, a requestor that records its replies, and a resource file to
// browse.
#pragma once

#include "editor/services/storage_service.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/shell/shell_seams.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/screen/text_screen.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"
#include "tests/kernel/event/input_fixture.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace storage_fixture
{

namespace fs = std::filesystem;

inline std::u16string Text(const void *text)
{
    return text ? std::u16string(static_cast<const TRV_ICHAR *>(text)) : std::u16string();
}

inline std::string Narrow(const std::u16string &text)
{
    return std::string(text.begin(), text.end());
}

// The built files, beside the editor.
inline fs::path Built(const char *name)
{
    return fs::path(TORV_TEST_DATA) / name;
}

// Every report of the error system.
inline std::vector<std::u16string> reports;

class RECORDING_ERRORS : public UI_ERROR_REPORTER
{
public:
    std::int16_t Report(UI_WINDOW_MANAGER *, std::uint16_t, const TRV_ICHAR *text, const TRV_ICHAR *) override
    {
        reports.push_back(Text(text));
        return 0;
    }
};

inline UI_ERROR_REPORTER *MakeErrors()
{
    return new RECORDING_ERRORS;
}

// A question the service asked: its title and its text.
struct QUESTION
{
    std::u16string title, text;
};
inline std::vector<QUESTION> questions;
inline std::deque<EVENT_TYPE> answers; // an empty script answers by closing the window

inline EVENT_TYPE AnswerQuestion(UIW_WINDOW *window)
{
    QUESTION asked{Text(window->Query(QUERY_GET_TEXT, nullptr)), u""};
    for (UI_LIST_NODE *node = window->first; node; node = node->next)
    {
        auto *member = static_cast<UI_WINDOW_OBJECT *>(node);
        if (std::u16string(member->TypeName()) == u"UIW_TEXT")
            asked.text = Text(member->Query(QUERY_GET_TEXT, nullptr));
    }
    questions.push_back(asked);
    if (answers.empty()) return 0;
    const EVENT_TYPE answer = answers.front();
    answers.pop_front();
    return answer;
}

// One reply the requestor was sent: the request it answers and the name (null: the end).
struct REPLY
{
    EVENT_TYPE code;
    bool named;
    std::u16string name;
    bool operator==(const REPLY &other) const = default;
};

inline REPLY Named(EVENT_TYPE code, const std::u16string &name)
{
    return {code, true, name};
}
inline REPLY End(EVENT_TYPE code)
{
    return {code, false, u""};
}

inline std::ostream &operator<<(std::ostream &out, const REPLY &reply)
{
    return out << reply.code << (reply.named ? " " + Narrow(reply.name) : std::string(" (end)"));
}

// An editor asking the storage service: it records every reply and answers -1 to the
// name refused.
class REQUESTOR : public UIW_WINDOW
{
public:
    explicit REQUESTOR(std::int16_t searchId) : UIW_WINDOW(0, 0, 20, 5, 0, 0) { objectId = searchId; }
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        if (event.eventType > -6400 && event.eventType <= -6300)
        {
            const auto *name = static_cast<const TRV_ICHAR *>(event.detail.payload);
            replies.push_back({event.eventType, name != nullptr, Text(name)});
            return name && refused == name ? -1 : 0;
        }
        return UIW_WINDOW::HandleEvent(event);
    }
    std::vector<REPLY> replies;
    std::u16string refused;
};

constexpr std::uint16_t CREATE = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;

// A desktop that tells of every window it is given.
class RECORDING_DESKTOP : public UI_DESKTOP
{
public:
    using UI_DESKTOP::UI_DESKTOP;
    UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *window) override
    {
        if (window) shown.push_back(Text(window->Query(QUERY_GET_TEXT, nullptr)));
        return UI_DESKTOP::AddObject(window);
    }
    std::vector<std::u16string> shown; // their texts (titles)
};

// A text screen that, when asked to, makes image handles as a graphics display does (a
// copy of the pixels) and counts what it releases.
class HANDLE_SCREEN : public UI_TEXT_SCREEN
{
public:
    HANDLE_SCREEN() : UI_TEXT_SCREEN(-1) {}
    std::int16_t ImageToHandles(std::int32_t, std::int16_t width, std::int16_t height,
                                const std::uint8_t *pixels, const UI_COLOR_SET *, void **colourHandle,
                                void **monoHandle) override
    {
        if (!makeHandles || !pixels || width <= 0 || height <= 0) return 0;
        *colourHandle = new std::vector<std::uint8_t>(pixels, pixels + width * height);
        if (monoHandle) *monoHandle = nullptr;
        ++made;
        return 1;
    }
    std::int16_t ReleaseImageHandles(std::int32_t, void **colourHandle, void **monoHandle) override
    {
        if (colourHandle && *colourHandle)
        {
            delete static_cast<std::vector<std::uint8_t> *>(*colourHandle);
            *colourHandle = nullptr;
            ++released;
        }
        if (monoHandle) *monoHandle = nullptr;
        return 1;
    }
    bool makeHandles = false;
    int made = 0, released = 0;
};

class STORAGE_SERVICE_TEST : public INPUT_TEST
{
protected:
    STORAGE_SERVICE_TEST()
    {
        char pattern[] = "/tmp/torv-storage-XXXXXX";
        directory = ::mkdtemp(pattern);
        previous = fs::current_path();
        fs::current_path(directory);
        for (const char *name : {"p_servic.t_t", "p_servic.trv", "p_store.t_t", "p_store.trv"})
            fs::copy_file(Built(name), directory / name);
        screen = std::make_unique<HANDLE_SCREEN>();
        input = std::make_unique<UI_INPUT_MANAGER>(screen.get(), 100);
        desktop = std::make_unique<RECORDING_DESKTOP>(screen.get(), input.get(), nullptr);
        saved = twbShellSeams;
        twbShellSeams = TWB_SHELL_SEAMS{};
        twbShellSeams.createErrorSystem = MakeErrors;
        twbShellSeams.runModal = AnswerQuestion;
        reports.clear();
        questions.clear();
        answers.clear();
        _serviceManager = new TWB_SERVICE_MANAGER;
    }
    ~STORAGE_SERVICE_TEST() override
    {
        if (service) desktop->RemoveObject(service);
        delete service;
        delete _serviceManager;
        _serviceManager = nullptr;
        desktop.reset();
        twbShellSeams = saved;
        fs::current_path(previous);
        fs::remove_all(directory);
    }

    // The service, started with these arguments after the program's name.
    TWB_STORAGE_SERVICE *Start(std::vector<std::u16string> arguments = {})
    {
        arguments.insert(arguments.begin(), u"torv");
        std::vector<TRV_ICHAR *> argv;
        for (std::u16string &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        service = new TWB_STORAGE_SERVICE(static_cast<std::int16_t>(arguments.size()), argv.data());
        return service;
    }

    // A resource file "work.dat" with windows, an icon of its own and nested directories.
    static void WriteWorkFile(const TRV_ICHAR *name = u"work.dat")
    {
        TRV_STORAGE file(name, CREATE);
        for (const TRV_ICHAR *path : {u"~UIW_WINDOW", u"~UI_ICON", u"~A", u"~A~B", u"~A~B~C"})
            file.MakeDirectory(path);
        for (const TRV_ICHAR *path :
             {u"~UIW_WINDOW~MAIN", u"~UIW_WINDOW~OTHER", u"~UIW_WINDOW~THIRD", u"~UIW_WINDOW~lower",
              u"~UI_ICON~MINE", u"~A~B~leaf", u"~A~B~C~deep", u"~ROOT_OBJECT"})
        {
            TRV_STORED_OBJECT object(&file, path, 0, CREATE);
            object.WriteInt16(1);
        }
        ASSERT_EQ(file.Commit(0), 0);
    }

    // Hands the service the file, as the window editor does; the previous one is the
    // test's to delete.
    TRV_STORAGE *Open(const TRV_ICHAR *name = u"work.dat")
    {
        TRV_STORAGE *previousFile = nullptr;
        service->Query(TWB_QUERY_GET_FILE, &previousFile);
        auto *file = new TRV_STORAGE(name, TRV_OPEN_READ_WRITE);
        EXPECT_EQ(file->error, 0);
        service->Query(TWB_QUERY_SET_FILE, file);
        delete previousFile;
        return file;
    }

    // The dialog asked by requestor for code, as an editor asks it.
    void Ask(REQUESTOR &requestor, std::int16_t code)
    {
        service->Query(TWB_QUERY_SET_REQUESTOR, &requestor);
        service->Query(TWB_QUERY_SET_REQUEST, &code);
    }
    EVENT_TYPE Type(const std::u16string &name)
    {
        service->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(name.c_str()));
        return service->HandleEvent(UI_EVENT(TWB_CMD_OK, 0));
    }
    std::u16string NameField() { return Text(service->Query(QUERY_GET_TEXT, nullptr)); }
    std::u16string Title() { return Text(service->UIW_WINDOW::Query(QUERY_GET_TEXT, nullptr)); }
    std::u16string Message(std::int16_t number) { return Text(service->messageTable.FindText(number)); }
    // A message with the name in place of its "%s".
    std::u16string MessageWith(std::int16_t number, const std::u16string &name)
    {
        std::u16string text = Message(number);
        const std::size_t at = text.find(u"%s");
        if (at != std::u16string::npos) text.replace(at, 2, name);
        return text;
    }
    std::vector<EVENT_TYPE> Queued()
    {
        std::vector<EVENT_TYPE> types;
        for (const UI_EVENT &event : DrainQueue(*input))
            types.push_back(event.eventType);
        return types;
    }
    // The texts of a list's items in list order.
    static std::vector<std::u16string> Items(UIW_WINDOW *list)
    {
        std::vector<std::u16string> texts;
        for (UI_LIST_NODE *node = list ? list->first : nullptr; node; node = node->next)
            texts.push_back(Text(static_cast<UI_WINDOW_OBJECT *>(node)->Query(QUERY_GET_TEXT, nullptr)));
        return texts;
    }
    static UI_WINDOW_OBJECT *Item(UIW_WINDOW *list, const std::u16string &text)
    {
        for (UI_LIST_NODE *node = list ? list->first : nullptr; node; node = node->next)
        {
            auto *item = static_cast<UI_WINDOW_OBJECT *>(node);
            if (Text(item->Query(QUERY_GET_TEXT, nullptr)) == text) return item;
        }
        return nullptr;
    }

    WINDOW_STATICS statics;
    fs::path directory, previous;
    std::unique_ptr<HANDLE_SCREEN> screen;
    std::unique_ptr<UI_INPUT_MANAGER> input;
    std::unique_ptr<RECORDING_DESKTOP> desktop;
    TWB_SHELL_SEAMS saved;
    TWB_STORAGE_SERVICE *service = nullptr;
};

} // namespace storage_fixture
