// The edit-mode objects: one subclass of every control, TWB_EDIT_MODE_ followed by the
// library class name without its UIW_ prefix, for the objects of a window being laid
// out. They add no data to their library class; they change how the object is made (its
// defaults, its sub-objects), which events it takes and which children it accepts, and
// they park the object's real advanced flags so that storing it writes them unchanged
// (the base record writes the parked word while OBJS_EDIT_MODE is set).
//
// Every edit-mode object reports its library class name and stores its library record,
// so a resource laid out here loads as the plain control in an application.
//
// Kinds (the conversion each applies at the end of its constructors):
//   leaf          fields, buttons, icons, prompts, scroll bars, the multi-line text:
//                 OBJS_EDIT_MODE, advanced flags parked and cleared; takes no children
//   container     combo box, group, lists, notebook, pull-down menu, status and tool bar,
//                 spin control, table with its record and headers: as a leaf, then
//                 OBJA_DROP_TARGET; accepts the classes of its _allowedChildren
//   item holder   pull-down item, pop-up menu and item, system button: OBJA_DROP_TARGET
//                 added, status and parked flags left alone; accepts menu items
//   frame part    border, frame buttons, title: only the class changes; takes nothing
//
// Creators (New, and the check-box, radio-button and scroll-bar variants): in test mode
// the plain library object from its record; with a file the edit-mode object from its
// record; otherwise a new edit-mode object with the class's defaults (what the palette
// and the object editor's sub-object page make).
//
// Sections:
//   Kinds         the conversion and the two class templates
//   Leaves        and frame parts
//   Containers    and item holders
//
// Sources: edit_mode_objects.cpp (the conversion, the leaves and frame parts, the lists,
// menus and bars), edit_mode_notebook.cpp (the notebook), edit_mode_table.cpp (the table,
// its record and headers).
#pragma once

#include "controls/bignum.hpp"
#include "controls/border.hpp"
#include "controls/button.hpp"
#include "controls/combo_box.hpp"
#include "controls/date.hpp"
#include "controls/formatted_string.hpp"
#include "controls/group.hpp"
#include "controls/hlist.hpp"
#include "controls/icon.hpp"
#include "controls/integer.hpp"
#include "controls/maxbutton.hpp"
#include "controls/notebook.hpp"
#include "controls/popup_item.hpp"
#include "controls/popup_menu.hpp"
#include "controls/prompt.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/real.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/spin.hpp"
#include "controls/status_bar.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/table.hpp"
#include "controls/table_header.hpp"
#include "controls/table_record.hpp"
#include "controls/text.hpp"
#include "controls/time.hpp"
#include "controls/title.hpp"
#include "controls/tool_bar.hpp"
#include "controls/vlist.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"

#include <cstdint>
#include <type_traits>
#include <utility>

// ---------------------------------------------------------------------------------------
// Kinds
// ---------------------------------------------------------------------------------------

enum class TWB_EDIT_KIND
{
    LEAF,
    CONTAINER,
    ITEM_HOLDER,
    FRAME_PART,
};

// The edit-mode conversion of kind.
void TWB_EnterEditMode(UI_WINDOW_OBJECT &object, TWB_EDIT_KIND kind);
// Whether classId is in allowed (a list ended by ID_END).
bool TWB_ClassAllowed(const std::int16_t *allowed, std::int16_t classId);

// On the text display the colours of a field hardly set it off its window: once drawn
// for a state (event type code), an empty one shows its extent shaded while it is laid
// out.
void TWB_ShadeEmptyField(UI_WINDOW_OBJECT &field, EVENT_TYPE code);

