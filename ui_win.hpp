// The library's public header: applications and generated sources include this alone.
#pragma once

#include "foundation/errors.hpp"
#include "foundation/root.hpp"
#include "foundation/containers/list.hpp"
#include "foundation/containers/rect.hpp"
#include "kernel/event/event.hpp"
#include "foundation/text/ichar.hpp"
#include "foundation/text/string.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/storage/path_names.hpp"
#include "foundation/storage/search_path.hpp"
#include "foundation/storage/disk_file.hpp"
#include "foundation/storage/startup_hooks.hpp"
