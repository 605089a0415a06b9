// The operations of the font editor that change glyphs: a glyph into a work buffer and back into
// the font with validation and normal form, point editing with the mouse (select and drag,
// insert, delete, a straight segment into a curve), hint anchors, deleting and reversing
// contours, and scaling the whole font. Points are taken and given in editor coordinates.
#pragma once

#include "fonteditor/font_editor_state.h"

#include <cstdint>

struct LoadedFont;

inline constexpr int kStoreNoFont = -1;
inline constexpr int kStoreInvalid = 12;
inline constexpr int kStoreNoMemory = 9;

// Copies glyph c into the buffer (zeroed first) and returns its length in bytes; withSnapshot
// also takes the undo snapshot. 0 (snapshot untouched) when the glyph is missing or too long.
int LoadGlyphToBuffer(FontEditorState& state, GlyphBuffer& buffer, int c, bool withSnapshot);

// Stores lengthBytes of glyph words as character c of the font: drops empty records, merges
// adjacent records of one kind, computes the box, shifts an unanchored glyph to start at 0
// (moving the shift into the offsets). The words are rewritten and *lengthBytes is the new
// length. 0 stored or removed (no data or no pair), kStoreInvalid after the message of a record
// that runs past the data or has an unknown kind (the glyph unchanged), kStoreNoMemory (the
// glyph removed), kStoreNoFont without a font that keeps its glyphs apart.
int StoreGlyphInFont(LoadedFont* font, std::int16_t* words, int* lengthBytes, int c);
// The same for the editor's font from one of its buffers (whose length follows).
int StoreGlyph(FontEditorState& state, GlyphBuffer& buffer, int lengthBytes, int c);

// A left click in point editing at editor position (X, Y) with the modifier keys held (0x3
// Shift, 0x4 Ctrl, 0x8 Alt): selects, inserts or deletes as the keys say and fills the
// neighbourhood of the selected point. Only in EditStateEditing; true when a point was selected
// or the glyph changed (EditStateDragging follows).
bool EditPoints(FontEditorState& state, int modifiers, int X, int Y);
// Moves the selected point (and the handles of an on-curve point) to (X, Y) in the edit buffer.
void MovePoint(FontEditorState& state, int X, int Y);

// Anchors: 519 every character (the undo snapshot forgotten), 520 the current one at the middle
// of its box, 521 the current one at the editor position (X, Y).
void SetHint(FontEditorState& state, int mode, int X, int Y);
// Removes the anchors of character c (522) or of every character (523).
void DeleteHint(FontEditorState& state, GlyphBuffer& buffer, int c, int mode);

// The contour under the click at (X, Y) of the current character removed or reversed in the
// font; false (after a beep) when nothing changed.
bool DeleteSubPath(FontEditorState& state, int X, int Y);
bool ReverseSubPath(FontEditorState& state, int X, int Y);

// Scales every metric, table and glyph by answer / unitsPerEm (answer taken as 16 ... 2048);
// unitsPerEm keeps its value. false (after a beep) for a font whose unitsPerEm is not above 0.
bool ScaleFont(FontEditorState& state, int answer);
