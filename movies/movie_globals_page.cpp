/*
 * Edits the settings that belong to the whole movie and runs its file commands. Control
 * notifications reach Command, which stops playing, changes the MovieState shared with the player
 * control and, for New, Open and Save, shows all fields again. RefreshFields goes the other way,
 * from the state to the controls, with guard raised so that Command ignores what this sets off.
 * Title changes and Close are posted to the editor's top-level window, which acts on them later.
 */
#include "movies/movie_globals_page.h"

#include "base/paths.h"
#include "engine/app_settings.h"
#include "engine/error_messages.h"
#include "engine/host_hooks.h"
#include "movies/cel_bitmap_cache.h"
#include "movies/movie_control.h"
#include "movies/movie_dialog_seam.h"
#include "movies/movie_editing.h"
#include "movies/movie_player.h"
#include "movies/movie_script.h"
#include "movies/qmz_package.h"
#include "toolkit/bitmap_button.h"
#include "toolkit/check_box.h"
#include "toolkit/edit_box.h"
#include "toolkit/group_box.h"
#include "toolkit/spin_button.h"
#include "toolkit/text_button.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kBrowseOpenScript = 0x2000001;
constexpr std::uint32_t kBrowseSavePackage = 0x4000002;

} // namespace

XConMovieGlobals::XConMovieGlobals(WindowBase* parentObject, const char* title, int controlId,
                                   int left, int top, int width, int height,
                                   std::uint32_t extraStyle, std::int16_t background,
                                   MovieState* movie)
    : XLibContainer(parentObject, title, controlId, left, top, width, height, extraStyle,
                    background),
      state(movie) {
    new XLibGroup(this, "Global Options", -1, 0, 0, 360, 140, kGroupEtched, 0, 0, 0);
    desc1 = new EditBox(this, "", kGlobalsDesc1, 9, 21, 342, 22, 64, false, 0);
    desc2 = new EditBox(this, "", kGlobalsDesc2, 9, 49, 342, 22, 64, false, 0);
    new XLibTButton(this, "Display Speed", -1, 8, 80, 100, 24, kTButtonLeft, 0, 0, 0);
    speed = new XLibSpinButton(this, "", kGlobalsSpeed, 112, 80, 240, 24, kSpinNumbers, 0, 0, 1.0f,
                               100.0f, 1.0f, 0, 30.0f, "Frames/Sec", nullptr, 0, 0);
    speed->SetHint("Number of Frames per Second");
    continuous = new XLibCheck(this, "Continuous", kGlobalsContinuous, 8, 112, 344, 20,
                               kCheckBox | kCheckBoxLeft | kCheckHasHint, 0, 0);
    continuous->SetHint("Run the movie continuously");
    new XLibGroup(this, "Global Background", -1, 0, 156, 360, 148, kGroupEtched, 0, 0, 0);
    // The chosen index is stored unchanged as the movie's background kind, so the order of
    // kBackgroundKindNames has to agree with the kind values.
    backgroundKind = new XLibSpinButton(this, "", kGlobalsBackgroundKind, 8, 176, 168, 24, 0, 0, 0,
                                        0.0f, 0.0f, 0.0f, 0, 0.0f, "", kBackgroundKindNames, 4, 0);
    backgroundKind->SetHint("Selects the Global background");
    AddPushButton(this, "Color", kGlobalsColour, 8, 208, 168, 24,
                  "Selects the Global background color");
    AddPushButton(this, "Drawing", kGlobalsDrawing, 8, 240, 168, 24,
                  "Selects the Global background drawing");
    drawingPath = new XLibTButton(this, "", kGlobalsDrawingPath, 8, 272, 344, 24,
                                  kTButtonSunken | kTButtonLeft | kTButtonHasHint, 0, 0, 0);
    drawingPath->SetHint("The Global background drawing name");
    preview = new XLibTButton(this, "", kGlobalsPreview, 184, 176, 168, 88,
                              kTButtonOwnerDraw | kTButtonSunkenFrame | kTButtonHasHint, 0, 0, 0);
    preview->SetHint("The Global background");
    AddPushButton(this, "New", kGlobalsNew, 376, 4, 92, 24, "Create a new movie");
    AddPushButton(this, "Open", kGlobalsOpen, 376, 36, 92, 24, "Open an existing movie");
    AddPushButton(this, "Save", kGlobalsSave, 476, 4, 92, 24, "Save the movie");
    AddPushButton(this, "SaveAs", kGlobalsSaveAs, 476, 36, 92, 24,
                  "Save the movie with a new filename");
    AddPushButton(this, "Close", kGlobalsClose, 576, 4, 92, 24, "Close the movie editor");
    AddPushButton(this, "Make QMZ", kGlobalsMakeQmz, 576, 36, 92, 24,
                  "Export the Movie and ALL associated files\nto a Compressed Movie file (.QMZ)");
    new XLibBButton(this, "", IdHints, 676, 4, 24, 24,
                    kBButtonFrame | kBButtonPush | kBButtonBitmap, kHintsBitmapId, 0);
    player = new XMovieCon(this, "", kGlobalsPlayer, 376, 76, 380, 300, 0, 0, state);
}

