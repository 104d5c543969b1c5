// The README's dialog, run as the user runs it: the window CUSTOMER of the resource file
// the build made as the editor saves one, loaded by name with the generated tables and
// run modally in a terminal of its own (tmux). What is typed into its fields is what it
// prints after OK, read by the generated constants; every other way out prints nothing;
// it follows the terminal's size while the dialog runs.
#include "tests/examples/example_session.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace example_session;

class DialogEndToEnd : public EXAMPLE_TEST
{
protected:
    DialogEndToEnd() : EXAMPLE_TEST("dialog") {}

    // The dialog is up; what it prints goes to a file.
    void Start() { EXAMPLE_TEST::Start("Customer", "", Printed().string()); }
    fs::path Printed() const { return session.File("printed"); }
    // Text typed as it stands.
    bool Type(const std::string &text) const { return session.Send("-l " + Quoted(text)); }
    // A press and release of the left button on a cell, as the terminal reports it.
    bool Click(int column, int line) const
    {
        const std::string at = std::to_string(column + 1) + ";" + std::to_string(line + 1);
        return session.SendBytes("\x1b[<0;" + at + "M") && session.SendBytes("\x1b[<0;" + at + "m");
    }
    // Into the date field, then the terminal made larger before the field is left.
    void TypeIntoTheDateAndResize(const std::string &typed) const
    {
        ASSERT_TRUE(session.Send("Tab"));
        ASSERT_TRUE(Type(typed));
        ASSERT_TRUE(WaitFor([&] { return Screen().find(typed) != std::string::npos; })) << Diagnosis();
        ASSERT_EQ(session.Tmux("resize-window -t e2e -x 100 -y 30"), 0);
        ASSERT_TRUE(WaitFor([&] { return DesktopAt(99, 29); })) << session.Capture(true);
    }
    // Whether the terminal's cell shows the desktop's background.
    bool DesktopAt(std::size_t column, std::size_t line) const
    {
        const std::vector<std::vector<CELL>> cells = Cells(session.Capture(true));
        return line < cells.size() && column < cells[line].size() && cells[line][column].background == 12;
    }
    // The example ended well and left the terminal as it found it.
    void ExpectEndedCleanly() const
    {
        ASSERT_TRUE(Ended()) << Diagnosis();
        EXPECT_EQ(ReadFile(log), "EXIT 0\n");
        EXPECT_EQ(ReadFile(session.File("stderr")), "");
        EXPECT_EQ(ReadFile(session.File("stty.before")), ReadFile(session.File("stty.after")));
    }
};

// A step of what the user does: text typed, or keys in tmux's names.
struct STEP
{
    enum
    {
        TYPE,
        KEYS,
        CLICK_OK
    } kind;
    std::string what;
};

struct CASE
{
    const char *name;
    std::vector<STEP> steps;
    const char *printed;
};

const CASE CASES[] = {
    {"TabThroughTheFieldsAndChooseOk",
     {{STEP::TYPE, "Ada Lovelace"},
      {STEP::KEYS, "Tab"},
      {STEP::TYPE, "1815-12-10"},
      {STEP::KEYS, "Tab"},
      {STEP::TYPE, "42"},
      {STEP::KEYS, "Tab Space Tab Enter"}},
     "Name: Ada Lovelace\nBirth date: 1815-12-10\nVisits: 42\nNewsletter: yes\n"},
    // OK is the default button: what is typed in the field left with Enter counts.
    {"EnterInAFieldChoosesOk",
     {{STEP::TYPE, "Grace"}, {STEP::KEYS, "Tab"}, {STEP::TYPE, "1906-12-09"}, {STEP::KEYS, "Enter"}},
     "Name: Grace\nBirth date: 1906-12-09\nVisits: 0\nNewsletter: no\n"},
    {"AltOChoosesOk",
     {{STEP::TYPE, "Grace"}, {STEP::KEYS, "Tab Tab"}, {STEP::TYPE, "7"}, {STEP::KEYS, "M-w M-o"}},
     "Name: Grace\nBirth date: (none)\nVisits: 7\nNewsletter: yes\n"},
    // The window has multiple selection: choosing the check box switches its mark, with
    // Space or Enter alike (Enter there does not choose OK).
    {"TheCheckBoxSwitchesOnAndOff",
     {{STEP::TYPE, "Ada"}, {STEP::KEYS, "Tab Tab Tab Space M-w Tab Enter"}},
     "Name: Ada\nBirth date: (none)\nVisits: 0\nNewsletter: no\n"},
    {"EnterOnTheCheckBoxSwitchesIt",
     {{STEP::TYPE, "Ada"}, {STEP::KEYS, "Tab Tab Tab Enter Enter Tab Enter"}},
     "Name: Ada\nBirth date: (none)\nVisits: 0\nNewsletter: no\n"},
    {"ClickOnOk",
     {{STEP::TYPE, "Ada"}, {STEP::CLICK_OK, ""}},
     "Name: Ada\nBirth date: (none)\nVisits: 0\nNewsletter: no\n"},
    {"Cancel", {{STEP::TYPE, "Ada"}, {STEP::KEYS, "M-c"}}, ""},
    {"Escape", {{STEP::TYPE, "Ada"}, {STEP::KEYS, "Escape"}}, ""},
    // Closed, the dialog is still the application's, and nothing is read of it.
    {"CloseTheWindow", {{STEP::TYPE, "Ada"}, {STEP::KEYS, "M-F4"}}, ""},
};

