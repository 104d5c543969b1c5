/*
 * Keeps bits packed eight to a byte, lowest first, and moves them to and from a stored object.
 * Setting or clearing a bit past the end first lengthens the array with zero bytes; testing one
 * leaves it as it is. The stored form is a two-byte count of bytes, low byte first, then the
 * bytes, so the reading constructor and WriteTo must change together.
 */
#include "foundation/containers/bit_array.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/stored_object.hpp"

namespace
{

constexpr std::uint32_t MAX_BYTES = 0x10000 / 8; // every u16 bit index

} // namespace

TRV_BIT_ARRAY::TRV_BIT_ARRAY(std::uint32_t bitCount)
{
    // Widened to 64 bits so that adding 7 cannot wrap for a huge bitCount; 9 bits give 16 / 8 = 2
    // bytes.
    const std::uint64_t bytes = (static_cast<std::uint64_t>(bitCount) + 7) / 8;
    bits.assign(bytes > MAX_BYTES ? MAX_BYTES : static_cast<std::size_t>(bytes), 0);
}

TRV_BIT_ARRAY::TRV_BIT_ARRAY(TRV_STORED_OBJECT_VIEW &stored)
{
    TRV_STORED_OBJECT_VIEW *object = &stored;
    if (object->error)
    {
        error = object->error;
        return;
    }
    std::uint8_t head[2];
    if (object->TransferBytes(head, sizeof head, 0) != static_cast<int>(sizeof head))
    {
        error = object->error ? object->error : static_cast<std::int16_t>(TRV_EINVAL);
        return;
    }
    // The count is at most 65,535, so the buffer stays small whatever the file says.
    std::vector<std::uint8_t> loaded(static_cast<std::size_t>(head[0] | head[1] << 8), 0);
    if (!loaded.empty() && object->TransferBytes(loaded.data(), static_cast<std::uint32_t>(loaded.size()),
                                                 0) != static_cast<int>(loaded.size()))
    {
        error = object->error ? object->error : static_cast<std::int16_t>(TRV_EINVAL);
        return;
    }
    // Reached only after a complete read, so a failure above leaves the array empty.
    bits = std::move(loaded);
}

void TRV_BIT_ARRAY::Grow(std::uint16_t i)
{
    const std::size_t byte = i / 8u;
    if (byte >= bits.size()) bits.resize(byte + 1, 0);
}

void TRV_BIT_ARRAY::SetBit(std::uint16_t i)
{
    Grow(i);
    bits[i / 8u] = static_cast<std::uint8_t>(bits[i / 8u] | 1u << (i % 8u));
}

void TRV_BIT_ARRAY::ClearBit(std::uint16_t i)
{
    // Grows even to clear, so that TestBit then answers 0 for this bit and not valueIfOutside.
    Grow(i);
    bits[i / 8u] = static_cast<std::uint8_t>(bits[i / 8u] & ~(1u << (i % 8u)));
}

std::int16_t TRV_BIT_ARRAY::TestBit(std::uint16_t i, std::int16_t valueIfOutside) const
{
    const std::size_t byte = i / 8u;
    if (byte >= bits.size()) return valueIfOutside;
    // The answer is the bit's mask, not 1: bit 10 lies in byte 1 and answers 4 when set.
    return static_cast<std::int16_t>(bits[byte] & 1u << (i % 8u));
}

int TRV_BIT_ARRAY::WriteTo(TRV_STORED_OBJECT_VIEW *object) const
{
    if (!object) return -1;
    std::vector<std::uint8_t> form;
    form.reserve(2 + bits.size());
    form.push_back(static_cast<std::uint8_t>(bits.size() & 0xFF));
    form.push_back(static_cast<std::uint8_t>(bits.size() >> 8));
    form.insert(form.end(), bits.begin(), bits.end());
    const int moved = object->TransferBytes(form.data(), static_cast<std::uint32_t>(form.size()), 1);
    return moved == static_cast<int>(form.size()) ? moved : -1;
}
