// The labels window opened headless: its title and pages, a sheet designed by injected clicks and
// typing on the three pages, saved through the file browser's place and read back; the previews
// drawn; the clip-art mode without its numbering page.
#include "editor/print_job.h"
#include "editor/view_geometry.h"
#include "engine/app_settings.h"
#include "labels/label_printing.h"
#include "labels/labels_window.h"
#include "platform/gdi/printer_catalog.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/input_injection.h"
#include "platform/testing/loop_driver.h"
#include "platform/testing/window_inspection.h"
#include "platform/testing/window_pixels.h"
#include "platform/user/print_dialog.h"
#include "resources/program_resources.h"
#include "support/temp_folder.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit_box.h"
#include "toolkit/spin_button.h"
#include "toolkit/tab_group.h"
#include "toolkit/text_button.h"
#include "toolkit/xlib_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace pt = platform::testing;
using testing_support::TempFolder;

namespace {

// A file that cannot be opened gives an empty string, so a non-empty result also proves that the
// file exists.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class Owner : public XLibWindow {
public:
    // The instance handle is a made-up non-null value; Open hands the same one to the labels
    // window.
    Owner() : XLibWindow(reinterpret_cast<HINSTANCE>(0x400000), nullptr, "Owner") { noQuit = 1; }
    void FillWindowClass(WNDCLASSA* wc) override {
        // The base class fills the structure first, and only then is the class name replaced; the
        // other way round the base could overwrite it.
        XLibWindow::FillWindowClass(wc);
        wc->lpszClassName = "XLabelsTestOwner";
    }
};

// The file browser's answer: the name in the test folder, or a cancel.
std::string chosenFolder, chosenName;
// Counts the calls, cancelled ones included, so a test can tell whether the browser was asked at
// all.
int browsed = 0;
std::int32_t ChooseName(HWND, char* folder, char* name, const char*, std::uint32_t,
                        FileBrowserData*) {
    ++browsed;
    // An empty name stands for Cancel. SetUp clears the name, so each test starts with a browser
    // that cancels until it sets chosenName.
    if (chosenName.empty()) return -1;
    std::snprintf(folder, 260, "%s", chosenFolder.c_str());
    std::snprintf(name, 260, "%s", chosenName.c_str());
    return 0;
}

// A font dialog that picks 36-point Arial.
int Choose36Point(HWND, FontSpec* spec, const char*) {
    spec->kind = FontKindTrueType;
    std::snprintf(spec->faceName, sizeof spec->faceName, "Arial");
    spec->size = 36.0f;
    return 0;
}

// A copy of the whole dialog table, taken before any test replaces an entry, from which TearDown
// restores it.
const LabelsDialogs kEditorDialogs = GetLabelsDialogs();

