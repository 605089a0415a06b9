// The about box, its text file viewer and the quit confirmation, opened through their
// launchers and driven by clicks and keys.
#include "dialog_test_support.h"

#include "editor/about_box.h"
#include "platform/kernel/shell_execute.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

using namespace dialogtest;

namespace {

// Fixture that gives each test its own temporary folder with a licence and an order file. RunAbout
// opens the about box on that folder and hands the steps to RunSteps, where each step gets the
// dialog it acts on. No README.TXT or PRODUCTS.TXT is written here, so a test that needs one has
// to add it before calling RunAbout.
class AboutBoxTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tessalyne-about-XXXXXX";
        folder_ = mkdtemp(pattern);
        Write("LICENSE.TXT", "License line one\r\nline two\r\n");
        Write("ORDER.TXT", "Order form\r\n");
    }
    // The base class is torn down first and the files go afterwards. A failing rm is only printed
    // and does not fail the test.
    void TearDown() override {
        DialogTest::TearDown();
        const std::string command = "rm -rf '" + folder_ + "'";
        if (std::system(command.c_str()) != 0) std::perror("rm");
    }
    // Binary mode keeps the \r\n pairs as given, and an existing file is replaced. The stream is a
    // temporary that closes at the end of the statement, so the bytes are on disk before a dialog
    // reads them.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
    }
    // The lambda passes a pointer into the local string dos, so that string has to live until
    // RunSteps returns. A null products name means that the program has no products file.
    int RunAbout(const char* products, std::vector<Step> steps) {
        const std::string dos = ToDos(folder_);
        return RunSteps(
            [&] {
                return RunAboutDialog(owner, nullptr, nullptr, "Tessalyne", 1, dos.c_str(),
                                      "TESSALYNE", "LICENSE.TXT", products, "ORDER.TXT",
                                      "README.TXT");
            },
            std::move(steps));
    }
    // The reported length leaves out the terminating null, so the buffer is one longer and the
    // null is dropped again at the end. For "Order form\r\n" that is 12 characters, a buffer of 13
    // and a result of 12.
    static std::string EditText(HWND edit) {
        std::string text(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
        GetWindowTextA(edit, text.data(), static_cast<int>(text.size()));
        text.pop_back();
        return text;
    }
    std::string folder_;
};

TEST_F(AboutBoxTest, LayoutTextAndHiddenButton) {
    const int result = RunAbout(nullptr, {[&](HWND d) {
                                    EXPECT_EQ(WindowText(d), "Tessalyne");
                                    EXPECT_EQ(ClientSize(d).cx, 520);
                                    EXPECT_EQ(ClientSize(d).cy, 176);
                                    ExpectRect(d, 20007, 16, 16, 32, 32);
                                    // The numbers are left, top, width and height. The buttons end
                                    // at 440 + 64 = 504 and the lowest one at 136 + 24 = 160,
                                    // which leaves a margin of 16 to the client size of 520 by
                                    // 176.
                                    ExpectRect(d, 20002, 16, 72, 416, 96);
                                    ExpectRect(d, 20003, 440, 24, 64, 24);
                                    ExpectRect(d, 20005, 440, 80, 64, 24);
                                    ExpectRect(d, 20006, 440, 108, 64, 24);
                                    ExpectRect(d, 10001, 440, 136, 64, 24);
                                    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, 20004)))
                                        << "no products file";
                                    EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, 20003)));
                                    char about[1024];
                                    FormatAboutText(about, sizeof about);
                                    EXPECT_STRNE(about, "");
                                    Screenshot(d, "about_box");
                                    ClickControl(d, 10001);
                                }});
    EXPECT_EQ(result, 0);
}

// The steps alternate between two dialogs: a click in the about box opens the viewer, the next
// steps get the viewer, and once it is closed the about box takes the following step.
TEST_F(AboutBoxTest, LicenseOpensTheViewerAtTheTopOfTheFile) {
    const int result = RunAbout(
        "PRODUCTS.TXT", {
                            [&](HWND d) { ClickControl(d, 20003); },
                            [&](HWND viewer) {
                                EXPECT_EQ(WindowText(viewer), "Tessalyne");
                                EXPECT_EQ(ClientSize(viewer).cx, 600);
                                EXPECT_EQ(ClientSize(viewer).cy, 360);
                                ExpectRect(viewer, 20001, 5, 5, 590, 322);
                                ExpectRect(viewer, 10001, 532, 332, 64, 24);
                                HWND edit = GetDlgItem(viewer, 20001);
                                EXPECT_EQ(EditText(edit), "License line one\r\nline two\r\n");
                                // Both start at 1, so the zeros expected below can only come from
                                // the edit's answer. They mean that the caret is at the top and
                                // that nothing is selected.
                                DWORD start = 1, end = 1;
                                SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                             reinterpret_cast<LPARAM>(&end));
                                EXPECT_EQ(start, 0u);
                                EXPECT_EQ(end, 0u);
                                // Read-only: typing changes nothing.
                                SetFocus(edit);
                                pt::TypeText("xyz");
                            },
                            [&](HWND viewer) {
                                // The text is compared one step after the typing, when the keys
                                // have had their turn in the message loop.
                                EXPECT_EQ(EditText(GetDlgItem(viewer, 20001)),
                                          "License line one\r\nline two\r\n");
                                Screenshot(viewer, "text_file_viewer");
                                pt::PressKey(VK_ESCAPE);
                            },
                            // A missing products file shows an empty viewer.
                            [&](HWND d) { ClickControl(d, 20004); },
                            [&](HWND viewer) {
                                EXPECT_EQ(EditText(GetDlgItem(viewer, 20001)), "");
                                ClickControl(viewer, 10001);
                            },
                            [&](HWND) { pt::PressKey(VK_RETURN); },
                        });
    EXPECT_EQ(result, 0);
}

