// Resource storages: one file holding a tree of named objects. TRV_STORAGE_VIEW reads a
// file; TRV_STORAGE changes one through a working copy and publishes it with Commit.
// The objects inside are read and written through stored_object.hpp.
//
// Sections:
//   [1] Open flags, records and statistics
//   [2] TRV_STORAGE_VIEW      (storage.cpp, storage_cache.cpp, storage_directory.cpp)
//   [3] TRV_STORAGE           (storage_write.cpp, storage_entries.cpp, storage_commit.cpp)
//   [4] TRV_DIRECTORY_LISTING (storage_directory.cpp)
#pragma once

#include "foundation/root.hpp"
#include "foundation/storage/directory_index.hpp"
#include "foundation/storage/path_names.hpp"
#include "foundation/storage/storage_file.hpp"
#include "foundation/storage/storage_format.hpp"
#include "foundation/text/ichar.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TRV_STORED_OBJECT_VIEW;
class TRV_STORED_OBJECT;

// [1] Open flags, records and statistics --------------------------------------------------

// Open flags of storages; objects use the same bits (read, write, create, open or create).
constexpr std::uint16_t TRV_OPEN_READ_ONLY = 0x01;
constexpr std::uint16_t TRV_OPEN_READ_WRITE = 0x02;
constexpr std::uint16_t TRV_OPEN_CREATE = 0x04;
constexpr std::uint16_t TRV_OPEN_OR_CREATE = 0x08;
constexpr std::uint16_t TRV_OPEN_TEMPORARY = 0x10;
constexpr std::uint16_t TRV_OPEN_MEMORY = 0x20;

struct TRV_DIRECTORY_IMAGE;

// One inode in use by open objects. Every object on the inode shares the entry, so they
// all see one size and one block map.
struct TRV_OPEN_INODE
{
    std::int16_t users = 0;   // objects attached; 0 = free entry
    std::int16_t changed = 0; // object bytes were written: modifyTime is stamped at the end
    std::uint32_t inode = 0;
    TRV_INODE_RECORD record;
    std::uint16_t wordA = 0; // from the directory record the inode was opened through
    std::uint16_t wordB = 0;
    // The record differs from the file's copy; written back when the last user leaves.
    bool recordChanged = false;
    // The inode's bytes held in memory (a large directory of a storage that writes), or
    // null.
    TRV_DIRECTORY_IMAGE *image = nullptr;
};

// The bytes of a large directory held whole in memory once a name is looked up or a record
// cut in it: a cut moves the later records down in memory at once, where each of their
// blocks would be read and written again. Whole blocks from the start of the object, with
// no block missing among them, the file block of each, and which of them changed since
// they were last written: they reach the file at WriteBack. The blocks are taken as they
// would be without it.
struct TRV_DIRECTORY_IMAGE
{
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint16_t> blocks;
    std::vector<bool> changed;
    bool anyChanged = false;
};

struct TRV_CACHE_ENTRY
{
    std::uint16_t slot = 0;  // index of its 256-byte buffer
    std::uint16_t block = 0; // block held, 0 = none
    std::uint8_t dirty = 0;
    std::uint8_t locked = 0;
};

struct TRV_STORAGE_STATS
{
    std::uint32_t size = 0;
    std::uint32_t createTime = 0;
    std::uint32_t modifyTime = 0;
    std::uint16_t count = 0;
    std::uint16_t wordA = 0;
    std::uint16_t wordB = 0;
    std::uint32_t inode = 0;
};

// A directory record in memory (the bytes on disk: storage_format.hpp).
struct TRV_DIRECTORY_RECORD
{
    std::uint32_t inode = 0;
    std::uint16_t objectId = 0;
    std::uint16_t wordA = 0;
    std::uint16_t wordB = 0;
    TRV_ICHAR name[TRV_MAX_NAME_LENGTH + 1] = {};
};

class TRV_DIRECTORY_LISTING;

