// The line and fill style dialog driven through its launcher: layouts by fill type, the
// change mask, the rules that tie fill type, width and pattern together, and Cancel.
#include "dialog_test_support.h"

#include "editor/colour_swatches.h"
#include "editor/line_fill_dialog.h"

#include <cstring>

using namespace dialogtest;

namespace {

class LineFillDialogTest : public DialogTest {
protected:
    // Starts from the default attributes and then fixes those that the layouts and swatches depend
    // on, so each test changes only what it is about.
    void SetUp() override {
        DialogTest::SetUp();
        a = GetSettings()->defaultAttributes;
        a.renderType = 1;
        a.penColor = MakeCmyk(0, 0, 0, 100);
        a.fillColor = MakeCmyk(0, 100, 100, 0);
        a.fill2Color = MakeCmyk(100, 0, 0, 0);
        a.gradientSteps = 20;
        a.gradientAngle = 100;
    }
    // The dialog works on the member record itself, so a step can look at it while the dialog is
    // still open; the mask receives the changes once the dialog has ended.
    int Run(std::vector<Step> steps) {
        return RunSteps([&] { return RunLineFillStyleDialog(owner->hwnd, &a, "Style", &mask); },
                        std::move(steps));
    }
    // False also for a control that does not exist, since IsWindowVisible fails on a null handle.
    static bool Shown(HWND d, int id) { return IsWindowVisible(GetDlgItem(d, id)) != FALSE; }
    // Picks by keyboard, relative to the current entry: from type 1, three presses reach type 4.
    static void ChooseFillType(HWND d, int downs) {
        SetFocus(GetDlgItem(d, 2001));
        for (int i = 0; i < downs; ++i) pt::PressKey(VK_DOWN);
    }
    GxAttributes a{};
    // Starts at a value other than 0, so that a mask of 0 afterwards shows that the launcher wrote
    // it.
    GxAttributeChanges mask = 0xDEAD;
};

TEST_F(LineFillDialogTest, PlainFillLayoutAndOkWithoutChanges) {
    const int result = Run({[&](HWND d) {
        EXPECT_EQ(WindowText(d), "Style");
        EXPECT_EQ(ClientSize(d).cx, 484);
        EXPECT_EQ(ClientSize(d).cy, 152);
        ExpectRect(d, 2002, 16, 80, 92, 24);
        ExpectRect(d, 2008, 116, 80, 40, 24);
        ExpectRect(d, 2003, 16, 112, 92, 24);
        ExpectRect(d, 2009, 116, 112, 40, 24);
        ExpectRect(d, 2006, 174, 28, 140, 24);
        ExpectRect(d, 2005, 174, 80, 140, 56);
        ExpectRect(d, 2007, 330, 28, 140, 24);
        ExpectRect(d, 10001, 332, 112, 64, 24);
        ExpectRect(d, 10002, 404, 112, 64, 24);
        ExpectRect(d, 10003, 444, 72, 24, 24);
        EXPECT_EQ(ControlRect(d, 2001).left, 16);
        EXPECT_EQ(ControlRect(d, 2001).top, 28);
        for (int hidden : {2004, 2010, 2011, 2012, 2013, 2014, 2015, 2016})
            EXPECT_FALSE(Shown(d, hidden)) << hidden;
        EXPECT_EQ(WindowText(GetDlgItem(d, 2001)), "Outline and fill");
        EXPECT_EQ(SpinText(d, 2006), "Thinnest");
        EXPECT_EQ(SpinText(d, 2007), "Fine");
        HWND swatch = GetDlgItem(d, 2009);
        // The pixel is the centre of the 40 x 24 swatch, and the fill of full magenta and yellow
        // shows as pure red.
        EXPECT_EQ(pt::ReadWindowPixels(swatch, true).ColorAt(20, 12), RGB(255, 0, 0));
        Screenshot(d, "line_fill_plain");
        pt::PressKey(VK_RETURN);
    }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(mask, 0u);
}

// Walks through the three gradient types in one run. Each click moves on by one type, and the new
// layout is checked in the step that follows, when the dialog has dealt with the click.
TEST_F(LineFillDialogTest, GradientLayoutsFollowTheGradientType) {
    a.renderType = 4;
    a.gradientType = 0;
    const GxAttributes before = a;
    const int result = Run({
        [&](HWND d) {
            // The gradient controls add 148 pixels to the plain height of 152, and the buttons at
            // the bottom move by the same amount: 112 to 260 and 72 to 220.
            EXPECT_EQ(ClientSize(d).cy, 300);
            ExpectRect(d, 10001, 332, 260, 64, 24);
            ExpectRect(d, 10003, 444, 220, 24, 24);
            EXPECT_EQ(ButtonText(d, 2004), "End Color");
            EXPECT_EQ(ButtonText(d, 2003), "Start Color");
            for (int shown : {2004, 2010, 2011, 2012, 2015, 2016, 2017})
                EXPECT_TRUE(Shown(d, shown));
            for (int hidden : {2013, 2014, 2018, 2019}) EXPECT_FALSE(Shown(d, hidden));
            EXPECT_EQ(SpinText(d, 2016), "180") << "an angle of 100 steps by 90";
            EXPECT_EQ(SpinText(d, 2012), "Linear");
            Screenshot(d, "line_fill_gradient_linear");
            ClickUpArrow(d, 2012); // elliptic: offsets, no angle
        },
        [&](HWND d) {
            EXPECT_TRUE(Shown(d, 2013));
            EXPECT_TRUE(Shown(d, 2014));
            EXPECT_FALSE(Shown(d, 2016));
            EXPECT_FALSE(Shown(d, 2017));
            ClickUpArrow(d, 2012); // conical: offsets and the angle in steps of 5
        },
        [&](HWND d) {
            EXPECT_TRUE(Shown(d, 2016));
            // The linear type showed 180 for the same record. The text is made anew from the
            // record when the type changes, so the stored 100 shows again here.
            EXPECT_EQ(SpinText(d, 2016), "100");
            EXPECT_EQ(SpinText(d, 2006), "Thinnest");
            EXPECT_EQ(SpinText(d, 2015), "20");
            Screenshot(d, "line_fill_gradient_conical");
            pt::PressKey(VK_RETURN);
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(a.gradientType, 2);
    EXPECT_EQ(a.gradientAngle, before.gradientAngle) << "the shown angle never reached the record";
    // Passing through the elliptic type leaves no trace, and the angle shown differently does not
    // count as a change.
    EXPECT_EQ(mask, kChangedGradientType);
}

// Nothing is edited before Enter, yet all four corrections are reported in the mask, so the caller
// learns that its record is no longer what it passed in. The pattern is limited on its own, apart
// from the arrowhead bit: 30 becomes 11 and 0x100 stays.
TEST_F(LineFillDialogTest, OutOfRangeValuesAreClampedAndReported) {
    a.gradientSteps = 0;
    a.lineWidth = 40;
    a.bezier = -3;
    a.lineStyle = 0x100 | 30; // arrowheads on, a pattern beyond the last
    EXPECT_EQ(Run({[&](HWND) { pt::PressKey(VK_RETURN); }}), 0);
    EXPECT_EQ(a.gradientSteps, 10);
    EXPECT_EQ(a.lineWidth, 12);
    EXPECT_EQ(a.bezier, 0);
    EXPECT_EQ(a.lineStyle, 0x100 | 11) << "the arrowhead bit stays";
    EXPECT_EQ(mask, kChangedGradientSteps | kChangedLineWidth | kChangedBezier | kChangedLineStyle);
}

// A pen colour has no effect on an object without an outline, so choosing one turns type 2 into
// type 1, and the mask reports both fields. The colour picker opens on top of the dialog: the
// second and third steps receive the picker, and the fourth the dialog again.
TEST_F(LineFillDialogTest, APenColourGivesAFillOnlyObjectItsOutline) {
    a.renderType = 2;
    const int result = Run({
        [&](HWND d) { ClickControl(d, 2002); },
        [&](HWND picker) {
            EXPECT_EQ(WindowText(picker), "Color");
            ClickAt(GetDlgItem(picker, 3006), 16 + 4, 4); // entry 128
        },
        [&](HWND picker) { ClickControl(picker, 10001); },
        [&](HWND d) {
            EXPECT_EQ(WindowText(GetDlgItem(d, 2001)), "Outline and fill");
            pt::PressKey(VK_RETURN);
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(a.renderType, 1);
    EXPECT_EQ(a.penColor, GetPaletteColor(128));
    EXPECT_EQ(mask, kChangedRenderType | kChangedPenColor);
}

// A pattern and a width exclude each other: choosing the dotted row puts the width of 3 back to 0.
// Only the pattern part of the style is replaced, and the arrowhead bit is kept.
TEST_F(LineFillDialogTest, TheDottedRowSetsThePatternAndAThinLine) {
    a.lineWidth = 3;
    a.lineStyle = 0x100;
    const int result = Run({
        [&](HWND d) {
            EXPECT_EQ(SpinText(d, 2006), "3 points");
            ClickAt(GetDlgItem(d, 2005), 60, 4 + 9 + 4);
        },
        [&](HWND d) {
            EXPECT_EQ(SpinText(d, 2006), "Thinnest");
            Screenshot(d, "line_fill_dotted");
            ClickControl(d, 10001);
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(a.lineStyle, 0x100 | 2);
    EXPECT_EQ(a.lineWidth, 0);
    EXPECT_EQ(mask, kChangedLineStyle | kChangedLineWidth);
}

// The same rule the other way round: one click up from the thinnest line gives width 1, and
// pattern 8 falls back to 0, the solid one.
TEST_F(LineFillDialogTest, AWidthGivesADashedLineItsSolidPattern) {
    a.lineStyle = 8;
    Run({[&](HWND d) { ClickUpArrow(d, 2006); }, [&](HWND) { pt::PressKey(VK_RETURN); }});
    EXPECT_EQ(a.lineWidth, 1);
    EXPECT_EQ(a.lineStyle, 0);
}

TEST_F(LineFillDialogTest, CancelAfterManyChangesRestoresTheRecordWhole) {
    a.gradientSteps = 0; // clamped on entry, put back by Cancel
    // Copied after the steps are set to 0, so Cancel has to bring back even this value, which the
    // dialog does not accept, and not the corrected one.
    const GxAttributes before = a;
    const int result = Run({
        [&](HWND d) { ChooseFillType(d, 3); }, // gradient only
        [&](HWND d) {
            EXPECT_EQ(ClientSize(d).cy, 300);
            // The choice is already in the record while the dialog is open, which is why Cancel
            // must restore it and cannot simply close.
            EXPECT_EQ(a.renderType, 4);
            ClickUpArrow(d, 2012);
        },
        [&](HWND d) { ClickUpArrow(d, 2006); },
        [&](HWND d) { ClickAt(GetDlgItem(d, 2005), 60, 4 + 36 + 4); },
        [&](HWND d) { TypeInto(GetDlgItem(GetDlgItem(d, 2015), 3015), "500"); },
        [&](HWND d) { ClickControl(d, 10002); },
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(mask, 0u);
    // Compares every byte, so a field left out of the restoring is noticed without being listed
    // here.
    EXPECT_EQ(std::memcmp(&a, &before, sizeof a), 0);
}

// Without an owner the launcher returns as for Cancel: the steps stay at 0, so no correction
// reaches the record, but the mask is still set to 0.
TEST_F(LineFillDialogTest, NoOwnerObjectLeavesTheRecordAlone) {
    a.gradientSteps = 0;
    const GxAttributes before = a;
    EXPECT_EQ(RunLineFillStyleDialog(nullptr, &a, "Style", &mask), -1);
    EXPECT_EQ(mask, 0u);
    EXPECT_EQ(std::memcmp(&a, &before, sizeof a), 0);
}

} // namespace
