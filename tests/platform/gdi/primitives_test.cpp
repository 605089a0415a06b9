/*
 * Pins down which pixels the drawing calls light. Most rules are rows of a table: PixelRules gives
 * each row a white canvas of its own size, runs its draw function and compares the whole picture
 * as text, so stray pixels fail as well as missing ones. In the pictures '#' is black, '.' is
 * white and 'o' is another colour. The separate tests cover what a picture cannot show, such as
 * return values, raster operations and coordinates far outside the surface.
 */
#include "canvas.h"

#include <functional>

namespace {

using gditest::Canvas;
using gditest::Selected;

// One row of the table. The expected picture needs height strings of width characters each, and
// the name must be unique and made of letters, digits or underscores, because it becomes part of
// the test's name.
struct PixelCase {
    const char* name;
    int width, height;
    std::function<void(HDC)> draw;
    std::vector<std::string> expected;
};

HPEN Pen(int style, int width, COLORREF c = 0) {
    return CreatePen(style, width, c);
}

// Each case draws with a black pen (or none) and a black brush (or none) on white.
const std::vector<PixelCase>& Cases() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // even when it is asked for during static initialisation.
    static const std::vector<PixelCase> cases = {
        {"HorizontalLineLeavesLastPixelOut",
         6,
         2,
         [](HDC dc) {
             // A line includes its start and leaves out its end, so columns 0 to 3 are lit.
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 4, 0);
         },
         {"####..", "......"}},
        {"ShallowLineTieGoesToSmallerY",
         5,
         2,
         [](HDC dc) {
             // The exact y at x = 2 is 0.5, a tie that goes to row 0. At x = 3 it is 0.75 and goes
             // to row 1.
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 4, 1);
         },
         {"###..", "...#."}},
        {"ReversedShallowLineSameInnerPixels",
         5,
         2,
         [](HDC dc) {
             // The tie at x = 2 goes to row 0 in this direction too. Only the ends differ: (4, 1)
             // is now the start and lit, (0, 0) the end and left out.
             MoveToEx(dc, 4, 1, nullptr);
             LineTo(dc, 0, 0);
         },
         {".##..", "...##"}},
        {"SteepLineTieGoesToSmallerX",
         3,
         5,
         [](HDC dc) {
             // The same rule with the axes swapped: x is 0.5 at y = 2 and stays in column 0.
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 1, 4);
         },
         {"#..", "#..", "#..", ".#.", "..."}},
        {"DiagonalLine",
         4,
         4,
         [](HDC dc) {
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 3, 3);
         },
         {"#...", ".#..", "..#.", "...."}},
        {"ZeroLengthLineDrawsNothing",
         3,
         1,
         [](HDC dc) {
             // The only pixel is also the end point, which is left out.
             MoveToEx(dc, 1, 0, nullptr);
             LineTo(dc, 1, 0);
         },
         {"..."}},
        {"PolylineDrawsEachVertexOnceAndLeavesLastOut",
         5,
         5,
         [](HDC dc) {
             // The corner (3, 0) is left out as the end of the first segment and drawn as the
             // start of the second, so it is touched once. An inverting raster operation would
             // otherwise undo it.
             POINT p[] = {{0, 0}, {3, 0}, {3, 3}};
             Polyline(dc, p, 3);
         },
         {"####.", "...#.", "...#.", ".....", "....."}},
        {"DottedLinePatternThreeOnThreeOff",
         14,
         1,
         [](HDC dc) {
             // The pattern has a period of 6, so pixels 12 and 13 begin the third dot.
             Selected pen(dc, Pen(PS_DOT, 0));
             SetBkMode(dc, TRANSPARENT);
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 14, 0);
         },
         {"###...###...##"}},
        {"DashedPenGapsTakeBackgroundColourWhenOpaque",
         26,
         1,
         [](HDC dc) {
             // Dashes are 18 on and 6 off. The background mode is left at its opaque default, so
             // the gap in columns 18 to 23 is painted in the background colour.
             Selected pen(dc, Pen(PS_DASH, 1));
             SetBkColor(dc, RGB(255, 0, 0));
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 26, 0);
         },
         {"##################oooooo##"}},
        {"DashDotPattern",
         26,
         1,
         [](HDC dc) {
             // One period is 9 on, 6 off, 3 on, 6 off, which makes 24 pixels, and the last two
             // start the next dash.
             Selected pen(dc, Pen(PS_DASHDOT, 0));
             SetBkMode(dc, TRANSPARENT);
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 26, 0);
         },
         {"#########......###......##"}},
        {"DashDotDotPattern",
         26,
         1,
         [](HDC dc) {
             // Here the gaps are 3 wide: 9 on, then 3 off and 3 on twice, then 3 off, again 24 in
             // all.
             Selected pen(dc, Pen(PS_DASHDOTDOT, 0));
             SetBkMode(dc, TRANSPARENT);
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 26, 0);
         },
         {"#########...###...###...##"}},
        {"PatternRunsOnAcrossPolylineSegments",
         8,
         3,
         [](HDC dc) {
             // The count goes on round the corner. The first segment uses positions 0 to 3, so (4,
             // 0) and (4, 1) are positions 4 and 5 in the gap and (4, 2) is position 6, the first
             // of the next dot.
             Selected pen(dc, Pen(PS_DOT, 0));
             SetBkMode(dc, TRANSPARENT);
             POINT p[] = {{0, 0}, {4, 0}, {4, 3}};
             Polyline(dc, p, 3);
         },
         {"###.....", "........", "....#..."}},
        {"PatternRestartsAtEachLineTo",
         8,
         3,
         [](HDC dc) {
             // Unlike the polyline, the second LineTo counts from 0 again, so its three pixels are
             // all on.
             Selected pen(dc, Pen(PS_DOT, 0));
             SetBkMode(dc, TRANSPARENT);
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 4, 0);
             LineTo(dc, 4, 3);
         },
         {"###.#...", "....#...", "....#..."}},
        {"WidePenRoundCapsCoverWidthRows",
         9,
         5,
         [](HDC dc) {
             // The round caps reach one pixel beyond both end points, so columns 1 to 7 are lit.
             // The end point is covered here, unlike with a thin line.
             Selected pen(dc, Pen(PS_SOLID, 3));
             MoveToEx(dc, 2, 2, nullptr);
             LineTo(dc, 6, 2);
         },
         {".........", ".#######.", ".#######.", ".#######.", "........."}},
        {"WidePenIgnoresStyle",
         9,
         4,
         [](HDC dc) {
             // Dots apply to thin pens only, so this line is solid. An even width cannot be
             // centred on y = 1 and takes rows 0 and 1.
             Selected pen(dc, Pen(PS_DOT, 2));
             MoveToEx(dc, 1, 1, nullptr);
             LineTo(dc, 7, 1);
         },
         {".#######.", "########.", ".........", "........."}},
        {"WidePenJoinsRound",
         9,
         9,
         [](HDC dc) {
             // The corner at (6, 2) is filled out to column 7 and row 1, with no notch between the
             // segments.
             Selected pen(dc, Pen(PS_SOLID, 3));
             POINT p[] = {{2, 2}, {6, 2}, {6, 6}};
             Polyline(dc, p, 3);
         },
         {".........", ".#######.", ".#######.", ".#######.", ".....###.", ".....###.", ".....###.",
          ".....###.", "........."}},
        {"RectangleOnePixelPenBorderAndInside",
         6,
         5,
         [](HDC dc) {
             // The right and bottom edges are exclusive: the border runs over columns 1 to 4 and
             // rows 1 to 3, which leaves two pixels for the brush.
             Selected brush(dc, CreateSolidBrush(RGB(0, 255, 0)));
             Rectangle(dc, 1, 1, 5, 4);
         },
         {"......", ".####.", ".#oo#.", ".####.", "......"}},
        {"RectangleNullPenFillsOneLessRightAndBottom",
         6,
         5,
         [](HDC dc) {
             // Without a pen the fill does not grow into the border's place on the right and
             // bottom. It covers columns 1 to 3 and rows 1 and 2.
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Rectangle(dc, 1, 1, 5, 4);
         },
         {"......", ".###..", ".###..", "......", "......"}},
        {"RectangleCornersAreNormalised",
         6,
         5,
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 5, 4, 1, 1);
         },
         {"......", ".####.", ".#..#.", ".####.", "......"}},
        {"OnePixelHighRectangleIsOneLine",
         6,
         3,
         [](HDC dc) { Rectangle(dc, 1, 1, 5, 2); },
         {"......", ".####.", "......"}},
        {"DottedRectangleRunsPatternAroundBorder",
         5,
         4,
         [](HDC dc) {
             // The border has 14 pixels. Counted clockwise from (0, 0), positions 0 to 2, 6 to 8
             // and 12 to 13 are on, so the last two sit at (0, 2) and (0, 1), next to the start.
             Selected pen(dc, Pen(PS_DOT, 0));
             SetBkMode(dc, TRANSPARENT);
             SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 0, 0, 5, 4);
         },
         {"###..", "#....", "#...#", "...##"}},
        {"FillRectIsHalfOpenAndIgnoresPen",
         5,
         4,
         [](HDC dc) {
             RECT r{1, 1, 4, 3};
             FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
         },
         {".....", ".###.", ".###.", "....."}},
        {"FrameRect",
         5,
         4,
         [](HDC dc) {
             // The frame is one pixel wide and lies inside the rectangle, whose right and bottom
             // edges are exclusive.
             RECT r{0, 0, 4, 4};
             FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
         },
         {"####.", "#..#.", "#..#.", "####."}},
        {"TriangleLeavesRightAndBottomEdgesOut",
         5,
         5,
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             // The picture fits a test of pixel centres. The centre of (2, 0) is (2.5, 0.5), whose
             // sum 3 is inside the slanted edge x + y = 4, while (3, 0) sums to exactly 4 and
             // stays out.
             POINT p[] = {{0, 0}, {4, 0}, {0, 4}};
             Polygon(dc, p, 3);
         },
         {"###..", "##...", "#....", ".....", "....."}},
        {"PolygonOutlineDrawsClosedContour",
         5,
         5,
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_BRUSH));
             // The outline adds the edge from the last point back to the first, so no vertex is
             // left out as a line's end would be.
             POINT p[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
             Polygon(dc, p, 4);
         },
         {"#####", "#...#", "#...#", "#...#", "#####"}},
        {"AlternateLeavesOverlapOfTwoSquaresOpen",
         6,
         6,
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             // The squares share columns 2 and 3 of rows 2 and 3. Those pixels lie inside two
             // contours, an even number, and stay open.
             POINT p[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2}, {6, 2}, {6, 6}, {2, 6}};
             INT counts[] = {4, 4};
             PolyPolygon(dc, p, counts, 2);
         },
         {"####..", "####..", "##..##", "##..##", "..####", "..####"}},
        {"WindingFillsOverlapOfTwoSquares",
         6,
         6,
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             // Both squares run in the same direction, so the overlap has winding number 2, which
             // is not zero and is filled.
             SetPolyFillMode(dc, WINDING);
             POINT p[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2}, {6, 2}, {6, 6}, {2, 6}};
             INT counts[] = {4, 4};
             PolyPolygon(dc, p, counts, 2);
         },
         {"####..", "####..", "######", "######", "..####", "..####"}},
        {"WindingHoleOfOppositeContourStaysOpen",
         6,
         6,
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             SetPolyFillMode(dc, WINDING);
             // The inner square runs against the outer one. Its pixels count 1 - 1 = 0 and stay
             // open even in winding mode.
             POINT p[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {2, 2}, {2, 4}, {4, 4}, {4, 2}};
             INT counts[] = {4, 4};
             PolyPolygon(dc, p, counts, 2);
         },
         {"######", "######", "##..##", "##..##", "######", "######"}},
        {"EllipseNullPenFourByFour",
         6,
         6,
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             // With no pen the 5 by 5 box shrinks to 4 by 4, as for a rectangle.
             Ellipse(dc, 0, 0, 5, 5);
         },
         {".##...", "####..", "####..", ".##...", "......", "......"}},
        {"EllipseOutlineIsBoundaryOfInscribedPixels",
         6,
         6,
         [](HDC dc) {
             Selected brush(dc, CreateSolidBrush(RGB(0, 0, 255)));
             // With a pen the whole 5 by 5 box counts. The outline is made of the figure's own
             // outermost pixels, and the brush fills the rest.
             Ellipse(dc, 0, 0, 5, 5);
         },
         {".###..", "#ooo#.", "#ooo#.", "#ooo#.", ".###..", "......"}},
        {"PieWithCoincidentRadialsDrawsNothing",
         6,
         6,
         [](HDC dc) { Pie(dc, 0, 0, 6, 6, 6, 3, 6, 3); },
         {"......", "......", "......", "......", "......", "......"}},
        {"QuarterPieNullPen",
         9,
         9,
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             // The radials run counter-clockwise from the right, through (8, 4), to the top,
             // through (4, 0), so only the upper right quarter is filled.
             Pie(dc, 0, 0, 9, 9, 8, 4, 4, 0);
         },
         {"....##...", "....###..", "....####.", "....####.", ".........", ".........", ".........",
          ".........", "........."}},
        {"ArcDrawsOnlyItsPartOfTheOutline",
         6,
         6,
         [](HDC dc) { Arc(dc, 0, 0, 5, 5, 5, 0, 0, 0); },
         {".###..", "......", "......", "......", "......", "......"}},
        {"RoundRectCorners",
         8,
         6,
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             // Seven by five pixels remain without a pen, and the 4 by 4 corner ellipse takes one
             // pixel off each corner.
             RoundRect(dc, 0, 0, 8, 6, 4, 4);
         },
         {".#####..", "#######.", "#######.", "#######.", ".#####..", "........"}},
        {"InvertRect",
         4,
         2,
         [](HDC dc) {
             RECT r{1, 0, 3, 2};
             InvertRect(dc, &r);
         },
         {".##.", ".##."}},
        {"DrawFocusRectInvertsEveryOtherFramePixel",
         5,
         4,
         [](HDC dc) {
             RECT r{0, 0, 5, 4};
             // The lit frame pixels are those with an even x + y, for example (4, 2) and (1, 3).
             DrawFocusRect(dc, &r);
         },
         {"#.#.#", ".....", "#...#", ".#.#."}},
    };
    return cases;
}

