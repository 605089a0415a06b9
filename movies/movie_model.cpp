/*
 * Translates between the movie script, a list of text lines, and the structures the editor and
 * player work on. A scene is an SCN line followed by pairs of CEL and PTH lines. SelectScene marks
 * such a range in sceneFirstLine and sceneLastLine, ParseScene reads it into state->scene, and
 * WriteScene replaces it with new lines. SeekMovie needs no range: it walks the SCN lines to work
 * out counts, total length and position.
 */
#include "movies/movie_model.h"

#include "base/strings.h"
#include "engine/app_settings.h"
#include "movies/cel_bitmap_cache.h"
#include "movies/movie_player.h"
#include "movies/qmz_package.h"
#include "movies/script_line_fields.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// Compares the first three characters without regard to case, so "scn,30" is a scene line too.
bool HasKey(const char* line, const char* key) {
    return strncasecmp(line, key, 3) == 0;
}

// Leaves room for the terminating zero; a null text is copied as an empty one.
void CopyField(char* out, std::size_t size, const char* text) {
    CopyString(out, text ? text : "", static_cast<std::int16_t>(size - 1));
}

// Field 0 is the key itself, so values start at 1. "SCN,30,Intro,1,255,,0,0" gives 30 frames, the
// description Intro, kind 1 and colour 255 with no drawing. SceneLine writes the same order, and
// the two must change together.
void ParseSceneLine(Scene* scene, const char* line) {
    ScriptLineFields f(line);
    f.Integer(1, &scene->frames, 1, kMaxFrames);
    f.Text(2, scene->description, sizeof scene->description);
    f.Integer(3, &scene->backgroundKind, 0, 3);
    f.Word(4, &scene->backgroundColour);
    f.Text(5, scene->backgroundDrawing, sizeof scene->backgroundDrawing);
    f.Integer(6, &scene->wipe, 0, 6);
    f.Word(7, &scene->wipeColour);
}

// The counterpart of CelLine: four sizes in fields 6 to 9, four clip values in 10 to 13, the
// folder in 14 and the files from 15 on. A field moved in one has to move in the other.
void ParseCelLine(Cel* cel, const char* line) {
    ScriptLineFields f(line);
    f.Integer(1, &cel->frames, 0, kMaxFrames);
    f.Text(2, cel->description, sizeof cel->description);
    f.Integer(3, &cel->startFrame, 0, kMaxFrames);
    f.Word(4, &cel->transparentColour);
    f.Word(5, &cel->flags);
    float* sizes[4] = {&cel->startWidth, &cel->startHeight, &cel->endWidth, &cel->endHeight};
    for (int i = 0; i < 4; ++i) f.Decimal(6 + i, sizes[i], 0.0f, 200.0f);
    float* clip[4] = {&cel->clipX, &cel->clipY, &cel->clipWidth, &cel->clipHeight};
    for (int i = 0; i < 4; ++i) f.Decimal(10 + i, clip[i], 0.0f, 100.0f);
    f.Text(14, cel->folder, sizeof cel->folder);
    for (int i = 0; i < kCelFiles; ++i) f.Text(15 + i, cel->files[i], sizeof cel->files[i]);
}

void ParsePathLine(Cel* cel, const char* line) {
    ScriptLineFields f(line);
    // Four points as x, y pairs: point 0 is in fields 1 and 2, point 3 in fields 7 and 8.
    for (int i = 0; i < 4; ++i) {
        f.Decimal(1 + 2 * i, &cel->pathX[i], -200.0f, 100.0f);
        f.Decimal(2 + 2 * i, &cel->pathY[i], -200.0f, 100.0f);
    }
}

// ",%.1f", without a ".0" ending.
void AppendDecimal(std::string& out, float value) {
    char text[64];
    std::snprintf(text, sizeof text, ",%.1f", static_cast<double>(value));
    std::size_t length = std::strlen(text);
    // 12.5 is written as ",12.5" and 100 as ",100". Values are rounded to one decimal, so 33.33
    // reads back as 33.3.
    if (length > 2 && std::strcmp(text + length - 2, ".0") == 0) text[length - 2] = '\0';
    out += text;
}

void AppendText(std::string& out, const char* text) {
    out += ',' + ScriptTextField(text);
}

void AppendNumber(std::string& out, long long value) {
    out += ',' + std::to_string(value);
}

std::string SceneLine(const Scene& s) {
    std::string line = "SCN";
    char path[260];
    AppendNumber(line, s.frames);
    AppendText(line, s.description);
    AppendNumber(line, s.backgroundKind);
    // Written as a signed number: with all 32 bits set the field reads -1.
    AppendNumber(line, static_cast<std::int32_t>(s.backgroundColour));
    MakeScriptPath(s.backgroundDrawing, path, sizeof path);
    AppendText(line, path);
    AppendNumber(line, s.wipe);
    AppendNumber(line, static_cast<std::int32_t>(s.wipeColour));
    return line;
}

