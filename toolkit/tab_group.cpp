/*
 * Builds one owner-drawn button and one container per tab and switches between the containers. A
 * click comes in as WM_COMMAND and leads to SelectPage, which hides the old page, tells the
 * parent, then shows and focuses the new one. Painting is split: the group's own paint draws the
 * strip, the page area and the frame, while each button asks for its face through MsgOwnerDraw.
 * The frame's opening is placed with the same actual width and gap that LayoutTabs gives the
 * buttons, so it stays under the current tab.
 */
#include "toolkit/tab_group.h"

#include "base/strings.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_drawing.h"
#include "toolkit/ui_objects.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kTabGroupStyle =
    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
constexpr int kMinTabWidth = 32;

void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

} // namespace

XLibTabGroup::XLibTabGroup(WindowBase* parentObject, const char* title, int controlId, int left,
                           int top, int width, int height, int tabCount,
                           const char* const* tabNames, int requestedWidth, int requestedHeight,
                           int requestedGap, int firstTab, std::int16_t strip,
                           std::int16_t currentText)
    : XLibControl(parentObject, title, controlId, left, top, width, height) {
    const ToolkitSettings& settings = GetToolkitSettings();
    style = kTabGroupStyle;
    // At least one tab exists even for a tabCount of 0, which is why the loop below also tests i
    // against tabCount before it reads tabNames.
    count = static_cast<std::int16_t>(std::clamp(tabCount, 1, kMaxTabs));
    firstTab_ = firstTab >= 0 && firstTab < count ? firstTab : 0;
    stripColor = strip ? strip : settings.backgroundColor;
    currentTextColor = currentText ? currentText : settings.textColor;
    pageColor = settings.backgroundColor;
    tabWidth = static_cast<std::int16_t>(requestedWidth);
    tabHeight = static_cast<std::int16_t>(requestedHeight);
    tabGap = static_cast<std::int16_t>(requestedGap);
    actualWidth_ = tabWidth;
    actualGap_ = tabGap;
    for (int i = 0; i < count; ++i) {
        if (tabNames && i < tabCount && tabNames[i]) CopyString(names[i], tabNames[i], 31);
        // Button ids run from 1, so the message handler subtracts 1 to get an index. These
        // positions are provisional; LayoutTabs sets the final ones from OnCreated.
        tabs[i] = new XLibTButton(this, names[i], i + 1, i * (tabWidth + tabGap), 0, tabWidth,
                                  tabHeight, kTButtonOwnerDraw, 0, 0, 0);
        tabs[i]->SetHint(names[i]);
        pages[i] = new XLibContainer(this, "", kFirstTabPageId + i, 8, tabHeight + 8, w - 16,
                                     h - tabHeight - 16, 0, settings.backgroundColor);
    }
}

void XLibTabGroup::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XLibTabGroup";
}

void XLibTabGroup::OnCreated() {
    LayoutTabs(tabWidth, tabHeight, tabGap);
    SelectPage(firstTab_);
}

