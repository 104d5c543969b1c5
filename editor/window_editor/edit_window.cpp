// The edit window: its tables, construction, Query, storing and the dispatch of its
// events.
//
// Sections:
//   Statics        the command table, the event map, the accepted classes
//   Construction
//   Query
//   Storing        ReadObject, WriteObject
//   HandleEvent    the dispatch and the events of the children
#include "editor/window_editor/edit_window.hpp"

#include "editor/shell/service_manager.hpp"
#include "editor/window_editor/edit_group.hpp"
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "foundation/errors.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/text/char_class.hpp"
#include "kernel/event/event_map.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/minicell_ratios.hpp"
#include "kernel/window/window_places.hpp"
#include "kernel/window/window_manager.hpp"

#include <new>
#include <vector>

namespace
{

UI_WINDOW_OBJECT *Object(UI_LIST_NODE *node)
{
    return static_cast<UI_WINDOW_OBJECT *>(node);
}

// The letter an Alt key stands for in the window's hot-key map, lower case; 0 for any
// other key.
TRV_ICHAR AltLetter(const UIW_WINDOW &window, const UI_EVENT &event)
{
    if (!(event.detail.keyInfo.shiftState & SHIFT_STATE_ALT)) return 0;
    const std::int16_t *ids = window.objectIds;
    const EVENT_TYPE code =
        EventMapLookup(window.hotKeyMap ? window.hotKeyMap : UI_WINDOW_OBJECT::defaultHotKeyMap, event, ids[0],
                       ids[1], ids[2], ids[3], ids[4]);
    return code == event.eventType || code <= 0 ? 0 : ToLowerChar(static_cast<TRV_ICHAR>(code));
}

void Move(UI_WINDOW_OBJECT &object, int dx, int dy)
{
    UI_RECT &r = object.relativeRegion;
    r = {static_cast<std::int16_t>(r.left + dx), static_cast<std::int16_t>(r.top + dy),
         static_cast<std::int16_t>(r.right + dx), static_cast<std::int16_t>(r.bottom + dy)};
}

} // namespace

// ---------------------------------------------------------------------------------------
// Statics
// ---------------------------------------------------------------------------------------

const TWB_COMMAND_ENTRY TWB_EDIT_MODE_WINDOW::_editWindowCommands[] = {
    {TWB_CMD_EDIT_OBJECT, TWB_Command(&TWB_EDIT_MODE_WINDOW::EditObject), 0, 0},
    {TWB_CMD_EDIT_CUT, TWB_Command(&TWB_EDIT_MODE_WINDOW::CutObject), 0, 0},
    {TWB_CMD_EDIT_COPY, TWB_Command(&TWB_EDIT_MODE_WINDOW::CopyObject), 0, 0},
    {TWB_CMD_EDIT_PASTE, TWB_Command(&TWB_EDIT_MODE_WINDOW::PasteObject), 0, 0},
    {TWB_CMD_EDIT_DELETE, TWB_Command(&TWB_EDIT_MODE_WINDOW::DeleteObject), 0, 0},
    {TWB_CMD_EDIT_MOVE, TWB_Command(&TWB_EDIT_MODE_WINDOW::MoveObject), 0, 0},
    {TWB_CMD_EDIT_SIZE, TWB_Command(&TWB_EDIT_MODE_WINDOW::SizeObject), 0, 0},
    {TWB_CMD_EDIT_GROUP, TWB_Command(&TWB_EDIT_MODE_WINDOW::GroupObjects), 0, 0},
    {TWB_CMD_EDIT_UNGROUP, TWB_Command(&TWB_EDIT_MODE_WINDOW::UngroupObjects), 0, 0},
    {0, nullptr, 0, 0},
};

