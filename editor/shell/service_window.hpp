// TWB_SERVICE_WINDOW: the window of an editor service, built at once or, as the start-up
// makes the services its first frame shows no more than an icon of, on first need.
//
// Built at once, the service is its window read whole and what its class makes of it.
// Built on first need, it is at first its window's frame alone (the border, the frame
// buttons, the title and the minimize icon: all that shows of it, minimized or not yet on
// the screen) with what its class makes of that (its search id, its title, its place);
// the rest of the window and of the class's construction (Complete) come when the
// service is first needed: when it is shown or restored, when a command, an answer or
// any input reaches it, when it is asked for something that only the whole window holds.
// Each service asks for that at the start of its Query and HandleEvent (BuildFor), so that
// it answers every request and event as a service built at once does.
//
// Sections:
//   TWB_BUILD           at once or on first need
//   TWB_SERVICE_WINDOW  construction, building, what needs the whole window
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>

class TRV_STORAGE_VIEW;
struct UI_ITEM;

// [SECTION] TWB_BUILD
enum class TWB_BUILD
{
    NOW,           // the whole window and construction at once
    ON_FIRST_NEED, // the frame now, the rest when the service is first needed
};

// [SECTION] TWB_SERVICE_WINDOW
class TWB_SERVICE_WINDOW : public UIW_WINDOW
{
public:
    // Reads the window name from file with the tables: whole, or up to its frame. The
    // derived constructor then does what the frame allows and ends with
    // BuildNowOrLater(build).
    TWB_SERVICE_WINDOW(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, UI_ITEM *objectTable,
                       UI_ITEM *userTable, TWB_BUILD build);

    // Whether the whole service is there.
    bool Built() const { return built; }
    // Reads the rest of the window and completes the construction, once; a service on
    // the screen is set up again with its new members (a minimized one still shows its
    // icon alone). Nothing when it is built.
    void Build();

    // The members of a window's frame, read first.
    static bool FrameMember(std::int16_t classId);

protected:
    // The part of the construction that needs the whole window.
    virtual void Complete() = 0;
    // At the end of the derived constructor: builds now, or lets the first need build.
    void BuildNowOrLater(TWB_BUILD build);
    // Builds unless the event is one that the frame takes as the whole window does: the
    // desktop's life-cycle events (set-up, placement, drawing, the active and current
    // states, a new screen) and pointer moves without buttons.
    void BuildFor(const UI_EVENT &event);
    // Builds unless the request is answered by the frame as by the whole window: the
    // window's own flags, status, text (its title) and placement, the set-up's requests
    // and the service's own title (TWB_QUERY_GET_TITLE).
    void BuildFor(std::int16_t request);
    // The same for a dialog whose text is its name field's: the text requests need the
    // whole window too.
    void BuildForFieldText(std::int16_t request);

private:
    bool built = false;
    bool waiting = false; // built on first need, and not yet needed
};
