// PrintDlgA: the default printer, the dialogs' choices (scripted), and the DEVMODEA and DEVNAMES
// blocks it hands out and takes back.
#include "pdf_tools.h"

#include "platform/user/print_dialog.h"
#include "platform/user/print_dialog_records.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace printtest;
using platform::PrinterQueue;

// Runs PrintDlgA against invented printer queues, with a script function in place of the user.
// Queue builds a printer offering Letter without margins and A4 with margins of 18 points, and
// SetUp installs two of them. A test fills pd, calls PrintDlgA and reads the returned blocks
// through Mode and Names; a script can inspect or change the PrintDialogState and returns true for
// OK or false for Cancel. Since pd keeps its handles between calls, a second call sees the
// settings the first one gave back.
PrinterQueue Queue(const std::string& name, bool isDefault, short defaultPaper) {
    PrinterQueue q;
    q.name = name;
    q.isDefault = isDefault;
    q.output = "ipp://" + name;
    q.papers = {{DMPAPER_LETTER, {}}, {DMPAPER_A4, {18, 18, 18, 18}}};
    q.defaultPaper = defaultPaper;
    return q;
}

class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseFakePrinters(true);
        // The default queue's name has 34 characters, more than the 31 that fit in a DEVMODEA. The
        // tests find the PDF file destination after these two, at index 2.
        platform::SetFakePrinters({Queue("Office", false, DMPAPER_LETTER),
                                   Queue("A-queue-with-a-name-longer-than-31", true, DMPAPER_A4)});
        platform::SetPrintDialogScript({});
        platform::ClearFakePrintJobs();
    }
    void TearDown() override {
        FreeBlocks();
        // Scripts capture locals of the test body by reference, so none may outlive the test.
        platform::SetPrintDialogScript({});
    }
    void FreeBlocks() {
        if (pd.hDevMode) GlobalFree(pd.hDevMode);
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
        if (pd.hDC) DeleteDC(pd.hDC);
        // Cleared handles let a test call this midway and TearDown call it again without a double
        // free. PD_RETURNDEFAULT also needs them empty.
        pd.hDevMode = pd.hDevNames = nullptr;
        pd.hDC = nullptr;
    }
    // Returns a copy, so the block is unlocked again before the caller looks at the fields.
    // hDevMode must be set.
    DEVMODEA Mode() {
        DEVMODEA dm{};
        EXPECT_EQ(GlobalSize(pd.hDevMode), sizeof(DEVMODEA));
        std::memcpy(&dm, GlobalLock(pd.hDevMode), sizeof dm);
        GlobalUnlock(pd.hDevMode);
        return dm;
    }
    // The order is driver, device, output, then "default" or "" for the DN_DEFAULTPRN flag.
    std::vector<std::string> Names() {
        std::string driver, device, output;
        EXPECT_TRUE(platform::ReadDevNames(pd.hDevNames, driver, device, output));
        auto* header = static_cast<DEVNAMES*>(GlobalLock(pd.hDevNames));
        std::string isDefault = header->wDefault & DN_DEFAULTPRN ? "default" : "";
        GlobalUnlock(pd.hDevNames);
        return {driver, device, output, isDefault};
    }
    PRINTDLGA pd{};
};

TEST_F(PrintDialogTest, ReturnsTheDefaultPrinterWithoutADialog) {
    pd.lStructSize = PRINTDLGA_SIZE_32BIT;
    pd.Flags = PD_RETURNDEFAULT;
    pd.nCopies = 1;
    ASSERT_TRUE(PrintDlgA(&pd));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(pd.hDC, nullptr);
    ASSERT_NE(pd.hDevMode, nullptr);
    // For a fixed block the handle and the locked pointer would be the same value.
    EXPECT_NE(GlobalLock(pd.hDevMode), static_cast<void*>(pd.hDevMode)) << "a movable block";
    GlobalUnlock(pd.hDevMode);
    DEVMODEA dm = Mode();
    // dmDeviceName has 32 bytes, which leaves 31 characters and the NUL.
    EXPECT_STREQ(reinterpret_cast<char*>(dm.dmDeviceName), "A-queue-with-a-name-longer-than");
    EXPECT_EQ(dm.dmSize, sizeof(DEVMODEA));
    EXPECT_EQ(dm.dmDriverExtra, 0);
    EXPECT_EQ(dm.dmFields, DWORD(0x10F));
    EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
    // Paper sizes are in tenths of a millimetre, so this is 210 mm.
    EXPECT_EQ(dm.dmPaperWidth, 2100);
    EXPECT_EQ(dm.dmPaperLength, 2970);
    EXPECT_EQ(dm.dmCopies, 1);
    // The device name is cut here too, while the output still carries the queue's full name.
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"CUPS", "A-queue-with-a-name-longer-than",
                                        "ipp://A-queue-with-a-name-longer-than-31", "default"}));

    // With PD_RETURNDC the DC is of that printer and paper.
    FreeBlocks();
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    ASSERT_TRUE(PrintDlgA(&pd));
    ASSERT_NE(pd.hDC, nullptr);
    // 210 mm at 600 dpi is 210 / 25.4 * 600 = 4960.6, rounded to 4961. The offset below is the
    // 18-point margin: 18 / 72 * 600 = 150.
    EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALWIDTH), 4961);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALOFFSETX), 150);
}

