// The geometry manager: what it is as a support object, its requests, the events that
// add, remove and apply constraints, ownership of the constraints, and its stored record
// written and read back byte for byte, damaged records included.
#include "kernel/geometry/geometry_manager.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "tests/kernel/window/window_stand_ins.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

using BYTES = std::vector<std::uint8_t>;

// Both Store and Plant open their objects with this. The damaged-record test plants at one path
// over and over, so it counts on each opening with these flags leaving no bytes of the previous
// record behind.
constexpr std::uint16_t CREATE = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;

// An attachment that counts its objects, to tell removal from deletion.
class COUNTED_ATTACHMENT : public UI_ATTACHMENT
{
public:
    // The base gets a null object, so the constraint belongs to nothing on screen and can be made
    // without a window.
    COUNTED_ATTACHMENT() : UI_ATTACHMENT(nullptr, ATCH_LEFT, 0) { ++alive; }
    // Overriding the base destructor makes the count fall even when a manager deletes the object
    // through a base pointer.
    ~COUNTED_ATTACHMENT() override { --alive; }
    // The count is shared by the whole program run, so a test that reads it sets it to 0 first.
    static inline int alive = 0;
};

// Stands for the creator of a window-object class: must never be called for a
// constraint record.
bool strangerCalled = false;
// Sits in the table rows of ID_BUTTON and ID_CONSTRAINT. A null result alone would look the same
// as a class that was refused, so the flag is what shows that the call took place. Nothing here
// clears it; a test does that before each case.
UI_WINDOW_OBJECT *StrangerNew(const TRV_ICHAR *, TRV_STORAGE_VIEW *, TRV_STORED_OBJECT_VIEW *, UI_ITEM *,
                              UI_ITEM *)
{
    strangerCalled = true;
    return nullptr;
}

