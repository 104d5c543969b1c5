// Locales: the compiled-in "US" and "twb", the stored record byte for byte and read back,
// shared data, a change of the default locale, and damaged records.
#include "foundation/i18n/locale.hpp"
#include "foundation/text/string.hpp"
#include "tests/foundation/i18n/i18n_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Maps a null text to an empty string, because constructing std::u16string from a null pointer is
// undefined and several fields of a record may be null.
std::u16string Text(const TRV_ICHAR *text)
{
    return text ? std::u16string(text) : std::u16string();
}

// Equal records; a text stored empty reads as null, so null and empty are the same here.
void ExpectSameLocale(const TRV_LOCALE_DATA &a, const TRV_LOCALE_DATA &b)
{
    EXPECT_EQ(Text(a.numberPoint), Text(b.numberPoint));
    EXPECT_EQ(Text(a.moneyPoint), Text(b.moneyPoint));
    EXPECT_EQ(Text(a.numberGroupMark), Text(b.numberGroupMark));
    EXPECT_EQ(Text(a.moneyGroupMark), Text(b.moneyGroupMark));
    EXPECT_EQ(Text(a.moneySymbol), Text(b.moneySymbol));
    // The group sizes are compared as raw bytes over the whole array, so elements behind the last
    // one in use must agree too.
    EXPECT_EQ(0, std::memcmp(a.numberGroupSizes, b.numberGroupSizes, sizeof a.numberGroupSizes));
    EXPECT_EQ(0, std::memcmp(a.moneyGroupSizes, b.moneyGroupSizes, sizeof a.moneyGroupSizes));
    EXPECT_EQ(Text(a.isoMoneySymbol), Text(b.isoMoneySymbol));
    EXPECT_EQ(a.moneyFirstIfPlus, b.moneyFirstIfPlus);
    EXPECT_EQ(a.moneyFirstIfMinus, b.moneyFirstIfMinus);
    EXPECT_EQ(a.moneyDecimals, b.moneyDecimals);
    EXPECT_EQ(a.isoMoneyDecimals, b.isoMoneyDecimals);
    EXPECT_EQ(Text(a.plusSign), Text(b.plusSign));
    EXPECT_EQ(a.plusSignPlace, b.plusSignPlace);
    EXPECT_EQ(a.plusSpacing, b.plusSpacing);
    EXPECT_EQ(Text(a.minusSign), Text(b.minusSign));
    EXPECT_EQ(a.minusSignPlace, b.minusSignPlace);
    EXPECT_EQ(a.minusSpacing, b.minusSpacing);
    EXPECT_EQ(Text(a.openParen), Text(b.openParen));
    EXPECT_EQ(Text(a.closeParen), Text(b.closeParen));
    EXPECT_EQ(Text(a.timeFormat), Text(b.timeFormat));
    EXPECT_EQ(Text(a.dateFormat), Text(b.dateFormat));
    EXPECT_EQ(Text(a.dateTimeFormat), Text(b.dateTimeFormat));
    EXPECT_EQ(Text(a.clock12Format), Text(b.clock12Format));
    EXPECT_EQ(Text(a.digitChars), Text(b.digitChars));
    EXPECT_EQ(Text(a.altDigitChars), Text(b.altDigitChars));
    EXPECT_EQ(Text(a.timeMark), Text(b.timeMark));
    EXPECT_EQ(Text(a.dateMark), Text(b.dateMark));
    EXPECT_EQ(a.dateDefaults, b.dateDefaults);
    EXPECT_EQ(a.timeDefaults, b.timeDefaults);
    EXPECT_EQ(a.lastJulianDay, b.lastJulianDay);
    EXPECT_EQ(a.reformGap, b.reformGap);
    // A differing count leaves this function at once, so the loop cannot index past the shorter
    // list. The calling test goes on after that. With a count of 0 on both sides eraList is never
    // dereferenced, so it may be null.
    ASSERT_EQ(a.eraCount, b.eraCount);
    for (int i = 0; i < a.eraCount; ++i)
    {
        EXPECT_EQ(a.eraList[i].countsUp, b.eraList[i].countsUp);
        EXPECT_EQ(a.eraList[i].firstYear, b.eraList[i].firstYear);
        EXPECT_EQ(a.eraList[i].startDay, b.eraList[i].startDay);
        EXPECT_EQ(a.eraList[i].endDay, b.eraList[i].endDay);
        EXPECT_EQ(Text(a.eraList[i].name), Text(b.eraList[i].name));
        EXPECT_EQ(Text(a.eraList[i].yearFormat), Text(b.eraList[i].yearFormat));
    }
}

