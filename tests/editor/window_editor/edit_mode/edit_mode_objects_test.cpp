// The edit-mode objects: every class made by its creator with its defaults and
// sub-objects, loaded from the record its library class wrote, stored with the real
// (parked) advanced flags, copied through its Factory, and made as the plain library
// object in test mode.
#include "tests/editor/window_editor/stored_records.hpp"
#include "tests/editor/window_editor/window_editor_fixture.hpp"

#include "controls/integer.hpp"
#include "controls/spin.hpp"
#include "foundation/text/string.hpp"
#include "kernel/system/error_system.hpp"

#include <typeinfo>

namespace
{

// Checks that window objects survive being edited without their stored records changing. The main
// test takes each row of classCases, builds the library object, stores it with Record and loads
// those bytes twice with Load: once as an edit-mode object and once, with true as second argument,
// as the plain library object that serves as the yardstick. Both are stored again and compared,
// and Copy then sends the edited object through a memory storage and its own creator. The later
// tests mostly start from NewOf and look at defaults, sub-objects, the spin control's field and
// the table.
class EditModeObjects : public WINDOW_EDITOR_TEST
{
protected:
    // A copy through the object's own creator, as copy and paste make it.
    static std::unique_ptr<UI_WINDOW_OBJECT> Copy(UI_WINDOW_OBJECT &object)
    {
        TRV_STORAGE storage(u"paste",
                            TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        TRV_STORED_OBJECT stored(&storage, u"paste", ID_WINDOW, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        object.WriteObject(u"paste", &storage, &stored, nullptr, nullptr);
        // Writing has moved the position past the data, so it goes back to 0; the creator would
        // otherwise start reading at the end of the record.
        stored.position = 0;
        // The creator comes from the object itself, not from a lookup by class id, so a wrong
        // Factory shows up as a wrong type in the copy. The caller owns the result. Both storage
        // and stored are destroyed on return, so the copy must not need them afterwards.
        return std::unique_ptr<UI_WINDOW_OBJECT>(
            object.Factory()(u"paste", &storage, &stored, _editObjectTable, _editUserTable));
    }
    // Both edges belong to the region, hence the + 1: left 0 and right 19 make a width of 20.
    static std::int16_t Width(const UI_WINDOW_OBJECT &object)
    {
        return static_cast<std::int16_t>(object.relativeRegion.right - object.relativeRegion.left + 1);
    }
    // The bottom row counts as well, so an object with top and bottom both 0 has height 1, not 0.
    static std::int16_t Height(const UI_WINDOW_OBJECT &object)
    {
        return static_cast<std::int16_t>(object.relativeRegion.bottom - object.relativeRegion.top + 1);
    }
};

// ---------------------------------------------------------------------------------------
// Every class, from the library's record
// ---------------------------------------------------------------------------------------

struct CLASS_CASE
{
    // The id under which the record is written and which the loaded object must report. It tells a
    // button, a check box and a radio button apart, whose rows name the same two C++ types.
    std::int16_t id;
    // Selects the branch of the switch in the test, and with it what is expected of the advanced
    // flags and of OBJS_EDIT_MODE.
    TWB_EDIT_KIND kind;
    // A std::type_info cannot be copied, so the row keeps its address; the object behind a typeid
    // expression lives until the program ends.
    const std::type_info *edit;
    const std::type_info *library;
    // Makes a new object at each call, which the caller must delete. Being a function, it also
    // puts off the constructor until the test runs, so no window object is built while the table
    // is initialised.
    UI_WINDOW_OBJECT *(*makeLibrary)();
};

// The trailing arguments become the constructor's, so a row lists as many as its class takes; with
// none, as for UIW_NOTEBOOK, the lambda calls new UIW_NOTEBOOK(). The lambda captures nothing and
// therefore converts to the function pointer in makeLibrary.
#define CASE(ID, KIND, EDIT, LIBRARY, ...)                                                                   \
    CLASS_CASE                                                                                               \
    {                                                                                                        \
        ID, TWB_EDIT_KIND::KIND, &typeid(EDIT), &typeid(LIBRARY),                                            \
            []() -> UI_WINDOW_OBJECT * { return new LIBRARY(__VA_ARGS__); }                                  \
    }

// A new row gets the whole round trip without further code, provided its kind has a case in the
// switch. Expected flags and bytes come from the record and the plain object loaded from it, so
// the constructor arguments need no matching expectations. The spin control's row creates its
// integer field inside the lambda, which gives each call a field of its own.
const CLASS_CASE classCases[] = {
    CASE(ID_BIGNUM, LEAF, TWB_EDIT_MODE_BIGNUM, UIW_BIGNUM, 0, 0, 15, nullptr),
    CASE(ID_BUTTON, LEAF, TWB_EDIT_MODE_BUTTON, UIW_BUTTON, 0, 0, 12, u"b", BTF_NO_LATCH, OBJF_CENTER),
    CASE(ID_CHECK_BOX, LEAF, TWB_EDIT_MODE_BUTTON, UIW_BUTTON, 0, 0, 12, u"c", BTF_CHECK_BOX, 0),
    CASE(ID_RADIO_BUTTON, LEAF, TWB_EDIT_MODE_BUTTON, UIW_BUTTON, 0, 0, 12, u"r", BTF_RADIO_BUTTON, 0),
    CASE(ID_DATE, LEAF, TWB_EDIT_MODE_DATE, UIW_DATE, 0, 0, 20, nullptr),
    CASE(ID_FORMATTED_STRING, LEAF, TWB_EDIT_MODE_FORMATTED_STRING, UIW_FORMATTED_STRING, 0, 0, 20, u"___",
         u"NNN", u"(_)"),
    CASE(ID_ICON, LEAF, TWB_EDIT_MODE_ICON, UIW_ICON, 0, 0, u"blankIcon", u"t", 0, 0),
    CASE(ID_INTEGER, LEAF, TWB_EDIT_MODE_INTEGER, UIW_INTEGER, 0, 0, 15, nullptr),
    CASE(ID_PROMPT, LEAF, TWB_EDIT_MODE_PROMPT, UIW_PROMPT, 0, 0, u"p:"),
    CASE(ID_REAL, LEAF, TWB_EDIT_MODE_REAL, UIW_REAL, 0, 0, 15, nullptr),
    CASE(ID_SCROLL_BAR, LEAF, TWB_EDIT_MODE_SCROLL_BAR, UIW_SCROLL_BAR, 0, 0, 15, 0, SCRF_HORIZONTAL, 0),
    CASE(ID_STRING, LEAF, TWB_EDIT_MODE_STRING, UIW_STRING, 0, 0, 20, u"s", 32),
    CASE(ID_TEXT, LEAF, TWB_EDIT_MODE_TEXT, UIW_TEXT, 0, 0, 20, 5, u"t"),
    CASE(ID_TIME, LEAF, TWB_EDIT_MODE_TIME, UIW_TIME, 0, 0, 20, nullptr),
    CASE(ID_COMBO_BOX, CONTAINER, TWB_EDIT_MODE_COMBO_BOX, UIW_COMBO_BOX, 0, 0, 20, 4),
    CASE(ID_GROUP, CONTAINER, TWB_EDIT_MODE_GROUP, UIW_GROUP, 0, 0, 20, 5, u"g"),
    CASE(ID_HZ_LIST, CONTAINER, TWB_EDIT_MODE_HZ_LIST, UIW_HZ_LIST, 0, 0, 20, 5, 10, 1),
    CASE(ID_VT_LIST, CONTAINER, TWB_EDIT_MODE_VT_LIST, UIW_VT_LIST, 0, 0, 20, 5),
    CASE(ID_NOTEBOOK, CONTAINER, TWB_EDIT_MODE_NOTEBOOK, UIW_NOTEBOOK),
    CASE(ID_PULL_DOWN_MENU, CONTAINER, TWB_EDIT_MODE_PULL_DOWN_MENU, UIW_PULL_DOWN_MENU, 0,
         OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION, 0),
    CASE(ID_STATUS_BAR, CONTAINER, TWB_EDIT_MODE_STATUS_BAR, UIW_STATUS_BAR, 1, OBJF_BORDER | OBJF_SUPPORT),
    CASE(ID_SPIN_CONTROL, CONTAINER, TWB_EDIT_MODE_SPIN_CONTROL, UIW_SPIN_CONTROL, 0, 0, 20,
         new UIW_INTEGER(0, 0, 20, nullptr), 1),
    CASE(ID_TABLE, CONTAINER, TWB_EDIT_MODE_TABLE, UIW_TABLE, 0, 0, 30, 5, 1, 0, 1, nullptr, 0, 0,
         OBJF_BORDER),
    CASE(ID_TABLE_HEADER, CONTAINER, TWB_EDIT_MODE_TABLE_HEADER, UIW_TABLE_HEADER, HDRF_ROW, 0, -1, nullptr,
         OBJF_BORDER),
    CASE(ID_TABLE_RECORD, CONTAINER, TWB_EDIT_MODE_TABLE_RECORD, UIW_TABLE_RECORD, 20, 1, nullptr, 0),
    CASE(ID_TOOL_BAR, CONTAINER, TWB_EDIT_MODE_TOOL_BAR, UIW_TOOL_BAR, 0, 0, 20, 1, 0,
         OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION, 0),
    CASE(ID_PULL_DOWN_ITEM, ITEM_HOLDER, TWB_EDIT_MODE_PULL_DOWN_ITEM, UIW_PULL_DOWN_ITEM, u"i", 0),
    CASE(ID_POP_UP_MENU, ITEM_HOLDER, TWB_EDIT_MODE_POP_UP_MENU, UIW_POP_UP_MENU, 0, 0, 0, OBJF_BORDER, 0),
    CASE(ID_POP_UP_ITEM, ITEM_HOLDER, TWB_EDIT_MODE_POP_UP_ITEM, UIW_POP_UP_ITEM, u"i", 0, BTF_FLAT, 0),
    CASE(ID_SYSTEM_BUTTON, ITEM_HOLDER, TWB_EDIT_MODE_SYSTEM_BUTTON, UIW_SYSTEM_BUTTON, std::uint16_t{1}),
    CASE(ID_BORDER, FRAME_PART, TWB_EDIT_MODE_BORDER, UIW_BORDER, std::uint16_t{0}),
    CASE(ID_MAXIMIZE_BUTTON, FRAME_PART, TWB_EDIT_MODE_MAXIMIZE_BUTTON, UIW_MAXIMIZE_BUTTON),
    CASE(ID_MINIMIZE_BUTTON, FRAME_PART, TWB_EDIT_MODE_MINIMIZE_BUTTON, UIW_MINIMIZE_BUTTON),
    CASE(ID_TITLE, FRAME_PART, TWB_EDIT_MODE_TITLE, UIW_TITLE, u"T"),
};

#undef CASE

// The advanced flags the records carry: not the edit mode's.
constexpr std::uint16_t REAL_ADVANCED = OBJA_DRAG_MOVE | OBJA_NO_SIZE;

// Runs one row per pass: record, edited load, plain load, flags, second record, copy. A failed
// ASSERT ends the whole test and leaves the later rows untried, whereas a failed EXPECT lets the
// pass go on.
TEST_F(EditModeObjects, EveryClassLoadsAsItsEditModeObjectAndStoresTheLibrarysRecord)
{
    for (const CLASS_CASE &c : classCases)
    {
        SCOPED_TRACE(c.id);
        std::unique_ptr<UI_WINDOW_OBJECT> library(c.makeLibrary());
        // Set after construction and before Record, so these flags are what the object holds when
        // it is written, whatever its constructor chose. If they were 0, a parked value could not
        // be told from a lost one.
        library->advancedFlags = REAL_ADVANCED;
        const BYTES written = Record(*library, c.id);

        std::unique_ptr<UI_WINDOW_OBJECT> edited = Load(written);
        ASSERT_NE(edited, nullptr);
        // Applied to the dereferenced pointer, typeid gives the dynamic type, so the exact class
        // is demanded; a dynamic_cast would also accept a class derived from it.
        EXPECT_EQ(typeid(*edited), *c.edit);
        EXPECT_EQ(edited->objectId, c.id);
        EXPECT_EQ(std::u16string(edited->TypeName()), std::u16string(library->TypeName()))
            << "an edit-mode object reports its library class";

        // What the library makes of the same record, and stores again.
        std::unique_ptr<UI_WINDOW_OBJECT> plain = Load(written, true);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(typeid(*plain), *c.library) << "test mode makes the plain library object";
        EXPECT_FALSE(plain->status & OBJS_EDIT_MODE);
        // Taken from the loaded plain object and not from REAL_ADVANCED, because a record need not
        // hold the flags. It must also be read before the item holder case adds a bit to plain.
        const std::uint16_t real = plain->advancedFlags;

        // A leaf should show 0 and a container OBJA_DROP_TARGET, both with real parked; an item
        // holder shows real | OBJA_DROP_TARGET and a frame part just real. There is no default
        // branch, so a new kind needs its own case or its rows go unchecked here.
        switch (c.kind)
        {
        case TWB_EDIT_KIND::LEAF:
        case TWB_EDIT_KIND::CONTAINER:
            EXPECT_TRUE(edited->status & OBJS_EDIT_MODE);
            EXPECT_EQ(edited->parkedAdvancedFlags, real);
            EXPECT_EQ(edited->advancedFlags, c.kind == TWB_EDIT_KIND::LEAF ? 0 : OBJA_DROP_TARGET);
            // The library's spin control hands its drag flags to its field; in edit mode the
            // field keeps those of its record.
            EXPECT_EQ(Record(*edited, c.id), c.id == ID_SPIN_CONTROL ? written : Record(*plain, c.id))
                << "stored with the parked advanced flags";
            break;
        case TWB_EDIT_KIND::ITEM_HOLDER:
            EXPECT_FALSE(edited->status & OBJS_EDIT_MODE);
            EXPECT_EQ(edited->advancedFlags, real | OBJA_DROP_TARGET);
            // An item holder stores OBJA_DROP_TARGET with its advanced flags (where its
            // record holds them: a system button stores none).
            plain->advancedFlags |= OBJA_DROP_TARGET;
            EXPECT_EQ(Record(*edited, c.id), Record(*plain, c.id));
            break;
        case TWB_EDIT_KIND::FRAME_PART:
            EXPECT_FALSE(edited->status & OBJS_EDIT_MODE);
            EXPECT_EQ(edited->advancedFlags, real);
            EXPECT_EQ(Record(*edited, c.id), Record(*plain, c.id));
            break;
        }

        // Copied and pasted through its own creator it stays what it is.
        std::unique_ptr<UI_WINDOW_OBJECT> copy = Copy(*edited);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), *c.edit);
        EXPECT_EQ(copy->advancedFlags, edited->advancedFlags);
        EXPECT_EQ(copy->parkedAdvancedFlags, edited->parkedAdvancedFlags);
    }
}

// Besides what containers do, a window takes OBJA_NO_CLOSE, is its own current object and holds an
// edit group. The OBJA_NO_SIZE of the record must therefore end up in parkedAdvancedFlags and not
// among the live flags.
TEST_F(EditModeObjects, AWindowLoadsInEditModeAndStoresItsParkedFlags)
{
    UIW_WINDOW library(0, 0, 30, 6, OBJF_BORDER, OBJA_NO_SIZE);
    // The child makes the record a nested one, so loading also has a sub-object to turn into its
    // edit-mode class.
    library.AddObject(new UIW_STRING(1, 1, 10, u"s"));
    const BYTES written = Record(library, ID_WINDOW);
    std::unique_ptr<UI_WINDOW_OBJECT> edited = Load(written);
    auto *window = dynamic_cast<TWB_EDIT_MODE_WINDOW *>(edited.get());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->status & OBJS_EDIT_MODE);
    EXPECT_EQ(window->parkedAdvancedFlags, OBJA_NO_SIZE);
    EXPECT_EQ(window->advancedFlags, OBJA_DROP_TARGET | OBJA_NO_CLOSE);
    EXPECT_EQ(window->currentObject, window);
    EXPECT_NE(window->editGroup, nullptr);
    EXPECT_EQ(window->windowEditor, editor);
    EXPECT_EQ(window->storageService, storage);
    ASSERT_NE(window->first, nullptr);
    // The static_cast takes the list's pointer to UI_WINDOW_OBJECT unchecked; the dynamic_cast
    // then tests the real class and gives null for any other.
    EXPECT_NE(dynamic_cast<TWB_EDIT_MODE_STRING *>(static_cast<UI_WINDOW_OBJECT *>(window->first)), nullptr)
        << "the children are edit-mode objects";
    // Equality with the first record shows that what exists only during editing, the edit group
    // and the two live flags, stays out of the stored bytes.
    EXPECT_EQ(Record(*window, ID_WINDOW), written);
}

