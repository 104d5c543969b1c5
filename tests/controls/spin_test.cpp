// The spin control: the layout of the field and the two buttons on both displays, the
// keys and queries it hands to the field, a replaced field, presses on the buttons with
// their repeat while held, the settings passed on, and the stored record.
#include "controls/spin.hpp"

#include "controls/date.hpp"
#include "controls/integer.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/kernel/window/window_fixture.hpp"
#include "value_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The library's own object table, before the fixtures put in the empty one.
UI_ITEM *const LIBRARY_TABLE = UI_WINDOW_OBJECT::objectTable;

std::string DescribeRect(const UI_RECT &r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + ".." + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The machine's clock runs the repeat: only the locales are set up.
class SPIN_TEST : public VALUE_TEST
{
protected:
    SPIN_TEST() { value_fixture::RegisterLocales(); }

    // A control from column 5 to 14 on line 1 of a plain window, around an integer field.
    void Make(std::int16_t initial, std::int32_t delta = 1, std::uint16_t flags = 0,
              const TRV_ICHAR *range = nullptr)
    {
        field = new UIW_INTEGER(0, 0, 10, &initial, range);
        spin = new UIW_SPIN_CONTROL(5, 1, 10, field, delta, 0, flags);
        window.AddObject(spin);
    }
    void ShowWindow()
    {
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        screen->AssignScreenArea(window.screenId, 0, 0, 79, 24);
        window.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window.region));
    }
    // A press on a button held until milliseconds have passed on the host's clock; the
    // pointer moves to slideTo (when given) after slideAfter milliseconds.
    void Hold(const UI_POINT &at, std::uint64_t milliseconds, const UI_POINT *slideTo = nullptr,
              std::uint64_t slideAfter = 0)
    {
        // Time passes only in the control's waits for input.
        machine.host.Advance(milliseconds + 1000);
        const std::uint64_t start = machine.host.Clock().MonotonicMilliseconds();
        bool slid = false, released = false;
        mouse->onPoll = [&]
        {
            const std::uint64_t held = machine.host.Clock().MonotonicMilliseconds() - start;
            if (slideTo && !slid && held >= slideAfter)
            {
                Post(Mouse(MOUSE_LEFT_HELD, slideTo->column, slideTo->line));
                slid = true;
            }
            if (!released && held >= milliseconds)
            {
                const UI_POINT end = slid ? *slideTo : at;
                Post(Mouse(MOUSE_LEFT_RELEASE, end.column, end.line));
                released = true;
            }
        };
        window.HandleEvent(Mouse(MOUSE_LEFT_PRESS, at.column, at.line));
        mouse->onPoll = nullptr;
    }
    std::int16_t Value() const { return *field->value; }

    UIW_WINDOW window{0, 0, 40, 10, 0, 0};
    UIW_INTEGER *field = nullptr;     // owned by the control
    UIW_SPIN_CONTROL *spin = nullptr; // owned by the window
};

TEST_F(SPIN_TEST, OnTheTextDisplayTheButtonsStandAtTheRightOfTheField)
{
    Make(10);
    ShowWindow();
    EXPECT_EQ(spin->objectIds[0], ID_SPIN_CONTROL);
    EXPECT_EQ(std::u16string(spin->TypeName()), u"UIW_SPIN_CONTROL");
    EXPECT_EQ(DescribeRect(spin->region), "5,1..14,1");
    EXPECT_EQ(DescribeRect(field->region), "5,1..12,1");
    EXPECT_EQ(DescribeRect(spin->downButton->region), "13,1..13,1");
    EXPECT_EQ(DescribeRect(spin->upButton->region), "14,1..14,1");
    EXPECT_EQ(std::u16string(spin->upButton->text), u"\u25B2");
    EXPECT_EQ(std::u16string(spin->downButton->text), u"\u25BC");
    EXPECT_EQ(spin->upButton->value, ACT_UP);
    EXPECT_TRUE(spin->upButton->advancedFlags & OBJA_NEVER_CURRENT);
    // The children in order: up, down, the field; the field is current.
    EXPECT_EQ(spin->first, spin->upButton);
    EXPECT_EQ(spin->first->next, spin->downButton);
    EXPECT_EQ(spin->last, field);
    EXPECT_EQ(spin->current, field);
}

