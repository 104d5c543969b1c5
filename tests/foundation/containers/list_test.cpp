#include "foundation/containers/list.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

// An element with a key to sort by and a tag that tells equal keys apart.
struct KEY_NODE : UI_LIST_NODE
{
    explicit KEY_NODE(int k = 0, char t = ' ', int *destroyed = nullptr) : key(k), tag(t), destroyedCount(destroyed) {}
    ~KEY_NODE() override
    {
        if (destroyedCount)
            ++*destroyedCount;
    }
    int key;
    char tag;
    int *destroyedCount;
};

int compareCalls = 0;

std::int16_t CompareKeys(UI_LIST_NODE *existing, UI_LIST_NODE *node)
{
    ++compareCalls;
    const int a = static_cast<KEY_NODE *>(existing)->key;
    const int b = static_cast<KEY_NODE *>(node)->key;
    return static_cast<std::int16_t>(a < b ? -1 : a > b ? 1 : 0);
}

std::int16_t MatchKey(UI_LIST_NODE *element, void *data)
{
    return static_cast<KEY_NODE *>(element)->key == *static_cast<int *>(data) ? 0 : 1;
}

// The list as "key tag" pairs, walked forwards; also checks the backward links agree.
std::string Describe(const UI_LINKED_LIST &list)
{
    std::string text;
    const UI_LIST_NODE *previous = nullptr;
    for (const UI_LIST_NODE *node = list.first; node; node = node->next)
    {
        EXPECT_EQ(node->previous, previous) << "broken previous link";
        const auto *key = static_cast<const KEY_NODE *>(node);
        if (!text.empty())
            text += ',';
        text += std::to_string(key->key);
        if (key->tag != ' ')
            text += key->tag;
        previous = node;
    }
    EXPECT_EQ(list.last, previous) << "last is not the tail";
    return text;
}

// Appends nodes with the given keys, tagged a, b, c ... in order of arrival.
std::vector<KEY_NODE *> Fill(UI_LINKED_LIST &list, const std::vector<int> &keys)
{
    std::vector<KEY_NODE *> nodes;
    char tag = 'a';
    for (int key : keys)
        nodes.push_back(static_cast<KEY_NODE *>(list.InsertBefore(nullptr, new KEY_NODE(key, tag++))));
    return nodes;
}

// ---------------------------------------------------------------------------------------
// InsertSorted: placement of the new node, equal keys included
// ---------------------------------------------------------------------------------------

struct SORTED_CASE
{
    const char *name;
    std::vector<int> keys; // already in order
    int newKey;
    const char *expected; // the new node is tagged 'n'
};

void PrintTo(const SORTED_CASE &c, std::ostream *out)
{
    *out << c.name;
}

class InsertSortedPlacement : public testing::TestWithParam<SORTED_CASE>
{
};

