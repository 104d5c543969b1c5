// Language variants of a window: written as deltas against the stored base window, in a
// delta storage or a file of their own, byte for byte, and read back over the base; the
// default language and locale; and variants that are missing or cannot be placed.
#include "kernel/window/window.hpp"

#include "foundation/i18n/language.hpp"
#include "foundation/i18n/locale.hpp"
#include "tests/foundation/storage/full_file.hpp"
#include "window_store_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace
{

class WindowDelta : public STORED_WINDOW_TEST
{
protected:
    void SetUp() override
    {
        STORED_WINDOW_TEST::SetUp();
        TRV_LOCALE_MANAGER &locales = TRV_LOCALE_MANAGER::Instance();
        CopyText(savedLocale, locales.defaultName);
        CopyText(locales.defaultName, u"CA");

        UIW_WINDOW base(0, 0, 40, 10, 0, 0);
        auto *label = new LABEL(u"Name", 1, 1);
        label->SetStringId(u"LABEL");
        base.AddObject(label);
        StoreByName(base, "app.dat");
        language = Text(TRV_LANGUAGE_MANAGER::Instance().defaultName);
        ASSERT_FALSE(language.empty());
    }

    void TearDown() override
    {
        CopyText(TRV_LOCALE_MANAGER::Instance().defaultName, savedLocale);
        STORED_WINDOW_TEST::TearDown();
    }

    std::u16string BaseName() const { return Path16("app.dat") + u"~MAIN"; }

    // The base window with its translation: moved to column 5, the label's text "Nom".
    std::unique_ptr<UIW_WINDOW> Translated()
    {
        std::unique_ptr<UIW_WINDOW> window = LoadByName("app.dat");
        if (!window) return nullptr;
        window->region.left = window->relativeRegion.left = 5;
        LABEL *label = static_cast<LABEL *>(window->first);
        delete[] label->text;
        label->text = DuplicateText(u"Nom");
        return window;
    }

    // The window read with the variant of language from deltaFile (null: its own file).
    std::unique_ptr<UIW_WINDOW> Variant(const TRV_ICHAR *variantLanguage, TRV_STORAGE_VIEW *deltaFile)
    {
        const std::u16string name = BaseName();
        return std::make_unique<UIW_WINDOW>(name.c_str(), nullptr, variantLanguage, nullptr, deltaFile,
                                            classes, users);
    }

    static std::string LabelText(const UIW_WINDOW &window)
    {
        return window.first ? Text(static_cast<LABEL *>(window.first)->text) : "<none>";
    }

    // The ratios and the window-object record are calls 0 to 16, the count 17, the
    // label's class id 18, its record 19 to 31 and its text 32: the left edge (call 8)
    // and the text changed.
    const BYTES expectedDelta = {
        0x0E, 0x00, 0x00, 0x00,                         // where the bits are
        0x05, 0x00,                                     // left
        0x03, 0x80, 'N',  0x00, 'o',  0x00, 'm',  0x00, // the label's text
        0x05, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01,       // bits 8 and 32
    };
    TRV_ICHAR savedLocale[TRV_I18N_NAME_SIZE] = {};
    std::string language;
};

TEST_F(WindowDelta, VariantStoresWhatDiffersWhereItsLanguageSaysAndReadsBackOverTheBase)
{
    const std::u16string lang(language.begin(), language.end());
    struct CASE
    {
        const char *what;
        const TRV_ICHAR *language; // given to both the write and the read
        bool ownFile;
        bool withLocale;
        std::string file;
        std::u16string path;
    } cases[] = {
        {"a language", u"fr", false, false, "lang.dat", u"~TRV_DELTA~fr~UIW_WINDOW~MAIN"},
        {"a language path", u"fr~CA", false, false, "lang.dat", u"~TRV_DELTA~fr~CA~UIW_WINDOW~MAIN"},
        {"the default language", nullptr, false, false, "lang.dat",
         u"~TRV_DELTA~" + lang + u"~UIW_WINDOW~MAIN"},
        {"the default language and locale", nullptr, false, true, "lang.dat",
         u"~TRV_DELTA~" + lang + u"_CA~UIW_WINDOW~MAIN"},
        {"a file of its own", u"fr", true, false, "app.fr", u"~UIW_WINDOW~MAIN"},
        {"a file of its own, default language", nullptr, true, false, "app." + language, u"~UIW_WINDOW~MAIN"},
    };
    for (const CASE &c : cases)
    {
        std::filesystem::remove(Path(c.file));
        std::unique_ptr<UIW_WINDOW> translated = Translated();
        ASSERT_NE(translated, nullptr);
        const std::u16string name = BaseName();
        if (c.ownFile)
            translated->WriteDelta(name.c_str(), nullptr, c.language, nullptr, nullptr, classes, users,
                                   c.withLocale);
        else
        {
            TRV_STORAGE delta(Path16(c.file).c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            translated->WriteDelta(name.c_str(), nullptr, c.language, nullptr, &delta, classes, users,
                                   c.withLocale);
            ASSERT_EQ(delta.Commit(0), 0) << c.what;
        }
        EXPECT_EQ(FileObject(c.file, c.path), expectedDelta) << c.what;
        // The variant carries the generator's objects too.
        EXPECT_TRUE(HasEntry(c.file, u"~UI_HPP~MAIN")) << c.what;

        TRV_STORAGE_VIEW deltaView(Path16(c.file).c_str());
        std::unique_ptr<UIW_WINDOW> variant = Variant(c.language, c.ownFile ? nullptr : &deltaView);
        EXPECT_FALSE(variant->status & OBJS_READ_ERROR) << c.what;
        EXPECT_EQ(variant->relativeRegion, (UI_RECT{5, 0, 39, 9})) << c.what;
        EXPECT_EQ(LabelText(*variant), "Nom") << c.what;
        EXPECT_EQ(static_cast<LABEL *>(variant->first)->relativeRegion, (UI_RECT{1, 1, 10, 1})) << c.what;
    }
    // The base is as it was.
    std::unique_ptr<UIW_WINDOW> base = LoadByName("app.dat");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(LabelText(*base), "Name");
}

// A variant may hold objects its base does not have (a field placed in the variant): its
// record runs on past the end of the base's, and it reads back with them.
TEST_F(WindowDelta, AVariantWithAnObjectTheBaseLacksReadsBackWithIt)
{
    std::unique_ptr<UIW_WINDOW> translated = Translated();
    ASSERT_NE(translated, nullptr);
    auto *added = new LABEL(u"Added", 1, 3);
    added->SetStringId(u"ADDED");
    translated->AddObject(added);
    const std::u16string name = BaseName();
    {
        TRV_STORAGE delta(Path16("lang.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        translated->WriteDelta(name.c_str(), nullptr, u"fr", nullptr, &delta, classes, users);
        ASSERT_EQ(delta.Commit(0), 0);
    }
    TRV_STORAGE_VIEW deltaView(Path16("lang.dat").c_str());
    std::unique_ptr<UIW_WINDOW> variant = Variant(u"fr", &deltaView);
    ASSERT_FALSE(variant->status & OBJS_READ_ERROR);
    EXPECT_EQ(LabelText(*variant), "Nom");
    ASSERT_NE(variant->first, nullptr);
    auto *second = static_cast<LABEL *>(variant->first->next);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Text(second->text), "Added");
    EXPECT_EQ(second->relativeRegion.top, 3);
}

TEST_F(WindowDelta, UnchangedWindowGivesAnEmptyDelta)
{
    std::unique_ptr<UIW_WINDOW> window = LoadByName("app.dat");
    ASSERT_NE(window, nullptr);
    const std::u16string name = BaseName();
    window->WriteDelta(name.c_str(), nullptr, u"fr", nullptr, nullptr, classes, users);
    EXPECT_EQ(FileObject("app.fr", u"~UIW_WINDOW~MAIN"), (BYTES{0x04, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(WindowDelta, ReadingTheDefaultTakesTheLanguageAloneWhenTheLocaleHasNone)
{
    const std::u16string name = BaseName();
    TRV_STORAGE delta(Path16("lang.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    std::unique_ptr<UIW_WINDOW> translated = Translated();
    translated->WriteDelta(name.c_str(), nullptr, nullptr, nullptr, &delta, classes, users, false);
    std::unique_ptr<UIW_WINDOW> variant = Variant(nullptr, &delta);
    EXPECT_EQ(LabelText(*variant), "Nom");

    // Once the locale has one of its own, it comes first.
    LABEL *label = static_cast<LABEL *>(translated->first);
    delete[] label->text;
    label->text = DuplicateText(u"Nom (CA)");
    translated->WriteDelta(name.c_str(), nullptr, nullptr, nullptr, &delta, classes, users, true);
    variant = Variant(nullptr, &delta);
    EXPECT_EQ(LabelText(*variant), "Nom (CA)");
}

TEST_F(WindowDelta, MissingVariantGivesTheBaseWindowUnchanged)
{
    OPEN_STORAGE empty(u"empty", TRV_OPEN_MEMORY);
    TRV_STORAGE delta(Path16("lang.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    const std::u16string name = BaseName();
    Translated()->WriteDelta(name.c_str(), nullptr, u"fr", nullptr, &delta, classes, users);
    const BYTES base = FileObject("app.dat", u"~UIW_WINDOW~MAIN");
    struct CASE
    {
        const char *what;
        const TRV_ICHAR *language;
        TRV_STORAGE_VIEW *deltaFile;
    } cases[] = {
        {"no file of its own", u"fr", nullptr},
        {"no delta directory in the storage", u"fr", &empty},
        {"a language path that climbs out", u"..~TRV_DELTA~fr", &delta},
    };
    for (const CASE &c : cases)
    {
        textScreen.miniNumeratorX = 7;
        std::unique_ptr<UIW_WINDOW> variant = Variant(c.language, c.deltaFile);
        EXPECT_FALSE(variant->status & OBJS_READ_ERROR) << c.what;
        EXPECT_EQ(LabelText(*variant), "Name") << c.what;
        EXPECT_EQ(textScreen.miniNumeratorX, 7) << c.what; // always put back
        textScreen.miniNumeratorX = 1;
        StoreByName(*variant, "again.dat");
        EXPECT_EQ(FileObject("again.dat", u"~UIW_WINDOW~MAIN"), base) << c.what;
    }
}

TEST_F(WindowDelta, WithoutItsBaseAVariantIsNeitherReadNorWritten)
{
    const std::u16string missing = Path16("none.dat") + u"~MAIN";
    UIW_WINDOW variant(missing.c_str(), nullptr, u"fr", nullptr, nullptr, classes, users);
    EXPECT_TRUE(variant.status & OBJS_READ_ERROR);

    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    EXPECT_FALSE(window.WriteDelta(missing.c_str(), nullptr, u"fr", nullptr, nullptr, classes, users));
    EXPECT_FALSE(std::filesystem::exists(Path("none.fr")));
}

TEST_F(WindowDelta, LanguagesThatAreNoPlaceWriteNothing)
{
    const std::u16string name = BaseName();
    // In a delta storage a language path may not climb out of "~TRV_DELTA".
    for (const TRV_ICHAR *bad : {u"..", u"~fr", u"fr~..", u"fr~"})
    {
        std::unique_ptr<UIW_WINDOW> translated = Translated();
        TRV_STORAGE delta(Path16("lang.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        EXPECT_FALSE(translated->WriteDelta(name.c_str(), nullptr, bad, nullptr, &delta, classes, users))
            << Text(bad);
        ASSERT_EQ(delta.Commit(0), 0);
        for (const std::u16string path : {u"~TRV_DELTA", u"~UIW_WINDOW", u"~fr", u"~UI_HPP"})
            EXPECT_FALSE(HasEntry("lang.dat", path)) << Text(bad) << " made " << Text(path.c_str());
    }
    // A file of its own is named with the language, which may not lead elsewhere.
    for (const TRV_ICHAR *bad : {u"..", u"~fr", u"fr~CA", u"a/b", u"/x"})
    {
        std::unique_ptr<UIW_WINDOW> translated = Translated();
        EXPECT_FALSE(translated->WriteDelta(name.c_str(), nullptr, bad, nullptr, nullptr, classes, users))
            << Text(bad);
    }
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root))
        EXPECT_TRUE(entry.path().filename() == "app.dat" || entry.path().filename() == "lang.dat")
            << entry.path();
}

TEST_F(WindowDelta, FailedVariantStoreLeavesTheFileOfItsOwnAsItWas)
{
    const std::u16string name = BaseName();
    std::unique_ptr<UIW_WINDOW> translated = Translated();
    EXPECT_TRUE(translated->WriteDelta(name.c_str(), nullptr, u"fr", nullptr, nullptr, classes, users));
    const BYTES before = FileBytes("app.fr");
    ASSERT_FALSE(before.empty());

    translated->compareFunctionName = DuplicateText(std::u16string(40000, u'x').c_str());
    EXPECT_FALSE(translated->WriteDelta(name.c_str(), nullptr, u"fr", nullptr, nullptr, classes, users));
    EXPECT_EQ(FileBytes("app.fr"), before);
}

// A delta storage that can grow no more takes no variant, and the store says so.
TEST_F(WindowDelta, AVariantThatDoesNotFitInTheDeltaStorageIsNotStored)
{
    const std::u16string name = BaseName();
    std::unique_ptr<UIW_WINDOW> translated = Translated();
    TRV_STORAGE delta(Path16("lang.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    ASSERT_EQ(delta.MakeDirectory(u"~TRV_DELTA"), 0);
    ASSERT_EQ(delta.ChangeDirectory(u"~TRV_DELTA"), 0);
    ASSERT_EQ(delta.MakeDirectory(u"fr"), 0);
    ASSERT_EQ(delta.ChangeDirectory(u"fr"), 0);
    ASSERT_EQ(delta.MakeDirectory(u"UIW_WINDOW"), 0);
    UseEveryBlock(delta);
    EXPECT_FALSE(translated->WriteDelta(name.c_str(), nullptr, u"fr", nullptr, &delta, classes, users));
}

} // namespace
