#include "foundation/containers/rect.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

struct PIECE
{
    std::uint32_t owner;
    UI_RECT area;
    bool operator==(const PIECE &) const = default;
};

std::ostream &operator<<(std::ostream &out, const PIECE &p)
{
    return out << p.owner << ":(" << p.area.left << ',' << p.area.top << ',' << p.area.right << ','
               << p.area.bottom << ')';
}

std::vector<PIECE> Pieces(const UI_RECT_LIST &list)
{
    std::vector<PIECE> pieces;
    for (const UI_LIST_NODE *node = list.first; node; node = node->next)
    {
        const auto *rect = static_cast<const UI_RECT_NODE *>(node);
        pieces.push_back({rect->ownerId, rect->region});
    }
    return pieces;
}

void Fill(UI_RECT_LIST &list, const std::vector<PIECE> &pieces)
{
    for (const PIECE &p : pieces)
        list.InsertBefore(nullptr, new UI_RECT_NODE(p.owner, p.area));
}

// ---------------------------------------------------------------------------------------
// Exclude: the pieces and their order
// ---------------------------------------------------------------------------------------

struct EXCLUDE_CASE
{
    const char *name;
    std::vector<PIECE> before;
    UI_RECT cut;
    bool reserveBelow;
    std::vector<PIECE> after;
};

void PrintTo(const EXCLUDE_CASE &c, std::ostream *out)
{
    *out << c.name;
}

class ExcludeCases : public testing::TestWithParam<EXCLUDE_CASE>
{
};

TEST_P(ExcludeCases, LeavesThePiecesInOrder)
{
    const EXCLUDE_CASE &c = GetParam();
    UI_RECT_LIST list;
    Fill(list, c.before);
    list.Exclude(1, c.cut, c.reserveBelow);
    EXPECT_EQ(Pieces(list), c.after) << c.name;
}

// The caller's owner id is always 1; nodes carry other ids to show whose id a piece gets.
INSTANTIATE_TEST_SUITE_P(
    Rects, ExcludeCases,
    testing::Values(
        EXCLUDE_CASE{"hole in the screen: above, below, left, right",
                     {{5, {0, 0, 79, 24}}},
                     {10, 5, 19, 9},
                     false,
                     {{5, {0, 0, 79, 4}}, {5, {0, 10, 79, 24}}, {5, {0, 5, 9, 9}}, {5, {20, 5, 79, 9}}}},
        EXCLUDE_CASE{"exact cover", {{5, {3, 4, 10, 8}}}, {3, 4, 10, 8}, false, {}},
        EXCLUDE_CASE{"exact cover reserves below", {{5, {3, 4, 10, 8}}}, {3, 4, 10, 8}, true, {{1, {3, 18, 10, 28}}}},
        EXCLUDE_CASE{"shared edge overlaps", {{5, {0, 0, 9, 9}}}, {9, 0, 20, 9}, false, {{5, {0, 0, 8, 9}}}},
        EXCLUDE_CASE{"miss keeps the list and reserves nothing",
                     {{5, {0, 0, 9, 9}}, {6, {20, 0, 29, 9}}},
                     {11, 0, 18, 9},
                     true,
                     {{5, {0, 0, 9, 9}}, {6, {20, 0, 29, 9}}}},
        EXCLUDE_CASE{"empty list reserves below", {}, {0, 0, 9, 2}, true, {{1, {0, 12, 9, 22}}}},
        EXCLUDE_CASE{"empty list without reserve", {}, {0, 0, 9, 2}, false, {}},
        EXCLUDE_CASE{"band across splits above and below",
                     {{5, {0, 0, 79, 24}}},
                     {-5, 10, 100, 12},
                     false,
                     {{5, {0, 0, 79, 9}}, {5, {0, 13, 79, 24}}}},
        EXCLUDE_CASE{"corner overhang: side pieces only span the cut rows",
                     {{5, {0, 0, 9, 9}}},
                     {5, -3, 20, 3},
                     false,
                     {{5, {0, 4, 9, 9}}, {5, {0, 0, 4, 3}}}},
        EXCLUDE_CASE{"untouched nodes stay in place, pieces go to the tail",
                     {{5, {0, 0, 9, 9}}, {6, {20, 0, 29, 9}}, {7, {5, 5, 6, 6}}, {8, {12, 12, 14, 14}}},
                     {5, 5, 14, 14},
                     false,
                     {{6, {20, 0, 29, 9}}, {5, {0, 0, 9, 4}}, {5, {0, 5, 4, 9}}}},
        EXCLUDE_CASE{"every node inside a cut reserves below",
                     {{5, {0, 0, 3, 3}}, {6, {4, 0, 7, 3}}},
                     {0, 0, 7, 3},
                     true,
                     {{1, {0, 13, 7, 23}}}}),
    [](const testing::TestParamInfo<EXCLUDE_CASE> &info) { return "Case" + std::to_string(info.index); });

