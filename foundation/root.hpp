// The data-less root of the library's classes that are not list nodes, and the clock of
// the resource storage.
#pragma once

#include <cstdint>

// Files, storages, stored objects, the search path, the value types, the program object,
// the screens and the input devices derive from it, and every window object has it as
// second base, so any of them can be deleted through a TRV_ROOT pointer.
class TRV_ROOT
{
public:
    TRV_ROOT() = default;
    virtual ~TRV_ROOT() = default;
};

// The current time in seconds since 1970-01-01 00:00 UTC, also stored through out when
// given. The owner is not used; storages pass themselves.
std::uint32_t StampCurrentTime(const void *owner, std::uint32_t *out);
