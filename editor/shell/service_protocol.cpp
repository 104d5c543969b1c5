// Sections:
//   Statics
//   Command tables
//   Service helpers
#include "editor/shell/service_protocol.hpp"

#include "controls/button.hpp"
#include "controls/popup_item.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/shell/service_window.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/text/char_class.hpp"
#include "foundation/text/format.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/event_map.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/window_manager.hpp"
#include "kernel/window/query_codes.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------------------
// Statics
// ---------------------------------------------------------------------------------------

TWB_SERVICE_MANAGER *_serviceManager = nullptr;
std::int16_t _fileModified = 0;
std::int16_t _exitState = 0;

// ---------------------------------------------------------------------------------------
// Command tables
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_DispatchCommand(UI_WINDOW_OBJECT *editor, const TWB_COMMAND_ENTRY *table, const UI_EVENT &event,
                               bool &handled)
{
    handled = false;
    if (!editor || !table || !TWB_IsCommandCode(event.eventType)) return 0;
    if (UIW_WINDOW *owner = TWB_StepOwner(editor, event))
    {
        handled = true;
        return owner->HandleEvent(event);
    }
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

UIW_WINDOW *TWB_RegisteredService(const void *object)
{
    if (!object || !_serviceManager) return nullptr;
    for (UI_LIST_NODE *node = _serviceManager->serviceList.first; node; node = node->next)
        if (static_cast<TWB_SERVICE_NODE *>(node)->service == object)
            return dynamic_cast<UIW_WINDOW *>(static_cast<TWB_SERVICE_NODE *>(node)->service);
    return nullptr;
}

namespace
{

// The hardware code of a step a service posted for itself (TWB_PostStep): a command
// handed on directly carries 0.
constexpr std::uint16_t STEP_MARK = 0x5354;

// Every registered service, in registration order.
std::vector<UIW_WINDOW *> RegisteredServices()
{
    std::vector<UIW_WINDOW *> services;
    if (!_serviceManager) return services;
    for (UI_LIST_NODE *node = _serviceManager->serviceList.first; node; node = node->next)
        if (auto *service = dynamic_cast<UIW_WINDOW *>(static_cast<TWB_SERVICE_NODE *>(node)->service))
            services.push_back(service);
    return services;
}

// The registered services that may hold documents: those built (one built on first need
// has shown none yet), in registration order.
std::vector<UIW_WINDOW *> ServicesWithDocuments()
{
    std::vector<UIW_WINDOW *> services = RegisteredServices();
    std::erase_if(services, [](UIW_WINDOW *service) {
        const auto *lazy = dynamic_cast<const TWB_SERVICE_WINDOW *>(service);
        return lazy && !lazy->Built();
    });
    return services;
}

} // namespace

int TWB_WriteEveryDocument(TRV_STORAGE *file)
{
    if (!file) return 0;
    int failed = 0;
    for (UIW_WINDOW *service : ServicesWithDocuments())
    {
        // A service that keeps no documents does not know the request and leaves no cause.
        std::int16_t cause = 0;
        if (!service->Query(TWB_QUERY_STORE_DOCUMENTS, &cause) && cause && (!failed || failed == TWB_CAUSE_TOLD))
            failed = cause;
    }
    // The help editor's constants are objects of the file: they follow the help contexts
    // just written, unless the save stops at a document already; when they cannot, the
    // save stops too.
    if (UIW_WINDOW *helpEditor = failed ? nullptr : TWB_FindService(ID_HELP_EDITOR))
    {
        std::int16_t cause = 0;
        if (!helpEditor->Query(TWB_QUERY_WRITE_HPP, &cause)) failed = cause ? cause : int(TRV_EIO);
    }
    file->error = 0;
    return failed;
}

void TWB_WriteSources(UIW_WINDOW *storage)
{
    // The window editor generates them with the classes of its edited windows.
    if (UIW_WINDOW *windowEditor = TWB_FindService(ID_WINDOW_EDITOR))
        windowEditor->Query(TWB_QUERY_WRITE_CPP, nullptr);
    else if (storage)
        storage->Query(TWB_QUERY_WRITE_HPP, nullptr);
}

UIW_WINDOW *TWB_ServiceNamingFirst(const UI_WINDOW_OBJECT *saver)
{
    for (UIW_WINDOW *service : ServicesWithDocuments())
        if (service != saver && service->Query(TWB_QUERY_NAMING_FIRST, nullptr)) return service;
    return nullptr;
}

EVENT_TYPE TWB_HandSaveTo(UIW_WINDOW *naming, UI_WINDOW_OBJECT *saver, const TRV_ICHAR *path)
{
    naming->Query(TWB_QUERY_SAVE_WAITING, saver);
    UI_EVENT save(path ? -TWB_CMD_FILE_SAVE_AS : TWB_CMD_FILE_SAVE, 0);
    save.detail.payload = const_cast<TRV_ICHAR *>(path);
    return naming->HandleEvent(save);
}

void TWB_PostStep(UI_WINDOW_OBJECT *service, EVENT_TYPE type)
{
    if (!UI_WINDOW_OBJECT::inputManager) return;
    UI_EVENT step(type, STEP_MARK);
    step.detail.payload = service;
    UI_WINDOW_OBJECT::inputManager->PostEvent(step, POST_AT_BACK);
}

namespace
{

// The command that waits for a save (TWB_AwaitSave); no service when none waits.
struct AWAITED_SAVE
{
    UI_WINDOW_OBJECT *service = nullptr;
    EVENT_TYPE command = 0;
};
AWAITED_SAVE awaitedSave;

} // namespace

void TWB_AwaitSave(UI_WINDOW_OBJECT *service, EVENT_TYPE command)
{
    awaitedSave = {service, command};
}

void TWB_SaveWritten()
{
    const AWAITED_SAVE waiting = std::exchange(awaitedSave, AWAITED_SAVE{});
    if (waiting.service) TWB_PostStep(waiting.service, waiting.command);
}

void TWB_SaveStopped()
{
    awaitedSave = {};
}

UIW_WINDOW *TWB_StepOwner(const UI_WINDOW_OBJECT *receiver, const UI_EVENT &event)
{
    if (event.hardwareCode != STEP_MARK || !TWB_IsCommandCode(event.eventType)) return nullptr;
    const void *payload = event.detail.payload;
    return payload == receiver ? nullptr : TWB_RegisteredService(payload);
}

bool TWB_EditedFields(UI_WINDOW_OBJECT *object, bool clear)
{
    if (!object) return false;
    bool edited = (object->status & OBJS_CHANGED) != 0;
    if (clear) object->status &= ~OBJS_CHANGED;
    if (auto *window = dynamic_cast<UIW_WINDOW *>(object))
        for (UI_LIST_NODE *node = window->first; node && (clear || !edited); node = node->next)
            edited = TWB_EditedFields(static_cast<UI_WINDOW_OBJECT *>(node), clear) || edited;
    return edited;
}

bool TWB_AnyUnwrittenEdits()
{
    for (UIW_WINDOW *service : ServicesWithDocuments())
        if (service->Query(TWB_QUERY_UNWRITTEN_EDITS, nullptr)) return true;
    return false;
}

UI_DESKTOP *TWB_Desktop()
{
    return dynamic_cast<UI_DESKTOP *>(UI_WINDOW_OBJECT::windowManager);
}

const TRV_ICHAR *TWB_TextOf(UI_WINDOW_OBJECT *object)
{
    const auto *text =
        object ? static_cast<const TRV_ICHAR *>(object->Query(QUERY_GET_TEXT, nullptr)) : nullptr;
    return text ? text : u"";
}

bool TWB_EnterDirectory(TRV_STORAGE *file, const TRV_ICHAR *directory, bool make, int *failure)
{
    if (file->ChangeDirectory(directory) == 0) return true;
    int error = file->error;
    file->error = 0;
    if (make)
    {
        if (file->MakeDirectory(directory) == 0 && file->ChangeDirectory(directory) == 0) return true;
        error = file->error;
        file->error = 0;
    }
    if (failure) *failure = error;
    return false;
}

EVENT_TYPE TWB_ReportTo(UIW_WINDOW *service, const std::u16string &cause)
{
    if (!service)
    {
        SpeakerTone();
        return -1;
    }
    UI_EVENT event(TWB_EVENT_SHOW_ERROR, 0);
    event.detail.payload = cause.empty() ? nullptr : const_cast<TRV_ICHAR *>(cause.c_str());
    service->HandleEvent(event);
    return -1;
}

EVENT_TYPE TWB_RefuseFile(UIW_WINDOW *directoryService, const std::u16string &refusal)
{
    if (!directoryService)
    {
        SpeakerTone();
        return -1;
    }
    UI_EVENT event(TWB_EVENT_SHOW_ERROR, TWB_ERROR_SAYS_ALL);
    event.detail.payload = const_cast<TRV_ICHAR *>(refusal.c_str());
    directoryService->HandleEvent(event);
    return -1;
}

EVENT_TYPE TWB_ShowReport(const TRV_ICHAR *text)
{
    if (UI_WINDOW_OBJECT::errorSystem)
        UI_WINDOW_OBJECT::errorSystem->ReportFormatted(UI_WINDOW_OBJECT::windowManager, 0, u"%s", text ? text : u"");
    else
        SpeakerTone();
    return -1;
}

EVENT_TYPE TWB_ReportRequestError(UIW_WINDOW *dialogService, std::int16_t request, const std::u16string &name,
                                  const std::u16string &cause)
{
    if (dialogService && request != 0)
    {
        dialogService->Query(TWB_QUERY_SET_REQUEST, &request);
        dialogService->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(name.c_str()));
    }
    return TWB_ReportTo(dialogService, cause);
}