TEST_F(PrintDialogTest, RefusesWhatWin32Refuses) {
    pd.lStructSize = 40;
    pd.Flags = PD_RETURNDEFAULT;
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    // The size is valid now, so the next refusal can come from the filled handle alone. TearDown
    // frees that block.
    pd.lStructSize = sizeof(PRINTDLGA);
    pd.hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
    EXPECT_FALSE(PrintDlgA(&pd)) << "a default is only returned into empty handles";
    EXPECT_EQ(CommDlgExtendedError(), DWORD(PDERR_RETDEFFAILURE));
    EXPECT_NE(GlobalSize(pd.hDevMode), 0u) << "the caller's block is left alone";
}

TEST_F(PrintDialogTest, CancelReturnsFalseWithNoErrorAndKeepsTheBlocks) {
    pd.lStructSize = PRINTDLGA_SIZE_32BIT;
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlgA(&pd));
    HGLOBAL mode = pd.hDevMode;
    platform::SetPrintDialogScript([](platform::PrintDialogState&) { return false; });
    // Without PD_RETURNDEFAULT the dialog runs. A DC is asked for, so the null hDC below shows
    // that Cancel creates none.
    pd.Flags = PD_RETURNDC;
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(pd.hDevMode, mode);
    EXPECT_EQ(pd.hDC, nullptr);
}

TEST_F(PrintDialogTest, DialogStartsFromTheLastSettingsAndReturnsTheChoices) {
    // Settings as the program hands them back: a long queue name cut to 31 characters, A4,
    // landscape, 4 copies.
    pd.lStructSize = PRINTDLGA_SIZE_32BIT;
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlgA(&pd));
    // Edits the returned block in place, as a program does between two print dialogs.
    auto* dm = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode));
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    dm->dmCopies = 4;
    dm->dmPaperLength = 1234; // the paper size wins
    GlobalUnlock(pd.hDevMode);

    platform::PrintDialogState seen;
    platform::SetPrintDialogScript([&](platform::PrintDialogState& state) {
        // Copied before the changes below, so seen holds what the dialog was opened with.
        seen = state;
        state.SelectPrinter(0); // Office: no A5 there, A4 stays
        // The copies and both page numbers are out of range on purpose: 2000 must come back as
        // 999, and pages 0 to 9 as 1 to 5, the limits set in nMinPage and nMaxPage.
        state.setup.copies = 2000;
        state.pageNums = true;
        state.fromPage = 0;
        state.toPage = 9;
        return true;
    });
    pd.Flags = PD_RETURNDC;
    pd.nMinPage = 1;
    pd.nMaxPage = 5;
    ASSERT_TRUE(PrintDlgA(&pd));
    // The block holds the name cut to 31 characters, yet the dialog has to find the queue with the
    // full one.
    EXPECT_EQ(seen.Printer().name, "A-queue-with-a-name-longer-than-31");
    EXPECT_EQ(seen.setup.orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(seen.setup.paperSize, DMPAPER_A4);
    // The 1234 written above gives way to the length of A4.
    EXPECT_EQ(seen.setup.paperLength, 2970);
    EXPECT_EQ(seen.setup.copies, 4);
    EXPECT_TRUE(seen.pageRangeAllowed);
    EXPECT_FALSE(seen.setupOnly);

    EXPECT_EQ(pd.nCopies, 999) << "copies are kept within 1 ... 999";
    EXPECT_TRUE(pd.Flags & PD_PAGENUMS);
    EXPECT_EQ(pd.nFromPage, 1);
    EXPECT_EQ(pd.nToPage, 5);
    EXPECT_EQ(Mode().dmCopies, 999);
    EXPECT_EQ(Names()[1], "Office");
    ASSERT_NE(pd.hDC, nullptr);
    // Landscape puts the long side across: 297 / 25.4 * 600 = 7015.7, rounded to 7016.
    EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALWIDTH), 7016) << "A4 landscape";
}

