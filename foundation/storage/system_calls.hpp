// The library's calls into the host's file system and environment. Every path and
// environment text crosses here: 16-bit text on the library's side, UTF-8 bytes on the
// host's. A failed call returns -1 (or null) and leaves the library's error number
// (foundation/errors.hpp) in errno, never a host one.
//
// [SECTION] Host names    NarrowPath, WidenPath, CopyWholeText, NarrowCopy, WidenInto
// [SECTION] Open files    OsOpen, OsClose, OsRead, OsWrite, OsSeek, OsFlush, OsStartFlush,
//                         OsReadAt, OsWriteAt, OsWriteGatheredAt, OsReadScatteredAt, OsFileLength,
//                         OsFileVersion,
//                         OsTruncate, OsReserve, OsCopyRange
// [SECTION] Names         OsRename, OsLink, OsDelete, OsFindFirst, OsIsFile, OsPermissions,
//                         OsSetPermissions, OsFlushDirectory
// [SECTION] Directories   OsChangeDirectory, OsCurrentDirectory, OsProgramPath
// [SECTION] Environment   OsGetEnvironment, OsTempName, OsCreateTemporary, OsLinkTemporary,
//                         OsReleaseHold, OsRemoveAbandonedTemporaries, OsTemporaryDirectory
#pragma once

#include "foundation/text/ichar.hpp"

#include <cstdint>
#include <string>
#include <string_view>

// Open flags of OsOpen. Only the access mode is a number (0, 1, 2); the rest are bits.
enum TRV_OPEN_FLAG : int
{
    TRV_O_RDONLY = 0x0000,
    TRV_O_WRONLY = 0x0001,
    TRV_O_RDWR = 0x0002,
    TRV_O_APPEND = 0x0008,
    TRV_O_CREAT = 0x0100,
    TRV_O_TRUNC = 0x0200,
    // Fails when the name exists, also as a symbolic link: a link is never followed.
    TRV_O_EXCL = 0x0400,
    // The host keeps line ends as they are, so text and binary files read the same.
    TRV_O_TEXT = 0x4000,
    TRV_O_BINARY = 0x8000
};

// Permission of a file that OsOpen creates (the host's umask still applies).
enum TRV_PERMISSION : int
{
    TRV_S_IWRITE = 0x0080,
    TRV_S_IREAD = 0x0100,
    // Readable and writable by the owner alone: working copies and temporary files.
    TRV_S_PRIVATE = 0x8000
};

// Positions for OsSeek.
enum TRV_SEEK_ORIGIN : int
{
    TRV_SEEK_SET = 0,
    TRV_SEEK_CUR = 1,
    TRV_SEEK_END = 2
};

enum TRV_FILE_ATTRIBUTE : std::uint8_t
{
    TRV_FA_READ_ONLY = 0x01, // this process may not write it
    TRV_FA_DIRECTORY = 0x10
};

// What OsFindFirst reports of an existing path.
struct TRV_FILE_STATUS
{
    std::uint8_t attributes = 0; // TRV_FA_ bits
    std::int64_t size = 0;
    std::uint32_t modifyTime = 0; // seconds since 1970-01-01 00:00 UTC
    // Which file the name leads to: every name of one file gives the same two numbers.
    std::uint64_t device = 0;
    std::uint64_t fileNumber = 0;
    std::int64_t modifyNanoseconds = 0; // the last change, to the host's precision
};

// [SECTION] Host names
//
// Host names are UTF-8. A byte that is not part of valid UTF-8 (a name written in some
// older single-byte encoding) becomes the lone low surrogate U+DC00 + byte, and turns back
// into the same byte, so every host name survives the trip through 16-bit text.

std::string NarrowPath(std::u16string_view text);
std::u16string WidenPath(std::string_view bytes);

// Copies text whole, with its terminator, into buffer of capacity characters. A text that
// does not fit is not cut, since a shortened path names another file: buffer then holds
// an empty text and the result is null, errno TRV_ERANGE. A null buffer gives null.
TRV_ICHAR *CopyWholeText(TRV_ICHAR *buffer, int capacity, std::u16string_view text);

// A new host copy of text, freed by the caller with delete[]; null for a null text.
char *NarrowCopy(const TRV_ICHAR *text);

// The 16-bit form of host bytes into buffer, which holds capacity characters with the
// terminator; into a new buffer (freed with delete[]) when buffer is null. Null when bytes
// is null or the text does not fit (buffer then holds an empty text).
TRV_ICHAR *WidenInto(TRV_ICHAR *buffer, int capacity, const char *bytes);

// [SECTION] Open files
//
// Handles are small non-negative numbers, -1 for none. They are not inherited by programs
// the process may start.

