// The Print and Print Setup dialog windows, driven by keys as a user drives them.
#include "pdf_tools.h"

#include "platform/testing/headless_session.h"
#include "platform/testing/input_injection.h"
#include "platform/testing/loop_driver.h"
#include "platform/testing/window_inspection.h"
#include "platform/testing/window_pixels.h"
#include "platform/user/print_dialog_records.h"
#include "platform/user/print_dialog_window.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>

namespace {

using namespace printtest;
namespace pt = platform::testing;
using platform::PrinterQueue;

// Letter, A4 and A5 stand in this order because the tests choose papers by position: one step
// right from Letter is A4, and list index 2 is A5.
PrinterQueue Queue(const std::string& name, bool isDefault) {
    PrinterQueue q;
    q.name = name;
    q.isDefault = isDefault;
    q.papers = {{DMPAPER_LETTER, {}}, {DMPAPER_A4, {}}, {DMPAPER_A5, {}}};
    q.defaultPaper = DMPAPER_LETTER;
    return q;
}

// The fixture holds one PRINTDLGA for the whole test. A test passes Run its input steps, PrintDlgA
// blocks in its modal loop while the two hooks play them, and afterwards the test reads the
// results from pd through Names and Mode, or looks at shown and seen.
class PrintDialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        pt::UseHeadless();
        platform::UseFakePrinters(true);
        platform::SetFakePrinters({Queue("Office", true), Queue("Labels", false)});
        platform::SetPrintDialogScript({});
        // The size field takes the 32-bit structure size, not sizeof pd.
        pd.lStructSize = PRINTDLGA_SIZE_32BIT;
        pd.nCopies = 1;
    }
    // A cancelled dialog leaves the handles null, so each one is checked. The handles belong to
    // the caller of PrintDlgA, which here is the fixture.
    void TearDown() override {
        pt::ResetLoopDriver();
        if (pd.hDevMode) GlobalFree(pd.hDevMode);
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
        if (pd.hDC) DeleteDC(pd.hDC);
    }
    // Runs PrintDlgA with keys typed into the dialog once it shows; each later step runs when
    // the dialog's loop has taken everything before it.
    BOOL Run(DWORD flags, const std::function<void(HWND)>& keys,
             std::deque<std::function<void(HWND)>> later = {}) {
        // Only polls of the dialog's own modal loop count as a turn. The step is copied and
        // removed before it runs, so a poll raised from inside the step could not start the same
        // step again.
        pt::SetPollHook([&](const platform::PollInfo& info) {
            if (info.modal != platform::ModalLoopKind::Dialog || later.empty()) return;
            std::function<void(HWND)> step = later.front();
            later.pop_front();
            step(info.modalWindow);
        });
        // This runs before any key is typed, so seen holds what the dialog opened with and not
        // what the keys made of it. The parameters captured by reference stay alive because
        // PrintDlgA returns only when the dialog is done.
        pt::SetDialogHook([&](HWND dialog, const std::string& className) {
            EXPECT_EQ(className, platform::kPrintDialogClass);
            shown = dialog;
            const platform::PrintDialogState* state = platform::PrintDialogStateOf(dialog);
            EXPECT_NE(state, nullptr);
            if (state) seen = *state;
            keys(dialog);
        });
        pd.Flags = flags;
        return PrintDlgA(&pd);
    }
    // Gives driver, device and output in that order, so Names()[1] is the chosen printer. It needs
    // a Run that ended with OK, as a cancelled one may leave no hDevNames to read.
    std::vector<std::string> Names() {
        std::string driver, device, output;
        EXPECT_TRUE(platform::ReadDevNames(pd.hDevNames, driver, device, output));
        return {driver, device, output};
    }
    // Returns a copy, so the global block is locked only for the memcpy and callers can keep the
    // result. It needs a pd.hDevMode that is not null.
    DEVMODEA Mode() {
        DEVMODEA dm{};
        std::memcpy(&dm, GlobalLock(pd.hDevMode), sizeof dm);
        GlobalUnlock(pd.hDevMode);
        return dm;
    }
    // Kept between two Run calls of one test: only Flags is set anew, and the other fields carry
    // over.
    PRINTDLGA pd{};
    // Still set after the dialog has closed, so that a test can check that the window is gone.
    HWND shown = nullptr;
    // A copy taken when the dialog shows; the dialog's own state need not outlive its window.
    platform::PrintDialogState seen;
};

