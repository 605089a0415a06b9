// The preferences of the Setup menu: the option bits, the pencil's point spacing and the
// measuring unit, edited directly in the application settings.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// Option bits the dialog leaves as they were; every other bit it does not show is cleared.
inline constexpr std::uint32_t kPreferencesKeptOptions = 0x13000000;

// mainTexts: the TSLYA.TXT entries (4-8 name the units). 0 on OK (rulers and canvas redrawn,
// the selection reset), -1 otherwise (the rulers redrawn).
int RunPreferencesDialog(HWND owner, char** mainTexts);
