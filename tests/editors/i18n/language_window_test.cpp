// The language window in the internationalisation editor, headless: the storage and
// directory services and the character-map tool on a text screen; a language edited on
// its pages, stored and saved, read back by the library's own language manager.
#include "editors/i18n/language_window.hpp"

#include "editors/charmap/string_editor.hpp"
#include "editors/i18n/i18n_editor.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/text/string.hpp"
#include "tests/editors/document_editor_fixture.hpp"

using namespace storage_fixture;

namespace
{

class LANGUAGE_WINDOW_TEST : public DOCUMENT_EDITOR_TEST<TWB_DEFAULTS_EDITOR>
{
protected:
    LANGUAGE_WINDOW_TEST() : DOCUMENT_EDITOR_TEST({"p_i18n", "p_string"}, "languages.dat")
    {
        TWB_DEFAULTS_EDITOR::_currentI18nType = nullptr;
    }

    TWB_LANGUAGE_WINDOW *NewLanguage()
    {
        Send(TWB_CMD_RESOURCE_EXPORT);
        return dynamic_cast<TWB_LANGUAGE_WINDOW *>(editor->FrontDocument());
    }
    static UI_WINDOW_OBJECT *PageField(TWB_LANGUAGE_WINDOW *window, int page, std::uint16_t id)
    {
        return static_cast<UI_WINDOW_OBJECT *>(window->pages.at(page)->Query(QUERY_FIND_NUMBER_ID, &id));
    }
    static std::u16string FieldText(TWB_LANGUAGE_WINDOW *window, int page, std::uint16_t id)
    {
        UI_WINDOW_OBJECT *field = PageField(window, page, id);
        return field ? Text(field->Query(QUERY_GET_TEXT, nullptr)) : u"(none)";
    }
    static void SetField(TWB_LANGUAGE_WINDOW *window, int page, std::uint16_t id, const TRV_ICHAR *text)
    {
        PageField(window, page, id)->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text));
    }
    static std::vector<UI_WINDOW_OBJECT *> Items(TWB_LANGUAGE_WINDOW *window, int page, std::uint16_t list)
    {
        std::vector<UI_WINDOW_OBJECT *> items;
        for (auto *item = static_cast<UI_WINDOW_OBJECT *>(PageField(window, page, list)->Query(QUERY_GET_FIRST, nullptr));
             item; item = static_cast<UI_WINDOW_OBJECT *>(item->next))
            items.push_back(item);
        return items;
    }
    static std::vector<std::u16string> ItemTexts(TWB_LANGUAGE_WINDOW *window, int page, std::uint16_t list)
    {
        std::vector<std::u16string> texts;
        for (UI_WINDOW_OBJECT *item : Items(window, page, list))
            texts.push_back(Text(item->Query(QUERY_GET_TEXT, nullptr)));
        return texts;
    }
    // The text of className and number in language name of file, as the library's
    // language manager loads it.
    static std::u16string LoadedByTheLibrary(const fs::path &file, const TRV_ICHAR *className, const TRV_ICHAR *name,
                                             std::int16_t number)
    {
        TRV_STORAGE_VIEW storage(file.u16string().c_str());
        TRV_STORAGE_VIEW *saved = TRV_INTERNATIONAL::i18nStorage;
        TRV_INTERNATIONAL::i18nStorage = &storage;
        TRV_LANGUAGE *language = TRV_LANGUAGE_MANAGER::ObtainLanguage(className, name);
        std::u16string text = u"(none)";
        if (language && CompareText(language->name, name) == 0) text = Text(language->FindText(number));
        TRV_LANGUAGE_MANAGER::Instance().Release(language);
        TRV_INTERNATIONAL::i18nStorage = saved;
        return text;
    }
};

// The pages in the class table's order.
enum PAGE
{
    DAY = 0,
    MONTH = 1,
    TIME = 2,
    INTEGER = 4,
    SYSTEM_BUTTON = 7,
    WINDOW = 9,
    ERRORS = 10,
    HELP = 11,
    REPLIES = 12
};

