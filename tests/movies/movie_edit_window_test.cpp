// The movie editor window and its Globals page, headless: a new movie, the fields, the background
// choices, saving, reopening and packing through the file browser, and the close question.
#include "movie_editor_test_support.h"

#include "editor/top_level_windows.h"
#include "movies/movie_control.h"
#include "movies/movie_editor_page.h"
#include "movies/movie_globals_page.h"
#include "movies/movie_hooks_setup.h"
#include "movies/movie_script.h"
#include "movies/scene_editor_page.h"
#include "platform/testing/loop_driver.h"
#include "platform/testing/window_inspection.h"
#include "toolkit/check_box.h"
#include "toolkit/edit_box.h"
#include "toolkit/spin_button.h"
#include "toolkit/tab_group.h"
#include "toolkit/text_button.h"

#include <filesystem>

using namespace movietest;
namespace pt = platform::testing;

namespace {

// Opens the editor window and works it through commands, window texts and close messages, checking
// the MovieState, the title and the files written. Dialogs never wait for a user: browser answers,
// message box answers and the picked colour are set before the command that asks for them, and the
// calls are recorded for checking afterwards. Globals() looks the page up anew and gives null
// while another tab is shown, because changing tabs destroys the old page.
class MovieEditWindow : public MovieEditorTest {
protected:
    XConMovieGlobals* Globals() const { return dynamic_cast<XConMovieGlobals*>(editor->page); }
};

TEST_F(MovieEditWindow, ANewEditorIsUntitledAndHoldsOneSceneOfOneSecond) {
    Open();
    EXPECT_EQ(Title(), "Movie Editor  [Untitled]");
    RECT r{};
    GetWindowRect(editor->hwnd, &r);
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 600);
    MovieState& movie = editor->movie;
    EXPECT_EQ(movie.sceneCount, 1);
    // One second at the default 30 frames a second.
    EXPECT_EQ(movie.totalFrames, 30);
    EXPECT_EQ(movie.modified, 0);
    // SelectScene chooses a scene of the script and ParseScene then fills movie.scene from it, so
    // both must succeed before movie.scene is read. Each returns 0 on success.
    ASSERT_EQ(SelectScene(&movie, 0), 0);
    ASSERT_EQ(ParseScene(&movie), 0);
    EXPECT_EQ(movie.scene.backgroundKind, BackgroundColour);
    EXPECT_EQ(movie.scene.cels[0].frames, 30);
    EXPECT_FLOAT_EQ(movie.scene.cels[0].startWidth, 50.0f);
    EXPECT_FLOAT_EQ(movie.scene.cels[0].pathX[0], -50.0f);
    // A cel with 0 frames is an unused one, so the new scene has its first cel filled and the
    // second empty.
    EXPECT_EQ(movie.scene.cels[1].frames, 0);
    ASSERT_EQ(editor->tabs->count, 3);
    EXPECT_STREQ(editor->tabs->names[2], "Scene Editor");
    ASSERT_NE(Globals(), nullptr);
    EXPECT_EQ(Globals()->speed->GetValue(), 30.0f);
    EXPECT_TRUE(IsWindowVisible(Globals()->player->hwnd)) << "the player shows with the page";
    // The page's player works on the editor's own movie rather than one of its own, so edits and
    // playback share one state.
    EXPECT_EQ(Globals()->player->state, &editor->movie);
    // Closing an unmodified movie asks nothing.
    SendMessageA(editor->hwnd, WM_COMMAND, kGlobalsClose, 0);
    Pump();
    EXPECT_FALSE(Alive());
    EXPECT_TRUE(pt::MessageBoxes().empty());
}

TEST_F(MovieEditWindow, TheMainWindowsCommandOpensTheEditorThroughTheSeam) {
    // Installing the hooks registers the maker under number 30; the test then reaches the editor
    // only through that lookup, as a caller that does not know the class would.
    InstallMovieHooks();
    const TopLevelWindowMaker make = GetTopLevelWindowMaker(30);
    ASSERT_NE(make, nullptr);
    // Kept in the fixture's editor pointer, which the other checks of this fixture go through.
    editor = static_cast<XMovieEdit*>(make(Instance(), nullptr));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Alive());
    // The registration would outlast this test, so it is taken out again.
    SetTopLevelWindowMaker(30, nullptr);
}

