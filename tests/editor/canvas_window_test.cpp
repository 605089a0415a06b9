// The canvas: painting the drawing, the right button, the notice after a gesture and the
// pointer position in the status bar in its three forms.
#include "editor_test_support.h"

#include "editor/view_geometry.h"
#include "engine/coordinate_transforms.h"
#include "toolkit/status_bar.h"

using namespace editor_test;

namespace {

// Fixture with a 600 by 400 canvas and a status bar whose first panel takes the pointer position.
// The one-to-one zoom makes an inch 96 pixels, and the pixel numbers in the tests depend on that.
class CanvasTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        BuildWindows(600, 400);
        static const BarPanelSpec panels[] = {{kStatusPanelId, 288, 500, 2, 6}, {}};
        status = new XLibTBarWin(main, "", 1006, 0, 0, 500, 20, 3, 2, panels, 16, 1, 0);
        ASSERT_EQ(status->Create(), 0);
        // The canvas writes its position texts to this bar, so it has to be attached before
        // PanelText can show any.
        canvas->statusBar = status;
        ZoomView(kZoomOneToOne, 0);
        Pump();
    }
    std::string PanelText() const { return status->panels[0]->GetText(); }
    XLibTBarWin* status = nullptr;
};

// The rectangle reaches 500 to each side of the point 1000,1000, so its edges are at 500 and 1500
// thousandths of an inch. At 96 pixels an inch these are columns 48 and 144. Column 96 lies inside
// and 30 outside, and both stay white because only the outline is drawn.
TEST_F(CanvasTest, PaintRunsTheDrawingAndClearsTheRedrawRequest) {
    const char* lines[] = {";EOH", "SS", "TR 1000,1000", "SC 1,1", "RE -500,500,500,-500", "RS"};
    DrawingContext* doc = GetDrawingDocument();
    // Each line goes in after the current last one, which keeps the order of the array.
    for (const char* line : lines) InsertLine(&doc->drawing, GetLastLine(doc->drawing), line, 0, 1);
    RequestRedraw(kRedrawCanvas);
    EXPECT_TRUE(GetSettings()->redrawFlags & kRedrawCanvas);
    Pump();
    EXPECT_FALSE(GetSettings()->redrawFlags & kRedrawCanvas);
    // The crosshair is drawn on the same canvas and could cross a sampled pixel.
    EraseCrosshair();
    const auto px = CanvasImage();
    EXPECT_EQ(px.ColorAt(48, 300), 0);
    EXPECT_EQ(px.ColorAt(144, 300), 0);
    EXPECT_EQ(px.ColorAt(96, 300), 0xFFFFFF);
    EXPECT_EQ(px.ColorAt(30, 300), 0xFFFFFF);
}

TEST_F(CanvasTest, RightButtonChoosesSelectOrEdit) {
    POINT p = Screen(100, 100);
    platform::testing::Click(p.x, p.y, platform::MouseButton::Right);
    Pump();
    EXPECT_EQ(main->commands, std::vector<int>{26});
    // The same click sends command 60 instead of 26 once the selection query answers 21.
    GetSelectionSeam()->querySelection = [](int) { return 21; };
    platform::testing::AdvanceClock(1000); // no double click
    platform::testing::Click(p.x, p.y, platform::MouseButton::Right);
    Pump();
    EXPECT_EQ(main->commands, (std::vector<int>{26, 60}));
}

TEST_F(CanvasTest, EveryGestureEndsWithANoticeToTheMainWindow) {
    GetSettings()->currentTool = ToolRectangle;
    ThenDrag({{100, 100}, {200, 150}});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(main->buttonUps, 1);
    // Even a refused one.
    ThenDrag({{100, 100}, {101, 101}});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(main->buttonUps, 2);
    // The cursor is the tool's again.
    EXPECT_EQ(platform::testing::CurrentCursorId(), ToolRectangle);
}

// One display option, the direction of the y axis, a point in canvas pixels and the exact text
// expected, including its trailing blanks.
struct PositionCase {
    std::uint32_t display;
    bool topDown;
    int x, y;
    const char* text;
};

TEST_F(CanvasTest, PointerPositionTexts) {
    AppSettings* s = GetSettings();
    s->pageHeight = 10.0f;
    s->scrollY = 6.0f;
    // The page height and scroll position are set first, so that the context is initialised with
    // them.
    InitDrawingContext(canvas->hwnd, nullptr, GetDrawingDocument(), kOutputWindow);
    // The page's top edge (10 inches up) lies at y 16, its bottom edge at 976.
    const PositionCase cases[] = {
        {OptionCoordinates3, false, 12, 34, "X: 12    Y: 34  "},
        {OptionCoordinates1, false, 96, 16, "X: 1000   Y: 10000"},
        {OptionCoordinates2, false, 96, 16, "X: 1.000   Y: 10.000"},
        {OptionCoordinates2, true, 96, 16, "X: 1.000   Y: 0.000 "},
        {OptionCoordinates2, true, 0, 976, "X: 0.000   Y: 10.000"},
    };
    for (const PositionCase& c : cases) {
        // The bits 0x7000 hold the three display forms. They are cleared with the axis option so
        // that each case has one form only, while other options such as the status bar stay set.
        s->options = (s->options & ~0x7000u & ~OptionTopDownAxis) | c.display |
                     (c.topDown ? std::uint32_t{OptionTopDownAxis} : 0u);
        canvas->ShowPointerPosition(c.x, c.y);
        EXPECT_EQ(PanelText(), c.text) << std::hex << c.display << " " << c.topDown;
    }
    // Centimetres.
    s->unit = UnitCentimetre;
    s->options = (s->options & ~0x7000u & ~OptionTopDownAxis) | OptionCoordinates2;
    // The same point as above, 1 inch across and 10 inches up, now reads 2.54 and 25.4.
    canvas->ShowPointerPosition(96, 16);
    EXPECT_EQ(PanelText(), "X: 2.540   Y: 25.400");
}

TEST_F(CanvasTest, NoTextWithoutAStatusBarOrADisplayMode) {
    AppSettings* s = GetSettings();
    // This first text is the reference. The later calls use another position, so a text written by
    // mistake would differ from it.
    canvas->ShowPointerPosition(1, 2);
    const std::string shown = PanelText();
    s->options &= ~OptionStatusBar;
    canvas->ShowPointerPosition(50, 60);
    EXPECT_EQ(PanelText(), shown);
    // The status bar is switched on again, so that the missing display form alone keeps the text
    // unchanged.
    s->options |= OptionStatusBar;
    s->options &= ~0x7000u;
    canvas->ShowPointerPosition(50, 60);
    EXPECT_EQ(PanelText(), shown);
}

TEST_F(CanvasTest, MovingThePointerShowsItsPosition) {
    // This form shows plain canvas pixels, so the text repeats the point that Screen turned into
    // screen coordinates.
    GetSettings()->options = (GetSettings()->options & ~0x7000u) | OptionCoordinates3;
    POINT p = Screen(77, 88);
    platform::testing::MoveMouse(p.x, p.y);
    Pump();
    EXPECT_EQ(PanelText(), "X: 77    Y: 88  ");
}

} // namespace
