// The object writer: every object that enters the drawing (from a drawing tool, an import, a
// conversion, a rewritten text) becomes the standard object form of QEK lines appended to the
// document: SaveState, Translate, Scale 1,1, its Frame where the kind has one, its attributes,
// its body and ResetState. Objects given in canvas pixels are first drawn on the canvas as a
// preview. The drawing is then marked modified and the new object selected.
#pragma once

#include "platform/win32.h"

#include <cstdint>

struct FontSpec;
struct GxAttributes;

enum NewObjectKind : int {
    NewChart = 1,
    NewCircle = 2,
    NewEllipse = 3,
    NewCurve = 4,
    NewFrame = 5,
    NewLine = 6,
    NewPie = 7,
    NewPolyCurve = 8,
    NewPolyLine = 9,
    NewRectangle = 10,
    NewSquare = 11,
    NewText = 12,
    NewCall = 13,
    NewImage = 14,
};

// Third value of a Frame line.
enum FrameSubkind : int {
    FrameSimple = 0,
    FrameGroup = 1,
    FramePath = 2,
    FrameCall = 3,
    FrameImage = 4,
    FrameChart = 5,
    FrameTextBlock = 6,
    FrameFrame = 8,
};

// Coordinate forms of the points.
enum NewObjectCoords : int {
    CoordsCanvas = 0,  // canvas pixels, y down; a preview is drawn
    CoordsDrawing = 1, // drawing units (thousandths of an inch), y up
    CoordsPerInch = 2, // unitsPerInch units per inch, y mirrored when mirrorY is set
};

// Results.
inline constexpr int kNewObjectPreviewed = 0;
inline constexpr int kNewObjectRefused = -1;
inline constexpr int kNewObjectNoPreview = -3;

// Appends the object of the kind built from count points. Circle, Ellipse and Pie take the
// centre, then the radii (and the Pie its start angle and sweep in degrees) as further points.
// text is the text of a Text (lines broken by CR and/or LF) or the file of a Call or Image.
// 0 previewed; -3 appended without preview (the caller repaints); -1 for no points (nothing
// written).
int AppendNewObject(int kind, const POINT* points, int count, const char* text,
                    const GxAttributes* attributes, const FontSpec* fontSpec, int coords,
                    int unitsPerInch = 1000, int mirrorY = 0);

// A file name relative to the program folder when it lies in it (the folder followed by a
// backslash); any other name is copied whole. out holds 260 bytes.
void MakeProgramRelative(const char* name, char* out);
