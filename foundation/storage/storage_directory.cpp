// Directories of a storage: walking '~' paths, the current directory, name and id
// searches, directory listings, and the indexes of directories.
//
// Sections:
//   [1] Paths
//   [2] The current directory
//   [3] Searches
//   [4] Listings and record parsing
//   [5] Directory indexes
//   [6] Damaged directories
#include "foundation/storage/storage.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

// [1] Paths -------------------------------------------------------------------------------

void TRV_STORAGE_VIEW::DropDirectory(TRV_STORED_OBJECT_VIEW *directoryObject)
{
    if (!directoryObject || directoryObject == currentDirectory) return;
    if (spareObject)
    {
        delete directoryObject;
        return;
    }
    directoryObject->Clear();
    spareObject = directoryObject;
}

TRV_STORED_OBJECT_VIEW *TRV_STORAGE_VIEW::WalkPath(const TRV_ICHAR *path, bool stopBeforeLast)
{
    if (!path || !*path || !currentDirectory) return nullptr;
    std::u16string_view walk(path);
    if (stopBeforeLast)
    {
        const std::size_t cut = walk.rfind(u'~');
        if (cut == std::u16string_view::npos) return nullptr; // the current directory
        walk = walk.substr(0, cut == 0 ? 1 : cut);
    }
    TRV_STORED_OBJECT_VIEW *at = currentDirectory;
    std::size_t start = 0;
    for (;;)
    {
        std::size_t end = walk.find(u'~', start);
        if (end == std::u16string_view::npos) end = walk.size();
        const std::u16string_view component = walk.substr(start, end - start);
        if (component.empty())
        {
            // A trailing '~' is ignored; an empty component elsewhere restarts at the root.
            if (end == walk.size() && start > 0) break;
            TRV_OPEN_INODE *entry = at->OpenInodeEntry();
            if (!entry || entry->inode != TRV_ROOT_INODE)
            {
                TRV_STORED_OBJECT_VIEW *root = OpenInodeObject(TRV_ROOT_INODE, at->flags, nullptr);
                DropDirectory(at);
                if (!root) return nullptr;
                at = root;
            }
        }
        else
        {
            TRV_DIRECTORY_RECORD record;
            if (!at->FindName(component) || at->ReadDirEntry(record) <= 0)
            {
                DropDirectory(at);
                return nullptr;
            }
            TRV_STORED_OBJECT_VIEW *next = OpenInodeObject(record.inode, at->flags, &record);
            DropDirectory(at);
            if (!next) return nullptr;
            at = next;
            TRV_OPEN_INODE *entry = at->OpenInodeEntry();
            if (!entry || !entry->record.IsDirectory())
            {
                DropDirectory(at);
                return nullptr;
            }
        }
        if (end == walk.size()) break;
        start = end + 1;
    }
    return at;
}

bool TRV_STORAGE_VIEW::ResolvePath(const TRV_ICHAR *path, TRV_STORED_OBJECT_VIEW *&directoryObject,
                                   std::u16string &leaf)
{
    directoryObject = nullptr;
    if (!path) return false;
    const std::u16string_view text(path);
    const std::size_t cut = text.rfind(u'~');
    if (cut == std::u16string_view::npos)
    {
        // Only a path without '~' means the current directory.
        directoryObject = currentDirectory;
        leaf = text.empty() ? u"." : std::u16string(text);
        return directoryObject != nullptr;
    }
    // A missing directory on the way fails: the leaf is never looked for elsewhere.
    directoryObject = WalkPath(path, true);
    if (!directoryObject) return false;
    leaf = std::u16string(text.substr(cut + 1));
    if (leaf.empty()) leaf = u".";
    return true;
}

int TRV_STORAGE_VIEW::ChangeDirectory(const TRV_ICHAR *path)
{
    if (error) return -1;
    TRV_STORED_OBJECT_VIEW *target = WalkPath(path, false);
    if (!target) return -1;
    if (target != currentDirectory)
    {
        delete currentDirectory;
        currentDirectory = target;
    }
    return 0;
}

// [2] The current directory ---------------------------------------------------------------

