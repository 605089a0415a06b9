// The page layout and preferences dialogs over the application settings: layouts, the paper
// table, units, the option bits kept and cleared, and what stays after Cancel.
#include "dialog_test_support.h"

#include "base/ui_text_table.h"
#include "editor/page_layout_dialog.h"
#include "editor/preferences_dialog.h"

#include <cmath>

using namespace dialogtest;

namespace {

// Drives the two dialogs step by step and checks the shared settings object from GetSettings. A
// test puts values into the settings, runs a dialog with a list of steps that click, type or look
// at controls, and then compares the settings. The result is 0 after OK or Enter and -1 after
// Cancel. Some clicks are stored at once and others on OK, so both ways of closing are covered.
class SettingsDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Both dialogs are handed this table's texts, so it is loaded before a test can open one.
        mainTexts.Load(GetSettings()->programFolder, "TSLYA.TXT", 0, true);
    }
    int RunLayout(std::vector<Step> steps) {
        return RunSteps([&] { return RunPageLayoutDialog(owner->hwnd, mainTexts.texts); },
                        std::move(steps));
    }
    int RunPreferences(std::vector<Step> steps) {
        return RunSteps([&] { return RunPreferencesDialog(owner->hwnd, mainTexts.texts); },
                        std::move(steps));
    }
    UiTextTable<360, 18000> mainTexts;
};

// The index is also the value of paperSize and the offset of the radio button from control 1001: 4
// is 8.27 by 11.69, chosen with control 1005.
TEST(PaperSizes, TheSixChoices) {
    const float expected[6][2] = {{8.5f, 11},     {8.5f, 14},      {11, 17},
                                  {11.7f, 16.5f}, {8.27f, 11.69f}, {5.845f, 8.27f}};
    for (int k = 0; k < 6; ++k) {
        float w = 0, h = 0;
        ASSERT_TRUE(GetPaperSize(k, &w, &h));
        EXPECT_FLOAT_EQ(w, expected[k][0]);
        EXPECT_FLOAT_EQ(h, expected[k][1]);
    }
    // The null pointers show that the index must be refused before anything is written through
    // them.
    EXPECT_FALSE(GetPaperSize(6, nullptr, nullptr));
    EXPECT_FALSE(GetPaperSize(-1, nullptr, nullptr));
}

TEST_F(SettingsDialogTest, PageLayoutShowsTheSettings) {
    // Orientation is the one value set here; the checked A4 and the 0.50 margin come from the
    // settings as the fixture leaves them.
    GetSettings()->orientation = 1;
    const int result = RunLayout({[&](HWND d) {
        EXPECT_EQ(WindowText(d), "Page Layout");
        EXPECT_EQ(ClientSize(d).cx, 456);
        EXPECT_EQ(ClientSize(d).cy, 220);
        ExpectRect(d, 1001, 20, 36, 92, 16);
        ExpectRect(d, 1003, 20, 76, 92, 16);
        ExpectRect(d, 1004, 120, 36, 52, 16);
        ExpectRect(d, 1006, 120, 76, 52, 16);
        ExpectRect(d, 1007, 96, 128, 64, 24);
        ExpectRect(d, 1008, 96, 160, 64, 24);
        ExpectRect(d, 1012, 248, 36, 64, 24);
        ExpectRect(d, 1015, 248, 132, 64, 24);
        ExpectRect(d, 1009, 340, 36, 96, 16);
        ExpectRect(d, 1010, 340, 60, 96, 16);
        ExpectRect(d, 1011, 336, 108, 104, 24);
        ExpectRect(d, 10003, 256, 180, 24, 24);
        ExpectRect(d, 10001, 296, 180, 64, 24);
        ExpectRect(d, 10002, 376, 180, 64, 24);
        EXPECT_TRUE(IsChecked(d, 1005)) << "A4";
        EXPECT_FALSE(IsChecked(d, 1001));
        EXPECT_TRUE(IsChecked(d, 1010)) << "landscape";
        EXPECT_EQ(SpinText(d, 1007), "8.27");
        EXPECT_EQ(SpinText(d, 1008), "11.69");
        EXPECT_EQ(SpinText(d, 1012), "0.50");
        EXPECT_EQ(SpinText(d, 1011), "in");
        Screenshot(d, "page_layout_dialog");
        ClickControl(d, 10002);
    }});
    EXPECT_EQ(result, -1);
}

