// TWB_SERVICE_MANAGER: the hub of the editor. It owns every service (one node each in
// its service list, in registration order), lets the services find one another by
// search id or class name, brings a service up for the TOOLS menus, asks before the
// program ends with unsaved changes, owns the error and help systems, opens each
// service's own resource file once (OpenServiceFile), shows the shared status window and
// hands out the editor's fixed names and texts.
//
// The manager is a window loaded from "p_servic" that is never put on the desktop: it
// carries the message table and the service list.
//
// Sections:
//   TWB_SERVICE_NODE     the list node that owns one service
//   TWB_SERVICE_MANAGER  construction, the overridden operations, the exit confirmation,
//                        the status window, the service files, the TOOLS menus and the
//                        item list, names and texts, fields
//
// Sources: service_manager.cpp (construction, the end, finding, registering and
// activating services, names and texts), service_manager_files.cpp (OpenServiceFile,
// the exit confirmation, the status window), tools_menus.cpp (the TOOLS menus and the
// item list).
#pragma once

#include "editor/shell/message_table.hpp"
#include "editor/shell/service_protocol.hpp"
#include "foundation/containers/list.hpp"
#include "foundation/i18n/language.hpp"
#include "kernel/window/window.hpp"

#include <cstdint>

class TRV_STORAGE_VIEW;
class TWB_ITEM_LIST;
class UI_DESKTOP;
class UI_INPUT_MANAGER;
class UI_SCREEN;

// ---------------------------------------------------------------------------------------
// TWB_SERVICE_NODE
// ---------------------------------------------------------------------------------------

class TWB_SERVICE_NODE : public UI_LIST_NODE
{
public:
    explicit TWB_SERVICE_NODE(UI_WINDOW_OBJECT *registered) : service(registered) {}
    // Deletes the service.
    ~TWB_SERVICE_NODE() override;
    TWB_SERVICE_NODE(const TWB_SERVICE_NODE &) = delete;
    TWB_SERVICE_NODE &operator=(const TWB_SERVICE_NODE &) = delete;

    UI_WINDOW_OBJECT *service; // owned
    // Its place at start-up, taken again on a new screen: its size in cells, and whether
    // it kept to the top row.
    std::int16_t columns = 0, lines = 0;
    bool atTop = false;
    // The screen, in cells, it last took a place on.
    std::int16_t screenColumns = 0, screenLines = 0;
    // A new display is coming: the service takes that place again when set up for it.
    bool newScreen = false;
};

// ---------------------------------------------------------------------------------------
// TWB_SERVICE_MANAGER
// ---------------------------------------------------------------------------------------

