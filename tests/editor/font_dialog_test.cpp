// The font dialog and the character viewer, opened headless through their launchers and driven by
// clicks and keys: the chosen face, size, style and width come back on OK and nothing on Cancel;
// the kind filters empty and refill the list; the preview draws the sample; the viewer's scroll
// bars step the code and the size within their ranges.
#include "dialog_test_support.h"

#include "editor/character_viewer.h"
#include "editor/font_dialog.h"
#include "editor/font_list.h"
#include "engine/font_cache.h"
#include "engine/loaded_font.h"
#include "support/temp_folder.h"
#include "toolkit/text_button.h"
#include "toolkit/window_registry.h"

#include <cstring>
#include <set>

using namespace dialogtest;

namespace {

// The common starting font: kind 2, which is the kind the font list gives to TrueType faces, at
// size 24 with style bit 0x1. All other fields are zero, so a test can tell exactly what the
// dialog changed.
FontSpec StartSpec() {
    FontSpec spec{};
    spec.kind = 2;
    std::strcpy(spec.faceName, "Liberation Sans");
    spec.size = 24;
    spec.style = 0x1;
    spec.penColor = spec.fillColor = MakeCmyk(0, 0, 0, 100);
    return spec;
}

// Selects the list line of the face with the keyboard, as a user would (Home, then Down).
void ChooseFace(HWND dialog, const char* face) {
    HWND list = GetDlgItem(dialog, 2002);
    // The start index -1 makes the search cover the whole list. A missing face gives LB_ERR, which
    // is negative.
    const int line = static_cast<int>(SendMessageA(
        list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face)));
    // A failure returns from this helper only; the calling step goes on with the old selection.
    ASSERT_GE(line, 0) << face;
    SetFocus(list);
    pt::PressKey(VK_HOME);
    for (int i = 0; i < line; ++i) pt::PressKey(VK_DOWN);
}

// The text a read-out label shows.
std::string Readout(HWND dialog, int id) {
    auto* label = dynamic_cast<XLibTButton*>(FindWindowObject(GetDlgItem(dialog, id)));
    // The fallback text makes a missing label fail as an ordinary text mismatch instead of a
    // crash.
    return label ? label->GetText() : "(none)";
}

int ListCount(HWND dialog) {
    return static_cast<int>(SendMessageA(GetDlgItem(dialog, 2002), LB_GETCOUNT, 0, 0));
}

// Opens the font dialog over the owner window of the base fixture, with known filters and a
// private fonts folder.
class FontDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The filters outlive a dialog, and one test leaves them switched off, so every test has
        // to start with all three on.
        GetFontKindFilter() = FontKindFilter{{1, 1, 1}};
        // Points to a temporary folder into which these tests write nothing, so the faces in the
        // list come from the system.
        std::snprintf(GetSettings()->fontsFolder, sizeof GetSettings()->fontsFolder, "%s",
                      fonts_.dos().c_str());
    }
    // Returns what RunFontDialog returns: 0 after OK and -1 after Cancel. The steps run while it
    // is open, and spec has to outlive the call.
    int Run(FontSpec* spec, std::vector<Step> steps) {
        return RunSteps([&] { return RunFontDialog(owner->hwnd, spec, "Default Font"); },
                        std::move(steps));
    }
    testing_support::TempFolder fonts_;
};