TEST_F(LANGUAGE_WINDOW_TEST, ANewLanguageShowsTheDefaultTextsOnEveryPage)
{
    TWB_LANGUAGE_WINDOW *window = NewLanguage();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(_fileModified, 1);
    ASSERT_EQ(window->pages.size(), 13u);
    std::uint16_t kind = 0;
    window->Query(QUERY_GET_FLAGS, &kind, 77);
    EXPECT_EQ(kind, 0x1000u);
    EXPECT_EQ(ItemTexts(window, DAY, 28),
              (std::vector<std::u16string>{u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday",
                                           u"Saturday"}));
    EXPECT_EQ(ItemTexts(window, DAY, 178).at(4), u"Thurs.");
    EXPECT_EQ(ItemTexts(window, MONTH, 29).size(), 12u);
    EXPECT_EQ(ItemTexts(window, MONTH, 186).at(8), u"Sept.");
    EXPECT_EQ(FieldText(window, TIME, 8), u"p.m.");
    EXPECT_EQ(FieldText(window, INTEGER, 13), u"The number %s is greater than %s.");
    EXPECT_EQ(FieldText(window, SYSTEM_BUTTON, 2), u"&Restore");
    EXPECT_EQ(FieldText(window, WINDOW, 8), u"Object %s was not found.");
    EXPECT_EQ(FieldText(window, ERRORS, 20), u"&Close\tAlt+F4");
    EXPECT_EQ(FieldText(window, HELP, 21), u"Type a word, or select one from the list.");
    EXPECT_EQ(FieldText(window, REPLIES, 17), u"&Help");
    // A language window in front: the language items are selectable, the locale's not.
    editor->Query(TWB_QUERY_SELECT_OBJECT, window);
    for (std::uint16_t id : {77, 78, 104, 105})
    {
        auto *item = static_cast<UI_WINDOW_OBJECT *>(editor->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &id));
        EXPECT_FALSE(item->flags & OBJF_NON_SELECTABLE) << id;
    }
    std::uint16_t locale = 84;
    EXPECT_TRUE(static_cast<UI_WINDOW_OBJECT *>(editor->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &locale))->flags &
                OBJF_NON_SELECTABLE);
}

TEST_F(LANGUAGE_WINDOW_TEST, AnEditedLanguageIsStoredSavedReloadedAndLoadedByTheLibrary)
{
    OpenNamed();
    TWB_LANGUAGE_WINDOW *window = NewLanguage();
    ASSERT_NE(window, nullptr);
    Items(window, DAY, 28).at(0)->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"Sonntag"));
    SetField(window, ERRORS, 8, u"&Gut");
    SetField(window, HELP, 22, u"Schliessen");
    // Store from the window: no usable name yet, so the editor asks for one.
    EXPECT_EQ(window->HandleEvent(UI_EVENT(TWB_CMD_DOCUMENT_STORE, 0)), TWB_CMD_DOCUMENT_STORE);
    EXPECT_EQ(Text(TWB_DEFAULTS_EDITOR::_currentI18nType), u"LANGUAGE");
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"de"), -TWB_CMD_RESOURCE_STORE_AS);
    EXPECT_EQ(Text(window->stringId), u"de");
    EXPECT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_EQ(_fileModified, 0);

    // Every class is written, changed or not; the library loads the changed texts.
    const fs::path file = directory / "languages.dat";
    for (const TWB_LANGUAGE_WINDOW::CLASS_ROW *row = TWB_LANGUAGE_WINDOW::classTable; row->name; ++row)
    {
        TRV_STORAGE_VIEW storage(file.u16string().c_str());
        EXPECT_EQ(storage.ChangeDirectory(u"~TRV_INTERNATIONAL~LANGUAGE~de"), 0);
        EXPECT_NE(storage.FindFirstName(row->name), nullptr) << Narrow(row->name);
    }
    EXPECT_EQ(LoadedByTheLibrary(file, u"UI_ERROR_SYSTEM", u"de", 1), u"&Gut");
    EXPECT_EQ(LoadedByTheLibrary(file, u"UI_ERROR_SYSTEM", u"de", 2), u"&Cancel");
    EXPECT_EQ(LoadedByTheLibrary(file, u"UI_HELP_SYSTEM", u"de", 5), u"Schliessen");
    EXPECT_EQ(LoadedByTheLibrary(file, u"TRV_DAY", u"de", 1), u"Sonntag");
    EXPECT_EQ(LoadedByTheLibrary(file, u"TRV_DAY", u"de", 2), u"Monday");

    // Loaded again from the file, in a new window, once the one it was written from went.
    CloseUnstored(window);
    Send(TWB_CMD_RESOURCE_LOAD, nullptr);
    // The dialog's answer, its closing answer without a name, then the answer posted again.
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_LOAD, u"de"), -TWB_CMD_RESOURCE_LOAD);
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_LOAD), -TWB_CMD_RESOURCE_LOAD);
    const std::vector<UI_EVENT> queued = DrainQueue(*input);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(editor->HandleEvent(queued[0]), -TWB_CMD_RESOURCE_LOAD);
    auto *loaded = dynamic_cast<TWB_LANGUAGE_WINDOW *>(editor->FrontDocument());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(ItemTexts(loaded, DAY, 28).at(0), u"Sonntag");
    EXPECT_EQ(FieldText(loaded, ERRORS, 8), u"&Gut");
    EXPECT_EQ(FieldText(loaded, HELP, 22), u"Schliessen");
    EXPECT_EQ(FieldText(loaded, HELP, 3), u"Help Topic");
}

