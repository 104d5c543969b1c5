// The derived-class placeholder: a new one, one stored under a derived class id and read
// back (in edit mode and in test mode), its region recomputed when its flags change, and
// its class page.
#include "editor/window_editor/derived_object.hpp"

#include "controls/combo_box.hpp"
#include "controls/string.hpp"
#include "tests/editor/window_editor/window_editor_fixture.hpp"

namespace
{

class DerivedObject : public WINDOW_EDITOR_TEST
{
};

TEST_F(DerivedObject, ANewPlaceholderIsAFrameOfTwentyByOneInEditMode)
{
    std::unique_ptr<UI_WINDOW_OBJECT> made(
        TWB_DERIVED_OBJECT::New(nullptr, nullptr, nullptr, nullptr, nullptr));
    auto *placeholder = dynamic_cast<TWB_DERIVED_OBJECT *>(made.get());
    ASSERT_NE(placeholder, nullptr);
    // Regions include both edges, so 0..19 is twenty columns and 0..0 is one line.
    EXPECT_EQ(placeholder->relativeRegion, (UI_RECT{0, 0, 19, 0}));
    EXPECT_EQ(placeholder->objectId, ID_DERIVED_OBJECT);
    EXPECT_EQ(placeholder->objectIds[0], ID_DERIVED_OBJECT);
    EXPECT_TRUE(placeholder->status & OBJS_EDIT_MODE);
    EXPECT_TRUE(placeholder->status & OBJS_DISPLAY_ONLY);
    EXPECT_EQ(placeholder->advancedFlags, 0);
    EXPECT_EQ(std::u16string(placeholder->TypeName()), u"TWB_DERIVED_OBJECT");
    EXPECT_EQ(placeholder->Factory(), &TWB_DERIVED_OBJECT::New);
    EXPECT_EQ(placeholder->Draw(UI_EVENT(SYS_REPAINT, 0), SYS_SHOW_ACTIVE), SYS_SHOW_ACTIVE);
}

TEST_F(DerivedObject, StoredUnderADerivedIdItReadsBackInEditModeAndInTestModeAsAPlaceholder)
{
    auto window = std::make_unique<TWB_EDIT_MODE_WINDOW>(0, 0, 40, 10, 0, 0);
    UI_WINDOW_OBJECT *placeholder = Place(window.get(), NewOf(ID_DERIVED_OBJECT), 3, 2);
    // The id is changed before the window is written, so the record carries the derived class's id
    // while objectIds[0] still tells what the object really is.
    placeholder->objectId = ID_FIRST_DERIVED;
    placeholder->parkedAdvancedFlags = OBJA_DRAG_COPY; // what the application's class has
    TRV_STORAGE file(u"store", TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    window->WriteObject(u"FORM", &file, nullptr, nullptr, nullptr);

    for (std::int16_t testMode : {0, 1})
    {
        // The mode is put back right after the read: a failing ASSERT returns from the test at
        // once and would skip a reset placed further down.
        _testMode = testMode;
        std::unique_ptr<UI_WINDOW_OBJECT> read(
            UI_WINDOW_OBJECT::New(u"FORM", &file, nullptr, _editObjectTable, _editUserTable));
        _testMode = 0;
        ASSERT_NE(read, nullptr) << testMode;
        const std::vector<UI_WINDOW_OBJECT *> children = Children(static_cast<UIW_WINDOW &>(*read));
        ASSERT_EQ(children.size(), 1u) << testMode;
        auto *again = dynamic_cast<TWB_DERIVED_OBJECT *>(children[0]);
        ASSERT_NE(again, nullptr) << testMode;
        EXPECT_EQ(again->objectId, ID_FIRST_DERIVED) << "it keeps the derived id";
        EXPECT_EQ(again->objectIds[0], ID_DERIVED_OBJECT);
        // Placed at column 3 and twenty wide, it ends at 3 + 19 = 22.
        EXPECT_EQ(again->relativeRegion, (UI_RECT{3, 2, 22, 2}));
        // The application's flags travel in the parked field and stay out of the active one, in
        // test mode as well.
        EXPECT_EQ(again->parkedAdvancedFlags, OBJA_DRAG_COPY) << testMode;
        EXPECT_EQ(again->advancedFlags, 0) << testMode;
        EXPECT_EQ((again->status & OBJS_EDIT_MODE) != 0, testMode == 0);
    }
}

TEST_F(DerivedObject, ChangedFlagsRecomputeTheRegionOfAShownPlaceholder)
{
    TWB_EDIT_MODE_WINDOW *window = ShownWindow();
    UI_WINDOW_OBJECT *placeholder = Place(window, NewOf(ID_DERIVED_OBJECT), 2, 2);
    // A copy, because the query below changes the region it is compared with.
    const UI_RECT shown = placeholder->region;
    // Only the relative region is touched here; the region on the screen follows when the object
    // is told that its flags changed.
    placeholder->relativeRegion.right = static_cast<std::int16_t>(placeholder->relativeRegion.right - 10);
    placeholder->Query(QUERY_FLAGS_CHANGED, nullptr);
    EXPECT_EQ(placeholder->region.left, shown.left);
    EXPECT_EQ(placeholder->region.right, shown.right - 10);

    // Never added to a window, this one keeps its old right edge of 19 although its relative edge
    // is now 4.
    std::unique_ptr<UI_WINDOW_OBJECT> hidden(NewOf(ID_DERIVED_OBJECT));
    hidden->relativeRegion.right = 4;
    hidden->Query(QUERY_FLAGS_CHANGED, nullptr);
    EXPECT_EQ(hidden->region.right, 19) << "off the screen nothing is recomputed";
}

TEST_F(DerivedObject, ItsPageShowsAndAppliesTheStringIdAndTheHelpContext)
{
    std::unique_ptr<UI_WINDOW_OBJECT> placeholder(NewOf(ID_DERIVED_OBJECT));
    placeholder->SetStringId(u"CUSTOM");
    // Declared after the placeholder, so it is destroyed first, while the object it edits still
    // exists.
    TWB_OBJECT_EDITOR objectEditor(u"TWB_DERIVED_OBJECT", placeholder.get());
    auto *page = new UIW_WINDOW(0, 0, 40, 10, 0, 0);
    auto *name = new UIW_STRING(0, 0, 20, u"", 64);
    name->SetNumberId(82);
    auto *help = new UIW_COMBO_BOX(0, 1, 20, 4);
    help->SetNumberId(84);
    page->AddObject(name);
    page->AddObject(help);
    objectEditor.notebook->AddObject(page);
    // After the pages the editor made itself.
    std::int16_t index = static_cast<std::int16_t>(objectEditor.notebook->pageCount - 1);
    // The index goes in by address and counts from 0, so pageCount - 1 is the page just added.
    // Making it current also sets the fill method for the class.
    objectEditor.Query(QUERY_SET_EDIT_PAGE, &index);
    EXPECT_EQ(objectEditor.fillPage, &TWB_OBJECT_EDITOR::FillDerivedObjectPage);

    objectEditor.FillDerivedObjectPage(placeholder.get());
    EXPECT_EQ(objectEditor.capabilityMasks[0], 0x0007);
    EXPECT_EQ(objectEditor.capabilityMasks[1], 0x1FFF);
    EXPECT_EQ(objectEditor.capabilityMasks[2], 0x3402);
    EXPECT_EQ(Narrow(name->text), "CUSTOM");
    EXPECT_EQ(objectEditor.ApplyDerivedObjectPage(placeholder.get()), 0) << "nothing edited";

    // The string id names the object in the generated sources: a name longer than a
    // string id, or no C identifier, is refused and the object keeps its own.
    for (const char16_t *refused : {u"A_NAME_THAT_IS_FAR_TOO_LONG_FOR_AN_ID", u"2ND", u"WITH SPACE", u"x-y"})
    {
        name->Query(QUERY_SET_TEXT, const_cast<char16_t *>(refused));
        // Setting the text here stands in for typing, so the changed flag is set by hand. Without
        // it apply would return 0 because nothing was edited, as above, and the refusal would go
        // untested.
        name->status |= OBJS_CHANGED;
        EXPECT_EQ(objectEditor.ApplyDerivedObjectPage(placeholder.get()), 0) << Narrow(refused);
        EXPECT_EQ(Narrow(placeholder->stringId), "CUSTOM");
    }
    // Exactly 31 characters long, and accepted; the long name refused above has 37.
    name->Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"A_NAME_OF_THIRTY_ONE_CHARACTERS"));
    name->status |= OBJS_CHANGED;
    EXPECT_EQ(objectEditor.ApplyDerivedObjectPage(placeholder.get()), 1);
    EXPECT_EQ(Narrow(placeholder->stringId), "A_NAME_OF_THIRTY_ONE_CHARACTERS");
    // Applying clears the flag, so the edit no longer counts as pending.
    EXPECT_FALSE(name->status & OBJS_CHANGED);
}

} // namespace
