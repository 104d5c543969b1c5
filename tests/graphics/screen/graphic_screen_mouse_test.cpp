// The mouse device draws its pointer through the graphics screen: at once from the
// driver's call-back for plain motion, and at the next poll when the screen was busy.
#include "graphics/screen/graphic_screen.hpp"

#include "tests/graphics/screen/screen_fixture.hpp"
#include "tests/kernel/event/input_fixture.hpp"

#include <memory>
#include <vector>

namespace
{

class GraphicMouseTest : public GraphicScreenTest
{
protected:
    void SetUp() override
    {
        GraphicScreenTest::SetUp();
        // The input manager's "i18n.dat" and the font: the build's own.
        ::setenv("TORV_PATH", TORV_TEST_DATA, 1);
        ResetInternationalStartup();
        ResetInputStatics();
        Start(4, NO_FONT);
        ASSERT_EQ(screen->ready, 1);
        Clear(blackOnGrey);
        manager = std::make_unique<UI_INPUT_MANAGER>(screen.get(), DEFAULT_QUEUE_SIZE);
        mouse = new UI_MOUSE_DEVICE(DEV_ON, POINTER_ARROW);
        manager->AddDevice(mouse);
        arrow = screen->pointerImages[POINTER_IMAGE_MOUSE];
        ASSERT_NE(arrow.image, nullptr);
    }
    void TearDown() override
    {
        manager.reset();
        GraphicScreenTest::TearDown();
        ResetInputStatics();
    }
    std::vector<UI_EVENT> Poll()
    {
        UI_EVENT event;
        manager->FetchEvent(event, FETCH_NO_WAIT | FETCH_KEEP);
        return DrainQueue(*manager);
    }
    static void DeliverReports()
    {
        std::uint16_t shift = 0;
        KeyWaiting(shift);
    }
    // The arrow's pixels at (left, top) over the grey, and the grey everywhere else
    // around it.
    void ExpectArrowAt(int left, int top)
    {
        const int width = arrow.area.Width(), height = arrow.area.Height();
        for (int y = top - 20; y < top + height + 20; ++y)
            for (int x = left - 20; x < left + width + 20; ++x)
            {
                const int i = x - left, j = y - top;
                int expected = 7;
                if (i >= 0 && i < width && j >= 0 && j < height && arrow.image[j * width + i] != 255)
                    expected = arrow.image[j * width + i];
                ASSERT_EQ(Pixel(x, y), expected) << x << "," << y;
            }
    }

    std::unique_ptr<UI_INPUT_MANAGER> manager;
    UI_MOUSE_DEVICE *mouse = nullptr;
    UI_POINTER_IMAGE arrow; // the screen's record, its buffers not ours
};

TEST_F(GraphicMouseTest, TheArrowFollowsTheMotionAtOnce)
{
    ExpectArrowAt(320, 240);
    // The first report waits in the ring for the poll; plain motion after it moves the
    // image from the driver's call-back at once.
    host->Mouse(0, 5, 3);
    DeliverReports();
    ExpectArrowAt(320, 240);
    host->Mouse(0, -1, 2);
    DeliverReports();
    ExpectArrowAt(319, 242);
    Poll();
    ExpectArrowAt(324, 245);
}

TEST_F(GraphicMouseTest, MotionDuringADrawingCatchesUpAtThePoll)
{
    host->Mouse(0, 10, 0);
    DeliverReports();
    screen->BeginUpdate(SCREEN_ID_DESKTOP, UI_RECT{0, 0, 639, 479});
    host->Mouse(0, 1, 1);
    DeliverReports(); // refused: the screen is busy
    screen->EndUpdate(SCREEN_ID_DESKTOP);
    ExpectArrowAt(320, 240);
    Poll();
    ExpectArrowAt(331, 241);
}

} // namespace
