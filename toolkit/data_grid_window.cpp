/*
 * Shows the records of a line list as rows of typed cells, with a cursor, marks, column resizing
 * and editing in place. Cursor moves and scrolling end in Place, which limits the values, skips
 * hidden records, repaints and tells the table to set its bars. Scroll keys go up to the table as
 * scroll messages and come back as ScrollVertical or ScrollHorizontal. topNode and cursorNode
 * point straight into the list, so whatever removes or replaces lines must first drop them and
 * then place the view again. One edit box serves the cells in turn: EditCell opens and closes it,
 * and CellEditSubclassProc reports how the edit ended.
 */
#include "toolkit/data_grid_window.h"

#include "base/strings.h"
#include "toolkit/float_hint.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_drawing.h"
#include "toolkit/ui_objects.h"
#include "toolkit/window_registry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::uint32_t kGridStyle =
    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
constexpr int kCellTextSize = 1024; // the longest cell text is 1023 characters

bool IsHidden(const TextLine* line) {
    return (line->spare & kRecordHidden) != 0;
}

// The text style of a column's cells: its own, aligned as its layout style says.
int CellTextStyle(const TableColumn& column) {
    // Both alignment bits are removed first, so that the column's layout style alone decides;
    // right wins when right and centred are both set.
    int style = column.layout.textStyle & ~(kTextCentred | kTextRight);
    if (column.layout.style & kColumnRight)
        style |= kTextRight;
    else if (column.layout.style & kColumnCentred)
        style |= kTextCentred;
    return style;
}

int HeaderTextStyle(const TableColumn& column) {
    if (column.layout.style & kColumnRight) return 66;
    if (column.layout.style & kColumnCentred) return 34;
    return 18;
}

} // namespace

XDTWin::XDTWin(WindowBase* table, int left, int top, int width, int height, std::int32_t gridFlags)
    : XLibControl(table, "", kGridId, left, top, width, height), flags(gridFlags) {
    // The size is a placeholder and the box starts hidden: EditCell moves it over a cell and shows
    // it there.
    edit = new EditBox(this, "", kCellEditId, 0, 0, 10, 10, kCellTextSize, false, 0);
    edit->style &= ~static_cast<std::uint32_t>(WS_VISIBLE);
}

XDTWin::~XDTWin() {
    // Only the grid's own list is freed; a list given by the caller stays the caller's.
    FreeLineList(&ownList);
}

void XDTWin::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XDTWin";
}

void XDTWin::PreCreate() {
    style = kGridStyle;
}

// ---- Geometry --------------------------------------------------------------------------------

int XDTWin::HeaderHeight() const {
    return (flags & kGridHeaderRow) ? kHeaderHeight : 0;
}

int XDTWin::RowHeaderWidth() const {
    return (flags & kGridRowHeaders) ? kRowHeaderWidth : 0;
}

int XDTWin::RowHeight() const {
    // The extra pixel is the row's bottom line, which PaintCell leaves free of the cell's fill.
    return GetUiObjects().textHeight + 1;
}

int XDTWin::ClientWidth() const {
    return w;
}

int XDTWin::ClientHeight() const {
    return h;
}

int XDTWin::VisibleRows() const {
    // Counts whole rows: 180 pixels under the header with rows of 16 give 11, and the 4 left over
    // are no row. A window lower than its header would give a negative number, hence the limit of
    // 0.
    const int rows = (ClientHeight() - HeaderHeight()) / RowHeight();
    return std::max(rows, 0);
}

int XDTWin::VisibleColumnsFrom(int first) const {
    // A column counts as soon as its left edge is inside, so the last may be cut: without row
    // headers, 250 pixels hold three columns of 100, starting at 0, 100 and 200.
    int n = 0;
    for (int x = RowHeaderWidth(), c = first; c < columnCount && x < ClientWidth(); ++c, ++n)
        x += columns[c].layout.width;
    return n;
}

int XDTWin::VisibleColumns() const {
    return VisibleColumnsFrom(firstColumn);
}

int XDTWin::ColumnLeft(int viewColumn) const {
    // For a view column past the end the sum stops, and the result is the right edge of the last
    // column.
    int x = RowHeaderWidth();
    for (int c = 0; c < viewColumn && firstColumn + c < columnCount; ++c)
        x += columns[firstColumn + c].layout.width;
    return x;
}

int XDTWin::GetCellRect(int viewColumn, int viewRow, RECT* out) const {
    // A cell out of view returns 1 and leaves out untouched; callers use that to skip painting or
    // editing.
    if (viewColumn < 0 || viewColumn >= VisibleColumns() || viewRow < 0 || viewRow >= VisibleRows())
        return 1;
    const int x = ColumnLeft(viewColumn);
    const int y = HeaderHeight() + viewRow * RowHeight();
    if (out) *out = {x, y, x + columns[firstColumn + viewColumn].layout.width, y + RowHeight()};
    return 0;
}

// ---- Records ---------------------------------------------------------------------------------

XDTWin::Record XDTWin::RecordAt(int position) const {
    // An empty Record (null node) stands for no such record, and callers test the node before
    // using it. Hidden records count as positions here.
    if (position < 0 || position >= recordCount || !*list) return {};
    TextLine* from = *list;
    int at = 0;
    // Walk from the first shown record when that is nearer than the list's start.
    if (topNode && std::abs(position - firstRecord) < position) {
        from = topNode;
        at = firstRecord;
    }
    if (position == at) return {from, position};
    // With the view starting at record 1000, record 990 takes 10 steps back instead of 990 forward
    // from the start. This relies on topNode and firstRecord naming the same line.
    TextLine* line = StepLines(*list, from, std::abs(position - at), position > at ? 1 : -1);
    return line ? Record{line, position} : Record{};
}

// r itself when shown, else the nearest shown record in the direction (1 or -1).
XDTWin::Record XDTWin::Shown(Record r, int direction) const {
    while (r.node && IsHidden(r.node)) {
        // The first line is recognised by comparing it with *list, not by a null prev.
        TextLine* next = direction > 0 ? r.node->next : (r.node == *list ? nullptr : r.node->prev);
        r = next ? Record{next, r.position + direction} : Record{};
    }
    return r;
}

