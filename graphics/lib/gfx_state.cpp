/*
 * Holds the library's one shared state and the services that work directly on it: the clip
 * rectangle, the last error, work memory, and conversion of world points to device points. Work
 * memory is a stack: GfxWorkTake carves blocks from a pool, or allocates them separately when the
 * pool cannot serve, and GfxWorkRelease must give them back in reverse order. Points pass through
 * scaling, axis direction, origin and rotation, unless a raw level is open, in which case they are
 * taken as device coordinates.
 */
#include "graphics/lib/gfx_state.hpp"

#include "graphics/lib/gfx_draw.hpp"
#include "graphics/lib/gfx_files.hpp"
#include "graphics/lib/gfx_image.hpp"
#include "graphics/lib/gfx_raster.hpp"
#include "graphics/lib/gfx_real.hpp"
#include "graphics/lib/gfx_services.hpp"
#include "platform/pc/extender.hpp"

#include <algorithm>

// Sections: the state; errors; work memory; point conversion; console.

// [SECTION] The state

GFX_STATE gfxState;

void GfxResetState()
{
    // Blocks go back from the top down because GfxWorkRelease accepts the top one alone. This and
    // the freeing of the pool must come before the state is overwritten, which would lose the
    // pointers.
    for (int i = gfxState.workDepth - 1; i >= 0; --i)
        GfxWorkRelease(gfxState.workStack[i].pointer);
    GfxFreeWorkMemory();
    gfxState = GFX_STATE{};
    GfxResetBank();
    GfxResetSegmentCache();
    GfxPixelClipping(true);
    GfxResetDrawing();
    GfxResetImages();
}

void GfxSetClip(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom)
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    GFX_RECT &clip = gfxState.clip;
    // Cutting to the screen can leave an empty rectangle: with maxX = 639, a clip from 700 to 800
    // becomes left 700, right 639, which GfxClipRun treats as nothing visible.
    clip.left = std::max<std::int16_t>(left, 0);
    clip.top = std::max<std::int16_t>(top, 0);
    clip.right = std::min(right, gfxState.maxX);
    clip.bottom = std::min(bottom, gfxState.maxY);
}

GFX_RECT GfxGetClip()
{
    return gfxState.clip;
}

void GfxClipToScreen()
{
    gfxState.clip = GFX_RECT{0, 0, gfxState.maxX, gfxState.maxY};
}

// [SECTION] Errors

std::int16_t GfxSetError(std::uint16_t code)
{
    // The low byte is the reason that is kept; the high byte goes to the callback alone. 9E01h
    // stores 1 and passes 9Eh and 1. A low byte of 0 is no error and leaves the earlier one in
    // place.
    const auto reason = static_cast<std::uint8_t>(code & 0xFF);
    if (reason == 0) return 0;
    gfxState.lastError = reason;
    if (gfxState.errorCallback) gfxState.errorCallback(static_cast<std::uint8_t>(code >> 8), reason);
    // The constant 0 lets a failing function report and return its failure value in one statement.
    return 0;
}

std::uint8_t GfxGetError()
{
    return gfxState.lastError;
}

void GfxSetErrorCallback(GFX_ERROR_CALLBACK callback)
{
    gfxState.errorCallback = callback;
}

std::int16_t GfxExitCode()
{
    return gfxState.exitCode;
}

// [SECTION] Work memory

namespace
{

bool PoolTakesOpen()
{
    // An entry without a separate allocation was carved from the pool.
    for (int i = 0; i < gfxState.workDepth; ++i)
        if (!gfxState.workStack[i].separate) return true;
    return false;
}

} // namespace

