/*
 * Shows a scene and its cels as horizontal bars and turns drags of the bar ends into new start
 * frames and lengths. ComputeRows converts frames to pixels; drawing, HitTest and Drag then work
 * from the shared barX, barWidth and pixelsPerFrame, so it has to run before they are used. A left
 * press lets HitTest pick dragRow and the bar end; mouse moves then call Drag, which writes to the
 * scene's cel, redraws its row and tells the parent, until the release ends the drag.
 */
#include "movies/time_line.h"

#include "base/numbers.h"
#include "engine/app_settings.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_drawing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kNear = 3;

// Three one-pixel lines make a bar three pixels thick. LineTo leaves out its end point, hence x2 +
// 1. The old pen goes back into the DC first, because a pen must not be deleted while selected.
void SolidLine(HDC dc, int x1, int x2, int y, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    for (int dy = -1; dy <= 1; ++dy) {
        MoveToEx(dc, x1, y + dy, nullptr);
        LineTo(dc, x2 + 1, y + dy);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

} // namespace

// The scene pointer is kept and Drag writes through it, so the scene must outlive the control. The
// editable cel has to point into the scene's own cels, since ComputeRows compares addresses.
XTimeLine::XTimeLine(WindowBase* parentObject, const char* title, int controlId, int leftEdge,
                     int topEdge, int width, int height, Scene* timeScene, Cel* editable,
                     std::int16_t current)
    : XLibControl(parentObject, title, controlId, leftEdge, topEdge, width, height),
      scene(timeScene), editableCel(editable), currentCel(current) {
    style = WS_CHILD | WS_VISIBLE;
    right = static_cast<std::int16_t>(width - 11);
    bottom = static_cast<std::int16_t>(height - 11);
    rowPitch = static_cast<std::int16_t>((height - 24) / 10);
}

void XTimeLine::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XTimeLine";
    windowClass->hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass->hCursor = LoadCursorA(nullptr, IDC_ARROW);
}

void XTimeLine::OnCreated() {
    FollowSize();
    ComputeRows();
}

// Fits the scale to the client area: a width of 421 gives right = 410 and, with left = 11, a scale
// of 400 pixels; a height of 224 gives a row pitch of 20. The bars follow at the next ComputeRows.
void XTimeLine::FollowSize() {
    RECT client{};
    GetClientRect(hwnd, &client);
    right = static_cast<std::int16_t>(client.right - 11);
    bottom = static_cast<std::int16_t>(client.bottom - 11);
    rowPitch = static_cast<std::int16_t>((client.bottom - 24) / 10);
}

void XTimeLine::ComputeRows() {
    std::fill(std::begin(barX), std::end(barX), 0);
    std::fill(std::begin(barWidth), std::end(barWidth), 0);
    std::fill(std::begin(barColour), std::end(barColour), 0u);
    pixelsPerFrame = 0.0f;
    // Without frames every width and the scale stay 0, so HitTest finds no handle and Drag returns
    // at once.
    if (!scene || scene->frames <= 0) return;
    barX[0] = left;
    barWidth[0] = static_cast<std::int16_t>(ScaleWidth());
    barColour[0] = kTimeLineScaleColour;
    pixelsPerFrame = static_cast<float>(ScaleWidth()) / static_cast<float>(scene->frames);
    for (int row = 1; row < kTimeLineRows; ++row) {
        const Cel& cel = scene->cels[row - 1];
        if (cel.frames <= 0) continue;
        // With 400 pixels for 100 frames the scale is 4: a cel from frame 10 over 20 frames starts
        // at 11 + 40 = 51 and is 80 wide.
        barX[row] = static_cast<std::int16_t>(
            left + RoundToShort(static_cast<float>(cel.startFrame) * pixelsPerFrame));
        barWidth[row] = RoundToShort(static_cast<float>(cel.frames) * pixelsPerFrame);
        // The colour also decides what can be dragged, as HitTest takes handles only from bars in
        // the editable colour. With no editable cel set, every filled row gets it.
        barColour[row] =
            editableCel && editableCel != &cel ? kTimeLineFixedColour : kTimeLineEditableColour;
    }
}

