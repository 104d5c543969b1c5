// The combo box with its real list: the drop-down's place and size, the typed-prefix
// match, SetText, the keys of the closed list and the items' user functions, an empty
// start, Enter and the default button, the drop-down button, the text buffer, and the
// stored record.
#include "controls/combo_box.hpp"

#include "controls/string.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/window/desktop.hpp"
#include "tests/controls/menu_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// The library's own object table, before the fixtures put in the empty one.
UI_ITEM *const LIBRARY_TABLE = UI_WINDOW_OBJECT::objectTable;

// Shared by the items' user function and the tests. The moves a test makes to reach its starting
// point count as well, so some tests take a copy first and compare against that.
int activations = 0;

// User function Make gives to the items. Other events reach it too, so it counts activations alone
// and returns 0 for whatever it is handed.
EVENT_TYPE CountActivations(UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE ccode)
{
    if (ccode == ACT_ACTIVATE) ++activations;
    return 0;
}

// Compare function for the stored-record test, which looks it up by name in a table and then
// checks its address. It has to stay a plain function with this signature, since the test casts it
// into the table.
std::int16_t ByText(UI_LIST_NODE *a, UI_LIST_NODE *b)
{
    return UIW_WINDOW::CompareText(a, b);
}

// Turns the library's text pointers into strings, so that EXPECT_EQ compares contents and not
// addresses. Null becomes an empty string, so a test that must tell the two apart has to check the
// pointer itself.
std::u16string Str(const TRV_ICHAR *text)
{
    return text ? std::u16string(text) : std::u16string();
}

// Fixture for the combo box tests. The usual order is Make, Show, then events sent straight to the
// combo box; geometry and drawing can be checked only after Show. A test that loops over several
// combo boxes calls Drop at the end of each round, as they share one window.
class ComboBox : public MENU_TEST
{
protected:
    // GoogleTest builds a new fixture for each test, so the count starts at zero there. A test
    // that runs several cases in one body has to reset it itself.
    ComboBox() { activations = 0; }

    // Apple, apricot and Banana in a combo box at (2, 3) of the window, 20 wide, its list
    // 5 high; each item counts its activations. The window owns it.
    UIW_COMBO_BOX *Make(std::uint16_t flags = 0, std::uint16_t listFlags = 0)
    {
        // The items go in before the combo box joins the window, so Apple, apricot and Banana are
        // already in the list when Show lays it out. Many tests rely on this order: Apple first,
        // Banana last.
        auto *combo = new UIW_COMBO_BOX(2, 3, 20, 5, nullptr, listFlags, flags, 0);
        for (const char16_t *text : {u"Apple", u"apricot", u"Banana"})
            combo->AddObject(new UIW_STRING(0, 0, 20, text, -1, 0, 0, CountActivations));
        window.AddObject(combo);
        return combo;
    }
    // The window on the screen, the combo box its current field.
    void Show(UIW_COMBO_BOX &combo)
    {
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        window.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        // The combo box is already in the window; adding it again makes it the current field. It
        // comes after the area is defined and before the window is shown, so the first drawing
        // already has it as the current one.
        window.AddObject(&combo);
        window.HandleEvent(UI_EVENT(SYS_SHOW_ACTIVE, 0, window.region));
    }
    // Takes a combo box out of the window and deletes it.
    void Drop(UIW_COMBO_BOX *combo)
    {
        // The list is a member of the combo box, so it must leave the desktop before the combo box
        // is deleted. RemoveObject then takes the combo box from the window that owns it, or the
        // window would delete it a second time.
        menuDesktop.CloseTemporaries();
        window.RemoveObject(combo);
        delete combo;
    }
    static std::u16string Field(UIW_COMBO_BOX &combo) { return Str(combo.editString->GetText()); }
    // "(none)" stands for no current item at all, which keeps that case apart from an item whose
    // text is empty.
    static std::u16string CurrentText(UIW_COMBO_BOX &combo)
    {
        auto *item = static_cast<UI_WINDOW_OBJECT *>(combo.list.current);
        return item ? Str(static_cast<const TRV_ICHAR *>(item->Query(QUERY_GET_TEXT, nullptr, 0)))
                    : u"(none)";
    }
    // Sends one event per letter, so the prefix match runs after each one and not once for the
    // whole string.
    static void Type(UIW_COMBO_BOX &combo, const std::string &keys)
    {
        for (char key : keys)
            combo.HandleEvent(Letter(key));
    }
    // Deletes through key events, so each shorter text is matched against the items on the way
    // down. The loop ends only when the length reaches 0: in a field that ignores the key it would
    // never end.
    static void ClearField(UIW_COMBO_BOX &combo)
    {
        while (combo.editString->textLength > 0)
            combo.HandleEvent(Key(0x0E08));
    }

