// The window's information requests: the getters and setters of its members, its flag
// word, finding objects in its tree, its text, the code-generation requests, its
// language, the client region, and the initialisation. Also the load by name that the
// window installs.
#include "kernel/window/window.hpp"

#include "foundation/i18n/language.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "window_stand_ins.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using WindowQuery = WINDOW_TEST;

// ---------------------------------------------------------------------------------------
// Members and flags
// ---------------------------------------------------------------------------------------

TEST_F(WindowQuery, GettersAnswerThePointerOrStoreItIntoData)
{
    // Two children and two support objects keep the two lists apart: a and b must come back from
    // the plain requests, s1 and s2 from the support ones.
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *a = new RECORDER(u"a");
    auto *b = new RECORDER(u"b", ID_BUTTON);
    auto *s1 = new RECORDER(u"s1", 0, OBJF_SUPPORT);
    auto *s2 = new RECORDER(u"s2", ID_ICON, OBJF_SUPPORT);
    for (UI_WINDOW_OBJECT *object : std::vector<UI_WINDOW_OBJECT *>{a, b, s1, s2})
        window.AddObject(object);
    // b is in the child list already. After this second add the table still expects a first and b
    // last, with b current.
    window.AddObject(b);
    window.supportList.current = s2;
    window.Query(QUERY_SET_DEFAULT_BUTTON, b);
    window.Query(QUERY_SET_MINIMIZE_ICON, s2);

    // One table serves both windows below: the filled one must give the expected object, the empty
    // one null for the same requests.
    struct CASE
    {
        std::int16_t request;
        UI_WINDOW_OBJECT *expected;
    } cases[] = {
        {QUERY_GET_FIRST, a},          {QUERY_GET_LAST, b},           {QUERY_GET_CURRENT, b},
        {QUERY_GET_FIRST_SUPPORT, s1}, {QUERY_GET_LAST_SUPPORT, s2},  {QUERY_GET_CURRENT_SUPPORT, s2},
        {QUERY_GET_DEFAULT_BUTTON, b}, {QUERY_GET_MINIMIZE_ICON, s2},
    };
    for (const CASE &c : cases)
    {
        EXPECT_EQ(window.Query(c.request, nullptr), c.expected) << c.request;
        // With a data pointer the request returns that pointer, not the object, so a caller has to
        // read the object from out.
        UI_WINDOW_OBJECT *out = nullptr;
        EXPECT_EQ(window.Query(c.request, &out), &out) << c.request;
        EXPECT_EQ(out, c.expected) << c.request;
    }

    // An empty window answers null, and stores null.
    UIW_WINDOW empty(0, 0, 10, 5, 0, 0);
    for (const CASE &c : cases)
    {
        EXPECT_EQ(empty.Query(c.request, nullptr), nullptr) << c.request;
        // out starts at a non-null object, so the check passes only if the request really stores
        // null rather than leaving out alone.
        UI_WINDOW_OBJECT *out = a;
        empty.Query(c.request, &out);
        EXPECT_EQ(out, nullptr) << c.request;
    }
}

TEST_F(WindowQuery, SettersRegisterTheirObjects)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    // These objects live on the stack and are not added to the window, so the checks see the
    // registration alone: the request returns its data pointer and the member holds it.
    RECORDER bar(u"bar", ID_SCROLL_BAR), other(u"other", ID_SCROLL_BAR), button(u"button", ID_BUTTON);
    EXPECT_EQ(window.Query(QUERY_SET_VT_SCROLL_BAR, &bar), &bar);
    EXPECT_EQ(window.Query(QUERY_SET_HZ_SCROLL_BAR, &other), &other);
    EXPECT_EQ(window.Query(QUERY_SET_DEFAULT_BUTTON, &button), &button);
    EXPECT_EQ(window.verticalScrollBar, &bar);
    EXPECT_EQ(window.horizontalScrollBar, &other);
    EXPECT_EQ(window.defaultButton, &button);
    // Null is a valid argument here and takes the registration back.
    window.Query(QUERY_SET_DEFAULT_BUTTON, nullptr);
    EXPECT_EQ(window.defaultButton, nullptr);
}

