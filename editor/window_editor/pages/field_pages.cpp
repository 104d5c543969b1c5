// The class pages of the field and button controls and the frame objects: each fill
// shows the object's settings on its page and sets the capability words the shared pages
// read; each apply writes the page back and answers 1 when the object must take its
// settings again.
//
// Sections:
//   Helpers    the string id, capability words, copies of typed texts
//   String     UIW_STRING
//   Formatted  UIW_FORMATTED_STRING
//   Button     UIW_BUTTON, UIW_CHECK_BOX, UIW_RADIO_BUTTON
//   Prompt     UIW_PROMPT
//   Range bounds  whether a range list typed on a value field's page reads
//   Integer    UIW_INTEGER
//   Text       UIW_TEXT and its scroll bars
//   Date       UIW_DATE
//   Time       UIW_TIME
//   Numbers    UIW_BIGNUM, UIW_REAL
//   Group      UIW_GROUP, UIW_ICON
//   Frame      UIW_BORDER, UIW_MAXIMIZE_BUTTON, UIW_MINIMIZE_BUTTON, UIW_SYSTEM_BUTTON,
//              UIW_TITLE
#include "editor/window_editor/object_editor/object_editor.hpp"

#include "controls/bignum.hpp"
#include "controls/button.hpp"
#include "controls/date.hpp"
#include "controls/formatted_string.hpp"
#include "controls/group.hpp"
#include "controls/icon.hpp"
#include "controls/integer.hpp"
#include "controls/prompt.hpp"
#include "controls/real.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/stored_image.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/text.hpp"
#include "controls/time.hpp"
#include "controls/title.hpp"
#include "controls/range_list.hpp"
#include "foundation/i18n/decimal.hpp"
#include "foundation/text/string.hpp"
#include "foundation/text/text_to_double.hpp"
#include "editor/window_editor/pages/page_helpers.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/object_ids.hpp"
#include "foundation/text/string.hpp"

#include <new>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// A text typed into a field that was changed: applied means the field changed, text is
// the new text (empty, never null, so that clearing a field clears the object's text).
struct TYPED_TEXT
{
    // Null until ApplyTextCopy fills it; what it fills in is an array this struct owns and frees
    // at the end of the page's apply. An object given this pointer must therefore have taken its
    // own copy by then.
    TRV_ICHAR *copy = nullptr;
    bool applied = false;
    ~TYPED_TEXT() { delete[] copy; }
    const TRV_ICHAR *Text() const { return copy ? copy : u""; }
};

// Leaves the copy in typed, so that the caller's local frees it on whichever path the apply
// returns. A field that did not change leaves applied false, which the pages test before they
// touch the object's text.
void ReadTyped(TWB_OBJECT_EDITOR &editor, std::uint16_t numberId, TYPED_TEXT &typed)
{
    typed.applied = editor.ApplyTextCopy(numberId, typed.copy) != 0;
}

// While a page hands an object texts and values, the object takes each as a copy of its
// own, as it takes those its record is read into: OBJF_USER_BUFFER is the stored flag, for
// the application that lends its buffers, and the page has none to lend (what it would
// lend is gone once the page is). The flag is back as it was when the page is done.
class OWN_COPIES
{
public:
    // lent holds either the OBJF_USER_BUFFER bit or 0, read before the body clears the bit. The
    // initializer and the body both work on the parameter, which hides the member of the same
    // name.
    explicit OWN_COPIES(UI_WINDOW_OBJECT &object) : object(object), lent(object.flags & OBJF_USER_BUFFER)
    {
        object.flags &= static_cast<std::uint16_t>(~OBJF_USER_BUFFER);
    }
    // Only the remembered bit is put back with an OR, not the whole word. A change made to flags
    // meanwhile, such as ApplyFlag setting OBJF_MARK_ON_ENTRY, therefore survives, and where the
    // flag was clear at the start the OR with 0 changes nothing.
    ~OWN_COPIES() { object.flags |= lent; }
    // A copy would put the flag back when it dies, while the first guard's page may still be
    // handing over texts.
    OWN_COPIES(const OWN_COPIES &) = delete;
    OWN_COPIES &operator=(const OWN_COPIES &) = delete;

private:
    // A reference, so the object must outlive the guard. The apply methods keep the guard as a
    // local and do not delete the object they edit.
    UI_WINDOW_OBJECT &object;
    const std::uint16_t lent;
};

// A maximum length typed into a field, -1 when unchanged or not a length a buffer can
// take (negative).
std::int16_t ReadMaxLength(TWB_OBJECT_EDITOR &editor, std::uint16_t numberId)
{
    // Starting at -1 gives both refusals the same answer. A typed 40 comes back as 40 and a typed
    // 0 as 0, while a typed -5 or an unchanged field comes back as -1, which callers read as
    // "leave the length alone".
    std::int16_t maxLength = -1;
    if (!editor.ApplyValue(numberId, maxLength) || maxLength < 0) return -1;
    return maxLength;
}

} // namespace

// ---------------------------------------------------------------------------------------
// String
// ---------------------------------------------------------------------------------------

namespace
{
// These numbers name fields of this one page. Other pages use the same numbers for other things: 4
// is the maximum length here and the range on the integer page, so a constant must not be borrowed
// across pages.
constexpr std::uint16_t STRING_TEXT = 2, STRING_MAX_LENGTH = 4, STRING_ID = 6, STRING_HELP = 8;
constexpr std::uint16_t STRING_UNDERSCORE = 20, STRING_LOWER = 16, STRING_UPPER = 17, STRING_MASKED = 18,
                        STRING_AS_TYPED = 15, STRING_MARK = 21;
} // namespace

// The capability words are set before the cast is tested, so they are in place even when the
// object turns out to be no string. The shared pages must be filled after this method, since they
// decide from these words which fields can be used.
void TWB_OBJECT_EDITOR::FillStringPage(UI_WINDOW_OBJECT *object)
{
    // FillAdvancedPage tests these bits. 0x0004 in the first word enables the user function. The
    // second word, 0x1FDF, has 0x0400, 0x0100, 0x0080, 0x0010 and 0x0008 but not 0x0020, so the
    // support box is disabled. The third, 0x3402, enables drag move, drag copy, drop target and
    // never-current.
    TWB_SetCapabilities(*this, 0x0007, 0x1FDF, 0x3402);
    auto *string = dynamic_cast<UIW_STRING *>(object);
    if (!string) return;
    ShowText(STRING_TEXT, string->GetText());
    ShowValue(STRING_MAX_LENGTH, string->maxLength);
    ShowText(STRING_ID, string->stringId);
    ShowHelpContexts(STRING_HELP, string->helpContext);
    ShowFlag(STRING_UNDERSCORE, STF_UNDERSCORE_BLANKS, string->stringFlags);
    ShowFlag(STRING_LOWER, STF_TO_LOWER, string->stringFlags);
    ShowFlag(STRING_UPPER, STF_TO_UPPER, string->stringFlags);
    ShowFlag(STRING_MASKED, STF_MASKED, string->stringFlags);
    // A box with flag 0 stands for "none of these" and is selected when the value passed is 0. The
    // value is masked to the three competing bits first; otherwise an unrelated one, such as
    // STF_UNDERSCORE_BLANKS, would keep this box from being selected on a string that is shown as
    // typed.
    ShowFlag(STRING_AS_TYPED, 0, string->stringFlags & (STF_TO_LOWER | STF_TO_UPPER | STF_MASKED));
    ShowFlag(STRING_MARK, OBJF_MARK_ON_ENTRY, string->flags);
}

