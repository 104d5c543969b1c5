// The builder of the editor's resource files: small descriptions built into a memory
// storage for one display, loaded back with the library's own classes and compared field
// by field; and descriptions with errors, which stop with FILE:LINE and a message.
//
// Sections:
//   [Fixture]    building a description and loading its window
//   [Windows]    the common attributes, display variants, flags, frames
//   [Classes]    menus, lists, notebook, table, spin control, geometry
//   [Resources]  messages, help, images, plain objects
//   [Errors]     one description per error
//   [Parts]      one resource file from several descriptions
#include "tools/service_files/builder.hpp"

#include "controls/bignum.hpp"
#include "controls/button.hpp"
#include "controls/date.hpp"
#include "controls/integer.hpp"
#include "controls/real.hpp"
#include "controls/time.hpp"
#include "foundation/i18n/calendar_date.hpp"
#include "foundation/i18n/decimal.hpp"
#include "foundation/i18n/time_of_day.hpp"
#include "controls/combo_box.hpp"
#include "controls/notebook.hpp"
#include "controls/popup_item.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/spin.hpp"
#include "controls/stored_image.hpp"
#include "controls/string.hpp"
#include "controls/table.hpp"
#include "controls/table_record.hpp"
#include "controls/text.hpp"
#include "controls/vlist.hpp"
#include "editor/shell/service_protocol.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/geometry/geometry_manager.hpp"
#include "kernel/window/window.hpp"
#include "tests/kernel/window/library_classes.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <memory>
#include <string>
#include <vector>

namespace
{

// [Fixture] --------------------------------------------------------------------------------

std::u16string Text(const void *text)
{
    // A null pointer becomes an empty string, so a text that was never set and an empty one
    // compare alike. The parameter is void because Query hands its results back that way.
    return text ? std::u16string(static_cast<const TRV_ICHAR *>(text)) : std::u16string();
}

// A test calls Build first, which fills storage, and then Load, which reads a window back out of
// it. Classes and Find need no fixture state and are static, as is ErrorOf, which the error tests
// call without a fixture object.
class BuilderTest : public ::testing::Test
{
public:
    // Builds description for display into a fresh memory storage.
    void Build(const std::string &description, DISPLAY display = DISPLAY::TEXT)
    {
        // Each call replaces the storage of the call before, so a test can build the same
        // description for one display after the other without names left over from the first.
        storage = std::make_unique<TRV_STORAGE>(u"scratch", TRV_OPEN_MEMORY);
        // A fatal assertion in a helper leaves only the helper; the test that called Build still
        // runs on.
        ASSERT_EQ(storage->error, 0);
        // A DESCRIPTION_ERROR is not caught here: a description meant to build that does not parse
        // leaves through Build and ends the test as a failure.
        BuildResources(ParseDescription("test.txt", description), display, *storage);
    }
    // The error a description stops with, empty when it builds.
    static std::string ErrorOf(const std::string &description)
    {
        // A local storage keeps this function static and lets each erroneous description start
        // from an empty one.
        TRV_STORAGE scratch(u"scratch", TRV_OPEN_MEMORY);
        try
        {
            BuildResources(ParseDescription("test.txt", description), DISPLAY::TEXT, scratch);
        }
        catch (const DESCRIPTION_ERROR &error)
        {
            // Only the builder's own error type is turned into text. Any other exception passes on
            // to the test, so it cannot be mistaken for an expected message.
            return error.what();
        }
        // The empty result stands for a description that built. The error test compares it with a
        // message that is not empty, so a missing error fails there.
        return "";
    }
    static UI_ITEM *Classes()
    {
        // The table is made on the first call and kept until the program ends, so the pointer
        // handed out stays good for every window loaded with it.
        static std::vector<UI_ITEM> table = LibraryClassTable();
        return table.data();
    }
    std::unique_ptr<UIW_WINDOW> Load(const TRV_ICHAR *name)
    {
        // The name is looked up from the current directory, so an earlier read must not have left
        // the storage somewhere else.
        storage->ChangeDirectory(u"~");
        auto window = std::make_unique<UIW_WINDOW>(name, storage.get(), nullptr, Classes(), nullptr);
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // one. The window is therefore returned even when reading failed, with the failure already
        // recorded.
        EXPECT_FALSE(window->status & OBJS_READ_ERROR) << "loading the window back: " << std::string(name, name + 1);
        return window;
    }
    // The number is taken by value so that a literal such as 10 has an address to pass to Query.
    // Callers check the result for null before they use it.
    static UI_WINDOW_OBJECT *Find(UIW_WINDOW *window, std::uint16_t numberId)
    {
        return static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_FIND_NUMBER_ID, &numberId));
    }
    // The ids come in list order, so comparing the result with a vector checks the kinds of the
    // objects, their count and their order at once.
    static std::vector<std::int16_t> Classes(const UI_LINKED_LIST &list)
    {
        std::vector<std::int16_t> ids;
        for (UI_LIST_NODE *node = list.first; node; node = node->next)
            ids.push_back(static_cast<UI_WINDOW_OBJECT *>(node)->objectId);
        return ids;
    }

    // Owned by the fixture, so it outlives the windows, which are locals of the test bodies and
    // are loaded through a plain pointer to it.
    std::unique_ptr<TRV_STORAGE> storage;
};