// GoogleTest finds this through the namespace of PixelCase, so the two must stay together. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const PixelCase& c, std::ostream* os) {
    *os << c.name;
}

class PixelRules : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PixelRules, DrawsExactlyTheExpectedPixels) {
    const PixelCase& c = GetParam();
    Canvas canvas(c.width, c.height);
    c.draw(canvas.dc());
    EXPECT_EQ(canvas.Ascii(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, PixelRules, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PixelCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Primitives, SetPixelAndGetPixelRoundTripExactColours) {
    Canvas canvas(4, 4);
    EXPECT_EQ(SetPixel(canvas.dc(), 1, 2, RGB(12, 34, 56)), RGB(12, 34, 56));
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 2), RGB(12, 34, 56));
    // Column 4 is the first one past the right edge of a 4 wide surface.
    EXPECT_EQ(GetPixel(canvas.dc(), 4, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.dc(), -1, 0, 0), CLR_INVALID);
}

TEST(Primitives, GetPixelOutsideTheClipIsInvalid) {
    Canvas canvas(4, 4);
    IntersectClipRect(canvas.dc(), 0, 0, 2, 2);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(255, 255, 255));
    // This pixel is on the surface, but the clip ends before column 2 and row 2.
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 2), CLR_INVALID);
}

TEST(Primitives, MoveToExReturnsOldPositionAndLineToMovesIt) {
    Canvas canvas(4, 4);
    // Starts at -1 so that the zeros checked below must have been written by MoveToEx.
    POINT old{-1, -1};
    MoveToEx(canvas.dc(), 2, 3, &old);
    EXPECT_EQ(old.x, 0);
    EXPECT_EQ(old.y, 0);
    // The position moves to the end point although that pixel is not drawn.
    LineTo(canvas.dc(), 1, 1);
    POINT now{};
    GetCurrentPositionEx(canvas.dc(), &now);
    EXPECT_EQ(now.x, 1);
    EXPECT_EQ(now.y, 1);
}