    // As a member of the derived fixture it is destroyed before the MENU_TEST part, and it deletes
    // the combo boxes still in it. That is why many tests end without calling Drop.
    UIW_WINDOW window{0, 0, 60, 12, 0, 0};
};

// ---------------------------------------------------------------------------------------
// The drop-down
// ---------------------------------------------------------------------------------------

TEST_F(ComboBox, TheListHangsBelowTheFieldRightAlignedOneColumnNarrowerWhenEditable)
{
    // The combo box is 20 wide in both cases. Editable, the list gives up its leftmost column and
    // is 19 wide; view only, it keeps all 20.
    struct CASE
    {
        std::uint16_t flags;
        int width;
    } cases[] = {{0, 19}, {OBJF_VIEW_ONLY, 20}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.flags);
        auto *combo = Make(c.flags);
        // Before it opens, the list has the full width whatever the flags; the narrowing comes
        // with the drop-down. The height of 7 is the 5 rows asked for plus the two lines of the
        // frame.
        EXPECT_EQ(combo->list.relativeRegion.Width(), 20);
        EXPECT_EQ(combo->list.relativeRegion.Height(), 7);
        Show(*combo);
        EXPECT_EQ(combo->region.Height(), 1);
        combo->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
        ASSERT_TRUE(menuDesktop.IsOpen(&combo->list));
        // Regions include their last line and column, so bottom + 1 is the first line below the
        // field, with no gap and no overlap.
        EXPECT_EQ(combo->list.region.top, combo->region.bottom + 1);
        EXPECT_EQ(combo->list.region.right, combo->region.right);
        EXPECT_EQ(combo->list.region.Width(), c.width);
        EXPECT_EQ(combo->list.region.Height(), 7);
        EXPECT_EQ(combo->list.parent, combo);
        Drop(combo);
    }
}

// Dropped down on the text display, the list is a framed window of its own over what lies
// below: its frame line around it, its rows inside, and its empty lines in its own colours.
TEST_F(ComboBox, TheDroppedListIsFramedAndHidesWhatLiesBelow)
{
    auto *combo = Make(OBJF_VIEW_ONLY);
    Show(*combo);
    combo->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    ASSERT_TRUE(menuDesktop.IsOpen(&combo->list));
    const UI_RECT r = combo->list.region;
    // The four corners, then one cell from each of the four sides, taken right beside a corner.
    struct CASE
    {
        int column, line;
        std::uint8_t character;
    } frame[] = {
        {r.left, r.top, 0xDA},     {r.right, r.top, 0xBF},        {r.left, r.bottom, 0xC0},
        {r.right, r.bottom, 0xD9}, {r.left + 1, r.top, 0xC4},     {r.left + 1, r.bottom, 0xC4},
        {r.left, r.top + 1, 0xB3}, {r.right, r.bottom - 1, 0xB3},
    };
    // The cast matters where char is signed: codes above 0x7F would come back negative and never
    // equal the unsigned values in the table.
    for (const CASE &c : frame)
        EXPECT_EQ(static_cast<std::uint8_t>(Character(c.column, c.line)), c.character)
            << c.column << "," << c.line;
    // The rows inside the frame; below the last, the list's empty lines as the rows' colours.
    EXPECT_EQ(Text(r.top + 1, r.left + 1, r.left + 5), "Apple");
    EXPECT_EQ(Text(r.top + 3, r.left + 1, r.left + 6), "Banana");
    const auto *banana = static_cast<UI_WINDOW_OBJECT *>(combo->list.last);
    // Five rows for three items: the items take top + 1 to top + 3, the frame's last line is top +
    // 6, so the loop checks top + 4 and top + 5.
    for (int line = r.top + 4; line < r.bottom; ++line)
    {
        EXPECT_EQ(Text(line, r.left + 1, r.right - 1), std::string(r.Width() - 2, ' ')) << line;
        // The reference colour comes from the far end of Banana's row, past its text. Banana is
        // not the current item here, so this is the plain row colour and not the highlight.
        EXPECT_EQ(Attribute(r.left + 1, line), Attribute(r.right - 1, banana->region.top)) << line;
    }
    Drop(combo);
}

