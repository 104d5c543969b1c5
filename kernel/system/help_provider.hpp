// The help interface of the window objects: an object answers ACT_HELP by asking the one
// provider in UI_WINDOW_OBJECT::helpSystem for the topic of its help context, and the
// desktop asks it for the index (topic 0). The library's help window derives from it;
// this base shows nothing.
#pragma once

#include "kernel/event/event.hpp"

#include <cstdint>

class TRV_STORAGE_VIEW;
class UI_WINDOW_MANAGER;

class UI_HELP_PROVIDER
{
public:
    UI_HELP_PROVIDER() = default;
    // Deletes the help file when it is owned.
    virtual ~UI_HELP_PROVIDER();
    UI_HELP_PROVIDER(const UI_HELP_PROVIDER &) = delete;
    UI_HELP_PROVIDER &operator=(const UI_HELP_PROVIDER &) = delete;

    // Shows topic helpContext (0: the index) over desktop; the answer of whatever shows
    // it. Nothing here: 0.
    virtual EVENT_TYPE ShowHelp(UI_WINDOW_MANAGER *desktop, std::int16_t helpContext);
    // Topics come from newStorage from now on. The same storage again changes nothing;
    // otherwise an owned old one is deleted. The owned flag in force.
    virtual std::int16_t SetHelpFile(TRV_STORAGE_VIEW *newStorage, std::int16_t owned);

    std::int16_t ownsStorage = 0;        // 1: the provider deletes storage
    TRV_STORAGE_VIEW *storage = nullptr; // the help file, or null
};
