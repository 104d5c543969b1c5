// The object editor's page field operations: flags, texts, values, scroll bars, support
// objects, help contexts and images shown in fields and applied back; the radio
// behaviour of flag check boxes; the unit check boxes; the regions in units; and the
// drag and drop of palette buttons onto edit-mode containers.
#include "tests/editor/window_editor/window_editor_fixture.hpp"

#include "controls/button.hpp"
#include "controls/combo_box.hpp"
#include "controls/integer.hpp"
#include "controls/stored_image.hpp"
#include "controls/string.hpp"
#include "foundation/text/string.hpp"

namespace
{

// Fixture for the object editor's page field operations. It builds a page of check boxes, a
// string, an integer and a combo box, and adds it to the notebook of a real object editor that
// edits a plain button. Tests name a field by its number id, put it in the state a user would
// leave through Select or Type, call a Show or Apply method of the editor, and read back the
// field, the value or the button. Operations that read a resource file need OpenFile first.
class FieldOperations : public WINDOW_EDITOR_TEST
{
protected:
    FieldOperations() : objectEditor(u"UIW_BUTTON", &edited)
    {
        page = new UIW_WINDOW(0, 0, 60, 20, 0, 0);
        for (std::uint16_t id : {1, 2, 3})
            Add(new UIW_BUTTON(0, id, 10, u"x", BTF_CHECK_BOX, 0), id);
        Add(new UIW_STRING(0, 4, 20, u"", 64), TEXT);
        Add(new UIW_INTEGER(0, 5, 10, nullptr), VALUE);
        Add(new UIW_COMBO_BOX(0, 6, 20, 4), COMBO);
        objectEditor.notebook->AddObject(page);
        // After the pages the editor made itself.
        std::int16_t index = static_cast<std::int16_t>(objectEditor.notebook->pageCount - 1);
        // Pages count from zero and pageCount is read after AddObject, so with four pages the
        // index is 3, the page just added.
        objectEditor.Query(QUERY_SET_EDIT_PAGE, &index);
    }
    // The body runs before the members are destroyed, so the editor's storage lets go of the file
    // before the unique_ptr deletes it. Without this the raw pointer set by OpenFile would dangle.
    ~FieldOperations() override { storage->file = nullptr; }

