/*
 * Surrounds a grid window with a border and two scroll bars, and joins them for the owner. Scroll
 * messages come from the bars, or from the grid with a null window; OnScroll lets the grid move
 * its cursor and then sets the bars from the result. The grid's WM_COMMAND is sent up again under
 * the table's own id. The constructor makes the child objects, and OnCreated sets up the bars and
 * lays everything out once the windows exist.
 */
#include "toolkit/data_grid.h"

#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_drawing.h"

namespace {

constexpr std::uint32_t kTableStyle =
    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
constexpr int kBarThickness = 16;

// Tables that exist: the edit-keeps-Enter flag stays set while there is one.
int& TablesAlive() {
    static int count = 0;
    return count;
}

} // namespace

XLibTable::XLibTable(WindowBase* parentObject, const char* title, int controlId, int left, int top,
                     int width, int height, std::int32_t gridFlags)
    : XLibControl(parentObject, title, controlId, left, top, width, height), flags(gridFlags) {
    ++TablesAlive();
    GetToolkitSettings().flags |= kEditKeepsEnter;
    const int b = Border();
    // A 300-pixel table with a sunken border and a vertical bar leaves 300 - 2 - 16 = 282 pixels
    // for the grid. LayoutChildren repeats this arithmetic, so the two must change together.
    const int gridWidth = w - 2 * b - ((flags & kGridVerticalBar) ? kBarThickness : 0);
    const int gridHeight = h - 2 * b - ((flags & kGridHorizontalBar) ? kBarThickness : 0);
    grid = new XDTWin(this, b, b, gridWidth, gridHeight, flags);
    horizontalBar = new ScrollBar(this, "", kTableHorizontalBarId, b, b + gridHeight, gridWidth,
                                  kBarThickness, SBS_HORZ);
    verticalBar = new ScrollBar(this, "", kTableVerticalBarId, b + gridWidth, b, kBarThickness,
                                gridHeight, SBS_VERT);
    // An unwanted bar is still created, just not visible, so the code that sets or places the bars
    // needs no null check.
    if (!(flags & kGridHorizontalBar))
        horizontalBar->style &= ~static_cast<std::uint32_t>(WS_VISIBLE);
    if (!(flags & kGridVerticalBar)) verticalBar->style &= ~static_cast<std::uint32_t>(WS_VISIBLE);
}

XLibTable::~XLibTable() {
    // The flag is shared by all tables, so it goes only with the last one; clearing it earlier
    // would take it from a table still open.
    if (--TablesAlive() == 0) GetToolkitSettings().flags &= ~kEditKeepsEnter;
}

void XLibTable::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XLibTable";
}

void XLibTable::PreCreate() {
    style = kTableStyle;
}

void XLibTable::OnCreated() {
    for (ScrollBar* bar : {horizontalBar, verticalBar}) {
        // The range is fixed whatever the number of records; UpdateBars scales the cursor's place
        // to it.
        SetScrollRange(bar->hwnd, SB_CTL, 0, kTableScrollRange, TRUE);
        SetScrollPos(bar->hwnd, SB_CTL, 0, TRUE);
    }
    LayoutChildren();
}

int XLibTable::Border() const {
    return ((flags & kGridSunkenBorder) ? 1 : 0) + ((flags & kGridBlackBorder) ? 1 : 0);
}

