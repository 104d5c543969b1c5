// The records of "i18n.dat" as the build writes them (languages, locales, decorations),
// each mutated from a fixed seed inside a sound storage: reading it into its object and
// using what was read must work or fail with an error, never crash or read outside the
// record. The code sets of "unicode.dat" are fuzzed the same way by the storage's fuzz
// test. Run under the sanitizers by `./build.sh test --sanitize`; the records that once
// failed are kept in i18n_records_regressions/ (named type~name~class.bin, with '~'
// written as '@') and replayed first (see tests/fuzz_inputs.hpp).
#include "foundation/i18n/decoration.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/i18n/locale.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "tests/fuzz_inputs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using fuzz::BYTES;
using std::u16string;

// One stored record, its bytes held apart from the file. The three name parts are kept because
// Exercise rebuilds the record's path from them and picks the object to read with from the type.
struct RECORD
{
    u16string type, name, className;
    BYTES bytes;
};

// The entry names are gathered before the caller opens anything below the directory, so no listing
// stays open while Records walks down. A directory that cannot be opened gives an empty list,
// which ends that branch of the walk.
std::vector<u16string> Names(TRV_STORAGE_VIEW &storage, const u16string &directory)
{
    std::vector<u16string> names;
    TRV_DIRECTORY_LISTING *listing = storage.OpenDirectory(directory.c_str());
    if (!listing) return names;
    for (TRV_DIRECTORY_RECORD *record = listing->NextEntry(); record; record = listing->NextEntry())
    {
        const u16string name = record->name;
        // The "." and ".." entries would lead the walk back to the same or the parent directory.
        if (!name.empty() && name != u"." && name != u"..") names.push_back(name);
    }
    delete listing;
    return names;
}

// Every record of the file: ~TRV_INTERNATIONAL~type~name~class.
std::vector<RECORD> Records(TRV_STORAGE_VIEW &storage)
{
    std::vector<RECORD> records;
    const u16string root = u"~TRV_INTERNATIONAL";
    for (const u16string &type : Names(storage, root))
    {
        // The code sets kept beside them are the character map's, fuzzed with unicode.dat.
        if (type != u"LANGUAGE" && type != u"LOCALE" && type != u"DECORATION") continue;
        for (const u16string &name : Names(storage, root + u"~" + type))
            for (const u16string &className : Names(storage, root + u"~" + type + u"~" + name))
            {
                const u16string path = root + u"~" + type + u"~" + name + u"~" + className;
                TRV_STORED_OBJECT_VIEW object(&storage, path.c_str());
                const TRV_STORAGE_STATS *stats = object.error ? nullptr : object.ObjectStats();
                // Only objects that opened and hold data count as records; a directory at this
                // level is passed over.
                if (!stats || (stats->count & TRV_LINK_DIRECTORY)) continue;
                RECORD record{type, name, className, BYTES(stats->size)};
                object.ReadBytes(record.bytes.data(), 1, static_cast<int>(record.bytes.size()));
                records.push_back(std::move(record));
            }
    }
    return records;
}

// Reads up to the terminating zero, so a text left without one runs out of its memory where the
// sanitizer can see it. Null counts as no text, and the unsigned sum may wrap without harm.
void TextsOf(const TRV_ICHAR *text, unsigned &sum)
{
    for (; text && *text; ++text)
        sum += *text;
}

// What a program does with what was read: every text and bitmap looked at.
void Use(const TRV_LANGUAGE &language)
{
    unsigned sum = 0;
    for (int i = 0; i < language.count; ++i)
    {
        TextsOf(language.entries[i].text, sum);
        TextsOf(language.entries[i].stringId, sum);
        // This goes by number, not by index: where two entries share a number, the lookup can only
        // give one of them, while the direct reads above reach both.
        TextsOf(language.FindFormat(language.entries[i].numberId, 1), sum);
    }
    // A number that is not in the table takes the useDefault path, which answers with the first
    // entry's text, or null for an empty table.
    TextsOf(language.FindText(-7, 1), sum);
    (void)sum;
}

void Use(const TRV_DECORATION &decoration)
{
    unsigned sum = 0;
    for (int i = 0; i < decoration.textCount; ++i)
        TextsOf(decoration.FindText(decoration.texts[i].numberId, 1), sum);
    // The first two bytes multiplied give the number of bytes that follow them: 3 and 2 mean 2 + 6
    // = 8 bytes to read. The largest case, 2 + 255 * 255 = 65027, fits an int.
    for (int i = 0; i < decoration.bitmapCount; ++i)
        if (const std::uint8_t *bitmap = decoration.FindBitmap(decoration.bitmaps[i].numberId))
            for (int p = 0; p < 2 + bitmap[0] * bitmap[1]; ++p)
                sum += bitmap[p];
    (void)sum;
}

void Use(const TRV_LOCALE &locale)
{
    unsigned sum = 0;
    const TRV_LOCALE_DATA &d = locale.data;
    for (const TRV_ICHAR *text : {d.openParen, d.closeParen, d.timeFormat, d.dateFormat, d.dateTimeFormat,
                                  d.clock12Format, d.digitChars, d.altDigitChars})
        TextsOf(text, sum);
    for (const TRV_ICHAR *mark : {d.numberPoint, d.moneyPoint, d.numberGroupMark, d.moneyGroupMark, d.moneySymbol,
                                  d.isoMoneySymbol, d.plusSign, d.minusSign, d.timeMark, d.dateMark})
        TextsOf(mark, sum);
    // The list is tested as well as the count, since a count alone does not prove there is a list
    // to index.
    for (std::uint16_t i = 0; d.eraList && i < d.eraCount; ++i)
    {
        TextsOf(d.eraList[i].name, sum);
        TextsOf(d.eraList[i].yearFormat, sum);
    }
    (void)sum;
}

