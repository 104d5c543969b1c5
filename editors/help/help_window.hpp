// UIW_HELP_WINDOW: the document in which one help context is edited: its number (field
// 205, shown only), its title (field 3) and its text (field 4). It comes from "p_help"
// and loads with the help editor's class tables.
//
// A help context is an object of "~UI_HELP": its name is the window's string id, its
// object id the context number (1 and up), its contents the title and then the text as
// stored strings; the library's help system (kernel/system/help_system.hpp) shows it by
// that number. A context stored under a name the directory does not hold yet always gets
// a new number from the help editor (TWB_QUERY_HELP_CONTEXT); one stored over an entry
// takes the entry's number.
//
// Sections:
//   UIW_HELP_WINDOW  construction, the overridden operations, fields
//   Records          TWB_ReadHelpBody, TWB_HelpContextName, TWB_HelpContextNumber
//
// Sources: help_window.cpp.
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>
#include <string>
#include <string_view>

class TRV_STORAGE_VIEW;
class TRV_STORED_OBJECT_VIEW;

class UIW_HELP_WINDOW : public UIW_WINDOW
{
public:
    // [SECTION] Construction
    // The window "UIW_HELP_WINDOW" of "p_help"; number 0; search id 3226; the string id
    // (and title) is name, or the manager's default object name; below the editor's
    // menu bar (TWB_PlaceDocument).
    explicit UIW_HELP_WINDOW(const TRV_ICHAR *name);

    // [SECTION] Overridden operations
    // Help, store, store as, close, and the notices to the help editor.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // Reads the context name (null: the title) of file's current directory: its number,
    // title and text. A context that does not open leaves the window empty.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    // Writes the context under name (given: the window takes it as string id and title;
    // null: its string id) into "~UI_HELP", numbered as above. A failure leaves file's
    // error word set; the current directory is "~UI_HELP" afterwards.
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // The number shown in field 205.
    void ShowNumber();
    // The text of field id, or an empty text.
    std::u16string FieldText(std::uint16_t numberId);
    void SetFieldText(std::uint16_t numberId, const TRV_ICHAR *text);

    static constexpr std::uint16_t NUMBER_FIELD = 205;
    static constexpr std::uint16_t TITLE_FIELD = 3;
    static constexpr std::uint16_t TEXT_FIELD = 4;

    // [SECTION] Fields, after the window's
    std::uint16_t contextNumber = 0; // 0 until the context has a number

private:
    UI_WINDOW_OBJECT *Field(std::uint16_t numberId);
};

// ---------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------

// The longest title and text a context holds: what a stored string and the text field
// take.
inline constexpr int TWB_HELP_TEXT_LIMIT = 32767;

// The longest context name: what a help window's name (its string id) holds. A name
// that comes in longer, from a text file or another resource file, is cut to it, as the
// window cuts the name it is stored under: every context can be loaded and stored under
// its name.
inline constexpr int TWB_HELP_NAME_LIMIT = UI_WINDOW_OBJECT::STRING_ID_SIZE - 1;
std::u16string TWB_HelpContextName(std::u16string_view name);

// The number of the context name in file's current directory ("~UI_HELP"), or 0 when it
// has none; the file's error word stays clear. A context copied over one of the same name
// takes this number, by which the file's own objects name it.
std::uint16_t TWB_HelpContextNumber(TRV_STORAGE_VIEW *file, const TRV_ICHAR *name);

// The next stored string of object, at most TWB_HELP_TEXT_LIMIT characters (a longer one
// is cut); empty when there is none.
std::u16string TWB_ReadHelpBody(TRV_STORED_OBJECT_VIEW &object, int limit = TWB_HELP_TEXT_LIMIT);
