/*
 * Runs the page on which the cels of a scene are edited and previewed one at a time. The controls
 * change copy, the page's own copy of the scene; WriteBack hands it to the movie before another
 * cel is chosen, before a preview and on closing, and LoadScene fetches it again. Notices come in
 * through HandleMessage and go to Command, which stops a running play before it changes anything.
 * While guard is set Command ignores them, so values the page puts into its own controls are not
 * taken for edits. The time line works on the same copy through pointers.
 */
#include "movies/scene_cel_page.h"

#include "base/paths.h"
#include "engine/app_settings.h"
#include "movies/movie_dialog_seam.h"
#include "movies/movie_editing.h"
#include "movies/movie_player.h"
#include "movies/time_line.h"
#include "toolkit/check_box.h"
#include "toolkit/edit_box.h"
#include "toolkit/group_box.h"
#include "toolkit/list_box.h"
#include "toolkit/spin_button.h"
#include "toolkit/text_button.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint32_t kBrowseOpenPicture = 0x1201;
constexpr int kMetricsBottom = 298 + 20;

// One metric spin of the table: its id, place, label and range.
struct MetricSpec {
    int id;
    int row; // 0 ... 6; -1 hidden
    // 0 is the left half of the group, with the label at 8 and the spin at 96; otherwise they
    // stand at 184 and 272.
    int column;
    const char* label;
    float min, max;
    const char* hint;
};

const char* const kStartXHint = "The Horizontal Start position.\nValues: -200 to 200 % of the "
                                "window width.\nNote:\n\t0      = Left side of window.\n\t100 = "
                                "Right side of window";
const char* const kStartYHint = "The Vertical Start position.\nValues: -200 to 200 % of the "
                                "window height.\nNote:\n\t0      = Bottom of window.\n\t100 = "
                                "Top of window";
const char* const kEndXHint = "The Horizontal End position.\nValues: -200 to 200 % of the "
                              "window width.\nNote:\n\t0      = Left side of window.\n\t100 = "
                              "Right side of window";
const char* const kEndYHint = "The Vertical End position.\nValues: -200 to 200 % of the window "
                              "height.\nNote:\n\t0      = Bottom of window.\n\t100 = Top of "
                              "window";

// The position in the table matters: metrics is indexed by id - kCelFirstMetric, and MetricField
// lists the cel's fields in the same order, so an entry cannot be moved or inserted here alone.
// The four entries with row -1 belong to pathX and pathY 1 and 2, the points between start and
// end.
const MetricSpec kMetrics[16] = {
    {4116, 1, 0, "Clip: X", 0, 100, "The Left of the Clip region.\nValues: 0 to 100 %"},
    {4117, 2, 0, "Y", 0, 100, "The Bottom of the Clip region.\nValues: 0 to 100 %"},
    {4118, 1, 1, "Clip: W", 0, 100, "The Width of the Clip region.\nValues: 0 to 100 %"},
    {4119, 2, 1, "H", 0, 100, "The Height of the Clip region.\nValues: 0 to 100 %"},
    {4120, 3, 0, "Start: W", 0, 200,
     "The Start Width of the Cel drawing.\nValues: 0 to 200 % of the window width"},
    {4121, 4, 0, "H", 0, 200,
     "The Start Height of the Cel drawing.\nValues: 0 to 200 % of the window height"},
    {4122, 3, 1, "End: W", 0, 200,
     "The End Width of the Cel drawing.\nValues: 0 to 200 % of the window width"},
    {4123, 4, 1, "H", 0, 200,
     "The End Height of the Cel drawing.\nValues: 0 to 200 % of the window height"},
    {4124, 5, 0, "Start: X", -200, 200, kStartXHint},
    {4125, 6, 0, "Y", -200, 200, kStartYHint},
    {4126, -1, 0, "", -200, 200, ""},
    {4127, -1, 0, "", -200, 200, ""},
    {4128, -1, 0, "", -200, 200, ""},
    {4129, -1, 0, "", -200, 200, ""},
    {4130, 5, 1, "End: X", -200, 200, kEndXHint},
    {4131, 6, 1, "Y", -200, 200, kEndYHint},
};

