// TRV_STORAGE_VIEW: opening, the header, the open-inode table, inode records.
//
// Sections:
//   [1] Construction and destruction
//   [2] Opening steps shared with TRV_STORAGE
//   [3] Slots of a view
//   [4] Inode records and the open-inode table
//   [5] Statistics
#include "foundation/storage/storage.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/paged_file.hpp"
#include "foundation/storage/search_path.hpp"
#include "foundation/storage/stored_object.hpp"

#include <algorithm>
#include <new>

int TRV_STORAGE_VIEW::cacheSetting = 64;

// [1] Construction and destruction --------------------------------------------------------

TRV_STORAGE_VIEW::TRV_STORAGE_VIEW() = default;

TRV_STORAGE_VIEW::TRV_STORAGE_VIEW(const TRV_ICHAR *name)
{
    flags = TRV_OPEN_READ_ONLY;
    SplitFileName(name);
    if (fileName.empty())
    {
        error = TRV_EINVAL; // no name given
        return;
    }
    LocateFile();
    int result = 0;
    std::unique_ptr<TRV_STORAGE_FILE> host = OpenHostStorageFile(FilePath(), false, result);
    if (!host)
    {
        error = static_cast<std::int16_t>(result);
        return;
    }
    // A file the held memory can take whole is read by the page: a program's start needs
    // a few of its records. A larger one is read through by the chunk, as a file opened
    // for change is, where pages each read and placed on their own cost a whole read.
    if (const std::uint64_t length = host->HostFile()->LengthAtOpen(); length <= TRV_CACHED_STORAGE_FILE::HELD_BYTES)
        file = std::make_unique<TRV_PAGED_STORAGE_FILE>(std::move(host), length);
    else
        file = std::make_unique<TRV_CACHED_STORAGE_FILE>(std::move(host));
    if (!ReadHeader()) return;
    BuildTables();
    OpenRootDirectory();
}

TRV_STORAGE_VIEW::TRV_STORAGE_VIEW(const std::uint8_t *bytes, std::size_t length)
{
    flags = TRV_OPEN_READ_ONLY;
    file = std::make_unique<TRV_MEMORY_STORAGE_FILE>(bytes, length);
    if (!ReadHeader()) return;
    BuildTables();
    OpenRootDirectory();
}

TRV_STORAGE_VIEW::~TRV_STORAGE_VIEW()
{
    delete currentDirectory;
    currentDirectory = nullptr;
    delete spareObject;
    spareObject = nullptr;
}

// [2] Opening steps shared with TRV_STORAGE -----------------------------------------------

void TRV_STORAGE_VIEW::SplitFileName(const TRV_ICHAR *name)
{
    TRV_NAME_PARTS parts = SplitName(name ? std::u16string_view(name) : std::u16string_view());
    directory = std::move(parts.directory);
    fileName = std::move(parts.fileName);
}

void TRV_STORAGE_VIEW::MakeDirectoryAbsolute()
{
    AbsolutePath(directory);
}

std::u16string TRV_STORAGE_VIEW::FilePath() const
{
    return JoinPath(directory, fileName);
}

bool TRV_STORAGE_VIEW::LocateFile()
{
    // One buffer takes each place tried in turn, the directory and then the file name
    // joined as JoinPath joins them.
    std::u16string path = FilePath();
    bool found = HostFileExists(path);
    // An absolute directory names one place; only a relative one is tried under the
    // directories of the search path.
    const bool relative = directory.empty() || directory[0] != PathSeparator();
    if (!found && relative && TRV_SEARCH_PATH::global)
        for (TRV_SEARCH_PATH_ENTRY *entry = TRV_SEARCH_PATH::global->First(); entry; entry = entry->Next())
        {
            path.assign(entry->View());
            if (!directory.empty()) AppendJoined(path, directory);
            const std::size_t candidateLength = path.size();
            AppendJoined(path, fileName);
            if (HostFileExists(path))
            {
                directory.assign(path, 0, candidateLength);
                found = true;
                break;
            }
        }
    MakeDirectoryAbsolute();
    return found;
}

