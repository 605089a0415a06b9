// Files run from disk: Call, line ends, Exit, labels and loops in files, the one line limit,
// blocks gathered from a file, the shared nesting budget of calls and placed drawings, and the
// abort poll of an endless loop in a called file.
#include "engine/cmyk_color.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/host_hooks.h"
#include "engine/qek_file_run.h"
#include "engine/qek_interpreter.h"
#include "engine/render_entries.h"
#include "engine_test_support.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/input_injection.h"
#include "platform/testing/loop_driver.h"
#include "qek_test_support.h"
#include "test_surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enginetest::Lines;
using enginetest::RecordedX;
using enginetest::RunRecorded;
using enginetest::TempFolder;
using enginetest::TestSurface;
using enginetest::WriteFile;

// Base for runs of real files: each test writes its files into its own temporary folder and runs
// lines that call them. RunRecorded gives the status and RecordedX the x values of one opcode in
// the latest run.
class FileRuns : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::UseHeadless(); }
    // Writes the file and returns the Call line naming it.
    std::string File(const std::string& name, const std::string& bytes) {
        WriteFile(folder_.File(name), bytes);
        // The path is used inside QEK lines and is built from the folder's DOS form.
        return folder_.Dos() + "\\" + name;
    }
    std::string Call(const std::string& name, const std::string& bytes) {
        return "CA \"" + File(name, bytes) + "\"";
    }
    TempFolder folder_;
};

TEST_F(FileRuns, LastLineWithoutLineEndKeepsEveryCharacter) {
    // The last "RS" has no line end; losing its final character would leave no ResetState for the
    // "SS".
    EXPECT_EQ(RunRecorded({Call("crlf.qek", "SS\r\nMT 5,0\r\nRS")}), 0);
    EXPECT_EQ(RunRecorded({Call("lf.qek", "SS\nMT 6,0\nRS\n")}), 0);
    // Only 6 is there and not the 5 of the run before, so each run records afresh.
    EXPECT_EQ(RecordedX(QekMoveTo), (std::vector<double>{6}));
    EXPECT_EQ(RunRecorded({Call("cr.qek", "SS\r\nMT 7,0\r\nRS\r\n\r\n")}), 0);
    EXPECT_EQ(RecordedX(QekMoveTo), (std::vector<double>{7}));
}

TEST_F(FileRuns, ExitEndsTheCalledFileOnly) {
    EXPECT_EQ(RunRecorded({Call("exit.qek", "MT 1,0\r\nEX\r\nMT 2,0\r\n"), "MT 9,0"}), 0);
    // EX skips the 2 in the file, and the caller goes on with its next line, the 9.
    EXPECT_EQ(RecordedX(QekMoveTo), (std::vector<double>{1, 9}));
}

TEST_F(FileRuns, MissingFileGivesStatusTwenty) {
    EXPECT_EQ(RunRecorded({"CA \"" + folder_.Dos() + "\\none.qek\"", "MT 1,0"}), ErrorQekCall);
    // The error ends the run, so the caller's own MoveTo isn't reached.
    EXPECT_EQ(RecordedX(QekMoveTo), (std::vector<double>{}));
}

TEST_F(FileRuns, LoopsLabelsAndSubroutinesInAFile) {
    // The loop counts n to 1, 2, 3, GS runs the part at ":sub" for 10, and RT returns to the line
    // after it. There GT jumps to ":END", ignoring case; without that jump the run would go
    // through ":sub" a second time.
    const std::string file = "QD n 0\r\nLO 3\r\nn += 1\r\nMT n,0\r\nEL\r\nGS \"sub\"\r\n"
                             "GT \"end\"\r\n:sub\r\nMT 10,0\r\nRT\r\n:END\r\nMT 20,0\r\n";
    EXPECT_EQ(RunRecorded({Call("flow.qek", file)}), 0);
    EXPECT_EQ(RecordedX(QekMoveTo), (std::vector<double>{1, 2, 3, 10, 20}));
}

TEST_F(FileRuns, CalledFileHasVariablesOfItsOwn) {
    EXPECT_EQ(RunRecorded({"QD n 4", Call("vars.qek", "QD n 7\r\nMT n,0\r\n"), "MT n,0"}), 0);
    // The file's n is 7 while it runs, and the caller's n is still 4 afterwards.
    EXPECT_EQ(RecordedX(QekMoveTo), (std::vector<double>{7, 4}));
}

