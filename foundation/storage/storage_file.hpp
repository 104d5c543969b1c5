// The bytes beneath a storage: a host file (the working copy or a file opened read-only),
// seen through a cache of its bytes in memory, or an image in memory (memory storages, and
// views over a caller's bytes). The storage reads and writes them by position; every
// transfer is all or nothing.
//
// Sections:
//   [1] TRV_STORAGE_FILE: the interface
//   [2] TRV_MEMORY_STORAGE_FILE: an image in memory
//   [3] TRV_HOST_STORAGE_FILE: a host file, by positioned calls
//   [4] TRV_CACHED_STORAGE_FILE: a file's bytes held in memory
//   [5] TRV_WORKING_STORAGE_FILE: a file opened for change and its working copy
//   [6] Making and copying files
#pragma once

#include "foundation/storage/system_calls.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// [1] TRV_STORAGE_FILE: the interface -----------------------------------------------------

class TRV_HOST_STORAGE_FILE;

class TRV_STORAGE_FILE
{
public:
    virtual ~TRV_STORAGE_FILE() = default;

    // 0 when all count bytes moved, else the library's error number. A short transfer
    // for which the host gave no reason (the end of the file) is TRV_EINVAL.
    virtual int Read(std::uint64_t position, void *buffer, std::uint32_t count) = 0;
    virtual int Write(std::uint64_t position, const void *buffer, std::uint32_t count) = 0;
    // Writes the pieces one after the other from position on, as one Write of them joined
    // would: 0 or the library's error number. A failure may leave some of them written.
    virtual int WriteGathered(std::uint64_t position, const TRV_WRITE_PIECE *pieces, int count);
    // Reads the bytes from position on into the pieces one after the other, as one Read
    // into them joined would: 0 or the library's error number.
    virtual int ReadScattered(std::uint64_t position, const TRV_READ_PIECE *pieces, int count);
    // Whether bytes that did not change are worth writing here as well: a file that is
    // being filled from elsewhere takes them in place of copying them.
    virtual bool WantsEveryByte() { return false; }
    // The length in bytes.
    virtual std::uint64_t Length() = 0;
    // Puts every byte written so far into the file itself, where a layer in between held
    // it: 0 or the library's error number. What could not be put there is kept, so that a
    // later call can finish the work.
    virtual int WriteOut() { return 0; }
    // WriteOut, then makes the file durable: 0 or the library's error number.
    virtual int Flush() { return WriteOut(); }
    // Starts putting the count bytes at position, written so far, on the disk, without
    // waiting: the Flush that follows has less to wait for. Nothing where there is no disk.
    virtual void StartFlush(std::uint64_t, std::uint64_t) {}
    // Cuts the file to length bytes (never longer): 0 or the library's error number.
    virtual int Truncate(std::uint64_t length) = 0;
    // Lengthens the file, which holds at least from bytes, to hold to bytes, the new ones
    // zero: 0 or the library's error number. A host file writes none of them: their disk
    // space is taken as bytes are written there, and a full disk fails that write.
    virtual int Reserve(std::uint64_t from, std::uint64_t to) = 0;
    // Makes this empty file a copy of every byte of from: 0 or the library's error number.
    virtual int CopyFrom(TRV_STORAGE_FILE &from);
    // Copies count bytes of from at position to the same position here: 0 or the library's
    // error number.
    virtual int CopyRangeFrom(TRV_STORAGE_FILE &from, std::uint64_t position, std::uint64_t count);
    // This file as a host file, whose bytes the host can copy itself; null for any other.
    virtual TRV_HOST_STORAGE_FILE *HostFile() { return nullptr; }
    // Read, for bytes read once on a way through the file: a layer in between gives what
    // it holds, and keeps nothing more of them.
    virtual int ReadPassing(std::uint64_t position, void *buffer, std::uint32_t count)
    {
        return Read(position, buffer, count);
    }
    // Write, the same way: what a layer in between holds changes, the rest goes to the
    // file at once.
    virtual int WritePassing(std::uint64_t position, const void *buffer, std::uint32_t count)
    {
        return Write(position, buffer, count);
    }
    // The count bytes at position where the file holds them in memory already, as a read
    // would give them, or null: nothing is read for it. Good until the next call on the file.
    virtual const std::uint8_t *HeldBytes(std::uint64_t, std::uint32_t) { return nullptr; }
};