// Each field is changed by keys alone, then looked for in every place where a caller may read it:
// the device names, the DEVMODE, nCopies and the returned DC.
TEST_F(PrintDialogWindowTest, ChoicesMadeWithTheKeysComeBack) {
    ASSERT_TRUE(Run(PD_RETURNDC, [](HWND) {
        pt::PressKey(VK_RIGHT); // printer: Office -> Labels
        pt::PressKey(VK_TAB);
        pt::PressKey(VK_RIGHT); // paper: Letter -> A4
        pt::PressKey(VK_TAB);
        pt::PressKey(VK_RIGHT); // landscape
        pt::PressKey(VK_TAB);   // the file name is for the PDF file only: on to the copies
        pt::PressKey(VK_BACK);
        pt::TypeText("3x");
        pt::PressKey(VK_RETURN);
    }));
    EXPECT_FALSE(IsWindow(shown)) << "the dialog is gone";
    // The state from before the first key: Office is the default queue, so it starts out selected.
    EXPECT_EQ(seen.Printer().name, "Office");
    EXPECT_FALSE(seen.setupOnly);
    EXPECT_EQ(Names()[1], "Labels");
    DEVMODEA dm = Mode();
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm.dmCopies, 3) << "letters are not typed into the copies";
    EXPECT_EQ(pd.nCopies, 3);
    ASSERT_NE(pd.hDC, nullptr);
    // A4 on its side is 297 mm wide: 297 / 25.4 * 600 dpi gives 7015.7, rounded to 7016 dots. The
    // DC therefore has both the paper and the orientation that were chosen.
    EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALWIDTH), 7016);
}

// Both ways out return FALSE with no extended error, which is how a caller tells a cancel from a
// failure. Nothing is allocated for the caller on the way.
TEST_F(PrintDialogWindowTest, EscapeAndTheCloseBoxCancel) {
    EXPECT_FALSE(Run(PD_RETURNDC, [](HWND) { pt::PressKey(VK_ESCAPE); }));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(pd.hDC, nullptr);
    EXPECT_EQ(pd.hDevMode, nullptr);
    // Posted, not sent: the close is handled by the dialog's loop after the hook has returned.
    EXPECT_FALSE(Run(PD_PRINTSETUP, [](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); }));
    EXPECT_TRUE(seen.setupOnly);
}

// The steps after the refused OK run from the poll hook, once the loop has handled the first keys.
// Typing the name at once would not show that the dialog stayed open.
TEST_F(PrintDialogWindowTest, PdfFileNeedsANameAndPrintsThere) {
    TempFolder folder;
    std::string name = folder.Dos("typed.pdf");
    ASSERT_TRUE(Run(PD_RETURNDC,
                    [](HWND) {
                        pt::PressKey(VK_END); // Office -> the PDF file, the last destination
                        for (int i = 0; i < 3; ++i) pt::PressKey(VK_TAB);
                        pt::PressKey(VK_BACK);   // tabbing in selected the default name
                        pt::PressKey(VK_RETURN); // refused: no file name
                    },
                    {[&](HWND d) {
                         EXPECT_TRUE(IsWindow(d)) << "OK without a file name keeps the dialog open";
                         // The refusal also puts the focus on the file name, so the next step can
                         // type without tabbing there.
                         EXPECT_EQ(GetFocus(), GetDlgItem(d, platform::kPrintDialogFile));
                         pt::TypeText(name);
                     },
                     [](HWND d) {
                         // Take a look before OK: a person can see the dialog this way.
                         if (const char* png = std::getenv("TESSALYNE_PRINT_DIALOG_PNG"))
                             pt::SaveWindowPng(d, png, false);
                         pt::PressKey(VK_RETURN);
                     }}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"PDF", "PDF file", name}));
    // The document names no output of its own, so the file has to come from the name typed into
    // the dialog.
    DOCINFOA doc{sizeof(DOCINFOA), "Typed", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(pd.hDC, &doc), 0);
    StartPage(pd.hDC);
    EndPage(pd.hDC);
    ASSERT_GT(EndDoc(pd.hDC), 0);
    EXPECT_EQ(PdfInfo(folder.File("typed.pdf"), "Pages"), "1");
}