// [Windows] --------------------------------------------------------------------------------

const char WINDOW[] = R"(
# A dialog with every common attribute.
window DIALOG at=5,3 size=40,10 size@graphics=40,8 obja=OBJA_NO_SIZE|OBJA_MODAL winf=WINF_NO_WRAP
    border
    title "Größe"
    system_button syf=SYF_STANDARD_MENU
    button "&Yes" at=2,6 size=12,1 at@graphics=2,5 btf=BTF_POST_VALUE|BTF_DEFAULT_BUTTON
        value=MSGWIN_REPLY_YES numberid=10 stringid=YES help=TOPIC user=OnYes appflags=ID_STORAGE_SERVICE
    string text="first" text@graphics="second" numberid=11 at=1,1 size=20,1 maxlength=30
        stf=STF_TO_UPPER objf=OBJF_BORDER|0x0800
help TOPIC context=42 title="A topic"
    Text.
)";

// The one description is built twice. Attributes without an @ suffix must come out the same both
// times, while size@graphics, at@graphics and text@graphics replace the plain ones on the graphics
// display only.
TEST_F(BuilderTest, AWindowKeepsEveryAttributeForEachDisplay)
{
    struct CASE
    {
        DISPLAY display;
        UI_RECT window, button;
        std::u16string stringText;
    };
    // Regions hold inclusive edges, so a far edge is start plus size less one. The window at 5,3
    // of size 40,10 ends at 5+40-1=44 and 3+10-1=12; with size@graphics=40,8 the bottom is
    // 3+8-1=10. The button 12 wide at column 2 ends at 13, on row 6 or row 5.
    const CASE cases[] = {
        {DISPLAY::TEXT, {5, 3, 44, 12}, {2, 6, 13, 6}, u"first"},
        {DISPLAY::GRAPHICS, {5, 3, 44, 10}, {2, 5, 13, 5}, u"second"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.display == DISPLAY::TEXT ? "text" : "graphics");
        Build(WINDOW, c.display);
        std::unique_ptr<UIW_WINDOW> window = Load(u"DIALOG");
        EXPECT_EQ(window->relativeRegion, c.window);
        // Only the described bits are compared where a flag word may hold further ones. The window
        // flags below are compared whole, so an extra bit there fails the test.
        EXPECT_EQ(window->advancedFlags & (OBJA_NO_SIZE | OBJA_MODAL), OBJA_NO_SIZE | OBJA_MODAL);
        EXPECT_EQ(window->windowFlags, WINF_NO_WRAP);
        EXPECT_EQ(Text(window->stringId), u"DIALOG");
        // Border, title and system button land in the support list in the order described. The
        // button and the string are not in it and are found by number instead.
        EXPECT_EQ(Classes(window->supportList),
                  (std::vector<std::int16_t>{ID_BORDER, ID_TITLE, ID_SYSTEM_BUTTON}));
        // The window line gives no text of its own: what the window answers is the text of its
        // title child. The umlauts also show that the UTF-8 description arrives as UTF-16.
        EXPECT_EQ(Text(window->Query(QUERY_GET_TEXT, nullptr)), u"Größe");

        // A dynamic_cast of null gives null, so the one assertion below covers both a missing
        // object and one of the wrong class.
        auto *button = dynamic_cast<UIW_BUTTON *>(Find(window.get(), 10));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->relativeRegion, c.button);
        EXPECT_EQ(Text(button->text), u"&Yes");
        EXPECT_EQ(button->buttonFlags & (BTF_POST_VALUE | BTF_DEFAULT_BUTTON), BTF_POST_VALUE | BTF_DEFAULT_BUTTON);
        EXPECT_EQ(button->value, MSGWIN_REPLY_YES);
        EXPECT_EQ(Text(button->stringId), u"YES");
        // TOPIC is declared after the window that names it, so the reference has to be resolved
        // against the whole description and not just the lines read so far.
        EXPECT_EQ(button->helpContext, 42) << "help= names a topic";
        EXPECT_EQ(Text(button->userCallbackName), u"OnYes");
        EXPECT_EQ(button->appFlags, 3100);

        auto *field = dynamic_cast<UIW_STRING *>(Find(window.get(), 11));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(Text(field->Query(QUERY_GET_TEXT, nullptr)), c.stringText) << "the variant";
        EXPECT_EQ(field->stringFlags, STF_TO_UPPER);
        // The description mixes a name and a number, OBJF_BORDER|0x0800; the number must come back
        // as the bit of OBJF_AUTO_MARK.
        EXPECT_EQ(field->flags & (OBJF_BORDER | OBJF_AUTO_MARK), OBJF_BORDER | OBJF_AUTO_MARK);
        // The highest number given is 11, so the window's counter has to stand at 12, or an object
        // numbered later could take the number of a field.
        EXPECT_EQ(window->numberId, 12) << "the objects it numbers when shown come after the fields";
    }
}

