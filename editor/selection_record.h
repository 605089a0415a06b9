// The record of the selected object: the QEK lines that make it up, its handles and points in
// canvas pixels, its kind; and the entries of the multiple selection, each a copy of an object's
// graphics state and of its record, kept in the document's selection list.
#pragma once

#include "base/line_list.h"
#include "engine/drawing_context.h"

#include <cstdint>

inline constexpr int kHandleCount = 10;

// Handle positions in the object's frame (frame width w, height h).
enum HandleIndex : int {
    HandleCentre = 0,
    HandleCorner1 = 1, // (0, h)
    HandleCorner2 = 2, // (w, h)
    HandleCorner3 = 3, // (0, 0), the frame origin
    HandleCorner4 = 4, // (w, 0)
    HandleEdgeRight = 5,
    HandleEdgeTop = 6,
    HandleEdgeLeft = 7,
    HandleEdgeBottom = 8,
    HandleRotation = 9,
};

// Handle kind bits.
inline constexpr std::uint16_t kHandleKindHidden = 0x01;
inline constexpr std::uint16_t kHandleKindResize = 0x02;
inline constexpr std::uint16_t kHandleKindRotation = 0x04;
inline constexpr std::uint16_t kHandleKindMove = 0x08;
inline constexpr std::uint16_t kHandleKindFrame = 0x10;
inline constexpr std::uint16_t kHandleKindDiamond = 0x1000;
inline constexpr std::uint16_t kHandleKindOutline = 0x2000;

enum SelectionMode : std::int16_t {
    SelectionNone = 0,
    SelectionFrame = 1,
    SelectionPoints = 2,
};

// The point array holds 4096 points of two 32-bit canvas coordinates.
inline constexpr int kSelectionPointCount = 4096;
inline constexpr float kNoBoundsYet = -77777.0f;

struct SelectionRecord {
    TextLine* headerBRectLine;
    TextLine* headerDesc1Line;
    TextLine* headerDesc2Line;
    TextLine* headerEohLine;
    TextLine* boundingBoxLine;
    TextLine* callLine;
    TextLine* chartLine;
    TextLine* fontLine;
    TextLine* frameLine;
    TextLine* gxSetLine;
    TextLine* imageLine;
    TextLine* invertXLine;
    TextLine* invertYLine;
    TextLine* firstMoveToLine;
    TextLine* endLine;
    TextLine* rotateLine;
    TextLine* startLine;
    TextLine* scaleLine;
    TextLine* textPathLine;
    TextLine* translateLine;
    std::int32_t* points; // x, y pairs
    std::int16_t mode;
    std::int16_t kind;
    TextLine* locatedLine;
    std::int16_t prevOpcode;
    std::int16_t nextOpcode;
    char text[256];
    std::int16_t subkind;
    char fileName[260];
    TextLine* smartBlockLine;
    TextLine* smartBlockEndLine;
    TextLine* styleBlockLine;
    TextLine* styleBlockEndLine;
    TextLine* dataBlockLine;
    TextLine* dataBlockEndLine;
    std::int32_t handleX[kHandleCount];
    std::int32_t handleY[kHandleCount];
    std::uint16_t handleKind[kHandleCount];
    std::int32_t radiusX;
    std::int32_t radiusY;
    std::int16_t arcStart;
    std::int16_t arcSweep;
    float scaleX;
    float scaleY;
    float textDescent;
    float textAscent;
    float boundsMinX;
    float boundsMinY;
    float boundsMaxX;
    float boundsMaxY;
    std::int16_t pointCount;
    std::int16_t currentPoint;
    std::int16_t pathClosed;
};

// One object of the multiple selection: the state the locator left for it, and its record.
struct SelectionEntry {
    GraphicsState state;
    SelectionRecord record;
};

// The pick tolerance in pixels and the rectangle of the last marquee drag.
struct MarqueeRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};
std::int16_t& PickTolerance();
MarqueeRect& TheMarqueeRect();

// The editor's one selection record, linked to the document at start-up.
SelectionRecord* EditorSelectionRecord();
void InstallSelectionRecord();

// Point i of the record's point array.
inline std::int32_t& PointX(SelectionRecord* r, int i) {
    return r->points[2 * i];
}
inline std::int32_t& PointY(SelectionRecord* r, int i) {
    return r->points[2 * i + 1];
}

// The entry of the selection list that stands for the record's object, or null.
TextLine* FindSelectionEntry(DrawingContext* context, const SelectionRecord* record);
SelectionEntry* EntryOf(TextLine* line);
// Removes the object's entry when it is in the list, else appends a copy of the context's state
// and of the record; the same call thus toggles the object in or out of the selection.
void ReenterSelectionEntry(DrawingContext* context, SelectionRecord* record);
// Makes the entry the current object: its state into the context, its record into the record.
void TakeSelectionEntry(DrawingContext* context, SelectionRecord* record, const TextLine* line);
int CountSelectionEntries(const DrawingContext* context);
// Clears the record's object line fields (the header fields stay).
void ClearRecordLines(SelectionRecord* record);
// Every line field that names the old line names the new one instead (a rewritten line may have
// moved to a new node).
void RetargetRecordLines(SelectionRecord* record, const TextLine* old, TextLine* now);