// Opens a real labels window below a plain owner window, without a display. The program folder is
// a temporary one holding only the text file the window needs, and the file browser is replaced by
// ChooseName. Tests reach the controls through window->page, which changes with the chosen tab.
class LabelsWindow : public ::testing::Test {
protected:
    TempFolder folder;
    void SetUp() override {
        pt::UseHeadless();
        pt::ResetLoopDriver();
        tessalyne::RegisterProgramResources();
        folder.write("TSLYB.TXT", ReadFile(std::string(TESSALYNE_SOURCE_DIR) + "/data/TSLYB.TXT"));
        AppSettings* s = GetSettings();
        // Defaults go in first, so that the folder and unit set below are the values the test runs
        // with.
        SetDefaultSettings(s);
        std::snprintf(s->programFolder, sizeof s->programFolder, "%s", folder.dos().c_str());
        s->unit = 0;
        chosenFolder = folder.dos();
        chosenName.clear();
        browsed = 0;
        GetLabelsDialogs().runFileBrowser = ChooseName;
        owner = new Owner();
        ASSERT_EQ(owner->Create(), 0);
    }
    void TearDown() override {
        // The pointer alone does not show whether the window still exists, so the window is looked
        // up by class as well. Clearing the modified mark leaves nothing to save when it is
        // destroyed, and the owner goes last.
        if (window && IsWindow(pt::FindWindowOfClass("XLabelsWin"))) {
            window->sheet->modified = 0;
            window->Destroy();
        }
        owner->Destroy();
        GetLabelsDialogs() = kEditorDialogs;
    }
    // A non-zero clipArt opens the clip-art catalogue instead of the label sheet.
    void Open(std::int16_t clipArt) {
        window = OpenLabelsWindow(owner->instance, owner->hwnd, clipArt);
        ASSERT_NE(window, nullptr);
        pt::PumpUntilIdle();
    }
    std::string Title() {
        char title[300] = {};
        GetWindowTextA(window->hwnd, title, sizeof title);
        return title;
    }
    static void ClickAt(HWND hwnd, int x, int y) {
        POINT p{x, y};
        // Injected clicks take screen positions, while callers give positions inside the control.
        ClientToScreen(hwnd, &p);
        pt::Click(p.x, p.y);
        // Handles all pending messages, so callers can check the effect of the click straight
        // away.
        pt::PumpUntilIdle();
    }
    // Clicks the middle of the tab. Afterwards window->page is another object, so a page pointer
    // fetched before the change must be fetched again.
    void ChooseTab(int index) {
        XLibTButton* tab = window->tabs->tabs[index];
        ClickAt(tab->hwnd, tab->w / 2, tab->h / 2);
    }
    // Replaces the text of an edit (or of a spin button's edit) by typing.
    static void TypeInto(HWND edit, const std::string& text) {
        ClickAt(edit, 5, 5);
        // Selects the whole text, so that the typed characters replace it instead of being
        // inserted.
        SendMessageA(edit, EM_SETSEL, 0, -1);
        pt::TypeText(text);
        pt::PumpUntilIdle();
    }
    static void TypeIntoSpin(XLibSpinButton* spin, const std::string& text) {
        // The edit is looked for first beside the spin button and then inside it, under the
        // button's id plus a fixed offset in both cases.
        HWND edit = GetDlgItem(GetParent(spin->hwnd), spin->id + kSpinEditIdOffset);
        if (!edit) edit = GetDlgItem(spin->hwnd, spin->id + kSpinEditIdOffset);
        ASSERT_NE(edit, nullptr);
        TypeInto(edit, text);
        // Return completes the entry of a spin value; plain edits filled by TypeInto do without
        // it.
        pt::PressKey(VK_RETURN);
        pt::PumpUntilIdle();
    }
    // The colours of the window's pixels as COLORREF values.
    static std::set<COLORREF> Colours(HWND hwnd) {
        const pt::PixelImage image = pt::ReadWindowPixels(hwnd);
        std::set<COLORREF> colours;
        // Pixels hold red in bits 16 to 23 and blue in the lowest byte, while a COLORREF has them
        // the other way round. The navy pixel 0x000080 becomes RGB(0, 0, 0x80), which is 0x800000;
        // the top byte is dropped.
        for (std::uint32_t p : image.pixels)
            colours.insert(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
        return colours;
    }

    Owner* owner = nullptr;
    XLabelsWin* window = nullptr;
};

TEST_F(LabelsWindow, OpensUntitledOnTheLabelsPageWithThreeTabs) {
    Open(0);
    EXPECT_EQ(Title(), "Labels  [Untitled]");
    ASSERT_NE(window->tabs, nullptr);
    EXPECT_EQ(window->tabs->count, 3);
    EXPECT_STREQ(window->tabs->names[2], "Numbering");
    ASSERT_NE(window->page, nullptr);
    EXPECT_EQ(window->page->id, 4001);
    EXPECT_NE(GetDlgItem(window->page->hwnd, 10003), nullptr) << "the hints button";
    RECT client{};
    GetClientRect(window->hwnd, &client);
    EXPECT_EQ(client.right, 632);
    EXPECT_EQ(client.bottom, 416);
}

TEST_F(LabelsWindow, ASheetDesignedOnThePagesIsSavedAndReadBack) {
    Open(0);
    // The cast also checks the kind of page: it gives null if another page is showing.
    auto* labels = dynamic_cast<XConLabels*>(window->page);
    ASSERT_NE(labels, nullptr);
    TypeInto(labels->desc[0]->hwnd, "Disk labels");
    EXPECT_STREQ(window->sheet->desc1, "Disk labels");
    // Typing alone stores the text in the sheet and marks it modified; no button is needed.
    EXPECT_EQ(window->sheet->modified, 1);

    ChooseTab(1);
    auto* dimensions = dynamic_cast<XConDimensions*>(window->page);
    ASSERT_NE(dimensions, nullptr);
    EXPECT_EQ(window->page->id, 4002);
    TypeIntoSpin(dimensions->lengths[4], "2.5");   // label width
    TypeIntoSpin(dimensions->lengths[12], "3");    // across
    // Below the minimum on purpose. The corrected 0.5 is checked only after the next change of
    // tab, since leaving the page is what stores it.
    TypeIntoSpin(dimensions->lengths[0], "0.2");   // page width: at least half an inch
    ClickAt(dimensions->textLines[2]->hwnd, 4, 8); // file and description
    EXPECT_FLOAT_EQ(window->sheet->labelWidth, 2.5f);
    EXPECT_EQ(window->sheet->across, 3);
    EXPECT_EQ(window->sheet->textLines, 2);
    // The sheet preview shows the page and its labels in their colours.
    const std::set<COLORREF> sheetColours = Colours(dimensions->sheetPreview->hwnd);
    EXPECT_TRUE(sheetColours.count(RGB(0, 0, 0x80))) << "navy label outlines";
    EXPECT_TRUE(sheetColours.count(RGB(0, 0, 0xFF))) << "blue caption bands";

    ChooseTab(2);
    auto* numbers = dynamic_cast<XConAutoNums*>(window->page);
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(window->sheet->pageWidth, 0.5f) << "stored when the page was left";
    ClickAt(numbers->numbering->hwnd, 4, 8);
    EXPECT_EQ(window->sheet->numbering, 1);
    TypeInto(numbers->edits[0]->hwnd, "42");
    TypeInto(numbers->edits[3]->hwnd, "No. ####");
    // The four # signs give the number four places, so 42 is filled up with zeros to 0042.
    EXPECT_STREQ(numbers->sample->GetText(), "No. 0042");
    const std::set<COLORREF> labelColours = Colours(numbers->preview->hwnd);
    EXPECT_TRUE(labelColours.count(RGB(0xFF, 0, 0))) << "the red number box";
    EXPECT_TRUE(labelColours.count(RGB(0xFF, 0xFF, 0x80))) << "the light yellow label";

    ChooseTab(0);
    chosenName = "DISKS.QLS";
    // Fetched again because the labels page was left and reopened since the first cast.
    labels = dynamic_cast<XConLabels*>(window->page);
    ASSERT_NE(labels, nullptr);
    SendMessageA(labels->hwnd, WM_COMMAND, 4106, 0); // Save of an untitled sheet asks for a name
    pt::PumpUntilIdle();
    // Exactly one question for a name; the title then shows that the window took over the answer.
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(window->sheet->modified, 0);
    EXPECT_EQ(Title(), "Labels  [DISKS.QLS]");

    LabelSheet back{};
    // Reads the file into a separate sheet, so the checks below test what reached the disk and not
    // the window's own copy.
    ASSERT_EQ(ReadLabelsStyleSheet(&back, folder.dos().c_str(), "DISKS.QLS"), 0);
    EXPECT_STREQ(back.desc1, "Disk labels");
    EXPECT_FLOAT_EQ(back.labelWidth, 2.5f);
    EXPECT_FLOAT_EQ(back.pageWidth, 0.5f);
    EXPECT_EQ(back.across, 3);
    EXPECT_EQ(back.textLines, 2);
    EXPECT_EQ(back.numbering, 1);
    EXPECT_EQ(back.nextNumber, 42);
    EXPECT_STREQ(back.mask, "No. ####");

    // Open reads it again into a fresh sheet.
    SendMessageA(labels->hwnd, WM_COMMAND, 4105, 0);
    pt::PumpUntilIdle();
    EXPECT_EQ(window->sheet->nextNumber, 42);
    char shown[64] = {};
    GetWindowTextA(labels->desc[0]->hwnd, shown, sizeof shown);
    EXPECT_STREQ(shown, "Disk labels");
}

TEST_F(LabelsWindow, ACancelledSaveKeepsTheSheetModifiedAndWritesNothing) {
    Open(0);
    auto* labels = dynamic_cast<XConLabels*>(window->page);
    ASSERT_NE(labels, nullptr);
    TypeInto(labels->desc[1]->hwnd, "x");
    // chosenName is still empty, so the browser answers with a cancel.
    SendMessageA(labels->hwnd, WM_COMMAND, 4107, 0);
    pt::PumpUntilIdle();
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(window->sheet->modified, 1);
    EXPECT_EQ(Title(), "Labels  [Untitled]");
}

TEST_F(LabelsWindow, ClipArtModeHidesTheNumberingTabAndShowsTheFolder) {
    Open(1);
    // Tests the hidden bit alone, as tabState may hold other bits too.
    EXPECT_EQ(window->tabs->tabState[2] & kTabHidden, kTabHidden);
    EXPECT_EQ(
        Title(), "ClipArt Catalogue  [" + std::string("C") + [&] {
            // The title keeps a capital drive letter and puts the rest in lower case. substr(1)
            // drops the folder's own letter, since the "C" is added in front: C:\Tmp\Ab gives
            // C:\tmp\ab\drawings.
            std::string lower = folder.dos().substr(1) + "\\drawings";
            for (char& c : lower) c = static_cast<char>(std::tolower(c));
            return lower;
        }() + "]");
    auto* labels = dynamic_cast<XConLabels*>(window->page);
    ASSERT_NE(labels, nullptr);
    EXPECT_FALSE(IsWindowVisible(labels->labelTypes[0]->hwnd));
    EXPECT_TRUE(IsWindowVisible(labels->folderButton->hwnd));
}

TEST_F(LabelsWindow, TheCloseButtonClosesTheWindow) {
    Open(0);
    SendMessageA(window->page->hwnd, WM_COMMAND, kLabelsClose, 0);
    pt::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(pt::FindWindowOfClass("XLabelsWin")));
    // The window has closed itself, so TearDown must not use the old pointer.
    window = nullptr;
}

