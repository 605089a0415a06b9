// Every control in a real dialog, on the headless back end: each one is reached by Tab and by a
// click at its centre, and answers as a user expects there.
#include "toolkit_test_support.h"

#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/data_grid.h"
#include "toolkit/dialog.h"
#include "toolkit/edit_box.h"
#include "toolkit/group_box.h"
#include "toolkit/list_box.h"
#include "toolkit/spin_button.h"
#include "toolkit/tab_group.h"
#include "toolkit/text_button.h"
#include "toolkit/toolkit_settings.h"

#include <map>
#include <string>

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// Drives one modal dialog that holds many kinds of control, using injected keys and mouse clicks.
// Create does not return until the dialog ends, so Run feeds its steps in from a poll hook while
// Create is still running. A step therefore checks what the input of the step before it did, then
// injects the input for the next one. When the steps are used up the hook posts WM_CLOSE, and
// Create returns StatusCancel. The dialog object keeps its controls and the command ids it
// received in public fields, which the steps read while it is alive.
const char* const kTabNames[] = {"One", "Two"};

class AllControlsDialog : public XLibDialog {
public:
    explicit AllControlsDialog(WindowBase* owner)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1) {
        // The check box, radio and spin button lie inside this frame on screen, but their parent
        // is the dialog. They are siblings of the group box, so focus on them does not count as
        // focus within it.
        group = new XLibGroup(this, "Options", 90, 8, 8, 196, 76, kGroupEtched, 0, 1, 0);
        check = new XLibCheck(this, "Check", 101, 16, 28, 100, 20, kCheckBox | kCheckBoxLeft, 0, 0);
        radio =
            new XLibCheck(this, "Radio", 102, 16, 52, 100, 20, kCheckRadio | kCheckBoxLeft, 0, 0);
        spin = new XLibSpinButton(this, "", 103, 120, 28, 76, 24, kSpinSunkenFrame, 3, 0, 0, 100, 1,
                                  0, 5, "", nullptr, 0, 0);
        edit = new EditBox(this, "text", 104, 216, 8, 120, 22, 64, false, 0);
        combo = new ComboBox(this, "", 105, 216, 40, 120, 100, CBS_DROPDOWNLIST, 0, 0);
        list = new ListBox(this, "", 106, 350, 8, 100, 80, LBS_NOTIFY, 0);
        tabs = new XLibTabGroup(this, "", 107, 8, 96, 300, 150, 2, kTabNames, 80, 20, 4, 0, 0, 0);
        table = new XLibTable(this, "", 108, 320, 96, 200, 150, 0x0110143F);
        page = new XLibContainer(this, "", 109, 8, 256, 200, 40, WS_VISIBLE, 0);
        // The parent is the container, so the position is relative to it: 100, 8 here is 108, 264
        // in the dialog's client area.
        pageButton = new XLibTButton(page, "In page", 110, 100, 8, 80, 24, kTButtonPush, 0, 0, 0);
        ok = new XLibTButton(this, "OK", IdOk, 440, 260, 80, 24, 0x200, 0, 0, 0);
    }
    void OnCreated() override {
        const int frame = GetSystemMetrics(SM_CXDLGFRAME);
        // The outer size is worked out from a client area of 530 by 300, adding a frame on both
        // sides and the caption. That area has to hold the furthest edges of the controls: 320 +
        // 200 = 520 across for the table, 256 + 40 = 296 down for the container.
        SetWindowPos(hwnd, nullptr, 0, 0, 530 + 2 * frame,
                     300 + 2 * frame + GetSystemMetrics(SM_CYCAPTION), SWP_NOMOVE | SWP_NOZORDER);
        // The click test needs an item under the centre of the list box, so the list must be
        // filled well past its first rows.
        for (const char* item :
             {"Inch", "Point", "Pica", "Centimetre", "Millimetre", "Foot", "Yard", "Metre"}) {
            SendMessageA(combo->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            SendMessageA(list->hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        // The layout is settled before records go in: a record is two floats, one for each column.
        table->SetColumnCount(2);
        for (int i = 0; i < 2; ++i) {
            TableColumn c;
            c.type = ColumnFloat;
            table->SetColumn(i, c);
            TableColumnLayout layout;
            layout.width = 60;
            layout.style = kColumnEditable;
            table->SetColumnLayout(i, layout);
        }
        const float row[2] = {1, 2};
        // Twelve records put rows below the first under the centre of the table, where the click
        // must select a record above 0.
        for (int i = 0; i < 12; ++i) table->InsertRecord(i, row, sizeof row, 1);
        table->MoveCursor(0, 0, 0, 0);
    }
    // Creates the check box on the first tab page when a tab is first chosen, as it needs pages[0]
    // for its parent. The null test keeps later tab changes from making a second one. The
    // constructor's controls get their windows along with the dialog, but this one comes later and
    // needs its own Create call.
    LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM) override {
        if (message == MsgTabChosen && !pageCheck) {
            pageCheck =
                new XLibCheck(tabs->pages[0], "On page", 111, 10, 10, 100, 20, kCheckBox, 0, 0);
            pageCheck->Create();
        }
        // The low word of wParam is the control's id, for example 110 for the button in the
        // container.
        if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
        return 0;
    }
    // The controls a user reaches, by name.
    std::map<std::string, HWND> Reachable() const {
        // The group box is left out because it must not take the focus. The controls inside the
        // tab page and the container are left out too, as they count towards "tabs" and "page".
        // The handles are read at the call, since they exist only once the dialog has been
        // created.
        return {{"check", check->hwnd}, {"radio", radio->hwnd}, {"spin", spin->hwnd},
                {"edit", edit->hwnd},   {"combo", combo->hwnd}, {"list", list->hwnd},
                {"tabs", tabs->hwnd},   {"table", table->hwnd}, {"page", page->hwnd},
                {"ok", ok->hwnd}};
    }

    XLibGroup* group;
    XLibCheck* check;
    XLibCheck* radio;
    XLibSpinButton* spin;
    EditBox* edit;
    ComboBox* combo;
    ListBox* list;
    XLibTabGroup* tabs;
    XLibTable* table;
    XLibContainer* page;
    XLibTButton* pageButton;
    XLibTButton* ok;
    XLibCheck* pageCheck = nullptr;
    std::vector<int> commands;
};

// Walks up from the focused window, itself included, so a compound control counts as reached when
// a child has the focus, such as the edit of the spin button. With no focus the loop does not run
// and the result is false.
bool Within(HWND focus, HWND control) {
    for (HWND w = focus; w; w = GetParent(w))
        if (w == control) return true;
    return false;
}

class DialogControlsTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Settings are global, so they go back to their defaults before the test builds a dialog.
        GetToolkitSettings() = ToolkitSettings{};
        owner = MakeTop("owner");
        ASSERT_EQ(owner->Create(), 0);
        Pump();
    }
    void TearDown() override {
        owner->Destroy();
        ToolkitTest::TearDown();
    }
    // Runs the dialog; each step runs at one idle poll of its loop, so the input a step
    // injects has gone through the dialog's loop (Tab, Enter, Esc) before the next one.
    using Step = std::function<void(AllControlsDialog*)>;
    void Run(std::vector<Step> steps) {
        auto* dialog = new AllControlsDialog(owner);
        size_t next = 0;
        // With two steps, polls 0 and 1 run them, poll 2 posts WM_CLOSE and leaves next at 3, and
        // later polls just count on, so the close is posted once. Polls of other kinds of modal
        // loop do not use up a step. The captures are references to locals, so the hook must be
        // removed before Run returns.
        pt::SetPollHook([&](const platform::PollInfo& info) {
            if (info.modal != platform::ModalLoopKind::Dialog) return;
            if (next < steps.size())
                steps[next++](dialog);
            else if (next++ == steps.size())
                PostMessageA(dialog->hwnd, WM_CLOSE, 0, 0);
        });
        // The dialog object is deleted as it ends, so it must not be used after this call.
        EXPECT_EQ(dialog->Create(), StatusCancel);
        pt::SetPollHook(nullptr);
        // Holds only if the closing poll was reached; a dialog that ended early would leave next
        // at or below the number of steps.
        EXPECT_GT(next, steps.size());
    }
    ProbeWindow* owner = nullptr;
};

