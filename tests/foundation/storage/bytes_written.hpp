// What this process has handed the host to write so far, in bytes: the writes themselves,
// whatever the file system makes of them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

// false where the host does not tell.
inline bool BytesWritten(std::uint64_t &written)
{
    std::FILE *io = std::fopen("/proc/self/io", "r");
    if (!io) return false;
    char key[32];
    unsigned long long value = 0;
    bool found = false;
    while (!found && std::fscanf(io, "%31s %llu", key, &value) == 2)
        if (std::strcmp(key, "wchar:") == 0)
        {
            written = value;
            found = true;
        }
    std::fclose(io);
    return found;
}