TEST(Primitives, MaskPenRectangleDarkensWithoutPen) {
    Canvas canvas(3, 3, RGB(200, 100, 50));
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(LTGRAY_BRUSH));
    SetROP2(canvas.dc(), R2_MASKPEN);
    Rectangle(canvas.dc(), 0, 0, 4, 4);
    // The light grey stock brush is 192 in each channel. The mask leaves 192, 64 and 0 from 200,
    // 100 and 50.
    EXPECT_EQ(canvas.At(1, 1), RGB(200 & 192, 100 & 192, 50 & 192));
}

TEST(Primitives, FillRectIgnoresRop2) {
    Canvas canvas(2, 1);
    SetROP2(canvas.dc(), R2_NOTXORPEN);
    RECT r{0, 0, 2, 1};
    HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(canvas.dc(), &r, b);
    DeleteObject(b);
    EXPECT_EQ(canvas.At(0, 0), RGB(1, 2, 3));
}

TEST(Primitives, HatchedBrushPaintsLinesAndBackgroundByMode) {
    Canvas canvas(8, 8, RGB(0, 0, 255));
    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, 0);
    RECT r{0, 0, 8, 8};
    SetBkMode(canvas.dc(), TRANSPARENT);
    FillRect(canvas.dc(), &r, hatch);
    // Row 3 carries the hatch line and row 0 lies between lines. The gap keeps the blue surface in
    // transparent mode and takes the default white background in opaque mode.
    EXPECT_EQ(canvas.At(0, 3), 0u);
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));
    SetBkMode(canvas.dc(), OPAQUE);
    FillRect(canvas.dc(), &r, hatch);
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
    DeleteObject(hatch);
}

