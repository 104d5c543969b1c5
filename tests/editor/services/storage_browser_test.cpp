// The object browser of the storage service over the built "p_store": filling the two
// lists (path items, the current directory, sub-directories, objects by kind with their
// images, the order of the lists), navigation up and down, the browse lock, what the
// items post, images the reader refuses, and the deletion of a directory tree.
#include "tests/editor/services/storage_fixture.hpp"

#include "controls/stored_image.hpp"
#include "foundation/text/string.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

using namespace storage_fixture;

// Drives the object browser of a real storage service and compares what its two lists then hold. A
// test writes a resource file, starts the service and hands it that file. Item functions only post
// events, so a choice takes effect when Deliver drains the queue into the service, which refills
// the lists. Item pointers taken before a Deliver may therefore be dead after it. The file member
// points at the storage the service is using, so a test can compare the browser's path with the
// file's own directory.
class BrowserTest : public STORAGE_SERVICE_TEST
{
protected:
    // The order matters: the work file must be committed before it is opened, and Open reaches the
    // service through the pointer that Start sets.
    void StartOnWorkFile()
    {
        WriteWorkFile();
        Start();
        file = Open();
    }
    // Handles what the items posted, as the main loop would.
    void Deliver()
    {
        // The queue is drained once, before the loop. Events that a handler posts while the loop
        // runs wait for the next Deliver.
        for (const UI_EVENT &event : DrainQueue(*input))
            service->HandleEvent(event);
    }
    // Chooses an item of the directory list as a click does: its user function posts.
    void Choose(const std::u16string &text)
    {
        UI_WINDOW_OBJECT *item = Item(service->directoryList, text);
        // A fatal assertion leaves only this helper, not the test that called it, so the test goes
        // on with the browser unmoved.
        ASSERT_NE(item, nullptr) << Narrow(text);
        UI_EVENT event(ACT_ACTIVATE, 0);
        ASSERT_NE(item->userCallback, nullptr);
        // The function is called directly, past the item's flags. A test that cares about
        // non-selectable items has to go through RunUserCallback instead.
        item->userCallback(item, event, ACT_ACTIVATE);
        Deliver();
    }
    std::u16string PathField()
    {
        std::uint16_t id = TWB_STORAGE_SERVICE::PATH_FIELD;
        // The qualified call skips the service's own Query and asks the plain window, which looks
        // the field up by its number. The number is passed by address, hence the local variable.
        auto *field = static_cast<UI_WINDOW_OBJECT *>(service->UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &id));
        return field ? Text(field->Query(QUERY_GET_TEXT, nullptr)) : u"?";
    }
    std::u16string FileDirectory()
    {
        TRV_ICHAR buffer[256];
        // A question mark stands for a failed call. It equals no path a test expects, so the
        // failure shows up in the comparison.
        return file->CurrentDirectory(buffer, 256) == 0 ? buffer : u"?";
    }
    // Each item of a list: text, indent, order and the row of its image.
    struct SHOWN
    {
        std::u16string text;
        std::int16_t indent;
        std::uint16_t order;
        const TRV_ICHAR *image;
        bool operator==(const SHOWN &other) const
        {
            // The image is a pointer to a type name, so it is compared by its characters. Equal
            // names at different addresses count as equal.
            return text == other.text && indent == other.indent && order == other.order &&
                   std::u16string(image) == other.image;
        }
        friend std::ostream &operator<<(std::ostream &out, const SHOWN &shown)
        {
            return out << "\"" << Narrow(shown.text) << "\" " << shown.indent << " " << shown.order << " "
                       << Narrow(shown.image);
        }
    };
    // Reads the list in its present order, so comparing the result also checks the sorting. The
    // cast in the loop is valid only for lists that hold nothing but storage items.
    static std::vector<SHOWN> Shown(UIW_WINDOW *list)
    {
        std::vector<SHOWN> shown;
        for (UI_LIST_NODE *node = list->first; node; node = node->next)
        {
            auto *item = static_cast<TWB_STORAGE_ITEM *>(node);
            const TRV_ICHAR *image = u"(none)";
            for (const TWB_STORAGE_ICON &icon : storageIconTable)
                if (item->bitmapArray && item->bitmapArray == icon.pixels) image = icon.typeName;
            shown.push_back({Text(item->text), item->relativeRegion.left, item->appFlags, image});
        }
        return shown;
    }

    TRV_STORAGE *file = nullptr;
};

