// XDrawWin, the program's main window: it owns the main tool bar, the status bar, the floating
// tool windows, the rulers with their corner button, the scroll bars with the Show Page button,
// the canvas and the top-level movie, labels and font-editor windows; it lays them out from the
// option bits, keeps the recent files in its File menu, shows the information box and runs
// every command id through the command table.
#pragma once

#include "editor/drawing_tools.h"
#include "toolkit/xlib_window.h"

#include <cstdint>

class XDrawingWin;
class XLibTBarWin;
class XLibTButton;
class XLibBBarWin;
class ScrollBar;

constexpr int kMainBarSlots = 6; // 0 the main tool bar, 1-4 the tool windows of 131-134

// Ids of the main window's children.
constexpr int kHorizontalScrollBarId = 1001;
constexpr int kVerticalScrollBarId = 1002;
constexpr int kHorizontalRulerId = 1003;
constexpr int kVerticalRulerId = 1004;
constexpr int kStatusBarId = 1006;
constexpr int kMainToolBarId = 1007;
constexpr int kRulerCornerId = 118;
constexpr int kShowPageButtonId = 46;

class XDrawWin : public XLibWindow {
public:
    XDrawWin(HINSTANCE instanceHandle, HWND ownerHwnd, const char* windowTitle,
             const char* commandText, char** uiTexts);

    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    void PreCreate() override;
    int CanClose() override;

    // Command dispatch (command_dispatch.cpp).
    void HandleCommand(int id);
    void SetCurrentTool(int id);
    void UpdateCommandStates(int key);
    void UpdateMenuStates(HMENU menu);
    void ShowCommandHint(int id);

    void AddRecentFile(const char* folder, const char* name);
    void BuildRecentFileMenu();
    void CreateMainToolBar();
    void CreateStatusBar();
    // 0 done; -1 for an id outside 131-134, a group without buttons or a window that failed.
    int ToggleToolWindow(int id);
    void LayoutChildren(int show);
    void ShowInfoBox();
    int EditSelectionStyle();
    // "<program title> [<drawing name>]", or the untitled text; clears the title request.
    void UpdateTitle();
    // Shows or creates the top-level window of command 11, 30, 31 or 32; -1 when it cannot.
    int OpenTopLevelToolWindow(int id);
    void RepaintRulerCorner();

    // The window of a tool-window slot 0-5, or null.
    XLibBBarWin* Bar(int slot) const;

    char commandLine[260] = {};
    char** texts = nullptr;
    PolyObjectParams polyObjectParams{};
    WindowBase* bars[kMainBarSlots] = {};
    XLibTBarWin* statusBar = nullptr;
    WindowBase* fontEditorWindow = nullptr;
    WindowBase* clipArtWindow = nullptr;
    WindowBase* labelsWindow = nullptr;
    WindowBase* spareWindow = nullptr;
    WindowBase* movieWindow = nullptr;
    XLibTButton* rulerCorner = nullptr;
    XLibTButton* horizontalRuler = nullptr;
    XLibTButton* verticalRuler = nullptr;
    ScrollBar* verticalScrollBar = nullptr;
    ScrollBar* horizontalScrollBar = nullptr;
    XDrawingWin* canvas = nullptr;
    XLibTButton* showPageButton = nullptr;
    std::int16_t buttonSize = 24;
    std::int16_t toolBorder = 4;
    std::int16_t toolGap = 2;
    std::int16_t statusHeight = 20;
    std::int16_t scrollBarWidth = 16;
    std::int16_t rulerWidth = 24;

private:
    void PaintRulerCorner();
    void OnScroll(bool horizontal, WPARAM wParam);
    WindowBase** TopLevelSlot(int id);
    bool windowsRecorded_ = false; // SetAppWindows has run
};
