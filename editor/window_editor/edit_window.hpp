// TWB_EDIT_MODE_WINDOW: the window being laid out in the window editor, and every page of
// an edited notebook. Its children are edit-mode objects (edit_mode/edit_mode_objects.hpp).
// It keeps the object the edit commands act on, carries out the Edit menu (object editor,
// cut, copy, paste, delete, move, size, group, ungroup) that the window editor forwards to
// it, answers the events its children post (select, edit, place), runs the rubber band
// into its selection group, decides which classes may be dropped or pasted into it, and
// stores itself through the edit-mode object table.
//
// What it asks of the window editor (search id ID_WINDOW_EDITOR), through Query:
//   TWB_QUERY_CREATE_OBJECT   a new object of the palette class (a left press placing one)
//   TWB_QUERY_TOGGLE_PALETTE  any other placing press
//   TWB_QUERY_SET_CLIPBOARD   takes a cut object or a copy (the editor owns it then)
//   TWB_QUERY_PASTE_COPY      a fresh copy of the clipboard object, or null
//   TWB_QUERY_SELECT_OBJECT   the current object changed (data: the object)
//   TWB_QUERY_CLEAR_OBJECT    the window went off the screen (data: null)
// and of the storage service (ID_STORAGE_SERVICE) the open resource file
// (TWB_QUERY_GET_FILE), the only file that stores go to the delta file for.
//
// Sections:
//   TWB_EDIT_MODE_WINDOW  construction, the overridden operations, the commands, fields,
//                         statics
//
// Sources: edit_window.cpp (construction, Query, storing, HandleEvent and the events of
// the children), edit_window_commands.cpp (the Edit commands, placing, pasting and the
// acceptance of new objects, the rubber band).
#pragma once

#include "editor/shell/service_protocol.hpp"
#include "foundation/i18n/language.hpp"
#include "kernel/event/event_map.hpp"
#include "kernel/window/window.hpp"

#include <cstdint>
#include <vector>

class TWB_EDIT_GROUP;
class UI_CONSTRAINT;