// The guard has to stand before the first SetText and last to the end, because the texts read here
// are locals of this call. Typing a new text or length alone makes the answer 0.
std::int16_t TWB_OBJECT_EDITOR::ApplyStringPage(UI_WINDOW_OBJECT *object)
{
    auto *string = dynamic_cast<UIW_STRING *>(object);
    if (!string) return 0;
    const OWN_COPIES own(*string);
    // The text and its length are the field's own business: no new settings to take.
    const std::int16_t maxLength = ReadMaxLength(*this, STRING_MAX_LENGTH);
    TYPED_TEXT typed;
    ReadTyped(*this, STRING_TEXT, typed);
    // Both fields are read first so that one call takes them together. A null text means only the
    // length was typed, and -1 means only the text was. A field that was cleared passes an empty
    // text, which keeps "cleared" apart from "not typed".
    if (typed.applied || maxLength != -1) string->SetText(typed.applied ? typed.Text() : nullptr, maxLength);

    // The results are gathered with |=, which evaluates its right side whatever changed already
    // holds. With || a first change would skip the fields after it and their input would not reach
    // the object.
    std::int16_t changed = TWB_ApplyStringId(*this, STRING_ID, string->stringId);
    changed |= ApplyHelpContext(STRING_HELP, string->helpContext);
    changed |= ApplyFlag(STRING_UNDERSCORE, string->stringFlags, STF_UNDERSCORE_BLANKS);
    // The as-typed box has no apply call, because it stands for no bit. Choosing it deselects the
    // other boxes, and these calls then clear their bits.
    changed |= ApplyFlag(STRING_LOWER, string->stringFlags, STF_TO_LOWER);
    changed |= ApplyFlag(STRING_UPPER, string->stringFlags, STF_TO_UPPER);
    changed |= ApplyFlag(STRING_MASKED, string->stringFlags, STF_MASKED);
    changed |= ApplyFlag(STRING_MARK, string->flags, OBJF_MARK_ON_ENTRY);
    return changed;
}

// ---------------------------------------------------------------------------------------
// Formatted string
// ---------------------------------------------------------------------------------------

namespace
{
constexpr std::uint16_t FORMATTED_TEXT = 2, FORMATTED_MASK = 4, FORMATTED_DELETE = 6, FORMATTED_ID = 8,
                        FORMATTED_HELP = 10, FORMATTED_MARK = 21;
// The longest mask plus its terminator. The field's two buffers and the working arrays of the
// apply share this size, so a text that fits one fits them all.
constexpr int FORMATTED_BUFFER = UIW_FORMATTED_STRING::MASK_LENGTH + 1;

// A new buffer of the field's size holding text, cut to fit.
TRV_ICHAR *FormattedBuffer(const TRV_ICHAR *text)
{
    // The buffer has full size however short the text is, and the trailing parentheses fill it
    // with zeros, so a null text gives an empty, terminated buffer. The caller owns it and must
    // free it with delete[]; when memory runs out the answer is null.
    auto *buffer = new (std::nothrow) TRV_ICHAR[FORMATTED_BUFFER]();
    if (buffer && text) CopyTextWithin(buffer, text, FORMATTED_BUFFER);
    return buffer;
}
} // namespace

void TWB_OBJECT_EDITOR::FillFormattedStringPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 0x0007, 0x1FDF, 0x3402);
    auto *field = dynamic_cast<UIW_FORMATTED_STRING *>(object);
    if (!field) return;
    ShowText(FORMATTED_TEXT, field->GetText(true));
    ShowText(FORMATTED_MASK, field->editMask);
    ShowText(FORMATTED_DELETE, field->deleteText);
    ShowText(FORMATTED_ID, field->stringId);
    ShowHelpContexts(FORMATTED_HELP, field->helpContext);
    ShowFlag(FORMATTED_MARK, OBJF_MARK_ON_ENTRY, field->flags);
}

// Works in three steps: read the three fields into locals, fit the delete text to the mask, then
// exchange the buffers and set the text. The text must come last, because it is laid out by the
// mask and the delete text that are in place at that moment.
std::int16_t TWB_OBJECT_EDITOR::ApplyFormattedStringPage(UI_WINDOW_OBJECT *object)
{
    auto *field = dynamic_cast<UIW_FORMATTED_STRING *>(object);
    if (!field) return 0;
    const OWN_COPIES own(*field);
    TYPED_TEXT typed;
    ReadTyped(*this, FORMATTED_TEXT, typed);
    // The mask and the delete text are read into buffers of their own and then replace
    // the field's: a longer mask must never run past the old ones.
    TRV_ICHAR mask[FORMATTED_BUFFER] = {}, placeholders[FORMATTED_BUFFER] = {};
    // The arrays start with what the field has now. If only the mask is typed, the delete text
    // still holds its present value and can be fitted to the new mask, and the other way round.
    CopyTextWithin(mask, field->editMask ? field->editMask : u"", FORMATTED_BUFFER);
    CopyTextWithin(placeholders, field->deleteText ? field->deleteText : u"", FORMATTED_BUFFER);
    // Both results are taken into variables before they are tested. Put straight into the
    // condition below, a changed text or mask would short-circuit it and the delete text would not
    // be read.
    const bool newMask = ApplyText(FORMATTED_MASK, mask, FORMATTED_BUFFER) != 0;
    const bool newDelete = ApplyText(FORMATTED_DELETE, placeholders, FORMATTED_BUFFER) != 0;
    if (typed.applied || newMask || newDelete)
    {
        // The delete text is as long as the mask: padded with blanks and ended there.
        int length = 0;
        // Both ways of filling mask are bounded by FORMATTED_BUFFER, so the terminator is found
        // inside the array and length is at most MASK_LENGTH. That leaves placeholders[length]
        // within its array too.
        while (mask[length])
            ++length;
        // With a mask of 5 characters and the delete text "ab", the first zero is at index 2, so
        // 2, 3 and 4 become blanks and the terminator goes to 5. The fill overwrites whatever
        // stood behind the old terminator. A longer text such as "abcdefg" needs no blanks and is
        // cut to "abcde".
        for (int index = 0; index < length; ++index)
            if (!placeholders[index])
                for (int pad = index; pad < length; ++pad)
                    placeholders[pad] = u' ';
        placeholders[length] = 0;
        // Both buffers are made before either old one is freed. The mask and the delete text must
        // match in length, so they are replaced together or not at all; if one allocation fails,
        // the field keeps its old pair.
        TRV_ICHAR *newMaskBuffer = FormattedBuffer(mask), *newDeleteBuffer = FormattedBuffer(placeholders);
        if (newMaskBuffer && newDeleteBuffer)
        {
            // The field owns both texts as arrays made with new[], and takes over the new ones
            // without a copy. They must not be freed here afterwards.
            delete[] field->editMask;
            delete[] field->deleteText;
            field->editMask = newMaskBuffer;
            field->deleteText = newDeleteBuffer;
        }
        else
        {
            // One of the two may be null here, which delete[] accepts.
            delete[] newMaskBuffer;
            delete[] newDeleteBuffer;
        }
        // Without a new text the current one is shown through the new mask.
        if (typed.applied)
            field->SetText(typed.Text());
        else
        {
            // The text is copied out first, so that SetText does not read from the field's own
            // storage while the field writes to it. This also runs when the exchange failed, in
            // which case the text is set again through the old mask.
            TRV_ICHAR current[FORMATTED_BUFFER] = {};
            CopyTextWithin(current, field->GetText(true), FORMATTED_BUFFER);
            field->SetText(current);
        }
    }
    // The text, the mask and the delete text are the field's own business.
    std::int16_t changed = TWB_ApplyStringId(*this, FORMATTED_ID, field->stringId);
    changed |= ApplyHelpContext(FORMATTED_HELP, field->helpContext);
    changed |= ApplyFlag(FORMATTED_MARK, field->flags, OBJF_MARK_ON_ENTRY);
    return changed;
}

