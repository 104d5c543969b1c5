// The position page: the flags and units it shows for the class's capabilities, the
// region shown and applied back in each unit, and regions it refuses.
#include "tests/editor/window_editor/pages/page_fixture.hpp"

#include "controls/string.hpp"
#include "kernel/screen/screen.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <vector>

namespace
{

class PositionPage : public PageTest
{
protected:
    PositionPage() { EditPage(objectEditor->positionPage); }
    void Fill(std::uint16_t cap2)
    {
        objectEditor->capabilityMasks[1] = cap2;
        objectEditor->FillPositionPage(object);
    }
};

TEST_F(PositionPage, EachGroupFollowsItsCapabilityBitAndTheCellUnitIsAlwaysThere)
{
    struct CASE
    {
        std::uint16_t cap2;
        std::vector<std::uint16_t> selectable;
        std::vector<std::uint16_t> locked;
    } cases[] = {
        {0x0000, {17}, {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 7, 12}},
        {0x0004, {22, 23, 24, 17}, {25, 28, 7, 12}},
        {0x0200, {25, 26, 27}, {22, 28}},
        {0x0001, {28, 29, 30, 31}, {22, 25}},
        {0x0002, {28, 29, 30, 31}, {22, 25}},
        {0x1040, {7, 12}, {22}},
    };
    for (const CASE &c : cases)
    {
        Fill(c.cap2);
        for (std::uint16_t id : c.selectable)
            EXPECT_TRUE(Selectable(id)) << c.cap2 << " " << id;
        for (std::uint16_t id : c.locked)
            EXPECT_FALSE(Selectable(id)) << c.cap2 << " " << id;
        // The cells are the unit of a plain object: their four fields are open.
        EXPECT_TRUE(Selected(17));
        for (std::uint16_t id : {18, 19, 20, 21})
            EXPECT_TRUE(Selectable(id)) << id;
        for (std::uint16_t id : {8, 9, 10, 11, 13, 14, 15, 16})
            EXPECT_FALSE(Selectable(id)) << id;
    }
}

TEST_F(PositionPage, FlagsShowAsRadioChoices)
{
    object->flags |= OBJF_BORDER | OBJF_RIGHT;
    Fill(0x1FFF);
    EXPECT_FALSE(Selected(23));
    EXPECT_TRUE(Selected(24));
    EXPECT_TRUE(Selected(26));
    EXPECT_FALSE(Selected(27));
    EXPECT_FALSE(Selected(29));
    EXPECT_FALSE(Selected(30));
    EXPECT_TRUE(Selected(31));

    Select(24, false);
    Select(23, true);
    Select(31, false);
    Select(30, true);
    EXPECT_EQ(objectEditor->ApplyPositionPage(object), 1);
    EXPECT_FALSE(object->flags & OBJF_BORDER);
    EXPECT_FALSE(object->flags & OBJF_RIGHT);
    EXPECT_TRUE(object->flags & OBJF_CENTER);
}

TEST_F(PositionPage, TheRegionRoundTripsInEachUnit)
{
    Fill(0x1FFF);
    const UI_RECT start = object->relativeRegion;
    EXPECT_EQ(Value(18), start.left);
    EXPECT_EQ(Value(19), start.top);
    EXPECT_EQ(Value(20), start.right - start.left + 1);
    EXPECT_EQ(Value(21), start.bottom - start.top + 1);
    EXPECT_EQ(objectEditor->ApplyPositionPage(object), 0) << "nothing edited";
    EXPECT_EQ(object->relativeRegion, start);

    // Cells.
    Type(18, 3);
    Type(20, 12);
    EXPECT_EQ(objectEditor->ApplyPositionPage(object), 1);
    EXPECT_EQ(object->relativeRegion.left, 3);
    EXPECT_EQ(object->relativeRegion.right, 14);
    Fill(0x1FFF);
    EXPECT_EQ(Value(18), 3);
    EXPECT_EQ(Value(20), 12);

    // Pixels: the numbers are taken as pixels, and shown again as such.
    ChooseUnit(7);
    Type(8, 16);
    Type(9, 2);
    Type(10, 40);
    Type(11, 1);
    EXPECT_EQ(objectEditor->ApplyPositionPage(object), 1);
    EXPECT_TRUE(object->flags & OBJF_PIXEL);
    EXPECT_TRUE(object->status & OBJS_CONVERTED);
    EXPECT_EQ(object->relativeRegion, (UI_RECT{16, 2, 55, 2}));
    Fill(0x1FFF);
    EXPECT_TRUE(Selected(7));
    EXPECT_EQ(Value(8), 16);
    EXPECT_EQ(Value(10), 40);
    EXPECT_EQ(objectEditor->ApplyPositionPage(object), 0) << "unchanged pixels are not sent again";

    // Mini-cells: the region is converted to the display, which on the text display
    // keeps it in cells from then on.
    ChooseUnit(12);
    Type(13, 20);
    Type(15, 50);
    EXPECT_EQ(objectEditor->ApplyPositionPage(object), 1);
    EXPECT_FALSE(object->flags & (OBJF_PIXEL | OBJF_MINICELL));
    EXPECT_FALSE(object->status & OBJS_CONVERTED);
    // A mini-cell is a tenth of a cell.
    EXPECT_EQ(object->relativeRegion, (UI_RECT{2, 0, 6, 0}));

    // Back to cells from pixels: the unit flag goes even with the numbers unchanged.
    object->flags |= OBJF_PIXEL;
    Fill(0x1FFF);
    ChooseUnit(17);
    EXPECT_EQ(objectEditor->ApplyPositionPage(object), 1);
    EXPECT_FALSE(object->flags & (OBJF_PIXEL | OBJF_MINICELL));
}

TEST_F(PositionPage, ARegionWithoutSizeOrWithANegativePlaceIsRefusedButTheFlagsApply)
{
    struct CASE
    {
        std::uint16_t field;
        std::int16_t value;
    } cases[] = {{20, 0}, {21, 0}, {18, -1}, {19, -3}, {20, -5}};
    for (const CASE &c : cases)
    {
        object->flags &= ~OBJF_BORDER;
        Fill(0x1FFF);
        const UI_RECT before = object->relativeRegion;
        Type(c.field, c.value);
        Select(23, false);
        Select(24, true);
        EXPECT_EQ(objectEditor->ApplyPositionPage(object), 1) << c.field;
        EXPECT_EQ(object->relativeRegion, before) << c.field;
        EXPECT_TRUE(object->flags & OBJF_BORDER) << c.field;
    }
}

TEST_F(PositionPage, AMiniCellRatioOfZeroShowsZero)
{
    METRICS_SCREEN graphics(false);
    graphics.miniNumeratorX = 0;
    graphics.miniDenominatorX = 10;
    graphics.miniNumeratorY = 1;
    graphics.miniDenominatorY = 0;
    UI_SCREEN *const saved = UI_WINDOW_OBJECT::display;
    UI_WINDOW_OBJECT::display = &graphics;
    UIW_WINDOW holder(0, 0, 80, 25, 0, 0);
    auto *field = new UIW_STRING(0, 0, 10, u"");
    holder.AddObject(field);
    field->status |= OBJS_CONVERTED;
    field->relativeRegion = {16, 18, 95, 29};
    UI_RECT region = {1, 1, 1, 1};
    TWB_OBJECT_EDITOR::RegionInUnits(field, region, TWB_OBJECT_EDITOR::UNITS_MINICELLS);
    UI_WINDOW_OBJECT::display = saved;
    EXPECT_EQ(region.left, 0);
    EXPECT_EQ(region.right - region.left + 1, 0);
    EXPECT_EQ(region.bottom, 0);
    EXPECT_EQ(region.bottom - region.top + 1, 0);
}

} // namespace

