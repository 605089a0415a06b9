/*
 * Tests the state a device context carries and the lifetime of the objects selected into it. The
 * tests change state through the Win32-style calls, save and restore it, and read it back through
 * the getters. Weak pointers show when a deleted object is really destroyed, which waits until no
 * DC and no saved state holds it. The last tests cover DCs that draw on a shared surface at an
 * offset and info DCs that have no pixels.
 */
#include "canvas.h"

#include "platform/gdi/region.h"

namespace {

using gditest::Canvas;

TEST(DeviceContext, NewDcHasTheDefaultState) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(dc), 0u);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetPolyFillMode(dc), ALTERNATE);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    SIZE ext{};
    GetWindowExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 1);
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    // 0 means that no clip region is set, which differs from an empty one.
    EXPECT_EQ(GetClipRgn(dc, r), 0);
    DeleteObject(r);
    DeleteDC(dc);
}

TEST(DeviceContext, SettersReturnThePreviousValueAndRejectBadOnes) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetROP2(dc, R2_NOTXORPEN), R2_COPYPEN);
    // Valid modes run from 1 to 16. A rejected value returns 0 and leaves the current mode in
    // place, as the getter confirms.
    EXPECT_EQ(SetROP2(dc, 0), 0);
    EXPECT_EQ(SetROP2(dc, 17), 0);
    EXPECT_EQ(GetROP2(dc), R2_NOTXORPEN);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // The background modes are 1 and 2, so 3 is refused.
    EXPECT_EQ(SetBkMode(dc, 3), 0);
    EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), 0u);
    EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
    EXPECT_EQ(SetPolyFillMode(dc, 0), 0);
    DeleteDC(dc);
    EXPECT_EQ(SetROP2(dc, R2_COPYPEN), 0) << "a deleted DC fails harmlessly";
    EXPECT_EQ(GetBkColor(dc), CLR_INVALID);
}

TEST(DeviceContext, SaveDcReturnsLevelsAndRestoreDcUnwinds) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    // Level 1 captures the untouched defaults; the pen, mode, mapping and clip changes come after
    // it.
    EXPECT_EQ(SaveDC(dc), 1);
    SelectObject(dc, red);
    SetROP2(dc, R2_XORPEN);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 10, 10, nullptr);
    IntersectClipRect(dc, 0, 0, 5, 5);
    EXPECT_EQ(SaveDC(dc), 2);
    SetBkColor(dc, RGB(9, 9, 9));
    EXPECT_EQ(SaveDC(dc), 3);
    SetBkMode(dc, TRANSPARENT);

    // -1 undoes the latest save, level 3, which was taken with the background colour already set
    // but the mode still opaque.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetBkColor(dc), RGB(9, 9, 9));
    EXPECT_TRUE(RestoreDC(dc, 1)); // level 1 and drops level 2
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, r), 0);
    // Restoring to level 1 uses up that level as well, so the stack is empty and numbering starts
    // again at 1.
    EXPECT_FALSE(RestoreDC(dc, -1)) << "nothing left to restore";
    EXPECT_FALSE(RestoreDC(dc, 1));
    EXPECT_EQ(SaveDC(dc), 1);
    // With one level saved, 2 names a level that does not exist and -2 reaches below the first.
    EXPECT_FALSE(RestoreDC(dc, 2));
    EXPECT_FALSE(RestoreDC(dc, -2));
    EXPECT_TRUE(RestoreDC(dc, -1));
    DeleteObject(r);
    DeleteObject(red);
    DeleteDC(dc);
}

TEST(DeviceContext, SaveDcNestsDeeply) {
    HDC dc = CreateCompatibleDC(nullptr);
    for (int i = 1; i <= 40; ++i) {
        // The colour is set before the save, so level i holds RGB(i, 0, 0) and unwinding must
        // return the colours in reverse.
        SetBkColor(dc, RGB(i, 0, 0));
        EXPECT_EQ(SaveDC(dc), i);
    }
    for (int i = 40; i >= 1; --i) {
        EXPECT_TRUE(RestoreDC(dc, -1));
        EXPECT_EQ(GetBkColor(dc), RGB(i, 0, 0));
    }
    DeleteDC(dc);
}

