#include "graphics/lib/gfx_draw.hpp"
#include "graphics/lib/gfx_files.hpp"
#include "graphics/lib/gfx_modes.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "tests/graphics/lib/graphics_machine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

struct MODE_CASE
{
    const char *name;
    std::uint16_t request;
    std::int16_t colour; // a colour number other than 0 that the mode has
};
const MODE_CASE modeCases[] = {
    {"planar, sixteen colours", GFX_CLASS_VGA, 13},
    {"planar, 640 x 350", GFX_CLASS_EGA, 9},
    {"256 colours", GFX_CLASS_256, 200},
    {"CGA two colours", GFX_CLASS_CGA, 1},
    {"CGA four colours", GFX_BIOS_MODE + 4, 2},
    {"rows in quarters", GFX_CLASS_MODE_8, 1},
};

using PIXELS = std::set<std::pair<int, int>>;

struct DRAW_FIXTURE : ::testing::Test
{
    GRAPHICS_MACHINE machine;

    void SetUp() override { ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1); }

    int Pixel(int x, int y) { return machine.host.PixelValue(x, y); }
    // The pixels of the rectangle that are not 0.
    PIXELS Set(int x1, int y1, int x2, int y2)
    {
        PIXELS set;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (Pixel(x, y) != 0) set.insert({x, y});
        return set;
    }
    PIXELS Screen() { return Set(0, 0, gfxState.maxX, gfxState.maxY); }
    void Clear() { GfxDrawBox(0, 0, gfxState.maxX, gfxState.maxY, GFX_NO_OUTLINE | GFX_FILL_SOLID | 0); }
    // The pixels of a row as text: '.' for 0, '#' for anything else.
    std::string Row(int y, int x1, int x2)
    {
        std::string text;
        for (int x = x1; x <= x2; ++x)
            text += Pixel(x, y) == 0 ? '.' : '#';
        return text;
    }
};

// [SECTION] Pixels, lines and boxes in every layout

TEST_F(DRAW_FIXTURE, FiguresAreDrawnInEveryLayout)
{
    for (const MODE_CASE &m : modeCases)
    {
        SCOPED_TRACE(m.name);
        ASSERT_EQ(GfxSetMode(m.request), 1);
        const std::int16_t value = GfxMapColor(m.colour);
        EXPECT_EQ(GfxPutPixel(3, 4, static_cast<std::uint16_t>(m.colour)), 1);
        EXPECT_EQ(Pixel(3, 4), value);
        EXPECT_EQ(GfxGetPixel(3, 4), value);
        EXPECT_EQ(GfxDrawLine(10, 10, 30, 20, static_cast<std::uint16_t>(m.colour)), 21);
        EXPECT_EQ(Pixel(10, 10), value);
        EXPECT_EQ(Pixel(30, 20), value);
        EXPECT_EQ(Pixel(20, 15), value);
        GfxDrawBox(40, 5, 60, 25, static_cast<std::uint16_t>(GFX_FILL_SOLID | m.colour));
        EXPECT_EQ(Pixel(40, 5), value);
        EXPECT_EQ(Pixel(50, 15), value);
        EXPECT_EQ(Pixel(61, 15), 0);
        EXPECT_EQ(GfxDrawEllipse(100, 50, 20, 10, static_cast<std::uint16_t>(GFX_FILL_SOLID | m.colour)), 1);
        EXPECT_EQ(Pixel(120, 50), value);
        EXPECT_EQ(Pixel(100, 40), value);
        EXPECT_EQ(Pixel(100, 50), value);
        EXPECT_EQ(Pixel(121, 50), 0);
        // By xor the same figure takes the screen back.
        GfxDrawLine(10, 10, 30, 20, static_cast<std::uint16_t>(GFX_XOR | m.colour));
        EXPECT_EQ(Pixel(20, 15), 0);
        ASSERT_EQ(GfxSetMode(GFX_CLASS_TEXT), 1);
    }
}

