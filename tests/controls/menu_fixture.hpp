// What the tests of the menus share: the PC of the window-object event tests with a
// desktop that keeps open menus the way the real one does (temporary windows in front,
// closed one by one or all at once by the menu key), helpers to open menus and read
// what they queued, and records as bytes, read back from bytes.
#pragma once

#include "controls/popup_item.hpp"
#include "controls/popup_menu.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The desktop's handling of temporary windows: a temporary window goes in front of the
// others, any other window first closes them; SYS_CLOSE_TEMPORARY takes the front one
// away, SYS_MENU_KEY every one and then reaches the front window.
class MENU_DESKTOP : public TEST_DESKTOP
{
public:
    UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *window) override
    {
        added.push_back(window);
        if (!(window->advancedFlags & OBJA_TEMPORARY)) CloseTemporaries();
        if (windows.PositionOf(window) < 0)
        {
            windows.InsertBefore(windows.first, window);
            window->HandleEvent(UI_EVENT(SYS_SETUP, 0));
            window->HandleEvent(UI_EVENT(SYS_ATTACH, 0));
            window->HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
            window->HandleEvent(UI_EVENT(SYS_SHOW_ACTIVE, 0, window->region));
        }
        return window;
    }
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        received.push_back(event);
        if (event.eventType == SYS_CLOSE_TEMPORARY) CloseFront();
        if (event.eventType == SYS_MENU_KEY)
        {
            CloseTemporaries();
            if (UI_WINDOW_OBJECT *front = FrontWindow()) front->HandleEvent(event);
        }
        return event.eventType;
    }
    void CloseFront()
    {
        UI_WINDOW_OBJECT *front = FrontWindow();
        if (!front || !(front->advancedFlags & OBJA_TEMPORARY)) return;
        windows.Unlink(front);
        front->HandleEvent(UI_EVENT(SYS_DETACH, 0));
        closed.push_back(front);
    }
    void CloseTemporaries()
    {
        while (FrontWindow() && (FrontWindow()->advancedFlags & OBJA_TEMPORARY))
            CloseFront();
    }
    bool IsOpen(const UI_WINDOW_OBJECT *window) const { return windows.PositionOf(window) >= 0; }
    std::vector<EVENT_TYPE> Types() const
    {
        std::vector<EVENT_TYPE> types;
        for (const UI_EVENT &event : received)
            types.push_back(event.eventType);
        return types;
    }

    std::vector<UI_WINDOW_OBJECT *> closed;
};

class MENU_TEST : public WINDOW_EVENT_TEST
{
protected:
    MENU_TEST() { UI_WINDOW_OBJECT::windowManager = &menuDesktop; }

    // The types of the events queued, in order; the queue is emptied.
    std::vector<EVENT_TYPE> QueuedTypes()
    {
        std::vector<EVENT_TYPE> types;
        for (const UI_EVENT &event : Queued())
            types.push_back(event.eventType);
        return types;
    }
    static UI_EVENT Point(EVENT_TYPE code, std::int16_t column, std::int16_t line)
    {
        return UI_EVENT(code, 0, UI_POINT{column, line});
    }
    static UI_EVENT Letter(char character, std::uint16_t shiftState = 0)
    {
        return UI_EVENT(DEV_KEYBOARD, static_cast<std::uint8_t>(character),
                        UI_KEY_INFO{shiftState, static_cast<std::uint16_t>(character)});
    }
    // The item of menu at index, in child order.
    static UIW_POP_UP_ITEM *Item(UIW_WINDOW &menu, int index)
    {
        return static_cast<UIW_POP_UP_ITEM *>(menu.NodeAt(index));
    }
    // The bytes that write (storage, stored object) puts into a stored object.
    template <class WRITE> static std::string Bytes(WRITE write)
    {
        TRV_STORAGE memory(u"record", TRV_OPEN_MEMORY);
        {
            TRV_STORED_OBJECT out(&memory, u"record", 0, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
            write(memory, out);
        }
        TRV_STORED_OBJECT_VIEW in(&memory, u"record");
        std::string bytes(in.ObjectStats()->size, '\0');
        if (!bytes.empty()) in.ReadBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
        return bytes;
    }
    // The object's record as a window stores a member, without its class id.
    static std::string Record(UI_WINDOW_OBJECT &object, UI_ITEM *table)
    {
        return Bytes([&](TRV_STORAGE &file, TRV_STORED_OBJECT &out)
                     { object.WriteObject(nullptr, &file, &out, table, nullptr); });
    }
    // An object of class T read by its persistent constructor from the bytes of a record.
    template <class T> static std::unique_ptr<T> Read(const std::string &bytes, UI_ITEM *table)
    {
        TRV_STORAGE memory(u"record", TRV_OPEN_MEMORY);
        {
            TRV_STORED_OBJECT out(&memory, u"record", 0, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
            if (!bytes.empty()) out.WriteBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
        }
        TRV_STORED_OBJECT_VIEW in(&memory, u"record");
        return std::make_unique<T>(nullptr, &memory, &in, table, nullptr);
    }

    // A record damaged, and how.
    struct DAMAGE
    {
        const char *what;
        std::string bytes;
    };
    // The bytes with put written over them from at.
    static std::string With(std::string bytes, std::size_t at, const std::string &put)
    {
        return bytes.replace(at, put.size(), put);
    }
    // Each damaged record reads as an item of class T that failed, and that is initialised
    // all the same: of its class, the parent of its embedded menu.
    template <class T>
    static void ExpectReadErrors(const std::vector<DAMAGE> &damaged, UI_ITEM *table, std::int16_t classId)
    {
        for (const DAMAGE &c : damaged)
        {
            const std::unique_ptr<T> read = Read<T>(c.bytes, table);
            EXPECT_TRUE(read->status & OBJS_READ_ERROR) << c.what;
            EXPECT_TRUE(read->IsKindOf(classId)) << c.what;
            EXPECT_EQ(read->menu.parent, read.get()) << c.what;
        }
    }

    // A free-standing pop-up menu made temporary and opened on the desktop.
    void Open(UIW_POP_UP_MENU &menu, std::uint16_t advancedFlags = OBJA_TEMPORARY)
    {
        menu.advancedFlags |= advancedFlags;
        menuDesktop.AddObject(&menu);
    }

    MENU_DESKTOP menuDesktop;
};
