// Sections:
//   The page table and the field tables
//   Construction, the end and the defaults again
//   Reading and writing
//   The page functions
//   CheckFlagSelection
#include "editors/i18n/locale_window.hpp"

#include "editor/shell/service_protocol.hpp"
#include "editors/i18n/i18n_editor.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/window/query_codes.hpp"

#include <cstddef>
#include <string>

namespace
{

// The locale that new locales copy: the editor's copy of the default locale's name (the
// manager's while no editor was built) when "p_i18n" has it, else the compiled-in "US"
// record it keeps, so that a locale chosen at start-up that it lacks still gives new
// locales their values, and a store something to write.
const TRV_ICHAR *DefaultLocaleName()
{
    // Only the first character is tested: an empty editor copy selects the manager's name.
    // TWB_DefaultsName then settles the choice against the service file, with u"US" as the last
    // resort.
    const TRV_ICHAR *name = TWB_DEFAULTS_EDITOR::_defaultLocaleName[0] ? TWB_DEFAULTS_EDITOR::_defaultLocaleName
                                                                       : TRV_LOCALE_MANAGER::Instance().defaultName;
    return TWB_DefaultsName(TWB_DEFAULTS_EDITOR::ServiceFile(), TRV_LOCALE::CLASS_NAME, name, u"US");
}

bool EnterLocaleDirectory(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *name, bool create)
{
    return TWB_EnterI18nDirectory(storage, TRV_LOCALE::CLASS_NAME, name, create);
}

} // namespace

// ---------------------------------------------------------------------------------------
// The page table and the field tables
// ---------------------------------------------------------------------------------------

const TWB_LOCALE_WINDOW::PAGE_ROW TWB_LOCALE_WINDOW::pageTable[] = {
    {u"LOC_DATE", &TWB_LOCALE_WINDOW::ShowDate, &TWB_LOCALE_WINDOW::TakeDate},
    {u"LOC_NUMBER", &TWB_LOCALE_WINDOW::ShowNumber, &TWB_LOCALE_WINDOW::TakeNumber},
    {u"LOC_TIME", &TWB_LOCALE_WINDOW::ShowTime, &TWB_LOCALE_WINDOW::TakeTime},
    {u"LOC_CURRENCY", &TWB_LOCALE_WINDOW::ShowCurrency, &TWB_LOCALE_WINDOW::TakeCurrency},
    {nullptr, nullptr, nullptr},
};

namespace
{

// Each macro fills the last two members of a FIELD_ROW, offset and size. MARK_OF counts
// characters, not bytes, and includes the terminator: an array of 10 TRV_ICHAR gives 10, so
// TakeFields stores at most 9 characters and a zero. AT gives size 0, because only the MARK kind
// reads it.
#define MARK_OF(field) offsetof(TRV_LOCALE_DATA, field), static_cast<int>(sizeof(TRV_LOCALE_DATA::field) / sizeof(TRV_ICHAR))
#define AT(field) offsetof(TRV_LOCALE_DATA, field), 0

} // namespace

// ---------------------------------------------------------------------------------------
// Construction, the end and the defaults again
// ---------------------------------------------------------------------------------------

TWB_LOCALE_WINDOW::TWB_LOCALE_WINDOW(const TRV_ICHAR *name)
    : TWB_DEFAULTS_WINDOW(u"TWB_LOCALE_WINDOW", name, LOCALE_FLAGS, TRV_LOCALE::CLASS_NAME)
{
    // The pages are added in table order, before ShowPages. RunPages selects a page by its row
    // index, and DATE_PAGE and TIME_PAGE are fixed row numbers, so moving a row of pageTable means
    // changing those constants as well.
    TWB_WaitPointer(true);
    for (const PAGE_ROW *row = pageTable; row->name; ++row)
        AddPage(row->name);
    ShowPages(name);
    TWB_WaitPointer(false);
}

TWB_LOCALE_WINDOW::~TWB_LOCALE_WINDOW() = default;

