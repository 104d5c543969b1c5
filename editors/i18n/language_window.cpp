// Sections:
//   The class table and the page pairs
//   Construction, the end and the defaults again
//   Reading and writing
//   The page operations and functions
//   LanguageItemCallback
#include "editors/i18n/language_window.hpp"

#include "controls/button.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editors/i18n/i18n_editor.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/window/query_codes.hpp"

#include <cstddef>
#include <iterator>
#include <new>
#include <string>

namespace
{

// The language that new languages copy: "p_i18n" keeps the built-in "en" texts, so a
// default the file has no texts for (another language chosen at start-up) falls back on
// them rather than leaving every page empty.
const TRV_ICHAR *DefaultLanguageName(TRV_STORAGE_VIEW *serviceFile)
{
    // The array is empty until a default name has been copied into it; until then the language
    // manager's own defaultName is the candidate passed on to TWB_DefaultsName.
    const TRV_ICHAR *name = TWB_DEFAULTS_EDITOR::_defaultLanguageName[0]
                                ? TWB_DEFAULTS_EDITOR::_defaultLanguageName
                                : TRV_LANGUAGE_MANAGER::Instance().defaultName;
    return TWB_DefaultsName(serviceFile, TRV_LANGUAGE::TYPE_NAME, name, u"en");
}

// Leaves storage inside the directory of the language, which the calls by bare class name in
// RunPages rely on. The callers go back to "~" when they are done. With create false, a false
// result means the language could not be entered, and ReadObject then works from the defaults.
bool EnterLanguageDirectory(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *name, bool create)
{
    return TWB_EnterI18nDirectory(storage, TRV_LANGUAGE::TYPE_NAME, name, create);
}

// One text field of a page and the entry it shows.
struct PAIR
{
    // Id of the text field within its page, looked up with Field().
    std::uint16_t field;
    // Matched against an entry's numberId, not its place in the table.
    std::int16_t entry;
};

// The length is kept beside the pointer, so a page needs no end mark and may use any entry number,
// 0 and -1 included.
struct TEXT_PAGE
{
    const PAIR *pairs;
    int count;
};

// Read each pair as {field, entry}: {8, 2} puts the text of entry number 2 into field 8, and a
// save takes it back the same way.
const PAIR TIME_PAIRS[] = {{2, 1}, {8, 2}, {11, 3}};
const PAIR DATE_PAIRS[] = {{2, 1}, {13, 2}, {12, 3}, {10, 4}, {8, 5}, {20, 6}, {22, 7}};
const PAIR NUMBER_PAIRS[] = {{2, 1}, {8, 2}, {11, 3}, {13, 4}};
const PAIR SYSTEM_BUTTON_PAIRS[] = {{2, 64}, {8, 8}, {10, 16}, {12, 4}, {13, 2}, {18, 128}};
const PAIR TIME_FIELD_PAIRS[] = {{2, 1}, {10, 2}, {8, 3}, {16, 4}, {18, 5}};
// The -1 is an ordinary entry number here, compared like the others; it doesn't end the list.
const PAIR WINDOW_PAIRS[] = {{14, -1}, {2, 1}, {8, 2}, {10, 3}};
// Entry 0 can be shown on this page because the pairs are counted. In the zero-ended lists of the
// day and month pages it would end the list.
const PAIR ERROR_PAIRS[] = {{2, 0}, {8, 1}, {10, 2}, {12, 3}, {13, 4}, {20, 5}};
const PAIR HELP_PAIRS[] = {{3, 9}, {5, 10}, {7, 11}, {9, 12}, {20, 6}, {21, 8}, {22, 5}, {23, 7}, {24, 3}};
const PAIR MESSAGE_WINDOW_PAIRS[] = {{4, 1}, {10, 2}, {6, 4}, {8, 8}, {11, 16}, {13, 32}, {15, 64}, {17, 128}};

// Takes the count from the array's type, so adding or removing a pair needs no second change.
template <std::size_t N> constexpr TEXT_PAGE Page(const PAIR (&pairs)[N])
{
    return {pairs, static_cast<int>(N)};
}

// The pages of rows 2 to 12 of the class table (TRV_TIME to TWB_MESSAGE_WINDOW), in its order.
const TEXT_PAGE TEXT_PAGES[] = {
    Page(TIME_PAIRS),
    Page(DATE_PAIRS),
    Page(NUMBER_PAIRS),
    Page(NUMBER_PAIRS),
    Page(NUMBER_PAIRS),
    Page(SYSTEM_BUTTON_PAIRS),
    Page(TIME_FIELD_PAIRS),
    Page(WINDOW_PAIRS),
    Page(ERROR_PAIRS),
    Page(HELP_PAIRS),
    Page(MESSAGE_WINDOW_PAIRS),
};
// Turns a page index into an index of TEXT_PAGES. UI_ERROR_SYSTEM is row 10 of the class table, so
// 10 - 2 = 8 gives ERROR_PAIRS. It has to change if rows are put before TRV_TIME.
constexpr int FIRST_TEXT_PAGE = 2;

// The three day lists split one table: 1 to 7, 8 to 14 and 15 to 21. The ranges don't overlap, so
// no entry is written back from two lists. The final 0 ends each list.
const std::int16_t DAY_NAMES[] = {1, 2, 3, 4, 5, 6, 7, 0};
const std::int16_t DAY_SHORT[] = {8, 9, 10, 11, 12, 13, 14, 0};
const std::int16_t DAY_ABBREVIATED[] = {15, 16, 17, 18, 19, 20, 21, 0};
// Same scheme as the days, with twelve numbers to a list: 1 to 12, 13 to 24 and 25 to 36.
const std::int16_t MONTH_NAMES[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0};
const std::int16_t MONTH_SHORT[] = {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0};
const std::int16_t MONTH_ABBREVIATED[] = {25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 0};

} // namespace

