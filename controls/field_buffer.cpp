/*
 * Changes a string field's text and maximum through references to the field's own members, so each
 * assignment here takes effect in the field at once. The maximum is settled first, because the
 * copy that follows is cut at it. Flag queries are separate and touch only the flags word passed
 * in.
 */
#include "controls/field_buffer.hpp"

#include "foundation/text/string.hpp"
#include "kernel/window/query_codes.hpp"

#include <algorithm>
#include <cstring>
#include <new>

std::int16_t ClampedFieldLength(int length)
{
    return static_cast<std::int16_t>(std::clamp(length, 0, LONGEST_FIELD_TEXT));
}

TRV_ICHAR *NewFieldBuffer(std::int16_t length)
{
    TRV_ICHAR *buffer = new (std::nothrow) TRV_ICHAR[length + 1];
    if (buffer) buffer[0] = 0;
    return buffer;
}

void ReplaceFieldText(UI_FIELD_BUFFER buffer, const TRV_ICHAR *newText, std::int16_t newMaxLength, bool noValue)
{
    TRV_ICHAR *&text = buffer.text;
    std::int16_t &maxLength = buffer.maxLength;
    if (newMaxLength < -1) newMaxLength = -1;
    if (buffer.userBuffer)
    {
        if (newMaxLength != -1) maxLength = ClampedFieldLength(newMaxLength);
    }
    else if (newMaxLength != -1)
    {
        newMaxLength = ClampedFieldLength(newMaxLength);
        // A field with no buffer gets one here even when its maximum does not grow.
        if (newMaxLength > maxLength || !text)
        {
            if (TRV_ICHAR *grown = NewFieldBuffer(newMaxLength))
            {
                if (text) CopyTextWithin(grown, text, maxLength + 1);
                // The caller may pass the field's own text; it must follow the move, since the old
                // buffer may be freed next.
                if (newText == text) newText = grown;
                if (buffer.ownsText) delete[] text;
                text = grown;
                buffer.ownsText = true;
                maxLength = newMaxLength;
            }
        }
        else
            maxLength = newMaxLength;
        // Lowering the maximum from 10 to 4 keeps the allocation and ends the text at index 4.
        if (text) text[maxLength] = 0;
    }

    // With null newText only the maximum changes; noValue is not applied.
    if (!newText) return;
    if (newText == text || buffer.userBuffer)
    {
        if (newText != text && buffer.ownsText) delete[] text;
        if (newText != text) buffer.ownsText = false;
        text = const_cast<TRV_ICHAR *>(newText);
    }
    else if (text)
    {
        const int length = std::min<int>(TextLength(newText), maxLength);
        std::memmove(text, newText, static_cast<std::size_t>(length) * sizeof(TRV_ICHAR));
        text[length] = 0;
    }
    if (text)
    {
        // Under a user buffer this writes into the caller's memory, which must hold maxLength + 1
        // characters.
        text[maxLength] = 0;
        if (noValue) text[0] = 0;
    }
}

bool QueryFieldFlags(std::uint16_t &fieldFlags, std::int16_t request, void *data, std::int16_t classId,
                     std::int16_t ownId, void *&answer)
{
    // Set before the tests, so an unanswered request also hands data back.
    answer = data;
    if (classId != ownId) return false;
    switch (request)
    {
    case QUERY_GET_FLAGS:
        // Without data the answer points at the live flags word, not a copy.
        if (!data)
            answer = &fieldFlags;
        else
            *static_cast<std::uint16_t *>(data) = fieldFlags;
        return true;
    case QUERY_SET_FLAGS:
        // Adds bits only: 0x0001 with data 0x0004 gives 0x0005.
        if (data) fieldFlags |= *static_cast<const std::uint16_t *>(data);
        return true;
    case QUERY_CLEAR_FLAGS:
        if (data) fieldFlags &= static_cast<std::uint16_t>(~*static_cast<const std::uint16_t *>(data));
        return true;
    default:
        return false;
    }
}
