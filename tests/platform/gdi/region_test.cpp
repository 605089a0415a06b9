/*
 * Checks region algebra on the Region value type, then through the GDI calls that wrap regions in
 * handles, and last with regions used as a clip. Expected values are counts worked out by hand or
 * a second computation over the same pixels, such as a bool grid or PtInRegion. Rectangles are
 * half-open: the left and top edges belong to them, the right and bottom edges do not. The drawing
 * tests paint a white Canvas black and count the changed pixels, so a clip is judged by what
 * reaches the surface.
 */
#include "canvas.h"

#include "platform/gdi/region.h"
#include "platform/gdi/region_object.h"

#include <random>

namespace {

using gditest::Canvas;
using platform::Region;

Region Rect(int l, int t, int r, int b) {
    return Region::FromRect(l, t, r, b);
}

// Two 4x4 squares share a 2x2 corner. OR has 16 + 16 - 4 = 28 pixels, XOR leaves the shared 4 out
// for 24, and DIFF keeps 16 - 4 = 12 of the first.
TEST(Region, CombineModesGiveTheSetOperations) {
    Region a = Rect(0, 0, 4, 4), b = Rect(2, 2, 6, 6);
    auto count = [](const Region& r) { return r.PixelCount(); };
    EXPECT_EQ(count(Region::Combine(a, b, RGN_AND)), 4);
    EXPECT_EQ(count(Region::Combine(a, b, RGN_OR)), 28);
    EXPECT_EQ(count(Region::Combine(a, b, RGN_XOR)), 24);
    EXPECT_EQ(count(Region::Combine(a, b, RGN_DIFF)), 12);
    EXPECT_EQ(Region::Combine(a, b, RGN_AND), Rect(2, 2, 4, 4));
    EXPECT_EQ(Region::Combine(a, b, RGN_AND).Type(), SIMPLEREGION);
    EXPECT_EQ(Region::Combine(a, b, RGN_OR).Type(), COMPLEXREGION);
    EXPECT_EQ(Region::Combine(a, Rect(10, 10, 12, 12), RGN_AND).Type(), NULLREGION);
}

TEST(Region, CanonicalFormMakesEqualSetsEqual) {
    // Two halves joined side by side and one above the other give the same rectangle.
    Region sideBySide = Region::Combine(Rect(0, 0, 3, 5), Rect(3, 0, 7, 5), RGN_OR);
    Region stacked = Region::Combine(Rect(0, 0, 7, 2), Rect(0, 2, 7, 5), RGN_OR);
    // The pieces touch without overlapping, so the seam at x = 3 or y = 2 must vanish for the
    // union to equal a plain rectangle.
    EXPECT_EQ(sideBySide, Rect(0, 0, 7, 5));
    EXPECT_EQ(stacked, Rect(0, 0, 7, 5));
    EXPECT_TRUE(sideBySide.IsRect());
    EXPECT_TRUE(Rect(3, 3, 3, 9).IsEmpty());
}

TEST(Region, RandomCombinationsAgreeWithPixelSets) {
    // The seed is fixed so that a failing round can be repeated.
    std::mt19937 rng(7);
    // 24 is included because it serves as an exclusive right or bottom edge; the last pixel it
    // covers is 23, which still fits the grids.
    std::uniform_int_distribution<int> coord(0, 24);
    for (int round = 0; round < 200; ++round) {
        Region a, b;
        bool pa[24][24] = {}, pb[24][24] = {};
        for (int k = 0; k < 4; ++k) {
            // Edges are not sorted. When l >= r or t >= bt the loops below mark nothing, so
            // FromRect has to give an empty region there rather than swap the edges.
            int l = coord(rng), t = coord(rng), r = coord(rng), bt = coord(rng);
            a = Region::Combine(a, Rect(l, t, r, bt), RGN_OR);
            for (int y = t; y < bt; ++y)
                for (int x = l; x < r; ++x) pa[y][x] = true;
            l = coord(rng), t = coord(rng), r = coord(rng), bt = coord(rng);
            b = Region::Combine(b, Rect(l, t, r, bt), RGN_OR);
            for (int y = t; y < bt; ++y)
                for (int x = l; x < r; ++x) pb[y][x] = true;
        }
        // Counting through the modes relies on AND, OR, XOR and DIFF having consecutive values;
        // the last arm of the choice below stands for DIFF.
        for (int mode = RGN_AND; mode <= RGN_DIFF; ++mode) {
            Region c = Region::Combine(a, b, mode);
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) {
                    bool want = mode == RGN_AND   ? pa[y][x] && pb[y][x]
                                : mode == RGN_OR  ? pa[y][x] || pb[y][x]
                                : mode == RGN_XOR ? pa[y][x] != pb[y][x]
                                                  : pa[y][x] && !pb[y][x];
                    ASSERT_EQ(c.Contains(x, y), want) << mode << " " << x << "," << y;
                }
        }
    }
}

