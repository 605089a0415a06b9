// A whole small program on the toolkit: a main window with a tool bar, a status bar and a
// floating tool box, a modal dialog opened from a bar button, everything driven by injected
// input and closed in order at the end.
#include "toolkit_test_support.h"

#include "platform/backend/input_sink.h"
#include "toolkit/application.h"
#include "toolkit/button_bar.h"
#include "toolkit/dialog.h"
#include "toolkit/status_bar.h"
#include "toolkit/text_button.h"

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// The ids arrive in LOWORD(wParam) of WM_COMMAND. Both bars report to the same main window, so an
// id must be unique across them.
constexpr int kOpenDialog = 20;
constexpr int kToolA = 30;
constexpr int kStatusPanel = 1008;

// The answer a dialog leaves in storage its creator supplies.
struct DialogResult {
    bool accepted = false;
};

class DemoDialog : public XLibDialog {
public:
    // Only the pointer is stored, so the result must outlive the dialog. DemoMain passes the
    // address of its own member.
    DemoDialog(WindowBase* owner, DialogResult* out)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1), result(out) {
        // No pointer to either button is kept. The test finds OK through GetDlgItem and its id.
        new XLibTButton(this, "OK", IdOk, 20, 60, 80, 24, 0x200, 0, 0, 0);
        new XLibTButton(this, "Cancel", IdCancel, 120, 60, 80, 24, 0x200, 0, 0, 0);
    }
    ~DemoDialog() override { Events().push_back("delete dialog"); }
    void OnCreated() override {
        // SWP_NOMOVE and SWP_NOZORDER make the call ignore the null handle and the two zeros, so
        // only the outer size changes.
        SetWindowPos(hwnd, nullptr, 0, 0, 226, 122, SWP_NOMOVE | SWP_NOZORDER);
        SetWindowTextA(hwnd, "Demo");
    }
    // The answer leaves through the pointer because the dialog object is already deleted when
    // Create returns to the main window.
    int CanClose() override {
        result->accepted = true;
        return 1;
    }
    DialogResult* result;
};

// What the main window saw, kept when it goes.
struct MainRecord {
    std::vector<int> commands;
    WindowStatus dialogStatus = 0;
    bool accepted = false;
};
// A function-local static outlives the window. It holds defaults until ~DemoMain fills it, so read
// it only after Run has returned.
MainRecord& Record() {
    static MainRecord record;
    return record;
}

class DemoMain : public XLibWindow {
public:
    DemoMain() : XLibWindow(TestInstance(), nullptr, "Demo") {
        x = 50;
        y = 50;
        w = 700;
        h = 500;
    }
    ~DemoMain() override {
        // The members die with this object, so they are copied out here, in the field order of
        // MainRecord.
        Record() = {commands, dialogStatus, dialogResult.accepted};
        Events().push_back("delete main");
    }
    void FillWindowClass(WNDCLASSA* windowClass) override {
        windowClass->lpszClassName = "DemoMain";
    }
    void OnCreated() override {
        // The table is passed without a length; the empty last entry marks its end. The test
        // clicks buttons[0], so the dialog entry must stay first.
        static const BarButtonSpec tools[] = {
            {kOpenDialog, 0x2A, kFaceBitmap, 0, 0, nullptr, "Open the dialog"},
            {-1, 0, 0, 0, 0, nullptr, nullptr},
            {21, 0x2A, kOtherFaceBitmap, 0, 0, nullptr, "Another"},
            {}};
        toolBar = new XLibBBarWin(this, "", 1001, 0, 0, 400, 32, kBarHorizontal | kBarFrame, 0,
                                  tools, 24, 24, 4, 2);
        toolBar->Create();
        static const BarPanelSpec panels[] = {{kStatusPanel, 0x120, 100, 2, 6, "Ready", nullptr},
                                              {}};
        statusBar = new XLibTBarWin(this, "", 1006, 0, 440, 680, 24, 3, 2, panels, 20, 2, 2);
        statusBar->Create();
        // Order matters here too: the test hovers over buttons[1], Tool B, and clicks buttons[0],
        // Tool A.
        static const BarButtonSpec box[] = {{kToolA, 0x2A, kFaceBitmap, 0, 0, nullptr, "Tool A"},
                                            {31, 0x2A, kFaceBitmap, 0, 0, nullptr, "Tool B"},
                                            {32, 0x2A, kFaceBitmap, 0, 0, nullptr, "Tool C"},
                                            {33, 0x2A, kFaceBitmap, 0, 0, nullptr, "Tool D"},
                                            {}};
        toolBox = new XLibBBarWin(this, "Tools", 1002, 500, 200, 58, 80, kBarFloating, 0, box, 24,
                                  24, 4, 2);
        toolBox->Create();
    }
    int CanClose() override {
        Events().push_back("canclose main");
        return 1;
    }
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_COMMAND:
            // The id is recorded before the dialog opens, because Create below does not return
            // until the dialog has ended.
            commands.push_back(LOWORD(wParam));
            if (LOWORD(wParam) == kOpenDialog) {
                // Create runs the modal loop inside this message handler, so the main window's
                // handler is still on the stack while the dialog is used.
                dialogStatus = (new DemoDialog(this, &dialogResult))->Create();
                Events().push_back("dialog ended");
            }
            return 0;
        case MsgBarButtonHover:
            // wParam is a button id: 31 finds Tool B and puts its hint in the panel. A closed tool
            // box or an id it does not hold leaves the text alone.
            if (XLibBButton* b = toolBox ? toolBox->FindButton(static_cast<int>(wParam)) : nullptr)
                statusBar->SetPanelText(kStatusPanel, b->hint, 0, 0);
            return 0;
        case MsgPopupClosed:
            // lParam carries the handle of the closed popup. Clearing the pointer keeps the hover
            // case from using a tool box that is gone.
            if (toolBox && reinterpret_cast<HWND>(lParam) == toolBox->hwnd) {
                toolBox = nullptr;
                Events().push_back("tool box closed");
            }
            return 0;
        default:
            return XLibWindow::HandleMessage(window, message, wParam, lParam);
        }
    }

    XLibBBarWin* toolBar = nullptr;
    XLibTBarWin* statusBar = nullptr;
    XLibBBarWin* toolBox = nullptr;
    DialogResult dialogResult;
    WindowStatus dialogStatus = 0;
    std::vector<int> commands;
};

