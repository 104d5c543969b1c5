// The image file formats: round trips through every writer and reader, the exact bytes
// of the writers, and hand-made files (damaged headers, sizes, truncation) that must fail
// with their codes and leave the canvas as it was.
#include "tests/editors/image/image_files.hpp"
#include "tests/foundation/text/other_digits_locale.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{

using ImageFormats = IMAGE_FILES_TEST;
using PIXELS = std::vector<std::uint8_t>;

// The 16 colours as red, green, blue.
constexpr std::uint8_t RGB[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x80}, {0x00, 0x80, 0x00}, {0x00, 0x80, 0x80},
    {0x80, 0x00, 0x00}, {0x80, 0x00, 0x80}, {0x80, 0x80, 0x00}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00}, {0x00, 0xFF, 0xFF},
    {0xFF, 0x00, 0x00}, {0xFF, 0x00, 0xFF}, {0xFF, 0xFF, 0x00}, {0xFF, 0xFF, 0xFF},
};

// Appends the first count colours of RGB to the file being built and returns the same object, so
// calls can be chained. The table has 16 rows, so callers limit larger palettes to 16 and write
// the rest themselves.
FILE_BYTES &Palette(FILE_BYTES &bytes, bool quads, int count = 16)
{
    for (int i = 0; i < count; ++i)
    {
        // The files store blue first and red last, the reverse of the table's order. A Windows
        // palette entry has a fourth byte, which is 0; the short OS/2 header goes with entries of
        // three.
        bytes.U8(RGB[i][2]).U8(RGB[i][1]).U8(RGB[i][0]);
        if (quads) bytes.U8(0);
    }
    return bytes;
}

// The 5 x 2 image of the byte tests: a five-pixel row takes three bytes and a pad byte.
const PIXELS FIVE_BY_TWO = {1, 2, 3, 4, 5, 6, 7, 8, 9, 255};
// The rows contain zero bytes, so the users of this array pass the length 8; a string built
// without it would end at the first zero. The transparent pixel of the second row is written as
// 15, the highest value that four bits hold.
const char FIVE_BY_TWO_ROWS[] = "\x67\x89\xF0\x00\x12\x34\x50\x00"; // bottom row first

// [SECTION] Round trips

TEST_F(ImageFormats, EveryFormatReadsBackWhatItsWriterWrote)
{
    // Every colour, a transparent pixel, and a width that needs row padding.
    PIXELS image;
    // The values 0 to 14, then 255, 15 and 0 make 18 pixels, which fill the 6 x 3 image exactly.
    for (int i = 0; i < 15; ++i)
        image.push_back(static_cast<std::uint8_t>(i));
    image.push_back(255);
    image.push_back(15);
    image.push_back(0);
    // Gives the image as a format without transparency returns it: bitmaps turn 255 into 15 and
    // XPM turns it into 0. The argument is a copy, so the source image stays whole for the next
    // case.
    const auto opaque = [](PIXELS p, std::uint8_t transparentAs)
    {
        for (auto &v : p)
            if (v == 255) v = transparentAs;
        return p;
    };
    // What a cursor keeps with one bit per pixel: 0 stays 0, every other colour becomes 15, and
    // the transparent pixels survive because the mask holds them.
    PIXELS twoColours = image;
    for (auto &v : twoColours)
        if (v != 255) v = v ? 15 : 0;
    struct CASE
    {
        const char *name;
        std::int16_t format;
        std::uint16_t type;
        PIXELS expected;
        // Set for the formats whose files carry the hot spot; for the others it is not checked.
        bool keepsHotSpot;
    };
    const CASE cases[] = {
        {"OS/2 bitmap", IMAGE_FORMAT_OS2, IMF_BITMAP, opaque(image, 15), true},
        {"OS/2 icon", IMAGE_FORMAT_OS2, IMF_ICON, image, true},
        {"OS/2 pointer", IMAGE_FORMAT_OS2, IMF_MOUSE, image, true},
        {"Windows bitmap", IMAGE_FORMAT_BMP, IMF_BITMAP, opaque(image, 15), false},
        {"Windows icon", IMAGE_FORMAT_ICO, IMF_ICON, image, true},
        {"Windows cursor", IMAGE_FORMAT_ICO, IMF_MOUSE, twoColours, true},
        {"XPM", IMAGE_FORMAT_XPM, IMF_BITMAP, opaque(image, 0), false},
        {"native", IMAGE_FORMAT_NATIVE, IMF_BITMAP, image, false},
    };
    for (const CASE &c : cases)
    {
        TWB_IMAGE_CANVAS source(0, 0, 10, 10, 0, 0);
        GiveImage(source, image, 6, 3, c.type);
        // A null pixel pointer and sizes of -1 leave the image as it is, and the call sets just
        // the hot spot to column 4, row 2. The width and height checked after the import confirm
        // that the size was kept.
        source.SetImage(nullptr, -1, -1, 4, 2);
        // Starting from -1 makes sure that a 0 found later was really stored by Export.
        std::int16_t written = -1;
        const std::string bytes = Export(source, c.format, &written);
        EXPECT_EQ(written, 0) << c.name;

        TWB_IMAGE_CANVAS target(0, 0, 10, 10, 0, 0);
        // The type is set before the import because not every reader sets one: the XPM reader, for
        // one, keeps the type the canvas had.
        target.SetImageType(c.type);
        EXPECT_EQ(Import(target, c.format, bytes), 0) << c.name;
        EXPECT_EQ(target.lastError, 0) << c.name;
        EXPECT_EQ(target.width, 6) << c.name;
        EXPECT_EQ(target.height, 3) << c.name;
        EXPECT_EQ(PixelsOf(target), c.expected) << c.name;
        EXPECT_EQ(target.ImageType(), c.type) << c.name;
        if (c.keepsHotSpot)
        {
            EXPECT_EQ(target.hotColumn, 4) << c.name;
            EXPECT_EQ(target.hotRow, 2) << c.name;
        }
    }
}

// [SECTION] Writers, byte for byte

TEST_F(ImageFormats, WindowsBitmapWriterLaysOutHeadersPaletteAndPaddedRows)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    GiveImage(canvas, FIVE_BY_TWO, 5, 2, IMF_BITMAP);
    FILE_BYTES expected;
    // The pixel offset is 14 + 40 + 16 * 4 = 118 and the file size 118 + 8 = 126. Five pixels of
    // four bits need three bytes, padded to four, so the two rows take the 8 bytes named in the
    // information header.
    expected.Text("BM").U32(126).U16(0).U16(0).U32(118);
    expected.U32(40).U32(5).U32(2).U16(1).U16(4).U32(0).U32(8).U32(0).U32(0).U32(0).U32(16);
    Palette(expected, true).Text(std::string(FIVE_BY_TWO_ROWS, 8));
    EXPECT_EQ(Export(canvas, IMAGE_FORMAT_BMP), expected.bytes);
}

TEST_F(ImageFormats, OS2BitmapWriterLaysOutHeadersTriplesRowsAndTheClosingByte)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    GiveImage(canvas, FIVE_BY_TWO, 5, 2, IMF_BITMAP);
    canvas.SetImage(nullptr, -1, -1, 3, 1);
    FILE_BYTES expected;
    // The pixels start at 14 + 12 + 16 * 3 = 74. The hot spot (3, 1) stands in the two 16-bit
    // fields before that offset, with its row counted as the canvas counts it and not from the
    // bottom.
    expected.Text("BM").U32(26).U16(3).U16(1).U32(74).U32(12).U16(5).U16(2).U16(1).U16(4);
    Palette(expected, false).Text(std::string(FIVE_BY_TWO_ROWS, 8)).U8(0x0A);
    EXPECT_EQ(Export(canvas, IMAGE_FORMAT_OS2), expected.bytes);
}

TEST_F(ImageFormats, OS2IconWriterPutsTheMaskOfTwiceTheHeightBeforeTheColours)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    GiveImage(canvas, {255, 7}, 2, 1, IMF_ICON);
    FILE_BYTES expected;
    // The height field says 2 for an image of one row, since the mask is twice as high as the
    // image; the reader halves it again. The hot spot was not set and is written as 0, 0.
    expected.Text("CI").U32(26).U16(0).U16(0).U32(74).U32(12).U16(2).U16(2).U16(1).U16(4);
    Palette(expected, false);
    expected.U32(0).U8(0x80).Zeros(3); // mask: skipped half, then the transparent pixel
    // In the colour row the transparent pixel is written as 15, unlike in a Windows icon, where it
    // is 0; the mask is what makes it transparent in both.
    expected.U8(0xF7).Zeros(3).U8(0x0A);
    EXPECT_EQ(Export(canvas, IMAGE_FORMAT_OS2), expected.bytes);
}