// The pointer routing makes the part it hits current by adding it; the edit string and
// the button are the combo box's own and stay out of the list (found by fuzzing: linked
// into both, the string was deleted twice with the combo box).
TEST_F(ComboBox, ItsOwnPartsMadeCurrentStayOutOfTheList)
{
    auto *combo = Make();
    Show(*combo);
    const std::int16_t items = combo->list.Length();
    for (UI_WINDOW_OBJECT *part : {static_cast<UI_WINDOW_OBJECT *>(combo->editString),
                                   static_cast<UI_WINDOW_OBJECT *>(combo->dropButton)})
    {
        // Adding an ordinary object puts it in the list, as Make does with the items. The combo
        // box has to recognise its own two parts and keep them as its direct children.
        combo->AddObject(part);
        EXPECT_LT(combo->list.PositionOf(part), 0);
        EXPECT_EQ(part->parent, combo);
    }
    EXPECT_EQ(combo->list.Length(), items);
    EXPECT_GE(combo->PositionOf(combo->editString), 0);
    Drop(combo); // the sanitizer build sees a part deleted twice
}

// The edit string takes the combo box's flags but never OBJF_USER_BUFFER: with it, it kept
// the texts of the items shown in place and wrote into them once they were gone (found by
// fuzzing window records).
TEST_F(ComboBox, TheEditStringKeepsABufferOfItsOwnWhateverTheFlags)
{
    auto *combo = Make(OBJF_USER_BUFFER);
    Show(*combo);
    EXPECT_FALSE(combo->editString->flags & OBJF_USER_BUFFER);
    combo->HandleEvent(Key(0x5000)); // down: the next item is shown
    // Addresses are compared here, not contents: after the move the field and the item apricot
    // hold the same characters, and the field must hold them in memory of its own.
    const TRV_ICHAR *shown = combo->editString->GetText();
    for (UI_LIST_NODE *node = combo->list.first; node; node = node->next)
        EXPECT_NE(static_cast<const void *>(shown),
                  static_cast<UI_WINDOW_OBJECT *>(node)->Query(QUERY_GET_TEXT, nullptr, 0));
    Drop(combo);
}

TEST_F(ComboBox, TheDropButtonOpensTheListAndClosesItAgain)
{
    auto *combo = Make();
    Show(*combo);
    UIW_COMBO_BUTTON *button = combo->dropButton;
    EXPECT_EQ(Str(button->text), u"[\u2193]");
    // The button is three cells wide. With right edges included it starts at right - 2, so a field
    // ending at column 21 has its button on 19 to 21, and the presses below hit the middle cell.
    EXPECT_EQ(button->region.left, combo->region.right - 2);
    EXPECT_TRUE(button->advancedFlags & OBJA_NEVER_CURRENT);
    EXPECT_LT(combo->editString->region.right, button->region.left);

    combo->HandleEvent(Mouse(MOUSE_LEFT_PRESS, button->region.left + 1, button->region.top));
    ASSERT_TRUE(menuDesktop.IsOpen(&combo->list));
    combo->HandleEvent(Mouse(MOUSE_LEFT_PRESS, button->region.left + 1, button->region.top));
    EXPECT_FALSE(menuDesktop.IsOpen(&combo->list));
}

