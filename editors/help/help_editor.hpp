// TWB_HELP_EDITOR: the service that edits the help contexts of the open resource file
// (directory "~UI_HELP"), one context per document window UIW_HELP_WINDOW
// (editors/help/help_window.hpp). Its file and resource commands are the document
// editors' shared family (editors/document/document_editor.hpp); its own parts are the
// numbering of contexts (TWB_QUERY_HELP_CONTEXT) and the constants of all contexts, one
// object of "~UI_HPP" (TWB_QUERY_WRITE_HPP, and every save of this editor) from which
// the source generator builds the ".hpp" file. Its windows, menus, messages and help
// come from "p_help".
//
// Sections:
//   TWB_HELP_EDITOR  construction, the overridden operations, the hooks, numbers and
//                    constants, statics
//   Constants        TWB_WriteHelpConstants, TWB_HelpConstant
//   The maker        what the start-up calls
//
// Sources: help_editor.cpp.
#pragma once

#include "editors/document/document_editor.hpp"

#include <cstdint>
#include <string>
#include <vector>

class TWB_HELP_EDITOR : public TWB_DOCUMENT_EDITOR
{
public:
    // [SECTION] Construction
    // The window "TWB_HELP_EDITOR" of "p_help" (a missing file ends the program); search
    // id 3225; the title; the menus for no window, at once or when first needed (build).
    TWB_HELP_EDITOR(std::uint16_t advancedFlags, std::uint16_t status, TWB_BUILD build = TWB_BUILD::NOW);
    // Deletes a context read but not shown, then the service file.
    ~TWB_HELP_EDITOR() override;
    const TRV_ICHAR *TypeName() const override;

    // [SECTION] Overridden operations
    // TWB_QUERY_HELP_CONTEXT (the next number into the u16 at data), TWB_QUERY_WRITE_HPP
    // (the constants: the editor when written, null when not; the cause goes into the
    // i16 at data for the asker to report, or without data is reported here); the rest
    // as the document editors answer.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // SYS_SHOW_CURRENT also sets the menus for the front context; the rest is the
    // document editor's.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // [SECTION] Export and import: help contexts, new ones numbered anew where they go
    TWB_EXCHANGE_EDITOR Exchange() override;

    // [SECTION] The hooks
    const TWB_COMMAND_ENTRY *CommandTable() const override;
    UIW_WINDOW *CreateDocument(const TRV_ICHAR *name, TRV_STORAGE *file) override;
    // New and Open count the numbers again from the new file.
    void FileReplaced() override;
    // A context's title and text are typed into its fields, which no command marks.
    bool TellsTypedEdits() const override { return true; }
    // Close keeps the count: the new untitled file's numbers go on from it.
    EVENT_TYPE CloseHelpFile(const UI_EVENT &event);

    // [SECTION] Numbers and constants
    // The next free context number of the open file (1 with no contexts); 0 when every
    // number is taken.
    std::uint16_t NextHelpContext();
    // TWB_WriteHelpConstants with this editor's messages and the default title on the
    // open file, with the refused names reported; a failure's cause goes
    // to cause when given (0 when written or unknown), else it is reported. Nothing
    // without a file (true).
    bool WriteHelpConstants(std::int16_t *cause = nullptr);
    // The name of the constants object in "~UI_HPP" (message MSG_CONSTANTS_NAME); the
    // editor is built first when it is not yet.
    std::u16string ConstantsName();

    static constexpr std::int16_t MSG_NOT_IDENTIFIERS = 103; // "%s": the names
    static constexpr std::int16_t MSG_NOT_WRITTEN = 104;
    static constexpr std::int16_t MSG_CONSTANTS_NAME = 202;
    static constexpr std::int16_t MSG_CONSTANT_LINE = 203; // name, number, title
    // The constants object's id and open flags (read-write, opened or created).
    static constexpr std::uint16_t CONSTANTS_OBJECT_ID = 4200;
    static constexpr std::uint16_t CONSTANTS_FLAGS = 0x0A;
    // The longest title a constant line shows.
    static constexpr int CONSTANT_TITLE_LIMIT = 256;

    // [SECTION] Fields, after the document editor's
    std::uint16_t highestContext = 0; // the highest number handed out or found in the file

    // [SECTION] Statics
    static const TRV_ICHAR _className[];
    static UI_ITEM helpClassTable[];
    static UI_ITEM helpUserTable[];
    // "p_help", opened once; owned by the editor once it is built.
    static TRV_STORAGE_VIEW *serviceFileCache;
    static TRV_STORAGE_VIEW *ServiceFile();

private:
    void Report(const TRV_ICHAR *text) const;
    // The constants of file, the names that are no identifiers reported: false when they
    // could not be written, the file's error word then holding why.
    bool WriteReportedConstants(TRV_STORAGE *file);
};

// ---------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------

// Writes the help constants object of file ("~UI_HPP", named by message
// MSG_CONSTANTS_NAME of messages, the help editor's table): one line per context of
// "~UI_HELP" whose name is a C identifier, in directory order, then the empty string;
// an empty title shows as defaultTitle. The current directory is "~UI_HELP" afterwards.
// Names that are no identifiers go to refused. false when the object could not be
// written, with the error of its first failure in failed (0 when none is known); the
// file's error word is cleared again. The editor writes it so, and so does a build that
// makes a resource file without the editor.
bool TWB_WriteHelpConstants(const TRV_LANGUAGE &messages, const TRV_ICHAR *defaultTitle, TRV_STORAGE *file,
                            std::vector<std::u16string> &refused, int &failed);
// The constant line of a context: message MSG_CONSTANT_LINE of messages (three %s,
// %u/%X, %s style arguments: name, number, title) filled with name, number and the title
// made safe for a comment (CR, LF and "*/" taken out; defaultTitle when that leaves it
// empty). Empty, with
// name added to refused, when name is no C identifier.
std::u16string TWB_HelpConstant(const TRV_LANGUAGE &messages, const std::u16string &name,
                                std::uint16_t number, const std::u16string &title,
                                std::vector<std::u16string> &refused,
                                const TRV_ICHAR *defaultTitle = u"");
// title without CR, LF and "*/".
std::u16string TWB_CommentSafe(std::u16string title);

// The start-up's maker (editor/shell/shell_seams.hpp): built on first need.
UIW_WINDOW *TWB_CreateHelpEditor(std::uint16_t advancedFlags, std::uint16_t status);