// Tests plant their records first, then call Open, and only then read by name. The planted
// record's path is built from the class, the locale's name and the class again.
class LOCALE_FILE_TEST : public I18N_FILE_TEST
{
protected:
    // Writes data as the locale name into the file being planted.
    void PlantLocale(const TRV_ICHAR *name, const TRV_LOCALE_DATA &data)
    {
        TRV_LOCALE locale;
        CopyText(locale.name, name);
        // A plain struct assignment: pointer members such as timeFormat and eraList still refer to
        // the caller's data, which therefore has to live until the write below is done.
        locale.data = data;
        // A failed assertion returns only from this helper; the test that called it continues.
        ASSERT_EQ(locale.WriteToI18nFile(writer), 0);
    }

    // The stored bytes of the compiled-in "US" locale.
    std::vector<std::uint8_t> UsBytes()
    {
        PlantLocale(u"US", TRV_US_LOCALE_DATA);
        Open();
        // The whole record is returned, so callers can find the eras by counting back from its
        // end.
        return Bytes(u"~TRV_INTERNATIONAL~LOCALE~US~LOCALE");
    }
};

// ---------------------------------------------------------------------------------------
// The compiled-in locales and the program's manager
// ---------------------------------------------------------------------------------------

TEST(LocaleManager, RegisterDefaultLocales)
{
    // The manager used here is the program-wide one, so this holds only if nothing run earlier in
    // the same process has left a locale registered.
    ASSERT_EQ(TRV_LOCALE_MANAGER::ObtainLocale(), nullptr); // nothing listed yet
    TRV_LOCALE_MANAGER::RegisterDefaultLocales();
    TRV_LOCALE *us = TRV_LOCALE_MANAGER::defaultLocale;
    TRV_LOCALE *neutral = TRV_LOCALE_MANAGER::neutralLocale;
    ASSERT_NE(us, nullptr);
    ASSERT_NE(neutral, nullptr);
    EXPECT_EQ(std::u16string(TRV_LOCALE_MANAGER::Instance().defaultName), u"US");
    EXPECT_EQ(std::u16string(us->name), u"US");
    EXPECT_EQ(std::u16string(us->className), u"LOCALE");
    EXPECT_EQ(std::u16string(us->typeName), u"LOCALE");
    EXPECT_EQ(us->isDefault, 1);
    EXPECT_EQ(us->ownsData, 0);
    // Registration itself accounts for one use. The obtain further down raises the count to 2, and
    // the releases balance the obtains.
    EXPECT_EQ(us->useCount, 1);
    EXPECT_EQ(std::u16string(neutral->name), u"twb");
    EXPECT_EQ(neutral->isDefault, 0);
    EXPECT_EQ(neutral->useCount, 1);
    EXPECT_EQ(us->data.dateDefaults, 1);
    // The value goes with the order of the date: 1 for the US record, 4 for the neutral one, whose
    // date format is %Y-%m-%d.
    EXPECT_EQ(neutral->data.dateDefaults, 4);
    EXPECT_EQ(Text(neutral->data.numberGroupMark), u"");

    // Without a name the default locale is handed out, as the same object and not a copy.
    EXPECT_EQ(TRV_LOCALE_MANAGER::ObtainLocale(), us);
    EXPECT_EQ(us->useCount, 2);
    EXPECT_EQ(TRV_LOCALE_MANAGER::ObtainLocale(u"twb"), neutral);
    EXPECT_EQ(neutral->useCount, 2);
    TRV_LOCALE_MANAGER::Instance().Release(us);
    TRV_LOCALE_MANAGER::Instance().Release(neutral);

    // The start-up edits the default locale in place; the compiled-in data stays.
    us->data.numberPoint[0] = u',';
    // numberPoint is an array inside the record, so the write above changed only the registered
    // locale's own characters.
    EXPECT_EQ(Text(TRV_US_LOCALE_DATA.numberPoint), u".");
    // The locale stays registered in the program-wide manager after this test, so its point is put
    // back.
    us->data.numberPoint[0] = u'.';
}

