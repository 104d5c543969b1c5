// Decorations: lookup, the compiled-in set used in place, a set written to the file and
// read back, and damaged records.
#include "foundation/i18n/decoration.hpp"
#include "foundation/text/string.hpp"
#include "tests/foundation/i18n/i18n_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const TRV_ICHAR CLASS_NAME[] = u"TEST_BUTTON";

// The shape of the maximize button's set: two texts and two bitmaps with the same
// number ids, empty string ids, no leading entry -1.
const std::uint8_t UP[2 + 3 * 2] = {3, 2, 0xFF, 0, 0xFF, 0, 0, 0};
const std::uint8_t UP_DOWN[2 + 2 * 3] = {2, 3, 7, 7, 0xFF, 0xFF, 7, 7};
const TRV_LANGUAGE_ENTRY TEXTS[] = {
    {u"[\u2191]", 1, u""},
    {u"[\u2195]", 2, u"BOTH"},
    {nullptr, 0, u""},
};
const TRV_BITMAP_ENTRY BITMAPS[] = {
    {UP, 1, u""},
    {UP_DOWN, 2, u"BOTH"},
    {nullptr, 0, u""},
};

std::u16string Text(const TRV_ICHAR *text)
{
    return text ? std::u16string(text) : std::u16string(u"(null)");
}

std::vector<std::uint8_t> Record(const std::uint8_t *bitmap)
{
    return bitmap ? std::vector<std::uint8_t>(bitmap, bitmap + 2 + bitmap[0] * bitmap[1])
                  : std::vector<std::uint8_t>();
}

TEST(Decoration, FindTextAndFindBitmap)
{
    TRV_DECORATION_MANAGER manager;
    TRV_DECORATION *set = manager.AddBuiltin(CLASS_NAME, TEXTS, BITMAPS);
    ASSERT_NE(set, nullptr);
    TRV_DECORATION empty;
    struct CASE
    {
        const TRV_DECORATION *decoration;
        std::int16_t numberId;
        int useDefault;
        const TRV_ICHAR *text;
        const std::uint8_t *bitmap;
    } cases[] = {
        {set, 2, 0, TEXTS[1].text, UP_DOWN},
        {set, 9, 1, TEXTS[0].text, UP}, // absent with useDefault: the first entry
        {set, 9, 0, nullptr, nullptr},
        {&empty, 1, 1, nullptr, nullptr},
    };
    for (const CASE &c : cases)
    {
        EXPECT_EQ(c.decoration->FindText(c.numberId, c.useDefault), c.text) << c.numberId;
        EXPECT_EQ(c.decoration->FindBitmap(c.numberId, c.useDefault), c.bitmap) << c.numberId;
    }
}

TEST(DecorationManager, CompiledInSetIsUsedInPlaceAndNeverFreed)
{
    auto *manager = new TRV_DECORATION_MANAGER;
    TRV_DECORATION *set = manager->AddBuiltin(CLASS_NAME, TEXTS, BITMAPS);
    EXPECT_EQ(std::u16string(manager->defaultName), u"US");
    EXPECT_EQ(std::u16string(set->name), u"US");
    EXPECT_EQ(std::u16string(set->typeName), u"DECORATION");
    EXPECT_EQ(set->texts, TEXTS);
    EXPECT_EQ(set->bitmaps, BITMAPS);
    EXPECT_EQ(set->textCount, 2);
    EXPECT_EQ(set->bitmapCount, 2);
    EXPECT_EQ(set->ownsData, 0);
    EXPECT_EQ(set->isDefault, 1);
    EXPECT_EQ(manager->Obtain(CLASS_NAME), set);

    set->FreeData();
    EXPECT_EQ(set->texts, TEXTS);
    EXPECT_EQ(set->textCount, 2);
    // Deleting the manager deletes the set; the static tables must survive it (the
    // sanitizer reports a delete of static memory).
    delete manager;
    EXPECT_EQ(Text(TEXTS[0].text), u"[\u2191]");

    TRV_DECORATION_MANAGER textsOnly;
    TRV_DECORATION *onlyTexts = textsOnly.AddBuiltin(CLASS_NAME, TEXTS, nullptr);
    EXPECT_EQ(onlyTexts->bitmapCount, 0);
    EXPECT_EQ(onlyTexts->FindBitmap(1, 1), nullptr);
}

