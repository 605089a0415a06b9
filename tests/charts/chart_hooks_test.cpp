// Charts reaching the renderer from drawings: the hook filled at start-up, data files named by a
// Chart statement and found in DRAWINGS, data files that cannot be read, charts inside a drawing
// file run from disk, and the user's abort.
#include "chart_test_support.h"
#include "charts/chart_renderer.h"
#include "engine/error_messages.h"
#include "engine/qek_file_run.h"
#include "platform/testing/input_injection.h"
#include "platform/testing/loop_driver.h"
#include "support/temp_folder.h"

#include <cstring>
#include <filesystem>

namespace {

using charttest::ChartTest;
using charttest::PlainStyle;
using charttest::Rgb;

// Drives charts the way a drawing does, from statement text to pixels. The fixture points the
// program folder in the settings at a temporary folder that holds DRAWINGS/SALES.CSV, builds a
// drawing around a CH line and returns the status of the run; the tests compare that status and
// the ink on the surface. The last test leaves out the interpreter and calls the renderer
// directly, with a mouse press waiting in the message queue.
const COLORREF kCyan = Rgb(charttest::kCyan);
const COLORREF kMagenta = Rgb(charttest::kMagenta);

class ChartFiles : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        // Saved before the next line overwrites it, because the settings outlive the fixture. Both
        // copies take their size from program_, so programFolder must hold at least 260 bytes.
        std::memcpy(program_, GetSettings()->programFolder, sizeof program_);
        std::strcpy(GetSettings()->programFolder, folder_.dos().c_str());
        folder_.mkdir("DRAWINGS");
        std::filesystem::copy_file(std::string(TESSALYNE_FIXTURES_DIR) + "/charts/SALES.CSV",
                                   folder_.path() / "DRAWINGS" / "SALES.CSV");
    }
    void TearDown() override {
        // Put back here because folder_ is destroyed later, with the fixture object; by then the
        // settings no longer point at it.
        std::memcpy(GetSettings()->programFolder, program_, sizeof program_);
        ChartTest::TearDown();
    }
    // A chart object whose data comes from a Chart statement (and optionally a data block).
    int RenderLinked(const ChartStyle& style, const std::string& file,
                     const std::vector<std::string>& data = {}) {
        std::vector<std::string> texts = {"SS", "TR 125,125", "FR 6250,4375", "CS"};
        for (const std::string& line : charttest::StyleBody(style)) texts.push_back(line);
        texts.push_back("#E");
        // With no data the CB block is left out altogether, so the file is the only source of
        // values.
        if (!data.empty()) {
            texts.push_back("CB");
            texts.insert(texts.end(), data.begin(), data.end());
            texts.push_back("#E");
        }
        texts.push_back("CH \"" + file + "\"");
        texts.push_back("RS");
        return Run(texts);
    }
    static ChartStyle SalesStyle() {
        ChartStyle style = PlainStyle();
        // With legend and axes off, ink in the series colours can be counted as bars.
        style.flags = ChartNoLegend | ChartNoAxes | ChartLinkedData;
        style.seriesType[0] = style.seriesType[1] = ChartSeriesBars;
        return style;
    }

    testing_support::TempFolder folder_;
    char program_[260];
};

TEST_F(ChartFiles, ChartStatementReadsItsDataFile) {
    ASSERT_EQ(RenderLinked(SalesStyle(), "SALES.CSV"), 0);
    EXPECT_EQ(charttest::LastFrame().calls, 1);
    // The file: North 10.5, 0, 30 and South 20, 0, 40.25 over three rows, with a title.
    EXPECT_GT(CountColour(kCyan), 1000);
    EXPECT_GT(CountColour(kMagenta), 1000);
    // The title and its margin take 43 units below the top margin, so the plot starts at 48 + 11 +
    // 43 = 102 and no bar reaches into this band.
    EXPECT_FALSE(enginetest::FindInk(Surface(), 12, 48, 612, 90).Empty()); // "Sales 1998"
}