TEST_F(LabelsWindow, NewAsksBeforeClearingUnlessTheOptionSaysNot) {
    Open(0);
    auto* labels = dynamic_cast<XConLabels*>(window->page);
    ASSERT_NE(labels, nullptr);
    // Written straight into the sheet, which leaves the modified mark clear; that leads to the
    // clear question and not the save question.
    std::strcpy(window->sheet->desc1, "kept");
    // Not modified, option clear: the clear question; No keeps the sheet.
    GetSettings()->options &= ~0x20000000u;
    // Queued ahead of the command, because the message box opens and is answered while the command
    // is being handled.
    pt::QueueMessageBoxAnswer(IDNO);
    SendMessageA(labels->hwnd, WM_COMMAND, 4104, 0);
    pt::PumpUntilIdle();
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_EQ(pt::MessageBoxes()[0].text, "Clear the label sheet and start a new one?");
    EXPECT_STREQ(window->sheet->desc1, "kept");
    // With the option set the sheet is cleared at once.
    GetSettings()->options |= 0x20000000u;
    SendMessageA(labels->hwnd, WM_COMMAND, 4104, 0);
    pt::PumpUntilIdle();
    // The list of boxes keeps growing through the test, so a count still at 1 means that no new
    // question came.
    EXPECT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_STREQ(window->sheet->desc1, "");
    // Modified: Yes to saving, Cancel in the save dialog, and still a new sheet.
    std::strcpy(window->sheet->desc1, "changed");
    window->sheet->modified = 1;
    pt::QueueMessageBoxAnswer(IDYES);
    SendMessageA(labels->hwnd, WM_COMMAND, 4104, 0);
    pt::PumpUntilIdle();
    // The save question appears even with the option set, and its Yes leads to the file browser.
    // That cancels, as no name was chosen, and the sheet is cleared all the same.
    EXPECT_EQ(browsed, 1);
    EXPECT_STREQ(window->sheet->desc1, "");
    EXPECT_EQ(window->sheet->modified, 0);
}

