// Our own move and size loop for floating bars, and cursors.
#include "wm_test_support.h"

#include "platform/kernel/resource_table.h"

using namespace wmtest;
namespace pt = platform::testing;

namespace {

// Drags a floating bar with scripted mouse and key input and checks where it ends up, then checks
// cursors, icons and bitmaps loaded from a resource table. The bar's handler steers the move and
// size loop through its answers: the hit test picks moving or sizing, and the position-changing
// message snaps the width. Input for a whole drag is queued first, and Pump then runs the loop,
// which takes the moves until the button is released or Esc is pressed.
class MoveSize : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        main = Top("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 640, 480});
        // A floating bar: its top strip is a caption, its right edge sizes it, steps of 24.
        bar = Top("bar", 0x86000000 | WS_VISIBLE, {100, 100, 196, 140}, main);
        Handlers()[bar] = [this](HWND h, UINT m, WPARAM, LPARAM l, LRESULT& r) {
            if (m == WM_NCHITTEST) {
                RECT wr;
                GetWindowRect(h, &wr);
                POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
                // Both the point and the rectangle are in screen coordinates. With the bar at 100
                // to 196, x = 194 hits the sizing edge (192 and up), (120, 104) the caption and
                // (150, 130) the client area. The edge is tested first, so it wins in the top
                // right corner.
                r = p.x >= wr.right - 4 ? HTRIGHT : p.y < wr.top + 10 ? HTCAPTION : HTCLIENT;
                return true;
            }
            if (m == WM_GETMINMAXINFO) {
                reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {24, 40};
                r = 0;
                return true;
            }
            if (m == WM_WINDOWPOSCHANGING) {
                auto* wp = reinterpret_cast<WINDOWPOS*>(l);
                // Rounds to the nearest multiple of 24: 142 becomes 154 / 24 = 6 steps, or 144.
                // With SWP_NOSIZE the width is to be ignored, so it is left alone.
                if (!(wp->flags & SWP_NOSIZE)) wp->cx = (wp->cx + 12) / 24 * 24;
                ++steps;
            }
            if (m == WM_ENTERSIZEMOVE || m == WM_EXITSIZEMOVE) loopMessages.push_back(m);
            // Returning false passes the message on, with the adjusted width in place, so the
            // normal handling still takes place.
            return false;
        };
        Pump();
    }
    RECT Rect() {
        RECT r;
        GetWindowRect(bar, &r);
        return r;
    }
    HWND main = nullptr;
    HWND bar = nullptr;
    int steps = 0;
    std::vector<UINT> loopMessages;
};

TEST_F(MoveSize, CaptionDragMovesTheBarStepByStep) {
    pt::MoveMouse(120, 104);
    pt::PressButton(120, 104);
    pt::MoveMouse(130, 114);
    pt::MoveMouse(160, 154);
    pt::ReleaseButton(160, 154);
    Pump();
    // The pointer went from (120, 104) to (160, 154), so the bar moves by 40 and 50 from (100,
    // 100).
    EXPECT_EQ(Rect().left, 140);
    EXPECT_EQ(Rect().top, 150);
    EXPECT_GE(steps, 2);
    EXPECT_EQ(loopMessages, (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MoveSize, EdgeDragSizesWithTheWindowsSnappingAndEscCancels) {
    pt::MoveMouse(194, 120);
    pt::PressButton(194, 120);
    pt::MoveMouse(240, 120);
    pt::ReleaseButton(240, 120);
    Pump();
    EXPECT_EQ(Rect().right - Rect().left, 144) << "96 + 46 snapped to whole buttons";
    EXPECT_EQ(Rect().left, 100);
    // The bar now ends at 244, so 242 falls into its four-pixel sizing edge.
    pt::MoveMouse(242, 120);
    pt::PressButton(242, 120);
    pt::MoveMouse(400, 120);
    // Without Esc the drag of 158 pixels would give 302, snapped to 312. The release that follows
    // finds the loop already over and must change nothing.
    pt::KeyDown(VK_ESCAPE);
    pt::KeyUp(VK_ESCAPE);
    pt::ReleaseButton(400, 120);
    Pump();
    EXPECT_EQ(Rect().right - Rect().left, 144) << "Esc puts it back";
}

TEST_F(MoveSize, SizingCursorsForEdgesAndTheClassCursorInside) {
    pt::MoveMouse(194, 120);
    Pump();
    EXPECT_EQ(pt::CurrentCursorId(), 32644) << "IDC_SIZEWE over the right edge";
    pt::MoveMouse(150, 130);
    Pump();
    EXPECT_EQ(pt::CurrentCursorId(), 32512) << "the class's arrow over the client";
    EXPECT_EQ(pt::Headless().Cursor().systemId, 32512);
}

TEST_F(MoveSize, ResourceCursorsIconsAndBitmaps) {
    // One bit per pixel makes 4 bytes for each 32-pixel row.
    static const std::uint8_t andMask[32 * 4] = {};
    static const std::uint8_t xorMask[32 * 4] = {};
    static const platform::CursorResource cursors[] = {{90, 32, 32, 16, 16, andMask, xorMask}};
    static const std::uint32_t iconPixels[32 * 32] = {};
    static const std::uint8_t iconMask[32 * 4] = {};
    static const platform::IconImageResource images[] = {{32, 32, iconPixels, iconMask}};
    static const platform::IconResource icons[] = {{1, images}};
    static const std::uint32_t facePixels[24 * 24] = {0x123456};
    static const platform::BitmapResource bitmaps[] = {{101, 24, 24, facePixels}};
    static const platform::ResourceModule module{{}, {}, bitmaps, cursors, icons};
    // The previous module is kept and registered again at the end, so that later tests do not find
    // these resources.
    const platform::ResourceModule* previous = platform::RegisterResourceModule(&module);
    HCURSOR cross = LoadCursorA(TestInstance(), MAKEINTRESOURCEA(90));
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(LoadCursorA(TestInstance(), MAKEINTRESOURCEA(91)), nullptr);
    HCURSOR before = SetCursor(cross);
    // SetCursor returns the cursor it replaces, which confirms that cross was the current one.
    EXPECT_EQ(SetCursor(LoadCursorA(nullptr, IDC_WAIT)), cross);
    EXPECT_EQ(pt::Headless().Cursor().systemId, 32514);
    SetCursor(cross);
    EXPECT_EQ(pt::Headless().Cursor().hotspotX, 16);
    // The old cursor goes back first, so that cross is no longer in use when it is destroyed.
    SetCursor(before);
    EXPECT_TRUE(DestroyCursor(cross));
    EXPECT_FALSE(DestroyCursor(cross));
    HICON icon = LoadIconA(TestInstance(), MAKEINTRESOURCEA(1));
    ASSERT_NE(icon, nullptr);
    HBITMAP face = LoadBitmapA(TestInstance(), MAKEINTRESOURCEA(101));
    ASSERT_NE(face, nullptr);
    BITMAP bm{};
    ASSERT_NE(GetObjectA(face, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, 24);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, face);
    // The table holds red in the high byte of 0x123456, while a COLORREF holds it in the low byte,
    // so loading has to swap the order.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x12, 0x34, 0x56));
    DrawIcon(dc, 0, 0, icon); // opaque black icon
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    // A bitmap still selected into a device context cannot be deleted, so it is taken out first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(face);
    EXPECT_TRUE(DestroyIcon(icon));
    platform::RegisterResourceModule(previous);
}

} // namespace
