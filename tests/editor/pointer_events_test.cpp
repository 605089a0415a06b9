// Pointer events from injected input in every wait mode, the key code table, what stays queued
// across a wait, the cursors chosen by tool and selection, and the crosshair.
#include "editor_test_support.h"

#include "editor/pointer_events.h"

#include <vector>

using namespace editor_test;

namespace {

// Feeds injected mouse and keyboard input to the pointer waits, then checks the event codes, key
// codes, cursors and crosshair that result. The Then... helpers queue input in a script; Wait
// plays it one step per poll while a wait is running, whereas Drain plays it all first and then
// reads the events one by one. The cursor tests build on the same fixture and put a made-up
// selection behind the selection seam. SetUp leaves the pointer at canvas position (50, 50), which
// later checks rely on.
class PointerTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        BuildWindows(600, 400);
        // The waits read the pointer and keep it inside the kernel's clip: the whole canvas.
        SetClipMode(nullptr, 4);
        ThenMoveNow(50, 50);
    }
    // Moves the pointer at once instead of through the script. Pump then handles the resulting
    // messages, so a test does not start with a stale move in its queue.
    void ThenMoveNow(int cx, int cy) {
        POINT p = Screen(cx, cy);
        platform::testing::MoveMouse(p.x, p.y);
        Pump();
    }
    // Runs one wait with the script feeding it; the event and where the pointer ended.
    struct Result {
        // The meaning of an event number depends on the wait mode. In key mode, event 0 with a
        // character set stands for typed text.
        int event;
        int x, y;
        char character;
    };
    // Feeds the whole script at once and collects the key-mode events until the input is used
    // up (each key ends a wait of its own, so no wait is left blocking).
    std::vector<Result> Drain(int flags) {
        while (!script.empty()) {
            auto step = std::move(script.front());
            // The step is taken off the script before it runs, so the queue is already consistent
            // while the step executes.
            script.pop_front();
            step();
        }
        std::vector<Result> out;
        MSG m;
        // PM_NOREMOVE only looks: the message stays queued for WaitPointerEvent to take. A
        // blocking wait is therefore entered only when something is there for it.
        while (PeekMessageA(&m, main->hwnd, WM_KEYFIRST, WM_MOUSELAST, PM_NOREMOVE)) {
            Result r{0, 50, 50, 0};
            r.event = WaitPointerEvent(&r.x, &r.y, &r.character, flags);
            out.push_back(r);
        }
        return out;
    }
    Result Wait(int flags) {
        // One step is played per poll, so the input arrives while the wait is already running, and
        // a press and its release are seen separately. Steps left over when the wait ends stay in
        // the script for the next call.
        platform::testing::SetPollHook([this](const platform::PollInfo&) {
            if (script.empty()) return;
            auto step = std::move(script.front());
            script.pop_front();
            step();
        });
        Result r{0, 50, 50, 0};
        r.event = WaitPointerEvent(&r.x, &r.y, &r.character, flags);
        // The hook holds this fixture's address, so it must not outlive the call.
        platform::testing::SetPollHook(nullptr);
        return r;
    }
};

TEST_F(PointerTest, DragModeReportsMovesWhileHeldAndTheRelease) {
    ThenPress(50, 50);
    ThenRelease(50, 50);
    EXPECT_EQ(Wait(kWaitDrag).event, 0); // the press alone changes nothing; the release ends
    ThenPress(50, 50);
    ThenMove(70, 65);
    // No release was scripted, so the button is still down and the move itself ends the wait with
    // event 1.
    const Result moved = Wait(kWaitDrag);
    EXPECT_EQ(moved.event, 1);
    EXPECT_EQ(moved.x, 70);
    EXPECT_EQ(moved.y, 65);
}

TEST_F(PointerTest, MoveOrClickModeTellsAMoveFromAClick) {
    ThenMove(80, 90);
    const Result moved = Wait(kWaitMoveOrClick);
    // The numbers are the other way round from drag mode: here 0 is a move and 1 a click, while a
    // drag reports 1 for a move and 0 for the release.
    EXPECT_EQ(moved.event, 0);
    EXPECT_EQ(moved.x, 80);
    ThenPress(50, 50);
    EXPECT_EQ(Wait(kWaitMoveOrClick).event, 1);
}

TEST_F(PointerTest, RightButtonAndEscapeEndEveryPointerMode) {
    for (int flags : {kWaitDrag, kWaitMoveOrClick}) {
        ThenPress(50, 50, platform::MouseButton::Right);
        EXPECT_EQ(Wait(flags).event, kEventRightButton) << flags;
        ThenKey(VK_ESCAPE);
        EXPECT_EQ(Wait(flags).event, kEventEscape) << flags;
    }
}

