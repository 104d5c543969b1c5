/*
 * Keeps the machine's memory in one zeroed image and dispatches interrupts, far calls, port
 * accesses and host input to registered native routines and devices. Real-mode vectors are stored
 * in the image itself, and a call is routed by comparing the vector's address with the stub areas;
 * no machine code is executed. Reset must come before the pieces install themselves, because it
 * drops all handlers, devices and the host. Input is queued by Post while the host is polled, then
 * handed on by Deliver, which leaves whatever cannot be taken yet at the front of the queue.
 */
#include "platform/pc/pc.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace platform
{

namespace
{

// The opcode stored at the start of each stub. Dispatch looks only at the stub's address, not at
// this byte.
constexpr std::uint8_t IRET = 0xCF;

} // namespace

// Falls back to calloc when the mapping fails; both give zeroed memory, and `mapped` records which
// way it must be released.
VIRTUAL_PC::ZERO_PAGES::ZERO_PAGES(std::size_t size) : length(size)
{
    void *pages = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    mapped = pages != MAP_FAILED;
    bytes = mapped ? static_cast<std::uint8_t *>(pages) : static_cast<std::uint8_t *>(std::calloc(size, 1));
    if (!bytes) std::abort(); // no machine without its memory
}

VIRTUAL_PC::ZERO_PAGES::~ZERO_PAGES()
{
    if (mapped)
        ::munmap(bytes, length);
    else
        std::free(bytes);
}

// The memory stays at the same address in both cases, so native pointers into the image still
// point into it afterwards, but read zeros.
void VIRTUAL_PC::ZERO_PAGES::Clear()
{
    // Private anonymous pages given back read as zeros again.
    if (!mapped || ::madvise(bytes, length, MADV_DONTNEED) != 0) std::memset(bytes, 0, length);
}

VIRTUAL_PC::VIRTUAL_PC() : image(IMAGE_SIZE)
{
    Reset();
}

// The image is cleared before the vectors are written, since the interrupt table lies in it.
// Devices, host and hardware are only forgotten, not deleted: the PC does not own them.
void VIRTUAL_PC::Reset()
{
    image.Clear();
    realBlocks.clear();
    portDevices.clear();
    memoryDevices.clear();
    unexpected.clear();
    pending.clear();
    host = nullptr;
    hardware = nullptr;
    criticalErrorHandler = nullptr;
    farRoutines.clear();
    delivering = false;
    // The counter is an int because an 8-bit one would wrap before reaching 256. For interrupt 10h
    // the vector at 0000:0040 gets F000:E040, and the pass-up stub lies at 0050:0040.
    for (int n = 0; n < 256; ++n)
    {
        builtIn[n] = nullptr;
        protectedVectors[n] = nullptr;
        const auto number = static_cast<std::uint8_t>(n);
        SetRealVector(number, BuiltInAddress(number));
        SetByte(BIOS_ROM_SEGMENT, static_cast<std::uint16_t>(BUILT_IN_STUBS_OFFSET + 4 * n), IRET);
        SetByte(PASS_UP_SEGMENT, static_cast<std::uint16_t>(4 * n), IRET);
    }
    // The video BIOS ROM carries the option-ROM signature and its size in 512-byte
    // blocks, and nothing a chip probe would recognise.
    SetByte(VIDEO_ROM_SEGMENT, 0, 0x55);
    SetByte(VIDEO_ROM_SEGMENT, 1, 0xAA);
    // 8000h / 512 gives 40h blocks.
    SetByte(VIDEO_ROM_SEGMENT, 2, static_cast<std::uint8_t>(VIDEO_ROM_SIZE / 512));
}

// [SECTION] Memory

std::uint8_t *VIRTUAL_PC::Linear(std::uint32_t linear, std::uint32_t size)
{
    // The size is compared with the space left instead of adding it to the address, which could
    // overflow 32 bits.
    if (linear > IMAGE_SIZE || size > IMAGE_SIZE - linear) return nullptr;
    return image.data() + linear;
}

std::uint8_t *VIRTUAL_PC::Address(std::uint16_t segment, std::uint16_t offset, std::uint32_t size)
{
    return Linear(LinearAddress(segment, offset), size);
}

// Byte, Word, SetByte and SetWord reach the image directly, even where a memory device is mapped;
// only ReadMemory and WriteMemory consult the devices.
std::uint8_t VIRTUAL_PC::Byte(std::uint16_t segment, std::uint16_t offset) const
{
    return image[LinearAddress(segment, offset)];
}

std::uint16_t VIRTUAL_PC::Word(std::uint16_t segment, std::uint16_t offset) const
{
    // The high byte comes from the next linear address, so a word at offset FFFFh runs on past the
    // segment instead of wrapping to its start.
    const std::uint32_t at = LinearAddress(segment, offset);
    return static_cast<std::uint16_t>(image[at] | (image[at + 1] << 8));
}

void VIRTUAL_PC::SetByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value)
{
    image[LinearAddress(segment, offset)] = value;
}

