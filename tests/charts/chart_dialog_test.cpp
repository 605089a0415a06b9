// The chart dialog on the headless back end: opened on a chart whose properties a small store
// plays, its pages switched and edited, OK writing the copies back and Cancel leaving the chart.
#include "toolkit/toolkit_test_support.h"

#include "charts/chart_axes_page.h"
#include "charts/chart_dialog.h"
#include "charts/chart_dialog_services.h"
#include "charts/chart_edit_page.h"
#include "charts/chart_file_page.h"
#include "charts/chart_hooks.h"
#include "charts/chart_style_page.h"
#include "charts/chart_type_grid.h"
#include "charts/chart_types_page.h"
#include "editor/chart_dialog_seam.h"
#include "editor/colour_swatches.h"
#include "editor/file_choice_seam.h"
#include "editor/selection_seam.h"
#include "engine/app_settings.h"
#include "engine/engine_test_support.h"
#include "engine/host_hooks.h"
#include "toolkit/toolkit_settings.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// Gives the target its own rows in the same order. The old pointer in the target is overwritten,
// not freed, so it must be empty or borrowed. The full row size is passed because a row holds
// binary floats, and a copy as text would stop at the first zero byte.
void CopyRows(const ChartData& from, ChartData* to) {
    to->rows = nullptr;
    for (const TextLine* line = from.rows; line; line = line->next)
        InsertLine(&to->rows, nullptr, GetLineText(line), sizeof(ChartDataRow), 1);
}

// The selected chart, as the object properties would read and write it.
struct ChartStore {
    ChartStyle style{};
    char file[260] = {};
    ChartData data{};
    // Goes up with each property written, whatever its key, so zero proves that the chart was
    // never touched.
    int writes = 0;
};

// The seam takes plain function pointers, which cannot carry a test's state, so the fakes reach
// the chart through this one static object. It outlives each test and is refilled in SetUp.
ChartStore& Store() {
    static ChartStore store;
    return store;
}

// An unknown key, or a style or data block of the wrong size, leaves the block as it was, and the
// result is still 0.
int GetProperty(int key, void* block, int size) {
    ChartStore& s = Store();
    if (key == kPropertyChartStyle && size == sizeof(ChartStyle))
        std::memcpy(block, &s.style, sizeof s.style);
    else if (key == kPropertyChartDataFile)
        std::snprintf(static_cast<char*>(block), static_cast<std::size_t>(size), "%s", s.file);
    else if (key == kPropertyChartData && size == sizeof(ChartData)) {
        auto* data = static_cast<ChartData*>(block);
        // The plain copy brings the store's row pointer along. CopyRows must follow at once, or
        // the dialog and the store would own the same list and both free it.
        std::memcpy(data, &s.data, sizeof s.data);
        CopyRows(s.data, data);
    }
    return 0;
}

int SetProperty(int key, const void* block, int, std::uint32_t) {
    ChartStore& s = Store();
    ++s.writes;
    if (key == kPropertyChartStyle) std::memcpy(&s.style, block, sizeof s.style);
    if (key == kPropertyChartDataFile)
        std::snprintf(s.file, sizeof s.file, "%s", static_cast<const char*>(block));
    if (key == kPropertyChartData) {
        // The store's own rows are freed before the copy below overwrites the only pointer to
        // them. After that copy the pointer is the caller's, until CopyRows replaces it with a
        // list of the store's own.
        ClearChartData(&s.data);
        const auto* data = static_cast<const ChartData*>(block);
        std::memcpy(&s.data, data, sizeof s.data);
        CopyRows(*data, &s.data);
    }
    return 0;
}

// The file browser: the next name it "chooses" in the folder the test gives.
struct BrowserChoice {
    std::string folder;
    // An empty name plays a user who cancels the browser.
    std::string name;
    // One entry for each call of the browser, cancelled ones included, in the order of the calls.
    std::vector<std::uint32_t> flags;
    std::string desc1 = "First line";
};

BrowserChoice& Browser() {
    static BrowserChoice choice;
    return choice;
}

