// Sections:
//   The class tables and the command table
//   Construction and the end
//   The hooks
//   The own commands
//   The maker
#include "editors/i18n/i18n_editor.hpp"

#include "controls/border.hpp"
#include "controls/group.hpp"
#include "controls/icon.hpp"
#include "controls/integer.hpp"
#include "controls/maxbutton.hpp"
#include "controls/popup_item.hpp"
#include "controls/popup_menu.hpp"
#include "controls/prompt.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/title.hpp"
#include "controls/vlist.hpp"
#include "editor/services/storage_service.hpp"
#include "editor/shell/service_manager.hpp"
#include "editors/exchange/exchange_flow.hpp"
#include "editors/i18n/language_window.hpp"
#include "editors/i18n/locale_window.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/i18n/locale.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/text/string.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/query_codes.hpp"

#include <new>

const TRV_ICHAR TWB_DEFAULTS_EDITOR::_className[] = u"TWB_DEFAULTS_EDITOR";
// Both names are empty until the first editor is constructed and empty again once it is destroyed;
// defaultNamesCopied tells whether they hold the start-up's defaults.
TRV_ICHAR TWB_DEFAULTS_EDITOR::_defaultLanguageName[TRV_I18N_NAME_SIZE] = {};
TRV_ICHAR TWB_DEFAULTS_EDITOR::_defaultLocaleName[TRV_I18N_NAME_SIZE] = {};
bool TWB_DEFAULTS_EDITOR::defaultNamesCopied = false;
// The type the next command works on, language or locale, shared by the editor and its windows. It
// is null until a menu item, a store or a name request sets it, and it must outlast the time
// between a request to the storage service and the answer with the chosen name. Code that uses it
// checks for null first or has an answer for it.
const TRV_ICHAR *TWB_DEFAULTS_EDITOR::_currentI18nType = nullptr;
TRV_STORAGE_VIEW *TWB_DEFAULTS_EDITOR::serviceFileCache = nullptr;

// ---------------------------------------------------------------------------------------
// The class tables and the command table
// ---------------------------------------------------------------------------------------

UI_ITEM TWB_DEFAULTS_EDITOR::i18nClassTable[] = {
    TWB_ClassRow<UIW_BORDER>(ID_BORDER),
    TWB_ClassRow<UIW_BUTTON>(ID_BUTTON),
    // The pages' check boxes are buttons stored under the check box's class id.
    TWB_ClassRow<UIW_BUTTON>(ID_CHECK_BOX),
    TWB_ClassRow<UIW_GROUP>(ID_GROUP),
    TWB_ClassRow<UIW_ICON>(ID_ICON),
    TWB_ClassRow<UIW_INTEGER>(ID_INTEGER),
    TWB_ClassRow<UIW_MAXIMIZE_BUTTON>(ID_MAXIMIZE_BUTTON),
    TWB_ClassRow<UIW_MINIMIZE_BUTTON>(ID_MINIMIZE_BUTTON),
    TWB_ClassRow<UIW_POP_UP_ITEM>(ID_POP_UP_ITEM),
    TWB_ClassRow<UIW_POP_UP_MENU>(ID_POP_UP_MENU),
    TWB_ClassRow<UIW_PROMPT>(ID_PROMPT),
    TWB_ClassRow<UIW_PULL_DOWN_ITEM>(ID_PULL_DOWN_ITEM),
    TWB_ClassRow<UIW_PULL_DOWN_MENU>(ID_PULL_DOWN_MENU),
    TWB_ClassRow<UIW_SCROLL_BAR>(ID_SCROLL_BAR),
    TWB_ClassRow<UIW_STRING>(ID_STRING),
    TWB_ClassRow<UIW_SYSTEM_BUTTON>(ID_SYSTEM_BUTTON),
    TWB_ClassRow<UIW_TITLE>(ID_TITLE),
    TWB_ClassRow<UIW_VT_LIST>(ID_VT_LIST),
    TWB_ClassRow<UIW_WINDOW>(ID_WINDOW),
    {ID_END, nullptr, nullptr, 0},
};