// Puts the low byte first, whatever the machine's own byte order: 0x0420 becomes 20 04.
void Append(BYTES &bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

BYTES Words(std::initializer_list<std::uint16_t> values)
{
    BYTES bytes;
    for (std::uint16_t value : values)
        Append(bytes, value);
    return bytes;
}

// Takes the left side by value and extends that copy, so a shared constant such as CONSTRAINTS can
// stand on either side and stay unchanged.
BYTES operator+(BYTES a, const BYTES &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The window-object record of a manager that was never placed, on the text display.
BYTES ManagerHead()
{
    // The second word is a text length with the high bit set: NUMID_GEOMETRY has 14 characters,
    // each then written as one 16-bit word. With these two words, the 14 characters and the 11
    // words at the end, the head is 27 words or 54 bytes. The first two of those 11, 0x0420 and
    // 0x0002, are the flag words every manager starts with, so a change to the manager's default
    // flags changes this head too.
    BYTES bytes = Words({0xFFF7, 0x8000 | 14});
    for (char c : std::string("NUMID_GEOMETRY"))
        Append(bytes, static_cast<std::uint16_t>(c));
    // flags, advanced flags, region, help context, application flags and status, and
    // the two empty names (16-bit texts of length 0)
    return bytes + Words({0x0420, 0x0002, 0, 0, 0, 0, 0, 0, 0, 0x8000, 0x8000});
}

// The three constraint records of the manager the tests store: an attachment of object
// 5 to the right of object 6, a width limit of 10 to 20 on 5, and 6 centred at a third.
const BYTES CONSTRAINTS = Words({
    3,                                          // count
    ID_ATTACHMENT, 5, 6, 0x0011, 1,             // object, reference, flags, offset
    ID_DIMENSION_CONSTRAINT, 5, 2, 20, 10,      // object, flags, maximum, minimum
    ID_RELATIVE_CONSTRAINT, 6, 0x0100, 1, 3, 2, // object, flags, numerator, denominator, offset
});

// Gives each test its own memory storage, text screen and class table. Store goes through the
// manager's own writing code while Plant puts raw bytes in place, so reading can be tested apart
// from writing and with records that no manager would write.
class GeometryManager : public STORAGE_TEST
{
protected:
    GeometryManager() { deletionLog.clear(); }

    // The conversion from char to an unsigned byte wraps, so a byte such as 0xF7 compares as 247
    // even where char is signed.
    BYTES Bytes(const std::u16string &path)
    {
        const std::string content = ReadObject(storage, path);
        return BYTES(content.begin(), content.end());
    }

    // Has to return void because ASSERT_EQ leaves the function with a plain return. A failure
    // therefore ends this helper but not the test that called it. The stored object is closed on
    // return, before the test reads the path again.
    void Store(UI_WINDOW_OBJECT &object, const std::u16string &path)
    {
        TRV_STORED_OBJECT out(&storage, path.c_str(), 0, CREATE);
        ASSERT_EQ(out.error, 0);
        object.WriteObject(nullptr, &storage, &out, classes, nullptr);
    }

    void Plant(const std::u16string &path, const BYTES &bytes)
    {
        TRV_STORED_OBJECT out(&storage, path.c_str(), 0, CREATE);
        ASSERT_EQ(out.error, 0);
        out.WriteBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
    }

    // The view lives until this function returns, so the constructor has to read the whole record
    // at once and keep no use of it. A value is returned here, which rules out ASSERT_EQ; the open
    // error is checked with EXPECT_EQ instead.
    std::unique_ptr<UI_GEOMETRY_MANAGER> Load(const std::u16string &path)
    {
        TRV_STORED_OBJECT_VIEW in(&storage, path.c_str());
        EXPECT_EQ(in.error, 0);
        return std::make_unique<UI_GEOMETRY_MANAGER>(nullptr, &storage, &in, classes, nullptr);
    }

    // Lists the constraints in list order, which is also the order they are applied and stored in.
    // The pointers stay owned by the manager and are good for as long as it holds them.
    static std::vector<UI_CONSTRAINT *> Constraints(const UI_GEOMETRY_MANAGER &manager)
    {
        std::vector<UI_CONSTRAINT *> list;
        for (UI_LIST_NODE *node = manager.first; node; node = node->next)
            list.push_back(static_cast<UI_CONSTRAINT *>(node));
        return list;
    }

    // The display is put in place first because both events are handled against it. Set-up comes
    // before attach: stored constraints find their objects by number in the first, so that the
    // second can move them.
    static void Show(UIW_WINDOW &window, UI_SCREEN &screen)
    {
        UI_WINDOW_OBJECT::display = &screen;
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    }

    // Declared first, so it is constructed before the screen, the storage and the table and
    // destroyed after them.
    WINDOW_STATICS statics;
    METRICS_SCREEN textScreen{true};
    OPEN_STORAGE storage{u"objects", TRV_OPEN_MEMORY};
    // Tests refer to rows by position: 0 is the button, 2 the attachment, 4 the relative
    // constraint. Keep that order when adding a row, and keep ID_END last, since it ends the
    // table. The last column starts at 0 and takes the class number once a class is stored or
    // read.
    UI_ITEM classes[7] = {
        {ID_BUTTON, TRV_VOIDF(StrangerNew), u"UIW_BUTTON", 0},
        {ID_CONSTRAINT, TRV_VOIDF(StrangerNew), u"UI_CONSTRAINT", 0},
        {ID_ATTACHMENT, TRV_VOIDF(UI_ATTACHMENT::New), UI_ATTACHMENT::_className, 0},
        {ID_DIMENSION_CONSTRAINT, TRV_VOIDF(UI_DIMENSION_CONSTRAINT::New),
         UI_DIMENSION_CONSTRAINT::_className, 0},
        {ID_RELATIVE_CONSTRAINT, TRV_VOIDF(UI_RELATIVE_CONSTRAINT::New), UI_RELATIVE_CONSTRAINT::_className,
         0},
        {ID_GEOMETRY_MANAGER, TRV_VOIDF(UI_GEOMETRY_MANAGER::New), UI_GEOMETRY_MANAGER::_className, 0},
        {ID_END, nullptr, nullptr, 0},
    };
};

// ---------------------------------------------------------------------------------------
// The object
// ---------------------------------------------------------------------------------------

TEST_F(GeometryManager, IsAnInvisibleSupportObjectOfItsOwnClass)
{
    UI_GEOMETRY_MANAGER made;
    // The reading constructor with no storage and no object has nothing to read. It must give the
    // same object as the default constructor and must not count the missing record as a read
    // error.
    UI_GEOMETRY_MANAGER loaded(nullptr, nullptr, nullptr, classes, nullptr);

    for (UI_GEOMETRY_MANAGER *manager : {&made, &loaded})
    {
        EXPECT_EQ(manager->flags, OBJF_SUPPORT | OBJF_NON_SELECTABLE);
        EXPECT_EQ(manager->advancedFlags, OBJA_NEVER_CURRENT);
        EXPECT_EQ(manager->numberId, NUMID_GEOMETRY);
        EXPECT_EQ(std::u16string(manager->stringId), u"NUMID_GEOMETRY");
        EXPECT_EQ(manager->objectId, ID_GEOMETRY_MANAGER);
        EXPECT_EQ(manager->objectIds[0], ID_GEOMETRY_MANAGER);
        EXPECT_TRUE(manager->IsKindOf(ID_WINDOW_OBJECT));
        EXPECT_EQ(manager->relativeRegion, (UI_RECT{0, 0, 0, 0}));
        EXPECT_EQ(std::u16string(manager->TypeName()), u"UI_GEOMETRY_MANAGER");
        EXPECT_EQ(manager->Factory(), &UI_GEOMETRY_MANAGER::New);
        EXPECT_EQ(manager->first, nullptr);
        EXPECT_FALSE(manager->status & OBJS_READ_ERROR);
    }
}

TEST_F(GeometryManager, InAWindowItIsASupportObjectThatIsNeverCurrentAndFoundByItsNumber)
{
    UIW_WINDOW window(0, 0, 80, 25, 0, 0);
    auto *manager = new UI_GEOMETRY_MANAGER;
    window.AddObject(manager);
    Show(window, textScreen);

    // The manager goes on the support list and not among the ordinary children, so the window's
    // own list stays empty and there is nothing to make current, even after attaching.
    EXPECT_EQ(window.supportList.first, manager);
    EXPECT_EQ(window.first, nullptr);
    EXPECT_EQ(window.current, nullptr);
    // The request takes the address of the number, so it needs a variable of exactly 16 bits.
    std::uint16_t id = NUMID_GEOMETRY;
    EXPECT_EQ(window.Query(QUERY_FIND_NUMBER_ID, &id), manager);
    EXPECT_EQ(manager->Draw(UI_EVENT(SYS_REPAINT, 0), SYS_REPAINT), 0);
}

// ---------------------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------------------

TEST_F(GeometryManager, NumberIdsAreLookedForInItsWindow)
{
    UIW_WINDOW window(0, 0, 80, 25, 0, 0);
    auto *child = new RECORDER(u"child");
    child->SetNumberId(5);
    window.AddObject(child);
    auto *manager = new UI_GEOMETRY_MANAGER;
    window.AddObject(manager);

    // 5 belongs to a sibling, which the manager can reach only by way of its window; its own
    // number gives the manager itself; 77 belongs to nobody and gives null.
    struct CASE
    {
        std::uint16_t id;
        UI_WINDOW_OBJECT *found;
    } cases[] = {
        {5, child},
        {NUMID_GEOMETRY, manager},
        {77, nullptr},
    };
    for (const CASE &c : cases)
    {
        std::uint16_t id = c.id;
        EXPECT_EQ(manager->Query(QUERY_FIND_NUMBER_ID, &id), c.found) << c.id;
        // The bit has to be clear again when the answer is back, also after the search for 77 that
        // finds nothing.
        EXPECT_FALSE(manager->status & OBJS_IN_CALLBACK) << c.id;
    }

    // Outside a window it knows only itself.
    UI_GEOMETRY_MANAGER alone;
    std::uint16_t id = 5;
    EXPECT_EQ(alone.Query(QUERY_FIND_NUMBER_ID, &id), nullptr);
    id = NUMID_GEOMETRY;
    EXPECT_EQ(alone.Query(QUERY_FIND_NUMBER_ID, &id), &alone);
    // The text is in lower case while the stored name is in capitals: the match ignores case. The
    // cast is there because the request takes a pointer to non-const data.
    EXPECT_EQ(alone.Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"numid_geometry")), &alone);
}

