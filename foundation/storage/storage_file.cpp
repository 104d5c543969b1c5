// Sections:
//   [1] TRV_MEMORY_STORAGE_FILE
//   [2] TRV_HOST_STORAGE_FILE
//   [3] TRV_CACHED_STORAGE_FILE: reading
//   [4] TRV_CACHED_STORAGE_FILE: writing and writing out
//   [5] TRV_WORKING_STORAGE_FILE
//   [6] Making and copying files
#include "foundation/storage/storage_file.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/path_names.hpp"
#include "foundation/storage/system_calls.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

// [1] TRV_MEMORY_STORAGE_FILE -------------------------------------------------------------

int TRV_MEMORY_STORAGE_FILE::Read(std::uint64_t position, void *buffer, std::uint32_t count)
{
    if (position > image.size() || image.size() - position < count) return TRV_EINVAL;
    if (count) std::memcpy(buffer, image.data() + position, count);
    return 0;
}

int TRV_MEMORY_STORAGE_FILE::Write(std::uint64_t position, const void *buffer, std::uint32_t count)
{
    // Positions are u32 in the format; anything beyond is a fault of the caller.
    if (position + count > 0xFFFFFFFFull) return TRV_EINVAL;
    try
    {
        if (image.size() < position + count) image.resize(position + count, 0);
    }
    catch (const std::bad_alloc &)
    {
        return TRV_ENOMEM;
    }
    if (count) std::memcpy(image.data() + position, buffer, count);
    return 0;
}

int TRV_MEMORY_STORAGE_FILE::Truncate(std::uint64_t length)
{
    if (length < image.size()) image.resize(length);
    return 0;
}

int TRV_MEMORY_STORAGE_FILE::Reserve(std::uint64_t, std::uint64_t to)
{
    if (to > 0xFFFFFFFFull) return TRV_EINVAL;
    try
    {
        if (image.size() < to) image.resize(to, 0);
    }
    catch (const std::bad_alloc &)
    {
        return TRV_ENOMEM;
    }
    return 0;
}

// [2] TRV_HOST_STORAGE_FILE ---------------------------------------------------------------

namespace
{

// The reason for a call that failed or fell short: the library's number left in errno,
// or TRV_EINVAL when there is none (the end of the file).
int ShortTransferError()
{
    const int reason = errno;
    return reason > 0 ? reason : TRV_EINVAL;
}

} // namespace

TRV_HOST_STORAGE_FILE::~TRV_HOST_STORAGE_FILE()
{
    if (handle >= 0) OsClose(handle);
}

int TRV_HOST_STORAGE_FILE::Read(std::uint64_t position, void *buffer, std::uint32_t count)
{
    errno = 0;
    if (OsReadAt(handle, buffer, count, static_cast<std::int64_t>(position)) != static_cast<std::int64_t>(count))
        return ShortTransferError();
    return 0;
}

int TRV_HOST_STORAGE_FILE::Write(std::uint64_t position, const void *buffer, std::uint32_t count)
{
    errno = 0;
    if (OsWriteAt(handle, buffer, count, static_cast<std::int64_t>(position)) != static_cast<std::int64_t>(count))
        return ShortTransferError();
    return 0;
}

namespace
{

// The pieces moved by call(handle, pieces, count, position) (OsWriteGatheredAt or
// OsReadScatteredAt): 0, or the reason they did not all move.
template <typename PIECE, typename CALL>
int MovePieces(int handle, std::uint64_t position, const PIECE *pieces, int count, CALL call)
{
    errno = 0;
    if (call(handle, pieces, count, static_cast<std::int64_t>(position)) != TRV_PiecesBytes(pieces, count))
        return ShortTransferError();
    return 0;
}

} // namespace

int TRV_HOST_STORAGE_FILE::WriteGathered(std::uint64_t position, const TRV_WRITE_PIECE *pieces, int count)
{
    return MovePieces(handle, position, pieces, count, OsWriteGatheredAt);
}

int TRV_HOST_STORAGE_FILE::ReadScattered(std::uint64_t position, const TRV_READ_PIECE *pieces, int count)
{
    return MovePieces(handle, position, pieces, count, OsReadScatteredAt);
}

std::uint64_t TRV_HOST_STORAGE_FILE::Length()
{
    const std::int64_t end = OsFileLength(handle);
    return end > 0 ? static_cast<std::uint64_t>(end) : 0;
}

int TRV_HOST_STORAGE_FILE::Flush()
{
    errno = 0;
    return OsFlush(handle) == 0 ? 0 : ShortTransferError();
}

void TRV_HOST_STORAGE_FILE::StartFlush(std::uint64_t position, std::uint64_t count)
{
    // Only sooner or later: the Flush after it is what counts.
    OsStartFlush(handle, static_cast<std::int64_t>(position), static_cast<std::int64_t>(count));
}

int TRV_HOST_STORAGE_FILE::Truncate(std::uint64_t length)
{
    errno = 0;
    return OsTruncate(handle, static_cast<std::int64_t>(length)) == 0 ? 0 : ShortTransferError();
}