TEST_F(LANGUAGE_WINDOW_TEST, ANameTheLibraryCouldNotLoadIsRefusedAndTheWindowKeepsItsName)
{
    OpenNamed();
    TWB_LANGUAGE_WINDOW *window = NewLanguage();
    const std::u16string before = Text(window->stringId);
    reports.clear();
    EXPECT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"MUCH_TOO_LONG"), -1);
    EXPECT_FALSE(reports.empty());
    EXPECT_EQ(Text(window->stringId), before);
    EXPECT_FALSE(HasDirectory(*editor->File(), u"~TRV_INTERNATIONAL~LANGUAGE~MUCH_TOO_LONG"));
}

TEST_F(LANGUAGE_WINDOW_TEST, ReloadingDefaultsRefillsEveryPageAndAWriteStoresThem)
{
    OpenNamed();
    TWB_LANGUAGE_WINDOW *window = NewLanguage();
    Items(window, MONTH, 19).at(0)->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"Jnr"));
    SetField(window, REPLIES, 4, u"&Bon");
    window->HandleEvent(UI_EVENT(TWB_LANGUAGE_WINDOW::RELOAD_DEFAULTS, 0));
    // Exactly the default entries, one item per number, the pages not shown included.
    EXPECT_EQ(ItemTexts(window, MONTH, 19).size(), 12u);
    EXPECT_EQ(ItemTexts(window, MONTH, 19).at(0), u"Jan");
    EXPECT_EQ(ItemTexts(window, DAY, 28).size(), 7u);
    EXPECT_EQ(FieldText(window, REPLIES, 4), u"&OK");
    EXPECT_FALSE(HasDirectory(*editor->File(), u"~TRV_INTERNATIONAL"));
    ASSERT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"fr"), -TWB_CMD_RESOURCE_STORE_AS);
    ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_EQ(LoadedByTheLibrary(directory / "languages.dat", u"TRV_MONTH", u"fr", 13), u"Jan");
    EXPECT_EQ(LoadedByTheLibrary(directory / "languages.dat", u"TWB_MESSAGE_WINDOW", u"fr", 1), u"&OK");
}

