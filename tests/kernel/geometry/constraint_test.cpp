// The constraints at work: attachments, dimension limits and relative positions applied
// when their window is laid out, in the units of each display, in list order, again when
// the window is sized, with objects found by number id; their requests; and what they do
// once an object they point to has left the window.
#include "kernel/geometry/constraint.hpp"

#include "kernel/geometry/geometry_manager.hpp"
#include "tests/kernel/window/window_stand_ins.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

// The reference object's stored region in every case that has one.
constexpr UI_RECT REFERENCE = {10, 5, 20, 7};

using MAKE = std::function<UI_CONSTRAINT *(UI_WINDOW_OBJECT *object, UI_WINDOW_OBJECT *reference)>;

// Most tests here go through Build: one window, two numbered objects and a manager, laid out once,
// after which the resulting regions are compared. Tests that care about the order of adding,
// nesting or a missing parent put their objects together by hand. Rectangles are left, top, right,
// bottom with both ends included, so {5, 3, 14, 3} is 10 columns wide and one line high.
class Constraints : public WINDOW_TEST
{
protected:
    // A window filling the display (80 x 25 cells, or 640 x 480 pixels), with a reference
    // object, the object at start (stored units) and a geometry manager holding the
    // constraint make gives; shown on screen. The window owns everything.
    struct SCENE
    {
        std::unique_ptr<UIW_WINDOW> window;
        // These three are plain pointers into what the window owns. They are good only while the
        // window lives and the object has not been deleted from it.
        RECORDER *object = nullptr;
        RECORDER *reference = nullptr;
        UI_GEOMETRY_MANAGER *manager = nullptr;
    };

    // The constraint is already in the manager when Show lays the window out, so the regions can
    // be read as soon as Build returns. A null make leaves the manager empty, for tests that add
    // their constraints later.
    SCENE Build(UI_SCREEN &screen, std::uint16_t objectFlags, UI_RECT start, const MAKE &make)
    {
        SCENE scene;
        const bool text = screen.textMode != 0;
        // OBJF_PIXEL makes the window's numbers count as pixels on the graphics display; without
        // it 640 x 480 would be taken as cells.
        scene.window =
            std::make_unique<UIW_WINDOW>(0, 0, text ? 80 : 640, text ? 25 : 480, text ? 0 : OBJF_PIXEL, 0);
        scene.reference = new RECORDER(u"reference", 0, 0, 0, REFERENCE);
        // The numbers 6 for the reference and 5 for the object are what the tests on number ids
        // look for.
        scene.reference->SetNumberId(6);
        scene.object = new RECORDER(u"object", 0, objectFlags, 0, start);
        // Both regions are written directly so that a start such as {5, 3, 14, 2}, whose bottom
        // lies above its top, reaches the constraint as given.
        scene.object->relativeRegion = scene.object->region = start; // a height of 0 too
        scene.object->SetNumberId(5);
        scene.window->AddObject(scene.reference);
        scene.window->AddObject(scene.object);
        scene.manager = new UI_GEOMETRY_MANAGER;
        if (make) scene.manager->AddConstraint(make(scene.object, scene.reference));
        scene.window->AddObject(scene.manager);
        Show(*scene.window, screen);
        return scene;
    }

    UI_RECT Applied(UI_SCREEN &screen, std::uint16_t objectFlags, UI_RECT start, const MAKE &make)
    {
        // The scene is a temporary that dies at the end of this statement, window and objects with
        // it. The rectangle is returned by value and so outlives them.
        return Build(screen, objectFlags, start, make).object->relativeRegion;
    }
};

// Picks the constructor with or without a reference object. Without one, the attachment measures
// against the parent.
MAKE Attach(std::uint16_t flags, std::int16_t offset, bool toReference)
{
    // The captures are copies because the function is called later, inside Build, when the
    // parameters of Attach are gone.
    return [=](UI_WINDOW_OBJECT *object, UI_WINDOW_OBJECT *reference) -> UI_CONSTRAINT *
    {
        if (toReference) return new UI_ATTACHMENT(object, reference, flags, offset);
        return new UI_ATTACHMENT(object, flags, offset);
    };
}

// A limit of 0 means that side is not limited, so Limit(DIMC_WIDTH, 10, 0) sets a minimum width
// alone. The reference object is passed in but not used.
MAKE Limit(std::uint16_t flags, std::int16_t minimum, std::int16_t maximum)
{
    return [=](UI_WINDOW_OBJECT *object, UI_WINDOW_OBJECT *) -> UI_CONSTRAINT *
    { return new UI_DIMENSION_CONSTRAINT(object, flags, minimum, maximum); };
}

// The edge goes to numerator / denominator of the parent's size, plus offset. 50 and 100 on 80
// columns with an offset of 2 give column 42.
MAKE Relative(std::uint16_t flags, std::int16_t numerator, std::int16_t denominator, std::int16_t offset)
{
    return [=](UI_WINDOW_OBJECT *object, UI_WINDOW_OBJECT *) -> UI_CONSTRAINT *
    { return new UI_RELATIVE_CONSTRAINT(object, flags, numerator, denominator, offset); };
}

// ---------------------------------------------------------------------------------------
// Attachments
// ---------------------------------------------------------------------------------------

