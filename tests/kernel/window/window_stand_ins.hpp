// Stand-ins for the classes a window talks to (fields, titles, icons, scroll bars, tool
// bars, pull-down menus, lists, combo boxes, tables): window objects and windows that
// carry the class id of the class they stand for, record what they are sent, hold a text
// and log their deletion.
#pragma once

#include "kernel/window/window.hpp"
#include "window_fixture.hpp"

#include <algorithm>
#include <string>
#include <vector>

// What the stand-ins were sent, and the order they were deleted in.
struct RECEIVED
{
    EVENT_TYPE type;
    UI_RECT area;
};

inline std::vector<std::u16string> deletionLog;

// A window object that records every event. With kind, the class id it stands for is put
// in front of its class chain. A text, when given, is answered to QUERY_GET_TEXT and
// replaced by QUERY_SET_TEXT. With registerAs QUERY_SET_VT_SCROLL_BAR or
// QUERY_SET_HZ_SCROLL_BAR it registers with its parent at SYS_SETUP as a scroll bar does.
class RECORDER : public UI_WINDOW_OBJECT
{
public:
    explicit RECORDER(std::u16string objectName, std::int16_t kind = 0, std::uint16_t objectFlags = 0,
                      std::uint16_t objectAdvancedFlags = 0, UI_RECT area = {0, 0, 9, 0})
        : UI_WINDOW_OBJECT(area.left, area.top, static_cast<std::int16_t>(area.right - area.left + 1),
                           static_cast<std::int16_t>(area.bottom - area.top + 1), objectFlags,
                           objectAdvancedFlags),
          name(std::move(objectName))
    {
        if (kind) PushObjectId(kind);
    }
    // Logged as "name", or "name (detached)" when it was taken off the screen first.
    ~RECORDER() override { deletionLog.push_back(Count(SYS_DETACH) ? name + u" (detached)" : name); }

    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        received.push_back({event.eventType, event.detail.area});
        if (event.eventType == SYS_SET_VERTICAL_SCROLL || event.eventType == SYS_SET_HORIZONTAL_SCROLL)
            scroll = event.detail.scrollState;
        if (event.eventType == SYS_SETUP && registerAs && parent) parent->Query(registerAs, this);
        return UI_WINDOW_OBJECT::HandleEvent(event);
    }

    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override
    {
        if (hasText && request == QUERY_GET_TEXT) return text.data();
        if (hasText && request == QUERY_SET_TEXT)
        {
            text = static_cast<const TRV_ICHAR *>(data);
            return data;
        }
        return UI_WINDOW_OBJECT::Query(request, data, classId);
    }

    RECORDER &WithText(const std::u16string &value)
    {
        text = value;
        hasText = true;
        return *this;
    }

    int Count(EVENT_TYPE type) const
    {
        return static_cast<int>(std::count_if(received.begin(), received.end(),
                                              [type](const RECEIVED &r) { return r.type == type; }));
    }
    std::vector<EVENT_TYPE> Types() const
    {
        std::vector<EVENT_TYPE> types;
        for (const RECEIVED &r : received)
            types.push_back(r.type);
        return types;
    }
    // The area of the last event of type; all -2 when none came.
    UI_RECT AreaOf(EVENT_TYPE type) const
    {
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (it->type == type) return it->area;
        return {-2, -2, -2, -2};
    }

    std::u16string name;
    std::vector<RECEIVED> received;
    std::u16string text;
    bool hasText = false;
    std::int16_t registerAs = 0;
    UI_SCROLL_STATE scroll = {0, 0, 0, 0, 0};
};

// A window standing for a class derived from the window (list, combo box, pop-up menu,
// table record ...); records the events it is sent and logs its deletion.
class KIND_WINDOW : public UIW_WINDOW
{
public:
    KIND_WINDOW(std::u16string objectName, std::int16_t kind, UI_RECT area = {0, 0, 39, 9},
                std::uint16_t objectFlags = 0, std::uint16_t objectAdvancedFlags = 0)
        : UIW_WINDOW(area.left, area.top, static_cast<std::int16_t>(area.right - area.left + 1),
                     static_cast<std::int16_t>(area.bottom - area.top + 1), objectFlags, objectAdvancedFlags),
          name(std::move(objectName))
    {
        if (kind) PushObjectId(kind);
    }
    ~KIND_WINDOW() override { deletionLog.push_back(name); }

    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        received.push_back(event.eventType);
        return UIW_WINDOW::HandleEvent(event);
    }

    int Count(EVENT_TYPE type) const
    {
        return static_cast<int>(std::count(received.begin(), received.end(), type));
    }

    std::u16string name;
    std::vector<EVENT_TYPE> received;
};

// A window test: the statics put back, both displays at hand, the deletion log emptied.
class WINDOW_TEST : public WINDOW_OBJECT_TEST
{
protected:
    WINDOW_TEST() { deletionLog.clear(); }

    // Sets the window up and attaches it on display, as the desktop does.
    static void Show(UIW_WINDOW &window, UI_SCREEN &screen)
    {
        UI_WINDOW_OBJECT::display = &screen;
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    }

    static std::vector<UI_RECT> FreeRects(const UIW_WINDOW &window)
    {
        std::vector<UI_RECT> rects;
        for (const UI_LIST_NODE *node = window.clientRects.first; node; node = node->next)
            rects.push_back(static_cast<const UI_RECT_NODE *>(node)->region);
        return rects;
    }

    static std::vector<UI_WINDOW_OBJECT *> Children(const UI_LINKED_LIST &list)
    {
        std::vector<UI_WINDOW_OBJECT *> members;
        for (UI_LIST_NODE *node = list.first; node; node = node->next)
            members.push_back(static_cast<UI_WINDOW_OBJECT *>(node));
        return members;
    }
};

inline std::string Describe(const std::vector<UI_RECT> &rects)
{
    std::string text;
    for (const UI_RECT &r : rects)
        text += Describe(r) + " ";
    return text;
}
