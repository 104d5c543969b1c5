// The file dialog's calls into DOS: the current and selected drive, the drives' kinds
// (IOCTL), finding the names of the current directory (find first and find next), and
// the critical-error handlers given to the extender's hook.
//
// Sections:
//   Drives
//   Finding names
//   Critical errors
#include "editor/services/directory_service.hpp"

#include "foundation/storage/system_calls.hpp"
#include "foundation/text/character_map.hpp"
#include "platform/pc/extender.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>

using platform::REGISTERS;

namespace
{

// Every DOS call of this file goes through here: the values are loaded into a register image,
// interrupt 0x21 is raised and the image comes back as DOS left it. The function number is the
// high byte of ax, so 0x1900 is function 0x19 with AL 0. A caller that cares about failure looks
// at the carry flag of the answer.
REGISTERS Dos(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0,
              void *pointer = nullptr)
{
    REGISTERS registers;
    registers.ax = ax;
    registers.bx = bx;
    registers.cx = cx;
    registers.dx = dx;
    registers.pointer = pointer;
    platform::Interrupt(0x21, registers);
    return registers;
}

// The attributes a search asks for besides normal files: directories.
constexpr std::uint16_t FIND_ATTRIBUTES = 0x10;
constexpr std::uint8_t ATTRIBUTE_DIRECTORY = 0x10;

// Set by the first DriveKind and not cleared here, so later calls of DriveKind leave whatever
// handler is then in place alone.
bool criticalHandlerInstalled = false;

} // namespace

// ---------------------------------------------------------------------------------------
// Drives
// ---------------------------------------------------------------------------------------

std::int16_t TWB_DIRECTORY_SERVICE::CurrentDrive()
{
    return Dos(0x1900).AL();
}

std::uint16_t TWB_DIRECTORY_SERVICE::DriveKind(std::int16_t drive)
{
    if (!criticalHandlerInstalled)
    {
        criticalHandlerInstalled = true;
        platform::EFI_INSTCRITERR(StartupCriticalError, nullptr);
    }
    // IOCTL counts drives from 1 and takes 0 for the default drive, while drive counts from 0:
    // drive 2 is asked for as unit 3.
    const auto unit = static_cast<std::uint16_t>(drive + 1);
    const REGISTERS remote = Dos(0x4409, unit);
    if (remote.Carry()) return 0;
    // Bit 12 of DX marks a remote drive. It is tested first, so that a remote drive is not classed
    // by the answer about its media.
    if (remote.dx & 0x1000) return DIRECTORY_REMOTE_DRIVE;
    const REGISTERS removable = Dos(0x4408, unit);
    // DOS answers 1 in AX for fixed media and 0 for media that can be changed; a drive that cannot
    // answer counts as removable.
    return !removable.Carry() && removable.ax == 1 ? DIRECTORY_FIXED_DRIVE : DIRECTORY_REMOVABLE_DRIVE;
}

bool TWB_DIRECTORY_SERVICE::SelectDrive(std::int16_t drive)
{
    const std::int16_t previous = CurrentDrive();
    Dos(0x0E00, 0, 0, static_cast<std::uint16_t>(drive));
    std::u16string directory;
    // Function 0x0E does not report a failed choice, so success is read back from the current
    // drive. Reading the directory then shows whether the drive can be used at all.
    if (CurrentDrive() == drive && OsCurrentDirectory(directory)) return true;
    Dos(0x0E00, 0, 0, static_cast<std::uint16_t>(previous));
    return false;
}

std::u16string TWB_DIRECTORY_SERVICE::DriveText(std::int16_t)
{
    return std::u16string(1, TRV_CHARACTER_MAP::Global()->separator);
}

// DriveText gives the same text for every drive, so the answer is the first drive that DriveKind
// knows, provided text is the separator.
std::int16_t TWB_DIRECTORY_SERVICE::DriveOfText(const TRV_ICHAR *text)
{
    if (!text) return -1;
    for (std::int16_t drive = 0; drive < 26; ++drive)
        if (DriveKind(drive) && DriveText(drive) == text) return drive;
    return -1;
}