void XTimeLine::Paint(HDC dc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    DrawBevelFrame(hwnd, dc, 0, 0, client.right - 1, client.bottom - 1, 5, 2);
    DrawBevelFrame(hwnd, dc, 1, 1, client.right - 2, client.bottom - 2, 3, 1);
    ComputeRows();
    if (scene && scene->frames > 0)
        for (int row = 0; row < kTimeLineRows; ++row) DrawRow(dc, row, 0);
    DrawBoxedText(hwnd, dc, 8, 2, 240, 18, -1, 0, 0, "Time Line : (Right Click for Information)",
                  0);
    char text[32];
    std::snprintf(text, sizeof text, "%d Frames", scene ? scene->frames : 0);
    DrawBoxedText(hwnd, dc, client.right - 120, 2, 100, 18, -1, 0, kTextRight, text, 0);
}

// Draws from the values of the last ComputeRows and does not refresh them. With a null dc it
// borrows the window's own.
void XTimeLine::DrawRow(HDC dc, int row, int frame) {
    if (row < 0 || row >= kTimeLineRows || rowPitch <= 0) return;
    const bool own = dc == nullptr;
    if (own) dc = GetDC(hwnd);
    const int y = RowY(row);
    const int saved = SaveDC(dc);
    int marker = -1;
    if (row == 0 && frame > 0) {
        // At 4 pixels per frame, frame 26 puts the marker at 11 + 104 = 115 and the clip from 91
        // to 139, which also covers the previous frame's marker 4 pixels away.
        marker = std::min<int>(left + RoundToShort(static_cast<float>(frame) * pixelsPerFrame),
                               right - 11);
        // Only the surroundings of the play position are drawn again.
        IntersectClipRect(dc, std::max(0, marker - 24), 0, marker + 24, y + 6);
        FillUiRect(hwnd, dc, std::max(0, marker - 24), y - 3, 48, 7, 0);
    }
    DrawBevelFrame(hwnd, dc, left, y - 1, right, y + 1, 2, 5);
    if (barWidth[row] > 0) {
        const int start = std::clamp<int>(barX[row], left, right);
        const int end = std::clamp<int>(barX[row] + barWidth[row], left, right);
        SolidLine(dc, start, end, y, barColour[row]);
        DrawBevelFrame(hwnd, dc, start - 2, y - 2, start + 2, y + 2, 5, 2);
        DrawBevelFrame(hwnd, dc, end - 2, y - 2, end + 2, y + 2, 5, 2);
    }
    if (marker >= 0) {
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        const RECT box{marker - 2, y - 2, marker + 3, y + 3};
        FillRect(dc, &box, brush);
        DeleteObject(brush);
        // The clip must go before the text is drawn, since the label sits in the middle of the
        // window and not around the marker.
        RestoreDC(dc, saved);
        char text[32];
        std::snprintf(text, sizeof text, "Frame %d", frame - 1);
        RECT client{};
        GetClientRect(hwnd, &client);
        DrawBoxedText(hwnd, dc, client.right / 2 - 50, 2, 100, 18, 0, 0, kTextCentred, text, 0);
    } else {
        RestoreDC(dc, saved);
    }
    if (own) ReleaseDC(hwnd, dc);
}

// The pointer is asked for directly because WM_SETCURSOR brings no position. The start handle is
// tested before the end handle, so on a very short bar the start wins. Row results are offset by
// one so that row 0 differs from a miss.
int XTimeLine::HitTest() {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(hwnd, &p);
    ComputeRows();
    for (int row = 0; row < kTimeLineRows; ++row) {
        if (barWidth[row] <= 0 || barColour[row] != kTimeLineEditableColour) continue;
        if (std::abs(p.y - RowY(row)) > kNear) continue;
        if (std::abs(p.x - barX[row]) <= kNear) {
            dragRow = static_cast<std::int16_t>(row);
            return 1;
        }
        if (std::abs(p.x - (barX[row] + barWidth[row])) <= kNear) {
            dragRow = static_cast<std::int16_t>(row);
            return 2;
        }
    }
    for (int row = 0; row < kTimeLineRows; ++row)
        if (std::abs(p.y - RowY(row)) <= kNear) return -(row + 1);
    return 0;
}

// Turns x back into a frame: 51 gives 40 / 400 * 100 = 10. At the right edge the result is 99.75,
// and the cap keeps the label at 99 or below.
void XTimeLine::ShowFrameUnderPointer(HDC dc, int x) {
    if (!scene || scene->frames <= 0 || x < left || x > right) return;
    const int frame = std::max(0, std::min<int>(RoundToShort(static_cast<float>(x - left) /
                                                             static_cast<float>(ScaleWidth()) *
                                                             static_cast<float>(scene->frames)),
                                                scene->frames - 1));
    char text[32];
    std::snprintf(text, sizeof text, "Frame %d", frame);
    RECT client{};
    GetClientRect(hwnd, &client);
    DrawBoxedText(hwnd, dc, client.right / 2 - 50, 2, 100, 18, 0, 0, kTextCentred, text, 0);
}