    UI_WINDOW_OBJECT *Add(UI_WINDOW_OBJECT *field, std::uint16_t numberId)
    {
        // The number id is set before the field joins the page, since Field finds it again by that
        // id alone.
        field->SetNumberId(numberId);
        page->AddObject(field);
        return field;
    }
    UI_WINDOW_OBJECT *Field(std::uint16_t numberId)
    {
        // The query takes the id by address and gives null when nothing has it. The helpers below
        // dereference the result unchecked, so they must be given ids that are on the page.
        return static_cast<UI_WINDOW_OBJECT *>(objectEditor.Query(QUERY_FIND_NUMBER_ID, &numberId));
    }
    bool Selected(std::uint16_t numberId) { return (Field(numberId)->status & OBJS_SELECTED) != 0; }
    // Writes the status bit directly: no event is sent and OBJS_CHANGED stays as it was. A test
    // that needs the changed bit has to set it itself, as Type does.
    void Select(std::uint16_t numberId, bool selected)
    {
        if (selected)
            Field(numberId)->status |= OBJS_SELECTED;
        else
            Field(numberId)->status &= ~OBJS_SELECTED;
    }
    // The user typed text into the field.
    void Type(std::uint16_t numberId, const TRV_ICHAR *text)
    {
        // The cast is there because Query takes a pointer to non-const data for both getting and
        // setting. The changed bit is set by hand because the Apply methods for texts, values,
        // help contexts and images leave their target alone without it.
        Field(numberId)->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text));
        Field(numberId)->status |= OBJS_CHANGED;
    }
    std::vector<std::string> Entries()
    {
        std::vector<std::string> texts;
        for (UI_WINDOW_OBJECT *entry : Children(static_cast<UIW_COMBO_BOX *>(Field(COMBO))->list))
            texts.push_back(Narrow(static_cast<const TRV_ICHAR *>(entry->Query(QUERY_GET_TEXT, nullptr))));
        return texts;
    }
    // An open resource file with help contexts and images.
    void OpenFile(bool withHelp = true)
    {
        // The name is relative, so the file lands in the current folder. With withHelp false the
        // ~UI_HELP directory is not made at all, which is a different case from an empty one.
        file = std::make_unique<TRV_STORAGE>(u"open.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        if (withHelp)
        {
            file->MakeDirectory(u"~UI_HELP");
            // The number is stored as the object's id, and that id is the help context: applying
            // INTRO has to give 5, and showing context 7 has to pick USAGE.
            for (auto [name, id] : {std::pair{u"INTRO", 5}, std::pair{u"USAGE", 7}})
            {
                TRV_STORED_OBJECT help(file.get(), (std::u16string(u"~UI_HELP~") + name).c_str(),
                                       static_cast<std::uint16_t>(id), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
                help.WriteText(u"topic");
            }
        }
        const std::uint8_t arrow[] = {1, 2, 3, 4};
        // A 2 x 2 image with one byte for a pixel, so the four bytes of arrow fill it exactly.
        TRV_STORED_IMAGE::Write(file.get(), UI_BITMAP_DIRECTORY, u"ARROW", ID_STORED_BITMAP, 2, 2, arrow);
        // A record that claims more pixels than it holds.
        TRV_STORED_OBJECT broken(file.get(), u"~UI_BITMAP~BROKEN", ID_STORED_BITMAP,
                                 TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        // The header says 100 x 100, which is 10000 pixels, but four bytes follow. A reader that
        // trusted the header would run past the end of the record.
        broken.WriteInt16(100);
        broken.WriteInt16(100);
        broken.WriteBytes(arrow, 1, 4);
        // The storage gets a plain pointer while the fixture keeps ownership; the destructor takes
        // the pointer back.
        storage->file = file.get();
    }

    static constexpr std::uint16_t TEXT = 40, VALUE = 41, COMBO = 42;
    // Declared before objectEditor because members are built in this order: the editor receives
    // the button's address in its constructor, and on the way out it is destroyed before the
    // button.
    UIW_BUTTON edited{0, 0, 10, u"edited", 0, 0};
    TWB_OBJECT_EDITOR objectEditor;
    UIW_WINDOW *page = nullptr; // owned by the editor's notebook
    std::unique_ptr<TRV_STORAGE> file;
};

// ---------------------------------------------------------------------------------------
// Flags, texts, values
// ---------------------------------------------------------------------------------------

TEST_F(FieldOperations, ShowFlagSelectsTheBoxForABitOfTheMaskOrForNoneOfNone)
{
    struct CASE
    {
        std::uint16_t mask, flags;
        bool selected;
    } cases[] = {
        {OBJF_BORDER, OBJF_BORDER, true},
        {OBJF_BORDER, OBJF_CENTER, false},
        {0, 0, true},
        {0, OBJF_BORDER, false},
        {OBJF_CENTER | OBJF_RIGHT, OBJF_RIGHT, true},
    };
    // The box is first put in the opposite state, so a ShowFlag that did nothing would fail every
    // case. One bit of the mask is enough: centre and right as mask, with right alone in the
    // flags, selects the box. Mask 0 stands for "none of them" and matches flags of 0 only.
    for (const CASE &c : cases)
    {
        Select(1, !c.selected);
        EXPECT_EQ(objectEditor.ShowFlag(1, c.mask, c.flags), c.flags);
        EXPECT_EQ(Selected(1), c.selected) << c.mask << " " << c.flags;
    }
    // The flags come back unchanged even when the field is missing, as they do in the cases above.
    EXPECT_EQ(objectEditor.ShowFlag(99, 1, 7), 7) << "no such field: nothing";
}

TEST_F(FieldOperations, ApplyFlagSetsOrClearsTheMaskAsTheBoxSaysAndNeverForMaskZero)
{
    struct CASE
    {
        bool selected;
        std::uint16_t before, mask, after;
        std::int16_t changed;
    } cases[] = {
        {true, 0, OBJF_BORDER, OBJF_BORDER, 1},
        {true, OBJF_BORDER, OBJF_BORDER, OBJF_BORDER, 0},
        {false, OBJF_BORDER | OBJF_CENTER, OBJF_BORDER, OBJF_CENTER, 1},
        {false, 0, OBJF_BORDER, 0, 0},
        {true, 0, 0, 0, 0},
        {false, OBJF_CENTER, 0, OBJF_CENTER, 0},
    };
    // The result says whether the flags really changed, not whether the box is selected: a
    // selected box whose bit is already set gives 0. Clearing touches the mask's bits alone, so
    // border and centre without border leaves centre. The flags are copied first because ApplyFlag
    // writes through its reference.
    for (const CASE &c : cases)
    {
        Select(2, c.selected);
        std::uint16_t flags = c.before;
        EXPECT_EQ(objectEditor.ApplyFlag(2, flags, c.mask), c.changed) << c.before << " " << c.mask;
        EXPECT_EQ(flags, c.after);
    }
}

TEST_F(FieldOperations, TextsAreShownAndAppliedOnlyWhenChangedAndWithinTheBuffer)
{
    objectEditor.ShowText(TEXT, u"abc");
    EXPECT_EQ(Narrow(static_cast<UIW_STRING *>(Field(TEXT))->text), "abc");
    objectEditor.ShowText(TEXT, nullptr);
    EXPECT_EQ(Narrow(static_cast<UIW_STRING *>(Field(TEXT))->text), "");

    TRV_ICHAR buffer[6] = u"old";
    EXPECT_EQ(objectEditor.ApplyText(TEXT, buffer, 6), 0) << "not changed";
    // Ten letters go into a buffer of six: five are kept and the sixth place holds the terminator.
    Type(TEXT, u"abcdefghij");
    EXPECT_EQ(objectEditor.ApplyText(TEXT, buffer, 6), 1);
    EXPECT_EQ(Narrow(buffer), "abcde");
    EXPECT_FALSE(Field(TEXT)->status & OBJS_CHANGED) << "the changed bit is cleared";

    // ApplyTextCopy takes the pointer by reference and puts a new copy in its place, so it must be
    // given a text it may free. The last call leaves null, and so the test has nothing to free.
    TRV_ICHAR *copy = DuplicateText(u"before");
    Type(TEXT, u"after");
    EXPECT_EQ(objectEditor.ApplyTextCopy(TEXT, copy), 1);
    EXPECT_EQ(Narrow(copy), "after");
    Type(TEXT, u"");
    EXPECT_EQ(objectEditor.ApplyTextCopy(TEXT, copy), 1);
    EXPECT_EQ(copy, nullptr) << "no text: none";
}

TEST_F(FieldOperations, ValuesAreShownAndAppliedBack)
{
    objectEditor.ShowValue(VALUE, std::int16_t{42});
    std::int16_t value = 0;
    Field(VALUE)->Query(QUERY_GET_VALUE, &value);
    EXPECT_EQ(value, 42);
    value = 0;
    // The field shows 42 and the variable holds 0, yet nothing is applied: the changed bit
    // decides, not a comparison of the two values.
    EXPECT_EQ(objectEditor.ApplyValue(VALUE, value), 0);
    EXPECT_EQ(value, 0);
    std::int16_t typed = 17;
    Field(VALUE)->Query(QUERY_SET_VALUE, &typed);
    Field(VALUE)->status |= OBJS_CHANGED;
    EXPECT_EQ(objectEditor.ApplyValue(VALUE, value), 1);
    EXPECT_EQ(value, 17);
}

// ---------------------------------------------------------------------------------------
// Scroll bars and support objects
// ---------------------------------------------------------------------------------------

TEST_F(FieldOperations, ScrollBarsAreShownAndAddedOrRemovedAsTheBoxSays)
{
    std::unique_ptr<UI_WINDOW_OBJECT> list(NewOf(ID_VT_LIST));
    auto &window = static_cast<UIW_WINDOW &>(*list);
    // A new list comes with a vertical bar and no horizontal one, so the first box is selected and
    // the second is not.
    objectEditor.ShowScrollBar(1, list.get(), SCRF_VERTICAL);
    EXPECT_TRUE(Selected(1));
    objectEditor.ShowScrollBar(2, list.get(), SCRF_HORIZONTAL);
    EXPECT_FALSE(Selected(2));

    // Box and list agree here, so nothing is done and the result is 0. After that the box is
    // cleared to remove the bar, and the empty support list makes sure that the bar found further
    // down is the one added by the horizontal box.
    EXPECT_EQ(objectEditor.ApplyScrollBar(1, list.get(), SCRF_VERTICAL), 0) << "as it is";
    Select(1, false);
    EXPECT_EQ(objectEditor.ApplyScrollBar(1, list.get(), SCRF_VERTICAL), 1);
    EXPECT_TRUE(Children(window.supportList).empty());
    Select(2, true);
    EXPECT_EQ(objectEditor.ApplyScrollBar(2, list.get(), SCRF_HORIZONTAL), 1);
    const std::vector<UI_WINDOW_OBJECT *> bars = Children(window.supportList);
    ASSERT_EQ(bars.size(), 1u);
    auto *bar = dynamic_cast<TWB_EDIT_MODE_SCROLL_BAR *>(bars[0]);
    ASSERT_NE(bar, nullptr) << "an edit-mode scroll bar";
    EXPECT_EQ(bar->scrollFlags & SCRF_HORIZONTAL, SCRF_HORIZONTAL);
    EXPECT_EQ(bar->flags & (OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION),
              OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION);
}

TEST_F(FieldOperations, ATopLevelWindowKeepsItsTitleAndSupportObjectsComeAndGo)
{
    TWB_EDIT_MODE_WINDOW window(0, 0, 40, 10, 0, 0);
    objectEditor.ShowSupportObject(1, &window, NUMID_TITLE);
    EXPECT_TRUE(Selected(1));
    // Being non-selectable, the box still shows the title but the user cannot clear it.
    EXPECT_TRUE(Field(1)->flags & OBJF_NON_SELECTABLE) << "a window without parent keeps its title";
    objectEditor.ShowSupportObject(2, &window, NUMID_GEOMETRY);
    EXPECT_FALSE(Selected(2));

    // The border goes, a geometry manager comes, an unknown number id does nothing.
    Select(3, false);
    EXPECT_EQ(objectEditor.ApplySupportObject(3, &window, NUMID_BORDER), 1);
    std::uint16_t id = NUMID_BORDER;
    EXPECT_EQ(window.Query(QUERY_FIND_NUMBER_ID, &id), nullptr);
    Select(3, true);
    EXPECT_EQ(objectEditor.ApplySupportObject(3, &window, NUMID_BORDER), 1);
    EXPECT_NE(window.Query(QUERY_FIND_NUMBER_ID, &id), nullptr);
    Select(2, true);
    EXPECT_EQ(objectEditor.ApplySupportObject(2, &window, NUMID_GEOMETRY), 1);
    id = NUMID_GEOMETRY;
    EXPECT_NE(window.Query(QUERY_FIND_NUMBER_ID, &id), nullptr);
    EXPECT_EQ(objectEditor.ApplySupportObject(2, &window, NUMID_GEOMETRY), 0) << "already there";
    // Box 2 is selected, so an object is asked for, but 77 is no support object's number id and
    // the result is 0.
    EXPECT_EQ(objectEditor.ApplySupportObject(2, &window, 77), 0);
}

// ---------------------------------------------------------------------------------------
// Help contexts and images
// ---------------------------------------------------------------------------------------

TEST_F(FieldOperations, HelpContextsOfTheOpenFileFillTheComboAndTheNameIsTheirId)
{
    OpenFile();
    // The second argument is the current context, whose name goes into the combo's text: 7 is the
    // id under which USAGE was stored.
    objectEditor.ShowHelpContexts(COMBO, 7);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"(none)", "INTRO", "USAGE"}));
    EXPECT_EQ(Narrow(static_cast<UIW_COMBO_BOX *>(Field(COMBO))->GetText()), "USAGE");
    objectEditor.ShowHelpContexts(COMBO, 0);
    EXPECT_EQ(Entries().size(), 3u) << "filled afresh, not added to";

    struct CASE
    {
        const TRV_ICHAR *typed;
        std::int16_t context;
    } cases[] = {{u"INTRO", 5}, {u"(none)", 0}, {u"MISSING", 0}, {u"~UIW_WINDOW~FORM", 0}};
    for (const CASE &c : cases)
    {
        // 99 is no context in the file, so a result of 0 is seen to have been written rather than
        // left over. A missing name, and a path typed in place of a name, count as a change to no
        // context.
        std::int16_t context = 99;
        Type(COMBO, c.typed);
        EXPECT_EQ(objectEditor.ApplyHelpContext(COMBO, context), 1) << Narrow(c.typed);
        EXPECT_EQ(context, c.context) << Narrow(c.typed);
    }
    std::int16_t context = 99;
    // The last pass of the loop cleared the changed bit, so the same text is not applied a second
    // time.
    EXPECT_EQ(objectEditor.ApplyHelpContext(COMBO, context), 0) << "not changed";
    EXPECT_EQ(context, 99);
}

