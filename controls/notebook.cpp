// The portable half of UIW_NOTEBOOK and its tab: construction, pages coming and going,
// Query, the stored record and New.
//
// Sections: the page palette map; the tab; construction; pages and tabs; Query; the
// stored record.
#include "controls/notebook.hpp"

#include "controls/title.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"

#include <new>

// Keeps a notebook's pages and its tabs in step. The pages are children in the main list and the
// tabs are buttons in the support list, matched by order alone, so tab n belongs to page n.
// AddObject makes the tab before it takes the page in, RemoveObject drops both and renumbers the
// rest, and both finish with ShowPages. Loading passes the stored pages through AddObject, which
// rebuilds the tabs, while saving lends each page a title made from its tab. Query uses editPage
// and currentPage to choose which page or tab answers.
const TRV_ICHAR UIW_NOTEBOOK::_className[] = u"UIW_NOTEBOOK";

// These two start with the text display's values; LayOut sets them to 2 and 3 on a graphics
// display. All notebooks share them.
std::int16_t UIW_NOTEBOOK::margin = 0;
std::int16_t UIW_NOTEBOOK::frameLines = 1;

// ---------------------------------------------------------------------------------------
// The page palette map
// ---------------------------------------------------------------------------------------

// Columns: class id, state mask, then the colour set: fill, colour attribute, mono
// attribute, pattern, 16+ fore/back, 2-colour fore/back, <16 fore/back.
constexpr UI_COLOR_BINDING NOTEBOOK_PAGE_PALETTE_MAP[NOTEBOOK_PAGE_PALETTE_MAP_ROWS + 1] = {
    {ID_WINDOW_OBJECT, PALS_NON_SELECTABLE, {0x20, 0x78, 0x70, 1, 8, 7, 0, 1, 0, 3}},
    {ID_WINDOW_OBJECT, 0, {0x20, 0xF0, 0x70, 1, 0, 7, 0, 1, 0, 3}},
    {PALID_OUTLINE, 0, {0x20, 0x7F, 0x07, 1, 0, 0, 0, 0, 0, 0}},
    {PALID_WHITE, 0, {0x20, 0xFF, 0xFF, 1, 15, 15, 1, 1, 3, 3}},
    {PALID_LIGHT_GREY, 0, {0x20, 0x77, 0x77, 1, 7, 7, 0, 0, 0, 0}},
    {PALID_DARK_GREY, 0, {0x20, 0x78, 0x00, 1, 8, 8, 0, 0, 0, 0}},
    {PALID_BLACK, 0, {0x20, 0x00, 0x00, 1, 0, 0, 0, 0, 0, 0}},
    {ID_END, 0, {}},
};

// Too many rows would not compile anyway. With one row too few, ID_END would move up one place and
// the second test would fail.
static_assert(NOTEBOOK_PAGE_PALETTE_MAP[NOTEBOOK_PAGE_PALETTE_MAP_ROWS].objectId == ID_END &&
                  NOTEBOOK_PAGE_PALETTE_MAP[NOTEBOOK_PAGE_PALETTE_MAP_ROWS - 1].objectId != ID_END,
              "the page palette map has its rows and one closing row");

namespace
{

// BTF_NO_LATCH | BTF_POST_VALUE: the default user function posts the tab's value.
constexpr std::uint16_t TAB_BUTTON_FLAGS = 0x0201;
// What a tab takes over from its page's flags.
constexpr std::uint16_t TAB_PAGE_FLAGS = OBJF_NON_SELECTABLE | OBJF_VIEW_ONLY;
// A page title longer than this is cut for its tab.
constexpr int TITLE_SIZE = 256;

// The cast is unchecked, so the node must come from a list of window objects. A null node stays
// null, which Page relies on.
UI_WINDOW_OBJECT *Object(UI_LIST_NODE *node)
{
    return static_cast<UI_WINDOW_OBJECT *>(node);
}

// Index 0 gives -600 and index 3 gives -603. ChangePage subtracts from the same constant to get
// the index back.
std::int16_t TabValue(int index)
{
    return static_cast<std::int16_t>(NOTEBOOK_PAGE_CODE - index);
}

// The page's title, at most TITLE_SIZE - 1 characters, into buffer.
void CopyTitle(UI_WINDOW_OBJECT &page, TRV_ICHAR (&buffer)[TITLE_SIZE])
{
    // Emptied first, so a page without a title gives a tab with empty text rather than an unset
    // buffer.
    buffer[0] = 0;
    const auto *title = static_cast<const TRV_ICHAR *>(page.Query(QUERY_GET_TEXT, nullptr, 0));
    if (title) CopyTextWithin(buffer, title, TITLE_SIZE);
}

} // namespace

