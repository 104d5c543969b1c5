// TWB_STORAGE_SERVICE: the editor's one open resource file with its options, and the
// dialog through which every editor names a resource inside that file. It browses the
// file's directories and objects in two lists (the object browser), takes a name or
// several, confirms overwrites and deletions, and answers the asking editor with reply
// events (editor/shell/service_protocol.hpp). It also creates the new untitled file and
// gives new files the standard icons, writes the generated sources through the source
// generator (editor/services/source_generator.hpp), and asks the window editor's close
// questions. Its window, messages, help and images come from its resource file "p_store".
//
// Sections:
//   TWB_STORAGE_ITEM      one line of the browser
//   storageIconTable      the browser's images and the items' user functions
//   TWB_STORAGE_SERVICE   construction, the overridden operations, the requests, the
//                         browser, fields
//   DeleteStorageTree     a directory of a resource file with everything in it
//   The maker             what the start-up calls
//
// Sources: storage_service.cpp (construction, the end, Query, HandleEvent, the open
// file, the dialog's answers and questions), storage_browser.cpp (the items, their
// images and user functions, filling the browser, navigation, DeleteStorageTree),
// storage_sources.cpp (WriteSource and WriteHeader over the generator).
#pragma once

#include "controls/button.hpp"
#include "editor/services/item_icons.hpp"
#include "editor/shell/message_table.hpp"
#include "editor/shell/service_window.hpp"
#include "foundation/i18n/language.hpp"

#include <cstdint>
#include <string>
#include <string_view>

class TRV_STORAGE;
class TRV_STORAGE_VIEW;

// ---------------------------------------------------------------------------------------
// TWB_STORAGE_ITEM
// ---------------------------------------------------------------------------------------

// A flat button at column indent, 50 cells wide, whose image and user function come from
// the row of storageIconTable named by its type (without regard to case; the last row
// when none is). The images are shared by every item: an item never frees its own.
class TWB_STORAGE_ITEM : public UIW_BUTTON
{
public:
    TWB_STORAGE_ITEM(std::int16_t indent, const TRV_ICHAR *text, const TRV_ICHAR *typeName,
                     std::uint16_t objectFlags);
    // Forgets the shared image, then goes as a button.
    ~TWB_STORAGE_ITEM() override;
    // The root's path item has no text, only its image: on the text display, which shows
    // no image, it shows "~", the root as the path field names it. A name wider than the
    // list shows its start and its end around "...".
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;

    // The button flags of every item: a second quick click is a double click, flat, the
    // image array the caller's.
    static constexpr std::uint16_t ITEM_BUTTON_FLAGS = 0x0450;
    static constexpr std::int16_t ITEM_WIDTH = 50;
};

// ---------------------------------------------------------------------------------------
// storageIconTable
// ---------------------------------------------------------------------------------------

// One image of the browser, read once from "~UI_BITMAP" of "p_store" by its type name.
using TWB_STORAGE_ICON = TWB_ITEM_ICON;

inline constexpr int STORAGE_ICON_COUNT = 10;
extern TWB_STORAGE_ICON storageIconTable[STORAGE_ICON_COUNT];

// The user functions of the items. A path item posts TWB_CMD_BROWSE_PATH and a directory
// item TWB_CMD_BROWSE_DIRECTORY, with the item, when selected or double-clicked; an
// object item posts TWB_CMD_BROWSE_OBJECT with its text, and after a double click
// TWB_CMD_OK.
EVENT_TYPE TWB_PathItemFunction(UI_WINDOW_OBJECT *item, UI_EVENT &event, EVENT_TYPE ccode);
EVENT_TYPE TWB_DirectoryItemFunction(UI_WINDOW_OBJECT *item, UI_EVENT &event, EVENT_TYPE ccode);
EVENT_TYPE TWB_ObjectItemFunction(UI_WINDOW_OBJECT *item, UI_EVENT &event, EVENT_TYPE ccode);

// ---------------------------------------------------------------------------------------
// TWB_STORAGE_SERVICE
// ---------------------------------------------------------------------------------------

class TWB_STORAGE_SERVICE : public TWB_SERVICE_WINDOW
{
public:
    // [SECTION] Construction
    // Loads its window (whole, or its frame first, as build says) and message table from
    // "p_store" (a missing file ends the program), takes the search id
    // ID_STORAGE_SERVICE and centres itself. A file named by the first argument after the
    // program's name is opened (message 308 when it cannot be); without one the service
    // starts with a new untitled file. The service is not shown: TWB_QUERY_SHOW shows it.
    // Complete finds the lists and shows the path and the browser. The open file and its
    // options (TWB_QUERY_GET_FILE .. TWB_QUERY_SET_EXTENSION) need no more than the frame.
    TWB_STORAGE_SERVICE(std::int16_t argc, TRV_ICHAR **argv, TWB_BUILD build = TWB_BUILD::NOW);
    // Deletes the open file without committing it, the service's resource file and the
    // browser's images; then the message table and the window go.
    ~TWB_STORAGE_SERVICE() override;