int RowY(int row) {
    // Row 0 lies at 172 and row 6 at 172 + 126 = 298.
    return 172 + 21 * row;
}

void ToCase(char* text, bool upper) {
    // The cast is needed because toupper and tolower are not defined for negative char values.
    for (; *text; ++text)
        *text = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(*text))
                                        : std::tolower(static_cast<unsigned char>(*text)));
}

int FileCount(const Cel& cel) {
    // Counts up to the first empty slot, so the names have to stand without gaps; a name behind a
    // gap would not be seen.
    int count = 0;
    while (count < kCelFiles && cel.files[count][0]) ++count;
    return count;
}

} // namespace

// firstCel is clamped because it already indexes copy.cels when the time line is created below,
// before any scene is loaded.
XConSceneCel::XConSceneCel(WindowBase* parentObject, const char* title, int controlId, int left,
                           int top, int width, int height, std::uint32_t extraStyle,
                           std::int16_t background, MovieState* movie, Scene* sceneClip,
                           Cel* celClip, int firstCel)
    : XMoviePage(parentObject, title, controlId, left, top, width, height, extraStyle, background,
                 movie),
      sceneClipboard(sceneClip), celClipboard(celClip),
      currentCel(static_cast<std::int16_t>(std::clamp(firstCel, 0, kSceneCels - 1))) {
    new XLibTButton(this, "Cel", -1, 0, 0, 48, 24, kTButtonLeft, 0, 0, 0);
    // The user counts cels from 1, currentCel from 0; LoadScene and Command convert between the
    // two.
    celNumber =
        new XLibSpinButton(this, "", kCelNumber, 52, 0, 138, 24, kSpinNumbers, 0, 0, 1.0f,
                           static_cast<float>(kSceneCels), 1.0f, 0, 1.0f, "of  10", nullptr, 0, 0);
    celNumber->SetHint("Select the Cel number");
    new XLibGroup(this, "Cel Options", -1, 0, 32, 360, 112, kGroupEtched, 0, 0, 0);
    description = new EditBox(this, "", kCelDescription, 9, 53, 342, 22, 64, false, 0);
    AddPushButton(this, "Transparent Color", kCelTransparent, 8, 84, 120, 24,
                  "Select the Transparent color");
    swatch = new XLibTButton(this, "", kCelSwatch, 136, 84, 64, 24,
                             kTButtonOwnerDraw | kTButtonSunkenFrame | kTButtonHasHint, 0, 0, 0);
    swatch->SetHint("The Transparent color is used as the\nFilter Mask during animation");
    const char* const names[3] = {"Slow Motion", "No Last Frame", "Leave Trail"};
    const char* const hints[3] = {"Slow Motion (half speed)",
                                  "Does Not display the Last Frame\nin the animation sequence",
                                  "Leaves a trail - extrusion effect"};
    for (int i = 0; i < 3; ++i) {
        // The ids run on from kCelSlowMotion in the order of names, and Command gets the index
        // back as id - kCelSlowMotion. The boxes stand at x = 8, 125 and 242.
        options[i] = new XLibCheck(this, names[i], kCelSlowMotion + i, 8 + 117 * i, 116, 109, 20,
                                   kCheckBox | kCheckBoxLeft | kCheckHasHint, 0, 0);
        options[i]->SetHint(hints[i]);
    }
    new XLibGroup(this, "Cel Files", -1, 424, 4, 260, 136, kGroupEtched, 0, 0, 0);
    fileList = new ListBox(this, "", kCelFileList, 433, 25, 170, 106, LBS_NOTIFY | WS_BORDER, 0);
    const char* const fileNames[4] = {"Select", "Delete", "Up", "Down"};
    const char* const fileHints[4] = {
        "Select a Cel drawing", "Delete the Selected Cel drawing",
        "Move the Selected Cel drawing\nUp one position in the List",
        "Move the Selected Cel drawing\nDown one position in the List"};
    // The ids follow kCelFileSelect in the order Select, Delete, Up, Down, so the texts and the
    // ids must stay in step.
    for (int i = 0; i < 4; ++i)
        AddPushButton(this, fileNames[i], kCelFileSelect + i, 612, 24 + 28 * i, 64, 24,
                      fileHints[i]);
    AddShowButton("Show Cel", kCelShow, 424, 156, "Display the background + the Selected Cel");
    AddPushButton(this, "Clear Window", kCelClear, 558, 156, 126, 24, "Clear the Cel Window");
    new XLibGroup(this, "Cel Metrics", -1, 0, 152, 360, 208, kGroupEtched, 0, 0, 0);
    AddView(426, 186);
    new XLibTButton(this, "Start Frame", -1, 8, RowY(0), 88, 20, kTButtonLeft, 0, 0, 0);
    startFrame =
        new XLibSpinButton(this, "", kCelStartFrame, 96, RowY(0), 80, 20, kSpinNumbers, 0, 0, 0.0f,
                           static_cast<float>(kMaxFrames), 1.0f, 0, 0.0f, "", nullptr, 0, 0);
    startFrame->SetHint("The Starting Frame number.\nValues: 0 to 1800");
    new XLibTButton(this, "Num Frames", -1, 184, RowY(0), 88, 20, kTButtonLeft, 0, 0, 0);
    frames =
        new XLibSpinButton(this, "", kCelFrames, 272, RowY(0), 80, 20, kSpinNumbers, 0, 0, 0.0f,
                           static_cast<float>(kMaxFrames), 1.0f, 0, 0.0f, "", nullptr, 0, 0);
    frames->SetHint("The number of Frames between\nthe Start and End positions.\nValues: 0 to "
                    "1800.\nZero = NO Animation");
    for (int i = 0; i < 16; ++i) {
        const MetricSpec& m = kMetrics[i];
        const int x = m.column ? 272 : 96;
        // A hidden spin gets no label but is created all the same, so metrics has no empty slot
        // and LoadScene can fill all 16 in one loop.
        const int y = m.row >= 0 ? RowY(m.row) : RowY(6);
        if (m.row >= 0)
            new XLibTButton(this, m.label, -1, m.column ? 184 : 8, y, 88, 20, kTButtonLeft, 0, 0,
                            0);
        metrics[i] = new XLibSpinButton(this, "", m.id, x, y, 80, 20, kSpinNumbers, 0, 0, m.min,
                                        m.max, 1.0f, 1, 0.0f, "", nullptr, 0, 0);
        if (m.hint[0]) metrics[i]->SetHint(m.hint);
    }
    // The time line gets pointers into copy, so its dragging changes the page's scene directly.
    // LoadScene has to set its cel pointer again whenever currentCel changes.
    timeline = new XTimeLine(this, "", kCelTimeLine, 0, 376, width, 88, &copy,
                             &copy.cels[currentCel], currentCel);
}

