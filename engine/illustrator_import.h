// Illustrator and EPS import: the body of a line-oriented PostScript file, one operator per line,
// becomes ordinary objects of the drawing through the editor's object writer: every painted path
// one PolyCurve, every text one Text. Only moveto, lineto, the three curveto forms, fill and
// stroke, CMYK and grey colours, the line width, the font and the text are understood. The
// imported objects are grouped into one, behind the drawing's own lines.
#pragma once

struct DrawingContext;

// Imports folder\name into the drawing of the context (the document). 0 done (also for a file
// without "%!", after the "Illegal file format" box with no text, with nothing imported); -1 no
// memory for the point buffer; 3 the file cannot be opened; 6 after the "Illegal file format"
// box with the name when a path outgrows the point buffer or an object is refused, the drawing
// then as it was before.
int ImportIllustrator(DrawingContext* context, char* folder, char* name);
