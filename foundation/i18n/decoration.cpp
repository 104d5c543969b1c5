// Decorations: lookup, the record, and the decoration manager.
#include "foundation/i18n/decoration.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"

// Keeps the texts and bitmaps of a class's fixed parts, finds them by number id, and reads and
// writes them as records. A set either points at compiled-in tables, registered by AddBuiltin, or
// owns tables that ReadData built on the heap; ownsData tells the two apart and decides whether
// FreeData deletes anything. ReadData builds new tables aside and swaps them in once the whole
// record has been read, so a damaged record leaves the old tables in place. The manager's list,
// use counts and file access come from its base class.
const TRV_ICHAR TRV_DECORATION::TYPE_NAME[] = u"DECORATION";

namespace
{

const TRV_ICHAR COMPILED_IN_NAME[] = u"US";

// Stored sizes of entries with empty texts: a number id and two string headers; a number
// id, one string header and the two sizes.
constexpr std::int32_t MINIMUM_TEXT_BYTES = 2 + 2 + 2;
constexpr std::int32_t MINIMUM_BITMAP_BYTES = 2 + 2 + 2 + 2;
// Sizes are kept in one byte each in the bitmap record.
constexpr std::uint16_t MAXIMUM_BITMAP_SIDE = 255;

// Entries that were not filled yet hold null, which delete[] ignores, so a table abandoned halfway
// through ReadData can be passed with its full count.
void FreeTexts(const TRV_LANGUAGE_ENTRY *texts, int count)
{
    if (!texts) return;
    for (int i = 0; i < count; ++i)
        delete[] texts[i].text;
    delete[] texts;
}

void FreeBitmaps(const TRV_BITMAP_ENTRY *bitmaps, int count)
{
    if (!bitmaps) return;
    for (int i = 0; i < count; ++i)
        delete[] bitmaps[i].bitmap;
    delete[] bitmaps;
}

// Counts the colour bytes only, without the two size bytes in front: a record starting with 3, 2
// gives 6. The sides are promoted to int, so 255 x 255 gives 65025 without wrapping.
int BitmapBytes(const std::uint8_t *bitmap)
{
    return bitmap[0] * bitmap[1];
}

} // namespace

// ---------------------------------------------------------------------------------------
// TRV_DECORATION
// ---------------------------------------------------------------------------------------

TRV_DECORATION::TRV_DECORATION()
{
    typeName = TYPE_NAME;
}

TRV_DECORATION::~TRV_DECORATION()
{
    FreeData();
}

const TRV_ICHAR *TRV_DECORATION::FindText(std::int16_t numberId, int useDefault) const
{
    for (int i = 0; i < textCount; ++i)
        if (texts[i].numberId == numberId) return texts[i].text;
    if (useDefault && textCount > 0) return texts[0].text;
    return nullptr;
}

const std::uint8_t *TRV_DECORATION::FindBitmap(std::int16_t numberId, int useDefault) const
{
    for (int i = 0; i < bitmapCount; ++i)
        if (bitmaps[i].numberId == numberId) return bitmaps[i].bitmap;
    if (useDefault && bitmapCount > 0) return bitmaps[0].bitmap;
    return nullptr;
}

std::int16_t TRV_DECORATION::ReadData(TRV_STORED_OBJECT_VIEW *object)
{
    RECORD_READER reader(object);
    // The stored number is checked against the bytes left before anything is allocated: 10 texts
    // need at least 60 bytes, so with 50 left the record is marked damaged and the count becomes
    // 0.
    const int textsRead = reader.Count(reader.Int16(), MINIMUM_TEXT_BYTES);
    TRV_LANGUAGE_ENTRY *readTexts = textsRead > 0 ? new TRV_LANGUAGE_ENTRY[textsRead]() : nullptr;
    for (int i = 0; i < textsRead && !reader.Failed(); ++i)
    {
        readTexts[i].numberId = reader.Int16();
        reader.FixedText(readTexts[i].stringId, TRV_STRING_ID_SIZE - 1);
        readTexts[i].text = reader.NewText(true);
    }

    const int bitmapsRead = reader.Count(reader.Int16(), MINIMUM_BITMAP_BYTES);
    TRV_BITMAP_ENTRY *readBitmaps = bitmapsRead > 0 ? new TRV_BITMAP_ENTRY[bitmapsRead]() : nullptr;
    for (int i = 0; i < bitmapsRead && !reader.Failed(); ++i)
    {
        readBitmaps[i].numberId = reader.Int16();
        reader.FixedText(readBitmaps[i].stringId, TRV_STRING_ID_SIZE - 1);
        const std::uint16_t width = reader.UInt16();
        const std::uint16_t height = reader.UInt16();
        // A side that its byte cannot hold, or colours beyond the record, is damage.
        const int bytes = width * height;
        if (width > MAXIMUM_BITMAP_SIDE || height > MAXIMUM_BITMAP_SIDE ||
            static_cast<std::uint32_t>(bytes) > reader.Remaining())
            reader.MarkDamaged();
        if (reader.Failed()) break;
        auto *record = new std::uint8_t[bytes + 2];
        record[0] = static_cast<std::uint8_t>(width);
        record[1] = static_cast<std::uint8_t>(height);
        reader.Bytes(record + 2, bytes);
        // Attached even if Bytes has just failed, so that the cleanup below frees the record.
        readBitmaps[i].bitmap = record;
    }

    error = reader.Result();
    if (error != 0)
    {
        FreeTexts(readTexts, textsRead);
        FreeBitmaps(readBitmaps, bitmapsRead);
        return error;
    }
    // Must come before the fields are overwritten, since it finds the old tables through them, and
    // before ownsData is set, since it clears that flag.
    FreeData();
    textCount = static_cast<std::int16_t>(textsRead);
    texts = readTexts;
    bitmapCount = static_cast<std::int16_t>(bitmapsRead);
    bitmaps = readBitmaps;
    ownsData = 1;
    return 0;
}

