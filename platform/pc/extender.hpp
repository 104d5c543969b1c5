// The DOS extender's calls, over the virtual PC.
//
// Protected-mode pointers are native pointers into the PC's memory image; a "selector"
// is such a pointer. Every call answers 0 on success or a DOS error number (8: not
// enough memory, 9: not a block or an address outside the image).
#pragma once

#include "platform/pc/registers.hpp"

#include <cstddef>
#include <cstdint>

namespace platform
{

constexpr int EXTENDER_OK = 0;
constexpr int EXTENDER_NO_MEMORY = 8;
constexpr int EXTENDER_BAD_ADDRESS = 9;

// What DOSGETSEGDESC tells about a pointer: its linear address in the real-mode
// address space and the last valid offset from it.
struct SEGMENT_DESCRIPTOR
{
    std::uint32_t base = 0;
    std::uint32_t limit = 0;
};

// A protected-mode software interrupt (the BIOS and driver calls): the protected-mode
// vector when one is installed, else passed down to real mode.
void Interrupt(std::uint8_t number, REGISTERS &registers);
// A real-mode interrupt and a real-mode far call.
int DosRealIntr(std::uint8_t number, REGISTERS &registers);
int DosRealFarCall(REAL_POINTER address, REGISTERS &registers);

// Real-mode memory.
int DOSMAPREALSEG(std::uint16_t segment, std::uint32_t size, std::uint8_t *&pointer);
int DOSALLOCREALSEG(std::uint32_t size, std::uint16_t &segment, std::uint8_t *&pointer);
int DOSFREESEG(std::uint8_t *pointer);
int DOSREALTOPROT(REAL_POINTER address, std::uint8_t *&pointer);
int DOSGETSEGDESC(const void *pointer, SEGMENT_DESCRIPTOR &descriptor);
// A data alias of a code selector: the same native memory.
int DOSCREATEDSALIAS(void *code, void *&data);

// Interrupt vectors. A real-mode vector is a REAL_POINTER; the pass-up vectors that
// DOSSETPASSTOPROTVEC installs send real-mode interrupts to the protected-mode handler.
int DOSGETPROTVEC(std::uint8_t number, PROTECTED_ROUTINE &handler);
int DOSSETPROTVEC(std::uint8_t number, PROTECTED_ROUTINE handler, PROTECTED_ROUTINE *previous);
int DOSGETREALVEC(std::uint8_t number, REAL_POINTER &handler);
int DOSSETREALPROTVEC(std::uint8_t number, PROTECTED_ROUTINE protectedHandler, REAL_POINTER realHandler,
                      PROTECTED_ROUTINE *previousProtected, REAL_POINTER *previousReal);
int DOSSETPASSTOPROTVEC(std::uint8_t number, PROTECTED_ROUTINE handler, PROTECTED_ROUTINE *previousProtected,
                        REAL_POINTER *previousReal);
// The protected-mode vector the extender found when the program started.
int DOSGETSAVEDPROTVEC(std::uint8_t number, PROTECTED_ROUTINE &handler);

// The critical-error hook. The virtual DOS reports every failure to its caller and never
// raises a critical error, so the handler is kept and never called.
int EFI_INSTCRITERR(PROTECTED_ROUTINE handler, PROTECTED_ROUTINE *previous);

// Port input and output. A word goes out as the processor's OUT DX, AX does: the low
// byte to the port, the high byte to the next (index and data of the VGA's registers).
std::uint8_t PortIn(std::uint16_t port);
void PortOut(std::uint16_t port, std::uint8_t value);
void PortOutWord(std::uint16_t port, std::uint16_t value);

// Memory through a protected-mode pointer, one processor access per byte: where a device
// sits behind the address (the VGA's window at A0000h, mapped with DOSMAPREALSEG) the
// device takes the access; any other pointer, into the image or not, is plain memory.
// Video memory is reached only through these. Words are little-endian, low byte first.
std::uint8_t ReadMemory(const std::uint8_t *address);
void WriteMemory(std::uint8_t *address, std::uint8_t value);
std::uint16_t ReadMemoryWord(const std::uint8_t *address);
void WriteMemoryWord(std::uint8_t *address, std::uint16_t value);
void ReadMemoryBlock(const std::uint8_t *address, std::uint8_t *buffer, std::size_t count);
void WriteMemoryBlock(std::uint8_t *address, const std::uint8_t *buffer, std::size_t count);
void FillMemory(std::uint8_t *address, std::uint8_t value, std::size_t count);

} // namespace platform
