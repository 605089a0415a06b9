// The marks of a selected object, drawn straight onto the canvas in an inverting raster mode so
// that drawing them again erases them: frame, handles and path marks. Also the handle positions
// from the frame corners, the kinds of path points, the canvas area the marks cover, and the
// wrapper lines of a new group.
#pragma once

#include "editor/selection_record.h"

#include <cstdint>

// Handle drawing styles.
inline constexpr int kHandleStyleResize = 0x22;
inline constexpr int kHandleStylePoint = 0x44;
inline constexpr int kHandleStyleMove = 0x88;
inline constexpr int kHandleStyleDiamond = 0x1000;

// Edge middles from corners 1-4; optionally the centre and the rotation mark. Kinds untouched.
void SetHandlePositions(const DrawingContext* context, SelectionRecord* record, bool withCentre,
                        bool withRotationMark);
// Handles from the box of the first four points widened by the text ascent.
void ComputeFrameHandles(const DrawingContext* context, SelectionRecord* record);
// Draws (or, drawn again, erases) the marks of one record.
void DrawSelectionMarks(SelectionRecord* record, int currentSegmentOnly);
// One handle at a canvas point in the given style.
void DrawHandle(DrawingContext* context, int x, int y, int style);
// 14 MoveTo, 16 a curved segment, 18 a straight one, 0 outside the point array.
int GetPathPointKind(const SelectionRecord* record, int index);
// Invalidates (with erase) the canvas area that the marks cover.
void InvalidateSelectionArea(DrawingContext* context, SelectionRecord* record);
// Inserts the group's opening lines after the anchor (null: before the first line) and appends
// its ResetState; 0, or 9 when a line cannot be stored.
int WriteGroupWrapper(DrawingContext* context, TextLine* anchorLine, long tx, long ty, long width,
                      long height, long bb1, long bb2, long bb3, long bb4);
// Draws the marks of every entry of the selection list again (erasing them when they show).
void EraseSelectionMarks(DrawingContext* context, SelectionRecord* record);
// Erases every entry's marks and frees the selection list.
void DropSelectionList(DrawingContext* context, SelectionRecord* record);