// [2] TRV_STORAGE_VIEW --------------------------------------------------------------------

// The path operations (JoinPath, SplitName, ...) come from TRV_PATH_NAMES.
class TRV_STORAGE_VIEW : public TRV_ROOT, public TRV_PATH_NAMES
{
    friend class TRV_STORED_OBJECT_VIEW;
    friend class TRV_STORED_OBJECT;

public:
    // Opens name read-only, looking for it along the search path; an object path after
    // the first '~' is ignored. Check error afterwards.
    explicit TRV_STORAGE_VIEW(const TRV_ICHAR *name);
    // A view over a copy of the bytes of a storage file, with no file on disk.
    TRV_STORAGE_VIEW(const std::uint8_t *bytes, std::size_t length);
    ~TRV_STORAGE_VIEW() override;
    TRV_STORAGE_VIEW(const TRV_STORAGE_VIEW &) = delete;
    TRV_STORAGE_VIEW &operator=(const TRV_STORAGE_VIEW &) = delete;

    // The last error (foundation/errors.hpp); while it is set every operation fails at
    // once. Callers read it and may reset it.
    std::int16_t error = 0;

    // Slots replaced by TRV_STORAGE. In a view they never change the file.
    virtual std::uint16_t AllocateBlock();
    virtual std::uint16_t AllocateInodeBlock(std::uint32_t firstInode);
    virtual TRV_STORED_OBJECT_VIEW *CreateObject();
    // direction 0 reads the 64-byte record of inode, 1 writes it: 0 or -1.
    virtual int TransferInode(std::uint32_t inode, TRV_INODE_RECORD &record, int direction);
    // 0, or the library's error number.
    virtual int WriteRaw(std::uint32_t position, const void *buffer, std::uint32_t count);

    // Directories and lookup. Paths are '~'-separated: a leading '~' starts at the root,
    // anything else at the current directory; "." and ".." are in every directory.
    int ChangeDirectory(const TRV_ICHAR *path);
    int CurrentDirectory(TRV_ICHAR *buffer, int size);
    TRV_DIRECTORY_LISTING *OpenDirectory(const TRV_ICHAR *name);
    // Whether the entry of a listing is a directory, from its inode, which is read by its
    // number (no directory is searched); false when it cannot be read.
    bool IsDirectoryEntry(const TRV_DIRECTORY_RECORD &record);
    // Searches of the current directory, in record order, by wildcard pattern ('*', '?',
    // case kept) or by object id: one search at a time per storage. A name comes back
    // whole in a buffer of the storage, valid until the next search step; null at the end.
    const TRV_ICHAR *FindFirstName(const TRV_ICHAR *pattern);
    const TRV_ICHAR *FindNextName();
    const TRV_ICHAR *FindFirstById(std::uint16_t objectId);
    const TRV_ICHAR *FindNextById();
    // The file's statistics in a record shared by all storages.
    TRV_STORAGE_STATS *StorageStats();
    // 306 for files of format 3.x, 405 for 4.x.
    std::int16_t FormatVersion() const { return header.FormatVersion(); }

    // The file's path: its directory (absolute once opened) and its name, as split from
    // the name given.
    const std::u16string &Directory() const { return directory; }
    const std::u16string &FileName() const { return fileName; }
    std::uint16_t Flags() const { return flags; }

    // Number of block buffers of the cache of storages opened from now on.
    static int cacheSetting;

protected:
    // Everything empty, no file: the start of every constructor.
    TRV_STORAGE_VIEW();

    // Opening steps shared with TRV_STORAGE.
    void SplitFileName(const TRV_ICHAR *name);
    void MakeDirectoryAbsolute();
    // Looks for the file as named, then under each directory of the search path; the
    // directory it was found in (or the one named) becomes directory, made absolute.
    bool LocateFile();
    bool ReadHeader();
    void BuildTables();
    bool OpenRootDirectory();
    std::u16string FilePath() const;
    bool IsWritable() const { return (flags & TRV_OPEN_READ_WRITE) != 0; }

