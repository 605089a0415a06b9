// The PostScript text of the drawing statements: paths, lines, curves, circles, pies,
// rectangles, arrowheads, colours, dashes, widths and text, written with the short operator
// names that the export templates define ("n", "m", "l", "c", "f", "s", "S", "w", "d", "J",
// "k", "g", "z", "e", "t"). Points are given in drawing units and written in points.
#pragma once

#include "engine/cmyk_color.h"

struct DrawingContext;
struct QekRunState;

// The lines of one statement, by its opcode; statements without a PostScript form write nothing.
void WritePsCommand(DrawingContext* context, QekRunState* run);

// "c m y k k" with the colour flag, else "g" with the colour's grey.
void WritePsColor(DrawingContext* context, CmykColor color);
// The dash of the line style as "[runs] 0 d" and its line cap; the style becomes the context's.
void WritePsDash(DrawingContext* context, int lineStyle);
// "w" with the line width attribute at the state's scale (0.24 for a width of 0), remembered as
// the last width.
void WritePsWidth(DrawingContext* context);
void WritePsMoveTo(DrawingContext* context, float x, float y);
void WritePsLineTo(DrawingContext* context, float x, float y);
void WritePsCurveTo(DrawingContext* context, float x1, float y1, float x2, float y2, float x3,
                    float y3);
// The arrowhead at the end (x1, y1) of the segment from (x0, y0); the end moves back to the
// arrowhead's base, where the line is to stop.
void WritePsArrow(DrawingContext* context, float x0, float y0, float* x1, float* y1);
void WritePsCircle(DrawingContext* context, QekRunState* run);
void WritePsPie(DrawingContext* context, QekRunState* run);
void WritePsRect(DrawingContext* context, QekRunState* run);
// The Print statement's text in the context's current font.
void WritePsText(DrawingContext* context, QekRunState* run);
