// International objects and their managers.
//
// Sections:
//   statics and names
//   TRV_INTERNATIONAL: the base operations, reading and writing "i18n.dat"
//   RECORD_READER, RECORD_WRITER: checked reads and writes of a record
//   TRV_INTERNATIONAL_MANAGER
#include "foundation/i18n/international.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"

#include <bit>

namespace
{

// Finds, loads, shares and stores named sets of international data, kept in a storage under a
// directory for each type and name. A manager's Obtain searches its list, then has a new object
// read itself from i18nStorage, and at last falls back to the class's default; Release gives back
// the use that was counted. To read or write, an object moves the storage's current directory to
// its place, opens the stored object named after its class and hands it to ReadData or WriteData.
// RECORD_READER and RECORD_WRITER remember a failure, so a record can be checked once at its end
// through Result.
const TRV_ICHAR ROOT_DIRECTORY[] = u"~TRV_INTERNATIONAL";

// The longest fixed text field of the records (the string ids).
constexpr int TRV_I18N_FIELD_MAXIMUM = 31;

TRV_INTERNATIONAL *AsInternational(UI_LIST_NODE *node)
{
    return static_cast<TRV_INTERNATIONAL *>(node);
}

// Enters a directory that may exist already, made first when it is missing: false when
// it cannot be entered, the cause in the storage's error word (the make's when making it
// failed: a full file says so). An error the storage had before is kept.
bool EnterMade(TRV_STORAGE *storage, const TRV_ICHAR *path)
{
    if (storage->error != 0) return false;
    if (storage->ChangeDirectory(path) == 0) return true;
    storage->error = 0;
    return storage->MakeDirectory(path) == 0 && storage->ChangeDirectory(path) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Statics and names
// ---------------------------------------------------------------------------------------

TRV_STORAGE_VIEW *TRV_INTERNATIONAL::i18nStorage = nullptr;
const TRV_ICHAR *TRV_INTERNATIONAL::i18nFileName = nullptr;
TRV_ICHAR TRV_INTERNATIONAL::codeSetName[TRV_I18N_NAME_SIZE] = u"ISO8859-1";
TRV_ICHAR TRV_INTERNATIONAL::secondaryCodeSetName[TRV_I18N_NAME_SIZE] = {};

// Accepts a name that can be a single directory of the storage and fits a field of
// TRV_I18N_NAME_SIZE with its terminator. The tilde separates the parts of a path, and the one-dot
// and two-dot names would lead to another directory.
int TRV_INTERNATIONAL::IsUsableName(const TRV_ICHAR *text)
{
    if (!text) return 0;
    const int length = TextLength(text);
    if (length < 1 || length >= TRV_I18N_NAME_SIZE) return 0;
    if (FindChar(text, u'~')) return 0;
    if (CompareText(text, u".") == 0 || CompareText(text, u"..") == 0) return 0;
    return 1;
}

void TRV_INTERNATIONAL::CopyName(TRV_ICHAR *buffer, const TRV_ICHAR *text)
{
    if (IsUsableName(text))
        CopyText(buffer, text);
    else
        buffer[0] = 0;
}

// ---------------------------------------------------------------------------------------
// TRV_INTERNATIONAL
// ---------------------------------------------------------------------------------------

TRV_INTERNATIONAL::~TRV_INTERNATIONAL() = default;

// For types without stored data: nothing is read and the present error is passed on. An override
// must set error itself, because ReadFromI18nFile ignores the return value.
std::int16_t TRV_INTERNATIONAL::ReadData(TRV_STORED_OBJECT_VIEW *)
{
    return error;
}

std::int16_t TRV_INTERNATIONAL::WriteData(TRV_STORED_OBJECT *)
{
    return error;
}

void TRV_INTERNATIONAL::TakeData(TRV_INTERNATIONAL *) {}

void TRV_INTERNATIONAL::FreeData() {}

std::int16_t TRV_INTERNATIONAL::EnterTypeDirectory(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *typeName)
{
    if (!storage || !typeName) return 1;
    // The root change is not tested: a storage whose current directory is already the
    // international directory finds the type there too.
    storage->ChangeDirectory(ROOT_DIRECTORY);
    return storage->ChangeDirectory(typeName) == 0 ? 0 : 1;
}

std::int16_t TRV_INTERNATIONAL::MakeTypeDirectory(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *typeName,
                                                  int create)
{
    if (!storage || !typeName) return 1;
    if (create)
    {
        // Only a storage open for change is a TRV_STORAGE; another view gives null here, and the
        // call fails before any directory is made.
        auto *writable = dynamic_cast<TRV_STORAGE *>(storage);
        if (!writable || writable->error != 0) return 1;
        return EnterMade(writable, ROOT_DIRECTORY) && EnterMade(writable, typeName) ? 0 : 1;
    }
    if (storage->ChangeDirectory(ROOT_DIRECTORY) != 0) return 1;
    return storage->ChangeDirectory(typeName) == 0 ? 0 : 1;
}

void TRV_INTERNATIONAL::ReadFromI18nFile(TRV_STORAGE_VIEW *storage, TRV_STORED_OBJECT_VIEW *object)
{
    if (!storage) storage = i18nStorage;
    // The order matters: the name directory lies below the type directory, and the name is checked
    // before it is used as a path. A failure of any of the three counts as not found.
    if (EnterTypeDirectory(storage, typeName) != 0 || !IsUsableName(name) ||
        storage->ChangeDirectory(name) != 0)
    {
        error = TRV_ENOENT;
        return;
    }
    TRV_STORED_OBJECT_VIEW *opened = nullptr;
    if (!object)
    {
        if (!className)
        {
            error = TRV_ENOENT;
            return;
        }
        opened = new TRV_STORED_OBJECT_VIEW(storage, className, 0);
        error = opened->error;
        if (error != 0)
        {
            delete opened;
            return;
        }
        object = opened;
    }
    ReadData(object);
    delete opened;
}

std::int16_t TRV_INTERNATIONAL::WriteToI18nFile(TRV_STORAGE *storage, TRV_STORED_OBJECT *object)
{
    TRV_STORAGE_VIEW *target = storage;
    if (!target) target = i18nStorage;
    if (MakeTypeDirectory(target, typeName, 1) != 0)
    {
        // The storage's own error tells more than a general one. With no storage, or one that is
        // not open for change and has no error, the answer is TRV_EACCES.
        error = (target && target->error != 0) ? target->error : static_cast<std::int16_t>(TRV_EACCES);
        return error;
    }
    // MakeTypeDirectory succeeded with create, so the target is open for change.
    auto *writable = static_cast<TRV_STORAGE *>(target);
    if (!IsUsableName(name))
    {
        error = TRV_EINVAL;
        return error;
    }
    if (!EnterMade(writable, name))
    {
        error = writable->error != 0 ? writable->error : static_cast<std::int16_t>(TRV_EACCES);
        return error;
    }
    TRV_STORED_OBJECT *opened = nullptr;
    if (!object)
    {
        if (!className)
        {
            error = TRV_EINVAL;
            return error;
        }
        opened = new TRV_STORED_OBJECT(writable, className, 0, 6);
        if (opened->error != 0)
        {
            error = opened->error;
            delete opened;
            return error;
        }
        object = opened;
    }
    const std::int16_t result = WriteData(object);
    if (opened)
    {
        delete opened;
        // Closing writes the object's inode back; a failure there loses the record.
        if (result == 0 && writable->error != 0) error = writable->error;
    }
    return error != 0 ? error : result;
}

// ---------------------------------------------------------------------------------------
// RECORD_READER
// ---------------------------------------------------------------------------------------

TRV_INTERNATIONAL::RECORD_READER::RECORD_READER(TRV_STORED_OBJECT_VIEW *object) : object(object) {}

// After one failure nothing more is read, so the integer readers give 0 instead of values from a
// wrong position, and callers may run on to Result without testing each field.
bool TRV_INTERNATIONAL::RECORD_READER::Take(void *buffer, int count)
{
    if (Failed()) return false;
    if (object->ReadBytes(buffer, 1, count) != count)
    {
        damaged = true;
        return false;
    }
    return true;
}

std::int16_t TRV_INTERNATIONAL::RECORD_READER::Int16()
{
    std::uint8_t bytes[2] = {};
    if (!Take(bytes, 2)) return 0;
    // Low byte first, whatever the machine's own order: 0x34, 0x12 gives 0x1234, and 0xFF, 0xFF
    // gives 65535, which the cast turns into -1.
    return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
}

std::uint16_t TRV_INTERNATIONAL::RECORD_READER::UInt16()
{
    return static_cast<std::uint16_t>(Int16());
}

std::uint32_t TRV_INTERNATIONAL::RECORD_READER::UInt32()
{
    std::uint8_t bytes[4] = {};
    if (!Take(bytes, 4)) return 0;
    // Each byte is widened to 32 unsigned bits before the shift; as an int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::int32_t TRV_INTERNATIONAL::RECORD_READER::Int32()
{
    return static_cast<std::int32_t>(UInt32());
}

void TRV_INTERNATIONAL::RECORD_READER::Bytes(void *buffer, int count)
{
    if (count > 0) Take(buffer, count);
}

bool TRV_INTERNATIONAL::RECORD_READER::CheckText(int maxLength)
{
    // The stored string's header tells its length and width; a text that claims more
    // than its field holds, or more bytes than the object has left, is damage.
    const std::uint32_t start = object->position;
    std::uint8_t bytes[2] = {};
    if (!Take(bytes, 2)) return false;
    // The top bit of the header tells the width and the other 15 bits the length: 0x8005 is 5
    // characters of two bytes, 12 bytes with the header, and 0x0005 is 5 of one byte, 7 in all.
    const unsigned header = bytes[0] | bytes[1] << 8;
    const std::uint32_t length = header & 0x7FFF;
    const std::uint32_t width = (header & 0x8000) ? 2 : 1;
    // This was only a look ahead: the position goes back so that the text is then read from its
    // header on, and Remaining below includes those two bytes.
    object->position = start;
    if ((maxLength >= 0 && length > static_cast<std::uint32_t>(maxLength)) ||
        length * width + 2 > Remaining())
    {
        damaged = true;
        return false;
    }
    return true;
}

void TRV_INTERNATIONAL::RECORD_READER::FixedText(TRV_ICHAR *buffer, int maxLength)
{
    buffer[0] = 0;
    if (!CheckText(maxLength)) return;
    if (object->ReadText(buffer, maxLength) < 0)
    {
        buffer[0] = 0;
        damaged = true;
    }
}

TRV_ICHAR *TRV_INTERNATIONAL::RECORD_READER::NewText(bool emptyAsText)
{
    TRV_ICHAR *text = nullptr;
    if (CheckText(-1) && object->ReadNewText(text) < 0) damaged = true;
    if (Failed())
    {
        delete[] text;
        return nullptr;
    }
    // A null after a good read stands for an empty text. A caller that needs a pointer gets an
    // array of one terminator, which is freed with delete[] like any other text.
    if (!text && emptyAsText) text = new TRV_ICHAR[1]{0};
    return text;
}

std::uint32_t TRV_INTERNATIONAL::RECORD_READER::Remaining() const
{
    const TRV_STORAGE_STATS *stats = object->ObjectStats();
    // The position is tested before subtracting, since past the end the unsigned difference would
    // wrap to a huge number.
    if (!stats || object->position >= stats->size) return 0;
    return stats->size - object->position;
}

// Lets a stored count through only if that many entries of the smallest size fit in the bytes
// left, so that a damaged count cannot cause a huge allocation. The product is taken in 64 bits,
// where it cannot wrap to a small number. A refused count becomes 0 and marks the record damaged.
int TRV_INTERNATIONAL::RECORD_READER::Count(std::int32_t count, std::int32_t minimumBytes)
{
    if (Failed()) return 0;
    if (count < 0 ||
        static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(minimumBytes) > Remaining())
    {
        damaged = true;
        return 0;
    }
    return count;
}

std::int16_t TRV_INTERNATIONAL::RECORD_READER::Result() const
{
    if (object->error != 0) return object->error;
    return damaged ? static_cast<std::int16_t>(TRV_EINVAL) : 0;
}

// ---------------------------------------------------------------------------------------
// RECORD_WRITER
// ---------------------------------------------------------------------------------------

TRV_INTERNATIONAL::RECORD_WRITER::RECORD_WRITER(TRV_STORED_OBJECT *object) : object(object) {}

void TRV_INTERNATIONAL::RECORD_WRITER::Check(int written, int expected)
{
    if (written != expected) shortWrite = true;
}

void TRV_INTERNATIONAL::RECORD_WRITER::Int16(std::int16_t value)
{
    if (!Failed()) Check(object->WriteInt16(value), 2);
}

void TRV_INTERNATIONAL::RECORD_WRITER::UInt16(std::uint16_t value)
{
    if (!Failed()) Check(object->WriteUInt16(value), 2);
}

void TRV_INTERNATIONAL::RECORD_WRITER::Int32(std::int32_t value)
{
    if (!Failed()) Check(object->WriteInt32(value), 4);
}

void TRV_INTERNATIONAL::RECORD_WRITER::UInt32(std::uint32_t value)
{
    if (!Failed()) Check(object->WriteUInt32(value), 4);
}

void TRV_INTERNATIONAL::RECORD_WRITER::Bytes(const void *bytes, int count)
{
    if (!Failed() && count > 0) Check(object->WriteBytes(bytes, 1, count), count);
}

void TRV_INTERNATIONAL::RECORD_WRITER::Text(const TRV_ICHAR *text)
{
    // The expected size is the two-byte header plus two bytes a character: US takes 6 and an empty
    // text 2.
    if (!Failed()) Check(object->WriteText(text), 2 + 2 * TextLength(text));
}

void TRV_INTERNATIONAL::RECORD_WRITER::FixedText(const TRV_ICHAR *text, int maxLength)
{
    // A field filled to its last character has no terminator: never read past it.
    TRV_ICHAR bounded[TRV_I18N_FIELD_MAXIMUM + 1] = {};
    int length = 0;
    while (text && length < maxLength && length < TRV_I18N_FIELD_MAXIMUM && text[length])
    {
        bounded[length] = text[length];
        ++length;
    }
    Text(bounded);
}

std::int16_t TRV_INTERNATIONAL::RECORD_WRITER::Result() const
{
    if (object->error != 0) return object->error;
    return shortWrite ? static_cast<std::int16_t>(TRV_EACCES) : 0;
}

// ---------------------------------------------------------------------------------------
// TRV_INTERNATIONAL_MANAGER
// ---------------------------------------------------------------------------------------

TRV_INTERNATIONAL_MANAGER::TRV_INTERNATIONAL_MANAGER() : UI_LINKED_LIST(nullptr) {}

TRV_INTERNATIONAL_MANAGER::~TRV_INTERNATIONAL_MANAGER() = default;

TRV_INTERNATIONAL *TRV_INTERNATIONAL_MANAGER::FirstObject() const
{
    return AsInternational(first);
}

TRV_INTERNATIONAL *TRV_INTERNATIONAL_MANAGER::NextObject(const TRV_INTERNATIONAL *object)
{
    return AsInternational(object->next);
}

int TRV_INTERNATIONAL_MANAGER::Contains(const TRV_INTERNATIONAL *object) const
{
    if (!object) return 0;
    for (TRV_INTERNATIONAL *listed = FirstObject(); listed; listed = NextObject(listed))
        if (listed == object) return 1;
    return 0;
}

namespace
{

// Adds one object passed by the search for a class default to the sign of those passed:
// what the search looks at in it, its class name and whether it is a default.
std::uintptr_t SignPassed(std::uintptr_t sign, const TRV_INTERNATIONAL &object)
{
    // The default flag goes into the lowest bit, which is normally 0 in the address of a string of
    // 16-bit characters.
    const std::uintptr_t seen = reinterpret_cast<std::uintptr_t>(object.className) ^ (object.isDefault ? 1U : 0U);
    // The rotation makes the order count; a plain XOR would give the same sign for the same
    // objects in another order.
    return std::rotl(sign, 13) ^ seen;
}

} // namespace

// Spares a repeated request without a name the comparison of class names as text. An entry counts
// only if its object is still listed, is still a default of this class and has the same sign of
// objects before it. A default inserted in front of it changes that sign, and the null result
// sends Obtain to its full search.
TRV_INTERNATIONAL *TRV_INTERNATIONAL_MANAGER::RecentDefault(const TRV_ICHAR *className) const
{
    for (const RECENT_DEFAULT &recent : recentDefaults)
    {
        if (recent.className != className || !recent.object) continue;
        std::uintptr_t sign = 0;
        TRV_INTERNATIONAL *object = FirstObject();
        // The remembered object may have been deleted since, so it is compared as an address and
        // read only once the walk has met it in the list.
        for (; object && object != recent.object; object = NextObject(object))
            sign = SignPassed(sign, *object);
        if (object && sign == recent.passed && object->className == className && object->isDefault) return object;
        return nullptr;
    }
    return nullptr;
}

// Reuses the slot this class already has, otherwise takes the next one in turn, so a class does
// not fill several slots with its own entries.
void TRV_INTERNATIONAL_MANAGER::RememberDefault(const TRV_ICHAR *className, const TRV_INTERNATIONAL *object)
{
    std::uintptr_t sign = 0;
    for (const TRV_INTERNATIONAL *passed = FirstObject(); passed && passed != object; passed = NextObject(passed))
        sign = SignPassed(sign, *passed);
    RECENT_DEFAULT *slot = &recentDefaults[nextRecentDefault];
    for (RECENT_DEFAULT &recent : recentDefaults)
        if (recent.className == className) slot = &recent;
    if (slot == &recentDefaults[nextRecentDefault]) nextRecentDefault = (nextRecentDefault + 1) % RECENT_DEFAULTS;
    *slot = {className, object, sign};
}

// Tries the recent default, the list, the file and then the class's default. With only US listed
// for a class, as its default, a request for FR reads FR from the file and lists it; if that
// fails, US is returned instead. A non-null result has one use counted for the caller, to be given
// back with Release.
TRV_INTERNATIONAL *TRV_INTERNATIONAL_MANAGER::Obtain(const TRV_ICHAR *className, const TRV_ICHAR *name)
{
    if (!ready || !className) return nullptr;
    if (!name)
        if (TRV_INTERNATIONAL *recent = RecentDefault(className))
        {
            ++recent->useCount;
            return recent;
        }
    // A name that cannot be a directory of the file, or that overruns the name field,
    // is never found: the class's default answers for it.
    const bool usableName = !name || TRV_INTERNATIONAL::IsUsableName(name);
    TRV_INTERNATIONAL *classDefault = nullptr;
    for (TRV_INTERNATIONAL *object = FirstObject(); object; object = NextObject(object))
    {
        // The classes ask by their own class-name string, which the objects they made keep.
        if (object->className != className &&
            (!object->className || CompareText(object->className, className) != 0))
            continue;
        // Noted even when a name was asked for, as the answer if neither the list nor the file has
        // that name.
        if (object->isDefault && !classDefault) classDefault = object;
        const bool match =
            name ? (usableName && CompareText(object->name, name) == 0) : object->isDefault != 0;
        if (match)
        {
            ++object->useCount;
            // Only a match by pointer is remembered, since RecentDefault compares class names by
            // address and would refuse another entry.
            if (!name && object->className == className) RememberDefault(className, object);
            return object;
        }
    }

    // Without a listed default, a null name asks for the default name from the file.
    const TRV_ICHAR *wanted = name ? name : defaultName;
    if (usableName && TRV_INTERNATIONAL::IsUsableName(wanted))
    {
        TRV_INTERNATIONAL *object = CreateObject();
        object->className = className;
        TRV_INTERNATIONAL::CopyName(object->name, wanted);
        object->ReadFromI18nFile(nullptr, nullptr);
        if (object->error == 0)
        {
            object->ownsData = 1;
            // A request by name may load the default set too; marked as such, it serves later
            // requests without a name and outlasts its last Release.
            object->isDefault = CompareText(object->name, defaultName) == 0 ? 1 : 0;
            object->useCount = 1;
            InsertSorted(object);
            return object;
        }
        delete object;
    }
    if (classDefault) ++classDefault->useCount;
    return classDefault;
}

TRV_INTERNATIONAL *TRV_INTERNATIONAL_MANAGER::Acquire(TRV_INTERNATIONAL *object)
{
    if (!Contains(object)) return nullptr;
    ++object->useCount;
    return object;
}

void TRV_INTERNATIONAL_MANAGER::Release(TRV_INTERNATIONAL *object)
{
    if (!Contains(object) || object->useCount <= 0) return;
    // A default stays listed at 0 uses, ready for the next Obtain. Others are unlinked before the
    // delete, so the list keeps no pointer to a deleted object.
    if (--object->useCount == 0 && !object->isDefault)
    {
        Unlink(object);
        delete object;
    }
}

void TRV_INTERNATIONAL_MANAGER::ChangeDefault(const TRV_ICHAR *name)
{
    if (!TRV_INTERNATIONAL::IsUsableName(name) || CompareText(name, defaultName) == 0) return;
    if (!first)
    {
        // Nothing listed yet: the name becomes the default when the file has it, so the
        // classes that register later load their data under it.
        TRV_INTERNATIONAL *probe = CreateObject();
        TRV_STORAGE_VIEW *storage = TRV_INTERNATIONAL::i18nStorage;
        if (TRV_INTERNATIONAL::EnterTypeDirectory(storage, probe->typeName) == 0 &&
            storage->ChangeDirectory(name) == 0)
            CopyText(defaultName, name);
        delete probe;
        return;
    }
    for (TRV_INTERNATIONAL *object = FirstObject(); object; object = NextObject(object))
    {
        if (!object->isDefault) continue;
        TRV_INTERNATIONAL *replacement = CreateObject();
        replacement->className = object->className;
        CopyText(replacement->name, name);
        replacement->ReadFromI18nFile(nullptr, nullptr);
        if (replacement->error == 0)
        {
            // The default keeps its identity, so holders' pointers stay valid.
            object->FreeData();
            CopyText(object->name, name);
            // FreeData may have cleared the flag and TakeData need not set it; from here on this
            // object owns the loaded data, even if its earlier data was compiled in.
            object->ownsData = 1;
            object->TakeData(replacement);
            CopyText(defaultName, name);
            // Both objects point at the same data now; without this, deleting the replacement
            // would free what the default has just taken.
            replacement->ownsData = 0;
        }
        delete replacement;
    }
}
