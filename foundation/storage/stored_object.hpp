// One named object of a resource storage, opened as a byte stream with a position.
// TRV_STORED_OBJECT_VIEW reads; TRV_STORED_OBJECT also writes and can create. Persistent
// classes write their records field by field with the typed writes and read them back in
// the same order; directories are stored objects too.
//
// Sections:
//   [1] TRV_STORED_OBJECT_VIEW (stored_object.cpp: opening, byte mover, block map;
//                               stored_object_io.cpp: typed reads, texts, records)
//   [2] TRV_STORED_OBJECT      (stored_object.cpp: creating, times;
//                               stored_object_io.cpp: typed writes)
#pragma once

#include "foundation/errors.hpp"
#include "foundation/root.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/text/ichar.hpp"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// [1] TRV_STORED_OBJECT_VIEW --------------------------------------------------------------

class TRV_STORED_OBJECT_VIEW : public TRV_ROOT
{
    friend class TRV_STORAGE_VIEW;
    friend class TRV_STORAGE;

public:
    // Not attached to any storage: the directory objects of a storage start so.
    TRV_STORED_OBJECT_VIEW();
    // Opens the object at path (a '~' path) for reading; objectId is not looked at (the
    // stored id is taken). Check error afterwards.
    TRV_STORED_OBJECT_VIEW(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *path, std::uint16_t objectId = 0);
    ~TRV_STORED_OBJECT_VIEW() override;
    TRV_STORED_OBJECT_VIEW(const TRV_STORED_OBJECT_VIEW &) = delete;
    TRV_STORED_OBJECT_VIEW &operator=(const TRV_STORED_OBJECT_VIEW &) = delete;

    // Every typed read and write moves its bytes little-endian at position and advances
    // it. The result is the number of bytes moved (fewer at the end of the object, 0
    // after it; a read that moves nothing leaves the variable as it was), or -1 when the
    // object has an error, no valid entry, or a write is asked without the write flag.
    virtual int ReadInt16(std::int16_t &value);
    virtual int ReadUInt16(std::uint16_t &value);
    virtual int ReadInt32(std::int32_t &value);
    virtual int ReadUInt32(std::uint32_t &value);
    virtual int ReadInt8(std::int8_t &value);
    virtual int ReadUInt8(std::uint8_t &value);
    virtual int ReadBytes(void *buffer, int size, int count);
    // A stored string into buffer (room for maxLength characters and the terminator):
    // the bytes read, or -1 when the text is longer than maxLength (the position is then
    // back before it, so ReadNewText can take it).
    virtual int ReadText(TRV_ICHAR *buffer, int maxLength);
    // A stored string into a new buffer (delete[] by the caller); an empty text gives null.
    virtual int ReadNewText(TRV_ICHAR *&text);
    // The count bytes of numbers a record reads next, one after the other with the typed
    // reads, when those reads would each take their bytes from the block read last: the
    // position then moves past them all. Else null, and nothing moves: the caller reads
    // them one by one. A reader whose typed reads do more than move bytes gives null.
    virtual const std::uint8_t *TakeNumbers(std::uint32_t count) { return TakeHeld(count); }
    // In a view these refuse (-1) and change nothing.
    virtual int WriteBytes(const void *buffer, int size, int count);
    virtual int WriteDirEntry(const TRV_DIRECTORY_RECORD &record);

    // The object's statistics in a record shared by all objects, or null without entry.
    TRV_STORAGE_STATS *ObjectStats();
    // Directory objects: finds the record named name from the start (1, position left at
    // the record) or not (0); reads the record at position (its bytes, 0 at the end, -1
    // for a damaged record).
    int FindEntry(const TRV_ICHAR *name);
    int ReadDirEntry(TRV_DIRECTORY_RECORD &record);

    // The byte mover beneath every read and write (direction 0 read, 1 write).
    int TransferBytes(void *buffer, std::uint32_t count, int direction);
    // TransferBytes reading count bytes, which the block read last serves when it holds
    // them all: a record's fields, read one after the other, cost a copy each.
    int ReadMoving(void *buffer, std::uint32_t count)
    {
        if (const std::uint8_t *bytes = TakeHeld(count))
        {
            std::memcpy(buffer, bytes, count);
            return static_cast<int>(count);
        }
        return TransferBytes(buffer, count, 0);
    }
    // The count bytes at position when the block read last holds them all (position then
    // moves past them), else null. What a read of them would give: the object has no
    // error, and the storage's bytes have not changed since the block was read.
    const std::uint8_t *TakeHeld(std::uint32_t count)
    {
        const std::uint32_t offset = position - heldStart; // wraps below the held bytes
        if (offset >= heldLength || heldLength - offset < count || count == 0 || error ||
            heldChanges != storage->byteChanges)
            return nullptr;
        position += count;
        return held + offset;
    }
    // The file block of logical block, allocated when missing; 0 with error 19 past the
    // largest object or when no block can be had.
    std::uint16_t MapBlock(std::uint32_t logicalBlock);
    void AttachInode(TRV_STORAGE_VIEW *storage, const TRV_DIRECTORY_RECORD &record,
                     const TRV_INODE_RECORD &inodeRecord, int reset);
    TRV_OPEN_INODE *OpenInodeEntry();

    std::int16_t error = 0;
    std::uint16_t objectId = 0;
    std::u16string name; // the last component of the path it was opened by
    TRV_STORAGE_VIEW *storage = nullptr;
    std::int16_t openIndex = -1;
    std::uint32_t position = 0xFFFFFFFF;
    std::uint16_t flags = TRV_OPEN_READ_ONLY;