class TWB_SERVICE_MANAGER : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // Loads the window "TWB_SERVICE_MANAGER" and the message table "MSG_TABLE" from
    // "p_servic" (a missing file ends the program, OpenServiceFile), takes the search id
    // ID_SERVICE_MANAGER, places itself centred in the top row, becomes the desktop's
    // exit function and creates the error and help systems (editor/shell/shell_seams.hpp).
    // The break keys (Ctrl-C, Ctrl-Break, the terminal's interrupt) become quit requests,
    // so that they ask about unsaved changes as Exit does instead of ending at once.
    TWB_SERVICE_MANAGER();
    // Takes the services and every other window off the desktop (deleting those it may),
    // deletes its resource file, the error and the help system, then the services in
    // registration order; the break keys get back their event type.
    ~TWB_SERVICE_MANAGER() override;

    // [SECTION] Overridden operations
    const TRV_ICHAR *TypeName() const override;
    // TWB_QUERY_SERVICE_BY_NAME (class name, without regard to case) and
    // TWB_QUERY_SERVICE_BY_ID (&i16): the first registered service that matches, or
    // null. Everything else goes to the window.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // The window's drawing; no line for the service nodes, which have no type name.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    // TWB_CMD_ACTIVATE_SERVICE brings the service named by the TOOLS item's appFlags to
    // the front, restored; the rest goes to the window.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // Registers service: it gets OBJA_NO_DELETE and a node at the end of the list; with
    // OBJS_REDRAW it goes on the desktop, and a service that is not secondary gives the
    // desktop its screen id. The service.
    UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *service) override;
    // Takes service's node out (the service itself stays). The service registered after
    // it; null when it was the last or is not registered.
    UI_WINDOW_OBJECT *RemoveObject(UI_WINDOW_OBJECT *service) override;

    // [SECTION] Places
    // The display is about to change (SYS_NEW_SCREEN without a screen): the service
    // takes its start-up place again when it is set up for the new one.
    void ScreenGoing(const UI_WINDOW_OBJECT *service);
    // At the service's set-up, after ScreenGoing, or on a text screen of another size than
    // the one it last took its place on (a dialog closed while the terminal changed its
    // size): it is centred on the screen with its start-up size (at most the screen's), in
    // the top row when it started there, on the text display below the window editor's
    // menu bar (KeepBelowProgramMenuBar); a minimized or maximized service gets that place
    // to be restored to. Nothing else.
    void TakeStartPlace(UI_WINDOW_OBJECT *service);
    // A service that started in the top row comes in front below the window editor's menu
    // bar, which holds the program's File menu and stays in sight and in reach: place (in
    // display units; the region service is shown in or restored to) moves down, keeping
    // its size, to the line after the bar when it would reach over it, but no further than
    // the screen's last line. Nothing for another service, or while the window editor is
    // not shown.
    void KeepBelowProgramMenuBar(const UI_WINDOW_OBJECT *service, UI_RECT &place) const;

    // [SECTION] The exit confirmation (the desktop's exit function)
    // ACT_QUIT when the program may end; -7 when it goes on (cancelled, a save that
    // failed, or an untitled file being saved as first). Text typed into a document
    // since it was written counts as unsaved (TWB_AnyUnwrittenEdits), though no command
    // marked it.
    static EVENT_TYPE ConfirmExit(UI_SCREEN *display, UI_INPUT_MANAGER *inputManager, UI_DESKTOP *desktop);

    // [SECTION] The status window
    // Title and format null: closes the window when it is open. Otherwise opens it or
    // updates it: the title (when given) as its text, the formatted text (when a format
    // is given, cut at 511 characters) into its field of number id 3.
    static void StatusMessage(const TRV_ICHAR *title, const TRV_ICHAR *format, ...);

    // [SECTION] The service files
    // The resource file of a service, opened once into cache: on a text display
    // "<name>.t_t" first, then "<name>.trv". When neither opens the program ends with
    // exit code -1 after reporting it (or beeping when no error system exists yet); the
    // standard error names the files and the search path's directories, and shows once
    // the terminal is restored.
    static TRV_STORAGE_VIEW *OpenServiceFile(TRV_STORAGE_VIEW *&cache, const char *name);
    // The other end of OpenServiceFile, for the last user of cache: the help system stops
    // reading help from the file when it does, the file is deleted, the cache cleared.
    static void CloseServiceFile(TRV_STORAGE_VIEW *&cache);

    // [SECTION] The TOOLS menus and the item list (tools_menus.cpp)
    // Gives each registered service that has an item of string id "TOOLS" one entry per
    // other such service, in registration order, titled with that service's own title.
    // Whether a service not built yet (TWB_SERVICE_WINDOW) has such an item only its whole
    // window tells: with one registered, the menus are filled when first needed instead.
    void BuildToolsMenus();
    // The TOOLS menus are needed (a key or a mouse button reaches a service, whose menu
    // it may open; a service is shown or restored, its menus then in reach; the TOOLS item
    // is asked for): the menus BuildToolsMenus left are filled, which builds the services
    // not built yet. Nothing when none are left.
    void ToolsMenusNeeded();
    // Puts a TWB_ITEM_LIST in the place of window's object of number id numberId, with
    // its number id and string id, deletes the object and makes the list current. Null
    // when window holds no such object.
    static TWB_ITEM_LIST *ReplaceWithItemList(UIW_WINDOW *window, std::uint16_t numberId);

    // [SECTION] Names and texts
    const TRV_ICHAR *AllObjectsPattern() const { return u"*"; }
    const TRV_ICHAR *ConfigFileName() const { return u"torv.cfg"; }
    const TRV_ICHAR *ConfigDirectoryName() const { return u"~CONFIG"; }
    const TRV_ICHAR *ResourceFilePattern() const { return u"*.dat"; }
    const TRV_ICHAR *FileMenuName() const { return u"FILE"; }
    const TRV_ICHAR *MessageTableName() const { return u"MSG_TABLE"; }
    const TRV_ICHAR *LineBreak() const { return u"\r\n"; }
    // Messages of the manager's table; an empty text when the table lacks one.
    const TRV_ICHAR *ApplicationTitle() const { return Message(MSG_APPLICATION_TITLE); }
    const TRV_ICHAR *NoneText() const { return Message(MSG_NONE); }
    const TRV_ICHAR *NoFileText() const { return Message(MSG_NO_FILE); }
    const TRV_ICHAR *DefaultTitleText() const { return Message(MSG_DEFAULT_TITLE); }
    const TRV_ICHAR *DefaultMessageText() const { return Message(MSG_DEFAULT_MESSAGE); }
    const TRV_ICHAR *UntitledFileName() const { return Message(MSG_UNTITLED_FILE); }
    // After the name of a file that cannot be replaced, in the titles.
    const TRV_ICHAR *ReadOnlyText() const { return Message(MSG_READ_ONLY); }
    // Message 208 formatted with the month, day, hour, minute and second of now, in a
    // buffer that the next call overwrites.
    const TRV_ICHAR *DefaultObjectName() const;

    // The message numbers.
    static constexpr std::int16_t MSG_APPLICATION_TITLE = 200;
    static constexpr std::int16_t MSG_NONE = 203;
    static constexpr std::int16_t MSG_NO_FILE = 204;
    static constexpr std::int16_t MSG_DEFAULT_TITLE = 205;
    static constexpr std::int16_t MSG_DEFAULT_MESSAGE = 206;
    static constexpr std::int16_t MSG_UNTITLED_FILE = 207;
    static constexpr std::int16_t MSG_DEFAULT_OBJECT_NAME = 208;
    static constexpr std::int16_t MSG_READ_ONLY = 209;

    // The number ids of the text fields of "SAVE_APPLICATION" and "STATUS_WINDOW".
    static constexpr std::uint16_t SAVE_TEXT_FIELD = 7;
    static constexpr std::uint16_t STATUS_TEXT_FIELD = 3;

    // [SECTION] Fields, after the window's
    TWB_MESSAGE_TABLE messageTable; // "MSG_TABLE" of the manager's file
    UI_LINKED_LIST serviceList;     // of TWB_SERVICE_NODE, owned, in registration order

    // [SECTION] Statics
    static const TRV_ICHAR _className[];
    static UI_ITEM managerClassTable[];
    static UI_ITEM managerUserTable[];
    // The manager's resource file; owned by the manager once it is built.
    static TRV_STORAGE_VIEW *serviceFileCache;
    // The open status window and its text field, or null.
    static UIW_WINDOW *_statusWindow;
    static UI_WINDOW_OBJECT *_statusField;

private:
    EVENT_TYPE previousBreakEventType = ACT_QUIT;
    // BuildToolsMenus left the menus to their first need.
    bool toolsMenusPending = false;

    void FillToolsMenus();

    const TRV_ICHAR *Message(std::int16_t number) const;
    TWB_SERVICE_NODE *NodeOf(const UI_WINDOW_OBJECT *service) const;
    // Loads one of the manager's windows; null when it cannot be read.
    static UIW_WINDOW *LoadWindow(const TRV_ICHAR *name);
    // Runs "SAVE_APPLICATION" for fileName: the dialog's answer.
    static EVENT_TYPE AskToSave(UI_DESKTOP *desktop, const TRV_ICHAR *fileName);
    // Has the window editor save the open file after a Yes: ACT_QUIT once nothing is left
    // unsaved, else -7 (with _exitState cleared unless a name is being asked for, the
    // file's by a Save As or a document's by its editor, after which the save ends it).
    static EVENT_TYPE SaveBeforeExit(const TRV_ICHAR *fileName);
};
