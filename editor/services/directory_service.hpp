// TWB_DIRECTORY_SERVICE: the editor's file dialog for host files. It shows the drive, the
// directories of the current path and the files of the current directory that match a
// filter, takes a file name, checks it against what the request needs (an existing file,
// or a name that can be written), asks before overwriting or deleting, and answers the
// asking editor with the full path (the dialog request sequence of
// editor/shell/service_protocol.hpp). It also puts the program's critical-error handling
// in place, and on deletion it makes the drive and directory current again that were
// current when it was built: choosing a drive or a directory in the dialog changes them
// for the whole program meanwhile.
//
// Host form: there is one drive, the root, shown as "/"; paths are the host's, '/'
// separated, with the case their names have; the path items of the directory list are the
// root, then each directory down to the current one.
//
// Sections:
//   Entries                DIRECTORY_ENTRY kinds, the record of one found drive or name
//   TWB_DIRECTORY_ICON     a row of directoryIconTable
//   TWB_DIRECTORY_ITEM     one line of the dialog's lists
//   TWB_DIRECTORY_SERVICE  construction, the overridden operations, the dialog's steps,
//                          the lists, the calls into DOS, fields and statics
//
// Sources: directory_service.cpp (construction, Query, HandleEvent, OK and Cancel, the
// full path, the messages), directory_service_lists.cpp (the items and their images,
// the user functions, the lists, choosing a drive or a directory),
// directory_service_dos.cpp (drives, finding names, the critical-error handlers).
#pragma once

#include "controls/button.hpp"
#include "editor/services/item_icons.hpp"
#include "editor/shell/service_window.hpp"
#include "foundation/i18n/calendar_date.hpp"
#include "foundation/i18n/decimal.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/i18n/time_of_day.hpp"
#include "platform/dos/dos.hpp"
#include "platform/pc/registers.hpp"

#include <cstdint>
#include <string>

class TRV_STORAGE_VIEW;

// ---------------------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------------------

// Kind flags of a DIRECTORY_ENTRY.
inline constexpr std::uint16_t DIRECTORY_DRIVE_SCAN = 0x1000;
inline constexpr std::uint16_t DIRECTORY_FIXED_DRIVE = 0x1001;
inline constexpr std::uint16_t DIRECTORY_REMOVABLE_DRIVE = 0x1002;
inline constexpr std::uint16_t DIRECTORY_REMOTE_DRIVE = 0x1004;
inline constexpr std::uint16_t DIRECTORY_SUBDIRECTORY = 0x2000;
inline constexpr std::uint16_t DIRECTORY_FILE = 0x4000;

// One name found by DOS's find first and find next, with the search's state.
struct DIRECTORY_ENTRY
{
    std::uint16_t kind = 0; // DIRECTORY_SUBDIRECTORY or DIRECTORY_FILE
    std::u16string name;    // as the host has it, case kept
    TRV_DECIMAL size;
    TRV_CALENDAR_DATE date;
    TRV_TIME time;
    std::uint8_t findState[platform::DOS_FIND_RECORD_SIZE] = {}; // DOS's record of the search
};

// ---------------------------------------------------------------------------------------
// TWB_DIRECTORY_ICON
// ---------------------------------------------------------------------------------------

// The image and user function of one kind of item. The image is read from "~UI_BITMAP"
// of "p_direct" (the object named as the row) when the first item is made, and shared by
// every item of the kind; the service's destructor releases it.
using TWB_DIRECTORY_ICON = TWB_ITEM_ICON;

// ---------------------------------------------------------------------------------------
// TWB_DIRECTORY_ITEM
// ---------------------------------------------------------------------------------------

class TWB_DIRECTORY_ITEM : public UIW_BUTTON
{
public:
    // A flat button at column indent, 22 cells wide, that sends ACT_DOUBLE_CLICK on a
    // second quick click; image and user function of the first row of directoryIconTable
    // whose type name equals typeName (case ignored), else of the last row.
    TWB_DIRECTORY_ITEM(std::int16_t indent, const TRV_ICHAR *text, const TRV_ICHAR *typeName);
    // Forgets the shared image first; handles the display made for this item alone go
    // with the button.
    ~TWB_DIRECTORY_ITEM() override;
    // As a button; a name wider than the list shows its start and its end around "...".
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;

