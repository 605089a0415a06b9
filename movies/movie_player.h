// The movie player: one frame per timer tick of the view. For each scene the background frame is
// built once (the view's picture, the background colour, the background drawing) and every frame
// file of every cel is rendered once at the cel's pixel size, through the program-wide picture
// cache; each frame then moves, scales and masks the shown cels over the background and copies
// only the changed rectangles to the view. A scene's wipe is drawn over its last frame, and the
// next scene starts from that picture when it has no background of its own.
#pragma once

#include "movies/movie_model.h"
#include "platform/win32.h"

#include <cstdint>

// Prepares playback of the current scene in the view; with play nonzero the wait cursor shows
// and the view's timer starts at 1000 / framesPerSecond ms (Starting). 0; -1 for no state, no
// view, an empty script or a timer that cannot be started.
std::int16_t StartMovie(MovieState* state, HWND view, std::int16_t play);
// Stops the timer and frees the cel bitmaps the cache does not hold (Stopped). 0, -1 for null.
std::int16_t StopMovie(MovieState* state);
// One timer tick: the next frame of the scene, or the first frame of the scene in the direction
// (1 forwards, -1 backwards, 0 the same one again). 0 a frame shown; -2 the movie ran past its
// first or last scene (stopped; continuous movies start again instead); -1 failure (stopped when
// the view is gone or a picture could not be drawn). A minimized view stops playback with 0.
std::int16_t AdvanceMovie(MovieState* state, std::int16_t direction);
// Draws the current frame onto the view's whole-window context, whose area is the inclusive
// rectangle. 0; -1 failure (playback stopped).
std::int16_t RenderMovieFrame(MovieState* state, HDC dc, HWND view, LONG left, LONG top, LONG right,
                              LONG bottom);
// Works out the pixel geometry of the working scene's cels for a W x H view and renders their
// frame files (from the cache where it has them). 0, or the failing status of the drawing that
// could not be drawn.
int LoadCelBitmap(MovieState* state, HDC dc, HWND view, LONG width, LONG height);
// Composes the shown cels over the background frame and puts the frame on the view.
void CompositeCel(HDC dc, MovieState* state, LONG width, LONG height);
// Fills the inclusive rectangle of dc with the colour through the graphics kernel, as a drawing
// would fill it (the window is the one the context belongs to, or the view it is made for).
void FillColourRect(HWND window, HDC dc, CmykColor colour, LONG left, LONG top, LONG right,
                    LONG bottom);
// Repaints the view from the background frame. 0; -1 without a live view or a frame.
std::int16_t PaintMovieView(MovieState* state, HDC dc, HWND window);