// A display of the fixture's metrics that measures a text as its characters less the
// hot-key mark, a cell each.
struct MEASURING_SCREEN : METRICS_SCREEN
{
    using METRICS_SCREEN::METRICS_SCREEN;
    std::int16_t MeasureTextWidth(const TRV_ICHAR *text, std::int32_t, std::uint16_t) override
    {
        const std::u16string shown = Text(text);
        const auto marks = std::count(shown.begin(), shown.end(), u'&');
        // The size is made signed before the subtraction because count gives a signed result.
        // "&Name:" has 6 characters and one mark, which makes 5 cells, or 5 times cellWidth.
        return static_cast<std::int16_t>((static_cast<long>(shown.size()) - marks) * cellWidth);
    }
};

// A far edge that a constructor leaves raw, a width of 0 or an edge counted from the far
// side of the screen, is stored raw: taken as an edge, the example's prompts, whose width
// follows their text, reached to the screen's right edge and covered the lines they stand on.
TEST_F(BuilderTest, ARegionIsStoredAsItsConstructorMakesIt)
{
    Build(R"(
window EDGES at=0,0 size=60,10
    prompt "&Name:" numberid=1 at=2,1
    prompt "&Name:" numberid=2 at=2,2 size=9,1
    string numberid=3 at=-20,3
)");
    // The first prompt has no size and keeps a right edge of 0, left of its own start. The second
    // has one and gets 2+9-1=10. The string keeps its raw 20 beside the start of -20, where edge
    // arithmetic would have given -20+20-1=-1.
    const struct
    {
        std::uint16_t numberId;
        UI_RECT stored;
    } cases[] = {
        {1, {2, 1, 0, 1}},
        {2, {2, 2, 10, 2}},
        {3, {-20, 3, 20, 3}},
    };
    std::unique_ptr<UIW_WINDOW> window = Load(u"EDGES");
    for (const auto &c : cases)
    {
        UI_WINDOW_OBJECT *object = Find(window.get(), c.numberId);
        ASSERT_NE(object, nullptr) << c.numberId;
        EXPECT_EQ(object->relativeRegion, c.stored) << c.numberId << ": " << Describe(object->relativeRegion);
    }
}

