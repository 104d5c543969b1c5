// UIW_VALUE_FIELD: what the five value fields share. Each of UIW_INTEGER, UIW_REAL,
// UIW_BIGNUM, UIW_DATE and UIW_TIME is a string field of 64 characters that edits a
// value: the field's own, or the caller's under OBJF_USER_BUFFER (the field then keeps a
// text buffer of its own). The text is parsed into the value whenever the field is
// activated or left, tested against the field's range list (controls/range_list.hpp),
// stepped by spin controls and written again from the value afterwards; a refused value
// is reported with the messages of the class language. The record is the string
// record, the class's flags word and the range list.
//
// The fields come in two kinds. The plain numbers (an arithmetic VALUE: the integer's
// i16, the real's double) store their text as shown and hold no empty value. The value
// types (TRV_DECIMAL, TRV_CALENDAR_DATE, TRV_TIME) can be empty, parse with a result, and
// store their value and ranges in the neutral locale "twb"; files before format 400 held
// them in the user's locale and are converted when read.
//
// FIELD derives from UIW_VALUE_FIELD<FIELD, VALUE, STEP> (STEP: the delta of Query 26
// and 27) and gives the base, as members it may call (the base is its friend):
//   CLASS_ID, IS_NUMBER (ID_NUMBER is pushed before the class id), Messages()
//   VALUE *&Cell(), std::uint16_t &Flags()   its value and flags word, by its own names
//   Format(buffer, capacity, VALUE &)        the value as the field shows it
//   Assign(VALUE &cell, const VALUE *from)   SetValue's copy (null: the class's default)
//   plain numbers: ParseValue(text), ValueOf(text), Ranges(), FormatNumber(number)
//   value types:   NO_VALUE_ON_SET, MakeEmpty, Parse, ParseBound, Less, FormatBound,
//                  Moved, RANGE_STATES, Concluded, ParseOld, ParseStored, ExportStored,
//                  KeepsStoredValue, CopyOut, ShortensItsValue() (its text is a short
//                  form that does not read back to the value it shows)
// so that each class's own files hold only what differs.
//
// Sources: value_field.cpp (construction, the value, the check and the steps, Query, the
// stored record), value_field_display.cpp (HandleEvent and the display steps).
#pragma once

#include "controls/range_list.hpp"
#include "controls/string.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

class TRV_LANGUAGE;

// How SetValue leaves OBJS_NO_VALUE: untouched, set for an empty value, or following the
// value's emptiness.
enum class UI_NO_VALUE_ON_SET
{
    LEAVE,
    SET_WHEN_EMPTY,
    FOLLOW,
};

template <class FIELD, typename VALUE, typename STEP> class UIW_VALUE_FIELD : public UIW_STRING
{
public:
    static constexpr std::int16_t TEXT_LENGTH = 64; // the text buffer holds one more
    // The integer and the real keep plain numbers; the others value types.
    static constexpr bool PLAIN = std::is_arithmetic_v<VALUE>;
    using VALUE_ARGUMENT = std::conditional_t<PLAIN, const VALUE *, VALUE *>;
    using VALUE_ANSWER = std::conditional_t<PLAIN, VALUE, VALUE *>;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations of the window object, each FIELD's own
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means FIELD's class id. 3 to 5 with the class id: the flags word; 24 and
    // 25 the value (24 without data: a plain number answers null, a value type its value);
    // 26 and 27 step it by the STEP that data points at. A value type takes the text of
    // 12 as its value and shows it in its own form.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // Activating or leaving the field takes its text as the value, unless the check
    // refuses it and the user confirms that: then the previous value comes back.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // The check of range_list.hpp: 0 when the text may stand, -1 when the user confirmed
    // the error, otherwise the state.
    std::int16_t CheckValue(bool reportError) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The string record (its text the value), then the flags word (u16) and the range.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] The value
    // Parses the text into the value and answers it: a plain number the number, a value
    // type its value (null only without memory).
    VALUE_ANSWER GetValue();
    // The field's own value, or any pointer under OBJF_USER_BUFFER, becomes the value;
    // otherwise the pointed value is copied into it (null: the class's default). The
    // text shows it.
    void SetValue(VALUE_ARGUMENT value);
    // Steps the value by delta within the ranges (range_list.hpp).
    void Increment(STEP delta);
    void Decrement(STEP delta);
    void ApplySettings(std::int16_t objectId);

    // [SECTION] Display steps
    // Nothing on these displays: false, the event is the field's.
    bool PlatformEvent(const UI_EVENT &event, EVENT_TYPE &ccode);
    void PlatformApplySettings(std::int16_t objectId);

    // [SECTION] Fields shared by the value fields
    TRV_ICHAR *range = nullptr;       // own copy; null: no limit
    TRV_LANGUAGE *language = nullptr; // the class's messages, obtained from the manager

protected:
    UIW_VALUE_FIELD(std::int16_t left, std::int16_t top, std::int16_t width, std::uint16_t flags,
                    UI_USER_CALLBACK userFunction);
    // Of the persistent constructor: no text, no flags, no function.
    explicit UIW_VALUE_FIELD(std::int16_t width);
    // Releases the class language; frees the range and the field's own value.
    ~UIW_VALUE_FIELD() override;

    // The rest of FIELD's constructors, run from their bodies: the value and the range,
    // the class initialisation and the first value; or the record and the three class
    // initialisations.
    void Start(VALUE *initial, const TRV_ICHAR *rangeList);
    void Load(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
              UI_ITEM *objectTable, UI_ITEM *userTable);

    // Whether the text is other than the field last wrote from its value: what the user
    // typed and the field has not taken yet.
    bool HoldsTypedText() const;
    // Writes the value into the text buffer; ShowValue also gives it to SetText.
    void FormatIntoText();
    void ShowValue();

private:
    FIELD &Self() { return static_cast<FIELD &>(*this); }
    // Makes the field's own value (the class's default) when it has none.
    void OwnValue();
    void InitializeClass(std::int16_t classId);
    // A value type's text as a value, into: the shown value itself while the text is still
    // its own short form, otherwise the text parsed. The parse's state (0 for the shown
    // value).
    std::int16_t ReadText(VALUE &into, const VALUE *shown);
    // Query 24 and 12 of a value type.
    void *AnswerValue(void *data);
    void TakeText(const TRV_ICHAR *newText);
    void Step(STEP delta, bool upward);
    // A range list of a file from before the neutral form, in the neutral form.
    std::u16string NeutralRanges(const TRV_ICHAR *list);

    std::unique_ptr<VALUE> ownValue; // the value when the field made it
    std::u16string writtenText;      // the text as the field last wrote it from its value
};