int TRV_STORAGE_VIEW::CurrentDirectory(TRV_ICHAR *buffer, int size)
{
    if (error) return -1;
    TRV_OPEN_INODE *entry = currentDirectory ? currentDirectory->OpenInodeEntry() : nullptr;
    if (!entry)
    {
        error = TRV_EINVAL;
        return -1;
    }
    if (!buffer || size < 2)
    {
        error = TRV_ERANGE;
        return -1;
    }
    std::u16string built;
    std::uint32_t inode = entry->inode;
    // Each step climbs to the parent and finds the record naming the directory below it.
    for (std::uint32_t steps = 0; inode != TRV_ROOT_INODE; steps++)
    {
        TRV_STORED_OBJECT_VIEW *at = OpenInodeObject(inode, TRV_OPEN_READ_ONLY, nullptr);
        TRV_DIRECTORY_RECORD record;
        const bool hasParent = at && at->FindEntry(u"..") && at->ReadDirEntry(record) > 0;
        delete at;
        const std::uint32_t parent = record.inode;
        if (!hasParent || parent == inode || steps >= TRV_INODE_LIMIT)
        {
            error = TRV_EINVAL;
            return -1;
        }
        TRV_STORED_OBJECT_VIEW *up = OpenInodeObject(parent, TRV_OPEN_READ_ONLY, nullptr);
        bool found = false;
        if (up)
        {
            up->position = 0;
            while (up->ReadDirEntry(record) > 0)
                if (record.inode == inode)
                {
                    found = true;
                    break;
                }
        }
        delete up;
        if (!found)
        {
            error = TRV_EINVAL;
            return -1;
        }
        built.insert(0, record.name);
        built.insert(0, 1, u'~');
        if (built.size() + 1 > static_cast<std::size_t>(size))
        {
            error = TRV_ERANGE;
            return -1;
        }
        inode = parent;
    }
    if (built.empty()) built = u"~";
    std::memcpy(buffer, built.c_str(), (built.size() + 1) * sizeof(TRV_ICHAR));
    return 0;
}

// [3] Searches ----------------------------------------------------------------------------

const TRV_ICHAR *TRV_STORAGE_VIEW::FindFirstName(const TRV_ICHAR *pattern)
{
    searchPosition = 0;
    searchPattern = pattern ? pattern : u"*";
    return FindNext(true);
}

const TRV_ICHAR *TRV_STORAGE_VIEW::FindNextName()
{
    return FindNext(true);
}

const TRV_ICHAR *TRV_STORAGE_VIEW::FindFirstById(std::uint16_t objectId)
{
    searchPosition = 0;
    searchId = objectId;
    return FindNext(false);
}

const TRV_ICHAR *TRV_STORAGE_VIEW::FindNextById()
{
    return FindNext(false);
}

const TRV_ICHAR *TRV_STORAGE_VIEW::FindNext(bool byName)
{
    if (error || !currentDirectory) return nullptr;
    TRV_STORED_OBJECT_VIEW *directoryObject = currentDirectory;
    directoryObject->position = searchPosition;
    TRV_DIRECTORY_RECORD record;
    while (directoryObject->ReadDirEntry(record) > 0)
    {
        const bool match =
            byName ? WildcardCompare(record.name, searchPattern.c_str()) == 0 : record.objectId == searchId;
        if (match)
        {
            searchPosition = directoryObject->position;
            std::memcpy(foundName, record.name, sizeof foundName);
            return foundName;
        }
    }
    searchPosition = directoryObject->position;
    return nullptr;
}

// [4] Listings and record parsing ---------------------------------------------------------

TRV_DIRECTORY_LISTING *TRV_STORAGE_VIEW::OpenDirectory(const TRV_ICHAR *name)
{
    if (error) return nullptr;
    auto *object = new TRV_STORED_OBJECT_VIEW(this, name);
    TRV_OPEN_INODE *entry = object->error ? nullptr : object->OpenInodeEntry();
    if (!entry || !entry->record.IsDirectory())
    {
        delete object;
        return nullptr;
    }
    return new TRV_DIRECTORY_LISTING(object);
}

bool TRV_STORAGE_VIEW::IsDirectoryEntry(const TRV_DIRECTORY_RECORD &record)
{
    if (error || record.inode >= TRV_INODE_LIMIT) return false;
    TRV_INODE_RECORD inode;
    const bool read = ReadInodeRecord(record.inode, inode) == 0;
    // A damaged inode says no more than that it is no directory: the storage goes on.
    error = 0;
    return read && inode.linkCount != 0 && inode.IsDirectory();
}

TRV_DIRECTORY_LISTING::TRV_DIRECTORY_LISTING(TRV_STORED_OBJECT_VIEW *object) : directoryObject(object)
{
    Rewind();
}

TRV_DIRECTORY_LISTING::~TRV_DIRECTORY_LISTING()
{
    delete directoryObject;
}

void TRV_DIRECTORY_LISTING::Rewind()
{
    buffer.clear();
    readPosition = 0;
    TRV_OPEN_INODE *entry = directoryObject ? directoryObject->OpenInodeEntry() : nullptr;
    if (!entry) return;
    // The whole directory, however large: a u16 count would drop records past 64 KiB.
    buffer.resize(entry->record.size);
    directoryObject->position = 0;
    const int moved =
        directoryObject->TransferBytes(buffer.data(), static_cast<std::uint32_t>(buffer.size()), 0);
    buffer.resize(moved > 0 ? static_cast<std::size_t>(moved) : 0);
}