// ---------------------------------------------------------------------------------------
// The tab
// ---------------------------------------------------------------------------------------

UIW_NOTEBOOK_TAB::UIW_NOTEBOOK_TAB(const TRV_ICHAR *newText, std::uint16_t pageFlags, std::int16_t index)
    : UIW_BUTTON(0, 0, 0, newText, TAB_BUTTON_FLAGS,
                 static_cast<std::uint16_t>((pageFlags & TAB_PAGE_FLAGS) | OBJF_SUPPORT | OBJF_CENTER),
                 nullptr, TabValue(index), nullptr)
{
    // Added with OR after the button's constructor has run, so the bits it set stay.
    status |= OBJS_DISPLAY_ONLY;
    advancedFlags |= OBJA_NEVER_CURRENT;
    depth = 0;
}

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_NOTEBOOK::UIW_NOTEBOOK() : UIW_WINDOW(0, 0, 10, 3, OBJF_FULL_REGION, 0, 0, nullptr)
{
    // Runs the window level's initialisation and then InitializeClass.
    UIW_NOTEBOOK::Query(QUERY_INIT_CLASS, nullptr, ID_NOTEBOOK);
}

UIW_NOTEBOOK::UIW_NOTEBOOK(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                           UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 0, 0, OBJF_FULL_REGION, 0, 0, nullptr)
{
    UIW_NOTEBOOK::ReadObject(name, file, object, objectTable, userTable);
    // Kept in a local because the three calls below, run from the base level up, would lose it.
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_NOTEBOOK::Query(QUERY_INIT_CLASS, nullptr, ID_NOTEBOOK);
    // The initialisation starts the status afresh: a page that did not load must still
    // show, or the window holding the notebook takes it for whole.
    status |= failed;
}

