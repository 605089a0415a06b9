// The movie editor's scene pages, headless: arranging scenes on the Movie Editor page, the scene
// and its cels on Scene Globals, one cel on the Cel Editor, and playing scenes and cels in their
// views on the virtual clock.
#include "movie_editor_test_support.h"

#include "movies/movie_editing.h"
#include "movies/movie_editor_page.h"
#include "movies/scene_cel_page.h"
#include "movies/scene_editor_page.h"
#include "movies/scene_globals_page.h"
#include "movies/time_line.h"
#include "platform/testing/loop_driver.h"
#include "toolkit/check_box.h"
#include "toolkit/edit_box.h"
#include "toolkit/list_box.h"
#include "toolkit/spin_button.h"
#include "toolkit/tab_group.h"
#include "toolkit/text_button.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

using namespace movietest;
namespace pt = platform::testing;

namespace {

class MovieEditorPages : public MovieEditorTest {
protected:
    void SetUp() override {
        MovieEditorTest::SetUp();
        Open();
        // Three scenes named A, B, C of 10, 20 and 30 frames.
        MovieState& movie = editor->movie;
        // Drops the scene that a new editor starts with, so the script holds exactly the three
        // added below.
        ResetMovie(&movie);
        const char* names[3] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            AppendNewScene(&movie);
            SelectScene(&movie, static_cast<std::int16_t>(i));
            // Parsing has to come before the changes, since it overwrites movie.scene; WriteScene
            // then puts the changed scene back into the script.
            ParseScene(&movie);
            std::strcpy(movie.scene.description, names[i]);
            movie.scene.frames = static_cast<std::int16_t>(10 * (i + 1));
            movie.scene.cels[0].frames = 5;
            WriteScene(&movie);
        }
        SeekMovie(&movie, 0, -1);
        // Building the movie is not a user's edit, so the mark is cleared for tests that check it.
        movie.modified = 0;
    }
    void Tab(int index) {
        editor->tabs->SelectPage(index);
        Pump();
    }
    // The scene descriptions in script order; the current scene stays.
    std::vector<std::string> Scenes() {
        std::vector<std::string> names;
        MovieState& movie = editor->movie;
        const std::int16_t current = movie.currentScene;
        // The loop ends when SelectScene fails for a number past the last scene. Walking the
        // script overwrites movie.scene, and only currentScene is put back, so callers must select
        // and parse again before reading movie.scene.
        for (std::int16_t n = 0; SelectScene(&movie, n) == 0; ++n) {
            ParseScene(&movie);
            names.push_back(movie.scene.description);
        }
        movie.currentScene = current;
        return names;
    }
    XConMovieEditor* MoviePage() const { return dynamic_cast<XConMovieEditor*>(editor->page); }
    XConSceneEditor* ScenePage() const { return dynamic_cast<XConSceneEditor*>(editor->page); }
    template <class T> T* Sub() const {
        // Gives null when the Scene Editor is not the current page or shows a sub page of another
        // type.
        return ScenePage() ? dynamic_cast<T*>(ScenePage()->subPage) : nullptr;
    }
    void SubCommand(WindowBase* page, int id, int notification = 0) {
        // The low word carries the control's id and the high word its notification code, as a real
        // control would send them.
        SendMessageA(page->hwnd, WM_COMMAND, MAKEWPARAM(id, notification), 0);
        Pump();
    }
    void Select(int scene) {
        MoviePage()->list->SetCurSel(scene);
        // Setting a list box selection in code sends no notification, so the page is told
        // separately.
        Command(kSceneListId, LBN_SELCHANGE);
    }
};

TEST_F(MovieEditorPages, TheSceneListShowsEveryScene) {
    Tab(1);
    ASSERT_NE(MoviePage(), nullptr);
    EXPECT_EQ(SendMessageA(MoviePage()->list->hwnd, LB_GETCOUNT, 0, 0), 3);
    char row[64] = {};
    SendMessageA(MoviePage()->list->hwnd, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(row));
    // A row is the scene number counted from one, a tab and the description.
    EXPECT_STREQ(row, " 2\tB");
    Select(1);
    EXPECT_EQ(editor->movie.currentScene, 1);
    // The whole movie is 10 + 20 + 30 = 60 frames, 2.00 seconds at 30 a second. Scene B starts at
    // frame 10, after A, and is 20 frames long.
    EXPECT_STREQ(MoviePage()->readOuts[0]->GetText(), "2.00  seconds");
    EXPECT_STREQ(MoviePage()->readOuts[1]->GetText(), "60  frames");
    EXPECT_STREQ(MoviePage()->readOuts[3]->GetText(), "10  frames");
    EXPECT_STREQ(MoviePage()->readOuts[5]->GetText(), "20  frames");
    Command(kSceneNew);
    EXPECT_EQ(Scenes().size(), 4u);
    EXPECT_EQ(editor->movie.modified, 1);
}