int TRV_HOST_STORAGE_FILE::Reserve(std::uint64_t from, std::uint64_t to)
{
    if (to <= from) return 0;
    errno = 0;
    return OsReserve(handle, static_cast<std::int64_t>(from), static_cast<std::int64_t>(to - from)) == 0
               ? 0
               : ShortTransferError();
}

void TRV_HOST_STORAGE_FILE::NoteVersion()
{
    TRV_FILE_VERSION version;
    if (opened)
        noted = std::exchange(opened, std::nullopt);
    else
        noted = OsFileVersion(handle, version) == 0 ? std::optional(version) : std::nullopt;
}

std::uint64_t TRV_HOST_STORAGE_FILE::LengthAtOpen()
{
    return opened && opened->length >= 0 ? static_cast<std::uint64_t>(opened->length) : Length();
}

bool TRV_HOST_STORAGE_FILE::Unchanged()
{
    TRV_FILE_VERSION version;
    return noted && OsFileVersion(handle, version) == 0 && version == *noted;
}

int TRV_HOST_STORAGE_FILE::Status(TRV_FILE_STATUS &status) const
{
    return OsHandleStatus(handle, &status);
}

void TRV_HOST_STORAGE_FILE::ReleaseHold()
{
    // Should it fail, the file stays held, as it was: only a second name left by a crash
    // beside it waits longer.
    OsReleaseHold(handle);
}

int TRV_HOST_STORAGE_FILE::CopyRangeFrom(TRV_STORAGE_FILE &from, std::uint64_t position, std::uint64_t count)
{
    TRV_HOST_STORAGE_FILE *host = from.HostFile();
    if (!host) return TRV_STORAGE_FILE::CopyRangeFrom(from, position, count);
    errno = 0;
    return OsCopyRange(host->handle, handle, static_cast<std::int64_t>(position), static_cast<std::int64_t>(count)) == 0
               ? 0
               : ShortTransferError();
}

// [3] TRV_CACHED_STORAGE_FILE: reading ----------------------------------------------------

namespace
{

// Reads of more than this go past the chunks not yet held instead of loading them: they
// are copies of the whole file, which would otherwise hold all of it for one pass.
constexpr std::uint32_t LARGEST_LOADING_READ = 4096;
// The reserve a lengthening write adds: an eighth of the length, at most this.
constexpr std::uint64_t LARGEST_RESERVE = 1 << 20;

// The buffers of chunks of files closed, kept for the files opened next, up to as many as
// one file holds unchanged: the system's fresh memory costs a fault per page, which would
// make a large file cost more per object than a small one each time it is opened. The
// memory kept never exceeds what open files held before.
class CHUNK_BUFFERS
{
public:
    static constexpr std::size_t MOST = TRV_CACHED_STORAGE_FILE::HELD_BYTES / TRV_CACHED_STORAGE_FILE::CHUNK_SIZE;

    std::unique_ptr<std::uint8_t[]> Take()
    {
        if (free.empty()) return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[TRV_CACHED_STORAGE_FILE::CHUNK_SIZE]);
        std::unique_ptr<std::uint8_t[]> buffer = std::move(free.back());
        free.pop_back();
        return buffer;
    }
    void Give(std::unique_ptr<std::uint8_t[]> buffer)
    {
        if (free.size() >= MOST) return;
        try
        {
            free.push_back(std::move(buffer));
        }
        catch (const std::bad_alloc &)
        {
            // The buffer goes back to the system instead.
        }
    }

private:
    std::vector<std::unique_ptr<std::uint8_t[]>> free;
};

CHUNK_BUFFERS &ChunkBuffers()
{
    // Never destroyed: a storage held by a static may close after every other static.
    static CHUNK_BUFFERS *buffers = new CHUNK_BUFFERS;
    return *buffers;
}

} // namespace

TRV_CACHED_STORAGE_FILE::TRV_CACHED_STORAGE_FILE(std::unique_ptr<TRV_STORAGE_FILE> file)
    : beneath(std::move(file))
{
    length = beneath->Length();
    reserved = length;
}

TRV_CACHED_STORAGE_FILE::~TRV_CACHED_STORAGE_FILE()
{
    for (std::unique_ptr<CHUNK> &chunk : chunks)
        if (chunk) ChunkBuffers().Give(std::move(chunk->bytes));
}

std::size_t TRV_CACHED_STORAGE_FILE::HeldChunks() const
{
    return heldCount;
}

std::size_t TRV_CACHED_STORAGE_FILE::ChangedChunks() const
{
    return changedCount;
}

TRV_CACHED_STORAGE_FILE::CHUNK *TRV_CACHED_STORAGE_FILE::MakeChunk(std::uint64_t index)
{
    // The new chunk holds no change yet: it needs its room among the unchanged ones.
    if (UnchangedBytes() + CHUNK_SIZE > HELD_BYTES) DropLeastUsed();
    try
    {
        if (chunks.size() <= index) chunks.resize(index + 1);
        auto chunk = std::make_unique<CHUNK>();
        chunk->bytes = ChunkBuffers().Take();
        chunk->used = operations;
        chunks[index] = std::move(chunk);
        heldCount++;
    }
    catch (const std::bad_alloc &)
    {
        return nullptr;
    }
    return chunks[index].get();
}

