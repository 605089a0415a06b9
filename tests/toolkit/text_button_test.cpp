// Text buttons driven by injected input: clicks, drags away, Space, labels, the disabled state,
// the reserved ids, long texts and the pictures of the frames and bevels.
#include "toolkit_test_support.h"

#include "toolkit/text_button.h"
#include "toolkit/toolkit_settings.h"

#include <string>

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// Operates text buttons through injected mouse and key input and checks their state, the messages
// the parent receives and single pixels of their picture. Make creates a button of 80 x 26 on the
// probe window and pumps until it is painted, so the pixel positions in the drawing tests follow
// from that size. Some tests only construct a button without creating its window, which is enough
// to read what the constructor derives from the flags and the id. State changes made directly on a
// button need a Draw before its pixels are read.
class TextButtonTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        GetToolkitSettings() = ToolkitSettings{};
        main = MakeTop("main");
        main->style = WS_POPUP | WS_VISIBLE;
        main->watch = {WM_COMMAND, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MOUSEMOVE,
                       WM_KEYDOWN, MsgOwnerDraw,   MsgPopupClosed};
        ASSERT_EQ(main->Create(), 0);
    }
    void TearDown() override {
        main->Destroy();
        ToolkitTest::TearDown();
    }
    XLibTButton* Make(std::int16_t flags, int id = 7, const char* text = "Push") {
        auto* b = new XLibTButton(main, text, id, 20, 20, 80, 26, flags, 0, 0, 0);
        EXPECT_EQ(b->Create(), 0);
        Pump();
        return b;
    }
    std::vector<Received> Commands() const { return main->Got(WM_COMMAND); }

    ProbeWindow* main = nullptr;
};

TEST_F(TextButtonTest, AClickSendsOneCommandWithTheReleaseCode) {
    XLibTButton* b = Make(kTButtonPush | kTButtonFrame);
    ClickAt(b->hwnd, 40, 13);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].wParam, 7u);
    // The parameter joins the message that completed the click with the button's handle, so the
    // parent can tell a mouse click from the Space key, which reports WM_KEYUP.
    EXPECT_EQ(Commands()[0].lParam, ControlHandleParam(WM_LBUTTONUP, b->hwnd));
    EXPECT_EQ(b->state, kButtonUp);
    // The mouse must be free again after the release, or later input would still go to this
    // button.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TextButtonTest, APressDraggedAwayIsCancelled) {
    XLibTButton* b = Make(kTButtonPush | kTButtonFrame);
    POINT in = Screen(b->hwnd, 40, 13);
    // Client x 200 is far right of the 80 pixel width, yet the button still gets this move because
    // it took the mouse on the press.
    POINT out = Screen(b->hwnd, 200, 13);
    pt::MoveMouse(in.x, in.y);
    pt::PressButton(in.x, in.y);
    Pump();
    EXPECT_EQ(b->state, kButtonDown);
    pt::MoveMouse(out.x, out.y);
    Pump();
    // The button comes up as soon as the cursor leaves, before the release, and it is this state
    // that makes the release send nothing.
    EXPECT_EQ(b->state, kButtonUp);
    pt::ReleaseButton(out.x, out.y);
    Pump();
    EXPECT_TRUE(Commands().empty());
    // Mouse moves reach the parent with the button's id in wParam.
    ASSERT_FALSE(main->Got(WM_MOUSEMOVE).empty());
    // The id replaces the key flags that Windows puts into wParam of a mouse move.
    EXPECT_EQ(main->Got(WM_MOUSEMOVE).back().wParam, 7u);
}

TEST_F(TextButtonTest, SpaceDownPressesAndSpaceUpSendsTheCommand) {
    XLibTButton* b = Make(kTButtonPush | kTButtonFrame);
    SetFocus(b->hwnd);
    pt::KeyDown(VK_SPACE);
    Pump();
    EXPECT_EQ(b->state, kButtonDown);
    EXPECT_FALSE(main->Got(WM_KEYDOWN).empty()) << "the key goes on to the parent";
    pt::KeyUp(VK_SPACE);
    Pump();
    ASSERT_EQ(Commands().size(), 1u);
    // The press alone sends nothing; the command comes with the key's release.
    EXPECT_EQ(Commands()[0].lParam, ControlHandleParam(WM_KEYUP, b->hwnd));
}

TEST_F(TextButtonTest, TwoQuickClicksAreTwoCommands) {
    XLibTButton* b = Make(kTButtonPush | kTButtonFrame);
    ClickAt(b->hwnd, 40, 13);
    // A second press this soon can arrive as WM_LBUTTONDBLCLK instead of WM_LBUTTONDOWN, depending
    // on the window class, and still has to count as a press.
    ClickAt(b->hwnd, 40, 13);
    EXPECT_EQ(Commands().size(), 2u);
}

