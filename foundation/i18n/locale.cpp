// Locales: reading and writing the record, and the locale manager.
// The compiled-in "US" and "twb" data are in locale_data.cpp.
#include "foundation/i18n/locale.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"

// Turns locale records into stored objects and back, and keeps the list of locales the program
// draws on. ReadData and WriteData walk the same sequence of fields, so a change in one must be
// matched in the other. The ownsData flag ties the rest together: ReadData and CopyData set it for
// texts and eras allocated here, and FreeData releases them only while it is set, which leaves
// compiled-in texts alone. RegisterDefaultLocales has to run before defaultLocale or neutralLocale
// is used.
const TRV_ICHAR TRV_LOCALE::CLASS_NAME[] = u"LOCALE";

TRV_LOCALE *TRV_LOCALE_MANAGER::defaultLocale = nullptr;
TRV_LOCALE *TRV_LOCALE_MANAGER::neutralLocale = nullptr;

namespace
{

// Stored size of an era with empty texts: four numbers and two string headers.
constexpr std::int32_t MINIMUM_ERA_BYTES = 2 + 2 + 4 + 4 + 2 + 2;

// The eight text fields of the record, in stored order.
const TRV_ICHAR *TRV_LOCALE_DATA::*const TEXT_FIELDS[] = {
    &TRV_LOCALE_DATA::openParen,  &TRV_LOCALE_DATA::closeParen,     &TRV_LOCALE_DATA::timeFormat,
    &TRV_LOCALE_DATA::dateFormat, &TRV_LOCALE_DATA::dateTimeFormat, &TRV_LOCALE_DATA::clock12Format,
    &TRV_LOCALE_DATA::digitChars, &TRV_LOCALE_DATA::altDigitChars,
};
// ReadData, WriteData, CopyData and FreeTexts loop over this table, so its order is part of the
// stored format, and a pointer left out would be neither stored, duplicated nor freed.
static_assert(sizeof(TEXT_FIELDS) / sizeof(TEXT_FIELDS[0]) == 8);

void FreeTexts(TRV_LOCALE_DATA &data)
{
    for (auto field : TEXT_FIELDS)
    {
        delete[](data.*field);
        data.*field = nullptr;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// TRV_LOCALE
// ---------------------------------------------------------------------------------------

TRV_LOCALE::TRV_LOCALE()
{
    className = CLASS_NAME;
    typeName = CLASS_NAME;
}

TRV_LOCALE::~TRV_LOCALE()
{
    // FreeData has to be called here: once the base destructor runs, this override can no longer
    // be reached.
    FreeData();
}

std::int16_t TRV_LOCALE::ReadData(TRV_STORED_OBJECT_VIEW *object)
{
    RECORD_READER reader(object);
    // The fields go into a local record whose pointers start null, so a failure at any point can
    // be undone with FreeTexts while data stays untouched.
    TRV_LOCALE_DATA read = {};
    reader.FixedText(read.numberPoint, TRV_LOCALE_MARK_SIZE - 1);
    reader.FixedText(read.moneyPoint, TRV_LOCALE_MARK_SIZE - 1);
    reader.FixedText(read.numberGroupMark, TRV_LOCALE_MARK_SIZE - 1);
    reader.FixedText(read.moneyGroupMark, TRV_LOCALE_MARK_SIZE - 1);
    reader.FixedText(read.moneySymbol, TRV_LOCALE_SYMBOL_SIZE - 1);
    reader.Bytes(read.numberGroupSizes, TRV_LOCALE_GROUP_SIZES);
    reader.Bytes(read.moneyGroupSizes, TRV_LOCALE_GROUP_SIZES);
    reader.FixedText(read.isoMoneySymbol, TRV_LOCALE_ISO_SYMBOL_SIZE - 1);
    read.moneyFirstIfPlus = reader.Int16();
    read.moneyFirstIfMinus = reader.Int16();
    read.moneyDecimals = reader.Int16();
    read.isoMoneyDecimals = reader.Int16();
    reader.FixedText(read.plusSign, TRV_LOCALE_MARK_SIZE - 1);
    read.plusSignPlace = reader.Int16();
    read.plusSpacing = reader.Int16();
    reader.FixedText(read.minusSign, TRV_LOCALE_MARK_SIZE - 1);
    read.minusSignPlace = reader.Int16();
    read.minusSpacing = reader.Int16();
    for (auto field : TEXT_FIELDS)
        read.*field = reader.NewText(false);
    reader.FixedText(read.timeMark, TRV_LOCALE_MARK_SIZE - 1);
    reader.FixedText(read.dateMark, TRV_LOCALE_MARK_SIZE - 1);
    read.dateDefaults = reader.Int16();
    read.timeDefaults = reader.Int16();
    read.lastJulianDay = reader.UInt32();
    read.reformGap = reader.UInt16();

    // Count gets the stored number and the 16 bytes an era takes at least. Its result, not the
    // stored number, sizes the list, bounds the loop and becomes eraCount.
    const int eras = reader.Count(reader.UInt16(), MINIMUM_ERA_BYTES);
    TRV_ERA *eraList = eras > 0 ? new TRV_ERA[eras]() : nullptr;
    for (int i = 0; i < eras && !reader.Failed(); ++i)
    {
        TRV_ERA &era = eraList[i];
        era.countsUp = reader.Int16();
        era.firstYear = reader.Int16();
        era.startDay = reader.Int32();
        era.endDay = reader.Int32();
        reader.FixedText(era.name, TRV_ERA_NAME_SIZE - 1);
        reader.FixedText(era.yearFormat, TRV_ERA_YEAR_FORMAT_SIZE - 1);
    }

    error = reader.Result();
    if (error != 0)
    {
        // A damaged or cut record leaves nothing behind and the locale as it was.
        FreeTexts(read);
        delete[] eraList;
        return error;
    }
    // The old data must go before the assignment overwrites its pointers. On a built-in locale
    // FreeData does nothing and the compiled-in pointers are simply replaced.
    FreeData();
    data = read;
    data.eraCount = static_cast<std::uint16_t>(eras);
    data.eraList = eraList;
    ownsData = 1;
    return 0;
}

std::int16_t TRV_LOCALE::WriteData(TRV_STORED_OBJECT *object)
{
    RECORD_WRITER writer(object);
    writer.FixedText(data.numberPoint, TRV_LOCALE_MARK_SIZE - 1);
    writer.FixedText(data.moneyPoint, TRV_LOCALE_MARK_SIZE - 1);
    writer.FixedText(data.numberGroupMark, TRV_LOCALE_MARK_SIZE - 1);
    writer.FixedText(data.moneyGroupMark, TRV_LOCALE_MARK_SIZE - 1);
    writer.FixedText(data.moneySymbol, TRV_LOCALE_SYMBOL_SIZE - 1);
    writer.Bytes(data.numberGroupSizes, TRV_LOCALE_GROUP_SIZES);
    writer.Bytes(data.moneyGroupSizes, TRV_LOCALE_GROUP_SIZES);
    writer.FixedText(data.isoMoneySymbol, TRV_LOCALE_ISO_SYMBOL_SIZE - 1);
    writer.Int16(data.moneyFirstIfPlus);
    writer.Int16(data.moneyFirstIfMinus);
    writer.Int16(data.moneyDecimals);
    writer.Int16(data.isoMoneyDecimals);
    writer.FixedText(data.plusSign, TRV_LOCALE_MARK_SIZE - 1);
    writer.Int16(data.plusSignPlace);
    writer.Int16(data.plusSpacing);
    writer.FixedText(data.minusSign, TRV_LOCALE_MARK_SIZE - 1);
    writer.Int16(data.minusSignPlace);
    writer.Int16(data.minusSpacing);
    for (auto field : TEXT_FIELDS)
        writer.Text(data.*field);
    writer.FixedText(data.timeMark, TRV_LOCALE_MARK_SIZE - 1);
    writer.FixedText(data.dateMark, TRV_LOCALE_MARK_SIZE - 1);
    writer.Int16(data.dateDefaults);
    writer.Int16(data.timeDefaults);
    writer.UInt32(data.lastJulianDay);
    writer.UInt16(data.reformGap);
    // A null list is stored as zero eras whatever eraCount says, so the count agrees with what
    // follows it.
    const std::uint16_t eras = data.eraList ? data.eraCount : 0;
    writer.UInt16(eras);
    for (int i = 0; i < eras && !writer.Failed(); ++i)
    {
        const TRV_ERA &era = data.eraList[i];
        writer.Int16(era.countsUp);
        writer.Int16(era.firstYear);
        writer.Int32(era.startDay);
        writer.Int32(era.endDay);
        writer.FixedText(era.name, TRV_ERA_NAME_SIZE - 1);
        writer.FixedText(era.yearFormat, TRV_ERA_YEAR_FORMAT_SIZE - 1);
    }
    error = writer.Result();
    return error;
}

// The other object must be a TRV_LOCALE, as the cast is unchecked. Pointers held before are
// overwritten without being freed and ownsData changes on neither side, so the caller has to
// settle who owns what.
void TRV_LOCALE::TakeData(TRV_INTERNATIONAL *other)
{
    data = static_cast<TRV_LOCALE *>(other)->data;
}

void TRV_LOCALE::CopyData(const TRV_LOCALE_DATA &record)
{
    // Without this test FreeData could empty the very record about to be copied.
    if (&record == &data) return;
    FreeData();
    // The assignment brings over the numbers and fixed texts, but its pointers still belong to
    // record until the steps below replace each with a copy.
    data = record;
    for (auto field : TEXT_FIELDS)
        data.*field = record.*field ? DuplicateText(record.*field) : nullptr;
    TRV_ERA *eras = record.eraList && record.eraCount ? new TRV_ERA[record.eraCount] : nullptr;
    for (std::uint16_t i = 0; eras && i < record.eraCount; ++i)
        eras[i] = record.eraList[i];
    data.eraList = eras;
    // Keeps a count from standing beside a null list, for instance when record has eraCount 2 but
    // no eraList.
    if (!eras) data.eraCount = 0;
    ownsData = 1;
}

void TRV_LOCALE::FreeData()
{
    if (!ownsData) return;
    FreeTexts(data);
    delete[] data.eraList;
    // Clears the freed pointers; with ownsData at 0 a second call returns at once.
    data = {};
    ownsData = 0;
}

// ---------------------------------------------------------------------------------------
// TRV_LOCALE_MANAGER
// ---------------------------------------------------------------------------------------

TRV_LOCALE_MANAGER::TRV_LOCALE_MANAGER()
{
    // AddBuiltin registers nothing while this is 0.
    ready = 1;
}

TRV_INTERNATIONAL *TRV_LOCALE_MANAGER::CreateObject()
{
    return new TRV_LOCALE;
}

TRV_LOCALE *TRV_LOCALE_MANAGER::AddBuiltin(const TRV_ICHAR *name, const TRV_LOCALE_DATA &data)
{
    // An unusable name also gives null, before anything is allocated.
    if (!ready || !TRV_INTERNATIONAL::IsUsableName(name)) return nullptr;
    auto *locale = new TRV_LOCALE;
    CopyText(locale->name, name);
    // The object gets its own numbers and fixed texts, so the country settings can edit them
    // without changing the compiled-in record.
    locale->data = data;
    // An empty default name marks the first registration; later locales find it filled and stay
    // ordinary entries.
    if (!defaultName[0])
    {
        CopyText(defaultName, name);
        locale->isDefault = 1;
    }
    InsertSorted(locale);
    return locale;
}

TRV_LOCALE_MANAGER &TRV_LOCALE_MANAGER::Instance()
{
    static TRV_LOCALE_MANAGER manager;
    return manager;
}

TRV_LOCALE *TRV_LOCALE_MANAGER::ObtainLocale(const TRV_ICHAR *name)
{
    TRV_LOCALE_MANAGER &manager = Instance();
    TRV_INTERNATIONAL *first = manager.FirstObject();
    if (!first) return nullptr;
    return static_cast<TRV_LOCALE *>(manager.Obtain(first->className, name));
}

void TRV_LOCALE_MANAGER::RegisterDefaultLocales()
{
    // "US" goes first because the first locale registered becomes the default.
    TRV_LOCALE_MANAGER &manager = Instance();
    manager.AddBuiltin(u"US", TRV_US_LOCALE_DATA);
    // The object is fetched by name now and reached through the pointer later, since
    // ReadCountryInfo may rename it, for example to "DE" for country code 49.
    defaultLocale = ObtainLocale(u"US");
    manager.AddBuiltin(u"twb", TRV_NEUTRAL_LOCALE_DATA);
    neutralLocale = ObtainLocale(u"twb");
}
