// TWB_DOCUMENT_EDITOR: the base of the editors whose resources are edited one per
// document window (the message, help and internationalisation editors; the image editor
// may take the file commands where its steps are the same). It is a service window
// loaded by name from the editor's own resource file, and it carries, once, the family of
// file and resource commands those editors share, their menus and their title.
//
// What a derived editor gives:
//   - its window's name, service file, class tables and search id (the constructor);
//   - the search id of its document windows and the directory of its resources in the
//     open file ("~UI_MESSAGE", "~UI_HELP");
//   - CreateDocument: a new document window, empty or read from the open file by name;
//   - its command table (CommandTable): its own rows joined to the shared File and
//     Resource rows below (TWB_DOCUMENT_FILE_COMMANDS, TWB_DOCUMENT_RESOURCE_COMMANDS);
//   - optionally the hooks: WriteDocument, CommitsTwice,
//     DeleteDocument (the default deletes the entry and the editor's companions),
//     DeleteCompanions, FileReplaced, UpdateMenus, MenuItems, NameRefusal and
//     RequestName (documents that cannot be stored under every name).
//
// The commands (each takes the event and answers its code unless said):
//   File     FileRequest (6100, 6101, 6105, and the Save As request), NewFile (-6100),
//            OpenFile (-6101), DeleteFile (-6105), CloseFile (6104), SaveFile (6102),
//            SaveFileAs (6103, -6103)
//   Resource NewResource (6300), ResourceRequest (6301, 6303, 6304, 6305),
//            LoadResource (-6301), StoreResource (6302), StoreResourceAs (-6303),
//            DeleteResource (-6304), CloseResource (6307), CloseAllResources (6308)
// The file is always the storage service's open file. A command that needs the file, a
// dialog service or a document and finds none reports to the service it would have used
// (the directory service for files, the storage service for resources) and answers -1.
//
// A document whose own name it cannot be stored under (NameRefusal: a new language
// under its default name) is named first, with the storage dialog's Store As, before
// Store, Close answered Yes, Close All answered Yes, Save or Save As writes it; once the
// name is given, the command goes on (the close at once, the others once the dialog has
// gone: posted with the editor as payload, which a document window hands to its
// service). No name given: nothing is stored, the document stays, and a confirmed exit
// stops.
//
// A save, whoever runs it, writes the documents of every editor (TWB_WriteEveryDocument),
// after another editor's document that needs a name has been named by its own editor,
// which then saves (TWB_ServiceNamingFirst).
//
// Unsaved changes (_fileModified) are asked about before File New, File Open and File
// Close (messages MSG_SAVE_TITLE and MSG_SAVE_QUESTION of the editor's "MSG_TABLE"):
// Yes saves first and goes on only when the save left nothing unsaved, No goes on and
// drops them, Cancel (or closing the question) stops the command. A save whose commit
// fails reports to the directory service, keeps _fileModified and ends a confirmed exit
// (_exitState back to 0): the program never ends on changes it could not write.
//
// The window editor's delta file (TWB_IsDeltaFile) is neither opened as the file (New,
// Open) nor written over by Save As: the file dialog says why (MSG_DELTA_FILE) and stays
// open.
//
// Sections:
//   TWB_DOCUMENT_EDITOR  construction, the overridden operations, the hooks, the file
//                        commands, the resource commands, menus and title, helpers,
//                        fields
//   The shared rows      the File and Resource rows of the command tables
//
// Sources: document_editor.cpp.
#pragma once

#include "editor/shell/service_protocol.hpp"
#include "editor/shell/service_window.hpp"
#include "editors/exchange/exchange_flow.hpp"
#include "foundation/i18n/language.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TRV_STORAGE;
class TRV_STORAGE_VIEW;

class TWB_DOCUMENT_EDITOR : public TWB_SERVICE_WINDOW
{
public:
    // [SECTION] Construction
    // Loads the window name from serviceFile with the class tables (whole, or its frame
    // first, as build says); takes searchId; status is ORed into the status word and
    // advancedFlags into the advanced flags; finds the directory and storage services;
    // copies the window's text as its own title; centres itself on the screen in the top
    // line. The derived constructor runs UpdateTitle (it is virtual) and ends with
    // BuildNowOrLater; Complete then reads "MSG_TABLE" of the service file, makes the
    // "FILE" menu item not selectable with OBJA_SECONDARY_SERVICE's 0x0200, and runs
    // UpdateMenus.
    TWB_DOCUMENT_EDITOR(const TRV_ICHAR *name, TRV_STORAGE_VIEW *serviceFile, UI_ITEM *objectTable,
                        UI_ITEM *userTable, std::int16_t searchId, std::int16_t documentId,
                        const TRV_ICHAR *resourceDirectory, std::uint16_t advancedFlags, std::uint16_t status,
                        TWB_BUILD build);
    // Deletes a document read but not yet shown. The derived destructor deletes the
    // service file.
    ~TWB_DOCUMENT_EDITOR() override;

