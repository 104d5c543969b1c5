// The information requests answered at the window level, and its initialisation
// (QUERY_INIT_CLASS). Requests the window does not answer go to the window object.
//
// Getters of objects (16 to 22, 1100) answer the pointer when data is null, else store
// it into data (a UI_WINDOW_OBJECT *) and answer data.
#include "kernel/window/window.hpp"

#include "foundation/i18n/language.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/screen/screen.hpp"

namespace
{

// The texts of the window's load failures, after entry -1: "ERROR", as every stored
// language has it (the language editor shows and writes it back).
const TRV_BUILTIN_MESSAGE WINDOW_MESSAGES[] = {
    {"ERROR", -1, ""},
    {"Unknown window object.", 1, ""},
    {"Object %s was not found.", 2, ""},
    {"File %s was not found.", 3, ""},
    {nullptr, 0, ""},
};

bool messagesRegistered = false;

void *Answer(UI_WINDOW_OBJECT *object, void *data)
{
    if (!data) return object;
    *static_cast<UI_WINDOW_OBJECT **>(data) = object;
    return data;
}

// windowFlags for requests 3 to 5, as the window object answers its own words.
void *FlagRequest(std::int16_t request, std::uint16_t &word, void *data)
{
    switch (request)
    {
    case QUERY_GET_FLAGS:
        if (!data) return &word;
        *static_cast<std::uint16_t *>(data) = word;
        return data;
    case QUERY_SET_FLAGS:
        if (data) word |= *static_cast<const std::uint16_t *>(data);
        return data;
    default:
        if (data) word &= static_cast<std::uint16_t>(~*static_cast<const std::uint16_t *>(data));
        return data;
    }
}

UI_WINDOW_OBJECT *Object(UI_LIST_NODE *node)
{
    return static_cast<UI_WINDOW_OBJECT *>(node);
}

// A title or an icon: the support objects that hold the window's text.
bool HoldsText(const UI_WINDOW_OBJECT *object)
{
    return object->IsKindOf(ID_TITLE) || object->IsKindOf(ID_ICON);
}

} // namespace

void *UIW_WINDOW::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_WINDOW;

    switch (request)
    {
    case QUERY_FIND_NUMBER_ID:
    case QUERY_FIND_STRING_ID:
        return FindObject(request, data);
    case QUERY_GET_FLAGS:
    case QUERY_SET_FLAGS:
    case QUERY_CLEAR_FLAGS:
        if (classId != ID_WINDOW) break;
        return FlagRequest(request, windowFlags, data);
    case QUERY_FLAGS_CHANGED:
        UI_WINDOW_OBJECT::Query(request, data, classId);
        ApplySettings(classId);
        return data;
    case QUERY_GET_TEXT:
    case QUERY_COPY_TEXT:
        for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
            if (HoldsText(Object(node))) return Object(node)->Query(request, data, 0);
        return data;
    case QUERY_SET_TEXT:
        for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
            if (HoldsText(Object(node))) Object(node)->Query(request, data, 0);
        return data;
    case QUERY_GET_FIRST:
        return Answer(Object(first), data);
    case QUERY_GET_LAST:
        return Answer(Object(last), data);
    case QUERY_GET_CURRENT:
        return Answer(Object(current), data);
    case QUERY_GET_FIRST_SUPPORT:
        return Answer(Object(supportList.first), data);
    case QUERY_GET_LAST_SUPPORT:
        return Answer(Object(supportList.last), data);
    case QUERY_GET_CURRENT_SUPPORT:
        return Answer(Object(supportList.current), data);
    case QUERY_GET_DEFAULT_BUTTON:
        return Answer(defaultButton, data);
    case QUERY_SET_DEFAULT_BUTTON:
        defaultButton = static_cast<UI_WINDOW_OBJECT *>(data);
        return data;
    case QUERY_INIT_CLASS:
        InitializeClass(classId);
        return data;
    case QUERY_WRITE_NUMBER_IDS:
    case QUERY_WRITE_USER_CALLBACKS:
        UI_WINDOW_OBJECT::Query(request, data, classId);
        QueryMembers(request, data);
        return data;
    case QUERY_WRITE_COMPARE_FUNCTIONS:
        if (data && compareFunctionName && compareFunctionName[0] != 0)
            static_cast<TRV_STORED_OBJECT *>(data)->WriteText(compareFunctionName);
        QueryMembers(request, data);
        return data;
    case QUERY_LOAD_LANGUAGE:
        LoadLanguage();
        return data;
    case QUERY_SET_VT_SCROLL_BAR:
        verticalScrollBar = static_cast<UI_WINDOW_OBJECT *>(data);
        return data;
    case QUERY_SET_HZ_SCROLL_BAR:
        horizontalScrollBar = static_cast<UI_WINDOW_OBJECT *>(data);
        return data;
    case QUERY_CHILD_SELECTED:
        ClearSelection(static_cast<UI_WINDOW_OBJECT *>(data));
        return data;
    case QUERY_GET_CLIENT_REGION:
        if (data) *static_cast<UI_RECT *>(data) = ClientRegion();
        return data;
    case QUERY_DELETE_CHILDREN:
        DeleteAll();
        return data;
    case QUERY_GET_MINIMIZE_ICON:
        return Answer(minimizeIcon, data);
    case QUERY_SET_MINIMIZE_ICON:
        minimizeIcon = static_cast<UI_WINDOW_OBJECT *>(data);
        return data;
    default:
        break;
    }
    return UI_WINDOW_OBJECT::Query(request, data, classId);
}

