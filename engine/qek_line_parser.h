// The parse phase of running a QEK line: classifies the line held in the run state's line field
// and fills the parsed-line fields (opcode, argument slots, string argument, header texts).
#pragma once

#include "engine/qek_run_state.h"

#include <cstdint>

// The error a parse reports for an argument naming an undefined variable.
constexpr std::int16_t kQekUndefinedVariableError = 38;

// Parses state->line (the caller points it at the line's text; it is advanced past leading
// blanks and the text itself is never changed). Slots 0-7 are cleared first; slots 8-31 keep what
// earlier lines left in them. Returns 0 when the line parsed, -1 for a ";BRect=" line whose box is
// empty or inverted, and -2 when an argument names an undefined variable: the message text for
// error 38 is then in state->errorText, for the caller to show with the error.
std::int16_t ParseQekLine(QekRunState* state);

// The index of the run's variable of that name (ignoring case), or -1.
int FindQekVariable(const QekRunState* state, const char* name, std::size_t length);
