/*
 * Paints a grid of chart options as boxes in one owner-drawn panel and turns clicks on it into
 * changes of the style copy. The constructor fixes the cell size, and painting and hit testing
 * both work from it, so they agree on where a cell lies. HandleMessage sends an owner-draw message
 * to PaintPanel, which draws each cell through DrawTypeGrid, and a panel command to ClickPanel. No
 * cell state is kept here: a click alters the style and invalidates the panel, and the next paint
 * reads the style again.
 */
#include "charts/chart_types_page.h"

#include "charts/chart_dialog_services.h"
#include "charts/chart_type_grid.h"

#include <cstdio>

namespace {

constexpr int kFirstColumnHeader = 4210;
constexpr int kPanelLeft = 120, kPanelTop = 24;
constexpr int kRowButtonWidth = 112;
// Cell heights at which a black line separates the row groups.
constexpr int kGroupLines[] = {2, 4, 10, 15, 19, 21};

} // namespace

// The cells start at 48 by 20 and shrink a pixel at a time until the grid fits beside the row
// buttons and under the headers. With twelve columns, a page 600 wide gives 40, as 12 * 40 + 120 =
// 600. Shrinking stops at 8 even if the grid still does not fit, so the divisions in ClickPanel do
// not get a zero size from here.
XConChartTypes::XConChartTypes(WindowBase* parentObject, int width, int height, XLibDialog* owner,
                               ChartStyle* styleCopy, ChartData* dataCopy)
    : ChartDialogPage(parentObject, kChartTypesPageId, width, height, owner, styleCopy, dataCopy,
                      290) {
    while (cellWidth > 8 && kTypeGridColumns * cellWidth + kPanelLeft > width) --cellWidth;
    while (cellHeight > 8 && kTypeGridRows * cellHeight + kPanelTop > height) --cellHeight;
    for (int row = 0; row < kTypeGridRows; ++row) {
        XLibTButton* button = AddButton(kTypeGridFirstRowButton + row, row, 25 + row, 0,
                                        kPanelTop + row * cellHeight, kRowButtonWidth, cellHeight);
        // Only the alignment bits change; the cast narrows the int that the bit operators yield.
        button->flags =
            static_cast<std::int16_t>((button->flags & ~kTButtonCentred) | kTButtonLeft);
    }
    for (int column = 0; column < kTypeGridColumns; ++column) {
        char name[2] = {static_cast<char>('A' + column), '\0'};
        char hint[16];
        std::snprintf(hint, sizeof hint, "Column %c", 'A' + column);
        // Two pixels stay free on either side: at the full cell width column 3 starts at 120 + 2 +
        // 144 = 266 and is 44 wide.
        auto* header = new XLibTButton(this, name, kFirstColumnHeader + column,
                                       kPanelLeft + 2 + column * cellWidth, 0, cellWidth - 4, 16,
                                       kTButtonCentred | kTButtonHasHint, 0, 0, 0);
        header->SetHint(hint);
    }
    panel = new XLibTButton(this, "", kTypeGridPanelId, kPanelLeft, kPanelTop,
                            kTypeGridColumns * cellWidth, kTypeGridRows * cellHeight,
                            kTButtonOwnerDraw, 0, 0, 0);
    AddFrame(kPanelLeft - 1, kPanelTop - 1, kTypeGridColumns * cellWidth + 1,
             kTypeGridRows * cellHeight + 1);
    // Width 0 gives a pen of one pixel. These objects live as long as the page, because every
    // paint needs them.
    greyPen_ = CreatePen(PS_SOLID, 0, RGB(128, 128, 128));
    whitePen_ = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    blackPen_ = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    lightGreyBrush_ = CreateSolidBrush(RGB(192, 192, 192));
}

XConChartTypes::~XConChartTypes() {
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(greyPen_), static_cast<HGDIOBJ>(whitePen_),
                           static_cast<HGDIOBJ>(blackPen_), static_cast<HGDIOBJ>(lightGreyBrush_)})
        if (object) DeleteObject(object);
}

void XConChartTypes::FillWindowClass(WNDCLASSA* windowClass) {
    XLibContainer::FillWindowClass(windowClass);
    windowClass->lpszClassName = "XConChartTypes";
}