void XConSceneCel::FillWindowClass(WNDCLASSA* windowClass) {
    XLibContainer::FillWindowClass(windowClass);
    windowClass->lpszClassName = "XConSceneCel";
}

void XConSceneCel::OnCreated() {
    XMoviePage::OnCreated();
    AddControlFrame(description);
    // The spins of the two middle path points, hidden here because their windows do not exist
    // before creation. They still take part in LoadScene.
    for (int i = 10; i < 14; ++i) ShowWindow(metrics[i]->hwnd, SW_HIDE);
    LoadScene();
}

int XConSceneCel::CanClose() {
    // The play is stopped first, so that a preview of a single cel has ended before the scene is
    // written for the last time.
    StopPlay();
    WriteBack(copy);
    return 1;
}

float* XConSceneCel::MetricField(int id) {
    // Returns the place of the value in the current cel, so the pointer must not be kept after
    // another cel is chosen. kCelFirstMetric + 8 gives pathX[0], the spin "Start: X"; an id
    // outside the range gives null.
    Cel& cel = Current();
    float* const fields[16] = {&cel.clipX,      &cel.clipY,       &cel.clipWidth, &cel.clipHeight,
                               &cel.startWidth, &cel.startHeight, &cel.endWidth,  &cel.endHeight,
                               &cel.pathX[0],   &cel.pathY[0],    &cel.pathX[1],  &cel.pathY[1],
                               &cel.pathX[2],   &cel.pathY[2],    &cel.pathX[3],  &cel.pathY[3]};
    return id >= kCelFirstMetric && id <= kCelLastMetric ? fields[id - kCelFirstMetric] : nullptr;
}