TEST(Objects, DeletingASelectedPenIsDeferredUntilDeselected) {
    Canvas canvas(4, 1);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    // A weak pointer sees whether the pen still exists without keeping it alive itself.
    std::weak_ptr<platform::GdiObject> watch = platform::LookupObject(red);
    HGDIOBJ old = SelectObject(canvas.dc(), red);
    // The call succeeds and the handle stops working at once, but the DC still holds the pen and
    // can draw with it.
    EXPECT_TRUE(DeleteObject(red));
    LOGPEN lp{};
    EXPECT_EQ(GetObjectA(red, sizeof lp, &lp), 0) << "the handle is gone";
    EXPECT_EQ(SelectObject(canvas.dc(), red), nullptr);
    EXPECT_FALSE(watch.expired()) << "still selected";
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    // LineTo leaves out its end point, so pixels 0 and 1 are drawn.
    LineTo(canvas.dc(), 2, 0);
    EXPECT_EQ(canvas.At(1, 0), RGB(255, 0, 0));
    // Deselecting drops the last hold on the pen, which destroys it.
    SelectObject(canvas.dc(), old);
    EXPECT_TRUE(watch.expired());
}

TEST(Objects, ObjectHeldBySavedStateSurvivesUntilRestore) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
    std::weak_ptr<platform::GdiObject> watch = platform::LookupObject(b);
    SelectObject(dc, b);
    SaveDC(dc);
    // From here the saved state is what holds the brush, once its handle is deleted.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    DeleteObject(b);
    EXPECT_FALSE(watch.expired());
    RestoreDC(dc, -1);
    EXPECT_FALSE(watch.expired()) << "selected again by the restore";
    // The restore used up the saved state, so replacing the brush in the DC releases it for good.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(watch.expired());
    DeleteDC(dc);
}

TEST(Objects, StockObjectsSurviveDeleteObject) {
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    // Deleting a stock object reports success but has no effect, so code that deletes whatever it
    // selected keeps working.
    EXPECT_TRUE(DeleteObject(white));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObjectA(white, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));
    LOGBRUSH gray{};
    GetObjectA(GetStockObject(LTGRAY_BRUSH), sizeof gray, &gray);
    EXPECT_EQ(gray.lbColor, RGB(192, 192, 192));
    EXPECT_EQ(GetStockObject(99), nullptr);
    EXPECT_EQ(GetObjectType(GetStockObject(NULL_PEN)), DWORD(OBJ_PEN));
}

TEST(Objects, HandlesAreNeverReused) {
    HPEN a = CreatePen(PS_SOLID, 1, 0);
    DeleteObject(a);
    HPEN b = CreatePen(PS_SOLID, 1, 0);
    // A new object must not get an old handle's value, or a stale handle would reach the wrong
    // object.
    EXPECT_NE(a, b);
    EXPECT_FALSE(DeleteObject(a));
    DeleteObject(b);
}

TEST(Objects, GetObjectDescribesPensBrushesAndBitmaps) {
    HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    LOGPEN lp{};
    // A null buffer asks for the size needed.
    EXPECT_EQ(GetObjectA(pen, 0, nullptr), int(sizeof lp));
    EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_DASH));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    // 17 is not a pen style, so no pen is made.
    EXPECT_EQ(CreatePen(17, 1, 0), nullptr);
    DeleteObject(pen);

    HBITMAP colour = CreateBitmap(30, 7, 1, 32, nullptr);
    BITMAP bm{};
    EXPECT_EQ(GetObjectA(colour, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 30);
    EXPECT_EQ(bm.bmHeight, 7);
    // Created with 32 bits but reported as 24, so the row size follows from 3 bytes per pixel: 30
    // * 3 = 90, already even.
    EXPECT_EQ(bm.bmBitsPixel, 24);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmWidthBytes, 90);
    EXPECT_EQ(bm.bmBits, nullptr);
    HBITMAP mono = CreateBitmap(17, 3, 1, 1, nullptr);
    GetObjectA(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // 17 bits need 3 bytes, rounded up to an even 4.
    EXPECT_EQ(bm.bmWidthBytes, 4);
    DeleteObject(colour);
    DeleteObject(mono);
}

TEST(Bitmaps, ABitmapIsSelectedIntoOneDcAtATime) {
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ oldA = SelectObject(a, bm);
    EXPECT_NE(oldA, nullptr);
    // The second DC is refused while the first holds the bitmap; putting the old bitmap back into
    // the first frees it.
    EXPECT_EQ(SelectObject(b, bm), nullptr);
    SelectObject(a, oldA);
    EXPECT_NE(SelectObject(b, bm), nullptr);
    DeleteDC(b);
    EXPECT_NE(SelectObject(a, bm), nullptr) << "freed when its DC was deleted";
    DeleteDC(a);
    DeleteObject(bm);
}

