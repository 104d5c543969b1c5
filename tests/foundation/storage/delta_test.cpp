// Delta objects: the bytes a writer leaves, what a reader gives back with and without a
// base, the calls that are not counted, and damaged deltas.
#include <algorithm>
#include "foundation/storage/delta.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using BYTES = std::vector<std::uint8_t>;
using std::u16string;

constexpr std::uint16_t CREATE = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;

// One record of every kind of value, written and read in the same order.
struct RECORD
{
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::uint8_t bytes[3] = {};
    u16string text;
    u16string newText;
    bool hasNewText = false; // a null text reads back as null

    void Write(TRV_STORED_OBJECT &object) const
    {
        object.WriteInt16(i16);
        object.WriteUInt16(u16);
        object.WriteInt32(i32);
        object.WriteUInt32(u32);
        object.WriteInt8(i8);
        object.WriteUInt8(u8);
        object.WriteBytes(bytes, 1, 3);
        object.WriteText(text.c_str());
        object.WriteText(hasNewText ? newText.c_str() : nullptr);
    }

    // Reads into the fields as they are, so that untouched variables keep their value.
    void Read(TRV_STORED_OBJECT_VIEW &object)
    {
        object.ReadInt16(i16);
        object.ReadUInt16(u16);
        object.ReadInt32(i32);
        object.ReadUInt32(u32);
        object.ReadInt8(i8);
        object.ReadUInt8(u8);
        object.ReadBytes(bytes, 1, 3);
        TRV_ICHAR buffer[32];
        if (object.ReadText(buffer, 31) >= 0) text = buffer;
        TRV_ICHAR *taken = nullptr;
        if (object.ReadNewText(taken) >= 0)
        {
            hasNewText = taken != nullptr;
            newText = taken ? taken : u"";
        }
        delete[] taken;
    }

    bool operator==(const RECORD &o) const
    {
        return i16 == o.i16 && u16 == o.u16 && i32 == o.i32 && u32 == o.u32 && i8 == o.i8 && u8 == o.u8 &&
               std::memcmp(bytes, o.bytes, 3) == 0 && text == o.text && hasNewText == o.hasNewText &&
               newText == o.newText;
    }
};

const RECORD BASE = {-2, 40000, -70000, 3000000000u, -5, 250, {1, 2, 3}, u"Title", u"Help", true};

class Delta : public testing::Test
{
protected:
    void SetUp() override
    {
        TRV_STORED_OBJECT object(&storage, u"base", 0, CREATE);
        ASSERT_EQ(object.error, 0);
        BASE.Write(object);
    }

    // Writes record as a delta against the base; the bits set.
    BYTES WriteDelta(const std::function<void(TRV_STORED_OBJECT &)> &write)
    {
        TRV_STORED_OBJECT_VIEW base(&storage, u"base");
        TRV_DELTA_WRITER writer(&base, &storage, u"delta", 1007, CREATE);
        EXPECT_EQ(writer.error, 0);
        write(writer);
        return writer.bits ? writer.bits->Bytes() : BYTES();
    }

    RECORD ReadDelta(bool withBase, RECORD start = {})
    {
        TRV_STORED_OBJECT_VIEW base(&storage, u"base");
        TRV_DELTA_READER reader(withBase ? &base : nullptr, &storage, u"delta");
        EXPECT_EQ(reader.error, 0);
        start.Read(reader);
        return start;
    }

    BYTES Content(const TRV_ICHAR *name)
    {
        TRV_STORED_OBJECT_VIEW object(&storage, name);
        if (object.error) return {};
        BYTES bytes(object.ObjectStats()->size);
        object.ReadBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
        return bytes;
    }

    void Plant(const TRV_ICHAR *name, const BYTES &bytes)
    {
        TRV_STORED_OBJECT object(&storage, name, 0, CREATE);
        object.WriteBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
    }

    TRV_STORAGE storage{u"delta", TRV_OPEN_MEMORY};
};

