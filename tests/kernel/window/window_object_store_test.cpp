// The window-object record: written and read back byte for byte, the region in stored
// units, user functions by name, the use mark of the object table, creation through the
// object table and by name, and the code-generation requests.
#include "kernel/window/window_object.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "window_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using BYTES = std::vector<std::uint8_t>;

// The loops below open one path again and expect a shorter record or an empty object, so opening
// with these bits has to discard what the path held before.
constexpr std::uint16_t CREATE = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;

// The two functions return different values, so their bodies differ. Some linkers fold functions
// with identical code into one address, and a comparison with &CheckFirst could then succeed for
// CheckSecond too.
EVENT_TYPE CheckFirst(UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE)
{
    return 1;
}

EVENT_TYPE CheckSecond(UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE)
{
    return 2;
}

// Its address alone matters: the tests store it as an application object and expect the same
// pointer after reading. The value is not read.
int applicationData = 0;

// A class of the library as a test sees it: counts its objects.
class COUNTED_OBJECT : public UI_WINDOW_OBJECT
{
public:
    // The arguments go straight to the base constructor, which reads the record when object is
    // given. The count rises after that, so it covers objects whose construction finished.
    COUNTED_OBJECT(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                   UI_ITEM *objectTable, UI_ITEM *userTable)
        : UI_WINDOW_OBJECT(name, file, object, objectTable, userTable)
    {
        ++alive;
    }
    COUNTED_OBJECT() : UI_WINDOW_OBJECT(0, 0, 10, 1, 0, 0) { ++alive; }
    // The override makes a delete through a UI_WINDOW_OBJECT pointer lower the count, which the
    // tests of New rely on.
    ~COUNTED_OBJECT() override { --alive; }

    // The creator that the rows of classes point to. It hands over a new object, which the caller
    // of UI_WINDOW_OBJECT::New has to delete in the end.
    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
    {
        return new COUNTED_OBJECT(name, file, object, objectTable, userTable);
    }

    // Shared by the tests of the process. A test that compares it with 0 or 2 counts on earlier
    // tests having deleted what they created.
    static inline int alive = 0;
};

// GoogleTest builds a new fixture for each test, so the use marks in classes start at 0. Tests
// point statics of UI_WINDOW_OBJECT at the tables and screens kept here, and those addresses are
// good for the length of one test.
class WindowStore : public STORAGE_TEST
{
protected:
    // Converting through the iterators turns each char into an unsigned byte. Where char is
    // signed, a stored 0x80 would otherwise be -128 and differ from the expected lists.
    BYTES Bytes(const std::u16string &path)
    {
        const std::string content = ReadObject(storage, path);
        return BYTES(content.begin(), content.end());
    }

    // Writes object into a new stored object at path.
    void Store(UI_WINDOW_OBJECT &object, const std::u16string &path, UI_ITEM *classes = nullptr,
               UI_ITEM *users = nullptr)
    {
        // The writer is a local, so its life ends when Store returns and a view can then be opened
        // on the path. The ASSERT below leaves Store but not the calling test, which goes on to
        // its own checks.
        TRV_STORED_OBJECT out(&storage, path.c_str(), 0, CREATE);
        ASSERT_EQ(out.error, 0);
        // WriteObject may fill in the names that belong to the object's pointers, which is why
        // object is not const. Null tables stand for the installed ones.
        object.WriteObject(nullptr, &storage, &out, classes, users);
    }

    // Members are built in this order and destroyed in reverse, so statics outlives the screens,
    // the storage and the tables.
    WINDOW_STATICS statics;
    METRICS_SCREEN textScreen{true};
    METRICS_SCREEN graphicsScreen{false};
    OPEN_STORAGE storage{u"objects", TRV_OPEN_MEMORY};
    // A lookup gives the first row that matches. The third row is named like the first apart from
    // case, so a search that kept the last match would give CheckSecond and fail the tests.
    UI_ITEM users[4] = {
        {0, TRV_VOIDF(CheckFirst), u"CheckFirst", 0},
        {0, &applicationData, u"applicationData", 0},
        {0, TRV_VOIDF(CheckSecond), u"CHECKFIRST", 0}, // the same name: never found
        {ID_END, nullptr, nullptr, 0},
    };
    // The last field of a row is the use mark, which WriteObject sets to the class id. The three
    // creators are the same function, so an object's class id has to come from its row and not
    // from the creator.
    UI_ITEM classes[4] = {
        {ID_BUTTON, TRV_VOIDF(COUNTED_OBJECT::New), u"UIW_BUTTON", 0},
        {ID_STRING, TRV_VOIDF(COUNTED_OBJECT::New), u"UIW_STRING", 0},
        {ID_FIRST_DERIVED, TRV_VOIDF(COUNTED_OBJECT::New), u"MY_BUTTON", 0}, // borrows a creator
        {ID_END, nullptr, nullptr, 0},
    };
};