// On the text display the "[\u2193]" is drawn in the very cells that a press opens the list
// from, whatever the width: the last three of the field.
TEST_F(ComboBox, TheArrowIsDrawnWhereAPressOpensTheList)
{
    for (int width : {20, 26, 42})
        for (std::uint16_t flags : {std::uint16_t(0), std::uint16_t(OBJF_VIEW_ONLY)})
        {
            SCOPED_TRACE(testing::Message() << "width " << width << " flags " << flags);
            auto *combo = new UIW_COMBO_BOX(2, 3, static_cast<std::int16_t>(width), 5, nullptr, 0, flags, 0);
            combo->AddObject(new UIW_STRING(0, 0, 20, u"(none)", -1, 0, 0));
            window.AddObject(combo);
            Show(*combo);
            const UI_RECT r = combo->region;
            ASSERT_EQ(r.Width(), width);
            // The button's text holds the arrow as U+2193, while the text display's cell holds it
            // as character 0x19.
            const std::string arrow = {'[', '\x19', ']'};
            EXPECT_EQ(Text(r.top, r.right - 2, r.right), arrow);
            EXPECT_EQ(Text(r.top, r.left, r.right - 3).find('['), std::string::npos);
            // Presses go to the window, so its own routing decides which part is hit. At width 20
            // the first 17 columns must leave the list closed and the last 3 must open it. Closing
            // it after each column lets the next one start from the same state.
            for (int column = r.left; column <= r.right; ++column)
            {
                window.HandleEvent(Mouse(MOUSE_LEFT_PRESS, static_cast<std::int16_t>(column), r.top));
                window.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, static_cast<std::int16_t>(column), r.top));
                EXPECT_EQ(menuDesktop.IsOpen(&combo->list), column >= r.right - 2) << column;
                menuDesktop.CloseTemporaries();
            }
            Drop(combo);
        }
}

TEST_F(ComboBox, EnterIsTheDefaultButtonsButTheDropButtonStillOpensTheList)
{
    auto *combo = Make();
    auto *ok = new UIW_BUTTON(30, 3, 8, u"OK", 0, 0);
    window.AddObject(ok);
    // With a default button set, Enter and F4 sent to the combo box must leave the list closed.
    // The activate event is not a key and still opens it.
    window.Query(QUERY_SET_DEFAULT_BUTTON, ok, 0);
    Show(*combo);

    combo->HandleEvent(Key(KEY_ENTER));
    EXPECT_FALSE(menuDesktop.IsOpen(&combo->list));
    combo->HandleEvent(Key(0x3E00)); // F4
    EXPECT_FALSE(menuDesktop.IsOpen(&combo->list));
    combo->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_TRUE(menuDesktop.IsOpen(&combo->list));
    menuDesktop.CloseTemporaries();

    // Without a default button the key opens it.
    window.Query(QUERY_SET_DEFAULT_BUTTON, nullptr, 0);
    combo->HandleEvent(Key(0x3E00));
    EXPECT_TRUE(menuDesktop.IsOpen(&combo->list));
    menuDesktop.CloseTemporaries();
}

// ---------------------------------------------------------------------------------------
// Typing and the text
// ---------------------------------------------------------------------------------------