    int ReadRaw(std::uint32_t position, void *buffer, std::uint32_t count);
    // The file position of the record of inode, or 0xFFFFFFFF with error 19. Missing
    // inode blocks and index areas are made only when allocate is set (new inodes).
    std::uint32_t InodePosition(std::uint32_t inode, bool allocate = false)
    {
        // Most inodes of a large file lie in inode blocks found through the tables before.
        const std::uint32_t k = inode / TRV_INODES_PER_BLOCK - TRV_HEADER_INODE_BLOCK_COUNT; // wraps below them
        if (k < inodeBlocksFound.size())
            if (const std::uint16_t known = inodeBlocksFound[k]; known && known + TRV_AREA_BLOCKS - 1 <= TRV_LAST_BLOCK)
                return BlockPosition(known) + InodeOffsetInBlock(inode);
        return LocateInode(inode, allocate);
    }
    // InodePosition through the header and the tables.
    std::uint32_t LocateInode(std::uint32_t inode, bool allocate);
    // TransferInode's read, of the record at position (InodePosition's): 0 or -1.
    int ReadInodeAt(std::uint32_t position, TRV_INODE_RECORD &record);
    std::uint32_t InodeIndexEntry(std::uint16_t area, std::uint32_t index, bool allocate,
                                  std::uint32_t firstInode);

    // The block cache. A locked block stays in memory until released.
    std::uint8_t *LockBlock(std::uint16_t block);
    // LockBlock of a block whose bytes are all to be zero: they are not read.
    std::uint8_t *LockZeroedBlock(std::uint16_t block);
    void ReleaseBlock(const std::uint8_t *buffer, bool dirty);
    bool IsBlockInMemory(std::uint16_t block) const;
    int FlushCache();
    void BuildCache(int count);
    // The cache's slot holding block, or -1.
    int CachedSlot(std::uint16_t block) const;
    void ForgetCachedBlock(std::uint16_t block);
    void RememberCachedBlock(std::uint16_t block, int slot);
    // Moves slot to the front of the order of use.
    void TouchSlot(int slot);
    std::uint8_t *LockBlock(std::uint16_t block, bool read);

    // The open-inode table.
    int FindOpenInode(std::uint32_t inode) const;
    int NewOpenInodeSlot();
    // The current record of inode: its open entry's, else the file's. 0 or -1.
    int ReadInodeRecord(std::uint32_t inode, TRV_INODE_RECORD &record);
    // Writes record to the file and into the open entry of the inode when there is one.
    int WriteInodeRecord(std::uint32_t inode, const TRV_INODE_RECORD &record);

    // The index of the directory object's records, built from its bytes when there is none
    // yet; null when the object has no valid entry or memory runs out (the caller then
    // reads the records one by one). A directory of no more than SMALL_DIRECTORY bytes
    // gets its index built when it is looked into again, not the first time: its records
    // read once cost less than an index of them, and most of the directories of a file
    // opened read-only are looked into once or twice. One of no more than TINY_DIRECTORY
    // bytes waits for TINY_DIRECTORY_LOOKS lookups: the fixed cost of an index is worth
    // a few readings of its records.
    TRV_DIRECTORY_INDEX *DirectoryIndex(TRV_STORED_OBJECT_VIEW &directoryObject);
    static constexpr std::uint32_t SMALL_DIRECTORY = 2048;
    static constexpr std::uint32_t TINY_DIRECTORY = 512;
    static constexpr std::uint8_t TINY_DIRECTORY_LOOKS = 3;
    // Every change of an inode's bytes forgets its index. A change the index can follow
    // takes the index out first and keeps it again, brought up to date, once done.
    void ForgetDirectoryIndex(std::uint32_t inode);
    std::unique_ptr<TRV_DIRECTORY_INDEX> TakeDirectoryIndex(std::uint32_t inode);
    void KeepDirectoryIndex(std::uint32_t inode, std::unique_ptr<TRV_DIRECTORY_INDEX> index);
    // A record is to be appended to the directory of inode, which ends at end: whether it
    // has an index that ends there, which the write that follows then leaves where it is.
    // EndAppend gives that index the record, of size bytes, or drops it when the record was
    // not written whole (size 0).
    bool FollowAppend(std::uint32_t inode, std::uint32_t end);
    void EndAppend(std::uint32_t inode, const TRV_DIRECTORY_RECORD &record, std::u16string_view name,
                   std::uint32_t size);

