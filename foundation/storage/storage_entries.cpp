// TRV_STORAGE: making and removing directories, deleting, renaming and linking entries.
// Paths are resolved as for reading; a name on the way that is missing fails with error
// 2 and never falls back to the current directory.
#include "foundation/storage/storage.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/stored_object.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// A name longer than TRV_MAX_NAME_LENGTH is cut there, so the terminating zero still fits in
// record.name. Callers that take a name from outside check it with IsStorableName first.
void SetName(TRV_DIRECTORY_RECORD &record, std::u16string_view name)
{
    const std::size_t length = std::min<std::size_t>(name.size(), TRV_MAX_NAME_LENGTH);
    std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length), record.name);
    record.name[length] = 0;
}

// The bytes record takes in a directory.
std::uint32_t DirectoryRecordSize(const TRV_DIRECTORY_RECORD &record)
{
    // An inode from the marker value up takes the long form, two bytes of marker and four of
    // number, since the marker itself in two bytes would read back as the start of a long record.
    // The name is counted at two bytes a character, the wider of the two forms
    // ParseDirectoryRecord reads. Inode 40 named "abc", if 40 is below the marker, gives 2 + 6 + 2
    // + 6 = 16 bytes.
    const std::uint32_t inode = record.inode < TRV_LONG_INODE_MARKER ? 2 : 6;
    return inode + 6 + 2 + 2 * static_cast<std::uint32_t>(std::char_traits<TRV_ICHAR>::length(record.name));
}

// Where the records of a directory object end.
std::uint32_t DirectoryEnd(TRV_STORED_OBJECT_VIEW *directoryObject)
{
    TRV_OPEN_INODE *entry = directoryObject->OpenInodeEntry();
    return entry ? entry->record.size : 0;
}

} // namespace

// An error already set stops every change and is kept, so the first failure stays the one
// reported; only a storage that cannot be written adds its own.
bool TRV_STORAGE::CanChange()
{
    if (error) return false;
    if (IsWritable()) return true;
    error = TRV_EACCES;
    return false;
}

// On success the directory's position is at the start of the record found, which callers note
// before reading it, and they must hand the directory to DropDirectory. On failure there is
// nothing to hand back: directoryObject is null, and error is TRV_ENOENT unless an earlier step
// set another.
bool TRV_STORAGE::FindRecord(const TRV_ICHAR *path, TRV_STORED_OBJECT_VIEW *&directoryObject,
                             std::u16string &leaf)
{
    if (ResolvePath(path, directoryObject, leaf) && directoryObject->FindEntry(leaf.c_str())) return true;
    if (directoryObject) DropDirectory(directoryObject);
    directoryObject = nullptr;
    if (!error) error = TRV_ENOENT;
    return false;
}