void TRV_CACHED_STORAGE_FILE::DropChunk(std::uint64_t index)
{
    if (chunks[index]->changed) changedCount--;
    ChunkBuffers().Give(std::move(chunks[index]->bytes));
    chunks[index].reset();
    heldCount--;
}

void TRV_CACHED_STORAGE_FILE::DropLeastUsed()
{
    // A scan of at most 256 entries, against the read of a chunk that follows.
    std::uint64_t victim = chunks.size();
    for (std::uint64_t index = 0; index < chunks.size(); index++)
    {
        const CHUNK *chunk = chunks[index].get();
        if (chunk && !chunk->changed && chunk->used != operations &&
            (victim == chunks.size() || chunk->used < chunks[victim]->used))
            victim = index;
    }
    if (victim < chunks.size()) DropChunk(victim);
}

TRV_CACHED_STORAGE_FILE::CHUNK *TRV_CACHED_STORAGE_FILE::Load(std::uint64_t index, int &result)
{
    result = 0;
    if (CHUNK *held = Held(index)) return held;
    const std::uint64_t start = index * CHUNK_SIZE;
    if (start >= HELD_LIMIT) return nullptr;
    // Only the bytes below the length come from the file: the reserve beyond reads as zero.
    const auto count = static_cast<std::uint32_t>(start < length ? std::min<std::uint64_t>(CHUNK_SIZE, length - start) : 0);
    CHUNK *chunk = MakeChunk(index);
    if (!chunk)
    {
        result = TRV_ENOMEM;
        return nullptr;
    }
    if (count)
    {
        result = beneath->Read(start, chunk->bytes.get(), count);
        if (result)
        {
            DropChunk(index);
            return nullptr;
        }
        chunk->filled = count;
    }
    return chunk;
}

int TRV_CACHED_STORAGE_FILE::Read(std::uint64_t position, void *buffer, std::uint32_t count)
{
    return ReadPieces(position, static_cast<std::uint8_t *>(buffer), count, count <= LARGEST_LOADING_READ);
}

int TRV_CACHED_STORAGE_FILE::ReadPassing(std::uint64_t position, void *buffer, std::uint32_t count)
{
    return ReadPieces(position, static_cast<std::uint8_t *>(buffer), count, false);
}

int TRV_CACHED_STORAGE_FILE::ReadPieces(std::uint64_t position, std::uint8_t *out, std::uint32_t count, bool load)
{
    if (position > length || length - position < count) return TRV_EINVAL;
    operations++;
    return ReadByUnits(*beneath, position, out, count, CHUNK_SIZE,
                       [&](std::uint64_t index, std::uint32_t offset, std::uint32_t piece,
                           int &result) -> const std::uint8_t *
                       {
                           CHUNK *chunk = Held(index);
                           if (!chunk && load) chunk = Load(index, result);
                           return chunk ? chunk->Upto(offset + piece) + offset : nullptr;
                       });
}

// [4] TRV_CACHED_STORAGE_FILE: writing and writing out ------------------------------------

void TRV_CACHED_STORAGE_FILE::MarkClean(CHUNK &chunk)
{
    std::fill(std::begin(chunk.dirty), std::end(chunk.dirty), 0);
    if (chunk.changed) changedCount--;
    chunk.changed = false;
}

void TRV_CACHED_STORAGE_FILE::MarkDirty(CHUNK &chunk, std::uint32_t from, std::uint32_t to)
{
    for (std::uint32_t block = from / 256; block <= (to - 1) / 256; block++)
        chunk.dirty[block / 64] |= std::uint64_t(1) << (block % 64);
    if (!chunk.changed) changedCount++;
    chunk.changed = true;
}

int TRV_CACHED_STORAGE_FILE::Grow(std::uint64_t end)
{
    const std::uint64_t reserve = std::min(reserved / 8, LARGEST_RESERVE);
    const std::uint64_t target = std::max(end, (reserved + reserve + 255) / 256 * 256);
    int result = beneath->Reserve(reserved, target);
    if (result && target > end)
    {
        // The reserve did not fit: the bytes alone may, and only their failure counts.
        overlong = true;
        result = beneath->Reserve(reserved, end);
        if (!result) reserved = end;
    }
    else if (!result)
        reserved = target;
    if (result) overlong = true;
    return result;
}

