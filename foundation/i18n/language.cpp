// Languages and message tables.
//
// Sections:
//   TRV_LANGUAGE: lookup and entries
//   the record: reading and writing entries
//   message tables in resource files
//   TRV_LANGUAGE_MANAGER
#include "foundation/i18n/language.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/path_names.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/format.hpp"
#include "foundation/text/string.hpp"

#include <string>
#include <utility>

// Looks up numbered message texts for a class in one language and moves them between memory,
// "i18n.dat" and resource files. Compiled-in tables are widened into owned entries when a class
// registers; stored ones replace them through a single entry reader, which both the international
// data file and the message tables use. The manager also keeps a second English copy of each
// registered table, and the format functions measure translated texts against it. A class
// therefore has to be registered before its translations can be checked in that way.
const TRV_ICHAR TRV_LANGUAGE::TYPE_NAME[] = u"LANGUAGE";
const TRV_ICHAR TRV_LANGUAGE::MESSAGE_DIRECTORY[] = u"~UI_MESSAGE";

namespace
{

const TRV_ICHAR ENGLISH[] = u"en";

// Minimum stored size of an entry: the number id and two empty stored strings.
constexpr std::int32_t MINIMUM_ENTRY_BYTES = 2 + 2 + 2;

// A new "en" language of className holding widened copies of the rows of table.
TRV_LANGUAGE *WidenTable(const TRV_ICHAR *className, const TRV_BUILTIN_MESSAGE *table)
{
    // A row with a null text ends the table. An empty text "" does not, so it counts as a message.
    int rows = 0;
    while (table[rows].text)
        ++rows;
    auto *language = new TRV_LANGUAGE;
    language->className = className;
    CopyText(language->name, ENGLISH);
    language->count = static_cast<std::int16_t>(rows);
    // The trailing () zeroes the entries. The loop below copies at most TRV_STRING_ID_SIZE - 1
    // characters of each id, so the terminator is already in place.
    language->entries = rows > 0 ? new TRV_LANGUAGE_ENTRY[rows]() : nullptr;
    for (int i = 0; i < rows; ++i)
    {
        TRV_LANGUAGE_ENTRY &entry = language->entries[i];
        entry.text = WidenText(table[i].text, nullptr);
        entry.numberId = table[i].numberId;
        for (int c = 0; c < TRV_STRING_ID_SIZE - 1 && table[i].stringId[c]; ++c)
            entry.stringId[c] = static_cast<unsigned char>(table[i].stringId[c]);
    }
    language->ownsData = 1;
    return language;
}

void FreeEntries(TRV_LANGUAGE_ENTRY *entries, int count)
{
    if (!entries) return;
    for (int i = 0; i < count; ++i)
        delete[] entries[i].text;
    delete[] entries;
}

} // namespace

// ---------------------------------------------------------------------------------------
// TRV_LANGUAGE: lookup and entries
// ---------------------------------------------------------------------------------------

TRV_LANGUAGE::TRV_LANGUAGE()
{
    typeName = TYPE_NAME;
}

// The name here is a resource name for ReadMessageTable and is not stored in the member of that
// name. className stays null too, so until a caller sets it FindFormat returns texts unchecked. A
// failed read shows only in error, with the table left empty.
TRV_LANGUAGE::TRV_LANGUAGE(const TRV_ICHAR *name, TRV_STORAGE_VIEW *storage, TRV_STORED_OBJECT_VIEW *object)
    : TRV_LANGUAGE()
{
    ReadMessageTable(name, storage, object);
}

TRV_LANGUAGE::~TRV_LANGUAGE()
{
    // Has to happen here: once the base destructor runs, virtual calls no longer reach this
    // class's FreeData.
    FreeData();
}

// The first entry with the number wins. With useDefault an unknown number gives the text of entry
// 0, and an empty table still gives null. A found entry may also hold null, because
// ReadMessageTable stores empty texts that way.
const TRV_ICHAR *TRV_LANGUAGE::FindText(std::int16_t numberId, int useDefault) const
{
    for (int i = 0; i < count; ++i)
        if (entries[i].numberId == numberId) return entries[i].text;
    if (useDefault && count > 0) return entries[0].text;
    return nullptr;
}