// The caller offers pages 1 to 12. The range typed is 3 to 40, and it comes back as 3 to 12 with
// PD_PAGENUMS set.
TEST_F(PrintDialogWindowTest, PageRangeWhenTheCallerAllowsOne) {
    pd.nMinPage = 1;
    pd.nMaxPage = 12;
    pd.nFromPage = 1;
    pd.nToPage = 12;
    ASSERT_TRUE(Run(PD_RETURNDC, [](HWND) {
        // Paper, orientation, copies (the file name is passed over), the range.
        for (int i = 0; i < 4; ++i) pt::PressKey(VK_TAB);
        pt::PressKey(VK_RIGHT); // "Pages"
        pt::PressKey(VK_TAB);
        pt::PressKey(VK_BACK);
        pt::TypeText("3");
        pt::PressKey(VK_TAB);
        // Two presses for the two digits of "12"; the first page, "1", needed one.
        pt::PressKey(VK_BACK);
        pt::PressKey(VK_BACK);
        pt::TypeText("40");
        pt::PressKey(VK_RETURN);
    }));
    EXPECT_TRUE(seen.pageRangeAllowed);
    EXPECT_TRUE(pd.Flags & PD_PAGENUMS);
    EXPECT_EQ(pd.nFromPage, 3);
    EXPECT_EQ(pd.nToPage, 12) << "kept inside the pages there are";
}

// In screen coordinates, which is what pt::Click is given throughout.
POINT CentreOnScreen(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::string ClassOf(HWND hwnd) {
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// The dialog is made of system controls: drop-down lists, edits and push buttons, in tab order.
TEST_F(PrintDialogWindowTest, TheDialogsAreMadeOfControls) {
    pd.nMinPage = 1;
    pd.nMaxPage = 5;
    std::vector<std::string> classes, setupClasses;
    // Makes a key callback that fills the given vector. The inner lambda refers to the test's own
    // vector, not to the parameter of the outer one, so it remains valid when Run calls it later.
    auto collect = [](std::vector<std::string>& into) {
        return [&into](HWND d) {
            // Walks the children in z-order, which is also the tab order of a dialog, so the lists
            // below fix both which controls there are and how Tab moves through them.
            for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                into.push_back(ClassOf(c) + (IsWindowEnabled(c) ? "" : " (disabled)"));
            // Closes the dialog again; without it the modal loop would not end and Run would not
            // return.
            pt::PressKey(VK_ESCAPE);
        };
    };
    EXPECT_FALSE(Run(PD_RETURNDC, collect(classes)));
    // The file name is disabled because Office is selected, and the from and to fields because the
    // range does not start on "Pages".
    EXPECT_EQ(classes,
              (std::vector<std::string>{"ComboBox", "ComboBox", "ComboBox", "Edit (disabled)",
                                        "Edit", "ComboBox", "Edit (disabled)", "Edit (disabled)",
                                        "TslButton", "TslButton"}))
        << "printer, paper, orientation, file name, copies, range, from, to, OK, Cancel";
    EXPECT_FALSE(Run(PD_PRINTSETUP, collect(setupClasses)));
    EXPECT_EQ(setupClasses, (std::vector<std::string>{"ComboBox", "ComboBox", "ComboBox",
                                                      "Edit (disabled)", "TslButton", "TslButton"}))
        << "no copies or range in Print Setup";
}

// Chosen with the mouse: a paper from the opened list, then OK; Enter on a focused Cancel
// cancels, as the focused push button is the default one.
TEST_F(PrintDialogWindowTest, TheMouseChoosesAndTheFocusedButtonIsTheDefault) {
    ASSERT_TRUE(Run(PD_RETURNDC,
                    [](HWND d) {
                        POINT p = CentreOnScreen(GetDlgItem(d, platform::kPrintDialogPaper));
                        pt::Click(p.x, p.y);
                    },
                    {[](HWND) {
                         // The opened list is a window of its own and no child of the dialog, so
                         // it is searched for by class.
                         HWND list = pt::FindWindowOfClass("ComboLBox");
                         ASSERT_NE(list, nullptr) << "the paper list is open";
                         RECT item;
                         // Index 2 is the third paper. The rectangle comes in the list's client
                         // coordinates and has to be converted before the click.
                         SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
                         POINT p{item.left + 10, (item.top + item.bottom) / 2};
                         ClientToScreen(list, &p);
                         pt::Click(p.x, p.y); // Letter, A4, A5: A5
                     },
                     [](HWND d) {
                         POINT p = CentreOnScreen(GetDlgItem(d, IDOK));
                         pt::Click(p.x, p.y);
                     }}));
    EXPECT_EQ(Mode().dmPaperSize, DMPAPER_A5);
    EXPECT_FALSE(Run(PD_RETURNDC, [](HWND d) {
        // With the focus elsewhere Enter means OK, as in the tests above; here it has to press
        // Cancel.
        SetFocus(GetDlgItem(d, IDCANCEL));
        pt::PressKey(VK_RETURN);
    }));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

} // namespace