// Mouse raw codes: (buttons | changed buttons << 4) << 8 | shift keys; 0x04 is Ctrl. The
// rows of the window object apply to a band started by Ctrl + press, those of the window
// to one started by the menu command.
const UI_EVENT_BINDING TWB_EDIT_MODE_WINDOW::_editEventMap[] = {
    {ID_WINDOW_OBJECT, TWB_EVENT_BAND_BEGIN, DEV_MOUSE, 0x1104, 0},
    {ID_WINDOW_OBJECT, TWB_EVENT_BAND_DRAG, DEV_MOUSE, 0x0104, 0},
    {ID_WINDOW_OBJECT, TWB_EVENT_BAND_END, DEV_MOUSE, 0x1004, 0},
    {ID_WINDOW_OBJECT, TWB_EVENT_BAND_BEGIN, DEV_MOUSE, 0x1104, 0},
    {ID_WINDOW, TWB_EVENT_BAND_BEGIN, DEV_MOUSE, 0x1100, 0},
    {ID_WINDOW, TWB_EVENT_BAND_BEGIN, DEV_MOUSE, 0x3300, 0}, // both buttons pressed together
    {ID_WINDOW, TWB_EVENT_BAND_DRAG, DEV_MOUSE, 0x0100, 0},
    {ID_WINDOW, TWB_EVENT_BAND_DRAG, DEV_MOUSE, 0x0300, 0},
    {ID_WINDOW, TWB_EVENT_BAND_END, DEV_MOUSE, 0x1000, 0},
    {ID_WINDOW, TWB_EVENT_BAND_END, DEV_MOUSE, 0x1200, 0}, // released while the right is held
    {ID_END, 0, 0, 0, 0},
};

const std::int16_t TWB_EDIT_MODE_WINDOW::_editWindowChildren[] = {
    ID_STRING,         ID_FORMATTED_STRING, ID_TEXT,       ID_DATE,
    ID_TIME,           ID_BIGNUM,           ID_INTEGER,    ID_REAL,
    ID_BUTTON,         ID_RADIO_BUTTON,     ID_CHECK_BOX,  ID_SCROLL_BAR,
    ID_HZ_SCROLL_BAR,  ID_VT_SCROLL_BAR,    ID_COMBO_BOX,  ID_SPIN_CONTROL,
    ID_HZ_LIST,        ID_VT_LIST,          ID_TOOL_BAR,   ID_STATUS_BAR,
    ID_PULL_DOWN_MENU, ID_PULL_DOWN_ITEM,   ID_PROMPT,     ID_GROUP,
    ID_ICON,           ID_NOTEBOOK,         ID_TABLE,      ID_WINDOW,
    ID_DERIVED_OBJECT, ID_GEOMETRY_MANAGER, ID_EDIT_GROUP, ID_END};

// A page has no bars, no menu and no selection group of its own.
const std::int16_t TWB_EDIT_MODE_WINDOW::_editPageChildren[] = {
    ID_STRING,         ID_FORMATTED_STRING, ID_TEXT,      ID_DATE,
    ID_TIME,           ID_BIGNUM,           ID_INTEGER,   ID_REAL,
    ID_BUTTON,         ID_RADIO_BUTTON,     ID_CHECK_BOX, ID_SCROLL_BAR,
    ID_HZ_SCROLL_BAR,  ID_VT_SCROLL_BAR,    ID_COMBO_BOX, ID_SPIN_CONTROL,
    ID_HZ_LIST,        ID_VT_LIST,          ID_PROMPT,    ID_GROUP,
    ID_ICON,           ID_NOTEBOOK,         ID_TABLE,     ID_WINDOW,
    ID_DERIVED_OBJECT, ID_GEOMETRY_MANAGER, ID_END};

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

TWB_EDIT_MODE_WINDOW::TWB_EDIT_MODE_WINDOW(std::int16_t left, std::int16_t top, std::int16_t width,
                                           std::int16_t height, std::uint16_t flags,
                                           std::uint16_t advancedFlags, std::int16_t helpContext,
                                           UI_WINDOW_OBJECT *supportObject)
    : UIW_WINDOW(left, top, width, height, flags, advancedFlags, helpContext, supportObject)
{
    InitializeClass();
    if (_serviceManager) SetStringId(_serviceManager->DefaultObjectName());
    numberId = 1;
    const TRV_ICHAR *title = _serviceManager ? _serviceManager->DefaultTitleText() : u"";
    for (UI_WINDOW_OBJECT *frame :
         {static_cast<UI_WINDOW_OBJECT *>(new (std::nothrow) TWB_EDIT_MODE_BORDER(std::uint16_t{0})),
          static_cast<UI_WINDOW_OBJECT *>(new (std::nothrow) TWB_EDIT_MODE_MAXIMIZE_BUTTON()),
          static_cast<UI_WINDOW_OBJECT *>(new (std::nothrow) TWB_EDIT_MODE_MINIMIZE_BUTTON()),
          static_cast<UI_WINDOW_OBJECT *>(new (std::nothrow) TWB_EDIT_MODE_SYSTEM_BUTTON(SYF_STANDARD_MENU)),
          static_cast<UI_WINDOW_OBJECT *>(new (std::nothrow)
                                              TWB_EDIT_MODE_TITLE(title, OBJF_CENTER | OBJF_BORDER))})
        if (frame) AddObject(frame);
    EnterEditMode();
}