struct KeyCase {
    UINT vk;
    bool shift, ctrl;
    int event;
    char character;
};

TEST_F(PointerTest, KeyModeEventsTable) {
    // Ctrl+A gives 0xA041, the letter's code 0x41 with high bits added, and no character.
    // Shift+Esc has a code of its own instead of the plain Escape event.
    const KeyCase cases[] = {
        {VK_ESCAPE, false, false, kEventEscape, 0},
        {VK_RETURN, false, false, kEventEnter, 0},
        {VK_ESCAPE, true, false, 0x1008, 0},
        {VK_BACK, false, false, kEventBackspace, 0},
        {VK_F5, false, false, 0x50, 0},
        {VK_HOME, false, false, 0x0300, 0},
        {'A', false, false, 0, 'a'},
        {'A', true, false, 0, 'A'},
        {'A', false, true, 0xA041, 0},
        {VK_SPACE, false, false, 0, ' '},
    };
    for (const KeyCase& c : cases) {
        ThenKey(c.vk, c.shift, c.ctrl);
        const std::vector<Result> events = Drain(0);
        // One keystroke can give several events, since Shift reports itself before the key it
        // modifies. The expected one may therefore be anywhere in the list.
        bool found = false;
        for (const Result& r : events) {
            if (r.event == c.event && r.character == c.character) found = true;
            // A key with Ctrl never types its letter as well.
            if (c.ctrl) {
                EXPECT_EQ(r.character, 0) << "vk " << c.vk;
            }
        }
        EXPECT_TRUE(found) << "vk " << c.vk << " shift " << c.shift << " ctrl " << c.ctrl;
    }
}

TEST_F(PointerTest, ShiftAloneIsAnEventOfItsOwn) {
    ThenKey(VK_ESCAPE, true, false);
    const std::vector<Result> events = Drain(0);
    ASSERT_FALSE(events.empty());
    // Shift goes down before Escape, so its own event comes first.
    EXPECT_EQ(events.front().event, kEventShift);
}

TEST_F(PointerTest, TypedCharactersKeepTheirEightBits) {
    ThenType("\xE9");
    const std::vector<Result> events = Drain(0);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().event, 0);
    // Where char is signed, 0xE9 reads as -23, so the cast is needed for the comparison to hold.
    EXPECT_EQ(static_cast<unsigned char>(events.front().character), 0xE9);
}

TEST_F(PointerTest, ButtonsInKeyMode) {
    ThenPress(60, 60);
    // In key mode a left press has its own event code, not the 1 that move-or-click mode returns.
    EXPECT_EQ(Wait(0).event, kEventLeftButton);
    ThenPress(60, 60, platform::MouseButton::Right);
    EXPECT_EQ(Wait(kWaitCrosshair).event, kEventRightButton);
    ThenPress(60, 60, platform::MouseButton::Middle);
    EXPECT_EQ(Wait(0).event, kEventMiddleButton);
}

TEST_F(PointerTest, NoWaitReturnsAtOnceOnAnEmptyQueue) {
    // The script is empty, so without kWaitNoBlock no input would ever come to end these waits.
    EXPECT_EQ(Wait(kWaitDrag | kWaitNoBlock).event, 0);
    EXPECT_EQ(Wait(kWaitNoBlock).event, 0);
}

TEST_F(PointerTest, PaintsCloseAndOtherWindowsMessagesStayQueued) {
    InvalidateRect(canvas->hwnd, nullptr, TRUE);
    PostMessageA(main->hwnd, WM_CLOSE + 0x400, 7, 0); // a private notice of the main window
    ThenPress(50, 50);
    ThenRelease(50, 50);
    EXPECT_EQ(Wait(kWaitDrag).event, 0);
    RECT update{};
    // A pending update region shows that the wait did not paint the canvas on the test's behalf.
    EXPECT_TRUE(GetUpdateRect(canvas->hwnd, &update, FALSE));
    MSG msg;
    // The filter names just this message, so finding it proves that the wait neither handled nor
    // dropped it.
    EXPECT_TRUE(PeekMessageA(&msg, main->hwnd, WM_CLOSE + 0x400, WM_CLOSE + 0x400, PM_REMOVE));
}

