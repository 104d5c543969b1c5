// The virtual PC: the memory image of the real-mode areas, the interrupt and vector
// tables, the I/O ports, and the input path from the host to the BIOS and the mouse
// driver.
//
// Sections: addresses of the image; devices the PC dispatches to; the PC itself (memory,
// real-mode memory, interrupts and vectors, ports, unexpected calls, host and input).
//
// Memory. The image is plain memory that pointers reach directly, except where a device
// sits behind an address range (the VGA's window at A0000h, whose planes and latches are
// not bytes of the image): accesses there must go through ReadMemory and WriteMemory
// (and their protected-mode forms in platform/pc/extender.hpp), which hand them to the
// device.
//
// Interrupts. Every interrupt has a protected-mode vector (a native routine, or none)
// and a real-mode vector in the interrupt table at 0000:0000. A protected-mode call
// (Interrupt) runs the protected-mode vector when one is set and otherwise passes the
// call down to real mode, as the extender does. A real-mode call (DosRealIntr) follows
// the real-mode vector: the address of a built-in handler in the BIOS ROM runs that
// handler (the BIOS, DOS and the mouse driver register theirs), a pass-up address made
// by DOSSETPASSTOPROTVEC runs the protected-mode vector. Anything else (an interrupt no
// piece answers, a function a handler does not know, a vector pointing at real-mode code
// the PC cannot run) answers as absent hardware: carry set, and the call is counted in
// Unexpected(), so a test can check that nothing unexpected was called.
#pragma once

