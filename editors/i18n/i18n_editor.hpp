// TWB_DEFAULTS_EDITOR: the service that edits the languages and locales of the open
// resource file ("~TRV_INTERNATIONAL" / "LANGUAGE" or "LOCALE" / name), one per document
// window (search id 3211): TWB_LANGUAGE_WINDOW (editors/i18n/language_window.hpp) and
// TWB_LOCALE_WINDOW (editors/i18n/locale_window.hpp). Its file and resource commands are the document editors' shared
// family (editors/document/document_editor.hpp) with these differences: the current
// type (_currentI18nType) chooses between languages and locales for the resource
// requests, loads and deletes; a delete removes a whole directory; a save writes no
// ".hpp" and commits once; the menus follow the kind of the front window. Its windows,
// menus, messages, help and the defaults new languages and locales start from come from
// "p_i18n".
//
// Sections:
//   TWB_DEFAULTS_EDITOR  construction, the hooks, the own commands, statics
//   The maker            what the start-up calls
//
// Sources: i18n_editor.cpp.
#pragma once

#include "editors/document/document_editor.hpp"

#include <cstdint>

class TWB_DEFAULTS_EDITOR : public TWB_DOCUMENT_EDITOR
{
public:
    // [SECTION] Construction
    // The window "TWB_DEFAULTS_EDITOR" of "p_i18n" (a missing file ends the program);
    // search id 3210; the two default names copied when they are not yet; the title; the
    // menus for no window, at once or when first needed (build).
    TWB_DEFAULTS_EDITOR(std::uint16_t advancedFlags, std::uint16_t status, TWB_BUILD build = TWB_BUILD::NOW);
    // Deletes a document read but not shown, the service file and the name copies.
    ~TWB_DEFAULTS_EDITOR() override;
    const TRV_ICHAR *TypeName() const override;

    // [SECTION] The hooks
    const TWB_COMMAND_ENTRY *CommandTable() const override;
    // A locale window when the current type is "LOCALE", a language window otherwise;
    // null without a type.
    UIW_WINDOW *CreateDocument(const TRV_ICHAR *name, TRV_STORAGE *file) override;
    bool CommitsTwice() const override { return false; }
    // A language window's flags (TWB_LANGUAGE_WINDOW::LANGUAGE_FLAGS) or a locale
    // window's; a load reads the current type's.
    std::uint16_t DocumentKind(UIW_WINDOW *document) const override;
    std::uint16_t LoadKind() const override;
    // The texts of a language and the formats of a locale are typed into the fields of
    // their pages, which no command marks; the pages not shown are looked at too.
    bool TellsTypedEdits() const override { return true; }
    bool EditedFields(UIW_WINDOW *document, bool clear) const override;
    // Items 77, 78, 104, 105 for a language window, 84, 85, 106, 107 for a locale window.
    void UpdateMenus(UIW_WINDOW *window, bool clear) override;
    // A name the library could not load a language or locale by (at most 11 characters,
    // no '~'; a new window's default name is longer): message MSG_NAME_REFUSED.
    std::u16string NameRefusal(const TRV_ICHAR *name) const override;
    // Store As, listing the languages or the locales as the window is one or the other.
    EVENT_TYPE RequestName(UIW_WINDOW *document) override;

    static constexpr std::int16_t MSG_NAME_REFUSED = 103;

    // [SECTION] The own commands
    EVENT_TYPE NewLanguage(const UI_EVENT &event);
    EVENT_TYPE NewLocale(const UI_EVENT &event);
    // The type from the menu item that sent the request (its string id), else the one
    // chosen before; without either the request is reported and stops.
    EVENT_TYPE ChooseTypeRequest(const UI_EVENT &event);
    // The shared load; without a type it is reported and stops.
    EVENT_TYPE LoadTypedResource(const UI_EVENT &event);
    // The directory of the language or locale with everything in it.
    EVENT_TYPE DeleteTypedResource(const UI_EVENT &event);
    // 6107 (the type from the menu item that sent it), -6107, 6305 and -6305: languages
    // or locales copied in from another resource file (editors/exchange/exchange_flow.hpp).
    // Without a type the import is reported and stops.
    EVENT_TYPE ImportResources(const UI_EVENT &event) override;
    TWB_EXCHANGE_EDITOR Exchange() override;
    UI_WINDOW_OBJECT *importItem = nullptr; // the menu item that sent the last File Import

    // [SECTION] Statics
    static const TRV_ICHAR _className[];
    static UI_ITEM i18nClassTable[];
    static UI_ITEM i18nUserTable[];
    // Copies of the language and locale managers' default names (empty when none).
    static TRV_ICHAR _defaultLanguageName[TRV_I18N_NAME_SIZE];
    static TRV_ICHAR _defaultLocaleName[TRV_I18N_NAME_SIZE];
    static bool defaultNamesCopied;
    // "LANGUAGE" or "LOCALE" (the library's own type names), or null before any choice.
    static const TRV_ICHAR *_currentI18nType;
    // "p_i18n", opened once; owned by the editor once it is built.
    static TRV_STORAGE_VIEW *serviceFileCache;
    static TRV_STORAGE_VIEW *ServiceFile();
};

// The start-up's maker (editor/shell/shell_seams.hpp): built on first need.
UIW_WINDOW *TWB_CreateDefaultsEditor(std::uint16_t advancedFlags, std::uint16_t status);