// [Bytes of a delta] ----------------------------------------------------------------------

TEST_F(Delta, AnIdenticalRecordStoresOnlyTheEmptyBitArray)
{
    WriteDelta([](TRV_STORED_OBJECT &w) { BASE.Write(w); });
    EXPECT_EQ(Content(u"delta"), (BYTES{4, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ReadDelta(true), BASE);
}

TEST_F(Delta, OnlyTheChangedTextIsStored)
{
    {
        TRV_STORED_OBJECT object(&storage, u"base", 0, CREATE);
        object.WriteInt16(1);
        object.WriteText(u"ab");
        object.WriteInt16(3);
    }
    const BYTES bits = WriteDelta(
        [](TRV_STORED_OBJECT &w)
        {
            w.WriteInt16(1);
            w.WriteText(u"xy");
            w.WriteInt16(3);
        });
    EXPECT_EQ(bits, BYTES{0x02});
    EXPECT_EQ(Content(u"delta"), (BYTES{10, 0, 0, 0, 0x02, 0x80, 'x', 0, 'y', 0, 0x01, 0x00, 0x02}));
}

TEST_F(Delta, AnEmptyTextOverANullTextIsNotAChange)
{
    // Both are stored as the length word 0x8000 alone, so the delta holds nothing for them.
    for (const bool baseEmpty : {false, true})
    {
        storage.DeleteEntry(u"base");
        {
            TRV_STORED_OBJECT object(&storage, u"base", 0, CREATE);
            object.WriteText(baseEmpty ? u"" : nullptr);
        }
        const BYTES bits =
            WriteDelta([&](TRV_STORED_OBJECT &w) { w.WriteText(baseEmpty ? nullptr : u""); });
        EXPECT_TRUE(std::all_of(bits.begin(), bits.end(), [](std::uint8_t b) { return b == 0; }))
            << baseEmpty;
        EXPECT_EQ(Content(u"delta").size(), 4u + 0u + 2u + bits.size()) << baseEmpty;
        storage.DeleteEntry(u"delta");
    }
}

// Each value of the record changed alone: the bit of its call is set, the delta holds
// the value in its plain form, and a reader with the base gives back the new record.
TEST_F(Delta, EachChangedValueSetsTheBitOfItsCall)
{
    struct CASE
    {
        const char *what;
        std::function<void(RECORD &)> change;
        int call;
        std::size_t stored; // bytes of the value in the delta
    } cases[] = {
        {"int16", [](RECORD &r) { r.i16 = 7; }, 0, 2},
        {"uint16", [](RECORD &r) { r.u16 = 1; }, 1, 2},
        {"int32", [](RECORD &r) { r.i32 = 70000; }, 2, 4},
        {"uint32", [](RECORD &r) { r.u32 = 0; }, 3, 4},
        {"int8", [](RECORD &r) { r.i8 = 5; }, 4, 1},
        {"uint8", [](RECORD &r) { r.u8 = 0; }, 5, 1},
        {"bytes", [](RECORD &r) { r.bytes[2] = 9; }, 6, 3},
        {"text", [](RECORD &r) { r.text = u"Titel"; }, 7, 12},
        {"text to null", [](RECORD &r) { r.hasNewText = false, r.newText.clear(); }, 8, 2},
    };
    for (const CASE &c : cases)
    {
        RECORD changed = BASE;
        c.change(changed);
        const BYTES bits = WriteDelta([&](TRV_STORED_OBJECT &w) { changed.Write(w); });
        BYTES expected(c.call / 8 + 1, 0);
        expected[c.call / 8] = static_cast<std::uint8_t>(1u << (c.call % 8));
        EXPECT_EQ(bits, expected) << c.what;
        EXPECT_EQ(Content(u"delta").size(), 4 + c.stored + 2 + expected.size()) << c.what;
        EXPECT_TRUE(ReadDelta(true) == changed) << c.what;
    }
}

TEST_F(Delta, EightBitValuesCompareByTheirLowByte)
{
    // WriteInt8 compares through ReadUInt8 and WriteUInt8 through ReadInt8: -5 and 251
    // are the same byte.
    const BYTES bits = WriteDelta(
        [](TRV_STORED_OBJECT &w)
        {
            w.WriteInt16(-2), w.WriteUInt16(40000), w.WriteInt32(-70000), w.WriteUInt32(3000000000u);
            w.WriteInt8(static_cast<std::int8_t>(-5));
            w.WriteUInt8(250);
        });
    EXPECT_EQ(bits, BYTES{});
}

TEST_F(Delta, WriteResultsAreTheWritesOrTheBaseReads)
{
    TRV_STORED_OBJECT_VIEW base(&storage, u"base");
    TRV_DELTA_WRITER writer(&base, &storage, u"delta", 0, CREATE);
    EXPECT_EQ(writer.WriteInt16(-2), 2); // same: the base read's 2
    EXPECT_EQ(writer.WriteUInt16(1), 2); // stored
    EXPECT_EQ(writer.WriteInt32(-70000), 4);
    EXPECT_EQ(writer.WriteUInt32(1), 4);
    EXPECT_EQ(writer.WriteInt8(-5), 1);
    EXPECT_EQ(writer.WriteUInt8(1), 1);
    const std::uint8_t bytes[3] = {1, 2, 3};
    EXPECT_EQ(writer.WriteBytes(bytes, 1, 3), 3);
    EXPECT_EQ(writer.WriteText(u"Other"), 12);
    EXPECT_EQ(writer.counter, 8u);
}

// [Reading] -------------------------------------------------------------------------------

TEST_F(Delta, AReaderWithoutABaseGivesOnlyTheStoredValues)
{
    RECORD changed = BASE;
    changed.i32 = 1;
    changed.text = u"New";
    WriteDelta([&](TRV_STORED_OBJECT &w) { changed.Write(w); });

    RECORD start;
    start.i16 = 11;
    start.text = u"untouched";
    const RECORD got = ReadDelta(false, start);
    EXPECT_EQ(got.i32, 1);
    EXPECT_EQ(got.text, u"New");
    EXPECT_EQ(got.i16, 11);
    EXPECT_EQ(got.u32, 0u);

    // Without a base a value not in the delta reads as its width, a text as 0; the
    // pointer of ReadNewText is left as the caller had it.
    TRV_DELTA_READER reader(nullptr, &storage, u"delta");
    std::int16_t i16 = 4;
    EXPECT_EQ(reader.ReadInt16(i16), 2);
    EXPECT_EQ(i16, 4);
    std::uint16_t u16 = 0;
    EXPECT_EQ(reader.ReadUInt16(u16), 2);
    std::int32_t i32 = 0;
    EXPECT_EQ(reader.ReadInt32(i32), 4);
    EXPECT_EQ(i32, 1);
    std::uint32_t u32 = 0;
    EXPECT_EQ(reader.ReadUInt32(u32), 4);
    std::int8_t i8 = 0;
    EXPECT_EQ(reader.ReadInt8(i8), 1);
    std::uint8_t u8 = 0;
    EXPECT_EQ(reader.ReadUInt8(u8), 1);
    std::uint8_t bytes[3] = {};
    EXPECT_EQ(reader.ReadBytes(bytes, 1, 3), 3);
    TRV_ICHAR text[8];
    EXPECT_EQ(reader.ReadText(text, 7), 8);
    EXPECT_EQ(u16string(text), u"New");
    TRV_ICHAR marker[] = u"mine";
    TRV_ICHAR *pointer = marker;
    EXPECT_EQ(reader.ReadNewText(pointer), 0);
    EXPECT_EQ(pointer, marker);
}

TEST_F(Delta, UncountedCallsLeaveTheCounter)
{
    TRV_STORED_OBJECT_VIEW base(&storage, u"base");
    TRV_DELTA_WRITER writer(&base, &storage, u"delta", 0, CREATE);
    writer.WriteInt16(-2);
    TRV_DIRECTORY_RECORD record;
    record.inode = 3;
    const std::u16string name = u"entry";
    std::copy(name.begin(), name.end(), record.name);
    const std::uint32_t before = writer.position;
    EXPECT_GT(writer.WriteDirEntry(record), 0);
    writer.position = before;
    std::int16_t value = 0;
    EXPECT_EQ(writer.ReadInt16(value), 2); // the plain read of the delta object itself
    TRV_ICHAR *text = nullptr;
    writer.ReadNewText(text);
    delete[] text;
    EXPECT_EQ(writer.counter, 1u);

    TRV_DELTA_READER reader(&base, &storage, u"base"); // any object with a bit array
    EXPECT_EQ(reader.counter, 0u);
}

TEST_F(Delta, ATextTooLongForTheBufferIsRefusedWithoutCounting)
{
    // The text differs (stored in the delta), the help text does not (from the base).
    RECORD changed = BASE;
    changed.text = u"A longer title";
    WriteDelta([&](TRV_STORED_OBJECT &w) { changed.Write(w); });

    TRV_STORED_OBJECT_VIEW base(&storage, u"base");
    TRV_DELTA_READER reader(&base, &storage, u"delta");
    RECORD got;
    got.i16 = got.u16 = 0;
    reader.ReadInt16(got.i16), reader.ReadUInt16(got.u16), reader.ReadInt32(got.i32);
    reader.ReadUInt32(got.u32), reader.ReadInt8(got.i8), reader.ReadUInt8(got.u8);
    reader.ReadBytes(got.bytes, 1, 3);
    TRV_ICHAR small[4];
    EXPECT_EQ(reader.ReadText(small, 3), -1); // stored in the delta, too long
    EXPECT_EQ(reader.counter, 7u);
    TRV_ICHAR *text = nullptr;
    EXPECT_GT(reader.ReadNewText(text), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(u16string(text), u"A longer title");
    delete[] text;
    EXPECT_EQ(reader.ReadText(small, 3), -1); // from the base: "Help" has 4 characters
    EXPECT_EQ(reader.counter, 8u);
    TRV_ICHAR help[5];
    EXPECT_EQ(reader.ReadText(help, 4), 10);
    EXPECT_EQ(u16string(help), u"Help");
    EXPECT_EQ(reader.counter, 9u);
}

// [Failures] ------------------------------------------------------------------------------

TEST_F(Delta, AWriterWithoutABaseCreatesNothing)
{
    {
        TRV_DELTA_WRITER writer(nullptr, &storage, u"delta", 0, CREATE);
        EXPECT_EQ(writer.error, TRV_EINVAL);
        EXPECT_EQ(writer.WriteInt16(1), -1);
    }
    TRV_STORED_OBJECT_VIEW delta(&storage, u"delta");
    EXPECT_EQ(delta.error, TRV_ENOENT);
}

// A base shorter than the record has no value to stand for the missing ones: they are
// stored, whatever they are, and read back as written.
TEST_F(Delta, ValuesPastTheEndOfTheBaseAreStored)
{
    {
        TRV_STORED_OBJECT object(&storage, u"base", 0, CREATE);
        object.WriteInt16(5);
    }
    const BYTES bits = WriteDelta(
        [](TRV_STORED_OBJECT &w)
        {
            w.WriteInt16(5);
            w.WriteInt16(0);
            w.WriteUInt8(0);
            const std::uint8_t zero[2] = {};
            w.WriteBytes(zero, 1, 2);
            w.WriteText(nullptr); // the base has no text either: nothing to store
        });
    EXPECT_EQ(bits, BYTES{0x0E});

    TRV_STORED_OBJECT_VIEW base(&storage, u"base");
    TRV_DELTA_READER reader(&base, &storage, u"delta");
    std::int16_t a = 9, b = 9;
    std::uint8_t c = 9;
    std::uint8_t d[2] = {9, 9};
    reader.ReadInt16(a), reader.ReadInt16(b), reader.ReadUInt8(c), reader.ReadBytes(d, 1, 2);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d[0] | d[1], 0);
}

// A text past the end of the base that was not stored (null, as the base's missing text
// compares) reads back as an empty text, read whole: a window whose variant has objects
// its base lacks ends its record with such texts, and took them for a failed read.
TEST_F(Delta, ATextPastTheEndOfTheBaseThatWasNotStoredReadsBackEmptyAndWhole)
{
    {
        TRV_STORED_OBJECT object(&storage, u"base", 0, CREATE);
        object.WriteInt16(5);
    }
    WriteDelta(
        [](TRV_STORED_OBJECT &w)
        {
            w.WriteInt16(5);
            w.WriteText(nullptr);
            w.WriteText(u"");
        });
    TRV_STORED_OBJECT_VIEW base(&storage, u"base");
    TRV_DELTA_READER reader(&base, &storage, u"delta");
    std::int16_t a = 0;
    EXPECT_EQ(reader.ReadInt16(a), 2);
    TRV_ICHAR *text = nullptr;
    EXPECT_EQ(reader.ReadNewText(text), 2);
    EXPECT_EQ(text, nullptr);
    delete[] text;
    TRV_ICHAR buffer[4] = {u'x', u'x', 0, 0};
    EXPECT_EQ(reader.ReadText(buffer, 3), 2);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(Delta, DamagedDeltasFailToOpen)
{
    struct CASE
    {
        const char *what;
        BYTES bytes;
    } cases[] = {
        {"empty", {}},
        {"position cut short", {4, 0}},
        {"position inside itself", {2, 0, 0, 0, 0, 0}},
        {"position past the end", {9, 0, 0, 0, 0, 0}},
        {"bit array cut short", {4, 0, 0, 0, 3, 0, 1}},
        {"bit array count cut short", {4, 0, 0, 0, 1}},
    };
    for (const CASE &c : cases)
    {
        Plant(u"delta", c.bytes);
        TRV_DELTA_READER reader(nullptr, &storage, u"delta");
        EXPECT_EQ(reader.error, TRV_EINVAL) << c.what;
        std::int16_t value = 0;
        EXPECT_EQ(reader.ReadInt16(value), -1) << c.what;
    }
    TRV_DELTA_READER missing(nullptr, &storage, u"nothing");
    EXPECT_EQ(missing.error, TRV_ENOENT);
}

TEST_F(Delta, AReaderRefusesWrites)
{
    WriteDelta([](TRV_STORED_OBJECT &w) { w.WriteInt16(1); });
    TRV_DELTA_READER reader(nullptr, &storage, u"delta");
    const std::uint8_t byte = 1;
    EXPECT_EQ(reader.WriteBytes(&byte, 1, 1), -1);
    EXPECT_EQ(reader.WriteDirEntry(TRV_DIRECTORY_RECORD{}), -1);
    EXPECT_EQ(reader.error, 0);
}

TEST_F(Delta, ARecordHasRoomForEveryBitNumber)
{
    {
        TRV_STORED_OBJECT_VIEW base(&storage, u"base");
        TRV_DELTA_WRITER writer(&base, &storage, u"delta", 0, CREATE);
        for (std::uint32_t i = 0; i < 0x10000; ++i)
            ASSERT_GE(writer.WriteUInt8(static_cast<std::uint8_t>(i)), 0) << i;
        EXPECT_EQ(writer.WriteUInt8(1), -1); // no bit number left
        EXPECT_EQ(writer.error, TRV_EINVAL);
    }
    // The failed writer wrote no bit array: its placeholder position makes the delta one
    // that no reader takes.
    TRV_DELTA_READER reader(nullptr, &storage, u"delta");
    EXPECT_EQ(reader.error, TRV_EINVAL);
}

} // namespace
