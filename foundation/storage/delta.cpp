// Sections:
//   [1] TRV_DELTA_WRITER
//   [2] TRV_DELTA_READER
#include "foundation/storage/delta.hpp"

#include "foundation/errors.hpp"
#include "foundation/text/string.hpp"

#include <cstring>
#include <type_traits>
#include <vector>

namespace
{

// The bit of the last value a record can have: bit numbers are unsigned 16-bit.
constexpr std::uint32_t LAST_CALL = 0xFFFF;
constexpr std::uint32_t OFFSET_SIZE = 4; // the u32 position of the bit array

bool SameText(const TRV_ICHAR *a, const TRV_ICHAR *b)
{
    // A null and an empty text have one stored form, so they are the same value.
    if (!a || !*a || !b || !*b) return (!a || !*a) && (!b || !*b);
    return CompareText(a, b) == 0;
}

} // namespace

// [1] TRV_DELTA_WRITER --------------------------------------------------------------------

TRV_DELTA_WRITER::TRV_DELTA_WRITER(TRV_STORED_OBJECT_VIEW *baseObject, TRV_STORAGE_VIEW *from,
                                   const TRV_ICHAR *path, std::uint16_t id, std::uint16_t openFlags)
    // Without a base nothing is opened, so nothing is created either.
    : TRV_STORED_OBJECT(from, baseObject ? path : nullptr, id, openFlags), base(baseObject)
{
    if (!base)
    {
        error = TRV_EINVAL;
        return;
    }
    if (error) return;
    std::uint8_t placeholder[OFFSET_SIZE] = {};
    position = 0;
    if ((flags & TRV_OPEN_READ_WRITE) && TransferBytes(placeholder, OFFSET_SIZE, 1) != OFFSET_SIZE)
    {
        if (!error) error = TRV_EINVAL;
        return;
    }
    base->position = 0;
    bits = std::make_unique<TRV_BIT_ARRAY>(0);
}

TRV_DELTA_WRITER::~TRV_DELTA_WRITER()
{
    if (error || !bits || !(flags & TRV_OPEN_READ_WRITE)) return;
    const std::uint32_t end = position;
    if (bits->WriteTo(this) < 0) return;
    std::uint8_t offset[OFFSET_SIZE];
    for (std::uint32_t i = 0; i < OFFSET_SIZE; ++i)
        offset[i] = static_cast<std::uint8_t>(end >> (8 * i));
    position = 0;
    TransferBytes(offset, OFFSET_SIZE, 1);
}

int TRV_DELTA_WRITER::NextCall()
{
    if (error || !bits || !(flags & TRV_OPEN_READ_WRITE)) return -1;
    if (counter > LAST_CALL)
    {
        error = TRV_EINVAL;
        return -1;
    }
    return static_cast<int>(counter++);
}

template <typename T, typename B, typename OWN_WRITE>
int TRV_DELTA_WRITER::WriteValue(T value, int (TRV_STORED_OBJECT_VIEW::*baseRead)(B &), OWN_WRITE ownWrite)
{
    static_assert(sizeof(T) == sizeof(B));
    using BITS = std::make_unsigned_t<T>;
    const int n = NextCall();
    if (n < 0) return -1;
    B baseValue = 0;
    const int baseResult = (base->*baseRead)(baseValue);
    // A base that cannot give the whole value (it ended, or failed) has nothing the
    // reader could take in place of the value: the value is stored.
    const bool same =
        baseResult == static_cast<int>(sizeof(T)) && static_cast<BITS>(value) == static_cast<BITS>(baseValue);
    if (same) return baseResult;
    bits->SetBit(static_cast<std::uint16_t>(n));
    return ownWrite();
}

int TRV_DELTA_WRITER::WriteInt16(std::int16_t value)
{
    return WriteValue(value, &TRV_STORED_OBJECT_VIEW::ReadInt16,
                      [&] { return TRV_STORED_OBJECT::WriteInt16(value); });
}

int TRV_DELTA_WRITER::WriteUInt16(std::uint16_t value)
{
    return WriteValue(value, &TRV_STORED_OBJECT_VIEW::ReadUInt16,
                      [&] { return TRV_STORED_OBJECT::WriteUInt16(value); });
}

