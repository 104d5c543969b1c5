// The message window and the modal dialog over an 80 x 25 text screen: the message
// window's buttons, size and layout, the lines of its message, and the modal loop's
// results, events passed on and a window closed without a result.
#include "kernel/system/message_window.hpp"
#include "kernel/system/modal_dialog.hpp"

#include "dialog_fixture.hpp"
#include "controls/string.hpp"
#include "kernel/system/help_provider.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using MessageWindowTest = DIALOG_TEST;

TEST_F(MessageWindowTest, YesNoCancelWithYesAsDefault)
{
    TWB_MESSAGE_WINDOW window(u"Quit", nullptr, MSGWIN_YES | MSGWIN_NO | MSGWIN_CANCEL, MSGWIN_YES,
                              u"Save %s first?", u"a.dat");
    EXPECT_EQ(window.objectId, ID_MESSAGE_WINDOW);
    EXPECT_TRUE(window.IsKindOf(ID_WINDOW));
    EXPECT_EQ(window.advancedFlags, MESSAGE_WINDOW_ADVANCED_FLAGS);

    // Tab moves from the default button (Yes) to No.
    PostKey(DIALOG_KEY_TAB);
    PostKey(DIALOG_KEY_ENTER);
    EXPECT_EQ(window.RunModal(), MSGWIN_REPLY_NO);
    EXPECT_EQ(window.screenId, 0);
    EXPECT_EQ(desktop->first, nullptr);

    const WINDOW_PICTURE &picture = desktop->pictures.at(0);
    EXPECT_EQ(picture.ButtonTexts(), (std::vector<std::u16string>{u"&Yes", u"&No", u"&Cancel"}));
    const MEMBER_PICTURE *yes = picture.Find(ID_BUTTON, 0);
    const MEMBER_PICTURE *no = picture.Find(ID_BUTTON, 1);
    EXPECT_EQ(yes->buttonFlags, BTF_NO_LATCH | BTF_FIT_HEIGHT | BTF_POST_VALUE | BTF_DEFAULT_BUTTON);
    EXPECT_TRUE(yes->status & OBJS_CURRENT);
    EXPECT_EQ(no->buttonFlags, BTF_NO_LATCH | BTF_FIT_HEIGHT | BTF_POST_VALUE);
    EXPECT_FALSE(no->status & OBJS_CURRENT);
    EXPECT_EQ(yes->value, MSGWIN_REPLY_YES);
    EXPECT_EQ(picture.Find(ID_BUTTON, 2)->value, MSGWIN_REPLY_CANCEL);
    EXPECT_EQ(picture.Find(ID_TEXT)->text, u"Save a.dat first?");
    EXPECT_EQ(picture.Find(ID_TITLE)->text, u"Quit");
    // With a title comes the standard system button, to move and close the window.
    const MEMBER_PICTURE *systemButton = picture.Find(ID_SYSTEM_BUTTON);
    ASSERT_NE(systemButton, nullptr);
    EXPECT_EQ(picture.support.at(1).objectId, ID_SYSTEM_BUTTON) << "between the border and the title";
}

TEST_F(MessageWindowTest, AWindowWithoutATitleHasNoSystemButton)
{
    TWB_MESSAGE_WINDOW window(nullptr, nullptr, MSGWIN_OK, MSGWIN_OK, u"Hello");
    PostKey(DIALOG_KEY_ENTER);
    EXPECT_EQ(window.RunModal(), MSGWIN_REPLY_OK);
    const WINDOW_PICTURE &picture = desktop->pictures.at(0);
    EXPECT_EQ(picture.Find(ID_SYSTEM_BUTTON), nullptr);
    EXPECT_EQ(picture.Find(ID_TITLE), nullptr);
}

TEST_F(MessageWindowTest, EveryButtonPostsItsReply)
{
    for (int bit = 0; bit < 7; ++bit)
        EXPECT_EQ(TWB_MESSAGE_WINDOW::ReplyOf(bit), MSGWIN_REPLY_OK + bit);
    EXPECT_EQ(TWB_MESSAGE_WINDOW::ReplyOf(7), ACT_HELP);
}