TEST_F(GeometryManager, AnswersItsConstraintsAndTheWindowObjectsWordsOnlyWhenAskedForThem)
{
    UI_GEOMETRY_MANAGER manager;
    // An empty list answers null, which is also how a caller learns that there are no constraints.
    EXPECT_EQ(manager.Query(QUERY_GET_FIRST, nullptr), nullptr);
    auto *a = manager.AddConstraint(new UI_ATTACHMENT(nullptr, ATCH_LEFT, 0));
    auto *b = manager.AddConstraint(new UI_DIMENSION_CONSTRAINT(nullptr, DIMC_WIDTH, 1, 2));
    // Set by hand so that the request for the current constraint has a known answer, different
    // from the first.
    manager.current = b;

    struct CASE
    {
        std::int16_t request;
        UI_CONSTRAINT *answer;
    } cases[] = {{QUERY_GET_FIRST, a}, {QUERY_GET_LAST, b}, {QUERY_GET_CURRENT, b}};
    for (const CASE &c : cases)
    {
        EXPECT_EQ(manager.Query(c.request, nullptr), c.answer) << c.request;
        // The request answers in two ways. With null data the constraint itself is returned; with
        // the address of a pointer, the constraint is written there and that address is returned.
        // A caller that mixes them up would take the address of its own variable for a constraint.
        UI_CONSTRAINT *stored = nullptr;
        EXPECT_EQ(manager.Query(c.request, &stored), &stored) << c.request;
        EXPECT_EQ(stored, c.answer) << c.request;
    }
    EXPECT_EQ(a->next, b);

    // The flag and status words are the window object's, for ID_WINDOW_OBJECT alone.
    for (std::int16_t request : {QUERY_GET_FLAGS, QUERY_GET_STATUS})
    {
        // Neither class 0 nor the manager's own class gets the words, so a caller has to name
        // ID_WINDOW_OBJECT to reach them.
        EXPECT_EQ(manager.Query(request, nullptr, 0), nullptr) << request;
        EXPECT_EQ(manager.Query(request, nullptr, ID_GEOMETRY_MANAGER), nullptr) << request;
    }
    // The answer is the address of the field itself and not of a copy, so writing through it
    // changes the manager.
    EXPECT_EQ(manager.Query(QUERY_GET_FLAGS, nullptr, ID_WINDOW_OBJECT), &manager.flags);
    EXPECT_EQ(manager.Query(QUERY_GET_STATUS, nullptr, ID_WINDOW_OBJECT), &manager.status);
}