    const TWB_DIRECTORY_ICON *icon; // the row the image and user function came from

    static constexpr std::int16_t WIDTH = 22;
    static constexpr std::uint16_t BUTTON_FLAGS = BTF_CALLER_BITMAP | BTF_FLAT | BTF_ACT_ON_DOUBLE_CLICK;
};

// ---------------------------------------------------------------------------------------
// TWB_DIRECTORY_SERVICE
// ---------------------------------------------------------------------------------------

class TWB_DIRECTORY_SERVICE : public TWB_SERVICE_WINDOW
{
public:
    // [SECTION] Construction
    // Loads the window "TWB_DIRECTORY_SERVICE" from "p_direct" (whole, or its frame first,
    // as build says; a missing file ends the program, TWB_SERVICE_MANAGER::OpenServiceFile),
    // takes the search id ID_DIRECTORY_SERVICE and OBJA_MODAL, centres itself, notes the
    // current drive and directory as the start ones and puts the critical-error handler
    // of the run in place. Complete reads "MSG_TABLE", gives the name and filter fields
    // "*.dat" and fills the three lists (the first drive scan has a handler of its own,
    // and the run's is put back after it).
    explicit TWB_DIRECTORY_SERVICE(TWB_BUILD build = TWB_BUILD::NOW);
    // Makes the start drive and directory current again, deletes the service's file and
    // releases the items' images; then the message table and the window part go.
    ~TWB_DIRECTORY_SERVICE() override;
    // The maker the start-up calls (editor/shell/shell_seams.hpp): built on first need.
    static UIW_WINDOW *Make();

    // [SECTION] Overridden operations
    const TRV_ICHAR *TypeName() const override;
    // QUERY_GET_TEXT and QUERY_SET_TEXT: the name field's text. TWB_QUERY_SET_REQUESTOR,
    // TWB_QUERY_SET_REQUEST (titles the dialog, empties the name field and makes it
    // current), TWB_QUERY_SHOW and TWB_QUERY_SET_FILTER. The rest is the window's.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // OK, Cancel, help, the delete question (TWB_CMD_FILE_DELETE), the lists' and the
    // filter's events (TWB_CMD_DRIVE_CHOSEN .. TWB_CMD_FILTER_CHANGED), SYS_SHOW_CURRENT
    // (help topics from "p_direct") and TWB_EVENT_SHOW_ERROR (ShowError, or the text
    // alone when it comes marked TWB_ERROR_SAYS_ALL); at SYS_NEW_SCREEN and
    // SYS_SETUP the dialog takes its place on the screen (TWB_HandleServiceEvent), then
    // the window's handling; the rest is the window's.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // [SECTION] The dialog's steps (directory_service.cpp)
    // The full path of the name field's text: the storage service's default extension
    // (".dat" without a storage service) is added when the name's last component has no
    // '.', and the name field shows it; a name that starts at the root is the path, any
    // other is taken in the current directory. False, with the path empty, when the name
    // with its extension no longer fits the name field (reported).
    bool BuildPath();
    EVENT_TYPE Ok();
    // The empty reply, then SYS_CLOSE at the front of the queue (_exitState cleared), or
    // after an OK while the exit is confirmed _exitState at the back instead. The request
    // is forgotten.
    void EndRequest(bool afterOk);
    // The error of the pending request (message request code - 6000, 110 without one)
    // with the name field's text, through the error system; a beep without one. A request
    // that reads a file says why the file of the full path could not be read, when it
    // can tell (ReadFailure); the message is followed by its cause when one is given, or
    // else, for a request that writes, by why the name cannot be written (WriteFailure).
    void ShowError(const TRV_ICHAR *cause = nullptr);
    // The pending request's error message with the name field's text, followed by cause
    // when one is given.
    void ShowErrorBecause(const TRV_ICHAR *cause);
    // Why the file of the full path cannot be read for the pending request: the message
    // of a path that is missing, a directory, refused, or a file that is no resource file
    // (for Open, and for an import of a name that is not a text file's when the asker
    // gave no cause of its own); 0 when none of these is so.
    std::int16_t ReadFailure(bool causeGiven) const;
    // Why nothing can be written under the full path for the pending request that writes,
    // in the host's words: what is there cannot be opened for writing, or nothing can be
    // made under the name; empty when the request reads or the reason is not known.
    std::u16string WriteFailure() const;