TEST_F(Constraints, AttachmentsPlaceEdgesOnTheParentOrTheReference)
{
    // Text display: the parent's client area is (0, 0, 79, 24); the object starts 10
    // columns wide at (5, 3); the reference is (10, 5, 20, 7).
    struct CASE
    {
        const char *what;
        std::uint16_t flags;
        // On this display the offset counts whole cells. Its direction depends on the edge and on
        // ATCH_OPPOSITE: inwards from a parent, and from a reference's far side outwards.
        std::int16_t offset;
        bool toReference;
        UI_RECT expected;
    } cases[] = {
        {"left", ATCH_LEFT, 3, false, {3, 3, 12, 3}},
        {"top", ATCH_TOP, 1, false, {5, 1, 14, 1}},
        {"right keeps the width", ATCH_RIGHT, 2, false, {68, 3, 77, 3}},
        {"bottom", ATCH_BOTTOM, 0, false, {5, 24, 14, 24}},
        {"left, stretched", ATCH_LEFT | ATCH_STRETCH, 2, false, {2, 3, 14, 3}},
        {"right, stretched", ATCH_RIGHT | ATCH_STRETCH, 2, false, {5, 3, 77, 3}},
        {"left and right: the right edge wins", ATCH_LEFT | ATCH_RIGHT, 2, false, {68, 3, 77, 3}},
        {"left and right, stretched", ATCH_LEFT | ATCH_RIGHT | ATCH_STRETCH, 2, false, {2, 3, 77, 3}},
        {"all four, stretched",
         ATCH_LEFT | ATCH_TOP | ATCH_RIGHT | ATCH_BOTTOM | ATCH_STRETCH,
         1,
         false,
         {1, 1, 78, 23}},
        // Opposite without a reference: measured inwards from the parent's far side.
        {"left from the parent's right", ATCH_LEFT | ATCH_OPPOSITE, 12, false, {67, 3, 76, 3}},
        {"right from the parent's left", ATCH_RIGHT | ATCH_OPPOSITE, 12, false, {3, 3, 12, 3}},
        {"top from the parent's bottom", ATCH_TOP | ATCH_OPPOSITE, 4, false, {5, 20, 14, 20}},
        // With a reference: measured outwards from its far side.
        {"left of the reference's left", ATCH_LEFT, 1, true, {11, 3, 20, 3}},
        {"right of the reference's right", ATCH_LEFT | ATCH_OPPOSITE, 1, true, {21, 3, 30, 3}},
        {"left of the reference", ATCH_RIGHT | ATCH_OPPOSITE, 1, true, {0, 3, 9, 3}},
        {"below the reference", ATCH_TOP | ATCH_OPPOSITE, 1, true, {5, 8, 14, 8}},
        {"above the reference", ATCH_BOTTOM | ATCH_OPPOSITE, 0, true, {5, 5, 14, 5}},
        {"on the reference's right edge", ATCH_RIGHT, 0, true, {11, 3, 20, 3}},
        {"beside the reference, stretched", ATCH_RIGHT | ATCH_OPPOSITE | ATCH_STRETCH, 2, true, {5, 3, 8, 3}},
        {"no edges", 0, 5, false, {5, 3, 14, 3}},
    };
    // Without stretching, an attached edge takes the whole object along: right with offset 2 gives
    // 79 - 2 = 77, and the left edge follows to 68 to keep 10 columns. With ATCH_STRETCH the other
    // edge stays, giving 5 to 77. Left of the reference with offset 1 ends at 10 - 1 = 9 and so
    // starts at 0.
    for (const CASE &c : cases)
    {
        // Each case gets a new window, so no case starts from a region that an earlier one moved.
        const UI_RECT r = Applied(textScreen, 0, {5, 3, 14, 3}, Attach(c.flags, c.offset, c.toReference));
        EXPECT_EQ(r, c.expected) << c.what << ": " << Describe(r);
    }
}

TEST_F(Constraints, OffsetsAreCellsMiniCellsOrPixelsOnAGraphicsDisplay)
{
    // 8 x 16 cells, mini-cells a tenth of a cell. Each object is 80 x 12 or 80 x 16
    // pixels; every offset below comes to 16 pixels across and 16 or 32 pixels down.
    struct CASE
    {
        const char *what;
        std::uint16_t objectFlags;
        // The start is in the object's own units, but the expected region is in pixels, since
        // layout converts the stored units before the constraint works on them.
        UI_RECT start;
        std::int16_t offset;
        UI_RECT expected;
    } cases[] = {
        {"cells", 0, {2, 1, 11, 1}, 2, {544, 436, 623, 447}},
        {"mini-cells", OBJF_MINICELL, {20, 10, 119, 19}, 20, {544, 432, 623, 447}},
        {"pixels", OBJF_PIXEL, {16, 16, 95, 31}, 16, {544, 448, 623, 463}},
    };
    // In the cells case the right edge is 639 - 2 * 8 = 623 and the bottom 479 - 2 * 16 = 447. 20
    // mini-cells are 2 cells and give the same edges. 16 pixels are 16 both ways, so the bottom
    // there is 463. The tops of the first two differ because a one-cell object is 12 pixels high
    // here and the mini-cell one 16.
    for (const CASE &c : cases)
    {
        const UI_RECT r = Applied(graphicsScreen, c.objectFlags, c.start,
                                  Attach(ATCH_RIGHT | ATCH_BOTTOM, c.offset, false));
        EXPECT_EQ(r, c.expected) << c.what << ": " << Describe(r);
    }
}