// ---------------------------------------------------------------------------------------
// Events and ownership
// ---------------------------------------------------------------------------------------

TEST_F(GeometryManager, EventsAddAndRemoveConstraintsWithoutDeletingThem)
{
    COUNTED_ATTACHMENT::alive = 0;
    // Held by pointer so that the test can destroy the manager midway and look at the count
    // afterwards.
    auto manager = std::make_unique<UI_GEOMETRY_MANAGER>();
    auto *kept = new COUNTED_ATTACHMENT;
    auto *deleted = new COUNTED_ATTACHMENT;

    UI_EVENT add(SYS_ADD_OBJECT, 0);
    // Converted to the base pointer before it goes into the payload, so that the address is that
    // of the UI_CONSTRAINT part whatever the derived class looks like.
    add.detail.payload = static_cast<UI_CONSTRAINT *>(kept);
    EXPECT_EQ(manager->HandleEvent(add), SYS_ADD_OBJECT);
    add.detail.payload = static_cast<UI_CONSTRAINT *>(deleted);
    manager->HandleEvent(add);
    EXPECT_EQ(Constraints(*manager), (std::vector<UI_CONSTRAINT *>{kept, deleted}));
    EXPECT_EQ(kept->manager, manager.get());

    // Added again, a constraint stays where it is.
    manager->HandleEvent(add);
    EXPECT_EQ(Constraints(*manager), (std::vector<UI_CONSTRAINT *>{kept, deleted}));

    UI_EVENT remove(SYS_REMOVE_OBJECT, 0);
    remove.detail.payload = static_cast<UI_CONSTRAINT *>(kept);
    EXPECT_EQ(manager->HandleEvent(remove), SYS_REMOVE_OBJECT);
    EXPECT_EQ(Constraints(*manager), (std::vector<UI_CONSTRAINT *>{deleted}));
    // Removal clears the back pointer as well as the list links. The object count of 2 below shows
    // that nothing was deleted.
    EXPECT_EQ(kept->manager, nullptr);
    EXPECT_EQ(COUNTED_ATTACHMENT::alive, 2);
    // A stranger is left alone.
    EXPECT_EQ(manager->RemoveConstraint(kept), kept);
    // Null is accepted by both calls and comes back as null.
    EXPECT_EQ(manager->RemoveConstraint(nullptr), nullptr);
    EXPECT_EQ(manager->AddConstraint(nullptr), nullptr);

    // The manager's list owns what it holds.
    manager.reset();
    // The count goes from 2 to 1: the constraint still in the list dies with the manager, the
    // removed one does not. From its removal on, that one belongs to the test, which has to delete
    // it.
    EXPECT_EQ(COUNTED_ATTACHMENT::alive, 1);
    delete kept;
}

