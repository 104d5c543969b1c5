// The selection group and its class page.
//
// Sections:
//   Construction
//   Operations     Query, Draw, HandleEvent
//   Members        AddObject, RemoveObject, the sort order
//   Class page     FillEditGroupPage, ApplyEditGroupPage
#include "editor/window_editor/edit_group.hpp"

#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "kernel/screen/screen.hpp"

#include <algorithm>
#include <new>
#include <vector>

namespace
{

UI_WINDOW_OBJECT *Object(UI_LIST_NODE *node)
{
    return static_cast<UI_WINDOW_OBJECT *>(node);
}

// Set while a stored group is read: its members come relative to it already.
bool readingGroup = false;

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

const TRV_ICHAR TWB_EDIT_GROUP::_className[] = u"TWB_EDIT_GROUP";

const UI_COLOR_SET TWB_EDIT_GROUP::_groupColors = {0xFFB0, 0x000F, 0x007F, 0x0009, 0x0007,
                                                   0x000F, 0x0001, 0x0000, 0x0001, 0x0000};

TWB_EDIT_GROUP::TWB_EDIT_GROUP() : UIW_WINDOW(0, 0, 0, 0, 0, 0)
{
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    TWB_EDIT_GROUP::Query(QUERY_INIT_CLASS, nullptr);
    EnterEditMode();
}

TWB_EDIT_GROUP::TWB_EDIT_GROUP(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                               UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 20, 6, 0, 0)
{
    // ReadObject runs in the constructor's body, where a virtual AddObject is this class's own;
    // the flag sends the members read meanwhile straight to the window's AddObject, or the group's
    // origin would be taken off them a second time.
    readingGroup = true;
    ReadObject(name, file, object, objectTable, userTable);
    readingGroup = false;
    // Kept aside across the class queries, so that a read error stays in the status whatever they
    // do to it.
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    TWB_EDIT_GROUP::Query(QUERY_INIT_CLASS, nullptr);
    status |= failed;
    EnterEditMode();
}

void TWB_EDIT_GROUP::EnterEditMode()
{
    // A selection is no object of the window: a reserved number keeps it from taking one
    // of the numbers (and "FIELD_" names) the window gives out to its objects.
    numberId = SELECTION_NUMBER_ID;
    status |= OBJS_EDIT_MODE | OBJS_DISPLAY_ONLY;
    // On the text display cells are the display's units, and a converted region there
    // would be read as the pixels of a graphics layout.
    if (!display || !display->textMode) status |= OBJS_CONVERTED;
    // Once per object: a second call would park OBJA_NO_SIZE in place of the flags the object came
    // with.
    parkedAdvancedFlags = advancedFlags;
    advancedFlags = OBJA_NO_SIZE;
}

UI_WINDOW_OBJECT *TWB_EDIT_GROUP::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                      TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                      UI_ITEM *userTable)
{
    if (file) return new (std::nothrow) TWB_EDIT_GROUP(name, file, object, objectTable, userTable);
    return new (std::nothrow) TWB_EDIT_GROUP();
}

const TRV_ICHAR *TWB_EDIT_GROUP::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR TWB_EDIT_GROUP::Factory() const
{
    return &TWB_EDIT_GROUP::New;
}

// ---------------------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------------------

void *TWB_EDIT_GROUP::Query(std::int16_t request, void *data, std::int16_t objectId)
{
    if (request != QUERY_INIT_CLASS) return UIW_WINDOW::Query(request, data, objectId);
    objectIds[0] = ID_EDIT_GROUP;
    objectIds[1] = ID_WINDOW;
    this->objectId = ID_EDIT_GROUP;
    return data;
}

EVENT_TYPE TWB_EDIT_GROUP::Draw(const UI_EVENT &event, EVENT_TYPE)
{
    if (!display) return 0;
    const UI_RECT &area = event.detail.area;
    // The overlap of the two areas: a clip region from 10 to 50 and an event area from 30 to 80
    // leave 30 to 50. The whole region is still drawn below under this clip, so that the frame
    // lies on the group's edges and not on those of the area.
    const UI_RECT clip = {std::max(clipRegion.left, area.left), std::max(clipRegion.top, area.top),
                          std::min(clipRegion.right, area.right), std::min(clipRegion.bottom, area.bottom)};
    display->BeginUpdate(screenId, region);
    display->DrawRectangle(screenId, region.left, region.top, region.right, region.bottom, &_groupColors, 1,
                           true, false, &clip);
    display->EndUpdate(screenId);
    return 0;
}

