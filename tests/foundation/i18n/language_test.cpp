// Languages and message tables: lookup, the compiled-in "en" tables and their
// translations, message tables in resource files (names, null texts, committing), and
// damaged records.
#include "foundation/i18n/language.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "tests/foundation/i18n/i18n_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

const TRV_ICHAR CLASS_A[] = u"TEST_A";
const TRV_ICHAR CLASS_B[] = u"TEST_B";

const TRV_BUILTIN_MESSAGE TABLE_A[] = {
    {"", -1, ""},
    {"Open", 1, "OPEN"},
    {"Caf\xE9", 2, "CAFE"}, // built-in rows are Latin-1
    {nullptr, 0, ""},
};
const TRV_BUILTIN_MESSAGE TABLE_B[] = {
    {"", -1, ""},
    {"Yes", 1, ""},
    {nullptr, 0, ""},
};

std::u16string Text(const TRV_ICHAR *text)
{
    return text ? std::u16string(text) : std::u16string(u"(null)");
}

// A table of the given texts (null allowed), numbered from 1, owned.
void Fill(TRV_LANGUAGE &language, std::vector<const TRV_ICHAR *> texts)
{
    language.FreeData();
    language.count = static_cast<std::int16_t>(texts.size());
    language.entries = new TRV_LANGUAGE_ENTRY[texts.size()]();
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        language.entries[i].numberId = static_cast<std::int16_t>(i + 1);
        language.entries[i].text = texts[i] ? DuplicateText(texts[i]) : nullptr;
        CopyText(language.entries[i].stringId, u"ID");
    }
    language.ownsData = 1;
}

// ---------------------------------------------------------------------------------------
// Lookup
// ---------------------------------------------------------------------------------------

TEST(Language, FindText)
{
    TRV_LANGUAGE empty;
    EXPECT_EQ(empty.FindText(1, 1), nullptr);

    TRV_LANGUAGE table;
    Fill(table, {u"", u"first", u"second"});
    table.entries[0].numberId = -1;
    table.entries[1].numberId = 1;
    table.entries[2].numberId = 1; // two entries with the same number: the first counts
    struct CASE
    {
        std::int16_t numberId;
        int useDefault;
        std::u16string expected;
    } cases[] = {
        {1, 0, u"first"},
        {-1, 0, u""},
        {7, 1, u""},       // absent with useDefault: the first entry's text
        {7, 0, u"(null)"}, // absent without
    };
    for (const CASE &c : cases)
        EXPECT_EQ(Text(table.FindText(c.numberId, c.useDefault)), c.expected)
            << c.numberId << " " << c.useDefault;
}

TEST(Language, SwapEntries)
{
    TRV_LANGUAGE table;
    Fill(table, {u"one", u"two"});
    CopyText(table.entries[1].stringId, u"SECOND");
    TRV_LANGUAGE::SwapEntries(&table.entries[0], &table.entries[1]);
    EXPECT_EQ(Text(table.entries[0].text), u"two");
    EXPECT_EQ(table.entries[0].numberId, 2);
    EXPECT_EQ(std::u16string(table.entries[0].stringId), u"SECOND");
    EXPECT_EQ(Text(table.entries[1].text), u"one");
    EXPECT_EQ(std::u16string(table.entries[1].stringId), u"ID");
}

// ---------------------------------------------------------------------------------------
// Compiled-in tables and translations
// ---------------------------------------------------------------------------------------

TEST(LanguageManager, AddBuiltinWidensTheRows)
{
    TRV_LANGUAGE_MANAGER manager;
    EXPECT_EQ(std::u16string(manager.defaultName), u"");
    TRV_LANGUAGE *english = manager.AddBuiltin(CLASS_A, TABLE_A);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(std::u16string(manager.defaultName), u"en");
    EXPECT_EQ(english->className, CLASS_A); // kept, not copied
    EXPECT_EQ(std::u16string(english->name), u"en");
    EXPECT_EQ(std::u16string(english->typeName), u"LANGUAGE");
    EXPECT_EQ(english->count, 3);
    EXPECT_EQ(english->isDefault, 1);
    EXPECT_EQ(english->ownsData, 1);
    EXPECT_EQ(english->useCount, 0);
    EXPECT_EQ(Text(english->FindText(2)), u"Caf\u00E9");
    EXPECT_EQ(std::u16string(english->entries[1].stringId), u"OPEN");
    EXPECT_EQ(manager.Obtain(CLASS_A), english);
}

