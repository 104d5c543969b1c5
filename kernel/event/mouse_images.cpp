// The built-in pointer images of the "UI_MOUSE" decoration.
//
// Each image is drawn here as text, one character per pixel, row by row: '#' black,
// 'o' white, '.' transparent. MakeImage turns it into the record the mouse reads (hot
// spot, size, palette bytes) when the program is compiled, and checks its size.

#include "foundation/i18n/decoration.hpp"
#include "kernel/event/mouse.hpp"

#include <array>
#include <cstddef>

namespace
{

// Turns text drawings into pointer image records, lists them in a table and reads a record's hot
// spot, size and pixels back out. MakeImage builds one constant byte array per drawing, and
// builtinImages pairs each array's address with its POINTER_ code. PointerBitmap takes a record
// from any source and looks for its address in that table. A match means the four-byte header can
// be believed; any other record has its claimed size checked first. Arrays, table and reader
// therefore depend on one layout, four header bytes and then the pixels, and must change together.
constexpr std::uint8_t BLACK = 0;
// The two opaque values a drawing can produce. The third, for transparent pixels, is
// TRV_BACKGROUND_COLOR, which is declared outside this file, so a pixel meant to be seen must not
// use that value.
constexpr std::uint8_t WHITE = 15;

// Builds one record from a drawing. The width and height are given by the caller, while LENGTH is
// deduced from the joined string literals, so the drawing can be checked against the stated size.
// The size is part of the return type: ARROW, at 10 x 16, becomes an array of 4 + 160 = 164 bytes.
// Hot spot, width and height must each fit in 0 to 255, as each gets one byte.
template <int WIDTH, int HEIGHT, std::size_t LENGTH>
constexpr std::array<std::uint8_t, 4 + WIDTH * HEIGHT> MakeImage(int hotX, int hotY,
                                                                 const char (&art)[LENGTH])
{
    // The extra 1 is the null character that ends the string literal: a 10 x 16 drawing must have
    // LENGTH 161. Only the total is checked, so a row one character too long and another one too
    // short would cancel out and slant the picture between them; keep each row exactly WIDTH
    // characters.
    static_assert(LENGTH == WIDTH * HEIGHT + 1, "the drawing must have width x height pixels");
    // The braces give the array a value at once, which constant evaluation requires before C++20.
    // Every byte is then overwritten below: four by the header, the rest by the loop.
    std::array<std::uint8_t, 4 + WIDTH * HEIGHT> record{};
    // The hot spot counts from 0 at the drawing's top-left pixel. It comes before the size, and
    // PointerBitmap reads these four bytes back in the same order.
    record[0] = static_cast<std::uint8_t>(hotX);
    record[1] = static_cast<std::uint8_t>(hotY);
    record[2] = static_cast<std::uint8_t>(WIDTH);
    record[3] = static_cast<std::uint8_t>(HEIGHT);
    // Walks the joined rows as one run, so the pixel at a given row and column has i = row * WIDTH
    // + column. In ARROW, row 2, column 1 is 'o': i is 21 and record[25] becomes 15. Any character
    // other than '#' and 'o' turns transparent, so a mistyped one leaves a hole instead of an
    // error. The loop ends before the literal's null character.
    for (int i = 0; i < WIDTH * HEIGHT; ++i)
        record[4 + i] = art[i] == '#' ? BLACK : art[i] == 'o' ? WHITE : TRV_BACKGROUND_COLOR;
    return record;
}

// A black-outlined white arrow pointing up-left from its hot spot.
constexpr auto ARROW = MakeImage<10, 16>(0, 0,
                                         "#........."
                                         "##........"
                                         "#o#......."
                                         "#oo#......"
                                         "#ooo#....."
                                         "#oooo#...."
                                         "#ooooo#..."
                                         "#oooooo#.."
                                         "#ooooooo#."
                                         "#oooooooo#"
                                         "#ooooo####"
                                         "#oo#oo#..."
                                         "#o#.#oo#.."
                                         "##..#oo#.."
                                         ".....#oo#."
                                         ".....####.");

// A black I-beam with no white outline, so it has no contrast of its own on a black background.
// The hot spot is on the stem, in the middle column and one row above the middle. With the pointer
// at 100, 50 the image's top-left corner is drawn at 98, 44.
constexpr auto TEXT = MakeImage<5, 15>(2, 6,
                                       "##.##"
                                       "..#.."
                                       "..#.."
                                       "..#.."
                                       "..#.."
                                       "..#.."
                                       "..#.."
                                       "..#.."
                                       "..#.."
                                       "..#.."
                                       "..#.."
                                       "..#.."
                                       "..#.."
                                       "..#.."
                                       "##.##");

// An hourglass.
constexpr auto WAIT = MakeImage<15, 27>(7, 13,
                                        "###############"
                                        "#ooooooooooooo#"
                                        "###############"
                                        ".#ooooooooooo#."
                                        ".#ooooooooooo#."
                                        ".#ooooooooooo#."
                                        ".#o#########o#."
                                        "..#o#######o#.."
                                        "..#oo#####oo#.."
                                        "...#oo###oo#..."
                                        "...#ooo#ooo#..."
                                        "....#ooooo#...."
                                        ".....#ooo#....."
                                        "......#o#......"
                                        ".....#ooo#....."
                                        "....#oo#oo#...."
                                        "...#ooo#ooo#..."
                                        "...#oo###oo#..."
                                        "..#oo#####oo#.."
                                        "..#o#######o#.."
                                        ".#o#########o#."
                                        ".#ooooooooooo#."
                                        ".#ooooooooooo#."
                                        ".#ooooooooooo#."
                                        "###############"
                                        "#ooooooooooooo#"
                                        "###############");

// Four arrows from the centre.
constexpr auto MOVE = MakeImage<19, 19>(9, 9,
                                        ".........#........."
                                        "........#o#........"
                                        ".......#ooo#......."
                                        "......#ooooo#......"
                                        ".....####o####....."
                                        "....#...#o#...#...."
                                        "...##...#o#...##..."
                                        "..#o#####o#####o#.."
                                        ".#ooooooooooooooo#."
                                        "#ooooooooooooooooo#"
                                        ".#ooooooooooooooo#."
                                        "..#o#####o#####o#.."
                                        "...##...#o#...##..."
                                        "....#...#o#...#...."
                                        ".....####o####....."
                                        "......#ooooo#......"
                                        ".......#ooo#......."
                                        "........#o#........"
                                        ".........#.........");

// The double arrow fills columns 0 to 14 and rows 1 to 9, so its centre is column 7, row 5, the
// hot spot. Column 15 and rows 0, 10 and 11 are transparent padding; they still count towards the
// 16 x 12 size, and trimming them means changing the size, and for row 0 the hot spot too.
constexpr auto SIZE_HORIZONTAL = MakeImage<16, 12>(7, 5,
                                                   "................"
                                                   "....#.....#....."
                                                   "...##.....##...."
                                                   "..#o#.....#o#..."
                                                   ".#oo#######oo#.."
                                                   "#ooooooooooooo#."
                                                   ".#oo#######oo#.."
                                                   "..#o#.....#o#..."
                                                   "...##.....##...."
                                                   "....#.....#....."
                                                   "................"
                                                   "................");

// The upright counterpart: the arrow fills columns 1 to 9 and rows 0 to 14, which puts its centre
// at column 5, row 7. Column 0, columns 10 and 11 and row 15 are padding.
constexpr auto SIZE_VERTICAL = MakeImage<12, 16>(5, 7,
                                                 ".....#......"
                                                 "....#o#....."
                                                 "...#ooo#...."
                                                 "..#ooooo#..."
                                                 ".####o####.."
                                                 "....#o#....."
                                                 "....#o#....."
                                                 "....#o#....."
                                                 "....#o#....."
                                                 "....#o#....."
                                                 ".####o####.."
                                                 "..#ooooo#..."
                                                 "...#ooo#...."
                                                 "....#o#....."
                                                 ".....#......"
                                                 "............");

// Top-left to bottom-right.
constexpr auto SIZE_DIAGONAL_DOWN = MakeImage<12, 12>(5, 5,
                                                      "#####......."
                                                      "#ooo#......."
                                                      "#oo#........"
                                                      "#o#o#......."
                                                      "##.#o#......"
                                                      "....#o#....."
                                                      ".....#o#.##."
                                                      "......#o#o#."
                                                      ".......#oo#."
                                                      "......#ooo#."
                                                      "......#####."
                                                      "............");

// Bottom-left to top-right.
constexpr auto SIZE_DIAGONAL_UP = MakeImage<12, 12>(5, 5,
                                                    "......#####."
                                                    "......#ooo#."
                                                    ".......#oo#."
                                                    "......#o#o#."
                                                    ".....#o#.##."
                                                    "....#o#....."
                                                    "##.#o#......"
                                                    "#o#o#......."
                                                    "#oo#........"
                                                    "#ooo#......."
                                                    "#####......."
                                                    "............");

// Two black lines, one pixel wide, that cross at column 5, row 5. The odd size gives the image a
// true middle pixel, so the hot spot is exactly the crossing.
constexpr auto CROSS = MakeImage<11, 11>(5, 5,
                                         ".....#....."
                                         ".....#....."
                                         ".....#....."
                                         ".....#....."
                                         ".....#....."
                                         "###########"
                                         ".....#....."
                                         ".....#....."
                                         ".....#....."
                                         ".....#....."
                                         ".....#.....");

// A ring with a bar across it.
constexpr auto NO_DROP = MakeImage<20, 20>(7, 7,
                                           ".....#####.........."
                                           "...#########........"
                                           "..##ooooooo##......."
                                           ".####ooooooo##......"
                                           ".#o###ooooooo#......"
                                           "##oo###oooooo##....."
                                           "##ooo###ooooo##....."
                                           "##oooo###oooo##....."
                                           "##ooooo###ooo##....."
                                           "##oooooo###oo##....."
                                           ".#ooooooo###o#......"
                                           ".##ooooooo####......"
                                           "..##ooooooo##......."
                                           "...#########........"
                                           ".....#####.........."
                                           "...................."
                                           "...................."
                                           "...................."
                                           "...................."
                                           "....................");

// The dragged object's outline around the hot spot, the arrow below it; a plus for a
// copy, a second outline for many objects.
constexpr auto DRAG_MOVE = MakeImage<15, 26>(7, 7,
                                             "#o#o#o#o#o#o#o#"
                                             "o.............o"
                                             "#.............#"
                                             "o.............o"
                                             "#.............#"
                                             "o.............o"
                                             "#.............#"
                                             "o.............o"
                                             "#.............#"
                                             "o.............o"
                                             "#.............#"
                                             "o.............o"
                                             "#.............#"
                                             "o.............o"
                                             "#o#o#o#o#o#o#o#"
                                             ".......#......."
                                             ".......##......"
                                             ".......#o#....."
                                             ".......#oo#...."
                                             ".......#ooo#..."
                                             ".......#oooo#.."
                                             ".......#ooooo#."
                                             ".......#oooooo#"
                                             ".......#ooo####"
                                             ".......#o#....."
                                             ".......##......");

// Matches DRAG_MOVE in size, hot spot and rows 0 to 20, so changing between move and copy during a
// drag does not make the outline or the arrow's tip jump. From row 21 on, a white plus with a
// black edge, centred on column 12, row 23, covers the arrow's lower right part. The hot spot is
// in the outline's transparent inside, so the image leaves the pixel pointed at visible.
constexpr auto DRAG_COPY = MakeImage<15, 26>(7, 7,
                                             "#o#o#o#o#o#o#o#"
                                             "o.............o"
                                             "#.............#"
                                             "o.............o"
                                             "#.............#"
                                             "o.............o"
                                             "#.............#"
                                             "o.............o"
                                             "#.............#"
                                             "o.............o"
                                             "#.............#"
                                             "o.............o"
                                             "#.............#"
                                             "o.............o"
                                             "#o#o#o#o#o#o#o#"
                                             ".......#......."
                                             ".......##......"
                                             ".......#o#....."
                                             ".......#oo#...."
                                             ".......#ooo#..."
                                             ".......#oooo#.."
                                             ".......#ooo###."
                                             ".......#oo##o##"
                                             ".......#oo#ooo#"
                                             ".......#o###o##"
                                             ".......##..###.");

// Two 15 x 15 outlines: one at columns 0 to 14, rows 4 to 18, the other four columns to the right
// and four rows higher. That makes the image 19 wide, but the height stays 26. The hot spot 7, 7
// is in the transparent area the two share, and the arrow's tip is at column 7, row 15 as in the
// single-object images, so the arrow keeps its place relative to the pointer. The arrow is drawn
// over the lower outline's bottom edge.
constexpr auto DRAG_MOVE_MANY = MakeImage<19, 26>(7, 7,
                                                  "....#o#o#o#o#o#o#o#"
                                                  "....o.............o"
                                                  "....#.............#"
                                                  "....o.............o"
                                                  "#o#o#o#o#o#o#o#...#"
                                                  "o...o.........o...o"
                                                  "#...#.........#...#"
                                                  "o...o.........o...o"
                                                  "#...#.........#...#"
                                                  "o...o.........o...o"
                                                  "#...#.........#...#"
                                                  "o...o.........o...o"
                                                  "#...#.........#...#"
                                                  "o...o.........o...o"
                                                  "#...#o#o#o#o#o#o#o#"
                                                  "o......#......o...."
                                                  "#......##.....#...."
                                                  "o......#o#....o...."
                                                  "#o#o#o##oo#o#o#...."
                                                  ".......#ooo#......."
                                                  ".......#oooo#......"
                                                  ".......#ooooo#....."
                                                  ".......#oooooo#...."
                                                  ".......#ooo####...."
                                                  ".......#o#........."
                                                  ".......##..........");

// The same as DRAG_MOVE_MANY except for the plus, centred here on column 16, row 23. The wider
// image has room for it beside the arrow, which therefore stays whole, unlike in DRAG_COPY. An
// edit to the outlines or the arrow has to be made in both drawings to keep them aligned.
constexpr auto DRAG_COPY_MANY = MakeImage<19, 26>(7, 7,
                                                  "....#o#o#o#o#o#o#o#"
                                                  "....o.............o"
                                                  "....#.............#"
                                                  "....o.............o"
                                                  "#o#o#o#o#o#o#o#...#"
                                                  "o...o.........o...o"
                                                  "#...#.........#...#"
                                                  "o...o.........o...o"
                                                  "#...#.........#...#"
                                                  "o...o.........o...o"
                                                  "#...#.........#...#"
                                                  "o...o.........o...o"
                                                  "#...#.........#...#"
                                                  "o...o.........o...o"
                                                  "#...#o#o#o#o#o#o#o#"
                                                  "o......#......o...."
                                                  "#......##.....#...."
                                                  "o......#o#....o...."
                                                  "#o#o#o##oo#o#o#...."
                                                  ".......#ooo#......."
                                                  ".......#oooo#......"
                                                  ".......#ooooo#.###."
                                                  ".......#oooooo##o##"
                                                  ".......#ooo####ooo#"
                                                  ".......#o#....##o##"
                                                  ".......##......###.");

} // namespace

