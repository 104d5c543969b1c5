// The code-set tree of the data files.
//
// Sections:
//   [1] The code sets
//   [2] Reading a converter
//   [3] Writing the tree
#include "tools/code_sets.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/text/code_set_loader.hpp"
#include "foundation/text/range_table.hpp"
#include "platform/dos/code_page.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iconv.h>
#include <map>
#include <string>
#include <vector>

namespace
{

// [1] The code sets -----------------------------------------------------------------------

struct CODE_SET
{
    std::u16string name;   // the directory, "IBM_" and the DOS code page
    const char *converter; // the iconv name of the same code page
};

// Every code page the virtual PC's DOS can report, through the converter its hosts use
// (platform/dos/code_page.hpp): the tables the library loads are the hosts' own.
std::vector<CODE_SET> CodeSets()
{
    std::size_t count = 0;
    const platform::DOS_CODE_PAGE *pages = platform::DosCodePages(count);
    std::vector<CODE_SET> sets;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::string number = std::to_string(pages[i].number);
        sets.push_back(CODE_SET{u"IBM_" + std::u16string(number.begin(), number.end()), pages[i].converter});
    }
    return sets;
}

// [2] Reading a converter -----------------------------------------------------------------

struct CODE_SET_TABLES
{
    std::map<std::uint16_t, std::uint16_t> toHardware;
    std::map<std::uint16_t, std::uint16_t> toUnicode;
    std::vector<TRV_LEAD_RANGE> leadRanges;
};

enum class OUTCOME
{
    DONE,       // the whole input became the output
    INCOMPLETE, // the input ends inside a character: its first byte is a lead byte
    INVALID     // no character of the other side
};

class CONVERTER
{
public:
    CONVERTER(const char *to, const char *from) : handle(iconv_open(to, from)) {}
    ~CONVERTER()
    {
        if (Usable()) iconv_close(handle);
    }
    CONVERTER(const CONVERTER &) = delete;
    CONVERTER &operator=(const CONVERTER &) = delete;

    bool Usable() const { return handle != reinterpret_cast<iconv_t>(-1); }

    OUTCOME Convert(const std::uint8_t *input, std::size_t length, std::vector<std::uint8_t> &output)
    {
        iconv(handle, nullptr, nullptr, nullptr, nullptr); // no state from the last call
        char buffer[16];
        char *in = reinterpret_cast<char *>(const_cast<std::uint8_t *>(input));
        char *out = buffer;
        std::size_t inLeft = length;
        std::size_t outLeft = sizeof buffer;
        if (iconv(handle, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1))
            return errno == EINVAL ? OUTCOME::INCOMPLETE : OUTCOME::INVALID;
        if (iconv(handle, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1))
            return OUTCOME::INVALID;
        output.assign(buffer, out);
        return inLeft == 0 ? OUTCOME::DONE : OUTCOME::INVALID;
    }

private:
    iconv_t handle;
};

// The one 16-bit character of UTF-16LE bytes, or -1 for none or more (or a surrogate).
int SingleCharacter(const std::vector<std::uint8_t> &utf16)
{
    if (utf16.size() != 2) return -1;
    const int ch = utf16[0] | utf16[1] << 8;
    return ch >= 0xD800 && ch <= 0xDFFF ? -1 : ch;
}

// The converters give the control bytes as control characters (some of IBM's swapped
// about) or not at all, while the display draws a symbol for most of them: the tables give
// those bytes the symbols, as the machine's own table does, so that a text holding one
// (a cascade's arrow, U+25BA) is written as its byte and a byte read is the symbol the
// display shows. A symbol that the code set has at a byte of its own keeps that byte.
void ShowControlSymbols(CODE_SET_TABLES &tables)
{
    for (unsigned byte = 0; byte < 0x80; ++byte)
    {
        const TRV_ICHAR symbol = TRV_CHARACTER_MAP::ControlSymbol(byte);
        if (!symbol) continue;
        tables.toUnicode[static_cast<std::uint16_t>(byte)] = symbol;
        tables.toHardware.emplace(symbol, static_cast<std::uint16_t>(byte));
    }
}