// ---------------------------------------------------------------------------------------
// New objects: defaults and sub-objects
// ---------------------------------------------------------------------------------------

TEST_F(EditModeObjects, EveryCreatorMakesANewObjectWithTheClassDefaults)
{
    struct DEFAULTS
    {
        std::int16_t id;
        const std::type_info *type;
        std::int16_t width, height; // 0: not looked at
        // Bits that must be set; others are allowed, since only object->flags & flags is compared.
        // A row with 0 passes whatever the flags are and does not claim that none are set.
        std::uint16_t flags;
        const char *text; // null: not looked at
    } cases[] = {
        {ID_STRING, &typeid(TWB_EDIT_MODE_STRING), 20, 1, OBJF_BORDER | OBJF_MARK_ON_ENTRY, "string"},
        {ID_FORMATTED_STRING, &typeid(TWB_EDIT_MODE_FORMATTED_STRING), 20, 1, 0x0804, nullptr},
        {ID_TEXT, &typeid(TWB_EDIT_MODE_TEXT), 20, 5, 0x0804, "text"},
        {ID_DATE, &typeid(TWB_EDIT_MODE_DATE), 20, 1, 0x0804, nullptr},
        {ID_TIME, &typeid(TWB_EDIT_MODE_TIME), 20, 1, 0x0804, nullptr},
        {ID_BIGNUM, &typeid(TWB_EDIT_MODE_BIGNUM), 15, 1, 0x0804, nullptr},
        {ID_INTEGER, &typeid(TWB_EDIT_MODE_INTEGER), 15, 1, 0x0804, nullptr},
        {ID_REAL, &typeid(TWB_EDIT_MODE_REAL), 15, 1, 0x0804, nullptr},
        {ID_BUTTON, &typeid(TWB_EDIT_MODE_BUTTON), 12, 0, OBJF_CENTER, "button"},
        {ID_RADIO_BUTTON, &typeid(TWB_EDIT_MODE_BUTTON), 20, 0, 0, "Radio-button"},
        {ID_CHECK_BOX, &typeid(TWB_EDIT_MODE_BUTTON), 20, 0, 0, "Check-box"},
        {ID_HZ_SCROLL_BAR, &typeid(TWB_EDIT_MODE_SCROLL_BAR), 15, 0, OBJF_BORDER, nullptr},
        {ID_VT_SCROLL_BAR, &typeid(TWB_EDIT_MODE_SCROLL_BAR), 0, 5, OBJF_BORDER, nullptr},
        {ID_COMBO_BOX, &typeid(TWB_EDIT_MODE_COMBO_BOX), 20, 0, 0, nullptr},
        {ID_SPIN_CONTROL, &typeid(TWB_EDIT_MODE_SPIN_CONTROL), 20, 0, 0, nullptr},
        {ID_HZ_LIST, &typeid(TWB_EDIT_MODE_HZ_LIST), 20, 5, OBJF_BORDER, nullptr},
        {ID_VT_LIST, &typeid(TWB_EDIT_MODE_VT_LIST), 20, 5, OBJF_BORDER, nullptr},
        {ID_TOOL_BAR, &typeid(TWB_EDIT_MODE_TOOL_BAR), 20, 1, 0x0224, nullptr},
        {ID_PULL_DOWN_MENU, &typeid(TWB_EDIT_MODE_PULL_DOWN_MENU), 0, 0, 0x0224, nullptr},
        {ID_PULL_DOWN_ITEM, &typeid(TWB_EDIT_MODE_PULL_DOWN_ITEM), 0, 0, 0, "item"},
        {ID_POP_UP_MENU, &typeid(TWB_EDIT_MODE_POP_UP_MENU), 0, 0, OBJF_BORDER, nullptr},
        {ID_POP_UP_ITEM, &typeid(TWB_EDIT_MODE_POP_UP_ITEM), 0, 0, 0, "item"},
        {ID_PROMPT, &typeid(TWB_EDIT_MODE_PROMPT), 0, 0, 0, "prompt:"},
        {ID_GROUP, &typeid(TWB_EDIT_MODE_GROUP), 20, 5, 0, "Group"},
        {ID_ICON, &typeid(TWB_EDIT_MODE_ICON), 0, 0, OBJF_CENTER | OBJF_NON_SELECTABLE, nullptr},
        {ID_STATUS_BAR, &typeid(TWB_EDIT_MODE_STATUS_BAR), 0, 0, OBJF_BORDER | OBJF_SUPPORT, nullptr},
        {ID_NOTEBOOK, &typeid(TWB_EDIT_MODE_NOTEBOOK), 0, 0, 0, nullptr},
        {ID_TABLE, &typeid(TWB_EDIT_MODE_TABLE), 30, 5, OBJF_BORDER, nullptr},
    };
    for (const DEFAULTS &c : cases)
    {
        SCOPED_TRACE(c.id);
        std::unique_ptr<UI_WINDOW_OBJECT> object(NewOf(c.id));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(typeid(*object), *c.type);
        EXPECT_EQ(object->relativeRegion.left, 0);
        EXPECT_EQ(object->relativeRegion.top, 0);
        // The two scroll bars show the use of the zeros: the horizontal one is compared only for
        // its width of 15, the vertical one only for its height of 5.
        if (c.width)
        {
            EXPECT_EQ(Width(*object), c.width);
        }
        if (c.height)
        {
            EXPECT_EQ(Height(*object), c.height);
        }
        EXPECT_EQ(object->flags & c.flags, c.flags);
        if (c.text)
        {
            EXPECT_EQ(Narrow(static_cast<const TRV_ICHAR *>(object->Query(QUERY_GET_TEXT, nullptr))), c.text);
        }
    }
}

