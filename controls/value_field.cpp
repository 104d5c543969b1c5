// The value fields' shared portable half: construction, the value, the check and the
// steps, Query and the stored record, for each of the five classes (instantiated at the
// end).
//
// The record, after the window-object record:
//   stringFlags   u16
//   maxLength     i16
//   text          stored string: a plain number as shown; a value type in the neutral
//                 form (empty for an empty value)
//   flags         u16: numberFlags, dateFlags or timeFlags
//   range         stored string, a value type's bounds in the neutral form; empty for
//                 no limit
//
// Sections:
//   Construction
//   The value      GetValue, SetValue, the text
//   Check and steps
//   Query
//   Storing
//   Instances
#include "controls/value_field.hpp"

#include "controls/bignum.hpp"
#include "controls/date.hpp"
#include "controls/integer.hpp"
#include "controls/real.hpp"
#include "controls/time.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"

#include <new>
#include <string_view>

namespace
{

// Files before format 400 held the values and the bounds of the value types in the
// user's locale.
constexpr std::int16_t NEUTRAL_FORMAT_VERSION = 400;

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

template <class FIELD, typename VALUE, typename STEP>
UIW_VALUE_FIELD<FIELD, VALUE, STEP>::UIW_VALUE_FIELD(std::int16_t left, std::int16_t top, std::int16_t width,
                                                     std::uint16_t objectFlags, UI_USER_CALLBACK userFunction)
    : UIW_STRING(left, top, width, nullptr, TEXT_LENGTH, STF_NO_FLAGS, objectFlags, userFunction)
{
}

template <class FIELD, typename VALUE, typename STEP>
UIW_VALUE_FIELD<FIELD, VALUE, STEP>::UIW_VALUE_FIELD(std::int16_t width)
    : UIW_STRING(0, 0, width, nullptr, TEXT_LENGTH, STF_NO_FLAGS, 0, nullptr)
{
}

// Gives back the language obtained in InitializeClass and frees the range copy. A value the field
// made goes with ownValue; a caller's value in the cell is left alone.
template <class FIELD, typename VALUE, typename STEP> UIW_VALUE_FIELD<FIELD, VALUE, STEP>::~UIW_VALUE_FIELD()
{
    TRV_LANGUAGE_MANAGER::Instance().Release(language);
    delete[] range;
}

// Finishes construction in an order that matters: first the storage for text and value, then the
// range and the class initialisation, and the value last, because showing it needs the text buffer
// and the class set up.
template <class FIELD, typename VALUE, typename STEP>
void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::Start(VALUE *initial, const TRV_ICHAR *rangeList)
{
    if (flags & OBJF_USER_BUFFER)
    {
        // The caller's buffer is the value: the text needs a buffer of its own.
        text = new (std::nothrow) TRV_ICHAR[TEXT_LENGTH + 1]();
        // If the allocation fails the field has no text and owns none; FormatIntoText then returns
        // without writing.
        ownsText = text != nullptr;
    }
    else
        OwnValue();
    range = DuplicateText(rangeList);
    Self().FIELD::Query(QUERY_INIT_CLASS, nullptr, FIELD::CLASS_ID);
    // A null initial value is passed on to the class's Assign, which chooses the start value; the
    // time field takes the current time of day.
    SetValue(initial);
    if constexpr (!PLAIN)
    {
        // Done after SetValue, which would otherwise fill the cell again. Under OBJF_USER_BUFFER
        // with a caller's value, it is that value which is made empty.
        if ((flags & OBJF_NO_VALUE) && Self().Cell())
        {
            FIELD::MakeEmpty(*Self().Cell());
            status |= OBJS_NO_VALUE;
            FormatIntoText();
        }
    }
}

// Reads the record and then initialises the levels from the base upwards, so that the field's own
// class id is set last. The read error is saved before the queries and ORed back after them, so
// the caller can still see that loading failed.
template <class FIELD, typename VALUE, typename STEP>
void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::Load(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                               TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                               UI_ITEM *userTable)
{
    Self().FIELD::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_STRING::Query(QUERY_INIT_CLASS, nullptr, ID_STRING);
    Self().FIELD::Query(QUERY_INIT_CLASS, nullptr, FIELD::CLASS_ID);
    status |= failed;
}

template <class FIELD, typename VALUE, typename STEP>
UI_WINDOW_OBJECT *UIW_VALUE_FIELD<FIELD, VALUE, STEP>::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                                           TRV_STORED_OBJECT_VIEW *object,
                                                           UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) FIELD(name, file, object, objectTable, userTable);
}