TEST_F(ComboBox, TypedTextMakesTheFirstItemItBeginsCurrentAndStaysAsTyped)
{
    auto *combo = Make();
    Show(*combo);
    // Two moves down make Banana current, so the first typed letter has to bring the choice back
    // to Apple. They also run the user function, which is why the count is copied afterwards.
    combo->HandleEvent(UI_EVENT(ACT_DOWN, 0));
    combo->HandleEvent(UI_EVENT(ACT_DOWN, 0));
    ASSERT_EQ(CurrentText(*combo), u"Banana");
    const int before = activations;

    // The letters add up from step to step. "a" and "ap" begin both Apple and apricot, as case is
    // ignored, and the earlier item wins; "apr" leaves only apricot; "aprx" fits none and falls
    // back to the first item.
    struct STEP
    {
        const char *keys;
        const char16_t *field;
        const char16_t *current;
    } steps[] = {
        {"a", u"a", u"Apple"},
        {"p", u"ap", u"Apple"},
        {"r", u"apr", u"apricot"},
        {"x", u"aprx", u"Apple"}, // no item begins so: the first
    };
    for (const STEP &step : steps)
    {
        SCOPED_TRACE(step.keys);
        Type(*combo, step.keys);
        EXPECT_EQ(Field(*combo), step.field);
        EXPECT_EQ(CurrentText(*combo), step.current);
    }
    EXPECT_EQ(activations, before) << "a match runs no user function";
    EXPECT_TRUE(combo->status & OBJS_CHANGED);

    Type(*combo, "b");
    ASSERT_EQ(CurrentText(*combo), u"Apple");
    // Moving down puts Banana into the field, so clearing starts from a text that matches Banana.
    // Its prefixes keep matching it down to "B", and only the last deletion, to an empty text,
    // goes back to Apple.
    combo->HandleEvent(UI_EVENT(ACT_DOWN, 0));
    combo->HandleEvent(UI_EVENT(ACT_DOWN, 0));
    ClearField(*combo);
    EXPECT_EQ(Field(*combo), u"");
    EXPECT_EQ(CurrentText(*combo), u"Apple") << "an empty text matches the first item";
}

TEST_F(ComboBox, SetTextChoosesTheItemOfThatTextCaseIgnored)
{
    auto *combo = Make();
    Show(*combo);
    combo->SetText(u"BANANA");
    EXPECT_EQ(CurrentText(*combo), u"Banana");
    EXPECT_EQ(Field(*combo), u"BANANA");

    // Unlike typing, a text that matches no item leaves the current item alone: Banana stays while
    // the field shows cherry. The field and the current item can therefore disagree, and the text
    // query answers with the field's.
    combo->SetText(u"cherry");
    EXPECT_EQ(CurrentText(*combo), u"Banana");
    EXPECT_EQ(Field(*combo), u"cherry");
    EXPECT_EQ(Str(static_cast<const TRV_ICHAR *>(combo->Query(QUERY_GET_TEXT, nullptr, 0))), u"cherry");

    combo->SetText(nullptr);
    EXPECT_EQ(Field(*combo), u"");
}

// No edit string has been placed yet when the text is set, so the text must survive Show.
// Afterwards the field holds it, and the combo box keeps no buffer beside it.
TEST_F(ComboBox, ATextSetBeforeTheComboBoxIsShownReachesTheField)
{
    auto *combo = Make();
    combo->SetText(u"apricot");
    EXPECT_EQ(CurrentText(*combo), u"apricot");
    Show(*combo);
    EXPECT_EQ(Field(*combo), u"apricot");
    EXPECT_EQ(combo->textBuffer, nullptr);
}

// Never shown and in no window, so the current item is set by hand and GetText has to take its
// text from the item. The result is one character shorter than the buffer, which leaves room for
// the terminating null.
TEST_F(ComboBox, AnItemTextLongerThanTheTextBufferIsCutToIt)
{
    UIW_COMBO_BOX combo(0, 0, 20, 5, nullptr, 0, 0, 0);
    const std::u16string longText(UIW_COMBO_BOX::TEXT_BUFFER_SIZE + 100, u'x');
    combo.AddObject(new UIW_STRING(0, 0, 20, longText.c_str(), -1));
    combo.list.current = combo.list.first;
    const std::u16string text = Str(combo.GetText());
    EXPECT_EQ(text, longText.substr(0, UIW_COMBO_BOX::TEXT_BUFFER_SIZE - 1));
}

TEST_F(ComboBox, ARelayoutKeepsWhatWasTypedAfterTheTextWasRead)
{
    auto *combo = Make();
    Show(*combo);
    // Reading the text first is the point of the test: a copy of "Apple" kept from this call must
    // not overwrite the typed "ban" when the layout is redone.
    EXPECT_EQ(Str(combo->GetText()), u"Apple");
    ClearField(*combo);
    Type(*combo, "ban");
    ASSERT_EQ(Field(*combo), u"ban");
    combo->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    EXPECT_EQ(Field(*combo), u"ban");
    EXPECT_EQ(CurrentText(*combo), u"Banana");
}