TEST(Region, BoundaryIsPixelsWithAFourNeighbourOutside) {
    Region r = Rect(0, 0, 4, 3).Boundary();
    // Of the 12 pixels only (1,1) and (2,1) have all four neighbours inside, which leaves 10.
    EXPECT_EQ(r.PixelCount(), 10);
    EXPECT_FALSE(r.Contains(1, 1));
    EXPECT_FALSE(r.Contains(2, 1));
    EXPECT_TRUE(r.Contains(0, 1));
}

TEST(Region, OffsetSaturatesAtTheCoordinateLimit) {
    Region r = Rect(0, 0, 10, 10);
    r.Offset(platform::kCoordLimit, 0);
    // The right edge would land 10 beyond the limit. Clamping it and dropping the region are both
    // accepted; an edge past the limit is not.
    EXPECT_TRUE(r.IsEmpty() || r.Bounds().right <= platform::kCoordLimit);
}

TEST(RegionApi, PolygonRegionOfAxisAlignedRectangleHoldsWidthTimesHeight) {
    POINT p[] = {{10, 20}, {110, 20}, {110, 70}, {10, 70}};
    HRGN r = CreatePolygonRgn(p, 4, ALTERNATE);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(platform::LookupRegion(r)->region.PixelCount(), 5000);
    RECT box{};
    EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 110);
    EXPECT_EQ(box.bottom, 70);
    EXPECT_TRUE(PtInRegion(r, 10, 20));
    EXPECT_FALSE(PtInRegion(r, 110, 20));
    EXPECT_FALSE(PtInRegion(r, 10, 70));
    DeleteObject(r);
}

TEST(RegionApi, RectInRegionAgreesWithPtInRegion) {
    POINT p[] = {{0, 0}, {40, 5}, {20, 30}, {35, 40}, {2, 38}, {10, 15}};
    HRGN r = CreatePolygonRgn(p, 6, ALTERNATE);
    for (int y = -2; y < 42; ++y)
        for (int x = -2; x < 42; ++x) {
            RECT one{x, y, x + 1, y + 1};
            // Both results are compared as BOOL, so the two calls must agree on the value for true
            // and not merely on being nonzero.
            ASSERT_EQ(RectInRegion(r, &one), PtInRegion(r, x, y)) << x << "," << y;
            RECT tile{x, y, x + 3, y + 2};
            bool any = false;
            for (int ty = y; ty < y + 2; ++ty)
                for (int tx = x; tx < x + 3; ++tx) any = any || PtInRegion(r, tx, ty);
            // A tile of 3x2 pixels counts as inside as soon as one of its six pixels is.
            ASSERT_EQ(bool(RectInRegion(r, &tile)), any) << x << "," << y;
        }
    // The point (5,5) lies inside the polygon, whose left edge is near x = 3.3 there, so only the
    // zero width makes this false.
    RECT empty{5, 5, 5, 9};
    EXPECT_FALSE(RectInRegion(r, &empty));
    DeleteObject(r);
}

