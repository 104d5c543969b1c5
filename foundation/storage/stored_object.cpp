// Stored objects: opening and creating, the shared open-inode entry, the byte mover and
// the block map, closing, statistics and times.
//
// Sections:
//   [1] Construction, opening and closing
//   [2] Creating (TRV_STORED_OBJECT)
//   [3] The open-inode entry
//   [4] The byte mover and the block map
//   [5] Statistics and times
#include "foundation/storage/stored_object.hpp"

#include "foundation/errors.hpp"

#include <algorithm>
#include <cstring>

// [1] Construction, opening and closing ---------------------------------------------------

TRV_STORED_OBJECT_VIEW::TRV_STORED_OBJECT_VIEW() = default;

TRV_STORED_OBJECT_VIEW::TRV_STORED_OBJECT_VIEW(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *path,
                                               std::uint16_t)
{
    OpenForReading(storage, path);
}

TRV_STORED_OBJECT_VIEW::~TRV_STORED_OBJECT_VIEW()
{
    Detach();
}

void TRV_STORED_OBJECT_VIEW::TakeStorageError(TRV_STORAGE_VIEW *from, std::int16_t otherwise)
{
    error = from->error ? from->error : otherwise;
    from->error = 0;
}

bool TRV_STORED_OBJECT_VIEW::ResolveOpening(TRV_STORAGE_VIEW *from, const TRV_ICHAR *path,
                                            TRV_STORED_OBJECT_VIEW *&directoryObject, std::u16string &leaf)
{
    directoryObject = nullptr;
    if (!from)
        error = TRV_ENOENT;
    else if (from->error)
        error = from->error;
    else if (!path)
        error = TRV_EINVAL;
    else if (from->ResolvePath(path, directoryObject, leaf))
        return true;
    else
        TakeStorageError(from, TRV_ENOENT);
    return false;
}

void TRV_STORED_OBJECT_VIEW::OpenForReading(TRV_STORAGE_VIEW *from, const TRV_ICHAR *path)
{
    flags = TRV_OPEN_READ_ONLY;
    TRV_STORED_OBJECT_VIEW *directoryObject = nullptr;
    std::u16string leaf;
    if (!ResolveOpening(from, path, directoryObject, leaf)) return;
    if (directoryObject->FindEntry(leaf.c_str()))
        AttachFound(from, directoryObject);
    else
        TakeStorageError(from, TRV_ENOENT);
    from->DropDirectory(directoryObject);
}

bool TRV_STORED_OBJECT_VIEW::AttachFound(TRV_STORAGE_VIEW *from, TRV_STORED_OBJECT_VIEW *directoryObject)
{
    TRV_DIRECTORY_RECORD record;
    if (directoryObject->ReadDirEntry(record) <= 0)
    {
        error = TRV_EINVAL;
        return false;
    }
    objectId = record.objectId;
    name.assign(record.name);
    TRV_INODE_RECORD inodeRecord;
    if (from->ReadInodeRecord(record.inode, inodeRecord) != 0)
    {
        // The object carries the failure; the storage stays usable.
        error = from->error ? from->error : static_cast<std::int16_t>(TRV_EINVAL);
        from->error = 0;
        return false;
    }
    if (inodeRecord.linkCount == 0)
    {
        error = TRV_ENOENT;
        return false;
    }
    if (from->file && inodeRecord.size > from->file->Length())
    {
        // Longer than the whole file: a damaged inode, whose reads would give zeros.
        error = TRV_EINVAL;
        return false;
    }
    AttachInode(from, record, inodeRecord, 0);
    return error == 0;
}

void TRV_STORED_OBJECT_VIEW::Detach()
{
    DropHeld();
    TRV_STORAGE_VIEW *from = storage;
    if (!from || openIndex < 0 || static_cast<std::size_t>(openIndex) >= from->openInodes.size()) return;
    TRV_OPEN_INODE &entry = from->openInodes[static_cast<std::size_t>(openIndex)];
    if (entry.users <= 0) return;
    // Whichever object leaves last writes the record back when it changed, so a reader
    // closing after a writer never drops the writer's new size and blocks.
    if (entry.users == 1 && from->IsWritable() && (entry.changed || entry.recordChanged))
    {
        if (entry.changed) entry.record.modifyTime = StampCurrentTime(from, nullptr);
        TRV_INODE_RECORD record = entry.record;
        // A failure stays with the storage, so that its next commit fails instead of
        // publishing a file without this object's record.
        if (from->TransferInode(entry.inode, record, 1) != 0 && !from->error) from->error = TRV_EINVAL;
        entry.recordChanged = false;
        entry.changed = 0;
    }
    entry.users--;
    storage = nullptr;
    openIndex = -1;
}