// Null means that memory for the notebook itself was refused. A record that fails to load still
// gives an object, marked with OBJS_READ_ERROR.
UI_WINDOW_OBJECT *UIW_NOTEBOOK::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                    TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_NOTEBOOK(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_NOTEBOOK::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_NOTEBOOK::Factory() const
{
    return &UIW_NOTEBOOK::New;
}

// Query calls this after the window level has initialised, so the values set here are the ones
// that remain.
void UIW_NOTEBOOK::InitializeClass()
{
    PushObjectId(ID_NOTEBOOK);
    objectId = ID_NOTEBOOK;
    status |= OBJS_DISPLAY_ONLY;
    hotKey = HOT_KEY_ALL;
    // A cell 20 high with spaces of 2 above and 2 below gives 20 - 2 - 2 - 1 = 15. LayOut only
    // reads the result, so the display must be known when the notebook is constructed; without one
    // the text height applies.
    if (display && !display->textMode)
        tabHeight =
            static_cast<std::int16_t>(display->cellHeight - display->spaceAbove - display->spaceBelow - 1);
    else
        tabHeight = 1;
}

// ---------------------------------------------------------------------------------------
// Pages and tabs
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *UIW_NOTEBOOK::Page(int index) const
{
    // An edit page set from outside may be any number, so negative ones are stopped before NodeAt.
    if (index < 0) return nullptr;
    return Object(NodeAt(static_cast<std::int16_t>(index)));
}

UIW_NOTEBOOK_TAB *UIW_NOTEBOOK::Tab(int index) const
{
    if (index < 0) return nullptr;
    for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
    {
        // The support list can hold other objects, so only tabs count the index down. For Tab(2)
        // the first two tabs bring it to 0 and the third is returned.
        auto *tab = dynamic_cast<UIW_NOTEBOOK_TAB *>(Object(node));
        if (tab && index-- == 0) return tab;
    }
    return nullptr;
}

UI_WINDOW_OBJECT *UIW_NOTEBOOK::AddObject(UI_WINDOW_OBJECT *object)
{
    // A refused object is left as it was and still belongs to the caller; ReadObject deletes it in
    // that case.
    if (!object || !object->IsKindOf(ID_WINDOW)) return nullptr;
    // Without this test a page offered twice would get a second tab.
    if (Holds(object))
    {
        MakePageCurrent(object);
        return object;
    }

    auto *page = static_cast<UIW_WINDOW *>(object);
    page->status |= OBJS_DISPLAY_ONLY;
    page->hotKey = HOT_KEY_ALL;
    TRV_ICHAR title[TITLE_SIZE];
    // The title has to be copied before the loop below deletes the object that carries it.
    CopyTitle(*page, title);
    // pageCount is still the old count and so equals the new page's index: the third page gets
    // index 2 and value -602. The window's AddObject is named because the one of this class takes
    // nothing but windows.
    UIW_WINDOW::AddObject(new UIW_NOTEBOOK_TAB(title, page->flags, pageCount));
    ++pageCount;

    // The frame objects go: the page's title lives on in its tab.
    for (UI_LIST_NODE *node = page->supportList.first, *next = nullptr; node; node = next)
    {
        // Read before the node can be deleted.
        next = node->next;
        UI_WINDOW_OBJECT *support = Object(node);
        // Support objects numbered below NUMID_TITLE stay on the page.
        if (support->numberId < NUMID_TITLE) continue;
        // A page may be of a class with its own RemoveObject, as a notebook is; naming the
        // window's level passes that by.
        page->UIW_WINDOW::RemoveObject(support);
        // Objects with OBJA_NO_DELETE are taken out but not freed, since someone else owns them.
        if (!(support->advancedFlags & OBJA_NO_DELETE)) delete support;
    }

    page->paletteMap = NOTEBOOK_PAGE_PALETTE_MAP;
    for (UI_LIST_NODE *node = page->first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *child = Object(node);
        // Lists, text fields and scroll bars are windows too, but keep their own colours. This
        // runs once, for direct children only; a child put on the page later is not reached here.
        if (child->IsKindOf(ID_GROUP) || (child->IsKindOf(ID_WINDOW) && !child->IsKindOf(ID_LIST) &&
                                          !child->IsKindOf(ID_TEXT) && !child->IsKindOf(ID_SCROLL_BAR)))
            child->paletteMap = NOTEBOOK_PAGE_PALETTE_MAP;
    }
    UIW_WINDOW::AddObject(page);
    ShowPages();
    return page;
}

void UIW_NOTEBOOK::MakePageCurrent(UI_WINDOW_OBJECT *page)
{
    // With pages A, B, C and A to be made current, following is B. The window moves A to the end,
    // giving B, C, A, and the lines below put A back before B.
    UI_LIST_NODE *following = page->next;
    UIW_WINDOW::AddObject(page);
    // Nothing needs moving when the page kept its place, as the last page does: its next is null
    // before and after.
    if (page->next == following || !Holds(page)) return;
    Unlink(page);
    InsertBefore(following, page);
    current = page;
}

UI_WINDOW_OBJECT *UIW_NOTEBOOK::RemoveObject(UI_WINDOW_OBJECT *object)
{
    if (!object || !object->IsKindOf(ID_WINDOW) || (status & OBJS_IN_CALLBACK) || !Holds(object))
        return nullptr;

    // Taken while the page is still in the list, because the position is what identifies its tab.
    const std::int16_t index = PositionOf(object);
    --pageCount;
    auto *page = static_cast<UIW_WINDOW *>(object);
    // tabIndex counts the tabs in their old order, renumbered only those that stay. Removing page
    // 1 of four leaves -600 alone and turns -602 and -603 into -601 and -602.
    int tabIndex = 0, renumbered = 0;
    for (UI_LIST_NODE *node = supportList.first, *next = nullptr; node; node = next)
    {
        next = node->next;
        UI_WINDOW_OBJECT *tab = Object(node);
        if (!tab->IsKindOf(ID_BUTTON)) continue;
        if (tabIndex++ == index)
        {
            const auto *text = static_cast<const TRV_ICHAR *>(tab->Query(QUERY_GET_TEXT, nullptr, 0));
            // The title is made from the tab's text, so this must come before the tab is deleted.
            // Of the frame objects that AddObject took away only the title is rebuilt.
            page->AddObject(new UIW_TITLE(text, OBJF_CENTER | OBJF_BORDER));
            UIW_WINDOW::RemoveObject(tab);
            delete tab;
            continue;
        }
        std::int16_t value = TabValue(renumbered++);
        tab->Query(QUERY_SET_VALUE, &value, 0);
    }

    // The page is taken out but not deleted; it passes to the caller.
    UI_WINDOW_OBJECT *following = UIW_WINDOW::RemoveObject(object);
    // The list is one shorter, so the index is worked out again: with page 0 of three removed
    // while page 2 is current, the result is 1. No current object, or a negative position, gives
    // 0.
    const std::int16_t shown = current ? PositionOf(current) : 0;
    currentPage = editPage = shown < 0 ? 0 : shown;
    ShowPages();
    return following;
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

UIW_NOTEBOOK_TAB *UIW_NOTEBOOK::TextTab() const
{
    return Tab(editPage == -1 ? currentPage : editPage);
}

void *UIW_NOTEBOOK::FindObject(std::int16_t request, void *data, std::int16_t classId)
{
    if (editPage != -1)
    {
        // An edit page out of range finds nothing; the search does not fall back to the other
        // pages.
        UI_WINDOW_OBJECT *page = Page(editPage);
        return page ? page->Query(request, data, 0) : nullptr;
    }
    // The notebook's own level is asked first, then the pages in list order, so the first match
    // wins where an id occurs twice.
    if (void *found = UIW_WINDOW::Query(request, data, classId)) return found;
    for (UI_LIST_NODE *node = first; node; node = node->next)
        if (void *found = Object(node)->Query(request, data, 0)) return found;
    return nullptr;
}

void *UIW_NOTEBOOK::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_NOTEBOOK;
    switch (request)
    {
    case QUERY_FIND_NUMBER_ID:
    case QUERY_FIND_STRING_ID:
        return FindObject(request, data, classId);
    case QUERY_FLAGS_CHANGED:
        UIW_WINDOW::Query(request, data, classId);
        // Only a request aimed at this level rebuilds the notebook, not one passed on for a base
        // class. SYS_ATTACH leads to LayOut, so it must precede the repaint.
        if (classId == ID_NOTEBOOK && (status & OBJS_REDRAW))
        {
            HandleEvent(UI_EVENT(SYS_SETUP, 0));
            HandleEvent(UI_EVENT(SYS_ATTACH, 0));
            HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        }
        return data;
    case QUERY_GET_TEXT:
    case QUERY_SET_TEXT:
        // A notebook without pages has no tab, and the answer is null.
        if (UIW_NOTEBOOK_TAB *tab = TextTab()) return tab->Query(request, data, 0);
        return nullptr;
    case QUERY_INIT_CLASS:
        UIW_WINDOW::Query(request, data, classId);
        InitializeClass();
        return data;
    case QUERY_SET_EDIT_PAGE:
        // The value is stored unchecked, since Page and Tab answer null for an index they do not
        // have. Null data leaves it unchanged.
        if (data) editPage = *static_cast<const std::int16_t *>(data);
        return data;
    case QUERY_WRITE_NUMBER_IDS:
    case QUERY_WRITE_USER_CALLBACKS:
        // The tabs are not stored: a load makes and numbers them afresh, so the generated
        // sources know only the notebook, its other support objects and its pages.
        UI_WINDOW_OBJECT::Query(request, data, classId);
        for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
            if (!dynamic_cast<UIW_NOTEBOOK_TAB *>(Object(node))) Object(node)->Query(request, data, 0);
        for (UI_LIST_NODE *node = first; node; node = node->next)
            Object(node)->Query(request, data, 0);
        return data;
    default:
        return UIW_WINDOW::Query(request, data, classId);
    }
}

// ---------------------------------------------------------------------------------------
// The stored record
// ---------------------------------------------------------------------------------------

void UIW_NOTEBOOK::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                              UI_ITEM *classTable, UI_ITEM *table)
{
    if (!object) return;
    if (!classTable) classTable = objectTable;
    if (!table) table = userTable;
    // The window level is passed over: the fields after the base record are read here, in the
    // order WriteObject puts them.
    UI_WINDOW_OBJECT::ReadObject(name, file, object, classTable, table);

    std::uint16_t readFlags = 0;
    TRV_ICHAR *readName = nullptr;
    std::int16_t count = 0;
    // The chain stops at the first short read, and the values not reached keep their zero or null.
    // A negative count is a failure as well.
    const bool head = object->ReadUInt16(readFlags) == 2 && object->ReadNewText(readName) >= 2 &&
                      object->ReadInt16(count) == 2 && count >= 0;
    windowFlags = readFlags;
    // The notebook owns this text, so the old one is freed before the new one is taken over; after
    // a failed read it may be null.
    delete[] compareFunctionName;
    compareFunctionName = readName;
    if (!head)
    {
        PropagateStatus(this, OBJS_READ_ERROR);
        return;
    }
    for (std::int16_t i = 0; i < count; ++i)
    {
        UI_WINDOW_OBJECT *page = UI_WINDOW_OBJECT::New(nullptr, file, object, classTable, table);
        // The pages lie one behind another in the same stream, so after a failure the start of the
        // next is unknown and reading ends. Pages already added stay.
        if (!page)
        {
            PropagateStatus(this, OBJS_READ_ERROR);
            return;
        }
        // Must be read before AddObject, because a refused page is deleted on the next line.
        const bool failed = (page->status & OBJS_READ_ERROR) != 0;
        // Something other than a window is no page: the notebook does not keep it.
        if (!AddObject(page)) delete page;
        if (failed)
        {
            PropagateStatus(this, OBJS_READ_ERROR);
            return;
        }
    }
}

