/*
 * Gives the graphics library its memory, its block copies and its DOS file transfers. Allocation
 * runs through the gfxAllocator table, and the gfxGuard call-backs can swap a block both on its
 * way out and on its way back. Copies and file transfers of huge blocks let GfxHugeAdvance size
 * their pieces, so a piece ends at a 64 KiB boundary at the latest. The file functions load a DOS
 * function number and its arguments into registers through DosCall and turn the carry flag into a
 * failure result.
 */
#include "graphics/lib/gfx_files.hpp"

#include "platform/pc/extender.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Sections: allocator table and guard; memory; huge blocks; files; DOS interrupt.

// [SECTION] Allocator table and guard

namespace
{

void *HugeAllocate(std::uint32_t size, std::uint16_t)
{
    // A request for 0 bytes asks for one, because malloc(0) may answer null and that would look
    // like a lack of memory.
    return std::malloc(size == 0 ? 1 : size);
}

void *Allocate(std::uint16_t size)
{
    return std::malloc(size == 0 ? 1 : size);
}

void Release(void *block)
{
    std::free(block);
}

// Passes a fresh block through the guard's call-back.
void *Guarded(void *block, std::uint32_t size, std::uint16_t kind)
{
    // A null block passes straight through, so the call-back is not told of a failed allocation.
    if (!block || gfxGuard.size == 0 || !gfxGuard.allocated) return block;
    gfxGuard.pointer = block;
    gfxGuard.allocated(size, 0, kind);
    // Read back rather than returning block: the call-back may have put another address in
    // pointer.
    return gfxGuard.pointer;
}

// Lets the guard's call-back see a block about to be released; answers the block to free.
void *Unguarded(void *block, std::uint16_t kind)
{
    if (gfxGuard.size == 0 || !gfxGuard.releasing) return block;
    gfxGuard.pointer = block;
    gfxGuard.releasing(0, kind);
    return gfxGuard.pointer;
}

} // namespace

GFX_ALLOCATOR_TABLE GfxDefaultAllocator()
{
    GFX_ALLOCATOR_TABLE table;
    // The image hooks keep their null defaults, so assigning this table over gfxAllocator also
    // uninstalls them.
    table.hugeAllocate = HugeAllocate;
    table.hugeFree = Release;
    table.allocate = Allocate;
    table.free = Release;
    return table;
}

GFX_ALLOCATOR_TABLE gfxAllocator = GfxDefaultAllocator();
GFX_GUARD gfxGuard;

void GfxResetAllocator()
{
    // Blocks that came from a replaced table must be released before this, or they would reach
    // std::free.
    gfxAllocator = GfxDefaultAllocator();
    gfxGuard = GFX_GUARD{};
}

// [SECTION] Memory

void *GfxAllocHuge(std::uint32_t size, void *&pointer)
{
    pointer = nullptr;
    // The unsigned sum can wrap: 0xFFFFFFF0 with a guard of 0x20 gives 0x10, which is below size
    // and so is refused.
    const std::uint32_t asked = size + gfxGuard.size;
    if (asked < size || !gfxAllocator.hugeAllocate) return nullptr; // the guard overflowed the size
    pointer = Guarded(gfxAllocator.hugeAllocate(asked, 0), size, GFX_GUARD_HUGE);
    return pointer;
}

void GfxFreeHuge(void *pointer)
{
    if (!pointer || !gfxAllocator.hugeFree) return;
    gfxAllocator.hugeFree(Unguarded(pointer, GFX_GUARD_HUGE));
}

void *GfxAlloc(std::uint16_t size, void *&pointer)
{
    pointer = nullptr;
    // Added in 32 bits so that 0xFFF0 with a guard of 0x20 shows as 0x10010 and is refused instead
    // of wrapping to 0x10.
    const std::uint32_t asked = static_cast<std::uint32_t>(size) + gfxGuard.size;
    if (asked > 0xFFFF || !gfxAllocator.allocate) return nullptr; // a normal block stays below 64 KiB
    pointer = Guarded(gfxAllocator.allocate(static_cast<std::uint16_t>(asked)), size, GFX_GUARD_NORMAL);
    return pointer;
}

void GfxFree(void *pointer)
{
    if (!pointer || !gfxAllocator.free) return;
    gfxAllocator.free(Unguarded(pointer, GFX_GUARD_NORMAL));
}

// [SECTION] Huge blocks

std::uint32_t GfxHugeAdvance(std::uint8_t *block, std::uint32_t offset, std::uint8_t *&result,
                             std::uint32_t count)
{
    result = block + offset;
    // At offset 0x1FFF0 the room is 0x10; on a boundary it is the full 0x10000. It is at least 1,
    // so the loops that use it advance.
    const std::uint32_t room = GFX_SEGMENT_SIZE - offset % GFX_SEGMENT_SIZE;
    return std::min(count, room);
}