TEST_F(DRAW_FIXTURE, KeepMeansTheDefaultForegroundAndTheCurrentPointFollows)
{
    GfxDrawLine(5, 5, 9, 5, GFX_KEEP);
    EXPECT_EQ(Pixel(7, 5), 7);
    EXPECT_EQ(gfxState.currentPoint.deviceX, 9);
    GfxDrawLineRel(0, 4, 2); // from (9, 5) to (9, 9)
    EXPECT_EQ(Pixel(9, 9), 2);
    GfxDrawLineTo(12, 9, 3);
    EXPECT_EQ(Pixel(12, 9), 3);
    EXPECT_EQ(GfxPutPixelRel(1, 1, 4), 1);
    EXPECT_EQ(Pixel(13, 10), 4);
}

// [SECTION] Lines

TEST_F(DRAW_FIXTURE, LinesAreCutAtTheClipRectangle)
{
    GfxSetClip(10, 10, 50, 40);
    struct CASE
    {
        std::int16_t x1, y1, x2, y2;
        std::int32_t pixels;
    };
    const CASE cases[] = {
        {0, 0, 60, 60, 31},     // the diagonal from (10, 10) to (40, 40)
        {60, 60, 0, 0, 31},     // the same, given backwards
        {0, 20, 100, 20, 41},   // a run across the whole clip
        {30, 0, 30, 100, 31},   // a vertical run
        {0, 0, 100, 5, 0},      // wholly above
        {60, 0, 70, 100, 0},    // wholly right of it
        {20, 20, 30, 25, 11},   // wholly inside
        {-30000, 25, 30000, 25, 41},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " - " + std::to_string(c.x2) + "," +
                     std::to_string(c.y2));
        Clear();
        EXPECT_EQ(GfxDrawLine(c.x1, c.y1, c.x2, c.y2, 5), c.pixels);
        GfxClipToScreen();
        const PIXELS drawn = Screen();
        GfxSetClip(10, 10, 50, 40);
        EXPECT_EQ(static_cast<std::int32_t>(drawn.size()), c.pixels);
        for (const auto &p : drawn)
            EXPECT_TRUE(p.first >= 10 && p.first <= 50 && p.second >= 10 && p.second <= 40)
                << p.first << "," << p.second;
    }
    GfxClipToScreen();
    Clear();
    GfxSetClip(10, 10, 50, 40);
    GfxDrawLine(0, 0, 60, 60, 5);
    EXPECT_EQ(Pixel(10, 10), 5);
    EXPECT_EQ(Pixel(40, 40), 5);
}

TEST_F(DRAW_FIXTURE, DashesRunFromTheCallersFirstPoint)
{
    GfxSetLinePattern(0x5555);
    struct CASE
    {
        std::int16_t x1, y1, x2, y2;
    };
    // Each line and the same line given the other way round.
    const CASE cases[] = {{0, 10, 20, 10}, {0, 0, 20, 7}, {3, 0, 8, 30}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1));
        Clear();
        GfxDrawLine(c.x1, c.y1, c.x2, c.y2, GFX_LINE_PATTERNED | 5);
        const PIXELS forward = Screen();
        Clear();
        GfxDrawLine(c.x2, c.y2, c.x1, c.y1, GFX_LINE_PATTERNED | 5);
        const PIXELS backward = Screen();
        // The first pixel of 0x5555 is off, the second on, from whichever end.
        EXPECT_EQ(backward.count({c.x2, c.y2}), 0u);
        EXPECT_EQ(forward.count({c.x1, c.y1}), 0u);
        // The mirror of the forward line along its own length.
        PIXELS mirrored;
        const int length = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
        for (const auto &p : forward)
        {
            const int i = std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1) ? std::abs(p.first - c.x1) : std::abs(p.second - c.y1);
            EXPECT_EQ(i % 2, 1);
            (void)length;
        }
        for (const auto &p : backward)
        {
            const int i = std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1) ? std::abs(p.first - c.x2) : std::abs(p.second - c.y2);
            EXPECT_EQ(i % 2, 1) << p.first << "," << p.second;
        }
        EXPECT_FALSE(backward.empty());
    }
    Clear();
    GfxSetLinePattern(0x8000);
    GfxDrawLine(0, 5, 40, 5, GFX_LINE_PATTERNED | 5);
    EXPECT_EQ(Row(5, 0, 40), "#...............#...............#........");
}

