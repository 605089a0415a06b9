// The QEK interpreter: one line with a choice of effects, a drawing held as a line list, and the
// control statements, variables, blocks and abort polling that the list and file runs share.
#pragma once

#include "base/line_list.h"
#include "engine/qek_statements.h"

#include <cstdint>

struct DrawingContext;
struct QekRunState;

// Runs the line held in run->line under the run flags (kRunParse, kRunApply, kRunExecute). 0 the
// line succeeded; -2 the run must stop (an error already shown, a user abort, a null context);
// -1 an invalid ";BRect=" line; 11 a font failed to load (status 11 as well). Statements that
// fail set the context's status and return 0. Errors of variable lines are shown only when the
// line is executed; parse-only runs (the editor's) stay silent and get -2.
std::int16_t RunQekLine(DrawingContext* context, QekRunState* run, int flags);

// Runs the list that starts at the line; the result is in the context's status. While it runs
// the context's drawing list is this list (GoTo and GoSub search it); it is given back after.
void RunQekList(DrawingContext* context, TextLine* first);

// Placed and called drawings share one nesting budget: every RunQekFile and every drawing
// placed by DrawFileInRect enters it, so a drawing that places or calls itself ends with status
// 21 instead of running out of stack.
inline constexpr int kQekNestingLimit = 32;
// False (status 21 set) when the budget is used up; otherwise the caller must leave again.
bool EnterQekNesting(DrawingContext* context);
void LeaveQekNesting();

// Shared by the list and file runs.
// A run starts with its own push of the context's state and the kernel clipped to the state's
// clip rectangle, and ends with status 33 when SaveState and ResetState did not balance and
// every pushed state popped again, so the context ends as it began.
void BeginQekRun(DrawingContext* context, QekRunState* run);
void EndQekRun(DrawingContext* context, QekRunState* run);
// A jump back (GoTo, GoSub, a repeated loop) polls for a user abort, and printer runs for a
// cancelled print job, so a loop without state changes stays abortable: -2 in the status.
void PollAtJump(DrawingContext* context);
// The print job poll of a SaveState line of a printer run.
void PollPrintJob(DrawingContext* context);
// Stop, Pause and Prompt; true when the opcode was one of them.
bool RunPauseStopPrompt(DrawingContext* context, QekRunState* run);
// True when the line is a label ':name' matching the GoTo / GoSub target.
bool IsLabelLine(const char* text, const char* label);
