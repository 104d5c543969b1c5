// TWB_IMAGE_EDITOR: the service through which bitmaps, icons and mouse pointers are
// drawn. It owns no image: each is edited in its own TWB_IMAGE_WINDOW. The editor keeps
// what every image window shares (the tool, the brush size, the colours of the two mouse
// buttons and the screen colour shown through transparent pixels, the current image
// directory of the open file) and the tool bar of three colour bars on the graphics
// display; it dispatches the File, Image, Edit and Tools commands through its command
// table and keeps its menu items and tool buttons in step with the tool and the front
// image window.
//
// Sections:
//   Numbers           the fixed number ids of the editor's window, its messages
//   TWB_IMAGE_EDITOR  construction, the overridden operations, the commands, fields
//
// Sources: image_editor.cpp (construction, Query, HandleEvent, availability, title),
// image_editor_commands.cpp (the command table and its operations).
#pragma once

#include "editor/shell/service_protocol.hpp"
#include "editor/shell/service_window.hpp"
#include "foundation/i18n/language.hpp"

#include <cstdint>
#include <string>

class TRV_STORAGE;
class TRV_STORAGE_VIEW;
class TWB_COLOR_BAR;
class TWB_IMAGE_WINDOW;

// ---------------------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------------------

// Number ids of the editor's window.
inline constexpr std::uint16_t IMAGE_GRID_ITEM = 34;       // its selected state: grid for new windows
inline constexpr std::uint16_t IMAGE_BRUSH_ITEM = 37;      // the brush size marked at the start
inline constexpr std::uint16_t IMAGE_PENCIL_BUTTON = 59;   // the tool marked at the start
inline constexpr std::uint16_t IMAGE_PASTE_ITEM = 112;     // selectable with pixels to paste
inline constexpr std::uint16_t IMAGE_TEXT_PULL_DOWN = 3;   // of no use on the text display

// Messages of the editor's "MSG_TABLE".
inline constexpr std::int16_t IMAGE_MSG_IMPORT_TITLE = 200;  // the status window while an image is imported
inline constexpr std::int16_t IMAGE_MSG_IMPORT_FORMAT = 201; // its text; %s is the image's name
inline constexpr std::int16_t IMAGE_MSG_LEFT_PROMPT = 202;
inline constexpr std::int16_t IMAGE_MSG_RIGHT_PROMPT = 203;
inline constexpr std::int16_t IMAGE_MSG_SCREEN_PROMPT = 204;
inline constexpr std::int16_t IMAGE_MSG_SAVE_TITLE = 205;    // title of the unsaved-changes question
inline constexpr std::int16_t IMAGE_MSG_SAVE_QUESTION = 206; // its text; %s is the file's name
// An export to an image file chose more than one image: %s the one written, %s the rest.
inline constexpr std::int16_t IMAGE_MSG_ONE_IMAGE = 207;
// An image too large for an icon or cursor file: %s its name, %d x %d its size.
inline constexpr std::int16_t IMAGE_MSG_TOO_LARGE_FOR_ICO = 208;
// An image with a side of 0, which no image file holds: %s its name, %d x %d its size.
inline constexpr std::int16_t IMAGE_MSG_EMPTY_IMAGE = 223;
// A Save As onto the path of the delta file: %s its name.
inline constexpr std::int16_t IMAGE_MSG_DELTA_FILE = 224;
// Why an image is not stored under the name another window of its kind has open.
inline constexpr std::int16_t IMAGE_MSG_NAME_OPEN = 225;
// A stored image that cannot be read: %s its name.
inline constexpr std::int16_t IMAGE_MSG_UNREADABLE = 209;
// A file no reader took: %s its name, %s what it is (the message of its IMAGE_FILE_KIND).
inline constexpr std::int16_t IMAGE_MSG_NOT_IMPORTED = 210;
// What such a file is: IMAGE_MSG_FILE_KIND + its IMAGE_FILE_KIND ("%d": the bits per pixel).
inline constexpr std::int16_t IMAGE_MSG_FILE_KIND = 210;

