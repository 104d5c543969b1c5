// TRV_STORAGE: opening for change, the slots that write, block and inode allocation,
// and writing the working copy back.
//
// Sections:
//   [1] Construction and destruction
//   [2] Slots
//   [3] Blocks
//   [4] Inodes
//   [5] WriteBack
#include "foundation/storage/storage.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/storage/system_calls.hpp"

#include <cstring>
#include <new>

// [1] Construction and destruction --------------------------------------------------------

TRV_STORAGE::TRV_STORAGE() = default;

TRV_STORAGE::TRV_STORAGE(const TRV_ICHAR *name, std::uint16_t openFlags)
{
    flags = openFlags;
    if (flags & TRV_OPEN_MEMORY) flags |= TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE;
    SplitFileName(name);
    if (fileName.empty() && !IsMemory())
    {
        error = TRV_EINVAL; // no name given
        return;
    }
    // Opened to make the file where none was: a file that appears under the name before the
    // first commit is another's.
    bool madeWhereNone = false;
    if (flags & TRV_OPEN_CREATE)
        MakeDirectoryAbsolute();
    else if (!IsMemory())
    {
        bool found = false;
        if (flags & (TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE))
        {
            // A file to be changed is taken only where it was named: one found along the
            // search path would be changed, and backed up, in someone else's directory.
            MakeDirectoryAbsolute();
            found = HostFileExists(FilePath());
        }
        else
            found = LocateFile();
        if (flags & TRV_OPEN_OR_CREATE)
        {
            flags |= TRV_OPEN_READ_WRITE;
            if (!found) flags |= TRV_OPEN_CREATE;
            madeWhereNone = !found;
        }
    }

    int result = 0;
    bool copiedElsewhere = false;
    if (IsMemory())
        file = std::make_unique<TRV_MEMORY_STORAGE_FILE>();
    else if (!IsWritable())
    {
        if (std::unique_ptr<TRV_STORAGE_FILE> host = OpenHostStorageFile(FilePath(), false, result))
            file = std::make_unique<TRV_CACHED_STORAGE_FILE>(std::move(host));
    }
    else
    {
        // The working copy's file is made at the first change: an open that changes nothing
        // makes no file. Its directory is chosen now. A directory this process may not
        // write holds no working copy: a file that is there is worked on in a copy in the
        // host's temporary directory, and is read-only.
        const bool mayGoElsewhere = !(flags & TRV_OPEN_CREATE) && !IsTemporary();
        std::u16string copyDirectory = directory;
        if (TRV_FILE_STATUS status; mayGoElsewhere && OsFindFirst(directory.c_str(), &status) == 0 &&
                                    (status.attributes & TRV_FA_READ_ONLY))
        {
            copyDirectory = OsTemporaryDirectory();
            copiedElsewhere = true;
        }
        // What processes gone left there goes now, while nothing of this one's is there.
        OsRemoveAbandonedTemporaries(copyDirectory);
        // The file is read until the first change, which copies it into the working
        // copy: an open costs nothing of the file's size.
        std::unique_ptr<TRV_STORAGE_FILE> real;
        if (!(flags & TRV_OPEN_CREATE) && !(real = OpenHostStorageFile(FilePath(), false, result)))
        {
            error = static_cast<std::int16_t>(result ? result : TRV_EINVAL);
            return;
        }
        if (real)
            NoteFileRead(real.get());
        else if (madeWhereNone)
            fileRead = FILE_READ{}; // no file has a file number 0
        auto makeCopy = [this, copyDirectory, mayGoElsewhere = mayGoElsewhere && !copiedElsewhere](int &made)
        {
            std::unique_ptr<TRV_STORAGE_FILE> copy = CreatePrivateStorageFile(copyDirectory, tempName, made);
            // The directory may have been closed to this process since the open.
            if (!copy && made == TRV_EACCES && mayGoElsewhere)
            {
                const std::u16string elsewhere = OsTemporaryDirectory();
                OsRemoveAbandonedTemporaries(elsewhere);
                copy = CreatePrivateStorageFile(elsewhere, tempName, made);
                if (copy && directory == copyDirectory) readOnly = true;
            }
            return copy;
        };
        auto both = std::make_unique<TRV_WORKING_STORAGE_FILE>(std::move(real), nullptr, std::move(makeCopy));
        working = both.get();
        file = std::make_unique<TRV_CACHED_STORAGE_FILE>(std::move(both));
    }
    if (!file)
    {
        error = static_cast<std::int16_t>(result ? result : TRV_EINVAL);
        return;
    }

    if (flags & TRV_OPEN_CREATE)
    {
        header.MakeNew(StampCurrentTime(this, nullptr));
        // Every storage gets its header block, temporary and memory ones too: block 0 is
        // "none" in every block number, so nothing else may ever land there. It goes into
        // the new file at once, which is then one (temporary ones are never written back).
        int written = WriteRaw(0, header.bytes, TRV_BLOCK_SIZE);
        if (!written) written = file->WriteOut();
        if (written)
        {
            error = static_cast<std::int16_t>(written);
            return;
        }
    }
    else if (!ReadHeader())
        return;

    BuildTables();
    if (flags & TRV_OPEN_CREATE)
    {
        if (MakeDirectory(u"~") != 0 || !currentDirectory)
        {
            if (!error) error = TRV_EINVAL;
            return;
        }
    }
    else if (!OpenRootDirectory())
        return;
    backupPending = 1;
    if (IsWritable() && !IsMemory() && !IsTemporary())
    {
        TRV_FILE_STATUS status;
        readOnly = copiedElsewhere ||
                   (OsFindFirst(FilePath().c_str(), &status) == 0 && (status.attributes & TRV_FA_READ_ONLY));
    }
}