template <class FIELD, typename VALUE, typename STEP>
const TRV_ICHAR *UIW_VALUE_FIELD<FIELD, VALUE, STEP>::TypeName() const
{
    return FIELD::_className;
}

template <class FIELD, typename VALUE, typename STEP>
UI_OBJECT_CREATOR UIW_VALUE_FIELD<FIELD, VALUE, STEP>::Factory() const
{
    return &FIELD::New;
}

// ---------------------------------------------------------------------------------------
// The value
// ---------------------------------------------------------------------------------------

template <class FIELD, typename VALUE, typename STEP> void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::OwnValue()
{
    VALUE *&cell = Self().Cell();
    // A value the field already owns is kept with its contents, so repeated calls are harmless.
    if (ownValue && cell == ownValue.get()) return;
    std::unique_ptr<VALUE> own(new (std::nothrow) VALUE());
    // When memory runs out the cell stays as it was, possibly null, which is why the other methods
    // test it before use.
    if (!own) return;
    if constexpr (PLAIN) *own = 0;
    ownValue = std::move(own);
    // The cell is a plain pointer into ownValue, so whenever ownValue is reset the cell must be
    // set anew as well.
    cell = ownValue.get();
}

template <class FIELD, typename VALUE, typename STEP>
void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::FormatIntoText()
{
    if (!text) return;
    VALUE *cell = Self().Cell();
    if (cell)
        Self().Format(text, maxLength + 1, *cell);
    else if constexpr (PLAIN)
    {
        // A number field without a value shows zero in its own format; a value type shows an empty
        // text.
        VALUE none = 0;
        Self().Format(text, maxLength + 1, none);
    }
    else
        text[0] = 0;
    // Remembers the text as the field wrote it, so that HoldsTypedText can tell the user's typing
    // from it. Code that formats straight into text must update this too.
    writtenText = text;
}

// True when the text differs from what the field last wrote. If the field wrote 9:05 and the text
// is now 9:15, the answer is true; a cleared text counts as nothing typed and gives false.
template <class FIELD, typename VALUE, typename STEP>
bool UIW_VALUE_FIELD<FIELD, VALUE, STEP>::HoldsTypedText() const
{
    return text && text[0] && std::u16string_view(text) != writtenText;
}

template <class FIELD, typename VALUE, typename STEP> void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::ShowValue()
{
    FormatIntoText();
    // The string field is handed its own buffer again, because FormatIntoText changes only the
    // characters in it.
    SetText(text, -1);
}

// Reading has a side effect: the text is parsed into the cell first, so the value follows what was
// typed. The parse state is dropped here; CheckValue is the method that judges the text. Number
// fields return the number, even without a cell, and value types return the cell pointer, which
// can be null.
template <class FIELD, typename VALUE, typename STEP>
typename UIW_VALUE_FIELD<FIELD, VALUE, STEP>::VALUE_ANSWER UIW_VALUE_FIELD<FIELD, VALUE, STEP>::GetValue()
{
    VALUE *cell = Self().Cell();
    if constexpr (PLAIN)
    {
        const VALUE number = Self().ValueOf(UIW_STRING::GetText());
        if (cell) *cell = number;
        return number;
    }
    else
    {
        // The same object is both target and shown value, which ReadText allows for by skipping
        // the copy onto itself.
        if (cell) ReadText(*cell, cell);
        return cell;
    }
}