void TRV_STORED_OBJECT_VIEW::Clear()
{
    Detach();
    error = 0;
    objectId = 0;
    name.clear();
    position = 0xFFFFFFFF;
    flags = TRV_OPEN_READ_ONLY;
    std::fill(std::begin(logicalMap), std::end(logicalMap), 0);
    std::fill(std::begin(physicalMap), std::end(physicalMap), 0);
    heldStart = 0;
    heldChanges = 0;
    found = nullptr;
    foundKey = 0;
    foundPosition = 0;
    foundChanges = 0;
}

// [2] Creating (TRV_STORED_OBJECT) --------------------------------------------------------

TRV_STORED_OBJECT::TRV_STORED_OBJECT(TRV_STORAGE_VIEW *from, const TRV_ICHAR *path, std::uint16_t id,
                                     std::uint16_t openFlags)
{
    flags = openFlags;
    OpenOrCreate(from, path, id);
}

void TRV_STORED_OBJECT::OpenOrCreate(TRV_STORAGE_VIEW *from, const TRV_ICHAR *path, std::uint16_t id)
{
    TRV_STORAGE *writable = from && from->IsWritable() ? dynamic_cast<TRV_STORAGE *>(from) : nullptr;
    if (!writable)
    {
        // Objects of a storage not open read-write only read; they never create.
        flags = static_cast<std::uint16_t>((flags | TRV_OPEN_READ_ONLY) &
                                           ~(TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE | TRV_OPEN_OR_CREATE));
    }
    TRV_STORED_OBJECT_VIEW *directoryObject = nullptr;
    std::u16string leaf;
    if (!ResolveOpening(from, path, directoryObject, leaf)) return;
    bool found = directoryObject->FindEntry(leaf.c_str()) != 0;
    // A directory whose records stop short of its end hides what is appended to it: it
    // takes no new record, and keeps the one a replace would move there.
    if (writable && (flags & (TRV_OPEN_CREATE | TRV_OPEN_OR_CREATE)) && !(found && !(flags & TRV_OPEN_CREATE)) &&
        !writable->ReadsToEnd(directoryObject, !found))
    {
        error = writable->error ? writable->error : static_cast<std::int16_t>(TRV_EINVAL);
        writable->error = 0;
        from->DropDirectory(directoryObject);
        return;
    }
    if (found && (flags & TRV_OPEN_CREATE))
    {
        // Replace: the old entry goes as DeleteEntry takes it, then a new object is made.
        const std::uint32_t recordPosition = directoryObject->position;
        TRV_DIRECTORY_RECORD record;
        TRV_INODE_RECORD inodeRecord;
        if (directoryObject->ReadDirEntry(record) <= 0 ||
            writable->ReadInodeRecord(record.inode, inodeRecord) != 0)
            error = writable->error ? writable->error : static_cast<std::int16_t>(TRV_EINVAL);
        else if (writable->FindOpenInode(record.inode) >= 0 || inodeRecord.IsDirectory())
            error = TRV_EACCES;
        else if (inodeRecord.linkCount == 0)
            error = TRV_EINVAL;
        else if (writable->RemoveRecord(directoryObject, recordPosition,
                                        directoryObject->position - recordPosition, record.inode,
                                        inodeRecord) != 0)
            error = writable->error ? writable->error : static_cast<std::int16_t>(TRV_EINVAL);
        if (error)
        {
            writable->error = 0;
            from->DropDirectory(directoryObject);
            return;
        }
        found = false;
    }
    if (found)
    {
        AttachFound(from, directoryObject);
        from->DropDirectory(directoryObject);
        return;
    }
    if (!(flags & (TRV_OPEN_CREATE | TRV_OPEN_OR_CREATE)))
    {
        error = TRV_ENOENT;
        from->DropDirectory(directoryObject);
        return;
    }
    if (!IsStorableName(leaf))
    {
        // Readers refuse longer names, so such a record would hide the rest of its
        // directory; "." and ".." are the directory's own.
        error = TRV_EINVAL;
        from->DropDirectory(directoryObject);
        return;
    }
    flags |= TRV_OPEN_READ_WRITE;
    std::uint32_t inode = 0;
    TRV_DIRECTORY_RECORD record;
    if (!writable->AllocateInode(inode))
    {
        TakeStorageError(from);
        from->DropDirectory(directoryObject);
        return;
    }
    record.inode = inode;
    record.objectId = id;
    std::copy(leaf.begin(), leaf.end(), record.name);
    record.name[leaf.size()] = 0;
    const std::uint32_t now = StampCurrentTime(from, nullptr);
    TRV_INODE_RECORD inodeRecord;
    inodeRecord.createTime = now;
    inodeRecord.modifyTime = now;
    inodeRecord.linkCount = 1;
    // The new record goes to the file when the object closes (or the working copy is
    // written out before): its open entry holds it until then, for every reader.
    if (!writable->AppendRecord(directoryObject, record))
    {
        TakeStorageError(from);
        // Nothing names the inode: it is the next to be handed out again, as it was.
        writable->header.SetFreeInode(inode);
        from->DropDirectory(directoryObject);
        return;
    }
    writable->header.SetModifyTime(now);
    writable->modified = 0;
    objectId = id;
    name = leaf;
    AttachInode(from, record, inodeRecord, (flags & TRV_OPEN_CREATE) ? 1 : 0);
    if (TRV_OPEN_INODE *entry = error ? nullptr : OpenInodeEntry())
        entry->recordChanged = true;
    else if (writable->TransferInode(inode, inodeRecord, 1) != 0)
    {
        // Without an entry the object is an empty one in the file at once, as its record
        // says.
        if (!error) error = writable->error ? writable->error : static_cast<std::int16_t>(TRV_EINVAL);
        writable->error = 0;
    }
    from->DropDirectory(directoryObject);
}

