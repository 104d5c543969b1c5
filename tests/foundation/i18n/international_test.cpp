// The managers: sharing by class and name, use counts, the fall-back to the compiled-in
// default, ChangeDefault, and the file's type directories. The language manager serves
// as the managed type; what is special to each type is in its own test.
#include "foundation/i18n/international.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/text/string.hpp"
#include "foundation/storage/error_words.hpp"
#include "tests/foundation/i18n/i18n_fixture.hpp"
#include "tests/foundation/storage/full_file.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{

const TRV_ICHAR CLASS_A[] = u"TEST_A";
const TRV_ICHAR CLASS_B[] = u"TEST_B";

const TRV_BUILTIN_MESSAGE TABLE_A[] = {
    {"", -1, ""},
    {"Open", 1, "OPEN"},
    {"Close", 2, ""},
    {nullptr, 0, ""},
};
const TRV_BUILTIN_MESSAGE TABLE_B[] = {
    {"", -1, ""},
    {"Yes", 1, ""},
    {nullptr, 0, ""},
};

RECORD GermanA()
{
    return RECORD().I16(2).I16(1).Text(u"OPEN").Text(u"Öffnen").I16(2).Text(u"").Text(u"Schließen");
}

std::u16string Text(const TRV_ICHAR *text)
{
    return text ? std::u16string(text) : std::u16string(u"(null)");
}

std::string Narrow(const TRV_ICHAR *text)
{
    const std::u16string wide = Text(text);
    return std::string(wide.begin(), wide.end());
}

std::u16string Text(TRV_INTERNATIONAL *object, std::int16_t numberId)
{
    return Text(static_cast<TRV_LANGUAGE *>(object)->FindText(numberId));
}

class MANAGER_TEST : public I18N_FILE_TEST
{
protected:
    void SetUp() override
    {
        I18N_FILE_TEST::SetUp();
        builtinA = manager.AddBuiltin(CLASS_A, TABLE_A);
        builtinB = manager.AddBuiltin(CLASS_B, TABLE_B);
    }

    TRV_LANGUAGE_MANAGER manager;
    TRV_LANGUAGE *builtinA = nullptr;
    TRV_LANGUAGE *builtinB = nullptr;
};

TEST_F(MANAGER_TEST, SameClassAndNameIsSharedAndCounted)
{
    Plant(TRV_LANGUAGE::TYPE_NAME, u"de", CLASS_A, GermanA());
    Open();

    TRV_INTERNATIONAL *first = manager.Obtain(CLASS_A, u"de");
    TRV_INTERNATIONAL *second = manager.Obtain(CLASS_A, u"de");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, builtinA);
    EXPECT_EQ(first->useCount, 2);
    EXPECT_EQ(first->ownsData, 1);
    EXPECT_EQ(first->isDefault, 0);
    EXPECT_EQ(Text(first, 1), u"Öffnen");
    EXPECT_EQ(manager.Length(), 3);

    manager.Release(first);
    EXPECT_TRUE(manager.Contains(first));
    manager.Release(first); // the last use of a non-default deletes it
    EXPECT_FALSE(manager.Contains(first));
    EXPECT_EQ(manager.Length(), 2);
}

TEST_F(MANAGER_TEST, AcquireCountsOnlyListedObjects)
{
    EXPECT_EQ(manager.Acquire(builtinA), builtinA);
    EXPECT_EQ(builtinA->useCount, 1);
    TRV_LANGUAGE stranger;
    EXPECT_EQ(manager.Acquire(&stranger), nullptr);
    EXPECT_EQ(stranger.useCount, 0);
}

TEST_F(MANAGER_TEST, MissingDataGivesTheClassDefault)
{
    Plant(TRV_LANGUAGE::TYPE_NAME, u"de", CLASS_A, GermanA());
    Open();
    struct CASE
    {
        const TRV_ICHAR *className;
        const TRV_ICHAR *name;
    } cases[] = {
        {CLASS_A, u"fr"}, // a language the file lacks
        {CLASS_B, u"de"}, // a language the file has, but not for this class
        {CLASS_A, u".."}, // names that would walk elsewhere in the file
        {CLASS_A, u"de~TEST_A"}, {CLASS_A, u""}, {CLASS_A, u"a_name_longer_than_its_field"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.name));
        TRV_INTERNATIONAL *defaultObject = c.className == CLASS_A ? builtinA : builtinB;
        const std::int16_t before = defaultObject->useCount;
        EXPECT_EQ(manager.Obtain(c.className, c.name), defaultObject);
        EXPECT_EQ(defaultObject->useCount, before + 1);
        EXPECT_EQ(manager.Length(), 2);
    }
    EXPECT_EQ(manager.Obtain(u"TEST_UNKNOWN", u"de"), nullptr);
}