void XConMovieGlobals::FillWindowClass(WNDCLASSA* windowClass) {
    XLibContainer::FillWindowClass(windowClass);
    windowClass->lpszClassName = "XConMovieGlobals";
}

void XConMovieGlobals::OnCreated() {
    AddControlFrame(desc1);
    AddControlFrame(desc2);
    // A container is made hidden: the player shows with the page.
    ShowWindow(player->hwnd, SW_SHOW);
    RefreshFields();
    FreeCelBitmapCache();
}

// Setting an edit box's text raises EN_CHANGE. Without the guard Command would take that for
// typing and mark a movie as modified that was just opened or created.
void XConMovieGlobals::RefreshFields() {
    guard = 1;
    desc1->SetText(state->desc1);
    desc2->SetText(state->desc2);
    speed->SetValue(static_cast<float>(state->framesPerSecond));
    continuous->SetChecked(state->continuous != 0);
    backgroundKind->SetIndex(state->backgroundKind);
    drawingPath->SetText(state->backgroundDrawing);
    InvalidateRect(preview->hwnd, nullptr, TRUE);
    guard = 0;
}

// Climbs the chain of parents to the top-level window, so it does not matter how deep the page
// sits inside the editor.
HWND XConMovieGlobals::EditorWindow() const {
    return GetAncestor(hwnd, GA_ROOT);
}

void XConMovieGlobals::PostTitle() {
    PostMessageA(EditorWindow(), WM_COMMAND, kMovieEditTitle, 0);
}

// One question at most: a modified movie gets the save question, where Cancel keeps the movie; an
// unmodified one gets the clear question, unless the settings turn it off. There only the answer 0
// goes on.
void XConMovieGlobals::NewMovie() {
    if (state->modified) {
        if (!AskToSaveMovie(hwnd, state)) return;
    } else if (!(GetSettings()->options & OptionNewWithoutAsking) &&
               AskYesNoCancel("Ok to clear Movie ?") != 0) {
        return;
    }
    StartNewMovie(state);
    PostTitle();
}

// The save question comes first, while the present movie is still there to be saved. The browser
// works on copies of folder and name, so cancelling it leaves the movie's own names as they were.
void XConMovieGlobals::OpenMovie() {
    if (!AskToSaveMovie(hwnd, state)) return;
    char folder[kPathBufferSize], name[kPathBufferSize];
    std::snprintf(folder, sizeof folder, "%s", state->folder);
    std::snprintf(name, sizeof name, "%s", state->scriptName);
    if (BrowseMovieFile(hwnd, folder, name, "Open Movie File", kBrowseOpenScript, nullptr,
                        nullptr) < 0)
        return;
    // The title follows only when the script was read.
    if (ReadMovieScript(state, folder, name) == 0) PostTitle();
}

// Does nothing for a movie without a script name, as that name is what the browser starts from.
// The package's folder and name stay in the local copies, so the movie keeps its own.
void XConMovieGlobals::MakePackage() {
    if (!state->scriptName[0]) return;
    char folder[kPathBufferSize], name[kPathBufferSize];
    std::snprintf(folder, sizeof folder, "%s", state->folder);
    std::snprintf(name, sizeof name, "%s", state->scriptName);
    if (BrowseMovieFile(hwnd, folder, name, "Save Compressed Movie", kBrowseSavePackage, nullptr,
                        nullptr) < 0)
        return;
    // Set after the browser has closed, so that the wait cursor covers just the writing.
    HostSetCursor(kCursorWait);
    WriteQmzPackage(state, folder, name, 0x12);
    HostSetCursor(kCursorNormal);
}