TEST_F(GeometryManager, AConstraintAddedToAnotherManagerLeavesTheFirst)
{
    UI_GEOMETRY_MANAGER first;
    UI_GEOMETRY_MANAGER second;
    auto *a = first.AddConstraint(new UI_ATTACHMENT(nullptr, ATCH_LEFT, 0));
    auto *b = first.AddConstraint(new UI_ATTACHMENT(nullptr, ATCH_TOP, 0));
    // A constraint has one set of list links and one manager, so adding it here must first take it
    // out of the other list. Left in both, it would be deleted twice when the two managers are
    // destroyed.
    second.AddConstraint(a);
    EXPECT_EQ(Constraints(first), (std::vector<UI_CONSTRAINT *>{b}));
    EXPECT_EQ(Constraints(second), (std::vector<UI_CONSTRAINT *>{a}));
    EXPECT_EQ(a->manager, &second);
}

TEST_F(GeometryManager, LayoutCodesApplyTheConstraintsAndOtherCodesAreNotItsOwn)
{
    UI_WINDOW_OBJECT::display = &textScreen;
    // Ten cells wide from column 5, with inclusive edges: 5 + 10 - 1 = 14, the right edge the
    // loops below put back. The object is declared before the manager, so it outlives the
    // constraint that points to it.
    UI_WINDOW_OBJECT object(5, 3, 10, 1, 0, 0);
    UI_GEOMETRY_MANAGER manager;
    auto *attach =
        static_cast<UI_ATTACHMENT *>(manager.AddConstraint(new UI_ATTACHMENT(&object, ATCH_LEFT, 0)));

    for (EVENT_TYPE code : {SYS_ATTACH, SYS_RELAYOUT, SYS_APPLY_CONSTRAINTS})
    {
        object.relativeRegion = {5, 3, 14, 3};
        // The offset differs for each code, so the left edge proves that this very event applied
        // the constraint and that the value is not left over from the pass before. There is no
        // reference object, so the edge lands on the offset itself.
        attach->offset = static_cast<std::int16_t>(-code);
        EXPECT_EQ(manager.HandleEvent(UI_EVENT(code, 0)), code) << code;
        EXPECT_EQ(object.relativeRegion.left, -code) << code;
    }
    // Put back once for all the codes below, since none of them may move the object. An unhandled
    // code answers SYS_NONE and does not come back as itself.
    object.relativeRegion = {5, 3, 14, 3};
    for (EVENT_TYPE code : {SYS_DETACH, SYS_REPAINT, SYS_SHOW_CURRENT, SYS_LOSE_CURRENT, ACT_ACTIVATE,
                            ACT_HELP, SYS_DEFINE_AREA, SYS_NEW_SCREEN})
    {
        EXPECT_EQ(manager.HandleEvent(UI_EVENT(code, 0)), SYS_NONE) << code;
        EXPECT_EQ(object.relativeRegion, (UI_RECT{5, 3, 14, 3})) << code;
    }
    EXPECT_EQ(manager.screenId, 0);
}

// ---------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------