TRV_DIRECTORY_RECORD *TRV_DIRECTORY_LISTING::NextEntry()
{
    if (readPosition >= buffer.size()) return nullptr;
    const std::uint32_t used = ParseDirectoryRecord(
        buffer.data() + readPosition, static_cast<std::uint32_t>(buffer.size() - readPosition), current);
    if (used == 0)
    {
        readPosition = static_cast<std::uint32_t>(buffer.size());
        return nullptr;
    }
    readPosition += used;
    return &current;
}

std::uint32_t ParseDirectoryRecord(const std::uint8_t *bytes, std::uint32_t length,
                                   TRV_DIRECTORY_RECORD &record)
{
    std::uint32_t at = 0;
    auto need = [&](std::uint32_t count) { return length - at >= count; };
    if (!need(2)) return 0;
    record.inode = GetU16(bytes);
    at = 2;
    if (record.inode == TRV_LONG_INODE_MARKER)
    {
        if (!need(4)) return 0;
        record.inode = GetU32(bytes + at);
        at += 4;
    }
    if (!need(8)) return 0;
    record.objectId = GetU16(bytes + at);
    record.wordA = GetU16(bytes + at + 2);
    record.wordB = GetU16(bytes + at + 4);
    const std::uint16_t textHeader = GetU16(bytes + at + 6);
    at += 8;
    const std::uint32_t count = textHeader & TRV_TEXT_LENGTH_MASK;
    const std::uint32_t width = (textHeader & TRV_TEXT_WIDE) ? 2 : 1;
    if (count > TRV_MAX_NAME_LENGTH || !need(count * width)) return 0;
    // The width is asked once, not at every character: the names of every directory
    // looked into pass here. Stored wide characters are little-endian, as a host's may be.
    const std::uint8_t *text = bytes + at;
    if (width == 2 && std::endian::native == std::endian::little)
        std::memcpy(record.name, text, 2 * count);
    else if (width == 2)
        for (std::uint32_t i = 0; i < count; i++)
            record.name[i] = GetU16(text + 2 * i);
    else
        for (std::uint32_t i = 0; i < count; i++)
            record.name[i] = text[i];
    record.name[count] = 0;
    return at + count * width;
}

// [5] Directory indexes -------------------------------------------------------------------

TRV_DIRECTORY_INDEX *TRV_STORAGE_VIEW::DirectoryIndex(TRV_STORED_OBJECT_VIEW &directoryObject)
{
    TRV_OPEN_INODE *entry = directoryObject.OpenInodeEntry();
    if (!entry) return nullptr;
    const std::uint32_t inode = entry->inode;
    const std::uint32_t size = entry->record.size;
    // Every change of the bytes drops the index; a size it does not end at would be a
    // change that slipped past, and is not believed.
    auto believed = [size](const TRV_DIRECTORY_INDEX *index) { return !index->Usable() || index->End() == size; };
    // The index used last is the newest of those kept while no directory changed.
    if (lastIndex && lastIndexInode == inode && lastIndexChanges == directoryChanges && believed(lastIndex))
        return lastIndex;
    auto remember = [&](TRV_DIRECTORY_INDEX *index)
    {
        lastIndex = index;
        lastIndexInode = inode;
        lastIndexChanges = directoryChanges;
        return index;
    };
    if (TRV_DIRECTORY_INDEX *found = directoryIndexes.Use(inode))
    {
        if (believed(found)) return remember(found);
        ForgetDirectoryIndex(inode);
    }
    if (size <= SMALL_DIRECTORY && inode < TRV_INODE_LIMIT &&
        (inode >= looksWithoutIndex.size() || looksWithoutIndex[inode] < (size <= TINY_DIRECTORY ? TINY_DIRECTORY_LOOKS : 1)))
    {
        try
        {
            if (inode >= looksWithoutIndex.size()) looksWithoutIndex.resize(inode + 1);
            looksWithoutIndex[inode]++;
            return nullptr;
        }
        catch (const std::bad_alloc &)
        {
            // Not noted: the index is built now, as for a larger directory.
        }
    }
    try
    {
        // Read as a lookup reads, in pieces, but without its side effects: a directory
        // that cannot be read whole keeps the failure for the lookups that reach it.
        auto index = std::make_unique<TRV_DIRECTORY_INDEX>();
        index->Expect(size);
        constexpr std::uint32_t PIECE = 65536;
        std::vector<std::uint8_t> buffer(std::min(PIECE, size) + TRV_DIRECTORY_INDEX::LONGEST_RECORD);
        const std::uint32_t position = directoryObject.position;
        const std::int16_t objectError = directoryObject.error;
        const std::int16_t storageError = error;
        // A large directory of a storage that writes is read whole once, for its records
        // to be cut and appended in memory.
        if (!MakeDirectoryImage(directoryObject))
        {
            directoryObject.error = objectError;
            error = storageError;
        }
        std::uint32_t held = 0;
        directoryObject.position = 0;
        while (index->Usable())
        {
            const std::uint32_t want = std::min(PIECE, size - directoryObject.position);
            if (want && directoryObject.TransferBytes(buffer.data() + held, want, 0) != static_cast<int>(want))
            {
                directoryObject.error = objectError;
                error = storageError;
                index->MakeUnusable();
                break;
            }
            held += want;
            const bool last = directoryObject.position == size;
            const std::uint32_t used = index->Take(buffer.data(), held, last);
            std::memmove(buffer.data(), buffer.data() + used, held - used);
            held -= used;
            if (last) break;
        }
        directoryObject.position = position;
        if (!index->Usable()) index = TRV_DIRECTORY_INDEX::Unusable();
        // Keeping it may drop the indexes used longest ago: a change for whoever holds one.
        directoryChanges++;
        TRV_DIRECTORY_INDEX *kept = directoryIndexes.Keep(inode, std::move(index));
        return kept ? remember(kept) : nullptr;
    }
    catch (const std::bad_alloc &)
    {
        return nullptr;
    }
}

