// Rubber bands: clamping, snapping to the ruler guides, XOR shapes that vanish when drawn twice,
// the drags with their normalised results, and the cursor confinement.
#include "editor_test_support.h"

#include "editor/pointer_events.h"
#include "editor/rubber_bands.h"
#include "engine/graphics_kernel.h"

using namespace editor_test;

namespace {

// Checks the rubber-band functions on a 600 by 400 canvas by their returned coordinates, by pixel
// comparison and by the cursor confinement. The fixture removes the crosshair so that snapshots
// show only the bands, and ties the canvas's device context to the drawing document until
// TearDown. The tracking calls block until a drag ends, so the tests queue the mouse steps in
// script beforehand. A poll hook then plays one step each time the tracking loop asks for input.
class RubberBandTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        BuildWindows(600, 400);
        EraseCrosshair();
        doc = GetDrawingDocument();
        dc = GetDC(canvas->hwnd);
        InitDrawingContext(canvas->hwnd, dc, doc, kOutputWindow);
        SetClipMode(nullptr, 4);
        SetRubberBandAttributes(false);
    }
    void TearDown() override {
        ReleaseDC(canvas->hwnd, dc);
        // The document must not keep a handle that has just been released.
        doc->deviceContext = nullptr;
        EditorTest::TearDown();
    }
    // Puts the mouse at a canvas point and handles the resulting messages at once, before any
    // tracking starts. Handling a move can bring the crosshair back, so it is erased again to keep
    // it out of later snapshots.
    void MoveNow(int cx, int cy) {
        POINT p = Screen(cx, cy);
        platform::testing::MoveMouse(p.x, p.y);
        Pump();
        EraseCrosshair();
    }
    // Guides as the rulers publish them.
    static void SetGuides(std::initializer_list<int> xs, std::initializer_list<int> ys) {
        AppSettings* s = GetSettings();
        // Snapping depends on both options and on a grid that is not zero, so all of them are set
        // here. The counts restart at zero, which replaces the guides of an earlier call; the new
        // ones must fit guideX and guideY.
        s->options |= OptionRulers | OptionSnapToGrid;
        s->gridX = s->gridY = 0.0625f;
        s->guideCountX = 0;
        for (int x : xs) s->guideX[s->guideCountX++] = x;
        s->guideCountY = 0;
        for (int y : ys) s->guideY[s->guideCountY++] = y;
    }
    DrawingContext* doc = nullptr;
    HDC dc = nullptr;
};

TEST_F(RubberBandTest, ClampKeepsPointsInsideTheClipRectangle) {
    // The right and bottom edges are exclusive, so the largest allowed point is (199, 149) and
    // (200, 150) itself moves in by one.
    const RECT clip{100, 50, 200, 150};
    SetClipMode(&clip, 1);
    struct Case {
        int x, y, cx, cy;
    } cases[] = {
        {10, 10, 100, 50}, {150, 100, 150, 100}, {500, 500, 199, 149}, {200, 150, 199, 149}};
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        ClampToClipRect(&x, &y);
        EXPECT_EQ(x, c.cx) << c.x;
        EXPECT_EQ(y, c.cy) << c.y;
    }
}

TEST_F(RubberBandTest, SnapToGuidesTable) {
    SetGuides({10, 20, 30}, {300, 290, 280}); // vertical guides decrease downwards
    GetSettings()->options &= ~OptionTopDownAxis;
    struct Case {
        // The nearest guide wins, and a point midway goes to the later one: 12 becomes 10, but 15
        // becomes 20. Outside the guides the first or last one holds, so 0 gives 10 and 99 gives
        // 30.
        int x, sx;
    } xs[] = {{0, 10}, {10, 10}, {12, 10}, {15, 20}, {17, 20}, {20, 20}, {31, 30}, {99, 30}};
    for (const Case& c : xs) {
        int x = c.x, y = 300;
        SnapToGuides(&x, &y);
        EXPECT_EQ(x, c.sx) << c.x;
    }
    struct YCase {
        // The later guide in the list wins a tie here too, but it has the smaller coordinate: 295,
        // midway between 300 and 290, becomes 290.
        int y, sy;
    } ys[] = {{310, 300}, {298, 300}, {295, 290}, {285, 280}, {283, 280}, {200, 280}, {290, 290}};
    for (const YCase& c : ys) {
        int x = 10, y = c.y;
        SnapToGuides(&x, &y);
        EXPECT_EQ(y, c.sy) << c.y;
    }
    // With the top-down axis the vertical guides grow downwards and snap like the horizontal.
    SetGuides({10}, {100, 110});
    // SetGuides leaves this option as it was, and it was cleared above. With it set, the midpoint
    // 105 goes to the larger coordinate, 110.
    GetSettings()->options |= OptionTopDownAxis;
    int x = 0, y = 104;
    SnapToGuides(&x, &y);
    EXPECT_EQ(y, 100);
    y = 105;
    SnapToGuides(&x, &y);
    EXPECT_EQ(y, 110);
}