TEST_F(PrintDialogTest, SetupDialogHasNoPageRangeAndGivesNoDc) {
    pd.lStructSize = sizeof(PRINTDLGA);
    pd.Flags = PD_PRINTSETUP;
    pd.nMinPage = 1;
    pd.nMaxPage = 9;
    platform::SetPrintDialogScript([](platform::PrintDialogState& state) {
        EXPECT_TRUE(state.setupOnly);
        EXPECT_FALSE(state.pageRangeAllowed);
        // Set although a setup dialog has no page range; PD_PAGENUMS must still be missing from
        // the returned flags.
        state.pageNums = true;
        state.SelectPrinter(2); // the PDF file
        state.setup.output = "C:\\tmp\\chosen.pdf";
        return true;
    });
    ASSERT_TRUE(PrintDlgA(&pd));
    EXPECT_EQ(pd.hDC, nullptr);
    EXPECT_FALSE(pd.Flags & PD_PAGENUMS);
    // The chosen path travels in the output field, and the last entry is empty because this is not
    // the default printer.
    EXPECT_EQ(Names(), (std::vector<std::string>{"PDF", "PDF file", "C:\\tmp\\chosen.pdf", ""}));

    // The PDF path comes back with the blocks.
    platform::PrintDialogState seen;
    // This script changes nothing, so seen shows what PrintDlgA read back from the blocks of the
    // first call.
    platform::SetPrintDialogScript([&](platform::PrintDialogState& state) {
        seen = state;
        return true;
    });
    ASSERT_TRUE(PrintDlgA(&pd));
    EXPECT_EQ(seen.Printer().name, platform::kPdfFileDestination);
    EXPECT_EQ(seen.setup.output, "C:\\tmp\\chosen.pdf");
}

TEST_F(PrintDialogTest, PrintsThroughTheReturnedDcToTheChosenFile) {
    TempFolder folder;
    std::string path = folder.Dos("drawing.pdf");
    platform::SetPrintDialogScript([&](platform::PrintDialogState& state) {
        // The PDF file destination is the last in the list.
        state.SelectPrinter(int(state.printers.size()) - 1);
        state.setup.output = path;
        state.setup.paperSize = DMPAPER_LETTER;
        return true;
    });
    pd.lStructSize = PRINTDLGA_SIZE_32BIT;
    pd.Flags = PD_RETURNDC;
    ASSERT_TRUE(PrintDlgA(&pd));
    // The document names no output file, so the path has to come from the dialog's choice by way
    // of the DC.
    DOCINFOA doc{sizeof(DOCINFOA), "RAza Print Job", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(pd.hDC, &doc), 0);
    StartPage(pd.hDC);
    Ellipse(pd.hDC, 0, 0, 600, 600);
    EndPage(pd.hDC);
    // The file is examined after EndDoc, once the document is complete.
    ASSERT_GT(EndDoc(pd.hDC), 0);
    // Letter is 8.5 x 11 inches, at 72 points each 612 x 792.
    EXPECT_EQ(PdfInfo(folder.File("drawing.pdf"), "Page size"), "612 x 792 pts (letter)");
}

TEST(PrintDialogRecords, DevNamesWithBrokenOffsetsAreRefused) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    // The strings start right after the 8-byte header: driver at 8, device at 10. The output
    // offset 200 lies far outside the 16-byte block.
    DEVNAMES header{8, 10, 200, 0};
    std::memcpy(bytes, &header, sizeof header);
    std::memcpy(bytes + 8, "A\0B\0CDEFG", 8); // the last string has no end inside the block
    GlobalUnlock(block);
    std::string driver, device, output;
    EXPECT_FALSE(platform::ReadDevNames(block, driver, device, output));
    bytes = static_cast<unsigned char*>(GlobalLock(block));
    // Offset 12 is inside the block, but C, D, E and F fill bytes 12 to 15 up to its very end.
    header.wOutputOffset = 12;
    std::memcpy(bytes, &header, sizeof header);
    GlobalUnlock(block);
    EXPECT_FALSE(platform::ReadDevNames(block, driver, device, output)) << "no NUL after CDEF";
    // Locked anew for each change, as the pointer is good just until GlobalUnlock.
    bytes = static_cast<unsigned char*>(GlobalLock(block));
    // The NUL replaces the F in the last byte, which is why the output reads CDE.
    bytes[15] = 0;
    GlobalUnlock(block);
    EXPECT_TRUE(platform::ReadDevNames(block, driver, device, output));
    EXPECT_EQ(driver, "A");
    EXPECT_EQ(device, "B");
    EXPECT_EQ(output, "CDE");
    GlobalFree(block);

    platform::PrinterSetup setup;
    // 20 bytes are too few for a DEVMODEA, so ReadDevMode must refuse the block.
    HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 20);
    EXPECT_FALSE(platform::ReadDevMode(small, setup));
    GlobalFree(small);
}

} // namespace
