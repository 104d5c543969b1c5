// A text of its own for an object whose text may be a caller's buffer (OBJF_USER_BUFFER):
// the object marks every text it owns (one read from a record, or a copy it made) in
// ownText, null or the text itself, and frees that one alone. Its flags may then change
// at any time, as the editor's pages change them, without a text lost or a caller's freed.
#pragma once

#include "foundation/text/string.hpp"
#include "kernel/window/window_object.hpp"

#include <cstdint>

// The object's own text goes; the object then has none.
inline void DropText(TRV_ICHAR *&text, TRV_ICHAR *&ownText)
{
    delete[] ownText;
    text = ownText = nullptr;
}

// text takes a copy of newText (null: none) that ownText marks as the object's own; the
// old text goes when it was the object's own. A copy that cannot be made keeps the old.
inline void TakeOwnCopy(TRV_ICHAR *&text, TRV_ICHAR *&ownText, const TRV_ICHAR *newText)
{
    TRV_ICHAR *copy = newText ? DuplicateText(newText) : nullptr;
    if (newText && !copy) return;
    DropText(text, ownText);
    text = ownText = copy;
}

// text becomes newText (the same pointer stays as it is): under OBJF_USER_BUFFER newText
// itself, the caller's, else a copy of the object's own.
inline void TakeText(TRV_ICHAR *&text, TRV_ICHAR *&ownText, std::uint16_t objectFlags, const TRV_ICHAR *newText)
{
    if (newText == text) return;
    if (newText && !(objectFlags & OBJF_USER_BUFFER))
    {
        TakeOwnCopy(text, ownText, newText);
        return;
    }
    DropText(text, ownText);
    text = const_cast<TRV_ICHAR *>(newText);
}

// A record's text read in its place: the object's own, whatever the flags say.
template <typename READ> void ReadOwnText(TRV_ICHAR *&text, TRV_ICHAR *&ownText, READ read)
{
    DropText(text, ownText);
    read(text);
    ownText = text;
}
