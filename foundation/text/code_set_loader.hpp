// The character maps of code sets, read from a resource storage.
//
// "unicode.dat" (and "i18n.dat", when it carries them) holds under
// "~TRV_INTERNATIONAL~UNICODE" one directory per code set, named after it ("IBM_850",
// "IBM_932", ...), with three objects: "toHardware" and "toUnicode", the range tables of
// range_table.hpp, and "Mapping", the lead-byte ranges of a double-byte code set. A
// secondary code set's directory is found from its primary's: a name without a leading
// '~' is a path from the primary's directory, one with it a path from the root.
//
// Sections:
//   [1] TRV_STORED_RANGE_SOURCE  a range table's bytes in a stored object
//   [2] Loading                  the tables, the map, the global map
#pragma once

#include "foundation/text/character_map.hpp"
#include "foundation/text/ichar.hpp"
#include "foundation/text/range_table.hpp"

#include <cstdint>
#include <memory>

class TRV_STORAGE_VIEW;
class TRV_STORED_OBJECT_VIEW;

// The file of the code sets, looked for along the search path.
extern const TRV_ICHAR TRV_UNICODE_FILE_NAME[];
// The directory of the code sets inside a storage.
extern const TRV_ICHAR TRV_UNICODE_DIRECTORY[];

// [1] TRV_STORED_RANGE_SOURCE -------------------------------------------------------------

// Reads the bytes of one stored object (owned), whose storage must outlive the source. A
// read that the object cannot meet in full is an error; nothing past the object's end is
// ever read.
class TRV_STORED_RANGE_SOURCE : public TRV_RANGE_SOURCE
{
public:
    explicit TRV_STORED_RANGE_SOURCE(std::unique_ptr<TRV_STORED_OBJECT_VIEW> object);
    ~TRV_STORED_RANGE_SOURCE() override;

    std::uint32_t Size() override { return size; }
    int Read(std::uint32_t position, void *buffer, std::uint32_t count) override;

private:
    std::unique_ptr<TRV_STORED_OBJECT_VIEW> object;
    std::uint32_t size = 0;
};

// [2] Loading -----------------------------------------------------------------------------

// The range table stored at objectName (a '~' path of storage): its ranges read, its
// values left for their first use. Null when the object cannot be opened or its table is
// damaged, with nothing left open and the reason in *error when given (0 otherwise). The
// table reads from storage as long as it lives.
std::unique_ptr<TRV_RANGE_TABLE> OpenRangeTable(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *objectName,
                                                int *error = nullptr);

// Reads the tables of codeSetName, and of secondaryName when it is neither null nor empty,
// from storage, which keeps its owner and must outlive the tables (tables.storage is left
// alone). 0, or the error:
//   TRV_ENOENT  the code set's directory or one of its three objects is missing;
//   TRV_EINVAL  the name is not a code set's (empty, more than 11 characters, '~', "."
//               or ".."), or a table is damaged (ranges out of order or overlapping, a
//               negative or too large lead-byte count, sizes beyond the object);
//   otherwise   the storage's error.
// A secondary code set whose directory is missing is no error (the tables have no
// secondary ones); one whose directory is there must have both tables. On failure the
// tables are left empty.
int ReadCodeSetTables(TRV_STORAGE_VIEW &storage, const TRV_ICHAR *codeSetName, const TRV_ICHAR *secondaryName,
                      TRV_CODE_SET_TABLES &tables);

// The map of codeSetName (and secondaryName): read from i18nStorage when it is given, open
// and holds the code set; otherwise from "unicode.dat", opened read-only along the search
// path and owned by the map. A map read from i18nStorage reads from it as long as it
// lives, so it must be deleted before that storage. Null when the code set cannot be
// loaded, with the reason (as above, or the error of opening "unicode.dat") in error; a
// map is never made without its primary tables.
std::unique_ptr<TRV_CHARACTER_MAP> LoadCharacterMap(const TRV_ICHAR *codeSetName,
                                                    const TRV_ICHAR *secondaryName,
                                                    TRV_STORAGE_VIEW *i18nStorage, int &error);

// The same with the program's international data file, TRV_INTERNATIONAL::i18nStorage.
std::unique_ptr<TRV_CHARACTER_MAP> LoadCharacterMap(const TRV_ICHAR *codeSetName,
                                                    const TRV_ICHAR *secondaryName, int &error);

// Makes the map of codeSetName the global map, deleting the previous one: 0, or the error
// of LoadCharacterMap, and then the current map stays as it was.
int InstallCodeSetMap(const TRV_ICHAR *codeSetName, const TRV_ICHAR *secondaryName,
                      TRV_STORAGE_VIEW *i18nStorage);
// The same with TRV_INTERNATIONAL::i18nStorage.
int InstallCodeSetMap(const TRV_ICHAR *codeSetName, const TRV_ICHAR *secondaryName);