// Parses the text into a value and returns the state, 0 for a good one. The shown value is what
// the text may still stand for; when it is null or empty the text is always parsed. For number
// fields nothing is read and the answer is 0.
template <class FIELD, typename VALUE, typename STEP>
std::int16_t UIW_VALUE_FIELD<FIELD, VALUE, STEP>::ReadText([[maybe_unused]] VALUE &into,
                                                           [[maybe_unused]] const VALUE *shown)
{
    if constexpr (!PLAIN)
    {
        const TRV_ICHAR *current = UIW_STRING::GetText();
        // A text that still shows the value as the field wrote it in a short form (a
        // two-digit year) is not read back: it would give another value than the one it
        // shows.
        if (Self().ShortensItsValue() && shown && current && !shown->IsEmpty())
        {
            // Formatting works on a copy because shown is const, while a class's Format may take a
            // modifiable reference, as the time field's does.
            VALUE copy = *shown;
            std::u16string buffer(static_cast<std::size_t>(maxLength) + 1, u'\0');
            Self().Format(buffer.data(), maxLength + 1, copy);
            if (std::u16string_view(buffer.c_str()) == std::u16string_view(current))
            {
                if (&into != shown) into = *shown;
                return 0;
            }
        }
        // Parts that the text does not show are lost here for a class that does not report
        // shortening: a time of 9:05:30 shown as 9:05 reads back without its seconds.
        return Self().Parse(into, current);
    }
    return 0;
}

// Handles three cases. The cell's own pointer changes nothing but the display; another pointer
// under OBJF_USER_BUFFER becomes the cell; anything else, null included, is assigned into a value
// the field owns.
template <class FIELD, typename VALUE, typename STEP>
void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::SetValue(VALUE_ARGUMENT newValue)
{
    VALUE *&cell = Self().Cell();
    if (newValue && (newValue == cell || (flags & OBJF_USER_BUFFER)))
    {
        if (newValue != cell)
        {
            ownValue.reset();
            // The field later writes through this pointer when it reads its text or steps, so the
            // caller's value must be modifiable and must outlive its use here.
            cell = const_cast<VALUE *>(newValue);
        }
    }
    else
    {
        // Without a caller's value (even under OBJF_USER_BUFFER) the field keeps its own.
        OwnValue();
        if (cell) Self().Assign(*cell, newValue);
    }
    if constexpr (!PLAIN)
    {
        // A missing cell does not count as empty, so under FOLLOW it clears OBJS_NO_VALUE.
        const bool empty = cell && cell->IsEmpty();
        // FOLLOW sets and clears the status bit with the value, and LEAVE touches it in neither
        // case. A policy that is neither of these sets the bit but does not clear it.
        if (empty && FIELD::NO_VALUE_ON_SET != UI_NO_VALUE_ON_SET::LEAVE)
            status |= OBJS_NO_VALUE;
        else if (!empty && FIELD::NO_VALUE_ON_SET == UI_NO_VALUE_ON_SET::FOLLOW)
            status &= ~OBJS_NO_VALUE;
    }
    ShowValue();
}

// ---------------------------------------------------------------------------------------
// Check and steps
// ---------------------------------------------------------------------------------------

template <class FIELD, typename VALUE, typename STEP>
std::int16_t UIW_VALUE_FIELD<FIELD, VALUE, STEP>::CheckValue(bool reportError)
{
    if constexpr (PLAIN)
        return CheckNumberValue(
            *this, Self().Ranges(), language, Self().Cell(), reportError,
            [](const TRV_ICHAR *bound) { return FIELD::ParseValue(bound); },
            [this](auto number) { return Self().FormatNumber(number); });
    else
    {
        const TRV_ICHAR *current = UIW_STRING::GetText();
        // Copied so that the message can quote what was typed even if the buffer is written again
        // in the meantime.
        const std::u16string typed = current ? current : u"";
        VALUE parsed;
        // The text is read into a local value, so a check does not change the cell. Callers that
        // want the value stored call GetValue first, as the time field does when it loses the
        // focus.
        std::int16_t state = ReadText(parsed, Self().Cell());
        UI_RANGE_CHECK check;
        // Only a text that could be read is compared with the range, and a null or empty list
        // means no limit.
        if (state == 0 && range && *range)
        {
            check = CheckRanges(
                range, parsed, reportError, &FIELD::ParseBound,
                [this](const VALUE &bound) { return Self().FormatBound(bound); }, &FIELD::Less);
            // The state says only that the value is outside; check carries the details on to
            // ReportValueError.
            if (check.state != NUMBER_VALID) state = FIELD::RANGE_STATES.outOfRange;
        }
        // Clears what an earlier check left, before this one can report anything.
        status &= ~OBJS_CHECK_CANCELLED;
        if (state == 0)
        {
            // Written again in the field's own form: the text is normalised.
            if (text)
            {
                Self().Format(text, maxLength + 1, parsed);
                writtenText = text;
                SetText(text, -1);
            }
            return 0;
        }
        if (!errorSystem)
        {
            // With no way to report, the text goes back to the cell's value, even when reportError
            // is false. The state is still returned, so the caller knows that the check failed.
            ShowValue();
            return state;
        }
        if (!reportError) return state;
        state = ReportValueError(*this, language, typed.c_str(), state, check, FIELD::RANGE_STATES);
        // -1 must reach the caller unchanged: the time field restores its previous value on it.
        // Other answers pass through the class's Concluded, which for a time makes them 0.
        if (state == -1) return -1;
        return FIELD::Concluded(state);
    }
}

