/*
 * Records what a dialog needs before its window exists: the template id, the isDialog mark, the
 * background, the centring wish and the edges of the sunken frames. Frames sit in four parallel
 * arrays that share one index, with frameCount as the next free slot. The base handler answers 0
 * to every message, so behaviour comes from a derived class that overrides it.
 */
#include "toolkit/dialog.h"

#include "toolkit/float_hint.h"

XLibDialog::XLibDialog(WindowBase* parentObject, int templateId, std::int16_t background,
                       std::int16_t centreOnScreen)
    : WindowBase(parentObject), backgroundColor(background), centre(centreOnScreen) {
    id = templateId;
    isDialog = 1;
}

XLibDialog::XLibDialog(HINSTANCE instanceHandle, HWND ownerHwnd, int templateId,
                       std::int16_t background, std::int16_t centreOnScreen)
    : WindowBase(instanceHandle, ownerHwnd), backgroundColor(background), centre(centreOnScreen) {
    id = templateId;
    isDialog = 1;
}

LRESULT XLibDialog::HandleMessage(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

void XLibDialog::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XLibDialog";
}

void XLibDialog::AddFrame(int left, int top, int width, int height) {
    if (frameCount >= kMaxDialogFrames) return;
    frameLeft[frameCount] = left;
    frameTop[frameCount] = top;
    frameRight[frameCount] = left + width;
    frameBottom[frameCount] = top + height;
    ++frameCount;
}

void XLibDialog::AddControlFrame(const WindowBase* control) {
    if (!control) return;
    // A control at (10, 20) sized 100 by 30 gives left 9, top 19, right 110 and bottom 50, since
    // the extra 1 in the size makes up for the shifted origin.
    AddFrame(control->x - 1, control->y - 1, control->w + 1, control->h + 1);
}

void XLibDialog::ShowHint(WindowBase* control, const char* text) {
    TrackSystemControlHint(&hintControl, hintText, control, text);
}