// Reads count bytes at position of a layer that holds a file in units of unitSize bytes,
// a piece for each unit the bytes lie in: unitBytes(index, offset, piece, result) gives
// the piece's bytes where the layer holds (or loads) its unit, or null to read it from
// beneath; a result it sets other than 0 ends the read with that error.
template <class UNIT_BYTES>
int ReadByUnits(TRV_STORAGE_FILE &beneath, std::uint64_t position, std::uint8_t *out, std::uint32_t count,
                std::uint32_t unitSize, UNIT_BYTES unitBytes)
{
    const std::uint64_t end = position + count;
    for (std::uint64_t at = position; at < end;)
    {
        const std::uint64_t index = at / unitSize;
        const auto offset = static_cast<std::uint32_t>(at % unitSize);
        const auto piece = static_cast<std::uint32_t>(std::min<std::uint64_t>(unitSize - offset, end - at));
        int result = 0;
        const std::uint8_t *bytes = unitBytes(index, offset, piece, result);
        if (result) return result;
        if (bytes)
            std::memcpy(out + (at - position), bytes, piece);
        else if ((result = beneath.Read(at, out + (at - position), piece)) != 0)
            return result;
        at += piece;
    }
    return 0;
}

// [2] TRV_MEMORY_STORAGE_FILE: an image in memory -----------------------------------------

// A growable byte image. Writing past the end fills the gap with zero bytes.
class TRV_MEMORY_STORAGE_FILE : public TRV_STORAGE_FILE
{
public:
    TRV_MEMORY_STORAGE_FILE() = default;
    TRV_MEMORY_STORAGE_FILE(const std::uint8_t *bytes, std::size_t length) : image(bytes, bytes + length) {}

    int Read(std::uint64_t position, void *buffer, std::uint32_t count) override;
    int Write(std::uint64_t position, const void *buffer, std::uint32_t count) override;
    std::uint64_t Length() override { return image.size(); }
    int Truncate(std::uint64_t length) override;
    int Reserve(std::uint64_t from, std::uint64_t to) override;
    const std::uint8_t *HeldBytes(std::uint64_t position, std::uint32_t count) override
    {
        return position <= image.size() && image.size() - position >= count ? image.data() + position : nullptr;
    }

    const std::vector<std::uint8_t> &Bytes() const { return image; }

private:
    std::vector<std::uint8_t> image;
};

// [3] TRV_HOST_STORAGE_FILE: a host file, by positioned calls ----------------------------

// A host file opened by the system calls; the handle is owned and closed by the destructor.
// Every transfer is one positioned call (no seek), and nothing is held in memory.
class TRV_HOST_STORAGE_FILE : public TRV_STORAGE_FILE
{
public:
    // opened: the file's version when the handle was opened, when it is known.
    explicit TRV_HOST_STORAGE_FILE(int handle, std::optional<TRV_FILE_VERSION> opened = std::nullopt)
        : handle(handle), opened(opened)
    {
    }
    ~TRV_HOST_STORAGE_FILE() override;
    TRV_HOST_STORAGE_FILE(const TRV_HOST_STORAGE_FILE &) = delete;
    TRV_HOST_STORAGE_FILE &operator=(const TRV_HOST_STORAGE_FILE &) = delete;

