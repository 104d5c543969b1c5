// Sections:
//   Statics
//   Command tables
//   Service helpers
#include "editor/shell/service_protocol.hpp"

#include "editor/shell/service_manager.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/text/format.hpp"
#include "foundation/text/string.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/query_codes.hpp"

#include <string>

// ---------------------------------------------------------------------------------------
// Statics
// ---------------------------------------------------------------------------------------

TWB_SERVICE_MANAGER *_serviceManager = nullptr;
std::int16_t _fileModified = 0;
std::int16_t _exitState = 0;

// ---------------------------------------------------------------------------------------
// Command tables
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_DispatchCommand(UIW_WINDOW *editor, const TWB_COMMAND_ENTRY *table, const UI_EVENT &event,
                               bool &handled)
{
    handled = false;
    if (!editor || !table || !TWB_IsCommandCode(event.eventType)) return 0;
    for (const TWB_COMMAND_ENTRY *row = table; row->code != 0; ++row)
    {
        if (row->code != event.eventType) continue;
        if (!row->operation) return 0;
        handled = true;
        return (editor->*(row->operation))(event);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// Service helpers
// ---------------------------------------------------------------------------------------

UIW_WINDOW *TWB_FindService(std::int16_t searchId)
{
    if (!_serviceManager) return nullptr;
    return static_cast<UIW_WINDOW *>(_serviceManager->Query(TWB_QUERY_SERVICE_BY_ID, &searchId));
}

EVENT_TYPE TWB_HandleServiceEvent(UIW_WINDOW *service, TRV_STORAGE_VIEW *serviceFile, const UI_EVENT &event,
                                  void (*retitle)(UIW_WINDOW *service), bool &handled)
{
    handled = true;
    switch (event.eventType)
    {
    case SYS_SHOW_CURRENT:
    {
        const EVENT_TYPE answer = service->UIW_WINDOW::HandleEvent(event);
        if (UI_WINDOW_OBJECT::helpSystem) UI_WINDOW_OBJECT::helpSystem->SetHelpFile(serviceFile, 0);
        return answer;
    }
    case SYS_RESTORE:
    {
        const EVENT_TYPE answer = service->UIW_WINDOW::HandleEvent(event);
        if (retitle) retitle(service);
        return answer;
    }
    case TWB_CMD_HELP:
        if (const auto *object = static_cast<const UI_WINDOW_OBJECT *>(event.detail.payload);
            object && UI_WINDOW_OBJECT::helpSystem)
            UI_WINDOW_OBJECT::helpSystem->ShowHelp(UI_WINDOW_OBJECT::windowManager,
                                                   static_cast<std::int16_t>(object->helpContext));
        return event.eventType;
    case TWB_CMD_ACTIVATE_SERVICE:
        return _serviceManager ? _serviceManager->HandleEvent(event) : event.eventType;
    default:
        handled = false;
        return 0;
    }
}

void TWB_SetServiceTitle(UIW_WINDOW *service, const TRV_ICHAR *ownTitle, bool titleAlone)
{
    if (!service || !_serviceManager) return;
    if (!ownTitle) ownTitle = u"";
    if (titleAlone)
    {
        service->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(ownTitle));
        return;
    }
    std::u16string fileName = _serviceManager->NoFileText();
    TRV_STORAGE *file = nullptr;
    if (UIW_WINDOW *storage = TWB_FindService(ID_STORAGE_SERVICE)) storage->Query(TWB_QUERY_GET_FILE, &file);
    if (file)
    {
        fileName =
            TRV_STORAGE_VIEW::SplitName(TRV_STORAGE_VIEW::JoinPath(file->Directory(), file->FileName())).fileName;
        UpperCaseText(fileName.data());
    }
    TRV_ICHAR title[256];
    FormatText(title, 256, u"%s - %s - %s", _serviceManager->ApplicationTitle(), ownTitle, fileName.c_str());
    service->Query(QUERY_SET_TEXT, title);
}