std::string CelLine(const Cel& c) {
    std::string line = "CEL";
    AppendNumber(line, c.frames);
    AppendText(line, c.description);
    AppendNumber(line, c.startFrame);
    AppendNumber(line, static_cast<std::int32_t>(c.transparentColour));
    AppendNumber(line, static_cast<std::int32_t>(c.flags));
    for (float v : {c.startWidth, c.startHeight, c.endWidth, c.endHeight, c.clipX, c.clipY,
                    c.clipWidth, c.clipHeight})
        AppendDecimal(line, v);
    char path[260];
    MakeScriptPath(c.folder, path, sizeof path);
    AppendText(line, path);
    for (const char* file : c.files) AppendText(line, file);
    return line;
}

std::string PathLine(const Cel& c) {
    std::string line = "PTH";
    for (int i = 0; i < 4; ++i) {
        AppendDecimal(line, c.pathX[i]);
        AppendDecimal(line, c.pathY[i]);
    }
    return line;
}

} // namespace

std::int16_t ResetCel(Cel* cel) {
    if (!cel) return -1;
    std::memset(cel, 0, sizeof(Cel));
    CopyField(cel->description, sizeof cel->description, "Untitled");
    cel->startWidth = cel->endWidth = cel->startHeight = cel->endHeight = 100.0f;
    cel->clipWidth = cel->clipHeight = 100.0f;
    return 0;
}

std::int16_t ResetScene(Scene* scene) {
    if (!scene) return -1;
    std::memset(scene, 0, sizeof(Scene));
    CopyField(scene->description, sizeof scene->description, "Untitled");
    for (Cel& cel : scene->cels) ResetCel(&cel);
    return 0;
}

// Releases what the old movie holds before the memset wipes the pointers to it. The state must
// therefore be a valid or zeroed one on entry, as its script and bitmap are looked at first.
std::int16_t ResetMovie(MovieState* state) {
    if (!state) return -1;
    StopMovie(state);
    FreeCelBitmapCache();
    if (state->frameBitmap) DeleteObject(state->frameBitmap);
    FreeLineList(&state->script);
    CloseQmzPackage(state);
    std::memset(state, 0, sizeof(MovieState));
    GetProgramSubfolder("MOVIES", state->folder);
    state->framesPerSecond = 30;
    ResetScene(&state->scene);
    return 0;
}

// A negative argument is the one to be found. With scenes of 30, 60 and 45 frames, scene 1 and
// frame -1 give elapsedFrame 30; scene -1 and frame 89 give currentScene 1, since 89 is not below
// 30 but is below 90. sceneCount and totalFrames are counted afresh either way.
std::int16_t SeekMovie(MovieState* state, std::int16_t scene, std::int16_t frame) {
    if (!state) return -1;
    state->sceneCount = 0;
    state->totalFrames = 0;
    state->currentScene = scene >= 0 ? scene : 0;
    state->elapsedFrame = frame >= 0 ? frame : 0;
    int total = 0;
    for (const TextLine* line = state->script; line; line = line->next) {
        const char* text = GetLineText(line);
        if (!HasKey(text, "SCN")) continue;
        ++state->sceneCount;
        // The frames field as written; a hand-edited value counts within 0 ... 1800, and the
        // total stops at the largest 16-bit count.
        const long frames =
            std::strlen(text) > 4 ? std::clamp(std::strtol(text + 4, nullptr, 10), 0L, 1800L) : 0;
        total = std::min(total + static_cast<int>(frames), 32767);
        state->totalFrames = static_cast<std::int16_t>(total);
        if (scene < 0 && frame < total) {
            state->currentScene = static_cast<std::int16_t>(state->sceneCount - 1);
            // Setting both to 0 makes neither test true again, while the loop goes on to count the
            // remaining scenes.
            scene = frame = 0;
        }
        if (frame < 0 && scene < state->sceneCount) {
            state->elapsedFrame = static_cast<std::int16_t>(total - frames);
            scene = frame = 0;
        }
    }
    // Keeps both positions inside the movie; in an empty one they become 0.
    state->currentScene = static_cast<std::int16_t>(
        std::max(0, std::min<int>(state->currentScene, state->sceneCount - 1)));
    state->elapsedFrame = static_cast<std::int16_t>(
        std::max(0, std::min<int>(state->elapsedFrame, state->totalFrames - 1)));
    return 0;
}