bool TRV_STORAGE_VIEW::ReadHeader()
{
    if (ReadRaw(0, header.bytes, TRV_BLOCK_SIZE) != 0 || header.CheckAndConvert() != 0)
    {
        error = TRV_EINVAL;
        return false;
    }
    return true;
}

void TRV_STORAGE_VIEW::BuildTables()
{
    header.SetOpenCount(static_cast<std::uint16_t>(header.OpenCount() + 1));
    // Fewer than four buffers could not serve the deepest walk (index blocks and a free list).
    BuildCache(std::clamp(cacheSetting, 4, 4096));
    openInodes.assign(5, TRV_OPEN_INODE{});
    openInodeCount = 5;
}

bool TRV_STORAGE_VIEW::OpenRootDirectory()
{
    TRV_STORED_OBJECT_VIEW *root = OpenInodeObject(TRV_ROOT_INODE, flags, nullptr);
    if (!root)
    {
        if (!error) error = TRV_EINVAL;
        return false;
    }
    if (!IsSoundDirectory(*root))
    {
        // A root that is no directory, or whose entries lead nowhere: not a storage we
        // can read.
        delete root;
        error = TRV_EINVAL;
        return false;
    }
    currentDirectory = root;
    return true;
}

// [3] Slots of a view ---------------------------------------------------------------------

std::uint16_t TRV_STORAGE_VIEW::AllocateBlock()
{
    return 0;
}

std::uint16_t TRV_STORAGE_VIEW::AllocateInodeBlock(std::uint32_t)
{
    return 0;
}

TRV_STORED_OBJECT_VIEW *TRV_STORAGE_VIEW::CreateObject()
{
    return new (std::nothrow) TRV_STORED_OBJECT_VIEW();
}

int TRV_STORAGE_VIEW::TransferInode(std::uint32_t inode, TRV_INODE_RECORD &record, int direction)
{
    if (direction != 0) return -1;
    const std::uint32_t position = InodePosition(inode);
    return position == 0xFFFFFFFF ? -1 : ReadInodeAt(position, record);
}

int TRV_STORAGE_VIEW::ReadInodeAt(std::uint32_t position, TRV_INODE_RECORD &record)
{
    std::uint8_t bytes[TRV_INODE_SIZE];
    if (int result = ReadRaw(position, bytes, TRV_INODE_SIZE))
    {
        error = static_cast<std::int16_t>(result);
        return -1;
    }
    record = TRV_INODE_RECORD::Decode(bytes);
    if (record.size > TRV_OBJECT_SIZE_LIMIT)
    {
        // No object is that long: a damaged record, whose size must not be believed.
        error = TRV_EINVAL;
        return -1;
    }
    return 0;
}

int TRV_STORAGE_VIEW::WriteRaw(std::uint32_t, const void *, std::uint32_t)
{
    return TRV_EACCES;
}

// [4] Inode records and the open-inode table ----------------------------------------------

std::uint32_t TRV_STORAGE_VIEW::InodeIndexEntry(std::uint16_t area, std::uint32_t index, bool allocate,
                                                std::uint32_t firstInode)
{
    if (area + TRV_AREA_BLOCKS - 1 > TRV_LAST_BLOCK)
    {
        error = TRV_EINVAL;
        return 0;
    }
    const auto block = static_cast<std::uint16_t>(area + index / TRV_NUMBERS_PER_BLOCK);
    const std::uint32_t offset = 2 * (index % TRV_NUMBERS_PER_BLOCK);
    if (!IsBlockInMemory(block))
    {
        // An entry that is there is read in place; only one to be made needs the block.
        std::uint8_t entry[2];
        if (int result = ReadRaw(BlockPosition(block) + offset, entry, 2))
        {
            error = static_cast<std::int16_t>(result);
            return 0;
        }
        if (const std::uint16_t number = GetU16(entry)) return number;
    }
    std::uint8_t *bytes = LockBlock(block);
    if (!bytes) return 0;
    std::uint16_t number = GetU16(bytes + offset);
    if (number == 0)
    {
        if (!allocate)
        {
            ReleaseBlock(bytes, false);
            error = TRV_EINVAL;
            return 0;
        }
        number = AllocateInodeBlock(firstInode);
        if (number == 0)
        {
            ReleaseBlock(bytes, false);
            if (!error) error = TRV_EINVAL;
            return 0;
        }
        PutU16(bytes + offset, number);
        ReleaseBlock(bytes, true);
        return number;
    }
    ReleaseBlock(bytes, false);
    return number;
}

