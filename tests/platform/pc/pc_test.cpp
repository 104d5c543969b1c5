/*
 * Checks the simulated PC underneath the platform layer: its memory image, the extender's
 * allocation and mapping calls, interrupt vectors, ports and memory devices. The machine is the
 * one shared object behind Pc(), so the fixture resets it before each of its tests. Handlers are
 * plain functions that leave their mark in the registers or in protectedCalls, which shows which
 * of them ran. A request nobody answers is recorded in Unexpected(), and tests check that list for
 * the exact entry or for being empty.
 */
#include "platform/pc/extender.hpp"
#include "platform/pc/pc.hpp"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace
{

using platform::Pc;
using platform::REGISTERS;
using platform::UNEXPECTED_CALL;

class PcTest : public ::testing::Test
{
protected:
    // Without it, vectors, blocks, devices and recorded calls left by one test would reach the
    // next.
    void SetUp() override { Pc().Reset(); }
};

// [SECTION] Memory and the extender's real-mode calls

TEST_F(PcTest, MappedSegmentsAreNativePointersIntoOneImage)
{
    std::uint8_t *bios = nullptr;
    ASSERT_EQ(platform::DOSMAPREALSEG(0x0040, 0x100, bios), 0);
    bios[0x17] = 0x5A;
    EXPECT_EQ(Pc().Byte(0x0040, 0x17), 0x5A);

    // The same byte through a different segment:offset and through DOSREALTOPROT.
    std::uint8_t *alias = nullptr;
    // 0040:0017 is 0x400 + 0x17 = 0x417, the same linear address as 0000:0417.
    ASSERT_EQ(platform::DOSREALTOPROT(platform::MakeRealPointer(0x0000, 0x0417), alias), 0);
    EXPECT_EQ(alias, bios + 0x17);

    // A range that leaves the image is refused.
    std::uint8_t *beyond = nullptr;
    // The range starts at 0xFFFF0 and its length carries it to 0x11FFF0; the pointer stays null.
    EXPECT_NE(platform::DOSMAPREALSEG(0xFFFF, 0x20000, beyond), 0);
    EXPECT_EQ(beyond, nullptr);
}

TEST_F(PcTest, RealMemoryIsAllocatedClearedFreedAndDescribed)
{
    std::uint16_t first = 0, second = 0;
    std::uint8_t *a = nullptr, *b = nullptr;
    ASSERT_EQ(platform::DOSALLOCREALSEG(100, first, a), 0);
    ASSERT_EQ(platform::DOSALLOCREALSEG(16, second, b), 0);
    EXPECT_GE(first, platform::REAL_ARENA_FIRST);
    EXPECT_GE(second, first + 7); // 100 bytes take 7 paragraphs
    EXPECT_EQ(a, Pc().Address(first, 0));
    a[0] = 1;

    platform::SEGMENT_DESCRIPTOR descriptor;
    ASSERT_EQ(platform::DOSGETSEGDESC(a, descriptor), 0);
    EXPECT_EQ(descriptor.base, platform::LinearAddress(first, 0));
    // The limit is the last valid offset of the rounded block, 7 * 16 - 1 = 111, not the 99 of the
    // size asked for.
    EXPECT_EQ(descriptor.limit, 7u * 16 - 1);

    ASSERT_EQ(platform::DOSFREESEG(a), 0);
    EXPECT_NE(platform::DOSFREESEG(a), 0); // not a block any more
    std::uint16_t again = 0;
    // 50 bytes need 4 paragraphs and fit in the 7 just freed; the 1 stored there earlier must be
    // gone.
    ASSERT_EQ(platform::DOSALLOCREALSEG(50, again, a), 0);
    EXPECT_EQ(again, first); // the freed room is used first
    EXPECT_EQ(a[0], 0);

    int outside = 0;
    EXPECT_NE(platform::DOSGETSEGDESC(&outside, descriptor), 0);
    void *data = nullptr;
    EXPECT_EQ(platform::DOSCREATEDSALIAS(b, data), 0);
    EXPECT_EQ(data, b);
}

TEST_F(PcTest, RealMemoryRunsOut)
{
    std::uint16_t segment = 0;
    std::uint8_t *p = nullptr;
    EXPECT_EQ(platform::DOSALLOCREALSEG(0x90000, segment, p), 0); // 576 KiB fit
    EXPECT_EQ(platform::DOSALLOCREALSEG(16, segment, p), platform::EXTENDER_NO_MEMORY);
}

// [SECTION] Interrupts and vectors

int protectedCalls = 0;
void CountingHandler(REGISTERS &registers)
{
    // AX is left alone, so a caller can tell this handler from AnsweringBuiltIn, which sets it.
    ++protectedCalls;
    registers.bx = 0x1234;
}

void AnsweringBuiltIn(REGISTERS &registers)
{
    registers.ax = 0xBEEF;
}

TEST_F(PcTest, ProtectedCallsPassDownUnlessAVectorIsInstalled)
{
    protectedCalls = 0;
    Pc().SetBuiltIn(0x60, AnsweringBuiltIn);
    REGISTERS registers;
    platform::Interrupt(0x60, registers);
    EXPECT_EQ(registers.ax, 0xBEEF);

    // Starts as a real handler so that the null below proves the call wrote it: no protected
    // vector was set before.
    platform::PROTECTED_ROUTINE previous = AnsweringBuiltIn;
    ASSERT_EQ(platform::DOSSETPROTVEC(0x60, CountingHandler, &previous), 0);
    EXPECT_EQ(previous, nullptr);
    // Clears the 0xBEEF of the first call, which would otherwise look like the built-in handler
    // having run again.
    registers = REGISTERS{};
    platform::Interrupt(0x60, registers);
    EXPECT_EQ(protectedCalls, 1);
    EXPECT_EQ(registers.ax, 0); // the built-in handler was not reached
    // A real-mode call still follows the real-mode vector.
    platform::DosRealIntr(0x60, registers);
    EXPECT_EQ(registers.ax, 0xBEEF);
    EXPECT_TRUE(Pc().Unexpected().empty());
}

TEST_F(PcTest, PassUpVectorsBringRealModeInterruptsToTheProtectedHandler)
{
    protectedCalls = 0;
    platform::PROTECTED_ROUTINE oldProtected = CountingHandler;
    platform::REAL_POINTER oldReal = 0;
    // Installs the protected handler, redirects the real-mode vector to it and hands back the old
    // pair, which the test needs to restore them.
    ASSERT_EQ(platform::DOSSETPASSTOPROTVEC(0x1B, CountingHandler, &oldProtected, &oldReal), 0);
    EXPECT_EQ(oldProtected, nullptr);
    EXPECT_EQ(oldReal, platform::VIRTUAL_PC::BuiltInAddress(0x1B));

    Pc().Raise(0x1B);
    EXPECT_EQ(protectedCalls, 1);

    // Putting both vectors back restores the real-mode vector exactly.
    ASSERT_EQ(platform::DOSSETREALPROTVEC(0x1B, oldProtected, oldReal, nullptr, nullptr), 0);
    platform::REAL_POINTER now = 0;
    platform::DOSGETREALVEC(0x1B, now);
    EXPECT_EQ(now, oldReal);

    platform::PROTECTED_ROUTINE saved = CountingHandler;
    EXPECT_EQ(platform::DOSGETSAVEDPROTVEC(0x33, saved), 0);
    EXPECT_EQ(saved, nullptr);
}

TEST_F(PcTest, AbsentServicesAnswerWithCarryAndAreCounted)
{
    struct CASE
    {
        const char *what;
        void (*call)();
        UNEXPECTED_CALL::KIND kind;
        // The interrupt number, the port, or for a far call the segment of its target.
        std::uint16_t number;
    };
    static const CASE cases[] = {
        {"an interrupt nobody answers",
         []
         {
             REGISTERS r;
             r.ax = 0x4200;
             platform::Interrupt(0x61, r);
             EXPECT_TRUE(r.Carry());
         },
         UNEXPECTED_CALL::INTERRUPT, 0x61},
        {"a vector pointing at real-mode code",
         []
         {
             // Nothing is registered at 2000:0010, so the vector leads to code that cannot run;
             // the record carries the interrupt number, not the address.
             Pc().SetRealVector(0x62, platform::MakeRealPointer(0x2000, 0x0010));
             REGISTERS r;
             platform::DosRealIntr(0x62, r);
             EXPECT_TRUE(r.Carry());
         },
         UNEXPECTED_CALL::REAL_CODE, 0x62},
        {"a far call to code the PC cannot run",
         []
         {
             REGISTERS r;
             platform::DosRealFarCall(platform::MakeRealPointer(0xC000, 0x0100), r);
             EXPECT_TRUE(r.Carry());
         },
         UNEXPECTED_CALL::REAL_CODE, 0xC000},
        {"a port nobody has", [] { EXPECT_EQ(platform::PortIn(0x3CD), 0xFF); }, UNEXPECTED_CALL::PORT_IN,
         0x3CD},
        {"a write to a port nobody has", [] { platform::PortOut(0x3C4, 0x06); }, UNEXPECTED_CALL::PORT_OUT,
         0x3C4},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        Pc().ClearUnexpected();
        c.call();
        ASSERT_EQ(Pc().Unexpected().size(), 1u);
        EXPECT_EQ(Pc().Unexpected()[0].kind, c.kind);
        EXPECT_EQ(Pc().Unexpected()[0].number, c.number);
    }
}

TEST_F(PcTest, TheLastPortDeviceAddedAnswersFirst)
{
    struct DEVICE : platform::PORT_DEVICE
    {
        std::uint8_t answer;
        explicit DEVICE(std::uint8_t a) : answer(a) {}
        bool In(std::uint16_t port, std::uint8_t &value) override
        {
            value = answer;
            return port == 0x3C5;
        }
        bool Out(std::uint16_t, std::uint8_t) override { return false; }
    };
    DEVICE early(1), late(2);
    Pc().AddPortDevice(&early);
    Pc().AddPortDevice(&late);
    EXPECT_EQ(platform::PortIn(0x3C5), 2);
    // The earlier device was only shadowed, so it answers again once the later one is gone.
    Pc().RemovePortDevice(&late);
    EXPECT_EQ(platform::PortIn(0x3C5), 1);
    EXPECT_TRUE(Pc().Unexpected().empty());
}

TEST_F(PcTest, FarRoutinesRunWhenRegistered)
{
    const platform::REAL_POINTER window = platform::MakeRealPointer(0xC000, 0x0200);
    // Registering an address turns a far call that would be recorded as REAL_CODE into a native
    // call.
    Pc().SetFarRoutine(window, AnsweringBuiltIn);
    REGISTERS registers;
    platform::DosRealFarCall(window, registers);
    EXPECT_EQ(registers.ax, 0xBEEF);
    EXPECT_TRUE(Pc().Unexpected().empty());
}

// A device behind a range of memory that records what reaches it.
class RECORDING_MEMORY : public platform::MEMORY_DEVICE
{
public:
    std::uint8_t Read(std::uint32_t linear) override
    {
        reads.push_back(linear);
        // Differs from the zero in the image, so a read answered by plain memory would be noticed.
        return 0x5C;
    }
    void Write(std::uint32_t linear, std::uint8_t value) override { writes.emplace_back(linear, value); }
    std::vector<std::uint32_t> reads;
    // Kept in order of arrival, because the test checks that the low byte of a word goes first.
    std::vector<std::pair<std::uint32_t, std::uint8_t>> writes;
};

TEST_F(PcTest, MemoryAccessesReachTheDeviceBehindTheirAddressAndPlainMemoryElsewhere)
{
    RECORDING_MEMORY device;
    Pc().MapMemoryDevice(0xA0000, 0x10000, &device);
    std::uint8_t *window = nullptr, *below = nullptr;
    ASSERT_EQ(platform::DOSMAPREALSEG(0xA000, 0x10000, window), 0);
    ASSERT_EQ(platform::DOSMAPREALSEG(0x9000, 0x10000, below), 0);

    // The word reaches the device as two byte writes, 0x34 at 0xA0010 and 0x12 at 0xA0011.
    platform::WriteMemoryWord(window + 0x10, 0x1234);
    // 0xA0000 + 0xFFFF = 0xAFFFF is the last address the device covers.
    EXPECT_EQ(platform::ReadMemory(window + 0xFFFF), 0x5C);
    platform::WriteMemory(below + 0xFFFF, 0x77); // the last byte before the device
    EXPECT_EQ(Pc().Byte(0x9000, 0xFFFF), 0x77);
    const std::vector<std::pair<std::uint32_t, std::uint8_t>> writes = {{0xA0010, 0x34}, {0xA0011, 0x12}};
    EXPECT_EQ(device.writes, writes);
    EXPECT_EQ(device.reads, std::vector<std::uint32_t>{0xAFFFF});
    EXPECT_EQ(Pc().Byte(0xA000, 0x10), 0); // the image behind the device is untouched

    // A pointer outside the image is plain memory.
    std::uint8_t own[4] = {};
    platform::FillMemory(own, 0x11, 4);
    EXPECT_EQ(platform::ReadMemoryWord(own + 2), 0x1111);

    // Reset removes the device.
    Pc().Reset();
    // The window pointer outlives the reset but now leads to the image; the device keeps just the
    // two writes from before.
    platform::WriteMemory(window, 0x42);
    EXPECT_EQ(Pc().Byte(0xA000, 0), 0x42);
    EXPECT_EQ(device.writes.size(), 2u);
}

TEST(Registers, HalvesShareTheirWord)
{
    REGISTERS r;
    r.ax = 0x1234;
    EXPECT_EQ(r.AH(), 0x12);
    EXPECT_EQ(r.AL(), 0x34);
    r.SetAH(0xAB);
    r.SetDL(0xCD);
    EXPECT_EQ(r.ax, 0xAB34);
    // DH was never set, so it shows the zero a new REGISTERS starts with.
    EXPECT_EQ(r.dx, 0x00CD);
    r.SetCarry(true);
    r.SetZero(true);
    r.SetCarry(false);
    // Clearing carry must not disturb the zero flag beside it.
    EXPECT_EQ(r.flags, platform::FLAG_ZERO);
}

} // namespace
