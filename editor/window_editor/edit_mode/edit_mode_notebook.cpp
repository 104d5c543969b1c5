// The edit-mode notebook: its pages are edit-mode windows, a notebook offered to it
// becomes a new page, and its last page stays.
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"

#include "editor/window_editor/edit_window.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "kernel/window/window_manager.hpp"

#include <new>

namespace
{

constexpr std::int16_t S = ID_STRING, FS = ID_FORMATTED_STRING, TX = ID_TEXT, DT = ID_DATE, TM = ID_TIME,
                       BN = ID_BIGNUM, IN = ID_INTEGER, RL = ID_REAL, BT = ID_BUTTON, RB = ID_RADIO_BUTTON,
                       CB = ID_CHECK_BOX, SB = ID_SCROLL_BAR, HS = ID_HZ_SCROLL_BAR, VS = ID_VT_SCROLL_BAR,
                       CO = ID_COMBO_BOX, SP = ID_SPIN_CONTROL, HL = ID_HZ_LIST, VL = ID_VT_LIST,
                       PR = ID_PROMPT, GR = ID_GROUP, IC = ID_ICON, TB = ID_TABLE, WN = ID_WINDOW,
                       DO = ID_DERIVED_OBJECT, GM = ID_GEOMETRY_MANAGER;

// A page as the palette and a notebook offered to a notebook make it. An edit window
// starts as a root, its number id the counter at 1; a page is none, and without a number
// it takes the next of its window's when it is set up there.
TWB_EDIT_MODE_WINDOW *NewPage()
{
    auto *page = new (std::nothrow) TWB_EDIT_MODE_WINDOW(0, 0, 20, 5, 0, 0, 0, nullptr);
    if (page) page->numberId = 0;
    return page;
}

} // namespace

// A window becomes a page through the library notebook; a notebook is made a page here.
const std::int16_t TWB_EDIT_MODE_NOTEBOOK::_allowedChildren[] = {S,  FS, TX, DT, TM, BN, IN, RL,    BT,
                                                                 RB, CB, SB, HS, VS, CO, SP, HL,    VL,
                                                                 PR, GR, IC, TB, WN, DO, GM, ID_END};

UI_WINDOW_OBJECT *TWB_EDIT_MODE_NOTEBOOK::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                              TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                              UI_ITEM *userTable)
{
    if (_testMode) return new (std::nothrow) UIW_NOTEBOOK(name, file, object, objectTable, userTable);
    if (file) return new (std::nothrow) TWB_EDIT_MODE_NOTEBOOK(name, file, object, objectTable, userTable);
    auto *notebook = new (std::nothrow) TWB_EDIT_MODE_NOTEBOOK();
    if (notebook)
        if (TWB_EDIT_MODE_WINDOW *page = NewPage()) notebook->AddObject(page);
    return notebook;
}

EVENT_TYPE TWB_EDIT_MODE_NOTEBOOK::HandleEvent(const UI_EVENT &event)
{
    auto *offered = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
    if (event.eventType != SYS_ADD_OBJECT || !offered || IsMember(offered) ||
        offered->objectId != ID_NOTEBOOK)
        return TWB_EDIT_MODE_CONTAINER::HandleEvent(event);

    TWB_EDIT_MODE_WINDOW *page = NewPage();
    if (!page) return -1;
    // The root window's number id counts the number ids given out.
    UI_WINDOW_OBJECT *root = RootObject();
    page->numberId = root->numberId++;
    AddObject(page);
    if (parent) parent->Query(QUERY_FLAGS_CHANGED, nullptr);
    // The new page is shown, as a click on its tab shows it: the objects placed or pasted
    // into it next are seen, and its place is the notebook's, not the place far off the
    // screen where a page not shown is kept.
    HandleEvent(UI_EVENT(static_cast<EVENT_TYPE>(NOTEBOOK_PAGE_CODE - PositionOf(page)), 0));
    // The page stands in for the offered notebook, which nobody else holds: the sender
    // finds the page in the event and the notebook goes.
    delete offered;
    const_cast<UI_EVENT &>(event).detail.payload = page;
    return event.eventType;
}

void TWB_EDIT_MODE_NOTEBOOK::AfterAdd()
{
    if (parent) parent->Query(QUERY_FLAGS_CHANGED, nullptr);
}

EVENT_TYPE TWB_EDIT_MODE_NOTEBOOK::RemoveMember(const UI_EVENT &event)
{
    auto *page = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
    if (!TWB_InList(*this, page) || first == last) return -1;

    // The page's tab: the support button at the page's place among the pages.
    const std::int16_t index = PositionOf(page);
    std::int16_t buttons = 0;
    UI_WINDOW_OBJECT *tab = nullptr;
    for (UI_LIST_NODE *node = supportList.first; node && !tab; node = node->next)
    {
        auto *support = static_cast<UI_WINDOW_OBJECT *>(node);
        if (support->IsKindOf(ID_BUTTON) && buttons++ == index) tab = support;
    }
    if (tab && windowManager)
    {
        for (UI_LIST_NODE *node = windowManager->FrontWindow(); node; node = node->next)
        {
            auto *window = static_cast<UI_WINDOW_OBJECT *>(node);
            if (window->objectId == ID_OBJECT_EDITOR) window->Query(TWB_QUERY_OBJECT_REMOVED, tab);
        }
    }
    return LibraryEvent(event);
}