TEST_F(RubberBandTest, AnAxisWithoutGuidesIsLeftAlone) {
    SetGuides({10, 20}, {});
    int x = 13, y = 77;
    SnapToGuides(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 77);
}

TEST_F(RubberBandTest, SnappingNeedsRulersSnapAndAGrid) {
    SetGuides({10, 20}, {10, 20});
    GetSettings()->options &= ~OptionRulers;
    int x = 13, y = 13;
    SnapToGuides(&x, &y);
    EXPECT_EQ(x, 13);
    // The rulers come back so that the zero grid alone stops the snap; otherwise 13 would become
    // 10.
    GetSettings()->options |= OptionRulers;
    GetSettings()->gridX = 0.0f;
    SnapToGuides(&x, &y);
    EXPECT_EQ(x, 13);
}

TEST_F(RubberBandTest, EveryXorShapeDrawnTwiceLeavesTheCanvasUnchanged) {
    // Something under the bands, so that inversion is seen on colours too.
    FillSolidRect(doc, 100, 100, 300, 250, RGB(0, 128, 0));
    const auto before = CanvasImage();
    const std::function<void()> shapes[] = {
        [&] { DrawXorLine(doc, 10, 10, 400, 300); },
        [&] { DrawXorRect(doc, 350, 300, 50, 20); },
        [&] { DrawXorEllipse(doc, 200, 200, 120, 60, 0); },
        [&] { DrawXorEllipse(doc, 200, 200, 120, 60, 30); },
        [&] { DrawXorBezier(doc, 10, 390, 100, 10, 400, 10, 590, 390); },
    };
    // The first comparison catches a shape that draws nothing, which would pass the second one
    // without proving anything. Both calls need the same coordinates, since inverting the same
    // pixels twice restores them.
    for (const auto& shape : shapes) {
        shape();
        EXPECT_NE(CanvasImage().pixels, before.pixels);
        shape();
        EXPECT_EQ(CanvasImage().pixels, before.pixels);
    }
    // The shapes must put the copy mode back, or later painting would be combined with what is
    // already on the canvas.
    EXPECT_EQ(GetKernelRop2(), R2_COPYPEN);
}

TEST_F(RubberBandTest, XorEllipseReachesItsRadii) {
    const auto before = CanvasImage();
    DrawXorEllipse(doc, 200, 200, 100, 50, 0);
    const auto drawn = CanvasImage();
    EXPECT_NE(drawn.At(200, 150), before.At(200, 150)); // top
    // At 60 degrees x is 200 + 100 x 0.5 = 250 and y is 200 - 50 x 0.866, about 157.
    EXPECT_NE(drawn.At(250, 157), before.At(250, 157)); // on the way round (60 degrees)
    EXPECT_EQ(drawn.At(200, 200), before.At(200, 200)); // centre untouched
    DrawXorEllipse(doc, 200, 200, 100, 50, 0);
}

TEST_F(RubberBandTest, RectangleDraggedUpAndLeftComesBackNormalised) {
    MoveNow(300, 200);
    ThenPress(300, 200);
    ThenMove(250, 150);
    ThenMove(120, 90);
    ThenRelease(120, 90);
    // Taken before the hook plays the queued steps, so this picture holds no band.
    const auto before = CanvasImage();
    platform::testing::SetPollHook([this](const platform::PollInfo&) {
        if (script.empty()) return;
        auto step = std::move(script.front());
        // The step leaves the queue before it runs, so a poll from inside the step would find the
        // next one and not the same one again.
        script.pop_front();
        step();
    });
    int px = 300, py = 200, x1, y1, x2, y2;
    const int event = TrackRectangle(doc, &px, &py, &x1, &y1, &x2, &y2, 'd');
    platform::testing::SetPollHook(nullptr);
    EXPECT_EQ(event, 0);
    EXPECT_EQ(x1, 120);
    EXPECT_EQ(y1, 90);
    EXPECT_EQ(x2, 300);
    EXPECT_EQ(y2, 200);
    EXPECT_EQ(CanvasImage().pixels, before.pixels); // the band is gone
    // The cursor was held on the canvas and let go at the end.
    const auto& confines = platform::testing::Headless().ConfineCalls();
    // The last call frees the cursor with an empty rectangle, so the confinement during the drag
    // is the one before it.
    ASSERT_GE(confines.size(), 2u);
    const RECT held = confines[confines.size() - 2];
    const POINT origin = Screen(0, 0);
    EXPECT_EQ(held.left, origin.x);
    EXPECT_EQ(held.top, origin.y);
    EXPECT_EQ(held.right, origin.x + 600);
    EXPECT_EQ(held.bottom, origin.y + 400);
    EXPECT_EQ(confines.back().right - confines.back().left, 0);
}

