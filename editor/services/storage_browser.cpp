// The object browser of the storage service: its items, their shared images and user
// functions, filling the two lists, navigation, and the deletion of a directory tree.
//
// Sections:
//   storageIconTable and its images
//   TWB_STORAGE_ITEM
//   User functions
//   Filling the browser
//   Navigation
//   DeleteStorageTree
#include "editor/services/storage_service.hpp"

#include "editor/services/filled_unsorted.hpp"
#include "editor/shell/service_protocol.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/query_codes.hpp"

#include <algorithm>
#include <memory>
#include <vector>

// ---------------------------------------------------------------------------------------
// storageIconTable and its images
// ---------------------------------------------------------------------------------------

TWB_STORAGE_ICON storageIconTable[STORAGE_ICON_COUNT] = {
    {u"parentDirectory", 0, 0, nullptr, nullptr, nullptr, TWB_PathItemFunction},
    {u"childDirectory", 0, 0, nullptr, nullptr, nullptr, TWB_DirectoryItemFunction},
    {u"currentDirectory", 0, 0, nullptr, nullptr, nullptr, nullptr},
    {u"UIW_WINDOW", 0, 0, nullptr, nullptr, nullptr, TWB_ObjectItemFunction},
    {u"UI_BITMAP", 0, 0, nullptr, nullptr, nullptr, TWB_ObjectItemFunction},
    {u"UI_MOUSE", 0, 0, nullptr, nullptr, nullptr, TWB_ObjectItemFunction},
    {u"UI_ICON", 0, 0, nullptr, nullptr, nullptr, TWB_ObjectItemFunction},
    {u"UI_HELP", 0, 0, nullptr, nullptr, nullptr, TWB_ObjectItemFunction},
    {u"UI_MESSAGE", 0, 0, nullptr, nullptr, nullptr, TWB_ObjectItemFunction},
    {u"object", 0, 0, nullptr, nullptr, nullptr, TWB_ObjectItemFunction},
};

namespace
{

// The images are read on the first item made and released with the service.
bool ImagesRead()
{
    for (const TWB_STORAGE_ICON &icon : storageIconTable)
        if (icon.pixels || icon.colorHandle || icon.monoHandle) return true;
    return false;
}

// Reads every image of the table from the service's file: one the reader refuses (not a
// positive size, shorter than it says, damaged) is left out and its items show text
// alone.
void ReadImages()
{
    static bool reading = false;
    TRV_STORAGE_VIEW *file = TWB_STORAGE_SERVICE::serviceFileCache;
    if (reading || !file || ImagesRead()) return;
    reading = true;
    for (TWB_STORAGE_ICON &icon : storageIconTable)
        TWB_ReadItemIcon(file, icon);
    file->ChangeDirectory(u"~");
    reading = false;
}

const TWB_STORAGE_ICON &IconOf(const TRV_ICHAR *typeName)
{
    for (const TWB_STORAGE_ICON &icon : storageIconTable)
        if (typeName && CompareNoCase(icon.typeName, typeName) == 0) return icon;
    return storageIconTable[STORAGE_ICON_COUNT - 1];
}

} // namespace

// ---------------------------------------------------------------------------------------
// TWB_STORAGE_ITEM
// ---------------------------------------------------------------------------------------

TWB_STORAGE_ITEM::TWB_STORAGE_ITEM(std::int16_t indent, const TRV_ICHAR *text, const TRV_ICHAR *typeName,
                                   std::uint16_t objectFlags)
    : UIW_BUTTON(indent, 0, ITEM_WIDTH, text, ITEM_BUTTON_FLAGS, objectFlags, nullptr, 0)
{
    ReadImages();
    // A name's '&' is part of it, no hot-key mark.
    font |= FONT_HOT_KEYS_AS_TEXT;
    const TWB_STORAGE_ICON &icon = IconOf(typeName);
    bitmapWidth = icon.width;
    bitmapHeight = icon.height;
    bitmapArray = icon.pixels;
    colorImage = icon.colorHandle;
    monoImage = icon.monoHandle;
    userCallback = icon.userFunction;
}

TWB_STORAGE_ITEM::~TWB_STORAGE_ITEM()
{
    // The table's images are every item's: only handles the button made itself go with it.
    for (const TWB_STORAGE_ICON &icon : storageIconTable)
    {
        if (colorImage && colorImage == icon.colorHandle) colorImage = nullptr;
        if (monoImage && monoImage == icon.monoHandle) monoImage = nullptr;
        if (bitmapArray && bitmapArray == icon.pixels) bitmapArray = nullptr;
    }
}

EVENT_TYPE TWB_STORAGE_ITEM::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const bool root = display && display->textMode && !(text && text[0]);
    return TWB_DrawListLine(*this, event, ccode, root ? u"~" : nullptr);
}

// ---------------------------------------------------------------------------------------
// User functions
// ---------------------------------------------------------------------------------------