    // [SECTION] Overridden operations
    // TWB_QUERY_SHOW (the editor to the front, restored), TWB_QUERY_SELECT_OBJECT and
    // TWB_QUERY_CLEAR_OBJECT (UpdateMenus with the document, clear flag 0 and 1),
    // TWB_QUERY_GET_TITLE; the rest is the window's.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // A command of CommandTable, else the events every service answers, else the window's.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // [SECTION] The hooks
    // The part of the construction that needs the whole window (above).
    void Complete() override;
    // The editor's command table (rows of TWB_COMMAND_ENTRY, ended by code 0).
    virtual const TWB_COMMAND_ENTRY *CommandTable() const = 0;
    // A new document window: empty without a name, else read from file by name (the
    // file's current directory is the resource directory). Not yet on the desktop.
    virtual UIW_WINDOW *CreateDocument(const TRV_ICHAR *name, TRV_STORAGE *file) = 0;
    // Writes document into file under name (null: its own name). 0 when everything
    // reached the file. The default: the window's WriteObject and the file's error word.
    virtual int WriteDocument(UIW_WINDOW *document, const TRV_ICHAR *name, TRV_STORAGE *file);
    // Whether Save As commits the file again, without backups, after the first.
    virtual bool CommitsTwice() const { return true; }
    // Deletes the resource name from the file (its current directory the resource
    // directory): 0, or -1 when it could not be deleted.
    virtual int DeleteDocument(const TRV_ICHAR *name, TRV_STORAGE *file);
    // The entries that go with a deleted resource (a message table's constants); their
    // failure is no error.
    virtual void DeleteCompanions(const TRV_ICHAR *name, TRV_STORAGE *file)
    {
        (void)name;
        (void)file;
    }
    // The storage service has a new file (New, Open, Close).
    virtual void FileReplaced() {}
    // The fields of document whose text was typed since it was last written (marked
    // OBJS_CHANGED): clear set, they are marked no more. Whether there was one. The
    // default looks at the window's own objects; a window that keeps objects out of its
    // tree (pages not shown) looks at those too.
    virtual bool EditedFields(UIW_WINDOW *document, bool clear) const;
    // Whether the editor's typed edits are not marked by a command of its own and are told
    // by EditedFields (TWB_QUERY_UNWRITTEN_EDITS); the message editor marks its own.
    virtual bool TellsTypedEdits() const { return false; }
    // Why a document cannot be stored under name, in the user's words (a sentence's
    // rest, as TWB_WithCause takes it); empty when it can.
    virtual std::u16string NameRefusal(const TRV_ICHAR *name) const
    {
        (void)name;
        return {};
    }
    // Asks the storage dialog for a name to store document under (Store As): the
    // request's code, or -1 when it could not be asked.
    virtual EVENT_TYPE RequestName(UIW_WINDOW *document);
    // The kind of resource document holds, and the kind a load reads now: documents of one
    // editor are the same resource when they have one kind and one name (a language and a
    // locale may share a name). The default: one kind.
    virtual std::uint16_t DocumentKind(UIW_WINDOW *document) const
    {
        (void)document;
        return 0;
    }
    virtual std::uint16_t LoadKind() const { return 0; }
    // The menu items that need a document: selectable exactly while there is one.
    virtual std::vector<std::uint16_t> MenuItems() const { return {111, 112, 153, 154}; }
    // Menus follow window (null with clear set: none; null without: the front document).
    virtual void UpdateMenus(UIW_WINDOW *window, bool clear);
    // The menu items of items become selectable or not; nothing when the first already is
    // as asked.
    void SetItemsSelectable(std::span<const std::uint16_t> items, bool selectable);
    // "<application> - <own title> - <file>", or the own title alone for a secondary
    // service (0x0200).
    virtual void UpdateTitle();

    // [SECTION] The file commands
    EVENT_TYPE FileRequest(const UI_EVENT &event);
    EVENT_TYPE NewFile(const UI_EVENT &event);
    EVENT_TYPE OpenFile(const UI_EVENT &event);
    EVENT_TYPE DeleteFile(const UI_EVENT &event);
    EVENT_TYPE CloseFile(const UI_EVENT &event);
    // The code when the file was saved or a Save As is asking for the name; -1 when the
    // save failed (the changes stay marked).
    EVENT_TYPE SaveFile(const UI_EVENT &event);
    EVENT_TYPE SaveFileAs(const UI_EVENT &event);