std::u16string TWB_WithCause(std::u16string message, const TRV_ICHAR *cause)
{
    if (!cause || !*cause) return message;
    std::u16string sentence = cause;
    if (sentence[0] >= u'a' && sentence[0] <= u'z')
        sentence[0] = static_cast<char16_t>(sentence[0] - u'a' + u'A');
    if (sentence.back() != u'.') sentence += u'.';
    return message.empty() ? sentence : message + u" " + sentence;
}

bool TWB_IsKeyOrButton(const UI_EVENT &event)
{
    return event.eventType == DEV_KEYBOARD ||
           (event.eventType == DEV_MOUSE && (event.hardwareCode & 0xFF00) != 0);
}

UI_WINDOW_OBJECT *TWB_MenuBarOf(const UIW_WINDOW &window)
{
    for (UI_LIST_NODE *node = window.supportList.first; node; node = node->next)
        if (static_cast<UI_WINDOW_OBJECT *>(node)->IsKindOf(ID_PULL_DOWN_MENU))
            return static_cast<UI_WINDOW_OBJECT *>(node);
    return nullptr;
}

bool TWB_HasCancelButton(const UIW_WINDOW *window)
{
    if (!window) return false;
    for (const UI_LIST_NODE *node = window->first; node; node = node->next)
    {
        const auto *object = static_cast<const UI_WINDOW_OBJECT *>(node);
        if (const auto *button = dynamic_cast<const UIW_BUTTON *>(object);
            button && (button->buttonFlags & BTF_POST_VALUE) && button->value == TWB_CMD_CANCEL)
            return true;
        if (TWB_HasCancelButton(dynamic_cast<const UIW_WINDOW *>(object))) return true;
    }
    return false;
}