// A leaf or a frame part: built as its library class, then converted; SYS_ADD_OBJECT
// and SYS_REMOVE_OBJECT are refused (-1), a field of text (the string, the fields built
// on it, the text) takes the keys as a prompt does, every other event is the library's.
// A string field shades itself while empty.
template <typename LIBRARY, TWB_EDIT_KIND KIND> class TWB_EDIT_MODE_FIELD : public LIBRARY
{
public:
    template <typename... ARGUMENTS>
    explicit TWB_EDIT_MODE_FIELD(ARGUMENTS &&...arguments) : LIBRARY(std::forward<ARGUMENTS>(arguments)...)
    {
        TWB_EnterEditMode(*this, KIND);
    }

    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        if (event.eventType == SYS_ADD_OBJECT || event.eventType == SYS_REMOVE_OBJECT) return -1;
        // A field being laid out takes no typing: its keys are those of any other object
        // of the window (the arrows go to a neighbour), so that what is typed at it by a
        // slip, or meant for a menu, leaves its text as the object editor gave it.
        if constexpr (std::is_base_of_v<UIW_STRING, LIBRARY> || std::is_base_of_v<UIW_TEXT, LIBRARY>)
            if (event.eventType == DEV_KEYBOARD) return UI_WINDOW_OBJECT::HandleEvent(event);
        const EVENT_TYPE answer = LIBRARY::HandleEvent(event);
        if constexpr (std::is_base_of_v<UIW_STRING, LIBRARY>) TWB_ShadeEmptyField(*this, event.eventType);
        return answer;
    }
};

// A container or an item holder: built as its library class, then converted. It answers
// TWB_QUERY_ALLOWED_CHILDREN with its list, and of SYS_ADD_OBJECT takes only an allowed
// class (a member is the library's business); SYS_REMOVE_OBJECT of a non-member is
// refused; drags and drops of palette buttons go to the object editor's DragOver and
// Drop; a combo box or a spin control takes the keys as a prompt does. The members of an
// item holder are those of its embedded menu.
template <typename LIBRARY, TWB_EDIT_KIND KIND> class TWB_EDIT_MODE_CONTAINER : public LIBRARY
{
public:
    template <typename... ARGUMENTS>
    explicit TWB_EDIT_MODE_CONTAINER(ARGUMENTS &&...arguments)
        : LIBRARY(std::forward<ARGUMENTS>(arguments)...)
    {
        TWB_EnterEditMode(*this, KIND);
    }

    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override
    {
        if (request != TWB_QUERY_ALLOWED_CHILDREN) return LIBRARY::Query(request, data, objectId);
        if (data) *static_cast<const std::int16_t **>(data) = AllowedChildren();
        return data;
    }

    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        auto *object = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
        switch (event.eventType)
        {
        case SYS_ADD_OBJECT:
        {
            if (IsMember(object)) return LibraryEvent(event);
            if (!object || !TWB_ClassAllowed(AllowedChildren(), object->objectId)) return -1;
            BeforeAdd(*object);
            const EVENT_TYPE answer = LibraryEvent(event);
            AfterAdd();
            return answer;
        }
        case SYS_REMOVE_OBJECT:
            return IsMember(object) ? RemoveMember(event) : -1;
        case SYS_DRAG_MOVE:
        case SYS_DRAG_COPY:
        case SYS_DRAG_EITHER:
            return TWB_OBJECT_EDITOR::DragOver(this, AllowedChildren());
        case SYS_DROP_MOVE:
        case SYS_DROP_COPY:
        case SYS_DROP_EITHER:
            return TWB_OBJECT_EDITOR::Drop(this, AllowedChildren(), event);
        case DEV_KEYBOARD:
            // The field inside a combo box or a spin control takes no typing either (see
            // the leaves).
            if constexpr (std::is_base_of_v<UIW_COMBO_BOX, LIBRARY> ||
                          std::is_base_of_v<UIW_SPIN_CONTROL, LIBRARY>)
                return UI_WINDOW_OBJECT::HandleEvent(event);
            return LibraryEvent(event);
        default:
            return LibraryEvent(event);
        }
    }