void XLibTable::LayoutChildren() {
    const int b = Border();
    const int gridWidth = w - 2 * b - ((flags & kGridVerticalBar) ? kBarThickness : 0);
    const int gridHeight = h - 2 * b - ((flags & kGridHorizontalBar) ? kBarThickness : 0);
    SetWindowPos(grid->hwnd, nullptr, b, b, gridWidth, gridHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(horizontalBar->hwnd, nullptr, b, b + gridHeight, gridWidth, kBarThickness,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(verticalBar->hwnd, nullptr, b + gridWidth, b, kBarThickness, gridHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Visibility follows flags at every layout, not just at creation.
    ShowWindow(horizontalBar->hwnd, (flags & kGridHorizontalBar) ? SW_SHOW : SW_HIDE);
    ShowWindow(verticalBar->hwnd, (flags & kGridVerticalBar) ? SW_SHOW : SW_HIDE);
}

void XLibTable::UpdateBars() {
    // The bars show where the cursor is, not the first visible row: record 50 of 101 gives 50 *
    // 1000 / 100 = 500. With fewer than two columns or records the divisor would be zero or
    // negative, so the bar stays at 0.
    const int columns = grid->columnCount;
    const int records = grid->recordCount;
    horizontalBar->SetPos(columns > 1 ? grid->cursorColumn * kTableScrollRange / (columns - 1) : 0);
    // Widened because record 3000000 times 1000 no longer fits 32 bits.
    verticalBar->SetPos(records > 1 ? static_cast<int>(static_cast<long long>(grid->cursorRecord) *
                                                       kTableScrollRange / (records - 1))
                                    : 0);
}

void XLibTable::Notify(int code) {
    SendToParent(WM_COMMAND, MAKEWPARAM(id, 0), MAKELPARAM(0, code));
}

// From the keys (from null) a move is told as notice 7; a bar tells it at its SB_ENDSCROLL,
// which also gives the grid the focus back.
void XLibTable::OnScroll(bool vertical, int code, int position, HWND from) {
    // The grid itself sends SB_ENDSCROLL with a null window after each placement. Then only the
    // bars are set; no notice and no scrolling follow, so the two windows do not call each other
    // in a circle.
    if (code == SB_ENDSCROLL) {
        if (from) {
            SetFocus(grid->hwnd);
            Notify(TableNotifyCursorMoved);
        }
        UpdateBars();
        return;
    }
    const bool moved =
        vertical ? grid->ScrollVertical(code, position) : grid->ScrollHorizontal(code, position);
    UpdateBars();
    // While a bar is being dragged the notice is held back until its SB_ENDSCROLL, so the owner
    // hears of one move per drag.
    if (moved && !from) Notify(TableNotifyCursorMoved);
}

LRESULT XLibTable::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        FillUiRect(window, dc, 0, 0, w, h, 2);
        // With both borders the black one is drawn one pixel further in, which matches the 2 that
        // Border returns.
        const int sunken = (flags & kGridSunkenBorder) ? 1 : 0;
        if (sunken) DrawBevelFrame(window, dc, 0, 0, w - 1, h - 1, 2, 5);
        if (flags & kGridBlackBorder)
            DrawBevelFrame(window, dc, sunken, sunken, w - 1 - sunken, h - 1 - sunken, 1, 1);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        LayoutChildren();
        return 0;
    case WM_SETFOCUS:
        SetFocus(grid->hwnd);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        OnScroll(message == WM_VSCROLL, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)),
                 reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_COMMAND:
        // The wParam is rebuilt with the table's id, as the owner does not know the grid's; lParam
        // still carries the notice code in its high word.
        if (LOWORD(wParam) == kGridId) SendToParent(WM_COMMAND, MAKEWPARAM(id, 0), lParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void XLibTable::SetColumnCount(int n) {
    grid->SetColumnCount(n);
}

int XLibTable::SetColumn(int index, const TableColumn& column) {
    return grid->SetColumn(index, column);
}

int XLibTable::SetColumnLayout(int index, const TableColumnLayout& layout) {
    return grid->SetColumnLayout(index, layout);
}

int XLibTable::SetColumnName(int index, const char* name) {
    return grid->SetColumnName(index, name);
}

int XLibTable::GetColumnName(int index, char* out, int size) {
    return grid->GetColumnName(index, out, size);
}

std::int16_t XLibTable::GetRecordSize() const {
    return grid->recordSize;
}

void XLibTable::SetRecordList(LineList* callerList) {
    grid->SetRecordList(callerList);
}

int XLibTable::InsertRecord(int index, const void* data, int size, int where) {
    return grid->InsertRecord(index, data, size, where);
}

int XLibTable::DeleteRecord(int index) {
    return grid->DeleteRecord(index);
}

int XLibTable::GetRecord(int index, void* out, int size) {
    return grid->GetRecord(index, out, size);
}

int XLibTable::SetRecord(int index, const void* data, int length) {
    return grid->SetRecord(index, data, length);
}

int XLibTable::GetRecordCount() const {
    return grid->recordCount;
}

int XLibTable::GetCurrentColumn() const {
    return grid->cursorColumn;
}

int XLibTable::GetCurrentRecord() const {
    return grid->cursorRecord;
}

int XLibTable::MoveCursor(int firstColumn, int firstRecord, int cursorViewColumn,
                          int cursorViewRow) {
    return grid->MoveCursor(firstColumn, firstRecord, cursorViewColumn, cursorViewRow);
}

void XLibTable::Clear() {
    // Clear may come before the windows exist; OnCreated then starts the bars at 0 itself.
    if (horizontalBar->hwnd) horizontalBar->SetPos(0);
    if (verticalBar->hwnd) verticalBar->SetPos(0);
    grid->Clear();
}

void XLibTable::SetHint(const char* text) {
    grid->SetHint(text);
}
