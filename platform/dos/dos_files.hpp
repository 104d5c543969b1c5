// DOS's file functions over the host file system (used by platform/dos/dos.cpp).
#pragma once

#include "platform/pc/registers.hpp"

#include <cstdint>

namespace platform
{

// The buffer a call names: REGISTERS::pointer when set, else segment:offset in the
// image; null when `size` bytes there would leave the image.
std::uint8_t *DosBuffer(REGISTERS &registers, std::uint16_t segment, std::uint16_t offset,
                        std::uint32_t size);

// Closes every handle and forgets every search.
void ResetDosFiles();
// Answers the file, directory and find functions; false for any other function.
bool DosFileFunction(REGISTERS &registers);

} // namespace platform