// [SECTION] Boxes

TEST_F(DRAW_FIXTURE, BoxOutlinesAndFills)
{
    // One row high: the top edge alone.
    GfxDrawBox(10, 10, 20, 10, 5);
    EXPECT_EQ(Row(10, 9, 21), ".###########.");
    EXPECT_EQ(Row(11, 9, 21), ".............");
    // Two rows high: the top and bottom edges, no side edges over their ends, so that an
    // outline drawn by xor keeps its corners.
    GfxDrawBox(10, 30, 14, 31, GFX_XOR | 5);
    EXPECT_EQ(Row(30, 9, 15), ".#####.");
    EXPECT_EQ(Row(31, 9, 15), ".#####.");
    GfxDrawBox(10, 30, 14, 31, GFX_XOR | 5);
    EXPECT_TRUE(Set(10, 30, 14, 31).empty());
    // One column wide: its one side once, so that by xor it shows whole and goes again.
    GfxDrawBox(50, 30, 50, 40, GFX_XOR | 5);
    EXPECT_EQ(Set(49, 29, 51, 41).size(), 11u);
    GfxDrawBox(50, 30, 50, 40, GFX_XOR | 5);
    EXPECT_TRUE(Set(49, 29, 51, 41).empty());
    // Corners in any order; an outline in 5 around a fill in 6.
    GfxSetFillColor(6);
    GfxDrawBox(34, 24, 30, 20, GFX_FILL_SOLID | 5);
    EXPECT_EQ(Pixel(30, 20), 5);
    EXPECT_EQ(Pixel(34, 24), 5);
    EXPECT_EQ(Pixel(30, 22), 5);
    EXPECT_EQ(Pixel(32, 22), 6);
    EXPECT_EQ(Pixel(33, 23), 6);
    // No outline in the fill's own colour: the whole box is filled.
    GfxSetFillColor(GFX_KEEP);
    GfxDrawBox(40, 20, 44, 24, GFX_NO_OUTLINE | GFX_FILL_SOLID | 3);
    EXPECT_EQ(Set(40, 20, 44, 24).size(), 25u);
    // Wholly outside the clip: nothing.
    GfxSetClip(0, 0, 5, 5);
    GfxDrawBox(50, 50, 60, 60, GFX_FILL_SOLID | 5);
    GfxClipToScreen();
    EXPECT_TRUE(Set(45, 45, 65, 65).empty());
}

TEST_F(DRAW_FIXTURE, ADashedBoxContinuesItsPatternAroundTheCorners)
{
    GfxSetLinePattern(0xF0F0); // four on, four off
    GfxDrawBox(10, 10, 19, 15, GFX_LINE_PATTERNED | 5);
    // The edges in their order, top, right, bottom and left, each from its top or left end.
    std::vector<std::pair<int, int>> perimeter;
    for (int x = 10; x <= 19; ++x) perimeter.push_back({x, 10});
    for (int y = 11; y <= 14; ++y) perimeter.push_back({19, y});
    for (int x = 10; x <= 19; ++x) perimeter.push_back({x, 15});
    for (int y = 11; y <= 14; ++y) perimeter.push_back({10, y});
    for (std::size_t i = 0; i < perimeter.size(); ++i)
        EXPECT_EQ(Pixel(perimeter[i].first, perimeter[i].second) != 0, (i % 8) < 4)
            << i << ": " << perimeter[i].first << "," << perimeter[i].second;
}