TEST_F(SPIN_TEST, OnTheGraphicsDisplayTheButtonsStandOneAboveTheOther)
{
    METRICS_SCREEN graphics{false};
    graphics.cellHeight = 22;
    UI_WINDOW_OBJECT::display = &graphics;
    Make(3);
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    UIW_SPIN_CONTROL &control = *spin;
    // 22 less the spaces of 2 above and below: 19 pixels.
    EXPECT_EQ(control.region.bottom - control.region.top + 1, 19);
    const UI_RECT r = control.region;
    const UI_RECT up = control.upButton->region;
    const UI_RECT down = control.downButton->region;
    EXPECT_EQ(up.right - up.left + 1, 12);
    EXPECT_EQ(down.right - down.left + 1, 12);
    EXPECT_EQ(up.top - r.top, 0);
    EXPECT_EQ(up.bottom - r.top, 9);
    EXPECT_EQ(down.top - r.top, 9);
    EXPECT_EQ(down.bottom - r.top, 18);
    EXPECT_EQ(field->region.right, up.left);
    // The arrows are the decoration's bitmaps.
    EXPECT_EQ(control.upButton->bitmapWidth, 7);
    EXPECT_EQ(control.upButton->bitmapHeight, 4);
    EXPECT_EQ(control.downButton->bitmapHeight, 5);
    ASSERT_NE(control.upButton->bitmapArray, nullptr);
    EXPECT_EQ(control.upButton->bitmapArray[3], 0);
    UI_WINDOW_OBJECT::display = screen.get();
}

TEST_F(SPIN_TEST, KeysAndQueriesGoToTheField)
{
    Make(10, 5, 0, u"0..100");
    ShowWindow();
    EXPECT_EQ(spin->HandleEvent(UI_EVENT(ACT_UP, 0)), ACT_UP);
    EXPECT_EQ(Value(), 15);
    EXPECT_EQ(Narrow(field->text), "15");
    spin->HandleEvent(UI_EVENT(ACT_DOWN, 0));
    spin->HandleEvent(UI_EVENT(ACT_DOWN, 0));
    EXPECT_EQ(Value(), 5);
    // Tab is the enclosing window's.
    EXPECT_EQ(spin->HandleEvent(UI_EVENT(ACT_NEXT, 0)), SYS_NONE);
    EXPECT_EQ(spin->HandleEvent(UI_EVENT(ACT_PAGE_UP, 0)), ACT_PAGE_UP);

    EXPECT_EQ(spin->Query(QUERY_GET_FIRST, nullptr), field);
    UI_WINDOW_OBJECT *answer = nullptr;
    EXPECT_EQ(spin->Query(QUERY_GET_CURRENT, &answer), &answer);
    EXPECT_EQ(answer, field);
    std::int16_t read = 0;
    spin->Query(QUERY_GET_VALUE, &read);
    EXPECT_EQ(read, 5);
    std::int32_t step = 2;
    spin->Query(QUERY_INCREMENT_VALUE, &step);
    EXPECT_EQ(Value(), 7);
}

TEST_F(SPIN_TEST, AnotherFieldReplacesTheOld)
{
    Make(10);
    UI_EVENT same(SYS_ADD_OBJECT, 0);
    same.detail.payload = field;
    spin->HandleEvent(same);
    EXPECT_EQ(spin->fieldObject, field);
    EXPECT_EQ(spin->last, field);

    TRV_CALENDAR_DATE day(1994, 12, 31);
    auto *date = new UIW_DATE(0, 0, 12, &day, nullptr, DATEF_MDY | DATEF_SLASH);
    UI_EVENT other(SYS_ADD_OBJECT, 0);
    other.detail.payload = date;
    spin->HandleEvent(other); // the integer field is deleted
    field = nullptr;
    EXPECT_EQ(spin->fieldObject, date);
    EXPECT_EQ(spin->last, date);
    spin->HandleEvent(UI_EVENT(ACT_UP, 0));
    EXPECT_EQ(Narrow(date->text), "1/1/1995");
}

