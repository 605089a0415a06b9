// The "Edit" control class: single-line and multi-line (ES_MULTILINE, ES_WANTRETURN,
// ES_AUTOHSCROLL, ES_AUTOVSCROLL, ES_READONLY, ES_NOHIDESEL, built-in scroll bars), with a
// blinking caret, selection by mouse and keys, the clipboard as CF_TEXT, one level of undo, the
// text limit for what the user types and pastes, the EM_ messages and the EN_ notifications.
// Only CR LF breaks a line; a multi-line edit does not wrap words (it scrolls horizontally).
#pragma once

#include "platform/win32.h"

namespace platform {

void RegisterEditClass();

// The caret's blink interval and timer id (on the edit while it has the focus).
constexpr UINT kCaretBlinkMs = 530;
constexpr UINT_PTR kCaretTimer = 0xFFF1;

} // namespace platform