TEST_F(GeometryManager, RecordIsWrittenFieldByFieldAndReadBack)
{
    UI_WINDOW_OBJECT::display = &textScreen;
    RECORDER a(u"a");
    RECORDER b(u"b");
    a.SetNumberId(5);
    b.SetNumberId(6);
    UI_GEOMETRY_MANAGER manager;
    // These three calls produce CONSTRAINTS in the same order. The dimension constraint takes its
    // minimum first, 10 and then 20, but the record holds the maximum first, so the bytes read 20,
    // 10.
    manager.AddConstraint(new UI_ATTACHMENT(&a, &b, ATCH_LEFT | ATCH_OPPOSITE, 1));
    manager.AddConstraint(new UI_DIMENSION_CONSTRAINT(&a, DIMC_WIDTH, 10, 20));
    manager.AddConstraint(new UI_RELATIVE_CONSTRAINT(&b, RELC_CENTER_H, 1, 3, 2));
    Store(manager, u"manager");
    // The comparison covers every byte: 54 of the head and 34 of the constraints, which are 17
    // words, 88 in all. A field added, dropped or moved in either part fails here.
    EXPECT_EQ(Bytes(u"manager"), ManagerHead() + CONSTRAINTS);

    // Every class stored is marked used; the others are not.
    for (const UI_ITEM &row : classes)
    {
        if (row.value == ID_END) break;
        // The manager's own row counts as stored too, next to the three constraint classes. Each
        // used row holds its class number, not just a nonzero mark.
        const bool stored = row.value != ID_BUTTON && row.value != ID_CONSTRAINT;
        EXPECT_EQ(row.flags, stored ? row.value : 0) << row.value;
    }

    // Cleared so that the marks checked after loading come from reading alone.
    for (UI_ITEM &row : classes)
        row.flags = 0;
    std::unique_ptr<UI_GEOMETRY_MANAGER> copy = Load(u"manager");
    EXPECT_FALSE(copy->status & OBJS_READ_ERROR);
    EXPECT_EQ(copy->numberId, NUMID_GEOMETRY);
    EXPECT_EQ(copy->flags, OBJF_SUPPORT | OBJF_NON_SELECTABLE);
    const std::vector<UI_CONSTRAINT *> read = Constraints(*copy);
    // Stops the test here on a wrong size, because the elements are taken by index below.
    ASSERT_EQ(read.size(), 3u);
    for (UI_CONSTRAINT *constraint : read)
    {
        EXPECT_EQ(constraint->manager, copy.get());
        EXPECT_EQ(constraint->object, nullptr); // found when the window is set up
    }
    // The class is asserted before each static_cast, since a cast to the wrong constraint type
    // would read fields that are not there.
    ASSERT_EQ(read[0]->objectId, ID_ATTACHMENT);
    auto *attach = static_cast<UI_ATTACHMENT *>(read[0]);
    EXPECT_EQ(attach->objectNumberId, 5);
    EXPECT_EQ(attach->referenceNumberId, 6);
    EXPECT_EQ(attach->attachFlags, ATCH_LEFT | ATCH_OPPOSITE);
    EXPECT_EQ(attach->offset, 1);
    ASSERT_EQ(read[1]->objectId, ID_DIMENSION_CONSTRAINT);
    auto *limit = static_cast<UI_DIMENSION_CONSTRAINT *>(read[1]);
    EXPECT_EQ(limit->objectNumberId, 5);
    EXPECT_EQ(limit->dimensionFlags, DIMC_WIDTH);
    EXPECT_EQ(limit->minimum, 10);
    EXPECT_EQ(limit->maximum, 20);
    ASSERT_EQ(read[2]->objectId, ID_RELATIVE_CONSTRAINT);
    auto *relative = static_cast<UI_RELATIVE_CONSTRAINT *>(read[2]);
    EXPECT_EQ(relative->objectNumberId, 6);
    EXPECT_EQ(relative->relativeFlags, RELC_CENTER_H);
    EXPECT_EQ(relative->numerator, 1);
    EXPECT_EQ(relative->denominator, 3);
    EXPECT_EQ(relative->offset, 2);
    // Reading marks the constraint classes it made.
    EXPECT_EQ(classes[2].flags, ID_ATTACHMENT);
    EXPECT_EQ(classes[0].flags, 0);

    // Stored again before any set-up, the record is the same: objects and references not
    // yet found keep the numbers they were read with.
    Store(*copy, u"again");
    EXPECT_EQ(Bytes(u"again"), Bytes(u"manager"));
}

