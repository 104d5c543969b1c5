// UI_WINDOW_OBJECT: the base of every window object (fields, buttons, prompts, lists,
// menus, scroll bars, windows and through them the desktop and the editor's windows).
// It holds what every object on the screen has: its place in its parent's list, its
// event, hot-key and palette maps, its screen identity, three flag words, its regions,
// its identity in resource files (class id, number id, string id), the application's
// data and call-back, and the colours of its last draw.
//
// Sections:
//   Flag words        OBJF_ object flags, OBJA_ advanced flags, OBJS_ status
//   UI_WINDOW_OBJECT  construction, the virtual operations, accessors, region conversion,
//                     maps, drawing, move and size, the user call-back, fields, statics
//
// Sources: window_object.cpp (construction, accessors, regions, maps),
// window_object_query.cpp (Query and initialisation), window_object_event.cpp (the
// base event handling and the user call-back), window_object_draw.cpp (borders,
// shadows, texts, focus rectangles), window_object_move.cpp (interactive move and
// size), window_object_store.cpp (records, New), default_object_table.cpp and
// default_user_table.cpp (the tables in force until an application installs its own).
#pragma once

#include "foundation/containers/list.hpp"
#include "foundation/containers/rect.hpp"
#include "foundation/root.hpp"
#include "foundation/text/ichar.hpp"
#include "kernel/event/event.hpp"
#include "kernel/event/event_map.hpp"
#include "kernel/event/palette.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/item.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/query_codes.hpp"

#include <cstdint>

class UI_INPUT_MANAGER;
class UI_WINDOW_MANAGER;
class UI_ERROR_REPORTER;
class UI_HELP_PROVIDER;
class TRV_STORAGE_VIEW;
class TRV_STORAGE;
class TRV_STORED_OBJECT_VIEW;
class TRV_STORED_OBJECT;

// ---------------------------------------------------------------------------------------
// Flag words
// ---------------------------------------------------------------------------------------

// Object flags (flags). Stored with the object.
inline constexpr std::uint16_t OBJF_CENTER = 0x0001; // text centred
inline constexpr std::uint16_t OBJF_RIGHT = 0x0002;  // text right-aligned; a full-region bar at the bottom
inline constexpr std::uint16_t OBJF_BORDER = 0x0004; // draws a border
inline constexpr std::uint16_t OBJF_USER_BUFFER = 0x0008;     // the caller's text or value is used in place
inline constexpr std::uint16_t OBJF_READ_ONLY = 0x0010;       // the text cannot be edited
inline constexpr std::uint16_t OBJF_SUPPORT = 0x0020;         // a support object of its window
inline constexpr std::uint16_t OBJF_MINICELL = 0x0040;        // the stored region is in mini-cells
inline constexpr std::uint16_t OBJF_NO_VALUE = 0x0080;        // a value field starts without a value
inline constexpr std::uint16_t OBJF_CHECK_CANCELLED = 0x0100; // starts with OBJS_CHECK_CANCELLED
inline constexpr std::uint16_t OBJF_FULL_REGION = 0x0200;     // fills the parent's free client area
inline constexpr std::uint16_t OBJF_NON_SELECTABLE = 0x0400;  // never current nor selected
inline constexpr std::uint16_t OBJF_AUTO_MARK = 0x0800;       // becoming current marks the whole text
inline constexpr std::uint16_t OBJF_PIXEL = 0x1000;           // the stored region is in pixels
// Other names of the same bits.
inline constexpr std::uint16_t OBJF_NO_COPY = OBJF_USER_BUFFER;
inline constexpr std::uint16_t OBJF_VIEW_ONLY = OBJF_READ_ONLY;
inline constexpr std::uint16_t OBJF_START_EMPTY = OBJF_NO_VALUE;
inline constexpr std::uint16_t OBJF_MARK_ON_ENTRY = OBJF_AUTO_MARK;

// Advanced flags (advancedFlags). Stored with the object.
inline constexpr std::uint16_t OBJA_FRAME = 0x0001;         // the support object is its window's frame
inline constexpr std::uint16_t OBJA_NEVER_CURRENT = 0x0002; // never made current
inline constexpr std::uint16_t OBJA_TEMPORARY =
    0x0004; // own screen id, places itself, dropped by the desktop
