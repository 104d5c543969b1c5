// The class pages of the field and button controls: each page shows the object it is
// opened on, and an edit applied back stores the record the library class writes when
// constructed with the same settings.
#include "tests/editor/window_editor/pages/page_fixture.hpp"

#include "tests/controls/frame_fixture.hpp"

#include "controls/bignum.hpp"
#include "controls/border.hpp"
#include "controls/button.hpp"
#include "controls/combo_box.hpp"
#include "controls/date.hpp"
#include "controls/formatted_string.hpp"
#include "controls/group.hpp"
#include "controls/icon.hpp"
#include "controls/integer.hpp"
#include "controls/maxbutton.hpp"
#include "controls/notebook.hpp"
#include "controls/prompt.hpp"
#include "controls/real.hpp"
#include "controls/stored_image.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/text.hpp"
#include "controls/time.hpp"
#include "controls/title.hpp"
#include "foundation/i18n/decimal.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/window/object_ids.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace
{

// Works each page as a user would and then reads the result from the object rather than from the
// page. Open takes over an object and opens the editor on it; Type, Tick and Enter fill the page's
// fields; Apply stands for OK and tells the object when a setting changed. The table-driven test
// compares two stored records, that of the edited object and that of one constructed afresh, so a
// further setting needs only a further row. The single tests check what a page shows, refuses or
// reports. An editor refers to the object it edits, so it is closed before that object is deleted.
class FieldPages : public ObjectEditorTest
{
protected:
    // Closed before the object goes.
    ~FieldPages() override { Close(); }

    // An object editor on object, its class page the edit page.
    void Open(const TRV_ICHAR *className, UI_WINDOW_OBJECT *of)
    {
        // The order matters: reset deletes the object of the previous Open, and an editor still
        // open on it would be left with a dangling pointer.
        Close();
        // The fixture owns the object from here on. To open the same object a second time, pass
        // object.release(): that empties the pointer before the body runs, so reset has nothing to
        // delete. With object.get() instead, reset would delete the very object it was given.
        object.reset(of);
        // A fatal assertion leaves only Open, not the test that called it, so a test goes on after
        // a failure here.
        ASSERT_TRUE(object);
        Edit(className, object.get());
    }
    // OK on the class page: the object takes its settings again when it changed.
    std::int16_t Apply()
    {
        // The number tells whether a setting changed, not whether anything was stored. A string's
        // new length and a prompt's new text reach the object and still give 0, and
        // QUERY_FLAGS_CHANGED is then not sent. A test of such an edit has to look at the object
        // itself.
        const std::int16_t changed = ApplyPage(object.get());
        if (changed) object->Query(QUERY_FLAGS_CHANGED, nullptr);
        return changed;
    }

public:
    // The user ticks or clears a check box; choosing one of a radio group clears the rest.
    void Tick(std::uint16_t numberId, bool selected = true)
    {
        UI_WINDOW_OBJECT *box = Field(numberId);
        ASSERT_TRUE(box) << numberId;
        // A box with a callback is chosen through CheckFlagSelection, which also clears the others
        // of its group. Without one the status bit is simply set. Clearing a box never runs the
        // callback, so a test that turns one choice off and another on must say both where the
        // boxes are independent.
        if (selected && box->userCallback)
        {
            UI_EVENT event(ACT_ACTIVATE, 0);
            TWB_OBJECT_EDITOR::CheckFlagSelection(box, event, ACT_ACTIVATE);
        }
        else if (selected)
            box->status |= OBJS_SELECTED;
        else
            box->status &= ~OBJS_SELECTED;
        // Marked by hand in all three cases, clearing included, because the status is written here
        // directly and not through the box's own event handling.
        box->status |= OBJS_CHANGED;
    }
    // A value field given a value of its own type (a date, a time, a decimal, a real).
    template <typename VALUE> void Enter(std::uint16_t numberId, VALUE value)
    {
        ASSERT_TRUE(Field(numberId)) << numberId;
        // The query takes an untyped pointer, so VALUE must be exactly the type the field holds.
        // Enter(2, 2.5) hands a real field a double; Enter(2, 2) would hand it the address of an
        // int. The address is that of a parameter and holds only during the call.
        Field(numberId)->Query(QUERY_SET_VALUE, &value);
        Field(numberId)->status |= OBJS_CHANGED;
    }

protected:
    // Members are destroyed after the body of the destructor has run, so the Close() there still
    // finds this object alive.
    std::unique_ptr<UI_WINDOW_OBJECT> object;
};

// A record as text, its printable characters kept, so that a failure shows where.
std::string Printable(const BYTES &bytes)
{
    std::string out;
    // Bytes from 0x20 to 0x7E stay as they are and the others become \x and two hexadecimal
    // digits, high half first: 0xA5 gives 10 and 5, written \xA5. Bytes are unsigned here, so the
    // shift and the table index stay within 0 to 15.
    for (std::uint8_t byte : bytes)
        if (byte >= 0x20 && byte < 0x7F)
            out += static_cast<char>(byte);
        else
            out += "\\x" + std::string(1, "0123456789ABCDEF"[byte >> 4]) + "0123456789ABCDEF"[byte & 15];
    return out;
}

// One edit of a page: the library object the edit starts from, what the user does, and
// the library object constructed with the settings the edit gives.
struct EDIT_CASE
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char *name;
    // The id under which both records are written and the edited object is loaded. className,
    // apart from it, selects the page, and the two have to name the same class.
    std::int16_t classId;
    const TRV_ICHAR *className;
    // A function rather than an object: it runs inside the test, when the fixture is already set
    // up, and not while the table itself is initialized. The same goes for after. Each call gives
    // a new object that the caller owns.
    std::function<UI_WINDOW_OBJECT *()> before;
    // Takes the fixture by reference because the table's lambdas are not members of it; this is
    // why Tick and Enter are public.
    std::function<void(FieldPages &)> edit;
    std::function<UI_WINDOW_OBJECT *()> after;
};

// Joins the page helpers with the table's rows. It adds nothing of its own, but tests using
// GetParam() need a fixture apart from FieldPages, whose other tests have no parameter.
class FieldPageEdits : public FieldPages, public ::testing::WithParamInterface<EDIT_CASE>
{
};

TEST_P(FieldPageEdits, StoresTheRecordTheLibraryWritesForTheSameSettings)
{
    const EDIT_CASE &c = GetParam();
    std::unique_ptr<UI_WINDOW_OBJECT> before(c.before()), after(c.after());
    // The edit does not work on before itself but on an object loaded from its record, as an
    // object in a window file would be. Ownership passes from Load's pointer to the fixture, while
    // before stays with the test.
    Open(c.className, Load(Record(*before, c.classId)).release());
    c.edit(*this);
    // The result is left aside, since it is 0 for some of the edits in the table although they are
    // stored. The records decide.
    Apply();
    // Both records are written under the same class id and from objects at the same place, so a
    // difference comes from the settings. A flag the page sets in addition, or one it fails to
    // clear, shows here as well as a missing one.
    const BYTES stored = Record(*object, c.classId), expected = Record(*after, c.classId);
    EXPECT_EQ(Printable(stored), Printable(expected));
}

UI_WINDOW_OBJECT *String(const TRV_ICHAR *text, std::int16_t maxLength, std::uint16_t stringFlags = 0,
                         std::uint16_t flags = 0, const TRV_ICHAR *stringId = nullptr)
{
    auto *string = new UIW_STRING(2, 1, 20, text, maxLength, stringFlags, flags);
    if (stringId) string->SetStringId(stringId);
    return string;
}

// The object flags are always 0 here. Rows that need OBJF_NO_COPY on a button construct it
// themselves.
UI_WINDOW_OBJECT *Button(const TRV_ICHAR *text, std::uint16_t buttonFlags, std::int16_t value = 0)
{
    return new UIW_BUTTON(2, 1, 12, text, buttonFlags, 0, nullptr, value);
}

// The field is given the address of a parameter that is gone when the helper returns. So
// OBJF_NO_COPY must not be passed here, nor to Date, Time, Bignum and Real below: the field would
// go on using that address. The tests of lent values use static cells instead.
UI_WINDOW_OBJECT *Integer(std::int16_t value, const TRV_ICHAR *range, std::uint16_t flags = 0)
{
    return new UIW_INTEGER(2, 1, 8, &value, range, 0, flags);
}