// A region is taken only when the object can hold it on the display, whose coordinates
// are 16-bit pixels on the graphics display: one that would run past them, or one of no
// size or a negative place, is refused in words, naming the value and what the object
// takes, and the object keeps its region (before, 5040 cells were 40320 pixels, which
// wrapped round: the window shrank to its least size without a word).
TEST_F(PositionPage, ARegionTheObjectCannotTakeIsRefusedWithAMessage)
{
    METRICS_SCREEN graphics(false);
    UI_SCREEN *const text = UI_WINDOW_OBJECT::display;
    struct CASE
    {
        const char *what;
        bool onGraphics;
        bool theWindow;           // else the string inside it
        std::uint16_t unit;       // the unit check box chosen
        std::vector<std::pair<std::uint16_t, std::int16_t>> typed;
        const char16_t *quoted;   // in the message; null: taken
    } cases[] = {
        {"a width of 5040 cells", true, false, 17, {{18, 0}, {20, 5040}}, u"5040"},
        {"the window 5040 cells wide", true, true, 17, {{18, 0}, {20, 5040}}, u"5040"},
        {"a height of 3000 cells", true, false, 17, {{21, 3000}}, u"3000"},
        {"a left edge at 5000 cells", true, false, 17, {{18, 5000}, {20, 2}}, u"5000"},
        {"a width past the edge from the left", true, false, 17, {{18, 4000}, {20, 200}}, u"200"},
        {"a height of 25000 mini-cells", true, false, 12, {{16, 25000}}, u"25000"},
        {"pixels past 32767", true, false, 7, {{8, 30000}, {10, 5000}}, u"5000"},
        {"a width of 0 cells", false, false, 17, {{20, 0}}, u"0"},
        {"a negative top", false, false, 17, {{19, -3}}, u"-3"},
        {"the widest the display takes", true, false, 17, {{18, 0}, {20, 4096}}, nullptr},
        {"5040 cells on the text display", false, false, 17, {{18, 0}, {20, 5040}}, nullptr},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        UI_WINDOW_OBJECT *edited = c.theWindow ? static_cast<UI_WINDOW_OBJECT *>(window) : object;
        const UI_RECT relative = edited->relativeRegion, region = edited->region;
        const std::uint16_t flags = edited->flags, status = edited->status;
        UI_WINDOW_OBJECT::display = c.onGraphics ? &graphics : text;
        objectEditor->capabilityMasks[1] = 0x1FFF;
        objectEditor->FillPositionPage(edited);
        ChooseUnit(c.unit);
        for (const auto &[field, value] : c.typed)
            Type(field, value);
        reportedErrors.clear();
        objectEditor->ApplyPositionPage(edited);
        if (c.quoted)
        {
            EXPECT_EQ(edited->relativeRegion, relative);
            ASSERT_EQ(reportedErrors.size(), 1u);
            EXPECT_NE(reportedErrors[0].find(c.quoted), std::u16string::npos) << "the message quotes it";
        }
        else
        {
            EXPECT_TRUE(reportedErrors.empty());
            EXPECT_EQ(edited->relativeRegion.right - edited->relativeRegion.left + 1,
                      c.onGraphics ? 4096 * 8 : 5040);
        }
        UI_WINDOW_OBJECT::display = text;
        edited->relativeRegion = relative;
        edited->region = region;
        edited->flags = flags;
        edited->status = status;
    }
}