// As an application shows the example's dialog: each prompt is as wide as its text, in
// cells on the text display and in pixels on the graphics display, whichever display's
// file it was built for.
TEST_F(BuilderTest, APromptWithoutASizeIsAsWideAsItsTextOnEachDisplay)
{
    for (DISPLAY display : {DISPLAY::TEXT, DISPLAY::GRAPHICS})
    {
        const bool textDisplay = display == DISPLAY::TEXT;
        SCOPED_TRACE(textDisplay ? "text" : "graphics");
        Build(R"(
window CUSTOMER at=14,6 size=52,12
    prompt "&Name:" numberid=1 at=2,1
    prompt "&Birth date:" numberid=3 at=2,3
)", display);
        std::unique_ptr<UIW_WINDOW> window = Load(u"CUSTOMER");
        MEASURING_SCREEN screen(textDisplay);
        // The display is a static shared by all window objects, and it has to be in place before
        // the prompts are set up, since they measure their text through it.
        UI_WINDOW_OBJECT::display = &screen;
        // This pointer is a scope guard: its deleter frees nothing and only clears the static.
        // Declared last, it runs first, also when an assertion leaves early, so no later code
        // finds a pointer to the screen on this stack frame.
        const std::unique_ptr<UI_SCREEN, void (*)(UI_SCREEN *)> shown(
            &screen, [](UI_SCREEN *) { UI_WINDOW_OBJECT::display = nullptr; });
        // The counts leave out the hot-key mark: "Name:" is 5 characters and "Birth date:" is 11
        // with its space and colon.
        for (const auto &[numberId, characters] : {std::pair<std::uint16_t, int>{1, 5}, {3, 11}})
        {
            UI_WINDOW_OBJECT *prompt = Find(window.get(), numberId);
            ASSERT_NE(prompt, nullptr);
            // The prompt gets the two events directly, setup before attach, without the window
            // being put on a screen. Only after them is its region in the display's units.
            prompt->HandleEvent(UI_EVENT(SYS_SETUP, 0));
            prompt->HandleEvent(UI_EVENT(SYS_ATTACH, 0));
            const UI_RECT &r = prompt->relativeRegion;
            EXPECT_EQ(r.left, 2 * screen.cellWidth) << numberId;
            // The right edge is inclusive, hence the one added. With a cell width of 1 the first
            // prompt runs from 2 to 6, which is 5 wide.
            EXPECT_EQ(r.right - r.left + 1, characters * screen.cellWidth) << numberId << ": " << Describe(r);
        }
    }
}

// [Classes] --------------------------------------------------------------------------------

TEST_F(BuilderTest, MenusHoldTheirItemsAndSubMenus)
{
    Build(R"(
window MENUS at=0,0 size=60,10
    pull_down_menu
        pull_down_item "&File" stringid=FILE
            pop_up_item "&Open" mitf=MITF_SEND_MESSAGE value=TWB_CMD_FILE_OPEN
            pop_up_item mitf=MITF_SEPARATOR
            pop_up_item "&More"
                pop_up_item "&Deep" value=7
        pull_down_item "&Edit"
)");
    std::unique_ptr<UIW_WINDOW> window = Load(u"MENUS");
    // List nodes are first taken as window objects, which is what these lists hold; the
    // dynamic_cast then checks the actual class.
    auto *bar = dynamic_cast<UIW_PULL_DOWN_MENU *>(static_cast<UI_WINDOW_OBJECT *>(window->supportList.first));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->flags & (OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION), OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION)
        << "a bar across the window's top line unless the description says otherwise";
    std::vector<std::u16string> titles;
    UIW_PULL_DOWN_ITEM *file = nullptr;
    for (UI_LIST_NODE *node = bar->first; node; node = node->next)
        if (auto *item = dynamic_cast<UIW_PULL_DOWN_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(node)))
        {
            titles.push_back(Text(item->text));
            if (Text(item->text) == u"&File") file = item;
        }
    // The description names two items, yet three titles are expected: the item with a single space
    // stands before them although no line asks for it. Code that counts or indexes the bar's items
    // has to allow for it.
    EXPECT_EQ(titles, (std::vector<std::u16string>{u" ", u"&File", u"&Edit"})) << "the indentation first";
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Text(file->stringId), u"FILE");
    // Nested lines end up in the menu list of the item above them, here and again one level down
    // for "&Deep".
    auto *open = dynamic_cast<UIW_POP_UP_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(file->menu.first));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(Text(open->text), u"&Open");
    EXPECT_TRUE(open->menuItemFlags & MITF_SEND_MESSAGE);
    EXPECT_EQ(open->value, TWB_CMD_FILE_OPEN);
    // The items keep the order of the description, so following next from "&Open" reaches the
    // separator and then "&More".
    auto *separator = static_cast<UIW_POP_UP_ITEM *>(open->next);
    EXPECT_TRUE(separator->menuItemFlags & MITF_SEPARATOR);
    auto *more = static_cast<UIW_POP_UP_ITEM *>(separator->next);
    auto *deep = dynamic_cast<UIW_POP_UP_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(more->menu.first));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(Text(deep->text), u"&Deep");
    EXPECT_EQ(deep->value, 7);
}