// ---------------------------------------------------------------------------------------
// The class table and the page pairs
// ---------------------------------------------------------------------------------------

using W = TWB_LANGUAGE_WINDOW;

// The order matters twice: the constructor adds the pages in it and RunPages selects them by row
// index, while ShowTexts and TakeTexts use that index to find their pairs. A row inserted among
// the text rows needs its Page() at the matching place in TEXT_PAGES. The name also serves as the
// name of the stored record.
const TWB_LANGUAGE_WINDOW::CLASS_ROW TWB_LANGUAGE_WINDOW::classTable[] = {
    {u"TRV_DAY", &W::ShowDay, &W::TakeDay},
    {u"TRV_MONTH", &W::ShowMonth, &W::TakeMonth},
    {u"TRV_TIME", &W::ShowTexts, &W::TakeTexts},
    {u"UIW_DATE", &W::ShowTexts, &W::TakeTexts},
    {u"UIW_INTEGER", &W::ShowTexts, &W::TakeTexts},
    {u"UIW_BIGNUM", &W::ShowTexts, &W::TakeTexts},
    {u"UIW_REAL", &W::ShowTexts, &W::TakeTexts},
    {u"UIW_SYSTEM_BUTTON", &W::ShowTexts, &W::TakeTexts},
    {u"UIW_TIME", &W::ShowTexts, &W::TakeTexts},
    {u"UIW_WINDOW", &W::ShowTexts, &W::TakeTexts},
    {u"UI_ERROR_SYSTEM", &W::ShowTexts, &W::TakeTexts},
    {u"UI_HELP_SYSTEM", &W::ShowTexts, &W::TakeTexts},
    {u"TWB_MESSAGE_WINDOW", &W::ShowTexts, &W::TakeTexts},
    {nullptr, nullptr, nullptr},
};

// ---------------------------------------------------------------------------------------
// Construction, the end and the defaults again
// ---------------------------------------------------------------------------------------

TWB_LANGUAGE_WINDOW::TWB_LANGUAGE_WINDOW(const TRV_ICHAR *name)
    : TWB_DEFAULTS_WINDOW(u"TWB_LANGUAGE_WINDOW", name, LANGUAGE_FLAGS, TRV_LANGUAGE::TYPE_NAME)
{
    TWB_WaitPointer(true);
    // The pages must exist before ShowPages fills them, since RunPages selects them by their
    // index.
    for (const CLASS_ROW *row = classTable; row->name; ++row)
        AddPage(row->name);
    ShowPages(name);
    TWB_WaitPointer(false);
}

TWB_LANGUAGE_WINDOW::~TWB_LANGUAGE_WINDOW() = default;