    // [SECTION] The lists (directory_service_lists.cpp)
    void FillDrives();
    void FillDirectories();
    void FillFiles();
    // The drive named text becomes current and the lists show its current directory; a
    // drive that cannot be read asks Retry or Cancel, and Cancel keeps the previous one.
    EVENT_TYPE DriveChosen(const TRV_ICHAR *text);
    // DOS changes directory to path (relative to the current one, or from the root); when
    // it cannot, nothing changes.
    EVENT_TYPE DirectoryChosen(const TRV_ICHAR *path);
    // The current directory shown again in the path field and both lists.
    void ShowCurrentDirectory();
    // The full path of a path item of the directory list: the path items' texts from the
    // root down to item, joined by the separator.
    static std::u16string PathUpTo(UI_WINDOW_OBJECT *item);
    // The compare function of the directory list: items with application flags (the path)
    // before those without; two without by text.
    static std::int16_t DirectoryCompare(UI_LIST_NODE *existing, UI_LIST_NODE *node);
    // The name field's and the filter field's user functions: Enter posts OK, or the
    // filter.
    static EVENT_TYPE FilenameCallback(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE ccode);
    static EVENT_TYPE FilterCallback(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE ccode);
    // Reads the items' images once from the service's file.
    static void LoadIcons();
    static void ReleaseIcons();

    // [SECTION] DOS (directory_service_dos.cpp)
    // The DOS current drive (0 = the first).
    static std::int16_t CurrentDrive();
    // DIRECTORY_FIXED_DRIVE, _REMOVABLE_DRIVE or _REMOTE_DRIVE; 0 for no such drive. The
    // first call puts the start-up critical-error handler in place.
    static std::uint16_t DriveKind(std::int16_t drive);
    // DOS selects drive; it must then be current with a current directory that can be
    // read, else the previous drive is selected again and the answer is false.
    static bool SelectDrive(std::int16_t drive);
    // The text of a drive's item: the host's one drive is its root.
    static std::u16string DriveText(std::int16_t drive);
    // The drive whose item has text; -1 when none has.
    static std::int16_t DriveOfText(const TRV_ICHAR *text);
    // The first or next name of the current directory matching pattern (DOS's wildcard
    // rules) among normal files and directories. False when there is none (more).
    static bool FindFirst(DIRECTORY_ENTRY &entry, const TRV_ICHAR *pattern);
    static bool FindNext(DIRECTORY_ENTRY &entry);
    // The kind of a found name by its DOS attribute byte: a directory whatever other
    // bits it has.
    static std::uint16_t EntryKind(std::uint8_t attribute);
    // The critical-error handlers: every error aborts during the first drive scan; for
    // the rest of the run the failing call returns to the program with the run time's
    // error number DIRECTORY_INVALID_DRIVE.
    static void StartupCriticalError(platform::REGISTERS &registers);
    static void CriticalError(platform::REGISTERS &registers);

