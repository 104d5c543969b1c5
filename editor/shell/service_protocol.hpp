// What every service of the editor shares: the search ids by which the services find each
// other through the service manager, the information requests (Query codes) and command
// events they exchange, the command table through which an editor dispatches its menu
// commands, the events every editor service answers alike, the title rule and the
// editor's shared statics.
//
// Sections:
//   Service ids           the search id each service keeps in objectId
//   Information requests  TWB_QUERY_ codes handed to a partner's Query
//   Command events        TWB_CMD_ and TWB_EVENT_ codes
//   Class tables          TWB_ClassRow
//   Command tables        TWB_COMMAND_ENTRY, TWB_JoinCommands and TWB_DispatchCommand
//   Service helpers       the shared events, the title rule
//   Statics               _serviceManager, _fileModified, _exitState
#pragma once

#include "kernel/event/event.hpp"
#include "kernel/window/item.hpp"
#include "kernel/window/window.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TRV_STORAGE;

class TRV_STORAGE_VIEW;
class TWB_SERVICE_MANAGER;
class UI_DESKTOP;

// ---------------------------------------------------------------------------------------
// Service ids
// ---------------------------------------------------------------------------------------

inline constexpr std::int16_t ID_SERVICE_MANAGER = 3000;
inline constexpr std::int16_t ID_STORAGE_SERVICE = 3100;
inline constexpr std::int16_t ID_DIRECTORY_SERVICE = 3101;
inline constexpr std::int16_t ID_WINDOW_EDITOR = 3200;
inline constexpr std::int16_t ID_OBJECT_EDITOR = 3202;
inline constexpr std::int16_t ID_IMAGE_EDITOR = 3205;
inline constexpr std::int16_t ID_IMAGE_WINDOW = 3206;
inline constexpr std::int16_t ID_DEFAULTS_EDITOR = 3210;
inline constexpr std::int16_t ID_DEFAULTS_WINDOW = 3211;
inline constexpr std::int16_t ID_HELP_EDITOR = 3225;
inline constexpr std::int16_t ID_HELP_WINDOW = 3226;
inline constexpr std::int16_t ID_MESSAGE_EDITOR = 3230;
// The kernel's ID_MESSAGE_WINDOW is the class id of its message window; the message
// editor's document window takes this name.
inline constexpr std::int16_t TWB_ID_MESSAGE_WINDOW = 3231;
inline constexpr std::int16_t ID_STRING_EDITOR = 3243;

// ---------------------------------------------------------------------------------------
// Information requests (the first argument of Query; the data is the second)
// ---------------------------------------------------------------------------------------