// ---------------------------------------------------------------------------------------
// Filling the browser
// ---------------------------------------------------------------------------------------

TEST_F(BrowserTest, TheRootShowsItsDirectoriesAndItsObjects)
{
    StartOnWorkFile();
    EXPECT_EQ(PathField(), u"~");
    // The order numbers run on through the browser: path items count up from 7001, the
    // sub-directories share the next number and the objects the one after. At the root that gives
    // 7001, 7002 and 7003. UIW_WINDOW precedes UI_BITMAP because W sorts before the underscore.
    // UI_BITMAP is expected although WriteWorkFile does not make it.
    EXPECT_EQ(Shown(service->directoryList), (std::vector<SHOWN>{{u"", 0, 7001, u"currentDirectory"},
                                                                 {u"A", 1, 7002, u"childDirectory"},
                                                                 {u"UIW_WINDOW", 1, 7002, u"childDirectory"},
                                                                 {u"UI_BITMAP", 1, 7002, u"childDirectory"},
                                                                 {u"UI_ICON", 1, 7002, u"childDirectory"}}));
    EXPECT_EQ(Shown(service->objectList), (std::vector<SHOWN>{{u"ROOT_OBJECT", 0, 7003, u"object"}}));
    for (UI_LIST_NODE *node = service->directoryList->first; node; node = node->next)
        EXPECT_FALSE(static_cast<UI_WINDOW_OBJECT *>(node)->flags & OBJF_NON_SELECTABLE);
    EXPECT_EQ(service->objectList->compareFunction, &TWB_STORAGE_SERVICE::DirectoryCompare);
    EXPECT_EQ(service->directoryList->compareFunction, &TWB_STORAGE_SERVICE::DirectoryCompare);
}

