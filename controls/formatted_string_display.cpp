// The formatted string field's display half: the event handling that keeps typing,
// deleting and the clipboard inside the mask. Everything else is the string field's.
//
// Sections:
//   Helpers       the cursor over literals, clearing positions, repainting
//   Editing       typing, cut, paste, delete, backspace
//   HandleEvent
#include "controls/formatted_string.hpp"

#include "foundation/text/char_class.hpp"

#include <algorithm>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

std::int16_t UIW_FORMATTED_STRING::MoveCursor(EVENT_TYPE code)
{
    const std::int16_t maskLength = MaskLength();
    std::int16_t position = cursor;
    if (code == ACT_LEFT)
    {
        while (position > 0 && IsLiteral(static_cast<std::int16_t>(position - 1)))
            --position;
    }
    else
    {
        while (position < maskLength && IsLiteral(static_cast<std::int16_t>(position + 1)))
            ++position;
    }
    if (RemoveMark()) Repaint();
    // Only a place that is not a literal takes the cursor; otherwise it stays.
    const bool free = code == ACT_LEFT ? position > 0 : position < maskLength;
    if (free)
    {
        cursor = position;
        UIW_STRING::HandleEvent(UI_EVENT(code, 0));
    }
    return cursor;
}

void UIW_FORMATTED_STRING::LeaveLiteral()
{
    if (IsLiteral(cursor)) MoveCursor(ACT_RIGHT);
}

void UIW_FORMATTED_STRING::ClearPositions(std::int16_t from, std::int16_t to)
{
    if (!text || !deleteText) return;
    to = std::min({to, MaskLength(), textLength});
    for (std::int16_t i = std::max<std::int16_t>(from, 0); i < to; ++i)
    {
        if (text[i] != deleteText[i]) status |= OBJS_CHANGED;
        text[i] = deleteText[i];
    }
}

void UIW_FORMATTED_STRING::Repaint()
{
    if (screenId != 0) HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// ---------------------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_FORMATTED_STRING::TypeCharacter(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (flags & OBJF_READ_ONLY) return ccode;
    TRV_ICHAR character = event.detail.keyInfo.character;
    // What types nothing (and a row's blank) is the string field's to answer; it must
    // not clear a mark.
    if (!IsPrintableChar(character) || IsItemMode() || !text) return UIW_STRING::HandleEvent(event);

    if (markStart >= 0)
    {
        ClearPositions(markStart, markEnd);
        cursor = markStart;
        RemoveMark();
        Repaint();
    }
    LeaveLiteral();
    if (cursor >= MaskLength() || !CharFits(character, cursor)) return ccode;

    // Always over the character at the cursor: the shown text keeps the mask's length.
    insertMode = 0;
    UI_EVENT typed = event;
    typed.detail.keyInfo.character = character;
    const EVENT_TYPE answer = UIW_STRING::HandleEvent(typed);
    LeaveLiteral();
    return answer;
}

EVENT_TYPE UIW_FORMATTED_STRING::Cut(EVENT_TYPE ccode)
{
    if (markStart < 0 || (flags & OBJF_READ_ONLY) || !text) return ccode;
    CopyMarkToClipboard();
    ClearPositions(markStart, markEnd);
    cursor = markStart;
    RemoveMark();
    Repaint();
    return ccode;
}

EVENT_TYPE UIW_FORMATTED_STRING::Paste(EVENT_TYPE ccode)
{
    if ((flags & OBJF_READ_ONLY) || !text || !deleteText) return ccode;
    const std::int16_t maskLength = std::min(MaskLength(), textLength);
    std::int16_t position = cursor;
    for (std::int16_t i = 0; i < pasteLength && pasteBuffer && position < maskLength; ++i)
    {
        TRV_ICHAR character = pasteBuffer[i];
        // A placeholder or the literal itself just passes its place.
        if (character == deleteText[position])
        {
            ++position;
            continue;
        }
        while (position < maskLength && IsLiteral(position))
            ++position;
        if (position >= maskLength) break;
        if (CharFits(character, position))
        {
            if (text[position] != character) status |= OBJS_CHANGED;
            text[position++] = character;
        }
    }
    Repaint();
    return ccode;
}