std::int16_t TRV_DECORATION::WriteData(TRV_STORED_OBJECT *object)
{
    RECORD_WRITER writer(object);
    writer.Int16(textCount);
    for (int i = 0; i < textCount && !writer.Failed(); ++i)
    {
        writer.Int16(texts[i].numberId);
        writer.FixedText(texts[i].stringId, TRV_STRING_ID_SIZE - 1);
        writer.Text(texts[i].text);
    }
    writer.Int16(bitmapCount);
    for (int i = 0; i < bitmapCount && !writer.Failed(); ++i)
    {
        const std::uint8_t *bitmap = bitmaps[i].bitmap;
        writer.Int16(bitmaps[i].numberId);
        writer.FixedText(bitmaps[i].stringId, TRV_STRING_ID_SIZE - 1);
        writer.UInt16(bitmap[0]);
        writer.UInt16(bitmap[1]);
        writer.Bytes(bitmap + 2, BitmapBytes(bitmap));
    }
    error = writer.Result();
    return error;
}

// Copies pointers, not tables, so for a moment both objects refer to the same memory. The caller
// must free this object's old tables first and leave ownsData set on one side only, as
// ChangeDefault does; otherwise the tables are deleted twice.
void TRV_DECORATION::TakeData(TRV_INTERNATIONAL *other)
{
    auto *decoration = static_cast<TRV_DECORATION *>(other);
    textCount = decoration->textCount;
    texts = decoration->texts;
    bitmapCount = decoration->bitmapCount;
    bitmaps = decoration->bitmaps;
}

void TRV_DECORATION::FreeData()
{
    if (!ownsData) return;
    FreeTexts(texts, textCount);
    FreeBitmaps(bitmaps, bitmapCount);
    texts = nullptr;
    bitmaps = nullptr;
    textCount = 0;
    bitmapCount = 0;
    ownsData = 0;
}

// ---------------------------------------------------------------------------------------
// TRV_DECORATION_MANAGER
// ---------------------------------------------------------------------------------------

TRV_DECORATION_MANAGER::TRV_DECORATION_MANAGER()
{
    ready = 1;
}

TRV_INTERNATIONAL *TRV_DECORATION_MANAGER::CreateObject()
{
    return new TRV_DECORATION;
}

TRV_DECORATION *TRV_DECORATION_MANAGER::AddBuiltin(const TRV_ICHAR *className,
                                                   const TRV_LANGUAGE_ENTRY *textTable,
                                                   const TRV_BITMAP_ENTRY *bitmapTable)
{
    if (!ready || !className) return nullptr;
    if (!defaultName[0]) CopyText(defaultName, COMPILED_IN_NAME);
    // A default other than US means that the set comes from the file. A set obtained this way has
    // one use counted, while registering below counts none.
    if (CompareText(defaultName, COMPILED_IN_NAME) != 0)
        return static_cast<TRV_DECORATION *>(Obtain(className, defaultName));

    auto *decoration = new TRV_DECORATION;
    decoration->className = className;
    CopyText(decoration->name, COMPILED_IN_NAME);
    int texts = 0;
    while (textTable && textTable[texts].text)
        ++texts;
    int bitmaps = 0;
    while (bitmapTable && bitmapTable[bitmaps].bitmap)
        ++bitmaps;
    decoration->textCount = static_cast<std::int16_t>(texts);
    decoration->texts = texts > 0 ? textTable : nullptr;
    decoration->bitmapCount = static_cast<std::int16_t>(bitmaps);
    decoration->bitmaps = bitmaps > 0 ? bitmapTable : nullptr;
    // Marked as default, the set answers a null name in Obtain and stays listed when its use count
    // falls to 0. ownsData is not set, since the tables are the caller's.
    decoration->isDefault = 1;
    InsertSorted(decoration);
    return decoration;
}

TRV_DECORATION_MANAGER &TRV_DECORATION_MANAGER::Instance()
{
    // Built at the first call, so classes can register from static initialisers in other source
    // files, whatever order these run in.
    static TRV_DECORATION_MANAGER manager;
    return manager;
}

TRV_DECORATION *TRV_DECORATION_MANAGER::ObtainDecoration(const TRV_ICHAR *className, const TRV_ICHAR *name)
{
    return static_cast<TRV_DECORATION *>(Instance().Obtain(className, name));
}
