// The font enumeration: every installed outline family (or every style of one family) with the
// LOGFONTA and NEWTEXTMETRICA that GDI hands to the callback.
#pragma once

#include "platform/include/win32_text.h"

namespace platform {

// Calls proc once per family in name order (family null) or once per style of the named family;
// stops when proc returns 0. Returns the last value proc returned (1 when it was never called).
int EnumerateFontFamilies(const char* family, FONTENUMPROCA proc, LPARAM lParam);

} // namespace platform