TEST_F(ImageFormats, CursorWriterMarksATransparentPixelInTheMaskAndNotInTheColours)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    GiveImage(canvas, {255, 7}, 2, 1, IMF_MOUSE);
    canvas.SetImage(nullptr, -1, -1, 1, 0);
    FILE_BYTES expected;
    // The directory takes 6 bytes and its entry 16, hence the offset 22. The hot spot (1, 0)
    // stands before the image size, which is 40 for the header, 8 for the two colours, 4 for the
    // colour row and 4 for the mask row, 56 in all.
    expected.U16(0).U16(2).U16(1).U8(2).U8(1).U8(0).U8(0).U16(1).U16(0).U32(56).U32(22);
    expected.U32(40).U32(2).U32(2).U16(1).U16(1).U32(0).U32(8).U32(0).U32(0).U32(0).U32(0);
    // The palette has two entries, black and white. Colour 7 is not black, so it becomes the
    // second one, and the transparent pixel gets a 0 bit there and a 1 bit in the mask.
    expected.U32(0).U8(255).U8(255).U8(255).U8(0);
    expected.U8(0x40).Zeros(3).U8(0x80).Zeros(3);
    EXPECT_EQ(Export(canvas, IMAGE_FORMAT_ICO), expected.bytes);
}

TEST_F(ImageFormats, IconWriterWritesSixteenColoursAndTransparentAsZeroWithItsMask)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    GiveImage(canvas, {255, 7}, 2, 1, IMF_ICON);
    FILE_BYTES expected;
    // The image size is written as its parts: the information header, 16 palette entries of 4
    // bytes, and one colour row and one mask row of 4 bytes each. The information header below
    // gives the height 2 for one row of pixels, as it counts the mask too.
    expected.U16(0).U16(1).U16(1).U8(2).U8(1).U8(16).U8(0).U16(0).U16(0).U32(40 + 64 + 8).U32(22);
    expected.U32(40).U32(2).U32(2).U16(1).U16(4).U32(0).U32(8).U32(0).U32(0).U32(0).U32(16);
    Palette(expected, true);
    expected.U8(0x07).Zeros(3).U8(0x80).Zeros(3);
    EXPECT_EQ(Export(canvas, IMAGE_FORMAT_ICO), expected.bytes);
}

TEST_F(ImageFormats, XpmWriterWritesTheWholeTextWithTransparentAsKeyZero)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    GiveImage(canvas, {1, 255, 10, 15}, 2, 2, IMF_BITMAP);
    // The text is compared whole, comments and line ends included, so any change in the writer's
    // wording shows up here.
    std::string expected = "/* XPM */\n"
                           "static char *torv[] = {\n"
                           "/* width height num_colors chars_per_pixel */\n"
                           "\" 2 2 16 1 \",\n"
                           "/* colors */\n";
    const char *colours[] = {"000000", "000080", "008000", "008080", "800000", "800080", "808000", "C0C0C0",
                             "808080", "0000FF", "00FF00", "00FFFF", "FF0000", "FF00FF", "FFFF00", "FFFFFF"};
    const char keys[] = "0123456789ABCDEF";
    // A colour's index is its key, written as one hexadecimal digit. The four pixels 1, 255, 10
    // and 15 therefore give the rows 10 and AF, and the transparent pixel cannot be told from
    // black afterwards.
    for (int i = 0; i < 16; ++i)
        expected += std::string("\"") + keys[i] + " c #" + colours[i] + "\",\n";
    expected += "/* pixels */\n\"10\",\n\"AF\"\n};\n";
    EXPECT_EQ(Export(canvas, IMAGE_FORMAT_XPM), expected);
}

// The sizes of an XPM file are plain digits, which its readers take, whatever digits the
// locale shows numbers with.
TEST_F(ImageFormats, XpmWriterWritesPlainDigitsWhateverTheLocale)
{
    // The object stays alive until the end of the test, so both the export and the import below
    // run under the other digits.
    OTHER_DIGITS_LOCALE digits;
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    // A width of 12 puts more than one digit into the header line.
    GiveImage(canvas, std::vector<std::uint8_t>(12, 1), 12, 1, IMF_BITMAP);
    const std::string text = Export(canvas, IMAGE_FORMAT_XPM);
    EXPECT_NE(text.find("\" 12 1 16 1 \",\n"), std::string::npos) << text;
    TWB_IMAGE_CANVAS back(0, 0, 10, 10, 0, 0);
    EXPECT_EQ(Import(back, IMAGE_FORMAT_XPM, text), IMAGE_ERROR_NONE);
    EXPECT_EQ(back.width, 12);
    EXPECT_EQ(back.height, 1);
}

TEST_F(ImageFormats, NativeWriterWritesSizeAndPixelsAsTheyAre)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    GiveImage(canvas, {1, 255, 10}, 3, 1, IMF_ICON);
    // Four bytes of size, low byte first, are followed by one byte per pixel: 4 + 3 = 7. The
    // length is passed because the text contains zero bytes. There is no field for the image type,
    // and 255 is stored as it is.
    EXPECT_EQ(Export(canvas, IMAGE_FORMAT_NATIVE), std::string("\x03\x00\x01\x00\x01\xFF\x0A", 7));
}

TEST_F(ImageFormats, AWriterReportsAFileThatRefusesTheBytes)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    GiveImage(canvas, FIVE_BY_TWO, 5, 2, IMF_BITMAP);
    // An empty file is put in place first because it is opened for reading; it exists, so the open
    // works and the writes are what fails.
    Plant("readonly", "");
    for (std::int16_t format :
         {IMAGE_FORMAT_OS2, IMAGE_FORMAT_BMP, IMAGE_FORMAT_ICO, IMAGE_FORMAT_XPM, IMAGE_FORMAT_NATIVE})
    {
        // Every format gets a newly opened file, so no failure is carried over from the writer
        // before it.
        TRV_DISK_FILE file(Path16("readonly").c_str(), TRV_DISK_READ);
        canvas.SelectExport(format);
        EXPECT_EQ(canvas.Export(file), IMAGE_ERROR_FILE) << format;
        EXPECT_EQ(canvas.lastError, IMAGE_ERROR_FILE) << format;
    }
}

TEST_F(ImageFormats, AFormatIdOutsideTheTablesSelectsNothing)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    // These two ids have no reader and no writer. The calls below answer with the header code,
    // although the file starts with BM and the canvas is otherwise in order.
    canvas.SelectImport(3);
    canvas.SelectExport(0);
    Plant("in", "BM");
    TRV_DISK_FILE file(Path16("in").c_str(), TRV_DISK_READ);
    EXPECT_EQ(canvas.Import(file), IMAGE_ERROR_FILE_HEADER);
    EXPECT_EQ(canvas.Export(file), IMAGE_ERROR_FILE_HEADER);
    EXPECT_EQ(canvas.lastError, IMAGE_ERROR_FILE_HEADER);
}

// [SECTION] Hand-made files

struct BMP_FILE
{
    // The field does not match the real length, which is 14 + 40 + 64 + 8 = 126 for the defaults.
    // The reader accepts that, and another test sets it to 26 with the same result.
    std::uint32_t sizeField = 1000;
    // Stored low byte first, the number appears in the file as the letters BM.
    std::uint16_t type = 0x4D42;
    std::uint16_t reserved = 0;
    std::uint32_t offset = 0; // 0: the rows follow the palette, written as such
    std::uint32_t headerSize = 40;
    // The sizes are unsigned here so that a case can store any bit pattern: 0xFFFFFFFE is read as
    // -2, which as a height means two rows stored from the top down.
    std::uint32_t width = 2, height = 2;
    std::uint16_t bits = 4;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    // Two rows of two pixels: at four bits each row needs one byte and is padded to four.
    std::string rows = std::string(8, '\x11');