TEST_F(MessageWindowTest, AFiveCharacterMessageWithOk)
{
    TWB_MESSAGE_WINDOW window(u"Note", nullptr, MSGWIN_OK, MSGWIN_OK, u"Hello");
    EXPECT_EQ(window.relativeRegion.Width(), 19);
    EXPECT_EQ(window.relativeRegion.Height(), 7);
    // Centred on the 80 x 25 screen.
    EXPECT_EQ(window.relativeRegion.left, (80 - 19) / 2);
    EXPECT_EQ(window.relativeRegion.top, (25 - 7) / 2);
    PostKey(DIALOG_KEY_ENTER);
    EXPECT_EQ(window.RunModal(), MSGWIN_REPLY_OK);

    const WINDOW_PICTURE &picture = desktop->pictures.at(0);
    const MEMBER_PICTURE *text = picture.Find(ID_TEXT);
    EXPECT_EQ(text->area.Width(), 7);
    EXPECT_EQ(text->area.left, 2);
    const MEMBER_PICTURE *ok = picture.Find(ID_BUTTON);
    EXPECT_EQ(ok->area.Width(), 12);
    EXPECT_EQ(ok->area.left, 3);
    EXPECT_EQ(ok->area.top, 4);
}

TEST_F(MessageWindowTest, TheLinesOfTheMessageGiveItsHeight)
{
    struct CASE
    {
        const char16_t *text;
        int lines;
    };
    const CASE cases[] = {
        {u"one", 1},          {u"one\r\ntwo", 2}, {u"one\n\ntwo", 3},
        {u"one\rtwo\nsix", 3}, {u"one\r\r\nsix", 3},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        TWB_MESSAGE_WINDOW titled(u"T", nullptr, MSGWIN_OK, MSGWIN_OK, u"%s", c.text);
        EXPECT_EQ(titled.relativeRegion.Height(), c.lines + 6);
        TWB_MESSAGE_WINDOW untitled(nullptr, nullptr, MSGWIN_OK, MSGWIN_OK, u"%s", c.text);
        EXPECT_EQ(untitled.relativeRegion.Height(), c.lines + 5);
    }
}

TEST_F(MessageWindowTest, AWideMessageOrManyButtonsSetTheWidth)
{
    const std::u16string wide(30, u'w');
    TWB_MESSAGE_WINDOW byText(u"T", nullptr, MSGWIN_OK, MSGWIN_OK, u"%s", wide.c_str());
    EXPECT_EQ(byText.relativeRegion.Width(), 30 + 2 + 4);
    // Four buttons of 12 cells, two apart.
    TWB_MESSAGE_WINDOW byButtons(u"T", nullptr, MSGWIN_ABORT | MSGWIN_RETRY | MSGWIN_IGNORE | MSGWIN_HELP,
                                 MSGWIN_RETRY, u"x");
    EXPECT_EQ(byButtons.relativeRegion.Width(), 14 * 4 + 5);
}

// A screen narrower than the window a one-line message asks for: the window takes the
// screen's width, its message wraps its words into more lines, and all of it shows; on
// 80 columns the same message keeps its one line.
class NarrowMessageWindowTest : public MessageWindowTest
{
protected:
    void UseScreen(int columns)
    {
        desktop.reset();
        input.reset();
        screen.reset();
        ResetHardwareLayer();
        machine.host.SetTextSize(columns, 25);
        screen = std::make_unique<UI_TEXT_SCREEN>(3);
        input = std::make_unique<UI_INPUT_MANAGER>(screen.get(), 40);
        desktop = std::make_unique<PICTURE_DESKTOP>(screen.get(), input.get(), nullptr);
    }
    std::string ScreenText() const
    {
        std::string text;
        for (int line = 0; line < screen->lines; ++line)
        {
            for (int column = 0; column < screen->columns; ++column)
                text += static_cast<char>(screen->cells[line * screen->columns + column] & 0xFF);
            text += '\n';
        }
        return text;
    }
};

