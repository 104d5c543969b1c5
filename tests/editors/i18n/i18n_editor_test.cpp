// The internationalisation editor and its locale window, headless: the storage and
// directory services on a text screen, the questions answered by a script; a stored
// locale read back through the library's own locale manager.
#include "editors/i18n/i18n_editor.hpp"
#include "editors/i18n/language_window.hpp"
#include "editors/i18n/locale_window.hpp"

#include "controls/notebook.hpp"
#include "controls/prompt.hpp"
#include "foundation/i18n/locale.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/system/help_provider.hpp"
#include "platform/bios/keys.hpp"
#include "platform/host/typed_keys.hpp"
#include "tests/editors/document_editor_fixture.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <tuple>

using namespace storage_fixture;

namespace
{

class I18N_EDITOR_TEST : public DOCUMENT_EDITOR_TEST<TWB_DEFAULTS_EDITOR>
{
protected:
    I18N_EDITOR_TEST() : DOCUMENT_EDITOR_TEST({"p_i18n"}, "locales.dat")
    {
        TWB_DEFAULTS_EDITOR::_currentI18nType = nullptr;
    }

    TWB_LOCALE_WINDOW *NewLocale()
    {
        Send(TWB_CMD_NEW_LOCALE);
        return dynamic_cast<TWB_LOCALE_WINDOW *>(editor->FrontDocument());
    }
    // A new language window and a new locale window.
    std::vector<TWB_DEFAULTS_WINDOW *> NewLanguageAndLocale()
    {
        Send(TWB_CMD_RESOURCE_EXPORT);
        TWB_DEFAULTS_WINDOW *language = dynamic_cast<TWB_LANGUAGE_WINDOW *>(editor->FrontDocument());
        return {language, NewLocale()};
    }
    // A menu item whose string id chooses the type.
    UI_WINDOW_OBJECT *Item(const TRV_ICHAR *type)
    {
        items.push_back(std::make_unique<UIW_BUTTON>(0, 0, 10, u"item", 0, 0));
        items.back()->SetStringId(type);
        return items.back().get();
    }
    static UI_WINDOW_OBJECT *PageField(TWB_LOCALE_WINDOW *window, int page, std::uint16_t id)
    {
        return static_cast<UI_WINDOW_OBJECT *>(window->pages.at(page)->Query(QUERY_FIND_NUMBER_ID, &id));
    }
    static std::u16string FieldText(TWB_LOCALE_WINDOW *window, int page, std::uint16_t id)
    {
        UI_WINDOW_OBJECT *field = PageField(window, page, id);
        return field ? Text(field->Query(QUERY_GET_TEXT, nullptr)) : u"(none)";
    }
    static void SetField(TWB_LOCALE_WINDOW *window, int page, std::uint16_t id, const TRV_ICHAR *text)
    {
        PageField(window, page, id)->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text));
    }
    static bool Marked(TWB_LOCALE_WINDOW *window, int page, std::uint16_t id)
    {
        return (PageField(window, page, id)->status & OBJS_SELECTED) != 0;
    }
    static void Mark(TWB_LOCALE_WINDOW *window, int page, std::uint16_t id, bool on)
    {
        UI_WINDOW_OBJECT *box = PageField(window, page, id);
        if (on)
            box->status |= OBJS_SELECTED;
        else
            box->status &= ~OBJS_SELECTED;
    }
    // The locale name of file as the library's locale manager loads it.
    static TRV_LOCALE_DATA LoadedByTheLibrary(const fs::path &file, const TRV_ICHAR *name, std::u16string &mark)
    {
        TRV_STORAGE_VIEW storage(file.u16string().c_str());
        TRV_LOCALE locale;
        TRV_INTERNATIONAL::CopyName(locale.name, name);
        locale.ReadFromI18nFile(&storage);
        EXPECT_EQ(locale.error, 0);
        mark = locale.data.dateMark;
        TRV_LOCALE_DATA data = locale.data;
        data.openParen = data.closeParen = data.timeFormat = data.dateFormat = nullptr;
        data.dateTimeFormat = data.clock12Format = data.digitChars = data.altDigitChars = nullptr;
        data.eraList = nullptr;
        return data;
    }
    // The default locale as "p_i18n" holds it.
    TRV_LOCALE_DATA Default(std::u16string &mark)
    {
        TRV_STORAGE_VIEW defaults((directory / "p_i18n.t_t").u16string().c_str());
        TRV_LOCALE locale;
        TRV_INTERNATIONAL::CopyName(locale.name, TRV_LOCALE_MANAGER::Instance().defaultName);
        locale.ReadFromI18nFile(&defaults);
        EXPECT_EQ(locale.error, 0);
        mark = locale.data.dateMark;
        TRV_LOCALE_DATA data = locale.data;
        data.eraList = nullptr;
        data.openParen = data.closeParen = data.timeFormat = data.dateFormat = nullptr;
        data.dateTimeFormat = data.clock12Format = data.digitChars = data.altDigitChars = nullptr;
        return data;
    }

    // The locale name of the open file, read as the library reads it.
    static std::unique_ptr<TRV_LOCALE> StoredLocale(TRV_STORAGE_VIEW *file, const TRV_ICHAR *name)
    {
        auto locale = std::make_unique<TRV_LOCALE>();
        CopyText(locale->name, name);
        locale->ReadFromI18nFile(file);
        file->ChangeDirectory(u"~");
        return locale;
    }
    // "other.dat" saved with the locale "JP": the US data with an era and a calendar
    // reform gap of 13 days, which no page shows.
    void SaveEraLocale()
    {
        static const TRV_ERA ERAS[] = {{1, 1989, 2447535, -1, u"Heise", u"%EC%Ey"}};
        OpenNamed("other.dat");
        TRV_LOCALE planted;
        CopyText(planted.name, u"JP");
        planted.data = TRV_US_LOCALE_DATA;
        planted.data.reformGap = 13;
        planted.data.eraCount = 1;
        planted.data.eraList = ERAS;
        ASSERT_EQ(planted.WriteToI18nFile(File()), 0);
        File()->ChangeDirectory(u"~");
        _fileModified = 1;
        ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    }
    // The import of "JP" from "other.dat" into the open file.
    void ImportEraLocale()
    {
        const std::u16string other = (directory / "other.dat").u16string();
        EXPECT_EQ(Send(TWB_CMD_FILE_IMPORT, Item(u"LOCALE")), TWB_CMD_FILE_IMPORT);
        EXPECT_EQ(Send(-TWB_CMD_FILE_IMPORT, other.c_str()), -TWB_CMD_FILE_IMPORT);
        EXPECT_EQ(Send(TWB_CMD_RESOURCE_IMPORT), TWB_CMD_RESOURCE_IMPORT);
        EXPECT_EQ(Send(-TWB_CMD_RESOURCE_IMPORT, u"JP"), -TWB_CMD_RESOURCE_IMPORT);
        EXPECT_EQ(Send(-TWB_CMD_RESOURCE_IMPORT), -TWB_CMD_RESOURCE_IMPORT);
    }
    // file's "JP" is the one SaveEraLocale saved.
    static void ExpectEraLocale(TRV_STORAGE_VIEW *file)
    {
        const std::unique_ptr<TRV_LOCALE> stored = StoredLocale(file, u"JP");
        ASSERT_EQ(stored->error, 0);
        EXPECT_EQ(stored->data.reformGap, 13);
        ASSERT_EQ(stored->data.eraCount, 1);
        EXPECT_EQ(Text(stored->data.eraList[0].name), u"Heise");
    }
    // Resource Load of the locale name from a Locale menu item: the window it opens.
    TWB_LOCALE_WINDOW *LoadLocale(const TRV_ICHAR *name)
    {
        Send(TWB_CMD_RESOURCE_LOAD, Item(u"LOCALE"));
        Send(-TWB_CMD_RESOURCE_LOAD, name);
        Send(-TWB_CMD_RESOURCE_LOAD);
        for (const UI_EVENT &queued : DrainQueue(*input))
            editor->HandleEvent(queued);
        return dynamic_cast<TWB_LOCALE_WINDOW *>(editor->FrontDocument());
    }

    std::vector<std::unique_ptr<UIW_BUTTON>> items;
};