TEST_F(Constraints, AMiniCellRatioWithoutDenominatorMeasuresInCells)
{
    // A ratio read from a damaged file must not divide by zero.
    UI_WINDOW_OBJECT::display = &graphicsScreen;
    // Both ratios are cleared because the attachment below works on both axes and each has its own
    // denominator.
    graphicsScreen.miniDenominatorX = 0;
    graphicsScreen.miniDenominatorY = 0;
    // This object has no window and is never laid out, so its region stays at the pixel values 16,
    // 16, 95, 31 although it is flagged as mini-cells.
    UI_WINDOW_OBJECT object(16, 16, 80, 16, OBJF_MINICELL, 0);
    // The offset of 2 tells the two readings apart: as mini-cells of a tenth it would be less than
    // 2 pixels across, as cells it is 16 across and 32 down. That gives a right edge of 639 - 16 =
    // 623 and a bottom of 479 - 32 = 447.
    UI_ATTACHMENT attach(&object, ATCH_RIGHT | ATCH_BOTTOM, 2);
    attach.Apply();
    EXPECT_EQ(object.relativeRegion, (UI_RECT{544, 432, 623, 447})) << Describe(object.relativeRegion);
}

// ---------------------------------------------------------------------------------------
// Dimension constraints
// ---------------------------------------------------------------------------------------

TEST_F(Constraints, DimensionConstraintsLimitTheWidthAndTheHeight)
{
    struct CASE
    {
        const char *what;
        std::uint16_t flags;
        // The minimum is applied first and the maximum second, so with contradictory limits the
        // maximum decides: 3 columns with limits 10 and 5 become 10, then 5.
        std::int16_t minimum, maximum;
        UI_RECT start, expected;
    } cases[] = {
        {"a minimum widens", DIMC_WIDTH, 10, 0, {5, 3, 9, 3}, {5, 3, 14, 3}},
        {"a maximum narrows", DIMC_WIDTH, 0, 10, {5, 3, 34, 3}, {5, 3, 14, 3}},
        {"no limits", DIMC_WIDTH | DIMC_HEIGHT, 0, 0, {5, 3, 34, 3}, {5, 3, 34, 3}},
        {"within the limits", DIMC_WIDTH, 10, 20, {5, 3, 16, 3}, {5, 3, 16, 3}},
        {"the maximum after the minimum", DIMC_WIDTH, 10, 5, {5, 3, 7, 3}, {5, 3, 9, 3}},
        {"the height", DIMC_HEIGHT, 3, 0, {5, 3, 9, 3}, {5, 3, 9, 5}},
        {"both", DIMC_WIDTH | DIMC_HEIGHT, 2, 4, {5, 3, 34, 3}, {5, 3, 8, 4}},
        {"no flags", 0, 10, 20, {5, 3, 9, 3}, {5, 3, 9, 3}},
        // A negative limit is no limit: it would turn the rectangle inside out.
        {"a negative maximum", DIMC_WIDTH | DIMC_HEIGHT, 0, -3, {5, 3, 9, 3}, {5, 3, 9, 3}},
        {"a negative minimum", DIMC_WIDTH, -3, 0, {5, 3, 9, 3}, {5, 3, 9, 3}},
    };
    // The left and top edges stay and the right and bottom ones move. With both flags and limits 2
    // to 4, a 30 x 1 object at (5, 3) becomes 4 columns by 2 lines, which is {5, 3, 8, 4}.
    for (const CASE &c : cases)
    {
        const UI_RECT r = Applied(textScreen, 0, c.start, Limit(c.flags, c.minimum, c.maximum));
        EXPECT_EQ(r, c.expected) << c.what << ": " << Describe(r);
    }
}

TEST_F(Constraints, DimensionLimitsAreInTheObjectsUnitsOnAGraphicsDisplay)
{
    struct CASE
    {
        const char *what;
        std::uint16_t objectFlags;
        UI_RECT start;
        // Counted in the object's units: 5 cells, 50 mini-cells and 40 pixels are all 40 pixels
        // wide, so each case ends at 16 + 40 - 1 = 55.
        std::int16_t maximum;
        UI_RECT expected;
    } cases[] = {
        {"cells", 0, {2, 1, 11, 1}, 5, {16, 18, 55, 29}},
        {"mini-cells", OBJF_MINICELL, {20, 10, 119, 19}, 50, {16, 16, 55, 31}},
        {"pixels", OBJF_PIXEL, {16, 16, 95, 31}, 40, {16, 16, 55, 31}},
    };
    for (const CASE &c : cases)
    {
        const UI_RECT r = Applied(graphicsScreen, c.objectFlags, c.start, Limit(DIMC_WIDTH, 0, c.maximum));
        EXPECT_EQ(r, c.expected) << c.what << ": " << Describe(r);
    }
}

// ---------------------------------------------------------------------------------------
// Relative constraints
// ---------------------------------------------------------------------------------------