// Each entry points straight at one of the arrays above. They have static storage, so the
// addresses stay valid and unchanged while the program runs, and PointerBitmap uses them to
// recognise a built-in record. A new image needs its entry before the null one, because the search
// stops at the first null bitmap. The order of the other entries makes no difference to that
// search.
const TRV_BITMAP_ENTRY UI_MOUSE_DEVICE::builtinImages[] = {
    {ARROW.data(), POINTER_ARROW, u""},
    {TEXT.data(), POINTER_TEXT, u""},
    {WAIT.data(), POINTER_WAIT, u""},
    {MOVE.data(), POINTER_MOVE, u""},
    {SIZE_HORIZONTAL.data(), POINTER_SIZE_HORIZONTAL, u""},
    {SIZE_VERTICAL.data(), POINTER_SIZE_VERTICAL, u""},
    {SIZE_DIAGONAL_DOWN.data(), POINTER_SIZE_DIAGONAL_DOWN, u""},
    {SIZE_DIAGONAL_UP.data(), POINTER_SIZE_DIAGONAL_UP, u""},
    {CROSS.data(), POINTER_CROSS, u""},
    {NO_DROP.data(), POINTER_NO_DROP, u""},
    {DRAG_MOVE.data(), POINTER_DRAG_MOVE, u""},
    {DRAG_COPY.data(), POINTER_DRAG_COPY, u""},
    {DRAG_MOVE_MANY.data(), POINTER_DRAG_MOVE_MANY, u""},
    {DRAG_COPY_MANY.data(), POINTER_DRAG_COPY_MANY, u""},
    {nullptr, 0, u""},
};

