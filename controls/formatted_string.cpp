// The formatted string field's portable half: construction, the three texts, Query and
// the stored record.
//
// The record, after the string record (whose text is the shown text):
//   compressed text   stored string, at most 64 characters
//   edit mask         stored string, at most 64
//   delete text       stored string, at most 64
//
// Sections:
//   Statics and helpers
//   Construction
//   Texts          mask tests, Expand, Parse, GetText, SetText, CopyText
//   Query
//   Storing
#include "controls/formatted_string.hpp"

#include "foundation/storage/stored_object.hpp"
#include "foundation/text/char_class.hpp"
#include "foundation/text/string.hpp"

#include <algorithm>
#include <new>
#include <string>

// ---------------------------------------------------------------------------------------
// Statics and helpers
// ---------------------------------------------------------------------------------------

const TRV_ICHAR UIW_FORMATTED_STRING::_className[] = u"UIW_FORMATTED_STRING";

namespace
{

constexpr int BUFFER_SIZE = UIW_FORMATTED_STRING::MASK_LENGTH + 1;
constexpr TRV_ICHAR LITERAL = u'L';

TRV_ICHAR *NewBuffer(const TRV_ICHAR *initial)
{
    TRV_ICHAR *buffer = new (std::nothrow) TRV_ICHAR[BUFFER_SIZE]();
    if (buffer && initial) CopyTextWithin(buffer, initial, BUFFER_SIZE);
    return buffer;
}

// The test of a mask letter alone, without the delete-text alternative; false for the
// literal and the letters that take only their delete-text character.
bool PassesLetter(TRV_ICHAR letter, TRV_ICHAR character)
{
    switch (ToUpperChar(letter))
    {
    case u'X':
        return character >= 32 && character <= 126;
    case u'N':
        return IsDigitChar(character);
    case u'A':
        return IsLatinLetter(character) || character == u' ';
    case u'C':
        return IsDigitChar(character) || IsLatinLetter(character) || character == u' ';
    default:
        return false;
    }
}

// An accepted character takes the case of an upper-case mask letter.
TRV_ICHAR CaseFor(TRV_ICHAR letter, TRV_ICHAR character)
{
    return IsUpperChar(letter) ? ToUpperChar(character) : character;
}

// Reads a stored text of at most 64 characters into buffer; a longer one is read whole
// and cut. False when the record is damaged.
bool ReadMaskText(TRV_STORED_OBJECT_VIEW *object, TRV_ICHAR *buffer)
{
    if (object->ReadText(buffer, UIW_FORMATTED_STRING::MASK_LENGTH) >= 0) return true;
    TRV_ICHAR *longText = nullptr;
    const bool read = object->ReadNewText(longText) >= 0;
    if (read && longText) CopyTextWithin(buffer, longText, BUFFER_SIZE);
    delete[] longText;
    return read;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_FORMATTED_STRING::UIW_FORMATTED_STRING(std::int16_t left, std::int16_t top, std::int16_t width,
                                           const TRV_ICHAR *compressed, const TRV_ICHAR *mask,
                                           const TRV_ICHAR *placeholders, std::uint16_t objectFlags,
                                           UI_USER_CALLBACK userFunction)
    : UIW_STRING(left, top, width, nullptr, MASK_LENGTH, STF_NO_FLAGS, objectFlags, userFunction)
{
    if (flags & OBJF_USER_BUFFER)
    {
        // The string part has no buffer: the shown text gets one of its own here, and
        // the caller's buffer holds the compressed text.
        text = NewBuffer(nullptr);
        ownsText = text != nullptr;
        compressedText = const_cast<TRV_ICHAR *>(compressed);
        if (!compressedText)
        {
            compressedText = NewBuffer(nullptr);
            ownsCompressed = true;
        }
    }
    else
    {
        compressedText = NewBuffer(compressed);
        ownsCompressed = true;
    }
    editMask = NewBuffer(mask);
    deleteText = NewBuffer(placeholders);
    FitDeleteText();
    // The shown text is what GetText and WriteObject parse back: built now, a field
    // stored or read before it is first shown keeps its value.
    Expand();
    UIW_FORMATTED_STRING::Query(QUERY_INIT_CLASS, nullptr, ID_FORMATTED_STRING);
}

UIW_FORMATTED_STRING::UIW_FORMATTED_STRING(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                           TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                           UI_ITEM *userTable)
    : UIW_STRING(0, 0, 10, nullptr, MASK_LENGTH, STF_NO_FLAGS, 0, nullptr)
{
    compressedText = NewBuffer(nullptr);
    ownsCompressed = true;
    editMask = NewBuffer(nullptr);
    deleteText = NewBuffer(nullptr);
    UIW_FORMATTED_STRING::ReadObject(name, file, object, objectTable, userTable);
    // The compressed text is the value: the shown text is rebuilt from it.
    Expand();
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_STRING::Query(QUERY_INIT_CLASS, nullptr, ID_STRING);
    UIW_FORMATTED_STRING::Query(QUERY_INIT_CLASS, nullptr, ID_FORMATTED_STRING);
    status |= failed;
}

UIW_FORMATTED_STRING::~UIW_FORMATTED_STRING()
{
    if (ownsCompressed) delete[] compressedText;
    delete[] editMask;
    delete[] deleteText;
}

UI_WINDOW_OBJECT *UIW_FORMATTED_STRING::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                            TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                            UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_FORMATTED_STRING(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_FORMATTED_STRING::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_FORMATTED_STRING::Factory() const
{
    return &UIW_FORMATTED_STRING::New;
}

// ---------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------

std::int16_t UIW_FORMATTED_STRING::MaskLength() const
{
    return static_cast<std::int16_t>(editMask ? std::min(TextLength(editMask), int(MASK_LENGTH)) : 0);
}

bool UIW_FORMATTED_STRING::IsLiteral(std::int16_t position) const
{
    return position >= 0 && position < MaskLength() && editMask[position] == LITERAL;
}

void UIW_FORMATTED_STRING::FitDeleteText()
{
    if (!deleteText) return;
    const int maskLength = MaskLength();
    for (int i = TextLength(deleteText); i < maskLength; ++i)
        deleteText[i] = u' ';
    deleteText[maskLength] = 0;
}

std::int16_t UIW_FORMATTED_STRING::CharFits(TRV_ICHAR &character, std::int16_t position) const
{
    if (position < 0 || position >= MaskLength() || !deleteText) return 0;
    const TRV_ICHAR letter = editMask[position];
    character = CaseFor(letter, character);
    switch (ToUpperChar(letter))
    {
    case u'X':
    case u'N':
    case u'A':
    case u'C':
        return PassesLetter(letter, character) ? 1 : 0;
    default: // the literal, l and every other letter
        return character == deleteText[position] ? 1 : 0;
    }
}

void UIW_FORMATTED_STRING::Expand()
{
    if (!text || !compressedText || !deleteText) return;
    const std::int16_t maskLength = std::min(MaskLength(), maxLength);
    const int available = TextLength(compressedText);
    int next = 0;
    for (std::int16_t i = 0; i < maskLength; ++i)
        text[i] = editMask[i] != LITERAL && next < available ? compressedText[next++] : deleteText[i];
    text[maskLength] = 0;
}

void UIW_FORMATTED_STRING::Parse(const TRV_ICHAR *source)
{
    if (!compressedText || !deleteText) return;
    // The input may be the compressed buffer or the shown text: it is read from a copy.
    const std::u16string input = source ? std::u16string(source) : std::u16string();
    const std::int16_t maskLength = MaskLength();
    std::size_t j = 0;
    int count = 0;
    for (std::int16_t i = 0; i < maskLength && j < input.size(); ++i)
    {
        const TRV_ICHAR letter = editMask[i];
        const TRV_ICHAR placeholder = deleteText[i];
        if (letter == LITERAL)
        {
            if (input[j] == placeholder) ++j; // another character stays for the next place
            continue;
        }
        // Characters that do not fit are dropped; a placeholder fills the place.
        while (j < input.size())
        {
            const TRV_ICHAR character = CaseFor(letter, input[j++]);
            if (PassesLetter(letter, character) || character == placeholder)
            {
                compressedText[count++] = character;
                break;
            }
        }
    }
    compressedText[count] = 0;
    Expand();
}

TRV_ICHAR *UIW_FORMATTED_STRING::GetText(bool compressed)
{
    if (text) Parse(text);
    return compressed ? compressedText : text;
}

void UIW_FORMATTED_STRING::SetText(const TRV_ICHAR *newText)
{
    if (newText && ((flags & OBJF_USER_BUFFER) || newText == compressedText))
    {
        if (newText != compressedText && ownsCompressed) delete[] compressedText;
        if (newText != compressedText) ownsCompressed = false;
        compressedText = const_cast<TRV_ICHAR *>(newText);
    }
    if (newText) Parse(newText);
    Expand();
    UIW_STRING::SetText(text, -1);
}

void UIW_FORMATTED_STRING::CopyText(TRV_ICHAR *buffer, bool expanded)
{
    if (text && text[0] != 0) Parse(text);
    if (!buffer) return;
    if (expanded)
    {
        Expand();
        if (buffer != text) CopyTextWithin(buffer, text ? text : u"", BUFFER_SIZE);
    }
    else
        CopyTextWithin(buffer, compressedText ? compressedText : u"", BUFFER_SIZE);
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void UIW_FORMATTED_STRING::ApplySettings(std::int16_t classId)
{
    PlatformApplySettings(classId);
}

void UIW_FORMATTED_STRING::PlatformApplySettings(std::int16_t classId)
{
    if (classId != ID_FORMATTED_STRING || !(status & OBJS_REDRAW)) return;
    ShowNewSettings();
}

void *UIW_FORMATTED_STRING::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_FORMATTED_STRING;
    switch (request)
    {
    case QUERY_FLAGS_CHANGED:
        UIW_STRING::Query(request, data, ID_FORMATTED_STRING);
        ApplySettings(classId);
        return data;
    case QUERY_SET_TEXT:
        CopyText(text, true);
        SetText(static_cast<const TRV_ICHAR *>(data));
        return data;
    case QUERY_INIT_CLASS:
        objectId = PushObjectId(ID_FORMATTED_STRING);
        // The field edits its positions in place.
        insertMode = 0;
        ApplySettings(classId);
        return data;
    default:
        return UIW_STRING::Query(request, data, classId);
    }
}

// ---------------------------------------------------------------------------------------
// Storing
// ---------------------------------------------------------------------------------------

void UIW_FORMATTED_STRING::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                      TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UIW_STRING::ReadObject(name, file, object, objectTable, userTable);
    if (!object || (status & OBJS_READ_ERROR) || !compressedText || !editMask || !deleteText) return;
    if (!ReadMaskText(object, compressedText) || !ReadMaskText(object, editMask) ||
        !ReadMaskText(object, deleteText))
        status |= OBJS_READ_ERROR;
    // A delete text shorter than its mask would end the shown text early.
    FitDeleteText();
    // The shown text comes from the mask: the string part must hold all of it, whatever
    // maximum the record gave.
    if (maxLength < MASK_LENGTH)
    {
        if (TRV_ICHAR *grown = NewBuffer(text))
        {
            if (ownsText) delete[] text;
            text = grown;
            ownsText = true;
            maxLength = MASK_LENGTH;
        }
    }
}

void UIW_FORMATTED_STRING::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                                       UI_ITEM *objectTable, UI_ITEM *userTable)
{
    GetText(true);
    UIW_STRING::WriteObject(name, file, object, objectTable, userTable);
    if (!object) return;
    object->WriteText(compressedText);
    object->WriteText(editMask);
    object->WriteText(deleteText);
}