const TRV_ICHAR *TRV_LANGUAGE::FindFormat(std::int16_t numberId, int useDefault) const
{
    const TRV_ICHAR *text = FindText(numberId, useDefault);
    // English texts and tables without a class are returned as they are; only another language is
    // compared with the compiled-in English text of the same number.
    if (!className || CompareText(name, ENGLISH) == 0) return text;
    const TRV_LANGUAGE *builtin = TRV_LANGUAGE_MANAGER::Instance().FindBuiltin(className);
    if (!builtin || builtin == this) return text;
    const TRV_ICHAR *english = builtin->FindText(numberId, useDefault);
    if (!english) return text;
    return CheckTranslatedFormat(text, english);
}

std::int16_t TRV_LANGUAGE::FormatV(TRV_ICHAR *buffer, int capacity, std::int16_t numberId,
                                   const TRV_ICHAR *expected, std::va_list arguments) const
{
    static const TRV_ICHAR NO_ARGUMENTS[] = u"";
    const TRV_ICHAR *reference = expected;
    // The reference is the caller's expected text, else the registered English one, else an empty
    // text, so it is never null below. Both lookups pass 0 for useDefault, so an unknown number
    // cannot pick up entry 0, whose arguments may differ.
    if (!reference && className)
    {
        const TRV_LANGUAGE *builtin = TRV_LANGUAGE_MANAGER::Instance().FindBuiltin(className);
        if (builtin) reference = builtin->FindText(numberId, 0);
    }
    if (!reference) reference = NO_ARGUMENTS;
    const TRV_ICHAR *text = FindText(numberId, 0);
    // The compiled-in text, wherever this copy of it lives, is as trusted as the
    // reference: %n keeps its meaning there.
    if (text && CompareText(text, reference) == 0) text = reference;
    return FormatTranslatedTextV(buffer, capacity, text, reference, arguments);
}

std::int16_t TRV_LANGUAGE::Format(TRV_ICHAR *buffer, int capacity, std::int16_t numberId,
                                  const TRV_ICHAR *expected, ...) const
{
    std::va_list arguments;
    va_start(arguments, expected);
    const std::int16_t count = FormatV(buffer, capacity, numberId, expected, arguments);
    va_end(arguments);
    return count;
}

void TRV_LANGUAGE::SwapEntries(TRV_LANGUAGE_ENTRY *a, TRV_LANGUAGE_ENTRY *b)
{
    std::swap(a->text, b->text);
    std::swap(a->numberId, b->numberId);
    std::swap(a->stringId, b->stringId);
}

// The other object must be a TRV_LANGUAGE, since the cast is unchecked. The old entries pointer is
// overwritten without being freed and ownsData is not touched, so owned data has to be released
// beforehand.
void TRV_LANGUAGE::TakeData(TRV_INTERNATIONAL *other)
{
    auto *language = static_cast<TRV_LANGUAGE *>(other);
    count = language->count;
    entries = language->entries;
}

void TRV_LANGUAGE::FreeData()
{
    if (!ownsData) return;
    // count tells how many texts to delete, so it is cleared only afterwards. With ownsData back
    // at 0, a second call does nothing.
    FreeEntries(entries, count);
    entries = nullptr;
    count = 0;
    ownsData = 0;
}

// ---------------------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------------------

std::int16_t TRV_LANGUAGE::ReadEntries(TRV_STORED_OBJECT_VIEW *object, bool emptyAsText)
{
    RECORD_READER reader(object);
    // The count is checked against the bytes left before anything is allocated: a record claiming
    // 100 entries needs at least 600 more bytes, otherwise it is damage and total becomes 0.
    const int total = reader.Count(reader.Int16(), MINIMUM_ENTRY_BYTES);
    TRV_LANGUAGE_ENTRY *read = total > 0 ? new TRV_LANGUAGE_ENTRY[total]() : nullptr;
    for (int i = 0; i < total && !reader.Failed(); ++i)
    {
        read[i].numberId = reader.Int16();
        reader.FixedText(read[i].stringId, TRV_STRING_ID_SIZE - 1);
        read[i].text = reader.NewText(emptyAsText);
    }
    error = reader.Result();
    if (error != 0)
    {
        // Whatever was read goes; the table keeps what it had.
        FreeEntries(read, total);
        return error;
    }
    // The old table is dropped only now that the new one is whole. FreeData also clears count and
    // ownsData, so it must come before the assignments below.
    FreeData();
    count = static_cast<std::int16_t>(total);
    entries = read;
    ownsData = 1;
    return 0;
}

