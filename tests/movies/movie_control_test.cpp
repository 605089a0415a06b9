// The player control, headless on the virtual clock: its buttons, read-outs and scroll bar, play
// and stop by click, and a resize that stops and rewinds.
#include "movie_editor_test_support.h"

#include "movies/movie_control.h"
#include "movies/movie_editing.h"
#include "movies/movie_view.h"
#include "platform/testing/input_injection.h"
#include "platform/testing/window_inspection.h"
#include "toolkit/button_bar.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text_button.h"

#include <string>

using namespace movietest;
namespace pt = platform::testing;

namespace {

// Puts a player control in a popup host window and drives it as a user would, with button
// commands, scroll messages and clicks, while the virtual clock stands in for time. The tests then
// compare three things that must agree: the MovieState, the read-outs and the size or position of
// the child windows. The fixture's movie has scenes starting at frames 0, 10 and 20 and runs at 10
// frames a second, so one scene lasts one second and one tick is 100 ms. Expected numbers in the
// tests follow from that.
class MovieControl : public MovieEditorTest {
protected:
    void SetUp() override {
        MovieEditorTest::SetUp();
        host = new XLibWindow(Instance(), nullptr, "host");
        host->style = WS_POPUP | WS_VISIBLE;
        host->x = host->y = 0;
        host->w = 500;
        host->h = 400;
        ASSERT_EQ(host->Create(), 0);
        control = new XMovieCon(host, "", 4115, 10, 10, 380, 300, 0, 0, nullptr);
        ASSERT_EQ(control->Create(), 0);
        ShowWindow(control->hwnd, SW_SHOW);
        Pump();
        state = control->state;
        state->framesPerSecond = 10;
        for (int i = 0; i < 3; ++i) AppendNewScene(state); // 3 scenes of 10 frames
        // Rewinds after the appends, so each test begins at scene 0, frame 0.
        SeekMovie(state, 0, -1);
    }
    void TearDown() override {
        // The host may already be gone, so the pointer is looked up before it is used.
        if (IsRegisteredObject(host)) {
            host->status = StatusOk;
            host->Destroy();
        }
        MovieEditorTest::TearDown();
    }
    void Press(int id) {
        // SendMessageA returns after the handler has run; Pump then deals with whatever the
        // handler left in the queue.
        SendMessageA(control->hwnd, WM_COMMAND, static_cast<WPARAM>(id), 0);
        Pump();
    }
    static std::string Text(const XLibTButton* label) { return label->GetText(); }