// The shown record count shown records away (backwards for a negative count), or as far as
// there are; taken tells how many steps were made.
XDTWin::Record XDTWin::StepShown(Record r, int count, int* taken) const {
    // Steps over hidden records without counting them: with record 2 of 0 to 4 hidden, two steps
    // from record 1 lead to 3 and then 4. A count of 0 returns r unchanged.
    const int direction = count < 0 ? -1 : 1;
    int steps = 0;
    while (steps < std::abs(count) && r.node) {
        TextLine* next = direction > 0 ? r.node->next : (r.node == *list ? nullptr : r.node->prev);
        Record candidate = next ? Shown({next, r.position + direction}, direction) : Record{};
        // Stops before r is overwritten, so at either end of the list the caller keeps the last
        // valid record.
        if (!candidate.node) break;
        r = candidate;
        ++steps;
    }
    if (taken) *taken = steps;
    return r;
}

int XDTWin::ShownCount() const {
    // hiddenCount is -1 when nothing is hidden, which must not be subtracted as a number.
    return recordCount - std::max(hiddenCount, 0);
}

void XDTWin::CountRecords() {
    // Walks the whole list. InsertRecord and DeleteRecord adjust the counts instead, so lines
    // added or removed outside the grid are not noticed until the list is set again.
    recordCount = CountLines(*list);
    int hidden = 0;
    for (const TextLine* line = *list; line; line = line->next)
        if (IsHidden(line)) ++hidden;
    hiddenCount = hidden ? hidden : -1;
}

void XDTWin::ResetView() {
    // Does not touch the columns or the record counts. The marks become -1 because 0 is a valid
    // index.
    topNode = cursorNode = nullptr;
    firstColumn = firstRecord = cursorColumn = cursorRecord = 0;
    cursorViewColumn = cursorViewRow = 0;
    markedColumn = markedRecord = -1;
}

// ---- Cursor and view -------------------------------------------------------------------------

int XDTWin::Place(int newFirstColumn, Record first, int viewColumn, int viewRow, bool repaint) {
    // Returns -1 when there is nothing to place, 0 when view and cursor stay as they were, and 1
    // when something changed. The scroll methods take only a result above 0 as a move.
    if (columnCount == 0 || ShownCount() <= 0) return -1;
    newFirstColumn = std::clamp(newFirstColumn, 0, columnCount - 1);
    Record shown = Shown(first, 1);
    // Past the last shown record: the nearest one before.
    if (!shown.node) shown = Shown(first.node ? first : RecordAt(recordCount - 1), -1);
    if (!shown.node) return -1;
    const int columnsShown = std::max(VisibleColumnsFrom(newFirstColumn), 1);
    viewColumn = std::clamp(viewColumn, 0, columnsShown - 1);
    viewColumn = std::min(viewColumn, columnCount - 1 - newFirstColumn);
    viewRow = std::clamp(viewRow, 0, std::max(VisibleRows(), 1) - 1);
    int taken = 0;
    // The row is cut to the steps really made: asking for row 8 when five shown records are left
    // from the top puts the cursor on row 4.
    const Record cursor = StepShown(shown, viewRow, &taken);
    viewRow = taken;
    // Compared with the old fields, so this must come before they are assigned.
    const bool viewMoved = newFirstColumn != firstColumn || shown.node != topNode;
    const bool changed = viewMoved || viewColumn != cursorViewColumn || viewRow != cursorViewRow ||
                         cursor.node != cursorNode;
    // Within the same view only the old and the new cursor are painted again.
    if (!repaint && !viewMoved) InvalidateCursor();
    // InvalidateCursor reads these fields, so the old cell is invalidated before they change and
    // the new one after. Each node is set together with its position; RecordAt counts from that
    // pair.
    firstColumn = newFirstColumn;
    topNode = shown.node;
    firstRecord = shown.position;
    cursorViewColumn = viewColumn;
    cursorViewRow = viewRow;
    cursorNode = cursor.node;
    cursorRecord = cursor.position;
    cursorColumn = firstColumn + cursorViewColumn;
    if (hwnd) {
        if (repaint || viewMoved)
            InvalidateRect(hwnd, nullptr, FALSE);
        else
            InvalidateCursor();
    }
    // Sent even when nothing moved, so the bars are also right after a change in the number of
    // records.
    NotifyTableScrolled();
    return changed ? 1 : 0;
}

int XDTWin::MoveCursor(int newFirstColumn, int newFirstRecord, int viewColumn, int viewRow) {
    if (columnCount == 0 || ShownCount() <= 0) return 1;
    // Without a topNode nothing has been placed yet, so the first placement repaints the whole
    // grid.
    const bool firstPlacement = topNode == nullptr;
    const int fc = newFirstColumn == -1 ? firstColumn : std::max(newFirstColumn, 0);
    Record first;
    // Keeping the first record reuses the known node without walking the list. If there is no view
    // yet, -1 is limited to record 0.
    if (newFirstRecord == -1 && topNode)
        first = {topNode, firstRecord};
    else
        first = RecordAt(std::clamp(newFirstRecord, 0, recordCount - 1));
    const int vc = viewColumn == -1 ? cursorViewColumn : std::max(viewColumn, 0);
    const int vr = viewRow == -1 ? cursorViewRow : std::max(viewRow, 0);
    // An unchanged cursor is still a success here; only Place's -1 becomes 1.
    return Place(fc, first, vc, vr, firstPlacement) < 0 ? 1 : 0;
}

void XDTWin::Relocate() {
    // The view is found again by its numbers. Dropping the nodes first keeps RecordAt from
    // starting at a line whose position has shifted, or which is gone.
    topNode = cursorNode = nullptr;
    if (ShownCount() <= 0 || columnCount == 0) {
        // ResetView sets the first column to 0; it is put back so that deleting the last record
        // does not scroll the columns.
        const int keepColumn = firstColumn;
        ResetView();
        firstColumn = std::clamp(keepColumn, 0, std::max(columnCount - 1, 0));
        if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
        NotifyTableScrolled();
        return;
    }
    Place(firstColumn, RecordAt(std::clamp(firstRecord, 0, recordCount - 1)), cursorViewColumn,
          cursorViewRow, true);
}

void XDTWin::NotifyTableScrolled() {
    if (!parent || !parent->hwnd) return;
    // The null lParam tells the table that this comes from the grid, so it sets its bars and sends
    // no notice.
    SendMessageA(parent->hwnd, WM_HSCROLL, SB_ENDSCROLL, 0);
    SendMessageA(parent->hwnd, WM_VSCROLL, SB_ENDSCROLL, 0);
}

