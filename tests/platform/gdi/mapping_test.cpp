/*
 * Checks the arithmetic that turns logical coordinates into device ones. The tests set up a
 * mapping on a fresh memory device context and read it back through converted points, extents or
 * pixels. The rule on each axis is device = (logical - window origin) * viewport extent / window
 * extent + viewport origin. A scalable mode has to be set before the extents, because text mode
 * ignores them. The last test draws, to show that pens and rectangles go through the same mapping.
 */
#include "platform/gdi/device_context.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

namespace {

POINT ToDevice(HDC dc, int x, int y) {
    POINT p{x, y};
    LPtoDP(dc, &p, 1);
    return p;
}

TEST(Mapping, TextModeIsIdentityWithOrigins) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(ToDevice(dc, 7, -3).x, 7);
    SetViewportOrgEx(dc, 10, 20, nullptr);
    SetWindowOrgEx(dc, 1, 2, nullptr);
    // Each axis subtracts the window origin and adds the viewport origin: 7 - 1 + 10 = 16 and -3 -
    // 2 + 20 = 15.
    POINT p = ToDevice(dc, 7, -3);
    EXPECT_EQ(p.x, 16);
    EXPECT_EQ(p.y, 15);
    EXPECT_TRUE(SetWindowExtEx(dc, 5, 5, nullptr)) << "ignored outside the scalable modes";
    EXPECT_EQ(ToDevice(dc, 7, -3).x, 16);
    DeleteDC(dc);
}

TEST(Mapping, AnisotropicRoundsHalfAwayFromZero) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SIZE ext{};
    GetWindowExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 1) << "switching from MM_TEXT keeps the 1:1 extents";
    // The viewport extent is still 1, so this halves coordinates: 1 gives 0.5 and rounds to 1, -3
    // gives -1.5 and rounds to -2. Truncating, or always rounding up, would fail one of the signs.
    SetWindowExtEx(dc, 2, 2, nullptr);
    EXPECT_EQ(ToDevice(dc, 1, 1).x, 1);
    EXPECT_EQ(ToDevice(dc, -1, -1).x, -1);
    EXPECT_EQ(ToDevice(dc, 3, 3).x, 2);
    EXPECT_EQ(ToDevice(dc, -3, -3).y, -2);
    // A zero on either axis is refused, since a zero window extent would be a divisor going to
    // device and a zero viewport extent one coming back.
    EXPECT_FALSE(SetWindowExtEx(dc, 0, 5, nullptr));
    EXPECT_FALSE(SetViewportExtEx(dc, 5, 0, nullptr));
    DeleteDC(dc);
}

TEST(Mapping, SetExtReturnsThePreviousExtent) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SIZE old{};
    SetWindowExtEx(dc, 300, 200, &old);
    EXPECT_EQ(old.cx, 1);
    SetWindowExtEx(dc, 10, 10, &old);
    EXPECT_EQ(old.cx, 300);
    EXPECT_EQ(old.cy, 200);
    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_ANISOTROPIC);
    GetWindowExtEx(dc, &old);
    EXPECT_EQ(old.cx, 10) << "setting the current mode keeps the extents";
    DeleteDC(dc);
}

TEST(Mapping, PlacedPictureWithNegativeViewportMirrors) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 100, 50, nullptr);
    SetWindowExtEx(dc, 1000, 500, nullptr);
    SetViewportOrgEx(dc, 200, 10, nullptr);
    SetViewportExtEx(dc, -100, 50, nullptr);
    // The far corner gives x = (1100 - 100) * -100 / 1000 + 200 = 100 and y = (550 - 50) * 50 /
    // 500 + 10 = 60, so the picture grows leftwards from 200.
    POINT a = ToDevice(dc, 100, 50), b = ToDevice(dc, 1100, 550);
    EXPECT_EQ(a.x, 200);
    EXPECT_EQ(a.y, 10);
    EXPECT_EQ(b.x, 100);
    EXPECT_EQ(b.y, 60);
    DeleteDC(dc);
}

TEST(Mapping, BitmapExportSetUpIsIdentity) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 641, 481, nullptr);
    SetViewportExtEx(dc, 641, 481, nullptr);
    // Equal extents cancel. They are a ratio and not a bound, so -5 and 12345 map to themselves
    // too.
    for (int v : {-5, 0, 1, 320, 640, 12345}) {
        POINT p = ToDevice(dc, v, v);
        EXPECT_EQ(p.x, v);
        EXPECT_EQ(p.y, v);
    }
    DeleteDC(dc);
}

