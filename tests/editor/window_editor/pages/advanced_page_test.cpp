// The advanced page: its flags shown and enabled by the capability words and applied
// back, the number id that only rises, the names the sources cannot take, the support
// flag and the derived class.
#include "tests/editor/window_editor/pages/page_fixture.hpp"

#include "editor/window_editor/derived_object.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "foundation/text/string.hpp"

#include <string>

namespace
{

class AdvancedPage : public PageTest
{
protected:
    AdvancedPage() { EditPage(objectEditor->advancedPage); }
    void Fill(std::uint16_t cap1, std::uint16_t cap2, std::uint16_t cap3)
    {
        objectEditor->capabilityMasks[0] = cap1;
        objectEditor->capabilityMasks[1] = cap2;
        objectEditor->capabilityMasks[2] = cap3;
        objectEditor->FillAdvancedPage(object);
    }
    std::uint16_t &Advanced() { return object->parkedAdvancedFlags; }
};

// One box and the flag it stands for, in the object flags or the advanced ones.
struct FLAG_CASE
{
    std::uint16_t numberId;
    std::uint16_t flag;
    bool advanced;
    std::uint16_t cap2;
    std::uint16_t cap3;
};

const FLAG_CASE flagCases[] = {
    {22, 0x0100, false, 0x0100, 0},
    {23, OBJF_START_EMPTY, false, 0x0080, 0},
    {51, OBJF_NO_COPY, false, 0x0008, 0},
    {133, OBJF_SUPPORT, false, 0x0020, 0},
    {19, OBJF_NON_SELECTABLE, false, 0x0400, 0},
    {26, OBJA_DRAG_MOVE, true, 0, 0x2000},
    {220, OBJA_DRAG_COPY, true, 0, 0x0400},
    {185, OBJA_DROP_TARGET, true, 0, 0x1000},
};

TEST_F(AdvancedPage, EachFlagIsShownEnabledByItsBitAndAppliedBack)
{
    ASSERT_TRUE(object->status & OBJS_EDIT_MODE) << "the parked advanced flags are the page's";
    for (const FLAG_CASE &c : flagCases)
    {
        std::uint16_t &word = c.advanced ? Advanced() : object->flags;
        word |= c.flag;
        Fill(0, c.cap2, c.cap3);
        EXPECT_TRUE(Selected(c.numberId)) << c.numberId;
        EXPECT_TRUE(Selectable(c.numberId)) << c.numberId;
        Fill(0, 0, 0);
        EXPECT_FALSE(Selectable(c.numberId)) << c.numberId << " is locked without its bit";
        if (c.flag == OBJF_SUPPORT) continue; // moves the object: its own test
        Select(c.numberId, false);
        EXPECT_EQ(objectEditor->ApplyAdvancedPage(object), 1) << c.numberId;
        EXPECT_FALSE(word & c.flag) << c.numberId;
        Select(c.numberId, true);
        EXPECT_EQ(objectEditor->ApplyAdvancedPage(object), 1) << c.numberId;
        EXPECT_TRUE(word & c.flag) << c.numberId;
        word &= static_cast<std::uint16_t>(~c.flag);
    }
}

TEST_F(AdvancedPage, TheSelectionChoicesShowTheTwoFlagsTogether)
{
    struct CASE
    {
        bool viewOnly;
        bool neverCurrent;
        std::uint16_t selected;
    } cases[] = {{false, false, 17}, {true, false, 18}, {false, true, 20}, {true, true, 207}};
    for (const CASE &c : cases)
    {
        object->flags = c.viewOnly ? OBJF_VIEW_ONLY : 0;
        Advanced() = c.neverCurrent ? OBJA_NEVER_CURRENT : 0;
        Fill(0, 0x0410, 0x0002);
        for (std::uint16_t id : {17, 18, 20, 207})
            EXPECT_EQ(Selected(id), id == c.selected) << c.selected << " " << id;
    }
    object->flags = 0;
    Advanced() = 0;
    Fill(0, 0x0410, 0x0002);
    Select(17, false);
    Select(207, true);
    EXPECT_EQ(objectEditor->ApplyAdvancedPage(object), 1);
    EXPECT_TRUE(object->flags & OBJF_VIEW_ONLY);
    EXPECT_TRUE(Advanced() & OBJA_NEVER_CURRENT);
}

// OK on a page left as it was filled changes nothing and says so, whichever choice shows
// the two flags (the view-only and never-current choice counted as a change).
TEST_F(AdvancedPage, TheSelectionChoicesAppliedUnchangedChangeNothing)
{
    for (const bool viewOnly : {false, true})
        for (const bool neverCurrent : {false, true})
        {
            object->flags = viewOnly ? OBJF_VIEW_ONLY : 0;
            Advanced() = neverCurrent ? OBJA_NEVER_CURRENT : 0;
            Fill(0, 0x0410, 0x0002);
            EXPECT_EQ(objectEditor->ApplyAdvancedPage(object), 0) << viewOnly << neverCurrent;
            EXPECT_EQ((object->flags & OBJF_VIEW_ONLY) != 0, viewOnly) << viewOnly << neverCurrent;
            EXPECT_EQ((Advanced() & OBJA_NEVER_CURRENT) != 0, neverCurrent) << viewOnly << neverCurrent;
        }
}

TEST_F(AdvancedPage, TheNumberIdRisesButNeverFalls)
{
    object->numberId = 20;
    Fill(0, 0, 0);
    EXPECT_EQ(Value(2), 20);
    Type(2, 10);
    EXPECT_EQ(objectEditor->ApplyAdvancedPage(object), 0);
    EXPECT_EQ(object->numberId, 20);
    Type(2, 30);
    EXPECT_EQ(objectEditor->ApplyAdvancedPage(object), 1);
    EXPECT_EQ(object->numberId, 30);
}

TEST_F(AdvancedPage, NamesForTheSourcesMustBeIdentifiers)
{
    Fill(0x0004, 0, 0);
    EXPECT_TRUE(Selectable(218));
    for (const char16_t *refused : {u"1st", u"two words", u"a;system(\"x\")", u"while", u"delete"})
    {
        Type(218, refused);
        Type(7, refused);
        EXPECT_EQ(objectEditor->ApplyAdvancedPage(object), 0);
        EXPECT_EQ(object->userCallbackName, nullptr);
        EXPECT_EQ(object->appObjectName, nullptr);
    }
    Type(218, u"OnChoose");
    Type(7, u"_data");
    EXPECT_EQ(objectEditor->ApplyAdvancedPage(object), 1);
    EXPECT_EQ(std::u16string(object->userCallbackName), u"OnChoose");
    EXPECT_EQ(std::u16string(object->appObjectName), u"_data");
    // Without the capability the name is neither shown nor offered.
    Fill(0, 0, 0);
    EXPECT_FALSE(Selectable(218));
    EXPECT_EQ(TextOf(Field(218)), u"");
}

TEST_F(AdvancedPage, TheSupportFlagMovesTheObjectBetweenTheLists)
{
    Fill(0, 0x0020, 0);
    Select(133, true);
    EXPECT_EQ(objectEditor->ApplyAdvancedPage(object), 1);
    EXPECT_TRUE(object->flags & OBJF_SUPPORT);
    EXPECT_TRUE(TWB_InList(window->supportList, object));
    EXPECT_FALSE(TWB_InList(*window, object));
    EXPECT_TRUE(window->status & OBJS_EDIT_MODE) << "the window is in edit mode again";
    Select(133, false);
    EXPECT_EQ(objectEditor->ApplyAdvancedPage(object), 1);
    EXPECT_TRUE(TWB_InList(*window, object));
}

TEST_F(AdvancedPage, ADerivedClassNameGivesAFreeRowAndClearingItGivesTheBaseBack)
{
    Fill(0, 0, 0);
    EXPECT_TRUE(Selectable(233));
    Type(233, u"MyString");
    EXPECT_EQ(objectEditor->ApplyAdvancedPage(object), 1);
    ASSERT_GE(object->objectId, 3500);
    const UI_ITEM *row = TWB_EditObjectRow(object->objectId);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::u16string(row->text), u"MyString");
    EXPECT_EQ(row->flags, ID_STRING);
    const std::int16_t derivedId = object->objectId;

