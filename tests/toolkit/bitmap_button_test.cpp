// Bitmap buttons: the pressed face, drag-out and drop, the disabled mask, the selection outline
// and the reserved faces.
#include "toolkit_test_support.h"

#include "toolkit/bitmap_button.h"
#include "toolkit/toolkit_settings.h"

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// Puts bitmap buttons on a probe window, then checks sampled pixels and the messages the parent
// received. Make creates a 28-pixel button and pumps messages, so the button is painted before a
// test reads it. Sample points follow the layers: the frame lies on pixels 0 and 27, the bevel on
// 1 and 26, and the 24-pixel face starts at (0, 0) beneath them, leaving background towards the
// lower right.
constexpr COLORREF kFaceBlue = RGB(0, 0, 255);
constexpr COLORREF kFaceRed = RGB(255, 0, 0);

class BitmapButtonTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The settings are shared by the whole process, so each test starts again from the
        // defaults.
        GetToolkitSettings() = ToolkitSettings{};
        main = MakeTop("main");
        main->style = WS_POPUP | WS_VISIBLE;
        main->watch = {WM_COMMAND, MsgBButtonDragOut, MsgBButtonDragDrop, MsgBButtonPainted,
                       WM_LBUTTONDOWN};
        ASSERT_EQ(main->Create(), 0);
    }
    void TearDown() override {
        main->Destroy();
        ToolkitTest::TearDown();
    }
    XLibBButton* Make(std::int16_t flags, int id = 7, int left = 20, int top = 20) {
        auto* b = new XLibBButton(main, "Text", id, left, top, 28, 28, flags, kFaceBitmap,
                                  kOtherFaceBitmap);
        EXPECT_EQ(b->Create(), 0);
        Pump();
        return b;
    }
    ProbeWindow* main = nullptr;
};

TEST_F(BitmapButtonTest, APressShowsTheDownFaceShiftedAndTheReleaseSendsTheCommand) {
    XLibBButton* b = Make(0x2A);
    pt::PixelImage up = Pixels(b->hwnd);
    EXPECT_EQ(up.ColorAt(0, 0), kWhite) << "raised frame";
    EXPECT_EQ(up.ColorAt(27, 27), kBlack);
    EXPECT_EQ(up.ColorAt(1, 1), kGrey) << "bevel over the face";
    EXPECT_EQ(up.ColorAt(26, 26), kDarkGrey);
    EXPECT_EQ(up.ColorAt(5, 5), kFaceRed) << "the up face at (0, 0)";
    EXPECT_EQ(up.ColorAt(20, 20), kFaceBlue);
    EXPECT_EQ(up.ColorAt(25, 25), kGrey) << "background beyond the 24-pixel face";

    POINT in = Screen(b->hwnd, 14, 14);
    pt::MoveMouse(in.x, in.y);
    pt::PressButton(in.x, in.y);
    Pump();
    // Checked between press and release, because the release raises the button again.
    EXPECT_EQ(b->GetState(), kButtonDown);
    pt::PixelImage down = Pixels(b->hwnd);
    EXPECT_EQ(down.ColorAt(0, 0), kBlack);
    EXPECT_EQ(down.ColorAt(1, 1), kDarkGrey);
    EXPECT_EQ(down.ColorAt(10, 10), RGB(0, 255, 0)) << "the down face";
    pt::ReleaseButton(in.x, in.y);
    Pump();
    ASSERT_EQ(main->Got(WM_COMMAND).size(), 1u);
    // The command's lParam packs the button's handle with WM_LBUTTONUP, the event that triggered
    // it.
    EXPECT_EQ(main->Got(WM_COMMAND)[0].lParam, ControlHandleParam(WM_LBUTTONUP, b->hwnd));
}