inline constexpr std::int16_t TWB_QUERY_GET_PAGE = 769;         // &i16 <- character page
inline constexpr std::int16_t TWB_QUERY_SET_PAGE = 770;         // &i16 -> page
inline constexpr std::int16_t TWB_QUERY_CREATE_OBJECT = 784;    // &object <- of the palette class
inline constexpr std::int16_t TWB_QUERY_TOGGLE_PALETTE = 785;   // swap selected and previous class
inline constexpr std::int16_t TWB_QUERY_CREATE_CLASS = 786;     // class name; <- new object
inline constexpr std::int16_t TWB_QUERY_SET_CLIPBOARD = 788;    // object becomes the clipboard
inline constexpr std::int16_t TWB_QUERY_PASTE_COPY = 789;       // &object <- copy of the clipboard
inline constexpr std::int16_t TWB_QUERY_HELP_CONTEXT = 832;     // &i16 <- next free help context
inline constexpr std::int16_t TWB_QUERY_SERVICE_BY_NAME = 6000; // 16-bit class name
inline constexpr std::int16_t TWB_QUERY_SERVICE_BY_ID = 6001;   // &i16 search id
inline constexpr std::int16_t TWB_QUERY_SET_REQUESTOR = 6002;   // object receiving the answers
inline constexpr std::int16_t TWB_QUERY_SET_REQUEST = 6003;     // &i16 request code
inline constexpr std::int16_t TWB_QUERY_SHOW = 6004;            // put the service on the desktop
inline constexpr std::int16_t TWB_QUERY_SELECT_OBJECT = 6005;   // object or document window, or null
inline constexpr std::int16_t TWB_QUERY_CLEAR_OBJECT = 6006;    // null: the object went away
inline constexpr std::int16_t TWB_QUERY_GET_TITLE = 6007;       // &text or null <- own title
inline constexpr std::int16_t TWB_QUERY_SET_FILTER = 6100;      // file pattern
inline constexpr std::int16_t TWB_QUERY_GET_FILE = 6300;        // &TRV_STORAGE* <- open file or null
inline constexpr std::int16_t TWB_QUERY_SET_FILE = 6301;        // TRV_STORAGE or null (new file)
inline constexpr std::int16_t TWB_QUERY_GET_REVISIONS = 6302;   // &i16
inline constexpr std::int16_t TWB_QUERY_SET_REVISIONS = 6303;   // &i16
inline constexpr std::int16_t TWB_QUERY_GET_WRITE_HPP = 6304;   // &i16
inline constexpr std::int16_t TWB_QUERY_SET_WRITE_HPP = 6305;   // &i16
inline constexpr std::int16_t TWB_QUERY_WRITE_HPP = 6306;     // help editor: &i16 <- cause, or null
inline constexpr std::int16_t TWB_QUERY_GET_WRITE_CPP = 6307; // &i16
inline constexpr std::int16_t TWB_QUERY_SET_WRITE_CPP = 6308; // &i16
inline constexpr std::int16_t TWB_QUERY_WRITE_CPP = 6309;
inline constexpr std::int16_t TWB_QUERY_SET_BROWSE_LOCK = 6310; // &i16
inline constexpr std::int16_t TWB_QUERY_GET_EXTENSION = 6311;   // &text
inline constexpr std::int16_t TWB_QUERY_SET_EXTENSION = 6312;   // text or null
inline constexpr std::int16_t TWB_QUERY_STORE_DOCUMENTS = 6313; // &i16 <- cause, or null
inline constexpr std::int16_t TWB_QUERY_NAMING_FIRST = 6314;    // <- the service, when one of its documents needs a name
inline constexpr std::int16_t TWB_QUERY_UNWRITTEN_EDITS = 6315; // <- the service, when a document holds edits not in the file
inline constexpr std::int16_t TWB_QUERY_SAVE_WAITING = 6316;    // service whose save waits for a document's name
inline constexpr std::int16_t TWB_QUERY_GET_COLOR = 6500;
inline constexpr std::int16_t TWB_QUERY_LEFT_COLOR = 6501;
inline constexpr std::int16_t TWB_QUERY_RIGHT_COLOR = 6502;
inline constexpr std::int16_t TWB_QUERY_SCREEN_COLOR = 6503;
inline constexpr std::int16_t TWB_QUERY_SET_LEFT_COLOR = 6504;
inline constexpr std::int16_t TWB_QUERY_SET_RIGHT_COLOR = 6505;
inline constexpr std::int16_t TWB_QUERY_SET_SCREEN_COLOR = 6506;
inline constexpr std::int16_t TWB_QUERY_TOOL = 6507;
inline constexpr std::int16_t TWB_QUERY_BRUSH_SIZE = 6508;
inline constexpr std::int16_t TWB_QUERY_GEOMETRY_PAGE = 7010;
inline constexpr std::int16_t TWB_QUERY_EDITED_OBJECT = 7011;
inline constexpr std::int16_t TWB_QUERY_ALLOWED_CHILDREN = 7012;
inline constexpr std::int16_t TWB_QUERY_OBJECT_RETITLED = 7013;
inline constexpr std::int16_t TWB_QUERY_OBJECT_REMOVED = 7014;

// ---------------------------------------------------------------------------------------
// Command events (TWB_EVENT_SELECT_OBJECT .. TWB_EVENT_PLACE_OBJECT are the kernel's)
// ---------------------------------------------------------------------------------------