std::uint32_t GfxCopyHuge(std::uint8_t *source, std::uint8_t *target, std::uint32_t count,
                          std::int16_t direction)
{
    if (direction != GFX_COPY_TO_TARGET && direction != GFX_COPY_TO_SOURCE) return 0;
    std::uint8_t *from = direction == GFX_COPY_TO_TARGET ? source : target;
    std::uint8_t *to = direction == GFX_COPY_TO_TARGET ? target : source;
    std::uint32_t done = 0;
    while (done < count)
    {
        std::uint8_t *a = nullptr;
        std::uint8_t *b = nullptr;
        std::uint32_t piece = GfxHugeAdvance(from, done, a, count - done);
        // The second call gets the first call's answer as its count, so the piece fits both
        // blocks.
        piece = GfxHugeAdvance(to, done, b, piece);
        std::memmove(b, a, piece);
        done += piece;
    }
    return done;
}

// [SECTION] Files

bool gfxShortWrite = false;

namespace
{

platform::REGISTERS DosCall(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                            std::uint16_t dx = 0, void *pointer = nullptr)
{
    platform::REGISTERS registers;
    registers.ax = ax;
    registers.bx = bx;
    registers.cx = cx;
    registers.dx = dx;
    registers.pointer = pointer;
    platform::Interrupt(0x21, registers);
    return registers;
}

} // namespace

std::uint16_t GfxFileOpen(const char *path, std::uint16_t function)
{
    if (!path || ((function & 0xFF00) != GFX_OPEN_READ && (function & 0xFF00) != GFX_CREATE)) return 0;
    // Create takes the file attributes in CX (0: normal); open takes its access in AL.
    const platform::REGISTERS r = DosCall(function, 0, 0, 0, const_cast<char *>(path));
    // With carry set, ax holds an error number and not a handle.
    return r.Carry() ? 0 : r.ax;
}

std::int16_t GfxFileClose(std::uint16_t handle)
{
    if (handle == 0) return 0;
    return DosCall(0x3E00, handle).Carry() ? -1 : 0;
}

std::int16_t GfxFileDelete(const char *path)
{
    // 2 is the DOS number for a file that was not found.
    if (!path) return 2;
    const platform::REGISTERS r = DosCall(0x4100, 0, 0, 0, const_cast<char *>(path));
    return r.Carry() ? static_cast<std::int16_t>(r.ax) : 0;
}

std::uint16_t GfxFileIo(void *buffer, std::uint16_t count, std::uint16_t function, std::uint16_t handle)
{
    const bool write = (function & 0xFF00) == GFX_WRITE;
    if (!write && (function & 0xFF00) != GFX_READ) return 0;
    if (write) gfxShortWrite = false;
    // A count of 0 asks DOS to write nothing, which would cut the file there.
    if (count == 0 || !buffer) return 0;
    const platform::REGISTERS r = DosCall(function & 0xFF00, handle, count, 0, buffer);
    if (r.Carry())
    {
        if (write) gfxShortWrite = true;
        return 0;
    }
    // DOS reports a full disk by a short count with carry clear, so the count is checked as well.
    if (write && r.ax < count) gfxShortWrite = true;
    return r.ax;
}

std::uint32_t GfxFileIoHuge(std::uint8_t *block, std::uint32_t size, std::uint16_t handle,
                            std::uint16_t function)
{
    std::uint32_t done = 0;
    while (done < size)
    {
        std::uint8_t *at = nullptr;
        // The 16 KiB limit makes the cast to 16 bits lossless. 70000 bytes go as four chunks of
        // 16384 and one of 4464.
        const auto chunk = static_cast<std::uint16_t>(
            GfxHugeAdvance(block, done, at, std::min(size - done, GFX_FILE_CHUNK)));
        const std::uint16_t moved = GfxFileIo(at, chunk, function, handle);
        done += moved;
        if (moved < chunk) break;
    }
    return done;
}

std::uint32_t GfxFileSeek(std::uint16_t handle, std::uint32_t offset, std::uint8_t origin)
{
    // DOS takes the offset in CX:DX and the origin in AL, and answers the new position in DX:AX.
    const platform::REGISTERS r =
        DosCall(static_cast<std::uint16_t>(0x4200 | origin), handle, static_cast<std::uint16_t>(offset >> 16),
                static_cast<std::uint16_t>(offset & 0xFFFF));
    if (r.Carry()) return GFX_SEEK_FAILED;
    return static_cast<std::uint32_t>(r.dx) << 16 | r.ax;
}

// [SECTION] DOS interrupt

void GfxDosInt(std::uint8_t number, platform::REGISTERS &registers, std::uint16_t ds, std::uint16_t es)
{
    registers.ds = ds;
    registers.es = es;
    platform::Interrupt(number, registers);
}
