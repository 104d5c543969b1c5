// A text of its own for an object whose text may be a caller's buffer (OBJF_USER_BUFFER):
// the object marks the texts it owns whatever its flags say (one read from a record, or
// one given as its own copy), so that it frees them and never a caller's.
#pragma once

#include "foundation/text/string.hpp"
#include "kernel/window/window_object.hpp"

#include <cstdint>

// text takes a copy of newText (null: none) that ownText marks as the object's own; the
// old text goes when it was the object's own. A copy that cannot be made keeps the old.
inline void TakeOwnCopy(TRV_ICHAR *&text, TRV_ICHAR *&ownText, std::uint16_t objectFlags, const TRV_ICHAR *newText)
{
    TRV_ICHAR *copy = newText ? DuplicateText(newText) : nullptr;
    if (newText && !copy) return;
    if (!(objectFlags & OBJF_USER_BUFFER) || text == ownText) delete[] text;
    text = ownText = copy;
}