TEST_F(WindowQuery, FlagRequestsForTheWindowReachItsWindowFlags)
{
    // flags and windowFlags each start with a bit of their own, so a request that overwrote the
    // word instead of changing one bit would lose it.
    UIW_WINDOW window(0, 0, 40, 10, OBJF_BORDER, 0);
    window.windowFlags = WINF_NO_WRAP;

    // The class id picks the word: 0 and ID_WINDOW lead to windowFlags, ID_WINDOW_OBJECT to the
    // flags of the base object, and a class the window is not, such as ID_STRING, to none.
    // Comparing addresses tells the two words apart even if their values were equal.
    struct CASE
    {
        std::int16_t classId;
        const void *word; // the word the request reaches; null: none
    } cases[] = {
        {0, &window.windowFlags},
        {ID_WINDOW, &window.windowFlags},
        {ID_WINDOW_OBJECT, &window.flags},
        {ID_STRING, nullptr},
    };
    for (const CASE &c : cases)
    {
        EXPECT_EQ(window.Query(QUERY_GET_FLAGS, nullptr, c.classId), c.word) << c.classId;
        // This bit has to be clear in both words at the start, because clearing it at the end is
        // expected to bring back the value held before.
        std::uint16_t bits = 0x4000;
        if (!c.word)
        {
            // For a class the window does not have, the answer is null and the caller's variable
            // must keep its old value, so it starts with a recognisable one.
            std::uint16_t out = 0x1234;
            EXPECT_EQ(window.Query(QUERY_GET_FLAGS, &out, c.classId), nullptr);
            EXPECT_EQ(out, 0x1234);
            continue;
        }
        auto *word = static_cast<const std::uint16_t *>(c.word);
        const std::uint16_t before = *word;
        EXPECT_EQ(window.Query(QUERY_SET_FLAGS, &bits, c.classId), &bits);
        EXPECT_EQ(*word, before | 0x4000) << c.classId;
        // Without data the request answers the address of the word; with data it copies the word
        // there, which is what this part checks.
        std::uint16_t out = 0;
        window.Query(QUERY_GET_FLAGS, &out, c.classId);
        EXPECT_EQ(out, *word);
        window.Query(QUERY_CLEAR_FLAGS, &bits, c.classId);
        EXPECT_EQ(*word, before) << c.classId;
    }
}

TEST_F(WindowQuery, AFieldReadsTheWrapFlagOfItsSpinControl)
{
    // A value field asks its parent's window flags for ID_WINDOW.
    KIND_WINDOW spin(u"spin", ID_SPIN_CONTROL);
    auto *field = new RECORDER(u"field", ID_INTEGER);
    spin.AddObject(field);
    // All bits start set, so the first pass, where the spin control has no flags, fails if the
    // request leaves the word untouched or merely adds bits to it.
    std::uint16_t flags = 0xFFFF;
    for (const std::uint16_t set : {std::uint16_t{0}, WINF_NO_WRAP})
    {
        spin.windowFlags = set;
        field->parent->Query(QUERY_GET_FLAGS, &flags, ID_WINDOW);
        EXPECT_EQ(flags & WINF_NO_WRAP, set);
    }
}

// ---------------------------------------------------------------------------------------
// Finding objects
// ---------------------------------------------------------------------------------------