// Has to follow the definition, since the class declares the array without a length and its size
// is unknown until here. It notices an entry added or dropped without changing the count, but not
// a POINTER_ code that is wrong or listed twice.
static_assert(std::size(UI_MOUSE_DEVICE::builtinImages) == 14 + 1,
              "one entry per pointer image, POINTER_ARROW to POINTER_DRAG_COPY_MANY, and the end");

bool UI_MOUSE_DEVICE::PointerBitmap(const std::uint8_t *record, POINTER_BITMAP &out)
{
    // Must come before the search and the size check, as the latter reads through the pointer.
    if (!record) return false;
    // A built-in record is as long as its header says; any other came from a decoration
    // record (width, height, colour bytes) and is exactly that long.
    bool builtIn = false;
    // Compares addresses, not contents: a copy of a built-in record does not match and goes
    // through the size check like any other. The test on entry->bitmap ends the loop at the null
    // entry, and the || keeps an earlier match while the remaining entries are visited.
    for (const TRV_BITMAP_ENTRY *entry = builtinImages; entry->bitmap; ++entry)
        builtIn = builtIn || entry->bitmap == record;
    // Built-in records must skip this check, because their first two bytes are a hot spot and not
    // a size. ARROW starts with 0, 0, which would give a length of 2, and TEXT with 2, 6, which
    // would give 14 although it is 79 bytes long; both would be refused.
    if (!builtIn)
    {
        // The first two bytes are used twice: here as the decoration's width and height, which
        // give the record's real length, and below as the hot spot. Bytes 4, 5, 3, 6 give 2 + 20 =
        // 22 available and 4 + 18 = 22 needed, so the record is accepted; with 7 as the fourth
        // byte 25 are needed and it is refused. The test for less than 4 has to stand first, since
        // a 1 x 1 decoration has only 3 bytes and record[3] would lie past its end. The products
        // are computed as int, so 255 x 255 cannot overflow.
        const int available = 2 + record[0] * record[1];
        if (available < 4 || 4 + record[2] * record[3] > available) return false;
    }
    const int width = record[2];
    const int height = record[3];
    // The casts are needed because braces do not allow an int variable to narrow to 16 bits; no
    // value is lost, as both come from single bytes. The hot spot bytes widen without a cast.
    // Adding 4 skips the header, so pixels[0] is the top-left pixel and rows follow each other
    // without gaps.
    out = POINTER_BITMAP{record[0], record[1], static_cast<std::int16_t>(width),
                         static_cast<std::int16_t>(height), record + 4};
    return true;
}