UI_WINDOW_OBJECT *MenuItem(TWB_DEFAULTS_EDITOR *editor, std::uint16_t id)
{
    return static_cast<UI_WINDOW_OBJECT *>(editor->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &id));
}

// ---------------------------------------------------------------------------------------
// The service
// ---------------------------------------------------------------------------------------

TEST_F(I18N_EDITOR_TEST, StartsWithItsWindowMenusAndTitle)
{
    EXPECT_EQ(editor->objectId, ID_DEFAULTS_EDITOR);
    EXPECT_EQ(Text(editor->Query(TWB_QUERY_GET_TITLE, nullptr)), u"Internationalisation Editor");
    EXPECT_NE(editor->UIW_WINDOW::Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"TOOLS")), nullptr);
    EXPECT_NE(editor->UIW_WINDOW::Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"FILE")), nullptr);
    for (std::uint16_t id : {77, 78, 104, 105, 84, 85, 106, 107})
    {
        ASSERT_NE(MenuItem(editor, id), nullptr) << id;
        EXPECT_TRUE(MenuItem(editor, id)->flags & OBJF_NON_SELECTABLE) << id;
    }
    EXPECT_EQ(Text(TWB_DEFAULTS_EDITOR::_defaultLocaleName), Text(TRV_LOCALE_MANAGER::Instance().defaultName));
    // A locale window in front makes the locale items selectable, the language items not.
    TWB_LOCALE_WINDOW *window = NewLocale();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(_fileModified, 1);
    editor->Query(TWB_QUERY_SELECT_OBJECT, window);
    for (std::uint16_t id : {84, 85, 106, 107})
        EXPECT_FALSE(MenuItem(editor, id)->flags & OBJF_NON_SELECTABLE) << id;
    for (std::uint16_t id : {77, 78, 104, 105})
        EXPECT_TRUE(MenuItem(editor, id)->flags & OBJF_NON_SELECTABLE) << id;
    editor->Query(TWB_QUERY_CLEAR_OBJECT, window);
    EXPECT_TRUE(MenuItem(editor, 84)->flags & OBJF_NON_SELECTABLE);
}

// ---------------------------------------------------------------------------------------
// Locales
// ---------------------------------------------------------------------------------------

class RECORDING_HELP : public UI_HELP_PROVIDER
{
public:
    EVENT_TYPE ShowHelp(UI_WINDOW_MANAGER *, std::int16_t helpContext) override
    {
        shown.push_back(helpContext);
        return 0;
    }
    std::vector<std::int16_t> shown;
};

TEST_F(I18N_EDITOR_TEST, TheLocaleWindowsHelpShowsTheButtonsTopicFromTheEditorsFile)
{
    OpenNamed();
    TWB_LOCALE_WINDOW *window = NewLocale();
    ASSERT_NE(window, nullptr);
    RECORDING_HELP help;
    UI_WINDOW_OBJECT::helpSystem = &help;
    UIW_BUTTON button(0, 0, 10, u"Help", 0, 0);
    button.helpContext = 7;
    UI_EVENT ask(TWB_CMD_HELP, 0);
    ask.detail.payload = &button;
    EXPECT_EQ(window->HandleEvent(ask), TWB_CMD_HELP);
    window->HandleEvent(UI_EVENT(TWB_CMD_HELP, 0));
    EXPECT_EQ(help.shown, (std::vector<std::int16_t>{7, window->helpContext}));
    EXPECT_EQ(help.storage, TWB_DEFAULTS_EDITOR::ServiceFile());
    help.SetHelpFile(nullptr, 0);
    UI_WINDOW_OBJECT::helpSystem = nullptr;
}

TEST_F(I18N_EDITOR_TEST, TheLocaleWindowsPagesHaveTheFocusNotTheStoreButton)
{
    OpenNamed();
    TWB_LOCALE_WINDOW *window = NewLocale();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Query(QUERY_GET_CURRENT, nullptr), window->notebook);
}

TEST_F(I18N_EDITOR_TEST, ANewLocaleShowsTheDefaultLocale)
{
    std::u16string mark;
    const TRV_LOCALE_DATA defaults = Default(mark);
    TWB_LOCALE_WINDOW *window = NewLocale();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->pages.size(), 4u);
    EXPECT_EQ(FieldText(window, 0, 22), mark);
    EXPECT_EQ(FieldText(window, 1, 4), Text(defaults.numberPoint));
    EXPECT_EQ(FieldText(window, 3, 39), Text(defaults.moneySymbol));
    EXPECT_EQ(FieldText(window, 2, 29), Text(defaults.timeMark));
    // The check boxes show the default date bits.
    EXPECT_EQ(Marked(window, 0, 510), (defaults.dateDefaults & 0x0001) != 0);
    EXPECT_EQ(Marked(window, 0, 491), (defaults.dateDefaults & 0x0030) == 0);
}