TEST_F(WindowQuery, FindingANumberIdLooksOneLevelDownForReservedNumbersOnly)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    window.SetNumberId(1);
    window.SetStringId(u"MAIN");
    // The window has a border but no title of its own, while the nested window has both. That
    // makes the two outcomes for reserved numbers visible: the nearer border is found, and a title
    // further down is not.
    auto *border = new RECORDER(u"border", ID_BORDER, OBJF_SUPPORT);
    border->SetNumberId(NUMID_BORDER);
    auto *field = new RECORDER(u"field");
    field->SetNumberId(5);
    auto *nested = new UIW_WINDOW(0, 0, 20, 5, 0, 0);
    nested->SetNumberId(6);
    auto *nestedBorder = new RECORDER(u"nested border", ID_BORDER, OBJF_SUPPORT);
    nestedBorder->SetNumberId(NUMID_BORDER);
    auto *nestedTitle = new RECORDER(u"nested title", ID_TITLE, OBJF_SUPPORT);
    nestedTitle->SetNumberId(NUMID_TITLE);
    auto *deep = new RECORDER(u"deep");
    deep->SetNumberId(7);
    deep->SetStringId(u"DEEP_FIELD");
    nested->AddObject(nestedBorder);
    nested->AddObject(nestedTitle);
    nested->AddObject(deep);
    window.AddObject(field);
    window.AddObject(nested);
    window.AddObject(border);

    // NUMID_TITLE is the telling case: a search that went down without limit would return
    // nestedTitle, yet null is expected. 7 lies at the same depth in the nested window and is
    // found, so the limit depends on the number and not on the depth alone.
    struct CASE
    {
        std::uint16_t number;
        UI_WINDOW_OBJECT *expected;
    } cases[] = {
        {1, &window},           // the window itself first
        {NUMID_BORDER, border}, // its own border, not the nested window's
        {NUMID_TITLE, nullptr}, // only a nested window has a title
        {5, field},
        {6, nested},
        {7, deep}, // ordinary numbers at any depth
        {99, nullptr},
    };
    for (const CASE &c : cases)
    {
        // The request takes a pointer to a number that is not const, so the table's value is
        // copied into a local first.
        std::uint16_t number = c.number;
        EXPECT_EQ(window.Query(QUERY_FIND_NUMBER_ID, &number), c.expected) << std::hex << c.number;
    }
    // A missing number finds nothing, not even the window itself.
    EXPECT_EQ(window.Query(QUERY_FIND_NUMBER_ID, nullptr), nullptr);

    // String ids are looked for at any depth, case ignored.
    EXPECT_EQ(window.Query(QUERY_FIND_STRING_ID, const_cast<char16_t *>(u"deep_field")), deep);
    // The window's own id counts as well, and matches although it was set as MAIN. The literals
    // lose their const merely to fit the parameter, so the search must not write to the text.
    EXPECT_EQ(window.Query(QUERY_FIND_STRING_ID, const_cast<char16_t *>(u"main")), &window);
    EXPECT_EQ(window.Query(QUERY_FIND_STRING_ID, const_cast<char16_t *>(u"nothing")), nullptr);
}

TEST_F(WindowQuery, SupportObjectsAreSearchedBeforeChildren)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *child = new RECORDER(u"child");
    auto *support = new RECORDER(u"support", 0, OBJF_SUPPORT);
    child->SetNumberId(3);
    support->SetNumberId(3);
    // The child goes in first, so the order of adding cannot be the reason why the support object
    // with the same number 3 wins.
    window.AddObject(child);
    window.AddObject(support);
    std::uint16_t number = 3;
    EXPECT_EQ(window.Query(QUERY_FIND_NUMBER_ID, &number), support);
}

// ---------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------

TEST_F(WindowQuery, TheWindowsTextIsThatOfItsTitleOrIcon)
{
    TRV_ICHAR buffer[] = u"given";
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    // Without a title or an icon the data comes back.
    EXPECT_EQ(window.Query(QUERY_GET_TEXT, buffer), buffer);
    EXPECT_EQ(window.Query(QUERY_COPY_TEXT, buffer), buffer);

    // The border and the child carry text but must stay out of it: the border is a support object
    // of another class, and the child is not in the support list at all.
    auto *border = new RECORDER(u"border", ID_BORDER, OBJF_SUPPORT);
    border->WithText(u"not a text holder");
    auto *icon = new RECORDER(u"icon", ID_ICON, OBJF_SUPPORT);
    icon->WithText(u"Icon");
    auto *title = new RECORDER(u"title", ID_TITLE, OBJF_SUPPORT);
    title->WithText(u"Title");
    auto *child = new RECORDER(u"child");
    child->WithText(u"child");
    // The icon is added ahead of the title, which is why reading the text gives Icon and not Title
    // below.
    for (UI_WINDOW_OBJECT *object : std::vector<UI_WINDOW_OBJECT *>{border, icon, title, child})
        window.AddObject(object);

    // The first holder answers; setting the text reaches every holder.
    EXPECT_EQ(std::u16string(static_cast<const TRV_ICHAR *>(window.Query(QUERY_GET_TEXT, nullptr))), u"Icon");
    TRV_ICHAR text[] = u"New";
    EXPECT_EQ(window.Query(QUERY_SET_TEXT, text), text);
    EXPECT_EQ(icon->text, u"New");
    EXPECT_EQ(title->text, u"New");
    EXPECT_EQ(border->text, u"not a text holder");
    EXPECT_EQ(child->text, u"child");
}