TEST_F(Constraints, RelativeConstraintsPlaceEdgesAtAFractionOfTheParent)
{
    // An 80 x 25 client area; the object starts 10 columns wide at (5, 3).
    struct CASE
    {
        const char *what;
        std::uint16_t flags;
        // The offset is added to the computed position even when measuring from the far side.
        // Right at 10 of 100 with -1 gives 80 - 8 - 1 = 71.
        std::int16_t numerator, denominator, offset;
        UI_RECT start, expected;
    } cases[] = {
        {"left at half", ATCH_LEFT, 50, 100, 0, {5, 3, 14, 3}, {40, 3, 49, 3}},
        {"left at half, centred", ATCH_LEFT | RELC_CENTER_H, 50, 100, 0, {5, 3, 14, 3}, {35, 3, 44, 3}},
        {"centred alone", RELC_CENTER_H, 50, 100, 0, {5, 3, 14, 3}, {35, 3, 44, 3}},
        {"centred, odd width", RELC_CENTER_H, 50, 100, 0, {5, 3, 15, 3}, {35, 3, 45, 3}},
        {"left with an offset", ATCH_LEFT, 50, 100, 2, {5, 3, 14, 3}, {42, 3, 51, 3}},
        {"left from the far side", ATCH_LEFT | ATCH_OPPOSITE, 25, 100, 0, {5, 3, 14, 3}, {60, 3, 69, 3}},
        {"right at half", ATCH_RIGHT, 50, 100, 0, {5, 3, 14, 3}, {31, 3, 40, 3}},
        {"right at half, stretched", ATCH_RIGHT | ATCH_STRETCH, 50, 100, 0, {5, 3, 14, 3}, {5, 3, 40, 3}},
        {"right from the far side", ATCH_RIGHT | ATCH_OPPOSITE, 10, 100, -1, {5, 3, 14, 3}, {62, 3, 71, 3}},
        {"top at a third, truncated", ATCH_TOP, 1, 3, 0, {5, 3, 14, 4}, {5, 8, 14, 9}},
        {"bottom from the far side", ATCH_BOTTOM | ATCH_OPPOSITE, 20, 100, 0, {5, 3, 14, 4}, {5, 19, 14, 20}},
        {"centred vertically", RELC_CENTER_V, 50, 100, 0, {5, 3, 14, 5}, {5, 11, 14, 13}},
        {"a height of 0 counts as a line",
         ATCH_TOP | RELC_CENTER_V,
         50,
         100,
         0,
         {5, 3, 14, 2},
         {5, 12, 14, 12}},
        {"centred both ways", RELC_CENTER_H | RELC_CENTER_V, 50, 100, 1, {5, 3, 14, 3}, {36, 13, 45, 13}},
        // Without a denominator there is no fraction: nothing moves.
        {"a denominator of 0", ATCH_LEFT | RELC_CENTER_V, 50, 0, 0, {5, 3, 14, 3}, {5, 3, 14, 3}},
    };
    // Fractions are taken of the full size and truncated: a third of 25 lines is 8. Centring then
    // moves back by half the object's size, also truncated, so widths 10 and 11 both start at 40 -
    // 5 = 35. Unlike an attachment's far side, which is column 79, the far side here is 80, so a
    // quarter from the right is 80 - 20 = 60.
    for (const CASE &c : cases)
    {
        const UI_RECT r =
            Applied(textScreen, 0, c.start, Relative(c.flags, c.numerator, c.denominator, c.offset));
        EXPECT_EQ(r, c.expected) << c.what << ": " << Describe(r);
    }
}

TEST_F(Constraints, RelativeOffsetsArePlainCellsWhateverTheObjectsUnits)
{
    // 640 x 480 pixels: half is 320, and an offset of 2 is 16 pixels for every object.
    struct CASE
    {
        const char *what;
        std::uint16_t objectFlags;
        UI_RECT start, expected;
    } cases[] = {
        {"cells", 0, {2, 1, 11, 1}, {336, 18, 415, 29}},
        {"mini-cells", OBJF_MINICELL, {20, 10, 119, 19}, {336, 16, 415, 31}},
        {"pixels", OBJF_PIXEL, {16, 16, 95, 31}, {336, 16, 415, 31}},
    };
    // All cases start at 320 + 2 * 8 = 336 and end 80 pixels later at 415. The offset is not
    // scaled by the object's units, unlike that of an attachment. The vertical edges differ only
    // through the start regions, as ATCH_LEFT does not touch them.
    for (const CASE &c : cases)
    {
        const UI_RECT r = Applied(graphicsScreen, c.objectFlags, c.start, Relative(ATCH_LEFT, 50, 100, 2));
        EXPECT_EQ(r, c.expected) << c.what << ": " << Describe(r);
    }
}

TEST_F(Constraints, AnObjectWithoutParentIsMeasuredAgainstTheScreen)
{
    // With neither parent nor window, the display is where the constraint gets its measure from,
    // so it must be set before Apply runs.
    UI_WINDOW_OBJECT::display = &textScreen;
    struct CASE
    {
        const char *what;
        // A function rather than a finished constraint, because each pass of the loop has an
        // object of its own to point to.
        std::function<UI_CONSTRAINT *(UI_WINDOW_OBJECT *)> make;
        UI_RECT expected;
    } cases[] = {
        {"attachment",
         [](UI_WINDOW_OBJECT *o) { return new UI_ATTACHMENT(o, ATCH_RIGHT, 2); },
         {68, 3, 77, 3}},
        {"relative",
         [](UI_WINDOW_OBJECT *o) { return new UI_RELATIVE_CONSTRAINT(o, ATCH_TOP, 50, 100, 0); },
         {5, 12, 14, 12}},
    };
    for (const CASE &c : cases)
    {
        UI_WINDOW_OBJECT object(5, 3, 10, 1, 0, 0);
        // No manager takes this constraint, so the test owns it. Declared after the object, it is
        // destroyed before the object it points to.
        std::unique_ptr<UI_CONSTRAINT> constraint(c.make(&object));
        // Apply is called directly, with no manager to call it. The attachment gives 79 - 2 = 77
        // for the right edge, and the relative constraint 25 * 50 / 100 = 12 for the top.
        constraint->Apply();
        EXPECT_EQ(object.relativeRegion, c.expected) << c.what << ": " << Describe(object.relativeRegion);
        EXPECT_TRUE(object.status & OBJS_REDRAW) << c.what;
    }
}

// ---------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------