template <class FIELD, typename VALUE, typename STEP>
void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::Increment(STEP delta)
{
    Step(delta, true);
}

template <class FIELD, typename VALUE, typename STEP>
void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::Decrement(STEP delta)
{
    Step(delta, false);
}

// Moves the value by delta, tries the result, and falls back to a target from the ranges if it is
// refused. With the range 9:00..17:00 and a time of 17:00 showing minutes, one step up tries
// 17:01; the check refuses it, and StepTarget chooses the value from the range, the old time, the
// direction and whether steps wrap.
template <class FIELD, typename VALUE, typename STEP>
void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::Step(STEP delta, bool upward)
{
    VALUE *cell = Self().Cell();
    if constexpr (PLAIN)
    {
        StepNumberValue(
            *this, range, cell, delta, upward,
            [](const TRV_ICHAR *bound) { return FIELD::ParseValue(bound); },
            [this](auto number) { return Self().FormatNumber(number); });
    }
    else
    {
        VALUE old;
        // The step starts from the text, so typing that has not yet been taken into the cell
        // counts. The old value is kept because StepTarget needs it if the step is refused.
        ReadText(old, cell);
        // An empty value has nothing to count from.
        if (old.IsEmpty()) return;
        VALUE moved = Self().Moved(old, delta, upward);
        // The moved value is checked as it is, not as its text reads (a two-digit year).
        if (cell) Self().Assign(*cell, &moved);
        // The text must show the moved value before CheckValue runs, since the check reads the
        // text and not the cell.
        if (text)
        {
            Self().Format(text, maxLength + 1, moved);
            writtenText = text;
            SetText(text, -1);
        }
        // Checked without a message, because a step beyond the range is an ordinary case here and
        // is answered with a target below.
        if (Self().CheckValue(false) == 0) return;
        const VALUE target =
            StepTarget(range, old, upward, StepsWrap(*this), &FIELD::ParseBound, &FIELD::Less);
        // Replaces the refused value, which was already put in the cell and the text.
        if (cell) Self().Assign(*cell, &target);
        ShowValue();
    }
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

template <class FIELD, typename VALUE, typename STEP>
void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::ApplySettings(std::int16_t classId)
{
    PlatformApplySettings(classId);
}

template <class FIELD, typename VALUE, typename STEP>
void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::InitializeClass(std::int16_t classId)
{
    language = ObtainClassLanguage(FIELD::_className, FIELD::Messages(), language);
    // Pushed before the class's own id, so that a number field can be recognised both as a number
    // and as its own class.
    if constexpr (FIELD::IS_NUMBER) PushObjectId(ID_NUMBER);
    objectId = PushObjectId(FIELD::CLASS_ID);
    // Passes on the class the query was made for. The time field's hook, for one, acts only on
    // ID_TIME, so initialising on behalf of another class does not redraw.
    ApplySettings(classId);
}

// Answers QUERY_GET_VALUE after reading the text. With null data a value type returns the pointer
// to the field's live value, while a number returns null, as it has no pointer to give.
template <class FIELD, typename VALUE, typename STEP>
void *UIW_VALUE_FIELD<FIELD, VALUE, STEP>::AnswerValue(void *data)
{
    if constexpr (PLAIN)
    {
        if (!data) return nullptr;
        *static_cast<VALUE *>(data) = GetValue();
        return data;
    }
    else
    {
        if (!data) return GetValue();
        // Without a value nothing is copied, and the caller's object stays as it was although data
        // is still returned.
        if (VALUE *value = GetValue()) FIELD::CopyOut(*static_cast<VALUE *>(data), *value);
        return data;
    }
}

template <class FIELD, typename VALUE, typename STEP>
void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::TakeText(const TRV_ICHAR *newText)
{
    // The text is taken as the value and shown in the field's own form, in the field's own
    // buffer (under OBJF_USER_BUFFER the caller's buffer is the value).
    if constexpr (!PLAIN)
    {
        if (VALUE *cell = Self().Cell()) Self().Parse(*cell, newText);
        ShowValue();
    }
}

// Offers each request to the flag handling first, then answers those about the value, and leaves
// the rest to the string field. For most requests the answer is the data pointer that came in.
template <class FIELD, typename VALUE, typename STEP>
void *UIW_VALUE_FIELD<FIELD, VALUE, STEP>::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = FIELD::CLASS_ID;
    void *answer = data;
    if constexpr (PLAIN)
    {
        if (QueryNumberField(*this, Self().Flags(), request, data, classId, FIELD::CLASS_ID, answer))
            return answer;
    }
    else
    {
        if (QueryFieldFlags(Self().Flags(), request, data, classId, FIELD::CLASS_ID, answer)) return answer;
    }
    switch (request)
    {
    case QUERY_FLAGS_CHANGED:
        // The string field handles the change first, so that ApplySettings shows the field with
        // both levels up to date.
        UIW_STRING::Query(request, data, classId);
        ApplySettings(classId);
        return data;
    case QUERY_SET_TEXT:
        // A number keeps its text as the string field holds it, so the request goes on to that
        // level. A value type parses it instead.
        if constexpr (PLAIN)
            break;
        else
        {
            TakeText(static_cast<const TRV_ICHAR *>(data));
            return data;
        }
    case QUERY_GET_VALUE:
        return AnswerValue(data);
    case QUERY_SET_VALUE:
        SetValue(static_cast<VALUE *>(data));
        return data;
    case QUERY_INCREMENT_VALUE:
        // The data must point to exactly the class's STEP type: 16 bits for UIW_INTEGER, 32 bits
        // for the other four. Null means no step.
        if (data) Increment(*static_cast<const STEP *>(data));
        return data;
    case QUERY_DECREMENT_VALUE:
        if (data) Decrement(*static_cast<const STEP *>(data));
        return data;
    case QUERY_INIT_CLASS:
        InitializeClass(classId);
        return data;
    default:
        break;
    }
    return UIW_STRING::Query(request, data, classId);
}