void TWB_LOCALE_WINDOW::ReloadDefaults()
{
    // The null file makes ReadObject fall back to the service file. A successful read also clears
    // recordFromFile, so the next write no longer starts from shownRecord.
    ReadObject(DefaultLocaleName(), nullptr, nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------
// Reading and writing
// ---------------------------------------------------------------------------------------

TRV_STORAGE_VIEW *TWB_LOCALE_WINDOW::EnterSources(const TRV_ICHAR *name, TRV_STORAGE_VIEW *storage, bool create)
{
    // Positions the directories for a read or write and returns the storage to read the record
    // from. Two storages may have been moved by the time it returns, and the caller has to bring
    // both back to "~".
    TRV_STORAGE_VIEW *serviceFile = TWB_DEFAULTS_EDITOR::ServiceFile();
    // The service file is kept out of this step, so create can make a directory only in another
    // storage.
    const bool inStorage = storage && storage != serviceFile && EnterLocaleDirectory(storage, name, create);
    // The default locale is entered even when the storage turns out to have its own record, so
    // that the fallback is already in place when the test below fails.
    if (serviceFile && storage != serviceFile) EnterLocaleDirectory(serviceFile, DefaultLocaleName(), false);
    // When the storage is the service file itself, the name asked for is entered instead of the
    // default's, and without creating it.
    if (storage == serviceFile) EnterLocaleDirectory(serviceFile, name, false);
    // Entering the directory proves nothing about the record: with create set it may have just
    // been made and be empty. Only a "LOCALE" object found in it makes the storage the source.
    if (inStorage && storage->FindFirstName(TRV_LOCALE::CLASS_NAME)) return storage;
    // Falling back is a normal outcome, so an error left by the search is cleared; otherwise
    // WriteObject would keep it as if the write had failed.
    if (storage) storage->error = 0;
    return serviceFile;
}

// The caller must set locale first and clear it afterwards, because the page functions return
// without doing anything while it is null.
void TWB_LOCALE_WINDOW::RunPages(bool show)
{
    int index = 0;
    for (const PAGE_ROW *row = pageTable; row->name; ++row, ++index)
    {
        // The page has to be selected before its function runs, since Field looks a number up on
        // the current page and numbers repeat between pages: 39 is minusSignPlace on the number
        // page and moneySymbol on the currency page.
        SelectPage(index);
        if (show)
        {
            showPage = row->show;
            (this->*showPage)();
        }
        else
        {
            takePage = row->take;
            (this->*takePage)();
        }
    }
}

void TWB_LOCALE_WINDOW::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *,
                                   UI_ITEM *, UI_ITEM *)
{
    // A null name stands for the window's own string id.
    const std::u16string localeName = name ? name : stringId;
    if (!file) file = TWB_DEFAULTS_EDITOR::ServiceFile();
    // For the service file the requested name is set aside and the default locale is read. For
    // another file the name is used, and EnterSources falls back to the default if the file has no
    // such record.
    TRV_STORAGE_VIEW *source = EnterSources(file == TWB_DEFAULTS_EDITOR::ServiceFile() ? DefaultLocaleName()
                                                                                        : localeName.c_str(),
                                            file, false);
    if (!source) return;
    {
        // The inner block ends the stored object before its storage leaves the directory below.
        TRV_STORED_OBJECT_VIEW object(source, TRV_LOCALE::CLASS_NAME, 0);
        if (object.error == 0)
        {
            TRV_LOCALE read;
            if (read.ReadData(&object) == 0)
            {
                // locale points into a record that lives only in this block, so it is cleared as
                // soon as the pages have copied the values into their fields.
                locale = &read.data;
                RunPages(true);
                locale = nullptr;
                // True only if the record came from the given resource file. If that file lacks
                // the locale, source is the service file, the flag becomes false, and a later
                // write looks for its starting record again.
                recordFromFile = source == file && file != TWB_DEFAULTS_EDITOR::ServiceFile();
                if (recordFromFile) shownRecord.CopyData(read.data);
            }
        }
    }
    // A record that could not be read leaves the pages as they were, and its error is not passed
    // on to whatever uses the storage next.
    source->error = 0;
    source->ChangeDirectory(u"~");
    if (file != source) file->ChangeDirectory(u"~");
}

void TWB_LOCALE_WINDOW::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *, UI_ITEM *,
                                    UI_ITEM *)
{
    // The window takes the name before the file is looked at, so a call with a null file only
    // renames it.
    if (name)
    {
        SetStringId(name);
        UIW_WINDOW::Query(QUERY_SET_TEXT, stringId);
    }
    if (!file) return;
    const std::u16string localeName = stringId;
    if (!TRV_INTERNATIONAL::IsUsableName(localeName.c_str()))
    {
        // A name the library could never load, or one that would leave the directory.
        file->error = 22;
        return;
    }
    // This call is for the source of the values no page shows. For a file other than the service
    // file it also creates the locale's directory.
    TRV_STORAGE_VIEW *source = EnterSources(localeName.c_str(), file, true);
    // EnterSources does not report whether the directory could be made, and it never creates one
    // in the service file. This second call does both, and leaves the file where the object is to
    // be written.
    if (!EnterLocaleDirectory(file, localeName.c_str(), true))
    {
        // An error the file already reports is kept; 5 is used only when it reports none, so that
        // the caller sees a failure either way.
        file->error = file->error ? file->error : 5;
        return;
    }
    if (!source) return;
    TRV_LOCALE edited;
    // The locale the window shows is written whole under any name and into any file
    // (Store As, an import): what no page shows comes from it, not from the default or
    // from the record the name replaces.
    if (recordFromFile)
        edited.CopyData(shownRecord.data);
    else
    {
        // Without a record read from or written to a resource file, the start is the one
        // EnterSources found: the file's own record of this name, or else the default locale.
        TRV_STORED_OBJECT_VIEW object(source, TRV_LOCALE::CLASS_NAME, 0);
        if (object.error != 0 || edited.ReadData(&object) != 0)
        {
            // Nothing to start from: nothing is written.
            source->error = 0;
            file->ChangeDirectory(u"~");
            return;
        }
    }
    // If the source is the file itself, its directory must stay current, because the object is
    // written there next.
    if (source != file) source->ChangeDirectory(u"~");
    locale = &edited.data;
    // The pages overwrite only the values they show; everything else in edited stays as it was
    // copied or read.
    RunPages(false);
    locale = nullptr;
    {
        TRV_STORED_OBJECT object(file, TRV_LOCALE::CLASS_NAME, 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        // The record is written only if the object opened, and an error already in the file takes
        // precedence over this result.
        std::int16_t result = object.error;
        if (result == 0) result = edited.WriteData(&object);
        if (result != 0 && file->error == 0) file->error = result;
        // The window's base record changes only after a successful write. After a failure it stays
        // the old one, so a second attempt starts from the same values.
        if (result == 0)
        {
            shownRecord.CopyData(edited.data);
            recordFromFile = true;
        }
    }
    // The error is read after the stored object has ended and put back after the directory change,
    // which could otherwise replace it before the caller looks.
    const std::int16_t error = file->error;
    file->ChangeDirectory(u"~");
    file->error = error;
}

// ---------------------------------------------------------------------------------------
// The page functions
// ---------------------------------------------------------------------------------------

void TWB_LOCALE_WINDOW::ShowFields(const FIELD_ROW *rows, int count)
{
    // The rows hold byte offsets into TRV_LOCALE_DATA, so the record is addressed as bytes and
    // each place is cast back to the type its kind names.
    auto *base = reinterpret_cast<unsigned char *>(locale);
    for (int i = 0; i < count; ++i)
    {
        const FIELD_ROW &row = rows[i];
        UI_WINDOW_OBJECT *field = Field(row.numberId);
        // A number the page does not have is skipped here and in TakeFields, so its value in the
        // record passes through a write unchanged.
        if (!field) continue;
        unsigned char *place = base + row.offset;
        switch (row.kind)
        {
        case KIND::MARK:
            field->Query(QUERY_SET_TEXT, reinterpret_cast<TRV_ICHAR *>(place));
            break;
        case KIND::FORMAT:
        {
            // The record holds a pointer to the text, not the text itself, and a null pointer is
            // shown as an empty field.
            const TRV_ICHAR *text = *reinterpret_cast<const TRV_ICHAR **>(place);
            field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text ? text : u""));
            break;
        }
        case KIND::VALUE:
        {
            std::int16_t value = *reinterpret_cast<std::int16_t *>(place);
            field->Query(QUERY_SET_VALUE, &value);
            break;
        }
        case KIND::BYTE:
        {
            // The query works on an int16, so the byte is widened into a local first; given the
            // byte's own address, it would take in the next byte too. For the group sizes this is
            // the first size of the array, and later ones are not touched.
            std::int16_t value = *place;
            field->Query(QUERY_SET_VALUE, &value);
            break;
        }
        }
    }
}