// ---------------------------------------------------------------------------------------
// Selection, client region, children
// ---------------------------------------------------------------------------------------

TEST_F(WindowQuery, AChildSelectedClearsTheOthers)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *a = new RECORDER(u"a");
    auto *b = new RECORDER(u"b");
    window.AddObject(a);
    window.AddObject(b);
    // Both objects are marked directly in their status, a state with two selections. The request
    // must then clear a and spare b, the object it is given.
    a->status |= OBJS_SELECTED;
    b->status |= OBJS_SELECTED;
    EXPECT_EQ(window.Query(QUERY_CHILD_SELECTED, b), b);
    EXPECT_FALSE(a->status & OBJS_SELECTED);
    EXPECT_TRUE(b->status & OBJS_SELECTED);
}

TEST_F(WindowQuery, TheClientRegionIsTheFirstFreeRectangleOrTheRegion)
{
    // With no free rectangles listed, the region itself is the answer. Its far edges are
    // inclusive: from 2 with a width of 30 the right edge is 2 + 30 - 1 = 31, and from 2 with a
    // height of 10 the bottom is 2 + 10 - 1 = 11.
    UIW_WINDOW window(2, 2, 30, 10, 0, 0);
    UI_RECT out = {0, 0, 0, 0};
    EXPECT_EQ(window.Query(QUERY_GET_CLIENT_REGION, &out), &out);
    EXPECT_EQ(out, (UI_RECT{2, 2, 31, 11}));
    window.clientRects.InsertBefore(nullptr, new UI_RECT_NODE(1, 3, 4, 20, 9));
    window.clientRects.InsertBefore(nullptr, new UI_RECT_NODE(1, 3, 10, 20, 11));
    window.Query(QUERY_GET_CLIENT_REGION, &out);
    EXPECT_EQ(out, (UI_RECT{3, 4, 20, 9}));
    EXPECT_EQ(window.Query(QUERY_GET_CLIENT_REGION, nullptr), nullptr);

    // What an object inside finds as its client position.
    UI_POINT point = {0, 0};
    // The position is measured from the corner of the first free rectangle, 3 and 4, giving 10 - 3
    // = 7 and 10 - 4 = 6. Measured from the window's own corner it would be 8 and 8.
    window.ToClientPosition({10, 10}, point);
    EXPECT_EQ(point.column, 7);
    EXPECT_EQ(point.line, 6);
}

TEST_F(WindowQuery, DeleteChildrenEmptiesTheChildList)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    window.AddObject(new RECORDER(u"a"));
    window.AddObject(new RECORDER(u"support", 0, OBJF_SUPPORT));
    // The log is compared while the window still exists, so it shows just what the request
    // deleted: a, already taken out of its parent, and not the support object.
    window.Query(QUERY_DELETE_CHILDREN, nullptr);
    EXPECT_EQ(window.first, nullptr);
    EXPECT_NE(window.supportList.first, nullptr);
    EXPECT_EQ(deletionLog, std::vector<std::u16string>{u"a (detached)"});
}

// ---------------------------------------------------------------------------------------
// Initialisation and language
// ---------------------------------------------------------------------------------------

