// TWB_LANGUAGE_WINDOW: the document window of one language. A TWB_DEFAULTS_WINDOW
// (editors/i18n/defaults_window.hpp) with a notebook of one page per class of the language class table (day and month names,
// time words, the value fields' messages, the system menu, the window's, the error
// window's, the help window's and the reply buttons' texts); a pair of page functions
// moves the class's message-table entries into the page's fields and back. The language
// is read from and written to "~TRV_INTERNATIONAL" / "LANGUAGE" / name / class of the
// resource file, the record the library's language manager loads; a class the file lacks
// comes from the default language of "p_i18n", so a new language starts as a copy of it
// and every class is written, changed or not.
//
// Sections:
//   TWB_LANGUAGE_WINDOW   construction, the virtual operations, the page operations,
//                         the class table, fields
//   LanguageItemCallback  a list item opens the character map on itself
//
// Sources: language_window.cpp.
#pragma once

#include "editors/i18n/defaults_window.hpp"
#include "foundation/i18n/language.hpp"

#include <cstdint>

class TWB_LANGUAGE_WINDOW : public TWB_DEFAULTS_WINDOW
{
public:
    // [SECTION] Construction
    // "TWB_LANGUAGE_WINDOW" of "p_i18n"; search id 3211; string id and title the name (or
    // the service manager's default object name); centred; the notebook of the class
    // pages in place of the placeholder NOTEBOOK_FIELD; then ReadObject with the name and
    // the storage service's open file (null: the defaults alone).
    explicit TWB_LANGUAGE_WINDOW(const TRV_ICHAR *name);
    ~TWB_LANGUAGE_WINDOW() override;

    // [SECTION] The virtual operations
    // QUERY_GET_FLAGS answers LANGUAGE_FLAGS; Store and Store As make "LANGUAGE" the
    // current type.
    // The language name (null: the title) of file (null: "p_i18n"), each class from the
    // file when it has it, else from the default language.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    // Every class over the table the file has (else the default's), written as name
    // (null: the string id) into file; the window takes the name.
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] The page operations (on entries, valid only during a page call; nothing
    // without them)
    // The field's text becomes the text of the first entry numbered entry.
    void EntryToField(std::uint16_t field, std::int16_t entry);
    // The first entry numbered entry takes a copy of the field's text.
    void FieldToEntry(std::uint16_t field, std::int16_t entry);
    // The list's items become one button per number (zero-ended) whose entry the table
    // has, with its entry's text; each button's value is its entry's number.
    void EntriesToList(std::uint16_t list, const std::int16_t *numbers);
    // Each item of the list gives its text to the entry its value numbers, when that is
    // one of numbers and the table has it.
    void ListToEntries(std::uint16_t list, const std::int16_t *numbers);

    // [SECTION] The class table
    using PAGE_FUNCTION = void (TWB_LANGUAGE_WINDOW::*)();
    struct CLASS_ROW
    {
        const TRV_ICHAR *name; // the class and its page window in "p_i18n"; null ends the table
        PAGE_FUNCTION show;
        PAGE_FUNCTION take;
    };
    static const CLASS_ROW classTable[];

    void ShowDay();
    void TakeDay();
    void ShowMonth();
    void TakeMonth();
    // The text pages: the pairs of the current row's class.
    void ShowTexts();
    void TakeTexts();

    static constexpr std::uint16_t LANGUAGE_FLAGS = 0x1000;
    // The button flags of a list item (BTF_ACT_ON_DOUBLE_CLICK | BTF_FLAT).
    static constexpr std::uint16_t ITEM_BUTTON_FLAGS = 0x0050;

    // [SECTION] Fields
    PAGE_FUNCTION showPage = nullptr;
    PAGE_FUNCTION takePage = nullptr;
    std::int16_t entryCount = -1;
    TRV_LANGUAGE_ENTRY *entries = nullptr;

private:
    // Every page again from the default language of "p_i18n", and the window repainted.
    void ReloadDefaults() override;
    TRV_LANGUAGE_ENTRY *Entry(std::int16_t numberId) const;
    // Runs the page function of every row (show or take) over the class tables of source.
    void RunPages(TRV_STORAGE_VIEW *storage, bool inStorage, TRV_STORAGE *target);
};

// On ACT_DOUBLE_CLICK, or an event the item translates to ACT_ACTIVATE, the character map
// (search id 3243) is asked to work on the item and shown. The code given is returned.
EVENT_TYPE LanguageItemCallback(UI_WINDOW_OBJECT *item, UI_EVENT &event, EVENT_TYPE ccode);