TRV_STORAGE::~TRV_STORAGE()
{
    // Uncommitted changes go with the working copy.
    delete currentDirectory;
    currentDirectory = nullptr;
    file.reset();
    if (!tempName.empty()) OsDelete(tempName.c_str());
}

// [2] Slots -------------------------------------------------------------------------------

TRV_STORED_OBJECT_VIEW *TRV_STORAGE::CreateObject()
{
    return new (std::nothrow) TRV_STORED_OBJECT();
}

int TRV_STORAGE::WriteRaw(std::uint32_t position, const void *buffer, std::uint32_t count)
{
    if (!file) return TRV_EBADF;
    if (!IsWritable()) return TRV_EACCES;
    // The first change makes the working copy: a failure to make it is this write's.
    if (working)
        if (int result = working->MakeCopyFile()) return result;
    byteChanges++;
    return file->Write(position, buffer, count);
}

int TRV_STORAGE::TransferInode(std::uint32_t inode, TRV_INODE_RECORD &record, int direction)
{
    if (direction == 0) return TRV_STORAGE_VIEW::TransferInode(inode, record, 0);
    const std::uint32_t at = InodePosition(inode);
    if (at == 0xFFFFFFFF) return -1;
    std::uint8_t bytes[TRV_INODE_SIZE];
    record.Encode(bytes);
    if (int result = WriteRaw(at, bytes, TRV_INODE_SIZE))
    {
        error = static_cast<std::int16_t>(result);
        return -1;
    }
    return 0;
}

// [3] Blocks ------------------------------------------------------------------------------