// The record's bytes as its object reads them out of a sound storage. The error, or 0.
int Exercise(const RECORD &record, const BYTES &bytes)
{
    // A new storage for each call keeps one input from affecting the next.
    OPEN_STORAGE memory(u"i18n", TRV_OPEN_MEMORY);
    const u16string directory = u"~TRV_INTERNATIONAL~" + record.type + u"~" + record.name;
    // The directories are made from the top down, each inside the one before.
    memory.MakeDirectory(u"~TRV_INTERNATIONAL");
    memory.MakeDirectory((u"~TRV_INTERNATIONAL~" + record.type).c_str());
    memory.MakeDirectory(directory.c_str());
    {
        // The inner block ends the writing object's life before the same record is opened for
        // reading.
        TRV_STORED_OBJECT object(&memory, (directory + u"~" + record.className).c_str(), 0,
                                 TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        // A mutation may leave no bytes at all; the record then exists but is empty.
        if (!bytes.empty()) object.WriteBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
    }
    std::unique_ptr<TRV_INTERNATIONAL> object;
    // Records lets through three types only, but a regression's type comes from its file name, and
    // one that matches neither test is read as a locale.
    if (record.type == u"LANGUAGE")
        object = std::make_unique<TRV_LANGUAGE>();
    else if (record.type == u"DECORATION")
        object = std::make_unique<TRV_DECORATION>();
    else
        object = std::make_unique<TRV_LOCALE>();
    // The class name is kept as a pointer, so the record has to outlive the object; the name below
    // is copied into a field of the object.
    object->className = record.className.c_str();
    TRV_INTERNATIONAL::CopyName(object->name, record.name.c_str());
    object->ReadFromI18nFile(&memory);
    // The contents are used only after a read without error; after a failure just the error is
    // looked at.
    if (object->error == 0)
    {
        if (auto *language = dynamic_cast<TRV_LANGUAGE *>(object.get())) Use(*language);
        if (auto *decoration = dynamic_cast<TRV_DECORATION *>(object.get())) Use(*decoration);
        if (auto *locale = dynamic_cast<TRV_LOCALE *>(object.get())) Use(*locale);
    }
    return object->error;
}

class I18nRecordsFuzz : public ::testing::Test
{
protected:
    // Runs before each test. The records are copies, so the view of the file can close when this
    // returns.
    void SetUp() override
    {
        const std::filesystem::path path = std::filesystem::path(TORV_TEST_DATA) / "i18n.dat";
        const u16string name = path.u16string();
        TRV_STORAGE_VIEW storage(name.c_str());
        ASSERT_EQ(storage.error, 0) << "the build writes i18n.dat into " << TORV_TEST_DATA;
        records = Records(storage);
        ASSERT_FALSE(records.empty());
    }
    std::vector<RECORD> records;
};

TEST_F(I18nRecordsFuzz, RecordsThatOnceFailedReadOrFail)
{
    for (const auto &path : fuzz::Regressions("foundation/i18n/i18n_records_regressions", ".bin"))
    {
        SCOPED_TRACE(path.filename().string());
        // type@name@class.bin
        const std::string stem = path.stem().string();
        const std::size_t a = stem.find('@'), b = stem.find('@', a + 1);
        // Checking b is enough: without any '@', a is npos, a + 1 wraps to 0 and the second search
        // fails too.
        ASSERT_NE(b, std::string::npos);
        const auto wide = [](const std::string &text) { return u16string(text.begin(), text.end()); };
        // For "LANGUAGE@de@TEST_A", a is 8 and b is 11, which gives "LANGUAGE", "de" and "TEST_A".
        // The bytes stay empty because Exercise gets the file's content separately.
        const RECORD record{wide(stem.substr(0, a)), wide(stem.substr(a + 1, b - a - 1)), wide(stem.substr(b + 1)), {}};
        // The result is not compared, as both success and an error are right here; only a crash or
        // a sanitizer report fails.
        Exercise(record, fuzz::ReadFile(path));
    }
}

TEST_F(I18nRecordsFuzz, EveryRecordReadsAsItWasWritten)
{
    for (const RECORD &record : records)
    {
        SCOPED_TRACE(std::string(record.className.begin(), record.className.end()));
        // Unchanged records must read without error, which shows that Exercise rebuilds them
        // properly and that failures of mutated ones come from the mutation.
        EXPECT_EQ(Exercise(record, record.bytes), 0);
    }
}

TEST_F(I18nRecordsFuzz, MutatedRecordsReadOrFailButNeverCrash)
{
    fuzz::MUTATOR mutator(fuzz::Seed(1135));
    int failed = 0;
    for (int i = 0; i < fuzz::Rounds(4000); ++i)
    {
        const RECORD &record = records[mutator.Below(static_cast<std::uint32_t>(records.size()))];
        const BYTES bytes = mutator.Mutate(record.bytes, 16);
        // Saved before it is tried, since a crash would leave no chance to write it afterwards.
        fuzz::SaveInput(bytes);
        SCOPED_TRACE("input " + std::to_string(i) + " of " +
                     std::string(record.type.begin(), record.type.end()) + " " +
                     std::string(record.className.begin(), record.className.end()));
        if (Exercise(record, bytes) != 0) ++failed;
    }
    // Without a single failed read the test could pass while the mutations never touched anything
    // the readers check.
    EXPECT_GT(failed, 0) << "the mutations reach the records";
}

} // namespace