// ---------------------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------------------

TEST_F(WindowStore, RecordIsWrittenFieldByFieldAndReadBack)
{
    // The constructor takes sizes and keeps edges: right is 3 + 10 - 1 = 12 and bottom is 4 + 1 -
    // 1 = 4, the 0x0C and 0x04 in the expected bytes.
    UI_WINDOW_OBJECT object(3, 4, 10, 1, OBJF_BORDER | OBJF_MINICELL, OBJA_NO_MOVE | OBJA_NEVER_CURRENT);
    object.SetNumberId(0x0102);
    object.SetStringId(u"AB");
    object.helpContext = 7;
    object.appFlags = 0xA1B2;
    object.appStatus = 3;
    // The pointers are set without their names. WriteObject has to find the names by address in
    // users, since a pointer has no meaning in a later run.
    object.appObject = &applicationData;
    object.userCallback = CheckFirst;
    Store(object, u"record", nullptr, users);

    // Numbers are stored low byte first. A text is a 16-bit count with the top bit set, followed
    // by its 16-bit units without a terminator: AB has two units, so its count is 0x8002, and
    // applicationData has 15, so its count is 0x800F. The record comes to 80 bytes.
    const BYTES expected = {
        0x02, 0x01,                                     // number id
        0x02, 0x80, 'A',  0,    'B',  0,                // string id
        0x44, 0x00,                                     // flags
        0x82, 0x00,                                     // advanced flags
        0x03, 0x00, 0x04, 0x00, 0x0C, 0x00, 0x04, 0x00, // left, top, right, bottom
        0x07, 0x00,                                     // help context
        0xB2, 0xA1, 0x03, 0x00,                         // application flags and status
        0x0F, 0x80, 'a',  0,    'p',  0,    'p',  0,    'l', 0,   'i', 0,   'c', 0,   'a', 0, 't',
        0,    'i',  0,    'o',  0,    'n',  0,    'D',  0,   'a', 0,   't', 0,   'a', 0, // the application
                                                                                         // object's name
        0x0A, 0x80, 'C',  0,    'h',  0,    'e',  0,    'c', 0,   'k', 0,   'F', 0,   'i', 0, 'r',
        0,    's',  0,    't',  0,
    };
    EXPECT_EQ(Bytes(u"record"), expected);
    // The names found for the pointers are kept.
    ASSERT_NE(object.userCallbackName, nullptr);
    EXPECT_EQ(std::u16string(object.userCallbackName), u"CheckFirst");

    TRV_STORED_OBJECT_VIEW in(&storage, u"record");
    // Passing a stored object makes the constructor read the record, and users turns the two names
    // back into pointers.
    UI_WINDOW_OBJECT copy(nullptr, nullptr, &in, nullptr, users);
    EXPECT_EQ(copy.numberId, 0x0102);
    EXPECT_EQ(std::u16string(copy.stringId), u"AB");
    EXPECT_EQ(copy.flags, OBJF_BORDER | OBJF_MINICELL);
    EXPECT_EQ(copy.advancedFlags, OBJA_NO_MOVE | OBJA_NEVER_CURRENT);
    EXPECT_EQ(copy.relativeRegion, (UI_RECT{3, 4, 12, 4}));
    EXPECT_EQ(copy.region, copy.relativeRegion);
    EXPECT_EQ(copy.helpContext, 7);
    EXPECT_EQ(copy.appFlags, 0xA1B2);
    EXPECT_EQ(copy.appStatus, 3);
    EXPECT_EQ(copy.appObject, &applicationData);
    EXPECT_EQ(copy.userCallback, &CheckFirst);      // the first of the two rows of that name
    EXPECT_EQ(copy.objectIds[0], ID_WINDOW_OBJECT); // initialised after the read
    EXPECT_EQ(copy.eventMap, DEFAULT_EVENT_MAP);

    // Written again, the copy gives the same bytes.
    Store(copy, u"again", nullptr, users);
    // The copy has names as well as pointers, where the first object began with pointers alone.
    // Both have to give the same bytes, or a record would change by being loaded and saved.
    EXPECT_EQ(Bytes(u"again"), expected);
}