void TWB_LOCALE_WINDOW::TakeFields(const FIELD_ROW *rows, int count)
{
    auto *base = reinterpret_cast<unsigned char *>(locale);
    for (int i = 0; i < count; ++i)
    {
        const FIELD_ROW &row = rows[i];
        UI_WINDOW_OBJECT *field = Field(row.numberId);
        if (!field) continue;
        unsigned char *place = base + row.offset;
        switch (row.kind)
        {
        case KIND::MARK:
        {
            // A longer text is cut to the field: it never overruns the fixed locale text.
            const auto *text = static_cast<const TRV_ICHAR *>(field->Query(QUERY_GET_TEXT, nullptr));
            auto *target = reinterpret_cast<TRV_ICHAR *>(place);
            int length = 0;
            // One place is kept for the terminator. With size 10, a text of 12 characters gives 9
            // copied and a zero in the tenth. A null text copies nothing and leaves the field
            // empty.
            for (; text && text[length] && length < row.size - 1; ++length)
                target[length] = text[length];
            // The whole remainder is cleared, not just one terminator, so nothing of a longer
            // earlier text stays in the record behind a shorter one.
            for (int rest = length; rest < row.size; ++rest)
                target[rest] = 0;
            break;
        }
        case KIND::FORMAT:
        {
            const auto *text = static_cast<const TRV_ICHAR *>(field->Query(QUERY_GET_TEXT, nullptr));
            auto *&target = *reinterpret_cast<const TRV_ICHAR **>(place);
            // The record owns this text: the old one is freed before its pointer is replaced by a
            // new copy. The record must therefore not share its format texts with another, which
            // is why WriteObject works on its own copy.
            delete[] target;
            target = TWB_CopyI18nText(text);
            break;
        }
        case KIND::VALUE:
        {
            // The local starts with the present value, so a field that does not answer the query
            // leaves the record as it was.
            std::int16_t value = *reinterpret_cast<std::int16_t *>(place);
            field->Query(QUERY_GET_VALUE, &value);
            *reinterpret_cast<std::int16_t *>(place) = value;
            break;
        }
        case KIND::BYTE:
        {
            // The field's int16 may lie outside a byte. It is limited rather than cut off: 300 is
            // stored as 255 and -4 as 0.
            std::int16_t value = *place;
            field->Query(QUERY_GET_VALUE, &value);
            *place = static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
            break;
        }
        }
    }
}