TWB_EDIT_MODE_WINDOW::TWB_EDIT_MODE_WINDOW(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                           TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                           UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 20, 6, 0, 0)
{
    // The name every service gives its message table (TWB_SERVICE_MANAGER::MessageTableName).
    messageTable.ReadMessageTable(u"MSG_TABLE", TWB_WindowEditorFile());
    if (!objectTable) objectTable = _editObjectTable;
    if (!userTable) userTable = _editUserTable;
    // A window read by name sees the ratios it was laid out with; the display keeps its own.
    const bool byName = name && !object;
    const UI_MINICELL_RATIOS saved = UI_MINICELL_RATIOS::OfDisplay();
    ReadObject(name, file, object, objectTable, userTable);
    // The initialisation starts the status afresh: a failed load must still show.
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    InitializeClass();
    status |= failed;
    if (byName) saved.ApplyToDisplay();
    EnterEditMode();
}

TWB_EDIT_MODE_WINDOW::~TWB_EDIT_MODE_WINDOW()
{
    if (goneFlag) *goneFlag = true;
    // The object editors on the window or its objects close before they go.
    TWB_ObjectGoing(this);
    if (editGroup && !TWB_InList(*this, editGroup)) delete editGroup;
    editGroup = nullptr;
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_WINDOW::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                            TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                            UI_ITEM *userTable)
{
    if (_testMode) return new (std::nothrow) UIW_WINDOW(name, file, object, objectTable, userTable);
    if (file) return new (std::nothrow) TWB_EDIT_MODE_WINDOW(name, file, object, objectTable, userTable);
    auto *window = new (std::nothrow) TWB_EDIT_MODE_WINDOW(0, 0, 20, 5, 0, 0, 0, nullptr);
    if (window) window->windowFlags |= WINF_MULTI_SELECT;
    return window;
}

void TWB_EDIT_MODE_WINDOW::PlaceChild(UI_WINDOW_OBJECT *object)
{
    UIW_WINDOW::PlaceChild(object);
    if (object != this) return;
    // The border gives up the outer cells of what the library places it on for the frame
    // (TWB_EDIT_MODE_BORDER::HandleEvent): the shadow goes one cell further out.
    const UI_RECT outside = FrameOutside();
    if (!outside.left && !outside.right && !outside.bottom) return;
    region.left -= outside.left;
    region.right += outside.right;
    region.bottom += outside.bottom;
    clipRegion = region;
}

UI_RECT TWB_EDIT_MODE_WINDOW::FrameOutside() const
{
    // A minimized window shows its icon alone.
    if (parent || (status & OBJS_MINIMIZED)) return {};
    for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
    {
        const auto *border = dynamic_cast<const TWB_EDIT_MODE_BORDER *>(Object(node));
        if (border && border->DrawsFrame()) return {1, 0, 1, 1};
    }
    return {};
}

UI_OBJECT_CREATOR TWB_EDIT_MODE_WINDOW::Factory() const
{
    return &TWB_EDIT_MODE_WINDOW::New;
}

void TWB_EDIT_MODE_WINDOW::InitializeClass()
{
    currentObject = this;
    windowEditor = TWB_FindService(ID_WINDOW_EDITOR);
    storageService = TWB_FindService(ID_STORAGE_SERVICE);
    if (!editGroup) editGroup = new (std::nothrow) TWB_EDIT_GROUP;
}

