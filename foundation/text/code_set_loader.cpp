// Sections:
//   [1] TRV_STORED_RANGE_SOURCE
//   [2] Paths and names
//   [3] Loading
#include "foundation/text/code_set_loader.hpp"

#include "foundation/errors.hpp"
#include "foundation/i18n/international.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"

#include <string>

const TRV_ICHAR TRV_UNICODE_FILE_NAME[] = u"unicode.dat";
const TRV_ICHAR TRV_UNICODE_DIRECTORY[] = u"~TRV_INTERNATIONAL~UNICODE";

namespace
{

constexpr TRV_ICHAR TO_HARDWARE[] = u"toHardware";
constexpr TRV_ICHAR TO_UNICODE[] = u"toUnicode";
constexpr TRV_ICHAR MAPPING[] = u"Mapping";

// The error a failed stored object or read leaves: the object's, else its storage's.
int FailureOf(const TRV_STORED_OBJECT_VIEW &object, const TRV_STORAGE_VIEW &storage)
{
    // The object's own error is preferred as the more specific one. TRV_EINVAL stands in when
    // neither side recorded anything, so a failure never comes back as 0, which callers would take
    // for success.
    if (object.error) return object.error;
    return storage.error ? storage.error : static_cast<int>(TRV_EINVAL);
}

} // namespace

// [1] TRV_STORED_RANGE_SOURCE -------------------------------------------------------------

TRV_STORED_RANGE_SOURCE::TRV_STORED_RANGE_SOURCE(std::unique_ptr<TRV_STORED_OBJECT_VIEW> stored)
    : object(std::move(stored))
{
    // Construction itself reports nothing: a null or failed object gives size 0, and the reason
    // comes out of the first Read. The parameter was moved from in the initializer list, so only
    // the member object may be used here.
    const TRV_STORAGE_STATS *stats = object && !object->error ? object->ObjectStats() : nullptr;
    size = stats ? stats->size : 0;
}

// Defined here because the header only forward-declares TRV_STORED_OBJECT_VIEW, and deleting it
// through the unique_ptr needs the complete type.
TRV_STORED_RANGE_SOURCE::~TRV_STORED_RANGE_SOURCE() = default;

int TRV_STORED_RANGE_SOURCE::Read(std::uint32_t position, void *buffer, std::uint32_t count)
{
    if (!object) return TRV_EBADF;
    if (object->error) return object->error;
    // The first test keeps size - position from wrapping, and the subtraction avoids the sum
    // position + count, which can wrap in 32 bits. With size 100, position 10 and count 0xFFFFFFFF
    // the sum would be 9 and pass, while 100 - 10 = 90 refuses it.
    if (position > size || count > size - position) return TRV_EINVAL;
    if (count == 0) return 0;
    // The position is set before each transfer, so reads may come in any order and do not depend
    // on where the last one ended.
    object->position = position;
    const int moved = object->TransferBytes(buffer, count, 0);
    if (moved == static_cast<int>(count)) return 0;
    // A negative result is a failure of the object or storage; a short one means the bytes were
    // not all there, and the partly filled buffer must not be used.
    return moved < 0 ? FailureOf(*object, *object->storage) : TRV_EINVAL;
}

// [2] Paths and names ---------------------------------------------------------------------