// In edit mode the advanced flags in force are not the ones to keep: the object has OBJA_NO_DELETE
// set, yet the record has to carry parkedAdvancedFlags.
TEST_F(WindowStore, EditedObjectStoresItsParkedAdvancedFlags)
{
    UI_WINDOW_OBJECT object(0, 0, 5, 1, 0, OBJA_NO_DELETE);
    object.parkedAdvancedFlags = OBJA_TEMPORARY | OBJA_MODAL;
    object.status |= OBJS_EDIT_MODE;
    Store(object, u"edited");
    const BYTES bytes = Bytes(u"edited");
    ASSERT_GE(bytes.size(), 8u);
    // The number id, the empty string id and the flags take two bytes each, so the advanced flags
    // are bytes 6 and 7, low byte first. The shift binds tighter than the bitwise or.
    EXPECT_EQ(bytes[6] | bytes[7] << 8, OBJA_TEMPORARY | OBJA_MODAL);
}

// A name without a row in users is not an error. The pointer stays null, but the name has to
// survive, or loading and saving with an incomplete table would drop the link to the function.
TEST_F(WindowStore, NamesWithoutRowsKeepTheirPointersNullAndAreWrittenBack)
{
    UI_WINDOW_OBJECT object(0, 0, 5, 1, 0, 0);
    object.userCallbackName = DuplicateText(u"Missing");
    Store(object, u"named", nullptr, users);

    TRV_STORED_OBJECT_VIEW in(&storage, u"named");
    UI_WINDOW_OBJECT copy(nullptr, nullptr, &in, nullptr, users);
    EXPECT_EQ(copy.userCallback, nullptr);
    ASSERT_NE(copy.userCallbackName, nullptr);
    EXPECT_EQ(std::u16string(copy.userCallbackName), u"Missing");
    EXPECT_EQ(copy.appObjectName, nullptr); // empty: no name
    Store(copy, u"again", nullptr, users);
    EXPECT_EQ(Bytes(u"again"), Bytes(u"named"));
}

// One name is all upper case and the other all lower case, while their rows are mixed, so folding
// just one side of the comparison would not match them.
TEST_F(WindowStore, NamesAreMatchedWithoutRegardToCase)
{
    UI_WINDOW_OBJECT object(0, 0, 5, 1, 0, 0);
    object.appObjectName = DuplicateText(u"APPLICATIONDATA");
    object.userCallbackName = DuplicateText(u"checkfirst");
    Store(object, u"named", nullptr, users);
    TRV_STORED_OBJECT_VIEW in(&storage, u"named");
    UI_WINDOW_OBJECT copy(nullptr, nullptr, &in, nullptr, users);
    EXPECT_EQ(copy.appObject, &applicationData);
    EXPECT_EQ(copy.userCallback, &CheckFirst);
}

TEST_F(WindowStore, NullTablesAreTheInstalledOnes)
{
    UI_WINDOW_OBJECT::userTable = users;
    UI_WINDOW_OBJECT::objectTable = classes;
    UI_WINDOW_OBJECT object(0, 0, 5, 1, 0, 0);
    object.objectId = ID_STRING;
    object.userCallback = CheckFirst;
    Store(object, u"record");
    // The use mark shows that the write reached the installed table: the object's class is
    // ID_STRING, the second row.
    EXPECT_EQ(classes[1].flags, ID_STRING);
    TRV_STORED_OBJECT_VIEW in(&storage, u"record");
    UI_WINDOW_OBJECT copy(nullptr, nullptr, &in, nullptr, nullptr);
    EXPECT_EQ(copy.userCallback, &CheckFirst);
}