// Each entry is shown as what its own record leads to, not as what a search for its name
// finds first: two entries of one name (a damaged directory) are a directory and an
// object.
TEST_F(BrowserTest, EachEntryIsShownFromItsOwnRecord)
{
    {
        // The inner block ends the stored object before Commit, and the outer one closes the
        // storage before its bytes are read back and changed.
        TRV_STORAGE made(u"twice.dat", CREATE);
        ASSERT_EQ(made.MakeDirectory(u"~D"), 0);
        ASSERT_EQ(made.MakeDirectory(u"~D~X"), 0);
        {
            TRV_STORED_OBJECT object(&made, u"~D~Y", 0, CREATE);
            object.WriteInt16(1);
        }
        ASSERT_EQ(made.Commit(0), 0);
    }
    std::string bytes;
    {
        std::ifstream in("twice.dat", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The length is given because the pattern ends in a zero byte, which a plain C string would
    // drop. The letter Y is no hexadecimal digit, so it also ends the escape before it.
    const std::size_t y = bytes.find(std::string("\x01\x80Y\0", 4));
    ASSERT_NE(y, std::string::npos);
    // Offset 2 is the letter itself. Y becomes X and nothing else moves, so the object now bears
    // the same name as the directory beside it.
    bytes[y + 2] = 'X';
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the service opens the file.
    std::ofstream("twice.dat", std::ios::binary) << bytes;
    Start();
    file = Open(u"twice.dat");
    Choose(u"D");
    EXPECT_EQ(Shown(service->directoryList), (std::vector<SHOWN>{{u"", 0, 7001, u"parentDirectory"},
                                                                 {u"D", 1, 7002, u"currentDirectory"},
                                                                 {u"X", 2, 7003, u"childDirectory"}}));
    EXPECT_EQ(Shown(service->objectList), (std::vector<SHOWN>{{u"X", 0, 7004, u"object"}}));
}

TEST_F(BrowserTest, GoingDownShowsThePathAboveAndUpGoesBack)
{
    StartOnWorkFile();
    Choose(u"A");
    EXPECT_EQ(service->currentPath, u"~A");
    EXPECT_EQ(PathField(), u"~A");
    EXPECT_EQ(FileDirectory(), u"~A");
    // One level down the path takes 7001 and 7002, which moves the sub-directories to 7003. The
    // indent grows with the depth in the same way: 0 for the root, 1 for A, 2 for B.
    EXPECT_EQ(Shown(service->directoryList), (std::vector<SHOWN>{{u"", 0, 7001, u"parentDirectory"},
                                                                 {u"A", 1, 7002, u"currentDirectory"},
                                                                 {u"B", 2, 7003, u"childDirectory"}}));
    EXPECT_TRUE(Items(service->objectList).empty());

    Choose(u"B");
    EXPECT_EQ(service->currentPath, u"~A~B");
    EXPECT_EQ(Shown(service->directoryList), (std::vector<SHOWN>{{u"", 0, 7001, u"parentDirectory"},
                                                                 {u"A", 1, 7002, u"parentDirectory"},
                                                                 {u"B", 2, 7003, u"currentDirectory"},
                                                                 {u"C", 3, 7004, u"childDirectory"}}));
    // Objects of a directory of no kind of its own show the picture of any object.
    EXPECT_EQ(Shown(service->objectList), (std::vector<SHOWN>{{u"leaf", 0, 7005, u"object"}}));

    Choose(u"C");
    EXPECT_EQ(service->currentPath, u"~A~B~C");
    // A is now an item of the path above C, so this one choice climbs two levels, from ~A~B~C to
    // ~A.
    Choose(u"A");
    EXPECT_EQ(service->currentPath, u"~A");
    EXPECT_EQ(FileDirectory(), u"~A");
    Choose(u"B");
    // The root's item has an empty text, so choosing the empty string goes back to the top.
    Choose(u"");
    EXPECT_EQ(service->currentPath, u"~");
    EXPECT_EQ(FileDirectory(), u"~");
    EXPECT_EQ(Items(service->objectList), std::vector<std::u16string>{u"ROOT_OBJECT"});
}

TEST_F(BrowserTest, ObjectsShowThePictureOfTheirDirectory)
{
    StartOnWorkFile();
    Choose(u"UIW_WINDOW");
    const std::vector<SHOWN> windows = Shown(service->objectList);
    // The count is fatal because the loop below would pass over an empty list without checking
    // anything, and the first item is used after it.
    ASSERT_EQ(windows.size(), 4u);
    for (const SHOWN &shown : windows)
        EXPECT_EQ(std::u16string(shown.image), u"UIW_WINDOW") << Narrow(shown.text);
    auto *item = static_cast<TWB_STORAGE_ITEM *>(service->objectList->first);
    EXPECT_EQ(item->bitmapWidth, 16);
    EXPECT_EQ(item->bitmapHeight, 12);
    EXPECT_EQ(item->buttonFlags, TWB_STORAGE_ITEM::ITEM_BUTTON_FLAGS);
    EXPECT_EQ(item->userCallback, &TWB_ObjectItemFunction);
    // UI_ICON lies beside UIW_WINDOW, not in it, so it is listed only after going back to the
    // root.
    Choose(u"");
    Choose(u"UI_ICON");
    // The object has 7004 although UI_ICON has no sub-directories: their number, 7003, stays
    // reserved even when no item uses it.
    EXPECT_EQ(Shown(service->objectList), (std::vector<SHOWN>{{u"MINE", 0, 7004, u"UI_ICON"}}));
}

TEST_F(BrowserTest, WithTheBrowseLockDirectoriesAreObjectsAndThePathCannotBeChosen)
{
    StartOnWorkFile();
    Choose(u"A");
    std::int16_t lock = 1;
    service->Query(TWB_QUERY_SET_BROWSE_LOCK, &lock);
    REQUESTOR editor(ID_WINDOW_EDITOR);
    // Setting a requestor makes the browser fill its lists again from the file's current
    // directory, here still ~A, so the lists are examined only after this call.
    service->Query(TWB_QUERY_SET_REQUESTOR, &editor);
    EXPECT_EQ(Items(service->directoryList), (std::vector<std::u16string>{u"", u"A"}));
    // B has moved from the directory list to the objects, which leaves only the path items on the
    // other side.
    EXPECT_EQ(Items(service->objectList), std::vector<std::u16string>{u"B"});
    for (UI_LIST_NODE *node = service->directoryList->first; node; node = node->next)
        EXPECT_TRUE(static_cast<UI_WINDOW_OBJECT *>(node)->flags & OBJF_NON_SELECTABLE);
    auto *object = static_cast<UI_WINDOW_OBJECT *>(service->objectList->first);
    EXPECT_FALSE(object->flags & OBJF_NON_SELECTABLE);
    // A non-selectable item runs no user function: nothing is posted.
    auto *root = static_cast<UI_WINDOW_OBJECT *>(service->directoryList->first);
    root->RunUserCallback(UI_EVENT(ACT_ACTIVATE, 0), ACT_ACTIVATE);
    EXPECT_TRUE(DrainQueue(*input).empty());
    EXPECT_EQ(service->currentPath, u"~A");
}

TEST_F(BrowserTest, ADirectoryThatWentMeanwhileShowsWhereTheFileIs)
{
    StartOnWorkFile();
    // The item is taken before the directory is deleted behind the browser's back. No refill
    // happens in between, so the pointer is still good when its function is called.
    UI_WINDOW_OBJECT *item = Item(service->directoryList, u"A");
    ASSERT_EQ(DeleteStorageTree(file, u"~A"), 0);
    UI_EVENT event(ACT_ACTIVATE, 0);
    item->userCallback(item, event, ACT_ACTIVATE);
    Deliver();
    // The posted choice leads to a directory that no longer exists, so the browser falls back to
    // the file's current directory, which is still the root, and its new list lacks A.
    EXPECT_EQ(service->currentPath, u"~");
    EXPECT_EQ(Items(service->directoryList),
              (std::vector<std::u16string>{u"", u"UIW_WINDOW", u"UI_BITMAP", u"UI_ICON"}));
}

// The browsed path is as long as the file's directories make it: never cut.
TEST_F(BrowserTest, ALongPathIsKeptWhole)
{
    StartOnWorkFile();
    std::u16string path;
    for (char16_t level = u'a'; level < u'a' + 6; ++level)
    {
        // Each level adds a tilde and 30 equal letters, 31 characters in all, so six levels make
        // 186. Parents are made first because the path grows by one level per round.
        path += u"~" + std::u16string(30, level);
        ASSERT_EQ(file->MakeDirectory(path.c_str()), 0);
    }
    ASSERT_GT(path.size(), 128u);
    // The directory is changed on the file itself, not through the browser, which learns of it
    // only when the requestor is set below.
    ASSERT_EQ(file->ChangeDirectory(path.c_str()), 0);
    REQUESTOR editor(ID_WINDOW_EDITOR);
    service->Query(TWB_QUERY_SET_REQUESTOR, &editor);
    EXPECT_EQ(service->currentPath, path);
    EXPECT_EQ(PathField(), path);
    EXPECT_EQ(file->error, 0);
    // The root and the six levels of the path make seven; the deepest directory has no
    // sub-directories to add.
    EXPECT_EQ(Items(service->directoryList).size(), 7u);
    Choose(std::u16string(30, u'c'));
    // The third level, of the letter c, ends after 3 times 31, or 93, characters.
    EXPECT_EQ(service->currentPath, path.substr(0, 3 * 31));
}

// An event that waited in the queue while the browser was refilled names an item that is
// gone: it is not looked at.
TEST_F(BrowserTest, AnItemThatIsNoLongerInTheListIsIgnored)
{
    StartOnWorkFile();
    UI_WINDOW_OBJECT *stale = Item(service->directoryList, u"A");
    UI_EVENT event(ACT_DOUBLE_CLICK, 0);
    // Both events are queued with the same item before either is handled, as two quick clicks
    // would do.
    stale->userCallback(stale, event, ACT_ACTIVATE);
    stale->userCallback(stale, event, ACT_DOUBLE_CLICK);
    Deliver(); // the first goes down into A and refills: the second's item is gone
    EXPECT_EQ(service->currentPath, u"~A");

    // This item has the text and type of a real directory entry but is in no list. Only its
    // address tells it apart, so the service must look for the payload among its items before
    // using it.
    TWB_STORAGE_ITEM outside(0, u"A", u"childDirectory", 0);
    UI_EVENT go(TWB_CMD_BROWSE_DIRECTORY, 0);
    go.detail.payload = &outside;
    service->HandleEvent(go);
    EXPECT_EQ(service->currentPath, u"~A");
    // A path item is not a directory to go into, nor the other way round.
    go.detail.payload = Item(service->directoryList, u"");
    service->HandleEvent(go);
    EXPECT_EQ(service->currentPath, u"~A");
    // The payload is now a genuine item of the list, but B is a child and the command is for path
    // items, so the kind has to fit as well.
    go.eventType = TWB_CMD_BROWSE_PATH;
    go.detail.payload = Item(service->directoryList, u"B");
    service->HandleEvent(go);
    EXPECT_EQ(service->currentPath, u"~A");
}

// ---------------------------------------------------------------------------------------
// What the items post
// ---------------------------------------------------------------------------------------

TEST_F(BrowserTest, TheItemsPostTheirCommands)
{
    StartOnWorkFile();
    // The capitals in CHILDDIRECTORY check that the type is found in the icon table whatever its
    // case. The items are built after the start, when the table already has its images.
    TWB_STORAGE_ITEM path(0, u"", u"parentDirectory", 0), directory(1, u"A", u"CHILDDIRECTORY", 0),
        object(0, u"MAIN", u"UIW_WINDOW", 0), current(0, u"X", u"currentDirectory", 0);
    // The current directory has no function at all, so a click on it posts nothing.
    EXPECT_EQ(current.userCallback, nullptr);
    // The payload is that of the first event posted. Path and directory items send their own
    // address, whereas an object sends its text, the name a requestor would want.
    struct CASE
    {
        TWB_STORAGE_ITEM *item;
        EVENT_TYPE ccode;
        std::vector<EVENT_TYPE> posted;
        void *payload;
    } cases[] = {
        {&path, ACT_ACTIVATE, {TWB_CMD_BROWSE_PATH}, &path},
        {&path, ACT_DOUBLE_CLICK, {TWB_CMD_BROWSE_PATH}, &path},
        {&path, SYS_LOSE_CURRENT, {}, nullptr},
        {&directory, ACT_DOUBLE_CLICK, {TWB_CMD_BROWSE_DIRECTORY}, &directory},
        {&object, ACT_ACTIVATE, {TWB_CMD_BROWSE_OBJECT}, object.text},
        {&object, ACT_DOUBLE_CLICK, {TWB_CMD_BROWSE_OBJECT, TWB_CMD_OK}, object.text},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(Text(c.item->text)) + " " + std::to_string(c.ccode));
        // The event is a mouse event in each case, so what is posted can depend only on the code
        // passed beside it. The function returns that code unchanged.
        UI_EVENT event(DEV_MOUSE, 0);
        EXPECT_EQ(c.item->userCallback(c.item, event, c.ccode), c.ccode);
        const std::vector<UI_EVENT> events = DrainQueue(*input);
        std::vector<EVENT_TYPE> posted;
        for (const UI_EVENT &e : events)
            posted.push_back(e.eventType);
        EXPECT_EQ(posted, c.posted);
        if (!events.empty())
        {
            EXPECT_EQ(events.front().detail.payload, c.payload);
        }
    }
    // A type the table does not know is an object.
    TWB_STORAGE_ITEM unknown(0, u"X", u"NO_SUCH_KIND", 0);
    // The last row of the table is the fallback, so a row added after it would change what unknown
    // types show.
    EXPECT_EQ(unknown.bitmapArray, storageIconTable[STORAGE_ICON_COUNT - 1].pixels);
}

// Each list keeps its vertical scroll bar as its support object through every filling:
// a bar among the items went with them at the first.
TEST_F(BrowserTest, TheListsKeepTheirScrollBars)
{
    StartOnWorkFile();
    // The first round checks the lists as filled at the root, the second after going into A has
    // refilled both.
    for (int step = 0; step < 2; step++)
    {
        if (step == 1) Choose(u"A");
        for (UIW_WINDOW *list : {service->objectList, service->directoryList})
        {
            const auto *bar = static_cast<UI_WINDOW_OBJECT *>(list->supportList.first);
            ASSERT_NE(bar, nullptr) << step;
            EXPECT_TRUE(bar->IsKindOf(ID_SCROLL_BAR)) << step;
            EXPECT_EQ(bar->next, nullptr) << step;
            // A bar that had slipped in among the items would give another type name here.
            for (UI_LIST_NODE *node = list->first; node; node = node->next)
                EXPECT_EQ(std::u16string(static_cast<UI_WINDOW_OBJECT *>(node)->TypeName()), u"UIW_BUTTON") << step;
        }
    }
    // Shown, the lists take their bars.
    service->Query(TWB_QUERY_SHOW, nullptr);
    for (UIW_WINDOW *list : {service->objectList, service->directoryList})
        EXPECT_EQ(list->verticalScrollBar, list->supportList.first);
}

// A directory whose entries are in no order (each window stored again goes to its end):
// both lists come out in their order, and stay sorted lists for what is added later.
TEST_F(BrowserTest, EntriesInNoOrderAreListedInOrder)
{
    constexpr int COUNT = 300;
    // Numbers divisible by three get a small w, the others a capital: w000, W001, W002, w003.
    // Plain character order would part the two groups, so the collation has to show.
    auto name = [](int i)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%c%03d", i % 3 == 0 ? 'w' : 'W', i);
        return std::u16string(text, text + std::strlen(text));
    };
    std::vector<std::u16string> objects, directories;
    {
        TRV_STORAGE made(u"scattered.dat", CREATE);
        ASSERT_EQ(made.MakeDirectory(u"~D"), 0);
        for (int n = 0; n < COUNT; n++)
        {
            // 7 and 300 have no common factor, so the steps 0, 7, 14 and so on reach each number
            // below 300 exactly once, out of order. The 43rd step wraps round: 301 becomes 1.
            const int i = n * 7 % COUNT;
            const std::u16string path = u"~D~" + name(i);
            // Every tenth number becomes a directory, which makes 30 directories scattered among
            // 270 objects.
            if (i % 10 == 0)
            {
                ASSERT_EQ(made.MakeDirectory(path.c_str()), 0);
                directories.push_back(name(i));
                continue;
            }
            TRV_STORED_OBJECT object(&made, path.c_str(), 0, CREATE);
            object.WriteInt16(1);
            objects.push_back(name(i));
        }
        ASSERT_EQ(made.Commit(0), 0);
    }
    // Takes its list by value, so the caller's order is untouched. The names are all different, so
    // no ties are left for the unstable sort to settle.
    auto collated = [](std::vector<std::u16string> names)
    {
        std::sort(names.begin(), names.end(), [](const std::u16string &a, const std::u16string &b)
                  { return CompareCollated(a.c_str(), b.c_str()) < 0; });
        return names;
    };
    Start();
    file = Open(u"scattered.dat");
    Choose(u"D");
    // The root and D lead whatever their texts, because their order numbers are lower than those
    // of the sub-directories.
    std::vector<std::u16string> listed = {u"", u"D"};
    for (const std::u16string &directory : collated(directories))
        listed.push_back(directory);
    EXPECT_EQ(Items(service->directoryList), listed);
    EXPECT_EQ(Items(service->objectList), collated(objects));
    EXPECT_EQ(service->objectList->compareFunction, &TWB_STORAGE_SERVICE::DirectoryCompare);
    EXPECT_EQ(service->directoryList->compareFunction, &TWB_STORAGE_SERVICE::DirectoryCompare);

    // With the browse lock the directories are objects among the others.
    std::int16_t lock = 1;
    service->Query(TWB_QUERY_SET_BROWSE_LOCK, &lock);
    REQUESTOR editor(ID_WINDOW_EDITOR);
    service->Query(TWB_QUERY_SET_REQUESTOR, &editor);
    objects.insert(objects.end(), directories.begin(), directories.end());
    EXPECT_EQ(Items(service->objectList), collated(objects));
}