TEST_P(InsertSortedPlacement, PutsTheNodeWhereTheBisectionMeets)
{
    const SORTED_CASE &c = GetParam();
    UI_LINKED_LIST list(CompareKeys);
    Fill(list, c.keys);
    list.InsertSorted(new KEY_NODE(c.newKey, 'n'));
    EXPECT_EQ(Describe(list), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, InsertSortedPlacement,
    testing::Values(SORTED_CASE{"empty", {}, 4, "4n"}, SORTED_CASE{"equal to the only element", {5}, 5, "5a,5n"},
                    SORTED_CASE{"before the only element", {5}, 3, "3n,5a"},
                    SORTED_CASE{"equal in the middle", {1, 5, 9}, 5, "1a,5b,5n,9c"},
                    SORTED_CASE{"equal to the first with a larger last", {5, 5, 9}, 5, "5n,5a,5b,9c"},
                    SORTED_CASE{"equal to the last", {1, 5, 5}, 5, "1a,5b,5c,5n"},
                    SORTED_CASE{"after the last", {1, 5, 9}, 12, "1a,5b,9c,12n"},
                    SORTED_CASE{"before the first", {1, 5, 9}, 0, "0n,1a,5b,9c"},
                    // Six elements: the first pivot is the third (index 2), so the new 5
                    // goes after the second 5 of the run, not after the last.
                    SORTED_CASE{"inside a run of equals", {1, 5, 5, 5, 5, 9}, 5, "1a,5b,5c,5n,5d,5e,9f"},
                    SORTED_CASE{"between two", {1, 9}, 5, "1a,5n,9b"},
                    SORTED_CASE{"even count, upper half", {1, 3, 5, 7, 9, 11}, 8, "1a,3b,5c,7d,8n,9e,11f"},
                    SORTED_CASE{"even count, lower half", {1, 3, 5, 7, 9, 11}, 2, "1a,2n,3b,5c,7d,9e,11f"}),
    [](const testing::TestParamInfo<SORTED_CASE> &info) { return "Case" + std::to_string(info.index); });

TEST(InsertSorted, EmptyListAppendsWithoutComparing)
{
    UI_LINKED_LIST list(CompareKeys);
    compareCalls = 0;
    KEY_NODE *node = new KEY_NODE(3);
    EXPECT_EQ(list.InsertSorted(node), node);
    EXPECT_EQ(compareCalls, 0);
    EXPECT_EQ(list.first, node);
    EXPECT_EQ(list.last, node);
}

TEST(InsertSorted, WithoutCompareFunctionAppends)
{
    UI_LINKED_LIST list;
    Fill(list, {9, 1});
    list.InsertSorted(new KEY_NODE(5, 'n'));
    EXPECT_EQ(Describe(list), "9a,1b,5n");
}

TEST(InsertSorted, KeepsOrderWithLogarithmicComparisons)
{
    UI_LINKED_LIST list(CompareKeys);
    // A scattered sequence of keys 0..1020 with many repeats.
    int worst = 0;
    for (int i = 0; i < 1021; ++i)
    {
        compareCalls = 0;
        list.InsertSorted(new KEY_NODE((i * 379) % 1021 / 3));
        worst = std::max(worst, compareCalls);
    }
    int previous = -1;
    for (UI_LIST_NODE *node = list.first; node; node = node->next)
    {
        const int key = static_cast<KEY_NODE *>(node)->key;
        EXPECT_LE(previous, key);
        previous = key;
    }
    EXPECT_EQ(list.Length(), 1021);
    // Two end checks, then about one comparison per halving of 1021 elements.
    EXPECT_LE(worst, 2 + 11 + 2);
}

// ---------------------------------------------------------------------------------------
// Linking and unlinking
// ---------------------------------------------------------------------------------------

TEST(InsertBefore, LinksInFrontOrAtTheTail)
{
    UI_LINKED_LIST list;
    auto nodes = Fill(list, {1, 2});
    list.InsertBefore(nodes[0], new KEY_NODE(0, 'x'));
    list.InsertBefore(nodes[1], new KEY_NODE(7, 'y'));
    list.InsertBefore(nullptr, new KEY_NODE(3, 'z'));
    EXPECT_EQ(Describe(list), "0x,1a,7y,2b,3z");
}

TEST(InsertBefore, EmptyListTakesTheNodeWhateverBeforeIs)
{
    UI_LINKED_LIST list;
    KEY_NODE stranger(8);
    KEY_NODE *node = new KEY_NODE(1);
    EXPECT_EQ(list.InsertBefore(&stranger, node), node);
    EXPECT_EQ(list.first, node);
    EXPECT_EQ(list.last, node);
    EXPECT_EQ(node->previous, nullptr);
    EXPECT_EQ(node->next, nullptr);
}

class UnlinkTest : public testing::Test
{
protected:
    UnlinkTest() : nodes(Fill(list, {1, 2, 3})), others(Fill(other, {8, 9})) {}
    UI_LINKED_LIST list;
    UI_LINKED_LIST other;
    std::vector<KEY_NODE *> nodes;
    std::vector<KEY_NODE *> others;
};

TEST_F(UnlinkTest, ReturnsTheFollowingElementAndClearsTheLinks)
{
    EXPECT_EQ(list.Unlink(nodes[1]), nodes[2]);
    EXPECT_EQ(nodes[1]->previous, nullptr);
    EXPECT_EQ(nodes[1]->next, nullptr);
    EXPECT_EQ(Describe(list), "1a,3c");
    delete nodes[1];

    EXPECT_EQ(list.Unlink(nodes[2]), nullptr) << "the tail has no follower";
    EXPECT_EQ(list.Unlink(nodes[0]), nullptr);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    delete nodes[0];
    delete nodes[2];
}

TEST_F(UnlinkTest, NodeOfAnotherListIsReturnedAndNothingChanges)
{
    EXPECT_EQ(list.Unlink(others[1]), others[1]);
    EXPECT_EQ(list.Unlink(others[0]), others[0]);
    EXPECT_EQ(Describe(list), "1a,2b,3c");
    EXPECT_EQ(Describe(other), "8a,9b");

    KEY_NODE loose(4);
    EXPECT_EQ(list.Unlink(&loose), &loose);
    EXPECT_EQ(list.Unlink(nullptr), nullptr);
    EXPECT_EQ(Describe(list), "1a,2b,3c");
}

TEST_F(UnlinkTest, UnlinkingTheCurrentElementClearsCurrent)
{
    list.current = nodes[2];
    list.Unlink(nodes[0]);
    EXPECT_EQ(list.current, nodes[2]);
    list.Unlink(nodes[2]);
    EXPECT_EQ(list.current, nullptr);
    delete nodes[0];
    delete nodes[2];
}

// ---------------------------------------------------------------------------------------
// Positions and lookups
// ---------------------------------------------------------------------------------------

TEST(Positions, NodeAtPositionOfAndLength)
{
    UI_LINKED_LIST list;
    auto nodes = Fill(list, {10, 11, 12});
    UI_LINKED_LIST other;
    auto others = Fill(other, {20});

    const struct
    {
        std::int16_t index;
        UI_LIST_NODE *expected;
    } cases[] = {{-3, nodes[0]}, {0, nodes[0]}, {1, nodes[1]}, {2, nodes[2]}, {3, nullptr}, {100, nullptr}};
    for (const auto &c : cases)
        EXPECT_EQ(list.NodeAt(c.index), c.expected) << "index " << c.index;

    EXPECT_EQ(list.Length(), 3);
    EXPECT_EQ(list.PositionOf(nodes[2]), 2);
    EXPECT_EQ(list.PositionOf(nullptr), -1);
    EXPECT_EQ(list.PositionOf(others[0]), -1);
    EXPECT_EQ(nodes[0]->PositionInList(), 0);
    EXPECT_EQ(nodes[2]->PositionInList(), 2);

    UI_LINKED_LIST empty;
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.NodeAt(0), nullptr);
}