// ---------------------------------------------------------------------------------------
// Finding names
// ---------------------------------------------------------------------------------------

namespace
{

// Turns the record DOS has just written into entry.findState into the other fields. When the
// search failed, they keep their former values, so callers must go by the result.
bool Describe(DIRECTORY_ENTRY &entry, const REGISTERS &answer)
{
    if (answer.Carry()) return false;
    const std::uint8_t *record = entry.findState;
    entry.kind = TWB_DIRECTORY_SERVICE::EntryKind(record[platform::FIND_ATTRIBUTE]);
    // The name is given in the code page and ends within its field.
    char name[platform::DOS_FIND_RECORD_SIZE - platform::FIND_NAME + 1] = {};
    // The buffer is zeroed and one byte longer than the field, so the name has an end even when it
    // fills the field.
    std::copy(record + platform::FIND_NAME, record + platform::DOS_FIND_RECORD_SIZE, name);
    const std::unique_ptr<TRV_ICHAR[]> wide(TRV_CHARACTER_MAP::Global()->ToUnicodeText(name, nullptr, true));
    entry.name = wide ? wide.get() : u"";
    std::uint32_t size = 0;
    // The size is stored low byte first, so the loop starts at the highest byte: 0x34, 0x12, 0, 0
    // give 0x1234, which is 4660.
    for (int i = 3; i >= 0; --i)
        size = size << 8 | record[platform::FIND_SIZE + i];
    // TRV_DECIMAL is given a signed 32-bit value here; a larger size is shown as 2147483647
    // instead of turning negative.
    entry.size = TRV_DECIMAL(static_cast<std::int32_t>(std::min<std::uint32_t>(size, INT32_MAX)));
    entry.date.AssignPacked(
        static_cast<std::uint16_t>(record[platform::FIND_DATE] | record[platform::FIND_DATE + 1] << 8));
    entry.time.AssignPacked(
        static_cast<std::uint16_t>(record[platform::FIND_TIME] | record[platform::FIND_TIME + 1] << 8));
    return true;
}

} // namespace

bool TWB_DIRECTORY_SERVICE::FindFirst(DIRECTORY_ENTRY &entry, const TRV_ICHAR *pattern)
{
    const std::unique_ptr<char[]> bytes(TRV_CHARACTER_MAP::Global()->ToHardwareText(pattern, nullptr, true));
    if (!bytes) return false;
    // DOS writes its record to the transfer area, so this must be set before the search starts.
    // The entry then carries the search's state, and FindNext needs that same entry with findState
    // unchanged.
    Dos(0x1A00, 0, 0, 0, entry.findState);
    return Describe(entry, Dos(0x4E00, 0, FIND_ATTRIBUTES, 0, bytes.get()));
}

bool TWB_DIRECTORY_SERVICE::FindNext(DIRECTORY_ENTRY &entry)
{
    // Set again for each step, since another search may have moved the transfer area to its own
    // entry in between.
    Dos(0x1A00, 0, 0, 0, entry.findState);
    return Describe(entry, Dos(0x4F00));
}

std::uint16_t TWB_DIRECTORY_SERVICE::EntryKind(std::uint8_t attribute)
{
    // A directory may carry other bits too (read-only, hidden, archive).
    return (attribute & ATTRIBUTE_DIRECTORY) ? DIRECTORY_SUBDIRECTORY : DIRECTORY_FILE;
}

// ---------------------------------------------------------------------------------------
// Critical errors
// ---------------------------------------------------------------------------------------

void TWB_DIRECTORY_SERVICE::StartupCriticalError(REGISTERS &registers)
{
    registers.SetAL(CRITICAL_ABORT);
}

void TWB_DIRECTORY_SERVICE::CriticalError(REGISTERS &registers)
{
    // The failing DOS call returns to its caller instead of ending the program; errno is left as
    // the trace of what happened.
    errno = DIRECTORY_INVALID_DRIVE;
    registers.SetAL(CRITICAL_FAIL);
}
