// The data grid: a table of edits by keys against the record contents, cursor moves and
// scrolling with the bars' positions, the mouse (cells, headers, row headers, marking, column
// widths), records inserted, deleted, hidden and replaced, the shared edit-keeps-Enter flag,
// and the cell editor inside a real dialog.
#include "toolkit_test_support.h"

#include "base/packed_date.h"
#include "toolkit/data_grid.h"
#include "toolkit/dialog.h"
#include "toolkit/text_button.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_objects.h"

#include <cstring>
#include <string>

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

constexpr int kTableId = 600;
constexpr std::int32_t kFlags = 0x0110143F; // the chart data page's flags

// The record: label chars[8], value float, count short, date, name string[6], note text[4],
// fixed long (not editable), file path[260].
enum Col { Label, Value, Count, Date, Name, Note, Fixed, File, ColumnTotal };
// Each offset is the sum of the sizes before it, with no padding: 8 + 4 + 2 + 4 + 6 + 4 + 4 = 32,
// and the path's 260 bytes bring the record to 292. Col is the index into this table and the
// column number in the grid, so both must keep the same order.
constexpr std::uint16_t kOffset[] = {0, 8, 12, 14, 18, 24, 28, 32};
constexpr int kRecordSize = 292;

// A record as raw bytes, the way the grid stores it. Fields are copied in and out with memcpy
// because some are not aligned; the date starts at offset 14. The bytes start as zero, which also
// ends short texts.
struct Row {
    unsigned char b[kRecordSize] = {};
    // The caller has to name the type that matches the column; nothing checks it, and a wider type
    // would read into the next field.
    template <typename T> T Get(Col c) const {
        T v;
        std::memcpy(&v, b + kOffset[c], sizeof v);
        return v;
    }
    template <typename T> void Put(Col c, T v) { std::memcpy(b + kOffset[c], &v, sizeof v); }
    // Returns the full number of bytes, zeros included, so a comparison also sees the terminator
    // and anything written behind it.
    std::string Text(Col c, int size) const {
        return std::string(reinterpret_cast<const char*>(b + kOffset[c]),
                           static_cast<size_t>(size));
    }
    // Copies exactly size bytes and adds no terminator. That makes it possible to fill a field
    // completely.
    void PutText(Col c, const char* text, int size) { std::memcpy(b + kOffset[c], text, size); }
};

// Every field that varies follows from i, so a record can be recognised later: record 1 has the
// label Row1, the value 13, the count 1 and the fixed number 1001. The path stays empty.
Row SampleRow(int i) {
    Row r;
    const std::string label = "Row" + std::to_string(i);
    r.PutText(Label, label.c_str(), static_cast<int>(label.size()));
    r.Put(Value, 12.0f + static_cast<float>(i));
    r.Put(Count, static_cast<std::int16_t>(i));
    r.Put(Date, MakeDate(1998, 3, 29));
    r.PutText(Name, "nm", 2);
    r.PutText(Note, "wxyz", 4); // a full field without terminator
    r.Put(Fixed, static_cast<std::int32_t>(1000 + i));
    return r;
}

