// Writing a data file of the build reproducibly.
#include "tools/data_file.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/system_calls.hpp"
#include "platform/clock.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{

// Builds the storage under a temporary name while a fixed clock is installed, then compares the
// result with the present output byte for byte. WriteDataFile drives the steps, and the storage
// object is gone before its file is read back. Each failure path deletes the temporary file and
// returns 1.
bool ReadFile(const std::string &path, std::string &content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::int64_t SourceDateEpoch()
{
    const char *value = std::getenv("SOURCE_DATE_EPOCH");
    if (!value || !*value) return 0;
    char *end = nullptr;
    const long long seconds = std::strtoll(value, &end, 10);
    // Trailing text ("12x" stops at the x), a negative number or one above 0xFFFFFFFF gives 0,
    // like an unset variable.
    return *end == 0 && seconds >= 0 && seconds <= 0xFFFFFFFFll ? seconds : 0;
}

bool WriteStorage(const std::u16string &path, DATA_FILE_BUILDER build)
{
    TRV_STORAGE storage(path.c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    if (storage.error) return false;
    // Commit runs only if build succeeded.
    return build(storage) && storage.Commit(0) == 0;
}

} // namespace

int WriteDataFile(const char *program, const std::string &output, DATA_FILE_BUILDER build)
{
    // The process id keeps concurrent runs for one output from sharing a temporary file.
    const std::string fresh = output + ".new." + std::to_string(::getpid());

    platform::TEST_CLOCK fixed(SourceDateEpoch());
    platform::SetClock(&fixed);
    const bool written = WriteStorage(WidenPath(fresh), build);
    // The clock in use points at a local, so it is unset before any return.
    platform::SetClock(nullptr);
    if (!written)
    {
        std::fprintf(stderr, "%s: cannot write %s\n", program, fresh.c_str());
        OsDelete(WidenPath(fresh).c_str());
        return 1;
    }

    std::string before, after;
    // With no output yet, the first ReadFile fails and control falls through to the rename.
    if (ReadFile(output, before) && ReadFile(fresh, after) && before == after)
    {
        OsDelete(WidenPath(fresh).c_str());
        return 0;
    }
    if (OsRename(WidenPath(fresh).c_str(), WidenPath(output).c_str()) != 0)
    {
        std::fprintf(stderr, "%s: cannot replace %s\n", program, output.c_str());
        OsDelete(WidenPath(fresh).c_str());
        return 1;
    }
    return 0;
}
