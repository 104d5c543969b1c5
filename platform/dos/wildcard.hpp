// DOS's wildcard rules for find-first and find-next, over host file names.
#pragma once

#include <string_view>

namespace platform
{

// Whether `name` matches `pattern`. Name and pattern are each split at their last '.'
// into a name part and an extension part ("." and ".." have no extension; a pattern
// without '.' asks for an empty extension, so "*" finds only names without one). In
// each part '?' matches one character or the end of the part, '*' matches the rest of
// the part (what follows it in the pattern part is ignored, as on DOS), and other
// characters match themselves regardless of ASCII case.
bool DosWildcardMatch(std::string_view pattern, std::string_view name);

} // namespace platform