TEST(LocaleManager, FirstRegisteredIsTheDefault)
{
    // A manager of its own keeps this case independent of the program's locales. "twb" goes in
    // first to show that the order of registration, not the name, picks the default.
    TRV_LOCALE_MANAGER manager;
    TRV_LOCALE *first = manager.AddBuiltin(u"twb", TRV_NEUTRAL_LOCALE_DATA);
    TRV_LOCALE *second = manager.AddBuiltin(u"US", TRV_US_LOCALE_DATA);
    EXPECT_EQ(first->isDefault, 1);
    EXPECT_EQ(second->isDefault, 0);
    EXPECT_EQ(std::u16string(manager.defaultName), u"twb");
    // The name has 15 characters, more than a locale name can hold. It is refused with null
    // instead of being cut, and the default checked below stays the first locale.
    EXPECT_EQ(manager.AddBuiltin(u"a_name_too_long", TRV_US_LOCALE_DATA), nullptr);
    EXPECT_EQ(manager.Obtain(TRV_LOCALE::CLASS_NAME), first);
}

// ---------------------------------------------------------------------------------------
// The stored record
// ---------------------------------------------------------------------------------------

TEST_F(LOCALE_FILE_TEST, NeutralLocaleBytes)
{
    PlantLocale(u"twb", TRV_NEUTRAL_LOCALE_DATA);
    Open();
    RECORD expected;
    // The expected fields follow the same order as the checks in ExpectSameLocale, starting with
    // numberPoint, moneyPoint, the two group marks and moneySymbol. A change of the stored order
    // has to be made here as well.
    expected.Text(u".").Text(u".").Text(u"").Text(u"").Text(u"");
    // Both arrays of group sizes together, all zero in the neutral record.
    expected.Raw(std::vector<std::uint8_t>(20, 0));
    expected.Text(u"").I16(1).I16(1).I16(2).I16(2);
    expected.Text(u"").I16(1).I16(0).Text(u"-").I16(1).I16(0);
    expected.Text(u"").Text(u"").Text(u"%H:%M:%S.%K").Text(u"%Y-%m-%d").Text(u"%Y-%m-%d %H:%M:%S.%K");
    expected.Text(u"%H:%M:%S.%K").Text(u"0123456789").Text(u"0123456789");
    // After timeMark and dateMark come dateDefaults 4, timeDefaults 32, lastJulianDay 2299160 and
    // reformGap 11; the widths matter as much as the values.
    expected.Text(u":").Text(u"-").I16(4).I16(32).U32(2299160).U16(11);
    expected.U16(0); // no eras, and nothing after the count
    EXPECT_EQ(Bytes(u"~TRV_INTERNATIONAL~LOCALE~twb~LOCALE"), expected.bytes);
}

TEST_F(LOCALE_FILE_TEST, UsLocaleReadsBackEqualErasIncluded)
{
    const std::vector<std::uint8_t> bytes = UsBytes();
    // The eras close the record: {1, 1, 1721424, -1, "AD", "%EC %Ey"} and
    // {0, 4713, 0, 1721423, "BC", "%Ey %EC"}.
    RECORD eras;
    eras.U16(2).I16(1).I16(1).I32(1721424).I32(-1).Text(u"AD").Text(u"%EC %Ey");
    eras.I16(0).I16(4713).I32(0).I32(1721423).Text(u"BC").Text(u"%Ey %EC");
    // Guards the subtraction below: with a shorter record, end() minus the size would point before
    // the start of the vector.
    ASSERT_GT(bytes.size(), eras.bytes.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - eras.bytes.size(), bytes.end()), eras.bytes);

    TRV_LOCALE read;
    // The name selects the record to read, so it has to be set before the call.
    CopyText(read.name, u"US");
    read.ReadFromI18nFile();
    ASSERT_EQ(read.error, 0);
    // The texts and eras were created by the read, so this locale has to free them, unlike a
    // compiled-in one, whose ownsData is 0.
    EXPECT_EQ(read.ownsData, 1);
    ExpectSameLocale(read.data, TRV_US_LOCALE_DATA);
}

