// Properties every primitive keeps: drawing it twice with an inverting raster operation gives
// back every pixel; it never touches a pixel outside the clip; a polygon, its region, its path
// and its clip path cover the same pixels.
#include "canvas.h"

#include "platform/gdi/region_object.h"

#include <functional>
#include <random>

namespace {

using gditest::Canvas;

constexpr int kSize = 48;

// One drawing that uses whatever pen, brush and modes the context holds, so it can be combined
// with each style. It must do the same when run again, which is why line figures begin with
// MoveToEx and do not rely on the current position.
struct Primitive {
    const char* name;
    std::function<void(HDC)> draw;
};

const std::vector<Primitive>& Primitives() {
    static const std::vector<Primitive> list = {
        {"ShallowLine", [](HDC dc) { MoveToEx(dc, 2, 3, nullptr), LineTo(dc, 45, 17); }},
        {"SteepLineBackwards", [](HDC dc) { MoveToEx(dc, 30, 46, nullptr), LineTo(dc, 21, 1); }},
        {"LineLeavingTheSurface",
         [](HDC dc) { MoveToEx(dc, -900, 20, nullptr), LineTo(dc, 700000, 31); }},
        {"SelfCrossingPolyline",
         [](HDC dc) {
             // The segments cross, so one pass may touch a pixel more than once. Two passes touch
             // it an even number of times, and an inverting operation still cancels out.
             POINT p[] = {{3, 3}, {40, 40}, {40, 5}, {5, 40}, {24, 1}, {24, 47}};
             Polyline(dc, p, 6);
         }},
        {"StarPolygon",
         [](HDC dc) {
             // The five edges cross, and the centre is enclosed twice: alternate filling leaves it
             // open and winding fills it.
             POINT p[] = {{24, 1}, {38, 46}, {1, 16}, {47, 16}, {10, 46}};
             Polygon(dc, p, 5);
         }},
        {"PolygonWithHole",
         [](HDC dc) {
             // Both contours run in the same direction, so the inner one is a hole in alternate
             // mode only. Winding styles fill it.
             POINT p[] = {{2, 2},   {44, 4},  {40, 44}, {4, 40},
                          {12, 12}, {30, 14}, {28, 30}, {14, 28}};
             INT counts[] = {4, 4};
             PolyPolygon(dc, p, counts, 2);
         }},
        {"HugePolygon",
         [](HDC dc) {
             POINT p[] = {{-800000, -5}, {800000, 30}, {20, 800000}};
             Polygon(dc, p, 3);
         }},
        {"Rectangle", [](HDC dc) { Rectangle(dc, 3, 5, 40, 33); }},
        {"ThinRectangle", [](HDC dc) { Rectangle(dc, 3, 5, 4, 33); }},
        {"Ellipse", [](HDC dc) { Ellipse(dc, 2, 4, 45, 30); }},
        {"HugeEllipse", [](HDC dc) { Ellipse(dc, -600000, -10, 600000, 90); }},
        {"Pie", [](HDC dc) { Pie(dc, 1, 1, 46, 40, 46, 5, 3, 45); }},
        {"ThinPie", [](HDC dc) { Pie(dc, 1, 1, 46, 40, 46, 20, 46, 22); }},
        {"Arc", [](HDC dc) { Arc(dc, 1, 1, 46, 40, 0, 20, 46, 30); }},
        {"Chord", [](HDC dc) { Chord(dc, 1, 1, 46, 40, 46, 5, 3, 45); }},
        {"RoundRect", [](HDC dc) { RoundRect(dc, 2, 3, 44, 40, 15, 9); }},
        {"PathStrokeAndFill",
         [](HDC dc) {
             // Painting uses the path up, so each run has to record it from the start.
             BeginPath(dc);
             MoveToEx(dc, 4, 4, nullptr);
             LineTo(dc, 40, 9);
             LineTo(dc, 20, 44);
             CloseFigure(dc);
             Rectangle(dc, 25, 20, 46, 30);
             EndPath(dc);
             StrokeAndFillPath(dc);
         }},
    };
    return list;
}

// The drawing state a primitive is tried with. The background mode matters twice, because it
// decides whether the gaps of a patterned pen and of a hatched brush are painted.
struct Style {
    const char* name;
    int penStyle;
    int penWidth;
    bool brush;
    int fillMode;
    int bkMode;
};

// The first entry serves as the reference for checking that a primitive draws at all, so it needs
// a visible pen and a brush.
const Style kStyles[] = {
    {"SolidPenSolidBrush", PS_SOLID, 0, true, ALTERNATE, OPAQUE},
    {"DottedPenOpaqueGaps", PS_DOT, 1, false, ALTERNATE, OPAQUE},
    {"DashDotPenTransparentHatch", PS_DASHDOT, 0, true, WINDING, TRANSPARENT},
    {"WidePen", PS_SOLID, 3, true, WINDING, OPAQUE},
    {"VeryWidePen", PS_DASH, 8, false, ALTERNATE, OPAQUE},
    {"NullPen", PS_NULL, 0, true, ALTERNATE, OPAQUE},
};

// A clip with a hole and a notch, so it is not a rectangle.
HRGN CreateEllipticOrRectClip() {
    HRGN outer = CreateRectRgn(4, 2, 44, 46);
    HRGN hole = CreateRectRgn(15, 15, 30, 25);
    HRGN notch = CreateRectRgn(30, 0, 48, 10);
    CombineRgn(outer, outer, hole, RGN_DIFF);
    // This block lies partly outside the first rectangle, adding columns 44 to 47 at the right and
    // rows 0 and 1 at the top. CombineRgn copies the shapes, so both helpers can be deleted, and
    // the caller owns the result.
    CombineRgn(outer, outer, notch, RGN_OR);
    DeleteObject(hole);
    DeleteObject(notch);
    return outer;
}

void FillRandom(Canvas& canvas, unsigned seed) {
    // A fixed seed gives the same noise on each run, so a failure can be repeated. Noise also
    // shows a change that a plain background could hide.
    std::mt19937 rng(seed);
    platform::Surface& s = canvas.Pixels();
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) s.Row(y)[x] = rng() & platform::kPixelMask;
}

