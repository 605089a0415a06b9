/*
 * Follows a path from BeginPath through recorded figures and EndPath to the call that uses it up:
 * filling, stroking, clipping or conversion to a region. Nothing reaches the surface while the
 * path is open, and a finished path serves one call only, so it must be built again for the next.
 */
#include "canvas.h"

#include "platform/gdi/region_object.h"

namespace {

using gditest::Canvas;

TEST(Paths, RectangleFigureFillsWhatAPenlessRectangleFills) {
    Canvas a(8, 8), b(8, 8);
    SelectObject(a.dc(), GetStockObject(BLACK_BRUSH));
    BeginPath(a.dc());
    EXPECT_TRUE(Rectangle(a.dc(), 1, 2, 6, 7));
    EXPECT_EQ(a.CountNot(RGB(255, 255, 255)), 0) << "nothing is drawn while the path is open";
    EXPECT_TRUE(EndPath(a.dc()));
    EXPECT_TRUE(FillPath(a.dc()));
    SelectObject(b.dc(), GetStockObject(NULL_PEN));
    SelectObject(b.dc(), GetStockObject(BLACK_BRUSH));
    Rectangle(b.dc(), 1, 2, 6, 7);
    EXPECT_EQ(a.Ascii(), b.Ascii());
    // Without a pen the 5 by 5 box loses its last column and row, leaving 4 * 4 = 16 pixels.
    EXPECT_EQ(a.CountNot(RGB(255, 255, 255)), 16);
}

TEST(Paths, StrokePathDrawsOpenAndClosedFigures) {
    Canvas canvas(6, 6);
    BeginPath(canvas.dc());
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 4, 0);
    LineTo(canvas.dc(), 4, 4);
    // Starts a second figure and leaves the first open, so (4, 4) stays unlit as the end of an
    // open line. CloseFigure joins (2, 4) back to (0, 2) through (1, 3), which is why (2, 4) is
    // lit.
    MoveToEx(canvas.dc(), 0, 2, nullptr);
    LineTo(canvas.dc(), 2, 2);
    LineTo(canvas.dc(), 2, 4);
    CloseFigure(canvas.dc());
    EndPath(canvas.dc());
    EXPECT_TRUE(StrokePath(canvas.dc()));
    EXPECT_EQ(canvas.Ascii(), (std::vector<std::string>{"#####.", "....#.", "###.#.", ".##.#.",
                                                        "..#...", "......"}));
    EXPECT_FALSE(StrokePath(canvas.dc())) << "the path was consumed";
}

TEST(Paths, StagesAreEnforced) {
    Canvas canvas(4, 4);
    EXPECT_FALSE(EndPath(canvas.dc()));
    EXPECT_FALSE(FillPath(canvas.dc()));
    BeginPath(canvas.dc());
    EXPECT_FALSE(FillPath(canvas.dc())) << "still open";
    EXPECT_FALSE(SelectClipPath(canvas.dc(), RGN_AND));
    EXPECT_FALSE(Ellipse(canvas.dc(), 0, 0, 3, 3)) << "not a path figure here";
    // Aborting discards the open path, so the next EndPath has nothing to end and there is nothing
    // to convert.
    EXPECT_TRUE(AbortPath(canvas.dc()));
    EXPECT_FALSE(EndPath(canvas.dc()));
    EXPECT_EQ(PathToRegion(canvas.dc()), nullptr);
}

TEST(Paths, SelectClipPathIntersectsOrReplacesTheClip) {
    Canvas canvas(10, 10);
    IntersectClipRect(canvas.dc(), 0, 0, 5, 10);
    BeginPath(canvas.dc());
    POINT p[] = {{2, 0}, {10, 0}, {10, 10}, {2, 10}};
    Polygon(canvas.dc(), p, 4);
    EndPath(canvas.dc());
    EXPECT_TRUE(SelectClipPath(canvas.dc(), RGN_AND));
    RECT box{};
    GetClipBox(canvas.dc(), &box);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 5);

    // The first SelectClipPath used the path up, so it is recorded again. RGN_COPY then ignores
    // the old clip, and the right edge moves from 5 to 10.
    BeginPath(canvas.dc());
    Polygon(canvas.dc(), p, 4);
    EndPath(canvas.dc());
    EXPECT_TRUE(SelectClipPath(canvas.dc(), RGN_COPY));
    GetClipBox(canvas.dc(), &box);
    EXPECT_EQ(box.right, 10);
}

TEST(Paths, ClipPathSavedAndRestoredAroundAGradientBand) {
    // The kernel's pattern: save the clip, clip to the shape, fill bands, restore the clip.
    Canvas canvas(10, 10);
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn fills a region that must already exist and returns 0 when no clip is set. That
    // result decides the restore below, where a null region removes the clip.
    int had = GetClipRgn(canvas.dc(), saved);
    EXPECT_EQ(had, 0);
    BeginPath(canvas.dc());
    POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
    Polygon(canvas.dc(), tri, 3);
    EndPath(canvas.dc());
    SelectClipPath(canvas.dc(), RGN_AND);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    // One larger than the canvas on each side, because a rectangle without a pen leaves out its
    // last column and row. Only the clip then shapes the result.
    Rectangle(canvas.dc(), 0, 0, 11, 11);
    SelectClipRgn(canvas.dc(), had == 1 ? saved : nullptr);
    // Row y of the triangle holds 9 - y pixels, and 9 + 8 + ... + 1 + 0 = 45.
    EXPECT_EQ(canvas.CountNot(RGB(255, 255, 255)), 45);
    RECT box{};
    GetClipBox(canvas.dc(), &box);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 10);
    DeleteObject(saved);
}

} // namespace