void UIW_NOTEBOOK::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                               UI_ITEM *classTable, UI_ITEM *table)
{
    if (!object) return;
    if (!classTable) classTable = objectTable;
    if (!table) table = userTable;
    UI_WINDOW_OBJECT::WriteObject(name, file, object, classTable, table);
    object->WriteUInt16(windowFlags);
    object->WriteText(compareFunctionName);
    // The loader reads exactly this many pages, so the count must match the list walked below.
    object->WriteInt16(pageCount);

    int index = 0;
    for (UI_LIST_NODE *node = first; node; node = node->next, ++index)
    {
        auto *page = static_cast<UIW_WINDOW *>(Object(node));
        UIW_NOTEBOOK_TAB *tab = Tab(index);
        // Goes ahead of the page's record, so that the loader knows which class to create.
        object->WriteInt16(page->objectId);
        // The page's record carries its title while it is written.
        UIW_TITLE *title = nullptr;
        if (tab)
        {
            // Brings bits set on the tab since the page was added into the record; they stay on
            // the page afterwards.
            page->flags |= static_cast<std::uint16_t>(tab->flags & TAB_PAGE_FLAGS);
            title = new UIW_TITLE(tab->text);
            // Put into the list directly, without AddObject, so the parent has to be set by hand.
            page->supportList.InsertSorted(title);
            title->parent = page;
        }
        page->WriteObject(nullptr, file, object, classTable, table);
        if (title)
        {
            // Unlinked before it is deleted, or the page's list would keep a dangling node.
            page->supportList.Unlink(title);
            delete title;
        }
    }
}