TEST_F(MovieEditorPages, CutThenPastePutsTheSceneInPlaceOfTheOneThatFollowed) {
    Tab(1);
    Select(0);
    Command(kSceneCut);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(editor->sceneClipboard.frames, 10);
    Command(kScenePaste);
    // After the cut, B has moved into position 0 and is current. Paste overwrites the current
    // scene instead of inserting before it, so A returns and B is lost.
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"A", "C"}));
    // Copy leaves the list; Paste with an empty clipboard does nothing.
    editor->sceneClipboard.frames = 0;
    Command(kScenePaste);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(MovieEditorPages, UpAndDownMoveTheSceneExceptPastTheEnds) {
    Tab(1);
    Select(0);
    Command(kSceneUp);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"A", "B", "C"}));
    Command(kSceneDown);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"B", "A", "C"}));
    // The current scene and the list selection follow the moved scene, so a second Down carries A
    // on to the end instead of moving B back.
    EXPECT_EQ(editor->movie.currentScene, 1);
    EXPECT_EQ(MoviePage()->list->GetCurSel(), 1);
    Command(kSceneDown);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"B", "C", "A"}));
    Command(kSceneDown);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"B", "C", "A"}));
    Command(kSceneUp);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(editor->movie.currentScene, 1);
}

TEST_F(MovieEditorPages, ShowScenePlaysOneSceneAndStopsAtItsEnd) {
    Tab(1);
    Select(1);
    editor->movie.framesPerSecond = 10;
    Command(kSceneShow);
    EXPECT_STREQ(MoviePage()->showButton->GetText(), "Stop");
    EXPECT_NE(editor->movie.playState, PlayState::Stopped);
    // At 10 frames a second this is 10 of the scene's 20 frames. The further 2000 ms go beyond its
    // end, where play must stop instead of running on into C.
    pt::AdvanceClock(1000);
    EXPECT_EQ(editor->movie.frameInScene, 10);
    pt::AdvanceClock(2000);
    EXPECT_EQ(editor->movie.playState, PlayState::Stopped);
    EXPECT_EQ(editor->movie.currentScene, 1) << "one scene only";
    EXPECT_STREQ(MoviePage()->showButton->GetText(), "Show Scene");
    // A press while playing only stops.
    Command(kSceneShow);
    Command(kSceneShow);
    EXPECT_EQ(editor->movie.playState, PlayState::Stopped);
    EXPECT_STREQ(MoviePage()->showButton->GetText(), "Show Scene");
}

TEST_F(MovieEditorPages, ADoubleClickOpensTheSceneEditorWhereAnotherOpensTheCelEditor) {
    Tab(1);
    Select(2);
    Command(kSceneListId, LBN_DBLCLK);
    ASSERT_NE(ScenePage(), nullptr);
    EXPECT_EQ(editor->tabs->current, 2);
    auto* globals = Sub<XConSceneGlobals>();
    ASSERT_NE(globals, nullptr);
    EXPECT_STREQ(globals->copy.description, "C");
    // The spin button counts from one, so list index 2 shows as 3; the same holds for cel index 4,
    // shown as 5 below.
    EXPECT_EQ(globals->sceneNumber->GetValue(), 3.0f);
    globals->celList->SetCurSel(4);
    SubCommand(globals, kGlobalsCelList, LBN_DBLCLK);
    // The double click has replaced the sub page, so globals must not be used from here on.
    auto* cels = Sub<XConSceneCel>();
    ASSERT_NE(cels, nullptr);
    EXPECT_EQ(cels->currentCel, 4);
    EXPECT_EQ(cels->celNumber->GetValue(), 5.0f);
    // The timeline points into the page's own copy, so a cel changed there and one changed in the
    // fields are the same object.
    EXPECT_EQ(cels->timeline->editableCel, &cels->copy.cels[4]);
}