// The handle of the opened file, or -1. Only a regular file is opened: a directory, a FIFO
// or a device fails with TRV_EACCES, and the open itself never waits (a FIFO without a
// writer would hold it forever). From the first open for writing on, a write beyond the
// file size the process may write fails (TRV_ENOSPC, the host's reason EFBIG) instead of
// ending the program, unless the program handles that signal itself.
// With opened, the version of the file as it was opened (OsFileVersion) goes there too.
struct TRV_FILE_VERSION;
int OsOpen(const TRV_ICHAR *path, int openFlags, int permission, TRV_FILE_VERSION *opened = nullptr);
int OsClose(int handle);
// Bytes moved, or -1. A count short of the one asked for comes only at the end of the file
// or from a failed write; errno then holds the reason (TRV_EINVAL when the host gave none).
std::int64_t OsRead(int handle, void *buffer, std::int64_t count);
std::int64_t OsWrite(int handle, const void *buffer, std::int64_t count);
// The new position from the file's start, or -1.
std::int64_t OsSeek(int handle, std::int64_t offset, int origin);
// Writes the file's data through to the disk. 0 or -1.
int OsFlush(int handle);
// Starts writing the file's data of count bytes at position through to the disk, without
// waiting for it: an OsFlush that follows has that much less to wait for, while the
// process makes the rest. It makes nothing durable by itself. 0 or -1.
int OsStartFlush(int handle, std::int64_t position, std::int64_t count);
// Bytes moved at position, which neither uses nor moves the handle's position; the rest
// as OsRead and OsWrite.
std::int64_t OsReadAt(int handle, void *buffer, std::int64_t count, std::int64_t position);
std::int64_t OsWriteAt(int handle, const void *buffer, std::int64_t count, std::int64_t position);
// Bytes held in memory in pieces apart from each other, for one write.
struct TRV_WRITE_PIECE
{
    const void *bytes;
    std::size_t count;
};
// Writes the pieces one after the other from position on, as OsWriteAt would write them
// joined, without joining them first: bytes moved, the rest as OsWriteAt.
std::int64_t OsWriteGatheredAt(int handle, const TRV_WRITE_PIECE *pieces, int count, std::int64_t position);
// Memory apart in pieces, for one read.
struct TRV_READ_PIECE
{
    void *bytes;
    std::size_t count;
};
// Reads the bytes from position on into the pieces one after the other, as OsReadAt would
// read them into one buffer: bytes moved, the rest as OsReadAt.
std::int64_t OsReadScatteredAt(int handle, const TRV_READ_PIECE *pieces, int count, std::int64_t position);
// The bytes of count pieces (TRV_WRITE_PIECE or TRV_READ_PIECE) together.
template <typename PIECE> std::int64_t TRV_PiecesBytes(const PIECE *pieces, int count)
{
    std::int64_t total = 0;
    for (int i = 0; i < count; i++)
        total += static_cast<std::int64_t>(pieces[i].count);
    return total;
}
// The file's length in bytes, or -1.
std::int64_t OsFileLength(int handle);
// What a write or cut of a file changes, whichever process makes it: its length and the
// time its bytes last changed.
struct TRV_FILE_VERSION
{
    std::int64_t length = 0;
    std::int64_t changed = 0; // nanoseconds since 1970
    bool operator==(const TRV_FILE_VERSION &) const = default;
};
// 0 or -1.
int OsFileVersion(int handle, TRV_FILE_VERSION &version);
// Cuts the file to length bytes, or lengthens it with zero bytes. 0 or -1.
int OsTruncate(int handle, std::int64_t length);
// Makes the count bytes at position zero bytes, lengthening the file to hold them: those
// past its end are not written, and take their disk space only when bytes are written
// there (a full disk fails that write). A file larger than the process may write fails
// here. 0 or -1.
int OsReserve(int handle, std::int64_t position, std::int64_t count);

// Copies count bytes of the file of handle from at position to the same position in the
// file of handle to, as cheaply as the host can: the kernel copies them without passing
// them through the program, and a file system that can shares the blocks instead. 0 or
// -1; a file from that ends before them fails with TRV_EINVAL.
int OsCopyRange(int from, int to, std::int64_t position, std::int64_t count);

// [SECTION] Names

// Renames a file or directory; an existing file of the new name is replaced in one step.
// 0 or -1.
int OsRename(const TRV_ICHAR *oldPath, const TRV_ICHAR *newPath);
// Gives the file at oldPath the second name newPath, which must not exist. 0 or -1.
int OsLink(const TRV_ICHAR *oldPath, const TRV_ICHAR *newPath);
// Deletes a file (not a directory). 0 or -1.
int OsDelete(const TRV_ICHAR *path);
// 0 when path exists, following symbolic links, with its status in record when given;
// -1 otherwise.
int OsFindFirst(const TRV_ICHAR *path, TRV_FILE_STATUS *record);
// The status of the file of handle, as OsFindFirst tells it of a name that leads to it,
// without its asking whether the file may be written. 0 or -1.
int OsHandleStatus(int handle, TRV_FILE_STATUS *record);
// Whether path exists, following symbolic links, and is no directory: OsFindFirst's one
// status query, without its asking whether the file may be written.
bool OsIsFile(const TRV_ICHAR *path);
// The host's permission bits of path (following links), or -1.
int OsPermissions(const TRV_ICHAR *path);
// Sets them; 0 or -1.
int OsSetPermissions(const TRV_ICHAR *path, int permissions);
// The permission bits a newly made file gets: read and write for all, less the umask.
int OsNewFilePermissions();
// Writes a directory's entries (files made, renamed or deleted in it) through to the disk.
// 0 or -1.
int OsFlushDirectory(const TRV_ICHAR *path);