void TWB_EDIT_MODE_WINDOW::EnterEditMode()
{
    status |= OBJS_EDIT_MODE;
    parkedAdvancedFlags = advancedFlags;
    advancedFlags = OBJA_DROP_TARGET | OBJA_NO_CLOSE;
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void *TWB_EDIT_MODE_WINDOW::Query(std::int16_t request, void *data, std::int16_t objectId)
{
    switch (request)
    {
    case QUERY_INIT_CLASS:
        // The constructors run the levels below themselves.
        InitializeClass();
        return data;
    case TWB_QUERY_SELECT_OBJECT:
    case TWB_QUERY_CLEAR_OBJECT:
        if (windowEditor)
            windowEditor->Query(request, data            ? data
                                         : currentObject ? static_cast<void *>(currentObject)
                                                         : this);
        return data;
    case TWB_QUERY_ALLOWED_CHILDREN:
        if (data)
            *static_cast<const std::int16_t **>(data) =
                parent && parent->IsKindOf(ID_NOTEBOOK) ? _editPageChildren : _editWindowChildren;
        return data;
    default:
        return UIW_WINDOW::Query(request, data, objectId);
    }
}

// ---------------------------------------------------------------------------------------
// Storing
// ---------------------------------------------------------------------------------------

TRV_STORAGE_VIEW *TWB_EDIT_MODE_WINDOW::OpenResourceFile() const
{
    // Looked up afresh: the loading constructor reads before the partners are kept.
    UIW_WINDOW *storage = storageService ? storageService : TWB_FindService(ID_STORAGE_SERVICE);
    TRV_STORAGE *file = nullptr;
    if (storage) storage->Query(TWB_QUERY_GET_FILE, &file);
    return file;
}

// Only a window read by name from the open resource file has a variant in the delta file:
// a copy read back from a scratch storage, a test storage or a nested window's record is
// read as it was written.
void TWB_EDIT_MODE_WINDOW::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                      TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                      UI_ITEM *userTable)
{
    // The variants of a window deleted since the last save belong to that window alone.
    if (_deltaFile && name && !object && file && file == OpenResourceFile() && !TWB_VariantsDropped(name))
        ReadDelta(name, name, nullptr, file, _deltaFile, objectTable, userTable);
    else
        UIW_WINDOW::ReadObject(name, file, object, objectTable, userTable);
}

