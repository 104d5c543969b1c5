// A table of the character map: a list of code ranges, each with one 16-bit value per
// code, read range by range on first use so that a large double-byte code set costs only
// the ranges a program touches.
//
// Stored layout (little-endian): u16 not used, u16 count, count x {u16 first, u16 last}
// sorted ascending and not overlapping, then for each range in that order
// (last - first + 1) u16 values.
//
// The bytes come through a TRV_RANGE_SOURCE: a stored object of "unicode.dat" or
// "i18n.dat" (the storage supplies that source), or bytes in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Where a range table's bytes are read from.
class TRV_RANGE_SOURCE
{
public:
    virtual ~TRV_RANGE_SOURCE() = default;
    // The length of the stored table in bytes.
    virtual std::uint32_t Size() = 0;
    // Reads size bytes at position into buffer: 0, or the library's error number.
    virtual int Read(std::uint32_t position, void *buffer, std::uint32_t size) = 0;
};

// A source over bytes in memory (tests, and tables built by the program itself).
class TRV_MEMORY_RANGE_SOURCE : public TRV_RANGE_SOURCE
{
public:
    explicit TRV_MEMORY_RANGE_SOURCE(std::vector<std::uint8_t> bytes) : data(std::move(bytes)) {}
    std::uint32_t Size() override;
    int Read(std::uint32_t position, void *buffer, std::uint32_t size) override;

private:
    std::vector<std::uint8_t> data;
};

class TRV_RANGE_TABLE
{
public:
    // What a lookup outside every range gives: a space.
    static constexpr std::uint16_t DEFAULT_VALUE = 32;

    struct RANGE
    {
        std::uint16_t first;
        std::uint16_t last;
        std::uint32_t dataPosition;              // where the range's values start
        std::unique_ptr<std::uint16_t[]> values; // null until first used
    };

    // Reads the header of a table: the count and the ranges, no values yet. A header that
    // is damaged (ranges out of order, overlapping or reversed, values beyond the table's
    // size) fails with TRV_EINVAL; a failed read fails with the source's error. On failure
    // the result is null and *error (when given) holds the error; otherwise *error is 0.
    static std::unique_ptr<TRV_RANGE_TABLE> Open(std::unique_ptr<TRV_RANGE_SOURCE> source, int *error);

    // The stored layout of a table holding values: consecutive codes share a range.
    static std::vector<std::uint8_t> Encode(const std::map<std::uint16_t, std::uint16_t> &values);

    // The value for code; defaultValue for a code outside every range, or when the range's
    // values cannot be read (error then keeps why).
    std::uint16_t Lookup(std::uint16_t code);

    std::uint16_t count = 0;
    std::vector<RANGE> ranges;
    int error = 0;
    std::uint16_t defaultValue = DEFAULT_VALUE;

private:
    explicit TRV_RANGE_TABLE(std::unique_ptr<TRV_RANGE_SOURCE> source);
    bool LoadValues(RANGE &range);

    std::unique_ptr<TRV_RANGE_SOURCE> object;
    // The range the last lookup found: a text's characters mostly lie in one range (the
    // letters and digits), which then costs one comparison, not a search.
    std::size_t lastFound = 0;
};