TEST_F(LabelsWindow, ArtworkIsAddedUpToNineEntriesAndRemovedFromTheList) {
    Open(0);
    ChooseTab(1);
    auto* dimensions = dynamic_cast<XConDimensions*>(window->page);
    ASSERT_NE(dimensions, nullptr);
    HWND combo = dimensions->artwork->hwnd;
    for (int i = 0; i < 10; ++i) {
        // A different name each time, so the order of the slots can be checked after the removal.
        chosenName = "art" + std::to_string(i) + ".qek";
        SendMessageA(dimensions->hwnd, WM_COMMAND, 4146, 0);
        pt::PumpUntilIdle();
    }
    // Ten presses but nine calls: at the limit the command returns before it asks for a file.
    EXPECT_EQ(browsed, 9) << "the button does nothing at nine entries";
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 9);
    EXPECT_STREQ(window->sheet->artworkName[8], "ART8.QEK");
    char entry[64] = {};
    SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(entry));
    EXPECT_STREQ(entry, " 1. ART0.QEK");
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SendMessageA(dimensions->hwnd, WM_COMMAND, 4147, 0);
    pt::PumpUntilIdle();
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 8);
    // The entries behind the removed one move up by one slot, which leaves the ninth slot, index
    // 8, empty.
    EXPECT_STREQ(window->sheet->artworkName[0], "ART1.QEK");
    EXPECT_STREQ(window->sheet->artworkName[8], "");
    EXPECT_EQ(window->sheet->modified, 1);
}