TEST_F(ComboBox, AComboBoxDeletedWhileItsListIsDownTakesTheListOffTheDesktop)
{
    // A real desktop in place of the fixture's menuDesktop, as the test checks what the deletion
    // does to the desktop's own windows. Drop is not used, because it would close the list first.
    UI_DESKTOP realDesktop(screen.get(), input.get(), nullptr);
    auto *frame = new UIW_WINDOW(0, 0, 40, 10, 0, 0);
    auto *combo = new UIW_COMBO_BOX(2, 3, 20, 5, nullptr, 0, 0, 0);
    combo->AddObject(new UIW_STRING(0, 0, 20, u"one"));
    frame->AddObject(combo);
    realDesktop.AddObject(frame);
    combo->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    ASSERT_EQ(realDesktop.FrontWindow(), &combo->list);

    frame->RemoveObject(combo);
    delete combo;
    EXPECT_EQ(realDesktop.FrontWindow(), frame);
    EXPECT_EQ(realDesktop.Length(), 1);
}

// ---------------------------------------------------------------------------------------
// The closed list
// ---------------------------------------------------------------------------------------

TEST_F(ComboBox, UpAndDownMoveTheCurrentItemTheFieldFollowsAndEachMoveActivatesOnce)
{
    struct CASE
    {
        std::uint16_t flags;
    } cases[] = {{0}, {OBJF_VIEW_ONLY}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.flags);
        // Both cases run in one fixture, so the constructor's reset covers only the first.
        activations = 0;
        auto *combo = Make(c.flags);
        Show(*combo);
        EXPECT_EQ(Field(*combo), u"Apple");
        combo->HandleEvent(Key(KEY_DOWN));
        EXPECT_EQ(CurrentText(*combo), u"apricot");
        EXPECT_EQ(Field(*combo), u"apricot");
        EXPECT_EQ(activations, 1);
        combo->HandleEvent(Key(KEY_DOWN));
        // The list does not wrap: this press leaves Banana current and runs no user function, so
        // the count stays at 2 after three presses.
        combo->HandleEvent(Key(KEY_DOWN)); // at the end: no move
        EXPECT_EQ(Field(*combo), u"Banana");
        EXPECT_EQ(activations, 2);
        combo->HandleEvent(Key(KEY_UP));
        EXPECT_EQ(Field(*combo), u"apricot");
        EXPECT_EQ(activations, 3);
        EXPECT_TRUE(combo->status & OBJS_CHANGED);
        EXPECT_EQ(combo->HandleEvent(UI_EVENT(ACT_NEXT, 0)), SYS_NONE);
        Drop(combo);
    }
}

TEST_F(ComboBox, AStartEmptyComboBoxShowsNothingUntilAnItemIsChosen)
{
    auto *combo = Make(OBJF_START_EMPTY);
    Show(*combo);
    // Nothing is chosen, as opposed to an item with an empty text being chosen, so code that uses
    // list.current has to allow for null.
    EXPECT_EQ(combo->list.current, nullptr);
    EXPECT_EQ(Field(*combo), u"");
    EXPECT_EQ(Str(combo->GetText()), u"");
    combo->SetText(u"banana");
    EXPECT_EQ(CurrentText(*combo), u"Banana");
}

TEST_F(ComboBox, AnItemChosenInTheOpenListShowsInTheField)
{
    auto *combo = Make(OBJF_VIEW_ONLY);
    Show(*combo);
    combo->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    ASSERT_TRUE(menuDesktop.IsOpen(&combo->list));
    // Taken after the list has opened, since the click needs the item's place on the screen.
    UI_WINDOW_OBJECT *banana = static_cast<UI_WINDOW_OBJECT *>(combo->list.last);
    combo->list.HandleEvent(Mouse(MOUSE_LEFT_PRESS, banana->region.left + 1, banana->region.top));
    combo->list.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, banana->region.left + 1, banana->region.top));
    EXPECT_EQ(CurrentText(*combo), u"Banana");
    EXPECT_EQ(Field(*combo), u"Banana");
    EXPECT_FALSE(menuDesktop.IsOpen(&combo->list));
}