// Sets up pen, brush and modes for a style; returns the objects to delete.
std::vector<HGDIOBJ> Apply(HDC dc, const Style& style, bool hatch) {
    std::vector<HGDIOBJ> made;
    HPEN pen = CreatePen(style.penStyle, style.penWidth, RGB(0x35, 0xA0, 0x5C));
    made.push_back(pen);
    SelectObject(dc, pen);
    if (style.brush) {
        HBRUSH b = hatch ? CreateHatchBrush(HS_DIAGCROSS, RGB(200, 30, 99))
                         : CreateSolidBrush(RGB(0x12, 0x34, 0xF0));
        made.push_back(b);
        SelectObject(dc, b);
    } else {
        SelectObject(dc, GetStockObject(NULL_BRUSH));
    }
    SetPolyFillMode(dc, style.fillMode);
    SetBkMode(dc, style.bkMode);
    SetBkColor(dc, RGB(0xEE, 0x11, 0x77));
    return made;
}

// The stock pen and brush push the made objects out of the context first, since a selected object
// must not be deleted.
void Release(HDC dc, const std::vector<HGDIOBJ>& made) {
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    for (HGDIOBJ o : made) DeleteObject(o);
}

TEST(Properties, InvertingRasterOperationsDrawnTwiceRestoreEveryPixel) {
    unsigned seed = 1;
    // Each of these is its own inverse. For R2_NOTXORPEN with pen 0xF0 on 0x3C, the first pass
    // gives ~(0xF0 ^ 0x3C) = 0x33 and the second ~(0xF0 ^ 0x33) = 0x3C again.
    for (int rop : {R2_NOTXORPEN, R2_XORPEN, R2_NOT}) {
        for (const Style& style : kStyles) {
            for (const Primitive& p : Primitives()) {
                for (bool mapped : {false, true}) {
                    Canvas canvas(kSize, kSize);
                    FillRandom(canvas, seed++);
                    std::vector<platform::Pixel> before = canvas.Snapshot();
                    std::vector<HGDIOBJ> made =
                        Apply(canvas.dc(), style, style.bkMode == TRANSPARENT);
                    SetROP2(canvas.dc(), rop);
                    HRGN clip = CreateEllipticOrRectClip();
                    if (mapped) {
                        // Mirrored and scaled, with a clip that is not a rectangle.
                        SetMapMode(canvas.dc(), MM_ANISOTROPIC);
                        SetWindowExtEx(canvas.dc(), 48, 48, nullptr);
                        SetViewportExtEx(canvas.dc(), -40, 44, nullptr);
                        // Logical 0 to 48 now runs from device x 44 down to 4 and from y 2 to 46,
                        // the extent of the clip's first rectangle.
                        SetViewportOrgEx(canvas.dc(), 44, 2, nullptr);
                        SelectClipRgn(canvas.dc(), clip);
                    }
                    p.draw(canvas.dc());
                    // Taken between the two passes, because a primitive that draws nothing would
                    // pass the comparison below.
                    bool changed = canvas.Snapshot() != before;
                    p.draw(canvas.dc());
                    EXPECT_TRUE(canvas.Snapshot() == before)
                        << p.name << " " << style.name << " rop2 " << rop << " mapped " << mapped;
                    // Other styles may rightly change nothing, as a line does with the null pen.
                    if (!mapped && &style == &kStyles[0]) {
                        EXPECT_TRUE(changed) << p.name << " drew nothing";
                    }
                    DeleteObject(clip);
                    Release(canvas.dc(), made);
                }
            }
        }
    }
}

