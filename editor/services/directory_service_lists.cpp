// The file dialog's lists: the items and their shared images, the items' user functions,
// the compare function of the directory list, filling the drive, directory and file
// lists, and choosing a drive or a directory.
//
// Sections:
//   The items' table and images
//   TWB_DIRECTORY_ITEM
//   User functions
//   Filling the lists
//   Choosing a drive or a directory
#include "editor/services/directory_service.hpp"

#include "editor/services/filled_unsorted.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/shell/service_protocol.hpp"
#include "foundation/storage/path_names.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/message_window.hpp"
#include "kernel/window/query_codes.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// The texts that posted events carry: they stay valid after the item that posted one is
// gone with a refilled list.
std::u16string postedPath;
// Shared by the child, drive, file and filter functions. Each assignment replaces the text an
// earlier event points to, so a payload holds only until the next of these posts.
std::u16string postedText;

// Puts the event behind those already waiting, so a list is not emptied while one of its items is
// still inside its user function. The event carries the pointer, so the text must outlive this
// call; without an input manager nothing is posted.
void Post(EVENT_TYPE type, const TRV_ICHAR *payload = nullptr)
{
    if (!UI_WINDOW_OBJECT::inputManager) return;
    UI_EVENT event(type, 0);
    event.detail.payload = const_cast<TRV_ICHAR *>(payload);
    UI_WINDOW_OBJECT::inputManager->PostEvent(event, POST_AT_BACK);
}

// Lets an item of the path, directory or file kind react to a single choice as well as to a second
// quick click.
bool Chosen(EVENT_TYPE ccode)
{
    return ccode == ACT_ACTIVATE || ccode == ACT_DOUBLE_CLICK;
}

// Posts the whole path from the root, because a parent's name alone would be looked up below the
// current directory. In edit mode the item does nothing and answers 0.
EVENT_TYPE PathItemFunction(UI_WINDOW_OBJECT *object, UI_EVENT &, EVENT_TYPE ccode)
{
    if (!Chosen(ccode) || (object->status & OBJS_EDIT_MODE)) return 0;
    postedPath = TWB_DIRECTORY_SERVICE::PathUpTo(object);
    Post(TWB_CMD_DIRECTORY_CHOSEN, postedPath.c_str());
    return ccode;
}

// Posts the bare name; DirectoryChosen resolves it against the current directory, of which this
// item is a child.
EVENT_TYPE ChildItemFunction(UI_WINDOW_OBJECT *object, UI_EVENT &, EVENT_TYPE ccode)
{
    if (!Chosen(ccode) || (object->status & OBJS_EDIT_MODE)) return 0;
    postedText = TWB_TextOf(object);
    Post(TWB_CMD_DIRECTORY_CHOSEN, postedText.c_str());
    return ccode;
}

// Reacts to ACT_ACTIVATE alone, so the second click of a double click does not ask for the drive
// again.
EVENT_TYPE DriveItemFunction(UI_WINDOW_OBJECT *object, UI_EVENT &, EVENT_TYPE ccode)
{
    if (ccode != ACT_ACTIVATE || (object->status & OBJS_EDIT_MODE)) return 0;
    postedText = TWB_TextOf(object);
    Post(TWB_CMD_DRIVE_CHOSEN, postedText.c_str());
    return ccode;
}

