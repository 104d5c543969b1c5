// The group box: Tab and Shift-Tab into and out of it, its caption's hot key, the caption
// and frame on both displays, the erased caption band, and its record.
#include "controls/group.hpp"

#include "controls/button.hpp"
#include "controls/string.hpp"
#include "frame_fixture.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

namespace
{

constexpr std::uint16_t KEY_TAB = 0x0F09;
constexpr std::uint16_t KEY_SHIFT_TAB = 0x0F00;
constexpr std::uint16_t SHIFT = 3;

class GroupTest : public WINDOW_EVENT_TEST
{
protected:
    // Lays the group between two strings so that Tab has an object to come from and one to go to
    // on either side. The pointers of the fixture are null until this has run, so a test that uses
    // them calls it first.
    void Build(std::uint16_t groupWindowFlags)
    {
        before = new UIW_STRING(1, 0, 10, u"before");
        group = new UIW_GROUP(1, 2, 30, 5, u"&Options", groupWindowFlags);
        first = new UIW_BUTTON(1, 1, 12, u"First", BTF_CHECK_BOX, 0);
        // The label sits between the two selectable boxes on purpose: a Tab that simply took the
        // next child would stop on it.
        label = new UIW_BUTTON(1, 2, 12, u"Label", BTF_CHECK_BOX, OBJF_NON_SELECTABLE);
        second = new UIW_BUTTON(1, 3, 12, u"Second", BTF_CHECK_BOX, 0);
        after = new UIW_STRING(1, 8, 10, u"after");
        group->AddObject(first);
        group->AddObject(label);
        group->AddObject(second);
        window.AddObject(before);
        window.AddObject(group);
        window.AddObject(after);
        // Set-up, attach and area come before the showing, which draws with the regions they
        // leave. Afterwards the first string is the current object, and the Tab tests start from
        // there.
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        window.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        window.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window.region));
    }
    void Tab() { window.HandleEvent(Key(KEY_TAB)); }
    void ShiftTab() { window.HandleEvent(Key(KEY_SHIFT_TAB, SHIFT)); }

    UIW_WINDOW window{0, 0, 40, 12, 0, 0};
    UIW_STRING *before = nullptr, *after = nullptr;
    UIW_GROUP *group = nullptr;
    UIW_BUTTON *first = nullptr, *label = nullptr, *second = nullptr;
};

} // namespace

TEST_F(GroupTest, WithoutNoWrapTheGroupIsOneTabStop)
{
    // Without the flag the path is before, group, after. The second check box is never reached by
    // Tab, and the group keeps its first child as current while the focus is elsewhere.
    Build(0);
    ASSERT_EQ(window.current, before);
    Tab();
    EXPECT_EQ(window.current, group);
    EXPECT_EQ(group->current, first);
    Tab();
    EXPECT_EQ(window.current, after) << "Tab leaves the group at once";
    EXPECT_EQ(group->current, first);
}

TEST_F(GroupTest, WithNoWrapTabWalksTheGroupAndTheNextEntryStartsAtItsEnd)
{
    Build(WINF_NO_WRAP);
    Tab();
    ASSERT_EQ(window.current, group);
    ASSERT_EQ(group->current, first);
    // Inside the group Tab goes from the first box to the second, and from the second out to the
    // string after the group.
    Tab();
    EXPECT_EQ(window.current, group);
    EXPECT_EQ(group->current, second) << "the label is skipped";
    Tab();
    EXPECT_EQ(window.current, after);
    EXPECT_EQ(group->current, first) << "the next entry starts at the first selectable child";
    EXPECT_FALSE(second->status & OBJS_CURRENT) << "the child left was told";

    // Leaving forwards put the first child back as current, so Shift-Tab from the string below
    // enters on the first box, not the second. One more Shift-Tab therefore leaves the group at
    // its upper end.
    ShiftTab();
    ASSERT_EQ(window.current, group);
    ASSERT_EQ(group->current, first);
    ShiftTab();
    EXPECT_EQ(window.current, before);
    EXPECT_EQ(group->current, second) << "backwards the next entry starts at the last";
}

