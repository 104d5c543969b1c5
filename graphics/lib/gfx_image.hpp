// The graphics library's images: screen rectangles taken into memory and drawn back with
// a raster operation, and PCX files (and the library's own run-length files) written
// from the screen and drawn onto it.
//
// Sections: descriptor; options and flags; row codes; memory images; image files.
//
// Pixel data is kept row-encoded: plain rows, PCX run-length or the library's own
// run-length code. A row holds the image's planes one after another, bytesPerRow bytes
// each, plane 0 first, the image's first pixel in the top bit of the first byte (or the
// first byte in 256 colours): four planes on a sixteen-colour display, two on a
// four-colour one, one otherwise. Every transfer goes row by row through the row
// routines of gfx_rows.hpp.
#pragma once

#include <cstdint>

// [SECTION] Descriptor
constexpr std::uint16_t GFX_IMAGE_SIGNATURE = 0x5274;

enum GFX_IMAGE_KIND : std::uint16_t
{
    GFX_IMAGE_PCX_FILE = 256,
    GFX_IMAGE_LIBRARY = 512,
    GFX_IMAGE_MEMORY = 1024
};

enum GFX_IMAGE_STORAGE : std::int16_t
{
    GFX_IN_VIDEO = 1,
    GFX_IN_MEMORY = 4,
    GFX_IN_FILE = 16
};

enum GFX_ROW_FORMAT : std::int16_t
{
    GFX_ROWS_PLAIN = 0,
    GFX_ROWS_PCX = 1,
    GFX_ROWS_OWN = 2,
    GFX_ROWS_SHORTER = 7 // chosen when the image is taken: the shorter of 1 and 2
};

struct GFX_IMAGE
{
    std::uint16_t options = 0;
    std::int16_t format = GFX_ROWS_SHORTER;
    std::int16_t keyColor = 0;
    std::int16_t drawColor = -1;
    std::int16_t targetWidth = 0, targetHeight = 0; // 0: the image's own size
    const std::uint8_t *translation = nullptr;      // 256 entries; the caller's
    std::uint16_t kind = 0;
    std::int16_t storage = GFX_IN_MEMORY;
    std::uint16_t signature = GFX_IMAGE_SIGNATURE;
    std::uint16_t flags = 0x0800;
    std::int16_t clip = 1;
    std::int16_t slot = 0, slotValue = 0;
    std::int16_t file = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t dataSize = 0;
    std::uint32_t fileSize = 0;
    std::uint8_t *block = nullptr; // palette and pixels; owned with GFX_OWNS_PIXELS
    std::uint8_t *palette = nullptr; // 3 bytes per entry, components 0-63
    std::uint8_t *pixels = nullptr;
    std::int16_t paletteSize = 0; // 0, 48 or 768
    void *allocation = nullptr;   // the library allocation behind block
    std::int16_t x = 0, y = 0, width = 0, height = 0;
    std::int16_t bytesPerRow = 0;
    std::int16_t dataPlanes = 0; // 0: those of the display
    std::int16_t colors = 0;     // 0: those of the display
    std::int16_t rowsDone = 0;
    // Ours: the translation table built by colour matching, owned by the image.
    std::uint8_t matched[256] = {};
};

// [SECTION] Options and flags
enum GFX_IMAGE_OPTION : std::uint16_t
{
    GFX_KEEP_PALETTE = 0x0100,
    GFX_PALETTE_INFO = 0x0200,
    GFX_POSITION = 0x0400,
    GFX_MATCH_COLORS = 0x0800,
    GFX_LOAD_FILE = 0x1000,
    GFX_NO_PALETTE = 0x2000,
    GFX_CENTRE = 0x4000,
    GFX_NO_GREY = 0x8000
};

enum GFX_IMAGE_FLAG : std::uint16_t
{
    GFX_MASK_PLANE = 0x0010,
    GFX_PALETTE_TRAILER = 0x0080,
    GFX_OWNS_DESCRIPTOR = 0x0100,
    GFX_OWNS_PIXELS = 0x0200,
    GFX_FILE_OPEN = 0x0400,
    GFX_TO_FILE = 0x0800,
    GFX_HOLDS_16 = 0x2000,
    GFX_HOLDS_256 = 0x4000
};

// Error modules of the image functions (module << 8 | reason).
constexpr std::uint8_t GFX_MODULE_GET_IMAGE = 0x86;
constexpr std::uint8_t GFX_MODULE_PUT_IMAGE = 0x87;
constexpr std::uint8_t GFX_MODULE_FILE_TYPE = 0xB1;
constexpr std::uint8_t GFX_MODULE_SAVE = 0xB2;
constexpr std::uint8_t GFX_MODULE_DRAW_FILE = 0xB3;
constexpr std::uint8_t GFX_MODULE_OPEN = 0xB4;
constexpr std::uint8_t GFX_MODULE_SIZE = 0xB8;
constexpr std::uint8_t GFX_MODULE_FREE = 0xBA;
constexpr std::uint8_t GFX_MODULE_SLOT = 0xAF;
constexpr std::uint8_t GFX_MODULE_LIBRARY_ENTRY = 0xB7;

// The low 4 bits become the default format, the high 12 bits the default options.
void GfxSetImageOptions(std::uint16_t value);
const GFX_IMAGE &GfxDefaultImage();
// The descriptor set to the defaults with that kind.
void GfxInitImage(GFX_IMAGE &image, std::uint16_t kind);
// Back to the defaults the library starts with.
void GfxResetImages();

