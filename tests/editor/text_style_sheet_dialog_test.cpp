// The text style sheet dialog, opened headless and driven by clicks and typing: the tag it opens
// on, tag renaming, lengths in the measuring unit, OK and Cancel, and the preview.
#include "dialog_test_support.h"

#include "editor/text_style_sheet_dialog.h"
#include "editor/view_geometry.h"
#include "toolkit/window_registry.h"

#include <cstring>
#include <set>

using namespace dialogtest;

namespace {

// The edit field is a child of the spin control, not of the dialog, and its id is the spin
// control's plus 1000: spin 1014 holds edit 2014.
HWND SpinEdit(HWND dialog, int spinId) {
    return GetDlgItem(GetDlgItem(dialog, spinId), spinId + 1000);
}

int ComboSelection(HWND dialog, int id) {
    return static_cast<int>(SendMessageA(GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0));
}

class TextStyleSheetDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        InitTextStyleSheet(&sheet_);
    }
    // The steps act on the dialog while RunTextStyleSheetDialog is still running, so the result
    // comes back only once a step has closed it: 0 after OK, -1 after Cancel.
    int Run(std::vector<Step> steps) {
        return RunSteps([&] { return RunTextStyleSheetDialog(owner->hwnd, &sheet_); },
                        std::move(steps));
    }
    TextStyleSheet sheet_{};
};

TEST_F(TextStyleSheetDialogTest, OpensOnBodyTextAndOkWritesTheEditedTag) {
    std::strcpy(sheet_.tags[0].name, "Plain");
    // The dialog opens on the tag of this name. Index 4 keeps that apart from the fallback to tag
    // 0.
    std::strcpy(sheet_.tags[4].name, "BodyText");
    // Lengths are typed in the measuring unit but kept in inches: 1.27 cm / 2.54 is the 0.5
    // expected in leftIndent.
    GetSettings()->unit = UnitCentimetre;
    int opened = -1;
    const int result =
        Run({[&](HWND d) {
                 opened = ComboSelection(d, 1001);
                 EXPECT_EQ(WindowText(d).find("[Untitled]") != std::string::npos, true);
                 ExpectRect(d, 1038, 288, 236, 328, 136);
                 TypeInto(SpinEdit(d, 1014), "1.27");
                 ClickControl(d, 1012); // right aligned
             },
             [](HWND d) {
                 ClickControl(d, 1024); // Bold
                 ClickControl(d, 1029); // Expanded
             },
             [](HWND d) {
                 HWND pane = GetDlgItem(d, 1038);
                 // RDW_UPDATENOW paints the pane before the call returns, so the screenshot holds
                 // the current preview.
                 RedrawWindow(pane, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                 Screenshot(d, "text_style_sheet_dialog");
                 ClickControl(d, IdOk);
             }});
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(result, 0);
    const TextStyleTag& tag = sheet_.tags[4];
    EXPECT_NEAR(tag.leftIndent, 0.5f, 0.001f);
    EXPECT_EQ(tag.alignment, 2);
    EXPECT_NE(tag.font.style & FontStyleBold, 0);
    EXPECT_NE(tag.font.style & FontStyleExpanded, 0);
    EXPECT_EQ(tag.font.style & FontStyleCondensed, 0);
}

TEST_F(TextStyleSheetDialogTest, ASheetWithoutBodyTextOpensOnTagZeroWhoseNameStays) {
    std::strcpy(sheet_.tags[0].name, "First");
    int opened = -1;
    const int result = Run({[&](HWND d) {
                                opened = ComboSelection(d, 1001);
                                TypeInto(GetDlgItem(d, 1002), "Renamed");
                            },
                            [](HWND d) {
                                pt::PumpUntilIdle(); // the typed name first
                                // Tag 3 takes at most 11 characters.
                                HWND combo = GetDlgItem(d, 1001);
                                SendMessageA(combo, CB_SETCURSEL, 3, 0);
                                // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the
                                // notification is sent by hand. Without it the dialog would not
                                // learn of the change and the typing below would still go to tag
                                // 0.
                                SendMessageA(d, WM_COMMAND, MAKEWPARAM(1001, CBN_SELCHANGE),
                                             reinterpret_cast<LPARAM>(combo));
                                TypeInto(GetDlgItem(d, 1002), "AVeryLongTagName");
                            },
                            [](HWND d) { ClickControl(d, IdOk); }});
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(sheet_.tags[0].name, "First");
    // Sixteen characters were typed; the first eleven stay.
    EXPECT_STREQ(sheet_.tags[3].name, "AVeryLongTa");
}

TEST_F(TextStyleSheetDialogTest, CancelLeavesTheSheetAndThePreviewShowsTheSample) {
    const TextStyleSheet before = sheet_;
    size_t colours = 0;
    const int result =
        Run({[&](HWND d) {
                 HWND pane = GetDlgItem(d, 1038);
                 RedrawWindow(pane, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                 const pt::PixelImage image = pt::ReadWindowPixels(pane);
                 // A set keeps each pixel value once, so its size is the number of different
                 // colours.
                 colours = std::set<std::uint32_t>(image.pixels.begin(), image.pixels.end()).size();
                 // These edits give Cancel something to discard; the comparison with the copy
                 // below would show a change written straight into the sheet.
                 TypeInto(SpinEdit(d, 1021), "72");
                 ClickControl(d, 1026);
             },
             [](HWND d) { ClickControl(d, IdCancel); }});
    EXPECT_EQ(result, -1);
    EXPECT_EQ(std::memcmp(&sheet_, &before, sizeof sheet_), 0);
    EXPECT_GT(colours, 2u); // white page, frame and text
}

TEST_F(TextStyleSheetDialogTest, NoOwnerObjectOrNoSheetIsRefused) {
    // No steps are given here: both calls have to return by themselves, with the same -1 as
    // Cancel.
    EXPECT_EQ(RunTextStyleSheetDialog(nullptr, &sheet_), -1);
    EXPECT_EQ(RunTextStyleSheetDialog(owner->hwnd, nullptr), -1);
}

} // namespace
