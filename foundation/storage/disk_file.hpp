// A plain file with typed reads and writes: the text and image files the editor exports
// and imports. Numbers are little-endian; texts on disk are bytes of the code page and go
// through the global character map.
#pragma once

#include "foundation/root.hpp"
#include "foundation/text/ichar.hpp"

#include <cstdint>
#include <string>

// Mode bits of TRV_DISK_FILE. Where two bits of a line are given, the first one wins.
enum TRV_DISK_MODE : int
{
    TRV_DISK_READ_ONLY = 0x0001,      // before TRV_DISK_READ_WRITE
    TRV_DISK_READ_WRITE = 0x0002,     // a file it creates may be written later
    TRV_DISK_CREATE = 0x0004,         // created, or emptied when it exists; before CREATE_MISSING
    TRV_DISK_CREATE_MISSING = 0x0008, // created when it does not exist
    TRV_DISK_BINARY = 0x0100,         // before TRV_DISK_TEXT
    TRV_DISK_TEXT = 0x0200            // the same as binary: the host keeps line ends as they are
};

// The modes the system uses.
inline constexpr int TRV_DISK_READ = TRV_DISK_BINARY | TRV_DISK_READ_ONLY;                    // 0x101
inline constexpr int TRV_DISK_WRITE = TRV_DISK_BINARY | TRV_DISK_READ_WRITE | TRV_DISK_CREATE; // 0x106

class TRV_DISK_FILE : public TRV_ROOT
{
public:
    // Opens name at once; a failed open shows as Handle() -1, and every read and write
    // then returns -1. The error word starts at 0 either way.
    TRV_DISK_FILE(const TRV_ICHAR *name, int mode);
    ~TRV_DISK_FILE() override;
    TRV_DISK_FILE(const TRV_DISK_FILE &) = delete;
    TRV_DISK_FILE &operator=(const TRV_DISK_FILE &) = delete;

    // Closes the file when it is open; 0.
    virtual int CloseFile();
    // 3 when already open; else 0, or 3 when the open fails (errno tells why).
    virtual int OpenFile();

    // The typed reads and writes return the bytes moved, or -1. A read cut short by the
    // end of the file replaces only the low bytes it got.
    virtual int ReadInt8(std::int8_t &value);
    virtual int ReadUInt8(std::uint8_t &value);
    virtual int ReadInt16(std::int16_t &value);
    virtual int ReadUInt16(std::uint16_t &value);
    virtual int ReadInt32(std::int32_t &value);
    virtual int ReadUInt32(std::uint32_t &value);
    // Reads 2 x count bytes (enough for count characters of a double-byte code page) and
    // converts the characters they hold, up to a zero byte, at most count, into buffer,
    // which holds capacity characters: at most capacity - 1 are converted and a terminator
    // always follows. A count below 0 is first read from the file as a u16. Returns the
    // bytes read, which may go beyond the converted characters: the caller places the
    // position itself.
    virtual int ReadText(TRV_ICHAR *buffer, int count, int capacity);
    // A u16 count, then ReadText of count characters into a new text of count + 1
    // (freed with delete[]; null when the count cannot be read).
    virtual int ReadNewText(TRV_ICHAR *&text);
    // size x count bytes.
    virtual int ReadBytes(void *buffer, int size, int count);
    // Reads count bytes (below 0: a u16 count is read first) and keeps as many as fit in
    // buffer of capacity bytes, always terminated. Returns the bytes read.
    virtual int ReadNarrowText(char *buffer, int count, int capacity);
    // A u16 count, then ReadNarrowText of count bytes into a new text of count + 1 bytes
    // (freed with delete[]; null when the count cannot be read).
    virtual int ReadNewNarrowText(char *&text);
    virtual int WriteInt8(std::int8_t value);
    virtual int WriteUInt8(std::uint8_t value);
    virtual int WriteInt16(std::int16_t value);
    virtual int WriteUInt16(std::uint16_t value);
    virtual int WriteInt32(std::int32_t value);
    virtual int WriteUInt32(std::uint32_t value);
    // The text's code-page bytes, without a length and without a terminator. A character
    // the code page lacks is written as the character map's replacement.
    virtual int WriteText(const TRV_ICHAR *text);
    virtual int WriteBytes(const void *buffer, int size, int count);
    // The bytes of the 8-bit text, without a length or terminator.
    virtual int WriteNarrowText(const char *text);

    // The error word is the users' own: set only here, read by LastError.
    std::int16_t LastError() const { return error; }
    std::int16_t SetLastError(std::int16_t code) { return error = code; }

    // The file's length, or -1; the position is kept.
    std::int32_t Size();
    // The position from the start, or -1.
    std::int32_t Position();
    // origin 0 from the start, 1 from the position, 2 from the end. 0, or -1 when the
    // position cannot be set (a closed file, before the start).
    int MoveTo(std::int32_t offset, int origin);
    // Renames the file on disk and takes newName as its name: 0; -1 when the host refuses,
    // and the file keeps its old name.
    int RenameFile(const TRV_ICHAR *newName);
    // Deletes the file named: 0, or -1 when the host refuses. The handle and the error
    // word are left as they are.
    int DeleteFile();

    const TRV_ICHAR *Name() const { return name.c_str(); }
    int Mode() const { return mode; }
    int OpenFlags() const { return openFlags; }
    int Permission() const { return permission; }
    int Handle() const { return handle; }

protected:
    std::int16_t error = 0;
    std::u16string name;
    int mode;
    int openFlags = 0;  // TRV_O_ flags for OsOpen
    int permission = 0; // TRV_S_ bits for a file that gets created
    int handle = -1;    // -1: closed

private:
    // The u16 count in front of a text; false when it cannot be read.
    bool ReadStoredCount(int &count);
    template <typename T> int ReadValue(T &value);
    template <typename T> int WriteValue(T value);
};
