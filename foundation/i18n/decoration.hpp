// Decorations: the small texts and bitmaps with which a class draws its fixed parts.
//
// The text display draws a decoration text (the bracketed arrow of a maximize button),
// the graphics display the decoration bitmap of the same number id. One set per class and
// name; the compiled-in set is named "US" and used in place, without copying. In
// "i18n.dat" a set is the object ~TRV_INTERNATIONAL~DECORATION~<name>~<class name>:
//     i16 text count n, n entries: i16 numberId, stored string stringId, stored string text
//     i16 bitmap count m, m entries: i16 numberId, stored string stringId, u16 width,
//         u16 height, width x height colour bytes
//
// Sections:
//   TRV_BITMAP_ENTRY         a bitmap row
//   TRV_DECORATION           the set, FindText and FindBitmap
//   TRV_DECORATION_MANAGER   the decoration manager and AddBuiltin
#pragma once

#include "foundation/i18n/international.hpp"
#include "foundation/i18n/language.hpp"

#include <cstdint>

// A bitmap record: width (u8), height (u8), then width x height colour bytes row by row,
// each a palette index, 0xFF meaning background (not drawn). So a decoration bitmap is at
// most 255 x 255. A compiled-in table ends with an entry whose bitmap is null.
struct TRV_BITMAP_ENTRY
{
    const std::uint8_t *bitmap;
    std::int16_t numberId;
    TRV_ICHAR stringId[TRV_STRING_ID_SIZE];
};

// Colour byte of a bitmap pixel that is not drawn.
constexpr std::uint8_t TRV_BACKGROUND_COLOR = 0xFF;

// ---------------------------------------------------------------------------------------
// TRV_DECORATION
// ---------------------------------------------------------------------------------------

class TRV_DECORATION : public TRV_INTERNATIONAL
{
public:
    std::int16_t textCount = 0;
    const TRV_LANGUAGE_ENTRY *texts = nullptr; // owned, texts included, when ownsData is set
    std::int16_t bitmapCount = 0;
    const TRV_BITMAP_ENTRY *bitmaps = nullptr; // owned, records included, when ownsData is set

    // Both tables empty.
    TRV_DECORATION();
    ~TRV_DECORATION() override;

    // The first text entry with numberId; else the first entry's text with useDefault
    // (and an entry); else null.
    const TRV_ICHAR *FindText(std::int16_t numberId, int useDefault = 0) const;
    // The same over the bitmap entries: the bitmap record or null.
    const std::uint8_t *FindBitmap(std::int16_t numberId, int useDefault = 0) const;

    // Texts stored empty are read as new empty texts.
    std::int16_t ReadData(TRV_STORED_OBJECT_VIEW *object) override;
    std::int16_t WriteData(TRV_STORED_OBJECT *object) override;
    void TakeData(TRV_INTERNATIONAL *other) override;
    void FreeData() override;

    // "DECORATION".
    static const TRV_ICHAR TYPE_NAME[];
};

// ---------------------------------------------------------------------------------------
// TRV_DECORATION_MANAGER
// ---------------------------------------------------------------------------------------

class TRV_DECORATION_MANAGER : public TRV_INTERNATIONAL_MANAGER
{
public:
    TRV_DECORATION_MANAGER();

    TRV_INTERNATIONAL *CreateObject() override;

    // Registers the compiled-in set of className (the class name and both tables are kept
    // and used in place; each table ends with a null pointer, either may be null): a new
    // default object named "US". When the default name is not "US", nothing is registered
    // and the result is the class's set of that name from "i18n.dat" (or null). Null
    // while the manager is not ready.
    TRV_DECORATION *AddBuiltin(const TRV_ICHAR *className, const TRV_LANGUAGE_ENTRY *textTable,
                               const TRV_BITMAP_ENTRY *bitmapTable);

    // The program's decoration manager: its default name starts empty and becomes "US"
    // at the first AddBuiltin.
    static TRV_DECORATION_MANAGER &Instance();
    // Obtain on the program's manager, typed.
    static TRV_DECORATION *ObtainDecoration(const TRV_ICHAR *className, const TRV_ICHAR *name = nullptr);
};
