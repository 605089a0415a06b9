// Directory search with Win32's wildcard rules.
#pragma once

#include <string_view>

namespace platform {

// DOS wildcard match ignoring Windows-1252 case: '*' any run of characters, '?' one character
// (or none at the end of the name or before its dot), "*.*" every name (also names without a
// dot), a trailing '.' only names without a dot, "name.*" also "name".
bool MatchDosWildcard(std::string_view pattern, std::string_view name);

} // namespace platform
