// The graphics library's one global state: the adapter, the mode in use and its
// geometry, the clip rectangle, the current point, default colours, the last error,
// the coordinate transformation and the work-memory pool; and the services over it:
// errors, work memory, point conversion, the raw level and console output.
//
// Sections: constants; the state; errors; work memory; point conversion; console.
//
// The library is plain functions over this state, reached only from the graphics
// screen and its fonts; nothing here is safe to call from two threads.
//
// Coordinate forms. Every drawing entry passes its points as argument words that the
// point conversion reads in one of three forms: an absolute point (x, y); the marker
// GFX_CURRENT_POINT (one word), the current point itself; or GFX_RELATIVE_POINT followed
// by (dx, dy), the current point moved by (dx, dy).
#pragma once

#include <cstdint>

// [SECTION] Constants

// As a colour, mode or setting: keep the value in use.
constexpr std::uint16_t GFX_KEEP = 0xC868;
constexpr std::uint16_t GFX_CURRENT_POINT = 0xFABD;
constexpr std::uint16_t GFX_RELATIVE_POINT = 0xF691;

// The adapter word: high byte the adapter, low byte the display.
enum GFX_ADAPTER_BIT : std::uint16_t
{
    GFX_HERCULES = 0x1000,
    GFX_VGA = 0x0800,
    GFX_EGA = 0x0400,
    GFX_CGA = 0x0200,
    GFX_MDA = 0x0100,
    GFX_ANALOG_DISPLAY = 0x0008,
    GFX_ENHANCED_DISPLAY = 0x0004,
    GFX_COLOUR_DISPLAY = 0x0002,
    GFX_MONO_DISPLAY = 0x0001
};

// Mode flags: the kind of video memory. The low byte picks the raster routines.
enum GFX_MODE_FLAG : std::uint16_t
{
    GFX_ONE_BIT = 0x0002,         // one bit per pixel, even and odd rows in two halves
    GFX_PLANAR = 0x0004,          // EGA/VGA planes, one bit per pixel per plane
    GFX_FOUR_QUARTERS = 0x0006,   // one bit per pixel, rows in four quarters
    GFX_BYTE_PIXELS = 0x0008,     // one byte per pixel (256 colours)
    GFX_TWO_BIT = 0x0100,         // two bits per pixel (CGA four colours)
    GFX_SIXTEEN_COLOURS = 0x0200  // with GFX_PLANAR: four planes
};

// Error codes are module << 8 | reason.
enum GFX_ERROR_REASON : std::uint8_t
{
    GFX_OUT_OF_RANGE = 1,
    GFX_NO_ADAPTER = 2,
    GFX_BAD_IMAGE_DATA = 5,
    GFX_NO_MEMORY = 6,
    GFX_IMAGE_SLOT = 10,
    GFX_BAD_FORMAT = 13,
    GFX_NO_FONT_SLOT = 14,
    GFX_CANNOT_OPEN = 15,
    GFX_READ_ERROR = 16,
    GFX_BAD_FILE_DATA = 21
};
constexpr std::uint16_t GFX_ERROR_MODE_RANGE = 0x8101;
constexpr std::uint16_t GFX_ERROR_NO_ADAPTER = 0x8102;

constexpr int GFX_WORK_STACK_DEPTH = 6;
constexpr std::int16_t GFX_DEFAULT_WORK_KB = 16;
constexpr std::int16_t GFX_SEPARATE_WORK_KB = 8;

// [SECTION] The state

// A point in device and world coordinates.
struct GFX_POINT
{
    std::int16_t deviceX = 0, deviceY = 0;
    std::int16_t worldX = 0, worldY = 0;
};

// Inclusive on all four sides.
struct GFX_RECT
{
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};

struct GFX_WORK_POOL
{
    std::int16_t sizeKB = 0;
    std::int16_t freeKB = 0;
    void *allocated = nullptr; // the block the library allocated (freed with the pool)
    std::uint8_t *base = nullptr;
};

struct GFX_WORK_ENTRY
{
    std::uint8_t *pointer = nullptr;
    void *separate = nullptr; // a block of its own, freed on release; null: carved from the pool
    std::int16_t sizeKB = 0;
};

using GFX_ERROR_CALLBACK = void (*)(std::uint8_t module, std::uint8_t reason);