// ---------------------------------------------------------------------------------------
// Exclude: the free area afterwards, cell by cell
// ---------------------------------------------------------------------------------------

constexpr int COLUMNS = 40;
constexpr int LINES = 20;

bool Covers(const UI_RECT &r, int column, int line)
{
    return column >= r.left && column <= r.right && line >= r.top && line <= r.bottom;
}

TEST(Exclude, KeepsTheListDisjointAndFreesExactlyTheCutArea)
{
    UI_RECT_LIST list;
    list.InsertBefore(nullptr, new UI_RECT_NODE(1, 0, 0, COLUMNS - 1, LINES - 1));
    std::vector<UI_RECT> cuts;
    // Overlapping windows, one off the screen's edge, one a single cell, one empty.
    const UI_RECT windows[] = {{5, 3, 14, 9},  {10, 6, 25, 12}, {-4, 15, 3, 30},  {30, 0, 30, 0},
                               {12, 1, 13, 18}, {20, 10, 19, 12}, {0, 0, 2, 2},   {22, 14, 39, 19}};
    for (const UI_RECT &cut : windows)
    {
        list.Exclude(1, cut, false);
        cuts.push_back(cut);
        for (int line = 0; line < LINES; ++line)
            for (int column = 0; column < COLUMNS; ++column)
            {
                int owners = 0;
                for (const PIECE &p : Pieces(list))
                    owners += Covers(p.area, column, line);
                bool cutAway = false;
                for (const UI_RECT &c : cuts)
                    cutAway = cutAway || Covers(c, column, line);
                ASSERT_EQ(owners, cutAway ? 0 : 1) << "cell " << column << ',' << line << " after "
                                                   << cuts.size() << " cuts";
            }
    }
}

TEST(Rect, SizeAndEmptiness)
{
    const UI_RECT cell{4, 4, 4, 4};
    const UI_RECT empty{5, 0, 4, 9};
    EXPECT_EQ(cell.Width(), 1);
    EXPECT_EQ(cell.Height(), 1);
    EXPECT_FALSE(cell.IsEmpty());
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE((UI_RECT{0, 3, 9, 2}).IsEmpty());
    EXPECT_EQ((UI_RECT{0, 0, 79, 24}).Width(), 80);
}

TEST(RectNode, BothConstructorsAndListDestruction)
{
    const UI_RECT area{1, 2, 3, 4};
    UI_RECT_LIST list;
    auto *a = new UI_RECT_NODE(0xFFFF, area);
    auto *b = new UI_RECT_NODE(7, 1, 2, 3, 4);
    list.InsertBefore(nullptr, a);
    list.InsertBefore(nullptr, b);
    EXPECT_EQ(a->region, b->region);
    EXPECT_EQ(a->ownerId, 0xFFFFu);
    EXPECT_EQ(b->TypeName(), nullptr);
    // The list owns the nodes; the sanitizer build reports any leak.
}

} // namespace
