/*
 * Carries out DOS file, directory and find calls with POSIX calls on the host. DosFileFunction
 * picks a handler by AH; the handler takes its arguments from REGISTERS and reports failure
 * through Fail or FailErrno, which set AX and carry. Open files sit in a table of host descriptors
 * indexed by DOS handle. A find first takes a snapshot of the matching entries into one of a ring
 * of searches, and find next recognises its search by the slot and cookie left in the transfer
 * area. ResetDosFiles has to run before a new program relies on empty tables.
 */
#include "platform/dos/dos_files.hpp"

#include "platform/dos/code_page.hpp"
#include "platform/dos/dos.hpp"
#include "platform/dos/wildcard.hpp"
#include "platform/host_errors.hpp"
#include "platform/pc/pc.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform
{

namespace
{

// Sections: errors and texts; handles; directories; find first and next.

// [SECTION] Errors and texts
constexpr std::uint16_t DOS_NOT_FOUND = 2;
constexpr std::uint16_t DOS_PATH_NOT_FOUND = 3;
constexpr std::uint16_t DOS_NO_HANDLES = 4;
constexpr std::uint16_t DOS_ACCESS_DENIED = 5;
constexpr std::uint16_t DOS_INVALID_HANDLE = 6;
constexpr std::uint16_t DOS_BAD_ACCESS_CODE = 0x0C;
constexpr std::uint16_t DOS_INVALID_DRIVE = 0x0F;
constexpr std::uint16_t DOS_NO_MORE_FILES = 0x12;
constexpr std::size_t MAX_PATH_BYTES = 4096;

void Fail(REGISTERS &registers, std::uint16_t error)
{
    registers.ax = error;
    registers.SetCarry(true);
}

// With `directory` set, a missing name is error 3 (path) and not 2 (file). ENOTDIR is 3 either
// way: opening "a/b" where "a" is a plain file gives 3.
void FailErrno(REGISTERS &registers, int error, bool directory = false)
{
    if (error == ENOTDIR || (directory && error == ENOENT))
        Fail(registers, DOS_PATH_NOT_FOUND);
    else if (error == EMFILE || error == ENFILE)
        Fail(registers, DOS_NO_HANDLES);
    else
        Fail(registers, static_cast<std::uint16_t>(TranslateHostErrno(error)));
}

void Succeed(REGISTERS &registers)
{
    registers.SetCarry(false);
}

// The zero-terminated code-page text at the call's buffer, as a host (UTF-8) path.
bool HostPath(REGISTERS &registers, std::uint16_t segment, std::uint16_t offset, std::string &path)
{
    const std::uint8_t *text = registers.pointer ? static_cast<const std::uint8_t *>(registers.pointer)
                                                 : Pc().Address(segment, offset);
    if (!text) return false;
    // The terminator is looked for in at most 4096 bytes, and for an image address not beyond the
    // image's end: text that starts 10 bytes before the end is searched for 10 bytes.
    std::uint32_t available = MAX_PATH_BYTES;
    if (!registers.pointer)
    {
        std::uint32_t linear = 0;
        Pc().LinearOf(text, linear);
        available = std::min<std::uint32_t>(available, IMAGE_SIZE - linear);
    }
    const auto *end = static_cast<const std::uint8_t *>(std::memchr(text, 0, available));
    // An empty path and one without a terminator in range both give false; the caller chooses the
    // DOS error for it.
    if (!end || end == text) return false;
    return FromCodePage(
        std::string_view(reinterpret_cast<const char *>(text), static_cast<std::size_t>(end - text)),
        DosActiveCodePage(), path);
}

// [SECTION] Handles
constexpr int FIRST_HANDLE = 5;
// Handles 5 to 64 are the ones given out.
constexpr int HANDLE_COUNT = 60;
std::vector<int> descriptors(HANDLE_COUNT, -1); // -1: free

// Handle 5 is entry 0 and handle 64 entry 59. Out of range and not open both give -1, so callers
// need a single test before they index the table.
int Descriptor(std::uint16_t handle)
{
    if (handle < FIRST_HANDLE || handle >= FIRST_HANDLE + HANDLE_COUNT) return -1;
    return descriptors[handle - FIRST_HANDLE];
}

void OpenFile(REGISTERS &registers, int flags, mode_t mode)
{
    std::string path;
    if (!HostPath(registers, registers.ds, registers.dx, path)) return Fail(registers, DOS_NOT_FOUND);
    // The free entry is looked for before the host file is opened: with a full table, Create must
    // not have made or emptied a file that it then cannot return.
    const auto slot = std::find(descriptors.begin(), descriptors.end(), -1);
    if (slot == descriptors.end()) return Fail(registers, DOS_NO_HANDLES);
    const int fd = open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0) return FailErrno(registers, errno);
    struct stat status;
    // The host lets a directory be opened for reading, so the check comes after the open, and the
    // descriptor is closed again before the call fails.
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode))
    {
        close(fd);
        return Fail(registers, DOS_ACCESS_DENIED);
    }
    *slot = fd;
    registers.ax = static_cast<std::uint16_t>(FIRST_HANDLE + (slot - descriptors.begin()));
    Succeed(registers);
}