// Closes the gap by moving all later records down and then shortening the directory. With end 100,
// cutting 20 bytes at 30 moves bytes 50 to 99 to 30 to 79 and leaves a size of 80. Cutting the
// last record moves nothing and only changes the size.
int TRV_STORAGE::CutRecord(TRV_STORED_OBJECT_VIEW *directoryObject, std::uint32_t recordPosition,
                           std::uint32_t recordSize)
{
    const std::uint32_t end = DirectoryEnd(directoryObject);
    if (recordPosition + recordSize > end)
    {
        error = TRV_EINVAL;
        return -1;
    }
    // The index follows the records moving down, once they all have.
    TRV_OPEN_INODE *directoryEntry = directoryObject->OpenInodeEntry();
    // Taken out before the first byte moves, so no lookup can use offsets that are about to shift.
    // If the cut fails, the index is destroyed with this pointer and a later lookup has to do
    // without it or build another.
    std::unique_ptr<TRV_DIRECTORY_INDEX> index =
        directoryEntry ? TakeDirectoryIndex(directoryEntry->inode) : nullptr;
    const std::uint32_t inode = directoryEntry ? directoryEntry->inode : 0;
    if (TRV_DIRECTORY_IMAGE *image = MakeDirectoryImage(*directoryObject))
    {
        // In memory at once, as the moves below would leave the blocks.
        const std::uint32_t moved = end - recordPosition - recordSize;
        // The image is changed directly, without TransferBytes, so the object's error and its
        // write flag are tested here. A refusal returns before the size is touched.
        if (moved > 0 && directoryObject->error == 0 && (directoryObject->flags & TRV_OPEN_READ_WRITE))
        {
            byteChanges++;
            std::memmove(image->bytes.data() + recordPosition, image->bytes.data() + recordPosition + recordSize, moved);
            // Marks each block the moved bytes now lie in, from the one holding recordPosition to
            // the one holding the last moved byte. The subtraction of one relies on moved being
            // above zero, as tested above.
            for (std::uint32_t logical = recordPosition / TRV_BLOCK_SIZE;
                 logical <= (recordPosition + moved - 1) / TRV_BLOCK_SIZE; logical++)
                image->changed[logical] = true;
            image->anyChanged = true;
            ForgetDirectoryIndex(inode);
            directoryEntry->changed = 1;
        }
        else if (moved > 0)
            return -1;
    }
    else
    {
        std::uint8_t piece[TRV_BLOCK_SIZE];
        // The pieces go from front to back, and each is read before it is written recordSize bytes
        // lower. A write therefore ends below the next byte to be read, even where source and
        // target overlap; going from the back would overwrite records not yet moved.
        for (std::uint32_t from = recordPosition + recordSize; from < end;)
        {
            const std::uint32_t count = std::min<std::uint32_t>(TRV_BLOCK_SIZE, end - from);
            directoryObject->position = from;
            if (directoryObject->TransferBytes(piece, count, 0) != static_cast<int>(count)) return -1;
            directoryObject->position = from - recordSize;
            if (directoryObject->TransferBytes(piece, count, 1) != static_cast<int>(count)) return -1;
            from += count;
        }
    }
    TRV_OPEN_INODE *entry = directoryObject->OpenInodeEntry();
    if (!entry) return -1;
    // The size shrinks only after the moves, which read up to the old end. It drops the leftover
    // copy of the last bytes; the blocks behind the new end stay with the directory.
    entry->record.size = end - recordSize;
    byteChanges++;
    entry->recordChanged = true;
    modified = 1;
    directoryObject->position = entry->record.size;
    // The index comes back only if it described exactly the bytes before the cut and could follow
    // it. Otherwise it is let go, and lookups never see offsets from the old layout.
    if (index && index->Usable() && index->End() == end && index->Cut(recordPosition, recordSize))
        KeepDirectoryIndex(inode, std::move(index));
    return 0;
}

// Tells whether the records can be read right up to the recorded size. A record appended behind an
// unreadable stretch would never be reached by a lookup, so callers ask this before adding one.
// With afterMiss the answer is just the position a failed FindEntry stopped at, so that search
// must be the last thing that moved the directory's position.
bool TRV_STORAGE::ReadsToEnd(TRV_STORED_OBJECT_VIEW *directoryObject, bool afterMiss)
{
    TRV_OPEN_INODE *entry = directoryObject->OpenInodeEntry();
    if (!entry) return false;
    const std::uint32_t end = entry->record.size;
    if (afterMiss) return directoryObject->position == end;
    // An unusable index already means the records do not read through. A usable one counts only if
    // it ends at the present size; otherwise the records are read again below.
    if (const TRV_DIRECTORY_INDEX *index = directoryIndexes.Use(entry->inode);
        index && (!index->Usable() || index->End() == end))
        return index->Usable();
    const std::uint32_t position = directoryObject->position;
    const std::int16_t objectError = directoryObject->error;
    directoryObject->position = 0;
    TRV_DIRECTORY_RECORD record;
    while (directoryObject->position < end && directoryObject->ReadDirEntry(record) > 0)
    {
    }
    const bool whole = directoryObject->position == end;
    // The check leaves no trace: the position and the object's error go back to what they were,
    // even when a damaged record stopped the loop.
    directoryObject->position = position;
    directoryObject->error = objectError;
    return whole;
}