void TWB_LANGUAGE_WINDOW::ReloadDefaults()
{
    TRV_STORAGE_VIEW *serviceFile = TWB_DEFAULTS_EDITOR::ServiceFile();
    const std::u16string name = DefaultLanguageName(serviceFile);
    // Passing the service file as the file makes ReadObject skip the open resource file and take
    // this name as the language to read. ReadObject doesn't rename the window, so it keeps its own
    // name and only the page contents change.
    ReadObject(name.c_str(), serviceFile, nullptr, nullptr, nullptr);
    for (auto *child = static_cast<UI_WINDOW_OBJECT *>(UIW_WINDOW::Query(QUERY_GET_FIRST, nullptr)); child;
         child = static_cast<UI_WINDOW_OBJECT *>(child->next))
        if (child->screenId) child->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// ---------------------------------------------------------------------------------------
// Reading and writing
// ---------------------------------------------------------------------------------------

void TWB_LANGUAGE_WINDOW::RunPages(TRV_STORAGE_VIEW *storage, bool inStorage, TRV_STORAGE *target)
{
    // Shows the pages when target is null and saves them otherwise. Both files must already stand
    // in their language directories. A save passes the same file as storage and target, so each
    // record is read first and then written over.
    TRV_STORAGE_VIEW *serviceFile = TWB_DEFAULTS_EDITOR::ServiceFile();
    int index = 0;
    for (const CLASS_ROW *row = classTable; row->name; ++row, ++index)
    {
        // Comes before the page function, because ShowTexts and TakeTexts choose their pairs by
        // currentPage.
        SelectPage(index);
        if (target)
            takePage = row->take;
        else
            showPage = row->show;
        // Without entries the page operations do nothing, so a row left early by one of the
        // continues below can't work on the table of another class.
        entryCount = -1;
        entries = nullptr;
        // Chosen class by class: a language that has only TRV_DAY in the file shows its own days
        // and takes the other pages from the defaults.
        TRV_STORAGE_VIEW *source = inStorage && storage->FindFirstName(row->name) ? storage : serviceFile;
        if (storage) storage->error = 0;
        if (!source) continue;
        TRV_LANGUAGE table;
        {
            // The inner block closes the record after reading, before a save opens the one of the
            // same name for writing.
            TRV_STORED_OBJECT_VIEW object(source, row->name, 0);
            if (object.error != 0 || table.ReadData(&object) != 0)
            {
                // Neither the file nor the defaults have the class: the page stays as it was.
                source->error = 0;
                // The page function is skipped, and on a save no record is written for this class.
                continue;
            }
        }
        entryCount = table.count;
        // Borrowed from the local table, not copied: the take functions change its texts in place,
        // and WriteData then stores them. Entries that no field shows keep the text they were read
        // with.
        entries = table.entries;
        if (!target)
        {
            (this->*showPage)();
        }
        else
        {
            (this->*takePage)();
            TRV_STORED_OBJECT object(target, row->name, 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            std::int16_t result = object.error;
            if (result == 0) result = table.WriteData(&object);
            if (result != 0 && target->error == 0) target->error = result;
        }
        // The table is destroyed at the end of this pass, so the pointer into it must not outlive
        // it.
        entryCount = -1;
        entries = nullptr;
    }
}

void TWB_LANGUAGE_WINDOW::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *,
                                     UI_ITEM *, UI_ITEM *)
{
    TRV_STORAGE_VIEW *serviceFile = TWB_DEFAULTS_EDITOR::ServiceFile();
    // A copy, so the name stays valid whatever happens to stringId.
    const std::u16string languageName = name ? name : stringId;
    if (!file) file = serviceFile;
    // False for the service file itself and for a language the file doesn't have; RunPages then
    // takes every class from the service file.
    const bool inStorage = file != serviceFile && EnterLanguageDirectory(file, languageName.c_str(), false);
    if (serviceFile)
    {
        // The file's own language when the file is "p_i18n" (the defaults reloaded).
        const std::u16string defaults = file == serviceFile ? languageName : DefaultLanguageName(serviceFile);
        // If "p_i18n" has no directory for the name asked for, its default language is entered
        // instead.
        if (!EnterLanguageDirectory(serviceFile, defaults.c_str(), false))
            EnterLanguageDirectory(serviceFile, DefaultLanguageName(serviceFile), false);
    }
    RunPages(file, inStorage, nullptr);
    // A language or class missing from the file is normal here and is covered by the defaults, so
    // no error is left behind for it.
    file->error = 0;
    file->ChangeDirectory(u"~");
    if (serviceFile && serviceFile != file) serviceFile->ChangeDirectory(u"~");
}

void TWB_LANGUAGE_WINDOW::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *, UI_ITEM *,
                                      UI_ITEM *)
{
    const std::u16string languageName = name ? name : stringId;
    if (file && !TRV_INTERNATIONAL::IsUsableName(languageName.c_str()))
    {
        // A name the library could never load, or one that would leave the directory:
        // refused before the window takes it.
        file->error = 22;
        return;
    }
    // The window takes the name before anything is written, and keeps it if the write then fails.
    // With a null file the call does no more than this renaming.
    if (name)
    {
        SetStringId(name);
        UIW_WINDOW::Query(QUERY_SET_TEXT, stringId);
    }
    if (!file) return;
    if (!EnterLanguageDirectory(file, languageName.c_str(), true))
    {
        // Keeps the error the file reports, and sets 5 when it reports none, so the caller doesn't
        // see 0 after a failure.
        file->error = file->error ? file->error : 5;
        return;
    }
    TRV_STORAGE_VIEW *serviceFile = TWB_DEFAULTS_EDITOR::ServiceFile();
    // Entered for the classes the file doesn't have yet, as in a language being stored for the
    // first time.
    if (serviceFile) EnterLanguageDirectory(serviceFile, DefaultLanguageName(serviceFile), false);
    RunPages(file, true, file);
    // Put back at the end, since changing the directory may alter the file's error.
    const std::int16_t error = file->error;
    file->ChangeDirectory(u"~");
    if (serviceFile) serviceFile->ChangeDirectory(u"~");
    file->error = error;
}

