// Range lists: the messages of the number fields, reading one range, the report of a
// refused value, and whether steps wrap.
//
// Sections:
//   Messages
//   ParseRange
//   Reporting
//   Stepping
#include "controls/range_list.hpp"

#include "foundation/i18n/language.hpp"
#include "foundation/text/string.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/window.hpp"

// ---------------------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------------------

const TRV_BUILTIN_MESSAGE NUMBER_FIELD_MESSAGES[] = {
    {"", -1, ""},
    {"The number %s is invalid.", NUMBER_INVALID, ""},
    {"The number %s is not in the range %s.", NUMBER_OUT_OF_RANGE, ""},
    {"The number %s is less than %s.", NUMBER_LESS_THAN, ""},
    {"The number %s is greater than %s.", NUMBER_GREATER_THAN, ""},
    {nullptr, 0, ""},
};

TRV_LANGUAGE *ObtainClassLanguage(const TRV_ICHAR *className, const TRV_BUILTIN_MESSAGE *table,
                                  TRV_LANGUAGE *held)
{
    TRV_LANGUAGE_MANAGER &manager = TRV_LANGUAGE_MANAGER::Instance();
    // Once per program: the manager keeps the table from the first registration on.
    if (!manager.FindBuiltin(className)) manager.AddBuiltin(className, table);
    // Asked again, the field gives back the object it held.
    TRV_LANGUAGE *obtained = TRV_LANGUAGE_MANAGER::ObtainLanguage(className, nullptr);
    if (held) manager.Release(held);
    return obtained;
}

// ---------------------------------------------------------------------------------------
// ParseRange
// ---------------------------------------------------------------------------------------

namespace
{

// Appends character to a bound of length characters; what does not fit is dropped.
void Keep(TRV_ICHAR *bound, int &length, TRV_ICHAR character)
{
    // Length stops at 63, so the terminator ParseRange writes at bound[length] still fits: of 70
    // characters the first 63 stay.
    if (length < RANGE_BOUND_SIZE - 1) bound[length++] = character;
}

} // namespace

// low and high must each have room for RANGE_BOUND_SIZE characters. For "1..10/20..30" the first
// call gives "1" and "10" and answers the start of "20..30"; the second gives "20" and "30" and
// answers null. A null position gives two empty bounds.
const TRV_ICHAR *UIW_STRING::ParseRange(const TRV_ICHAR *position, TRV_ICHAR *low, TRV_ICHAR *high)
{
    int lowLength = 0, highLength = 0;
    bool twoDots = false;
    if (position)
    {
        for (; *position && *position != u'/'; ++position)
        {
            // A lone dot belongs to the bound: "1.5..2.25" splits into "1.5" and "2.25". Reading
            // position[1] stays inside the text, since position[0] is not its end.
            if (position[0] == u'.' && position[1] == u'.')
            {
                twoDots = true;
                break;
            }
            Keep(low, lowLength, *position);
        }
    }
    low[lowLength] = 0;
    // Without ".." the low bound is copied to the high one, so "7" is tested as 7..7. An empty
    // range, as between two slashes, leaves both bounds empty, and CheckRanges then lets every
    // value pass.
    if (twoDots)
    {
        while (*position == u'.')
            ++position;
        for (; *position && *position != u'/'; ++position)
            Keep(high, highLength, *position);
        high[highLength] = 0;
    }
    else
        CopyText(high, low);
    // A list ending in '/' answers its empty end rather than null, so loops over the ranges must
    // test *position too.
    if (!position || !*position) return nullptr;
    return position + 1; // after the '/'
}

// ---------------------------------------------------------------------------------------
// Reporting
// ---------------------------------------------------------------------------------------