TEST_F(I18N_EDITOR_TEST, ADefaultLocaleTheEditorsFileLacksStartsNewLocalesFromItsOwn)
{
    // The country or TORV_LANG chose a locale that "p_i18n" has no record of: new
    // locales start from the one it has rather than from nothing, and are stored.
    std::u16string mark;
    const TRV_LOCALE_DATA defaults = Default(mark);
    TRV_INTERNATIONAL::CopyName(TWB_DEFAULTS_EDITOR::_defaultLocaleName, u"de_CH");
    OpenNamed();
    TWB_LOCALE_WINDOW *window = NewLocale();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FieldText(window, 0, 22), mark);
    EXPECT_EQ(FieldText(window, 1, 4), Text(defaults.numberPoint));
    EXPECT_EQ(FieldText(window, 3, 39), Text(defaults.moneySymbol));
    SetField(window, 3, 39, u"EUR");
    window->HandleEvent(UI_EVENT(TWB_LOCALE_WINDOW::RELOAD_DEFAULTS, 0));
    EXPECT_EQ(FieldText(window, 3, 39), Text(defaults.moneySymbol));

    SetField(window, 3, 39, u"EUR");
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"AT"), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    std::u16string storedMark;
    const TRV_LOCALE_DATA stored = LoadedByTheLibrary(directory / "locales.dat", u"AT", storedMark);
    EXPECT_EQ(Text(stored.moneySymbol), u"EUR");
    EXPECT_EQ(storedMark, mark);
    EXPECT_EQ(stored.eraCount, defaults.eraCount);
}

TEST_F(I18N_EDITOR_TEST, AnEditedLocaleIsStoredSavedAndLoadedByTheLibrary)
{
    OpenNamed();
    TWB_LOCALE_WINDOW *window = NewLocale();
    ASSERT_NE(window, nullptr);
    SetField(window, 0, 22, u".");
    SetField(window, 3, 39, u"EUR");
    SetField(window, 1, 6, u"'");
    for (std::uint16_t box : {510, 507, 508, 492, 498})
        Mark(window, 0, box, false);
    Mark(window, 0, 507, true);
    Mark(window, 0, 498, true);
    // Store As with the name: the window takes it and writes itself into the file.
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"CH"), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_EQ(Text(window->stringId), u"CH");
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_EQ(_fileModified, 0);

    std::u16string mark;
    std::u16string defaultMark;
    const TRV_LOCALE_DATA defaults = Default(defaultMark);
    const TRV_LOCALE_DATA loaded = LoadedByTheLibrary(directory / "locales.dat", u"CH", mark);
    EXPECT_EQ(mark, u".");
    EXPECT_EQ(Text(loaded.moneySymbol), u"EUR");
    EXPECT_EQ(Text(loaded.numberGroupMark), u"'");
    EXPECT_EQ(loaded.dateDefaults & 0x0037, 0x0002 | 0x0020);
    // What no page shows is the default's.
    EXPECT_EQ(loaded.lastJulianDay, defaults.lastJulianDay);
    EXPECT_EQ(loaded.reformGap, defaults.reformGap);
    EXPECT_EQ(loaded.eraCount, defaults.eraCount);
    EXPECT_EQ(loaded.numberGroupSizes[1], defaults.numberGroupSizes[1]);
}

// The bytes of the object at path of the open file.
std::vector<std::uint8_t> ObjectBytes(TRV_STORAGE_VIEW *file, const TRV_ICHAR *path)
{
    TRV_STORED_OBJECT_VIEW object(file, path, 0);
    EXPECT_EQ(object.error, 0) << Narrow(path);
    std::vector<std::uint8_t> bytes(object.ObjectStats() ? object.ObjectStats()->size : 0);
    if (!bytes.empty()) object.ReadBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
    file->ChangeDirectory(u"~");
    return bytes;
}

TEST_F(I18N_EDITOR_TEST, ALocaleLoadedAndStoredUnchangedKeepsItsRecordByteForByte)
{
    // Records whose every value the pages can show: stored again from a window, each
    // comes back as it was, the values no page shows included.
    static const TRV_ERA ERAS[] = {{1, 1989, 2447535, -1, u"Heise", u"%EC%Ey"},
                                   {1, 1926, 2424875, 2447534, u"Showa", u"%EC%Eyx"}};
    TRV_LOCALE_DATA full = TRV_US_LOCALE_DATA;
    CopyText(full.numberPoint, u",,,");
    CopyText(full.moneySymbol, u"SFr.abc");
    CopyText(full.isoMoneySymbol, u"CHF ");
    CopyText(full.plusSign, u"+");
    const std::uint8_t sizes[TRV_LOCALE_GROUP_SIZES] = {3, 2, 2, 0, 0, 0, 0, 0, 0, 9};
    std::copy(std::begin(sizes), std::end(sizes), full.numberGroupSizes);
    std::copy(std::begin(sizes), std::end(sizes), full.moneyGroupSizes);
    full.moneyGroupSizes[0] = 255;
    full.plusSignPlace = 4;
    full.minusSignPlace = 0;
    full.minusSpacing = 1;
    full.moneyDecimals = -1;
    full.dateDefaults = 0x0002 | 0x0020 | 0x0040 | 0x0100 | 0x4000;
    full.timeDefaults = 0x0020 | 0x0001 | 0x0080 | 0x0400 | 0x0800;
    full.dateFormat = nullptr;
    full.lastJulianDay = 2361221;
    full.reformGap = 13;
    full.eraCount = 2;
    full.eraList = ERAS;
    const struct
    {
        const TRV_ICHAR *name;
        const TRV_LOCALE_DATA &data;
    } cases[] = {{u"US", TRV_US_LOCALE_DATA}, {u"twb", TRV_NEUTRAL_LOCALE_DATA}, {u"JP", full}};
    OpenNamed();
    TRV_STORAGE *file = File();
    for (const auto &c : cases)
    {
        SCOPED_TRACE(Narrow(c.name));
        TRV_LOCALE planted;
        CopyText(planted.name, c.name);
        planted.data = c.data;
        ASSERT_EQ(planted.WriteToI18nFile(file), 0);
        file->ChangeDirectory(u"~");
        const std::u16string path = u"~TRV_INTERNATIONAL~LOCALE~" + std::u16string(c.name) + u"~LOCALE";
        const std::vector<std::uint8_t> before = ObjectBytes(file, path.c_str());

        Send(TWB_CMD_RESOURCE_LOAD, Item(u"LOCALE"));
        Send(-TWB_CMD_RESOURCE_LOAD, c.name);
        Send(-TWB_CMD_RESOURCE_LOAD);
        for (const UI_EVENT &queued : DrainQueue(*input))
            editor->HandleEvent(queued);
        auto *window = dynamic_cast<TWB_LOCALE_WINDOW *>(editor->FrontDocument());
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(Text(window->stringId), c.name);
        EXPECT_EQ(Send(TWB_CMD_RESOURCE_STORE), TWB_CMD_RESOURCE_STORE);
        EXPECT_EQ(ObjectBytes(file, path.c_str()), before);
    }
}