TEST_F(MANAGER_TEST, WithoutTheFileEverythingFallsBack)
{
    // No "i18n.dat" at all: reads fail, Obtain answers with the compiled-in default and
    // ChangeDefault changes nothing.
    EXPECT_EQ(manager.Obtain(CLASS_A, u"de"), builtinA);
    manager.ChangeDefault(u"de");
    EXPECT_EQ(std::u16string(manager.defaultName), u"en");
    EXPECT_EQ(Text(builtinA, 1), u"Open");

    // The start-up keeps a view of a file it could not open, in its error state.
    TRV_STORAGE_VIEW missing(Path16("none.dat").c_str());
    ASSERT_NE(missing.error, 0);
    TRV_INTERNATIONAL::i18nStorage = &missing;
    EXPECT_EQ(manager.Obtain(CLASS_A, u"de"), builtinA);
    TRV_LANGUAGE reader;
    reader.className = CLASS_A;
    CopyText(reader.name, u"de");
    reader.ReadFromI18nFile();
    EXPECT_EQ(reader.error, TRV_ENOENT);
    manager.ChangeDefault(u"de");
    EXPECT_EQ(std::u16string(manager.defaultName), u"en");
    TRV_INTERNATIONAL::i18nStorage = nullptr;
}

TEST_F(MANAGER_TEST, ReleaseNeverDeletesDefaultsOrStrangers)
{
    TRV_LANGUAGE stranger;
    manager.Release(&stranger);
    EXPECT_EQ(stranger.useCount, 0);

    ASSERT_EQ(manager.Obtain(CLASS_A), builtinA);
    manager.Release(builtinA);
    manager.Release(builtinA); // already at 0: the count does not go negative
    EXPECT_EQ(builtinA->useCount, 0);
    EXPECT_TRUE(manager.Contains(builtinA));
}

TEST_F(MANAGER_TEST, DamagedRecordFallsBackToTheBuiltin)
{
    // A count the object cannot hold: the read fails, what it read is freed (the leak
    // checker sees it) and the compiled-in table answers.
    Plant(TRV_LANGUAGE::TYPE_NAME, u"de", CLASS_A, RECORD().I16(5000).I16(1).Text(u"").Text(u"x"));
    Open();
    EXPECT_EQ(manager.Obtain(CLASS_A, u"de"), builtinA);
    EXPECT_EQ(manager.Length(), 2);
}

TEST_F(MANAGER_TEST, ChangeDefaultChangesOnlyClassesWithData)
{
    Plant(TRV_LANGUAGE::TYPE_NAME, u"de", CLASS_A, GermanA());
    Open();
    TRV_INTERNATIONAL *heldA = manager.Obtain(CLASS_A);
    TRV_INTERNATIONAL *heldB = manager.Obtain(CLASS_B);

    manager.ChangeDefault(u"de");

    EXPECT_EQ(std::u16string(manager.defaultName), u"de");
    // The defaults keep their identity, so holders' pointers stay valid.
    EXPECT_EQ(manager.Obtain(CLASS_A), heldA);
    EXPECT_EQ(std::u16string(heldA->name), u"de");
    EXPECT_EQ(Text(heldA, 2), u"Schließen");
    EXPECT_EQ(std::u16string(heldB->name), u"en");
    EXPECT_EQ(Text(heldB, 1), u"Yes");
    EXPECT_EQ(manager.Length(), 2);
}

TEST_F(MANAGER_TEST, ChangeDefaultToTheCurrentNameDoesNothing)
{
    Plant(TRV_LANGUAGE::TYPE_NAME, u"en", CLASS_A, GermanA());
    Open();
    manager.ChangeDefault(u"en");
    EXPECT_EQ(Text(builtinA, 1), u"Open");
}

TEST_F(MANAGER_TEST, ChangeDefaultFreesTheDataItReplaces)
{
    // Two changes in a row: the data taken at the first is owned and freed at the second
    // (the leak checker sees it otherwise).
    Plant(TRV_LANGUAGE::TYPE_NAME, u"de", CLASS_A, GermanA());
    Plant(TRV_LANGUAGE::TYPE_NAME, u"fr", CLASS_A, RECORD().I16(1).I16(1).Text(u"").Text(u"Ouvrir"));
    Open();
    manager.ChangeDefault(u"de");
    manager.ChangeDefault(u"fr");
    EXPECT_EQ(Text(builtinA, 1), u"Ouvrir");
    EXPECT_EQ(Text(builtinA, 2), u"(null)");
}

TEST_F(I18N_FILE_TEST, ChangeDefaultOnAnEmptyManagerNeedsTheNameInTheFile)
{
    PlantDirectory(TRV_LANGUAGE::TYPE_NAME, u"de");
    Open();
    TRV_LANGUAGE_MANAGER manager;
    manager.ChangeDefault(u"fr");
    EXPECT_EQ(std::u16string(manager.defaultName), u"");
    manager.ChangeDefault(u"de");
    EXPECT_EQ(std::u16string(manager.defaultName), u"de");
    // A class registering now loads its texts under the new default name and keeps its
    // "en" table, whose default it stays while the file has nothing for it.
    TRV_LANGUAGE *builtin = manager.AddBuiltin(CLASS_A, TABLE_A);
    EXPECT_EQ(manager.Obtain(CLASS_A), builtin);
}

