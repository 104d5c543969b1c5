/*
 * Reads the platform clock once, so out and the result agree.
 */
#include "foundation/root.hpp"

#include "platform/clock.hpp"

std::uint32_t StampCurrentTime(const void *, std::uint32_t *out)
{
    // Keeps the low 32 bits: 4294967296, reached in 2106, becomes 0.
    const auto now = static_cast<std::uint32_t>(platform::Clock().UnixSeconds());
    if (out)
        *out = now;
    return now;
}