TEST_F(Constraints, TheChangedRelativeRegionBecomesTheRegionInTheSamePass)
{
    // A window at (10, 2) whose frame leaves a client area of 38 x 10 inside it.
    UIW_WINDOW window(10, 2, 40, 12, 0, 0);
    // The frame takes a cell on each side, so the client area begins at (11, 3) on the screen and
    // its last cell is (37, 9) in its own coordinates.
    auto *frame = new RECORDER(u"frame", ID_BORDER, OBJF_SUPPORT, OBJA_FRAME, {1, 1, 38, 10});
    window.AddObject(frame);
    auto *object = new RECORDER(u"object", 0, 0, 0, {1, 1, 10, 1});
    window.AddObject(object);
    auto *manager = new UI_GEOMETRY_MANAGER;
    window.AddObject(manager);
    // The constraint comes after the manager has joined the window but before Show, so the first
    // layout already sees it.
    manager->AddConstraint(new UI_ATTACHMENT(object, ATCH_RIGHT | ATCH_BOTTOM, 1));
    Show(window, textScreen);

    // Relative to the client area: the right edge is 37 - 1 = 36 and the bottom 9 - 1 = 8.
    EXPECT_EQ(object->relativeRegion, (UI_RECT{27, 8, 36, 8})) << Describe(object->relativeRegion);
    // The same place on the screen, with (11, 3) added. If the region were worked out only from
    // the old relative region, it would still be {12, 4, 21, 4}.
    EXPECT_EQ(object->region, (UI_RECT{38, 11, 47, 11})) << Describe(object->region);
    EXPECT_TRUE(object->status & OBJS_REDRAW);
}

TEST_F(Constraints, ConstraintsApplyInListOrderEachSeeingTheEarlierOnes)
{
    struct CASE
    {
        const char *what;
        // Widening moves only the right edge and attaching moves the whole object, so the order
        // shows in the result. Limit first: 5 to 24, then moved to 60 to 79. Attachment first: 70
        // to 79, then widened to 89, past the edge of the window.
        bool limitFirst;
        UI_RECT expected;
    } cases[] = {
        {"widened, then attached to the right", true, {60, 3, 79, 3}},
        {"attached to the right, then widened", false, {70, 3, 89, 3}},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW window(0, 0, 80, 25, 0, 0);
        auto *object = new RECORDER(u"object", 0, 0, 0, {5, 3, 14, 3});
        window.AddObject(object);
        auto *manager = new UI_GEOMETRY_MANAGER;
        window.AddObject(manager);
        // Both constraints are made in the same order in either case, so the order of the
        // AddConstraint calls below is the one difference.
        UI_CONSTRAINT *limit = new UI_DIMENSION_CONSTRAINT(object, DIMC_WIDTH, 20, 0);
        UI_CONSTRAINT *attach = new UI_ATTACHMENT(object, ATCH_RIGHT, 0);
        manager->AddConstraint(c.limitFirst ? limit : attach);
        manager->AddConstraint(c.limitFirst ? attach : limit);
        Show(window, textScreen);
        EXPECT_EQ(object->relativeRegion, c.expected) << c.what << ": " << Describe(object->relativeRegion);
    }
}

TEST_F(Constraints, SizingTheWindowAppliesTheConstraintsAgain)
{
    SCENE scene = Build(textScreen, 0, {5, 3, 14, 3}, Attach(ATCH_RIGHT | ATCH_BOTTOM, 2, false));
    // Added after Build has shown the window, so it takes effect at the next SYS_RELAYOUT without
    // another set-up, since it already has its object pointer.
    auto *centred = new UI_RELATIVE_CONSTRAINT(scene.reference, RELC_CENTER_H, 50, 100, 0);
    scene.manager->AddConstraint(centred);
    scene.window->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    EXPECT_EQ(scene.object->region, (UI_RECT{68, 22, 77, 22})) << Describe(scene.object->region);

    // The last size is the first one again and must give the first positions: nothing may build up
    // from one layout to the next. In the 20 x 5 window at (20, 5) the object's right edge is 19 -
    // 2 = 17 in the window and 37 on the screen. The reference starts at 10 - 5 = 5, which is 25
    // on the screen.
    struct CASE
    {
        UI_RECT windowArea;
        UI_RECT object, reference;
    } sizes[] = {
        {{0, 0, 59, 14}, {48, 12, 57, 12}, {25, 5, 35, 7}},
        {{20, 5, 39, 9}, {28, 7, 37, 7}, {25, 10, 35, 12}},
        {{0, 0, 79, 24}, {68, 22, 77, 22}, {35, 5, 45, 7}},
    };
    for (const CASE &c : sizes)
    {
        // Writing the region does not move the objects; the SYS_RELAYOUT event that follows does
        // the work.
        scene.window->relativeRegion = c.windowArea;
        scene.window->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
        EXPECT_EQ(scene.object->region, c.object)
            << Describe(c.windowArea) << ": " << Describe(scene.object->region);
        EXPECT_EQ(scene.reference->region, c.reference)
            << Describe(c.windowArea) << ": " << Describe(scene.reference->region);
    }
}

