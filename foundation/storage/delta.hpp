// Delta objects: a record stored as only the values that differ from a base record (a
// translated window keeps its changed texts and positions and nothing else).
//
// A class's ordinary store operation writes a TRV_DELTA_WRITER as if it were a plain
// TRV_STORED_OBJECT, and its ordinary load operation reads a TRV_DELTA_READER as if it
// were a plain TRV_STORED_OBJECT_VIEW. Both work call by call: the n-th counted value
// operation of the record is bit n of a TRV_BIT_ARRAY, set when the value was stored in
// the delta. The reader's call n must therefore be the partner of the writer's call n:
//
//   writer call   compared through the base's   reader call
//   WriteInt16    ReadInt16                     ReadInt16
//   WriteUInt16   ReadUInt16                    ReadUInt16
//   WriteInt32    ReadInt32                     ReadInt32
//   WriteUInt32   ReadUInt32                    ReadUInt32
//   WriteInt8     ReadUInt8                     ReadInt8
//   WriteUInt8    ReadInt8                      ReadUInt8
//   WriteBytes    ReadBytes                     ReadBytes
//   WriteText     ReadNewText                   ReadText or ReadNewText
//
// Bytes of a delta object: u32 position p of the bit array, the differing values in call
// order (each in its plain stored form), then at p the bit array.
//
// Sections:
//   [1] TRV_DELTA_WRITER (delta.cpp)
//   [2] TRV_DELTA_READER (delta.cpp)
#pragma once

#include "foundation/containers/bit_array.hpp"
#include "foundation/storage/stored_object.hpp"

#include <cstdint>
#include <memory>

// [1] TRV_DELTA_WRITER --------------------------------------------------------------------

// Every write of a value is counted and compared with the base's value at the same place;
// the plain reads, WriteDirEntry and TransferBytes work on the delta object itself and
// are not counted.
class TRV_DELTA_WRITER : public TRV_STORED_OBJECT
{
public:
    // Opens the delta object like TRV_STORED_OBJECT(storage, name, objectId, flags). base
    // is the base record, opened by the caller, not owned, and must outlive the writer; a
    // null base gives error TRV_EINVAL and creates nothing.
    TRV_DELTA_WRITER(TRV_STORED_OBJECT_VIEW *base, TRV_STORAGE_VIEW *storage, const TRV_ICHAR *name,
                     std::uint16_t objectId, std::uint16_t flags);
    // Writes the bit array after the values and its position at the start.
    ~TRV_DELTA_WRITER() override;

    // Each stores the value when it differs from the base's, or when the base cannot
    // give a whole value there (it ended or failed: the reader would have nothing to
    // take in its place). The result is the plain write's when the value was stored,
    // else the base read's; -1 while the object has an error or cannot be written.
    int WriteBytes(const void *buffer, int size, int count) override;
    int WriteInt16(std::int16_t value) override;
    int WriteUInt16(std::uint16_t value) override;
    int WriteInt32(std::int32_t value) override;
    int WriteUInt32(std::uint32_t value) override;
    int WriteInt8(std::int8_t value) override;
    int WriteUInt8(std::uint8_t value) override;
    int WriteText(const TRV_ICHAR *text) override;

    TRV_STORED_OBJECT_VIEW *base = nullptr;
    std::unique_ptr<TRV_BIT_ARRAY> bits;
    // Counted calls so far: the next bit number. A record of more than 65,536 values has
    // no bit left for the next one: it fails with TRV_EINVAL.
    std::uint32_t counter = 0;

private:
    // The next bit number, or -1 when the object cannot take a value.
    int NextCall();
    // One counted number write: the base's value is read with baseRead and compared by
    // the width of T; a changed value is stored with ownWrite (the plain write).
    template <typename T, typename B, typename OWN_WRITE>
    int WriteValue(T value, int (TRV_STORED_OBJECT_VIEW::*baseRead)(B &), OWN_WRITE ownWrite);
};

// [2] TRV_DELTA_READER --------------------------------------------------------------------

// Every typed read is counted: the value comes from the base, or from the delta when the
// writer stored it there. ReadDirEntry and TransferBytes read the delta object itself.
// Writes are refused, as by any view.
class TRV_DELTA_READER : public TRV_STORED_OBJECT_VIEW
{
public:
    // Opens the delta object like TRV_STORED_OBJECT_VIEW(storage, name, objectId) and
    // loads its bit array; a delta whose bit array lies outside it or is cut short gives
    // error TRV_EINVAL. base may be null (the variables of values not in the delta are
    // then left as they are); it is not owned and must outlive the reader.
    TRV_DELTA_READER(TRV_STORED_OBJECT_VIEW *base, TRV_STORAGE_VIEW *storage, const TRV_ICHAR *name,
                     std::uint16_t objectId = 0);

    // Each gives the result of the read that supplied the value: the delta's for a stored
    // value, else the base's (without a base, the value's width; 0 for texts). -1 while
    // the reader has an error.
    int ReadInt16(std::int16_t &value) override;
    int ReadUInt16(std::uint16_t &value) override;
    int ReadInt32(std::int32_t &value) override;
    int ReadUInt32(std::uint32_t &value) override;
    int ReadInt8(std::int8_t &value) override;
    int ReadUInt8(std::uint8_t &value) override;
    int ReadBytes(void *buffer, int size, int count) override;
    // A text longer than maxLength is refused as by a plain object (-1) without counting
    // the call, so that ReadNewText can take the same value next.
    int ReadText(TRV_ICHAR *buffer, int maxLength) override;
    int ReadNewText(TRV_ICHAR *&text) override;
    // Every number is a counted call, from the base or the delta: never in one take.
    const std::uint8_t *TakeNumbers(std::uint32_t) override { return nullptr; }

    TRV_STORED_OBJECT_VIEW *base = nullptr;
    std::unique_ptr<TRV_BIT_ARRAY> bits;
    std::uint32_t counter = 0;

private:
    // What an empty stored text takes: its length word.
    static constexpr int EMPTY_TEXT_SIZE = 2;
    // Whether a text read of the base with result found the base's record ended.
    bool BaseEnded(int result) const;
    // Whether the value of the next call is stored in the delta; counts the call.
    bool NextIsStored();
    // One counted number read: the base's read of the same kind, then, for a stored
    // value, ownRead (the plain read of the delta object) over it.
    template <typename T, typename OWN_READ>
    int ReadValue(T &value, int (TRV_STORED_OBJECT_VIEW::*baseRead)(T &), OWN_READ ownRead);
};
