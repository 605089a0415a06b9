// What the movie editor's window and pages share: a new movie and a new scene as the editor
// makes them, the save question and the save browser, the background drawing choice and the
// background preview.
#pragma once

#include "movies/movie_model.h"
#include "platform/win32.h"

#include <cstdint>

class WindowBase;
class XLibTButton;

// Appends a scene of one second (framesPerSecond frames) with a colour background and cel 0 of
// the same length at half size from (-50 %, -50 %); it becomes the current scene. modified is
// left to the caller. 0, -1 when the scene could not be written.
std::int16_t AppendNewScene(MovieState* state);
// A reset movie holding one new scene, not modified.
void StartNewMovie(MovieState* state);
// The save browser ("Save Movie File", movie scripts), starting at the movie's folder and name
// with its description lines; when confirmed the lines come back and the script is written there.
// 1 saved, 0 the browser was cancelled, -1 the write failed.
int SaveMovieWithBrowser(HWND owner, MovieState* state);
// For a modified movie, asks "Save changes to Movie ?" and saves on Yes. 1 go on (saved, not
// saved, or nothing to ask), 0 Cancel.
int AskToSaveMovie(HWND owner, MovieState* state);
// The background drawing choice from the current path (260 bytes, in and out) with the caption;
// the folder goes to lower case and the name to upper case; with programRelative a folder below
// the program folder loses that prefix. true when a drawing was chosen.
bool ChooseBackgroundDrawing(HWND owner, const char* caption, char* path, bool programRelative);
// Paints a background preview into the inside (2, 2) ... (width - 3, height - 3) of the window:
// palette entry 0 for kind 0, the colour when the kind has the colour bit, then the drawing when
// it has the drawing bit and a path.
void PaintBackgroundPreview(HWND window, std::int16_t kind, CmykColor colour, const char* drawing);
// Fills the inside (2, 2) ... (width - inset, height - inset) of the window with the colour.
void PaintColourSwatch(HWND window, CmykColor colour, int inset);
// A push button of the editor's pages, with its hint.
XLibTButton* AddPushButton(WindowBase* parent, const char* text, int id, int x, int y, int width,
                           int height, const char* hint);