TEST_F(FieldOperations, WithoutHelpContextsOrWithoutAFileOnlyNoneIsOffered)
{
    objectEditor.ShowHelpContexts(COMBO, 0);
    EXPECT_EQ(Entries(), std::vector<std::string>{"(none)"});
    std::int16_t context = 3;
    Type(COMBO, u"INTRO");
    // The changed bit is set, yet without a file the name cannot be looked up, so the old context
    // 3 is kept instead of being replaced by 0.
    EXPECT_EQ(objectEditor.ApplyHelpContext(COMBO, context), 0) << "no open file: nothing changes";
    EXPECT_EQ(context, 3);
    OpenFile(false);
    objectEditor.ShowHelpContexts(COMBO, 0);
    EXPECT_EQ(Entries(), std::vector<std::string>{"(none)"});
}

TEST_F(FieldOperations, ImagesFillTheComboAndAChosenBitmapGivesTheObjectItsPixels)
{
    OpenFile();
    objectEditor.ShowImages(COMBO, u"ARROW", ID_STORED_BITMAP);
    // BROKEN is offered too: a record is listed without regard to whether its pixels are complete.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"(none)", "ARROW", "BROKEN"}));

    TRV_ICHAR *name = nullptr;
    Type(COMBO, u"ARROW");
    EXPECT_EQ(objectEditor.ApplyImage(COMBO, name, ID_STORED_BITMAP), 1);
    EXPECT_EQ(Narrow(name), "ARROW");
    // These are assertions that stop the test, because the comparison below reads four bytes from
    // the array.
    ASSERT_EQ(edited.bitmapWidth, 2);
    ASSERT_EQ(edited.bitmapHeight, 2);
    ASSERT_NE(edited.bitmapArray, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(edited.bitmapArray, edited.bitmapArray + 4),
              (std::vector<std::uint8_t>{1, 2, 3, 4}));

    // A record shorter than its size says changes the name alone.
    Type(COMBO, u"BROKEN");
    // The result is still 1 because the name changed. The button keeps the 2 x 2 pixels of ARROW,
    // so its size and its array continue to fit each other.
    EXPECT_EQ(objectEditor.ApplyImage(COMBO, name, ID_STORED_BITMAP), 1);
    EXPECT_EQ(Narrow(name), "BROKEN");
    EXPECT_EQ(edited.bitmapWidth, 2);
    EXPECT_EQ(edited.bitmapHeight, 2);
    EXPECT_EQ(edited.bitmapArray[3], 4);

    // The "none" entry clears the bitmap.
    Type(COMBO, u"(NONE)");
    EXPECT_EQ(objectEditor.ApplyImage(COMBO, name, ID_STORED_BITMAP), 1);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(edited.bitmapWidth, 0);
    EXPECT_EQ(edited.bitmapHeight, 0);
    EXPECT_EQ(edited.bitmapArray, nullptr);
    EXPECT_EQ(objectEditor.ApplyImage(COMBO, name, ID_STORED_BITMAP), 0) << "not changed";
}