    // The number of palette entries written: none above 8 bits, otherwise the colours used, or all
    // that the depth allows where that field is 0. Four bits give 16, and 8 bits with 7 colours
    // used give 7.
    int Entries() const
    {
        if (bits > 8) return 0;
        return coloursUsed ? static_cast<int>(coloursUsed) : 1 << bits;
    }
    std::string Bytes() const
    {
        // For the defaults this is 14 + 40 + 4 * 16 = 118. An offset set by a case goes into the
        // field as it stands, even if it points into the palette.
        const std::uint32_t rowsAt = offset ? offset : 14 + headerSize + 4 * static_cast<std::uint32_t>(Entries());
        FILE_BYTES b;
        b.U16(type).U32(sizeField).U16(0).U16(reserved).U32(rowsAt);
        b.U32(headerSize).U32(width).U32(height).U16(1).U16(bits).U32(compression).U32(0).U32(0).U32(0);
        b.U32(coloursUsed).U32(0);
        // A longer header is filled up with zeros. For a size below 40 all 40 bytes are written
        // all the same and the size field alone differs, which is what the reader has to notice.
        if (headerSize > 40) b.Zeros(headerSize - 40);
        // The 16 colours, then grey entries of 256-colour palettes.
        Palette(b, true, std::min(Entries(), 16));
        // The entries past the sixteenth share one colour that is not among the 16 of the table.
        for (int i = 16; i < Entries(); ++i)
            b.U8(0x11).U8(0x22).U8(0x33).U8(0);
        // An offset past the palette leaves a gap, filled here with zeros. With an offset inside
        // the palette nothing is added, and the rows follow the palette as usual.
        if (b.bytes.size() < rowsAt) b.Zeros(rowsAt - b.bytes.size());
        return b.Text(rows).bytes;
    }
};

// Builds an OS/2 file with the short or the long information header. The offset does not follow
// the header size: 74 is 14 + 12 + 16 * 3 and fits the short header, so a test that reads pixels
// after the long one sets its own.
struct OS2_FILE
{
    std::string type = "BM";
    std::uint32_t headerSize = 12;
    std::uint32_t width = 2, height = 2;
    std::uint16_t bits = 4;
    std::uint32_t offset = 74;
    std::string rows = std::string(8, '\x11');

    std::string Bytes() const
    {
        FILE_BYTES b;
        // The two fields of 1 before the offset are the hot spot, so an image read from such a
        // file has it at column 1, row 1.
        b.Text(type).U32(26).U16(1).U16(1).U32(offset).U32(headerSize);
        // The short header stores its sizes in 16 bits, the long one in 32. The 48 zeros bring the
        // long one to its length: 4 + 4 + 4 + 2 + 2 + 48 = 64.
        if (headerSize == 12)
            b.U16(width).U16(height).U16(1).U16(bits);
        else
            b.U32(width).U32(height).U16(1).U16(bits).Zeros(48);
        // The long header's palette entries are quads.
        return Palette(b, headerSize != 12).Text(rows).bytes;
    }
};

// Shortens a file to its first length bytes, working on a copy. A length beyond the end would add
// zero bytes instead, so the callers pass a shorter one.
std::string Cut(std::string bytes, std::size_t length)
{
    bytes.resize(length);
    return bytes;
}

// An icon or cursor of 3 x 1 pixels, the third transparent, at bits per pixel: the
// palette's first colours (2 or 16, 256 at 8 bits, none above) and the values 9, 2, 3 (1,
// 0, 1 at one bit).
std::string Ico(std::uint16_t type, std::uint16_t bits, bool png = false)
{
    ICO_FILE file;
    file.type = type;
    file.bits = bits;
    file.png = png;
    // Depths above 8 bits have no palette. For 8 bits there are 256 entries, and the count byte
    // below becomes 256 & 0xFF = 0.
    const int entries = bits > 8 ? 0 : 1 << bits;
    file.colours = static_cast<std::uint8_t>(entries & 0xFF);
    FILE_BYTES palette;
    // Sixteen is as far as the colour table goes; the loop after it fills a palette of 256 with
    // one colour that the table does not have.
    Palette(palette, true, std::min(entries, 16));
    for (int i = 16; i < entries; ++i)
        palette.U8(0x11).U8(0x22).U8(0x33).U8(0);
    file.palette = palette.bytes;
    // Each row is four bytes with its padding, and the length is passed because some of them are
    // 0.
    switch (bits)
    {
    case 1:
        file.row = std::string("\xA0\0\0\0", 4);
        break;
    case 4:
        file.row = std::string("\x92\x30\0\0", 4);
        break;
    case 8:
        file.row = std::string("\x09\x02\x03\0", 4);
        break;
    default:
        // The row length is rounded up to a multiple of four: three pixels of 24 bits are 9 bytes,
        // (9 + 3) & ~3 = 12, and of 32 bits 12 bytes, (12 + 3) & ~3 = 12.
        file.row = std::string(static_cast<std::size_t>((3 * bits / 8 + 3) & ~3), '\x40');
        break;
    }
    return file.Bytes();
}