TEST_F(BuilderTest, CompositesHoldTheirChildren)
{
    // Seven windows go into one storage. Each is loaded in a block of its own below, so it is
    // destroyed before the next one is read, and the number ids only have to be unique within a
    // window.
    Build(R"(
window LIST at=0,0 size=70,20
    vt_list numberid=1 at=1,1 size=20,5 compare=ByName winf=WINF_SORTED
        string "b"
        string "a"
window COMBO at=0,0 size=70,20
    combo_box numberid=2 at=30,1 size=20,5
        string "one"
window BOOK at=0,0 size=70,20
    notebook numberid=3 at=1,8 size=30,6
        window
            title "Page"
            string numberid=31 at=1,1 size=10,1
window SPIN at=0,0 size=70,20
    spin_control numberid=4 at=40,8 size=10,1 delta=5
        integer value=3 range="0..9"
window TABLE at=0,0 size=70,20
    table numberid=5 at=1,15 size=40,4 columns=2 recordsize=2 maxrecords=10
        table_record size=10,1
            integer numberid=51 at=0,0 size=6,1
window TEXT at=0,0 size=70,20
    text "line one\r\nline two" numberid=7 at=1,1 size=20,3
        scroll_bar scrf=SCRF_VERTICAL objf=OBJF_BORDER|OBJF_SUPPORT|OBJF_FULL_REGION
window GEOMETRY at=0,0 size=70,20
    vt_list numberid=1 at=1,1 size=20,5
    text "line one\r\nline two" numberid=6 at=45,12 size=20,3
    geometry_manager
        attachment object=6 to=0 atch=ATCH_RIGHT offset=1
        dimension object=6 dimc=DIMC_WIDTH minimum=5 maximum=30
        relative object=1 relc=RELC_CENTER_H|ATCH_TOP numerator=1 denominator=2
)");
    {
        std::unique_ptr<UIW_WINDOW> window = Load(u"LIST");
        auto *list = dynamic_cast<UIW_VT_LIST *>(Find(window.get(), 1));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Length(), 2);
        // The compare function is stored by name. The test checks that name and the number of
        // strings, not the order they stand in.
        EXPECT_EQ(Text(list->compareFunctionName), u"ByName");
    }
    {
        std::unique_ptr<UIW_WINDOW> window = Load(u"COMBO");
        EXPECT_NE(dynamic_cast<UIW_COMBO_BOX *>(Find(window.get(), 2)), nullptr);
    }
    {
        std::unique_ptr<UIW_WINDOW> window = Load(u"SPIN");
        auto *spin = dynamic_cast<UIW_SPIN_CONTROL *>(Find(window.get(), 4));
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->delta, 5);
    }
    {
        std::unique_ptr<UIW_WINDOW> window = Load(u"TABLE");
        auto *table = dynamic_cast<UIW_TABLE *>(Find(window.get(), 5));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->columns, 2);
        ASSERT_EQ(table->Length(), 1);
        EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(table->first)->objectId, ID_TABLE_RECORD);
        // The record window registers with its table when the window is set up.
        window->HandleEvent(UI_EVENT(SYS_SETUP, 0));
        // Both sides are compared as list nodes, so this is a test of identity: the record window
        // is the very object at the head of the table's list, not a second one like it.
        EXPECT_EQ(static_cast<UI_LIST_NODE *>(table->recordWindow), table->first);
    }
    {
        std::unique_ptr<UIW_WINDOW> window = Load(u"BOOK");
        auto *book = dynamic_cast<UIW_NOTEBOOK *>(Find(window.get(), 3));
        ASSERT_NE(book, nullptr);
        // The nested window line has no name and is no resource of its own; it counts as the
        // notebook's one page.
        EXPECT_EQ(book->pageCount, 1);
    }
    {
        std::unique_ptr<UIW_WINDOW> window = Load(u"TEXT");
        auto *text = dynamic_cast<UIW_TEXT *>(Find(window.get(), 7));
        ASSERT_NE(text, nullptr);
        auto *bar = dynamic_cast<UIW_SCROLL_BAR *>(static_cast<UI_WINDOW_OBJECT *>(text->supportList.first));
        ASSERT_NE(bar, nullptr) << "a text field holds its scroll bar";
        EXPECT_TRUE(bar->scrollFlags & SCRF_VERTICAL);
    }
    {
        std::unique_ptr<UIW_WINDOW> window = Load(u"GEOMETRY");
        EXPECT_FALSE(window->status & OBJS_READ_ERROR);
        // The manager is written last, after the list and the text, but is first in the support
        // list because those two are not kept there.
        auto *manager =
            dynamic_cast<UI_GEOMETRY_MANAGER *>(static_cast<UI_WINDOW_OBJECT *>(window->supportList.first));
        ASSERT_NE(manager, nullptr);
        // One entry each for the attachment, the dimension and the relative line, which refer to
        // the objects 6 and 1 of the same window.
        EXPECT_EQ(manager->Length(), 3);
    }
}

