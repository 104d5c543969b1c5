// Sections:
//   [Start-up table]  code page 850 with the display characters of the control bytes
//   [Construction]    maps over a 256-entry table or over range tables; "Mapping"
//   [Characters]      ToHardwareChar, ToUnicodeChar, HardwareCharSize
//   [Texts]           the Into and Text converters
//   [Global map]

#include "foundation/text/character_map.hpp"

#include "foundation/errors.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace
{

// [Start-up table] -----------------------------------------------------------------------

// Bytes 0x20-0x7E and 0x80-0xFF are code page 850 as published; the control bytes show
// the symbols the display draws for them, except the ones that keep their control meaning
// (tab, line feed, form feed, carriage return) and 0x14 and 0x15, which have no character.
const std::uint16_t STARTUP_TABLE_850[] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, // 00
    0x25D8, 0x0009, 0x000A, 0x2642, 0x000C, 0x000D, 0x266B, 0x263C, // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x0000, 0x0000, 0x25AC, 0x21A8, // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0, // F8
};
static_assert(sizeof(STARTUP_TABLE_850) / sizeof(STARTUP_TABLE_850[0]) == 256);

// What a map over a 256-entry table gives for a character the table lacks.
constexpr unsigned TABLE256_UNMAPPED = 127;

bool IsControlByte(unsigned byte)
{
    return byte < 0x20 || byte == 0x7F;
}

std::size_t Length(const TRV_ICHAR *text)
{
    std::size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

// 2 x length + 1, the room for a text whose every character takes two bytes.
int DoubleByteRoom(std::size_t length)
{
    const std::size_t room = 2 * length + 1;
    return room > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                            : static_cast<int>(room);
}

bool SameName(const TRV_ICHAR *name, const char *ascii)
{
    for (; *name && *ascii; ++name, ++ascii)
        if (*name != static_cast<unsigned char>(*ascii)) return false;
    return *name == 0 && *ascii == 0;
}

} // namespace

namespace
{

using REVERSE_ENTRY = TRV_CHARACTER_MAP::REVERSE_ENTRY;

std::vector<REVERSE_ENTRY> BuildReverse(const std::uint16_t *table256)
{
    std::vector<REVERSE_ENTRY> entries;
    entries.reserve(256);
    for (int i = 0; i < 256; ++i)
        entries.push_back({table256[i], static_cast<std::uint8_t>(i)});
    // Stable: among equal characters the first byte stays first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const REVERSE_ENTRY &a, const REVERSE_ENTRY &b)
                     { return a.character < b.character; });
    return entries;
}

unsigned ReverseLookup(const std::vector<REVERSE_ENTRY> &entries, TRV_ICHAR ch)
{
    auto it = std::lower_bound(entries.begin(), entries.end(), ch,
                               [](const REVERSE_ENTRY &e, TRV_ICHAR c) { return e.character < c; });
    return it != entries.end() && it->character == ch ? it->byte : TABLE256_UNMAPPED;
}

} // namespace

// [Construction] -------------------------------------------------------------------------

std::uint16_t *TRV_CHARACTER_MAP::CodePageTable(const char16_t characters[256])
{
    auto *table = new std::uint16_t[256];
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = IsControlByte(byte) ? STARTUP_TABLE_850[byte] : characters[byte];
    return table;
}

TRV_ICHAR TRV_CHARACTER_MAP::ControlSymbol(unsigned byte)
{
    if (!IsControlByte(byte)) return 0;
    const TRV_ICHAR ch = STARTUP_TABLE_850[byte];
    return ch >= 0x20 ? ch : 0;
}

void TRV_CHARACTER_MAP::SetName(const TRV_ICHAR *codeSetName)
{
    int i = 0;
    if (codeSetName)
        for (; i < NAME_SIZE - 1 && codeSetName[i]; ++i)
            name[i] = codeSetName[i];
    name[i] = 0;
}