bool TRV_STORAGE::AppendRecord(TRV_STORED_OBJECT_VIEW *directoryObject, const TRV_DIRECTORY_RECORD &record)
{
    const std::int16_t before = directoryObject->error;
    directoryObject->position = DirectoryEnd(directoryObject);
    if (directoryObject->WriteDirEntry(record) > 0) return true;
    // The storage takes over the reason: its own error if set, else one the directory object
    // gained in this write, else TRV_EINVAL. The object then gets its former error back, so a
    // failed append does not leave the current directory in error.
    if (!error) error = directoryObject->error && directoryObject->error != before ? directoryObject->error
                                                                                   : static_cast<std::int16_t>(TRV_EINVAL);
    directoryObject->error = before;
    return false;
}

// Works on its own copy of the inode record, whose link count must be at least 1. If links remain,
// only the lowered count is written; at zero the blocks and the inode are freed.
int TRV_STORAGE::RemoveRecord(TRV_STORED_OBJECT_VIEW *directoryObject, std::uint32_t recordPosition,
                              std::uint32_t recordSize, std::uint32_t inode, TRV_INODE_RECORD inodeRecord)
{
    inodeRecord.linkCount--;
    // The blocks to free are all known before the record goes: an index block that cannot
    // be read leaves the entry and the object as they were.
    std::vector<std::uint16_t> blocks;
    if (inodeRecord.linkCount == 0 && !ObjectBlocks(inodeRecord, blocks)) return -1;
    // The name goes before anything is freed. If the cut fails, the object still has its blocks;
    // the other order could leave an entry pointing at blocks already given to something else.
    if (CutRecord(directoryObject, recordPosition, recordSize) != 0) return -1;
    if (inodeRecord.linkCount != 0) return TransferInode(inode, inodeRecord, 1);
    return FreeInode(inode, inodeRecord, blocks);
}

int TRV_STORAGE::FreeInode(std::uint32_t inode, TRV_INODE_RECORD record, const std::vector<std::uint16_t> &blocks)
{
    // A directory's inode goes too (RemoveDirectory): its index would name what is gone,
    // and its image would be written over blocks that are free.
    ForgetDirectoryIndex(inode);
    DropDirectoryImage(inode);
    if (FreeBlocks(record, blocks) != 0) return -1;
    record.linkCount = 0;
    // The inode becomes the new head of the free list. If the head was 12 and inode 7 is freed, 7
    // points to 12 and the header to 7.
    record.SetNextFree(header.FreeInode());
    header.SetFreeInode(inode);
    full = false;
    return TransferInode(inode, record, 1);
}

