// The data grid: a spreadsheet-like grid over the typed fixed-size records of a line list, with
// a border, a horizontal and a vertical scroll bar, the scroll logic and in-place editing. The
// table is what owners use; it holds the grid window (data_grid_window.h) and passes the grid's
// notices on as WM_COMMAND (wParam its id, lParam TableNotify code << 16).
//
// While a table exists the toolkit's edit-keeps-Enter flag is set (counted over all tables), so a
// dialog does not end on the OK or Cancel that a focused edit receives; the cell editor itself
// takes Enter (store, notice 9) and Esc (cancel, notice 11) before the dialog sees them.
//
// Usual set-up: SetColumnCount, SetColumn, SetColumnLayout and SetColumnName for each column,
// SetRecordList, MoveCursor(0, 0, 0, 0). Operations return 0, or 1 (nothing changed) on a table
// without columns, for an index outside the columns or records, or on an empty list.
#pragma once

#include "toolkit/data_grid_window.h"
#include "toolkit/scroll_bar.h"

#include <cstdint>

constexpr int kTableHorizontalBarId = 2;
constexpr int kTableVerticalBarId = 3;
constexpr int kTableScrollRange = 1000;

class XLibTable : public XLibControl {
public:
    XLibTable(WindowBase* parentObject, const char* title, int controlId, int left, int top,
              int width, int height, std::int32_t gridFlags);
    ~XLibTable() override;

    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    void PreCreate() override;

    // n empty columns in place of the old ones; nothing changes when they cannot be had.
    void SetColumnCount(int n);
    // A column without its layout: type 0 is ColumnChars; offset 0 follows the columns before
    // it; the size follows the type; characters, strings and texts accept at most size - 1
    // typed characters (maxInput 0 or too large gives that); decimals at most 9.
    int SetColumn(int index, const TableColumn& column);
    // The layout with its defaults for zero fields.
    int SetColumnLayout(int index, const TableColumnLayout& layout);
    int SetColumnName(int index, const char* name);
    // 0, or 1 with an empty out for a bad index.
    int GetColumnName(int index, char* out, int size);
    std::int16_t GetRecordSize() const;
    // The caller's list (never freed by the table; its records are edited in place), or null for
    // an empty list of the table's own.
    void SetRecordList(LineList* callerList);
    // A copy of a whole record (size must be the record size) before (where -1) or after (1) the
    // record at index; index recordCount - 1 or recordCount means the last record.
    int InsertRecord(int index, const void* data, int size, int where);
    // The cursor stays on its row; on the last record it moves up.
    int DeleteRecord(int index);
    // Copies min(size, record length) bytes.
    int GetRecord(int index, void* out, int size);
    // Overwrites the record in place; length must be the record's length.
    int SetRecord(int index, const void* data, int length);
    int GetRecordCount() const;
    int GetCurrentColumn() const;
    int GetCurrentRecord() const;
    // -1 keeps a value.
    int MoveCursor(int firstColumn, int firstRecord, int cursorViewColumn, int cursorViewRow);
    // Bars to 0, the table's own list freed, the view and the columns gone.
    void Clear();
    void SetHint(const char* text);

    ScrollBar* horizontalBar = nullptr;
    ScrollBar* verticalBar = nullptr;
    XDTWin* grid = nullptr;
    std::int32_t flags = 0;

private:
    int Border() const;
    void LayoutChildren();
    void UpdateBars();
    void OnScroll(bool vertical, int code, int position, HWND from);
    void Notify(int code);
};