// ---------------------------------------------------------------------------------------
// Storing
// ---------------------------------------------------------------------------------------

template <class FIELD, typename VALUE, typename STEP>
std::u16string UIW_VALUE_FIELD<FIELD, VALUE, STEP>::NeutralRanges(const TRV_ICHAR *list)
{
    // Each bound is converted by itself and the list is put together again as low..high pairs with
    // '/' between them. An open lower side and 17:00 give "..17:00" for a time. For number fields
    // the result is empty.
    std::u16string converted;
    if constexpr (!PLAIN)
    {
        TRV_ICHAR low[RANGE_BOUND_SIZE];
        TRV_ICHAR high[RANGE_BOUND_SIZE];
        auto neutral = [](const TRV_ICHAR *bound) -> std::u16string
        {
            // An open side must stay empty; a parsed and exported value in its place would turn it
            // into a limit.
            if (!*bound) return u"";
            VALUE value;
            FIELD::ParseOld(value, bound);
            // Made only after the old bound has been parsed, since that text is in the user's
            // locale. It lasts to the end of the lambda and so covers the export.
            UI_NEUTRAL_TEXT<VALUE> inNeutral(value);
            TRV_ICHAR buffer[TEXT_LENGTH + 1];
            FIELD::ExportStored(value, buffer, TEXT_LENGTH + 1);
            return buffer;
        };
        for (const TRV_ICHAR *position = list; position && *position;)
        {
            // ParseRange fills both bounds and returns where the next pair starts; a null pointer
            // or the terminator ends the loop.
            position = UIW_STRING::ParseRange(position, low, high);
            if (!converted.empty()) converted += u'/';
            converted += neutral(low) + u".." + neutral(high);
        }
    }
    return converted;
}

