// A growable array of bits with a stored form: the changed-value bits of the delta
// objects (foundation/storage/delta.hpp).
//
// Bit i lies in byte i / 8 at bit position i mod 8, least significant bit first. The bit
// index is an unsigned 16-bit number, so an array never needs more than 8,192 bytes.
//
// Stored form, at a stored object's position: u16 byte count m (little-endian), then the
// m bytes in order.
#pragma once

#include "foundation/root.hpp"

#include <cstdint>
#include <vector>

class TRV_STORED_OBJECT_VIEW;

class TRV_BIT_ARRAY : public TRV_ROOT
{
public:
    // Room for bitCount bits, all clear. The byte count is worked out in full width: an
    // array asked for 65,535 bits holds 8,192 bytes, not the 0 that 16-bit arithmetic
    // would give.
    explicit TRV_BIT_ARRAY(std::uint32_t bitCount = 0);
    // Loads the stored form at the object's position (the object's own bytes: delta
    // objects count their typed reads, so this goes through the byte mover). A stored
    // form cut short by the end of the object, or a failed read, leaves the array empty
    // with error TRV_EINVAL (or the object's error).
    explicit TRV_BIT_ARRAY(TRV_STORED_OBJECT_VIEW &object);

    // Sets or clears bit i; when its byte lies beyond the buffer, the buffer first grows
    // to exactly i / 8 + 1 bytes (the new bytes clear), so clearing a bit past the end
    // lengthens the array too.
    void SetBit(std::uint16_t i);
    void ClearBit(std::uint16_t i);
    // The byte of bit i masked with the bit's value (1, 2, 4 ... 128) when that byte lies
    // in the buffer; otherwise valueIfOutside.
    std::int16_t TestBit(std::uint16_t i, std::int16_t valueIfOutside) const;

    // Writes the stored form at the object's position: the bytes written, or -1 when the
    // object refuses them or takes fewer.
    int WriteTo(TRV_STORED_OBJECT_VIEW *object) const;

    std::uint16_t ByteCount() const { return static_cast<std::uint16_t>(bits.size()); }
    const std::vector<std::uint8_t> &Bytes() const { return bits; }

    // 0, or why loading the stored form failed.
    std::int16_t error = 0;

private:
    void Grow(std::uint16_t i);

    std::vector<std::uint8_t> bits;
};