TEST_F(ImageFormats, DamagedFilesFailWithTheirCodesAndLeaveTheCanvasAsItWas)
{
    // Starts from a good file and lets the case change it, so what fails is what the case changed.
    // The OS/2 builder below works the same way.
    const auto bmp = [](const std::function<void(BMP_FILE &)> &change)
    {
        BMP_FILE file;
        change(file);
        return file.Bytes();
    };
    const auto os2 = [](const std::function<void(OS2_FILE &)> &change)
    {
        OS2_FILE file;
        change(file);
        return file.Bytes();
    };
    // A directory of 6 bytes and one entry of 16, with no image behind them. The cases made from
    // it must fail before the reader gets to the offset 22.
    const std::string goodIco =
        FILE_BYTES().U16(0).U16(1).U16(1).U8(2).U8(2).U8(16).U8(0).U16(0).U16(0).U32(0).U32(22).bytes;
    struct CASE
    {
        const char *name;
        std::int16_t format;
        std::string bytes;
        // In these cases 12 stands for a file header, or an XPM or native size, that makes no
        // sense, 13 for an information header or layout the reader does not take, 14 for a size it
        // refuses and 1 for data that ends too early.
        std::int16_t code;
    };
    const CASE cases[] = {
        {"BMP of an OS/2 1.x information header", IMAGE_FORMAT_BMP,
         bmp([](BMP_FILE &f) { f.headerSize = 12; }), 12},
        {"BMP of an OS/2 2.x information header", IMAGE_FORMAT_BMP,
         bmp([](BMP_FILE &f) { f.headerSize = 64; }), 12},
        {"BMP of an unknown information header", IMAGE_FORMAT_BMP,
         bmp([](BMP_FILE &f) { f.headerSize = 20; }), 13},
        {"BMP of bit fields", IMAGE_FORMAT_BMP,
         bmp(
             [](BMP_FILE &f)
             {
                 // Above 8 bits Entries() gives 0, so this file has no palette and its rows follow
                 // the header directly.
                 f.bits = 16;
                 f.compression = 3;
             }),
         13},
        {"BMP of RLE8 on 4 bits", IMAGE_FORMAT_BMP, bmp([](BMP_FILE &f) { f.compression = 1; }), 13},
        {"BMP of an unknown compression", IMAGE_FORMAT_BMP, bmp([](BMP_FILE &f) { f.compression = 4; }), 13},
        {"BMP top-down with runs", IMAGE_FORMAT_BMP,
         bmp(
             [](BMP_FILE &f)
             {
                 f.compression = 2;
                 // The height is -2. Rows stored from the top down are read when they are not
                 // compressed, as another test shows; together with runs they are refused.
                 f.height = 0xFFFFFFFE;
             }),
         13},
        {"BMP whose rows start inside the palette", IMAGE_FORMAT_BMP, bmp([](BMP_FILE &f) { f.offset = 60; }),
         13},
        {"BMP of a negative width", IMAGE_FORMAT_BMP, bmp([](BMP_FILE &f) { f.width = 0xFFFFFFFE; }), 14},
        {"BMP of the most negative height", IMAGE_FORMAT_BMP, bmp([](BMP_FILE &f) { f.height = 0x80000000; }),
         14},
        {"BMP of another type", IMAGE_FORMAT_BMP, bmp([](BMP_FILE &f) { f.type = 0x4943; }), 12},
        {"BMP with reserved bytes", IMAGE_FORMAT_BMP, bmp([](BMP_FILE &f) { f.reserved = 1; }), 12},
        {"BMP cut in the file header", IMAGE_FORMAT_BMP, Cut(BMP_FILE().Bytes(), 9), 12},
        {"BMP cut in the information header", IMAGE_FORMAT_BMP, Cut(BMP_FILE().Bytes(), 30), 13},
        {"BMP of 24 bits", IMAGE_FORMAT_BMP, bmp([](BMP_FILE &f) { f.bits = 24; }), 13},
        {"BMP of 2 bits", IMAGE_FORMAT_BMP, bmp([](BMP_FILE &f) { f.bits = 2; }), 13},
        {"BMP of 200 x 200", IMAGE_FORMAT_BMP, bmp([](BMP_FILE &f) { f.width = f.height = 200; }), 14},
        {"BMP whose size wraps 32 bits", IMAGE_FORMAT_BMP,
         bmp([](BMP_FILE &f) { f.width = f.height = 0x10000; }), 14},
        {"BMP wider than 16 bits", IMAGE_FORMAT_BMP,
         bmp(
             [](BMP_FILE &f)
             {
                 // Taken as 16 bits this width is 0, and with a height of 0 the product is 0 as
                 // well, so a check of the pixel count alone would let it through. The width
                 // itself has to be checked.
                 f.width = 0x10000;
                 f.height = 0;
             }),
         14},
        {"OS/2 cut in the file header", IMAGE_FORMAT_OS2, Cut(OS2_FILE().Bytes(), 13), 12},
        {"OS/2 cut in the short information header", IMAGE_FORMAT_OS2, Cut(OS2_FILE().Bytes(), 20), 13},
        {"OS/2 cut in the long information header", IMAGE_FORMAT_OS2,
         Cut(os2([](OS2_FILE &f) { f.headerSize = 64; }), 60), 13},
        {"OS/2 of a Windows information header", IMAGE_FORMAT_OS2,
         os2([](OS2_FILE &f) { f.headerSize = 40; }), 13},
        {"OS/2 of 24 bits", IMAGE_FORMAT_OS2, os2([](OS2_FILE &f) { f.bits = 24; }), 13},
        {"OS/2 of 32 bits", IMAGE_FORMAT_OS2, os2([](OS2_FILE &f) { f.bits = 32; }), 13},
        {"OS/2 of 8 bits", IMAGE_FORMAT_OS2, os2([](OS2_FILE &f) { f.bits = 8; }), 13},
        {"OS/2 of 0 bits", IMAGE_FORMAT_OS2, os2([](OS2_FILE &f) { f.bits = 0; }), 13},
        {"OS/2 icon whose height halves to 0", IMAGE_FORMAT_OS2,
         os2(
             [](OS2_FILE &f)
             {
                 f.type = "CI";
                 // An icon's height field counts the mask too and is halved: 1 / 2 = 0 rows, which
                 // is refused here although a plain bitmap of height 0 is read.
                 f.height = 1;
             }),
         14},
        {"OS/2 of 200 x 200", IMAGE_FORMAT_OS2, os2([](OS2_FILE &f) { f.width = f.height = 200; }), 14},
        {"OS/2 long header whose size wraps 32 bits", IMAGE_FORMAT_OS2,
         os2(
             [](OS2_FILE &f)
             {
                 // The long header is needed because the short one holds 16 bits per side. 0x10000
                 // * 0x10000 is 2 to the power of 32, which is 0 in 32 bits, so the size must be
                 // refused before such a product is trusted.
                 f.headerSize = 64;
                 f.width = f.height = 0x10000;
             }),
         14},
        {"ICO of type 3", IMAGE_FORMAT_ICO, FILE_BYTES().U16(0).U16(3).U16(1).bytes + goodIco.substr(6), 12},
        {"ICO cut in the directory", IMAGE_FORMAT_ICO, Cut(goodIco, 5), 12},
        {"ICO cut in the entry", IMAGE_FORMAT_ICO, Cut(goodIco, 20), 12},
        // A side of 0 is one of 256: 256 x 256 is more than the readers take.
        {"ICO 0 x 0", IMAGE_FORMAT_ICO, goodIco.substr(0, 6) + std::string(2, '\0') + goodIco.substr(8), 14},
        {"ICO 200 x 200", IMAGE_FORMAT_ICO,
         FILE_BYTES().U16(0).U16(1).U16(1).U8(200).U8(200).U8(16).U8(0).U16(0).U16(0).U32(0).U32(22).bytes,
         14},
        {"native of 200 x 200", IMAGE_FORMAT_NATIVE, std::string("\xC8\x00\xC8\x00", 4), 14},
        {"native cut in the size", IMAGE_FORMAT_NATIVE, std::string("\x02\x00\x02", 3), 1},
        {"native shorter than its size", IMAGE_FORMAT_NATIVE, std::string("\x02\x00\x02\x00\x01\x02\x03", 7),
         1},
        {"native of a huge size", IMAGE_FORMAT_NATIVE, std::string("\xFF\x7F\xFF\x7F", 4), 14},
        {"native of a negative size", IMAGE_FORMAT_NATIVE, std::string("\xFF\xFF\x01\x00\x05", 5), 12},
        {"XPM without a quote", IMAGE_FORMAT_XPM, "/* XPM */\n", 12},
        {"XPM empty", IMAGE_FORMAT_XPM, "", 12},
        {"XPM without numbers", IMAGE_FORMAT_XPM, "\"a b c d\"", 12},
        {"XPM of a negative size", IMAGE_FORMAT_XPM, "\" -4 4 1 1 \"", 12},
        {"XPM of no characters per pixel", IMAGE_FORMAT_XPM, "\" 4 4 1 0 \"", 12},
        {"XPM of 200 x 200", IMAGE_FORMAT_XPM, "\" 200 200 1 1 \"", 14},
        {"XPM whose size overflows", IMAGE_FORMAT_XPM, "\" 99999999999 1 1 1 \"", 12},
    };
    for (const CASE &c : cases)
    {
        TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
        // The canvas starts with a known 3 x 2 image. Finding its size and all six pixels again
        // after the failed import shows that the readers check before they replace anything.
        GiveImage(canvas, {1, 2, 3, 4, 5, 6}, 3, 2, IMF_BITMAP);
        EXPECT_EQ(Import(canvas, c.format, c.bytes), c.code) << c.name;
        EXPECT_EQ(canvas.lastError, c.code) << c.name;
        EXPECT_EQ(canvas.width, 3) << c.name;
        EXPECT_EQ(canvas.height, 2) << c.name;
        EXPECT_EQ(PixelsOf(canvas), (PIXELS{1, 2, 3, 4, 5, 6})) << c.name;
    }
}

// A side of 0 is a size the image window gives: a file of it reads as the empty image it
// holds, and every writer but the icon's writes one that reads back so.
TEST_F(ImageFormats, FilesOfASideOf0ReadAsEmptyImages)
{
    // The cases here capture nothing, so a plain function pointer is enough to pass the change.
    const auto bmp = [](void (*change)(BMP_FILE &))
    {
        BMP_FILE file;
        change(file);
        return file.Bytes();
    };
    const auto os2 = [](void (*change)(OS2_FILE &))
    {
        OS2_FILE file;
        change(file);
        return file.Bytes();
    };
    const struct
    {
        const char *name;
        std::int16_t format;
        std::string bytes;
        std::int16_t width, height;
    } files[] = {
        {"BMP 0 x 5", IMAGE_FORMAT_BMP,
         bmp(
             [](BMP_FILE &f)
             {
                 // The other side keeps its value: 0 x 5 must come back as 0 x 5 and not as 0 x 0.
                 f.width = 0;
                 f.height = 5;
             }),
         0, 5},
        {"BMP 5 x 0", IMAGE_FORMAT_BMP,
         bmp(
             [](BMP_FILE &f)
             {
                 f.width = 5;
                 f.height = 0;
             }),
         5, 0},
        {"OS/2 0 x 2", IMAGE_FORMAT_OS2, os2([](OS2_FILE &f) { f.width = 0; }), 0, 2},
        {"native 0 x 7", IMAGE_FORMAT_NATIVE, std::string("\x00\x00\x07\x00", 4), 0, 7},
        {"native 7 x 0", IMAGE_FORMAT_NATIVE, std::string("\x07\x00\x00\x00", 4), 7, 0},
        {"XPM 0 x 3", IMAGE_FORMAT_XPM, "\" 0 3 1 1 \",\n\"0 c #000000\",\n\"\",\n\"\",\n\"\"\n};\n", 0, 3},
    };
    for (const auto &c : files)
    {
        TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
        // The old image is 3 x 2, a size that no case has, so a reader that left the canvas alone
        // would be noticed.
        GiveImage(canvas, {1, 2, 3, 4, 5, 6}, 3, 2, IMF_BITMAP);
        EXPECT_EQ(Import(canvas, c.format, c.bytes), IMAGE_ERROR_NONE) << c.name;
        EXPECT_EQ(canvas.width, c.width) << c.name;
        EXPECT_EQ(canvas.height, c.height) << c.name;
    }
    for (const std::int16_t format :
         {IMAGE_FORMAT_OS2, IMAGE_FORMAT_BMP, IMAGE_FORMAT_XPM, IMAGE_FORMAT_NATIVE})
        for (const auto &[width, height] : {std::pair<std::int16_t, std::int16_t>{0, 5}, {3, 0}, {0, 0}})
        {
            TWB_IMAGE_CANVAS source(0, 0, 10, 10, 0, 0);
            // An image with a side of 0 has no pixels, so the list is empty whatever the other
            // side is.
            GiveImage(source, {}, width, height, IMF_BITMAP);
            std::int16_t written = -1;
            const std::string bytes = Export(source, format, &written);
            // Asserted, because reading back a file that was not written would say nothing about
            // the reader.
            ASSERT_EQ(written, IMAGE_ERROR_NONE) << format;
            TWB_IMAGE_CANVAS target(0, 0, 10, 10, 0, 0);
            GiveImage(target, {1, 2, 3, 4, 5, 6}, 3, 2, IMF_BITMAP);
            EXPECT_EQ(Import(target, format, bytes), IMAGE_ERROR_NONE)
                << format << " " << width << " x " << height;
            EXPECT_EQ(target.width, width) << format;
            EXPECT_EQ(target.height, height) << format;
        }
    TWB_IMAGE_CANVAS icon(0, 0, 10, 10, 0, 0);
    // An icon's directory stores a side in one byte, where 0 means 256. An icon of 0 x 4 would
    // read back as 256 x 4, so ExportFits turns it down.
    GiveImage(icon, {}, 0, 4, IMF_ICON);
    icon.SelectExport(IMAGE_FORMAT_ICO);
    EXPECT_FALSE(icon.ExportFits()) << "a side of 0 in an icon file is one of 256";
}