    // [SECTION] Overridden operations
    const TRV_ICHAR *TypeName() const override;
    // The requests of the service protocol that the storage service answers (see
    // storage_service.cpp); QUERY_GET_TEXT and QUERY_SET_TEXT read and set the name
    // field; the rest goes to the window.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // OK, Cancel, help, the close and overwrite questions, navigation, the chosen object,
    // opening the file of a name, and the error of the pending request; at SYS_NEW_SCREEN
    // and SYS_SETUP the dialog takes its place on the screen (TWB_HandleServiceEvent),
    // then the window's handling.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // [SECTION] The generated sources (storage_sources.cpp)
    // The ".cpp" file beside the open file, "DERIVE_TABLE" and "DERIVED_OBJECTS", with the
    // object table in force. 1 when written; 0 when not asked for (the option is 0), no
    // file is open or anything could not be written (reported).
    int WriteSource();
    // The ".hpp" file beside the open file. 1 when written; 0 otherwise, as WriteSource.
    int WriteHeader();

    // [SECTION] The browser (storage_browser.cpp)
    // Fills the two lists from the open file's current directory: the path items and the
    // current directory, the sub-directories, and the objects by kind.
    void FillBrowser();
    // Goes to the directory of a path item (TWB_CMD_BROWSE_PATH) or into a sub-directory
    // item (TWB_CMD_BROWSE_DIRECTORY) of the directory list. An item no longer in the
    // list is ignored.
    void Navigate(EVENT_TYPE code, const UI_WINDOW_OBJECT *item);

    // [SECTION] Names
    // A name the dialog answers or looks for: not empty, not "." or "..", no '~', '*' or
    // '?', at most MAX_NAME_LENGTH characters.
    static bool IsResourceName(std::u16string_view name);
    // A default extension: '.' first, as a resource name, and no '/' (it ends a host file
    // name).
    static bool IsExtension(std::u16string_view extension);
    static constexpr std::size_t MAX_NAME_LENGTH = 32;
    // The longest name a resource is stored under: its editor's window keeps the name as
    // its string id. New and Store As refuse a longer one (MSG_NAME_TOO_LONG).
    static constexpr std::size_t STORED_NAME_LENGTH = UI_WINDOW_OBJECT::STRING_ID_SIZE - 1;

    // [SECTION] User functions of the window (storageUserTable)
    // The name field's: Enter posts TWB_CMD_OK.
    static EVENT_TYPE ObjectNameCallback(UI_WINDOW_OBJECT *field, UI_EVENT &event, EVENT_TYPE ccode);
    // The lists': by application flags, then by text.
    static std::int16_t DirectoryCompare(UI_LIST_NODE *existing, UI_LIST_NODE *node);

    // [SECTION] Numbers
    // Number ids of the window's fields.
    static constexpr std::uint16_t NAME_FIELD = 2;
    static constexpr std::uint16_t PATH_FIELD = 4;
    static constexpr std::uint16_t OBJECT_LIST = 5;
    static constexpr std::uint16_t DIRECTORY_LIST = 7;
    // Messages of "MSG_TABLE".
    static constexpr std::int16_t MSG_NO_REQUEST_TITLE = 11;  // titles: request - 6300
    static constexpr std::int16_t MSG_NO_REQUEST_ERROR = 111; // errors: request - 6200
    // What a request could not do with a resource the dialog found, for the requests
    // whose error says there is none: request - 5900.
    static constexpr std::int16_t MSG_REFUSED_BASE = 400;
    static constexpr std::int16_t MSG_SOURCE_TITLE = 300;
    static constexpr std::int16_t MSG_SOURCE_READING = 301;
    static constexpr std::int16_t MSG_HEADER_TITLE = 302;
    static constexpr std::int16_t MSG_HEADER_COPYING = 303;
    static constexpr std::int16_t MSG_DELETE_TYPED = 304;
    static constexpr std::int16_t MSG_OVERWRITE = 305;
    static constexpr std::int16_t MSG_DELETE_SELECTED = 307;
    static constexpr std::int16_t MSG_CANNOT_OPEN = 308;
    static constexpr std::int16_t MSG_NO_NAME = 309;
    static constexpr std::int16_t MSG_NOT_IDENTIFIERS = 310; // names left out of the sources
    static constexpr std::int16_t MSG_NOT_WRITTEN = 311;     // a file or object not written
    static constexpr std::int16_t MSG_NAME_TOO_LONG = 312;   // the cause: STORED_NAME_LENGTH
    static constexpr std::int16_t MSG_DELETE_TITLE = 4;
    // Application flags of the items, which order them in the lists.
    static constexpr std::uint16_t PATH_ORDER = 7001;
    static constexpr std::uint16_t OBJECT_ORDER = 7002;

