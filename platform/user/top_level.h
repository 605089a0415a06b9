// What a top-level window is to the back end: its kind, whether the desktop frames it, and the
// content rectangle its buffer covers. The frame and caption of a decorated window are virtual
// (the desktop draws them); everything else, menu bar and borders included, is ours.
#pragma once

#include "platform/backend/backend.h"
#include "platform/gdi/surface.h"
#include "platform/user/window.h"

namespace platform {

struct TopLevelState {
    TopLevelKind kind = TopLevelKind::Normal;
    bool decorated = false;
    bool shownInBackend = false;
    std::shared_ptr<Surface> surface; // the pixels of the content rectangle
};

bool IsDecoratedStyle(DWORD style);
TopLevelKind KindOfTopLevel(const Window* w);

// The virtual part of a decorated window's rectangle (frame and caption), as insets.
RECT DecorationInsets(const Window* w);
// The content rectangle in screen coordinates (the whole window for undecorated ones).
RECT ContentRect(const Window* w);

// While an object of this class lives, changes come from the desktop itself (the user moved or
// minimised a window): they are not told back to the back end, unless the program changes the
// outcome (a minimum size).
class DesktopChangeScope {
public:
    DesktopChangeScope();
    ~DesktopChangeScope();
    DesktopChangeScope(const DesktopChangeScope&) = delete;
    DesktopChangeScope& operator=(const DesktopChangeScope&) = delete;

private:
    bool previous_;
};
bool DesktopChangeInProgress();

void CreateInBackend(Window* w);
void DestroyInBackend(Window* w);
void PlaceInBackend(Window* w);
// Tells the back end the window's place unless the desktop itself made this very change.
void PlaceInBackendUnlessDesktop(Window* w, const RECT& requested);
void ShowInBackend(Window* w, bool visible, bool activate);
void TitleInBackend(Window* w);

} // namespace platform