TEST_F(WindowStore, LongStringIdIsCutAndTheRestOfTheRecordStillReads)
{
    {
        // The inner block ends the writer's life before the view opens the same object.
        TRV_STORED_OBJECT out(&storage, u"long", 0, CREATE);
        out.WriteUInt16(5);
        // The string id field holds 31 units and a terminator. The reader has to consume all 40
        // stored units, because the nine left over would otherwise be taken for the flags and the
        // numbers after them.
        out.WriteText(std::u16string(40, u'L').c_str());
        out.WriteUInt16(OBJF_BORDER);
        out.WriteUInt16(OBJA_NO_SIZE);
        for (std::int16_t edge : {1, 2, 3, 4})
            out.WriteInt16(edge);
        out.WriteInt16(9);
        out.WriteUInt16(0x1111);
        out.WriteUInt16(0x2222);
        out.WriteText(u"applicationData");
        out.WriteText(nullptr);
    }
    TRV_STORED_OBJECT_VIEW in(&storage, u"long");
    UI_WINDOW_OBJECT object(nullptr, nullptr, &in, nullptr, users);
    EXPECT_EQ(std::u16string(object.stringId), std::u16string(31, u'L'));
    EXPECT_EQ(object.flags, OBJF_BORDER);
    EXPECT_EQ(object.advancedFlags, OBJA_NO_SIZE);
    EXPECT_EQ(object.relativeRegion, (UI_RECT{1, 2, 3, 4}));
    EXPECT_EQ(object.helpContext, 9);
    EXPECT_EQ(object.appStatus, 0x2222);
    EXPECT_EQ(object.appObject, &applicationData);
}

// The record's numbers at every place around a block's end, and a record cut short among
// them: each is read as written, and a number past the end keeps the value it had.
TEST_F(WindowStore, NumbersReadTheSameWhereverTheRecordLies)
{
    // In record order: flags, advanced flags, left, top, right, bottom, help context, application
    // flags and application status, 18 bytes together.
    const std::uint16_t numbers[9] = {OBJF_BORDER, OBJA_NO_SIZE, 1, 2, 3, 4, 9, 0x1111, 0x2222};
    struct CASE
    {
        // The numbers start 8 bytes after lead. With a lead of TRV_BLOCK_SIZE - 26 they end
        // exactly at the block's end. With TRV_BLOCK_SIZE - 17 they start nine bytes before it, so
        // the fifth number, the right edge, has one byte in each block. With TRV_BLOCK_SIZE - 7
        // the split falls in the D of the string id.
        const char *what;
        std::uint32_t lead;  // bytes before the record, whose number and string ids take 8
        int stored;          // of the nine numbers
        bool texts;          // the two names after them
    } cases[] = {
        {"inside the first block", 0, 9, true},
        {"ending at the block's end", TRV_BLOCK_SIZE - 8 - 18, 9, true},
        {"crossing the block's end", TRV_BLOCK_SIZE - 8 - 9, 9, true},
        {"starting in the next block", TRV_BLOCK_SIZE - 8 + 1, 9, true},
        {"cut after four numbers", 0, 4, false},
        {"cut after four numbers at the block's end", TRV_BLOCK_SIZE - 8 - 8, 4, false},
    };
    for (const CASE &c : cases)
    {
        {
            TRV_STORED_OBJECT out(&storage, u"placed", 0, CREATE);
            const BYTES lead(c.lead, 0xEE);
            if (c.lead) out.WriteBytes(lead.data(), 1, static_cast<int>(lead.size()));
            out.WriteUInt16(5);
            out.WriteText(u"ID");
            for (int i = 0; i < c.stored; i++)
                out.WriteUInt16(numbers[i]);
            if (c.texts)
            {
                out.WriteText(u"applicationData");
                out.WriteText(u"CheckFirst");
            }
        }
        TRV_STORED_OBJECT_VIEW in(&storage, u"placed");
        BYTES lead(c.lead);
        if (c.lead)
        {
            // Reading the lead moves the view to the start of the record, which ReadObject takes
            // from the current position.
            ASSERT_EQ(in.ReadBytes(lead.data(), 1, static_cast<int>(lead.size())), static_cast<int>(c.lead));
        }
        UI_WINDOW_OBJECT object(0, 0, 1, 1, 0, 0);
        // These values differ from the stored ones, so a number that the read did not reach shows
        // up as unchanged. ReadObject is called on a finished object for that reason: its fields
        // have earlier values to keep.
        object.relativeRegion = {-1, -1, -1, -1};
        object.helpContext = -5;
        object.appFlags = 0x7777;
        object.appStatus = 0x3333;
        object.ReadObject(nullptr, nullptr, &in, nullptr, users);
        const bool whole = c.stored == 9;
        EXPECT_EQ(object.numberId, 5) << c.what;
        EXPECT_EQ(std::u16string(object.stringId), u"ID") << c.what;
        EXPECT_EQ(object.flags, OBJF_BORDER) << c.what;
        EXPECT_EQ(object.advancedFlags, OBJA_NO_SIZE) << c.what;
        // The four numbers of a cut record are the two flag words, left and top, so right and
        // bottom keep their -1.
        EXPECT_EQ(object.relativeRegion, whole ? (UI_RECT{1, 2, 3, 4}) : (UI_RECT{1, 2, -1, -1})) << c.what;
        EXPECT_EQ(object.region, object.relativeRegion) << c.what;
        EXPECT_EQ(object.helpContext, whole ? 9 : -5) << c.what;
        EXPECT_EQ(object.appFlags, whole ? 0x1111 : 0x7777) << c.what;
        EXPECT_EQ(object.appStatus, whole ? 0x2222 : 0x3333) << c.what;
        EXPECT_EQ(object.appObject, whole ? &applicationData : nullptr) << c.what;
        EXPECT_EQ(object.userCallback, whole ? &CheckFirst : nullptr) << c.what;
        // The whole record at position 0 ends at 8 + 18 + 32 + 22 = 80. The cut one ends at 8 + 8
        // = 16: failed reads past the end must not move the position.
        EXPECT_EQ(in.position, c.lead + 8 + 2 * c.stored + (c.texts ? 2 + 30 + 2 + 20 : 0)) << c.what;
    }
}