    int Read(std::uint64_t position, void *buffer, std::uint32_t count) override;
    int Write(std::uint64_t position, const void *buffer, std::uint32_t count) override;
    // In one call (OsWriteGatheredAt).
    int WriteGathered(std::uint64_t position, const TRV_WRITE_PIECE *pieces, int count) override;
    // In one call (OsReadScatteredAt).
    int ReadScattered(std::uint64_t position, const TRV_READ_PIECE *pieces, int count) override;
    std::uint64_t Length() override;
    int Flush() override;
    void StartFlush(std::uint64_t position, std::uint64_t count) override;
    int Truncate(std::uint64_t length) override;
    int Reserve(std::uint64_t from, std::uint64_t to) override;
    // From a host file, the host makes the copy (OsCopyRange).
    int CopyRangeFrom(TRV_STORAGE_FILE &from, std::uint64_t position, std::uint64_t count) override;
    TRV_HOST_STORAGE_FILE *HostFile() override { return this; }
    // Notes the file's version (OsFileVersion; the first time, the one it was opened with
    // when that is known), and later whether no process wrote or cut the file since: false
    // also when it cannot be told.
    void NoteVersion();
    // The length the file was opened with where it is known, else Length.
    std::uint64_t LengthAtOpen();
    bool Unchanged();
    // The file's status (OsHandleStatus): 0 or -1.
    int Status(TRV_FILE_STATUS &status) const;
    // The file made by CreatePublicStorageFile has its final name: it is no longer held
    // (OsReleaseHold).
    void ReleaseHold();

private:
    int handle;
    std::optional<TRV_FILE_VERSION> opened; // until the first NoteVersion
    std::optional<TRV_FILE_VERSION> noted;
};

// [4] TRV_CACHED_STORAGE_FILE: a file's bytes held in memory ------------------------------

// A file beneath, whose bytes are held in memory in chunks as they are read or written.
// Small writes (the storage's blocks and records) change the chunks only, and reach the
// file with WriteOut; large ones (copies of a whole file) go through to the file at once.
//
// A write that lengthens the file first lengthens the file beneath, with a reserve beyond
// (an eighth of the length), so that a file of n blocks grows in O(log n) steps and a file
// larger than the process may write fails the write that needs the room. WriteOut cuts
// the reserve off again. The room costs no bytes written: a full disk fails WriteOut,
// whose chunks then keep their changes.
//
// Memory follows what is in use, not the size of the file: the chunks that hold no change
// keep at most HELD_BYTES, and beyond it the one used longest ago makes room for the next
// (it is read again should it be asked for). Chunks with changes stay until WriteOut,
// besides those: however many there are, what is read beside them stays. The buffers of
// a closed file serve the files opened after it.
class TRV_CACHED_STORAGE_FILE : public TRV_STORAGE_FILE
{
public:
    explicit TRV_CACHED_STORAGE_FILE(std::unique_ptr<TRV_STORAGE_FILE> beneath);
    ~TRV_CACHED_STORAGE_FILE() override;
    TRV_CACHED_STORAGE_FILE(const TRV_CACHED_STORAGE_FILE &) = delete;
    TRV_CACHED_STORAGE_FILE &operator=(const TRV_CACHED_STORAGE_FILE &) = delete;

    int Read(std::uint64_t position, void *buffer, std::uint32_t count) override;
    int ReadPassing(std::uint64_t position, void *buffer, std::uint32_t count) override;
    int Write(std::uint64_t position, const void *buffer, std::uint32_t count) override;
    int WritePassing(std::uint64_t position, const void *buffer, std::uint32_t count) override;
    std::uint64_t Length() override { return length; }
    // The chunks holding changed bytes, in file order, straight from the chunks: the bytes
    // of chunks that follow each other without a gap in one gathered write. A file beneath
    // that wants every byte takes every chunk held, changed or not. A chunk is clean only
    // once its write succeeded. Then the reserve is cut off, and the chunks beyond
    // HELD_BYTES go.
    int WriteOut() override;
    int Flush() override;
    int Truncate(std::uint64_t length) override;
    int Reserve(std::uint64_t from, std::uint64_t to) override;
    // Straight into the file beneath: nothing of the copy is held, its bytes are read as
    // they are asked for.
    int CopyFrom(TRV_STORAGE_FILE &from) override;
    // Bytes within one chunk held.
    const std::uint8_t *HeldBytes(std::uint64_t position, std::uint32_t count) override;