std::uint16_t TRV_STORAGE::AllocateBlock()
{
    if (!IsWritable() || !file) return 0;
    const std::uint16_t head = header.FreeBlockHead();
    if (head)
    {
        std::uint8_t *list = LockBlock(head);
        if (!list) return 0;
        for (std::uint32_t word = 0; word < TRV_FREE_LIST_SLOTS; word++)
            if (const std::uint16_t block = GetU16(list + 2 * word))
            {
                PutU16(list + 2 * word, 0);
                ReleaseBlock(list, true);
                return block;
            }
        // An empty list block is handed out itself. Its link is cleared first: every block
        // handed out reads as zero bytes, and an index block made from it must not name
        // a block of the list.
        const std::uint16_t next = GetU16(list + 2 * TRV_FREE_LIST_NEXT);
        PutU16(list + 2 * TRV_FREE_LIST_NEXT, 0);
        ReleaseBlock(list, true);
        header.SetFreeBlockHead(next);
        return head;
    }
    const std::uint64_t block = (file->Length() + TRV_BLOCK_SIZE - 1) / TRV_BLOCK_SIZE;
    if (block == 0 || block > TRV_LAST_BLOCK)
    {
        // Block numbers are u16: one more would wrap to the header.
        error = TRV_EINVAL;
        full = block != 0;
        return 0;
    }
    static const std::uint8_t zeros[TRV_BLOCK_SIZE] = {};
    if (int result = WriteRaw(BlockPosition(static_cast<std::uint32_t>(block)), zeros, TRV_BLOCK_SIZE))
    {
        error = static_cast<std::int16_t>(result);
        return 0;
    }
    return static_cast<std::uint16_t>(block);
}

void TRV_STORAGE::FreeBlock(std::uint16_t block)
{
    if (!block || !IsWritable()) return;
    full = false;
    // Its bytes are not read: they go.
    std::uint8_t *freed = LockZeroedBlock(block);
    if (!freed) return;
    const std::uint16_t head = header.FreeBlockHead();
    if (!head || head == block)
    {
        ReleaseBlock(freed, true);
        header.SetFreeBlockHead(block);
        return;
    }
    std::uint8_t *list = LockBlock(head);
    if (!list)
    {
        ReleaseBlock(freed, true);
        return;
    }
    for (std::uint32_t word = 0; word < TRV_FREE_LIST_SLOTS; word++)
        if (!GetU16(list + 2 * word))
        {
            PutU16(list + 2 * word, block);
            ReleaseBlock(list, true);
            ReleaseBlock(freed, true);
            return;
        }
    // The head list block is full: the freed block becomes the new head.
    ReleaseBlock(list, false);
    PutU16(freed + 2 * TRV_FREE_LIST_NEXT, head);
    ReleaseBlock(freed, true);
    header.SetFreeBlockHead(block);
}

bool TRV_STORAGE::ObjectBlocks(const TRV_INODE_RECORD &record, std::vector<std::uint16_t> &blocks)
{
    blocks.clear();
    // Appends the numbers an index block holds, then the index block itself.
    auto named = [&](std::uint16_t index)
    {
        const std::uint8_t *bytes = LockBlock(index);
        if (!bytes) return false;
        for (std::uint32_t i = 0; i < TRV_NUMBERS_PER_BLOCK; i++)
            if (const std::uint16_t block = GetU16(bytes + 2 * i)) blocks.push_back(block);
        ReleaseBlock(bytes, false);
        blocks.push_back(index);
        return true;
    };
    for (std::uint16_t block : record.direct)
        if (block) blocks.push_back(block);
    if (record.single && !named(record.single)) return false;
    if (record.doubleIndirect)
    {
        // The double block's numbers are the blocks read next, each with what it names.
        const std::size_t outer = blocks.size();
        if (!named(record.doubleIndirect)) return false;
        const std::vector<std::uint16_t> middles(blocks.begin() + static_cast<std::ptrdiff_t>(outer), blocks.end() - 1);
        blocks.resize(outer);
        for (std::uint16_t middle : middles)
            if (!named(middle)) return false;
        blocks.push_back(record.doubleIndirect);
    }
    return true;
}

int TRV_STORAGE::FreeBlocks(TRV_INODE_RECORD &record, const std::vector<std::uint16_t> &blocks)
{
    for (std::uint16_t block : blocks)
        FreeBlock(block);
    for (std::uint16_t &block : record.direct)
        block = 0;
    record.single = 0;
    record.doubleIndirect = 0;
    return error ? 1 : 0;
}