// ---------------------------------------------------------------------------------------
// The region in stored units
// ---------------------------------------------------------------------------------------

TEST_F(WindowStore, RegionGoesBackToStoredUnits)
{
    // A cell is 8 by 16 pixels. For the child in cells, left is 16 / 8 = 2 and right is (95 + 1) /
    // 8 - 1 = 11. Top and bottom first lose their two-pixel gaps: (18 - 2) / 16 = 1 and (29 + 2 +
    // 1) / 16 - 1 = 1. A mini-cell is a tenth of a cell, 0.8 pixels wide, so 24 gives 30 and 39
    // gives (39 + 1) / 0.8 - 1 = 49.
    struct CASE
    {
        const char *what;
        bool textDisplay;
        std::uint16_t flags;
        bool withParent;
        UI_RECT display, stored;
    } cases[] = {
        {"child cells", false, 0, true, {16, 18, 95, 29}, {2, 1, 11, 1}},
        {"top-level cells: its screen region", false, 0, false, {16, 16, 95, 31}, {2, 1, 11, 1}},
        {"child mini-cells", false, OBJF_MINICELL, true, {24, 16, 39, 31}, {30, 10, 49, 19}},
        {"full-region child", false, OBJF_FULL_REGION, true, {0, 0, 79, 15}, {0, 0, 9, 0}},
        {"pixels", false, OBJF_PIXEL, true, {10, 20, 109, 40}, {10, 20, 109, 40}},
        {"text display", true, 0, true, {5, 2, 75, 2}, {5, 2, 75, 2}},
    };
    for (const CASE &c : cases)
    {
        UI_WINDOW_OBJECT::display = c.textDisplay ? &textScreen : &graphicsScreen;
        UI_WINDOW_OBJECT parent(0, 0, 80, 25, 0, 0);
        UI_WINDOW_OBJECT object(0, 0, 1, 1, c.flags, 0);
        if (c.withParent) object.parent = &parent;
        // OBJS_CONVERTED says that the region is in pixels, so it stays clear for the text
        // display. The line below fills the field that StoredRegion uses: relativeRegion for a
        // child, region for a top-level object.
        if (!c.textDisplay) object.status |= OBJS_CONVERTED;
        (c.withParent ? object.relativeRegion : object.region) = c.display;
        EXPECT_EQ(object.StoredRegion(), c.stored) << c.what << " gave " << Describe(object.StoredRegion());
    }
}