void TWB_LOCALE_WINDOW::ShowFlags(const FLAG_ROW *rows, int count, std::int16_t value, std::uint16_t noneOf,
                                  SHOWN_STYLE &shown)
{
    const auto bits = static_cast<std::uint16_t>(value);
    for (int i = 0; i < count; ++i)
    {
        UI_WINDOW_OBJECT *box = Field(rows[i].numberId);
        if (!box) continue;
        // A row with bit 0 stands for "none of the group". With noneOf 0x0030, the value 0x0041
        // marks box 491 because neither separator bit is set, while 0x0011 clears it and marks box
        // 492.
        const bool marked = rows[i].bit ? (bits & rows[i].bit) != 0 : (bits & noneOf) == 0;
        if (marked)
            box->status |= OBJS_SELECTED;
        else
            box->status &= ~OBJS_SELECTED;
        box->Query(QUERY_REDISPLAY, nullptr);
    }
    // The boxes are read back instead of being taken from value, because bits without a row or a
    // box are lost on the way. The value -1 marks every date box that has a bit, and if all are on
    // the page they read back as 0x5FFF; StyleOf needs that number to recognise untouched boxes.
    shown = {true, value, TakeFlags(rows, count)};
}

std::int16_t TWB_LOCALE_WINDOW::TakeFlags(const FLAG_ROW *rows, int count)
{
    // Collected unsigned and converted at the end. A marked box whose bit is 0 adds nothing, since
    // it only says that the others of its group are clear.
    std::uint16_t bits = 0;
    for (int i = 0; i < count; ++i)
    {
        UI_WINDOW_OBJECT *box = Field(rows[i].numberId);
        if (box && rows[i].bit && (box->status & OBJS_SELECTED)) bits |= rows[i].bit;
    }
    return static_cast<std::int16_t>(bits);
}

std::int16_t TWB_LOCALE_WINDOW::StyleOf(std::int16_t boxes, const SHOWN_STYLE &shown)
{
    // With -1 shown and boxes of 0x5FFF, unchanged boxes give -1 again. Clearing the 0x4000 box
    // gives 0x1FFF, and the style shown before no longer counts.
    return shown.shown && boxes == shown.boxes ? shown.value : boxes;
}