class DemoApp : public Application {
public:
    DemoApp() : Application(TestInstance(), nullptr, "", SW_SHOW, 0, 0, 0) {}
    ~DemoApp() override { Events().push_back("delete app"); }
    // The table comes from the resource module that the fixture's SetUp registers, so the
    // application must run after SetUp.
    int InitApplication() override { return LoadAccelerators(kTestAcceleratorTable); }
    // The window is stored twice: mainWindow for the base class, main with its full type for the
    // test steps. Create's status becomes the result.
    int InitInstance() override {
        main = new DemoMain();
        mainWindow = main;
        return main->Create();
    }
    DemoMain* main = nullptr;
};

// GetWindowRect gives screen coordinates, which the injected input takes. Unlike the fixture's
// ClickAt, nothing is pumped here; the running application loop handles the click.
void ClickCentre(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    pt::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void MoveOnto(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    pt::MoveMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class ToolkitProgramTest : public ToolkitTest {};

TEST_F(ToolkitProgramTest, AMainWindowWithBarsAndAToolBoxRunsADialogAndClosesInOrder) {
    // The test never deletes the application: "delete app" is logged by the time Run returns, so
    // the pointer must not be used after that.
    auto* app = new DemoApp();
    std::vector<std::function<void(const platform::PollInfo&)>> steps;
    DemoMain* main = nullptr;
    std::string statusAfterHover;
    bool toolBoxShownWithoutActivation = false;
    steps.push_back([&](const platform::PollInfo&) {
        // app->main is null until InitInstance has run inside Run, so the pointer is fetched in
        // the first step.
        main = app->main;
        ASSERT_NE(main->toolBox, nullptr);
        toolBoxShownWithoutActivation =
            IsWindowVisible(main->toolBox->hwnd) && GetActiveWindow() == main->hwnd;
        // This click opens the dialog, so the next step runs from the dialog's own modal loop.
        ClickCentre(main->toolBar->buttons[0]->hwnd);
    });
    steps.push_back([&](const platform::PollInfo& info) {
        ASSERT_EQ(info.modal, platform::ModalLoopKind::Dialog);
        EXPECT_FALSE(IsWindowEnabled(main->hwnd)) << "the dialog is modal";
        ClickCentre(GetDlgItem(info.modalWindow, IdOk));
    });
    // The move has a step of its own so that the hover message is handled before the next step
    // reads the panel.
    steps.push_back([&](const platform::PollInfo&) { MoveOnto(main->toolBox->buttons[1]->hwnd); });
    steps.push_back([&](const platform::PollInfo&) {
        statusAfterHover = main->statusBar->panels[0]->GetText();
        ClickCentre(main->toolBox->buttons[0]->hwnd);
    });
    steps.push_back([&](const platform::PollInfo&) { platform::InputCloseRequest(main->hwnd); });
    auto index = std::make_shared<size_t>(0);
    // One step runs per poll, which gives the loop time to handle the input of the last one. The
    // index moves on before the step is called, so a nested poll could not repeat it. Polls after
    // the fifth step do nothing.
    pt::SetPollHook([&steps, index](const platform::PollInfo& info) {
        if (*index < steps.size()) steps[(*index)++](info);
    });
    Events().push_back("run");
    const int code = app->Run();
    // The hook refers to the local steps vector, so it is removed before that vector goes out of
    // scope.
    pt::SetPollHook(nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Record().dialogStatus, StatusOk);
    EXPECT_TRUE(Record().accepted);
    EXPECT_EQ(Record().commands, (std::vector<int>{kOpenDialog, kToolA}));
    EXPECT_TRUE(toolBoxShownWithoutActivation);
    EXPECT_EQ(statusAfterHover, "Tool B");
    // The main window is asked before the tool box closes, and its object outlives the tool box.
    // That lets it still receive MsgPopupClosed.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"run", "delete dialog", "dialog ended", "canclose main",
                                        "tool box closed", "delete main", "delete app"}));
    // No toolkit object may remain registered, and below, no window may remain in the back end.
    for (const WindowRegistryEntry& entry : GetWindowRegistry().entries)
        EXPECT_EQ(entry.object, nullptr);
    EXPECT_TRUE(pt::DescribeWindows().empty());
}

} // namespace