TEST_F(LabelsWindow, AnotherUnitShowsTheLengthsInItAndLeavesTheSheetAsItWas) {
    Open(0);
    ChooseTab(1);
    auto* dimensions = dynamic_cast<XConDimensions*>(window->page);
    ASSERT_NE(dimensions, nullptr);
    EXPECT_FLOAT_EQ(dimensions->lengths[4]->GetValue(), 3.0f);
    dimensions->unit->SetIndex(UnitCentimetre);
    // Sent by hand to tell the page about the choice that SetIndex made in the code.
    SendMessageA(dimensions->hwnd, WM_COMMAND, 4135, 0);
    pt::PumpUntilIdle();
    EXPECT_EQ(GetSettings()->unit, UnitCentimetre);
    // The default label width of 3 inches times 2.54 is 7.62 cm.
    EXPECT_NEAR(dimensions->lengths[4]->GetValue(), 7.62f, 0.005f);
    // The sheet stays in inches whatever unit is shown; the tolerance covers rounding in the
    // conversion.
    EXPECT_NEAR(window->sheet->labelWidth, 3.0f, 0.001f);
}

TEST_F(LabelsWindow, TheFontButtonSetsTheCaptionHeightFromTheFontSize) {
    Open(0);
    GetLabelsDialogs().runFontDialog = Choose36Point;
    SendMessageA(window->page->hwnd, WM_COMMAND, 4108, 0);
    pt::PumpUntilIdle();
    EXPECT_STREQ(window->sheet->font.faceName, "Arial");
    // 36 points at 72 to the inch make a caption height of 0.5 inch.
    EXPECT_NEAR(window->sheet->fontHeight, 0.5f, 0.0001f);
    EXPECT_EQ(window->sheet->modified, 1);
}

