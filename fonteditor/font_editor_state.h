// What the font editor holds besides its controls: the view of the em square, the font, the four
// glyph buffers, the editing mode and the neighbourhood of the selected point. The em-square
// view, the glyph operations and the TrueType import work on this record; the editor window
// owns it.
#pragma once

#include <cstdint>

struct LoadedFont;

inline constexpr int kGlyphBufferBytes = 12288;
inline constexpr int kGlyphBufferWords = kGlyphBufferBytes / 2;
// Shift- and Alt-clicks grow the glyph by at most 14 bytes.
inline constexpr int kGlyphGrowthLimit = 12273;
inline constexpr int kEmSquareUnits = 2048;

struct EditorView {
    std::int16_t zoom = 0;
    std::int16_t span = 2048;     // font units across the pane
    std::int16_t cellPixels = 3;  // pixels of one cell
    std::int16_t cells = 128;     // cells across the pane
    std::int16_t labelStep = 256; // font units between two ruler labels
    std::int16_t character = 65;
    std::int16_t xScroll = 0; // font units at the pane's left edge
    std::int16_t yScroll = 0; // font units at the pane's bottom edge
    std::int16_t paneLeft = 0;
    std::int16_t paneBottom = 383;
    std::int16_t paneRight = 383;
    std::int16_t paneTop = 0;
    std::int16_t modified = 0;
    std::int16_t mouseX = 0; // last mouse position, pane pixels
    std::int16_t mouseY = 0;
    std::int16_t hScrollPos = 0;
    std::int16_t hScrollMax = 0;
    std::int16_t vScrollPos = 0;
    std::int16_t vScrollMax = 0;
};

// GlyphRecord words and the length in bytes.
struct GlyphBuffer {
    std::int16_t words[kGlyphBufferWords];
    std::int32_t length;
};

// The glyph and the character's values at the time of the snapshot.
struct UndoSnapshot {
    GlyphBuffer glyph;
    std::int16_t advance;
    std::int16_t boxWidth;
    std::int16_t boxHeight;
    std::int16_t xOffset;
    std::int16_t yOffset;
};

enum EditMode : std::int16_t {
    EditModeNone = 0,
    EditModePoints = 509,
    EditModeDeleteSubPath = 516,
    EditModeReverseSubPath = 517,
    EditModeManualHint = 521,
};

enum EditState : std::int16_t {
    EditStateIdle = 0,
    EditStateEditing = 1,  // the edit buffer holds the glyph
    EditStateDragging = 2, // a point follows the mouse while the left button is down
};

inline constexpr std::int16_t kEmptySlot = -32767;

// The selected point and the two segments around it, in editor coordinates: 1 start of the
// segment holding the selection, 2 and 3 its control points, 4 its end (the point itself when
// on-curve), 5 and 6 the control points of the following segment, 7 its end. Slot 0 is unused.
struct PointNeighbourhood {
    std::int16_t x[8];
    std::int16_t y[8];
    std::int32_t word[8];  // word index of each slot's pair in the edit buffer, -1 for none
    std::int16_t selected; // 2, 3 or 4; 0 when nothing is selected
    std::int16_t kindIn;   // GlyphRecordLines, GlyphRecordCurves or 0
    std::int16_t kindOut;
    std::int16_t hx; // the glyph's anchor, or zeros
    std::int16_t hy;
};

struct FontEditorState {
    EditorView view;
    LoadedFont* font = nullptr; // owned; SeparateGlyphs always set
    GlyphBuffer edit{};
    UndoSnapshot undo{};
    GlyphBuffer clipboard{};
    GlyphBuffer scratch{};
    std::int16_t editMode = EditModeNone;
    std::int16_t editState = EditStateIdle;
    std::int16_t guard = 0; // non-zero while the editor writes into its own fields
    PointNeighbourhood neighbourhood{};
};
