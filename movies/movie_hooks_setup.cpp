/*
 * Registers the movie editor's window maker under its menu command and fills the movie dialogs'
 * seam with the editor's file browser and colour picker.
 */
#include "movies/movie_hooks_setup.h"

#include "editor/colour_picker.h"
#include "editor/file_choice_seam.h"
#include "editor/top_level_windows.h"
#include "movies/movie_dialog_seam.h"
#include "movies/movie_edit_window.h"

namespace {

constexpr int kMovieEditorCommand = 30;

} // namespace

void InstallMovieHooks() {
    SetTopLevelWindowMaker(kMovieEditorCommand, OpenMovieEditor);
    MovieDialogSeam* dialogs = GetMovieDialogSeam();
    // Only an adapter: the seam passes folder and name before caption and flags, ChooseFileHook
    // takes them after.
    dialogs->runFileBrowser = [](HWND owner, char* folder, char* name, const char* caption,
                                 std::uint32_t flags, char* desc1, char* desc2) {
        return static_cast<std::int32_t>(
            ChooseFileHook(owner, caption, flags, folder, name, desc1, desc2));
    };
    dialogs->runColorPicker = RunColorPicker;
}
