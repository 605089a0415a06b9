/*
 * Tests how a movie script moves between disk and memory. Text is read or parsed line by line into
 * one MovieState, where the global settings become fields and the scene, cel and path lines stay
 * as text in a linked list. SelectScene and ParseScene turn one scene's lines into a Scene that
 * can be edited, WriteScene puts it back into the list, and WriteMovieScript saves the list as a
 * file. An edited scene therefore reaches the disk only when WriteScene runs before
 * WriteMovieScript. The return codes and what the state holds after a failure are checked too.
 */
#include "movies/movie_script.h"

#include "engine/app_settings.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::TempFolder;

const std::string kFixtures = std::string(TESSALYNE_FIXTURES_DIR) + "/movies";

// The functions under test take DOS paths, so an absolute host path gets a drive and backslashes:
// /a/b becomes C:\a\b.
std::string Dos(const std::string& path) {
    std::string dos = "C:" + path;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

std::vector<std::string> ScriptLines(const MovieState& state) {
    std::vector<std::string> lines;
    for (const TextLine* line = state.script; line; line = line->next)
        lines.push_back(GetLineText(line));
    return lines;
}

class MovieScript : public ::testing::Test {
protected:
    MovieState state{};
    TempFolder folder;
    // Initialised from folder, so it must stay declared after it; members are built in declaration
    // order.
    std::string dos = folder.dos();
    void SetUp() override {
        // The long scene test depends on this value: a cel folder below the program folder is
        // stored relative to it.
        std::strcpy(GetSettings()->programFolder, "C:\\PROG\\TSL");
        ResetMovie(&state);
    }
    void TearDown() override { ResetMovie(&state); }
    std::int16_t Read(const std::string& name) {
        return ReadMovieScript(&state, dos.c_str(), name.c_str());
    }
};

TEST_F(MovieScript, ReadsTheScriptWithCrLfAndALastLineWithoutEnd) {
    const std::string fixtures = Dos(kFixtures);
    ASSERT_EQ(ReadMovieScript(&state, fixtures.c_str(), "MOVIE.QMS"), 0);
    EXPECT_EQ(std::string(state.folder), fixtures);
    EXPECT_STREQ(state.scriptName, "MOVIE.QMS");
    EXPECT_STREQ(state.desc1, "A short movie");
    EXPECT_STREQ(state.desc2, "Two scenes and a third");
    EXPECT_EQ(state.framesPerSecond, 12);
    EXPECT_EQ(state.continuous, 1);
    EXPECT_EQ(state.backgroundKind, 1);
    // 16909060 is 0x01020304, four different bytes, so a swapped or lost byte would show.
    EXPECT_EQ(state.backgroundColour, 16909060u);
    EXPECT_STREQ(state.backgroundDrawing, "DRAWINGS\\SKY.QEK");
    EXPECT_EQ(state.sceneCount, 3);
    EXPECT_EQ(state.modified, 0);
    const std::vector<std::string> lines = ScriptLines(state);
    // Only scene, cel and path lines are in the list. The descriptions and both global lines went
    // into fields, which is why the first entry is already a SCN line.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "SCN,48,Opening,3,100,DRAWINGS\\SKY.QEK,2,200");
    EXPECT_EQ(lines[7], "SCN,12,Third,1,5,,0,0");
}

TEST_F(MovieScript, GlobalLinesAreClamped) {
    // The frame rate is held within 1 to 100 and the continuous flag becomes 0 or 1: 0 gives 1,
    // 250 gives 100, 5 gives 1 and -3 gives 0. Missing values read as 0 before the limits apply,
    // and the keyword may be lower case.
    struct Case {
        const char* line;
        int fps, continuous;
    } cases[] = {{"MG1,0,5", 1, 1}, {"MG1", 1, 0}, {"mg1,250,-3", 100, 0}, {"MG1,25,1", 25, 1}};
    for (const Case& c : cases) {
        ParseMovieScriptLine(&state, c.line);
        EXPECT_EQ(state.framesPerSecond, c.fps) << c.line;
        EXPECT_EQ(state.continuous, c.continuous) << c.line;
    }
    // Kind 9 is cut to 3, -1 becomes the unsigned colour with all bits set, and the quotes keep
    // the comma inside the path from ending the field.
    ParseMovieScriptLine(&state, "MG2,9,-1,\"C:\\My, Art\\SKY.QEK\"");
    EXPECT_EQ(state.backgroundKind, 3);
    EXPECT_EQ(state.backgroundColour, 0xFFFFFFFFu);
    EXPECT_STREQ(state.backgroundDrawing, "C:\\My, Art\\SKY.QEK");
    // Neither the title line nor an unknown keyword may end up in the scene list.
    ParseMovieScriptLine(&state, "[QEK Movie Script]");
    ParseMovieScriptLine(&state, "XYZ,1");
    EXPECT_EQ(state.script, nullptr);
}

TEST_F(MovieScript, SavingDropsEmptyCelsAndReadsBack) {
    ASSERT_EQ(ReadMovieScript(&state, Dos(kFixtures).c_str(), "MOVIE.QMS"), 0);
    // With kind 0 the writer puts out colour 0 and no drawing, although the fixture had set both,
    // and the state's drawing is emptied to match.
    state.backgroundKind = 0;
    std::strcpy(state.desc2, "Saved");
    state.modified = 1;
    ASSERT_EQ(WriteMovieScript(&state, dos.c_str(), "SAVED.QMS"), 0);
    EXPECT_EQ(std::string(state.folder), dos);
    EXPECT_STREQ(state.scriptName, "SAVED.QMS");
    EXPECT_EQ(state.modified, 0);
    EXPECT_EQ(
        folder.read("SAVED.QMS"),
        "[QEK Movie Script]\r\n\r\n;Desc1=A short movie\r\n;Desc2=Saved\r\n\r\n"
        "MG1,12,1\r\nMG2,0,0,\r\n\r\n"
        "SCN,48,Opening,3,100,DRAWINGS\\SKY.QEK,2,200\r\n"
        "CEL,24,Bird,4,0,2,50,50,100,100,0,0,100,100,CELS,BIRD1.QEK,BIRD2.QEK,,,,,,,,,,,,,,\r\n"
        "PTH,0,0,10,10,20,20,150,-250\r\n"
        "SCN,0,Second,0,0,,5,0\r\n"
        "CEL,10,Loose,0,0,0,250,100,100,100,0,0,100,100,,A.BMP\r\n"
        "SCN,12,Third,1,5,,0,0\r\n");
    // The state holds what was written: the empty cel is gone.
    EXPECT_EQ(ScriptLines(state).size(), 6u);
    EXPECT_EQ(state.sceneCount, 3);
    EXPECT_STREQ(state.backgroundDrawing, "");
}

TEST_F(MovieScript, ScenesWrittenByTheEditorReadBackWhole) {
    // A minimal scene gives SelectScene something to find at index 0; its values are then
    // overwritten.
    ParseMovieScriptLine(&state, "SCN,1,x,0,0,,0,0");
    ASSERT_EQ(SelectScene(&state, 0), 0);
    ASSERT_EQ(ParseScene(&state), 0);
    Scene& scene = state.scene;
    scene.frames = 1800;
    std::strcpy(scene.description, "Sunset, with birds");
    for (int c = 0; c < kSceneCels; ++c) {
        Cel& cel = scene.cels[c];
        cel.frames = static_cast<std::int16_t>(100 + c);
        cel.startFrame = static_cast<std::int16_t>(c);
        // The remainder runs through all values of the three low flag bits, 0 to 7, as the slots
        // go on.
        cel.flags = static_cast<std::uint32_t>(c % 8);
        cel.transparentColour = 0x64000000u + static_cast<unsigned>(c);
        cel.startWidth = 12.5f;
        cel.endHeight = 199.9f;
        cel.clipY = 0.5f;
        cel.pathX[2] = -199.5f;
        cel.pathY[3] = 99.9f;
        std::snprintf(cel.folder, sizeof cel.folder, "C:\\PROG\\TSL\\CELS\\%s",
                      std::string(200, 'F').c_str());
        // Each name is 240 equal letters, two digits and the extension, 246 characters in all. The
        // letter changes with the file index, so names that swap places would be noticed.
        for (int f = 0; f < kCelFiles; ++f)
            std::snprintf(cel.files[f], sizeof cel.files[f], "%s%02d.QEK",
                          std::string(240, 'a' + static_cast<char>(f)).c_str(), f);
    }
    // A copy is needed because scene refers into state, which ResetMovie and the later ParseScene
    // overwrite.
    const Scene written = scene;
    ASSERT_EQ(WriteScene(&state), 0);
    ASSERT_EQ(WriteMovieScript(&state, dos.c_str(), "LONG.QMS"), 0);
    ResetMovie(&state);
    // Every CEL line is about 4000 characters; each is read as one line.
    ASSERT_EQ(Read("LONG.QMS"), 0);
    ASSERT_EQ(SelectScene(&state, 0), 0);
    ASSERT_EQ(ParseScene(&state), 0);
    EXPECT_STREQ(state.scene.description, written.description);
    EXPECT_EQ(state.scene.frames, 1800);
    for (int c = 0; c < kSceneCels; ++c) {
        const Cel& a = state.scene.cels[c];
        const Cel& b = written.cels[c];
        EXPECT_EQ(a.frames, b.frames);
        EXPECT_EQ(a.flags, b.flags);
        EXPECT_EQ(a.transparentColour, b.transparentColour);
        EXPECT_FLOAT_EQ(a.endHeight, 199.9f);
        EXPECT_FLOAT_EQ(a.pathX[2], -199.5f);
        // The first 12 characters are the program folder with its backslash, C:\PROG\TSL\, which
        // is left out of the written line.
        EXPECT_EQ(std::string(a.folder), std::string(b.folder).substr(12)); // relative
        EXPECT_STREQ(a.files[15], b.files[15]);
    }
}

// A cel is normally followed by its path line. Here a SCN line follows instead and must stay a
// scene rather than be taken as the path. Blanks at the end of the cel line are trimmed.
TEST_F(MovieScript, ACelLineWithoutItsPathLineLosesNoLine) {
    ParseMovieScriptLine(&state, "SCN,5,a,0,0,,0,0");
    ParseMovieScriptLine(&state, "CEL,3,orphan   ");
    ParseMovieScriptLine(&state, "SCN,6,b,0,0,,0,0");
    ParseMovieScriptLine(&state, "PTH,1,1,1,1,1,1,1,1"); // a path line of no cel is dropped
    // A cel of 0 frames is left out on saving, and its path line has to go with it, or it would
    // follow the wrong line.
    ParseMovieScriptLine(&state, "CEL,0,empty");
    ParseMovieScriptLine(&state, "PTH,2,2,2,2,2,2,2,2");
    ASSERT_EQ(WriteMovieScript(&state, dos.c_str(), "ORPHAN.QMS"), 0);
    EXPECT_EQ(ScriptLines(state),
              (std::vector<std::string>{"SCN,5,a,0,0,,0,0", "CEL,3,orphan", "SCN,6,b,0,0,,0,0"}));
}

TEST_F(MovieScript, LfFilesAndControlCharacters) {
    folder.write("LF.QMS", "MG1,20,0\nSCN,10,a,0,0,,0,0\nSCN,11,b,0,0,,0,0");
    ASSERT_EQ(Read("LF.QMS"), 0);
    EXPECT_EQ(state.framesPerSecond, 20);
    EXPECT_EQ(state.sceneCount, 2);
    // The literal is split because b, a and d are hexadecimal digits and would otherwise continue
    // the \x01 escape.
    folder.write("BAD.QMS", "MG1,20,0\r\nSCN,10,a,0,0,,0,0\r\nSCN,\x01"
                            "bad\r\nSCN,11,b\r\n");
    EXPECT_EQ(Read("BAD.QMS"), -2);
    EXPECT_EQ(state.sceneCount, 1); // what came before stays
    EXPECT_EQ(state.framesPerSecond, 20);
}

TEST_F(MovieScript, Failures) {
    ParseMovieScriptLine(&state, "SCN,5,a,0,0,,0,0");
    std::strcpy(state.folder, "C:\\KEEP");
    const std::string missing = dos + "\\nowhere";
    // A failed save must not change where the movie belongs: folder and script name are set only
    // once the file is in place.
    EXPECT_EQ(WriteMovieScript(&state, missing.c_str(), "X.QMS"), -1);
    EXPECT_STREQ(state.folder, "C:\\KEEP");
    EXPECT_STREQ(state.scriptName, "");
    std::filesystem::create_directory(folder.path() / "TAKEN.QMS");
    // The folder exists but the target name is taken by a directory, so the result is -2 instead
    // of -1 and the directory stays.
    EXPECT_EQ(WriteMovieScript(&state, dos.c_str(), "TAKEN.QMS"), -2);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "TAKEN.QMS"));
    EXPECT_EQ(WriteMovieScript(nullptr, dos.c_str(), "X.QMS"), -1);
    ResetMovie(&state);
    EXPECT_EQ(WriteMovieScript(&state, dos.c_str(), "EMPTY.QMS"), -1); // no scene
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "EMPTY.QMS"));
    ParseMovieScriptLine(&state, "SCN,5,a,0,0,,0,0");
    // Reading differs from writing on failure: the old movie is already gone and the new script
    // name is set, even though no file was found.
    EXPECT_EQ(Read("NONE.QMS"), -1);
    EXPECT_EQ(state.script, nullptr); // reset
    EXPECT_STREQ(state.scriptName, "NONE.QMS");
    EXPECT_EQ(ReadMovieScript(nullptr, dos.c_str(), "NONE.QMS"), -1);
}

} // namespace