protected:
    // The classes that may be added, ended by ID_END.
    virtual const std::int16_t *AllowedChildren() const = 0;
    // The class's step before an accepted add goes to the library, and after it.
    virtual void BeforeAdd(UI_WINDOW_OBJECT &) {}
    virtual void AfterAdd() {}
    // The removal of a member; the library's unless the class refuses it (-1).
    virtual EVENT_TYPE RemoveMember(const UI_EVENT &event) { return LibraryEvent(event); }
    // Everything the edit mode leaves to the library class.
    virtual EVENT_TYPE LibraryEvent(const UI_EVENT &event) { return LIBRARY::HandleEvent(event); }

    // In the support list or the child list (of the embedded menu for an item holder).
    bool IsMember(const UI_WINDOW_OBJECT *object) const
    {
        if (!object) return false;
        if constexpr (std::is_base_of_v<UIW_WINDOW, LIBRARY>)
            return TWB_InList(this->supportList, object) || TWB_InList(*this, object);
        else
            return TWB_InList(this->menu.supportList, object) || TWB_InList(this->menu, object);
    }
    // Sends this object a message that carries no payload.
    void Notify(EVENT_TYPE type) { LIBRARY::HandleEvent(UI_EVENT(type, 0)); }
};

// The creator signature, for the declarations below.
#define TWB_EDIT_MODE_CREATOR(FUNCTION)                                                                      \
    static UI_WINDOW_OBJECT *FUNCTION(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,                         \
                                      TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,                  \
                                      UI_ITEM *userTable)

// ---------------------------------------------------------------------------------------
// Leaves and frame parts
// ---------------------------------------------------------------------------------------

// One leaf or frame-part class: its creator and Factory.
#define TWB_EDIT_MODE_FIELD_CLASS(CLASS, LIBRARY, KIND)                                                      \
    class CLASS final : public TWB_EDIT_MODE_FIELD<LIBRARY, TWB_EDIT_KIND::KIND>                             \
    {                                                                                                        \
    public:                                                                                                  \
        using TWB_EDIT_MODE_FIELD::TWB_EDIT_MODE_FIELD;                                                      \
        static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,                          \
                                     TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,                   \
                                     UI_ITEM *userTable);                                                    \
        UI_OBJECT_CREATOR Factory() const override { return &New; }                                          \
    }

TWB_EDIT_MODE_FIELD_CLASS(TWB_EDIT_MODE_BIGNUM, UIW_BIGNUM, LEAF);
TWB_EDIT_MODE_FIELD_CLASS(TWB_EDIT_MODE_DATE, UIW_DATE, LEAF);
TWB_EDIT_MODE_FIELD_CLASS(TWB_EDIT_MODE_FORMATTED_STRING, UIW_FORMATTED_STRING, LEAF);
TWB_EDIT_MODE_FIELD_CLASS(TWB_EDIT_MODE_ICON, UIW_ICON, LEAF);
TWB_EDIT_MODE_FIELD_CLASS(TWB_EDIT_MODE_INTEGER, UIW_INTEGER, LEAF);
TWB_EDIT_MODE_FIELD_CLASS(TWB_EDIT_MODE_PROMPT, UIW_PROMPT, LEAF);
TWB_EDIT_MODE_FIELD_CLASS(TWB_EDIT_MODE_REAL, UIW_REAL, LEAF);
TWB_EDIT_MODE_FIELD_CLASS(TWB_EDIT_MODE_STRING, UIW_STRING, LEAF);
TWB_EDIT_MODE_FIELD_CLASS(TWB_EDIT_MODE_TEXT, UIW_TEXT, LEAF);
TWB_EDIT_MODE_FIELD_CLASS(TWB_EDIT_MODE_TIME, UIW_TIME, LEAF);

