// UIW_STRING: the one-line edit field, and the base of every value field (formatted
// string, integer, real, big number, date, time). It edits a text buffer of a fixed
// maximum length in place: typing through a case and blank filter, insert and overstrike,
// cursor and word movement, marking with keys or the pointer, cut, copy and paste through
// the clipboard all text fields share, deletion, horizontal scrolling of a text wider than
// the field, and password display. Inside lists, combo boxes and status bars it acts as a
// selectable row instead ("item mode").
//
// Sections:
//   String flags   STF_ bits of stringFlags
//   UIW_STRING     construction, the virtual operations, texts, display steps, fields
//
// Sources: string.cpp (construction, texts, Query, the stored record, New),
// string_display.cpp (Draw, HandleEvent, cursor placement and redisplay).
#pragma once

#include "foundation/containers/rect.hpp"
#include "foundation/text/ichar.hpp"
#include "kernel/event/event.hpp"
#include "kernel/window/window_object.hpp"

#include <cstdint>
#include <string>

class TRV_TIMESTAMP;

// ---------------------------------------------------------------------------------------
// String flags
// ---------------------------------------------------------------------------------------

inline constexpr std::uint16_t STF_NO_FLAGS = 0x0000;
// A blank becomes '_' when typed or pasted, and every blank of a text given to SetText.
inline constexpr std::uint16_t STF_UNDERSCORE_BLANKS = 0x0001;
inline constexpr std::uint16_t STF_TO_LOWER = 0x0002; // typed and pasted letters become lower case
inline constexpr std::uint16_t STF_TO_UPPER = 0x0004; // ... upper case, after the lower-case rule
// A password field: drawing and measuring see a '*' for every character.
inline constexpr std::uint16_t STF_MASKED = 0x0008;

// ---------------------------------------------------------------------------------------
// UIW_STRING
// ---------------------------------------------------------------------------------------

// Invariants kept by the editing: 0 <= cursor <= textLength <= maxLength; 0 <= leftmostChar
// <= textLength; markStart and markEnd are both -1 (no mark) or 0 <= markStart <= markEnd
// <= textLength. A text changed from outside the field is measured again at the next event.
class UIW_STRING : public UI_WINDOW_OBJECT
{
public:
    // [SECTION] Construction
    // Height 1. maxLength -1 is the length of text, or width when text is null. The field
    // allocates a buffer of maxLength + 1 characters unless OBJF_USER_BUFFER, under which
    // text itself is the buffer (writable, maxLength + 1 characters) and is never freed.
    UIW_STRING(std::int16_t left, std::int16_t top, std::int16_t width, const TRV_ICHAR *text,
               std::int16_t maxLength = -1, std::uint16_t stringFlags = STF_NO_FLAGS,
               std::uint16_t flags = 0, UI_USER_CALLBACK userFunction = nullptr);
    // Reads the record from object; a damaged record leaves OBJS_READ_ERROR.
    UIW_STRING(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
               UI_ITEM *objectTable, UI_ITEM *userTable);
    // Frees the buffer when the field owns it.
    ~UIW_STRING() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations of the window object
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_STRING. Flag requests 3 to 5 for ID_STRING read and change
    // stringFlags; 11 to 15 the text and maxLength (13 and 14: data points at an i16);
    // 15 copies the text into data, which must hold maxLength + 1 characters.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // The whole field: border, background and the text aligned in textRegion. ccode.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    // Editing, marking, the clipboard and the drawing states; see string_display.cpp.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The window-object record, then stringFlags (u16), maxLength (i16) and the text.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] Texts
    // The buffer (null only for a field built without text under OBJF_USER_BUFFER).
    TRV_ICHAR *GetText();
    // Gives the field a new text and, when maxLength is not -1, a new maximum (the buffer
    // grows when it is larger). The text is cut at maxLength; with OBJS_NO_VALUE the
    // buffer is emptied; with STF_UNDERSCORE_BLANKS blanks become '_'. The cursor goes
    // to the start (to the end with OBJF_AUTO_MARK), the mark goes, and a field on the
    // screen repaints itself.
    void SetText(const TRV_ICHAR *text, std::int16_t maxLength = -1);
    // A typed or pasted character through the case and blank rules of stringFlags.
    TRV_ICHAR FilterChar(TRV_ICHAR character) const;
    // After flags changed: a field on the screen (OBJS_REDRAW) is set up, attached and
    // repainted again, for ID_STRING only.
    void ApplySettings(std::int16_t objectId);
    // Reads the range at position of a value field's range list (controls/range_list.hpp)
    // into low and high, each a buffer of RANGE_BOUND_SIZE characters; an open bound is
    // left empty. The position after the range's '/', or null when the list ends.
    static const TRV_ICHAR *ParseRange(const TRV_ICHAR *position, TRV_ICHAR *low, TRV_ICHAR *high);

