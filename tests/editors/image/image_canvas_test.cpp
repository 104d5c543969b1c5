// The pixel canvas: construction, the image it holds (resizing keeps the middle), the
// shared array of the actual-size view, and the image type among its flags.
#include "editors/image/image_canvas.hpp"

#include "tests/editors/image/image_files.hpp"

#include <gtest/gtest.h>

namespace
{

using PIXELS = std::vector<std::uint8_t>;

TEST(ImageCanvas, StartsDisplayOnlyWithoutImageAndWithTheGridAsItsFlagsSay)
{
    TWB_IMAGE_CANVAS canvas(1, 2, 30, 10, IMF_GRID | IMF_FIT_SQUARE, OBJF_BORDER);
    EXPECT_EQ(canvas.objectId, ID_IMAGE_CANVAS);
    EXPECT_EQ(canvas.objectIds[0], ID_IMAGE_CANVAS);
    EXPECT_TRUE(canvas.status & OBJS_DISPLAY_ONLY);
    EXPECT_EQ(canvas.gridShown, 1);
    EXPECT_EQ(canvas.zoom, 1);
    EXPECT_EQ(canvas.cellWidth, 1);
    EXPECT_EQ(canvas.cellHeight, 1);
    std::uint8_t *pixels = reinterpret_cast<std::uint8_t *>(&canvas);
    std::int16_t width = -1, height = -1, column = -1, row = -1;
    canvas.GetImage(&pixels, &width, &height, &column, &row);
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
    canvas.GetImage(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(TWB_IMAGE_CANVAS(0, 0, 1, 1, 0, 0).gridShown, 0);
}

TEST(ImageCanvas, ANewSizeKeepsTheMiddleAndFillsTheRestWithWhite)
{
    // 16 x 16 to 20 x 12: two columns of 15 on each side, two rows cut at the top and
    // the bottom.
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    PIXELS image(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image[static_cast<std::size_t>(y * 16 + x)] = static_cast<std::uint8_t>((x + y) % 15);
    GiveImage(canvas, image, 16, 16, IMF_BITMAP);
    canvas.SetImage(nullptr, 20, 12);
    ASSERT_EQ(canvas.width, 20);
    ASSERT_EQ(canvas.height, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
        {
            const int expected = x < 2 || x >= 18 ? 15 : (x - 2 + y + 2) % 15;
            EXPECT_EQ(canvas.pixels[y * 20 + x], expected) << x << "," << y;
        }
    // The first image: all white.
    TWB_IMAGE_CANVAS blank(0, 0, 10, 10, 0, 0);
    blank.SetImage(nullptr, 3, 2, 1, 1);
    EXPECT_EQ(PixelsOf(blank), PIXELS(6, 15));
    EXPECT_EQ(blank.hotColumn, 1);
    EXPECT_EQ(blank.hotRow, 1);
}

TEST(ImageCanvas, TheActualSizeViewNeverFreesNorReplacesTheSharedArray)
{
    TWB_IMAGE_CANVAS owner(0, 0, 10, 10, 0, 0);
    GiveImage(owner, {1, 2, 3, 4}, 2, 2, IMF_ICON);
    {
        TWB_IMAGE_CANVAS view(0, 0, 10, 10, IMF_SHARED_PIXELS, 0);
        view.SetImage(owner.pixels, 2, 2);
        view.SetImage(nullptr, 5, 5); // only redraws
        EXPECT_EQ(view.pixels, owner.pixels);
        EXPECT_EQ(view.width, 2);
    }
    // The owner's array is still there (the sanitizer build catches a free).
    EXPECT_EQ(PixelsOf(owner), (PIXELS{1, 2, 3, 4}));
}

TEST(ImageCanvas, TheImageTypeReplacesOnlyItsThreeBits)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, IMF_GRID | IMF_FIT, 0);
    canvas.SetImageType(IMF_ICON);
    EXPECT_EQ(canvas.canvasFlags, IMF_GRID | IMF_FIT | IMF_ICON);
    canvas.SetImageType(IMF_MOUSE);
    EXPECT_EQ(canvas.canvasFlags, IMF_GRID | IMF_FIT | IMF_MOUSE);
    EXPECT_EQ(canvas.ImageType(), IMF_MOUSE);
}

TEST(ImageCanvas, ADeletedCanvasStopsOwningTheClipboard)
{
    {
        TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
        TWB_IMAGE_CANVAS::_imageClipboard.owner = &canvas;
    }
    EXPECT_EQ(TWB_IMAGE_CANVAS::_imageClipboard.owner, nullptr);
}

} // namespace
