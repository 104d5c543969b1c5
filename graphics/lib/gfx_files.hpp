// The graphics library's own file input and output (through DOS) and its memory
// management (through a replaceable allocator table), for the font file, 8-bit font
// files, image files and the large buffers behind them.
//
// Sections: allocator table and guard; memory; huge blocks; files; DOS interrupt.
//
// Huge blocks. A huge block is addressed by its start and a 32-bit offset. Large
// transfers into and out of it go in pieces that never cross a 64 KiB boundary of the
// block (offsets that are multiples of 0x10000), as the segments of a huge block would
// require; GfxHugeAdvance tells how much of a transfer fits before the next boundary.
//
// Every file operation reports failure by its result (a 0 handle, 0 bytes, a short
// count); the callers turn that into library errors.
#pragma once

#include "platform/pc/registers.hpp"

#include <cstdint>

// [SECTION] Allocator table and guard

// Hooks of the image code (row chunking and skipping); the image module gives them
// their meaning and installs them. Null: not installed.
using GFX_IMAGE_HOOK = std::int32_t (*)(void *context, const std::uint8_t *data, std::uint32_t size);

struct GFX_ALLOCATOR_TABLE
{
    GFX_IMAGE_HOOK chunkRows = nullptr;   // how many rows fit into the work buffer
    GFX_IMAGE_HOOK skipPcxRows = nullptr; // PCX row skipper
    GFX_IMAGE_HOOK skipOwnRows = nullptr; // own-format row skipper
    void *(*hugeAllocate)(std::uint32_t size, std::uint16_t flag) = nullptr;
    void (*hugeFree)(void *block) = nullptr;
    void *(*allocate)(std::uint16_t size) = nullptr;
    void (*free)(void *block) = nullptr;
};

// Kinds the guard call-backs are told.
constexpr std::uint16_t GFX_GUARD_HUGE = 0xA800;
constexpr std::uint16_t GFX_GUARD_NORMAL = 0xC400;

// A debugging guard around every allocation. With a size above 0, every allocation asks
// the allocator for that many bytes more, and the call-backs see each block: `allocated`
// right after a successful allocation with (size asked, 0, kind), `releasing` right
// before a release with (0, kind). The block passes through `pointer`, so that a
// call-back can replace it (skip a guard area of its own, say). With size 0 the
// call-backs are not called.
struct GFX_GUARD
{
    std::uint16_t size = 0;
    void (*allocated)(std::uint32_t size, std::uint16_t zero, std::uint16_t kind) = nullptr;
    void (*releasing)(std::uint16_t zero, std::uint16_t kind) = nullptr;
    void *pointer = nullptr;
};

// The table in use; it starts with the program's general allocation functions
// (std::malloc and std::free) and may be replaced as a whole.
extern GFX_ALLOCATOR_TABLE gfxAllocator;
extern GFX_GUARD gfxGuard;
// The table and guard the library starts with.
GFX_ALLOCATOR_TABLE GfxDefaultAllocator();
void GfxResetAllocator();

// [SECTION] Memory
// Null on failure (the call-backs are not called then). A null pointer is ignored by
// the release functions.
void *GfxAllocHuge(std::uint32_t size, void *&pointer);
void GfxFreeHuge(void *pointer);
void *GfxAlloc(std::uint16_t size, void *&pointer);
void GfxFree(void *pointer);

// [SECTION] Huge blocks
constexpr std::uint32_t GFX_SEGMENT_SIZE = 0x10000;

// `result` = block + offset; answers the part of `count` that fits before the next
// 64 KiB boundary of the block.
std::uint32_t GfxHugeAdvance(std::uint8_t *block, std::uint32_t offset, std::uint8_t *&result,
                             std::uint32_t count);

// Directions of GfxCopyHuge: from the source into the target, or back.
constexpr std::int16_t GFX_COPY_TO_TARGET = 10;
constexpr std::int16_t GFX_COPY_TO_SOURCE = 20;
// Copies count bytes between the two blocks (which may overlap) in pieces that cross no
// 64 KiB boundary of either; answers the bytes copied (0 for an unknown direction).
std::uint32_t GfxCopyHuge(std::uint8_t *source, std::uint8_t *target, std::uint32_t count,
                          std::int16_t direction);

// [SECTION] Files
constexpr std::uint16_t GFX_OPEN_READ = 0x3D00;
constexpr std::uint16_t GFX_CREATE = 0x3C00;
constexpr std::uint16_t GFX_READ = 0x3F00;
constexpr std::uint16_t GFX_WRITE = 0x4000;
constexpr std::uint32_t GFX_FILE_CHUNK = 0x4000;
constexpr std::uint32_t GFX_SEEK_FAILED = 0xFFFFFFFF;

// Set when the last write transferred fewer bytes than asked.
extern bool gfxShortWrite;

// `path` is zero-terminated text in the DOS code page. The DOS handle, or 0.
std::uint16_t GfxFileOpen(const char *path, std::uint16_t function);
// 0 when closed; a handle of 0 is ignored (result 0); -1 when DOS refuses.
std::int16_t GfxFileClose(std::uint16_t handle);
// 0 when deleted, else the DOS error number.
std::int16_t GfxFileDelete(const char *path);
// Bytes transferred, 0 on error. A write sets gfxShortWrite when fewer were written.
std::uint16_t GfxFileIo(void *buffer, std::uint16_t count, std::uint16_t function, std::uint16_t handle);
// Transfers size bytes between the huge block and the file, in chunks of at most 16 KiB
// that lie within one 64 KiB segment of the block, until done, an error or a short
// transfer; answers the total.
std::uint32_t GfxFileIoHuge(std::uint8_t *block, std::uint32_t size, std::uint16_t handle,
                            std::uint16_t function);
// The new position, GFX_SEEK_FAILED when DOS refuses. Origin 0 start, 1 current, 2 end.
std::uint32_t GfxFileSeek(std::uint16_t handle, std::uint32_t offset, std::uint8_t origin);

// [SECTION] DOS interrupt
// Issues int `number` with the registers given and the segment registers ds and es;
// the registers come back as the call left them.
void GfxDosInt(std::uint8_t number, platform::REGISTERS &registers, std::uint16_t ds, std::uint16_t es);
