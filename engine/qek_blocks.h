// Chart and text blocks of a running drawing: the block lines gathered by the interpreter are
// turned into a chart or a text block drawn into the current frame, through the host hooks.
#pragma once

#include "base/line_list.h"

struct DrawingContext;

// Draws a chart into the frame's device box: style key lines [styleFirst, styleEnd), the data
// file named by the drawing (located in DRAWINGS; "" or not found: no file), data lines
// [dataFirst, dataEnd). The chart's result becomes the context's status.
void DrawQekChart(DrawingContext* context, const TextLine* styleFirst, const TextLine* styleEnd,
                  const char* dataFileName, const TextLine* dataFirst, const TextLine* dataEnd);
// Draws a text block into the frame's device box: the text style sheet from the style key lines
// [styleFirst, styleEnd) and the text lines [first, end). Status 9 when the lines cannot be
// copied, else the block's result.
void DrawQekTextBlock(DrawingContext* context, const TextLine* styleFirst, const TextLine* styleEnd,
                      const TextLine* first, const TextLine* end);
