/*
 * Makes the top-level window that holds one XFontEditor panel. The constructor loads the interface
 * texts and builds the panel from them, OpenFontEditorWindow then calls Create, and HandleMessage
 * passes menu commands to the panel's own handler with the panel's window handle. The text table
 * belongs to the frame and the panel reads it through a plain pointer, so the table has to outlive
 * the panel.
 */
#include "fonteditor/font_edit_window.h"

#include "engine/app_settings.h"
#include "fonteditor/font_editor.h"

namespace {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;
constexpr std::uint32_t kFrameStyle = 0x96CF0000;
constexpr std::uint32_t kMaximized = 0x01000000;

} // namespace

XFontEditWin::XFontEditWin(HINSTANCE instanceHandle, HWND ownerHwnd, const char* windowTitle)
    : XLibWindow(instanceHandle, ownerHwnd, windowTitle),
      texts_(std::make_unique<UiTextTable<120, 4096>>()) {
    texts_->Load(GetSettings()->programFolder, "TSLYB.TXT", kFontEditorTextSection, false);
    // With 3-pixel dialog borders and a 19-pixel caption the panel becomes 794 x 575.
    const int width = kFrameWidth - 2 * GetSystemMetrics(SM_CXDLGFRAME);
    const int height =
        kFrameHeight - 2 * GetSystemMetrics(SM_CYDLGFRAME) - GetSystemMetrics(SM_CYCAPTION);
    editor_ = new XFontEditor(this, texts_->texts, width, height);
}

void XFontEditWin::PreCreate() {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    w = kFrameWidth;
    h = kFrameHeight;
    // On a 1024 x 768 screen this gives 112, 84.
    x = (screenWidth - w) / 2;
    y = (screenHeight - h) / 2;
    style = kFrameStyle | (screenWidth <= kFrameWidth ? kMaximized : 0);
}

void XFontEditWin::FillWindowClass(WNDCLASSA* wc) {
    XLibWindow::FillWindowClass(wc);
    wc->lpszClassName = "XFontEditWin";
    wc->hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    wc->hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc->hCursor = LoadCursorA(nullptr, IDC_CROSS);
}

void XFontEditWin::OnCreated() {
    SetMenu(kFontEditorMenu);
    SetWindowTextA(hwnd, (*texts_)[0]);
}

LRESULT XFontEditWin::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        // Nothing is painted here, but the region must be validated or Windows would keep sending
        // WM_PAINT.
        ValidateRect(window, nullptr);
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = 450;
        info->ptMinTrackSize.y = 300;
        return 0;
    }
    case WM_COMMAND:
        // The panel's own 504 posts this command here once its question about unsaved changes is
        // settled.
        if (LOWORD(wParam) == kFontEditorExit) {
            Destroy();
            return 0;
        }
        if (editor_ && editor_->hwnd)
            return editor_->HandleMessage(editor_->hwnd, message, wParam, lParam);
        return 0;
    default:
        return XLibWindow::HandleMessage(window, message, wParam, lParam);
    }
}

XFontEditWin* OpenFontEditorWindow(HINSTANCE instance, HWND owner) {
    auto* frame = new XFontEditWin(instance, owner, "");
    if (frame->Create() != 0) return nullptr;
    return frame;
}
