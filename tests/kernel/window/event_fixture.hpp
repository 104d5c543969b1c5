// What the tests of window-object drawing, event handling and tracking share: a powered-on
// PC with a text screen, an input manager whose mouse records its messages, stand-ins
// for the windows and the desktop that record what they are sent, and a reader of the
// screen's cells.
#pragma once

#include "kernel/event/input_manager.hpp"
#include "kernel/screen/text_screen.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/window_manager.hpp"
#include "kernel/window/window_object.hpp"
#include "tests/kernel/event/input_fixture.hpp"
#include "window_fixture.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// A window object of any kind that records what it is sent and drawn, answers the
// window requests from a child list it does not own, and holds a text.
class STAND_IN : public UI_WINDOW_OBJECT
{
public:
    STAND_IN(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
             std::uint16_t objectFlags = 0, std::uint16_t objectAdvancedFlags = 0,
             std::initializer_list<std::int16_t> kinds = {})
        : UI_WINDOW_OBJECT(left, top, width, height, objectFlags, objectAdvancedFlags)
    {
        for (std::int16_t kind : kinds)
        {
            PushObjectId(kind);
            objectId = kind;
        }
    }
    // The children may be gone already: only the links are dropped.
    ~STAND_IN() override
    {
        children.first = children.last = children.current = nullptr;
        if (deleted) *deleted = true;
    }

    void Add(UI_WINDOW_OBJECT &child)
    {
        children.InsertBefore(nullptr, &child);
        child.parent = this;
    }

    void *Query(std::int16_t request, void *data, std::int16_t classId) override
    {
        switch (request)
        {
        case QUERY_GET_FIRST:
            return children.first;
        case QUERY_GET_FLAGS:
            if (auto found = classFlags.find(classId); found != classFlags.end())
            {
                if (data) *static_cast<std::uint16_t *>(data) = found->second;
                return data;
            }
            break;
        case QUERY_GET_CLIENT_REGION:
            if (data) *static_cast<UI_RECT *>(data) = region;
            return data;
        case QUERY_GET_TEXT:
            return hasText ? const_cast<char16_t *>(text.c_str()) : nullptr;
        case QUERY_SET_TEXT:
            text = data ? static_cast<const char16_t *>(data) : u"";
            hasText = true;
            return data;
        case QUERY_CHILD_SELECTED:
            selectedReports.push_back(static_cast<UI_WINDOW_OBJECT *>(data));
            return data;
        case QUERY_GET_MINIMIZE_ICON:
            return minimizeIcon;
        default:
            break;
        }
        return UI_WINDOW_OBJECT::Query(request, data, classId);
    }

    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        received.push_back(event);
        switch (event.eventType)
        {
        case SYS_REMOVE_OBJECT:
            children.Unlink(static_cast<UI_WINDOW_OBJECT *>(event.detail.payload));
            return event.eventType;
        case SYS_ADD_OBJECT:
            return event.eventType;
        case SYS_ATTACH:
        case SYS_RELAYOUT:
        {
            const EVENT_TYPE answer = UI_WINDOW_OBJECT::HandleEvent(event);
            for (UI_LIST_NODE *child = children.first; child; child = child->next)
                static_cast<UI_WINDOW_OBJECT *>(child)->HandleEvent(event);
            return answer;
        }
        default:
            return UI_WINDOW_OBJECT::HandleEvent(event);
        }
    }

    EVENT_TYPE Draw(const UI_EVENT &, EVENT_TYPE ccode) override
    {
        draws.push_back(ccode);
        return drawAnswer;
    }

    // Children sit at their relative region from this object's top-left corner and may
    // draw in its region.
    void PlaceChild(UI_WINDOW_OBJECT *object) override
    {
        if (object == this)
        {
            UI_WINDOW_OBJECT::PlaceChild(object);
            return;
        }
        const UI_RECT &r = object->relativeRegion;
        object->region = {static_cast<std::int16_t>(region.left + r.left),
                          static_cast<std::int16_t>(region.top + r.top),
                          static_cast<std::int16_t>(region.left + r.right),
                          static_cast<std::int16_t>(region.top + r.bottom)};
        object->clipRegion = region;
    }

    std::int16_t CheckValue(bool) override { return checkAnswer; }

    // The event types received, in order.
    std::vector<EVENT_TYPE> Types() const
    {
        std::vector<EVENT_TYPE> types;
        for (const UI_EVENT &event : received)
            types.push_back(event.eventType);
        return types;
    }
    const UI_EVENT *Last(EVENT_TYPE type) const
    {
        for (auto e = received.rbegin(); e != received.rend(); ++e)
            if (e->eventType == type) return &*e;
        return nullptr;
    }

    UI_LINKED_LIST children;
    std::map<std::int16_t, std::uint16_t> classFlags; // QUERY_GET_FLAGS answers by class id
    std::u16string text;
    bool hasText = false;
    std::vector<UI_EVENT> received;
    std::vector<EVENT_TYPE> draws;
    std::vector<UI_WINDOW_OBJECT *> selectedReports;
    EVENT_TYPE drawAnswer = 1;
    std::int16_t checkAnswer = 0;
    UI_WINDOW_OBJECT *minimizeIcon = nullptr;
    bool *deleted = nullptr;
};