// A letter typed into the open list makes the item it begins current: the list shows it
// drawn current, as a key moving there would, and not only the field.
TEST_F(ComboBox, AnItemMatchedByTypingInTheOpenListIsDrawnCurrent)
{
    auto *combo = Make();
    Show(*combo);
    window.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window.region));
    combo->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    ASSERT_TRUE(menuDesktop.IsOpen(&combo->list));
    // The open list has the focus, as the desktop's front window.
    combo->list.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, combo->list.region));
    auto *apple = static_cast<UI_WINDOW_OBJECT *>(combo->list.first);
    auto *banana = static_cast<UI_WINDOW_OBJECT *>(combo->list.last);
    // The reference colours are read from the screen while Apple is current. They must differ, or
    // the swap checked at the end would prove nothing.
    const auto drawnCurrent = Attribute(apple->region.left, apple->region.top);
    const auto drawnPlain = Attribute(banana->region.left, banana->region.top);
    ASSERT_NE(drawnCurrent, drawnPlain);

    const int before = activations;
    // The letter goes to the open list and not to the combo box, so the list has to pass it on to
    // the field, which then makes the match.
    combo->list.HandleEvent(Letter('b'));
    ASSERT_EQ(CurrentText(*combo), u"Banana");
    EXPECT_EQ(activations, before) << "a match runs no user function";
    EXPECT_EQ(Field(*combo), u"b") << "the field keeps what was typed";
    EXPECT_TRUE(banana->status & OBJS_CURRENT);
    EXPECT_FALSE(apple->status & OBJS_CURRENT);
    EXPECT_EQ(Attribute(banana->region.left, banana->region.top), drawnCurrent);
    EXPECT_EQ(Attribute(apple->region.left, apple->region.top), drawnPlain);
    Drop(combo);
}

// ---------------------------------------------------------------------------------------
// Queries and the stored record
// ---------------------------------------------------------------------------------------

TEST_F(ComboBox, TheItemsAreTheListsAndTheKindsAreTheComboBoxs)
{
    auto *combo = Make();
    EXPECT_TRUE(combo->IsKindOf(ID_COMBO_BOX));
    EXPECT_TRUE(combo->IsKindOf(ID_LIST));
    EXPECT_TRUE(combo->list.IsKindOf(ID_COMBO_BOX));
    EXPECT_EQ(combo->Length(), 2) << "the field and the button";
    EXPECT_EQ(combo->list.Length(), 3);
    EXPECT_TRUE(static_cast<UI_WINDOW_OBJECT *>(combo->list.first)->IsKindOf(ID_LIST_ITEM));
    EXPECT_EQ(combo->Query(QUERY_GET_EMBEDDED_OBJECT, nullptr, 0), &combo->list);
    // With 0 as the last argument the query is about the list's items; with ID_WINDOW it is about
    // the combo box's own children, the field and the button. Deleting the children likewise
    // empties the list and leaves those two in place.
    EXPECT_EQ(combo->Query(QUERY_GET_FIRST, nullptr, 0), combo->list.first);
    EXPECT_EQ(combo->Query(QUERY_GET_FIRST, nullptr, ID_WINDOW), combo->first);

    static_cast<UI_WINDOW_OBJECT *>(combo->list.last)->SetNumberId(77);
    std::uint16_t wanted = 77;
    EXPECT_EQ(combo->Query(QUERY_FIND_NUMBER_ID, &wanted, 0), combo->list.last);

    combo->Query(QUERY_DELETE_CHILDREN, nullptr, 0);
    EXPECT_EQ(combo->list.Length(), 0);
    EXPECT_EQ(combo->Length(), 2);
}