TEST_F(SettingsDialogTest, PaperChoiceSetsThePageWhateverTheOrientation) {
    AppSettings* s = GetSettings();
    // Starts from another paper, so the 8.27 by 11.69 at the end has to come from the click.
    s->paperSize = 0;
    s->pageWidth = 8.5f;
    s->pageHeight = 11;
    const int result = RunLayout({
        [&](HWND d) { ClickControl(d, 1005); },
        [&](HWND d) {
            EXPECT_TRUE(IsChecked(d, 1005));
            EXPECT_FALSE(IsChecked(d, 1001));
            EXPECT_EQ(SpinText(d, 1007), "8.27");
            ClickControl(d, 1009);
        },
        [&](HWND d) {
            EXPECT_TRUE(IsChecked(d, 1009));
            EXPECT_FALSE(IsChecked(d, 1010));
            EXPECT_EQ(SpinText(d, 1007), "8.27") << "width and height stay";
            pt::PressKey(VK_RETURN);
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(s->paperSize, 4);
    EXPECT_EQ(s->orientation, 0);
    EXPECT_NEAR(s->pageWidth, 8.27f, 1e-4);
    EXPECT_NEAR(s->pageHeight, 11.69f, 1e-4);
}

TEST_F(SettingsDialogTest, CancelKeepsAChosenPaper) {
    AppSettings* s = GetSettings();
    EXPECT_EQ(RunLayout({[&](HWND d) { ClickControl(d, 1002); },
                         [&](HWND d) { ClickControl(d, 10002); }}),
              -1);
    // The click on control 1002 wrote the paper choice, 1002 - 1001 = 1, and its size into the
    // settings at once, and Cancel does not take them back.
    EXPECT_EQ(s->paperSize, 1);
    EXPECT_FLOAT_EQ(s->pageWidth, 8.5f);
    EXPECT_FLOAT_EQ(s->pageHeight, 14.0f);
}

TEST_F(SettingsDialogTest, AnotherUnitShowsTheSameInches) {
    AppSettings* s = GetSettings();
    s->unit = 0;
    const int result = RunLayout({
        [&](HWND d) { ClickUpArrow(d, 1011); },
        [&](HWND d) {
            EXPECT_EQ(SpinText(d, 1011), "cm");
            // 8.27 in times 2.54 is 21.0058 cm, shown as 21.01; the margin of 0.5 in becomes 1.27.
            EXPECT_EQ(SpinText(d, 1007), "21.01");
            EXPECT_EQ(SpinText(d, 1012), "1.27");
            // The edit field inside a spin control has the control's number plus 1000.
            TypeInto(GetDlgItem(GetDlgItem(d, 1013), 2013), "2.54");
        },
        [&](HWND) { pt::PressKey(VK_RETURN); },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(s->unit, 1);
    // The page width goes back through the rounded text: 21.01 / 2.54 is about 8.2717, not 8.27.
    // Half of the last digit, 0.005 cm, therefore sets the tolerance in inches. The 2.54 typed for
    // the right margin is exactly one inch, hence its narrower limit.
    EXPECT_NEAR(s->pageWidth, 8.27f, 0.005f / 2.54f + 1e-4f);
    EXPECT_NEAR(s->marginLeft, 0.5f, 0.005f / 2.54f + 1e-4f);
    EXPECT_NEAR(s->marginRight, 1.0f, 1e-4f);
}

TEST_F(SettingsDialogTest, PreferencesLayoutAndHiddenChecks) {
    RunPreferences({[&](HWND d) {
        EXPECT_EQ(WindowText(d), "Preferences");
        EXPECT_EQ(ClientSize(d).cx, 460);
        EXPECT_EQ(ClientSize(d).cy, 304);
        ExpectRect(d, 1020, 16, 36, 104, 24);
        ExpectRect(d, 1021, 16, 88, 104, 24);
        ExpectRect(d, 1014, 140, 36, 96, 16);
        ExpectRect(d, 1016, 140, 76, 96, 16);
        ExpectRect(d, 1017, 260, 36, 96, 16);
        ExpectRect(d, 1018, 260, 76, 96, 16);
        ExpectRect(d, 1003, 20, 148, 154, 16);
        ExpectRect(d, 1013, 20, 268, 154, 16);
        ExpectRect(d, 1001, 194, 148, 154, 16);
        ExpectRect(d, 1008, 194, 248, 154, 16);
        ExpectRect(d, 10003, 420, 184, 24, 24);
        ExpectRect(d, 10001, 380, 224, 64, 24);
        ExpectRect(d, 10002, 380, 264, 64, 24);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, 1002)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, 1010)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, 1023)));
        Screenshot(d, "preferences_dialog");
    }});
}