// ---------------------------------------------------------------------------------------
// Button
// ---------------------------------------------------------------------------------------

namespace
{
constexpr std::uint16_t BUTTON_TEXT = 2, BUTTON_VALUE = 4, BUTTON_BITMAP = 6, BUTTON_ID = 9, BUTTON_HELP = 11;
constexpr std::uint16_t BUTTON_PUSH = 18, BUTTON_RADIO = 20, BUTTON_CHECK = 21;
constexpr std::uint16_t BUTTON_FIXED_HEIGHT = 23, BUTTON_FIT_HEIGHT = 24, BUTTON_THREE_D = 27, BUTTON_FLAT = 26;
constexpr std::uint16_t BUTTON_LATCH = 30, BUTTON_NO_LATCH = 29;
constexpr std::uint16_t BUTTON_ON_RELEASE = 32, BUTTON_ON_PRESS = 33, BUTTON_DOUBLE_CLICK = 34,
                        BUTTON_REPEAT = 35, BUTTON_POST_VALUE = 19, BUTTON_DEFAULT = 37;
} // namespace

// Five of the choices have a box that stands for no bit: push, fixed height, three-D, latch and
// on-release. Such a box is shown when the bits of its rivals are all clear, so each of those
// calls masks the flags down to the rivals first.
void TWB_OBJECT_EDITOR::FillButtonPage(UI_WINDOW_OBJECT *object)
{
    // The second word differs from the string page's. 0x164F has 0x0400 and 0x0008, so
    // non-selectable and no-copy can be used, but it lacks 0x0100, 0x0080 and 0x0010, so the
    // advanced page disables FLAG_0100, start-empty and view-only for buttons.
    TWB_SetCapabilities(*this, 0x0007, 0x164F, 0x3402);
    auto *button = dynamic_cast<UIW_BUTTON *>(object);
    if (!button) return;
    const std::uint16_t flags = button->buttonFlags;
    ShowText(BUTTON_TEXT, button->text);
    ShowValue(BUTTON_VALUE, button->value);
    ShowImages(BUTTON_BITMAP, button->bitmapName, ID_STORED_BITMAP);
    ShowText(BUTTON_ID, button->stringId);
    ShowHelpContexts(BUTTON_HELP, button->helpContext);
    ShowFlag(BUTTON_PUSH, 0, flags & (BTF_CHECK_BOX | BTF_RADIO_BUTTON));
    ShowFlag(BUTTON_RADIO, BTF_RADIO_BUTTON, flags);
    ShowFlag(BUTTON_CHECK, BTF_CHECK_BOX, flags);
    ShowFlag(BUTTON_FIXED_HEIGHT, 0, flags & BTF_FIT_HEIGHT);
    ShowFlag(BUTTON_FIT_HEIGHT, BTF_FIT_HEIGHT, flags);
    ShowFlag(BUTTON_THREE_D, 0, flags & BTF_FLAT);
    ShowFlag(BUTTON_FLAT, BTF_FLAT, flags);
    ShowFlag(BUTTON_LATCH, 0, flags & BTF_NO_LATCH);
    ShowFlag(BUTTON_NO_LATCH, BTF_NO_LATCH, flags);
    // Three bits compete with on-release. With just BTF_REPEAT_WHILE_HELD set the masked value is
    // not 0, so this box is not selected and the repeat box is.
    ShowFlag(BUTTON_ON_RELEASE, 0, flags & (BTF_SELECT_ON_PRESS | BTF_REPEAT_WHILE_HELD | BTF_ACT_ON_DOUBLE_CLICK));
    ShowFlag(BUTTON_ON_PRESS, BTF_SELECT_ON_PRESS, flags);
    ShowFlag(BUTTON_DOUBLE_CLICK, BTF_ACT_ON_DOUBLE_CLICK, flags);
    ShowFlag(BUTTON_REPEAT, BTF_REPEAT_WHILE_HELD, flags);
    ShowFlag(BUTTON_POST_VALUE, BTF_POST_VALUE, flags);
    ShowFlag(BUTTON_DEFAULT, BTF_DEFAULT_BUTTON, flags);
}

// A new text is not reported in the answer, since the button is brought up to date by SetOwnText
// at once. The value, image, help context and flags do set it, because the object has to take
// those settings again.
std::int16_t TWB_OBJECT_EDITOR::ApplyButtonPage(UI_WINDOW_OBJECT *object)
{
    auto *button = dynamic_cast<UIW_BUTTON *>(object);
    if (!button) return 0;
    // A new text only needs its hot key and a repaint, which SetOwnText gives it; the copy
    // is the button's own also where its record says the text is a caller's buffer.
    TYPED_TEXT typed;
    ReadTyped(*this, BUTTON_TEXT, typed);
    if (typed.applied) button->SetOwnText(typed.Text());

    std::int16_t changed = 0;
    // ApplyValue works on a local, so the button's value is written only once a new one has been
    // taken.
    std::int16_t value = button->value;
    if (ApplyValue(BUTTON_VALUE, value))
    {
        button->value = value;
        changed = 1;
    }
    changed |= ApplyImage(BUTTON_BITMAP, button->bitmapName, ID_STORED_BITMAP);
    changed |= TWB_ApplyStringId(*this, BUTTON_ID, button->stringId);
    changed |= ApplyHelpContext(BUTTON_HELP, button->helpContext);
    // A reference, so each ApplyFlag below writes straight into the button. The boxes that stand
    // for no bit are not applied; choosing push, for example, works by the radio and check calls
    // each clearing their own bit.
    std::uint16_t &flags = button->buttonFlags;
    changed |= ApplyFlag(BUTTON_POST_VALUE, flags, BTF_POST_VALUE);
    changed |= ApplyFlag(BUTTON_RADIO, flags, BTF_RADIO_BUTTON);
    changed |= ApplyFlag(BUTTON_CHECK, flags, BTF_CHECK_BOX);
    if (ApplyFlag(BUTTON_FIT_HEIGHT, flags, BTF_FIT_HEIGHT))
    {
        // One text line high again, whichever way the height went, at the edge that set-up
        // keeps: the top of a button a group or tool bar places from its top on the
        // graphics display, else the bottom.
        if (const UI_SCREEN *display = UI_WINDOW_OBJECT::display)
        {
            UI_RECT &region = button->relativeRegion;
            // The height of one text line without the spacing above and below. With a cell height
            // of 20 and spaces of 2 and 2, line is 16. Region edges are inclusive, hence the 1: a
            // top of 100 gives a bottom of 115, and a bottom of 115 gives a top of 100.
            const int line = display->cellHeight - display->spaceAbove - display->spaceBelow;
            if (!display->textMode && button->GrowsDown())
                region.bottom = static_cast<std::int16_t>(region.top + line - 1);
            else
                region.top = static_cast<std::int16_t>(region.bottom - line + 1);
        }
        // Set outside the display test: without a display the region stays as it is, but the flag
        // has changed and the object must still take it.
        changed = 1;
    }
    changed |= ApplyFlag(BUTTON_FLAT, flags, BTF_FLAT);
    changed |= ApplyFlag(BUTTON_NO_LATCH, flags, BTF_NO_LATCH);
    changed |= ApplyFlag(BUTTON_ON_PRESS, flags, BTF_SELECT_ON_PRESS);
    changed |= ApplyFlag(BUTTON_DOUBLE_CLICK, flags, BTF_ACT_ON_DOUBLE_CLICK);
    changed |= ApplyFlag(BUTTON_REPEAT, flags, BTF_REPEAT_WHILE_HELD);
    changed |= ApplyFlag(BUTTON_DEFAULT, flags, BTF_DEFAULT_BUTTON);
    return changed;
}