namespace
{

bool Chooses(EVENT_TYPE ccode)
{
    return ccode == ACT_ACTIVATE || ccode == ACT_DOUBLE_CLICK;
}

void Post(UI_EVENT &event, EVENT_TYPE type, void *payload)
{
    event.eventType = type;
    event.hardwareCode = 0;
    event.modifierFlags = 0;
    event.detail = {};
    event.detail.payload = payload;
    if (UI_WINDOW_OBJECT::inputManager) UI_WINDOW_OBJECT::inputManager->PostEvent(event, POST_AT_BACK);
}

} // namespace

EVENT_TYPE TWB_PathItemFunction(UI_WINDOW_OBJECT *item, UI_EVENT &event, EVENT_TYPE ccode)
{
    if (Chooses(ccode)) Post(event, TWB_CMD_BROWSE_PATH, item);
    return ccode;
}

EVENT_TYPE TWB_DirectoryItemFunction(UI_WINDOW_OBJECT *item, UI_EVENT &event, EVENT_TYPE ccode)
{
    if (Chooses(ccode)) Post(event, TWB_CMD_BROWSE_DIRECTORY, item);
    return ccode;
}

EVENT_TYPE TWB_ObjectItemFunction(UI_WINDOW_OBJECT *item, UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!item || !Chooses(ccode)) return ccode;
    Post(event, TWB_CMD_BROWSE_OBJECT, item->Query(QUERY_GET_TEXT, nullptr));
    if (ccode == ACT_DOUBLE_CLICK) Post(event, TWB_CMD_OK, nullptr);
    return ccode;
}

EVENT_TYPE TWB_STORAGE_SERVICE::ObjectNameCallback(UI_WINDOW_OBJECT *, UI_EVENT &event, EVENT_TYPE ccode)
{
    if (ccode == ACT_ACTIVATE) Post(event, TWB_CMD_OK, nullptr);
    return 0;
}

std::int16_t TWB_STORAGE_SERVICE::DirectoryCompare(UI_LIST_NODE *existing, UI_LIST_NODE *node)
{
    const auto *a = static_cast<UI_WINDOW_OBJECT *>(existing);
    const auto *b = static_cast<UI_WINDOW_OBJECT *>(node);
    if (a && b && a->appFlags != b->appFlags) return a->appFlags < b->appFlags ? -1 : 1;
    return UIW_WINDOW::CompareText(existing, node);
}

// ---------------------------------------------------------------------------------------
// Filling the browser
// ---------------------------------------------------------------------------------------

namespace
{

UI_WINDOW_OBJECT *MakeItem(std::size_t indent, const std::u16string &text, const TRV_ICHAR *typeName,
                           std::uint16_t objectFlags, std::uint16_t order)
{
    auto *item = new TWB_STORAGE_ITEM(static_cast<std::int16_t>(indent), text.c_str(), typeName, objectFlags);
    item->appFlags = order;
    return item;
}

// An entry of the directory browsed: its name, the key its name collates by, and whether
// it is shown as a directory.
struct BROWSED_ENTRY
{
    std::u16string name;
    std::u16string key;
    bool directory;
};

// The entries of the file's current directory but "." and "..", in the directory's order.
// With the browse lock every entry is an object.
std::vector<BROWSED_ENTRY> BrowsedEntries(TRV_STORAGE *file, bool browseLock)
{
    // Each entry is answered from the records read once: its inode tells a directory.
    std::vector<BROWSED_ENTRY> entries;
    std::unique_ptr<TRV_DIRECTORY_LISTING> listing(file ? file->OpenDirectory(u".") : nullptr);
    for (const TRV_DIRECTORY_RECORD *entry = listing ? listing->NextEntry() : nullptr; entry;
         entry = listing->NextEntry())
    {
        if (IsDotName(entry->name)) continue;
        // A longer key (a code page of two bytes a character) is cut: the keys only spare
        // the lists' sort its work, and it puts every item where it belongs.
        TRV_ICHAR key[TRV_MAX_NAME_LENGTH + 1];
        TransformForCollation(key, entry->name, TRV_MAX_NAME_LENGTH + 1);
        entries.push_back({entry->name, key, !browseLock && file->IsDirectoryEntry(*entry)});
    }
    return entries;
}

// The entries in the order of their names as the lists compare them, each name collated
// once: the lists' sort then finds them in order, at one compare each, where a compare
// collates both names again.
std::vector<const BROWSED_ENTRY *> ByName(const std::vector<BROWSED_ENTRY> &entries)
{
    std::vector<const BROWSED_ENTRY *> order;
    order.reserve(entries.size());
    for (const BROWSED_ENTRY &entry : entries)
        order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(),
                     [](const BROWSED_ENTRY *a, const BROWSED_ENTRY *b) { return a->key < b->key; });
    return order;
}

} // namespace