TEST(Mapping, RoundTripsThroughDpToLpAndLpToDp) {
    struct SetUp {
        POINT wOrg;
        SIZE wExt;
        POINT vOrg;
        SIZE vExt;
    };
    // Metafile export (window only, a shrinking map), placed pictures (enlarging and mirrored),
    // and playback into a preview.
    const SetUp setups[] = {
        {{0, 0}, {8500, 11000}, {0, 0}, {1, 1}},      {{-250, 4000}, {2000, 1500}, {0, 0}, {1, 1}},
        {{10, 20}, {100, 80}, {300, 50}, {700, 640}}, {{0, 0}, {64, 48}, {640, 0}, {-640, 480}},
        {{5, 5}, {3, 7}, {-40, 90}, {33, -77}},
    };
    for (const SetUp& s : setups) {
        HDC dc = CreateCompatibleDC(nullptr);
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, s.wOrg.x, s.wOrg.y, nullptr);
        SetWindowExtEx(dc, s.wExt.cx, s.wExt.cy, nullptr);
        SetViewportOrgEx(dc, s.vOrg.x, s.vOrg.y, nullptr);
        SetViewportExtEx(dc, s.vExt.cx, s.vExt.cy, nullptr);
        // The round trip is exact only when it starts on the coarser side. With 8500 logical units
        // to a pixel it must start from device points, while an enlarging map must start from
        // logical ones: in the third set-up 37 goes to (37 - 10) * 7 + 300 = 489 and back to 37.
        // Testing x alone is enough because both axes shrink or grow together in each set-up.
        bool shrinking = std::abs(s.vExt.cx) <= std::abs(s.wExt.cx);
        for (int i = -50; i <= 50; ++i) {
            POINT p{i * 37, i * -53}, q = p;
            if (shrinking) {
                DPtoLP(dc, &q, 1);
                LPtoDP(dc, &q, 1);
            } else {
                LPtoDP(dc, &q, 1);
                DPtoLP(dc, &q, 1);
            }
            EXPECT_EQ(q.x, p.x) << i;
            EXPECT_EQ(q.y, p.y) << i;
        }
        DeleteDC(dc);
    }
}

TEST(Mapping, FixedModesScaleByTheDevicesDpiWithYUp) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Different resolutions for x and y make a mix-up of the axes show.
    platform::LookupDc(dc)->Caps().Set(LOGPIXELSX, 100);
    platform::LookupDc(dc)->Caps().Set(LOGPIXELSY, 200);
    struct Mode {
        int mode;
        int unitsPerInch;
    };
    for (Mode m : {Mode{MM_LOMETRIC, 254}, Mode{MM_HIMETRIC, 2540}, Mode{MM_LOENGLISH, 100},
                   Mode{MM_HIENGLISH, 1000}, Mode{MM_TWIPS, 1440}}) {
        SetMapMode(dc, m.mode);
        // One inch in the mode's own units must come out as the dots per inch, negative in y
        // because these modes count upwards.
        POINT p = ToDevice(dc, m.unitsPerInch, m.unitsPerInch);
        EXPECT_EQ(p.x, 100) << m.mode;
        EXPECT_EQ(p.y, -200) << m.mode;
    }
    DeleteDC(dc);
}

TEST(Mapping, IsotropicKeepsTheAspect) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    // The request scales x by 4 and y by 2. The smaller factor wins on both axes, so the width
    // drops to 200 while the height keeps its size and sign.
    SetViewportExtEx(dc, 400, -200, nullptr);
    SIZE v{};
    GetViewportExtEx(dc, &v);
    EXPECT_EQ(v.cx, 200);
    EXPECT_EQ(v.cy, -200);
    DeleteDC(dc);
}

TEST(Mapping, PenWidthScalesWithXAndRectanglesNormaliseAfterMapping) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(20, 20, 1, 32, nullptr);
    SelectObject(dc, bm);
    RECT white{0, 0, 20, 20};
    // Painted while the mapping is still one to one, so all 20 by 20 pixels become white.
    FillRect(dc, &white, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 2, -2, nullptr);
    SetViewportOrgEx(dc, 0, 20, nullptr);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 1, 1, 4, 3);            // device [2, 8) x [14, 18), without a pen one less
    HPEN pen = CreatePen(PS_SOLID, 2, 0); // 4 device pixels
    SelectObject(dc, pen);
    MoveToEx(dc, 5, 8, nullptr); // device (10, 4)
    LineTo(dc, 8, 8);
    // Pixels are read back in device coordinates. Text mode drops the extents but keeps the
    // origins, so the viewport origin has to be reset as well.
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    // The line is centred on device row 4 and 4 pixels wide, so it covers rows 2 to 5.
    for (int y = 0; y < 8; ++y) EXPECT_EQ(GetPixel(dc, 13, y) == 0, y >= 2 && y < 6) << y;
    EXPECT_EQ(GetPixel(dc, 2, 14), 0u);
    EXPECT_EQ(GetPixel(dc, 6, 16), 0u);
    EXPECT_EQ(GetPixel(dc, 7, 16), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 6, 17), RGB(255, 255, 255));
    // The context goes first because the bitmap and the pen are still selected into it.
    DeleteDC(dc);
    DeleteObject(bm);
    DeleteObject(pen);
}

} // namespace