TEST_F(MovieEditWindow, FieldsChangeTheMovieAndMarkItModified) {
    Open();
    XConMovieGlobals* page = Globals();
    ASSERT_NE(page, nullptr);
    // Setting the text of an edit box makes it notify its parent, so the page hears this change
    // without a command being sent. The spin button and the check box below are set in code and
    // need their command sent by hand.
    SetWindowTextA(page->desc1->hwnd, "First line");
    Pump();
    EXPECT_STREQ(editor->movie.desc1, "First line");
    EXPECT_EQ(editor->movie.modified, 1);
    page->speed->SetValue(12.0f);
    Command(kGlobalsSpeed);
    EXPECT_EQ(editor->movie.framesPerSecond, 12);
    page->continuous->SetChecked(true);
    Command(kGlobalsContinuous);
    EXPECT_EQ(editor->movie.continuous, 1);
    // While the page fills its fields nothing it hears counts.
    editor->movie.modified = 0;
    // Refilling the edit boxes raises the same notifications as typing. If the page took them for
    // edits, merely showing a movie would mark it modified.
    page->RefreshFields();
    EXPECT_EQ(editor->movie.modified, 0);
}

TEST_F(MovieEditWindow, ADrawingTurnsAColourBackgroundIntoADrawingAndColourThenMakesBoth) {
    Open();
    EXPECT_EQ(editor->movie.backgroundKind, BackgroundNone);
    // The colour that the chooser will hand back has to be in place before the command runs.
    PickedColour() = MakeCmyk(0, 0, 100, 0);
    Command(kGlobalsColour);
    EXPECT_EQ(editor->movie.backgroundKind, BackgroundColour);
    EXPECT_EQ(editor->movie.backgroundColour, MakeCmyk(0, 0, 100, 0));
    BrowserAnswers().push_back({folder.dos("DRAWINGS"), "back.qek"});
    Command(kGlobalsDrawing);
    ASSERT_EQ(BrowserCalls().size(), 1u);
    EXPECT_EQ(BrowserCalls()[0].caption, "Select Global Background");
    EXPECT_EQ(BrowserCalls()[0].flags, 0x1201u);
    EXPECT_EQ(BrowserCalls()[0].folder, folder.dos());
    // A drawing below the movie folder is stored relative to it, with the folder part in lower
    // case and the file name in upper case: DRAWINGS and back.qek become drawings\BACK.QEK.
    EXPECT_STREQ(editor->movie.backgroundDrawing, "drawings\\BACK.QEK");
    // The order of choices matters. A drawing chosen over a plain colour replaces it, while a
    // colour chosen over a drawing joins it and gives BackgroundBoth; a further drawing then
    // leaves it at Both.
    EXPECT_EQ(editor->movie.backgroundKind, BackgroundDrawing);
    EXPECT_STREQ(Globals()->drawingPath->GetText(), "drawings\\BACK.QEK");
    Command(kGlobalsColour);
    EXPECT_EQ(editor->movie.backgroundKind, BackgroundBoth);
    // The next choice starts at the drawing's folder; a folder elsewhere is kept whole.
    BrowserAnswers().push_back({"D:\\ART\\Set", "Sky.QEK"});
    Command(kGlobalsDrawing);
    // The stored relative path is joined to the movie folder again and split into folder and name
    // to preset the browser.
    EXPECT_EQ(BrowserCalls()[1].folder, folder.dos("drawings"));
    EXPECT_EQ(BrowserCalls()[1].name, "BACK.QEK");
    EXPECT_STREQ(editor->movie.backgroundDrawing, "d:\\art\\set\\SKY.QEK");
    EXPECT_EQ(editor->movie.backgroundKind, BackgroundBoth);
}