TEST(RegionApi, CombineRgnReturnsTheResultType) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(20, 0, 30, 10);
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(CombineRgn(d, a, b, 9), ERROR);
    // d still holds the copy of a made by RGN_COPY. Had the call with mode 9 emptied it, the union
    // would be b alone and simple.
    EXPECT_EQ(CombineRgn(d, d, b, RGN_OR), COMPLEXREGION) << "a destination may be a source";
    DeleteObject(b);
    EXPECT_EQ(CombineRgn(d, a, b, RGN_OR), ERROR) << "deleted source";
    EXPECT_EQ(CreateRectRgn(5, 5, 1, 1) != nullptr, true);
    DeleteObject(a);
    DeleteObject(d);
}

TEST(Clipping, SelectClipRgnCopiesTheRegion) {
    Canvas canvas(10, 10);
    HRGN r = CreateRectRgn(2, 2, 5, 5);
    EXPECT_EQ(SelectClipRgn(canvas.dc(), r), SIMPLEREGION);
    // Changing r after it was selected must not move the clip, so the fill reaches 3x3 = 9 pixels
    // and not all 100.
    SetRectRgn(r, 0, 0, 10, 10);
    RECT all{0, 0, 10, 10};
    FillRect(canvas.dc(), &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.CountNot(RGB(255, 255, 255)), 9);
    EXPECT_EQ(GetClipRgn(canvas.dc(), r), 1);
    EXPECT_EQ(platform::LookupRegion(r)->region, platform::Region::FromRect(2, 2, 5, 5));
    // A null region removes the clip. GetClipRgn then answers 0 for no clip, whereas -1 means that
    // it failed.
    EXPECT_EQ(SelectClipRgn(canvas.dc(), nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(canvas.dc(), r), 0);
    EXPECT_EQ(GetClipRgn(canvas.dc(), nullptr), -1);
    DeleteObject(r);
}

TEST(Clipping, IntersectAndExcludeTakeLogicalUnits) {
    Canvas canvas(10, 10);
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    // The window extent stays 1, so one logical unit now spans two device pixels. The mapping mode
    // comes first because the fixed modes ignore extents.
    SetViewportExtEx(canvas.dc(), 2, 2, nullptr);
    EXPECT_EQ(IntersectClipRect(canvas.dc(), 1, 1, 4, 4), SIMPLEREGION); // device 2..8
    EXPECT_EQ(ExcludeClipRect(canvas.dc(), 2, 2, 3, 3), COMPLEXREGION);  // device 4..6
    RECT box{};
    EXPECT_EQ(GetClipBox(canvas.dc(), &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 4);
    // The clip stays at its device pixels when the mapping changes, so the fill can be given in
    // pixels: 6x6 less the 2x2 hole.
    SetMapMode(canvas.dc(), MM_TEXT);
    RECT all{0, 0, 10, 10};
    FillRect(canvas.dc(), &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.CountNot(RGB(255, 255, 255)), 36 - 4);
    EXPECT_EQ(canvas.At(4, 4), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(2, 2), 0u);
}

TEST(Clipping, ExcludeWithoutClipStartsFromTheWholeSurface) {
    Canvas canvas(6, 6);
    ExcludeClipRect(canvas.dc(), 0, 0, 3, 6);
    RECT all{0, 0, 6, 6};
    FillRect(canvas.dc(), &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.CountNot(RGB(255, 255, 255)), 18);
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(canvas.dc(), r), 1);
    EXPECT_EQ(platform::LookupRegion(r)->region, platform::Region::FromRect(3, 0, 6, 6));
    DeleteObject(r);
}

TEST(Clipping, SelectObjectWithRegionActsAsSelectClipRgn) {
    Canvas canvas(6, 6);
    HRGN r = CreateRectRgn(0, 0, 2, 2);
    // For a region SelectObject returns the region type cast to a handle, not the previous object,
    // so the result must not be selected back.
    EXPECT_EQ(SelectObject(canvas.dc(), r), reinterpret_cast<HGDIOBJ>(LONG_PTR(SIMPLEREGION)));
    RECT box{};
    GetClipBox(canvas.dc(), &box);
    EXPECT_EQ(box.right, 2);
    DeleteObject(r);
}

} // namespace
