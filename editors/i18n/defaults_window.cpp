// Sections:
//   Construction and the pages
//   Query and HandleEvent
//   The directories and the texts
#include "editors/i18n/defaults_window.hpp"

#include "controls/notebook.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editors/i18n/i18n_editor.hpp"
#include "foundation/i18n/international.hpp"
#include "foundation/storage/storage.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"

#include <cstddef>
#include <string>

// ---------------------------------------------------------------------------------------
// Construction and the pages
// ---------------------------------------------------------------------------------------

TWB_DEFAULTS_WINDOW::TWB_DEFAULTS_WINDOW(const TRV_ICHAR *layout, const TRV_ICHAR *name, std::uint16_t flags,
                                         const TRV_ICHAR *type)
    : UIW_WINDOW(layout, TWB_DEFAULTS_EDITOR::ServiceFile(), nullptr, TWB_DEFAULTS_EDITOR::i18nClassTable,
                 TWB_DEFAULTS_EDITOR::i18nUserTable),
      kindFlags(flags), typeName(type)
{
    objectId = ID_DEFAULTS_WINDOW;
    // Objects are found by calling TWB_FindService each time; no pointer to the editor is kept in
    // the window, here or in HandleEvent.
    TWB_NameDocument(this, name);
    TWB_PlaceDocument(this, TWB_FindService(ID_DEFAULTS_EDITOR));
    TWB_CloseThroughService(this, TWB_FindService(ID_DEFAULTS_EDITOR));

    // Until ShowPages adds it, the notebook hangs on this member alone. A derived window first
    // fills it through AddPage, then calls ShowPages.
    notebook = new UIW_NOTEBOOK();
    // The placeholder gives the notebook its place: the layout decides it, not the code.
    std::uint16_t placeholderId = NOTEBOOK_FIELD;
    if (auto *placeholder = static_cast<UI_WINDOW_OBJECT *>(UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &placeholderId)))
    {
        // The flag goes off together with the copy of the region, so that the notebook takes the
        // placeholder's rectangle and not the full region.
        notebook->flags &= ~OBJF_FULL_REGION;
        notebook->relativeRegion = placeholder->relativeRegion;
        // Taken out of the window before it is deleted; otherwise the window would keep a pointer
        // to a freed object.
        UIW_WINDOW::RemoveObject(placeholder);
        delete placeholder;
    }
}

// The order of the calls gives the page numbers: the first page added is index 0 of pages, and
// SelectPage and Field count the same way. The vector and the notebook hold the same pointers.
void TWB_DEFAULTS_WINDOW::AddPage(const TRV_ICHAR *pageName)
{
    auto *page = new UIW_WINDOW(pageName, TWB_DEFAULTS_EDITOR::ServiceFile(), nullptr,
                                TWB_DEFAULTS_EDITOR::i18nClassTable, TWB_DEFAULTS_EDITOR::i18nUserTable);
    pages.push_back(page);
    notebook->AddObject(page);
}

void TWB_DEFAULTS_WINDOW::ShowPages(const TRV_ICHAR *name)
{
    UIW_WINDOW::AddObject(notebook);
    // The pages take the keys first, not the Store button the layout read first: Enter
    // would otherwise store the document.
    UIW_WINDOW::AddObject(notebook);
    // Stays null when there is no storage service, and ReadObject must cope with that.
    TRV_STORAGE *file = nullptr;
    if (UIW_WINDOW *storage = TWB_FindService(ID_STORAGE_SERVICE)) storage->Query(TWB_QUERY_GET_FILE, &file);
    ReadObject(name, file, nullptr, nullptr, nullptr);
}

// The index is not checked here. Field does that, so a wrong index shows up as null fields: with
// three pages, 0 to 2 find fields and 3 finds none.
void TWB_DEFAULTS_WINDOW::SelectPage(int index)
{
    std::int16_t page = static_cast<std::int16_t>(index);
    if (notebook) notebook->Query(QUERY_SET_EDIT_PAGE, &page);
    currentPage = page;
}

UI_WINDOW_OBJECT *TWB_DEFAULTS_WINDOW::Field(std::uint16_t numberId) const
{
    if (currentPage < 0 || currentPage >= static_cast<std::int16_t>(pages.size())) return nullptr;
    return static_cast<UI_WINDOW_OBJECT *>(
        pages[static_cast<std::size_t>(currentPage)]->Query(QUERY_FIND_NUMBER_ID, &numberId));
}

