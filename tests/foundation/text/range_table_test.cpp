/*
 * Checks a table that maps 16-bit codes to 16-bit values by sorted ranges and reads the values
 * from a source on demand. Table() builds the stored bytes by hand, so opening and encoding are
 * both held against a layout spelled out here. Two sources wrap one that reads from memory: one
 * counts the reads, the other starts failing after a set number of them. An opened table owns its
 * source and goes on reading through it, so a failure can show up at opening or later, at the
 * first lookup in a range.
 */
#include "foundation/text/range_table.hpp"

#include "foundation/errors.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace
{

using BYTES = std::vector<std::uint8_t>;

// A stored table written by hand: the header, the ranges and their values.
BYTES Table(const std::vector<std::pair<std::uint16_t, std::uint16_t>> &ranges,
            const std::vector<std::uint16_t> &values)
{
    // The header is two zero bytes and the number of ranges, low byte first; the 16-bit numbers
    // after it use the same order, so 0x8140 is stored as 40 81.
    BYTES out = {0, 0, static_cast<std::uint8_t>(ranges.size()),
                 static_cast<std::uint8_t>(ranges.size() >> 8)};
    auto put = [&out](std::uint16_t v)
    {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    for (const auto &[first, last] : ranges)
    {
        put(first);
        put(last);
    }
    // Nothing here checks that there are as many values as codes, so damaged tables can be built
    // too.
    for (std::uint16_t v : values)
        put(v);
    return out;
}

// Counts the reads that reach the table's bytes.
class COUNTING_SOURCE : public TRV_RANGE_SOURCE
{
public:
    // The counter belongs to the test and must outlive the table that owns this source.
    COUNTING_SOURCE(BYTES bytes, int *reads) : memory(std::move(bytes)), count(reads) {}
    std::uint32_t Size() override { return memory.Size(); }
    int Read(std::uint32_t position, void *buffer, std::uint32_t size) override
    {
        ++*count;
        return memory.Read(position, buffer, size);
    }

private:
    TRV_MEMORY_RANGE_SOURCE memory;
    int *count;
};

// A source whose every read fails, as a damaged storage would.
class FAILING_SOURCE : public TRV_RANGE_SOURCE
{
public:
    explicit FAILING_SOURCE(BYTES bytes, int failFrom) : memory(std::move(bytes)), from(failFrom) {}
    std::uint32_t Size() override { return memory.Size(); }
    int Read(std::uint32_t position, void *buffer, std::uint32_t size) override
    {
        // The first `from` reads succeed: 0 fails at once, while 2 lets the opening through and
        // fails the first read of values.
        if (++reads > from) return TRV_EACCES;
        return memory.Read(position, buffer, size);
    }

private:
    TRV_MEMORY_RANGE_SOURCE memory;
    int from;
    int reads = 0;
};

std::unique_ptr<TRV_RANGE_TABLE> Open(BYTES bytes, int *error = nullptr)
{
    return TRV_RANGE_TABLE::Open(std::make_unique<TRV_MEMORY_RANGE_SOURCE>(std::move(bytes)), error);
}

TEST(RangeTable, LookupFindsEveryCodeOfEveryRangeAndDefaultsBetweenThem)
{
    // 40 ranges of three codes each, every fourth code left out, so that the binary
    // search walks both ways and lands on every boundary.
    std::map<std::uint16_t, std::uint16_t> values;
    // The first codes run 100, 104 and so on up to 256, which makes 40 ranges; 103, 107 and their
    // like are the gaps.
    for (std::uint16_t first = 100; first < 260; first += 4)
        for (std::uint16_t code = first; code < first + 3; ++code)
            values[code] = static_cast<std::uint16_t>(code * 7 + 1);
    auto table = Open(TRV_RANGE_TABLE::Encode(values));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->count, 40);
    for (std::uint32_t code = 0; code < 300; ++code)
    {
        const auto it = values.find(static_cast<std::uint16_t>(code));
        const std::uint16_t expected = it == values.end() ? TRV_RANGE_TABLE::DEFAULT_VALUE : it->second;
        EXPECT_EQ(table->Lookup(static_cast<std::uint16_t>(code)), expected) << code;
    }
    EXPECT_EQ(table->Lookup(0xFFFF), TRV_RANGE_TABLE::DEFAULT_VALUE);
    // Out of order: a jump to a code far away, then the code after it, mostly in the same
    // range as the one before.
    for (std::uint32_t step = 0; step < 600; ++step)
    {
        // Steps 6 and 7 give 111, a gap, and 112, the start of the next range; steps 8 and 9 give
        // 148 and 149, both in one range. As 37 and 300 share no factor, the 300 pairs start at
        // each code from 0 to 299 once.
        const std::uint32_t code = (step / 2 * 37) % 300 + step % 2;
        const auto it = values.find(static_cast<std::uint16_t>(code));
        const std::uint16_t expected = it == values.end() ? TRV_RANGE_TABLE::DEFAULT_VALUE : it->second;
        EXPECT_EQ(table->Lookup(static_cast<std::uint16_t>(code)), expected) << code;
    }
}

TEST(RangeTable, ValuesAreReadRangeByRangeOnFirstUse)
{
    int reads = 0;
    auto table =
        TRV_RANGE_TABLE::Open(std::make_unique<COUNTING_SOURCE>(
                                  Table({{0x41, 0x42}, {0x8140, 0x8142}}, {1, 2, 10, 11, 12}), &reads),
                              nullptr);
    ASSERT_TRUE(table);
    // Opening does reads of its own, so the later counts are taken relative to this one.
    const int afterHeader = reads;
    // 0x8141 is the second code of the second range, and the first range has two values before it,
    // so the fourth stored value, 11, is due.
    EXPECT_EQ(table->Lookup(0x8141), 11);
    EXPECT_EQ(reads, afterHeader + 1);
    EXPECT_EQ(table->Lookup(0x8142), 12); // the range is kept
    EXPECT_EQ(table->Lookup(0x8140), 10);
    EXPECT_EQ(reads, afterHeader + 1);
    EXPECT_EQ(table->Lookup(0x50), TRV_RANGE_TABLE::DEFAULT_VALUE); // between ranges: no read
    EXPECT_EQ(reads, afterHeader + 1);
    EXPECT_EQ(table->Lookup(0x42), 2);
    EXPECT_EQ(reads, afterHeader + 2);
}

TEST(RangeTable, EmptyTableGivesTheDefault)
{
    auto table = Open(Table({}, {}));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Lookup(0), TRV_RANGE_TABLE::DEFAULT_VALUE);
    EXPECT_EQ(table->Lookup(0x41), TRV_RANGE_TABLE::DEFAULT_VALUE);
}