// The window itself first. Support objects' reserved numbers are found one level down
// only, so a window finds its own border and not a nested window's; other ids are looked
// for at any depth, support objects before children.
void *UIW_WINDOW::FindObject(std::int16_t request, void *data)
{
    if (void *found = UI_WINDOW_OBJECT::Query(request, data, 0)) return found;
    const bool reserved = request == QUERY_FIND_NUMBER_ID && data &&
                          *static_cast<const std::uint16_t *>(data) >= NUMID_FIRST_RESERVED;
    for (UI_LINKED_LIST *list : {&supportList, static_cast<UI_LINKED_LIST *>(this)})
    {
        for (UI_LIST_NODE *node = list->first; node; node = node->next)
        {
            UI_WINDOW_OBJECT *object = Object(node);
            void *found = reserved ? object->UI_WINDOW_OBJECT::Query(request, data, 0)
                                   : object->Query(request, data, 0);
            if (found) return found;
        }
    }
    return nullptr;
}

void UIW_WINDOW::QueryMembers(std::int16_t request, void *data)
{
    for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
        Object(node)->Query(request, data, 0);
    for (UI_LIST_NODE *node = first; node; node = node->next)
        Object(node)->Query(request, data, 0);
}

void UIW_WINDOW::LoadLanguage()
{
    TRV_LANGUAGE_MANAGER &manager = TRV_LANGUAGE_MANAGER::Instance();
    if (!messagesRegistered)
    {
        messagesRegistered = true;
        if (!manager.AddBuiltin(_className, WINDOW_MESSAGES)) messagesRegistered = false;
    }
    // Asked again, the window gives back the object it held.
    TRV_LANGUAGE *obtained = TRV_LANGUAGE_MANAGER::ObtainLanguage(_className, nullptr);
    manager.Release(language);
    language = obtained;
}

void UIW_WINDOW::InitializeClass(std::int16_t classId)
{
    if (!language) LoadLanguage();
    PushObjectId(ID_WINDOW);
    objectId = ID_WINDOW;
    font = 2;
    if (windowFlags & WINF_SORTED) compareFunction = &UIW_WINDOW::CompareText;
    for (UI_SCROLL_STATE *scroll : {&horizontalScroll, &verticalScroll})
        scroll->current = scroll->minimum = scroll->maximum = 0;
    scrollRegion.left = scrollRegion.top = 0;
    verticalScrollBar = horizontalScrollBar = nullptr;
    minimizeIcon = nullptr;
    ApplySettings(classId);
}