TEST_F(LOCALE_FILE_TEST, FullFixedFieldsAreWrittenWithinTheirLimit)
{
    // Fields filled to their last character have no terminator; what is written must
    // still be a record that reads back.
    TRV_LOCALE_DATA full = TRV_US_LOCALE_DATA;
    // The loop runs over the entire array, the terminator's place included, so a writer that
    // looked for a terminator would run on into the next field.
    for (TRV_ICHAR &c : full.numberPoint)
        c = u',';
    for (TRV_ICHAR &c : full.moneySymbol)
        c = u'E';
    // A local copy is filled, so the compiled-in era list stays as it is. The record only points
    // to it.
    TRV_ERA era = TRV_US_ERAS[0];
    for (TRV_ICHAR &c : era.name)
        c = u'N';
    // The count must drop from 2 to 1 along with the new list, or the writer would read a second
    // era behind the single local one.
    full.eraCount = 1;
    full.eraList = &era;
    PlantLocale(u"FULL", full);
    Open();
    TRV_LOCALE read;
    CopyText(read.name, u"FULL");
    read.ReadFromI18nFile();
    ASSERT_EQ(read.error, 0);
    EXPECT_EQ(Text(read.data.numberPoint), u",,,");
    // moneyPoint is stored directly after numberPoint, so an overlong or miscounted point would
    // show up here as a wrong value.
    EXPECT_EQ(Text(read.data.moneyPoint), u".");
    EXPECT_EQ(Text(read.data.moneySymbol), u"EEEEEEE");
    ASSERT_EQ(read.data.eraCount, 1);
    EXPECT_EQ(Text(read.data.eraList[0].name), u"NNNNN");
}

TEST_F(LOCALE_FILE_TEST, TakeDataSharesAndOnlyTheOwnerFrees)
{
    PlantLocale(u"DE", TRV_US_LOCALE_DATA);
    Open();
    auto *owner = new TRV_LOCALE;
    CopyText(owner->name, u"DE");
    owner->ReadFromI18nFile();
    ASSERT_EQ(owner->error, 0);

    auto *sharer = new TRV_LOCALE;
    sharer->TakeData(owner);
    // These compare pointers, not characters: both locales must refer to the very same text and
    // era list.
    EXPECT_EQ(sharer->data.timeFormat, owner->data.timeFormat);
    EXPECT_EQ(sharer->data.eraList, owner->data.eraList);
    delete sharer; // does not own: frees nothing
    EXPECT_EQ(Text(owner->data.timeFormat), u"%I:%M:%S %p");
    delete owner; // frees once (the sanitizer sees a second free or a leak)
}

TEST_F(LOCALE_FILE_TEST, ChangeDefaultGivesTheDefaultObjectTheNewData)
{
    TRV_LOCALE_DATA german = TRV_NEUTRAL_LOCALE_DATA;
    CopyText(german.numberPoint, u",");
    CopyText(german.numberGroupMark, u".");
    PlantLocale(u"DE", german);
    Open();
    TRV_LOCALE_MANAGER manager;
    TRV_LOCALE *us = manager.AddBuiltin(u"US", TRV_US_LOCALE_DATA);
    TRV_LOCALE *neutral = manager.AddBuiltin(u"twb", TRV_NEUTRAL_LOCALE_DATA);

    // The new data is read from the opened file into the existing default object. Its address does
    // not change, so pointers such as us stay valid while the name and the record behind them
    // become those of "DE".
    manager.ChangeDefault(u"DE");

    EXPECT_EQ(std::u16string(manager.defaultName), u"DE");
    EXPECT_EQ(std::u16string(us->name), u"DE");
    EXPECT_EQ(Text(us->data.numberPoint), u",");
    // The object began with compiled-in data it did not own; after the change it holds a record
    // read from the file and must free it.
    EXPECT_EQ(us->ownsData, 1);
    EXPECT_EQ(Text(neutral->data.numberPoint), u".");
    EXPECT_EQ(manager.Obtain(TRV_LOCALE::CLASS_NAME), us);
    EXPECT_EQ(Text(TRV_US_LOCALE_DATA.numberPoint), u".");
}

// ---------------------------------------------------------------------------------------
// Damaged records
// ---------------------------------------------------------------------------------------