// ---------------------------------------------------------------------------------------
// Query and HandleEvent
// ---------------------------------------------------------------------------------------

void *TWB_DEFAULTS_WINDOW::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (request == QUERY_GET_FLAGS)
    {
        // The request ends here even with null data, which is then the answer; the base class
        // never sees it. The room at data must be 16 bits wide.
        if (data) *static_cast<std::uint16_t *>(data) = kindFlags;
        return data;
    }
    return UIW_WINDOW::Query(request, data, classId);
}

EVENT_TYPE TWB_DEFAULTS_WINDOW::HandleEvent(const UI_EVENT &event)
{
    UIW_WINDOW *editor = TWB_FindService(ID_DEFAULTS_EDITOR);
    switch (event.eventType)
    {
    case TWB_CMD_HELP:
        // The topic of the button pressed (the window's own without one), from the
        // editor's file.
        if (helpSystem)
        {
            const auto *object = static_cast<const UI_WINDOW_OBJECT *>(event.detail.payload);
            // The help file is set again before each showing, because the help system is shared:
            // the help windows set their own file in it, and a context number means a topic only
            // within its file.
            helpSystem->SetHelpFile(TWB_DEFAULTS_EDITOR::ServiceFile(), 0);
            helpSystem->ShowHelp(windowManager, object ? object->helpContext : helpContext);
        }
        return event.eventType;
    case TWB_CMD_DOCUMENT_STORE:
    case TWB_CMD_DOCUMENT_STORE_AS:
        // Only the type is set here; the store itself goes on below through
        // TWB_HandleDocumentEvent. The editor keeps one current type for all its windows, so
        // without this a locale could be stored while the type still says language.
        TWB_DEFAULTS_EDITOR::_currentI18nType = typeName;
        break;
    case RELOAD_DEFAULTS:
        ReloadDefaults();
        return event.eventType;
    default:
        break;
    }
    bool handled = false;
    const EVENT_TYPE answer =
        TWB_HandleDocumentEvent(this, editor, TWB_DEFAULTS_EDITOR::ServiceFile(), event, handled);
    return handled ? answer : UIW_WINDOW::HandleEvent(event);
}

// ---------------------------------------------------------------------------------------
// The directories and the texts
// ---------------------------------------------------------------------------------------

bool TWB_EnterI18nDirectory(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *type, const TRV_ICHAR *name, bool create)
{
    // A missing storage or an empty name is refused before anything is touched: the current
    // directory and the error word stay as they were.
    if (!storage || !name || !name[0]) return false;
    // A reader goes on clean; a writer is told why it cannot write.
    auto failed = [&] {
        if (!create) storage->error = 0;
        return false;
    };
    if (TRV_INTERNATIONAL::MakeTypeDirectory(storage, type, create ? 1 : 0) != 0) return failed();
    if (storage->ChangeDirectory(name) == 0) return true;
    // A directory that is not there yet is no failure for a writer. The error of the first try is
    // cleared so that a later one tells the real cause.
    storage->error = 0;
    auto *writable = dynamic_cast<TRV_STORAGE *>(storage);
    if (!create || !writable || writable->MakeDirectory(name) != 0 || storage->ChangeDirectory(name) != 0)
        return failed();
    return true;
}

const TRV_ICHAR *TWB_DefaultsName(TRV_STORAGE_VIEW *serviceFile, const TRV_ICHAR *type, const TRV_ICHAR *chosen,
                                  const TRV_ICHAR *builtIn)
{
    if (!serviceFile || !chosen || !chosen[0]) return builtIn;
    // The test really enters the directory, so when chosen is found the service file's current
    // directory is that of chosen afterwards. A caller that goes on reading must not count on the
    // directory it had before.
    return TWB_EnterI18nDirectory(serviceFile, type, chosen, false) ? chosen : builtIn;
}

TRV_ICHAR *TWB_CopyI18nText(const TRV_ICHAR *text)
{
    // Null counts as length 0 and still gives an array of one element, the terminator. A text of
    // two characters gives three elements, with the terminator at index 2.
    const std::size_t length = text ? std::char_traits<TRV_ICHAR>::length(text) : 0;
    auto *copy = new TRV_ICHAR[length + 1];
    for (std::size_t i = 0; i < length; ++i)
        copy[i] = text[i];
    copy[length] = 0;
    return copy;
}