TEST_F(BrowserTest, TheListsKeepPathOrderThenNames)
{
    // The texts run against the order numbers: the item with text b gets 7001 and the one with a
    // gets 7002. The first two checks can pass only if the number is compared before the text.
    TWB_STORAGE_ITEM a(0, u"b", u"object", 0), b(0, u"a", u"object", 0);
    a.appFlags = 7001;
    b.appFlags = 7002;
    EXPECT_LT(TWB_STORAGE_SERVICE::DirectoryCompare(&a, &b), 0);
    EXPECT_GT(TWB_STORAGE_SERVICE::DirectoryCompare(&b, &a), 0);
    b.appFlags = 7001;
    EXPECT_GT(TWB_STORAGE_SERVICE::DirectoryCompare(&a, &b), 0) << "the same order: by text";
}

// ---------------------------------------------------------------------------------------
// The images
// ---------------------------------------------------------------------------------------

TEST_F(BrowserTest, ImagesWithoutAUsableSizeOrWithTooFewPixelsAreLeftOut)
{
    {
        // The damaged images go into the scratch copy of the service's store, and must be
        // committed before the service starts and reads them.
        TRV_STORAGE own(u"p_store.t_t", TRV_OPEN_READ_WRITE);
        // Each row breaks one rule: 100 by 100 needs 10000 pixels and has 4, a width of 0, a
        // negative width whose product with the height matches 16 but for the sign, and 16 by 12
        // needs 192 and has 191, one too few.
        struct BAD
        {
            const TRV_ICHAR *name;
            std::int16_t width, height;
            int pixels;
        } bad[] = {{u"UIW_WINDOW", 100, 100, 4},
                   {u"object", 0, 5, 10},
                   {u"UI_ICON", -4, 4, 16},
                   {u"childDirectory", 16, 12, 191}};
        for (const BAD &b : bad)
        {
            const std::u16string path = std::u16string(u"~UI_BITMAP~") + b.name;
            TRV_STORED_OBJECT image(&own, path.c_str(), 4000, CREATE);
            // An image is stored as its width, its height and then one byte for each pixel.
            image.WriteInt16(b.width);
            image.WriteInt16(b.height);
            const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(b.pixels), 1);
            image.WriteBytes(pixels.data(), 1, b.pixels);
        }
        ASSERT_EQ(own.Commit(0), 0);
    }
    StartOnWorkFile();
    for (const TRV_ICHAR *name : {u"UIW_WINDOW", u"object", u"UI_ICON", u"childDirectory"})
    {
        const TWB_STORAGE_ICON *icon = nullptr;
        for (const TWB_STORAGE_ICON &row : storageIconTable)
            if (std::u16string(row.typeName) == name) icon = &row;
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->pixels, nullptr) << Narrow(name);
        EXPECT_EQ(icon->width, 0) << Narrow(name);
    }
    EXPECT_NE(storageIconTable[0].pixels, nullptr) << "the sound ones are read";
    // The object's picture was one of those refused, so the item is listed without an image
    // instead of being left out.
    EXPECT_EQ(Shown(service->objectList), (std::vector<SHOWN>{{u"ROOT_OBJECT", 0, 7003, u"(none)"}}));
}