int TRV_DELTA_WRITER::WriteInt32(std::int32_t value)
{
    return WriteValue(value, &TRV_STORED_OBJECT_VIEW::ReadInt32,
                      [&] { return TRV_STORED_OBJECT::WriteInt32(value); });
}

int TRV_DELTA_WRITER::WriteUInt32(std::uint32_t value)
{
    return WriteValue(value, &TRV_STORED_OBJECT_VIEW::ReadUInt32,
                      [&] { return TRV_STORED_OBJECT::WriteUInt32(value); });
}

// The 8-bit writes compare through the read of the other signedness; by their low byte
// that is the same comparison.
int TRV_DELTA_WRITER::WriteInt8(std::int8_t value)
{
    return WriteValue(value, &TRV_STORED_OBJECT_VIEW::ReadUInt8,
                      [&] { return TRV_STORED_OBJECT::WriteInt8(value); });
}

int TRV_DELTA_WRITER::WriteUInt8(std::uint8_t value)
{
    return WriteValue(value, &TRV_STORED_OBJECT_VIEW::ReadInt8,
                      [&] { return TRV_STORED_OBJECT::WriteUInt8(value); });
}

int TRV_DELTA_WRITER::WriteBytes(const void *buffer, int size, int count)
{
    const int n = NextCall();
    if (n < 0) return -1;
    const std::uint32_t total = ItemBytes(size, count);
    std::vector<std::uint8_t> baseBytes(total);
    const int baseResult = base->ReadBytes(baseBytes.data(), size, count);
    const bool same = baseResult == static_cast<int>(total) &&
                      (total == 0 || (buffer && std::memcmp(baseBytes.data(), buffer, total) == 0));
    if (same) return baseResult;
    bits->SetBit(static_cast<std::uint16_t>(n));
    return TRV_STORED_OBJECT::WriteBytes(buffer, size, count);
}

int TRV_DELTA_WRITER::WriteText(const TRV_ICHAR *text)
{
    const int n = NextCall();
    if (n < 0) return -1;
    TRV_ICHAR *baseText = nullptr;
    const int baseResult = base->ReadNewText(baseText);
    const bool same = baseResult >= 0 && SameText(text, baseText);
    delete[] baseText;
    if (same) return baseResult;
    bits->SetBit(static_cast<std::uint16_t>(n));
    return TRV_STORED_OBJECT::WriteText(text);
}

// [2] TRV_DELTA_READER --------------------------------------------------------------------

TRV_DELTA_READER::TRV_DELTA_READER(TRV_STORED_OBJECT_VIEW *baseObject, TRV_STORAGE_VIEW *from,
                                   const TRV_ICHAR *path, std::uint16_t id)
    : TRV_STORED_OBJECT_VIEW(from, path, id), base(baseObject)
{
    if (error) return;
    const TRV_STORAGE_STATS *stats = ObjectStats();
    const std::uint32_t size = stats ? stats->size : 0;
    std::uint8_t offset[OFFSET_SIZE];
    position = 0;
    if (TransferBytes(offset, OFFSET_SIZE, 0) != OFFSET_SIZE)
    {
        if (!error) error = TRV_EINVAL;
        return;
    }
    std::uint32_t at = 0;
    for (std::uint32_t i = 0; i < OFFSET_SIZE; ++i)
        at |= static_cast<std::uint32_t>(offset[i]) << (8 * i);
    // The bit array follows the values, so it can neither start inside the leading
    // position nor run past the end of the object.
    if (at < OFFSET_SIZE || at > size)
    {
        error = TRV_EINVAL;
        return;
    }
    position = at;
    auto loaded = std::make_unique<TRV_BIT_ARRAY>(*this);
    if (loaded->error)
    {
        error = TRV_EINVAL;
        return;
    }
    bits = std::move(loaded);
    position = OFFSET_SIZE;
    if (base) base->position = 0;
}

// A text the writer found the base without (its record ended there) was the same as a
// null text, so nothing was stored for it: it reads back as an empty text, read whole,
// as a variant with objects the base lacks ends its record past the base's.
bool TRV_DELTA_READER::BaseEnded(int result) const
{
    return result >= 0 && result < EMPTY_TEXT_SIZE && base && !base->error;
}

bool TRV_DELTA_READER::NextIsStored()
{
    const std::uint32_t n = counter++;
    return n <= LAST_CALL && bits->TestBit(static_cast<std::uint16_t>(n), 0) != 0;
}