// ---------------------------------------------------------------------------------------
// User functions
// ---------------------------------------------------------------------------------------

TEST_F(FieldOperations, AdjacentFlagBoxesOfOneClassActAsRadioButtons)
{
    Select(1, true);
    Select(3, true);
    UI_EVENT event(ACT_ACTIVATE, 0);
    // The third argument decides what happens, not the event's own type, which is an activation in
    // both calls.
    EXPECT_EQ(TWB_OBJECT_EDITOR::CheckFlagSelection(Field(1), event, ACT_PRESS_BEGIN), 0);
    EXPECT_TRUE(Selected(3)) << "only an activation acts";
    // The middle box is activated so that neighbours on both sides have to be cleared. Their
    // changed bits matter, since a box cleared by another one was not touched by the user.
    EXPECT_EQ(TWB_OBJECT_EDITOR::CheckFlagSelection(Field(2), event, ACT_ACTIVATE), 0);
    EXPECT_TRUE(Selected(2));
    EXPECT_FALSE(Selected(1));
    EXPECT_FALSE(Selected(3));
    EXPECT_TRUE(Field(1)->status & OBJS_CHANGED) << "a box that lost its selection reports a change";
    EXPECT_TRUE(Field(3)->status & OBJS_CHANGED);
    EXPECT_FALSE(Field(TEXT)->status & OBJS_CHANGED) << "another class is not one of them";
}

