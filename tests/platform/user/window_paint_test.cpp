// Painting: update regions, paint order, erasing, clipping of siblings and children on the
// buffer, synchronous repaint and drawing outside WM_PAINT.
#include "wm_test_support.h"

#include "platform/testing/window_pixels.h"

using namespace wmtest;
namespace pt = platform::testing;

namespace {

// Checks when windows are asked to paint, in which order, and which pixels the drawing reaches.
// Tests give each window a distinct fill colour through a Painter, pump until the creation paints
// are done, then invalidate, move or draw and compare paint counts and pixels. That first pump
// matters: the later counts build on one finished paint per window. The last test runs a message
// loop inside a handler and follows what it leaves in the queue.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Paints the whole client in one colour on WM_PAINT and counts the paints.
struct Painter {
    COLORREF colour;
    int paints = 0;
    bool fillOutsidePaint = false;
};

// The handler holds a reference, so the Painter must outlive its use, and counts and colour are
// shared with the test. Messages other than WM_PAINT fall through to DefWindowProcA.
Handler Paints(Painter& p) {
    return [&p](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_PAINT) return false;
        ++p.paints;
        PAINTSTRUCT ps;
        // BeginPaint validates the update region, without which WM_PAINT would keep coming back,
        // and clips the fill below to that region.
        HDC dc = BeginPaint(h, &ps);
        RECT all;
        GetClientRect(h, &all);
        HBRUSH b = CreateSolidBrush(p.colour);
        FillRect(dc, &all, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        r = 0;
        return true;
    };
}

class WindowPaint : public WmTest {
protected:
    // Coordinates count from the corner of h. With a child at 60, 10, its pixel 20, 20 is the
    // parent's pixel 80, 30, which is how overlapping windows are compared.
    COLORREF Pixel(HWND h, int x, int y) { return pt::ReadWindowPixels(h).ColorAt(x, y); }
};

TEST_F(WindowPaint, PaintArrivesOnlyWhenNothingElseWaitsAndParentsComeFirst) {
    HWND main = Top("main", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    HWND a = Child(main, 1, {10, 10, 60, 60});
    HWND b = Child(main, 2, {70, 10, 120, 60});
    // Uses up the paints caused by creation, so the loop below sees just the ones requested here.
    Pump();
    // Invalidated before its parent and its sibling, to show that paint order follows the window
    // tree and not the order of the requests.
    InvalidateRect(b, nullptr, TRUE);
    InvalidateRect(main, nullptr, TRUE); // no WS_CLIPCHILDREN: the children too
    PostMessageA(main, WM_USER, 0, 0);
    std::vector<std::pair<HWND, UINT>> got;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        got.emplace_back(msg.hwnd, msg.message);
        // A paint stays pending until it is validated, which DefWindowProcA does here; without the
        // dispatch the loop would not end.
        DispatchMessageA(&msg);
    }
    std::vector<std::pair<HWND, UINT>> expected = {
        {main, WM_USER}, {main, WM_PAINT}, {a, WM_PAINT}, {b, WM_PAINT}};
    EXPECT_EQ(got, expected);
}

TEST_F(WindowPaint, UnvalidatedPaintComesBackAndBeginPaintErasesWithTheClassBrush) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = TestProc;
    wc.hInstance = TestInstance();
    // Win32 takes a system colour index plus one in place of a brush, because index 0 would look
    // like no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "WhiteWindow";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND main = CreateWindowExA(0, "WhiteWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr,
                                nullptr, TestInstance(), nullptr);
    int paints = 0;
    // Claims WM_PAINT without BeginPaint, so the update region stays and each PeekMessageA below
    // finds the paint again.
    Handlers()[main] = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_PAINT) return false;
        ++paints; // answered without validating
        r = 0;
        return true;
    };
    MSG msg;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(paints, 3);
    // With the handler gone, the WM_PAINT still held in msg can be dispatched once more and
    // reaches DefWindowProcA.
    Handlers().erase(main);
    DispatchMessageA(&msg); // DefWindowProcA validates
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Pixel(main, 50, 40), RGB(255, 255, 255));
    RECT r{1, 2, 3, 4};
    EXPECT_FALSE(GetUpdateRect(main, &r, FALSE));
    EXPECT_TRUE(IsRectEmpty(&r));
}

