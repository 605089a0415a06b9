/*
 * Runs the error box and the Yes/No/Cancel box in a headless session, where no user is needed to
 * close them. The first two tests queue an answer before each call that opens a box, then read
 * text, caption and flags from the recorded boxes. The last test queues no answer and closes its
 * box from a poll hook, which lets it look at the program's windows while the modal loop is still
 * running.
 */
#include "engine/app_settings.h"
#include "engine/error_messages.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/loop_driver.h"
#include "platform/user/message_box.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using platform::testing::MessageBoxes;
using platform::testing::QueueMessageBoxAnswer;

class ErrorBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        // Both kinds of box take their caption from this title, so the caption checks depend on
        // it.
        std::snprintf(GetSettings()->title, sizeof GetSettings()->title, "Tessalyne 5.02 32-bit");
    }
};

TEST_F(ErrorBoxes, ShowErrorPutsNumberAndTextInATaskModalBox) {
    QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(ShowError("x", 45), IDOK);
    QueueMessageBoxAnswer(IDOK);
    std::string path(600, 'p');
    ShowError(path.c_str(), 3);
    QueueMessageBoxAnswer(IDOK);
    // Bit 0x8000 suppresses the number and the table message, so code 9 leaves only the caller's
    // text.
    ShowError("alone", 0x8000 | 9);
    const auto& boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "[45] : UNKNOWN ERROR\nx");
    EXPECT_EQ(boxes[0].caption, "Tessalyne 5.02 32-bit");
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_TASKMODAL | MB_ICONERROR));
    EXPECT_EQ(boxes[1].text, "[3] : Open error\n" + path); // long texts are not cut
    EXPECT_EQ(boxes[2].text, "alone");
}

TEST_F(ErrorBoxes, QuestionBoxAnswers) {
    QueueMessageBoxAnswer(IDYES);
    // Yes gives 0, while No and Cancel give different negative values, so a plain nonzero test
    // cannot tell them apart.
    EXPECT_EQ(AskYesNoCancel("Save changes?"), 0);
    QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(AskYesNoCancel("Save changes?"), -2);
    QueueMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(AskYesNoCancel("Save changes?"), -1);
    const auto& boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Save changes?");
    EXPECT_EQ(boxes[0].caption, "Tessalyne 5.02 32-bit");
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_TASKMODAL | MB_ICONQUESTION | MB_YESNOCANCEL));
}

TEST_F(ErrorBoxes, BoxWithoutOwnerBlocksEveryProgramWindow) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "XEngineBoxTest";
    RegisterClassA(&wc);
    HWND main = CreateWindowA("XEngineBoxTest", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                              200, nullptr, nullptr, nullptr, nullptr);
    HWND other = CreateWindowA("XEngineBoxTest", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                               300, 200, nullptr, nullptr, nullptr, nullptr);
    bool seen = false;
    platform::testing::SetPollHook([&](const platform::PollInfo& info) {
        // The hook can run on many polls; this lets it act once, and only for a message box loop.
        if (info.modal != platform::ModalLoopKind::MessageBox || seen) return;
        seen = true;
        EXPECT_FALSE(IsWindowEnabled(main));
        EXPECT_FALSE(IsWindowEnabled(other));
        platform::EndMessageBox(info.modalWindow, IDOK);
    });
    EXPECT_EQ(ShowError("", 4), IDOK);
    // The lambda refers to locals of this test, so it must be removed before they go out of scope.
    platform::testing::SetPollHook(nullptr);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_TRUE(IsWindowEnabled(other));
    DestroyWindow(main);
    DestroyWindow(other);
}

} // namespace