UI_WINDOW_OBJECT *Text(const TRV_ICHAR *text, std::int16_t maxLength, std::uint16_t windowFlags = 0)
{
    return new UIW_TEXT(2, 1, 30, 4, text, maxLength, windowFlags, OBJF_BORDER);
}

// The order of the arguments is not the constructor's: the range comes last here, so that rows
// without one can leave it out. The value is always 5 December 2004, whether or not it lies in the
// range given.
UI_WINDOW_OBJECT *Date(std::uint16_t dateFlags, std::uint16_t flags = 0, const TRV_ICHAR *range = nullptr)
{
    TRV_CALENDAR_DATE date(2004, 12, 5);
    return new UIW_DATE(2, 1, 20, &date, range, dateFlags, flags);
}

UI_WINDOW_OBJECT *Time(std::uint16_t timeFlags, std::uint16_t flags = 0, const TRV_ICHAR *range = nullptr)
{
    TRV_TIME time(13, 30);
    return new UIW_TIME(2, 1, 12, &time, range, timeFlags, flags);
}

UI_WINDOW_OBJECT *Bignum(std::int32_t value, std::uint16_t numberFlags, std::uint16_t flags = 0,
                         const TRV_ICHAR *range = nullptr)
{
    TRV_DECIMAL number(value);
    return new UIW_BIGNUM(2, 1, 20, &number, range, numberFlags, flags);
}

UI_WINDOW_OBJECT *Real(double value, std::uint16_t numberFlags, std::uint16_t flags = 0,
                       const TRV_ICHAR *range = nullptr)
{
    return new UIW_REAL(2, 1, 20, &value, range, numberFlags, flags);
}

// Lets a row name and return an object in one expression. The class goes in as itself and comes
// out as UI_WINDOW_OBJECT, the type the table's functions return.
template <typename OBJECT> UI_WINDOW_OBJECT *Named(OBJECT *object, const TRV_ICHAR *stringId)
{
    object->SetStringId(stringId);
    return object;
}