std::uint32_t TRV_STORAGE_VIEW::LocateInode(std::uint32_t inode, bool allocate)
{
    constexpr std::uint32_t FAILED = 0xFFFFFFFF;
    const std::uint32_t k = inode / TRV_INODES_PER_BLOCK;
    const std::uint32_t first = k * TRV_INODES_PER_BLOCK;
    const TRV_INODE_ROUTE route = InodeBlockRoute(k);
    // Makes a missing index area or inode block, or fails when that is not asked for.
    auto make = [&](std::uint32_t what) -> std::uint16_t
    {
        if (!allocate)
        {
            error = TRV_EINVAL;
            return 0;
        }
        const std::uint16_t block = AllocateInodeBlock(what);
        if (!block && !error) error = TRV_EINVAL;
        return block;
    };
    // The inode blocks found through the tables are kept: an entry of a table, once it
    // names a block, never changes (inode blocks are never freed), and every object
    // opened or closed would read one otherwise.
    std::uint16_t *remembered = nullptr;
    if (route.kind != TRV_INODE_ROUTE_KIND::HEADER && route.kind != TRV_INODE_ROUTE_KIND::NONE)
    {
        if (inodeBlocksFound.empty()) inodeBlocksFound.assign(TRV_INODE_BLOCK_LIMIT - TRV_HEADER_INODE_BLOCK_COUNT, 0);
        std::uint16_t &known = inodeBlocksFound[k - TRV_HEADER_INODE_BLOCK_COUNT];
        if (known && known + TRV_AREA_BLOCKS - 1 <= TRV_LAST_BLOCK) return BlockPosition(known) + InodeOffsetInBlock(inode);
        remembered = &known;
    }
    std::uint32_t block = 0;
    switch (route.kind)
    {
    case TRV_INODE_ROUTE_KIND::HEADER:
        block = header.InodeBlock(route.index);
        if (!block)
        {
            block = make(first);
            if (!block) return FAILED;
            header.SetInodeBlock(route.index, static_cast<std::uint16_t>(block));
        }
        break;
    case TRV_INODE_ROUTE_KIND::SINGLE_TABLE:
    {
        std::uint16_t table = header.InodeTable1();
        if (!table)
        {
            table = make(TRV_INDEX_AREA);
            if (!table) return FAILED;
            header.SetInodeTable1(table);
        }
        block = InodeIndexEntry(table, route.index, allocate, first);
        break;
    }
    case TRV_INODE_ROUTE_KIND::DOUBLE_TABLE:
    {
        std::uint16_t table = header.InodeTable2();
        if (!table)
        {
            table = make(TRV_INDEX_AREA);
            if (!table) return FAILED;
            header.SetInodeTable2(table);
        }
        const std::uint32_t area = InodeIndexEntry(table, 0, allocate, TRV_INDEX_AREA);
        if (area) block = InodeIndexEntry(static_cast<std::uint16_t>(area), route.index, allocate, first);
        break;
    }
    case TRV_INODE_ROUTE_KIND::NONE:
        error = TRV_EINVAL;
        return FAILED;
    }
    if (!block || block + TRV_AREA_BLOCKS - 1 > TRV_LAST_BLOCK)
    {
        if (!error) error = TRV_EINVAL;
        return FAILED;
    }
    if (remembered) *remembered = static_cast<std::uint16_t>(block);
    return BlockPosition(block) + InodeOffsetInBlock(inode);
}