// ConvertToDisplay changes relativeRegion in place to pixels, and WriteObject has to turn it back
// into the cells 2, 1, 11, 1 that the constructor computed.
TEST_F(WindowStore, ConvertedChildIsStoredInCells)
{
    UI_WINDOW_OBJECT::display = &graphicsScreen;
    UI_WINDOW_OBJECT parent(0, 0, 80, 25, 0, 0);
    UI_WINDOW_OBJECT object(2, 1, 10, 1, 0, 0);
    object.parent = &parent;
    object.ConvertToDisplay(object.relativeRegion, false);
    ASSERT_EQ(object.relativeRegion, (UI_RECT{16, 18, 95, 29}));
    object.region = {100, 100, 200, 200}; // where it is on the screen does not matter
    Store(object, u"child");
    const BYTES bytes = Bytes(u"child");
    ASSERT_GE(bytes.size(), 16u);
    // After the number id, the empty string id and the two flag words.
    const BYTES edges(bytes.begin() + 8, bytes.begin() + 16);
    EXPECT_EQ(edges, (BYTES{2, 0, 1, 0, 11, 0, 1, 0}));
}

// ---------------------------------------------------------------------------------------
// The object table
// ---------------------------------------------------------------------------------------

TEST_F(WindowStore, WritingMarksTheClassRowOnce)
{
    // The mark is the class id itself, so a second write of the same class leaves it as it is. Id
    // 777 has no row to mark, which must not stop the write.
    UI_WINDOW_OBJECT first(0, 0, 5, 1, 0, 0), second(0, 1, 5, 1, 0, 0), unknown(0, 2, 5, 1, 0, 0);
    first.objectId = second.objectId = ID_BUTTON;
    unknown.objectId = 777;
    Store(first, u"first", classes);
    Store(second, u"second", classes);
    Store(unknown, u"unknown", classes);
    EXPECT_EQ(classes[0].flags, ID_BUTTON);
    EXPECT_EQ(classes[1].flags, 0);
    EXPECT_EQ(classes[2].flags, 0);
    EXPECT_EQ(Bytes(u"unknown").size(), Bytes(u"first").size()); // still written
}

TEST_F(WindowStore, NewMakesTheClassOfTheStoredIdAndKeepsTheRowsId)
{
    {
        // Two records lie one behind the other in one stored object. WriteObject does not store
        // the class id, so it is written in front of each record, where New expects it.
        TRV_STORED_OBJECT out(&storage, u"two", 0, CREATE);
        for (std::int16_t classId : {ID_FIRST_DERIVED, ID_STRING})
        {
            out.WriteInt16(classId);
            UI_WINDOW_OBJECT object(4, 0, 5, 1, 0, 0);
            object.SetNumberId(static_cast<std::uint16_t>(classId));
            object.WriteObject(nullptr, &storage, &out, classes, users);
        }
    }
    TRV_STORED_OBJECT_VIEW in(&storage, u"two");
    // The two calls share the view, so their order is the order of writing. Each takes a class id
    // and its record and leaves the position at what follows.
    UI_WINDOW_OBJECT *derived = UI_WINDOW_OBJECT::New(nullptr, &storage, &in, classes, users);
    UI_WINDOW_OBJECT *string = UI_WINDOW_OBJECT::New(nullptr, &storage, &in, classes, users);
    ASSERT_NE(derived, nullptr);
    ASSERT_NE(string, nullptr);
    // Construction sets objectId to ID_WINDOW_OBJECT, so New has to put in the id of the row after
    // the creator returns.
    EXPECT_EQ(derived->objectId, ID_FIRST_DERIVED); // its own id, through a library creator
    EXPECT_EQ(derived->numberId, ID_FIRST_DERIVED);
    EXPECT_EQ(string->objectId, ID_STRING);
    EXPECT_EQ(string->relativeRegion, (UI_RECT{4, 0, 8, 0}));
    EXPECT_EQ(COUNTED_OBJECT::alive, 2);
    EXPECT_EQ(UI_WINDOW_OBJECT::New(nullptr, &storage, &in, classes, users), nullptr); // at the end
    delete derived;
    delete string;

    // A class id the table lacks gives nothing, and so does a missing stored object.
    {
        TRV_STORED_OBJECT out(&storage, u"stranger", 0, CREATE);
        out.WriteInt16(777);
    }
    TRV_STORED_OBJECT_VIEW stranger(&storage, u"stranger");
    EXPECT_EQ(UI_WINDOW_OBJECT::New(nullptr, &storage, &stranger, classes, users), nullptr);
    EXPECT_EQ(UI_WINDOW_OBJECT::New(nullptr, &storage, nullptr, classes, users), nullptr);
    EXPECT_EQ(COUNTED_OBJECT::alive, 0);
}