TEST_F(FontDialogTest, OkReturnsTheChosenFaceSizeStyleAndWidth) {
    FontSpec spec = StartSpec();
    const int result = Run(&spec, {[](HWND d) {
                                       EXPECT_EQ(WindowText(d), "Default Font [Liberation Sans]");
                                       ExpectRect(d, 2002, 17, 41, 190, 146);
                                       ExpectRect(d, 2003, 16, 252, 192, 72);
                                       ExpectRect(d, IdOk, 456, 268, 64, 24);
                                       Screenshot(d, "font_dialog");
                                       ChooseFace(d, "Liberation Serif");
                                   },
                                   [](HWND d) {
                                       EXPECT_EQ(WindowText(d), "Default Font [Liberation Serif]");
                                       // The edit field is a child of control 2016 and not of the
                                       // dialog, hence the two lookups.
                                       TypeInto(GetDlgItem(GetDlgItem(d, 2016), 3016), "48");
                                       ClickControl(d, 2010); // Bold
                                       ClickControl(d, 2013); // Condensed
                                   },
                                   [](HWND d) {
                                       ClickControl(d, 2015); // Expanded clears Condensed
                                   },
                                   [](HWND d) { ClickControl(d, IdOk); }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(spec.kind, 2);
    EXPECT_STREQ(spec.faceName, "Liberation Serif");
    EXPECT_FLOAT_EQ(spec.size, 48);
    // The starting bit 0x1 survives, Bold and Expanded bring in 0x4 and 0x200, and nothing of
    // Condensed is left although it was clicked first.
    EXPECT_EQ(spec.style, 0x1 | 0x4 | 0x200);
}

TEST_F(FontDialogTest, CancelLeavesTheCallersSpec) {
    FontSpec spec = StartSpec();
    const FontSpec before = spec;
    const int result = Run(&spec, {[](HWND d) {
                                       ChooseFace(d, "Liberation Mono");
                                       ClickControl(d, 2012);
                                   },
                                   [](HWND d) { ClickControl(d, IdCancel); }});
    EXPECT_EQ(result, -1);
    // Compares all the bytes, so a change to any field by a cancelled dialog is caught.
    EXPECT_EQ(std::memcmp(&spec, &before, sizeof spec), 0);
}

TEST_F(FontDialogTest, FiltersOffEmptyTheListAndOkKeepsTheFontWithTheNewSize) {
    FontSpec spec = StartSpec();
    // The start value -1 can't be mistaken for the empty list that the second step has to find.
    int full = 0, empty = -1;
    const int result = Run(&spec, {[&](HWND d) {
                                       full = ListCount(d);
                                       // All filters start switched on, so one click on each turns
                                       // it off, and no kind of font remains to be listed.
                                       for (int id : {2004, 2005, 2006}) ClickControl(d, id);
                                   },
                                   [&](HWND d) {
                                       empty = ListCount(d);
                                       TypeInto(GetDlgItem(GetDlgItem(d, 2016), 3016), "12");
                                       ClickControl(d, 2011); // Light
                                   },
                                   [](HWND d) { ClickControl(d, IdOk); }});
    // Shows that the list had faces to lose; without this, an empty list would prove nothing.
    EXPECT_GT(full, 3);
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(result, 0);
    // With no line selected, OK keeps the face it was given but still applies the new size and
    // style.
    EXPECT_STREQ(spec.faceName, "Liberation Sans");
    EXPECT_FLOAT_EQ(spec.size, 12);
    EXPECT_EQ(spec.style, 0x1 | 0x8);
    EXPECT_EQ(GetFontKindFilter().show[1], 0); // the filters stay for the run
}

TEST_F(FontDialogTest, ThePreviewDrawsTheSampleOnlyWithThePreviewOption) {
    FontSpec spec = StartSpec();
    spec.size = 36;
    // Switched off first, so that the click on 2007 below is sure to turn the preview on.
    GetSettings()->options &= ~OptionFontPreview;
    size_t without = 0, with = 0;
    // Counts the different colours in the preview pane, after waiting until pending painting is
    // done. Drawn text adds colours to a plain background, so the number shows whether a sample is
    // there.
    auto colours = [](HWND d) {
        pt::PumpUntilIdle();
        const pt::PixelImage image = pt::ReadWindowPixels(GetDlgItem(d, 2003));
        return std::set<std::uint32_t>(image.pixels.begin(), image.pixels.end()).size();
    };
    Run(&spec, {[&](HWND d) {
                    without = colours(d);
                    ClickControl(d, 2007);
                },
                [&](HWND d) {
                    with = colours(d);
                    Screenshot(d, "font_dialog_preview");
                }});
    EXPECT_LE(without, 2u);
    EXPECT_GT(with, without);
    EXPECT_NE(GetSettings()->options & OptionFontPreview, 0u);
}

TEST_F(FontDialogTest, TheCharacterViewerStepsCodeAndSizeWithinTheirRanges) {
    char none[] = "";
    // Reference taken here and given back by ReleaseFont at the end. The viewer changes the size
    // in this very object, which is why the checks read font->spec directly.
    LoadedFont* font = GetFont(none, "Liberation Sans", 1);
    ASSERT_NE(font, nullptr);
    font->spec.size = 5000; // clamped to 1000 before the viewer opens
    std::int16_t last = -1;
    float sizeAtBottom = 0, sizeAtTop = 0;
    RunSteps(
        [&] {
            // The code 300 is above the range and is brought down to 255, as the first read-out
            // shows.
            last = RunCharacterViewer(owner->hwnd, font, 300);
            return 0;
        },
        {[&](HWND d) {
            EXPECT_FLOAT_EQ(font->spec.size, 1000);
            EXPECT_EQ(Readout(d, 3005), "255");
            EXPECT_EQ(Readout(d, 3004), "1000");
            HWND sizeBar = GetDlgItem(d, 3002);
            // The size bar runs upside down: position 1000 gives size 1 and position 1 gives size
            // 1000, which fits size = 1001 - position.
            SendMessageA(d, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1000),
                         reinterpret_cast<LPARAM>(sizeBar));
            sizeAtBottom = font->spec.size;
            SendMessageA(d, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1),
                         reinterpret_cast<LPARAM>(sizeBar));
            sizeAtTop = font->spec.size;
            HWND codeBar = GetDlgItem(d, 3003);
            // From the left end, one page and one line to the right and two lines back is a net
            // move of a page less one. The read-out of 9 therefore means that the lowest code and
            // the page size add up to 10.
            SendMessageA(d, WM_HSCROLL, SB_LEFT, reinterpret_cast<LPARAM>(codeBar));
            SendMessageA(d, WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(codeBar));
            SendMessageA(d, WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(codeBar));
            SendMessageA(d, WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(codeBar));
            SendMessageA(d, WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(codeBar));
            EXPECT_EQ(Readout(d, 3005), "9");
            Screenshot(d, "character_viewer");
        }});
    EXPECT_FLOAT_EQ(sizeAtBottom, 1);
    EXPECT_FLOAT_EQ(sizeAtTop, 1000);
    // The viewer returns the code that was showing when it closed, the same 9 as in the read-out.
    EXPECT_EQ(last, 9);
    ReleaseFont(&font);
}

TEST_F(FontDialogTest, NoOwnerObjectOrNoSpecIsRefused) {
    FontSpec spec = StartSpec();
    // No steps are queued, so each of these calls has to return before it opens a dialog. The
    // viewer refuses with 0, where the font dialog uses -1.
    EXPECT_EQ(RunFontDialog(nullptr, &spec, "x"), -1);
    EXPECT_EQ(RunFontDialog(owner->hwnd, nullptr, "x"), -1);
    EXPECT_EQ(RunCharacterViewer(owner->hwnd, nullptr, 65), 0);
}

} // namespace