TEST(Primitives, Rop2CodesFollowTheirTruthTables) {
    // In red, 0xF0 and 0x3C pair up all four combinations of pen bit and destination bit, so that
    // channel alone tells the sixteen operations apart.
    const COLORREF pen = RGB(0xF0, 0xCC, 0xAA), dst = RGB(0x3C, 0x55, 0x0F);
    auto expect = [&](int rop) -> COLORREF {
        auto op = [rop](unsigned p, unsigned d) -> unsigned {
            switch (rop) {
            case R2_BLACK:
                return 0;
            case R2_NOTMERGEPEN:
                return ~(p | d);
            case R2_MASKNOTPEN:
                return ~p & d;
            case R2_NOTCOPYPEN:
                return ~p;
            case R2_MASKPENNOT:
                return p & ~d;
            case R2_NOT:
                return ~d;
            case R2_XORPEN:
                return p ^ d;
            case R2_NOTMASKPEN:
                return ~(p & d);
            case R2_MASKPEN:
                return p & d;
            case R2_NOTXORPEN:
                return ~(p ^ d);
            case R2_NOP:
                return d;
            case R2_MERGENOTPEN:
                return ~p | d;
            case R2_COPYPEN:
                return p;
            case R2_MERGEPENNOT:
                return p | ~d;
            case R2_MERGEPEN:
                return p | d;
            // R2_WHITE is the one code of the loop below that has no case of its own.
            default:
                return 0xFFFFFF;
            }
        };
        // The inverted operations set bits above the 24 of a colour, so the mask has to cut them
        // off.
        return op(pen, dst) & 0xFFFFFF;
    };
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        Canvas canvas(3, 1, dst);
        HPEN p = CreatePen(PS_SOLID, 1, pen);
        HGDIOBJ old = SelectObject(canvas.dc(), p);
        SetROP2(canvas.dc(), rop);
        MoveToEx(canvas.dc(), 0, 0, nullptr);
        LineTo(canvas.dc(), 2, 0);
        // The pen must be out of the context before it is deleted.
        SelectObject(canvas.dc(), old);
        DeleteObject(p);
        EXPECT_EQ(canvas.At(1, 0), expect(rop)) << "rop2 " << rop;
        // Pixel 2 is the line's end, so no operation may change it.
        EXPECT_EQ(canvas.At(2, 0), dst) << "rop2 " << rop;
    }
}