std::int16_t TRV_LANGUAGE::WriteEntries(TRV_STORED_OBJECT *object)
{
    RECORD_WRITER writer(object);
    writer.Int16(count);
    for (int i = 0; i < count && !writer.Failed(); ++i)
    {
        writer.Int16(entries[i].numberId);
        writer.FixedText(entries[i].stringId, TRV_STRING_ID_SIZE - 1);
        writer.Text(entries[i].text);
    }
    error = writer.Result();
    return error;
}

// Empty texts become real empty strings here, whereas ReadMessageTable turns them into null.
std::int16_t TRV_LANGUAGE::ReadData(TRV_STORED_OBJECT_VIEW *object)
{
    return ReadEntries(object, true);
}

std::int16_t TRV_LANGUAGE::WriteData(TRV_STORED_OBJECT *object)
{
    return WriteEntries(object);
}

// ---------------------------------------------------------------------------------------
// Message tables in resource files
// ---------------------------------------------------------------------------------------

namespace
{

// The parts of a resource name "path/file.ext~dir~object".
struct RESOURCE_NAME
{
    std::u16string filePath;   // directory and file name, extension set to the default
    std::u16string objectPath; // "~dir", or empty
    std::u16string objectName; // the object, or the file name when none is given
};

RESOURCE_NAME SplitResourceName(const TRV_ICHAR *name)
{
    RESOURCE_NAME parts;
    const TRV_NAME_PARTS split = TRV_PATH_NAMES::SplitName(name);
    parts.filePath = TRV_PATH_NAMES::JoinPath(split.directory, split.fileName, TRV_EXT_DEFAULT);
    parts.objectPath = split.objectPath;
    // "path/file.ext" without an object part names an object called like the file itself.
    parts.objectName = split.objectName.empty() ? split.fileName : split.objectName;
    return parts;
}

} // namespace

std::int16_t TRV_LANGUAGE::ReadMessageTable(const TRV_ICHAR *name, TRV_STORAGE_VIEW *storage,
                                            TRV_STORED_OBJECT_VIEW *object)
{
    if (object) return ReadEntries(object, false);
    if (!name)
    {
        error = TRV_EINVAL;
        return error;
    }
    const RESOURCE_NAME parts = SplitResourceName(name);
    // Stays null when the caller supplied the storage, so the delete at the end closes only a file
    // opened here.
    TRV_STORAGE_VIEW *opened = nullptr;
    if (!storage)
    {
        opened = new TRV_STORAGE_VIEW(parts.filePath.c_str());
        if (opened->error != 0)
        {
            error = opened->error;
            delete opened;
            return error;
        }
        storage = opened;
    }
    // The directory in the name is tried first, then ~UI_MESSAGE. Either way the storage's current
    // directory is changed and not put back, which a caller passing its own storage has to allow
    // for.
    const bool inPath = !parts.objectPath.empty() && storage->ChangeDirectory(parts.objectPath.c_str()) == 0;
    if (!inPath && storage->ChangeDirectory(MESSAGE_DIRECTORY) != 0)
        error = TRV_ENOENT;
    else
    {
        // The table is a local of this block, so it is closed before the storage it reads from is
        // deleted.
        TRV_STORED_OBJECT_VIEW table(storage, parts.objectName.c_str(), TRV_MESSAGE_TABLE_ID);
        error = table.error != 0 ? table.error : ReadEntries(&table, false);
    }
    delete opened;
    return error;
}