// ---------------------------------------------------------------------------------------
// Prompt
// ---------------------------------------------------------------------------------------

namespace
{
constexpr std::uint16_t PROMPT_TEXT = 2, PROMPT_ID = 4;
} // namespace

void TWB_OBJECT_EDITOR::FillPromptPage(UI_WINDOW_OBJECT *object)
{
    // A prompt that is a list's item can be dragged and dropped like one.
    const bool listItem = object && object->parent && object->parent->IsKindOf(ID_LIST);
    // 0x0003 lacks 0x0004, so the advanced page disables the user function and shows it empty. In
    // 0x1047 none of the bits that page tests is set. A list item's 0x3400 enables drag move, drag
    // copy and drop target but not never-current, which needs 0x0002.
    TWB_SetCapabilities(*this, 0x0003, 0x1047, listItem ? 0x3400 : 0);
    auto *prompt = dynamic_cast<UIW_PROMPT *>(object);
    if (!prompt) return;
    ShowText(PROMPT_TEXT, prompt->text);
    ShowText(PROMPT_ID, prompt->stringId);
}

// The answer reports the string id alone. The text goes to the prompt through SetOwnText and needs
// no further settings, so typing only a text answers 0.
std::int16_t TWB_OBJECT_EDITOR::ApplyPromptPage(UI_WINDOW_OBJECT *object)
{
    auto *prompt = dynamic_cast<UIW_PROMPT *>(object);
    if (!prompt) return 0;
    TYPED_TEXT typed;
    ReadTyped(*this, PROMPT_TEXT, typed);
    if (typed.applied) prompt->SetOwnText(typed.Text());
    return TWB_ApplyStringId(*this, PROMPT_ID, prompt->stringId);
}

// ---------------------------------------------------------------------------------------
// Range bounds
// ---------------------------------------------------------------------------------------

namespace
{

// What follows a bound's value: spaces at most.
bool OnlySpaces(const TRV_ICHAR *rest)
{
    // A null rest, which a reader can be left with when its end pointer was not set, fails. "12  "
    // passes because its rest is two spaces; "12 a" fails at the letter. Tabs are not skipped.
    while (rest && *rest == u' ')
        ++rest;
    return rest && *rest == 0;
}

// The bound is read as 32 bits and then held against the 16-bit range of the field's value: 32767
// passes, 40000 is refused instead of being cut down. An end still at the start means no number
// was found, so an empty bound fails.
bool IntegerBoundReads(const TRV_ICHAR *bound)
{
    const TRV_ICHAR *end = nullptr;
    const std::int32_t value = TextToLong(bound, &end, 10);
    return end != bound && OnlySpaces(end) && value >= INT16_MIN && value <= INT16_MAX;
}

// The number itself is dropped; what counts is where reading stopped. "9.5 " passes, "9.5x" fails
// on its rest, and a bound with no number at its start fails because the end has not moved.
bool RealBoundReads(const TRV_ICHAR *bound)
{
    const TRV_ICHAR *end = nullptr;
    TextToDouble(bound, &end);
    return end != bound && OnlySpaces(end);
}

// The neutral form of a big number: a sign, digits and one point; the parser itself skips
// whatever is no digit.
bool BignumBoundReads(const TRV_ICHAR *bound)
{
    // The shape is checked by hand before the parser runs, since "12a" would otherwise read as 12.
    // The scan takes leading spaces, one sign, then digits with at most one point. "1.2.3" stops
    // at its second point and fails on the rest; "." and "-" fail for want of a digit, as does "-
    // 5", where a space follows the sign.
    const TRV_ICHAR *at = bound;
    while (*at == u' ')
        ++at;
    if (*at == u'-' || *at == u'+') ++at;
    bool digits = false, point = false;
    for (; (*at >= u'0' && *at <= u'9') || (*at == u'.' && !point); ++at)
        if (*at == u'.')
            point = true;
        else
            digits = true;
    if (!digits || !OnlySpaces(at)) return false;
    TRV_DECIMAL number;
    // The guard is tied to number and has to be alive while Parse runs, so it is declared between
    // the two. Parse gets the bound from its start, sign and spaces included, and answers 0 for a
    // number it took.
    UI_NEUTRAL_TEXT<TRV_DECIMAL> inNeutral(number);
    return number.Parse(bound) == 0;
}

// There is no scan of the rest here as there is for numbers: the parser's verdict decides alone,
// and any status other than DATE_OK refuses the bound. The guard must stand before the call for
// the bound to be read in the neutral form.
bool DateBoundReads(const TRV_ICHAR *bound)
{
    TRV_CALENDAR_DATE value;
    UI_NEUTRAL_TEXT<TRV_CALENDAR_DATE> inNeutral(value);
    return value.Parse(bound, 0) == DATE_OK;
}

bool TimeBoundReads(const TRV_ICHAR *bound)
{
    TRV_TIME value;
    UI_NEUTRAL_TEXT<TRV_TIME> inNeutral(value);
    return value.Parse(bound, 0) == TIME_OK;
}

// A range of dates or times, as its bounds are written.
template <typename VALUE> std::u16string ExampleRange(VALUE low, VALUE high)
{
    // The loop goes over pointers to the two parameters, which are copies, so the guard acts on
    // them and not on the caller's values. The address comparison puts ".." after the first value
    // only. The text starts empty for each value, so nothing is carried over from the one before.
    std::u16string range;
    for (VALUE *value : {&low, &high})
    {
        UI_NEUTRAL_TEXT<VALUE> inNeutral(*value);
        TRV_ICHAR text[TRV_DATE_TEXT_SIZE] = u"";
        value->Export(text, TRV_DATE_TEXT_SIZE, 0);
        range += text;
        if (value == &low) range += u"..";
    }
    return range;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Integer
// ---------------------------------------------------------------------------------------

namespace
{
constexpr std::uint16_t INTEGER_VALUE = 2, INTEGER_RANGE = 4, INTEGER_ID = 6, INTEGER_HELP = 8,
                        INTEGER_MARK = 15;
} // namespace

void TWB_OBJECT_EDITOR::FillIntegerPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 0x0007, 0x1FDF, 0x3402);
    auto *integer = dynamic_cast<UIW_INTEGER *>(object);
    if (!integer) return;
    ShowValue(INTEGER_VALUE, integer->value ? *integer->value : std::int16_t{0});
    ShowText(INTEGER_RANGE, integer->range);
    ShowText(INTEGER_ID, integer->stringId);
    ShowHelpContexts(INTEGER_HELP, integer->helpContext);
    ShowFlag(INTEGER_MARK, OBJF_MARK_ON_ENTRY, integer->flags);
}

// Everything that can be typed here counts as a change, the value included. The value is applied
// before the range, so both can be changed in one go.
std::int16_t TWB_OBJECT_EDITOR::ApplyIntegerPage(UI_WINDOW_OBJECT *object)
{
    auto *integer = dynamic_cast<UIW_INTEGER *>(object);
    if (!integer) return 0;
    const OWN_COPIES own(*integer);
    std::int16_t changed = 0;
    std::int16_t value = integer->value ? *integer->value : 0;
    if (ApplyValue(INTEGER_VALUE, value))
    {
        // This is the address of a local that is gone when the method returns. The field may take
        // it only because own has cleared OBJF_USER_BUFFER, which makes the field copy the number.
        integer->SetValue(&value);
        changed = 1;
    }
    // IntegerBoundReads judges one bound at a time; the last argument is a sample of the whole
    // form. Two dots join the bounds of a range and a slash separates ranges, so the sample means
    // 1 to 10 and 20 to 30.
    changed |= TWB_ApplyRange(*this, INTEGER_RANGE, integer->range, IntegerBoundReads, u"1..10/20..30");
    changed |= TWB_ApplyStringId(*this, INTEGER_ID, integer->stringId);
    changed |= ApplyHelpContext(INTEGER_HELP, integer->helpContext);
    changed |= ApplyFlag(INTEGER_MARK, integer->flags, OBJF_MARK_ON_ENTRY);
    return changed;
}