TEST_F(GeometryManager, KnownObjectsAreStoredWithTheirCurrentNumberIds)
{
    RECORDER a(u"a");
    RECORDER b(u"b");
    a.SetNumberId(5);
    b.SetNumberId(6);
    UI_GEOMETRY_MANAGER manager;
    manager.AddConstraint(new UI_ATTACHMENT(&a, &b, ATCH_LEFT | ATCH_OPPOSITE, 1));
    manager.AddConstraint(new UI_DIMENSION_CONSTRAINT(&a, DIMC_WIDTH, 10, 20));
    manager.AddConstraint(new UI_RELATIVE_CONSTRAINT(&b, RELC_CENTER_H, 1, 3, 2));
    // Changed after the constraints were made with 5 and 6. While an object is known, the record
    // takes the number it has now and not the one it had when the constraint was created.
    a.numberId = 0x0105;
    b.numberId = 0x0106;
    Store(manager, u"renumbered");
    BYTES expected = CONSTRAINTS;
    // Byte positions of the object and reference numbers: the count takes bytes 0 and 1, the
    // attachment's class 2 and 3, its object 4 and its reference 6. The dimension constraint
    // starts at 12 with its object at 14, the relative one at 22 with its object at 24. Setting
    // the high byte turns 05 00 into 05 01, which is 0x0105.
    for (std::size_t at : {4u, 6u, 14u, 24u})
        expected[at + 1] = 0x01;
    EXPECT_EQ(Bytes(u"renumbered"), ManagerHead() + expected);
}

TEST_F(GeometryManager, AStoredManagerFindsItsObjectsWhenItsWindowIsSetUp)
{
    Plant(u"manager", ManagerHead() + CONSTRAINTS);

    UIW_WINDOW window(0, 0, 80, 25, 0, 0);
    auto *object = new RECORDER(u"object", 0, 0, 0, {5, 3, 9, 3});
    object->SetNumberId(5);
    auto *reference = new RECORDER(u"reference", 0, 0, 0, {10, 5, 20, 7});
    reference->SetNumberId(6);
    window.AddObject(reference);
    window.AddObject(object);
    // The window holds the manager from here on, so the smart pointer has to let go of it.
    window.AddObject(Load(u"manager").release());
    // Comes after all three objects are in the window, because the numbers 5 and 6 are looked up
    // during set-up.
    Show(window, textScreen);

    // The object right of the reference by 1 and widened to 10, where the reference stood
    // then; the reference afterwards centred at a third plus 2 cells: 26 + (-11) / 2 + 2.
    EXPECT_EQ(object->relativeRegion, (UI_RECT{21, 3, 30, 3})) << Describe(object->relativeRegion);
    // In whole numbers 80 / 3 is 26 and -11 / 2 is -5, so the left edge is 26 - 5 + 2 = 23 and, 11
    // cells wide, the right edge is 33. The object got 20 + 1 = 21 and, with the minimum width of
    // 10, ends at 30. List order matters: with the reference centred first, the object would start
    // at 34.
    EXPECT_EQ(reference->relativeRegion, (UI_RECT{23, 5, 33, 7})) << Describe(reference->relativeRegion);
}

TEST_F(GeometryManager, ADamagedRecordKeepsWhatWasReadBeforeTheFault)
{
    const BYTES attachment = Words({ID_ATTACHMENT, 5, 0, ATCH_LEFT, 1});
    // Each tail follows a sound manager head, so the fault is in the constraints alone. A count of
    // 0xFFFF reads as -1 and means no constraints, without an error. A count larger than the
    // records present, or no count at all, is an error, but the constraints read up to that point
    // stay in the list.
    struct CASE
    {
        const char *what;
        BYTES tail;
        std::size_t constraints;
        bool readError;
    } cases[] = {
        {"no constraints", Words({0}), 0, false},
        {"a negative count", Words({0xFFFF}), 0, false},
        {"the second class is in no row", Words({2}) + attachment + Words({9999, 5, 0, 0, 0}), 1, true},
        // Its record has no length: the next one cannot be found behind it.
        {"the first class is in no row", Words({2, 9999, 5, 0, 0, 0}) + attachment, 0, true},
        {"a window-object class", Words({1, ID_BUTTON, 5, 0, 0, 0}), 0, true},
        {"the constraint base", Words({1, ID_CONSTRAINT, 5}), 0, true},
        {"the record ends early", Words({3}) + attachment, 1, true},
        {"no count", BYTES{}, 0, true},
    };
    for (const CASE &c : cases)
    {
        // Reset for each case, so that a call made in one does not show up in the next.
        strangerCalled = false;
        Plant(u"damaged", ManagerHead() + c.tail);
        std::unique_ptr<UI_GEOMETRY_MANAGER> manager = Load(u"damaged");
        EXPECT_EQ(Constraints(*manager).size(), c.constraints) << c.what;
        EXPECT_EQ((manager->status & OBJS_READ_ERROR) != 0, c.readError) << c.what;
        EXPECT_FALSE(strangerCalled) << c.what;
        // What was read is whole.
        if (c.constraints == 1)
        {
            // The cast holds because both cases that keep one constraint begin with the same
            // attachment.
            auto *first = static_cast<UI_ATTACHMENT *>(manager->first);
            EXPECT_EQ(first->objectNumberId, 5) << c.what;
            EXPECT_EQ(first->attachFlags, ATCH_LEFT) << c.what;
            EXPECT_EQ(first->offset, 1) << c.what;
        }
    }
}