bool TWB_IsCancelKey(UIW_WINDOW *dialog, const UI_EVENT &event)
{
    if (!dialog || event.eventType != DEV_KEYBOARD || dialog->TranslateEvent(event, 0, false) != ACT_CANCEL)
        return false;
    // Esc leaves a pull-down menu that has the focus before it leaves the dialog.
    if (auto *focus = static_cast<UI_WINDOW_OBJECT *>(dialog->current); focus && focus->IsKindOf(ID_PULL_DOWN_MENU))
        return false;
    return TWB_HasCancelButton(dialog);
}

namespace
{
// Queued just ahead of the command chosen from a menu opened by an Alt key: it reaches
// the service in front, which then runs the command and gives the front back.
constexpr EVENT_TYPE MENU_KEY_COMMAND = TWB_EVENT_MENU_KEY_COMMAND;

constexpr std::int16_t PEEK = FETCH_NO_WAIT | FETCH_KEEP | FETCH_NO_POLL;
constexpr std::int16_t TAKE = FETCH_NO_WAIT | FETCH_NO_POLL;

// A service's menu opened by an Alt key sent to another window. That window is only
// compared with the desktop's windows until it is found there: the command may delete it.
enum class MENU_KEY_STEP
{
    NONE,     // no menu opened so
    OPEN,     // the menu is open
    CHOSEN,   // the marker and then the command are queued
    RUNNING,  // the command is at work
    SETTLING, // the command is done: the front goes back once the service is in front
              // with nothing queued (the dialogs it opened are closed, the events it
              // posted for itself have reached it)
};
struct MENU_KEY_RETURN
{
    UIW_WINDOW *service = nullptr;
    UI_WINDOW_OBJECT *front = nullptr;
    MENU_KEY_STEP step = MENU_KEY_STEP::NONE;
    UI_EVENT command;
};
MENU_KEY_RETURN menuKeyReturn;

bool OnDesktop(const UI_WINDOW_OBJECT *window)
{
    for (UI_LIST_NODE *node = UI_WINDOW_OBJECT::windowManager->FrontWindow(); node; node = node->next)
        if (node == window) return true;
    return false;
}

// Whether object is menu, one of its items or an object in their drop-downs.
bool InMenu(const UIW_WINDOW &menu, const void *object)
{
    if (object == &menu) return true;
    for (UI_LIST_NODE *node = menu.first; node; node = node->next)
    {
        if (node == object) return true;
        if (auto *bar = dynamic_cast<UIW_PULL_DOWN_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(node)))
            if (InMenu(bar->menu, object)) return true;
        if (auto *item = dynamic_cast<UIW_POP_UP_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(node)))
            if (InMenu(item->menu, object)) return true;
    }
    return false;
}