TEST_F(TextButtonTest, ALabelReportsClicksWithMinusOne) {
    // Flags of 0 and an ordinary id make a label, which takes no part in the tab order but still
    // reports clicks.
    XLibTButton* label = Make(0, 8, "Label");
    ClickAt(label->hwnd, 10, 10);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].lParam, -1);
    ASSERT_EQ(main->Got(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(main->Got(WM_LBUTTONDOWN)[0].wParam, 8u);
    EXPECT_EQ(main->Got(WM_LBUTTONDOWN)[0].lParam, -1);
    POINT p = Screen(label->hwnd, 10, 10);
    pt::Click(p.x, p.y, platform::MouseButton::Right);
    Pump();
    ASSERT_EQ(main->Got(WM_RBUTTONDOWN).size(), 1u);
    EXPECT_EQ(main->Got(WM_RBUTTONDOWN)[0].lParam, -1);
    EXPECT_EQ(label->style & WS_TABSTOP, 0u);
}

TEST_F(TextButtonTest, ADisabledButtonIgnoresClicksAndKeysAndGreysItsText) {
    XLibTButton* b = Make(kTButtonPush | kTButtonFrame, 7, "WWWW");
    b->state |= kButtonDisabled;
    // Setting the state bit does not repaint, so the grey text has to be drawn explicitly.
    b->Draw(-1);
    ClickAt(b->hwnd, 40, 13);
    SetFocus(b->hwnd);
    pt::PressKey(VK_SPACE);
    Pump();
    EXPECT_TRUE(Commands().empty());
    pt::PixelImage image = Pixels(b->hwnd);
    bool grey = false, black = false;
    // The scan keeps to x 6 to 73 and y 4 to 21, inside the frame, whose right and bottom edges
    // are black and would otherwise be taken for black text.
    for (int y = 4; y < 22; ++y)
        for (int x = 6; x < 74; ++x) {
            grey |= image.ColorAt(x, y) == kDarkGrey;
            black |= image.ColorAt(x, y) == kBlack;
        }
    EXPECT_TRUE(grey);
    EXPECT_FALSE(black);
}

TEST_F(TextButtonTest, ReservedIdsArePushButtonsWithTheirHints) {
    // No flags are passed here: the reserved id alone makes it a framed push button, puts it into
    // the tab order and gives it a hint.
    XLibTButton* cancel = Make(0, IdCancel, "Cancel");
    EXPECT_EQ(cancel->flags & (kTButtonPush | kTButtonFrame), kTButtonPush | kTButtonFrame);
    EXPECT_NE(cancel->style & WS_TABSTOP, 0u);
    EXPECT_STREQ(cancel->hint, "Cancel...  Discard changes and Close.");
    EXPECT_EQ(cancel->textStyle & kTextCentred, 0) << "centred only when asked";
    auto* ok = new XLibTButton(main, "OK", IdOk, 0, 0, 60, 20, kTButtonCentred, 0, 0, 0);
    EXPECT_NE(ok->textStyle & kTextCentred, 0);
    EXPECT_STREQ(ok->hint, "Ok...  Accept changes and Close.");
    auto* hints = new XLibTButton(main, "?", IdHints, 0, 0, 60, 20, 0, 0, 0, 0);
    EXPECT_STREQ(hints->hint, "Help...  Enables/Disables Floating Hints.");
    EXPECT_NE(hints->flags & kTButtonHasHint, 0);
}

TEST_F(TextButtonTest, TextStyleTakesTheAlignmentFlags) {
    const struct {
        std::int16_t flags;
        std::int16_t style;
    } cases[] = {
        {kTButtonWrap, 0x100}, {kTButtonLeft, 0x10}, {kTButtonCentred, 0x20},
        {kTButtonRight, 0x40}, {0x8 | 0x200, 0x20},
    };
    for (const auto& c : cases) {
        auto* b = new XLibTButton(main, "", 1, 0, 0, 10, 10, c.flags, 0, 2, 0);
        // The style passed in, 2, is kept and the alignment bit is added, so kTButtonLeft gives 2
        // | 0x10 = 0x12. In the last case the flags 0x208 add just 0x20.
        EXPECT_EQ(b->textStyle, 2 | c.style) << c.flags;
    }
    auto* owner = new XLibTButton(main, "", 1, 0, 0, 10, 10, 0x8 | 0x4, 0, 0, 0);
    EXPECT_EQ(owner->style & WS_TABSTOP, 0u);
}

TEST_F(TextButtonTest, ALongTextGetsItsOwnBlockAndIsDrawnWhole) {
    const std::string longText(63, 'l');
    XLibTButton* b = Make(0, 9, longText.c_str());
    EXPECT_EQ(std::string(b->GetText()), longText);
    // title is a buffer inside the button for short texts. A longer one is kept elsewhere, and the
    // short text set next moves back into title, so code must use GetText and not read title
    // directly.
    EXPECT_NE(b->GetText(), b->title);
    b->SetText("short");
    EXPECT_EQ(b->GetText(), b->title);
    EXPECT_STREQ(b->GetText(), "short");
    b->SetText(longText.c_str());
    // The argument points into the button's own text block. SetText has to notice this before it
    // releases or overwrites the block, or it would copy from memory it has just given up.
    b->SetText(b->GetText()); // the same text again only repaints
    EXPECT_EQ(std::string(b->GetText()), longText);
    // Exactly large enough for 63 characters and the terminator; a longer sample text would be
    // cut.
    char windowText[64] = {};
    GetWindowTextA(b->hwnd, windowText, sizeof windowText);
    EXPECT_STREQ(windowText, std::string(63, 'l').c_str()) << "the window text stays";
}

TEST_F(TextButtonTest, PushButtonsAreRaisedUpAndPressedDown) {
    XLibTButton* b = Make(kTButtonPush | kTButtonFrame);
    pt::PixelImage up = Pixels(b->hwnd);
    EXPECT_EQ(up.ColorAt(0, 0), kWhite) << "frame: 5 on the left and top";
    // Where the edges meet, the black bottom and right lines win: the corners at the bottom left
    // and top right are both black.
    EXPECT_EQ(up.ColorAt(0, 25), kBlack) << "1 on the bottom and right";
    EXPECT_EQ(up.ColorAt(79, 0), kBlack);
    EXPECT_EQ(up.ColorAt(1, 1), kGrey) << "bevel: 3 on the left and top";
    EXPECT_EQ(up.ColorAt(78, 24), kDarkGrey) << "2 on the bottom and right";
    POINT in = Screen(b->hwnd, 40, 13);
    pt::MoveMouse(in.x, in.y);
    pt::PressButton(in.x, in.y);
    Pump();
    pt::PixelImage down = Pixels(b->hwnd);
    // Pressing swaps the two colours of the frame and likewise those of the bevel, which makes the
    // button look sunken.
    EXPECT_EQ(down.ColorAt(0, 0), kBlack);
    EXPECT_EQ(down.ColorAt(79, 25), kWhite);
    EXPECT_EQ(down.ColorAt(1, 1), kDarkGrey);
    EXPECT_EQ(down.ColorAt(78, 24), kGrey);
    pt::ReleaseButton(in.x, in.y);
    Pump();
}

TEST_F(TextButtonTest, SettingTheTextKeepsTheBevels) {
    XLibTButton* b = Make(kTButtonSunkenFrame | kTButtonFrame | kTButtonRaised, 9, "Panel");
    // Samples the three nested edges at their top left and bottom right corners, and the innermost
    // one also halfway along its right and bottom sides, where a text background painted too wide
    // would wipe it out.
    auto edges = [&] {
        pt::PixelImage image = Pixels(b->hwnd);
        return std::vector<COLORREF>{image.ColorAt(0, 0),   image.ColorAt(79, 25),
                                     image.ColorAt(1, 1),   image.ColorAt(78, 24),
                                     image.ColorAt(2, 2),   image.ColorAt(77, 23),
                                     image.ColorAt(77, 10), image.ColorAt(40, 23)};
    };
    const std::vector<COLORREF> before = edges();
    EXPECT_EQ(before, (std::vector<COLORREF>{kDarkGrey, kWhite, kBlack, kBlack, kWhite, kDarkGrey,
                                             kDarkGrey, kDarkGrey}));
    b->SetText("Another text");
    EXPECT_EQ(edges(), before);
}

TEST_F(TextButtonTest, AnOwnerDrawnButtonAsksItsParentAfterEachPaint) {
    XLibTButton* b = Make(kTButtonOwnerDraw | kTButtonFrame, 11, "");
    // Make has already pumped the first paint, so the request is in the record without further
    // action.
    ASSERT_FALSE(main->Got(MsgOwnerDraw).empty());
    EXPECT_EQ(main->Got(MsgOwnerDraw)[0].wParam, 11u);
    // The request carries the button's handle along with WM_PAINT, which tells the parent where to
    // draw.
    EXPECT_EQ(main->Got(MsgOwnerDraw)[0].lParam, ControlHandleParam(WM_PAINT, b->hwnd));
}

TEST_F(TextButtonTest, ColoursChangeOnlyForPositiveValues) {
    XLibTButton* b = Make(0, 9, "x");
    EXPECT_EQ(b->backgroundColor, 3);
    EXPECT_EQ(b->textColor, 1);
    // The arguments are background, text style and text colour. Zero and negative values mean
    // keep, so this call changes the background alone and the next one the other two.
    b->SetColors(5, 0, -1);
    EXPECT_EQ(b->backgroundColor, 5);
    EXPECT_EQ(b->textColor, 1);
    b->SetColors(0, 2, 10);
    EXPECT_EQ(b->backgroundColor, 5);
    EXPECT_EQ(b->textStyle, 2);
    EXPECT_EQ(b->textColor, 10);
    // An empty hint removes the hint flag, while a null pointer, as below, leaves the present hint
    // in place.
    b->SetHint("");
    EXPECT_EQ(b->flags & kTButtonHasHint, 0);
    b->SetHint("hint");
    b->SetHint(nullptr);
    EXPECT_STREQ(b->hint, "hint");
}

} // namespace
