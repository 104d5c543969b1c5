#include "graphics/lib/gfx_text.hpp"

#include "graphics/lib/gfx_draw.hpp"
#include "graphics/lib/gfx_raster.hpp"

#include <algorithm>

// Sections: state; slots and loading; settings calls; measuring; drawing.

// [SECTION] State

namespace
{

GFX_TEXT_STATE textState;

} // namespace

GFX_TEXT_STATE *GfxTextState()
{
    return &textState;
}

void GfxResetText()
{
    textState = GFX_TEXT_STATE{};
}

// [SECTION] Drawing

void GfxFillRect(std::uint16_t colour, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2)
{
    const GFX_RECT &clip = gfxState.clip;
    const std::int32_t left = std::max<std::int32_t>(std::min(x1, x2), clip.left);
    const std::int32_t right = std::min<std::int32_t>(std::max(x1, x2), clip.right);
    const std::int32_t top = std::max<std::int32_t>(std::min(y1, y2), clip.top);
    const std::int32_t bottom = std::min<std::int32_t>(std::max(y1, y2), clip.bottom);
    if (left > right || top > bottom) return;
    const std::uint16_t saved = gfxState.drawWord;
    gfxState.drawWord = static_cast<std::uint16_t>(colour & GFX_WORD_BITS);
    GfxPlanarBegin();
    GfxRasterBlock(static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                   static_cast<std::int16_t>(right - left + 1), static_cast<std::int16_t>(bottom - top + 1),
                   GfxMapColor(static_cast<std::int16_t>(colour & GFX_COLOR_NUMBER)));
    GfxPlanarEnd();
    gfxState.drawWord = saved;
}