int TRV_STORAGE::FreeObjectBlocks(TRV_INODE_RECORD &record)
{
    std::vector<std::uint16_t> blocks;
    if (!ObjectBlocks(record, blocks)) return 1;
    return FreeBlocks(record, blocks);
}

// [4] Inodes ------------------------------------------------------------------------------

std::uint16_t TRV_STORAGE::AllocateInodeBlock(std::uint32_t firstInode)
{
    if (!IsWritable() || !file) return 0;
    std::uint8_t area[TRV_AREA_SIZE] = {};
    if (firstInode != TRV_INDEX_AREA)
        for (std::uint32_t i = 0; i < TRV_INODES_PER_BLOCK; i++)
        {
            // The last names the first inode of the next inode block, which does not exist
            // yet: the free list grows by itself one inode block at a time.
            TRV_INODE_RECORD record;
            record.SetNextFree(firstInode + i + 1);
            record.Encode(area + i * TRV_INODE_SIZE);
        }
    const std::uint64_t block = (file->Length() + TRV_BLOCK_SIZE - 1) / TRV_BLOCK_SIZE;
    if (block == 0 || block + TRV_AREA_BLOCKS - 1 > TRV_LAST_BLOCK)
    {
        error = TRV_EINVAL;
        full = block != 0;
        return 0;
    }
    if (int result = WriteRaw(BlockPosition(static_cast<std::uint32_t>(block)), area, TRV_AREA_SIZE))
    {
        error = static_cast<std::int16_t>(result);
        return 0;
    }
    if (firstInode != 0 && firstInode != TRV_INDEX_AREA) header.SetFreeInode(firstInode);
    return static_cast<std::uint16_t>(block);
}

bool TRV_STORAGE::AllocateInode(std::uint32_t &inode)
{
    if (error || !IsWritable()) return false;
    const std::uint32_t head = header.FreeInode();
    if (head >= TRV_INODE_LIMIT)
    {
        error = TRV_EINVAL; // every inode the format has is in use
        full = true;
        return false;
    }
    const std::uint32_t position = InodePosition(head, true);
    TRV_INODE_RECORD record;
    if (position == 0xFFFFFFFF || ReadInodeAt(position, record) != 0) return false;
    if (record.linkCount != 0 || FindOpenInode(head) >= 0)
    {
        // A damaged free list names an inode in use: taking it would overwrite an object.
        error = TRV_EINVAL;
        return false;
    }
    header.SetFreeInode(record.NextFree());
    inode = head;
    return true;
}

std::uint32_t TRV_STORAGE::AllocateInode()
{
    std::uint32_t inode = 0;
    return AllocateInode(inode) ? inode : 0;
}

// [5] WriteBack ---------------------------------------------------------------------------

int TRV_STORAGE::WriteBack()
{
    if (error) return -1;
    if (!IsWritable() || IsTemporary() || !file)
    {
        error = TRV_EACCES;
        return -1;
    }
    if (WriteOutDirectoryImages() != 0 || FlushCache() != 0) return -1;
    if (int result = WriteRaw(0, header.bytes, TRV_BLOCK_SIZE))
    {
        error = static_cast<std::int16_t>(result);
        return -1;
    }
    for (TRV_OPEN_INODE &entry : openInodes)
    {
        if (entry.users <= 0) continue;
        TRV_INODE_RECORD record = entry.record;
        if (TransferInode(entry.inode, record, 1) != 0) return -1;
        entry.recordChanged = false;
    }
    // What the file layer still holds in memory goes into the working copy last, and the
    // working copy takes what it does not hold yet.
    int result = file->WriteOut();
    if (!result && working) result = working->Complete();
    if (result)
    {
        error = static_cast<std::int16_t>(result);
        return -1;
    }
    return 0;
}