// The unchecked casts in this test rely on NewOf giving the right class for each id, which
// EveryCreatorMakesANewObjectWithTheClassDefaults verifies for the ids used here.
TEST_F(EditModeObjects, NewObjectsBringTheirSubObjects)
{
    // A horizontal list has one support object, a horizontal scroll bar.
    std::unique_ptr<UI_WINDOW_OBJECT> hzList(NewOf(ID_HZ_LIST));
    auto &hz = static_cast<UIW_WINDOW &>(*hzList);
    // Has to stop the test on any other count, because element 0 is read on the next line.
    ASSERT_EQ(Children(hz.supportList).size(), 1u);
    auto *hzBar = dynamic_cast<TWB_EDIT_MODE_SCROLL_BAR *>(Children(hz.supportList)[0]);
    ASSERT_NE(hzBar, nullptr);
    EXPECT_EQ(hzBar->scrollFlags & SCRF_HORIZONTAL, SCRF_HORIZONTAL);
    EXPECT_EQ(hzBar->flags & 0x0224, OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION);

    // A vertical list and a text field one vertical scroll bar each.
    for (std::int16_t id : {ID_VT_LIST, ID_TEXT})
    {
        std::unique_ptr<UI_WINDOW_OBJECT> object(NewOf(id));
        const std::vector<UI_WINDOW_OBJECT *> support =
            Children(static_cast<UIW_WINDOW &>(*object).supportList);
        ASSERT_EQ(support.size(), 1u) << id;
        auto *bar = dynamic_cast<TWB_EDIT_MODE_SCROLL_BAR *>(support[0]);
        ASSERT_NE(bar, nullptr) << id;
        EXPECT_EQ(bar->scrollFlags & SCRF_VERTICAL, SCRF_VERTICAL) << id;
    }

    // A pull-down menu one item "item".
    std::unique_ptr<UI_WINDOW_OBJECT> menu(NewOf(ID_PULL_DOWN_MENU));
    auto &bar = static_cast<UIW_WINDOW &>(*menu);
    const std::vector<UI_WINDOW_OBJECT *> items = Children(bar);
    // The item may sit in either list, so the sizes are added: 1 + 0 and 0 + 1 both pass, and a
    // second object in either list fails. It also guarantees that the next line finds an element.
    ASSERT_EQ(items.size() + Children(bar.supportList).size(), 1u);
    UI_WINDOW_OBJECT *item = items.empty() ? Children(bar.supportList)[0] : items[0];
    EXPECT_NE(dynamic_cast<TWB_EDIT_MODE_PULL_DOWN_ITEM *>(item), nullptr);
    EXPECT_EQ(Narrow(static_cast<const TRV_ICHAR *>(item->Query(QUERY_GET_TEXT, nullptr))), "item");

    // A notebook one page, an edit-mode window of 20 x 5 cells.
    std::unique_ptr<UI_WINDOW_OBJECT> book(NewOf(ID_NOTEBOOK));
    auto &notebook = static_cast<UIW_NOTEBOOK &>(*book);
    EXPECT_EQ(notebook.pageCount, 1);
    EXPECT_NE(dynamic_cast<TWB_EDIT_MODE_WINDOW *>(notebook.Page(0)), nullptr);

    // A spin control's field is a plain integer field.
    std::unique_ptr<UI_WINDOW_OBJECT> spin(NewOf(ID_SPIN_CONTROL));
    UI_WINDOW_OBJECT *field = static_cast<UIW_SPIN_CONTROL &>(*spin).fieldObject;
    ASSERT_NE(field, nullptr);
    // The exact type is compared, so a TWB_EDIT_MODE_INTEGER would fail here.
    EXPECT_EQ(typeid(*field), typeid(UIW_INTEGER));
    EXPECT_EQ(field->flags, OBJF_BORDER | OBJF_MARK_ON_ENTRY);
}