// ---------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------

namespace
{
constexpr std::uint16_t TEXT_TEXT = 2, TEXT_MAX_LENGTH = 4, TEXT_ID = 6, TEXT_HELP = 8, TEXT_VERTICAL = 15,
                        TEXT_HORIZONTAL = 16, TEXT_NO_WRAP = 18, TEXT_MARK = 98;
constexpr std::uint16_t SCROLL_CORNER = 0x0001, SCROLL_VERTICAL = 0x0002, SCROLL_HORIZONTAL = 0x0004;

// Finds one of the window's objects by its number id. The query is given the address of the
// parameter, which is valid for the duration of the call. Callers must test the answer for null,
// as a text may have no such bar.
UI_WINDOW_OBJECT *SupportOf(UIW_WINDOW &window, TRV_NUMBERID numberId)
{
    return static_cast<UI_WINDOW_OBJECT *>(window.Query(QUERY_FIND_NUMBER_ID, &numberId));
}
} // namespace

void TWB_OBJECT_EDITOR::FillTextPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 0x0007, 0x1FDF, 0x3402);
    auto *text = dynamic_cast<UIW_TEXT *>(object);
    if (!text) return;
    ShowText(TEXT_TEXT, text->GetText());
    ShowValue(TEXT_MAX_LENGTH, text->maxLength);
    ShowText(TEXT_ID, text->stringId);
    ShowHelpContexts(TEXT_HELP, text->helpContext);
    ShowScrollBar(TEXT_VERTICAL, text, SCROLL_VERTICAL);
    ShowScrollBar(TEXT_HORIZONTAL, text, SCROLL_HORIZONTAL);
    ShowFlag(TEXT_NO_WRAP, 0x0001, text->windowFlags);
    ShowFlag(TEXT_MARK, OBJF_MARK_ON_ENTRY, text->flags);
}

// The text and length follow the string page's rules, and so does the guard. The scroll bars need
// more: a change to either one can make the corner appear or vanish, so the whole set is taken out
// and put back.
std::int16_t TWB_OBJECT_EDITOR::ApplyTextPage(UI_WINDOW_OBJECT *object)
{
    auto *text = dynamic_cast<UIW_TEXT *>(object);
    if (!text) return 0;
    const OWN_COPIES own(*text);
    const std::int16_t maxLength = ReadMaxLength(*this, TEXT_MAX_LENGTH);
    TYPED_TEXT typed;
    ReadTyped(*this, TEXT_TEXT, typed);
    if (typed.applied || maxLength != -1) text->SetText(typed.applied ? typed.Text() : nullptr, maxLength);

    std::int16_t changed = TWB_ApplyStringId(*this, TEXT_ID, text->stringId);
    changed |= ApplyHelpContext(TEXT_HELP, text->helpContext);
    // Both boxes are applied before the result is tested, so that one rebuild serves both changes
    // and sees the final set of bars.
    std::int16_t bars = ApplyScrollBar(TEXT_VERTICAL, text, SCROLL_VERTICAL);
    bars |= ApplyScrollBar(TEXT_HORIZONTAL, text, SCROLL_HORIZONTAL);
    if (bars)
    {
        // The corner belongs where both bars meet; the bars go back in the order the
        // text lays them out: corner, vertical, horizontal.
        UI_WINDOW_OBJECT *corner = SupportOf(*text, NUMID_C_SCROLL);
        UI_WINDOW_OBJECT *vertical = SupportOf(*text, NUMID_VT_SCROLL);
        UI_WINDOW_OBJECT *horizontal = SupportOf(*text, NUMID_HZ_SCROLL);
        for (UI_WINDOW_OBJECT *bar : {corner, vertical, horizontal})
            if (bar) text->RemoveObject(bar);
        if (corner)
        {
            // Must come before the delete, while the pointer still names a live object. The
            // pointer is then cleared, or the loop that adds the bars would hand the deleted
            // corner back to the text.
            TWB_ObjectGoing(corner, this);
            delete corner;
            corner = nullptr;
        }
        // With one bar or none there is no corner. If memory runs out the corner stays null as
        // well, and the loop below adds the two bars without it.
        if (vertical && horizontal)
            corner = new (std::nothrow) UIW_SCROLL_BAR(0, 0, 0, 0, SCROLL_CORNER, 0x0224);
        for (UI_WINDOW_OBJECT *bar : {corner, vertical, horizontal})
            if (bar) text->AddObject(bar);
        changed = 1;
    }
    changed |= ApplyFlag(TEXT_NO_WRAP, text->windowFlags, 0x0001);
    changed |= ApplyFlag(TEXT_MARK, text->flags, OBJF_MARK_ON_ENTRY);
    return changed;
}

// ---------------------------------------------------------------------------------------
// Date
// ---------------------------------------------------------------------------------------

namespace
{
constexpr std::uint16_t DATE_VALUE = 2, DATE_RANGE = 4, DATE_ID = 6, DATE_HELP = 8, DATE_MARK = 23;
constexpr std::uint16_t DATE_LOCALE_SEPARATOR = 25, DATE_LOCALE_ORDER = 29;

// The date flags' check boxes, in the order they are shown and applied.
struct FLAG_FIELD
{
    // The number of the box on the page, paired with the bit it stands for. Fill and apply walk
    // the same tables, so a row added to a table is both shown and written back.
    std::uint16_t numberId;
    std::uint16_t flag;
};
const FLAG_FIELD dateFlagFields[] = {
    {15, DATEF_SHORT_WEEKDAY}, {16, DATEF_WEEKDAY}, {17, DATEF_SHORT_MONTH}, {18, DATEF_MONTH_NAME},
    {19, DATEF_SHORT_YEAR},    {20, DATEF_UPPER},   {21, DATEF_ZERO_FILL},   {22, DATEF_EMPTY_TODAY},
};
const FLAG_FIELD dateSeparatorFields[] = {{26, DATEF_DASH}, {27, DATEF_SLASH}};
const FLAG_FIELD dateOrderFields[] = {{31, DATEF_YMD}, {30, DATEF_DMY}, {32, DATEF_MILITARY}, {33, DATEF_MDY}};
} // namespace

// A field without a date leaves the value field unwritten, unlike the integer page, which shows 0.
// The two locale boxes stand for no bit and are shown when none of the separator bits, or none of
// the order bits, is set.
void TWB_OBJECT_EDITOR::FillDatePage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 0x0007, 0x1FDF, 0x3402);
    auto *date = dynamic_cast<UIW_DATE *>(object);
    if (!date) return;
    const std::uint16_t flags = date->dateFlags;
    if (date->date) ShowValue(DATE_VALUE, *date->date);
    ShowText(DATE_RANGE, date->range);
    ShowText(DATE_ID, date->stringId);
    ShowHelpContexts(DATE_HELP, date->helpContext);
    for (const FLAG_FIELD &field : dateFlagFields)
        ShowFlag(field.numberId, field.flag, flags);
    ShowFlag(DATE_LOCALE_SEPARATOR, 0, flags & (DATEF_DASH | DATEF_SLASH));
    for (const FLAG_FIELD &field : dateSeparatorFields)
        ShowFlag(field.numberId, field.flag, flags);
    ShowFlag(DATE_LOCALE_ORDER, 0, flags & (DATEF_MDY | DATEF_DMY | DATEF_YMD | DATEF_MILITARY));
    for (const FLAG_FIELD &field : dateOrderFields)
        ShowFlag(field.numberId, field.flag, flags);
    ShowFlag(DATE_MARK, OBJF_MARK_ON_ENTRY, date->flags);
}