TEST_F(DialogControlsTest, TabReachesEveryControl) {
    std::map<std::string, int> reached;
    bool pageCheck = false, pageButton = false, spinItself = false, group = false;
    std::vector<Step> steps;
    // Sixty presses are far more than the ten named controls, which leaves room for controls that
    // take several Tabs and for going round again.
    for (int i = 0; i < 60; ++i) {
        // The focus is looked at before the key is pressed, so the first step sees where the
        // dialog put it at the start.
        steps.push_back([&](AllControlsDialog* d) {
            for (const auto& [name, hwnd] : d->Reachable())
                if (Within(GetFocus(), hwnd)) ++reached[name];
            // The check box does not exist until a tab has been chosen, hence the null test.
            pageCheck |= d->pageCheck && GetFocus() == d->pageCheck->hwnd;
            pageButton |= GetFocus() == d->pageButton->hwnd;
            spinItself |= GetFocus() == d->spin->hwnd;
            group |= Within(GetFocus(), d->group->hwnd);
            pt::PressKey(VK_TAB);
        });
    }
    Run(steps);
    // Looking up a name that was not counted adds it with 0, so a missed control fails the check
    // by name.
    for (const char* name :
         {"check", "radio", "spin", "edit", "combo", "list", "tabs", "table", "page", "ok"})
        EXPECT_GT(reached[name], 0) << name << " was never reached";
    // Inside containers the focus takes its turns: the tab group's page hands it to its check
    // box, the page to its button, the spin button to its edit; the group box never has it.
    EXPECT_TRUE(pageCheck);
    EXPECT_TRUE(pageButton);
    EXPECT_FALSE(spinItself);
    EXPECT_FALSE(group);
}

