// The character-map tool over a headless PC with a text screen, loaded from the built
// "p_string": the pages, the grid's clicks, the escapes, handing the text to a string
// field and to a long text field, the answer code, Cancel, and F12 on a focused field.
#include "editors/charmap/string_editor.hpp"

#include "controls/spin.hpp"
#include "controls/text.hpp"
#include "editor/shell/service_protocol.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/window/query_codes.hpp"
#include "tests/editor/shell/shell_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// A field that records the events it is sent.
class RECORDING_STRING : public UIW_STRING
{
public:
    RECORDING_STRING(const TRV_ICHAR *text, std::int16_t maxLength) : UIW_STRING(1, 1, 30, text, maxLength) {}
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        if (event.eventType < -5000) received.push_back(event.eventType);
        return UIW_STRING::HandleEvent(event);
    }
    std::vector<EVENT_TYPE> received;
};

class StringEditorTest : public SHELL_TEST
{
protected:
    StringEditorTest()
    {
        for (const char *name : {"p_string.t_t", "p_string.trv"})
            fs::copy_file(fs::path(TORV_TEST_DATA) / name, directory / name);
        Manager();
        tool = new TWB_STRING_EDITOR(OBJA_SECONDARY_SERVICE, OBJS_REDRAW | OBJS_MINIMIZED);
        _serviceManager->AddObject(tool);
    }
    std::u16string Collected() { return tool->characterField->GetText(); }
    // A window in front holding field, current.
    UIW_WINDOW *WindowWith(UI_WINDOW_OBJECT *field)
    {
        auto *window = new UIW_WINDOW(2, 2, 40, 8, 0, 0);
        window->AddObject(field);
        desktop->AddObject(window);
        window->AddObject(field);
        return window;
    }
    void Open(UI_WINDOW_OBJECT *target, std::int16_t code = 0)
    {
        tool->Query(TWB_QUERY_SET_REQUESTOR, target);
        tool->Query(TWB_QUERY_SET_REQUEST, &code);
        tool->Query(TWB_QUERY_SHOW, nullptr);
    }
    // The events of the queue handed to the tool, as the main loop would.
    void Run()
    {
        for (const UI_EVENT &event : Drain())
            if (event.eventType == TWB_EVENT_INSERT_CHARACTER) tool->HandleEvent(event);
    }
    TWB_STRING_EDITOR *tool = nullptr;
};

TEST(CharacterEscapes, ConvertAsTypedOrLeaveThem)
{
    struct CASE
    {
        std::u16string typed, result;
    } cases[] = {
        {u"0x41", u"A"},
        {u"z0x41z", u"zAz"},
        {u"a0x41b", u"a\u041b"}, // b is a digit too
        {u"0x20ac", u"\u20ac"},
        {u"0x41424", u"\u41424"}, // four digits at most; the fifth stays
        {u"0x30x41", u"A"},       // 0x30 is '0', completing the next escape
        {u"0x", u"0x"},           // no digits: as typed
        {u"ab0xg", u"ab0xg"},
        {u"0x0", u"0x0"},         // character 0 would end the text
        {u"0x0000z", u"0x0000z"},
        {u"0x0 0x42", u"0x0 B"},
        {u"0X41", u"0X41"},       // only a lower-case x
    };
    for (const CASE &c : cases)
        EXPECT_EQ(TWB_CHARACTER_FIELD::ConvertEscapes(c.typed), c.result)
            << std::string(c.typed.begin(), c.typed.end());
}

TEST_F(StringEditorTest, PagesStepWithinTheirEnds)
{
    std::int16_t page = -1;
    tool->Query(TWB_QUERY_GET_PAGE, &page);
    EXPECT_EQ(page, 0);
    tool->Query(QUERY_DECREMENT_VALUE, nullptr);
    tool->Query(TWB_QUERY_GET_PAGE, &page);
    EXPECT_EQ(page, 0);
    std::int16_t last = 0xFF;
    tool->Query(TWB_QUERY_SET_PAGE, &last);
    tool->HandleEvent(UI_EVENT(QUERY_INCREMENT_VALUE, 0));
    tool->Query(TWB_QUERY_GET_PAGE, &page);
    EXPECT_EQ(page, 0xFF);
    tool->HandleEvent(UI_EVENT(QUERY_DECREMENT_VALUE, 0));
    tool->Query(TWB_QUERY_GET_PAGE, &page);
    EXPECT_EQ(page, 0xFE);
}

TEST_F(StringEditorTest, PageFieldSpinsAndTakesTypedPages)
{
    Open(nullptr);
    auto *field = static_cast<TWB_PAGE_FIELD *>(static_cast<UI_WINDOW_OBJECT *>(tool->spinControl->Query(QUERY_GET_CURRENT, nullptr)));
    ASSERT_NE(field, nullptr);
    std::int32_t step = 1;
    field->Query(QUERY_INCREMENT_VALUE, &step);
    EXPECT_EQ(std::u16string(field->GetText()), u"1");
    field->SetText(u"1a");
    field->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_EQ(tool->page, 0x1A);
    EXPECT_EQ(std::u16string(field->GetText()), u"1a");
    field->SetText(u"zz");
    field->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_EQ(tool->page, 0);
}

