// Sections:
//   Helpers
//   UIW_HELP_WINDOW: construction, events, records
//   Records
#include "editors/help/help_window.hpp"

#include "editor/shell/service_manager.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editors/help/help_editor.hpp"
#include "foundation/i18n/decimal.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"

#include <new>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// A context: read-write, created or replaced.
constexpr std::uint16_t CONTEXT_FLAGS = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;

UIW_WINDOW *Editor()
{
    return TWB_FindService(ID_HELP_EDITOR);
}

void ShowHelpOf(const UI_EVENT &event)
{
    const auto *object = static_cast<const UI_WINDOW_OBJECT *>(event.detail.payload);
    if (UI_WINDOW_OBJECT::helpSystem)
    {
        UI_WINDOW_OBJECT::helpSystem->SetHelpFile(TWB_HELP_EDITOR::ServiceFile(), 0);
        UI_WINDOW_OBJECT::helpSystem->ShowHelp(UI_WINDOW_OBJECT::windowManager, object ? object->helpContext : 0);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// UIW_HELP_WINDOW
// ---------------------------------------------------------------------------------------

UIW_HELP_WINDOW::UIW_HELP_WINDOW(const TRV_ICHAR *name)
    : UIW_WINDOW(u"UIW_HELP_WINDOW", TWB_HELP_EDITOR::ServiceFile(), nullptr, TWB_HELP_EDITOR::helpClassTable,
                 TWB_HELP_EDITOR::helpUserTable)
{
    objectId = ID_HELP_WINDOW;
    TWB_NameDocument(this, name);
    ShowNumber();
    TWB_PlaceDocument(this, Editor());
    TWB_CloseThroughService(this, Editor());
}

UI_WINDOW_OBJECT *UIW_HELP_WINDOW::Field(std::uint16_t numberId)
{
    return static_cast<UI_WINDOW_OBJECT *>(UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &numberId));
}

std::u16string UIW_HELP_WINDOW::FieldText(std::uint16_t numberId)
{
    return TWB_TextOf(Field(numberId));
}

void UIW_HELP_WINDOW::SetFieldText(std::uint16_t numberId, const TRV_ICHAR *text)
{
    if (UI_WINDOW_OBJECT *field = Field(numberId)) field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text));
}

void UIW_HELP_WINDOW::ShowNumber()
{
    // A number of 16 bits without sign: the field is a big number's, which holds all of it.
    TRV_DECIMAL shown(static_cast<std::int32_t>(contextNumber));
    if (UI_WINDOW_OBJECT *field = Field(NUMBER_FIELD)) field->Query(QUERY_SET_VALUE, &shown);
}

EVENT_TYPE UIW_HELP_WINDOW::HandleEvent(const UI_EVENT &event)
{
    if (event.eventType == TWB_CMD_HELP)
    {
        ShowHelpOf(event);
        return event.eventType;
    }
    bool handled = false;
    const EVENT_TYPE answer = TWB_HandleDocumentEvent(this, Editor(), TWB_HELP_EDITOR::ServiceFile(), event, handled);
    if (handled) return answer;
    const EVENT_TYPE result = UIW_WINDOW::HandleEvent(event);
    // Typing into the title or the text (the fields' marks, which a write of the context
    // takes off) changes the context, as a change to a message table does: the file has
    // changes to save, and leaving asks about them.
    if (!_fileModified && TWB_EditedFields(this, false)) _fileModified = 1;
    return result;
}

void UIW_HELP_WINDOW::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *,
                                 UI_ITEM *, UI_ITEM *)
{
    std::u16string contextName;
    if (name)
        contextName = name;
    else if (const auto *text = static_cast<const TRV_ICHAR *>(UIW_WINDOW::Query(QUERY_GET_TEXT, nullptr)))
        contextName = text;
    if (!file) return;
    TRV_STORED_OBJECT_VIEW context(file, contextName.c_str());
    if (context.error != 0)
    {
        file->error = 0;
        return;
    }
    contextNumber = context.objectId;
    ShowNumber();
    const std::u16string title = TWB_ReadHelpBody(context);
    const std::u16string text = TWB_ReadHelpBody(context);
    SetFieldText(TITLE_FIELD, title.c_str());
    SetFieldText(TEXT_FIELD, text.c_str());
}

void UIW_HELP_WINDOW::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *, UI_ITEM *,
                                  UI_ITEM *)
{
    if (name)
    {
        SetStringId(name);
        UIW_WINDOW::Query(QUERY_SET_TEXT, stringId);
    }
    if (!file) return;
    auto *editor = dynamic_cast<TWB_HELP_EDITOR *>(Editor());
    int failed = 0;
    if (!editor || !editor->EnterResourceDirectory(file, &failed))
    {
        if (file->error == 0) file->error = static_cast<std::int16_t>(failed ? failed : int(TRV_ENOENT));
        return;
    }
    // The name is the string id as the window keeps it: a longer one was cut to fit. It
    // names one entry of "~UI_HELP", never the directory itself or a path.
    const std::u16string_view entry = stringId;
    if (entry.empty() || entry == u"." || entry == u".." || entry.find(u'~') != std::u16string_view::npos)
    {
        file->error = static_cast<std::int16_t>(TRV_EINVAL);
        return;
    }
    // An entry of that name keeps its number, by which the file's objects name it, and
    // the window takes it: a number written over it would leave them naming no context
    // and give two contexts one number.
    if (const std::uint16_t held = TWB_HelpContextNumber(file, stringId); held != 0)
    {
        contextNumber = held;
        ShowNumber();
    }
    else
    {
        std::uint16_t number = 0;
        editor->Query(TWB_QUERY_HELP_CONTEXT, &number);
        if (number == 0)
        {
            // Every number is taken: nothing is written under a number the help system
            // keeps for its index.
            file->error = static_cast<std::int16_t>(TRV_EINVAL);
            return;
        }
        contextNumber = number;
        ShowNumber();
    }
    TRV_STORED_OBJECT context(file, stringId, contextNumber, CONTEXT_FLAGS);
    const std::u16string title = FieldText(TITLE_FIELD);
    const std::u16string text = FieldText(TEXT_FIELD);
    if (context.error != 0 || context.WriteText(title.c_str()) < 0 || context.WriteText(text.c_str()) < 0)
        if (file->error == 0) file->error = context.error ? context.error : static_cast<std::int16_t>(TRV_EINVAL);
}

// ---------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------

std::u16string TWB_ReadHelpBody(TRV_STORED_OBJECT_VIEW &object, int limit)
{
    TRV_ICHAR *read = nullptr;
    std::u16string text;
    if (object.ReadNewText(read) > 0 && read) text = read;
    delete[] read;
    if (limit < 0) limit = 0;
    if (limit > TWB_HELP_TEXT_LIMIT) limit = TWB_HELP_TEXT_LIMIT;
    if (text.size() > static_cast<std::size_t>(limit)) text.resize(static_cast<std::size_t>(limit));
    return text;
}

std::u16string TWB_HelpContextName(std::u16string_view name)
{
    return std::u16string(name.substr(0, TWB_HELP_NAME_LIMIT));
}

std::uint16_t TWB_HelpContextNumber(TRV_STORAGE_VIEW *file, const TRV_ICHAR *name)
{
    std::uint16_t number = 0;
    {
        TRV_STORED_OBJECT_VIEW context(file, name);
        if (context.error == 0) number = context.objectId;
    }
    file->error = 0;
    return number;
}
