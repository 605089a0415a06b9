// The QMS movie script file ("[QEK Movie Script]"): the two description lines, the global
// settings (MG1 frames per second and continuous play, MG2 background) and the scene lines.
#pragma once

#include "movies/movie_model.h"

#include <cstdint>

// Resets the movie and reads the script: 0; -1 for null or a file that cannot be read (the movie
// then reset); -2 when a line holds a control character other than TAB (the lines before it
// stay read). Lines are read whole, with LF or CR LF line ends, the last one also without.
std::int16_t ReadMovieScript(MovieState* state, const char* folder, const char* name);
// Applies one script line: MG1 and MG2 set the global fields, SCN, CEL and PTH lines are appended
// to the script (SCN counts a scene), anything else is ignored.
void ParseMovieScriptLine(MovieState* state, const char* line);
// Calls add with each scene line as the file keeps it: SCN and CEL lines without trailing blanks,
// each CEL line followed by its PTH line; empty cels ("CEL,0,") and their PTH lines are left out.
void FormatMovieScriptLines(MovieState* state, void (*add)(void* user, const char* line),
                            void* user);
// Writes the script and reads it back, so the movie holds what was written. 0; -1 for null, an
// empty script or a file that cannot be created (folder and name then unchanged); -2 when the
// writing failed (no read-back). An old file of that name is replaced only by a complete one.
std::int16_t WriteMovieScript(MovieState* state, const char* folder, const char* name);
