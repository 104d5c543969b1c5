/*
 * Checks the state shared by the whole graphics library: the last error and its callback, the work
 * memory pool, the conversion of points to device coordinates, and console output. Nearly
 * everything goes through the global gfxState, which the tests set up and inspect directly. Work
 * memory behaves as a stack, so takes must be released in reverse order, and the pool can be
 * exchanged only while no take is open. Point conversion reads the origin, scale, rotation and raw
 * level, then stores its result in the current target.
 */
#include "graphics/lib/gfx_state.hpp"
#include "tests/graphics/lib/graphics_machine.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// [SECTION] Errors

std::vector<std::pair<int, int>> reported;
// Keeps each call in the shared vector, which the test empties before it starts.
void Report(std::uint8_t module, std::uint8_t reason)
{
    reported.emplace_back(module, reason);
}

TEST(GfxErrors, AReasonBecomesTheLastErrorAndReachesTheCallback)
{
    GRAPHICS_MACHINE machine;
    reported.clear();
    // The high byte is the module and the low byte the reason, so 480Fh stores reason 0Fh = 15.
    // The return value is 0 with or without a callback.
    EXPECT_EQ(GfxSetError(0x480F), 0); // without a callback
    EXPECT_EQ(GfxGetError(), 15);
    GfxSetErrorCallback(Report);
    EXPECT_EQ(GfxSetError(0x9E01), 0);
    EXPECT_EQ(GfxGetError(), 1);
    // A code without a reason is no error: nothing changes.
    EXPECT_EQ(GfxSetError(0x8600), 0);
    EXPECT_EQ(GfxGetError(), 1);
    // Only 9E01h is reported: 480Fh came before the callback was set, and 8600h carries no reason.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], std::make_pair(0x9E, 0x01));
}

// [SECTION] Work memory

struct WORK_FIXTURE : ::testing::Test
{
    // With false the machine has no VGA; these tests need only memory.
    GRAPHICS_MACHINE machine{false};
};

TEST_F(WORK_FIXTURE, TheDefaultPoolIsSixteenKilobytesAndIsKept)
{
    // Sizes are in kilobytes, and 0 asks for the default. Asking for 0 again keeps the pool that
    // is there, while a size such as 4 sets up a new one.
    EXPECT_EQ(GfxSetWorkMemory(0, nullptr), 16);
    std::uint8_t *base = gfxState.workPool.base;
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(GfxSetWorkMemory(0, nullptr), 16);
    EXPECT_EQ(gfxState.workPool.base, base);
    EXPECT_EQ(GfxSetWorkMemory(4, nullptr), 4);
    EXPECT_EQ(gfxState.workPool.freeKB, 4);
    GfxFreeWorkMemory();
    EXPECT_EQ(gfxState.workPool.base, nullptr);
    EXPECT_EQ(gfxState.workPool.sizeKB, 0);
}

TEST_F(WORK_FIXTURE, AGivenBufferBecomesThePool)
{
    std::vector<std::uint8_t> buffer(2048);
    // The 2048 bytes are passed as 2 kilobytes, and the first take must start exactly at the
    // buffer.
    EXPECT_EQ(GfxSetWorkMemory(2, buffer.data()), 2);
    std::uint8_t *p = nullptr;
    EXPECT_EQ(GfxWorkTake(p, 2), 2);
    EXPECT_EQ(p, buffer.data());
    GfxWorkRelease(p);
    GfxFreeWorkMemory(); // not the library's block: left alone
}

TEST_F(WORK_FIXTURE, NestedTakesAreCarvedFromThePoolInOrder)
{
    GfxSetWorkMemory(16, nullptr);
    std::uint8_t *base = gfxState.workPool.base;
    std::uint8_t *a = nullptr, *b = nullptr, *c = nullptr;
    EXPECT_EQ(GfxWorkTake(a, 4), 4);
    EXPECT_EQ(a, base);
    EXPECT_EQ(GfxWorkTake(b, 8), 8);
    // The first take covers the first 4 KB, so the second starts right behind it, and 16 - 4 - 8
    // leaves 4 KB free.
    EXPECT_EQ(b, base + 4 * 1024);
    EXPECT_EQ(gfxState.workPool.freeKB, 4);
    // More than the pool has free: a block of its own.
    EXPECT_EQ(GfxWorkTake(c, 6), 6);
    EXPECT_NE(c, nullptr);
    // The separate block must lie wholly outside the 16 KB of the pool, whose free count stays at
    // 4.
    EXPECT_TRUE(c < base || c >= base + 16 * 1024);
    EXPECT_EQ(gfxState.workPool.freeKB, 4);
    // Only the last take is released.
    GfxWorkRelease(a);
    // The release of a is ignored because c is still on top, so all three takes stay open.
    EXPECT_EQ(gfxState.workDepth, 3);
    // In this order each pointer is the last take when its turn comes. The pool gets back 8 and 4
    // KB, and c returns nothing to it.
    GfxWorkRelease(c);
    GfxWorkRelease(b);
    GfxWorkRelease(a);
    EXPECT_EQ(gfxState.workDepth, 0);
    EXPECT_EQ(gfxState.workPool.freeKB, 16);
}

