// PostScript (EPS) and Illustrator export: the interpreter runs the drawing with a PostScript
// output kind, and every line it produces goes to one export file framed by a template from the
// program folder ("ps.txt" or "ai.txt"): the template's prolog with its placeholder lines filled
// in, up to "%%Begin_Program", then the drawing's body, then the rest of the template.
#pragma once

#include <cstdint>

struct DrawingContext;

// Exports the drawing of the context (the document) to folder\name. 0 written; 3 the template or
// the output file cannot be opened; otherwise the status of the run (5 a write failure, 7 a
// template without "%%Begin_Program", -2 the user stopped it, or the drawing's own error). The
// file is written beside the target and replaces it only when the whole export succeeded, so a
// failed export leaves an old file as it was.
int ExportPostScript(DrawingContext* context, char* folder, char* name, std::uint16_t outputKind);

// Writes the template's prolog, filling its placeholder lines, up to and including the line
// "%%Begin_Program"; the context's status (7 when the template has no such line, 3 when no
// export is open).
int WritePsProlog(DrawingContext* context);

// Writes the text and, unless noNewline, a line end (CR LF). Nothing is written once the
// context's status is non-zero; a failed write sets it to 5 and shows the "Write error" box with
// the text.
void WritePsLine(DrawingContext* context, const char* text, bool noNewline = false);

// The line width last written, in points (restored after text and arrowheads).
float GetPsLastWidth();
void SetPsLastWidth(float width);

// Fills the host hooks through which the interpreter reaches the PostScript writer.
void InstallPostScriptHooks();
