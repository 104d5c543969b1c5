// Sections:
//   The class tables
//   TWB_SERVICE_NODE
//   Construction and the end
//   Finding, registering and activating services, and their places
//   Names and texts
#include "editor/shell/service_manager.hpp"

#include "controls/border.hpp"
#include "controls/button.hpp"
#include "controls/icon.hpp"
#include "controls/maxbutton.hpp"
#include "controls/popup_item.hpp"
#include "controls/popup_menu.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/text.hpp"
#include "controls/title.hpp"
#include "editor/shell/shell_seams.hpp"
#include "foundation/i18n/timestamp.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/text/string.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/event/keyboard.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/query_codes.hpp"

#include <algorithm>

const TRV_ICHAR TWB_SERVICE_MANAGER::_className[] = u"TWB_SERVICE_MANAGER";
TRV_STORAGE_VIEW *TWB_SERVICE_MANAGER::serviceFileCache = nullptr;
UIW_WINDOW *TWB_SERVICE_MANAGER::_statusWindow = nullptr;
UI_WINDOW_OBJECT *TWB_SERVICE_MANAGER::_statusField = nullptr;

// ---------------------------------------------------------------------------------------
// The class tables
// ---------------------------------------------------------------------------------------

// The classes of the manager's windows ("TWB_SERVICE_MANAGER", "SAVE_APPLICATION",
// "STATUS_WINDOW"). The system button is not part of the library yet: a window that
// holds one does not load.
UI_ITEM TWB_SERVICE_MANAGER::managerClassTable[] = {
    TWB_ClassRow<UIW_BORDER>(ID_BORDER),
    TWB_ClassRow<UIW_BUTTON>(ID_BUTTON),
    TWB_ClassRow<UIW_ICON>(ID_ICON),
    TWB_ClassRow<UIW_MAXIMIZE_BUTTON>(ID_MAXIMIZE_BUTTON),
    TWB_ClassRow<UIW_MINIMIZE_BUTTON>(ID_MINIMIZE_BUTTON),
    TWB_ClassRow<UIW_POP_UP_ITEM>(ID_POP_UP_ITEM),
    TWB_ClassRow<UIW_POP_UP_MENU>(ID_POP_UP_MENU),
    TWB_ClassRow<UIW_PULL_DOWN_ITEM>(ID_PULL_DOWN_ITEM),
    TWB_ClassRow<UIW_PULL_DOWN_MENU>(ID_PULL_DOWN_MENU),
    TWB_ClassRow<UIW_SCROLL_BAR>(ID_SCROLL_BAR),
    TWB_ClassRow<UIW_STRING>(ID_STRING),
    TWB_ClassRow<UIW_SYSTEM_BUTTON>(ID_SYSTEM_BUTTON),
    TWB_ClassRow<UIW_TEXT>(ID_TEXT),
    TWB_ClassRow<UIW_TITLE>(ID_TITLE),
    TWB_ClassRow<UIW_WINDOW>(ID_WINDOW),
    {ID_END, nullptr, nullptr, 0},
};

UI_ITEM TWB_SERVICE_MANAGER::managerUserTable[] = {
    {ID_END, nullptr, nullptr, 0},
};

// ---------------------------------------------------------------------------------------
// TWB_SERVICE_NODE
// ---------------------------------------------------------------------------------------

TWB_SERVICE_NODE::~TWB_SERVICE_NODE()
{
    delete service;
}

// ---------------------------------------------------------------------------------------
// Construction and the end
// ---------------------------------------------------------------------------------------

TWB_SERVICE_MANAGER::TWB_SERVICE_MANAGER()
    : UIW_WINDOW(_className, OpenServiceFile(serviceFileCache, "p_servic"), nullptr, managerClassTable,
                 nullptr),
      messageTable(MessageTableName(), [] { return OpenServiceFile(serviceFileCache, "p_servic"); })
{
    objectId = ID_SERVICE_MANAGER;

    if (UI_DESKTOP *desktop = TWB_Desktop())
    {
        desktop->Center(this);
        const std::int16_t height = static_cast<std::int16_t>(relativeRegion.bottom - relativeRegion.top);
        relativeRegion.top = 0;
        relativeRegion.bottom = height;
        desktop->exitFunction = ConfirmExit;
    }
    // A break key is a quit request like Exit: the desktop asks the exit function, which
    // asks to save; with nothing unsaved the program ends at once as it would have.
    previousBreakEventType = UI_KEYBOARD_DEVICE::breakEventType;
    UI_KEYBOARD_DEVICE::breakEventType = ACT_QUIT_REQUEST;

    // The error and help windows find their texts and topics in the manager's file.
    TRV_STORAGE_VIEW *storage = defaultStorage;
    defaultStorage = serviceFileCache;
    errorSystem = twbShellSeams.createErrorSystem ? twbShellSeams.createErrorSystem() : nullptr;
    helpSystem = twbShellSeams.createHelpSystem ? twbShellSeams.createHelpSystem() : nullptr;
    if (helpSystem) helpSystem->SetHelpFile(serviceFileCache, 0);
    defaultStorage = storage;
}

