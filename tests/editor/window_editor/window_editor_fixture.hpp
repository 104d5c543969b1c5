// What the tests of the window editor's objects share: a headless PC with a text screen,
// an input manager and a desktop; the service manager with the two service files written
// into a scratch directory that is the current one ("p_servic.trv" for the manager,
// "p_window.trv" with the window editor's message table); and two stand-in services: a
// window editor (palette, clipboard, selections) and a storage service (the open file).
#pragma once

#include "editor/shell/service_manager.hpp"
#include "editor/shell/shell_seams.hpp"
#include "editor/window_editor/edit_group.hpp"
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/edit_window.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/object_editor/class_table.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/screen/text_screen.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/desktop.hpp"
#include "tests/kernel/event/input_fixture.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// The storage service: the open resource file, or none.
class STAND_IN_STORAGE : public UIW_WINDOW
{
public:
    STAND_IN_STORAGE() : UIW_WINDOW(0, 0, 20, 5, 0, 0) { objectId = ID_STORAGE_SERVICE; }
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override
    {
        // Requests other than the file query fall through to the base window. For the file query,
        // data may be null: the answer is also the return value, and null there means no file is
        // open.
        if (request != TWB_QUERY_GET_FILE) return UIW_WINDOW::Query(request, data, classId);
        if (data) *static_cast<TRV_STORAGE **>(data) = file;
        return file;
    }
    TRV_STORAGE *file = nullptr; // not owned
};

// The window editor: makes objects of paletteClass, keeps the clipboard and records what
// the edit windows tell it.
class STAND_IN_WINDOW_EDITOR : public UIW_WINDOW
{
public:
    STAND_IN_WINDOW_EDITOR() : UIW_WINDOW(0, 0, 20, 5, 0, 0) { objectId = ID_WINDOW_EDITOR; }
    ~STAND_IN_WINDOW_EDITOR() override { delete clipboard; }

