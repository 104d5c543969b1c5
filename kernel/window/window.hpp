// UIW_WINDOW: the window, a window object that owns other window objects. It is the base
// of every composite object (the desktop, dialogs, group boxes, the multi-line text
// field, lists, menus, bars, notebooks, tables) and of every window of the editor.
//
// A window keeps two lists of window objects, both owned:
//   children         the child list is the window's own list base: the fields, buttons
//                    and nested windows the user works with, one of them current;
//   support objects  supportList: border, title, frame buttons, pull-down menu, scroll
//                    bars, geometry manager, minimize icon.
// It places its children in the free part of its client area (clientRects), keeps the
// scroll state of that area, and answers the requests that find objects in its tree.
//
// Sections:
//   Window flags   WINF_ bits of windowFlags
//   UIW_WINDOW     construction, the virtual operations, helpers, fields, statics
//
// Sources: window.cpp (construction, children and support objects, placement),
// window_query.cpp (Query and initialisation), window_event.cpp (the dispatch of the
// event handling and the life cycle: set-up, attach, areas, repaint, new screen),
// window_route.cpp (the mouse, the keys, hot keys and drag-over routed to the members),
// window_draw.cpp (Draw and the drawing states), window_scroll.cpp (HandleScroll),
// window_state.cpp (minimize, maximize, restore, move, size, the child-window commands),
// window_store.cpp (the persistent constructor, the stored record and the objects of the
// source generator), window_delta.cpp (language variants stored as deltas).
#pragma once

#include "foundation/containers/list.hpp"
#include "foundation/containers/rect.hpp"
#include "kernel/event/event.hpp"
#include "kernel/window/window_object.hpp"

#include <cstdint>
#include <functional>
#include <vector>

class TRV_LANGUAGE;
struct UI_RECORD_REST;

// ---------------------------------------------------------------------------------------
// Window flags
// ---------------------------------------------------------------------------------------

// Classes derived from the window keep flags of their own in the same word and may give
// WINF_NO_WRAP a sense of their own (a spin control's value, a text field's words).
inline constexpr std::uint16_t WINF_NO_WRAP = 0x0001;      // next and previous stop at the ends
inline constexpr std::uint16_t WINF_MULTI_SELECT = 0x0002; // selecting a child keeps the others
inline constexpr std::uint16_t WINF_ITEM_OBJECTS = 0x0004; // lists: rows are shown as objects
inline constexpr std::uint16_t WINF_SORTED = 0x0008;       // children ordered by CompareText
inline constexpr std::uint16_t WINF_DRAG_SELECT = 0x0010;  // a drag with the button held selects
inline constexpr std::uint16_t WINF_AUTO_SELECT = 0x0020;  // a child made current is also selected
// Set only while the window moves the current child for next / bottom, or for previous /
// top, so that the child can tell the direction.
inline constexpr std::uint16_t WINF_MOVING_FORWARD = 0x0040;
inline constexpr std::uint16_t WINF_MOVING_BACKWARD = 0x0080;
// The window computes no scroll ranges and ignores scroll requests (the multi-line text
// field scrolls itself).
inline constexpr std::uint16_t WINF_NO_AUTO_SCROLL = 0x0100;
// The lists' name of WINF_DRAG_SELECT.
inline constexpr std::uint16_t WINF_TRACK_POINTER = WINF_DRAG_SELECT;

// ---------------------------------------------------------------------------------------
// UIW_WINDOW
// ---------------------------------------------------------------------------------------

// Invariants: an object is in at most one of the two lists; every object in either list
// has parent = this window; support objects carry OBJF_SUPPORT. The child list's current
// is the current object: normally a child, but a support object (a pull-down menu, a tool
// bar) while that has the focus. supportList.current is the support object tracking the
// mouse.
class UIW_WINDOW : public UI_WINDOW_OBJECT, public UI_LINKED_LIST
{
public:
    // [SECTION] Construction
    // supportObject, when given, gets OBJF_SUPPORT and is added.
    UIW_WINDOW(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
               std::uint16_t flags, std::uint16_t advancedFlags, std::int16_t helpContext = 0,
               UI_WINDOW_OBJECT *supportObject = nullptr);
    // The persistent constructor (window_store.cpp): an empty window (0, 0, 40, 10) that
    // then reads its record from object, or, given a name and no object, the window of
    // that name from its resource file. A failed read leaves OBJS_READ_ERROR in the
    // status; what was read before the failure stays in the window.
    UIW_WINDOW(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
               UI_ITEM *objectTable, UI_ITEM *userTable);
    // The delta constructor (window_delta.cpp): the window of that name read with the
    // delta of a language (ReadDelta). The display's mini-cell ratios are as before.
    UIW_WINDOW(const TRV_ICHAR *name, const TRV_ICHAR *deltaName, const TRV_ICHAR *language,
               TRV_STORAGE_VIEW *file, TRV_STORAGE_VIEW *deltaFile, UI_ITEM *objectTable, UI_ITEM *userTable);
    // Releases the language and deletes the free rectangles, every support object and
    // every child, in that order, while the window is still whole. Nothing is hidden
    // first.
    ~UIW_WINDOW() override;