TEST_F(BrowserTest, AGraphicsDisplayKeepsHandlesInsteadOfPixelsUntilTheServiceGoes)
{
    // Must be set before the service starts, because the screen is asked for handles as the images
    // are loaded.
    screen->makeHandles = true;
    StartOnWorkFile();
    EXPECT_EQ(screen->made, STORAGE_ICON_COUNT);
    for (const TWB_STORAGE_ICON &icon : storageIconTable)
    {
        EXPECT_EQ(icon.pixels, nullptr) << Narrow(icon.typeName);
        EXPECT_NE(icon.colorHandle, nullptr) << Narrow(icon.typeName);
    }
    auto *item = static_cast<TWB_STORAGE_ITEM *>(service->directoryList->first);
    // The first item at the root is the root itself, shown as the current directory, whose picture
    // is row 2 of the table.
    EXPECT_EQ(item->colorImage, storageIconTable[2].colorHandle);
    Choose(u"A"); // the items go and come: the shared handles stay
    EXPECT_EQ(screen->released, 0);
    delete service;
    // Cleared so that the fixture's destructor does not remove and delete the service a second
    // time.
    service = nullptr;
    EXPECT_EQ(screen->released, STORAGE_ICON_COUNT);
    // The table is global and outlives the service. A handle left in it would point at memory
    // already released.
    for (const TWB_STORAGE_ICON &icon : storageIconTable)
        EXPECT_EQ(icon.colorHandle, nullptr);
}