TEST(LanguageManager, NothingWhileNotReady)
{
    TRV_LANGUAGE_MANAGER manager;
    manager.ready = 0;
    EXPECT_EQ(manager.AddBuiltin(CLASS_A, TABLE_A), nullptr);
    EXPECT_EQ(manager.Obtain(CLASS_A), nullptr);
    EXPECT_EQ(manager.Length(), 0);
}

TEST_F(I18N_FILE_TEST, TranslationReplacesTheBuiltinOnlyWhereTheFileHasIt)
{
    // The default language names a language that the file has for one class only.
    Plant(TRV_LANGUAGE::TYPE_NAME, u"de", CLASS_A, RECORD().I16(1).I16(1).Text(u"OPEN").Text(u"Öffnen"));
    Open();
    TRV_LANGUAGE_MANAGER manager;
    CopyText(manager.defaultName, u"de");

    TRV_LANGUAGE *englishA = manager.AddBuiltin(CLASS_A, TABLE_A);
    TRV_LANGUAGE *englishB = manager.AddBuiltin(CLASS_B, TABLE_B);

    TRV_INTERNATIONAL *a = manager.Obtain(CLASS_A);
    ASSERT_NE(a, englishA);
    EXPECT_EQ(Text(static_cast<TRV_LANGUAGE *>(a)->FindText(1)), u"Öffnen");
    EXPECT_EQ(a->isDefault, 1);
    EXPECT_EQ(a->useCount, 1); // registering is no use
    EXPECT_EQ(englishA->isDefault, 0);
    EXPECT_TRUE(manager.Contains(englishA)); // the fall-back stays listed
    EXPECT_EQ(manager.Obtain(CLASS_B), englishB);
    EXPECT_EQ(englishB->useCount, 1);
    EXPECT_EQ(manager.FindBuiltin(CLASS_A)->FindText(1), std::u16string(u"Open"));
}

TEST_F(I18N_FILE_TEST, EmptyTextsOfTheFileAreEmptyNotNull)
{
    Plant(TRV_LANGUAGE::TYPE_NAME, u"de", CLASS_A, RECORD().I16(1).I16(1).Text(u"").Text(u""));
    Open();
    TRV_LANGUAGE language;
    language.className = CLASS_A;
    CopyText(language.name, u"de");
    language.ReadFromI18nFile();
    ASSERT_EQ(language.error, 0);
    ASSERT_NE(language.FindText(1), nullptr);
    EXPECT_EQ(Text(language.FindText(1)), u"");
}

TEST(LanguageManager, TranslatedFormatsMustFitTheBuiltinOnes)
{
    // Translations are used as formats: one whose directives do not fit the arguments of
    // the compiled-in "en" text of the same message gives that "en" text instead.
    static const TRV_ICHAR className[] = u"TEST_FORMAT";
    static const TRV_BUILTIN_MESSAGE table[] = {
        {"", -1, ""},     {"The number %s is invalid.", 1, ""}, {"%d of %d", 2, ""}, {"%s and %s", 3, ""},
        {"Plain", 4, ""}, {"Only in English", 5, ""},           {nullptr, 0, ""},
    };
    TRV_LANGUAGE_MANAGER::Instance().AddBuiltin(className, table);
    TRV_LANGUAGE translated;
    translated.className = className;
    CopyText(translated.name, u"de");
    Fill(translated, {u"Die Zahl %s ist ung\u00FCltig.", u"%2%d von %1%d", u"%1%s und %3%s", u"%s"});
    struct CASE
    {
        std::int16_t numberId;
        std::u16string expected;
    } cases[] = {
        {1, u"Die Zahl %s ist ung\u00FCltig."}, // fits
        {2, u"%2%d von %1%d"},                  // reordered, same kinds
        {3, u"%s and %s"},                      // names an argument the message does not have
        {4, u"Plain"},                          // more directives than arguments
        {5, u"Only in English"},                // not translated
        {9, u"(null)"},                         // absent in both
    };
    for (const CASE &c : cases)
        EXPECT_EQ(Text(translated.FindFormat(c.numberId)), c.expected) << c.numberId;
    // Absent with useDefault: the fall-backs are checked the same way (this translation's
    // first entry takes an argument that the empty "en" fall-back has not).
    EXPECT_EQ(Text(translated.FindFormat(9, 1)), u"");

    // Tables without a compiled-in counterpart answer as FindText.
    TRV_LANGUAGE messages;
    Fill(messages, {u"%n%s%s"});
    EXPECT_EQ(Text(messages.FindFormat(1)), u"%n%s%s");
}

