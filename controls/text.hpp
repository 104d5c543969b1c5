// UIW_TEXT: the multi-line edit field. It is a window, so that it can carry a border and
// scroll bars as support objects and use the window's scroll state, but it has no
// ordinary children: its content is a flat text, edited through the cell buffer of the
// text engine (controls/text_engine.hpp), whose fields and operations are the field's
// own. Lines are word-wrapped to the field's width or, with WINF_NO_WRAP, kept as typed
// and scrolled sideways in fifths of the text area's width. Typing with insert and
// overstrike, moves by character, word, line and page, marking with keys or the pointer,
// cut, copy and paste through the clipboard the string fields share.
//
// The window's scrollRegion.left and scrollRegion.top are the horizontal and vertical
// scroll offsets (0 or positive: how far the text is shifted left and up);
// horizontalScroll counts in fifths of the text area's width, verticalScroll in lines.
//
// Sections:
//   UIW_TEXT   construction, the virtual operations, texts, display steps, engine hooks,
//              fields
//
// Sources: text.cpp (construction, texts, Query, the stored record, New),
// text_display.cpp (Draw, HandleEvent, the lines, the scroll state and the text cursor).
#pragma once

#include "controls/text_engine.hpp"
#include "kernel/window/window.hpp"

#include <cstdint>

class UI_SCREEN;

class UIW_TEXT : public UIW_WINDOW, public UI_TEXT_ENGINE
{
public:
    // [SECTION] Construction
    // maxLength -1 is the length of text, or width * height when text is null. The field
    // allocates a buffer of maxLength + 1 characters unless OBJF_USER_BUFFER, under which
    // text itself is the buffer (writable, maxLength + 1 characters) and is never freed.
    // The cell buffer is made when the field is first attached.
    UIW_TEXT(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
             const TRV_ICHAR *text, std::int16_t maxLength = -1, std::uint16_t windowFlags = 0,
             std::uint16_t flags = 0, UI_USER_CALLBACK userFunction = nullptr);
    // Reads the record from object; a damaged record leaves OBJS_READ_ERROR.
    UIW_TEXT(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
             UI_ITEM *objectTable, UI_ITEM *userTable);
    // Frees the flat text when the field owns it; the engine frees the cells.
    ~UIW_TEXT() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations of the window object
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_TEXT. 11 to 15 the text and maxLength (13 and 14: data points
    // at an i16; 15 copies the text into data, which must hold maxLength + 1 characters).
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // The window's frame and background, then every line from topLine. ccode.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    // Editing, moving, marking, the clipboard and scrolling; see text_display.cpp.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The window-object record (not the window's), then maxLength (i16), the text, the
    // count of support objects (i16), each behind its class id, and windowFlags (u16).
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] Texts
    // The flat text, brought up to date from the cells (null only for a field built
    // without text under OBJF_USER_BUFFER).
    TRV_ICHAR *GetText();
    // Gives the field a new text and, when maxLength is not -1, a new maximum (the buffer
    // grows when it is larger). The text is cut at maxLength; with OBJS_NO_VALUE the
    // buffer is emptied. A field on the screen rebuilds its cells and repaints itself; one
    // off it rebuilds cells it has, so that its next attach shows the new text.
    void SetText(const TRV_ICHAR *text, std::int16_t maxLength = -1);
    // After flags changed: a field on the screen (OBJS_REDRAW) is set up, attached and
    // repainted again, for ID_TEXT only.
    void ApplySettings(std::int16_t objectId);

    // The field's font: font 1, hot-key marks shown as text.
    static constexpr std::uint16_t FIELD_FONT = 0x1001;
    // The lines a word-wrapping field wraps text into on screen when it is width display
    // units wide inside its frame, as the field itself breaks them (its margin taken off):
    // for the windows that size themselves to a message.
    static int WrappedLines(UI_SCREEN &screen, const TRV_ICHAR *text, int width);
    // The height of one of its lines on screen, in display units.
    static int LineHeight(UI_SCREEN &screen);

    // [SECTION] Display steps
    void PlatformSetText();
    void PlatformApplySettings(std::int16_t objectId);
    // Shows the text cursor at the cursor's place when the field is current and the place
    // is inside the text area and the clip region; switches it off otherwise.
    void PlaceTextCursor();

    // [SECTION] Engine hooks
    std::int16_t MeasureText(const TRV_ICHAR *text) override;
    void DrawLines(std::int16_t from, std::int16_t to, bool clearRest, bool markMode) override;
    void UpdateScrollBars(bool sendRepaint, bool scrollToCursor) override;
    std::int16_t HorizontalScrollOffset() const override { return scrollRegion.left; }
    void ResetScrollState() override;
    bool WrapsWords() const override { return !(windowFlags & WINF_NO_WRAP); }
    void NoteTextChanged() override { status |= OBJS_CHANGED; }
    void SoundAlert() override;

    // [SECTION] Fields, in declaration order (maxLength, text and the engine's fields
    // follow in the engine)
    std::int16_t insertMode = 1; // 1 insert, 0 overstrike

    static const TRV_ICHAR _className[];

protected:
    // Whether the field allocated text and frees it.
    bool ownsText = false;

private:
    // Pieces of HandleEvent (text_display.cpp); each answers the code HandleEvent returns.
    EVENT_TYPE TypeKey(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE PointerMark(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Move(EVENT_TYPE ccode);
    EVENT_TYPE Page(EVENT_TYPE ccode);
    EVENT_TYPE CutOrCopy(EVENT_TYPE ccode);
    EVENT_TYPE Paste(EVENT_TYPE ccode);
    EVENT_TYPE Delete(EVENT_TYPE ccode);
    EVENT_TYPE ScrollHorizontally(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE ScrollVertically(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Place(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE SetUp(const UI_EVENT &event, EVENT_TYPE ccode);
    // The end of a move: the cursor's place, the scroll state following it, desiredX.
    void FinishMove(std::int16_t position);
    // After an edit from position: the lines wrapped (or, without word wrap, drawn) from
    // there, to the bottom when linesChanged.
    void Rewrap(std::int16_t position, bool typedBlank, bool linesChanged);
    // Moves position onto the character of the text after it on its line, passing the
    // wrapping's break at a wrapped line's end (that break is no part of the text); false,
    // with position at the break or the end, when a line break or the end comes first.
    bool ToNextCharacter(std::int16_t &position) const;
    // The two ends of the marked text in the order of the text.
    std::int16_t MarkLow() const;
    std::int16_t MarkHigh() const;
};