std::int16_t GfxSetWorkMemory(std::int16_t kilobytes, std::uint8_t *buffer)
{
    GFX_WORK_POOL &pool = gfxState.workPool;
    // Zero asks for the present size when a pool exists; without one it falls through and sets up
    // the default size.
    if (kilobytes == 0 && pool.base) return pool.sizeKB;
    // The holders of blocks carved from the pool would be left with freed memory.
    if (PoolTakesOpen()) return pool.sizeKB;
    if (kilobytes <= 0) kilobytes = GFX_DEFAULT_WORK_KB;
    // The old pool is gone from here on, so a failed allocation below leaves no pool and gives 0.
    GfxFreeWorkMemory();
    if (buffer)
        pool.base = buffer;
    else if (GfxAllocHuge(static_cast<std::uint32_t>(kilobytes) * 1024, pool.allocated))
        pool.base = static_cast<std::uint8_t *>(pool.allocated);
    else
        return 0;
    pool.sizeKB = pool.freeKB = kilobytes;
    return pool.sizeKB;
}

void GfxFreeWorkMemory()
{
    GFX_WORK_POOL &pool = gfxState.workPool;
    GfxFreeHuge(pool.allocated);
    pool = GFX_WORK_POOL{};
}

std::int16_t GfxWorkTake(std::uint8_t *&pointer, std::int16_t kilobytes)
{
    pointer = nullptr;
    if (gfxState.workDepth >= GFX_WORK_STACK_DEPTH || kilobytes < 0) return 0;
    GFX_WORK_POOL &pool = gfxState.workPool;
    GFX_WORK_ENTRY entry;
    // Zero asks for all that is left in the pool; when nothing is left, a separate block of
    // GFX_SEPARATE_WORK_KB is allocated instead.
    const std::int16_t wanted = kilobytes == 0 ? pool.freeKB : kilobytes;
    if (pool.base && wanted > 0 && pool.freeKB >= wanted)
    {
        // Releases in reverse order keep the free part in one piece at the pool's end, so the used
        // size is also the next offset: after 16 of 64 KB are taken, the next block starts at 16 ×
        // 1024. Separate blocks do not change freeKB.
        const std::uint32_t offset =
            gfxState.workDepth > 0 ? static_cast<std::uint32_t>(pool.sizeKB - pool.freeKB) * 1024 : 0;
        entry.pointer = pool.base + offset;
        entry.sizeKB = wanted;
        pool.freeKB = static_cast<std::int16_t>(pool.freeKB - wanted);
    }
    else
    {
        const std::int16_t size = kilobytes == 0 ? GFX_SEPARATE_WORK_KB : kilobytes;
        if (!GfxAllocHuge(static_cast<std::uint32_t>(size) * 1024, entry.separate)) return 0;
        entry.pointer = static_cast<std::uint8_t *>(entry.separate);
        entry.sizeKB = size;
    }
    gfxState.workStack[gfxState.workDepth++] = entry;
    pointer = entry.pointer;
    return entry.sizeKB;
}

void GfxWorkRelease(const std::uint8_t *pointer)
{
    if (gfxState.workDepth == 0 || !pointer) return;
    GFX_WORK_ENTRY &top = gfxState.workStack[gfxState.workDepth - 1];
    // A pointer other than the latest one taken is ignored, and its block stays taken.
    if (top.pointer != pointer) return;
    if (top.separate)
        GfxFreeHuge(top.separate);
    else
        gfxState.workPool.freeKB = static_cast<std::int16_t>(gfxState.workPool.freeKB + top.sizeKB);
    top = GFX_WORK_ENTRY{};
    --gfxState.workDepth;
}

// [SECTION] Point conversion

namespace
{

std::int16_t Scale(std::int16_t value, GFX_AXIS axis)
{
    if (!gfxState.worldScaling) return value;
    const std::int16_t *e = gfxState.extents;
    // Each axis has its own pair, multiplier then divisor: 100 with extents 640 and 1000 gives 64.
    // A divisor of 0 leaves the value unscaled.
    return axis == GFX_AXIS_X ? GfxMulDiv(value, e[0], e[1]) : GfxMulDiv(value, e[2], e[3]);
}

} // namespace

