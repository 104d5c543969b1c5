// What the window-object tests share: displays with the metrics set by hand, the window
// objects' statics put back after each test, and a rectangle printer.
#pragma once

#include "kernel/screen/screen.hpp"
#include "kernel/window/window_object.hpp"

#include <gtest/gtest.h>

#include <string>

// A display that draws nothing: a text display of 80 x 25 cells, or a 640 x 480 graphics
// display with 8 x 16 cells and text lines 2 + 2 pixels shorter than a cell.
struct METRICS_SCREEN : UI_SCREEN
{
    explicit METRICS_SCREEN(bool textDisplay) : UI_SCREEN(textDisplay ? 1 : 0, u"DOS", u"TEST")
    {
        ready = 1;
        if (textDisplay)
        {
            columns = 80;
            lines = 25;
            cellWidth = cellHeight = 1;
            spaceAbove = spaceBelow = 0;
        }
        else
        {
            columns = 640;
            lines = 480;
            cellWidth = 8;
            cellHeight = 16;
            spaceAbove = spaceBelow = 2;
        }
    }
};

// Puts every static of the window objects back as a program starts with it, when made
// and when destroyed.
struct WINDOW_STATICS
{
    WINDOW_STATICS() { Reset(); }
    ~WINDOW_STATICS() { Reset(); }
    WINDOW_STATICS(const WINDOW_STATICS &) = delete;
    WINDOW_STATICS &operator=(const WINDOW_STATICS &) = delete;

    static void Reset()
    {
        UI_WINDOW_OBJECT::display = nullptr;
        UI_WINDOW_OBJECT::defaultStatus = 0;
        UI_WINDOW_OBJECT::nextScreenId = 1;
        UI_WINDOW_OBJECT::objectTable = emptyTable;
        UI_WINDOW_OBJECT::userTable = emptyTable;
        UI_WINDOW_OBJECT::windowByName = nullptr;
        UI_WINDOW_OBJECT::defaultEventMap = DEFAULT_EVENT_MAP;
        UI_WINDOW_OBJECT::defaultPaletteMap = DEFAULT_PALETTE_MAP;
    }

    static inline UI_ITEM emptyTable[] = {{ID_END, nullptr, nullptr, 0}};
};

class WINDOW_OBJECT_TEST : public ::testing::Test
{
protected:
    WINDOW_STATICS statics;
    METRICS_SCREEN textScreen{true};
    METRICS_SCREEN graphicsScreen{false};
};

inline std::string Describe(const UI_RECT &r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + ")";
}