    // The images of directories, of a storage that writes. The image of the directory
    // object, made when it is large enough and has every block up to its size; null when
    // it is not held so. A block's bytes go through the block cache when it holds the
    // block, else straight to the file: 0 or the error.
    TRV_DIRECTORY_IMAGE *MakeDirectoryImage(TRV_STORED_OBJECT_VIEW &directoryObject);
    TRV_DIRECTORY_IMAGE *FindDirectoryImage(std::uint32_t inode) const;
    int ReadBlockBytes(std::uint16_t block, std::uint8_t *bytes);
    int WriteBlockBytes(std::uint16_t block, const std::uint8_t *bytes);
    // Adds the next block of the object to image, with what the block holds: false, with
    // the error in the storage, when it cannot.
    bool GrowDirectoryImage(TRV_DIRECTORY_IMAGE &image, std::uint16_t block);
    // The changed blocks of one image or every image into the file: 0 or -1.
    int WriteOutDirectoryImage(TRV_DIRECTORY_IMAGE &image);
    int WriteOutDirectoryImages();
    // Writes out the image of inode and forgets it: 0 or -1.
    int ReleaseDirectoryImage(std::uint32_t inode);
    // Forgets the image of inode, whose blocks are freed: nothing of it is written.
    void DropDirectoryImage(std::uint32_t inode);

    // Paths inside the storage.
    TRV_STORED_OBJECT_VIEW *WalkPath(const TRV_ICHAR *path, bool stopBeforeLast);
    bool ResolvePath(const TRV_ICHAR *path, TRV_STORED_OBJECT_VIEW *&directory, std::u16string &leaf);
    // A new object of slot 3 on inode, taking its record from the open entry or the file.
    TRV_STORED_OBJECT_VIEW *OpenInodeObject(std::uint32_t inode, std::uint16_t objectFlags,
                                            const TRV_DIRECTORY_RECORD *record);
    // Closes a directory object of a path walk; the current directory stays open.
    void DropDirectory(TRV_STORED_OBJECT_VIEW *directoryObject);
    // Whether the directory is one the format could have written: its blocks in the file,
    // records to its end, each with a name and an inode number the format has. A file
    // whose root is not is damaged, and its open fails.
    bool IsSoundDirectory(TRV_STORED_OBJECT_VIEW &directoryObject);
    const TRV_ICHAR *FindNext(bool byName);