// The border of an edited window. On the text display, where a window's border draws its
// shadow alone, it draws a frame along the window's edges too: the window's extent and
// the edges by which it is sized show while it is laid out. Its region is then the inside
// of that frame, as a graphics display's border is, so that the window's client area
// starts inside it: an object at the first column shows whole, and the press on the
// frame sizes the window. The edited window takes the frame in around the place it has
// in an application (TWB_EDIT_MODE_WINDOW::PlaceChild), so that the inside of the frame
// is the region the library's border has there.
class TWB_EDIT_MODE_BORDER final : public TWB_EDIT_MODE_FIELD<UIW_BORDER, TWB_EDIT_KIND::FRAME_PART>
{
public:
    using TWB_EDIT_MODE_FIELD::TWB_EDIT_MODE_FIELD;
    TWB_EDIT_MODE_CREATOR(New);
    UI_OBJECT_CREATOR Factory() const override { return &New; }
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    // Whether the frame is drawn: not on the graphics display, whose frame is the
    // library's, nor for a maximized child window, whose frame lies off its parent.
    bool DrawsFrame() const;
};
TWB_EDIT_MODE_FIELD_CLASS(TWB_EDIT_MODE_MAXIMIZE_BUTTON, UIW_MAXIMIZE_BUTTON, FRAME_PART);
TWB_EDIT_MODE_FIELD_CLASS(TWB_EDIT_MODE_MINIMIZE_BUTTON, UIW_MINIMIZE_BUTTON, FRAME_PART);
TWB_EDIT_MODE_FIELD_CLASS(TWB_EDIT_MODE_TITLE, UIW_TITLE, FRAME_PART);

// Buttons of every kind: push button, check box (ID_CHECK_BOX), radio button
// (ID_RADIO_BUTTON); each copies through New.
class TWB_EDIT_MODE_BUTTON final : public TWB_EDIT_MODE_FIELD<UIW_BUTTON, TWB_EDIT_KIND::LEAF>
{
public:
    using TWB_EDIT_MODE_FIELD::TWB_EDIT_MODE_FIELD;
    TWB_EDIT_MODE_CREATOR(New);
    TWB_EDIT_MODE_CREATOR(NewCheckBox);
    TWB_EDIT_MODE_CREATOR(NewRadioButton);
    UI_OBJECT_CREATOR Factory() const override { return &New; }
};

// Scroll bars of every kind: the plain one, the horizontal (ID_HZ_SCROLL_BAR) and the
// vertical (ID_VT_SCROLL_BAR) of the palette; each copies through New.
class TWB_EDIT_MODE_SCROLL_BAR final : public TWB_EDIT_MODE_FIELD<UIW_SCROLL_BAR, TWB_EDIT_KIND::LEAF>
{
public:
    using TWB_EDIT_MODE_FIELD::TWB_EDIT_MODE_FIELD;
    TWB_EDIT_MODE_CREATOR(New);
    TWB_EDIT_MODE_CREATOR(NewHorizontal);
    TWB_EDIT_MODE_CREATOR(NewVertical);
    UI_OBJECT_CREATOR Factory() const override { return &New; }
};

// ---------------------------------------------------------------------------------------
// Containers and item holders
// ---------------------------------------------------------------------------------------

// The head of a container or item-holder class: its creator, Factory and list.
#define TWB_EDIT_MODE_CONTAINER_HEAD(CLASS, LIBRARY, KIND)                                                   \
    class CLASS final : public TWB_EDIT_MODE_CONTAINER<LIBRARY, TWB_EDIT_KIND::KIND>                         \
    {                                                                                                        \
    public:                                                                                                  \
        using TWB_EDIT_MODE_CONTAINER::TWB_EDIT_MODE_CONTAINER;                                              \
        static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,                          \
                                     TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,                   \
                                     UI_ITEM *userTable);                                                    \
        UI_OBJECT_CREATOR Factory() const override { return &New; }                                          \
        static const std::int16_t _allowedChildren[];                                                        \
                                                                                                             \
    protected:                                                                                               \
        const std::int16_t *AllowedChildren() const override { return _allowedChildren; }