void Open(REGISTERS &registers)
{
    static const int access[] = {O_RDONLY, O_WRONLY, O_RDWR};
    // The low three bits choose the access and the higher ones are ignored: AL = 42h gives 2, read
    // and write. Values 3 to 7 have no entry in the table and are refused.
    const int mode = registers.AL() & 0x07;
    if (mode > 2) return Fail(registers, DOS_BAD_ACCESS_CODE);
    OpenFile(registers, access[mode], 0);
}

void Create(REGISTERS &registers)
{
    // Attribute bit 0 (read-only) gives a new file mode 0444, yet this handle can still write to
    // it, because the host checks the mode when a file is opened later. An existing file is
    // emptied and keeps its mode.
    OpenFile(registers, O_RDWR | O_CREAT | O_TRUNC, (registers.cx & 0x01) ? 0444 : 0666);
}

void Close(REGISTERS &registers)
{
    const int fd = Descriptor(registers.bx);
    if (fd < 0) return Fail(registers, DOS_INVALID_HANDLE);
    close(fd);
    // Freeing the entry lets the next open reuse the number, since OpenFile takes the lowest free
    // entry.
    descriptors[registers.bx - FIRST_HANDLE] = -1;
    Succeed(registers);
}

// Serves both read and write. AX returns the number of bytes moved, which is below CX at the end
// of the file.
void Transfer(REGISTERS &registers, bool write)
{
    const int fd = Descriptor(registers.bx);
    if (fd < 0) return Fail(registers, DOS_INVALID_HANDLE);
    if (write && registers.cx == 0)
    {
        // Writing nothing cuts the file at the current position.
        const off_t here = lseek(fd, 0, SEEK_CUR);
        // A position beyond the end makes the file longer instead: at 300 in a file of 100 bytes,
        // it grows to 300.
        if (here < 0 || ftruncate(fd, here) != 0) return FailErrno(registers, errno);
        registers.ax = 0;
        return Succeed(registers);
    }
    // The whole CX bytes must lie in the image before any byte is moved.
    std::uint8_t *buffer = DosBuffer(registers, registers.ds, registers.dx, registers.cx);
    if (!buffer) return Fail(registers, DOS_ACCESS_DENIED);
    std::size_t done = 0;
    // The host may move fewer bytes than asked, so the loop goes on until CX is reached, the file
    // ends or an error comes.
    while (done < registers.cx)
    {
        const ssize_t n = write ? ::write(fd, buffer + done, registers.cx - done)
                                : ::read(fd, buffer + done, registers.cx - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
        {
            // An error after some bytes were moved counts as success with the smaller number, so
            // that the caller learns how far the file position went.
            if (done == 0) return FailErrno(registers, errno);
            break;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    registers.ax = static_cast<std::uint16_t>(done);
    Succeed(registers);
}

void Seek(REGISTERS &registers)
{
    const int fd = Descriptor(registers.bx);
    if (fd < 0) return Fail(registers, DOS_INVALID_HANDLE);
    static const int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (registers.AL() > 2) return Fail(registers, 1);
    // CX:DX is signed from the current position or the end, but unsigned from the start.
    // FFFFh:FFFEh means 2 bytes back for origins 1 and 2, and offset 4294967294 for origin 0.
    const auto offset =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(registers.cx) << 16 | registers.dx);
    const off_t position =
        lseek(fd, registers.AL() == 0 ? static_cast<off_t>(static_cast<std::uint32_t>(offset)) : offset,
              origins[registers.AL()]);
    if (position < 0) return FailErrno(registers, errno);
    // DX:AX holds 32 bits, so a position beyond them is reported as FFFFFFFFh while the descriptor
    // stays at the real one.
    const auto clipped = static_cast<std::uint32_t>(std::min<off_t>(position, 0xFFFFFFFF));
    registers.dx = static_cast<std::uint16_t>(clipped >> 16);
    registers.ax = static_cast<std::uint16_t>(clipped & 0xFFFF);
    Succeed(registers);
}

void Delete(REGISTERS &registers)
{
    std::string path;
    if (!HostPath(registers, registers.ds, registers.dx, path)) return Fail(registers, DOS_NOT_FOUND);
    struct stat status;
    // lstat looks at a symbolic link itself, so a link to a directory can be deleted while a
    // directory gets error 5.
    if (lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return Fail(registers, DOS_ACCESS_DENIED);
    if (unlink(path.c_str()) != 0) return FailErrno(registers, errno);
    Succeed(registers);
}

// [SECTION] Directories
void ChangeDirectory(REGISTERS &registers)
{
    std::string path;
    if (!HostPath(registers, registers.ds, registers.dx, path)) return Fail(registers, DOS_PATH_NOT_FOUND);
    // The working directory belongs to the whole process: relative paths in later calls, find
    // first included, start from here.
    if (chdir(path.c_str()) != 0) return FailErrno(registers, errno, true);
    Succeed(registers);
}

void CurrentDirectory(REGISTERS &registers)
{
    // DL counts drives from 1 with 0 for the current one, while DOS_HOST_DRIVE counts from 0, so
    // C: is 3 here.
    if (registers.DL() != 0 && registers.DL() != DOS_HOST_DRIVE + 1)
        return Fail(registers, DOS_INVALID_DRIVE);
    // The 64 bytes include the terminator: a path of 63 code-page bytes still fits, a longer one
    // fails and is not cut. All 64 must lie in the image even for a short path.
    constexpr std::uint32_t room = 64;
    std::uint8_t *buffer = DosBuffer(registers, registers.ds, registers.si, room);
    char cwd[PATH_MAX];
    if (!buffer || !getcwd(cwd, sizeof(cwd))) return Fail(registers, DOS_PATH_NOT_FOUND);
    std::string bytes;
    if (!ToCodePage(cwd[0] == '/' ? cwd + 1 : cwd, DosActiveCodePage(), bytes) || bytes.size() + 1 > room)
        return Fail(registers, DOS_PATH_NOT_FOUND);
    std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
    registers.ax = 0x0100;
    Succeed(registers);
}

// [SECTION] Find first and next
struct FOUND
{
    std::string name; // code-page bytes
    std::uint8_t attribute;
    std::uint16_t time, date;
    std::uint32_t size;
};

// The entries are fixed at find first, so files made or deleted later do not change a running
// search. `next` is the index of the entry to hand out next.
struct SEARCH
{
    std::uint32_t cookie = 0; // 0: free
    std::vector<FOUND> entries;
    std::size_t next = 0;
};

constexpr std::size_t SEARCH_COUNT = 32;
// Used in turn: the 33rd find first takes the place of the oldest search, even one that is not
// finished, and the cookie then keeps its old record from matching.
SEARCH searches[SEARCH_COUNT];
// Not set back by ResetDosFiles, so a record filled before a reset does not match a search started
// after it.
std::uint32_t lastCookie = 0;
std::size_t nextSlot = 0;

// The transfer area: a native pointer, or an address in the image (by default a place
// of its own after DOS's tables).
constexpr std::uint16_t DEFAULT_TRANSFER_SEGMENT = DOS_DATA_SEGMENT + 0x10;
void *transferPointer = nullptr;
REAL_POINTER transferAddress = MakeRealPointer(DEFAULT_TRANSFER_SEGMENT, 0);

// An image address must have room for the full 286 bytes of the record, else this is null. A
// native pointer is not checked; its owner must provide that room.
std::uint8_t *TransferArea()
{
    if (transferPointer) return static_cast<std::uint8_t *>(transferPointer);
    return Pc().Address(RealSegment(transferAddress), RealOffset(transferAddress), DOS_FIND_RECORD_SIZE);
}

constexpr std::uint8_t ATTRIBUTE_READ_ONLY = 0x01;
constexpr std::uint8_t ATTRIBUTE_HIDDEN = 0x02;
constexpr std::uint8_t ATTRIBUTE_SYSTEM = 0x04;
constexpr std::uint8_t ATTRIBUTE_DIRECTORY = 0x10;
constexpr std::uint8_t ATTRIBUTE_ARCHIVE = 0x20;

// False leaves the entry out of the listing. stat follows symbolic links, so a link to a directory
// is listed as a directory and a link to nothing is dropped.
bool Describe(const std::string &directory, const std::string &name, FOUND &found)
{
    const std::string path = directory + "/" + name;
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return false;
    // The record's name field has 256 bytes, one of them for the terminator; Fill copies without
    // checking again.
    if (!ToCodePage(name, DosActiveCodePage(), found.name) || found.name.size() > 255) return false;
    if (S_ISDIR(status.st_mode))
        found.attribute = ATTRIBUTE_DIRECTORY;
    else if (S_ISREG(status.st_mode))
        found.attribute = static_cast<std::uint8_t>(
            ATTRIBUTE_ARCHIVE | (access(path.c_str(), W_OK) != 0 ? ATTRIBUTE_READ_ONLY : 0));
    else
        found.attribute = ATTRIBUTE_SYSTEM;
    if (name[0] == '.' && name != "." && name != "..") found.attribute |= ATTRIBUTE_HIDDEN;
    // DOS's packed date and time, made here and not by the library's calendar code
    // (PackDosDate): the virtual PC lies below the library and never calls up into it,
    // and a file time outside what the record can hold is clamped to 1980-2107, where
    // the library's packing keeps the low 16 bits of whatever it is given.
    std::tm local{};
    const std::time_t modified = status.st_mtime;
    localtime_r(&modified, &local);
    const int year = std::clamp(local.tm_year + 1900, 1980, 2107);
    // tm_mon counts from 0, DOS months from 1. 15 March 2024 gives 44 << 9 | 3 << 5 | 15 = 586Fh.
    // Clamping changes the year alone: 1 January 1970 shows as 1 January 1980.
    found.date = static_cast<std::uint16_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    // Seconds are kept in steps of two: 13:45:31 gives 13 << 11 | 45 << 5 | 15 = 6DAFh, which
    // reads back as 13:45:30.
    found.time = static_cast<std::uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    found.size = static_cast<std::uint32_t>(std::min<off_t>(status.st_size, 0xFFFFFFFF));
    return true;
}

void Fill(std::uint8_t *record, std::uint32_t slot, std::uint32_t cookie, const FOUND &found)
{
    // Zeroing the record also supplies the name's terminator, as only the name's own bytes are
    // copied below.
    std::memset(record, 0, DOS_FIND_RECORD_SIZE);
    record[FIND_SEARCH] = DOS_HOST_DRIVE + 1;
    // Slot and cookie are what FindNext reads back, so both must keep their offsets there. The
    // slot fits a byte because SEARCH_COUNT is 32.
    record[FIND_SEARCH + 1] = static_cast<std::uint8_t>(slot);
    std::memcpy(record + FIND_SEARCH + 2, &cookie, sizeof(cookie));
    record[FIND_ATTRIBUTE] = found.attribute;
    record[FIND_TIME] = static_cast<std::uint8_t>(found.time & 0xFF);
    record[FIND_TIME + 1] = static_cast<std::uint8_t>(found.time >> 8);
    record[FIND_DATE] = static_cast<std::uint8_t>(found.date & 0xFF);
    record[FIND_DATE + 1] = static_cast<std::uint8_t>(found.date >> 8);
    for (int i = 0; i < 4; ++i)
        record[FIND_SIZE + i] = static_cast<std::uint8_t>(found.size >> (8 * i));
    std::memcpy(record + FIND_NAME, found.name.data(), found.name.size());
}

// Shared end of find first and find next; `slot` must already be checked against SEARCH_COUNT.
void FindNextEntry(REGISTERS &registers, std::size_t slot)
{
    SEARCH &search = searches[slot];
    std::uint8_t *record = TransferArea();
    if (!record || search.next >= search.entries.size())
    {
        // A finished search is cleared at once, which frees its entries and sets its cookie to 0,
        // so that further find next calls keep failing.
        search = SEARCH{};
        return Fail(registers, DOS_NO_MORE_FILES);
    }
    Fill(record, static_cast<std::uint32_t>(slot), search.cookie, search.entries[search.next++]);
    registers.ax = 0;
    Succeed(registers);
}

void FindFirst(REGISTERS &registers)
{
    std::string path;
    if (!HostPath(registers, registers.ds, registers.dx, path)) return Fail(registers, DOS_PATH_NOT_FOUND);
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string(".")
                                  : slash == 0               ? std::string("/")
                                                             : path.substr(0, slash);
    const std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR *listing = opendir(directory.c_str());
    if (!listing) return Fail(registers, DOS_PATH_NOT_FOUND);
    char resolved[PATH_MAX];
    // The resolved path is compared, so that "/usr/.." counts as the root too.
    const bool root = realpath(directory.c_str(), resolved) && std::strcmp(resolved, "/") == 0;
    // Read-only and archive are masked out: they never keep an entry from being found.
    const std::uint8_t wanted = registers.CL() & (ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM | ATTRIBUTE_DIRECTORY);
    std::vector<std::string> names;
    while (const dirent *entry = readdir(listing))
    {
        const std::string name = entry->d_name;
        if (root && (name == "." || name == "..")) continue; // the root has no parent entries
        if (DosWildcardMatch(pattern, name)) names.push_back(name);
    }
    closedir(listing);
    // readdir gives no set order; sorting makes the results repeatable.
    std::sort(names.begin(), names.end());
    SEARCH search;
    for (const std::string &name : names)
    {
        FOUND found;
        // Each of the three bits an entry has must have been asked for. A directory ".git" has
        // 12h: a search with 10h leaves 02h over and skips it, one with 12h finds it.
        if (Describe(directory, name, found) &&
            (found.attribute & (ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM | ATTRIBUTE_DIRECTORY) & ~wanted) == 0)
            search.entries.push_back(std::move(found));
    }
    // Nothing found returns before a slot is taken, so a failed search does not push out an older
    // one.
    if (search.entries.empty()) return Fail(registers, DOS_NO_MORE_FILES);
    const std::size_t slot = nextSlot;
    nextSlot = (nextSlot + 1) % SEARCH_COUNT;
    // Cookie 0 marks a free slot, so the counter skips it when it wraps from FFFFFFFFh.
    search.cookie = ++lastCookie == 0 ? ++lastCookie : lastCookie;
    searches[slot] = std::move(search);
    FindNextEntry(registers, slot);
}

void FindNext(REGISTERS &registers)
{
    const std::uint8_t *record = TransferArea();
    if (!record) return Fail(registers, DOS_NO_MORE_FILES);
    // The record lies in memory that the program can change, so the slot is checked for range
    // before it is used as an index.
    const std::size_t slot = record[FIND_SEARCH + 1];
    std::uint32_t cookie = 0;
    std::memcpy(&cookie, record + FIND_SEARCH + 2, sizeof(cookie));
    if (slot >= SEARCH_COUNT || cookie == 0 || searches[slot].cookie != cookie)
        return Fail(registers, DOS_NO_MORE_FILES);
    FindNextEntry(registers, slot);
}

// Both forms are stored and the pointer wins in TransferArea; a call without a pointer therefore
// goes back to DS:DX.
void SetTransferArea(REGISTERS &registers)
{
    transferPointer = registers.pointer;
    transferAddress = MakeRealPointer(registers.ds, registers.dx);
}

void GetTransferArea(REGISTERS &registers)
{
    registers.pointer = transferPointer;
    registers.es = RealSegment(transferAddress);
    registers.bx = RealOffset(transferAddress);
}

} // namespace

// A native pointer comes back as it is, with no check of `size`. An image address with size 0 is
// checked as one byte, so it must still lie in the image.
std::uint8_t *DosBuffer(REGISTERS &registers, std::uint16_t segment, std::uint16_t offset, std::uint32_t size)
{
    if (registers.pointer) return static_cast<std::uint8_t *>(registers.pointer);
    return Pc().Address(segment, offset, size == 0 ? 1 : size);
}

void ResetDosFiles()
{
    for (int &fd : descriptors)
    {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    for (SEARCH &search : searches)
        search = SEARCH{};
    nextSlot = 0;
    transferPointer = nullptr;
    transferAddress = MakeRealPointer(DEFAULT_TRANSFER_SEGMENT, 0);
}

// True means that the function is handled here, not that it worked; failure shows in the carry
// flag. On false the registers are unchanged.
bool DosFileFunction(REGISTERS &registers)
{
    switch (registers.AH())
    {
    case 0x1A:
        SetTransferArea(registers);
        return true;
    case 0x2F:
        GetTransferArea(registers);
        return true;
    case 0x3B:
        ChangeDirectory(registers);
        return true;
    case 0x3C:
        Create(registers);
        return true;
    case 0x3D:
        Open(registers);
        return true;
    case 0x3E:
        Close(registers);
        return true;
    case 0x3F:
        Transfer(registers, false);
        return true;
    case 0x40:
        Transfer(registers, true);
        return true;
    case 0x41:
        Delete(registers);
        return true;
    case 0x42:
        Seek(registers);
        return true;
    case 0x47:
        CurrentDirectory(registers);
        return true;
    case 0x4E:
        FindFirst(registers);
        return true;
    case 0x4F:
        FindNext(registers);
        return true;
    default:
        return false;
    }
}

} // namespace platform
