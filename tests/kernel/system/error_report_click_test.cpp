// A value refused when a press moves the focus away: the report's own loop takes the
// release of that press, and once the report is answered the press still comes to an end
// where it was made.
#include "kernel/system/error_system.hpp"

#include "controls/integer.hpp"
#include "dialog_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{

constexpr std::uint16_t LEFT_PRESS = 0x1100;
constexpr std::uint16_t LEFT_RELEASE = 0x1000;
constexpr std::uint16_t POINTER_MOVE = 0x0000;

int activations = 0;

EVENT_TYPE CountActivation(UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE ccode)
{
    if (ccode == ACT_ACTIVATE) ++activations;
    return ccode;
}

class ErrorReportClickTest : public DIALOG_TEST
{
protected:
    ErrorReportClickTest()
    {
        activations = 0;
        UI_WINDOW_OBJECT::errorSystem = &errors;
    }
    ~ErrorReportClickTest() override { UI_WINDOW_OBJECT::errorSystem = nullptr; }

    static UI_EVENT Mouse(std::uint16_t code, std::int16_t column, std::int16_t line)
    {
        return UI_EVENT(DEV_MOUSE, code, UI_POINT{column, line});
    }

    // A window at (0, 0) with an integer field of range 1..5 holding the typed text,
    // current, above a button that counts its activations.
    UIW_WINDOW *FieldWindow(UIW_BUTTON *&button)
    {
        auto *window = new UIW_WINDOW(0, 0, 30, 8, 0, 0, 0);
        field = new UIW_INTEGER(1, 1, 10, &value, u"1..5");
        button = new UIW_BUTTON(1, 4, 10, u"Go", BTF_NO_LATCH, 0, CountActivation);
        window->AddObject(field);
        window->AddObject(button);
        return window;
    }

    // The events until the queue is empty go to the desktop as the main loop hands them.
    void Run()
    {
        UI_EVENT event;
        while (input->FetchEvent(event, FETCH_NO_WAIT) == 0)
            desktop->HandleEvent(event);
    }

    // A click at (column, line) while the field holds the typed text 9; the report is
    // answered with answer, and the pointer then moves a little within the button.
    void ClickWithRefusal(std::int16_t column, std::int16_t line, EVENT_TYPE answer)
    {
        field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"9"));
        Post(Mouse(LEFT_PRESS, column, line));
        Post(Mouse(LEFT_RELEASE, column, line));
        Post(UI_EVENT(answer, 0));
        Post(Mouse(POINTER_MOVE, static_cast<std::int16_t>(column + 1), line));
        Run();
    }

    UI_ERROR_SYSTEM errors;
    UIW_INTEGER *field = nullptr;
    std::int16_t value = 3;
};

// The button pressed is in the field's own window or in a window behind it. OK brings the
// previous value back and the press acts; Cancel keeps the typed text and drops the press.
TEST_F(ErrorReportClickTest, ThePressActsWhenTheRefusalIsConfirmedAndIsDroppedWhenItIsCancelled)
{
    struct CASE
    {
        const char *name;
        bool behind;
        EVENT_TYPE answer;
        int activations;
        const char16_t *text;
    };
    const CASE cases[] = {
        {"same window, OK", false, ERROR_WINDOW_OK, 1, u"3"},
        {"same window, Cancel", false, ERROR_WINDOW_CANCEL, 0, u"9"},
        {"window behind, OK", true, ERROR_WINDOW_OK, 1, u"3"},
        {"window behind, Cancel", true, ERROR_WINDOW_CANCEL, 0, u"9"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        activations = 0;
        UIW_WINDOW *other = nullptr;
        UIW_BUTTON *target = nullptr;
        if (c.behind)
        {
            other = new UIW_WINDOW(40, 0, 30, 8, 0, 0, 0);
            target = new UIW_BUTTON(1, 1, 12, u"End", BTF_NO_LATCH, 0, CountActivation);
            other->AddObject(target);
            desktop->AddObject(other);
        }
        UIW_BUTTON *button = nullptr;
        UIW_WINDOW *window = FieldWindow(button);
        desktop->AddObject(window);
        if (!target) target = button;
        desktop->pictures.clear();

        ClickWithRefusal(static_cast<std::int16_t>(target->region.left + 2), target->region.top, c.answer);

        EXPECT_EQ(desktop->pictures.size(), 1u) << "the refusal was reported";
        EXPECT_EQ(activations, c.activations);
        EXPECT_EQ(std::u16string(field->text), c.text);
        if (c.behind)
        {
            EXPECT_EQ(desktop->first, other);
        }
        else if (c.answer == ERROR_WINDOW_CANCEL)
        {
            EXPECT_TRUE(field->status & OBJS_CURRENT) << "the field keeps the focus and the press ends there";
        }
        // A value that passes, so that taking the windows away asks nothing.
        field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"3"));
        for (UIW_WINDOW *shown : {window, other})
            if (shown)
            {
                desktop->RemoveObject(shown);
                delete shown;
            }
    }
}

} // namespace
