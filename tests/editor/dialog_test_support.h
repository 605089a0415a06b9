// Shared set-up of the editor's dialog tests: a fresh headless back end with the program's
// resources, settings whose program folder is the source tree's data folder (TSLYA.TXT,
// TSLYB.TXT), a shown top-level owner window, and a runner that plays steps inside a dialog's
// modal loop and ends it with Esc when the steps are done.
#pragma once

#include "engine/app_settings.h"
#include "engine/palette.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/input_injection.h"
#include "platform/testing/loop_driver.h"
#include "platform/testing/window_pixels.h"
#include "platform/win32.h"
#include "resources/program_resources.h"
#include "toolkit/check_box.h"
#include "toolkit/text_button.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/window_registry.h"
#include "toolkit/xlib_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace dialogtest {

namespace pt = platform::testing;

inline std::string ToDos(const std::string& path) {
    std::string dos = "C:" + path;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

class OwnerWindow : public XLibWindow {
public:
    OwnerWindow() : XLibWindow(reinterpret_cast<HINSTANCE>(0x400000), nullptr, "Owner") {
        x = 20;
        y = 20;
        w = 600;
        h = 400;
    }
    void FillWindowClass(WNDCLASSA* windowClass) override {
        windowClass->lpszClassName = "DialogTestOwner";
    }
};

// The client rectangle of a dialog's control in the dialog's client coordinates.
inline RECT ControlRect(HWND dialog, int id) {
    RECT r{};
    HWND control = GetDlgItem(dialog, id);
    if (!control) return r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

inline void ExpectRect(HWND dialog, int id, int left, int top, int width, int height) {
    const RECT r = ControlRect(dialog, id);
    EXPECT_EQ(r.left, left) << "control " << id;
    EXPECT_EQ(r.top, top) << "control " << id;
    EXPECT_EQ(r.right - r.left, width) << "control " << id;
    EXPECT_EQ(r.bottom - r.top, height) << "control " << id;
}

inline SIZE ClientSize(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

inline std::string WindowText(HWND hwnd) {
    char text[1024] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// The text a spin button's edit shows, without the blanks before its (empty) units.
inline std::string SpinText(HWND dialog, int id) {
    std::string text = WindowText(GetDlgItem(GetDlgItem(dialog, id), id + 1000));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The text a toolkit text button shows.
inline std::string ButtonText(HWND dialog, int id) {
    const auto* button = dynamic_cast<const XLibTButton*>(FindWindowObject(GetDlgItem(dialog, id)));
    return button ? button->GetText() : "";
}

// True when a toolkit check box or radio button is on.
inline bool IsChecked(HWND dialog, int id) {
    const auto* check = dynamic_cast<const XLibCheck*>(FindWindowObject(GetDlgItem(dialog, id)));
    return check && check->IsChecked();
}

// A click at (x, y) of a window's client area, clear of any double click.
inline void ClickAt(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    pt::AdvanceClock(600);
    pt::Click(p.x, p.y);
}

inline void ClickControl(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    RECT r{};
    GetClientRect(control, &r);
    ClickAt(control, r.right / 2, r.bottom / 2);
}

// A click on a spin button's up arrow.
inline void ClickUpArrow(HWND dialog, int id) {
    HWND spin = GetDlgItem(dialog, id);
    RECT r{};
    GetClientRect(spin, &r);
    ClickAt(spin, r.right - 5, 5);
}

// Replaces the text of an edit (or a spin button's edit) as typed: focus, select all, type.
inline void TypeInto(HWND edit, const std::string& text) {
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    if (text.empty())
        pt::PressKey(VK_DELETE);
    else
        pt::TypeText(text);
}

// Saves the dialog's whole window as build/screenshots/<name>.png for a person to look at.
inline void Screenshot(HWND dialog, const std::string& name) {
    const std::string folder = std::string(TESSALYNE_BIN_DIR) + "/../screenshots";
    mkdir(folder.c_str(), 0755);
    pt::PumpUntilIdle();
    pt::SaveWindowPng(dialog, (folder + "/" + name + ".png").c_str(), false);
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        pt::UseHeadless();
        pt::ResetLoopDriver();
        tessalyne::RegisterProgramResources();
        ClearWindowRegistry();
        GetWindowRegistry().instance = reinterpret_cast<HINSTANCE>(0x400000);
        GetToolkitSettings() = ToolkitSettings{};
        AppSettings* s = GetSettings();
        SetDefaultSettings(s);
        std::snprintf(s->programFolder, sizeof s->programFolder, "%s",
                      ToDos(std::string(TESSALYNE_SOURCE_DIR) + "/data").c_str());
        SetDefaultPalette(GetPalette());
        MSG quit;
        while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        owner = new OwnerWindow();
        owner->noQuit = 1;
        ASSERT_EQ(owner->Create(), 0);
        pt::PumpUntilIdle();
    }
    void TearDown() override {
        pt::SetPollHook(nullptr);
        if (IsRegisteredObject(owner)) owner->Destroy();
    }

    using Step = std::function<void(HWND dialog)>;
    // Runs launch; each step runs at one poll of the innermost dialog's loop (after the input of
    // the step before has been handled); once the steps are done, Esc is pressed in whatever
    // dialog is still open. Returns the launcher's result.
    int RunSteps(const std::function<int()>& launch, std::vector<Step> steps) {
        size_t next = 0;
        bool inStep = false;
        pt::SetPollHook([&](const platform::PollInfo& info) {
            // A step that pumps (a click waits out the double-click time) polls the loop again;
            // the next step waits until this one is done.
            if (info.modal != platform::ModalLoopKind::Dialog || inStep) return;
            inStep = true;
            if (next < steps.size())
                steps[next++](info.modalWindow);
            else
                PostMessageA(info.modalWindow, WM_COMMAND, IDCANCEL, 0);
            inStep = false;
        });
        const int result = launch();
        pt::SetPollHook(nullptr);
        EXPECT_GE(next, steps.size()) << "the dialog ended before its steps were done";
        return result;
    }

    OwnerWindow* owner = nullptr;
};

} // namespace dialogtest
