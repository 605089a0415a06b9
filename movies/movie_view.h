// The window a movie plays in: a child window that repaints the current background frame and
// passes everything else, the playback timer included, to its parent, which drives the player.
#pragma once

#include "movies/movie_model.h"
#include "toolkit/xlib_window.h"

constexpr int kMovieViewWidth = 256;
constexpr int kMovieViewHeight = 172;

class XMovieView : public XLibWindow {
public:
    // A child window (WS_CHILD, shown by its owner) at (left, top) of the size.
    XMovieView(WindowBase* parentObject, const char* title, int left, int top, int width,
               int height, MovieState* movie);
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    void PreCreate() override;
    MovieState* state = nullptr;
};