TEST_F(FieldOperations, AUnitBoxUnlocksItsFourFieldsAndLocksTheOthers)
{
    // The position page's unit boxes, each before its four integer fields.
    UIW_WINDOW units(0, 0, 60, 20, 0, 0);
    std::vector<UI_WINDOW_OBJECT *> boxes, integers;
    for (int unit = 0; unit < 3; ++unit)
    {
        auto *box = new UIW_BUTTON(0, 0, 10, u"u", BTF_CHECK_BOX, 0);
        box->status |= OBJS_SELECTED;
        units.AddObject(box);
        boxes.push_back(box);
        for (int i = 0; i < 4; ++i)
        {
            auto *integer = new UIW_INTEGER(0, 0, 5, nullptr);
            // The start is the middle unit in force: its four integers are open and the other
            // eight are locked. All three boxes start selected, so the call has two to clear.
            if (unit != 1) integer->flags |= OBJF_NON_SELECTABLE;
            units.AddObject(integer);
            integers.push_back(integer);
        }
    }
    UI_EVENT event(ACT_ACTIVATE, 0);
    EXPECT_EQ(TWB_OBJECT_EDITOR::CheckCoordinates(boxes[2], event, ACT_ACTIVATE), 0);
    EXPECT_FALSE(boxes[0]->status & OBJS_SELECTED);
    EXPECT_FALSE(boxes[1]->status & OBJS_SELECTED);
    EXPECT_TRUE(boxes[2]->status & OBJS_SELECTED);
    // Four integers belong to each box, so those of boxes[2] begin at index 2 * 4 = 8; 8 to 11
    // must be open and 0 to 7 locked.
    for (std::size_t i = 0; i < integers.size(); ++i)
        EXPECT_EQ((integers[i]->flags & OBJF_NON_SELECTABLE) == 0, i >= 8) << i;
}

