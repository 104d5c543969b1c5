// TWB_WINDOW_EDITOR: the editor's main service. It owns the File and Resource commands of
// the whole editor, the object palette from which new window objects are chosen, the
// clipboard object of cut, copy and paste, the status fields that describe the current
// object of the edited window, and the enabling of the menu items that need an edited
// window or a clipboard. The edited windows are desktop windows in edit mode
// (TWB_EDIT_MODE_WINDOW); the front-most of them is the current one.
//
// Sections:
//   TWB_PALETTE_BUTTON  one button of the palette (graphics display only)
//   TWB_WINDOW_EDITOR   construction, the overridden operations, objects and the
//                       clipboard, status and menus, the title, the command table, fields
//
// Sources: window_editor.cpp (construction, Query, HandleEvent, CreateObject, the paste
// copy, UpdateStatus, the palette button), window_editor_commands.cpp (the command table
// and its handlers, LoadDeriveTable, the preferences).
#pragma once

#include "controls/button.hpp"
#include "editor/shell/message_table.hpp"
#include "editor/shell/service_protocol.hpp"
#include "foundation/i18n/language.hpp"
#include "kernel/window/window.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TRV_STORAGE;
class TRV_STORAGE_VIEW;

// ---------------------------------------------------------------------------------------
// TWB_PALETTE_BUTTON
// ---------------------------------------------------------------------------------------

// A button of the palette: its value is the class id, its string id and image the class
// name. It can be dragged into an edited window; activated it posts
// TWB_EVENT_PALETTE_CHOICE with itself as the data. All buttons take the size of the
// largest image plus the frame.
class TWB_PALETTE_BUTTON : public UIW_BUTTON
{
public:
    // The image is read from "~UI_BITMAP" of the default storage (the caller sets it).
    TWB_PALETTE_BUTTON(std::int16_t classId, const TRV_ICHAR *className);
    ~TWB_PALETTE_BUTTON() override;

    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // Posts TWB_EVENT_PALETTE_CHOICE at the back of the queue on ACT_ACTIVATE.
    static EVENT_TYPE PaletteUserFunction(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE ccode);

    // The largest image so far (10 x 10 at start).
    static std::int16_t paletteMaxWidth;
    static std::int16_t paletteMaxHeight;

    static constexpr std::uint16_t BUTTON_FLAGS = BTF_NO_LATCH | BTF_FIT_HEIGHT;
    static constexpr std::uint16_t OBJECT_FLAGS = OBJF_CENTER;
};

// ---------------------------------------------------------------------------------------
// TWB_WINDOW_EDITOR
// ---------------------------------------------------------------------------------------