// Gives the layouts of "p_i18n" the function behind the name "CheckFlagSelection". The name must
// match the stored one, and the ID_END row must stay last.
UI_ITEM TWB_DEFAULTS_EDITOR::i18nUserTable[] = {
    {0, TRV_VOIDF(CheckFlagSelection), u"CheckFlagSelection", 0},
    {ID_END, nullptr, nullptr, 0},
};

namespace
{

using E = TWB_DEFAULTS_EDITOR;

// In this editor 6310 is New Language.
constexpr EVENT_TYPE NEW_LANGUAGE = TWB_CMD_RESOURCE_EXPORT;

// Export is not offered here (6310 is New Language); import copies from a resource file.
// Its resources are languages and locales, each in its own directory: the resource rows
// are its own, and there is no Resource New. File Save As goes to the dialog at once.
const TWB_COMMAND_ENTRY I18N_COMMANDS[] = {
    {TWB_CMD_FILE_SAVE_AS, TWB_Command(&E::FileRequest), 0, 0},
    {TWB_CMD_RESOURCE_CLOSE, TWB_Command(&E::CloseResource), 0, 0},
    {TWB_CMD_RESOURCE_CLOSE_ALL, TWB_Command(&E::CloseAllResources), 0, 0},
    {NEW_LANGUAGE, TWB_Command(&E::NewLanguage), 0, 0},
    {TWB_CMD_NEW_LOCALE, TWB_Command(&E::NewLocale), 0, 0},
    {TWB_CMD_RESOURCE_DELETE, TWB_Command(&E::ChooseTypeRequest), 0, 0},
    {TWB_CMD_RESOURCE_LOAD, TWB_Command(&E::ChooseTypeRequest), 0, 0},
    {TWB_CMD_RESOURCE_STORE_AS, TWB_Command(&E::ChooseTypeRequest), 0, 0},
    {TWB_CMD_RESOURCE_STORE, TWB_Command(&E::StoreResource), 0, 0},
    {-TWB_CMD_RESOURCE_DELETE, TWB_Command(&E::DeleteTypedResource), 0, 0},
    {-TWB_CMD_RESOURCE_LOAD, TWB_Command(&E::LoadTypedResource), 0, 0},
    {-TWB_CMD_RESOURCE_STORE_AS, TWB_Command(&E::StoreResourceAs), 0, 0},
};

} // namespace

// The joined table is static because its address is handed out and must stay valid after the call;
// it is put together once, on the first call. The positive codes ask for a name, the negative ones
// of the same number carry out the request with the name chosen.
const TWB_COMMAND_ENTRY *TWB_DEFAULTS_EDITOR::CommandTable() const
{
    static const auto table = TWB_JoinCommands(I18N_COMMANDS, TWB_DOCUMENT_FILE_COMMANDS, TWB_DOCUMENT_IMPORT_COMMANDS);
    return table.data();
}

// ---------------------------------------------------------------------------------------
// Construction and the end
// ---------------------------------------------------------------------------------------

TRV_STORAGE_VIEW *TWB_DEFAULTS_EDITOR::ServiceFile()
{
    // The cache is shared with the document windows, which load their layouts and pages through
    // this function too.
    return TWB_SERVICE_MANAGER::OpenServiceFile(serviceFileCache, "p_i18n");
}