TEST_F(ComboBox, InItemObjectModeTheFieldTakesNoTypingAndTheTextIsTheCurrentItems)
{
    auto *combo = Make(0, WINF_ITEM_OBJECTS);
    EXPECT_TRUE(combo->windowFlags & WINF_ITEM_OBJECTS);
    EXPECT_TRUE(combo->status & OBJS_DISPLAY_ONLY);
    EXPECT_TRUE(combo->list.status & OBJS_DISPLAY_ONLY);
    EXPECT_TRUE(combo->editString->flags & OBJF_VIEW_ONLY);
    Show(*combo);
    EXPECT_TRUE(combo->editString->flags & OBJF_VIEW_ONLY) << "kept when the field is placed";
    combo->HandleEvent(Key(KEY_DOWN));
    // The field shows the item object itself and not a copy of its text. That is why its own text
    // stays empty at the end of the test while GetText answers with the current item's.
    EXPECT_EQ(combo->editString->shownObject, combo->list.first->next);
    EXPECT_EQ(Str(combo->GetText()), u"apricot");
    Type(*combo, "b");
    EXPECT_EQ(CurrentText(*combo), u"Banana") << "a letter searches the closed list";
    EXPECT_EQ(Field(*combo), u"");
}

TEST_F(ComboBox, AStoredComboBoxReadsBackItsItemsListFlagsAndCompareFunction)
{
    // Reading an object back needs the library's table to find how to make each type, so the empty
    // one the fixture installed is replaced first.
    UI_WINDOW_OBJECT::objectTable = LIBRARY_TABLE;
    UI_ITEM userTable[] = {{0, TRV_VOIDF(ByText), u"ByText", 0}, {ID_END, nullptr, nullptr, 0}};
    TRV_STORAGE memory(u"scratch",
                       TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    // The entry with a null text ends the array, so two items are made.
    UI_ITEM items[] = {{0, nullptr, u"beta", 0}, {0, nullptr, u"alpha", 0}, {0, nullptr, nullptr, 0}};
    UIW_COMBO_BOX combo(4, 2, 24, 6, nullptr, 0, items);
    // Set on the list alone, to see the flag come back on both list and combo box. Only the
    // compare function's name is set, so the reader has to find the function in userTable.
    combo.list.windowFlags |= WINF_MULTI_SELECT;
    combo.list.compareFunctionName = DuplicateText(u"ByText");
    {
        // The inner block destroys the writing object before the record is opened for reading.
        TRV_STORED_OBJECT out(&memory, u"combo", ID_COMBO_BOX, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        // The type goes in ahead of the record, since New is not told what kind of object it is
        // about to read.
        out.WriteInt16(ID_COMBO_BOX);
        combo.WriteObject(nullptr, &memory, &out, nullptr, nullptr);
    }
    TRV_STORED_OBJECT_VIEW in(&memory, u"combo");
    std::unique_ptr<UI_WINDOW_OBJECT> read(UI_WINDOW_OBJECT::New(nullptr, &memory, &in, nullptr, userTable));
    ASSERT_NE(read, nullptr);
    auto *copy = dynamic_cast<UIW_COMBO_BOX *>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->status & OBJS_READ_ERROR);
    EXPECT_EQ(copy->list.Length(), 2);
    // The items were given as beta, alpha and come back in that order: a compare function found on
    // reading does not sort them.
    EXPECT_EQ(Str(static_cast<const TRV_ICHAR *>(copy->list.first->Query(QUERY_GET_TEXT, nullptr, 0))),
              u"beta");
    // The test set only the multi-select flag; the other two come from the library. The mask
    // leaves further flags out of the check.
    EXPECT_EQ(copy->list.windowFlags & (WINF_NO_WRAP | WINF_MULTI_SELECT | WINF_AUTO_SELECT),
              WINF_NO_WRAP | WINF_MULTI_SELECT | WINF_AUTO_SELECT);
    EXPECT_TRUE(copy->windowFlags & WINF_MULTI_SELECT) << "the combo box takes the list's flags";
    EXPECT_EQ(Str(copy->list.compareFunctionName), u"ByText");
    EXPECT_EQ(copy->list.compareFunction, &ByText);
    EXPECT_EQ(copy->Length(), 2) << "the field and the button are made, not stored";
    EXPECT_EQ(copy->relativeRegion.left, 4);
    EXPECT_EQ(copy->relativeRegion.Width(), 24);
    EXPECT_EQ(copy->Factory(), &UIW_COMBO_BOX::New);
}

} // namespace