    std::int16_t openInodeCount = 0;
    std::vector<TRV_OPEN_INODE> openInodes;
    TRV_STORED_OBJECT_VIEW *currentDirectory = nullptr;
    // A directory object closed by DropDirectory, attached to nothing, for the next
    // OpenInodeObject: every path with a '~' walks through one, and each open of an
    // object would make and free it otherwise.
    TRV_STORED_OBJECT_VIEW *spareObject = nullptr;
    std::unique_ptr<TRV_STORAGE_FILE> file;
    std::u16string directory;
    std::u16string fileName;
    std::uint16_t modified = 0;
    std::uint16_t flags = TRV_OPEN_READ_ONLY;
    TRV_STORAGE_HEADER header;
    std::int16_t cacheCount = 0;
    // The cache entries by slot; their order of use, most recent first, is a list through
    // the slots (cacheNewer, cacheOlder), and cacheBuckets finds a block's slot at once
    // (open addressing: slot + 1, 0 for none).
    std::vector<TRV_CACHE_ENTRY> cacheTable;
    // The slots' buffers, CACHE_GROUP_SLOTS slots to a group, a group made when one of its
    // slots is first used. The victim is the frontmost unlocked entry and the entries never
    // used wait behind the others in slot order, so a storage uses one slot more than the
    // blocks it holds locked at once (four at most) and the groups after the first two are
    // never made. A block's buffer is read before it is used: nothing of it is made
    // beforehand.
    static constexpr std::size_t CACHE_GROUP_SLOTS = 4;
    std::vector<std::unique_ptr<std::uint8_t[]>> cacheGroups;
    // The buffer of slot, its group made when it is not yet: null when memory runs out.
    std::uint8_t *SlotBuffer(std::size_t slot);
    // The slot whose buffer holds pointer, or -1.
    int SlotOfBuffer(const std::uint8_t *pointer) const;
    std::vector<std::int16_t> cacheNewer;
    std::vector<std::int16_t> cacheOlder;
    std::int16_t cacheFront = -1;
    std::vector<std::uint16_t> cacheBuckets;

    // The inode blocks found through the inode tables: by inode block less the ones the
    // header names, 0 while not yet looked up.
    std::vector<std::uint16_t> inodeBlocksFound;

    // The indexes of the directories looked up last, and a count of the changes of
    // directory bytes: every index taken, dropped or made stale counts.
    TRV_DIRECTORY_INDEXES directoryIndexes;
    std::uint64_t directoryChanges = 0;
    // The inode whose index a write of its bytes leaves where it is (FollowAppend), or
    // TRV_INODE_NONE.
    std::uint32_t followedInode = TRV_INODE_NONE;
    std::unordered_map<std::uint32_t, std::unique_ptr<TRV_DIRECTORY_IMAGE>> directoryImages;
    // A count of the changes of the file's bytes as the storage sees them (objects, blocks
    // of the cache, raw writes, sizes cut): what a stored object read before stays what a
    // read gives while it is the same. A view never changes it.
    std::uint64_t byteChanges = 0;
    // The index used last, while no directory changed since: most lookups come in runs.
    TRV_DIRECTORY_INDEX *lastIndex = nullptr;
    std::uint32_t lastIndexInode = 0;
    std::uint64_t lastIndexChanges = 0;
    // How often each small directory was looked into without an index, by inode.
    std::vector<std::uint8_t> looksWithoutIndex;

    // The name and id searches of this storage: one at a time.
    std::uint32_t searchPosition = 0;
    std::u16string searchPattern;
    std::uint16_t searchId = 0;
    TRV_ICHAR foundName[TRV_MAX_NAME_LENGTH + 1] = {};
};

// [3] TRV_STORAGE -------------------------------------------------------------------------

class TRV_STORAGE : public TRV_STORAGE_VIEW
{
public:
    TRV_STORAGE();
    // Opens or creates name (flags: the TRV_OPEN_ bits above). Check error afterwards.
    // Changes go to a working copy beside the file; a file to be changed is taken where
    // it is named, never from the search path. A memory storage keeps the whole file as
    // an image in memory, with the limits of a file and no others.
    TRV_STORAGE(const TRV_ICHAR *name, std::uint16_t flags);
    ~TRV_STORAGE() override;

    std::uint16_t AllocateBlock() override;
    std::uint16_t AllocateInodeBlock(std::uint32_t firstInode) override;
    TRV_STORED_OBJECT_VIEW *CreateObject() override;
    int TransferInode(std::uint32_t inode, TRV_INODE_RECORD &record, int direction) override;
    int WriteRaw(std::uint32_t position, const void *buffer, std::uint32_t count) override;

    // Publishing: 0 or -1. backupCount is the number of numbered backups kept (0 to 9).
    int Commit(int backupCount);
    int CommitAs(const TRV_ICHAR *name, int backupCount);
    int WriteBack();

