/*
 * Supplies the steps the movie editor's windows share: adding a scene, starting and saving a
 * movie, choosing a background drawing and painting previews. A new movie is a reset one with a
 * single appended scene. The file dialogs work on local copies, so a cancelled choice leaves the
 * caller's data as it was.
 */
#include "movies/movie_editing.h"

#include "base/paths.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/palette.h"
#include "engine/render_entries.h"
#include "movies/movie_dialog_seam.h"
#include "movies/movie_player.h"
#include "movies/movie_script.h"
#include "toolkit/text_button.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr std::uint32_t kBrowseSaveScript = 0x2000002;
constexpr std::uint32_t kBrowseOpenPicture = 0x1201;

void Copy(char* out, std::size_t size, const char* text) {
    std::snprintf(out, size, "%s", text ? text : "");
}

} // namespace

std::int16_t AppendNewScene(MovieState* state) {
    if (!state) return -1;
    // These pointers still refer to the lines of the scene edited before; they are cleared so that
    // the new scene is not taken for that one.
    state->sceneFirstLine = state->sceneLastLine = nullptr;
    // The count is also the next free index: with scenes 0 to 2 present, the new one becomes scene
    // 3.
    state->currentScene = state->sceneCount;
    ResetScene(&state->scene);
    Scene& scene = state->scene;
    // As many frames as the rate makes the scene last one second; at 12 frames a second both it
    // and its first cel get 12.
    scene.frames = state->framesPerSecond;
    scene.backgroundKind = BackgroundColour;
    Cel& cel = scene.cels[0];
    cel.frames = state->framesPerSecond;
    cel.startWidth = cel.startHeight = 50.0f;
    cel.pathX[0] = cel.pathY[0] = -50.0f;
    // The scene is written before the seek, which has to find it under its index. A failed write
    // returns -1, otherwise the result is that of SeekMovie.
    if (WriteScene(state) != 0) return -1;
    return SeekMovie(state, state->currentScene, -1);
}

void StartNewMovie(MovieState* state) {
    if (!state) return;
    ResetMovie(state);
    AppendNewScene(state);
    // Cleared last, so that adding the first scene does not count as an edit and an untouched new
    // movie closes without a question.
    state->modified = 0;
}

int SaveMovieWithBrowser(HWND owner, MovieState* state) {
    char folder[kPathBufferSize], name[kPathBufferSize], desc1[64], desc2[64];
    Copy(folder, sizeof folder, state->folder);
    Copy(name, sizeof name, state->scriptName);
    Copy(desc1, sizeof desc1, state->desc1);
    Copy(desc2, sizeof desc2, state->desc2);
    if (BrowseMovieFile(owner, folder, name, "Save Movie File", kBrowseSaveScript, desc1, desc2) <
        0)
        return 0;
    // Taken over before the write, so that the state already has the new descriptions when the
    // script is written. The result is 1 when saved, 0 when cancelled and -1 when the write
    // failed.
    Copy(state->desc1, sizeof state->desc1, desc1);
    Copy(state->desc2, sizeof state->desc2, desc2);
    return WriteMovieScript(state, folder, name) == 0 ? 1 : -1;
}

int AskToSaveMovie(HWND owner, MovieState* state) {
    if (!state->modified) return 1;
    const int answer = AskYesNoCancel("Save changes to Movie ?");
    // An answer of -1 is cancel and tells the caller to stay open; 0 is yes; anything else goes on
    // without saving.
    if (answer == -1) return 0;
    if (answer == 0) SaveMovieWithBrowser(owner, state);
    return 1;
}

// The path is both input and output: it sets where the browser opens and receives the choice. It
// must be a buffer of kPathBufferSize and stays unchanged when the browser is cancelled.
bool ChooseBackgroundDrawing(HWND owner, const char* caption, char* path, bool programRelative) {
    const char* program = GetSettings()->programFolder;
    char folder[kPathBufferSize] = {}, name[kPathBufferSize] = {};
    if (path[0]) {
        char full[kPathBufferSize];
        // A colon in second place marks a path with a drive, used as it stands; other paths are
        // taken as relative to the program folder.
        if (path[1] == ':')
            Copy(full, sizeof full, path);
        else
            JoinPathCopy(program, path, full);
        if (SplitPath(folder, name, full) != 0) {
            Copy(folder, sizeof folder, program);
            name[0] = '\0';
        }
    } else {
        Copy(folder, sizeof folder, program);
    }
    if (BrowseMovieFile(owner, folder, name, caption, kBrowseOpenPicture, nullptr, nullptr) < 0)
        return false;
    const char* kept = folder;
    const std::size_t length = std::strlen(program);
    // Only a folder below the program folder (or that folder itself) is shortened.
    if (programRelative && length > 0 && strncasecmp(folder, program, length) == 0 &&
        (folder[length] == '\\' || folder[length] == '\0')) {
        // With the program in C:\APP, the folder C:\APP\ART leaves \ART and then ART, so the name
        // SKY is stored as art\SKY. C:\APPLES is kept whole, because the character after the
        // prefix is neither a backslash nor the end.
        kept = folder + length;
        if (*kept == '\\') ++kept;
    }
    char lower[kPathBufferSize], upper[kPathBufferSize];
    Copy(lower, sizeof lower, kept);
    Copy(upper, sizeof upper, name);
    for (char* c = lower; *c; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    for (char* c = upper; *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    // The folder is empty when the drawing lies in the program folder itself; then the name is
    // stored alone.
    if (lower[0])
        JoinPathCopy(lower, upper, path);
    else
        Copy(path, kPathBufferSize, upper);
    return true;
}

void PaintColourSwatch(HWND window, CmykColor colour, int inset) {
    RECT client{};
    GetClientRect(window, &client);
    // With an inset of 3, a window 40 pixels wide is filled from 2 to 37. One too small to leave
    // any room is skipped before a device context is fetched.
    if (client.right - inset < 2 || client.bottom - inset < 2) return;
    HDC dc = GetDC(window);
    FillColourRect(window, dc, colour, 2, 2, client.right - inset, client.bottom - inset);
    ReleaseDC(window, dc);
}

void PaintBackgroundPreview(HWND window, std::int16_t kind, CmykColor colour, const char* drawing) {
    // No background is a value of its own, shown as palette colour 0, while colour and drawing are
    // bits that can be set together. The colour is painted first so that the drawing lies on top.
    if (kind == BackgroundNone) PaintColourSwatch(window, GetPaletteColor(0), 3);
    if (kind & BackgroundColour) PaintColourSwatch(window, colour, 3);
    if (!(kind & BackgroundDrawing) || !drawing || !drawing[0]) return;
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    // The same margins as the swatch with inset 3, so the drawing covers exactly the coloured
    // area.
    DrawFileInRect(window, dc, kOutputPlainWindow, 2, 2, client.right - 3, client.bottom - 3,
                   nullptr, drawing, 0, 0, nullptr, GetFileType(drawing));
    ReleaseDC(window, dc);
}

XLibTButton* AddPushButton(WindowBase* parent, const char* text, int id, int x, int y, int width,
                           int height, const char* hint) {
    auto* button =
        new XLibTButton(parent, text, id, x, y, width, height,
                        kTButtonPush | kTButtonFrame | kTButtonCentred | kTButtonHasHint, 0, 0, 0);
    // Goes with the kTButtonHasHint flag given to the constructor.
    button->SetHint(hint);
    return button;
}
