// The PolyObject dialog: the shape rules, its layout and preview, and OK and Cancel.
#include "dialog_test_support.h"

#include "editor/drawing_tools.h"
#include "editor/poly_object_dialog.h"

using namespace dialogtest;

namespace {

// Checks the PolyObject values at two levels: the rule function alone, through a table, and the
// dialog that edits the same structure through a pointer. The rules correct the vertex count and
// the curved flag to suit the shape, and return the range and step for the vertex field. The
// dialog tests open it with the fixture's params, work its controls in steps, and read params
// again after it closes. OK returns 0 and keeps the values; Cancel returns -1 and restores them.
TEST(PolyObjectRules, ValuesFollowTheShape) {
    const struct {
        PolyObjectParams in;
        std::int16_t vertices, curved;
        // The range and step expected for the vertex count. A star whose second points are at 50
        // percent needs an even count, so 7 becomes 8 with step 2; at 100 percent 7 is allowed and
        // the step is 1.
        int low, high, step;
    } cases[] = {
        {{0, 33, 50, 0, 7}, 8, 0, 4, 100, 2},    // star with inner second points: even
        {{0, 33, 100, 1, 7}, 7, 1, 3, 100, 1},   // star with second points on the outline
        {{1, 33, 100, 1, 12}, 12, 0, 3, 100, 1}, // gear: straight
        {{2, 33, 100, 1, 5}, 5, 1, 3, 100, 1},     {{3, 33, 100, 0, 20}, 8, 1, 8, 8, 1}, // circle
        {{4, 33, 100, 1, 20}, 4, 0, 4, 4, 1},                                            // square
        {{0, 33, 10, 0, 2}, 4, 0, 4, 100, 2}, // clamped into the range
        {{2, 33, 100, 0, 500}, 100, 0, 3, 100, 1},
    };
    for (const auto& c : cases) {
        // The rules change the structure in place, so each case works on a copy and the input
        // stays intact for the failure messages.
        PolyObjectParams p = c.in;
        int low = 0, high = 0, step = 0;
        ApplyPolyObjectRules(&p, &low, &high, &step);
        EXPECT_EQ(p.vertices, c.vertices) << c.in.shape << " " << c.in.vertices;
        EXPECT_EQ(p.curved, c.curved) << c.in.shape;
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
        EXPECT_EQ(step, c.step);
    }
}

class PolyObjectDialogTest : public DialogTest {
protected:
    int Run(std::vector<Step> steps) {
        return RunSteps([&] { return RunPolyObjectDialog(owner->hwnd, &params); },
                        std::move(steps));
    }
    // The dialog writes straight into this object. The fixture is built anew for each test, so
    // every test starts from the default values.
    PolyObjectParams params;
};

TEST_F(PolyObjectDialogTest, LayoutPreviewAndDefaults) {
    const int result = Run({[&](HWND d) {
        EXPECT_EQ(WindowText(d), "PolyObject");
        EXPECT_EQ(ClientSize(d).cx, 428);
        EXPECT_EQ(ClientSize(d).cy, 232);
        ExpectRect(d, 1001, 32, 32, 180, 24);
        ExpectRect(d, 1002, 156, 64, 56, 24);
        ExpectRect(d, 1003, 156, 96, 56, 24);
        ExpectRect(d, 1004, 156, 136, 56, 24);
        ExpectRect(d, 1005, 40, 176, 82, 16);
        ExpectRect(d, 1006, 122, 176, 82, 16);
        ExpectRect(d, 1007, 244, 16, 168, 168);
        ExpectRect(d, 10003, 244, 192, 24, 24);
        ExpectRect(d, 10001, 276, 192, 64, 24);
        ExpectRect(d, 10002, 348, 192, 64, 24);
        EXPECT_EQ(SpinText(d, 1001), "Star");
        EXPECT_EQ(SpinText(d, 1002), "16");
        EXPECT_EQ(SpinText(d, 1003), "33");
        EXPECT_TRUE(IsChecked(d, 1005));
        EXPECT_FALSE(IsChecked(d, 1006));
        Screenshot(d, "poly_object_dialog");
        // The outline is drawn over the cleared pane.
        const pt::PixelImage pane = pt::ReadWindowPixels(GetDlgItem(d, 1007), true);
        // Position (10, 10) lies near the pane's corner, away from the star, and so gives the
        // background colour. The count below skips the outermost pixels to keep the pane's border
        // out of it.
        const std::uint32_t background = pane.At(10, 10);
        int drawn = 0;
        for (int y = 2; y < 164; ++y)
            for (int x = 2; x < 164; ++x) drawn += pane.At(x, y) != background;
        EXPECT_GT(drawn, 200);
        ClickControl(d, 10001);
    }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(params.vertices, 16);
    EXPECT_EQ(params.shape, 0);
}

TEST_F(PolyObjectDialogTest, ACircleForcesEightCurvedVertices) {
    // The shape starts at 0, the star, so three clicks on the arrow bring it to 3, the circle. The
    // vertex count drops from 16 to 8 and the radios switch to curved without being touched.
    const int result = Run({
        [&](HWND d) { ClickUpArrow(d, 1001); },
        [&](HWND d) { ClickUpArrow(d, 1001); },
        [&](HWND d) { ClickUpArrow(d, 1001); },
        [&](HWND d) {
            EXPECT_EQ(SpinText(d, 1001), "Circle");
            EXPECT_EQ(SpinText(d, 1002), "8");
            EXPECT_TRUE(IsChecked(d, 1006));
            EXPECT_FALSE(IsChecked(d, 1005));
            pt::PressKey(VK_RETURN);
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(params.shape, 3);
    EXPECT_EQ(params.vertices, 8);
    EXPECT_EQ(params.curved, 1);
}

TEST_F(PolyObjectDialogTest, TheRadiosActAsOneGroupAndTheStarStaysEven) {
    const int result = Run({
        [&](HWND d) { ClickControl(d, 1006); },
        [&](HWND d) {
            EXPECT_TRUE(IsChecked(d, 1006));
            EXPECT_FALSE(IsChecked(d, 1005));
            // Second points at 50 percent put the star under the even-count rule before the odd 7
            // is typed.
            TypeInto(GetDlgItem(GetDlgItem(d, 1004), 2004), "50");
        },
        [&](HWND d) {
            EXPECT_EQ(SpinText(d, 1004), "50");
            TypeInto(GetDlgItem(GetDlgItem(d, 1002), 2002), "7");
        },
        [&](HWND d) { EXPECT_EQ(SpinText(d, 1004), "50"); },
        [&](HWND d) { ClickControl(d, 10001); },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(params.curved, 1);
    EXPECT_EQ(params.secondPercent, 50);
    // The typed 7 has been raised to the next even count.
    EXPECT_EQ(params.vertices, 8);
}

TEST_F(PolyObjectDialogTest, CancelPutsAllFiveValuesBack) {
    // The steps below change the shape, the inner percentage and the curved flag, and a new shape
    // may also alter other values through the rules, so all five fields are compared afterwards.
    params = {2, 40, 90, 0, 6};
    const PolyObjectParams before = params;
    const int result = Run({
        [&](HWND d) { ClickUpArrow(d, 1001); },
        [&](HWND d) { ClickControl(d, 1006); },
        [&](HWND d) { TypeInto(GetDlgItem(GetDlgItem(d, 1003), 2003), "70"); },
        [&](HWND d) { ClickControl(d, 10002); },
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(params.shape, before.shape);
    EXPECT_EQ(params.innerPercent, before.innerPercent);
    EXPECT_EQ(params.secondPercent, before.secondPercent);
    EXPECT_EQ(params.curved, before.curved);
    EXPECT_EQ(params.vertices, before.vertices);
}

} // namespace