std::int16_t ReportRangeError(UI_WINDOW_OBJECT &field, const TRV_LANGUAGE *language, const TRV_ICHAR *typed,
                              const UI_RANGE_CHECK &check)
{
    std::int16_t state = check.state;
    const TRV_ICHAR *list = check.list.c_str();
    // CheckRanges fills bound and list only when it describes, so check must come from a
    // describing call. Typing 3 against "5.." gives NUMBER_LESS_THAN with "5"; against "5../..0"
    // two ranges were read, and the state stays NUMBER_OUT_OF_RANGE with "5.., ..0".
    if (check.ranges == 1 && (check.lowOnly || check.highOnly))
    {
        state = check.lowOnly ? NUMBER_LESS_THAN : NUMBER_GREATER_THAN;
        list = check.bound.c_str();
    }
    // A translated message is used only when it takes the arguments of the "en" one.
    const TRV_ICHAR *message = language ? language->FindFormat(state, 0) : nullptr;
    if (message && UI_WINDOW_OBJECT::errorSystem)
    {
        const bool wasInCallback = (field.status & OBJS_IN_CALLBACK) != 0;
        // UIW_REAL::HandleEvent skips its check while this bit is set, so events caused by the
        // report window do not start another report.
        field.status |= OBJS_IN_CALLBACK;
        const std::int16_t answer = UI_WINDOW_OBJECT::errorSystem->ReportFormatted(
            UI_WINDOW_OBJECT::windowManager, ERROR_OK_CANCEL, message, typed, list);
        // Cleared only when this call set it; an outer callback still relies on the bit.
        if (!wasInCallback) field.status &= ~OBJS_IN_CALLBACK;
        if (answer == ERROR_OK_CANCEL) return -1;
        field.status |= OBJS_CHECK_CANCELLED;
    }
    // Reached without a message or an error system too: a range failure then also answers 0, which
    // callers take as a passed check.
    if (state == NUMBER_OUT_OF_RANGE || state == NUMBER_LESS_THAN || state == NUMBER_GREATER_THAN) return 0;
    return state;
}

std::int16_t ReportValueError(UI_WINDOW_OBJECT &field, const TRV_LANGUAGE *language, const TRV_ICHAR *typed,
                              std::int16_t state, const UI_RANGE_CHECK &check, const UI_RANGE_STATES &states)
{
    const TRV_ICHAR *list = check.list.c_str();
    if (state == states.outOfRange && check.ranges == 1 && (check.lowOnly || check.highOnly))
    {
        state = check.lowOnly ? states.before : states.after;
        list = check.bound.c_str();
    }
    const TRV_ICHAR *message = language ? language->FindFormat(state, 1) : nullptr;
    // Leaves the field's status untouched. The state answered is already the narrowed one, before
    // or after, when a lone bound failed.
    if (!message || !*message || !UI_WINDOW_OBJECT::errorSystem) return state;
    const bool wasInCallback = (field.status & OBJS_IN_CALLBACK) != 0;
    field.status |= OBJS_IN_CALLBACK | OBJS_CHECK_CANCELLED;
    const std::int16_t answer = UI_WINDOW_OBJECT::errorSystem->ReportFormatted(
        UI_WINDOW_OBJECT::windowManager, ERROR_OK_CANCEL, message, typed, list);
    if (!wasInCallback) field.status &= ~OBJS_IN_CALLBACK;
    // Unlike ReportRangeError, an error the user did not confirm keeps its state here instead of
    // becoming 0.
    return answer == ERROR_OK_CANCEL ? -1 : state;
}

// ---------------------------------------------------------------------------------------
// Stepping
// ---------------------------------------------------------------------------------------

bool StepsWrap(const UI_WINDOW_OBJECT &field)
{
    UI_WINDOW_OBJECT *parent = field.parent;
    if (!parent || !parent->IsKindOf(ID_SPIN_CONTROL)) return false;
    // Starts at 0, so a parent that leaves it unwritten counts as wrapping.
    std::uint16_t windowFlags = 0;
    parent->Query(QUERY_GET_FLAGS, &windowFlags, ID_WINDOW);
    // With "1..10" a step up from 10 finds no higher low bound: StepTarget goes to 1 when this is
    // true and stays at 10 otherwise.
    return !(windowFlags & WINF_NO_WRAP);
}

// ---------------------------------------------------------------------------------------
// Queries and settings
// ---------------------------------------------------------------------------------------

bool QueryNumberField(UIW_STRING &field, std::uint16_t &numberFlags, std::int16_t request, void *data,
                      std::int16_t classId, std::int16_t ownId, void *&answer)
{
    if (QueryFieldFlags(numberFlags, request, data, classId, ownId, answer)) return true;
    answer = data;
    switch (request)
    {
    case QUERY_SET_TEXT:
        if (!(field.flags & OBJF_USER_BUFFER) || !data || data == field.text || !field.text) return false;
        {
            // Copied first because data may point into the middle of field.text, which the next
            // line overwrites.
            const std::u16string copy = static_cast<const TRV_ICHAR *>(data);
            CopyTextWithin(field.text, copy.c_str(), field.maxLength + 1);
            field.SetText(field.text, -1);
        }
        return true;
    default:
        return false;
    }
}
