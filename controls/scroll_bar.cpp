// UIW_SCROLL_BAR, portable half: construction, Query, the settings that follow the kind,
// the buttons, and the stored record.
//
// Sections:
//   Construction
//   Query
//   Settings        ApplySettings, RebuildButtons
//   Stored record   ReadObject, WriteObject, New
#include "controls/scroll_bar.hpp"

#include "controls/scroll_button.hpp"
#include "foundation/storage/stored_object.hpp"

#include <new>

// Sets up a scroll bar as a window that owns its buttons, and keeps those buttons in step with
// scrollFlags. Each constructor runs the class-initialisation query, which goes through
// ApplySettings to RebuildButtons; a flags-changed query takes the same path later. Queries for
// the value end in the bar's own scroll event, so a value set from outside moves the thumb as a
// press does. The stored record holds flags and range but no buttons, so initialisation has to
// follow a read.
const TRV_ICHAR UIW_SCROLL_BAR::_className[] = u"UIW_SCROLL_BAR";

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_SCROLL_BAR::UIW_SCROLL_BAR(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                               std::uint16_t newScrollFlags, std::uint16_t newFlags)
    : UIW_WINDOW(left, top, width, height, newFlags, 0, 0, nullptr), scrollFlags(newScrollFlags)
{
    UIW_SCROLL_BAR::Query(QUERY_INIT_CLASS, nullptr, ID_SCROLL_BAR);
    scrollState.current = 0;
    scrollState.minimum = 0;
    scrollState.maximum = 1;
}

UIW_SCROLL_BAR::UIW_SCROLL_BAR(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                               const UI_SCROLL_STATE &state, std::uint16_t newScrollFlags,
                               std::uint16_t newFlags, std::uint16_t newAdvancedFlags,
                               UI_USER_CALLBACK userFunction)
    : UIW_WINDOW(left, top, width, height, newFlags, newAdvancedFlags, 0, nullptr),
      scrollFlags(newScrollFlags)
{
    // The query sets showing and delta to 1, so the caller's state is copied after it. The other
    // way round, a showing of 10 would be lost.
    UIW_SCROLL_BAR::Query(QUERY_INIT_CLASS, nullptr, ID_SCROLL_BAR);
    scrollState = state;
    userCallback = userFunction;
}

UIW_SCROLL_BAR::UIW_SCROLL_BAR(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                               UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 2, 6, 0, 0, 0, nullptr)
{
    // The record is read before the initialisations so that scrollFlags holds the stored kind when
    // the last one makes the buttons. With the flags still 0, none would be made.
    UIW_SCROLL_BAR::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    // The initialisations run from the most general class to the bar, so that the bar's objectId
    // is the one left standing.
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_SCROLL_BAR::Query(QUERY_INIT_CLASS, nullptr, ID_SCROLL_BAR);
    // The initialisation starts the status afresh: a failed read must still show.
    status |= failed;
}

UIW_SCROLL_BAR::~UIW_SCROLL_BAR()
{
    // The buttons are members and go with the window; only the links are forgotten.
    decreaseButton = thumbButton = increaseButton = nullptr;
}