    // The class's creator for object tables and for loads by name: the persistent
    // constructor. Null when the window cannot be allocated.
    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations of the window object
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_WINDOW. See window_query.cpp for the requests.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // Draws the window's own frame (where the window draws it) and fills the free client
    // rectangles inside the event's area with its palette; the members draw themselves.
    // 0.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    // Handles the window's own codes and routes the rest to its support objects and
    // children; see window_event.cpp.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // Gives object its region and clip region from the free client rectangles (a window
    // without parent, or a temporary one, places itself at its relativeRegion).
    void PlaceChild(UI_WINDOW_OBJECT *object) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The window's record (window_store.cpp): the window-object record, the count of
    // members, each support object and then each child behind its class id, windowFlags
    // and the compare-function name. Given a name and no object, the record of the
    // window of that name, behind the display's four mini-cell ratios, in directory
    // "~UIW_WINDOW" (or the name's object path) of the resource file (opened here from
    // "<directory>/<file>.dat" when no file is given). Null tables are the statics.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    // The same record. Stored by name, the window takes the object's name as its string
    // id, and a resource file opened here is committed only when everything was written.
    // A window without parent and with a string id also writes what the source generator
    // reads: "~UI_HPP~<stringId>" and "~UI_CPP~<stringId>" with "OBJECTID",
    // "USER_FUNCTION" and "COMPARE_FUNCTION".
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] Language variants (window_delta.cpp)
    // A variant is the window's record stored as a delta against the base record: in
    // deltaFile under "~TRV_DELTA~<language>~UIW_WINDOW~<object>" (language null: the
    // default language and locale, "<language>_<locale>", else the language alone), or,
    // with no deltaFile, in a file of its own beside the base file, named like it with
    // the extension ".<language>", under "UIW_WINDOW~<object>". The object is named
    // after deltaName (null: name).
    // Reads the window named name from file with its variant; without a variant, the
    // base window alone. A missing base sets OBJS_READ_ERROR.
    void ReadDelta(const TRV_ICHAR *name, const TRV_ICHAR *deltaName, const TRV_ICHAR *language,
                   TRV_STORAGE_VIEW *file, TRV_STORAGE_VIEW *deltaFile, UI_ITEM *objectTable,
                   UI_ITEM *userTable);
    // Stores the window as a variant of the base window named name in file; nothing when
    // the base cannot be found. withLocale: a variant of the default language also names
    // the default locale. A file of its own is committed only when everything was
    // written. True when the variant was written whole.
    bool WriteDelta(const TRV_ICHAR *name, const TRV_ICHAR *deltaName, const TRV_ICHAR *language,
                    TRV_STORAGE_VIEW *file, TRV_STORAGE *deltaFile, UI_ITEM *objectTable, UI_ITEM *userTable,
                    bool withLocale = false);

    // [SECTION] Virtual operations that only windows have, in slot order
    // The scroll requests; it may change the event it is given.
    virtual EVENT_TYPE HandleScroll(UI_EVENT &event);
    // Adds a support object or a child, or makes one that is already here current.
    // The object; null for null. Pre: the object is in no other window's list.
    virtual UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *object);
    // Detaches and deletes every child and forgets the default button; support objects
    // stay. Also what the child list's DeleteAll does.
    void DeleteAll() override;
    // Takes a child or support object out without deleting it. The element that followed
    // it in its list; an object in neither list is left alone and gives its next link.
    virtual UI_WINDOW_OBJECT *RemoveObject(UI_WINDOW_OBJECT *object);

    // [SECTION] Helpers
    // The compare function of WINF_SORTED windows, by the children's texts
    // (QUERY_GET_TEXT): an object without text sorts before every other.
    static std::int16_t CompareText(UI_LIST_NODE *existing, UI_LIST_NODE *node);
    // With keep (null: the current child) selected and no WINF_MULTI_SELECT, every other
    // selected child loses OBJS_SELECTED and is repainted.
    void ClearSelection(UI_WINDOW_OBJECT *keep);
    // Sends every child SYS_DETACH.
    void HideChildren();
    // For ID_WINDOW, a window marked OBJS_REDRAW (on the screen) is set up, attached and
    // repainted again, so that changed flags take effect at once.
    void ApplySettings(std::int16_t classId);
    // ORs bits into the status of object and of each of its ancestors.
    static void PropagateStatus(UI_WINDOW_OBJECT *object, std::uint16_t bits);
    // Rebuilds the free client rectangles from the window's region (far off the screen
    // while minimized) and places every support object, then every child, by passing it
    // event (SYS_ATTACH or SYS_RELAYOUT); frames and full-region objects take their part
    // of the client area out. Pre: the window has placed itself.
    void LayOutObjects(const UI_EVENT &event);
    // The client rectangle: the first free rectangle, or the region when there is none.
    UI_RECT ClientRegion() const;
    // After the display changed, for a window without parent that is set up for the new
    // one (the desktop asks its windows from the back): a minimized window's icon takes
    // a place along the bottom again, as when the window was minimized, beside the icons
    // of the windows behind it; any other window that passes the screen's right or bottom
    // edge moves back inside, as far as its size lets it (its size stays). A maximized
    // window already fills the new screen. The place a maximized or minimized window is
    // restored to moves back inside too, and an icon's place kept for the next minimize
    // is found again then. What the window draws outside its place (FrameOutside) keeps
    // to the screen too.
    void KeepOnScreen();
    // The cells a window draws beyond its own place on each side (left, top, right,
    // bottom): none but for a window that frames itself outside it.
    virtual UI_RECT FrameOutside() const { return {}; }

    // [SECTION] Fields, in declaration order
    std::uint16_t windowFlags = 0; // WINF_
    UI_LINKED_LIST supportList;    // owned, in the order added
    // The scrolled client area in client coordinates: left and top are the offset added
    // to every child's position (0 or negative when scrolled), right and bottom its far
    // edges.
    UI_RECT scrollRegion = {0, 0, 0, 0};
    // The free rectangles of the client area, in display coordinates: what support
    // objects and full-region children have not taken.
    UI_RECT_LIST clientRects;
    UI_WINDOW_OBJECT *verticalScrollBar = nullptr;   // registered by the bar, not owned apart
    UI_WINDOW_OBJECT *horizontalScrollBar = nullptr; // from the support list
    UI_SCROLL_STATE horizontalScroll = {0, 0, 0, 0, 0};
    UI_SCROLL_STATE verticalScroll = {0, 0, 0, 0, 0};
    TRV_ICHAR *compareFunctionName = nullptr;  // owned; the user-table name of compareFunction
    UI_WINDOW_OBJECT *defaultButton = nullptr; // gets ACT_ACTIVATE when Enter is not used
    TRV_LANGUAGE *language = nullptr;          // "UIW_WINDOW" texts, obtained from the manager
    UI_WINDOW_OBJECT *minimizeIcon = nullptr;  // shown while minimized; in the support list
    UI_RECT restoreRegion = {0, 0, 0, 0};      // relativeRegion before minimize or maximize

    // [SECTION] Statics
    static const TRV_ICHAR _className[];