int TRV_CACHED_STORAGE_FILE::WriteThrough(std::uint64_t position, const std::uint8_t *bytes, std::uint32_t count)
{
    const std::uint64_t end = position + count;
    const int result = beneath->Write(position, bytes, count);
    if (!result && end > reserved) reserved = end;
    for (std::uint64_t at = position; at < end;)
    {
        const std::uint64_t index = at / CHUNK_SIZE;
        const std::uint64_t start = index * CHUNK_SIZE;
        const auto offset = static_cast<std::uint32_t>(at - start);
        const auto piece = static_cast<std::uint32_t>(std::min<std::uint64_t>(CHUNK_SIZE - offset, end - at));
        CHUNK *chunk = Held(index);
        // A chunk the bytes fill from its start, with nothing of the file beyond them, is
        // known whole: it is held at no cost of reading.
        if (!result && !chunk && start >= position && start < HELD_LIMIT &&
            (end - start >= CHUNK_SIZE || end >= length))
            chunk = MakeChunk(index);
        if (chunk)
        {
            if (result)
            {
                // What the file holds there is unknown now: the chunk's own bytes go again.
                MarkDirty(*chunk, 0, CHUNK_SIZE);
            }
            else
            {
                chunk->Put(offset, bytes + (at - position), piece);
                // Blocks the bytes cover whole are the file's own again.
                for (std::uint32_t block = (offset + 255) / 256; (block + 1) * 256 <= offset + piece; block++)
                    chunk->dirty[block / 64] &= ~(std::uint64_t(1) << (block % 64));
            }
        }
        at += piece;
    }
    if (result)
    {
        overlong = true;
        return result;
    }
    length = std::max(length, end);
    return 0;
}

int TRV_CACHED_STORAGE_FILE::Write(std::uint64_t position, const void *buffer, std::uint32_t count)
{
    if (count == 0) return 0;
    operations++;
    const auto *in = static_cast<const std::uint8_t *>(buffer);
    if (count > LARGEST_LOADING_READ) return WriteThrough(position, in, count);
    const std::uint64_t end = position + count;
    // Most writes are a record or a block into one chunk held already, within the room
    // the file has: nothing to make, load or grow.
    if (const std::uint64_t index = position / CHUNK_SIZE; end <= reserved && (end - 1) / CHUNK_SIZE == index)
        if (CHUNK *chunk = Held(index))
        {
            const auto offset = static_cast<std::uint32_t>(position % CHUNK_SIZE);
            chunk->Put(offset, in, count);
            MarkDirty(*chunk, offset, offset + count);
            length = std::max(length, end);
            return 0;
        }
    // The chunks the bytes fall in are held first, so that a failure changes nothing. A
    // chunk they fill from its start, with nothing of the file beyond them, is not read.
    std::uint64_t made[2] = {};
    int madeCount = 0;
    for (std::uint64_t at = position; at < end;)
    {
        const std::uint64_t index = at / CHUNK_SIZE;
        const std::uint64_t start = index * CHUNK_SIZE;
        if (!Held(index) && start < HELD_LIMIT)
        {
            int result = 0;
            if (start >= position && end >= length)
            {
                if (MakeChunk(index)) made[madeCount++] = index;
                else result = TRV_ENOMEM;
            }
            else
                Load(index, result);
            if (result)
            {
                for (int i = 0; i < madeCount; i++)
                    DropChunk(made[i]);
                return result;
            }
        }
        at = start + CHUNK_SIZE;
    }
    if (end > reserved)
        if (int result = Grow(end))
        {
            for (int i = 0; i < madeCount; i++)
                DropChunk(made[i]);
            return result;
        }
    for (std::uint64_t at = position; at < end;)
    {
        const std::uint64_t index = at / CHUNK_SIZE;
        const auto offset = static_cast<std::uint32_t>(at % CHUNK_SIZE);
        const auto piece = static_cast<std::uint32_t>(std::min<std::uint64_t>(CHUNK_SIZE - offset, end - at));
        if (CHUNK *chunk = Held(index))
        {
            chunk->Put(offset, in + (at - position), piece);
            MarkDirty(*chunk, offset, offset + piece);
        }
        else if (int result = beneath->Write(at, in + (at - position), piece))
        {
            // Beyond what chunks hold: straight to the file.
            overlong = true;
            return result;
        }
        at += piece;
    }
    length = std::max(length, end);
    return 0;
}

int TRV_CACHED_STORAGE_FILE::WritePassing(std::uint64_t position, const void *buffer, std::uint32_t count)
{
    // Bytes that lengthen the file take their room as any write does.
    if (count == 0 || position + count > length) return Write(position, buffer, count);
    operations++;
    return WriteThrough(position, static_cast<const std::uint8_t *>(buffer), count);
}