// The row exists and its creator would work, since it is the one from classes. A null result
// therefore comes from New refusing the class id and not from a failed lookup.
TEST_F(WindowStore, NewNeverCallsAConstraintCreatorForAWindowObject)
{
    // A table whose constraint row carries a creator: a damaged record naming that class
    // must not be built and taken for a window object.
    UI_ITEM table[] = {{ID_ATTACHMENT, classes[0].data, u"UI_ATTACHMENT", 0}, {ID_END, nullptr, nullptr, 0}};
    {
        TRV_STORED_OBJECT out(&storage, u"constraint", 0, CREATE);
        out.WriteInt16(ID_ATTACHMENT);
    }
    TRV_STORED_OBJECT_VIEW in(&storage, u"constraint");
    EXPECT_EQ(UI_WINDOW_OBJECT::New(nullptr, &storage, &in, table, users), nullptr);
    EXPECT_EQ(COUNTED_OBJECT::alive, 0);
}

// ---------------------------------------------------------------------------------------
// Code generation
// ---------------------------------------------------------------------------------------

// The generated header's line: the name padded to 32 characters.
std::u16string HeaderLine(const std::u16string &name, const std::u16string &hex)
{
    // The name must not exceed 32 characters, or the unsigned subtraction wraps round and the
    // string constructor throws. A string id has at most 31 units, so it fits; OK gets 30 spaces.
    return u"const TRV_NUMBERID " + name + std::u16string(32 - name.size(), u' ') + u" = 0x" + hex + u";";
}

// The number is written as four hexadecimal digits, so 1 becomes 0001. An object with an empty
// string id gives no line, as the constant would have no name.
TEST_F(WindowStore, NumberIdLineAndCallBackName)
{
    struct CASE
    {
        const TRV_ICHAR *stringId;
        std::uint16_t numberId;
        std::u16string line; // empty: nothing written
    } cases[] = {
        {u"field_1", 1, HeaderLine(u"FIELD_1", u"0001")}, // the constant upper-cased
        {u"OK", 0xFEFF, HeaderLine(u"OK", u"FEFF")},
        {u"NUMID_GEOMETRY", NUMID_GEOMETRY, u""}, // support objects have none
        {u"", 5, u""},
    };
    for (const CASE &c : cases)
    {
        UI_WINDOW_OBJECT object(0, 0, 1, 1, 0, 0);
        object.SetStringId(c.stringId);
        object.SetNumberId(c.numberId);
        {
            TRV_STORED_OBJECT out(&storage, u"hpp", 0, CREATE);
            // Query returns the data pointer whether or not a line was written, so the test has to
            // look at the stored object to tell.
            EXPECT_EQ(object.Query(QUERY_WRITE_NUMBER_IDS, &out), &out);
        }
        TRV_STORED_OBJECT_VIEW in(&storage, u"hpp");
        // ReadNewText sets this pointer to an array that the test then owns and frees at the end
        // of the loop.
        TRV_ICHAR *line = nullptr;
        in.ReadNewText(line);
        if (!c.line.empty())
        {
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(std::u16string(line), c.line);
            EXPECT_EQ(std::u16string(object.stringId), std::u16string(c.stringId)) << "the object keeps its id";
        }
        else
            EXPECT_EQ(in.ObjectStats()->size, 0u);
        delete[] line;
    }

    UI_WINDOW_OBJECT object(0, 0, 1, 1, 0, 0);
    object.userCallbackName = DuplicateText(u"CheckFirst");
    {
        TRV_STORED_OBJECT out(&storage, u"cpp", 0, CREATE);
        object.Query(QUERY_WRITE_USER_CALLBACKS, &out);
        object.Query(QUERY_WRITE_NUMBER_IDS, nullptr); // no stored object: nothing
    }
    EXPECT_EQ(Bytes(u"cpp"), (BYTES{0x0A, 0x80, 'C', 0,   'h', 0,   'e', 0,   'c', 0,   'k',
                                    0,    'F',  0,   'i', 0,   'r', 0,   's', 0,   't', 0}));
}