TEST(Properties, NothingIsDrawnOutsideTheClip) {
    unsigned seed = 100;
    for (const Style& style : kStyles) {
        for (const Primitive& p : Primitives()) {
            Canvas canvas(kSize, kSize);
            FillRandom(canvas, seed++);
            std::vector<platform::Pixel> before = canvas.Snapshot();
            std::vector<HGDIOBJ> made = Apply(canvas.dc(), style, true);
            HRGN clip = CreateEllipticOrRectClip();
            SelectClipRgn(canvas.dc(), clip);
            p.draw(canvas.dc());
            // A reference into the object behind the handle, so the clip must not be deleted until
            // the loops are done.
            const platform::Region& allowed = platform::LookupRegion(clip)->region;
            std::vector<platform::Pixel> after = canvas.Snapshot();
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    if (!allowed.Contains(x, y)) {
                        // The snapshot is indexed row by row, kSize pixels to a row. The assertion
                        // ends the test at the first wrong pixel, which avoids thousands of
                        // messages.
                        ASSERT_EQ(after[std::size_t(y * kSize + x)],
                                  before[std::size_t(y * kSize + x)])
                            << p.name << " " << style.name << " at " << x << "," << y;
                    }
            DeleteObject(clip);
            Release(canvas.dc(), made);
        }
    }
}

TEST(Properties, PolygonRegionPathAndClipPathCoverTheSamePixels) {
    std::mt19937 rng(42);
    // Points fall up to 8 units outside the surface on each side, so edges are cut by its borders.
    // Nothing stops points from repeating or lying on one line.
    std::uniform_int_distribution<int> coord(-8, kSize + 8), count(3, 12);
    for (int round = 0; round < 120; ++round) {
        std::vector<POINT> points(std::size_t(count(rng)));
        for (POINT& p : points) p = {coord(rng), coord(rng)};
        int n = int(points.size());
        for (int mode : {ALTERNATE, WINDING}) {
            Canvas drawn(kSize, kSize), clipped(kSize, kSize);
            SelectObject(drawn.dc(), GetStockObject(NULL_PEN));
            SelectObject(drawn.dc(), GetStockObject(BLACK_BRUSH));
            SetPolyFillMode(drawn.dc(), mode);
            Polygon(drawn.dc(), points.data(), n);

            // The region takes its fill mode as an argument, while the path routes take it from
            // their context. Both canvases are therefore set to the same mode.
            HRGN region = CreatePolygonRgn(points.data(), n, mode);
            SetPolyFillMode(clipped.dc(), mode);
            BeginPath(clipped.dc());
            Polygon(clipped.dc(), points.data(), n);
            EndPath(clipped.dc());
            // No clip was set before, so combining with RGN_AND leaves the path's own area, and
            // the full-size FillRect paints exactly that.
            SelectClipPath(clipped.dc(), RGN_AND);
            RECT all{0, 0, kSize, kSize};
            FillRect(clipped.dc(), &all, HBRUSH(GetStockObject(BLACK_BRUSH)));

            // Recording draws nothing, so the pixels of the earlier Polygon call are still there
            // for the comparison.
            BeginPath(drawn.dc());
            Polygon(drawn.dc(), points.data(), n);
            EndPath(drawn.dc());
            HRGN fromPath = PathToRegion(drawn.dc());
            // Compares the whole regions, including parts outside the surface that the pixel loop
            // cannot reach.
            ASSERT_TRUE(EqualRgn(region, fromPath)) << round;

            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    bool inside = PtInRegion(region, x, y);
                    ASSERT_EQ(drawn.At(x, y) == 0, inside) << round << " " << x << "," << y;
                    ASSERT_EQ(clipped.At(x, y) == 0, inside) << round << " " << x << "," << y;
                }
            DeleteObject(region);
            // PathToRegion hands over a new region, which the caller has to delete like the one it
            // created.
            DeleteObject(fromPath);
        }
    }
}

} // namespace