TEST_F(WORK_FIXTURE, ZeroTakesWhatThePoolHasOrEightOfItsOwn)
{
    GfxSetWorkMemory(16, nullptr);
    std::uint8_t *all = nullptr, *more = nullptr;
    EXPECT_EQ(GfxWorkTake(all, 0), 16);
    // The first take emptied the pool, so this one gets 8 KB in a separate block, noted in the
    // second stack entry.
    EXPECT_EQ(GfxWorkTake(more, 0), 8);
    EXPECT_EQ(gfxState.workStack[1].sizeKB, 8);
    EXPECT_NE(gfxState.workStack[1].separate, nullptr);
    GfxWorkRelease(more);
    GfxWorkRelease(all);
    GfxFreeWorkMemory();
    std::uint8_t *own = nullptr;
    EXPECT_EQ(GfxWorkTake(own, 0), 8); // no pool at all
    GfxWorkRelease(own);
}

TEST_F(WORK_FIXTURE, AtMostSixTakesAreOpen)
{
    GfxSetWorkMemory(16, nullptr);
    std::uint8_t *p[7] = {};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GfxWorkTake(p[i], 1), 1) << i;
    // The pool still has 10 KB free, so it is the number of open takes that stops the seventh. It
    // gives size 0 and a null pointer.
    EXPECT_EQ(GfxWorkTake(p[6], 1), 0);
    EXPECT_EQ(p[6], nullptr);
    for (int i = 5; i >= 0; --i)
        GfxWorkRelease(p[i]);
    EXPECT_EQ(gfxState.workPool.freeKB, 16);
}

TEST_F(WORK_FIXTURE, ThePoolIsNotReplacedUnderAnOpenTake)
{
    GfxSetWorkMemory(16, nullptr);
    std::uint8_t *base = gfxState.workPool.base;
    std::uint8_t *p = nullptr;
    GfxWorkTake(p, 4);
    // The request is refused while p points into the pool, and the return value is the size still
    // in force. After the release the same request succeeds.
    EXPECT_EQ(GfxSetWorkMemory(32, nullptr), 16);
    EXPECT_EQ(gfxState.workPool.base, base);
    GfxWorkRelease(p);
    EXPECT_EQ(GfxSetWorkMemory(32, nullptr), 32);
}

// [SECTION] Point conversion

struct POINT_FIXTURE : ::testing::Test
{
    GRAPHICS_MACHINE machine{false};
    void SetUp() override
    {
        // No mode is set here, so the screen size is filled in by hand. The extents come in pairs
        // of device and world size for x and then y; equal pairs mean a scale of 1.
        gfxState.width = 640;
        gfxState.height = 480;
        gfxState.extents[0] = gfxState.extents[1] = 640;
        gfxState.extents[2] = gfxState.extents[3] = 480;
    }
    // Passes a negative offset as a 16-bit word: -3 becomes FFFDh.
    static std::uint16_t W(int value) { return static_cast<std::uint16_t>(value); }
};

TEST_F(POINT_FIXTURE, TheThreeFormsMoveTheCurrentPoint)
{
    const std::uint16_t absolute[] = {100, 50};
    // The return value is the number of words used, so a caller can step through a list of mixed
    // points: 2 for an absolute point, 1 for the current one and 3 for a relative one.
    EXPECT_EQ(GfxConvertPoint(absolute), 2);
    EXPECT_EQ(gfxState.currentPoint.deviceX, 100);
    EXPECT_EQ(gfxState.currentPoint.deviceY, 50);

    const std::uint16_t current[] = {GFX_CURRENT_POINT, 999};
    // The marker alone is used; the 999 behind it must not move the point.
    EXPECT_EQ(GfxConvertPoint(current), 1);
    EXPECT_EQ(gfxState.currentPoint.deviceX, 100);

    const std::uint16_t relative[] = {GFX_RELATIVE_POINT, 5, W(-3)};
    EXPECT_EQ(GfxConvertPoint(relative), 3);
    EXPECT_EQ(gfxState.currentPoint.deviceX, 105); // 5 right
    EXPECT_EQ(gfxState.currentPoint.deviceY, 47);  // 3 up
    EXPECT_EQ(gfxState.currentPoint.worldX, 105);
    EXPECT_EQ(gfxState.currentPoint.worldY, 47);
}