// ---------------------------------------------------------------------------------------
// New by name
// ---------------------------------------------------------------------------------------

struct LOADS
{
    // LoadWindow copies the texts while it runs. The file is kept as a bare pointer, fit for
    // comparing with a view the test owns but not for use after New returns, since New may have
    // opened the file itself.
    std::u16string name;
    std::u16string fileName;
    TRV_STORAGE_VIEW *file = nullptr;
    std::uint16_t status = 0; // given to the window made
    int calls = 0;
};

// LoadWindow has no parameter for a test's own data, so it reaches the record of the running test
// through this global.
LOADS *loads = nullptr;

UI_WINDOW_OBJECT *LoadWindow(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                             UI_ITEM *, UI_ITEM *)
{
    ++loads->calls;
    loads->name = name;
    loads->file = file;
    loads->fileName = file->FileName();
    EXPECT_EQ(object, nullptr);
    auto *window = new COUNTED_OBJECT();
    // Sets the load result that New checks: with OBJS_READ_ERROR the window has to be deleted and
    // not returned.
    window->status |= loads->status;
    return window;
}

class WindowByName : public WindowStore
{
protected:
    // loads is set before the loader is installed, so LoadWindow cannot run with a null record.
    // The file needs no object named MAIN, since the loader does not search it.
    void SetUp() override
    {
        WindowStore::SetUp();
        loads = &record;
        UI_WINDOW_OBJECT::windowByName = LoadWindow;
        MakeFile("app.dat", {{u"x", "x"}});
    }
    void TearDown() override
    {
        loads = nullptr;
        WindowStore::TearDown();
    }

    LOADS record;
};

// The part before the tilde names the file. The fixture makes no app.trv, and New has to open
// app.dat by changing the extension. The loader still gets the full name, unsplit.
TEST_F(WindowByName, OpensTheResourceFileWithItsDefaultExtension)
{
    const std::u16string name = Path16("app.trv") + u"~MAIN";
    UI_WINDOW_OBJECT *window = UI_WINDOW_OBJECT::New(name.c_str(), nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.name, name);
    EXPECT_EQ(record.fileName, u"app.dat");
    delete window;
}

// With a view passed in, the name needs no file part, and New has to hand on that very view.
TEST_F(WindowByName, UsesTheFileGiven)
{
    TRV_STORAGE_VIEW file(Path16("app.dat").c_str());
    UI_WINDOW_OBJECT *window = UI_WINDOW_OBJECT::New(u"MAIN", &file, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(record.file, &file);
    delete window;
}

TEST_F(WindowByName, FailuresGiveNothing)
{
    // The file cannot be opened, so the loader is not called: the count stays 0, and the next load
    // brings it to 1.
    const std::u16string missing = Path16("none.dat") + u"~MAIN";
    EXPECT_EQ(UI_WINDOW_OBJECT::New(missing.c_str(), nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(record.calls, 0);

    // A window whose load failed is deleted.
    record.status = OBJS_READ_ERROR;
    const std::u16string name = Path16("app.dat") + u"~MAIN";
    EXPECT_EQ(UI_WINDOW_OBJECT::New(name.c_str(), nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(COUNTED_OBJECT::alive, 0);

    // app.dat still exists and the status is cleared below, so the null result comes from having
    // no loader.
    UI_WINDOW_OBJECT::windowByName = nullptr;
    record.status = 0;
    EXPECT_EQ(UI_WINDOW_OBJECT::New(name.c_str(), nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(UI_WINDOW_OBJECT::New(nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
}

} // namespace