TEST_F(WindowPaint, ClipSiblingsAndClipChildrenDecideWhereDrawingLands) {
    HWND main = Top("main", WS_POPUP | WS_VISIBLE, {0, 0, 200, 120});
    HWND under = Child(main, 1, {10, 10, 110, 110});
    HWND over = Child(main, 2, {60, 10, 160, 110}); // created later: on top of `under`
    Painter mainPaint{kGreen}, underPaint{kRed}, overPaint{kBlue};
    Handlers()[main] = Paints(mainPaint);
    Handlers()[under] = Paints(underPaint);
    Handlers()[over] = Paints(overPaint);
    Pump();
    EXPECT_EQ(Pixel(main, 5, 5), kGreen);
    EXPECT_EQ(Pixel(under, 20, 20), kRed);
    EXPECT_EQ(Pixel(over, 20, 20), kBlue);

    // Without WS_CLIPSIBLINGS the lower sibling's repaint lands on the upper one's pixels.
    InvalidateRect(under, nullptr, FALSE);
    // Paints before returning and leaves over alone, so red at 80, 30 of main, where the two
    // siblings overlap, can come only from under.
    UpdateWindow(under);
    EXPECT_EQ(Pixel(over, 20, 20), kRed);
    // With it, the upper sibling stays.
    SetWindowLongA(under, GWL_STYLE, GetWindowLongA(under, GWL_STYLE) | WS_CLIPSIBLINGS);
    // Brings back the blue that the unclipped repaint covered; otherwise the check below could not
    // tell whether clipping worked.
    InvalidateRect(over, nullptr, FALSE);
    UpdateWindow(over);
    InvalidateRect(under, nullptr, FALSE);
    UpdateWindow(under);
    EXPECT_EQ(Pixel(over, 20, 20), kBlue);
    EXPECT_EQ(Pixel(under, 20, 20), kRed);

    // A parent without WS_CLIPCHILDREN draws over its children; with it, it does not.
    HDC dc = GetDC(main);
    RECT all{0, 0, 200, 120};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(main, dc);
    EXPECT_EQ(Pixel(over, 20, 20), RGB(0, 0, 0));
    // Restores the child's blue after the black fill, so the white fill that follows has something
    // to spare.
    InvalidateRect(over, nullptr, FALSE);
    UpdateWindow(over);
    SetWindowLongA(main, GWL_STYLE, GetWindowLongA(main, GWL_STYLE) | WS_CLIPCHILDREN);
    // Fetched anew after the style change, because the clipping of a window DC is set up when it
    // is obtained.
    dc = GetDC(main);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(main, dc);
    EXPECT_EQ(Pixel(main, 5, 5), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(over, 20, 20), kBlue);
}

TEST_F(WindowPaint, InvalidatingAParentWithoutClipChildrenRepaintsTheChildrenAfterIt) {
    HWND dialog = Top("dialog", WS_POPUP | WS_VISIBLE, {0, 0, 200, 120});
    HWND control = Child(dialog, 1, {10, 10, 60, 60});
    Painter dialogPaint{kGreen}, controlPaint{kRed};
    Handlers()[dialog] = Paints(dialogPaint);
    Handlers()[control] = Paints(controlPaint);
    Pump();
    // The green fill of the dialog also covers the control, so the control has to paint again
    // afterwards or it would vanish.
    InvalidateRect(dialog, nullptr, TRUE);
    Pump();
    EXPECT_EQ(dialogPaint.paints, 2);
    EXPECT_EQ(controlPaint.paints, 2);
    EXPECT_EQ(Pixel(control, 5, 5), kRed) << "the control painted after the dialog's fill";
    SetWindowLongA(dialog, GWL_STYLE, GetWindowLongA(dialog, GWL_STYLE) | WS_CLIPCHILDREN);
    InvalidateRect(dialog, nullptr, TRUE);
    Pump();
    // Still 2 from the earlier round: with WS_CLIPCHILDREN the invalidation no longer spreads to
    // the control.
    EXPECT_EQ(controlPaint.paints, 2);
}