// ---------------------------------------------------------------------------------------
// TWB_IMAGE_EDITOR
// ---------------------------------------------------------------------------------------

class TWB_IMAGE_EDITOR : public TWB_SERVICE_WINDOW
{
public:
    // [SECTION] Construction
    // Loads "TWB_IMAGE_EDITOR" from "p_image", finds its partners, goes to the top line
    // and sets its title; then, at once or when first needed (Complete), reads
    // "MSG_TABLE", marks the grid, brush and pencil, makes the colour bars on the
    // graphics display and updates the menus.
    TWB_IMAGE_EDITOR(std::uint16_t advancedFlags, std::uint16_t status, TWB_BUILD build = TWB_BUILD::NOW);
    ~TWB_IMAGE_EDITOR() override;
    // The shell's maker: built on first need.
    static UIW_WINDOW *Make(std::uint16_t advancedFlags, std::uint16_t status);

    // [SECTION] Overridden operations
    const TRV_ICHAR *TypeName() const override;
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // [SECTION] What the image windows share
    // The front-most image window of the desktop, or null.
    static TWB_IMAGE_WINDOW *CurrentImageWindow();
    // Marks the tool, then sets the items by the image window (null: none).
    void UpdateAvailability(TWB_IMAGE_WINDOW *window);
    void SetTitle();
    // The storage service's open file, or null.
    TRV_STORAGE *OpenFile() const;
    // The grid setting for new image windows: the grid item's mark.
    bool GridWanted();

    // [SECTION] Commands (image_editor_commands.cpp)
    EVENT_TYPE CloseFile(const UI_EVENT &event);
    EVENT_TYPE FileRequest(const UI_EVENT &event);
    EVENT_TYPE SaveFile(const UI_EVENT &event);
    EVENT_TYPE SaveFileAs(const UI_EVENT &event);
    EVENT_TYPE DeleteFile(const UI_EVENT &event);
    EVENT_TYPE NewFile(const UI_EVENT &event);
    EVENT_TYPE OpenNamedFile(const UI_EVENT &event);
    EVENT_TYPE CloseImage(const UI_EVENT &event);
    EVENT_TYPE CloseAllImages(const UI_EVENT &event);
    EVENT_TYPE NewImage(const UI_EVENT &event);
    EVENT_TYPE ResourceRequest(const UI_EVENT &event);
    EVENT_TYPE StoreImage(const UI_EVENT &event);
    EVENT_TYPE DeleteImage(const UI_EVENT &event);
    EVENT_TYPE LoadImage(const UI_EVENT &event);
    EVENT_TYPE StoreImageAs(const UI_EVENT &event);
    EVENT_TYPE EditCommand(const UI_EVENT &event);

    // [SECTION] Export and import (image_editor_exchange.cpp)
    // 6108, -6108, 6310, -6310: the images chosen into an image file (one) or another
    // resource file (any number).
    EVENT_TYPE ExportImages(const UI_EVENT &event);
    // 6107, -6107, 6305, -6305: an image file, or the images chosen from another resource
    // file, into the open file.
    EVENT_TYPE ImportImages(const UI_EVENT &event);

    static const TWB_COMMAND_ENTRY _commandTable[];

    // [SECTION] Fields, after the window's
    TRV_LANGUAGE messageTable; // "MSG_TABLE" of "p_image"
    UIW_WINDOW *directoryService = nullptr;
    UIW_WINDOW *storageService = nullptr;
    std::u16string title; // the editor's own title, as loaded
    TWB_COLOR_BAR *leftBar = nullptr; // null on the text display
    TWB_COLOR_BAR *rightBar = nullptr;
    TWB_COLOR_BAR *screenBar = nullptr;
    // The text display has no bars: black and white pens over a grey screen.
    std::int16_t leftColor = 0;
    std::int16_t rightColor = 15;
    std::int16_t screenColor = 7;
    std::int16_t brushSize = 1;
    std::int16_t tool = IMAGE_TOOL_PENCIL;
    // Between the two passes of a load: the window made, not yet on the desktop.
    TWB_IMAGE_WINDOW *pendingWindow = nullptr;
    // Between the two passes of a load of an image open already: its window.
    TWB_IMAGE_WINDOW *raisedWindow = nullptr;
    // Set once the items of no use on the text display are off.
    bool textDisplayDone = false;