TEST_F(ImageFormats, WindowsBitmapsOfEveryReadableLayoutGiveTheirPixels)
{
    // 3 x 2: top row 1 2 3, bottom row 4 5 6, unless a case says otherwise.
    const PIXELS image = {1, 2, 3, 4, 5, 6};
    // Three pixels take two bytes at four bits and three bytes at eight, padded to four in both
    // cases, with the bottom row first. Both strings describe the same image.
    const std::string rows4(std::string("\x45\x60\x00\x00\x12\x30\x00\x00", 8));
    const std::string rows8(std::string("\x04\x05\x06\x00\x01\x02\x03\x00", 8));
    const auto bmp = [&](const std::function<void(BMP_FILE &)> &change)
    {
        BMP_FILE file;
        file.width = 3;
        file.rows = rows4;
        change(file);
        return file.Bytes();
    };
    // The length is 14 + 40 + 2 * 4 + 4 * 4 = 78, and the size field says the same. The assertion
    // below guards that number, since the case is about a file of exactly this length.
    std::string oneBit = bmp(
        [](BMP_FILE &f)
        {
            f.sizeField = 78;
            f.bits = 1;
            f.width = 8;
            f.height = 4;
            f.rows.clear();
            for (int i = 0; i < 4; ++i)
                f.rows += std::string("\xF0\x00\x00\x00", 4);
        });
    ASSERT_EQ(oneBit.size(), 78u);
    PIXELS oneBitPixels;
    // Set bits give 15 although the second palette entry in the file is dark blue, index 1. For
    // one bit per pixel this reader does not look the colour up, unlike the OS/2 reader, whose
    // test expects 1.
    for (int i = 0; i < 4; ++i)
        oneBitPixels.insert(oneBitPixels.end(), {15, 15, 15, 15, 0, 0, 0, 0});
    struct CASE
    {
        const char *name;
        std::string bytes;
        PIXELS expected;
    };
    // Unless a case brings other rows, the expected image is the same throughout, so a difference
    // points to the layout under test. With a palette of 4, the values 4, 5 and 6 have no entry
    // and become transparent.
    const CASE cases[] = {
        {"40-byte header", bmp([](BMP_FILE &) {}), image},
        {"V4 header", bmp([](BMP_FILE &f) { f.headerSize = 108; }), image},
        {"V5 header", bmp([](BMP_FILE &f) { f.headerSize = 124; }), image},
        {"rows after a gap at the pixel offset", bmp([](BMP_FILE &f) { f.offset = 14 + 40 + 64 + 10; }), image},
        {"top-down rows", bmp(
                              [](BMP_FILE &f)
                              {
                                  // The height is -2 and the rows are given in the order of the
                                  // image, top row first, so a reader that turned them over would
                                  // swap 1 2 3 and 4 5 6.
                                  f.height = 0xFFFFFFFE;
                                  f.rows = std::string("\x12\x30\x00\x00\x45\x60\x00\x00", 8);
                              }),
         image},
        {"a size field of 26", bmp([](BMP_FILE &f) { f.sizeField = 26; }), image},
        {"256 colours", bmp(
                            [&](BMP_FILE &f)
                            {
                                f.bits = 8;
                                f.rows = rows8;
                            }),
         image},
        {"8 bits of 7 colours used", bmp(
                                         [&](BMP_FILE &f)
                                         {
                                             f.bits = 8;
                                             f.coloursUsed = 7;
                                             f.rows = rows8;
                                         }),
         image},
        {"values beyond a palette of 4", bmp([](BMP_FILE &f) { f.coloursUsed = 4; }), {1, 2, 3, 255, 255, 255}},
        {"RLE8 runs and values as they stand", bmp(
                                                   [](BMP_FILE &f)
                                                   {
                                                       f.bits = 8;
                                                       f.compression = 1;
                                                       f.rows = std::string("\x00\x03\x04\x05\x06\x00\x00\x00"
                                                                            "\x01\x01\x01\x02\x01\x03\x00\x01",
                                                                            16);
                                                   }),
         image},
        {"RLE8 with a move", bmp(
                                 [](BMP_FILE &f)
                                 {
                                     f.bits = 8;
                                     f.compression = 1;
                                     // The move passes over the pixels before the last one. They
                                     // come out as 0, so pixels that no run reaches have a defined
                                     // value.
                                     f.rows = std::string("\x00\x02\x02\x00\x01\x06\x00\x01", 8);
                                 }),
         {0, 0, 0, 0, 0, 6}},
        {"RLE4 runs and values as they stand", bmp(
                                                   [](BMP_FILE &f)
                                                   {
                                                       f.compression = 2;
                                                       f.rows = std::string("\x00\x03\x45\x60\x00\x00"
                                                                            "\x02\x12\x01\x30\x00\x01",
                                                                            12);
                                                   }),
         image},
        {"a 1-bit file of 78 bytes", oneBit, oneBitPixels},
    };
    for (const CASE &c : cases)
    {
        TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
        EXPECT_EQ(Import(canvas, IMAGE_FORMAT_BMP, c.bytes), 0) << c.name;
        EXPECT_EQ(PixelsOf(canvas), c.expected) << c.name;
    }
}

// The headers built here are sound, so it is the row data that fails. Each case must end with the
// file error and must not write outside the 3 x 2 image.
TEST_F(ImageFormats, RunsThatLeaveTheImageOrEndTheFileGiveOne)
{
    const auto rle8 = [](const std::string &rows)
    {
        BMP_FILE file;
        file.width = 3;
        file.bits = 8;
        file.compression = 1;
        file.rows = rows;
        return file.Bytes();
    };
    const std::string cases[] = {
        rle8(std::string("\x05\x01\x00\x01", 4)),                 // a run past the row's end
        rle8(std::string("\x00\x00\x00\x00\x00\x00\x01\x01", 8)), // a row above the top
        rle8(std::string("\x00\x02\x09\x00\x00\x01", 6)),         // a move past the row's end
        rle8(std::string("\x00\x05\x01\x02", 4)),                 // values cut short
        rle8(std::string("\x01\x01", 2)),                         // no end of the image
    };
    for (const std::string &bytes : cases)
    {
        TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
        EXPECT_EQ(Import(canvas, IMAGE_FORMAT_BMP, bytes), IMAGE_ERROR_FILE);
    }
}

TEST_F(ImageFormats, OS2OneBitBitmapMapsThroughItsTwoEntryPalette)
{
    OS2_FILE file;
    // Bytes() writes 16 palette entries whatever the depth, and the offset of 74 leads past all of
    // them. The reader takes two for its mapping and finds the rows through the offset.
    file.bits = 1;
    file.rows = std::string("\x40\x00\x00\x00\x80\x00\x00\x00", 8); // bottom row first
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    ASSERT_EQ(Import(canvas, IMAGE_FORMAT_OS2, file.Bytes()), 0);
    EXPECT_EQ(PixelsOf(canvas), (PIXELS{1, 0, 0, 1})); // entry 1 of the file's palette is blue
}

