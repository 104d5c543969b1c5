// Languages and message tables.
//
// A TRV_LANGUAGE is a list of texts, each with a number id and a string id. As a language
// it holds the texts of one class in one language: compiled in for "en", read for other
// languages from "i18n.dat" (~TRV_INTERNATIONAL~LANGUAGE~<language>~<class name>). As a
// message table it is an object of type 4100 in a resource file, by default in the
// directory "~UI_MESSAGE". Both keep the same record:
//     i16 count, then per entry: i16 numberId, stored string stringId (at most 31
//     characters), stored string text
//
// Sections:
//   TRV_LANGUAGE_ENTRY, TRV_BUILTIN_MESSAGE   table rows
//   TRV_LANGUAGE                              the table, FindText, message tables
//   TRV_LANGUAGE_MANAGER                      the language manager and AddBuiltin
#pragma once

#include "foundation/i18n/international.hpp"

#include <cstdarg>
#include <cstdint>

// Object id of a message table in a resource file.
constexpr std::uint16_t TRV_MESSAGE_TABLE_ID = 4100;

// Size of the string id of an entry: 31 characters and the terminator.
constexpr int TRV_STRING_ID_SIZE = 32;

// One text of a table. The text belongs to the table when the table owns its data; a
// message table read from a resource file keeps null for a text stored empty.
struct TRV_LANGUAGE_ENTRY
{
    const TRV_ICHAR *text;
    std::int16_t numberId;
    TRV_ICHAR stringId[TRV_STRING_ID_SIZE];
};

// A row of a compiled-in "en" table: 8-bit texts, widened byte for byte (Latin-1) when
// the table is registered. A table ends with a row whose text is null; by convention its
// first row is {"", -1, ""}, so that FindText's fall-back is an empty text.
struct TRV_BUILTIN_MESSAGE
{
    const char *text;
    std::int16_t numberId;
    char stringId[TRV_STRING_ID_SIZE];
};

// ---------------------------------------------------------------------------------------
// TRV_LANGUAGE
// ---------------------------------------------------------------------------------------

class TRV_LANGUAGE : public TRV_INTERNATIONAL
{
public:
    std::int16_t count = 0;
    TRV_LANGUAGE_ENTRY *entries = nullptr; // owned when ownsData is set

    // An empty table.
    TRV_LANGUAGE();
    // An empty table, then ReadMessageTable (name, storage, object).
    TRV_LANGUAGE(const TRV_ICHAR *name, TRV_STORAGE_VIEW *storage = nullptr,
                 TRV_STORED_OBJECT_VIEW *object = nullptr);
    ~TRV_LANGUAGE() override;

    // The text of the first entry with numberId; when there is none, the first entry's
    // text with useDefault (and an entry), else null.
    const TRV_ICHAR *FindText(std::int16_t numberId, int useDefault = 0) const;
    // The text of numberId checked against the compiled-in "en" text of the same class
    // and number: the translation when its directives agree with it, else that "en" text.
    // Tables without an "en" counterpart (message tables of resource files, classes
    // without a compiled-in table) answer as FindText. For showing a text; to format a
    // message use Format, since FormatText on this result would still honour %n and an
    // unchecked table's directives.
    const TRV_ICHAR *FindFormat(std::int16_t numberId, int useDefault = 0) const;

    // Formats message numberId into buffer (capacity characters with the terminator), as
    // FormatText does, without ever letting a text read from a file decide how the
    // arguments are read. The arguments are those of the reference format: expected, the
    // format the caller passes them for, or when that is null the compiled-in "en" text
    // of the class. The message's text is used only when it fits the reference (see
    // CheckTranslatedFormat), else the reference is written; %n stores nothing unless
    // the text is the reference itself. Without any reference only a text that takes no
    // arguments is used, and a missing or unfit text gives an empty one. Returns the
    // characters written.
    std::int16_t Format(TRV_ICHAR *buffer, int capacity, std::int16_t numberId, const TRV_ICHAR *expected,
                        ...) const;
    std::int16_t FormatV(TRV_ICHAR *buffer, int capacity, std::int16_t numberId, const TRV_ICHAR *expected,
                         std::va_list arguments) const;