// The international data gives many locales date and time styles that follow their
// formats (-1), which no set of boxes stands for: loaded and stored unchanged, such a
// locale keeps them, while a box the user changes builds the style from the boxes.
TEST_F(I18N_EDITOR_TEST, ALocaleWhoseDatesAndTimesFollowTheirFormatsKeepsThatUntilABoxChanges)
{
    OpenNamed();
    TRV_STORAGE *file = File();
    TRV_LOCALE planted;
    CopyText(planted.name, u"JP");
    planted.data = TRV_US_LOCALE_DATA;
    planted.data.dateDefaults = -1;
    planted.data.timeDefaults = -1;
    ASSERT_EQ(planted.WriteToI18nFile(file), 0);
    file->ChangeDirectory(u"~");
    const TRV_ICHAR *path = u"~TRV_INTERNATIONAL~LOCALE~JP~LOCALE";
    const std::vector<std::uint8_t> before = ObjectBytes(file, path);

    TWB_LOCALE_WINDOW *window = LoadLocale(u"JP");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_STORE), TWB_CMD_RESOURCE_STORE);
    EXPECT_EQ(ObjectBytes(file, path), before);
    // Stored twice unchanged, it still keeps them.
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_STORE), TWB_CMD_RESOURCE_STORE);
    EXPECT_EQ(ObjectBytes(file, path), before);

    // The day-month-year order alone chosen, and the 24-hour clock alone.
    for (const std::uint16_t box : {510, 507, 508, 509, 492, 498, 491, 170, 169, 541, 452, 463, 171, 542, 553})
        Mark(window, 0, box, box == 507);
    for (const std::uint16_t box : {169, 171, 170, 463, 508, 507, 542, 492, 498, 491, 575, 541, 553})
        Mark(window, 2, box, box == 507);
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_STORE), TWB_CMD_RESOURCE_STORE);
    const std::unique_ptr<TRV_LOCALE> stored = StoredLocale(file, u"JP");
    ASSERT_EQ(stored->error, 0);
    EXPECT_EQ(stored->data.dateDefaults, 0x0002);
    EXPECT_EQ(stored->data.timeDefaults, 0x0020);
}

// A locale loaded and stored under another name is a copy of it: what no page shows (the
// eras, the calendar reform, the later group sizes) comes along, not from the default
// locale, whether the name is new in the file or taken.
TEST_F(I18N_EDITOR_TEST, ALocaleStoredUnderAnotherNameKeepsWhatNoPageShows)
{
    static const TRV_ERA ERAS[] = {{1, 1989, 2447535, -1, u"Heise", u"%EC%Ey"}};
    OpenNamed();
    TRV_STORAGE *file = File();
    TRV_LOCALE planted;
    CopyText(planted.name, u"JP");
    planted.data = TRV_US_LOCALE_DATA;
    const std::uint8_t sizes[TRV_LOCALE_GROUP_SIZES] = {3, 2, 2, 0, 0, 0, 0, 0, 0, 9};
    std::copy(std::begin(sizes), std::end(sizes), planted.data.moneyGroupSizes);
    planted.data.reformGap = 13;
    planted.data.lastJulianDay = 2361221;
    planted.data.eraCount = 1;
    planted.data.eraList = ERAS;
    ASSERT_EQ(planted.WriteToI18nFile(file), 0);
    file->ChangeDirectory(u"~");
    TRV_LOCALE other;
    CopyText(other.name, u"US");
    other.data = TRV_US_LOCALE_DATA;
    ASSERT_EQ(other.WriteToI18nFile(file), 0);
    file->ChangeDirectory(u"~");

    ASSERT_NE(LoadLocale(u"JP"), nullptr);
    for (const TRV_ICHAR *name : {u"JP2", u"US"})
    {
        SCOPED_TRACE(Narrow(name));
        EXPECT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, name), -TWB_CMD_RESOURCE_STORE_AS);
        const std::unique_ptr<TRV_LOCALE> stored = StoredLocale(file, name);
        ASSERT_EQ(stored->error, 0);
        EXPECT_EQ(stored->data.reformGap, 13);
        EXPECT_EQ(stored->data.lastJulianDay, 2361221u);
        ASSERT_EQ(stored->data.eraCount, 1);
        EXPECT_EQ(Text(stored->data.eraList[0].name), u"Heise");
        EXPECT_TRUE(std::equal(std::begin(sizes) + 1, std::end(sizes), stored->data.moneyGroupSizes + 1));
    }
}

TEST_F(I18N_EDITOR_TEST, StoringAWindowWithoutAUsableNameAsksForOne)
{
    OpenNamed();
    TWB_LOCALE_WINDOW *window = NewLocale();
    ASSERT_NE(window, nullptr);
    window->SetStringId(u"RES_1219_115031");
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_STORE), TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_EQ(Text(TWB_DEFAULTS_EDITOR::_currentI18nType), u"LOCALE");
    EXPECT_FALSE(HasDirectory(*File(), u"~TRV_INTERNATIONAL~LOCALE~RES_1219_115031"));
    // A name typed that the library could not load is refused, not written, and the
    // message says why; the dialog stays for another.
    reports.clear();
    Type(u"TOO_LONG_A_NAME");
    EXPECT_EQ(service->requestCode, TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_FALSE(HasDirectory(*File(), u"~TRV_INTERNATIONAL~LOCALE~TOO_LONG_A_NAME"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(u"TOO_LONG_A_NAME"), std::u16string::npos) << Narrow(reports[0]);
    EXPECT_NE(reports[0].find(u"11 characters"), std::u16string::npos) << Narrow(reports[0]);
    EXPECT_EQ(reports[0].find(u"rror 22"), std::u16string::npos) << Narrow(reports[0]);
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"DE"), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_TRUE(HasDirectory(*File(), u"~TRV_INTERNATIONAL~LOCALE~DE"));
}

