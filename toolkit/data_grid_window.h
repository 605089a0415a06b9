// The window of the data grid: a header row, a row-header column and cells over the fixed-size
// records of a line list, with a cursor cell, marked columns and records, hidden records, column
// widths dragged with the mouse and in-place editing through a hidden edit box. XLibTable
// (data_grid.h) holds it with its scroll bars; owners talk to the table.
//
// Records are list positions counting hidden ones. The spare word of each record's TextLine holds
// kRecordHidden and kRecordMarked.
#pragma once

#include "base/line_list.h"
#include "toolkit/edit_box.h"
#include "toolkit/table_column.h"
#include "toolkit/xlib_window.h"

#include <cstdint>
#include <memory>

// Grid flags.
constexpr std::int32_t kGridSunkenBorder = 0x1;
constexpr std::int32_t kGridBlackBorder = 0x2;
constexpr std::int32_t kGridHorizontalBar = 0x4;
constexpr std::int32_t kGridVerticalBar = 0x8;
constexpr std::int32_t kGridRowLines = 0x10;
constexpr std::int32_t kGridColumnLines = 0x20;
constexpr std::int32_t kGridHeaderRow = 0x700;
constexpr std::int32_t kGridRowHeaders = 0x3000;
constexpr std::int32_t kGridMarkColumn = 0x10000;
constexpr std::int32_t kGridMarkColumns = 0x20000;
constexpr std::int32_t kGridMarkRecord = 0x40000;
constexpr std::int32_t kGridMarkRecords = 0x80000;
constexpr std::int32_t kGridRowCursor = 0x100000;
constexpr std::int32_t kGridResizeColumns = 0x1000000;
constexpr std::int32_t kGridHasHint = 0x10000000;

// Record flags in TextLine::spare.
constexpr std::uint16_t kRecordHidden = 0x2;
constexpr std::uint16_t kRecordMarked = 0x8000;

// The codes in the high word of lParam of the grid's WM_COMMAND notices.
constexpr int TableNotifyLeftPress = 1;
constexpr int TableNotifyRightPress = 2;
constexpr int TableNotifyDoubleClick = 3;
constexpr int TableNotifyHeaderChosen = 5;
constexpr int TableNotifyRowChosen = 6;
constexpr int TableNotifyCursorMoved = 7;
constexpr int TableNotifyEditBegins = 8;
constexpr int TableNotifyEditEnter = 9;
constexpr int TableNotifyEditLeft = 10;
constexpr int TableNotifyEditCancelled = 11;
constexpr int TableNotifyColumnMarked = 12;
constexpr int TableNotifyRecordMarked = 13;

constexpr int kGridId = 1;
constexpr int kCellEditId = 4;
constexpr int kHeaderHeight = 20;
constexpr int kRowHeaderWidth = 16;
constexpr int kMinColumnWidth = 16;

class XDTWin : public XLibControl {
public:
    XDTWin(WindowBase* table, int left, int top, int width, int height, std::int32_t gridFlags);
    ~XDTWin() override;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    void PreCreate() override;

    // Replaces the columns by n empty ones; false (nothing changed) when they cannot be had.
    bool SetColumnCount(int n);
    // The operations of XLibTable of the same names (data_grid.h): 0, or 1 for a bad index.
    int SetColumn(int index, const TableColumn& column);
    int SetColumnLayout(int index, const TableColumnLayout& layout);
    int SetColumnName(int index, const char* name);
    int GetColumnName(int index, char* out, int size) const;
    void SetRecordList(LineList* callerList);
    int InsertRecord(int index, const void* data, int size, int where);
    int DeleteRecord(int index);
    int GetRecord(int index, void* out, int size) const;
    int SetRecord(int index, const void* data, int length);
    int MoveCursor(int newFirstColumn, int newFirstRecord, int viewColumn, int viewRow);
    void Clear();
    void SetHint(const char* text);