TEST_F(WindowQuery, InitialisationStartsTheScrollStateAfresh)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    RECORDER bar(u"bar", ID_SCROLL_BAR);
    // The values are all different from what initialisation leaves where a reset is expected. Of
    // 3, -2, 9, 4, 1 the first three must become 0, while 4, the part showing, and 1, the step,
    // survive.
    window.verticalScroll = {3, -2, 9, 4, 1};
    window.horizontalScroll = {1, -1, 5, 6, 2};
    window.scrollRegion = {-3, -4, 50, 60};
    // One bar can stand for all three members, since the test merely looks for them becoming null.
    window.verticalScrollBar = window.horizontalScrollBar = window.minimizeIcon = &bar;
    // The sorted flag must be set before the request, as it decides whether the compare function
    // is replaced by CompareText.
    window.windowFlags = WINF_SORTED;
    // A lambda without captures converts to a plain function pointer, so it can be stored in the
    // window and compared by address later.
    UI_COMPARE_FUNCTION other = [](UI_LIST_NODE *, UI_LIST_NODE *) -> std::int16_t { return 0; };
    window.compareFunction = other;
    window.font = 1;

    window.Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    EXPECT_EQ(window.compareFunction, &UIW_WINDOW::CompareText);
    EXPECT_EQ(window.font, 2);
    for (const UI_SCROLL_STATE *scroll : {&window.verticalScroll, &window.horizontalScroll})
    {
        EXPECT_EQ(scroll->current, 0);
        EXPECT_EQ(scroll->minimum, 0);
        EXPECT_EQ(scroll->maximum, 0);
    }
    // Showing and the step stay; so do the far edges of the scrolled area.
    EXPECT_EQ(window.verticalScroll.showing, 4);
    EXPECT_EQ(window.verticalScroll.delta, 1);
    EXPECT_EQ(window.scrollRegion, (UI_RECT{0, 0, 50, 60}));
    EXPECT_EQ(window.verticalScrollBar, nullptr);
    EXPECT_EQ(window.horizontalScrollBar, nullptr);
    EXPECT_EQ(window.minimizeIcon, nullptr);
    // Without WINF_SORTED a compare function set by the application stays.
    window.windowFlags = 0;
    // The function has to be set again because the first initialisation replaced it with
    // CompareText.
    window.compareFunction = other;
    window.Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    EXPECT_EQ(window.compareFunction, other);
}

TEST_F(WindowQuery, LanguageIsObtainedOnceAndGivenBack)
{
    TRV_LANGUAGE *language = nullptr;
    // The count is noted while the window lives and compared as a difference, so other users of
    // the same language do not disturb the test. The inner block exists to run the window's
    // destructor before the last check.
    std::int16_t uses = 0;
    {
        UIW_WINDOW window(0, 0, 40, 10, 0, 0);
        language = window.language;
        ASSERT_NE(language, nullptr);
        uses = language->useCount;
        const char16_t *texts[] = {u"Unknown window object.", u"Object %s was not found.",
                                   u"File %s was not found."};
        // Text numbers begin at 1, hence the index one lower: number 2 is compared with texts[1].
        for (std::int16_t number = 1; number <= 3; ++number)
            EXPECT_EQ(std::u16string(language->FindText(number)), texts[number - 1]);
        // A number without a text still gives a readable string, not null.
        EXPECT_EQ(std::u16string(language->FindText(-1)), u"ERROR");

        // Asking again keeps one use.
        window.Query(QUERY_LOAD_LANGUAGE, nullptr);
        EXPECT_EQ(window.language, language);
        // A second use counted here would be one too many, because destroying the window gives
        // back a single one.
        EXPECT_EQ(language->useCount, uses);
    }
    EXPECT_EQ(language->useCount, uses - 1);
}

// ---------------------------------------------------------------------------------------
// Code generation
// ---------------------------------------------------------------------------------------

class WindowCode : public STORAGE_TEST
{
protected:
    // The stored texts of the object at path, in order.
    std::vector<std::u16string> Texts(const std::u16string &path)
    {
        // Reading goes on until ReadNewText returns a negative value or leaves the pointer null.
        // Each text arrives as an array that the caller must free, so it is copied into the vector
        // first and then released with delete[].
        std::vector<std::u16string> texts;
        TRV_STORED_OBJECT_VIEW in(&storage, path.c_str());
        while (true)
        {
            TRV_ICHAR *text = nullptr;
            if (in.ReadNewText(text) < 0) break;
            if (!text) break;
            texts.emplace_back(text);
            delete[] text;
        }
        return texts;
    }

    // Members are built in this order and destroyed in reverse, so the statics are in place before
    // the storage opens and outlast it.
    WINDOW_STATICS statics;
    OPEN_STORAGE storage{u"code", TRV_OPEN_MEMORY};
};