// Pixels 96 across and 120 up an inch.
class TallPixelTest : public RubberBandTest {
protected:
    platform::HeadlessConfig Config() const override {
        platform::HeadlessConfig config;
        config.dpiY = 120;
        return config;
    }
};

TEST_F(TallPixelTest, SquareFollowsTheWidthOnThePage) {
    MoveNow(100, 100);
    ThenPress(100, 100);
    ThenMove(180, 140);
    ThenRelease(180, 140);
    platform::testing::SetPollHook([this](const platform::PollInfo&) {
        if (script.empty()) return;
        auto step = std::move(script.front());
        script.pop_front();
        step();
    });
    int px = 100, py = 100, x1, y1, x2, y2;
    // The pointer moves 80 pixels across and 40 down, but with 'e' the height comes from the width
    // alone, measured in inches and not in pixels.
    TrackRectangle(doc, &px, &py, &x1, &y1, &x2, &y2, 'e');
    platform::testing::SetPollHook(nullptr);
    EXPECT_EQ(x2 - x1, 80);
    EXPECT_EQ(y2 - y1, 100); // 80 x 120 / 96
}

TEST_F(RubberBandTest, PageModeHoldsTheCursorToTheMargins) {
    AppSettings* s = GetSettings();
    s->options |= OptionPageMode;
    // The confinement is the overlap of this rectangle and the canvas, moved to screen
    // coordinates: the right side stops at 600, while the bottom keeps 300 out of 400.
    s->pageRect = RECT{50, 40, 700, 300}; // the right margin lies beyond the canvas
    ClipCursorToWindow(canvas->hwnd);
    RECT clip{};
    GetClipCursor(&clip);
    const POINT origin = Screen(0, 0);
    EXPECT_EQ(clip.left, origin.x + 50);
    EXPECT_EQ(clip.top, origin.y + 40);
    EXPECT_EQ(clip.right, origin.x + 600);
    EXPECT_EQ(clip.bottom, origin.y + 300);
    ReleaseCursorClip();
}

TEST_F(RubberBandTest, LineFromThePressAndLineToTheNextClick) {
    MoveNow(50, 60);
    ThenPress(50, 60);
    ThenMove(90, 100);
    ThenRelease(90, 100);
    // The hook stays in place for all three calls below; each call uses up the steps queued just
    // before it.
    platform::testing::SetPollHook([this](const platform::PollInfo&) {
        if (script.empty()) return;
        auto step = std::move(script.front());
        script.pop_front();
        step();
    });
    int px = 50, py = 60, x0, y0, x1, y1;
    EXPECT_EQ(TrackLine(doc, &px, &py, &x0, &y0, &x1, &y1, 1), 0);
    EXPECT_EQ(x0, 50);
    EXPECT_EQ(y0, 60);
    EXPECT_EQ(x1, 90);
    EXPECT_EQ(y1, 100);
    // Mode 0 runs on from the given start and ends at a click.
    ThenMove(120, 130);
    ThenMove(140, 150);
    ThenPress(140, 150);
    // In mode 0 the start is an input, so the second line begins where the first ended. It stays
    // at (90, 100) while the other end follows the pointer to the press at (140, 150).
    x0 = 90;
    y0 = 100;
    EXPECT_EQ(TrackLine(doc, &px, &py, &x0, &y0, &x1, &y1, 0), 1);
    EXPECT_EQ(x0, 90);
    EXPECT_EQ(x1, 140);
    EXPECT_EQ(y1, 150);
    // Esc cancels.
    ThenKey(VK_ESCAPE);
    EXPECT_EQ(TrackLine(doc, &px, &py, &x0, &y0, &x1, &y1, 0), kEventEscape);
    platform::testing::SetPollHook(nullptr);
}

} // namespace
