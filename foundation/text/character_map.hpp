// The character map between 16-bit characters and the bytes of the hardware code page
// (one byte per character, or two in a double-byte code page), and the one global map.
//
// Sections:
//   [Tables]    what a code set's loader hands a map
//   [Map]       TRV_CHARACTER_MAP: single characters, texts, the global map
//
// A code-page value is a byte, or for a two-byte character lead byte x 256 + trail byte.
// Unmapped characters: a map with range tables gives the tables' default, 32 (a space), in
// both directions; a map over a 256-entry table gives 127 for a character it lacks.
// The control bytes (01h-1Fh but tab, line feed, form feed, carriage return, 14h and 15h;
// and 7Fh) stand for the symbols the display shows for them (U+263A for 01h, U+25BA for
// 10h ...) in the start-up table and in CodePageTable's; a map over range tables gives
// what its tables say, and the generated code sets hold the same symbols (ControlSymbol).
//
// The global map is the built-in code page 850 map until the international start-up
// replaces it by the map of the code set asked for, read from "unicode.dat" or "i18n.dat"
// ("~TRV_INTERNATIONAL~UNICODE~<code set>", objects "toHardware", "toUnicode" and
// "Mapping"). The reading belongs with the storage: it opens each object as a
// TRV_RANGE_SOURCE, builds the tables with TRV_RANGE_TABLE::Open and ReadMapping, and
// hands them to the TRV_CODE_SET_TABLES constructor below.
#pragma once

#include "foundation/root.hpp"
#include "foundation/text/ichar.hpp"
#include "foundation/text/range_table.hpp"

#include <cstdint>
#include <memory>
#include <vector>

// [Tables] -------------------------------------------------------------------------------

// A range of lead bytes (inclusive) that start a two-byte character.
struct TRV_LEAD_RANGE
{
    std::uint8_t first;
    std::uint8_t last;
};

constexpr int TRV_MAX_LEAD_RANGES = 20;

// The parsed tables of one code set (and optionally a secondary one). Every table may be
// null. storage, when set, is the file the tables still read from; the map owns it and
// deletes it after the tables (leave it null for a storage owned elsewhere, such as the
// international data file).
struct TRV_CODE_SET_TABLES
{
    std::unique_ptr<TRV_ROOT> storage; // first: destroyed after the tables reading from it
    std::unique_ptr<TRV_RANGE_TABLE> toHardware;
    std::unique_ptr<TRV_RANGE_TABLE> toUnicode;
    std::unique_ptr<TRV_RANGE_TABLE> toHardware2; // secondary code set, consulted first
    std::unique_ptr<TRV_RANGE_TABLE> toUnicode2;  // secondary code set, consulted last
    int leadRangeCount = 0;
    TRV_LEAD_RANGE leadRanges[TRV_MAX_LEAD_RANGES] = {};
    int error = 0; // a loading error to keep in the map (the map is then of no use)
};

// [Map] ----------------------------------------------------------------------------------

class TRV_CHARACTER_MAP
{
public:
    // Code-set names hold at most 11 characters; longer ones are cut.
    static constexpr int NAME_SIZE = 12;
    // The static buffers of ToHardwareText and ToUnicodeText (terminator included).
    static constexpr int STATIC_TEXT_SIZE = 256;

    // A map over a built-in table byte -> 16-bit character, without range tables; a null
    // table256 gives the map without tables (each character below 256 is the byte of the
    // same value and back). With ownsTables the map deletes table256 (new[]).
    TRV_CHARACTER_MAP(const TRV_ICHAR *codeSetName, const std::uint16_t *table256, int ownsTables);
    // A map over the range tables of a code set. Lead-byte ranges beyond 20, or reversed,
    // make the map's error TRV_EINVAL.
    TRV_CHARACTER_MAP(const TRV_ICHAR *codeSetName, TRV_CODE_SET_TABLES tables);
    virtual ~TRV_CHARACTER_MAP();
    TRV_CHARACTER_MAP(const TRV_CHARACTER_MAP &) = delete;
    TRV_CHARACTER_MAP &operator=(const TRV_CHARACTER_MAP &) = delete;

    // A table byte -> 16-bit character (new[]) for a single-byte code page whose
    // characters are given: its control bytes show the display's symbols, as in the
    // start-up map, and every other byte is the code page's own character.
    static std::uint16_t *CodePageTable(const char16_t characters[256]);
    // The symbol the display shows for a control byte, as the start-up table has it; 0 for
    // any other byte and for one that keeps its control meaning or has no character.
    static TRV_ICHAR ControlSymbol(unsigned byte);

    // Reads a "Mapping" object (i16 count, a negative count read as 1, then count x
    // {u8 first, u8 last}) into tables: 0, the source's error, or TRV_EINVAL for more than
    // 20 ranges, a reversed range or a count beyond the object.
    static int ReadMapping(TRV_RANGE_SOURCE &source, TRV_CODE_SET_TABLES &tables);
    // The stored layout of a "Mapping" object.
    static std::vector<std::uint8_t> EncodeMapping(const TRV_LEAD_RANGE *ranges, int count);