class TWB_WINDOW_EDITOR : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // Loads "TWB_WINDOW_EDITOR", "MSG_TABLE" and "OBJ_TABLE" from "p_window" (a missing
    // file ends the program), keeps its partners and its title, loads the open file's
    // derived classes, builds the palette on the graphics display, reads the
    // preferences, shows the status, and stands centred on the top row. The object
    // editor's pages are loaded by the first object editor (TWB_OBJECT_EDITOR::LoadPages).
    TWB_WINDOW_EDITOR(std::uint16_t advancedFlags, std::uint16_t status);
    // The object editor's pages, the service file, the delta file and the clipboard go.
    ~TWB_WINDOW_EDITOR() override;
    // The maker the start-up calls.
    static UIW_WINDOW *Make(std::uint16_t advancedFlags, std::uint16_t status);

    // [SECTION] Overridden operations
    const TRV_ICHAR *TypeName() const override;
    // The palette, clipboard, status, title and file requests (TWB_QUERY_ codes);
    // QUERY_SET_TEXT with null data sets the title by the title rule.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override;
    // The command table first, then the palette choice (5003 and the Object menu's
    // 14000), help, TOOLS, 7013, 7014, SYS_OPEN_REQUEST, SYS_SHOW_CURRENT, SYS_RESTORE.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // [SECTION] Objects and the clipboard
    // A new edit-mode object of the class named className (null: the palette choice's),
    // at 0,0, named and numbered from the front edit window's number id ("FIELD_n",
    // n), which then counts on. Null without a class or a row of it.
    UI_WINDOW_OBJECT *CreateObject(const TRV_ICHAR *className);
    // A fresh edit-mode copy of the clipboard object at 0,0, its generated names and ids
    // cleared; null without a clipboard.
    UI_WINDOW_OBJECT *PasteCopy();
    // For object and, below it, its embedded object, support objects and children whose
    // number id is below 0xFF00: a string id "FIELD_<number id>" is cleared (case
    // ignored) and the number id becomes 0.
    static void ClearCopiedIds(UI_WINDOW_OBJECT *object);

    // [SECTION] Status and menus
    // Shows object (null: none) in the status fields 500-503 (clear: empties them when
    // there is no object), the palette choice in 504, and enables the menu items that
    // need an edited object or a clipboard.
    void UpdateStatus(UI_WINDOW_OBJECT *object, std::int16_t clear);
    // The front-most desktop window in edit mode, or null.
    static UIW_WINDOW *CurrentEditWindow();
    // The watcher of interactive moves and sizes: the status fields show an edited object
    // where its outline is while it is tracked, and a move or size that an edited window
    // or one of its objects takes marks the open file changed.
    static void FollowTrackedObject(UI_WINDOW_OBJECT *object, const UI_RECT &outline);
    // While an edited window awaits its band (Edit Group), field 505 says so and that
    // Esc cancels it (MSG_BAND_AWAITED); empty afterwards.
    static void ShowBandAwaited(bool awaited);

    // [SECTION] The title
    // "<application> - <own title> - <file>", " (D)" while the delta file is open.
    void SetTitle();

    // [SECTION] Derived classes and preferences (window_editor_commands.cpp)
    // Rewrites the derived rows of the edit-mode object table from file (null: resets
    // them); the first derived row.
    UI_ITEM *LoadDeriveTable(TRV_STORAGE *file);
    // The same on table (ended by ID_END, laid out as the edit-mode object table): the
    // copy into which an import reads the other file's derived classes.
    static UI_ITEM *LoadDeriveTable(TRV_STORAGE *file, UI_ITEM *table);
    // Reads "torv.cfg" (window_editor_preferences.cpp): the storage service's options and
    // the display's mini-cell ratios; a ratio below 1 and a backup count outside 0..9
    // are ignored.
    void ReadPreferences();
    // Writes them to "torv.cfg", made beside the program when there is none.
    // A failure is reported, with its cause.
    void WritePreferences();
    // SYS_OPEN_REQUEST: opens the file named by the event's data (a new[] text, freed).
    EVENT_TYPE OpenRequest(const UI_EVENT &event);

    // [SECTION] File commands (window_editor_commands.cpp); each answers the event's code
    // unless said
    // New, Open, Delete (and Save As): the file dialog for the code; -2 without it. New
    // and Open ask to save unsaved changes first.
    EVENT_TYPE FileRequest(const UI_EVENT &event);
    // The save question: 0 for No (or nothing to save), the save's answer for Yes, -1 for
    // Cancel (or a question that could not be asked), which stops the caller.
    // ANSWER_PENDING when the untitled file's Save As is asking for a name: the caller
    // is then deferred (Defer) until it has answered; ANSWER_AWAITED when another editor
    // is asking for a document's name before it saves.
    EVENT_TYPE AskSave();
    // -6100, -6101: the named file becomes the open one (a new or an existing file).
    EVENT_TYPE FileNewAnswer(const UI_EVENT &event);
    EVENT_TYPE FileOpenAnswer(const UI_EVENT &event);
    // 6102: every edit window, the generated sources, then the commit. The code when it
    // saved or started a Save As (untitled file), -1 when it failed; _fileModified is
    // cleared only when the file was saved.
    EVENT_TYPE FileSave(const UI_EVENT &event);
    // 6103 asks for the name, -6103 saves under it (".dat" added without a '.').
    EVENT_TYPE FileSaveAs(const UI_EVENT &event);
    // 6104: the open file is closed (saved first when asked) and an untitled one opened.
    EVENT_TYPE FileClose(const UI_EVENT &event);
    // -6105: the named host file is deleted.
    EVENT_TYPE FileDeleteAnswer(const UI_EVENT &event);
    // 6106: the preferences window.
    EVENT_TYPE FilePreferences(const UI_EVENT &event);

    // [SECTION] Resource commands (window_editor_resources.cpp); each answers the event's
    // code unless said, or the error's answer when a piece is missing
    // 6300: a new edit window of 50 x 7 cells in the middle of the screen.
    EVENT_TYPE ResourceNew(const UI_EVENT &event);
    // 6301, 6303, 6304: the storage dialog over "~UIW_WINDOW" of the open file.
    EVENT_TYPE ResourceRequest(const UI_EVENT &event);
    // -6301, in two passes: the named window is read, then shown once the dialog went.
    EVENT_TYPE ResourceLoadAnswer(const UI_EVENT &event);
    // 6302: the front edit window under its string id.
    EVENT_TYPE ResourceStore(const UI_EVENT &event);
    // -6303: the front edit window under the name.
    EVENT_TYPE ResourceStoreAsAnswer(const UI_EVENT &event);
    // -6304: the named window with its "~UI_CPP" directory and "~UI_HPP" object; its
    // variants in the delta file go once the deletion is saved (TWB_DropVariants).
    EVENT_TYPE ResourceDeleteAnswer(const UI_EVENT &event);
    // 6307, 6308: the front edit window, or every one, closed (stored first when asked);
    // -1 for Cancel or a store that failed.
    EVENT_TYPE ResourceClose(const UI_EVENT &event);
    EVENT_TYPE ResourceCloseAll(const UI_EVENT &event);
    // The edit windows open on any of names (a window an import has just replaced in file;
    // names compared in their letter case, as the file does) closed without storing, as
    // Resource Close does, and opened again as file now has them; the front window (the
    // dialog that answered) stays in front.
    void ReopenEditWindows(TRV_STORAGE *file, const std::vector<std::u16string> &names);
    // 6306: the edited windows tried out as plain windows until "TEST_WINDOW" ends the
    // test; the desktop is as before afterwards. -1 without an edit window.
    EVENT_TYPE ResourceTest(const UI_EVENT &event);
    // 6200-6208: handed to the front edit window.
    EVENT_TYPE EditForward(const UI_EVENT &event);
    // The help contexts of object and its members renumbered into destination's
    // "~UI_HELP", each used topic copied from source's under the name a help window
    // holds (export and import): under the next free number, or, over a context of that
    // name, under the number the destination's objects already name it by.
    static void CopyHelpContexts(TRV_STORAGE_VIEW *source, TRV_STORAGE *destination, UI_WINDOW_OBJECT *object);
    // Before an object the editor deletes goes.
    void ObjectGoing(UI_WINDOW_OBJECT *object);

    // [SECTION] Export and import (window_editor_commands.cpp; the flows are
    // editors/exchange/exchange_flow.hpp)
    // 6108, -6108, 6310, -6310: the chosen windows' texts into a text file, or the windows
    // into another resource file.
    EVENT_TYPE ExportResources(const UI_EVENT &event);
    // 6107, -6107, 6305, -6305: a text file's texts into the windows of the open file, or
    // the chosen windows of another resource file.
    EVENT_TYPE ImportResources(const UI_EVENT &event);

    // The window the first pass of a Resource Load read, or null.
    static UI_WINDOW_OBJECT *pendingLoadedWindow;
    static constexpr std::int16_t NEW_WINDOW_WIDTH = 50;
    static constexpr std::int16_t NEW_WINDOW_HEIGHT = 7;

    static constexpr EVENT_TYPE ANSWER_PENDING = -3;
    // AskSave's answer when another editor is asking for a document's name before the
    // save: the caller waits for the save (TWB_AwaitSave).
    static constexpr EVENT_TYPE ANSWER_AWAITED = -4;

    // [SECTION] Command table
    static const TWB_COMMAND_ENTRY commandTable[];

    // [SECTION] Fields, after the window's
    TWB_MESSAGE_TABLE messageTable; // "MSG_TABLE"
    TWB_MESSAGE_TABLE classNames;   // "OBJ_TABLE": the display name of each class id
    UI_WINDOW_OBJECT *paletteChoice = nullptr;
    UI_WINDOW_OBJECT *previousPaletteChoice = nullptr;
    UI_WINDOW_OBJECT *clipboard = nullptr; // owned
    UIW_WINDOW *directoryService = nullptr;
    UIW_WINDOW *storageService = nullptr;
    std::u16string ownTitle;

    static const TRV_ICHAR _className[];

    // Number ids of the window's fields and menu items.
    static constexpr std::uint16_t FIELD_CLASS = 500;
    static constexpr std::uint16_t FIELD_NAME = 501;
    static constexpr std::uint16_t FIELD_POSITION = 502;
    static constexpr std::uint16_t FIELD_SIZE = 503;
    static constexpr std::uint16_t FIELD_PALETTE = 504;
    static constexpr std::uint16_t FIELD_AWAITED = 505;
    static constexpr std::uint16_t ITEM_PASTE = 50;
    // Set once the status fields have their font; they are then known here, by number id
    // from FIELD_CLASS on.
    bool statusPrepared = false;
    UI_WINDOW_OBJECT *statusFields[FIELD_AWAITED - FIELD_CLASS + 1] = {};
    // The help context of the save question's topic ("SAVE_CHANGES" in its own help).
    static constexpr std::int16_t HELP_SAVE_CHANGES = 9;
    // Messages of "MSG_TABLE".
    static constexpr std::int16_t MSG_PIXELS = 2;
    static constexpr std::int16_t MSG_MINICELLS = 3;
    static constexpr std::int16_t MSG_CELLS = 4;
    static constexpr std::int16_t MSG_NO_TEST_STORAGE = 100;
    static constexpr std::int16_t MSG_SAVE_TITLE = 101;
    static constexpr std::int16_t MSG_SAVE_TEXT = 102;
    static constexpr std::int16_t MSG_NOT_SAVED = 103;
    static constexpr std::int16_t MSG_NOT_STORED = 104;
    static constexpr std::int16_t MSG_BAD_RATIO = 105;
    static constexpr std::int16_t MSG_PREFERENCES_NOT_SAVED = 106;
    static constexpr std::int16_t MSG_BAD_EXTENSION = 107;
    static constexpr std::int16_t MSG_DELTA_FILE_OPEN = 108;
    static constexpr std::int16_t MSG_NAME_OF_TABLE = 109;
    static constexpr std::int16_t MSG_NAME_OF_HELP_CONSTANTS = 119;
    static constexpr std::int16_t MSG_BAND_AWAITED = 120;
    static constexpr std::int16_t MSG_DELTA_FILE_SAVE_AS = 121;
    static constexpr std::int16_t MSG_NAME_TOO_LONG = 122; // "%s": the name
    static constexpr std::int16_t MSG_NO_VARIANT_BASE = 123;     // "%s": the window's name
    static constexpr std::int16_t MSG_NO_BASE_TO_STORE_AS = 124; // "%s": the name stored under
    static constexpr std::int16_t MSG_NAME_OPEN = 130;           // "%s": another edit window's name
    // The Object menu of the text display posts this with the item as the data.
    static constexpr EVENT_TYPE OBJECT_MENU_CHOICE = 14000;

    // Why a top-level window cannot go into file under name, in a sentence of the
    // editor's own: the generated sources' own header object has that name, or a message
    // table of the file, or the help editor's constants object, all of which "~UI_HPP"
    // keeps under the same name as the window's constants, or the name is too long
    // (LongNameRefusal); empty when it can. The file's current directory may change.
    std::u16string WindowNameRefusal(TRV_STORAGE *file, const TRV_ICHAR *name) const;
    // Why a window stored under name cannot be loaded or copied as it is: its string id
    // would keep only the first 31 characters (MSG_NAME_TOO_LONG); empty when it can.
    std::u16string LongNameRefusal(const TRV_ICHAR *name) const;
    // Why window is not to go by name: another edit window on the desktop has it, and the
    // next save would store the two over each other (MSG_NAME_OPEN); empty when none has.
    std::u16string OpenNameRefusal(const TRV_ICHAR *name, const UI_WINDOW_OBJECT *window) const;
    // Why window, read from elsewhere (an import), cannot go into the open file: one of
    // its objects has a string id that the object editor would refuse where it is typed,
    // one that cannot name its constant in the generated sources (no name of C++, or a
    // word of C++), said of the first such object; empty when none has. The objects of
    // reserved number ids get no constants and are not looked at.
    std::u16string ObjectNameRefusal(UI_WINDOW_OBJECT *window) const;
    // Why the edit window name cannot be stored into the open file while the delta file
    // is open: the file holds no window of the name for its variant to vary, one deleted
    // meanwhile or never stored with the delta file closed, said in message number
    // (MSG_NO_VARIANT_BASE for a save, which says how the file can be saved all the same;
    // MSG_NO_BASE_TO_STORE_AS for a Store); empty when it can. The file's current
    // directory may change.
    std::u16string VariantBaseRefusal(TRV_STORAGE *file, const TRV_ICHAR *name,
                                      std::int16_t number = MSG_NO_VARIANT_BASE) const;