    // [SECTION] Display steps
    // Nothing on these displays.
    void PlatformGetText();
    void PlatformSetText();
    void PlatformApplySettings(std::int16_t objectId);
    // Puts the cursor at position, scrolling the view so that it shows; moves the text
    // cursor there when showCursor and the field is current. The shift of the drawn text
    // caused by the scrolling (negative to the left), or shift when there was none.
    std::int16_t PlaceCursor(std::int16_t position, std::int16_t shift, bool showCursor);
    // Draws the text from the first changed character (or all of it after a shift) with
    // the marked part in markedPalette, and clears the rest of the line.
    void UpdateText(std::int16_t inserted, std::int16_t deleted, std::int16_t shift);
    // Whether the field acts as a selectable row instead of an edit field.
    bool IsItemMode();

    // [SECTION] Fields, in declaration order
    std::uint16_t stringFlags = STF_NO_FLAGS;
    std::int16_t insertMode = 1; // 1 insert, 0 overstrike
    std::int16_t maxLength = 0;  // characters the buffer holds; the buffer has one more
    TRV_ICHAR *text = nullptr;   // always terminated; see ownsText
    std::int16_t textLength = 0;
    std::int16_t leftmostChar = 0; // first character shown
    std::int16_t drawnWidth = 0;   // width of the text drawn last from textRegion.left, plus 1
    UI_RECT textRegion = {0, 0, -1, -1};
    std::int16_t cursor = 0;    // a character index, 0..textLength
    std::int16_t markStart = -1; // first marked character; -1 without mark
    std::int16_t markEnd = -1;   // after the last marked character; -1 without mark
    std::int16_t scrollStep = 5; // characters the view jumps back at its left edge

    // [SECTION] Statics
    static const TRV_ICHAR _className[];
    // The field in which a pointer marking is in progress (never dereferenced); cleared
    // by the field's destructor.
    static UIW_STRING *markingObject;

protected:
    // Whether the field allocated text and frees it. A derived class that gives the
    // string part a buffer of its own sets it.
    bool ownsText = false;

    // The shown form of characters from..to (the '*' copy for STF_MASKED), and its width
    // on the display in the field's font.
    std::u16string ShownText(std::int16_t from, std::int16_t to) const;
    std::int16_t TextWidth(std::int16_t from, std::int16_t to) const;
    // Removes the mark; whether there was one.
    bool RemoveMark();
    // Replaces the clipboard by the marked characters (no buffer for none). A password
    // field (STF_MASKED) gives its text to no other field: the clipboard stays as it is.
    void CopyMarkToClipboard() const;

private:
    // What one event does to the text and the cursor, for the common tail.
    struct EDIT
    {
        std::int16_t cursor;      // the new cursor
        std::int16_t inserted = 0;
        std::int16_t deleted = 0;
        std::int16_t shift = 0;
        bool redraw = false;   // the mark's look changed
        bool scrolled = false; // the view moved under the cursor
    };

    // Pieces of HandleEvent (string_display.cpp).
    EVENT_TYPE TypeCharacter(const UI_EVENT &event, EDIT &edit, EVENT_TYPE ccode);
    EVENT_TYPE MoveInText(EVENT_TYPE ccode, EDIT &edit);
    EVENT_TYPE Delete(const UI_EVENT &event, EVENT_TYPE ccode, EDIT &edit);
    EVENT_TYPE Paste(EVENT_TYPE ccode, EDIT &edit);
    EVENT_TYPE PointerMark(const UI_EVENT &event, EVENT_TYPE ccode, EDIT &edit, bool itemMode);
    EVENT_TYPE Show(const UI_EVENT &event, EVENT_TYPE ccode, EDIT &edit, bool itemMode);
    EVENT_TYPE Tail(EVENT_TYPE ccode, EDIT &edit, bool itemMode, std::int16_t oldMarkStart,
                    std::int16_t oldMarkEnd);
    // The number of characters one deletion code removes from the cursor, no mark.
    std::int16_t DeletionCount(EVENT_TYPE ccode, std::int16_t &position) const;
    // Brings textLength, the cursor, the view and the mark back inside the text.
    void KeepInvariants();
    // The character index under the pointer's column; sets OBJS_REDRAW when it searched
    // to the left.
    std::int16_t PositionAt(std::int16_t column, std::int16_t from);
    // The press times of pointer marking, made at the first use.
    static TRV_TIMESTAMP &LastPress();
    static TRV_TIMESTAMP &ThisPress();
    // The elapsed hundredths since the last press make a double click.
    static bool WithinDoubleClick();
};
