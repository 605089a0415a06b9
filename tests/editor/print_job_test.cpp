// Printing from the editor: the drawing printed as a PDF page, the printer choice kept from one
// dialog to the next, the page check, failed dialogs, and stopping a job from its progress
// window or with Esc.
#include "../platform/print/pdf_tools.h"
#include "program_test_support.h"

#include "editor/print_job.h"
#include "platform/gdi/printer_device.h"
#include "platform/user/print_dialog.h"
#include "toolkit/text_button.h"
#include "toolkit/window_registry.h"

#include <set>

namespace pt = platform::testing;
using namespace editortest;

namespace {

// The tests start the program through WinMain, do their work from the poll hook once the main
// window is up, and judge it afterwards from the PDF file, the recorded fake jobs and the message
// boxes. A dialog script stands in for the user: it receives the Print dialog's state, may change
// it, and returns true for OK or false for Cancel. Printers, script and job list live outside the
// fixture, so SetUp resets them and a test sets its own queue and script before RunWithProgram.
// That call returns only after the program has closed, so results are carried out in captured
// locals.
platform::PrinterQueue OfficeQueue() {
    platform::PrinterQueue q;
    q.name = "Office";
    q.driver = platform::kCupsDriver;
    q.fake = true;
    q.isDefault = true;
    q.defaultPaper = DMPAPER_LETTER;
    // Every paper the platform knows is offered, so a script can pick any of those codes and have
    // it in the queue's list.
    for (const platform::PaperKind& p : platform::KnownPapers()) q.papers.push_back({p.code, {}});
    return q;
}

void LoadFixture(const char* name) {
    DrawingContext* document = GetDrawingDocument();
    // The old lines go first, so that the fixture is all the drawing holds when it is printed.
    FreeLineList(&document->drawing);
    char folder[260];
    std::snprintf(folder, sizeof folder, "%s",
                  ToDos(std::string(TESSALYNE_FIXTURES_DIR) + "/editor").c_str());
    // A failed ASSERT_EQ leaves only this helper. The calling test goes on to print whatever the
    // document holds then, so a load failure is the first one to look at when several are
    // reported.
    ASSERT_EQ(LoadDrawingFile(&document->drawing, folder, name), 0) << name;
}

HWND ProgressWindow() {
    HWND window = GetPrintJob()->progressWindow;
    // The stored handle can outlive its window, so it counts only while IsWindow confirms it.
    return window && IsWindow(window) ? window : nullptr;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string ProgressText() {
    HWND line = GetDlgItem(ProgressWindow(), kPrintPageLineId);
    // A missing line, or one that is not an XLibTButton, gives an empty text. The Esc test reads
    // that as a page that is not under way yet.
    auto* button = dynamic_cast<XLibTButton*>(FindWindowObject(line));
    return button ? button->GetText() : "";
}

class PrintJobTest : public EditorProgramTest {
protected:
    void SetUp() override {
        EditorProgramTest::SetUp();
        platform::UseFakePrinters(true);
        // No queue exists unless a test adds one; the PDF file destination is still offered, and
        // the first test prints with that alone.
        platform::SetFakePrinters({});
        platform::ClearFakePrintJobs();
        // PDF output goes to the test's own folder, where PdfPath looks for it.
        platform::SetPdfFileFolder(folder_.Dos());
    }
    void TearDown() override {
        // Most scripts capture locals of the test by reference, and those are gone by now. The
        // script must be dropped before anything could call it again.
        platform::SetPrintDialogScript({});
        EditorProgramTest::TearDown();
    }

    // Starts the program and runs work once its main window waits for input; duringWork runs
    // at every poll of the queue while work runs (the render's, the abort checks').
    void RunWithProgram(std::function<void()> work,
                        std::function<void(const platform::PollInfo&)> duringWork = {}) {
        // 0 is waiting for the main window, 1 is work running, 2 is work done. The counter is
        // shared through a pointer because the hook captures by value, and all copies of it must
        // see the same phase.
        auto phase = std::make_shared<int>(0);
        pt::SetPollHook([=](const platform::PollInfo& info) {
            XDrawWin* main = MainWindow();
            if (!main || main->status != 1 || !IsWindow(main->hwnd)) return;
            // Work polls the queue itself while it prints, so the hook is entered again from
            // inside work(). Phase 1 sends those calls to duringWork; without it work would start
            // a second time. Polls of modal loops, such as a dialog's, are left out.
            if (*phase == 1) {
                if (duringWork && info.modal == platform::ModalLoopKind::None) duringWork(info);
                return;
            }
            if (info.modal != platform::ModalLoopKind::None) return;
            if (*phase == 0) {
                *phase = 1;
                work();
                *phase = 2;
                // The close request ends the message loop, which lets WinMain return. In phase 2
                // later polls do nothing, so it is sent once.
                platform::InputCloseRequest(main->hwnd);
            }
        });
        std::string line;
        WinMain(ProgramInstance(), nullptr, line.data(), SW_SHOWDEFAULT);
        // The hook holds callbacks that refer to the caller's locals, so it must not stay set
        // after this returns.
        pt::SetPollHook(nullptr);
    }

    std::string PdfPath() const { return folder_.File("print.pdf"); }
};

// The dialog's choice: the PDF file destination on A4 portrait, its file in the test folder.
bool ChoosePdfA4(platform::PrintDialogState& state) {
    // With no PDF entry in the list the selection stays as it was; with several, the last one
    // wins.
    for (size_t i = 0; i < state.printers.size(); ++i)
        if (state.printers[i].IsPdfFile()) state.SelectPrinter(static_cast<int>(i));
    state.setup.paperSize = DMPAPER_A4;
    state.setup.orientation = DMORIENT_PORTRAIT;
    return true;
}

TEST_F(PrintJobTest, ThePrintCommandPutsTheDrawingOnAPdfPageWithAProgressWindowMeanwhile) {
    std::string shownDuring, titleDuring, classDuring;
    POINT clientSize{};
    std::set<std::uint32_t> iconColours;
    // It starts as true so that the test fails if the work never runs.
    bool progressAfter = true;
    platform::SetPrintDialogScript(ChoosePdfA4);
    RunWithProgram(
        [&] {
            LoadFixture("one_rectangle.qek");
            Command(9);
            progressAfter = ProgressWindow() != nullptr;
        },
        [&](const platform::PollInfo&) {
            // The first poll that finds a text in the progress window fills all the values, and
            // later polls are ignored. While the text is still empty the next poll tries again.
            if (!ProgressWindow() || !shownDuring.empty()) return;
            shownDuring = ProgressText();
            classDuring = ClassOf(ProgressWindow());
            RECT client{};
            GetClientRect(ProgressWindow(), &client);
            clientSize = {client.right, client.bottom};
            const pt::PixelImage icon =
                pt::ReadWindowPixels(GetDlgItem(ProgressWindow(), kPrintIconPaneId));
            for (std::uint32_t pixel : icon.pixels) iconColours.insert(pixel);
            char title[80] = {};
            GetWindowTextA(ProgressWindow(), title, sizeof title);
            titleDuring = title;
        });
    EXPECT_TRUE(pt::MessageBoxes().empty());
    EXPECT_FALSE(progressAfter);
    EXPECT_EQ(titleDuring, GetSettings()->title);
    EXPECT_EQ(classDuring, "XPrintWin");
    EXPECT_EQ(clientSize.x, 360);
    EXPECT_EQ(clientSize.y, 104);
    // More than two colours means that the pane shows more than a plain background with a
    // single-coloured mark.
    EXPECT_GT(iconColours.size(), 2u) << "the program's icon in its pane";
    EXPECT_EQ(IsPrintAborted(), 0);
    ASSERT_TRUE(printtest::Exists(PdfPath()));
    EXPECT_EQ(printtest::PdfInfo(PdfPath(), "Pages"), "1");
    EXPECT_NE(printtest::PdfInfo(PdfPath(), "Page size").find("(A4)"), std::string::npos);
    // The rectangle around (2, 3) inches from the page's lower left corner, one inch wide and
    // high, outlined in its pen colour: at 72 dpi x from 108 to 180, y from 842 - 216 - 36 to
    // 842 - 216 + 36 counted from the top; nothing else is drawn.
    printtest::PageImage page(PdfPath(), 1);
    ASSERT_GT(page.Width(), 0);
    const printtest::PageImage::Box outline = page.BoxOf({0, 255, 255});
    printtest::ExpectNear(outline, 108, 590, 180, 662);
    // The point is the middle of the expected outline: (108 + 180) / 2 = 144 and (590 + 662) / 2 =
    // 626. White there shows that the rectangle is not filled.
    EXPECT_EQ(page.At(144, 626), (printtest::Rgb{255, 255, 255})) << "inside";
    EXPECT_EQ(shownDuring, "Printing Page  1 ...");
}

TEST_F(PrintJobTest, ACancelledDialogPrintsNothingAndTheNextPrintStartsFromTheSameChoice) {
    platform::SetFakePrinters({OfficeQueue()});
    std::vector<std::string> seenPrinters;
    std::vector<short> seenPapers;
    int answer = 0;
    platform::SetPrintDialogScript([&](platform::PrintDialogState& state) {
        seenPrinters.push_back(state.Printer().name);
        seenPapers.push_back(state.setup.paperSize);
        // The counter goes up on every call. The first call sees 0 and chooses the PDF file; the
        // second leaves it at 2, so the return below is false, a cancel; the third leaves it at 3
        // and accepts what the dialog already shows.
        if (answer++ == 0) {
            ChoosePdfA4(state);
            return true;
        }
        return answer == 3;
    });
    std::vector<int> results;
    std::vector<size_t> pdfSizes;
    RunWithProgram([&] {
        LoadFixture("one_rectangle.qek");
        for (int i = 0; i < 3; ++i) {
            // The file of the previous round is removed first, so a size of 0 means that this
            // round wrote nothing.
            std::remove(PdfPath().c_str());
            results.push_back(PrintDrawing(MainWindow()->hwnd, 1));
            pdfSizes.push_back(printtest::ReadFile(PdfPath()).size());
        }
    });
    EXPECT_EQ(results, (std::vector<int>{0, -1, 0}));
    ASSERT_EQ(seenPrinters.size(), 3u);
    EXPECT_EQ(seenPrinters[0], "Office") << "the default printer first";
    EXPECT_EQ(seenPrinters[1], platform::kPdfFileDestination);
    EXPECT_EQ(seenPrinters[2], platform::kPdfFileDestination) << "a cancel keeps the choice";
    EXPECT_EQ(seenPapers[2], DMPAPER_A4);
    EXPECT_GT(pdfSizes[0], 0u);
    EXPECT_EQ(pdfSizes[1], 0u) << "nothing printed after the cancel";
    EXPECT_GT(pdfSizes[2], 0u);
    // Printing to the PDF file does not go through the Office queue, so no fake job is recorded.
    EXPECT_TRUE(platform::FakePrintJobs().empty());
    EXPECT_TRUE(pt::MessageBoxes().empty());
}

TEST_F(PrintJobTest, PrinterSetupKeepsPaperAndCopiesWhileTheOrientationFollowsThePageLayout) {
    platform::SetFakePrinters({OfficeQueue()});
    platform::PrintDialogState seen;
    bool setupOnly = false;
    platform::SetPrintDialogScript([&](platform::PrintDialogState& state) {
        if (state.setupOnly) {
            setupOnly = true;
            state.setup.paperSize = DMPAPER_A4;
            state.setup.orientation = DMORIENT_LANDSCAPE;
            state.setup.copies = 3;
            return true;
        }
        // The second dialog is accepted unchanged, so this copy shows exactly what the setup
        // dialog left behind.
        seen = state;
        return true;
    });
    RunWithProgram([&] {
        LoadFixture("one_rectangle.qek");
        Command(10);
        Command(9);
    });
    EXPECT_TRUE(setupOnly);
    EXPECT_EQ(seen.Printer().name, "Office");
    EXPECT_EQ(seen.setup.paperSize, DMPAPER_A4);
    EXPECT_EQ(seen.setup.copies, 3);
    EXPECT_EQ(seen.setup.orientation, DMORIENT_PORTRAIT) << "the page layout is portrait";
    // A4 reported as 8.26 x 11.69 inches matches the layout's 8.27 x 11.69: no question.
    EXPECT_TRUE(pt::MessageBoxes().empty());
    ASSERT_EQ(platform::FakePrintJobs().size(), 1u);
    const platform::FakePrintJob& job = platform::FakePrintJobs()[0];
    EXPECT_EQ(job.document, "RAza Print Job");
    EXPECT_EQ(job.calls.back(), "EndDoc");
    EXPECT_FALSE(job.pdf.empty());
}

// The layout sizes are in inches and stay upright for landscape: letter is 8.5 x 11 with
// orientation 1, not 11 x 8.5. The layout counts orientation as 0 or 1, while the printer side
// uses the DMORIENT values. The answer matters only where asks is true.
struct PageCheckCase {
    const char* name;
    float layoutWidth, layoutHeight;
    int layoutOrientation;
    short paper, printerOrientation;
    bool asks;
    int answer;
    bool printed;
};

TEST_F(PrintJobTest, APageLayoutThatDoesNotMatchThePaperIsPrintedOnlyWhenTheUserSaysYes) {
    const PageCheckCase cases[] = {
        {"A4 on A4", 8.27f, 11.69f, 0, DMPAPER_A4, DMORIENT_PORTRAIT, false, 0, true},
        {"letter on letter", 8.5f, 11, 0, DMPAPER_LETTER, DMORIENT_PORTRAIT, false, 0, true},
        {"landscape on landscape", 8.5f, 11, 1, DMPAPER_LETTER, DMORIENT_LANDSCAPE, false, 0, true},
        {"A4 on letter, no", 8.27f, 11.69f, 0, DMPAPER_LETTER, DMORIENT_PORTRAIT, true, IDNO,
         false},
        {"landscape on portrait, no", 8.27f, 11.69f, 1, DMPAPER_A4, DMORIENT_PORTRAIT, true, IDNO,
         false},
        {"landscape on portrait, yes", 8.27f, 11.69f, 1, DMPAPER_A4, DMORIENT_PORTRAIT, true, IDYES,
         true},
    };
    platform::SetFakePrinters({OfficeQueue()});
    for (const PageCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes and jobs add up over the cases of the loop, so each case is measured against the
        // counts before it.
        const size_t boxesBefore = pt::MessageBoxes().size();
        const size_t jobsBefore = platform::FakePrintJobs().size();
        platform::SetPrintDialogScript([&](platform::PrintDialogState& state) {
            state.setup.paperSize = c.paper;
            state.setup.orientation = c.printerOrientation;
            return true;
        });
        // The answer has to be waiting before the run, because the box opens inside PrintDrawing.
        // Cases without a question queue none, as it could otherwise be left for a later case.
        if (c.asks) pt::QueueMessageBoxAnswer(c.answer);
        // 99 is neither of the two expected results, so work that never ran cannot pass.
        int result = 99;
        RunWithProgram([&] {
            LoadFixture("one_rectangle.qek");
            AppSettings* s = GetSettings();
            // The layout is set after the load and just before printing, so nothing the load does
            // can replace it.
            s->pageWidth = c.layoutWidth;
            s->pageHeight = c.layoutHeight;
            s->orientation = static_cast<std::int16_t>(c.layoutOrientation);
            result = PrintDrawing(MainWindow()->hwnd, 1);
        });
        EXPECT_EQ(result, c.printed ? 0 : -1);
        ASSERT_EQ(pt::MessageBoxes().size(), boxesBefore + (c.asks ? 1 : 0));
        if (c.asks) {
            const pt::MessageBoxRecord& box = pt::MessageBoxes().back();
            EXPECT_EQ(box.text, "\nThe current page layout does not match the printer setup.\n\n"
                                "Do you want to continue?");
            EXPECT_EQ(box.caption, GetSettings()->title);
            EXPECT_EQ(box.flags, UINT(MB_TASKMODAL | MB_ICONINFORMATION | MB_YESNO));
        }
        EXPECT_EQ(platform::FakePrintJobs().size(), jobsBefore + (c.printed ? 1 : 0))
            << "a refused job never starts";
        EXPECT_EQ(IsPrintAborted(), 0);
    }
}

TEST_F(PrintJobTest, WithoutAPageSizeThereIsNoPageCheck) {
    platform::SetFakePrinters({OfficeQueue()});
    platform::SetPrintDialogScript([](platform::PrintDialogState& state) {
        state.setup.orientation = DMORIENT_LANDSCAPE;
        return true;
    });
    bool started = false;
    RunWithProgram([&] {
        // The zeros take the place of a page layout, so the landscape paper chosen above has
        // nothing to be compared with.
        PrintJob* job = BeginPrintJob(MainWindow()->hwnd, "Samples", 1, 0, 0, 0);
        started = job != nullptr;
        if (!job) return;
        BeginPrintPage(job, 1);
        EndPrintPage(job);
        EndPrintJob(job);
    });
    EXPECT_TRUE(started);
    EXPECT_TRUE(pt::MessageBoxes().empty());
    ASSERT_EQ(platform::FakePrintJobs().size(), 1u);
    // The whole call list is compared, so an extra or missing page would fail too. The job's name
    // in the queue is not the "Samples" passed above.
    EXPECT_EQ(
        platform::FakePrintJobs()[0].calls,
        (std::vector<std::string>{"StartDoc RAza Print Job", "StartPage", "EndPage", "EndDoc"}));
}

TEST_F(PrintJobTest, AFailedDialogSaysSoAndTheNextUseFetchesTheDefaultPrinterAgain) {
    platform::SetFakePrinters({OfficeQueue()});
    std::vector<std::string> seenPrinters;
    int call = 0;
    platform::SetPrintDialogScript([&](platform::PrintDialogState& state) {
        seenPrinters.push_back(state.Printer().name);
        // The first dialog moves to the PDF file before it fails. Seeing Office in the second one
        // therefore proves that the failed choice was dropped, whereas a cancelled dialog keeps
        // it.
        if (call++ == 0) {
            // A paper with no size: the printer's device context cannot be made.
            ChoosePdfA4(state);
            state.setup.paperSize = DMPAPER_USER;
            state.setup.paperWidth = 0;
            state.setup.paperLength = 0;
        } else {
            state.setup.paperSize = DMPAPER_A4;
        }
        return true;
    });
    pt::QueueMessageBoxAnswer(IDOK);
    std::vector<int> results;
    RunWithProgram([&] {
        LoadFixture("one_rectangle.qek");
        results.push_back(PrintDrawing(MainWindow()->hwnd, 1));
        results.push_back(PrintDrawing(MainWindow()->hwnd, 1));
    });
    EXPECT_EQ(results, (std::vector<int>{-1, 0}));
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    char expected[64];
    std::snprintf(expected, sizeof expected, "Print dialog : Error = %d", PDERR_CREATEICFAILURE);
    EXPECT_EQ(pt::MessageBoxes()[0].text, expected);
    EXPECT_EQ(pt::MessageBoxes()[0].flags & MB_TASKMODAL, UINT(MB_TASKMODAL));
    ASSERT_EQ(seenPrinters.size(), 2u);
    EXPECT_EQ(seenPrinters[1], "Office") << "the default printer again";
    // Only the second print reached the queue.
    EXPECT_EQ(platform::FakePrintJobs().size(), 1u);
}

// The three ways to stop: the key, a mouse click on the button, and the button's command sent
// straight to the window.
enum class StopBy { Escape, CancelClick, CancelCommand };

TEST_F(PrintJobTest, EscOrCancelInTheProgressWindowEndsTheJobWithAbortDoc) {
    platform::SetFakePrinters({OfficeQueue()});
    platform::SetPrintDialogScript([](platform::PrintDialogState& state) {
        state.setup.paperSize = DMPAPER_A4;
        return true;
    });
    for (StopBy stop : {StopBy::Escape, StopBy::CancelClick, StopBy::CancelCommand}) {
        SCOPED_TRACE(static_cast<int>(stop));
        // Each way of stopping starts with an empty list, so the single job checked below belongs
        // to this round.
        platform::ClearFakePrintJobs();
        int result = 99, abortedAfter = -1;
        bool stopped = false;
        RunWithProgram(
            [&] {
                LoadFixture("print_loop.qek");
                result = PrintDrawing(MainWindow()->hwnd, 1);
                abortedAfter = IsPrintAborted();
            },
            [&](const platform::PollInfo&) {
                // Once the page is under way: the render polls at every object and loop turn.
                if (stopped || ProgressText().empty()) return;
                stopped = true;
                HWND cancel = GetDlgItem(ProgressWindow(), IdCancel);
                switch (stop) {
                case StopBy::Escape:
                    pt::KeyDown(VK_ESCAPE);
                    break;
                case StopBy::CancelClick: {
                    RECT r{};
                    GetWindowRect(cancel, &r);
                    // GetWindowRect gives screen coordinates, so the click lands on the middle of
                    // the Cancel button wherever the progress window stands.
                    pt::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                    break;
                }
                case StopBy::CancelCommand:
                    SendMessageA(ProgressWindow(), WM_COMMAND, IdCancel, 0);
                    // SendMessageA returns only when the window has handled the command, so the
                    // flag can be checked at once, before the job ends and clears it.
                    EXPECT_EQ(IsPrintAborted(), 1);
                    break;
                }
            });
        EXPECT_TRUE(stopped);
        EXPECT_EQ(result, kPrintAbortedStatus);
        EXPECT_EQ(abortedAfter, 0) << "the flag is cleared at the end of the job";
        ASSERT_EQ(platform::FakePrintJobs().size(), 1u);
        const platform::FakePrintJob& job = platform::FakePrintJobs()[0];
        EXPECT_EQ(job.calls.back(), "AbortDoc");
        // The page was begun but must not be ended: AbortDoc comes last with no EndPage before it,
        // and the job leaves no PDF.
        EXPECT_EQ(std::count(job.calls.begin(), job.calls.end(), "EndPage"), 0);
        EXPECT_TRUE(job.pdf.empty());
    }
}

} // namespace