int TRV_STORAGE_VIEW::FindOpenInode(std::uint32_t inode) const
{
    for (std::size_t i = 0; i < openInodes.size(); i++)
        if (openInodes[i].users > 0 && openInodes[i].inode == inode) return static_cast<int>(i);
    return -1;
}

int TRV_STORAGE_VIEW::NewOpenInodeSlot()
{
    for (std::size_t i = 0; i < openInodes.size(); i++)
        if (openInodes[i].users <= 0)
        {
            openInodes[i] = TRV_OPEN_INODE{};
            return static_cast<int>(i);
        }
    if (openInodes.size() + 5 > 0x7FFF)
    {
        error = TRV_ENOMEM;
        return -1;
    }
    try
    {
        openInodes.resize(openInodes.size() + 5);
    }
    catch (const std::bad_alloc &)
    {
        error = TRV_ENOMEM;
        return -1;
    }
    openInodeCount = static_cast<std::int16_t>(openInodes.size());
    return static_cast<int>(openInodes.size() - 5);
}

int TRV_STORAGE_VIEW::ReadInodeRecord(std::uint32_t inode, TRV_INODE_RECORD &record)
{
    const int index = FindOpenInode(inode);
    if (index >= 0)
    {
        record = openInodes[static_cast<std::size_t>(index)].record;
        return 0;
    }
    return TransferInode(inode, record, 0);
}

int TRV_STORAGE_VIEW::WriteInodeRecord(std::uint32_t inode, const TRV_INODE_RECORD &record)
{
    const int index = FindOpenInode(inode);
    if (index >= 0) openInodes[static_cast<std::size_t>(index)].record = record;
    TRV_INODE_RECORD copy = record;
    if (TransferInode(inode, copy, 1) != 0)
    {
        if (index >= 0) openInodes[static_cast<std::size_t>(index)].recordChanged = true;
        return -1;
    }
    if (index >= 0) openInodes[static_cast<std::size_t>(index)].recordChanged = false;
    return 0;
}

TRV_STORED_OBJECT_VIEW *TRV_STORAGE_VIEW::OpenInodeObject(std::uint32_t inode, std::uint16_t objectFlags,
                                                          const TRV_DIRECTORY_RECORD *record)
{
    TRV_INODE_RECORD inodeRecord;
    if (ReadInodeRecord(inode, inodeRecord) != 0)
    {
        if (!error) error = TRV_EINVAL;
        return nullptr;
    }
    TRV_STORED_OBJECT_VIEW *object = spareObject ? spareObject : CreateObject();
    spareObject = nullptr;
    if (!object)
    {
        error = TRV_ENOMEM;
        return nullptr;
    }
    object->flags = objectFlags;
    TRV_DIRECTORY_RECORD own;
    own.inode = inode;
    if (record)
    {
        object->objectId = record->objectId;
        object->name.assign(record->name);
    }
    object->AttachInode(this, record ? *record : own, inodeRecord, 0);
    if (object->error)
    {
        error = object->error;
        delete object;
        return nullptr;
    }
    return object;
}

// [5] Statistics --------------------------------------------------------------------------

TRV_STORAGE_STATS *TRV_STORAGE_VIEW::StorageStats()
{
    static TRV_STORAGE_STATS stats;
    stats = TRV_STORAGE_STATS{};
    const std::uint64_t length = file ? file->Length() : 0;
    stats.size = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, 0xFFFFFFFF));
    stats.createTime = header.CreateTime();
    stats.modifyTime = header.ModifyTime();
    stats.count = 1;
    stats.wordA = header.OpenCount();
    return &stats;
}