TEST_F(DialogControlsTest, AClickAtEachCentreReachesTheControl) {
    auto click = [](HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        pt::AdvanceClock(600); // no double clicks
        pt::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    // Lives outside the steps because one step stores it and the next compares with it.
    size_t commandsBefore = 0;
    Run({
        [&](AllControlsDialog* d) { click(d->check->hwnd); },
        [&](AllControlsDialog* d) {
            EXPECT_NE(d->check->IsChecked(), 0);
            click(d->radio->hwnd);
        },
        [&](AllControlsDialog* d) {
            EXPECT_NE(d->radio->IsChecked(), 0);
            click(d->spin->hwnd);
        },
        [&](AllControlsDialog* d) {
            // The spin button passes the focus on to the edit inside it.
            EXPECT_EQ(GetFocus(), d->spin->edit->hwnd);
            click(d->edit->hwnd);
        },
        [&](AllControlsDialog* d) {
            EXPECT_EQ(GetFocus(), d->edit->hwnd);
            click(d->list->hwnd);
        },
        [&](AllControlsDialog* d) {
            EXPECT_EQ(GetFocus(), d->list->hwnd);
            EXPECT_GE(d->list->GetCurSel(), 0);
            click(d->combo->hwnd);
        },
        [&](AllControlsDialog* d) {
            EXPECT_NE(SendMessageA(d->combo->hwnd, CB_GETDROPPEDSTATE, 0, 0), 0) << "dropped";
            pt::PressKey(VK_ESCAPE);
        },
        [&](AllControlsDialog* d) {
            EXPECT_EQ(SendMessageA(d->combo->hwnd, CB_GETDROPPEDSTATE, 0, 0), 0);
            EXPECT_TRUE(IsWindowVisible(d->hwnd)) << "the Esc closed the list, not the dialog";
            click(d->table->hwnd);
        },
        [&](AllControlsDialog* d) {
            EXPECT_EQ(GetFocus(), d->table->grid->hwnd);
            EXPECT_GT(d->table->GetCurrentRecord(), 0);
            // Goes to the second tab and then back, since the check box clicked afterwards is on
            // page 0, which must be the current one.
            click(d->tabs->tabs[1]->hwnd);
        },
        [&](AllControlsDialog* d) {
            EXPECT_EQ(d->tabs->current, 1);
            click(d->tabs->tabs[0]->hwnd);
        },
        [&](AllControlsDialog* d) {
            ASSERT_NE(d->pageCheck, nullptr);
            click(d->pageCheck->hwnd);
        },
        [&](AllControlsDialog* d) {
            EXPECT_NE(d->pageCheck->IsChecked(), 0);
            click(d->pageButton->hwnd);
        },
        [&](AllControlsDialog* d) {
            // The button's parent is the container, so this also shows that its command is passed
            // up to the dialog.
            EXPECT_NE(std::count(d->commands.begin(), d->commands.end(), 110), 0);
            // The group box takes nothing, and nothing reaches the dialog from it.
            commandsBefore = d->commands.size();
            RECT g{};
            GetWindowRect(d->group->hwnd, &g);
            // The point is 198, 78 in the dialog's client area: right of the spin button, which
            // ends at 196, and below the radio, which ends at 72. The click meets the group box
            // and no other control.
            pt::Click(g.right - 6, g.bottom - 6);
        },
        [&](AllControlsDialog* d) { EXPECT_EQ(d->commands.size(), commandsBefore); },
    });
}

} // namespace