TEST_F(NarrowMessageWindowTest, AWideMessageWrapsInsideTheScreen)
{
    const char16_t *question = u"Store RES_1224_220620 into the file before it is closed?";
    const std::vector<std::string> words = {"Store", "RES_1224_220620", "into", "the", "file", "before",
                                            "it", "is", "closed?"};
    for (int columns : {80, 60, 50})
    {
        SCOPED_TRACE(columns);
        UseScreen(columns);
        ASSERT_EQ(screen->columns, columns);
        TWB_MESSAGE_WINDOW window(u"Store", nullptr, MSGWIN_YES | MSGWIN_NO | MSGWIN_CANCEL, MSGWIN_YES, u"%s",
                                  question);
        if (columns == 80)
        {
            EXPECT_EQ(window.relativeRegion.Width(), 56 + 2 + 4);
            EXPECT_EQ(window.relativeRegion.Height(), 7);
        }
        else
        {
            EXPECT_EQ(window.relativeRegion.left, 0);
            EXPECT_EQ(window.relativeRegion.Width(), columns);
            EXPECT_EQ(window.relativeRegion.Height() > 7, columns < 60) << "it wraps only where it must";
        }
        desktop->AddObject(&window);
        const std::string shown = ScreenText();
        for (const std::string &word : words)
            EXPECT_NE(shown.find(word), std::string::npos) << word << "\n" << shown;
        for (const char *button : {"Yes", "No", "Cancel"})
            EXPECT_NE(shown.find(button), std::string::npos) << button << "\n" << shown;
        desktop->RemoveObject(&window);
    }
}

// Wrapped as the message field wraps it, a long message keeps its last line at every
// width: its words break where the field breaks them.
TEST_F(NarrowMessageWindowTest, AWrappedMessageKeepsItsLastLine)
{
    const char16_t *message = u"The range \"abc\" cannot be read: give ranges as low..high or one value, "
                              u"separated by /, each bound a value of the field, as in 1994-1-1..1994-12-31. "
                              u"The field keeps its range.";
    for (int columns = 30; columns <= 60; ++columns)
    {
        SCOPED_TRACE(columns);
        UseScreen(columns);
        TWB_MESSAGE_WINDOW window(u"Range", nullptr, MSGWIN_OK, MSGWIN_OK, u"%s", message);
        desktop->AddObject(&window);
        EXPECT_NE(ScreenText().find("range."), std::string::npos) << ScreenText();
        desktop->RemoveObject(&window);
    }
}

// A question whose row of buttons is wider than the screen: the buttons narrow, down to
// their widest text, and then close up, so that the window keeps to the screen, with
// every button whole on it, side by side, and its message whole above them.
TEST_F(NarrowMessageWindowTest, SeveralButtonsNarrowToFitTheScreen)
{
    const struct
    {
        std::uint16_t buttons;
        std::vector<std::string> texts;
        int columns;
    } cases[] = {
        {MSGWIN_YES | MSGWIN_NO | MSGWIN_CANCEL, {"Yes", "No", "Cancel"}, 46},
        {MSGWIN_YES | MSGWIN_NO | MSGWIN_CANCEL, {"Yes", "No", "Cancel"}, 36},
        {MSGWIN_YES | MSGWIN_NO | MSGWIN_CANCEL, {"Yes", "No", "Cancel"}, 31},
        {MSGWIN_YES | MSGWIN_NO | MSGWIN_CANCEL | MSGWIN_HELP, {"Yes", "No", "Cancel", "Help"}, 60},
        {MSGWIN_YES | MSGWIN_NO | MSGWIN_CANCEL | MSGWIN_HELP, {"Yes", "No", "Cancel", "Help"}, 40},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.columns);
        UseScreen(c.columns);
        TWB_MESSAGE_WINDOW window(u"Store", nullptr, c.buttons, MSGWIN_YES, u"%s", u"Store the window?");
        desktop->AddObject(&window);
        EXPECT_TRUE(window.region.left >= 0 && window.region.right < c.columns)
            << window.region.left << ".." << window.region.right;
        const std::string shown = ScreenText();
        EXPECT_NE(shown.find("Store the window?"), std::string::npos) << shown;
        std::vector<const UI_WINDOW_OBJECT *> buttons;
        for (const UI_LIST_NODE *node = window.first; node; node = node->next)
            if (const auto *object = static_cast<const UI_WINDOW_OBJECT *>(node); object->IsKindOf(ID_BUTTON))
                buttons.push_back(object);
        ASSERT_EQ(buttons.size(), c.texts.size());
        for (std::size_t i = 0; i < buttons.size(); ++i)
        {
            SCOPED_TRACE(c.texts[i]);
            const UI_RECT &r = buttons[i]->region;
            EXPECT_TRUE(r.left > window.region.left && r.right < window.region.right)
                << r.left << ".." << r.right;
            EXPECT_GE(r.Width(), static_cast<int>(c.texts[i].size()) + 2);
            if (i > 0)
            {
                EXPECT_GT(r.left, buttons[i - 1]->region.right) << "side by side";
            }
            const std::string line = shown.substr(static_cast<std::size_t>(r.top * (c.columns + 1)),
                                                  static_cast<std::size_t>(c.columns));
            EXPECT_NE(line.substr(static_cast<std::size_t>(r.left), static_cast<std::size_t>(r.Width()))
                          .find(c.texts[i]),
                      std::string::npos)
                << line;
        }
        desktop->RemoveObject(&window);
    }
}

