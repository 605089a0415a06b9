// The em-square pane of the font editor: the mapping between pane pixels and editor coordinates
// at eight zoom levels, the scroll ranges, the guide lines, the two rulers, the glyph with its
// control lines and point markers, and what a click on a point tells.
#pragma once

#include "fonteditor/font_editor_state.h"
#include "fonteditor/glyph_points.h"
#include "platform/win32.h"

inline constexpr int kEmSquareZoomLevels = 8;

// The cell of an editor position: inclusive pixel corners and the centre.
struct PaneCell {
    int left, top, right, bottom;
    int centreX, centreY;
};

// Font units per cell.
int UnitsPerCell(const EditorView& view);
// A pane pixel (clamped into the pane) to the editor coordinates of its cell's lower-left corner.
void WindowToFont(const EditorView& view, int px, int py, int* X, int* Y);
PaneCell FontToWindow(const EditorView& view, int X, int Y);
// Span, cell size, cell count and label step of the zoom level; the scrolls kept in range.
void SetZoomParameters(EditorView& view);
// The scroll bars' maxima and positions from the scrolls.
void SetScrollRanges(EditorView& view);
// One zoom level in or out, keeping the view's centre; false when already at the end.
bool StepZoom(EditorView& view, bool in);

// Clears the pane and draws the font's guide lines and the advance of character c.
void DrawGuideLines(const FontEditorState& state, HWND pane, int c);
// The guide lines, then the glyph words of the current character; slow pauses a tenth of a
// second before each point.
void DrawGlyph(const FontEditorState& state, HWND pane, const std::int16_t* words, int lengthBytes,
               bool slow);
// The selected point's cells and segments in XOR (drawn again, they vanish).
void DrawRubberBand(const FontEditorState& state, HWND pane);
// The rulers on the owner-drawn panels' device contexts.
void DrawHorizontalRuler(const EditorView& view, HDC dc, int width, int height);
void DrawVerticalRuler(const EditorView& view, HDC dc, int width, int height);

// The point of the glyph in the cell at (X, Y): its index in points and its exact position in
// X, Y; -1 after a beep when no point lies there.
int FindPointAt(const FontEditorState& state, const std::vector<GlyphPoint>& points, int* X,
                int* Y);

// The texts of the point-information fields (3015-3024) for a click at a pane pixel.
inline constexpr int kPointInfoFields = 10;
struct PointInfoTexts {
    char text[kPointInfoFields][32];
};
// kindTexts: move point, line point, curve end point, curve control point. Returns the index of
// the point clicked, or -1 (after a beep) with only the clicked position filled in.
int ComputePointInfo(const FontEditorState& state, const std::int16_t* words, int lengthBytes,
                     int px, int py, const char* const kindTexts[4], PointInfoTexts* out);
