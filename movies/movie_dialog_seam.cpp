/*
 * Hands out one program-wide table of dialog entries, empty at first, and forwards file and colour
 * requests through it, looking at the entry on each call so that one filled in later takes effect.
 */
#include "movies/movie_dialog_seam.h"

MovieDialogSeam* GetMovieDialogSeam() {
    static MovieDialogSeam seam{};
    return &seam;
}

std::int32_t BrowseMovieFile(HWND owner, char* folder, char* name, const char* caption,
                             std::uint32_t flags, char* desc1, char* desc2) {
    const MovieDialogSeam* seam = GetMovieDialogSeam();
    if (!seam->runFileBrowser) return -1;
    return seam->runFileBrowser(owner, folder, name, caption, flags, desc1, desc2);
}

CmykColor PickMovieColour(HWND owner, CmykColor colour) {
    const MovieDialogSeam* seam = GetMovieDialogSeam();
    return seam->runColorPicker ? seam->runColorPicker(owner, colour) : colour;
}