// [3] The open-inode entry ----------------------------------------------------------------

void TRV_STORED_OBJECT_VIEW::AttachInode(TRV_STORAGE_VIEW *to, const TRV_DIRECTORY_RECORD &record,
                                         const TRV_INODE_RECORD &inodeRecord, int reset)
{
    int index = to->FindOpenInode(record.inode);
    if (index >= 0)
        to->openInodes[static_cast<std::size_t>(index)].users++;
    else
    {
        index = to->NewOpenInodeSlot();
        if (index < 0)
        {
            error = TRV_ENOMEM;
            to->error = 0;
            return;
        }
        TRV_OPEN_INODE &entry = to->openInodes[static_cast<std::size_t>(index)];
        entry.users = 1;
        entry.changed = 0;
        entry.inode = record.inode;
        entry.record = inodeRecord;
        entry.wordA = record.wordA;
        entry.wordB = record.wordB;
        entry.recordChanged = false;
        entry.image = to->FindDirectoryImage(record.inode);
    }
    TRV_OPEN_INODE &entry = to->openInodes[static_cast<std::size_t>(index)];
    if (reset && entry.record.size != 0)
    {
        entry.record.size = 0;
        entry.recordChanged = true;
        to->ForgetDirectoryIndex(entry.inode);
        to->byteChanges++;
    }
    DropHeld();
    storage = to;
    openIndex = static_cast<std::int16_t>(index);
    position = 0;
    std::fill(std::begin(logicalMap), std::end(logicalMap), 0);
    std::fill(std::begin(physicalMap), std::end(physicalMap), 0);
}

TRV_OPEN_INODE *TRV_STORED_OBJECT_VIEW::OpenInodeEntry()
{
    if (!storage)
    {
        error = TRV_ENOENT;
        return nullptr;
    }
    if (openIndex < 0 || static_cast<std::size_t>(openIndex) >= storage->openInodes.size() ||
        storage->openInodes[static_cast<std::size_t>(openIndex)].users <= 0)
    {
        error = TRV_EBADF;
        return nullptr;
    }
    return &storage->openInodes[static_cast<std::size_t>(openIndex)];
}

// [4] The byte mover and the block map ----------------------------------------------------

