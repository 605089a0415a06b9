// The font editor's frame: an 800 x 600 window with the editor's menu and one editor panel
// filling its client area, to which it passes every command but Exit.
#pragma once

#include "base/ui_text_table.h"
#include "toolkit/xlib_window.h"

#include <memory>

class XFontEditor;

inline constexpr int kFontEditorTextSection = 340;
inline constexpr int kFontEditorMenu = 4;
inline constexpr int kFontEditorExit = 504;

class XFontEditWin : public XLibWindow {
public:
    XFontEditWin(HINSTANCE instanceHandle, HWND ownerHwnd, const char* windowTitle);
    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    void PreCreate() override;

    XFontEditor* Editor() const { return editor_; }

private:
    std::unique_ptr<UiTextTable<120, 4096>> texts_;
    XFontEditor* editor_ = nullptr;
};

// Creates the frame as a window of owner; null when it could not be made (no font, say).
XFontEditWin* OpenFontEditorWindow(HINSTANCE instance, HWND owner);