TEST(Primitives, HugeCoordinatesAreClippedBeforeScanning) {
    Canvas canvas(20, 10);
    MoveToEx(canvas.dc(), -800000, 5, nullptr);
    LineTo(canvas.dc(), 800000, 5);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(canvas.At(x, 5), 0u) << x;
    EXPECT_EQ(canvas.CountNot(RGB(255, 255, 255)), 20);

    canvas.Fill(RGB(255, 255, 255));
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    // The half-plane x < y, reached through vertices far outside the surface.
    POINT p[] = {{-800000, -800000}, {800000, 800000}, {-800000, 800000}};
    // Pixels with x equal to y have their centres on the slanted edge and stay out, which makes
    // the comparison below strict.
    Polygon(canvas.dc(), p, 3);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(canvas.At(x, y) == 0, x < y) << x << "," << y;
}

TEST(Primitives, SteepHugeLineMatchesItsWalkFromTheStart) {
    // The clipped walk lights the pixels a walk from the far-away start would.
    Canvas a(16, 16);
    MoveToEx(a.dc(), 3, -700000, nullptr);
    LineTo(a.dc(), 9, 700000);
    std::vector<std::pair<int, int>> expected;
    for (int step = 0; step < 1400000; ++step) {
        // Works out step * 6 / 1400000 rounded to the nearest integer, and the -1 sends an exact
        // half down to the smaller x. At y = 0 the step is 700000, which gives 9799999 / 2800000 =
        // 3 and so x = 6. The products need 64 bits.
        long long num = 2LL * step * 6 + 1400000 - 1;
        long long m = num / (2LL * 1400000);
        int y = -700000 + step, x = 3 + int(m);
        if (y >= 0 && y < 16 && x >= 0 && x < 16) expected.push_back({x, y});
    }
    for (auto [x, y] : expected) EXPECT_EQ(a.At(x, y), 0u) << x << "," << y;
    // The loop above finds missing pixels only. The equal count rules out extra ones.
    EXPECT_EQ(a.CountNot(RGB(255, 255, 255)), int(expected.size()));
}

} // namespace

