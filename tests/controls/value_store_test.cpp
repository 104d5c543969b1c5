// The stored records of the date, time and big-number fields: values and ranges written
// in the neutral form and read back in the field's own, and the ranges of files of the
// old format converted when read.
#include "controls/bignum.hpp"
#include "controls/date.hpp"
#include "controls/time.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/storage_format.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "tests/foundation/i18n/value_fixture.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// The library's own object table, before the fixtures put in the empty one.
UI_ITEM *const LIBRARY_TABLE = UI_WINDOW_OBJECT::objectTable;

// The format version of a storage, as a file of an older format reads it.
void SetVersion(OPEN_STORAGE &storage, std::uint8_t major, std::uint8_t minor)
{
    // The format version is two header bytes, and FormatVersion gives major times 100 plus minor,
    // so 3 and 6 read as 306. Only the open storage's header changes here: records already written
    // keep their bytes and are merely read by the rules of the other version.
    storage.header.bytes[TRV_HEADER_MAJOR] = major;
    storage.header.bytes[TRV_HEADER_MINOR] = minor;
}

// Store and Load share one file and one record name, "~FIELD", so a test reads back what it stored
// last.
class VALUE_STORE_TEST : public STORAGE_TEST
{
protected:
    void SetUp() override
    {
        STORAGE_TEST::SetUp();
        value_fixture::RegisterLocales();
        storage = std::make_unique<OPEN_STORAGE>(Path16("values.dat").c_str(),
                                                 TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(storage->error, 0);
        // WINDOW_STATICS is a member and so is built before SetUp runs. Putting the library's
        // table in here, last, means that Load can create real fields from the class id of a
        // record.
        UI_WINDOW_OBJECT::objectTable = LIBRARY_TABLE;
    }
    void TearDown() override
    {
        // Closes the file before the base fixture is torn down. Left to the destructor, it would
        // stay open until after TearDown.
        storage.reset();
        STORAGE_TEST::TearDown();
    }

    // Writes the object behind its class id as "~FIELD".
    void Store(UI_WINDOW_OBJECT &field, std::int16_t classId)
    {
        // The record object is local, so it is closed on return, before Load or StoredText opens
        // the same name.
        TRV_STORED_OBJECT object(storage.get(), u"~FIELD", static_cast<std::uint16_t>(classId),
                                 TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(object.error, 0);
        // The class id has to come first: New takes it from the record to choose the class, and
        // StoredText reads it off by hand.
        object.WriteInt16(classId);
        field.WriteObject(nullptr, storage.get(), &object, nullptr, nullptr);
    }
    // Gives null when nothing was created or the object is of another class, so callers check the
    // result before using it.
    template <class FIELD> std::unique_ptr<FIELD> Load()
    {
        TRV_STORED_OBJECT_VIEW object(storage.get(), u"~FIELD");
        // EXPECT and not ASSERT, because the fatal form needs a function that returns void.
        EXPECT_EQ(object.error, 0);
        UI_WINDOW_OBJECT *loaded = UI_WINDOW_OBJECT::New(nullptr, storage.get(), &object, nullptr, nullptr);
        FIELD *field = dynamic_cast<FIELD *>(loaded);
        // An object of the wrong class has no owner yet and would leak here; deleting null does
        // nothing.
        if (!field) delete loaded;
        return std::unique_ptr<FIELD>(field);
    }
    // The stored text, read as the string field's record.
    std::string StoredText()
    {
        TRV_STORED_OBJECT_VIEW object(storage.get(), u"~FIELD");
        std::int16_t classId = 0;
        object.ReadInt16(classId);
        // The date, time and number records begin with the string field's part. Reading just that
        // part shows the text as it lies in the file, before a value field turns it into its own
        // form.
        UIW_STRING plain(nullptr, storage.get(), &object, nullptr, nullptr);
        return Narrow(plain.text);
    }
    static std::string Narrow(const TRV_ICHAR *text)
    {
        std::string out;
        // Each unit is cut to one char, which suits the plain ASCII of these texts. A null pointer
        // gives an empty string.
        for (; text && *text; ++text)
            out += static_cast<char>(*text);
        return out;
    }

    WINDOW_STATICS statics;
    std::unique_ptr<OPEN_STORAGE> storage;
};

TEST_F(VALUE_STORE_TEST, ADateIsStoredInTheNeutralForm)
{
    TRV_CALENDAR_DATE initial(1994, 12, 5);
    UIW_DATE field(1, 2, 12, &initial, u"1990-1-1..1999-12-31", DATEF_MDY | DATEF_SLASH);
    Store(field, ID_DATE);
    EXPECT_EQ(StoredText(), "1994-12-5");
    // Writing the neutral text leaves the field's own text as it was.
    EXPECT_EQ(Narrow(field.text), "12/5/1994");

    auto loaded = Load<UIW_DATE>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->status & OBJS_READ_ERROR);
    EXPECT_EQ(loaded->dateFlags, DATEF_MDY | DATEF_SLASH);
    EXPECT_EQ(Narrow(loaded->range), "1990-1-1..1999-12-31");
    // The day number is compared, so the check does not depend on how either date is shown.
    EXPECT_EQ(loaded->date->julianDay, initial.julianDay);
    EXPECT_EQ(Narrow(loaded->text), "12/5/1994");
    EXPECT_EQ(loaded->objectIds[0], ID_DATE);
    EXPECT_NE(loaded->language, nullptr);
}

// A two-digit year read back would take the current century: the stored record keeps
// the date the field holds while its text still shows it; a typed text is still read.
TEST_F(VALUE_STORE_TEST, ADateShownWithATwoDigitYearIsStoredWithItsCentury)
{
    TRV_CALENDAR_DATE initial(1994, 12, 5);
    UIW_DATE field(1, 2, 12, &initial, nullptr, DATEF_MDY | DATEF_SLASH | DATEF_SHORT_YEAR);
    EXPECT_EQ(Narrow(field.text), "12/5/94");
    // Read from its text, "94" would become 2094. The stored 1994 therefore comes from the date
    // the field holds, and the two checks after it make sure that storing and GetValue leave that
    // date alone.
    Store(field, ID_DATE);
    EXPECT_EQ(StoredText(), "1994-12-5");
    EXPECT_EQ(field.date->julianDay, initial.julianDay);
    EXPECT_EQ(field.GetValue()->julianDay, initial.julianDay);

    field.Increment(1);
    EXPECT_EQ(Narrow(field.text), "12/6/94");
    EXPECT_EQ(field.date->julianDay, initial.julianDay + 1) << "a step counts from the date held";

    // Typing is imitated by writing into the field's own buffer, with one unit more than maxLength
    // for the terminator. SetText then makes the field take the text as new, so the held 1994 no
    // longer supplies the century.
    CopyTextWithin(field.text, u"3/4/95", field.maxLength + 1);
    field.SetText(field.text);
    Store(field, ID_DATE);
    EXPECT_EQ(StoredText(), "2095-3-4") << "typed with two digits: the current century";
}

TEST_F(VALUE_STORE_TEST, ADateThatShowsTodayShowsTheLoadingDay)
{
    // A fixed day in the past, so that a match with today can only come from the flag and not from
    // the stored date.
    TRV_CALENDAR_DATE initial(1994, 12, 5);
    UIW_DATE field(1, 2, 12, &initial, nullptr, DATEF_YMD | DATEF_DASH | DATEF_EMPTY_TODAY);
    Store(field, ID_DATE);
    auto loaded = Load<UIW_DATE>();
    ASSERT_NE(loaded, nullptr);
    TRV_CALENDAR_DATE today;
    EXPECT_EQ(loaded->date->julianDay, today.julianDay);
}

TEST_F(VALUE_STORE_TEST, ATimeIsStoredWithHoursAndMinutesOnATwentyFourHourClock)
{
    struct CASE
    {
        std::uint16_t timeFlags;
        TRV_TIME time;
        const char *shown, *stored, *loaded;
    };
    // The second case loses its seconds on the way: 13:05:07 is stored as 13:05 and comes back as
    // 13:05:00, still shown with seconds because the flags are stored too.
    const CASE cases[] = {
        {TIMEF_12_HOUR, TRV_TIME(13, 5), "1:05 p.m.", "13:05", "1:05 p.m."},
        {TIMEF_24_HOUR | TIMEF_SECONDS, TRV_TIME(13, 5, 7), "13:05:07", "13:05", "13:05:00"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.shown);
        TRV_TIME initial = c.time;
        UIW_TIME field(1, 2, 12, &initial, u"8:00..17:00", c.timeFlags);
        EXPECT_EQ(Narrow(field.text), c.shown);
        Store(field, ID_TIME);
        EXPECT_EQ(StoredText(), c.stored);
        auto loaded = Load<UIW_TIME>();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(Narrow(loaded->text), c.loaded);
        EXPECT_EQ(Narrow(loaded->range), "8:00..17:00");
        EXPECT_EQ(loaded->timeFlags, c.timeFlags);
    }
}

TEST_F(VALUE_STORE_TEST, ABigNumberIsStoredWithAllItsDecimals)
{
    TRV_DECIMAL initial(u"-1234.5");
    UIW_BIGNUM field(1, 2, 12, &initial, u"-5000..5000", NMF_GROUPING | NMF_DECIMALS(2));
    Store(field, ID_BIGNUM);
    // Eight decimals and no grouping, whatever the flags say: the two decimals of NMF_DECIMALS(2)
    // concern only what is shown.
    EXPECT_EQ(StoredText(), "-1234.50000000");
    auto loaded = Load<UIW_BIGNUM>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->status & OBJS_READ_ERROR);
    EXPECT_EQ(loaded->numberFlags, NMF_GROUPING | NMF_DECIMALS(2));
    EXPECT_EQ(Narrow(loaded->range), "-5000..5000");
    EXPECT_EQ(loaded->value->Compare(initial, 1, 2, 0), 0);
    // The ids run from the object's own class towards its base.
    EXPECT_EQ(loaded->objectIds[0], ID_BIGNUM);
    EXPECT_EQ(loaded->objectIds[1], ID_NUMBER);
}