inline constexpr EVENT_TYPE TWB_EVENT_PALETTE_CHOICE = 5003;
inline constexpr EVENT_TYPE TWB_CMD_OK = 6000;
inline constexpr EVENT_TYPE TWB_CMD_CANCEL = 6001;
inline constexpr EVENT_TYPE TWB_CMD_HELP = 6002; // payload: the object whose help is shown
inline constexpr EVENT_TYPE TWB_CMD_DOCUMENT_STORE = 6003;
inline constexpr EVENT_TYPE TWB_CMD_DOCUMENT_STORE_AS = 6004;
inline constexpr EVENT_TYPE TWB_CMD_DOCUMENT_CLOSE = 6005;
inline constexpr EVENT_TYPE TWB_EVENT_CHARACTER_MAP = 6006;
inline constexpr EVENT_TYPE TWB_CMD_EDIT_SUBOBJECT = 6010;
inline constexpr EVENT_TYPE TWB_CMD_LIST_ADD = 6011;
inline constexpr EVENT_TYPE TWB_CMD_LIST_DELETE = 6012;
inline constexpr EVENT_TYPE TWB_CMD_LIST_MOVE_UP = 6013;
inline constexpr EVENT_TYPE TWB_CMD_LIST_MOVE_DOWN = 6014;
inline constexpr EVENT_TYPE TWB_EVENT_BAND_BEGIN = 6015;
inline constexpr EVENT_TYPE TWB_EVENT_BAND_DRAG = 6016;
inline constexpr EVENT_TYPE TWB_EVENT_BAND_END = 6017;
inline constexpr EVENT_TYPE TWB_EVENT_IMAGE_PRESS = 6018;
inline constexpr EVENT_TYPE TWB_EVENT_IMAGE_DRAG = 6019;
inline constexpr EVENT_TYPE TWB_EVENT_IMAGE_RELEASE = 6020;
inline constexpr EVENT_TYPE TWB_CMD_ACTIVATE_SERVICE = 6021; // payload: the TOOLS item
// Private to the services: queued ahead of a command chosen from a service's menu that
// an Alt key opened from another window, so that the window gets the front back after it.
inline constexpr EVENT_TYPE TWB_EVENT_MENU_KEY_COMMAND = 6022;
inline constexpr EVENT_TYPE TWB_CMD_FILE_NEW = 6100;
inline constexpr EVENT_TYPE TWB_CMD_FILE_OPEN = 6101;
inline constexpr EVENT_TYPE TWB_CMD_FILE_SAVE = 6102;
inline constexpr EVENT_TYPE TWB_CMD_FILE_SAVE_AS = 6103;
inline constexpr EVENT_TYPE TWB_CMD_FILE_CLOSE = 6104;
inline constexpr EVENT_TYPE TWB_CMD_FILE_DELETE = 6105;
inline constexpr EVENT_TYPE TWB_CMD_FILE_PREFERENCES = 6106;
inline constexpr EVENT_TYPE TWB_CMD_FILE_IMPORT = 6107;
inline constexpr EVENT_TYPE TWB_CMD_FILE_EXPORT = 6108;
inline constexpr EVENT_TYPE TWB_CMD_EDIT_OBJECT = 6200;
inline constexpr EVENT_TYPE TWB_CMD_EDIT_CUT = 6201;
inline constexpr EVENT_TYPE TWB_CMD_EDIT_COPY = 6202;
inline constexpr EVENT_TYPE TWB_CMD_EDIT_PASTE = 6203;
inline constexpr EVENT_TYPE TWB_CMD_EDIT_DELETE = 6204;
inline constexpr EVENT_TYPE TWB_CMD_EDIT_MOVE = 6205;
inline constexpr EVENT_TYPE TWB_CMD_EDIT_SIZE = 6206;
inline constexpr EVENT_TYPE TWB_CMD_EDIT_GROUP = 6207;
inline constexpr EVENT_TYPE TWB_CMD_EDIT_UNGROUP = 6208;
inline constexpr EVENT_TYPE TWB_CMD_RESOURCE_NEW = 6300;
inline constexpr EVENT_TYPE TWB_CMD_RESOURCE_LOAD = 6301;
inline constexpr EVENT_TYPE TWB_CMD_RESOURCE_STORE = 6302;
inline constexpr EVENT_TYPE TWB_CMD_RESOURCE_STORE_AS = 6303;
inline constexpr EVENT_TYPE TWB_CMD_RESOURCE_DELETE = 6304;
inline constexpr EVENT_TYPE TWB_CMD_RESOURCE_IMPORT = 6305;
inline constexpr EVENT_TYPE TWB_CMD_RESOURCE_TEST = 6306;
inline constexpr EVENT_TYPE TWB_CMD_RESOURCE_CLOSE = 6307;
inline constexpr EVENT_TYPE TWB_CMD_RESOURCE_CLOSE_ALL = 6308;
inline constexpr EVENT_TYPE TWB_CMD_RESOURCE_EXPORT = 6310;
inline constexpr EVENT_TYPE TWB_CMD_NEW_LOCALE = 6311;
inline constexpr EVENT_TYPE TWB_CMD_NEW_BITMAP = 6320;
inline constexpr EVENT_TYPE TWB_CMD_NEW_ICON = 6321;
inline constexpr EVENT_TYPE TWB_CMD_NEW_MOUSE = 6322;
inline constexpr EVENT_TYPE IMAGE_TOOL_PENCIL = 6501;
inline constexpr EVENT_TYPE IMAGE_TOOL_BRUSH = 6502;
inline constexpr EVENT_TYPE IMAGE_TOOL_LINE = 6503;
inline constexpr EVENT_TYPE IMAGE_TOOL_RECTANGLE = 6504;
inline constexpr EVENT_TYPE IMAGE_TOOL_FILLED_RECTANGLE = 6505;
inline constexpr EVENT_TYPE IMAGE_TOOL_ELLIPSE = 6506;
inline constexpr EVENT_TYPE IMAGE_TOOL_FILLED_ELLIPSE = 6507;
inline constexpr EVENT_TYPE IMAGE_TOOL_FILL = 6508;
inline constexpr EVENT_TYPE TWB_CMD_TOGGLE_GRID = 6509;
inline constexpr EVENT_TYPE TWB_CMD_APPLY_SIZE = 6510;
inline constexpr EVENT_TYPE TWB_CMD_REDRAW_IMAGES = 6511;
inline constexpr EVENT_TYPE TWB_CMD_SHOW_SELECTION = 6512;
inline constexpr EVENT_TYPE TWB_CMD_CLEAR_IMAGE = 6513;
inline constexpr EVENT_TYPE TWB_CMD_BRUSH_SIZE = 6550; // up to 6559: size = code - 6550
// Receivers that never meet each other's events share 7000 and 7001.
inline constexpr EVENT_TYPE TWB_CMD_BROWSE_PATH = 7000;
inline constexpr EVENT_TYPE TWB_EVENT_BROWSE_PARENT = 7000;
inline constexpr EVENT_TYPE TWB_EVENT_INSERT_CHARACTER = 7000;
inline constexpr EVENT_TYPE TWB_CMD_BROWSE_DIRECTORY = 7001;
inline constexpr EVENT_TYPE TWB_EVENT_BROWSE_CHILD = 7001;
inline constexpr EVENT_TYPE TWB_CMD_BROWSE_OBJECT = 7002;
inline constexpr EVENT_TYPE TWB_EVENT_EDIT_FIRST_CHILD = 7012;
inline constexpr EVENT_TYPE TWB_CMD_DRIVE_CHOSEN = 11000;
inline constexpr EVENT_TYPE TWB_CMD_DIRECTORY_CHOSEN = 11001;
inline constexpr EVENT_TYPE TWB_CMD_FILE_CHOSEN = 11002;
inline constexpr EVENT_TYPE TWB_CMD_FILTER_CHANGED = 11003;
// To a dialog service: show the error message of the pending request (payload: null, or
// the cause in the user's words, said after the message). A dialog service answers a
// request code with an event of the negated code (payload: the name, or null at the end
// of the answer).
inline constexpr EVENT_TYPE TWB_EVENT_SHOW_ERROR = -1;
// The small argument (hardwareCode) of a TWB_EVENT_SHOW_ERROR to the file dialog whose
// payload is the whole message: the editor's own words of why it refused the request,
// which the dialog shows alone (TWB_RefuseFile).
inline constexpr std::uint16_t TWB_ERROR_SAYS_ALL = 1;