TEST_F(DRAW_FIXTURE, PatternFillsFollowTheScreenGrid)
{
    const std::uint8_t checker[2] = {0xAA, 0x55};
    GFX_FILL_PATTERN_DATA pattern;
    pattern.widthBytes = 1;
    pattern.height = 2;
    pattern.bytes = checker;
    // Transparent background: what was there stays under the 0 bits.
    GfxDrawBox(0, 0, 40, 10, GFX_NO_OUTLINE | GFX_FILL_SOLID | 2);
    GfxSetFillPattern(&pattern, 9, GFX_TRANSPARENT);
    GfxDrawBox(3, 2, 20, 6, GFX_NO_OUTLINE | GFX_FILL_PATTERN | 1);
    for (int y = 3; y <= 5; ++y)
        for (int x = 4; x <= 19; ++x)
            EXPECT_EQ(Pixel(x, y), (x + y) % 2 == 0 ? 9 : 2) << x << "," << y;
    // A background colour of its own replaces the screen.
    GfxSetFillPattern(nullptr, GFX_KEEP, 4);
    GfxDrawBox(21, 2, 38, 6, GFX_NO_OUTLINE | GFX_FILL_PATTERN | 1);
    for (int y = 3; y <= 5; ++y)
        for (int x = 22; x <= 37; ++x)
            EXPECT_EQ(Pixel(x, y), (x + y) % 2 == 0 ? 1 : 4) << x << "," << y;
    // In 256 colours the pattern has a byte per pixel.
    ASSERT_EQ(GfxSetMode(GFX_CLASS_256), 1);
    const std::uint8_t bytes[3] = {1, 0, 0};
    pattern.widthBytes = 3;
    pattern.height = 1;
    pattern.bytes = bytes;
    GfxSetFillPattern(&pattern, 77, GFX_TRANSPARENT);
    GfxDrawBox(0, 0, 30, 4, GFX_NO_OUTLINE | GFX_FILL_PATTERN | 1);
    for (int x = 1; x <= 29; ++x)
        EXPECT_EQ(Pixel(x, 2), x % 3 == 0 ? 77 : 0) << x;
}

// [SECTION] Polygons

// Even-odd inside test and distance to the boundary, for pixels well away from it.
struct REFERENCE_POLYGON
{
    std::vector<std::pair<double, double>> p;

    bool Inside(double x, double y) const
    {
        bool inside = false;
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].second > y) != (p[j].second > y) &&
                x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) + p[i].first)
                inside = !inside;
        return inside;
    }
    double Distance(double x, double y) const
    {
        double best = 1e9;
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        {
            const double ax = p[j].first, ay = p[j].second, bx = p[i].first, by = p[i].second;
            const double dx = bx - ax, dy = by - ay;
            double t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
            t = std::max(0.0, std::min(1.0, t));
            best = std::min(best, std::hypot(x - (ax + t * dx), y - (ay + t * dy)));
        }
        return best;
    }
};

