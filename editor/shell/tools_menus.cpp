// Sections:
//   The TOOLS menus
//   The item list in a placeholder's place
//   TWB_ITEM_LIST
#include "editor/shell/tools_menus.hpp"

#include "controls/button.hpp"
#include "controls/popup_item.hpp"
#include "controls/scroll_bar.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/shell/service_window.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/query_codes.hpp"

#include <iterator>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------------------
// The TOOLS menus
// ---------------------------------------------------------------------------------------

namespace
{

UI_WINDOW_OBJECT *ToolsItem(UI_WINDOW_OBJECT *service)
{
    // A null service and one without such an item both give null, which leaves the service out of
    // the menus.
    return service ? static_cast<UI_WINDOW_OBJECT *>(
                         service->Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"TOOLS")))
                   : nullptr;
}

UI_WINDOW_OBJECT *ServiceOf(UI_LIST_NODE *node)
{
    return static_cast<TWB_SERVICE_NODE *>(node)->service;
}

} // namespace

// Runs after the services are registered, since only those in the list are seen. One service
// window that is not built yet puts off the menus of all, and toolsMenusPending leaves the work to
// ToolsMenusNeeded. A null service or one of another class fails the cast and does not hold them
// up.
void TWB_SERVICE_MANAGER::BuildToolsMenus()
{
    for (UI_LIST_NODE *node = serviceList.first; node; node = node->next)
        if (const auto *service = dynamic_cast<const TWB_SERVICE_WINDOW *>(ServiceOf(node));
            service && !service->Built())
        {
            toolsMenusPending = true;
            return;
        }
    FillToolsMenus();
}

void TWB_SERVICE_MANAGER::ToolsMenusNeeded()
{
    if (!toolsMenusPending) return;
    // Cleared before the fill, so that a call that came back here out of its queries or events
    // would end at the test above and not add the entries twice.
    toolsMenusPending = false;
    FillToolsMenus();
}

// Each service found gets an entry for every other one, so three services with a TOOLS item make 3
// x 2 = 6 entries. A service without one is also missing from the others' menus. Entries already
// there are not looked for: a second fill would double them.
void TWB_SERVICE_MANAGER::FillToolsMenus()
{
    // The services with a TOOLS item, each with it, in registration order.
    std::vector<std::pair<UI_WINDOW_OBJECT *, UI_WINDOW_OBJECT *>> withTools;
    for (UI_LIST_NODE *node = serviceList.first; node; node = node->next)
        if (UI_WINDOW_OBJECT *tools = ToolsItem(ServiceOf(node)))
            withTools.emplace_back(ServiceOf(node), tools);
    for (const auto &[owner, tools] : withTools)
        for (const auto &[service, itsTools] : withTools)
        {
            if (service == owner) continue;
            const TRV_ICHAR *title = nullptr;
            service->Query(TWB_QUERY_GET_TITLE, &title);
            auto *entry =
                new UIW_POP_UP_ITEM(title, MITF_SEND_MESSAGE, BTF_FLAT, 0, nullptr, TWB_CMD_ACTIVATE_SERVICE);
            entry->appFlags = static_cast<std::uint16_t>(service->objectId);
            // tools is known here only as a window object, so the entry goes in by an event
            // instead of AddObject.
            UI_EVENT add(SYS_ADD_OBJECT, 0);
            add.detail.payload = entry;
            tools->HandleEvent(add);
        }
}

void TWB_BuildToolsMenus(TWB_SERVICE_MANAGER *manager)
{
    if (manager) manager->BuildToolsMenus();
}

// ---------------------------------------------------------------------------------------
// The item list in a placeholder's place
// ---------------------------------------------------------------------------------------

TWB_ITEM_LIST *TWB_SERVICE_MANAGER::ReplaceWithItemList(UIW_WINDOW *window, std::uint16_t numberId)
{
    if (!window) return nullptr;
    auto *placeholder = static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_FIND_NUMBER_ID, &numberId));
    if (!placeholder) return nullptr;
    // The placeholder may sit in a group of the window: the list takes its place there.
    auto *owner = dynamic_cast<UIW_WINDOW *>(placeholder->parent);
    if (!owner) owner = window;

    const UI_RECT &area = placeholder->relativeRegion;
    // Both edges belong to the region, hence the + 1: left 10 and right 29 give a width of 20.
    // area refers into the placeholder and must not be used after the delete below.
    auto *list = new TWB_ITEM_LIST(area.left, area.top, static_cast<std::int16_t>(area.right - area.left + 1),
                                   static_cast<std::int16_t>(area.bottom - area.top + 1));
    list->numberId = placeholder->numberId;
    // The number moves over before the list joins the owner, so that the two never share it there.
    placeholder->numberId = 0;
    list->SetStringId(placeholder->stringId);

    // The list takes the placeholder's place among its siblings too, so that the prompt
    // before it labels it (and gives its hot key to it, not to what follows).
    UI_LIST_NODE *following = placeholder->next;
    // following had to be read first, because removal takes the placeholder out of the chain.
    // Removal leaves the object to this function, so the delete follows.
    owner->RemoveObject(placeholder);
    delete placeholder;
    owner->AddObject(list);
    if (following && list->next != following)
    {
        // The linked list's own functions change only the order; the window's RemoveObject and
        // AddObject are not run for this step.
        owner->UI_LINKED_LIST::Unlink(list);
        owner->UI_LINKED_LIST::InsertBefore(following, list);
    }
    owner->AddObject(list); // once more: it becomes current
    return list;
}