// The same rule for storing: only a store into the open resource file renames the window
// or goes to the delta file, so that copies, pastes and test runs read back what they
// wrote and neither the original window nor the user's delta file changes.
void TWB_EDIT_MODE_WINDOW::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                                       UI_ITEM *objectTable, UI_ITEM *userTable)
{
    if (!objectTable) objectTable = _editObjectTable;
    if (!userTable) userTable = _editUserTable;
    const bool toOpenFile = file && static_cast<TRV_STORAGE_VIEW *>(file) == OpenResourceFile();
    // Into the open file the window goes under the name it takes, which a string id may
    // cut short, so that its next store replaces it and leaves no copy under the name.
    if (name && toOpenFile) SetStringId(name);
    const TRV_ICHAR *storeName = name && !toOpenFile ? name : stringId;
    // A window without parent stores its region: the place it has in an application,
    // which is its relative region, without the frame PlaceChild takes in.
    const UI_RECT shown = region;
    if (!parent) region = relativeRegion;

    // The members of the selection group are stored as children of the window, in its
    // coordinates; afterwards the group and the window are as they were.
    const bool grouped = editGroup && TWB_InList(*this, editGroup);
    std::vector<UI_WINDOW_OBJECT *> members;
    UI_LIST_NODE *const windowCurrent = current;
    UI_LIST_NODE *groupCurrent = nullptr, *afterGroup = nullptr;
    int dx = 0, dy = 0;
    if (grouped)
    {
        groupCurrent = editGroup->current;
        afterGroup = editGroup->next;
        dx = editGroup->relativeRegion.left;
        dy = editGroup->relativeRegion.top;
        while (UI_WINDOW_OBJECT *member = Object(editGroup->first))
        {
            editGroup->Unlink(member);
            Move(*member, dx, dy);
            member->parent = this;
            InsertSorted(member);
            members.push_back(member);
        }
        Unlink(editGroup);
    }

    if (toOpenFile && _deltaFile && !object)
    {
        // A variant that is not written (the open file holds no window of the name to be
        // its base, or the delta file failed) is a store that failed: the caller tells by
        // the open file's error and keeps the window with its changes.
        _deltaFile->error = 0;
        // The first variant of a new window of a deleted one's name: the old variants go.
        if (TWB_VariantsDropped(storeName) && UI_STORED_WINDOW(storeName, file).object)
            TWB_DeleteDroppedVariantsOf(storeName);
        const bool stored =
            WriteDelta(storeName, storeName, nullptr, file, _deltaFile, objectTable, userTable) &&
            _deltaFile->Commit(0) == 0;
        if (!stored) file->error = _deltaFile->error ? _deltaFile->error : static_cast<int>(TRV_ENOENT);
        _deltaFile->error = 0;
    }
    else
        UIW_WINDOW::WriteObject(storeName, file, object, objectTable, userTable);

    if (grouped)
    {
        for (UI_WINDOW_OBJECT *member : members)
        {
            Unlink(member);
            Move(*member, -dx, -dy);
            member->parent = editGroup;
            editGroup->InsertBefore(nullptr, member);
        }
        InsertBefore(afterGroup, editGroup);
        editGroup->current = groupCurrent;
        current = windowCurrent;
    }
    region = shown;
}

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_EDIT_MODE_WINDOW::HandleEvent(const UI_EVENT &event)
{
    bool handled = false;
    const EVENT_TYPE answer = TWB_DispatchCommand(this, _editWindowCommands, event, handled);
    if (handled) return answer;
    if (EditorMenuKey(event)) return event.eventType;

    // Only the rows of Ctrl + mouse apply here; the event passed on is the one that came.
    EVENT_TYPE ccode = event.eventType;
    if (RawEventType(event) == DEV_MOUSE)
        ccode = EventMapLookup(_editEventMap, event, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT,
                               ID_WINDOW_OBJECT, ID_WINDOW_OBJECT);
    switch (ccode)
    {
    case TWB_EVENT_SELECT_OBJECT:
        return SelectObject(event);
    case TWB_EVENT_EDIT_OBJECT:
        return OpenObjectEditor(event);
    case TWB_EVENT_PLACE_OBJECT:
        return PlaceObject(event);
    case TWB_CMD_HELP:
        return ShowHelp(event);
    case TWB_EVENT_BAND_BEGIN:
        return BandBegin(event);
    case SYS_DRAG_MOVE:
    case SYS_DRAG_COPY:
    case SYS_DRAG_EITHER:
    {
        const std::int16_t *allowed = nullptr;
        Query(TWB_QUERY_ALLOWED_CHILDREN, &allowed);
        return TWB_OBJECT_EDITOR::DragOver(this, allowed);
    }
    case SYS_DROP_MOVE:
    case SYS_DROP_COPY:
    case SYS_DROP_EITHER:
    {
        const std::int16_t *allowed = nullptr;
        Query(TWB_QUERY_ALLOWED_CHILDREN, &allowed);
        return TWB_OBJECT_EDITOR::Drop(this, allowed, event);
    }
    case SYS_ADD_OBJECT:
        return AcceptObject(event);
    case SYS_REMOVE_OBJECT:
        return RemoveMember(event);
    case SYS_SHOW_CURRENT:
    {
        const EVENT_TYPE shown = UIW_WINDOW::HandleEvent(event);
        Query(TWB_QUERY_SELECT_OBJECT, nullptr);
        if (helpSystem) helpSystem->SetHelpFile(TWB_WindowEditorFile(), 0);
        return shown;
    }
    case SYS_CLOSE:
        // The desktop keeps an edited window (its advanced flags hold OBJA_NO_CLOSE):
        // closed, it goes as Resource Close takes it, after the question whether to
        // store it.
        if (!parent && windowEditor) return windowEditor->HandleEvent(UI_EVENT(TWB_CMD_RESOURCE_CLOSE, 0));
        return UIW_WINDOW::HandleEvent(event);
    case SYS_DETACH:
    {
        const EVENT_TYPE detached = UIW_WINDOW::HandleEvent(event);
        // Once the exit is confirmed the window editor is going too.
        if (!_exitState && windowEditor) windowEditor->Query(TWB_QUERY_CLEAR_OBJECT, nullptr);
        return detached;
    }
    default:
    {
        // A key that moves the window's current child (Tab, Shift+Tab) takes the object
        // the commands act on with it, and the status line tells which it is; so does
        // an Alt key that chooses a child by its letter, also the child already current
        // (the first field of a window just loaded, the object just copied).
        const UI_LIST_NODE *before = current;
        const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
        const bool keyboard = RawEventType(event) == DEV_KEYBOARD;
        const TRV_ICHAR letter = keyboard && answer != SYS_NONE ? AltLetter(*this, event) : 0;
        if (keyboard && current &&
            (current != before || (letter && Object(current)->hotKey == letter && currentObject != current)))
        {
            currentObject = static_cast<UI_WINDOW_OBJECT *>(current);
            Query(TWB_QUERY_SELECT_OBJECT, currentObject);
        }
        return answer;
    }
    }
}