// A value field keeps the value= it is given, as the field made with that value shows it,
// and starts with none without one: the date, time and big-number fields store theirs
// in the neutral form through the locales, which a build without them left unregistered,
// so that their value was stored as no text.
TEST_F(BuilderTest, AValueFieldKeepsItsValue)
{
    Build(R"(
window VALUES at=0,0 size=70,20
    date numberid=1 at=1,1 size=12,1 value=1994-12-5
    time numberid=2 at=1,2 size=12,1 value=13:30
    bignum numberid=3 at=1,3 size=12,1 value="12.50"
    integer numberid=4 at=1,4 size=12,1 value=42
    real numberid=5 at=1,5 size=12,1 value=2.5
    date numberid=6 at=1,6 size=12,1
    time numberid=7 at=1,7 size=12,1
)");
    // The fields below are made from the addresses of these values, which are therefore declared
    // ahead of the table and outlive it.
    TRV_CALENDAR_DATE date(1994, 12, 5);
    TRV_TIME time(13, 30);
    TRV_DECIMAL bignum(u"12.50", u".");
    std::int16_t integer = 42;
    double real = 2.5;
    // The expected text is not written out but asked of a field made in code with the same value,
    // so the test holds for whatever way the locale writes a date, a time or a number. A null
    // field marks a row whose description has no value=.
    const struct
    {
        std::uint16_t numberId;
        std::unique_ptr<UI_WINDOW_OBJECT> made;
    } cases[] = {
        {1, std::make_unique<UIW_DATE>(0, 0, 12, &date)},
        {2, std::make_unique<UIW_TIME>(0, 0, 12, &time)},
        {3, std::make_unique<UIW_BIGNUM>(0, 0, 12, &bignum)},
        {4, std::make_unique<UIW_INTEGER>(0, 0, 12, &integer)},
        {5, std::make_unique<UIW_REAL>(0, 0, 12, &real)},
        {6, nullptr},
        {7, nullptr},
    };
    std::unique_ptr<UIW_WINDOW> window = Load(u"VALUES");
    for (const auto &c : cases)
    {
        UI_WINDOW_OBJECT *field = Find(window.get(), c.numberId);
        ASSERT_NE(field, nullptr) << c.numberId;
        const std::u16string shown = Text(field->Query(QUERY_GET_TEXT, nullptr));
        if (!c.made)
        {
            EXPECT_EQ(shown, u"") << c.numberId << ": no value=, no value";
            continue;
        }
        const std::u16string expected = Text(c.made->Query(QUERY_GET_TEXT, nullptr));
        // Without this check, a locale that formats nothing would leave both texts empty and the
        // comparison below would pass.
        EXPECT_FALSE(expected.empty()) << c.numberId;
        EXPECT_EQ(shown, expected) << c.numberId;
    }
}

// [Resources] ------------------------------------------------------------------------------

