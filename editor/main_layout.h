// Where the main window puts its children: the tool bar, status bar, rulers, scroll bars and
// canvas by the four option bits that show them, and the place and size of a floating tool
// window from its button count and its saved rectangle.
#pragma once

#include "engine/app_settings.h"
#include "platform/win32.h"

#include <cstdint>

struct ChildPlace {
    bool shown;
    int x, y, w, h;
};

struct MainLayout {
    ChildPlace toolBar;
    ChildPlace statusBar;
    ChildPlace verticalScrollBar;
    ChildPlace horizontalScrollBar;
    ChildPlace showPageButton;
    ChildPlace rulerCorner; // only moved: it keeps its size
    ChildPlace horizontalRuler;
    ChildPlace verticalRuler;
    ChildPlace canvas;
};

struct MainLayoutInput {
    int clientWidth;
    int clientHeight;
    std::uint32_t options;
    int toolBarHeight;
    int statusBarHeight;
    int rulerWidth;
    int scrollBarWidth;
    int screenWidth;
};

MainLayout ComputeMainLayout(const MainLayoutInput& in);

struct ToolWindowInput {
    int group;       // 131-134
    int buttonCount; // at least 1
    ToolWindowRect saved;
    RECT canvas; // the canvas's client area on the screen
    int screenWidth;
    int screenHeight;
    int buttonSize;
    int border;
    int gap;
    int halfCaption; // SM_CYCAPTION / 2
};

struct ToolWindowPlace {
    int columns;
    int rows;
    int left, top, width, height; // screen
};

// A saved rectangle with a width and a height is a saved place, wherever it lies (a window
// kept at the screen's left edge has left 0); one never recorded is all zeros.
bool HasSavedPlace(const ToolWindowRect& saved);
ToolWindowPlace ComputeToolWindowPlace(const ToolWindowInput& in);