    static constexpr int MAP_SIZE = 20;

protected:
    // The moves of TransferBytes, through the object's blocks or its image in memory:
    // false when a block cannot be had or moved (moved tells the bytes moved before).
    bool TransferBlockBytes(std::uint8_t *bytes, std::uint32_t count, bool write, std::uint32_t &moved);
    bool TransferImageBytes(TRV_DIRECTORY_IMAGE &image, std::uint8_t *bytes, std::uint32_t count, bool write,
                            std::uint32_t &moved);
    // The file block of logical block; without allocate, 0 for a block never written
    // (failed tells a block that could not be read from one never written).
    std::uint16_t LookupBlock(std::uint32_t logicalBlock, bool allocate, bool &failed);
    std::uint16_t IndexEntry(std::uint16_t &indexBlock, std::uint32_t word, bool allocate, bool &failed);
    // FindEntry of a name that need not end in a zero character.
    int FindName(std::u16string_view name);
    void OpenForReading(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *path);
    bool AttachFound(TRV_STORAGE_VIEW *from, TRV_STORED_OBJECT_VIEW *directoryObject);
    void Detach();
    // Detaches and forgets everything of the object, which is then as one just made.
    void Clear();
    // ReadText without the virtual call, for ReadNewText.
    int ReadTextInto(TRV_ICHAR *buffer, std::int64_t maxLength);
    // Moves the storage's error (otherwise when it has none) into the object.
    void TakeStorageError(TRV_STORAGE_VIEW *from, std::int16_t otherwise = TRV_EINVAL);
    // The directory holding path's leaf, for opening: false, with the error in the object,
    // when there is no storage, the storage has an error, no path is given or the way to
    // the leaf is missing.
    bool ResolveOpening(TRV_STORAGE_VIEW *from, const TRV_ICHAR *path,
                        TRV_STORED_OBJECT_VIEW *&directoryObject, std::u16string &leaf);
    // The bytes of count items of size bytes: 0 when either is not positive, and never
    // more than a transfer can report.
    static std::uint32_t ItemBytes(int size, int count);

    std::uint16_t logicalMap[MAP_SIZE] = {};
    std::uint16_t physicalMap[MAP_SIZE] = {};

    // Keeps count bytes of logical block from offset on, for the reads that follow
    // (TakeHeld); HeldBytesOfBlock tells how many the block has of the object from offset.
    void HoldBlock(std::uint32_t logical, std::uint32_t offset, const std::uint8_t *bytes, std::uint32_t count);
    std::uint32_t HeldBytesOfBlock(std::uint32_t logical, std::uint32_t offset);
    void DropHeld() { heldLength = 0; }

    // The bytes of the block read last, from heldStart on, while heldLength is not 0: a copy
    // made when storage->byteChanges was heldChanges. A storage that writes counts every
    // change of its bytes, so the copy is what a read would give as long as it is the same.
    std::uint32_t heldStart = 0;
    std::uint32_t heldLength = 0;
    std::uint64_t heldChanges = 0;
    std::uint8_t held[TRV_BLOCK_SIZE];

    // The record the last FindEntry found through the directory's index, good while the
    // storage's directories have not changed since (storage->directoryChanges).
    const TRV_DIRECTORY_INDEX *found = nullptr;
    std::uint32_t foundKey = 0;
    std::uint32_t foundPosition = 0;
    std::uint64_t foundChanges = 0;
};

// [2] TRV_STORED_OBJECT -------------------------------------------------------------------

class TRV_STORED_OBJECT : public TRV_STORED_OBJECT_VIEW
{
public:
    TRV_STORED_OBJECT() = default;
    // Opens or creates the object at path. flags: TRV_OPEN_CREATE (an existing object of
    // that name is replaced by a new, empty one) and TRV_OPEN_OR_CREATE (a missing one is
    // made) with TRV_OPEN_READ_WRITE; in a storage not open read-write every object is
    // read-only. objectId is recorded for a new object.
    TRV_STORED_OBJECT(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *path, std::uint16_t objectId,
                      std::uint16_t flags);

    int WriteBytes(const void *buffer, int size, int count) override;
    int WriteDirEntry(const TRV_DIRECTORY_RECORD &record) override;
    virtual int WriteInt16(std::int16_t value);
    virtual int WriteUInt16(std::uint16_t value);
    virtual int WriteInt32(std::int32_t value);
    virtual int WriteUInt32(std::uint32_t value);
    virtual int WriteInt8(std::int8_t value);
    virtual int WriteUInt8(std::uint8_t value);
    // A stored string in 16-bit form; a null text is the empty text. Texts of more than
    // 32,767 characters do not fit the format: -1 with error 19.
    virtual int WriteText(const TRV_ICHAR *text);

    // Set the object's times and stamp the storage's modifyTime with now; neither is
    // stamped again when the object closes or the storage commits. 0.
    int SetCreateTime(std::uint32_t time);
    int SetModifyTime(std::uint32_t time);
    int TouchModifyTime();

private:
    int SetTime(bool create, std::uint32_t time);
    void OpenOrCreate(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *path, std::uint16_t objectId);
};

// For the writers of records: an object that failed (opening it, or a write) gives its
// error to the storage it was written to, unless the storage has one already, so that
// the writer's caller, who looks at the storage, learns of it. (Opening moves a failed
// inode allocation into the object and clears the storage's error, so the storage alone
// would not tell: a full file would lose the record without a word.) Whether the object
// has no error.
bool TRV_KeepObjectError(TRV_STORAGE_VIEW *storage, const TRV_STORED_OBJECT_VIEW &object);

// Copies the object at path of from to the same path of to (made there, with the same
// object id, when missing), byte for byte. Whether every byte was read and written.
bool TRV_CopyObject(TRV_STORAGE_VIEW *from, TRV_STORAGE *to, const std::u16string &path);