// A window still under its default name (longer than the 11 characters the name of a
// language or locale has) is named before Close or Close All answered Yes, File Save or
// File Save As stores it: the storage dialog asks for a name, and the command goes on
// once it is given. Without a name nothing is stored, the window stays, and no message
// speaks of an error number.
TEST_F(I18N_EDITOR_TEST, ClosingAndSavingAskForANameTheWindowCanBeStoredUnder)
{
    struct CASE
    {
        const char *what;
        EVENT_TYPE command;
        bool closes;
        const char *savedAs;            // Save As: the file's new name
        const char16_t *named;          // null: the dialog is cancelled
    } cases[] = {
        {"Close answered Yes", TWB_CMD_RESOURCE_CLOSE, true, nullptr, u"DE"},
        {"Close answered Yes, no name given", TWB_CMD_RESOURCE_CLOSE, true, nullptr, nullptr},
        {"Close All answered Yes", TWB_CMD_RESOURCE_CLOSE_ALL, true, nullptr, u"AT"},
        {"Save", TWB_CMD_FILE_SAVE, false, nullptr, u"CH"},
        {"Save, no name given", TWB_CMD_FILE_SAVE, false, nullptr, nullptr},
        {"Save As", -TWB_CMD_FILE_SAVE_AS, false, "other.dat", u"IT"},
    };
    OpenNamed();
    // The events as the main loop hands them on.
    const auto run = [this] {
        UI_EVENT event;
        while (input->FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL) == 0)
            desktop->HandleEvent(event);
    };
    const auto firstReport = [] { return Narrow(reports.empty() ? u"" : reports[0]); };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        // A locale with a name of its own, behind the one under the default name.
        TWB_LOCALE_WINDOW *named = NewLocale();
        ASSERT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"FR"), -TWB_CMD_RESOURCE_STORE_AS);
        TWB_LOCALE_WINDOW *window = NewLocale();
        ASSERT_NE(window, nullptr);
        const std::u16string defaultName = Text(window->stringId);
        ASSERT_FALSE(TRV_INTERNATIONAL::IsUsableName(defaultName.c_str()));
        _fileModified = 1;
        reports.clear();
        answers = {MSGWIN_REPLY_YES};
        const std::u16string path = c.savedAs ? (directory / c.savedAs).u16string() : u"";
        Send(c.command, c.savedAs ? path.c_str() : nullptr);
        run();
        EXPECT_TRUE(reports.empty()) << firstReport();
        EXPECT_EQ(service->requestCode, TWB_CMD_RESOURCE_STORE_AS) << "the dialog asks for a name";
        EXPECT_EQ(editor->Documents(), (std::vector<UIW_WINDOW *>{window, named})) << "nothing is closed yet";
        EXPECT_EQ(_fileModified, 1);
        if (c.named)
            Type(c.named);
        else
            service->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
        run();
        EXPECT_TRUE(reports.empty()) << firstReport();
        if (!c.named)
        {
            EXPECT_EQ(editor->Documents(), (std::vector<UIW_WINDOW *>{window, named}));
            EXPECT_EQ(Text(window->stringId), defaultName);
            EXPECT_EQ(_fileModified, 1);
        }
        else
        {
            const std::u16string stored = u"~TRV_INTERNATIONAL~LOCALE~" + std::u16string(c.named);
            EXPECT_TRUE(HasDirectory(*File(), stored.c_str()));
            std::vector<UIW_WINDOW *> left = {window, named};
            if (c.command == TWB_CMD_RESOURCE_CLOSE) left = {named};
            if (c.command == TWB_CMD_RESOURCE_CLOSE_ALL) left = {};
            EXPECT_EQ(editor->Documents(), left);
            if (!c.closes)
            {
                EXPECT_EQ(_fileModified, 0) << "the file is saved";
                TRV_STORAGE_VIEW onDisk((directory / (c.savedAs ? c.savedAs : fileName)).u16string().c_str());
                EXPECT_TRUE(HasDirectory(onDisk, stored.c_str()));
                EXPECT_TRUE(HasDirectory(onDisk, u"~TRV_INTERNATIONAL~LOCALE~FR"));
            }
        }
        for (UIW_WINDOW *document : editor->Documents())
        {
            desktop->RemoveObject(document);
            delete document;
        }
    }
}

TEST_F(I18N_EDITOR_TEST, LoadFromALocaleItemListsLocalesAndLoadsAWindow)
{
    OpenNamed();
    TWB_LOCALE_WINDOW *window = NewLocale();
    SetField(window, 0, 22, u"-");
    ASSERT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"AT"), -TWB_CMD_RESOURCE_STORE_AS);
    CloseUnstored(window);
    // The item's string id chooses locales; the storage dialog is asked.
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_LOAD, Item(u"LOCALE")), TWB_CMD_RESOURCE_LOAD);
    EXPECT_EQ(Text(TWB_DEFAULTS_EDITOR::_currentI18nType), u"LOCALE");
    EXPECT_TRUE(HasDirectory(*File(), u"~TRV_INTERNATIONAL~LOCALE"));
    // Two passes: the window is read while the dialog answers (its closing answer has no
    // name), then shown by the answer posted again once the dialog went.
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_LOAD, u"AT"), -TWB_CMD_RESOURCE_LOAD);
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_LOAD), -TWB_CMD_RESOURCE_LOAD);
    EXPECT_EQ(editor->FrontDocument(), nullptr);
    const std::vector<UI_EVENT> queued = DrainQueue(*input);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(editor->HandleEvent(queued[0]), -TWB_CMD_RESOURCE_LOAD);
    auto *loaded = dynamic_cast<TWB_LOCALE_WINDOW *>(editor->FrontDocument());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Text(loaded->stringId), u"AT");
    EXPECT_EQ(FieldText(loaded, 0, 22), u"-");
    // A language item chooses languages.
    Send(TWB_CMD_RESOURCE_DELETE, Item(u"LANGUAGE"));
    EXPECT_EQ(Text(TWB_DEFAULTS_EDITOR::_currentI18nType), u"LANGUAGE");
}

// A locale loaded while a window has it open is not read a second time: that window,
// with the changes typed into it, comes to the front, and the save writes them. A
// language of the same name is another resource and opens a window of its own.
TEST_F(I18N_EDITOR_TEST, LoadingAnOpenLocaleBringsItsWindowToTheFrontWithItsChanges)
{
    OpenNamed();
    TWB_LOCALE_WINDOW *window = NewLocale();
    ASSERT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"AT"), -TWB_CMD_RESOURCE_STORE_AS);
    SetField(window, 0, 22, u"-");
    // Another window in front of it.
    NewLocale();
    ASSERT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"BE"), -TWB_CMD_RESOURCE_STORE_AS);
    ASSERT_NE(editor->FrontDocument(), window);

    EXPECT_EQ(LoadLocale(u"AT"), window);
    EXPECT_EQ(editor->Documents().size(), 2u);
    EXPECT_EQ(editor->pendingDocument, nullptr);
    EXPECT_EQ(FieldText(window, 0, 22), u"-");

    // The save writes the change: the locale read anew has it.
    ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    CloseUnstored(window);
    TWB_LOCALE_WINDOW *read = LoadLocale(u"AT");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Text(read->stringId), u"AT");
    EXPECT_EQ(FieldText(read, 0, 22), u"-");

    // The language "AT" is no locale: it opens in a window of its own.
    TRV_LANGUAGE days;
    days.className = u"TRV_DAY";
    TRV_INTERNATIONAL::CopyName(days.name, u"AT");
    ASSERT_EQ(days.WriteToI18nFile(File()), 0);
    Send(TWB_CMD_RESOURCE_LOAD, Item(u"LANGUAGE"));
    Send(-TWB_CMD_RESOURCE_LOAD, u"AT");
    Send(-TWB_CMD_RESOURCE_LOAD);
    for (const UI_EVENT &queued : DrainQueue(*input))
        editor->HandleEvent(queued);
    auto *language = dynamic_cast<TWB_LANGUAGE_WINDOW *>(editor->FrontDocument());
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(Text(language->stringId), u"AT");
    EXPECT_EQ(editor->Documents().size(), 3u);
}