// Fixture with a parent, a second control to take the focus, and the list of records. Make builds
// a filled table over that list; the tests then drive it by keys, mouse or calls and compare three
// things: the records, the cursor and the notices sent to the parent.
class DataGridTest : public ToolkitTest {
public:
    // Public because the dialog class further down sets up its own table with the same columns.
    static void Define(XLibTable* table);

protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        GetToolkitSettings() = ToolkitSettings{};
        main = MakeTop("main");
        main->style = WS_POPUP | WS_VISIBLE;
        main->w = 640;
        main->h = 480;
        main->watch = {WM_COMMAND};
        ASSERT_EQ(main->Create(), 0);
        other = new XLibTButton(main, "Other", 700, 500, 400, 80, 24, kTButtonPush, 0, 0, 0);
        ASSERT_EQ(other->Create(), 0);
    }
    void TearDown() override {
        main->Destroy();
        // The list belongs to the fixture, and the table works on it through a pointer. It is
        // freed after the windows are gone, so no table is left that could still read it.
        FreeLineList(&records);
        ToolkitTest::TearDown();
    }
    // A table of the eight columns over rows records, created at (10, 10) in 400 x 200.
    XLibTable* Make(int rows, std::int32_t flags = kFlags, int width = 400, int height = 200) {
        auto* table = new XLibTable(main, "", kTableId, 10, 10, width, height, flags);
        EXPECT_EQ(table->Create(), 0);
        // The columns are set up after Create and before the records are attached, because the
        // grid needs the field sizes to read a record.
        Define(table);
        for (int i = 0; i < rows; ++i) {
            Row r = SampleRow(i);
            InsertLine(&records, nullptr, r.b, kRecordSize, 1);
        }
        // The table gets the address of the list head, not a copy. Records inserted or deleted
        // through the table therefore show up in records, even when the head changes.
        table->SetRecordList(&records);
        // The arguments are the first visible column, the first visible record, and the cursor's
        // column and row within the view. The current record is the first one plus the view row
        // when none are hidden, so (0, 0, 0, 1) stands on record 1. A value of -1 keeps the
        // present setting.
        table->MoveCursor(0, 0, 0, 0);
        Pump();
        // Drops what the setup itself sent, so each test counts its own notices alone.
        main->received.clear();
        return table;
    }
    // Returns a copy. A record taken before an edit keeps its old contents and can be compared
    // with one taken afterwards.
    Row Record(XLibTable* table, int index) const {
        Row r;
        EXPECT_EQ(table->GetRecord(index, r.b, kRecordSize), 0);
        return r;
    }
    // Collects the notice codes of the main table in order; the code is in the high word of
    // lParam. In these tests opening an edit gives 8, and its end gives 9 for Enter, 10 for a lost
    // focus and 11 for Esc, while a move of the cursor gives 7.
    std::vector<int> Notices() const {
        std::vector<int> out;
        for (const Received& r : main->Got(WM_COMMAND))
            if (LOWORD(r.wParam) == kTableId) out.push_back(HIWORD(r.lParam));
        return out;
    }
    static void Key(UINT vk, bool shift = false) {
        pt::PressKey(vk, shift);
        Pump();
    }
    // The screen point of a cell's centre.
    static POINT CellCentre(XLibTable* table, int viewColumn, int viewRow) {
        RECT r{};
        EXPECT_EQ(table->grid->GetCellRect(viewColumn, viewRow, &r), 0);
        return Screen(table->grid->hwnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    ProbeWindow* main = nullptr;
    XLibTButton* other = nullptr;
    LineList records = nullptr;
};

void DataGridTest::Define(XLibTable* table) {
    struct ColumnSetup {
        const char* name;
        std::uint16_t type, size, decimals;
        std::int16_t width;
        std::int32_t style;
    };
    // Only the character types give a size. For the others it is 0, and the type alone decides how
    // many bytes the field takes.
    const ColumnSetup setups[ColumnTotal] = {
        {"Label", ColumnChars, 8, 0, 60, kColumnEditable},
        {"Value", ColumnFloat, 0, 2, 60, kColumnEditable | kColumnRight},
        {"Count", ColumnShort, 0, 0, 50, kColumnEditable},
        {"Date", ColumnDate, 0, 0, 80, kColumnEditable},
        {"Name", ColumnString, 6, 0, 60, kColumnEditable},
        {"Note", ColumnText, 4, 0, 50, kColumnEditable},
        {"Fixed", ColumnLong, 0, 0, 50, kColumnRight},
        {"File", ColumnPath, 0, 0, 50, kColumnEditable},
    };
    // The count comes first, because the setters refuse an index outside it and return 1.
    table->SetColumnCount(ColumnTotal);
    for (int i = 0; i < ColumnTotal; ++i) {
        TableColumn c;
        c.type = setups[i].type;
        c.size = setups[i].size;
        c.decimals = setups[i].decimals;
        EXPECT_EQ(table->SetColumn(i, c), 0);
        TableColumnLayout layout;
        layout.width = setups[i].width;
        layout.style = setups[i].style;
        EXPECT_EQ(table->SetColumnLayout(i, layout), 0);
        EXPECT_EQ(table->SetColumnName(i, setups[i].name), 0);
    }
    // Ties the table's own layout to kOffset. If a type took another number of bytes, this would
    // fail before the record checks become confusing.
    EXPECT_EQ(table->GetRecordSize(), kRecordSize);
}

// One step of an edit. The parts are tested separately and in the order key, text, focus change,
// so a step can set more than one of them.
struct Input {
    UINT key = 0;       // a key press, or
    const char* text{}; // typed text, or
    bool leave = false; // the focus goes to another control
    bool shift = false;
};

// One edit with its outcome: the notices must match exactly and in order, and check compares the
// record before and after.
struct EditCase {
    const char* name;
    Col column;
    std::vector<Input> inputs;
    std::vector<int> notices;
    std::function<void(const Row& before, const Row& after)> check;
};

TEST_F(DataGridTest, EditsByKeysAgainstTheRecords) {
    // Every case edits record 1. Its value 13 is shown with two decimals as 13.00, so F2 followed
    // by 5 gives 13.005, while a typed digit discards the old text. The count typed as 99999 is
    // too large for a short and is stored as 32767.
    const std::vector<EditCase> cases = {
        {"a typed digit replaces the number",
         Value,
         {{'7'}, {VK_RETURN}},
         {8, 9},
         [](const Row&, const Row& a) { EXPECT_FLOAT_EQ(a.Get<float>(Value), 7); }},
        {"F2 edits the shown text",
         Value,
         {{VK_F2}, {0, "5"}, {VK_RETURN}},
         {8, 9},
         [](const Row&, const Row& a) { EXPECT_FLOAT_EQ(a.Get<float>(Value), 13.005f); }},
        {"Esc cancels",
         Value,
         {{'7'}, {VK_ESCAPE}},
         {8, 11},
         [](const Row& b, const Row& a) { EXPECT_EQ(a.Text(Value, 4), b.Text(Value, 4)); }},
        {"leaving the cell stores",
         Count,
         {{'4'}, {0, "2"}, {0, nullptr, true}},
         {8, 10},
         [](const Row&, const Row& a) { EXPECT_EQ(a.Get<std::int16_t>(Count), 42); }},
        {"a short saturates",
         Count,
         {{'9'}, {0, "9999"}, {VK_RETURN}},
         {8, 9},
         [](const Row&, const Row& a) { EXPECT_EQ(a.Get<std::int16_t>(Count), 32767); }},
        {"a string never runs past its field",
         Name,
         {{'A'}, {0, "bcdefghij"}, {VK_RETURN}},
         {8, 9},
         [](const Row& b, const Row& a) {
             // The field has six bytes, so five characters and the terminator fit and the rest of
             // the typing is lost. Note lies directly behind Name, so comparing it shows whether
             // anything ran over.
             EXPECT_EQ(a.Text(Name, 6), std::string("abcde\0", 6));
             EXPECT_EQ(a.Text(Note, 4), b.Text(Note, 4));
         }},
        {"a full text field is stored within it",
         Note,
         {{VK_F2}, {VK_RETURN}},
         {8, 9},
         [](const Row& b, const Row& a) {
             // All four bytes held text. Storing keeps one byte for the terminator, so wxyz comes
             // back as wxy even though nothing was typed. Fixed is the field behind it and has to
             // stay as it was.
             EXPECT_EQ(a.Text(Note, 4), std::string("wxy\0", 4));
             EXPECT_EQ(a.Get<std::int32_t>(Fixed), b.Get<std::int32_t>(Fixed));
         }},
        {"a date keeps its century",
         Date,
         {{VK_F2}, {VK_RETURN}},
         {8, 9},
         [](const Row&, const Row& a) {
             // The text is stored back unchanged, so this fails if the shown date loses the 19 of
             // 1998 on the way.
             EXPECT_EQ(a.Get<PackedDate>(Date), MakeDate(1998, 3, 29));
         }},
        {"a new date",
         Date,
         {{'2'}, {0, "001/2/30"}, {VK_RETURN}},
         {8, 9},
         [](const Row&, const Row& a) {
             // February 2001 has 28 days, so day 30 is cut to the last day of the month instead of
             // being refused.
             EXPECT_EQ(a.Get<PackedDate>(Date), MakeDate(2001, 2, 28));
         }},
        {"letters are lower case unless Shift is down",
         Label,
         {{'Q', nullptr, false, true}, {0, "ab"}, {VK_RETURN}},
         {8, 9},
         [](const Row&, const Row& a) { EXPECT_EQ(a.Text(Label, 4), std::string("Qab\0", 4)); }},
        {"lower case",
         Label,
         {{'Q'}, {VK_RETURN}},
         {8, 9},
         [](const Row&, const Row& a) { EXPECT_EQ(a.Text(Label, 2), std::string("q\0", 2)); }},
        {"Space starts editing",
         Label,
         {{VK_SPACE}, {0, "x"}, {VK_RETURN}},
         {8, 9},
         [](const Row&, const Row& a) { EXPECT_EQ(a.Text(Label, 3), std::string(" x\0", 3)); }},
        {"other keys start nothing",
         Label,
         {{VK_F5}, {VK_NUMPAD1}},
         {},
         [](const Row& b, const Row& a) { EXPECT_EQ(a.Text(Label, 8), b.Text(Label, 8)); }},
        {"a column that is not editable",
         Fixed,
         {{'5'}, {VK_F2}},
         {},
         [](const Row&, const Row& a) { EXPECT_EQ(a.Get<std::int32_t>(Fixed), 1001); }},
        {"a path cannot be changed",
         File,
         {{'C'}, {0, ":\\x"}, {VK_RETURN}},
         {8, 9},
         [](const Row& b, const Row& a) { EXPECT_EQ(a.Text(File, 260), b.Text(File, 260)); }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        XLibTable* table = Make(3);
        // Makes the tested column the first in the view and puts the cursor on view row 1. Even
        // File, the last column, is then reached without key moves that would send notices.
        table->MoveCursor(c.column, 0, 0, 1);
        SetFocus(table->grid->hwnd);
        Pump();
        // MoveCursor and the focus change may have sent notices of their own; the expected lists
        // start with the first input.
        main->received.clear();
        const Row before = Record(table, 1);
        for (const Input& in : c.inputs) {
            if (in.key) Key(in.key, in.shift);
            if (in.text) {
                pt::TypeText(in.text);
                Pump();
            }
            if (in.leave) {
                SetFocus(other->hwnd);
                Pump();
            }
        }
        // An empty expected list is a check too: keys that start no edit must send nothing.
        EXPECT_EQ(Notices(), c.notices);
        c.check(before, Record(table, 1));
        // Whatever ended the edit, the editor must be closed and hidden again. This also holds for
        // the cases that never opened it.
        EXPECT_FALSE(table->grid->IsEditing());
        EXPECT_FALSE(IsWindowVisible(table->grid->edit->hwnd));
        // Record 0 lies just before the edited one and must not be touched.
        EXPECT_EQ(Record(table, 0).Text(Label, 8), SampleRow(0).Text(Label, 8));
        // The table goes before the list it points to. Emptying the list lets the next case start
        // with three records again instead of adding to the old ones.
        table->Destroy();
        FreeLineList(&records);
    }
}

TEST_F(DataGridTest, ATypedDigitOpensTheEditorWithThatDigitAlone) {
    XLibTable* table = Make(3);
    table->MoveCursor(Value, 0, 0, 0);
    SetFocus(table->grid->hwnd);
    Key('7');
    char text[32] = {};
    GetWindowTextA(table->grid->edit->hwnd, text, sizeof text);
    EXPECT_STREQ(text, "7");
    // The start of the selection is 1, so the next character goes behind the digit. A selected
    // digit would be overwritten by it.
    DWORD start = 0, end = 0;
    SendMessageA(table->grid->edit->hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u) << "the caret after the digit";
    EXPECT_EQ(GetFocus(), table->grid->edit->hwnd);
    RECT cell{}, edit{};
    // The view position is (0, 0) although the column is Value, because MoveCursor made Value the
    // first visible column.
    table->grid->GetCellRect(0, 0, &cell);
    GetWindowRect(table->grid->edit->hwnd, &edit);
    // The cell rectangle is relative to the grid and the window rectangle to the screen, so the
    // cell's corner is converted before the two are compared.
    POINT origin = Screen(table->grid->hwnd, cell.left, cell.top);
    EXPECT_EQ(edit.left, origin.x) << "the editor lies over the cell";
    EXPECT_EQ(edit.top, origin.y);
    Key(VK_RETURN);
    EXPECT_EQ(GetFocus(), table->grid->hwnd) << "the grid has the focus back";
}

TEST_F(DataGridTest, ArrowsMoveTheCursorAndTheBarsFollow) {
    XLibTable* table = Make(100);
    SetFocus(table->grid->hwnd);
    // The number of rows depends on the row height, so the paging results below are expressed
    // through it and not as fixed numbers.
    const int rows = table->grid->VisibleRows();
    ASSERT_GT(rows, 4);
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Key(VK_DOWN);
    EXPECT_EQ(table->GetCurrentColumn(), 2);
    EXPECT_EQ(table->GetCurrentRecord(), 1);
    EXPECT_EQ(Notices(), (std::vector<int>{7, 7, 7}));
    Key(VK_UP);
    Key(VK_UP); // at the first record: nothing moves, nothing is told
    EXPECT_EQ(table->GetCurrentRecord(), 0);
    // Three notices from before and one for the first Up. The second Up finds the cursor on record
    // 0 already and adds none.
    EXPECT_EQ(Notices().size(), 4u);
    // Page down: the cursor goes rows - 1 rows, first to the bottom row, then the view follows.
    Key(VK_NEXT);
    EXPECT_EQ(table->GetCurrentRecord(), rows - 1);
    EXPECT_EQ(table->grid->cursorViewRow, rows - 1);
    Key(VK_NEXT);
    // A page is one row less than the view, so one row stays in sight. With 10 visible rows the
    // cursor goes from 0 to 9 and then to 18, and the first record becomes 9.
    EXPECT_EQ(table->GetCurrentRecord(), 2 * (rows - 1));
    EXPECT_EQ(table->grid->firstRecord, rows - 1);
    // The bar runs from 0 to 1000 over the record numbers 0 to 99, rounded down. With 10 visible
    // rows record 18 gives 18 * 1000 / 99 = 181.
    EXPECT_EQ(GetScrollPos(table->verticalBar->hwnd, SB_CTL), 2 * (rows - 1) * 1000 / 99);
    // End puts the last record half way down the view; Home goes back to the start.
    Key(VK_END);
    EXPECT_EQ(table->GetCurrentRecord(), 99);
    EXPECT_EQ(table->grid->cursorViewRow, rows / 2);
    EXPECT_EQ(GetScrollPos(table->verticalBar->hwnd, SB_CTL), 1000);
    Key(VK_DOWN);
    EXPECT_EQ(table->GetCurrentRecord(), 99);
    Key(VK_HOME);
    EXPECT_EQ(table->GetCurrentRecord(), 0);
    EXPECT_EQ(table->grid->firstRecord, 0);
    // The horizontal bar uses the same scale over the columns 0 to 7. The cursor is still in
    // column 2, which gives 285.
    EXPECT_EQ(GetScrollPos(table->horizontalBar->hwnd, SB_CTL), 2 * 1000 / 7);
}

TEST_F(DataGridTest, TheViewMovesRightOnlyAsFarAsTheCursorNeeds) {
    XLibTable* table = Make(3);
    SetFocus(table->grid->hwnd);
    // 364 pixels of cells: Label ... Note whole and the start of Fixed are visible; with the
    // horizontal bar the cursor stays within the six whole ones.
    EXPECT_EQ(table->grid->VisibleColumns(), 7);
    for (int i = 0; i < 5; ++i) Key(VK_RIGHT);
    EXPECT_EQ(table->grid->firstColumn, 0);
    EXPECT_EQ(table->grid->cursorViewColumn, 5);
    // Fixed is column 6 and not wholly visible. The view moves by a single column, so the cursor
    // stays in view column 5.
    Key(VK_RIGHT);
    EXPECT_EQ(table->GetCurrentColumn(), Fixed);
    EXPECT_EQ(table->grid->firstColumn, 1);
    EXPECT_EQ(table->grid->cursorViewColumn, 5);
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Key(VK_RIGHT); // the last column: nothing more
    EXPECT_EQ(table->GetCurrentColumn(), File);
    // The last column is the end of the bar's scale, 7 * 1000 / 7. The two extra presses have
    // changed nothing.
    EXPECT_EQ(GetScrollPos(table->horizontalBar->hwnd, SB_CTL), 1000);
    const int first = table->grid->firstColumn;
    // File - first steps bring the cursor exactly to the leftmost visible column. The next press
    // is the one that has to scroll.
    for (int i = 0; i < File - first; ++i) Key(VK_LEFT);
    EXPECT_EQ(table->grid->firstColumn, first) << "moving left inside the view keeps it";
    Key(VK_LEFT);
    EXPECT_EQ(table->grid->firstColumn, first - 1);
    EXPECT_EQ(table->grid->cursorViewColumn, 0);
    // The thumb and the bar's ends.
    SendMessageA(table->hwnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0),
                 reinterpret_cast<LPARAM>(table->horizontalBar->hwnd));
    EXPECT_EQ(table->GetCurrentColumn(), 0);
    EXPECT_EQ(table->grid->firstColumn, 0);
    // SB_RIGHT jumps straight to the last column, however far away the cursor is.
    SendMessageA(table->hwnd, WM_HSCROLL, SB_RIGHT,
                 reinterpret_cast<LPARAM>(table->horizontalBar->hwnd));
    EXPECT_EQ(table->GetCurrentColumn(), File);
}

TEST_F(DataGridTest, TheVerticalBarScrollsAndTellsAtItsEnd) {
    XLibTable* table = Make(100);
    const int rows = table->grid->VisibleRows();
    // Half of the bar's range of 1000 over the last index 99 gives 49.5, rounded down to record
    // 49. It is shown half way down the view, as End does with the last record.
    SendMessageA(table->hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 500),
                 reinterpret_cast<LPARAM>(table->verticalBar->hwnd));
    EXPECT_EQ(table->GetCurrentRecord(), 49);
    EXPECT_EQ(table->grid->cursorViewRow, rows / 2);
    EXPECT_TRUE(Notices().empty()) << "a bar's moves are told at its SB_ENDSCROLL";
    // The focus is moved away first, so the check below proves that the end of scrolling brings it
    // back to the grid.
    SetFocus(other->hwnd);
    SendMessageA(table->hwnd, WM_VSCROLL, SB_ENDSCROLL,
                 reinterpret_cast<LPARAM>(table->verticalBar->hwnd));
    EXPECT_EQ(Notices(), (std::vector<int>{7}));
    EXPECT_EQ(GetFocus(), table->grid->hwnd);
    // A click on the bar's lower arrow.
    RECT bar{};
    GetWindowRect(table->verticalBar->hwnd, &bar);
    // Four pixels above the lower end is inside the arrow. The click moves one record, from 49 to
    // 50, and its whole sequence of messages adds a single notice.
    pt::Click((bar.left + bar.right) / 2, bar.bottom - 4);
    Pump();
    EXPECT_EQ(table->GetCurrentRecord(), 50);
    EXPECT_EQ(Notices(), (std::vector<int>{7, 7}));
}