// The box is a square set by the cell height and centred in the cell: at 48 by 20, half is 9, and
// column 0, row 0 runs from (15, 1) to (33, 19). One of the page's pens stays selected on return,
// so the caller must restore its own.
void XConChartTypes::DrawTypeGrid(HDC dc, int column, int row, int state, long long color) {
    const int half = (cellHeight - 2) / 2;
    const int cx = column * cellWidth + cellWidth / 2, cy = row * cellHeight + cellHeight / 2;
    const int left = cx - half, top = cy - half, right = cx + half, bottom = cy + half;
    const RECT box{left, top, right + 1, bottom + 1};
    FillRect(dc, &box, lightGreyBrush_);
    // The bottom and right edges, then the top and left ones: sunken when on, raised when off.
    SelectObject(dc, state ? whitePen_ : greyPen_);
    // LineTo leaves out its end point, so the last segment of each pair aims one pixel past the
    // corner.
    MoveToEx(dc, left, bottom, nullptr);
    LineTo(dc, right, bottom);
    LineTo(dc, right, top - 1);
    SelectObject(dc, state ? greyPen_ : whitePen_);
    MoveToEx(dc, left, bottom, nullptr);
    LineTo(dc, left, top);
    LineTo(dc, right + 1, top);
    if (state > 0) {
        SelectObject(dc, blackPen_);
        // Two passes a pixel apart make the strokes of the cross thicker.
        for (int offset = 0; offset < 2; ++offset) {
            MoveToEx(dc, left + 3 + offset, top + 3, nullptr);
            LineTo(dc, right - 2 + offset, bottom - 2);
            MoveToEx(dc, right - 3 + offset, top + 3, nullptr);
            LineTo(dc, left + 2 + offset, bottom - 2);
        }
    }
    // Zero is a colour too, so only a negative value means no fill. The rectangle spares the edges
    // drawn above.
    if (color >= 0) {
        const auto c = static_cast<CmykColor>(color);
        HBRUSH brush = CreateSolidBrush(RGB(CmykToRed(c), CmykToGreen(c), CmykToBlue(c)));
        const RECT inside{left + 1, top + 1, right, bottom};
        FillRect(dc, &inside, brush);
        DeleteObject(brush);
    }
}

void XConChartTypes::PaintPanel() {
    HDC dc = GetDC(panel->hwnd);
    if (!dc) return;
    const HGDIOBJ oldPen = SelectObject(dc, blackPen_);
    const int panelWidth = kTypeGridColumns * cellWidth;
    // The boxes leave these lines alone: at height 20 the line above row 2 lies at y 40, while the
    // boxes around it end at 39 and begin at 41.
    for (int line : kGroupLines) {
        MoveToEx(dc, 1, line * cellHeight, nullptr);
        LineTo(dc, panelWidth - 1, line * cellHeight);
    }
    for (int column = 0; column < kTypeGridColumns; ++column) {
        for (int row = 0; row < kTypeGridRows; ++row) {
            if (row == kTypeGridColorRow)
                DrawTypeGrid(dc, column, row, 0, style->seriesColor[column]);
            else
                DrawTypeGrid(dc, column, row, TypeGridCellState(style, column, row), -1);
        }
    }
    SelectObject(dc, oldPen);
    ReleaseDC(panel->hwnd, dc);
}

void XConChartTypes::ClickPanel(int dx, int dy) {
    // Integer division rounds towards zero, so without this test -5 / 48 would count as column 0.
    if (dx < 0 || dy < 0) return;
    const int column = dx / cellWidth, row = dy / cellHeight;
    const TypeGridClick result = ApplyTypeGridClick(style, column, row);
    if (result == TypeGridClick::Outside) return;
    if (result == TypeGridClick::PickColor) {
        const ChartDialogServices* services = GetChartDialogServices();
        if (!services->runColorPicker) {
            MessageBeep(0);
            return;
        }
        if (services->runColorPicker(hwnd, &style->seriesColor[column]) != 0) return;
    }
    InvalidateRect(panel->hwnd, nullptr, FALSE);
}

LRESULT XConChartTypes::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MsgOwnerDraw && static_cast<int>(wParam) == kTypeGridPanelId) {
        PaintPanel();
        return 0;
    }
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        if (id == kTypeGridPanelId) {
            // The click is placed by where the cursor is now, not by anything in the command.
            POINT p{};
            GetCursorPos(&p);
            ScreenToClient(panel->hwnd, &p);
            ClickPanel(p.x, p.y);
            return 0;
        }
        if (id >= kTypeGridFirstRowButton && id < kTypeGridFirstRowButton + kTypeGridRows) {
            ApplyTypeGridRowButton(style, id);
            if (id != kTypeGridFirstRowButton + kTypeGridColorRow)
                InvalidateRect(panel->hwnd, nullptr, FALSE);
            return 0;
        }
    }
    return XLibContainer::HandleMessage(window, message, wParam, lParam);
}
