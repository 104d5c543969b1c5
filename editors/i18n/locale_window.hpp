// TWB_LOCALE_WINDOW: the document window of one locale. A TWB_DEFAULTS_WINDOW
// (editors/i18n/defaults_window.hpp) with a notebook of the pages "LOC_DATE", "LOC_NUMBER", "LOC_TIME" and "LOC_CURRENCY"; a pair
// of page functions per page moves the locale's fields (TRV_LOCALE_DATA) into the page's
// fields and back. The locale is read from and written to
// "~TRV_INTERNATIONAL" / "LOCALE" / name / "LOCALE" of the resource file; what the file
// lacks comes from the default locale of "p_i18n", so a new locale starts as a copy of it
// and keeps every value no page shows (eras, the Julian reform, the later group sizes).
//
// Sections:
//   TWB_LOCALE_WINDOW  construction, the virtual operations, the page functions, fields
//   CheckFlagSelection the user function of the check boxes that form a choice
//
// Sources: locale_window.cpp.
#pragma once

#include "editors/i18n/defaults_window.hpp"
#include "foundation/i18n/locale.hpp"

#include <cstddef>
#include <cstdint>

class TWB_LOCALE_WINDOW : public TWB_DEFAULTS_WINDOW
{
public:
    // [SECTION] Construction
    // "TWB_LOCALE_WINDOW" of "p_i18n"; search id 3211; string id and title the name (or
    // the service manager's default object name); centred; the notebook of the pages in
    // place of the placeholder NOTEBOOK_FIELD; then ReadObject with the name and the
    // storage service's open file (null: the defaults alone).
    explicit TWB_LOCALE_WINDOW(const TRV_ICHAR *name);
    ~TWB_LOCALE_WINDOW() override;

    // [SECTION] The virtual operations
    // QUERY_GET_FLAGS answers LOCALE_FLAGS; Store and Store As make "LOCALE" the current
    // type.
    // The locale name (null: the title) of file (null: "p_i18n"), or the default locale.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    // The pages over the locale the file has (else the default), written as name (null:
    // the string id) into file; the window takes the name.
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] The page functions (each works on locale, valid only during the call)
    using PAGE_FUNCTION = void (TWB_LOCALE_WINDOW::*)();
    struct PAGE_ROW
    {
        const TRV_ICHAR *name; // the page window in "p_i18n"; null ends the table
        PAGE_FUNCTION show;
        PAGE_FUNCTION take;
    };
    static const PAGE_ROW pageTable[];

    void ShowDate();
    void TakeDate();
    void ShowNumber();
    void TakeNumber();
    void ShowTime();
    void TakeTime();
    void ShowCurrency();
    void TakeCurrency();

    static constexpr std::uint16_t LOCALE_FLAGS = 0x2000;

    // Boxes marked or cleared since the styles were shown or last written: a box marks no
    // change of its own, as a text typed does.
    bool UnmarkedChanges(bool clear) override;

    // [SECTION] Fields
    PAGE_FUNCTION showPage = nullptr;
    PAGE_FUNCTION takePage = nullptr;
    TRV_LOCALE_DATA *locale = nullptr;

private:
    // Every page again from the default locale of "p_i18n".
    void ReloadDefaults() override;
    // One field of a page and the locale value it shows.
    enum class KIND
    {
        MARK,   // fixed text of size characters with the terminator
        FORMAT, // allocated text
        VALUE,  // int16
        BYTE    // uint8
    };
    struct FIELD_ROW
    {
        std::uint16_t numberId;
        KIND kind;
        std::size_t offset;
        int size;
    };
    struct FLAG_ROW
    {
        std::uint16_t numberId;
        std::uint16_t bit; // 0: shown marked when none of noneOf is set, not read back
    };
    static const FIELD_ROW dateFields[];
    static const FLAG_ROW dateFlags[];
    static const FIELD_ROW numberFields[];
    static const FIELD_ROW timeFields[];
    static const FLAG_ROW timeFlags[];
    static const FIELD_ROW currencyFields[];
    static constexpr int DATE_FIELD_COUNT = 3;
    static constexpr int DATE_FLAG_COUNT = 15;
    static constexpr int NUMBER_FIELD_COUNT = 17;
    static constexpr int TIME_FIELD_COUNT = 3;
    static constexpr int CURRENCY_FIELD_COUNT = 5;
    static constexpr int TIME_FLAG_COUNT = 13;
    // The pages of the date and time styles in the page table.
    static constexpr int DATE_PAGE = 0;
    static constexpr int TIME_PAGE = 2;
    void ShowFields(const FIELD_ROW *rows, int count);
    void TakeFields(const FIELD_ROW *rows, int count);
    // The style a page's boxes were last shown from, and the style the boxes made of it:
    // a style no set of boxes stands for (-1, follow the format) is taken back as it was
    // while the boxes are as shown.
    struct SHOWN_STYLE
    {
        bool shown = false;
        std::int16_t value = 0;
        std::int16_t boxes = 0;
    };
    // A copy of the record the window was last read from or written as, when that came
    // from a resource file rather than from "p_i18n": what no page shows is written from
    // it, whatever name and file the window is written to.
    TRV_LOCALE shownRecord;
    bool recordFromFile = false;
    SHOWN_STYLE shownDate;
    SHOWN_STYLE shownTime;
    void ShowFlags(const FLAG_ROW *rows, int count, std::int16_t value, std::uint16_t noneOf, SHOWN_STYLE &shown);
    std::int16_t TakeFlags(const FLAG_ROW *rows, int count);
    // The style to write for these boxes: the one shown while they are as shown (a style
    // that follows the format has no boxes of its own), else the boxes.
    static std::int16_t StyleOf(std::int16_t boxes, const SHOWN_STYLE &shown);
    // Runs the page functions of every row (show or take) over the locale.
    void RunPages(bool show);
    // The source of the record: the storage when its directory has "LOCALE", else "p_i18n".
    TRV_STORAGE_VIEW *EnterSources(const TRV_ICHAR *name, TRV_STORAGE_VIEW *storage, bool create);
};

// The user function of the check boxes that form a choice: on ACT_ACTIVATE the box is
// marked and the marked boxes next to it of the same class (up to the first object of
// another class either way) are cleared and redrawn.
EVENT_TYPE CheckFlagSelection(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE ccode);