// Whether an event with this payload was posted from service's pull-down menu: its items
// post themselves, a window command the service.
bool FromServiceMenu(UIW_WINDOW *service, const void *payload)
{
    if (payload == service) return true;
    for (UI_LIST_NODE *node = service->supportList.first; node; node = node->next)
        if (auto *menu = dynamic_cast<UIW_PULL_DOWN_MENU *>(static_cast<UI_WINDOW_OBJECT *>(node)))
            if (InMenu(*menu, payload)) return true;
    return false;
}

// Whether nothing but markers waits in the queue.
bool QueueQuiet(const UI_INPUT_MANAGER &input)
{
    for (UI_LIST_NODE *node = input.queue.first; node; node = node->next)
        if (static_cast<UI_QUEUED_EVENT *>(node)->event.eventType != MENU_KEY_COMMAND) return false;
    return true;
}

void PostMarker()
{
    if (UI_WINDOW_OBJECT::inputManager)
        UI_WINDOW_OBJECT::inputManager->PostEvent(UI_EVENT(MENU_KEY_COMMAND, 0), POST_AT_BACK);
}

// The window in front before the Alt key comes back in front, the service being in front.
void GiveFrontBack()
{
    UI_WINDOW_OBJECT *front = menuKeyReturn.front;
    menuKeyReturn = {};
    if (UI_WINDOW_OBJECT::windowManager && front && OnDesktop(front)) UI_WINDOW_OBJECT::windowManager->AddObject(front);
}

// A window that asks the service something and then gives the front back to it: a modal
// window, one of the dialog services, or a dialog that stays open beside the others (the
// preferences, the object editor), which has a Cancel button where a document has none.
bool IsDialog(const UI_WINDOW_OBJECT *window)
{
    if (!window) return false;
    if (window->advancedFlags & OBJA_MODAL) return true;
    for (std::int16_t id : {ID_STORAGE_SERVICE, ID_DIRECTORY_SERVICE, ID_STRING_EDITOR})
        if (window == TWB_FindService(id)) return true;
    return TWB_HasCancelButton(dynamic_cast<const UIW_WINDOW *>(window));
}

// After the command: the service still in front waits for what it has queued; a dialog
// in front is waited for; another window in front is where the command went.
void Settle(UIW_WINDOW *service)
{
    UI_WINDOW_OBJECT *top = UI_WINDOW_OBJECT::windowManager->FrontWindow();
    if (top == service)
    {
        menuKeyReturn.step = MENU_KEY_STEP::SETTLING;
        PostMarker();
    }
    else if (IsDialog(top))
        menuKeyReturn.step = MENU_KEY_STEP::SETTLING;
    else
        menuKeyReturn = {};
}