inline constexpr std::uint16_t OBJA_NO_DELETE = 0x0010;      // the desktop removes it without deleting it
inline constexpr std::uint16_t OBJA_PLAIN_HOT_KEYS = 0x0020; // a window takes hot keys without Alt
inline constexpr std::uint16_t OBJA_NO_SIZE = 0x0040;
inline constexpr std::uint16_t OBJA_NO_MOVE = 0x0080;
inline constexpr std::uint16_t OBJA_MODAL = 0x0100;    // modal top-level window
inline constexpr std::uint16_t OBJA_NO_CLOSE = 0x0200; // the user cannot close the window
inline constexpr std::uint16_t OBJA_DRAG_COPY = 0x0400;
inline constexpr std::uint16_t OBJA_DROP_TARGET = 0x1000;
inline constexpr std::uint16_t OBJA_DRAG_MOVE = 0x2000;
inline constexpr std::uint16_t OBJA_CHILD_WINDOW = 0x4000; // window-like child with its own screen id
// On a window: while it is drawn active its border takes the colours of the border's
// own frame state. Modal dialogs and message windows carry it.
inline constexpr std::uint16_t OBJA_HIGHLIGHT_BORDER = 0x8000;
// The editor's name of OBJA_NO_CLOSE.
inline constexpr std::uint16_t OBJA_SECONDARY_SERVICE = OBJA_NO_CLOSE;

// Status (status). Never stored.
inline constexpr std::uint16_t OBJS_CONVERTED = 0x0001; // the region is in display coordinates
inline constexpr std::uint16_t OBJS_CURRENT = 0x0002;
inline constexpr std::uint16_t OBJS_CHANGED = 0x0004; // the text was edited
inline constexpr std::uint16_t OBJS_SELECTED = 0x0008;
inline constexpr std::uint16_t OBJS_NO_VALUE = 0x0010;        // the value field holds no value
inline constexpr std::uint16_t OBJS_CHECK_CANCELLED = 0x0020; // a value report was cancelled
inline constexpr std::uint16_t OBJS_MAXIMIZED = 0x0040;
inline constexpr std::uint16_t OBJS_MINIMIZED = 0x0080;
inline constexpr std::uint16_t OBJS_REDRAW = 0x0100;      // shown and in need of drawing
inline constexpr std::uint16_t OBJS_READ_ERROR = 0x0200;  // loading failed
inline constexpr std::uint16_t OBJS_BASE_DRAW = 0x1000;   // the base event handling draws it through Draw
inline constexpr std::uint16_t OBJS_EDIT_MODE = 0x2000;   // being edited by the resource editor
inline constexpr std::uint16_t OBJS_IN_CALLBACK = 0x4000; // guards the user call-back against re-entry
inline constexpr std::uint16_t OBJS_MARK_FIXED = 0x8000;  // string fields: the mark goes at the next move
inline constexpr std::uint16_t OBJS_DISPLAY_ONLY = OBJS_BASE_DRAW;

// ---------------------------------------------------------------------------------------
// UI_WINDOW_OBJECT
// ---------------------------------------------------------------------------------------

class UI_WINDOW_OBJECT;

// The application's call-back: (object, event, code) -> code.
using UI_USER_CALLBACK = EVENT_TYPE (*)(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE ccode);

class UI_WINDOW_OBJECT : public UI_LIST_NODE, public TRV_ROOT
{
public:
    // [SECTION] Construction
    // The region is (left, top, right, bottom) with right = left + width - 1 when left >= 0
    // and width > 0, else right = width (the raw value: negative edges count from the
    // screen's right or bottom edge); bottom likewise. Both region and relativeRegion
    // take it; everything else starts empty, then the class is initialised.
    UI_WINDOW_OBJECT(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                     std::uint16_t flags, std::uint16_t advancedFlags);
    // Reads the record from object (the file is not used at this level), then initialises
    // the class. Null tables are the statics.
    UI_WINDOW_OBJECT(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable);
    // Frees the two names. The object is not unlinked: its parent's list, or the caller,
    // takes it out first.
    ~UI_WINDOW_OBJECT() override;
    UI_WINDOW_OBJECT(const UI_WINDOW_OBJECT &) = delete;
    UI_WINDOW_OBJECT &operator=(const UI_WINDOW_OBJECT &) = delete;

