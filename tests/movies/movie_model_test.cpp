/*
 * Checks how a movie script is turned into scenes and back. Script lines collect in a MovieState,
 * SelectScene marks the lines of one scene, ParseScene fills the working scene from that range,
 * and WriteScene puts lines made from the working scene in its place. A write drops the selection,
 * so a scene has to be selected again before it can be parsed. SeekMovie works on the whole script
 * and counts its scenes and frames. The program folder in the shared settings has to be set before
 * ResetMovie, because the movie's own folder is built from it.
 */
#include "movies/movie_model.h"
#include "movies/movie_script.h"

#include "engine/app_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kFixtures = std::string(TESSALYNE_FIXTURES_DIR) + "/movies";

// Turns an absolute host path into the DOS form the reader is given: /a/b becomes C:\a\b.
std::string Dos(const std::string& path) {
    std::string dos = "C:" + path;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

// Copies the text out, so the result stays valid when a later write replaces the script's lines.
std::vector<std::string> ScriptLines(const MovieState& state) {
    std::vector<std::string> lines;
    for (const TextLine* line = state.script; line; line = line->next)
        lines.push_back(GetLineText(line));
    return lines;
}

class MovieModel : public ::testing::Test {
protected:
    MovieState state{};
    void SetUp() override {
        std::strcpy(GetSettings()->programFolder, "C:\\PROG\\TSL");
        ResetMovie(&state);
    }
    void TearDown() override { ResetMovie(&state); }
    void Load() { ASSERT_EQ(ReadMovieScript(&state, Dos(kFixtures).c_str(), "MOVIE.QMS"), 0); }
    // Adds to the lines already there, so repeated calls build up one script.
    void Script(std::initializer_list<const char*> lines) {
        for (const char* line : lines) ParseMovieScriptLine(&state, line);
    }
};

TEST_F(MovieModel, Resets) {
    Cel cel;
    // The garbage fill makes a field that the reset skips show up, where zeroed memory could hide
    // it.
    std::memset(&cel, 0x55, sizeof cel);
    ASSERT_EQ(ResetCel(&cel), 0);
    EXPECT_STREQ(cel.description, "Untitled");
    EXPECT_EQ(cel.frames, 0);
    EXPECT_EQ(cel.flags, 0u);
    for (float v : {cel.startWidth, cel.endWidth, cel.startHeight, cel.endHeight, cel.clipWidth,
                    cel.clipHeight})
        EXPECT_FLOAT_EQ(v, 100.0f);
    EXPECT_FLOAT_EQ(cel.clipX, 0.0f);
    EXPECT_FLOAT_EQ(cel.pathY[3], 0.0f);
    EXPECT_STREQ(cel.files[15], "");
    Scene scene;
    ASSERT_EQ(ResetScene(&scene), 0);
    EXPECT_STREQ(scene.description, "Untitled");
    EXPECT_EQ(scene.frames, 0);
    EXPECT_STREQ(scene.cels[9].description, "Untitled");
    EXPECT_EQ(std::string(state.folder), "C:\\PROG\\TSL\\MOVIES");
    EXPECT_EQ(state.framesPerSecond, 30);
    EXPECT_EQ(state.playState, PlayState::Stopped);
    EXPECT_STREQ(state.scene.cels[0].description, "Untitled");
    EXPECT_EQ(ResetCel(nullptr), -1);
    EXPECT_EQ(ResetScene(nullptr), -1);
    EXPECT_EQ(ResetMovie(nullptr), -1);
}

TEST_F(MovieModel, SeekCountsScenesAndFrames) {
    Load(); // scenes of 48, 0 and 12 frames
    struct Case {
        int scene, frame;
        // A scene of -1 seeks by frame, and a frame of -1 seeks to the start of the scene. Frame
        // 50 is in scene 2, because scenes 0 and 1 take up 48 + 0 frames; frame 48 also lands
        // there, since the empty scene 1 holds no frame. Frame 1000 is held at 59, the last of the
        // 60.
        int current, elapsed;
    } cases[] = {
        {2, -1, 2, 48},  {1, -1, 1, 48},  {0, -1, 0, 0},  {-1, 50, 2, 50},   {-1, 10, 0, 10},
        {-1, 47, 0, 47}, {-1, 48, 2, 48}, {-1, -1, 0, 0}, {-1, 1000, 0, 59}, {7, -1, 2, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SeekMovie(&state, static_cast<std::int16_t>(c.scene),
                            static_cast<std::int16_t>(c.frame)),
                  0);
        // The counts cover the whole script, wherever the seek ends up.
        EXPECT_EQ(state.sceneCount, 3);
        EXPECT_EQ(state.totalFrames, 60);
        EXPECT_EQ(state.currentScene, c.current) << c.scene << "," << c.frame;
        EXPECT_EQ(state.elapsedFrame, c.elapsed) << c.scene << "," << c.frame;
    }
    ResetMovie(&state);
    EXPECT_EQ(SeekMovie(&state, 3, 5), 0); // an empty script
    EXPECT_EQ(state.currentScene, 0);
    EXPECT_EQ(state.elapsedFrame, 0);
    EXPECT_EQ(SeekMovie(nullptr, 0, 0), -1);
}

TEST_F(MovieModel, SeekStopsTheTotalAtTheLargestCount) {
    // 20 scenes of 1800 frames make 36000, which is past the 16-bit limit of 32767 and would wrap
    // to a negative total if it were not held there.
    for (int i = 0; i < 20; ++i) Script({"SCN,1800,long,0,0,,0,0"});
    // Bad or missing frame counts still make a scene, and so does a lower-case keyword: 20 + 3
    // gives the 23 below.
    Script({"SCN,-50,hand-edited", "SCN", "scn,9999"});
    SeekMovie(&state, -1, -1);
    EXPECT_EQ(state.sceneCount, 23);
    EXPECT_EQ(state.totalFrames, 32767);
}

TEST_F(MovieModel, SelectAndParseScenes) {
    Load();
    ASSERT_EQ(SelectScene(&state, 0), 0);
    EXPECT_EQ(std::string(GetLineText(state.sceneFirstLine)).substr(0, 6), "SCN,48");
    // The last line belongs to the range, so for a complete scene it is the PTH line of its last
    // cel.
    EXPECT_EQ(std::string(GetLineText(state.sceneLastLine)), "PTH,0,0,0,0,0,0,0,0");
    ASSERT_EQ(ParseScene(&state), 0);
    const Scene& s = state.scene;
    EXPECT_EQ(s.frames, 48);
    EXPECT_STREQ(s.description, "Opening");
    EXPECT_EQ(s.backgroundKind, 3);
    EXPECT_EQ(s.backgroundColour, 100u);
    EXPECT_STREQ(s.backgroundDrawing, "DRAWINGS\\SKY.QEK");
    EXPECT_EQ(s.wipe, 2);
    EXPECT_EQ(s.wipeColour, 200u);
    const Cel& bird = s.cels[0];
    EXPECT_EQ(bird.frames, 24);
    EXPECT_STREQ(bird.description, "Bird");
    EXPECT_EQ(bird.startFrame, 4);
    EXPECT_EQ(bird.flags, static_cast<std::uint32_t>(SlowMotion));
    EXPECT_FLOAT_EQ(bird.startWidth, 50.0f);
    EXPECT_FLOAT_EQ(bird.startHeight, 50.0f);
    EXPECT_FLOAT_EQ(bird.endWidth, 100.0f);
    EXPECT_STREQ(bird.folder, "CELS");
    EXPECT_STREQ(bird.files[1], "BIRD2.QEK");
    EXPECT_STREQ(bird.files[2], "");
    EXPECT_FLOAT_EQ(bird.pathX[1], 10.0f);
    EXPECT_FLOAT_EQ(bird.pathX[3], 100.0f);  // 150 clamped
    EXPECT_FLOAT_EQ(bird.pathY[3], -200.0f); // -250 clamped
    EXPECT_EQ(s.cels[1].frames, 0);
    EXPECT_STREQ(s.cels[2].description, "Untitled");

    ASSERT_EQ(SelectScene(&state, 1), 0); // an SCN line, then a CEL line without its PTH line
    EXPECT_EQ(state.sceneFirstLine, state.sceneLastLine);
    ASSERT_EQ(SelectScene(&state, 1), 0);
    // The selection ended at the SCN line, so its end is moved by hand to let ParseScene see the
    // CEL line. The cel is then read although no path follows it.
    state.sceneLastLine = state.sceneFirstLine->next;
    ASSERT_EQ(ParseScene(&state), 0);
    EXPECT_EQ(state.scene.frames, 1); // 0 frames play as one
    EXPECT_EQ(state.scene.cels[0].frames, 10);
    EXPECT_FLOAT_EQ(state.scene.cels[0].startWidth, 200.0f); // 250 clamped
    EXPECT_STREQ(state.scene.cels[0].files[0], "A.BMP");

    ASSERT_EQ(SelectScene(&state, 2), 0);
    ASSERT_EQ(ParseScene(&state), 0);
    EXPECT_STREQ(state.scene.description, "Third");

    // A marker: the failed selection below has to reset the working scene, so that the values of
    // the scene before cannot be taken for the missing one's.
    state.scene.frames = 99;
    EXPECT_EQ(SelectScene(&state, 3), -1);
    EXPECT_EQ(state.sceneFirstLine, nullptr);
    EXPECT_EQ(state.sceneLastLine, nullptr);
    EXPECT_EQ(state.scene.frames, 0);
    EXPECT_EQ(SelectScene(&state, -1), -1);
    // The failed selection left no range, and ParseScene refuses to run without one.
    EXPECT_EQ(ParseScene(&state), -1);
}

TEST_F(MovieModel, MissingFieldsKeepTheDefaults) {
    // An empty field keeps its default without shifting those after it: 7 still reaches the start
    // frame. The PTH fields alternate x and y, so 50 is the first point's y.
    Script({"SCN,30", "CEL,5,,7", "PTH,,50"});
    ASSERT_EQ(SelectScene(&state, 0), 0);
    ASSERT_EQ(ParseScene(&state), 0);
    EXPECT_EQ(state.scene.frames, 30);
    EXPECT_STREQ(state.scene.description, "Untitled");
    EXPECT_EQ(state.scene.cels[0].frames, 5);
    EXPECT_STREQ(state.scene.cels[0].description, "Untitled");
    EXPECT_EQ(state.scene.cels[0].startFrame, 7);
    EXPECT_FLOAT_EQ(state.scene.cels[0].endHeight, 100.0f);
    EXPECT_FLOAT_EQ(state.scene.cels[0].pathY[0], 50.0f);
}

TEST_F(MovieModel, WriteSceneReplacesTheScenesLinesInPlace) {
    Load();
    ASSERT_EQ(SelectScene(&state, 1), 0);
    // Takes the loose CEL line into the range; otherwise the write would leave it standing after
    // the new lines.
    state.sceneLastLine = state.sceneFirstLine->next;
    ASSERT_EQ(ParseScene(&state), 0);
    Scene& s = state.scene;
    std::strcpy(s.description, "Middle, rewritten");
    s.backgroundKind = 2;
    // In lower case, to show that the program folder is recognised whatever its case and cut from
    // the written path.
    std::strcpy(s.backgroundDrawing, "c:\\prog\\tsl\\DRAWINGS\\SKY.QEK");
    Cel& c = s.cels[0];
    c.startWidth = 33.3f;
    c.clipX = 12.5f;
    // Rounds to zero at the one decimal that is written, but keeps its sign: the PTH line starts
    // with -0.
    c.pathX[0] = -0.04f;
    // Written as a signed number, so it appears as -1 in the CEL line.
    c.transparentColour = 0xFFFFFFFF;
    std::strcpy(c.folder, "C:\\PROGRAMS\\CELS");
    ASSERT_EQ(WriteScene(&state), 0);
    EXPECT_EQ(state.sceneFirstLine, nullptr);
    EXPECT_EQ(state.modified, 1);
    const std::vector<std::string> lines = ScriptLines(state);
    // A written scene takes 21 lines, one SCN line and a CEL and PTH pair for each of 10 cels,
    // used or not. The 5 lines of the scene before and the 1 after stay.
    ASSERT_EQ(lines.size(), 5u + 21u + 1u);
    EXPECT_EQ(lines[0].substr(0, 6), "SCN,48");
    // The description is quoted because of its comma, and the frame count is 1 because parsing had
    // already raised the 0.
    EXPECT_EQ(lines[5], "SCN,1,\"Middle, rewritten\",2,0,DRAWINGS\\SKY.QEK,5,0");
    EXPECT_EQ(lines[6], "CEL,10,Loose,0,-1,0,33.3,100,100,100,12.5,0,100,100,"
                        "C:\\PROGRAMS\\CELS,A.BMP,,,,,,,,,,,,,,,");
    EXPECT_EQ(lines[7], "PTH,-0,0,0,0,0,0,0,0");
    EXPECT_EQ(lines[8], "CEL,0,Untitled,0,0,0,100,100,100,100,0,0,100,100,,,,,,,,,,,,,,,,,");
    EXPECT_EQ(lines[26].substr(0, 6), "SCN,12");
    // Reading the scene back shows that the quoted comma and the decimals survive the round trip.
    ASSERT_EQ(SelectScene(&state, 1), 0);
    ASSERT_EQ(ParseScene(&state), 0);
    EXPECT_STREQ(state.scene.description, "Middle, rewritten");
    EXPECT_FLOAT_EQ(state.scene.cels[0].startWidth, 33.3f);
    EXPECT_STREQ(state.scene.cels[0].files[0], "A.BMP");
}

TEST_F(MovieModel, WriteSceneAtTheStartTheEndAndAlone) {
    Script({"SCN,5,first,1,0,x.qek,0,0", "SCN,6,second,0,0,,0,0"});
    ASSERT_EQ(SelectScene(&state, 0), 0);
    ASSERT_EQ(ParseScene(&state), 0);
    ASSERT_EQ(WriteScene(&state), 0);
    std::vector<std::string> lines = ScriptLines(state);
    // The first scene grew from 1 line to 21, and the second kept its single line.
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0], "SCN,5,first,1,0,x.qek,0,0");
    EXPECT_EQ(lines[21], "SCN,6,second,0,0,,0,0");
    // No scene selected: the scene goes after the last line; background kind 0 drops the
    // drawing and colour.
    ResetScene(&state.scene);
    state.scene.frames = 7;
    std::strcpy(state.scene.backgroundDrawing, "lost.qek");
    state.scene.backgroundColour = 9;
    ASSERT_EQ(WriteScene(&state), 0);
    lines = ScriptLines(state);
    // 22 lines from before plus the 21 of the appended scene.
    ASSERT_EQ(lines.size(), 43u);
    EXPECT_EQ(lines[22], "SCN,7,Untitled,0,0,,0,0");
    SeekMovie(&state, -1, -1);
    EXPECT_EQ(state.sceneCount, 3);
    ResetMovie(&state);
    Script({"SCN,5,only,0,0,,0,0"});
    ASSERT_EQ(SelectScene(&state, 0), 0);
    ASSERT_EQ(ParseScene(&state), 0);
    ASSERT_EQ(WriteScene(&state), 0);
    EXPECT_EQ(ScriptLines(state).size(), 21u);
    EXPECT_EQ(WriteScene(nullptr), -1);
}

TEST_F(MovieModel, ScriptPathsLoseTheProgramFolder) {
    struct Case {
        // The folder is cut only where a backslash follows it. TSLX merely starts with the same
        // letters, and the bare folder has nothing after it, so both stay whole.
        const char* path;
        const char* written;
    } cases[] = {
        {"C:\\PROG\\TSL\\DRAWINGS\\SKY.QEK", "DRAWINGS\\SKY.QEK"},
        {"c:\\prog\\tsl\\sky.qek", "sky.qek"},
        {"C:\\PROG\\TSLX\\SKY.QEK", "C:\\PROG\\TSLX\\SKY.QEK"},
        {"C:\\PROG\\TSL", "C:\\PROG\\TSL"},
        {"D:\\ART\\SKY.QEK", "D:\\ART\\SKY.QEK"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char out[260];
        MakeScriptPath(c.path, out, sizeof out);
        EXPECT_STREQ(out, c.written) << c.path;
    }
    // Quotes are added for a comma, which would otherwise split the field when the script is read.
    EXPECT_EQ(ScriptTextField("a,b"), "\"a,b\"");
    EXPECT_EQ(ScriptTextField("ab"), "ab");
}

} // namespace