// ---------------------------------------------------------------------------------------
// Class tables
// ---------------------------------------------------------------------------------------

// A row of a service's class table: classId is built by MAKER's New and stored under
// NAMED's class name. MAKER differs where an edit-mode class stands in for the library's.
// Not constexpr: a function's address as the row's data is no constant expression.
template <typename NAMED, typename MAKER = NAMED> UI_ITEM TWB_ClassRow(std::int16_t classId)
{
    return {classId, TRV_VOIDF(MAKER::New), NAMED::_className, 0};
}

// ---------------------------------------------------------------------------------------
// Command tables
// ---------------------------------------------------------------------------------------

// A command handler: a member operation of the editor, called with the event; its
// answer is the editor's. An editor's own operation goes in through
// TWB_Command(&EDITOR::Operation). Window objects that are not windows (the
// image canvas) keep command tables too.
using TWB_COMMAND = EVENT_TYPE (UI_WINDOW_OBJECT::*)(const UI_EVENT &event);

// One row of an editor's static command table; a row with code 0 ends the table. The
// member pointer carries the offset of the class that declares the operation, so the
// adjustment stays 0 in every table.
struct TWB_COMMAND_ENTRY
{
    EVENT_TYPE code;
    TWB_COMMAND operation;
    std::int16_t adjustment;
    std::int16_t reserved;
};