    // [SECTION] The resource commands
    EVENT_TYPE NewResource(const UI_EVENT &event);
    EVENT_TYPE ResourceRequest(const UI_EVENT &event);
    EVENT_TYPE LoadResource(const UI_EVENT &event);
    EVENT_TYPE StoreResource(const UI_EVENT &event);
    EVENT_TYPE StoreResourceAs(const UI_EVENT &event);
    EVENT_TYPE DeleteResource(const UI_EVENT &event);
    // -1 when the question was cancelled or the window could not be written.
    EVENT_TYPE CloseResource(const UI_EVENT &event);
    EVENT_TYPE CloseAllResources(const UI_EVENT &event);

    // [SECTION] Export and import (the flows are editors/exchange/exchange_flow.hpp)
    // 6108, -6108, 6310, -6310 and 6107, -6107, 6305, -6305.
    EVENT_TYPE ExportResources(const UI_EVENT &event);
    virtual EVENT_TYPE ImportResources(const UI_EVENT &event);
    // What the flows need of this editor: its kind, its services and its requests.
    virtual TWB_EXCHANGE_EDITOR Exchange() = 0;
    // The part every editor shares, for kind.
    TWB_EXCHANGE_EDITOR ExchangeOf(TWB_EXCHANGE_KIND kind);

    // [SECTION] Helpers
    // The storage service's open file, or null.
    TRV_STORAGE *File() const;
    // The open file; without one the directory service reports it, and null.
    TRV_STORAGE *FileOrReport() const;
    // The storage dialog, kept to the file's current directory, asked for the names of
    // event's command: the command's code.
    EVENT_TYPE RequestFromStorage(const UI_EVENT &event);
    // A new document onto the desktop, the file marked changed: event's code, or -1
    // without a document.
    EVENT_TYPE ShowNewDocument(UIW_WINDOW *document, const UI_EVENT &event);
    // The document windows on the desktop, front to back, and the front one (or null).
    std::vector<UIW_WINDOW *> Documents() const;
    UIW_WINDOW *FrontDocument() const;
    // The document on the desktop, other than besides, that holds the resource of kind
    // and name, or null.
    UIW_WINDOW *DocumentNamed(const TRV_ICHAR *name, std::uint16_t kind, const UIW_WINDOW *besides = nullptr) const;
    // The file's name without its directory, as the host has it.
    static std::u16string FileNamePart(const TRV_STORAGE *file);
    // The file's current directory becomes the resource directory (made when missing);
    // the cause of a failure goes to failure when given (TWB_EnterDirectory).
    bool EnterResourceDirectory(TRV_STORAGE *file, int *failure = nullptr) const;
    // Event -1 to the directory service (for request, whose error it then shows) or to
    // the storage service; a beep without the service. cause, when given, is said after
    // the message (TRV_ErrorWords).
    void ReportToDirectory(std::int16_t request, const std::u16string &cause = {}) const;
    void ReportToStorage(const std::u16string &cause = {}) const;
    // The save question: MSGWIN_REPLY_YES, _NO or _CANCEL.
    EVENT_TYPE AskToSave() const;
    // Asks about unsaved changes before command replaces the file: true when it may go
    // on now. A save that must first ask for a name (the untitled file's, or a
    // document's) ends later: command then waits for it (TWB_AwaitSave).
    bool MayReplaceFile(EVENT_TYPE command);
    // path is the delta file's (TWB_IsDeltaFile), which is neither opened as the file
    // nor saved over: the file dialog says so and stays open; -1.
    EVENT_TYPE DeltaFileRefused(const TRV_ICHAR *path) const;
    // The editor's message, or an empty text.
    const TRV_ICHAR *Message(std::int16_t number) const;

    static constexpr std::int16_t MSG_SAVE_TITLE = 101;
    static constexpr std::int16_t MSG_SAVE_QUESTION = 102; // "%s": the file's name
    static constexpr std::int16_t MSG_DELTA_FILE = 150;    // "%s": the delta file's name
    static constexpr std::int16_t MSG_NAME_OPEN = 151;     // why not under another window's name
    // The advanced flag of a service that is not the main one: its title stands alone.
    static constexpr std::uint16_t SECONDARY_FLAG = 0x0200;

