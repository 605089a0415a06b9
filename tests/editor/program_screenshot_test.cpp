// Headless pictures of the program as a user first sees it: the main window with its menu, bars,
// rulers and canvas, and each of the four tool windows opened from the View menu. Saved as PNG
// under the build folder for a person to look at; the test checks that each window shows its
// buttons and is not blank.
#include "program_test_support.h"

#include "toolkit/button_bar.h"

#include <set>

namespace pt = platform::testing;
using namespace editortest;

namespace {

// How many different colours a window shows: a blank or unpainted one shows one or two.
size_t Colours(const pt::PixelImage& image) {
    std::set<std::uint32_t> seen(image.pixels.begin(), image.pixels.end());
    return seen.size();
}

std::string PngPath(const std::string& name) {
    return std::string(TESSALYNE_BIN_DIR) + "/../screenshots/" + name;
}

class ProgramScreenshots : public EditorProgramTest {};

TEST_F(ProgramScreenshots, MainWindowAndEveryToolWindowAreDrawn) {
    ASSERT_EQ(std::system(("mkdir -p '" + PngPath("") + "'").c_str()), 0);
    pt::PixelImage main;
    pt::PixelImage tools[4];
    int toggled[4] = {-1, -1, -1, -1};
    RunProgram({[&] {
                    main = pt::ReadWindowPixels(MainWindow()->hwnd, false);
                    EXPECT_TRUE(pt::SaveWindowPng(MainWindow()->hwnd,
                                                  PngPath("main_window.png").c_str(), false));
                    for (int i = 0; i < 4; ++i) toggled[i] = MainWindow()->ToggleToolWindow(131 + i);
                },
                [&] {
                    for (int i = 0; i < 4; ++i) {
                        XLibBBarWin* bar = MainWindow()->Bar(i + 1);
                        ASSERT_NE(bar, nullptr) << "tool window " << 131 + i;
                        ASSERT_TRUE(IsWindowVisible(bar->hwnd)) << "tool window " << 131 + i;
                        tools[i] = pt::ReadWindowPixels(bar->hwnd, false);
                        const std::string name = "tool_window_" + std::to_string(131 + i) + ".png";
                        EXPECT_TRUE(pt::SaveWindowPng(bar->hwnd, PngPath(name).c_str(), false));
                    }
                }});
    EXPECT_GT(main.width, 300);
    EXPECT_GT(main.height, 200);
    EXPECT_GT(Colours(main), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(toggled[i], 0) << "tool window " << 131 + i;
        // Faces of several colours on the bar's grey.
        EXPECT_GT(Colours(tools[i]), 3u) << "tool window " << 131 + i;
    }
}

} // namespace
