// UIW_BUTTON: the push button, and by two flags also the check box and the radio button
// (the object tables list those as UIW_CHECK_BOX, ID_CHECK_BOX, and UIW_RADIO_BUTTON,
// ID_RADIO_BUTTON, both creating a UIW_BUTTON: the two names below). A button shows a text with a hot key, a
// bitmap, or both; it calls its user function when it is selected, may repeat while
// held, may act on a double click, may be its window's default button, and keeps a
// selected state (OBJS_SELECTED) that check boxes and radio buttons show with a mark.
// The frame buttons, the system button and the title derive from it and share its
// drawing.
//
// Sections:
//   Flags        BTF_ button flags, BTS_ button status
//   UIW_BUTTON   construction, the virtual operations, texts, flags, fields
//   The check box and the radio button in object tables
//
// Sources: button.cpp (construction, Query, the stored record, New), button_display.cpp
// (Draw and HandleEvent: the press, tracking, repeat and default-button handling).
#pragma once

#include "kernel/window/window_object.hpp"

#include <cstdint>

class TRV_DECORATION;

// ---------------------------------------------------------------------------------------
// Flags
// ---------------------------------------------------------------------------------------

// Button flags (buttonFlags): Query 3/4/5 with ID_BUTTON. Stored with the button.
inline constexpr std::uint16_t BTF_NO_LATCH = 0x0001;            // selecting leaves OBJS_SELECTED alone
inline constexpr std::uint16_t BTF_SELECT_ON_PRESS = 0x0002;     // a press activates at once
inline constexpr std::uint16_t BTF_REPEAT_WHILE_HELD = 0x0008;   // held, the user function repeats
inline constexpr std::uint16_t BTF_ACT_ON_DOUBLE_CLICK = 0x0010; // a second release is a double click
inline constexpr std::uint16_t BTF_FIT_HEIGHT = 0x0020;          // the height follows the content
inline constexpr std::uint16_t BTF_FLAT = 0x0040;                // no 3-D frame
inline constexpr std::uint16_t BTF_CHECK_BOX = 0x0080;
inline constexpr std::uint16_t BTF_RADIO_BUTTON = 0x0100;
inline constexpr std::uint16_t BTF_POST_VALUE = 0x0200;     // selecting posts an event of type value
inline constexpr std::uint16_t BTF_CALLER_BITMAP = 0x0400;  // bitmapArray is the caller's
inline constexpr std::uint16_t BTF_DEFAULT_BUTTON = 0x0800; // offers itself as the default button

// Button status (buttonStatus). Never stored.
inline constexpr std::uint16_t BTS_PRESSED = 0x0001; // drawn pressed while the pointer holds it
inline constexpr std::uint16_t BTS_DEFAULT = 0x0002; // drawn with the default-button frame

// Number ids of the button decoration: the marks of check boxes and radio buttons.
inline constexpr std::int16_t BUTTON_MARK_CHECK_OFF = 1;
inline constexpr std::int16_t BUTTON_MARK_CHECK_ON = 2;
inline constexpr std::int16_t BUTTON_MARK_RADIO_OFF = 3;
inline constexpr std::int16_t BUTTON_MARK_RADIO_ON = 4;

// ---------------------------------------------------------------------------------------
// UIW_BUTTON
// ---------------------------------------------------------------------------------------

class UIW_BUTTON : public UI_WINDOW_OBJECT
{
public:
    // [SECTION] Construction
    // One line high; text is copied (used in place with OBJF_USER_BUFFER), bitmapName
    // copied; the image is loaded from defaultStorage's "~UI_BITMAP" when named.
    UIW_BUTTON(std::int16_t left, std::int16_t top, std::int16_t width, const TRV_ICHAR *text,
               std::uint16_t buttonFlags, std::uint16_t objectFlags, UI_USER_CALLBACK userFunction = nullptr,
               std::int16_t value = 0, const TRV_ICHAR *bitmapName = nullptr);
    // The persistent constructor: reads the record (and the named image) from object.
    UIW_BUTTON(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
               UI_ITEM *objectTable, UI_ITEM *userTable);
    // Releases the decoration and the display's image handles; frees the text (when it
    // is its own, readText), the bitmap name and the pixels (unless BTF_CALLER_BITMAP).
    ~UIW_BUTTON() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_BUTTON. Flag and status requests with ID_BUTTON answer
    // buttonFlags and buttonStatus; texts, the value (24/25) and the image (500-505).
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The window-object record, then buttonFlags (u16), value (i16), depth (i16), text
    // and bitmapName (stored strings). The image lives apart, under "~UI_BITMAP" of the
    // file; reading one leaves that directory current.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    // Writes the image object too, except while the editor edits the button outside a
    // call-back.
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] Text, flags, the default user function
    // text; with stripped, a copy in a shared buffer of 127 characters without the
    // blanks around it and without its hot-key marks ("&&" leaves one '&').
    TRV_ICHAR *GetText(bool stripped = false);
    // Takes a new text (null keeps the old one), recomputes the hot key and repaints.
    void SetText(const TRV_ICHAR *newText);
    // SetText with a copy that is the button's own even under OBJF_USER_BUFFER (as a text
    // read from a record is), for an editor that has no buffer to lend it.
    void SetOwnText(const TRV_ICHAR *newText);
    // The consequences of the button flags; see button.cpp.
    void ApplyFlags(std::int16_t classId);
    // Installed by BTF_POST_VALUE: on ACT_ACTIVATE (or, with BTF_ACT_ON_DOUBLE_CLICK, on
    // a double click or a key) posts an event whose type is the button's value, with the
    // button, or for a window-state value the window it belongs to, as the payload.
    static EVENT_TYPE DefaultUserFunction(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE ccode);

    // [SECTION] Fields, in declaration order
    std::uint16_t buttonFlags = 0;
    std::int16_t value = 0; // the event type DefaultUserFunction posts
    std::uint16_t buttonStatus = 0;
    std::int16_t depth = 2;                 // 3-D depth: 2, 0 when flat
    TRV_ICHAR *text = nullptr;              // a caller's under OBJF_USER_BUFFER, see readText
    TRV_ICHAR *bitmapName = nullptr;        // owned; the image's name in "~UI_BITMAP"
    std::int16_t bitmapWidth = 0;           // pixels
    std::int16_t bitmapHeight = 0;          // pixels
    std::uint8_t *bitmapArray = nullptr;    // width x height colour bytes; owned unless BTF_CALLER_BITMAP
    void *colorImage = nullptr;             // the display's handles of the image (none on
    void *monoImage = nullptr;              // the DOS displays)
    TRV_DECORATION *decoration = nullptr;   // "UIW_BUTTON", obtained at initialisation

    static const TRV_ICHAR _className[];
    // GetText's buffer for stripped texts: 127 characters and the terminator.
    static constexpr int STRIPPED_TEXT_SIZE = 128;

    // The height of a row of a list that shows the button's 3-D frame and what it holds
    // whole on the graphics display, in pixels, as set-up gives it to a list item: a line
    // of text, or the image it fits its height to, in the frame. 0 for a flat button
    // (check boxes and radio buttons are flat), which a row of the list's text shows as
    // it stands, and on the text display.
    int ItemRowHeight() const;
    // Whether set-up on the graphics display keeps the button's top and gives it its
    // height downwards: a list item, or a button in a tool bar or a group. Elsewhere it
    // keeps the bottom.
    bool GrowsDown() const;

    // The display's image handles, when it makes them; a colour handle replaces an owned
    // array.
    void MakeImageHandles();
    // Drops the display's handles.
    void ReleaseImageHandles();