    // [SECTION] Fields, after the window's
    UIW_WINDOW *directory = nullptr;     // the directory service, or null
    UIW_WINDOW *storage = nullptr;       // the storage service, or null
    std::u16string title;                // the editor's own title
    TRV_STORAGE_VIEW *serviceFile;       // the editor's resource file (not owned here)
    UI_ITEM *documentObjectTable;        // the class tables its windows load with
    UI_ITEM *documentUserTable;
    std::int16_t documentId;             // search id of its document windows
    std::u16string resourceDirectory;    // "~UI_MESSAGE", "~UI_HELP", ...
    UIW_WINDOW *pendingDocument = nullptr; // read by a load's first pass, not yet shown
    std::u16string pendingName;          // its name, which the dialog's answer does not keep
    UIW_WINDOW *raisedDocument = nullptr; // open already when loaded: to the front on the second pass
    TRV_LANGUAGE messages;               // "MSG_TABLE" of the service file

private:
    // What goes on once a document has been named.
    enum class AFTER_NAMING
    {
        STORE,     // nothing more: the store was all
        CLOSE,     // the document is closed
        CLOSE_ALL, // Close All goes on, answered Yes already
        SAVE,      // File Save goes on
        SAVE_AS,   // File Save As goes on under savePath
    };
    // Writes documents into file, each under its own name: 0, or the error of the first
    // that failed (the file's error is clear afterwards).
    int WriteDocuments(TRV_STORAGE *file, const std::vector<UIW_WINDOW *> &documents);
    // TWB_QUERY_STORE_DOCUMENTS, asked by every save of the file (TWB_WriteEveryDocument):
    // every document that can be stored under its name is written into the file; the
    // answer is null when one could not be, its cause in cause.
    void *StoreDocuments(std::int16_t *cause);
    // WriteDocument, after which what was typed into document is in the file.
    int WriteAndNote(UIW_WINDOW *document, const TRV_ICHAR *name, TRV_STORAGE *file);
    // The first of documents whose own name NameRefusal refuses, or null.
    UIW_WINDOW *FirstUnnamed(const std::vector<UIW_WINDOW *> &documents) const;
    // Asks for document's name, after to go on once it is given: the request's code.
    EVENT_TYPE NameFirst(UIW_WINDOW *document, AFTER_NAMING after);
    // The dialog's answer for a document being named: with a name, stored (the close
    // done); without, the naming ends, its command going on only when a name was given.
    // Whether the answer was one for a naming.
    bool NamingAnswer(const TRV_ICHAR *name, TRV_STORAGE *file, EVENT_TYPE &answer);
    // Stores and then closes documents (the answer to Close or Close All was Yes), or
    // first names the first that needs it. -1 when one could not be stored.
    EVENT_TYPE StoreAndClose(std::vector<UIW_WINDOW *> documents, const UI_EVENT &event);
    // The end of a save: nothing left unsaved, the exit resumes when confirmed.
    void Saved();
    // A save of file that did not reach the disk, for the cause error: reported, the
    // changes kept, the exit stopped.
    EVENT_TYPE SaveFailed(std::int16_t request, TRV_STORAGE *file, int error);
    // Writes document into file under name, the file then marked changed: true when it
    // was written; else the failure is reported by the storage dialog, for request (0:
    // the request it holds, when it gave the name) and name, with its cause.
    bool StoreDocument(UIW_WINDOW *document, const std::u16string &name, TRV_STORAGE *file, std::int16_t request);
    // Posts event type at the back of the queue with the editor as payload: the next step
    // of a command, once the dialog in front has gone (TWB_PostStep).
    void PostOwnStep(EVENT_TYPE type);
    // Hands the storage service a new file (null: new untitled) after deleting the old.
    void ReplaceFile(TRV_STORAGE *file);
    void RemoveDocument(UIW_WINDOW *document);

    // The document being named (compared with the desktop's windows only, it may have
    // gone), what goes on after, whether a name was given, and the Save As's file name.
    UIW_WINDOW *namingDocument = nullptr;
    AFTER_NAMING afterNaming = AFTER_NAMING::STORE;
    bool nameGiven = false;
    std::u16string savePath;
    // The service whose File Save or Save As goes on once the document is named: the one
    // that told it waits (TWB_QUERY_SAVE_WAITING) right before it handed the save here.
    UIW_WINDOW *waitingSaver = nullptr;
    UIW_WINDOW *handedBy = nullptr;
};

