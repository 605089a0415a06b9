// The four drawing functions every control's paint code is built from. A null hdc means the
// window's own DC (GetDC), released afterwards. Coordinates are client pixels.
#pragma once

#include "platform/win32.h"

// Fills w x h pixels at (left, top) with fillColor (0 = background, negative = no fill) and draws
// text in it with textColor and style (toolkit_settings.h bits): a word-wrapped block for
// kTextWordWrap, else one line, vertically centred, left (moved by inset), centred (moved by
// inset) or right-aligned (ending one pixel inside, moved down by inset only). The text is
// clipped one pixel inside the right and bottom edge. Nothing is drawn for a hidden window. The
// DC's state (font, colours, clip, pen, brush) is restored afterwards.
void DrawBoxedText(HWND hwnd, HDC hdc, int left, int top, int w, int h, int fillColor,
                   int textColor, int style, const char* text, int inset);

// A one-pixel frame around the pixels left ... right, top ... bottom (inclusive): colorA on the
// left and top edges, colorB on the bottom and right ones (both bottom corners and the top right
// one). Equal colours give a plain outline. Dark over light (2, 5) looks sunken, light over dark
// (5, 2 or 3, 1) raised.
void DrawBevelFrame(HWND hwnd, HDC hdc, int left, int top, int right, int bottom, int colorA,
                    int colorB);

// Fills the w x h pixels from (left, top) with the brush of color (0 = background).
void FillUiRect(HWND hwnd, HDC hdc, int left, int top, int w, int h, int color);

// The dotted XOR focus rectangle; drawing it twice removes it.
void DrawFocusFrame(HWND hwnd, HDC hdc, int left, int top, int right, int bottom);