TEST_F(BitmapButtonTest, TheFaceShiftsByTwoPixelsWhenPressedUnlessItMayNot) {
    for (std::int16_t flags : {std::int16_t(0x2A), std::int16_t(0x2A | kBButtonNoShift)}) {
        // No down bitmap is given, so the pressed state reuses the up face and a shift shows in
        // its pixels.
        auto* b = new XLibBButton(main, "", 7, 20, 20, 28, 28, flags, kFaceBitmap, 0);
        ASSERT_EQ(b->Create(), 0);
        Pump();
        EXPECT_EQ(Pixels(b->hwnd).ColorAt(13, 13), kFaceBlue);
        b->Draw(kButtonDown);
        const bool shifts = !(flags & kBButtonNoShift);
        // The face is red at its pixel (11, 11) and blue at (13, 13). Shifted by two, button pixel
        // (13, 13) shows face pixel (11, 11) and turns red; unshifted it stays blue.
        EXPECT_EQ(Pixels(b->hwnd).ColorAt(13, 13), shifts ? kFaceRed : kFaceBlue) << flags;
        EXPECT_EQ(Pixels(b->hwnd).ColorAt(2, 2), kFaceRed);
        // The next button takes the same place and id, so this one has to go first.
        b->Destroy();
    }
}

TEST_F(BitmapButtonTest, DraggingOutThenReleasingSendsDragOutAndDropButNoCommand) {
    XLibBButton* b = Make(0x2A);
    POINT in = Screen(b->hwnd, 14, 14);
    POINT out = Screen(b->hwnd, 100, 40);
    pt::MoveMouse(in.x, in.y);
    pt::PressButton(in.x, in.y);
    pt::MoveMouse(out.x, out.y);
    // A second move while already outside must not send another drag-out message.
    pt::MoveMouse(out.x + 5, out.y);
    pt::ReleaseButton(out.x + 5, out.y);
    Pump();
    ASSERT_EQ(main->Got(MsgBButtonDragOut).size(), 1u);
    EXPECT_EQ(main->Got(MsgBButtonDragOut)[0].wParam, 7u);
    // The position is where the pointer first left, in the button's own coordinates: 100, not the
    // 105 of the later move.
    EXPECT_EQ(GET_X_LPARAM(main->Got(MsgBButtonDragOut)[0].lParam), 100);
    ASSERT_EQ(main->Got(MsgBButtonDragDrop).size(), 1u);
    EXPECT_EQ(main->Got(MsgBButtonDragDrop)[0].lParam, ControlHandleParam(WM_LBUTTONUP, b->hwnd));
    EXPECT_TRUE(main->Got(WM_COMMAND).empty());
    EXPECT_EQ(b->GetState(), kButtonUp);
    // The button must let go of the mouse after a drop, or later input would still go to it.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(BitmapButtonTest, ADisabledBitmapButtonIsMaskedGreyAndIgnoresInput) {
    XLibBButton* b = Make(0x2A);
    b->SetDisabled(true);
    pt::PixelImage image = Pixels(b->hwnd);
    // Masking with 192 turns a channel of 255 into 192 and leaves 0 at 0, so pure red becomes
    // (192, 0, 0).
    EXPECT_EQ(image.ColorAt(5, 5), RGB(192, 0, 0)) << "red masked with light grey";
    EXPECT_EQ(image.ColorAt(20, 20), RGB(0, 0, 192));
    EXPECT_EQ(image.ColorAt(25, 25), kGrey) << "white masked with light grey";
    ClickAt(b->hwnd, 14, 14);
    // The space key is tried as well as the mouse, since either could press an enabled button.
    SetFocus(b->hwnd);
    pt::PressKey(VK_SPACE);
    Pump();
    EXPECT_TRUE(main->Got(WM_COMMAND).empty());
    b->SetDisabled(false);
    EXPECT_EQ(Pixels(b->hwnd).ColorAt(5, 5), kFaceRed);
    ClickAt(b->hwnd, 14, 14);
    // Exactly one command also shows that the input sent while disabled was not kept for later.
    EXPECT_EQ(main->Got(WM_COMMAND).size(), 1u);
}

