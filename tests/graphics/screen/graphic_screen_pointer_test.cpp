#include "graphics/screen/graphic_screen.hpp"

#include "graphics/lib/gfx_draw.hpp"
#include "tests/graphics/screen/screen_fixture.hpp"

#include <cstdint>
#include <vector>

namespace
{

constexpr std::uint8_t T = 255; // transparent

// A 4 x 4 arrow of colours 15 and 0 with a transparent corner.
const std::uint8_t arrow[16] = {
    15, 15, 15, T, //
    15, 0,  15, T, //
    15, 15, T,  T, //
    15, T,  T,  T, //
};
// A 2 x 6 bar of colour 14.
const std::uint8_t bar[12] = {14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14};

class GraphicPointerTest : public GraphicScreenTest
{
protected:
    void SetUp() override
    {
        GraphicScreenTest::SetUp();
        Start();
        ASSERT_EQ(screen->ready, 1);
        // A picture with no two neighbours alike, so that a misplaced pixel shows.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                GfxPutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                            static_cast<std::uint16_t>((x + 3 * y) % 13 + 1));
        picture = Pixels(0, 0, 63, 63);
    }
    int PictureAt(int x, int y) const { return picture[y * 64 + x]; }
    // The screen must show the picture with the image at (left, top) over it.
    void ExpectPictureWith(const std::uint8_t *image, int width, int height, int left, int top)
    {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                int expected = PictureAt(x, y);
                const int i = x - left, j = y - top;
                if (image && i >= 0 && i < width && j >= 0 && j < height && image[j * width + i] != T)
                    expected = image[j * width + i];
                ASSERT_EQ(Pixel(x, y), expected) << x << "," << y;
            }
    }
    std::vector<int> picture;
};

// [SECTION] Setting and moving

TEST_F(GraphicPointerTest, APointerImageIsDrawnOverTheScreenAndTakenAwayAgain)
{
    EXPECT_EQ(screen->SetPointerImage(POINTER_IMAGE_MOUSE, 10, 20, 4, 4, arrow), 1);
    ExpectPictureWith(arrow, 4, 4, 10, 20);
    EXPECT_EQ(screen->pointerImages[0].area, (UI_RECT{10, 20, 13, 23}));
    // A new image replaces the old one at its new place.
    EXPECT_EQ(screen->SetPointerImage(POINTER_IMAGE_MOUSE, 11, 21, 2, 6, bar), 1);
    ExpectPictureWith(bar, 2, 6, 11, 21);
    EXPECT_EQ(screen->SetPointerImage(POINTER_IMAGE_MOUSE, 11, 21, 2, 6, nullptr), 1);
    ExpectPictureWith(nullptr, 0, 0, 0, 0);
    // Without an image the pointer cannot move.
    EXPECT_EQ(screen->MovePointerImage(POINTER_IMAGE_MOUSE, 30, 30), 0);
}

TEST_F(GraphicPointerTest, TheCallersPixelsAreCopied)
{
    std::uint8_t pixels[16];
    std::copy(std::begin(arrow), std::end(arrow), pixels);
    screen->SetPointerImage(POINTER_IMAGE_MOUSE, 10, 20, 4, 4, pixels);
    std::fill(std::begin(pixels), std::end(pixels), 3);
    screen->MovePointerImage(POINTER_IMAGE_MOUSE, 30, 30);
    ExpectPictureWith(arrow, 4, 4, 30, 30);
}

TEST_F(GraphicPointerTest, MovesRestoreExactlyWhatTheyUncover)
{
    screen->SetPointerImage(POINTER_IMAGE_MOUSE, 10, 20, 4, 4, arrow);
    struct STEP
    {
        int left, top;
    };
    // One pixel each way, overlapping jumps, a jump clear of the old place, the edges.
    const STEP steps[] = {{11, 20}, {11, 21}, {10, 21}, {10, 20}, {12, 22}, {9, 18},
                          {40, 40}, {41, 39}, {-2, -1}, {0, 0},   {62, 61}, {60, 60}};
    for (const STEP &step : steps)
    {
        SCOPED_TRACE(::testing::Message() << step.left << "," << step.top);
        ASSERT_EQ(screen->MovePointerImage(POINTER_IMAGE_MOUSE, static_cast<std::int16_t>(step.left),
                                           static_cast<std::int16_t>(step.top)),
                  1);
        ExpectPictureWith(arrow, 4, 4, step.left, step.top);
    }
    // The same place again is refused and changes nothing.
    EXPECT_EQ(screen->MovePointerImage(POINTER_IMAGE_MOUSE, 60, 60), 0);
    ExpectPictureWith(arrow, 4, 4, 60, 60);
    // Off the screen, the way the devices hide it.
    EXPECT_EQ(screen->MovePointerImage(POINTER_IMAGE_MOUSE, screen->columns, screen->lines), 1);
    ExpectPictureWith(nullptr, 0, 0, 0, 0);
}

