// The error window over an 80 x 25 text screen: its title and buttons, its size for long
// and multi-line messages, and the answers for OK, Cancel and a window closed.
#include "kernel/system/error_system.hpp"

#include "dialog_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{

class ErrorWindowTest : public DIALOG_TEST
{
protected:
    UI_ERROR_SYSTEM errors;
};

TEST_F(ErrorWindowTest, AQuestionOffersOkAndCancelUnderTheDefaultTitle)
{
    Post(UI_EVENT(ERROR_WINDOW_OK, 0));
    EXPECT_EQ(errors.Report(desktop.get(), ERROR_OK_CANCEL, u"Save the file?", nullptr), ERROR_OK_CANCEL);

    ASSERT_EQ(desktop->pictures.size(), 1u);
    const WINDOW_PICTURE &window = desktop->pictures[0];
    const MEMBER_PICTURE *title = window.Find(ID_TITLE);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, u"Error");
    ASSERT_NE(window.Find(ID_BORDER), nullptr);
    EXPECT_EQ(window.ButtonTexts(), (std::vector<std::u16string>{u"&OK", u"&Cancel"}));
    const MEMBER_PICTURE *ok = window.Find(ID_BUTTON, 0);
    const MEMBER_PICTURE *cancel = window.Find(ID_BUTTON, 1);
    EXPECT_EQ(ok->value, ERROR_WINDOW_OK);
    EXPECT_EQ(cancel->value, ERROR_WINDOW_CANCEL);
    EXPECT_EQ(ok->area.left, 8);
    EXPECT_EQ(cancel->area.left, 24);
    EXPECT_EQ(ok->buttonFlags, BTF_NO_LATCH | BTF_FIT_HEIGHT | BTF_POST_VALUE);
    EXPECT_EQ(window.advancedFlags, OBJA_NO_DELETE | OBJA_NO_SIZE | OBJA_MODAL);
    const MEMBER_PICTURE *message = window.Find(ID_TEXT);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, u"Save the file?");
    EXPECT_TRUE(message->flags & OBJF_READ_ONLY);
    EXPECT_TRUE(message->advancedFlags & OBJA_NEVER_CURRENT);
    // The window is gone again.
    EXPECT_EQ(desktop->first, nullptr);
}

TEST_F(ErrorWindowTest, OnlyOkWithFlagsCountsAsTheAnswer)
{
    struct CASE
    {
        const char *name;
        std::uint16_t flags;
        EVENT_TYPE answer; // 0: the window is closed
        std::int16_t expected;
    };
    const CASE cases[] = {
        {"OK of a question", ERROR_OK_CANCEL, ERROR_WINDOW_OK, ERROR_OK_CANCEL},
        {"Cancel of a question", ERROR_OK_CANCEL, ERROR_WINDOW_CANCEL, 0},
        {"a question closed", ERROR_OK_CANCEL, 0, 0},
        {"OK of a message", 0, ERROR_WINDOW_OK, 0},
        {"a message closed", 0, 0, 0},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        Post(c.answer ? UI_EVENT(c.answer, 0) : UI_EVENT(SYS_CLOSE, 0));
        EXPECT_EQ(errors.Report(desktop.get(), c.flags, u"Text", u"Question"), c.expected);
        EXPECT_EQ(desktop->first, nullptr);
    }
}

TEST_F(ErrorWindowTest, AMessageHasOneCentredOkButton)
{
    Post(UI_EVENT(ERROR_WINDOW_OK, 0));
    errors.Report(desktop.get(), 0, u"Disk full.", u"Saving");
    const WINDOW_PICTURE &window = desktop->pictures.at(0);
    EXPECT_EQ(window.Find(ID_TITLE)->text, u"Saving");
    EXPECT_EQ(window.ButtonTexts(), (std::vector<std::u16string>{u"&OK"}));
    EXPECT_EQ(window.Find(ID_BUTTON)->area.left, 15);
}

TEST_F(ErrorWindowTest, PressingTheButtonsByKeyAnswers)
{
    // Enter selects the current button, OK; Tab moves to Cancel.
    PostKey(DIALOG_KEY_ENTER);
    EXPECT_EQ(errors.Report(desktop.get(), ERROR_OK_CANCEL, u"Go on?", nullptr), ERROR_OK_CANCEL);
    PostKey(DIALOG_KEY_TAB);
    PostKey(DIALOG_KEY_ENTER);
    EXPECT_EQ(errors.Report(desktop.get(), ERROR_OK_CANCEL, u"Go on?", nullptr), 0);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(ErrorWindowTest, TheHeightFollowsTheLinesOfTheMessage)
{
    struct CASE
    {
        std::u16string text;
        int height;
    };
    const CASE cases[] = {
        {u"Short", 7},
        {std::u16string(80, u'x'), 9},                  // 80 / 38 + 1 = 3 lines
        {u"one\ntwo", 8},                               // a line feed adds one
        {std::u16string(80, u'x') + u"\n\nend", 11},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        desktop->pictures.clear();
        Post(UI_EVENT(ERROR_WINDOW_OK, 0));
        errors.Report(desktop.get(), 0, c.text.c_str(), nullptr);
        const WINDOW_PICTURE &window = desktop->pictures.at(0);
        EXPECT_EQ(window.area.Height(), c.height);
        EXPECT_EQ(window.area.Width(), 43);
        EXPECT_EQ(window.area.left, (80 - 43) / 2);
        EXPECT_EQ(window.area.top, (25 - c.height) / 2);
        EXPECT_EQ(window.Find(ID_BUTTON)->area.top, c.height - 3);
        EXPECT_EQ(window.Find(ID_TEXT)->area.Height(), c.height - 6);
    }
}

TEST_F(ErrorWindowTest, NoDesktopOrNoTextShowsNothing)
{
    Post(UI_EVENT(ERROR_WINDOW_OK, 0));
    EXPECT_EQ(errors.Report(nullptr, ERROR_OK_CANCEL, u"Text", nullptr), 0);
    EXPECT_EQ(errors.Report(desktop.get(), ERROR_OK_CANCEL, nullptr, nullptr), 0);
    EXPECT_TRUE(desktop->pictures.empty());
    EXPECT_EQ(Drain(), (std::vector<EVENT_TYPE>{ERROR_WINDOW_OK}));
}

TEST_F(ErrorWindowTest, AFormattedReportShowsTheFormattedText)
{
    Post(UI_EVENT(ERROR_WINDOW_OK, 0));
    errors.ReportFormatted(desktop.get(), 0, u"The file %s is missing.", u"a.dat");
    Post(UI_EVENT(ERROR_WINDOW_OK, 0));
    errors.ReportFormattedTitled(desktop.get(), u"Opening", 0, u"%d files", 3);
    ASSERT_EQ(desktop->pictures.size(), 2u);
    EXPECT_EQ(desktop->pictures[0].Find(ID_TEXT)->text, u"The file a.dat is missing.");
    EXPECT_EQ(desktop->pictures[0].Find(ID_TITLE)->text, u"Error");
    EXPECT_EQ(desktop->pictures[1].Find(ID_TEXT)->text, u"3 files");
    EXPECT_EQ(desktop->pictures[1].Find(ID_TITLE)->text, u"Opening");
}

} // namespace