// Unlike a damaged header, missing rows are noticed after the canvas has taken the new size. It
// therefore keeps the new width and height, the rows that were there, and 0 for the rest.
TEST_F(ImageFormats, TruncatedPixelDataGivesOneWithTheRowsThatWereRead)
{
    // Two rows of two pixels; only the bottom row is in the file.
    struct CASE
    {
        const char *name;
        std::int16_t format;
        std::string bytes;
    };
    BMP_FILE bmp;
    // Four bytes are one padded row, half of what a height of 2 needs.
    bmp.rows = std::string("\x12\x00\x00\x00", 4);
    OS2_FILE os2;
    os2.rows = std::string("\x12\x00\x00\x00", 4);
    const CASE cases[] = {
        {"BMP", IMAGE_FORMAT_BMP, bmp.Bytes()},
        {"OS/2", IMAGE_FORMAT_OS2, os2.Bytes()},
        {"XPM", IMAGE_FORMAT_XPM, "\" 2 2 2 1 \",\"a c #000080\",\"b c #008000\",\"ab\""},
    };
    for (const CASE &c : cases)
    {
        TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
        EXPECT_EQ(Import(canvas, c.format, c.bytes), IMAGE_ERROR_FILE) << c.name;
        EXPECT_EQ(canvas.width, 2) << c.name;
        EXPECT_EQ(canvas.height, 2) << c.name;
        // Bitmaps store the bottom row first, so the top row is the one missing; XPM stores the
        // top row first, so the bottom one is.
        const PIXELS expected = c.format == IMAGE_FORMAT_XPM ? PIXELS{1, 2, 0, 0} : PIXELS{0, 0, 1, 2};
        EXPECT_EQ(PixelsOf(canvas), expected) << c.name;
    }
}

TEST_F(ImageFormats, The181By181BitmapIsTheLargestThatIsTaken)
{
    BMP_FILE file;
    file.width = file.height = 181;
    // At four bits 181 pixels need 91 bytes, padded to 92. 181 * 181 is 32761 pixels and just
    // below 32768, while 182 * 181 is 32942 and above it. A width of 182 still has rows of 92
    // bytes, so the second import fails for its size and not for missing data.
    file.rows = std::string(static_cast<std::size_t>(181 * 92), '\x77');
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    EXPECT_EQ(Import(canvas, IMAGE_FORMAT_BMP, file.Bytes()), 0);
    EXPECT_EQ(canvas.width, 181);
    EXPECT_EQ(canvas.pixels[181 * 181 - 1], 7);
    file.width = 182;
    EXPECT_EQ(Import(canvas, IMAGE_FORMAT_BMP, file.Bytes()), IMAGE_ERROR_TOO_LARGE);
}

// As with other one-bit bitmaps, a set bit is read as 15 and a clear one as 0, whatever the two
// palette entries say.
TEST_F(ImageFormats, TwoColourBitmapUsesOneBitRowsAndIgnoresTheBitsAfterTheLastPixel)
{
    // 10 pixels wide: two data bytes and two pad bytes; the last six bits of the second
    // byte are set and must not matter.
    BMP_FILE file;
    file.bits = 1;
    file.width = 10;
    file.height = 1;
    file.rows = std::string("\xA5\x7F\x00\x00", 4);
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    ASSERT_EQ(Import(canvas, IMAGE_FORMAT_BMP, file.Bytes()), 0);
    EXPECT_EQ(PixelsOf(canvas), (PIXELS{15, 0, 15, 0, 0, 15, 0, 15, 0, 15}));
}

TEST_F(ImageFormats, AFileColourOutsideThePaletteBecomesTransparent)
{
    FILE_BYTES bmp;
    // The offset field is 0 here, and the reader then takes the rows from right behind the
    // palette.
    bmp.Text("BM").U32(1000).U32(0).U32(0);
    bmp.U32(40).U32(2).U32(1).U16(1).U16(4).Zeros(24);
    Palette(bmp, true);
    std::string bytes = bmp.bytes;
    // The palette starts at 14 + 40 = 54, each entry has four bytes, and + 1 is the green one.
    // Changing it from 0x80 to 0x81 is enough: a bitmap's colour has to match exactly and is not
    // moved to the nearest one.
    bytes[54 + 4 * 3 + 1] = '\x81'; // index 3 becomes an off-palette colour
    bytes += std::string("\x32\x00\x00\x00", 4);
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    ASSERT_EQ(Import(canvas, IMAGE_FORMAT_BMP, bytes), 0);
    EXPECT_EQ(PixelsOf(canvas), (PIXELS{255, 2}));
}

// Three different type marks lead to the two transparent kinds, and the type read from the file
// replaces the one the canvas had.
TEST_F(ImageFormats, OS2ReaderTakesTheTypeTheHotSpotAndHalfTheHeightForIcons)
{
    struct CASE
    {
        std::string type;
        std::uint16_t imageType;
    };
    for (const CASE &c :
         {CASE{"BM", IMF_BITMAP}, CASE{"IC", IMF_ICON}, CASE{"CI", IMF_ICON}, CASE{"PT", IMF_MOUSE}})
    {
        OS2_FILE file;
        file.type = c.type;
        // For the icon kinds: two mask rows skipped, two marking the right pixel of the
        // top row (the second row from the bottom), then the colour rows.
        if (c.imageType != IMF_BITMAP)
            file.rows = std::string(8, '\0') + std::string("\x00\x00\x00\x00\x40\x00\x00\x00", 8) +
                        std::string("\x12\x00\x00\x00\x34\x00\x00\x00", 8);
        // For the icon kinds the field counts the mask's four rows, and the image has half as
        // many. The masked pixel has a colour in the file as well, but the expected 255 shows that
        // the mask wins.
        file.height = c.imageType == IMF_BITMAP ? 2 : 4;
        TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
        ASSERT_EQ(Import(canvas, IMAGE_FORMAT_OS2, file.Bytes()), 0) << c.type;
        EXPECT_EQ(canvas.ImageType(), c.imageType) << c.type;
        EXPECT_EQ(canvas.height, 2) << c.type;
        EXPECT_EQ(canvas.hotColumn, 1) << c.type;
        EXPECT_EQ(canvas.hotRow, 1) << c.type;
        const PIXELS expected = c.imageType == IMF_BITMAP ? PIXELS{1, 1, 1, 1} : PIXELS{3, 255, 1, 2};
        EXPECT_EQ(PixelsOf(canvas), expected) << c.type;
    }
}

TEST_F(ImageFormats, OS2LongHeaderBitmapTakesItsPaletteAsQuads)
{
    // Two rows of two pixels after the 64-byte header and 16 quads: 14 + 64 + 64 = 142.
    OS2_FILE file;
    file.headerSize = 64;
    // The default of 74 would lie inside the 64-byte header, so the offset has to be given along
    // with the header size.
    file.offset = 142;
    file.rows = std::string("\x9A\x00\x00\x00\xBC\x00\x00\x00", 8); // bottom row first
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    ASSERT_EQ(Import(canvas, IMAGE_FORMAT_OS2, file.Bytes()), 0);
    EXPECT_EQ(PixelsOf(canvas), (PIXELS{11, 12, 9, 10}));
}

TEST_F(ImageFormats, OS2ReaderFollowsTheOffsetOfThePixelData)
{
    OS2_FILE file;
    // The rows start three bytes later than the palette ends. A reader that ignored the offset
    // would take the three letters for pixels.
    file.offset = 74 + 3;
    file.rows = "xyz" + std::string("\x45\x00\x00\x00\x67\x00\x00\x00", 8);
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    ASSERT_EQ(Import(canvas, IMAGE_FORMAT_OS2, file.Bytes()), 0);
    EXPECT_EQ(PixelsOf(canvas), (PIXELS{6, 7, 4, 5}));
}

TEST_F(ImageFormats, IcoReaderTakesThePaletteAtTheEntrysOffsetAndMarksTheMask)
{
    FILE_BYTES ico;
    // The offset is 6 + 16 + 8 = 30, eight bytes past the entry. The entry also gives the size 3 x
    // 1, the two colours and the hot spot at column 1, row 0.
    ico.U16(0).U16(1).U16(1).U8(3).U8(1).U8(2).U8(0).U16(1).U16(0).U32(0).U32(30);
    ico.Zeros(8); // whatever lies between the entry and the image
    // Apart from its own length the information header is zero, so the reader has to take the size
    // and the number of colours from the directory entry.
    ico.U32(40).Zeros(36);
    ico.U8(0).U8(0).U8(0x80).U8(0).U8(0xFF).U8(0xFF).U8(0xFF).U8(0); // two colours: red, white
    ico.U8(0x10).U8(0x20).Zeros(2);                                  // colour row: 1, 0, 2
    ico.U8(0x80).Zeros(3);                                           // mask: the left pixel
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    ASSERT_EQ(Import(canvas, IMAGE_FORMAT_ICO, ico.bytes), 0);
    EXPECT_EQ(canvas.ImageType(), IMF_ICON);
    EXPECT_EQ(canvas.hotColumn, 1);
    EXPECT_EQ(canvas.hotRow, 0);
    // The middle pixel is the file's red; value 2 lies beyond the two-colour palette.
    EXPECT_EQ(PixelsOf(canvas), (PIXELS{255, 4, 255}));
}