std::uint16_t TRV_STORED_OBJECT_VIEW::IndexEntry(std::uint16_t &indexBlock, std::uint32_t word, bool allocate,
                                                 bool &failed)
{
    if (!indexBlock)
    {
        if (!allocate) return 0;
        const std::uint16_t block = storage->AllocateBlock();
        if (!block)
        {
            failed = true;
            return 0;
        }
        indexBlock = block;
    }
    else if (!storage->IsBlockInMemory(indexBlock))
    {
        // A number that is there is read in place; only one to be made needs the block.
        std::uint8_t entry[2];
        if (int result = storage->ReadRaw(BlockPosition(indexBlock) + 2 * word, entry, 2))
        {
            storage->error = static_cast<std::int16_t>(result);
            failed = true;
            return 0;
        }
        const std::uint16_t number = GetU16(entry);
        if (number || !allocate) return number;
    }
    std::uint8_t *bytes = storage->LockBlock(indexBlock);
    if (!bytes)
    {
        failed = true;
        return 0;
    }
    std::uint16_t number = GetU16(bytes + 2 * word);
    if (!number && allocate)
    {
        number = storage->AllocateBlock();
        if (!number)
        {
            storage->ReleaseBlock(bytes, false);
            failed = true;
            return 0;
        }
        PutU16(bytes + 2 * word, number);
        storage->ReleaseBlock(bytes, true);
        return number;
    }
    storage->ReleaseBlock(bytes, false);
    return number;
}

std::uint16_t TRV_STORED_OBJECT_VIEW::LookupBlock(std::uint32_t logicalBlock, bool allocate, bool &failed)
{
    failed = false;
    // Blocks come in at the front: the map's first empty place ends the blocks it holds.
    for (int i = 0; i < MAP_SIZE && physicalMap[i]; i++)
        if (logicalMap[i] == logicalBlock)
        {
            const std::uint16_t physical = physicalMap[i];
            std::move_backward(logicalMap, logicalMap + i, logicalMap + i + 1);
            std::move_backward(physicalMap, physicalMap + i, physicalMap + i + 1);
            logicalMap[0] = static_cast<std::uint16_t>(logicalBlock);
            physicalMap[0] = physical;
            return physical;
        }
    const TRV_BLOCK_ROUTE route = LogicalBlockRoute(logicalBlock);
    TRV_OPEN_INODE *entry = OpenInodeEntry();
    if (!entry || route.kind == TRV_BLOCK_ROUTE_KIND::NONE)
    {
        failed = true;
        return 0;
    }
    TRV_INODE_RECORD &record = entry->record;
    const std::uint16_t single = record.single;
    const std::uint16_t doubleIndirect = record.doubleIndirect;
    std::uint16_t physical = 0;
    switch (route.kind)
    {
    case TRV_BLOCK_ROUTE_KIND::DIRECT:
        physical = record.direct[route.outer];
        if (!physical && allocate)
        {
            physical = storage->AllocateBlock();
            failed = physical == 0;
            record.direct[route.outer] = physical;
            if (physical) entry->recordChanged = true;
        }
        break;
    case TRV_BLOCK_ROUTE_KIND::SINGLE:
        physical = IndexEntry(record.single, route.outer, allocate, failed);
        break;
    case TRV_BLOCK_ROUTE_KIND::DOUBLE:
    {
        std::uint16_t middle = IndexEntry(record.doubleIndirect, route.outer, allocate, failed);
        if (middle && !failed) physical = IndexEntry(middle, route.inner, allocate, failed);
        break;
    }
    case TRV_BLOCK_ROUTE_KIND::NONE:
        break;
    }
    if (single != record.single || doubleIndirect != record.doubleIndirect) entry->recordChanged = true;
    if (failed || !physical) return 0;
    std::move_backward(logicalMap, logicalMap + MAP_SIZE - 1, logicalMap + MAP_SIZE);
    std::move_backward(physicalMap, physicalMap + MAP_SIZE - 1, physicalMap + MAP_SIZE);
    logicalMap[0] = static_cast<std::uint16_t>(logicalBlock);
    physicalMap[0] = physical;
    return physical;
}

std::uint16_t TRV_STORED_OBJECT_VIEW::MapBlock(std::uint32_t logicalBlock)
{
    bool failed = false;
    const std::int16_t before = storage ? storage->error : 0;
    const std::uint16_t physical = storage ? LookupBlock(logicalBlock, true, failed) : 0;
    // No block, past the largest object or when none can be had: never hand out 0,
    // which would put object bytes over the header. A block the file could not take (a
    // full disk) fails with the host's reason, which the storage keeps as well.
    if (!physical)
        error = storage && storage->error && !before ? storage->error : static_cast<std::int16_t>(TRV_EINVAL);
    return physical;
}

