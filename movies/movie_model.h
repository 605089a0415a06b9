// The movie in memory: scenes of up to ten animated cels over a background, held as the SCN, CEL
// and PTH lines of the movie script in a line list. One scene at a time is unpacked into the
// working Scene record: select its lines, parse them, change the record, write it back.
#pragma once

#include "base/line_list.h"
#include "engine/cmyk_color.h"
#include "platform/win32.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int kSceneCels = 10;
inline constexpr int kCelFiles = 16;
inline constexpr std::int16_t kMaxFrames = 1800;

// Cel::flags.
enum CelFlags : std::uint32_t {
    NoLastFrame = 0x1, // the cel's last picture is not drawn
    SlowMotion = 0x2,  // each frame file shows for two frames
    LeaveTrail = 0x4,  // what the cel covered stays drawn
};

// Scene::backgroundKind and MovieState::backgroundKind (0 in a scene: the movie's background).
enum BackgroundKind : std::int16_t {
    BackgroundNone = 0,
    BackgroundColour = 1,
    BackgroundDrawing = 2,
    BackgroundBoth = 3,
};

// Scene::wipe, drawn over the scene's last frame; kWipeStyleNames are the texts the editor lists.
enum WipeStyle : std::int16_t {
    WipeNone = 0,
    WipeLeft = 1,
    WipeTop = 2,
    WipeRight = 3,
    WipeBottom = 4,
    WipeExplode = 5,
    WipeImplode = 6,
};
inline constexpr const char* kWipeStyleNames[7] = {"None",   "Left",    "Top",    "Right",
                                                   "Bottom", "Explode", "Implode"};

enum class PlayState : std::int16_t { Stopped = 0, Playing = 1, Starting = 2 };

// One animated picture of a scene. Sizes and positions are percentages of the frame.
struct Cel {
    char description[64];
    std::int16_t frames; // 0 ... 1800; 0 = empty slot
    std::int16_t startFrame;
    CmykColor transparentColour;
    std::uint32_t flags; // CelFlags
    float startWidth;    // 0 ... 200
    float endWidth;
    float startHeight;
    float endHeight;
    float clipX; // 0 ... 100, left and bottom edge of the clip rectangle
    float clipY;
    float clipWidth;
    float clipHeight;
    float pathX[4]; // -200 ... 100: left edge from the frame's left edge
    float pathY[4]; // bottom edge upwards from the frame's bottom edge
    char folder[260];
    char files[kCelFiles][260]; // the list ends at the first empty name
};

struct Scene {
    char description[64];
    std::int16_t frames; // 1 ... 1800
    std::int16_t backgroundKind;
    CmykColor backgroundColour;
    char backgroundDrawing[260];
    std::int16_t wipe;
    CmykColor wipeColour;
    Cel cels[kSceneCels];
};

// Pixel geometry of the ten cel slots while a scene plays, 22 arrays of 10.
struct CelGeometry {
    std::int32_t pictureWidth[kSceneCels];
    std::int32_t pictureHeight[kSceneCels];
    std::int32_t startX[kSceneCels];
    std::int32_t startBottom[kSceneCels];
    std::int32_t startWidth[kSceneCels];
    std::int32_t startHeight[kSceneCels];
    std::int32_t x[kSceneCels];
    std::int32_t y[kSceneCels];
    std::int32_t width[kSceneCels];
    std::int32_t height[kSceneCels];
    float stepX[kSceneCels];
    float stepY[kSceneCels];
    float stepWidth[kSceneCels];
    float stepHeight[kSceneCels];
    std::int32_t previousX[kSceneCels];
    std::int32_t previousY[kSceneCels];
    std::int32_t previousWidth[kSceneCels];
    std::int32_t previousHeight[kSceneCels];
    std::int32_t clipX[kSceneCels];
    std::int32_t clipTop[kSceneCels];
    std::int32_t clipWidth[kSceneCels];
    std::int32_t clipHeight[kSceneCels];
};

// One movie with its playback state.
struct MovieState {
    char folder[260];
    char scriptName[260];
    char packageFolder[260];
    char packageName[260];
    char desc1[64];
    char desc2[64];
    std::int16_t modified;
    std::int16_t packageFlags;
    LineList packageDirectory;
    LineList script; // SCN, CEL and PTH lines in file order
    std::int16_t sceneCount;
    std::int16_t totalFrames;
    std::int16_t framesPerSecond; // 1 ... 100
    std::int16_t continuous;
    std::int16_t backgroundKind;
    CmykColor backgroundColour;
    char backgroundDrawing[260];
    HWND view;
    PlayState playState;
    TextLine* sceneFirstLine; // the selected scene's lines, null when none
    TextLine* sceneLastLine;
    std::int16_t elapsedFrame;
    std::int16_t currentScene;
    std::int16_t frameInScene;
    std::uint32_t timerId;
    std::uint32_t timer;
    HBITMAP frameBitmap;
    std::int16_t celFrame[kSceneCels];
    std::int16_t celFileIndex[kSceneCels];
    HBITMAP celBitmaps[kSceneCels][kCelFiles];
    CelGeometry celGeometry;
    Scene scene; // the working scene
};

// 0, -1 for null. A reset cel is "Untitled", 100 % in all four sizes and the clip size; a reset
// scene is "Untitled" with ten reset cels and 0 frames.
std::int16_t ResetCel(Cel* cel);
std::int16_t ResetScene(Scene* scene);
// Stops playback, frees the bitmaps and lists, closes an open package (its expanded image goes)
// and clears the record; then folder is the program's MOVIES folder, 30 frames per second
// and a reset working scene. 0, -1 for null.
std::int16_t ResetMovie(MovieState* state);

// Recounts scenes and frames. scene >= 0 selects that scene and its first frame; frame >= 0 with
// scene -1 finds the scene holding that movie frame. Both come out clamped to the movie. 0, -1
// for null.
std::int16_t SeekMovie(MovieState* state, std::int16_t scene, std::int16_t frame);
// Finds scene n (0-based): its SCN line and the CEL and PTH lines after it; the working scene is
// reset. 0; -1 for null or no scene n (no range selected then).
std::int16_t SelectScene(MovieState* state, std::int16_t n);
// Fills the working scene from the selected lines. 0; -1 for null or no selected scene.
std::int16_t ParseScene(MovieState* state);
// Replaces the selected scene's lines by the working scene's (appends a new scene when none is
// selected): an SCN line and ten CEL/PTH pairs. No scene is selected afterwards; modified = 1.
// 0; -1 for null, or when memory runs out (the script then unchanged).
std::int16_t WriteScene(MovieState* state);

// A text field as the script writes it: between double quotes when it holds a comma, so that it
// stays one field.
std::string ScriptTextField(const char* text);
// A path as the script writes it: without the program folder and its backslash when it lies
// below the program folder (compared ignoring case), else unchanged.
void MakeScriptPath(const char* path, char* out, std::size_t size);