TEST(RangeTable, DamagedHeadersFailWithInvalidData)
{
    // 65535 ranges would take 262140 bytes after the header, and the table has 12 in all.
    BYTES countBeyondSize = Table({{1, 2}}, {5, 6});
    countBeyondSize[2] = 0xFF;
    countBeyondSize[3] = 0xFF;
    // Codes 1 to 4 need four values and only two are stored.
    BYTES valuesBeyondSize = Table({{1, 4}}, {5, 6});

    const struct CASE
    {
        const char *what;
        BYTES bytes;
    } cases[] = {
        {"shorter than the header", {0, 0, 1}},
        {"count beyond the table", countBeyondSize},
        {"values beyond the table", valuesBeyondSize},
        {"a reversed range", Table({{5, 4}}, {1, 2})},
        {"overlapping ranges", Table({{1, 3}, {3, 4}}, {1, 2, 3, 4, 5})},
        {"ranges out of order", Table({{10, 11}, {1, 2}}, {1, 2, 3, 4})},
        {"a range reaching the top", Table({{0, 0xFFFF}}, {1})},
    };
    for (const CASE &c : cases)
    {
        int error = 0;
        EXPECT_EQ(Open(c.bytes, &error), nullptr) << c.what;
        EXPECT_EQ(error, TRV_EINVAL) << c.what;
    }
}

TEST(RangeTable, ReadFailuresKeepTheSourcesError)
{
    const BYTES bytes = Table({{1, 2}}, {5, 6});
    int error = 0;
    EXPECT_EQ(TRV_RANGE_TABLE::Open(std::make_unique<FAILING_SOURCE>(bytes, 0), &error), nullptr);
    EXPECT_EQ(error, TRV_EACCES);

    // Header read, values not: the lookup gives the default and the table keeps the error.
    auto table = TRV_RANGE_TABLE::Open(std::make_unique<FAILING_SOURCE>(bytes, 2), &error);
    ASSERT_TRUE(table);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(table->Lookup(1), TRV_RANGE_TABLE::DEFAULT_VALUE);
    EXPECT_EQ(table->error, TRV_EACCES);
}

TEST(RangeTable, EncodeWritesTheStoredLayout)
{
    const BYTES bytes = TRV_RANGE_TABLE::Encode({{0x41, 1}, {0x42, 2}, {0x50, 3}});
    // The neighbouring codes 0x41 and 0x42 share a range, while 0x50 gets one whose first and last
    // code are the same.
    EXPECT_EQ(bytes, Table({{0x41, 0x42}, {0x50, 0x50}}, {1, 2, 3}));
}

} // namespace