TEST(LanguageFormat, TranslationsFormatOnlyWithTheArgumentsOfTheBuiltinText)
{
    static const TRV_ICHAR className[] = u"TEST_FORMAT_CALL";
    static const TRV_BUILTIN_MESSAGE table[] = {
        {"", -1, ""}, {"%s has %d items", 1, ""}, {"at %d%n", 2, ""}, {"%s and %s", 3, ""}, {nullptr, 0, ""},
    };
    TRV_LANGUAGE_MANAGER::Instance().AddBuiltin(className, table);
    TRV_LANGUAGE translated;
    translated.className = className;
    CopyText(translated.name, u"de");
    // 1 reorders its arguments; 2 counts where the built-in text counts; 3 would read a
    // number where a text is passed.
    Fill(translated, {u"%2%d Elemente in %1%s", u"bei %1%d%2%n", u"%1%d und %2%s"});

    TRV_ICHAR buffer[64];
    EXPECT_EQ(translated.Format(buffer, 64, 1, nullptr, u"Kiste", 3), 19);
    EXPECT_EQ(Text(buffer), u"3 Elemente in Kiste");
    std::int16_t count = -1;
    translated.Format(buffer, 64, 2, nullptr, 7, &count);
    EXPECT_EQ(Text(buffer), u"bei 7");
    EXPECT_EQ(count, -1); // a text from the file never stores through a pointer
    translated.Format(buffer, 64, 3, nullptr, u"A", u"B");
    EXPECT_EQ(Text(buffer), u"A and B");
    translated.Format(buffer, 8, 1, nullptr, u"Kiste", 3);
    EXPECT_EQ(Text(buffer), u"3 Eleme"); // within the capacity

    // The compiled-in text itself keeps %n, also in the listed "en" copy of it.
    TRV_LANGUAGE *english = TRV_LANGUAGE_MANAGER::ObtainLanguage(className, u"en");
    ASSERT_NE(english, nullptr);
    english->Format(buffer, 64, 2, nullptr, 7, &count);
    EXPECT_EQ(Text(buffer), u"at 7");
    EXPECT_EQ(count, 4);
    TRV_LANGUAGE_MANAGER::Instance().Release(english);
}

TEST(LanguageFormat, TablesWithoutABuiltinTextAreCheckedAgainstTheCallersFormat)
{
    // A message table of a resource file: no compiled-in counterpart, so the caller names
    // the format its arguments are passed for.
    TRV_LANGUAGE messages;
    Fill(messages, {u"%2%d files in %1%s", u"%1%d in %2%s", u"Plain text", u"%1%s!%2%n"});
    struct CASE
    {
        std::int16_t numberId;
        const TRV_ICHAR *expected;
        std::u16string result;
    } cases[] = {
        {1, u"%s holds %d files", u"4 files in box"}, // fits, reordered
        {2, u"%s holds %d files", u"box holds 4 files"}, // kinds differ: the caller's format
        {3, u"%s holds %d files", u"Plain text"},        // takes fewer arguments: fine
        {9, u"%s holds %d files", u"box holds 4 files"}, // missing: the caller's format
        {1, nullptr, u""},                              // no reference: nothing is read
        {3, nullptr, u"Plain text"},                    // ... but plain texts are used
    };
    for (const CASE &c : cases)
    {
        TRV_ICHAR buffer[64];
        messages.Format(buffer, 64, c.numberId, c.expected, u"box", 4);
        EXPECT_EQ(Text(buffer), c.result) << c.numberId << (c.expected ? " with a reference" : "");
    }
    TRV_ICHAR buffer[64];
    std::int16_t count = -1;
    messages.Format(buffer, 64, 4, u"%s%n", u"box", &count);
    EXPECT_EQ(Text(buffer), u"box!");
    EXPECT_EQ(count, -1);
    messages.Format(buffer, 64, 9, u"%s%n", u"box", &count);
    EXPECT_EQ(count, 3); // the caller's own format counts
}

// ---------------------------------------------------------------------------------------
// Message tables in resource files
// ---------------------------------------------------------------------------------------

class MESSAGE_TABLE_TEST : public SCRATCH_DIRECTORY_TEST
{
protected:
    void SetUp() override
    {
        SCRATCH_DIRECTORY_TEST::SetUp();
        Fill(table, {u"", u"Hello", nullptr, u"World"});
    }