    // 256 blocks of 256 bytes. Chunks are held only where a storage can address blocks
    // (block numbers are 16-bit); bytes beyond go straight to the file.
    static constexpr std::uint32_t CHUNK_SIZE = 65536;
    static constexpr std::uint32_t CHUNK_BLOCKS = CHUNK_SIZE / 256;
    static constexpr std::uint64_t HELD_LIMIT = 65536ull * 256;
    // The memory of the chunks held that hold no change: 16 chunks. Every file of the
    // editor's own stays whole in it (the largest, "i18n.dat", has 424 KiB, a service file
    // at most 182 KiB), so that reading it again reads nothing from the host; a large
    // user file (8 MiB for 2,000 windows, 16 MiB at the most) keeps no more than this of
    // what was read in it.
    static constexpr std::size_t HELD_BYTES = 1 << 20;

    // How many chunks are in memory, and how many hold changes (for tests).
    std::size_t HeldChunks() const;
    std::size_t ChangedChunks() const;

private:
    struct CHUNK
    {
        // CHUNK_SIZE bytes; zero beyond the length. Only the first filled of them are in
        // memory: the rest are zero bytes not yet written, so that a chunk of a small file
        // costs what the file holds.
        std::unique_ptr<std::uint8_t[]> bytes;
        std::uint32_t filled = 0;
        std::uint64_t dirty[CHUNK_BLOCKS / 64] = {};
        bool changed = false;
        std::uint64_t used = 0; // the operation that used it last

        // The bytes, those before to in memory.
        std::uint8_t *Upto(std::uint32_t to)
        {
            if (to > filled)
            {
                std::memset(bytes.get() + filled, 0, to - filled);
                filled = to;
            }
            return bytes.get();
        }
        void Put(std::uint32_t offset, const std::uint8_t *from, std::uint32_t count)
        {
            std::memcpy(Upto(offset) + offset, from, count);
            if (offset + count > filled) filled = offset + count;
        }
    };

    // The chunk at index, if held, counted as used by the current operation.
    CHUNK *Held(std::uint64_t index)
    {
        CHUNK *chunk = index < chunks.size() ? chunks[index].get() : nullptr;
        if (chunk) chunk->used = operations;
        return chunk;
    }
    // The chunk at index, read from the file when not yet held: null with the error in
    // result when it cannot be read or lies beyond HELD_LIMIT.
    CHUNK *Load(std::uint64_t index, int &result);
    // A new chunk at index, all zero.
    CHUNK *MakeChunk(std::uint64_t index);
    void DropChunk(std::uint64_t index);
    // The reads: chunks not held are loaded when load is set, else read past.
    int ReadPieces(std::uint64_t position, std::uint8_t *out, std::uint32_t count, bool load);
    // Drops the unchanged chunk used longest ago, unless the current operation uses it.
    void DropLeastUsed();
    void MarkDirty(CHUNK &chunk, std::uint32_t from, std::uint32_t to);
    void MarkClean(CHUNK &chunk);
    // What the chunks that hold no change take.
    std::size_t UnchangedBytes() const { return (heldCount - changedCount) * std::size_t(CHUNK_SIZE); }
    // Makes the file beneath hold end bytes, with the reserve: 0 or the error.
    int Grow(std::uint64_t end);
    int WriteThrough(std::uint64_t position, const std::uint8_t *bytes, std::uint32_t count);

