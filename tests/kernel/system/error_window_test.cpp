// The error window over an 80 x 25 text screen: its title and buttons, its size for long
// and multi-line messages, and the answers for OK, Cancel and a window closed.
#include "kernel/system/error_system.hpp"

#include "controls/popup_item.hpp"
#include "controls/system_button.hpp"
#include "controls/text.hpp"
#include "dialog_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{

class ErrorWindowTest : public DIALOG_TEST
{
protected:
    // The next report is answered OK once it waits; screenText then holds what the screen
    // showed while it waited.
    void AnswerOkWhenShown(std::string &screenText)
    {
        screenText.clear();
        machine.host.OnExhausted(
            [this, &screenText]
            {
                for (int line = 0; line < 25; ++line)
                    screenText += machine.host.Row(line) + "\n";
                Post(UI_EVENT(ERROR_WINDOW_OK, 0));
            });
    }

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
        {std::u16string(80, u'x'), 9}, // 80 / 38 + 1 = 3 lines
        {u"one\ntwo", 8},              // a line feed adds one
        {std::u16string(80, u'x') + u"\n\nend", 11},
        // 112 cells, but its words wrap into four lines of 38: none is cut off.
        {u"The file damaged.dat cannot be opened: a new file is started instead. The file is damaged or is "
         u"no resource file.",
         10},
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

// Messages that the error window's lines of words must hold whole: the report of a range
// that cannot be read, whose last line the window once lost, and lines that end just at
// the field's width.
const std::u16string WRAPPED_MESSAGES[] = {
    u"The range \"abc\" cannot be read: give ranges as low..high or one value, separated by /, each bound a "
    u"value of the field, as in 1994-1-1..1994-12-31. The field keeps its range.",
    u"The range \"1..x\" cannot be read: give ranges as low..high or one value, separated by /, each bound "
    u"a value of the field, as in 8:00:00..17:30:00. The field keeps its range.",
    std::u16string(37, u'a') + u" " + std::u16string(38, u'b') + u" " + std::u16string(36, u'c') + u" end.",
    u"First line\nsecond line, long enough to take more than one line of the field\n\nlast.",
};

// Whether the message field of the window shown can show all its lines whole at once: ""
// when it does, else what it lacks.
std::string MessageLinesLacking(UI_WINDOW_OBJECT *shown)
{
    auto *window = dynamic_cast<UIW_WINDOW *>(shown);
    if (!window) return "no window";
    for (UI_LIST_NODE *node = window->first; node; node = node->next)
        if (auto *message = dynamic_cast<UIW_TEXT *>(static_cast<UI_WINDOW_OBJECT *>(node)))
        {
            const int shownLines = message->textArea.Height() / message->lineHeight;
            if (message->lineCount <= shownLines) return "";
            return std::to_string(message->lineCount) + " lines in room for " + std::to_string(shownLines);
        }
    return "no message field";
}

TEST_F(ErrorWindowTest, EveryLineOfAWrappedMessageIsShown)
{
    for (const std::u16string &text : WRAPPED_MESSAGES)
    {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        std::string lacking = "not shown";
        desktop->onShow = [&](UI_WINDOW_OBJECT *shown) { lacking = MessageLinesLacking(shown); };
        // What the screen shows while the window waits for its answer.
        std::string screenText;
        AnswerOkWhenShown(screenText);
        errors.Report(desktop.get(), 0, text.c_str(), nullptr);
        EXPECT_EQ(lacking, "");
        const std::u16string last = text.substr(text.find_last_of(u" \n") + 1);
        EXPECT_NE(screenText.find(std::string(last.begin(), last.end())), std::string::npos) << screenText;
    }
}

// A report made while drawing is under way (a field checked as its window goes behind
// another, inside the windows around it) is seen: every update its callers left open is
// closed first.
TEST_F(ErrorWindowTest, AReportInsideNestedUpdatesIsSeenWhileItWaits)
{
    for (int open : {1, 3})
    {
        SCOPED_TRACE(open);
        for (int level = 0; level < open; ++level)
            screen->BeginUpdate(SCREEN_ID_DESKTOP, UI_RECT{0, 0, 79, 24});
        std::string screenText;
        AnswerOkWhenShown(screenText);
        errors.Report(desktop.get(), 0, u"The number 300 is not in the range 0..255.", nullptr);
        EXPECT_NE(screenText.find("0..255."), std::string::npos) << screenText;
        // The callers close their updates as they return.
        for (int level = 0; level < open; ++level)
            screen->EndUpdate(SCREEN_ID_DESKTOP);
        EXPECT_EQ(screen->OpenUpdates(), 0);
    }
}

// The window can be moved and closed from its system button's menu, and closed by a
// double click on it.
TEST_F(ErrorWindowTest, TheSystemButtonOffersMoveAndClose)
{
    std::vector<std::u16string> items;
    std::vector<std::uint16_t> itemFlags;
    bool errorColours = false;
    desktop->onShow = [&](UI_WINDOW_OBJECT *shown)
    {
        auto *window = static_cast<UIW_WINDOW *>(shown);
        for (UI_LIST_NODE *node = window->supportList.first; node; node = node->next)
            if (auto *button = dynamic_cast<UIW_SYSTEM_BUTTON *>(node))
            {
                errorColours = button->paletteMap == UI_WINDOW_OBJECT::errorPaletteMap;
                for (UI_LIST_NODE *item = button->menu.first; item; item = item->next)
                {
                    auto *popUp = static_cast<UIW_POP_UP_ITEM *>(item);
                    items.push_back(popUp->text);
                    itemFlags.push_back(popUp->menuItemFlags & 0x00FF);
                }
            }
    };
    Post(UI_EVENT(ERROR_WINDOW_OK, 0));
    errors.Report(desktop.get(), 0, u"Text", nullptr);
    const WINDOW_PICTURE &window = desktop->pictures.at(0);
    ASSERT_NE(window.Find(ID_SYSTEM_BUTTON), nullptr);
    EXPECT_EQ(items, (std::vector<std::u16string>{u"&Move", u"&Close\tAlt+F4"}));
    EXPECT_EQ(itemFlags, (std::vector<std::uint16_t>{MITF_MOVE, MITF_CLOSE}));
    EXPECT_TRUE(errorColours);
}

// A screen narrower than the window's 43 columns: the window takes the screen's width,
// its message wraps into more lines, and all of it is on the screen.
class NarrowErrorWindowTest : public ErrorWindowTest
{
protected:
    void UseScreen(int columns, std::int16_t mode)
    {
        desktop.reset();
        input.reset();
        screen.reset();
        ResetHardwareLayer();
        machine.host.SetTextSize(columns, 25);
        screen = std::make_unique<UI_TEXT_SCREEN>(mode);
        input = std::make_unique<UI_INPUT_MANAGER>(screen.get(), 40);
        desktop = std::make_unique<PICTURE_DESKTOP>(screen.get(), input.get(), nullptr);
    }
};

TEST_F(NarrowErrorWindowTest, TheWindowFitsTheScreen)
{
    struct CASE
    {
        const char *name;
        int hostColumns;
        std::int16_t mode;
        std::uint16_t flags;
    };
    const CASE cases[] = {
        {"40 columns, a question", 80, 1, ERROR_OK_CANCEL},
        {"40 columns, a message", 80, 1, 0},
        {"30 columns, a question", 30, 3, ERROR_OK_CANCEL},
        {"20 columns, a message", 20, 3, 0},
    };
    const std::u16string text(60, u'x');
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        UseScreen(c.hostColumns, c.mode);
        const int columns = screen->columns;
        ASSERT_LT(columns, 43);
        Post(UI_EVENT(ERROR_WINDOW_OK, 0));
        errors.Report(desktop.get(), c.flags, text.c_str(), nullptr);
        const WINDOW_PICTURE &window = desktop->pictures.at(0);
        EXPECT_EQ(window.area.left, 0);
        EXPECT_EQ(window.area.Width(), columns);
        EXPECT_GE(window.area.top, 0);
        EXPECT_LE(window.area.bottom, 24);
        // The message field fits inside the frame and has a line for each piece.
        const MEMBER_PICTURE *message = window.Find(ID_TEXT);
        ASSERT_NE(message, nullptr);
        const int inside = columns - 2;
        EXPECT_LE(message->area.right, inside - 1);
        EXPECT_GE(message->area.Height(), 60 / message->area.Width() + 1);
        // So do the buttons, side by side.
        const int buttons = c.flags ? 2 : 1;
        for (int i = 0; i < buttons; ++i)
        {
            const MEMBER_PICTURE *button = window.Find(ID_BUTTON, i);
            ASSERT_NE(button, nullptr);
            EXPECT_GE(button->area.left, 0);
            EXPECT_LE(button->area.right, inside - 1);
        }
        if (buttons == 2)
        {
            EXPECT_LT(window.Find(ID_BUTTON, 0)->area.right, window.Find(ID_BUTTON, 1)->area.left);
        }
    }
}

} // namespace

namespace
{

class GraphicErrorWindowTest : public GRAPHIC_DIALOG_TEST
{
protected:
    UI_ERROR_SYSTEM errors;
};

TEST_F(GraphicErrorWindowTest, EveryLineOfAWrappedMessageIsShown)
{
    ASSERT_TRUE(screen->ready) << "the build's unicode.fnt lies in " << TORV_TEST_DATA;
    for (const std::u16string &text : WRAPPED_MESSAGES)
    {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        std::string lacking = "not shown";
        desktop->onShow = [&](UI_WINDOW_OBJECT *shown) { lacking = MessageLinesLacking(shown); };
        Post(UI_EVENT(ERROR_WINDOW_OK, 0));
        errors.Report(desktop.get(), 0, text.c_str(), nullptr);
        EXPECT_EQ(lacking, "");
    }
}

} // namespace