int TRV_STORED_OBJECT_VIEW::TransferBytes(void *buffer, std::uint32_t count, int direction)
{
    const bool write = direction != 0;
    if (error || (write && !(flags & TRV_OPEN_READ_WRITE))) return -1;
    TRV_OPEN_INODE *entry = OpenInodeEntry();
    if (!entry) return -1;
    if (count == 0) return 0;
    if (!write)
    {
        const std::uint32_t size = entry->record.size;
        if (position >= size) return 0;
        count = std::min(count, size - position);
    }
    else if (position > TRV_OBJECT_SIZE_LIMIT || count > TRV_OBJECT_SIZE_LIMIT - position)
    {
        error = TRV_EINVAL; // beyond the largest object the format holds
        return -1;
    }
    else
    {
        storage->ForgetDirectoryIndex(entry->inode);
        storage->byteChanges++;
    }
    if (count > 0x7FFFFFFF) count = 0x7FFFFFFF;
    auto *bytes = static_cast<std::uint8_t *>(buffer);
    std::uint32_t moved = 0;
    if (entry->image && write && position > entry->image->bytes.size())
    {
        // A write past the image would leave a block missing in it: the directory goes
        // back to its blocks.
        if (storage->ReleaseDirectoryImage(entry->inode) != 0) return -1;
    }
    const bool moves = entry->image ? TransferImageBytes(*entry->image, bytes, count, write, moved)
                                    : TransferBlockBytes(bytes, count, write, moved);
    if (!moves) return -1;
    position += moved;
    if (write)
    {
        entry = OpenInodeEntry();
        if (!entry) return -1;
        if (position > entry->record.size) entry->record.size = position;
        entry->changed = 1;
        entry->recordChanged = true;
        storage->modified = 1;
    }
    return static_cast<int>(moved);
}

bool TRV_STORED_OBJECT_VIEW::TransferBlockBytes(std::uint8_t *bytes, std::uint32_t count, bool write,
                                                std::uint32_t &moved)
{
    while (moved < count)
    {
        const std::uint32_t at = position + moved;
        const std::uint32_t logical = at / TRV_BLOCK_SIZE;
        const std::uint32_t offset = at % TRV_BLOCK_SIZE;
        const std::uint32_t piece = std::min(TRV_BLOCK_SIZE - offset, count - moved);
        std::uint16_t physical = 0;
        if (write)
        {
            physical = MapBlock(logical);
            if (!physical) return false;
        }
        else
        {
            bool failed = false;
            physical = LookupBlock(logical, false, failed);
            if (failed)
            {
                error = storage->error ? storage->error : static_cast<std::int16_t>(TRV_EINVAL);
                return false;
            }
            if (!physical)
            {
                // Never written (the object was written past this point): zero bytes.
                std::memset(bytes + moved, 0, piece);
                moved += piece;
                continue;
            }
        }
        // The block of the last piece read serves the reads that follow in it.
        const bool last = !write && moved + piece == count;
        // A block not in the block cache is read and written in place: the file beneath
        // holds its bytes in memory already, and the block cache is kept for the blocks
        // that are locked (block maps, free lists, tables).
        if (!storage->IsBlockInMemory(physical))
        {
            const std::uint32_t place = BlockPosition(physical) + offset;
            const int result = write ? storage->WriteRaw(place, bytes + moved, piece)
                                     : storage->ReadRaw(place, bytes + moved, piece);
            if (result)
            {
                storage->error = static_cast<std::int16_t>(result);
                return false;
            }
            if (last)
            {
                // Only bytes the file holds in memory already: a read of more could fail
                // where the one asked for did not.
                const std::uint32_t rest = HeldBytesOfBlock(logical, offset);
                if (const std::uint8_t *inMemory = storage->file->HeldBytes(place, rest))
                    HoldBlock(logical, offset, inMemory, rest);
            }
        }
        else
        {
            std::uint8_t *block = storage->LockBlock(physical);
            if (!block) return false;
            if (write)
                std::memcpy(block + offset, bytes + moved, piece);
            else
                std::memcpy(bytes + moved, block + offset, piece);
            if (last) HoldBlock(logical, offset, block + offset, HeldBytesOfBlock(logical, offset));
            storage->ReleaseBlock(block, write);
        }
        moved += piece;
    }
    return true;
}