// The value is settled first, then the range, then the flags. The flags come after the value
// because they decide the form in which it is shown, and a changed form makes the field show it
// again.
std::int16_t TWB_OBJECT_EDITOR::ApplyDatePage(UI_WINDOW_OBJECT *object)
{
    auto *date = dynamic_cast<UIW_DATE *>(object);
    if (!date) return 0;
    const OWN_COPIES own(*date);
    std::int16_t changed = 0;
    // Holds the field's date, or a default one where it has none, and is replaced if a date was
    // typed. It is kept to the end because the flags may require it to be set once more.
    TRV_CALENDAR_DATE value = date->date ? *date->date : TRV_CALENDAR_DATE();
    if (ApplyValue(DATE_VALUE, value))
    {
        date->SetValue(&value);
        changed = 1;
    }
    // The sample is built in the same form in which the bounds are read. The string behind c_str()
    // is a temporary that lives to the end of this whole expression, so the pointer is good for
    // this call and must not be kept.
    changed |=
        TWB_ApplyRange(*this, DATE_RANGE, date->range, DateBoundReads,
                       ExampleRange(TRV_CALENDAR_DATE(1994, 1, 1), TRV_CALENDAR_DATE(1994, 12, 31)).c_str());
    changed |= TWB_ApplyStringId(*this, DATE_ID, date->stringId);
    changed |= ApplyHelpContext(DATE_HELP, date->helpContext);
    // Taken before the three loops and compared after them, so only the net result counts. A bit
    // that is cleared by one box and set again by a later one does not make the field show its
    // date again.
    const std::uint16_t oldFlags = date->dateFlags;
    for (const FLAG_FIELD &field : dateFlagFields)
        changed |= ApplyFlag(field.numberId, date->dateFlags, field.flag);
    for (const FLAG_FIELD &field : dateSeparatorFields)
        changed |= ApplyFlag(field.numberId, date->dateFlags, field.flag);
    for (const FLAG_FIELD &field : dateOrderFields)
        changed |= ApplyFlag(field.numberId, date->dateFlags, field.flag);
    // The field stores its text as shown: a new form shows the same date again.
    if (date->dateFlags != oldFlags) date->SetValue(&value);
    changed |= ApplyFlag(DATE_MARK, date->flags, OBJF_MARK_ON_ENTRY);
    return changed;
}

// ---------------------------------------------------------------------------------------
// Time
// ---------------------------------------------------------------------------------------

namespace
{
constexpr std::uint16_t TIME_VALUE = 2, TIME_RANGE = 4, TIME_ID = 6, TIME_HELP = 8, TIME_MARK = 23;
constexpr std::uint16_t TIME_AS_EXPORTED = 96, TIME_LOCALE_SEPARATOR = 25, TIME_LOCALE_HOURS = 29;

const FLAG_FIELD timeFlagFields[] = {
    {15, TIMEF_HUNDREDTHS}, {16, TIMEF_SECONDS},   {17, TIMEF_NO_MINUTES},
    {18, TIMEF_NO_HOURS},   {21, TIMEF_ZERO_FILL}, {22, TIMEF_EMPTY_NOW},
};
const FLAG_FIELD timeCaseFields[] = {{19, TIMEF_LOWER}, {20, TIMEF_UPPER}};
const FLAG_FIELD timeSeparatorFields[] = {{26, TIMEF_NO_SEPARATOR}, {27, TIMEF_COLON}};
const FLAG_FIELD timeHourFields[] = {{31, TIMEF_12_HOUR}, {30, TIMEF_24_HOUR}};
} // namespace

// Three boxes stand for no bit here: case as exported, the locale's separator and the locale's
// hours. Each is given the flags masked to its own rivals, so that seconds or zero fill, for
// example, do not count against it.
void TWB_OBJECT_EDITOR::FillTimePage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 0x0007, 0x1FDF, 0x3402);
    auto *time = dynamic_cast<UIW_TIME *>(object);
    if (!time) return;
    const std::uint16_t flags = time->timeFlags;
    if (time->time) ShowValue(TIME_VALUE, *time->time);
    ShowText(TIME_RANGE, time->range);
    ShowText(TIME_ID, time->stringId);
    ShowHelpContexts(TIME_HELP, time->helpContext);
    for (const FLAG_FIELD &field : timeFlagFields)
        ShowFlag(field.numberId, field.flag, flags);
    ShowFlag(TIME_AS_EXPORTED, 0, flags & (TIMEF_UPPER | TIMEF_LOWER));
    for (const FLAG_FIELD &field : timeCaseFields)
        ShowFlag(field.numberId, field.flag, flags);
    ShowFlag(TIME_LOCALE_SEPARATOR, 0, flags & (TIMEF_COLON | TIMEF_NO_SEPARATOR));
    for (const FLAG_FIELD &field : timeSeparatorFields)
        ShowFlag(field.numberId, field.flag, flags);
    ShowFlag(TIME_LOCALE_HOURS, 0, flags & (TIMEF_12_HOUR | TIMEF_24_HOUR));
    for (const FLAG_FIELD &field : timeHourFields)
        ShowFlag(field.numberId, field.flag, flags);
    ShowFlag(TIME_MARK, OBJF_MARK_ON_ENTRY, time->flags);
}

// Follows the same order as the date page: value, range, flags, then the value again if its form
// changed. The mark-on-entry bit lies in flags and not in timeFlags, so it is applied after the
// comparison without any effect on it.
std::int16_t TWB_OBJECT_EDITOR::ApplyTimePage(UI_WINDOW_OBJECT *object)
{
    auto *time = dynamic_cast<UIW_TIME *>(object);
    if (!time) return 0;
    const OWN_COPIES own(*time);
    std::int16_t changed = 0;
    TRV_TIME value = time->time ? *time->time : TRV_TIME();
    if (ApplyValue(TIME_VALUE, value))
    {
        time->SetValue(&value);
        changed = 1;
    }
    changed |= TWB_ApplyRange(*this, TIME_RANGE, time->range, TimeBoundReads,
                              ExampleRange(TRV_TIME(8, 0), TRV_TIME(17, 30)).c_str());
    changed |= TWB_ApplyStringId(*this, TIME_ID, time->stringId);
    changed |= ApplyHelpContext(TIME_HELP, time->helpContext);
    const std::uint16_t oldFlags = time->timeFlags;
    for (const FLAG_FIELD &field : timeFlagFields)
        changed |= ApplyFlag(field.numberId, time->timeFlags, field.flag);
    for (const FLAG_FIELD &field : timeCaseFields)
        changed |= ApplyFlag(field.numberId, time->timeFlags, field.flag);
    for (const FLAG_FIELD &field : timeSeparatorFields)
        changed |= ApplyFlag(field.numberId, time->timeFlags, field.flag);
    for (const FLAG_FIELD &field : timeHourFields)
        changed |= ApplyFlag(field.numberId, time->timeFlags, field.flag);
    // value is the typed time if one was taken, else the one the field had, so a change of form
    // alone does not alter the time. When both were changed the field is set twice, the second
    // time in the new form.
    if (time->timeFlags != oldFlags) time->SetValue(&value);
    changed |= ApplyFlag(TIME_MARK, time->flags, OBJF_MARK_ON_ENTRY);
    return changed;
}