TWB_DEFAULTS_EDITOR::TWB_DEFAULTS_EDITOR(std::uint16_t advancedFlags, std::uint16_t status, TWB_BUILD build)
    : TWB_DOCUMENT_EDITOR(_className, ServiceFile(), i18nClassTable, i18nUserTable, ID_DEFAULTS_EDITOR,
                          ID_DEFAULTS_WINDOW, u"~TRV_INTERNATIONAL", advancedFlags, status, build)
{
    // The managers' default names are copied when the editor is made, so a later change of those
    // defaults does not reach the copies. The flag keeps a further construction from copying over
    // them.
    if (!defaultNamesCopied)
    {
        defaultNamesCopied = true;
        TRV_INTERNATIONAL::CopyName(_defaultLanguageName, TRV_LANGUAGE_MANAGER::Instance().defaultName);
        TRV_INTERNATIONAL::CopyName(_defaultLocaleName, TRV_LOCALE_MANAGER::Instance().defaultName);
    }
    // The title is set and the names are copied before the build, which may happen at once or only
    // when first needed.
    UpdateTitle();
    BuildNowOrLater(build);
}

// The pending document goes first, as its layout came from the service file, which is closed after
// it. The names are emptied and the flag is reset, so that an editor made later copies the
// defaults afresh.
TWB_DEFAULTS_EDITOR::~TWB_DEFAULTS_EDITOR()
{
    delete pendingDocument;
    pendingDocument = nullptr;
    TWB_SERVICE_MANAGER::CloseServiceFile(serviceFileCache);
    _defaultLanguageName[0] = 0;
    _defaultLocaleName[0] = 0;
    defaultNamesCopied = false;
}

const TRV_ICHAR *TWB_DEFAULTS_EDITOR::TypeName() const
{
    return _className;
}

// ---------------------------------------------------------------------------------------
// The hooks
// ---------------------------------------------------------------------------------------

UIW_WINDOW *TWB_DEFAULTS_EDITOR::CreateDocument(const TRV_ICHAR *name, TRV_STORAGE *)
{
    // The windows read themselves from the storage service's file as they are made.
    if (!_currentI18nType) return nullptr;
    // Only the locale's name is tested, ignoring the file argument: any other type makes a
    // language window. Without a type no window is made and the caller gets null, as it does when
    // memory runs out.
    if (::CompareText(_currentI18nType, TRV_LOCALE::CLASS_NAME) == 0)
        return new (std::nothrow) TWB_LOCALE_WINDOW(name);
    return new (std::nothrow) TWB_LANGUAGE_WINDOW(name);
}

// Each window answers QUERY_GET_FLAGS with the flags it was constructed with, so the kind is known
// without a cast. Without a document the kind is 0.
std::uint16_t TWB_DEFAULTS_EDITOR::DocumentKind(UIW_WINDOW *document) const
{
    std::uint16_t kind = 0;
    if (document) document->Query(QUERY_GET_FLAGS, &kind, 0);
    return kind;
}

// Tells the kind from the current type, since no window exists yet when a load is prepared. No
// type counts as a language here, while CreateDocument makes nothing without one.
std::uint16_t TWB_DEFAULTS_EDITOR::LoadKind() const
{
    return _currentI18nType && ::CompareText(_currentI18nType, TRV_LOCALE::CLASS_NAME) == 0
               ? TWB_LOCALE_WINDOW::LOCALE_FLAGS
               : TWB_LANGUAGE_WINDOW::LANGUAGE_FLAGS;
}

void TWB_DEFAULTS_EDITOR::UpdateMenus(UIW_WINDOW *window, bool clear)
{
    // With clear the window given is ignored, and the front document is not looked up either: the
    // menus are set for no document. Null without clear means the document in front.
    if (clear)
        window = nullptr;
    else if (!window)
        window = FrontDocument();
    const std::uint16_t kind = DocumentKind(window);
    static const std::uint16_t LANGUAGE_ITEMS[] = {77, 78, 104, 105};
    static const std::uint16_t LOCALE_ITEMS[] = {84, 85, 106, 107};
    // Both groups are set on every call, so that going from a language window to a locale window
    // also turns the language items off.
    SetItemsSelectable(LANGUAGE_ITEMS, kind == TWB_LANGUAGE_WINDOW::LANGUAGE_FLAGS);
    SetItemsSelectable(LOCALE_ITEMS, kind == TWB_LOCALE_WINDOW::LOCALE_FLAGS);
}