TEST_F(MovieEditWindow, AMovieIsSavedReopenedAndPacked) {
    Open();
    SetWindowTextA(Globals()->desc1->hwnd, "Round trip");
    Pump();
    // Save without a name asks for one.
    BrowserAnswers().push_back({folder.dos("MOVIES"), "TRIP.QMS"});
    Command(kGlobalsSave);
    ASSERT_EQ(BrowserCalls().size(), 1u);
    EXPECT_EQ(BrowserCalls()[0].caption, "Save Movie File");
    EXPECT_EQ(BrowserCalls()[0].flags, 0x2000002u);
    ASSERT_TRUE(std::filesystem::exists(folder.linux("MOVIES/TRIP.QMS")));
    // A successful save clears the modified mark, so the next close or New sees no changes.
    EXPECT_EQ(editor->movie.modified, 0);
    // The new title is read after the queue has been worked off.
    Pump();
    EXPECT_EQ(Title(), "Movie Editor  [" + folder.dos("MOVIES") + "\\TRIP.QMS]");
    // New asks before clearing an unmodified movie; then it is a fresh one.
    pt::QueueMessageBoxAnswer(IDYES);
    Command(kGlobalsNew);
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_EQ(pt::MessageBoxes()[0].text, "Ok to clear Movie ?");
    EXPECT_STREQ(editor->movie.desc1, "");
    EXPECT_EQ(Title(), "Movie Editor  [Untitled]");
    // Open reads it back.
    BrowserAnswers().push_back({folder.dos("MOVIES"), "TRIP.QMS"});
    Command(kGlobalsOpen);
    EXPECT_EQ(BrowserCalls().back().flags, 0x2000001u);
    EXPECT_STREQ(editor->movie.desc1, "Round trip");
    EXPECT_EQ(editor->movie.sceneCount, 1);
    char text[80] = {};
    // The movie alone is not enough: the page's edit box has to be refilled from it as well.
    GetWindowTextA(Globals()->desc1->hwnd, text, sizeof text);
    EXPECT_STREQ(text, "Round trip");
    // Make QMZ packs the saved movie.
    BrowserAnswers().push_back({folder.dos("MOVIES"), "TRIP.QMZ"});
    Command(kGlobalsMakeQmz);
    EXPECT_EQ(BrowserCalls().back().caption, "Save Compressed Movie");
    EXPECT_EQ(BrowserCalls().back().flags, 0x4000002u);
    EXPECT_TRUE(std::filesystem::exists(folder.linux("MOVIES/TRIP.QMZ")));
}

TEST_F(MovieEditWindow, MakeQmzWithoutAScriptNameDoesNothing) {
    Open();
    Command(kGlobalsMakeQmz);
    // With no name to pack from, the command returns before it opens the browser, so no answer
    // needs queuing.
    EXPECT_TRUE(BrowserCalls().empty());
}

TEST_F(MovieEditWindow, NewWithoutAskingClearsAnUnmodifiedMovieAtOnce) {
    Open();
    GetSettings()->options |= OptionNewWithoutAsking;
    // Written straight into the state, so the movie still counts as unmodified; the return to 30
    // shows that the reset took place.
    editor->movie.framesPerSecond = 10;
    Command(kGlobalsNew);
    EXPECT_TRUE(pt::MessageBoxes().empty());
    EXPECT_EQ(editor->movie.framesPerSecond, 30);
}

TEST_F(MovieEditWindow, CancelOnTheSaveQuestionKeepsTheWindowNoClosesIt) {
    Open();
    SetWindowTextA(Globals()->desc1->hwnd, "changed");
    Pump();
    pt::QueueMessageBoxAnswer(IDCANCEL);
    SendMessageA(editor->hwnd, WM_CLOSE, 0, 0);
    Pump();
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_EQ(pt::MessageBoxes()[0].text, "Save changes to Movie ?");
    EXPECT_TRUE(Alive());
    // The same close is tried again with another answer. The movie is still modified after Cancel,
    // so the question returns.
    pt::QueueMessageBoxAnswer(IDNO);
    SendMessageA(editor->hwnd, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(Alive());
    // No closes without saving: an untitled movie would otherwise have brought up the browser for
    // a name.
    EXPECT_TRUE(BrowserCalls().empty());
}

TEST_F(MovieEditWindow, TabsBuildTheirPageWhenChosen) {
    Open();
    ASSERT_NE(Globals(), nullptr);
    // This destroys the Globals page, so pointers taken from it earlier must not be used after
    // this call.
    editor->tabs->SelectPage(1);
    Pump();
    EXPECT_EQ(pt::FindWindowOfClass("XConMovieGlobals"), nullptr) << "the page left is destroyed";
    EXPECT_NE(dynamic_cast<XConMovieEditor*>(editor->page), nullptr);
    editor->tabs->SelectPage(2);
    Pump();
    EXPECT_NE(dynamic_cast<XConSceneEditor*>(editor->page), nullptr);
    EXPECT_EQ(pt::FindWindowOfClass("XConMovieEditor"), nullptr);
    editor->tabs->SelectPage(0);
    Pump();
    ASSERT_NE(Globals(), nullptr);
    EXPECT_TRUE(IsWindowVisible(Globals()->hwnd));
}

} // namespace