// [SECTION] Row codes
// Each answers the bytes written to `out` (which has room for 2 × count + 2 bytes), or
// for decoding the bytes of `in` used (0 when the data ends before the row does).
std::uint32_t GfxEncodeRow(std::int16_t format, const std::uint8_t *row, std::uint32_t count, std::uint8_t *out);
std::uint32_t GfxDecodeRow(std::int16_t format, const std::uint8_t *in, std::uint32_t available, std::uint8_t *row,
                           std::uint32_t count);

// [SECTION] Memory images
// A new memory image of the rectangle (cut to the clip rectangle), or null (error 0x8606
// without memory). The corners are points in any of the coordinate forms.
GFX_IMAGE *GfxGetImage(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
GFX_IMAGE *GfxGetImageTo(std::int16_t x, std::int16_t y);
GFX_IMAGE *GfxGetImageRel(std::int16_t dx, std::int16_t dy);
// Draws the image at (x, y) with the operation word: its low 7 bits a letter of "PAOXMR"
// (either case), bits 7-14 OR-ed into the image's options; a negative word loads a file
// image into memory instead. 1 done; 0 when not drawn (error for an invalid image or an
// unknown letter).
std::int16_t GfxPutImage(std::int16_t x, std::int16_t y, GFX_IMAGE *image, std::int16_t word);
std::int16_t GfxPutImageRel(std::int16_t dx, std::int16_t dy, GFX_IMAGE *image, std::int16_t word);
// 1 when the pointer is an image: its file closed, its memory freed as it owns them.
std::int16_t GfxFreeImage(GFX_IMAGE *image);
// Bytes of encoded pixel data an image of the rectangle would take (0 with error 0xB80A
// for a format other than 0-2 and 7).
std::uint32_t GfxImageSize(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t format);
// The DAC entries an image's palette may take over directly when matched; first >= last
// clears the range.
void GfxSetColorRange(std::int16_t first, std::int16_t last);

// [SECTION] Image files
constexpr std::uint8_t GFX_PCX_MAKER = 10;
constexpr std::uint8_t GFX_OWN_MAKER = 179;
constexpr int GFX_IMAGE_HEADER = 128;

// Writes the screen rectangle as a PCX file (options: bits 0x0700). 1, or 0 with error
// 0xB20F (cannot create) or 0xB205 (write failed; the file is deleted).
std::int16_t GfxSaveImageFile(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, const char *path,
                              std::uint16_t options);
// The DOS handle of the opened file, 0 with error 0xB40F or 0xB410; the descriptor is a
// PCX file image holding the file open; the header (128 bytes, may be null) is copied out.
std::uint16_t GfxOpenImageFile(const char *path, GFX_IMAGE &image, std::uint8_t *header);
// 0 error (0xB10F, 0xB110), 1 an image, 2 an image with a 256-entry palette.
std::int16_t GfxImageFileType(const char *path, std::uint8_t *header);
// GfxPutImage of the opened file (error 0xB30F when it cannot be opened).
std::int16_t GfxDrawImageFile(std::int16_t x, std::int16_t y, const char *path, std::int16_t word);

// [SECTION] The image library
// An image library file: a 12-byte header (u16 0x0100, u16 0xCABC, u32 value, u16 second,
// u16 first), then `value` entries of 8 bytes (u32 offset and u32 size, within the library
// file, of an image file kept there whole: its 128-byte header, its rows and any palette
// trailer). The application opens a library file and fills a free slot with its header and
// handle; a kind-512 image names a slot and an entry (its slotValue, from 0).
constexpr std::int16_t GFX_IMAGE_SLOTS = 8;
constexpr std::uint16_t GFX_SLOT_HEADER_CHANGED = 0x0001; // GfxWriteImageLibraryHeader writes it

struct GFX_IMAGE_SLOT_RECORD
{
    std::uint32_t value = 0;  // the number of entries; a slot whose low word is 0 is free
    std::uint16_t first = 0;  // the header's last word, kept for the header
    std::uint16_t second = 0; // the header's fourth word, kept for the header
    std::uint16_t file = 0;   // DOS handle of the library file; the application's
    std::uint16_t flags = 0;  // GFX_SLOT_HEADER_CHANGED
    std::uint8_t reserved[12] = {};
};
static_assert(sizeof(GFX_IMAGE_SLOT_RECORD) == 24);

// The number (1-8) of the first free slot and its record, to be filled in; 0 (record null)
// when all eight are used.
std::int16_t GfxImageSlot(GFX_IMAGE_SLOT_RECORD *&record);
// Copy out or clear slot 1-8: 1, or 0 with error 0xAF0D for another number.
std::int16_t GfxReadImageSlot(std::int16_t slot, GFX_IMAGE_SLOT_RECORD &record);
std::int16_t GfxClearImageSlot(std::int16_t slot);
// The descriptor of entry `value` of the library in `slot`, of kind 512; options GFX_KEEP
// keeps the default options. 1, or 0 with error 0xAF0D for a slot not in 1-8. Drawing it
// reports error 0xB70D when the slot is free or has no such entry.
std::int16_t GfxLibraryImage(GFX_IMAGE &image, std::int16_t value, std::int16_t slot, std::uint16_t options);
// Rewrites the header of the slot's file when GFX_SLOT_HEADER_CHANGED is set (and clears
// it). 1 done or nothing to do; 0 with error 0xAF0D for a bad slot, 0xAF05 when the write
// fails.
std::int16_t GfxWriteImageLibraryHeader(std::int16_t slot);
// Every slot free again, as the library starts.
void GfxResetImageSlots();
