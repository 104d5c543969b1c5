#include "kernel/screen/screen.hpp"

#include "foundation/i18n/international.hpp"
#include "foundation/i18n/startup.hpp"
#include "foundation/storage/startup_hooks.hpp"
#include "foundation/text/string.hpp"

#include <algorithm>

UI_SCREEN::UI_SCREEN(std::int16_t textModeValue, const TRV_ICHAR *systemNameText,
                     const TRV_ICHAR *displayKindText)
    : textMode(textModeValue)
{
    ScreenInitHook1();
    ScreenInitHook2();
    systemName = DuplicateText(systemNameText);
    displayKind = DuplicateText(displayKindText);
    // A zero first character marks the name as empty; a name chosen earlier is kept.
    if (!TRV_INTERNATIONAL::secondaryCodeSetName[0]) SetDefaultSecondaryCodeSet();
}

// Runs after the derived destructor, so a display that frees one of these buffers itself must also
// set its pointer to null. Buffers never allocated are null, which delete[] ignores. Anything
// stored in these fields must come from new[].
UI_SCREEN::~UI_SCREEN()
{
    delete[] systemName;
    delete[] displayKind;
    for (UI_POINTER_IMAGE &pointer : pointerImages)
    {
        delete[] pointer.image;
        delete[] pointer.saved;
        delete[] pointer.scratch;
    }
}

// Writes straight into the global name, replacing what was there. For code page 850 the prefix
// fills the first four places, the digits follow and the result is "IBM_850".
void SetCodeSetNameOfCodePage(int codePage)
{
    TRV_ICHAR *name = TRV_INTERNATIONAL::codeSetName;
    const char prefix[] = "IBM_";
    int i = 0;
    for (; prefix[i]; ++i)
        name[i] = static_cast<TRV_ICHAR>(prefix[i]);
    char digits[8];
    int count = 0;
    unsigned value = static_cast<unsigned>(codePage < 0 ? 437 : codePage);
    // Digits come out lowest first, so 437 is held as 7, 3, 4 and copied backwards below. Testing
    // at the end lets code page 0 still produce one digit. At most six digits are taken, which
    // fits the buffer.
    do
    {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value && count < 6);
    // Stops one place short of the name's size to leave room for the closing zero.
    while (count > 0 && i < TRV_I18N_NAME_SIZE - 1)
        name[i++] = static_cast<TRV_ICHAR>(digits[--count]);
    name[i] = 0;
}

// [SECTION] Images and handles

std::int16_t UI_SCREEN::DrawImage(std::int32_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                                  const std::uint8_t *, const UI_COLOR_SET *, const UI_RECT *, void **,
                                  void **)
{
    return 0;
}

// The handles are left as they were, so a caller must check the answer before using them.
std::int16_t UI_SCREEN::ImageToHandles(std::int32_t, std::int16_t, std::int16_t, const std::uint8_t *,
                                       const UI_COLOR_SET *, void **, void **)
{
    return 0;
}

// Width, height and pixels are not written when the answer is 0; the same holds for HandleToIcon.
std::int16_t UI_SCREEN::HandlesToImage(std::int32_t, void *, void *, std::int16_t *, std::int16_t *,
                                       std::uint8_t **)
{
    return 0;
}

// Does not set the handles to null, as there is nothing to release here.
std::int16_t UI_SCREEN::ReleaseImageHandles(std::int32_t, void **, void **)
{
    return 0;
}

std::int16_t UI_SCREEN::DrawEllipse(std::int32_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                                    std::int16_t, std::int16_t, const UI_COLOR_SET *, bool, bool,
                                    const UI_RECT *)
{
    return 0;
}

std::int16_t UI_SCREEN::IconToHandle(std::int32_t, std::int16_t, std::int16_t, const std::uint8_t *,
                                     const UI_COLOR_SET *, void **)
{
    return 0;
}

std::int16_t UI_SCREEN::HandleToIcon(std::int32_t, void **, std::int16_t *, std::int16_t *, std::uint8_t **)
{
    return 0;
}

std::int16_t UI_SCREEN::ReleaseIconHandle(std::int32_t, void **)
{
    return 0;
}

// [SECTION] Drawing