// A screen narrower than even the narrowest row of the buttons: the window keeps to the
// screen, from its left edge, the buttons that fit on it whole and the rest cut at its
// right edge; the message still wraps inside the screen, all of it shown.
TEST_F(NarrowMessageWindowTest, BelowTheNarrowestButtonsTheMessageStillShowsWhole)
{
    const std::vector<std::string> words = {"Store", "RES_1224_220620", "into", "the", "file", "before",
                                            "it", "is", "closed?"};
    for (int columns : {30, 24, 20})
    {
        SCOPED_TRACE(columns);
        UseScreen(columns);
        TWB_MESSAGE_WINDOW window(u"Store", nullptr, MSGWIN_YES | MSGWIN_NO | MSGWIN_CANCEL, MSGWIN_YES, u"%s",
                                  u"Store RES_1224_220620 into the file before it is closed?");
        desktop->AddObject(&window);
        EXPECT_EQ(window.region.left, 0);
        EXPECT_EQ(window.region.right, columns - 1);
        const std::string shown = ScreenText();
        for (const std::string &word : words)
            EXPECT_NE(shown.find(word), std::string::npos) << word << "\n" << shown;
        for (const char *button : {"Yes", "No"})
            EXPECT_NE(shown.find(button), std::string::npos) << button << "\n" << shown;
        desktop->RemoveObject(&window);
    }
}

// Help that closes the front window once it has been asked.
class CLOSING_HELP : public UI_HELP_PROVIDER
{
public:
    EVENT_TYPE ShowHelp(UI_WINDOW_MANAGER *desktop, std::int16_t) override
    {
        ++requests;
        front = desktop->FrontWindow();
        UI_WINDOW_OBJECT::inputManager->PostEvent(UI_EVENT(SYS_CLOSE, 0), POST_AT_BACK);
        return 0;
    }
    int requests = 0;
    UI_WINDOW_OBJECT *front = nullptr;
};

TEST_F(MessageWindowTest, HelpKeepsTheWindowAndClosingAnswersNothing)
{
    CLOSING_HELP help;
    UI_WINDOW_OBJECT::helpSystem = &help;
    TWB_MESSAGE_WINDOW window(u"T", nullptr, MSGWIN_OK | MSGWIN_HELP, MSGWIN_HELP, u"x");
    // The help button posts ACT_HELP; the loop goes on until the window is closed.
    PostKey(DIALOG_KEY_ENTER);
    EXPECT_EQ(window.RunModal(), 0);
    UI_WINDOW_OBJECT::helpSystem = nullptr;
    EXPECT_EQ(help.requests, 1);
    EXPECT_EQ(help.front, &window);
    EXPECT_EQ(window.screenId, 0);
    // The desktop was left empty by the close.
    EXPECT_EQ(Drain(), (std::vector<EVENT_TYPE>{SYS_DESKTOP_EMPTY}));
}

TEST_F(MessageWindowTest, EscAnswersAsCancelWouldAndPlainLettersPressTheirButton)
{
    struct CASE
    {
        std::uint16_t buttons;
        std::uint16_t key;
        EVENT_TYPE result;
    };
    const std::uint16_t esc = 0x011B;
    const CASE cases[] = {
        {MSGWIN_YES | MSGWIN_NO | MSGWIN_CANCEL, esc, MSGWIN_REPLY_CANCEL},
        {MSGWIN_YES | MSGWIN_NO, esc, MSGWIN_REPLY_NO},
        {MSGWIN_OK, esc, MSGWIN_REPLY_OK},
        {MSGWIN_OK | MSGWIN_HELP, esc, MSGWIN_REPLY_OK},
        {MSGWIN_YES | MSGWIN_NO | MSGWIN_CANCEL, 0x1579, MSGWIN_REPLY_YES}, // y
        {MSGWIN_YES | MSGWIN_NO | MSGWIN_CANCEL, 0x314E, MSGWIN_REPLY_NO},  // N
        {MSGWIN_RETRY | MSGWIN_CANCEL, 0x1372, MSGWIN_REPLY_RETRY},        // r
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.key);
        TWB_MESSAGE_WINDOW window(u"Exit", nullptr, c.buttons, MSGWIN_HELP, u"Really?");
        PostKey(c.key);
        EXPECT_EQ(window.RunModal(), c.result);
        EXPECT_EQ(window.screenId, 0);
        EXPECT_TRUE(Drain().empty());
    }
}

