// Icons on the headless text screen: a minimized window's icon moving and restoring its
// window, an ordinary icon's double click, the caller's array, and the stored record; on a
// recording graphics display, the box of an icon without a picture.
#include "controls/icon.hpp"
#include "controls/stored_image.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/controls/frame_fixture.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// The callback is a plain function with no object of its own, so it keeps its results here. The
// fixture empties the list before each test.
std::vector<EVENT_TYPE> selections;

// Notes the two selection codes in the order they arrive and returns each code unchanged.
EVENT_TYPE Record(UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE ccode)
{
    if (ccode == ACT_ACTIVATE || ccode == ACT_DOUBLE_CLICK) selections.push_back(ccode);
    return ccode;
}

class IconTest : public WINDOW_EVENT_TEST
{
protected:
    IconTest() { selections.clear(); }
    // Times in the tests are in hundredths of a second; the clock takes milliseconds, hence the
    // factor 10.
    void Advance(int hundredths) { machine.host.Clock().Advance(10 * static_cast<std::uint64_t>(hundredths)); }
    static void Show(UI_WINDOW_OBJECT &object)
    {
        object.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        object.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    }
    int Count(const STAND_IN &window, EVENT_TYPE type) const
    {
        int n = 0;
        for (EVENT_TYPE t : window.Types())
            n += t == type;
        return n;
    }
};

} // namespace

TEST_F(IconTest, MinimizedWindowsIconMovesOnAPressAndRestoresOnAQuickSecondOne)
{
    STAND_IN window(0, 0, 40, 10);
    // With OBJF_SUPPORT and no icon flags, the icon has ICF_MINIMIZE_ICON once it is set up.
    UIW_ICON icon(5, 20, nullptr, u"Window", 0, OBJF_SUPPORT);
    window.Add(icon);
    Show(icon);
    EXPECT_TRUE(icon.iconFlags & ICF_MINIMIZE_ICON);
    EXPECT_EQ(icon.region.left, 5);
    // The title "Window" is six letters wide, from column 5 to column 10.
    EXPECT_EQ(icon.region.right, 10);

    EXPECT_EQ(icon.HandleEvent(Mouse(MOUSE_LEFT_PRESS, 30, 20)), SYS_NONE) << "outside its title";
    icon.HandleEvent(Mouse(MOUSE_LEFT_PRESS, 6, 20));
    EXPECT_EQ(Count(window, ACT_MOVE), 1);
    Advance(70); // within 50 + 25 hundredths
    icon.HandleEvent(Mouse(MOUSE_LEFT_PRESS, 6, 20));
    // The second press comes 70 hundredths after the first, inside the limit of 75, so it restores
    // the window. It must not start another move as well.
    EXPECT_EQ(Count(window, SYS_RESTORE), 1);
    EXPECT_EQ(Count(window, ACT_MOVE), 1);

    // 100 hundredths are past the limit, so the next press counts as a first one again. It would
    // ask for a move, which the window now forbids.
    Advance(100);
    window.advancedFlags |= OBJA_NO_MOVE;
    icon.HandleEvent(Mouse(MOUSE_LEFT_PRESS, 6, 20));
    EXPECT_EQ(Count(window, ACT_MOVE), 1) << "a window that cannot move is not moved";
    EXPECT_EQ(Count(window, SYS_RESTORE), 1);
    // Window and icon are both local objects, so the icon is unlinked before it goes; the window's
    // list would otherwise still point at it.
    window.children.Unlink(&icon);
}

TEST_F(IconTest, DoubleClickIconSelectsOnTheFirstReleaseAndDoubleClicksOnAQuickSecond)
{
    STAND_IN window(0, 0, 40, 10);
    UIW_ICON icon(2, 2, nullptr, u"Disk", ICF_DOUBLE_CLICK, 0, Record);
    window.Add(icon);
    Show(icon);
    const UI_POINT p = {icon.region.left, icon.region.top};
    icon.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, p.column, p.line));
    Advance(20);
    icon.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, p.column, p.line));
    // The releases come at 0, 20 and 220 hundredths. The second is close enough to the first for a
    // double click; the third is too late and selects anew.
    Advance(200);
    icon.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, p.column, p.line));
    EXPECT_EQ(selections, (std::vector<EVENT_TYPE>{ACT_ACTIVATE, ACT_DOUBLE_CLICK, ACT_ACTIVATE}));
    window.children.Unlink(&icon);
}

