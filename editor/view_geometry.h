// The view: the mapping between the page (inches, y up from the page's bottom edge) and the canvas
// (pixels, y down), the page frame drawn under the drawing, the two rulers and the snap guides
// they publish, scrolling in tenths of an inch and the zoom factor. The view's state lives in
// the settings record (zoom, scroll, page rectangle, guides).
#pragma once

#include <cstdint>

struct DrawingContext;

// Measuring units.
enum MeasuringUnit : std::int16_t {
    UnitInch = 0,
    UnitCentimetre = 1,
    UnitMillimetre = 2,
    UnitPica = 3,
    UnitPoint = 4,
};

inline constexpr int kZoomSteps = 13;
extern const float kZoomFactors[kZoomSteps];
inline constexpr float kMinZoom = 0.125f;
inline constexpr float kMaxZoom = 8.0f;

// Lengths between inches and the current measuring unit.
float UnitToInches(float x);
float InchesToUnit(float x);

// The page's horizontal and vertical extent in inches (the paper turned for landscape).
float GetPageExtentX();
float GetPageExtentY();

// The paper's edges in canvas pixels.
void GetPageCorners(std::int32_t* left, std::int32_t* top, std::int32_t* right,
                    std::int32_t* bottom);
// The margin rectangle (stored as the page rectangle), the page-mode tint and the page marks,
// drawn into the canvas context before the drawing.
void DrawPageFrame(DrawingContext* context);

// The tick layout of one ruler at a position in units; axisFactor is 1 for the horizontal ruler
// and the pixel aspect for the vertical one. A view without extent (no resolution or zoom)
// gives tickPixels 0 and no ticks.
struct RulerSpacing {
    int major;         // labelled step in units
    int half;          // subdivisions between half marks, 0 for none
    int subdivisions;  // ticks per unit
    int tickStep;      // every tickStep-th tick is drawn
    float tickPixels;  // pixels between ticks
    int firstValue;    // the labelled value at or before the ruler's start
    float firstOffset; // pixels from firstValue's tick to the ruler's start
};
RulerSpacing GetRulerSpacing(float position, float axisFactor);

void DrawHorizontalRuler();
void DrawVerticalRuler();
void DrawRulers();

// Scroll codes.
inline constexpr int kScrollSync = 0x1;
inline constexpr int kScrollThumb = 0x4;
inline constexpr int kScrollKeyboard = 0x8; // marks the keyboard's line-and-page codes
inline constexpr int kScrollHorizontalThumb = 0x10;
inline constexpr int kScrollVerticalThumb = 0x20;
inline constexpr int kScrollPageUp = 0x100;
inline constexpr int kScrollPageDown = 0x200;
inline constexpr int kScrollPageLeft = 0x400;
inline constexpr int kScrollPageRight = 0x800;
inline constexpr int kScrollLineUp = 0x1000;
inline constexpr int kScrollLineDown = 0x2000;
inline constexpr int kScrollLineLeft = 0x4000;
inline constexpr int kScrollLineRight = 0x8000;
inline constexpr int kScrollRecomputeView = 0x10000;
inline constexpr int kScrollQueryPosX = 0x100000;
inline constexpr int kScrollQueryPosY = 0x200000;
inline constexpr int kScrollQueryMaxX = 0x400000;
inline constexpr int kScrollQueryMaxY = 0x800000;

// Scroll commands, queries and recomputation; the queried value, else 0. Nothing happens while
// a scroll bar window is missing.
int ScrollView(int code, int position);

// Zoom codes.
inline constexpr int kZoomOneToOne = 0x1;
inline constexpr int kZoomFitPage = 0x2;
inline constexpr int kZoomToIndex = 0x4;
inline constexpr int kZoomRefresh = 0x10;
inline constexpr int kZoomToRectangle = 0x20;
inline constexpr int kZoomIn = 0x40;
inline constexpr int kZoomOut = 0x80;
inline constexpr int kZoomQueryIndex = 0x100;

// Zoom commands; 0, -1 when a zoom to a rectangle is refused, or the index for the query.
int ZoomView(int code, int index);

// The zoom that fits the page into the canvas with a quarter inch to spare on the tighter side,
// and the scroll origin that centres it. Never below the smallest zoom factor.
void ComputeFitPageZoom(float* originX, float* originY, float* zoom);
