// The class page of the window: its texts, its frame objects (kept in the order the
// window places them), its flags, and the renumbering of its objects.
//
// Sections:
//   Shared pieces   the title text, the minimize icon, the order of the support list
//   The page        FillWindowPage, ApplyWindowPage
//   Renumbering     RenumberObjects
#include "editor/window_editor/pages/window_page.hpp"

#include "controls/icon.hpp"
#include "controls/notebook.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/stored_image.hpp"
#include "editor/services/source_generator.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "editor/window_editor/pages/page_helpers.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/text/string.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/query_codes.hpp"
#include "kernel/window/window.hpp"

#include <new>

namespace
{

// Field number ids of the "UIW_WINDOW" page.
constexpr std::uint16_t WIN_TITLE_TEXT = 2;
constexpr std::uint16_t WIN_ICON = 4;
constexpr std::uint16_t WIN_STRING_ID = 7;
constexpr std::uint16_t WIN_HELP = 9;
constexpr std::uint16_t WIN_NO_CHILD_FLAGS = 20;
constexpr std::uint16_t WIN_CHILD_WINDOW = 21;
constexpr std::uint16_t WIN_HIGHLIGHT_BORDER = 22;
constexpr std::uint16_t WIN_SORTED = 24;
constexpr std::uint16_t WIN_MULTI_SELECT = 25;
constexpr std::uint16_t WIN_TRACK_POINTER = 27;
constexpr std::uint16_t WIN_AUTO_SELECT = 288;
constexpr std::uint16_t WIN_RENUMBER = 33;

// The frame objects' check boxes and their support objects, in the order the page
// applies them.
struct FRAME_BOX
{
    std::uint16_t field;
    std::uint16_t supportNumberId;
};
constexpr FRAME_BOX frameBoxes[] = {
    {302, NUMID_TITLE},  {13, NUMID_BORDER},    {14, NUMID_MAXIMIZE},  {15, NUMID_MINIMIZE},
    {16, NUMID_SYSTEM},  {17, NUMID_VT_SCROLL}, {18, NUMID_HZ_SCROLL}, {62, NUMID_GEOMETRY},
};

// The advanced flags each check box stands for.
struct FLAG_BOX
{
    std::uint16_t field;
    std::uint16_t mask;
};
constexpr FLAG_BOX advancedBoxes[] = {
    {155, OBJA_TEMPORARY}, {156, OBJA_NO_DELETE}, {170, 0x0020}, {28, OBJA_NO_SIZE},
    {29, OBJA_NO_MOVE},    {30, 0x0100},          {31, 0x0200},
};
constexpr FLAG_BOX windowBoxes[] = {
    {WIN_MULTI_SELECT, WINF_MULTI_SELECT},
    {WIN_TRACK_POINTER, WINF_TRACK_POINTER},
    {WIN_AUTO_SELECT, WINF_AUTO_SELECT},
};

// The title text is long enough for any title a page shows; longer texts are cut.
constexpr int TITLE_CAPACITY = 256;

// The advanced flags as stored: parked while the window is edited.
std::uint16_t &AdvancedFlags(UI_WINDOW_OBJECT &window)
{
    return (window.status & OBJS_EDIT_MODE) ? window.parkedAdvancedFlags : window.advancedFlags;
}

// The object that answers for the title text: a notebook page's notebook (turned to that
// page), else the window itself.
UI_WINDOW_OBJECT *TitleHolder(UI_WINDOW_OBJECT *window)
{
    UI_WINDOW_OBJECT *parent = window->parent;
    if (!parent || !parent->IsKindOf(ID_NOTEBOOK)) return window;
    auto *notebook = dynamic_cast<UI_LINKED_LIST *>(parent);
    std::int16_t index = notebook ? notebook->PositionOf(window) : 0;
    if (index < 0) index = 0;
    parent->Query(QUERY_SET_EDIT_PAGE, &index);
    return parent;
}

// The window's first support icon, or null.
UIW_ICON *SupportIcon(UIW_WINDOW &window)
{
    for (UI_LIST_NODE *node = window.supportList.first; node; node = node->next)
        if (auto *icon = dynamic_cast<UIW_ICON *>(node))
            if (icon->IsKindOf(ID_ICON)) return icon;
    return nullptr;
}

UI_WINDOW_OBJECT *FindNumber(UIW_WINDOW &window, std::uint16_t numberId)
{
    return static_cast<UI_WINDOW_OBJECT *>(window.Query(QUERY_FIND_NUMBER_ID, &numberId));
}

void Append(UI_LINKED_LIST &list, UI_LIST_NODE *node)
{
    list.InsertBefore(nullptr, node);
}

// The support list in the order the window places it: border, maximize, minimize,
// system button, title, the other support objects in their order, corner, vertical and
// horizontal scroll bars, geometry manager. The corner bar exists exactly when both
// scroll bars do.
void OrderSupportList(UIW_WINDOW &window)
{
    static const std::uint16_t frame[] = {NUMID_BORDER, NUMID_MAXIMIZE, NUMID_MINIMIZE, NUMID_SYSTEM,
                                          NUMID_TITLE,  NUMID_C_SCROLL, NUMID_VT_SCROLL, NUMID_HZ_SCROLL,
                                          NUMID_GEOMETRY};
    UI_WINDOW_OBJECT *found[std::size(frame)] = {};
    for (std::size_t i = 0; i < std::size(frame); ++i)
        if ((found[i] = FindNumber(window, frame[i]))) window.RemoveObject(found[i]);

    UI_LINKED_LIST others;
    while (UI_LIST_NODE *node = window.supportList.first)
    {
        window.supportList.Unlink(node);
        Append(others, node);
    }

    UI_WINDOW_OBJECT *&corner = found[5];
    if (corner)
    {
        TWB_ObjectGoing(corner);
        delete corner;
        corner = nullptr;
    }
    if (found[6] && found[7])
        corner = new (std::nothrow) UIW_SCROLL_BAR(0, 0, 0, 0, SCRF_CORNER, 0x0224);

    for (std::size_t i = 0; i < 5; ++i)
        if (found[i]) window.AddObject(found[i]);
    while (UI_LIST_NODE *node = others.first)
    {
        others.Unlink(node);
        Append(window.supportList, node);
    }
    for (std::size_t i = 5; i < std::size(frame); ++i)
        if (found[i]) window.AddObject(found[i]);
    window.HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// A top-level window's name typed into field that its Store would refuse (the name
// "~UI_HPP" keeps other constants under: the generated sources', a message table's of the
// open file, the help contexts'), or that another edit window has open (the next save
// would store the two over each other), is refused here, in the Store's words, and the
// window keeps its name. The open file's current directory is as it was.
void RefuseStoredName(TWB_OBJECT_EDITOR &editor, UI_WINDOW_OBJECT &field, const UI_WINDOW_OBJECT &window)
{
    const TRV_ICHAR *name = TWB_TextOf(&field);
    auto *windowEditor = dynamic_cast<TWB_WINDOW_EDITOR *>(TWB_FindService(ID_WINDOW_EDITOR));
    if (!windowEditor)
    {
        if (TWB_IsGeneratedHeaderName(name)) TWB_RefuseName(editor, field, TWB_OBJECT_EDITOR::MSG_GENERATED_NAME);
        return;
    }
    TRV_STORAGE *file = nullptr;
    windowEditor->Query(TWB_QUERY_GET_FILE, &file);
    TRV_ICHAR directory[1024] = u"";
    const bool kept = file && file->CurrentDirectory(directory, 1024) == 0;
    std::u16string refusal = windowEditor->WindowNameRefusal(file, name);
    if (kept) file->ChangeDirectory(directory);
    if (refusal.empty()) refusal = windowEditor->OpenNameRefusal(name, &window);
    if (file) file->error = 0;
    if (!refusal.empty()) TWB_RefuseNameWith(field, refusal.c_str());
}

} // namespace

// ---------------------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------------------

void TWB_OBJECT_EDITOR::FillWindowPage(UI_WINDOW_OBJECT *object)
{
    capabilityMasks[0] = 7;
    capabilityMasks[1] = object && object->parent ? 0x1644 : 0x1444;
    capabilityMasks[2] = 0x37F4;
    auto *window = dynamic_cast<UIW_WINDOW *>(object);
    if (!window) return;

    ShowText(WIN_TITLE_TEXT, static_cast<const TRV_ICHAR *>(TitleHolder(window)->Query(QUERY_GET_TEXT, nullptr)));
    const UIW_ICON *icon = SupportIcon(*window);
    ShowImages(WIN_ICON, icon ? icon->iconName : nullptr, ID_STORED_ICON);
    ShowText(WIN_STRING_ID, window->stringId);
    ShowHelpContexts(WIN_HELP, window->helpContext);
    for (const FRAME_BOX &box : frameBoxes)
        ShowSupportObject(box.field, window, box.supportNumberId);

    const std::uint16_t advanced = AdvancedFlags(*window);
    ShowFlag(WIN_NO_CHILD_FLAGS, 0, advanced & 0xC000);
    ShowFlag(WIN_CHILD_WINDOW, 0x4000, advanced);
    ShowFlag(WIN_HIGHLIGHT_BORDER, 0x8000, advanced);
    ShowFlag(WIN_SORTED, WINF_SORTED, window->windowFlags);
    for (const FLAG_BOX &box : windowBoxes)
        ShowFlag(box.field, box.mask, window->windowFlags);
    for (const FLAG_BOX &box : advancedBoxes)
        ShowFlag(box.field, box.mask, advanced);
    if (UI_WINDOW_OBJECT *renumber = Field(WIN_RENUMBER)) renumber->status &= ~OBJS_SELECTED;
}

std::int16_t TWB_OBJECT_EDITOR::ApplyWindowPage(UI_WINDOW_OBJECT *object)
{
    auto *window = dynamic_cast<UIW_WINDOW *>(object);
    if (!window) return 0;
    std::int16_t changed = 0;

    // The title text, bounded by the local buffer.
    TRV_ICHAR title[TITLE_CAPACITY] = {};
    if (ApplyText(WIN_TITLE_TEXT, title, TITLE_CAPACITY))
    {
        UI_WINDOW_OBJECT *holder = TitleHolder(window);
        const auto *now = static_cast<const TRV_ICHAR *>(holder->Query(QUERY_GET_TEXT, nullptr));
        if (::CompareText(now ? now : u"", title) != 0)
        {
            holder->Query(QUERY_SET_TEXT, title);
            changed = 1;
        }
    }

    // The minimize icon: made only for a chosen name, and freed when taken out.
    if (UI_WINDOW_OBJECT *iconField = Field(WIN_ICON); iconField && (iconField->status & OBJS_CHANGED))
    {
        const auto *name = static_cast<const TRV_ICHAR *>(iconField->Query(QUERY_GET_TEXT, nullptr));
        const TRV_ICHAR *none = _serviceManager ? _serviceManager->NoneText() : u"";
        const bool named = name && name[0] && CompareNoCase(name, none) != 0;
        UIW_ICON *icon = SupportIcon(*window);
        if (!icon && named)
            icon = new (std::nothrow) UIW_ICON(0, 0, nullptr, nullptr, ICF_MINIMIZE_ICON, OBJF_CENTER | OBJF_SUPPORT);
        if (icon)
        {
            // The image is loaded into the icon, not into the edited window.
            UI_WINDOW_OBJECT *const saved = editedObject;
            editedObject = icon;
            ApplyImage(WIN_ICON, icon->iconName, ID_STORED_ICON);
            editedObject = saved;
            if (icon->iconName && icon->iconName[0])
                window->AddObject(icon);
            else
            {
                TWB_ObjectGoing(icon, this);
                window->RemoveObject(icon);
                delete icon;
            }
            changed = 1;
        }
        iconField->status &= ~OBJS_CHANGED;
    }

    // The string id, checked for the sources; the editors behind retitle on OK. A
    // top-level window's name is printed only after "USE_", a keyword among them; one
    // inside a window is a constant of its own.
    UI_WINDOW_OBJECT *stringIdField = Field(WIN_STRING_ID);
    if (!window->parent && stringIdField && (stringIdField->status & OBJS_CHANGED))
        RefuseStoredName(*this, *stringIdField, *window);
    if (TWB_CheckSourceName(*this, WIN_STRING_ID, TWB_STRING_ID_NAME_LENGTH, true, !window->parent))
    {
        TRV_ICHAR stringId[UI_WINDOW_OBJECT::STRING_ID_SIZE] = {};
        CopyTextWithin(stringId, window->stringId, UI_WINDOW_OBJECT::STRING_ID_SIZE);
        if (ApplyText(WIN_STRING_ID, stringId, UI_WINDOW_OBJECT::STRING_ID_SIZE) &&
            ::CompareText(stringId, window->stringId) != 0)
        {
            window->SetStringId(stringId);
            changed = 1;
        }
    }
    changed |= ApplyHelpContext(WIN_HELP, window->helpContext);

    // The frame objects, then their order in the support list.
    std::int16_t frameChanged = 0;
    for (const FRAME_BOX &box : frameBoxes)
        frameChanged |= ApplySupportObject(box.field, window, box.supportNumberId);
    if (frameChanged)
    {
        changed = 1;
        OrderSupportList(*window);
    }

    std::uint16_t &advanced = AdvancedFlags(*window);
    changed |= ApplyFlag(WIN_CHILD_WINDOW, advanced, 0x4000);
    changed |= ApplyFlag(WIN_HIGHLIGHT_BORDER, advanced, 0x8000);

    if (ApplyFlag(WIN_SORTED, window->windowFlags, WINF_SORTED))
    {
        changed = 1;
        if (window->windowFlags & WINF_SORTED)
        {
            window->compareFunction = UIW_WINDOW::CompareText;
            window->Resort();
        }
        else
            window->compareFunction = nullptr;
    }
    for (const FLAG_BOX &box : windowBoxes)
        changed |= ApplyFlag(box.field, window->windowFlags, box.mask);
    for (const FLAG_BOX &box : advancedBoxes)
        changed |= ApplyFlag(box.field, advanced, box.mask);

    // The edited window's number id is the counter new objects are numbered from. A
    // window inside it shares its numbers: its objects take the next free ones and the
    // counter moves on past them, and the window keeps its own number; renumbered from
    // the start, they took the numbers of the edited window's other objects.
    if (TWB_IsSelected(Field(WIN_RENUMBER)))
    {
        changed = 1;
        UI_WINDOW_OBJECT *root = window->RootObject();
        if (root == window)
            window->numberId = static_cast<std::uint16_t>(RenumberObjects(window, 0) + 1);
        else
        {
            const auto given = static_cast<std::uint16_t>(root->numberId ? root->numberId - 1 : 0);
            root->numberId = static_cast<std::uint16_t>(RenumberObjects(window, given) + 1);
        }
        Field(WIN_RENUMBER)->status &= ~OBJS_SELECTED;
    }
    return changed;
}

// ---------------------------------------------------------------------------------------
// Renumbering
// ---------------------------------------------------------------------------------------

// The objects are asked of the object itself, not read from its lists: a menu item holds
// its items in its menu and a combo box in its list, and they answer for them.
std::uint16_t RenumberObjects(UI_WINDOW_OBJECT *window, std::uint16_t last)
{
    if (!window) return last;
    auto numbered = [](const UI_WINDOW_OBJECT *object) { return object && object->numberId < 0xFF00; };
    // Support objects first, then the children.
    for (const std::int16_t request : {QUERY_GET_FIRST_SUPPORT, QUERY_GET_FIRST})
        for (auto *object = static_cast<UI_WINDOW_OBJECT *>(window->Query(request, nullptr)); object;
             object = static_cast<UI_WINDOW_OBJECT *>(object->next))
        {
            if (numbered(object)) object->numberId = ++last;
            auto *embedded = static_cast<UI_WINDOW_OBJECT *>(object->Query(QUERY_GET_EMBEDDED_OBJECT, nullptr));
            if (embedded != object && numbered(embedded)) embedded->numberId = ++last;
            if (object->numberId != NUMID_GEOMETRY) last = RenumberObjects(object, last);
        }
    return last;
}