TEST_F(VALUE_STORE_TEST, TheRangesOfAnOldFileAreReadIntoTheNeutralForm)
{
    TRV_CALENDAR_DATE day(1994, 12, 5);
    // The range is already spelled the old way. A slash parts the ranges, two dots part the ends,
    // and the single day 1-5-25 comes back as a range with both ends equal.
    UIW_DATE date(0, 0, 12, &day, u"12-1-24..12-31-24/1-5-25", DATEF_EMPTY_TODAY);
    Store(date, ID_DATE);
    SetVersion(*storage, 3, 6);
    ASSERT_EQ(storage->FormatVersion(), 306);
    auto oldDate = Load<UIW_DATE>();
    ASSERT_NE(oldDate, nullptr);
    EXPECT_EQ(Narrow(oldDate->range), "2024-12-1..2024-12-31/2025-1-5..2025-1-5");

    // Back to the newer version for writing; 3.6 is set again only for the reading that should
    // convert.
    SetVersion(*storage, 4, 5);
    TRV_TIME noon(12, 0);
    UIW_TIME time(0, 0, 12, &noon, u"8:00:00.00..17:30:15.00", TIMEF_24_HOUR | TIMEF_EMPTY_NOW);
    Store(time, ID_TIME);
    SetVersion(*storage, 3, 6);
    auto oldTime = Load<UIW_TIME>();
    ASSERT_NE(oldTime, nullptr);
    // Seconds and hundredths are dropped, so 17:30:15.00 becomes 17:30.
    EXPECT_EQ(Narrow(oldTime->range), "8:00..17:30");

    SetVersion(*storage, 4, 5);
    TRV_DECIMAL zero(0);
    UIW_BIGNUM number(0, 0, 12, &zero, u"0..100/..-1", 0);
    Store(number, ID_BIGNUM);
    SetVersion(*storage, 3, 6);
    auto oldNumber = Load<UIW_BIGNUM>();
    ASSERT_NE(oldNumber, nullptr);
    // Each bound gets eight decimals, while the open lower end of "..-1" stays empty.
    EXPECT_EQ(Narrow(oldNumber->range), "0.00000000..100.00000000/..-1.00000000");
}

} // namespace