    // The create and paste requests write through data unchecked, so callers must pass a valid
    // pointer slot. They return data itself, not the object, so a failed creation shows as null in
    // the slot while the return value stays non-null.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override
    {
        switch (request)
        {
        case TWB_QUERY_CREATE_OBJECT:
            *static_cast<UI_WINDOW_OBJECT **>(data) = Create();
            return data;
        case TWB_QUERY_TOGGLE_PALETTE:
            ++toggles;
            return data;
        case TWB_QUERY_SET_CLIPBOARD:
            // Ownership of the passed object moves here and the previous clipboard object is
            // destroyed. Passing null just empties the clipboard.
            delete clipboard;
            clipboard = static_cast<UI_WINDOW_OBJECT *>(data);
            return data;
        case TWB_QUERY_PASTE_COPY:
            *static_cast<UI_WINDOW_OBJECT **>(data) = PasteCopy();
            return data;
        case TWB_QUERY_SELECT_OBJECT:
        case TWB_QUERY_CLEAR_OBJECT:
            // Selecting and clearing share one list, so a test can check their relative order. The
            // pointers are not owned.
            reports.push_back({request, static_cast<UI_WINDOW_OBJECT *>(data)});
            return data;
        case TWB_QUERY_GET_FILE:
            // The storage service is looked up by id at each call, so this answer follows whatever
            // file the test has set there. Without such a service the result is null and data is
            // left untouched.
            if (UIW_WINDOW *storage = TWB_FindService(ID_STORAGE_SERVICE))
                return storage->Query(request, data);
            return nullptr;
        default:
            return UIW_WINDOW::Query(request, data, classId);
        }
    }
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        // A palette choice is recorded and stops here; the base window never sees it, and the
        // event's own type is returned as the result.
        if (event.eventType != TWB_EVENT_PALETTE_CHOICE) return UIW_WINDOW::HandleEvent(event);
        paletteChoices.push_back(static_cast<UI_WINDOW_OBJECT *>(event.detail.payload));
        return event.eventType;
    }

    UI_WINDOW_OBJECT *Create() const
    {
        // Null comes back when no palette class is set, when the name has no record, or when the
        // record has no New function. Otherwise the caller owns the new object.
        const TWB_CLASS_RECORD *row = paletteClass ? TWB_ClassRecordByName(paletteClass) : nullptr;
        return row && row->New ? row->New(nullptr, nullptr, nullptr, nullptr, nullptr) : nullptr;
    }
    // Written into a scratch storage and read back by its class's creator, at 0,0.
    UI_WINDOW_OBJECT *PasteCopy() const
    {
        if (!clipboard) return nullptr;
        // The storage is a local in memory, so each paste starts empty and leaves no file behind.
        // It is declared before the stored object that refers to it and therefore outlives it.
        TRV_STORAGE storage(u"paste",
                            TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        TRV_STORED_OBJECT stored(&storage, u"paste", ID_WINDOW, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        clipboard->WriteObject(u"paste", &storage, &stored, nullptr, nullptr);
        // Writing has advanced the position; the creator must start reading from the beginning of
        // what was just written.
        stored.position = 0;
        UI_WINDOW_OBJECT *copy =
            clipboard->Factory()(u"paste", &storage, &stored, _editObjectTable, _editUserTable);
        if (!copy) return nullptr;
        UI_RECT &r = copy->relativeRegion;
        // The braces are evaluated in full before the assignment, so the old left and top are
        // still available for the sizes. For example {5, 3, 14, 3} becomes {0, 0, 9, 0}.
        r = {0, 0, static_cast<std::int16_t>(r.right - r.left), static_cast<std::int16_t>(r.bottom - r.top)};
        copy->objectId = clipboard->objectId;
        return copy;
    }

    struct REPORT
    {
        std::int16_t request;
        UI_WINDOW_OBJECT *object;
    };
    // Set by the test before a create request; null makes Create give nothing.
    const TRV_ICHAR *paletteClass = nullptr;
    UI_WINDOW_OBJECT *clipboard = nullptr; // owned
    int toggles = 0;
    std::vector<REPORT> reports;
    std::vector<UI_WINDOW_OBJECT *> paletteChoices;
};

// A help system that records what it is asked.
class RECORDING_HELP_SYSTEM : public UI_HELP_PROVIDER
{
public:
    EVENT_TYPE ShowHelp(UI_WINDOW_MANAGER *, std::int16_t helpContext) override
    {
        shown.push_back(helpContext);
        return 0;
    }
    std::vector<std::int16_t> shown;
};

// Each test gets its own directory, but the current directory, the service manager pointer and the
// shell seams are process-wide, so two of these fixtures must not be alive at once.
class WINDOW_EDITOR_TEST : public INPUT_TEST
{
protected:
    WINDOW_EDITOR_TEST()
    {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/torv-edit-XXXXXX";
        directory = ::mkdtemp(pattern);
        // Taken before the change of directory, so the destructor can go back.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(directory);
        // The service files have relative names, so they land in the scratch directory only once
        // it is current, and they must exist before the service manager is created below.
        WriteServiceFiles();
        screen = std::make_unique<UI_TEXT_SCREEN>(-1);
        input = std::make_unique<UI_INPUT_MANAGER>(screen.get(), 40);
        desktop = std::make_unique<UI_DESKTOP>(screen.get(), input.get(), nullptr);
        twbShellSeams = TWB_SHELL_SEAMS{};
        // The cast makes the lambda return the base pointer type. Each call makes a new help
        // system.
        twbShellSeams.createHelpSystem = []
        { return static_cast<UI_HELP_PROVIDER *>(new RECORDING_HELP_SYSTEM); };
        _fileModified = 0;
        _exitState = 0;
        _testMode = 0;
        _serviceManager = new TWB_SERVICE_MANAGER;
        storage = new STAND_IN_STORAGE;
        editor = new STAND_IN_WINDOW_EDITOR;
        _serviceManager->AddObject(storage);
        _serviceManager->AddObject(editor);
    }
    ~WINDOW_EDITOR_TEST() override
    {
        // The destructor body runs before the members are destroyed, so the desktop is reset
        // explicitly: its windows must go while the service manager and its services still exist.
        desktop.reset();
        delete _serviceManager;
        // These globals outlive the fixture; clearing them keeps the next test from seeing or
        // deleting a dead object. The storage and editor members dangle from here on.
        _serviceManager = nullptr;
        delete _deltaFile;
        _deltaFile = nullptr;
        delete _windowEditorFileCache;
        _windowEditorFileCache = nullptr;
        twbShellSeams = TWB_SHELL_SEAMS{};
        _fileModified = 0;
        _testMode = 0;
        // Leave the scratch directory before deleting it, so the process is not left with a
        // current directory that no longer exists.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }

    static void StoreWindow(TRV_STORAGE &file, const TRV_ICHAR *name)
    {
        UIW_WINDOW window(0, 0, 40, 8, 0, 0);
        window.WriteObject(name, &file, nullptr, TWB_SERVICE_MANAGER::managerClassTable,
                           TWB_SERVICE_MANAGER::managerUserTable);
    }
    static void StoreMessages(TRV_STORAGE &file, TRV_LANGUAGE_ENTRY *entries, std::int16_t count)
    {
        // The table only borrows the caller's array while writing. Entries and count are cleared
        // before it goes out of scope, so its destructor finds no array to deal with.
        TRV_LANGUAGE table;
        table.entries = entries;
        table.count = count;
        table.WriteMessageTable(u"MSG_TABLE", &file);
        table.entries = nullptr;
        table.count = 0;
    }
    static void WriteServiceFiles()
    {
        {
            // The inner block closes this file before the second one is opened.
            TRV_STORAGE file(u"p_servic.trv", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
            // The directory is made before the three windows are stored.
            file.MakeDirectory(u"~UIW_WINDOW");
            for (const TRV_ICHAR *name : {u"TWB_SERVICE_MANAGER", u"SAVE_APPLICATION", u"STATUS_WINDOW"})
                StoreWindow(file, name);
            // The numbers are the message ids, with 201 and 202 absent. The last text takes five
            // numbers of at least two digits: 1, 2, 3, 4, 5 gives W0102030405.
            static TRV_LANGUAGE_ENTRY entries[] = {
                {u"Torv", 200, u""},
                {u"(none)", 203, u""},
                {u"(no file)", 204, u""},
                {u"Title", 205, u""},
                {u"Message", 206, u""},
                {u"UNTITLED.DAT", 207, u""},
                {u"W%02d%02d%02d%02d%02d", 208, u""},
            };
            StoreMessages(file, entries, static_cast<std::int16_t>(std::size(entries)));
            file.Commit(0);
        }
        TRV_STORAGE file(u"p_window.trv", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        static TRV_LANGUAGE_ENTRY entries[] = {
            {u"pixels", 2, u""}, {u"mini-cells", 3, u""}, {u"cells", 4, u""}};
        StoreMessages(file, entries, static_cast<std::int16_t>(std::size(entries)));
        file.Commit(0);
    }

    // An edit window of 40 x 12 cells at 0,0 on the desktop (which owns it).
    TWB_EDIT_MODE_WINDOW *ShownWindow()
    {
        // The returned pointer is for looking at and sending events to; tests must not delete it.
        auto *window = new TWB_EDIT_MODE_WINDOW(0, 0, 40, 12, 0, 0);
        desktop->AddObject(window);
        return window;
    }
    // object at (left, top) of width x 1 cells, added to window.
    template <typename OBJECT>
    static OBJECT *Place(UIW_WINDOW *window, OBJECT *object, std::int16_t left, std::int16_t top)
    {
        UI_RECT &r = object->relativeRegion;
        // The object keeps its size and only moves: {2, 1, 11, 1} placed at 5, 3 becomes {5, 3,
        // 14, 3}. The region is set before the object is added, so the window receives it already
        // in position.
        r = {left, top, static_cast<std::int16_t>(left + r.right - r.left),
             static_cast<std::int16_t>(top + r.bottom - r.top)};
        window->AddObject(object);
        return object;
    }
    static UI_WINDOW_OBJECT *NewOf(std::int16_t classId)
    {
        const TWB_CLASS_RECORD *row = TWB_ClassRecordById(classId);
        return row && row->New ? row->New(nullptr, nullptr, nullptr, nullptr, nullptr) : nullptr;
    }
    static UI_EVENT Payload(EVENT_TYPE type, UI_WINDOW_OBJECT *object)
    {
        return TWB_PayloadEvent(type, object);
    }
    static UI_EVENT Mouse(std::uint16_t raw, int column, int line)
    {
        // The casts are required because braces do not allow narrowing from int.
        return UI_EVENT(DEV_MOUSE, raw,
                        UI_POINT{static_cast<std::int16_t>(column), static_cast<std::int16_t>(line)});
    }
    void Post(const std::vector<UI_EVENT> &events)
    {
        // Adding at the back keeps the events in the order given.
        for (const UI_EVENT &event : events)
            input->PostEvent(event, POST_AT_BACK);
    }
    // A running total, so compare it before and after the step being tested.
    std::size_t Beeps() const { return machine.host.Beeps().size(); }
    // A snapshot in list order that later changes to the list do not affect. The cast is
    // unchecked, so every node must be a window object.
    static std::vector<UI_WINDOW_OBJECT *> Children(const UI_LINKED_LIST &list)
    {
        std::vector<UI_WINDOW_OBJECT *> members;
        for (UI_LIST_NODE *node = list.first; node; node = node->next)
            members.push_back(static_cast<UI_WINDOW_OBJECT *>(node));
        return members;
    }
    // Null gives an empty string. Each character keeps only its low byte, so this suits plain
    // ASCII: U+0141 would come out as A.
    static std::string Narrow(const TRV_ICHAR *text)
    {
        std::string out;
        for (; text && *text; ++text)
            out += static_cast<char>(*text);
        return out;
    }

    // Declared first, so it is constructed before the other members here and destroyed after them.
    WINDOW_STATICS statics;
    std::filesystem::path directory, previous;
    // The screen, input manager and desktop are declared in order of dependence; reverse
    // destruction then removes each user before what it uses.
    std::unique_ptr<UI_TEXT_SCREEN> screen;
    std::unique_ptr<UI_INPUT_MANAGER> input;
    std::unique_ptr<UI_DESKTOP> desktop;
    STAND_IN_STORAGE *storage = nullptr;      // owned by the service manager
    STAND_IN_WINDOW_EDITOR *editor = nullptr; // owned by the service manager
};