namespace
{

// A code set's name is one directory name of the storage and fits the map's name.
bool IsCodeSetName(const TRV_ICHAR *name)
{
    if (!name || !*name) return false;
    std::u16string_view text(name);
    // NAME_SIZE counts the terminator, so 11 characters pass and 12 are refused here rather than
    // cut later by the map. A '~' would turn the name into a longer path and lead out of the code
    // set's own directory.
    if (text.size() >= TRV_CHARACTER_MAP::NAME_SIZE || text == u"." || text == u"..") return false;
    return text.find(u'~') == std::u16string_view::npos;
}

// Joining "~TRV_INTERNATIONAL~UNICODE" and "IBM_850" gives "~TRV_INTERNATIONAL~UNICODE~IBM_850".
std::u16string Join(const std::u16string &directory, std::u16string_view name)
{
    return directory + u'~' + std::u16string(name);
}

// 1 when path names a directory, 0 when nothing is there, -1 (error set) otherwise.
int FindDirectory(TRV_STORAGE_VIEW &storage, const std::u16string &path, int &error)
{
    TRV_STORED_OBJECT_VIEW object(&storage, path.c_str());
    // Absence is kept apart from failure, and error stays untouched, because the callers differ: a
    // missing primary directory ends the load, a missing secondary one does not.
    if (object.error == TRV_ENOENT) return 0;
    TRV_OPEN_INODE *entry = object.error ? nullptr : object.OpenInodeEntry();
    if (!entry)
    {
        error = FailureOf(object, storage);
        return -1;
    }
    if (!entry->record.IsDirectory())
    {
        error = TRV_ENOENT; // a plain object where the code set's directory should be
        return -1;
    }
    return 1;
}

// Opens the object at path as the source of a table; null with error set when it cannot.
std::unique_ptr<TRV_STORED_RANGE_SOURCE> OpenSource(TRV_STORAGE_VIEW &storage, const std::u16string &path,
                                                    int &error)
{
    auto object = std::make_unique<TRV_STORED_OBJECT_VIEW>(&storage, path.c_str());
    if (object->error)
    {
        error = FailureOf(*object, storage);
        return nullptr;
    }
    return std::make_unique<TRV_STORED_RANGE_SOURCE>(std::move(object));
}

int ReadLeadRanges(TRV_STORAGE_VIEW &storage, const std::u16string &path, TRV_CODE_SET_TABLES &tables)
{
    int error = 0;
    std::unique_ptr<TRV_STORED_RANGE_SOURCE> source = OpenSource(storage, path, error);
    if (!source) return error;
    // A negative count is damage, whatever could be made of it: such a file was not
    // written by this system's tools.
    std::uint8_t count[2];
    // Read takes an explicit position, so looking at the count first consumes nothing and
    // ReadMapping can still read the whole object.
    if (source->Size() < sizeof count) return TRV_EINVAL;
    if (const int failure = source->Read(0, count, sizeof count)) return failure;
    // The count is stored low byte first, so bit 7 of the second byte is its sign. The bytes FF FF
    // are -1, which ReadMapping would accept as a count of 1.
    if (count[1] & 0x80) return TRV_EINVAL;
    return TRV_CHARACTER_MAP::ReadMapping(*source, tables);
}

// Both tables of the directory at path into toHardware and toUnicode: 0 or the error.
int ReadTablePair(TRV_STORAGE_VIEW &storage, const std::u16string &path,
                  std::unique_ptr<TRV_RANGE_TABLE> &toHardware, std::unique_ptr<TRV_RANGE_TABLE> &toUnicode)
{
    int error = 0;
    std::unique_ptr<TRV_RANGE_TABLE> hardware =
        OpenRangeTable(&storage, Join(path, TO_HARDWARE).c_str(), &error);
    if (!hardware) return error ? error : TRV_EINVAL;
    std::unique_ptr<TRV_RANGE_TABLE> unicode =
        OpenRangeTable(&storage, Join(path, TO_UNICODE).c_str(), &error);
    if (!unicode) return error ? error : TRV_EINVAL;
    // The results are handed over only once both tables are open, so a failure on the second never
    // leaves the caller with half a pair.
    toHardware = std::move(hardware);
    toUnicode = std::move(unicode);
    return 0;
}

} // namespace

// [3] Loading -----------------------------------------------------------------------------

std::unique_ptr<TRV_RANGE_TABLE> OpenRangeTable(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *objectName,
                                                int *error)
{
    int failure = 0;
    std::unique_ptr<TRV_RANGE_TABLE> table;
    if (!storage || !objectName)
        failure = TRV_EINVAL;
    else if (std::unique_ptr<TRV_STORED_RANGE_SOURCE> source = OpenSource(*storage, objectName, failure))
        table = TRV_RANGE_TABLE::Open(std::move(source), &failure);
    // A null result always comes with a nonzero code, and a table always with 0, even if failure
    // was touched on the way.
    if (error) *error = table ? 0 : (failure ? failure : TRV_EINVAL);
    return table;
}