TEST_F(DRAW_FIXTURE, FilledPolygonsCoverTheirInsideOnly)
{
    struct CASE
    {
        const char *name;
        std::vector<std::int16_t> points;
    };
    const CASE cases[] = {
        {"triangle on a flat bottom", {50, 10, 90, 60, 10, 60}},
        {"concave arrow", {10, 10, 100, 40, 10, 70, 40, 40}},
        {"local minimum in the middle", {10, 10, 50, 60, 90, 10, 90, 80, 10, 80}},
        {"steps", {10, 10, 40, 10, 40, 30, 70, 30, 70, 60, 10, 60}},
        {"star (even-odd)", {50, 5, 70, 90, 5, 35, 95, 35, 30, 90}},
        {"closed by the caller", {20, 20, 80, 25, 60, 70, 20, 20}},
        // Horizontal edges at a top and at bottoms, on rows that other edges cross.
        {"notch with flat ends", {0, 0, 90, 0, 90, 80, 60, 80, 60, 40, 30, 40, 30, 80, 0, 80}},
        {"flat bottom beside a peak", {10, 90, 40, 10, 50, 60, 60, 60, 70, 20, 95, 90}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        const auto count = static_cast<std::int16_t>(c.points.size() / 2);
        ASSERT_EQ(GfxDrawPolygon(100, 100, c.points.data(), count, GFX_NO_OUTLINE | GFX_FILL_SOLID | 5), 1);
        REFERENCE_POLYGON reference;
        for (std::size_t i = 0; i + 1 < c.points.size(); i += 2)
            reference.p.push_back({100.0 + c.points[i], 100.0 + c.points[i + 1]});
        for (int y = 95; y <= 200; ++y)
            for (int x = 95; x <= 200; ++x)
            {
                if (reference.Distance(x, y) > 1.5)
                {
                    ASSERT_EQ(Pixel(x, y) != 0, reference.Inside(x, y)) << x << "," << y;
                }
            }
    }
}

TEST_F(DRAW_FIXTURE, AnXorPolygonPutsEveryPixelOnce)
{
    // Filled with an outline: the fill leaves the outline's pixels to it, so nothing is
    // put twice (and cancelled); the bottom row is the outline's.
    const std::int16_t triangle[] = {50, 10, 90, 60, 10, 60};
    GfxDrawPolygon(0, 0, triangle, 3, GFX_XOR | GFX_FILL_SOLID | 5);
    EXPECT_EQ(Row(60, 9, 91), "." + std::string(81, '#') + ".");
    for (int y = 12; y <= 58; ++y)
    {
        const std::string row = Row(y, 0, 100);
        const auto first = row.find('#');
        const auto last = row.rfind('#');
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(row.find('.', first), last + 1 == row.size() ? std::string::npos : last + 1) << y << " " << row;
    }
    // An open outline by xor keeps its inner vertices and both ends.
    Clear();
    const std::int16_t zigzag[] = {0, 0, 10, 10, 20, 0, 30, 10};
    GfxDrawPolygon(200, 100, zigzag, 4, GFX_XOR | 5);
    for (const auto &p : std::vector<std::pair<int, int>>{{200, 100}, {210, 110}, {220, 100}, {230, 110}})
        EXPECT_NE(Pixel(p.first, p.second), 0) << p.first << "," << p.second;
}

TEST_F(DRAW_FIXTURE, FiguresByXorCoverWhatTheyCoverPlainlyAndGoAgain)
{
    // A fill by xor under its outline, and an outline that meets itself, put every pixel
    // once: where the outline lies on a row of the fill (the flat top of an ellipse, the
    // end of a shallow edge) or crosses itself (the radius lines of a pie at the centre
    // and the arc), two puts would cancel and leave a hole.
    const std::int16_t shallow[] = {10, 10, 200, 30, 40, 150};
    struct FIGURE
    {
        const char *name;
        void (*draw)(const std::int16_t *points, std::uint16_t word);
    };
    const FIGURE figures[] = {
        {"flat filled ellipse",
         [](const std::int16_t *, std::uint16_t w) { GfxDrawEllipse(150, 100, 20, 3, GFX_FILL_SOLID | w); }},
        {"filled ellipse",
         [](const std::int16_t *, std::uint16_t w) { GfxDrawEllipse(150, 100, 60, 40, GFX_FILL_SOLID | w); }},
        {"filled triangle",
         [](const std::int16_t *p, std::uint16_t w) { GfxDrawPolygon(0, 0, p, 3, GFX_FILL_SOLID | w); }},
        {"filled pie", [](const std::int16_t *, std::uint16_t w)
         { GfxDrawEllipticPie(150, 100, 20, 12, 300, 1400, GFX_FILL_SOLID | w); }},
        {"pie outline",
         [](const std::int16_t *, std::uint16_t w) { GfxDrawEllipticPie(150, 100, 20, 12, 300, 1400, w); }},
    };
    for (const FIGURE &f : figures)
    {
        SCOPED_TRACE(f.name);
        Clear();
        f.draw(shallow, 5);
        const PIXELS plain = Screen();
        Clear();
        f.draw(shallow, GFX_XOR | 5);
        EXPECT_EQ(Screen(), plain);
        f.draw(shallow, GFX_XOR | 5);
        EXPECT_TRUE(Screen().empty());
    }
}

TEST_F(DRAW_FIXTURE, APolygonWithoutMemoryDrawsNothing)
{
    gfxAllocator.hugeAllocate = [](std::uint32_t, std::uint16_t) -> void * { return nullptr; };
    const std::int16_t triangle[] = {50, 10, 90, 60, 10, 60};
    EXPECT_EQ(GfxDrawPolygon(0, 0, triangle, 3, GFX_FILL_SOLID | 5), 0);
    GfxResetAllocator();
    EXPECT_TRUE(Screen().empty());
}

// [SECTION] Ellipses and circles

TEST_F(DRAW_FIXTURE, EllipseOutlinesLieOnTheEllipseAndPutEachPixelOnce)
{
    struct CASE
    {
        std::int16_t xr, yr;
    };
    const CASE cases[] = {{40, 40}, {60, 20}, {15, 70}, {100, 3}, {0, 10}, {1, 1}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.xr) + " x " + std::to_string(c.yr));
        Clear();
        EXPECT_EQ(GfxDrawEllipse(300, 200, c.xr, c.yr, 5), 1);
        const PIXELS solid = Screen();
        EXPECT_EQ(solid.count({300 + c.xr, 200}), 1u);
        EXPECT_EQ(solid.count({300 - c.xr, 200}), 1u);
        EXPECT_EQ(solid.count({300, 200 - c.yr}), 1u);
        EXPECT_EQ(solid.count({300, 200 + c.yr}), 1u);
        for (const auto &p : solid)
        {
            EXPECT_EQ(solid.count({600 - p.first, p.second}), 1u); // symmetric
            EXPECT_EQ(solid.count({p.first, 400 - p.second}), 1u);
            if (c.xr > 0 && c.yr > 0)
            {
                const double u = (p.first - 300.0) / c.xr, v = (p.second - 200.0) / c.yr;
                EXPECT_NEAR(std::sqrt(u * u + v * v), 1.0, 1.5 / std::min(c.xr, c.yr) + 0.05);
            }
        }
        Clear();
        GfxDrawEllipse(300, 200, c.xr, c.yr, GFX_XOR | 5);
        EXPECT_EQ(Screen(), solid);
    }
}