// Counts the reports; the user answers OK.
class COUNTING_REPORTER : public UI_ERROR_REPORTER
{
public:
    // Shows nothing and returns at once, so a report cannot hold up the test run. The answer keeps
    // only bits of flags that lie inside ERROR_OK_CANCEL, so it holds none the caller did not
    // pass.
    std::int16_t Report(UI_WINDOW_MANAGER *, std::uint16_t flags, const TRV_ICHAR *, const TRV_ICHAR *) override
    {
        ++reports;
        return static_cast<std::int16_t>(flags & ERROR_OK_CANCEL);
    }
    int reports = 0;
};

// The text 0 lies below the range 1..5, so a check of the field would have something to report.
// The test wants no report and the text still at 0; a check that silently corrected the value
// would pass the first and fail the second.
TEST_F(EditModeObjects, ANewSpinControlsFieldIsEditedLikeEveryObjectAndChecksNothing)
{
    // The field was given a range its value misses (on its object editor page): when the
    // edited window goes behind another, the field is left, and an edited object is not
    // checked there.
    std::unique_ptr<UI_WINDOW_OBJECT> spin(NewOf(ID_SPIN_CONTROL));
    UI_WINDOW_OBJECT *field = static_cast<UIW_SPIN_CONTROL &>(*spin).fieldObject;
    ASSERT_NE(field, nullptr);
    auto &integer = static_cast<UIW_INTEGER &>(*field);
    // Freed first, as overwriting the pointer would leak the old range. The new one comes from
    // DuplicateText because a literal could not later be released with delete[].
    delete[] integer.range;
    integer.range = DuplicateText(u"1..5");
    EXPECT_TRUE(field->status & OBJS_EDIT_MODE);

    COUNTING_REPORTER reporter;
    // The pointer is static and so shared by all window objects. It must be put back before
    // reporter goes out of scope, or later tests would report through a dangling pointer. No
    // ASSERT stands between the two assignments, since a failing one would skip the restoring.
    UI_ERROR_REPORTER *const previous = UI_WINDOW_OBJECT::errorSystem;
    UI_WINDOW_OBJECT::errorSystem = &reporter;
    field->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0));
    field->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    UI_WINDOW_OBJECT::errorSystem = previous;
    EXPECT_EQ(reporter.reports, 0);
    EXPECT_EQ(Narrow(integer.text), "0");
    // It stores what a field of a loaded spin control stores: its advanced flags are kept.
    EXPECT_EQ(field->advancedFlags, 0);
    // With both values 0, nothing has been parked and the field has not gained the
    // OBJA_DROP_TARGET that containers get.
    EXPECT_EQ(field->parkedAdvancedFlags, 0);
}

