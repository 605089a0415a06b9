/*
 * Lets the user arrange a movie's scenes, which are kept as text lines in state->script, while
 * state->scene holds one of them parsed as the working scene. SelectScene finds a scene's line
 * range and empties the working scene, ParseScene fills it from that range, and WriteScene puts it
 * back as text, so the order of these calls matters. Command changes the script and then has
 * FillSceneList read the rows from it again, ending in ShowTimes. That leaves the current scene
 * parsed for the timeline, which was given the address of the working scene.
 */
#include "movies/movie_editor_page.h"

#include "movies/movie_editing.h"
#include "movies/movie_player.h"
#include "movies/time_line.h"
#include "toolkit/group_box.h"
#include "toolkit/list_box.h"
#include "toolkit/text_button.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::int16_t kReadOut = kTButtonSunken | kTButtonRight | kTButtonHasHint;
// The list's top plus its height as the constructor gives them, 375. WM_SIZE puts the timeline 25
// below that, at 400, the same top as in the constructor.
constexpr int kListBottom = 225 + 150;

// Same order as readOuts: seconds at the even places, frames at the odd ones.
const char* const kReadOutHints[6] = {
    "The Run Time of the Movie in seconds",
    "The Run Time of the Movie in frames",
    "The Elapsed Time up to the\nCurrent Scene in seconds",
    "The Elapsed Time up to the\nCurrent Scene in frames",
    "The Run Time of the Scene in seconds",
    "The Run Time of the Scene in frames",
};

struct ButtonSpec {
    int id;
    const char* text;
    const char* hint;
};
const ButtonSpec kButtons[6] = {
    {kSceneNew, "New", "Add an empty scene to the end of the List"},
    {kSceneCopy, "Copy", "Copy the Selected Scene to the clipboard"},
    {kSceneCut, "Cut",
     "Copy the Selected Scene to the clipboard\nand then delete the Scene from the List"},
    {kScenePaste, "Paste", "Paste the Scene in the clipboard\nat the Current Position in the List"},
    {kSceneUp, "Up", "Move the Selected Scene Up\none position in the List"},
    {kSceneDown, "Down", "Move the Selected Scene Down\none position in the List"},
};

} // namespace

XConMovieEditor::XConMovieEditor(WindowBase* parentObject, const char* title, int controlId,
                                 int left, int top, int width, int height, std::uint32_t extraStyle,
                                 std::int16_t background, MovieState* movie, Scene* clipboard)
    : XMoviePage(parentObject, title, controlId, left, top, width, height, extraStyle, background,
                 movie),
      sceneClipboard(clipboard) {
    new XLibGroup(this, "Timing", -1, 0, 0, 360, 188, kGroupEtched, 0, 0, 0);
    const char* const labels[3] = {"Movie Run Time...", "This Scene - Begins...",
                                   "This Scene - Duration..."};
    // Row i has its label at 20 + 56 * i and two read-outs 24 below it. For i = 2 these are 132
    // and 156, with ids 4104 and 4105, just under kSceneListId.
    for (int i = 0; i < 3; ++i) {
        new XLibTButton(this, labels[i], -1, 8, 20 + 56 * i, 344, 20, kTButtonLeft, 0, 0, 0);
        for (int k = 0; k < 2; ++k) {
            XLibTButton*& readOut = readOuts[2 * i + k];
            readOut = new XLibTButton(this, "", 4100 + 2 * i + k, k ? 184 : 8, 44 + 56 * i, 168, 24,
                                      kReadOut, 0, 0, 0);
            readOut->SetHint(kReadOutHints[2 * i + k]);
        }
    }
    new XLibGroup(this, "Arrange Scenes", -1, 0, 204, 360, 180, kGroupEtched, 0, 0, 0);
    list = new ListBox(this, "", kSceneListId, 9, 225, 270, 150,
                       LBS_NOTIFY | LBS_USETABSTOPS | WS_BORDER, 0);
    for (int i = 0; i < 6; ++i) {
        AddPushButton(this, kButtons[i].text, kButtons[i].id, 288, 226 + 26 * i, 64, 20,
                      kButtons[i].hint);
    }
    AddShowButton("Show Scene", kSceneShow, 424, 180, "Display the Selected Scene");
    AddPushButton(this, "Clear Window", kSceneClear, 558, 180, 126, 24, "Clear the Scene Window");
    AddView(426, 210);
    timeline =
        new XTimeLine(this, "", kMovieTimeLine, 0, 400, width, 92, &state->scene, nullptr, 0);
}