TEST_F(DataGridTest, MouseClicksOnCellsHeadersAndRowHeaders) {
    XLibTable* table = Make(20);
    // The view still starts at column 0 and record 0, so the view position equals the column and
    // record number.
    POINT cell = CellCentre(table, 2, 3);
    pt::Click(cell.x, cell.y);
    Pump();
    EXPECT_EQ(table->GetCurrentColumn(), 2);
    EXPECT_EQ(table->GetCurrentRecord(), 3);
    EXPECT_EQ(GetFocus(), table->grid->hwnd);
    // Lets the double-click time pass, so the following clicks are not joined to the first one.
    pt::AdvanceClock(1000);
    pt::Click(cell.x, cell.y, platform::MouseButton::Right);
    Pump();
    pt::Click(cell.x, cell.y);
    pt::Click(cell.x, cell.y);
    Pump();
    // Each of the four clicks gives a 7 and then its own code: 1 for left, 2 for right, and 3 for
    // the second of two quick left clicks. The 7 comes even when the cursor is already on that
    // cell.
    EXPECT_EQ(Notices(), (std::vector<int>{7, 1, 7, 2, 7, 1, 7, 3}));
    main->received.clear();
    // A header while the view is scrolled right: the cursor goes to that column in its row.
    table->MoveCursor(3, -1, 0, -1);
    Pump();
    RECT r{};
    table->grid->GetCellRect(1, 0, &r);
    // A y of 8 lies in the header line above the cells. View column 1 is column 4 now, because the
    // view starts at 3.
    POINT header = Screen(table->grid->hwnd, r.left + 10, 8);
    pt::Click(header.x, header.y);
    Pump();
    EXPECT_EQ(table->GetCurrentColumn(), 4);
    EXPECT_EQ(table->GetCurrentRecord(), 3);
    // A row header: the cursor goes to that row; the corner does nothing.
    POINT rowHeader = Screen(table->grid->hwnd, 8, r.top + 5 * (r.bottom - r.top) + 4);
    pt::Click(rowHeader.x, rowHeader.y);
    Pump();
    EXPECT_EQ(table->GetCurrentRecord(), 5);
    POINT corner = Screen(table->grid->hwnd, 8, 8);
    pt::Click(corner.x, corner.y);
    Pump();
    // A header click gives 5 and a row header click gives 6, neither with a 7 in front. The click
    // on the corner adds nothing.
    EXPECT_EQ(Notices(), (std::vector<int>{5, 6}));
}