    std::unique_ptr<TRV_STORAGE_FILE> beneath;
    std::vector<std::unique_ptr<CHUNK>> chunks; // by position / CHUNK_SIZE; null = not held
    std::size_t heldCount = 0;                  // chunks not null
    std::size_t changedCount = 0;               // of them, the ones that hold changes
    std::uint64_t operations = 0;               // reads and writes so far
    std::uint64_t length = 0;   // the file as the storage sees it
    std::uint64_t reserved = 0; // bytes the file beneath is known to hold, length or more
    bool overlong = false;      // the file beneath may be longer than length
};

// [5] TRV_WORKING_STORAGE_FILE: a file opened for change and its working copy ------------

// The bytes of a resource file opened for change: the file as it was last published, and
// the working copy that takes the changes, so that the file itself is never written (a
// commit replaces it under its name by a rename, and the bytes seen through it stay those
// of the opening). The host copies bytes from one to the other itself (OsCopyRange: in
// the kernel, or by sharing blocks where the file system can), never through the program.
// Should another program write the file in place meanwhile, its bytes are no longer the
// ones the storage read: every read and copy from it fails then with TRV_EINVAL, rather
// than mix the two into a commit.
//
// Until the bytes first change they are read from the file: an open costs nothing of the
// file's size, nor a file of its own. The first write (or lengthening, or cut) makes the
// working copy's file, where none was made yet, and makes it a copy of the file, which
// from then on holds every byte.
//
// A commit makes the new file the working copy in place of the old one (TakeCopyInto):
// what the layers above write goes into it, with every byte they hold in memory
// (WantsEveryByte), and Complete copies the rest from where the bytes were, so that each
// byte of the new file is moved once. Once the new file is
// published, the file is read from it and the old working copy waits, empty, for the
// next change (Published). A commit that fails keeps the new file as the working copy
// (KeepNewCopy): it holds every change written into it.
class TRV_WORKING_STORAGE_FILE : public TRV_STORAGE_FILE
{
public:
    // Makes the working copy's file, empty, when it is first needed: null on failure, with
    // the library's error number in result.
    using COPY_MAKER = std::function<std::unique_ptr<TRV_STORAGE_FILE>(int &result)>;

    // original: the file opened, or null for a storage made new, whose working copy holds
    // every byte from the start. copy: the working copy, empty, or null for one that
    // makeCopy makes at the first change.
    TRV_WORKING_STORAGE_FILE(std::unique_ptr<TRV_STORAGE_FILE> original, std::unique_ptr<TRV_STORAGE_FILE> copy,
                             COPY_MAKER makeCopy = {});

    int Read(std::uint64_t position, void *buffer, std::uint32_t count) override;
    int Write(std::uint64_t position, const void *buffer, std::uint32_t count) override;
    // Straight into the working copy, after the bytes pending: nothing of them is gathered.
    // While the working copy is filled, these are the bytes it keeps (the layers above
    // write out what they hold): they go in slices of FLUSH_SLICE bytes, each put on the
    // disk while the next is written, as are the bytes Complete copies.
    int WriteGathered(std::uint64_t position, const TRV_WRITE_PIECE *pieces, int count) override;
    static constexpr std::uint64_t FLUSH_SLICE = 512 * 1024;
    // While the working copy is filled: each byte written into it is one the host need not
    // copy.
    bool WantsEveryByte() override { return Filling(); }
    std::uint64_t Length() override;
    int WriteOut() override { return copy ? copy->WriteOut() : 0; }
    // Complete, then the working copy made durable.
    int Flush() override;
    int Truncate(std::uint64_t length) override;
    int Reserve(std::uint64_t from, std::uint64_t to) override;

