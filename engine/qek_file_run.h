// Running a QEK file straight from disk: the Call statement's run, and the run of a drawing file
// placed into a rectangle. Called WMF and BMP files are drawn into the current frame.
#pragma once

struct DrawingContext;

// Runs the file (located in DRAWINGS under the program folder) on the context, in its current
// transform and frame; the result is in the context's status (20 when the file is missing, 21
// beyond the nesting budget). Its variables, loops and blocks are its own; Exit ends the file
// only.
void RunQekFile(DrawingContext* context, const char* fileName);
