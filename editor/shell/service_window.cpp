// Sections:
//   Construction
//   Building
//   What needs the whole window
#include "editor/shell/service_window.hpp"

#include "editor/shell/service_protocol.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/query_codes.hpp"

#include <algorithm>
#include <iterator>

namespace
{

// What the frame takes as the whole window does: the desktop's life cycle of a window,
// which for a service not yet built is one minimized or off the screen.
constexpr EVENT_TYPE FRAME_EVENTS[] = {
    SYS_SETUP,      SYS_ATTACH,      SYS_DEFINE_AREA,          SYS_RELAYOUT,     SYS_REPAINT,
    SYS_DETACH,     SYS_SHOW_ACTIVE, SYS_SHOW_INACTIVE,        SYS_SHOW_CURRENT, SYS_LOSE_CURRENT,
    SYS_NEW_SCREEN, SYS_MINIMIZE,    SYS_UPDATE_SCROLL_RANGES, ACT_POINTER_MOVE,
};

constexpr std::int16_t FRAME_REQUESTS[] = {
    QUERY_GET_FLAGS,         QUERY_SET_FLAGS,         QUERY_CLEAR_FLAGS,       QUERY_FLAGS_CHANGED,
    QUERY_GET_STATUS,        QUERY_SET_STATUS,        QUERY_CLEAR_STATUS,      QUERY_REDISPLAY,
    QUERY_GET_TEXT,          QUERY_SET_TEXT,          QUERY_COPY_TEXT,         QUERY_INIT_CLASS,
    QUERY_LOAD_LANGUAGE,     QUERY_SET_VT_SCROLL_BAR, QUERY_SET_HZ_SCROLL_BAR, QUERY_GET_CLIENT_REGION,
    QUERY_GET_MINIMIZE_ICON, QUERY_SET_MINIMIZE_ICON, QUERY_GET_SCREEN_ID,     TWB_QUERY_GET_TITLE,
};

template <typename VALUE, std::size_t COUNT> bool Among(const VALUE (&values)[COUNT], VALUE value)
{
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

TWB_SERVICE_WINDOW::TWB_SERVICE_WINDOW(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, UI_ITEM *objectTable,
                                       UI_ITEM *userTable, TWB_BUILD build)
    : UIW_WINDOW(build == TWB_BUILD::NOW ? nullptr : FrameMember, name, file, objectTable, userTable)
{
}

bool TWB_SERVICE_WINDOW::FrameMember(std::int16_t classId)
{
    return classId == ID_BORDER || classId == ID_SYSTEM_BUTTON || classId == ID_MINIMIZE_BUTTON ||
           classId == ID_MAXIMIZE_BUTTON || classId == ID_TITLE || classId == ID_ICON;
}

void TWB_SERVICE_WINDOW::BuildNowOrLater(TWB_BUILD build)
{
    if (build == TWB_BUILD::NOW)
        Build();
    else
        waiting = true;
}

// ---------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------

void TWB_SERVICE_WINDOW::Build()
{
    if (built) return;
    built = true;
    waiting = false;
    // The members join as they would have before the window was shown; the window then
    // takes them all as the desktop's set-up does.
    const std::int32_t shownAs = screenId;
    screenId = 0;
    ReadRest();
    Complete();
    screenId = shownAs;
    if (screenId != 0) ShowNewSettings();
}

// ---------------------------------------------------------------------------------------
// What needs the whole window
// ---------------------------------------------------------------------------------------

void TWB_SERVICE_WINDOW::BuildFor(const UI_EVENT &event)
{
    if (!waiting) return;
    const bool pointerMove = event.eventType == DEV_MOUSE && !TWB_IsKeyOrButton(event);
    if (!pointerMove && !Among(FRAME_EVENTS, event.eventType)) Build();
}

void TWB_SERVICE_WINDOW::BuildFor(std::int16_t request)
{
    if (waiting && !Among(FRAME_REQUESTS, request)) Build();
}

void TWB_SERVICE_WINDOW::BuildForFieldText(std::int16_t request)
{
    if (request == QUERY_GET_TEXT || request == QUERY_SET_TEXT || request == QUERY_COPY_TEXT)
    {
        if (waiting) Build();
        return;
    }
    BuildFor(request);
}
