// What the tests of the editor's services share: a headless PC with an 80 x 25 text
// screen, an input manager and a desktop; a scratch directory that is the current one,
// holding a small "p_servic.trv" for the service manager; an error system that records
// what it is asked to report; and the service manager, made on demand and deleted with
// the services it owns.
#pragma once

#include "editor/shell/service_manager.hpp"
#include "editor/shell/shell_seams.hpp"

#include "controls/string.hpp"
#include "foundation/storage/storage.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/text_screen.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/window/desktop.hpp"
#include "tests/kernel/event/input_fixture.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// The texts reported, oldest first.
inline std::vector<std::u16string> reportedErrors;

class RECORDING_ERRORS : public UI_ERROR_REPORTER
{
public:
    std::int16_t Report(UI_WINDOW_MANAGER *, std::uint16_t, const TRV_ICHAR *text, const TRV_ICHAR *) override
    {
        reportedErrors.emplace_back(text ? text : u"");
        return 0;
    }
};

inline UI_ERROR_REPORTER *MakeRecordingErrors()
{
    return new RECORDING_ERRORS;
}

class SHELL_TEST : public INPUT_TEST
{
protected:
    SHELL_TEST()
    {
        char pattern[] = "/tmp/torv-service-XXXXXX";
        directory = std::filesystem::canonical(::mkdtemp(pattern));
        previous = std::filesystem::current_path();
        std::filesystem::current_path(directory);
        WriteManagerFile();
        screen = std::make_unique<UI_TEXT_SCREEN>(-1);
        input = std::make_unique<UI_INPUT_MANAGER>(screen.get(), 40);
        desktop = std::make_unique<UI_DESKTOP>(screen.get(), input.get(), nullptr);
        twbShellSeams = TWB_SHELL_SEAMS{};
        twbShellSeams.createErrorSystem = MakeRecordingErrors;
        reportedErrors.clear();
        _fileModified = 0;
        _exitState = 0;
    }
    ~SHELL_TEST() override
    {
        delete _serviceManager;
        _serviceManager = nullptr;
        desktop.reset();
        twbShellSeams = TWB_SHELL_SEAMS{};
        _fileModified = 0;
        _exitState = 0;
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }

    // The manager's window (plain) and its message table.
    static void WriteManagerFile()
    {
        TRV_STORAGE storage(u"p_servic.trv", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        ASSERT_EQ(storage.error, 0);
        storage.MakeDirectory(u"~UIW_WINDOW");
        UIW_WINDOW window(0, 0, 40, 8, 0, 0);
        window.WriteObject(u"TWB_SERVICE_MANAGER", &storage, nullptr, TWB_SERVICE_MANAGER::managerClassTable,
                           TWB_SERVICE_MANAGER::managerUserTable);
        static TRV_LANGUAGE_ENTRY entries[] = {{u"Torv", 200, u""},
                                               {u"(no file)", 204, u""},
                                               {u"untitled.dat", 207, u""},
                                               {u"(read-only)", 209, u""}};
        TRV_LANGUAGE table;
        table.entries = entries;
        table.count = static_cast<std::int16_t>(std::size(entries));
        ASSERT_EQ(table.WriteMessageTable(u"MSG_TABLE", &storage), 0);
        table.entries = nullptr;
        table.count = 0;
        ASSERT_EQ(storage.Commit(0), 0);
    }

    TWB_SERVICE_MANAGER *Manager()
    {
        if (!_serviceManager) _serviceManager = new TWB_SERVICE_MANAGER;
        return _serviceManager;
    }

    // The events waiting in the queue, oldest first; the queue is emptied.
    std::vector<UI_EVENT> Drain() { return DrainQueue(*input); }
    std::vector<EVENT_TYPE> DrainTypes()
    {
        std::vector<EVENT_TYPE> types;
        for (const UI_EVENT &event : Drain())
            types.push_back(event.eventType);
        return types;
    }
    void Post(const UI_EVENT &event) { input->PostEvent(event, POST_AT_BACK); }

    WINDOW_STATICS statics;
    std::filesystem::path directory, previous;
    std::unique_ptr<UI_TEXT_SCREEN> screen;
    std::unique_ptr<UI_INPUT_MANAGER> input;
    std::unique_ptr<UI_DESKTOP> desktop;
};