std::int16_t TRV_LANGUAGE::WriteMessageTable(const TRV_ICHAR *name, TRV_STORAGE *storage,
                                             TRV_STORED_OBJECT *object)
{
    if (object) return WriteEntries(object);
    if (!name)
    {
        error = TRV_EINVAL;
        return error;
    }
    const RESOURCE_NAME parts = SplitResourceName(name);
    TRV_STORAGE *opened = nullptr;
    if (!storage)
    {
        opened = new TRV_STORAGE(parts.filePath.c_str(), 10);
        if (opened->error != 0)
        {
            error = opened->error;
            delete opened;
            return error;
        }
        storage = opened;
    }
    // Clears what an earlier read or write left behind, because the steps below run only while
    // error is 0.
    error = 0;
    const bool inPath = !parts.objectPath.empty() && storage->ChangeDirectory(parts.objectPath.c_str()) == 0;
    if (!inPath && storage->ChangeDirectory(MESSAGE_DIRECTORY) != 0)
    {
        // Only ~UI_MESSAGE is created on demand. A directory given in the name that cannot be
        // entered is not made; the table then goes to ~UI_MESSAGE. The second ChangeDirectory
        // decides whether creation worked.
        if (storage->error == 0) storage->MakeDirectory(MESSAGE_DIRECTORY);
        if (storage->ChangeDirectory(MESSAGE_DIRECTORY) != 0)
            error = storage->error != 0 ? storage->error : static_cast<std::int16_t>(TRV_EACCES);
    }
    if (error == 0)
    {
        auto *table = new TRV_STORED_OBJECT(storage, parts.objectName.c_str(), TRV_MESSAGE_TABLE_ID, 6);
        error = table->error != 0 ? table->error : WriteEntries(table);
        // Deleted by hand so that the object is closed before the storage's error is examined and
        // before the commit below.
        delete table;
        // Closing writes the object's inode back; its failure lands in the storage.
        if (error == 0 && storage->error != 0) error = storage->error;
    }
    if (opened)
    {
        // The file was opened here, so only a commit makes the table reach it: report
        // success only when it did.
        if (error == 0 && opened->Commit(0) != 0)
            error = opened->error != 0 ? opened->error : static_cast<std::int16_t>(TRV_EACCES);
        delete opened;
    }
    return error;
}

// ---------------------------------------------------------------------------------------
// TRV_LANGUAGE_MANAGER
// ---------------------------------------------------------------------------------------

TRV_LANGUAGE_MANAGER::TRV_LANGUAGE_MANAGER()
{
    ready = 1;
}

TRV_INTERNATIONAL *TRV_LANGUAGE_MANAGER::CreateObject()
{
    return new TRV_LANGUAGE;
}

TRV_LANGUAGE *TRV_LANGUAGE_MANAGER::AddBuiltin(const TRV_ICHAR *className, const TRV_BUILTIN_MESSAGE *table)
{
    if (!ready || !className || !table) return nullptr;
    if (!defaultName[0]) CopyText(defaultName, ENGLISH);

    TRV_LANGUAGE *language = WidenTable(className, table);
    language->isDefault = 1;
    // Must be listed before Obtain runs below, since Obtain falls back on the class's listed
    // default when the wanted language cannot be read.
    InsertSorted(language);
    // A separate copy, because ChangeDefault replaces the data inside the default objects; this
    // one stays English for FindBuiltin.
    builtinTexts.InsertSorted(WidenTable(className, table));

    // With defaultName "de", Obtain gives either the German table, which then takes over as
    // default, or this same English object when there is none, which stays the default.
    if (CompareText(defaultName, ENGLISH) != 0)
    {
        // Registering is no use of the object: the count Obtain gave is taken back.
        TRV_INTERNATIONAL *found = Obtain(className, defaultName);
        // Lowered directly rather than through Release, which would delete a newly read object:
        // its count falls from 1 to 0 while isDefault is still 0.
        if (found) --found->useCount;
        if (found && found != language)
        {
            language->isDefault = 0;
            found->isDefault = 1;
        }
    }
    return language;
}

const TRV_LANGUAGE *TRV_LANGUAGE_MANAGER::FindBuiltin(const TRV_ICHAR *className) const
{
    if (!className) return nullptr;
    for (UI_LIST_NODE *node = builtinTexts.first; node; node = node->next)
    {
        const auto *language = static_cast<const TRV_LANGUAGE *>(node);
        // Compares the characters, not the pointers, so equal class names held in different
        // literals match.
        if (CompareText(language->className, className) == 0) return language;
    }
    return nullptr;
}

TRV_LANGUAGE_MANAGER &TRV_LANGUAGE_MANAGER::Instance()
{
    // Constructed on the first call, so classes can register from static initialisers in whatever
    // order those run.
    static TRV_LANGUAGE_MANAGER manager;
    return manager;
}

TRV_LANGUAGE *TRV_LANGUAGE_MANAGER::ObtainLanguage(const TRV_ICHAR *className, const TRV_ICHAR *name)
{
    // The cast holds because CreateObject and AddBuiltin put only TRV_LANGUAGE objects in this
    // manager. The result can be null, and each one obtained needs a matching Release.
    return static_cast<TRV_LANGUAGE *>(Instance().Obtain(className, name));
}