// The sizes written here are the caller's buffers: 260 bytes for folder and name, 64 for the first
// description. Either description pointer may be null, and on cancel no buffer is touched.
int FakeBrowser(HWND, const char*, std::uint32_t flags, char* folder, char* name, char* desc1,
                char* desc2) {
    BrowserChoice& b = Browser();
    b.flags.push_back(flags);
    if (b.name.empty()) return -1;
    std::snprintf(folder, 260, "%s", b.folder.c_str());
    std::snprintf(name, 260, "%s", b.name.c_str());
    if (desc1) std::snprintf(desc1, 64, "%s", b.desc1.c_str());
    if (desc2) desc2[0] = '\0';
    return 0;
}

int FakeInputBox(HWND, const char*, const char*, char* text, int size) {
    std::snprintf(text, static_cast<std::size_t>(size), "Renamed");
    return 0;
}

// Gives the same colour whatever the current one is, so a test knows the result of any pick.
int FakeColorPicker(HWND, CmykColor* color) {
    *color = MakeCmyk(0, 0, 0, 50);
    return 0;
}

// A chart of two series over three rows, as a new chart object holds it.
void FillSampleChart() {
    ChartStore& s = Store();
    // The rows go first, because the assignment that follows overwrites the pointer to them.
    ClearChartData(&s.data);
    s = ChartStore{};
    ResetChartStyle(&s.style);
    // A linked chart leaves its rows in a file; this one has to carry them itself.
    s.style.flags &= ~static_cast<std::uint32_t>(ChartLinkedData);
    std::int16_t line = 0;
    for (const char* text : {"Title=Title", "SubTitle=Sub Title", "FootNote=FootNote",
                             ",Col A,Col B", "Row 1,3,4", "Row 2,5,6", "Row 3,7,8"})
        ParseChartDataLine(&s.data, text, &line);
    // Sets the counts to 3 rows and 2 series, which parsing alone leaves at zero.
    TrimChartData(&s.data);
}

// Reads one series down all rows, with the first series as 0, so the sample's series 1 gives 4, 6,
// 8.
std::vector<float> Values(const ChartData& data, int series) {
    std::vector<float> out;
    for (const TextLine* line = data.rows; line; line = line->next)
        out.push_back(reinterpret_cast<const ChartDataRow*>(GetLineText(line))->value[series]);
    return out;
}