    // The same name for the same base gives the same row.
    object->objectId = ID_STRING;
    Type(233, u"mystring");
    EXPECT_EQ(objectEditor->ApplyAdvancedPage(object), 1);
    EXPECT_EQ(object->objectId, derivedId);

    // A name that is no identifier is refused, and so is a keyword.
    for (const char16_t *refused : {u"My String", u"class"})
    {
        Type(233, refused);
        EXPECT_EQ(objectEditor->ApplyAdvancedPage(object), 0);
        EXPECT_EQ(object->objectId, derivedId);
    }

    Type(233, u"");
    EXPECT_EQ(objectEditor->ApplyAdvancedPage(object), 1);
    EXPECT_EQ(object->objectId, ID_STRING);

    // The row goes back to the table's free state for the next test, as a file's
    // derived classes loaded afresh leave it.
    Editor()->LoadDeriveTable(nullptr);
}

// The derived classes of the next file (or none, when a file is closed or the editor
// ends) take the place of a name the page gave: the row is free again and its name is
// let go as the rows' names are.
TEST_F(AdvancedPage, ANamedDerivedClassGivesWayToTheNextFilesClasses)
{
    Fill(0, 0, 0);
    Type(233, u"Cust");
    ASSERT_EQ(objectEditor->ApplyAdvancedPage(object), 1);
    const std::int16_t derivedId = object->objectId;
    ASSERT_GE(derivedId, 3500);
    Editor()->LoadDeriveTable(nullptr);
    const UI_ITEM *row = TWB_EditObjectRow(derivedId);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text, TWB_DERIVED_OBJECT::_className);
    EXPECT_EQ(row->flags, 0);
    object->objectId = ID_STRING;
}

} // namespace