TEST_F(DataGridTest, MarkingRecordsAndColumns) {
    // With the two added flag bits, clicks on row headers and headers mark records and columns
    // instead of moving the cursor.
    XLibTable* table = Make(6, kFlags | 0x40000 | 0x20000);
    auto rowHeader = [&](int viewRow) {
        RECT r{};
        table->grid->GetCellRect(0, viewRow, &r);
        POINT p = Screen(table->grid->hwnd, 8, (r.top + r.bottom) / 2);
        pt::Click(p.x, p.y);
        // Without this pause two clicks on the same header would count as a double click.
        pt::AdvanceClock(1000);
    };
    auto marked = [&](int index) {
        // A record's mark is kept in its line of the caller's list, so the test reads it there.
        // Column marks are kept in the grid's own column data.
        return (StepLines(records, records, index, 1)->spare & kRecordMarked) != 0;
    };
    rowHeader(1);
    EXPECT_TRUE(marked(1));
    rowHeader(3);
    EXPECT_FALSE(marked(1)) << "single record marking unmarks the first";
    EXPECT_TRUE(marked(3));
    rowHeader(3);
    EXPECT_FALSE(marked(3)) << "and toggles the chosen one";
    EXPECT_EQ(table->GetCurrentRecord(), 0) << "marking does not move the cursor";
    // Multiple column marking toggles each column on its own.
    auto header = [&](int viewColumn) {
        RECT r{};
        table->grid->GetCellRect(viewColumn, 0, &r);
        POINT p = Screen(table->grid->hwnd, r.left + 10, 8);
        pt::Click(p.x, p.y);
        pt::AdvanceClock(1000);
    };
    header(1);
    header(2);
    EXPECT_EQ(table->grid->columns[1].marked, 1);
    EXPECT_EQ(table->grid->columns[2].marked, 1);
    header(1);
    EXPECT_EQ(table->grid->columns[1].marked, 0);
    // Each of the six clicks sends one notice, unmarking included: 13 for a record and 12 for a
    // column.
    EXPECT_EQ(Notices(), (std::vector<int>{13, 13, 13, 12, 12, 12}));
    // A marked cell shows the marked colours (blue behind white), the cursor cell black.
    Pump();
    const pt::PixelImage image = Pixels(table->grid->hwnd);
    RECT c{};
    // Column 2 is still marked while no record is, so the blue of this cell comes from its column.
    table->grid->GetCellRect(2, 2, &c);
    EXPECT_EQ(image.ColorAt(c.left + 1, c.top + 1), RGB(0, 0, 255));
    table->grid->GetCellRect(0, 0, &c);
    // The pixel is taken near the right edge, away from the label's text at the left.
    EXPECT_EQ(image.ColorAt(c.right - 4, c.top + 3), kBlack);
}

