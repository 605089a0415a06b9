/*
 * Edits one scene through the page's own copy. RefreshFields loads the copy from the movie state
 * and fills the controls, Command changes it as the user works, and WriteBack stores it before
 * another scene is chosen, the scene is played or the page closes. Changes to the cels are written
 * back and reloaded at once, while the other fields wait in the copy. The guard flag keeps Command
 * from acting on notifications caused by filling the controls.
 */
#include "movies/scene_globals_page.h"

#include "movies/movie_dialog_seam.h"
#include "movies/movie_editing.h"
#include "movies/movie_globals_page.h"
#include "movies/movie_player.h"
#include "movies/time_line.h"
#include "toolkit/edit_box.h"
#include "toolkit/group_box.h"
#include "toolkit/list_box.h"
#include "toolkit/spin_button.h"
#include "toolkit/text_button.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr std::int16_t kReadOut = kTButtonSunken | kTButtonLeft | kTButtonHasHint;
constexpr std::int16_t kPanel = kTButtonOwnerDraw | kTButtonSunkenFrame | kTButtonHasHint;
// 359, the lower edge of the cel list; the timeline starts 17 below it, at 376.
constexpr int kCelListBottom = 209 + 150;

} // namespace

XConSceneGlobals::XConSceneGlobals(WindowBase* parentObject, const char* title, int controlId,
                                   int left, int top, int width, int height,
                                   std::uint32_t extraStyle, std::int16_t backgroundColour,
                                   MovieState* movie, Scene* sceneClip, Cel* celClip)
    : XMoviePage(parentObject, title, controlId, left, top, width, height, extraStyle,
                 backgroundColour, movie),
      sceneClipboard(sceneClip), celClipboard(celClip) {
    new XLibTButton(this, "Scene", -1, 0, 0, 48, 24, kTButtonLeft, 0, 0, 0);
    sceneNumber = new XLibSpinButton(this, "", kGlobalsSceneNumber, 52, 0, 138, 24, kSpinNumbers, 0,
                                     0, 1.0f, 1.0f, 1.0f, 0, 1.0f, "", nullptr, 0, 0);
    sceneNumber->SetHint("Select the Scene number");
    AddPushButton(this, "New", kGlobalsSceneNew, 296, 0, 64, 24, "Create a New Scene");
    new XLibGroup(this, "Scene Options", -1, 0, 36, 360, 140, kGroupEtched, 0, 0, 0);
    description = new EditBox(this, "", kGlobalsSceneDescription, 9, 57, 342, 22, 64, false, 0);
    frames =
        new XLibSpinButton(this, "", kGlobalsSceneFrames, 8, 88, 168, 24, kSpinNumbers, 0, 0, 1.0f,
                           static_cast<float>(kMaxFrames), 1.0f, 0, 1.0f, "frames", nullptr, 0, 0);
    frames->SetHint("The Run Time of the Scene in frames");
    seconds = new XLibTButton(this, "", kGlobalsSceneSeconds, 184, 88, 168, 24, kReadOut, 0, 0, 0);
    seconds->SetHint("The Run Time of the Scene in seconds");
    new XLibTButton(this, "Wipe (Last Frame)", -1, 8, 120, 344, 20, kTButtonLeft, 0, 0, 0);
    wipe = new XLibSpinButton(this, "", kGlobalsSceneWipe, 8, 144, 168, 24, 0, 0, 0, 0.0f, 0.0f,
                              0.0f, 0, 0.0f, "", kWipeStyleNames, 7, 0);
    wipe->SetHint("Choose the Wipe style");
    AddPushButton(this, "Color", kGlobalsSceneWipeColour, 184, 144, 64, 24,
                  "Select the Wipe color");
    wipeSwatch =
        new XLibTButton(this, "", kGlobalsSceneWipeSwatch, 252, 144, 100, 24, kPanel, 0, 0, 0);
    wipeSwatch->SetHint("The selected Wipe color");
    new XLibGroup(this, "Arrange Cels", -1, 0, 188, 360, 180, kGroupEtched, 0, 0, 0);
    celList = new ListBox(this, "", kGlobalsCelList, 9, 209, 270, 150,
                          LBS_NOTIFY | LBS_USETABSTOPS | WS_BORDER, 0);
    const char* const names[5] = {"Copy", "Cut", "Paste", "Up", "Down"};
    const char* const hints[5] = {
        "Copy the Selected Cel to the clipboard",
        "Copy the Selected Cel to the clipboard\nand then delete the Cel from the List",
        "Paste the Cel in the clipboard\nat the Current Position in the List",
        "Move the Selected Scene Up\none position in the List",
        "Move the Selected Scene Down\none position in the List"};
    // The ids must stay consecutive in the order of the names: i = 3 gives 4112, kGlobalsCelUp, at
    // y = 304.
    for (int i = 0; i < 5; ++i)
        AddPushButton(this, names[i], kGlobalsCelCopy + i, 288, 208 + 32 * i, 64, 24, hints[i]);
    new XLibGroup(this, "Scene Background", -1, 424, 4, 260, 148, kGroupEtched, 0, 0, 0);
    background = new XLibSpinButton(this, "", kGlobalsSceneBackground, 432, 24, 108, 24, 0, 0, 0,
                                    0.0f, 0.0f, 0.0f, 0, 0.0f, "", kBackgroundKindNames, 4, 0);
    background->SetHint("Selects the Scene background");
    AddPushButton(this, "Color", kGlobalsSceneColour, 432, 56, 108, 24,
                  "Selects the Scene background color");
    AddPushButton(this, "Drawing", kGlobalsSceneDrawing, 432, 88, 108, 24,
                  "Selects the Scene background drawing");
    drawingPath =
        new XLibTButton(this, "", kGlobalsSceneDrawingPath, 432, 120, 244, 24, kReadOut, 0, 0, 0);
    drawingPath->SetHint("The Scene background drawing name");
    preview = new XLibTButton(this, "", kGlobalsScenePreview, 556, 24, 120, 88, kPanel, 0, 0, 0);
    preview->SetHint("The Scene background");
    AddShowButton("Show Scene", kGlobalsSceneShow, 424, 164, "Display the Scene");
    AddPushButton(this, "Clear Window", kGlobalsSceneClear, 558, 164, 126, 24,
                  "Clear the Scene Sindow");
    AddView(426, 194);
    // The timeline is given the address of the copy, so a repaint is enough to show a changed
    // length, and the copy must outlive it.
    timeline = new XTimeLine(this, "", kGlobalsSceneTimeLine, 0, 376, width, 88, &copy, nullptr, 0);
}

