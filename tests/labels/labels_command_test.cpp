// The main window's Labels and ClipArt commands open the labels window in its two modes, bring
// an open one back instead of making a second, and the program's closing closes it.
#include "../editor/program_test_support.h"

#include "labels/labels_window.h"

using namespace editortest;
namespace pt = platform::testing;

namespace {

class LabelsCommand : public EditorProgramTest {
protected:
    void SetUp() override {
        EditorProgramTest::SetUp();
        WriteFile(folder_.File("TSLYB.TXT"),
                  ReadFile(std::string(TESSALYNE_SOURCE_DIR) + "/data/TSLYB.TXT"));
        InstallLabelsHooks();
    }
};

std::vector<std::string> LabelsWindowTitles() {
    std::vector<std::string> titles;
    for (const pt::WindowInfo& info : pt::DescribeWindows())
        if (info.className == "XLabelsWin") titles.push_back(info.title);
    return titles;
}

TEST_F(LabelsCommand, LabelsAndClipArtOpenOneWindowEachThatClosesWithTheProgram) {
    std::vector<std::string> afterFirst, afterSecond, afterClipArt;
    RunProgram({[&] {
        Command(31);
        pt::PumpUntilIdle();
        afterFirst = LabelsWindowTitles();
        Command(31);
        pt::PumpUntilIdle();
        afterSecond = LabelsWindowTitles();
        Command(11);
        pt::PumpUntilIdle();
        afterClipArt = LabelsWindowTitles();
    }});
    EXPECT_EQ(afterFirst, (std::vector<std::string>{"Labels  [Untitled]"}));
    EXPECT_EQ(afterSecond.size(), 1u);
    ASSERT_EQ(afterClipArt.size(), 2u);
    int clipArt = 0;
    for (const std::string& title : afterClipArt)
        clipArt += title.rfind("ClipArt Catalogue  [", 0) == 0;
    EXPECT_EQ(clipArt, 1);
    EXPECT_FALSE(IsWindow(pt::FindWindowOfClass("XLabelsWin")));
}

} // namespace
