// Where the picture goes in a window of any size, and which pixel a window point shows.
#include "platform/host/window_fit.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{

using platform::FitPicture;
using platform::PICTURE_FIT;
using platform::WindowSizeFor;
using platform::WindowToPicture;

TEST(WindowFit, ThePictureKeepsItsShapeAtAWholeScaleBetweenBars)
{
    struct CASE
    {
        const char *what;
        int windowWidth, windowHeight, pictureWidth, pictureHeight;
        PICTURE_FIT fit;
    } cases[] = {
        {"its own size", 640, 480, 640, 480, {0, 0, 640, 480, false}},
        {"twice its size", 1280, 960, 640, 480, {0, 0, 1280, 960, false}},
        // 1.5625 times: once, centred, so that every pixel stays one pixel.
        {"a scale that is no whole number", 1000, 750, 640, 480, {180, 135, 640, 480, false}},
        {"wider than its shape", 1500, 500, 640, 480, {430, 10, 640, 480, false}},
        {"taller than its shape", 700, 1200, 640, 480, {30, 360, 640, 480, false}},
        {"three times, with bars", 2000, 1500, 640, 480, {40, 30, 1920, 1440, false}},
        {"a text mode twice", 1280, 800, 640, 400, {0, 0, 1280, 800, false}},
        // Smaller than the picture: shrunk whole, filtered.
        {"too low", 900, 400, 640, 480, {183, 0, 533, 400, true}},
        {"too narrow", 320, 480, 640, 480, {0, 120, 320, 240, true}},
        {"no window", 0, 0, 640, 480, {0, 0, 0, 0, false}},
        {"no picture", 800, 600, 0, 0, {0, 0, 800, 600, false}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        const PICTURE_FIT fit = FitPicture(c.windowWidth, c.windowHeight, c.pictureWidth, c.pictureHeight);
        EXPECT_EQ(fit.left, c.fit.left);
        EXPECT_EQ(fit.top, c.fit.top);
        EXPECT_EQ(fit.width, c.fit.width);
        EXPECT_EQ(fit.height, c.fit.height);
        EXPECT_EQ(fit.smooth, c.fit.smooth);
        EXPECT_LE(fit.left + fit.width, c.windowWidth);
        EXPECT_LE(fit.top + fit.height, c.windowHeight);
    }
}

TEST(WindowFit, AWindowPointGivesThePixelItShows)
{
    struct CASE
    {
        const char *what;
        PICTURE_FIT fit;
        int x, y;
        int pictureX, pictureY;
    } cases[] = {
        {"unscaled", {0, 0, 640, 480, false}, 100, 200, 100, 200},
        {"both halves of a doubled pixel", {0, 0, 1280, 960, false}, 201, 400, 100, 200},
        {"past the left bar", {180, 135, 640, 480, false}, 180 + 16, 135 + 66, 16, 66},
        {"on the left bar: the edge", {180, 135, 640, 480, false}, 10, 300, 0, 165},
        {"on the right bar: the edge", {180, 135, 640, 480, false}, 990, 740, 639, 479},
        {"shrunk", {183, 0, 533, 400, true}, 183 + 267, 200, 320, 240},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        int x = c.x, y = c.y;
        WindowToPicture(c.fit, 640, 480, x, y);
        EXPECT_EQ(x, c.pictureX);
        EXPECT_EQ(y, c.pictureY);
    }
}

// Clicks at even steps across a scaled window land on pixels at even steps: with 22
// pixels from one palette button to the next, every button is hit where it is shown.
TEST(WindowFit, EvenStepsInTheWindowAreEvenStepsInThePicture)
{
    const PICTURE_FIT fit = FitPicture(1300, 1000, 640, 480);
    ASSERT_EQ(fit.width, 1280);
    for (int button = 0; button < 28; ++button)
    {
        int x = fit.left + (5 + 22 * button + 11) * 2, y = fit.top + 66 * 2;
        WindowToPicture(fit, 640, 480, x, y);
        EXPECT_EQ(x, 5 + 22 * button + 11) << button;
        EXPECT_EQ(y, 66);
    }
}

// The window a mode opens in: the mode's size where the screen has room for it, else as
// large as the room allows in the mode's shape, so that no part lies off the screen.
TEST(WindowFit, AWindowOpensAsLargeAsTheScreenLeavesRoomFor)
{
    struct CASE
    {
        const char *what;
        int pictureWidth, pictureHeight, roomWidth, roomHeight;
        int width, height;
    } cases[] = {
        {"room enough", 640, 480, 1278, 999, 640, 480},
        {"just room enough", 640, 480, 640, 480, 640, 480},
        {"a small mode twice", 320, 200, 1278, 999, 640, 400},
        {"room not known", 1280, 1024, 0, 0, 1280, 1024},
        // A screen of 640 x 480 whose window manager's frame takes 2 x 25 pixels of it.
        {"a frame on a screen of the mode's size", 640, 480, 638, 455, 606, 455},
        {"a mode larger than the screen", 1280, 1024, 1024, 768, 960, 768},
        {"too narrow", 1024, 768, 800, 1000, 800, 600},
        {"a small mode twice, too low", 320, 200, 1000, 300, 480, 300},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        const platform::WINDOW_SIZE size = WindowSizeFor(c.pictureWidth, c.pictureHeight, c.roomWidth, c.roomHeight);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

} // namespace
