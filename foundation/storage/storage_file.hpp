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
//   [5] Making and copying files
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// [1] TRV_STORAGE_FILE: the interface -----------------------------------------------------

class TRV_STORAGE_FILE
{
public:
    virtual ~TRV_STORAGE_FILE() = default;

    // 0 when all count bytes moved, else the library's error number. A short transfer
    // for which the host gave no reason (the end of the file) is TRV_EINVAL.
    virtual int Read(std::uint64_t position, void *buffer, std::uint32_t count) = 0;
    virtual int Write(std::uint64_t position, const void *buffer, std::uint32_t count) = 0;
    // The length in bytes.
    virtual std::uint64_t Length() = 0;
    // Puts every byte written so far into the file itself, where a layer in between held
    // it: 0 or the library's error number. What could not be put there is kept, so that a
    // later call can finish the work.
    virtual int WriteOut() { return 0; }
    // WriteOut, then makes the file durable: 0 or the library's error number.
    virtual int Flush() { return WriteOut(); }
    // Cuts the file to length bytes (never longer): 0 or the library's error number.
    virtual int Truncate(std::uint64_t length) = 0;
    // Lengthens the file, which holds at least from bytes, to hold to bytes, the new ones
    // zero, taking the space for them now (a full disk fails here): 0 or the library's
    // error number.
    virtual int Reserve(std::uint64_t from, std::uint64_t to) = 0;
    // Makes this empty file a copy of every byte of from: 0 or the library's error number.
    virtual int CopyFrom(TRV_STORAGE_FILE &from);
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
};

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
    explicit TRV_HOST_STORAGE_FILE(int handle) : handle(handle) {}
    ~TRV_HOST_STORAGE_FILE() override;
    TRV_HOST_STORAGE_FILE(const TRV_HOST_STORAGE_FILE &) = delete;
    TRV_HOST_STORAGE_FILE &operator=(const TRV_HOST_STORAGE_FILE &) = delete;

    int Read(std::uint64_t position, void *buffer, std::uint32_t count) override;
    int Write(std::uint64_t position, const void *buffer, std::uint32_t count) override;
    std::uint64_t Length() override;
    int Flush() override;
    int Truncate(std::uint64_t length) override;
    int Reserve(std::uint64_t from, std::uint64_t to) override;

private:
    int handle;
};

// [4] TRV_CACHED_STORAGE_FILE: a file's bytes held in memory ------------------------------

// A file beneath, whose bytes are held in memory in chunks as they are read or written.
// Small writes (the storage's blocks and records) change the chunks only, and reach the
// file with WriteOut; large ones (copies of a whole file) go through to the file at once.
//
// A write that lengthens the file first takes the space for it in the file, with a
// reserve beyond (an eighth of the length), so that a full disk fails the write that
// needs the space, and a file of n blocks grows in O(log n) steps. WriteOut cuts the
// reserve off again.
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
    // The chunks holding changed bytes, in file order, each in one write; a chunk is clean
    // only once its write succeeded. Then the reserve is cut off, and the chunks beyond
    // HELD_BYTES go.
    int WriteOut() override;
    int Flush() override;
    int Truncate(std::uint64_t length) override;
    int Reserve(std::uint64_t from, std::uint64_t to) override;
    // Straight into the file beneath: nothing of the copy is held, its bytes are read as
    // they are asked for.
    int CopyFrom(TRV_STORAGE_FILE &from) override;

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
        std::unique_ptr<std::uint8_t[]> bytes; // CHUNK_SIZE bytes; zero beyond the length
        std::uint64_t dirty[CHUNK_BLOCKS / 64] = {};
        bool changed = false;
        std::uint64_t used = 0; // the operation that used it last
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
    // A new chunk at index, zero from zeroFrom on (the bytes before are the caller's to fill).
    CHUNK *MakeChunk(std::uint64_t index, std::uint32_t zeroFrom = 0);
    void DropChunk(std::uint64_t index);
    // The reads: chunks not held are loaded when load is set, else read past.
    int ReadPieces(std::uint64_t position, std::uint8_t *out, std::uint32_t count, bool load);
    // Drops the unchanged chunk used longest ago, unless the current operation uses it.
    void DropLeastUsed();
    void MarkDirty(CHUNK &chunk, std::uint32_t from, std::uint32_t to);
    // What the chunks that hold no change take.
    std::size_t UnchangedBytes() const { return (heldCount - changedCount) * std::size_t(CHUNK_SIZE); }
    // Takes the space for end bytes in the file beneath, with the reserve: 0 or the error.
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

// [5] Making and copying files ------------------------------------------------------------

// Copies every byte of from into to, from position 0, in large pieces: 0 or the library's
// error number.
int CopyStorageFile(TRV_STORAGE_FILE &from, TRV_STORAGE_FILE &to);

// Host files through the system calls. Each gives null on failure with the library's
// error number in result.

// An existing file, read-only or read-write.
std::unique_ptr<TRV_STORAGE_FILE> OpenHostStorageFile(const std::u16string &path, bool writable, int &result);
// A new, empty file of a fresh name in directory, for the owner alone (a working copy);
// its path goes to path.
std::unique_ptr<TRV_STORAGE_FILE> CreatePrivateStorageFile(const std::u16string &directory,
                                                           std::u16string &path, int &result);
// A new, empty file of a fresh name in directory with the permissions of a new file (the
// next state of a resource file, renamed into place once complete); its path goes to path.
std::unique_ptr<TRV_STORAGE_FILE> CreatePublicStorageFile(const std::u16string &directory,
                                                          std::u16string &path, int &result);
// Whether path names an existing file that is not a directory.
bool HostFileExists(const std::u16string &path);
