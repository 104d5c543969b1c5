// What the fuzz tests of the readers of outside data share: mutations from a fixed seed,
// the budget, and the inputs that once failed kept beside each test.
//
// Every input that once crashed or misread is kept in a directory beside its test and
// replayed first. Set TORV_FUZZ_SAVE to a file name to have each input written there
// before it is tried, so that the one that crashed can be kept; TORV_FUZZ_SEED adds to
// the fixed seeds and TORV_FUZZ_ROUNDS multiplies the number of inputs, for longer runs
// by hand. The fixed budget is a few seconds per test in the sanitizer build.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fuzz
{

using BYTES = std::vector<std::uint8_t>;

// The same numbers on every standard library: the raw engine, no distributions.
class MUTATOR
{
public:
    explicit MUTATOR(std::uint32_t seed) : engine(seed) {}

    std::uint32_t Below(std::uint32_t bound) { return bound ? static_cast<std::uint32_t>(engine() % bound) : 0; }

    // A few edits: bit flips, special bytes, 16- and 32-bit numbers, and now and then a
    // cut or a repeated piece. Most of them fall in the first `focus` bytes (0: anywhere),
    // where headers and counts are.
    BYTES Mutate(const BYTES &seed, std::uint32_t focus = 0)
    {
        BYTES bytes = seed;
        const std::uint32_t edits = 1 + Below(6);
        for (std::uint32_t i = 0; i < edits && !bytes.empty(); ++i)
        {
            const auto size = static_cast<std::uint32_t>(bytes.size());
            const std::uint32_t span = focus && Below(4) != 0 ? std::min(focus, size) : size;
            const std::uint32_t at = Below(span);
            static const std::uint8_t SPECIAL[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0xFE, 0x10, 0x40};
            switch (Below(6))
            {
            case 0:
                bytes[at] ^= static_cast<std::uint8_t>(1u << Below(8));
                break;
            case 1:
                bytes[at] = SPECIAL[Below(sizeof SPECIAL)];
                break;
            case 2: // a 16-bit number: sizes, counts, lengths
                bytes[at] = static_cast<std::uint8_t>(engine());
                if (at + 1 < size) bytes[at + 1] = SPECIAL[Below(sizeof SPECIAL)];
                break;
            case 3: // a 32-bit number: offsets
                for (std::uint32_t k = 0; k < 4 && at + k < size; ++k)
                    bytes[at + k] = k < 2 ? static_cast<std::uint8_t>(engine()) : SPECIAL[Below(sizeof SPECIAL)];
                break;
            case 4: // a piece repeated
            {
                const std::uint32_t length = 1 + Below(std::min<std::uint32_t>(16, size - at));
                bytes.insert(bytes.begin() + at, bytes.begin() + at, bytes.begin() + at + length);
                break;
            }
            default:
                bytes[at] = static_cast<std::uint8_t>(engine());
                break;
            }
        }
        if (Below(10) == 0) bytes.resize(Below(static_cast<std::uint32_t>(bytes.size())));
        return bytes;
    }

private:
    std::mt19937 engine;
};

// Edits of a text by the line, for the readers of text files: lines taken out, repeated
// or cut, lines of pieces put in, a first word made one of names, a last line left
// without its line end; now and then byte edits too. Lines end with CR LF.
class TEXT_MUTATOR
{
public:
    explicit TEXT_MUTATOR(std::uint32_t seed) : bytes(seed) {}

    std::uint32_t Below(std::uint32_t bound) { return bytes.Below(bound); }

    BYTES Mutate(const BYTES &seed, const std::vector<std::string> &pieces, const std::vector<std::string> &names)
    {
        std::vector<std::string> lines;
        std::string line;
        for (std::size_t i = 0; i < seed.size(); ++i)
            if (seed[i] == '\r' && i + 1 < seed.size() && seed[i + 1] == '\n')
            {
                lines.push_back(line);
                line.clear();
                ++i;
            }
            else
                line += static_cast<char>(seed[i]);
        if (!line.empty()) lines.push_back(line);
        const std::uint32_t edits = 1 + Below(4);
        for (std::uint32_t i = 0; i < edits; ++i)
        {
            const auto count = static_cast<std::uint32_t>(lines.size());
            const std::uint32_t at = Below(count + 1);
            const auto pick = [this](const std::vector<std::string> &from)
            { return from.empty() ? std::string() : from[Below(static_cast<std::uint32_t>(from.size()))]; };
            switch (Below(7))
            {
            case 0: // a line taken out
                if (at < count) lines.erase(lines.begin() + at);
                break;
            case 1: // a run of lines repeated
                if (at < count)
                {
                    const std::uint32_t length = 1 + Below(std::min<std::uint32_t>(8, count - at));
                    lines.insert(lines.begin() + at, lines.begin() + at, lines.begin() + at + length);
                }
                break;
            case 2: // a line cut short
                if (at < count) lines[at].resize(Below(static_cast<std::uint32_t>(lines[at].size()) + 1));
                break;
            case 3: // the first word of a line another name
                if (at < count)
                {
                    std::string &edited = lines[at];
                    std::size_t from = edited.find_first_not_of(" \t");
                    if (from == std::string::npos) from = edited.size();
                    std::size_t to = edited.find_first_of(" \t", from);
                    if (to == std::string::npos) to = edited.size();
                    edited.replace(from, to - from, pick(names));
                }
                break;
            case 4: // a line of a name, with or without a text
                lines.insert(lines.begin() + at, Below(2) ? pick(names) : pick(names) + " = \"" + pick(pieces) + "\"");
                break;
            default: // a line of a piece
                lines.insert(lines.begin() + at, pick(pieces));
                break;
            }
        }
        BYTES out;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            out.insert(out.end(), lines[i].begin(), lines[i].end());
            if (i + 1 < lines.size() || Below(8) != 0)
            {
                out.push_back('\r');
                out.push_back('\n');
            }
        }
        if (Below(6) == 0 && !out.empty()) out = bytes.Mutate(out);
        return out;
    }

private:
    MUTATOR bytes;
};

inline std::uint32_t EnvironmentNumber(const char *name, std::uint32_t otherwise)
{
    const char *value = std::getenv(name);
    return value && *value ? static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10)) : otherwise;
}

inline std::uint32_t Seed(std::uint32_t fixed)
{
    return fixed + EnvironmentNumber("TORV_FUZZ_SEED", 0);
}

inline int Rounds(int count)
{
    return count * static_cast<int>(EnvironmentNumber("TORV_FUZZ_ROUNDS", 1));
}

inline BYTES ReadFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return BYTES(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path &path, const BYTES &bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void SaveInput(const BYTES &bytes)
{
    if (const char *name = std::getenv("TORV_FUZZ_SAVE")) WriteFile(name, bytes);
}

// The kept inputs of a test: the files of directory (relative to tests/) whose names end
// in extension, in name order.
inline std::vector<std::filesystem::path> Regressions(const std::string &directory, const std::string &extension)
{
    std::vector<std::filesystem::path> found;
    const std::filesystem::path root = std::filesystem::path(TORV_TEST_SOURCE) / directory;
    if (!std::filesystem::is_directory(root)) return found;
    for (const auto &entry : std::filesystem::directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace fuzz
