// What the fields share: the text buffer of the string field and the multi-line text
// field (its lengths, its allocation and the buffer rules of their SetText), and the
// queries of a field's own flags word.
#pragma once

#include "foundation/text/ichar.hpp"

#include <cstdint>

// Lengths are 16-bit, and the buffer holds one character more.
inline constexpr int LONGEST_FIELD_TEXT = 32766;

// length within 0 to LONGEST_FIELD_TEXT.
std::int16_t ClampedFieldLength(int length);
// A new terminated buffer of length + 1 characters; null when there is no memory.
TRV_ICHAR *NewFieldBuffer(std::int16_t length);

// A field's buffer: the text, whether the field owns it, the characters it holds (one
// more for the end), and whether the caller's buffer is the field's (OBJF_USER_BUFFER).
struct UI_FIELD_BUFFER
{
    TRV_ICHAR *&text;
    bool &ownsText;
    std::int16_t &maxLength;
    bool userBuffer;
};

// Gives the buffer a new text and, when newMaxLength is not -1, a new maximum. An owned
// buffer grows to a larger maximum (without memory it keeps its buffer and maximum);
// under a user buffer only the maximum changes and newText itself (writable) becomes
// the buffer. Otherwise newText, which may lie inside the buffer, is copied in, cut at
// the maximum. The text is terminated at the maximum and, with noValue, emptied.
void ReplaceFieldText(UI_FIELD_BUFFER buffer, const TRV_ICHAR *newText, std::int16_t newMaxLength, bool noValue);

// 3 to 5 with the field's own class id (ownId) get, set and clear its flags word. True
// when the request was answered; answer is then the query's answer.
bool QueryFieldFlags(std::uint16_t &fieldFlags, std::int16_t request, void *data, std::int16_t classId,
                     std::int16_t ownId, void *&answer);
