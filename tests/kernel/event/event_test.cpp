/*
 * Checks the event value type and the functions that sort event codes into ranges. The first half
 * builds events over deliberately dirty memory and reads the detail back through several of its
 * variants, so that a constructor that leaves part of it unset is noticed, and then copies an
 * event that carries a pointer. The second half runs a table of named codes, and then a table of
 * bare numbers at the range edges, through the same five range tests. A new code belongs in the
 * named table, which also catches two names with one value.
 */
#include "kernel/event/event.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <set>

namespace
{

// Builds an event in storage full of stale bytes, as a queue slot or a reused local is.
template <typename... ARGS> UI_EVENT BuiltOverStaleBytes(ARGS... args)
{
    // A plain byte array has no alignment of its own to rely on; alignas makes the address fit for
    // an event to be constructed there.
    alignas(UI_EVENT) unsigned char storage[sizeof(UI_EVENT)];
    // The fill byte is not zero, so a field that a constructor forgets does not pass for a cleared
    // one.
    std::memset(storage, 0xAB, sizeof storage);
    // Placement new runs the constructor in the given storage and allocates nothing, so there is
    // nothing to delete. With an empty pack this is the default constructor; otherwise the
    // argument types choose the overload.
    UI_EVENT *event = new (storage) UI_EVENT(args...);
    // The result is returned by value, because the storage ends with this function.
    return *event;
}

// Looks at the detail through three variants: the area's four sides, the last two fields of the
// scroll state, and the pointer. A zero read through one of them alone would not show that what
// the others read is clear too.
void ExpectDetailClear(const UI_EVENT &event)
{
    EXPECT_EQ(event.detail.area, (UI_RECT{0, 0, 0, 0}));
    EXPECT_EQ(event.detail.scrollState.showing, 0);
    EXPECT_EQ(event.detail.scrollState.delta, 0);
    EXPECT_EQ(event.detail.payload, nullptr);
}

// ---------------------------------------------------------------------------------------
// Constructors
// ---------------------------------------------------------------------------------------

TEST(EventConstructors, DefaultAndMessageFormsClearTheWholeDetail)
{
    const UI_EVENT empty = BuiltOverStaleBytes();
    EXPECT_EQ(empty.eventType, 0);
    EXPECT_EQ(empty.hardwareCode, 0);
    EXPECT_EQ(empty.modifierFlags, 0);
    ExpectDetailClear(empty);

    // The code is given as a std::uint16_t because the template deduces its argument types: a bare
    // 7 would be passed on as an int.
    const UI_EVENT message = BuiltOverStaleBytes(SYS_SETUP, std::uint16_t{7});
    EXPECT_EQ(message.eventType, SYS_SETUP);
    EXPECT_EQ(message.hardwareCode, 7);
    EXPECT_EQ(message.modifierFlags, 0);
    ExpectDetailClear(message);
}

TEST(EventConstructors, VariantFormsCopyTheirVariantAndClearTheRest)
{
    // The key information is stored as given and is not spread to other fields: a shift state of 4
    // leaves the event's modifier flags at 0. Whoever needs the modifiers must set them
    // separately, since the event map compares those flags.
    const UI_EVENT key = BuiltOverStaleBytes(DEV_KEYBOARD, std::uint16_t{0x2E03}, UI_KEY_INFO{4, 3});
    EXPECT_EQ(key.hardwareCode, 0x2E03);
    EXPECT_EQ(key.modifierFlags, 0);
    EXPECT_EQ(key.detail.keyInfo.shiftState, 4);
    EXPECT_EQ(key.detail.keyInfo.character, 3);
    // The far sides of the area are read here to see that what lies beyond the key information was
    // cleared.
    EXPECT_EQ(key.detail.area.right, 0);
    EXPECT_EQ(key.detail.area.bottom, 0);

    // A negative column must come back as -3, so coordinates keep their sign; points left of or
    // above the origin are valid contents.
    const UI_EVENT point = BuiltOverStaleBytes(DEV_MOVE_TO, std::uint16_t{0}, UI_POINT{-3, 40});
    EXPECT_EQ(point.detail.point.column, -3);
    EXPECT_EQ(point.detail.point.line, 40);
    // The scroll state's last field stands in for the part of the detail that a point does not
    // fill; the area below is checked in the same way.
    EXPECT_EQ(point.detail.scrollState.delta, 0);

    const UI_EVENT area = BuiltOverStaleBytes(SYS_SET_REGION, std::uint16_t{0}, UI_RECT{1, 2, 79, 24});
    EXPECT_EQ(area.detail.area, (UI_RECT{1, 2, 79, 24}));
    EXPECT_EQ(area.detail.scrollState.delta, 0);

    // The five values are all different, so a mix-up of fields would show: 5 is the current
    // position, 100 the maximum, 20 the amount showing and -3 the signed change.
    const UI_EVENT scroll =
        BuiltOverStaleBytes(SYS_SCROLL_VERTICAL, std::uint16_t{0}, UI_SCROLL_STATE{5, 0, 100, 20, -3});
    EXPECT_EQ(scroll.detail.scrollState.current, 5);
    EXPECT_EQ(scroll.detail.scrollState.maximum, 100);
    EXPECT_EQ(scroll.detail.scrollState.showing, 20);
    EXPECT_EQ(scroll.detail.scrollState.delta, -3);
}

TEST(EventPayload, SurvivesCopiesWholeOnThisHost)
{
    // A native pointer is wider than a point; the whole of it must travel with the event.
    int target = 0;
    // The event goes through both ways of copying, construction into the queued one and assignment
    // over the fetched one, as a queue would do it. The pointer is compared but never followed, so
    // the type of its target does not matter.
    UI_EVENT event(SYS_ADD_OBJECT, 0);
    event.detail.payload = &target;
    const UI_EVENT queued = event;
    UI_EVENT fetched;
    fetched = queued;
    EXPECT_EQ(fetched.eventType, SYS_ADD_OBJECT);
    EXPECT_EQ(fetched.detail.payload, &target);
}

TEST(EventModifiers, ShiftAndCtrlCombine)
{
    // The two masks share no bit and together fill the lowest three. Combining them with OR
    // therefore loses nothing, and Shift can be added or taken away without disturbing Ctrl.
    EXPECT_EQ(MODIFIER_SHIFT | MODIFIER_CTRL, 7);
    EXPECT_EQ(MODIFIER_SHIFT & MODIFIER_CTRL, 0);
}

// ---------------------------------------------------------------------------------------
// Codes and their ranges
// ---------------------------------------------------------------------------------------

enum RANGE
{
    // The first four names each match one range test, in the order system, device, action and
    // modal. For a code with one of these names, that test must say yes and the other three no.
    SYSTEM,
    DEVICE,
    ACTION,
    MODAL,
    // Device numbers that arrive with raw input belong to none of the tested ranges: all five
    // tests must refuse them.
    RAW,
    // Help and error window codes are outside the first four ranges as well. Among them, just the
    // two error window buttons count as editor commands.
    OTHER
};

// The name is carried for the failure messages, since a bare number would not tell which code went
// wrong. The range is the expected answer, written by hand and not worked out from the value.
struct CODE
{
    const char *name;
    EVENT_TYPE value;
    RANGE range;
};

// Every code with the range a receiver sorts it into. DEV_MOVE_TO lies among the system
// messages by value.
const CODE CODES[] = {
    {"DEV_KEYBOARD", DEV_KEYBOARD, RAW}, {"DEV_MOUSE", DEV_MOUSE, RAW}, {"DEV_CURSOR", DEV_CURSOR, RAW},
    {"DEV_ALL", DEV_ALL, RAW},
    {"SYS_NONE", SYS_NONE, SYSTEM}, {"SYS_DESKTOP_EMPTY", SYS_DESKTOP_EMPTY, SYSTEM},
    {"SYS_MINIMIZE", SYS_MINIMIZE, SYSTEM}, {"SYS_MAXIMIZE", SYS_MAXIMIZE, SYSTEM},
    {"SYS_MENU_KEY", SYS_MENU_KEY, SYSTEM}, {"SYS_SETUP", SYS_SETUP, SYSTEM}, {"SYS_ATTACH", SYS_ATTACH, SYSTEM},
    {"SYS_CLOSE", SYS_CLOSE, SYSTEM}, {"SYS_LOSE_CURRENT", SYS_LOSE_CURRENT, SYSTEM},
    {"SYS_REPAINT", SYS_REPAINT, SYSTEM}, {"SYS_CLOSE_TEMPORARY", SYS_CLOSE_TEMPORARY, SYSTEM},
    {"SYS_DETACH", SYS_DETACH, SYSTEM}, {"SYS_DEFINE_AREA", SYS_DEFINE_AREA, SYSTEM},
    {"SYS_STAGGER_WINDOWS", SYS_STAGGER_WINDOWS, SYSTEM}, {"SYS_RESTORE", SYS_RESTORE, SYSTEM},
    {"SYS_DATA_NOTICE", SYS_DATA_NOTICE, SYSTEM}, {"DEV_MOVE_TO", DEV_MOVE_TO, SYSTEM},
    {"SYS_SET_REGION", SYS_SET_REGION, SYSTEM}, {"SYS_RELAYOUT", SYS_RELAYOUT, SYSTEM},
    {"SYS_SHOW_ACTIVE", SYS_SHOW_ACTIVE, SYSTEM}, {"SYS_SHOW_INACTIVE", SYS_SHOW_INACTIVE, SYSTEM},
    {"SYS_SHOW_CURRENT", SYS_SHOW_CURRENT, SYSTEM}, {"SYS_MARK_DEFAULT", SYS_MARK_DEFAULT, SYSTEM},
    {"SYS_UNMARK_DEFAULT", SYS_UNMARK_DEFAULT, SYSTEM}, {"SYS_SCROLL_VERTICAL", SYS_SCROLL_VERTICAL, SYSTEM},
    {"SYS_SCROLL_HORIZONTAL", SYS_SCROLL_HORIZONTAL, SYSTEM},
    {"SYS_SET_VERTICAL_SCROLL", SYS_SET_VERTICAL_SCROLL, SYSTEM},
    {"SYS_SET_HORIZONTAL_SCROLL", SYS_SET_HORIZONTAL_SCROLL, SYSTEM},
    {"SYS_SHOW_CURRENT_ROW", SYS_SHOW_CURRENT_ROW, SYSTEM},
    {"SYS_SHOW_CURRENT_COLUMN", SYS_SHOW_CURRENT_COLUMN, SYSTEM},
    {"SYS_SHIFT_VERTICAL", SYS_SHIFT_VERTICAL, SYSTEM}, {"SYS_SHIFT_HORIZONTAL", SYS_SHIFT_HORIZONTAL, SYSTEM},
    {"SYS_UPDATE_SCROLL_RANGES", SYS_UPDATE_SCROLL_RANGES, SYSTEM}, {"SYS_ADD_OBJECT", SYS_ADD_OBJECT, SYSTEM},
    {"SYS_REMOVE_OBJECT", SYS_REMOVE_OBJECT, SYSTEM}, {"SYS_DRAG_MOVE", SYS_DRAG_MOVE, SYSTEM},
    {"SYS_DRAG_COPY", SYS_DRAG_COPY, SYSTEM}, {"SYS_DROP_MOVE", SYS_DROP_MOVE, SYSTEM},
    {"SYS_DROP_COPY", SYS_DROP_COPY, SYSTEM}, {"SYS_NEW_SCREEN", SYS_NEW_SCREEN, SYSTEM},
    {"SYS_DRAG_EITHER", SYS_DRAG_EITHER, SYSTEM}, {"SYS_DROP_EITHER", SYS_DROP_EITHER, SYSTEM},
    {"SYS_OPEN_REQUEST", SYS_OPEN_REQUEST, SYSTEM}, {"SYS_DATA_REQUEST", SYS_DATA_REQUEST, SYSTEM},
    {"SYS_CHILD_MINIMIZE", SYS_CHILD_MINIMIZE, SYSTEM}, {"SYS_CHILD_MAXIMIZE", SYS_CHILD_MAXIMIZE, SYSTEM},
    {"SYS_CHILD_CLOSE", SYS_CHILD_CLOSE, SYSTEM}, {"SYS_CHILD_RESTORE", SYS_CHILD_RESTORE, SYSTEM},
    {"SYS_RECORD_DATA", SYS_RECORD_DATA, SYSTEM},
    {"DEV_OFF", DEV_OFF, DEVICE}, {"DEV_ON", DEV_ON, DEVICE}, {"DEV_HIDDEN", DEV_HIDDEN, DEVICE},
    {"DEV_QUERY", DEV_QUERY, DEVICE}, {"CURSOR_INSERT", CURSOR_INSERT, DEVICE},
    {"CURSOR_OVERSTRIKE", CURSOR_OVERSTRIKE, DEVICE}, {"POINTER_ARROW", POINTER_ARROW, DEVICE},
    {"POINTER_TEXT", POINTER_TEXT, DEVICE}, {"POINTER_WAIT", POINTER_WAIT, DEVICE},
    {"POINTER_MOVE", POINTER_MOVE, DEVICE}, {"POINTER_SIZE_HORIZONTAL", POINTER_SIZE_HORIZONTAL, DEVICE},
    {"POINTER_SIZE_VERTICAL", POINTER_SIZE_VERTICAL, DEVICE},
    {"POINTER_SIZE_DIAGONAL_DOWN", POINTER_SIZE_DIAGONAL_DOWN, DEVICE},
    {"POINTER_SIZE_DIAGONAL_UP", POINTER_SIZE_DIAGONAL_UP, DEVICE}, {"POINTER_CROSS", POINTER_CROSS, DEVICE},
    {"POINTER_NO_DROP", POINTER_NO_DROP, DEVICE}, {"POINTER_DRAG_MOVE", POINTER_DRAG_MOVE, DEVICE},
    {"POINTER_DRAG_COPY", POINTER_DRAG_COPY, DEVICE},
    {"POINTER_DRAG_MOVE_MANY", POINTER_DRAG_MOVE_MANY, DEVICE},
    {"POINTER_DRAG_COPY_MANY", POINTER_DRAG_COPY_MANY, DEVICE},
    {"ACT_QUIT", ACT_QUIT, ACTION}, {"ACT_POINTER_MOVE", ACT_POINTER_MOVE, ACTION},
    {"ACT_ACTIVATE", ACT_ACTIVATE, ACTION}, {"ACT_PRESS_BEGIN", ACT_PRESS_BEGIN, ACTION},
    {"ACT_PRESS_CONTINUE", ACT_PRESS_CONTINUE, ACTION}, {"ACT_PRESS_END", ACT_PRESS_END, ACTION},
    {"ACT_ALT_PRESS_BEGIN", ACT_ALT_PRESS_BEGIN, ACTION},
    {"ACT_ALT_PRESS_CONTINUE", ACT_ALT_PRESS_CONTINUE, ACTION}, {"ACT_ALT_PRESS_END", ACT_ALT_PRESS_END, ACTION},
    {"ACT_HELP", ACT_HELP, ACTION}, {"ACT_CANCEL", ACT_CANCEL, ACTION},
    {"ACT_QUIT_REQUEST", ACT_QUIT_REQUEST, ACTION}, {"ACT_DOUBLE_CLICK", ACT_DOUBLE_CLICK, ACTION},
    {"ACT_MOVE", ACT_MOVE, ACTION}, {"ACT_SIZE", ACT_SIZE, ACTION}, {"ACT_NEXT_WINDOW", ACT_NEXT_WINDOW, ACTION},
    {"ACT_UP", ACT_UP, ACTION}, {"ACT_DOWN", ACT_DOWN, ACTION}, {"ACT_LEFT", ACT_LEFT, ACTION},
    {"ACT_RIGHT", ACT_RIGHT, ACTION}, {"ACT_PREVIOUS", ACT_PREVIOUS, ACTION}, {"ACT_NEXT", ACT_NEXT, ACTION},
    {"ACT_TOP", ACT_TOP, ACTION}, {"ACT_BOTTOM", ACT_BOTTOM, ACTION}, {"ACT_PAGE_UP", ACT_PAGE_UP, ACTION},
    {"ACT_PAGE_DOWN", ACT_PAGE_DOWN, ACTION}, {"ACT_MARK_BEGIN", ACT_MARK_BEGIN, ACTION},
    {"ACT_MARK_CONTINUE", ACT_MARK_CONTINUE, ACTION}, {"ACT_MARK_END", ACT_MARK_END, ACTION},
    {"ACT_CUT", ACT_CUT, ACTION}, {"ACT_PASTE", ACT_PASTE, ACTION}, {"ACT_CUT_OR_PASTE", ACT_CUT_OR_PASTE, ACTION},
    {"ACT_MARK_TOGGLE", ACT_MARK_TOGGLE, ACTION}, {"ACT_DELETE", ACT_DELETE, ACTION},
    {"ACT_DELETE_CURRENT_WORD", ACT_DELETE_CURRENT_WORD, ACTION}, {"ACT_DELETE_WORD", ACT_DELETE_WORD, ACTION},
    {"ACT_INSERT_TOGGLE", ACT_INSERT_TOGGLE, ACTION}, {"ACT_WORD_LEFT", ACT_WORD_LEFT, ACTION},
    {"ACT_WORD_RIGHT", ACT_WORD_RIGHT, ACTION}, {"ACT_LINE_START", ACT_LINE_START, ACTION},
    {"ACT_LINE_END", ACT_LINE_END, ACTION}, {"ACT_BACKSPACE", ACT_BACKSPACE, ACTION},
    {"ACT_COPY", ACT_COPY, ACTION}, {"ACT_MARK_LEFT", ACT_MARK_LEFT, ACTION},
    {"ACT_MARK_RIGHT", ACT_MARK_RIGHT, ACTION}, {"ACT_MARK_UP", ACT_MARK_UP, ACTION},
    {"ACT_MARK_DOWN", ACT_MARK_DOWN, ACTION}, {"ACT_MARK_LINE_START", ACT_MARK_LINE_START, ACTION},
    {"ACT_MARK_LINE_END", ACT_MARK_LINE_END, ACTION}, {"ACT_MARK_PAGE_UP", ACT_MARK_PAGE_UP, ACTION},
    {"ACT_MARK_PAGE_DOWN", ACT_MARK_PAGE_DOWN, ACTION}, {"ACT_MARK_WORD_RIGHT", ACT_MARK_WORD_RIGHT, ACTION},
    {"ACT_MARK_WORD_LEFT", ACT_MARK_WORD_LEFT, ACTION}, {"ACT_DRAG_MOVE", ACT_DRAG_MOVE, ACTION},
    {"ACT_DROP_MOVE", ACT_DROP_MOVE, ACTION}, {"ACT_DRAG_COPY", ACT_DRAG_COPY, ACTION},
    {"ACT_DROP_COPY", ACT_DROP_COPY, ACTION}, {"ACT_CHILD_MOVE", ACT_CHILD_MOVE, ACTION},
    {"ACT_CHILD_SIZE", ACT_CHILD_SIZE, ACTION}, {"ACT_NEXT_CHILD", ACT_NEXT_CHILD, ACTION},
    {"MSGWIN_REPLY_OK", MSGWIN_REPLY_OK, MODAL}, {"MSGWIN_REPLY_YES", MSGWIN_REPLY_YES, MODAL},
    {"MSGWIN_REPLY_NO", MSGWIN_REPLY_NO, MODAL}, {"MSGWIN_REPLY_ABORT", MSGWIN_REPLY_ABORT, MODAL},
    {"MSGWIN_REPLY_RETRY", MSGWIN_REPLY_RETRY, MODAL}, {"MSGWIN_REPLY_IGNORE", MSGWIN_REPLY_IGNORE, MODAL},
    {"MSGWIN_REPLY_CANCEL", MSGWIN_REPLY_CANCEL, MODAL},
    {"HELP_SHOW_CONTEXT", HELP_SHOW_CONTEXT, OTHER}, {"HELP_PICK_ITEM", HELP_PICK_ITEM, OTHER},
    {"HELP_CLOSE", HELP_CLOSE, OTHER}, {"HELP_SHOW_INDEX", HELP_SHOW_INDEX, OTHER},
    {"HELP_SEARCH_WORD", HELP_SEARCH_WORD, OTHER}, {"ERROR_WINDOW_OK", ERROR_WINDOW_OK, OTHER},
    {"ERROR_WINDOW_CANCEL", ERROR_WINDOW_CANCEL, OTHER},
};

TEST(EventCodes, EachLiesInItsRangeAndNoTwoCollide)
{
    // Filled as the loop goes, so a collision is reported under the name of the later of the two
    // codes.
    std::set<EVENT_TYPE> seen;
    for (const CODE &c : CODES)
    {
        // The second member of insert's result is false when the value was already in the set. The
        // check does not stop the loop, so further collisions are reported in the same run.
        EXPECT_TRUE(seen.insert(c.value).second) << c.name << " collides";
        // Comparing for equality tests both directions: a code must be accepted by its own range
        // and refused by the others. DEV_MOVE_TO, listed as SYSTEM, must thus be refused by the
        // device test in spite of its prefix.
        EXPECT_EQ(IsSystemMessage(c.value), c.range == SYSTEM) << c.name;
        EXPECT_EQ(IsDeviceCode(c.value), c.range == DEVICE) << c.name;
        EXPECT_EQ(IsLogicalAction(c.value), c.range == ACTION) << c.name;
        EXPECT_EQ(IsModalResult(c.value), c.range == MODAL) << c.name;
        // The error window's buttons lie inside the editor's dispatch range; the error
        // window's own loop consumes them before the desktop sees them.
        const bool errorButton = c.value == ERROR_WINDOW_OK || c.value == ERROR_WINDOW_CANCEL;
        EXPECT_EQ(IsEditorCommand(c.value), errorButton) << c.name;
    }
}

// Pins both ends of each range with the numbers next to them. System messages run from -1 to -999,
// device codes from -1000 to -1213, actions from 1000 to 1999 and modal results from -2000 to
// -2999. Editor commands have two bands, 5000 to 9999 and -5000 to -9999. Zero belongs to none.
TEST(EventCodes, RangeBoundaries)
{
    const struct
    {
        EVENT_TYPE value;
        // The flags stand in the order of the checks below. No row has two of them set, so the
        // ranges do not overlap at these points: -999 is a system message and -1000 already a
        // device code, with no gap between, while -1214 to -1999 separates device codes from modal
        // results.
        bool system, device, action, modal, editor;
    } cases[] = {
        {0, false, false, false, false, false},         {-1, true, false, false, false, false},
        {-999, true, false, false, false, false},       {-1000, false, true, false, false, false},
        {-1213, false, true, false, false, false},      {-1214, false, false, false, false, false},
        {999, false, false, false, false, false},       {1000, false, false, true, false, false},
        {1999, false, false, true, false, false},       {2000, false, false, false, false, false},
        {-1999, false, false, false, false, false},     {-2000, false, false, false, true, false},
        {-2999, false, false, false, true, false},      {-3000, false, false, false, false, false},
        {4999, false, false, false, false, false},      {5000, false, false, false, false, true},
        {9999, false, false, false, false, true},       {10000, false, false, false, false, false},
        {14000, false, false, false, false, false},     {-5000, false, false, false, false, true},
        {-6101, false, false, false, false, true},      {-9999, false, false, false, false, true},
        {-10000, false, false, false, false, false},
    };
    for (const auto &c : cases)
    {
        // All five tests are asked about each number, with the value in the message, so a range
        // moved by one shows up as a failure at its edge.
        EXPECT_EQ(IsSystemMessage(c.value), c.system) << c.value;
        EXPECT_EQ(IsDeviceCode(c.value), c.device) << c.value;
        EXPECT_EQ(IsLogicalAction(c.value), c.action) << c.value;
        EXPECT_EQ(IsModalResult(c.value), c.modal) << c.value;
        EXPECT_EQ(IsEditorCommand(c.value), c.editor) << c.value;
    }
    // These two are checked by name, so giving either a number outside the editor's bands fails
    // here even though the table above would still pass.
    EXPECT_TRUE(IsEditorCommand(TWB_EVENT_SELECT_OBJECT));
    EXPECT_TRUE(IsEditorCommand(TWB_EVENT_PLACE_OBJECT));
}

} // namespace