EVENT_TYPE FileItemFunction(UI_WINDOW_OBJECT *object, UI_EVENT &, EVENT_TYPE ccode)
{
    if (!Chosen(ccode) || (object->status & OBJS_EDIT_MODE)) return 0;
    postedText = TWB_TextOf(object);
    Post(TWB_CMD_FILE_CHOSEN, postedText.c_str());
    // OK goes into the queue after the file's name, so the choice is handled before the request is
    // answered. It carries no payload and leaves postedText as the first event needs it.
    if (ccode == ACT_DOUBLE_CLICK) Post(TWB_CMD_OK);
    return ccode;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The items' table and images
// ---------------------------------------------------------------------------------------

TWB_DIRECTORY_ICON TWB_DIRECTORY_SERVICE::directoryIconTable[] = {
    {u"parentDirectory", 0, 0, nullptr, nullptr, nullptr, PathItemFunction},
    {u"childDirectory", 0, 0, nullptr, nullptr, nullptr, ChildItemFunction},
    {u"currentDirectory", 0, 0, nullptr, nullptr, nullptr, nullptr},
    {u"hardDrive", 0, 0, nullptr, nullptr, nullptr, DriveItemFunction},
    {u"networkDrive", 0, 0, nullptr, nullptr, nullptr, DriveItemFunction},
    {u"softDrive", 0, 0, nullptr, nullptr, nullptr, DriveItemFunction},
    {u"file", 0, 0, nullptr, nullptr, nullptr, FileItemFunction},
};
static_assert(std::size(TWB_DIRECTORY_SERVICE::directoryIconTable) == TWB_DIRECTORY_SERVICE::ICON_ROWS,
              "one row per kind of item");

namespace
{

// Tells that loading was tried, not that it succeeded.
bool iconsLoaded = false;

} // namespace

// Called by each item's constructor, but only the first call after a release reads anything. The
// flag is set before the file is examined, so with no file, or one in error, the rows stay without
// images and later items do not try again until ReleaseIcons has run.
void TWB_DIRECTORY_SERVICE::LoadIcons()
{
    if (iconsLoaded) return;
    iconsLoaded = true;
    TRV_STORAGE_VIEW *file = serviceFileCache;
    if (!file || file->error != 0) return;
    for (TWB_DIRECTORY_ICON &row : directoryIconTable)
        TWB_ReadItemIcon(file, row);
    // Sets the file's current directory to "~" after the reading, so that later reads do not
    // depend on where the last image was found.
    file->ChangeDirectory(u"~");
}

void TWB_DIRECTORY_SERVICE::ReleaseIcons()
{
    for (TWB_DIRECTORY_ICON &row : directoryIconTable)
        TWB_ReleaseItemIcon(row);
    // Lets the first item of the next dialog read the images anew.
    iconsLoaded = false;
}

// ---------------------------------------------------------------------------------------
// TWB_DIRECTORY_ITEM
// ---------------------------------------------------------------------------------------

namespace
{

// Answers with a row of the static table, not a copy, so an item can keep the pointer. A null or
// unknown name gets the last row; "file" must therefore stay last in directoryIconTable.
const TWB_DIRECTORY_ICON *IconOf(const TRV_ICHAR *typeName)
{
    for (const TWB_DIRECTORY_ICON &row : TWB_DIRECTORY_SERVICE::directoryIconTable)
        if (typeName && CompareNoCase(row.typeName, typeName) == 0) return &row;
    return &TWB_DIRECTORY_SERVICE::directoryIconTable[TWB_DIRECTORY_SERVICE::ICON_ROWS - 1];
}

} // namespace

TWB_DIRECTORY_ITEM::TWB_DIRECTORY_ITEM(std::int16_t indent, const TRV_ICHAR *text, const TRV_ICHAR *typeName)
    : UIW_BUTTON(indent, 0, WIDTH, text, BUTTON_FLAGS, 0, nullptr, 0), icon(IconOf(typeName))
{
    // Must come before the row's fields are copied below: for the first item it is this call that
    // fills them. The icon pointer set earlier stays right, as the rows are filled in place.
    TWB_DIRECTORY_SERVICE::LoadIcons();
    // A name's '&' or '~' is part of it, no hot-key mark.
    font |= FONT_HOT_KEYS_AS_TEXT;
    bitmapWidth = icon->width;
    bitmapHeight = icon->height;
    bitmapArray = icon->pixels;
    colorImage = icon->colorHandle;
    monoImage = icon->monoHandle;
    userCallback = icon->userFunction;
}

// The button's own destructor runs after this body. Whatever belongs to the row is cleared here so
// that the button cannot release an image other items still use; a handle that differs from the
// row's is this item's own and is left to the button.
TWB_DIRECTORY_ITEM::~TWB_DIRECTORY_ITEM()
{
    bitmapArray = nullptr;
    if (colorImage == icon->colorHandle) colorImage = nullptr;
    if (monoImage == icon->monoHandle) monoImage = nullptr;
}

EVENT_TYPE TWB_DIRECTORY_ITEM::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    return TWB_DrawListLine(*this, event, ccode);
}

// ---------------------------------------------------------------------------------------
// User functions
// ---------------------------------------------------------------------------------------