// ---------------------------------------------------------------------------------------
// Regions in units
// ---------------------------------------------------------------------------------------

// A string converted on a graphics display of 8 x 16 pixel cells, its mini-cells a tenth
// of a cell.
class RegionsInUnits : public FieldOperations
{
protected:
    RegionsInUnits()
    {
        // One tenth of an 8 x 16 cell makes a mini-cell 0.8 pixels wide and 1.6 high.
        graphics.miniNumeratorX = graphics.miniNumeratorY = 1;
        graphics.miniDenominatorX = graphics.miniDenominatorY = 10;
        UI_WINDOW_OBJECT::display = &graphics;
        holder.AddObject(object);
        // Set by hand to mark the region as already in pixels; without the bit RegionInUnits would
        // leave the values as they are.
        object->status |= OBJS_CONVERTED;
    }
    // The display is put back before graphics is destroyed and before the base fixture is torn
    // down, so neither is left with a pointer to a dead screen.
    ~RegionsInUnits() override { UI_WINDOW_OBJECT::display = saved; }

    METRICS_SCREEN graphics{false};
    // Initialised before the constructor's body replaces the display, so it holds the one that was
    // there before.
    UI_SCREEN *const saved = UI_WINDOW_OBJECT::display;
    UIW_WINDOW holder{0, 0, 80, 25, 0, 0};
    UIW_STRING *object = new UIW_STRING(0, 0, 10, u"");
};