// A class's default asked for again is the one the search through the list gives, however
// the list changed in between: the default taken out, another class's listed in its place,
// a default of the same class listed before it, the list emptied and filled again.
TEST(DecorationManager, DefaultAskedAgainFollowsTheList)
{
    static const TRV_ICHAR OTHER_CLASS[] = u"TEST_OTHER";
    static const TRV_ICHAR SAME_NAME[] = u"TEST_BUTTON"; // the class's name elsewhere
    TRV_DECORATION_MANAGER manager;
    TRV_DECORATION *other = manager.AddBuiltin(OTHER_CLASS, TEXTS, nullptr);
    TRV_DECORATION *set = manager.AddBuiltin(CLASS_NAME, TEXTS, BITMAPS);
    for (int ask = 0; ask < 3; ++ask)
        EXPECT_EQ(manager.Obtain(CLASS_NAME), set) << ask;
    EXPECT_EQ(set->useCount, 3);
    EXPECT_EQ(manager.Obtain(OTHER_CLASS), other);

    // Taken out: the class has no default left.
    manager.Unlink(set);
    EXPECT_EQ(manager.Obtain(CLASS_NAME), nullptr);
    EXPECT_EQ(manager.Obtain(OTHER_CLASS), other);
    manager.InsertBefore(nullptr, set);
    EXPECT_EQ(manager.Obtain(CLASS_NAME), set);

    // A default of the same class, by the same name at another place, listed first.
    auto *earlier = new TRV_DECORATION;
    earlier->className = SAME_NAME;
    earlier->isDefault = 1;
    manager.InsertBefore(manager.first, earlier);
    EXPECT_EQ(manager.Obtain(CLASS_NAME), earlier);
    manager.Unlink(earlier);
    delete earlier;
    EXPECT_EQ(manager.Obtain(CLASS_NAME), set);

    // Emptied and filled again in the other order: each class finds its own.
    manager.DeleteAll();
    TRV_DECORATION *again = manager.AddBuiltin(CLASS_NAME, TEXTS, BITMAPS);
    TRV_DECORATION *otherAgain = manager.AddBuiltin(OTHER_CLASS, TEXTS, nullptr);
    EXPECT_EQ(manager.Obtain(CLASS_NAME), again);
    EXPECT_EQ(manager.Obtain(OTHER_CLASS), otherAgain);
    EXPECT_EQ(manager.Obtain(CLASS_NAME), again);
}

class DECORATION_FILE_TEST : public I18N_FILE_TEST
{
};