    XLibWindow* host = nullptr;
    XMovieCon* control = nullptr;
    MovieState* state = nullptr;
};

TEST_F(MovieControl, ItOwnsAMovieOfItsOwnAndLaysOutBarReadOutsAndView) {
    EXPECT_TRUE(control->ownsState);
    EXPECT_EQ(state, &control->ownMovie);
    ASSERT_NE(control->bar, nullptr);
    EXPECT_EQ(control->bar->buttonCount, 6);
    EXPECT_NE(control->bar->FindButton(kPlayerLast), nullptr);
    RECT view{};
    GetClientRect(control->view->hwnd, &view);
    EXPECT_EQ(view.right, 380);
    // The bar and read-outs take 22 pixels of the height and the view gets the rest, 278 here, at
    // the full width.
    EXPECT_EQ(view.bottom, 300 - 22);
    EXPECT_TRUE(IsWindowVisible(control->view->hwnd));
    EXPECT_EQ(state->sceneCount, 3);
    EXPECT_EQ(state->totalFrames, 30);
}

TEST_F(MovieControl, StartPlaysTheWholeMovieAndTheReadOutsFollow) {
    Press(kPlayerNext);
    EXPECT_EQ(state->currentScene, 1);
    // The read-out counts scenes from one while currentScene counts from zero. Scene index 1
    // starts at frame 10, which at 10 frames a second is 1.00 seconds.
    EXPECT_EQ(Text(control->scene), "2");
    EXPECT_EQ(Text(control->frame), "10");
    EXPECT_EQ(Text(control->seconds), "1.00");
    Press(kPlayerStart);
    EXPECT_EQ(state->playState, PlayState::Starting);
    // Playback runs on a single timer whose interval is 1000 ms divided by the frame rate, 100 ms
    // here.
    ASSERT_EQ(pt::Timers().size(), 1u);
    EXPECT_EQ(pt::Timers()[0].interval, 100u);
    pt::AdvanceClock(1500); // 15 ticks: scene 2 (10 frames) and 5 of scene 3
    EXPECT_EQ(state->currentScene, 2);
    // Play began at frame 10 and 15 ticks bring it to 25, inside the scene that covers frames 20
    // to 29. The read-out and the scroll bar are set before the count steps on, so both still say
    // 24.
    EXPECT_EQ(state->elapsedFrame, 25);
    EXPECT_EQ(Text(control->frame), "24") << "shown before each frame";
    EXPECT_EQ(GetScrollPos(control->scroll->hwnd, SB_CTL), 24);
    // A click on the view stops; another starts again.
    SendMessageA(control->view->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(state->playState, PlayState::Stopped);
    // Stopping must also remove the timer, not just change the state.
    EXPECT_TRUE(pt::Timers().empty());
    SendMessageA(control->view->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(state->playState, PlayState::Starting);
    Press(kPlayerStop);
    EXPECT_EQ(state->playState, PlayState::Stopped);
}

TEST_F(MovieControl, TheMovieEndsAfterItsLastSceneUnlessContinuous) {
    Press(kPlayerLast);
    EXPECT_EQ(state->currentScene, 2);
    Press(kPlayerStart);
    // Twelve ticks are two more than the ten frames of the last scene, enough to run past its end.
    // Without continuous play that stops the movie and leaves the last scene current; with it, the
    // same time carries play round into scene 0.
    pt::AdvanceClock(1200);
    EXPECT_EQ(state->playState, PlayState::Stopped);
    EXPECT_EQ(state->currentScene, 2);
    state->continuous = 1;
    Press(kPlayerStart);
    pt::AdvanceClock(1200);
    EXPECT_EQ(state->playState, PlayState::Playing);
    EXPECT_EQ(state->currentScene, 0);
}

TEST_F(MovieControl, NextAndPreviousStopAtTheEndsAndFirstAndLastNeedTwoScenes) {
    Press(kPlayerPrevious);
    EXPECT_EQ(state->currentScene, 0);
    Press(kPlayerLast);
    EXPECT_EQ(state->currentScene, 2);
    // Last goes to the final frame, 29 of 0 to 29, not to the start of the last scene at 20.
    EXPECT_EQ(state->elapsedFrame, 29);
    Press(kPlayerNext);
    EXPECT_EQ(state->currentScene, 2);
    Press(kPlayerFirst);
    EXPECT_EQ(state->currentScene, 0);
    EXPECT_EQ(state->elapsedFrame, 0);
    // The scroll bar moves frame by frame and to either end.
    SendMessageA(control->hwnd, WM_HSCROLL, SB_LINERIGHT, 0);
    // A page step moves one frame, the same as a line step, so the two messages together give
    // frame 2.
    SendMessageA(control->hwnd, WM_HSCROLL, SB_PAGERIGHT, 0);
    EXPECT_EQ(state->elapsedFrame, 2);
    // The thumb position is a frame of the whole movie: 15 falls in frames 10 to 19, so scene
    // index 1 becomes current.
    SendMessageA(control->hwnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 15), 0);
    EXPECT_EQ(state->currentScene, 1);
    SendMessageA(control->hwnd, WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(state->elapsedFrame, 29);
    EXPECT_EQ(state->currentScene, 2);
    SendMessageA(control->hwnd, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(state->elapsedFrame, 29);
    // One scene only: First, Last and the scroll bar do nothing.
    ResetMovie(state);
    AppendNewScene(state);
    Press(kPlayerLast);
    SendMessageA(control->hwnd, WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(state->elapsedFrame, 0);
}

TEST_F(MovieControl, ResizingStopsPlaybackAndReturnsToTheFirstScene) {
    Press(kPlayerNext);
    Press(kPlayerStart);
    pt::AdvanceClock(300);
    // Play must really be running here, or the check for Stopped after the resize would prove
    // nothing. Three ticks stay well inside scene index 1, so the return to scene 0 is the
    // resize's doing as well.
    ASSERT_NE(state->playState, PlayState::Stopped);
    MoveWindow(control->hwnd, 10, 10, 300, 250, TRUE);
    Pump();
    EXPECT_EQ(state->playState, PlayState::Stopped);
    EXPECT_EQ(state->currentScene, 0);
    RECT view{};
    GetClientRect(control->view->hwnd, &view);
    EXPECT_EQ(view.right, 300);
    EXPECT_EQ(view.bottom, 250 - 22);
    // Esc stops too.
    Press(kPlayerStart);
    SendMessageA(control->hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(state->playState, PlayState::Stopped);
}

} // namespace