// The table has 0 records while edited and 10 when its own record is loaded in test mode, so the
// ten come from that loading and not from the object that was stored.
TEST_F(EditModeObjects, ANewTableFollowsTheRecipeAndTestModeShowsTenRecords)
{
    std::unique_ptr<UI_WINDOW_OBJECT> made(NewOf(ID_TABLE));
    auto &table = static_cast<UIW_TABLE &>(*made);
    EXPECT_EQ(table.columns, 1);
    EXPECT_EQ(table.records, 0);
    // The record window is the only child; the headers and bars are support objects.
    const std::vector<UI_WINDOW_OBJECT *> children = Children(table);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_NE(dynamic_cast<TWB_EDIT_MODE_TABLE_RECORD *>(children[0]), nullptr);
    EXPECT_EQ(Width(*children[0]), 20);
    std::vector<std::uint16_t> headerFlags;
    std::vector<std::string> promptTexts;
    int bars = 0;
    // One pass sorts the support objects into bars and headers. Headers are collected in list
    // order, so the vectors compared below fix their order as well as their number.
    for (UI_WINDOW_OBJECT *support : Children(table.supportList))
    {
        bars += dynamic_cast<TWB_EDIT_MODE_SCROLL_BAR *>(support) != nullptr;
        auto *header = dynamic_cast<TWB_EDIT_MODE_TABLE_HEADER *>(support);
        if (!header) continue;
        // The mask drops the other header flags, leaving only the kind to compare.
        headerFlags.push_back(header->headerFlags & (HDRF_CORNER | HDRF_COLUMN | HDRF_ROW));
        auto *record =
            dynamic_cast<TWB_EDIT_MODE_TABLE_RECORD *>(static_cast<UI_WINDOW_OBJECT *>(header->first));
        ASSERT_NE(record, nullptr);
        auto *prompt = dynamic_cast<TWB_EDIT_MODE_PROMPT *>(static_cast<UI_WINDOW_OBJECT *>(record->first));
        // A header without a prompt adds an empty text instead of being skipped, which keeps both
        // vectors in step: index 0 is the corner with an empty text, 1 the column and 2 the row,
        // each with xxx.
        promptTexts.push_back(prompt ? Narrow(prompt->text) : "");
    }
    EXPECT_EQ(bars, 3);
    EXPECT_EQ(headerFlags, (std::vector<std::uint16_t>{HDRF_CORNER, HDRF_COLUMN, HDRF_ROW}));
    EXPECT_EQ(promptTexts, (std::vector<std::string>{"", "xxx", "xxx"}));

    // Tried out, the same table shows ten empty records.
    const BYTES written = Record(table, ID_TABLE);
    std::unique_ptr<UI_WINDOW_OBJECT> tried = Load(written, true);
    auto *plain = dynamic_cast<UIW_TABLE *>(tried.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(typeid(*plain), typeid(UIW_TABLE));
    EXPECT_EQ(plain->records, 10);
}

// Here the record is written by edit-mode objects, not by library ones. Window and child must both
// come back plain, so the edit-mode class of the writer must not carry over into the loaded
// object.
TEST_F(EditModeObjects, TestModeMakesPlainObjectsOfTheWindowAndThePlaceholderStaysOne)
{
    std::unique_ptr<UI_WINDOW_OBJECT> window(NewOf(ID_WINDOW));
    static_cast<UIW_WINDOW &>(*window).AddObject(NewOf(ID_STRING));
    const BYTES written = Record(*window, ID_WINDOW);
    std::unique_ptr<UI_WINDOW_OBJECT> tried = Load(written, true);
    ASSERT_NE(tried, nullptr);
    // Only the exact type will do, because an edit-mode window also passes as a UIW_WINDOW, as the
    // cast above shows.
    EXPECT_EQ(typeid(*tried), typeid(UIW_WINDOW));
    UI_WINDOW_OBJECT *child = Children(static_cast<UIW_WINDOW &>(*tried))[0];
    EXPECT_EQ(typeid(*child), typeid(UIW_STRING));
}

} // namespace