TEST(FindMatch, TriesCurrentFirstThenFromTheHead)
{
    UI_LINKED_LIST list;
    auto nodes = Fill(list, {4, 7, 4, 9});
    int key = 4;
    EXPECT_EQ(list.FindMatch(MatchKey, &key), nodes[0]);
    list.current = nodes[2];
    EXPECT_EQ(list.FindMatch(MatchKey, &key), nodes[2]) << "current wins over an earlier match";
    key = 9;
    EXPECT_EQ(list.FindMatch(MatchKey, &key), nodes[3]);
    key = 5;
    EXPECT_EQ(list.FindMatch(MatchKey, &key), nullptr);
}

TEST(TypeNameAndQuery, PlainNodeAnswersNothing)
{
    UI_LIST_NODE node;
    int data = 0;
    EXPECT_EQ(node.TypeName(), nullptr);
    EXPECT_EQ(node.Query(1, &data), nullptr);
    EXPECT_EQ(node.Query(200, &data, 18), nullptr);
}

TEST(NodeCopy, CopyIsFreeAndAssignmentKeepsLinks)
{
    UI_LINKED_LIST list;
    auto nodes = Fill(list, {1, 2, 3});
    KEY_NODE copy(*nodes[1]);
    EXPECT_EQ(copy.previous, nullptr);
    EXPECT_EQ(copy.next, nullptr);
    *nodes[1] = KEY_NODE(5, 'q');
    EXPECT_EQ(Describe(list), "1a,5q,3c");
}

// ---------------------------------------------------------------------------------------
// Resort and destruction
// ---------------------------------------------------------------------------------------

TEST(Resort, WithoutCompareFunctionChangesNothing)
{
    UI_LINKED_LIST list;
    auto nodes = Fill(list, {3, 1, 2});
    list.current = nodes[1];
    list.Resort();
    EXPECT_EQ(Describe(list), "3a,1b,2c");
    EXPECT_EQ(list.current, nodes[1]);
}