// Moving the start keeps the length, and moving the end keeps the start. With the scale at 4, a
// start dragged to x = 71 becomes frame 60 / 4 = 15. Row 0 is refused because it has no cel.
void XTimeLine::Drag(int x) {
    if (dragRow < 1 || dragRow >= kTimeLineRows || pixelsPerFrame <= 0.0f) return;
    Cel& cel = scene->cels[dragRow - 1];
    const int last = left + ScaleWidth() - 1;
    if (drag == 1) {
        barX[dragRow] = static_cast<std::int16_t>(std::max<int>(left, std::min(x, last)));
        cel.startFrame = RoundToShort(static_cast<float>(barX[dragRow] - left) / pixelsPerFrame);
    } else {
        barWidth[dragRow] = static_cast<std::int16_t>(
            std::max<int>(barX[dragRow] + 1, std::min(x, last)) - barX[dragRow]);
        // A cel keeps at least one frame: one of none would be an empty slot, dropped on save.
        cel.frames = std::max<std::int16_t>(
            1, RoundToShort(static_cast<float>(barWidth[dragRow]) / pixelsPerFrame));
    }
    HDC dc = GetDC(hwnd);
    // The wiped band reaches 4 pixels beyond the scale on both sides because the handles stick out
    // by 2.
    FillUiRect(hwnd, dc, left - 4, RowY(dragRow) - 3, ScaleWidth() + 8, 7, 0);
    DrawRow(dc, dragRow, 0);
    ReleaseDC(hwnd, dc);
    SendToParent(MsgTimeLineChanged, static_cast<WPARAM>(id), dragRow);
}

void XTimeLine::ShowSummary() {
    if (!scene) return;
    char line[256];
    std::snprintf(line, sizeof line, "Scene:\n\t%d Frames : %s\nCels:\t\tStart\tFrames\tName\n",
                  scene->frames, scene->description);
    std::string text = line;
    for (int c = 0; c < kSceneCels; ++c) {
        const Cel& cel = scene->cels[c];
        if (cel.frames <= 0) continue;
        std::snprintf(line, sizeof line, "\t%d :\t%d\t%d\t%s\t\n", c + 1, cel.startFrame,
                      cel.startFrame + cel.frames, cel.description);
        text += line;
    }
    MessageBoxA(hwnd, text.c_str(), GetSettings()->title, MB_OK | MB_ICONINFORMATION);
}

LRESULT XTimeLine::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Paint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_SETCURSOR:
        // HitTest changes dragRow, so it is skipped during a drag; otherwise the pointer could
        // move the drag to another row.
        SetCursor(LoadCursorA(nullptr, drag || HitTest() > 0 ? IDC_SIZEWE : IDC_ARROW));
        return 1;
    case WM_LBUTTONDOWN: {
        const int hit = HitTest();
        if (hit < 0) {
            PostMessageA(parent->hwnd, MsgTimeLineRowClicked, static_cast<WPARAM>(id), -hit - 1);
        } else if (hit > 0) {
            drag = static_cast<std::int16_t>(hit);
            SetCapture(window);
            // Holds the pointer on the row's line, one pixel high as the bottom is exclusive. An
            // end handle cannot go left of its bar's start.
            POINT from{hit == 1 ? left : barX[dragRow], RowY(dragRow)};
            POINT to{left + ScaleWidth(), RowY(dragRow) + 1};
            ClientToScreen(window, &from);
            ClientToScreen(window, &to);
            const RECT clip{from.x, from.y, to.x, to.y};
            ClipCursor(&clip);
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        // Signed, because a captured pointer can report positions left of the window.
        const int x = static_cast<short>(LOWORD(lParam));
        HDC dc = GetDC(window);
        ShowFrameUnderPointer(dc, x);
        ReleaseDC(window, dc);
        if (drag) Drag(x);
        return 0;
    }
    case WM_LBUTTONUP:
        if (drag) {
            ClipCursor(nullptr);
            ReleaseCapture();
            // Cleared before the notice, so the parent's handler finds no drag running.
            drag = 0;
            SendToParent(MsgTimeLineDragEnded, static_cast<WPARAM>(id), dragRow);
        }
        return 0;
    case WM_RBUTTONDOWN:
        ShowSummary();
        return 0;
    case WM_SIZE:
        FollowSize();
        return 0;
    default:
        break;
    }
    return XLibControl::HandleMessage(window, message, wParam, lParam);
}