TEST_F(BuilderTest, MessagesHelpImagesAndPlainObjects)
{
    Build(R"(
messages MSG_TABLE
    200 "Torv" stringid=TITLE
    -5 "négatif"
help FIRST context=7 title="First Topic"
    One line
    and its continuation.

    |  F1   help
    |  Esc  close
    A last paragraph.
bitmap DOT legend="#=4"
    .#.
    #F#
mouse ARROW hotspot=1,0
    0.
    00
object ~CONFIG~SETTINGS id=9
    i16 -1 0x10
    u8 255
    text "ab"
)");
    TRV_LANGUAGE table(u"MSG_TABLE", storage.get());
    // Messages are found by their number and not by their position, and a number may be negative.
    EXPECT_EQ(Text(table.FindText(200)), u"Torv");
    EXPECT_EQ(Text(table.FindText(-5)), u"négatif");
    EXPECT_EQ(Text(table.entries[0].stringId), u"TITLE");

    storage->ChangeDirectory(u"~");
    {
        TRV_STORED_OBJECT_VIEW topic(storage.get(), u"~UI_HELP~FIRST");
        ASSERT_EQ(topic.error, 0);
        EXPECT_EQ(topic.objectId, 7);
        // ReadNewText hands over arrays that the caller frees with delete[]. They start as null,
        // for which delete[] does nothing. The checks up to there are EXPECTs, so the frees are
        // reached even when a text differs.
        TRV_ICHAR *title = nullptr, *body = nullptr;
        topic.ReadNewText(title);
        topic.ReadNewText(body);
        EXPECT_EQ(Text(title), u"First Topic");
        // Plain lines are joined with a space, so the first two make one paragraph, and the blank
        // line becomes an empty line. Lines that start with a bar keep their spacing and each
        // stays a line of its own: "|  F1   help" becomes two spaces, F1, three spaces and help.
        EXPECT_EQ(Text(body), u"One line and its continuation.\r\n\r\n  F1   help\r\n  Esc  close\r\nA last paragraph.");
        delete[] title;
        delete[] body;
    }
    {
        TRV_STORED_IMAGE image;
        ASSERT_TRUE(image.Read(storage.get(), UI_BITMAP_DIRECTORY, u"DOT"));
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        // Pixels are stored row by row, a byte each. A dot is 255, the legend turns # into 4, and
        // F is read as a hexadecimal digit, 15. So ".#." gives 255,4,255 and "#F#" gives 4,15,4.
        EXPECT_EQ(std::vector<std::uint8_t>(image.pixels, image.pixels + 6),
                  (std::vector<std::uint8_t>{255, 4, 255, 4, 15, 4}));
    }
    storage->ChangeDirectory(u"~");
    {
        TRV_STORED_OBJECT_VIEW mouse(storage.get(), u"~UI_MOUSE~ARROW");
        ASSERT_EQ(mouse.error, 0);
        // Four numbers stand before the pixels: width and height, both 2 here, and then the
        // hotspot 1,0. They must be read first, as the view moves on with each read.
        std::int16_t values[4] = {};
        for (std::int16_t &value : values)
            mouse.ReadInt16(value);
        EXPECT_EQ(std::vector<std::int16_t>(values, values + 4), (std::vector<std::int16_t>{2, 2, 1, 0}));
        std::uint8_t pixels[4] = {};
        EXPECT_EQ(mouse.ReadBytes(pixels, 1, 4), 4);
        EXPECT_EQ(std::vector<std::uint8_t>(pixels, pixels + 4), (std::vector<std::uint8_t>{0, 255, 0, 0}));
    }
    {
        TRV_STORED_OBJECT_VIEW plain(storage.get(), u"~CONFIG~SETTINGS");
        ASSERT_EQ(plain.error, 0);
        EXPECT_EQ(plain.objectId, 9);
        // A plain object holds only its values, so they are read in the order and with the types
        // of the description. The one i16 line gives two numbers, and 0x10 comes back as 16.
        std::int16_t a = 0, b = 0;
        std::uint8_t c = 0;
        TRV_ICHAR *text = nullptr;
        plain.ReadInt16(a);
        plain.ReadInt16(b);
        plain.ReadUInt8(c);
        plain.ReadNewText(text);
        EXPECT_EQ(a, -1);
        EXPECT_EQ(b, 16);
        EXPECT_EQ(c, 255);
        EXPECT_EQ(Text(text), u"ab");
        delete[] text;
    }
}

// [Errors] ---------------------------------------------------------------------------------