std::u16string TWB_DIRECTORY_SERVICE::PathUpTo(UI_WINDOW_OBJECT *item)
{
    std::u16string path;
    auto *list = dynamic_cast<UIW_WINDOW *>(item->parent);
    // Walks the list from its first item and joins the texts of the path items, stopping at item.
    // With "/", "home", "docs" and "work" in the list, the item "docs" gives "/home/docs". This
    // relies on the path items standing in order from the root down. An item without a parent
    // window gives just its own text.
    for (UI_LIST_NODE *node = list ? list->first : item; node; node = node->next)
    {
        auto *object = static_cast<UI_WINDOW_OBJECT *>(node);
        // Directories below the current one have no application flags and are passed over, unless
        // the one asked for is itself such an item.
        if (!object->appFlags && object != item) continue;
        path = TRV_PATH_NAMES::JoinPath(path, TWB_TextOf(object));
        if (object == item) break;
    }
    return path;
}

std::int16_t TWB_DIRECTORY_SERVICE::DirectoryCompare(UI_LIST_NODE *existing, UI_LIST_NODE *node)
{
    const auto *a = static_cast<UI_WINDOW_OBJECT *>(existing);
    const auto *b = static_cast<UI_WINDOW_OBJECT *>(node);
    if (a->appFlags && !b->appFlags) return -1;
    if (!a->appFlags && b->appFlags) return 1;
    // Two path items compare as equal, whatever their texts: sorting them by name would break the
    // order from the root down that PathUpTo depends on.
    if (a->appFlags && b->appFlags) return 0;
    return UIW_WINDOW::CompareText(existing, node);
}

// Posts OK without a text, as the name is taken from the name field when OK is handled.
EVENT_TYPE TWB_DIRECTORY_SERVICE::FilenameCallback(UI_WINDOW_OBJECT *object, UI_EVENT &, EVENT_TYPE ccode)
{
    if (ccode != ACT_ACTIVATE || (object->status & OBJS_EDIT_MODE)) return 0;
    Post(TWB_CMD_OK);
    return ccode;
}