TWB_SERVICE_MANAGER::~TWB_SERVICE_MANAGER()
{
    if (UI_DESKTOP *desktop = TWB_Desktop())
    {
        for (UI_LIST_NODE *node = serviceList.first; node; node = node->next)
            desktop->RemoveObject(static_cast<TWB_SERVICE_NODE *>(node)->service);
        desktop->RemoveObject(this);
        // Document windows and dialogs left open; the services are not there any more.
        while (UI_WINDOW_OBJECT *window = desktop->FrontWindow())
        {
            desktop->RemoveObject(window);
            if (!(window->advancedFlags & OBJA_NO_DELETE)) delete window;
        }
    }
    // The status window, if open, went with the other windows.
    _statusWindow = nullptr;
    UI_KEYBOARD_DEVICE::breakEventType = previousBreakEventType;
    _statusField = nullptr;

    CloseServiceFile(serviceFileCache);
    delete errorSystem;
    errorSystem = nullptr;
    delete helpSystem;
    helpSystem = nullptr;

    // Each node deletes its service: they go in registration order.
    serviceList.DeleteAll();
}

const TRV_ICHAR *TWB_SERVICE_MANAGER::TypeName() const
{
    return _className;
}

EVENT_TYPE TWB_SERVICE_MANAGER::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const EVENT_TYPE drawn = UIW_WINDOW::Draw(event, ccode);
    UI_RECT line = ClientRegion();
    line.bottom = line.top;
    for (UI_LIST_NODE *node = serviceList.first; node; node = node->next)
    {
        const TRV_ICHAR *text = node->TypeName();
        if (!text) continue;
        DrawText(screenId, line, text, nullptr, false, ccode);
        const std::int16_t height =
            display ? static_cast<std::int16_t>(display->cellHeight) : static_cast<std::int16_t>(1);
        line.top = static_cast<std::int16_t>(line.top + height);
        line.bottom = static_cast<std::int16_t>(line.top + height - 1);
    }
    return drawn;
}

// ---------------------------------------------------------------------------------------
// Finding, registering and activating services, and their places
// ---------------------------------------------------------------------------------------

void *TWB_SERVICE_MANAGER::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (request != TWB_QUERY_SERVICE_BY_NAME && request != TWB_QUERY_SERVICE_BY_ID)
        return UIW_WINDOW::Query(request, data, classId);
    if (!data) return nullptr;
    for (UI_LIST_NODE *node = serviceList.first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *service = static_cast<TWB_SERVICE_NODE *>(node)->service;
        if (!service) continue;
        if (request == TWB_QUERY_SERVICE_BY_ID
                ? service->objectId == *static_cast<std::int16_t *>(data)
                : CompareNoCase(service->TypeName(), static_cast<const TRV_ICHAR *>(data)) == 0)
            return service;
    }
    return nullptr;
}

UI_WINDOW_OBJECT *TWB_SERVICE_MANAGER::AddObject(UI_WINDOW_OBJECT *service)
{
    if (!service) return nullptr;
    service->advancedFlags |= OBJA_NO_DELETE;
    auto *node = new TWB_SERVICE_NODE(service);
    if (display)
    {
        // The service has taken its place: it is minimized, if at all, once on the desktop.
        const UI_RECT &place = service->relativeRegion;
        node->columns = static_cast<std::int16_t>(place.Width() / std::max<int>(1, display->cellWidth));
        node->lines = static_cast<std::int16_t>(place.Height() / std::max<int>(1, display->cellHeight));
        // Centred, it would have been lower: it was put at the top.
        node->atTop = place.top == 0 && (display->lines - place.Height()) / 2 > 0;
        node->screenColumns = static_cast<std::int16_t>(display->columns / std::max<int>(1, display->cellWidth));
        node->screenLines = static_cast<std::int16_t>(display->lines / std::max<int>(1, display->cellHeight));
    }
    serviceList.InsertBefore(nullptr, node);
    if (service->status & OBJS_REDRAW)
        if (UI_DESKTOP *desktop = TWB_Desktop())
        {
            desktop->AddObject(service);
            if (!(service->advancedFlags & OBJA_SECONDARY_SERVICE)) desktop->screenId = service->screenId;
        }
    return service;
}

TWB_SERVICE_NODE *TWB_SERVICE_MANAGER::NodeOf(const UI_WINDOW_OBJECT *service) const
{
    for (UI_LIST_NODE *node = serviceList.first; node; node = node->next)
        if (static_cast<TWB_SERVICE_NODE *>(node)->service == service)
            return static_cast<TWB_SERVICE_NODE *>(node);
    return nullptr;
}

UI_WINDOW_OBJECT *TWB_SERVICE_MANAGER::RemoveObject(UI_WINDOW_OBJECT *service)
{
    TWB_SERVICE_NODE *node = service ? NodeOf(service) : nullptr;
    if (!node) return nullptr;
    auto *next = static_cast<TWB_SERVICE_NODE *>(node->next);
    serviceList.Unlink(node);
    node->service = nullptr; // the service stays
    delete node;
    return next ? next->service : nullptr;
}