void GfxConvertTarget(GFX_POINT *target)
{
    gfxState.convertTarget = target;
}

std::int16_t GfxConvertLength(std::int16_t value, GFX_AXIS axis)
{
    if (gfxState.rawLevel > 0) return value;
    // Lengths are scaled but take neither axis direction nor origin, which belong to positions.
    return Scale(value, axis);
}

std::int16_t GfxConvertCoordinate(std::int16_t value, GFX_AXIS axis)
{
    if (gfxState.rawLevel > 0) return value;
    std::int16_t v = Scale(value, axis);
    // The sign is applied after scaling and before the origin, which is therefore in device units:
    // 100 at scale 1:2 on a reversed axis with origin 479 gives 479 - 50 = 429.
    if ((axis == GFX_AXIS_X ? gfxState.axisSignX : gfxState.axisSignY) < 0) v = static_cast<std::int16_t>(-v);
    return static_cast<std::int16_t>(v + (axis == GFX_AXIS_X ? gfxState.originX : gfxState.originY));
}

// Reads one point from a word stream and returns the number of words it used, so the caller can
// step to the next. The two marker values are recognised in the first word, so they cannot serve
// as an absolute x.
std::int16_t GfxConvertPoint(const std::uint16_t *words)
{
    GFX_POINT &target = gfxState.convertTarget ? *gfxState.convertTarget : gfxState.currentPoint;
    std::int16_t consumed = 2;
    // The target keeps the device position of its last conversion, even if scaling or origin have
    // changed since.
    if (words[0] == GFX_CURRENT_POINT) return 1;
    if (words[0] == GFX_RELATIVE_POINT)
    {
        // Offsets add up in world units, so rounding from the scaling does not build up over a
        // chain of relative points.
        target.worldX = static_cast<std::int16_t>(target.worldX + static_cast<std::int16_t>(words[1]));
        target.worldY = static_cast<std::int16_t>(target.worldY + static_cast<std::int16_t>(words[2]));
        consumed = 3;
    }
    else
    {
        target.worldX = static_cast<std::int16_t>(words[0]);
        target.worldY = static_cast<std::int16_t>(words[1]);
    }
    if (gfxState.rawLevel > 0)
    {
        target.deviceX = target.worldX;
        target.deviceY = target.worldY;
        return consumed;
    }
    std::int16_t x = GfxConvertCoordinate(target.worldX, GFX_AXIS_X);
    std::int16_t y = GfxConvertCoordinate(target.worldY, GFX_AXIS_Y);
    if (gfxState.rotation & 1)
    {
        // A quarter turn: with height 480, (10, 20) becomes (20, 469). The other direction, with
        // width 640, gives (619, 10).
        const std::int16_t turned = static_cast<std::int16_t>(gfxState.height - 1 - x);
        x = y;
        y = turned;
    }
    else if (gfxState.rotation & 2)
    {
        const std::int16_t turned = static_cast<std::int16_t>(gfxState.width - 1 - y);
        y = x;
        x = turned;
    }
    target.deviceX = x;
    target.deviceY = y;
    return consumed;
}

void GfxRawBegin()
{
    // A counter, not a flag, so raw sections may nest; conversion resumes when the outermost one
    // ends.
    ++gfxState.rawLevel;
}

void GfxRawEnd()
{
    if (gfxState.rawLevel > 0) --gfxState.rawLevel;
}

std::int16_t GfxRawLevel()
{
    return gfxState.rawLevel;
}

// [SECTION] Console

void GfxPrint(const char *text)
{
    for (; text && *text; ++text)
    {
        platform::REGISTERS registers;
        registers.ax = 0x0200;
        // The cast keeps characters from 80h up from spreading their sign into DH. DOS function
        // 02h prints one character at a time, so a '$' does not end the text as it would with
        // function 09h.
        registers.dx = static_cast<std::uint8_t>(*text);
        platform::Interrupt(0x21, registers);
    }
}