TEST(Resort, ReinsertsInOldOrderAndKeepsCurrent)
{
    UI_LINKED_LIST list;
    auto nodes = Fill(list, {3, 1, 2, 1});
    list.current = nodes[2];
    list.compareFunction = CompareKeys;
    list.Resort();
    // The second 1 (d) equals the first element at its arrival, with a larger last one,
    // so it goes in front: arrival order among equal keys is not kept.
    EXPECT_EQ(Describe(list), "1d,1b,2c,3a");
    EXPECT_EQ(list.current, nodes[2]);

    UI_LINKED_LIST empty(CompareKeys);
    empty.Resort();
    EXPECT_EQ(empty.first, nullptr);
}

// ---------------------------------------------------------------------------------------
// SortAtOnce
// ---------------------------------------------------------------------------------------

TEST(SortAtOnce, PutsTheElementsInOrderAndEqualKeysInTheirOrder)
{
    const struct
    {
        std::vector<int> keys;
        const char *expected;
    } cases[] = {
        {{}, ""},
        {{5}, "5a"},
        {{3, 1, 2}, "1b,2c,3a"},
        // Unlike Resort, the second 1 stays behind the first.
        {{3, 1, 2, 1}, "1b,1d,2c,3a"},
        {{1, 2, 3, 4, 5}, "1a,2b,3c,4d,5e"},
        {{5, 4, 3, 2, 1}, "1e,2d,3c,4b,5a"},
        {{2, 9, 2, 7, 2, 1, 9}, "1f,2a,2c,2e,7d,9b,9g"},
    };
    for (const auto &c : cases)
    {
        UI_LINKED_LIST list;
        auto nodes = Fill(list, c.keys);
        if (!nodes.empty()) list.current = nodes.back();
        list.compareFunction = CompareKeys;
        list.SortAtOnce();
        EXPECT_EQ(Describe(list), c.expected);
        EXPECT_EQ(list.current, nodes.empty() ? nullptr : nodes.back());
    }
}

TEST(SortAtOnce, ManyScatteredKeysTakeFewComparisons)
{
    constexpr int COUNT = 1021;
    UI_LINKED_LIST list;
    std::vector<int> keys;
    for (int i = 0; i < COUNT; ++i)
        keys.push_back((i * 379) % COUNT / 3);
    const std::vector<KEY_NODE *> nodes = Fill(list, keys);
    list.compareFunction = CompareKeys;
    compareCalls = 0;
    list.SortAtOnce();
    // About n log2 n: ten halvings of 1021 elements.
    EXPECT_LE(compareCalls, COUNT * 10);
    std::map<const UI_LIST_NODE *, std::size_t> arrival;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        arrival[nodes[i]] = i;
    const UI_LIST_NODE *previous = nullptr;
    for (const UI_LIST_NODE *node = list.first; node; previous = node, node = node->next)
    {
        ASSERT_EQ(node->previous, previous);
        if (!previous) continue;
        const int before = static_cast<const KEY_NODE *>(previous)->key, key = static_cast<const KEY_NODE *>(node)->key;
        ASSERT_LE(before, key);
        if (before == key)
        {
            EXPECT_LT(arrival[previous], arrival[node]);
        }
    }
    EXPECT_EQ(list.last, previous);
    EXPECT_EQ(list.Length(), COUNT);

    // Once in order, one compare per element tells so.
    const std::string sorted = Describe(list);
    compareCalls = 0;
    list.SortAtOnce();
    EXPECT_EQ(compareCalls, COUNT - 1);
    EXPECT_EQ(Describe(list), sorted);
}

TEST(SortAtOnce, WithoutCompareFunctionChangesNothing)
{
    UI_LINKED_LIST list;
    Fill(list, {3, 1, 2});
    list.SortAtOnce();
    EXPECT_EQ(Describe(list), "3a,1b,2c");
}

TEST(Destruction, DeleteAllAndTheDestructorDestroyEveryElement)
{
    int destroyed = 0;
    {
        UI_LINKED_LIST list;
        for (int i = 0; i < 3; ++i)
            list.InsertBefore(nullptr, new KEY_NODE(i, ' ', &destroyed));
        list.current = list.first;
        list.DeleteAll();
        EXPECT_EQ(destroyed, 3);
        EXPECT_EQ(list.first, nullptr);
        EXPECT_EQ(list.last, nullptr);
        EXPECT_EQ(list.current, nullptr);

        for (int i = 0; i < 2; ++i)
            list.InsertBefore(nullptr, new KEY_NODE(i, ' ', &destroyed));
    }
    EXPECT_EQ(destroyed, 5);
}