bool XDTWin::LineUp() {
    const Record top{topNode, firstRecord};
    // The cursor climbs inside the view first; only from the top row does the view itself move by
    // one shown record.
    if (cursorViewRow > 0)
        return Place(firstColumn, top, cursorViewColumn, cursorViewRow - 1, false) > 0;
    int taken = 0;
    const Record previous = StepShown(top, -1, &taken);
    return taken > 0 && Place(firstColumn, previous, cursorViewColumn, 0, false) > 0;
}

bool XDTWin::LineDown() {
    int taken = 0;
    StepShown({cursorNode, cursorRecord}, 1, &taken);
    // Without this test the view would go on scrolling under a cursor that already stands on the
    // last shown record.
    if (taken == 0) return false;
    const Record top{topNode, firstRecord};
    if (cursorViewRow < VisibleRows() - 1)
        return Place(firstColumn, top, cursorViewColumn, cursorViewRow + 1, false) > 0;
    return Place(firstColumn, StepShown(top, 1, nullptr), cursorViewColumn, cursorViewRow, false) >
           0;
}

bool XDTWin::ShowRecord(Record r, int viewRow) {
    Record shown = Shown(r, 1);
    if (!shown.node) shown = Shown(r, -1);
    if (!shown.node) return false;
    // viewRow is where the record should appear, but there may be fewer shown records above it:
    // record 3 wanted on row 5 gives record 0 at the top and the cursor on row 3.
    int taken = 0;
    const Record first = StepShown(shown, -viewRow, &taken);
    return Place(firstColumn, first, cursorViewColumn, taken, false) > 0;
}

bool XDTWin::ScrollVertical(int code, int position) {
    // With fewer than two shown records there is nowhere to move. topNode is needed because the
    // steps below start from it.
    if (ShownCount() < 2 || !topNode) return false;
    const int rows = VisibleRows();
    bool moved = false;
    switch (code) {
    case SB_LINEUP:
        return LineUp();
    case SB_LINEDOWN:
        return LineDown();
    case SB_PAGEUP:
        // A page is one line less than the view, made of single steps: 11 visible rows move the
        // cursor by up to 10 records, and the first step that fails ends the loop.
        for (int i = 0; i < rows - 1 && LineUp(); ++i) moved = true;
        return moved;
    case SB_PAGEDOWN:
        for (int i = 0; i < rows - 1 && LineDown(); ++i) moved = true;
        return moved;
    case SB_THUMBTRACK: {
        // Position 500 among 101 records gives 100 * 500 / 1000 = 50. The target counts hidden
        // records too; ShowRecord then goes to the next shown one.
        const int target = static_cast<int>(static_cast<long long>(recordCount - 1) *
                                            std::clamp(position, 0, 1000) / 1000);
        return ShowRecord(RecordAt(target), std::min(target, rows / 2));
    }
    case SB_TOP:
        return Place(firstColumn, RecordAt(0), cursorViewColumn, 0, false) > 0;
    case SB_BOTTOM:
        // The last shown record is put near the middle of the view, not on its bottom row.
        return ShowRecord(RecordAt(recordCount - 1), std::min(ShownCount() - 1, rows / 2));
    default:
        return false;
    }
}

// The number of view columns from first that the cursor may stand in: all visible ones, or with
// the horizontal bar only those shown whole (the last visible one is usually cut); at least 1.
int XDTWin::CursorColumnsFrom(int first) const {
    // With the horizontal bar, 250 pixels and columns of 100 give 2 here, although
    // VisibleColumnsFrom counts the cut third one as well.
    const int shown = VisibleColumnsFrom(first);
    if (!(flags & kGridHorizontalBar)) return std::max(shown, 1);
    int whole = 0;
    for (int x = RowHeaderWidth(), c = first; c < first + shown; ++c, ++whole) {
        x += columns[c].layout.width;
        if (x > ClientWidth()) break;
    }
    return std::max(whole, 1);
}

bool XDTWin::MoveToColumn(int column) {
    column = std::clamp(column, 0, columnCount - 1);
    // A column left of the view becomes its first. For one on the right, the loop moves the first
    // column on until the target is among those the cursor may stand in: with two whole columns
    // from 0, going to column 2 makes column 1 the first. It stops at the target itself, so a
    // column wider than the window can still be reached.
    int first = std::min(firstColumn, column);
    while (first < column && column - first > CursorColumnsFrom(first) - 1) ++first;
    return Place(first, {topNode, firstRecord}, column - first, cursorViewRow, false) > 0;
}

bool XDTWin::ScrollHorizontal(int code, int position) {
    if (columnCount < 2 || !topNode) return false;
    // Measured once, before the steps, so the page length does not change while the view scrolls.
    const int f = CursorColumnsFrom(firstColumn);
    const Record top{topNode, firstRecord};
    bool moved = false;
    switch (code) {
    case SB_LINELEFT:
        return cursorColumn > 0 && MoveToColumn(cursorColumn - 1);
    case SB_LINERIGHT:
        return cursorColumn < columnCount - 1 && MoveToColumn(cursorColumn + 1);
    case SB_PAGELEFT:
        for (int i = 0; i < f - 1 && cursorColumn > 0 && MoveToColumn(cursorColumn - 1); ++i)
            moved = true;
        return moved;
    case SB_PAGERIGHT:
        for (int i = 0;
             i < f - 1 && cursorColumn < columnCount - 1 && MoveToColumn(cursorColumn + 1); ++i)
            moved = true;
        return moved;
    case SB_THUMBTRACK:
        return MoveToColumn(static_cast<int>(static_cast<long long>(columnCount - 1) *
                                             std::clamp(position, 0, 1000) / 1000));
    case SB_LEFT:
        return Place(0, top, 0, cursorViewRow, false) > 0;
    case SB_RIGHT: {
        const int first = std::max(0, columnCount - f);
        return Place(first, top, columnCount - 1 - first, cursorViewRow, false) > 0;
    }
    default:
        return false;
    }
}

// ---- Columns ---------------------------------------------------------------------------------