// Icons and cursors of 2 and 16 colours read at their depth, an icon's colours through
// its palette; any other depth, or an image stored as PNG, is refused before the canvas
// changes.
TEST_F(ImageFormats, IconsAndCursorsOf2Or16ColoursReadAndOtherDepthsAreRefused)
{
    // These are the values of the type field in the directory, which tells an icon from a cursor.
    constexpr std::uint16_t ICON = 1, CURSOR = 2;
    struct CASE
    {
        const char *name;
        std::string bytes;
        std::int16_t code;
        PIXELS pixels;
    };
    // The same one-bit row gives 1 and 0 in an icon, where the palette is used, but 15 and 0 in a
    // cursor, where it is not. With 16 colours both kinds give the same pixels, and the third
    // pixel is transparent through the mask.
    const CASE cases[] = {
        {"icon of 16 colours", Ico(ICON, 4), 0, {9, 2, 255}},
        {"icon of 2 colours", Ico(ICON, 1), 0, {1, 0, 255}},
        {"cursor of 2 colours", Ico(CURSOR, 1), 0, {15, 0, 255}},
        {"cursor of 16 colours", Ico(CURSOR, 4), 0, {9, 2, 255}},
        {"icon of 256 colours", Ico(ICON, 8), 13, {}},
        {"icon of 24 bits", Ico(ICON, 24), 13, {}},
        {"icon of 32 bits", Ico(ICON, 32), 13, {}},
        {"cursor of 256 colours", Ico(CURSOR, 8), 13, {}},
        {"cursor of 32 bits", Ico(CURSOR, 32), 13, {}},
        {"icon whose image is a PNG one", Ico(ICON, 32, true), 13, {}},
    };
    for (const CASE &c : cases)
    {
        TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
        GiveImage(canvas, {1, 2, 3, 4, 5, 6}, 3, 2, IMF_BITMAP);
        EXPECT_EQ(Import(canvas, IMAGE_FORMAT_ICO, c.bytes), c.code) << c.name;
        if (c.code == 0)
        {
            EXPECT_EQ(canvas.height, 1) << c.name;
            EXPECT_EQ(PixelsOf(canvas), c.pixels) << c.name;
            // The checks below are for refused files, which must leave the 3 x 2 image in place.
            continue;
        }
        EXPECT_EQ(canvas.height, 2) << c.name << ": the canvas as it was";
        EXPECT_EQ(PixelsOf(canvas), (PIXELS{1, 2, 3, 4, 5, 6})) << c.name;
    }
}

TEST_F(ImageFormats, XpmColoursTakeTheNearestPaletteColourAndNoneIsTransparent)
{
    struct CASE
    {
        // The part after the key is the subject of each case. Where a line gives several kinds of
        // colour, the one after c is used, and the one after m counts if there is no c.
        const char *line; // a colour line of key "a"
        std::uint8_t index;
    };
    // #123456 is 18, 52, 86. Dark blue differs from it by 18, 52, 42 and black by 18, 52, 86, so
    // dark blue, index 1, is nearer. Three, six and twelve digits are all taken, and a name that
    // is not known becomes transparent instead of failing the file.
    const CASE cases[] = {
        {"a c #000080", 1},           {"a c #FF0000", 12},          {"a c #fe0101", 12},
        {"a c #123456", 1},           {"a c #F00", 12},             {"a c #FFFF0000FFFF", 13},
        {"a c red", 12},              {"a c Red", 12},              {"a c green", 10},
        {"a c white", 15},            {"a c navy", 1},              {"a c yellow", 14},
        {"a c gray50", 8},            {"a c grey100", 15},          {"a c light gray", 7},
        {"a c light_blue", 9},        {"a c dark_gray", 8},         {"a c None", 255},
        {"a c none", 255},            {"a c no_such_colour", 255},  {"a s label c #008000", 2},
        {"a m white c black", 0},     {"a m white", 15},            {"a c #FFA500", 14},
    };
    for (const CASE &c : cases)
    {
        // The strings stand alone, without the comment and the declaration around them, and are
        // found by their quotes. The second pixel is a fixed black, so a colour line that upset
        // the next one would show.
        const std::string text = std::string("\" 2 1 2 1 \",\"") + c.line + "\",\"b c #000000\",\"ab\"";
        TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
        // The file holds no image type, so an icon must still be an icon after the import.
        canvas.SetImageType(IMF_ICON);
        ASSERT_EQ(Import(canvas, IMAGE_FORMAT_XPM, text), 0) << c.line;
        EXPECT_EQ(canvas.ImageType(), IMF_ICON) << c.line;
        EXPECT_EQ(PixelsOf(canvas), (PIXELS{c.index, 0})) << c.line;
    }
}

TEST_F(ImageFormats, XpmKeysOfTwoCharactersMatchWholeAndAnUnknownKeyIsTransparent)
{
    // Four pixels of two characters make a row of eight. Two blanks are a key like any other and
    // must not be skipped, and qq appears in no colour line.
    const std::string text = "/* XPM */\nstatic char *x[] = {\n\" 4 1 3 2 \",\n"
                             "\"ab c #000080\",\n"
                             "\"  c None\",\n"
                             "\"zz c #123456\",\n"
                             "\"ab  zzqq\"\n};\n";
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    ASSERT_EQ(Import(canvas, IMAGE_FORMAT_XPM, text), 0);
    EXPECT_EQ(PixelsOf(canvas), (PIXELS{1, 255, 1, 255}));
}

TEST_F(ImageFormats, XpmReaderTakesRowsLongerThanItsReadPieces)
{
    std::string row(300, '1');
    // The last character differs from all before it, so a piece that was lost or read twice would
    // change the pixel at 299.
    row[299] = '2';
    const std::string text = "\" 300 1 2 1 \",\"1 c #000080\",\"2 c #008000\",\"" + row + "\"";
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    ASSERT_EQ(Import(canvas, IMAGE_FORMAT_XPM, text), 0);
    EXPECT_EQ(canvas.pixels[0], 1);
    EXPECT_EQ(canvas.pixels[299], 2);
}

// Both formats start with BM; they are told apart by the information header, 12 bytes long here
// and at least 40 in the files the Windows reader takes. The refusal leaves the canvas fit for the
// second reader.
TEST_F(ImageFormats, AnOS2FileIsRefusedByTheWindowsReaderAndTakenByItsOwn)
{
    TWB_IMAGE_CANVAS source(0, 0, 10, 10, 0, 0);
    GiveImage(source, FIVE_BY_TWO, 5, 2, IMF_BITMAP);
    const std::string bytes = Export(source, IMAGE_FORMAT_OS2);
    TWB_IMAGE_CANVAS target(0, 0, 10, 10, 0, 0);
    EXPECT_EQ(Import(target, IMAGE_FORMAT_BMP, bytes), IMAGE_ERROR_FILE_HEADER);
    EXPECT_EQ(Import(target, IMAGE_FORMAT_OS2, bytes), 0);
    EXPECT_EQ(PixelsOf(target), (PIXELS{1, 2, 3, 4, 5, 6, 7, 8, 9, 15}));
}

TEST_F(ImageFormats, XpmKeysOfALaterLineReplaceAndMoreThanSixteenColoursAllCount)
{
    // The 19 lines are two for a, 15 for the letters c to q, and one each for r and s. The pixels
    // use r and s because those are the eighteenth and nineteenth, past the sixteen colours the
    // canvas has.
    std::string text = "\" 4 1 19 1 \"";
    text += "\"a c #000080\"\"a c #008000\""; // the second line for "a" replaces the first
    const char named[] = "cdefghijklmnopq";   // 15 more colours, and two after them
    for (const char *key = named; *key; ++key)
        text += std::string("\"") + *key + " c gray\"";
    text += "\"r c pink\"\"s c #FFFFFF\"";
    text += "\"acrs\"";
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    ASSERT_EQ(Import(canvas, IMAGE_FORMAT_XPM, text), 0);
    EXPECT_EQ(PixelsOf(canvas), (PIXELS{2, 7, 7, 15}));
}