// The numbers given to Type, Tick and Enter are number ids on the page of that row's class, and
// the same number is another field on another page: 4 is the length of a string, the value of a
// button and the range of an integer. The expected object must carry what the edit leaves alone
// too: a check box turned back into a push button is still expected to be BTF_FLAT.
const EDIT_CASE editCases[] = {
    {"StringTextAndLength", ID_STRING, u"UIW_STRING", [] { return String(u"Name", 20); },
     [](FieldPages &p) {
         p.Type(2, u"A longer text");
         p.Type(4, 40);
     },
     [] { return String(u"A longer text", 40); }},
    {"StringLengthOnly", ID_STRING, u"UIW_STRING", [] { return String(u"Name", 20); },
     [](FieldPages &p) { p.Type(4, 8); }, [] { return String(u"Name", 8); }},
    {"StringCleared", ID_STRING, u"UIW_STRING", [] { return String(u"Name", 20); },
     [](FieldPages &p) { p.Type(2, u""); }, [] { return String(u"", 20); }},
    {"StringFlags", ID_STRING, u"UIW_STRING", [] { return String(u"Name", 20); },
     [](FieldPages &p) {
         // Boxes 15, 16 and 17 are one choice of letter case: as typed, lower and upper. Box 20 is
         // STF_UNDERSCORE_BLANKS, and 21 goes into the object flags, not the string flags, which
         // is why the expected string has two flag arguments.
         p.Tick(17);
         p.Tick(20);
         p.Tick(21);
     },
     [] { return String(u"Name", 20, STF_TO_UPPER | STF_UNDERSCORE_BLANKS, OBJF_MARK_ON_ENTRY); }},
    {"StringUpperBackToAsTyped", ID_STRING, u"UIW_STRING", [] { return String(u"Name", 20, STF_TO_UPPER); },
     [](FieldPages &p) { p.Tick(15); }, [] { return String(u"Name", 20); }},
    {"StringId", ID_STRING, u"UIW_STRING", [] { return String(u"Name", 20); },
     [](FieldPages &p) { p.Type(6, u"CUSTOMER_NAME"); },
     [] { return String(u"Name", 20, 0, 0, u"CUSTOMER_NAME"); }},
    {"ButtonBecomesCheckBox", ID_BUTTON, u"UIW_BUTTON", [] { return Button(u"&Go", 0); },
     [](FieldPages &p) { p.Tick(21); }, [] { return Button(u"&Go", BTF_CHECK_BOX); }},
    {"ButtonTextValueAndFlags", ID_BUTTON, u"UIW_BUTTON", [] { return Button(u"&Go", 0); },
     [](FieldPages &p) {
         // Box 26 gives BTF_FLAT, its counterpart 27 taking it away, and 37 gives
         // BTF_DEFAULT_BUTTON. Boxes 19 and 34 stand for the other two flags expected, and the 7
         // typed in field 4 is the button's value.
         p.Type(2, u"&Stop");
         p.Type(4, 7);
         p.Tick(19);
         p.Tick(26);
         p.Tick(34);
         p.Tick(37);
     },
     [] { return Button(u"&Stop", BTF_POST_VALUE | BTF_FLAT | BTF_ACT_ON_DOUBLE_CLICK | BTF_DEFAULT_BUTTON, 7); }},
    {"CheckBoxBackToPush", ID_CHECK_BOX, u"UIW_CHECK_BOX", [] { return Button(u"&Go", BTF_CHECK_BOX); },
     [](FieldPages &p) { p.Tick(18); }, [] { return Button(u"&Go", BTF_FLAT); }},
    {"FormattedLongerMask", ID_FORMATTED_STRING, u"UIW_FORMATTED_STRING",
     [] { return new UIW_FORMATTED_STRING(2, 1, 20, u"12", u"NN", u"__"); },
     [](FieldPages &p) {
         // Both masks grow past the 2 characters the field starts with, the first to 14 and the
         // second to 10. They are left unequal in length, so the page and the constructor must
         // treat the 4 missing characters alike for the records to match.
         p.Type(4, u"LNNNLLNNNLNNNN");
         p.Type(6, u"(___) ___-");
     },
     [] { return new UIW_FORMATTED_STRING(2, 1, 20, u"12", u"LNNNLLNNNLNNNN", u"(___) ___-"); }},
    {"PromptText", ID_PROMPT, u"UIW_PROMPT", [] { return new UIW_PROMPT(2, 1, u"&Name:"); },
     [](FieldPages &p) {
         p.Type(2, u"&Customer:");
         p.Type(4, u"CUSTOMER");
     },
     []
     {
         auto *prompt = new UIW_PROMPT(2, 1, u"&Customer:");
         prompt->SetStringId(u"CUSTOMER");
         return prompt;
     }},
    {"IntegerValueRangeAndMark", ID_INTEGER, u"UIW_INTEGER", [] { return Integer(0, nullptr); },
     [](FieldPages &p) {
         // The field starts at 0, outside the range typed, and ends at 12, inside it: one OK has
         // to take value and range together.
         p.Type(2, 12);
         p.Type(4, u"1..99");
         p.Tick(15);
     },
     [] { return Integer(12, u"1..99", OBJF_MARK_ON_ENTRY); }},
    {"TextTextLengthAndWrap", ID_TEXT, u"UIW_TEXT", [] { return Text(u"Notes", 100); },
     [](FieldPages &p) {
         // Box 18 stands for the window flag 0x0001 with which the expected text is built. The
         // length rises from 100 to 500 in the same OK that replaces the text.
         p.Type(2, u"Other notes");
         p.Type(4, 500);
         p.Tick(18);
     },
     [] { return Text(u"Other notes", 500, 0x0001); }},
    {"DateValueRangeAndMark", ID_DATE, u"UIW_DATE", [] { return Date(0); },
     [](FieldPages &p) {
         // The date is entered as a value and the range as text, written year-month-day. The old
         // date of 2004 lies outside the new range and the entered one inside it.
         p.Enter(2, TRV_CALENDAR_DATE(1995, 3, 1));
         p.Type(4, u"1995-1-1..1995-12-31");
         p.Tick(23);
     },
     []
     {
         TRV_CALENDAR_DATE date(1995, 3, 1);
         return new UIW_DATE(2, 1, 20, &date, u"1995-1-1..1995-12-31", 0, OBJF_MARK_ON_ENTRY);
     }},
    {"DateNamesAndCase", ID_DATE, u"UIW_DATE", [] { return Date(0); },
     [](FieldPages &p) {
         // Box 15 is the short weekday and 18 the full month name. The other four boxes give the
         // remaining four flags. They are independent, so all six bits must be there together.
         p.Tick(15);
         p.Tick(18);
         p.Tick(19);
         p.Tick(20);
         p.Tick(21);
         p.Tick(22);
     },
     []
     {
         return Date(DATEF_SHORT_WEEKDAY | DATEF_MONTH_NAME | DATEF_SHORT_YEAR | DATEF_UPPER | DATEF_ZERO_FILL |
                     DATEF_EMPTY_TODAY);
     }},
    {"DateFullNames", ID_DATE, u"UIW_DATE", [] { return Date(DATEF_SHORT_WEEKDAY | DATEF_SHORT_MONTH); },
     [](FieldPages &p) {
         // The short forms are cleared explicitly, since these are separate boxes and ticking the
         // full name is not relied on to clear the short one. A bit left over would make the
         // stored flags differ from the two expected.
         p.Tick(15, false);
         p.Tick(16);
         p.Tick(17, false);
         p.Tick(18);
     },
     [] { return Date(DATEF_WEEKDAY | DATEF_MONTH_NAME); }},
    {"DateOrderAndSeparator", ID_DATE, u"UIW_DATE", [] { return Date(0); },
     [](FieldPages &p) {
         // Order and separator are two separate choices of one among several. 31 is year-month-day
         // and 27 the slash, and choosing one must leave the other alone.
         p.Tick(31);
         p.Tick(27);
     },
     [] { return Date(DATEF_YMD | DATEF_SLASH); }},
    {"DateOtherOrder", ID_DATE, u"UIW_DATE", [] { return Date(DATEF_YMD | DATEF_SLASH); },
     [](FieldPages &p) {
         // Starts with another order and separator already set: the old bits must go when the new
         // ones come. Adding DATEF_DMY and DATEF_DASH to what was there would leave DATEF_YMD and
         // DATEF_SLASH in the record.
         p.Tick(30);
         p.Tick(26);
     },
     [] { return Date(DATEF_DMY | DATEF_DASH); }},
    {"DateBackToTheLocale", ID_DATE, u"UIW_DATE", [] { return Date(DATEF_MILITARY | DATEF_DASH); },
     [](FieldPages &p) {
         // Boxes 29 and 25 leave order and separator to the locale. They have no flag of their
         // own, so choosing them only clears bits and the expected flags are 0.
         p.Tick(29);
         p.Tick(25);
     },
     [] { return Date(0); }},
    {"DateMonthDayYear", ID_DATE, u"UIW_DATE", [] { return Date(0); }, [](FieldPages &p) { p.Tick(33); },
     [] { return Date(DATEF_MDY); }},
    {"DateMilitary", ID_DATE, u"UIW_DATE", [] { return Date(DATEF_MDY); }, [](FieldPages &p) { p.Tick(32); },
     [] { return Date(DATEF_MILITARY); }},
    {"TimeValueRangeAndMark", ID_TIME, u"UIW_TIME", [] { return Time(0); },
     [](FieldPages &p) {
         p.Enter(2, TRV_TIME(8, 15));
         p.Type(4, u"8:00..17:00");
         p.Tick(23);
     },
     []
     {
         TRV_TIME time(8, 15);
         return new UIW_TIME(2, 1, 12, &time, u"8:00..17:00", 0, OBJF_MARK_ON_ENTRY);
     }},
    {"TimeParts", ID_TIME, u"UIW_TIME", [] { return Time(0); },
     [](FieldPages &p) {
         // These six are independent boxes, so even flags that would hardly be used together, such
         // as seconds without minutes and hours, must all be stored. 15 is hundredths and 16
         // seconds.
         for (std::uint16_t id : {15, 16, 17, 18, 21, 22})
             p.Tick(id);
     },
     []
     {
         return Time(TIMEF_HUNDREDTHS | TIMEF_SECONDS | TIMEF_NO_MINUTES | TIMEF_NO_HOURS | TIMEF_ZERO_FILL |
                     TIMEF_EMPTY_NOW);
     }},
    {"TimeCaseSeparatorAndClock", ID_TIME, u"UIW_TIME", [] { return Time(0); },
     [](FieldPages &p) {
         // One box from each of three choices: 20 upper case, 27 the colon and 31 the 12-hour
         // clock. The next two rows replace such choices with others and then with none.
         p.Tick(20);
         p.Tick(27);
         p.Tick(31);
     },
     [] { return Time(TIMEF_UPPER | TIMEF_COLON | TIMEF_12_HOUR); }},
    {"TimeOtherChoices", ID_TIME, u"UIW_TIME", [] { return Time(TIMEF_UPPER | TIMEF_COLON | TIMEF_12_HOUR); },
     [](FieldPages &p) {
         // Each box takes the place of a flag already set: 19 replaces upper case with lower, 26
         // the colon with no separator, and 30 the 12-hour clock with the 24-hour one. "No
         // separator" is a flag of its own and differs from the locale's separator, box 25.
         p.Tick(19);
         p.Tick(26);
         p.Tick(30);
     },
     [] { return Time(TIMEF_LOWER | TIMEF_NO_SEPARATOR | TIMEF_24_HOUR); }},
    {"TimeBackToTheLocale", ID_TIME, u"UIW_TIME", [] { return Time(TIMEF_LOWER | TIMEF_COLON | TIMEF_24_HOUR); },
     [](FieldPages &p) {
         // The three boxes without a flag, for case, separator and clock. Together they must bring
         // the flags back to 0.
         p.Tick(96);
         p.Tick(25);
         p.Tick(29);
     },
     [] { return Time(0); }},
    {"BignumValueRangeAndDecimals", ID_BIGNUM, u"UIW_BIGNUM", [] { return Bignum(0, 0); },
     [](FieldPages &p) {
         // On this page the value is field 3, the decimals 5 and the range 7. The count of
         // decimals is kept plus one in the high byte of the number flags, so the 2 typed is
         // stored as 3; 0 there means no count was given.
         p.Enter(3, TRV_DECIMAL(1250));
         p.Type(7, u"0..10000");
         p.Type(5, 2);
         p.Tick(113);
     },
     [] { return Bignum(1250, NMF_DECIMALS(2), OBJF_MARK_ON_ENTRY, u"0..10000"); }},
    {"BignumFlags", ID_BIGNUM, u"UIW_BIGNUM", [] { return Bignum(5, NMF_PERCENT); },
     [](FieldPages &p) {
         // Three flags are added and one, NMF_PERCENT, taken away in the same OK. Box 21 has to be
         // cleared explicitly, as the boxes are independent.
         p.Tick(18);
         p.Tick(19);
         p.Tick(20);
         p.Tick(21, false);
     },
     [] { return Bignum(5, NMF_CURRENCY | NMF_PARENTHESES | NMF_GROUPING); }},
    {"BignumDefaultDecimals", ID_BIGNUM, u"UIW_BIGNUM", [] { return Bignum(5, NMF_DECIMALS(3) | NMF_GROUPING); },
     [](FieldPages &p) { p.Type(5, -1); }, [] { return Bignum(5, NMF_GROUPING); }},
    {"RealValueDigitsAndExponent", ID_REAL, u"UIW_REAL", [] { return Real(0, 0); },
     [](FieldPages &p) {
         // The digits are kept plus one in the high byte, as a big number's decimals are: 4 typed
         // in field 115 gives 5, hence the 0x0500 expected. Box 117 is NMF_EXPONENT.
         p.Enter(2, 2.5);
         p.Type(4, u"0..10");
         p.Type(115, 4);
         p.Tick(117);
         p.Tick(15);
     },
     [] { return Real(2.5, 0x0500 | NMF_EXPONENT, OBJF_MARK_ON_ENTRY, u"0..10"); }},
    {"RealDefaultDigits", ID_REAL, u"UIW_REAL", [] { return Real(1.5, 0x0300 | NMF_EXPONENT); },
     [](FieldPages &p) {
         // Starts from 0x0300, which is 2 digits. Typing -1 asks for the default: -1 plus one is
         // 0, so the high byte is cleared. Clearing box 117 removes the exponent flag, and nothing
         // is left of the number flags.
         p.Type(115, -1);
         p.Tick(117, false);
     },
     [] { return Real(1.5, 0); }},
    {"GroupCaptionIdAndFlags", ID_GROUP, u"UIW_GROUP", [] { return new UIW_GROUP(2, 1, 20, 5, u"&Kind", 0); },
     [](FieldPages &p) {
         // Box 10 is WINF_AUTO_SELECT, 11 WINF_MULTI_SELECT and 90 WINF_NO_WRAP. Field 4 is the
         // string id here, while on the string page that is field 6.
         p.Type(2, u"&Sort");
         p.Type(4, u"SORT_GROUP");
         p.Tick(10);
         p.Tick(11);
         p.Tick(90);
     },
     []
     {
         return Named(new UIW_GROUP(2, 1, 20, 5, u"&Sort", WINF_AUTO_SELECT | WINF_MULTI_SELECT | WINF_NO_WRAP),
                      u"SORT_GROUP");
     }},
    {"GroupCaptionCleared", ID_GROUP, u"UIW_GROUP",
     [] { return new UIW_GROUP(2, 1, 20, 5, u"&Kind", WINF_NO_WRAP); },
     [](FieldPages &p) {
         // An emptied caption must be stored like none at all: the expected group is built with
         // nullptr. The string row above differs, since its expected object has an empty text.
         p.Type(2, u"");
         p.Tick(90, false);
     },
     [] { return new UIW_GROUP(2, 1, 20, 5, nullptr, 0); }},
    {"IconTitleAndDoubleClick", ID_ICON, u"UIW_ICON", [] { return new UIW_ICON(2, 1, nullptr, u"Files", 0, 0); },
     [](FieldPages &p) {
         p.Type(2, u"Folders");
         p.Type(7, u"FOLDERS");
         p.Tick(17);
     },
     [] { return Named(new UIW_ICON(2, 1, nullptr, u"Folders", ICF_DOUBLE_CLICK, 0), u"FOLDERS"); }},
    {"IconBackToAClick", ID_ICON, u"UIW_ICON",
     [] { return new UIW_ICON(2, 1, nullptr, u"Files", ICF_DOUBLE_CLICK, 0); }, [](FieldPages &p) { p.Tick(16); },
     [] { return new UIW_ICON(2, 1, nullptr, u"Files", 0, 0); }},
    // A record whose flags say the text is the caller's: the text read and the one typed
    // are the object's own all the same, freed with it, and the flags stay.
    {"GroupCaptionOfACallersBuffer", ID_GROUP, u"UIW_GROUP",
     [] { return new UIW_GROUP(2, 1, 20, 5, u"&Kind", 0, OBJF_NO_COPY); }, [](FieldPages &p) { p.Type(2, u"&Sort"); },
     [] { return new UIW_GROUP(2, 1, 20, 5, u"&Sort", 0, OBJF_NO_COPY); }},
    {"IconTitleOfACallersBuffer", ID_ICON, u"UIW_ICON",
     [] { return new UIW_ICON(2, 1, nullptr, u"Files", 0, OBJF_NO_COPY); },
     [](FieldPages &p) { p.Type(2, u"Folders"); },
     [] { return new UIW_ICON(2, 1, nullptr, u"Folders", 0, OBJF_NO_COPY); }},
    {"ButtonTextOfACallersBuffer", ID_BUTTON, u"UIW_BUTTON",
     [] { return new UIW_BUTTON(2, 1, 12, u"&Go", 0, OBJF_NO_COPY); }, [](FieldPages &p) { p.Type(2, u"&Stop"); },
     [] { return new UIW_BUTTON(2, 1, 12, u"&Stop", 0, OBJF_NO_COPY); }},
    {"PromptTextOfACallersBuffer", ID_PROMPT, u"UIW_PROMPT", [] { return new UIW_PROMPT(2, 1, u"&Name:", OBJF_NO_COPY); },
     [](FieldPages &p) { p.Type(2, u"&Customer:"); },
     [] { return new UIW_PROMPT(2, 1, u"&Customer:", OBJF_NO_COPY); }},
    {"BorderId", ID_BORDER, u"UIW_BORDER", [] { return new UIW_BORDER; },
     [](FieldPages &p) { p.Type(2, u"FRAME"); }, [] { return Named(new UIW_BORDER, u"FRAME"); }},
    {"MaximizeButtonId", ID_MAXIMIZE_BUTTON, u"UIW_MAXIMIZE_BUTTON", [] { return new UIW_MAXIMIZE_BUTTON; },
     [](FieldPages &p) { p.Type(2, u"BIGGER"); }, [] { return Named(new UIW_MAXIMIZE_BUTTON, u"BIGGER"); }},
    {"MinimizeButtonId", ID_MINIMIZE_BUTTON, u"UIW_MINIMIZE_BUTTON", [] { return new UIW_MINIMIZE_BUTTON; },
     [](FieldPages &p) { p.Type(2, u"SMALLER"); }, [] { return Named(new UIW_MINIMIZE_BUTTON, u"SMALLER"); }},
    {"SystemButtonStandardMenu", ID_SYSTEM_BUTTON, u"UIW_SYSTEM_BUTTON",
     [] { return new UIW_SYSTEM_BUTTON(std::uint16_t{0}); },
     [](FieldPages &p) {
         // Field 2 is the string id on this page and on those of the border and the two size
         // buttons; on most other pages it is the text or the value.
         p.Type(2, u"SYSTEM");
         p.Tick(5);
     },
     [] { return Named(new UIW_SYSTEM_BUTTON(SYF_STANDARD_MENU), u"SYSTEM"); }},
    {"TitleText", ID_TITLE, u"UIW_TITLE", [] { return new UIW_TITLE(u"Orders"); },
     [](FieldPages &p) {
         p.Type(2, u"Customer orders");
         p.Type(4, u"ORDERS_TITLE");
     },
     [] { return Named(new UIW_TITLE(u"Customer orders"), u"ORDERS_TITLE"); }},
    {"TitleCleared", ID_TITLE, u"UIW_TITLE", [] { return new UIW_TITLE(u"Orders"); },
     [](FieldPages &p) { p.Type(2, u""); }, [] { return new UIW_TITLE(nullptr); }},
};