EVENT_TYPE TWB_DIRECTORY_SERVICE::FilterCallback(UI_WINDOW_OBJECT *object, UI_EVENT &, EVENT_TYPE ccode)
{
    if (ccode != ACT_ACTIVATE || (object->status & OBJS_EDIT_MODE)) return 0;
    // Copied before posting, so the event does not point into the field, whose text can change
    // before the event is handled.
    postedText = TWB_TextOf(object);
    Post(TWB_CMD_FILTER_CHANGED, postedText.c_str());
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Filling the lists
// ---------------------------------------------------------------------------------------

namespace
{

// Adds through the list's event handling. FillDrives and DriveChosen also pass an item that is
// already in the list, which makes it the current one.
void Add(UIW_WINDOW *list, UI_WINDOW_OBJECT *item)
{
    UI_EVENT event(SYS_ADD_OBJECT, 0);
    event.detail.payload = item;
    list->HandleEvent(event);
}

// A list not yet on the screen has no screenId; this is so when the lists are filled while the
// dialog is being built, and a repaint would have nowhere to go.
void RepaintWhenShown(UIW_WINDOW *list)
{
    if (list->screenId) list->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// The names must match type names in directoryIconTable. One that does not would get the "file"
// row, and choosing the drive would then post a file name.
const TRV_ICHAR *DriveType(std::uint16_t kind)
{
    if (kind == DIRECTORY_REMOTE_DRIVE) return u"networkDrive";
    if (kind == DIRECTORY_REMOVABLE_DRIVE) return u"softDrive";
    return u"hardDrive";
}

} // namespace

// Deletes the items, so pointers to them and to their texts are invalid afterwards. The answer is
// null when the field is missing or is no window, and the fill methods then return before they
// touch defaultStorage.
UIW_WINDOW *TWB_DIRECTORY_SERVICE::EmptyList(std::uint16_t numberId)
{
    auto *list = dynamic_cast<UIW_WINDOW *>(Field(numberId));
    if (list) list->Query(QUERY_DELETE_CHILDREN, nullptr);
    return list;
}

void TWB_DIRECTORY_SERVICE::FillDrives()
{
    UIW_WINDOW *list = EmptyList(DRIVE_LIST);
    if (!list) return;
    TRV_STORAGE_VIEW *storage = defaultStorage;
    // The items are made and added with the service's file as default storage. The former one is
    // put back before the method ends, since defaultStorage is not the dialog's alone.
    defaultStorage = serviceFileCache;
    UI_WINDOW_OBJECT *current = nullptr;
    for (std::int16_t drive = 0; drive < 26; ++drive)
    {
        const std::uint16_t kind = DriveKind(drive);
        if (!kind) continue;
        auto *item = new TWB_DIRECTORY_ITEM(0, DriveText(drive).c_str(), DriveType(kind));
        // The id lets DriveChosen find the item again: drive 2 gets 10102.
        item->SetNumberId(static_cast<std::uint16_t>(DRIVE_ITEM_BASE + drive));
        Add(list, item);
        if (drive == currentDrive) current = item;
    }
    // Done after the loop, because each added item could otherwise take the place of the current
    // one.
    if (current) Add(list, current);
    defaultStorage = storage;
    RepaintWhenShown(list);
}

void TWB_DIRECTORY_SERVICE::FillDirectories()
{
    UIW_WINDOW *list = EmptyList(DIRECTORY_LIST);
    if (!list) return;
    TRV_STORAGE_VIEW *storage = defaultStorage;
    defaultStorage = serviceFileCache;

    // The path: the root, then each directory down to the current one.
    const TRV_ICHAR separator = TRV_CHARACTER_MAP::Global()->separator;
    // The current directory is cut into one text per path item: "/home/docs" gives "/", "home" and
    // "docs", shown at indents 0, 1 and 2, with the directories found below at indent 3. For "/"
    // alone the root is the only item and also the current directory. An empty currentDirectory
    // gives no path items, and the names found start at indent 0.
    std::vector<std::u16string> components;
    std::size_t start = 0;
    if (!currentDirectory.empty() && currentDirectory[0] == separator)
    {
        components.emplace_back(1, separator);
        start = 1;
    }
    while (start < currentDirectory.size())
    {
        // After the last separator find answers npos, the largest value, which min brings down to
        // the length of the text. The test below skips the empty piece that a doubled or trailing
        // separator would give.
        const std::size_t end = std::min(currentDirectory.find(separator, start), currentDirectory.size());
        if (end > start) components.push_back(currentDirectory.substr(start, end - start));
        start = end + 1;
    }
    const auto pathItems = static_cast<std::int16_t>(components.size());
    for (std::int16_t i = 0; i < pathItems; ++i)
    {
        const bool last = i == pathItems - 1;
        // The last item gets the row without a user function: choosing the directory that is
        // already current posts nothing.
        auto *item = new TWB_DIRECTORY_ITEM(i, components[static_cast<std::size_t>(i)].c_str(),
                                            last ? u"currentDirectory" : u"parentDirectory");
        // Set before Add, because DirectoryCompare tells the path from the directories below it by
        // these flags alone.
        item->appFlags = PATH_ITEM_FLAGS;
        Add(list, item);
        if (last)
        {
            item->status |= OBJS_CURRENT | OBJS_SELECTED;
            list->current = item;
        }
    }

    // The directories come in the order found and are sorted once, after the path.
    {
        // Lives only for this block, so that the sorting is over before the list is repainted
        // below.
        const TWB_FILLED_UNSORTED filling(*list);
        DIRECTORY_ENTRY entry;
        // By DOS's rules "*.*" also matches names without a '.'. The entries "." and ".." are left
        // out, since the path items already lead upwards.
        for (bool found = FindFirst(entry, u"*.*"); found; found = FindNext(entry))
            if (entry.kind == DIRECTORY_SUBDIRECTORY && entry.name != u"." && entry.name != u"..")
                Add(list, new TWB_DIRECTORY_ITEM(pathItems, entry.name.c_str(), u"childDirectory"));
    }

    defaultStorage = storage;
    RepaintWhenShown(list);
}

void TWB_DIRECTORY_SERVICE::FillFiles()
{
    UIW_WINDOW *list = EmptyList(FILE_LIST);
    if (!list) return;
    TRV_STORAGE_VIEW *storage = defaultStorage;
    defaultStorage = serviceFileCache;
    UI_WINDOW_OBJECT *filter = Field(FILTER_FIELD);
    const std::u16string pattern = filter ? TWB_TextOf(filter) : u"*";
    DIRECTORY_ENTRY entry;
    // All names are asked for and the filter is applied here, so a match follows WildcardCompare,
    // where 0 means it fits, and not DOS's pattern rules. Without a filter field the pattern "*"
    // is used.
    for (bool found = FindFirst(entry, u"*.*"); found; found = FindNext(entry))
        if (entry.kind == DIRECTORY_FILE && WildcardCompare(entry.name.c_str(), pattern.c_str()) == 0)
            Add(list, new TWB_DIRECTORY_ITEM(0, entry.name.c_str(), u"file"));
    defaultStorage = storage;
    RepaintWhenShown(list);
}

// ---------------------------------------------------------------------------------------
// Choosing a drive or a directory
// ---------------------------------------------------------------------------------------

void TWB_DIRECTORY_SERVICE::ShowCurrentDirectory()
{
    // Drive and directory are read back instead of taken from what was chosen, so the fields hold
    // what is really current. This must come before the lists are filled: FillDirectories builds
    // its path items from currentDirectory. If the directory cannot be read, the path field is
    // emptied.
    currentDrive = CurrentDrive();
    if (!OsCurrentDirectory(currentDirectory)) currentDirectory.clear();
    if (UI_WINDOW_OBJECT *path = Field(PATH_FIELD)) path->Query(QUERY_SET_TEXT, currentDirectory.data());
    FillDirectories();
    FillFiles();
}

EVENT_TYPE TWB_DIRECTORY_SERVICE::DriveChosen(const TRV_ICHAR *text)
{
    // A copy, because text may lie in postedText, which another item's function can overwrite
    // while the question below is open.
    const std::u16string driveText = text ? text : u"";
    const std::int16_t drive = DriveOfText(driveText.c_str());
    if (drive < 0) return TWB_CMD_DRIVE_CHOSEN;
    TWB_WaitPointer(true);
    // Each Retry selects the drive afresh. SelectDrive has already gone back to the previous drive
    // when it fails, so Cancel has nothing to undo in DOS. The wait pointer is taken away while
    // the question is open and put back for the next try.
    while (!SelectDrive(drive))
    {
        TWB_WaitPointer(false);
        SpeakerTone();
        TWB_MESSAGE_WINDOW question(RequestTitle().c_str(), nullptr, MSGWIN_RETRY | MSGWIN_CANCEL,
                                    MSGWIN_CANCEL, u"%s",
                                    Message(MSG_DRIVE_NOT_READY, driveText.c_str()).c_str());
        // Any answer but Retry counts as Cancel, including closing the question in another way.
        if (question.RunModal() != MSGWIN_REPLY_RETRY)
        {
            // The drive list shows the drive that is still current.
            auto *list = dynamic_cast<UIW_WINDOW *>(Field(DRIVE_LIST));
            // currentDrive still names the previous drive, since only ShowCurrentDirectory changes
            // it after construction in these steps.
            std::uint16_t id = static_cast<std::uint16_t>(DRIVE_ITEM_BASE + currentDrive);
            auto *item =
                list ? static_cast<UI_WINDOW_OBJECT *>(list->Query(QUERY_FIND_NUMBER_ID, &id)) : nullptr;
            if (item) Add(list, item);
            return TWB_CMD_DRIVE_CHOSEN;
        }
        TWB_WaitPointer(true);
    }
    ShowCurrentDirectory();
    TWB_WaitPointer(false);
    return TWB_CMD_DRIVE_CHOSEN;
}

EVENT_TYPE TWB_DIRECTORY_SERVICE::DirectoryChosen(const TRV_ICHAR *path)
{
    // The path may be a text of the list that is refilled below.
    const std::u16string target = path ? path : u"";
    // An empty path or a refused change leaves fields and lists untouched. The result is the same
    // code as after a success, so it does not tell the caller whether the directory changed.
    if (target.empty() || OsChangeDirectory(target.c_str()) != 0) return TWB_CMD_DIRECTORY_CHOSEN;
    TWB_WaitPointer(true);
    ShowCurrentDirectory();
    TWB_WaitPointer(false);
    return TWB_CMD_DIRECTORY_CHOSEN;
}
