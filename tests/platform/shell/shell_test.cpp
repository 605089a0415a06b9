// ShellExecuteA through xdg-open (a stand-in on PATH records how it was run) and WinHelpA.
#include "platform/kernel/shell_execute.h"
#include "platform/kernel/shell_process.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

constexpr INT kShow = 5; // SW_SHOW

// ShellExecuteA returns a number dressed as a handle: above 32 means success, 32 or less is an
// error code such as SE_ERR_FNF. Going through INT_PTR keeps the cast legal where pointers are
// wider than int.
int Code(HINSTANCE h) {
    return int(reinterpret_cast<INT_PTR>(h));
}

class ShellTest : public ::testing::Test {
protected:
    // The temporary folder goes in front of PATH, so its xdg-open is found before an installed
    // one, while the script can still find dirname in the rest.
    void SetUp() override {
        char pattern[] = "/tmp/tessalyne-shell-XXXXXX";
        folder_ = mkdtemp(pattern);
        std::string tool = folder_ + "/xdg-open";
        // The script writes its arguments, one to a line, into "opened" beside itself. That file
        // therefore shows both that it ran and what it was given.
        std::ofstream(tool) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/opened\"\n";
        // The stream creates the file without execute permission, and a program search would pass
        // it over.
        chmod(tool.c_str(), 0755);
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        oldPath_ = std::getenv("PATH");
        setenv("PATH", (folder_ + ":" + oldPath_).c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
        std::ofstream(folder_ + "/ORDER.TXT") << "order form\r\n";
    }
    void TearDown() override {
        // PATH comes back first because "rm" on the next line is looked up through it, and one
        // test leaves it pointing nowhere.
        setenv("PATH", oldPath_.c_str(), 1);
        platform::RunProgram({"rm", "-rf", folder_});
    }
    // Turns a host file into the form a Windows program would pass: ORDER.TXT becomes
    // C:\tmp\...\ORDER.TXT. The tests expect the host path back, without the drive.
    std::string Dos(const std::string& name) const {
        std::string out = "C:" + folder_ + "/" + name;
        for (char& c : out)
            if (c == '/') c = '\\';
        return out;
    }
    // The arguments the stand-in was started with, once it has run.
    std::string Opened() {
        // Polls for at most 400 × 5 ms, about two seconds, since the program is started without
        // waiting for it. On a timeout ReadAll yields an empty string and the comparison fails.
        for (int i = 0; i < 400 && access((folder_ + "/opened").c_str(), F_OK) != 0; ++i)
            usleep(5000);
        return ReadAll(folder_ + "/opened");
    }
    std::string folder_;
    std::string oldPath_;
};

TEST_F(ShellTest, OpensTheOrderFileWithTheEditorMarker) {
    char windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryA(windows, sizeof windows), 0u);
    std::string notepad = std::string(windows) + "\\NOTEPAD.EXE";
    EXPECT_EQ(_access(notepad.c_str(), 0), 0) << "the marker exists while xdg-open is there";

    // Headless: recorded, not run.
    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, notepad.c_str(), Dos("ORDER.TXT").c_str(),
                                 nullptr, kShow)),
              32);
    // NOTEPAD.EXE itself does not appear in the command: its parameter, the document, is handed to
    // xdg-open as a host path.
    EXPECT_EQ(platform::LastShellCommand(),
              (std::vector<std::string>{folder_ + "/xdg-open", folder_ + "/ORDER.TXT"}));
    EXPECT_NE(access((folder_ + "/opened").c_str(), F_OK), 0);

    // The switch outlives the test, so it is turned off again at the end to keep later tests
    // headless.
    platform::SetShellLaunching(true);
    EXPECT_GT(
        Code(ShellExecuteA(nullptr, "open", Dos("order.txt").c_str(), nullptr, nullptr, kShow)), 32)
        << "a document opens with its application; names are found without regard to case";
    EXPECT_EQ(Opened(), folder_ + "/ORDER.TXT\n");
    platform::SetShellLaunching(false);
}

TEST_F(ShellTest, ResultCodesAsWin32GivesThem) {
    EXPECT_EQ(
        Code(ShellExecuteA(nullptr, nullptr, Dos("missing.txt").c_str(), nullptr, nullptr, kShow)),
        SE_ERR_FNF);
    EXPECT_EQ(Code(ShellExecuteA(nullptr, nullptr, nullptr, nullptr, nullptr, kShow)), SE_ERR_FNF);
    EXPECT_EQ(
        Code(ShellExecuteA(nullptr, "print", Dos("ORDER.TXT").c_str(), nullptr, nullptr, kShow)),
        SE_ERR_NOASSOC);
    // Dos("") ends in a backslash; dropping it leaves the plain folder name.
    std::string folderDos = Dos("");
    folderDos.pop_back();
    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, "ORDER.TXT", nullptr, folderDos.c_str(), kShow)),
              32)
        << "a relative name is taken in the given folder";
    // The document still exists, so the result must be "no association" and not "file not found".
    setenv("PATH", "/nonexistent", 1);
    EXPECT_EQ(
        Code(ShellExecuteA(nullptr, nullptr, Dos("ORDER.TXT").c_str(), nullptr, nullptr, kShow)),
        SE_ERR_NOASSOC)
        << "nothing to open it with";
}

TEST(Help, ThereIsNoHelpViewer) {
    for (UINT command : {HELP_CONTEXT, HELP_QUIT, HELP_INDEX, HELP_HELPONHELP})
        EXPECT_FALSE(WinHelpA(nullptr, "C:\\tmp\\TSLY.HLP", command, 0));
}

TEST(ShellProcess, RunsArgumentVectorsAndFindsPrograms) {
    platform::ProgramRun run = platform::RunProgram({"cat"}, "some input\n");
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "some input\n");
    // No shell stands between: "$(id)" and ";" arrive as plain text. printf repeats its format for
    // each argument, which gives three pieces ending in "|".
    run = platform::RunProgram({"printf", "%s|", "a b", "$(id)", ";"});
    EXPECT_EQ(run.output, "a b|$(id)|;|");
    EXPECT_FALSE(platform::RunProgram({"tessalyne-no-such-program"}).started);
    // The time limit runs out long before the five-second sleep would end.
    run = platform::RunProgram({"sleep", "5"}, {}, 100);
    EXPECT_TRUE(run.timedOut);
    // A program that stops reading does not hurt us.
    run = platform::RunProgram({"true"}, std::string(1 << 20, 'x'));
    // One mebibyte is more than a pipe normally holds, so the writer meets a closed pipe. That
    // must neither kill this process by SIGPIPE nor hide the child's own exit code.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(platform::FindProgram("sh").substr(0, 1), "/");
    EXPECT_EQ(platform::FindProgram(""), "");
    EXPECT_FALSE(platform::StartDetachedProgram({"tessalyne-no-such-program"}));
}

} // namespace