void XConMovieGlobals::Command(int id, int notification) {
    if (guard) return;
    // Playing ends before a setting changes, since the player works on the same state.
    StopMovie(state);
    switch (id) {
    case kGlobalsDesc1:
    case kGlobalsDesc2:
        // Edit boxes also notify about focus and scrolling; a change of text is the one that
        // counts here.
        if (notification != EN_CHANGE) return;
        (id == kGlobalsDesc1 ? desc1 : desc2)
            ->GetLine(id == kGlobalsDesc1 ? state->desc1 : state->desc2, 64, 0);
        state->modified = 1;
        return;
    case kGlobalsSpeed:
        // The spin button works in floating point; the fraction is cut off, so 29.9 would become
        // 29.
        state->framesPerSecond = static_cast<std::int16_t>(speed->GetValue());
        state->modified = 1;
        return;
    case kGlobalsContinuous:
        state->continuous = continuous->IsChecked() ? 1 : 0;
        state->modified = 1;
        return;
    case kGlobalsBackgroundKind:
        state->backgroundKind = backgroundKind->GetIndex();
        InvalidateRect(preview->hwnd, nullptr, TRUE);
        state->modified = 1;
        FreeCelBitmapCache();
        return;
    case kGlobalsColour:
        state->backgroundColour = PickMovieColour(hwnd, state->backgroundColour);
        // Adds the colour bit and leaves the drawing bit alone: None becomes Color, and Drawing
        // becomes Both.
        state->backgroundKind |= BackgroundColour;
        RefreshFields();
        state->modified = 1;
        FreeCelBitmapCache();
        return;
    case kGlobalsDrawing:
        if (ChooseBackgroundDrawing(hwnd, "Select Global Background", state->backgroundDrawing,
                                    true)) {
            // None and Color change to Drawing, so that the chosen drawing shows. Drawing and Both
            // already include one and stay.
            if (state->backgroundKind < BackgroundDrawing)
                state->backgroundKind = BackgroundDrawing;
            RefreshFields();
        }
        state->modified = 1;
        FreeCelBitmapCache();
        return;
    case kGlobalsNew:
        NewMovie();
        break;
    case kGlobalsOpen:
        OpenMovie();
        break;
    case kGlobalsSave:
        // A movie that lacks a folder or a name cannot be written directly and goes through the
        // browser. Its answer 0 means cancelled, and then title and fields are left alone.
        if (!state->folder[0] || !state->scriptName[0]) {
            if (SaveMovieWithBrowser(hwnd, state) == 0) return;
        } else {
            char folder[kPathBufferSize], name[kPathBufferSize];
            std::snprintf(folder, sizeof folder, "%s", state->folder);
            std::snprintf(name, sizeof name, "%s", state->scriptName);
            WriteMovieScript(state, folder, name);
        }
        // A first save names the movie: the title follows.
        PostTitle();
        break;
    case kGlobalsSaveAs:
        SaveMovieWithBrowser(hwnd, state);
        // The browser can return changed description lines, so the edit boxes are filled again.
        RefreshFields();
        PostTitle();
        return;
    case kGlobalsClose:
        // Handed on under the same id. Being posted, it is handled after this page's own handler
        // has returned.
        PostMessageA(EditorWindow(), WM_COMMAND, kGlobalsClose, 0);
        return;
    case kGlobalsMakeQmz:
        MakePackage();
        return;
    default:
        return;
    }
    // New, Open and Save arrive here. New and Open may have put another movie into the state, so
    // the fields and the player's position are both shown again.
    RefreshFields();
    player->ShowPosition();
}

LRESULT XConMovieGlobals::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case MsgOwnerDraw:
        // Other owner-drawn controls are not painted here; the message counts as handled all the
        // same.
        if (LOWORD(wParam) == kGlobalsPreview)
            PaintBackgroundPreview(preview->hwnd, state->backgroundKind, state->backgroundColour,
                                   state->backgroundDrawing);
        return 0;
    // A child's default handling passes this message to its parent first, with the child's window
    // in wParam and the mouse message in the high word of lParam. That gives the two edit boxes
    // their hints here, while other controls got theirs through SetHint. Moving over anything else
    // takes the hint away.
    case WM_SETCURSOR: {
        const HWND over = reinterpret_cast<HWND>(wParam);
        if (HIWORD(lParam) == WM_MOUSEMOVE) {
            if (over == desc1->hwnd)
                ShowHint(desc1, "Movie description line 1");
            else if (over == desc2->hwnd)
                ShowHint(desc2, "Movie description line 2");
            else
                ShowHint(nullptr, nullptr);
        }
        // The default handling still has to run, as it sets the cursor's shape.
        return DefWindowProcA(window, message, wParam, lParam);
    }
    default:
        break;
    }
    return XLibContainer::HandleMessage(window, message, wParam, lParam);
}
