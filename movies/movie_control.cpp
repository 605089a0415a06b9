/*
 * Puts a movie's playback behind buttons, a scroll bar and mouse clicks. Button commands and
 * scrolling stop the movie first, then seek through SeekMovie and refresh the read-outs from the
 * state. While the movie plays, timer messages drive it: each one shows the position and calls
 * AdvanceMovie. The handlers reach the movie through the state pointer, whether it is the caller's
 * or the control's own. The labels, scroll bar and view are made in the constructor, the button
 * bar in OnCreated.
 */
#include "movies/movie_control.h"

#include "movies/movie_player.h"
#include "movies/movie_view.h"
#include "toolkit/button_bar.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text_button.h"
#include "toolkit/toolkit_settings.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBarHeight = 20;
constexpr std::int16_t kReadOutFlags = kTButtonSunken | kTButtonRight;
constexpr std::int16_t kLabelFlags = kTButtonLeft;

XLibTButton* Label(WindowBase* parent, const char* text, int id, int x, int y, int w, int h,
                   std::int16_t flags) {
    return new XLibTButton(parent, text, id, x, y, w, h, flags, 0, 0, 0);
}

} // namespace

XMovieCon::XMovieCon(WindowBase* parentObject, const char* title, int controlId, int left, int top,
                     int width, int height, std::uint32_t extraStyle, std::int16_t background,
                     MovieState* movie)
    : XLibContainer(parentObject, title, controlId, left, top, width, height, extraStyle,
                    background) {
    // The state pointer must be settled before the view is built, because the view takes it.
    // ownsState limits the reset in the destructor to the control's own movie, so a caller's movie
    // keeps its content.
    if (movie) {
        state = movie;
    } else {
        ResetMovie(&ownMovie);
        state = &ownMovie;
        ownsState = true;
    }
    seconds = Label(this, "0.00", kPlayerSeconds, 152, 0, 52, 13, kReadOutFlags);
    Label(this, "Secs", -1, 204, 0, 32, 13, kLabelFlags);
    Label(this, "Frame", -1, 244, 0, 40, 13, kLabelFlags);
    frame = Label(this, "0", kPlayerFrame, 284, 0, 36, 13, kReadOutFlags);
    Label(this, "Scene", -1, 320, 0, 40, 13, kLabelFlags);
    scene = Label(this, "1", kPlayerScene, 360, 0, 20, 13, kReadOutFlags);
    scroll = new ScrollBar(this, "", kPlayerScroll, 152, 13, 228, 7, 0);
    // The view gets what is left below the bar and a gap of 2 pixels: a height of 300 gives 300 -
    // 20 - 2 = 278. A control too low for that still gets a view 1 pixel high.
    view = new XMovieView(this, "", 0, kBarHeight + 2, width, std::max(1, height - kBarHeight - 2),
                          state);
}

XMovieCon::~XMovieCon() {
    if (ownsState) ResetMovie(&ownMovie);
}

void XMovieCon::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XMovieCon";
    windowClass->hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
}

void XMovieCon::PreCreate() {
    XLibContainer::PreCreate();
    // WS_CLIPCHILDREN keeps the grey background from being painted over the view and the buttons.
    // The bits are added after the base class has run, so they join whatever style it leaves.
    style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
}

void XMovieCon::OnCreated() {
    CreateButtonBar();
    seconds->SetHint("Elapsed time in seconds");
    Layout();
    ShowWindow(view->hwnd, SW_SHOW);
    ShowPosition();
}

int XMovieCon::CanClose() {
    // Closing is never refused; playback only has to end before the view it plays in goes away.
    StopMovie(state);
    return 1;
}

void XMovieCon::CreateButtonBar() {
    // An earlier bar goes first, and the pointer is cleared so that a failed Create below leaves
    // null and not a destroyed object.
    if (bar) {
        bar->status = StatusOk;
        bar->Destroy();
        bar = nullptr;
    }
    constexpr std::int16_t kFlags = kBButtonFrame | kBButtonPush | kBButtonBitmap;
    const BarButtonSpec specs[] = {
        {kPlayerStart, kFlags, kPlayerStart, 0, 0, nullptr,
         "Start the Movie from the Current Scene"},
        {kPlayerStop, kFlags, kPlayerStop, 0, 0, nullptr, "Stop the Movie"},
        {kPlayerPrevious, kFlags, kPlayerPrevious, 0, 0, nullptr,
         "Step Back to the Previous Scene"},
        {kPlayerNext, kFlags, kPlayerNext, 0, 0, nullptr, "Step Forward to the Next Scene"},
        {kPlayerFirst, kFlags, kPlayerFirst, 0, 0, nullptr, "Move to the First Scene"},
        {kPlayerLast, kFlags, kPlayerLast, 0, 0, nullptr, "Move to the Last Scene"},
        {0, 0, 0, 0, 0, nullptr, nullptr},
    };
    // Six buttons of 24 pixels fill the 144 pixels, which end left of the read-outs at 152. No
    // count is passed; the zeroed last row ends the table.
    auto* made = new XLibBBarWin(this, "", kPlayerBarId, 0, 0, 144, kBarHeight, kBarHorizontal, 0,
                                 specs, 24, kBarHeight, 0, 0);
    if (made->Create() == 0) bar = made;
}

