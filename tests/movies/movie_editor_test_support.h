// Set-up of the movie editor tests: a fresh headless back end with the program's resources, a
// program folder of the test's own, and a file browser and colour picker that answer as told.
#pragma once

#include "engine/app_settings.h"
#include "movies/movie_dialog_seam.h"
#include "movies/movie_edit_window.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/loop_driver.h"
#include "resources/program_resources.h"
#include "support/temp_folder.h"
#include "toolkit/window_registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace movietest {

// What one FakeBrowser call was given, copied into strings because the fake overwrites the folder
// and name buffers before it returns.
struct BrowserCall {
    std::string caption;
    std::uint32_t flags;
    std::string folder;
    std::string name;
};

// The browser's next answers: folder and name to choose, or an empty name to cancel.
struct BrowserAnswer {
    std::string folder;
    std::string name;
};

// The lists live in inline functions so that the files including this header share one copy. They
// outlast a single test, so SetUp clears them.
inline std::vector<BrowserCall>& BrowserCalls() {
    static std::vector<BrowserCall> calls;
    return calls;
}
inline std::vector<BrowserAnswer>& BrowserAnswers() {
    static std::vector<BrowserAnswer> answers;
    return answers;
}
inline CmykColor& PickedColour() {
    static CmykColor colour = 0;
    return colour;
}

// Logs the call before looking for an answer, so cancelled calls are logged too. Answers are used
// oldest first, and an empty list counts as a cancel.
inline std::int32_t FakeBrowser(HWND, char* folder, char* name, const char* caption,
                                std::uint32_t flags, char*, char*) {
    BrowserCalls().push_back({caption, flags, folder, name});
    if (BrowserAnswers().empty()) return -1;
    // Copied, since the erase on the next line removes the element a reference would point to.
    const BrowserAnswer answer = BrowserAnswers().front();
    BrowserAnswers().erase(BrowserAnswers().begin());
    if (answer.name.empty()) return -1;
    std::snprintf(folder, 260, "%s", answer.folder.c_str());
    std::snprintf(name, 260, "%s", answer.name.c_str());
    // The mask clears the top two bits, so a chosen file never gives a negative result that could
    // pass for the -1 of a cancel. Flags of 0x80000021 come back as 1.
    return static_cast<std::int32_t>(flags & 0x3FF7001F);
}

class MovieEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        platform::testing::ResetLoopDriver();
        tessalyne::RegisterProgramResources();
        ClearWindowRegistry();
        GetWindowRegistry().instance = Instance();
        AppSettings* s = GetSettings();
        // Defaults go in first, or they would overwrite the instance, zoom and folders set below.
        SetDefaultSettings(s);
        s->instance = Instance();
        s->zoom = 1.0f;
        std::snprintf(s->programFolder, sizeof s->programFolder, "%s", folder.dos().c_str());
        JoinPathCopy(s->programFolder, "DRAWINGS", s->drawingsFolder);
        folder.mkdir("DRAWINGS");
        folder.mkdir("MOVIES");
        BrowserCalls().clear();
        BrowserAnswers().clear();
        *GetMovieDialogSeam() =
            MovieDialogSeam{FakeBrowser, [](HWND, CmykColor) { return PickedColour(); }};
    }
    void TearDown() override {
        // A test may have closed the editor itself, which leaves the pointer dangling, so the
        // registry is asked before anything is read through it.
        if (editor && IsRegisteredObject(editor)) {
            editor->movie.modified = 0;
            editor->status = StatusOk;
            editor->Destroy();
        }
        *GetMovieDialogSeam() = MovieDialogSeam{};
        platform::testing::SetPollHook(nullptr);
    }
    static HINSTANCE Instance() { return reinterpret_cast<HINSTANCE>(0x400000); }
    static int Pump() { return platform::testing::PumpUntilIdle(); }
    void Open() {
        editor = static_cast<XMovieEdit*>(OpenMovieEditor(Instance(), nullptr));
        // A failure here leaves Open but not the calling test.
        ASSERT_NE(editor, nullptr);
        Pump();
    }
    // A command as a control of the current page sends it.
    void Command(int id, int notification = 0) {
        SendMessageA(editor->page->hwnd, WM_COMMAND, MAKEWPARAM(id, notification), 0);
        Pump();
    }
    std::string Title() const {
        char text[300] = {};
        GetWindowTextA(editor->hwnd, text, sizeof text);
        return text;
    }
    // The registry check comes first so that hwnd is not read from a destroyed editor.
    bool Alive() const { return IsRegisteredObject(editor) && IsWindow(editor->hwnd); }

    testing_support::TempFolder folder;
    XMovieEdit* editor = nullptr;
};

} // namespace movietest
