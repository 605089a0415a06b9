/*
 * Works out window rectangles from sizes and option bits by arithmetic alone; no window is touched
 * here. The main layout gives the shown bars and rulers their room and leaves the rest of the
 * client area to the canvas. The tool window layout goes from button count or saved width to
 * columns, then to rows and size, and last to a place on the screen.
 */
#include "editor/main_layout.h"

#include <algorithm>

MainLayout ComputeMainLayout(const MainLayoutInput& in) {
    const int W = in.clientWidth;
    const int H = in.clientHeight;
    // A hidden part counts as 0, so the canvas formulas need no test of the options.
    const int T = (in.options & OptionToolBar) ? in.toolBarHeight : 0;
    const int S = (in.options & OptionStatusBar) ? in.statusBarHeight : 0;
    const int R = (in.options & OptionRulers) ? in.rulerWidth : 0;
    const int B = (in.options & OptionScrollBars) ? in.scrollBarWidth : 0;
    const int w = W - R - B;
    const int h = H - T - S - R - B;

    MainLayout l{};
    if (in.options & OptionStatusBar)
        l.statusBar = {true, 0, H - in.statusBarHeight, W, in.statusBarHeight};
    if (in.options & OptionToolBar) l.toolBar = {true, 0, 0, W, in.toolBarHeight};
    if (in.options & OptionScrollBars) {
        l.verticalScrollBar = {true, R + w, T + R, B, h};
        l.horizontalScrollBar = {true, R, T + R + h, w, B};
        l.showPageButton = {true, R + w, T + R + h, B, B};
    }
    if (in.options & OptionRulers) {
        l.rulerCorner = {true, 0, T, R, R};
        l.horizontalRuler = {true, R, T, in.screenWidth - R, R};
        l.verticalRuler = {true, 0, T + R, R, h};
    }
    l.canvas = {true, R, T + R, w, h};
    return l;
}

bool HasSavedPlace(const ToolWindowRect& saved) {
    return saved.width > 0 && saved.height > 0;
}

ToolWindowPlace ComputeToolWindowPlace(const ToolWindowInput& in) {
    ToolWindowPlace p{};
    const int count = std::max(1, in.buttonCount);
    const bool saved = HasSavedPlace(in.saved);
    // A width made below gives back its columns while the two borders are narrower than a button
    // and a gap: border 3, button 24, gap 2 and 3 columns make 82, and (82 + 2) / 26 is 3.
    if (!saved)
        p.columns = count > 13 ? 3 : 2;
    else
        p.columns =
            std::clamp((in.saved.width + in.gap) / (in.buttonSize + in.gap), 2, std::max(2, count));
    // Rounds up: 14 buttons in 3 columns take 5 rows.
    p.rows = (count + p.columns - 1) / p.columns;
    p.width = 2 * in.border + p.columns * in.buttonSize + (p.columns - 1) * in.gap;
    p.height = 2 * in.border + in.halfCaption + p.rows * in.buttonSize + (p.rows - 1) * in.gap;
    if (saved) {
        p.left = in.saved.left;
        p.top = in.saved.top;
    } else {
        const bool leftSide = in.group == 131 || in.group == 134;
        const bool upper = in.group == 131 || in.group == 132;
        p.left = leftSide ? in.canvas.left + 8 : in.canvas.right - 7 - p.width;
        p.top = in.canvas.top + (upper ? 8 : 220);
    }
    if (p.left < 0) p.left = 0;
    if (p.top < 0) p.top = 0;
    if (p.left + p.width > in.screenWidth) p.left = in.screenWidth - p.width;
    if (p.top + p.height > in.screenHeight) p.top = in.screenHeight - p.height;
    return p;
}