bool TRV_CHARACTER_MAP::NameIsBackslashCurrency() const
{
    // Code sets whose byte 0x5C shows a currency sign: a '\' kept as 0x5C there.
    return SameName(name, "IBM_932") || SameName(name, "IBM_942") || SameName(name, "IBM_949");
}

TRV_CHARACTER_MAP::TRV_CHARACTER_MAP(const TRV_ICHAR *codeSetName, const std::uint16_t *table, int owns)
    : table256(table), ownsTables(owns)
{
    SetName(codeSetName);
    if (table256) reverse = BuildReverse(table256);
}

TRV_CHARACTER_MAP::TRV_CHARACTER_MAP(const TRV_ICHAR *codeSetName, TRV_CODE_SET_TABLES tables)
    : storage(std::move(tables.storage)), toHardware(std::move(tables.toHardware)),
      toUnicode(std::move(tables.toUnicode)), toHardware2(std::move(tables.toHardware2)),
      toUnicode2(std::move(tables.toUnicode2)), ownsTables(1), error(tables.error)
{
    SetName(codeSetName);
    if (tables.leadRangeCount < 0 || tables.leadRangeCount > TRV_MAX_LEAD_RANGES)
    {
        error = TRV_EINVAL;
        return;
    }
    for (int i = 0; i < tables.leadRangeCount; ++i)
    {
        if (tables.leadRanges[i].first > tables.leadRanges[i].last)
        {
            error = TRV_EINVAL;
            return;
        }
        leadRanges[i] = tables.leadRanges[i];
    }
    leadRangeCount = tables.leadRangeCount;
}

TRV_CHARACTER_MAP::~TRV_CHARACTER_MAP()
{
    if (ownsTables) delete[] table256;
    // The range tables go before the storage they read from (member order).
}

int TRV_CHARACTER_MAP::ReadMapping(TRV_RANGE_SOURCE &source, TRV_CODE_SET_TABLES &tables)
{
    std::uint8_t header[2];
    if (source.Size() < sizeof header) return TRV_EINVAL;
    if (const int failure = source.Read(0, header, sizeof header)) return failure;
    int count = static_cast<std::int16_t>(header[0] | header[1] << 8);
    if (count < 0) count = 1;
    if (count > TRV_MAX_LEAD_RANGES || 2u + 2u * count > source.Size()) return TRV_EINVAL;
    std::uint8_t bytes[2 * TRV_MAX_LEAD_RANGES];
    if (count)
        if (const int failure = source.Read(2, bytes, 2u * count)) return failure;
    for (int i = 0; i < count; ++i)
    {
        if (bytes[2 * i] > bytes[2 * i + 1]) return TRV_EINVAL;
        tables.leadRanges[i] = {bytes[2 * i], bytes[2 * i + 1]};
    }
    tables.leadRangeCount = count;
    return 0;
}

std::vector<std::uint8_t> TRV_CHARACTER_MAP::EncodeMapping(const TRV_LEAD_RANGE *ranges, int count)
{
    std::vector<std::uint8_t> out = {static_cast<std::uint8_t>(count & 0xFF),
                                     static_cast<std::uint8_t>((count >> 8) & 0xFF)};
    for (int i = 0; i < count; ++i)
    {
        out.push_back(ranges[i].first);
        out.push_back(ranges[i].last);
    }
    return out;
}

// [Characters] ---------------------------------------------------------------------------

TRV_ICHAR TRV_CHARACTER_MAP::Unmapped() const
{
    return toUnicode ? toUnicode->defaultValue : TRV_RANGE_TABLE::DEFAULT_VALUE;
}

bool TRV_CHARACTER_MAP::IsLeadByte(std::uint8_t byte) const
{
    for (int i = 0; i < leadRangeCount; ++i)
        if (byte >= leadRanges[i].first && byte <= leadRanges[i].last) return true;
    return false;
}