int TRV_CACHED_STORAGE_FILE::WriteOut()
{
    // A file beneath that is being filled takes the bytes that did not change as well:
    // each of them is one it need not copy from elsewhere.
    const bool everyByte = beneath->WantsEveryByte();
    // The run of chunks whose bytes follow each other, written in one call: the chunks
    // from runFirst on, their bytes from runStart to runEnd.
    std::vector<TRV_WRITE_PIECE> pieces;
    std::uint64_t runFirst = 0, runStart = 0, runEnd = 0;
    auto writeRun = [&]() -> int
    {
        if (pieces.empty()) return 0;
        if (int result = beneath->WriteGathered(runStart, pieces.data(), static_cast<int>(pieces.size())))
            return result;
        for (std::uint64_t index = runFirst; index < runFirst + pieces.size(); index++)
            MarkClean(*chunks[index]);
        pieces.clear();
        return 0;
    };
    try
    {
        if (changedCount || everyByte) pieces.reserve(chunks.size());
    }
    catch (const std::bad_alloc &)
    {
        return TRV_ENOMEM;
    }
    for (std::uint64_t index = 0; index < chunks.size() && (changedCount || everyByte); index++)
    {
        CHUNK *chunk = chunks[index].get();
        if (!chunk || (!chunk->changed && !everyByte))
        {
            if (int result = writeRun()) return result;
            continue;
        }
        const std::uint64_t start = index * CHUNK_SIZE;
        std::uint64_t from = std::min(start + CHUNK_SIZE, length), to = from;
        if (everyByte)
            from = std::min(start, length);
        else
        {
            std::uint32_t first = CHUNK_BLOCKS, last = 0;
            for (std::uint32_t block = 0; block < CHUNK_BLOCKS; block++)
                if (chunk->dirty[block / 64] & (std::uint64_t(1) << (block % 64)))
                {
                    first = std::min(first, block);
                    last = block;
                }
            // The blocks between changed ones are the file's own: the write covers them.
            if (first < CHUNK_BLOCKS)
            {
                from = std::min(start + std::uint64_t(first) * 256, length);
                to = std::min(start + (std::uint64_t(last) + 1) * 256, length);
            }
        }
        if (!pieces.empty() && (from != runEnd || index != runFirst + pieces.size()))
            if (int result = writeRun()) return result;
        if (from >= to)
        {
            // Changes beyond the length only: nothing of them is the file's.
            MarkClean(*chunk);
            continue;
        }
        if (pieces.empty())
        {
            runFirst = index;
            runStart = from;
        }
        pieces.push_back({chunk->Upto(static_cast<std::uint32_t>(to - start)) + (from - start),
                          static_cast<std::size_t>(to - from)});
        runEnd = to;
    }
    if (int result = writeRun()) return result;
    if (overlong || reserved > length)
    {
        if (int result = beneath->Truncate(length)) return result;
        reserved = length;
        overlong = false;
    }
    // The chunks that held changes are like any other now.
    operations++;
    while (UnchangedBytes() > HELD_BYTES)
    {
        const std::size_t before = heldCount;
        DropLeastUsed();
        if (heldCount == before) break;
    }
    return 0;
}

int TRV_CACHED_STORAGE_FILE::Reserve(std::uint64_t, std::uint64_t to)
{
    return to > reserved ? Grow(to) : 0;
}

int TRV_CACHED_STORAGE_FILE::Flush()
{
    if (int result = WriteOut()) return result;
    return beneath->Flush();
}

int TRV_CACHED_STORAGE_FILE::Truncate(std::uint64_t newLength)
{
    if (newLength >= length) return 0;
    if (int result = WriteOut()) return result;
    if (int result = beneath->Truncate(newLength)) return result;
    // Nothing beyond the length stays in memory but zero bytes.
    for (std::uint64_t index = newLength / CHUNK_SIZE; index < chunks.size(); index++)
        if (CHUNK *chunk = chunks[index].get())
        {
            const std::uint64_t start = index * CHUNK_SIZE;
            const std::uint64_t keep = newLength > start ? newLength - start : 0;
            chunk->filled = std::min(chunk->filled, static_cast<std::uint32_t>(keep));
        }
    length = reserved = newLength;
    return 0;
}

const std::uint8_t *TRV_CACHED_STORAGE_FILE::HeldBytes(std::uint64_t position, std::uint32_t count)
{
    if (position > length || length - position < count) return nullptr;
    const std::uint64_t index = position / CHUNK_SIZE;
    const auto offset = static_cast<std::uint32_t>(position % CHUNK_SIZE);
    if (index >= chunks.size() || !chunks[index] || CHUNK_SIZE - offset < count) return nullptr;
    return chunks[index]->Upto(offset + count) + offset;
}

int TRV_CACHED_STORAGE_FILE::CopyFrom(TRV_STORAGE_FILE &from)
{
    if (length != 0 || HeldChunks() != 0) return CopyStorageFile(from, *this);
    const int result = beneath->CopyFrom(from);
    // Whatever part of the copy was made is the file's length; WriteOut cuts nothing of it.
    length = reserved = beneath->Length();
    overlong = false;
    return result;
}

// [5] TRV_WORKING_STORAGE_FILE ------------------------------------------------------------

TRV_WORKING_STORAGE_FILE::TRV_WORKING_STORAGE_FILE(std::unique_ptr<TRV_STORAGE_FILE> file,
                                                   std::unique_ptr<TRV_STORAGE_FILE> workingCopy,
                                                   COPY_MAKER maker)
    : original(std::move(file)), copy(std::move(workingCopy)), makeCopy(std::move(maker)), copied(!original)
{
    NoteOriginal();
}

