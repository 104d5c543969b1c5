// The library's public header: applications and generated sources include this alone.
#pragma once

#include "foundation/errors.hpp"
#include "foundation/root.hpp"
#include "foundation/containers/list.hpp"
#include "foundation/containers/rect.hpp"
#include "kernel/event/event.hpp"