// Nothing that was under the box may show through it: a minimized window's icon among
// the desktop's would otherwise keep the remains of a closed dialog.
TEST_F(IconTest, OnTheGraphicsDisplayAnIconWithoutAPictureIsAFilledBox)
{
    // Both kinds of icon get a filled box, but only the minimized window's icon has an outline,
    // one wide.
    const struct
    {
        std::uint16_t iconFlags;
        std::int16_t outline;
    } cases[] = {{0, 0}, {ICF_MINIMIZE_ICON, 1}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.iconFlags);
        RECORDING_GRAPHICS screen;
        // The recorder lasts for one round of the loop, so the fixture's own screen is kept here
        // and put back at the end of the round.
        UI_SCREEN *const text = UI_WINDOW_OBJECT::display;
        UI_WINDOW_OBJECT::display = &screen;
        STAND_IN window(0, 0, 40, 10);
        UIW_ICON icon(1, 1, nullptr, nullptr, c.iconFlags, 0);
        window.Add(icon);
        icon.screenId = 1;
        // The icon is not set up here, so its place is given by hand, 32 by 32 pixels. The box has
        // to cover the whole icon region.
        icon.region = icon.clipRegion = icon.iconRegion = {8, 16, 39, 47};
        icon.Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0), SYS_SHOW_ACTIVE);
        const std::vector<RECORDING_GRAPHICS::CALL> boxes = screen.Of('r');
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(Describe(boxes[0].area), Describe(icon.iconRegion));
        EXPECT_TRUE(boxes[0].fill);
        EXPECT_EQ(boxes[0].width, c.outline);
        window.children.Unlink(&icon);
        UI_WINDOW_OBJECT::display = text;
    }
}

TEST_F(IconTest, CallersArrayIsKeptAndLeftAlone)
{
    static std::uint8_t pixels[UIW_ICON::ICON_SIZE * UIW_ICON::ICON_SIZE] = {7};
    // Made with new so that the test can delete it and look at the array afterwards. With
    // ICF_CALLER_ARRAY the icon uses the array in place and must not free it.
    auto *icon = new UIW_ICON(0, 0, nullptr, nullptr, ICF_CALLER_ARRAY, 0);
    icon->Query(QUERY_SET_BITMAP_ARRAY, pixels, 0);
    EXPECT_EQ(icon->Query(QUERY_GET_BITMAP_ARRAY, nullptr, 0), pixels);
    TRV_ICHAR copied[8] = u"junk";
    icon->Query(QUERY_COPY_TEXT, copied, 0);
    EXPECT_EQ(copied[0], 0) << "no title copies an empty text";
    delete icon;
    EXPECT_EQ(pixels[0], 7);
}

TEST_F(IconTest, RecordComesBackAndAnEditedIconKeepsItsPictureOut)
{
    OPEN_STORAGE memory{u"scratch", TRV_OPEN_MEMORY};
    constexpr std::uint16_t CREATE = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;
    std::vector<std::uint8_t> picture(8 * 4, 3); // not the drawn size: padded at set-up
    UIW_ICON icon(3, 4, u"FOLDER", u"&Folder", ICF_DOUBLE_CLICK, 0);
    // In edit mode the icon writes its record without the picture, so looking for the picture
    // under the icon's name gives an error.
    icon.status |= OBJS_EDIT_MODE;
    {
        TRV_STORED_OBJECT out(&memory, u"~record", 0, CREATE);
        icon.WriteObject(nullptr, &memory, &out, nullptr, nullptr);
    }
    EXPECT_NE(TRV_STORED_OBJECT_VIEW(&memory, u"~UI_ICON~FOLDER").error, 0);
    // The picture is stored separately under the name in the record. It has to be there before the
    // icon is loaded, because the constructor already reads it, still 8 wide.
    ASSERT_TRUE(TRV_STORED_IMAGE::Write(&memory, UI_ICON_DIRECTORY, u"FOLDER", ID_STORED_ICON, 8, 4,
                                        picture.data()));

    TRV_STORED_OBJECT_VIEW in(&memory, u"~record");
    UIW_ICON loaded(nullptr, &memory, &in, nullptr, nullptr);
    EXPECT_EQ(loaded.iconFlags, ICF_DOUBLE_CLICK);
    EXPECT_EQ(std::u16string(loaded.title), u"&Folder");
    EXPECT_EQ(loaded.hotKey, u'f');
    ASSERT_NE(loaded.iconArray, nullptr);
    EXPECT_EQ(loaded.iconWidth, 8);
    Show(loaded);
    EXPECT_EQ(loaded.iconWidth, UIW_ICON::ICON_SIZE);
    EXPECT_EQ(loaded.iconArray[0], 3);
    // Set-up enlarges the 8 by 4 picture to the icon size without scaling it: the first pixel
    // keeps its 3, and the last, outside the picture, is transparent.
    EXPECT_EQ(loaded.iconArray[UIW_ICON::ICON_SIZE * UIW_ICON::ICON_SIZE - 1], IMAGE_TRANSPARENT);
}