void TWB_STORAGE_SERVICE::FillBrowser()
{
    if (!directoryList || !objectList) return;
    TRV_STORAGE_VIEW *storage = defaultStorage;
    defaultStorage = serviceFileCache;
    directoryList->DeleteAll();
    objectList->DeleteAll();
    const TWB_FILLED_UNSORTED directories(*directoryList), objects(*objectList);
    const std::uint16_t itemFlags = browseLock ? OBJF_NON_SELECTABLE : 0;

    // Each '~' ends a component of the path: the root's is the empty text before the
    // first. What follows the last '~' is the current directory.
    std::size_t position = 0;
    std::u16string current;
    if (currentPath != u"~")
    {
        std::size_t start = 0;
        for (std::size_t at = 0; at < currentPath.size(); ++at)
        {
            if (currentPath[at] != u'~') continue;
            directoryList->AddObject(MakeItem(position, currentPath.substr(start, at - start),
                                              u"parentDirectory", itemFlags,
                                              static_cast<std::uint16_t>(PATH_ORDER + position)));
            ++position;
            start = at + 1;
        }
        current = currentPath.substr(start);
    }
    directoryList->AddObject(MakeItem(position, current, u"currentDirectory", itemFlags,
                                      static_cast<std::uint16_t>(PATH_ORDER + position)));
    ++position;

    const std::u16string objectType = current.empty() ? u"object" : current;
    const std::vector<BROWSED_ENTRY> entries = BrowsedEntries(openFile, browseLock != 0);
    for (const BROWSED_ENTRY *entry : ByName(entries))
    {
        if (!entry->directory)
            objectList->AddObject(MakeItem(0, entry->name, objectType.c_str(), 0,
                                           static_cast<std::uint16_t>(OBJECT_ORDER + position)));
        else
            directoryList->AddObject(MakeItem(position, entry->name, u"childDirectory", itemFlags,
                                              static_cast<std::uint16_t>(PATH_ORDER + position)));
    }
    defaultStorage = storage;
}

// ---------------------------------------------------------------------------------------
// Navigation
// ---------------------------------------------------------------------------------------

void TWB_STORAGE_SERVICE::Navigate(EVENT_TYPE code, const UI_WINDOW_OBJECT *item)
{
    if (!directoryList || !item) return;
    const UI_USER_CALLBACK kind =
        code == TWB_CMD_BROWSE_PATH ? TWB_PathItemFunction : TWB_DirectoryItemFunction;
    // The event may have waited in the queue while the browser was refilled: only an
    // item still in the list is looked at.
    std::vector<std::u16string> pathTexts; // of the path items up to the chosen one
    std::u16string chosenText;
    bool found = false;
    for (UI_LIST_NODE *node = directoryList->first; node; node = node->next)
    {
        auto *entry = static_cast<UI_WINDOW_OBJECT *>(node);
        const auto *text = static_cast<const TRV_ICHAR *>(entry->Query(QUERY_GET_TEXT, nullptr));
        if (entry->userCallback == TWB_PathItemFunction) pathTexts.emplace_back(text ? text : u"");
        if (entry != item) continue;
        found = entry->userCallback == kind;
        chosenText = text ? text : u"";
        break;
    }
    if (!found) return;

    if (code == TWB_CMD_BROWSE_PATH)
    {
        currentPath = u"~";
        for (std::size_t i = 1; i < pathTexts.size(); ++i)
            currentPath += (i > 1 ? u"~" : u"") + pathTexts[i];
    }
    else
    {
        if (currentPath != u"~") currentPath += u"~";
        currentPath += chosenText;
    }

    TWB_WaitPointer(true);
    if (openFile && openFile->ChangeDirectory(currentPath.c_str()) == 0)
    {
        ShowPath();
        FillBrowser();
    }
    else
        BrowseCurrentDirectory(); // the directory went meanwhile: the browser shows where the file is
    directoryList->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    objectList->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    TWB_WaitPointer(false);
}

// ---------------------------------------------------------------------------------------
// DeleteStorageTree
// ---------------------------------------------------------------------------------------

int DeleteStorageTree(TRV_STORAGE *storage, const TRV_ICHAR *path)
{
    if (!storage || !path) return -1;
    // The last level names the directory: never the root, "." or "..", which would take
    // a directory above the one meant.
    const std::u16string_view whole(path);
    const std::size_t cut = whole.rfind(u'~');
    const std::u16string_view leaf = cut == std::u16string_view::npos ? whole : whole.substr(cut + 1);
    if (leaf.empty() || IsDotName(leaf)) return -1;

    std::vector<std::u16string> names;
    {
        std::unique_ptr<TRV_DIRECTORY_LISTING> listing(storage->OpenDirectory(path));
        if (!listing) return -1;
        while (const TRV_DIRECTORY_RECORD *record = listing->NextEntry())
            if (!IsDotName(record->name)) names.emplace_back(record->name);
    }
    for (const std::u16string &name : names)
    {
        // A name no path can reach cannot be deleted: the directory then stays.
        if (!IsStorableName(name)) return -1;
        const std::u16string entry = std::u16string(whole) + u"~" + name;
        if (DeleteStorageTree(storage, entry.c_str()) != 0 && storage->DeleteEntry(entry.c_str()) != 0)
            return -1;
    }
    const int removed = storage->RemoveDirectory(path);
    storage->error = 0;
    return removed == 0 ? 0 : -1;
}