protected:
    // For a derived stored form that reads its record and then runs the initialisation of
    // every level itself: a flat button, one cell wide, with its members only, so that no
    // initialisation runs before the read that replaces all it would set.
    struct BEFORE_READ
    {
    };
    explicit UIW_BUTTON(BEFORE_READ);
    // SetText without the repaint, for a button being made: it is in no window yet.
    void TakeText(const TRV_ICHAR *newText);

    // The initialisation of this level (QUERY_INIT_CLASS).
    void InitializeClass(std::int16_t classId);
    // Loads the image named bitmapName from file's "~UI_BITMAP".
    void LoadImage(TRV_STORAGE_VIEW *file);
    // Whether bitmapArray is the button's to free: not the caller's, or loaded here.
    bool OwnsArray() const;
    // Frees an owned array; bitmapArray becomes null.
    void DropArray();

    // The text when it is the button's own (read from a record, or a copy it made; see
    // own_text.hpp), whatever OBJF_USER_BUFFER says; null when the text is a caller's.
    TRV_ICHAR *readText = nullptr;

private:
    // button_display.cpp
    EVENT_TYPE SetUp(const UI_EVENT &event);
    // On the graphics display, the height (bottom - top) that set-up gives the button
    // for its content with BTF_FIT_HEIGHT and an image; h (its own) otherwise.
    int ContentHeight(int h) const;
    EVENT_TYPE ShowState(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE MarkDefault(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Press(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE ListItemRelease(const UI_EVENT &event);
    EVENT_TYPE Repeat(const UI_EVENT &event);
    EVENT_TYPE TrackPress(const UI_EVENT &event);
    EVENT_TYPE Activate(const UI_EVENT &event);
    void DrawTextMode(const UI_EVENT &event, EVENT_TYPE ccode, UI_RECT area, int margin);
    void DrawQuick(EVENT_TYPE ccode, UI_RECT area);
    void DrawFull(const UI_EVENT &event, EVENT_TYPE ccode, UI_RECT area, int margin);
    // Whether the button may show the current frame: it can become current.
    bool MayBeCurrent() const;
    // The mark of a check box or radio button: decoration entry number.
    std::int16_t MarkNumber() const;
    // The root window (stopping at a child window) that holds the default button.
    UI_WINDOW_OBJECT *DefaultButtonOwner();
    // Sends SYS_REPAINT to itself when status differs from before.
    void RepaintIfChanged(std::uint16_t before);

    // Pixels loaded from a resource file: the button's own even under BTF_CALLER_BITMAP.
    std::uint8_t *loadedArray = nullptr;
};

// ---------------------------------------------------------------------------------------
// The check box and the radio button in object tables
// ---------------------------------------------------------------------------------------

// No classes of their own, but a row of a generated object table names a class's New and
// _className ("UIW_CHECK_BOX::New"): these let such a row compile. Both build a
// UIW_BUTTON, whose stored flags make it the check box or the radio button.
struct UIW_CHECK_BOX
{
    static constexpr UI_OBJECT_CREATOR New = &UIW_BUTTON::New;
    static constexpr TRV_ICHAR _className[] = u"UIW_CHECK_BOX";
};

struct UIW_RADIO_BUTTON
{
    static constexpr UI_OBJECT_CREATOR New = &UIW_BUTTON::New;
    static constexpr TRV_ICHAR _className[] = u"UIW_RADIO_BUTTON";
};