namespace
{
// These are the bits of boxes 492 and 498 in each page's flag table, and they decide when box 491
// is marked. They must change together with those rows.
constexpr std::uint16_t DATE_SEPARATORS = 0x0010 | 0x0020;
constexpr std::uint16_t TIME_SEPARATORS = 0x0080 | 0x0100;
} // namespace

bool TWB_LOCALE_WINDOW::UnmarkedChanges(bool clear)
{
    bool changed = false;
    const auto check = [&](int page, const FLAG_ROW *rows, int count, SHOWN_STYLE &shown)
    {
        // TakeFlags looks boxes up on the current page, so currentPage is changed for the reading
        // and then put back. This is done directly, without SelectPage, because the check may run
        // while the user is on another page.
        const std::int16_t selected = currentPage;
        currentPage = static_cast<std::int16_t>(page);
        const std::int16_t boxes = TakeFlags(rows, count);
        if (boxes != shown.boxes) changed = true;
        if (clear)
        {
            // The style written is the one taken from these boxes.
            shown.value = StyleOf(boxes, shown);
            // Set after shown.value, because StyleOf compares the new boxes with the old ones. In
            // the other order they would always match and an outdated style would be kept.
            shown.boxes = boxes;
        }
        currentPage = selected;
    };
    // Only the date and time pages have flag boxes, so the other two pages have nothing to
    // compare.
    check(DATE_PAGE, dateFlags, DATE_FLAG_COUNT, shownDate);
    check(TIME_PAGE, timeFlags, TIME_FLAG_COUNT, shownTime);
    return changed;
}

void TWB_LOCALE_WINDOW::ShowDate()
{
    if (!locale) return;
    ShowFields(dateFields, DATE_FIELD_COUNT);
    ShowFlags(dateFlags, DATE_FLAG_COUNT, locale->dateDefaults, DATE_SEPARATORS, shownDate);
}

void TWB_LOCALE_WINDOW::TakeDate()
{
    if (!locale) return;
    TakeFields(dateFields, DATE_FIELD_COUNT);
    // The style goes through StyleOf, so a date style that the boxes cannot express survives a
    // write in which they were not touched.
    locale->dateDefaults = StyleOf(TakeFlags(dateFlags, DATE_FLAG_COUNT), shownDate);
}

void TWB_LOCALE_WINDOW::ShowNumber()
{
    if (locale) ShowFields(numberFields, NUMBER_FIELD_COUNT);
}

void TWB_LOCALE_WINDOW::TakeNumber()
{
    if (locale) TakeFields(numberFields, NUMBER_FIELD_COUNT);
}

void TWB_LOCALE_WINDOW::ShowTime()
{
    if (!locale) return;
    ShowFields(timeFields, TIME_FIELD_COUNT);
    ShowFlags(timeFlags, TIME_FLAG_COUNT, locale->timeDefaults, TIME_SEPARATORS, shownTime);
}

void TWB_LOCALE_WINDOW::TakeTime()
{
    if (!locale) return;
    TakeFields(timeFields, TIME_FIELD_COUNT);
    locale->timeDefaults = StyleOf(TakeFlags(timeFlags, TIME_FLAG_COUNT), shownTime);
}

void TWB_LOCALE_WINDOW::ShowCurrency()
{
    if (locale) ShowFields(currencyFields, CURRENCY_FIELD_COUNT);
}

void TWB_LOCALE_WINDOW::TakeCurrency()
{
    if (locale) TakeFields(currencyFields, CURRENCY_FIELD_COUNT);
}

// Each field and flag table is walked by its count constant in the header. A new row has no effect
// until that constant is raised, and a constant larger than the table would read past its end.
const TWB_LOCALE_WINDOW::FIELD_ROW TWB_LOCALE_WINDOW::dateFields[] = {
    {22, KIND::MARK, MARK_OF(dateMark)},
    {35, KIND::FORMAT, AT(dateFormat)},
    {37, KIND::FORMAT, AT(dateTimeFormat)},
};

// Bit 0x2000 has no row. If a record has it, it is written back while the boxes are as shown, and
// is dropped once one of them changes.
const TWB_LOCALE_WINDOW::FLAG_ROW TWB_LOCALE_WINDOW::dateFlags[] = {
    {510, 0x0001}, {507, 0x0002}, {508, 0x0004}, {509, 0x0008}, {492, 0x0010},
    {498, 0x0020}, {491, 0},      {170, 0x0040}, {169, 0x0080}, {541, 0x0100},
    {452, 0x0200}, {463, 0x0400}, {171, 0x0800}, {542, 0x1000}, {553, 0x4000},
};

