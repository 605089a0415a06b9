// The player on the headless back end with the virtual clock: timer ticks, scenes, cel geometry,
// transparency, trails and last frames, background drawings, wipes between scenes, stop and the
// failures that end playback.
#include "movies/movie_player.h"

#include "engine/app_settings.h"
#include "engine/host_hooks.h"
#include "movies/cel_bitmap_cache.h"
#include "movies/movie_model.h"
#include "platform/kernel/clock.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/loop_driver.h"
#include "platform/testing/window_inspection.h"
#include "platform/testing/window_pixels.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace pt = platform::testing;

const CmykColor kRed = MakeCmyk(0, 100, 100, 0);
const CmykColor kGreen = MakeCmyk(100, 0, 100, 0);
const CmykColor kBlue = MakeCmyk(100, 100, 0, 0);
const CmykColor kYellow = MakeCmyk(0, 0, 100, 0);
const CmykColor kWhite = MakeCmyk(0, 0, 0, 0);
constexpr int kViewSize = 100; // one percent is one pixel

// A drawing of a filled square over the middle half of its frame; the rest is left undrawn. Drawn
// into a picture of 20 pixels it covers pixels 5 ... 15 of each side.
std::string SquareDrawing(CmykColor colour) {
    return ";BRect=0,0,1000,1000\r\nGX 2,0," + std::to_string(colour) +
           ",0,0,0,2,0\r\nRE 250,250,750,750\r\n";
}

// Starts inside out, so the first matching pixel sets all four sides. The sides are inclusive: 15
// to 25 is 11 pixels wide. A match sets right to 0 or more, so Empty needs to look at that side
// only.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

// The movie that ViewProc drives. It is global because the window procedure is a plain function;
// while it is null, timers and paints leave the player alone.
MovieState* playing = nullptr;
// One result of AdvanceMovie for each timer message. Calls that a test makes directly are not
// logged here.
std::vector<int> tickResults;
std::vector<int> cursorIds;