TEST_F(GroupTest, TheCaptionGivesTheHotKeyOrEveryAltKey)
{
    // A letter after an ampersand becomes the hot key in lower case, so "&Options" gives 'o'. A
    // caption without an ampersand, or no caption, gives HOT_KEY_ALL. The copied text keeps its
    // ampersand.
    const struct
    {
        const TRV_ICHAR *caption;
        std::uint16_t hotKey;
        const char *copied;
    } cases[] = {
        {u"&Options", u'o', "&Options"}, {u"Options", HOT_KEY_ALL, "Options"}, {nullptr, HOT_KEY_ALL, ""}};
    for (const auto &c : cases)
    {
        UIW_GROUP g(0, 0, 20, 5, c.caption);
        EXPECT_EQ(g.hotKey, c.hotKey) << c.copied;
        // The buffer starts with other text so that the case without a caption proves something:
        // the query has to write an empty string, not leave the buffer untouched.
        TRV_ICHAR copy[16] = u"junk";
        g.Query(QUERY_COPY_TEXT, copy, 0);
        EXPECT_EQ(Narrow(copy), c.copied);
        // A new caption must replace the earlier hot key in each case, also in the group that
        // began with no caption.
        g.Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"&Units"), 0);
        EXPECT_EQ(g.hotKey, u'u');
        EXPECT_EQ(g.objectIds[0], ID_GROUP);
        EXPECT_EQ(g.objectIds[1], ID_WINDOW);
    }
}

TEST_F(GroupTest, OnTheTextDisplayTheCaptionSitsInTheTopLineAndAShorterOneLeavesNothing)
{
    Build(0);
    EXPECT_EQ(Text(group->region.top, group->region.left + 1, group->region.left + 7), "Options");
    group->SetText(u"&Unit");
    // The new caption is three letters shorter. The last three of the seven cells must be blank,
    // or the "ons" of the old caption would still be on the screen.
    EXPECT_EQ(Text(group->region.top, group->region.left + 1, group->region.left + 7), "Unit   ");
    EXPECT_EQ(group->hotKey, u'u');
}

// ---------------------------------------------------------------------------------------
// The graphics display
// ---------------------------------------------------------------------------------------

namespace
{

class GraphicGroupTest : public ::testing::Test
{
protected:
    // The display is a static pointer shared by window objects, so it is set to the recorder
    // before a test builds or draws its group.
    GraphicGroupTest() { UI_WINDOW_OBJECT::display = &screen; }
    // Places the group by hand instead of through a parent window. The rectangle is 320 by 160
    // pixels, which for 40 by 10 cells makes a cell 8 wide and 16 high; the expected coordinates
    // below follow from that.
    void Draw(UIW_GROUP &g)
    {
        g.screenId = 1;
        g.region = g.clipRegion = {80, 160, 399, 319};
        // Calls made before this event are dropped, so the counts of one text and one frame belong
        // to this drawing alone.
        screen.calls.clear();
        g.HandleEvent(UI_EVENT(SYS_SHOW_ACTIVE, 0, g.region));
    }

    WINDOW_STATICS statics;
    RECORDING_GRAPHICS screen;
};

} // namespace

TEST_F(GraphicGroupTest, TheFrameBreaksForTheCaptionInItsTopLine)
{
    UIW_GROUP g(0, 0, 40, 10, u"&Ab");
    Draw(g);
    const std::vector<RECORDING_GRAPHICS::CALL> texts = screen.Of('t');
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"&Ab");
    // Two cell widths in, one more into the gap; a quarter cell below the top.
    EXPECT_EQ(texts[0].area.left, 80 + 16 + 8);
    // A quarter of the 16 pixel cell height is 4.
    EXPECT_EQ(texts[0].area.top, 160 + 4);
    const std::vector<RECORDING_GRAPHICS::CALL> frames = screen.Of('p');
    ASSERT_EQ(frames.size(), 1u);
    // The gap is the caption's 16 pixels and two cell widths.
    const std::vector<std::int16_t> points = {128, 168, 399, 168, 399, 319, 80, 319, 80, 168, 96, 168};
    // Six points, from the right end of the gap round to its left end: right to 399, down to 319,
    // left to 80, up to 168, then right to 96. The top line lies half a cell, 8 pixels, below 160,
    // and the gap from 96 to 128 is 32 pixels wide.
    EXPECT_EQ(frames[0].points, points);
    EXPECT_FALSE(frames[0].fill);
    EXPECT_EQ(frames[0].palette, g.ChoosePalette(SYS_SHOW_ACTIVE, ID_PROMPT)) << "a prompt's colours";
    EXPECT_EQ(texts[0].palette, frames[0].palette);
}