TEST_F(POINT_FIXTURE, TheTargetCanBeTheTextPosition)
{
    GfxConvertTarget(&gfxState.textPosition);
    const std::uint16_t point[] = {7, 8};
    GfxConvertPoint(point);
    // The target stays set after a conversion, so null puts it back before the test ends.
    GfxConvertTarget(nullptr);
    EXPECT_EQ(gfxState.textPosition.deviceX, 7);
    EXPECT_EQ(gfxState.textPosition.deviceY, 8);
    EXPECT_EQ(gfxState.currentPoint.deviceX, 0);
}

TEST_F(POINT_FIXTURE, TransformationsApplyUnlessRaw)
{
    struct CASE
    {
        const char *name;
        std::int16_t originX, originY, signY, worldScaling, worldWidth;
        std::uint8_t rotation;
        std::int16_t x, y;
    };
    // All cases convert (100, 50). Half the world width doubles x to 100 * 640 / 320 = 200.
    // Rotation 1 gives x = 50 and y = 479 - 100 = 379; rotation 2 gives x = 639 - 50 = 589 and y =
    // 100.
    static const CASE cases[] = {
        {"origin", 10, 20, 0, 0, 640, 0, 110, 70},
        {"inverted y", 0, 479, -1, 0, 640, 0, 100, 429},
        {"world half as wide", 0, 0, 0, 1, 320, 0, 200, 50},
        {"90 degrees", 0, 0, 0, 0, 640, 1, 50, 379},
        {"270 degrees", 0, 0, 0, 0, 640, 2, 589, 100},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        gfxState.originX = c.originX;
        gfxState.originY = c.originY;
        gfxState.axisSignY = c.signY;
        gfxState.worldScaling = c.worldScaling;
        gfxState.extents[1] = c.worldWidth;
        gfxState.rotation = c.rotation;
        const std::uint16_t point[] = {100, 50};
        GfxConvertPoint(point);
        EXPECT_EQ(gfxState.currentPoint.deviceX, c.x);
        EXPECT_EQ(gfxState.currentPoint.deviceY, c.y);
        // In raw mode the point passes unchanged although the settings of the case are still in
        // place. The matching end lets the next case transform again.
        GfxRawBegin();
        GfxConvertPoint(point);
        EXPECT_EQ(gfxState.currentPoint.deviceX, 100);
        EXPECT_EQ(gfxState.currentPoint.deviceY, 50);
        GfxRawEnd();
    }
}

TEST_F(POINT_FIXTURE, LengthsScaleWithoutTheOrigin)
{
    gfxState.originX = 300;
    gfxState.worldScaling = 1;
    gfxState.extents[1] = 320;
    // A length is only scaled, 25 * 640 / 320 = 50, while a coordinate also gets the origin, 50 +
    // 300 = 350. The y extents are equal, so 25 stays 25 there.
    EXPECT_EQ(GfxConvertLength(25, GFX_AXIS_X), 50);
    EXPECT_EQ(GfxConvertLength(25, GFX_AXIS_Y), 25);
    EXPECT_EQ(GfxConvertCoordinate(25, GFX_AXIS_X), 350);
}

TEST_F(POINT_FIXTURE, TheRawLevelNeverDropsBelowZero)
{
    // An end without a begin must be ignored; with a level of -1 the next begin would only get
    // back to 0.
    GfxRawEnd();
    EXPECT_EQ(GfxRawLevel(), 0);
    GfxRawBegin();
    GfxRawBegin();
    EXPECT_EQ(GfxRawLevel(), 2);
    GfxRawEnd();
    GfxRawEnd();
    GfxRawEnd();
    EXPECT_EQ(GfxRawLevel(), 0);
}

// [SECTION] Console

TEST(GfxConsole, PrintWritesToStandardOutput)
{
    GRAPHICS_MACHINE machine(false);
    ::testing::internal::CaptureStdout();
    GfxPrint("Sorry\n");
    // Null prints nothing, so the captured text is the first string alone.
    GfxPrint(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Sorry\n");
}

} // namespace