TEST_F(WindowPaint, UpdateWindowAndRedrawWindowPaintBeforeReturning) {
    HWND main = Top("main", WS_POPUP | WS_VISIBLE, {0, 0, 200, 120});
    HWND child = Child(main, 1, {10, 10, 60, 60});
    Painter mainPaint{kGreen}, childPaint{kRed};
    Handlers()[main] = Paints(mainPaint);
    Handlers()[child] = Paints(childPaint);
    Pump();
    InvalidateRect(main, nullptr, TRUE);
    UpdateWindow(main);
    EXPECT_EQ(mainPaint.paints, 2);
    EXPECT_EQ(childPaint.paints, 2) << "descendants with pending updates paint too";
    InvalidateRect(child, nullptr, FALSE);
    // Has no RDW_INVALIDATE, so it carries out pending paints without adding any: the child goes
    // to 3 and main stays at 2.
    RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASENOW);
    EXPECT_EQ(childPaint.paints, 3);
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(mainPaint.paints, 3);
    EXPECT_EQ(childPaint.paints, 4);
    MSG msg;
    // Filters for WM_PAINT and removes nothing, to show that the synchronous calls left no paint
    // behind.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(WindowPaint, GetDcDrawingIsShownAtOnce) {
    HWND main = Top("main", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    Pump();
    HDC dc = GetDC(main);
    // With the default black pen this mode inverts the pixel, so the line differs from whatever
    // colour lay below it.
    SetROP2(dc, R2_NOTXORPEN);
    MoveToEx(dc, 10, 50, nullptr);
    LineTo(dc, 90, 50);
    EXPECT_NE(pt::ShownWindowPixels(main).ColorAt(50, 50),
              pt::ReadWindowPixels(main).ColorAt(50, 50))
        << "not yet presented before ReleaseDC";
    ReleaseDC(main, dc);
    EXPECT_EQ(pt::ShownWindowPixels(main).ColorAt(50, 50),
              pt::ReadWindowPixels(main).ColorAt(50, 50));
    // Drawing the NOT-XOR line a second time restores every pixel.
    COLORREF before = Pixel(main, 50, 49);
    dc = GetDC(main);
    // The mode computes NOT(pixel XOR pen), which undoes itself: with a black pen, white turns
    // black and then white again.
    SetROP2(dc, R2_NOTXORPEN);
    MoveToEx(dc, 10, 50, nullptr);
    LineTo(dc, 90, 50);
    MoveToEx(dc, 10, 50, nullptr);
    LineTo(dc, 90, 50);
    ReleaseDC(main, dc);
    EXPECT_EQ(Pixel(main, 50, 49), before);
}

TEST_F(WindowPaint, MovingAChildRepaintsItsNewAreaAndWhatItUncovered) {
    HWND main = Top("main", WS_POPUP | WS_VISIBLE, {0, 0, 200, 120});
    HWND child = Child(main, 1, {10, 10, 60, 60});
    Painter mainPaint{kGreen}, childPaint{kRed};
    Handlers()[main] = Paints(mainPaint);
    Handlers()[child] = Paints(childPaint);
    Pump();
    // Same size, new place: 20, 20 of main is uncovered and must turn green, while 120, 20 now
    // lies in the child.
    MoveWindow(child, 100, 10, 50, 50, TRUE);
    Pump();
    EXPECT_EQ(pt::ReadWindowPixels(main).ColorAt(20, 20), kGreen);
    EXPECT_EQ(pt::ReadWindowPixels(main).ColorAt(120, 20), kRed);
    ShowWindow(child, SW_HIDE);
    Pump();
    EXPECT_EQ(pt::ReadWindowPixels(main).ColorAt(120, 20), kGreen);
}

