#include "movies/movie_hooks_setup.h"

#include "editor/top_level_windows.h"
#include "movies/movie_edit_window.h"

namespace {

constexpr int kMovieEditorCommand = 30;

} // namespace

void InstallMovieHooks() {
    SetTopLevelWindowMaker(kMovieEditorCommand, OpenMovieEditor);
}
