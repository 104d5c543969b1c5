// TWB_EDIT_GROUP (class id ID_EDIT_GROUP): the selection of several objects of an edited
// window, a window object that holds the selected children for a while so that they
// move, copy, cut and paste as one object and can be sorted and aligned from their own
// class page. Every edit window owns one (edit_window.hpp); the rubber band fills it,
// Ungroup empties it.
//
// While they are members, the members' relative regions are relative to the group's
// relative region, which keeps a margin of 2 display units around all of them; a member
// keeps its place on the screen when it joins or leaves. A stored window never holds a
// group: the window stores the members as its own children. Only the clipboard copy of a
// cut or copied group is a stored group.
#pragma once

#include "kernel/event/palette.hpp"
#include "kernel/window/window.hpp"

class TWB_EDIT_GROUP : public UIW_WINDOW
{
public:
    // An empty group of size 0 at 0,0.
    TWB_EDIT_GROUP();
    // The group of a clipboard copy, read from object.
    TWB_EDIT_GROUP(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                   UI_ITEM *objectTable, UI_ITEM *userTable);

    // A group's number id, one of the reserved ones: it takes none of its window's.
    static constexpr std::uint16_t SELECTION_NUMBER_ID = NUMID_FIRST_RESERVED;

    // With a file the loading constructor, else a new group.
    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    const TRV_ICHAR *TypeName() const override;
    // QUERY_INIT_CLASS: the class ids; the rest is the window's.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // Fills and frames its screen region in the group colours, within the event's area. 0.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    // A press, drag or release anywhere on the group is the group's own (it is selected,
    // moved and dragged as one object; never a member). SYS_ADD_OBJECT of a new object
    // makes it a member, SYS_REMOVE_OBJECT of a member takes it out; both answer the
    // event's code. The rest is the window's.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The member's relative region comes in relative to the window the group is in and
    // is made relative to the group, whose region grows to keep its margin around it
    // (the other members keep their place on the screen). The member.
    UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *member) override;
    // The member goes back to the window's coordinates. The member that followed it.
    UI_WINDOW_OBJECT *RemoveObject(UI_WINDOW_OBJECT *member) override;

    // The order of the sort: by top, then by left. -1 when existing comes first, else 1.
    static std::int16_t CompareTopLeft(UI_LIST_NODE *existing, UI_LIST_NODE *node);

    // The margin around the members, in display units.
    static constexpr std::int16_t MARGIN = 2;
    static const UI_COLOR_SET _groupColors;
    static const TRV_ICHAR _className[];

private:
    // OBJS_EDIT_MODE and OBJS_DISPLAY_ONLY, and on a graphics display OBJS_CONVERTED
    // (its region is always in display coordinates); the advanced flags parked and only
    // OBJA_NO_SIZE left: the group moves but is never sized.
    void EnterEditMode();
};
