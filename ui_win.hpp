// The library's public header: applications and generated sources include this alone.
#pragma once

#include "foundation/errors.hpp"
#include "foundation/root.hpp"