// Takes an inode, writes "." into the new directory, adds its name to the parent, and writes ".."
// last, once the parent's inode is known. Without a current directory the path "~" makes the root,
// which has no parent and becomes the current directory.
int TRV_STORAGE::MakeDirectory(const TRV_ICHAR *path)
{
    if (error || !IsWritable() || !path) return -1;
    const bool makingRoot = !currentDirectory && std::u16string_view(path) == u"~";
    TRV_STORED_OBJECT_VIEW *parent = nullptr;
    std::u16string leaf;
    if (!makingRoot)
    {
        if (!ResolvePath(path, parent, leaf))
        {
            if (!error) error = TRV_ENOENT;
            return -1;
        }
        // FindEntry runs first on purpose: its miss leaves the position that ReadsToEnd checks
        // below. A name already present returns -1 without setting an error here.
        if (parent->FindEntry(leaf.c_str()) || !IsStorableName(leaf))
        {
            DropDirectory(parent);
            return -1;
        }
        if (!ReadsToEnd(parent, true))
        {
            DropDirectory(parent);
            if (!error) error = TRV_EINVAL;
            return -1;
        }
    }
    std::uint32_t inode = 0;
    if (!AllocateInode(inode))
    {
        DropDirectory(parent);
        return -1;
    }
    // The number may have belonged to a directory before, and an index kept under it would answer
    // for the new one.
    ForgetDirectoryIndex(inode);
    const std::uint32_t now = StampCurrentTime(this, nullptr);
    TRV_INODE_RECORD record;
    record.createTime = now;
    record.modifyTime = now;
    record.linkCount = 1;
    header.SetModifyTime(now);
    modified = 0;
    TRV_DIRECTORY_RECORD own;
    own.inode = inode;
    TRV_STORED_OBJECT_VIEW *made = CreateObject();
    if (!made || TransferInode(inode, record, 1) != 0)
    {
        delete made;
        DropDirectory(parent);
        if (!error) error = TRV_ENOMEM;
        return -1;
    }
    made->flags = TRV_OPEN_READ_WRITE;
    made->AttachInode(this, own, record, 0);
    if (made->error)
    {
        error = made->error;
        delete made;
        DropDirectory(parent);
        return -1;
    }
    if (!currentDirectory) currentDirectory = made;

    TRV_DIRECTORY_RECORD dot;
    dot.inode = inode;
    SetName(dot, u".");
    bool written = made->WriteDirEntry(dot) > 0;
    bool named = false; // a record of the parent names the new directory
    TRV_DIRECTORY_RECORD dotDot;
    // The root is its own parent, so this value stands when there is no parent to replace it.
    dotDot.inode = TRV_ROOT_INODE;
    SetName(dotDot, u"..");
    if (parent && written)
    {
        TRV_DIRECTORY_RECORD inParent;
        inParent.inode = inode;
        SetName(inParent, leaf);
        written = named = AppendRecord(parent, inParent);
        TRV_OPEN_INODE *parentEntry = parent->OpenInodeEntry();
        if (written && parentEntry)
        {
            // Counts the new directory's ".." as a link to the parent; RemoveDirectory takes it
            // off again.
            parentEntry->record.linkCount++;
            parentEntry->recordChanged = true;
            dotDot.inode = parentEntry->inode;
        }
    }
    if (TRV_OPEN_INODE *entry = made->OpenInodeEntry())
    {
        // The count goes from 1, for the name in the parent, to 2 with the directory's own ".",
        // and the flag marks the inode as a directory.
        entry->record.linkCount =
            static_cast<std::uint16_t>((entry->record.linkCount + 1) | TRV_LINK_DIRECTORY);
        entry->recordChanged = true;
    }
    if (written) written = made->WriteDirEntry(dotDot) > 0;
    if (made != currentDirectory) delete made; // writes its inode back
    DropDirectory(parent);
    if (!written)
    {
        if (!error) error = TRV_EINVAL;
        // Once the parent names the directory, its inode must stay, or that record would point at
        // a free inode. Only a directory that never got a name is taken back.
        if (parent && !named)
        {
            // Nothing names the new directory: its inode and its block go back, and the
            // failure stays the one that stopped it (a full file among them).
            const std::int16_t failure = error;
            const bool wasFull = full;
            error = 0;
            TRV_INODE_RECORD unnamed;
            std::vector<std::uint16_t> blocks;
            // The inode is read afresh because closing the new directory wrote back its size and
            // blocks. It must no longer be open, or the open copy could be written over the freed
            // record.
            if (FindOpenInode(inode) < 0 && TransferInode(inode, unnamed, 0) == 0 && ObjectBlocks(unnamed, blocks))
                FreeInode(inode, unnamed, blocks);
            error = failure;
            full = wasFull;
        }
        return -1;
    }
    return 0;
}

int TRV_STORAGE::DeleteEntry(const TRV_ICHAR *path)
{
    if (!CanChange()) return -1;
    TRV_STORED_OBJECT_VIEW *directoryObject = nullptr;
    std::u16string leaf;
    if (!FindRecord(path, directoryObject, leaf)) return -1;
    // FindRecord left the position at the record; reading it moves the position past it, and the
    // difference is its size. From 30 to 50, the record takes 20 bytes.
    const std::uint32_t recordPosition = directoryObject->position;
    TRV_DIRECTORY_RECORD record;
    TRV_INODE_RECORD inodeRecord;
    int result = -1;
    if (directoryObject->ReadDirEntry(record) <= 0)
        error = TRV_EINVAL;
    else if (FindOpenInode(record.inode) >= 0)
        result = -1; // in use by an open object: refused, error stays 0
    else if (TransferInode(record.inode, inodeRecord, 0) != 0)
        result = -1;
    else if (inodeRecord.IsDirectory())
        error = TRV_EACCES;
    else if (inodeRecord.linkCount == 0)
        error = TRV_EINVAL;
    else
        result = RemoveRecord(directoryObject, recordPosition, directoryObject->position - recordPosition,
                              record.inode, inodeRecord);
    DropDirectory(directoryObject);
    return result;
}