class ModalDialogTest : public DIALOG_TEST
{
protected:
    // A dialog with one button that posts its value.
    UIW_MODAL_DIALOG *Dialog(EVENT_TYPE value)
    {
        auto *dialog = new UIW_MODAL_DIALOG(10, 5, 30, 8, 0, 0);
        dialog->AddObject(new UIW_BUTTON(2, 2, 10, u"&Go", BTF_NO_LATCH | BTF_POST_VALUE, 0, nullptr,
                                         static_cast<std::int16_t>(value)));
        return dialog;
    }
};

TEST_F(ModalDialogTest, IsAModalWindowThatIsNotDeleted)
{
    UIW_MODAL_DIALOG dialog(1, 1, 20, 6, 0, OBJA_NO_SIZE);
    EXPECT_EQ(dialog.objectId, ID_MODAL_DIALOG);
    EXPECT_TRUE(dialog.IsKindOf(ID_WINDOW));
    EXPECT_EQ(dialog.advancedFlags, MODAL_DIALOG_ADVANCED_FLAGS | OBJA_NO_SIZE);
}

TEST_F(ModalDialogTest, OnlyResultEventsEndTheLoop)
{
    struct CASE
    {
        EVENT_TYPE posted;
        EVENT_TYPE result;
    };
    const CASE cases[] = {
        {DIALOG_RESULT_FIRST, DIALOG_RESULT_FIRST},
        {-2500, -2500},
        {DIALOG_RESULT_LAST, DIALOG_RESULT_LAST},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.posted);
        std::unique_ptr<UIW_MODAL_DIALOG> dialog(Dialog(c.posted));
        // -3000 and -1999 are not results: they go to the desktop, and the loop goes on.
        Post(UI_EVENT(-3000, 0));
        Post(UI_EVENT(-1999, 0));
        PostKey(DIALOG_KEY_ENTER);
        EXPECT_EQ(dialog->RunModal(), c.result);
        EXPECT_EQ(dialog->screenId, 0);
        EXPECT_EQ(desktop->first, nullptr);
        EXPECT_TRUE(Drain().empty());
    }
}

TEST_F(ModalDialogTest, AClosedDialogAnswersNothingAndStays)
{
    std::unique_ptr<UIW_MODAL_DIALOG> dialog(Dialog(-2100));
    Post(UI_EVENT(SYS_CLOSE, 0));
    EXPECT_EQ(dialog->RunModal(), 0);
    // Run again, it is shown again.
    PostKey(DIALOG_KEY_ENTER);
    EXPECT_EQ(dialog->RunModal(), -2100);
    EXPECT_EQ(desktop->pictures.size(), 2u);
}

TEST_F(ModalDialogTest, EscIsCancelAndLettersAreNotHotKeysBesideAField)
{
    std::unique_ptr<UIW_MODAL_DIALOG> dialog(Dialog(MSGWIN_REPLY_OK));
    dialog->AddObject(new UIW_BUTTON(2, 4, 10, u"&Cancel", BTF_NO_LATCH | BTF_POST_VALUE, 0, nullptr,
                                     static_cast<std::int16_t>(MSGWIN_REPLY_CANCEL)));
    PostKey(0x2E63); // c: the hot key of Cancel, with no field
    EXPECT_EQ(dialog->RunModal(), MSGWIN_REPLY_CANCEL);
    PostKey(0x011B);
    EXPECT_EQ(dialog->RunModal(), MSGWIN_REPLY_CANCEL);

    // Beside a field the letters are typing; Esc still cancels.
    auto *field = new UIW_STRING(2, 6, 10, u"", 20, 0);
    dialog->AddObject(field);
    PostKey(DIALOG_KEY_TAB); // from Cancel, pressed last, to the field
    PostKey(0x2E63);
    PostKey(0x011B);
    EXPECT_EQ(dialog->RunModal(), MSGWIN_REPLY_CANCEL);
    EXPECT_EQ(std::u16string(static_cast<const TRV_ICHAR *>(field->Query(QUERY_GET_TEXT, nullptr, ID_STRING))), u"c");
}

} // namespace