TEST_F(RegionsInUnits, ARegionIsShownInPixelsMiniCellsOrCells)
{
    object->relativeRegion = {16, 18, 95, 29};
    struct CASE
    {
        std::uint16_t units;
        UI_RECT expected;
    } cases[] = {
        {TWB_OBJECT_EDITOR::UNITS_PIXELS, {16, 18, 95, 29}},
        {TWB_OBJECT_EDITOR::UNITS_MINICELLS, {20, 12, 119, 18}},
        {TWB_OBJECT_EDITOR::UNITS_CELLS, {2, 1, 11, 1}},
    };
    for (const CASE &c : cases)
    {
        UI_RECT region = {};
        TWB_OBJECT_EDITOR::RegionInUnits(object, region, c.units);
        EXPECT_EQ(region, c.expected) << c.units;
    }
    // On the text display, or before conversion, the values stay as they are.
    UI_WINDOW_OBJECT::display = saved;
    UI_RECT region = {};
    TWB_OBJECT_EDITOR::RegionInUnits(object, region, TWB_OBJECT_EDITOR::UNITS_CELLS);
    EXPECT_EQ(region, (UI_RECT{16, 18, 95, 29}));
}

// On the graphics display an object less than a cell high or wide (a menu bar's line is
// lower than a cell) shows as one cell, on the line of its top, not as none.
TEST_F(RegionsInUnits, AnObjectUnderACellShowsAsOneCell)
{
    struct CASE
    {
        const char *what;
        std::uint16_t flags;
        UI_RECT pixels, expected;
    } cases[] = {
        {"a menu bar at the top", OBJF_FULL_REGION, {0, 0, 383, 13}, {0, 0, 47, 0}},
        {"a bar on the second line", OBJF_FULL_REGION, {0, 20, 383, 33}, {0, 1, 47, 1}},
        {"a bar across two lines", OBJF_FULL_REGION, {0, 12, 383, 25}, {0, 0, 47, 0}},
        {"a field of a line and a cell", 0, {16, 18, 23, 29}, {2, 1, 2, 1}},
        {"narrower than a cell", 0, {100, 16, 104, 47}, {12, 1, 12, 2}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        // The flag of the case before is cleared first, since the same object serves all of them.
        object->flags = static_cast<std::uint16_t>((object->flags & ~OBJF_FULL_REGION) | c.flags);
        object->relativeRegion = c.pixels;
        UI_RECT region = {};
        TWB_OBJECT_EDITOR::RegionInUnits(object, region, TWB_OBJECT_EDITOR::UNITS_CELLS);
        EXPECT_EQ(region, c.expected);
    }
}

// ---------------------------------------------------------------------------------------
// Drag and drop
// ---------------------------------------------------------------------------------------

class PaletteDrop : public FieldOperations
{
protected:
    PaletteDrop()
    {
        // Recording the messages sent to a mouse device lets LastPointer see which pointer shape
        // was asked for.
        mouse = new RECORDING_DEVICE(DEV_MOUSE, 1);
        input->AddDevice(mouse);
        window = ShownWindow();
        // Wide enough for a string from its fifth column on.
        UI_WINDOW_OBJECT *wide = NewOf(ID_GROUP);
        // Regions include their right edge, so left + 29 makes the group 30 columns wide. It is
        // done before the group is placed in the window.
        wide->relativeRegion.right = static_cast<std::int16_t>(wide->relativeRegion.left + 29);
        group = static_cast<UIW_WINDOW *>(Place(window, wide, 2, 2));
        // The dragged button's string id names the class to be made; a test changes the id to drag
        // another class.
        paletteButton.SetStringId(u"UIW_STRING");
        desktop->dragObject = &paletteButton;
    }
    // The desktop would otherwise keep pointing at paletteButton, a member that is destroyed right
    // after this body.
    ~PaletteDrop() override { desktop->dragObject = nullptr; }
    EVENT_TYPE LastPointer() const
    {
        // Searched from the newest message back, because the list is not emptied between drags.
        // The pointer shapes form a range with POINTER_ARROW as its highest value; 0 means none
        // was sent.
        for (auto it = mouse->messages.rbegin(); it != mouse->messages.rend(); ++it)
            if (it->eventType <= POINTER_ARROW && it->eventType >= POINTER_DRAG_COPY_MANY)
                return it->eventType;
        return 0;
    }

    RECORDING_DEVICE *mouse = nullptr; // owned by the input manager
    TWB_EDIT_MODE_WINDOW *window = nullptr;
    UIW_WINDOW *group = nullptr;
    UIW_BUTTON paletteButton{0, 0, 2, nullptr, 0, 0};
};

TEST_F(PaletteDrop, DraggingShowsWhetherTheContainerTakesTheClass)
{
    EXPECT_EQ(group->HandleEvent(UI_EVENT(SYS_DRAG_COPY, 0)), 0);
    EXPECT_EQ(LastPointer(), POINTER_DRAG_MOVE);
    paletteButton.SetStringId(u"UIW_TABLE");
    // A group refuses a table: the result is -1 and the pointer says so, while the window around
    // it accepts the same class.
    EXPECT_EQ(group->HandleEvent(UI_EVENT(SYS_DRAG_MOVE, 0)), -1);
    EXPECT_EQ(LastPointer(), POINTER_NO_DROP);
    EXPECT_EQ(window->HandleEvent(UI_EVENT(SYS_DRAG_EITHER, 0)), 0) << "a window takes a table";
    EXPECT_EQ(LastPointer(), POINTER_DRAG_MOVE);
}

TEST_F(PaletteDrop, ADropMakesTheObjectAtTheDropCellAndSelectsIt)
{
    // The class stands in two places, here and in the button's string id, and the test keeps them
    // the same. The modified mark is cleared so that the drop itself is seen to set it.
    editor->paletteClass = u"UIW_STRING";
    _fileModified = 0;
    // The drop point is on the screen, while the new object's region is relative to the group: 4
    // columns and 2 lines into the client region must become left 4 and top 2.
    const UI_RECT client = group->ClientRegion();
    const UI_POINT at = {static_cast<std::int16_t>(client.left + 4),
                         static_cast<std::int16_t>(client.top + 2)};
    EXPECT_EQ(group->HandleEvent(UI_EVENT(SYS_DROP_COPY, 0, at)), SYS_DROP_COPY);
    EXPECT_EQ(editor->paletteChoices, std::vector<UI_WINDOW_OBJECT *>{&paletteButton});
    const std::vector<UI_WINDOW_OBJECT *> children = Children(*group);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0]->relativeRegion.left, 4);
    EXPECT_EQ(children[0]->relativeRegion.top, 2);
    EXPECT_EQ(window->currentObject, children[0]) << "the root selected it";
    EXPECT_EQ(_fileModified, 1) << "the new object is a change to be saved";

    // Dropped on the group's last column and line, the string lands inside the group
    // whole, as near there as it goes.
    const UI_POINT corner = {client.right, client.bottom};
    EXPECT_EQ(group->HandleEvent(UI_EVENT(SYS_DROP_COPY, 0, corner)), SYS_DROP_COPY);
    ASSERT_EQ(Children(*group).size(), 2u);
    const UI_RECT &r = Children(*group)[1]->region;
    // Right and bottom meet the client region's edges exactly, so the string was moved back only
    // as far as needed; the check of its left edge shows that it still fits whole.
    EXPECT_EQ(r.right, client.right);
    EXPECT_EQ(r.bottom, client.bottom);
    EXPECT_GE(r.left, client.left);

    // A class the container refuses: nothing is made, nothing changed.
    _fileModified = 0;
    // Both places get the new class, so the refusal comes from the group and not from a mismatch.
    // The count stays at the two strings dropped before.
    paletteButton.SetStringId(u"UIW_TABLE");
    editor->paletteClass = u"UIW_TABLE";
    EXPECT_EQ(group->HandleEvent(UI_EVENT(SYS_DROP_MOVE, 0, at)), -1);
    EXPECT_EQ(Children(*group).size(), 2u);
    EXPECT_EQ(_fileModified, 0);
}

} // namespace