void TRV_STORAGE_VIEW::ForgetDirectoryIndex(std::uint32_t inode)
{
    directoryChanges++;
    if (inode != followedInode) directoryIndexes.Take(inode);
}

bool TRV_STORAGE_VIEW::FollowAppend(std::uint32_t inode, std::uint32_t end)
{
    const TRV_DIRECTORY_INDEX *index = directoryIndexes.Use(inode);
    if (!index || !index->Usable() || index->End() != end) return false;
    followedInode = inode;
    return true;
}

void TRV_STORAGE_VIEW::EndAppend(std::uint32_t inode, const TRV_DIRECTORY_RECORD &record, std::u16string_view name,
                                 std::uint32_t size)
{
    followedInode = TRV_INODE_NONE;
    directoryChanges++;
    // Looked up again: nothing the write did may have left a pointer to it good.
    TRV_DIRECTORY_INDEX *index = directoryIndexes.Use(inode);
    if (!index) return;
    if (size == 0 || !index->Usable())
    {
        directoryIndexes.Take(inode);
        return;
    }
    try
    {
        index->Append(record, name, true, size);
    }
    catch (const std::bad_alloc &)
    {
        // Without it lookups read the records again: slower, never wrong.
        directoryIndexes.Take(inode);
        return;
    }
    directoryIndexes.Grown(inode);
}

std::unique_ptr<TRV_DIRECTORY_INDEX> TRV_STORAGE_VIEW::TakeDirectoryIndex(std::uint32_t inode)
{
    directoryChanges++;
    return directoryIndexes.Take(inode);
}

void TRV_STORAGE_VIEW::KeepDirectoryIndex(std::uint32_t inode, std::unique_ptr<TRV_DIRECTORY_INDEX> index)
{
    directoryChanges++;
    // Without it lookups read the records again: slower, never wrong.
    directoryIndexes.Keep(inode, std::move(index));
}

// [6] Damaged directories -----------------------------------------------------------------

bool TRV_STORAGE_VIEW::IsSoundDirectory(TRV_STORED_OBJECT_VIEW &directoryObject)
{
    TRV_OPEN_INODE *entry = directoryObject.OpenInodeEntry();
    if (!entry || !entry->record.IsDirectory()) return false;
    const std::uint32_t size = entry->record.size;
    const std::uint64_t length = file->Length();
    // A directory is written from its start on, so each of its blocks is in the file.
    if (size > length) return false;
    // Its blocks are read past the file's cache, as a large directory's are: they lie
    // among other objects' blocks, and the cache would keep the chunks around each.
    const std::uint32_t blocks = (size + TRV_BLOCK_SIZE - 1) / TRV_BLOCK_SIZE;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(blocks) * TRV_BLOCK_SIZE);
    for (std::uint32_t logical = 0; logical < blocks; logical++)
    {
        bool failed = false;
        const std::uint16_t block = directoryObject.LookupBlock(logical, false, failed);
        if (failed || block == 0 || BlockPosition(block) >= length) return false;
        if (ReadBlockBytes(block, bytes.data() + static_cast<std::size_t>(logical) * TRV_BLOCK_SIZE) != 0)
        {
            error = 0;
            return false;
        }
    }
    // Every record names an entry and an inode the format has. (The inodes themselves are
    // read when their objects are opened, not here: a file opens without touching them.)
    for (std::uint32_t at = 0; at < size;)
    {
        TRV_DIRECTORY_RECORD record;
        const std::uint32_t used = ParseDirectoryRecord(bytes.data() + at, size - at, record);
        if (used == 0 || record.name[0] == 0 || record.inode >= TRV_INODE_LIMIT) return false;
        at += used;
    }
    return true;
}