// Puts fakes behind the selection, the file browser, the input box and the colour picker, then
// opens the real dialog through its seam. The seams and services are process-wide, so each is
// saved before a test and put back after it.
class ChartDialogTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        GetToolkitSettings() = ToolkitSettings{};
        // The program folder is the source tree's data folder in DOS form: "/src" would give
        // "C:\src\data".
        std::string program = "C:" + std::string(TESSALYNE_SOURCE_DIR) + "/data";
        for (char& c : program)
            if (c == '/') c = '\\';
        std::snprintf(GetSettings()->programFolder, 260, "%s", program.c_str());
        // Saved before InstallChartHooks, which fills this seam and the services; saved later, the
        // copies would hold the installed hooks and TearDown would leave them in place.
        seam_ = *GetChartDialogSeam();
        services_ = *GetChartDialogServices();
        InstallChartHooks();
        selection_ = *GetSelectionSeam();
        GetSelectionSeam()->getSelectionProperty = GetProperty;
        GetSelectionSeam()->setSelectionProperty = SetProperty;
        *GetChartDialogServices() = ChartDialogServices{};
        files_ = *GetFileChoiceSeam();
        GetFileChoiceSeam()->chooseFile = FakeBrowser;
        // The services were emptied after the hooks went in, so just these two are set while a
        // test runs.
        GetChartDialogServices()->runInputBox = FakeInputBox;
        GetChartDialogServices()->runColorPicker = FakeColorPicker;
        Browser() = BrowserChoice{};
        FillSampleChart();
        owner = MakeTop("owner");
        ASSERT_EQ(owner->Create(), 0);
        Pump();
    }
    void TearDown() override {
        owner->Destroy();
        // The store is static and its destructor frees no rows, so they are released here.
        ClearChartData(&Store().data);
        *GetChartDialogSeam() = seam_;
        *GetSelectionSeam() = selection_;
        *GetFileChoiceSeam() = files_;
        *GetChartDialogServices() = services_;
        ToolkitTest::TearDown();
    }
    // The open dialog, while a step runs.
    static ChartDialog* Dialog(HWND hwnd) {
        // The cast is unchecked: the handle must be that of an open chart dialog.
        return static_cast<ChartDialog*>(FindWindowObject(hwnd));
    }
    // Null when another page is open, so a step has to select the right tab before it asks for the
    // page.
    template <typename Page> static Page* Open(HWND hwnd) {
        return dynamic_cast<Page*>(Dialog(hwnd)->page);
    }
    // Runs the dialog through the command's entry; each step runs at one idle poll of its loop.
    // The dialog's result.
    int Run(std::vector<std::function<void(HWND)>> steps) {
        size_t next = 0;
        // The hook refers to next and steps by reference, so it must be taken off before this
        // function returns.
        pt::SetPollHook([&](const platform::PollInfo& info) {
            // Polls of other modal loops are passed over, so a step always gets a dialog's window.
            if (info.modal != platform::ModalLoopKind::Dialog) return;
            // The index moves on before the step is called, so a poll nested inside a step cannot
            // run that step again. With one step per idle poll, input queued by one step is
            // handled before the next looks at the result.
            if (next < steps.size()) steps[next++](info.modalWindow);
        });
        // Returns only when the dialog has ended, so the last step must close it with OK or
        // Cancel.
        const int result = OpenChartDialog(owner->hwnd);
        pt::SetPollHook(nullptr);
        EXPECT_EQ(next, steps.size()) << "the dialog ended before its last step";
        return result;
    }
    static void Command(HWND dialog, int id) {
        SendMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
    static void PageCommand(ChartDialogPage* page, int id) {
        SendMessageA(page->hwnd, WM_COMMAND, static_cast<WPARAM>(id), 0);
    }

    ProbeWindow* owner = nullptr;
    ChartDialogSeam seam_{};
    SelectionSeam selection_{};
    FileChoiceSeam files_{};
    ChartDialogServices services_{};
};