TEST(BuilderErrors, StopWithTheFileTheLineAndAMessage)
{
    struct CASE
    {
        const char *description;
        const char *error; // the start of the message
    };
    const CASE cases[] = {
        {"window W\n    gadget\n", "test.txt:2: unknown class 'gadget'"},
        {"thing X\n", "test.txt:1: unknown resource 'thing'"},
        {"window W\n    button colour=red\n", "test.txt:2: 'button' takes no attribute 'colour'"},
        {"window W\n    button btf=OBJF_BORDER\n", "test.txt:2: flag 'OBJF_BORDER' does not belong in btf="},
        {"window W\n    button btf=BTF_SHINY\n", "test.txt:2: unknown flag 'BTF_SHINY'"},
        {"window W\n    button at=x,1\n", "test.txt:2: at= needs two numbers"},
        {"window W\n    button value=12z\n", "test.txt:2: '12z' is no number nor a known symbol"},
        {"window W\n    button value=70000\n", "test.txt:2: value=70000 is out of range"},
        {"window W\n\tbutton\n", "test.txt:2: a tab in the indentation"},
        {"window W\n    border\n  button\n", "test.txt:3: the indentation matches no enclosing line"},
        {"window W\n    border\n        button\n", "test.txt:3: 'border' holds no nested lines"},
        {"window W\n    string numberid=4\n    string\n        numberid=4\n",
         "test.txt:4: number id 4 is given twice in this window (line 2)"},
        {"window W\n    button \"unclosed\n", "test.txt:2: the quoted text is not closed"},
        {"window W\nwindow W\n", "test.txt:2: window 'W' is given twice"},
        {"messages M\n    1 \"a\"\n    1 \"b\"\n", "test.txt:3: message 1 is given twice (line 2)"},
        {"help A context=1\n    a\nhelp B context=1\n    b\n", "test.txt:3: help context 1 is given twice"},
        {"bitmap B\n    ..\n    ...\n", "test.txt:3: a row of 3 pixels in an image 2 wide"},
        {"icon I\n    .x\n", "test.txt:2: 'x' is no pixel"},
        {"mouse M\n    ..\n", "test.txt:1: a mouse pointer needs hotspot="},
        {"window W\n    spin_control\n", "test.txt:2: a spin control holds exactly one value field"},
        {"window W\n    geometry_manager\n        attachment object=9\n",
         "test.txt:3: object=9: no object of that number id"},
        {"window W\n    border \"x\"\n", "test.txt:2: 'border' takes no word 'x'"},
        {"window W\n    button at@print=1,1\n", "test.txt:2: unknown display 'print'"},
        {"window W\n    notebook\n        button\n", "test.txt:3: 'notebook' does not take 'button'"},
        {"window W\n    text\n        button\n", "test.txt:3: 'text' does not take 'button'"},
    };
    for (const CASE &c : cases)
    {
        const std::string error = BuilderTest::ErrorOf(c.description);
        // Only the start is compared, over the length of the expected text, so a message may go on
        // with further detail.
        EXPECT_EQ(error.compare(0, std::string(c.error).size(), c.error), 0)
            << "description:\n" << c.description << "error: " << error;
    }
}

// [Parts] ----------------------------------------------------------------------------------

// NAME.txt and NAME.PART.txt make one NAME.t_t and NAME.trv; a name given in two parts
// is an error, and nothing is written then.
TEST(BuilderParts, DescriptionsOfOneFileMakeOneFileAndShareTheirNames)
{
    namespace fs = std::filesystem;
    // mkdtemp writes the name it chose over the X characters, so this must be a writable array,
    // and folder may only be taken from it after the call.
    char pattern[] = "/tmp/torv-builder-parts-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const auto write = [&](const char *name, const char *text) {
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the builder opens the file.
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    };
    // The button asks for help topic TOPIC, which only the second description declares, so the
    // build succeeds only if names are resolved across both parts.
    const std::string main = write("p_x.txt", "window FIRST size=20,5\n    button \"&A\" help=TOPIC\n");
    const std::string part = write("p_x.more.txt", "window SECOND size=20,5\nhelp TOPIC context=3 title=\"T\"\n    T.\n");
    ASSERT_EQ(BuildDescriptionFiles({main, part}, folder.string()), 0);
    for (const char *file : {"p_x.t_t", "p_x.trv"})
    {
        SCOPED_TRACE(file);
        // The path is kept in a variable so that the characters passed to the view live as long as
        // the view does.
        const std::u16string path = (folder / file).u16string();
        TRV_STORAGE_VIEW view(path.c_str());
        ASSERT_EQ(view.error, 0);
        for (const TRV_ICHAR *name : {u"FIRST", u"SECOND"})
        {
            view.ChangeDirectory(u"~");
            UIW_WINDOW window(name, &view, nullptr, nullptr, nullptr);
            EXPECT_FALSE(window.status & OBJS_READ_ERROR);
        }
    }

    // The file of the successful build has to go first; otherwise its presence after the failing
    // build would say nothing about whether that build wrote one.
    fs::remove(folder / "p_x.t_t");
    // This part declares FIRST a second time, under a file name that still belongs to p_x.
    const std::string twice = write("p_x.again.txt", "window FIRST size=20,5\n");
    EXPECT_EQ(BuildDescriptionFiles({main, twice}, folder.string()), 1);
    EXPECT_FALSE(fs::exists(folder / "p_x.t_t"));
    fs::remove_all(folder);
}

} // namespace