bool ReadConverter(const CODE_SET &set, CODE_SET_TABLES &tables)
{
    CONVERTER toUnicode("UTF-16LE", set.converter);
    CONVERTER toHardware(set.converter, "UTF-16LE");
    if (!toUnicode.Usable() || !toHardware.Usable())
    {
        std::fprintf(stderr, "code sets: the C library has no converter %s\n", set.converter);
        return false;
    }

    std::vector<std::uint8_t> out;
    bool lead[256] = {};
    for (int byte = 0; byte < 256; ++byte)
    {
        const std::uint8_t in[1] = {static_cast<std::uint8_t>(byte)};
        const OUTCOME outcome = toUnicode.Convert(in, 1, out);
        if (outcome == OUTCOME::INCOMPLETE)
            lead[byte] = true;
        else if (outcome == OUTCOME::DONE && SingleCharacter(out) >= 0)
            tables.toUnicode[static_cast<std::uint16_t>(byte)] =
                static_cast<std::uint16_t>(SingleCharacter(out));
    }
    for (int first = 0; first < 256; ++first)
    {
        if (!lead[first] || (first > 0 && lead[first - 1])) continue;
        int last = first;
        while (last < 255 && lead[last + 1])
            ++last;
        tables.leadRanges.push_back({static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last)});
        for (int leadByte = first; leadByte <= last; ++leadByte)
            for (int trail = 1; trail < 256; ++trail)
            {
                const std::uint8_t in[2] = {static_cast<std::uint8_t>(leadByte),
                                            static_cast<std::uint8_t>(trail)};
                if (toUnicode.Convert(in, 2, out) == OUTCOME::DONE && SingleCharacter(out) >= 0)
                    tables.toUnicode[static_cast<std::uint16_t>(leadByte << 8 | trail)] =
                        static_cast<std::uint16_t>(SingleCharacter(out));
            }
    }
    if (tables.leadRanges.size() > TRV_MAX_LEAD_RANGES)
    {
        std::fprintf(stderr, "code sets: %s has more lead-byte ranges than a map holds\n", set.converter);
        return false;
    }

    for (int ch = 0; ch < 0x10000; ++ch)
    {
        if (ch >= 0xD800 && ch <= 0xDFFF) continue;
        const std::uint8_t in[2] = {static_cast<std::uint8_t>(ch & 0xFF), static_cast<std::uint8_t>(ch >> 8)};
        if (toHardware.Convert(in, 2, out) != OUTCOME::DONE) continue;
        // One byte, or a lead byte and its trail byte.
        if (out.size() == 1)
            tables.toHardware[static_cast<std::uint16_t>(ch)] = out[0];
        else if (out.size() == 2 && lead[out[0]])
            tables.toHardware[static_cast<std::uint16_t>(ch)] =
                static_cast<std::uint16_t>(out[0] << 8 | out[1]);
    }
    ShowControlSymbols(tables);
    return true;
}

// [3] Writing the tree -----------------------------------------------------------------

bool WriteObject(TRV_STORAGE &storage, const std::u16string &path, const std::vector<std::uint8_t> &bytes)
{
    TRV_STORED_OBJECT object(&storage, path.c_str(), 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    return object.error == 0 && object.WriteBytes(bytes.data(), 1, static_cast<int>(bytes.size())) ==
                                    static_cast<int>(bytes.size());
}

} // namespace

bool WriteCodeSets(TRV_STORAGE &storage)
{
    const std::u16string top = TRV_UNICODE_DIRECTORY;
    // The international directory may be there already; the code sets' must not.
    storage.MakeDirectory(u"~TRV_INTERNATIONAL");
    storage.error = 0;
    if (storage.MakeDirectory(top.c_str()) != 0) return false;
    for (const CODE_SET &set : CodeSets())
    {
        CODE_SET_TABLES tables;
        if (!ReadConverter(set, tables)) return false;
        const std::u16string directory = top + u'~' + set.name;
        if (storage.MakeDirectory(directory.c_str()) != 0 ||
            !WriteObject(storage, directory + u"~toHardware", TRV_RANGE_TABLE::Encode(tables.toHardware)) ||
            !WriteObject(storage, directory + u"~toUnicode", TRV_RANGE_TABLE::Encode(tables.toUnicode)) ||
            !WriteObject(storage, directory + u"~Mapping",
                         TRV_CHARACTER_MAP::EncodeMapping(tables.leadRanges.data(),
                                                          static_cast<int>(tables.leadRanges.size()))))
        {
            std::fprintf(stderr, "code sets: the storage refused the tables of %s\n", set.converter);
            return false;
        }
    }
    return true;
}