// The desktop as the window objects see it: its windows front first, in a list it does
// not own, and a log of what it was asked.
class TEST_DESKTOP : public UI_WINDOW_OBJECT, public UI_WINDOW_MANAGER
{
public:
    TEST_DESKTOP() : UI_WINDOW_OBJECT(0, 0, 80, 25, 0, 0) {}
    ~TEST_DESKTOP() override { windows.first = windows.last = windows.current = nullptr; }

    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        received.push_back(event);
        return event.eventType;
    }
    UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *window) override
    {
        added.push_back(window);
        windows.Unlink(window);
        windows.InsertBefore(windows.first, window);
        return window;
    }
    UI_WINDOW_OBJECT *FrontWindow() override { return static_cast<UI_WINDOW_OBJECT *>(windows.first); }

    // Puts the windows on the desktop, front first.
    void Show(std::initializer_list<UI_WINDOW_OBJECT *> frontToBack)
    {
        for (UI_WINDOW_OBJECT *window : frontToBack)
            windows.InsertBefore(nullptr, window);
    }

    UI_LINKED_LIST windows;
    std::vector<UI_EVENT> received;
    std::vector<UI_WINDOW_OBJECT *> added;
};

// A help provider that records what it is asked to show.
class TEST_HELP : public UI_HELP_PROVIDER
{
public:
    EVENT_TYPE ShowHelp(UI_WINDOW_MANAGER *desktop, std::int16_t helpContext) override
    {
        shown.push_back({desktop, helpContext});
        return 0;
    }
    struct SHOWN
    {
        UI_WINDOW_MANAGER *desktop;
        std::int16_t helpContext;
    };
    std::vector<SHOWN> shown;
};

// A PC with an 80 x 25 text screen and an input manager with a recording mouse; the
// window objects' statics point at them and at a stand-in desktop. The press timing of
// the window objects is started, then the clock moves an hour further than in the test
// before, so that no earlier press counts as the first half of a double click.
class WINDOW_EVENT_TEST : public INPUT_TEST
{
protected:
    WINDOW_EVENT_TEST()
    {
        screen = std::make_unique<UI_TEXT_SCREEN>(-1);
        input = std::make_unique<UI_INPUT_MANAGER>(screen.get(), 40);
        mouse = new RECORDING_DEVICE(DEV_MOUSE, 1);
        input->AddDevice(mouse);
        mouse->messages.clear();
        UI_WINDOW_OBJECT::display = screen.get();
        UI_WINDOW_OBJECT::inputManager = input.get();
        UI_WINDOW_OBJECT::windowManager = &desktop;
        UI_WINDOW_OBJECT(0, 0, 1, 1, 0, 0).HandleEvent(UI_EVENT(SYS_NONE, 0));
        static std::uint64_t testsBefore = 0;
        machine.host.Clock().Advance(3'600'000 * ++testsBefore);
    }
    ~WINDOW_EVENT_TEST() override
    {
        UI_WINDOW_OBJECT::inputManager = nullptr;
        UI_WINDOW_OBJECT::windowManager = nullptr;
        UI_WINDOW_OBJECT::helpSystem = nullptr;
    }

    std::uint16_t Cell(int column, int line) const { return screen->cells[line * screen->columns + column]; }
    std::uint8_t Attribute(int column, int line) const
    {
        return static_cast<std::uint8_t>(Cell(column, line) >> 8);
    }
    char Character(int column, int line) const { return static_cast<char>(Cell(column, line) & 0xFF); }
    // The characters of a line from column from to column to.
    std::string Text(int line, int from, int to) const
    {
        std::string text;
        for (int column = from; column <= to; ++column)
            text += Character(column, line);
        return text;
    }
    std::vector<std::uint16_t> Cells() const
    {
        return std::vector<std::uint16_t>(screen->cells, screen->cells + screen->columns * screen->lines);
    }
    // The pointer messages the mouse got, queries left out.
    std::vector<EVENT_TYPE> MouseMessages() const
    {
        std::vector<EVENT_TYPE> types;
        for (const UI_EVENT &message : mouse->messages)
            if (message.eventType != DEV_QUERY) types.push_back(message.eventType);
        return types;
    }
    std::vector<UI_EVENT> Queued() { return DrainQueue(*input); }
    void Post(const UI_EVENT &event) { input->PostEvent(event, POST_AT_BACK); }
    // Raw mouse events: buttons held and changed in the high byte.
    static UI_EVENT Mouse(std::uint16_t code, std::int16_t column, std::int16_t line)
    {
        return UI_EVENT(DEV_MOUSE, code, UI_POINT{column, line});
    }
    static UI_EVENT Key(std::uint16_t code, std::uint16_t modifiers = 0)
    {
        UI_EVENT event(DEV_KEYBOARD, code, UI_KEY_INFO{0, static_cast<std::uint16_t>(code & 0xFF)});
        event.modifierFlags = modifiers;
        return event;
    }

    WINDOW_STATICS statics;
    std::unique_ptr<UI_TEXT_SCREEN> screen;
    std::unique_ptr<UI_INPUT_MANAGER> input;
    RECORDING_DEVICE *mouse = nullptr; // owned by the input manager
    TEST_DESKTOP desktop;
};

// Raw codes of the default event map.
inline constexpr std::uint16_t MOUSE_LEFT_PRESS = 0x1100;
inline constexpr std::uint16_t MOUSE_LEFT_HELD = 0x0100;
inline constexpr std::uint16_t MOUSE_LEFT_RELEASE = 0x1000;
inline constexpr std::uint16_t KEY_ENTER = 0x1C0D;
inline constexpr std::uint16_t KEY_ESC = 0x011B;
inline constexpr std::uint16_t KEY_F1 = 0x3B00;
inline constexpr std::uint16_t KEY_UP = 0x4800;
inline constexpr std::uint16_t KEY_DOWN = 0x5000;
inline constexpr std::uint16_t KEY_LEFT = 0x4B00;
inline constexpr std::uint16_t KEY_RIGHT = 0x4D00;
