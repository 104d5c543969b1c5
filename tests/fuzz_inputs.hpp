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