// ---------------------------------------------------------------------------------------
// TWB_ITEM_LIST
// ---------------------------------------------------------------------------------------

namespace
{

constexpr EVENT_TYPE K = DEV_KEYBOARD;
constexpr std::uint16_t CTRL = MODIFIER_CTRL;
// Alt is no modifier of the keyboard's events: the Alt keys are told by their codes.
constexpr std::uint16_t ALT = 0;

constexpr std::uint16_t LIST_WINDOW_FLAGS = WINF_NO_WRAP | WINF_ITEM_OBJECTS | WINF_DRAG_SELECT;
constexpr std::uint16_t BAR_FLAGS = OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION;

// Takes the command codes as one unbroken range, so a new list command needs a value between these
// two ends. TWB_CMD_LIST_ADD passes too, though no key of the map stands for it.
bool IsListCommand(EVENT_TYPE code)
{
    return code >= TWB_CMD_LIST_ADD && code <= TWB_CMD_LIST_MOVE_DOWN;
}

} // namespace

// The ID_END row closes the table. A new key goes above it and raises KEY_MAP_ROWS, or the
// assertion below stops the build.
const UI_EVENT_BINDING TWB_ITEM_LIST::itemListKeyMap[] = {
    {ID_WINDOW, TWB_CMD_LIST_DELETE, K, 0x9300, CTRL},    // Ctrl+Delete
    {ID_WINDOW, TWB_CMD_LIST_DELETE, K, 0x93E0, CTRL},    // Ctrl+Delete, grey key
    {ID_WINDOW, TWB_CMD_LIST_DELETE, K, 0x2000, ALT},     // Alt+D
    {ID_WINDOW, TWB_CMD_LIST_MOVE_UP, K, 0x8D00, CTRL},   // Ctrl+Up
    {ID_WINDOW, TWB_CMD_LIST_MOVE_UP, K, 0x8DE0, CTRL},   // Ctrl+Up, grey key
    {ID_WINDOW, TWB_CMD_LIST_MOVE_UP, K, 0x1E00, ALT},    // Alt+A
    {ID_WINDOW, TWB_CMD_LIST_MOVE_DOWN, K, 0x9100, CTRL}, // Ctrl+Down
    {ID_WINDOW, TWB_CMD_LIST_MOVE_DOWN, K, 0x91E0, CTRL}, // Ctrl+Down, grey key
    {ID_WINDOW, TWB_CMD_LIST_MOVE_DOWN, K, 0x2C00, ALT},  // Alt+Z
    {ID_END, 0, 0, 0, 0},
};
static_assert(std::size(TWB_ITEM_LIST::itemListKeyMap) == TWB_ITEM_LIST::KEY_MAP_ROWS + 1,
              "the key map has its rows and one closing row");

EVENT_TYPE TWB_ITEM_LIST::AltKeyCommand(const UI_EVENT &event)
{
    // Alt has to be tested here, because the Alt rows of the map hold 0 as their modifier and
    // cannot ask for it.
    if (event.eventType != DEV_KEYBOARD || !(event.detail.keyInfo.shiftState & SHIFT_STATE_ALT)) return 0;
    const EVENT_TYPE code = EventMapLookup(itemListKeyMap, event, ID_WINDOW, ID_WINDOW_OBJECT, 0, 0, 0);
    return IsListCommand(code) ? code : 0;
}

EVENT_TYPE TWB_ITEM_LIST::OfferAltKey(UI_WINDOW_OBJECT *list, const UI_EVENT &event, bool &handled)
{
    handled = false;
    if (!list || !list->screenId || AltKeyCommand(event) == 0) return SYS_NONE;
    // A minimized window answers no hot key.
    for (const UI_WINDOW_OBJECT *object = list; object; object = object->parent)
        if (object->status & OBJS_MINIMIZED) return SYS_NONE;
    // The list gets the key itself, not the command, so it must look it up again, as HandleEvent
    // below does.
    const EVENT_TYPE answer = list->HandleEvent(event);
    handled = answer != SYS_NONE;
    return answer;
}

TWB_ITEM_LIST::TWB_ITEM_LIST(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height)
    : UIW_VT_LIST(left, top, width, height, nullptr, LIST_WINDOW_FLAGS, OBJF_BORDER, 0)
{
    AddObject(new UIW_SCROLL_BAR(0, 0, 0, 0, SCRF_VERTICAL, BAR_FLAGS));
}

TWB_ITEM_LIST::~TWB_ITEM_LIST() = default;

EVENT_TYPE TWB_ITEM_LIST::HandleEvent(const UI_EVENT &event)
{
    EVENT_TYPE code = event.eventType;
    if (event.eventType == DEV_KEYBOARD)
        code = EventMapLookup(itemListKeyMap, event, ID_WINDOW, ID_WINDOW_OBJECT, 0, 0, 0);
    if (!IsListCommand(code)) return UIW_VT_LIST::HandleEvent(event);
    UI_WINDOW_OBJECT *dialog = RootObject(false);
    // Without this test a list that is its own root would send the command to itself without end.
    if (dialog == this) return UIW_VT_LIST::HandleEvent(event); // no dialog to tell
    return dialog->HandleEvent(UI_EVENT(code, 0));
}
