// The classic grey 3-D look the system controls share (raised buttons, sunken fields, arrows,
// the dithered scroll-bar shaft), the colours a control asks its parent for, and the
// notifications it sends.
#pragma once

#include "platform/win32.h"

namespace platform {

enum class ArrowDirection { Up, Down, Left, Right };

// A raised button: light and white top-left, black and dark grey bottom-right, face between;
// pressed, a flat dark grey frame around the face.
void DrawButtonFace(HDC dc, const RECT& r, bool pressed);
// The sunken two-pixel edge of a field (dark grey and black top-left, white and light grey
// bottom-right); r is the outer rectangle.
void DrawSunkenEdge(HDC dc, const RECT& r);
// A filled triangle centred in r; a disabled arrow is grey with a white shadow.
void DrawArrow(HDC dc, const RECT& r, ArrowDirection direction, bool enabled, int offset);
// The scroll-bar shaft: white and face grey in a checkerboard fixed to the window's pixels;
// pressed, black and dark grey.
void FillShaft(HDC dc, const RECT& r, bool pressed);

// Sends WM_CTLCOLOR* to the control's parent (for a drop-down list, the combo box's parent) and
// returns the brush to paint with; the parent may set the DC's text and background colours.
HBRUSH ControlColour(HWND control, UINT message, HDC dc);

// WM_COMMAND (id | code << 16, control) to the control's parent.
void NotifyParent(HWND control, int code);

} // namespace platform