TEST_F(DataGridTest, DraggingAColumnEdgeStopsAtSixteenPixels) {
    XLibTable* table = Make(3);
    RECT r{};
    table->grid->GetCellRect(1, 0, &r); // Value: 60 wide
    // The right border is taken in the first row of cells, so a column can be sized there as well
    // as in the header line.
    POINT edge = Screen(table->grid->hwnd, r.right, r.top + 4);
    MoveTo(table->grid->hwnd, 40, r.top + 4);
    EXPECT_EQ(pt::CurrentCursorId(), static_cast<int>(reinterpret_cast<INT_PTR>(IDC_ARROW)));
    pt::MoveMouse(edge.x, edge.y);
    Pump();
    EXPECT_EQ(pt::CurrentCursorId(), static_cast<int>(reinterpret_cast<INT_PTR>(IDC_SIZEWE)));
    pt::PressButton(edge.x, edge.y);
    Pump();
    EXPECT_EQ(GetCapture(), table->grid->hwnd);
    // Moving 200 pixels to the left would make the 60 pixel column negative; the width has to stop
    // at 16.
    pt::MoveMouse(edge.x - 200, edge.y);
    Pump();
    pt::ReleaseButton(edge.x - 200, edge.y);
    Pump();
    EXPECT_EQ(table->grid->columns[Value].layout.width, 16);
    EXPECT_EQ(GetCapture(), nullptr);
    RECT clip{};
    GetClipCursor(&clip);
    // During the drag the cursor is held within limits. A wide rectangle here means those limits
    // are gone; left in place, they would trap the mouse after the release.
    EXPECT_GT(clip.right - clip.left, 500) << "the clip is released";
    // And wider again.
    table->grid->GetCellRect(1, 0, &r);
    edge = Screen(table->grid->hwnd, r.right, r.top + 4);
    pt::MoveMouse(edge.x, edge.y);
    pt::PressButton(edge.x, edge.y);
    pt::MoveMouse(edge.x + 40, edge.y);
    pt::ReleaseButton(edge.x + 40, edge.y);
    Pump();
    // 16 + 40 = 56. The width follows the mouse from the present width, not from the original 60.
    EXPECT_EQ(table->grid->columns[Value].layout.width, 56);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(DataGridTest, RecordsAreInsertedDeletedAndReplacedWhole) {
    XLibTable* table = Make(3);
    Row extra = SampleRow(9);
    // The last argument chooses the side: -1 inserts before the given record and 1 after it. A
    // record shorter than the column layout is refused, since the grid would read past its end.
    EXPECT_EQ(table->InsertRecord(0, extra.b, kRecordSize - 4, -1), 1) << "a short record";
    EXPECT_EQ(table->InsertRecord(5, extra.b, kRecordSize, 1), 1) << "beyond the end";
    // Inserted before record 1, the new record takes number 1, and the old records 1 and 2 move to
    // 2 and 3.
    EXPECT_EQ(table->InsertRecord(1, extra.b, kRecordSize, -1), 0);
    EXPECT_EQ(table->GetRecordCount(), 4);
    EXPECT_EQ(Record(table, 1).Get<std::int32_t>(Fixed), 1009);
    EXPECT_EQ(table->InsertRecord(4, extra.b, kRecordSize, 1), 0) << "appended after the last";
    EXPECT_EQ(Record(table, 4).Get<std::int32_t>(Fixed), 1009);
    // The caller's own list head is counted, which shows that the table works on that list and not
    // on a copy.
    EXPECT_EQ(CountLines(records), 5) << "the caller's list holds them";
    // SetRecord needs the exact length.
    Row changed = SampleRow(7);
    EXPECT_EQ(table->SetRecord(0, changed.b, kRecordSize + 1), 1);
    // A refused SetRecord must leave the old contents, so record 0 still has 1000.
    EXPECT_EQ(Record(table, 0).Get<std::int32_t>(Fixed), 1000);
    EXPECT_EQ(table->SetRecord(0, changed.b, kRecordSize), 0);
    EXPECT_EQ(Record(table, 0).Get<std::int32_t>(Fixed), 1007);
    // GetRecord copies what fits.
    unsigned char small[10] = {};
    // A buffer shorter than the record is allowed and gets the first 10 bytes. Record 2 is the old
    // record 1, moved down by the insertion.
    EXPECT_EQ(table->GetRecord(2, small, sizeof small), 0);
    EXPECT_EQ(std::memcmp(small, "Row1", 4), 0);
    EXPECT_EQ(table->GetRecord(9, small, sizeof small), 1);
    // Deleting the cursor's record on the last row moves the cursor up.
    table->MoveCursor(0, 0, 0, 4);
    EXPECT_EQ(table->GetCurrentRecord(), 4);
    // Record 4 was the last, so there is no record to take its place under the cursor, and both
    // the current record and its row go back to 3.
    EXPECT_EQ(table->DeleteRecord(4), 0);
    EXPECT_EQ(table->GetCurrentRecord(), 3);
    EXPECT_EQ(table->grid->cursorViewRow, 3);
    EXPECT_EQ(table->DeleteRecord(7), 1);
    while (table->GetRecordCount() > 0) EXPECT_EQ(table->DeleteRecord(0), 0);
    // Deleting the last record sets the caller's head pointer to null through the address given to
    // SetRecordList.
    EXPECT_EQ(records, nullptr);
    EXPECT_EQ(table->MoveCursor(0, 0, 0, 0), 1) << "an empty list";
    // In an empty list index 0 names no record yet, but it is accepted and gives the cursor a
    // record again.
    EXPECT_EQ(table->InsertRecord(0, extra.b, kRecordSize, 1), 0) << "the first record";
    EXPECT_EQ(table->GetCurrentRecord(), 0);
    Pump();
}

TEST_F(DataGridTest, HiddenRecordsAreSkipped) {
    for (int i = 0; i < 6; ++i) {
        Row r = SampleRow(i);
        TextLine* line = InsertLine(&records, nullptr, r.b, kRecordSize, 1);
        // The flags are set before the table sees the list, so it has to count them itself when
        // the list is attached.
        if (i == 1 || i == 2) line->spare |= kRecordHidden;
    }
    auto* table = new XLibTable(main, "", kTableId, 10, 10, 400, 200, kFlags);
    ASSERT_EQ(table->Create(), 0);
    Define(table);
    table->SetRecordList(&records);
    EXPECT_EQ(table->grid->hiddenCount, 2);
    SetFocus(table->grid->hwnd);
    Key(VK_DOWN);
    // Records 1 and 2 are hidden, so one step down goes from 0 to 3. The view row counts what is
    // shown and is therefore 1, not 3.
    EXPECT_EQ(table->GetCurrentRecord(), 3) << "positions count hidden records";
    EXPECT_EQ(table->grid->cursorViewRow, 1);
    Key(VK_END);
    EXPECT_EQ(table->GetCurrentRecord(), 5);
    // Asks for record 1 as the first in the view. As 1 and 2 are both hidden, the view starts at
    // 3.
    table->MoveCursor(0, 1, 0, 0);
    EXPECT_EQ(table->grid->firstRecord, 3) << "a hidden first record moves on to a shown one";
    Pump();
}

TEST_F(DataGridTest, OperationsOnABadTableChangeNothing) {
    XLibTable* table = Make(0);
    char name[32] = "x";
    EXPECT_EQ(table->GetColumnName(8, name, sizeof name), 1);
    // A refused call still writes the buffer: the old x is replaced by an empty string, so the
    // caller is not left with stale text.
    EXPECT_STREQ(name, "");
    EXPECT_EQ(table->GetColumnName(1, name, sizeof name), 0);
    EXPECT_STREQ(name, "Value");
    EXPECT_EQ(table->SetColumn(-1, TableColumn{}), 1);
    EXPECT_EQ(table->SetColumnLayout(8, TableColumnLayout{}), 1);
    EXPECT_EQ(table->DeleteRecord(0), 1);
    // A maxInput at or above a text's size is cut to size - 1.
    TableColumn c;
    c.type = ColumnString;
    c.size = 6;
    c.maxInput = 6;
    table->SetColumn(Name, c);
    // The field of 6 bytes needs one for the terminator, so a limit of 6 characters becomes 5.
    EXPECT_EQ(table->grid->columns[Name].maxInput, 5);
    table->Clear();
    EXPECT_EQ(table->grid->columnCount, 0);
    // Without columns a record has no size, so even a full-length record is refused, and no column
    // index is valid any more.
    EXPECT_EQ(table->InsertRecord(0, SampleRow(0).b, kRecordSize, 1), 1) << "no columns";
    EXPECT_EQ(table->SetColumnName(0, "A"), 1);
    Pump();
}

TEST_F(DataGridTest, TheEditKeepsEnterFlagLastsWhileAnyTableExists) {
    // The flag sits in the shared settings and affects edits outside the grid too. It has to start
    // cleared and must be cleared again when the last table goes.
    EXPECT_EQ(GetToolkitSettings().flags & kEditKeepsEnter, 0);
    XLibTable* first = Make(0);
    auto* second = new XLibTable(main, "", 601, 10, 220, 200, 100, kFlags);
    ASSERT_EQ(second->Create(), 0);
    EXPECT_NE(GetToolkitSettings().flags & kEditKeepsEnter, 0);
    // The tables are destroyed in the order of their creation. A flag tied to the first table
    // would be cleared here while the second still relies on it.
    first->Destroy();
    EXPECT_NE(GetToolkitSettings().flags & kEditKeepsEnter, 0) << "the second table needs it";
    second->Destroy();
    EXPECT_EQ(GetToolkitSettings().flags & kEditKeepsEnter, 0);
}

TEST_F(DataGridTest, TheGridIsPaintedWithHeadersCellsAndTheCursor) {
    XLibTable* table = Make(3);
    SetFocus(table->grid->hwnd);
    Pump();
    const pt::PixelImage image = Pixels(table->grid->hwnd);
    EXPECT_EQ(image.ColorAt(2, 2), kGrey) << "the corner box";
    EXPECT_EQ(image.ColorAt(0, 0), kWhite) << "raised";
    RECT c{};
    // The cursor cell black, the rest of its row in the row-cursor colour (cyan), a grid line
    // at each cell's bottom.
    table->grid->GetCellRect(0, 0, &c);
    // The sampled points keep to the cell's corners and edges, where no text is drawn, so they
    // show the background colour alone.
    EXPECT_EQ(image.ColorAt(c.right - 4, c.top + 3), kBlack);
    table->grid->GetCellRect(1, 0, &c);
    EXPECT_EQ(image.ColorAt(c.left + 1, c.top + 1), RGB(0, 255, 255));
    EXPECT_EQ(image.ColorAt(c.left + 1, c.bottom - 1), kGrey);
    table->grid->GetCellRect(1, 2, &c);
    EXPECT_EQ(image.ColorAt(c.left + 1, c.top + 1), kWhite);
    // The value 14.00, right-aligned: ink near the right edge, none at the left.
    bool inkRight = false, inkLeft = false;
    // Scans the full height of the cell in two strips. The right one leaves out the last three
    // pixels, and the left one is 20 wide, too far over for a short number set to the right.
    for (int y = c.top; y < c.bottom; ++y) {
        for (int x = c.right - 12; x < c.right - 3; ++x) inkRight |= image.ColorAt(x, y) == kBlack;
        for (int x = c.left; x < c.left + 20; ++x) inkLeft |= image.ColorAt(x, y) == kBlack;
    }
    EXPECT_TRUE(inkRight);
    EXPECT_FALSE(inkLeft);
}

// The grid on a page of a real dialog: Enter and Esc end the cell edit, not the dialog; Enter
// on the grid itself still ends the dialog.
class GridDialog : public XLibDialog {
public:
    // The table and the OK button are made as children before the dialog has a window. The button
    // has the id IdOk, so Enter on the grid can end the dialog through it.
    GridDialog(WindowBase* owner, LineList* rows)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1), rows_(rows) {
        table = new XLibTable(this, "", kTableId, 10, 10, 400, 200, kFlags);
        new XLibTButton(this, "OK", IdOk, 10, 220, 80, 24, 0x200, 0, 0, 0);
    }
    // Columns and records are set up here because the table's window exists by now, the same order
    // as in Make. The value column comes first in the view with the cursor on record 0.
    void OnCreated() override {
        SetWindowPos(hwnd, nullptr, 0, 0, 430, 290, SWP_NOMOVE | SWP_NOZORDER);
        DataGridTest::Define(table);
        table->SetRecordList(rows_);
        table->MoveCursor(Value, 0, 0, 0);
    }
    LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) override {
        // Stores the same codes that Notices reads, since the dialog and not the main window is
        // the table's parent. There is no null check, so notices has to be set before Create.
        if (message == WM_COMMAND && LOWORD(wParam) == kTableId) notices->push_back(HIWORD(lParam));
        return 0;
    }
    XLibTable* table = nullptr;
    std::vector<int>* notices = nullptr;