class TWB_EDIT_MODE_WINDOW : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // A new window: the window's constructor, a default string id
    // (TWB_SERVICE_MANAGER::DefaultObjectName), number id 1 (the counter of the number ids
    // its objects get), and an edit-mode border, maximize and minimize button, system
    // button and title.
    TWB_EDIT_MODE_WINDOW(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                         std::uint16_t flags, std::uint16_t advancedFlags, std::int16_t helpContext = 0,
                         UI_WINDOW_OBJECT *supportObject = nullptr);
    // A window read from file (by name, or from object); null tables are the edit-mode
    // ones. The window editor's message table is read from its resource file.
    TWB_EDIT_MODE_WINDOW(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                         UI_ITEM *objectTable, UI_ITEM *userTable);
    // Deletes the selection group unless it is a child (the child list deletes it then).
    ~TWB_EDIT_MODE_WINDOW() override;

    // The creator of the edit-mode table's window row: in test mode a plain UIW_WINDOW
    // read by the persistent constructor; with a file the loading constructor; else a new
    // window of 20 x 5 cells at 0,0 that selects several children (WINF_MULTI_SELECT).
    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Overridden operations
    // QUERY_INIT_CLASS: currentObject is the window, the two partners are found and the
    // selection group is made (this level only). TWB_QUERY_SELECT_OBJECT and
    // TWB_QUERY_CLEAR_OBJECT go to the window editor with the given object, else
    // currentObject, else the window. TWB_QUERY_ALLOWED_CHILDREN: the list of a notebook
    // page or of a window. The rest is the window's.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // The commands of _editWindowCommands, the events of the children and the rubber
    // band; a close of the window on the desktop (SYS_CLOSE) is the window editor's
    // Resource Close. See edit_window.cpp.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // The window's own place: on the text display a window without parent takes in,
    // around the place it has in an application, the frame its edit-mode border draws (a
    // column on either side, a line below), so that its client area and its objects stand
    // where the application shows them. Every other placement is the window's.
    void PlaceChild(UI_WINDOW_OBJECT *object) override;
    // That frame: a column on either side and a line below, or none.
    UI_RECT FrameOutside() const override;
    UI_OBJECT_CREATOR Factory() const override;
    // Read by name from the open resource file while the delta file is open: the window
    // with its variant from the delta file. Anything else: the window's record.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    // Stores the window (null tables: the edit-mode ones) at the place it has in an
    // application, with the members of a selection group as its own children. Stored by
    // name into the open resource file the name becomes the string id, and while the delta
    // file is open the window goes there as a variant and the delta file is committed.
    // Anywhere else (a scratch copy, a test storage) the window keeps its string id and is
    // stored as it is.
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] The commands (each takes the event; the event's code, or -1 with the
    // warning beep when refused)
    EVENT_TYPE EditObject(const UI_EVENT &event);   // TWB_EVENT_EDIT_OBJECT on currentObject
    EVENT_TYPE CutObject(const UI_EVENT &event);    // currentObject into the clipboard
    EVENT_TYPE CopyObject(const UI_EVENT &event);   // a copy of currentObject into the clipboard
    EVENT_TYPE PasteObject(const UI_EVENT &event);  // a copy of the clipboard into currentObject
    EVENT_TYPE DeleteObject(const UI_EVENT &event); // currentObject removed and deleted
    EVENT_TYPE MoveObject(const UI_EVENT &event);   // interactive move of currentObject
    EVENT_TYPE SizeObject(const UI_EVENT &event);   // interactive size of currentObject
    // The rubber band: the children it touches go into the selection group. 1 when the
    // group has members, else 0; Esc leaves the menu command's selection as it was.
    // GROUP_WINDOW_GONE when the window was closed and deleted while the band was
    // awaited (the desktop handles the keys meanwhile): nothing of it may be touched.
    EVENT_TYPE GroupObjects(const UI_EVENT &event);
    static constexpr EVENT_TYPE GROUP_WINDOW_GONE = -2;
    // The members of the selection group back into the window. 1 when there were any.
    EVENT_TYPE UngroupObjects(const UI_EVENT &event);

    // The class name the object editor is opened with for object: the edit-mode object
    // table's row of its class (a derived class: of its base), else "UIW_WINDOW" for a
    // window and "UI_WINDOW_OBJECT" for anything else.
    static const TRV_ICHAR *EditorClassName(const UI_WINDOW_OBJECT *object);

    // [SECTION] Fields, after the window's
    TRV_LANGUAGE messageTable;                 // the window editor's "MSG_TABLE", or empty
    UI_WINDOW_OBJECT *currentObject = nullptr; // what the commands act on; never deleted
    UIW_WINDOW *windowEditor = nullptr;        // ID_WINDOW_EDITOR
    TWB_EDIT_GROUP *editGroup = nullptr;       // owned while it is not a child
    UIW_WINDOW *storageService = nullptr;      // ID_STORAGE_SERVICE

    // [SECTION] Statics
    static const TWB_COMMAND_ENTRY _editWindowCommands[];
    static const UI_EVENT_BINDING _editEventMap[];
    // What a window and what a notebook page accept, each ended by ID_END.
    static const std::int16_t _editWindowChildren[];
    static const std::int16_t _editPageChildren[];

private:
    // [SECTION] edit_window.cpp
    void InitializeClass();
    // OBJS_EDIT_MODE; the advanced flags parked; OBJA_DROP_TARGET and OBJA_NO_CLOSE.
    void EnterEditMode();
    // The storage service's open resource file, or null.
    TRV_STORAGE_VIEW *OpenResourceFile() const;
    EVENT_TYPE SelectObject(const UI_EVENT &event);
    EVENT_TYPE OpenObjectEditor(const UI_EVENT &event);
    EVENT_TYPE ShowHelp(const UI_EVENT &event);
    EVENT_TYPE BandBegin(const UI_EVENT &event);
    EVENT_TYPE RemoveMember(const UI_EVENT &event);

    // [SECTION] edit_window_commands.cpp
    EVENT_TYPE PlaceObject(const UI_EVENT &event);
    // The acceptance of SYS_ADD_OBJECT.
    EVENT_TYPE AcceptObject(const UI_EVENT &event);
    // Adds the pasted selection group's members to the window's own group and offers it;
    // false, with nothing changed, in a window that a child fills (RoomFor).
    bool PasteGroup(UI_WINDOW_OBJECT *pasted);
    // Whether object is a container of the edit mode (it names the classes it takes).
    static bool TakesChildren(UI_WINDOW_OBJECT *object);
    // The object a new child of target goes to: target, or the child that fills target's
    // client area when target is an edit window with one.
    static UI_WINDOW_OBJECT *RoomFor(UI_WINDOW_OBJECT *target);
    // Moves a pasted copy off the place where another object of its window begins.
    void ShowAside(UI_WINDOW_OBJECT *copy);
    // Moves the selection group so that its members lie inside the client area.
    void FitSelectionInside();
    // Takes currentObject out of its parent for cut and delete: the object, or null when
    // refused. Its constraints go only once the parent has let it go.
    UI_WINDOW_OBJECT *TakeOutCurrent();
    // The first support object that is a pull-down menu, or null.
    UI_WINDOW_OBJECT *PullDownMenu() const;
    // The constraints of the geometry manager of window whose constrained object is
    // object, while object is still in the window.
    static std::vector<UI_CONSTRAINT *> ConstraintsOn(UI_WINDOW_OBJECT *window, UI_WINDOW_OBJECT *object);
    // Removes the constraints from their manager and deletes them.
    static void DeleteConstraints(const std::vector<UI_CONSTRAINT *> &constraints);
    // How the band ended: its rectangle when it was drawn, Esc, or the window's end.
    struct BAND
    {
        UI_RECT area = {-1, -1, -1, -1};
        bool drawn = false;
        bool cancelled = false;
        bool windowGone = false;
    };
    // The band, and the children it touches into the selection group.
    BAND TrackBand(const UI_EVENT &start);
    bool CancelsBand(const UI_EVENT &event) const;
    void GroupChildrenIn(const UI_RECT &band);
    // Sends the window itself a message without payload.
    void Notify(EVENT_TYPE type);
    // An Alt key that is the hot key of one of the window editor's menus brings the
    // window editor to the front and opens that menu: the edited window's own hot keys
    // mean nothing while it is being edited. Whether the key was taken.
    bool EditorMenuKey(const UI_EVENT &event);

    // Set while the band is tracked: the destructor marks it, for the band's loop.
    bool *goneFlag = nullptr;
};