// ---------------------------------------------------------------------------------------
// The page operations and functions
// ---------------------------------------------------------------------------------------

TRV_LANGUAGE_ENTRY *TWB_LANGUAGE_WINDOW::Entry(std::int16_t numberId) const
{
    if (!entries) return nullptr;
    // A linear search by numberId; when a number occurs twice, the first entry wins.
    for (std::int16_t i = 0; i < entryCount; ++i)
        if (entries[i].numberId == numberId) return &entries[i];
    return nullptr;
}

void TWB_LANGUAGE_WINDOW::EntryToField(std::uint16_t field, std::int16_t entry)
{
    // If the table lacks the entry, the field keeps the text it had; an entry without text shows
    // as empty.
    TRV_LANGUAGE_ENTRY *found = Entry(entry);
    UI_WINDOW_OBJECT *object = found ? Field(field) : nullptr;
    // The field keeps the text within its own maximum length.
    if (object) object->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(found->text ? found->text : u""));
}

void TWB_LANGUAGE_WINDOW::FieldToEntry(std::uint16_t field, std::int16_t entry)
{
    TRV_LANGUAGE_ENTRY *found = Entry(entry);
    UI_WINDOW_OBJECT *object = found ? Field(field) : nullptr;
    if (!object) return;
    TRV_ICHAR *copy = TWB_CopyI18nText(static_cast<const TRV_ICHAR *>(object->Query(QUERY_GET_TEXT, nullptr)));
    // The entry owns its text as a new[] array, so the old one is freed once the copy exists and
    // the entry takes over the new one.
    delete[] found->text;
    found->text = copy;
}

