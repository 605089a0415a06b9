// The main window's Font Editor command: it opens the font editor on the default font (a
// TrueType face converted to outlines), brings the one window back when given again, and the
// program's close takes the font editor with it.
#include "editor/program_test_support.h"
#include "engine/loaded_font.h"
#include "fonteditor/font_edit_window.h"
#include "fonteditor/font_editor.h"
#include "fonteditor/font_editor_hooks.h"
#include "platform/gdi/font_library.h"
#include "toolkit/window_registry.h"

using namespace editortest;
namespace pt = platform::testing;

namespace {

constexpr int kFontEditorCommand = 32;

class FontEditorCommand : public EditorProgramTest {
protected:
    void SetUp() override {
        EditorProgramTest::SetUp();
        platform::FontUseConfigFile(TESSALYNE_FIXTURES_DIR "/fonts/fonts.conf");
        WriteFile(folder_.File("TSLYB.TXT"),
                  ReadFile(std::string(TESSALYNE_SOURCE_DIR) + "/data/TSLYB.TXT"));
        InstallFontEditorHooks();
    }
};

TEST_F(FontEditorCommand, OpensOneWindowAndBringsItBack) {
    HWND first = nullptr, second = nullptr;
    int windows = 0;
    std::string face;
    RunProgram({[&] { Command(kFontEditorCommand); },
                [&] {
                    first = pt::FindWindowOfClass("XFontEditWin");
                    if (!first) return;
                    auto* frame = static_cast<XFontEditWin*>(FindWindowObject(first));
                    if (frame && frame->Editor()->State().font)
                        face = frame->Editor()->State().font->spec.faceName;
                    ShowWindow(first, SW_MINIMIZE);
                    Command(kFontEditorCommand);
                },
                [&] {
                    second = pt::FindWindowOfClass("XFontEditWin");
                    for (const pt::WindowInfo& info : pt::DescribeWindows())
                        windows += info.className == "XFontEditWin";
                    EXPECT_FALSE(IsIconic(second));
                }});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(face, GetSettings()->defaultFont.faceName);
    // The program's close took the font editor with it.
    EXPECT_EQ(pt::FindWindowOfClass("XFontEditWin"), nullptr);
}

} // namespace