// ---------------------------------------------------------------------------------------
// The own commands
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_DEFAULTS_EDITOR::NewLanguage(const UI_EVENT &event)
{
    // The window is made without a name and so goes under the default object name, which
    // NameRefusal may later refuse. If memory runs out, ShowNewDocument receives null.
    return ShowNewDocument(new (std::nothrow) TWB_LANGUAGE_WINDOW(nullptr), event);
}

EVENT_TYPE TWB_DEFAULTS_EDITOR::NewLocale(const UI_EVENT &event)
{
    return ShowNewDocument(new (std::nothrow) TWB_LOCALE_WINDOW(nullptr), event);
}

// First step of load, delete and store as: it settles the type, makes sure the type's directory is
// there and asks the storage service for a name. The answer comes back as the negative command, to
// LoadTypedResource, DeleteTypedResource or StoreResourceAs.
EVENT_TYPE TWB_DEFAULTS_EDITOR::ChooseTypeRequest(const UI_EVENT &event)
{
    TRV_STORAGE *file = FileOrReport();
    if (!file) return -1;
    // The payload is the menu item pressed, and its string id tells the type: the language's type
    // name gives languages, any other id locales. Without an item the earlier choice stays, which
    // RequestName relies on.
    if (auto *item = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload))
        _currentI18nType = ::CompareText(item->stringId, TRV_LANGUAGE::TYPE_NAME) == 0
                               ? TRV_LANGUAGE::TYPE_NAME
                               : TRV_LOCALE::CLASS_NAME;
    if (!_currentI18nType)
    {
        // Neither the item nor an earlier choice says languages or locales.
        ReportToStorage();
        return -1;
    }
    // Made before the dialog opens, so that a file without resources of this type still has a
    // directory for it to list.
    if (TRV_INTERNATIONAL::MakeTypeDirectory(file, _currentI18nType, 1) != 0)
    {
        // The error word is cleared before the report, so that it does not make later work on the
        // same open file look failed.
        file->error = 0;
        ReportToStorage();
        return -1;
    }
    return RequestFromStorage(event);
}

bool TWB_DEFAULTS_EDITOR::EditedFields(UIW_WINDOW *document, bool clear) const
{
    // In this function the call stands to the left of || each time. The other way round, the first
    // edited page would end the evaluation and the pages after it would keep their marks, although
    // clear asks for all of them to be taken off.
    bool edited = TWB_EditedFields(document, clear);
    if (auto *window = dynamic_cast<TWB_DEFAULTS_WINDOW *>(document))
    {
        for (UIW_WINDOW *page : window->pages)
            edited = TWB_EditedFields(page, clear) || edited;
        // Changes that no field marks count as well; with clear they are taken as written along
        // with the fields.
        edited = window->UnmarkedChanges(clear) || edited;
    }
    return edited;
}

std::u16string TWB_DEFAULTS_EDITOR::NameRefusal(const TRV_ICHAR *name) const
{
    // A window still under the default object name has no name the library could load
    // it by.
    if (TRV_INTERNATIONAL::IsUsableName(name)) return {};
    return Message(MSG_NAME_REFUSED);
}

EVENT_TYPE TWB_DEFAULTS_EDITOR::RequestName(UIW_WINDOW *document)
{
    // The dialog lists the resources of the window's own kind.
    _currentI18nType = DocumentKind(document) == TWB_LOCALE_WINDOW::LOCALE_FLAGS ? TRV_LOCALE::CLASS_NAME : TRV_LANGUAGE::TYPE_NAME;
    return ChooseTypeRequest(UI_EVENT(TWB_CMD_RESOURCE_STORE_AS, 0));
}

