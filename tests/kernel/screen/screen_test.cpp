/*
 * Checks the shared base of the displays: how it limits a rectangle to the screen and a clip, what
 * its default operations answer, and what its constructor and destructor do. A bare subclass lets
 * the tests choose the size, so the answers come from the base alone. The constructor also fills a
 * global, the secondary code set name, when it finds it empty; the tests that depend on this set
 * the name before they build a screen.
 */
#include "kernel/screen/screen.hpp"

#include "foundation/i18n/international.hpp"
#include "foundation/text/string.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A display that overrides nothing, the size set by hand.
struct PLAIN_SCREEN : UI_SCREEN
{
    PLAIN_SCREEN(std::int16_t width, std::int16_t height) : UI_SCREEN(1, u"DOS", u"TEST")
    {
        columns = width;
        lines = height;
    }
};

std::string Describe(const UI_RECT &r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + ")";
}

TEST(ScreenClip, LimitsToTheScreenAndTheClip)
{
    const PLAIN_SCREEN screen(80, 25);
    const UI_RECT inner = {10, 10, 20, 20};
    const UI_RECT beside = {90, 0, 99, 5};
    const UI_RECT crossing = {70, -3, 85, 2};
    struct CASE
    {
        UI_RECT area;
        const UI_RECT *clip;
        bool visible;
        UI_RECT out;
    } cases[] = {
        {{-5, -5, 1000, 1000}, nullptr, true, {0, 0, 79, 24}},
        {{-5, -5, 1000, 1000}, &inner, true, {10, 10, 20, 20}},
        {{-5, -5, 1000, 1000}, &beside, false, {}},
        {{0, 0, 79, 24}, &crossing, true, {70, 0, 79, 2}},
        {{12, 3, 11, 3}, nullptr, false, {}},   // right < left
        {{80, 25, 80, 25}, nullptr, false, {}}, // just off the screen
    };
    for (const CASE &c : cases)
    {
        UI_RECT out;
        const bool visible =
            screen.ClipToScreen(out, c.clip, c.area.left, c.area.top, c.area.right, c.area.bottom);
        EXPECT_EQ(visible, c.visible) << Describe(c.area);
        // A rejected area has no rectangle to compare; its table entry leaves out empty.
        if (c.visible)
        {
            EXPECT_EQ(out, c.out) << Describe(c.area) << " gave " << Describe(out);
        }
    }
}

// Far-off coordinates (a caller's sums) are compared in full, not cut to 16 bits.
TEST(ScreenClip, CoordinatesBeyondSixteenBitsDoNotWrap)
{
    const PLAIN_SCREEN screen(80, 25);
    UI_RECT out;
    EXPECT_FALSE(screen.ClipToScreen(out, nullptr, 70000, 0, 70010, 5));
    EXPECT_TRUE(screen.ClipToScreen(out, nullptr, -70000, 2, 70000, 3));
    EXPECT_EQ(out, (UI_RECT{0, 2, 79, 3}));
}

TEST(ScreenBase, AnswersOfADisplayThatOverridesNothing)
{
    PLAIN_SCREEN screen(80, 25);
    EXPECT_EQ(screen.MeasureTextWidth(u"abc", 1, 0), 1);
    EXPECT_EQ(screen.MeasureTextHeight(u"abc", 1, 0), 1);
    EXPECT_EQ(screen.MovePointerImage(POINTER_IMAGE_MOUSE, 3, 4), 1);
    EXPECT_EQ(screen.SetPointerImage(POINTER_IMAGE_CURSOR, 3, 4, 1, 1, nullptr), 1);
    EXPECT_EQ(screen.ColorOf(backgroundPalette, true), 0);
    const UI_RECT area = {0, 0, 5, 5};
    EXPECT_EQ(screen.BeginUpdate(1, area), 0);
    EXPECT_EQ(screen.EndUpdate(1), 0);
    EXPECT_EQ(screen.DrawText(1, 0, 0, u"x", backgroundPalette, -1, true, false, nullptr, 0), 0);
    // The screen's own address serves as a marker: if the base stored a handle, the pointer would
    // change.
    void *colour = &screen, *mono = &screen;
    EXPECT_EQ(screen.ImageToHandles(1, 2, 2, nullptr, nullptr, &colour, &mono), 0);
    EXPECT_EQ(colour, &screen) << "the base touches no handle";
}

TEST(ScreenBase, ConstructionDefaults)
{
    // The name outlives a screen, so it is emptied first; the constructor puts AT there only when
    // it finds no name.
    TRV_INTERNATIONAL::secondaryCodeSetName[0] = 0;
    const PLAIN_SCREEN screen(80, 25);
    EXPECT_EQ(screen.ready, 0);
    EXPECT_EQ(screen.textMode, 1);
    EXPECT_EQ(screen.monochrome, 0);
    EXPECT_EQ(screen.cellWidth, 1);
    EXPECT_EQ(screen.cellHeight, 1);
    EXPECT_EQ(screen.spaceAbove, 2);
    EXPECT_EQ(screen.spaceBelow, 2);
    EXPECT_EQ(screen.miniNumeratorX, 1);
    EXPECT_EQ(screen.miniDenominatorX, 10);
    EXPECT_EQ(screen.miniNumeratorY, 1);
    EXPECT_EQ(screen.miniDenominatorY, 10);
    EXPECT_EQ(CompareText(screen.systemName, u"DOS"), 0);
    EXPECT_EQ(CompareText(screen.displayKind, u"TEST"), 0);
    for (const UI_POINTER_IMAGE &pointer : screen.pointerImages)
    {
        EXPECT_EQ(pointer.area, (UI_RECT{-1, -1, -1, -1}));
        EXPECT_EQ(pointer.image, nullptr);
        EXPECT_EQ(pointer.saved, nullptr);
        EXPECT_EQ(pointer.scratch, nullptr);
    }
    EXPECT_EQ(CompareText(TRV_INTERNATIONAL::secondaryCodeSetName, u"AT"), 0);
}

TEST(ScreenBase, AGivenSecondaryCodeSetIsKept)
{
    CopyText(TRV_INTERNATIONAL::secondaryCodeSetName, u"XY");
    const PLAIN_SCREEN screen(80, 25);
    EXPECT_EQ(CompareText(TRV_INTERNATIONAL::secondaryCodeSetName, u"XY"), 0);
    // Leaves the global empty again for whichever test runs next in this process.
    TRV_INTERNATIONAL::secondaryCodeSetName[0] = 0;
}

// The destructor frees every buffer of both pointer images (the sanitizer build sees a
// leak).
TEST(ScreenBase, DestructorFreesThePointerBuffers)
{
    // One buffer slot of each image stays null, so the destructor meets null as well as allocated
    // pointers. The screen owns the buffers once they are stored.
    auto *screen = new PLAIN_SCREEN(80, 25);
    screen->pointerImages[0].image = new std::uint8_t[16];
    screen->pointerImages[0].scratch = new std::uint8_t[16];
    screen->pointerImages[1].saved = new std::uint8_t[16];
    screen->pointerImages[1].scratch = new std::uint8_t[16];
    delete screen;
}

} // namespace
