// UIW_FORMATTED_STRING: a string field whose text follows an edit mask, such as a
// telephone number or a code with fixed separators. It keeps three texts of at most 64
// characters: the compressed text (only what the user entered), the edit mask (one letter
// per position) and the delete text (per position the literal shown there, or the
// placeholder of an empty position). The string part shows and edits the expansion of
// the compressed text through the mask, always in overstrike mode; the cursor never rests
// on a literal, and deleting puts the placeholder back instead of closing the gap.
//
// Mask letters (upper case: an accepted character is upper-cased first):
//   X x  a character from 32 to 126      A a  a letter or a blank
//   N n  a digit of any script           C c  a digit, a letter or a blank
//   L    a literal: shows its delete-text character; the cursor skips it
//   any other letter: only its own delete-text character
//
// Sources: formatted_string.cpp (construction, the texts, Query, the stored record),
// formatted_string_display.cpp (HandleEvent).
#pragma once

#include "controls/string.hpp"

#include <cstdint>

class UIW_FORMATTED_STRING : public UIW_STRING
{
public:
    static constexpr std::int16_t MASK_LENGTH = 64; // each buffer holds one more

    // [SECTION] Construction
    // Null texts are empty. The delete text is padded with blanks to the mask's length
    // and cut there. Under OBJF_USER_BUFFER compressedText is used in place (a writable
    // buffer of 65 characters) and the field keeps its own buffer for the shown text.
    UIW_FORMATTED_STRING(std::int16_t left, std::int16_t top, std::int16_t width, const TRV_ICHAR *compressedText,
                         const TRV_ICHAR *editMask, const TRV_ICHAR *deleteText, std::uint16_t flags = 0,
                         UI_USER_CALLBACK userFunction = nullptr);
    UIW_FORMATTED_STRING(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                         UI_ITEM *objectTable, UI_ITEM *userTable);
    ~UIW_FORMATTED_STRING() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations of the window object
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_FORMATTED_STRING. 12 takes a compressed or a shown text.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The string record (its text the shown text), then the compressed text, the mask and
    // the delete text.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] Texts
    // Parses the shown text, then answers the compressed text (compressed) or the shown.
    TRV_ICHAR *GetText(bool compressed);
    // A compressed or a shown text: parsed against the mask and shown.
    void SetText(const TRV_ICHAR *text);
    // Parses the shown text when it is not empty, then writes into buffer (65 characters)
    // the expansion (expanded) or the compressed text. buffer may be the shown text.
    void CopyText(TRV_ICHAR *buffer, bool expanded);
    // Whether character may stand at position as typed or pasted; it is upper-cased in
    // place for an upper-case letter. 1 or 0.
    std::int16_t CharFits(TRV_ICHAR &character, std::int16_t position) const;
    // ACT_LEFT or ACT_RIGHT over the literals; the cursor.
    std::int16_t MoveCursor(EVENT_TYPE code);
    void ApplySettings(std::int16_t objectId);
    void PlatformApplySettings(std::int16_t objectId);

    // [SECTION] Fields, in declaration order
    TRV_ICHAR *compressedText = nullptr; // at most 64 characters
    TRV_ICHAR *editMask = nullptr;       // own 65 characters
    TRV_ICHAR *deleteText = nullptr;     // own 65 characters, as long as the mask

    static const TRV_ICHAR _className[];

private:
    bool ownsCompressed = false;

    std::int16_t MaskLength() const;
    bool IsLiteral(std::int16_t position) const;
    // Compressed to shown, and an input (compressed or shown) to compressed and shown.
    void Expand();
    void Parse(const TRV_ICHAR *input);
    // Pads the delete text with blanks to the mask's length and cuts it there.
    void FitDeleteText();
    // Gives positions from..to (not including to) their delete-text characters.
    void ClearPositions(std::int16_t from, std::int16_t to);
    void Repaint();
    // Pieces of HandleEvent.
    EVENT_TYPE TypeCharacter(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Cut(EVENT_TYPE ccode);
    EVENT_TYPE Paste(EVENT_TYPE ccode);
    EVENT_TYPE Delete(EVENT_TYPE ccode);
    EVENT_TYPE Backspace(EVENT_TYPE ccode);
    // ACT_DELETE_CURRENT_WORD and ACT_DELETE_WORD: the positions get their placeholders.
    EVENT_TYPE DeleteWords(EVENT_TYPE ccode);
    // Moves a cursor that stands on a literal to the right of it.
    void LeaveLiteral();
};