class DialogAnswers : public DialogEndToEnd, public ::testing::WithParamInterface<CASE>
{
};

TEST_P(DialogAnswers, PrintWhatWasTypedAfterOkAndNothingOtherwise)
{
    Start();
    for (const STEP &step : GetParam().steps)
    {
        if (step.kind == STEP::TYPE)
        {
            ASSERT_TRUE(Type(step.what));
            // On the screen before the next keys go, so that the terminal sends each on its own.
            ASSERT_TRUE(WaitFor([&] { return Screen().find(step.what) != std::string::npos; }))
                << Diagnosis();
        }
        else if (step.kind == STEP::KEYS)
            ASSERT_TRUE(session.Send(step.what));
        else
        {
            const std::vector<std::string> lines = Lines(Screen());
            int line = 0, column = -1;
            for (; line < static_cast<int>(lines.size()) && column < 0; ++line)
                if (const std::size_t at = lines[line].find(" OK "); at != std::string::npos)
                    column = static_cast<int>(at) + 1;
            ASSERT_GE(column, 0) << Diagnosis();
            ASSERT_TRUE(Click(column, line - 1));
        }
    }
    ExpectEndedCleanly();
    EXPECT_EQ(ReadFile(Printed()), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(Ways, DialogAnswers, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<CASE> &info)
                         { return std::string(info.param.name); });

// Resized while the dialog runs, the terminal shows the desktop to its new last cell,
// and the dialog still takes what is typed.
TEST_F(DialogEndToEnd, TakesTheTerminalsNewSizeWhileItRuns)
{
    Start();
    ASSERT_TRUE(WaitFor([&] { return DesktopAt(79, 24); })) << session.Capture(true);
    ASSERT_EQ(session.Tmux("resize-window -t e2e -x 100 -y 30"), 0);
    EXPECT_TRUE(WaitFor([&] { return DesktopAt(99, 29) && DesktopAt(85, 3); })) << session.Capture(true);
    ASSERT_TRUE(Type("Ada"));
    ASSERT_TRUE(session.Send("Enter"));
    ExpectEndedCleanly();
    EXPECT_EQ(ReadFile(Printed()), "Name: Ada\nBirth date: (none)\nVisits: 0\nNewsletter: no\n");
}

// What is typed into a field and not yet left outlasts a resize: a date is taken when the
// field is left, and one the field cannot read is reported then.
TEST_F(DialogEndToEnd, ADateTypedBeforeAResizeIsTaken)
{
    Start();
    TypeIntoTheDateAndResize("1815-12-10");
    ASSERT_TRUE(session.Send("Enter"));
    ExpectEndedCleanly();
    EXPECT_EQ(ReadFile(Printed()), "Name: \nBirth date: 1815-12-10\nVisits: 0\nNewsletter: no\n");
}

TEST_F(DialogEndToEnd, ADateTypedBeforeAResizeThatCannotBeReadIsReported)
{
    Start();
    TypeIntoTheDateAndResize("3/4/1990");
    ASSERT_TRUE(session.Send("Enter"));
    const std::string reported = "The date 3/4/1990 is invalid.";
    ASSERT_TRUE(WaitFor([&] { return Screen().find(reported) != std::string::npos; })) << Diagnosis();
    ASSERT_TRUE(session.Send("Enter")); // the report's OK: the date as it was, none
    ASSERT_TRUE(WaitFor([&] { return Screen().find(reported) == std::string::npos; })) << Diagnosis();
    ASSERT_TRUE(session.Send("Escape"));
    ExpectEndedCleanly();
    EXPECT_EQ(ReadFile(Printed()), "");
}

} // namespace