TEST_F(DECORATION_FILE_TEST, WrittenAndReadBack)
{
    TRV_DECORATION_MANAGER source;
    TRV_DECORATION *set = source.AddBuiltin(CLASS_NAME, TEXTS, BITMAPS);
    CopyText(set->name, u"XX");
    ASSERT_EQ(set->WriteToI18nFile(writer), 0);
    Open();

    RECORD expected;
    expected.I16(2).I16(1).Text(u"").Text(u"[\u2191]").I16(2).Text(u"BOTH").Text(u"[\u2195]");
    expected.I16(2).I16(1).Text(u"").U16(3).U16(2).Raw({0xFF, 0, 0xFF, 0, 0, 0});
    expected.I16(2).Text(u"BOTH").U16(2).U16(3).Raw({7, 7, 0xFF, 0xFF, 7, 7});
    EXPECT_EQ(Bytes(u"~TRV_INTERNATIONAL~DECORATION~XX~TEST_BUTTON"), expected.bytes);

    TRV_DECORATION_MANAGER reader;
    TRV_DECORATION *read = static_cast<TRV_DECORATION *>(reader.Obtain(CLASS_NAME, u"XX"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ownsData, 1);
    ASSERT_EQ(read->textCount, 2);
    ASSERT_EQ(read->bitmapCount, 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(Text(read->texts[i].text), Text(TEXTS[i].text));
        EXPECT_EQ(read->texts[i].numberId, TEXTS[i].numberId);
        EXPECT_EQ(std::u16string(read->texts[i].stringId), std::u16string(TEXTS[i].stringId));
        EXPECT_EQ(Record(read->bitmaps[i].bitmap), Record(BITMAPS[i].bitmap));
        EXPECT_EQ(read->bitmaps[i].numberId, BITMAPS[i].numberId);
        EXPECT_EQ(std::u16string(read->bitmaps[i].stringId), std::u16string(BITMAPS[i].stringId));
    }
}

TEST_F(DECORATION_FILE_TEST, AnotherDefaultNameRegistersNothing)
{
    Plant(TRV_DECORATION::TYPE_NAME, u"XX", CLASS_NAME, RECORD().I16(1).I16(1).Text(u"").Text(u"<x>").I16(0));
    Open();
    TRV_DECORATION_MANAGER manager;
    CopyText(manager.defaultName, u"XX");
    TRV_DECORATION *set = manager.AddBuiltin(CLASS_NAME, TEXTS, BITMAPS);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Text(set->FindText(1)), u"<x>");
    EXPECT_EQ(std::u16string(set->name), u"XX");
    EXPECT_EQ(manager.Length(), 1);
    // A class the file lacks has no set at all under that name.
    EXPECT_EQ(manager.AddBuiltin(u"TEST_OTHER", TEXTS, BITMAPS), nullptr);
    EXPECT_EQ(manager.Length(), 1);
}

TEST_F(DECORATION_FILE_TEST, DamagedRecordsFail)
{
    const std::u16string longId(32, u'i');
    struct CASE
    {
        const TRV_ICHAR *className;
        RECORD record;
    } cases[] = {
        {u"NEGATIVE_TEXTS", RECORD().I16(-2)},
        {u"NEGATIVE_BITMAPS", RECORD().I16(0).I16(-1)},
        {u"WIDE",
         RECORD().I16(0).I16(1).I16(1).Text(u"").U16(256).U16(1).Raw(std::vector<std::uint8_t>(256, 1))},
        {u"TALL",
         RECORD().I16(0).I16(1).I16(1).Text(u"").U16(1).U16(300).Raw(std::vector<std::uint8_t>(300, 1))},
        {u"BEYOND", RECORD().I16(0).I16(1).I16(1).Text(u"").U16(16).U16(16).Raw({1, 2, 3})},
        {u"LONG_ID", RECORD().I16(1).I16(1).Text(longId).Text(u"x").I16(0)},
        {u"CUT", RECORD().I16(1).I16(1).Text(u"").Text(u"x")}, // the bitmap count is missing
        // A good text entry before a damaged bitmap: what was read is freed.
        {u"LATE", RECORD().I16(1).I16(1).Text(u"").Text(u"x").I16(2).I16(1).Text(u"").U16(1).U16(1).Raw({5})},
    };
    for (const CASE &c : cases)
        Plant(TRV_DECORATION::TYPE_NAME, u"US", c.className, c.record);
    Open();
    for (const CASE &c : cases)
    {
        const std::u16string name = c.className;
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        TRV_DECORATION read;
        read.className = c.className;
        CopyText(read.name, u"US");
        read.ReadFromI18nFile();
        EXPECT_EQ(read.error, TRV_EINVAL);
        EXPECT_EQ(read.ownsData, 0);
        EXPECT_EQ(read.textCount, 0);
        EXPECT_EQ(read.texts, nullptr);
        EXPECT_EQ(read.bitmapCount, 0);
    }
}

} // namespace