    // [SECTION] Virtual operations, in slot order after the destructor
    const TRV_ICHAR *TypeName() const override;
    // The information requests of query_codes.hpp; objectId 0 means ID_WINDOW_OBJECT. The
    // flag and status requests answer only for ID_WINDOW_OBJECT, null otherwise.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // Draws nothing here: 0.
    virtual EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode);
    // The event handling every class passes its unknown codes to; SYS_NONE for a code it
    // does not handle.
    virtual EVENT_TYPE HandleEvent(const UI_EVENT &event);
    // Gives object its region and clip region: here this object's relativeRegion (a
    // top-level object places itself so).
    virtual void PlaceChild(UI_WINDOW_OBJECT *object);
    // 0: the value is acceptable. The value fields check theirs.
    virtual std::int16_t CheckValue(bool reportError);
    // The class's New, to make another object of the same class.
    virtual UI_OBJECT_CREATOR Factory() const;
    // The window-object record; see window_object_store.cpp.
    virtual void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                            UI_ITEM *objectTable, UI_ITEM *userTable);
    virtual void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                             UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Creation from a record
    // With a stored object: reads the class id in front of the record and calls the
    // creator of the first object-table row with that id; the new object takes the row's
    // id as its objectId. With a name and no object: loads the window of that name
    // (opening "<directory>/<file>.dat" when no file is given) through windowByName. Null
    // when nothing could be made. Null tables are the statics.
    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Accessors: each answers the value after the call
    // The font number; FONT_HOT_KEYS_AS_TEXT keeps its old state. 0xFFFF only reads.
    std::uint16_t SetFont(std::uint16_t newFont);
    // 0 only reads.
    std::uint16_t SetHotKey(std::uint16_t key);
    // The lower-case character after the first single '&' or '~' of text ("&&" and "~~"
    // are literal marks); 0 without one or for a null text.
    std::uint16_t HotKeyFromText(const TRV_ICHAR *text);
    // 0 only reads.
    std::uint16_t SetNumberId(std::uint16_t id);
    // Copies text into stringId, cut to its 31 characters; null only reads. The buffer.
    TRV_ICHAR *SetStringId(const TRV_ICHAR *text);
    // Puts id in front of the class chain unless it is already in it (the last id drops
    // out); 0 only reads. The first id of the chain.
    std::int16_t PushObjectId(std::int16_t id);
    // 1 when id is in the class chain.
    std::int16_t IsKindOf(std::int16_t id) const;
    // The top of the parent chain; with stopAtChildWindow the first object (this one
    // included) that has OBJA_CHILD_WINDOW.
    UI_WINDOW_OBJECT *RootObject(bool stopAtChildWindow = false);
    // SYS_SHOW_CURRENT when this object and its root are current, SYS_SHOW_ACTIVE when only
    // the root is, else SYS_SHOW_INACTIVE.
    EVENT_TYPE ActiveStateCode();
    // out = point less the top-left corner of the client region (this object's region
    // when it answers no client region).
    void ToClientPosition(const UI_POINT &point, UI_POINT &out);
    // Sends object SYS_DATA_NOTICE carrying data; its answer (SYS_NONE for no object).
    static EVENT_TYPE SendPointerEvent(UI_WINDOW_OBJECT *object, void *data);
    // Clears OBJS_REDRAW, then the display's step: OBJS_REDRAW again for an object on the
    // screen, and SYS_RELAYOUT to the parent of a list item whose parent is shown.
    void ApplySettings(std::int16_t classId);
    // The 8-bit text widened byte for byte, into buffer or a new buffer when it is null.
    static TRV_ICHAR *WidenText(TRV_ICHAR *buffer, const char *text8);

    // [SECTION] Region conversion
    // Turns a stored rectangle (cells, mini-cells with OBJF_MINICELL, pixels with
    // OBJF_PIXEL; negative edges from the screen's right or bottom) into display
    // coordinates. Without absolute, a cell or pixel object loses the display's space
    // above and below a text line. Nothing without a display.
    void ConvertToDisplay(UI_RECT &region, bool absolute);
    // The inverse for storing: the rectangle in the units the flags name.
    UI_RECT StoredRegion() const;

    // [SECTION] Maps
    // The logical code of event for the chain that starts at classId (0: this object's
    // own class) and goes on along objectIds. A code below 100 that a row gives (SYS_CLOSE
    // for F3 in the desktop) comes back only with keepRaw; without it such an event
    // answers its own type.
    EVENT_TYPE TranslateEvent(const UI_EVENT &event, std::int16_t classId, bool keepRaw);
    // The colours for draw code ccode and the chain that starts at classId (0: this
    // object's class; ID_HIGHLIGHT_PALETTE: its hot-key colours).
    const UI_COLOR_SET *ChoosePalette(EVENT_TYPE ccode, std::int16_t classId);

    // [SECTION] Drawing (window_object_draw.cpp)
    // Every drawing goes to screenId and is clipped to clipRegion; area is in display
    // coordinates and, where it is taken by reference, shrinks to what lies inside the
    // drawing. Each answers ccode.
    // A frame in the outline colours: a one-cell box on the text display (none for a
    // one-line area), a sunken 3-D frame for status items and table records on a
    // graphics display. fill fills the inside with the object's palette.
    EVENT_TYPE DrawBorder(std::int32_t screenId, UI_RECT &area, bool fill, EVENT_TYPE ccode);
    // depth > 0 raised, < 0 sunken, 0 nothing; the text display draws only depths beyond
    // one, in block characters.
    EVENT_TYPE DrawShadow(std::int32_t screenId, UI_RECT &area, std::int16_t depth, bool fill,
                          EVENT_TYPE ccode);
    // One line aligned by OBJF_CENTER or OBJF_RIGHT, centred vertically, its hot-key
    // character drawn again in the hot-key colours on the text display. A null textPalette
    // is the object's palette.
    EVENT_TYPE DrawText(std::int32_t screenId, UI_RECT &area, const TRV_ICHAR *text,
                        const UI_COLOR_SET *textPalette, bool fill, EVENT_TYPE ccode);
    // An xor outline: drawn twice it is gone. 1.
    std::int16_t DrawFocusRect(std::int32_t screenId, const UI_RECT &area);

    // [SECTION] Interactive move and size (window_object_move.cpp)
    // A modal loop: an xor outline follows the mouse or the arrow keys until a release,
    // Enter or Esc; then the object takes the new rectangle and what changed is redrawn.
    // A terminal resized meanwhile is followed at once: the outline starts again where
    // the object is on the new screen, with the movement so far. event: ACT_MOVE or
    // ACT_SIZE; hardwareCode the edges that move (TRACK_LEFT ...; 0 from the keyboard:
    // right and bottom for a size); detail.point the start position.
    // The code that ended the loop (ACT_PRESS_END, ACT_ACTIVATE or ACT_CANCEL), or
    // SYS_NONE when the object cannot be moved or sized so.
    EVENT_TYPE TrackMoveSize(const UI_EVENT &event);
    // Redraws the screen after this top-level window's rectangle changed: the screen's
    // areas are given out again from the back window to the front one, area is filled
    // with the screen background, this window is drawn current and every other window
    // over area inactive. growForShadows: on the text display area also takes in the
    // shadow of each window drawn over it. Nothing without a display.
    void RedrawDesktop(UI_RECT area, bool growForShadows);
    static constexpr std::uint16_t TRACK_LEFT = 0x1000;
    static constexpr std::uint16_t TRACK_RIGHT = 0x2000;
    static constexpr std::uint16_t TRACK_TOP = 0x0800;
    static constexpr std::uint16_t TRACK_BOTTOM = 0x8000;
    static constexpr std::uint16_t TRACK_ALL_EDGES = 0xB800;
    // Told the outline at each step of TrackMoveSize, and the object's region once the
    // loop is over (moved or not), so that a status display can follow the object while
    // it is tracked. Null: nobody is told.
    using TRACK_WATCHER = void (*)(UI_WINDOW_OBJECT *object, const UI_RECT &outline);
    static TRACK_WATCHER trackWatcher;

    // [SECTION] The user call-back (window_object_event.cpp)
    // 0 in edit mode or inside a call-back. ACT_ACTIVATE first selects the object (toggles
    // it in a WINF_MULTI_SELECT parent) and tells the parent. Then the call-back's answer
    // for a selectable object that has one; otherwise, for SYS_LOSE_CURRENT and
    // ACT_ACTIVATE, 0 when CheckValue accepts the value and -1 when it does not; any other
    // ccode unchanged.
    EVENT_TYPE RunUserCallback(const UI_EVENT &event, EVENT_TYPE ccode);
    // New settings take effect on the screen: the object is sent SYS_SETUP, SYS_ATTACH
    // and SYS_REPAINT.
    void ShowNewSettings();

    static constexpr int STRING_ID_SIZE = 32; // 31 characters and the terminator
    static constexpr int CLASS_CHAIN_LENGTH = 5;

    // [SECTION] Fields, in declaration order
    const UI_EVENT_BINDING *eventMap = nullptr;   // null is replaced by defaultEventMap
    const UI_EVENT_BINDING *hotKeyMap = nullptr;  // null is replaced by defaultHotKeyMap
    const UI_COLOR_BINDING *paletteMap = nullptr; // null is replaced by defaultPaletteMap
    std::int32_t screenId = 0;                    // 0: not on the screen
    std::uint16_t flags = 0;                      // OBJF_
    std::uint16_t advancedFlags = 0;              // OBJA_
    std::uint16_t parkedAdvancedFlags = 0;        // the stored advanced flags while edited
    std::uint16_t status = 0;                     // OBJS_
    UI_RECT region = {0, 0, 0, 0};                // display coordinates once on the screen
    UI_RECT relativeRegion = {0, 0, 0, 0};        // relative to the parent's client area
    UI_WINDOW_OBJECT *parent = nullptr;           // the owner; null for a top-level window
    std::int16_t helpContext = 0;                 // help topic; 0 none
    std::uint16_t appFlags = 0;                   // stored, not interpreted
    std::uint16_t appStatus = 0;                  // stored, not interpreted
    void *appObject = nullptr;                    // from the user table by appObjectName
    UI_USER_CALLBACK userCallback = nullptr;      // from the user table by userCallbackName
    std::int16_t objectId = ID_WINDOW_OBJECT;     // class id of the most derived class
    std::uint16_t numberId = 0;
    TRV_ICHAR stringId[STRING_ID_SIZE] = {};         // zero-terminated, at most 31 characters
    std::int16_t objectIds[CLASS_CHAIN_LENGTH] = {}; // the class chain, most derived first
    std::uint16_t hotKey = 0;                        // lower-case hot-key character; 0 none
    std::uint16_t font = 1;                          // font number; FONT_HOT_KEYS_AS_TEXT
    const UI_COLOR_SET *palette = nullptr;           // the colours of the last draw state
    TRV_ICHAR *appObjectName = nullptr;              // owned
    TRV_ICHAR *userCallbackName = nullptr;           // owned
    UI_RECT clipRegion = {0, 0, 0, 0};               // where the object may draw (PlaceChild)

    // [SECTION] Statics
    static const TRV_ICHAR _className[];
    static const UI_EVENT_BINDING *defaultEventMap;
    static const UI_EVENT_BINDING *defaultHotKeyMap;
    static const UI_COLOR_BINDING *defaultPaletteMap;
    static const UI_COLOR_BINDING *errorPaletteMap; // the error system's windows
    // The tables in force: class id -> creator, and name -> user function or data. Each
    // starts as a table of one ID_END row; generated application sources define their
    // own in place of the library's.
    static UI_ITEM *objectTable;
    static UI_ITEM *userTable;
    static std::int16_t repeatRate;      // hundredths of a second between repeats: 7
    static std::int16_t repeatDelay;     // before a spin control repeats: 50
    static std::int16_t doubleClickRate; // hundredths of a second: 50
    // The status every new object starts with; a loader may add OBJS_IN_CALLBACK for a
    // while so that the objects it makes run no call-backs.
    static std::uint16_t defaultStatus;
    static UI_SCREEN *display;
    static UI_INPUT_MANAGER *inputManager;
    // The desktop (kernel/window/window_manager.hpp).
    static UI_WINDOW_MANAGER *windowManager;
    static UI_ERROR_REPORTER *errorSystem;
    static UI_HELP_PROVIDER *helpSystem;
    // Where buttons and icons find their images when given none (not owned).
    static TRV_STORAGE_VIEW *defaultStorage;
    // The text clipboard of the text fields (new[]; the desktop frees it).
    static TRV_ICHAR *pasteBuffer;
    static std::int16_t pasteLength;
    // The last screen id given out; the next is one more. The desktop, whose own id is 1,
    // sets it back to 1.
    static std::int32_t nextScreenId;
    // Builds a window from its name and file, for New by name: the window class installs
    // its own New here. Null: New by name makes nothing.
    static UI_OBJECT_CREATOR windowByName;

    // [SECTION] Display-specific steps; on this display they do nothing or little
    void PlatformInitClass();
    void PlatformApplySettings(std::int16_t classId);
    // Maps an event position into object's coordinates: the same on this display.
    void PlatformMapPosition(UI_WINDOW_OBJECT *object, const UI_EVENT &event, UI_POINT &position);

private:
    // The chain that starts at classId and goes on along objectIds after its place
    // (padded with ID_WINDOW_OBJECT); classId and four ID_WINDOW_OBJECT when it is not in
    // objectIds.
    void ClassChain(std::int16_t classId, std::int16_t chain[CLASS_CHAIN_LENGTH]) const;
    // The initialisation of this level (QUERY_INIT_CLASS).
    void InitializeClass(std::int16_t classId);
    // Query 201 and 202.
    void WriteNumberId(TRV_STORED_OBJECT *object);
    void WriteUserCallbackName(TRV_STORED_OBJECT *object);
    // The palette a fill takes: the object's, or the one of ccode while none was chosen.
    const UI_COLOR_SET *FillPalette(EVENT_TYPE ccode);
};