EVENT_TYPE TWB_DEFAULTS_EDITOR::LoadTypedResource(const UI_EVENT &event)
{
    // A type is needed only to make a window for the name that came. A document already pending
    // was made with its type, and an event without a name is left to LoadResource to answer.
    if (event.detail.payload && !pendingDocument && !_currentI18nType)
    {
        ReportToStorage();
        return -1;
    }
    return LoadResource(event);
}

EVENT_TYPE TWB_DEFAULTS_EDITOR::DeleteTypedResource(const UI_EVENT &event)
{
    const auto *name = static_cast<const TRV_ICHAR *>(event.detail.payload);
    // No name came with the answer, so nothing is deleted and the command counts as done.
    if (!name) return event.eventType;
    TRV_STORAGE *file = FileOrReport();
    if (!file) return -1;
    // Both are checked before the file is touched: the type decides the directory and the name
    // what is removed from it.
    if (!_currentI18nType || !TRV_INTERNATIONAL::IsUsableName(name))
    {
        ReportToStorage();
        return -1;
    }
    // Deletes only after the type's directory was entered; elsewhere the name could match
    // something else in the file. A whole tree goes, since a language or locale is itself a
    // directory with records below it.
    if (TRV_INTERNATIONAL::EnterTypeDirectory(file, _currentI18nType) == 0)
        DeleteStorageTree(file, name);
    file->error = 0;
    // Goes back to the type's directory, as the deletion may have left another one current. The
    // error word is cleared before and after, so that neither step leaves an error behind in the
    // open file.
    TRV_INTERNATIONAL::EnterTypeDirectory(file, _currentI18nType);
    file->error = 0;
    _fileModified = 1;
    return event.eventType;
}

EVENT_TYPE TWB_DEFAULTS_EDITOR::ImportResources(const UI_EVENT &event)
{
    // The menu item that sent File Import chooses the type; Resource Import asks for
    // names of that type again.
    if (event.eventType == TWB_CMD_FILE_IMPORT)
    {
        // Kept past this event because Exchange needs it again for the request for names. Each
        // File Import replaces it, also with null when no item sent the command; the type then
        // stays as it was.
        importItem = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
        if (importItem)
            _currentI18nType = ::CompareText(importItem->stringId, TRV_LANGUAGE::TYPE_NAME) == 0
                                   ? TRV_LANGUAGE::TYPE_NAME
                                   : TRV_LOCALE::CLASS_NAME;
        if (!_currentI18nType)
        {
            ReportToStorage();
            return -1;
        }
    }
    // The document editor does the import itself; by now a File Import is sure to have a type.
    return TWB_DOCUMENT_EDITOR::ImportResources(event);
}

TWB_EXCHANGE_EDITOR TWB_DEFAULTS_EDITOR::Exchange()
{
    TWB_EXCHANGE_EDITOR exchange = ExchangeOf(TWB_EXCHANGE_I18N);
    exchange.messages = nullptr;
    // Read at the moment of the call, so the type must be chosen before Exchange is called.
    exchange.i18nType = _currentI18nType;
    // The request is copied because it is const and needs another payload: ChooseTypeRequest takes
    // the payload for a menu item and reads the type from it. With the item of the File Import put
    // in, the names asked for are of the type first chosen. The function holds this editor's
    // address and must not be called after the editor is gone.
    exchange.resourceRequest = [this](const UI_EVENT &request) {
        UI_EVENT typed = request;
        typed.detail.payload = importItem;
        return ChooseTypeRequest(typed);
    };
    return exchange;
}

// ---------------------------------------------------------------------------------------
// The maker
// ---------------------------------------------------------------------------------------

UIW_WINDOW *TWB_CreateDefaultsEditor(std::uint16_t advancedFlags, std::uint16_t status)
{
    // Only the object is made here; its menus are built when first needed, which keeps the
    // start-up short. The caller receives the new editor as a plain window.
    return new TWB_DEFAULTS_EDITOR(advancedFlags, status, TWB_BUILD::ON_FIRST_NEED);
}
