// The wipes: which pixels each one covers, its pauses on the virtual clock, and a click that
// ends the pauses but not the wipe.
#include "movies/movie_wipes.h"

#include "movies/movie_model.h"
#include "platform/kernel/clock.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/input_injection.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace pt = platform::testing;

constexpr int kWidth = 40, kHeight = 30;
// Full magenta and yellow without cyan or black reaches the bitmap as RGB 255, 0, 0, the value
// Picture shows as '#'.
const CmykColor kRed = MakeCmyk(0, 100, 100, 0);

class MovieWipes : public ::testing::Test {
protected:
    void SetUp() override {
        pt::UseHeadless();
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // The bitmap is made for the screen DC because a new memory DC holds a monochrome bitmap;
        // one compatible with that would lose the red.
        bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        Clear();
    }
    void TearDown() override {
        // The old bitmap goes back first, since GDI does not delete a bitmap that is still
        // selected into a DC.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void Clear() { PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS); }
    // '#' for the wipe's colour, '.' for white, '?' for anything else, row by row.
    std::string Picture() const {
        std::string out;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                out += c == RGB(255, 0, 0) ? '#' : c == RGB(255, 255, 255) ? '.' : '?';
            }
            out += '\n';
        }
        return out;
    }
    // The picture of the inclusive rectangle filled with the colour.
    static std::string Filled(int left, int top, int right, int bottom) {
        // Bounds of -1 match no pixel, so Filled(-1, -1, -1, -1) is the all-white picture.
        std::string out;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                out += x >= left && x <= right && y >= top && y <= bottom ? '#' : '.';
            out += '\n';
        }
        return out;
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(MovieWipes, EveryWipeCoversItsRectangleAndNothingElse) {
    struct Case {
        std::int16_t wipe;
        std::uint64_t pausesMs; // 10 ms for every tenth line or fifth rectangle
    };
    // Lines at x 5 ... 34 (10, 20, 30 pause) and y 4 ... 23 (10, 20); rectangles i 11 ... 0
    // (Explode) or 0 ... 10 (Implode): 10, 5, 0 pause.
    for (Case c : {Case{WipeLeft, 30}, Case{WipeTop, 20}, Case{WipeRight, 30}, Case{WipeBottom, 20},
                   Case{WipeExplode, 30}, Case{WipeImplode, 30}}) {
        // All wipes fill the same rectangle, so pixels left by the one before would hide gaps in
        // the next.
        Clear();
        const std::uint64_t start = platform::ClockNowMs();
        DrawMovieWipe(dc, c.wipe, kRed, 5, 4, 34, 23);
        EXPECT_EQ(Picture(), Filled(5, 4, 34, 23)) << kWipeStyleNames[c.wipe];
        EXPECT_EQ(platform::ClockNowMs() - start, c.pausesMs) << kWipeStyleNames[c.wipe];
    }
}

TEST_F(MovieWipes, NoWipeDrawsNothing) {
    // These values lie outside the six wipes and must leave the bitmap white.
    for (int wipe : {0, 7, -1}) {
        DrawMovieWipe(dc, static_cast<std::int16_t>(wipe), kRed, 0, 0, kWidth - 1, kHeight - 1);
        EXPECT_EQ(Picture(), Filled(-1, -1, -1, -1)) << wipe;
    }
    // Without a DC there is nothing to compare; the call only has to return.
    DrawMovieWipe(nullptr, WipeLeft, kRed, 0, 0, 10, 10);
}

TEST_F(MovieWipes, AWaitingClickEndsThePausesButTheWipeCompletes) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "WipeTestWindow";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "WipeTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                  nullptr, nullptr, nullptr, nullptr);
    // The click is queued before the wipe starts and falls inside the visible 50 by 50 window, so
    // it is already waiting at the first pause.
    pt::Click(10, 10);
    const std::uint64_t start = platform::ClockNowMs();
    DrawMovieWipe(dc, WipeBottom, kRed, 0, 0, kWidth - 1, kHeight - 1);
    // Rows 10 and 20 are in the range and would each pause 10 ms without the click. The clock must
    // not move, yet the whole bitmap is filled.
    EXPECT_EQ(platform::ClockNowMs() - start, 0u);
    EXPECT_EQ(Picture(), Filled(0, 0, kWidth - 1, kHeight - 1));
    // PM_NOREMOVE only looks at the queue, which shows that the wipe noticed the click without
    // taking it out.
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE))
        << "the click stays for the program";
    DestroyWindow(window);
}

} // namespace