TEST_F(LANGUAGE_WINDOW_TEST, MissingEntriesAndShortListsLeaveTheRestAlone)
{
    TWB_LANGUAGE_WINDOW *window = NewLanguage();
    ASSERT_NE(window, nullptr);
    // A table with day 1 and 3 only; the list of names then holds two items.
    TRV_LANGUAGE_ENTRY table[2] = {{new TRV_ICHAR[2]{u'A', 0}, 1, {}}, {new TRV_ICHAR[2]{u'C', 0}, 3, {}}};
    window->entries = table;
    window->entryCount = 2;
    window->currentPage = DAY;
    window->ShowDay();
    EXPECT_EQ(ItemTexts(window, DAY, 28), (std::vector<std::u16string>{u"A", u"C"}));
    // The items go back to days 1 and 3, which they show; day 2, which the table
    // lacks, is not created.
    window->TakeDay();
    EXPECT_EQ(Text(table[0].text), u"A");
    EXPECT_EQ(Text(table[1].text), u"C");
    // A field whose entry the table lacks is left as it is, and is not taken back.
    window->currentPage = TIME;
    SetField(window, TIME, 2, u"am");
    window->ShowTexts();
    EXPECT_EQ(FieldText(window, TIME, 2), u"A");
    EXPECT_EQ(FieldText(window, TIME, 8), u"p.m.");
    SetField(window, TIME, 11, u"zone");
    window->TakeTexts();
    EXPECT_EQ(Text(table[1].text), u"zone");
    // Without entries nothing moves.
    window->entries = nullptr;
    window->entryCount = -1;
    SetField(window, TIME, 2, u"x");
    window->ShowTexts();
    EXPECT_EQ(FieldText(window, TIME, 2), u"x");
    for (TRV_LANGUAGE_ENTRY &entry : table)
        delete[] entry.text;
}

TEST_F(LANGUAGE_WINDOW_TEST, ListItemsGoBackToTheEntriesTheyShowWhateverTheTableLacks)
{
    TWB_LANGUAGE_WINDOW *window = NewLanguage();
    ASSERT_NE(window, nullptr);
    window->currentPage = DAY;
    auto table = [](std::initializer_list<std::pair<std::int16_t, const char16_t *>> rows) {
        std::vector<TRV_LANGUAGE_ENTRY> entries;
        for (const auto &[number, text] : rows)
            entries.push_back({TWB_CopyI18nText(text), number, {}});
        return entries;
    };
    auto texts = [](const std::vector<TRV_LANGUAGE_ENTRY> &entries) {
        std::vector<std::u16string> result;
        for (const TRV_LANGUAGE_ENTRY &entry : entries)
            result.push_back(Text(entry.text));
        return result;
    };
    auto use = [&](std::vector<TRV_LANGUAGE_ENTRY> &entries) {
        window->entries = entries.data();
        window->entryCount = static_cast<std::int16_t>(entries.size());
    };
    // A table without day 3: taken back unchanged, no name moves to another day, and a
    // changed name goes to the day it was shown for.
    std::vector<TRV_LANGUAGE_ENTRY> gap = table({{1, u"A"}, {2, u"B"}, {4, u"D"}, {5, u"E"}});
    use(gap);
    window->ShowDay();
    EXPECT_EQ(ItemTexts(window, DAY, 28), (std::vector<std::u16string>{u"A", u"B", u"D", u"E"}));
    window->TakeDay();
    EXPECT_EQ(texts(gap), (std::vector<std::u16string>{u"A", u"B", u"D", u"E"}));
    Items(window, DAY, 28).at(2)->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"Dx"));
    window->TakeDay();
    EXPECT_EQ(texts(gap), (std::vector<std::u16string>{u"A", u"B", u"Dx", u"E"}));
    // The list shows a whole table (the defaults again) and is taken into one without
    // day 3: each name still reaches its own day.
    std::vector<TRV_LANGUAGE_ENTRY> whole =
        table({{1, u"1"}, {2, u"2"}, {3, u"3"}, {4, u"4"}, {5, u"5"}, {6, u"6"}, {7, u"7"}});
    use(whole);
    window->ShowDay();
    use(gap);
    window->TakeDay();
    EXPECT_EQ(texts(gap), (std::vector<std::u16string>{u"1", u"2", u"4", u"5"}));
    window->entries = nullptr;
    window->entryCount = -1;
    for (auto *entries : {&gap, &whole})
        for (TRV_LANGUAGE_ENTRY &entry : *entries)
            delete[] entry.text;
}

