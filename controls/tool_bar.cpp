// UIW_TOOL_BAR, portable half: construction, Query and the settings hook.
#include "controls/tool_bar.hpp"

#include <new>

// Builds a tool bar as a window with its own class id and lays it out again when its settings
// change. Both constructors end in QUERY_INIT_CLASS, which sets the ids and then calls
// ApplySettings; QUERY_FLAGS_CHANGED calls it too. ApplySettings works by sending events, which
// the display half turns into the flow layout.
const TRV_ICHAR UIW_TOOL_BAR::_className[] = u"UIW_TOOL_BAR";

UIW_TOOL_BAR::UIW_TOOL_BAR(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                           std::uint16_t newWindowFlags, std::uint16_t newFlags,
                           std::uint16_t newAdvancedFlags)
    : UIW_WINDOW(left, top, width, height, newFlags, newAdvancedFlags, 0, nullptr)
{
    // Added before the class query, because a layout started from there reads WINF_NO_WRAP.
    windowFlags |= newWindowFlags;
    UIW_TOOL_BAR::Query(QUERY_INIT_CLASS, nullptr, ID_TOOL_BAR);
}

UIW_TOOL_BAR::UIW_TOOL_BAR(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                           UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 20, 6, 0, 0, 0, nullptr)
{
    UIW_WINDOW::ReadObject(name, file, object, objectTable, userTable);
    // The read error is kept aside and ORed back at the end, so it survives whatever the
    // initialising queries do to status.
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    // The levels are initialised from the base upwards, so the tool bar's objectId is set last and
    // stands.
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_TOOL_BAR::Query(QUERY_INIT_CLASS, nullptr, ID_TOOL_BAR);
    status |= failed;
}

UI_WINDOW_OBJECT *UIW_TOOL_BAR::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                    TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_TOOL_BAR(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_TOOL_BAR::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_TOOL_BAR::Factory() const
{
    return &UIW_TOOL_BAR::New;
}

void UIW_TOOL_BAR::InitializeClass()
{
    PushObjectId(ID_TOOL_BAR);
    objectId = ID_TOOL_BAR;
    // A hot key that is already set, such as one from the record, is kept.
    if (hotKey == 0) hotKey = HOT_KEY_ALL;
}

void *UIW_TOOL_BAR::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_TOOL_BAR;
    switch (request)
    {
    case QUERY_INIT_CLASS:
        InitializeClass();
        ApplySettings(classId);
        return data;
    case QUERY_FLAGS_CHANGED:
        UIW_WINDOW::Query(request, data, ID_TOOL_BAR);
        // The caller's classId is passed on, so a query made for another class leaves the layout
        // alone.
        ApplySettings(classId);
        return data;
    default:
        return UIW_WINDOW::Query(request, data, classId);
    }
}

void UIW_TOOL_BAR::ApplySettings(std::int16_t classId)
{
    if (classId != ID_TOOL_BAR || !(status & OBJS_REDRAW)) return;
    HandleEvent(UI_EVENT(SYS_SETUP, 0));
    // A bar that takes its place from the parent's free area also decides where its neighbours
    // lie, so the parent lays out all of them. Any other bar lays out only itself.
    if ((flags & OBJF_FULL_REGION) && parent)
        parent->HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    else
        HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}