TEST_F(Constraints, ObjectsAreFoundByNumberIdWhenTheWindowIsSetUp)
{
    // Constraints as a load leaves them: number ids, no pointers.
    SCENE scene = Build(textScreen, 0, {5, 3, 14, 3}, nullptr);
    auto *attach = new UI_ATTACHMENT(nullptr, ATCH_LEFT | ATCH_OPPOSITE, 1);
    std::uint16_t id = 5;
    attach->Query(QUERY_SET_CONSTRAINT_NUMBER_ID, &id);
    attach->referenceNumberId = 6;
    auto *lost = new UI_DIMENSION_CONSTRAINT(nullptr, DIMC_WIDTH, 30, 0);
    // The variable is used again for the second constraint. The first must have copied its 5 by
    // now, or it would search for 99 as well.
    id = 99; // no such object
    lost->Query(QUERY_SET_CONSTRAINT_NUMBER_ID, &id);
    scene.manager->AddConstraint(attach);
    scene.manager->AddConstraint(lost);

    // Before the set-up nothing is found, and nothing moves.
    scene.window->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    // A relayout applies constraints but does not search for objects. One without an object
    // pointer is passed over.
    EXPECT_EQ(attach->object, nullptr);
    EXPECT_EQ(scene.object->relativeRegion, (UI_RECT{5, 3, 14, 3}));

    // Showing the window again runs the set-up, which turns number ids into pointers, and then the
    // layout that uses them.
    Show(*scene.window, textScreen);
    EXPECT_EQ(attach->object, scene.object);
    EXPECT_EQ(attach->reference, scene.reference);
    // An id that matches nothing leaves the pointer null, and the constraint does nothing. The
    // other constraint still works.
    EXPECT_EQ(lost->object, nullptr);
    // One column right of the reference's right edge, 20 + 1 = 21, and still 10 wide.
    EXPECT_EQ(scene.object->relativeRegion, (UI_RECT{21, 3, 30, 3}))
        << Describe(scene.object->relativeRegion);
    // The manager's own search leaves it unmarked.
    EXPECT_FALSE(scene.manager->status & OBJS_IN_CALLBACK);
}

TEST_F(Constraints, ObjectsInNestedWindowsAreFoundToo)
{
    UIW_WINDOW window(0, 0, 80, 25, 0, 0);
    // The manager sits in the outer window and the object in this one, so a search of the outer
    // window's direct children would not find number 9.
    auto *nested = new UIW_WINDOW(0, 0, 40, 10, 0, 0);
    auto *object = new RECORDER(u"object", 0, 0, 0, {1, 1, 10, 1});
    object->SetNumberId(9);
    nested->AddObject(object);
    window.AddObject(nested);
    auto *manager = new UI_GEOMETRY_MANAGER;
    window.AddObject(manager);
    auto *attach = new UI_ATTACHMENT(nullptr, ATCH_RIGHT, 0);
    attach->objectNumberId = 9;
    manager->AddConstraint(attach);
    Show(window, textScreen);

    EXPECT_EQ(attach->object, object);
    // Measured in the object's own parent.
    EXPECT_EQ(object->relativeRegion, (UI_RECT{30, 1, 39, 1})) << Describe(object->relativeRegion);
}

// ---------------------------------------------------------------------------------------
// Objects that leave the window
// ---------------------------------------------------------------------------------------

TEST_F(Constraints, AReferenceThatIsDeletedIsForgottenAndTheParentTakesItsPlace)
{
    SCENE scene = Build(textScreen, 0, {5, 3, 14, 3}, Attach(ATCH_LEFT | ATCH_OPPOSITE, 1, true));
    // The cast is right because Build put one constraint in the list, the attachment made by
    // Attach.
    auto *attach = static_cast<UI_ATTACHMENT *>(scene.manager->first);
    EXPECT_EQ(scene.object->relativeRegion, (UI_RECT{21, 3, 30, 3}));

    // RemoveObject takes the object out of the window without deleting it, so the delete is the
    // test's own. scene.reference must not be followed afterwards.
    scene.window->RemoveObject(scene.reference);
    delete scene.reference;
    scene.window->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));

    // As after a load that does not find the reference: opposite to the parent's right.
    EXPECT_EQ(scene.object->relativeRegion, (UI_RECT{78, 3, 87, 3}))
        << Describe(scene.object->relativeRegion);
    EXPECT_EQ(attach->Query(QUERY_GET_REFERENCE, nullptr), nullptr);
    EXPECT_EQ(attach->referenceNumberId, 6); // as stored, for the next set-up to look for

    // Set up again, the constraint finds the object that now carries the number.
    auto *successor = new RECORDER(u"successor", 0, 0, 0, {30, 10, 39, 10});
    // The number is set before the window is shown again, as that is when the search by id takes
    // place.
    successor->SetNumberId(6);
    scene.window->AddObject(successor);
    Show(*scene.window, textScreen);
    EXPECT_EQ(attach->reference, successor);
    // One column right of the successor, whose right edge is 39.
    EXPECT_EQ(scene.object->relativeRegion, (UI_RECT{40, 3, 49, 3}))
        << Describe(scene.object->relativeRegion);
}

TEST_F(Constraints, AConstrainedObjectThatIsDeletedIsNoLongerTouched)
{
    SCENE scene = Build(textScreen, 0, {5, 3, 14, 3}, Limit(DIMC_WIDTH, 20, 0));
    auto *limit = static_cast<UI_CONSTRAINT *>(scene.manager->first);
    // This one holds both objects the other way round, so that after DeleteAll a constrained
    // object and a reference are both gone from the same constraint.
    scene.manager->AddConstraint(new UI_ATTACHMENT(scene.reference, scene.object, ATCH_LEFT, 0));

    scene.window->DeleteAll(); // both objects go; the manager stays
    scene.window->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    UI_WINDOW_OBJECT *known = scene.reference; // any value: must not be read
    // The request must write null over the value passed in, not leave it as it was, so the
    // variable starts out non-null.
    EXPECT_EQ(limit->Query(QUERY_GET_CONSTRAINT_OBJECT, &known), &known);
    EXPECT_EQ(known, nullptr);
    // As with a lost reference, the number stays when the pointer is dropped, so a later set-up
    // can search for it.
    EXPECT_EQ(limit->objectNumberId, 5);
}