// ---------------------------------------------------------------------------------------
// DeleteStorageTree
// ---------------------------------------------------------------------------------------

TEST_F(BrowserTest, ADirectoryTreeIsDeletedWithEverythingInIt)
{
    WriteWorkFile();
    // No service is started here: the function needs only an open storage.
    TRV_STORAGE work(u"work.dat", TRV_OPEN_READ_WRITE);
    EXPECT_EQ(DeleteStorageTree(&work, u"~A"), 0);
    EXPECT_EQ(work.error, 0);
    EXPECT_FALSE(HasDirectory(work, u"~A"));
    TRV_STORED_OBJECT_VIEW gone(&work, u"~A~B~C~deep");
    EXPECT_NE(gone.error, 0);
    EXPECT_TRUE(HasDirectory(work, u"~UIW_WINDOW")) << "the rest stays";

    // A relative path from the current directory.
    ASSERT_EQ(work.ChangeDirectory(u"~UIW_WINDOW"), 0);
    // The directory is made by its full path but deleted by its bare name, which resolves only
    // because ~UIW_WINDOW is current.
    work.MakeDirectory(u"~UIW_WINDOW~SUB");
    EXPECT_EQ(DeleteStorageTree(&work, u"SUB"), 0);
    EXPECT_FALSE(HasDirectory(work, u"~UIW_WINDOW~SUB"));
}

