// Where the main window's children go, and where a floating tool window opens.
#include "editor/main_layout.h"

#include <gtest/gtest.h>

namespace {

// The place is compared only when the child is both expected and reported as shown. A hidden
// child's coordinates do not matter, and a wrong flag gives one failure instead of five.
void ExpectPlace(const ChildPlace& p, bool shown, int x, int y, int w, int h, const char* what) {
    EXPECT_EQ(p.shown, shown) << what;
    if (!shown || !p.shown) return;
    EXPECT_EQ(p.x, x) << what;
    EXPECT_EQ(p.y, y) << what;
    EXPECT_EQ(p.w, w) << what;
    EXPECT_EQ(p.h, h) << what;
}

// A client area of 1000 x 700, with a tool bar of 32, a status bar and rulers of 24 and scroll
// bars of 16. Only the options differ between the tests.
MainLayoutInput Input(std::uint32_t options) {
    return {1000, 700, options, 32, 24, 24, 16, 1024};
}

// From top to bottom the parts meet without gaps: tool bar to 32, ruler to 56, canvas to 660,
// scroll bar to 676, status bar to 700. The horizontal ruler runs on past the canvas, which ends
// at 984, while the vertical one ends with it.
TEST(MainLayout, EverythingShown) {
    const MainLayout l = ComputeMainLayout(Input(0xF));
    // canvas 1000 - 24 - 16 = 960 wide, 700 - 32 - 24 - 24 - 16 = 604 high
    ExpectPlace(l.toolBar, true, 0, 0, 1000, 32, "tool bar");
    ExpectPlace(l.statusBar, true, 0, 676, 1000, 24, "status bar");
    ExpectPlace(l.rulerCorner, true, 0, 32, 24, 24, "corner");
    ExpectPlace(l.horizontalRuler, true, 24, 32, 1000, 24, "horizontal ruler");
    ExpectPlace(l.verticalRuler, true, 0, 56, 24, 604, "vertical ruler");
    ExpectPlace(l.verticalScrollBar, true, 984, 56, 16, 604, "vertical bar");
    ExpectPlace(l.horizontalScrollBar, true, 24, 660, 960, 16, "horizontal bar");
    ExpectPlace(l.showPageButton, true, 984, 660, 16, 16, "show page");
    ExpectPlace(l.canvas, true, 24, 56, 960, 604, "canvas");
}

// These options keep only the tool bar and the status bar. The canvas takes over the room of the
// hidden children: 644 high and the full 1000 wide.
TEST(MainLayout, WithoutRulersAndScrollBarsTheCanvasFillsTheSpaceBetweenTheBars) {
    const MainLayout l = ComputeMainLayout(Input(0x3));
    ExpectPlace(l.canvas, true, 0, 32, 1000, 700 - 32 - 24, "canvas");
    for (const ChildPlace* hidden :
         {&l.rulerCorner, &l.horizontalRuler, &l.verticalRuler, &l.verticalScrollBar,
          &l.horizontalScrollBar, &l.showPageButton})
        EXPECT_FALSE(hidden->shown);
}

TEST(MainLayout, NothingButTheCanvas) {
    const MainLayout l = ComputeMainLayout(Input(0));
    ExpectPlace(l.canvas, true, 0, 0, 1000, 700, "canvas");
    EXPECT_FALSE(l.toolBar.shown);
    EXPECT_FALSE(l.statusBar.shown);
}

// The canvas rectangle and a screen of 1024 x 768 are the same for all windows. The last four
// numbers are the button size, the border, the gap between buttons and the caption height.
ToolWindowInput Tool(int group, int buttons, ToolWindowRect saved) {
    return {group, buttons, saved, RECT{24, 80, 984, 684}, 1024, 768, 24, 4, 2, 9};
}

TEST(ToolWindowPlace, DefaultPlacesAndColumns) {
    struct Case {
        int group;
        int buttons;
        int columns, rows, left, top;
    };
    // width 2 x 4 + c x 24 + (c - 1) x 2; height 8 + 9 + r x 24 + (r - 1) x 2
    const Case cases[] = {
        {131, 12, 2, 6, 24 + 8, 80 + 8},         {132, 18, 3, 6, 984 - 7 - 84, 80 + 8},
        {133, 15, 3, 5, 984 - 7 - 84, 80 + 220}, {134, 4, 2, 2, 24 + 8, 80 + 220},
        {131, 13, 2, 7, 24 + 8, 80 + 8},         {131, 14, 3, 5, 24 + 8, 80 + 8},
    };
    for (const Case& c : cases) {
        const ToolWindowPlace p = ComputeToolWindowPlace(Tool(c.group, c.buttons, {0, 0, 0, 0}));
        EXPECT_EQ(p.columns, c.columns) << c.group << "/" << c.buttons;
        EXPECT_EQ(p.rows, c.rows) << c.group << "/" << c.buttons;
        EXPECT_EQ(p.width, 8 + 24 * c.columns + 2 * (c.columns - 1));
        EXPECT_EQ(p.height, 17 + 24 * c.rows + 2 * (c.rows - 1));
        EXPECT_EQ(p.left, c.left) << c.group;
        EXPECT_EQ(p.top, c.top) << c.group;
    }
}

// The columns follow from the saved width by turning the width formula round: (110 - 8 + 2) / 26 =
// 4, which leaves three rows for 12 buttons. A left of 0 alone does not mark the place as unknown.
TEST(ToolWindowPlace, AWindowDraggedWiderKeepsItsColumnsAndAPlaceAtTheLeftEdgeIsKept) {
    // Four columns wide: 8 + 4 x 24 + 3 x 2 = 110.
    const ToolWindowPlace wide = ComputeToolWindowPlace(Tool(131, 12, {300, 200, 110, 97}));
    EXPECT_EQ(wide.columns, 4);
    EXPECT_EQ(wide.rows, 3);
    EXPECT_EQ(wide.left, 300);
    EXPECT_EQ(wide.top, 200);
    const ToolWindowPlace atEdge = ComputeToolWindowPlace(Tool(131, 12, {0, 150, 110, 97}));
    EXPECT_EQ(atEdge.columns, 4) << "a window at x = 0 keeps its size";
    EXPECT_EQ(atEdge.left, 0);
    EXPECT_EQ(atEdge.top, 150);
    // Narrower than two columns: two; wider than the buttons: one row of all of them.
    EXPECT_EQ(ComputeToolWindowPlace(Tool(131, 12, {10, 10, 20, 50})).columns, 2);
    EXPECT_EQ(ComputeToolWindowPlace(Tool(134, 4, {10, 10, 900, 50})).columns, 4);
}

// A place beyond the left and top edges moves to 0. One beyond the right and bottom moves back by
// the window's computed size, not the saved one: two columns are 58 wide, so left is 966, and six
// rows are 171 high, so top is 597.
TEST(ToolWindowPlace, KeptOnTheScreen) {
    const ToolWindowPlace p = ComputeToolWindowPlace(Tool(131, 12, {-40, -5, 58, 100}));
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.top, 0);
    const ToolWindowPlace q = ComputeToolWindowPlace(Tool(131, 12, {1000, 760, 58, 100}));
    EXPECT_EQ(q.left + q.width, 1024);
    EXPECT_EQ(q.top + q.height, 768);
}

} // namespace
