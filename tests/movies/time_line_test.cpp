// The timeline: its rows and colours, clicks on rows, dragging a bar's handles within the scale,
// the editable cel, and the summary on a right click.
#include "movie_editor_test_support.h"

#include "movies/time_line.h"
#include "platform/testing/input_injection.h"
#include "platform/testing/loop_driver.h"

#include <cstring>
#include <vector>

using namespace movietest;
namespace pt = platform::testing;

namespace {

// A host that records the timeline's notices.
class TimeLineHost : public XLibWindow {
public:
    TimeLineHost(HINSTANCE instanceHandle) : XLibWindow(instanceHandle, nullptr, "host") {}
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= MsgTimeLineChanged && message <= MsgTimeLineRowClicked) {
            notices.push_back({message, lParam});
            return 0;
        }
        return XLibWindow::HandleMessage(window, message, wParam, lParam);
    }
    std::vector<std::pair<UINT, LPARAM>> notices;
};

class TimeLine : public MovieEditorTest {
protected:
    void SetUp() override {
        MovieEditorTest::SetUp();
        ResetScene(&scene);
        scene.frames = 100;
        std::strcpy(scene.description, "Opening");
        scene.cels[0].frames = 50;
        scene.cels[0].startFrame = 0;
        scene.cels[2].frames = 20;
        scene.cels[2].startFrame = 40;
        std::strcpy(scene.cels[2].description, "Ball");
        host = new TimeLineHost(Instance());
        host->style = WS_POPUP | WS_VISIBLE;
        host->x = host->y = 0;
        host->w = 600;
        host->h = 300;
        ASSERT_EQ(host->Create(), 0);
    }
    void TearDown() override {
        if (IsRegisteredObject(host)) {
            host->status = StatusOk;
            host->Destroy();
        }
        MovieEditorTest::TearDown();
    }
    // A timeline of 522 x 124: the scale from 11 to 511 (501 pixels, 5.01 per frame), rows 10
    // pixels apart from y 22.
    void Make(Cel* editable = nullptr, std::int16_t current = 0) {
        line = new XTimeLine(host, "", 4116, 0, 0, 522, 124, &scene, editable, current);
        ASSERT_EQ(line->Create(), 0);
        Pump();
    }
    POINT At(int x, int row) const {
        POINT p{x, line->top + row * line->rowPitch};
        ClientToScreen(line->hwnd, &p);
        return p;
    }
    void DragFrom(int x, int row, int toX) {
        const POINT from = At(x, row), to = At(toX, row);
        pt::PressButton(from.x, from.y);
        Pump();
        pt::MoveMouse(to.x, to.y);
        Pump();
        pt::ReleaseButton(to.x, to.y);
        Pump();
    }
    Scene scene{};
    TimeLineHost* host = nullptr;
    XTimeLine* line = nullptr;
};

TEST_F(TimeLine, RowsFollowTheCelsAndTheEditableCelMakesTheOthersFixed) {
    Make();
    EXPECT_EQ(line->rowPitch, 10);
    EXPECT_EQ(line->right, 511);
    EXPECT_FLOAT_EQ(line->pixelsPerFrame, 5.01f);
    EXPECT_EQ(line->barX[0], 11);
    EXPECT_EQ(line->barWidth[0], 501);
    EXPECT_EQ(line->barColour[0], kTimeLineScaleColour);
    EXPECT_EQ(line->barX[3], 11 + 200);
    EXPECT_EQ(line->barWidth[3], 100);
    EXPECT_EQ(line->barColour[3], kTimeLineEditableColour);
    EXPECT_EQ(line->barWidth[2], 0) << "an empty cel has no bar";
    EXPECT_EQ(line->barColour[1], kTimeLineEditableColour);
    line->status = StatusOk;
    line->Destroy();
    Make(&scene.cels[2], 2);
    EXPECT_EQ(line->barColour[1], kTimeLineFixedColour);
    EXPECT_EQ(line->barColour[3], kTimeLineEditableColour);
    // The fixed bar's handle is only a click on its row.
    const POINT p = At(11, 1);
    pt::Click(p.x, p.y);
    Pump();
    ASSERT_EQ(host->notices.size(), 1u);
    EXPECT_EQ(host->notices[0].first, MsgTimeLineRowClicked);
    EXPECT_EQ(host->notices[0].second, 1);
    EXPECT_EQ(line->drag, 0);
}

TEST_F(TimeLine, AClickOnARowPostsTheRow) {
    Make();
    for (int row : {0, 3, 10}) {
        host->notices.clear();
        const POINT p = At(480, row);
        pt::Click(p.x, p.y);
        Pump();
        ASSERT_EQ(host->notices.size(), 1u) << row;
        EXPECT_EQ(host->notices[0].first, MsgTimeLineRowClicked);
        EXPECT_EQ(host->notices[0].second, row);
    }
}

TEST_F(TimeLine, DraggingHandlesChangesTheCelWithinTheScale) {
    Make();
    DragFrom(211, 3, 261); // start handle of cel 2 to frame 50
    EXPECT_EQ(scene.cels[2].startFrame, 50);
    ASSERT_GE(host->notices.size(), 2u);
    EXPECT_EQ(host->notices.front().first, MsgTimeLineChanged);
    EXPECT_EQ(host->notices.back().first, MsgTimeLineDragEnded);
    // The end handle past the scale's end stops at its last pixel.
    line->HitTest(); // the rows as the cel now gives them
    const int end = line->barX[3] + line->barWidth[3];
    DragFrom(end, 3, 590);
    EXPECT_EQ(line->barX[3] + line->barWidth[3], 511);
    EXPECT_EQ(scene.cels[2].frames, 50); // 250 pixels
    // ... and before the bar's start it keeps one pixel, the cel one frame.
    line->HitTest();
    DragFrom(line->barX[3] + line->barWidth[3], 3, 20);
    EXPECT_EQ(line->barWidth[3], 1);
    EXPECT_EQ(scene.cels[2].frames, 1);
    EXPECT_EQ(line->drag, 0);
}

TEST_F(TimeLine, ARightClickSummarisesTheScene) {
    Make();
    pt::QueueMessageBoxAnswer(IDOK);
    SendMessageA(line->hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 40));
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    EXPECT_EQ(pt::MessageBoxes()[0].text,
              "Scene:\n\t100 Frames : Opening\nCels:\t\tStart\tFrames\tName\n"
              "\t1 :\t0\t50\tUntitled\t\n\t3 :\t40\t60\tBall\t\n");
}

} // namespace
