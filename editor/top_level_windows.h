// Makers of the top-level windows that the feature layers above the editor provide (the movie
// editor, the labels window, the font editor), by the command that opens them; each layer
// fills its own at start-up. A command without a maker beeps.
#pragma once

#include "platform/win32.h"

class WindowBase;

// Creates the window as a window of owner; null when it could not be made.
using TopLevelWindowMaker = WindowBase* (*)(HINSTANCE instance, HWND owner);

void SetTopLevelWindowMaker(int commandId, TopLevelWindowMaker maker);
// Null for a command without a maker.
TopLevelWindowMaker GetTopLevelWindowMaker(int commandId);