TEST_F(FileRuns, LongLinesAreNeverSplitIntoLabels) {
    // A comment of 255 characters whose tail looks like a label: no jump lands inside it.
    const std::string comment = ";" + std::string(251, 'x') + ":a";
    ASSERT_EQ(comment.size(), 254u);
    EXPECT_EQ(RunRecorded({Call("long.qek", "GT \"a\"\r\n" + comment + "\r\nMT 1,0\r\n")}),
              ErrorUndefinedLabel);
    // Lines of 253 to 255 characters run whole, in the run and in the label search.
    const std::string padded = "MT 3," + std::string(248, '0') + "1";
    ASSERT_EQ(padded.size(), 254u);
    EXPECT_EQ(RunRecorded({Call("long2.qek", "GT \"b\"\r\nMT 9,0\r\n:b\r\n" + padded + "\r\n")}),
              0);
    EXPECT_EQ(RecordedX(QekMoveTo), (std::vector<double>{3}));
}

TEST_F(FileRuns, BlocksOfAFileReachTheirHosts) {
    // Static, because hooks without captures can still reach it; it outlives the test body and is
    // therefore cleared before use.
    static std::vector<std::string> seen;
    seen.clear();
    GetHostHooks()->drawChartBlock =
        [](DrawingContext*, const TextLine* styleFirst, const TextLine* styleEnd, const char* file,
           const TextLine* dataFirst, const TextLine* dataEnd, LONG, LONG, LONG, LONG) {
            // The end pointer is the first line after the block and is not part of it; with a null
            // end the block runs to the end of the list.
            for (const TextLine* l = styleFirst; l && l != styleEnd; l = l->next)
                seen.push_back(std::string("style ") + GetLineText(l));
            seen.push_back(std::string("file ") + (file[0] ? "found" : "none"));
            for (const TextLine* l = dataFirst; l && l != dataEnd; l = l->next)
                seen.push_back(std::string("data ") + GetLineText(l));
            return 0;
        };
    GetHostHooks()->drawTextBlock = [](DrawingContext*, const TextStyleSheet*, LineList lines, LONG,
                                       LONG, LONG, LONG, std::int16_t) {
        // Text lines come as a list of their own, read to its end. The TS lines arrive as the
        // style sheet, so "Tag= Body" is not among the lines seen.
        for (TextLine* l = lines; l; l = l->next)
            seen.push_back(std::string("text ") + GetLineText(l));
        return 0;
    };
    const std::string data = File("data.csv", "a,1\r\n");
    // The chart takes its style from CS, its file from CH and further data from CB, and reaches
    // the hook in one call, as the single "file" entry shows. The MoveTo at the end proves that
    // the run goes on after the blocks.
    const std::string file =
        "SS\r\nFR 100,100\r\nCS\r\nKey=1\r\n#E\r\nCH \"" + data +
        "\"\r\nCB\r\nb,2\r\n#E\r\nRS\r\nSS\r\nFR 100,100\r\nTS\r\nTag= Body\r\n"
        "#E\r\nTB\r\nHello\r\n#E\r\nRS\r\nMT 1,0\r\n";
    EXPECT_EQ(RunRecorded({Call("blocks.qek", file)}), 0);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"style Key=1", "file found", "data b,2", "text Hello"}));
    EXPECT_EQ(RecordedX(QekMoveTo), (std::vector<double>{1}));
}

// Plain-window pixel runs: one drawing unit per pixel, y up from the bottom edge.
class PlacedRuns : public FileRuns {
protected:
    void SetUp() override {
        FileRuns::SetUp();
        InitDrawingContext(nullptr, surface_.Dc(), &context_, kOutputPlainWindow);
        // Replaces the scale InitDrawingContext gives a plain window, so that one unit is one
        // pixel.
        context_.state.deviceScaleX = context_.state.deviceScaleY = 1.0f;
    }
    int Run(const std::vector<std::string>& texts) {
        Lines lines(texts);
        RunQekList(&context_, lines.First());
        // The status stays in the context between runs, so a test that runs again after an error
        // sets it back to 0 first.
        return context_.status;
    }
    TestSurface surface_{200, 150};
    DrawingContext context_{};
};

const std::string kRed = std::to_string(MakeCmyk(0, 100, 100, 0));