// The service's part in a menu opened by an Alt key: ACT_CANCEL once the menus have closed
// (the command is queued again behind the marker, or Esc gives the front back at once),
// the marker (the command runs; later, the front is given back), SYS_SHOW_CURRENT while
// settling (a dialog closed: the marker again). SYS_LOSE_CURRENT to a window that is not
// a dialog and a press on the service end it. Whether the event was taken.
bool FollowMenuKey(UIW_WINDOW *service, const UI_EVENT &event, EVENT_TYPE &answer)
{
    UI_WINDOW_MANAGER *manager = UI_WINDOW_OBJECT::windowManager;
    UI_INPUT_MANAGER *input = UI_WINDOW_OBJECT::inputManager;
    MENU_KEY_RETURN &state = menuKeyReturn;
    if (event.eventType == MENU_KEY_COMMAND)
    {
        answer = event.eventType;
        if (service != state.service || !manager || !input) return true;
        UI_EVENT next;
        if (state.step == MENU_KEY_STEP::CHOSEN)
        {
            if (input->FetchEvent(next, PEEK) != 0 || next.eventType != state.command.eventType ||
                next.detail.payload != state.command.detail.payload)
            {
                state = {};
                return true;
            }
            input->FetchEvent(next, TAKE);
            state.step = MENU_KEY_STEP::RUNNING;
            answer = manager->HandleEvent(next);
            if (state.service == service && state.step == MENU_KEY_STEP::RUNNING) Settle(service);
        }
        else if (state.step == MENU_KEY_STEP::SETTLING && manager->FrontWindow() == service)
        {
            if (QueueQuiet(*input))
                GiveFrontBack();
            else
                PostMarker();
        }
        return true;
    }
    if (service != state.service || !manager || state.step == MENU_KEY_STEP::RUNNING) return false;
    if (event.eventType == DEV_MOUSE && service->TranslateEvent(event, ID_WINDOW_OBJECT, true) == ACT_PRESS_BEGIN)
    {
        state = {};
        return false;
    }
    if (event.eventType == SYS_LOSE_CURRENT)
    {
        if (state.step != MENU_KEY_STEP::SETTLING || !IsDialog(manager->FrontWindow())) state = {};
        return false;
    }
    if (event.eventType == SYS_SHOW_CURRENT && state.step == MENU_KEY_STEP::SETTLING)
    {
        PostMarker();
        return false;
    }
    if (event.eventType != ACT_CANCEL || state.step != MENU_KEY_STEP::OPEN || manager->FrontWindow() != service)
        return false;
    answer = service->UIW_WINDOW::HandleEvent(event);
    UI_EVENT command;
    if (input && input->FetchEvent(command, PEEK | FETCH_FROM_BACK) == 0 &&
        FromServiceMenu(service, command.detail.payload))
    {
        input->FetchEvent(command, TAKE | FETCH_FROM_BACK);
        PostMarker();
        input->PostEvent(command, POST_AT_BACK);
        state.step = MENU_KEY_STEP::CHOSEN;
        state.command = command;
        return true;
    }
    GiveFrontBack();
    return true;
}

// The character of an Alt key as window's hot-key map gives it, lower case; 0 for any
// other event.
TRV_ICHAR AltKeyOf(UIW_WINDOW *window, const UI_EVENT &event)
{
    if (!window || event.eventType != DEV_KEYBOARD || !(event.detail.keyInfo.shiftState & SHIFT_STATE_ALT))
        return 0;
    const UI_EVENT_BINDING *map = window->hotKeyMap ? window->hotKeyMap : UI_WINDOW_OBJECT::defaultHotKeyMap;
    const std::int16_t *ids = window->objectIds;
    const EVENT_TYPE code = EventMapLookup(map, event, ids[0], ids[1], ids[2], ids[3], ids[4]);
    if (code == event.eventType || code <= 0) return 0;
    return ToLowerChar(static_cast<TRV_ICHAR>(code));
}