// Scenes count from 0. The working scene and the old range are cleared even when the call fails,
// so unsaved changes must be copied out beforehand. currentScene changes only on success.
std::int16_t SelectScene(MovieState* state, std::int16_t n) {
    if (!state) return -1;
    ResetScene(&state->scene);
    state->sceneFirstLine = state->sceneLastLine = nullptr;
    if (n < 0) return -1;
    int counted = 0;
    TextLine* found = nullptr;
    for (TextLine* line = state->script; line && !found; line = line->next) {
        const char* text = GetLineText(line);
        if (!text[0] || text[0] == '[' || text[0] == '*' || text[0] == ';') continue;
        if (!HasKey(text, "SCN")) continue;
        if (counted == n) found = line;
        ++counted;
    }
    if (!found) return -1;
    state->sceneFirstLine = state->sceneLastLine = found;
    state->currentScene = n;
    // The range grows to the latest PTH line, so a CEL line without its PTH stays outside. The
    // first line with another key, a blank or comment line included, ends the scene.
    for (TextLine* line = found->next; line; line = line->next) {
        const char* text = GetLineText(line);
        if (HasKey(text, "PTH"))
            state->sceneLastLine = line;
        else if (!HasKey(text, "CEL"))
            break;
    }
    return 0;
}

// Needs the range from SelectScene and fails without one. Cels the script does not give keep their
// reset values.
std::int16_t ParseScene(MovieState* state) {
    if (!state) return -1;
    ResetScene(&state->scene);
    if (!state->sceneFirstLine || !state->sceneLastLine) return -1;
    int cel = 0;
    for (TextLine* line = state->sceneFirstLine; line; line = line->next) {
        const char* text = GetLineText(line);
        if (HasKey(text, "SCN")) {
            cel = 0;
            ParseSceneLine(&state->scene, text);
        } else if (HasKey(text, "CEL") && cel < kSceneCels) {
            ParseCelLine(&state->scene.cels[cel], text);
        } else if (HasKey(text, "PTH") && cel < kSceneCels) {
            ParsePathLine(&state->scene.cels[cel], text);
            // The PTH line completes a cel, so the CEL line before it and this one fill the same
            // entry. Pairs beyond kSceneCels are passed over.
            ++cel;
        }
        // Tested after parsing, because the last line belongs to the range.
        if (line == state->sceneLastLine) break;
    }
    return 0;
}

std::int16_t WriteScene(MovieState* state) {
    if (!state) return -1;
    Scene& scene = state->scene;
    // Without a background, the drawing and colour are cleared in the working scene as well as in
    // the text.
    if (scene.backgroundKind == BackgroundNone) {
        scene.backgroundDrawing[0] = '\0';
        scene.backgroundColour = 0;
    }
    TextLine* first = state->sceneFirstLine;
    TextLine* last = state->sceneLastLine;
    if (!first || !last) first = last = nullptr;
    // The new lines go in first, in the old range's place (or after the last line); the old
    // range goes only when all of them are in.
    TextLine* added = nullptr;
    TextLine* previous = nullptr;
    // The first new line goes before the old range and each later one after its predecessor, which
    // keeps them in order.
    auto add = [&](const std::string& text) {
        TextLine* line = previous ? InsertLine(&state->script, previous, text.c_str(), 0, 1)
                         : first  ? InsertLine(&state->script, first, text.c_str(), 0, -1)
                                  : InsertLine(&state->script, nullptr, text.c_str(), 0, 1);
        if (line && !added) added = line;
        if (line) previous = line;
        return line != nullptr;
    };
    bool ok = add(SceneLine(scene));
    // All kSceneCels cels are written, unused ones too, so a scene takes 1 + 2 * kSceneCels lines.
    for (int i = 0; ok && i < kSceneCels; ++i)
        ok = add(CelLine(scene.cels[i])) && add(PathLine(scene.cels[i]));
    if (!ok) {
        // Takes back what was added, so the old scene is still whole after a failure.
        if (added) DeleteLineRange(&state->script, added, previous);
        return -1;
    }
    if (first) DeleteLineRange(&state->script, first, last);
    state->sceneFirstLine = state->sceneLastLine = nullptr;
    state->modified = 1;
    // A fresh copy packs the script into as few blocks as it needs.
    if (TextLine* copy = CopyLineRange(state->script, GetLastLine(state->script))) {
        // The old list goes only once a copy exists; if copying fails, the script stays as it is.
        // Line pointers taken before this call are no longer valid.
        FreeLineList(&state->script);
        state->script = copy;
    }
    return 0;
}

// A comma would split the field, so a text holding one is put in quotes; other texts, and null as
// an empty one, go in plain.
std::string ScriptTextField(const char* text) {
    if (!text) return "";
    return std::strchr(text, ',') ? '"' + std::string(text) + '"' : std::string(text);
}

// With the program in C:\APP, "c:\app\MOVIES\A" becomes "MOVIES\A". "C:\APPLE\A" stays whole,
// because the character after the prefix must be a backslash.
void MakeScriptPath(const char* path, char* out, std::size_t size) {
    if (!out || size == 0) return;
    out[0] = '\0';
    if (!path) return;
    const char* program = GetSettings()->programFolder;
    const std::size_t length = std::strlen(program);
    if (length > 0 && strncasecmp(path, program, length) == 0 && path[length] == '\\')
        path += length + 1;
    CopyField(out, size, path);
}
