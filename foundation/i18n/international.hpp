// International objects and their managers.
//
// Everything that depends on the user's language or country is an international object:
// a message table of one class in one language (TRV_LANGUAGE), a locale (TRV_LOCALE) or
// the decorations of one class (TRV_DECORATION). A manager lists the objects of its type,
// shares them by class and name, counts their holders and loads missing ones from the
// international data file "i18n.dat", where they live as
//     ~TRV_INTERNATIONAL / <type name> / <language or locale name> / <class name>
// Every class registers its compiled-in table first, so a default object of its class
// always exists; a holder obtains its object once and releases it when it is done.
//
// Sections:
//   TRV_INTERNATIONAL          the common base: names, counts, reading from "i18n.dat"
//   TRV_INTERNATIONAL_MANAGER  Obtain, Acquire, Release, ChangeDefault
#pragma once

#include "foundation/containers/list.hpp"
#include "foundation/text/ichar.hpp"

#include <cstdint>

class TRV_STORAGE_VIEW;
class TRV_STORAGE;
class TRV_STORED_OBJECT_VIEW;
class TRV_STORED_OBJECT;

// Size of every language, locale and code-set name buffer: 11 characters and the
// terminator.
constexpr int TRV_I18N_NAME_SIZE = 12;

// ---------------------------------------------------------------------------------------
// TRV_INTERNATIONAL
// ---------------------------------------------------------------------------------------

class TRV_INTERNATIONAL : public UI_LIST_NODE
{
public:
    // The class whose texts or decorations the object holds ("UIW_WINDOW", "TRV_DAY", ...;
    // "LOCALE" for locales), also the object's name in the file. Not owned: callers pass
    // texts that outlive the object (string literals).
    const TRV_ICHAR *className = nullptr;
    // "LANGUAGE", "LOCALE" or "DECORATION"; set by the derived constructor.
    const TRV_ICHAR *typeName = nullptr;
    // The language or locale name ("en", "US", "de_CH"); empty after construction.
    TRV_ICHAR name[TRV_I18N_NAME_SIZE] = {};
    // Holders that obtained the object through its manager.
    std::int16_t useCount = 0;
    // Result of the last read or write: 0, 2 when the type or name directory is missing,
    // 19 for a damaged record, otherwise the stored object's error word.
    std::int16_t error = 0;
    // 1 when the tables were allocated for this object and FreeData frees them; 0 for
    // compiled-in tables used in place.
    std::uint8_t ownsData = 0;
    // 1 for the default object of its class; Release never deletes it.
    std::uint8_t isDefault = 0;

    TRV_INTERNATIONAL() = default;
    ~TRV_INTERNATIONAL() override;
    TRV_INTERNATIONAL(const TRV_INTERNATIONAL &) = delete;
    TRV_INTERNATIONAL &operator=(const TRV_INTERNATIONAL &) = delete;

    // Reads the type's record from the object; the result is also left in error. A
    // failed read (a storage error, or 19 for a damaged record) frees whatever it had
    // read and leaves the object's data as it was; a successful one replaces the data
    // (freeing the old owned data) and sets ownsData.
    virtual std::int16_t ReadData(TRV_STORED_OBJECT_VIEW *object);
    // Writes the type's record; 0 or the error (also left in error). A write that the
    // object refuses is a failure, never a silent success.
    virtual std::int16_t WriteData(TRV_STORED_OBJECT *object);
    // Takes over the other object's data fields (pointers and counts, no copies); the
    // caller settles which of the two owns them.
    virtual void TakeData(TRV_INTERNATIONAL *other);
    // Frees the data when ownsData is set and leaves the object empty; compiled-in
    // tables are left alone.
    virtual void FreeData();