TEST_F(MovieEditorPages, SceneGlobalsEditsReachTheScriptWhenThePageCloses) {
    Tab(2);
    auto* globals = Sub<XConSceneGlobals>();
    ASSERT_NE(globals, nullptr);
    SetWindowTextA(globals->description->hwnd, "Opening");
    Pump();
    globals->wipe->SetIndex(WipeExplode);
    SubCommand(globals, kGlobalsSceneWipe);
    // Cut cel 0 and paste it into cel 3.
    globals->celList->SetCurSel(0);
    SubCommand(globals, kGlobalsCelCut);
    // Cutting a cel sets its frames to 0, which makes the slot unused; the 5 frames reappear in
    // cel 3 after the paste.
    EXPECT_EQ(globals->copy.cels[0].frames, 0);
    globals->celList->SetCurSel(3);
    SubCommand(globals, kGlobalsCelPaste);
    EXPECT_EQ(globals->copy.cels[3].frames, 5);
    // Leaving the tab closes the page and writes its copy to the script; the checks below would
    // find the old scene without it.
    Tab(0);
    EXPECT_EQ(Scenes()[0], "Opening");
    SelectScene(&editor->movie, 0);
    ParseScene(&editor->movie);
    EXPECT_EQ(editor->movie.scene.wipe, WipeExplode);
    EXPECT_EQ(editor->movie.scene.cels[3].frames, 5);
    EXPECT_EQ(editor->movie.scene.cels[0].frames, 0);
}

TEST_F(MovieEditorPages, ASeventeenthFileReplacesTheSixteenth) {
    Tab(2);
    ScenePage()->tabs->SelectPage(1);
    Pump();
    auto* cels = Sub<XConSceneCel>();
    ASSERT_NE(cels, nullptr);
    // A cel has 16 file slots. pic0 to pic15 fill them in order, then pic16 overwrites slot 15 and
    // pic15 is lost.
    for (int i = 0; i < 17; ++i) {
        BrowserAnswers().push_back({folder.dos("Art"), "pic" + std::to_string(i) + ".qek"});
        SubCommand(cels, kCelFileSelect);
    }
    const Cel& cel = cels->copy.cels[0];
    EXPECT_STREQ(cel.files[0], "PIC0.QEK");
    EXPECT_STREQ(cel.files[14], "PIC14.QEK");
    EXPECT_STREQ(cel.files[15], "PIC16.QEK");
    std::string lower = folder.dos("Art");
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(std::string(cel.folder), lower);
    EXPECT_EQ(SendMessageA(cels->fileList->hwnd, LB_GETCOUNT, 0, 0), 16);
    // Delete moves the later names up.
    cels->fileList->SetCurSel(0);
    SubCommand(cels, kCelFileDelete);
    EXPECT_STREQ(cels->copy.cels[0].files[0], "PIC1.QEK");
    // With 16 names moved up by one, the last slot has to be cleared or its name would appear
    // twice.
    EXPECT_STREQ(cels->copy.cels[0].files[15], "");
}

TEST_F(MovieEditorPages, NumFramesPastTheSceneLengthsTheScene) {
    Tab(2);
    ScenePage()->tabs->SelectPage(1);
    Pump();
    auto* cels = Sub<XConSceneCel>();
    ASSERT_NE(cels, nullptr);
    cels->copy.frames = 30;
    cels->startFrame->SetValue(20.0f);
    SubCommand(cels, kCelStartFrame);
    cels->frames->SetValue(40.0f);
    SubCommand(cels, kCelFrames);
    // The cel now ends at 20 + 40 = 60, past the scene's 30 frames, so the scene is lengthened to
    // 60 rather than the cel cut short.
    EXPECT_EQ(cels->copy.frames, 60);
    Tab(0);
    SelectScene(&editor->movie, 0);
    ParseScene(&editor->movie);
    EXPECT_EQ(editor->movie.scene.frames, 60);
    EXPECT_EQ(editor->movie.scene.cels[0].startFrame, 20);
}