bool XDTWin::SetColumnCount(int n) {
    n = std::max(n, 0);
    std::unique_ptr<TableColumn[]> table;
    if (n > 0) {
        // Allocated before anything old is touched, so when memory runs out the grid keeps its
        // columns and the caller gets false.
        table.reset(new (std::nothrow) TableColumn[static_cast<std::size_t>(n)]());
        if (!table) return false;
    }
    // An open edit belongs to a column of the old table and must end while that table still
    // exists.
    EndEditQuietly();
    columns = std::move(table);
    columnCount = n;
    recordSize = 0;
    firstColumn = cursorColumn = cursorViewColumn = 0;
    markedColumn = -1;
    if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

int XDTWin::SetColumn(int index, const TableColumn& column) {
    if (index < 0 || index >= columnCount) return 1;
    TableColumn& c = columns[index];
    // Copies into the existing entry field by field; layout and marked are not touched, so the
    // layout may be set before or after.
    CopyString(c.name, column.name, sizeof c.name - 1);
    c.type = column.type ? column.type : ColumnChars;
    c.size = ColumnFieldSize(c.type, column.size);
    int offset = column.offset;
    // An offset of 0 is replaced by the sum of the sizes before it: after columns of 4 and 10
    // bytes the third starts at 14. Columns without an offset must therefore be set from left to
    // right, and a later column cannot ask for offset 0.
    if (offset == 0)
        for (int i = 0; i < index; ++i) offset += columns[i].size;
    c.offset = static_cast<std::uint16_t>(std::min(offset, 0xFFFF));
    c.maxInput = column.maxInput;
    if (c.type == ColumnChars || c.type == ColumnString || c.type == ColumnText) {
        // What can be typed always fits the field with its terminator.
        if (c.maxInput == 0 || c.maxInput >= c.size)
            c.maxInput = static_cast<std::uint16_t>(c.size - 1);
    } else if (c.type == ColumnPath) {
        c.maxInput = kPathColumnSize - 1;
    }
    c.decimals = std::min<std::uint16_t>(column.decimals, 9);
    // Summed over all columns after each call, so recordSize is final only when the last column
    // has been set. InsertRecord compares its size with this sum.
    int total = 0;
    for (int i = 0; i < columnCount; ++i) total += columns[i].size;
    recordSize = static_cast<std::int16_t>(std::min(total, 0x7FFF));
    if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

int XDTWin::SetColumnLayout(int index, const TableColumnLayout& layout) {
    if (index < 0 || index >= columnCount) return 1;
    TableColumnLayout& l = columns[index].layout;
    // In the fields tested below 0 means the default, so 0 itself cannot be chosen for them. The
    // width is taken as given, without a default.
    l = layout;
    if (!l.style) l.style = kColumnCentred;
    if (!l.background) l.background = 5;
    if (!l.textColor) l.textColor = 1;
    if (!l.markedBackground) l.markedBackground = 7;
    if (!l.markedTextColor) l.markedTextColor = 5;
    if (!l.textStyle) l.textStyle = 18;
    if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

int XDTWin::SetColumnName(int index, const char* name) {
    if (index < 0 || index >= columnCount) return 1;
    CopyString(columns[index].name, name ? name : "", sizeof columns[index].name - 1);
    if (hwnd && HeaderHeight()) {
        const RECT header{0, 0, ClientWidth(), HeaderHeight()};
        InvalidateRect(hwnd, &header, FALSE);
    }
    return 0;
}

int XDTWin::GetColumnName(int index, char* out, int size) const {
    if (!out || size <= 0) return 1;
    // Emptied before the index is checked, so a bad index still leaves a valid string.
    out[0] = '\0';
    if (index < 0 || index >= columnCount) return 1;
    // The limit keeps the cast positive: a size of 40000 copies at most 32767 characters.
    CopyString(out, columns[index].name, static_cast<std::int16_t>(std::min(size - 1, 0x7FFF)));
    return 0;
}

// ---- Records ---------------------------------------------------------------------------------

void XDTWin::SetRecordList(LineList* newList) {
    // Ends the edit first, as its record number means a row of the old list. The new list is used
    // in place, so it must live as long as it is set here, and its lines must not be removed
    // elsewhere while the view points at them.
    EndEditQuietly();
    FreeLineList(&ownList);
    callerList = newList;
    list = newList ? newList : &ownList;
    // Must come before MoveCursor: RecordAt could otherwise start from a topNode of the previous
    // list.
    ResetView();
    CountRecords();
    MoveCursor(0, 0, 0, 0);
    // MoveCursor does nothing for an empty list, so the old rows are cleared from the screen here.
    if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
}

int XDTWin::InsertRecord(int index, const void* data, int size, int where) {
    // The record must be whole: a shorter one would be read past its end.
    if (columnCount == 0 || !data || recordSize <= 0 || size != recordSize) return 1;
    // An index equal to recordCount is allowed; in an empty list it is the 0 that adds the first
    // record, with no line to insert beside.
    if (index < 0 || index > recordCount) return 1;
    EndEditQuietly();
    TextLine* at = nullptr;
    if (recordCount > 0) at = index >= recordCount - 1 ? GetLastLine(*list) : RecordAt(index).node;
    // Only 1 inserts after the line; any other value of where inserts before it.
    if (!InsertLine(list, at, data, static_cast<std::uint16_t>(recordSize), where == 1 ? 1 : -1))
        return 1;
    ++recordCount;
    // The first record keeps its number, not its line: a record inserted above the view pushes the
    // visible rows down by one.
    Relocate();
    return 0;
}

int XDTWin::DeleteRecord(int index) {
    if (columnCount == 0 || index < 0 || index >= recordCount) return 1;
    const Record r = RecordAt(index);
    if (!r.node) return 1;
    EndEditQuietly();
    // When the last hidden record goes, the count returns to -1, the mark for none.
    if (IsHidden(r.node) && --hiddenCount == 0) hiddenCount = -1;
    if (markedRecord == index) markedRecord = -1;
    // Dropped before the line is deleted, because either node may be that very line.
    topNode = cursorNode = nullptr;
    DeleteLine(list, r.node);
    --recordCount;
    Relocate();
    return 0;
}

int XDTWin::GetRecord(int index, void* out, int size) const {
    if (columnCount == 0 || !out || size <= 0) return 1;
    const Record r = RecordAt(index);
    if (!r.node) return 1;
    // A record shorter than size fills only the start of out; the rest keeps what the caller had
    // there.
    std::memcpy(out, GetLineText(r.node), std::min<std::size_t>(size, r.node->length));
    return 0;
}

int XDTWin::SetRecord(int index, const void* data, int length) {
    if (columnCount == 0 || !data) return 1;
    const Record r = RecordAt(index);
    // The bytes are overwritten in place and the line is not resized, so the length must match
    // exactly.
    if (!r.node || length != r.node->length) return 1;
    std::memcpy(GetLineText(r.node), data, static_cast<std::size_t>(length));
    if (!hwnd || !topNode || index < firstRecord) return 0;
    // Repaint its row when it is in view.
    Record row{topNode, firstRecord};
    // Walks the shown records of the view alone; a hidden or lower record is not met, and nothing
    // is repainted for it.
    for (int viewRow = 0; viewRow < VisibleRows() && row.node; ++viewRow) {
        if (row.node == r.node) {
            const RECT line{0, HeaderHeight() + viewRow * RowHeight(), ClientWidth(),
                            HeaderHeight() + (viewRow + 1) * RowHeight()};
            InvalidateRect(hwnd, &line, FALSE);
            break;
        }
        int taken = 0;
        row = StepShown(row, 1, &taken);
        if (!taken) break;
    }
    return 0;
}

void XDTWin::Clear() {
    EndEditQuietly();
    FreeLineList(&ownList);
    callerList = nullptr;
    // list always points to some list, the grid's own when there is no caller's, so *list can be
    // read without testing list.
    list = &ownList;
    ResetView();
    recordCount = 0;
    hiddenCount = -1;
    columns.reset();
    columnCount = 0;
    recordSize = 0;
    if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
}

void XDTWin::SetHint(const char* text) {
    CopyString(hint, text ? text : "", sizeof hint - 1);
    flags |= kGridHasHint;
}

// ---- Marking ---------------------------------------------------------------------------------

void XDTWin::MarkColumn(int column) {
    if (!(flags & (kGridMarkColumn | kGridMarkColumns)) || column < 0 || column >= columnCount)
        return;
    // Names the column chosen last, which need not be marked: choosing it again clears marked
    // below but leaves this index.
    markedColumn = column;
    columns[column].marked = columns[column].marked ? 0 : 1;
    if (!(flags & kGridMarkColumns))
        for (int c = 0; c < columnCount; ++c)
            if (c != column) columns[c].marked = 0;
    if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
}

void XDTWin::MarkRecord(int record) {
    if (!(flags & (kGridMarkRecord | kGridMarkRecords))) return;
    const Record r = RecordAt(record);
    if (!r.node) return;
    markedRecord = record;
    // The mark is a bit in the line itself, so it stays with its record when others are inserted
    // or deleted. Choosing a marked record again removes the mark.
    r.node->spare ^= kRecordMarked;
    if (!(flags & kGridMarkRecords))
        for (TextLine* line = *list; line; line = line->next)
            if (line != r.node) line->spare &= static_cast<std::uint16_t>(~kRecordMarked);
    if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
}

// ---- Editing ---------------------------------------------------------------------------------

void XDTWin::Notify(int code) {
    // Sent, not posted: the owner has dealt with the notice before the grid goes on.
    if (parent && parent->hwnd)
        SendMessageA(parent->hwnd, WM_COMMAND, MAKEWPARAM(kGridId, 0), MAKELPARAM(0, code));
}

// One method for both ends of an edit: TableNotifyEditBegins opens the box over the cursor cell,
// and the Enter, Left and Cancelled codes close it. Other codes return 1, as do opening while an
// edit is open and closing without one. A firstCharacter replaces the cell's text: typing 7 on a
// cell showing 123 starts with 7 alone, while 0 starts with the whole 123.
int XDTWin::EditCell(int code, char firstCharacter) {
    if (code == TableNotifyEditBegins) {
        if (IsEditing() || columnCount == 0 || !cursorNode || !edit->hwnd) return 1;
        RECT cell{};
        if (GetCellRect(cursorViewColumn, cursorViewRow, &cell)) return 1;
        const TableColumn& column = columns[cursorColumn];
        char text[kCellTextSize] = {};
        if (firstCharacter)
            text[0] = firstCharacter;
        else
            FormatCell(column, GetLineText(cursorNode), cursorNode->length, text, sizeof text);
        // The cell is remembered because the cursor may move before the edit ends; the text is
        // stored where the edit began.
        editColumn = cursorColumn;
        editRecord = cursorRecord;
        // The box is subclassed before it gets the focus, so its keys and the loss of focus pass
        // through CellEditSubclassProc. The previous procedure is kept for calls onward and for
        // EndEditQuietly to put back.
        editProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            edit->hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(CellEditSubclassProc)));
        SendMessageA(edit->hwnd, WM_SETFONT,
                     reinterpret_cast<WPARAM>(GetUiFont(CellTextStyle(column))), FALSE);
        // Limits what is typed; text set with SetWindowTextA is not cut by it.
        SendMessageA(edit->hwnd, EM_LIMITTEXT, column.maxInput, 0);
        SetWindowTextA(edit->hwnd, text);
        SetWindowPos(edit->hwnd, HWND_TOP, cell.left, cell.top, cell.right - cell.left,
                     cell.bottom - cell.top, SWP_SHOWWINDOW);
        SetFocus(edit->hwnd);
        // The caret goes behind the text, so after a first character typing simply continues.
        const int caret = firstCharacter ? 1 : static_cast<int>(std::strlen(text));
        SendMessageA(edit->hwnd, EM_SETSEL, static_cast<WPARAM>(caret), caret);
        Notify(TableNotifyEditBegins);
        return 0;
    }
    if (code != TableNotifyEditEnter && code != TableNotifyEditLeft &&
        code != TableNotifyEditCancelled)
        return 1;
    if (!IsEditing()) return 1;
    char text[kCellTextSize] = {};
    // Text, column and record are taken now, since EndEditQuietly empties the box and sets both
    // numbers to -1.
    GetWindowTextA(edit->hwnd, text, sizeof text);
    const int column = editColumn;
    const int record = editRecord;
    // Restores the box's own procedure before SetFocus below, so that change of focus does not
    // arrive as a second end of the same edit.
    EndEditQuietly();
    if (code != TableNotifyEditCancelled && column < columnCount) {
        const Record r = RecordAt(record);
        if (r.node) StoreCell(columns[column], GetLineText(r.node), r.node->length, text);
        // The cursor may have moved off the edited record; then the whole grid is repainted
        // instead of the cursor's cell.
        if (record == cursorRecord)
            InvalidateCursor();
        else if (hwnd)
            InvalidateRect(hwnd, nullptr, FALSE);
    }
    // Ended by the focus going elsewhere: that change of focus stands.
    if (code != TableNotifyEditLeft) SetFocus(hwnd);
    Notify(code);
    return 0;
}

// Closes the box without storing its text and without a notice. Methods that replace the columns
// or the list, or insert or delete records, call it first, so no edit outlives the cell it was
// opened on.
void XDTWin::EndEditQuietly() {
    if (!IsEditing()) return;
    // The state is cleared and the own procedure restored before the box is hidden, so a loss of
    // focus caused by hiding it is not taken for the end of an edit.
    editColumn = editRecord = -1;
    if (editProc_)
        SetWindowLongPtrA(edit->hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(editProc_));
    editProc_ = nullptr;
    ShowWindow(edit->hwnd, SW_HIDE);
    SetWindowTextA(edit->hwnd, "");
}

// Turns Enter, Esc, a dialog's OK or Cancel and the loss of focus into one end code, which it
// sends to the grid as WM_COMMAND. The grid is looked up from the box's parent window; if it is
// not found, or no edit is open, the message gets the default handling.
LRESULT CALLBACK CellEditSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* grid = dynamic_cast<XDTWin*>(FindWindowObject(GetParent(hwnd)));
    if (!grid || !grid->editProc_) return DefWindowProcA(hwnd, message, wParam, lParam);
    const WNDPROC own = grid->editProc_;
    int code = 0;
    switch (message) {
    case WM_GETDLGCODE: {
        // Enter and Esc end the cell edit in any dialog, before the dialog takes them.
        LRESULT answer = CallWindowProcA(own, hwnd, message, wParam, lParam);
        // lParam is null when the question is not about a particular message, hence the test.
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg && msg->message == WM_KEYDOWN &&
            (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
            answer |= DLGC_WANTMESSAGE;
        return answer;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (wParam == VK_RETURN) code = TableNotifyEditEnter;
        if (wParam == VK_ESCAPE) code = TableNotifyEditCancelled;
        break;
    case WM_COMMAND:
        // A dialog may turn Enter or Esc into a command for the focused control; both ids for each
        // button count the same as the key.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IdOk) code = TableNotifyEditEnter;
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IdCancel)
            code = TableNotifyEditCancelled;
        break;
    case WM_KILLFOCUS:
        // The edit box keeps its own state right (caret, selection) before the edit ends.
        CallWindowProcA(own, hwnd, message, wParam, lParam);
        code = TableNotifyEditLeft;
        break;
    default:
        break;
    }
    if (!code) return CallWindowProcA(own, hwnd, message, wParam, lParam);
    // The grid closes the edit during this call and this procedure is then no longer installed.
    // The message ends here; for WM_KILLFOCUS the box's own handling has already run.
    SendMessageA(grid->hwnd, WM_COMMAND, MAKEWPARAM(kCellEditId, 0), MAKELPARAM(0, code));
    return 0;
}

// ---- Painting --------------------------------------------------------------------------------

void XDTWin::InvalidateCursor() {
    if (!hwnd) return;
    RECT r{};
    // A cursor cell outside the view has nothing to repaint.
    if (GetCellRect(cursorViewColumn, cursorViewRow, &r)) return;
    // With a row cursor the colours run over the whole row, so the whole row must be repainted,
    // row header included.
    if (flags & kGridRowCursor) {
        r.left = 0;
        r.right = ClientWidth();
    }
    InflateRect(&r, 1, 1);
    InvalidateRect(hwnd, &r, FALSE);
}

// A raised button face (5/1 outside, 3/2 inside) or a pressed one (1/5, 2/3) on colour 3.
void XDTWin::DrawButtonBox(HDC dc, int left, int top, int right, int bottom, bool pressed) {
    FillUiRect(hwnd, dc, left, top, right - left, bottom - top, 3);
    if (pressed) {
        DrawBevelFrame(hwnd, dc, left, top, right, bottom, 1, 5);
        DrawBevelFrame(hwnd, dc, left + 1, top + 1, right - 1, bottom - 1, 2, 3);
    } else {
        DrawBevelFrame(hwnd, dc, left, top, right, bottom, 5, 1);
        DrawBevelFrame(hwnd, dc, left + 1, top + 1, right - 1, bottom - 1, 3, 2);
    }
}

void XDTWin::PaintHeader(HDC dc, int viewColumn) {
    const TableColumn& column = columns[firstColumn + viewColumn];
    const int x = ColumnLeft(viewColumn);
    const int width = column.layout.width;
    DrawButtonBox(dc, x, 0, x + width - 1, kHeaderHeight - 1, column.marked != 0);
    DrawBoxedText(hwnd, dc, x + 3, 2, width - 6, kHeaderHeight - 4, -1, 1, HeaderTextStyle(column),
                  column.name, column.marked ? 1 : 0);
}

void XDTWin::PaintCell(HDC dc, int viewColumn, int viewRow, TextLine* record, bool cursorRow) {
    RECT cell{};
    if (GetCellRect(viewColumn, viewRow, &cell)) return;
    const TableColumn& column = columns[firstColumn + viewColumn];
    const TableColumnLayout& layout = column.layout;
    const bool isCursor = cursorRow && viewColumn == cursorViewColumn;
    int fill = layout.background;
    int ink = layout.textColor;
    // The order sets the priority: the cursor cell over the cursor row, and that over marks. A
    // marked record under a row cursor therefore shows the cursor's colours until the cursor
    // leaves it.
    if (isCursor) {
        fill = 1;
        ink = 5;
    } else if (cursorRow && (flags & kGridRowCursor)) {
        fill = rowCursorBackground;
        ink = rowCursorText;
    } else if (column.marked || (record->spare & kRecordMarked)) {
        fill = layout.markedBackground;
        ink = layout.markedTextColor;
    }
    const int width = cell.right - cell.left;
    const int height = cell.bottom - cell.top;
    // The last pixel column and row are left for the grid lines; when those are off, the fill made
    // by Paint shows there.
    FillUiRect(hwnd, dc, cell.left, cell.top, width - 1, height - 1, fill);
    char text[kCellTextSize];
    FormatCell(column, GetLineText(record), record->length, text, sizeof text);
    DrawBoxedText(hwnd, dc, cell.left + 3, cell.top, width - 6, height, -1, ink,
                  CellTextStyle(column), text, 0);
    if (flags & (kGridRowLines | kGridColumnLines)) {
        HGDIOBJ oldPen = SelectObject(dc, GetUiPen(3));
        if (flags & kGridRowLines) {
            MoveToEx(dc, cell.left, cell.bottom - 1, nullptr);
            LineTo(dc, cell.right, cell.bottom - 1);
        }
        if (flags & kGridColumnLines) {
            MoveToEx(dc, cell.right - 1, cell.top, nullptr);
            LineTo(dc, cell.right - 1, cell.bottom);
        }
        SelectObject(dc, oldPen);
    }
    // The frame depends on the focus, which is why WM_SETFOCUS and WM_KILLFOCUS invalidate the
    // cursor.
    if (isCursor && HasFocus())
        DrawFocusFrame(hwnd, dc, cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1);
}

// Paints what lies in the update rectangle.
void XDTWin::Paint(HDC dc, const RECT& update) {
    SetMapMode(dc, MM_TEXT);
    // Nothing has been erased before, so this also clears the space right of the last column and
    // below the last record.
    FillUiRect(hwnd, dc, update.left, update.top, update.right - update.left,
               update.bottom - update.top, 5);
    if (columnCount == 0) return;
    const int columnsShown = VisibleColumns();
    // Edges that only touch do not overlap: a row ending at 40 is not painted for an update that
    // starts at 40.
    auto inUpdate = [&](int left, int top, int right, int bottom) {
        return left < update.right && right > update.left && top < update.bottom &&
               bottom > update.top;
    };
    if (HeaderHeight() && update.top < kHeaderHeight) {
        if (RowHeaderWidth())
            DrawButtonBox(dc, 0, 0, kRowHeaderWidth - 1, kHeaderHeight - 1, false);
        for (int c = 0; c < columnsShown; ++c) PaintHeader(dc, c);
    }
    Record row{topNode, firstRecord};
    const int rows = VisibleRows();
    for (int r = 0; r < rows && row.node; ++r) {
        const int y = HeaderHeight() + r * RowHeight();
        if (inUpdate(0, y, ClientWidth(), y + RowHeight())) {
            if (RowHeaderWidth())
                DrawButtonBox(dc, 0, y, kRowHeaderWidth - 1, y + RowHeight() - 1,
                              (row.node->spare & kRecordMarked) != 0);
            for (int c = 0, x = RowHeaderWidth(); c < columnsShown; ++c) {
                const int width = columns[firstColumn + c].layout.width;
                if (inUpdate(x, y, x + width, y + RowHeight()))
                    PaintCell(dc, c, r, row.node, row.node == cursorNode);
                x += width;
            }
        }
        int taken = 0;
        // Done for rows outside the update as well, because the next row's record is found only by
        // stepping from this one.
        row = StepShown(row, 1, &taken);
        if (!taken) break;
    }
}

// ---- Keys and mouse --------------------------------------------------------------------------

void XDTWin::OnKeyDown(WPARAM key) {
    if (columnCount == 0) return;
    HWND table = parent ? parent->hwnd : nullptr;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (key) {
    case VK_TAB:
        // The search runs among the siblings of the table, since it is the table, not the grid
        // inside it, that takes part in the owner's tab order.
        if (table && GetParent(table)) {
            HWND next = GetNextDlgTabItem(GetParent(table), table, shift ? TRUE : FALSE);
            if (next && next != table) SetFocus(next);
        }
        return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
    case VK_UP:
    case VK_DOWN: {
        const int code = key == VK_PRIOR  ? SB_PAGEUP
                         : key == VK_NEXT ? SB_PAGEDOWN
                         : key == VK_HOME ? SB_TOP
                         : key == VK_END  ? SB_BOTTOM
                         : key == VK_UP   ? SB_LINEUP
                                          : SB_LINEDOWN;
        // Sent through the table rather than calling ScrollVertical here, so that the table also
        // sets its bars and tells the owner that the cursor moved.
        if (table) SendMessageA(table, WM_VSCROLL, static_cast<WPARAM>(code), 0);
        return;
    }
    case VK_LEFT:
    case VK_RIGHT:
        if (table) SendMessageA(table, WM_HSCROLL, key == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT, 0);
        return;
    default:
        break;
    }
    // From here on a key can only start an edit, so a column that is not editable ignores it.
    if (cursorColumn >= columnCount || !(columns[cursorColumn].layout.style & kColumnEditable))
        return;
    if (key == VK_F2)
        EditCell(TableNotifyEditBegins, 0);
    else if (key == VK_SPACE)
        EditCell(TableNotifyEditBegins, ' ');
    else if (key >= '0' && key <= '9')
        EditCell(TableNotifyEditBegins, static_cast<char>(key));
    else if (key >= 'A' && key <= 'Z')
        EditCell(TableNotifyEditBegins, static_cast<char>(shift ? key : key - 'A' + 'a'));
}

int XDTWin::EdgeColumnAt(int px) const {
    if (!(flags & kGridResizeColumns)) return -1;
    const int columnsShown = VisibleColumns();
    for (int c = 0; c < columnsShown; ++c) {
        // An edge can be caught one pixel to either side: a column ending at 100 answers for 99 to
        // 101. Only x is tested, so this works at any height, not just in the header.
        const int edge = ColumnLeft(c) + columns[firstColumn + c].layout.width;
        if (std::abs(px - edge) <= 1) return c;
    }
    return -1;
}

// The outline from the column's left edge to px, drawn inverted: drawing it again removes it.
void XDTWin::DrawResizeLine(int px) {
    HDC dc = GetDC(hwnd);
    const int oldRop = SetROP2(dc, R2_NOT);
    HGDIOBJ oldBrush = SelectObject(dc, GetUiObjects().nullBrush);
    HGDIOBJ oldPen = SelectObject(dc, GetUiPen(1));
    // The old outline must be inverted back before the new one is drawn; a negative resizeShownX_
    // means none is on screen, and px -1 just removes it. The null brush leaves the cells inside
    // untouched.
    if (resizeShownX_ >= 0) Rectangle(dc, resizeLeft, 0, resizeShownX_ + 1, ClientHeight());
    resizeShownX_ = px;
    if (px >= 0) Rectangle(dc, resizeLeft, 0, px + 1, ClientHeight());
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SetROP2(dc, oldRop);
    ReleaseDC(hwnd, dc);
}

void XDTWin::EndResize(int px, bool keep) {
    DrawResizeLine(-1);
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler would
    // otherwise end the resize a second time.
    resizing = 0;
    ClipCursor(nullptr);
    if (GetCapture() == hwnd) ReleaseCapture();
    // A column starting at 120 and released at 200 becomes 80 wide, and never narrower than
    // kMinColumnWidth. Without keep the old width stays.
    if (keep && resizeColumn < columnCount)
        columns[resizeColumn].layout.width =
            static_cast<std::int16_t>(std::max(px - resizeLeft, kMinColumnWidth));
    InvalidateRect(hwnd, nullptr, FALSE);
}

void XDTWin::OnPress(UINT message, int px, int py) {
    // Taking the focus ends an open cell edit, and so stores its text, before the press moves the
    // cursor.
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (columnCount == 0) return;
    if (message == WM_LBUTTONDOWN) {
        // An edge comes before cells and headers, so a press on it neither moves the cursor nor
        // marks anything.
        const int edge = EdgeColumnAt(px);
        if (edge >= 0) {
            resizeColumn = firstColumn + edge;
            resizeLeft = static_cast<std::int16_t>(ColumnLeft(edge));
            resizeX = static_cast<std::int16_t>(px);
            resizing = 1;
            // The mouse is held in a strip one pixel high, from the smallest width to the right
            // edge of the grid. ClipCursor works in screen coordinates, hence the conversion.
            POINT from{resizeLeft + kMinColumnWidth, py};
            POINT to{ClientWidth(), py + 1};
            ClientToScreen(hwnd, &from);
            ClientToScreen(hwnd, &to);
            const RECT clip{from.x, from.y, to.x, to.y};
            ClipCursor(&clip);
            // With the capture the button's release arrives here wherever it happens.
            SetCapture(hwnd);
            DrawResizeLine(std::max(px, resizeLeft + kMinColumnWidth));
            return;
        }
    }
    // Without a placed view there is no cell to choose; columns can still be resized, as that was
    // handled above.
    if (!topNode) return;
    int viewColumn = -1;
    for (int c = 0, shown = VisibleColumns(); c < shown; ++c) {
        const int left = ColumnLeft(c);
        if (px >= left && px < left + columns[firstColumn + c].layout.width) viewColumn = c;
    }
    const Record top{topNode, firstRecord};
    if (py < HeaderHeight()) {
        if (viewColumn < 0) return; // the corner, or right of the last column
        if (flags & (kGridMarkColumn | kGridMarkColumns)) {
            MarkColumn(firstColumn + viewColumn);
            Notify(TableNotifyColumnMarked);
        } else {
            // Moves the cursor to the chosen column and keeps its row, so the owner can read the
            // column as the current one.
            Place(firstColumn, top, viewColumn, cursorViewRow, false);
            Notify(TableNotifyHeaderChosen);
        }
        return;
    }
    const int viewRow = (py - HeaderHeight()) / RowHeight();
    if (viewRow >= VisibleRows()) return;
    int taken = 0;
    const Record row = StepShown(top, viewRow, &taken);
    if (taken != viewRow) return; // below the last record
    if (px < RowHeaderWidth()) {
        if (flags & (kGridMarkRecord | kGridMarkRecords)) {
            MarkRecord(row.position);
            Notify(TableNotifyRecordMarked);
        } else {
            Place(firstColumn, top, cursorViewColumn, viewRow, false);
            Notify(TableNotifyRowChosen);
        }
        return;
    }
    if (viewColumn < 0) return;
    Place(firstColumn, top, viewColumn, viewRow, false);
    // Sent even when the press falls on the cursor's own cell. The second notice tells the kind of
    // press, by which time the cursor is already in place.
    Notify(TableNotifyCursorMoved);
    Notify(message == WM_LBUTTONDOWN   ? TableNotifyLeftPress
           : message == WM_RBUTTONDOWN ? TableNotifyRightPress
                                       : TableNotifyDoubleClick);
}

LRESULT XDTWin::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        paintDc = BeginPaint(window, &ps);
        Paint(paintDc, ps.rcPaint);
        EndPaint(window, &ps);
        paintDc = nullptr;
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        // Placing the same view again fits the cursor to the new size: a cursor on row 10 of a
        // grid cut to 5 rows ends on row 4, and so on another record.
        if (topNode)
            Place(firstColumn, {topNode, firstRecord}, cursorViewColumn, cursorViewRow, true);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateCursor();
        return 0;
    case WM_GETDLGCODE:
        // Keeps a dialog from using the arrow keys to move between its controls; Tab is not
        // claimed.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_COMMAND:
        // The cell editor's end: WM_COMMAND (4, code << 16); the edit box's own notices have a
        // code in the high word of wParam.
        if (wParam == MAKEWPARAM(kCellEditId, 0) && LOWORD(lParam) == 0)
            EditCell(HIWORD(lParam), 0);
        return 0;
    case WM_SETCURSOR: {
        if (LOWORD(lParam) != HTCLIENT) break;
        if (HIWORD(lParam) == WM_MOUSEMOVE) RequestHint(this, hint);
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(window, &p);
        // Keeps the sizing cursor during the whole drag, even where the mouse is away from an
        // edge.
        const bool edge = resizing || EdgeColumnAt(p.x) >= 0;
        SetCursor(LoadCursorA(nullptr, edge ? IDC_SIZEWE : IDC_ARROW));
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnPress(message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        // The move's own position decides the cursor (WM_SETCURSOR may see the one before).
        SetCursor(LoadCursorA(
            nullptr, resizing || EdgeColumnAt(GET_X_LPARAM(lParam)) >= 0 ? IDC_SIZEWE : IDC_ARROW));
        if (resizing)
            DrawResizeLine(std::max<int>(GET_X_LPARAM(lParam), resizeLeft + kMinColumnWidth));
        return 0;
    case WM_LBUTTONUP:
        if (resizing)
            EndResize(std::max<int>(GET_X_LPARAM(lParam), resizeLeft + kMinColumnWidth), true);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window has taken the capture, so no release will come: the outline is removed
        // and the old width kept.
        if (resizing && reinterpret_cast<HWND>(lParam) != window) EndResize(0, false);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