TEST_F(StringEditorTest, GridClicksInsertTheirCells)
{
    auto &target = *new RECORDING_STRING(u"", 40);
    WindowWith(&target);
    Open(&target);
    TWB_CHARACTER_GRID *grid = tool->grid;
    EXPECT_NE(grid->screenId, 0);
    EXPECT_FALSE(tool->status & OBJS_MINIMIZED);
    ASSERT_GT(grid->cellArea.right, grid->cellArea.left);
    auto click = [&](int column, int row)
    {
        const UI_POINT point{static_cast<std::int16_t>(grid->cellArea.left + column * grid->cellWidth),
                             static_cast<std::int16_t>(grid->cellArea.top + row * grid->cellHeight)};
        grid->HandleEvent(UI_EVENT(ACT_PRESS_BEGIN, 0, point));
        Run();
    };
    click(4, 1); // row 1, column 4 of page 0
    EXPECT_EQ(Collected(), u"A");
    click(0, 0); // code 0 is ignored
    click(0, 1); // a control character the keyboard cannot type
    EXPECT_EQ(Collected(), std::u16string(u"A\u0001"));
    std::int16_t page = 0x20;
    tool->Query(TWB_QUERY_SET_PAGE, &page);
    click(10, 12); // 0x20ac
    EXPECT_EQ(Collected(), std::u16string(u"A\u0001\u20ac"));
    // The label band and beyond the 16th row give nothing.
    grid->HandleEvent(UI_EVENT(ACT_PRESS_BEGIN, 0, UI_POINT{grid->region.left, grid->region.top}));
    grid->HandleEvent(UI_EVENT(ACT_PRESS_BEGIN, 0, UI_POINT{grid->cellArea.left, static_cast<std::int16_t>(grid->cellArea.bottom + 1)}));
    EXPECT_TRUE(Drain().empty());
    tool->HandleEvent(UI_EVENT(TWB_CMD_OK, 0));
}

// The target's text is there to be added to: a click puts its character after it, by
// F12 as by the request, also when the text is longer than the field shows.
TEST_F(StringEditorTest, AClickAddsItsCharacterAfterTheTargetsText)
{
    const std::u16string longText(70, u'x');
    const struct
    {
        std::u16string text;
        bool hotKey;
    } cases[] = {{u"", false}, {u"ab", false}, {u"hello", true}, {longText, false}, {longText, true}};
    for (const auto &c : cases)
    {
        auto &target = *new RECORDING_STRING(c.text.c_str(), 100);
        WindowWith(&target);
        if (c.hotKey)
        {
            input->PostEvent(UI_EVENT(DEV_KEYBOARD, 0x8600), POST_AT_BACK);
            tool->device->CheckInput();
        }
        else
            Open(&target);
        ASSERT_EQ(tool->target, &target);
        tool->HandleEvent(UI_EVENT(TWB_EVENT_INSERT_CHARACTER, u'A', UI_KEY_INFO{0, u'A'}));
        tool->HandleEvent(UI_EVENT(TWB_EVENT_INSERT_CHARACTER, 0x20ac, UI_KEY_INFO{0, 0x20ac}));
        EXPECT_EQ(Collected(), c.text + u"A\u20ac") << c.text.size() << (c.hotKey ? " by F12" : "");
        tool->HandleEvent(UI_EVENT(TWB_CMD_OK, 0));
        EXPECT_EQ(std::u16string(target.GetText()), c.text + u"A\u20ac");
        Drain();
    }
}

// A control character has no look of its own on the text display: its cell shows the dot,
// not the code page's picture of its byte (the form feed came out as the female sign).
TEST_F(StringEditorTest, ControlCharactersShowTheDotOnTheTextDisplay)
{
    for (TRV_ICHAR code = 0x0001; code < 0x00A0; ++code)
    {
        const bool control = code < 0x0020 || code >= 0x007F;
        EXPECT_EQ(TWB_CHARACTER_GRID::Shown(code), control ? 0x00B7 : code) << std::hex << int(code);
    }
    for (TRV_ICHAR letter : {u'\u00e9', u'\u00c4', u'\u00fc'})
        EXPECT_EQ(TWB_CHARACTER_GRID::Shown(letter), letter) << std::hex << int(letter);
}

TEST_F(StringEditorTest, OkHandsTheTextAndSendsTheAnswerCode)
{
    auto &target = *new RECORDING_STRING(u"ab", 40);
    WindowWith(&target);
    Open(&target, 6305);
    EXPECT_EQ(Collected(), u"ab");
    tool->characterField->SetText(u"ab0x43");
    tool->characterField->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_EQ(Collected(), u"abC");
    tool->HandleEvent(UI_EVENT(TWB_CMD_OK, 0));
    EXPECT_EQ(std::u16string(target.GetText()), u"abC");
    EXPECT_TRUE(target.status & OBJS_CHANGED);
    EXPECT_EQ(target.received, std::vector<EVENT_TYPE>{-6305});
    EXPECT_EQ(tool->target, nullptr);
    EXPECT_EQ(tool->answerCode, 0);
    EXPECT_TRUE(tool->status & OBJS_MINIMIZED);

    // Cancel leaves the field alone; OK without a code sends nothing.
    Open(&target);
    tool->characterField->SetText(u"zz");
    tool->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
    EXPECT_EQ(std::u16string(target.GetText()), u"abC");
    Open(&target);
    tool->HandleEvent(UI_EVENT(TWB_CMD_OK, 0));
    EXPECT_EQ(target.received.size(), 1u);
}