TEST_F(I18N_EDITOR_TEST, DeletingALanguageRemovesItsDirectoryWithEveryClass)
{
    OpenNamed();
    TRV_STORAGE *file = File();
    for (const TRV_ICHAR *className : {u"TRV_DAY", u"TRV_MONTH"})
    {
        TRV_LANGUAGE table;
        table.className = className;
        TRV_INTERNATIONAL::CopyName(table.name, u"fr");
        ASSERT_EQ(table.WriteToI18nFile(file), 0);
    }
    ASSERT_TRUE(HasDirectory(*file, u"~TRV_INTERNATIONAL~LANGUAGE~fr"));
    Send(TWB_CMD_RESOURCE_DELETE, Item(u"LANGUAGE"));
    _fileModified = 0;
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_DELETE, u"fr"), -TWB_CMD_RESOURCE_DELETE);
    EXPECT_FALSE(HasDirectory(*file, u"~TRV_INTERNATIONAL~LANGUAGE~fr"));
    EXPECT_TRUE(HasDirectory(*file, u"~TRV_INTERNATIONAL~LANGUAGE"));
    EXPECT_EQ(_fileModified, 1);
}

TEST_F(I18N_EDITOR_TEST, WithoutAChosenTypeLoadAndDeleteAreReportedAndStop)
{
    OpenNamed();
    reports.clear();
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_LOAD, u"US"), -1);
    EXPECT_EQ(editor->pendingDocument, nullptr);
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_DELETE, u"US"), -1);
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_LOAD), -1);
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_EQ(_fileModified, 0);
}

// Import from another resource file: the menu item's string id chooses the type, the
// storage dialog lists the other file's names, each answer copies one into the open
// file, and the last gives the open file back to the storage service.
TEST_F(I18N_EDITOR_TEST, LanguagesAndLocalesAreImportedFromAnotherFile)
{
    // The other file: a locale "AT" with its own date mark and a language "fr" with
    // only its day names.
    OpenNamed("other.dat");
    SetField(NewLocale(), 0, 22, u"-");
    ASSERT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"AT"), -TWB_CMD_RESOURCE_STORE_AS);
    {
        TRV_LANGUAGE days;
        days.className = u"TRV_DAY";
        TRV_INTERNATIONAL::CopyName(days.name, u"fr");
        days.entries = new TRV_LANGUAGE_ENTRY[1]();
        days.count = 1;
        days.ownsData = 1;
        days.entries[0].numberId = 1;
        days.entries[0].text = DuplicateText(u"dimanche");
        ASSERT_EQ(days.WriteToI18nFile(File()), 0);
    }
    ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    for (UIW_WINDOW *window : editor->Documents())
    {
        desktop->RemoveObject(window);
        delete window;
    }
    OpenNamed();
    TRV_STORAGE *open = File();
    const std::u16string other = (directory / "other.dat").u16string();

    struct CASE
    {
        const TRV_ICHAR *type;
        const TRV_ICHAR *name;
        const TRV_ICHAR *path;
    };
    static const CASE cases[] = {
        {u"LOCALE", u"AT", u"~TRV_INTERNATIONAL~LOCALE~AT"},
        {u"LANGUAGE", u"fr", u"~TRV_INTERNATIONAL~LANGUAGE~fr"},
    };
    for (const CASE &test : cases)
    {
        SCOPED_TRACE(Narrow(test.name));
        _fileModified = 0;
        reports.clear();
        EXPECT_EQ(Send(TWB_CMD_FILE_IMPORT, Item(test.type)), TWB_CMD_FILE_IMPORT);
        EXPECT_EQ(Text(TWB_DEFAULTS_EDITOR::_currentI18nType), Text(test.type));
        EXPECT_EQ(Send(-TWB_CMD_FILE_IMPORT, other.c_str()), -TWB_CMD_FILE_IMPORT);
        EXPECT_NE(File(), open) << "the storage service lists the other file";
        EXPECT_EQ(Send(TWB_CMD_RESOURCE_IMPORT), TWB_CMD_RESOURCE_IMPORT);
        EXPECT_EQ(Send(-TWB_CMD_RESOURCE_IMPORT, test.name), -TWB_CMD_RESOURCE_IMPORT);
        EXPECT_EQ(Send(-TWB_CMD_RESOURCE_IMPORT), -TWB_CMD_RESOURCE_IMPORT);
        EXPECT_EQ(File(), open) << "and gives the open file back";
        EXPECT_TRUE(HasDirectory(*open, test.path));
        EXPECT_EQ(_fileModified, 1);
        EXPECT_TRUE(reports.empty()) << Narrow(reports.front());
    }

    // The locale as the other file had it; the language keeps its day names and has
    // what the other file lacked from the default language.
    TRV_LOCALE locale;
    TRV_INTERNATIONAL::CopyName(locale.name, u"AT");
    locale.ReadFromI18nFile(open);
    EXPECT_EQ(locale.error, 0);
    EXPECT_EQ(Text(locale.data.dateMark), u"-");
    for (const auto &[className, number, text] : {std::tuple{u"TRV_DAY", 1, u"dimanche"},
                                                  std::tuple{u"TRV_MONTH", 1, u"January"}})
    {
        TRV_LANGUAGE table;
        table.className = className;
        TRV_INTERNATIONAL::CopyName(table.name, u"fr");
        table.ReadFromI18nFile(open);
        EXPECT_EQ(table.error, 0) << Narrow(className);
        EXPECT_EQ(Text(table.FindText(number)), Text(text)) << Narrow(className);
    }
}