    // Directories and entries: 0 or -1.
    int MakeDirectory(const TRV_ICHAR *path);
    int RemoveDirectory(const TRV_ICHAR *path);
    int DeleteEntry(const TRV_ICHAR *path);
    int RenameEntry(const TRV_ICHAR *oldName, const TRV_ICHAR *newName);
    int LinkEntry(const TRV_ICHAR *existingPath, const TRV_ICHAR *newPath);

    // A new inode (0 is also the root's number: check error).
    std::uint32_t AllocateInode();
    void FreeBlock(std::uint16_t block);
    // Frees every data and index block of record and clears their numbers: 0, or 1
    // when a block could not be loaded. An index block that cannot be read frees nothing.
    int FreeObjectBlocks(TRV_INODE_RECORD &record);

    // The working copy's path: empty until the first change makes it, and in a storage
    // that has none (read-only, memory).
    const std::u16string &TempName() const { return tempName; }

    // Directories of at least this many bytes are held in memory once a record is looked
    // up or cut in them (TRV_DIRECTORY_IMAGE); smaller ones move their records in their
    // blocks.
    static std::uint32_t directoryImageSetting;

    // The file on disk cannot be replaced by this process: the storage was opened for
    // reading, or the file is read-only, or it is in a directory the process may not
    // write (its working copy is then in the host's temporary directory). Commit fails
    // with 5; for the last two, CommitAs to a name that can be written goes, and the
    // storage is no longer read-only from then on.
    bool IsReadOnly() const { return readOnly || !IsWritable(); }

    // The format holds no more: an allocation since the last block or inode was freed
    // found every inode or every block number in use. The error it gave is 19, the limit
    // of the format, which this tells from a damaged file.
    bool IsFull() const { return full; }

protected:
    friend class TRV_STORED_OBJECT;