void XConSceneCel::FillFileList() {
    guard = 1;
    // Read before the list is emptied, which loses the selection. With 3 files and the last one
    // deleted, the old index 2 is clamped to 1; with nothing selected, -1 becomes 0.
    const int selected = fileList->GetCurSel();
    SendMessageA(fileList->hwnd, LB_RESETCONTENT, 0, 0);
    const int count = FileCount(Current());
    for (int i = 0; i < count; ++i)
        SendMessageA(fileList->hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Current().files[i]));
    if (count > 0) fileList->SetCurSel(std::clamp(selected, 0, count - 1));
    guard = 0;
}

void XConSceneCel::LoadScene() {
    guard = 1;
    SeekMovie(state, state->currentScene, -1);
    if (SelectScene(state, state->currentScene) == 0) ParseScene(state);
    // Overwrites everything in copy, so changes have to be written back before this method is
    // called, as ChooseCel does.
    copy = state->scene;
    timeline->editableCel = &copy.cels[currentCel];
    timeline->currentCel = currentCel;
    Cel& cel = Current();
    celNumber->SetValue(static_cast<float>(currentCel + 1));
    description->SetText(cel.description);
    frames->SetValue(static_cast<float>(cel.frames));
    startFrame->SetValue(static_cast<float>(cel.startFrame));
    for (int i = 0; i < 16; ++i) metrics[i]->SetValue(*MetricField(kCelFirstMetric + i));
    // In the same order as the check boxes in options.
    const std::uint32_t bits[3] = {SlowMotion, NoLastFrame, LeaveTrail};
    for (int i = 0; i < 3; ++i) options[i]->SetChecked((cel.flags & bits[i]) != 0);
    guard = 0;
    // Called after guard is cleared, because FillFileList sets and clears it itself and would end
    // the protection of the loops above early.
    FillFileList();
    InvalidateRect(swatch->hwnd, nullptr, TRUE);
    InvalidateRect(timeline->hwnd, nullptr, TRUE);
}

void XConSceneCel::ChooseCel(int n) {
    StopPlay();
    // Has to come before LoadScene, which replaces copy with the movie's scene.
    WriteBack(copy);
    currentCel = static_cast<std::int16_t>(std::clamp(n, 0, kSceneCels - 1));
    LoadScene();
}

bool XConSceneCel::PlayIsOver() const {
    const Cel& cel = copy.cels[currentCel];
    // Ends the play with the current cel, even if the scene is longer: with start 10 and 20 frames
    // it is over from frame 31 on.
    return XMoviePage::PlayIsOver() || state->frameInScene > cel.startFrame + cel.frames;
}

void XConSceneCel::PlayStopped() {
    // Only the play started by ShowAlone has a reduced scene to undo. The flag is cleared at once,
    // so a second call does nothing.
    if (!playingAlone) return;
    playingAlone = false;
    // The script gets the whole scene back; modified is what it was before the play.
    state->modified = 1;
    WriteBack(copy);
    state->modified = savedModified;
}