// Out of memory gives null, while a bad record still gives an object, with OBJS_READ_ERROR in its
// status. A caller has to check both.
UI_WINDOW_OBJECT *UIW_SCROLL_BAR::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                      TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                      UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_SCROLL_BAR(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_SCROLL_BAR::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_SCROLL_BAR::Factory() const
{
    return &UIW_SCROLL_BAR::New;
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void *UIW_SCROLL_BAR::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_SCROLL_BAR;
    switch (request)
    {
    case QUERY_GET_FLAGS:
    case QUERY_SET_FLAGS:
    case QUERY_CLEAR_FLAGS:
        // The flag requests reach scrollFlags only under the bar's own id or 0; under another id
        // they concern the flags of the base object.
        if (classId != ID_SCROLL_BAR) return UI_WINDOW_OBJECT::Query(request, data, classId);
        // Setting and clearing change only the bits. The ids and buttons follow once
        // QUERY_FLAGS_CHANGED is sent.
        if (request == QUERY_GET_FLAGS)
        {
            if (!data) return &scrollFlags;
            *static_cast<std::uint16_t *>(data) = scrollFlags;
        }
        else if (data && request == QUERY_SET_FLAGS)
            scrollFlags |= *static_cast<std::uint16_t *>(data);
        else if (data)
            scrollFlags &= static_cast<std::uint16_t>(~*static_cast<std::uint16_t *>(data));
        return data;
    case QUERY_FLAGS_CHANGED:
        // The window is told ID_SCROLL_BAR whatever id came in, while the caller's own id goes on
        // to RebuildButtons, where it helps decide whether the bar is shown at once.
        UIW_WINDOW::Query(request, data, ID_SCROLL_BAR);
        ApplySettings(classId);
        return data;
    case QUERY_GET_VALUE:
        if (data) *static_cast<std::int16_t *>(data) = scrollState.current;
        return data;
    case QUERY_SET_VALUE:
        // The absolute value becomes a change, so clamping and the thumb's move happen in Scroll
        // as for any other step: with current 3, a value of 10 sends a change of 7.
        if (data) HandleEvent(OwnChange(0, *static_cast<const std::int16_t *>(data) - scrollState.current));
        return data;
    case QUERY_INIT_CLASS:
        PushObjectId(ID_SCROLL_BAR);
        objectId = ID_SCROLL_BAR;
        scrollState.showing = 1;
        scrollState.delta = 1;
        ApplySettings(classId);
        return data;
    case QUERY_WRITE_NUMBER_IDS:
    case QUERY_WRITE_USER_CALLBACKS:
        // The bar answers as one object: its buttons are its own, never stored.
        return UI_WINDOW_OBJECT::Query(request, data, classId);
    default:
        return UIW_WINDOW::Query(request, data, classId);
    }
}

// ---------------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------------

void UIW_SCROLL_BAR::ApplySettings(std::int16_t classId)
{
    if (Support())
    {
        advancedFlags |= OBJA_NEVER_CURRENT;
        if (scrollFlags & SCRF_HORIZONTAL)
        {
            numberId = NUMID_HZ_SCROLL;
            SetStringId(u"NUMID_HZ_SCROLL");
        }
        else if (scrollFlags & SCRF_VERTICAL)
        {
            numberId = NUMID_VT_SCROLL;
            SetStringId(u"NUMID_VT_SCROLL");
        }
        else
        {
            numberId = NUMID_C_SCROLL;
            SetStringId(u"NUMID_C_SCROLL");
        }
    }
    if (scrollFlags & (SCRF_CORNER | SCRF_HORIZONTAL)) flags |= OBJF_RIGHT;
    // This comes last because it may show the bar at once, and the ids and flags must be in place
    // by then.
    RebuildButtons(classId);
}

void UIW_SCROLL_BAR::RebuildButtons(std::int16_t classId)
{
    for (UIW_SCROLL_BUTTON **button : {&decreaseButton, &thumbButton, &increaseButton})
    {
        // On the construction paths there is none yet; a flags change of a bar off the
        // screen drops the old set too, so that it never holds two.
        if (*button)
        {
            // The button leaves the window's lists before it is deleted, so that no list keeps a
            // pointer to freed memory.
            RemoveObject(*button);
            delete *button;
        }
        *button = nullptr;
    }

    // A button that cannot be allocated is not added and its link stays null, so users of the
    // links have to test them.
    const auto make = [this](std::uint16_t kind)
    {
        auto *button = new (std::nothrow) UIW_SCROLL_BUTTON(kind);
        if (button) AddObject(button);
        return button;
    };
    // The slider test comes first: a vertical slider also carries SCRF_VERTICAL and would
    // otherwise get arrows. SCRF_SLIDER with SCRF_VERTICAL makes one thumb, SCRF_VERTICAL alone
    // makes three buttons, and SCRF_CORNER alone makes none.
    if (scrollFlags & SCRF_SLIDER)
        thumbButton = make(SCROLL_THUMB);
    else if (scrollFlags & SCRF_VERTICAL)
    {
        decreaseButton = make(SCROLL_UP_ARROW);
        thumbButton = make(SCROLL_THUMB);
        increaseButton = make(SCROLL_DOWN_ARROW);
    }
    else if (scrollFlags & SCRF_HORIZONTAL)
    {
        decreaseButton = make(SCROLL_LEFT_ARROW);
        thumbButton = make(SCROLL_THUMB);
        increaseButton = make(SCROLL_RIGHT_ARROW);
    }

    // A bar without a parent, a support bar, a query under another class's id and a bar not marked
    // OBJS_REDRAW get their new buttons without being shown here.
    if (parent && !Support() && classId == ID_SCROLL_BAR && (status & OBJS_REDRAW))
    {
        ShowNewSettings();
    }
}

// ---------------------------------------------------------------------------------------
// Stored record
// ---------------------------------------------------------------------------------------

void UIW_SCROLL_BAR::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                                UI_ITEM *objectTable, UI_ITEM *userTable)
{
    // Without an object nothing is read and no error is marked; the fields keep their defaults.
    if (!object) return;
    UI_WINDOW_OBJECT::ReadObject(name, file, object, objectTable, userTable);
    // A record cut short is damage, not a bar of range 0 to 1.
    const bool whole = object->ReadUInt16(scrollFlags) == 2 && object->ReadInt16(scrollState.minimum) == 2 &&
                       object->ReadInt16(scrollState.maximum) == 2 &&
                       object->ReadInt16(scrollState.current) == 2;
    // Reading stops at the first field that does not yield 2 bytes, and the fields after it keep
    // the values they had.
    if (!whole) status |= OBJS_READ_ERROR;
}

void UIW_SCROLL_BAR::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                                 UI_ITEM *objectTable, UI_ITEM *userTable)
{
    if (!object) return;
    UI_WINDOW_OBJECT::WriteObject(name, file, object, objectTable, userTable);
    // The order and widths must match ReadObject: four values of 2 bytes, 8 bytes after the base
    // record.
    object->WriteUInt16(scrollFlags);
    object->WriteInt16(scrollState.minimum);
    object->WriteInt16(scrollState.maximum);
    object->WriteInt16(scrollState.current);
}