TEST_F(Constraints, AnObjectMovedToAnotherWindowIsNoLongerConstrainedHere)
{
    SCENE scene = Build(textScreen, 0, {5, 3, 14, 3}, Attach(ATCH_RIGHT, 0, false));
    UIW_WINDOW other(0, 0, 80, 25, 0, 0);
    scene.window->RemoveObject(scene.object);
    // The other window now owns the object and deletes it.
    other.AddObject(scene.object);
    // Placed away from the right edge on purpose: if the first window's attachment still held it,
    // the relayout would move it to 70 to 79.
    scene.object->relativeRegion = {1, 1, 10, 1};
    scene.window->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    EXPECT_EQ(scene.object->relativeRegion, (UI_RECT{1, 1, 10, 1}));
}

// ---------------------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------------------

TEST_F(Constraints, EachKindAnswersItsFlagWordWhateverTheClassId)
{
    UI_WINDOW_OBJECT object(0, 0, 10, 1, 0, 0);
    UI_ATTACHMENT attach(&object, ATCH_LEFT, 1);
    UI_DIMENSION_CONSTRAINT limit(&object, DIMC_WIDTH, 1, 2);
    UI_RELATIVE_CONSTRAINT relative(&object, RELC_CENTER_H, 1, 2, 3);
    struct CASE
    {
        const char *what;
        UI_CONSTRAINT *constraint;
        // Points at the flag word inside the constraint itself, so the loop can compare it with
        // the address Query returns and see each change directly.
        std::uint16_t *word;
    } cases[] = {
        {"attachment", &attach, &attach.attachFlags},
        {"dimension", &limit, &limit.dimensionFlags},
        {"relative", &relative, &relative.relativeFlags},
    };
    for (const CASE &c : cases)
    {
        const std::uint16_t before = *c.word;
        // With null data the request returns the address of the live word; with a pointer it
        // copies the value there and returns that pointer. The class id argument differs from call
        // to call and must make no difference.
        EXPECT_EQ(c.constraint->Query(QUERY_GET_FLAGS, nullptr, 0), c.word) << c.what;
        std::uint16_t bits = 0x0030;
        c.constraint->Query(QUERY_SET_FLAGS, &bits, ID_WINDOW);
        EXPECT_EQ(*c.word, before | 0x0030) << c.what;
        // Clears the kind's original flag and one of the two bits just added. What remains is
        // 0x0020, which shows that set and clear change just the bits they are given.
        bits = static_cast<std::uint16_t>(before | 0x0010);
        c.constraint->Query(QUERY_CLEAR_FLAGS, &bits, ID_ATTACHMENT);
        EXPECT_EQ(*c.word, 0x0020) << c.what;
        std::uint16_t read = 0;
        EXPECT_EQ(c.constraint->Query(QUERY_GET_FLAGS, &read, ID_WINDOW_OBJECT), &read) << c.what;
        EXPECT_EQ(read, 0x0020) << c.what;
    }
}

TEST_F(Constraints, TheKindsGetAndSetTheirValues)
{
    UI_WINDOW_OBJECT object(0, 0, 10, 1, 0, 0);
    object.SetNumberId(12);
    // The constraints start without an object, so the number ids found later can only come from
    // the requests that set the pointers.
    UI_ATTACHMENT attach(nullptr, 0, 0);
    UI_DIMENSION_CONSTRAINT limit(nullptr, 0, 0, 0);
    UI_RELATIVE_CONSTRAINT relative(nullptr, 0, 1, 1, 0);
    struct CASE
    {
        const char *what;
        UI_CONSTRAINT *constraint;
        std::int16_t get, set;
        std::int16_t *field;
    } cases[] = {
        {"offset", &attach, QUERY_GET_OFFSET, QUERY_SET_OFFSET, &attach.offset},
        {"maximum", &limit, QUERY_GET_MAXIMUM, QUERY_SET_MAXIMUM, &limit.maximum},
        {"minimum", &limit, QUERY_GET_MINIMUM, QUERY_SET_MINIMUM, &limit.minimum},
        {"numerator", &relative, QUERY_GET_NUMERATOR, QUERY_SET_NUMERATOR, &relative.numerator},
        {"denominator", &relative, QUERY_GET_DENOMINATOR, QUERY_SET_DENOMINATOR, &relative.denominator},
    };
    for (const CASE &c : cases)
    {
        // A negative value is stored unchanged, even as a limit or a denominator. Whether it has
        // an effect is decided when the constraint is applied, not here.
        std::int16_t value = -7;
        EXPECT_EQ(c.constraint->Query(c.set, &value), &value) << c.what;
        EXPECT_EQ(*c.field, -7) << c.what;
        std::int16_t read = 0;
        EXPECT_EQ(c.constraint->Query(c.get, &read), &read) << c.what;
        EXPECT_EQ(read, -7) << c.what;
        EXPECT_EQ(c.constraint->Query(c.get, nullptr), c.field) << c.what;
    }

    // The object and the reference, with the number ids that follow them.
    for (UI_CONSTRAINT *constraint :
         {static_cast<UI_CONSTRAINT *>(&attach), static_cast<UI_CONSTRAINT *>(&limit)})
    {
        // Setting the object also takes over its number id, 12 here, so pointer and id agree.
        constraint->Query(QUERY_SET_CONSTRAINT_OBJECT, &object);
        EXPECT_EQ(constraint->object, &object);
        EXPECT_EQ(constraint->Query(QUERY_GET_CONSTRAINT_OBJECT, nullptr), &object);
        std::uint16_t id = 0;
        constraint->Query(QUERY_GET_CONSTRAINT_NUMBER_ID, &id);
        EXPECT_EQ(id, 12);
    }
    attach.Query(QUERY_SET_REFERENCE, &object);
    EXPECT_EQ(attach.Query(QUERY_GET_REFERENCE, nullptr), &object);
    EXPECT_EQ(attach.referenceNumberId, 12);
    // Taking the reference away also takes its number id: the parent from now on.
    attach.Query(QUERY_SET_REFERENCE, nullptr);
    EXPECT_EQ(attach.reference, nullptr);
    // Had the 12 stayed, the next set-up would find the object by it and bring the reference back.
    EXPECT_EQ(attach.referenceNumberId, 0);

    // Another kind's requests are the constraint level's, and that answers none.
    EXPECT_EQ(attach.Query(QUERY_GET_MAXIMUM, nullptr), nullptr);
    EXPECT_EQ(limit.Query(QUERY_GET_REFERENCE, nullptr), nullptr);
    // The relative constraint has an offset field too, but QUERY_GET_OFFSET belongs to the
    // attachment and does not reach it.
    EXPECT_EQ(relative.Query(QUERY_GET_OFFSET, nullptr), nullptr);
    EXPECT_EQ(relative.Query(QUERY_GET_TEXT, nullptr), nullptr);
}