// Plays the current cel without the others. The play runs from the movie and not from copy, so a
// scene in which the other cels have 0 frames is written there for its duration. copy gets its
// frame counts back right after that, and PlayStopped writes them to the movie.
void XConSceneCel::ShowAlone() {
    std::int16_t kept[kSceneCels];
    for (int c = 0; c < kSceneCels; ++c) {
        kept[c] = copy.cels[c].frames;
        if (c != currentCel) copy.cels[c].frames = 0;
    }
    // Kept before it is overwritten, so that a mere preview does not mark the movie as changed.
    savedModified = state->modified;
    state->modified = 1;
    WriteBack(copy);
    for (int c = 0; c < kSceneCels; ++c) copy.cels[c].frames = kept[c];
    // Set before Play, so that a stop during the start already restores the scene.
    playingAlone = true;
    SeekMovie(state, state->currentScene, -1);
    Play();
    // If the play did not start, or has already ended, the scene is restored here; if that was
    // done before, the call has no effect.
    if (state->playState == PlayState::Stopped) PlayStopped();
}

void XConSceneCel::SelectFile() {
    Cel& cel = Current();
    const char* program = GetSettings()->programFolder;
    char folder[kPathBufferSize], name[kPathBufferSize] = {};
    // A folder with a drive letter is used as it is, any other one is taken below the program
    // folder, and without one the search starts in the program folder itself.
    if (cel.folder[0] && cel.folder[1] == ':')
        std::snprintf(folder, sizeof folder, "%s", cel.folder);
    else if (cel.folder[0])
        JoinPathCopy(program, cel.folder, folder);
    else
        std::snprintf(folder, sizeof folder, "%s", program);
    const int selected = fileList->GetCurSel();
    // The selected file only presets the name in the dialog; it does not decide which slot is
    // filled.
    if (selected >= 0 && selected < kCelFiles)
        std::snprintf(name, sizeof name, "%s", cel.files[selected]);
    if (BrowseMovieFile(hwnd, folder, name, "Select Cel File", kBrowseOpenPicture, nullptr,
                        nullptr) < 0)
        return;
    ToCase(folder, false);
    ToCase(name, true);
    // The cel has one folder for all its files, so the new one applies to the names already in the
    // list too.
    std::snprintf(cel.folder, sizeof cel.folder, "%s", folder);
    // The file goes behind the last one; when all slots are taken it replaces the last.
    const int slot = std::min(FileCount(cel), kCelFiles - 1);
    std::snprintf(cel.files[slot], sizeof cel.files[slot], "%s", name);
    FillFileList();
}