// An editor's own operation as a command handler.
template <typename OPERATION> constexpr TWB_COMMAND TWB_Command(OPERATION operation)
{
    return static_cast<TWB_COMMAND>(operation);
}

// A command table made of lists of rows, in their order, with the closing row after
// them. The first match wins: a code in an earlier list overrides the same code later.
// A member pointer cast is no constant expression: an editor joins its table on first
// use, in a function's static, and so never before the lists are initialised.
template <std::size_t... COUNTS>
std::array<TWB_COMMAND_ENTRY, (COUNTS + ...) + 1>
TWB_JoinCommands(const TWB_COMMAND_ENTRY (&...lists)[COUNTS])
{
    // Value-initialised: the row left after the lists is the closing row.
    std::array<TWB_COMMAND_ENTRY, (COUNTS + ...) + 1> table{};
    std::size_t next = 0;
    auto append = [&](const auto &list) {
        for (const TWB_COMMAND_ENTRY &row : list)
            table[next++] = row;
    };
    (append(lists), ...);
    return table;
}

// Only codes in 5000..9999 and -9999..-5000 are commands.
constexpr bool TWB_IsCommandCode(EVENT_TYPE code)
{
    return (code >= 5000 && code <= 9999) || (code >= -9999 && code <= -5000);
}

// Looks a command code up in table (first match wins) and runs that row's operation on
// editor. The operation's answer with handled true; handled false when the code is no
// command or has no row (the editor then goes on with its own cases). A step another
// service posted for itself (TWB_PostStep) is handed on to that service instead.
EVENT_TYPE TWB_DispatchCommand(UI_WINDOW_OBJECT *editor, const TWB_COMMAND_ENTRY *table, const UI_EVENT &event,
                               bool &handled);

// ---------------------------------------------------------------------------------------
// Service helpers
// ---------------------------------------------------------------------------------------

// The events every editor service answers besides its command table (a key or a mouse
// button first tells the service manager that the TOOLS menus are needed,
// TWB_SERVICE_MANAGER::ToolsMenusNeeded, and so does SYS_RESTORE): SYS_SHOW_CURRENT
// (the window's handling, then help topics come from serviceFile), SYS_RESTORE (the
// place restored to kept below the program's menu bar,
// TWB_SERVICE_MANAGER::KeepBelowProgramMenuBar, the window's handling, then retitle is
// called when given), TWB_CMD_HELP (the help context
// of the payload object is shown) and TWB_CMD_ACTIVATE_SERVICE (handed to the service
// manager), and the end of a menu opened by TWB_ServiceMenuKey. The answer with handled
// true; handled false for any other event. A secondary service told of a close
// (SYS_CLOSE, which the desktop leaves to it) is minimized. On a change of display (SYS_NEW_SCREEN, then
// SYS_SETUP) a registered service takes its start-up place on the new screen before its
// own handling (TWB_SERVICE_MANAGER::TakeStartPlace), with handled false.
EVENT_TYPE TWB_HandleServiceEvent(UIW_WINDOW *service, TRV_STORAGE_VIEW *serviceFile, const UI_EVENT &event,
                                  void (*retitle)(UIW_WINDOW *service), bool &handled);

