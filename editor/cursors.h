// The program's cursors and the crosshair. The cursor shown over the canvas follows the current
// tool and, for the Select tool, what lies under the pointer: a handle, the rotation mark, a path
// node or control point of the selected object. The crosshair is a pair of inverted lines
// across the canvas (and marks on the rulers) that follows the pointer.
#pragma once

#include "platform/win32.h"

// Cursor ids.
inline constexpr int kCursorSelectTool = 26;
inline constexpr int kCursorZoomTool = 40;
inline constexpr int kCursorFirstTool = 90;
inline constexpr int kCursorLastTool = 102;
inline constexpr int kCursorMove = 400;
inline constexpr int kCursorResize = 401;
inline constexpr int kCursorRotate = 402;
inline constexpr int kCursorControlPoint = 403;
inline constexpr int kCursorNode = 404;
inline constexpr int kCursorArrow = 500;
inline constexpr int kCursorCross = 501;
inline constexpr int kCursorWaitId = 502;

inline constexpr int kNoCrosshair = -7777;

// Loads the 23 cursors once; a second call does nothing.
void LoadCursors(HINSTANCE instance);
// Destroys the program's own cursors (only when they were loaded).
void DestroyCursors();
// The cursor id that id chooses with the pointer at the canvas point (x, y).
int ChooseCursorId(int id, int x, int y);
// Erases the crosshair; for id > 0 shows the cursor id chooses at the pointer and draws the
// crosshair there again (not for the wait cursor). Returns the cursor that was current before
// (null for id <= 0).
HCURSOR SetCursorById(int id);

void DrawCrosshair(int x, int y);
void EraseCrosshair();
// The position of the drawn crosshair; x is kNoCrosshair when none is drawn.
POINT GetCrosshairPosition();
