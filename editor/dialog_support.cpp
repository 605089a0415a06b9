/*
 * Holds the building blocks of the editor's dialogs: sizing, creating controls with fixed styles,
 * moving and showing them, and the message routing of EditorDialog. A derived dialog adds its
 * controls through the helpers and receives their commands and paint requests in OnCommand and
 * OnOwnerDraw. Messages not consumed there go on to XLibDialog.
 */
#include "editor/dialog_support.h"

#include "toolkit/toolkit_ids.h"
#include "toolkit/window_base.h"
#include "toolkit/window_registry.h"

void SetDialogClientSize(HWND dialog, int width, int height) {
    const int frameX = GetSystemMetrics(SM_CXDLGFRAME);
    const int frameY = GetSystemMetrics(SM_CYDLGFRAME);
    // With a frame of 3 and a caption of 23, a client area of 200 x 100 needs a window of 206 x
    // 129.
    SetWindowPos(dialog, nullptr, 0, 0, width + 2 * frameX,
                 height + 2 * frameY + GetSystemMetrics(SM_CYCAPTION),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

WindowBase* FindOwnerObject(HWND owner) {
    return owner ? FindWindowObject(owner) : nullptr;
}

XLibTButton* AddDialogLabel(WindowBase* dialog, const char* text, int left, int top, int width,
                            int height) {
    return new XLibTButton(dialog, text, 0, left, top, width, height, kTButtonLeft, 0, 0, 0);
}

XLibTButton* AddPushButton(WindowBase* dialog, const char* text, int controlId, int left, int top,
                           const char* hint) {
    auto* button =
        new XLibTButton(dialog, text, controlId, left, top, 64, 24,
                        kTButtonPush | kTButtonFrame | kTButtonCentred | kTButtonHasHint, 0, 0, 0);
    button->SetHint(hint);
    return button;
}

XLibTButton* AddOwnerDrawnPane(WindowBase* dialog, int controlId, int left, int top, int width,
                               int height, const char* hint) {
    auto* pane = new XLibTButton(dialog, "", controlId, left, top, width, height,
                                 kTButtonOwnerDraw | kTButtonHasHint, 0, 0, 0);
    pane->SetHint(hint);
    return pane;
}

XLibBButton* AddReservedButton(WindowBase* dialog, int controlId, int left, int top) {
    const int width = controlId == IdHints ? 24 : 64;
    return new XLibBButton(dialog, "", controlId, left, top, width, 24, kBButtonBitmap, 0, 0);
}

// Before the window exists the position goes into the object's fields; afterwards only the window
// moves and the fields keep their old values.
void MoveChild(WindowBase* child, int left, int top) {
    if (!child) return;
    if (child->hwnd)
        SetWindowPos(child->hwnd, nullptr, left, top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else {
        child->x = left;
        child->y = top;
    }
}

// Without a window the request is dropped, not remembered, so call this after the control has been
// created.
void ShowChild(WindowBase* child, bool visible) {
    if (child && child->hwnd) ShowWindow(child->hwnd, visible ? SW_SHOW : SW_HIDE);
}

LRESULT EditorDialog::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // A command that OnCommand declines falls through to the base class.
        if (OnCommand(LOWORD(wParam), HIWORD(wParam))) return 0;
        break;
    case MsgOwnerDraw:
        OnOwnerDraw(static_cast<int>(wParam));
        return 0;
    case WM_SETCURSOR:
        // For this message wParam is the window under the pointer and the high word of lParam the
        // mouse message, so clicks leave the hint alone.
        if (HIWORD(lParam) == WM_MOUSEMOVE) {
            const HWND over = reinterpret_cast<HWND>(wParam);
            WindowBase* control = nullptr;
            const char* hint = nullptr;
            for (const auto& [candidate, text] : hoverHints_)
                if (candidate->hwnd == over) {
                    control = candidate;
                    hint = text;
                    break;
                }
            // Over a control without a registered hint both arguments are null. The message still
            // reaches the base class afterwards.
            ShowHint(control, hint);
        }
        break;
    default:
        break;
    }
    return XLibDialog::HandleMessage(window, message, wParam, lParam);
}

// Stores both pointers without copying the text, so control and hint must stay valid while the
// dialog receives messages. If a control is added twice, its first hint is shown.
void EditorDialog::AddHoverHint(WindowBase* control, const char* hint) {
    hoverHints_.emplace_back(control, hint);
}