TEST_F(BitmapButtonTest, ANonPushButtonReportsPressAndRelease) {
    // These flags are 0x2A without the bit 0x08, which makes this a non-push button. It reports
    // the press as WM_LBUTTONDOWN and the release as WM_COMMAND, both with -1 in place of a
    // handle.
    XLibBButton* b = Make(0x22);
    ClickAt(b->hwnd, 14, 14);
    ASSERT_EQ(main->Got(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(main->Got(WM_LBUTTONDOWN)[0].lParam, -1);
    ASSERT_EQ(main->Got(WM_COMMAND).size(), 1u);
    EXPECT_EQ(main->Got(WM_COMMAND)[0].lParam, -1);
    EXPECT_EQ(Pixels(b->hwnd).ColorAt(0, 0), kBlack) << "a plain frame in the pen colour";
}

TEST_F(BitmapButtonTest, TheSelectionOutlineIsDrawnOnTheParent) {
    XLibBButton* b = Make(0x2A | kBButtonSelected, 7, 40, 40);
    pt::PixelImage image = Pixels(main->hwnd);
    // The button covers pixels 40 to 67 of the parent, so an outline just outside it runs through
    // 39 and 68; pixel 38 must stay clear, as the line is one pixel thick.
    EXPECT_EQ(image.ColorAt(39, 39), kBlack);
    EXPECT_EQ(image.ColorAt(68, 68), kBlack);
    EXPECT_EQ(image.ColorAt(50, 39), kBlack);
    EXPECT_NE(image.ColorAt(38, 38), kBlack);
    (void)b;
}

TEST_F(BitmapButtonTest, ATextFaceAndAnOwnerDrawnFace) {
    XLibBButton* text = Make(kBButtonText | kBButtonPush | kBButtonFrame, 8);
    EXPECT_EQ(text->textStyle, 18);
    bool ink = false;
    pt::PixelImage image = Pixels(text->hwnd);
    // Glyph shapes depend on the font, so any black pixel counts as text; the range 3 to 24 keeps
    // clear of the frame and bevel.
    for (int y = 3; y < 25; ++y)
        for (int x = 3; x < 25; ++x) ink |= image.ColorAt(x, y) == kBlack;
    EXPECT_TRUE(ink);
    XLibBButton* owner = Make(kBButtonOwnerDraw | kBButtonFrame, 9, 80, 20);
    ASSERT_FALSE(main->Got(MsgBButtonPainted).empty());
    // The parent is asked to paint the face and finds the button through the handle packed with
    // WM_PAINT; the latest request is used, as there may be several.
    EXPECT_EQ(main->Got(MsgBButtonPainted).back().lParam,
              ControlHandleParam(WM_PAINT, owner->hwnd));
    EXPECT_EQ(owner->style & WS_TABSTOP, 0u);
}

TEST_F(BitmapButtonTest, ReservedIdsGetTheirFacesAndHints) {
    // These buttons are never created as windows: the constructor alone settles flags, faces, hint
    // and text style.
    auto* ok = new XLibBButton(main, "", IdOk, 0, 0, 28, 28, kBButtonBitmap, 0, 0);
    EXPECT_EQ(ok->flags & 0x2A, 0x2A);
    EXPECT_NE(ok->upBitmap, nullptr);
    // Without a down bitmap both states share one face.
    EXPECT_EQ(ok->upBitmap, ok->downBitmap);
    EXPECT_STREQ(ok->hint, "Ok...  Accept changes and Close.");
    auto* cancel = new XLibBButton(main, "", IdCancel, 0, 0, 28, 28, 0, 0, 0);
    EXPECT_EQ(cancel->flags, 0x2000) << "no face without the bitmap flag, the hint all the same";
    EXPECT_EQ(cancel->upBitmap, nullptr);
    auto* right = new XLibBButton(main, "", 3, 0, 0, 28, 28, kBButtonRight | kBButtonCentred, 0, 0);
    EXPECT_EQ(right->textStyle, 66);
}

} // namespace