TEST(KeyCodes, TableWithItsBounds) {
    EXPECT_EQ(KeyCodeForScan(1), kEventEscape);
    // Character keys give 0x8000 plus the upper-case character: Q is 0x51, so scan code 16 gives
    // 0x8051.
    EXPECT_EQ(KeyCodeForScan(16), 0x8000 | 'Q');
    EXPECT_EQ(KeyCodeForScan(40), 0x8000 | '"');
    EXPECT_EQ(KeyCodeForScan(41), 0x80FE);
    EXPECT_EQ(KeyCodeForScan(57), 0x8000 | ' ');
    EXPECT_EQ(KeyCodeForScan(68), 0xA0);
    EXPECT_EQ(KeyCodeForScan(88), 0xC0);
    EXPECT_EQ(KeyCodeForScan(132), 0x2100);
    // Codes without an entry give 0, and so do values outside the table on either side, such as -1
    // and 255.
    for (int scan : {0, 29, 42, 54, 55, 56, 58, 69, 70, 76, 135, 136, 200, 255, -1})
        EXPECT_EQ(KeyCodeForScan(scan), 0) << scan;
}

TEST_F(PointerTest, ModifierKeysFollowTheKeyState) {
    EXPECT_EQ(GetModifierKeys(), 0);
    platform::testing::KeyDown(VK_CONTROL);
    platform::testing::KeyDown(VK_SHIFT);
    // The key messages are pumped before the state is read. Both keys are released at the end so
    // that they do not stay down for later tests.
    Pump();
    EXPECT_EQ(GetModifierKeys(), kModifierCtrl | kModifierShift);
    platform::testing::KeyUp(VK_CONTROL);
    platform::testing::KeyUp(VK_SHIFT);
    Pump();
}

// Cursors

class CursorTest : public PointerTest {
protected:
    // The seam's callbacks below capture nothing, so they reach the current handles through this
    // static object.
    static SelectionHandles& Handles() {
        static SelectionHandles handles;
        return handles;
    }
    // Copies the structure, so a local one may be passed in, and a second call replaces the first.
    // The points are not copied, only the pointer to them, so a point array must outlive the
    // selection.
    void Select(const SelectionHandles& handles) {
        Handles() = handles;
        GetSelectionSeam()->querySelection = [](int) { return 8; };
        GetSelectionSeam()->readSelectionHandles = [](SelectionHandles* out) {
            *out = Handles();
            return true;
        };
    }
    // A framed object with its nine handles around (100, 100)-(200, 160) and a rotation mark.
    static SelectionHandles Frame() {
        SelectionHandles h{};
        h.mode = 1;
        // Index 0 is the centre, 1 to 4 are the corners, 5 to 8 the middles of the edges, and 9
        // the rotation mark, 20 pixels above the top edge.
        const int xs[10] = {150, 100, 200, 100, 200, 200, 150, 100, 150, 150};
        const int ys[10] = {130, 100, 100, 160, 160, 130, 100, 130, 160, 80};
        for (int i = 0; i < 10; ++i) {
            h.handleX[i] = xs[i];
            h.handleY[i] = ys[i];
        }
        h.handleKind[0] = 0x1018;
        for (int i = 1; i <= 4; ++i) h.handleKind[i] = 0x2012;
        for (int i = 5; i <= 8; ++i) h.handleKind[i] = 0x0012;
        h.handleKind[9] = 0x0014;
        return h;
    }
};

TEST_F(CursorTest, ToolsAndSystemIdsChooseTheirOwnCursor) {
    for (int id : {26, 40, 90, 96, 102, 402, 500, 501}) EXPECT_EQ(ChooseCursorId(id, 5, 5), id);
    EXPECT_EQ(ChooseCursorId(41, 5, 5), kCursorArrow);
    EXPECT_EQ(ChooseCursorId(34, 5, 5), kCursorArrow);
    SetCursorById(95);
    EXPECT_EQ(platform::testing::CurrentCursorId(), 95);
    SetCursorById(26);
    EXPECT_EQ(platform::testing::CurrentCursorId(), 26);
}

TEST_F(CursorTest, ZeroOnlyErasesAndWaitReturnsThePreviousCursor) {
    SetCursorById(100);
    HCURSOR tool = GetCursor();
    SetCursorById(0);
    // Id 0 leaves the current cursor in place, so the next call still returns the tool cursor as
    // the previous one.
    EXPECT_EQ(GetCursor(), tool);
    EXPECT_EQ(SetCursorById(kCursorWaitId), tool);
    EXPECT_EQ(platform::testing::CurrentCursorId(), 32514); // IDC_WAIT
}