TEST_F(Constraints, ConstructionGivesEachKindItsClassIdAndCreator)
{
    UI_WINDOW_OBJECT object(0, 0, 10, 1, 0, 0);
    UI_CONSTRAINT plain(&object);
    UI_ATTACHMENT attach(&object, &object, ATCH_TOP, 4);
    UI_DIMENSION_CONSTRAINT limit(&object, DIMC_HEIGHT, 2, 3);
    UI_RELATIVE_CONSTRAINT relative(&object, ATCH_LEFT, 1, 4, 5);
    // New is called with null for all arguments, which gives a constraint with default values. The
    // caller owns the result, hence the unique_ptr.
    std::unique_ptr<UI_CONSTRAINT> stored[] = {
        std::unique_ptr<UI_CONSTRAINT>(UI_ATTACHMENT::New(nullptr, nullptr, nullptr, nullptr, nullptr)),
        std::unique_ptr<UI_CONSTRAINT>(
            UI_DIMENSION_CONSTRAINT::New(nullptr, nullptr, nullptr, nullptr, nullptr)),
        std::unique_ptr<UI_CONSTRAINT>(
            UI_RELATIVE_CONSTRAINT::New(nullptr, nullptr, nullptr, nullptr, nullptr)),
    };
    struct CASE
    {
        UI_CONSTRAINT *constraint;
        std::int16_t classId;
        // The function that makes another constraint of the same kind. The plain base class has
        // none, so null is expected there.
        UI_CONSTRAINT_CREATOR creator;
    } cases[] = {
        {&plain, ID_CONSTRAINT, nullptr},
        {&attach, ID_ATTACHMENT, &UI_ATTACHMENT::New},
        {&limit, ID_DIMENSION_CONSTRAINT, &UI_DIMENSION_CONSTRAINT::New},
        {&relative, ID_RELATIVE_CONSTRAINT, &UI_RELATIVE_CONSTRAINT::New},
        {stored[0].get(), ID_ATTACHMENT, &UI_ATTACHMENT::New},
        {stored[1].get(), ID_DIMENSION_CONSTRAINT, &UI_DIMENSION_CONSTRAINT::New},
        {stored[2].get(), ID_RELATIVE_CONSTRAINT, &UI_RELATIVE_CONSTRAINT::New},
    };
    for (const CASE &c : cases)
    {
        // An assertion that ends the test, because the lines below follow the pointer.
        ASSERT_NE(c.constraint, nullptr);
        EXPECT_EQ(c.constraint->objectId, c.classId);
        EXPECT_EQ(c.constraint->Factory(), c.creator) << c.classId;
        EXPECT_EQ(c.constraint->TypeName(), nullptr) << c.classId;
        // Being made does not attach a constraint to a manager, even when it is given an object.
        EXPECT_EQ(c.constraint->manager, nullptr) << c.classId;
        EXPECT_EQ(c.constraint->objectNumberId, 0) << c.classId;
    }
    EXPECT_EQ(attach.reference, &object);
    EXPECT_EQ(attach.attachFlags, ATCH_TOP);
    EXPECT_EQ(attach.offset, 4);
    EXPECT_EQ(limit.minimum, 2);
    EXPECT_EQ(limit.maximum, 3);
    // A stored relative constraint starts at a half.
    auto *read = static_cast<UI_RELATIVE_CONSTRAINT *>(stored[2].get());
    EXPECT_EQ(read->numerator, 50);
    EXPECT_EQ(read->denominator, 100);
    EXPECT_EQ(read->relativeFlags, 0);
    EXPECT_EQ(read->offset, 0);

    // SetManager with null only reads.
    UI_GEOMETRY_MANAGER manager;
    EXPECT_EQ(plain.SetManager(&manager), &manager);
    // Null therefore cannot be used to take a constraint away from its manager; the earlier one is
    // still returned.
    EXPECT_EQ(plain.SetManager(nullptr), &manager);
}

} // namespace
