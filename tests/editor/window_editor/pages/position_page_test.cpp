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