    // [SECTION] Statics
    static const TRV_ICHAR _className[];
    static UI_ITEM imageClassTable[];
    static UI_ITEM imageUserTable[];
    static TRV_STORAGE_VIEW *serviceFileCache;
    // "~UI_BITMAP", "~UI_ICON" or "~UI_MOUSE": set by every resource request and store;
    // empty at the start.
    static std::u16string _currentImageDirectory;

protected:
    void Complete() override;

private:
    const TRV_ICHAR *Message(std::int16_t number) const;
    UI_WINDOW_OBJECT *Field(std::uint16_t numberId);
    void SetSelectable(std::uint16_t numberId, bool selectable, std::int16_t classId);
    // Asks whether the unsaved changes of the open file are saved first: true when
    // command may go on now (No, or Yes and the file saved). A save that must first ask
    // for a name ends later: command then waits for it (TWB_AwaitSave).
    bool ChangesHandled(EVENT_TYPE command);
    // Every image window of the desktop written into file under its name: 0, or the
    // error of the first that failed (the others are written all the same), whose name
    // goes to failedName when given. The file's error is clear afterwards.
    static int WriteImageWindows(const std::vector<TWB_IMAGE_WINDOW *> &windows, TRV_STORAGE *file,
                                 std::u16string *failedName = nullptr);
    // The image windows of the desktop written into file (WriteImageWindows), as any
    // save of the file has them written, whichever editor runs it.
    static int WriteOpenImages(TRV_STORAGE *file);
    // Writes window into file under name, the file then marked changed: true when it was
    // written; else the storage dialog reports the failure with its cause, for request
    // (0: the request it holds, when it gave the name) and name.
    bool StoreWindow(TWB_IMAGE_WINDOW *window, const std::u16string &name, TRV_STORAGE *file, std::int16_t request);
    void RetitleAfterFileChange(TRV_STORAGE *file);
    // Event -1 to service, which shows its error message, followed by cause when one is
    // given: -1, the answer of a command that failed.
    static EVENT_TYPE ShowError(UIW_WINDOW *service, const std::u16string &cause = {});
    // path is the window editor's delta file (TWB_IsDeltaFile), which is neither opened
    // as the file nor saved over: the file dialog says so and stays open; -1.
    EVENT_TYPE DeltaFileRefused(const TRV_ICHAR *path) const;
    // Message number of the editor's table, formatted with the arguments of expected, shown
    // through the error system: -1.
    EVENT_TYPE Report(std::int16_t number, const TRV_ICHAR *expected, ...);
    // A save of file that did not reach the disk for error: the file dialog says so with
    // the cause, naming the file for request (a Save; 0 for the Save As whose dialog has
    // its name); the changes stay marked and a confirmed exit stops rather than ending
    // on them.
    EVENT_TYPE SaveFailed(TRV_STORAGE *file, int error, std::int16_t request);
    EVENT_TYPE ExportToImageFile(const UI_EVENT &event);
    EVENT_TYPE ExportToResourceFile(const UI_EVENT &event);
    EVENT_TYPE ImportImageFile(const UI_EVENT &event, std::int16_t format, std::int16_t fallback,
                               const TRV_ICHAR *directory);
    EVENT_TYPE OpenImportSource(const UI_EVENT &event);
    // The message of a file at path that no reader took: what it is (an IMAGE_FILE_KIND,
    // bits its bits per pixel) and what the import takes. -1.
    EVENT_TYPE ReportNotImported(const TRV_ICHAR *path, std::int16_t kind, std::int16_t bits);
    EVENT_TYPE ImportFromSource(const UI_EVENT &event);
};