int TRV_STORAGE::RemoveDirectory(const TRV_ICHAR *path)
{
    if (!CanChange()) return -1;
    TRV_STORED_OBJECT_VIEW *parent = nullptr;
    std::u16string leaf;
    if (!FindRecord(path, parent, leaf)) return -1;
    if (IsDotName(leaf))
    {
        // "." and ".." are part of their directory; removing one breaks the tree.
        DropDirectory(parent);
        error = TRV_EACCES;
        return -1;
    }
    const std::uint32_t recordPosition = parent->position;
    TRV_DIRECTORY_RECORD record;
    TRV_INODE_RECORD inodeRecord;
    // An open directory, the current one included, is refused. The link count must be that of a
    // new directory, and since each subdirectory adds one through its "..", a directory that still
    // has some fails here already.
    bool removable = parent->ReadDirEntry(record) > 0 && FindOpenInode(record.inode) < 0 &&
                     TransferInode(record.inode, inodeRecord, 0) == 0 &&
                     inodeRecord.linkCount == TRV_LINK_NEW_DIRECTORY;
    const std::uint32_t recordSize = parent->position - recordPosition;
    if (removable)
    {
        // Only an empty directory goes: entries left in it would be lost for good.
        TRV_STORED_OBJECT_VIEW *inside = OpenInodeObject(record.inode, TRV_OPEN_READ_ONLY, nullptr);
        TRV_DIRECTORY_RECORD entry;
        removable = inside != nullptr;
        while (removable && inside->ReadDirEntry(entry) > 0)
            if (!IsDotName(entry.name)) removable = false;
        // Closed before the removal, so no open entry for this inode is left when it is freed.
        delete inside;
    }
    int result = -1;
    if (removable)
    {
        // Replaces the directory flag and the count for "." with a single link, so that
        // RemoveRecord's decrement reaches zero and frees the inode.
        inodeRecord.linkCount = 1;
        result = RemoveRecord(parent, recordPosition, recordSize, record.inode, inodeRecord);
        TRV_OPEN_INODE *parentEntry = parent->OpenInodeEntry();
        if (result == 0 && parentEntry)
        {
            parentEntry->record.linkCount--;
            parentEntry->recordChanged = true;
        }
    }
    DropDirectory(parent);
    return result;
}

// Both names are looked up in the current directory only, without resolving a path. An object that
// is open is not renamed: the call returns -1 and sets no error for it.
int TRV_STORAGE::RenameEntry(const TRV_ICHAR *oldName, const TRV_ICHAR *newName)
{
    if (!CanChange()) return -1;
    if (!oldName || !newName || !IsStorableName(newName) || !currentDirectory)
    {
        error = TRV_EINVAL;
        return -1;
    }
    TRV_STORED_OBJECT_VIEW *directoryObject = currentDirectory;
    // The new name is searched for first, and the miss serves the ReadsToEnd check below. The
    // search for the old name must come after that check, as it moves the position.
    if (directoryObject->FindEntry(newName) || IsDotName(oldName))
    {
        error = TRV_EACCES;
        return -1;
    }
    if (!ReadsToEnd(directoryObject, true))
    {
        if (!error) error = TRV_EINVAL; // the entry would go where no lookup finds it
        return -1;
    }
    if (!directoryObject->FindEntry(oldName))
    {
        error = TRV_ENOENT;
        return -1;
    }
    const std::uint32_t recordPosition = directoryObject->position;
    TRV_DIRECTORY_RECORD record;
    if (directoryObject->ReadDirEntry(record) <= 0)
    {
        error = TRV_EINVAL;
        return -1;
    }
    if (FindOpenInode(record.inode) >= 0) return -1;
    const std::uint32_t recordSize = directoryObject->position - recordPosition;
    SetName(record, newName);
    // The record goes to the end under its new name once it is cut where it was: a longer
    // name may need a block the directory does not have yet, which is taken first, so
    // that without room the entry stays as it was.
    const std::uint32_t end = DirectoryEnd(directoryObject);
    const std::uint32_t newEnd = end - recordSize + DirectoryRecordSize(record);
    // Runs only if the directory grows. If blocks held 1024 bytes, an end of 1020 with a 20-byte
    // record replaced by one of 30 gives a new end of 1030, so logical blocks 0 and 1 are asked
    // for and block 1 is taken when missing.
    for (std::uint32_t logical = end / TRV_BLOCK_SIZE; newEnd > end && logical <= (newEnd - 1) / TRV_BLOCK_SIZE;
         logical++)
    {
        bool failed = false;
        if (!directoryObject->LookupBlock(logical, true, failed))
        {
            if (!error) error = TRV_EINVAL;
            return -1;
        }
    }
    if (CutRecord(directoryObject, recordPosition, recordSize) != 0) return -1;
    return AppendRecord(directoryObject, record) ? 0 : -1;
}