// googletest accepts only letters, digits and underscores in these names and no name twice, so a
// new row needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Edits, FieldPageEdits, ::testing::ValuesIn(editCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A title that shows a caller's buffer takes the text its page gives as its own copy,
// freed with it; the caller's buffer stays as it was, and so do the title's flags.
TEST_F(FieldPages, ATitleOfACallersBufferTakesThePagesTextAsItsOwn)
{
    TRV_ICHAR lent[] = u"Orders";
    // The title is constructed directly and not loaded from a record, so that it really shows the
    // test's buffer; a loaded one would hold text it had read itself. The buffer ends with the
    // test body, before the fixture deletes the title.
    Open(u"UIW_TITLE", new UIW_TITLE(lent, OBJF_NO_COPY));
    Type(2, u"Customer orders");
    Apply();
    auto *title = dynamic_cast<UIW_TITLE *>(object.get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::u16string(title->GetText() ? title->GetText() : u""), u"Customer orders");
    // Comparing addresses catches a title that still shows the lent buffer, and the next check one
    // that wrote the new text into it.
    EXPECT_NE(title->GetText(), lent);
    EXPECT_EQ(std::u16string(lent), u"Orders");
    EXPECT_TRUE(title->flags & OBJF_NO_COPY);
}

// A record whose flags say the text or value is the caller's: what a page types goes
// into the object's own buffer or cell, the one it read its record into, so that nothing
// it holds is the page's, gone once the page is; the flags stay as the record has them.
TEST_F(FieldPages, WhatAPageGivesAnObjectOfACallersBufferIsTheObjectsOwn)
{
    // The buffers and cells the objects the records are made from are lent.
    static TRV_ICHAR name[21], notes[41], digits[3];
    // Static, because the objects keep the addresses of these cells. Each class has one, used by a
    // case's first object and again by the one built for comparison, so the first must be done
    // with when the second is made. The text buffers above have room for the length given plus the
    // terminator.
    static std::int16_t integer;
    static TRV_CALENDAR_DATE date;
    static TRV_TIME time;
    static TRV_DECIMAL number;
    static double real;
    const auto lent = [](TRV_ICHAR *buffer, int size, const TRV_ICHAR *text)
    {
        // The size is that of the whole buffer, terminator included: 21 for a string of 20.
        CopyTextWithin(buffer, text, size);
        return buffer;
    };
    // make turns a short text into an object on the lent cell. It is called with before for the
    // starting object and with after for the expected one, so one function covers both. held gives
    // the address of the text or value the object uses.
    const struct
    {
        const char *what;
        std::int16_t classId;
        const TRV_ICHAR *className;
        const TRV_ICHAR *before;
        std::function<UI_WINDOW_OBJECT *(const TRV_ICHAR *)> make;
        std::function<void(FieldPages &)> edit;
        std::function<const void *(UI_WINDOW_OBJECT &)> held;
        const TRV_ICHAR *after;
    } cases[] = {
        {"string", ID_STRING, u"UIW_STRING", u"Name",
         [&](const TRV_ICHAR *t) { return String(lent(name, 21, t), 20, 0, OBJF_NO_COPY); },
         [](FieldPages &p) { p.Type(2, u"Customer"); },
         [](UI_WINDOW_OBJECT &o) -> const void * { return dynamic_cast<UIW_STRING &>(o).text; }, u"Customer"},
        {"text", ID_TEXT, u"UIW_TEXT", u"Notes",
         [&](const TRV_ICHAR *t)
         { return new UIW_TEXT(2, 1, 30, 4, lent(notes, 41, t), 40, 0, OBJF_BORDER | OBJF_NO_COPY); },
         [](FieldPages &p) { p.Type(2, u"Remarks"); },
         [](UI_WINDOW_OBJECT &o) -> const void * { return dynamic_cast<UIW_TEXT &>(o).text; }, u"Remarks"},
        {"formatted string", ID_FORMATTED_STRING, u"UIW_FORMATTED_STRING", u"12",
         [&](const TRV_ICHAR *t)
         { return new UIW_FORMATTED_STRING(2, 1, 20, lent(digits, 3, t), u"NN", u"__", OBJF_NO_COPY); },
         [](FieldPages &p) { p.Type(2, u"34"); },
         [](UI_WINDOW_OBJECT &o) -> const void * { return dynamic_cast<UIW_FORMATTED_STRING &>(o).compressedText; },
         u"34"},
        {"integer", ID_INTEGER, u"UIW_INTEGER", u"5",
         [&](const TRV_ICHAR *t)
         {
             // Takes a single digit: "5" gives 5 and "7" gives 7.
             integer = static_cast<std::int16_t>(t[0] - u'0');
             return new UIW_INTEGER(2, 1, 8, &integer, nullptr, 0, OBJF_NO_COPY);
         },
         [](FieldPages &p) { p.Type(2, 7); },
         [](UI_WINDOW_OBJECT &o) -> const void * { return dynamic_cast<UIW_INTEGER &>(o).value; }, u"7"},
        {"date", ID_DATE, u"UIW_DATE", u"2004",
         [&](const TRV_ICHAR *t)
         {
             // The text only selects one of two dates. The second character decides: 0 in "2004"
             // gives 5 December 2004, 9 in "1995" gives 1 March 1995.
             date = t[1] == u'0' ? TRV_CALENDAR_DATE(2004, 12, 5) : TRV_CALENDAR_DATE(1995, 3, 1);
             return new UIW_DATE(2, 1, 20, &date, nullptr, 0, OBJF_NO_COPY);
         },
         [](FieldPages &p) { p.Enter(2, TRV_CALENDAR_DATE(1995, 3, 1)); },
         [](UI_WINDOW_OBJECT &o) -> const void * { return dynamic_cast<UIW_DATE &>(o).date; }, u"1995"},
        {"time", ID_TIME, u"UIW_TIME", u"13",
         [&](const TRV_ICHAR *t)
         {
             // "13" begins with 1 and gives 13:30; "8" gives 8:15.
             time = t[0] == u'1' ? TRV_TIME(13, 30) : TRV_TIME(8, 15);
             return new UIW_TIME(2, 1, 12, &time, nullptr, 0, OBJF_NO_COPY);
         },
         [](FieldPages &p) { p.Enter(2, TRV_TIME(8, 15)); },
         [](UI_WINDOW_OBJECT &o) -> const void * { return dynamic_cast<UIW_TIME &>(o).time; }, u"8"},
        {"big number", ID_BIGNUM, u"UIW_BIGNUM", u"12",
         [&](const TRV_ICHAR *t)
         {
             // Looks at the third character: in "12" that is the terminator, which gives 12, and
             // in "1250" it is 5, which gives 1250. The text must have at least two characters for
             // this to stay inside it.
             number = TRV_DECIMAL(t[2] ? 1250 : 12);
             return new UIW_BIGNUM(2, 1, 20, &number, nullptr, 0, OBJF_NO_COPY);
         },
         [](FieldPages &p) { p.Enter(3, TRV_DECIMAL(1250)); },
         [](UI_WINDOW_OBJECT &o) -> const void * { return dynamic_cast<UIW_BIGNUM &>(o).value; }, u"1250"},
        {"real", ID_REAL, u"UIW_REAL", u"1.5",
         [&](const TRV_ICHAR *t)
         {
             // "1.5" begins with 1 and gives 1.5; the other text, "2.5", gives 2.5.
             real = t[0] == u'1' ? 1.5 : 2.5;
             return new UIW_REAL(2, 1, 20, &real, nullptr, 0, OBJF_NO_COPY);
         },
         [](FieldPages &p) { p.Enter(2, 2.5); },
         [](UI_WINDOW_OBJECT &o) -> const void * { return dynamic_cast<UIW_REAL &>(o).value; }, u"2.5"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<UI_WINDOW_OBJECT> before(c.make(c.before));
        Open(c.className, Load(Record(*before, c.classId)).release());
        // The object that borrowed the static cell goes before the edit, so the loaded object
        // stands alone and the address taken next is what it holds itself.
        before.reset();
        const void *own = c.held(*object);
        ASSERT_NE(own, nullptr);
        c.edit(*this);
        Apply();
        // The same address as before the edit means that the new content was written into the
        // place the object already had. An object that had taken over the page's pointer would
        // show another address.
        EXPECT_EQ(c.held(*object), own) << "the object keeps what it holds as its own";
        EXPECT_TRUE(object->flags & OBJF_NO_COPY);
        // The editor and its page go before the object is written out. Text or a value still
        // belonging to the page would be gone by now and could not give the expected record.
        Close();
        std::unique_ptr<UI_WINDOW_OBJECT> after(c.make(c.after));
        EXPECT_EQ(Printable(Record(*object, c.classId)), Printable(Record(*after, c.classId)));
    }
}

TEST_F(FieldPages, TheStringPageShowsTheField)
{
    Open(u"UIW_STRING", String(u"Name", 20, STF_TO_LOWER, OBJF_MARK_ON_ENTRY, u"FIRST"));
    EXPECT_EQ(TextOf(Field(2)), u"Name");
    EXPECT_EQ(Value(4), 20);
    EXPECT_EQ(TextOf(Field(6)), u"FIRST");
    EXPECT_TRUE(Selected(16));
    EXPECT_FALSE(Selected(15));
    EXPECT_FALSE(Selected(17));
    EXPECT_TRUE(Selected(21));
    // The word by which the advanced page offers or locks its boxes, set when the class page is
    // opened. The bit 0x0020, which offers the support flag there, is clear in 0x1FDF, while
    // 0x0100, 0x0080, 0x0008 and 0x0400 are set.
    EXPECT_EQ(objectEditor->capabilityMasks[1], 0x1FDF);
}

TEST_F(FieldPages, OnlyTheLengthChangedKeepsTheTextAndReportsNothing)
{
    Open(u"UIW_STRING", String(u"Name", 20));
    Type(4, 30);
    // The length is stored although the result is 0, so Apply sends no QUERY_FLAGS_CHANGED for it.
    EXPECT_EQ(Apply(), 0);
    auto *string = static_cast<UIW_STRING *>(object.get());
    EXPECT_EQ(std::u16string(string->GetText()), u"Name");
    EXPECT_EQ(string->maxLength, 30);
}

TEST_F(FieldPages, AStringIdTheSourcesCannotTakeIsRefused)
{
    Open(u"UIW_STRING", String(u"Name", 20, 0, 0, u"FIRST"));
    // One name for each reason to refuse: a leading digit, a blank, a hyphen, and two words that
    // C++ reserves. The page stays open throughout, and a refused name must not spoil the id for
    // the next round.
    for (const TRV_ICHAR *bad : {u"2ND", u"has blank", u"bad-name", u"int", u"switch"})
    {
        Type(6, bad);
        EXPECT_EQ(Apply(), 0);
        EXPECT_EQ(std::u16string(object->stringId), u"FIRST");
    }
}

TEST_F(FieldPages, TheButtonPageShowsTheKindAndFlags)
{
    Open(u"UIW_BUTTON", Button(u"&Go", BTF_POST_VALUE | BTF_ACT_ON_DOUBLE_CLICK, 5));
    EXPECT_EQ(TextOf(Field(2)), u"&Go");
    EXPECT_EQ(Value(4), 5);
    EXPECT_TRUE(Selected(18)) << "neither check box nor radio: a push button";
    EXPECT_FALSE(Selected(20));
    EXPECT_FALSE(Selected(21));
    EXPECT_TRUE(Selected(19));
    EXPECT_TRUE(Selected(34));
    EXPECT_FALSE(Selected(32));
    EXPECT_TRUE(Selected(27)) << "not flat";
    EXPECT_EQ(objectEditor->capabilityMasks[1], 0x164F);
}

TEST_F(FieldPages, FitHeightBringsTheButtonBackToOneLine)
{
    auto *button = static_cast<UIW_BUTTON *>(Button(u"&Go", 0));
    // Both edges belong to the region, so a top 3 above the bottom makes the button 4 lines high.
    button->relativeRegion.top = static_cast<std::int16_t>(button->relativeRegion.bottom - 3);
    Open(u"UIW_BUTTON", button);
    Tick(24);
    EXPECT_EQ(Apply(), 1);
    const UI_SCREEN *display = UI_WINDOW_OBJECT::display;
    EXPECT_EQ(button->relativeRegion.bottom - button->relativeRegion.top + 1,
              display->cellHeight - display->spaceAbove - display->spaceBelow);
}

// On the graphics display a button in a group (or a tool bar) keeps its top and takes its
// height downwards when it is set up again: the fit flag changed on its page makes it one
// line high where it stands, not lower down over the member below it.
TEST_F(FieldPages, FitHeightKeepsTheTopOfAButtonAGroupPlacesFromItsTop)
{
    RECORDING_GRAPHICS graphics;
    UIW_GROUP group(0, 0, 20, 5, u"Kind");
    auto *button = static_cast<UIW_BUTTON *>(Button(u"&Go", 0));
    // The parent is set by hand and the button does not join the group's list: the fixture stays
    // its owner.
    button->parent = &group;
    // 40 to 69 is a height of 30, with both edges counted. The expected height is taken from the
    // graphics display below.
    button->relativeRegion.top = 40;
    button->relativeRegion.bottom = 69;
    Open(u"UIW_BUTTON", button);
    Tick(24);
    // The editor was opened on the text display, and only the apply runs on the graphics one. The
    // text display is put back before the checks, as graphics is a local and must not stay the
    // current display once the test ends.
    UI_SCREEN *const text = UI_WINDOW_OBJECT::display;
    UI_WINDOW_OBJECT::display = &graphics;
    // ApplyPage is called directly, so the query that Apply would send after a change plays no
    // part in the result.
    const std::int16_t changed = ApplyPage(object.get());
    UI_WINDOW_OBJECT::display = text;
    // The button outlives the group, which is local to this test, so its pointer to the group has
    // to be cleared.
    button->parent = nullptr;
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(button->relativeRegion.top, 40);
    EXPECT_EQ(button->relativeRegion.bottom - button->relativeRegion.top + 1,
              graphics.cellHeight - graphics.spaceAbove - graphics.spaceBelow);
}

// The user's own selection, through the library: a check box of a page without
// WINF_MULTI_SELECT would clear every other one, as a radio button does.
TEST_F(FieldPages, IndependentCheckBoxesOfAPageStayTickedTogether)
{
    struct PAGE_CASE
    {
        const TRV_ICHAR *className;
        std::function<UI_WINDOW_OBJECT *()> object;
        std::uint16_t first, second;
    };
    const PAGE_CASE cases[] = {
        {u"UIW_STRING", [] { return String(u"Name", 20); }, 20, 21},
        {u"UIW_BUTTON", [] { return Button(u"&Go", 0); }, 19, 37},
        {u"UIW_DATE", [] { return Date(0); }, 18, 20},
    };
    for (const PAGE_CASE &c : cases)
    {
        SCOPED_TRACE(c.first);
        Open(c.className, c.object());
        for (const std::uint16_t id : {c.first, c.second})
        {
            ASSERT_FALSE(Selected(id)) << id;
            // The box gets the event itself, where Tick would go straight to the callback or the
            // status bit. Only this way does the library's own selection run, which is what could
            // clear the neighbouring boxes.
            Field(id)->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
        }
        EXPECT_TRUE(Selected(c.first));
        EXPECT_TRUE(Selected(c.second));
        // Enter in a text field selects it as well: the boxes keep their ticks.
        Field(2)->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
        EXPECT_TRUE(Selected(c.first));
        EXPECT_TRUE(Selected(c.second));
        Close();
    }
}

// The button page's three choices of two are each a choice of their own: choosing in one
// leaves the others as they were.
TEST_F(FieldPages, TheButtonPagesChoicesDoNotClearEachOther)
{
    // The pairs are 23 and 24, 26 and 27, 29 and 30. The first of each is chosen in turn, and then
    // 24, which must clear 23 and nothing else.
    Open(u"UIW_BUTTON", Button(u"&Go", 0));
    for (const std::uint16_t id : {23, 26, 29})
        Field(id)->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_TRUE(Selected(23));
    EXPECT_FALSE(Selected(24));
    EXPECT_TRUE(Selected(26));
    EXPECT_FALSE(Selected(27));
    EXPECT_TRUE(Selected(29));
    EXPECT_FALSE(Selected(30));
    Field(24)->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_FALSE(Selected(23)) << "still a choice";
    EXPECT_TRUE(Selected(24));
    EXPECT_TRUE(Selected(26));
    EXPECT_TRUE(Selected(29));
}

TEST_F(FieldPages, APromptInAListOffersDragAndDrop)
{
    Open(u"UIW_PROMPT", new UIW_PROMPT(2, 1, u"&Name:"));
    EXPECT_EQ(TextOf(Field(2)), u"&Name:");
    EXPECT_EQ(objectEditor->capabilityMasks[0], 3);
    // The prompt opened here stands in no list. The bits of this word offer the advanced page's
    // boxes for dragging and dropping, so 0 leaves them locked.
    EXPECT_EQ(objectEditor->capabilityMasks[2], 0);
    Type(2, u"&Other:");
    EXPECT_EQ(Apply(), 0) << "a new text is not a new setting";
    EXPECT_EQ(std::u16string(static_cast<UIW_PROMPT *>(object.get())->text), u"&Other:");
}

TEST_F(FieldPages, ScrollBarsOfATextGetTheirCornerWhereTheyMeet)
{
    // The leading :: looks the helper up outside the fixture's class, so a member of that name
    // cannot hide it.
    Open(u"UIW_TEXT", ::Text(u"Notes", 100));
    auto *text = static_cast<UIW_TEXT *>(object.get());
    // The lambda keeps its own copy of the pointer. It stays valid after the page is opened again
    // because that is done with the same object, handed back by release(); with another object
    // find would have to be made anew.
    const auto find = [text](TRV_NUMBERID numberId) { return text->Query(QUERY_FIND_NUMBER_ID, &numberId); };
    Tick(15);
    Tick(16);
    EXPECT_EQ(Apply(), 1);
    EXPECT_TRUE(find(NUMID_VT_SCROLL));
    EXPECT_TRUE(find(NUMID_HZ_SCROLL));
    EXPECT_TRUE(find(NUMID_C_SCROLL));
    Close();
    Open(u"UIW_TEXT", object.release());
    text = static_cast<UIW_TEXT *>(object.get());
    EXPECT_TRUE(Selected(15));
    EXPECT_TRUE(Selected(16));
    // Only the horizontal bar is cleared, but the corner must go with it, since it belongs where
    // two bars meet.
    Tick(16, false);
    EXPECT_EQ(Apply(), 1);
    EXPECT_TRUE(find(NUMID_VT_SCROLL));
    EXPECT_FALSE(find(NUMID_HZ_SCROLL));
    EXPECT_FALSE(find(NUMID_C_SCROLL));
}

// The range list a value field keeps, whatever its class.
std::u16string RangeOf(UI_WINDOW_OBJECT *object)
{
    const TRV_ICHAR *range = nullptr;
    if (auto *integer = dynamic_cast<UIW_INTEGER *>(object)) range = integer->range;
    if (auto *real = dynamic_cast<UIW_REAL *>(object)) range = real->range;
    if (auto *number = dynamic_cast<UIW_BIGNUM *>(object)) range = number->range;
    if (auto *date = dynamic_cast<UIW_DATE *>(object)) range = date->range;
    if (auto *time = dynamic_cast<UIW_TIME *>(object)) range = time->range;
    // A field without a range and one with an empty range both give an empty text, so clearing a
    // range may leave either.
    return range ? range : u"";
}

// A range typed on a value field's page is taken when each bound reads as a value of the
// field; a text that does not is refused in words, as a value that does not read is, and
// the field keeps the range it had.
TEST_F(FieldPages, ARangeThatDoesNotReadIsRefusedWithAMessage)
{
    // Only the reading of the range is tested, not whether the field's value lies in it: the date
    // is of 2004 throughout. Accepted forms include open ends, as in 40.., single values such as 7
    // and several ranges with / between them. 40000 is refused because a 16-bit signed number ends
    // at 32767.
    struct CASE
    {
        const char *name;
        const TRV_ICHAR *className;
        UI_WINDOW_OBJECT *(*make)();
        std::uint16_t field;
        const TRV_ICHAR *typed;
        bool taken;
    } cases[] = {
        {"a word for a date", u"UIW_DATE", [] { return Date(0, 0, u"1994-1-1..1995-1-1"); }, 4, u"BIRTHDATE",
         false},
        {"dates", u"UIW_DATE", [] { return Date(0, 0, u"1994-1-1..1995-1-1"); }, 4,
         u"2000-1-1../..1990-12-31", true},
        // '/' separates the ranges: dates are written year-month-day with '-'.
        {"dates written with /", u"UIW_DATE", [] { return Date(0, 0, u"1994-1-1..1995-1-1"); }, 4,
         u"1/1/1990..12/31/1999", false},
        {"words for numbers", u"UIW_INTEGER", [] { return Integer(5, u"1..10"); }, 4, u"one..ten", false},
        {"a bound past a 16-bit number", u"UIW_INTEGER", [] { return Integer(5, u"1..10"); }, 4, u"1..40000",
         false},
        {"numbers", u"UIW_INTEGER", [] { return Integer(5, u"1..10"); }, 4, u"-5..5/7/20...30/40..", true},
        {"a word for a time", u"UIW_TIME", [] { return Time(0, 0, u"8:00..17:00"); }, 4, u"MORNING", false},
        {"times", u"UIW_TIME", [] { return Time(0, 0, u"8:00..17:00"); }, 4, u"9:00..12:00/13:00..18:30",
         true},
        {"words for reals", u"UIW_REAL", [] { return Real(1.5, 0, 0, u"0..10"); }, 4, u"low..high", false},
        {"reals", u"UIW_REAL", [] { return Real(1.5, 0, 0, u"0..10"); }, 4, u"0.5..2.25", true},
        {"a word for a big number", u"UIW_BIGNUM", [] { return Bignum(7, 0, 0, u"0..100"); }, 7, u"PRICE",
         false},
        {"big numbers", u"UIW_BIGNUM", [] { return Bignum(7, 0, 0, u"0..100"); }, 7, u"-1.5..1000", true},
        {"no range", u"UIW_BIGNUM", [] { return Bignum(7, 0, 0, u"0..100"); }, 7, u"", true},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        Open(c.className, c.make());
        const std::u16string before = RangeOf(object.get());
        // Emptied after opening, so that the messages counted below come from this case's OK and
        // not from an earlier case.
        reportedErrors.clear();
        Type(c.field, c.typed);
        Apply();
        if (c.taken)
        {
            EXPECT_EQ(RangeOf(object.get()), c.typed);
            EXPECT_TRUE(reportedErrors.empty());
        }
        else
        {
            EXPECT_EQ(RangeOf(object.get()), before);
            // Fatal, because the next line reads the first message, which must exist.
            ASSERT_EQ(reportedErrors.size(), 1u);
            EXPECT_NE(reportedErrors[0].find(c.typed), std::u16string::npos) << "the message quotes it";
        }
    }
}

TEST_F(FieldPages, TheDatePageShowsTheValueAndTheChoices)
{
    Open(u"UIW_DATE", Date(DATEF_DMY | DATEF_SHORT_MONTH, OBJF_MARK_ON_ENTRY, u"1994-1-1..1995-1-1"));
    TRV_CALENDAR_DATE shown;
    Field(2)->Query(QUERY_GET_VALUE, &shown);
    std::uint16_t packed = 0, expected = 0;
    // The dates are compared in their packed form, one 16-bit word each.
    shown.ExportPacked(&packed);
    TRV_CALENDAR_DATE(2004, 12, 5).ExportPacked(&expected);
    EXPECT_EQ(packed, expected);
    EXPECT_EQ(TextOf(Field(4)), u"1994-1-1..1995-1-1");
    EXPECT_TRUE(Selected(30));
    EXPECT_FALSE(Selected(29)) << "an order of its own, not the locale's";
    EXPECT_TRUE(Selected(25)) << "no separator of its own";
    EXPECT_TRUE(Selected(17));
    EXPECT_FALSE(Selected(18));
    EXPECT_TRUE(Selected(23));
    EXPECT_EQ(objectEditor->capabilityMasks[1], 0x1FDF);
}

TEST_F(FieldPages, TheTimePageShowsTheValueAndTheChoices)
{
    Open(u"UIW_TIME", Time(TIMEF_SECONDS | TIMEF_LOWER | TIMEF_24_HOUR));
    TRV_TIME shown;
    Field(2)->Query(QUERY_GET_VALUE, &shown);
    std::uint16_t packed = 0, expected = 0;
    shown.ExportPacked(&packed);
    TRV_TIME(13, 30).ExportPacked(&expected);
    EXPECT_EQ(packed, expected);
    EXPECT_TRUE(Selected(16));
    EXPECT_FALSE(Selected(15));
    EXPECT_TRUE(Selected(19));
    EXPECT_FALSE(Selected(96));
    EXPECT_TRUE(Selected(25));
    EXPECT_TRUE(Selected(30));
    EXPECT_FALSE(Selected(29));
}

TEST_F(FieldPages, NumberPagesShowTheirCountsLessOneAndMinusOneForTheDefault)
{
    Open(u"UIW_BIGNUM", Bignum(7, NMF_DECIMALS(2) | NMF_CURRENCY));
    EXPECT_EQ(Value(5), 2);
    EXPECT_TRUE(Selected(18));
    EXPECT_FALSE(Selected(19));
    Type(5, 2);
    EXPECT_EQ(Apply(), 1) << "a new count is a new setting";
    // The high byte holds the count plus one: 2 decimals give 3. The real field below goes the
    // other way, 0x0400 being shown as 3 digits, and a high byte of 0 is shown as -1.
    EXPECT_EQ(static_cast<UIW_BIGNUM *>(object.get())->numberFlags >> 8, 3);
    Close();
    Open(u"UIW_BIGNUM", Bignum(7, 0));
    EXPECT_EQ(Value(5), -1);
    Close();
    Open(u"UIW_REAL", Real(2.5, 0x0400 | NMF_EXPONENT));
    double shown = 0;
    Field(2)->Query(QUERY_GET_VALUE, &shown);
    EXPECT_EQ(shown, 2.5);
    EXPECT_EQ(Value(115), 3);
    EXPECT_TRUE(Selected(117));
    Close();
    Open(u"UIW_REAL", Real(2.5, 0));
    EXPECT_EQ(Value(115), -1);
}

TEST_F(FieldPages, GroupIconAndFramePagesShowTheirObjects)
{
    Open(u"UIW_GROUP", Named(new UIW_GROUP(2, 1, 20, 5, u"&Kind", WINF_MULTI_SELECT), u"KIND"));
    EXPECT_EQ(TextOf(Field(2)), u"&Kind");
    EXPECT_EQ(TextOf(Field(4)), u"KIND");
    EXPECT_TRUE(Selected(11));
    EXPECT_FALSE(Selected(10));
    EXPECT_FALSE(Selected(90));
    EXPECT_EQ(objectEditor->capabilityMasks[1], 0x1644);
    Close();
    Open(u"UIW_ICON", new UIW_ICON(2, 1, nullptr, u"Files", ICF_DOUBLE_CLICK, 0));
    EXPECT_EQ(TextOf(Field(2)), u"Files");
    EXPECT_TRUE(Selected(17));
    EXPECT_FALSE(Selected(16));
    EXPECT_EQ(objectEditor->capabilityMasks[1], 0x144F);
    Close();
    Open(u"UIW_SYSTEM_BUTTON", Named(new UIW_SYSTEM_BUTTON(SYF_STANDARD_MENU), u"SYSTEM"));
    EXPECT_EQ(TextOf(Field(2)), u"SYSTEM");
    EXPECT_TRUE(Selected(5));
    for (int word = 0; word < 3; ++word)
        EXPECT_EQ(objectEditor->capabilityMasks[word], 0) << "no position or advanced choices";
    Close();
    Open(u"UIW_TITLE", new UIW_TITLE(u"Orders"));
    EXPECT_EQ(TextOf(Field(2)), u"Orders");
}

TEST_F(FieldPages, AStringIdOfAFrameObjectGoesThroughTheSourcesCheck)
{
    Open(u"UIW_BORDER", Named(new UIW_BORDER, u"FRAME"));
    Type(2, u"not a name");
    EXPECT_EQ(Apply(), 0);
    EXPECT_EQ(std::u16string(object->stringId), u"FRAME");
}

TEST_F(FieldPages, ALongTitleIsCutToWhatThePageTakes)
{
    Open(u"UIW_TITLE", new UIW_TITLE(u"Orders"));
    const std::u16string longTitle(1000, u'x');
    // The page's field could hold more than the title takes: the copy stays bounded.
    auto *field = static_cast<UIW_STRING *>(Field(2));
    // Widens the page's own field so that 1000 characters get through it. The limit of 255 is then
    // shown to be kept where the title is written.
    field->SetText(nullptr, 2000);
    Type(2, longTitle.c_str());
    EXPECT_EQ(Apply(), 1);
    const TRV_ICHAR *text = static_cast<UIW_TITLE *>(object.get())->GetText();
    ASSERT_TRUE(text);
    EXPECT_EQ(std::u16string(text), longTitle.substr(0, 255));
}

// The open file holds help topics and bitmaps: the pages' combo boxes offer them.
class FieldPagesOnAFile : public FieldPages
{
protected:
    FieldPagesOnAFile()
    {
        // Replaces the fixture's open file before a page is opened, because the combo boxes offer
        // what the open file holds.
        delete storage->file;
        storage->file = new TRV_STORAGE(u"open.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        TRV_STORAGE *file = storage->file;
        file->MakeDirectory(u"~UI_HELP");
        // The number stored with a topic is the help context an object gets when the topic is
        // chosen: PRICES gives 7.
        for (auto [name, id] : {std::pair{u"ORDERS", 5}, std::pair{u"PRICES", 7}})
        {
            TRV_STORED_OBJECT help(file, (std::u16string(u"~UI_HELP~") + name).c_str(),
                                   static_cast<std::uint16_t>(id), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            help.WriteText(u"topic");
        }
        // Six pixels, enough both for the bitmap of 3 by 2 and for the small icon of 2 by 3.
        const std::uint8_t arrow[] = {1, 2, 3, 4, 5, 6};
        TRV_STORED_IMAGE::Write(file, UI_BITMAP_DIRECTORY, u"ARROW", ID_STORED_BITMAP, 3, 2, arrow);
        // Filled with 9, a value the arrow's pixels do not have, so that a test can tell whose
        // pixels an icon holds.
        std::vector<std::uint8_t> folder(UIW_ICON::ICON_SIZE * UIW_ICON::ICON_SIZE, 9);
        TRV_STORED_IMAGE::Write(file, UI_ICON_DIRECTORY, u"FOLDER", ID_STORED_ICON, UIW_ICON::ICON_SIZE,
                                UIW_ICON::ICON_SIZE, folder.data());
        // An icon of a size no icon has.
        TRV_STORED_IMAGE::Write(file, UI_ICON_DIRECTORY, u"SMALL", ID_STORED_ICON, 2, 3, arrow);
    }
    // The combo box's entries after its first, the "none" entry.
    std::vector<std::u16string> Entries(std::uint16_t numberId)
    {
        std::vector<std::u16string> texts;
        for (UI_LIST_NODE *node = static_cast<UIW_COMBO_BOX *>(Field(numberId))->list.first; node;
             node = node->next)
            texts.push_back(TextOf(static_cast<UI_WINDOW_OBJECT *>(node)));
        // The check is needed because erasing the first element of an empty vector is undefined.
        if (!texts.empty()) texts.erase(texts.begin());
        return texts;
    }
    std::u16string None(std::uint16_t numberId)
    {
        UI_LIST_NODE *first = static_cast<UIW_COMBO_BOX *>(Field(numberId))->list.first;
        return first ? TextOf(static_cast<UI_WINDOW_OBJECT *>(first)) : std::u16string();
    }
};

TEST_F(FieldPagesOnAFile, TheButtonsBitmapComesFromTheOpenFile)
{
    Open(u"UIW_BUTTON", Button(u"&Go", 0));
    EXPECT_EQ(Entries(6), (std::vector<std::u16string>{u"ARROW"}));
    Type(6, u"ARROW");
    EXPECT_EQ(Apply(), 1);
    auto *button = static_cast<UIW_BUTTON *>(object.get());
    ASSERT_TRUE(button->bitmapName);
    EXPECT_EQ(std::u16string(button->bitmapName), u"ARROW");
    // The page takes the size from the stored image, 3 by 2, along with the name.
    EXPECT_EQ(button->bitmapWidth, 3);
    EXPECT_EQ(button->bitmapHeight, 2);
    // Shown again from the object, and cleared with the "none" entry.
    Close();
    Open(u"UIW_BUTTON", object.release());
    EXPECT_EQ(TextOf(Field(6)), u"ARROW");
    // Choosing "none" is typing that entry's own text. The string None returns lives until the
    // call is over, so its pointer may be passed on.
    Type(6, None(6).c_str());
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(static_cast<UIW_BUTTON *>(object.get())->bitmapName, nullptr);
}

TEST_F(FieldPagesOnAFile, TheIconsPictureComesFromTheOpenFile)
{
    Open(u"UIW_ICON", new UIW_ICON(2, 1, nullptr, u"Files", 0, 0));
    // SMALL is offered too: the list does not sort out icons by size, and the size only counts
    // when the picture is applied.
    EXPECT_EQ(Entries(4), (std::vector<std::u16string>{u"FOLDER", u"SMALL"}));
    Type(4, u"FOLDER");
    EXPECT_EQ(Apply(), 1);
    auto *icon = static_cast<UIW_ICON *>(object.get());
    ASSERT_TRUE(icon->iconName);
    EXPECT_EQ(std::u16string(icon->iconName), u"FOLDER");
    ASSERT_TRUE(icon->iconArray);
    // The last pixel shows that the whole picture was copied, not just its beginning.
    EXPECT_EQ(icon->iconArray[UIW_ICON::ICON_SIZE * UIW_ICON::ICON_SIZE - 1], 9);
    // A picture smaller than an icon gives the name alone, never a copy past its pixels.
    Close();
    Open(u"UIW_ICON", object.release());
    icon = static_cast<UIW_ICON *>(object.get());
    Type(4, u"SMALL");
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(std::u16string(icon->iconName), u"SMALL");
    ASSERT_TRUE(icon->iconArray);
    // The first pixel of SMALL is 1, so a 9 shows that none of it was copied over the old picture.
    EXPECT_EQ(icon->iconArray[0], 9) << "the pixels it had";
}

TEST_F(FieldPagesOnAFile, TheHelpComboOffersTheFilesTopicsAndStoresTheChosenOnesContext)
{
    Open(u"UIW_STRING", String(u"Name", 20));
    EXPECT_EQ(Entries(8), (std::vector<std::u16string>{u"ORDERS", u"PRICES"}));
    Type(8, u"PRICES");
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(object->helpContext, 7);
    Close();
    Open(u"UIW_STRING", object.release());
    // The object keeps only the number 7; the name shown is found again from it among the file's
    // topics.
    EXPECT_EQ(TextOf(Field(8)), u"PRICES");
    Type(8, None(8).c_str());
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(object->helpContext, 0);
    // The date page's combo is the same, on its own number id.
    Close();
    Open(u"UIW_DATE", Date(0));
    Type(8, u"ORDERS");
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(object->helpContext, 5);
}

} // namespace