    // Reads the object named className from <storage>~TRV_INTERNATIONAL~typeName~name
    // (storage null: i18nStorage), or from the given stored object. error tells the
    // outcome (2 when the type or name directory is missing).
    void ReadFromI18nFile(TRV_STORAGE_VIEW *storage = nullptr, TRV_STORED_OBJECT_VIEW *object = nullptr);
    // Writes the object into <storage>~TRV_INTERNATIONAL~typeName~name~className, making
    // the directories that are missing (storage null: i18nStorage, which is read-only,
    // so the write fails). 0 on success, otherwise non-zero with error set.
    std::int16_t WriteToI18nFile(TRV_STORAGE *storage = nullptr, TRV_STORED_OBJECT *object = nullptr);

    // Makes ~TRV_INTERNATIONAL~typeName the storage's current directory: 0 when that
    // worked, 1 when not (also for a null storage).
    static std::int16_t EnterTypeDirectory(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *typeName);
    // The same; with create the directories are made first when missing, which needs a
    // storage open for change (a TRV_STORAGE).
    static std::int16_t MakeTypeDirectory(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *typeName, int create);

    // The international data file, open read-only from start-up on; null before. When
    // the file cannot be opened the view exists in its error state.
    static TRV_STORAGE_VIEW *i18nStorage;
    // The name to open at start-up; null means "i18n.dat".
    static const TRV_ICHAR *i18nFileName;
    // The code-set name of the character map: "ISO8859-1" at start; the screen puts
    // "IBM_" and the DOS code page here, and TORV_LANG may override it.
    static TRV_ICHAR codeSetName[TRV_I18N_NAME_SIZE];
    // The secondary code-set name, empty at start.
    static TRV_ICHAR secondaryCodeSetName[TRV_I18N_NAME_SIZE];

    // Whether text is usable as a language or locale name: 1 to 11 characters, no '~',
    // not "." or "..". Names come from TORV_LANG and from files, so a name is never
    // allowed to walk to another directory of the storage or overrun a name buffer.
    static int IsUsableName(const TRV_ICHAR *text);
    // Copies a usable name into a TRV_I18N_NAME_SIZE buffer; an unusable one empties it.
    static void CopyName(TRV_ICHAR *buffer, const TRV_ICHAR *text);

protected:
    // Reads the typed fields of a record and notes damage: a field cut short by the end
    // of the object, a text longer than its field or a count that cannot fit in what is
    // left of the object. Every reader of the derived classes goes through it.
    class RECORD_READER
    {
    public:
        explicit RECORD_READER(TRV_STORED_OBJECT_VIEW *object);

        std::int16_t Int16();
        std::uint16_t UInt16();
        std::int32_t Int32();
        std::uint32_t UInt32();
        // Reads count bytes into buffer.
        void Bytes(void *buffer, int count);
        // Reads a stored string of at most maxLength characters into buffer (which holds
        // maxLength + 1); a longer one is damage.
        void FixedText(TRV_ICHAR *buffer, int maxLength);
        // Reads a stored string into a new buffer (the caller frees it with delete[]);
        // an empty text gives null, or a new empty text with emptyAsText.
        TRV_ICHAR *NewText(bool emptyAsText);
        // A count of entries of at least minimumBytes each: negative counts and counts
        // that the rest of the object cannot hold are damage (the result is then 0).
        int Count(std::int32_t count, std::int32_t minimumBytes);
        // Bytes left between the position and the end of the object.
        std::uint32_t Remaining() const;

        // 0 while everything read was whole; the stored object's error, or 19 for damage.
        std::int16_t Result() const;
        bool Failed() const { return Result() != 0; }
        void MarkDamaged() { damaged = true; }

    private:
        bool Take(void *buffer, int count);
        // Pre: at the header of a stored string. Checks it against maxLength (-1: no
        // limit) and the bytes left, and leaves the position at the header.
        bool CheckText(int maxLength);

        TRV_STORED_OBJECT_VIEW *object;
        bool damaged = false;
    };

    // Writes the typed fields of a record and notes a field that the object refused or
    // cut short, so that a refused write never passes for success.
    class RECORD_WRITER
    {
    public:
        explicit RECORD_WRITER(TRV_STORED_OBJECT *object);

