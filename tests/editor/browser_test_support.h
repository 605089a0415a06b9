// Shared set-up of the file browser and file command tests: the editor's test windows, a program
// folder holding the program's UI texts, a folder of files to browse, and steps that drive the
// browser's dialog once it is shown.
#pragma once

#include "base/ui_text_table.h"
#include "editor/file_browser.h"
#include "editor_test_support.h"
#include "engine/app_settings.h"
#include "engine/postscript_export.h"
#include "support/temp_folder.h"
#include "toolkit/edit_box.h"
#include "toolkit/list_box.h"
#include "toolkit/text_button.h"
#include "toolkit/window_registry.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace editor_test {

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class BrowserTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        for (const char* name : {"TSLYA.TXT", "TSLYB.TXT", "ps.txt", "ai.txt"})
            program.write(name, ReadWholeFile(std::string(TESSALYNE_SOURCE_DIR) + "/data/" + name));
        program.mkdir("DRAWINGS");
        AppSettings* s = GetSettings();
        std::snprintf(s->programFolder, sizeof s->programFolder, "%s", program.dos().c_str());
        s->options |= OptionBrowserPreview;
        InstallPostScriptHooks();
        BuildWindows();
        platform::testing::SetDialogHook([this](HWND dialog, const std::string&) {
            // The browser stays the one shown first; its copy dialog or an input box comes later.
            if (auto* shown = dynamic_cast<FileBrowserDialog*>(FindWindowObject(dialog)))
                browser = shown;
        });
    }
    void TearDown() override {
        platform::testing::SetDialogHook(nullptr);
        EditorTest::TearDown();
    }

    // The browser's folder form of a folder of the test: lower case, drive letter upper case.
    static std::string BrowserForm(std::string dos) {
        for (char& c : dos) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        dos[0] = 'C';
        return dos;
    }

    // Runs the script as RunScript does, but a step runs only where a loop waits for its next
    // message: a preview's drawing polls the queue for an abort, and a step taken there would
    // come before the input of the step before it.
    bool RunWaitingScript() {
        platform::testing::AdvanceClock(1000);
        platform::testing::SetPollHook([this](const platform::PollInfo& info) {
            if (script.empty() || info.call != platform::PollCall::GetMessage) return;
            std::function<void()> step = std::move(script.front());
            script.pop_front();
            step();
        });
        if (!script.empty()) {
            std::function<void()> step = std::move(script.front());
            script.pop_front();
            step();
        }
        Pump();
        platform::testing::SetPollHook(nullptr);
        return script.empty() && !stalled;
    }

    // The entries of a list box.
    static std::vector<std::string> Entries(ListBox* list) {
        std::vector<std::string> out;
        const int count = static_cast<int>(SendMessageA(list->hwnd, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[260] = {};
            SendMessageA(list->hwnd, LB_GETTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }

    // A click on entry i of a list box, as a user makes it.
    static void ClickEntry(ListBox* list, int i) {
        RECT r{};
        SendMessageA(list->hwnd, LB_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(list->hwnd, &p);
        platform::testing::AdvanceClock(1000);
        platform::testing::Click(p.x, p.y);
    }

    static void ClickControl(HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        platform::testing::AdvanceClock(1000);
        platform::testing::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // Replaces the name edit's text as typing would.
    void TypeName(const std::string& name) {
        SetFocus(browser->nameEdit->hwnd);
        SendMessageA(browser->nameEdit->hwnd, EM_SETSEL, 0, -1);
        platform::testing::TypeText(name);
    }

    // Enter in the name edit, after whatever was typed before it.
    void PressOk() { platform::testing::PressKey(VK_RETURN); }
    void PressCancel() { PostMessageA(browser->hwnd, WM_COMMAND, IdCancel, 0); }
    void PressButton(int id) { ClickControl(GetDlgItem(browser->hwnd, id)); }

    std::string Text(int id) const {
        char text[400] = {};
        HWND control = GetDlgItem(browser->hwnd, id);
        if (auto* button = dynamic_cast<XLibTButton*>(FindWindowObject(control)))
            return button->GetText();
        GetWindowTextA(control, text, sizeof text);
        return text;
    }

    testing_support::TempFolder program;
    testing_support::TempFolder files;
    FileBrowserDialog* browser = nullptr;
};

} // namespace editor_test