void TWB_LANGUAGE_WINDOW::EntriesToList(std::uint16_t listId, const std::int16_t *numbers)
{
    UI_WINDOW_OBJECT *list = entries ? Field(listId) : nullptr;
    if (!list) return;
    // The list is filled again on each load; without this the old items would stay beside the new
    // ones.
    list->Query(QUERY_DELETE_CHILDREN, nullptr);
    for (; *numbers; ++numbers)
    {
        TRV_LANGUAGE_ENTRY *found = Entry(*numbers);
        // A table without entry 3 gives DAY_NAMES six items, with the values 1, 2, 4, 5, 6 and 7.
        if (!found) continue;
        // The item keeps the number of the entry it shows, which it goes back to.
        auto *item = new UIW_BUTTON(0, 0, 0, found->text ? found->text : u"", ITEM_BUTTON_FLAGS, 0,
                                    LanguageItemCallback, *numbers, nullptr);
        UI_EVENT add(SYS_ADD_OBJECT, 0);
        add.detail.payload = item;
        list->HandleEvent(add);
    }
    // One repaint after the last item, and only when the list has a screenId.
    if (list->screenId) list->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

void TWB_LANGUAGE_WINDOW::ListToEntries(std::uint16_t listId, const std::int16_t *numbers)
{
    UI_WINDOW_OBJECT *list = entries ? Field(listId) : nullptr;
    if (!list) return;
    // Each item goes back to the entry it was made for, not to the one at its place: a
    // table without some number shows fewer items than numbers, and a list shown from
    // the defaults may hold numbers the table lacks, so places would pass the later
    // texts on to the wrong entries.
    for (auto *item = static_cast<UI_WINDOW_OBJECT *>(list->Query(QUERY_GET_FIRST, nullptr)); item;
         item = static_cast<UI_WINDOW_OBJECT *>(item->next))
    {
        const auto *button = dynamic_cast<const UIW_BUTTON *>(item);
        // The value is the only link back to an entry, so an item that is no button, or has the
        // value 0, is passed over.
        if (!button || !button->value) continue;
        const std::int16_t *number = numbers;
        // Stops at the match or at the final 0. An item with value 9 in the DAY_NAMES list reaches
        // the 0 and is skipped, so it can't overwrite an entry that belongs to DAY_SHORT.
        while (*number && *number != button->value)
            ++number;
        TRV_LANGUAGE_ENTRY *found = *number ? Entry(*number) : nullptr;
        if (!found) continue;
        TRV_ICHAR *copy = TWB_CopyI18nText(static_cast<const TRV_ICHAR *>(item->Query(QUERY_GET_TEXT, nullptr)));
        delete[] found->text;
        found->text = copy;
    }
}

void TWB_LANGUAGE_WINDOW::ShowDay()
{
    EntriesToList(28, DAY_NAMES);
    EntriesToList(13, DAY_SHORT);
    EntriesToList(178, DAY_ABBREVIATED);
}

// Must pair the same list ids with the same numbers as ShowDay, or edited texts would be lost or
// dropped into the wrong entries. TakeMonth mirrors ShowMonth in the same way.
void TWB_LANGUAGE_WINDOW::TakeDay()
{
    ListToEntries(28, DAY_NAMES);
    ListToEntries(13, DAY_SHORT);
    ListToEntries(178, DAY_ABBREVIATED);
}

void TWB_LANGUAGE_WINDOW::ShowMonth()
{
    EntriesToList(29, MONTH_NAMES);
    EntriesToList(19, MONTH_SHORT);
    EntriesToList(186, MONTH_ABBREVIATED);
}

void TWB_LANGUAGE_WINDOW::TakeMonth()
{
    ListToEntries(29, MONTH_NAMES);
    ListToEntries(19, MONTH_SHORT);
    ListToEntries(186, MONTH_ABBREVIATED);
}

void TWB_LANGUAGE_WINDOW::ShowTexts()
{
    const int index = currentPage - FIRST_TEXT_PAGE;
    // The day and month pages give -2 and -1, and are turned away here together with an index past
    // the last text page.
    if (index < 0 || index >= static_cast<int>(std::size(TEXT_PAGES))) return;
    const TEXT_PAGE &page = TEXT_PAGES[index];
    for (int i = 0; i < page.count; ++i)
        EntryToField(page.pairs[i].field, page.pairs[i].entry);
}

void TWB_LANGUAGE_WINDOW::TakeTexts()
{
    // Uses the same pairs as ShowTexts, so each text returns to the entry it came from.
    const int index = currentPage - FIRST_TEXT_PAGE;
    if (index < 0 || index >= static_cast<int>(std::size(TEXT_PAGES))) return;
    const TEXT_PAGE &page = TEXT_PAGES[index];
    for (int i = 0; i < page.count; ++i)
        FieldToEntry(page.pairs[i].field, page.pairs[i].entry);
}

// ---------------------------------------------------------------------------------------
// LanguageItemCallback
// ---------------------------------------------------------------------------------------

EVENT_TYPE LanguageItemCallback(UI_WINDOW_OBJECT *item, UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!item) return ccode;
    // A double click is enough by itself; other events go through the item's own translation, so
    // whatever it maps to ACT_ACTIVATE opens the tool too.
    if (ccode == ACT_DOUBLE_CLICK || item->TranslateEvent(event, 0, true) == ACT_ACTIVATE)
        // No answer event: the tool sets the item's text, which the next write takes.
        TWB_RequestFromDialog(TWB_FindService(ID_STRING_EDITOR), item, 0);
    return ccode;
}