    // The first change's copy of the file, made now: 0 or the library's error number (the
    // file is then still read, and nothing changed).
    int MakeCopy();
    // The working copy's file, made now when there is none yet (it takes no bytes yet): 0
    // or the library's error number.
    int MakeCopyFile();
    // Makes next, an empty file, the working copy, the one in use kept aside. 0, or the
    // error of completing a working copy left incomplete by a failed commit (next is then
    // given up, and nothing changed).
    int TakeCopyInto(std::unique_ptr<TRV_STORAGE_FILE> next);
    // Copies into the working copy the bytes it does not hold yet from where they are, so
    // that it holds every byte: 0 or the library's error number (what was not copied is
    // still read from where it was).
    int Complete();
    // After TakeCopyInto and Complete: the working copy became the file. It is read from
    // now on, held no longer (its name is no temporary one), and the working copy kept
    // aside is the working copy again, empty.
    void Published();
    // After TakeCopyInto: the commit failed, and the working copy stays. The one kept aside
    // is let go once nothing is read from it any more (its name is the caller's to delete).
    void KeepNewCopy();

private:
    bool Filling() const { return source != nullptr; }
    // The version of the file, noted when it was opened or published, and whether it is
    // the same still (always, for a file that is no host file).
    void NoteOriginal();
    bool OriginalUnchanged();
    // Notes that the working copy holds the bytes from to.
    void Fill(std::uint64_t from, std::uint64_t to);
    // Pre: no byte of the span is pending.
    int ReadFilling(std::uint64_t position, std::uint8_t *out, std::uint32_t count);
    // Writes the bytes gathered for the working copy: 0, or the library's error number with
    // them still pending.
    int WritePending();
    // Pre: the working copy is filled. Writes the pieces into it after the bytes pending,
    // the disk started on them when flush is set: 0 or the library's error number.
    int WriteStraight(std::uint64_t position, const TRV_WRITE_PIECE *pieces, int count, bool flush);

    std::unique_ptr<TRV_STORAGE_FILE> original; // read until the first change; null after it
    std::unique_ptr<TRV_STORAGE_FILE> copy;   // null until the first change needs it
    COPY_MAKER makeCopy;
    std::unique_ptr<TRV_STORAGE_FILE> aside;  // the working copy of before, during a commit
    std::unique_ptr<TRV_STORAGE_FILE> behind; // a working copy gone that is still read from
    bool copied = false;                      // the working copy holds every byte
    // While the working copy is filled: where the bytes it does not hold are read (the
    // file, or the working copy of before), how many of them belong to the file, and the
    // spans it holds (start to end, apart and not touching).
    TRV_STORAGE_FILE *source = nullptr;
    std::uint64_t sourceLength = 0;
    std::uint64_t length = 0;
    std::map<std::uint64_t, std::uint64_t> filled;
    // Small writes while the working copy is filled, gathered to go into it in one write
    // from pendingAt on; they are not among filled until they are there.
    std::vector<std::uint8_t> pending;
    std::uint64_t pendingAt = 0;
};

// [6] Making and copying files ------------------------------------------------------------

// Copies every byte of from into to, from position 0, in large pieces: 0 or the library's
// error number.
int CopyStorageFile(TRV_STORAGE_FILE &from, TRV_STORAGE_FILE &to);

// Host files through the system calls. Each gives null on failure with the library's
// error number in result.

// An existing file, read-only or read-write.
std::unique_ptr<TRV_STORAGE_FILE> OpenHostStorageFile(const std::u16string &path, bool writable, int &result);
// A new, empty file of a fresh name in directory, for the owner alone (a working copy);
// its path goes to path. It is held while it is open (OsCreateTemporary).
std::unique_ptr<TRV_STORAGE_FILE> CreatePrivateStorageFile(const std::u16string &directory,
                                                           std::u16string &path, int &result);
// A new, empty file of a fresh name in directory with the host's permission bits given,
// or those of a new file when they are negative (the next state of a resource file,
// renamed into place once complete); its path goes to path. It is held while it is open,
// as a working copy is.
std::unique_ptr<TRV_STORAGE_FILE> CreatePublicStorageFile(const std::u16string &directory,
                                                          std::u16string &path, int &result,
                                                          int permissions = -1);
// Whether path names an existing file that is not a directory.
bool HostFileExists(const std::u16string &path);