#include "platform/host/host.hpp"
#include "platform/pc/registers.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace platform
{

// [SECTION] Addresses of the image
constexpr std::uint32_t IMAGE_SIZE = 0x110000; // 1 MiB and the area above it
constexpr std::uint16_t BIOS_DATA_SEGMENT = 0x0040;
constexpr std::uint16_t PASS_UP_SEGMENT = 0x0050;  // pass-up stubs of the extender
constexpr std::uint16_t DOS_DATA_SEGMENT = 0x0090; // DOS's own tables
constexpr std::uint16_t REAL_ARENA_FIRST = 0x1000; // real-mode memory for DOSALLOCREALSEG
constexpr std::uint16_t REAL_ARENA_END = 0xA000;
constexpr std::uint16_t VGA_WINDOW_SEGMENT = 0xA000;
constexpr std::uint16_t MONO_TEXT_SEGMENT = 0xB000;
constexpr std::uint16_t COLOUR_TEXT_SEGMENT = 0xB800;
constexpr std::uint32_t TEXT_MEMORY_SIZE = 0x8000;
constexpr std::uint16_t VIDEO_ROM_SEGMENT = 0xC000;
constexpr std::uint32_t VIDEO_ROM_SIZE = 0x8000;
constexpr std::uint16_t ROM_FONT_OFFSET = 0x4000; // fonts inside the video ROM
constexpr std::uint32_t ROM_FONT_SIZE = 0x3000;
constexpr std::uint16_t BIOS_ROM_SEGMENT = 0xF000;
constexpr std::uint16_t BUILT_IN_STUBS_OFFSET = 0xE000; // 4 bytes per interrupt

// [SECTION] Devices
using BUILT_IN_HANDLER = void (*)(REGISTERS &registers);

// A device on the I/O ports. Answers false for a port it does not have.
class PORT_DEVICE
{
public:
    virtual bool In(std::uint16_t port, std::uint8_t &value) = 0;
    virtual bool Out(std::uint16_t port, std::uint8_t value) = 0;

    virtual ~PORT_DEVICE() = default;
};

// A device behind a range of the address space. Each access of the processor is one call.
class MEMORY_DEVICE
{
public:
    virtual std::uint8_t Read(std::uint32_t linear) = 0;
    virtual void Write(std::uint32_t linear, std::uint8_t value) = 0;

    virtual ~MEMORY_DEVICE() = default;
};

// Where host input goes: the BIOS keyboard and the mouse driver.
class INPUT_HARDWARE
{
public:
    // False when the BIOS buffer is full; the PC offers the key again later.
    virtual bool Keystroke(std::uint16_t code, std::uint16_t shift) = 0;
    virtual void ShiftState(std::uint16_t shift) = 0;
    virtual void MouseReport(std::uint16_t buttons, std::int16_t dx, std::int16_t dy,
                             std::uint16_t shift) = 0;
    // False when the BIOS buffer is full; the PC offers the break again later.
    virtual bool Break() = 0;
    // Whether a key waits in the BIOS buffer.
    virtual bool KeyWaiting() = 0;
    // The host's text size changed (HOST_INPUT::RESIZE).
    virtual void TextSizeChanged() = 0;

    virtual ~INPUT_HARDWARE() = default;
};

struct UNEXPECTED_CALL
{
    enum KIND : std::uint8_t
    {
        INTERRUPT, // no handler answers the interrupt
        FUNCTION,  // the handler does not know the function (AX as given)
        REAL_CODE, // the real-mode vector points at code the PC cannot run
        PORT_IN,
        PORT_OUT
    };
    KIND kind;
    std::uint16_t number; // interrupt or port
    std::uint16_t ax;     // AX of the call, or the value written to the port
};

// [SECTION] The PC
class VIRTUAL_PC : private INPUT_SINK
{
public:
    VIRTUAL_PC();

    // Power-on state: memory cleared, vectors at the built-in stubs, no handlers, no
    // ports, no host. The pieces install themselves afterwards (platform/host/start.hpp).
    void Reset();

    // Memory. Native pointers into the image; null when the range leaves it.
    std::uint8_t *Address(std::uint16_t segment, std::uint16_t offset, std::uint32_t size = 1);
    std::uint8_t *Linear(std::uint32_t linear, std::uint32_t size = 1);
    std::uint8_t Byte(std::uint16_t segment, std::uint16_t offset) const;
    std::uint16_t Word(std::uint16_t segment, std::uint16_t offset) const;
    void SetByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
    void SetWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);
    // The linear address of a native pointer into the image; false when it is not one.
    bool LinearOf(const void *pointer, std::uint32_t &linear) const;

    // Memory as the processor reaches it: the device behind the address, else the image
    // (outside the image reads give 0xFF and writes are lost).
    void MapMemoryDevice(std::uint32_t first, std::uint32_t size, MEMORY_DEVICE *device);
    void UnmapMemoryDevice(MEMORY_DEVICE *device);
    std::uint8_t ReadMemory(std::uint32_t linear);
    void WriteMemory(std::uint32_t linear, std::uint8_t value);

    // Real-mode memory, in paragraphs of 16 bytes.
    bool AllocateReal(std::uint32_t bytes, std::uint16_t &segment);
    bool FreeReal(std::uint16_t segment);
    // The size of the block starting at that segment; 0 when none does.
    std::uint32_t RealBlockSize(std::uint16_t segment) const;

    // Interrupts and vectors.
    void SetBuiltIn(std::uint8_t number, BUILT_IN_HANDLER handler);
    void Interrupt(std::uint8_t number, REGISTERS &registers);
    void RealInterrupt(std::uint8_t number, REGISTERS &registers);
    // A hardware-raised interrupt (the break keys): the caller's registers are not shown.
    void Raise(std::uint8_t number);
    // A handler's answer to a function it does not know: carry set, counted.
    void Unsupported(std::uint8_t number, REGISTERS &registers);
    PROTECTED_ROUTINE ProtectedVector(std::uint8_t number) const;
    void SetProtectedVector(std::uint8_t number, PROTECTED_ROUTINE routine);
    PROTECTED_ROUTINE SavedProtectedVector(std::uint8_t number) const;
    REAL_POINTER RealVector(std::uint8_t number) const;
    void SetRealVector(std::uint8_t number, REAL_POINTER address);
    static REAL_POINTER BuiltInAddress(std::uint8_t number);
    static REAL_POINTER PassUpAddress(std::uint8_t number);

    // Real-mode far routines the PC can run (DosRealFarCall), such as a VESA window
    // function; null removes one. A far call to any other address is counted.
    void SetFarRoutine(REAL_POINTER address, BUILT_IN_HANDLER routine);
    void FarCall(REAL_POINTER address, REGISTERS &registers);

    // Ports. A later device takes precedence over an earlier one for the same port.
    void AddPortDevice(PORT_DEVICE *device);
    void RemovePortDevice(PORT_DEVICE *device);
    std::uint8_t In(std::uint16_t port);
    void Out(std::uint16_t port, std::uint8_t value);

    // Calls that found no answer since the last Reset or ClearUnexpected.
    const std::vector<UNEXPECTED_CALL> &Unexpected() const { return unexpected; }
    void ClearUnexpected() { unexpected.clear(); }

    // The host and the input path.
    void Attach(HOST *host, INPUT_HARDWARE *hardware);
    HOST *Host() const { return host; }
    // A setting of the machine the PC runs on (HOST::Setting); the program's environment
    // while no host is attached.
    const char *HostSetting(const char *name) const;
    // Shows the screen, takes what the host has and hands on what the BIOS can hold.
    // The program looks for keys here (int 16h) and then reads what the mouse driver
    // reported: keys and mouse reports given together are handed on in turns, so that
    // the program takes each in the order it came.
    void PollInput();
    // Waits for input unless some is pending or a key waits in the BIOS buffer (the
    // host blocks; nothing spins). Keys that came are handed on; mouse reports wait for
    // the program to look for keys, after which it reads them.
    void WaitForInput(int timeoutMilliseconds);
    bool InputPending() const { return !pending.empty(); }

    // The critical-error handler installed with EFI_INSTCRITERR (none by default).
    PROTECTED_ROUTINE criticalErrorHandler = nullptr;

private:
    void Post(const HOST_INPUT &input) override;
    // Shows the screen, takes what the host has and hands it on (Deliver).
    void Take(bool mouseReports);
    void Deliver(bool mouseReports);
    void Count(UNEXPECTED_CALL::KIND kind, std::uint16_t number, std::uint16_t ax);

    // The image: zero pages until written, so that a PC costs only the memory it uses,
    // and a reset gives the pages back.
    class ZERO_PAGES
    {
    public:
        explicit ZERO_PAGES(std::size_t size);
        ~ZERO_PAGES();
        ZERO_PAGES(const ZERO_PAGES &) = delete;
        ZERO_PAGES &operator=(const ZERO_PAGES &) = delete;
        void Clear();
        std::uint8_t *data() const { return bytes; }
        std::size_t size() const { return length; }
        std::uint8_t &operator[](std::size_t at) const { return bytes[at]; }

    private:
        std::uint8_t *bytes;
        std::size_t length;
        bool mapped;
    };
    ZERO_PAGES image;
    std::map<std::uint16_t, std::uint32_t> realBlocks; // segment -> paragraphs
    BUILT_IN_HANDLER builtIn[256];
    PROTECTED_ROUTINE protectedVectors[256];
    std::vector<PORT_DEVICE *> portDevices;
    struct MAPPED_DEVICE
    {
        std::uint32_t first, size;
        MEMORY_DEVICE *device;
    };
    std::vector<MAPPED_DEVICE> memoryDevices;
    std::vector<UNEXPECTED_CALL> unexpected;
    HOST *host = nullptr;
    INPUT_HARDWARE *hardware = nullptr;
    std::deque<HOST_INPUT> pending;
    std::map<REAL_POINTER, BUILT_IN_HANDLER> farRoutines;
    bool delivering = false;
};

// The one virtual PC of the program.
VIRTUAL_PC &Pc();

} // namespace platform