TEST_F(GeometryManager, ConstraintsAreMadeThroughTheObjectTable)
{
    // One bare constraint: its class number and its fields, with no manager head and no count in
    // front. New reads the class number, finds the row and lets that row's creator read the rest.
    Plant(u"one", Words({ID_RELATIVE_CONSTRAINT, 8, ATCH_TOP, 1, 4, 0}));
    TRV_STORED_OBJECT_VIEW in(&storage, u"one");
    std::unique_ptr<UI_CONSTRAINT> made(UI_CONSTRAINT::New(nullptr, &storage, &in, classes, nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectId, ID_RELATIVE_CONSTRAINT);
    EXPECT_EQ(made->objectNumberId, 8);
    EXPECT_EQ(classes[4].flags, ID_RELATIVE_CONSTRAINT);
    // At the end of the object, or without one, nothing is made.
    EXPECT_EQ(UI_CONSTRAINT::New(nullptr, &storage, &in, classes, nullptr), nullptr);
    // Names a file that is not there, with no storage given: the failure to open gives null.
    EXPECT_EQ(UI_CONSTRAINT::New(u"file~object", nullptr, nullptr, classes, nullptr), nullptr);
    // By the name of a resource file that is there: the file is opened and closed again,
    // nothing is made, and the file is as it was.
    {
        // The inner block closes the storage before the file is opened again by name below.
        TRV_STORAGE kept(Path16("kept.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(kept.error, 0);
        ASSERT_EQ(kept.Commit(0), 0);
    }
    const std::u16string kept = Path16("kept.dat") + u"~GEOMETRY";
    EXPECT_EQ(UI_CONSTRAINT::New(kept.c_str(), nullptr, nullptr, classes, nullptr), nullptr);
    // Opening once more without an error shows that the file was released and can still be read as
    // a storage.
    EXPECT_EQ(TRV_STORAGE_VIEW(Path16("kept.dat").c_str()).error, 0);

    // Null tables are the installed ones: here the empty table, which makes nothing.
    TRV_STORED_OBJECT_VIEW again(&storage, u"one");
    // A fresh view is needed because the first one has been read to its end, where null would be
    // the answer whatever the table.
    EXPECT_EQ(UI_CONSTRAINT::New(nullptr, &storage, &again, nullptr, nullptr), nullptr);
    // The same call on the same record now succeeds, so the difference lies in the installed table
    // alone. It needs a new view again, since the one before may have been partly read.
    UI_WINDOW_OBJECT::objectTable = classes;
    TRV_STORED_OBJECT_VIEW third(&storage, u"one");
    std::unique_ptr<UI_CONSTRAINT> installed(UI_CONSTRAINT::New(nullptr, &storage, &third, nullptr, nullptr));
    EXPECT_NE(installed, nullptr);
}

TEST_F(GeometryManager, TheManagerIsMadeFromItsRowOfTheObjectTable)
{
    // The class number in front is read by UI_WINDOW_OBJECT::New to choose the row; the manager's
    // own record starts behind it. Stored through WriteObject, as in the tests above, the record
    // has no such word.
    Plant(u"row",
          Words({ID_GEOMETRY_MANAGER}) + ManagerHead() + Words({1}) + Words({ID_ATTACHMENT, 5, 0, 1, 2}));
    TRV_STORED_OBJECT_VIEW in(&storage, u"row");
    std::unique_ptr<UI_WINDOW_OBJECT> made(UI_WINDOW_OBJECT::New(nullptr, &storage, &in, classes, nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectId, ID_GEOMETRY_MANAGER);
    EXPECT_EQ(std::u16string(made->TypeName()), u"UI_GEOMETRY_MANAGER");
    // A length of 1 shows that the constraint was read too, so the table given to New reached the
    // manager's own reading.
    EXPECT_EQ(static_cast<UI_GEOMETRY_MANAGER *>(made.get())->Length(), 1);
}

} // namespace
