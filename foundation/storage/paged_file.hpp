// The bytes beneath a storage opened read-only whose file the held memory can take whole:
// a host file whose bytes are held in memory by the page of 2 KiB as they are read. A
// program reads a few records here and there in such a file (its service files, the
// international data), and every page of fresh memory costs the host a fault, so only the
// pages read are read and held, not the 64 KiB around each of them that a file opened for
// change holds. A larger file opened read-only is held by the chunk, as one opened for
// change; the pages' own limit still holds should a larger file be given.
#pragma once

#include "foundation/storage/storage_file.hpp"

#include <cstdint>
#include <memory>
#include <vector>

class TRV_PAGED_STORAGE_FILE : public TRV_STORAGE_FILE
{
public:
    // Over a file of length bytes, which the caller has just asked it for: it is not
    // asked again.
    TRV_PAGED_STORAGE_FILE(std::unique_ptr<TRV_STORAGE_FILE> beneath, std::uint64_t length);
    ~TRV_PAGED_STORAGE_FILE() override;
    TRV_PAGED_STORAGE_FILE(const TRV_PAGED_STORAGE_FILE &) = delete;
    TRV_PAGED_STORAGE_FILE &operator=(const TRV_PAGED_STORAGE_FILE &) = delete;

    // Small reads load the pages they touch; larger ones take the pages held and read the
    // rest past them, as ReadPassing does.
    int Read(std::uint64_t position, void *buffer, std::uint32_t count) override;
    int ReadPassing(std::uint64_t position, void *buffer, std::uint32_t count) override;
    // The file is read-only: every change fails with TRV_EACCES.
    int Write(std::uint64_t position, const void *buffer, std::uint32_t count) override;
    int Truncate(std::uint64_t length) override;
    int Reserve(std::uint64_t from, std::uint64_t to) override;
    // The length when it was opened.
    std::uint64_t Length() override { return length; }
    // Bytes within one page held.
    const std::uint8_t *HeldBytes(std::uint64_t position, std::uint32_t count) override;

    // A multiple of the storage's blocks, so that no block lies across two pages, and half
    // a page of the host's memory: the records a program reads lie far apart in the file
    // (a directory's blocks, an object's), and two pages read share a page of memory.
    static constexpr std::uint32_t PAGE_SIZE = 2048;
    // Reads of more bytes are copies of the whole file, which pass the pages by, as a file
    // opened for change lets them pass its chunks.
    static constexpr std::uint32_t LARGEST_LOADING_READ = 4096;
    // The pages held at most, as much as a file opened for change holds unchanged; beyond
    // it one used long ago makes room for the next (a clock of the pages in use).
    static constexpr std::size_t MOST_PAGES = TRV_CACHED_STORAGE_FILE::HELD_BYTES / PAGE_SIZE;
    // A file read page after page (a copy, a walk through all its objects) is read ahead
    // from the fifth page in a row that was not held on: two pages in one read, then four,
    // up to this many, so that it costs the reads a file opened for change costs.
    static constexpr std::uint32_t PAGES_IN_A_ROW = 4;
    static constexpr std::uint32_t MOST_AHEAD = TRV_CACHED_STORAGE_FILE::CHUNK_SIZE / PAGE_SIZE;
    // A file read in many places (every object of it, one after the other by name) is read
    // by the chunk of MOST_AHEAD pages around each page wanted from the load after this
    // many on: a few records cost a page each, many the reads of a file opened for change.
    // A program's start reads at most some fifteen pages of any of its files.
    static constexpr std::uint32_t FEW_LOADS = 32;

    // How many pages are in memory (for tests).
    std::size_t HeldPages() const { return heldCount; }

private:
    static constexpr std::uint64_t NONE = ~std::uint64_t(0);

    struct PAGE
    {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::uint64_t index = NONE; // position / PAGE_SIZE, NONE while it holds no page
        std::uint64_t used = 0;     // the operation that used it last
        bool referenced = false;    // used again since the clock last passed it
    };

    // The page at index, if held, counted as used by the current operation.
    PAGE *Held(std::uint64_t index);
    // The page at index, read from the file when not yet held, with the pages after it
    // that a read ahead takes: null with the error in result when it cannot be read.
    PAGE *Load(std::uint64_t index, int &result);
    // Room for a page: a new one while there are fewer than the most, else the one the
    // clock comes to first that is neither in use by the current operation nor used
    // again since the clock last passed; null when memory runs out.
    PAGE *TakePage();
    void Place(PAGE &page, std::uint64_t index);
    // Drops the pages of the load under way from [from, to) that it placed to fill them
    // (its pieces set so far, the others null), as its read failed.
    void Unplace(std::uint64_t from, std::uint64_t to);
    int ReadPieces(std::uint64_t position, std::uint8_t *out, std::uint32_t count, bool load);

    std::unique_ptr<TRV_STORAGE_FILE> beneath;
    std::uint64_t length = 0;
    // By page index: 1 + the page's place in held, 0 when it is not held.
    std::vector<std::uint32_t> places;
    std::vector<PAGE> held;
    std::size_t heldCount = 0;    // of held, the pages that hold one
    std::size_t hand = 0;         // where the clock stands in held
    std::uint64_t operations = 0; // reads so far
    // The page the last load read last, and how many loads in a row read the page after
    // the one before.
    std::uint64_t lastLoaded = NONE;
    std::uint32_t inARow = 0;
    std::uint32_t loads = 0; // the pages not held that were asked for so far
    // The pieces of the load under way, by page from its first, and the page the bytes of
    // pages it does not fill are read into, made at the first.
    std::vector<TRV_READ_PIECE> pieces;
    std::unique_ptr<std::uint8_t[]> spare;
};