TEST_F(CursorTest, HandlesChooseResizeMoveAndRotation) {
    Select(Frame());
    // The pick bits are cleared before one is set, otherwise an earlier choice would stay combined
    // with the new one.
    GetSettings()->options = (GetSettings()->options & ~0x70000u) | OptionPick3;
    EXPECT_EQ(ChooseCursorId(26, 203, 103), kCursorResize); // 3 pixels from corner 2
    EXPECT_EQ(ChooseCursorId(26, 196, 104), kCursorMove);   // 4 away: inside the bounds
    // The point is 2 pixels from the rotation mark at (150, 80) and above the frame, so only the
    // mark can claim it.
    EXPECT_EQ(ChooseCursorId(26, 152, 82), kCursorRotate);
    EXPECT_EQ(ChooseCursorId(26, 150, 131), kCursorMove); // the centre's move handle
    EXPECT_EQ(ChooseCursorId(26, 240, 131), kCursorSelectTool);
    EXPECT_EQ(ChooseCursorId(34, 240, 131), kCursorArrow);
    // The tolerance follows the pick option.
    GetSettings()->options = (GetSettings()->options & ~0x70000u) | OptionPick2;
    // With a tolerance of 2, the point 3 pixels off corner 2 misses it, and as it also lies
    // outside the frame the tool's cursor remains.
    EXPECT_EQ(ChooseCursorId(26, 203, 103), kCursorSelectTool);
    EXPECT_EQ(ChooseCursorId(26, 202, 102), kCursorResize);
    GetSettings()->options = (GetSettings()->options & ~0x70000u) | OptionPick4;
    EXPECT_EQ(ChooseCursorId(26, 204, 104), kCursorResize);
    // A hidden handle is not grabbed.
    SelectionHandles hidden = Frame();
    hidden.handleKind[2] |= kHandleHidden;
    Select(hidden);
    // The point is next to corner 2, but with that handle hidden the result is Move, even one
    // pixel past the frame's right edge.
    EXPECT_EQ(ChooseCursorId(26, 201, 101), kCursorMove);
}

TEST_F(CursorTest, PointModeChoosesNodesAndControlPoints) {
    // Static because the selection keeps only a pointer to these numbers. The eight values are
    // four x, y pairs: a node at either end and two control points between them.
    static const std::int32_t points[] = {10, 10, 20, 10, 30, 20, 40, 40};
    SelectionHandles h{};
    h.mode = 2;
    h.points = points;
    h.pointCount = 4;
    Select(h);
    EXPECT_EQ(ChooseCursorId(26, 11, 9), kCursorNode);
    EXPECT_EQ(ChooseCursorId(26, 21, 11), kCursorControlPoint);
    EXPECT_EQ(ChooseCursorId(26, 41, 41), kCursorNode);
    EXPECT_EQ(ChooseCursorId(26, 60, 60), kCursorSelectTool);
}

TEST_F(CursorTest, CrosshairInvertsAndErasesWithoutATrace) {
    GetSettings()->options |= OptionCrosshair | OptionRulers;
    InvalidateRect(canvas->hwnd, nullptr, TRUE);
    Pump();
    // The paint put the crosshair back at the pointer.
    EXPECT_EQ(GetCrosshairPosition().x, 50);
    // Erased first, so that the images taken next show the canvas and the ruler without a
    // crosshair.
    EraseCrosshair();
    const auto before = CanvasImage();
    const auto rulerBefore = platform::testing::ReadWindowPixels(verticalRuler->hwnd, true);
    DrawCrosshair(120, 80);
    EXPECT_EQ(GetCrosshairPosition().x, 120);
    const auto drawn = CanvasImage();
    // The horizontal line is probed at x = 10 and the vertical one at y = 300, both far from the
    // crossing at (120, 80). Row 81 must stay as it was, so the line does not spread downwards.
    EXPECT_NE(drawn.At(10, 80), before.At(10, 80));
    EXPECT_NE(drawn.At(120, 300), before.At(120, 300));
    EXPECT_EQ(drawn.At(10, 81), before.At(10, 81));
    EXPECT_NE(platform::testing::ReadWindowPixels(verticalRuler->hwnd, true).At(5, 80),
              rulerBefore.At(5, 80));
    // Switching the option off before the erase still removes what was drawn.
    GetSettings()->options &= ~OptionCrosshair;
    EraseCrosshair();
    EXPECT_EQ(GetCrosshairPosition().x, kNoCrosshair);
    // Comparing the whole image catches a stray pixel anywhere, not just at the points probed
    // above.
    EXPECT_EQ(CanvasImage().pixels, before.pixels);
    EXPECT_EQ(platform::testing::ReadWindowPixels(verticalRuler->hwnd, true).pixels,
              rulerBefore.pixels);
}

TEST_F(CursorTest, NoCrosshairOutsideTheCanvas) {
    GetSettings()->options |= OptionCrosshair;
    DrawCrosshair(-30, 50);
    // With x at -30 the position stays at the no-crosshair value, so a later erase has nothing
    // recorded to remove.
    EXPECT_EQ(GetCrosshairPosition().x, kNoCrosshair);
}

} // namespace