TEST_F(I18N_FILE_TEST, WriteToI18nFileMakesTheDirectoriesAndReadsBack)
{
    TRV_LANGUAGE_MANAGER source;
    TRV_LANGUAGE *english = source.AddBuiltin(CLASS_A, TABLE_A);
    english->name[0] = u'x';
    english->name[1] = u'x';
    ASSERT_EQ(english->WriteToI18nFile(writer), 0);
    Open();

    TRV_LANGUAGE_MANAGER reader;
    TRV_INTERNATIONAL *read = reader.Obtain(CLASS_A, u"xx");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Text(read, 1), u"Open");
    EXPECT_EQ(std::u16string(static_cast<TRV_LANGUAGE *>(read)->entries[1].stringId), u"OPEN");
    // The count, then {-1, "", ""} 6 bytes, {1, "OPEN", "Open"} 22, {2, "", "Close"} 16.
    EXPECT_EQ(Bytes(u"~TRV_INTERNATIONAL~LANGUAGE~xx~TEST_A").size(), 2u + 6 + 22 + 16);
}

// A file with room for no more says so: the writer's error is the full file's, not a
// refused access, also where the directories it needs are not there yet.
TEST_F(I18N_FILE_TEST, AWriteIntoAFullFileSaysItIsFull)
{
    TRV_LANGUAGE_MANAGER source;
    TRV_LANGUAGE *english = source.AddBuiltin(CLASS_A, TABLE_A);
    english->name[0] = u'x';
    english->name[1] = u'x';
    UseEveryInode(*writer);
    EXPECT_NE(english->WriteToI18nFile(writer), 0);
    EXPECT_EQ(TRV_ErrorWords(english->error, writer), u"the file is full");
    writer->error = 0;
    EXPECT_EQ(TRV_INTERNATIONAL::MakeTypeDirectory(writer, u"LOCALE", 1), 1);
    EXPECT_EQ(TRV_ErrorWords(writer->error, writer), u"the file is full") << "the cause stays for the writer";
}

TEST_F(I18N_FILE_TEST, WriteToTheReadOnlyDefaultFileFails)
{
    Open();
    TRV_LANGUAGE_MANAGER source;
    TRV_LANGUAGE *english = source.AddBuiltin(CLASS_A, TABLE_A);
    EXPECT_NE(english->WriteToI18nFile(), 0);
    EXPECT_NE(english->error, 0);
}

TEST_F(I18N_FILE_TEST, TypeDirectories)
{
    EXPECT_EQ(TRV_INTERNATIONAL::EnterTypeDirectory(nullptr, u"LOCALE"), 1);
    EXPECT_EQ(TRV_INTERNATIONAL::MakeTypeDirectory(nullptr, u"LOCALE", 1), 1);
    EXPECT_EQ(TRV_INTERNATIONAL::MakeTypeDirectory(writer, u"LOCALE", 0), 1);
    EXPECT_EQ(TRV_INTERNATIONAL::MakeTypeDirectory(writer, u"LOCALE", 1), 0);
    // A second make keeps what is there and leaves no error behind.
    EXPECT_EQ(TRV_INTERNATIONAL::MakeTypeDirectory(writer, u"LOCALE", 1), 0);
    EXPECT_EQ(writer->error, 0);
    EXPECT_EQ(TRV_INTERNATIONAL::EnterTypeDirectory(writer, u"LOCALE"), 0);
    EXPECT_EQ(TRV_INTERNATIONAL::EnterTypeDirectory(writer, u"DECORATION"), 1);
    Open();
    // A view cannot make directories.
    EXPECT_EQ(TRV_INTERNATIONAL::MakeTypeDirectory(view, u"DECORATION", 1), 1);
    EXPECT_EQ(TRV_INTERNATIONAL::MakeTypeDirectory(view, u"LOCALE", 0), 0);
}

TEST(InternationalNames, UsableNames)
{
    struct CASE
    {
        const TRV_ICHAR *name;
        int usable;
    } cases[] = {
        {u"en", 1}, {u"de_CH", 1}, {u"elevenchars", 1}, {u"twelve_chars", 0}, {u"", 0},
        {u".", 0},  {u"..", 0},    {u"~x", 0},          {u"a~b", 0},          {nullptr, 0},
    };
    for (const CASE &c : cases)
    {
        EXPECT_EQ(TRV_INTERNATIONAL::IsUsableName(c.name), c.usable) << Narrow(c.name);
        TRV_ICHAR buffer[TRV_I18N_NAME_SIZE] = u"old";
        TRV_INTERNATIONAL::CopyName(buffer, c.name);
        EXPECT_EQ(std::u16string(buffer), c.usable ? std::u16string(c.name) : u"");
    }
}

} // namespace