// Keeps the requested sizes apart from the actual ones, so a group that grows again gets its full
// tabs back. The gap is given up first, then the width down to 32; below that the tabs run past
// the edge. With w 300 and four tabs of 80 with gap 4, 332 is too wide: the gap falls to 0 (320),
// then the width to 75 (300).
void XLibTabGroup::LayoutTabs(int requestedWidth, int requestedHeight, int requestedGap) {
    tabWidth = static_cast<std::int16_t>(requestedWidth);
    tabHeight = static_cast<std::int16_t>(requestedHeight);
    tabGap = static_cast<std::int16_t>(requestedGap);
    // Only tabs up to the last visible one need room; a hidden tab before it keeps its slot, since
    // positions go by index.
    int last = 0;
    for (int i = count - 1; i >= 1; --i)
        if (IsTabVisible(i)) {
            last = i;
            break;
        }
    int gap = tabGap;
    int width = tabWidth;
    while (gap * last + width * (last + 1) > w) {
        if (gap > 0)
            --gap;
        else if (width > kMinTabWidth)
            --width;
        else
            break;
    }
    actualWidth_ = width;
    actualGap_ = gap;
    for (int i = 0; i < count; ++i) {
        if (tabs[i]->hwnd)
            SetWindowPos(tabs[i]->hwnd, nullptr, i * (width + gap), 0, width, tabHeight,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        if (pages[i]->hwnd)
            SetWindowPos(pages[i]->hwnd, nullptr, 8, tabHeight + 8, w - 16, h - tabHeight - 16,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}

void XLibTabGroup::SelectPage(int index) {
    if (index < 0 || index >= count || index == current) return;
    if (current >= 0) {
        for (int i = 0; i < count; ++i) {
            if (!pages[i]->hwnd || !IsWindowVisible(pages[i]->hwnd)) continue;
            ShowWindow(pages[i]->hwnd, SW_HIDE);
            SendToParent(MsgTabLeft, static_cast<WPARAM>(id), i);
            if (tabs[i]->hwnd) InvalidateRect(tabs[i]->hwnd, nullptr, TRUE);
        }
    }
    // Set after the old page was reported and before the new one is shown, so repaints and the
    // MsgTabChosen notice already find the new index. Both notices carry an index counted from 0.
    current = static_cast<std::int16_t>(index);
    if (tabs[index]->hwnd) InvalidateRect(tabs[index]->hwnd, nullptr, TRUE);
    if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
    if (!pages[index]->hwnd) return;
    ShowWindow(pages[index]->hwnd, SW_SHOW);
    SendToParent(MsgTabChosen, static_cast<WPARAM>(id), index);
    SetFocus(pages[index]->hwnd);
}

void XLibTabGroup::SetTabHint(int index, const char* text) {
    if (index < 0 || index >= count) return;
    tabs[index]->SetHint(text);
}

// Takes a tab number from 1, while SetTabHint takes an index from 0. Hiding the current tab leaves
// its page selected. The layout runs again because hiding trailing tabs can make room for wider
// ones.
void XLibTabGroup::SetTabState(int tabNumber, std::int16_t tabStateValue) {
    if (tabNumber < 1 || tabNumber > count) return;
    const int i = tabNumber - 1;
    if (tabStateValue == kTabHidden) {
        tabState[i] = kTabHidden;
        if (tabs[i]->hwnd) ShowWindow(tabs[i]->hwnd, SW_HIDE);
        if (parent && parent->hwnd) InvalidateRect(parent->hwnd, nullptr, TRUE);
    } else {
        tabState[i] = 0;
        if (tabs[i]->hwnd) ShowWindow(tabs[i]->hwnd, SW_SHOW);
    }
    LayoutTabs(tabWidth, tabHeight, tabGap);
}

// The strip behind the tabs, the pages' area and its frame.
void XLibTabGroup::PaintGroup(HDC dc) {
    FillUiRect(hwnd, dc, 0, 0, w, tabHeight - 1, stripColor);
    FillUiRect(hwnd, dc, 0, tabHeight, w, h - tabHeight - 1, pageColor);
    PaintFrame(dc);
}

// The frame round the pages, open under the current tab, where the tab runs into its page.
void XLibTabGroup::PaintFrame(HDC dc) {
    DrawBevelFrame(hwnd, dc, 0, tabHeight, w - 1, h - 1, 1, 1);
    DrawBevelFrame(hwnd, dc, 1, tabHeight + 1, w - 2, h - 2, 5, 2);
    DrawBevelFrame(hwnd, dc, 2, tabHeight + 2, w - 3, h - 3, 5, 2);
    if (current < 0 || !IsTabVisible(current)) return;
    // The same spacing as in LayoutTabs: at width 80 and gap 4, index 2 starts at 168. The fill
    // wipes the frame lines under the tab, and the four pixels carry the tab's light and dark
    // edges down into the frame's first row.
    const int x0 = current * (actualWidth_ + actualGap_);
    const int e = actualWidth_;
    FillUiRect(hwnd, dc, x0 + 3, tabHeight, e - 7, 4, pageColor);
    SetPixel(dc, x0 + 1, tabHeight, GetUiColor(5));
    SetPixel(dc, x0 + 2, tabHeight, GetUiColor(5));
    SetPixel(dc, x0 + e - 3, tabHeight, GetUiColor(2));
    SetPixel(dc, x0 + e - 2, tabHeight, GetUiColor(2));
}

// A tab: a page-coloured face with cut corners on the strip, outlined in black, with a white
// highlight and a dark grey shadow (both doubled on the current tab) and the name centred.
void XLibTabGroup::PaintTabFace(int index) {
    XLibTButton* tab = tabs[index];
    if (!tab->hwnd || !IsWindowVisible(tab->hwnd)) return;
    const int tw = tab->w;
    const int th = tab->h;
    const bool isCurrent = index == current;
    HDC dc = GetDC(tab->hwnd);
    SetMapMode(dc, MM_TEXT);
    // Restoring this state at the end takes the selected pens, brush and font out of the DC before
    // it is released.
    const int saved = SaveDC(dc);
    FillUiRect(tab->hwnd, dc, 0, 0, tw - 1, th - 1, stripColor);
    // The sides end at y = th, one row below the window, so the polygon's closing edge is clipped
    // and the face stays open towards the page. For a tab of 80 by 24 the cut corners run from (0,
    // 4) to (4, 0) and from (75, 0) to (79, 4).
    const POINT face[] = {{0, th}, {0, 4}, {4, 0}, {tw - 5, 0}, {tw - 1, 4}, {tw - 1, th}};
    SelectObject(dc, GetUiPen(pageColor));
    SelectObject(dc, GetUiBrush(pageColor));
    Polygon(dc, face, 6);
    SelectObject(dc, GetUiPen(1));
    Polyline(dc, face, 6);
    SelectObject(dc, GetUiPen(5));
    const POINT light[] = {{1, th}, {1, 4}, {4, 1}, {tw - 4, 1}};
    Polyline(dc, light, 4);
    if (isCurrent) {
        const POINT inner[] = {{2, th}, {2, 4}, {4, 2}, {tw - 4, 2}};
        Polyline(dc, inner, 4);
        Line(dc, 3, 4, 5, 2);
    }
    SelectObject(dc, GetUiPen(2));
    const POINT shade[] = {{tw - 4, 2}, {tw - 2, 4}, {tw - 2, th}};
    Polyline(dc, shade, 3);
    if (isCurrent) {
        const POINT inner[] = {{tw - 3, 5}, {tw - 3, th}};
        Polyline(dc, inner, 2);
        Line(dc, tw - 5, 3, tw - 3, 5);
    }
    const char* name = names[index];
    const int length = static_cast<int>(std::strlen(name));
    SelectObject(dc, GetUiFont(isCurrent ? kTextBold : 1));
    SetTextColor(dc, GetUiColor(isCurrent ? currentTextColor : 1));
    SetBkMode(dc, TRANSPARENT);
    const int width = static_cast<int>(LOWORD(GetTabbedTextExtentA(dc, name, length, 0, nullptr)));
    TextOutA(dc, (tw - width) / 2, (th - GetUiObjects().textHeight) / 2 + 2, name, length);
    RestoreDC(dc, saved);
    ReleaseDC(tab->hwnd, dc);
}

LRESULT XLibTabGroup::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        LayoutTabs(tabWidth, tabHeight, tabGap);
        return 0;
    case WM_SETFOCUS:
        if (current >= 0 && pages[current]->hwnd) SetFocus(pages[current]->hwnd);
        return 0;
    case WM_KILLFOCUS:
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        paintDc = BeginPaint(window, &ps);
        PaintGroup(paintDc);
        EndPaint(window, &ps);
        paintDc = nullptr;
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_COMMAND: {
        // A tab's click: an owner-drawn text button sends lParam -1 on its release.
        const int tab = LOWORD(wParam);
        // The lParam of -1 tells a tab's click from a control's notification with the same id,
        // which carries a window handle; other commands go to the parent.
        if (HIWORD(wParam) == 0 && lParam == -1 && tab >= 1 && tab <= count) {
            if (IsTabVisible(tab - 1)) SelectPage(tab - 1);
            return 0;
        }
        return SendToParent(message, wParam, lParam);
    }
    case MsgContainerPainted:
        if (parent)
            PostMessageA(parent->hwnd, MsgTabPagePainted, static_cast<WPARAM>(id),
                         ControlHandleParam(WM_PAINT, window));
        return 0;
    case MsgOwnerDraw: {
        const int tab = static_cast<int>(wParam);
        if (tab >= 1 && tab <= count) {
            PaintTabFace(tab - 1);
            // The frame is drawn again after the face, because its opening moves when the current
            // tab changes.
            HDC dc = GetDC(window);
            PaintFrame(dc);
            ReleaseDC(window, dc);
            return 0;
        }
        if (parent) PostMessageA(parent->hwnd, message, wParam, lParam);
        return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        return SendToParent(message, wParam, lParam);
    default:
        break;
    }
    // Input and private messages not handled above belong to the parent, whose answer is returned.
    if (IsInputMessage(message) || message >= kFirstPrivateMessage)
        return SendToParent(message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}