namespace
{

// The caller's-buffer flag turned on and off again on the page leaves the text an object
// holds as its own (the palette's, one its class page gave it) its own: it goes with the
// object whatever the flag says, and the text shown is the one typed last; the flag is
// the one chosen last.
TEST_F(AdvancedPage, TheCallersBufferFlagLeavesAnObjectsOwnTextItsOwn)
{
    for (const TRV_ICHAR *className : {u"UIW_BUTTON", u"UIW_PROMPT", u"UIW_GROUP", u"UIW_ICON"})
    {
        SCOPED_TRACE(std::string(className, className + TextLength(className)));
        auto *made = static_cast<UI_WINDOW_OBJECT *>(
            Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(className)));
        ASSERT_NE(made, nullptr);
        window->AddObject(made);
        Edit(className, made);
        const TRV_ICHAR *typed[] = {u"&First", u"&Second", u"&Third"};
        const bool lent[] = {true, false, true};
        for (int step = 0; step < 3; ++step)
        {
            EditPage(objectEditor->advancedPage);
            objectEditor->FillAdvancedPage(made);
            Select(51, lent[step]);
            objectEditor->ApplyAdvancedPage(made);
            EXPECT_EQ((made->flags & OBJF_NO_COPY) != 0, lent[step]);
            objectEditor->SetEditPage(0);
            Type(2, typed[step]);
            ApplyPage(made);
        }
        const auto *shown = static_cast<const TRV_ICHAR *>(made->Query(QUERY_GET_TEXT, nullptr));
        EXPECT_EQ(std::u16string(shown ? shown : u""), u"&Third");
        Close();
        window->RemoveObject(made);
        delete made;
    }
}

} // namespace