const TWB_LOCALE_WINDOW::FIELD_ROW TWB_LOCALE_WINDOW::numberFields[] = {
    {4, KIND::MARK, MARK_OF(numberPoint)},
    {6, KIND::MARK, MARK_OF(numberGroupMark)},
    {8, KIND::BYTE, AT(numberGroupSizes)},
    {13, KIND::FORMAT, AT(openParen)},
    {14, KIND::FORMAT, AT(closeParen)},
    {9, KIND::FORMAT, AT(digitChars)},
    {11, KIND::FORMAT, AT(altDigitChars)},
    {16, KIND::VALUE, AT(moneyDecimals)},
    {18, KIND::VALUE, AT(isoMoneyDecimals)},
    {32, KIND::MARK, MARK_OF(plusSign)},
    {28, KIND::VALUE, AT(moneyFirstIfPlus)},
    {30, KIND::VALUE, AT(plusSignPlace)},
    {26, KIND::VALUE, AT(plusSpacing)},
    {41, KIND::MARK, MARK_OF(minusSign)},
    {37, KIND::VALUE, AT(moneyFirstIfMinus)},
    {39, KIND::VALUE, AT(minusSignPlace)},
    {35, KIND::VALUE, AT(minusSpacing)},
};

const TWB_LOCALE_WINDOW::FIELD_ROW TWB_LOCALE_WINDOW::currencyFields[] = {
    {39, KIND::MARK, MARK_OF(moneySymbol)},
    {41, KIND::MARK, MARK_OF(isoMoneySymbol)},
    {43, KIND::MARK, MARK_OF(moneyPoint)},
    {45, KIND::MARK, MARK_OF(moneyGroupMark)},
    {49, KIND::BYTE, AT(moneyGroupSizes)},
};

const TWB_LOCALE_WINDOW::FIELD_ROW TWB_LOCALE_WINDOW::timeFields[] = {
    {29, KIND::MARK, MARK_OF(timeMark)},
    {40, KIND::FORMAT, AT(timeFormat)},
    {42, KIND::FORMAT, AT(clock12Format)},
};

// The same box number can carry another bit than on the date page: 507 is 0x0020 here and 0x0002
// there. The two flag tables cannot be exchanged.
const TWB_LOCALE_WINDOW::FLAG_ROW TWB_LOCALE_WINDOW::timeFlags[] = {
    {169, 0x0001}, {171, 0x0002}, {170, 0x0004}, {463, 0x0008}, {508, 0x0010}, {507, 0x0020}, {542, 0x0040},
    {492, 0x0080}, {498, 0x0100}, {491, 0},      {575, 0x0200}, {541, 0x0400}, {553, 0x0800},
};

// ---------------------------------------------------------------------------------------
// CheckFlagSelection
// ---------------------------------------------------------------------------------------

namespace
{

// A box that is not marked is left alone, so it is neither redrawn nor flagged as changed.
void ClearChoice(UI_WINDOW_OBJECT *box)
{
    if (!(box->status & OBJS_SELECTED)) return;
    box->status &= ~OBJS_SELECTED;
    box->Query(QUERY_REDISPLAY, nullptr);
    if (box->status & OBJS_REDRAW) box->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    box->status |= 0x0004; // changed
}

} // namespace

EVENT_TYPE CheckFlagSelection(UI_WINDOW_OBJECT *object, UI_EVENT &, EVENT_TYPE ccode)
{
    if (!object || ccode != ACT_ACTIVATE) return ccode;
    // The box is marked whatever its state was, so activating the box already chosen cannot leave
    // the choice with nothing marked.
    object->status |= OBJS_SELECTED;
    const std::int16_t classId = object->objectId;
    for (UI_LIST_NODE *node = object->previous; node; node = node->previous)
    {
        auto *sibling = static_cast<UI_WINDOW_OBJECT *>(node);
        // The first object with another objectId ends the group. Two separate choices in one list
        // therefore need such an object between them, or marking a box in one would clear the
        // other.
        if (sibling->objectId != classId) break;
        ClearChoice(sibling);
    }
    for (UI_LIST_NODE *node = object->next; node; node = node->next)
    {
        auto *sibling = static_cast<UI_WINDOW_OBJECT *>(node);
        if (sibling->objectId != classId) break;
        ClearChoice(sibling);
    }
    return ccode;
}