// Whether event is a key, or a mouse event with a button pressed, held or let go: input
// that may open a menu, where a bare pointer move opens none.
bool TWB_IsKeyOrButton(const UI_EVENT &event);

// The window's menu bar (its first pull-down menu among the support objects), or null.
UI_WINDOW_OBJECT *TWB_MenuBarOf(const UIW_WINDOW &window);

// Whether window (or a window in it) has a button that posts TWB_CMD_CANCEL: the mark of
// a dialog, which a document window lacks.
bool TWB_HasCancelButton(const UIW_WINDOW *window);

// Whether event is the cancel key (Esc, logical ACT_CANCEL) meant for dialog: a key
// that no menu of the dialog is using, in a dialog with a button that posts
// TWB_CMD_CANCEL. The dialog then answers as its Cancel button would.
bool TWB_IsCancelKey(UIW_WINDOW *dialog, const UI_EVENT &event);

// The title rule: the service's text becomes "<application> - <ownTitle> - <file>",
// the file being the open resource file's name in upper case, or the manager's no-file
// text when none is open; titleAlone: ownTitle alone. Nothing without a manager.
void TWB_SetServiceTitle(UIW_WINDOW *service, const TRV_ICHAR *ownTitle, bool titleAlone);

// Sends service SYS_RESTORE with itself as payload: a window hands a bare restore on to
// its current child, so a minimized service with one would stay minimized.
void TWB_RestoreService(UI_WINDOW_OBJECT *service);

// window, on the desktop, comes to the front, restored when minimized; nothing when it
// is on the desktop no more.
void TWB_BringToFront(UI_WINDOW_OBJECT *window);

// The service registered under searchId, or null (also without a manager).
UIW_WINDOW *TWB_FindService(std::int16_t searchId);

// The registered service that object is, or null: another object is no service.
UIW_WINDOW *TWB_RegisteredService(const void *object);

// Has every registered service write its open documents into file, the open resource
// file, whichever service saves it, so that no document of another editor is left out of
// the save (TWB_QUERY_STORE_DOCUMENTS: a service answers null when one could not be
// written, the cause in the i16 given), then the help editor its constants
// (TWB_QUERY_WRITE_HPP): 0, or the cause of the first that could not be written (the
// file's error word clear afterwards). A service not built yet has no documents.
int TWB_WriteEveryDocument(TRV_STORAGE *file);

// The cause of a store or save that failed on a document refused by a name the error
// system has said why it cannot take: the failure is told no more. A cause of a disk's
// or a file's takes its place.
inline constexpr int TWB_CAUSE_TOLD = -2;

// The generated sources of the open file, once a save has committed it, whichever service
// saved it: the window editor's ".cpp" and ".hpp" (TWB_QUERY_WRITE_CPP), or without a
// window editor the storage service's ".hpp". Each generator reports its own failures.
void TWB_WriteSources(UIW_WINDOW *storage);

// The registered service, other than saver, one of whose documents must be given a name
// before the file can hold it (TWB_QUERY_NAMING_FIRST), or null. A save goes to that
// service, which asks for the name and then saves.
UIW_WINDOW *TWB_ServiceNamingFirst(const UI_WINDOW_OBJECT *saver);

// saver's File Save (path null), or its Save As to path, handed to naming
// (TWB_ServiceNamingFirst), which is told first that saver waits (TWB_QUERY_SAVE_WAITING):
// naming asks for the name, and once it is given hands the Save or the Save As back to
// saver, whose save writes what it writes besides. naming's answer.
EVENT_TYPE TWB_HandSaveTo(UIW_WINDOW *naming, UI_WINDOW_OBJECT *saver, const TRV_ICHAR *path = nullptr);

// Posts the command type at the back of the queue as the next step of service's own
// work, with service as payload, once the dialog in front has gone: whichever window is
// in front then hands it on to service (TWB_StepOwner).
void TWB_PostStep(UI_WINDOW_OBJECT *service, EVENT_TYPE type);