TEST_F(GraphicPointerTest, MovingOverTheCursorLeavesBothIntact)
{
    screen->SetPointerImage(POINTER_IMAGE_CURSOR, 20, 20, 2, 6, bar);
    screen->SetPointerImage(POINTER_IMAGE_MOUSE, 10, 20, 4, 4, arrow);
    // The mouse over the cursor: both are put back in their order, the cursor on top.
    EXPECT_EQ(screen->MovePointerImage(POINTER_IMAGE_MOUSE, 19, 21), 1);
    std::vector<int> expected;
    for (int y = 18; y < 30; ++y)
        for (int x = 16; x < 26; ++x)
        {
            int value = PictureAt(x, y);
            if (x >= 19 && x < 23 && y >= 21 && y < 25 && arrow[(y - 21) * 4 + x - 19] != T)
                value = arrow[(y - 21) * 4 + x - 19];
            if (x >= 20 && x < 22 && y >= 20 && y < 26) value = 14;
            expected.push_back(value);
        }
    const std::vector<int> shown = Pixels(16, 18, 25, 29);
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(shown[k], expected[k]) << 16 + k % 10 << "," << 18 + k / 10;
    // And away again: the cursor is whole.
    EXPECT_EQ(screen->MovePointerImage(POINTER_IMAGE_MOUSE, 40, 40), 1);
    EXPECT_EQ(screen->MovePointerImage(POINTER_IMAGE_CURSOR, 50, 10), 1);
    EXPECT_EQ(Pixels(50, 10, 51, 15), std::vector<int>(12, 14));
    screen->SetPointerImage(POINTER_IMAGE_CURSOR, 50, 10, 2, 6, nullptr);
    ExpectPictureWith(arrow, 4, 4, 40, 40);
}

// [SECTION] Updates

TEST_F(GraphicPointerTest, DrawingUnderThePointerLeavesThePointerOnTop)
{
    screen->SetPointerImage(POINTER_IMAGE_MOUSE, 10, 20, 4, 4, arrow);
    screen->DrawRectangle(SCREEN_ID_DIRECT, 0, 0, 30, 30, &redOnGreen, 0, true, false, nullptr);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Pixel(10 + i, 20 + j), arrow[j * 4 + i] == T ? 2 : arrow[j * 4 + i]) << i << "," << j;
    // Moved away, it leaves the new drawing, not the old picture.
    screen->MovePointerImage(POINTER_IMAGE_MOUSE, 40, 40);
    EXPECT_EQ(Count(0, 0, 30, 30, 2), 31 * 31);
}

TEST_F(GraphicPointerTest, NestedUpdatesPutThePointersBackOnlyAtTheOutermostEnd)
{
    screen->SetPointerImage(POINTER_IMAGE_MOUSE, 10, 20, 4, 4, arrow);
    screen->BeginUpdate(SCREEN_ID_DESKTOP, UI_RECT{0, 0, 63, 63});
    ExpectPictureWith(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(screen->busy, 1);
    screen->BeginUpdate(SCREEN_ID_DESKTOP, UI_RECT{0, 0, 20, 20});
    // While an update is open the pointer stays where it is.
    EXPECT_EQ(screen->MovePointerImage(POINTER_IMAGE_MOUSE, 30, 30), 0);
    EXPECT_EQ(screen->SetPointerImage(POINTER_IMAGE_MOUSE, 30, 30, 4, 4, arrow), 0);
    screen->EndUpdate(SCREEN_ID_DESKTOP);
    ExpectPictureWith(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(screen->updateLevel, -1);
    screen->EndUpdate(SCREEN_ID_DESKTOP);
    EXPECT_EQ(screen->updateLevel, 0);
    EXPECT_EQ(screen->busy, 0);
    ExpectPictureWith(arrow, 4, 4, 10, 20);
}

TEST_F(GraphicPointerTest, AnUpdateElsewhereLeavesThePointerAlone)
{
    screen->SetPointerImage(POINTER_IMAGE_MOUSE, 10, 20, 4, 4, arrow);
    screen->BeginUpdate(SCREEN_ID_DESKTOP, UI_RECT{30, 30, 40, 40});
    ExpectPictureWith(arrow, 4, 4, 10, 20);
    screen->EndUpdate(SCREEN_ID_DESKTOP);
    ExpectPictureWith(arrow, 4, 4, 10, 20);
}

TEST_F(GraphicPointerTest, AnEndUpdateWithoutBeginUpdateChangesNothing)
{
    screen->SetPointerImage(POINTER_IMAGE_MOUSE, 10, 20, 4, 4, arrow);
    // Drawn over behind the screen's back: an unmatched end does not draw the pointer.
    GfxSetFillColor(5);
    GfxDrawBox(-1, -1, 64, 64, GFX_FILL_SOLID | GFX_NO_OUTLINE);
    EXPECT_EQ(screen->EndUpdate(SCREEN_ID_DESKTOP), 1);
    EXPECT_EQ(screen->updateLevel, 0);
    EXPECT_EQ(screen->busy, 0);
    EXPECT_EQ(Count(0, 0, 63, 63, 5), 64 * 64);
    // The next update pair works as ever.
    screen->BeginUpdate(SCREEN_ID_DESKTOP, UI_RECT{0, 0, 63, 63});
    EXPECT_EQ(screen->updateLevel, -1);
    screen->EndUpdate(SCREEN_ID_DESKTOP);
    EXPECT_EQ(screen->updateLevel, 0);
}

TEST_F(GraphicPointerTest, OnlyTheTwoPointerImagesExist)
{
    EXPECT_EQ(screen->SetPointerImage(2, 10, 20, 4, 4, arrow), 0);
    EXPECT_EQ(screen->SetPointerImage(-1, 10, 20, 4, 4, arrow), 0);
    EXPECT_EQ(screen->MovePointerImage(2, 10, 20), 0);
    ExpectPictureWith(nullptr, 0, 0, 0, 0);
}

} // namespace