EVENT_TYPE TWB_EDIT_GROUP::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_WINDOW_OBJECT, true);
    // Goes past UIW_WINDOW straight to the window object's handling, so that the window's own
    // handling of its children has no part in it.
    if (ccode >= ACT_PRESS_BEGIN && ccode <= ACT_ALT_PRESS_END) return UI_WINDOW_OBJECT::HandleEvent(event);

    auto *object = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
    const bool member = object && (TWB_InList(supportList, object) || TWB_InList(*this, object));
    if (event.eventType == SYS_ADD_OBJECT && object && !member)
    {
        AddObject(object);
        return event.eventType;
    }
    if (event.eventType == SYS_REMOVE_OBJECT && member)
    {
        RemoveObject(object);
        return event.eventType;
    }
    return UIW_WINDOW::HandleEvent(event);
}

// ---------------------------------------------------------------------------------------
// Members
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *TWB_EDIT_GROUP::AddObject(UI_WINDOW_OBJECT *member)
{
    if (!member) return nullptr;
    // A member already here has coordinates relative to the group, so they must not be converted
    // again.
    if (readingGroup || TWB_InList(supportList, member) || TWB_InList(*this, member))
        return UIW_WINDOW::AddObject(member);

    UI_RECT &m = member->relativeRegion;
    // The group's region is in display units, so the member's has to be too before the two are
    // compared.
    member->ConvertToDisplay(m, false);
    UI_RECT &g = relativeRegion;
    if (first)
    {
        // The group grows to keep its margin around the new member; the members it has
        // move by as much as its origin, so that they stay where they are on the screen.
        const int growLeft = std::max(0, g.left - (m.left - MARGIN));
        // Worked through for the left side: with the group at 8 and a new member at 3, growLeft is
        // 8 - (3 - 2) = 7 and the group starts at 1. A member at 2 moves to 9, and 8 + 2 = 1 + 9
        // keeps it at 10. A new member at 10 or beyond gives 0, and nothing moves.
        const int growTop = std::max(0, g.top - (m.top - MARGIN));
        g.left = static_cast<std::int16_t>(g.left - growLeft);
        g.top = static_cast<std::int16_t>(g.top - growTop);
        for (UI_LIST_NODE *node = first; node; node = node->next)
        {
            UI_RECT &r = Object(node)->relativeRegion;
            r.left = static_cast<std::int16_t>(r.left + growLeft);
            r.right = static_cast<std::int16_t>(r.right + growLeft);
            r.top = static_cast<std::int16_t>(r.top + growTop);
            r.bottom = static_cast<std::int16_t>(r.bottom + growTop);
        }
        g.right = std::max(g.right, static_cast<std::int16_t>(m.right + MARGIN));
        g.bottom = std::max(g.bottom, static_cast<std::int16_t>(m.bottom + MARGIN));
    }
    else
        g = {static_cast<std::int16_t>(m.left - MARGIN), static_cast<std::int16_t>(m.top - MARGIN),
             static_cast<std::int16_t>(m.right + MARGIN), static_cast<std::int16_t>(m.bottom + MARGIN)};
    // Comes after the growth, because it needs the final origin, and before the insertion, because
    // a compare function set on the group reads these coordinates.
    m = {static_cast<std::int16_t>(m.left - g.left), static_cast<std::int16_t>(m.top - g.top),
         static_cast<std::int16_t>(m.right - g.left), static_cast<std::int16_t>(m.bottom - g.top)};
    return UIW_WINDOW::AddObject(member);
}

UI_WINDOW_OBJECT *TWB_EDIT_GROUP::RemoveObject(UI_WINDOW_OBJECT *member)
{
    // Must come before the removal, after which the object would no longer be found as a member. A
    // member at 2 in a group at 8 goes back to 10. The group does not shrink here; a member that
    // joins an empty group sets its region anew.
    if (member && (TWB_InList(supportList, member) || TWB_InList(*this, member)))
    {
        UI_RECT &m = member->relativeRegion;
        m = {static_cast<std::int16_t>(m.left + relativeRegion.left),
             static_cast<std::int16_t>(m.top + relativeRegion.top),
             static_cast<std::int16_t>(m.right + relativeRegion.left),
             static_cast<std::int16_t>(m.bottom + relativeRegion.top)};
    }
    return UIW_WINDOW::RemoveObject(member);
}