void TWB_SERVICE_MANAGER::ScreenGoing(const UI_WINDOW_OBJECT *service)
{
    if (TWB_SERVICE_NODE *node = NodeOf(service)) node->newScreen = node->columns > 0 && node->lines > 0;
}

void TWB_SERVICE_MANAGER::TakeStartPlace(UI_WINDOW_OBJECT *service)
{
    TWB_SERVICE_NODE *node = NodeOf(service);
    if (!node || !display) return;
    // Before the set-up converts it: in cells, as the region was kept while the display
    // changed.
    const int columns = display->columns / std::max<int>(1, display->cellWidth);
    const int lines = display->lines / std::max<int>(1, display->cellHeight);
    // A dialog that was closed while the terminal changed its size heard nothing of it: it
    // would open where the old screen had it, cut by a smaller one.
    const bool resized = display->textMode && node->columns > 0 && node->lines > 0 &&
                         (columns != node->screenColumns || lines != node->screenLines);
    if (!node->newScreen && !resized) return;
    node->newScreen = false;
    node->screenColumns = static_cast<std::int16_t>(columns);
    node->screenLines = static_cast<std::int16_t>(lines);
    const int width = std::min<int>(node->columns, columns);
    const int height = std::min<int>(node->lines, lines);
    const int left = (columns - width) / 2;
    const int top = node->atTop ? 0 : (lines - height) / 2;
    UI_RECT place = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                     static_cast<std::int16_t>(left + width - 1),
                     static_cast<std::int16_t>(top + height - 1)};
    // The text screen's cells are its display units, and the window editor's bar keeps its
    // line on a terminal of any size: its place serves before the editor is set up again.
    // The graphics display's service comes below the bar when it is restored.
    if (display->textMode) KeepBelowProgramMenuBar(service, place);
    if (service->status & (OBJS_MINIMIZED | OBJS_MAXIMIZED))
    {
        if (auto *window = dynamic_cast<UIW_WINDOW *>(service)) window->restoreRegion = place;
    }
    else
        service->relativeRegion = place;
}

void TWB_SERVICE_MANAGER::KeepBelowProgramMenuBar(const UI_WINDOW_OBJECT *service, UI_RECT &place) const
{
    const TWB_SERVICE_NODE *node = NodeOf(service);
    UIW_WINDOW *editor = TWB_FindService(ID_WINDOW_EDITOR);
    UI_DESKTOP *desktop = TWB_Desktop();
    if (!node || !node->atTop || !editor || editor == service || !desktop || !display) return;
    if ((editor->status & OBJS_MINIMIZED) || desktop->PositionOf(editor) < 0) return;
    const UI_WINDOW_OBJECT *bar = TWB_MenuBarOf(*editor);
    if (!bar) return;
    const UI_RECT &line = bar->region;
    if (place.top > line.bottom || place.bottom < line.top || place.left > line.right ||
        place.right < line.left)
        return;
    const int height = place.bottom - place.top;
    const int top = std::max(0, std::min<int>(line.bottom + 1, display->lines - 1 - height));
    place.top = static_cast<std::int16_t>(top);
    place.bottom = static_cast<std::int16_t>(top + height);
}

EVENT_TYPE TWB_SERVICE_MANAGER::HandleEvent(const UI_EVENT &event)
{
    if (event.eventType != TWB_CMD_ACTIVATE_SERVICE) return UIW_WINDOW::HandleEvent(event);
    if (const auto *item = static_cast<const UI_WINDOW_OBJECT *>(event.detail.payload))
    {
        std::int16_t searchId = static_cast<std::int16_t>(item->appFlags);
        auto *service = static_cast<UI_WINDOW_OBJECT *>(Query(TWB_QUERY_SERVICE_BY_ID, &searchId));
        if (service)
        {
            if (UI_DESKTOP *desktop = TWB_Desktop()) desktop->AddObject(service);
            if (service->status & OBJS_MINIMIZED) TWB_RestoreService(service);
        }
    }
    return event.eventType;
}

// ---------------------------------------------------------------------------------------
// Names and texts
// ---------------------------------------------------------------------------------------

const TRV_ICHAR *TWB_SERVICE_MANAGER::Message(std::int16_t number) const
{
    const TRV_ICHAR *text = messageTable.FindText(number);
    return text ? text : u"";
}

const TRV_ICHAR *TWB_SERVICE_MANAGER::DefaultObjectName() const
{
    static TRV_ICHAR name[64];
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    TRV_TIMESTAMP().Split(&year, &month, &day, &hour, &minute, &second);
    // The table's text decides the look, never how the five numbers are read.
    messageTable.Format(name, static_cast<int>(sizeof name / sizeof name[0]), MSG_DEFAULT_OBJECT_NAME,
                        u"%02d%02d%02d%02d%02d", month, day, hour, minute, second);
    return name;
}
