// What the tests of the window's drawing, scrolling and routing share: a label that
// draws its text through the base drawing, a recorder that notes what its window's flags
// and its own flags were while it was made current, and a graphics display that
// records the rectangles it fills.
#pragma once

#include "event_fixture.hpp"
#include "window_stand_ins.hpp"

#include <string>
#include <vector>

// A one-line text drawn by the base event handling (OBJS_BASE_DRAW), filled with the
// colours of its state.
class LABEL : public UI_WINDOW_OBJECT
{
public:
    LABEL(std::u16string labelText, UI_RECT area, std::uint16_t objectFlags = 0)
        : UI_WINDOW_OBJECT(area.left, area.top, static_cast<std::int16_t>(area.right - area.left + 1),
                           static_cast<std::int16_t>(area.bottom - area.top + 1), objectFlags, 0),
          text(std::move(labelText))
    {
        status |= OBJS_BASE_DRAW;
    }

    EVENT_TYPE Draw(const UI_EVENT &, EVENT_TYPE ccode) override
    {
        UI_RECT area = region;
        DrawText(screenId, area, text.c_str(), nullptr, true, ccode);
        ++draws;
        return 1;
    }

    std::u16string text;
    int draws = 0;
};

// A recorder that notes, each time it is given a drawing state, its window's flags and
// its own object flags: what it could tell while it was being made current.
class PROBE : public RECORDER
{
public:
    using RECORDER::RECORDER;

    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        if (event.eventType == SYS_SHOW_CURRENT || event.eventType == SYS_SHOW_ACTIVE ||
            event.eventType == SYS_SHOW_INACTIVE)
        {
            std::uint16_t windowFlags = 0;
            if (parent) parent->Query(QUERY_GET_FLAGS, &windowFlags, ID_WINDOW);
            parentFlags.push_back(windowFlags);
            ownFlags.push_back(flags);
        }
        if (event.eventType == ACT_ACTIVATE || event.eventType == DEV_KEYBOARD) ++activations;
        const EVENT_TYPE answer = RECORDER::HandleEvent(event);
        return answerAll ? answerAll : answer;
    }
    std::int16_t CheckValue(bool) override { return refuse ? 1 : 0; }

    std::vector<std::uint16_t> parentFlags;
    std::vector<std::uint16_t> ownFlags;
    int activations = 0;
    bool refuse = false;      // CheckValue refuses the value: ACT_ACTIVATE answers -1
    EVENT_TYPE answerAll = 0; // when not 0, the answer to every event
};

// A display with the metrics of METRICS_SCREEN (by default the 640 x 480 graphics one)
// whose colour is a palette's own foreground or background, and which records the
// rectangles and screen areas asked of it.
class FILL_SCREEN : public METRICS_SCREEN
{
public:
    struct FILL
    {
        UI_RECT area;
        const UI_COLOR_SET *palette;
        bool fill;
    };
    explicit FILL_SCREEN(bool textDisplay = false) : METRICS_SCREEN(textDisplay) {}

    std::int16_t ColorOf(const UI_COLOR_SET *palette, bool isForeground) override
    {
        if (!palette) return 0;
        return static_cast<std::int16_t>(isForeground ? palette->foreground : palette->background);
    }
    std::int16_t DrawRectangle(std::int32_t, std::int16_t left, std::int16_t top, std::int16_t right,
                               std::int16_t bottom, const UI_COLOR_SET *palette, std::int16_t, bool fill,
                               bool, const UI_RECT *) override
    {
        fills.push_back({{left, top, right, bottom}, palette, fill});
        return 1;
    }
    std::int16_t AssignScreenArea(std::int32_t screenId, std::int16_t left, std::int16_t top,
                                  std::int16_t right, std::int16_t bottom) override
    {
        areas.push_back({screenId, {left, top, right, bottom}});
        return 1;
    }

    struct AREA
    {
        std::int32_t screenId;
        UI_RECT area;
    };
    std::vector<FILL> fills;
    std::vector<AREA> areas;
};

// Sets the window up and attaches it on display, as the desktop does; with defineArea it
// also gets its area on the screen.
inline void ShowOn(UIW_WINDOW &window, UI_SCREEN &screen, bool defineArea = false)
{
    UI_WINDOW_OBJECT::display = &screen;
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    if (defineArea) window.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
}

inline UI_EVENT PayloadEvent(EVENT_TYPE type, void *payload)
{
    UI_EVENT event(type, 0);
    event.detail.payload = payload;
    return event;
}