// The key of a secondary service's own File item, which is not selectable: the window
// editor's File menu serves the whole program and opens instead, as its other Alt keys
// do from a window in front of it. Whether the key was taken.
bool ProgramFileMenuKey(UIW_WINDOW *service, const UI_EVENT &event)
{
    if (!service || !_serviceManager || !(service->advancedFlags & OBJA_SECONDARY_SERVICE)) return false;
    const auto *file = static_cast<const UI_WINDOW_OBJECT *>(service->UIW_WINDOW::Query(
        QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(_serviceManager->FileMenuName())));
    const TRV_ICHAR key = AltKeyOf(service, event);
    if (!file || !key || file->hotKey != key || !(file->flags & OBJF_NON_SELECTABLE)) return false;
    UIW_WINDOW *editor = TWB_FindService(ID_WINDOW_EDITOR);
    return editor && editor != service && TWB_ServiceMenuKey(editor, event);
}

} // namespace

EVENT_TYPE TWB_HandleServiceEvent(UIW_WINDOW *service, TRV_STORAGE_VIEW *serviceFile, const UI_EVENT &event,
                                  void (*retitle)(UIW_WINDOW *service), bool &handled)
{
    handled = true;
    if (_serviceManager && TWB_IsKeyOrButton(event)) _serviceManager->ToolsMenusNeeded();
    if (EVENT_TYPE answer = 0; FollowMenuKey(service, event, answer)) return answer;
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
        // Its menus come within reach.
        if (_serviceManager) _serviceManager->ToolsMenusNeeded();
        // It comes back below the program's menu bar, not over it. The event may restore a
        // child instead: the place then waits for the service's own restore.
        if (_serviceManager && (service->status & (OBJS_MINIMIZED | OBJS_MAXIMIZED)))
            _serviceManager->KeepBelowProgramMenuBar(service, service->restoreRegion);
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
    case SYS_CLOSE:
        // The desktop keeps a secondary service (OBJA_NO_CLOSE is the same bit) and
        // leaves the close to it: it goes back to its icon. The window editor's close is
        // the quit request.
        if (service->advancedFlags & OBJA_SECONDARY_SERVICE)
        {
            UI_EVENT minimize(SYS_MINIMIZE, 0);
            minimize.detail.payload = service;
            return service->HandleEvent(minimize);
        }
        handled = false;
        return 0;
    case DEV_KEYBOARD:
        if (ProgramFileMenuKey(service, event)) return event.eventType;
        handled = false;
        return 0;
    case SYS_NEW_SCREEN:
        // The service takes its place on the new screen when it is set up for it; the
        // event goes on to its own handling.
        if (_serviceManager && !event.detail.payload) _serviceManager->ScreenGoing(service);
        handled = false;
        return 0;
    case SYS_SETUP:
        if (_serviceManager) _serviceManager->TakeStartPlace(service);
        handled = false;
        return 0;
    default:
        handled = false;
        return 0;
    }
}

void TWB_RestoreService(UI_WINDOW_OBJECT *service)
{
    UI_EVENT restore(SYS_RESTORE, 0);
    restore.detail.payload = service;
    service->HandleEvent(restore);
}

void TWB_BringToFront(UI_WINDOW_OBJECT *window)
{
    UI_DESKTOP *desktop = TWB_Desktop();
    if (!desktop || !window || desktop->PositionOf(window) < 0) return;
    desktop->AddObject(window);
    if (window->status & OBJS_MINIMIZED) TWB_RestoreService(window);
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
            TRV_STORAGE_VIEW::SplitName(TRV_STORAGE_VIEW::JoinPath(file->Directory(), file->FileName()))
                .fileName;
        // Its Save asks for another name: the title says why.
        if (file->IsReadOnly()) fileName += std::u16string(u" ") + _serviceManager->ReadOnlyText();
    }
    TRV_ICHAR title[256];
    FormatText(title, 256, u"%s - %s - %s", _serviceManager->ApplicationTitle(), ownTitle, fileName.c_str());
    service->Query(QUERY_SET_TEXT, title);
}