// Printing from the labels page to the PDF printer.
class LabelsWindowPrinting : public LabelsWindow {
protected:
    // With an empty list of fake printers the result does not depend on the machine. The script
    // then answers the print dialog by choosing the PDF entry, on upright letter paper to match
    // the page size the tests set, and returns true to accept.
    void SetUp() override {
        LabelsWindow::SetUp();
        platform::UseFakePrinters(true);
        platform::SetFakePrinters({});
        platform::SetPdfFileFolder(folder.dos());
        platform::SetPrintDialogScript([](platform::PrintDialogState& state) {
            for (size_t i = 0; i < state.printers.size(); ++i)
                if (state.printers[i].IsPdfFile()) state.SelectPrinter(static_cast<int>(i));
            state.setup.paperSize = DMPAPER_LETTER;
            state.setup.orientation = DMORIENT_PORTRAIT;
            return true;
        });
    }
    void TearDown() override {
        // The script is shared by the whole process, so it is removed before the window and its
        // owner are torn down.
        platform::SetPrintDialogScript({});
        LabelsWindow::TearDown();
    }
    void Print() {
        // Answers the question asked before printing, and so has to be queued before the command
        // is sent.
        pt::QueueMessageBoxAnswer(IDOK);
        SendMessageA(window->page->hwnd, WM_COMMAND, 4109, 0);
        pt::PumpUntilIdle();
    }
};

TEST_F(LabelsWindowPrinting, ATestPrintOfOutlinesKeepsTheNextNumber) {
    Open(0);
    LabelSheet& sheet = *window->sheet;
    sheet.pageWidth = 8.5f;
    sheet.pageHeight = 11.0f;
    sheet.numbering = 1;
    sheet.nextNumber = 5;
    sheet.step = 1;
    std::strcpy(sheet.font.faceName, "Arial");
    sheet.font.kind = FontKindTrueType;
    sheet.font.size = 10;
    // The fields above were set directly in the sheet, past the page's controls, so the page is
    // refreshed before printing. outlineOnly still has its default of 1.
    dynamic_cast<XConLabels*>(window->page)->RefreshFields(); // outlines only
    Print();
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_EQ(pt::MessageBoxes()[0].text,
              "Only the outline of each artwork area is printed.\nPrint the label sheet?");
    EXPECT_FALSE(ReadFile(folder.linux("print.pdf")).empty());
    // Numbering is on, yet a print of outlines uses up no numbers.
    EXPECT_EQ(sheet.nextNumber, 5);
}

TEST_F(LabelsWindowPrinting, PrintingANamedSheetWithNumbersSavesTheAdvancedNumber) {
    Open(0);
    LabelSheet& sheet = *window->sheet;
    sheet.pageWidth = 8.5f;
    sheet.pageHeight = 11.0f;
    sheet.outlineOnly = 0;
    sheet.numbering = 1;
    sheet.nextNumber = 1;
    sheet.step = 1;
    std::strcpy(sheet.font.faceName, "Arial");
    sheet.font.kind = FontKindTrueType;
    sheet.font.size = 10;
    // With a folder and name in place the sheet counts as named, so the new number can be saved
    // without the file browser.
    std::strcpy(window->styleFolder, folder.dos().c_str());
    std::strcpy(window->styleName, "RUN.QLS");
    dynamic_cast<XConLabels*>(window->page)->RefreshFields();
    Print();
    // The default sheet has 2 labels across and 3 down, so with step 1 the next number goes from 1
    // to 1 + 6 = 7.
    EXPECT_EQ(sheet.nextNumber, 7) << "six labels numbered";
    LabelSheet back{};
    // RUN.QLS did not exist before, so printing itself must have written it, with the advanced
    // number.
    ASSERT_EQ(ReadLabelsStyleSheet(&back, folder.dos().c_str(), "RUN.QLS"), 0);
    EXPECT_EQ(back.nextNumber, 7);
    EXPECT_FALSE(ReadFile(folder.linux("print.pdf")).empty());
}

} // namespace