unsigned TRV_CHARACTER_MAP::HardwareValueToRemember(TRV_ICHAR ch) const
{
    if (ch >= 0x80) return LookUpHardwareValue(ch);
    const std::uint64_t bit = std::uint64_t{1} << (ch & 63u);
    std::uint64_t &known = asciiKnown[ch >> 6];
    const unsigned value = LookUpHardwareValue(ch);
    if ((!toHardware || toHardware->error == 0) && (!toHardware2 || toHardware2->error == 0))
    {
        asciiValues[ch] = static_cast<std::uint16_t>(value);
        known |= bit;
    }
    return value;
}

unsigned TRV_CHARACTER_MAP::LookUpHardwareValue(TRV_ICHAR ch) const
{
    if (!toHardware && !toHardware2)
    {
        if (table256) return ReverseLookup(reverse, ch);
        // No table at all: the characters below 256 are their own bytes. The low byte of
        // a larger character would alias an unrelated one (U+0141 as 'A') or end the text
        // (U+0100 as 0), so those take the replacement byte.
        return ch <= 0xFF ? ch : TABLE256_UNMAPPED;
    }
    if (toHardware2)
    {
        const unsigned value = toHardware2->Lookup(ch);
        if (value != toHardware2->defaultValue) return value;
    }
    if (!toHardware) return TABLE256_UNMAPPED;
    const unsigned value = toHardware->Lookup(ch);
    if (value == toHardware->defaultValue && ch == u'\\' && NameIsBackslashCurrency()) return 0x5C;
    return value;
}

const char *TRV_CHARACTER_MAP::ToHardwareChar(TRV_ICHAR ch) const
{
    static char bytes[3];
    const unsigned value = HardwareValue(ch);
    if (value >= 256)
    {
        bytes[0] = static_cast<char>(value >> 8);
        bytes[1] = static_cast<char>(value & 0xFF);
        bytes[2] = 0;
    }
    else
    {
        bytes[0] = static_cast<char>(value);
        bytes[1] = 0;
    }
    return bytes;
}

int TRV_CHARACTER_MAP::HardwareCharSize(const char *bytes) const
{
    return HardwareCharSize(bytes, -1);
}

int TRV_CHARACTER_MAP::HardwareCharSize(const char *bytes, int available) const
{
    if (!toUnicode || !IsLeadByte(static_cast<std::uint8_t>(bytes[0]))) return 1;
    // Pre: the lead byte has been read. The trail byte is looked at only when it exists.
    if ((available >= 0 && available < 2) || bytes[1] == 0) return 1;
    return 2;
}

TRV_ICHAR TRV_CHARACTER_MAP::ToUnicodeChar(const char *bytes) const
{
    return ToUnicodeChar(bytes, -1);
}

TRV_ICHAR TRV_CHARACTER_MAP::ToUnicodeChar(const char *bytes, int available) const
{
    const auto first = static_cast<std::uint8_t>(bytes[0]);
    if (!toUnicode && !toUnicode2) return table256 ? table256[first] : first;
    const int size = HardwareCharSize(bytes, available);
    if (size == 1 && toUnicode && IsLeadByte(first))
        return Unmapped(); // a lead byte whose trail byte is missing
    const std::uint16_t code =
        size == 2 ? static_cast<std::uint16_t>(first << 8 | static_cast<std::uint8_t>(bytes[1])) : first;
    if (toUnicode)
    {
        const std::uint16_t value = toUnicode->Lookup(code);
        if (value != toUnicode->defaultValue) return value;
    }
    if (toUnicode2) return toUnicode2->Lookup(code);
    return Unmapped();
}

// [Texts] --------------------------------------------------------------------------------

int TRV_CHARACTER_MAP::ToHardwareInto(char *buffer, const TRV_ICHAR *text, int maxBytes) const
{
    if (maxBytes < 0) maxBytes = DoubleByteRoom(Length(text));
    int i = 0;
    for (; *text; ++text)
    {
        const unsigned value = HardwareValue(*text);
        const int size = value >= 256 ? 2 : 1;
        if (i + size >= maxBytes) return i; // no room for this character and a terminator: no terminator
        if (size == 2) buffer[i++] = static_cast<char>(value >> 8);
        buffer[i++] = static_cast<char>(value & 0xFF);
    }
    if (i < maxBytes) buffer[i] = 0;
    return i;
}

