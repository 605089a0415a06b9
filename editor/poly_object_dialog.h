// The settings of the PolyObject tool, with a live preview of the shape.
#pragma once

#include "platform/win32.h"

struct PolyObjectParams;

// The rules that tie the values to the shape: circles have 8 curved vertices, squares 4 straight
// ones, gears are straight, and a star whose second points sit inside the outline has an even
// vertex count. Also gives the vertex range the spinner allows (min, max, step).
void ApplyPolyObjectRules(PolyObjectParams* params, int* minVertices, int* maxVertices,
                          int* vertexStep);
// 0 on OK; -1 otherwise, with all five values put back.
int RunPolyObjectDialog(HWND owner, PolyObjectParams* params);