std::int16_t TWB_EDIT_GROUP::CompareTopLeft(UI_LIST_NODE *existing, UI_LIST_NODE *node)
{
    const UI_RECT &a = Object(existing)->relativeRegion;
    const UI_RECT &b = Object(node)->relativeRegion;
    // Top decides first: top 4, left 9 comes before top 5, left 1. Two objects with the same
    // corner give 1.
    return a.top < b.top || (a.top == b.top && a.left < b.left) ? -1 : 1;
}

// ---------------------------------------------------------------------------------------
// Class page
// ---------------------------------------------------------------------------------------

namespace
{

// The check boxes of the group's class page.
constexpr std::uint16_t FIELD_ALIGN_LEFT = 15;
constexpr std::uint16_t FIELD_CENTRE = 16;
constexpr std::uint16_t FIELD_ALIGN_RIGHT = 17;
constexpr std::uint16_t FIELD_SORT = 20;
constexpr std::uint16_t FIELD_UNCHANGED = 111;

void Shift(UI_RECT &r, int by)
{
    r.left = static_cast<std::int16_t>(r.left + by);
    r.right = static_cast<std::int16_t>(r.right + by);
}

} // namespace

void TWB_OBJECT_EDITOR::FillEditGroupPage(UI_WINDOW_OBJECT *)
{
    capabilityMasks[0] = 0x0001;
    capabilityMasks[1] = 0x1240;
    capabilityMasks[2] = 0x0000;
    // The choice that changes nothing.
    ShowFlag(FIELD_UNCHANGED, 0, 0);
}

// The sort goes first because it can change the group's region, by which the centre and right
// choices place the members. The choices are tested one by one, and the result is 1 as soon as one
// of them is selected, even if no member moved.
std::int16_t TWB_OBJECT_EDITOR::ApplyEditGroupPage(UI_WINDOW_OBJECT *object)
{
    auto *group = dynamic_cast<TWB_EDIT_GROUP *>(object);
    if (!group) return 0;
    const auto selected = [this](std::uint16_t numberId)
    {
        const UI_WINDOW_OBJECT *box = Field(numberId);
        return box && (box->status & OBJS_SELECTED);
    };
    std::int16_t changed = 0;

    if (selected(FIELD_SORT))
    {
        // Taken out and added back in order of top and left, the members also give the
        // group its region again.
        std::vector<UI_WINDOW_OBJECT *> members;
        while (UI_WINDOW_OBJECT *member = Object(group->first))
        {
            group->RemoveObject(member);
            members.push_back(member);
        }
        // Set only once the group is empty and cleared after the last member, so that later
        // additions are not sorted.
        group->compareFunction = &TWB_EDIT_GROUP::CompareTopLeft;
        for (UI_WINDOW_OBJECT *member : members)
            group->AddObject(member);
        group->compareFunction = nullptr;
        changed = 1;
    }
    // A reference, so it shows the region as the sort left it.
    const UI_RECT &now = group->relativeRegion;
    const auto eachMember = [group](auto step)
    {
        for (UI_LIST_NODE *node = group->first; node; node = node->next)
            step(Object(node)->relativeRegion);
    };
    if (selected(FIELD_ALIGN_LEFT))
    {
        // The distance is worked out before Shift changes the member: one at 5 moves by 2 - 5 = -3
        // and ends at 2.
        eachMember([](UI_RECT &m) { Shift(m, TWB_EDIT_GROUP::MARGIN - m.left); });
        changed = 1;
    }
    if (selected(FIELD_CENTRE))
    {
        // Half the space left beside the member, less its present left: in a group 40 wide, a
        // member from 5 to 15 gets (40 - 10) / 2 = 15, moves by 10 and lies from 15 to 25.
        eachMember([&now](UI_RECT &m) { Shift(m, (now.right + m.left - now.left - m.right) / 2 - m.left); });
        changed = 1;
    }
    if (selected(FIELD_ALIGN_RIGHT))
    {
        eachMember(
            [&now](UI_RECT &m)
            {
                // left has to be set before right, since it uses the old right: in a group 40
                // wide, a member from 5 to 15 moves by 40 - 15 - 2 = 23 to 28, and right becomes
                // 38.
                m.left = static_cast<std::int16_t>(m.left +
                                                   (now.right - now.left - m.right - TWB_EDIT_GROUP::MARGIN));
                m.right = static_cast<std::int16_t>(now.right - now.left - TWB_EDIT_GROUP::MARGIN);
            });
        changed = 1;
    }
    return changed;
}
