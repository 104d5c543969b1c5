// TWB_MESSAGE_EDITOR: the service that edits the message tables of the open resource file
// (directory "~UI_MESSAGE"), one table per document window UIW_MESSAGE_WINDOW
// (editors/message/message_window.hpp). Its file and resource commands are the document
// editors' shared family (editors/document/document_editor.hpp); its own parts are the
// command table, its document windows, the table's constants that a delete removes with
// it, and the report of the entry names that cannot become constants. Its windows, menus,
// messages and help come from "p_messag".
//
// Sections:
//   TWB_MESSAGE_EDITOR  construction, the hooks, the preferences, statics
//   The maker           what the start-up calls
//
// Sources: message_editor.cpp.
#pragma once

#include "editors/document/document_editor.hpp"

#include <cstdint>

class TWB_MESSAGE_EDITOR : public TWB_DOCUMENT_EDITOR
{
public:
    // [SECTION] Construction
    // The window "TWB_MESSAGE_EDITOR" of "p_messag" (a missing file ends the program);
    // search id 3230; the title; the menus for no window, at once or when first needed
    // (build).
    TWB_MESSAGE_EDITOR(std::uint16_t advancedFlags, std::uint16_t status, TWB_BUILD build = TWB_BUILD::NOW);
    // Deletes a table read but not shown, then the service file.
    ~TWB_MESSAGE_EDITOR() override;
    const TRV_ICHAR *TypeName() const override;

    // [SECTION] Export and import: message tables
    TWB_EXCHANGE_EDITOR Exchange() override;

    // [SECTION] The hooks
    const TWB_COMMAND_ENTRY *CommandTable() const override;
    UIW_WINDOW *CreateDocument(const TRV_ICHAR *name, TRV_STORAGE *file) override;
    // The window's write; names that could not become constants are reported (message
    // MSG_NOT_IDENTIFIERS) once the table is written.
    int WriteDocument(UIW_WINDOW *document, const TRV_ICHAR *name, TRV_STORAGE *file) override;
    // The table's constants in "~UI_HPP"; a missing entry is no error.
    void DeleteCompanions(const TRV_ICHAR *name, TRV_STORAGE *file) override;
    // "~UI_HPP" keeps a table's constants under the table's name, as it keeps a
    // window's, the derived classes' and the help contexts': no table is stored under the
    // name of a window of the file (MSG_NAME_OF_WINDOW), "DERIVED_OBJECTS"
    // (MSG_GENERATED_NAME) or the help editor's constants (MSG_NAME_OF_HELP_CONSTANTS).
    // Nor under a name with the path separator, which a program's reading of a table by
    // name takes for the end of a folder's name (MSG_NAME_WITH_FOLDER).
    std::u16string NameRefusal(const TRV_ICHAR *name) const override;
    // The same for a table of file (an import's destination, an export's target).
    std::u16string NameRefusal(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file) const;

    // [SECTION] The preferences
    // TWB_MESSAGE_PREFERENCES, centred, on the desktop.
    EVENT_TYPE ShowPreferences(const UI_EVENT &event);

    static constexpr std::int16_t MSG_NOT_IDENTIFIERS = 103; // "%s": the names
    // Numbers and names given to more than one message of a table ("%s": them).
    static constexpr std::int16_t MSG_REPEATED_NUMBERS = 104;
    static constexpr std::int16_t MSG_REPEATED_NAMES = 105;
    static constexpr std::int16_t MSG_NAME_OF_WINDOW = 106;
    static constexpr std::int16_t MSG_GENERATED_NAME = 107;
    static constexpr std::int16_t MSG_NAME_OF_HELP_CONSTANTS = 108;
    static constexpr std::int16_t MSG_NAME_WITH_FOLDER = 109;

    // [SECTION] Statics
    static const TRV_ICHAR _className[];
    static UI_ITEM messageClassTable[];
    static UI_ITEM messageUserTable[];
    // "p_messag", opened once; owned by the editor once it is built.
    static TRV_STORAGE_VIEW *serviceFileCache;
    // The service file, opened when it is not yet.
    static TRV_STORAGE_VIEW *ServiceFile();
};

// The start-up's maker (editor/shell/shell_seams.hpp): built on first need.
UIW_WINDOW *TWB_CreateMessageEditor(std::uint16_t advancedFlags, std::uint16_t status);