    // The 1- or 2-byte code-page form of ch, zero-terminated, in a static buffer that is
    // valid until the next call.
    const char *ToHardwareChar(TRV_ICHAR ch) const;
    // The number of bytes before the terminator of ToHardwareChar(ch): 0 to 2.
    int HardwareCharLength(TRV_ICHAR ch) const;
    // The character of the code-page character at bytes (zero-terminated, or available
    // bytes long). A lead byte without its trail byte (the text ends, or its terminator
    // follows) is one unmapped character: the byte after the text is never read.
    TRV_ICHAR ToUnicodeChar(const char *bytes) const;
    TRV_ICHAR ToUnicodeChar(const char *bytes, int available) const;
    // 2 when the map has a primary toUnicode table, the first byte lies in a lead-byte
    // range and a trail byte follows (nonzero, within available); else 1.
    int HardwareCharSize(const char *bytes) const;
    int HardwareCharSize(const char *bytes, int available) const;
    bool IsLeadByte(std::uint8_t byte) const;

    // Converts text into buffer of maxBytes bytes (below 0: 2 x length + 1). A character
    // whose bytes would reach maxBytes stops the conversion; when the whole text was
    // converted a zero byte follows. Returns the bytes written, without the zero.
    int ToHardwareInto(char *buffer, const TRV_ICHAR *text, int maxBytes) const;
    // Converts code-page characters into buffer until a zero byte, byteCount bytes (below
    // 0: up to the zero byte) or count characters, advancing by each character's size. A
    // terminator follows when the bytes ended before count characters were written. count
    // below 0 means the bytes' length: the buffer holds that many characters and the
    // terminator, which then always follows. Returns the characters written, without the
    // terminator.
    int ToUnicodeInto(TRV_ICHAR *buffer, const char *bytes, int count, int byteCount = -1) const;
    // The code-page form of text (null gives null) in buffer, which holds capacity bytes
    // (below 0: assumed 2 x length + 1), else in a new buffer of 2 x length + 1 bytes when
    // allocate (the caller frees it with delete[]), else in a static buffer of
    // STATIC_TEXT_SIZE bytes. The result is always terminated, cut when it does not fit.
    char *ToHardwareText(const TRV_ICHAR *text, char *buffer, bool allocate, int capacity = -1) const;
    // The 16-bit form of a code-page text, the same way: buffer of capacity characters
    // (below 0: assumed length + 1), a new buffer of length + 1, or a static buffer of
    // STATIC_TEXT_SIZE characters.
    TRV_ICHAR *ToUnicodeText(const char *bytes, TRV_ICHAR *buffer, bool allocate, int capacity = -1) const;

    // The global map: never null. The built-in start-up map is installed on first use.
    static TRV_CHARACTER_MAP *Global();
    // Makes map (owned from now on) the global map; returns the previous one, which the
    // caller deletes.
    static TRV_CHARACTER_MAP *SetGlobal(TRV_CHARACTER_MAP *map);
    // Deletes the global map (the program's shut-down); the next use installs the
    // start-up map again.
    static void DeleteGlobal();

    int leadRangeCount = 0;
    TRV_LEAD_RANGE leadRanges[TRV_MAX_LEAD_RANGES] = {};
    std::unique_ptr<TRV_ROOT> storage; // destroyed after the tables that read from it
    std::unique_ptr<TRV_RANGE_TABLE> toHardware;
    std::unique_ptr<TRV_RANGE_TABLE> toUnicode;
    std::unique_ptr<TRV_RANGE_TABLE> toHardware2;
    std::unique_ptr<TRV_RANGE_TABLE> toUnicode2;
    const std::uint16_t *table256 = nullptr;
    int ownsTables = 1;
    // The directory separator of paths. On this host it is '/' under every code set (the
    // byte 0x2F, which no code page shows as anything else).
    TRV_ICHAR separator = u'/';
    int error = 0;
    TRV_ICHAR name[NAME_SIZE] = {};

    // A character of table256 with the first byte that shows it.
    struct REVERSE_ENTRY
    {
        std::uint16_t character;
        std::uint8_t byte;
    };

private:
    void SetName(const TRV_ICHAR *codeSetName);
    // The code-page value of ch: a byte, or lead byte x 256 + trail byte. Inline for the
    // remembered ASCII values: a text measured asks for each of its characters.
    unsigned HardwareValue(TRV_ICHAR ch) const;
    // HardwareValue of a character whose value is not remembered, remembering it.
    unsigned HardwareValueToRemember(TRV_ICHAR ch) const;
    unsigned LookUpHardwareValue(TRV_ICHAR ch) const;
    bool NameIsBackslashCurrency() const;
    TRV_ICHAR Unmapped() const;

    // table256 sorted by character, so that ToHardwareChar needs no walk over 256 entries.
    std::vector<REVERSE_ENTRY> reverse;
    // The values of the ASCII characters, looked up once each: every text measured or
    // drawn asks for them, character by character. The tables are the map's from its
    // making on; a value is kept only when its tables were read without an error.
    mutable std::uint16_t asciiValues[0x80] = {};
    mutable std::uint64_t asciiKnown[2] = {};
};

inline unsigned TRV_CHARACTER_MAP::HardwareValue(TRV_ICHAR ch) const
{
    if (ch < 0x80 && (asciiKnown[ch >> 6] >> (ch & 63u) & 1u)) return asciiValues[ch];
    return HardwareValueToRemember(ch);
}

inline int TRV_CHARACTER_MAP::HardwareCharLength(TRV_ICHAR ch) const
{
    const unsigned value = HardwareValue(ch);
    if (value >= 256) return (value & 0xFF) ? 2 : 1;
    return value ? 1 : 0;
}

// Installs a new built-in map ("IBM_850", code page 850 with the display characters of the
// control bytes) as the global map, deleting the previous one.
void InstallStartupCharacterMap();