TEST_F(WindowCode, WritingRequestsGoToTheWindowAndEveryMember)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    window.SetNumberId(1);
    window.SetStringId(u"main");
    window.compareFunctionName = DuplicateText(u"ByName");
    // The border has a number and a string id like the others, but its reserved number must keep
    // it out of the list of ids expected below.
    auto *border = new RECORDER(u"border", ID_BORDER, OBJF_SUPPORT);
    border->SetNumberId(NUMID_BORDER);
    border->SetStringId(u"NUMID_BORDER");
    auto *field = new RECORDER(u"field");
    field->SetNumberId(2);
    field->SetStringId(u"name_field");
    field->userCallbackName = DuplicateText(u"CheckName");
    auto *nested = new UIW_WINDOW(0, 0, 20, 5, 0, 0);
    nested->SetNumberId(3);
    nested->SetStringId(u"inner");
    nested->compareFunctionName = DuplicateText(u"ByDate");
    auto *deep = new RECORDER(u"deep");
    deep->SetNumberId(4);
    deep->SetStringId(u"deep");
    deep->userCallbackName = DuplicateText(u"CheckDeep");
    nested->AddObject(deep);
    window.AddObject(border);
    window.AddObject(field);
    window.AddObject(nested);
    // This name is set after the members were added, yet CheckMain is expected first: the order
    // comes from the walk through the tree, not from the order of setting.
    window.userCallbackName = DuplicateText(u"CheckMain");

    for (const std::int16_t request :
         {QUERY_WRITE_NUMBER_IDS, QUERY_WRITE_USER_CALLBACKS, QUERY_WRITE_COMPARE_FUNCTIONS})
    {
        // The last digit of the request names its stored object, so the three results stay apart.
        // The expectations below rely on those digits being 1 for number ids, 2 for user callbacks
        // and 3 for compare functions.
        const std::u16string path =
            u"request" + std::u16string(1, static_cast<char16_t>(u'0' + request % 10));
        // The object is closed at the end of each pass, so all three are finished before Texts
        // opens them for reading.
        TRV_STORED_OBJECT out(&storage, path.c_str(), 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(out.error, 0);
        EXPECT_EQ(window.Query(request, &out), &out);
    }
    // Builds the expected declaration: the id padded with spaces to 32 characters, then the number
    // in four hexadecimal digits. MAIN gets 28 spaces before the equals sign. An id longer than 32
    // would be cut by the resize.
    auto line = [](std::u16string id, const char16_t *number)
    {
        id.resize(32, u' ');
        return u"const TRV_NUMBERID " + id + u" = 0x" + number + u";";
    };
    // The window comes first, then its members, and a nested window stands before its own
    // contents, so INNER precedes DEEP. The ids were set in small letters and are written in
    // capitals.
    EXPECT_EQ(Texts(u"request1"),
              (std::vector<std::u16string>{line(u"MAIN", u"0001"), line(u"NAME_FIELD", u"0002"),
                                           line(u"INNER", u"0003"), line(u"DEEP", u"0004")}));
    // Objects without a name add no entry: the nested window has no user callback, and so
    // CheckDeep follows CheckName directly.
    EXPECT_EQ(Texts(u"request2"), (std::vector<std::u16string>{u"CheckMain", u"CheckName", u"CheckDeep"}));
    EXPECT_EQ(Texts(u"request3"), (std::vector<std::u16string>{u"ByName", u"ByDate"}));
}

// ---------------------------------------------------------------------------------------
// Loading by name
// ---------------------------------------------------------------------------------------

TEST_F(WindowCode, ALoadByNameGivesNothingYetAndLeavesTheDisplayAsItWas)
{
    MakeFile("app.dat", {{u"x", "x"}});
    METRICS_SCREEN screen(false);
    UI_WINDOW_OBJECT::display = &screen;
    // A value set by hand, so that any change a load made to the display's scale would show in the
    // last check.
    screen.miniNumeratorX = 3;

    // The name can be given in two ways, and both are tried: file and object joined by a tilde, or
    // the object name alone together with an open storage.
    const std::u16string name = Path16("app.dat") + u"~MAIN";
    EXPECT_EQ(UI_WINDOW_OBJECT::New(name.c_str(), nullptr, nullptr, nullptr, nullptr), nullptr);
    TRV_STORAGE_VIEW file(Path16("app.dat").c_str());
    // The file must have opened, or the null from the next load would say nothing about loading
    // from an open storage.
    ASSERT_EQ(file.error, 0);
    EXPECT_EQ(UI_WINDOW_OBJECT::New(u"MAIN", &file, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(screen.miniNumeratorX, 3);
}

} // namespace