EVENT_TYPE UIW_FORMATTED_STRING::Delete(EVENT_TYPE ccode)
{
    if ((flags & OBJF_READ_ONLY) || !text || !deleteText) return ccode;
    if (markStart >= 0 && markStart != markEnd)
    {
        // The mark is what goes: nothing after it.
        HandleEvent(UI_EVENT(ACT_CUT, 0));
        return ccode;
    }
    RemoveMark();
    const std::int16_t maskLength = std::min(MaskLength(), textLength);
    if (cursor >= maskLength) return ccode;
    LeaveLiteral();
    for (std::int16_t i = cursor; i < maskLength; ++i)
    {
        if (text[i] != deleteText[i])
        {
            text[i] = deleteText[i];
            status |= OBJS_CHANGED;
            break;
        }
    }
    Repaint();
    return ccode;
}

EVENT_TYPE UIW_FORMATTED_STRING::DeleteWords(EVENT_TYPE ccode)
{
    if ((flags & OBJF_READ_ONLY) || !text || !deleteText) return ccode;
    // The marked positions, the rest of the mask (ACT_DELETE_WORD) or the word the
    // cursor is in with the blanks after it: the string field would close the gap.
    const std::int16_t maskLength = std::min(MaskLength(), textLength);
    std::int16_t from = std::min(cursor, maskLength);
    std::int16_t to = maskLength;
    if (markStart >= 0)
    {
        from = markStart;
        to = markEnd;
        RemoveMark();
    }
    else if (ccode == ACT_DELETE_CURRENT_WORD)
    {
        while (from > 0 && text[from - 1] != u' ')
            --from;
        to = from;
        while (to < maskLength && text[to] != u' ')
            ++to;
        while (to < maskLength && text[to] == u' ')
            ++to;
    }
    ClearPositions(from, to);
    cursor = from;
    LeaveLiteral();
    Repaint();
    return ccode;
}

EVENT_TYPE UIW_FORMATTED_STRING::Backspace(EVENT_TYPE ccode)
{
    if ((flags & OBJF_READ_ONLY) || !text) return ccode;
    MoveCursor(ACT_LEFT);
    ClearPositions(cursor, static_cast<std::int16_t>(cursor + 1));
    Repaint();
    return ccode;
}

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_FORMATTED_STRING::HandleEvent(const UI_EVENT &event)
{
    EVENT_TYPE ccode = TranslateEvent(event, ID_FORMATTED_STRING, true);
    // The string field would close the gap: a cut here gives the places back.
    if (ccode == ACT_CUT_OR_PASTE) ccode = markStart >= 0 ? ACT_CUT : ACT_PASTE;
    switch (ccode)
    {
    case DEV_KEYBOARD:
        if (event.eventType == DEV_KEYBOARD) return TypeCharacter(event, ccode);
        break;
    case ACT_LEFT:
    case ACT_RIGHT:
        MoveCursor(ccode);
        return ccode;
    case ACT_MARK_END:
    {
        const EVENT_TYPE answer = UIW_STRING::HandleEvent(event);
        if (markStart < 0) LeaveLiteral();
        return answer;
    }
    case ACT_CUT:
        return Cut(ccode);
    case ACT_PASTE:
        return Paste(ccode);
    case ACT_DELETE:
        return Delete(ccode);
    case ACT_BACKSPACE:
        return Backspace(ccode);
    case ACT_DELETE_CURRENT_WORD:
    case ACT_DELETE_WORD:
        return DeleteWords(ccode);
    case ACT_WORD_LEFT:
    case ACT_LINE_START:
    case ACT_WORD_RIGHT:
    case ACT_LINE_END:
    {
        const EVENT_TYPE answer = UIW_STRING::HandleEvent(event);
        if (cursor < MaskLength()) LeaveLiteral();
        return answer;
    }
    case ACT_INSERT_TOGGLE:
        return ccode; // always overstrike
    case SYS_SHOW_CURRENT:
        while (IsLiteral(cursor))
            ++cursor;
        insertMode = 0;
        break;
    case SYS_ATTACH:
        CopyText(text, true);
        break;
    default:
        break;
    }
    return UIW_STRING::HandleEvent(event);
}