TEST_F(SPIN_TEST, APressStepsOnceAndAHeldButtonRepeats)
{
    Make(10, 1);
    ShowWindow();
    const UI_POINT up{14, 1};
    // Released before the repeat delay: the one step of the press.
    Hold(up, 400);
    EXPECT_EQ(Value(), 11);
    EXPECT_FALSE(spin->upButton->buttonStatus & BTS_PRESSED);

    // Held for a second: the first repeat after more than 0.57 s, then one each time more
    // than 0.07 s have passed since the one before.
    Hold(up, 1000);
    // The press, then steps at 0.58, 0.66, 0.74, 0.82, 0.90 and 0.98 s.
    EXPECT_EQ(Value() - 11, 1 + 6);
    EXPECT_FALSE(spin->upButton->buttonStatus & BTS_PRESSED);
    EXPECT_TRUE(reporter.reports.empty());
}

// The repeat runs on the monotonic clock: held across midnight it goes on.
TEST_F(SPIN_TEST, AButtonHeldAcrossMidnightGoesOnRepeating)
{
    Make(10, 1);
    ShowWindow();
    // 23:59:59.50 on the 2nd of January 2026 (UTC, the test clock's zone).
    machine.host.Clock().Set(1767398399, 50);
    Hold(UI_POINT{14, 1}, 1000);
    EXPECT_EQ(Value() - 10, 1 + 6);
}

TEST_F(SPIN_TEST, SlidingOntoTheOtherButtonTurnsTheSteps)
{
    Make(100, 1);
    ShowWindow();
    const UI_POINT up{14, 1}, down{13, 1};
    Hold(up, 2000, &down, 700);
    // Up at the press, at 0.58 and 0.66 s; then, off the up button, down at 0.74 s and
    // every 0.08 s until 1.94 s: 16 steps down.
    EXPECT_EQ(Value(), 100 + 3 - 16);
    EXPECT_FALSE(spin->upButton->buttonStatus & BTS_PRESSED);
    EXPECT_FALSE(spin->downButton->buttonStatus & BTS_PRESSED);
}

TEST_F(SPIN_TEST, APressOnTheFieldReachesTheField)
{
    Make(10, 1);
    ShowWindow();
    Hold(UI_POINT{6, 1}, 0);
    EXPECT_EQ(Value(), 10);
}

TEST_F(SPIN_TEST, TheControlsFlagsReachTheFieldAndTheButtons)
{
    Make(10, 1, OBJF_NON_SELECTABLE | OBJF_BORDER);
    EXPECT_FALSE(spin->flags & OBJF_BORDER);
    EXPECT_TRUE(field->flags & OBJF_NON_SELECTABLE);
    EXPECT_TRUE(spin->upButton->flags & OBJF_NON_SELECTABLE);
    EXPECT_TRUE(spin->downButton->flags & OBJF_NON_SELECTABLE);

    // The grey arrows on the graphics display.
    METRICS_SCREEN graphics{false};
    UI_WINDOW_OBJECT::display = &graphics;
    spin->Query(QUERY_FLAGS_CHANGED, nullptr);
    ASSERT_NE(spin->upButton->bitmapArray, nullptr);
    EXPECT_EQ(spin->upButton->bitmapArray[3], 8);
    UI_WINDOW_OBJECT::display = screen.get();
}

TEST_F(SPIN_TEST, AViewOnlyControlLeavesTheValueToTheSteps)
{
    Make(10, 1, OBJF_VIEW_ONLY);
    EXPECT_TRUE(field->flags & OBJF_VIEW_ONLY);
    EXPECT_EQ(spin->HandleEvent(UI_EVENT(ACT_TOP, 0)), ACT_TOP);
    EXPECT_EQ(Value(), 10);
}

