// Running a QEK file straight from disk: the Call statement's run, and the run of a drawing file
// placed into a rectangle. Called WMF and BMP files are drawn into the current frame.
#pragma once

#include <cstdio>

struct DrawingContext;

// Reads one line of a QEK file into line (256 bytes): only the CR and LF at its end are
// removed, a last line without a line end is read whole, and a line longer than a QEK line is
// cut at 255 characters (its rest is passed over, never read as a line of its own). False at
// the end of the file.
bool ReadQekFileLine(std::FILE* file, char* line);

// Runs the file (located in DRAWINGS under the program folder) on the context, in its current
// transform and frame; the result is in the context's status (20 when the file is missing, 21
// beyond the nesting budget). Its variables, loops and blocks are its own; Exit ends the file
// only.
void RunQekFile(DrawingContext* context, const char* fileName);