TEST_F(LANGUAGE_WINDOW_TEST, AStoredTextLongerThanItsFieldIsCutToTheField)
{
    TWB_LANGUAGE_WINDOW *window = NewLanguage();
    ASSERT_NE(window, nullptr);
    const std::u16string longText(600, u'x');
    TRV_LANGUAGE_ENTRY table[1] = {{longText.c_str(), 1, {}}};
    window->entries = table;
    window->entryCount = 1;
    window->currentPage = INTEGER;
    window->ShowTexts();
    std::int16_t maximum = 0;
    PageField(window, INTEGER, 2)->Query(QUERY_GET_MAX_LENGTH, &maximum);
    ASSERT_GT(maximum, 0);
    EXPECT_EQ(FieldText(window, INTEGER, 2), longText.substr(0, static_cast<std::size_t>(maximum)));
    window->entries = nullptr;
    window->entryCount = -1;
}

TEST_F(LANGUAGE_WINDOW_TEST, TheCharacterMapChangesAListItemAndAPageField)
{
    OpenNamed();
    auto *tool = new TWB_STRING_EDITOR(OBJA_SECONDARY_SERVICE, OBJS_REDRAW | OBJS_MINIMIZED);
    _serviceManager->AddObject(tool);
    TWB_LANGUAGE_WINDOW *window = NewLanguage();
    ASSERT_NE(window, nullptr);
    // A double click on a day's name opens the tool on it.
    UI_WINDOW_OBJECT *friday = Items(window, DAY, 13).at(5);
    UI_EVENT click(ACT_DOUBLE_CLICK, 0);
    EXPECT_EQ(LanguageItemCallback(friday, click, ACT_DOUBLE_CLICK), ACT_DOUBLE_CLICK);
    EXPECT_EQ(tool->target, friday);
    EXPECT_EQ(Text(tool->characterField->GetText()), u"Fri");
    const UI_EVENT insert(TWB_EVENT_INSERT_CHARACTER, 0x00e9, UI_KEY_INFO{0, 0x00e9});
    tool->HandleEvent(insert);
    tool->HandleEvent(UI_EVENT(TWB_CMD_OK, 0));
    EXPECT_NE(Text(friday->Query(QUERY_GET_TEXT, nullptr)).find(u'\u00e9'), std::u16string::npos);
    // A text field of a page, asked for with the request sequence.
    UI_WINDOW_OBJECT *title = PageField(window, ERRORS, 2);
    TWB_RequestFromDialog(tool, title, 0);
    EXPECT_EQ(tool->target, title);
    tool->HandleEvent(insert);
    tool->HandleEvent(UI_EVENT(TWB_CMD_OK, 0));
    const std::u16string changedTitle = FieldText(window, ERRORS, 2);
    EXPECT_NE(changedTitle.find(u'\u00e9'), std::u16string::npos);
    // What the tool put into the page is what is stored.
    const std::u16string changedFriday = Text(friday->Query(QUERY_GET_TEXT, nullptr));
    ASSERT_EQ(Send(-TWB_CMD_RESOURCE_STORE_AS, u"fr"), -TWB_CMD_RESOURCE_STORE_AS);
    ASSERT_EQ(Send(TWB_CMD_FILE_SAVE), TWB_CMD_FILE_SAVE);
    EXPECT_EQ(LoadedByTheLibrary(directory / "languages.dat", u"TRV_DAY", u"fr", 13), changedFriday);
    EXPECT_EQ(LoadedByTheLibrary(directory / "languages.dat", u"UI_ERROR_SYSTEM", u"fr", 0), changedTitle);
    desktop->RemoveObject(tool);
}

} // namespace