// An imported locale is the other file's whole: its eras and calendar reform, which no
// page shows, come along rather than the default locale's.
TEST_F(I18N_EDITOR_TEST, AnImportedLocaleKeepsWhatNoPageShows)
{
    SaveEraLocale();
    OpenNamed();
    TRV_STORAGE *open = File();
    ImportEraLocale();
    ASSERT_EQ(File(), open);
    ExpectEraLocale(open);
}

// A locale window open on the locale an import replaces reads the import, so that the
// next save, which stores every open window, keeps it instead of writing the window's
// old locale back over it.
TEST_F(I18N_EDITOR_TEST, AnOpenLocaleWindowReadsTheImportedLocale)
{
    SaveEraLocale();
    OpenNamed();
    TWB_LOCALE_WINDOW *window = NewLocale();
    ASSERT_TRUE(window);
    ASSERT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"JP"), -TWB_CMD_RESOURCE_STORE_AS);
    ASSERT_NE(StoredLocale(File(), u"JP")->data.reformGap, 13);
    TRV_STORAGE *open = File();
    answers = {MSGWIN_REPLY_YES}; // the locale stored from the window is replaced
    ImportEraLocale();
    ASSERT_EQ(File(), open);
    EXPECT_EQ(editor->Documents(), std::vector<UIW_WINDOW *>{window});
    ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    ExpectEraLocale(File());
}

TEST_F(I18N_EDITOR_TEST, WithoutAChosenTypeAnImportIsReportedAndStops)
{
    OpenNamed();
    TRV_STORAGE *open = File();
    reports.clear();
    EXPECT_EQ(Send(TWB_CMD_FILE_IMPORT), -1);
    // An answer without a File Import that found the file open is refused too.
    const std::u16string other = (directory / "locales.dat").u16string();
    EXPECT_EQ(Send(-TWB_CMD_FILE_IMPORT, other.c_str()), -1);
    EXPECT_EQ(Send(TWB_CMD_RESOURCE_IMPORT), -1);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(File(), open);
    EXPECT_EQ(_fileModified, 0);
}

TEST_F(I18N_EDITOR_TEST, UnsavedChangesAreAskedAboutAndAFailedCommitKeepsThem)
{
    ASSERT_NO_FATAL_FAILURE(OpenInAFolder());
    NewLocale();
    // Named, so that the save writes it (a window under its default name is named first).
    ASSERT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"CH"), -TWB_CMD_RESOURCE_STORE_AS);
    answers = {MSGWIN_REPLY_CANCEL};
    EXPECT_EQ(Send(TWB_CMD_FILE_CLOSE), -1);
    EXPECT_EQ(questions.size(), 1u);
    answers = {MSGWIN_REPLY_CANCEL};
    EXPECT_EQ(Send(TWB_CMD_FILE_OPEN), -1);
    EXPECT_EQ(questions.size(), 2u);
    ExpectTheSaveToFailWithoutTheFolder();
    EXPECT_FALSE(reports.empty());
    // Save As to a place that cannot be written keeps them too.
    const std::u16string nowhere = (directory / "no" / "such.dat").u16string();
    EXPECT_EQ(Send(-TWB_CMD_FILE_SAVE_AS, nowhere.c_str()), -1);
    EXPECT_EQ(_fileModified, 1);
}

TEST_F(I18N_EDITOR_TEST, SeparatorBoxesAndTheirChoice)
{
    TWB_LOCALE_WINDOW *window = NewLocale();
    ASSERT_NE(window, nullptr);
    // A locale without the "-" and "/" bits shows the locale's own mark.
    TRV_LOCALE_DATA data = {};
    data.dateDefaults = 0x0001;
    window->locale = &data;
    window->currentPage = 0;
    window->ShowDate();
    EXPECT_TRUE(Marked(window, 0, 491));
    EXPECT_FALSE(Marked(window, 0, 492));
    window->TakeDate();
    EXPECT_EQ(data.dateDefaults & 0x0030, 0);
    EXPECT_EQ(data.dateDefaults, 0x0001);
    // Choosing "/" clears the other boxes of the choice, not those of the order.
    UI_EVENT event(ACT_ACTIVATE, 0);
    CheckFlagSelection(PageField(window, 0, 498), event, ACT_ACTIVATE);
    EXPECT_TRUE(Marked(window, 0, 498));
    EXPECT_FALSE(Marked(window, 0, 491));
    EXPECT_TRUE(Marked(window, 0, 510));
    window->TakeDate();
    EXPECT_EQ(data.dateDefaults, 0x0001 | 0x0020);
    window->locale = nullptr;
    // The formats taken back are the locale's to free.
    delete[] data.dateFormat;
    delete[] data.dateTimeFormat;
}

// A time style that changes no case, as the default has it, is chosen again after a case
// was: each case box is switched off as it was switched on. The boxes of the choices
// that always hold one (the date order, the clock) or have a box for none (the
// separators) keep to one box.
TEST_F(I18N_EDITOR_TEST, ACaseChosenForTimesCanBeChosenOffAgain)
{
    TWB_LOCALE_WINDOW *window = NewLocale();
    ASSERT_NE(window, nullptr);
    desktop->AddObject(window);
    const auto press = [&](int page, std::uint16_t id)
    {
        PageField(window, page, id)->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
        for (const UI_EVENT &queued : DrainQueue(*input))
            desktop->HandleEvent(queued);
    };
    for (const std::uint16_t box : {575, 541})
    {
        Mark(window, 2, 575, false);
        Mark(window, 2, 541, false);
        press(2, box);
        EXPECT_TRUE(Marked(window, 2, box)) << box;
        press(2, box);
        EXPECT_FALSE(Marked(window, 2, box)) << box;
        EXPECT_FALSE(Marked(window, 2, 575) || Marked(window, 2, 541)) << box;
    }
    // A box of a choice stays the one chosen.
    press(2, 507);
    press(2, 507);
    EXPECT_TRUE(Marked(window, 2, 507));
    EXPECT_FALSE(Marked(window, 2, 508));
    press(0, 498);
    press(0, 498);
    EXPECT_TRUE(Marked(window, 0, 498));
    EXPECT_FALSE(Marked(window, 0, 491));
    desktop->RemoveObject(window);
    delete window;
}