// The object's relative left becomes 0; QUERY_FLAGS_CHANGED to itself after the add.
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_COMBO_BOX, UIW_COMBO_BOX, CONTAINER)
void BeforeAdd(UI_WINDOW_OBJECT &object) override;
void AfterAdd() override;
}
;

// An object at relative top 0 moves one line down, below the caption; then a repaint.
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_GROUP, UIW_GROUP, CONTAINER)
void BeforeAdd(UI_WINDOW_OBJECT &object) override;
void AfterAdd() override;
}
;

// A repaint after the add.
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_HZ_LIST, UIW_HZ_LIST, CONTAINER)
void AfterAdd() override;
}
;

// The object's relative left becomes 0; then a repaint.
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_VT_LIST, UIW_VT_LIST, CONTAINER)
void BeforeAdd(UI_WINDOW_OBJECT &object) override;
void AfterAdd() override;
}
;

// Pages are edit-mode windows. A notebook offered to the notebook is replaced by a new
// page (the offered one is deleted, and the event's payload becomes the page); a page is
// removed only while another remains, and the open object editors are told its tab goes.
// After an add the notebook's parent recomputes its layout.
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_NOTEBOOK, UIW_NOTEBOOK, CONTAINER)
public:
EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

protected:
void AfterAdd() override;
EVENT_TYPE RemoveMember(const UI_EVENT &event) override;
}
;

// Its only item cannot be removed; after an add the whole window recomputes its layout.
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_PULL_DOWN_MENU, UIW_PULL_DOWN_MENU, CONTAINER)
void AfterAdd() override;
EVENT_TYPE RemoveMember(const UI_EVENT &event) override;
}
;

// The field can never be taken out; a repaint after an add.
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_SPIN_CONTROL, UIW_SPIN_CONTROL, CONTAINER)
void AfterAdd() override;
EVENT_TYPE RemoveMember(const UI_EVENT &) override
{
    return -1;
}
}
;

// QUERY_FLAGS_CHANGED to itself after an add.
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_STATUS_BAR, UIW_STATUS_BAR, CONTAINER)
void AfterAdd() override;
}
;
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_TOOL_BAR, UIW_TOOL_BAR, CONTAINER)
void AfterAdd() override;
}
;
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_PULL_DOWN_ITEM, UIW_PULL_DOWN_ITEM, ITEM_HOLDER)
void AfterAdd() override;
}
;
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_POP_UP_MENU, UIW_POP_UP_MENU, ITEM_HOLDER)
void AfterAdd() override;
}
;
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_POP_UP_ITEM, UIW_POP_UP_ITEM, ITEM_HOLDER)
void AfterAdd() override;
}
;
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_SYSTEM_BUTTON, UIW_SYSTEM_BUTTON, ITEM_HOLDER)
void AfterAdd() override;
}
;

// The table and its headers set up with the edit-mode tables in force, so that the draw
// copy of the record window the table makes from storage is an edit-mode object too.
// In test mode New also gives the table ten empty records.
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_TABLE, UIW_TABLE, CONTAINER)
void AfterAdd() override;
EVENT_TYPE LibraryEvent(const UI_EVENT &event) override;
}
;
// Accepts nothing.
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_TABLE_HEADER, UIW_TABLE_HEADER, CONTAINER)
EVENT_TYPE LibraryEvent(const UI_EVENT &event) override;
}
;
// A repaint after an add.
TWB_EDIT_MODE_CONTAINER_HEAD(TWB_EDIT_MODE_TABLE_RECORD, UIW_TABLE_RECORD, CONTAINER)
void AfterAdd() override;
}
;

#undef TWB_EDIT_MODE_FIELD_CLASS
#undef TWB_EDIT_MODE_CONTAINER_HEAD
#undef TWB_EDIT_MODE_CREATOR