    // Exchanges numberId, stringId and the text of two entries (the message editor
    // reorders tables with it).
    static void SwapEntries(TRV_LANGUAGE_ENTRY *a, TRV_LANGUAGE_ENTRY *b);

    // The record of "i18n.dat": a text stored empty is read as a new empty text.
    std::int16_t ReadData(TRV_STORED_OBJECT_VIEW *object) override;
    std::int16_t WriteData(TRV_STORED_OBJECT *object) override;
    void TakeData(TRV_INTERNATIONAL *other) override;
    void FreeData() override;

    // Reads a message table of a resource file: from the given object, or from the object
    // name in the given storage (or in the file that name names, opened read-only). name
    // is a resource name: "file", "file~object" or "file~dir~object"; without an object
    // name the file name is used, without a directory "~UI_MESSAGE". A text stored empty
    // stays null. 0 on success; otherwise non-zero, error set and the table as it was.
    virtual std::int16_t ReadMessageTable(const TRV_ICHAR *name, TRV_STORAGE_VIEW *storage = nullptr,
                                          TRV_STORED_OBJECT_VIEW *object = nullptr);
    // Writes the table as a message table (object id 4100), into the given object, or
    // into the object that name names in the given storage (the caller commits it), or,
    // without a storage, into the file that name names, which is opened or created and
    // committed here. 0 only when everything reached its place; otherwise non-zero with
    // error set.
    virtual std::int16_t WriteMessageTable(const TRV_ICHAR *name, TRV_STORAGE *storage = nullptr,
                                           TRV_STORED_OBJECT *object = nullptr);

    // The type name of languages, "LANGUAGE", and the default directory of message
    // tables, "~UI_MESSAGE".
    static const TRV_ICHAR TYPE_NAME[];
    static const TRV_ICHAR MESSAGE_DIRECTORY[];

private:
    std::int16_t ReadEntries(TRV_STORED_OBJECT_VIEW *object, bool emptyAsText);
    std::int16_t WriteEntries(TRV_STORED_OBJECT *object);
};

// ---------------------------------------------------------------------------------------
// TRV_LANGUAGE_MANAGER
// ---------------------------------------------------------------------------------------

class TRV_LANGUAGE_MANAGER : public TRV_INTERNATIONAL_MANAGER
{
public:
    TRV_LANGUAGE_MANAGER();

    TRV_INTERNATIONAL *CreateObject() override;

    // Registers the compiled-in "en" table of className (kept, not copied): a new default
    // object named "en" with widened copies of the rows. When the default name is another
    // language that "i18n.dat" has for the class, that translation becomes the class's
    // default and the "en" table stays listed as the fall-back. The result is the new
    // "en" object; null while the manager is not ready.
    TRV_LANGUAGE *AddBuiltin(const TRV_ICHAR *className, const TRV_BUILTIN_MESSAGE *table);

    // The compiled-in "en" texts of className, or null when the class registered none.
    // They are kept apart from the listed objects, so a change of the default language
    // (which gives the default objects other data) leaves them as registered.
    const TRV_LANGUAGE *FindBuiltin(const TRV_ICHAR *className) const;

    // The program's language manager: its default name starts empty and becomes "en" at
    // the first AddBuiltin.
    static TRV_LANGUAGE_MANAGER &Instance();
    // Obtain on the program's manager, typed.
    static TRV_LANGUAGE *ObtainLanguage(const TRV_ICHAR *className, const TRV_ICHAR *name = nullptr);

private:
    // A copy of every compiled-in table, as registered; owned.
    UI_LINKED_LIST builtinTexts;
};