TEST_F(DRAW_FIXTURE, CirclesFollowTheScreensAspect)
{
    GfxDrawCircle(300, 200, 100, 5);
    EXPECT_NE(Pixel(300, 100), 0);
    EXPECT_NE(Pixel(400, 200), 0);
    ASSERT_EQ(GfxSetMode(GFX_CLASS_EGA), 1); // 640 x 350: 73 % as high
    GfxDrawCircle(300, 170, 100, 5);
    EXPECT_NE(Pixel(300, 170 - 73), 0);
    EXPECT_NE(Pixel(400, 170), 0);
    EXPECT_TRUE(Set(290, 0, 310, 170 - 74).empty());
}

TEST_F(DRAW_FIXTURE, HugeRadiiDoNotOverflow)
{
    // A circle whose centre lies far below the screen: only its top shows.
    EXPECT_EQ(GfxDrawEllipse(320, 30239, 30000, 30000, GFX_FILL_SOLID | 5), 1);
    EXPECT_NE(Pixel(320, 239), 0);
    EXPECT_NE(Pixel(320, 479), 0);
    EXPECT_EQ(Pixel(320, 238), 0);
    EXPECT_EQ(GfxDrawEllipse(-20000, -20000, 100, 100, 5), -1);
    EXPECT_EQ(GfxDrawEllipticPie(320, 30239, 30000, 30000, 0, 1800, GFX_FILL_SOLID | 6), 1);
    EXPECT_EQ(Pixel(320, 300), 6);
}

TEST_F(DRAW_FIXTURE, PatternedEllipsesAreDashed)
{
    GfxSetLinePattern(0xFF00);
    Clear();
    GfxDrawEllipse(300, 200, 50, 50, 5);
    const PIXELS solid = Screen();
    Clear();
    EXPECT_EQ(GfxDrawEllipse(300, 200, 50, 50, GFX_LINE_PATTERNED | 5), 1);
    const PIXELS dashed = Screen();
    EXPECT_GT(dashed.size(), solid.size() / 4);
    EXPECT_LT(dashed.size(), solid.size() * 3 / 4);
    for (const auto &p : dashed)
        EXPECT_EQ(solid.count(p), 1u);
    // Without memory for the dash buffer nothing is drawn.
    Clear();
    gfxAllocator.hugeAllocate = [](std::uint32_t, std::uint16_t) -> void * { return nullptr; };
    EXPECT_EQ(GfxDrawEllipse(300, 200, 50, 50, GFX_LINE_PATTERNED | 5), 0);
    GfxResetAllocator();
    EXPECT_TRUE(Screen().empty());
}