void TRV_WORKING_STORAGE_FILE::NoteOriginal()
{
    if (TRV_HOST_STORAGE_FILE *host = original ? original->HostFile() : nullptr) host->NoteVersion();
}

bool TRV_WORKING_STORAGE_FILE::OriginalUnchanged()
{
    TRV_HOST_STORAGE_FILE *host = original ? original->HostFile() : nullptr;
    return !host || host->Unchanged();
}

int TRV_WORKING_STORAGE_FILE::Read(std::uint64_t position, void *buffer, std::uint32_t count)
{
    if (Filling())
    {
        if (int result = WritePending()) return result;
        return ReadFilling(position, static_cast<std::uint8_t *>(buffer), count);
    }
    if (copied) return copy ? copy->Read(position, buffer, count) : (count ? TRV_EINVAL : 0);
    if (!OriginalUnchanged()) return TRV_EINVAL;
    return original->Read(position, buffer, count);
}

int TRV_WORKING_STORAGE_FILE::ReadFilling(std::uint64_t position, std::uint8_t *out, std::uint32_t count)
{
    if (position > length || length - position < count) return TRV_EINVAL;
    const std::uint64_t end = position + count;
    for (std::uint64_t at = position; at < end;)
    {
        auto next = filled.upper_bound(at);
        std::uint64_t to = next == filled.end() ? end : std::min(end, next->first);
        TRV_STORAGE_FILE *from = nullptr;
        if (next != filled.begin() && std::prev(next)->second > at)
        {
            to = std::min(end, std::prev(next)->second);
            from = copy.get();
        }
        else if (at < sourceLength)
        {
            to = std::min(to, sourceLength);
            from = source;
            if (source == original.get() && !OriginalUnchanged()) return TRV_EINVAL;
        }
        const auto piece = static_cast<std::uint32_t>(to - at);
        if (!from)
            std::memset(out + (at - position), 0, piece); // lengthened past the file, never written
        else if (int result = from->Read(at, out + (at - position), piece))
            return result;
        at = to;
    }
    return 0;
}

void TRV_WORKING_STORAGE_FILE::Fill(std::uint64_t from, std::uint64_t to)
{
    if (from >= to) return;
    // The spans the new one meets or touches become one.
    auto first = filled.upper_bound(from);
    if (first != filled.begin() && std::prev(first)->second >= from) --first;
    auto last = first;
    while (last != filled.end() && last->first <= to)
    {
        from = std::min(from, last->first);
        to = std::max(to, last->second);
        ++last;
    }
    filled.erase(first, last);
    filled.emplace(from, to);
}

namespace
{

// A new file takes its bytes in few large writes: each write costs the file system far more
// than the bytes it moves. Bytes that follow each other are gathered up to this many.
constexpr std::size_t MOST_PENDING = 256 * 1024;
// A gap of at most this many bytes between two writes is filled from where its bytes are,
// so that the two go in one write; larger ones are copied by the host at Complete.
constexpr std::uint64_t LARGEST_BRIDGED = 64 * 1024;
// A write of at least this many bytes is worth a call of its own: it goes as it is, where
// gathering it would copy it.
constexpr std::uint32_t LEAST_UNGATHERED = 64 * 1024;

} // namespace

int TRV_WORKING_STORAGE_FILE::Write(std::uint64_t position, const void *buffer, std::uint32_t count)
{
    if (!Filling())
    {
        if (int result = MakeCopy()) return result;
        return copy->Write(position, buffer, count);
    }
    if (count == 0) return 0;
    if (count >= LEAST_UNGATHERED)
    {
        // The layers above may still write over these bytes: the disk waits for them.
        const TRV_WRITE_PIECE piece{buffer, count};
        return WriteStraight(position, &piece, 1, false);
    }
    const std::uint64_t end = pendingAt + pending.size();
    try
    {
        if (pending.empty() || position < end || position - end > LARGEST_BRIDGED)
        {
            if (int result = WritePending()) return result;
            pendingAt = position;
            pending.reserve(MOST_PENDING + LARGEST_BRIDGED + count);
        }
        else if (position > end)
        {
            // The bytes between, as they are now (not one of them is pending).
            const std::size_t at = pending.size();
            pending.resize(at + (position - end));
            if (int result = ReadFilling(end, pending.data() + at, static_cast<std::uint32_t>(position - end)))
            {
                pending.resize(at);
                return result;
            }
        }
        const auto *bytes = static_cast<const std::uint8_t *>(buffer);
        pending.insert(pending.end(), bytes, bytes + count);
    }
    catch (const std::bad_alloc &)
    {
        return TRV_ENOMEM;
    }
    length = std::max(length, position + count);
    return pending.size() >= MOST_PENDING ? WritePending() : 0;
}

int TRV_WORKING_STORAGE_FILE::WriteGathered(std::uint64_t position, const TRV_WRITE_PIECE *pieces, int count)
{
    if (!Filling())
    {
        if (int result = MakeCopy()) return result;
        return copy->WriteGathered(position, pieces, count);
    }
    return WriteStraight(position, pieces, count, true);
}