TEST_F(ChartDialogTest, OpensOnTheFilePageAndOkAfterOnlySwitchingTabsWritesTheSameChart) {
    // A shallow copy: its row pointer goes stale once OK replaces the store's rows, so only the
    // style is compared with it.
    const ChartStore before = Store();
    std::string title, caption;
    std::vector<std::string> classes;
    const int result = Run({
        [&](HWND d) {
            char text[64] = {};
            GetWindowTextA(d, text, sizeof text);
            caption = text;
            GetWindowTextA(Open<XConChartFile>(d)->titleEdits[0]->hwnd, text, sizeof text);
            title = text;
        },
        [&](HWND d) {
            // The dialog opens on tab 0, so the round starts at 1. Leaving a page stores its
            // fields, and visiting all five shows whether showing and storing a value ever changes
            // it.
            for (int tab = 1; tab < kChartDialogTabs; ++tab) {
                Dialog(d)->tabs->SelectPage(tab);
                char name[64] = {};
                GetClassNameA(Dialog(d)->page->hwnd, name, sizeof name);
                classes.push_back(name);
            }
            Dialog(d)->tabs->SelectPage(0);
        },
        [&](HWND d) { Command(d, IdOk); },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(caption, "Chart");
    EXPECT_EQ(title, "Title");
    EXPECT_EQ(classes, (std::vector<std::string>{"XConChartAxes", "XConChartEdit", "XConChartStyle",
                                                 "XConChartTypes"}));
    const ChartStore& after = Store();
    // Comparing all bytes also catches a change in a field that no page shows.
    EXPECT_EQ(std::memcmp(&after.style, &before.style, sizeof before.style), 0);
    EXPECT_STREQ(after.file, "");
    EXPECT_STREQ(after.data.title, "Title");
    EXPECT_EQ(after.data.rowCount, 3);
    EXPECT_EQ(after.data.seriesCount, 2);
    EXPECT_EQ(Values(after.data, 1), (std::vector<float>{4, 6, 8}));
}

TEST_F(ChartDialogTest, CancelAfterEditingEveryPageLeavesTheChart) {
    const int result = Run({
        [&](HWND d) { SetWindowTextA(Open<XConChartFile>(d)->titleEdits[0]->hwnd, "Changed"); },
        [&](HWND d) {
            // Leaving the file page is what moves the new title from the edit field into the
            // dialog's data.
            Dialog(d)->tabs->SelectPage(4);
            ApplyTypeGridRowButton(&Dialog(d)->style, 4261); // every series a pie
            Dialog(d)->tabs->SelectPage(3);
            Open<XConChartStyle>(d)->threeD->SetChecked(true);
            Dialog(d)->tabs->SelectPage(0);
        },
        [&](HWND d) {
            // The edits did reach the dialog's own copies, so the unchanged store below is the
            // work of Cancel and not of lost input.
            EXPECT_STREQ(Dialog(d)->data.title, "Changed");
            EXPECT_NE(Dialog(d)->style.flags & Chart3D, 0u);
            Command(d, IdCancel);
        },
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(Store().writes, 0);
    EXPECT_STREQ(Store().data.title, "Title");
}

TEST_F(ChartDialogTest, AxesAndStylePagesStoreTheirFieldsWhenLeft) {
    Run({
        [&](HWND d) { Dialog(d)->tabs->SelectPage(1); },
        [&](HWND d) {
            XConChartAxes* axes = Open<XConChartAxes>(d);
            axes->options[0][0]->SetChecked(true); // logarithmic primary axis
            axes->options[1][2]->SetChecked(true); // fixed secondary range
            // The first index is the axis, primary then secondary; the second is the field, with 1
            // the maximum and 3 the decimals.
            axes->values[0][1]->SetValue(250.5f);
            axes->values[1][3]->SetValue(4.0f);
            axes->rowRange->SetChecked(true);
            // The range is reversed on purpose, 3 to 2, and must come out as 2 to 2.
            axes->firstRow->SetValue(3.0f);
            axes->lastRow->SetValue(2.0f);
            Dialog(d)->tabs->SelectPage(3);
        },
        [&](HWND d) {
            XConChartStyle* style = Open<XConChartStyle>(d);
            PageCommand(style, 4165); // legend at the right
            // Setting the mark and then sending the command stands in for a click, since the page
            // acts on the command.
            style->legend[1]->SetChecked(true);
            PageCommand(style, 4165);
            style->axes[2]->SetChecked(true);
            PageCommand(style, 4172); // no axes
            style->shapes[2]->SetChecked(true);
            PageCommand(style, 4177); // filled only
            style->lineWidth->SetValue(5.0f);
            style->horizontalBars->SetChecked(true);
            EXPECT_EQ(style->legend[0]->IsChecked(), 0) << "a radio click clears its group";
        },
        [&](HWND d) { Command(d, IdOk); },
    });
    const ChartStyle& s = Store().style;
    EXPECT_NE(s.flags & ChartAxis0Log, 0u);
    EXPECT_NE(s.flags & ChartAxis1Fixed, 0u);
    EXPECT_NE(s.flags & ChartRowRange, 0u);
    EXPECT_FLOAT_EQ(s.axis0Max, 250.5f);
    EXPECT_EQ(s.axis1Decimals, 4);
    EXPECT_EQ(s.lastRow, 2);
    EXPECT_EQ(s.firstRow, 2) << "a last row before the first pulls the first back";
    // The 4 entered for the secondary axis also becomes the number of decimals of the data.
    EXPECT_EQ(Store().data.decimals, 4);
    // Masking with the whole group shows that the new flag is set and the other two are cleared.
    EXPECT_EQ(s.flags & (ChartLegendBelow | ChartLegendRight | ChartNoLegend), ChartLegendRight);
    EXPECT_EQ(s.flags & (ChartAxesBox | ChartAxesLeftBottom | ChartNoAxes), ChartNoAxes);
    EXPECT_NE(s.flags & ChartHorizontalBars, 0u);
    EXPECT_EQ(s.shapeRender, 2);
    EXPECT_EQ(s.lineWidth, 5);
}

TEST_F(ChartDialogTest, DataTypedIntoTheGridReachesTheChart) {
    std::string header, rowHeader, renamed;
    Run({
        [&](HWND d) { Dialog(d)->tabs->SelectPage(2); },
        [&](HWND d) {
            XConChartEdit* edit = Open<XConChartEdit>(d);
            // Column 0 holds the labels, so column 2 is series B, and row 1 is the second row. The
            // value there is 6 and will become 42.
            edit->table->MoveCursor(0, 0, 2, 1); // series B of the second row
            // Typed keys go to the focused window, so the grid needs the focus before the next
            // step types.
            SetFocus(edit->table->grid->hwnd);
        },
        [](HWND) { pt::TypeText("42"); },
        [](HWND) { pt::PressKey(VK_RETURN); },
        [&](HWND d) {
            XConChartEdit* edit = Open<XConChartEdit>(d);
            RECT cell{};
            edit->table->grid->GetCellRect(1, 0, &cell); // series A of the first row
            POINT p{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
            // The cell's rectangle is in the grid's coordinates, while the simulated click takes
            // screen coordinates.
            ClientToScreen(edit->table->grid->hwnd, &p);
            // Moves the clock past the usual double-click time of half a second, so that the click
            // counts as a single one.
            pt::AdvanceClock(600);
            pt::Click(p.x, p.y);
        },
        [&](HWND d) {
            XConChartEdit* edit = Open<XConChartEdit>(d);
            char name[32] = {};
            // The heading of column 0 names the current place: "A.1" for series A in row 1, and
            // "Row: 1" once the label column is clicked.
            edit->table->GetColumnName(0, name, sizeof name);
            header = name;
            RECT cell{};
            edit->table->grid->GetCellRect(0, 0, &cell);
            POINT p{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
            ClientToScreen(edit->table->grid->hwnd, &p);
            pt::AdvanceClock(600);
            pt::Click(p.x, p.y);
        },
        [&](HWND d) {
            XConChartEdit* edit = Open<XConChartEdit>(d);
            char name[32] = {};
            edit->table->GetColumnName(0, name, sizeof name);
            rowHeader = name;
            edit->table->MoveCursor(-1, -1, 2, 0);
            // Plays the grid's notice that a heading was chosen: the control's id in wParam, the
            // code in the high word of lParam. The page then asks the input box, whose fake
            // answers "Renamed".
            SendMessageA(edit->hwnd, WM_COMMAND, kChartGridId,
                         static_cast<LPARAM>(TableNotifyHeaderChosen) << 16);
            edit->table->GetColumnName(2, name, sizeof name);
            renamed = name;
        },
        [&](HWND d) { Command(d, IdOk); },
    });
    EXPECT_EQ(header, "A.1");
    EXPECT_EQ(rowHeader, "Row: 1");
    EXPECT_EQ(renamed, "Renamed");
    EXPECT_EQ(Values(Store().data, 1), (std::vector<float>{4, 42, 8}));
    EXPECT_STREQ(Store().data.seriesName[1], "Renamed");
}

TEST_F(ChartDialogTest, EditPageInsertsColumnsAndRowsAndTransposes) {
    std::vector<float> afterInsert, afterRows;
    int rowsAfterTranspose = 0;
    Run({
        [&](HWND d) { Dialog(d)->tabs->SelectPage(2); },
        [&](HWND d) {
            XConChartEdit* edit = Open<XConChartEdit>(d);
            // Column 1 is series A. It moves one place to the right, so its values 3, 5, 7 are
            // then found at index 1.
            edit->chosenColumn = 1;
            PageCommand(edit, 4146); // insert a column at A
            afterInsert = Values(Dialog(d)->data, 1);
            edit->table->MoveCursor(0, 0, 0, 1);
            PageCommand(edit, 4140); // copy row 2
            // The rows go from 3, 5, 7 to 3, 0, 5, 7. Pasting the copied 5 over row 1 then gives
            // 5, 0, 5, 7.
            PageCommand(edit, 4142); // an empty row before it
            edit->table->MoveCursor(0, 0, 0, 0);
            PageCommand(edit, 4143); // row 1 becomes the copied row 2
            afterRows = Values(Dialog(d)->data, 1);
            PageCommand(edit, 4149);
            // Counted while the dialog is open, because OK trims the thirteen rows down to three.
            rowsAfterTranspose = CountLines(Dialog(d)->data.rows);
        },
        [&](HWND d) { Command(d, IdOk); },
    });
    EXPECT_EQ(afterInsert, (std::vector<float>{3, 5, 7}));
    EXPECT_EQ(afterRows, (std::vector<float>{5, 0, 5, 7}));
    EXPECT_EQ(rowsAfterTranspose, 13);
    // Transposed and trimmed: the three series became rows labelled with their old names.
    const ChartData& data = Store().data;
    EXPECT_EQ(data.rowCount, 3);
    // The inserted column had no name, so the first row has no label. It stays because it does not
    // stand at the end.
    EXPECT_STREQ(reinterpret_cast<const ChartDataRow*>(GetLineText(data.rows))->label, "");
    // Row 1 had been overwritten with the copied row, label included, so the first series is now
    // called "Row 2".
    EXPECT_STREQ(data.seriesName[0], "Row 2");
}

TEST_F(ChartDialogTest, DataAndStyleSheetFilesAreSavedAndLoadedAndLinked) {
    enginetest::TempFolder folder;
    Browser().folder = folder.Dos();
    std::string shown;
    bool linkShown = false, linkChecked = false;
    Run({
        [&](HWND d) {
            XConChartFile* file = Open<XConChartFile>(d);
            // The fake browser returns whatever name is set at that moment, so the name is changed
            // before each command that opens it.
            Browser().name = "SALES.CSV";
            PageCommand(file, 4102); // save the data
            Browser().name = "LOOK.QCS";
            // Differs from the standard 90, so a 55 at the end can only have come from the saved
            // sheet.
            Dialog(d)->style.barWidthPercent = 55;
            PageCommand(file, 4105); // save the style sheet
            PageCommand(file, 4100); // new data: everything cleared
            PageCommand(file, 4103); // the standard style
            EXPECT_EQ(Dialog(d)->data.rows, nullptr);
            EXPECT_STREQ(Dialog(d)->data.title, "");
            EXPECT_EQ(Dialog(d)->style.barWidthPercent, 90);
            Browser().name = "SALES.CSV";
            PageCommand(file, 4101); // open the data again
            Browser().name = "LOOK.QCS";
            PageCommand(file, 4104);
            char text[64] = {};
            GetWindowTextA(file->titleEdits[0]->hwnd, text, sizeof text);
            shown = text;
            linkShown = IsWindowVisible(file->linkBox->hwnd) != FALSE;
            linkChecked = file->linkBox->IsChecked() != 0;
        },
        [&](HWND d) { Command(d, IdOk); },
    });
    // Four calls for six commands: saving data and style, then opening data and style. New data
    // and the standard style ask for no file.
    EXPECT_EQ(Browser().flags,
              (std::vector<std::uint32_t>{0x800002, 0x100002, 0x800001, 0x100001}));
    const std::string csv = enginetest::ReadFile(folder.File("SALES.CSV"));
    EXPECT_NE(csv.find("\"Row 2\",\"5.00\",\"6.00\""), std::string::npos) << csv;
    EXPECT_NE(enginetest::ReadFile(folder.File("LOOK.QCS")).find(";Desc1=First line"),
              std::string::npos);
    EXPECT_EQ(shown, "Title");
    EXPECT_TRUE(linkShown);
    EXPECT_TRUE(linkChecked);
    EXPECT_EQ(Store().style.barWidthPercent, 55);
    EXPECT_EQ(std::string(Store().file), folder.Dos() + "\\SALES.CSV");
    EXPECT_EQ(Store().data.rows, nullptr) << "a linked chart keeps its data in the file";
}

TEST_F(ChartDialogTest, UncheckingTheLinkKeepsTheRowsInTheChart) {
    enginetest::TempFolder folder;
    Browser().folder = folder.Dos();
    Browser().name = "SALES.CSV";
    Run({
        [&](HWND d) {
            XConChartFile* file = Open<XConChartFile>(d);
            // Saving gives the chart a data file and with it the link, which the next line takes
            // away again before OK.
            PageCommand(file, 4102);
            file->linkBox->SetChecked(false);
        },
        [&](HWND d) { Command(d, IdOk); },
    });
    // Without the link the file name is dropped and the three rows are written into the chart,
    // though the file itself was saved.
    EXPECT_STREQ(Store().file, "");
    EXPECT_EQ(Store().data.rowCount, 3);
    EXPECT_EQ(Store().style.flags & ChartLinkedData, 0u);
}

TEST_F(ChartDialogTest, TypesPagePanelClicksAndRowButtonsChangeTheStyleAtOnce) {
    std::vector<int> types;
    CmykColor colour = 0;
    Run({
        [&](HWND d) { Dialog(d)->tabs->SelectPage(4); },
        [&](HWND d) {
            XConChartTypes* page = Open<XConChartTypes>(d);
            // Series B's cell of the bars row, clicked on the panel.
            RECT r{};
            GetWindowRect(page->panel->hwnd, &r);
            pt::AdvanceClock(600);
            // Aims at the middle of the cell: the second column is series B, and six rows down are
            // the bars.
            pt::Click(r.left + page->cellWidth + page->cellWidth / 2,
                      r.top + 6 * page->cellHeight + page->cellHeight / 2);
        },
        [&](HWND d) {
            XConChartTypes* page = Open<XConChartTypes>(d);
            types.push_back(Dialog(d)->style.seriesType[1]);
            // Series A becomes type 10, while series B, switched off by the click, keeps 0.
            PageCommand(page, 4264); // every drawn series an XY scatter
            types.push_back(Dialog(d)->style.seriesType[0]);
            types.push_back(Dialog(d)->style.seriesType[1]);
            // ClickPanel takes the panel's own coordinates, and one pixel past the cell's corner
            // is already inside it. Column 2 is the third series, which has no data here but still
            // takes a colour.
            page->ClickPanel(2 * page->cellWidth + 1, kTypeGridColorRow * page->cellHeight + 1);
            colour = Dialog(d)->style.seriesColor[2];
        },
        [&](HWND d) { Command(d, IdOk); },
    });
    EXPECT_EQ(types, (std::vector<int>{0, 10, 0})) << "series B's bars toggled off, then no type";
    EXPECT_EQ(Store().style.seriesAxis[0], 1) << "an XY chart has its X series";
    EXPECT_EQ(colour, MakeCmyk(0, 0, 0, 50));
    EXPECT_EQ(Store().style.seriesColor[2], MakeCmyk(0, 0, 0, 50));
}

TEST_F(ChartDialogTest, WithoutChartPropertiesOrAToolkitOwnerTheDialogDoesNotOpen) {
    EXPECT_EQ(GetChartDialogSeam()->runChartDialog, &RunChartDialog);
    *GetChartDialogServices() = ChartDialogServices{};
    // Installing again fills the services just emptied, so these checks see the editor's own
    // functions and not the fakes from SetUp.
    InstallChartHooks();
    EXPECT_NE(GetChartDialogServices()->runInputBox, nullptr) << "the editor's input box";
    EXPECT_NE(GetChartDialogServices()->runColorPicker, nullptr);
    EXPECT_EQ(GetChartDialogServices()->paintColorSwatch, &PaintColorSwatch);
    EXPECT_EQ(RunChartDialog(nullptr), -1);
    // Without a way to read the selection there is no chart to show, and the dialog refuses even
    // with a valid owner. TearDown puts the seam back.
    GetSelectionSeam()->getSelectionProperty = nullptr;
    EXPECT_EQ(RunChartDialog(owner->hwnd), -1);
    EXPECT_EQ(Store().writes, 0);
}

} // namespace