TEST_F(ChartFiles, MissingFileAddsNothingAndABlockStillCounts) {
    // A missing file is no error in itself: the run fails because nothing is left to plot, and the
    // same name succeeds below once a block supplies a row.
    EXPECT_EQ(RenderLinked(SalesStyle(), "NONE.CSV"), ErrorNoChartVariables);
    surface_.Clear();
    EXPECT_EQ(RenderLinked(SalesStyle(), "NONE.CSV", {"\"\",\"A\"", "\"a\",5"}), 0);
    EXPECT_GT(CountColour(kCyan), 1000);
}

TEST_F(ChartFiles, UnreadableDataFileIsError22) {
    folder_.write("DRAWINGS/BINARY.CSV", std::string("\"\",\"A\"\n\"a\",\x01\x02\x03\n"));
    // Queued before the run, because the box opens inside RenderLinked.
    platform::testing::QueueMessageBoxAnswer(IDOK);
    const std::size_t before = platform::testing::MessageBoxes().size();
    EXPECT_EQ(RenderLinked(SalesStyle(), "BINARY.CSV"), ErrorChartFile);
    // The reader shows its own error with the file name; the run's status is 22.
    ASSERT_EQ(platform::testing::MessageBoxes().size(), before + 1);
    EXPECT_EQ(platform::testing::MessageBoxes().back().text, "[8] : Not an ASCII file\nBINARY.CSV");
    EXPECT_TRUE(enginetest::FindInk(Surface()).Empty());
}

TEST_F(ChartFiles, ChartInADrawingFileRunFromDisk) {
    std::string file = "SS\r\nTR 125,125\r\nFR 6250,4375\r\nCS\r\n";
    for (const std::string& line : charttest::StyleBody(SalesStyle())) file += line + "\r\n";
    file += "#E\r\nCH \"SALES.CSV\"\r\nRS\r\n";
    folder_.write("DRAWINGS/CHART.QEK", file);
    // The outcome is read from the context, so a status left over from earlier must not be taken
    // for that of this run.
    surface_.Context()->status = 0;
    RunQekFile(surface_.Context(), "CHART.QEK");
    EXPECT_EQ(surface_.Context()->status, 0);
    EXPECT_EQ(charttest::LastFrame().calls, 1);
    EXPECT_GT(CountColour(kCyan), 1000);
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcA(window, message, w, l);
}

TEST_F(ChartTest, AClickWaitingStopsTheSeries) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = reinterpret_cast<HINSTANCE>(0x400000);
    wc.lpszClassName = "ChartAbortTest";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "ChartAbortTest", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  200, 200, nullptr, nullptr, wc.hInstance, nullptr);
    // Empties the queue before the press; pumping afterwards would dispatch the click before the
    // renderer could find it.
    platform::testing::PumpUntilIdle();
    ChartStyle style = PlainStyle();
    style.seriesType[0] = ChartSeriesBars;
    ChartData data{};
    std::int16_t line = 0;
    ParseChartDataLine(&data, "\"\",\"A\"", &line);
    ParseChartDataLine(&data, "\"a\",5", &line);
    POINT inside{50, 50};
    ClientToScreen(window, &inside);
    platform::testing::PressButton(inside.x, inside.y);
    // Without abort polling the click changes nothing.
    GetSettings()->options &= ~OptionAbortPolling;
    // One press serves both draws, so this call has to leave it in the queue for the second.
    EXPECT_EQ(DrawChart(surface_.Context(), &style, &data, 12, 48, 612, 468), 0);
    EXPECT_GT(CountColour(kCyan), 0);
    surface_.Clear();
    GetSettings()->options |= OptionAbortPolling;
    EXPECT_EQ(DrawChart(surface_.Context(), &style, &data, 12, 48, 612, 468), -2);
    EXPECT_EQ(CountColour(kCyan), 0); // the axes are drawn, no series
    EXPECT_FALSE(enginetest::FindInk(Surface()).Empty());
    MSG msg;
    // The press is still there after the abort, so the renderer looked at it without taking it.
    // Removing it here keeps it out of later tests.
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    ClearChartData(&data);
    DestroyWindow(window);
}

} // namespace