TEST_F(WindowPaint, NonDispatchingLoopKeepsPendingPaintsAndTheQuit) {
    // Like a drawing tool: inside WM_LBUTTONDOWN on the canvas, take the main window family's
    // messages without dispatching them until the button is released.
    HWND main = Top("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200});
    HWND canvas = Child(main, 1, {0, 0, 200, 150});
    HWND tool = Top("tools", WS_POPUP | WS_VISIBLE, {400, 0, 450, 100}, main);
    Painter toolPaint{kBlue}, canvasPaint{kGreen};
    Handlers()[tool] = Paints(toolPaint);
    std::vector<UINT> taken;
    int repaintsInside = 0;
    Handlers()[canvas] = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
        // Also reached from within the loop below, when UpdateWindow sends WM_PAINT straight to
        // this window.
        if (m == WM_PAINT) return Paints(canvasPaint)(h, m, w, l, r);
        if (m != WM_LBUTTONDOWN) return false;
        // Quit, paint and posted message are all raised before the loop starts, so it has the
        // chance to swallow each of them.
        PostQuitMessage(4);
        InvalidateRect(tool, nullptr, TRUE);
        PostMessageA(tool, WM_USER, 0, 0);
        MSG msg;
        for (int guard = 0; guard < 1000; ++guard) {
            // The filter admits main and its children. The tool window is owned, not a child, so
            // its messages stay queued. An empty peek uses up a turn of the guard, which ends the
            // loop if the button-up never comes.
            if (!PeekMessageA(&msg, main, 0, 0, PM_REMOVE | PM_NOYIELD)) continue;
            taken.push_back(msg.message);
            if (msg.message == WM_MOUSEMOVE && repaintsInside == 0) {
                InvalidateRect(canvas, nullptr, TRUE);
                // The paint is sent, not queued, so it raises the canvas count without showing up
                // in taken.
                UpdateWindow(canvas); // synchronous repaint inside the loop
                ++repaintsInside;
            }
            if (msg.message == WM_LBUTTONUP) break;
        }
        r = 0;
        return true;
    };
    Pump();
    int toolPaintsBefore = toolPaint.paints;
    int canvasPaintsBefore = canvasPaint.paints;
    POINT p = Screen(canvas, 20, 20);
    pt::MoveMouse(p.x, p.y);
    // Clears the messages of the first mouse move, so the button press is the next one the test
    // takes out.
    Pump();
    pt::PressButton(p.x, p.y);
    // The steps of the gesture arrive while the loop runs.
    int step = 0;
    // Each call advances the gesture by one step, so the move and the release arrive as separate
    // messages, after the press.
    pt::SetPollHook([&](const platform::PollInfo&) {
        ++step;
        if (step == 1) pt::MoveMouse(p.x + 5, p.y + 5);
        if (step == 2) pt::ReleaseButton(p.x + 5, p.y + 5);
    });
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONDOWN));
    DispatchMessageA(&msg);
    // The hook refers to locals of this test, so it must be removed before they go out of scope.
    pt::SetPollHook(nullptr);
    EXPECT_EQ(taken, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONUP}));
    EXPECT_EQ(canvasPaint.paints, canvasPaintsBefore + 1);
    EXPECT_EQ(toolPaint.paints, toolPaintsBefore) << "nothing dispatched meanwhile";
    // Afterwards the tool window's message and paint are still there, and the quit comes last.
    std::vector<std::pair<HWND, UINT>> after;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        after.emplace_back(msg.hwnd, msg.message);
        // WM_QUIT belongs to no window, so it is recorded but not dispatched.
        if (msg.message == WM_QUIT) break;
        DispatchMessageA(&msg);
    }
    std::vector<std::pair<HWND, UINT>> expected = {{tool, WM_USER}, {nullptr, WM_QUIT}};
    EXPECT_EQ(after, expected) << "posted first, then the quit; input is gone";
    // A pending paint ranks below the quit, so the tool's WM_PAINT turns up only after WM_QUIT has
    // been taken out.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, tool);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
}

} // namespace
