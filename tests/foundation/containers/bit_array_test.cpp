#include "foundation/containers/bit_array.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{

using BYTES = std::vector<std::uint8_t>;

// A memory storage with one object "bits" for the stored forms.
class BitArrayStored : public testing::Test
{
protected:
    BYTES Stored(const TRV_BIT_ARRAY &array)
    {
        TRV_STORED_OBJECT object(&storage, u"bits", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        EXPECT_EQ(object.error, 0);
        EXPECT_EQ(array.WriteTo(&object), 2 + array.ByteCount());
        return Content();
    }

    void Plant(const BYTES &bytes)
    {
        TRV_STORED_OBJECT object(&storage, u"bits", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(object.WriteBytes(bytes.data(), 1, static_cast<int>(bytes.size())),
                  static_cast<int>(bytes.size()));
    }

    BYTES Content()
    {
        TRV_STORED_OBJECT_VIEW object(&storage, u"bits");
        BYTES bytes(object.ObjectStats()->size);
        object.ReadBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
        return bytes;
    }

    TRV_STORAGE storage{u"bits", TRV_OPEN_MEMORY};
};

TEST_F(BitArrayStored, StoredFormsOfBuiltArrays)
{
    struct CASE
    {
        const char *what;
        std::function<void(TRV_BIT_ARRAY &)> build;
        BYTES stored;
    } cases[] = {
        {"empty", [](TRV_BIT_ARRAY &) {}, {0x00, 0x00}},
        {"bit 9 grows to two bytes", [](TRV_BIT_ARRAY &a) { a.SetBit(9); }, {0x02, 0x00, 0x00, 0x02}},
        {"bits 0 and 7 share the first byte",
         [](TRV_BIT_ARRAY &a) { a.SetBit(0), a.SetBit(7); },
         {0x01, 0x00, 0x81}},
        {"clearing past the end lengthens",
         [](TRV_BIT_ARRAY &a) { a.ClearBit(16); },
         {0x03, 0x00, 0x00, 0x00, 0x00}},
        {"clearing a set bit",
         [](TRV_BIT_ARRAY &a) { a.SetBit(3), a.SetBit(4), a.ClearBit(3); },
         {0x01, 0x00, 0x10}},
    };
    for (const CASE &c : cases)
    {
        TRV_BIT_ARRAY array(0);
        c.build(array);
        EXPECT_EQ(Stored(array), c.stored) << c.what;
    }
}

TEST(BitArray, TestBitGivesTheBitsValueOrTheValueIfOutside)
{
    TRV_BIT_ARRAY empty(0);
    EXPECT_EQ(empty.ByteCount(), 0);
    EXPECT_EQ(empty.TestBit(0, 1), 1);

    TRV_BIT_ARRAY array(0);
    array.SetBit(7);
    array.SetBit(8);
    EXPECT_EQ(array.TestBit(7, 0), 128); // the bit's value, not 1
    EXPECT_EQ(array.TestBit(8, 0), 1);
    EXPECT_EQ(array.TestBit(9, 5), 0);  // inside the buffer: clear
    EXPECT_EQ(array.TestBit(16, 5), 5); // beyond it
    EXPECT_EQ(array.TestBit(65535, -1), -1);
}

TEST(BitArray, SizedArraysHoldEveryBitAskedFor)
{
    struct CASE
    {
        std::uint32_t bits;
        std::uint16_t bytes;
    } cases[] = {{0, 0}, {1, 1}, {8, 1}, {9, 2}, {65528, 8191}, {65535, 8192}, {65536, 8192}};
    for (const CASE &c : cases)
    {
        TRV_BIT_ARRAY array(c.bits);
        EXPECT_EQ(array.ByteCount(), c.bytes) << c.bits;
        if (c.bits)
        {
            EXPECT_EQ(array.TestBit(static_cast<std::uint16_t>(c.bits - 1), 1), 0) << c.bits;
        }
    }
    TRV_BIT_ARRAY all(65536);
    all.SetBit(65535);
    EXPECT_EQ(all.ByteCount(), 8192);
    EXPECT_EQ(all.TestBit(65535, 0), 128);
}

TEST_F(BitArrayStored, LoadedArrayAnswersWhatTheBytesSay)
{
    Plant({0x02, 0x00, 0xA5, 0x01, 0xEE}); // a byte after the array stays unread
    TRV_STORED_OBJECT_VIEW object(&storage, u"bits");
    TRV_BIT_ARRAY array(object);
    ASSERT_EQ(array.error, 0);
    EXPECT_EQ(object.position, 4u);
    EXPECT_EQ(array.Bytes(), (BYTES{0xA5, 0x01}));
    const std::int16_t expected[] = {1, 0, 4, 0, 0, 32, 0, 128, 1, 0, 0, 0, 0, 0, 0, 0};
    for (std::uint16_t i = 0; i < 16; ++i)
        EXPECT_EQ(array.TestBit(i, 7), expected[i]) << i;
    EXPECT_EQ(array.TestBit(16, 7), 7);
}

TEST_F(BitArrayStored, StoredFormCutShortLoadsNothing)
{
    const BYTES cases[] = {{}, {0x05}, {0x05, 0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0x01}};
    for (const BYTES &bytes : cases)
    {
        Plant(bytes);
        TRV_STORED_OBJECT_VIEW object(&storage, u"bits");
        TRV_BIT_ARRAY array(object);
        EXPECT_EQ(array.error, TRV_EINVAL) << bytes.size();
        EXPECT_EQ(array.ByteCount(), 0) << bytes.size();
        EXPECT_EQ(array.TestBit(0, 3), 3);
    }
}

TEST_F(BitArrayStored, WriteToARefusingObjectFails)
{
    Plant({});
    TRV_STORED_OBJECT_VIEW readOnly(&storage, u"bits");
    TRV_BIT_ARRAY array(0);
    array.SetBit(1);
    EXPECT_EQ(array.WriteTo(&readOnly), -1);
    EXPECT_EQ(array.WriteTo(nullptr), -1);
}

} // namespace