int TRV_WORKING_STORAGE_FILE::WriteStraight(std::uint64_t position, const TRV_WRITE_PIECE *pieces, int count,
                                           bool flush)
{
    // The bytes pending were written before these: they go first, so that these win.
    if (int result = WritePending()) return result;
    for (int first = 0; first < count;)
    {
        // A slice of whole pieces, FLUSH_SLICE bytes or more unless it is the last.
        int last = first;
        std::uint64_t end = position;
        while (last < count && (end - position < FLUSH_SLICE || !flush))
            end += pieces[last++].count;
        if (int result = copy->WriteGathered(position, pieces + first, last - first)) return result;
        if (flush) copy->StartFlush(position, end - position);
        Fill(position, end);
        length = std::max(length, end);
        position = end;
        first = last;
    }
    return 0;
}

int TRV_WORKING_STORAGE_FILE::WritePending()
{
    if (pending.empty()) return 0;
    if (int result = copy->Write(pendingAt, pending.data(), static_cast<std::uint32_t>(pending.size())))
        return result;
    Fill(pendingAt, pendingAt + pending.size());
    pending.clear();
    return 0;
}

std::uint64_t TRV_WORKING_STORAGE_FILE::Length()
{
    if (Filling()) return length;
    if (copied) return copy ? copy->Length() : 0;
    return original->Length();
}

int TRV_WORKING_STORAGE_FILE::Flush()
{
    if (int result = Complete()) return result;
    return copy ? copy->Flush() : 0;
}

int TRV_WORKING_STORAGE_FILE::Truncate(std::uint64_t newLength)
{
    if (!Filling())
    {
        if (int result = MakeCopy()) return result;
        return copy->Truncate(newLength);
    }
    if (int result = WritePending()) return result;
    if (int result = copy->Truncate(newLength)) return result;
    // Nothing beyond the new length is held, or comes from where the bytes were.
    for (auto span = filled.lower_bound(newLength); span != filled.end();)
        span = filled.erase(span);
    if (!filled.empty() && filled.rbegin()->second > newLength) filled.rbegin()->second = newLength;
    sourceLength = std::min(sourceLength, newLength);
    length = std::min(length, newLength);
    return 0;
}

int TRV_WORKING_STORAGE_FILE::Reserve(std::uint64_t from, std::uint64_t to)
{
    if (!Filling())
    {
        if (int result = MakeCopy()) return result;
        return copy->Reserve(from, to);
    }
    if (to <= from) return 0;
    if (int result = WritePending()) return result;
    if (int result = copy->Reserve(from, to)) return result;
    Fill(from, to);
    length = std::max(length, to);
    return 0;
}

int TRV_WORKING_STORAGE_FILE::MakeCopyFile()
{
    if (copy) return 0;
    int result = 0;
    if (makeCopy) copy = makeCopy(result);
    return copy ? 0 : (result ? result : TRV_EINVAL);
}

int TRV_WORKING_STORAGE_FILE::MakeCopy()
{
    if (Filling()) return 0;
    if (int result = MakeCopyFile()) return result;
    if (copied) return 0;
    // A working copy emptied after a commit may not have been cut: it is now.
    if (copy->Length() != 0)
        if (int result = copy->Truncate(0)) return result;
    if (!OriginalUnchanged()) return TRV_EINVAL;
    if (int result = copy->CopyFrom(*original))
    {
        copy->Truncate(0);
        return result;
    }
    copied = true;
    original.reset();
    return 0;
}

int TRV_WORKING_STORAGE_FILE::TakeCopyInto(std::unique_ptr<TRV_STORAGE_FILE> next)
{
    if (int result = Complete()) return result;
    source = copied ? copy.get() : original.get();
    sourceLength = length = source->Length();
    filled.clear();
    aside = std::move(copy);
    copy = std::move(next);
    copied = false;
    return 0;
}

int TRV_WORKING_STORAGE_FILE::Complete()
{
    if (!Filling()) return 0;
    if (int result = WritePending()) return result;
    // The spans of the file that the working copy does not hold yet.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> gaps;
    std::uint64_t at = 0;
    for (const auto &[start, end] : filled)
    {
        if (at >= sourceLength) break;
        if (start > at) gaps.emplace_back(at, std::min(start, sourceLength));
        at = end;
    }
    if (at < sourceLength) gaps.emplace_back(at, sourceLength);
    // Another program's write into the file meanwhile fails the commit, whether or not any
    // of its bytes are still to be copied: the layers above may hold bytes read before it.
    if (source == original.get() && !OriginalUnchanged()) return TRV_EINVAL;
    for (const auto &[from, to] : gaps)
    {
        if (int result = copy->CopyRangeFrom(*source, from, to - from)) return result;
        copy->StartFlush(from, to - from);
        // What was copied stays copied should a later span fail.
        Fill(from, to);
    }
    if (source == original.get()) original.reset();
    source = nullptr;
    behind.reset();
    filled.clear();
    std::vector<std::uint8_t>().swap(pending);
    copied = true;
    return 0;
}