int TRV_CHARACTER_MAP::ToUnicodeInto(TRV_ICHAR *buffer, const char *bytes, int count, int byteCount) const
{
    // count below 0: the buffer has room for every character of the bytes and the
    // terminator, so the result is always terminated.
    const bool toTheEnd = count < 0;
    int position = 0;
    int n = 0;
    while (toTheEnd || n < count)
    {
        const int available = byteCount < 0 ? -1 : byteCount - position;
        if (available == 0 || bytes[position] == 0)
        {
            buffer[n] = 0;
            return n;
        }
        const int size = HardwareCharSize(bytes + position, available);
        buffer[n++] = ToUnicodeChar(bytes + position, available);
        position += size;
    }
    return n;
}

namespace
{

// The target of a text conversion: the caller's buffer (capacity below 0: assumed to
// hold need), else a new buffer of need when allocate, else the static buffer. Null when
// the allocation fails; room receives the target's size.
template <typename CHAR, int STATIC_SIZE>
CHAR *ConversionTarget(CHAR *buffer, int capacity, bool allocate, int need, CHAR (&staticBuffer)[STATIC_SIZE],
                       int &room)
{
    if (buffer)
    {
        room = capacity >= 0 ? capacity : need;
        return buffer;
    }
    if (allocate)
    {
        room = need;
        return new (std::nothrow) CHAR[static_cast<std::size_t>(need)];
    }
    room = STATIC_SIZE;
    return staticBuffer;
}

} // namespace

char *TRV_CHARACTER_MAP::ToHardwareText(const TRV_ICHAR *text, char *buffer, bool allocate,
                                        int capacity) const
{
    static char staticBuffer[STATIC_TEXT_SIZE];
    if (!text) return nullptr;
    int room = 0;
    buffer = ConversionTarget(buffer, capacity, allocate, DoubleByteRoom(Length(text)), staticBuffer, room);
    if (!buffer || room <= 0) return buffer;
    buffer[ToHardwareInto(buffer, text, room)] = 0; // terminated also when cut
    return buffer;
}

TRV_ICHAR *TRV_CHARACTER_MAP::ToUnicodeText(const char *bytes, TRV_ICHAR *buffer, bool allocate,
                                            int capacity) const
{
    static TRV_ICHAR staticBuffer[STATIC_TEXT_SIZE];
    if (!bytes) return nullptr;
    const std::size_t length = std::strlen(bytes);
    const int need = length + 1 > static_cast<std::size_t>(std::numeric_limits<int>::max())
                         ? std::numeric_limits<int>::max()
                         : static_cast<int>(length + 1);
    int room = 0;
    buffer = ConversionTarget(buffer, capacity, allocate, need, staticBuffer, room);
    if (!buffer || room <= 0) return buffer;
    buffer[ToUnicodeInto(buffer, bytes, room - 1)] = 0;
    return buffer;
}

// [Global map] ---------------------------------------------------------------------------

namespace
{
TRV_CHARACTER_MAP *globalMap = nullptr;
}

TRV_CHARACTER_MAP *TRV_CHARACTER_MAP::Global()
{
    if (!globalMap) globalMap = new TRV_CHARACTER_MAP(u"IBM_850", STARTUP_TABLE_850, 0);
    return globalMap;
}

TRV_CHARACTER_MAP *TRV_CHARACTER_MAP::SetGlobal(TRV_CHARACTER_MAP *map)
{
    TRV_CHARACTER_MAP *previous = globalMap;
    globalMap = map;
    return previous;
}

void TRV_CHARACTER_MAP::DeleteGlobal()
{
    delete SetGlobal(nullptr);
}

void InstallStartupCharacterMap()
{
    delete TRV_CHARACTER_MAP::SetGlobal(new TRV_CHARACTER_MAP(u"IBM_850", STARTUP_TABLE_850, 0));
}