// ---------------------------------------------------------------------------------------
// Big number and real
// ---------------------------------------------------------------------------------------

namespace
{
constexpr std::uint16_t BIGNUM_VALUE = 3, BIGNUM_RANGE = 7, BIGNUM_ID = 9, BIGNUM_HELP = 11,
                        BIGNUM_DECIMALS = 5, BIGNUM_MARK = 113;
const FLAG_FIELD bignumFlagFields[] = {
    {18, NMF_CURRENCY}, {19, NMF_PARENTHESES}, {20, NMF_GROUPING}, {21, NMF_PERCENT}};
constexpr std::uint16_t REAL_VALUE = 2, REAL_RANGE = 4, REAL_ID = 6, REAL_HELP = 8, REAL_DIGITS = 115,
                        REAL_EXPONENT = 117, REAL_MARK = 15;

// The number flags' high byte holds a count plus 1, 0 for the default form: the page
// shows the count, -1 for the default.
std::int16_t CountOf(std::uint16_t numberFlags)
{
    // 0x0300 gives 2, 0x0100 gives 0 and a high byte of 0 gives -1. The shift drops the low byte,
    // where the other number flags kept by ApplyCount lie.
    return static_cast<std::int16_t>((numberFlags >> 8) - 1);
}

// The inverse of CountOf. A typed 2 is stored as 3, giving 0x0300 above the old low byte, and a
// typed -1 is stored as 0, the default form. The mask with 0xFF keeps a count that is too large
// from reaching beyond its byte.
std::int16_t ApplyCount(TWB_OBJECT_EDITOR &editor, std::uint16_t numberId, std::uint16_t &numberFlags)
{
    std::int16_t count = CountOf(numberFlags);
    if (!editor.ApplyValue(numberId, count)) return 0;
    numberFlags = static_cast<std::uint16_t>((numberFlags & 0x00FF) | (((count + 1) & 0xFF) << 8));
    return 1;
}
} // namespace

void TWB_OBJECT_EDITOR::FillBignumPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 0x0007, 0x1FDF, 0x3402);
    auto *number = dynamic_cast<UIW_BIGNUM *>(object);
    if (!number) return;
    if (number->value) ShowValue(BIGNUM_VALUE, *number->value);
    ShowText(BIGNUM_RANGE, number->range);
    ShowText(BIGNUM_ID, number->stringId);
    ShowHelpContexts(BIGNUM_HELP, number->helpContext);
    ShowValue(BIGNUM_DECIMALS, CountOf(number->numberFlags));
    ShowFlag(BIGNUM_MARK, OBJF_MARK_ON_ENTRY, number->flags);
    for (const FLAG_FIELD &field : bignumFlagFields)
        ShowFlag(field.numberId, field.flag, number->numberFlags);
}

// The decimals and the check boxes share numberFlags, so one comparison after both decides whether
// the number is shown again. Mark-on-entry lies in flags, a different word, and does not cause
// that.
std::int16_t TWB_OBJECT_EDITOR::ApplyBignumPage(UI_WINDOW_OBJECT *object)
{
    auto *number = dynamic_cast<UIW_BIGNUM *>(object);
    if (!number) return 0;
    const OWN_COPIES own(*number);
    std::int16_t changed = 0;
    TRV_DECIMAL value;
    if (number->value) TRV_DECIMAL::CopyValue(value, *number->value);
    if (ApplyValue(BIGNUM_VALUE, value))
    {
        number->SetValue(&value);
        changed = 1;
    }
    changed |= TWB_ApplyRange(*this, BIGNUM_RANGE, number->range, BignumBoundReads, u"0..999.99/1000..5000");
    changed |= TWB_ApplyStringId(*this, BIGNUM_ID, number->stringId);
    changed |= ApplyHelpContext(BIGNUM_HELP, number->helpContext);
    const std::uint16_t oldFlags = number->numberFlags;
    changed |= ApplyCount(*this, BIGNUM_DECIMALS, number->numberFlags);
    changed |= ApplyFlag(BIGNUM_MARK, number->flags, OBJF_MARK_ON_ENTRY);
    for (const FLAG_FIELD &field : bignumFlagFields)
        changed |= ApplyFlag(field.numberId, number->numberFlags, field.flag);
    if (number->numberFlags != oldFlags) number->SetValue(&value);
    return changed;
}

void TWB_OBJECT_EDITOR::FillRealPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 0x0007, 0x1FDF, 0x3402);
    auto *real = dynamic_cast<UIW_REAL *>(object);
    if (!real) return;
    ShowValue(REAL_VALUE, real->value ? *real->value : 0.0);
    ShowText(REAL_RANGE, real->range);
    ShowText(REAL_ID, real->stringId);
    ShowHelpContexts(REAL_HELP, real->helpContext);
    ShowValue(REAL_DIGITS, CountOf(real->numberFlags));
    ShowFlag(REAL_EXPONENT, NMF_EXPONENT, real->numberFlags);
    ShowFlag(REAL_MARK, OBJF_MARK_ON_ENTRY, real->flags);
}

// As on the other number pages, the value is read before the digits and the exponent flag, which
// govern its form. If either changes, the same value is set again so that the shown text follows.
std::int16_t TWB_OBJECT_EDITOR::ApplyRealPage(UI_WINDOW_OBJECT *object)
{
    auto *real = dynamic_cast<UIW_REAL *>(object);
    if (!real) return 0;
    const OWN_COPIES own(*real);
    std::int16_t changed = 0;
    double value = real->value ? *real->value : 0.0;
    if (ApplyValue(REAL_VALUE, value))
    {
        real->SetValue(&value);
        changed = 1;
    }
    changed |= TWB_ApplyRange(*this, REAL_RANGE, real->range, RealBoundReads, u"0.5..9.5/10..20");
    changed |= TWB_ApplyStringId(*this, REAL_ID, real->stringId);
    changed |= ApplyHelpContext(REAL_HELP, real->helpContext);
    const std::uint16_t oldFlags = real->numberFlags;
    changed |= ApplyCount(*this, REAL_DIGITS, real->numberFlags);
    changed |= ApplyFlag(REAL_EXPONENT, real->numberFlags, NMF_EXPONENT);
    if (real->numberFlags != oldFlags) real->SetValue(&value);
    changed |= ApplyFlag(REAL_MARK, real->flags, OBJF_MARK_ON_ENTRY);
    return changed;
}

// ---------------------------------------------------------------------------------------
// Group and icon
// ---------------------------------------------------------------------------------------

namespace
{
constexpr std::uint16_t GROUP_TEXT = 2, GROUP_ID = 4, GROUP_HELP = 6, GROUP_AUTO_SELECT = 10,
                        GROUP_MULTI_SELECT = 11, GROUP_NO_WRAP = 90;
constexpr std::uint16_t ICON_TITLE = 2, ICON_IMAGE = 4, ICON_ID = 7, ICON_HELP = 9, ICON_SINGLE_CLICK = 16,
                        ICON_DOUBLE_CLICK = 17;
} // namespace

void TWB_OBJECT_EDITOR::FillGroupPage(UI_WINDOW_OBJECT *object)
{
    // Of the second word's bits that the advanced page tests, 0x1644 has only 0x0400.
    // Non-selectable can be used, while no-copy, start-empty, view-only and support cannot.
    TWB_SetCapabilities(*this, 0x0007, 0x1644, 0x3402);
    auto *group = dynamic_cast<UIW_GROUP *>(object);
    if (!group) return;
    ShowText(GROUP_TEXT, group->text);
    ShowText(GROUP_ID, group->stringId);
    ShowHelpContexts(GROUP_HELP, group->helpContext);
    ShowFlag(GROUP_AUTO_SELECT, WINF_AUTO_SELECT, group->windowFlags);
    ShowFlag(GROUP_MULTI_SELECT, WINF_MULTI_SELECT, group->windowFlags);
    ShowFlag(GROUP_NO_WRAP, WINF_NO_WRAP, group->windowFlags);
}

