/*
 * Binds a grid to the row list of the data copy and carries out the commands of the buttons above
 * it. HandleMessage sorts WM_COMMAND by control id: the grid's notices record the current cell,
 * column commands then use that remembered column, and row commands ask the grid for its current
 * record. Column work goes to the chart data functions, row work to the grid itself. Transposing
 * and closing clear the grid first, because they can change the row list beneath it.
 */
#include "charts/chart_edit_page.h"

#include "base/strings.h"
#include "charts/chart_data_edits.h"
#include "charts/chart_dialog_services.h"
#include "engine/host_hooks.h"

#include <cstddef>
#include <cstdio>

namespace {

// HandleMessage tests these ids as the ranges 4144 to 4147 and 4140 to 4143, so each set has to
// stay contiguous, with the same names at its ends.
constexpr int kCopyColumn = 4144, kDeleteColumn = 4145, kInsertColumn = 4146;
constexpr int kPasteColumn = 4147;
constexpr int kCopyRow = 4140, kDeleteRow = 4141, kInsertRow = 4142, kReplaceRow = 4143;
constexpr int kTranspose = 4149;
constexpr std::int32_t kGridFlags = 0x110143F;
constexpr std::int16_t kWhite = 5;

// The wait cursor while a whole-table operation runs.
class WaitCursor {
public:
    WaitCursor() { HostSetCursor(kCursorWait); }
    ~WaitCursor() { HostSetCursor(kCursorNormal); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

TableColumnLayout Layout(int width, std::int32_t style, std::int16_t background) {
    TableColumnLayout layout;
    layout.width = static_cast<std::int16_t>(width);
    layout.style = style;
    layout.background = background;
    return layout;
}

// The data's decimals as the grid shows them, 0 ... 9.
std::uint16_t GridDecimals(const ChartData* data) {
    // A setting of -2 gives 0 and one of 12 gives 9. The cast comes after the clamp, so a negative
    // value can't wrap round.
    return static_cast<std::uint16_t>(data->decimals < 0   ? 0
                                      : data->decimals > 9 ? 9
                                                           : data->decimals);
}

} // namespace

XConChartEdit::XConChartEdit(WindowBase* parentObject, int width, int height, XLibDialog* owner,
                             ChartStyle* styleCopy, ChartData* dataCopy)
    : ChartDialogPage(parentObject, kChartEditPageId, width, height, owner, styleCopy, dataCopy,
                      220) {
    AddGroup(0, 0, 0, 144, 76);
    AddButton(kCopyColumn, 2, 6, 8, 18, 62, 24);
    AddButton(kPasteColumn, 3, 12, 74, 18, 62, 24);
    AddButton(kInsertColumn, 4, 10, 8, 46, 62, 24);
    AddButton(kDeleteColumn, 5, 8, 74, 46, 62, 24);
    AddGroup(1, 152, 0, 144, 76);
    AddButton(kCopyRow, 2, 7, 160, 18, 62, 24);
    AddButton(kReplaceRow, 3, 13, 226, 18, 62, 24);
    AddButton(kInsertRow, 4, 11, 160, 46, 62, 24);
    AddButton(kDeleteRow, 5, 9, 226, 46, 62, 24);
    AddGroup(14, 304, 0, 96, 76);
    AddButton(kTranspose, 15, 16, 312, 30, 80, 24);
    table = new XLibTable(this, "", kChartGridId, 1, 85, width - 2, height - 86, kGridFlags);
}

XConChartEdit::~XConChartEdit() = default;

void XConChartEdit::FillWindowClass(WNDCLASSA* windowClass) {
    XLibContainer::FillWindowClass(windowClass);
    windowClass->lpszClassName = "XConChartEdit";
}

void XConChartEdit::OnCreated() {
    table->SetHint(Text(17));
    BuildTable();
}

// Describes the columns before attaching the rows, and clears the grid first so that it can be
// called again after the list has changed. A column is a type and a byte offset into ChartDataRow,
// so the grid reads and writes the struct by its layout.
void XConChartEdit::BuildTable() {
    table->Clear();
    table->SetColumnCount(kChartGridColumns);
    TableColumn label;
    label.type = ColumnString;
    label.offset = offsetof(ChartDataRow, label);
    label.size = sizeof(ChartDataRow::label);
    table->SetColumn(0, label);
    table->SetColumnLayout(0, Layout(120, kColumnEditable, kChartDialogBackground));
    for (int i = 1; i <= kChartSeries; ++i) {
        TableColumn value;
        value.type = ColumnFloat;
        // Series 3 lies two floats into the value array, so its offset is that of value plus 8.
        value.offset =
            static_cast<std::uint16_t>(offsetof(ChartDataRow, value) + (i - 1) * sizeof(float));
        value.decimals = GridDecimals(data);
        table->SetColumn(i, value);
        table->SetColumnLayout(i, Layout(96, kColumnEditable | kColumnRight, kWhite));
    }
    TableColumn copy;
    copy.type = ColumnFloat;
    copy.offset = offsetof(ChartDataRow, copy);
    copy.decimals = GridDecimals(data);
    table->SetColumn(kChartGridColumns - 1, copy);
    table->SetColumnLayout(kChartGridColumns - 1, Layout(96, kColumnRight, kChartDialogBackground));
    ShowColumnNames();
    table->SetRecordList(&data->rows);
    table->MoveCursor(0, 0, 0, 0);
}

void XConChartEdit::ShowColumnNames() {
    for (int i = 1; i <= kChartSeries; ++i) table->SetColumnName(i, data->seriesName[i - 1]);
    table->SetColumnName(kChartGridColumns - 1, copyName);
    if (table->grid && table->grid->hwnd) InvalidateRect(table->grid->hwnd, nullptr, FALSE);
}

void XConChartEdit::OnTableNotice(int code) {
    const int column = table->GetCurrentColumn();
    const int row = table->GetCurrentRecord();
    if (code == TableNotifyHeaderChosen) {
        // The label and copy columns have no entry in seriesName, so their headers can't be
        // renamed.
        if (column < 1 || column > kChartSeries) return;
        const ChartDialogServices* services = GetChartDialogServices();
        if (!services->runInputBox) {
            MessageBeep(0);
            return;
        }
        char name[32];
        // The input box works on a local copy, so Cancel leaves the stored name as it was.
        CopyString(name, data->seriesName[column - 1], 31);
        if (services->runInputBox(hwnd, Text(18), Text(19), name, sizeof name) != 0) return;
        CopyString(data->seriesName[column - 1], name, 31);
        ShowColumnNames();
        return;
    }
    if (code != TableNotifyCursorMoved) return;
    if (column < 0 || column >= kChartGridColumns || row < 0 || row >= table->GetRecordCount())
        return;
    chosenColumn = column;
    chosenRow = row;
    char header[32];
    // In the fifth row, column 0 gives "Row: 5", column 3 gives "C.5" and the copy column, 13,
    // gives "M.5".
    if (column == 0)
        std::snprintf(header, sizeof header, "Row: %ld", static_cast<long>(row + 1));
    else
        std::snprintf(header, sizeof header, "%c.%ld", 'A' + column - 1,
                      static_cast<long>(row + 1));
    table->SetColumnName(0, header);
    if (table->grid && table->grid->hwnd) InvalidateRect(table->grid->hwnd, nullptr, FALSE);
}

void XConChartEdit::EditColumn(int command) {
    // The operations are those of the twelve series columns.
    const int c = chosenColumn;
    // Refuses the label and copy columns. Column 0 is also the value before a cell has been
    // chosen.
    if (c < 1 || c > kChartSeries) return;
    WaitCursor wait;
    switch (command) {
    case kCopyColumn:
        CopyChartColumn(data, c, copyName);
        break;
    case kPasteColumn:
        PasteChartColumn(data, c, copyName);
        break;
    case kInsertColumn:
        InsertChartColumn(style, data, c);
        break;
    // HandleMessage lets four ids through, so the one left here is Delete.
    default:
        DeleteChartColumn(style, data, c);
        break;
    }
    // Names may have moved with their columns or into copyName, so the headers are set again,
    // which also repaints the grid.
    ShowColumnNames();
}

void XConChartEdit::EditRow(int command) {
    WaitCursor wait;
    const int row = table->GetCurrentRecord();
    const ChartDataRow empty{};
    switch (command) {
    case kCopyRow:
        // The clipboard is the page's own copy of the row, so it outlasts the deletion of the
        // original. Before the first copy it is a zeroed row.
        table->GetRecord(row, &rowClipboard, sizeof rowClipboard);
        break;
    case kReplaceRow:
        table->SetRecord(row, &rowClipboard, sizeof rowClipboard);
        break;
    case kInsertRow:
        // An empty table has no current row to go by, so the new row goes to position 0.
        table->InsertRecord(table->GetRecordCount() > 0 ? row : 0, &empty, sizeof empty, -1);
        break;
    default:
        table->DeleteRecord(row);
        break;
    }
    if (table->grid && table->grid->hwnd) InvalidateRect(table->grid->hwnd, nullptr, FALSE);
}

void XConChartEdit::Transpose() {
    WaitCursor wait;
    table->Clear(); // the grid lets go of the rows while their list grows
    TransposeChartData(data);
    // The list may have a new head after the transpose, so the grid is bound to it afresh and the
    // cursor returns to the first cell.
    BuildTable();
}

int XConChartEdit::CanClose() {
    table->Clear(); // trimming may delete rows the grid shows
    TrimChartData(data);
    return 1;
}

LRESULT XConChartEdit::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        if (id == kChartGridId) {
            // The grid sends its notice code in the high word of lParam, not in that of wParam as
            // standard controls do.
            OnTableNotice(HIWORD(lParam));
            return 0;
        }
        if (id >= kCopyColumn && id <= kPasteColumn) {
            EditColumn(id);
            return 0;
        }
        if (id >= kCopyRow && id <= kReplaceRow) {
            EditRow(id);
            return 0;
        }
        if (id == kTranspose) {
            Transpose();
            return 0;
        }
    }
    return XLibContainer::HandleMessage(window, message, wParam, lParam);
}