TEST_F(AboutBoxTest, ALongReadmeIsCutAtItsLimit) {
    // The text is 40,000 bytes with a line feed at every 80th position, beginning with the first.
    // substr stops at the end of the string, so the test shows a cut only while
    // kTextViewerMaxBytes is below 40,000.
    std::string readme(40000, 'a');
    for (size_t i = 0; i < readme.size(); i += 80) readme[i] = '\n';
    Write("README.TXT", readme);
    RunAbout(nullptr, {[&](HWND d) { ClickControl(d, 20006); },
                       [&](HWND viewer) {
                           EXPECT_EQ(EditText(GetDlgItem(viewer, 20001)),
                                     readme.substr(0, kTextViewerMaxBytes));
                           pt::PressKey(VK_ESCAPE);
                       }});
}

TEST_F(AboutBoxTest, OrderOpensTheTextEditorOnlyWhenBothFilesExist) {
    char pattern[] = "/tmp/tessalyne-xdg-XXXXXX";
    const std::string xdg = mkdtemp(pattern);
    // The Windows folder lies below this data folder, so the variable must be set before
    // GetWindowsDirectoryA is called. The marker file comes after that call, because an output
    // stream cannot create the folder it writes into.
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    char windows[260] = {};
    GetWindowsDirectoryA(windows, sizeof windows);
    std::ofstream(xdg + "/tessalyne-windows/NOTEPAD.EXE") << "marker";
    // SetUp has written the order form, so it is removed to leave only the editor present. This
    // case comes first, while no shell command has been recorded.
    std::remove((folder_ + "/ORDER.TXT").c_str());
    RunAbout(nullptr, {[&](HWND d) { ClickControl(d, 20005); }});
    EXPECT_TRUE(platform::LastShellCommand().empty()) << "no order file";

    Write("ORDER.TXT", "Order form\r\n");
    RunAbout(nullptr, {[&](HWND d) { ClickControl(d, 20005); }});
    const std::vector<std::string> command = platform::LastShellCommand();
    // back() on an empty vector is undefined, so the test must stop here if nothing was launched.
    ASSERT_FALSE(command.empty());
    EXPECT_NE(command.back().find("ORDER.TXT"), std::string::npos) << command.back();
    // The environment belongs to the whole process, and later tests would otherwise look into a
    // folder that is deleted next.
    unsetenv("XDG_DATA_HOME");
    const std::string rm = "rm -rf '" + xdg + "'";
    if (std::system(rm.c_str()) != 0) std::perror("rm");
}

// The text stays at least four characters shorter than the buffer size: at most 1020 for 1024, and
// at most 8 for 12. Sizes 1 to 4 give an empty string, and size 0 writes nothing, which the 'x'
// filling makes visible.
TEST(AboutText, StaysWithinTheBuffer) {
    char big[1024];
    FormatAboutText(big, sizeof big);
    EXPECT_LE(std::strlen(big), 1020u);
    for (size_t size : {0, 1, 3, 4, 12, 40, 100}) {
        char buffer[128];
        std::memset(buffer, 'x', sizeof buffer);
        FormatAboutText(buffer, size);
        if (size == 0) {
            EXPECT_EQ(buffer[0], 'x');
            continue;
        }
        if (size <= 4)
            EXPECT_STREQ(buffer, "") << size;
        else
            EXPECT_LT(std::strlen(buffer), size - 3) << size;
        // A shortened text must be a prefix of the full one, so it is compared over its own length
        // only.
        EXPECT_EQ(std::strncmp(big, buffer, std::strlen(buffer)), 0);
    }
}

class QuitDialogTest : public DialogTest {};

TEST_F(QuitDialogTest, OkConfirmsAndCancelRefuses) {
    int result = RunSteps([&] { return RunQuitDialog(owner, nullptr, nullptr, "Tessalyne", 1); },
                          {[&](HWND d) {
                              EXPECT_EQ(WindowText(d), "Tessalyne");
                              EXPECT_EQ(ClientSize(d).cx, 392);
                              EXPECT_EQ(ClientSize(d).cy, 96);
                              ExpectRect(d, 20001, 16, 16, 32, 32);
                              ExpectRect(d, 10001, 312, 16, 64, 24);
                              ExpectRect(d, 10002, 312, 56, 64, 24);
                              Screenshot(d, "quit_dialog");
                              ClickControl(d, 10001);
                          }});
    EXPECT_EQ(result, 0);
    result = RunSteps(
        [&] {
            // Without an owner object, the instance and the parent window are passed separately.
            return RunQuitDialog(nullptr, reinterpret_cast<HINSTANCE>(0x400000), owner->hwnd,
                                 "Tessalyne", 1);
        },
        {[&](HWND d) { ClickControl(d, 10002); }});
    EXPECT_EQ(result, -1);
    // These two calls run outside RunSteps and open no dialog. The quit call lacks an instance and
    // the about call lacks a parent window, and both return -1, the same value as a cancelled
    // quit.
    EXPECT_EQ(RunQuitDialog(nullptr, nullptr, owner->hwnd, "T", 1), -1);
    EXPECT_EQ(RunAboutDialog(nullptr, reinterpret_cast<HINSTANCE>(0x400000), nullptr, "T", 1, "",
                             "", nullptr, nullptr, nullptr, nullptr),
              -1);
}

} // namespace