void TRV_WORKING_STORAGE_FILE::Published()
{
    original = std::move(copy);
    // A hold of the file would keep every temporary name of it held too: the second name
    // a commit of another process killed meanwhile left behind would stay for as long as
    // this one runs.
    if (TRV_HOST_STORAGE_FILE *host = original->HostFile()) host->ReleaseHold();
    NoteOriginal();
    copy = std::move(aside);
    copied = false;
    // The old working copy's bytes are those of a state gone by (MakeCopy cuts them should
    // this fail). None was made when nothing changed before: the next change makes it.
    if (copy && copy->Length() != 0) copy->Truncate(0);
}

void TRV_WORKING_STORAGE_FILE::KeepNewCopy()
{
    if (Filling() && source == aside.get())
        behind = std::move(aside);
    aside.reset();
}

// [6] Making and copying files ------------------------------------------------------------

int TRV_STORAGE_FILE::CopyFrom(TRV_STORAGE_FILE &from)
{
    return CopyRangeFrom(from, 0, from.Length());
}

int TRV_STORAGE_FILE::CopyRangeFrom(TRV_STORAGE_FILE &from, std::uint64_t position, std::uint64_t count)
{
    constexpr std::uint32_t PIECE = 256 * 1024;
    std::unique_ptr<std::uint8_t[]> piece(new (std::nothrow) std::uint8_t[PIECE]);
    if (!piece) return TRV_ENOMEM;
    const std::uint64_t end = position + count;
    for (std::uint64_t at = position; at < end; at += PIECE)
    {
        const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(end - at, PIECE));
        if (int result = from.Read(at, piece.get(), n)) return result;
        if (int result = Write(at, piece.get(), n)) return result;
    }
    return 0;
}

int TRV_STORAGE_FILE::WriteGathered(std::uint64_t position, const TRV_WRITE_PIECE *pieces, int count)
{
    for (int i = 0; i < count; i++)
    {
        const auto n = static_cast<std::uint32_t>(pieces[i].count);
        if (int result = Write(position, pieces[i].bytes, n)) return result;
        position += n;
    }
    return 0;
}

int TRV_STORAGE_FILE::ReadScattered(std::uint64_t position, const TRV_READ_PIECE *pieces, int count)
{
    // One read, as the bytes lie in the file (a read ahead is one read beneath too), and
    // then into the pieces.
    const auto total = static_cast<std::size_t>(TRV_PiecesBytes(pieces, count));
    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[total]);
    if (!bytes) return TRV_ENOMEM;
    if (int result = Read(position, bytes.get(), static_cast<std::uint32_t>(total))) return result;
    std::size_t at = 0;
    for (int i = 0; i < count; i++)
    {
        std::memcpy(pieces[i].bytes, bytes.get() + at, pieces[i].count);
        at += pieces[i].count;
    }
    return 0;
}

int CopyStorageFile(TRV_STORAGE_FILE &from, TRV_STORAGE_FILE &to)
{
    return to.TRV_STORAGE_FILE::CopyRangeFrom(from, 0, from.Length());
}

std::unique_ptr<TRV_STORAGE_FILE> OpenHostStorageFile(const std::u16string &path, bool writable, int &result)
{
    errno = 0;
    TRV_FILE_VERSION opened;
    const int handle = OsOpen(path.c_str(), (writable ? TRV_O_RDWR : TRV_O_RDONLY) | TRV_O_BINARY, 0, &opened);
    if (handle < 0)
    {
        result = ShortTransferError();
        return nullptr;
    }
    result = 0;
    return std::make_unique<TRV_HOST_STORAGE_FILE>(handle, opened);
}

std::unique_ptr<TRV_STORAGE_FILE> CreatePrivateStorageFile(const std::u16string &directory,
                                                           std::u16string &path, int &result)
{
    std::u16string made = directory;
    int handle = -1;
    errno = 0;
    if (!TRV_PATH_NAMES::MakeTempPath(made, &handle) || handle < 0)
    {
        result = ShortTransferError();
        return nullptr;
    }
    path = made;
    result = 0;
    return std::make_unique<TRV_HOST_STORAGE_FILE>(handle);
}

std::unique_ptr<TRV_STORAGE_FILE> CreatePublicStorageFile(const std::u16string &directory,
                                                          std::u16string &path, int &result, int permissions)
{
    // Exclusive, under names that cannot be guessed: never an existing file or a link.
    errno = 0;
    const int handle = OsCreateTemporary(directory, path);
    if (handle < 0)
    {
        result = ShortTransferError();
        return nullptr;
    }
    // Made for the owner alone; the file it becomes is an ordinary one.
    OsSetPermissions(path.c_str(), permissions >= 0 ? permissions : OsNewFilePermissions());
    result = 0;
    return std::make_unique<TRV_HOST_STORAGE_FILE>(handle);
}

bool HostFileExists(const std::u16string &path)
{
    return OsIsFile(path.c_str());
}