    // The table's scrolling, by the scroll-bar codes: true when the view or the cursor moved.
    bool ScrollVertical(int code, int position);
    bool ScrollHorizontal(int code, int position);
    // Code 8 starts editing the cursor cell (firstCharacter, when not 0, is its whole text);
    // 9 and 10 store the edit and end it, 11 ends it without storing. 0, or 1 when refused.
    int EditCell(int code, char firstCharacter);
    void MarkColumn(int column);
    void MarkRecord(int record);
    // A cell's rectangle by view column and view row; 0, or 1 outside the view.
    int GetCellRect(int viewColumn, int viewRow, RECT* out) const;
    int VisibleRows() const;
    int VisibleColumns() const;
    bool IsEditing() const { return editColumn >= 0; }

    std::int32_t flags = 0;
    LineList* callerList = nullptr;
    LineList ownList = nullptr;
    LineList* list = &ownList;
    HDC paintDc = nullptr;
    char hint[200] = {};
    std::unique_ptr<TableColumn[]> columns;
    TextLine* topNode = nullptr;
    TextLine* cursorNode = nullptr;
    std::int16_t rowCursorBackground = 8;
    std::int16_t rowCursorText = 1;
    std::int16_t recordSize = 0;
    std::int32_t columnCount = 0, recordCount = 0, firstColumn = 0, firstRecord = 0;
    std::int32_t cursorColumn = 0, cursorRecord = 0, cursorViewColumn = 0, cursorViewRow = 0;
    std::int32_t hiddenCount = -1; // -1 when no record is hidden
    std::int16_t resizing = 0, resizeLeft = 0, resizeX = 0;
    std::int32_t resizeColumn = 0;
    std::int32_t editColumn = -1, editRecord = -1;
    std::int32_t markedColumn = -1, markedRecord = -1;
    EditBox* edit = nullptr;

private:
    friend LRESULT CALLBACK CellEditSubclassProc(HWND, UINT, WPARAM, LPARAM);

    // A record and its list position.
    struct Record {
        TextLine* node = nullptr;
        std::int32_t position = -1;
    };

    int HeaderHeight() const;
    int RowHeaderWidth() const;
    int RowHeight() const;
    int ClientWidth() const;
    int ClientHeight() const;
    int VisibleColumnsFrom(int first) const;
    int ColumnLeft(int viewColumn) const;
    Record RecordAt(int position) const;
    Record Shown(Record r, int direction) const;
    Record StepShown(Record r, int count, int* taken) const;
    int ShownCount() const;
    void CountRecords();
    void ResetView();
    // Places the view and the cursor, each limited to what exists and can be seen.
    int Place(int newFirstColumn, Record first, int viewColumn, int viewRow, bool repaint);
    // Places the view anew from the positions, after the records changed.
    void Relocate();
    bool LineUp();
    bool LineDown();
    bool ShowRecord(Record r, int viewRow);
    // Puts the cursor on the column, moving the view no further than needed.
    bool MoveToColumn(int column);
    int CursorColumnsFrom(int first) const;
    void Notify(int code);
    // Tells the table to set its scroll bars (WM_HSCROLL and WM_VSCROLL, SB_ENDSCROLL, lParam 0).
    void NotifyTableScrolled();
    void EndEditQuietly();
    void InvalidateCursor();

    void Paint(HDC dc, const RECT& update);
    void PaintHeader(HDC dc, int viewColumn);
    void PaintCell(HDC dc, int viewColumn, int viewRow, TextLine* record, bool cursorRow);
    void DrawButtonBox(HDC dc, int left, int top, int right, int bottom, bool pressed);

    void OnKeyDown(WPARAM key);
    void OnPress(UINT message, int px, int py);
    int EdgeColumnAt(int px) const; // view column whose right edge is within 1 pixel, or -1
    void DrawResizeLine(int px);
    void EndResize(int px, bool keep);

    WNDPROC editProc_ = nullptr; // the edit box's own procedure while it is replaced
    int resizeShownX_ = -1;      // where the XOR rectangle of a resize is drawn, -1 for none
};

LRESULT CALLBACK CellEditSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