TEST_F(PlacedRuns, CalledFileIsFittedIntoTheFrameByItsBoundingHeader) {
    // The 1000 by 1000 box is stretched to 100 by 50 without keeping its proportions, and with the
    // translation it covers x 20 to 120 and y 30 to 80.
    const std::string call = Call("fit.qek", ";BRect=0,0,1000,1000\r\nGX 2,0," + kRed +
                                                 ",0,0,0,2,0\r\nRE 0,0,1000,1000\r\n");
    EXPECT_EQ(Run({"SS", "TR 20,30", "FR 100,50", call, "RS"}), 0);
    // Rows count down from the top of the 150-pixel surface while y runs up, so y = 55 is row 150
    // - 55.
    EXPECT_EQ(surface_.Pixel(70, 150 - 55), RGB(255, 0, 0));
    EXPECT_EQ(surface_.Pixel(21, 150 - 31), RGB(255, 0, 0));
    EXPECT_EQ(surface_.Pixel(118, 150 - 78), RGB(255, 0, 0));
    // These two points lie just outside, left of x = 20 and above y = 80, and must keep the white
    // background.
    EXPECT_EQ(surface_.Pixel(18, 150 - 55), RGB(255, 255, 255));
    EXPECT_EQ(surface_.Pixel(70, 150 - 83), RGB(255, 255, 255));
}

TEST_F(PlacedRuns, FileThatCallsItselfEndsWithinTheBudget) {
    // The file names itself, so the path has to be known before the contents are written.
    const std::string path = folder_.Dos() + "\\self.qek";
    WriteFile(folder_.File("self.qek"), "MT 1,0\r\nCA \"" + path + "\"\r\n");
    // Nothing in the file ends the recursion; the nesting limit does, and its status comes back up
    // to the first call.
    EXPECT_EQ(Run({"CA \"" + path + "\""}), ErrorQekCallStack);
}

TEST_F(PlacedRuns, DrawingsThatPlaceEachOtherEndWithinTheBudget) {
    const std::string a = folder_.Dos() + "\\a.qek", b = folder_.Dos() + "\\b.qek";
    // Ends inside an open quote; each file adds the path it places, the closing quote and the RS.
    const std::string body = ";BRect=0,0,1000,1000\r\nSS\r\nFR 1000,1000\r\nIM \"";
    WriteFile(folder_.File("a.qek"), body + b + "\"\r\nRS\r\n");
    WriteFile(folder_.File("b.qek"), body + a + "\"\r\nRS\r\n");
    EXPECT_EQ(Run({"SS", "FR 150,100", "IM \"" + a + "\"", "RS"}), ErrorQekCallStack);
    // A drawing placing itself, through the render entry.
    WriteFile(folder_.File("self.qek"), body + folder_.Dos() + "\\self.qek\"\r\nRS\r\n");
    // The render entry starts without a running drawing and returns the status directly, yet the
    // same limit applies.
    EXPECT_EQ(DrawFileInRect(nullptr, surface_.Dc(), kOutputPlainWindow, 0, 0, 99, 99, nullptr,
                             (folder_.Dos() + "\\self.qek").c_str(), 0, 0, nullptr, kFileTypeQek),
              ErrorQekCallStack);
}

TEST_F(PlacedRuns, PlacedDrawingErrorsComeBackAsTheirStatus) {
    const std::string stop = File("stop.qek", ";BRect=0,0,1000,1000\r\nST\r\n");
    EXPECT_EQ(Run({"SS", "FR 100,100", "IM \"" + stop + "\"", "RS", "MT 1,0"}), ErrorStop);
    context_.status = 0;
    const std::string headless = File("nohead.qek", "RE 0,0,10,10\r\n");
    // Without a ";BRect=" header there is no box to fit into the frame, so the file is refused.
    EXPECT_EQ(Run({"SS", "FR 100,100", "IM \"" + headless + "\"", "RS"}), ErrorIllegalFileFormat);
    context_.status = 0;
    // A missing drawing has a status of its own here, unlike the ErrorQekCall of a missing called
    // file.
    EXPECT_EQ(Run({"SS", "FR 100,100", "IM \"" + folder_.Dos() + "\\gone.qek\"", "RS"}),
              ErrorImageNotFound);
}

TEST_F(FileRuns, EndlessLoopInACalledFileIsAbortable) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "XEngineFileAbortTest";
    RegisterClassA(&wc);
    // A visible window with the focus, to receive the Escape key pressed from the poll hook.
    HWND window = CreateWindowExA(0, "XEngineFileAbortTest", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    SetFocus(window);
    int polls = 0;
    platform::testing::SetPollHook([&](const platform::PollInfo&) {
        // The loop has no end of its own, so the run must keep polling to finish. Escape goes down
        // once, on the twentieth poll, which shows that the earlier polls let the run go on.
        if (++polls == 20) platform::testing::KeyDown(VK_ESCAPE);
    });
    EXPECT_EQ(RunRecorded({Call("spin.qek", ":a\r\nGT \"a\"\r\n")}), -2);
    // The hook holds a reference to polls and must be removed before that variable goes out of
    // scope.
    platform::testing::SetPollHook(nullptr);
    DestroyWindow(window);
}

} // namespace