void VIRTUAL_PC::SetWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value)
{
    const std::uint32_t at = LinearAddress(segment, offset);
    image[at] = static_cast<std::uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

bool VIRTUAL_PC::LinearOf(const void *pointer, std::uint32_t &linear) const
{
    const auto *p = static_cast<const std::uint8_t *>(pointer);
    const std::uint8_t *first = image.data();
    // std::less and std::less_equal order unrelated pointers consistently, which the plain
    // operators do not promise. The address just past the image does not count as inside.
    if (!std::less_equal<const std::uint8_t *>()(first, p) ||
        !std::less<const std::uint8_t *>()(p, first + image.size()))
        return false;
    linear = static_cast<std::uint32_t>(p - first);
    return true;
}

void VIRTUAL_PC::MapMemoryDevice(std::uint32_t first, std::uint32_t size, MEMORY_DEVICE *device)
{
    // A device has one range at most: mapping it again moves it. Where ranges of different devices
    // overlap, the one mapped earlier answers, the reverse of the ports.
    UnmapMemoryDevice(device);
    memoryDevices.push_back(MAPPED_DEVICE{first, size, device});
}

void VIRTUAL_PC::UnmapMemoryDevice(MEMORY_DEVICE *device)
{
    std::erase_if(memoryDevices, [device](const MAPPED_DEVICE &mapped) { return mapped.device == device; });
}

std::uint8_t VIRTUAL_PC::ReadMemory(std::uint32_t linear)
{
    // The unsigned subtraction tests both bounds at once. With a range of 10000h bytes at A0000h,
    // AFFFFh gives FFFFh and matches, while 9FFFFh wraps to FFFFFFFFh and does not.
    for (const MAPPED_DEVICE &mapped : memoryDevices)
        if (linear - mapped.first < mapped.size) return mapped.device->Read(linear);
    return linear < IMAGE_SIZE ? image[linear] : 0xFF;
}

void VIRTUAL_PC::WriteMemory(std::uint32_t linear, std::uint8_t value)
{
    for (const MAPPED_DEVICE &mapped : memoryDevices)
        if (linear - mapped.first < mapped.size)
        {
            // The device takes the byte alone; the image beneath keeps its old content.
            mapped.device->Write(linear, value);
            return;
        }
    if (linear < IMAGE_SIZE) image[linear] = value;
}

// [SECTION] Real-mode memory

bool VIRTUAL_PC::AllocateReal(std::uint32_t bytes, std::uint16_t &segment)
{
    // Rounds up to whole paragraphs: 100 bytes take 7, and 0 bytes take 1.
    const std::uint32_t paragraphs = std::max<std::uint32_t>(1, (bytes + 15) / 16);
    std::uint32_t candidate = REAL_ARENA_FIRST;
    // First fit: the map runs in segment order, so the lowest gap that is large enough wins. With
    // blocks of 10h paragraphs at 1000h and 8 at 1020h, a request for 10h finds the gap at 1010h.
    for (const auto &[start, length] : realBlocks)
    {
        if (start >= candidate && start - candidate >= paragraphs) break;
        candidate = std::max<std::uint32_t>(candidate, start + length);
    }
    // Also reached when no gap between blocks was found, with the candidate just after the last
    // one. The empty arena holds 9000h paragraphs, 576 KiB.
    if (candidate + paragraphs > REAL_ARENA_END) return false;
    segment = static_cast<std::uint16_t>(candidate);
    realBlocks[segment] = paragraphs;
    // A freed block keeps its bytes, so a reused one has to be zeroed here.
    std::memset(image.data() + LinearAddress(segment, 0), 0, paragraphs * 16);
    return true;
}

bool VIRTUAL_PC::FreeReal(std::uint16_t segment)
{
    return realBlocks.erase(segment) == 1;
}

std::uint32_t VIRTUAL_PC::RealBlockSize(std::uint16_t segment) const
{
    const auto found = realBlocks.find(segment);
    return found == realBlocks.end() ? 0 : found->second * 16;
}

// [SECTION] Interrupts and vectors

REAL_POINTER VIRTUAL_PC::BuiltInAddress(std::uint8_t number)
{
    return MakeRealPointer(BIOS_ROM_SEGMENT, static_cast<std::uint16_t>(BUILT_IN_STUBS_OFFSET + 4 * number));
}

// The 256 stubs fill linear 500h to 8FFh, ending just where DOS_DATA_SEGMENT begins.
REAL_POINTER VIRTUAL_PC::PassUpAddress(std::uint8_t number)
{
    return MakeRealPointer(PASS_UP_SEGMENT, static_cast<std::uint16_t>(4 * number));
}

void VIRTUAL_PC::SetBuiltIn(std::uint8_t number, BUILT_IN_HANDLER handler)
{
    builtIn[number] = handler;
}

void VIRTUAL_PC::Interrupt(std::uint8_t number, REGISTERS &registers)
{
    if (protectedVectors[number])
        protectedVectors[number](registers);
    else
        RealInterrupt(number, registers);
}

void VIRTUAL_PC::RealInterrupt(std::uint8_t number, REGISTERS &registers)
{
    // The vector is read from the image on each call, so a program that writes the interrupt table
    // directly changes the routing just as SetRealVector does.
    const REAL_POINTER vector = RealVector(number);
    if (RealSegment(vector) == BIOS_ROM_SEGMENT && RealOffset(vector) >= BUILT_IN_STUBS_OFFSET &&
        (RealOffset(vector) - BUILT_IN_STUBS_OFFSET) % 4 == 0 &&
        RealOffset(vector) < BUILT_IN_STUBS_OFFSET + 4 * 256)
    {
        // The handler is chosen by the stub's address, not by the interrupt called: F000:E084 is
        // 84h / 4 = 21h, even when another interrupt's vector points there. A program can thus
        // move a built-in handler to a different number.
        const auto target = static_cast<std::uint8_t>((RealOffset(vector) - BUILT_IN_STUBS_OFFSET) / 4);
        if (builtIn[target])
        {
            builtIn[target](registers);
            return;
        }
        registers.SetCarry(true);
        Count(UNEXPECTED_CALL::INTERRUPT, number, registers.ax);
        return;
    }
    // A pass-up stub whose protected-mode vector is empty falls through and is counted as
    // real-mode code; it does not go back to the built-in handler, which could otherwise loop.
    if (RealSegment(vector) == PASS_UP_SEGMENT && RealOffset(vector) % 4 == 0 && RealOffset(vector) < 4 * 256)
    {
        const auto target = static_cast<std::uint8_t>(RealOffset(vector) / 4);
        if (protectedVectors[target])
        {
            protectedVectors[target](registers);
            return;
        }
    }
    registers.SetCarry(true);
    Count(UNEXPECTED_CALL::REAL_CODE, number, registers.ax);
}

void VIRTUAL_PC::Raise(std::uint8_t number)
{
    // The handler gets fresh registers, and whatever it returns in them is dropped.
    REGISTERS registers;
    RealInterrupt(number, registers);
}

void VIRTUAL_PC::Unsupported(std::uint8_t number, REGISTERS &registers)
{
    registers.SetCarry(true);
    Count(UNEXPECTED_CALL::FUNCTION, number, registers.ax);
}

PROTECTED_ROUTINE VIRTUAL_PC::ProtectedVector(std::uint8_t number) const
{
    return protectedVectors[number];
}

void VIRTUAL_PC::SetProtectedVector(std::uint8_t number, PROTECTED_ROUTINE routine)
{
    protectedVectors[number] = routine;
}

// The PC starts with no protected-mode handler on any vector; that is what the
// extender saved.
PROTECTED_ROUTINE VIRTUAL_PC::SavedProtectedVector(std::uint8_t) const
{
    return nullptr;
}

REAL_POINTER VIRTUAL_PC::RealVector(std::uint8_t number) const
{
    // Each entry is the offset word followed by the segment word: interrupt 21h has them at
    // 0000:0084 and 0000:0086.
    const auto offset = static_cast<std::uint16_t>(4 * number);
    return MakeRealPointer(Word(0, static_cast<std::uint16_t>(offset + 2)), Word(0, offset));
}

void VIRTUAL_PC::SetRealVector(std::uint8_t number, REAL_POINTER address)
{
    const auto offset = static_cast<std::uint16_t>(4 * number);
    SetWord(0, offset, RealOffset(address));
    SetWord(0, static_cast<std::uint16_t>(offset + 2), RealSegment(address));
}

void VIRTUAL_PC::SetFarRoutine(REAL_POINTER address, BUILT_IN_HANDLER routine)
{
    if (routine)
        farRoutines[address] = routine;
    else
        farRoutines.erase(address);
}

void VIRTUAL_PC::FarCall(REAL_POINTER address, REGISTERS &registers)
{
    const auto found = farRoutines.find(address);
    if (found != farRoutines.end())
    {
        found->second(registers);
        return;
    }
    registers.SetCarry(true);
    // For a far call the record holds the segment in `number` and the offset in `ax`, not an
    // interrupt and its AX.
    Count(UNEXPECTED_CALL::REAL_CODE, RealSegment(address), RealOffset(address));
}

// [SECTION] Ports

void VIRTUAL_PC::AddPortDevice(PORT_DEVICE *device)
{
    // Removing first keeps each device in the list once, and adding it again makes it the latest
    // and so the first asked.
    RemovePortDevice(device);
    portDevices.push_back(device);
}

void VIRTUAL_PC::RemovePortDevice(PORT_DEVICE *device)
{
    portDevices.erase(std::remove(portDevices.begin(), portDevices.end(), device), portDevices.end());
}

std::uint8_t VIRTUAL_PC::In(std::uint16_t port)
{
    std::uint8_t value = 0xFF;
    // Asked from the latest to the earliest; the first that accepts the port ends the search. With
    // none, the read gives FFh and is counted.
    for (auto device = portDevices.rbegin(); device != portDevices.rend(); ++device)
        if ((*device)->In(port, value)) return value;
    Count(UNEXPECTED_CALL::PORT_IN, port, 0);
    return 0xFF;
}

void VIRTUAL_PC::Out(std::uint16_t port, std::uint8_t value)
{
    for (auto device = portDevices.rbegin(); device != portDevices.rend(); ++device)
        if ((*device)->Out(port, value)) return;
    Count(UNEXPECTED_CALL::PORT_OUT, port, value);
}

void VIRTUAL_PC::Count(UNEXPECTED_CALL::KIND kind, std::uint16_t number, std::uint16_t ax)
{
    unexpected.push_back(UNEXPECTED_CALL{kind, number, ax});
}

// [SECTION] Host and input

void VIRTUAL_PC::Attach(HOST *newHost, INPUT_HARDWARE *newHardware)
{
    // Input queued from the previous host is dropped with it. Either argument may be null: without
    // a host nothing is polled, without hardware the queue stays as it is.
    host = newHost;
    hardware = newHardware;
    pending.clear();
}

const char *VIRTUAL_PC::HostSetting(const char *name) const
{
    return host ? host->Setting(name) : std::getenv(name);
}

// Only queues, since the host calls it in the middle of its Poll; Deliver runs after Poll has
// returned.
void VIRTUAL_PC::Post(const HOST_INPUT &input)
{
    pending.push_back(input);
}

void VIRTUAL_PC::PollInput()
{
    if (!host) return;
    Take(true);
}

void VIRTUAL_PC::WaitForInput(int timeoutMilliseconds)
{
    if (!host) return;
    // The screen is shown before blocking, so the user sees the program's latest output while it
    // waits.
    host->Present();
    // A mouse report left in the queue also prevents blocking, so the call returns and the program
    // can go on to PollInput, which can deliver it.
    if (pending.empty() && !(hardware && hardware->KeyWaiting())) host->WaitForInput(timeoutMilliseconds);
    Take(false);
}

void VIRTUAL_PC::Take(bool mouseReports)
{
    // Needs a host; both callers check for one first.
    host->Present();
    host->Poll(*this);
    Deliver(mouseReports);
}

// Hands on the pending input in order; a key the BIOS buffer cannot take stops the
// delivery, so that nothing overtakes it. The program reads keys and mouse reports from
// two places, keys first: a mouse report waits while a key waits in the BIOS buffer, and
// a key waits behind the mouse reports of the same delivery, which the program reads
// before it looks for keys again.
void VIRTUAL_PC::Deliver(bool mouseReports)
{
    bool mouseDelivered = false;
    // A handler that the delivery runs (a break handler, the mouse call-back) may poll
    // again; the outer delivery goes on with the rest.
    if (delivering) return;
    // Every way out below must clear this flag again, or no later input would be delivered.
    delivering = true;
    while (!pending.empty() && hardware)
    {
        // A copy, because a handler run below may poll again or change the queue before this entry
        // is removed.
        const HOST_INPUT input = pending.front();
        switch (input.kind)
        {
        case HOST_INPUT::KEYSTROKE:
            // With key A, mouse report M and key B queued and the BIOS buffer empty, the first
            // poll delivers A and M waits. Once A has been read, the next poll delivers M and
            // holds B, and the one after that delivers B.
            if (mouseDelivered || !hardware->Keystroke(input.code, input.shift))
            {
                delivering = false;
                return;
            }
            break;
        case HOST_INPUT::SHIFT_STATE:
            // Cannot be refused, but still waits its turn behind an earlier entry that stopped the
            // delivery.
            hardware->ShiftState(input.shift);
            break;
        case HOST_INPUT::MOUSE:
            // Stops everything queued behind the report too, even keys, so that the order is kept
            // during WaitForInput.
            if (!mouseReports || hardware->KeyWaiting())
            {
                delivering = false;
                return;
            }
            hardware->MouseReport(input.buttons, input.dx, input.dy, input.shift);
            mouseDelivered = true;
            break;
        case HOST_INPUT::BREAK:
            // Unlike a key, a break is not held back by a mouse report delivered just before it.
            if (!hardware->Break())
            {
                delivering = false;
                return;
            }
            break;
        case HOST_INPUT::RESIZE:
            hardware->TextSizeChanged();
            break;
        }
        // Removed only once taken; the early returns above leave the refused entry in front for
        // the next delivery.
        pending.pop_front();
    }
    delivering = false;
}

VIRTUAL_PC &Pc()
{
    // Built on the first call, so other code can use it during static initialisation without
    // depending on the order of the source files.
    static VIRTUAL_PC pc;
    return pc;
}

} // namespace platform
