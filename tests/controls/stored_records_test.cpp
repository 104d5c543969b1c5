// The stored records of the value fields and the lists, byte for byte: each class is
// stored with settings of its own, and the bytes are those its record had when these
// expectations were written down. A change of the classes' insides must leave them so.
#include "controls/bignum.hpp"
#include "controls/date.hpp"
#include "controls/group.hpp"
#include "controls/hlist.hpp"
#include "controls/integer.hpp"
#include "controls/real.hpp"
#include "controls/status_bar.hpp"
#include "controls/string.hpp"
#include "controls/table.hpp"
#include "controls/time.hpp"
#include "controls/vlist.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/foundation/i18n/value_fixture.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The library's own object table, before the fixtures put in the empty one.
UI_ITEM *const LIBRARY_TABLE = UI_WINDOW_OBJECT::objectTable;

// Each test runs with an open storage file and the library's own object table in force. Record()
// writes one object into that file and reads its bytes back as hexadecimal text, so an expectation
// can be a plain string. The storage must be open before Record() is called, which SetUp sees to.
class STORED_RECORDS_TEST : public STORAGE_TEST
{
protected:
    void SetUp() override
    {
        STORAGE_TEST::SetUp();
        value_fixture::RegisterLocales();
        storage = std::make_unique<OPEN_STORAGE>(Path16("records.dat").c_str(),
                                                 TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(storage->error, 0);
        // The fixtures leave an empty table in force, so this assignment has to come after them,
        // or the tests would run without the library's classes in it.
        UI_WINDOW_OBJECT::objectTable = LIBRARY_TABLE;
    }
    void TearDown() override
    {
        // Closed here because the members are destroyed only after TearDown, when the base has
        // already finished.
        storage.reset();
        STORAGE_TEST::TearDown();
    }

    // The bytes of the object's record, as a window stores a member: no class id.
    std::string Record(UI_WINDOW_OBJECT &object)
    {
        {
            // The braces end the writing object before the view below opens the same name. Each
            // call writes to ~RECORD again, so the bytes of one object have to be read before the
            // next call.
            TRV_STORED_OBJECT out(storage.get(), u"~RECORD", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            EXPECT_EQ(out.error, 0);
            object.WriteObject(nullptr, storage.get(), &out, nullptr, nullptr);
        }
        TRV_STORED_OBJECT_VIEW in(storage.get(), u"~RECORD");
        const TRV_STORAGE_STATS *stats = in.ObjectStats();
        // Missing stats give an empty vector and so an empty string, which fails the comparison
        // instead of following a null pointer.
        std::vector<std::uint8_t> bytes(stats ? stats->size : 0);
        if (!bytes.empty()) in.ReadBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
        std::string hex;
        for (std::uint8_t byte : bytes)
        {
            char two[3];
            std::snprintf(two, sizeof two, "%02X", byte);
            hex += two;
        }
        return hex;
    }

    // Declared before the storage, so it is destroyed after it. It is constructed with the
    // fixture, before SetUp puts in the library's table.
    WINDOW_STATICS statics;
    std::unique_ptr<OPEN_STORAGE> storage;
};

// A list of two string rows, the second selected.
template <class LIST> void AddRows(LIST &list)
{
    // The rows differ in border and selection as well as in place and text, so their two records
    // cannot be taken for each other. Nothing here deletes the rows; they are left to the list.
    list.AddObject(new UIW_STRING(0, 0, 8, u"one", 10, 0, OBJF_BORDER));
    auto *second = new UIW_STRING(0, 1, 8, u"two", 10, 0, 0);
    second->status |= OBJS_SELECTED;
    list.AddObject(second);
}

TEST_F(STORED_RECORDS_TEST, EachClassStoresTheRecordItAlwaysStored)
{
    struct CASE
    {
        const char *name;
        // A function rather than a finished object, so that each object is made inside the loop,
        // with the fixture's setup done, and is gone before the next case.
        std::function<std::unique_ptr<UI_WINDOW_OBJECT>()> make;
        const char *bytes;
    };
    const CASE cases[] = {
        {"integer",
         []
         {
             // The value is a local of the lambda and is gone before the record is written, so a
             // case of this pattern must not ask the field to keep the caller's variable.
             std::int16_t value = 1234;
             return std::make_unique<UIW_INTEGER>(2, 3, 10, &value, u"0..5000/7", 0x0200, OBJF_BORDER);
         },
         "0000008004000000020003000B0003000000000000000080008000004000048031003200330034000002098030002E00"
         "2E0035003000300030002F003700"},
        {"integer without range",
         []
         {
             std::int16_t value = -7;
             return std::make_unique<UIW_INTEGER>(0, 0, 6, &value);
         },
         "00000080000000000000000005000000000000000000008000800000400002802D00370000000080"},
        {"real",
         []
         {
             double value = 2.5;
             return std::make_unique<UIW_REAL>(1, 1, 12, &value, u"0..10", NMF_EXPONENT);
         },
         "0000008000000000010001000C00010000000000000000800080000040000C8032002E00350030003000300030003000"
         "65002B00300030002000058030002E002E0031003000"},
        {"real with digits",
         []
         {
             // A value is passed together with OBJF_NO_VALUE, so the record shows what is kept
             // when the two disagree.
             double value = 3.14159;
             return std::make_unique<UIW_REAL>(1, 1, 12, &value, nullptr, 0x0300, OBJF_NO_VALUE);
         },
         "0000008080000000010001000C0001000000000000000080008000004000008000030080"},
        {"big number",
         []
         {
             TRV_DECIMAL value(u"-1234.5");
             return std::make_unique<UIW_BIGNUM>(1, 2, 12, &value, u"-5000..5000", NMF_GROUPING | NMF_DECIMALS(2));
         },
         "0000008000000000010002000C00020000000000000000800080000040000E802D0031003200330034002E0035003000"
         "30003000300030003000300008030B802D0035003000300030002E002E003500300030003000"},
        {"date",
         []
         {
             TRV_CALENDAR_DATE value(1994, 12, 5);
             return std::make_unique<UIW_DATE>(1, 2, 12, &value, u"1990-1-1..1999-12-31", DATEF_MDY | DATEF_SLASH);
         },
         "0000008000000000010002000C0002000000000000000080008000004000098031003900390034002D00310032002D00"
         "35002100148031003900390030002D0031002D0031002E002E0031003900390039002D00310032002D0033003100"},
        {"empty date",
         []
         {
             TRV_CALENDAR_DATE value(1994, 12, 5);
             return std::make_unique<UIW_DATE>(0, 0, 12, &value, nullptr, 0, OBJF_NO_VALUE);
         },
         "0000008080000000000000000B0000000000000000000080008000004000008000000080"},
        {"time",
         []
         {
             TRV_TIME value(13, 5, 7);
             return std::make_unique<UIW_TIME>(1, 2, 12, &value, u"8:00..17:00", TIMEF_12_HOUR);
         },
         "0000008000000000010002000C00020000000000000000800080000040000580310033003A003000350010000B803800"
         "3A00300030002E002E00310037003A0030003000"},
        {"vertical list",
         []
         {
             auto list = std::make_unique<UIW_VT_LIST>(1, 1, 20, 5, nullptr, WINF_NO_WRAP, OBJF_BORDER);
             AddRows(*list);
             return list;
         },
         "000000800400000001000100140005000000000000000080008002000D00000000800400000000000000070000000000"
         "000000000080008000000A0003806F006E0065000D000000008000000000000001000700010000000000000000800080"
         "00000A000380740077006F0001000080"},
        {"horizontal list",
         []
         {
             // 10 and 1 are the two arguments that the vertical list does not take. The rows are
             // the same in both cases, so the two records can be compared.
             auto list = std::make_unique<UIW_HZ_LIST>(1, 1, 30, 4, 10, 1, nullptr, WINF_NO_WRAP, OBJF_BORDER);
             AddRows(*list);
             return list;
         },
         "0000008004000000010001001E0004000000000000000080008002000D00000000800400000000000000070000000000"
         "000000000080008000000A0003806F006E0065000D000000008000000000000001000700010000000000000000800080"
         "00000A000380740077006F00010000800A000100"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<UI_WINDOW_OBJECT> object = c.make();
        // EXPECT lets the loop go on, so one run shows each class whose record has changed.
        EXPECT_EQ(Record(*object), c.bytes);
    }
}

// A window class's own fields follow the window's record in a store and a load by name
// as they do inside a stored object: the record read back is the one written.
TEST_F(STORED_RECORDS_TEST, WindowClassesKeepTheirOwnFieldsStoredByName)
{
    struct CASE
    {
        const char *name;
        std::function<std::unique_ptr<UI_WINDOW_OBJECT>()> make;
        std::function<std::unique_ptr<UI_WINDOW_OBJECT>(const TRV_ICHAR *)> load;
        // The class's own fields, as a text to compare.
        std::function<std::string(UI_WINDOW_OBJECT &)> fields;
    };
    const CASE cases[] = {
        {"horizontal list",
         [] { return std::make_unique<UIW_HZ_LIST>(1, 1, 30, 4, 12, 3, nullptr, WINF_NO_WRAP, OBJF_BORDER); },
         [](const TRV_ICHAR *name)
         { return std::make_unique<UIW_HZ_LIST>(name, nullptr, nullptr, nullptr, nullptr); },
         [](UI_WINDOW_OBJECT &object)
         {
             // The reference cast throws std::bad_cast on an object of another class, so the
             // fields are not read through a wrong type.
             auto &list = dynamic_cast<UIW_HZ_LIST &>(object);
             // The x keeps the two numbers apart: without it 12 by 3 and 1 by 23 would both read
             // 123.
             return std::to_string(list.cellWidth) + "x" + std::to_string(list.cellHeight);
         }},
        {"status bar", [] { return std::make_unique<UIW_STATUS_BAR>(3, OBJF_BORDER); },
         [](const TRV_ICHAR *name)
         { return std::make_unique<UIW_STATUS_BAR>(name, nullptr, nullptr, nullptr, nullptr); },
         [](UI_WINDOW_OBJECT &object) { return std::to_string(dynamic_cast<UIW_STATUS_BAR &>(object).height); }},
        {"table",
         [] { return std::make_unique<UIW_TABLE>(0, 0, 40, 10, 3, 6, 0, nullptr, 0, 0x0001, OBJF_BORDER); },
         [](const TRV_ICHAR *name)
         { return std::make_unique<UIW_TABLE>(name, nullptr, nullptr, nullptr, nullptr); },
         [](UI_WINDOW_OBJECT &object)
         {
             auto &table = dynamic_cast<UIW_TABLE &>(object);
             return std::to_string(table.tableFlags) + " " + std::to_string(table.columns) + " " +
                    std::to_string(table.recordSize);
         }},
        {"group", [] { return std::make_unique<UIW_GROUP>(0, 0, 20, 5, u"Choices"); },
         [](const TRV_ICHAR *name)
         { return std::make_unique<UIW_GROUP>(name, nullptr, nullptr, nullptr, nullptr); },
         [](UI_WINDOW_OBJECT &object)
         {
             std::string caption;
             // A null text stops the loop at once and leaves the caption empty. The cast to char
             // is enough for a caption of plain ASCII letters.
             for (const TRV_ICHAR *c = dynamic_cast<UIW_GROUP &>(object).text; c && *c; ++c)
                 caption += static_cast<char>(*c);
             return caption;
         }},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        // The name is a file and an object in it. The cases share it, and each reads its object
        // back before the next one writes over it.
        const std::u16string name = Path16("byname.dat") + u"~SAVED";
        std::unique_ptr<UI_WINDOW_OBJECT> stored = c.make();
        // Storage and object are null, so the name alone says where the record goes; Record()
        // calls WriteObject the other way round.
        stored->WriteObject(name.c_str(), nullptr, nullptr, nullptr, nullptr);
        std::unique_ptr<UI_WINDOW_OBJECT> loaded = c.load(name.c_str());
        ASSERT_NE(loaded, nullptr);
        // A constructor can return no error code, so a failed read is looked for in this status
        // bit.
        EXPECT_FALSE(loaded->status & OBJS_READ_ERROR);
        // Both sides come from the same function, so no number is written down twice. A field that
        // is lost on the way shows only if the case gives it a value that the loading constructor
        // does not leave by itself.
        EXPECT_EQ(c.fields(*loaded), c.fields(*stored));
    }
}

} // namespace