void XConSceneCel::Command(int id, int notification) {
    // Only a change of the description is a command of the edit, and the file list's notices
    // are none (its selection is read when a file button needs it).
    if (guard || (id == kCelDescription && notification != EN_CHANGE) || id == kCelFileList) return;
    // The result lets the Show button work as a switch: pressed during a play it only stops it.
    const bool wasPlaying = StopPlay();
    // Must follow StopPlay, since PlayStopped sets modified back to its value from before the
    // preview and would wipe out the mark. Choosing, showing and clearing are no changes.
    if (id != kCelNumber && id != kCelShow && id != kCelClear) state->modified = 1;
    Cel& cel = Current();
    const int file = fileList->GetCurSel();
    const int count = FileCount(cel);
    switch (id) {
    case kCelNumber:
        ChooseCel(static_cast<int>(celNumber->GetValue()) - 1);
        return;
    case kCelSlowMotion:
    case kCelNoLastFrame:
    case kCelLeaveTrail: {
        const std::uint32_t bit = id == kCelSlowMotion    ? SlowMotion
                                  : id == kCelNoLastFrame ? NoLastFrame
                                                          : LeaveTrail;
        if (options[id - kCelSlowMotion]->IsChecked())
            cel.flags |= bit;
        else
            cel.flags &= ~bit;
        return;
    }
    case kCelTransparent:
        cel.transparentColour = PickMovieColour(hwnd, cel.transparentColour);
        InvalidateRect(swatch->hwnd, nullptr, TRUE);
        return;
    case kCelDescription:
        if (notification == EN_CHANGE) description->GetLine(cel.description, 64, 0);
        return;
    case kCelFileSelect:
        SelectFile();
        return;
    case kCelFileDelete:
        if (file < 0 || file >= count) return;
        // Moves the later names up to close the gap, as FileCount requires: A, B, C without B
        // becomes A, C. The last slot is then emptied, since its name has moved up.
        for (int i = file; i < kCelFiles - 1; ++i)
            std::memcpy(cel.files[i], cel.files[i + 1], sizeof cel.files[i]);
        cel.files[kCelFiles - 1][0] = '\0';
        FillFileList();
        return;
    case kCelFileUp:
    case kCelFileDown: {
        const int other = id == kCelFileUp ? file - 1 : file + 1;
        // No selection, the first file moved up and the last one moved down all end here without
        // effect.
        if (file < 0 || other < 0 || other >= count) return;
        std::swap(cel.files[file], cel.files[other]);
        // Selects the new place before the list is refilled, because FillFileList keeps the
        // selected index; so the selection follows the moved file.
        fileList->SetCurSel(other);
        FillFileList();
        return;
    }
    case kCelShow:
        if (!wasPlaying) ShowAlone();
        return;
    case kCelClear:
        ClearView();
        return;
    case kCelFrames:
    case kCelStartFrame:
        if (id == kCelFrames)
            cel.frames = static_cast<std::int16_t>(frames->GetValue());
        else
            cel.startFrame = static_cast<std::int16_t>(startFrame->GetValue());
        // The scene grows to hold the cel but does not shrink when the cel gets shorter, and
        // kMaxFrames is the upper limit. A scene of 50 frames with a cel of 30 from frame 40
        // becomes 70 long.
        copy.frames = static_cast<std::int16_t>(
            std::min<int>(kMaxFrames, std::max<int>(copy.frames, cel.startFrame + cel.frames)));
        InvalidateRect(timeline->hwnd, nullptr, TRUE);
        return;
    default:
        // Handles all metric spins through the field order of MetricField; other ids give null and
        // change no field.
        if (float* field = MetricField(id)) *field = metrics[id - kCelFirstMetric]->GetValue();
        return;
    }
}

LRESULT XConSceneCel::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case MsgOwnerDraw:
        if (LOWORD(wParam) == kCelSwatch)
            PaintColourSwatch(swatch->hwnd, Current().transparentColour, 2);
        return 0;
    case MsgTimeLineChanged:
        // The time line has already changed the cel in copy, so only the two spins have to follow.
        // guard keeps notices from SetValue out of Command, which would stop the play and store
        // the values again.
        guard = 1;
        startFrame->SetValue(static_cast<float>(Current().startFrame));
        frames->SetValue(static_cast<float>(Current().frames));
        guard = 0;
        state->modified = 1;
        return 0;
    case MsgTimeLineDragEnded:
        return 0;
    case MsgTimeLineRowClicked:
        // The row numbers count from 1: row 3 chooses index 2, and 0 is taken as the first cel.
        ChooseCel(std::max(0, static_cast<int>(lParam) - 1));
        return 0;
    case WM_SIZE:
        // The size message can arrive before the time line or its window has been created.
        if (timeline && timeline->hwnd)
            MoveWindow(timeline->hwnd, 0, kMetricsBottom + 16, LOWORD(lParam), 88, TRUE);
        return 0;
    default:
        break;
    }
    return XMoviePage::HandleMessage(window, message, wParam, lParam);
}
