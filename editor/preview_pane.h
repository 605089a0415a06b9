// Drawing into the owner-drawn preview panes of the dialogs: a plain-window drawing context on the
// pane, its inside (two pixels in) cleared with the dialog colour and clipped to.
#pragma once

#include "platform/win32.h"

#include <functional>

struct DrawingContext;

// Runs draw with the pane's context and client size; nothing when the context cannot be had.
void DrawInPreviewPane(
    HWND pane, const std::function<void(DrawingContext& context, int width, int height)>& draw);