// Stands in for the window that hosts the player: the timer set by StartMovie arrives here and
// moves the movie one step forward, and paints are passed on to PaintMovieView.
LRESULT CALLBACK ViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && playing) {
        tickResults.push_back(AdvanceMovie(playing, 1));
        return 0;
    }
    // Claims the erase as done, so the black class brush does not wipe out what the player has
    // drawn.
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // Runs even without a movie, because BeginPaint is what validates the window; without it
        // WM_PAINT would keep coming.
        HDC dc = BeginPaint(hwnd, &paint);
        if (playing) PaintMovieView(playing, dc, hwnd);
        EndPaint(hwnd, &paint);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class MoviePlayer : public ::testing::Test {
protected:
    void SetUp() override {
        pt::UseHeadless();
        pt::ResetLoopDriver();
        GetSettings()->zoom = 1.0f;
        std::strcpy(GetSettings()->programFolder, "C:\\PROG\\TSL");
        // The lambda has to become a plain function pointer and so cannot capture; the ids go to a
        // global list instead.
        GetHostHooks()->setCursorById = [](int id) -> HCURSOR {
            cursorIds.push_back(id);
            return nullptr;
        };
        WNDCLASSA wc{};
        wc.lpfnWndProc = ViewProc;
        wc.lpszClassName = "PlayerTestView";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        // The result is not checked here; a class that is not available shows up as a null view
        // below.
        RegisterClassA(&wc);
        // A popup without a border has a client area of the full 100 x 100 pixels, which the one
        // percent to one pixel rule relies on.
        view = CreateWindowExA(0, "PlayerTestView", "", WS_POPUP | WS_VISIBLE, 0, 0, kViewSize,
                               kViewSize, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(view, nullptr);
        ResetMovie(&state);
        playing = &state;
        folder.write("red.qek", SquareDrawing(kRed));
        folder.write("blue.qek", SquareDrawing(kBlue));
        folder.write("yellow.qek", SquareDrawing(kYellow));
    }
    void TearDown() override {
        // Cleared first, so that a timer or paint arriving during the clean-up no longer reaches
        // the movie.
        playing = nullptr;
        ResetMovie(&state);
        tickResults.clear();
        cursorIds.clear();
        GetHostHooks()->setCursorById = nullptr;
    }

    // A cel of 20 x 20 % standing at (10 %, 10 %) from the bottom left, showing red.qek.
    Cel SquareCel(std::int16_t frames, std::int16_t startFrame = 0) {
        Cel cel;
        ResetCel(&cel);
        cel.frames = frames;
        cel.startFrame = startFrame;
        // None of the drawings contains green, so a green pixel in the view means that the masking
        // failed.
        cel.transparentColour = kGreen;
        cel.startWidth = cel.endWidth = cel.startHeight = cel.endHeight = 20.0f;
        // All four path points are equal, so the cel stands still until a test moves one.
        for (int i = 0; i < 4; ++i) cel.pathX[i] = cel.pathY[i] = 10.0f;
        std::snprintf(cel.folder, sizeof cel.folder, "%s", folder.dos().c_str());
        std::strcpy(cel.files[0], "red.qek");
        return cel;
    }
    // Appends a scene of the frames with the cels in slots 0, 1, ...; the working scene is reset
    // afterwards and the movie rewound.
    void AddScene(std::int16_t frames, std::vector<Cel> cels = {},
                  std::int16_t backgroundKind = BackgroundColour, CmykColor background = kBlue,
                  std::int16_t wipe = WipeNone, CmykColor wipeColour = 0,
                  const std::string& drawing = "") {
        ResetScene(&state.scene);
        std::snprintf(state.scene.backgroundDrawing, sizeof state.scene.backgroundDrawing, "%s",
                      drawing.c_str());
        state.scene.frames = frames;
        state.scene.backgroundKind = backgroundKind;
        state.scene.backgroundColour = background;
        state.scene.wipe = wipe;
        state.scene.wipeColour = wipeColour;
        for (std::size_t i = 0; i < cels.size(); ++i) state.scene.cels[i] = cels[i];
        // Appends because no scene is selected; with a selection it would replace that scene. The
        // working scene has to be filled before this call.
        ASSERT_EQ(WriteScene(&state), 0);
        ResetScene(&state.scene);
        SeekMovie(&state, 0, -1);
    }
    pt::PixelImage Pixels() const { return pt::ReadWindowPixels(view, false); }
    static Box Find(const pt::PixelImage& image, CmykColor colour) {
        // CmykToColorRef gives red in the lowest byte, while the image keeps it in the third, so
        // the two are swapped: 0x0000FF becomes 0xFF0000.
        const std::uint32_t rgb = CmykToColorRef(colour);
        const std::uint32_t pixel = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
        Box b;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.At(x, y) == pixel) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
    // Starts playback and lets the first n ticks run.
    void Play(int ticks) {
        ASSERT_EQ(StartMovie(&state, view, 1), 0);
        // The log may hold ticks of an earlier run in the same test, so only those added from here
        // on count.
        const int before = static_cast<int>(tickResults.size());
        // StartMovie shows nothing by itself; the first frame comes with the first tick. The
        // assertion ends the loop if playback has stopped and no timer is left to wait for.
        while (static_cast<int>(tickResults.size()) - before < ticks)
            ASSERT_TRUE(pt::AdvanceToNextTimer());
    }
    // Moves the virtual clock from timer to timer until ViewProc has logged one more tick.
    void Tick() {
        const std::size_t before = tickResults.size();
        while (tickResults.size() == before) ASSERT_TRUE(pt::AdvanceToNextTimer());
    }

    testing_support::TempFolder folder;
    MovieState state{};
    HWND view = nullptr;
};

TEST_F(MoviePlayer, StartRefusesWhatCannotPlayAndRunsTheTimerAtTheFrameRate) {
    EXPECT_EQ(StartMovie(nullptr, view, 1), -1);
    EXPECT_EQ(StartMovie(&state, view, 1), -1) << "empty script";
    AddScene(5);
    EXPECT_EQ(StartMovie(&state, nullptr, 1), -1);
    struct Case {
        std::int16_t fps;
        UINT interval;
    };
    // The interval is 1000 ms over the frame rate, rounded down: 1000 / 7 gives 142. A rate of 0
    // is raised to 1, both for the interval and in the movie itself.
    for (Case c : {Case{30, 33}, Case{0, 1000}, Case{7, 142}, Case{100, 10}}) {
        state.framesPerSecond = c.fps;
        ASSERT_EQ(StartMovie(&state, view, 1), 0);
        EXPECT_EQ(state.playState, PlayState::Starting);
        // The loop starts the movie again without stopping it, so a count of 1 shows that the old
        // timer is replaced and not joined by a second.
        ASSERT_EQ(pt::Timers().size(), 1u);
        EXPECT_EQ(pt::Timers()[0].interval, c.interval) << c.fps;
        EXPECT_EQ(state.framesPerSecond, c.fps ? c.fps : 1);
    }
    EXPECT_EQ(cursorIds.back(), kCursorWait);
    EXPECT_EQ(StopMovie(&state), 0);
    EXPECT_TRUE(pt::Timers().empty());
    EXPECT_EQ(state.playState, PlayState::Stopped);
    EXPECT_EQ(cursorIds.back(), kCursorNormal);
    EXPECT_EQ(StopMovie(nullptr), -1);
    // Without play nothing runs.
    ASSERT_EQ(StartMovie(&state, view, 0), 0);
    EXPECT_EQ(state.playState, PlayState::Stopped);
    EXPECT_TRUE(pt::Timers().empty());
}

TEST_F(MoviePlayer, OneFramePerTickOfAThousandMsOverTheFrameRate) {
    AddScene(30);
    state.framesPerSecond = 10;
    const std::uint64_t start = platform::ClockNowMs();
    ASSERT_EQ(StartMovie(&state, view, 1), 0);
    // 10 frames a second make a tick every 100 ms, so 10 ticks fit into this second, the last one
    // exactly at its end.
    pt::AdvanceClock(1000);
    EXPECT_EQ(platform::ClockNowMs() - start, 1000u);
    ASSERT_EQ(tickResults.size(), 10u);
    for (int result : tickResults) EXPECT_EQ(result, 0);
    EXPECT_EQ(state.elapsedFrame, 10);
    EXPECT_EQ(state.frameInScene, 10);
    EXPECT_EQ(state.playState, PlayState::Playing);
}

TEST_F(MoviePlayer, AMovieStopsAfterItsLastSceneUnlessContinuous) {
    AddScene(3);
    Play(3);
    EXPECT_EQ(state.frameInScene, 3);
    Tick();
    // The third tick showed the last frame; the end is noticed only by the tick after it, which
    // returns -2 and stops the timer.
    EXPECT_EQ(tickResults.back(), -2);
    EXPECT_EQ(state.playState, PlayState::Stopped);
    EXPECT_EQ(state.currentScene, 0);
    EXPECT_TRUE(pt::Timers().empty());

    state.continuous = 1;
    // Two rounds of 3 frames and one more: starting over costs no extra tick.
    Play(7);
    // Only -1 is ruled out, since the log still holds the -2 from the first run.
    for (int result : tickResults) EXPECT_NE(result, -1);
    EXPECT_EQ(tickResults.back(), 0);
    EXPECT_EQ(state.currentScene, 0);
    EXPECT_EQ(state.frameInScene, 1) << "the scene began again on the seventh tick";
    EXPECT_EQ(state.elapsedFrame, 1);
    EXPECT_EQ(state.playState, PlayState::Playing);
}

TEST_F(MoviePlayer, BackwardsPastTheFirstSceneStopsAtTheStart) {
    AddScene(2);
    AddScene(2);
    SeekMovie(&state, 1, -1);
    // The clock stands still in this test, so no timer tick comes between the direct calls below.
    ASSERT_EQ(StartMovie(&state, view, 1), 0);
    EXPECT_EQ(state.elapsedFrame, 2);
    EXPECT_EQ(AdvanceMovie(&state, -1), 0); // Starting: the current scene
    EXPECT_EQ(state.currentScene, 1);
    EXPECT_EQ(AdvanceMovie(&state, -1), 0);
    EXPECT_EQ(AdvanceMovie(&state, -1), 0); // the scene before
    EXPECT_EQ(state.currentScene, 0);
    // The second and last step within scene 0; the next one finds no scene before it and returns
    // -2.
    EXPECT_EQ(AdvanceMovie(&state, -1), 0);
    EXPECT_EQ(AdvanceMovie(&state, -1), -2);
    EXPECT_EQ(state.currentScene, 0);
    EXPECT_EQ(state.elapsedFrame, 0);
    EXPECT_EQ(state.playState, PlayState::Stopped);
}

TEST_F(MoviePlayer, ACelIsMaskedByItsExactTransparentColourAndMovesAlongItsPath) {
    Cel cel = SquareCel(5);
    // Five frames have four steps between them: (50 - 10) / 4 is 10 pixels across and (30 - 10) /
    // 4 is 5 up.
    cel.pathX[3] = 50.0f; // 10 pixels to the right each frame
    cel.pathY[3] = 30.0f; // 5 pixels up each frame
    AddScene(10, {cel});
    Play(1);
    pt::PixelImage image = Pixels();
    EXPECT_TRUE(Find(image, kGreen).Empty()) << "no transparent pixel reaches the view";
    Box red = Find(image, kRed);
    // The cel covers x 10..29, y 70..89; its middle is red, the rest shows the background.
    EXPECT_EQ(red.left, 15);
    EXPECT_EQ(red.right, 25);
    EXPECT_EQ(red.top, 75);
    EXPECT_EQ(red.bottom, 85);
    EXPECT_EQ(image.At(11, 71), image.At(50, 50)) << "background under the cel's edge";
    for (int n = 1; n < 5; ++n) {
        Tick();
        image = Pixels();
        red = Find(image, kRed);
        EXPECT_EQ(red.left, 15 + 10 * n) << n;
        EXPECT_EQ(red.top, 75 - 5 * n) << n;
        EXPECT_EQ(red.right - red.left, 10);
        EXPECT_TRUE(Find(image, kGreen).Empty());
    }
    EXPECT_EQ(state.celGeometry.stepX[0], 10.0f);
    // Negative because rows are counted downwards while the path is measured upwards.
    EXPECT_EQ(state.celGeometry.stepY[0], -5.0f);
    // The last picture stays on the background for the rest of the scene.
    Tick();
    red = Find(Pixels(), kRed);
    // Four steps of 10 from 15; the top likewise ends at 75 - 4 * 5 = 55.
    EXPECT_EQ(red.left, 55);
    EXPECT_EQ(red.top, 55);
}

TEST_F(MoviePlayer, CelShowsFromItsStartFrameAndItsLastFrameOnlyWithoutNoLastFrame) {
    for (bool noLastFrame : {false, true}) {
        Cel cel = SquareCel(5, 10);
        if (noLastFrame) cel.flags |= NoLastFrame;
        // Clears the script of the pass before; otherwise the new scene would be added behind the
        // old one.
        ResetMovie(&state);
        AddScene(20, {cel});
        Play(1);
        std::string shown;
        for (int frame = 0; frame < 20; ++frame) {
            // Play has already run the first tick, so the first pass looks at frame 0 as it is.
            if (frame > 0) Tick();
            shown += Find(Pixels(), kRed).Empty() ? '.' : 'X';
        }
        // The cel has frames 10 to 14. Its last picture normally stays until the scene ends, which
        // gives 10 marks; with NoLastFrame it is gone from frame 14 on, which leaves 4.
        EXPECT_EQ(shown, noLastFrame ? "..........XXXX......" : "..........XXXXXXXXXX");
        StopMovie(&state);
    }
}

TEST_F(MoviePlayer, SlowMotionShowsEachFileForTwoFrames) {
    Cel cel = SquareCel(12);
    std::strcpy(cel.files[1], "blue.qek");
    std::strcpy(cel.files[2], "yellow.qek");
    Cel fast = cel;
    cel.flags |= SlowMotion;
    AddScene(12, {cel, fast}, BackgroundColour, kWhite);
    Play(1);
    std::vector<int> slow{state.celFileIndex[0]}, quick{state.celFileIndex[1]};
    for (int i = 1; i < 8; ++i) {
        Tick();
        slow.push_back(state.celFileIndex[0]);
        quick.push_back(state.celFileIndex[1]);
    }
    // With 3 files the slow cel shows file (frame / 2) % 3 and the fast one frame % 3. Frame 7
    // gives 7 / 2 = 3, back to file 0, against file 1.
    EXPECT_EQ(slow, (std::vector<int>{0, 0, 1, 1, 2, 2, 0, 0}));
    EXPECT_EQ(quick, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
    // Slot 1 covers slot 0: frame 7 shows slot 1's second file, blue, and none of slot 0's red.
    EXPECT_TRUE(Find(Pixels(), kRed).Empty());
    EXPECT_EQ(Find(Pixels(), kBlue).left, 15);
}

TEST_F(MoviePlayer, AGrowingCelIsRenderedOnceAtItsEndSizeAndStretchedDown) {
    Cel cel = SquareCel(3);
    cel.startWidth = cel.startHeight = 20.0f;
    cel.endWidth = cel.endHeight = 40.0f;
    AddScene(3, {cel});
    Play(1);
    EXPECT_EQ(state.celGeometry.pictureWidth[0], 40);
    EXPECT_EQ(state.celGeometry.pictureHeight[0], 40);
    HBITMAP rendered = state.celBitmaps[0][0];
    ASSERT_NE(rendered, nullptr);
    // The cache finds a picture by file name without its folder, whatever the case, together with
    // the size. The lookup at 20 x 20 fails because no picture is rendered at the start size.
    EXPECT_EQ(FindCachedBitmap("RED.QEK", 40, 40), rendered);
    EXPECT_EQ(FindCachedBitmap("red.qek", 20, 20), nullptr);
    Box red = Find(Pixels(), kRed);
    // The 40 pixel picture holds a square of 21 pixels, from 10 to 30; squeezed into the 20 pixels
    // of the first frame it comes to 10.
    EXPECT_EQ(red.right - red.left + 1, 10);
    EXPECT_EQ(red.bottom - red.top + 1, 10);
    Tick();
    Tick();
    red = Find(Pixels(), kRed);
    EXPECT_EQ(red.right - red.left + 1, 21);
    // At full size the square begins 10 pixels inside the picture, so at 10 + 10 = 20; the top is
    // 100 - 10 - 40 + 10 = 60.
    EXPECT_EQ(red.left, 20);
    EXPECT_EQ(red.top, 60);
    // The scene is over: the cel's handles are cleared, the cache keeps its picture.
    EXPECT_EQ(state.celBitmaps[0][0], nullptr);
    BITMAP info{};
    // GetObjectA fails for a deleted bitmap, so a result other than 0 shows that the picture still
    // exists.
    EXPECT_NE(GetObjectA(rendered, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 40);
}

TEST_F(MoviePlayer, CelsAreClippedToTheirClipRectangle) {
    Cel cel = SquareCel(2);
    cel.startWidth = cel.endWidth = cel.startHeight = cel.endHeight = 80.0f; // x 10..89, y 10..89
    cel.clipX = 0.0f;
    cel.clipWidth = 50.0f; // only x 0..49
    AddScene(4, {cel});
    Play(1);
    const Box red = Find(Pixels(), kRed); // the middle: x 30..70, y 30..70
    EXPECT_EQ(red.left, 30);
    // The square would reach x 70, but the clip rectangle ends at 49. The other three sides lie
    // inside it and keep their places.
    EXPECT_EQ(red.right, 49);
    EXPECT_EQ(red.top, 30);
    EXPECT_EQ(red.bottom, 70);
}

TEST_F(MoviePlayer, LeaveTrailKeepsWhatTheCelCoveredWithoutItTheBackgroundComesBack) {
    for (bool trail : {false, true}) {
        Cel cel = SquareCel(4);
        // Three steps of 10 pixels, so on the fourth frame the square covers x 45 to 55.
        cel.pathX[3] = 40.0f;
        if (trail) cel.flags |= LeaveTrail;
        ResetMovie(&state);
        AddScene(6, {cel});
        Play(4);
        const Box red = Find(Pixels(), kRed);
        EXPECT_EQ(red.right, 55);
        // With the trail, the squares of the earlier frames remain back to x 15, where the first
        // one began.
        EXPECT_EQ(red.left, trail ? 15 : 45) << trail;
        StopMovie(&state);
    }
}

TEST_F(MoviePlayer, BackgroundDrawingIsDrawnOnceAndCachedUnderItsName) {
    folder.write("back.qek", SquareDrawing(kYellow));
    AddScene(3, {}, BackgroundBoth, kBlue, WipeNone, 0, folder.dos("back.qek"));
    Play(1);
    const pt::PixelImage image = Pixels();
    const Box yellow = Find(image, kYellow);
    EXPECT_EQ(yellow.left, 25);
    EXPECT_EQ(yellow.right, 75);
    // Both corners lie outside the square and show the plain colour behind the drawing.
    EXPECT_EQ(image.At(5, 5), image.At(95, 95));
    EXPECT_FALSE(Find(image, kBlue).Empty());
    // Looked up by the bare file name, although the scene gives the full path.
    EXPECT_NE(FindCachedBitmap("back.qek", kViewSize, kViewSize), nullptr);
}

TEST_F(MoviePlayer, AMissingPictureStopsPlayback) {
    Cel cel = SquareCel(3);
    std::strcpy(cel.files[0], "missing.qek");
    AddScene(3, {cel});
    Play(1);
    // The picture is loaded when the scene is set up, so the very first tick fails and stops the
    // movie.
    EXPECT_EQ(tickResults.back(), -1);
    EXPECT_EQ(state.playState, PlayState::Stopped);
    EXPECT_TRUE(pt::Timers().empty());
    for (HBITMAP bitmap : state.celBitmaps[0]) EXPECT_EQ(bitmap, nullptr);
    // A failed load leaves no entry behind in the cache.
    EXPECT_EQ(FindCachedBitmap("missing.qek", 20, 20), nullptr);
}

TEST_F(MoviePlayer, TheNextSceneWithoutBackgroundStartsFromTheWipedPicture) {
    AddScene(2, {}, BackgroundColour, kBlue, WipeLeft, kYellow);
    AddScene(2, {}, BackgroundNone);
    // The wipe runs within the tick of the scene's last frame, so after two ticks the view is
    // already yellow all over.
    Play(2);
    Box yellow = Find(Pixels(), kYellow);
    EXPECT_EQ(yellow.left, 0);
    EXPECT_EQ(yellow.right, kViewSize - 1);
    EXPECT_EQ(yellow.bottom, kViewSize - 1);
    EXPECT_TRUE(Find(Pixels(), kBlue).Empty());
    Tick();
    EXPECT_EQ(state.currentScene, 1);
    // This scene paints no background of its own, so the yellow left by the wipe has to stay.
    yellow = Find(Pixels(), kYellow);
    EXPECT_EQ(yellow.left, 0);
    EXPECT_EQ(yellow.bottom, kViewSize - 1);
    // A repaint shows the scene's background frame: the wiped picture.
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    // Blue here would mean that the repaint used the background from before the wipe.
    EXPECT_TRUE(Find(Pixels(), kBlue).Empty());
}

TEST_F(MoviePlayer, StopFreesTheCelPicturesTheCacheDoesNotHoldAndEndsTheTicks) {
    AddScene(10, {SquareCel(10)});
    Play(3);
    HBITMAP cached = state.celBitmaps[0][0];
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(IsCachedBitmap(cached));
    EXPECT_EQ(StopMovie(&state), 0);
    // The movie lets go of its handle, while the bitmap itself belongs to the cache and has to
    // outlive the stop.
    EXPECT_EQ(state.celBitmaps[0][0], nullptr);
    BITMAP info{};
    EXPECT_NE(GetObjectA(cached, sizeof info, &info), 0) << "the cache's picture lives on";
    // At the default 30 frames a second this would be time for about 15 ticks; the count stays at
    // the 3 from before the stop.
    pt::AdvanceClock(500);
    EXPECT_EQ(tickResults.size(), 3u);
    // Playing again starts the scene over from its first frame.
    Play(1);
    EXPECT_EQ(state.frameInScene, 1);
    // The same handle comes back, so the second run took the picture from the cache and did not
    // render it again.
    EXPECT_EQ(state.celBitmaps[0][0], cached);
}

TEST_F(MoviePlayer, ResettingTheMovieStopsPlaybackAndEmptiesTheCache) {
    AddScene(10, {SquareCel(10)});
    Play(2);
    HBITMAP cached = state.celBitmaps[0][0];
    ASSERT_TRUE(IsCachedBitmap(cached));
    ASSERT_EQ(ResetMovie(&state), 0);
    EXPECT_TRUE(pt::Timers().empty());
    // Unlike StopMovie, which leaves the cache filled, a reset empties it, so handles kept from
    // before must not be used afterwards.
    EXPECT_FALSE(IsCachedBitmap(cached));
    EXPECT_EQ(state.script, nullptr);
    EXPECT_EQ(state.frameBitmap, nullptr);
    // The reset ends a running movie in full, down to putting the normal cursor back.
    EXPECT_EQ(cursorIds.back(), kCursorNormal);
}

TEST_F(MoviePlayer, AViewThatIsGoneOrMinimizedStopsPlayback) {
    AddScene(10);
    Play(1);
    ShowWindow(view, SW_MINIMIZE);
    // A minimized view ends playback but is not a failure, so the result is 0; the destroyed view
    // further down gives -1.
    EXPECT_EQ(AdvanceMovie(&state, 1), 0);
    EXPECT_EQ(state.playState, PlayState::Stopped);
    ShowWindow(view, SW_RESTORE);
    Play(1);
    DestroyWindow(view);
    EXPECT_EQ(AdvanceMovie(&state, 1), -1);
    EXPECT_EQ(state.playState, PlayState::Stopped);
    EXPECT_EQ(AdvanceMovie(nullptr, 1), -1);
    // Painting and rendering both refuse a null device context, even with a movie that has a
    // script.
    EXPECT_EQ(PaintMovieView(&state, nullptr, view), -1);
    EXPECT_EQ(RenderMovieFrame(&state, nullptr, view, 0, 0, 9, 9), -1);
}

} // namespace
