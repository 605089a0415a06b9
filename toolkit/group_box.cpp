/*
 * Paints a group box in layers: the fill, an optional plain frame, then an etched, raised or
 * sunken frame, and the title last so that it lies on top. The flags choose the layers, and the
 * offset d moves the later ones inwards when the plain frame is present. Messages from
 * kFirstPrivateMessage up are passed to the parent, the rest to the system's default handling.
 */
#include "toolkit/group_box.h"

#include "base/strings.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_drawing.h"
#include "toolkit/ui_objects.h"

#include <cstring>

XLibGroup::XLibGroup(WindowBase* parentObject, const char* groupTitle, int controlId, int left,
                     int top, int width, int height, std::int16_t groupFlags,
                     std::int16_t background, std::int16_t groupTextStyle,
                     std::int16_t groupTextColor)
    : XLibControl(parentObject, groupTitle, controlId, left, top, width, height), flags(groupFlags),
      textStyle(groupTextStyle) {
    const ToolkitSettings& settings = GetToolkitSettings();
    backgroundColor = background ? background : settings.backgroundColor;
    textColor = groupTextColor ? groupTextColor : settings.textColor;
    style = WS_CHILD | WS_VISIBLE | WS_GROUP;
    // The blanks on both sides are painted with the title's opaque background and so leave a small
    // gap in the frame line next to the words.
    if ((flags & kGroupEtched) && groupTitle && groupTitle[0]) {
        title[0] = ' ';
        CopyString(title + 1, groupTitle, 61);
        std::strcat(title, " ");
    }
}

void XLibGroup::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XLibGroup";
}

void XLibGroup::Paint(HWND window) {
    // Repeated at each paint, so enabling the window from elsewhere lasts only until the next one.
    EnableWindow(window, FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (!(flags & kGroupNoFill)) FillUiRect(window, dc, 0, 0, w, h, backgroundColor);
    int d = 0;
    if (flags & kGroupPlainFrame) {
        DrawBevelFrame(window, dc, 0, 0, w - 1, h - 1, 0, 0);
        d = 1;
    }
    const bool hasTitle = !(flags & kGroupNoTitle) && title[0];
    if (flags & kGroupEtched) {
        // Lowers the frame's top edge towards the middle of the title: a textHeight of 15 gives 4.
        // Without a title the frame starts at the top.
        const int t = hasTitle ? (GetUiObjects().textHeight + 1) / 4 : 0;
        DrawBevelFrame(window, dc, d, d + t, w - d - 2, h - d - 2, 2, 2);
        // The second frame lies one pixel right and down of the first, which gives the etched
        // look. For a 100 by 50 box with d 0 and t 4 they run from (0, 4) to (98, 48) and from (1,
        // 5) to (99, 49).
        DrawBevelFrame(window, dc, d + 1, d + t + 1, w - d - 1, h - d - 1, 5, 5);
    } else if (flags & (kGroupRaised | kGroupSunken)) {
        if (flags & kGroupRaised) DrawBevelFrame(window, dc, d, d, w - d - 1, h - d - 1, 5, 2);
        if (flags & kGroupSunken) DrawBevelFrame(window, dc, d, d, w - d - 1, h - d - 1, 2, 5);
    } else {
        d = 0; // a plain frame alone leaves the title at (2, 0)
    }
    if (hasTitle) {
        const int length = static_cast<int>(std::strlen(title));
        // The font, colours and background mode chosen below are undone together by RestoreDC.
        const int saved = SaveDC(dc);
        SetMapMode(dc, MM_TEXT);
        SelectObject(dc, GetUiFont(textStyle));
        SetTextColor(dc, GetUiColor(textColor));
        if (flags & kGroupEtched) {
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, GetUiColor(backgroundColor));
            TextOutA(dc, d + 6, d, title, length);
        } else {
            SetBkMode(dc, TRANSPARENT);
            TextOutA(dc, d + 2, d, title, length);
        }
        RestoreDC(dc, saved);
    }
    EndPaint(window, &ps);
    // Sent after EndPaint, when the box's own drawing is finished, so whatever the parent draws in
    // response is not painted over by it.
    if (flags & kGroupNoTitle)
        SendToParent(MsgGroupPainted, static_cast<WPARAM>(id),
                     ControlHandleParam(WM_PAINT, window));
}

LRESULT XLibGroup::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_ERASEBKGND:
        // Paint does the filling; with kGroupNoFill the pixels already there stay.
        return 1;
    default:
        break;
    }
    if (message >= kFirstPrivateMessage) return SendToParent(message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}