std::int16_t TWB_OBJECT_EDITOR::ApplyGroupPage(UI_WINDOW_OBJECT *object)
{
    auto *group = dynamic_cast<UIW_GROUP *>(object);
    if (!group) return 0;
    // The caption is the group's own copy, also where its flags say a caller's buffer.
    TYPED_TEXT typed;
    ReadTyped(*this, GROUP_TEXT, typed);
    // The copy itself is passed, null included, where the button page passes Text(). typed still
    // frees it at the end of the method.
    if (typed.applied) group->SetOwnText(typed.copy);
    // Unlike a button's text, a new caption counts as a change that the object must take again.
    std::int16_t changed = typed.applied ? 1 : 0;
    changed |= TWB_ApplyStringId(*this, GROUP_ID, group->stringId);
    changed |= ApplyHelpContext(GROUP_HELP, group->helpContext);
    changed |= ApplyFlag(GROUP_AUTO_SELECT, group->windowFlags, WINF_AUTO_SELECT);
    changed |= ApplyFlag(GROUP_MULTI_SELECT, group->windowFlags, WINF_MULTI_SELECT);
    changed |= ApplyFlag(GROUP_NO_WRAP, group->windowFlags, WINF_NO_WRAP);
    return changed;
}

// Single click has no bit of its own: it is shown when ICF_DOUBLE_CLICK is clear. That is why the
// apply handles the double-click box alone.
void TWB_OBJECT_EDITOR::FillIconPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 0x0007, 0x144F, 0x3402);
    auto *icon = dynamic_cast<UIW_ICON *>(object);
    if (!icon) return;
    ShowText(ICON_TITLE, icon->title);
    ShowImages(ICON_IMAGE, icon->iconName, ID_STORED_ICON);
    ShowText(ICON_ID, icon->stringId);
    ShowHelpContexts(ICON_HELP, icon->helpContext);
    ShowFlag(ICON_SINGLE_CLICK, 0, icon->iconFlags & ICF_DOUBLE_CLICK);
    ShowFlag(ICON_DOUBLE_CLICK, ICF_DOUBLE_CLICK, icon->iconFlags);
}

std::int16_t TWB_OBJECT_EDITOR::ApplyIconPage(UI_WINDOW_OBJECT *object)
{
    auto *icon = dynamic_cast<UIW_ICON *>(object);
    if (!icon) return 0;
    TYPED_TEXT typed;
    ReadTyped(*this, ICON_TITLE, typed);
    // As for the group, the text may be null and stays owned by typed. It too is reported as a
    // change.
    if (typed.applied) icon->SetOwnText(typed.copy);
    std::int16_t changed = typed.applied ? 1 : 0;
    changed |= ApplyImage(ICON_IMAGE, icon->iconName, ID_STORED_ICON);
    changed |= TWB_ApplyStringId(*this, ICON_ID, icon->stringId);
    changed |= ApplyHelpContext(ICON_HELP, icon->helpContext);
    changed |= ApplyFlag(ICON_DOUBLE_CLICK, icon->iconFlags, ICF_DOUBLE_CLICK);
    return changed;
}

// ---------------------------------------------------------------------------------------
// The frame objects: border, maximize, minimize and system button, title
// ---------------------------------------------------------------------------------------

namespace
{
constexpr std::uint16_t FRAME_ID = 2, SYSTEM_STANDARD_MENU = 5, TITLE_TEXT = 2, TITLE_ID = 4;
// The longest title the page takes, as much as a notebook's tab shows.
constexpr int TITLE_CAPACITY = 256;
} // namespace

void TWB_OBJECT_EDITOR::FillBorderPage(UI_WINDOW_OBJECT *object)
{
    // With all three words 0 the advanced page disables the user function, the selectability
    // choices, drag and drop, and the flag boxes including support. The number id and the derived
    // class do not depend on these words; they follow the object's number id and its parent.
    TWB_SetCapabilities(*this, 0, 0, 0);
    if (object) ShowText(FRAME_ID, object->stringId);
}

// The string id belongs to the base class, so no cast is needed and a null object is the one case
// to rule out. The maximize and minimize buttons are handled in the same way.
std::int16_t TWB_OBJECT_EDITOR::ApplyBorderPage(UI_WINDOW_OBJECT *object)
{
    return object ? TWB_ApplyStringId(*this, FRAME_ID, object->stringId) : 0;
}

void TWB_OBJECT_EDITOR::FillMaximizeButtonPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 0, 0, 0);
    if (object) ShowText(FRAME_ID, object->stringId);
}

std::int16_t TWB_OBJECT_EDITOR::ApplyMaximizeButtonPage(UI_WINDOW_OBJECT *object)
{
    return object ? TWB_ApplyStringId(*this, FRAME_ID, object->stringId) : 0;
}

void TWB_OBJECT_EDITOR::FillMinimizeButtonPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 0, 0, 0);
    if (object) ShowText(FRAME_ID, object->stringId);
}

std::int16_t TWB_OBJECT_EDITOR::ApplyMinimizeButtonPage(UI_WINDOW_OBJECT *object)
{
    return object ? TWB_ApplyStringId(*this, FRAME_ID, object->stringId) : 0;
}

// The one frame button with a setting besides its string id, hence the cast. An object of another
// class leaves the fields unwritten, though the words are set.
void TWB_OBJECT_EDITOR::FillSystemButtonPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 0, 0, 0);
    auto *button = dynamic_cast<UIW_SYSTEM_BUTTON *>(object);
    if (!button) return;
    ShowText(FRAME_ID, button->stringId);
    ShowFlag(SYSTEM_STANDARD_MENU, SYF_STANDARD_MENU, button->systemFlags);
}

std::int16_t TWB_OBJECT_EDITOR::ApplySystemButtonPage(UI_WINDOW_OBJECT *object)
{
    auto *button = dynamic_cast<UIW_SYSTEM_BUTTON *>(object);
    if (!button) return 0;
    std::int16_t changed = TWB_ApplyStringId(*this, FRAME_ID, button->stringId);
    changed |= ApplyFlag(SYSTEM_STANDARD_MENU, button->systemFlags, SYF_STANDARD_MENU);
    return changed;
}

void TWB_OBJECT_EDITOR::FillTitlePage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 0, 0, 0);
    auto *title = dynamic_cast<UIW_TITLE *>(object);
    if (!title) return;
    ShowText(TITLE_TEXT, title->GetText());
    ShowText(TITLE_ID, title->stringId);
}

std::int16_t TWB_OBJECT_EDITOR::ApplyTitlePage(UI_WINDOW_OBJECT *object)
{
    auto *title = dynamic_cast<UIW_TITLE *>(object);
    if (!title) return 0;
    std::int16_t changed = 0;
    // The text is read through a bounded buffer, so that no title grows past what the
    // window's frame and the notebook's tabs take.
    TRV_ICHAR buffer[TITLE_CAPACITY] = {};
    // The buffer starts empty and not with the present title, which is enough because it is used
    // only when the field was changed.
    if (ApplyText(TITLE_TEXT, buffer, TITLE_CAPACITY))
    {
        // A cleared title is passed as null and not as an empty text. The buffer is a local, so
        // the title must have its own copy when this call returns.
        title->SetOwnText(buffer[0] ? buffer : nullptr);
        changed = 1;
    }
    changed |= TWB_ApplyStringId(*this, TITLE_ID, title->stringId);
    return changed;
}
