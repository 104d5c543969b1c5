#include "platform/dos/dos.hpp"

#include "platform/dos/code_page.hpp"
#include "platform/dos/country.hpp"
#include "platform/dos/dos_files.hpp"
#include "platform/pc/pc.hpp"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace platform
{

namespace
{

// Sections: code page and lead bytes; small functions; the interrupts.

// [SECTION] Code page and lead bytes
int activeCodePage = 437;
constexpr std::uint16_t CASE_MAP_ROUTINE = 0xE400; // in the BIOS ROM segment

void WriteLeadByteTable()
{
    VIRTUAL_PC &pc = Pc();
    std::uint16_t offset = 0;
    for (const LEAD_BYTE_RANGE &range : LeadByteRanges(activeCodePage))
    {
        pc.SetByte(DOS_DATA_SEGMENT, offset++, range.first);
        pc.SetByte(DOS_DATA_SEGMENT, offset++, range.last);
    }
    pc.SetByte(DOS_DATA_SEGMENT, offset++, 0);
    pc.SetByte(DOS_DATA_SEGMENT, offset, 0);
}

void Fail(REGISTERS &registers, std::uint16_t error)
{
    registers.ax = error;
    registers.SetCarry(true);
}

void Succeed(REGISTERS &registers)
{
    registers.SetCarry(false);
}

// [SECTION] Small functions
void CountryInformation(REGISTERS &registers)
{
    if (registers.AL() != 0)
    {
        Fail(registers, 2); // only the country in use is known
        return;
    }
    std::uint8_t *record = DosBuffer(registers, registers.ds, registers.dx, COUNTRY_RECORD_SIZE);
    if (!record)
    {
        Fail(registers, 9);
        return;
    }
    const COUNTRY_INFO info = CountryFromLocale(ReadHostLocale(), activeCodePage);
    WriteCountryRecord(info, record);
    registers.bx = info.countryCode;
    registers.SetAL(info.countryCode < 0xFF ? static_cast<std::uint8_t>(info.countryCode) : 0xFF);
    Succeed(registers);
}

bool IsHostDrive(std::uint8_t driveNumber) // 0 the default, 1 A: ...
{
    return driveNumber == 0 || driveNumber == DOS_HOST_DRIVE + 1;
}

void Ioctl(REGISTERS &registers)
{
    switch (registers.AL())
    {
    case 0x08:
        if (!IsHostDrive(registers.BL())) return Fail(registers, 0x0F);
        registers.ax = 1; // fixed
        return Succeed(registers);
    case 0x09:
        if (!IsHostDrive(registers.BL())) return Fail(registers, 0x0F);
        registers.dx = 0; // local
        return Succeed(registers);
    default:
        Pc().Unsupported(0x21, registers);
    }
}

// Function 02h: the program's standard output is the host's (the terminal host draws on
// the controlling terminal, so this never mixes with the screen).
void WriteCharacter(REGISTERS &registers)
{
    const char byte = static_cast<char>(registers.DL());
    while (write(STDOUT_FILENO, &byte, 1) < 0 && errno == EINTR)
    {
    }
    registers.SetAL(registers.DL());
}

void DosInterrupt(REGISTERS &registers)
{
    if (DosFileFunction(registers)) return;
    switch (registers.AH())
    {
    case 0x02:
        return WriteCharacter(registers);
    case 0x0E:
        registers.SetAL(DOS_HOST_DRIVE + 1); // drives A: to C:
        return;
    case 0x19:
        registers.SetAL(DOS_HOST_DRIVE);
        return;
    case 0x30:
        registers.ax = 0x0006; // 6.0
        registers.bx = 0xFF00; // MS-DOS
        registers.cx = 0;
        return;
    case 0x33:
        if (registers.AL() == 0x06)
        {
            registers.bx = 0x0006; // true version 6.0: not OS/2
            registers.dx = 0;
            return;
        }
        break;
    case 0x38:
        return CountryInformation(registers);
    case 0x44:
        return Ioctl(registers);
    case 0x63:
        if (registers.AL() == 0x00)
        {
            registers.ds = DOS_DATA_SEGMENT;
            registers.si = 0;
            registers.pointer = Pc().Address(DOS_DATA_SEGMENT, 0);
            registers.SetAL(0);
            return Succeed(registers);
        }
        break;
    case 0x66:
        if (registers.AL() == 0x01)
        {
            registers.bx = static_cast<std::uint16_t>(activeCodePage);
            registers.dx = static_cast<std::uint16_t>(activeCodePage);
            return Succeed(registers);
        }
        break;
    default:
        break;
    }
    Pc().Unsupported(0x21, registers);
}

void MultiplexInterrupt(REGISTERS &registers)
{
    if (registers.ax == 0x1600)
    {
        registers.SetAL(0); // no Windows enhanced mode
        return;
    }
    Pc().Unsupported(0x2F, registers);
}

// The program decides what a break means: without a handler of its own the break key
// is only a key in the buffer.
void BreakInterrupt(REGISTERS &) {}

// Never raised by this DOS; the answer is "fail the call".
void CriticalErrorInterrupt(REGISTERS &registers)
{
    registers.SetAL(3);
}

} // namespace

namespace
{

// The code page TORV_CODEPAGE names; 0 when it names none this host knows.
int SettingCodePage(const char *setting)
{
    char *end = nullptr;
    const long value = std::strtol(setting, &end, 10);
    if (end == setting || *end != '\0' || value <= 0 || value > 65535) return 0;
    return IsKnownCodePage(static_cast<int>(value)) ? static_cast<int>(value) : 0;
}

} // namespace

void ResetDos()
{
    activeCodePage = 437;
    if (const char *setting = Pc().HostSetting("TORV_CODEPAGE"))
        if (const int codePage = SettingCodePage(setting)) activeCodePage = codePage;
    WriteLeadByteTable();
    Pc().SetByte(BIOS_ROM_SEGMENT, CASE_MAP_ROUTINE, 0xCB); // far return
    ResetDosFiles();
    VIRTUAL_PC &pc = Pc();
    pc.SetBuiltIn(0x21, DosInterrupt);
    pc.SetBuiltIn(0x23, BreakInterrupt);
    pc.SetBuiltIn(0x24, CriticalErrorInterrupt);
    pc.SetBuiltIn(0x2F, MultiplexInterrupt);
}

bool SetDosCodePage(int codePage)
{
    if (!IsKnownCodePage(codePage)) return false;
    activeCodePage = codePage;
    WriteLeadByteTable();
    return true;
}

int DosActiveCodePage()
{
    return activeCodePage;
}

const char *RefusedCodePageSetting()
{
    const char *setting = Pc().HostSetting("TORV_CODEPAGE");
    return setting && !SettingCodePage(setting) ? setting : nullptr;
}

} // namespace platform
