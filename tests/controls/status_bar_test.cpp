// The status bar: its strip at the bottom of the parent on both displays, the status
// items it makes of its children, resizing, and the stored height.
#include "controls/status_bar.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "tests/kernel/window/window_stand_ins.hpp"

#include <gtest/gtest.h>

namespace
{

using StatusBar = WINDOW_OBJECT_TEST;

// Objects must be in the window before this call, because regions are laid out during these two
// events; the tests read regions only afterwards.
void Show(UIW_WINDOW &window)
{
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
}

// Takes the first node of the client list without a null check, so the window must have been
// through Show. For a parent this is the area its bar has left over.
UI_RECT Client(const UIW_WINDOW &window)
{
    return static_cast<const UI_RECT_NODE *>(window.clientRects.first)->region;
}

TEST_F(StatusBar, OnTheTextDisplayItIsTheLastLinesOfItsParentsClientArea)
{
    UI_WINDOW_OBJECT::display = &textScreen;
    struct CASE
    {
        std::int16_t height;
        std::uint16_t flags;
        UI_RECT expected;
    } cases[] = {
        {1, 0, {0, 9, 29, 9}},
        {10, OBJF_MINICELL, {0, 9, 29, 9}}, // ten mini-cells of a tenth are one line
        {3, 0, {0, 7, 29, 9}},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW window(0, 0, 30, 10, 0, 0);
        auto *bar = new UIW_STATUS_BAR(c.height, c.flags);
        window.AddObject(bar);
        Show(window);
        EXPECT_EQ(Describe(bar->region), Describe(c.expected)) << c.height;
        // The parent's children are placed above it.
        EXPECT_LT(Client(window).bottom, c.expected.top);
        EXPECT_TRUE(bar->advancedFlags & OBJA_NEVER_CURRENT);
        EXPECT_EQ(bar->hotKey, HOT_KEY_ALL);
    }
}

TEST_F(StatusBar, OnTheGraphicsDisplayALineAndEightPixelsWithAnInsetClientArea)
{
    UI_WINDOW_OBJECT::display = &graphicsScreen;
    UIW_WINDOW window(0, 0, 30, 10, 0, 0);
    auto *bar = new UIW_STATUS_BAR(1, 0);
    window.AddObject(bar);
    Show(window);
    const UI_RECT r = bar->region;
    // Edges are inclusive, so a difference of 24 spans 25 rows of pixels.
    EXPECT_EQ(r.bottom - r.top, 16 + 8);
    const UI_RECT client = Client(*bar);
    // The insets above and below take 4 pixels each, which leaves a difference of 24 - 8 = 16, the
    // height of one line, for the items.
    EXPECT_EQ(client.left, r.left + 8);
    EXPECT_EQ(client.right, r.right - 7);
    EXPECT_EQ(client.top, r.top + 4);
    EXPECT_EQ(client.bottom, r.bottom - 4);
}

// Under mini-cells the height stays in mini-cells when the bar is given a new region: a
// resize to the bar's own region keeps it a line and eight pixels high.
TEST_F(StatusBar, ANewRegionOnTheGraphicsDisplayKeepsTheHeightInMiniCells)
{
    UI_WINDOW_OBJECT::display = &graphicsScreen;
    UIW_WINDOW window(0, 0, 30, 10, 0, 0);
    auto *bar = new UIW_STATUS_BAR(10, OBJF_MINICELL);
    window.AddObject(bar);
    Show(window);
    ASSERT_EQ(bar->region.bottom - bar->region.top, 16 + 8);
    // The height is worked back from the pixels: 24 - 8 = 16 is one line, or ten mini-cells. A
    // result of 1, counted in lines, would be taken as a tenth of a line at the next layout.
    bar->HandleEvent(UI_EVENT(SYS_SET_REGION, 0, bar->region));
    EXPECT_EQ(bar->height, 10);
    EXPECT_EQ(bar->region.bottom - bar->region.top, 16 + 8);

    // Two lines' worth of pixels make twenty mini-cells.
    UI_RECT taller = bar->region;
    // The bottom edge stays and the top moves up, giving a difference of 40; less the 8 extra
    // pixels that is 32, two lines.
    taller.top = static_cast<std::int16_t>(taller.bottom - 2 * 16 - 8);
    bar->HandleEvent(UI_EVENT(SYS_SET_REGION, 0, taller));
    EXPECT_EQ(bar->height, 20);
    EXPECT_EQ(bar->region.bottom - bar->region.top, 2 * 16 + 8);
}

TEST_F(StatusBar, ItsChildrenBecomeDisplayOnlyStatusItemsThatAreNeverCurrent)
{
    UI_WINDOW_OBJECT::display = &textScreen;
    UIW_WINDOW window(0, 0, 30, 10, 0, 0);
    auto *bar = new UIW_STATUS_BAR(1, 0);
    auto *item = new UI_WINDOW_OBJECT(1, 0, 10, 1, 0, 0);
    bar->AddObject(item);
    window.AddObject(bar);
    // These two hold as soon as the item is added, before any event; the flags below are checked
    // after set-up and attach.
    EXPECT_TRUE(item->IsKindOf(ID_STATUS_ITEM));
    EXPECT_TRUE(item->status & OBJS_DISPLAY_ONLY);
    Show(window);
    EXPECT_TRUE(item->flags & OBJF_VIEW_ONLY);
    EXPECT_TRUE(item->advancedFlags & OBJA_NEVER_CURRENT);
    EXPECT_EQ(item->region.top, 9);
}

TEST_F(StatusBar, ANewRegionSetsTheHeightAndTheRecordKeepsIt)
{
    UI_WINDOW_OBJECT::display = &textScreen;
    UIW_WINDOW window(0, 0, 30, 10, 0, 0);
    auto *bar = new UIW_STATUS_BAR(1, 0);
    window.AddObject(bar);
    Show(window);
    bar->HandleEvent(UI_EVENT(SYS_SET_REGION, 0, UI_RECT{0, 6, 29, 9}));
    EXPECT_EQ(bar->height, 4);
    EXPECT_EQ(bar->region.top, 6);

    OPEN_STORAGE memory(u"scratch", TRV_OPEN_MEMORY);
    {
        // The inner scope closes the written record before it is opened again for reading. No
        // class id is written first, since the constructor below reads the record directly and not
        // through UI_WINDOW_OBJECT::New.
        TRV_STORED_OBJECT out(&memory, u"bar", 0, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        bar->WriteObject(nullptr, &memory, &out, nullptr, nullptr);
    }
    TRV_STORED_OBJECT_VIEW in(&memory, u"bar");
    UIW_STATUS_BAR read(nullptr, &memory, &in, nullptr, nullptr);
    EXPECT_FALSE(read.status & OBJS_READ_ERROR);
    EXPECT_EQ(read.height, 4);
    // The bar was made with flags of 0, so this one is set by the class and not by its caller.
    EXPECT_TRUE(read.flags & OBJF_FULL_REGION);
    EXPECT_EQ(std::u16string(read.TypeName()), u"UIW_STATUS_BAR");
}

} // namespace
