/*
 * Carries the state of top-level window records over to the current back end. CreateInBackend
 * makes w->top and describes the window there; the later calls do nothing for a window without
 * that state, so child windows pass through harmlessly. One static flag, raised by
 * DesktopChangeScope, silences ShowInBackend entirely and PlaceInBackendUnlessDesktop when the
 * outcome equals the request.
 */
#include "platform/user/top_level.h"

#include "platform/user/window_class.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_paint.h"

namespace platform {
namespace {

bool& DesktopFlag() {
    static bool fromDesktop = false;
    return fromDesktop;
}

} // namespace

// The earlier value is kept so that scopes can nest: when an inner one ends, the flag stays true
// for the outer one.
DesktopChangeScope::DesktopChangeScope() : previous_(DesktopFlag()) {
    DesktopFlag() = true;
}
DesktopChangeScope::~DesktopChangeScope() {
    DesktopFlag() = previous_;
}
bool DesktopChangeInProgress() {
    return DesktopFlag();
}

bool IsDecoratedStyle(DWORD style) {
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be present. A plain
    // WS_BORDER window is undecorated.
    return (style & WS_CAPTION) == WS_CAPTION;
}

TopLevelKind KindOfTopLevel(const Window* w) {
    if (IsDecoratedStyle(w->style)) {
        if (w->isDialog) return TopLevelKind::Dialog;
        // Owned frames without minimise and maximise boxes (progress windows) behave as dialogs;
        // the editors' own frames are normal windows with task bar entries.
        if (w->owner && !(w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
            return TopLevelKind::Dialog;
        return TopLevelKind::Normal;
    }
    // The order matters: an undecorated window that is both disabled and topmost is a Tooltip, not
    // a Popup.
    if (w->style & WS_DISABLED) return TopLevelKind::Tooltip;
    if (w->exStyle & WS_EX_TOPMOST) return TopLevelKind::Popup;
    return TopLevelKind::Utility;
}

RECT DecorationInsets(const Window* w) {
    if (!w->top || !w->top->decorated) return {0, 0, 0, 0};
    // The menu bar is passed as false, so its height stays inside the content rectangle.
    RECT in = NonClientInsets(w->style, w->exStyle, false, w->isDialog);
    return in;
}

RECT ContentRect(const Window* w) {
    RECT in = DecorationInsets(w);
    return {w->rect.left + in.left, w->rect.top + in.top, w->rect.right - in.right,
            w->rect.bottom - in.bottom};
}

void CreateInBackend(Window* w) {
    w->top = std::make_unique<TopLevelState>();
    // Must be set before ContentRect below, which would otherwise take the whole frame as content.
    w->top->decorated = IsDecoratedStyle(w->style);
    w->top->kind = KindOfTopLevel(w);
    TopLevelDesc desc{};
    desc.hwnd = w->handle;
    desc.owner = w->owner ? w->owner->handle : nullptr;
    desc.kind = w->top->kind;
    desc.decorated = w->top->decorated;
    desc.topmost = w->topmost;
    desc.frame = w->rect;
    desc.content = ContentRect(w);
    desc.minTrack = {0, 0};
    desc.title = w->text;
    desc.icon = w->windowClass->icon;
    CurrentBackend().CreateTopLevel(desc);
    SizeSurface(w);
}

void DestroyInBackend(Window* w) {
    if (w->top) CurrentBackend().DestroyTopLevel(w->handle);
}

void PlaceInBackend(Window* w) {
    if (w->top) CurrentBackend().PlaceTopLevel(w->handle, w->rect, ContentRect(w));
}

void PlaceInBackendUnlessDesktop(Window* w, const RECT& requested) {
    bool asRequested = w->rect.left == requested.left && w->rect.top == requested.top &&
                       w->rect.right == requested.right && w->rect.bottom == requested.bottom;
    if (!DesktopChangeInProgress() || !asRequested) PlaceInBackend(w);
}

void ShowInBackend(Window* w, bool visible, bool activate) {
    if (!w->top || DesktopChangeInProgress()) return;
    if (visible && w->top->decorated && (w->style & WS_THICKFRAME)) {
        MINMAXINFO mmi = QueryMinMaxInfo(w);
        if (!IsAlive(w)) return;
        CurrentBackend().SetMinTrackSize(w->handle, {mmi.ptMinTrackSize.x, mmi.ptMinTrackSize.y});
    }
    // Tooltips and popups are shown without activation, even when the caller asks for it.
    bool canFocus = w->top->kind != TopLevelKind::Tooltip && w->top->kind != TopLevelKind::Popup;
    w->top->shownInBackend = visible;
    CurrentBackend().ShowTopLevel(w->handle, visible, activate && canFocus);
}

void TitleInBackend(Window* w) {
    if (w->top) CurrentBackend().SetTitle(w->handle, w->text);
}

} // namespace platform
