/*
 * Plays one scene of the movie in an editor page and writes an edited scene back to the script.
 * Play starts the player on the view, WM_TIMER then moves the scene on frame by frame, and
 * StopPlay releases the player and restores the button. AddView must come before Play and
 * ClearView, which need the view.
 */
#include "movies/movie_page.h"

#include "movies/movie_editing.h"
#include "movies/movie_player.h"
#include "movies/movie_view.h"
#include "movies/time_line.h"
#include "toolkit/text_button.h"
#include "toolkit/ui_drawing.h"

XMoviePage::XMoviePage(WindowBase* parentObject, const char* title, int controlId, int left,
                       int top, int width, int height, std::uint32_t extraStyle,
                       std::int16_t background, MovieState* movie)
    : XLibContainer(parentObject, title, controlId, left, top, width, height, extraStyle,
                    background),
      state(movie) {}

void XMoviePage::AddView(int left, int top) {
    view = new XMovieView(this, "", left, top, kMovieViewWidth, kMovieViewHeight, state);
    AddFrame(left - 1, top - 1, kMovieViewWidth + 1, kMovieViewHeight + 1);
}

XLibTButton* XMoviePage::AddShowButton(const char* label, int id, int left, int top,
                                       const char* hint) {
    showLabel_ = label;
    showButton = AddPushButton(this, label, id, left, top, 126, 24, hint);
    return showButton;
}

void XMoviePage::OnCreated() {
    if (view) ShowWindow(view->hwnd, SW_SHOW);
}

void XMoviePage::Play() {
    if (StartMovie(state, view->hwnd, 1) != 0) return;
    playing_ = true;
    if (showButton) showButton->SetText("Stop");
}

bool XMoviePage::StopPlay() {
    // The player may have stopped by itself, so playing_ decides here and not playState. Clearing
    // it first makes a nested call from PlayStopped return false.
    if (!playing_) return false;
    playing_ = false;
    StopMovie(state);
    if (showButton) showButton->SetText(showLabel_);
    PlayStopped();
    return true;
}

void XMoviePage::ClearView() {
    FillUiRect(view->hwnd, nullptr, 0, 0, kMovieViewWidth, kMovieViewHeight, 5);
}

bool XMoviePage::PlayIsOver() const {
    return state->frameInScene >= state->scene.frames;
}

void XMoviePage::WriteBack(const Scene& copy) {
    if (!state->modified || state->sceneCount < 1) return;
    // SelectScene resets the working scene, so copy must be a separate record and goes in
    // afterwards.
    if (SelectScene(state, state->currentScene) != 0) return;
    state->scene = copy;
    WriteScene(state);
}

LRESULT XMoviePage::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        if (timeline) timeline->DrawRow(nullptr, 0, state->frameInScene);
        // Tested before AdvanceMovie, which would go on to the next scene: a scene of 30 frames
        // stops at frameInScene 30. While Starting, the scene is not parsed yet.
        if (state->playState == PlayState::Playing && PlayIsOver())
            StopPlay();
        else if (AdvanceMovie(state, 1) != 0 || state->playState == PlayState::Stopped)
            StopPlay();
        return 0;
    }
    return XLibContainer::HandleMessage(window, message, wParam, lParam);
}