protected:
    // [SECTION] A window read in two steps (window_store.cpp)
    // The persistent constructor by name for a window that, until more of it is needed,
    // shows no more than its first members (its frame: border, frame buttons, title,
    // minimize icon): the record is read up to the first member whose class id firstPart
    // refuses, and ReadRest reads the rest of it later; without firstPart, the whole
    // record at once. Classes that append fields of their own to the record are not read
    // so.
    using UI_CLASS_TEST = bool (*)(std::int16_t classId);
    UIW_WINDOW(UI_CLASS_TEST firstPart, const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, UI_ITEM *objectTable,
               UI_ITEM *userTable);
    // Whether members of the record are still to be read.
    bool RestToRead() const { return restOfRecord != nullptr; }
    // Reads them from the file given at construction (still open), with the same tables and
    // mini-cell ratios, then the end of the record, so that the window is as the whole read
    // would have made it; a failure sets OBJS_READ_ERROR. Nothing when nothing is left.
    // Members join a window on the screen without being set up: the caller sets the
    // window up again.
    void ReadRest();

    // The fields a class derived from the window appends to its record, read or written
    // in the stored object the record is in: the one given, or the one that a load or
    // store by name opens (and closes, or commits, after them). A reader runs only when
    // the window's own record was read whole.
    using UI_FIELDS_READER = std::function<void(TRV_STORED_OBJECT_VIEW &)>;
    using UI_FIELDS_WRITER = std::function<void(TRV_STORED_OBJECT &)>;
    // With firstPart, a window read by name is read in two steps (ReadRest), and readFields
    // is not run.
    void ReadWindowRecord(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                          UI_ITEM *objectTable, UI_ITEM *userTable, const UI_FIELDS_READER &readFields,
                          UI_CLASS_TEST firstPart = nullptr);
    void WriteWindowRecord(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                           UI_ITEM *objectTable, UI_ITEM *userTable, const UI_FIELDS_WRITER &writeFields);