void XConMovieEditor::FillWindowClass(WNDCLASSA* windowClass) {
    XLibContainer::FillWindowClass(windowClass);
    windowClass->lpszClassName = "XConMovieEditor";
}

// With WS_CLIPCHILDREN the page's own painting leaves out the areas of its controls, so a repaint
// does not draw over them.
void XConMovieEditor::PreCreate() {
    XLibContainer::PreCreate();
    style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
}

void XConMovieEditor::OnCreated() {
    XMoviePage::OnCreated();
    // The rows hold one tab, between the scene number and the description, so one stop is enough.
    const INT stops[1] = {20};
    SendMessageA(list->hwnd, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
    FillSceneList();
}

// Never refuses to close, but ends playing first.
int XConMovieEditor::CanClose() {
    StopPlay();
    StopMovie(state);
    return 1;
}

// Finds the current scene's lines and parses them into the working scene; false when there is no
// such scene. Whatever the working scene held before is lost.
bool XConMovieEditor::SelectCurrent() {
    return SelectScene(state, state->currentScene) == 0 && ParseScene(state) == 0;
}

void XConMovieEditor::FillSceneList() {
    // While guard is set Command returns at once, so a notification raised by the refill cannot
    // change the current scene halfway.
    guard = 1;
    const std::int16_t current = state->currentScene;
    SendMessageA(list->hwnd, LB_RESETCONTENT, 0, 0);
    // Brings sceneCount up to date after a change to the script; the clamp below depends on it.
    SeekMovie(state, current, -1);
    // Runs until no scene n is found. Each SelectScene that succeeds also sets currentScene to n,
    // which is why the value was put aside above.
    for (std::int16_t n = 0;; ++n) {
        if (SelectScene(state, n) != 0 || ParseScene(state) != 0) break;
        char row[96];
        std::snprintf(row, sizeof row, " %d\t%s", n + 1, state->scene.description);
        SendMessageA(list->hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    }
    // Cutting the last of three scenes leaves current at 2 and sceneCount at 2, so scene 1 becomes
    // current. With no scenes it is 0 and the list shows no selection.
    state->currentScene =
        static_cast<std::int16_t>(std::max(0, std::min<int>(current, state->sceneCount - 1)));
    list->SetCurSel(state->sceneCount > 0 ? state->currentScene : -1);
    guard = 0;
    ShowTimes();
}

void XConMovieEditor::ShowTimes() {
    // A frame of -1 asks for the start of the scene, which comes back in elapsedFrame.
    SeekMovie(state, state->currentScene, -1);
    if (!SelectCurrent()) ResetScene(&state->scene);
    // At least 1, because the frame counts are divided by it. At 30 frames per second, 45 frames
    // show as "1.50  seconds" and "45  frames".
    const float fps = static_cast<float>(std::max<std::int16_t>(1, state->framesPerSecond));
    const int values[3] = {state->totalFrames, state->elapsedFrame, state->scene.frames};
    for (int i = 0; i < 3; ++i) {
        char text[48];
        std::snprintf(text, sizeof text, "%.2f  %s", static_cast<double>(values[i] / fps),
                      "seconds");
        readOuts[2 * i]->SetText(text);
        std::snprintf(text, sizeof text, "%d  %s", values[i], "frames");
        readOuts[2 * i + 1]->SetText(text);
    }
    InvalidateRect(timeline->hwnd, nullptr, TRUE);
}

// MoveSceneLines changes currentScene through SelectScene, so it is put back here; Command then
// steps it by one to follow the moved scene.
void XConMovieEditor::MoveScene(int direction, int n) {
    const std::int16_t current = state->currentScene;
    MoveSceneLines(direction, n);
    state->currentScene = current;
}

void XConMovieEditor::MoveSceneLines(int direction, int n) {
    if (SelectScene(state, static_cast<std::int16_t>(n)) != 0) return;
    TextLine* cut = CutLineRange(&state->script, state->sceneFirstLine, state->sceneLastLine);
    if (!cut) return;
    // With scene n cut out, its follower has become number n. Moving scene 1 down therefore
    // selects number 1 again, the old scene 2, and pastes after its last line; moving it up
    // selects scene 0 and pastes before its first line. When no such neighbour is found the lines
    // go to the end of the script, so they are not lost.
    if (direction > 0 && SelectScene(state, static_cast<std::int16_t>(n)) == 0)
        PasteLines(&state->script, state->sceneLastLine, cut, 1);
    else if (direction < 0 && SelectScene(state, static_cast<std::int16_t>(n - 1)) == 0)
        PasteLines(&state->script, state->sceneFirstLine, cut, -1);
    else
        PasteLines(&state->script, GetLastLine(state->script), cut, 1);
    FreeLineList(&cut);
    // The range still describes the neighbour, not the moved scene, so it is dropped; the next
    // SelectScene sets a new one.
    state->sceneFirstLine = state->sceneLastLine = nullptr;
}

void XConMovieEditor::Command(int id, int notification) {
    if (guard) return;
    // A command that gets past the guard stops the view. The answer is kept for Show Scene, where
    // a click during play just stops it.
    const bool wasPlaying = StopPlay();
    const int rows = static_cast<int>(SendMessageA(list->hwnd, LB_GETCOUNT, 0, 0));
    switch (id) {
    case kSceneListId:
        if (notification == LBN_SELCHANGE && list->GetCurSel() >= 0) {
            state->currentScene = static_cast<std::int16_t>(list->GetCurSel());
            ShowTimes();
        } else if (notification == LBN_DBLCLK) {
            // Posted, so the parent acts on it after this notification has returned.
            PostMessageA(parent->hwnd, MsgTabChosen, 0, 2);
        }
        return;
    case kSceneNew:
        AppendNewScene(state);
        state->modified = 1;
        break;
    case kSceneCopy:
    case kSceneCut:
        // Parsing again makes the copy match the script and not some leftover working scene.
        if (rows < 1 || !SelectCurrent()) return;
        *sceneClipboard = state->scene;
        if (id == kSceneCut) {
            SelectScene(state, state->currentScene);
            DeleteLineRange(&state->script, state->sceneFirstLine, state->sceneLastLine);
            // These pointed at the lines just deleted.
            state->sceneFirstLine = state->sceneLastLine = nullptr;
            state->modified = 1;
            break;
        }
        return;
    case kScenePaste:
        // A reset scene has 0 frames, so such a clipboard holds nothing to paste.
        if (sceneClipboard->frames <= 0) return;
        // The selection comes first because it empties the working scene. In an empty movie it
        // finds no range, and WriteScene then adds the scene at the end. WriteScene sets modified
        // itself.
        SelectScene(state, state->currentScene);
        state->scene = *sceneClipboard;
        WriteScene(state);
        break;
    case kSceneUp:
        if (state->currentScene < 1) return;
        MoveScene(-1, state->currentScene);
        --state->currentScene;
        state->modified = 1;
        break;
    case kSceneDown:
        if (state->currentScene >= rows - 1) return;
        MoveScene(1, state->currentScene);
        ++state->currentScene;
        state->modified = 1;
        break;
    case kSceneShow:
        if (wasPlaying || state->sceneCount < 1) return;
        SeekMovie(state, state->currentScene, -1);
        Play();
        return;
    case kSceneClear:
        ClearView();
        return;
    default:
        return;
    }
    // Reached by the commands that break out of the switch, those that work on the script; the
    // others have returned.
    FillSceneList();
}

LRESULT XConMovieEditor::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case MsgTimeLineChanged:
        state->modified = 1;
        return 0;
    case MsgTimeLineDragEnded: {
        // The timeline changed the working scene: it goes back into the script, or the change
        // would be lost at the next selection.
        const Scene dragged = state->scene;
        // SelectScene empties the working scene, so the dragged values wait in the copy and are
        // put back once the range is known.
        if (SelectScene(state, state->currentScene) == 0) {
            state->scene = dragged;
            WriteScene(state);
        }
        ShowTimes();
        return 0;
    }
    case MsgTimeLineRowClicked:
        return 0;
    case WM_SIZE: {
        const int width = LOWORD(lParam);
        // A size message can arrive before the timeline or its window exists.
        if (timeline && timeline->hwnd)
            MoveWindow(timeline->hwnd, 0, kListBottom + 25, width, 92, TRUE);
        return 0;
    }
    default:
        break;
    }
    return XMoviePage::HandleMessage(window, message, wParam, lParam);
}
