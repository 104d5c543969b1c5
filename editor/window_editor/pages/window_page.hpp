// Renumbering the objects of an edited window, offered by the window's class page.
#pragma once

#include "kernel/window/window_object.hpp"

#include <cstdint>

// Gives the objects of window consecutive number ids after last, depth first: support
// objects before children, each object before its embedded object and before its own
// contents. Reserved numbers (0xFF00 and up) keep their values; the geometry manager's
// constraints are not objects. Answers the last number given.
std::uint16_t RenumberObjects(UI_WINDOW_OBJECT *window, std::uint16_t last);