// ---------------------------------------------------------------------------------------
// The stored record
// ---------------------------------------------------------------------------------------

TEST_F(SPIN_TEST, TheRecordHoldsTheFieldTheFlagsAndTheDelta)
{
    UI_WINDOW_OBJECT::objectTable = LIBRARY_TABLE;
    TRV_STORAGE storage(u"scratch", TRV_OPEN_MEMORY);
    ASSERT_EQ(storage.error, 0);
    std::int16_t initial = 42;
    UIW_SPIN_CONTROL stored(5, 1, 10, new UIW_INTEGER(0, 0, 10, &initial, u"0..50"), -1, WINF_NO_WRAP);
    {
        TRV_STORED_OBJECT object(&storage, u"~SPIN", ID_SPIN_CONTROL, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(object.error, 0);
        object.WriteInt16(ID_SPIN_CONTROL);
        stored.WriteObject(nullptr, &storage, &object, nullptr, nullptr);
    }
    TRV_STORED_OBJECT_VIEW object(&storage, u"~SPIN");
    ASSERT_EQ(object.error, 0);
    std::unique_ptr<UI_WINDOW_OBJECT> loaded(
        UI_WINDOW_OBJECT::New(nullptr, &storage, &object, nullptr, nullptr));
    auto *control = dynamic_cast<UIW_SPIN_CONTROL *>(loaded.get());
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->status & OBJS_READ_ERROR);
    EXPECT_EQ(control->delta, -1);
    EXPECT_EQ(control->windowFlags, WINF_NO_WRAP);
    auto *integer = dynamic_cast<UIW_INTEGER *>(control->fieldObject);
    ASSERT_NE(integer, nullptr);
    EXPECT_EQ(*integer->value, 42);
    EXPECT_EQ(Narrow(integer->range), "0..50");
    // The buttons are made anew, not read.
    ASSERT_NE(control->upButton, nullptr);
    EXPECT_EQ(control->first, control->upButton);
    EXPECT_EQ(control->last, integer);
    // A delta of -1 steps up backwards.
    control->HandleEvent(UI_EVENT(ACT_UP, 0));
    EXPECT_EQ(*integer->value, 41);

    // The delta is the record's last four bytes, after the spin flags.
    TRV_STORED_OBJECT_VIEW bytes(&storage, u"~SPIN");
    const int size = static_cast<int>(bytes.ObjectStats()->size);
    std::vector<std::uint8_t> all(static_cast<std::size_t>(size));
    ASSERT_EQ(bytes.ReadBytes(all.data(), 1, size), size);
    const std::vector<std::uint8_t> tail(all.end() - 6, all.end());
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(SPIN_TEST, ARecordWhoseFieldCannotBeMadeIsAReadErrorThatStillLaysOut)
{
    UI_WINDOW_OBJECT::objectTable = LIBRARY_TABLE;
    TRV_STORAGE storage(u"scratch", TRV_OPEN_MEMORY);
    {
        TRV_STORED_OBJECT object(&storage, u"~SPIN", ID_SPIN_CONTROL, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        object.WriteInt16(ID_SPIN_CONTROL);
        UI_WINDOW_OBJECT plain(5, 1, 10, 1, 0, 0);
        plain.WriteObject(nullptr, &storage, &object, nullptr, nullptr);
        object.WriteInt16(3499); // a class no table knows
    }
    TRV_STORED_OBJECT_VIEW object(&storage, u"~SPIN");
    auto *control =
        dynamic_cast<UIW_SPIN_CONTROL *>(UI_WINDOW_OBJECT::New(nullptr, &storage, &object, nullptr, nullptr));
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->status & OBJS_READ_ERROR);
    EXPECT_EQ(control->fieldObject, nullptr);
    window.AddObject(control);
    ShowWindow();
    EXPECT_EQ(control->HandleEvent(UI_EVENT(ACT_UP, 0)), ACT_UP);
    EXPECT_EQ(control->Query(QUERY_GET_FIRST, nullptr), nullptr);
}

} // namespace
