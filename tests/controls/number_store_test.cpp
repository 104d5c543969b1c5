// The stored records of the integer and real fields: written and read back through the
// default object table, a value taken from the stored text, records that end early, and
// stored maxima shorter than the value's text.
#include "controls/integer.hpp"
#include "controls/real.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// The library's own object table, before the fixtures put in the empty one.
UI_ITEM *const LIBRARY_TABLE = UI_WINDOW_OBJECT::objectTable;

// Each test writes a field with Store and has Load make a new object from the record through
// UI_WINDOW_OBJECT::New. The dynamic_cast to the expected class therefore also checks that the
// stored class id led to the right entry of the object table.
class NUMBER_STORE_TEST : public STORAGE_TEST
{
protected:
    void SetUp() override
    {
        STORAGE_TEST::SetUp();
        storage = std::make_unique<TRV_STORAGE>(Path16("numbers.dat").c_str(),
                                                TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(storage->error, 0);
        // The fixture's members, statics among them, are constructed before SetUp runs, so this
        // assignment comes last and stays in force for the test.
        UI_WINDOW_OBJECT::objectTable = LIBRARY_TABLE; // it names both fields
    }
    void TearDown() override
    {
        storage.reset();
        STORAGE_TEST::TearDown();
    }

    // Writes the object behind its class id as "~FIELD".
    void Store(UI_WINDOW_OBJECT &field, std::int16_t classId)
    {
        // The name is fixed, so a test that stores twice must load the first field before it
        // stores the second.
        TRV_STORED_OBJECT object(storage.get(), u"~FIELD", static_cast<std::uint16_t>(classId),
                                 TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        // A failed ASSERT leaves only this helper, and the test goes on to Load.
        ASSERT_EQ(object.error, 0);
        // The id has to come first: Load hands New the object from its start, and the id decides
        // which class is made.
        object.WriteInt16(classId);
        field.WriteObject(nullptr, storage.get(), &object, nullptr, nullptr);
    }
    std::unique_ptr<UI_WINDOW_OBJECT> Load()
    {
        TRV_STORED_OBJECT_VIEW object(storage.get(), u"~FIELD");
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_EQ(object.error, 0);
        return std::unique_ptr<UI_WINDOW_OBJECT>(
            UI_WINDOW_OBJECT::New(nullptr, storage.get(), &object, nullptr, nullptr));
    }
    // Null gives an empty string. Each character is cut to a char, so this suits only the plain
    // ASCII texts compared here.
    static std::string Narrow(const TRV_ICHAR *text)
    {
        std::string out;
        for (; text && *text; ++text)
            out += static_cast<char>(*text);
        return out;
    }

    WINDOW_STATICS statics;
    std::unique_ptr<TRV_STORAGE> storage;
};

TEST_F(NUMBER_STORE_TEST, AnIntegerComesBackWithItsRangeAndFlags)
{
    std::int16_t initial = -17;
    UIW_INTEGER field(3, 4, 8, &initial, u"-20..20/100", 0x0300, OBJF_BORDER);
    Store(field, ID_INTEGER);

    auto loaded = Load();
    auto *integer = dynamic_cast<UIW_INTEGER *>(loaded.get());
    ASSERT_NE(integer, nullptr);
    EXPECT_FALSE(integer->status & OBJS_READ_ERROR);
    EXPECT_EQ(Narrow(integer->range), "-20..20/100");
    EXPECT_EQ(integer->numberFlags, 0x0300);
    EXPECT_EQ(integer->flags, OBJF_BORDER);
    ASSERT_NE(integer->value, nullptr);
    EXPECT_EQ(*integer->value, -17);
    EXPECT_EQ(Narrow(integer->text), "-17");
    EXPECT_EQ(integer->objectIds[0], ID_INTEGER);
    EXPECT_EQ(integer->objectIds[1], ID_NUMBER);
    EXPECT_NE(integer->language, nullptr);
}

TEST_F(NUMBER_STORE_TEST, ARealComesBackWithoutARange)
{
    // 0.75 is exact in binary and in the six decimals of 7.500000e-01, so the comparison with ==
    // holds even for a value taken from the text.
    double initial = 0.75;
    UIW_REAL field(0, 0, 12, &initial, nullptr, NMF_EXPONENT);
    Store(field, ID_REAL);

    auto loaded = Load();
    auto *real = dynamic_cast<UIW_REAL *>(loaded.get());
    ASSERT_NE(real, nullptr);
    EXPECT_FALSE(real->status & OBJS_READ_ERROR);
    EXPECT_EQ(real->range, nullptr);
    EXPECT_EQ(real->numberFlags, NMF_EXPONENT);
    EXPECT_EQ(*real->value, 0.75);
    EXPECT_EQ(Narrow(real->text), "7.500000e-01");
}

TEST_F(NUMBER_STORE_TEST, TheStoredTextIsTheValue)
{
    std::int16_t initial = 5;
    UIW_INTEGER field(0, 0, 8, &initial);
    // The value is still 5 here, so the 42 found after loading can only come from the text. The
    // leading zeros stay in the text and do not make it octal, which would give 34.
    field.Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"0042")); // typed, not yet taken
    Store(field, ID_INTEGER);
    auto loaded = Load();
    auto *integer = dynamic_cast<UIW_INTEGER *>(loaded.get());
    ASSERT_NE(integer, nullptr);
    EXPECT_EQ(*integer->value, 42);
    EXPECT_EQ(Narrow(integer->text), "0042");
}