void XMovieCon::ShowPosition() {
    if (!hwnd) return;
    // Positions run from 0, so 120 frames give the range 0 to 119. An empty movie gives 0 to 0 and
    // not a negative end.
    SetScrollRange(scroll->hwnd, SB_CTL, 0, std::max(0, state->totalFrames - 1), FALSE);
    scroll->SetPos(state->elapsedFrame);
    char text[32];
    // Frame 30 at 12 frames a second reads 2.50. The lower bound of 1 avoids a division by zero
    // while no rate is set.
    std::snprintf(text, sizeof text, "%.2f",
                  static_cast<double>(state->elapsedFrame) /
                      static_cast<double>(std::max<std::int16_t>(1, state->framesPerSecond)));
    seconds->SetText(text);
    std::snprintf(text, sizeof text, "%d", state->elapsedFrame);
    frame->SetText(text);
    // Scenes count from 0 in the state and from 1 on screen.
    std::snprintf(text, sizeof text, "%d", state->currentScene + 1);
    scene->SetText(text);
}

void XMovieCon::Layout() {
    RECT client{};
    GetClientRect(hwnd, &client);
    // Only the view follows the window's size; the bar and the read-outs keep their fixed places.
    MoveWindow(view->hwnd, 0, kBarHeight + 2, client.right,
               std::max<LONG>(1, client.bottom - kBarHeight - 2), TRUE);
}

void XMovieCon::Command(int command) {
    // Stopping comes before the switch, so kPlayerStop needs no case of its own and simply ends in
    // the default branch.
    StopMovie(state);
    switch (command) {
    case kPlayerStart:
        if (state->sceneCount < 1) return;
        state->elapsedFrame = 0;
        // SeekMovie is given either a scene or a frame, with -1 for the other. Here it is the
        // scene, so playing begins at the current scene and not at the frame shown.
        SeekMovie(state, state->currentScene, -1);
        ShowPosition();
        StartMovie(state, view->hwnd, 1);
        return;
    case kPlayerPrevious:
        if (state->currentScene <= 0) return;
        SeekMovie(state, static_cast<std::int16_t>(state->currentScene - 1), -1);
        break;
    case kPlayerNext:
        if (state->currentScene >= state->sceneCount - 1) return;
        SeekMovie(state, static_cast<std::int16_t>(state->currentScene + 1), -1);
        break;
    case kPlayerFirst:
        if (state->sceneCount < 2) return;
        SeekMovie(state, 0, -1);
        break;
    case kPlayerLast:
        if (state->sceneCount < 2) return;
        // This seeks by frame and lands on the movie's very last one, frame 89 of 90, whereas the
        // other buttons seek by scene.
        SeekMovie(state, -1, static_cast<std::int16_t>(state->totalFrames - 1));
        break;
    default:
        return;
    }
    ShowPosition();
}

void XMovieCon::Scroll(int code, int position) {
    StopMovie(state);
    // With fewer than two scenes, scrolling stops the movie but moves nothing.
    if (state->sceneCount < 2) return;
    int target = state->elapsedFrame;
    switch (code) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
        --target;
        break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
        ++target;
        break;
    case SB_THUMBTRACK:
        target = position;
        break;
    case SB_LEFT:
        target = 0;
        break;
    case SB_RIGHT:
        target = state->totalFrames - 1;
        break;
    // Codes such as SB_ENDSCROLL change nothing; the thumb has already been followed while it was
    // dragged.
    default:
        return;
    }
    // A step left from frame 0 gives -1 and is held at 0; a step right from the last frame stays
    // there.
    target = std::clamp(target, 0, std::max(0, state->totalFrames - 1));
    SeekMovie(state, -1, static_cast<std::int16_t>(target));
    ShowPosition();
}

LRESULT XMovieCon::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        StopMovie(state);
        state->currentScene = 0;
        // WM_SIZE can arrive while the window is still being created, before the view has a window
        // to move.
        if (view && view->hwnd) Layout();
        return 0;
    case WM_PAINT: {
        // Nothing is drawn here, but the pair marks the area as painted; without it Windows would
        // keep sending WM_PAINT.
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) StopMovie(state);
        return 0;
    case WM_COMMAND:
        Command(LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        Scroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_TIMER:
        ShowPosition();
        AdvanceMovie(state, 1);
        return 0;
    // A click toggles playback. Unlike the start button it does not seek first.
    case WM_LBUTTONDOWN:
        if (state->playState != PlayState::Stopped)
            StopMovie(state);
        else
            StartMovie(state, view->hwnd, 1);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
