// Shared set-up of the editor tests: a fresh headless back end, the program's resources, a
// temporary program folder holding the program's TSLYA.TXT, and a runner that starts the whole
// program through WinMain and plays a script of steps whenever its loop waits for input.
#pragma once

#include "editor/draw_application.h"
#include "editor/draw_window.h"
#include "engine/app_settings.h"
#include "engine/drawing_document.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/input_injection.h"
#include "platform/testing/loop_driver.h"
#include "platform/testing/window_inspection.h"
#include "platform/testing/window_pixels.h"
#include "platform/win32.h"
#include "resources/program_resources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace editortest {

inline HINSTANCE ProgramInstance() {
    return reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x400000));
}

// The DOS name of a Linux path (drive C: is the root).
inline std::string ToDos(const std::string& path) {
    std::string dos = "C:" + path;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline bool FileExists(const std::string& path) {
    std::ifstream in(path);
    return in.good();
}

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/tessalyne-editor-XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made ? made : "/tmp";
    }
    ~TempFolder() {
        const std::string command = "rm -rf '" + path_ + "'";
        if (std::system(command.c_str()) != 0) std::perror("rm");
    }
    const std::string& Path() const { return path_; }
    std::string Dos() const { return ToDos(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline XDrawWin* MainWindow() {
    DrawApplication* application = GetDrawApplication();
    return application ? static_cast<XDrawWin*>(application->mainWindow) : nullptr;
}

// A client point of a window on the screen.
inline POINT Screen(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

inline void ClickCentre(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    platform::testing::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Sends a command to the main window as a menu item would.
inline void Command(int id) {
    SendMessageA(MainWindow()->hwnd, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

inline bool MenuItemGreyed(int id) {
    const UINT state =
        GetMenuState(GetMenu(MainWindow()->hwnd), static_cast<UINT>(id), MF_BYCOMMAND);
    return state != 0xFFFFFFFF && (state & MF_GRAYED) != 0;
}

class EditorProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        platform::testing::ResetLoopDriver();
        tessalyne::RegisterProgramResources();
        AppSettings* s = GetSettings();
        SetDefaultSettings(s);
        std::snprintf(s->programFolder, sizeof s->programFolder, "%s", folder_.Dos().c_str());
        std::snprintf(s->exeName, sizeof s->exeName, "TESSALYNE");
        JoinPathCopy(s->programFolder, "DRAWINGS", s->drawingsFolder);
        if (withUiTexts_)
            WriteFile(folder_.File("TSLYA.TXT"),
                      ReadFile(std::string(TESSALYNE_SOURCE_DIR) + "/data/TSLYA.TXT"));
    }
    void TearDown() override { platform::testing::SetPollHook(nullptr); }

    // Runs the program: each step runs once the program waits for input outside modal loops;
    // after the last one the main window is asked to close (a step may close it earlier).
    int RunProgram(std::vector<std::function<void()>> steps, const char* commandLine = "",
                   HINSTANCE previous = nullptr) {
        auto index = std::make_shared<size_t>(0);
        auto closing = std::make_shared<bool>(false);
        platform::testing::SetPollHook(
            [steps = std::move(steps), index, closing](const platform::PollInfo& info) {
                if (info.modal != platform::ModalLoopKind::None) return;
                XDrawWin* main = MainWindow();
                // Not while the window is still being created (its status is set once shown).
                if (!main || main->status != 1 || !IsWindow(main->hwnd)) return;
                if (*index < steps.size()) {
                    steps[(*index)++]();
                    return;
                }
                if (!*closing) {
                    *closing = true;
                    platform::InputCloseRequest(main->hwnd);
                }
            });
        std::string line = commandLine;
        const int code = WinMain(ProgramInstance(), previous, line.data(), SW_SHOWDEFAULT);
        platform::testing::SetPollHook(nullptr);
        return code;
    }

    std::string IniPath() const { return folder_.File("TESSALYNE.INI"); }

    TempFolder folder_;
    bool withUiTexts_ = true;
};

} // namespace editortest