    // Writes the table into a new file and commits it.
    void WriteFile(const std::string &file, const std::u16string &name)
    {
        TRV_STORAGE storage(Path16(file).c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(storage.error, 0);
        ASSERT_EQ(table.WriteMessageTable(name.c_str(), &storage), 0);
        ASSERT_EQ(storage.Commit(0), 0);
    }

    void ExpectSameTable(const TRV_LANGUAGE &read)
    {
        ASSERT_EQ(read.count, table.count);
        for (int i = 0; i < table.count; ++i)
        {
            EXPECT_EQ(read.entries[i].numberId, table.entries[i].numberId);
            EXPECT_EQ(std::u16string(read.entries[i].stringId), std::u16string(table.entries[i].stringId));
            // Texts stored empty come back null in a message table.
            const TRV_ICHAR *expected = TextLength(table.entries[i].text) ? table.entries[i].text : nullptr;
            EXPECT_EQ(Text(read.entries[i].text), Text(expected)) << i;
        }
    }

    TRV_LANGUAGE table;
};

TEST_F(MESSAGE_TABLE_TEST, WrittenAndReadBackThroughAStorage)
{
    WriteFile("app.dat", u"app~MESSAGES");
    TRV_STORAGE_VIEW view(Path16("app.dat").c_str());
    ASSERT_EQ(view.error, 0);
    TRV_STORED_OBJECT_VIEW object(&view, u"~UI_MESSAGE~MESSAGES", 0);
    ASSERT_EQ(object.error, 0);
    EXPECT_EQ(object.objectId, TRV_MESSAGE_TABLE_ID);

    TRV_LANGUAGE read(u"app~MESSAGES", &view);
    EXPECT_EQ(read.error, 0);
    ExpectSameTable(read);
    EXPECT_EQ(read.ownsData, 1);
}

TEST_F(MESSAGE_TABLE_TEST, NamesOfTheTable)
{
    struct CASE
    {
        std::u16string written; // name given to WriteMessageTable with a storage
        std::u16string object;  // where it must land
        std::u16string read;    // name given to ReadMessageTable without a storage
    } cases[] = {
        // A file name and an object name: the object in "~UI_MESSAGE".
        {u"app~TABLE", u"~UI_MESSAGE~TABLE", Path16("app.dat") + u"~TABLE"},
        // A file name alone: the object named like the file.
        {u"app.dat", u"~UI_MESSAGE~app.dat", Path16("app.dat")},
        // A directory path and an object name.
        {u"app~OWN~TABLE", u"~OWN~TABLE", Path16("app.dat") + u"~OWN~TABLE"},
        // Another extension opens the file of the same name with ".dat".
        {u"app~TABLE", u"~UI_MESSAGE~TABLE", Path16("app.trv") + u"~TABLE"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::string(c.object.begin(), c.object.end()));
        {
            TRV_STORAGE storage(Path16("app.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            storage.MakeDirectory(u"~OWN");
            ASSERT_EQ(table.WriteMessageTable(c.written.c_str(), &storage), 0);
            ASSERT_EQ(storage.Commit(0), 0);
            TRV_STORED_OBJECT_VIEW landed(&storage, c.object.c_str(), 0);
            EXPECT_EQ(landed.error, 0);
        }
        TRV_LANGUAGE read(c.read.c_str());
        EXPECT_EQ(read.error, 0);
        ExpectSameTable(read);
    }
}

TEST_F(MESSAGE_TABLE_TEST, ReadingAMissingTableLeavesTheTableAsItWas)
{
    WriteFile("app.dat", u"app~MESSAGES");
    TRV_LANGUAGE read;
    Fill(read, {u"kept"});
    EXPECT_NE(read.ReadMessageTable((Path16("app.dat") + u"~OTHER").c_str()), 0);
    EXPECT_NE(read.ReadMessageTable((Path16("none.dat") + u"~MESSAGES").c_str()), 0);
    EXPECT_NE(read.ReadMessageTable(nullptr), 0);
    EXPECT_EQ(Text(read.FindText(1)), u"kept");

    TRV_LANGUAGE empty(u"none~MESSAGES");
    EXPECT_NE(empty.error, 0);
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.FindText(1, 1), nullptr);
}

TEST_F(MESSAGE_TABLE_TEST, WritingWithoutAStorageCommitsTheFile)
{
    // The file is opened here, so the table reaches it only through a commit.
    const std::u16string name = Path16("own.trv") + u"~MESSAGES";
    ASSERT_EQ(table.WriteMessageTable(name.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(Path("own.dat")));
    TRV_LANGUAGE read(name.c_str());
    EXPECT_EQ(read.error, 0);
    ExpectSameTable(read);

    // A second write keeps the other objects of the file.
    TRV_LANGUAGE other;
    Fill(other, {u"Other"});
    ASSERT_EQ(other.WriteMessageTable((Path16("own.dat") + u"~SECOND").c_str()), 0);
    TRV_LANGUAGE first(name.c_str());
    ExpectSameTable(first);
}

TEST_F(MESSAGE_TABLE_TEST, WritingThatCannotReachTheFileFails)
{
    const std::u16string name = Path16("missing/own.dat") + u"~MESSAGES";
    EXPECT_NE(table.WriteMessageTable(name.c_str()), 0);
    EXPECT_NE(table.error, 0);
    EXPECT_NE(table.WriteMessageTable(nullptr), 0);
}

TEST_F(MESSAGE_TABLE_TEST, WritingIntoARefusingObjectFails)
{
    WriteFile("app.dat", u"app~MESSAGES");
    TRV_STORAGE_VIEW view(Path16("app.dat").c_str());
    // In a storage opened read-only every object is read-only: its writes are refused
    // without an error of its own, which must not pass for success.
    TRV_STORED_OBJECT object(&view, u"~UI_MESSAGE~MESSAGES", TRV_MESSAGE_TABLE_ID, TRV_OPEN_READ_WRITE);
    ASSERT_EQ(object.error, 0);
    EXPECT_NE(table.WriteMessageTable(nullptr, nullptr, &object), 0);
    EXPECT_NE(table.WriteData(&object), 0);
}

// ---------------------------------------------------------------------------------------
// Damaged records
// ---------------------------------------------------------------------------------------

TEST_F(I18N_FILE_TEST, DamagedRecordsFailAndLeaveTheTable)
{
    const std::u16string tooLongId(32, u'x');
    struct CASE
    {
        const char *what;
        RECORD record;
    } cases[] = {
        {"negative count", RECORD().I16(-1)},
        {"count beyond the object", RECORD().I16(3).I16(1).Text(u"").Text(u"a")},
        {"string id longer than 31", RECORD().I16(1).I16(1).Text(tooLongId).Text(u"a")},
        {"text beyond the object", RECORD().I16(1).I16(1).Text(u"").U16(0x8000 | 40).U16('a')},
        {"8-bit text beyond the object", RECORD().I16(1).I16(1).Text(u"").U16(9).U16(0x6161)},
        {"number id cut", RECORD().I16(1).Raw({1})},
        {"count cut", RECORD().Raw({1})},
    };
    const std::u16string names[] = {u"c0", u"c1", u"c2", u"c3", u"c4", u"c5", u"c6"};
    for (int i = 0; i < 7; ++i)
        Plant(TRV_LANGUAGE::TYPE_NAME, u"de", names[i].c_str(), cases[i].record);
    Open();
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(cases[i].what);
        ASSERT_EQ(view->ChangeDirectory(u"~TRV_INTERNATIONAL~LANGUAGE~de"), 0);
        TRV_STORED_OBJECT_VIEW object(view, names[i].c_str(), 0);
        ASSERT_EQ(object.error, 0);
        TRV_LANGUAGE language;
        Fill(language, {u"kept"});
        EXPECT_EQ(language.ReadData(&object), TRV_EINVAL);
        EXPECT_EQ(language.error, TRV_EINVAL);
        EXPECT_EQ(language.count, 1);
        EXPECT_EQ(Text(language.FindText(1)), u"kept");
        // The message-table reader checks the same way.
        object.position = 0;
        EXPECT_EQ(language.ReadMessageTable(nullptr, nullptr, &object), TRV_EINVAL);
        EXPECT_EQ(Text(language.FindText(1)), u"kept");
    }
}

TEST_F(I18N_FILE_TEST, NarrowStoredTextsRead)
{
    Plant(TRV_LANGUAGE::TYPE_NAME, u"de", CLASS_A,
          RECORD().I16(1).I16(4).NarrowText("ID").NarrowText("Gr\xFC\xDF"));
    Open();
    TRV_LANGUAGE language;
    language.className = CLASS_A;
    CopyText(language.name, u"de");
    language.ReadFromI18nFile();
    ASSERT_EQ(language.error, 0);
    EXPECT_EQ(Text(language.FindText(4)), u"Grüß");
    EXPECT_EQ(std::u16string(language.entries[0].stringId), u"ID");
}

} // namespace
