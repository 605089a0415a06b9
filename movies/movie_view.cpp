/*
 * Shows a movie inside its owner's window. Painting is answered here from the background frame
 * through PaintMovieView, while timer, key and mouse messages are sent on to the parent, whose
 * result is returned as the view's own.
 */
#include "movies/movie_view.h"

#include "movies/movie_player.h"

XMovieView::XMovieView(WindowBase* parentObject, const char* title, int left, int top, int width,
                       int height, MovieState* movie)
    : XLibWindow(parentObject, title), state(movie) {
    x = left;
    y = top;
    w = width;
    h = height;
}

void XMovieView::PreCreate() {
    style = WS_CHILD;
}

void XMovieView::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XMovieView";
    windowClass->hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
}

LRESULT XMovieView::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Claims the erasing as done; otherwise the black class brush would flash up before each
        // repaint.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // BeginPaint and EndPaint run even without a movie, because an area left invalid would
        // bring WM_PAINT again and again.
        if (state) PaintMovieView(state, dc, window);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        break;
    }
    // The playback timer, keys and clicks are the owner's; the window's own housekeeping
    // (creation, sizing, hit tests) stays with the view.
    const bool forOwner = message == WM_TIMER ||
                          (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
                          (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
    if (forOwner && parent && parent->hwnd)
        return SendMessageA(parent->hwnd, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}
