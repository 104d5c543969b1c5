// UIW_SCROLL_BUTTON: the built-in decoration, construction, and the set-up and shaping
// of the arrows and the thumb inside their bar.
//
// Sections:
//   Decoration     the texts and 7 x 7 bitmaps of "UIW_SCROLL_BAR"
//   Construction
//   HandleEvent    set-up (text or bitmap), shaping to the bar
#include "controls/scroll_button.hpp"

#include "controls/scroll_bar.hpp"
#include "foundation/i18n/decoration.hpp"

#include <algorithm>
#include <array>
#include <iterator>

// ---------------------------------------------------------------------------------------
// Decoration
// ---------------------------------------------------------------------------------------

namespace
{

// Registration and look-up both use this one name, so they cannot drift apart.
const TRV_ICHAR SCROLL_BAR_CLASS[] = u"UIW_SCROLL_BAR";

constexpr int ARROW_SIZE = 7;
using ARROW_BITMAP = std::array<std::uint8_t, 2 + ARROW_SIZE * ARROW_SIZE>;

// The rows from the top, run together; 'X' is colour 0, anything else the background.
constexpr ARROW_BITMAP Arrow(const char (&rows)[ARROW_SIZE * ARROW_SIZE + 1])
{
    // Filled with zeros first, since a constant expression may not leave bytes unset. The array
    // holds 2 + 7 * 7 = 51 bytes.
    ARROW_BITMAP bitmap{};
    // Width and height come before the pixels: SetUp reads them as bitmap[0] and bitmap[1] and
    // takes the pixels from bitmap + 2.
    bitmap[0] = ARROW_SIZE;
    bitmap[1] = ARROW_SIZE;
    // The 50th character is the closing zero of the literal and is left out. The exact array size
    // in the parameter makes a picture with a missing or extra character a compile error.
    for (int i = 0; i < ARROW_SIZE * ARROW_SIZE; ++i)
        bitmap[2 + i] = rows[i] == 'X' ? 0 : TRV_BACKGROUND_COLOR;
    return bitmap;
}

constexpr ARROW_BITMAP UP = Arrow("...X..."
                                  "..XXX.."
                                  ".XXXXX."
                                  "XXXXXXX"
                                  "..XXX.."
                                  "..XXX.."
                                  "..XXX..");
constexpr ARROW_BITMAP DOWN = Arrow("..XXX.."
                                    "..XXX.."
                                    "..XXX.."
                                    "XXXXXXX"
                                    ".XXXXX."
                                    "..XXX.."
                                    "...X...");
constexpr ARROW_BITMAP LEFT = Arrow("...X..."
                                    "..XX..."
                                    ".XXXXXX"
                                    "XXXXXXX"
                                    ".XXXXXX"
                                    "..XX..."
                                    "...X...");
constexpr ARROW_BITMAP RIGHT = Arrow("...X..."
                                     "...XX.."
                                     "XXXXXX."
                                     "XXXXXXX"
                                     "XXXXXX."
                                     "...XX.."
                                     "...X...");

// Keyed by the button's kind, which SetUp passes to FindText unchanged; a new kind needs its own
// entry here.
const TRV_LANGUAGE_ENTRY TEXTS[] = {
    {u"\u25B2", SCROLL_UP_ARROW, u""},   {u"\u25BC", SCROLL_DOWN_ARROW, u""},
    {u"\u25C4", SCROLL_LEFT_ARROW, u""}, {u"\u25BA", SCROLL_RIGHT_ARROW, u""},
    {u"\u25A0", SCROLL_THUMB, u""},      {nullptr, 0, u""},
};
static_assert(std::size(TEXTS) == 5 + 1, "a text for each arrow and the thumb, and the end");

const TRV_BITMAP_ENTRY BITMAPS[] = {
    {UP.data(), SCROLL_UP_ARROW, u""},
    {DOWN.data(), SCROLL_DOWN_ARROW, u""},
    {LEFT.data(), SCROLL_LEFT_ARROW, u""},
    {RIGHT.data(), SCROLL_RIGHT_ARROW, u""},
    {nullptr, 0, u""},
};
static_assert(std::size(BITMAPS) == 4 + 1, "a bitmap for each arrow (the thumb has none), and the end");

// One flag for all scroll buttons. It is never set back to false here, so it cannot tell whether
// the manager still holds the entry; the constructor checks the obtained pointer for that.
bool decorationRegistered = false;

// The bar makes its buttons afresh at every rebuild and never stores them: a reserved
// number keeps them off the window's counter, which numbers and names the user's objects.
constexpr std::uint16_t BUTTON_NUMBER_ID = NUMID_FIRST_RESERVED;

// No display counts as a text display. SetUp and Shape both ask here, so the image and the
// measurements follow the same mode.
bool TextDisplay()
{
    return !UI_WINDOW_OBJECT::display || UI_WINDOW_OBJECT::display->textMode != 0;
}

// Coordinates are 16-bit but arithmetic on them is done in int; this narrows the result back. It
// does not clamp a value outside the 16-bit range.
std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_SCROLL_BUTTON::UIW_SCROLL_BUTTON(std::uint16_t buttonKind)
    : UIW_BUTTON(0, 0, 0, nullptr, 0x0401, OBJF_CENTER | OBJF_BORDER | OBJF_FULL_REGION), kind(buttonKind)
{
    if (!decorationRegistered)
    {
        TRV_DECORATION_MANAGER::Instance().AddBuiltin(SCROLL_BAR_CLASS, TEXTS, BITMAPS);
        decorationRegistered = true;
    }
    // The use obtained here is given back by the destructor, so each button holds its own.
    decoration = TRV_DECORATION_MANAGER::ObtainDecoration(SCROLL_BAR_CLASS, nullptr);
    // The international data were started again since (a new program in the same run).
    if (!decoration)
    {
        // The flag is already true at this point, so the entry is added again directly. If the
        // second attempt also gives null, the button lives on without a decoration and SetUp
        // leaves it without text or bitmap.
        TRV_DECORATION_MANAGER::Instance().AddBuiltin(SCROLL_BAR_CLASS, TEXTS, BITMAPS);
        decoration = TRV_DECORATION_MANAGER::ObtainDecoration(SCROLL_BAR_CLASS, nullptr);
    }
    depth = 1;
    numberId = BUTTON_NUMBER_ID;
    // SCROLL_ARROWS is 0x0055 and the thumb 0x0020, so the test is zero for the thumb and it stays
    // an ordinary child.
    if (kind & SCROLL_ARROWS) flags |= OBJF_SUPPORT;
}

UIW_SCROLL_BUTTON::~UIW_SCROLL_BUTTON()
{
    if (decoration) TRV_DECORATION_MANAGER::Instance().Release(decoration);
    decoration = nullptr;
    // Borrowed from the decoration: the button must not free them.
    text = nullptr;
    // The base destructor runs after this body and finds both pointers null.
    bitmapArray = nullptr;
}

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

void UIW_SCROLL_BUTTON::SetUp(const UI_EVENT &event)
{
    // Goes to the window object directly, past UIW_BUTTON, and comes first so that the image and
    // flags chosen below are the final ones.
    UI_WINDOW_OBJECT::HandleEvent(event);
    if (TextDisplay())
    {
        // Just one of text and bitmap is kept, so a set-up under the other display mode leaves
        // nothing behind from the earlier one.
        bitmapArray = nullptr;
        bitmapWidth = bitmapHeight = 0;
        text = decoration ? const_cast<TRV_ICHAR *>(decoration->FindText(Word(kind), 0)) : nullptr;
    }
    else
    {
        text = nullptr;
        const std::uint8_t *bitmap = decoration ? decoration->FindBitmap(Word(kind), 0) : nullptr;
        // An arrow gives 7 and 7. With no bitmap, as for the thumb, the size is 0 by 0 and the
        // pointer null.
        bitmapWidth = bitmap ? bitmap[0] : 0;
        bitmapHeight = bitmap ? bitmap[1] : 0;
        // The decoration's bytes, used in place (BTF_CALLER_BITMAP).
        bitmapArray = bitmap ? const_cast<std::uint8_t *>(bitmap + 2) : nullptr;
    }
    // The constructor gave this flag to every kind; here the thumb loses it and the arrows keep
    // it.
    if (kind & SCROLL_ARROWS)
        flags |= OBJF_FULL_REGION;
    else
        flags &= ~OBJF_FULL_REGION;
    if (!TextDisplay() && parent && (parent->flags & OBJF_FULL_REGION)) clipRegion = parent->region;
}

// Pre: the button has been placed through the bar.
void UIW_SCROLL_BUTTON::Shape(const UI_EVENT &)
{
    // Starts at 0, which reads as a horizontal bar without a slider should the query write
    // nothing.
    std::uint16_t barFlags = 0;
    parent->Query(QUERY_GET_FLAGS, &barFlags, ID_SCROLL_BAR);
    const UI_RECT bar = parent->region;
    const bool vertical = (barFlags & SCRF_VERTICAL) != 0;
    // The bar's thickness as a difference of inclusive edges, one less than the cells covered:
    // columns 10 to 11 give t = 1. Adding t to an arrow's near edge makes it as long as the bar is
    // thick.
    const int t = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    UI_RECT &r = region;

    if (TextDisplay())
    {
        const int barLines = bar.bottom - bar.top + 1;
        const int barColumns = bar.right - bar.left + 1;
        switch (kind)
        {
        case SCROLL_UP_ARROW:
            if (barLines < 2) r.top = Word(r.top - 1);
            r.bottom = Word(r.top + t);
            break;
        case SCROLL_DOWN_ARROW:
            if (barLines < 2) r.bottom = Word(r.bottom + 1);
            r.top = Word(r.bottom - t);
            break;
        case SCROLL_LEFT_ARROW:
            if (barColumns < 2) r.left = Word(r.left - 1);
            r.right = Word(r.left + t);
            break;
        case SCROLL_RIGHT_ARROW:
            if (barColumns < 2) r.right = Word(r.right + 1);
            r.left = Word(r.right - t);
            break;
        default:
            if (vertical && barLines == 2) r.left = Word(r.left + 1);
            if (!vertical && barColumns == 2) r.top = Word(r.top + 1);
            // Both far edges are derived after the shifts above, so a shifted thumb keeps its
            // size.
            r.right = Word(r.left + t);
            r.bottom = Word(r.top + t);
            break;
        }
        return;
    }

    // Each side moves out by one pixel in place, and the cases below measure from the moved edges.
    // Calling this twice without a new placement in between would widen the button again.
    r = {Word(r.left - 1), Word(r.top - 1), Word(r.right + 1), Word(r.bottom + 1)};
    const int barHeight = bar.bottom - bar.top;
    const int barWidth = bar.right - bar.left;
    switch (kind)
    {
    case SCROLL_UP_ARROW:
        // The limits of a third here and a half for the opposite arrow keep the pair within five
        // sixths of the bar. With t = 16 and a height of 30 they are 10 and 15 long; with a height
        // of 100 both are 16.
        r.bottom = Word(r.top + std::min(t, barHeight / 3));
        break;
    case SCROLL_DOWN_ARROW:
        r.top = Word(r.bottom - std::min(t, barHeight / 2));
        break;
    case SCROLL_LEFT_ARROW:
        r.right = Word(r.left + std::min(t, barWidth / 3));
        break;
    case SCROLL_RIGHT_ARROW:
        r.left = Word(r.right - std::min(t, barWidth / 2));
        break;
    default:
        if (vertical)
        {
            r.bottom = Word(r.top + t);
            // Ends at the bar's own edge, dropping the extra pixel added on this side above.
            r.right = bar.right;
            // A slider's thumb is 8 shorter along the bar: top 40 and t = 16 give bottom 56, then
            // 48.
            if (barFlags & SCRF_SLIDER) r.bottom = Word(r.bottom - 8);
        }
        else
        {
            r.right = Word(r.left + t);
            r.bottom = bar.bottom;
            if (barFlags & SCRF_SLIDER) r.right = Word(r.right - 8);
        }
        break;
    }
}

EVENT_TYPE UIW_SCROLL_BUTTON::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_SCROLL_BAR, true);
    switch (ccode)
    {
    case SYS_SETUP:
        SetUp(event);
        return ccode;
    case SYS_ATTACH:
    case SYS_RELAYOUT:
    {
        // The base class must handle the event first, because Shape adjusts the region that this
        // placement leaves.
        const EVENT_TYPE answer = UI_WINDOW_OBJECT::HandleEvent(event);
        // Shape reads the bar through parent without a test, so a button without one stops here.
        if (!parent) return answer;
        // The thumb is included when the bar itself is a support object.
        if ((kind & SCROLL_ARROWS) || (parent->flags & OBJF_SUPPORT)) advancedFlags |= OBJA_NEVER_CURRENT;
        Shape(event);
        return answer;
    }
    default:
        return UIW_BUTTON::HandleEvent(event);
    }
}