TEST_F(MovieEditorPages, ShowCelPlaysTheCelAloneAndLeavesTheSceneWhole) {
    // Play ends in two ways, by running out and by leaving the sub page in the middle; the scene
    // must come back whole from both.
    for (bool switchTabs : {false, true}) {
        // Closes the Scene Editor of the previous round before the script is changed, so that the
        // page opened below starts from the new scene.
        Tab(0);
        // Scene 0 gets a second cel.
        MovieState& movie = editor->movie;
        SelectScene(&movie, 0);
        ParseScene(&movie);
        movie.scene.cels[1].frames = 7;
        WriteScene(&movie);
        movie.modified = 0;
        Tab(2);
        ScenePage()->tabs->SelectPage(1);
        Pump();
        auto* cels = Sub<XConSceneCel>();
        ASSERT_NE(cels, nullptr);
        SubCommand(cels, kCelShow);
        ASSERT_NE(movie.playState, PlayState::Stopped);
        // The other cels are silenced in movie.scene, the very object that WriteScene stores. This
        // reduced scene must therefore not be written back, which the checks after the play
        // confirm.
        EXPECT_EQ(movie.scene.cels[1].frames, 0) << "only the current cel plays";
        // At 30 frames a second, 100 ms is about 3 frames, so the tab change in the second round
        // meets a cel still playing.
        pt::AdvanceClock(100);
        if (switchTabs)
            ScenePage()->tabs->SelectPage(0);
        else
            pt::AdvanceClock(2000);
        Pump();
        EXPECT_EQ(movie.playState, PlayState::Stopped);
        SelectScene(&movie, 0);
        ParseScene(&movie);
        // Parsed afresh from the script, where the second cel must still have its 7 frames.
        EXPECT_EQ(movie.scene.cels[1].frames, 7) << switchTabs;
        EXPECT_EQ(movie.scene.cels[0].frames, 5);
        EXPECT_EQ(movie.modified, 0) << "the play changed nothing " << switchTabs;
    }
}

} // namespace

namespace {

TEST_F(MovieEditorPages, TheCelEditorSetsOptionsMetricsAndFileOrderOfItsCel) {
    Tab(2);
    ScenePage()->tabs->SelectPage(1);
    Pump();
    auto* cels = Sub<XConSceneCel>();
    ASSERT_NE(cels, nullptr);
    cels->options[1]->SetChecked(true); // No Last Frame
    SubCommand(cels, kCelNoLastFrame);
    // The metric fields are indexed by their command id less the first one. The last of them lands
    // in pathY[3], as the check at the end shows.
    cels->metrics[kCelLastMetric - kCelFirstMetric]->SetValue(75.5f); // end Y
    SubCommand(cels, kCelLastMetric);
    for (const char* name : {"a.qek", "b.qek"}) {
        BrowserAnswers().push_back({folder.dos("Art"), name});
        SubCommand(cels, kCelFileSelect);
    }
    cels->fileList->SetCurSel(1);
    SubCommand(cels, kCelFileUp);
    EXPECT_STREQ(cels->copy.cels[0].files[0], "B.QEK");
    // The selection moves with the file, so pressing Up again would act on the same name.
    EXPECT_EQ(cels->fileList->GetCurSel(), 0);
    EXPECT_FALSE(IsWindowVisible(cels->metrics[10]->hwnd)) << "the middle path points are hidden";
    // A click on the timeline's row of cel 3 makes it current; the edits went into the script.
    SendMessageA(cels->hwnd, MsgTimeLineRowClicked, kCelTimeLine, 3);
    Pump();
    EXPECT_EQ(cels->currentCel, 2);
    MovieState& movie = editor->movie;
    SelectScene(&movie, 0);
    ParseScene(&movie);
    // An exact comparison: setting this option must leave the cel's other flags clear.
    EXPECT_EQ(movie.scene.cels[0].flags, static_cast<std::uint32_t>(NoLastFrame));
    EXPECT_FLOAT_EQ(movie.scene.cels[0].pathY[3], 75.5f);
    EXPECT_STREQ(movie.scene.cels[0].files[1], "A.QEK");
}

TEST_F(MovieEditorPages, SceneGlobalsSelectsScenesByNumberAndAppendsNewOnes) {
    Tab(2);
    auto* globals = Sub<XConSceneGlobals>();
    ASSERT_NE(globals, nullptr);
    globals->sceneNumber->SetValue(2.0f);
    SubCommand(globals, kGlobalsSceneNumber);
    EXPECT_EQ(editor->movie.currentScene, 1);
    EXPECT_STREQ(globals->copy.description, "B");
    SubCommand(globals, kGlobalsSceneNew);
    EXPECT_EQ(editor->movie.sceneCount, 4);
    // The new scene goes to the end and becomes current, so the number reads 4 although scene 2
    // was selected before.
    EXPECT_EQ(editor->movie.currentScene, 3);
    EXPECT_EQ(globals->sceneNumber->GetValue(), 4.0f);
    EXPECT_STREQ(globals->sceneNumber->units, "of  4");
}

} // namespace