// A command of service that waits for a save: File New, Open or Close answered Yes to
// its save question, where the save must first ask for a name (the untitled file's, or a
// document's) and so ends later, in a dialog's answer. The save that writes the file
// posts the command again as a step of service (TWB_SaveWritten); a save that stops (its
// dialog cancelled, or it failed) drops it (TWB_SaveStopped), so that no later save
// brings it back. One command waits at a time: the last one.
void TWB_AwaitSave(UI_WINDOW_OBJECT *service, EVENT_TYPE command);
void TWB_SaveWritten();
void TWB_SaveStopped();

// The registered service, other than receiver, that event is a step of (TWB_PostStep),
// or null.
UIW_WINDOW *TWB_StepOwner(const UI_WINDOW_OBJECT *receiver, const UI_EVENT &event);

// Whether an open document of a registered service holds edits that are not in the file
// yet and that no command marked (_fileModified): text typed into a document's field
// (TWB_QUERY_UNWRITTEN_EDITS).
bool TWB_AnyUnwrittenEdits();

// Whether object or an object in its window tree (children, not support objects) has
// text typed into it (OBJS_CHANGED); clear set, the marks are taken off all of them.
bool TWB_EditedFields(UI_WINDOW_OBJECT *object, bool clear);

// The desktop the editor's windows go on: the window manager when it is one, else null.
UI_DESKTOP *TWB_Desktop();

// The text of object (QUERY_GET_TEXT), or "" for a null object or one without a text.
const TRV_ICHAR *TWB_TextOf(UI_WINDOW_OBJECT *object);

// Makes directory current in file, made first when it is missing and make is set. A
// failure leaves the file's error word clear, so that the next operation starts clean;
// its cause (the error of the make, or of the change when nothing was made) goes to
// failure when given.
bool TWB_EnterDirectory(TRV_STORAGE *file, const TRV_ICHAR *directory, bool make = true, int *failure = nullptr);

// Shows the error message of the pending request of a dialog service (event -1), with
// the cause when one is given (TRV_ErrorWords); without the service, a beep. Always -1,
// the answer of a command that failed.
EVENT_TYPE TWB_ReportTo(UIW_WINDOW *service, const std::u16string &cause = {});

// The same for a command that did not come through the dialog (File Save to the file
// dialog; a resource's Store or Close to the storage dialog): the dialog takes request
// and the name (the file's, the resource's) first, so that its message fits, whatever it
// was asked last. Request 0 keeps the pending request.
EVENT_TYPE TWB_ReportRequestError(UIW_WINDOW *dialogService, std::int16_t request, const std::u16string &name,
                                  const std::u16string &cause = {});
inline EVENT_TYPE TWB_ReportFileError(UIW_WINDOW *directoryService, std::int16_t request,
                                      const std::u16string &fileName, const std::u16string &cause = {})
{
    return TWB_ReportRequestError(directoryService, request, fileName, cause);
}

// An editor's refusal of the file its file dialog named, in the editor's own words that
// say all (the file is there and readable, the editor will not take it): the dialog shows
// refusal alone, without its request's message that the file cannot be opened or
// written. Without the dialog, a beep. Always -1.
EVENT_TYPE TWB_RefuseFile(UIW_WINDOW *directoryService, const std::u16string &refusal);

// A message followed by its cause as a sentence of its own: "The resource X cannot be
// stored. The file is full." Without a cause, the message alone.
std::u16string TWB_WithCause(std::u16string message, const TRV_ICHAR *cause);

// Shows text through the error system; without one, a beep. Always -1, the answer of a
// command that failed.
EVENT_TYPE TWB_ShowReport(const TRV_ICHAR *text);

// The requests every service answers alike: TWB_QUERY_SHOW (the service goes on the
// desktop, in front; restore: a minimized one is also sent SYS_RESTORE) and
// TWB_QUERY_GET_TITLE (ownTitle, also stored into data when given). The answer with
// handled true; handled false for any other request. TWB_QUERY_SHOW and a search for the
// TOOLS item first tell the service manager that the TOOLS menus are needed.
void *TWB_ServiceQuery(UIW_WINDOW *service, const TRV_ICHAR *ownTitle, bool restore, std::int16_t request,
                       void *data, bool &handled);

