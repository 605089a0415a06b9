// Calls from the engine up into the editor, filled in by the editor at start-up. Unset hooks do
// nothing.
#pragma once

struct FontSpec;
struct GxAttributes;
struct POINT;

struct EditorHooks {
    // View scrolling and recomputation; returns the queried value, else 0.
    int (*scrollView)(int code, int position);
    // An edit operation by its code; 0 done, -1 refused, -2 nothing changed.
    int (*runEditOperation)(int operation);
    // Appends a new object of the kind built from the points to the document (the editor's
    // object writer); coords 0 means canvas pixels, 1 drawing units, 2 unitsPerInch units per
    // inch (y mirrored when mirrorY is set). 0 or -3 appended, -1 refused.
    int (*appendNewObject)(int kind, const POINT* points, int count, const char* text,
                           const GxAttributes* attributes, const FontSpec* fontSpec, int coords,
                           int unitsPerInch, int mirrorY);
    // The drawing's bounds in drawing units as the last header-bounds update collected them;
    // false when they are not known.
    bool (*readDrawingBounds)(float* minX, float* minY, float* maxX, float* maxY);
};

EditorHooks* GetEditorHooks();

// Object kinds the engine appends, and the coordinate form of points in drawing units.
inline constexpr int kNewObjectPolyCurve = 8;
inline constexpr int kNewObjectText = 12;
inline constexpr int kNewObjectDrawingUnits = 1;

// Edit operations the engine runs.
inline constexpr int kEditDeselect = 4;
inline constexpr int kEditGroupAll = 8;
inline constexpr int kEditSelectionGone = 21;
inline constexpr int kEditUpdateHeaderBounds = 25;
// Scroll code that recomputes the ranges and centres the page.
inline constexpr int kScrollRecompute = 0x10000;