TEST_F(BrowserTest, WhatIsNoDirectoryOfItsOwnIsNotDeleted)
{
    WriteWorkFile();
    TRV_STORAGE work(u"work.dat", TRV_OPEN_READ_WRITE);
    ASSERT_EQ(work.ChangeDirectory(u"~A~B"), 0);
    // From ~A~B some of these do lead to real directories: ~A~B~.. is ~A and C~. is C. They are
    // refused all the same, as are the root, a missing name, an object and an empty path.
    for (const TRV_ICHAR *path : {u"~NOWHERE", u"~ROOT_OBJECT", u"~", u".", u"..", u"~A~B~..", u"C~.", u""})
    {
        EXPECT_EQ(DeleteStorageTree(&work, path), -1) << Narrow(path);
        // The storage keeps its last error, so it is cleared to let each path start from the same
        // state.
        work.error = 0;
    }
    EXPECT_TRUE(HasDirectory(work, u"~A~B~C"));
    TRV_STORED_OBJECT_VIEW leaf(&work, u"~A~B~leaf");
    EXPECT_EQ(leaf.error, 0);
    TRV_STORED_OBJECT_VIEW root(&work, u"~ROOT_OBJECT");
    EXPECT_EQ(root.error, 0);
}

} // namespace

namespace
{

using namespace storage_fixture;

// Adds the way through the desktop to the browser tests: Run delivers events to the desktop, where
// Deliver hands them straight to the service, and Screen reads back what was drawn.
class BrowserScreenTest : public BrowserTest
{
protected:
    // Hands the queued events to the desktop, as the main loop does.
    void Run()
    {
        for (const UI_EVENT &event : DrainQueue(*input))
            desktop->HandleEvent(event);
    }
    // The screen's text, lines joined by line breaks.
    std::string Screen()
    {
        std::string shown;
        for (int line = 0; line < machine.host.Lines(); ++line)
        {
            for (int column = 0; column < machine.host.Columns(); ++column)
            {
                const unsigned char c = machine.host.Character(column, line);
                // Control codes and characters above ASCII, such as frame lines, become blanks, so
                // each cell stays one character wide and a name beside a frame has a space next to
                // it.
                shown += c < 0x20 || c >= 0x80 ? ' ' : static_cast<char>(c);
            }
            // The line break keeps a search from matching text that runs from the end of one row
            // into the next.
            shown += "\n";
        }
        return shown;
    }
};

// The dialog on the text display: its title by request, the directory browsed as it is
// (a '~' is no hot key there), the lists' items and the buttons.
TEST_F(BrowserScreenTest, TheDialogShowsOnTheTextDisplay)
{
    StartOnWorkFile();
    REQUESTOR editor(ID_WINDOW_EDITOR);
    Ask(editor, TWB_CMD_RESOURCE_DELETE);
    service->Query(TWB_QUERY_SHOW, nullptr);
    Run();
    std::string shown = Screen();
    // The blank after the tilde in the directory line proves that the path ends there.
    for (const char *text : {"Delete Resources", "Name:", "Directory: ~ ", "ROOT_OBJECT", "UIW_WINDOW",
                             "UI_ICON", "OK", "Cancel", "Help"})
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;

    Choose(u"A");
    Choose(u"B");
    Run();
    shown = Screen();
    // The blanks around C keep the search from being satisfied by the first letter of Cancel.
    for (const char *text : {"Directory: ~A~B ", "leaf", " C "})
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
    // The root's object must be gone from the screen as well as from the list, so the old contents
    // have been painted over.
    EXPECT_EQ(shown.find("ROOT_OBJECT"), std::string::npos) << shown;
}

} // namespace