void *TWB_ServiceQuery(UIW_WINDOW *service, const TRV_ICHAR *ownTitle, bool restore, std::int16_t request,
                       void *data, bool &handled)
{
    handled = true;
    switch (request)
    {
    case QUERY_FIND_STRING_ID:
        if (_serviceManager && data && CompareNoCase(static_cast<const TRV_ICHAR *>(data), u"TOOLS") == 0)
            _serviceManager->ToolsMenusNeeded();
        handled = false;
        return nullptr;
    case TWB_QUERY_SHOW:
        if (_serviceManager) _serviceManager->ToolsMenusNeeded();
        if (UI_WINDOW_OBJECT::windowManager) UI_WINDOW_OBJECT::windowManager->AddObject(service);
        if (restore && (service->status & OBJS_MINIMIZED)) TWB_RestoreService(service);
        return service;
    case TWB_QUERY_GET_TITLE:
        if (data) *static_cast<const TRV_ICHAR **>(data) = ownTitle;
        return const_cast<TRV_ICHAR *>(ownTitle);
    default:
        handled = false;
        return nullptr;
    }
}

void TWB_NameDocument(UIW_WINDOW *document, const TRV_ICHAR *name)
{
    if (name)
        document->SetStringId(name);
    else if (_serviceManager)
        document->SetStringId(_serviceManager->DefaultObjectName());
    document->UIW_WINDOW::Query(QUERY_SET_TEXT, document->stringId);
}

std::u16string TWB_NumberedName(const std::u16string &name, int n)
{
    std::u16string numbered = name + u"_";
    for (char digit : std::to_string(n))
        numbered += static_cast<char16_t>(digit);
    return numbered;
}

void TWB_CloseThroughService(UIW_WINDOW *document, UIW_WINDOW *service)
{
    if (document && service) document->advancedFlags |= OBJA_NO_CLOSE;
}

void TWB_PlaceDocument(UIW_WINDOW *document, UIW_WINDOW *service)
{
    const UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    if (!document || !screen) return;
    UI_RECT place = document->relativeRegion;
    document->ConvertToDisplay(place, true);
    const int width = std::min<int>(screen->columns, place.Width());
    const int height = std::min<int>(screen->lines, place.Height());
    int top = (screen->lines - height) / 2;
    bool shown = false;
    if (UI_DESKTOP *desktop = TWB_Desktop(); desktop && service && !(service->status & OBJS_MINIMIZED))
        for (UI_LIST_NODE *node = desktop->FrontWindow(); node && !shown; node = node->next)
            shown = node == service;
    if (shown)
    {
        // The last line the service's tools take.
        int tools = -1;
        for (const UI_LINKED_LIST *list : {&service->supportList, static_cast<UI_LINKED_LIST *>(service)})
            for (UI_LIST_NODE *node = list->first; node; node = node->next)
            {
                const auto *member = static_cast<const UI_WINDOW_OBJECT *>(node);
                if (member->IsKindOf(ID_PULL_DOWN_MENU) || member->IsKindOf(ID_TOOL_BAR))
                    tools = std::max<int>(tools, member->region.bottom);
            }
        top = std::min(tools >= 0 ? tools + 1 : service->region.bottom + 1, screen->lines - height);
    }
    const int left = (screen->columns - width) / 2;
    document->relativeRegion = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                                static_cast<std::int16_t>(left + width - 1),
                                static_cast<std::int16_t>(top + height - 1)};
    document->region = document->relativeRegion;
}

bool TWB_ServiceMenuKey(UIW_WINDOW *service, const UI_EVENT &event)
{
    if (!service || !UI_WINDOW_OBJECT::windowManager) return false;
    const TRV_ICHAR key = AltKeyOf(service, event);
    if (!key) return false;
    auto *items = dynamic_cast<UIW_WINDOW *>(TWB_MenuBarOf(*service));
    if (!items) return false;
    bool found = false;
    for (UI_LIST_NODE *node = items->first; node && !found; node = node->next)
    {
        const auto *item = static_cast<const UI_WINDOW_OBJECT *>(node);
        found = item->hotKey == key && !(item->flags & OBJF_NON_SELECTABLE);
    }
    if (!found) return false;
    UI_WINDOW_MANAGER *manager = UI_WINDOW_OBJECT::windowManager;
    UI_WINDOW_OBJECT *front = manager->FrontWindow();
    manager->AddObject(service);
    // A minimized window keeps its menu closed.
    if (service->status & OBJS_MINIMIZED) TWB_RestoreService(service);
    service->HandleEvent(event);
    menuKeyReturn = {};
    if (UI_WINDOW_OBJECT *menuOpened = manager->FrontWindow();
        front != service && menuOpened && menuOpened != service && menuOpened->IsKindOf(ID_POP_UP_MENU))
        menuKeyReturn = {service, front, MENU_KEY_STEP::OPEN, UI_EVENT()};
    return true;
}

