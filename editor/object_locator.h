// The object locator: finds the object under the pointer (or inside the marquee, or at a line)
// by running the drawing's lines through the interpreter again, and fills the selection record
// with the object's lines, handles and kind; the context is left holding the object's transform.
// The same scan collects the bounds of the whole drawing, and brings a bare shape or text into
// the standard object form (SaveState, Translate, Scale, body, ResetState).
#pragma once

#include "editor/selection_record.h"

#include <cstdint>

struct QekRunState;

enum LocateFlags : int {
    LocateFromStart = 0x01, // no second pass from the first line
    LocateAfterLine = 0x02, // header fields kept; one wrap-around pass when nothing is hit
    LocateReadBody = 0x10,  // Frame lines neither test nor skip; a MoveTo after one is found
    LocateAtLine = 0x20,    // the first object reached counts as found
    LocateBounds = 0x40,    // world-unit scan of the whole drawing for its bounds
    LocateMarquee = 0x80,   // a hit means every corner lies inside the marquee rectangle
};

// 0 located (bounds mode: done), -1 nothing located. The pointer is in canvas pixels.
std::int16_t LocateObject(DrawingContext* context, SelectionRecord* record, int* pointerX,
                          int* pointerY, int flags, TextLine* fromLine);

// 1 when all four points lie inside the marquee rectangle (borders included), else 0.
int IsInsideMarquee(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
// 1 when the point lies inside the box of the four corners widened by the pick tolerance.
int IsNearFrame(int px, int py, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

// The Pie and Print tests of the scan: 1 hit, 0 miss.
int LocateArcObject(DrawingContext* context, QekRunState* run, SelectionRecord* record,
                    int* pointerX, int* pointerY, int flags);
int LocateTextObject(DrawingContext* context, QekRunState* run, SelectionRecord* record,
                     int* pointerX, int* pointerY, int flags);

// Handles from the box of the first four points widened by twice the pick tolerance.
void ComputeFrameHandlesWide(DrawingContext* context, SelectionRecord* record);