TEST_F(GraphicGroupTest, WithoutACaptionTheFrameIsClosed)
{
    // Two things differ from the group above: it has no caption and cannot be selected. Its frame
    // has no gap, and its colours are those of ID_GROUP instead of ID_PROMPT.
    UIW_GROUP g(0, 0, 40, 10, nullptr, 0, OBJF_NON_SELECTABLE);
    Draw(g);
    EXPECT_TRUE(screen.Of('t').empty());
    const std::vector<RECORDING_GRAPHICS::CALL> frames = screen.Of('p');
    ASSERT_EQ(frames.size(), 1u);
    const std::vector<std::int16_t> &p = frames[0].points;
    // The first and the sixth point coincide, which closes the line.
    EXPECT_EQ(p[0], p[10]);
    EXPECT_EQ(p[1], p[11]);
    EXPECT_EQ(frames[0].palette, g.ChoosePalette(SYS_SHOW_ACTIVE, ID_GROUP)) << "its own colours";
}

// ---------------------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------------------

namespace
{
class GroupRecord : public RECORD_TEST
{
};
} // namespace

TEST_F(GroupRecord, AGroupComesBackWithItsChildrenWindowFlagsAndCaption)
{
    UIW_GROUP g(2, 3, 20, 6, u"&Size", WINF_NO_WRAP);
    g.AddObject(new UIW_BUTTON(1, 1, 10, u"Small", BTF_RADIO_BUTTON, 0));
    g.AddObject(new UIW_BUTTON(1, 2, 10, u"Large", BTF_RADIO_BUTTON, 0));
    // The table leads from a stored id to the function that builds the object. The children are
    // radio buttons, so it carries an entry for ID_RADIO_BUTTON next to the plain button, both
    // with the same function. ID_END closes it.
    UI_ITEM table[] = {{ID_BUTTON, TRV_VOIDF(&UIW_BUTTON::New), UIW_BUTTON::_className, 0},
                       {ID_GROUP, TRV_VOIDF(&UIW_GROUP::New), UIW_GROUP::_className, 0},
                       {ID_RADIO_BUTTON, TRV_VOIDF(&UIW_BUTTON::New), u"UIW_RADIO_BUTTON", 0},
                       {ID_END, nullptr, nullptr, 0}};
    Store(g, table);
    auto loaded = Load(table);
    // The cast gives null if the record came back as another class. The pointer only borrows the
    // object; loaded still owns it.
    auto *read = dynamic_cast<UIW_GROUP *>(loaded.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Narrow(read->GetText()), "&Size");
    EXPECT_EQ(read->hotKey, u's');
    EXPECT_TRUE(read->windowFlags & WINF_NO_WRAP);
    EXPECT_EQ(read->objectId, ID_GROUP);
    int children = 0;
    for (UI_LIST_NODE *node = read->first; node; node = node->next)
        ++children;
    EXPECT_EQ(children, 2);
}

// A caption given back as it is (the text Query 11 answered) stays: a copy of it would
// lose the caption the group holds.
TEST_F(GroupTest, SettingTheCaptionToItselfKeepsIt)
{
    UIW_GROUP g(0, 0, 20, 5, u"&Size");
    TRV_ICHAR *held = g.GetText();
    // The text passed in is the very buffer the group holds. Comparing addresses afterwards shows
    // that it was neither released nor replaced by a copy.
    g.Query(QUERY_SET_TEXT, g.Query(QUERY_GET_TEXT, nullptr, 0), 0);
    EXPECT_EQ(g.GetText(), held);
    EXPECT_EQ(Narrow(g.GetText()), "&Size");
    EXPECT_EQ(g.hotKey, u's');
}

// A record may carry the caller-buffer flag, but the caption read from it has no caller:
// the group owns it (the sanitizer build finds it lost otherwise).
TEST_F(GroupRecord, ACaptionReadUnderTheCallerBufferFlagIsTheGroupsOwn)
{
    TRV_ICHAR caption[] = u"caller's";
    UIW_GROUP g(0, 0, 20, 5, caption, 0, OBJF_USER_BUFFER);
    EXPECT_EQ(g.GetText(), caption) << "used in place";
    UI_ITEM table[] = {{ID_GROUP, TRV_VOIDF(&UIW_GROUP::New), UIW_GROUP::_className, 0},
                       {ID_END, nullptr, nullptr, 0}};
    Store(g, table);
    auto loaded = Load(table);
    auto *read = dynamic_cast<UIW_GROUP *>(loaded.get());
    ASSERT_NE(read, nullptr);
    // The flag comes back with the record although the text no longer belongs to a caller, so the
    // flag alone cannot decide who frees the caption of a loaded group.
    EXPECT_TRUE(read->flags & OBJF_USER_BUFFER);
    EXPECT_EQ(Narrow(read->GetText()), "caller's");
}