TEST_F(StringEditorTest, LongTextFieldKeepsItsWholeText)
{
    const std::u16string longText(300, u'x');
    auto *text = new UIW_TEXT(1, 1, 30, 5, longText.c_str(), 1000);
    WindowWith(text);
    Open(text);
    EXPECT_EQ(Collected(), longText);
    tool->characterField->InsertCharacter(u'y');
    tool->HandleEvent(UI_EVENT(TWB_CMD_OK, 0));
    const auto *result = static_cast<const TRV_ICHAR *>(text->Query(QUERY_GET_TEXT, nullptr));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::u16string(result).size(), 301u);
}

TEST_F(StringEditorTest, F12OpensTheToolOnTheFocusedField)
{
    auto &target = *new RECORDING_STRING(u"hello", 40);
    UIW_WINDOW *window = WindowWith(&target);
    input->PostEvent(UI_EVENT(DEV_KEYBOARD, 0x8600), POST_AT_BACK);
    tool->device->CheckInput();
    EXPECT_EQ(desktop->FrontWindow(), tool);
    EXPECT_EQ(tool->target, &target);
    EXPECT_EQ(Collected(), u"hello");
    EXPECT_TRUE(Drain().empty()); // the key was taken
    tool->HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
    EXPECT_EQ(desktop->FrontWindow(), window);

    // A view-only field beeps and keeps nothing; the device switched off leaves the key.
    target.flags |= OBJF_VIEW_ONLY;
    input->PostEvent(UI_EVENT(DEV_KEYBOARD, 0x8600), POST_AT_BACK);
    tool->device->CheckInput();
    EXPECT_EQ(tool->target, nullptr);
    EXPECT_TRUE(Drain().empty());
    tool->device->Control(UI_EVENT(DEV_OFF, 0));
    input->PostEvent(UI_EVENT(DEV_KEYBOARD, 0x8600), POST_AT_BACK);
    tool->device->CheckInput();
    EXPECT_EQ(Drain().size(), 1u);
}

// Opened from a modal dialog's field (the file dialog's name): each way of closing the
// tool closes it, the text goes to that field alone, and the dialog stays in front of
// the windows behind it.
TEST_F(StringEditorTest, OpenedOverAModalDialogEveryWayOutClosesTheTool)
{
    auto &edited = *new RECORDING_STRING(u"edited", 40);
    UIW_WINDOW *editWindow = WindowWith(&edited);
    editWindow->status |= OBJS_EDIT_MODE;
    auto &name = *new RECORDING_STRING(u"ab", 40);
    UIW_WINDOW *dialog = WindowWith(&name);
    dialog->advancedFlags |= OBJA_MODAL;
    const auto f12 = [&]
    {
        input->PostEvent(UI_EVENT(DEV_KEYBOARD, 0x8600), POST_AT_BACK);
        tool->device->CheckInput();
        ASSERT_EQ(desktop->FrontWindow(), tool);
        EXPECT_EQ(tool->target, &name);
        EXPECT_TRUE(tool->advancedFlags & OBJA_MODAL) << "a click on the dialog would lose the field";
    };
    const auto closed = [&](const char *how)
    {
        EXPECT_TRUE(tool->status & OBJS_MINIMIZED) << how;
        EXPECT_EQ(desktop->FrontWindow(), dialog) << how;
        EXPECT_FALSE(tool->advancedFlags & OBJA_MODAL) << how;
        EXPECT_EQ(std::u16string(edited.GetText()), u"edited") << how;
    };
    // F3, Alt+F4 and the system menu's Close are Cancel.
    for (const UI_EVENT &close : {UI_EVENT(DEV_KEYBOARD, 0x3D00), UI_EVENT(DEV_KEYBOARD, 0x6B00), UI_EVENT(SYS_CLOSE, 0)})
    {
        f12();
        tool->characterField->SetText(u"zz");
        input->PostEvent(close, POST_AT_BACK);
        tool->device->CheckInput();
        for (const UI_EVENT &event : Drain())
            desktop->HandleEvent(event);
        closed("close");
        EXPECT_EQ(std::u16string(name.GetText()), u"ab");
    }
    // Esc is Cancel; Enter in the text converts its escapes and is OK.
    f12();
    desktop->HandleEvent(UI_EVENT(DEV_KEYBOARD, 0x011B));
    closed("Esc");
    f12();
    tool->characterField->SetText(u"ab0x43");
    desktop->HandleEvent(UI_EVENT(DEV_KEYBOARD, 0x1C0D));
    closed("Enter");
    EXPECT_EQ(std::u16string(name.GetText()), u"abC");
    Drain();
}

} // namespace