struct GFX_STATE
{
    std::uint16_t adapter = 0;    // 0 until detected
    std::int16_t modeClass = 0xFF; // 0xFF until the first GfxSetMode
    std::int16_t biosMode = 0;    // for SVGA modes the number given to the set-up
    std::int16_t startupMode = 0;
    std::uint16_t modeFlags = 0;
    std::uint8_t planarWrites = 0; // 0x80: the mode needs the planar write set-up
    std::int16_t colors = 0;
    std::int16_t width = 0, height = 0;
    std::int16_t maxX = 0, maxY = 0;
    std::int16_t bytesPerLine = 80; // per plane for planar modes
    std::uint8_t *videoSelector = nullptr; // the video memory segment
    GFX_RECT clip;
    GFX_POINT currentPoint;
    GFX_POINT textPosition;
    std::int16_t defaultForeground = 7, defaultBackground = 0;
    const std::uint8_t *colorMap = nullptr; // 16 entries; null in 256 colours
    std::uint8_t lastError = 0;
    GFX_ERROR_CALLBACK errorCallback = nullptr;
    std::int16_t originX = 0, originY = 0;
    std::int16_t axisSignX = 0, axisSignY = 0; // negative: the axis is inverted
    // Device width, world width, device height, world height.
    std::int16_t extents[4] = {0, 0, 0, 0};
    std::int16_t worldScaling = 0;
    std::uint8_t rotation = 0; // bit 0: turned by 90 degrees, bit 1: by 270
    std::int16_t rawLevel = 0;
    GFX_WORK_POOL workPool;
    GFX_WORK_ENTRY workStack[GFX_WORK_STACK_DEPTH];
    std::int16_t workDepth = 0;

    // The top six bits of the colour word of the drawing in progress (0x2000 xor);
    // the raster routines combine by xor while 0x2000 is set.
    std::uint16_t drawWord = 0;
    // Where the point conversion writes; null: the current point.
    GFX_POINT *convertTarget = nullptr;
    // Set once the first GfxSetMode has read the start-up mode.
    bool started = false;
    // 1 when the library found that the program cannot go on (a monochrome display
    // adapter asked for graphics) and the program should end with that exit code once
    // it has shut down in order; 0 otherwise.
    std::int16_t exitCode = 0;
};

extern GFX_STATE gfxState;

// Back to the state of a program that has not used the library: the work memory and
// open takes freed, bank and segment caches forgotten, pixel clipping on.
void GfxResetState();

// The clip rectangle, ordered and kept inside the screen. An empty intersection with the
// screen leaves a rectangle with right < left, inside which nothing is drawn.
void GfxSetClip(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);
GFX_RECT GfxGetClip();
// The clip rectangle covers the whole screen.
void GfxClipToScreen();

// [SECTION] Errors
// A non-zero reason becomes lastError and is handed to the error callback; answers 0.
std::int16_t GfxSetError(std::uint16_t code);
std::uint8_t GfxGetError();
void GfxSetErrorCallback(GFX_ERROR_CALLBACK callback);
// The exit code the program should end with (see GFX_STATE::exitCode).
std::int16_t GfxExitCode();

// [SECTION] Work memory
// Makes the pool that many KiB (0: keep the pool, or 16 KiB when there is none), in the
// buffer given or in a block of its own; answers its size in KiB (0 when it cannot be
// had). The pool is kept as it is while takes from it are open.
std::int16_t GfxSetWorkMemory(std::int16_t kilobytes, std::uint8_t *buffer);
void GfxFreeWorkMemory();
// Takes work memory: from the pool when it has that many KiB free (0: all it has free),
// otherwise a block of its own (8 KiB for 0). Answers the KiB granted, 0 when none could
// be had or six takes are open already.
std::int16_t GfxWorkTake(std::uint8_t *&pointer, std::int16_t kilobytes);
// Releases the last take when it is that pointer.
void GfxWorkRelease(const std::uint8_t *pointer);

// [SECTION] Point conversion
// Reads one point in any of the coordinate forms into the conversion target (the
// current point unless set otherwise); answers the words consumed (1, 2 or 3).
std::int16_t GfxConvertPoint(const std::uint16_t *words);
// The point conversion writes into that record from now on (null: the current point).
void GfxConvertTarget(GFX_POINT *target);

enum GFX_AXIS : std::uint8_t
{
    GFX_AXIS_X = 0,
    GFX_AXIS_Y = 1
};
// A length along an axis (a radius), from world to device: scaled by the extents only.
std::int16_t GfxConvertLength(std::int16_t value, GFX_AXIS axis);
// One coordinate along an axis, from world to device: scaled, signed and moved by the
// origin.
std::int16_t GfxConvertCoordinate(std::int16_t value, GFX_AXIS axis);

void GfxRawBegin();
void GfxRawEnd();
std::int16_t GfxRawLevel();

// [SECTION] Console
// Writes 8-bit text to DOS standard output, one character at a time.
void GfxPrint(const char *text);