std::int16_t UI_SCREEN::DrawLine(std::int32_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                                 const UI_COLOR_SET *, std::int16_t, bool, const UI_RECT *)
{
    return 0;
}

std::int16_t UI_SCREEN::ColorOf(const UI_COLOR_SET *, bool)
{
    return 0;
}

std::int16_t UI_SCREEN::DrawPolygon(std::int32_t, std::int16_t, const std::int16_t *, const UI_COLOR_SET *,
                                    bool, bool, const UI_RECT *)
{
    return 0;
}

std::int16_t UI_SCREEN::DrawRectangle(std::int32_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                                      const UI_COLOR_SET *, std::int16_t, bool, bool, const UI_RECT *)
{
    return 0;
}

std::int16_t UI_SCREEN::XorOutlineChange(const UI_RECT &, const UI_RECT &, std::int32_t, const UI_RECT *)
{
    return 0;
}

// Keeps no record of the area. A display that limits drawing to each window's areas needs its own
// list.
std::int16_t UI_SCREEN::AssignScreenArea(std::int32_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t)
{
    return 0;
}

std::int16_t UI_SCREEN::MoveBlock(const UI_RECT &, std::int16_t, std::int16_t, std::int32_t)
{
    return 0;
}

std::int16_t UI_SCREEN::DrawText(std::int32_t, std::int16_t, std::int16_t, const TRV_ICHAR *,
                                 const UI_COLOR_SET *, std::int16_t, bool, bool, const UI_RECT *,
                                 std::uint16_t)
{
    return 0;
}

// [SECTION] Measuring

std::int16_t UI_SCREEN::MeasureTextHeight(const TRV_ICHAR *, std::int32_t, std::uint16_t)
{
    // The text is not looked at, so null, empty and long texts all measure 1.
    return 1;
}

std::int16_t UI_SCREEN::MeasureTextWidth(const TRV_ICHAR *, std::int32_t, std::uint16_t)
{
    return 1;
}

// [SECTION] Updates

std::int16_t UI_SCREEN::BeginUpdate(std::int32_t, const UI_RECT &)
{
    return 0;
}

std::int16_t UI_SCREEN::EndUpdate(std::int32_t)
{
    return 0;
}

// Agrees with BeginUpdate and EndUpdate above, which count nothing.
std::int16_t UI_SCREEN::OpenUpdates() const
{
    return 0;
}

// [SECTION] Pointer images

std::int16_t UI_SCREEN::MovePointerImage(std::int16_t, std::int16_t, std::int16_t)
{
    // Answering 1 tells the device that no later redraw is needed. The area kept in pointerImages
    // is not changed.
    return 1;
}

std::int16_t UI_SCREEN::SetPointerImage(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                                        const std::uint8_t *)
{
    return 1;
}

// The result is written to out even when it is empty, so the return value has to be checked.
// Reversed corners are not swapped; they count as empty.
std::int16_t UI_SCREEN::ClipToScreen(UI_RECT &out, const UI_RECT *clip, int left, int top, int right,
                                     int bottom) const
{
    // Work in int so that a caller's far-off coordinates cannot wrap around 16 bits.
    int l = std::max(left, 0);
    int t = std::max(top, 0);
    // Edges are inclusive, hence the - 1: on an 80-column screen, left -5 and right 100 become 0
    // and 79. While columns is still 0 the right edge is at most -1, and the result is empty.
    int r = std::min(right, columns - 1);
    int b = std::min(bottom, lines - 1);
    if (clip)
    {
        // The explicit int is needed because the clip's edges are 16-bit and the two argument
        // types would otherwise differ.
        l = std::max<int>(l, clip->left);
        t = std::max<int>(t, clip->top);
        r = std::min<int>(r, clip->right);
        b = std::min<int>(b, clip->bottom);
    }
    // An empty result keeps its corners inside 16 bits all the same.
    auto narrow = [](int value) { return static_cast<std::int16_t>(std::clamp(value, -32768, 32767)); };
    // Written only after clip has been read, so clip may point to the same rectangle as out.
    out = UI_RECT{narrow(l), narrow(t), narrow(r), narrow(b)};
    // The test uses the wide values, not the narrowed ones. Equal edges still hold one cell, so
    // they count as not empty.
    return (r >= l && b >= t) ? 1 : 0;
}
