// Start and end of the program: the UI texts, the main window, the settings file, the idle
// updates and the command line.
#include "program_test_support.h"

#include "engine/smart_objects.h"

namespace pt = platform::testing;
using namespace editortest;

namespace {

class StartWithoutUiTexts : public EditorProgramTest {
protected:
    // Set in the constructor because the test framework builds the object before it calls SetUp,
    // so the flag is already off when the set-up runs.
    StartWithoutUiTexts() { withUiTexts_ = false; }
};

TEST_F(StartWithoutUiTexts, SaysSoOnceAndEndsWritingTheSettingsOnlyOnTheWayOut) {
    // Starts as true, the failing value, so that a message box that never appears cannot pass for
    // a correct order.
    bool iniBeforeTheMessage = true;
    int polls = 0;
    // The box waits for its answer, given once the settings file has been looked for.
    pt::SetPollHook([&](const platform::PollInfo& info) {
        // Polls of other loops return before the counter is touched. The first poll of the box
        // sees 0 and goes on; later ones would only be counted, which lets the test check that one
        // was enough.
        if (info.modal != platform::ModalLoopKind::MessageBox || polls++ > 0) return;
        // The file is looked for before Enter is pressed, as the program ends and writes it once
        // the box is answered.
        iniBeforeTheMessage = FileExists(IniPath());
        pt::PressKey(VK_RETURN);
    });
    // WinMain takes a writable command line, so an empty string's own buffer is passed instead of
    // a literal.
    std::string line;
    const int code = WinMain(ProgramInstance(), nullptr, line.data(), SW_SHOWDEFAULT);
    pt::SetPollHook(nullptr);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_EQ(pt::MessageBoxes()[0].text, "TSLYA.TXT missing or corrupted");
    EXPECT_EQ(pt::MessageBoxes()[0].caption, "Tessalyne 5.02 32-bit");
    EXPECT_EQ(pt::MessageBoxes()[0].flags, static_cast<UINT>(MB_TASKMODAL | MB_ICONERROR));
    EXPECT_EQ(polls, 1);
    EXPECT_FALSE(iniBeforeTheMessage);
    EXPECT_TRUE(FileExists(IniPath())) << "the application's destructor writes it";
    EXPECT_EQ(pt::FindWindowOfClass("XDrawWin"), nullptr);
    EXPECT_EQ(GetDrawApplication(), nullptr);
}

TEST_F(StartWithoutUiTexts, TheSettingsSwitchCanKeepTheIniUnwritten) {
    // Compared with 035223cf, the value an ordinary run saves, only the bit 0x10000000 is added.
    // That one bit has to be enough to leave the file alone.
    WriteFile(IniPath(), "[TESSALYNE]\r\nOptions=135223cf\r\n");
    pt::QueueMessageBoxAnswer(IDOK);
    std::string line;
    WinMain(ProgramInstance(), nullptr, line.data(), SW_SHOWDEFAULT);
    // The whole content is compared, since an ordinary save would also add other settings such as
    // the tool window entries.
    EXPECT_EQ(ReadFile(IniPath()), "[TESSALYNE]\r\nOptions=135223cf\r\n");
    EXPECT_EQ(pt::MessageBoxes().size(), 1u);
}

class ProgramStart : public EditorProgramTest {};

TEST_F(ProgramStart, MaximizedMainWindowWithTheProgramTitleAndItsSettingsSavedAtTheEnd) {
    // The window exists only while the program runs, so the step copies what it sees into these
    // variables and the checks follow after the end.
    HWND main = nullptr;
    bool maximized = false;
    std::string title;
    SIZE minTrack{};
    const int code = RunProgram({[&] {
        main = MainWindow()->hwnd;
        maximized = IsZoomed(main) != FALSE;
        char text[128] = {};
        GetWindowTextA(main, text, sizeof text);
        title = text;
        // The minimum size is taken from the headless session's own record of the window.
        minTrack = pt::Headless().Find(main)->minTrack;
    }});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(title, "Tessalyne 5.02 32-bit [Untitled]") << "the first size requests the title";
    EXPECT_EQ(minTrack.cx, 450);
    EXPECT_EQ(minTrack.cy, 320);
    EXPECT_TRUE(FileExists(IniPath()));
    EXPECT_NE(ReadFile(IniPath()).find("Options=035223cf"), std::string::npos);
    EXPECT_TRUE(pt::DescribeWindows().empty()) << "every window is gone at the end";
    EXPECT_EQ(GetDrawApplication(), nullptr);
    EXPECT_TRUE(pt::MessageBoxes().empty());
}

TEST_F(ProgramStart, WithAPreviousInstanceTheAcceleratorsAreLoadedWithTheMenu) {
    std::uint32_t before = 0, after = 0;
    RunProgram({[&] {
                    before = GetSettings()->options;
                    // The key only becomes a command when the message loop translates it, so the
                    // effect is read in the next step and not right after the press.
                    pt::PressKey(VK_F10, false, false, true); // Alt+F10: crosshair
                },
                [&] { after = GetSettings()->options; }},
               "", ProgramInstance());
    EXPECT_EQ(before & OptionCrosshair, 0u);
    EXPECT_EQ(after & OptionCrosshair, static_cast<std::uint32_t>(OptionCrosshair));
}

// Records what the file commands would be asked to open.
// What the document holds once the program has started with a file on its command line.
struct OpenedDocument {
    // The starting text differs from the empty name a failed open leaves, so a step that never ran
    // is not mistaken for an ignored file.
    std::string folder = "unset";
    std::string name = "unset";
    bool hasLines = false;
};

// Has to be called from a step while the program is running. An empty drawing has a null line
// list, so the pointer alone tells whether something was loaded.
OpenedDocument TakeDocument() {
    OpenedDocument d;
    d.folder = GetSettings()->drawingsFolder;
    d.name = GetSettings()->drawingName;
    d.hasLines = GetDrawingDocument()->drawing != nullptr;
    return d;
}

TEST_F(ProgramStart, ADrawingNamedRelativeToTheStartFolderIsFoundAfterTheMoveToTheProgramFolder) {
    TempFolder start;
    WriteFile(start.File("plan.qek"), ";EOH\r\nSS\r\nRS\r\n");
    // The program changes to its own folder as it starts, so a bare name can only be found through
    // the start-up folder recorded in the settings. Both are set before the run.
    ASSERT_TRUE(SetCurrentDirectoryA(start.Dos().c_str()));
    // The start-up folder is the current folder when the settings were first used.
    std::snprintf(GetSettings()->startupFolder, sizeof GetSettings()->startupFolder, "%s",
                  start.Dos().c_str());
    OpenedDocument opened;
    RunProgram({[&] { opened = TakeDocument(); }}, "plan.qek");
    EXPECT_EQ(opened.folder, start.Dos());
    EXPECT_EQ(opened.name, "plan.qek");
    EXPECT_TRUE(opened.hasLines);
}

TEST_F(ProgramStart, ADrawingOnTheCommandLineIsOpenedUnchangedAndNamed) {
    WriteFile(folder_.File("PLAN.QEK"), ";EOH\r\nSS\r\nRS\r\n");
    OpenedDocument opened;
    // Here the full path is given, and the program has to split it into folder and name itself.
    RunProgram({[&] { opened = TakeDocument(); }}, (folder_.Dos() + "\\PLAN.QEK").c_str());
    EXPECT_EQ(opened.name, "PLAN.QEK");
    EXPECT_TRUE(opened.hasLines);
    EXPECT_TRUE(pt::MessageBoxes().empty()) << "an unchanged drawing closes without a question";
    EXPECT_EQ(ReadFile(folder_.File("PLAN.QEK")), ";EOH\r\nSS\r\nRS\r\n");
}

TEST_F(ProgramStart, AMissingCommandLineFileIsIgnored) {
    // The first line names a file that does not exist, the second a folder that does. Each gets a
    // complete run of the program.
    for (const std::string& line : {folder_.Dos() + "\\NONE.QEK", folder_.Dos()}) {
        OpenedDocument opened;
        RunProgram({[&] { opened = TakeDocument(); }}, line.c_str()); // a folder is no drawing
        EXPECT_EQ(opened.name, "") << line;
        EXPECT_FALSE(opened.hasLines) << line;
    }
}

TEST_F(ProgramStart, IdleUpdatesRunInIdleModeAndStopWhileTheMainWindowIsMinimized) {
    GetSettings()->options |= OptionIdleMode;
    bool keptWhileMinimized = false;
    bool doneWhenRestored = false;
    int idleMode = 0;
    RunProgram({[&] {
                    idleMode = GetDrawApplication()->idleMode;
                    // A queued smart-object record is work for the idle call.
                    SmartObject record{};
                    // The record is queued and the window minimized within the same step, so no
                    // idle call can come in between and use the record up early.
                    InsertLine(&GetDrawingDocument()->smartObjects, nullptr, &record, sizeof record,
                               1);
                    ShowWindow(MainWindow()->hwnd, SW_MINIMIZE);
                },
                [&] {
                    keptWhileMinimized = GetDrawingDocument()->smartObjects != nullptr;
                    // The empty step that follows gives the loop another round in which the idle
                    // call can empty the list before the last step looks at it.
                    ShowWindow(MainWindow()->hwnd, SW_RESTORE);
                },
                [] {}, [&] { doneWhenRestored = GetDrawingDocument()->smartObjects == nullptr; }});
    EXPECT_EQ(idleMode, 1) << "Options 0x200000 switches the loop's idle mode on";
    EXPECT_TRUE(keptWhileMinimized);
    EXPECT_TRUE(doneWhenRestored);
}

} // namespace