// Adds a second record for the same inode and then raises its link count. The new record is a copy
// of the existing one with only the name changed, so its other fields go along.
int TRV_STORAGE::LinkEntry(const TRV_ICHAR *existingPath, const TRV_ICHAR *newPath)
{
    if (!CanChange()) return -1;
    TRV_STORED_OBJECT_VIEW *from = nullptr;
    std::u16string leaf;
    TRV_DIRECTORY_RECORD record;
    if (!FindRecord(existingPath, from, leaf)) return -1;
    const bool read = from->ReadDirEntry(record) > 0;
    DropDirectory(from);
    if (!read)
    {
        if (!error) error = TRV_EINVAL;
        return -1;
    }
    TRV_INODE_RECORD inodeRecord;
    if (ReadInodeRecord(record.inode, inodeRecord) != 0) return -1;
    if (inodeRecord.IsDirectory())
    {
        error = TRV_EACCES;
        return -1;
    }
    if (inodeRecord.linkCount >= TRV_LINK_DIRECTORY - 1)
    {
        error = TRV_EINVAL; // one more link would read as a directory
        return -1;
    }
    TRV_STORED_OBJECT_VIEW *to = nullptr;
    if (!ResolvePath(newPath, to, leaf))
    {
        if (!error) error = TRV_ENOENT;
        return -1;
    }
    if (to->FindEntry(leaf.c_str()))
    {
        DropDirectory(to);
        error = TRV_EACCES;
        return -1;
    }
    if (!IsStorableName(leaf) || !ReadsToEnd(to, true))
    {
        DropDirectory(to);
        if (!error) error = TRV_EINVAL;
        return -1;
    }
    SetName(record, leaf);
    // Where the new record will start, noted so that it can be cut again if the link count cannot
    // be written.
    const std::uint32_t end = DirectoryEnd(to);
    if (!AppendRecord(to, record))
    {
        DropDirectory(to);
        if (!error) error = TRV_EINVAL;
        return -1;
    }
    // Through the open entry too, if the object is open: its copy of the record is the one
    // written back when it closes.
    const int open = FindOpenInode(record.inode);
    const TRV_INODE_RECORD before = open >= 0 ? openInodes[static_cast<std::size_t>(open)].record : inodeRecord;
    const bool beforeChanged = open >= 0 && openInodes[static_cast<std::size_t>(open)].recordChanged;
    TRV_INODE_RECORD linked = inodeRecord;
    linked.linkCount++;
    int result = WriteInodeRecord(record.inode, linked);
    if (result != 0)
    {
        // A record whose link is not counted would outlive the object once the others go:
        // it goes again, and the open entry keeps the count it had.
        const std::int16_t failure = error;
        error = 0;
        // The new record is the last one, so nothing moves. If end was 200 and the directory now
        // ends at 226, the cut takes 26 bytes at 200 and the size is 200 again. The error is
        // cleared beforehand so that it does not stand in the way, and the first failure is put
        // back afterwards.
        CutRecord(to, end, DirectoryEnd(to) - end);
        if (open >= 0)
        {
            openInodes[static_cast<std::size_t>(open)].record = before;
            openInodes[static_cast<std::size_t>(open)].recordChanged = beforeChanged;
        }
        error = failure;
        result = -1;
    }
    DropDirectory(to);
    return result;
}