// Reads the string field's record, then the flags and the range in the order WriteObject puts
// them, and at last makes the value from the stored text. The flags must come before the value,
// because parsing and formatting depend on them.
template <class FIELD, typename VALUE, typename STEP>
void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                                     TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                                     UI_ITEM *userTable)
{
    UIW_STRING::ReadObject(name, file, object, objectTable, userTable);
    // Without a file to ask, the texts are taken to be in the neutral form.
    const bool neutralFile = !file || file->FormatVersion() >= NEUTRAL_FORMAT_VERSION;
    if (object && !(status & OBJS_READ_ERROR))
    {
        TRV_ICHAR *storedRange = nullptr;
        // The flags must give 2 bytes. If they do not, the range is not read at all and
        // storedRange stays null, so the field ends up with the error bit and no limit.
        if (object->ReadUInt16(Self().Flags()) != 2 || object->ReadNewText(storedRange) < 0)
            status |= OBJS_READ_ERROR;
        if constexpr (!PLAIN)
        {
            if (storedRange && !neutralFile)
            {
                const std::u16string converted = NeutralRanges(storedRange);
                delete[] storedRange;
                storedRange = DuplicateText(converted.c_str());
            }
        }
        // Reached only if the string record was read; after an error there the previous range
        // stays.
        delete[] range;
        range = storedRange;
    }
    // The value is not stored on its own: a new one takes the stored text.
    ownValue.reset();
    // The reset may have freed what the cell pointed to. Clearing it keeps a failed allocation in
    // OwnValue from leaving a dangling pointer.
    Self().Cell() = nullptr;
    OwnValue();
    VALUE *cell = Self().Cell();
    if constexpr (PLAIN)
    {
        if (cell) *cell = Self().ValueOf(text);
    }
    else
    {
        // A class may refuse the stored text: a time field with TIMEF_EMPTY_NOW keeps the value
        // just made.
        if (cell && text && Self().KeepsStoredValue())
        {
            if (neutralFile)
            {
                // The neutral locale holds only within this block, so the formatting below uses
                // the user's locale again.
                UI_NEUTRAL_TEXT<VALUE> inNeutral(*cell);
                FIELD::ParseStored(*cell, text);
            }
            else
                FIELD::ParseStored(*cell, text);
        }
        FormatIntoText();
    }
}

template <class FIELD, typename VALUE, typename STEP>
void UIW_VALUE_FIELD<FIELD, VALUE, STEP>::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file,
                                                      TRV_STORED_OBJECT *object, UI_ITEM *objectTable,
                                                      UI_ITEM *userTable)
{
    if constexpr (PLAIN)
        UIW_STRING::WriteObject(name, file, object, objectTable, userTable);
    else
    {
        // The text stored is the value in the neutral form; the field shows its own after.
        GetValue();
        // The neutral form is written into the field's own text buffer for a moment, because the
        // string field stores whatever that buffer holds.
        if (VALUE *cell = Self().Cell(); cell && text)
        {
            UI_NEUTRAL_TEXT<VALUE> inNeutral(*cell);
            FIELD::ExportStored(*cell, text, maxLength + 1);
        }
        UIW_STRING::WriteObject(name, file, object, objectTable, userTable);
        // Puts the user's form back and renews writtenText, so that the neutral text is neither
        // shown nor taken for typing.
        FormatIntoText();
    }
    // Without an object the field's own part is skipped, but only here, after the text has been
    // restored.
    if (!object) return;
    // The flags and then the range follow the string record directly; ReadObject depends on this
    // order.
    object->WriteUInt16(Self().Flags());
    object->WriteText(range);
}

// ---------------------------------------------------------------------------------------
// Instances
// ---------------------------------------------------------------------------------------

template class UIW_VALUE_FIELD<UIW_INTEGER, std::int16_t, std::int16_t>;
template class UIW_VALUE_FIELD<UIW_REAL, double, std::int32_t>;
template class UIW_VALUE_FIELD<UIW_BIGNUM, TRV_DECIMAL, std::int32_t>;
template class UIW_VALUE_FIELD<UIW_DATE, TRV_CALENDAR_DATE, std::int32_t>;
// The member bodies are in this source file, so each field class needs its instance here. The
// extern template declaration in time.hpp relies on this one, and without it the time field would
// not link.
template class UIW_VALUE_FIELD<UIW_TIME, TRV_TIME, std::int32_t>;