void XConSceneGlobals::FillWindowClass(WNDCLASSA* windowClass) {
    XLibContainer::FillWindowClass(windowClass);
    windowClass->lpszClassName = "XConSceneGlobals";
}

// The list messages and the first fill need the child windows, so they come after the base class's
// work. The tab stop sets where a description starts after the cel number in each row.
void XConSceneGlobals::OnCreated() {
    XMoviePage::OnCreated();
    AddControlFrame(description);
    const INT stops[1] = {20};
    SendMessageA(celList->hwnd, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
    RefreshFields();
}

// Playing stops first, then edits still held only in the copy are stored. Closing is never
// refused.
int XConSceneGlobals::CanClose() {
    StopPlay();
    WriteBack(copy);
    return 1;
}

// Divides the length by the frame rate: 45 frames at 30 per second show as 1.50. A rate of zero or
// less counts as 1, which avoids a division by zero.
void XConSceneGlobals::ShowSeconds() {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f  %s",
                  static_cast<double>(copy.frames) /
                      static_cast<double>(std::max<std::int16_t>(1, state->framesPerSecond)),
                  "seconds");
    seconds->SetText(text);
}

// Row and cel index are the same number, so empty cels keep a row too, showing just their number
// from 1 to 10. A selection outside the list is clamped to its ends. The guard is 0 on return,
// even if the caller had set it.
void XConSceneGlobals::FillCelList(int selected) {
    guard = 1;
    SendMessageA(celList->hwnd, LB_RESETCONTENT, 0, 0);
    for (int c = 0; c < kSceneCels; ++c) {
        char row[96];
        if (copy.cels[c].frames > 0)
            std::snprintf(row, sizeof row, " %d\t%s", c + 1, copy.cels[c].description);
        else
            std::snprintf(row, sizeof row, " %d", c + 1);
        SendMessageA(celList->hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    }
    celList->SetCurSel(std::clamp(selected, 0, kSceneCels - 1));
    guard = 0;
}

// Replaces the whole copy, so edits not yet written back are lost; callers that want them kept
// must call WriteBack first.
void XConSceneGlobals::RefreshFields() {
    guard = 1;
    // Read before FillCelList empties the list, so the same row can be selected again; no
    // selection becomes row 0.
    const int selected = std::max(0, celList->GetCurSel());
    SeekMovie(state, state->currentScene, -1);
    // Parsing runs only if the scene could be selected; otherwise the copy takes what state->scene
    // already holds.
    if (SelectScene(state, state->currentScene) == 0) ParseScene(state);
    copy = state->scene;
    char units[32];
    std::snprintf(units, sizeof units, "of  %d", state->sceneCount);
    // The upper limit is at least 1, so a movie without scenes still gives a valid range.
    sceneNumber->SetRange(1.0f, static_cast<float>(std::max<std::int16_t>(1, state->sceneCount)),
                          1.0f, 0);
    sceneNumber->SetUnits(units);
    sceneNumber->SetValue(static_cast<float>(state->currentScene + 1));
    description->SetText(copy.description);
    frames->SetValue(static_cast<float>(copy.frames));
    ShowSeconds();
    wipe->SetIndex(copy.wipe);
    background->SetIndex(copy.backgroundKind);
    drawingPath->SetText(copy.backgroundDrawing);
    FillCelList(selected);
    // Set again because FillCelList has just cleared it.
    guard = 1;
    InvalidateRect(wipeSwatch->hwnd, nullptr, TRUE);
    InvalidateRect(preview->hwnd, nullptr, TRUE);
    InvalidateRect(timeline->hwnd, nullptr, TRUE);
    guard = 0;
}

void XConSceneGlobals::Command(int id, int notification) {
    // Only a change of the description is a command of the edit (not its focus notices).
    if (guard || (id == kGlobalsSceneDescription && notification != EN_CHANGE)) return;
    // Any command that gets past the guard stops a running play; the result is kept so that the
    // Show button can act as a toggle.
    const bool wasPlaying = StopPlay();
    // Choosing a scene, using the cel list, showing and clearing do not mark the movie as
    // modified.
    if (id != kGlobalsSceneNumber && id != kGlobalsCelList && id != kGlobalsSceneShow &&
        id != kGlobalsSceneClear)
        state->modified = 1;
    const int cel = celList->GetCurSel();
    switch (id) {
    case kGlobalsSceneNew:
        // The current scene is stored first, because RefreshFields overwrites the copy.
        WriteBack(copy);
        AppendNewScene(state);
        SeekMovie(state, state->currentScene, -1);
        RefreshFields();
        return;
    case kGlobalsSceneNumber: {
        // Must run while currentScene still names the old scene, or the edits would go to the
        // wrong one. The control counts from 1, so 3 selects index 2. If SelectScene fails,
        // currentScene stays and RefreshFields puts the old number back.
        WriteBack(copy);
        const int n = static_cast<int>(sceneNumber->GetValue()) - 1;
        if (SelectScene(state, static_cast<std::int16_t>(n)) == 0)
            state->currentScene = static_cast<std::int16_t>(n);
        RefreshFields();
        return;
    }
    case kGlobalsSceneFrames:
        copy.frames = static_cast<std::int16_t>(frames->GetValue());
        ShowSeconds();
        InvalidateRect(timeline->hwnd, nullptr, TRUE);
        return;
    case kGlobalsSceneDescription:
        if (notification == EN_CHANGE) description->GetLine(copy.description, 64, 0);
        return;
    case kGlobalsSceneWipe:
        copy.wipe = wipe->GetIndex();
        InvalidateRect(wipeSwatch->hwnd, nullptr, TRUE);
        return;
    case kGlobalsSceneWipeColour:
        copy.wipeColour = PickMovieColour(hwnd, copy.wipeColour);
        InvalidateRect(wipeSwatch->hwnd, nullptr, TRUE);
        return;
    case kGlobalsCelList:
        // Posted rather than sent, so this handler returns before the tab changes, which can
        // destroy this page. The 1 is the index of the Cel Editor tab and wParam carries the row
        // as the cel to open.
        if (notification == LBN_DBLCLK && cel >= 0)
            PostMessageA(parent->hwnd, MsgTabChosen, static_cast<WPARAM>(cel), 1);
        return;
    case kGlobalsCelCopy:
        if (cel >= 0) *celClipboard = copy.cels[cel];
        return;
    case kGlobalsCelCut:
        if (cel < 0) return;
        *celClipboard = copy.cels[cel];
        // The clipboard must be filled before the reset, or it would receive the emptied cel. The
        // slot itself stays, so later cels do not move up.
        ResetCel(&copy.cels[cel]);
        break;
    case kGlobalsCelPaste:
        // A clipboard cel without frames counts as empty and is ignored. Otherwise it overwrites
        // the selected cel; nothing is inserted or shifted.
        if (cel < 0 || celClipboard->frames <= 0) return;
        copy.cels[cel] = *celClipboard;
        break;
    case kGlobalsCelUp:
    case kGlobalsCelDown: {
        // Up on row 0 gives -1 and Down on row 9 gives 10; both are refused, so the order does not
        // wrap around.
        const int other = id == kGlobalsCelUp ? cel - 1 : cel + 1;
        if (cel < 0 || other < 0 || other >= kSceneCels) return;
        std::swap(copy.cels[cel], copy.cels[other]);
        // RefreshFields reads the selection back from the list, so moving it here keeps the
        // highlight on the moved cel.
        celList->SetCurSel(other);
        break;
    }
    case kGlobalsSceneBackground:
        copy.backgroundKind = background->GetIndex();
        InvalidateRect(preview->hwnd, nullptr, TRUE);
        return;
    case kGlobalsSceneColour:
        copy.backgroundColour = PickMovieColour(hwnd, copy.backgroundColour);
        InvalidateRect(preview->hwnd, nullptr, TRUE);
        return;
    case kGlobalsSceneDrawing:
        // The label and preview change only when the chooser reports success.
        if (ChooseBackgroundDrawing(hwnd, "Select Scene Background", copy.backgroundDrawing,
                                    false)) {
            drawingPath->SetText(copy.backgroundDrawing);
            InvalidateRect(preview->hwnd, nullptr, TRUE);
        }
        return;
    case kGlobalsSceneShow:
        // StopPlay has already ended the play, so a second press only stops it. Otherwise the
        // edits are stored before playing starts.
        if (wasPlaying) return;
        WriteBack(copy);
        SeekMovie(state, state->currentScene, -1);
        Play();
        return;
    case kGlobalsSceneClear:
        ClearView();
        return;
    default:
        return;
    }
    // The cel edits: into the script and shown anew.
    WriteBack(copy);
    RefreshFields();
}

LRESULT XConSceneGlobals::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case MsgOwnerDraw:
        // Both panels are painted from the copy, so a command only has to change the copy and
        // invalidate the panel.
        if (LOWORD(wParam) == kGlobalsScenePreview)
            PaintBackgroundPreview(preview->hwnd, copy.backgroundKind, copy.backgroundColour,
                                   copy.backgroundDrawing);
        else if (LOWORD(wParam) == kGlobalsSceneWipeSwatch)
            PaintColourSwatch(wipeSwatch->hwnd, copy.wipeColour, 2);
        return 0;
    // The timeline works on the page's copy, so only the modified mark is set here; the data is
    // stored at the next write-back.
    case MsgTimeLineChanged:
        state->modified = 1;
        return 0;
    case MsgTimeLineDragEnded:
    case MsgTimeLineRowClicked:
        return 0;
    case WM_SIZE:
        // Only the width follows the window; the top stays at 376 and the height at 88, as in the
        // constructor.
        if (timeline && timeline->hwnd)
            MoveWindow(timeline->hwnd, 0, kCelListBottom + 17, LOWORD(lParam), 88, TRUE);
        return 0;
    default:
        break;
    }
    return XMoviePage::HandleMessage(window, message, wParam, lParam);
}