private:
    // The address of the fixture's list head. The list is not owned here and outlives the dialog.
    LineList* rows_;
};

TEST_F(DataGridTest, InADialogEnterAndEscEndTheCellEditAndTheDialogStaysOpen) {
    for (int i = 0; i < 3; ++i) {
        Row r = SampleRow(i);
        InsertLine(&records, nullptr, r.b, kRecordSize, 1);
    }
    std::vector<int> notices;
    auto* dialog = new GridDialog(main, &records);
    dialog->notices = &notices;
    bool openAfterCell = false;
    // Create runs the dialog's own loop and returns when the dialog has closed, so the test cannot
    // send keys after it. The input is queued here as steps, and the loop's poll hook runs them
    // one by one.
    const std::vector<std::function<void(HWND)>> steps = {
        [&](HWND) { SetFocus(dialog->table->grid->hwnd); },
        [](HWND) { pt::PressKey('8'); },
        [](HWND) { pt::PressKey(VK_RETURN); },
        [](HWND) { pt::PressKey('5'); },
        [](HWND) { pt::PressKey(VK_ESCAPE); },
        [&](HWND d) {
            // Two cell edits have ended by now, one with Enter and one with Esc. If either key had
            // closed the dialog, this step would not run and the flag would stay false.
            openAfterCell = IsWindowVisible(d) != FALSE;
            pt::PressKey(VK_RETURN); // on the grid: the dialog's OK
        },
    };
    auto index = std::make_shared<size_t>(0);
    pt::SetPollHook([&steps, index](const platform::PollInfo& info) {
        // Polls of other loops are passed over, and so are those after the last step, while the
        // dialog is closing.
        if (info.modal != platform::ModalLoopKind::Dialog || *index >= steps.size()) return;
        // The index is advanced before the step runs, so a poll that happens inside a step cannot
        // run the same step again.
        steps[(*index)++](info.modalWindow);
    });
    EXPECT_EQ(dialog->Create(), StatusOk);
    // The hook refers to the local steps vector, so it is removed before the test returns.
    pt::SetPollHook(nullptr);
    EXPECT_TRUE(openAfterCell);
    // 8 and 9 belong to the edit ended by Enter, 8 and 11 to the one ended by Esc. The last Enter
    // fell on the grid itself and opened no edit.
    EXPECT_EQ(notices, (std::vector<int>{8, 9, 8, 11}));
    Row r;
    std::memcpy(r.b, GetLineText(records), kRecordSize);
    // The 8 was stored by Enter and the 5 dropped by Esc. It is read from the list directly,
    // because the table no longer exists.
    EXPECT_FLOAT_EQ(r.Get<float>(Value), 8);
    EXPECT_EQ(GetToolkitSettings().flags & kEditKeepsEnter, 0) << "the table went with the dialog";
}

} // namespace