TEST_F(NUMBER_STORE_TEST, ARecordThatEndsEarlyIsAReadErrorWithAUsableField)
{
    // A string record stored under the integer's class id: New makes a UIW_INTEGER, which takes
    // "12" from the string part and then runs out of data.
    UIW_STRING plain(0, 0, 10, u"12", 10);
    Store(plain, ID_INTEGER); // no number fields after the string record
    auto loaded = Load();
    auto *integer = dynamic_cast<UIW_INTEGER *>(loaded.get());
    ASSERT_NE(integer, nullptr);
    EXPECT_TRUE(integer->status & OBJS_READ_ERROR);
    ASSERT_NE(integer->value, nullptr);
    EXPECT_EQ(*integer->value, 12);
    // Incrementing from 12 to 13 shows that the field still works after the read error.
    std::int16_t delta = 1;
    integer->Query(QUERY_INCREMENT_VALUE, &delta);
    EXPECT_EQ(integer->GetValue(), 13);
}

TEST_F(NUMBER_STORE_TEST, AShortStoredMaximumCutsTheValuesText)
{
    double real = 3.14159;
    UIW_REAL realField(0, 0, 12, &real);
    // Set after construction, so that the record carries 4 while the field's own text was made
    // with the longer maximum.
    realField.maxLength = 4; // a record with a maximum of four characters
    Store(realField, ID_REAL);
    auto loaded = Load();
    auto *shortReal = dynamic_cast<UIW_REAL *>(loaded.get());
    ASSERT_NE(shortReal, nullptr);
    EXPECT_EQ(shortReal->maxLength, 4);
    shortReal->SetValue(&real); // written into a buffer of five characters
    EXPECT_EQ(Narrow(shortReal->text), "3.14");

    std::int16_t integer = -12345;
    UIW_INTEGER integerField(0, 0, 12, &integer);
    integerField.maxLength = 3;
    Store(integerField, ID_INTEGER);
    // This assignment destroys the loaded real field, so shortReal must not be used from here on.
    loaded = Load();
    auto *shortInteger = dynamic_cast<UIW_INTEGER *>(loaded.get());
    ASSERT_NE(shortInteger, nullptr);
    shortInteger->SetValue(&integer);
    // The sign counts towards the maximum: three characters of "-12345" are "-12".
    EXPECT_EQ(Narrow(shortInteger->text), "-12");
}

} // namespace