template <typename T, typename OWN_READ>
int TRV_DELTA_READER::ReadValue(T &value, int (TRV_STORED_OBJECT_VIEW::*baseRead)(T &), OWN_READ ownRead)
{
    if (error || !bits) return -1;
    const int kept = base ? (base->*baseRead)(value) : static_cast<int>(sizeof(T));
    return NextIsStored() ? ownRead() : kept;
}

int TRV_DELTA_READER::ReadInt16(std::int16_t &value)
{
    return ReadValue(value, &TRV_STORED_OBJECT_VIEW::ReadInt16,
                     [&] { return TRV_STORED_OBJECT_VIEW::ReadInt16(value); });
}

int TRV_DELTA_READER::ReadUInt16(std::uint16_t &value)
{
    return ReadValue(value, &TRV_STORED_OBJECT_VIEW::ReadUInt16,
                     [&] { return TRV_STORED_OBJECT_VIEW::ReadUInt16(value); });
}

int TRV_DELTA_READER::ReadInt32(std::int32_t &value)
{
    return ReadValue(value, &TRV_STORED_OBJECT_VIEW::ReadInt32,
                     [&] { return TRV_STORED_OBJECT_VIEW::ReadInt32(value); });
}

int TRV_DELTA_READER::ReadUInt32(std::uint32_t &value)
{
    return ReadValue(value, &TRV_STORED_OBJECT_VIEW::ReadUInt32,
                     [&] { return TRV_STORED_OBJECT_VIEW::ReadUInt32(value); });
}

int TRV_DELTA_READER::ReadInt8(std::int8_t &value)
{
    return ReadValue(value, &TRV_STORED_OBJECT_VIEW::ReadInt8,
                     [&] { return TRV_STORED_OBJECT_VIEW::ReadInt8(value); });
}

int TRV_DELTA_READER::ReadUInt8(std::uint8_t &value)
{
    return ReadValue(value, &TRV_STORED_OBJECT_VIEW::ReadUInt8,
                     [&] { return TRV_STORED_OBJECT_VIEW::ReadUInt8(value); });
}

int TRV_DELTA_READER::ReadBytes(void *buffer, int size, int count)
{
    if (error || !bits) return -1;
    const int kept = base ? base->ReadBytes(buffer, size, count) : static_cast<int>(ItemBytes(size, count));
    return NextIsStored() ? TRV_STORED_OBJECT_VIEW::ReadBytes(buffer, size, count) : kept;
}

int TRV_DELTA_READER::ReadText(TRV_ICHAR *buffer, int maxLength)
{
    if (error || !bits) return -1;
    const std::uint32_t ownStart = position;
    const std::uint32_t baseStart = base ? base->position : 0;
    const bool stored = counter <= LAST_CALL && bits->TestBit(static_cast<std::uint16_t>(counter), 0) != 0;
    int result = 0;
    bool refused = false;
    if (stored)
    {
        if (base)
        {
            // The base's text is passed over whatever its length, to keep it in step.
            TRV_ICHAR *skipped = nullptr;
            base->ReadNewText(skipped);
            delete[] skipped;
        }
        result = TRV_STORED_OBJECT_VIEW::ReadText(buffer, maxLength);
        refused = result < 0 && !error && position == ownStart;
    }
    else if (base)
    {
        result = base->ReadText(buffer, maxLength);
        refused = result < 0 && !base->error && base->position == baseStart;
        if (BaseEnded(result))
        {
            if (buffer && maxLength >= 0) buffer[0] = 0;
            result = EMPTY_TEXT_SIZE;
        }
    }
    if (refused)
    {
        // Too long for the buffer: nothing was taken, so the caller may take the same
        // value with ReadNewText as the same call.
        position = ownStart;
        if (base) base->position = baseStart;
        return -1;
    }
    ++counter;
    return result;
}

int TRV_DELTA_READER::ReadNewText(TRV_ICHAR *&text)
{
    if (error || !bits) return -1;
    int kept = 0;
    bool fromBase = false;
    if (base)
    {
        kept = base->ReadNewText(text);
        fromBase = true;
    }
    if (!NextIsStored()) return fromBase && BaseEnded(kept) ? EMPTY_TEXT_SIZE : kept;
    if (fromBase)
    {
        delete[] text;
        text = nullptr;
    }
    return TRV_STORED_OBJECT_VIEW::ReadNewText(text);
}