namespace {

TEST(Primitives, FullRangeCoordinatesNeitherWrapNorOverflow) {
    // The value fits an int, but the distance from -big to big is 4000000000 and does not, so
    // widths and centres must be worked out in a wider type.
    const int big = 2000000000;
    Canvas canvas(16, 16);
    HDC dc = canvas.dc();
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, -big, -big, big, big);
    EXPECT_EQ(canvas.CountNot(0), 0) << "covers the whole surface";
    canvas.Fill(RGB(255, 255, 255));
    Ellipse(dc, -big, -big, big, big);
    EXPECT_EQ(canvas.CountNot(0), 0);
    canvas.Fill(RGB(255, 255, 255));
    // From straight down counter-clockwise to down-right: below the diagonal.
    Pie(dc, -big, -big, big, big, 0, big, big, big);
    // Two opposite corners are enough to show that the sector lies on the correct side of the
    // diagonal.
    EXPECT_EQ(canvas.At(0, 15), 0u);
    EXPECT_EQ(canvas.At(15, 0), RGB(255, 255, 255));
    HPEN wide = CreatePen(PS_SOLID, 5, RGB(255, 0, 0));
    SelectObject(dc, wide);
    // From here on no pixels are compared. The calls have to get through wide outlines, arcs and a
    // stretched copy at these coordinates without failing.
    POINT p[] = {{-big, -big}, {big, big}, {-big, big}};
    Polygon(dc, p, 3);
    Polyline(dc, p, 3);
    Chord(dc, -big, -big, big, big, -big, 0, big, 0);
    RoundRect(dc, -big, -big, big, big, big, big);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Arc(dc, -big, -big, big, big, big, 0, -big, 0);
    MoveToEx(dc, -big, 7, nullptr);
    LineTo(dc, big, 8);
    // The size 2 * (big / 2) is 2000000000 and still fits an int, which 2 * big would not.
    StretchBlt(dc, -big, -big, 2 * (big / 2), 2 * (big / 2), dc, 0, 0, 16, 16, SRCCOPY);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

} // namespace
