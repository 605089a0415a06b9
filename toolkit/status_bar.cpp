/*
 * Builds a row of text buttons from a table and shows as many as the bar's width holds. The
 * constructor creates the panels in table order, and LayoutPanels, run at creation and at each
 * resize, shows or hides them, or stretches a single one. The bar does not act on keys, commands
 * or mouse moves itself but hands them to its parent.
 */
#include "toolkit/status_bar.h"

#include "toolkit/ui_drawing.h"

XLibTBarWin::XLibTBarWin(WindowBase* parentObject, const char* windowTitle, int barId, int left,
                         int top, int width, int height, std::int32_t barFlags,
                         std::int16_t background, const BarPanelSpec* table, int barPanelHeight,
                         int barMargin, int barGap)
    : XLibWindow(parentObject, windowTitle), flags(barFlags), backgroundColor(background),
      panelHeight(barPanelHeight), margin(barMargin), gap(barGap) {
    id = barId;
    x = left;
    y = top;
    w = width;
    h = height;
    style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (flags & kStatusBarBorder) style |= WS_BORDER;
    if (status != 0 || !table) return;
    int running = margin;
    for (int i = 0; i < kMaxBarPanels && table[i].id != 0; ++i) {
        const BarPanelSpec& spec = table[i];
        // A skipped entry takes no room on the bar but still counts towards the limit of
        // kMaxBarPanels entries.
        if (spec.id < 0) continue;
        auto* panel = new XLibTButton(this, spec.text, spec.id, running, margin, spec.width,
                                      panelHeight, spec.flags, 0, spec.textStyle, spec.textColor);
        panel->style = WS_CHILD | WS_VISIBLE;
        panel->SetHint(spec.hint);
        panels[panelCount++] = panel;
        // With margin 2, gap 4 and widths of 100 and 50, the panels start at 2 and 106.
        running += spec.width + gap;
    }
}

void XLibTBarWin::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XLibTBarWin";
}

void XLibTBarWin::OnCreated() {
    LayoutPanels();
    showCommand = SW_SHOWNA;
}

void XLibTBarWin::LayoutPanels() {
    RECT client{};
    GetClientRect(hwnd, &client);
    if (panelCount == 1) {
        MoveWindow(panels[0]->hwnd, margin, margin, client.right - 2 * margin, panels[0]->h, TRUE);
        return;
    }
    int running = margin;
    for (int i = 0; i < panelCount; ++i) {
        // Positions are summed up as in the constructor. In a client area 150 wide, panels of 100
        // and 50 with margin 2 and gap 4 end at 102 and 156, so the second is hidden; its width
        // still counts, so no later panel slips into its place.
        ShowWindow(panels[i]->hwnd, running + panels[i]->w > client.right ? SW_HIDE : SW_SHOWNA);
        running += panels[i]->w + gap;
    }
}

void XLibTBarWin::SetPanelText(int panelId, const char* text, std::int16_t background,
                               std::int16_t textColor) {
    for (int i = 0; i < panelCount; ++i) {
        if (panels[i]->id != panelId) continue;
        panels[i]->SetColors(background, -1, textColor);
        panels[i]->SetText(text);
        return;
    }
}

LRESULT XLibTBarWin::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client{};
        GetClientRect(window, &client);
        // The fill comes first, since it would cover the frame.
        FillUiRect(window, dc, 0, 0, client.right, client.bottom, backgroundColor);
        if (flags & kStatusBarRaisedFrame)
            DrawBevelFrame(window, dc, 0, 0, client.right - 1, client.bottom - 1, 5, 2);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        LayoutPanels();
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
    case WM_COMMAND:
    case WM_MOUSEMOVE:
        // The parent's answer becomes the bar's own; without a parent the message is dropped with
        // 0.
        return parent ? SendMessageA(parent->hwnd, message, wParam, lParam) : 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