// [SECTION] Arcs and pies

// The angle of an ellipse's point as its figures take it: the parameter of the ellipse
// (x = cos × x radius, y = sin × y radius), in tenths of a degree.
double AngleOf(const std::pair<int, int> &p, int cx, int cy, double xr, double yr)
{
    double a = std::atan2((cy - p.second) / yr, (p.first - cx) / xr) * 1800.0 / M_PI;
    return a < 0 ? a + 3600 : a;
}

TEST_F(DRAW_FIXTURE, ArcsRunBetweenTheirAngles)
{
    struct CASE
    {
        std::int16_t start, sweep;
        double from, to; // the angles covered, in tenths (to may pass 3600)
    };
    const CASE cases[] = {
        {0, 900, 0, 900},       {450, 900, 450, 1350},  {800, 3500, 800, 4300},
        {3000, 1200, 3000, 4200}, {-900, 1800, 2700, 4500}, {1350, -900, 450, 1350},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.sweep));
        Clear();
        GfxDrawEllipticArc(300, 200, 80, 60, c.start, c.sweep, 5);
        const PIXELS arc = Screen();
        ASSERT_FALSE(arc.empty());
        for (const auto &p : arc)
        {
            const double rel = std::fmod(AngleOf(p, 300, 200, 80, 60) - c.from + 7200, 3600);
            EXPECT_TRUE(rel <= c.to - c.from + 30 || rel >= 3600 - 30) << p.first << "," << p.second << " at " << rel;
        }
        // Well inside the sweep, every direction has its pixel.
        for (double a = c.from + 40; a <= c.to - 40; a += 20)
        {
            const double r = a * M_PI / 1800.0;
            const int x = static_cast<int>(std::lround(300 + 80 * std::cos(r)));
            const int y = static_cast<int>(std::lround(200 - 60 * std::sin(r)));
            EXPECT_FALSE(Set(x - 1, y - 1, x + 1, y + 1).empty()) << "angle " << a;
        }
    }
}

// Two arcs that meet at an angle draw together what the one arc over both draws: every
// point of the walk lies on one side of the angle or the other, though the point of the
// angle itself is rounded apart from the walk.
TEST_F(DRAW_FIXTURE, ArcsThatMeetLeaveNoGap)
{
    struct CASE
    {
        std::int16_t xRadius, yRadius, meet; // the arcs: the meet's quadrant up to it, then on
    };
    const CASE cases[] = {{69, 140, 3480}, {37, 72, 3521}, {109, 58, 833}, {64, 57, 2446},
                          {141, 102, 2644}, {146, 81, 2912}, {56, 126, 1719}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.xRadius) + " x " + std::to_string(c.yRadius) + " at " + std::to_string(c.meet));
        const auto from = static_cast<std::int16_t>(c.meet / 900 * 900);
        Clear();
        GfxDrawEllipticArc(320, 240, c.xRadius, c.yRadius, from, 900, 5);
        const PIXELS whole = Screen();
        Clear();
        GfxDrawEllipticArc(320, 240, c.xRadius, c.yRadius, from, static_cast<std::int16_t>(c.meet - from), 5);
        GfxDrawEllipticArc(320, 240, c.xRadius, c.yRadius, c.meet, static_cast<std::int16_t>(from + 900 - c.meet), 5);
        EXPECT_EQ(Screen(), whole);
    }
}

TEST_F(DRAW_FIXTURE, ArcEdgeCases)
{
    // A negative sweep is the reversed arc.
    GfxDrawEllipticArc(300, 200, 70, 40, 1200, -700, 5);
    const PIXELS negative = Screen();
    Clear();
    GfxDrawEllipticArc(300, 200, 70, 40, 500, 700, 5);
    EXPECT_EQ(Screen(), negative);
    // A sweep of 3600 is a sweep of 0: the start point alone.
    Clear();
    GfxDrawEllipticArc(300, 200, 70, 40, 450, 3600, 5);
    EXPECT_EQ(Screen().size(), 1u);
    // A partly clipped arc is the unclipped arc inside the clip.
    Clear();
    GfxDrawCircularArc(300, 200, 90, 200, 2900, 5);
    PIXELS expected;
    for (const auto &p : Screen())
        if (p.first >= 250 && p.first <= 330 && p.second >= 150 && p.second <= 260) expected.insert(p);
    Clear();
    GfxSetClip(250, 150, 330, 260);
    GfxDrawCircularArc(300, 200, 90, 200, 2900, 5);
    GfxClipToScreen();
    EXPECT_EQ(Screen(), expected);
}

