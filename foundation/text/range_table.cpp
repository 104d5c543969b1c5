/*
 * Maps 16-bit codes to 16-bit values through a stored table whose range list is read and checked
 * at once, while the values are fetched one range at a time. Open takes over the byte source,
 * checks the header against the source's size and notes where the values of each range begin.
 * Lookup finds the range of a code and, on first use, has LoadValues fetch its values through that
 * same source, which therefore lives as long as the table. Encode works the other way and builds
 * the bytes that Open reads.
 */
#include "foundation/text/range_table.hpp"

#include "foundation/errors.hpp"

#include <cstring>
#include <new>

namespace
{

std::uint16_t ReadU16(const std::uint8_t *bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

void PutU16(std::vector<std::uint8_t> &out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

} // namespace

std::uint32_t TRV_MEMORY_RANGE_SOURCE::Size()
{
    return static_cast<std::uint32_t>(data.size());
}

int TRV_MEMORY_RANGE_SOURCE::Read(std::uint32_t position, void *buffer, std::uint32_t size)
{
    // Subtracting from the size, instead of adding position and size, keeps the test from
    // wrapping. With 10 bytes, position 8 and size 3 fail because 3 > 2.
    if (position > data.size() || size > data.size() - position) return TRV_EINVAL;
    if (size) std::memcpy(buffer, data.data() + position, size);
    return 0;
}

TRV_RANGE_TABLE::TRV_RANGE_TABLE(std::unique_ptr<TRV_RANGE_SOURCE> source) : object(std::move(source)) {}

std::unique_ptr<TRV_RANGE_TABLE> TRV_RANGE_TABLE::Open(std::unique_ptr<TRV_RANGE_SOURCE> source, int *error)
{
    int dummy;
    int &result = error ? *error : dummy;
    result = TRV_EINVAL;
    if (!source) return nullptr;
    const std::uint64_t size = source->Size();
    std::uint8_t header[4];
    if (size < sizeof header) return nullptr;
    if ((result = source->Read(0, header, sizeof header)) != 0) return nullptr;
    const std::uint16_t count = ReadU16(header + 2);
    // Every size check is made in 64 bits against the table's real size before anything
    // is allocated or read, so a damaged count can neither overrun nor exhaust memory.
    std::uint64_t position = 4 + 4ull * count;
    if (position > size)
    {
        // The header read has set result to 0, so the error must be put back before null is
        // returned.
        result = TRV_EINVAL;
        return nullptr;
    }
    std::vector<std::uint8_t> pairs(4ull * count);
    if (count && (result = source->Read(4, pairs.data(), static_cast<std::uint32_t>(pairs.size()))) != 0)
        return nullptr;

    std::unique_ptr<TRV_RANGE_TABLE> table(new (std::nothrow) TRV_RANGE_TABLE(std::move(source)));
    if (!table)
    {
        result = TRV_ENOMEM;
        return nullptr;
    }
    table->ranges.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i)
    {
        const std::uint16_t first = ReadU16(&pairs[4u * i]);
        const std::uint16_t last = ReadU16(&pairs[4u * i + 2]);
        // Lookup searches by halving, which needs ascending ranges without overlap. A range may
        // start right after the one before it.
        const bool ordered = first <= last && (i == 0 || first > table->ranges.back().last);
        // A range 65 to 90 has 26 values and moves position on by 52 bytes. Since next may not
        // pass the 32-bit size, the narrowing of position below loses nothing.
        const std::uint64_t next = position + 2ull * (last - first + 1u);
        if (!ordered || next > size)
        {
            result = TRV_EINVAL;
            return nullptr;
        }
        table->ranges.push_back({first, last, static_cast<std::uint32_t>(position), nullptr});
        position = next;
    }
    table->count = count;
    result = 0;
    return table;
}

std::vector<std::uint8_t> TRV_RANGE_TABLE::Encode(const std::map<std::uint16_t, std::uint16_t> &values)
{
    // Runs of consecutive codes: each becomes one range.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> runs;
    for (const auto &[code, value] : values)
    {
        (void)value;
        // Codes 65, 66 and 70 give the runs 65-66 and 70-70, so 4 + 8 + 6 = 18 bytes. The map's
        // ascending order puts the values written below in the order of the runs.
        if (!runs.empty() && runs.back().second + 1u == code)
            runs.back().second = code;
        else
            runs.emplace_back(code, code);
    }
    std::vector<std::uint8_t> out;
    PutU16(out, 0);
    PutU16(out, static_cast<std::uint16_t>(runs.size()));
    for (const auto &[first, last] : runs)
    {
        PutU16(out, first);
        PutU16(out, last);
    }
    for (const auto &[code, value] : values)
    {
        (void)code;
        PutU16(out, value);
    }
    return out;
}

bool TRV_RANGE_TABLE::LoadValues(RANGE &range)
{
    const std::uint32_t n = range.last - range.first + 1u;
    std::vector<std::uint8_t> bytes(2u * n);
    std::unique_ptr<std::uint16_t[]> values(new (std::nothrow) std::uint16_t[n]);
    if (!values)
    {
        error = TRV_ENOMEM;
        return false;
    }
    if (const int failure = object->Read(range.dataPosition, bytes.data(), 2u * n))
    {
        error = failure;
        return false;
    }
    for (std::uint32_t i = 0; i < n; ++i)
        values[i] = ReadU16(&bytes[2u * i]);
    // Attached only after a complete read: a failure leaves the range null, and the next lookup in
    // it tries again.
    range.values = std::move(values);
    return true;
}

std::uint16_t TRV_RANGE_TABLE::Lookup(std::uint16_t code)
{
    // values is tested as well because lastFound starts at 0, before range 0 has been loaded.
    if (lastFound < count)
        if (const RANGE &range = ranges[lastFound]; code >= range.first && code <= range.last && range.values)
            return range.values[code - range.first];
    if (count == 0 || code < ranges[0].first || code > ranges[count - 1].last) return defaultValue;
    int lo = 0;
    int hi = count - 1;
    // With ranges 65-90 and 97-122, code 95 tries range 0, moves lo to 1 and stops here, as 95 is
    // below 97.
    while (lo <= hi && code >= ranges[lo].first && code <= ranges[hi].last)
    {
        const int mid = (lo + hi) / 2;
        if (code < ranges[mid].first)
            hi = mid - 1;
        else
        {
            lo = mid + 1;
            if (code <= ranges[mid].last)
            {
                RANGE &range = ranges[mid];
                if (!range.values && !LoadValues(range)) return defaultValue;
                lastFound = static_cast<std::size_t>(mid);
                return range.values[code - range.first];
            }
        }
    }
    return defaultValue; // between two ranges
}