TEST_F(SettingsDialogTest, PreferencesKeepTheirBitsAndSettleTheRadioGroups) {
    // Enter is pressed with nothing changed, so the difference between in and out is what the
    // dialog does by itself. In the first case 0x20000000 is dropped and of two bits in a group
    // the lower-numbered stays: Pick2 over Pick4, Coordinates2 over Coordinates3. The second loses
    // 0x80000000 and, with no radio bits, gets Pick4 and Coordinates1. The third is already
    // settled and comes back unchanged.
    const struct {
        std::uint32_t in, out;
    } cases[] = {
        {0x20000000 | OptionBrowserPreview | OptionFontPreview | OptionNoIniWrite | OptionPick2 |
             OptionPick4 | OptionCoordinates2 | OptionCoordinates3 | OptionToolBar | OptionIdleMode,
         OptionBrowserPreview | OptionFontPreview | OptionNoIniWrite | OptionPick2 |
             OptionCoordinates2 | OptionToolBar | OptionIdleMode},
        {0x80000000, OptionPick4 | OptionCoordinates1},
        {OptionHints | OptionFontCache10 | OptionPick3 | OptionCoordinates3,
         OptionHints | OptionFontCache10 | OptionPick3 | OptionCoordinates3},
    };
    for (const auto& c : cases) {
        GetSettings()->options = c.in;
        EXPECT_EQ(RunPreferences({[&](HWND) { pt::PressKey(VK_RETURN); }}), 0);
        EXPECT_EQ(GetSettings()->options, c.out) << std::hex << c.in;
    }
}

TEST_F(SettingsDialogTest, PreferencesChecksRadiosSpacingAndUnit) {
    AppSettings* s = GetSettings();
    // Starts with another button chosen in each radio group, so the final options prove that the
    // old bit is cleared as well as the new one set.
    s->options = OptionPick3 | OptionCoordinates1;
    s->unit = 0;
    const int result = RunPreferences({
        [&](HWND d) { ClickControl(d, 1003); },
        [&](HWND d) { ClickControl(d, 1016); },
        [&](HWND d) {
            EXPECT_TRUE(IsChecked(d, 1016));
            EXPECT_FALSE(IsChecked(d, 1015));
            ClickControl(d, 1018);
        },
        [&](HWND d) {
            EXPECT_FALSE(IsChecked(d, 1017));
            TypeInto(GetDlgItem(GetDlgItem(d, 1020), 2020), "7");
        },
        [&](HWND d) { ClickUpArrow(d, 1021); },
        [&](HWND d) {
            EXPECT_EQ(SpinText(d, 1021), "cm");
            ClickControl(d, 10001);
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(s->options, OptionPageMode | OptionPick4 | OptionCoordinates3);
    EXPECT_EQ(s->defaultAttributes.freehandSpacing, 7);
    EXPECT_EQ(s->unit, 1);
}

TEST_F(SettingsDialogTest, TheTopDownAxisIsStoredAtOnceAndStaysAfterCancel) {
    AppSettings* s = GetSettings();
    s->options = OptionPick3 | OptionCoordinates1;
    // The axis is clicked before snap, so if snap were stored at once too, its bit would show in
    // the final options. The axis bit is there because Cancel does not undo it.
    EXPECT_EQ(RunPreferences({[&](HWND d) { ClickControl(d, 1005); },
                              [&](HWND d) { ClickControl(d, 1011); },
                              [&](HWND d) { ClickControl(d, 10002); }}),
              -1);
    EXPECT_EQ(s->options, OptionTopDownAxis | OptionPick3 | OptionCoordinates1)
        << "the snap check after it was not stored";
}

} // namespace