// A derived list whose DeleteAll keeps the elements: the base destructor still
// destroys them.
struct KEEPING_LIST : UI_LINKED_LIST
{
    void DeleteAll() override {}
};

TEST(Destruction, DestructorRunsTheListsOwnDeleteAll)
{
    int destroyed = 0;
    {
        KEEPING_LIST list;
        list.InsertBefore(nullptr, new KEY_NODE(1, ' ', &destroyed));
        list.DeleteAll();
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

// ---------------------------------------------------------------------------------------
// UI_POOLED_LIST
// ---------------------------------------------------------------------------------------

// Built as the event queue is: one block of nodes, all spare at the start.
class KEY_POOL : public UI_POOLED_LIST
{
public:
    explicit KEY_POOL(std::int16_t size, UI_COMPARE_FUNCTION compare = nullptr) : UI_POOLED_LIST(size, compare)
    {
        block = new KEY_NODE[size];
        nodeBlock = block;
        for (int i = 0; i < size; ++i)
        {
            block[i].tag = static_cast<char>('a' + i);
            spare.InsertBefore(nullptr, &block[i]);
        }
    }
    ~KEY_POOL() override { delete[] block; }
    KEY_NODE *block;
};

TEST(PooledList, TakesAndReturnsSpares)
{
    KEY_POOL pool(3);
    UI_LIST_NODE *a = pool.TakeSpareBefore(nullptr);
    UI_LIST_NODE *b = pool.TakeSpareBefore(nullptr);
    UI_LIST_NODE *c = pool.TakeSpareBefore(a);
    EXPECT_EQ(Describe(pool), "0c,0a,0b");
    EXPECT_EQ(pool.spare.first, nullptr);

    EXPECT_EQ(pool.TakeSpareBefore(nullptr), nullptr) << "pool exhausted";
    EXPECT_EQ(Describe(pool), "0c,0a,0b");

    EXPECT_EQ(pool.ReturnToPool(a), b) << "returns the follower of the returned node";
    EXPECT_EQ(pool.ReturnToPool(b), nullptr);
    EXPECT_EQ(Describe(pool), "0c");
    EXPECT_EQ(Describe(pool.spare), "0a,0b");
    EXPECT_EQ(pool.TakeSpareBefore(c), a) << "the first spare is taken first";
}

TEST(PooledList, TakeSpareSortedUsesTheCompareFunction)
{
    KEY_POOL pool(3, CompareKeys);
    static_cast<KEY_NODE *>(pool.TakeSpareSorted())->key = 5;
    // A spare is placed with the key it has on leaving the pool.
    pool.block[1].key = 2;
    pool.TakeSpareSorted();
    EXPECT_EQ(Describe(pool), "2b,5a");
}

TEST(PooledList, ReturningANodeNotInUseChangesNothing)
{
    KEY_POOL pool(3);
    pool.TakeSpareBefore(nullptr);
    UI_LINKED_LIST other;
    auto stranger = Fill(other, {7, 8});
    EXPECT_EQ(pool.ReturnToPool(stranger[0]), nullptr);
    EXPECT_EQ(pool.ReturnToPool(pool.spare.first), nullptr);
    EXPECT_EQ(pool.ReturnToPool(nullptr), nullptr);
    EXPECT_EQ(Describe(pool), "0a");
    EXPECT_EQ(Describe(pool.spare), "0b,0c");
    EXPECT_EQ(Describe(other), "7a,8b");
}

TEST(PooledList, DeleteAllGivesEveryElementBackWithoutDestroyingIt)
{
    KEY_POOL pool(3);
    pool.TakeSpareBefore(nullptr);
    pool.TakeSpareBefore(nullptr);
    pool.current = pool.first;
    pool.DeleteAll();
    EXPECT_EQ(pool.first, nullptr);
    EXPECT_EQ(pool.current, nullptr);
    EXPECT_EQ(Describe(pool.spare), "0c,0a,0b");
    EXPECT_EQ(pool.Length() + pool.spare.Length(), 3);
}

TEST(PooledList, DestructionForgetsTheElements)
{
    // The derived destructor frees the block before the list's own destructor runs;
    // the sanitizer build catches any touch of the freed nodes.
    auto *pool = new KEY_POOL(2);
    pool->TakeSpareBefore(nullptr);
    UI_LINKED_LIST *asList = pool;
    delete asList;
}

} // namespace