// The File and Resource rows the editors of this family answer alike, for their command
// tables (TWB_JoinCommands); an editor whose command differs puts its own row first.
inline const TWB_COMMAND_ENTRY TWB_DOCUMENT_FILE_COMMANDS[] = {
    {TWB_CMD_FILE_CLOSE, TWB_Command(&TWB_DOCUMENT_EDITOR::CloseFile), 0, 0},
    {TWB_CMD_FILE_DELETE, TWB_Command(&TWB_DOCUMENT_EDITOR::FileRequest), 0, 0},
    {TWB_CMD_FILE_NEW, TWB_Command(&TWB_DOCUMENT_EDITOR::FileRequest), 0, 0},
    {TWB_CMD_FILE_OPEN, TWB_Command(&TWB_DOCUMENT_EDITOR::FileRequest), 0, 0},
    {TWB_CMD_FILE_SAVE, TWB_Command(&TWB_DOCUMENT_EDITOR::SaveFile), 0, 0},
    {TWB_CMD_FILE_SAVE_AS, TWB_Command(&TWB_DOCUMENT_EDITOR::SaveFileAs), 0, 0},
    {-TWB_CMD_FILE_DELETE, TWB_Command(&TWB_DOCUMENT_EDITOR::DeleteFile), 0, 0},
    {-TWB_CMD_FILE_NEW, TWB_Command(&TWB_DOCUMENT_EDITOR::NewFile), 0, 0},
    {-TWB_CMD_FILE_OPEN, TWB_Command(&TWB_DOCUMENT_EDITOR::OpenFile), 0, 0},
    {-TWB_CMD_FILE_SAVE_AS, TWB_Command(&TWB_DOCUMENT_EDITOR::SaveFileAs), 0, 0},
};

inline const TWB_COMMAND_ENTRY TWB_DOCUMENT_RESOURCE_COMMANDS[] = {
    {TWB_CMD_RESOURCE_NEW, TWB_Command(&TWB_DOCUMENT_EDITOR::NewResource), 0, 0},
    {TWB_CMD_RESOURCE_CLOSE, TWB_Command(&TWB_DOCUMENT_EDITOR::CloseResource), 0, 0},
    {TWB_CMD_RESOURCE_CLOSE_ALL, TWB_Command(&TWB_DOCUMENT_EDITOR::CloseAllResources), 0, 0},
    {TWB_CMD_RESOURCE_DELETE, TWB_Command(&TWB_DOCUMENT_EDITOR::ResourceRequest), 0, 0},
    {TWB_CMD_RESOURCE_LOAD, TWB_Command(&TWB_DOCUMENT_EDITOR::ResourceRequest), 0, 0},
    {TWB_CMD_RESOURCE_STORE_AS, TWB_Command(&TWB_DOCUMENT_EDITOR::ResourceRequest), 0, 0},
    {TWB_CMD_RESOURCE_STORE, TWB_Command(&TWB_DOCUMENT_EDITOR::StoreResource), 0, 0},
    {-TWB_CMD_RESOURCE_DELETE, TWB_Command(&TWB_DOCUMENT_EDITOR::DeleteResource), 0, 0},
    {-TWB_CMD_RESOURCE_LOAD, TWB_Command(&TWB_DOCUMENT_EDITOR::LoadResource), 0, 0},
    {-TWB_CMD_RESOURCE_STORE_AS, TWB_Command(&TWB_DOCUMENT_EDITOR::StoreResourceAs), 0, 0},
};

// Export and import: File Export and File Import, their answers and the Resource steps
// the flows post.
inline const TWB_COMMAND_ENTRY TWB_DOCUMENT_EXPORT_COMMANDS[] = {
    {TWB_CMD_FILE_EXPORT, TWB_Command(&TWB_DOCUMENT_EDITOR::ExportResources), 0, 0},
    {-TWB_CMD_FILE_EXPORT, TWB_Command(&TWB_DOCUMENT_EDITOR::ExportResources), 0, 0},
    {TWB_CMD_RESOURCE_EXPORT, TWB_Command(&TWB_DOCUMENT_EDITOR::ExportResources), 0, 0},
    {-TWB_CMD_RESOURCE_EXPORT, TWB_Command(&TWB_DOCUMENT_EDITOR::ExportResources), 0, 0},
};
inline const TWB_COMMAND_ENTRY TWB_DOCUMENT_IMPORT_COMMANDS[] = {
    {TWB_CMD_FILE_IMPORT, TWB_Command(&TWB_DOCUMENT_EDITOR::ImportResources), 0, 0},
    {-TWB_CMD_FILE_IMPORT, TWB_Command(&TWB_DOCUMENT_EDITOR::ImportResources), 0, 0},
    {TWB_CMD_RESOURCE_IMPORT, TWB_Command(&TWB_DOCUMENT_EDITOR::ImportResources), 0, 0},
    {-TWB_CMD_RESOURCE_IMPORT, TWB_Command(&TWB_DOCUMENT_EDITOR::ImportResources), 0, 0},
};