TEST_F(DRAW_FIXTURE, PiesFillTheirSector)
{
    struct CASE
    {
        std::int16_t start, sweep;
        std::int16_t xRadius = 60, yRadius = 50;
    };
    const CASE cases[] = {{0, 900},
                          {450, 900},
                          {0, 1800},
                          {450, 2700},
                          {1350, 2700},
                          {300, 1800},
                          {2250, 2700},
                          // Round the long way, with rows near an end point where the arc and
                          // the radius line to it meet in one run of points.
                          {2539, 3064, 49, 95},
                          {1538, 2488, 89, 92},
                          {2373, 3294, 68, 84},
                          {2900, 2993, 73, 101},
                          {1298, 3119, 62, 107},
                          // A row the walk's arc misses next to the start point.
                          {1933, 2967, 99, 122}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.sweep) + " radii " +
                     std::to_string(c.xRadius) + " x " + std::to_string(c.yRadius));
        Clear();
        const int cx = 300, cy = 230;
        EXPECT_EQ(GfxDrawEllipticPie(cx, cy, c.xRadius, c.yRadius, c.start, c.sweep, GFX_FILL_SOLID | 5), 1);
        for (int y = cy - c.yRadius - 5; y <= cy + c.yRadius + 5; ++y)
            for (int x = cx - c.xRadius - 5; x <= cx + c.xRadius + 5; ++x)
            {
                const double u = static_cast<double>(x - cx) / c.xRadius, v = static_cast<double>(y - cy) / c.yRadius;
                const double d = std::sqrt(u * u + v * v);
                const double rel = std::fmod(AngleOf({x, y}, cx, cy, c.xRadius, c.yRadius) - c.start + 7200, 3600);
                const double fromCentre = std::hypot(x - cx, y - cy);
                const double margin = 50 / std::max(1.0, fromCentre) * 1800 / M_PI;
                const bool clearlyIn = d < 0.93 && fromCentre > 3 && rel > margin && rel < c.sweep - margin;
                const bool clearlyOut =
                    d > 1.07 || (fromCentre > 3 && rel > c.sweep + margin && rel < 3600 - margin);
                if (clearlyIn)
                {
                    ASSERT_NE(Pixel(x, y), 0) << x << "," << y;
                }
                if (clearlyOut)
                {
                    ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
                }
            }
    }
    // A quarter: its two radius lines and the quadrant, nothing else.
    Clear();
    GfxSetFillColor(6);
    GfxDrawEllipticPie(300, 200, 40, 40, 0, 900, GFX_FILL_SOLID | 5);
    EXPECT_EQ(Row(200, 298, 342), "..#########################################..");
    EXPECT_EQ(Pixel(300, 170), 5);
    EXPECT_EQ(Pixel(310, 190), 6);
    EXPECT_TRUE(Set(250, 150, 299, 250).empty());
    EXPECT_TRUE(Set(300, 201, 350, 250).empty());
}

TEST_F(DRAW_FIXTURE, ClearingTheViewportFillsTheClipAndCentresThePoint)
{
    gfxState.defaultBackground = 3;
    GfxSetClip(10, 20, 30, 40);
    GfxClearViewport();
    GfxClipToScreen();
    EXPECT_EQ(Set(10, 20, 30, 40).size(), 21u * 21u);
    EXPECT_EQ(Pixel(9, 20), 0);
    EXPECT_EQ(gfxState.currentPoint.deviceX, 20);
    EXPECT_EQ(gfxState.currentPoint.deviceY, 30);
}

} // namespace