TEST_F(ImageFormats, IcoWhoseImageLiesBeyondTheFileOrIsCutShortGivesOne)
{
    TWB_IMAGE_CANVAS source(0, 0, 10, 10, 0, 0);
    GiveImage(source, {1, 2, 255, 4}, 2, 2, IMF_ICON);
    const std::string bytes = Export(source, IMAGE_FORMAT_ICO);
    std::string farOffset = bytes;
    // The offset field is at 6 + 12 = 18 and takes four bytes, low byte first. The new value is
    // 0x7FFFFFFF, the largest one that is still positive as a signed number.
    farOffset[18] = farOffset[19] = farOffset[20] = '\xFF';
    farOffset[21] = '\x7F';
    TWB_IMAGE_CANVAS target(0, 0, 10, 10, 0, 0);
    EXPECT_EQ(Import(target, IMAGE_FORMAT_ICO, farOffset), IMAGE_ERROR_FILE);
    // The reader never got to the image, so the new canvas still has no size.
    EXPECT_EQ(target.width, 0);
    // The last 8 bytes are the mask, two rows of four. Without it the transparent pixel keeps the
    // 0 that the icon writer put into the colours.
    EXPECT_EQ(Import(target, IMAGE_FORMAT_ICO, Cut(bytes, bytes.size() - 8)), IMAGE_ERROR_FILE);
    EXPECT_EQ(target.width, 2); // the colours were read, the mask was not
    EXPECT_EQ(PixelsOf(target), (PIXELS{1, 2, 0, 4}));
}

} // namespace

namespace
{

// [SECTION] Sizes and colours the formats cannot hold

TEST_F(ImageFormats, IconAndCursorFilesTakeSidesUpTo256AndRefuseLargerOnesWritingNothing)
{
    struct CASE
    {
        std::int16_t width, height;
        std::int16_t code;
    };
    // 300 x 100 makes 30000 pixels, fewer than the 181 x 181 that a bitmap may have, so it is the
    // side of more than 256 that is refused and not the area.
    const CASE cases[] = {{256, 2, 0}, {2, 256, 0}, {255, 1, 0}, {257, 1, 14}, {300, 100, 14}, {1, 300, 14}};
    for (std::uint16_t type : {IMF_ICON, IMF_MOUSE})
        for (const CASE &c : cases)
        {
            SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " type " + std::to_string(type));
            TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
            PIXELS image(static_cast<std::size_t>(c.width * c.height), 15);
            // The first and the last pixel are marked, which catches rows of a wrong length. The
            // values 0, 15 and 255 are ones a two-colour cursor can hold, so both types can be
            // checked alike.
            image.front() = 0;
            image.back() = 255;
            GiveImage(canvas, image, c.width, c.height, type);
            std::int16_t result = -1;
            const std::string bytes = Export(canvas, IMAGE_FORMAT_ICO, &result);
            EXPECT_EQ(result, c.code);
            if (c.code != 0)
            {
                EXPECT_TRUE(bytes.empty()) << "nothing is written";
                continue;
            }
            // The directory's byte of a side of 256 is 0, and it reads back as 256.
            EXPECT_EQ(static_cast<std::uint8_t>(bytes[6]), c.width & 0xFF);
            EXPECT_EQ(static_cast<std::uint8_t>(bytes[7]), c.height & 0xFF);
            TWB_IMAGE_CANVAS back(0, 0, 10, 10, 0, 0);
            ASSERT_EQ(Import(back, IMAGE_FORMAT_ICO, bytes), 0);
            EXPECT_EQ(back.width, c.width);
            EXPECT_EQ(back.height, c.height);
            EXPECT_EQ(back.pixels[0], 0);
            EXPECT_EQ(back.pixels[c.width * c.height - 1], 255);
        }
}

TEST_F(ImageFormats, A256ColourBitmapThatUsesMoreThanSixteenColoursIsRefused)
{
    // 17 x 1: one pixel of each of the first values.
    const auto file = [](int values) {
        // Pixel x gets the value x % values, so 17 gives 17 different values and 16 makes the last
        // pixel 0 again. The palette has 256 entries in both files; it is the values in use that
        // count. The row of 17 bytes is padded with 3 to 20.
        BMP_FILE f;
        f.bits = 8;
        f.width = 17;
        f.height = 1;
        f.rows.clear();
        for (int x = 0; x < 17; ++x)
            f.rows += static_cast<char>(x % values);
        f.rows += std::string(3, '\0');
        return f.Bytes();
    };
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    GiveImage(canvas, {1, 2, 3, 4, 5, 6}, 3, 2, IMF_BITMAP);
    // The refused file comes first, on a canvas that already has an image, so the test also shows
    // that the colours are counted before anything is replaced.
    EXPECT_EQ(Import(canvas, IMAGE_FORMAT_BMP, file(17)), IMAGE_ERROR_TOO_MANY_COLOURS);
    EXPECT_EQ(canvas.width, 3) << "the canvas as it was";
    EXPECT_EQ(PixelsOf(canvas), (PIXELS{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(Import(canvas, IMAGE_FORMAT_BMP, file(16)), 0);
    EXPECT_EQ(canvas.width, 17);
    EXPECT_EQ(canvas.pixels[15], 15);
    EXPECT_EQ(canvas.pixels[16], 0);
}

TEST_F(ImageFormats, AFileNoReaderTookIsToldByItsFirstBytes)
{
    const auto bmp = [](std::uint32_t headerSize, std::uint16_t bits) {
        BMP_FILE f;
        f.headerSize = headerSize;
        f.bits = bits;
        return f.Bytes();
    };
    const auto os2 = [](std::uint16_t bits, const char *type = "BM")
    {
        OS2_FILE f;
        f.bits = bits;
        f.type = type;
        return f.Bytes();
    };
    struct CASE
    {
        const char *name;
        std::string bytes;
        // The code the reader gave goes in along with the file. With the code 1 the result is the
        // general kind even for an icon or a bitmap, since such a file was of a kind the reader
        // takes but ended too early.
        std::int16_t readerError;
        IMAGE_FILE_KIND kind;
        // The depth is reported for the kinds that are refused because of it and is 0 for all
        // others, an icon with a PNG image included.
        std::int16_t bits;
    };
    const CASE cases[] = {
        {"PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), 12, IMAGE_FILE_PNG, 0},
        {"GIF", "GIF89a\x01\x00\x01\x00", 12, IMAGE_FILE_GIF, 0},
        {"JPEG", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), 12, IMAGE_FILE_JPEG, 0},
        {"24-bit bitmap", bmp(40, 24), 13, IMAGE_FILE_BMP_DEPTH, 24},
        {"32-bit bitmap of a V5 header", bmp(124, 32), 13, IMAGE_FILE_BMP_DEPTH, 32},
        {"256 colours, more than 16 used", bmp(40, 8), IMAGE_ERROR_TOO_MANY_COLOURS, IMAGE_FILE_BMP_COLOURS,
         0},
        {"OS/2 bitmap of 24 bits", os2(24), 13, IMAGE_FILE_OS2_DEPTH, 24},
        {"OS/2 icon of 8 bits", os2(8, "CI"), 13, IMAGE_FILE_OS2_ICON_DEPTH, 8},
        {"OS/2 pointer of 24 bits", os2(24, "CP"), 13, IMAGE_FILE_OS2_POINTER_DEPTH, 24},
        {"OS/2 icon of 16 colours cut short", Cut(os2(4, "IC"), 30), 1, IMAGE_FILE_OTHER, 0},
        {"icon of 32 bits", Ico(1, 32), 13, IMAGE_FILE_ICO_DEPTH, 32},
        {"icon of 256 colours", Ico(1, 8), 13, IMAGE_FILE_ICO_DEPTH, 8},
        {"cursor of 24 bits", Ico(2, 24), 13, IMAGE_FILE_CUR_DEPTH, 24},
        {"icon whose image is a PNG one", Ico(1, 32, true), 13, IMAGE_FILE_ICO_PNG, 0},
        {"icon of 16 colours cut short", Cut(Ico(1, 4), 40), 1, IMAGE_FILE_OTHER, 0},
        {"icon whose image lies beyond the file", Cut(Ico(1, 32), 22), 1, IMAGE_FILE_OTHER, 0},
        {"a 16-colour bitmap cut short", Cut(bmp(40, 4), 60), 1, IMAGE_FILE_OTHER, 0},
        {"text", "not an image at all", 12, IMAGE_FILE_OTHER, 0},
        {"empty", "", 12, IMAGE_FILE_OTHER, 0},
    };
    for (const CASE &c : cases)
    {
        Plant("in", c.bytes);
        TRV_DISK_FILE file(Path16("in").c_str(), TRV_DISK_READ);
        // Where a reader left the file does not matter.
        std::uint8_t skipped[3];
        // Moves the file on by up to three bytes, so DescribeFile has to go back to the start by
        // itself to find the first bytes.
        file.ReadBytes(skipped, 1, 3);
        // Starting from -1 shows that the 0 expected for kinds without a depth is really stored.
        std::int16_t bits = -1;
        EXPECT_EQ(TWB_IMAGE_CANVAS::DescribeFile(file, c.readerError, &bits), c.kind) << c.name;
        EXPECT_EQ(bits, c.bits) << c.name;
    }
}

} // namespace