private:
    // The open file, or null.
    TRV_STORAGE *OpenFile() const;
    // The dialog service reports its message for its pending request, with the cause
    // when one is given: its answer.
    static EVENT_TYPE ErrorTo(UIW_WINDOW *service, const std::u16string &cause = {});
    // path becomes the open file (flags of TRV_STORAGE); the dialog's error when it
    // cannot be opened.
    EVENT_TYPE OpenAs(const TRV_ICHAR *path, std::uint16_t flags);
    // path is the delta file's (TWB_IsDeltaFile): the dialog's error with message number
    // (its "%s" the file's name), and its dialog stays open.
    EVENT_TYPE DeltaFileRefused(std::int16_t number, const TRV_ICHAR *path);
    // Every edit-mode window stored under its string id into file: 0, or the error of
    // the first that failed (the others are tried all the same). A window whose name is
    // refused (WindowNameRefusal), or that has no base for its variant while the delta
    // file is open (VariantBaseRefusal), is not stored: the error system says why, and it fails
    // with TWB_CAUSE_TOLD unless a window fails on the file. The file's error is clear
    // afterwards.
    int StoreEditWindows(TRV_STORAGE *file);
    // The storage service's generated sources, for the file as it was just committed,
    // and the objects the ".cpp" adds to the file committed too; false when a source that
    // was asked for could not be written or the file not saved, and a command that waited
    // for the save (TWB_AwaitSave) is dropped then.
    bool GenerateSources(TRV_STORAGE *file);
    // After file is committed by any save: the variants of the windows deleted from it
    // go from the delta file (a failure is reported), then GenerateSources.
    bool Committed(TRV_STORAGE *file);
    // Through the error system: message number with name, followed by the cause error
    // in words (as file tells it).
    void ReportWithCause(std::int16_t number, const TRV_ICHAR *name, int error, const TRV_STORAGE *file);
    // Through the error system: the file could not be saved, for the cause error.
    void ReportNotSaved(TRV_STORAGE *file, int error);
    // The end of a save: nothing left unsaved, the exit goes on when it was waiting.
    void Saved();
    // A command put off until the untitled file's Save As has answered: run again when
    // it saved, dropped when it did not.
    void Defer(const UI_EVENT &event, const TRV_ICHAR *path);
    // A command that waits for a save another editor goes on with (TWB_AwaitSave); an
    // open by path waits as File Open, with its path kept until that step comes back.
    void AwaitSave(EVENT_TYPE code, const std::u16string &path = std::u16string());
    std::u16string awaitedOpenPath;
    bool deferring = false;
    bool deferredSaved = false;
    EVENT_TYPE deferredCode = 0;
    std::u16string deferredPath;

    // Through the error system: the window could not be stored into file, for the cause
    // error.
    void ReportNotStored(UIW_WINDOW *window, int error, TRV_STORAGE *file);
    // The preferences' record written into file and committed: 0 or the error.
    int WritePreferences(TRV_STORAGE &file);
    void ReportPreferencesNotSaved(const TRV_STORAGE &file, int error);
    // The copy of the name the second pass of a Resource Load is posted with.
    std::unique_ptr<TRV_ICHAR[]> pendingName;
    // The edit window a Resource Load found open already: in front on the second pass.
    UI_WINDOW_OBJECT *raisedWindow = nullptr;
    // CopyHelpContexts: the pairs (old, new) of one top-level object, the last number,
    // and the names written with their numbers.
    static std::vector<std::pair<std::int16_t, std::int16_t>> helpMap;
    static std::int16_t helpNext;
    static std::vector<std::pair<std::u16string, std::int16_t>> helpNames;

    UI_WINDOW_OBJECT *Field(std::uint16_t numberId);
    // Gives the status fields their font and keeps them.
    void PrepareStatus();
    void SetFieldText(std::uint16_t numberId, const TRV_ICHAR *text);
    // Makes each item selectable or not as enable says, judged on the first item.
    void EnableItems(std::initializer_list<std::uint16_t> items, bool enable);
    void BuildPalette();
};