EVENT_TYPE TWB_HandleDocumentEvent(UIW_WINDOW *document, UIW_WINDOW *service, TRV_STORAGE_VIEW *serviceFile,
                                   const UI_EVENT &event, bool &handled)
{
    handled = true;
    switch (event.eventType)
    {
    case SYS_SHOW_CURRENT:
    {
        const EVENT_TYPE answer = document->UIW_WINDOW::HandleEvent(event);
        if (UI_WINDOW_OBJECT::helpSystem) UI_WINDOW_OBJECT::helpSystem->SetHelpFile(serviceFile, 0);
        if (service) service->Query(TWB_QUERY_SELECT_OBJECT, document);
        return answer;
    }
    case SYS_DETACH:
    {
        const EVENT_TYPE answer = document->UIW_WINDOW::HandleEvent(event);
        // Once the exit is confirmed the services are going too.
        if (service && !_exitState) service->Query(TWB_QUERY_CLEAR_OBJECT, nullptr);
        return answer;
    }
    case TWB_CMD_DOCUMENT_STORE:
    case TWB_CMD_DOCUMENT_STORE_AS:
        if (service)
            service->HandleEvent(UI_EVENT(event.eventType == TWB_CMD_DOCUMENT_STORE
                                              ? TWB_CMD_RESOURCE_STORE
                                              : TWB_CMD_RESOURCE_STORE_AS,
                                          0));
        return event.eventType;
    case TWB_CMD_DOCUMENT_CLOSE:
    case SYS_CLOSE:
        if (!service)
        {
            if (event.eventType == SYS_CLOSE) break;
            if (UI_WINDOW_OBJECT::inputManager)
                UI_WINDOW_OBJECT::inputManager->PostEvent(UI_EVENT(SYS_CLOSE, 0), POST_AT_BACK);
            return event.eventType;
        }
        // The window's own Close is its service's Resource Close, which asks whether to
        // store the changes rather than dropping them. That closes the service's front
        // document: this one, which the button's event or the desktop's close reached.
        service->HandleEvent(UI_EVENT(TWB_CMD_RESOURCE_CLOSE, 0));
        return event.eventType;
    case DEV_KEYBOARD:
    {
        if (!(event.detail.keyInfo.shiftState & SHIFT_STATE_ALT)) break;
        const EVENT_TYPE answer = document->UIW_WINDOW::HandleEvent(event);
        if (answer == SYS_NONE && (TWB_ServiceMenuKey(service, event) || ProgramFileMenuKey(service, event)))
            return event.eventType;
        return answer;
    }
    default:
        // The next step of a service's command, posted for itself, comes to whichever
        // window is in front once a dialog has gone: this one or another service's.
        if (UIW_WINDOW *owner = TWB_StepOwner(document, event)) return owner->HandleEvent(event);
        break;
    }
    handled = false;
    return 0;
}

EVENT_TYPE TWB_RequestFromDialog(UIW_WINDOW *dialogService, UI_WINDOW_OBJECT *requestor,
                                 std::int16_t requestCode)
{
    if (!dialogService) return -2;
    dialogService->Query(TWB_QUERY_SET_REQUESTOR, requestor);
    dialogService->Query(TWB_QUERY_SET_REQUEST, &requestCode);
    dialogService->Query(TWB_QUERY_SHOW, nullptr);
    return 0;
}

void TWB_WaitPointer(bool on)
{
    if (UI_WINDOW_OBJECT::inputManager)
        UI_WINDOW_OBJECT::inputManager->ChangeDeviceState(DEV_MOUSE, on ? POINTER_WAIT : POINTER_ARROW);
}