// A box marked or cleared after the file was saved is a change of the locale, as a text
// typed is: the exit asks about it instead of dropping it.
TEST_F(I18N_EDITOR_TEST, ABoxPressedIsAnEditTheExitAsksAbout)
{
    for (const auto &[page, box] : {std::pair{2, 169}, std::pair{2, 575}, std::pair{0, 498}, std::pair{0, 542}})
    {
        SCOPED_TRACE(box);
        TWB_LOCALE_WINDOW *window = NewLocale();
        ASSERT_NE(window, nullptr);
        desktop->AddObject(window);
        // As a write leaves it.
        TWB_EditedFields(window, true);
        for (UIW_WINDOW *shown : window->pages)
            TWB_EditedFields(shown, true);
        ASSERT_EQ(editor->Query(TWB_QUERY_UNWRITTEN_EDITS, nullptr), nullptr);
        PageField(window, page, static_cast<std::uint16_t>(box))->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
        for (const UI_EVENT &queued : DrainQueue(*input))
            desktop->HandleEvent(queued);
        EXPECT_EQ(editor->Query(TWB_QUERY_UNWRITTEN_EDITS, nullptr), editor);
        // Written, the box counts as unchanged again.
        EXPECT_TRUE(editor->EditedFields(window, true));
        EXPECT_EQ(editor->Query(TWB_QUERY_UNWRITTEN_EDITS, nullptr), nullptr);
        desktop->RemoveObject(window);
        delete window;
    }
}

// Every page of a language or locale window shows its texts whole: no prompt or field
// runs past the page's right edge, where the notebook cuts it.
TEST_F(I18N_EDITOR_TEST, EveryPageOfBothWindowsFitsItsTextsInTheNotebook)
{
    for (TWB_DEFAULTS_WINDOW *window : NewLanguageAndLocale())
    {
        ASSERT_NE(window, nullptr);
        const int pageWidth = window->pages.at(0)->relativeRegion.Width();
        ASSERT_GT(pageWidth, 40);
        for (std::size_t page = 0; page < window->pages.size(); ++page)
            for (UI_LIST_NODE *node = window->pages[page]->first; node; node = node->next)
            {
                auto *object = static_cast<UI_WINDOW_OBJECT *>(node);
                auto *prompt = dynamic_cast<UIW_PROMPT *>(object);
                EXPECT_LT(object->relativeRegion.right, pageWidth)
                    << "page " << page << ": " << (prompt ? Narrow(Text(prompt->GetText())) : "a field");
            }
    }
}

// Each page of a language or locale window is chosen from the keyboard by its tab's Alt
// key (Tab keeps to the page shown), and no field or button of the window has that key.
TEST_F(I18N_EDITOR_TEST, EveryPageOfBothWindowsIsChosenByItsTabsAltKey)
{
    for (TWB_DEFAULTS_WINDOW *window : NewLanguageAndLocale())
    {
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(Narrow(Text(window->Query(QUERY_GET_TEXT, nullptr))));
        std::set<TRV_ICHAR> taken;
        const auto take = [&](UIW_WINDOW *parent)
        {
            for (UI_LIST_NODE *node = parent->first; node; node = node->next)
                if (const auto hotKey = static_cast<UI_WINDOW_OBJECT *>(node)->hotKey; hotKey && hotKey != HOT_KEY_ALL)
                    taken.insert(hotKey);
        };
        take(window);
        for (UIW_WINDOW *page : window->pages)
            take(page);
        desktop->AddObject(window);
        for (int page = static_cast<int>(window->pages.size()) - 1; page >= 0; --page)
        {
            const TRV_ICHAR hotKey = window->notebook->Tab(page)->hotKey;
            ASSERT_NE(hotKey, 0) << "page " << page << " has no Alt key";
            EXPECT_EQ(taken.count(hotKey), 0u) << "Alt+" << static_cast<char>(hotKey) << " is a field's too";
            UI_EVENT key(DEV_KEYBOARD,
                         platform::BiosKeystrokeForCharacter(static_cast<std::uint8_t>(hotKey), platform::WITH_ALT));
            key.detail.keyInfo = UI_KEY_INFO{0x0008, 0};
            desktop->HandleEvent(key);
            for (int round = 0; round < 2; ++round)
                for (const UI_EVENT &queued : DrainQueue(*input))
                    desktop->HandleEvent(queued);
            EXPECT_EQ(window->notebook->currentPage, page) << "Alt+" << static_cast<char>(hotKey);
        }
    }
}

TEST_F(I18N_EDITOR_TEST, ALongTextIsCutToItsLocaleField)
{
    TWB_LOCALE_WINDOW *window = NewLocale();
    ASSERT_NE(window, nullptr);
    TRV_LOCALE_DATA data = {};
    window->locale = &data;
    window->currentPage = 3;
    SetField(window, 3, 39, u"ABCDEFGHIJKL");
    // The field itself may hold more than the locale field: the take is bounded.
    window->TakeCurrency();
    EXPECT_EQ(Text(data.moneySymbol).size(), static_cast<std::size_t>(TRV_LOCALE_SYMBOL_SIZE - 1));
    window->locale = nullptr;
}

TEST_F(I18N_EDITOR_TEST, ReloadingDefaultsRefillsThePagesWithoutTheFile)
{
    OpenNamed();
    std::u16string mark;
    Default(mark);
    TWB_LOCALE_WINDOW *window = NewLocale();
    SetField(window, 0, 22, u"#");
    SetField(window, 2, 29, u"#");
    window->HandleEvent(UI_EVENT(TWB_LOCALE_WINDOW::RELOAD_DEFAULTS, 0));
    EXPECT_EQ(FieldText(window, 0, 22), mark);
    EXPECT_NE(FieldText(window, 2, 29), u"#");
    EXPECT_FALSE(HasDirectory(*File(), u"~TRV_INTERNATIONAL"));
}

TEST_F(I18N_EDITOR_TEST, TheDefaultLanguageHoldsTheBuiltInTexts)
{
    TRV_STORAGE_VIEW defaults((directory / "p_i18n.t_t").u16string().c_str());
    for (const TRV_ICHAR *className : {u"TRV_DAY", u"TRV_MONTH", u"TRV_TIME", u"UIW_DATE", u"UIW_INTEGER",
                                       u"UIW_BIGNUM", u"UIW_REAL", u"UIW_SYSTEM_BUTTON", u"UIW_TIME",
                                       u"UIW_WINDOW", u"UI_ERROR_SYSTEM", u"UI_HELP_SYSTEM", u"TWB_MESSAGE_WINDOW"})
    {
        TRV_LANGUAGE table;
        table.className = className;
        TRV_INTERNATIONAL::CopyName(table.name, u"en");
        table.ReadFromI18nFile(&defaults);
        EXPECT_EQ(table.error, 0) << Narrow(className);
        EXPECT_GT(table.count, 0) << Narrow(className);
    }
    TRV_LANGUAGE days;
    days.className = u"TRV_DAY";
    TRV_INTERNATIONAL::CopyName(days.name, u"en");
    days.ReadFromI18nFile(&defaults);
    EXPECT_EQ(Text(days.FindText(1)), u"Sunday");
}

} // namespace