// [SECTION] Directories

int OsChangeDirectory(const TRV_ICHAR *path);
// The current directory into buffer of size characters (terminator included), or into a
// new buffer of size characters when buffer is null (freed with delete[]). Null when it
// cannot be read or does not fit (errno TRV_ERANGE).
TRV_ICHAR *OsCurrentDirectory(TRV_ICHAR *buffer, int size);
// The same without a limit on the length.
bool OsCurrentDirectory(std::u16string &directory);
// The executable's real location (every link resolved), whatever name started it.
bool OsProgramPath(std::u16string &path);

// [SECTION] Environment

// The variable's value in a buffer of this module, valid until the next call; null when
// the variable is not set.
const TRV_ICHAR *OsGetEnvironment(const TRV_ICHAR *name);
bool OsGetEnvironment(std::u16string_view name, std::u16string &value);

// A fresh temporary file name without a directory: "trv", 16 random hexadecimal digits and
// ".tmp". It cannot be guessed, but it is not reserved: only an exclusive create
// (TRV_O_EXCL, as MakeTempPath does) makes it the caller's.
inline constexpr int TRV_TEMP_NAME_SIZE = 24; // characters, terminator included
std::u16string OsTempName();
// The same into buffer (capacity characters, terminator included), or into a buffer of
// this module, valid until the next call, when buffer is null. Null when it does not fit.
TRV_ICHAR *OsTempName(TRV_ICHAR *buffer, int capacity);

// Creates a new, empty file of a fresh temporary name in directory (read-write, for the
// owner alone) and gives its handle, with its path in path. The create is exclusive: a
// name that is taken, even by a dangling link, is never opened, truncated or followed;
// another name is tried instead, up to 100 names. -1 when the file cannot be made.
//
// The file is held for as long as its handle is open: a lock that the host drops with the
// process however it ends, which tells OsRemoveAbandonedTemporaries that its owner still
// runs.
int OsCreateTemporary(std::u16string_view directory, std::u16string &path);

// Gives the file at path a second name, a fresh temporary one in directory (on the same
// file system), and a handle that holds the file as OsCreateTemporary's does, with the new
// name's path in link. The caller closes the handle once it has renamed or deleted the
// name. -1 when the name cannot be made (a file system without links among the reasons).
int OsLinkTemporary(const TRV_ICHAR *path, std::u16string_view directory, std::u16string &link);

// Lets go of the hold of a file that OsCreateTemporary made, once the file has taken a name
// that is no temporary one: a second name another process gave it meanwhile and left
// behind is then as abandoned as any. The handle stays open. 0 or -1.
int OsReleaseHold(int handle);

// Deletes the files of temporary names (as OsTempName makes them) in directory that no
// process holds any more: left by a program that could not remove them (killed, or the
// machine lost its power). A file held by a running process, this one included, is never
// touched, nor one of another user or anything but a file. The number deleted.
int OsRemoveAbandonedTemporaries(std::u16string_view directory);

// Tests only: replaces the source of OsTempName's names (null brings back the random one),
// so that a test can make a name collide.
using TRV_TEMP_NAME_SOURCE = std::u16string (*)();
void OsSetTempNameSource(TRV_TEMP_NAME_SOURCE source);

// The host's directory for temporary files: TMPDIR when it is set, else /tmp.
std::u16string OsTemporaryDirectory();

// Tests only: what this process may not write, as a read-only file or a directory it may
// not write is to anyone but the superuser (null brings back the host's own rights). A
// path for which protection answers true cannot be opened for writing, no file can be
// created in it when it is a directory, and OsFindFirst reports it read-only; each fails
// with EACCES as the host's own refusal would.
using TRV_WRITE_PROTECTION = bool (*)(std::u16string_view path);
void OsSetWriteProtection(TRV_WRITE_PROTECTION protection);

// Tests only: a file system that refuses writes (null brings back the host's own). Every
// write (OsWrite, OsWriteAt, OsReserve) first asks refusal with the handle, the position
// and the count; a host errno it gives (ENOSPC: a full disk) fails the call as the host's
// own failure would, before anything is written.
using TRV_WRITE_REFUSAL = int (*)(int handle, std::int64_t position, std::int64_t count);
void OsSetWriteRefusal(TRV_WRITE_REFUSAL refusal);

// Tests only: a function called before each call that changes what the file system holds
// (a write, a copy, a sync, a name made, renamed, linked or deleted), so that a test can end
// the process at any of them as a crash would (null: none).
using TRV_CHANGE_HOOK = void (*)();
void OsSetChangeHook(TRV_CHANGE_HOOK hook);