    // [SECTION] Fields, after the window's
    std::u16string currentPath = u"~";   // the browsed directory of the open file
    UIW_WINDOW *directoryList = nullptr; // number id 7: path and sub-directory items
    UIW_WINDOW *objectList = nullptr;    // number id 5: object items
    std::int16_t revisions = 0;          // the backups a save keeps
    std::int16_t browseLock = 0;         // 1: the browser stays in its directory
    std::int16_t writeCpp = 1;
    std::int16_t writeHpp = 1;
    std::u16string defaultExtension = u".dat"; // added to file names without one
    std::int16_t requestCode = 0;              // the pending dialog request, 0 for none
    TRV_STORAGE *openFile = nullptr;           // owned; null when none is open
    UI_WINDOW_OBJECT *requestor = nullptr;     // receives the replies; null for none
    TWB_MESSAGE_TABLE messageTable;            // "MSG_TABLE" of "p_store"

    // [SECTION] Statics
    static const TRV_ICHAR _className[];
    static UI_ITEM storageClassTable[];
    static UI_ITEM storageUserTable[];
    // "p_store", opened once; owned by the service once it is built.
    static TRV_STORAGE_VIEW *serviceFileCache;

protected:
    void Complete() override;

private:
    // storage_service.cpp
    const TRV_ICHAR *Message(std::int16_t number) const;
    // A message formatted with a name.
    std::u16string MessageWith(std::int16_t number, const TRV_ICHAR *name) const;
    // The title of the pending request: message (request - 6300), 11 without one.
    std::int16_t TitleNumber() const;
    UI_WINDOW_OBJECT *Field(std::uint16_t numberId);
    std::u16string NameFieldText();
    // Sets the name field; a text longer than the field holds is reported (unless quiet)
    // and the field keeps its text.
    bool SetNameField(const TRV_ICHAR *text, bool quiet = false);
    void ShowPath();
    // The file's current directory becomes the browsed path; the browser is refilled.
    void BrowseCurrentDirectory();
    // Through the error system (a beep without one).
    void Report(const std::u16string &text) const;
    // The pending request's error message with name, followed by its cause when given.
    void ReportRequestError(const TRV_ICHAR *name, const TRV_ICHAR *cause = nullptr) const;
    // The asker's error (event -1) for the name field's resource: as ReportRequestError,
    // but a resource that is there is not said to be missing (MSG_REFUSED_BASE).
    void ReportRefusal(const TRV_ICHAR *cause);
    // A modal message with Yes and No (and Cancel): the reply; closing it without a
    // button is Cancel (No without Cancel).
    EVENT_TYPE Ask(const TRV_ICHAR *title, const std::u16string &text, bool withCancel) const;
    // Whether the current directory of the open file has an entry of exactly that name.
    bool Exists(const std::u16string &name) const;
    // Sends the requestor the reply of the pending request: its answer.
    EVENT_TYPE Reply(const TRV_ICHAR *name);
    // The empty reply, SYS_CLOSE at the front of the queue, no request pending.
    void CloseDialog();
    // No requestor, no request pending and no name in the name field: the dialog's end.
    void Done();
    bool AnswersByName() const;
    EVENT_TYPE Ok();
    EVENT_TYPE AnswerSelected(std::u16string &typed, bool exists);
    EVENT_TYPE AnswerOne(std::u16string &name, bool exists);
    EVENT_TYPE CloseQuestion(const UI_EVENT &event);
    EVENT_TYPE OverwriteQuestion(const UI_EVENT &event);
    EVENT_TYPE OpenNamedFile(const TRV_ICHAR *name);
    void SetOpenFile(TRV_STORAGE *file);
    // Gives the open file "~UI_ICON" with the standard icons when it has none, and
    // "~UI_BITMAP".
    void SeedOpenFile();
    void SetRequest(std::int16_t code);
};

// ---------------------------------------------------------------------------------------
// DeleteStorageTree
// ---------------------------------------------------------------------------------------

// Deletes the directory at path of storage with everything in it: each entry but "."
// and ".." as a directory (recursively) or else as an object. 0, or -1 when path is no
// directory or an entry could not be deleted. The storage's error word is cleared at the
// end of a whole deletion.
int DeleteStorageTree(TRV_STORAGE *storage, const TRV_ICHAR *path);

// ---------------------------------------------------------------------------------------
// The maker
// ---------------------------------------------------------------------------------------

// The service the start-up makes (editor/shell/shell_seams.hpp): built on first need.
UIW_WINDOW *TWB_CreateStorageService(std::int16_t argc, TRV_ICHAR **argv);