        void Int16(std::int16_t value);
        void UInt16(std::uint16_t value);
        void Int32(std::int32_t value);
        void UInt32(std::uint32_t value);
        void Bytes(const void *bytes, int count);
        // A stored string of the text (null: empty).
        void Text(const TRV_ICHAR *text);
        // A stored string of at most maxLength characters of a fixed field, so that what
        // is written always fits the field it is read back into.
        void FixedText(const TRV_ICHAR *text, int maxLength);

        // 0, the stored object's error, or 5 when it refused bytes without an error.
        std::int16_t Result() const;
        bool Failed() const { return Result() != 0; }

    private:
        void Check(int written, int expected);

        TRV_STORED_OBJECT *object;
        bool shortWrite = false;
    };
};

// ---------------------------------------------------------------------------------------
// TRV_INTERNATIONAL_MANAGER
// ---------------------------------------------------------------------------------------

// Appends objects in arrival order (no compare function) and owns them: whatever is still
// listed is deleted with the manager.
class TRV_INTERNATIONAL_MANAGER : public UI_LINKED_LIST
{
public:
    // The current default name of the type; objects with this name are the defaults.
    TRV_ICHAR defaultName[TRV_I18N_NAME_SIZE] = {};
    // The name asked for at start-up by TORV_LANG or the DOS country.
    TRV_ICHAR requestedName[TRV_I18N_NAME_SIZE] = {};
    // Set by the derived constructor; Obtain and AddBuiltin do nothing while it is 0.
    std::int16_t ready = 0;

    TRV_INTERNATIONAL_MANAGER();
    ~TRV_INTERNATIONAL_MANAGER() override;

    // A new empty object of the managed type.
    virtual TRV_INTERNATIONAL *CreateObject() = 0;

    // The object of className and name (null name: the class's default), its useCount
    // raised by one. A listed one is shared; otherwise it is read from i18nStorage, and
    // when that fails the class's default is given instead; null without one.
    TRV_INTERNATIONAL *Obtain(const TRV_ICHAR *className, const TRV_ICHAR *name = nullptr);
    // The object with useCount raised by one when it is listed here; null otherwise.
    TRV_INTERNATIONAL *Acquire(TRV_INTERNATIONAL *object);
    // Gives back one use; a non-default object whose count falls from 1 to 0 is deleted.
    // An object that is not listed, or a count already at 0, is left alone.
    void Release(TRV_INTERNATIONAL *object);
    // Makes name the default name of the type: the default objects keep their identity
    // and take the data stored under name in i18nStorage, class by class; classes
    // without data there keep theirs.
    void ChangeDefault(const TRV_ICHAR *name);

    // Whether the object is in this manager's list.
    int Contains(const TRV_INTERNATIONAL *object) const;
    // The first listed object, and the one after a listed object.
    TRV_INTERNATIONAL *FirstObject() const;
    static TRV_INTERNATIONAL *NextObject(const TRV_INTERNATIONAL *object);

private:
    // The class defaults found last. Every object a class makes asks for its class's
    // default by the class's own name, and the search compares names along the list; a
    // default found before is given again when it is still listed behind objects of the
    // same classes and kinds as then, which the search passed without a match.
    struct RECENT_DEFAULT
    {
        const TRV_ICHAR *className = nullptr;
        const TRV_INTERNATIONAL *object = nullptr;
        std::uintptr_t passed = 0; // the sign of the objects listed before it
    };
    static constexpr int RECENT_DEFAULTS = 4;
    RECENT_DEFAULT recentDefaults[RECENT_DEFAULTS];
    int nextRecentDefault = 0;

    TRV_INTERNATIONAL *RecentDefault(const TRV_ICHAR *className) const;
    void RememberDefault(const TRV_ICHAR *className, const TRV_INTERNATIONAL *object);
};