TEST_F(LOCALE_FILE_TEST, DamagedRecordsFailEmptyAndFallBack)
{
    const std::vector<std::uint8_t> good = UsBytes();
    // Offsets from the end: the era count stands before the two eras (34 bytes each); the
    // first era's name follows its 12 bytes of numbers.
    const std::size_t eraCountAt = good.size() - 2 * 34 - 2;
    const std::size_t firstEraName = eraCountAt + 2 + 12;

    auto withHugeEraCount = good;
    // Both bytes set give 65535, or -1 if taken as signed; neither matches the 68 bytes of eras
    // that follow.
    withHugeEraCount[eraCountAt] = 0xFF;
    withHugeEraCount[eraCountAt + 1] = 0xFF;
    auto withLongPoint = RECORD().Text(u"....").bytes; // numberPoint holds 3 characters
    // Skips the 4 bytes of the original "." so that everything after the overlong point is intact
    // and only its length can cause the failure.
    withLongPoint.insert(withLongPoint.end(), good.begin() + 4, good.end());
    auto withLongEraName = std::vector<std::uint8_t>(good.begin(), good.begin() + firstEraName);
    const auto longName = RECORD().Text(u"ABCDEF").bytes; // an era name holds 5
    withLongEraName.insert(withLongEraName.end(), longName.begin(), longName.end());
    // Resumes after the 6 bytes of "AD", leaving the rest of the record well formed.
    withLongEraName.insert(withLongEraName.end(), good.begin() + firstEraName + 6, good.end());
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
    // The cut falls inside the last text of the second era, so the first era has already been read
    // when the failure comes and must be given up as well.
    const std::vector<std::uint8_t> cutInAnEra(good.begin(), good.end() - 3);

    struct CASE
    {
        const TRV_ICHAR *name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {u"ERAS", withHugeEraCount}, {u"POINT", withLongPoint}, {u"ERANAME", withLongEraName}, {u"CUT", cut},
        {u"CUTERA", cutInAnEra},
    };
    // Each damaged record gets a name of its own, and all are planted before the file is opened
    // again.
    for (const CASE &c : cases)
        Plant(TRV_LOCALE::CLASS_NAME, c.name, TRV_LOCALE::CLASS_NAME, RECORD().Raw(c.bytes));
    Open();

    TRV_LOCALE_MANAGER manager;
    TRV_LOCALE *us = manager.AddBuiltin(u"US", TRV_US_LOCALE_DATA);
    for (const CASE &c : cases)
    {
        const std::u16string name = c.name;
        // Narrowing character by character is enough because the case names are plain ASCII.
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        TRV_LOCALE read;
        CopyText(read.name, c.name);
        read.ReadFromI18nFile();
        EXPECT_EQ(read.error, TRV_EINVAL);
        // Nothing of the damaged record is kept (the leak checker sees what was read).
        EXPECT_EQ(read.ownsData, 0);
        EXPECT_EQ(read.data.timeFormat, nullptr);
        EXPECT_EQ(read.data.eraList, nullptr);
        // Asking for a locale whose record is damaged yields the default one, not null.
        EXPECT_EQ(manager.Obtain(TRV_LOCALE::CLASS_NAME, c.name), us);
    }
    // The failed loads leave no entry behind: "US" is still the only locale listed.
    EXPECT_EQ(manager.Length(), 1);
}

} // namespace

// A copied record owns its texts and eras: the locale it came from can go first, and the
// copy frees only its own.
TEST(LocaleCopy, ACopiedRecordOutlivesTheLocaleItCameFrom)
{
    // Declared outside the block so that source is destroyed first; the reads after the block
    // would touch freed memory if any text or era were still shared.
    TRV_LOCALE copy;
    {
        TRV_LOCALE source;
        source.CopyData(TRV_US_LOCALE_DATA);
        EXPECT_NE(source.data.timeFormat, TRV_US_LOCALE_DATA.timeFormat);
        copy.CopyData(source.data);
        EXPECT_NE(copy.data.timeFormat, source.data.timeFormat);
        EXPECT_NE(copy.data.eraList, source.data.eraList);
    }
    EXPECT_EQ(std::u16string(copy.data.timeFormat), std::u16string(TRV_US_LOCALE_DATA.timeFormat));
    ASSERT_EQ(copy.data.eraCount, TRV_US_LOCALE_DATA.eraCount);
    EXPECT_EQ(std::u16string(copy.data.eraList[1].name), std::u16string(TRV_US_LOCALE_DATA.eraList[1].name));
    EXPECT_EQ(copy.ownsData, 1);
    // A record without eras or texts stays without them.
    TRV_LOCALE_DATA bare = TRV_NEUTRAL_LOCALE_DATA;
    bare.openParen = nullptr;
    // copy still owns the US texts and eras at this point, so this call also covers replacing a
    // record that is already owned.
    copy.CopyData(bare);
    // A null text is copied as null, not as an empty string.
    EXPECT_EQ(copy.data.openParen, nullptr);
    EXPECT_EQ(copy.data.eraList, nullptr);
    EXPECT_EQ(copy.data.eraCount, 0);
}
