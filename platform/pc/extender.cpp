/*
 * Turns the extender's calls into calls on the single virtual PC that Pc() returns; nothing is
 * kept here, so vectors, blocks and devices live in that object. Native pointers go back to linear
 * addresses through LinearOf, which decides whether a call concerns the image at all. Results go
 * to the reference arguments only on success, and the returned number tells whether the extender's
 * service worked, not whether an interrupt handler was satisfied.
 */
#include "platform/pc/extender.hpp"

#include "platform/pc/pc.hpp"

namespace platform
{

void Interrupt(std::uint8_t number, REGISTERS &registers)
{
    Pc().Interrupt(number, registers);
}

// Answers 0 even when no handler took the interrupt; the caller learns of that from the carry flag
// in the registers.
int DosRealIntr(std::uint8_t number, REGISTERS &registers)
{
    Pc().RealInterrupt(number, registers);
    return EXTENDER_OK;
}

int DosRealFarCall(REAL_POINTER address, REGISTERS &registers)
{
    Pc().FarCall(address, registers);
    return EXTENDER_OK;
}

// A size of 0 is checked as one byte. Segment FFFFh starts at FFFF0h, so 10010h bytes still fit
// below the image's end and 10011h fail with error 9, leaving the pointer as it was.
int DOSMAPREALSEG(std::uint16_t segment, std::uint32_t size, std::uint8_t *&pointer)
{
    std::uint8_t *p = Pc().Address(segment, 0, size == 0 ? 1 : size);
    if (!p) return EXTENDER_BAD_ADDRESS;
    pointer = p;
    return EXTENDER_OK;
}

// A request for 0 bytes still takes one paragraph, so each block has a segment of its own to free
// later.
int DOSALLOCREALSEG(std::uint32_t size, std::uint16_t &segment, std::uint8_t *&pointer)
{
    std::uint16_t found = 0;
    if (!Pc().AllocateReal(size, found)) return EXTENDER_NO_MEMORY;
    segment = found;
    pointer = Pc().Address(found, 0);
    return EXTENDER_OK;
}

// Only the pointer to a block's first byte frees it. The cast wraps paragraphs 10000h to 10FFFh to
// 0 to FFFh, below the arena's start at 1000h, so a pointer above 1 MiB matches no block.
int DOSFREESEG(std::uint8_t *pointer)
{
    std::uint32_t linear = 0;
    if (!Pc().LinearOf(pointer, linear) || linear % 16 != 0 ||
        !Pc().FreeReal(static_cast<std::uint16_t>(linear / 16)))
        return EXTENDER_BAD_ADDRESS;
    return EXTENDER_OK;
}

// Checks only the addressed byte; a caller that reads further has to know the length itself.
int DOSREALTOPROT(REAL_POINTER address, std::uint8_t *&pointer)
{
    std::uint8_t *p = Pc().Address(RealSegment(address), RealOffset(address));
    if (!p) return EXTENDER_BAD_ADDRESS;
    pointer = p;
    return EXTENDER_OK;
}

int DOSGETSEGDESC(const void *pointer, SEGMENT_DESCRIPTOR &descriptor)
{
    std::uint32_t linear = 0;
    if (!Pc().LinearOf(pointer, linear)) return EXTENDER_BAD_ADDRESS;
    // Without an allocated block at exactly this address the descriptor spans 64 KiB. A pointer
    // into the middle of a block also gets this default, not the rest of the block.
    std::uint32_t size = 0x10000;
    if (linear % 16 == 0 && linear / 16 <= 0xFFFF)
        if (const std::uint32_t block = Pc().RealBlockSize(static_cast<std::uint16_t>(linear / 16)))
            size = block;
    // Keeps the limit inside the image: at 10FFF0h the 64 KiB shrink to 16 bytes, limit 15.
    // LinearOf has put the address below the image's end, so the size stays at least 1 and the
    // limit cannot wrap.
    if (size > IMAGE_SIZE - linear) size = IMAGE_SIZE - linear;
    descriptor.base = linear;
    descriptor.limit = size - 1;
    return EXTENDER_OK;
}

int DOSCREATEDSALIAS(void *code, void *&data)
{
    data = code;
    return EXTENDER_OK;
}

int DOSGETPROTVEC(std::uint8_t number, PROTECTED_ROUTINE &handler)
{
    handler = Pc().ProtectedVector(number);
    return EXTENDER_OK;
}

// The old handler is read before the new one replaces it. A null handler makes Interrupt pass the
// call down to real mode again.
int DOSSETPROTVEC(std::uint8_t number, PROTECTED_ROUTINE handler, PROTECTED_ROUTINE *previous)
{
    if (previous) *previous = Pc().ProtectedVector(number);
    Pc().SetProtectedVector(number, handler);
    return EXTENDER_OK;
}

int DOSGETREALVEC(std::uint8_t number, REAL_POINTER &handler)
{
    handler = Pc().RealVector(number);
    return EXTENDER_OK;
}

int DOSSETREALPROTVEC(std::uint8_t number, PROTECTED_ROUTINE protectedHandler, REAL_POINTER realHandler,
                      PROTECTED_ROUTINE *previousProtected, REAL_POINTER *previousReal)
{
    // Both old vectors are taken before either changes, so a caller can restore the pair. Either
    // result pointer may be null.
    if (previousProtected) *previousProtected = Pc().ProtectedVector(number);
    if (previousReal) *previousReal = Pc().RealVector(number);
    Pc().SetProtectedVector(number, protectedHandler);
    Pc().SetRealVector(number, realHandler);
    return EXTENDER_OK;
}

// The stub stands for the interrupt number, not for this handler: a later DOSSETPROTVEC on the
// same number also changes where real-mode calls arrive.
int DOSSETPASSTOPROTVEC(std::uint8_t number, PROTECTED_ROUTINE handler, PROTECTED_ROUTINE *previousProtected,
                        REAL_POINTER *previousReal)
{
    return DOSSETREALPROTVEC(number, handler, VIRTUAL_PC::PassUpAddress(number), previousProtected,
                             previousReal);
}

int DOSGETSAVEDPROTVEC(std::uint8_t number, PROTECTED_ROUTINE &handler)
{
    handler = Pc().SavedProtectedVector(number);
    return EXTENDER_OK;
}

int EFI_INSTCRITERR(PROTECTED_ROUTINE handler, PROTECTED_ROUTINE *previous)
{
    if (previous) *previous = Pc().criticalErrorHandler;
    Pc().criticalErrorHandler = handler;
    return EXTENDER_OK;
}

std::uint8_t PortIn(std::uint16_t port)
{
    return Pc().In(port);
}

void PortOut(std::uint16_t port, std::uint8_t value)
{
    Pc().Out(port, value);
}

// Two separate port writes, low byte first, so an index is selected before its data arrives: 0F02h
// to 3C4h sends 02h to 3C4h, then 0Fh to 3C5h.
void PortOutWord(std::uint16_t port, std::uint16_t value)
{
    Pc().Out(port, static_cast<std::uint8_t>(value & 0xFF));
    Pc().Out(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}

std::uint8_t ReadMemory(const std::uint8_t *address)
{
    std::uint32_t linear = 0;
    if (Pc().LinearOf(address, linear)) return Pc().ReadMemory(linear);
    return *address;
}

void WriteMemory(std::uint8_t *address, std::uint8_t value)
{
    std::uint32_t linear = 0;
    if (Pc().LinearOf(address, linear))
        Pc().WriteMemory(linear, value);
    else
        *address = value;
}

std::uint16_t ReadMemoryWord(const std::uint8_t *address)
{
    // The low byte is read in its own statement because C++ does not fix the order in which the
    // operands of | are evaluated, and a device may react to the order of reads.
    const std::uint8_t low = ReadMemory(address);
    return static_cast<std::uint16_t>(low | ReadMemory(address + 1) << 8);
}

void WriteMemoryWord(std::uint8_t *address, std::uint16_t value)
{
    WriteMemory(address, static_cast<std::uint8_t>(value & 0xFF));
    WriteMemory(address + 1, static_cast<std::uint8_t>(value >> 8));
}

void ReadMemoryBlock(const std::uint8_t *address, std::uint8_t *buffer, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        buffer[i] = ReadMemory(address + i);
}

// The buffer is read as plain memory, so bytes that come from a device must first be fetched with
// ReadMemoryBlock. Bytes go out in ascending order, one device access each.
void WriteMemoryBlock(std::uint8_t *address, const std::uint8_t *buffer, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        WriteMemory(address + i, buffer[i]);
}

void FillMemory(std::uint8_t *address, std::uint8_t value, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        WriteMemory(address + i, value);
}

} // namespace platform