TEST(Bitmaps, CompatibleBitmapOfFreshMemoryDcIsMono) {
    HDC dc = CreateCompatibleDC(nullptr);
    // A fresh memory DC holds a mono bitmap, so a bitmap made compatible with it is mono too. For
    // colour, the reference has to be a screen-like DC.
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 1);
    HBITMAP mono = CreateCompatibleBitmap(dc, 8, 8);
    BITMAP bm{};
    GetObjectA(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HDC screen = platform::CreateInfoDC();
    HBITMAP colour = CreateCompatibleBitmap(screen, 8, 8);
    GetObjectA(colour, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    SelectObject(dc, colour);
    // The depth follows the selected bitmap, so the same DC now answers 24.
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 24);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    // An unknown index gives 0.
    EXPECT_EQ(GetDeviceCaps(dc, 1234), 0);
    DeleteDC(dc);
    DeleteDC(screen);
    DeleteObject(mono);
    DeleteObject(colour);
}

TEST(Bitmaps, NewBitmapsAreBlackAndDrawingOnMonoGivesBlackOrWhite) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    SelectObject(dc, mono);
    EXPECT_EQ(GetPixel(dc, 0, 0), 0u);
    // Mono keeps no grays: the lighter one becomes white and the darker one black.
    SetPixel(dc, 0, 0, RGB(200, 200, 200));
    SetPixel(dc, 1, 0, RGB(100, 100, 100));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), 0u);
    DeleteDC(dc);
    DeleteObject(mono);
}

TEST(DeviceCaps, DpiIsSettablePerDevice) {
    HDC dc = CreateCompatibleDC(nullptr);
    platform::LookupDc(dc)->Caps().Set(LOGPIXELSX, 120);
    platform::LookupDc(dc)->Caps().Set(LOGPIXELSY, 144);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 120);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 144);
    HDC other = CreateCompatibleDC(dc);
    EXPECT_EQ(GetDeviceCaps(other, LOGPIXELSY), 144) << "compatible DCs take the reference's";
    DeleteDC(other);
    DeleteDC(dc);
}

TEST(SurfaceDc, DrawsAtItsOriginInsideTheSystemClipAndNotesWhatItTouched) {
    auto surface = std::make_shared<platform::Surface>(20, 10, false);
    surface->Fill(platform::kPixelWhite);
    // Tracking starts after the white fill, so that fill is not among the noted rectangles.
    surface->SetDirtyTracking(true);
    // A child area at (5, 2) whose right part (surface x >= 12) is covered.
    HDC dc = platform::CreateSurfaceDC(surface, {5, 2}, platform::Region::FromRect(5, 2, 12, 8));
    // In DC coordinates and far larger than the area, so the clip alone has to limit the fill.
    RECT all{0, 0, 100, 100};
    FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(surface->At(x, y) == 0, x >= 5 && x < 12 && y >= 2 && y < 8) << x << "," << y;
    std::vector<RECT> dirty = surface->TakeDirty();
    // What is noted is the clipped area in surface coordinates, not the 100 x 100 that was asked
    // for.
    ASSERT_EQ(dirty.size(), 1u);
    EXPECT_EQ(dirty[0].left, 5);
    EXPECT_EQ(dirty[0].top, 2);
    EXPECT_EQ(dirty[0].right, 12);
    EXPECT_EQ(dirty[0].bottom, 8);
    // Taking the list also empties it.
    EXPECT_TRUE(surface->TakeDirty().empty());
    EXPECT_EQ(GetPixel(dc, 0, 0), 0u);
    // DC x 7 is surface x 5 + 7 = 12, the first covered column, so it cannot be read.
    EXPECT_EQ(GetPixel(dc, 7, 0), CLR_INVALID);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    // The box is given relative to the origin: 12 - 5 = 7 and 8 - 2 = 6.
    EXPECT_EQ(box.right, 7);
    EXPECT_EQ(box.bottom, 6);
    DeleteDC(dc);
}

TEST(SurfaceDc, SurvivesItsBufferShrinking) {
    auto surface = std::make_shared<platform::Surface>(20, 20, false);
    HDC dc = platform::CreateSurfaceDC(surface, {0, 0}, platform::Region::FromRect(0, 0, 20, 20));
    // The DC's clip still spans 20 x 20, so drawing must also be limited to the surface's present
    // size, or it would write past the smaller buffer.
    surface->Resize(5, 5);
    RECT all{0, 0, 20, 20};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(surface->At(4, 4), platform::kPixelWhite);
    DeleteDC(dc);
}

TEST(InfoDc, DiscardsDrawingAndAnswersScreenMetrics) {
    HDC dc = platform::CreateInfoDC();
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 24);
    // Drawing reports success although there is nothing to draw on, while reading a pixel back
    // gives CLR_INVALID.
    EXPECT_TRUE(Rectangle(dc, 0, 0, 10, 10));
    EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID);
    DeleteDC(dc);
}

} // namespace