    bool AllocateInode(std::uint32_t &inode);
    // The start of every change of an entry: false (error 5 when the storage is not open
    // read-write) when the storage cannot change.
    bool CanChange();
    // The directory holding path's leaf, positioned at the leaf's record: false, with
    // error 2 or the walk's error, when either is missing.
    bool FindRecord(const TRV_ICHAR *path, TRV_STORED_OBJECT_VIEW *&directoryObject, std::u16string &leaf);
    bool IsTemporary() const { return (flags & TRV_OPEN_TEMPORARY) != 0; }
    bool IsMemory() const { return (flags & TRV_OPEN_MEMORY) != 0; }
    // Removes the record of recordSize bytes at recordPosition of directoryObject (the
    // later records move down) and drops one link of inode, whose current record the
    // caller read and checked; the inode is freed with its last link. 0 or -1.
    int RemoveRecord(TRV_STORED_OBJECT_VIEW *directoryObject, std::uint32_t recordPosition,
                     std::uint32_t recordSize, std::uint32_t inode, TRV_INODE_RECORD inodeRecord);
    int CutRecord(TRV_STORED_OBJECT_VIEW *directoryObject, std::uint32_t recordPosition,
                  std::uint32_t recordSize);
    // The data and index blocks of record, read from its index blocks, each index block
    // after the blocks it names: false, with the error, when one cannot be read.
    bool ObjectBlocks(const TRV_INODE_RECORD &record, std::vector<std::uint16_t> &blocks);
    // Frees blocks (ObjectBlocks') and clears the block numbers of record: 0, or 1 when a
    // block could not be freed (it is then neither free nor named).
    int FreeBlocks(TRV_INODE_RECORD &record, const std::vector<std::uint16_t> &blocks);
    // Frees inode, which no record names any more, with blocks, its blocks (ObjectBlocks'):
    // it is the next to be handed out. record is its current record. 0 or -1.
    int FreeInode(std::uint32_t inode, TRV_INODE_RECORD record, const std::vector<std::uint16_t> &blocks);
    // Whether the records of directoryObject read to its end, as a directory's appended
    // records must be to be found again: a record that does not read hides every later
    // one. afterMiss: a lookup of a name it lacks just left the position where the reading
    // stopped, which tells at once.
    bool ReadsToEnd(TRV_STORED_OBJECT_VIEW *directoryObject, bool afterMiss);
    // Appends record at the end of directoryObject: false when it could not be written
    // whole, with the failure in the storage's error. The directory object keeps none of
    // it: it is the storage's (often the current directory), and goes on being read.
    bool AppendRecord(TRV_STORED_OBJECT_VIEW *directoryObject, const TRV_DIRECTORY_RECORD &record);
    // The first step of Commit and CommitAs: whether a commit may go on (the storage has
    // no error, or only a failed commit's).
    bool TakeCommitRetry();
    int CommitFile(int backupCount);
    void SetCommitError(int code);
    // The file's name and its backups' (digits 1 to backupCount) when this commit rotates
    // them; empty when it does not.
    std::vector<std::u16string> RotatedNames(int backupCount) const;
    // A commit that failed after making the new file in place of the working copy: the new
    // file, at fresh, is the working copy from now on.
    void KeepWorkingCopy(const std::u16string &fresh);
    // A file as a commit tells it from another: its device, file number, length and last
    // change (the number of a file gone may be given to the next new one).
    struct FILE_READ
    {
        std::uint64_t device, fileNumber;
        std::int64_t length, modifyNanoseconds;
        bool operator==(const FILE_READ &) const = default;
    };
    // The file the name leads to now, when there is one.
    std::optional<FILE_READ> FileNamed() const;
    // Notes read, the file read at the open or just published, as the file the name is to
    // lead to: taken from its handle, not by the name, which another program may have
    // given to a file of its own meanwhile. Nothing is noted for a file that is no host's.
    void NoteFileRead(TRV_STORAGE_FILE *read);
    // The name leads to a file other than the one noted: another program saved it since,
    // and a commit would replace that work. False where nothing was noted, or no file is.
    bool SavedElsewhere() const;

    std::u16string tempName;
    // The file opened and its working copy, beneath the cache (owned by file); null for a
    // storage in memory or opened for reading.
    TRV_WORKING_STORAGE_FILE *working = nullptr;
    std::uint16_t backupPending = 0;
    // The error was left by a failed commit: the next Commit or CommitAs may try again.
    bool commitFailed = false;
    // The file noted by NoteFileRead; all zero when the storage was opened to make a file
    // that was not there.
    std::optional<FILE_READ> fileRead;
    bool full = false;
    bool readOnly = false;
};

// [4] TRV_DIRECTORY_LISTING ---------------------------------------------------------------

// The records of one directory, read at once. Owns the directory object it was made from.
class TRV_DIRECTORY_LISTING
{
public:
    explicit TRV_DIRECTORY_LISTING(TRV_STORED_OBJECT_VIEW *directoryObject);
    virtual ~TRV_DIRECTORY_LISTING();
    TRV_DIRECTORY_LISTING(const TRV_DIRECTORY_LISTING &) = delete;
    TRV_DIRECTORY_LISTING &operator=(const TRV_DIRECTORY_LISTING &) = delete;

    // The next record, or null at the end (also at a damaged record).
    TRV_DIRECTORY_RECORD *NextEntry();
    void Rewind();

    TRV_DIRECTORY_RECORD current;

private:
    std::vector<std::uint8_t> buffer;
    std::uint32_t readPosition = 0;
    TRV_STORED_OBJECT_VIEW *directoryObject;
};

// Parses one directory record at bytes (at most length bytes): the bytes it takes, or 0
// when the record is cut short or its name is longer than TRV_MAX_NAME_LENGTH.
std::uint32_t ParseDirectoryRecord(const std::uint8_t *bytes, std::uint32_t length,
                                   TRV_DIRECTORY_RECORD &record);