// A new document window's name: name (null: the service manager's default object name)
// becomes its string id and its title.
void TWB_NameDocument(UIW_WINDOW *document, const TRV_ICHAR *name);

// name, "_" and n in decimal: the default name of a new window when another has it.
std::u16string TWB_NumberedName(const std::u16string &name, int n);

// A new document window of service closes as the service's Resource Close takes it,
// after the question whether to store it, also when the desktop closes it (F3, Alt+F4):
// the desktop keeps it (OBJA_NO_CLOSE) and tells it (TWB_HandleDocumentEvent). Without a
// service the desktop closes it.
void TWB_CloseThroughService(UIW_WINDOW *document, UIW_WINDOW *service);

// A new document window's place, in display coordinates: centred across the screen, and
// just below the menu bar and the tool bars of its service when the service is shown
// (else centred down the screen too), so that the service's tools stay in reach; moved up
// only as far as it must to end on the screen, and at most the screen's size.
void TWB_PlaceDocument(UIW_WINDOW *document, UIW_WINDOW *service);

// An Alt key that is the hot key of a selectable item of service's pull-down menu, sent
// to a window in front of the service (an edited window, a document window): the
// service comes to the front (restored when minimized) and opens that menu, so its
// menus stay in reach of the keyboard. Once the menu is left by Esc, or the command
// chosen from it has reached the service (TWB_HandleServiceEvent sees both), the window
// that was in front comes back in front of the service if it is still on the desktop
// (under a dialog the command opened). A press on the service keeps it in front, as
// ever. Whether the key was taken.
bool TWB_ServiceMenuKey(UIW_WINDOW *service, const UI_EVENT &event);

// The events of a document window (help, message, image, language and locale windows)
// about its service: SYS_SHOW_CURRENT (the window's handling, help topics from
// serviceFile, then the service is sent TWB_QUERY_SELECT_OBJECT with the document),
// SYS_DETACH (the window's handling, then TWB_QUERY_CLEAR_OBJECT unless the exit is
// confirmed), and its own commands TWB_CMD_DOCUMENT_STORE and _STORE_AS (the service is
// sent Resource Store or Store As) and _CLOSE and the desktop's SYS_CLOSE (the service is
// sent Resource Close for its front document, this one: it asks about unstored changes
// and may delete the document, so nothing of it is used after; without a service _CLOSE
// posts SYS_CLOSE at the back of the queue, and the desktop closes the window), the Alt
// keys: the document's own hot keys first, then TWB_ServiceMenuKey, and a command whose
// payload is the service (the next step of one of its commands, posted for itself), which
// goes to the service. The answer with handled true; handled false for any other event.
EVENT_TYPE TWB_HandleDocumentEvent(UIW_WINDOW *document, UIW_WINDOW *service, TRV_STORAGE_VIEW *serviceFile,
                                   const UI_EVENT &event, bool &handled);

// Asks a dialog service (storage, directory, character-map tool) for an answer: the
// requestor, the request code, then the dialog is shown. The answers come back to the
// requestor as events of type -requestCode. -2 when there is no dialog service.
EVENT_TYPE TWB_RequestFromDialog(UIW_WINDOW *dialogService, UI_WINDOW_OBJECT *requestor,
                                 std::int16_t requestCode);

// The wait pointer on the mouse for long work (on), the arrow again afterwards (off).
void TWB_WaitPointer(bool on);

// The wait pointer for the life of a scope.
class TWB_WAIT_POINTER
{
public:
    TWB_WAIT_POINTER() { TWB_WaitPointer(true); }
    ~TWB_WAIT_POINTER() { TWB_WaitPointer(false); }
    TWB_WAIT_POINTER(const TWB_WAIT_POINTER &) = delete;
    TWB_WAIT_POINTER &operator=(const TWB_WAIT_POINTER &) = delete;
};

// ---------------------------------------------------------------------------------------
// Statics
// ---------------------------------------------------------------------------------------

// The one service manager; set by the start-up before any service is built.
extern TWB_SERVICE_MANAGER *_serviceManager;
// 1 while the open resource file has unsaved changes.
extern std::int16_t _fileModified;
// 0, or ACT_QUIT once the exit has been confirmed.
extern std::int16_t _exitState;