    // [SECTION] Numbers
    // Number ids of the window's fields.
    static constexpr std::uint16_t NAME_FIELD = 2;
    static constexpr std::uint16_t PATH_FIELD = 4;
    static constexpr std::uint16_t FILE_LIST = 5;
    static constexpr std::uint16_t DIRECTORY_LIST = 7;
    static constexpr std::uint16_t FILTER_FIELD = 11;
    static constexpr std::uint16_t DRIVE_LIST = 15;
    // A drive's item has number id DRIVE_ITEM_BASE + the drive.
    static constexpr std::uint16_t DRIVE_ITEM_BASE = 10100;
    // The application flags of the path items.
    static constexpr std::uint16_t PATH_ITEM_FLAGS = 8192;
    // Messages: titles by request code - 6100, errors by request code - 6000.
    static constexpr std::int16_t MSG_DELETE_TITLE = 5;
    static constexpr std::int16_t MSG_NO_REQUEST_TITLE = 10;
    static constexpr std::int16_t MSG_NO_REQUEST_ERROR = 110;
    static constexpr std::int16_t MSG_DELETE_QUESTION = 205;    // with the name
    static constexpr std::int16_t MSG_OVERWRITE_QUESTION = 206; // with the name
    static constexpr std::int16_t MSG_DRIVE_NOT_READY = 208;    // with the drive's text
    static constexpr std::int16_t MSG_NO_NAME = 209;
    static constexpr std::int16_t MSG_NAME_TOO_LONG = 210; // with the name
    // Why a file cannot be read, each with the name.
    static constexpr std::int16_t MSG_NOT_FOUND = 211;
    static constexpr std::int16_t MSG_IS_DIRECTORY = 212;
    static constexpr std::int16_t MSG_NOT_READABLE = 213;
    static constexpr std::int16_t MSG_NOT_RESOURCE_FILE = 214;
    // Why a resource file's name cannot be used.
    static constexpr std::int16_t MSG_TILDE_IN_NAME = 215;
    // Why a name ending with the separator is no file's name.
    static constexpr std::int16_t MSG_DIRECTORY_NAME = 216;
    // The run time's error number the critical errors leave: invalid drive.
    static constexpr int DIRECTORY_INVALID_DRIVE = 15;
    // DOS's actions of a critical-error handler.
    static constexpr std::uint8_t CRITICAL_ABORT = 2;
    static constexpr std::uint8_t CRITICAL_FAIL = 3;

    // [SECTION] Fields, after the window's
    std::int16_t startDrive = 0;
    std::int16_t currentDrive = 0;
    std::u16string startDirectory;   // the current directory at construction
    std::u16string currentDirectory; // the directory shown, as the host gives it
    std::u16string fullPath;         // built by OK; the payload of its reply
    std::int16_t requestCode = 0;    // the pending request (6100-6108); 0 when none
    UI_WINDOW_OBJECT *requestor = nullptr;
    TRV_LANGUAGE messageTable; // "MSG_TABLE" of "p_direct"

    // [SECTION] Statics
    static const TRV_ICHAR _className[];
    static UI_ITEM directoryClassTable[];
    static UI_ITEM directoryUserTable[];
    static constexpr int ICON_ROWS = 7;
    static TWB_DIRECTORY_ICON directoryIconTable[ICON_ROWS];
    // The service's own resource file; owned by the service once it is built.
    static TRV_STORAGE_VIEW *serviceFileCache;

protected:
    void Complete() override;

private:
    UI_WINDOW_OBJECT *Field(std::uint16_t numberId);
    // The name field's text; empty without the field.
    std::u16string NameText();
    // Sets a field's text; false, with the field unchanged and the name reported, when
    // the text is longer than the field takes.
    bool SetFieldText(std::uint16_t numberId, const TRV_ICHAR *text);
    // The message's text, formatted with argument when given.
    std::u16string Message(std::int16_t number, const TRV_ICHAR *argument = nullptr) const;
    // The title of the request code's dialog: message code - 6100, 10 without a request.
    std::u16string RequestTitle() const;
    // Yes or No over the desktop: true for Yes.
    bool AskYesNo(const std::u16string &title, std::int16_t number, const TRV_ICHAR *argument);
    // The message through the error system, followed by its cause when one is given (a
    // beep without the error system); then the name field is the current field again, so
    // that what is typed next is a name.
    void Report(std::int16_t number, const TRV_ICHAR *argument, const TRV_ICHAR *cause = nullptr);
    // The text as it stands, as Report shows a message.
    void ReportText(const std::u16string &text);
    // Sends the requestor the reply to the pending request: the answer.
    EVENT_TYPE Reply(const TRV_ICHAR *path);
    // The list of numberId emptied, with the default storage the service's file.
    UIW_WINDOW *EmptyList(std::uint16_t numberId);
};