std::uint32_t TRV_STORED_OBJECT_VIEW::HeldBytesOfBlock(std::uint32_t logical, std::uint32_t offset)
{
    // Pre: the object is attached, and the block holds bytes of it from offset on.
    const std::uint32_t size = storage->openInodes[static_cast<std::size_t>(openIndex)].record.size;
    const std::uint32_t from = logical * TRV_BLOCK_SIZE + offset;
    return std::min(TRV_BLOCK_SIZE - offset, size - from);
}

void TRV_STORED_OBJECT_VIEW::HoldBlock(std::uint32_t logical, std::uint32_t offset, const std::uint8_t *bytes,
                                       std::uint32_t count)
{
    std::memcpy(held, bytes, count);
    heldStart = logical * TRV_BLOCK_SIZE + offset;
    heldLength = count;
    heldChanges = storage->byteChanges;
}

bool TRV_STORED_OBJECT_VIEW::TransferImageBytes(TRV_DIRECTORY_IMAGE &image, std::uint8_t *bytes, std::uint32_t count,
                                                bool write, std::uint32_t &moved)
{
    if (!write)
    {
        std::memcpy(bytes, image.bytes.data() + position, count);
        moved = count;
        return true;
    }
    while (moved < count)
    {
        const std::uint32_t at = position + moved;
        const std::uint32_t logical = at / TRV_BLOCK_SIZE;
        const std::uint32_t piece = std::min(TRV_BLOCK_SIZE - at % TRV_BLOCK_SIZE, count - moved);
        // The bytes start within the image or right after it: it grows block by block,
        // each taken when it is written, as it would be without the image.
        if (logical >= image.blocks.size())
        {
            const std::uint16_t physical = MapBlock(logical);
            if (!physical) return false;
            if (!storage->GrowDirectoryImage(image, physical)) return false;
        }
        std::memcpy(image.bytes.data() + at, bytes + moved, piece);
        image.changed[logical] = true;
        image.anyChanged = true;
        moved += piece;
    }
    return true;
}

// [5] Statistics and times ----------------------------------------------------------------

TRV_STORAGE_STATS *TRV_STORED_OBJECT_VIEW::ObjectStats()
{
    static TRV_STORAGE_STATS stats;
    TRV_OPEN_INODE *entry = OpenInodeEntry();
    if (!entry) return nullptr;
    stats.size = entry->record.size;
    stats.createTime = entry->record.createTime;
    stats.modifyTime = entry->record.modifyTime;
    stats.count = entry->record.linkCount;
    stats.wordA = entry->wordA;
    stats.wordB = entry->wordB;
    stats.inode = entry->inode;
    return &stats;
}

int TRV_STORED_OBJECT::SetTime(bool create, std::uint32_t time)
{
    TRV_OPEN_INODE *entry = error ? nullptr : OpenInodeEntry();
    if (!entry) return 0;
    storage->header.SetModifyTime(StampCurrentTime(storage, nullptr));
    storage->modified = 0;
    if (create)
        entry->record.createTime = time;
    else
        entry->record.modifyTime = time;
    // Set by hand: not stamped again when the object closes or the storage commits.
    entry->changed = 0;
    entry->recordChanged = true;
    return 0;
}

int TRV_STORED_OBJECT::SetCreateTime(std::uint32_t time)
{
    return SetTime(true, time);
}

int TRV_STORED_OBJECT::SetModifyTime(std::uint32_t time)
{
    return SetTime(false, time);
}

int TRV_STORED_OBJECT::TouchModifyTime()
{
    return SetTime(false, StampCurrentTime(storage, nullptr));
}

bool TRV_KeepObjectError(TRV_STORAGE_VIEW *storage, const TRV_STORED_OBJECT_VIEW &object)
{
    if (object.error == 0) return true;
    if (storage && storage->error == 0) storage->error = object.error;
    return false;
}

bool TRV_CopyObject(TRV_STORAGE_VIEW *from, TRV_STORAGE *to, const std::u16string &path)
{
    TRV_STORED_OBJECT_VIEW source(from, path.c_str());
    if (source.error != 0) return false;
    TRV_STORED_OBJECT copy(to, path.c_str(), source.objectId, TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    if (copy.error != 0) return false;
    std::uint8_t chunk[1024];
    for (;;)
    {
        const int read = source.ReadBytes(chunk, 1, static_cast<int>(sizeof chunk));
        if (read < 0) return false;
        if (read == 0) break;
        if (copy.WriteBytes(chunk, 1, read) != read) return false;
    }
    return copy.error == 0;
}