EVENT_TYPE TWB_EDIT_MODE_WINDOW::SelectObject(const UI_EVENT &event)
{
    // The commands always have an object to act on.
    if (auto *object = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload)) currentObject = object;
    Query(TWB_QUERY_SELECT_OBJECT, currentObject);
    return event.eventType;
}

const TRV_ICHAR *TWB_EDIT_MODE_WINDOW::EditorClassName(const UI_WINDOW_OBJECT *object)
{
    if (!object) return u"UI_WINDOW_OBJECT";
    if (const UI_ITEM *row = TWB_EditObjectRow(TWB_EditBaseClassId(object->objectId))) return row->text;
    return object->IsKindOf(ID_WINDOW) ? UIW_WINDOW::_className : UI_WINDOW_OBJECT::_className;
}

EVENT_TYPE TWB_EDIT_MODE_WINDOW::OpenObjectEditor(const UI_EVENT &event)
{
    if (auto *object = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload)) currentObject = object;
    if (!currentObject) return event.eventType;
    // A page is edited through its notebook.
    if (currentObject->parent && currentObject->parent->IsKindOf(ID_NOTEBOOK))
        currentObject = currentObject->parent;
    TWB_WaitPointer(true);
    TWB_OpenObjectEditor(EditorClassName(currentObject), currentObject);
    TWB_WaitPointer(false);
    return event.eventType;
}

EVENT_TYPE TWB_EDIT_MODE_WINDOW::ShowHelp(const UI_EVENT &event)
{
    const auto *object = static_cast<const UI_WINDOW_OBJECT *>(event.detail.payload);
    if (object && helpSystem) helpSystem->ShowHelp(windowManager, object->helpContext);
    return event.eventType;
}

// Ctrl + press: the press is handled as usual first, then the band replaces the selection.
EVENT_TYPE TWB_EDIT_MODE_WINDOW::BandBegin(const UI_EVENT &event)
{
    if (parent) return TWB_EVENT_BAND_BEGIN;
    UI_EVENT press = event;
    PlatformMapPosition(this, event, press.detail.point);
    const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
    const EVENT_TYPE ungrouped = UngroupObjects(press);
    const EVENT_TYPE grouped = GroupObjects(press);
    if (grouped == GROUP_WINDOW_GONE) return answer;
    if (ungrouped || grouped) Notify(SYS_REPAINT);
    return answer;
}

EVENT_TYPE TWB_EDIT_MODE_WINDOW::RemoveMember(const UI_EVENT &event)
{
    const auto *object = static_cast<const UI_WINDOW_OBJECT *>(event.detail.payload);
    if (!TWB_InList(supportList, object) && !TWB_InList(*this, object)) return -1;
    return UIW_WINDOW::HandleEvent(event);
}

bool TWB_EDIT_MODE_WINDOW::EditorMenuKey(const UI_EVENT &event)
{
    return !parent && TWB_ServiceMenuKey(windowEditor, event);
}

void TWB_EDIT_MODE_WINDOW::Notify(EVENT_TYPE type)
{
    HandleEvent(UI_EVENT(type, 0));
}