int ReadCodeSetTables(TRV_STORAGE_VIEW &storage, const TRV_ICHAR *codeSetName, const TRV_ICHAR *secondaryName,
                      TRV_CODE_SET_TABLES &tables)
{
    if (!IsCodeSetName(codeSetName)) return TRV_EINVAL;
    if (storage.error) return storage.error;
    // Paths from the root: the storage's current directory, which others may be using,
    // stays where it is.
    const std::u16string directory = Join(TRV_UNICODE_DIRECTORY, codeSetName);
    int error = 0;
    const int found = FindDirectory(storage, directory, error);
    if (found <= 0) return found == 0 ? TRV_ENOENT : error;

    // Everything is gathered in a local first. An early return destroys what was read so far and
    // leaves the caller's tables as they were.
    TRV_CODE_SET_TABLES read;
    if ((error = ReadTablePair(storage, directory, read.toHardware, read.toUnicode)) != 0) return error;
    if ((error = ReadLeadRanges(storage, Join(directory, MAPPING), read)) != 0) return error;

    // A secondary directory that is not there (0 from FindDirectory) falls through with both
    // secondary tables null. Once it exists, a missing table in it fails the whole load.
    if (secondaryName && *secondaryName)
    {
        const std::u16string secondary =
            secondaryName[0] == u'~' ? std::u16string(secondaryName) : Join(directory, secondaryName);
        const int there = FindDirectory(storage, secondary, error);
        if (there < 0) return error;
        if (there > 0 && (error = ReadTablePair(storage, secondary, read.toHardware2, read.toUnicode2)) != 0)
            return error;
    }

    // The members are moved one by one because assigning the whole struct would also replace
    // tables.storage with the null one of read.
    tables.toHardware = std::move(read.toHardware);
    tables.toUnicode = std::move(read.toUnicode);
    tables.toHardware2 = std::move(read.toHardware2);
    tables.toUnicode2 = std::move(read.toUnicode2);
    tables.leadRangeCount = read.leadRangeCount;
    for (int i = 0; i < read.leadRangeCount; ++i)
        tables.leadRanges[i] = read.leadRanges[i];
    tables.error = 0;
    return 0;
}

namespace
{

std::unique_ptr<TRV_CHARACTER_MAP> MakeMap(const TRV_ICHAR *codeSetName, TRV_CODE_SET_TABLES tables,
                                           int &error)
{
    // The constructor cannot return a failure, so it leaves it in the map's error. Such a map is
    // destroyed here and never reaches a caller.
    auto map = std::make_unique<TRV_CHARACTER_MAP>(codeSetName, std::move(tables));
    if (map->error)
    {
        error = map->error;
        return nullptr;
    }
    return map;
}

} // namespace

std::unique_ptr<TRV_CHARACTER_MAP> LoadCharacterMap(const TRV_ICHAR *codeSetName,
                                                    const TRV_ICHAR *secondaryName,
                                                    TRV_STORAGE_VIEW *i18nStorage, int &error)
{
    error = 0;
    if (!IsCodeSetName(codeSetName))
    {
        error = TRV_EINVAL;
        return nullptr;
    }
    // An international storage that is absent or already in error is passed over silently, and its
    // error is not reported.
    if (i18nStorage && !i18nStorage->error)
    {
        TRV_CODE_SET_TABLES tables;
        error = ReadCodeSetTables(*i18nStorage, codeSetName, secondaryName, tables);
        // tables.storage stays null on this path, so the map does not delete a storage that
        // belongs to someone else. An error from making the map is final: "unicode.dat" is not
        // tried after it.
        if (!error) return MakeMap(codeSetName, std::move(tables), error);
        // The international data file need not carry the code sets: "unicode.dat" does.
        if (error != TRV_ENOENT) return nullptr;
    }

    auto storage = std::make_unique<TRV_STORAGE_VIEW>(TRV_UNICODE_FILE_NAME);
    if (storage->error)
    {
        error = storage->error;
        return nullptr;
    }
    TRV_CODE_SET_TABLES tables;
    error = ReadCodeSetTables(*storage, codeSetName, secondaryName, tables);
    if (error) return nullptr;
    // Moving the pointer leaves the storage object at the same address, so the tables already
    // reading from it stay valid. Without this step the file would be closed on return, under a
    // living map.
    tables.storage = std::move(storage); // the map owns the file its tables read from
    return MakeMap(codeSetName, std::move(tables), error);
}

int InstallCodeSetMap(const TRV_ICHAR *codeSetName, const TRV_ICHAR *secondaryName,
                      TRV_STORAGE_VIEW *i18nStorage)
{
    int error = 0;
    std::unique_ptr<TRV_CHARACTER_MAP> map = LoadCharacterMap(codeSetName, secondaryName, i18nStorage, error);
    if (!map) return error ? error : TRV_EINVAL;
    // The new map is complete before the swap, so a failed load leaves the global one in use.
    // SetGlobal hands back the old map for deletion, after which pointers obtained earlier from
    // Global() are dangling.
    delete TRV_CHARACTER_MAP::SetGlobal(map.release());
    return 0;
}

std::unique_ptr<TRV_CHARACTER_MAP> LoadCharacterMap(const TRV_ICHAR *codeSetName,
                                                    const TRV_ICHAR *secondaryName, int &error)
{
    return LoadCharacterMap(codeSetName, secondaryName, TRV_INTERNATIONAL::i18nStorage, error);
}

int InstallCodeSetMap(const TRV_ICHAR *codeSetName, const TRV_ICHAR *secondaryName)
{
    return InstallCodeSetMap(codeSetName, secondaryName, TRV_INTERNATIONAL::i18nStorage);
}
