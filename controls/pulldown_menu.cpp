// UIW_PULL_DOWN_MENU, portable half: construction, Query, the settings and New.
//
// Sections:
//   Construction
//   Query
#include "controls/pulldown_menu.hpp"

#include "controls/pulldown_item.hpp"

#include <algorithm>
#include <new>

// Builds a window's menu bar empty, from a table of rows or from a stored record. Each constructor
// sends QUERY_INIT_CLASS to this class's Query, which leads to InitializeClass for the ids, the
// font, the hot key and the optional blank item. Items pass through AddObject, which marks them as
// menu items before the window takes them. When settings change on a shown bar, the request goes
// up to its parent window.
const TRV_ICHAR UIW_PULL_DOWN_MENU::_className[] = u"UIW_PULL_DOWN_MENU";

namespace
{

// For the table and stored-record constructors; the first constructor takes the caller's flags and
// adds only OBJF_SUPPORT.
constexpr std::uint16_t BAR_FLAGS = OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION;

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_PULL_DOWN_MENU::UIW_PULL_DOWN_MENU(std::int16_t newIndentation, std::uint16_t newFlags,
                                       std::uint16_t newAdvancedFlags)
    : UIW_WINDOW(0, 0, 0, 0, newFlags | OBJF_SUPPORT, newAdvancedFlags, 0, nullptr),
      indentation(newIndentation)
{
    UIW_PULL_DOWN_MENU::Query(QUERY_INIT_CLASS, nullptr, ID_PULL_DOWN_MENU);
}

UIW_PULL_DOWN_MENU::UIW_PULL_DOWN_MENU(std::int16_t newIndentation, const UI_ITEM *items)
    : UIW_WINDOW(0, 0, 0, 0, BAR_FLAGS, 0, 0, nullptr), indentation(newIndentation)
{
    // Must come before the loop: the initialisation adds the blank item, which has to lead the
    // bar.
    UIW_PULL_DOWN_MENU::Query(QUERY_INIT_CLASS, nullptr, ID_PULL_DOWN_MENU);
    // Each row makes an item with an empty drop-down, so the row's function or value is what it
    // acts on until objects are added to it.
    for (const UI_ITEM *row = items; row && row->text; ++row)
        UIW_PULL_DOWN_MENU::AddObject(new (std::nothrow) UIW_PULL_DOWN_ITEM(
            row->text, row->flags, reinterpret_cast<UI_USER_CALLBACK>(row->data), row->value));
}

UIW_PULL_DOWN_MENU::UIW_PULL_DOWN_MENU(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                       TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                       UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 0, 0, BAR_FLAGS, 0, 0, nullptr)
{
    // The indentation is still 0 here, so the initialisation below adds no second blank beside a
    // stored one.
    UIW_WINDOW::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_PULL_DOWN_MENU::Query(QUERY_INIT_CLASS, nullptr, ID_PULL_DOWN_MENU);
    // The initialisation starts the status afresh: a failed read must still show.
    status |= failed;
}

UI_WINDOW_OBJECT *UIW_PULL_DOWN_MENU::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                          TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                          UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_PULL_DOWN_MENU(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_PULL_DOWN_MENU::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_PULL_DOWN_MENU::Factory() const
{
    return &UIW_PULL_DOWN_MENU::New;
}

UI_WINDOW_OBJECT *UIW_PULL_DOWN_MENU::AddObject(UI_WINDOW_OBJECT *object)
{
    // TrackMouse also calls this with an item already in the bar to make it current, so it can run
    // several times for one item.
    if (object) object->PushObjectId(ID_MENU_ITEM);
    return UIW_WINDOW::AddObject(object);
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void *UIW_PULL_DOWN_MENU::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_PULL_DOWN_MENU;
    switch (request)
    {
    case QUERY_INIT_CLASS:
        InitializeClass();
        return data;
    case QUERY_FLAGS_CHANGED:
        ApplySettings(classId);
        return data;
    default:
        return UIW_WINDOW::Query(request, data, classId);
    }
}

void UIW_PULL_DOWN_MENU::InitializeClass()
{
    PushObjectId(ID_MENU);
    PushObjectId(ID_PULL_DOWN_MENU);
    objectId = ID_PULL_DOWN_MENU;
    font = 2;
    hotKey = HOT_KEY_ALL;
    windowFlags |= WINF_TRACK_POINTER;
    // Every run with a positive indentation adds another blank, so a bar should be initialised
    // once. Zero or a negative value adds none.
    if (indentation > 0)
    {
        // The blank item fits a bounded buffer: a larger indentation is cut to the most.
        TRV_ICHAR blanks[MAX_INDENTATION + 1];
        // An indentation of 80 gives 65 blanks, with the terminator in blanks[65], the last
        // element.
        const int count = std::min<int>(indentation, MAX_INDENTATION);
        std::fill(blanks, blanks + count, u' ');
        blanks[count] = 0;
        if (auto *blank = new (std::nothrow) UIW_PULL_DOWN_ITEM(blanks, 0, nullptr, 0))
        {
            // This flag makes both the pointer tracking and the letter search pass over the blank.
            blank->flags |= OBJF_NON_SELECTABLE;
            UIW_PULL_DOWN_MENU::AddObject(blank);
        }
    }
    ApplySettings(ID_PULL_DOWN_MENU);
}

void UIW_PULL_DOWN_MENU::ApplySettings(std::int16_t classId)
{
    // Off the screen, without a parent or for another class id, the window base handles the
    // change. It is called by its qualified name, because this class's own Query would lead
    // straight back here.
    if (screenId != 0 && classId == ID_PULL_DOWN_MENU && parent)
        parent->Query(QUERY_FLAGS_CHANGED, nullptr, 0);
    else
        UIW_WINDOW::Query(QUERY_FLAGS_CHANGED, nullptr, classId);
}