private:
    // The window-level initialisation (QUERY_INIT_CLASS).
    void InitializeClass(std::int16_t classId);
    // QUERY_LOAD_LANGUAGE.
    void LoadLanguage();
    // Making an object that is already here current (the fourth step of AddObject).
    void MakeCurrent(UI_WINDOW_OBJECT *object);
    // Query 1 and 2 over the tree.
    void *FindObject(std::int16_t request, void *data);
    // Sends request to every support object, then every child.
    void QueryMembers(std::int16_t request, void *data);
    // The child list's current as a window object.
    UI_WINDOW_OBJECT *CurrentObject() const;
    // window_store.cpp: the record without the ratios, and the objects of the source
    // generator.
    void ReadRecord(TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                    UI_ITEM *userTable, UI_CLASS_TEST firstPart = nullptr);
    // The members of the record from the one at index on (count in all), then its end.
    // With firstPart, the read stops before the first member it refuses: false then, with
    // the index of that member.
    bool ReadMembers(TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                     UI_ITEM *userTable, std::int16_t &index, std::int16_t count, UI_CLASS_TEST firstPart);
    // The persistent constructor's read, of the whole record or of its first part.
    void ReadPersistent(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                        UI_ITEM *objectTable, UI_ITEM *userTable, UI_CLASS_TEST firstPart);
    // Where the read of a window read in two steps stopped; owned.
    UI_RECORD_REST *restOfRecord = nullptr;
    void WriteRecord(TRV_STORAGE *file, TRV_STORED_OBJECT *object, UI_ITEM *objectTable, UI_ITEM *userTable);
    void WriteSourceObjects(TRV_STORAGE *file, const UI_ITEM *objectTable);

    // Pieces of HandleEvent; each answers the code HandleEvent returns.
    // window_event.cpp
    EVENT_TYPE SetUp(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Attach(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE DefineArea(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE NewScreen(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Repaint(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Scroll(const UI_EVENT &event, EVENT_TYPE ccode);
    // Whether a support object is the window's border, which on the text display draws
    // the shadow in the window's last column and line.
    bool HasBorder() const;
    // Sends the window itself event while OBJS_IN_CALLBACK holds, so that the state it
    // applies is not drawn.
    void SendQuietly(const UI_EVENT &event);
    // window_state.cpp: minimize, maximize, restore, move and size, and the commands of
    // a container for its child windows.
    EVENT_TYPE ChangeState(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Minimize();
    EVENT_TYPE Maximize();
    EVENT_TYPE Restore();
    EVENT_TYPE MoveSize(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE ChildCommand(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE CloseChild(EVENT_TYPE ccode);
    EVENT_TYPE NextChild(EVENT_TYPE ccode);
    // Places a new minimize icon along the bottom of the area the icons share, beside
    // the icons of the other minimized windows; behindOnly: of those behind this one
    // only (the icons laid out again from the back).
    UI_RECT IconPlace(const UI_WINDOW_OBJECT &icon, bool behindOnly = false) const;
    // The minimized windows whose icons hold the places a new icon keeps clear of.
    std::vector<const UI_WINDOW_OBJECT *> OtherIcons(bool behindOnly = false) const;
    // Shows the change of state; before is the region the window had.
    void ShowChange(const UI_RECT &before);
    // After minimizing: the next window that can take the focus gets it.
    void PassFocus();
    // In a container: the minimized child window goes behind every child window that is
    // not, as an icon on the desktop does, and the open ones over its icon are drawn again.
    void PutBehindOpenChildren(UI_WINDOW_OBJECT *child);
    // SYS_ATTACH and SYS_RELAYOUT while minimized.
    EVENT_TYPE AttachMinimized(const UI_EVENT &event, EVENT_TYPE ccode);
    // window_draw.cpp: the drawing states SYS_SHOW_CURRENT, SYS_SHOW_ACTIVE,
    // SYS_SHOW_INACTIVE and SYS_LOSE_CURRENT.
    EVENT_TYPE ShowState(const UI_EVENT &event, EVENT_TYPE ccode);
    // window_route.cpp
    EVENT_TYPE RouteMouse(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE MoveFocus(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE MoveToEnd(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Activate(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE MenuKey(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Help(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE RawKey(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE HotKey(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE DragOver(const UI_EVENT &event, EVENT_TYPE ccode);
    // Every other code: the current child's answer (the front child window's for the
    // commands of a container), SYS_NONE without one or while minimized.
    EVENT_TYPE Forward(const UI_EVENT &event, EVENT_TYPE ccode);
    // Makes object current with AddObject while flag (WINF_MOVING_FORWARD or
    // WINF_MOVING_BACKWARD) is set.
    void MakeCurrentMoving(UI_WINDOW_OBJECT *object, std::uint16_t flag);
};
