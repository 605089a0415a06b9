// The main window: its children and their layout by the option bits, the floating tool windows,
// the recent-file menu, the information box, the rulers' corner and the close.
#include "program_test_support.h"

#include "editor/canvas_window.h"
#include "editor/new_objects.h"
#include "editor/selection_seam.h"
#include "editor/view_geometry.h"
#include "engine/editor_hooks.h"
#include "toolkit/bitmap_button.h"
#include "toolkit/button_bar.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/status_bar.h"
#include "toolkit/text_button.h"

#include <cmath>
#include <cstring>

namespace pt = platform::testing;
using namespace editortest;

namespace {

// Takes the outer rectangle, borders included, and converts both corners from screen coordinates,
// so neighbouring children can be compared edge to edge.
RECT ClientIn(HWND child, HWND parent) {
    RECT r{};
    GetWindowRect(child, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(parent, &a);
    ScreenToClient(parent, &b);
    return {a.x, a.y, b.x, b.y};
}

// A missing object or one without a window counts as not shown, so the tests can negate the result
// without checking for null first.
bool Shown(const WindowBase* w) {
    return w && w->hwnd && IsWindowVisible(w->hwnd);
}

// Keeps the order of the bar, so comparing the result checks the arrangement as well as the
// contents.
std::vector<int> ButtonIds(const XLibBBarWin* bar) {
    std::vector<int> ids;
    for (int i = 0; i < bar->buttonCount; ++i) ids.push_back(bar->buttons[i]->id);
    return ids;
}

// Lists what stands below Exit, whose id is 13, as "id text". A separator has the id 0 and no text
// and so appears as "0 ".
std::vector<std::string> FileMenuTail() {
    HMENU file = GetSubMenu(GetMenu(MainWindow()->hwnd), 0);
    std::vector<std::string> items;
    const int count = GetMenuItemCount(file);
    bool afterExit = false;
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(file, i);
        // Tested before the flag is set further down, which keeps the Exit item itself out of the
        // list.
        if (afterExit) {
            char text[300] = {};
            // Read by position because separators share the id 0 and could not be told apart by
            // it.
            GetMenuStringA(file, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            items.push_back(std::to_string(static_cast<int>(id)) + " " + text);
        }
        if (id == 13) afterExit = true;
    }
    return items;
}

class MainWindowTest : public EditorProgramTest {};

TEST_F(MainWindowTest, ChildrenAreLaidOutByTheOptionBits) {
    RECT client{}, canvas{}, vBar{}, hBar{}, showPage{}, vRuler{}, corner{}, toolBar{}, status{};
    RECT bare{};
    bool rulersHidden = false;
    RunProgram({[&] {
        XDrawWin* m = MainWindow();
        GetClientRect(m->hwnd, &client);
        canvas = ClientIn(m->canvas->hwnd, m->hwnd);
        vBar = ClientIn(m->verticalScrollBar->hwnd, m->hwnd);
        hBar = ClientIn(m->horizontalScrollBar->hwnd, m->hwnd);
        showPage = ClientIn(m->showPageButton->hwnd, m->hwnd);
        vRuler = ClientIn(m->verticalRuler->hwnd, m->hwnd);
        corner = ClientIn(m->rulerCorner->hwnd, m->hwnd);
        toolBar = ClientIn(m->bars[0]->hwnd, m->hwnd);
        status = ClientIn(m->statusBar->hwnd, m->hwnd);
        // Both commands are toggles, and the bars are shown at the start, so sending each once
        // hides them. The positions above had to be taken before this.
        Command(127); // rulers off
        Command(128); // scroll bars off
        // Measured after both commands, when the canvas should have taken over the space of the
        // rulers and the scroll bars.
        bare = ClientIn(m->canvas->hwnd, m->hwnd);
        rulersHidden = !Shown(m->verticalRuler) && !Shown(m->horizontalRuler) &&
                       !Shown(m->rulerCorner) && !Shown(m->verticalScrollBar) &&
                       !Shown(m->showPageButton);
    }});
    const int W = client.right, H = client.bottom;
    EXPECT_EQ(toolBar.top, 0);
    EXPECT_EQ(toolBar.bottom, 32) << "buttons of 24 with a margin of 4";
    EXPECT_EQ(status.bottom, H);
    EXPECT_EQ(status.top, H - 24) << "a 1024-pixel screen: panel height 20";
    // The canvas is what the bars leave over. In a client area of 1000 by 700 it would run from 24
    // to 984 across and from 56 to 660 down, with the status bar from 676 to 700.
    EXPECT_EQ(canvas.left, 24);
    EXPECT_EQ(canvas.top, 32 + 24);
    EXPECT_EQ(canvas.right, W - 16);
    EXPECT_EQ(canvas.bottom, H - 24 - 16);
    EXPECT_EQ(vBar.left, canvas.right);
    EXPECT_EQ(vBar.right, W);
    EXPECT_EQ(hBar.top, canvas.bottom);
    EXPECT_EQ(hBar.left, 24);
    // The two scroll bars stop at the canvas edges, and the square left between them belongs to
    // the show-page button.
    EXPECT_EQ(showPage.left, canvas.right);
    EXPECT_EQ(showPage.top, canvas.bottom);
    EXPECT_EQ(vRuler.left, 0);
    EXPECT_EQ(vRuler.top, canvas.top);
    EXPECT_EQ(vRuler.bottom, canvas.bottom);
    EXPECT_EQ(corner.left, 0);
    EXPECT_EQ(corner.top, 32);
    EXPECT_TRUE(rulersHidden);
    // The tool bar and the status bar are still there, so only the top 32 and the bottom 24 pixels
    // stay taken.
    EXPECT_EQ(bare.left, 0);
    EXPECT_EQ(bare.top, 32);
    EXPECT_EQ(bare.right, W);
    EXPECT_EQ(bare.bottom, H - 24);
}

TEST_F(MainWindowTest, TheMainToolBarHoldsItsCommandsInGroupsAndTheStatusBarOnePanel) {
    std::vector<int> ids;
    int gapBeforeCut = 0, gapBeforeSave = 0;
    int panels = 0, panelId = 0;
    RunProgram({[&] {
        const XLibBBarWin* bar = MainWindow()->Bar(0);
        ids = ButtonIds(bar);
        // The distance between the left edges of neighbours, which equals the button width when
        // nothing separates them.
        gapBeforeSave = bar->FindButton(5)->x - bar->FindButton(4)->x;
        // Button 9 ends the first group and 20 begins the second, so this distance includes the
        // separator.
        gapBeforeCut = bar->FindButton(20)->x - bar->FindButton(9)->x;
        panels = MainWindow()->statusBar->panelCount;
        panelId = MainWindow()->statusBar->panels[0]->id;
    }});
    EXPECT_EQ(ids, (std::vector<int>{3,  4,  5,  9,  20, 21,  22,  25,  26,  28,  29, 40,
                                     42, 43, 46, 60, 61, 131, 132, 133, 134, 137, 139}));
    EXPECT_EQ(gapBeforeSave, 24);
    EXPECT_EQ(gapBeforeCut, 24 + 4) << "a separator between the groups";
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(panelId, 1008);
}

TEST_F(MainWindowTest, ToolWindowsOpenAtTheirPlacesAndComeBackAsTheyWereLeft) {
    RECT canvas{}, drawing{}, reopened{}, wide{};
    std::vector<int> drawingIds;
    bool checked = false, uncheckedAfter = false;
    int columnsAfterWidening = 0;
    std::int16_t flagAfterClose = -1;
    RunProgram({[&] {
        XDrawWin* m = MainWindow();
        GetClientRect(m->canvas->hwnd, &canvas);
        // Tool windows float outside the main window's client area, so the canvas is converted to
        // screen coordinates for the comparison.
        MapWindowPoints(m->canvas->hwnd, nullptr, reinterpret_cast<POINT*>(&canvas), 2);
        // The command is a toggle: this one opens the window, the next one closes it and must also
        // clear the menu's check mark and the settings flag.
        Command(131);
        ASSERT_NE(m->Bar(1), nullptr);
        GetWindowRect(m->Bar(1)->hwnd, &drawing);
        drawingIds = ButtonIds(m->Bar(1));
        checked = (GetMenuState(GetMenu(m->hwnd), 131, MF_BYCOMMAND) & MF_CHECKED) != 0;
        Command(131);
        // A closed tool window leaves a null entry behind instead of a hidden window.
        uncheckedAfter = m->Bar(1) == nullptr &&
                         !(GetMenuState(GetMenu(m->hwnd), 131, MF_BYCOMMAND) & MF_CHECKED);
        flagAfterClose = GetSettings()->toolWindowFlags[1];
        // Moved to the screen's left edge and made four columns wide while closed.
        GetSettings()->toolWindowRects[1] = {0, 300, 110, 97};
        Command(131);
        GetWindowRect(m->Bar(1)->hwnd, &wide);
        // Turns a width back into columns, dropping the remainder. The two-column width of 58
        // gives 60 / 26 = 2, and the stored width of 110 gives 112 / 26 = 4.
        columnsAfterWidening = (wide.right - wide.left + 2) / 26;
        Command(131);
        // The second opening has only what the close before it stored, so an equal rectangle shows
        // that closing keeps the place and the size.
        Command(131);
        GetWindowRect(m->Bar(1)->hwnd, &reopened);
    }});
    EXPECT_EQ(drawingIds, (std::vector<int>{90, 91, 92, 94, 95, 96, 97, 98, 99, 100, 101, 102}));
    EXPECT_EQ(drawing.left, canvas.left + 8);
    EXPECT_EQ(drawing.top, canvas.top + 8);
    EXPECT_EQ(drawing.right - drawing.left, 8 + 2 * 24 + 2) << "two columns";
    EXPECT_TRUE(checked);
    EXPECT_TRUE(uncheckedAfter);
    EXPECT_EQ(flagAfterClose, 0);
    EXPECT_EQ(wide.left, 0) << "a place at the left edge is a place";
    EXPECT_EQ(wide.top, 300);
    EXPECT_EQ(columnsAfterWidening, 4);
    EXPECT_EQ(reopened.left, wide.left);
    EXPECT_EQ(reopened.top, wide.top);
    EXPECT_EQ(reopened.right, wide.right);
}

TEST_F(MainWindowTest, OpenToolWindowsAreKeptInTheSettingsAndReopenAtTheNextStart) {
    RECT first{}, second{};
    RunProgram({[&] {
        Command(133);
        // Only the position is applied. SWP_NOSIZE makes the two zeros meaningless, and the width
        // the bar chose for itself is compared later.
        SetWindowPos(MainWindow()->Bar(3)->hwnd, nullptr, 500, 200, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetWindowRect(MainWindow()->Bar(3)->hwnd, &first);
    }});
    const std::string ini = ReadFile(IniPath());
    // The entries follow the bar indexes from 0: the main tool bar is open, and so is bar 3, the
    // fourth.
    EXPECT_NE(ini.find("TBox=1,0,0,1,0"), std::string::npos) << ini;
    RunProgram({[&] {
        // This run sends no command for the bar, so its presence can only come from the start-up.
        ASSERT_NE(MainWindow()->Bar(3), nullptr);
        GetWindowRect(MainWindow()->Bar(3)->hwnd, &second);
    }});
    EXPECT_EQ(second.left, 500);
    EXPECT_EQ(second.top, 200);
    EXPECT_EQ(second.right - second.left, first.right - first.left);
}

TEST_F(MainWindowTest, RecentFilesInTheFileMenuAndTheTitle) {
    std::vector<std::string> once, sixth;
    std::string title;
    RunProgram({[&] {
        XDrawWin* m = MainWindow();
        // The title is built from the drawing name in the settings, which is set directly here
        // since no file is opened.
        std::snprintf(GetSettings()->drawingName, 260, "PLAN.QEK");
        m->AddRecentFile("C:\\DRAW", "PLAN.QEK");
        // The same file in other letters. It must replace the first entry, not stand beside it,
        // and the newest spelling is the one shown.
        m->AddRecentFile("c:\\draw", "plan.qek");
        once = FileMenuTail();
        char text[128] = {};
        GetWindowTextA(m->hwnd, text, sizeof text);
        title = text;
        // Together with the plan these make six files for a list of five, so the plan, being the
        // oldest, drops out and the last one added comes first.
        for (const char* name : {"B.QEK", "C.QEK", "D.QEK", "E.QEK", "F.QEK"})
            m->AddRecentFile("C:\\DRAW", name);
        sixth = FileMenuTail();
    }});
    EXPECT_EQ(once, (std::vector<std::string>{"0 ", "14 c:\\draw\\plan.qek"}));
    EXPECT_EQ(title, "Tessalyne 5.02 32-bit [PLAN.QEK]");
    EXPECT_EQ(sixth, (std::vector<std::string>{"0 ", "14 C:\\DRAW\\F.QEK", "15 C:\\DRAW\\E.QEK",
                                               "16 C:\\DRAW\\D.QEK", "17 C:\\DRAW\\C.QEK",
                                               "18 C:\\DRAW\\B.QEK"}));
    const std::string ini = ReadFile(IniPath());
    // The numbering in the file starts at 1 with the newest entry, as in the menu.
    EXPECT_NE(ini.find("XS_Name1=F.QEK"), std::string::npos);
    EXPECT_NE(ini.find("XS_Path5=C:\\DRAW"), std::string::npos);
}

TEST_F(MainWindowTest, ResizingAndMinimizing) {
    bool hiddenWhenMinimized = false, shownWhenRestored = false;
    RECT canvasSmall{};
    RunProgram({[&] {
        XDrawWin* m = MainWindow();
        ShowWindow(m->hwnd, SW_MINIMIZE);
        hiddenWhenMinimized = !Shown(m->canvas) && !Shown(m->statusBar);
        ShowWindow(m->hwnd, SW_RESTORE);
        shownWhenRestored = Shown(m->canvas) && Shown(m->statusBar);
        // The size is that of the whole window, so the canvas has to come out narrower than 600
        // once the layout has followed.
        SetWindowPos(m->hwnd, nullptr, 0, 0, 600, 400, SWP_NOZORDER | SWP_NOMOVE);
        GetClientRect(m->canvas->hwnd, &canvasSmall);
    }});
    EXPECT_TRUE(hiddenWhenMinimized);
    EXPECT_TRUE(shownWhenRestored);
    EXPECT_GT(canvasSmall.right, 0);
    EXPECT_LT(canvasSmall.right, 600);
}

TEST_F(MainWindowTest, AClickOnTheVerticalRulerFlipsTheVerticalAxis) {
    std::uint32_t before = 0, after = 0;
    RunProgram({[&] {
                    // Only the one bit is kept on both sides, so the test holds whichever way the
                    // axis points at the start.
                    before = GetSettings()->options & OptionTopDownAxis;
                    ClickCentre(MainWindow()->verticalRuler->hwnd);
                },
                [&] { after = GetSettings()->options & OptionTopDownAxis; }});
    EXPECT_NE(before, after);
}

TEST_F(MainWindowTest, TheRulerCornerShowsTheUnitWheneverTheRulersShow) {
    pt::PixelImage withToolBar, withoutToolBar;
    int unitAfterClick = -1;
    // The pixels are read in steps of their own, apart from the command that hides the tool bar,
    // so that the repaint can happen in between.
    RunProgram({[&] { withToolBar = pt::ReadWindowPixels(MainWindow()->rulerCorner->hwnd); },
                [&] {
                    Command(125); // tool bar off, rulers still on
                },
                [&] {
                    withoutToolBar = pt::ReadWindowPixels(MainWindow()->rulerCorner->hwnd);
                    ClickCentre(MainWindow()->rulerCorner->hwnd);
                },
                [&] { unitAfterClick = GetSettings()->unit; }});
    // Counts the pixels of exactly the text colour. Pixels have red in the high byte and GDI
    // colours have blue there, which is why 0x800000 is looked for as 0x000080.
    auto inked = [](const pt::PixelImage& image) {
        int n = 0;
        for (std::uint32_t p : image.pixels) n += p == 0x000080u; // text colour 0x800000 (BGR)
        return n;
    };
    EXPECT_GT(inked(withToolBar), 5) << "the unit's name";
    // Equal counts mean the unit is drawn completely in both layouts, not just partly.
    EXPECT_EQ(inked(withoutToolBar), inked(withToolBar));
    EXPECT_EQ(unitAfterClick, 1) << "the corner is the unit command";
}

// A selection record of the selection unit: only its presence matters here.
struct PresentRecord {
    int unused;
} presentRecord;
int count = 0;
// Answers the selection queries in place of the editor. Key 2 gives the number the box prints, key
// 3 is nonzero only while something is selected, and other keys give 0. The count is a file-level
// variable so the test can change it between two commands.
int Count(int key) {
    return key == 2 ? count : key == 3 ? (count > 0 ? 21 : 0) : 0;
}

TEST_F(MainWindowTest, TheInformationBoxShowsTheSelectionOrTheSettings) {
    // Two answers for three commands, because the first one finds no selection record and opens no
    // box.
    pt::QueueMessageBoxAnswer(IDOK);
    pt::QueueMessageBoxAnswer(IDOK);
    RunProgram({[&] {
        // In place of the selection the program installs.
        GetSelectionSeam()->querySelection = Count;
        GetSelectionSeam()->readSelectionHandles = nullptr;
        LinkSelectionRecord(nullptr);
        Command(139); // no selection record: nothing
        LinkSelectionRecord(reinterpret_cast<SelectionRecord*>(&presentRecord));
        count = 3;
        Command(139);
        // The record stays linked while the count drops to 0, and that combination brings up the
        // settings summary.
        count = 0;
        Command(139);
        // Unlinked before the program ends, so that its closing code does not meet the dummy
        // record.
        LinkSelectionRecord(nullptr);
    }});
    // The seam is shared by the whole process, so the replacement must not stay behind for later
    // tests.
    GetSelectionSeam()->querySelection = nullptr;
    ASSERT_EQ(pt::MessageBoxes().size(), 2u);
    EXPECT_EQ(pt::MessageBoxes()[0].text, "3 Objects Selected");
    EXPECT_EQ(pt::MessageBoxes()[0].caption, "Tessalyne 5.02 32-bit");
    EXPECT_EQ(pt::MessageBoxes()[0].flags, static_cast<UINT>(MB_TASKMODAL | MB_ICONINFORMATION));
    const std::string& summary = pt::MessageBoxes()[1].text;
    // Only the first line is compared; the rest of the summary depends on the settings.
    EXPECT_EQ(summary.substr(0, summary.find('\n')), "Coordinates: \tmeasuring unit");
}

// One path selected, 100 x 50 pixels at zoom 1 and back to its first corner; in frame mode
// until the box switches it to point mode.
const std::int32_t kPathPoints[] = {10,  10, 10, 10, 110, 10, 110, 10, 110, 10, 110, 60, 110, 60,
                                    110, 60, 10, 60, 10,  60, 10,  60, 10,  10, 10,  10, 10,  10};
// Starts in frame mode, 1, and becomes 2 when the replaced edit operation is asked to toggle.
std::int16_t pathMode = 1;
std::vector<int> pathOperations;

// Reports one selected object under key 2. The other nonzero answers are constants, since the
// selection does not change during the test.
int OnePath(int key) {
    return key == 2 ? 1 : key == 3 ? 8 : key == 4 ? 2 : 0;
}

// Clears the whole structure first, so fields not set here are zero. The points are lent from the
// constant array, so the receiver has nothing to free.
bool PathHandles(SelectionHandles* out) {
    *out = SelectionHandles{};
    // Read afresh on each call, which is how the caller sees point mode after the toggle.
    out->mode = pathMode;
    out->points = kPathPoints;
    // The array holds 28 numbers, x and y in turn, so there are 14 points. The repeated ones add
    // no length, and the outline is 100 + 50 + 100 + 50 = 300 pixels.
    out->pointCount = static_cast<std::int16_t>(std::size(kPathPoints) / 2);
    return true;
}

int ToPointMode(int operation) {
    // Operations are recorded before they are told apart, so an unexpected one would show up in
    // the final comparison.
    pathOperations.push_back(operation);
    if (operation == kEditOpToggleEditMode) pathMode = 2;
    return 0;
}

TEST_F(MainWindowTest, TheInformationBoxMeasuresASelectedPathInPointMode) {
    pt::QueueMessageBoxAnswer(IDOK);
    int toolAfter = 0;
    RunProgram({[&] {
        // Inside the running program, over whatever its start-up installed.
        GetSelectionSeam()->querySelection = OnePath;
        GetSelectionSeam()->readSelectionHandles = PathHandles;
        GetEditorHooks()->runEditOperation = ToPointMode;
        LinkSelectionRecord(reinterpret_cast<SelectionRecord*>(&presentRecord));
        // Unit 0 is inches, which the expected text below relies on for its "in" and "sq. in".
        GetSettings()->unit = 0;
        GetSettings()->zoom = 1.0f; // the points are canvas pixels at zoom 1
        Command(139);
        toolAfter = GetSettings()->currentTool;
        LinkSelectionRecord(nullptr);
        // Taken out while the program is still running, so that closing does not go through the
        // replacement.
        GetEditorHooks()->runEditOperation = nullptr;
    }});
    *GetSelectionSeam() = SelectionSeam{};
    // Exactly one toggle is expected: a second one would mean the box asked again although point
    // mode was already reached.
    EXPECT_EQ(pathOperations, std::vector<int>{kEditOpToggleEditMode});
    EXPECT_EQ(toolAfter, 26) << "the Select tool";
    ASSERT_EQ(pt::MessageBoxes().size(), 1u);
    const std::string& text = pt::MessageBoxes()[0].text;
    // Pixels at zoom 1 in inches, the screen's 96 to the inch.
    const double k = InchesToUnit(1.0f / 96.0f);
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "\nWidth \t\t%0.2f  in\nHeight \t\t%0.2f  in\nArea \t\t%0.2f  sq. in"
                  "\nPerimeter \t\t%0.2f  in",
                  k * 100, k * 50, k * k * 5000, k * 300);
    // Guards the subtraction below, which is unsigned and would wrap around for a shorter text.
    ASSERT_GT(text.size(), std::strlen(expected));
    // Only the end is compared, because the box puts other lines before the measurements.
    EXPECT_EQ(text.substr(text.size() - std::strlen(expected)), expected) << text;
}

TEST_F(MainWindowTest, TheInformationBoxMeasuresANewPolyLine) {
    pt::QueueMessageBoxAnswer(IDOK);
    // Adding an object modifies the drawing, so the save question follows at the close and needs
    // the second answer.
    pt::QueueMessageBoxAnswer(IDNO); // the drawing is not saved on the way out
    int modeAfter = 0;
    RunProgram({[&] {
        GetSettings()->zoom = 1.0f;
        GetSettings()->unit = 0;
        // Two sides of a triangle two inches wide and one high, selected as it is made.
        const POINT points[] = {{500, 2500}, {1500, 3500}, {2500, 2500}};
        // Drawing coordinates count 1000 to the inch: 500 to 2500 is two inches across and 2500 to
        // 3500 one inch up. The call makes the object and selects it, so the command can measure
        // it straight away.
        ASSERT_NE(AppendNewObject(NewPolyLine, points, 3, nullptr, nullptr, nullptr, CoordsDrawing),
                  -1);
        Command(139);
        // Read after the command, which is what is expected to have switched the mode.
        modeAfter = GetSelectionMode();
    }});
    EXPECT_EQ(modeAfter, 2) << "measured in point mode";
    ASSERT_GE(pt::MessageBoxes().size(), 1u);
    const std::string& text = pt::MessageBoxes()[0].text;
    const size_t at = text.find("\nWidth \t\t");
    ASSERT_NE(at, std::string::npos) << text;
    double width = 0, height = 0, area = 0, perimeter = 0;
    // The figures are read back as numbers so they can be compared with a tolerance; the box
    // prints them rounded to two decimals. All four must be found.
    ASSERT_EQ(std::sscanf(text.c_str() + at,
                          "\nWidth \t\t%lf  in\nHeight \t\t%lf  in\nArea \t\t%lf  sq. in"
                          "\nPerimeter \t\t%lf  in",
                          &width, &height, &area, &perimeter),
              4)
        << text;
    EXPECT_NEAR(width, 2.0, 0.02);
    EXPECT_NEAR(height, 1.0, 0.02);
    // Half of 2 times 1 is 1. Each drawn side is the diagonal of a one-inch square, so the two
    // together give about 2.83.
    EXPECT_NEAR(area, 1.0, 0.03) << "the polygon closes for its area";
    EXPECT_NEAR(perimeter, 2 * std::sqrt(2.0), 0.03) << "the open side is not counted";
}

// A top-level tool window standing in for the movie editor: it closes only when allowed.
class StubbornWindow : public XLibWindow {
public:
    StubbornWindow(XDrawWin* owner) : XLibWindow(owner->instance, owner->hwnd, "Movie") {
        x = 100, y = 100, w = 200, h = 150;
        style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    }
    void FillWindowClass(WNDCLASSA* wc) override { wc->lpszClassName = "StubbornWindow"; }
    // Counts each request before answering, so refusals are counted too.
    int CanClose() override {
        ++asked;
        return allowed;
    }
    // Static because the window is destroyed before the test reads the counter, and so that a
    // later step can change the answer without a pointer to the window.
    static inline int allowed = 0;
    static inline int asked = 0;
};

TEST_F(MainWindowTest, TheMainWindowStaysOpenWhileATopLevelToolWindowRefusesToClose) {
    bool openAfterRefusal = false;
    size_t questionsAfterRefusal = 99;
    pt::QueueMessageBoxAnswer(IDNO); // the changed drawing is not saved
    const int code =
        RunProgram({[&] {
                        // The drawing needs a line besides the modified flag, as an empty one is
                        // given up without the save question.
                        InsertLine(&GetDrawingDocument()->drawing, nullptr, ";EOH", 0, 1);
                        GetSettings()->redrawFlags |= kRedrawModified;
                        auto* movie = new StubbornWindow(MainWindow());
                        ASSERT_EQ(movie->Create(), 0);
                        MainWindow()->movieWindow = movie;
                        // The first attempt to close, which the tool window refuses. The end of
                        // the run makes the second one.
                        platform::InputCloseRequest(MainWindow()->hwnd);
                    },
                    [&] {
                        openAfterRefusal =
                            IsWindow(MainWindow()->hwnd) && MainWindow()->movieWindow != nullptr;
                        // Taken before the refusal is lifted, so it shows what had been asked by
                        // the time the first attempt was turned down.
                        questionsAfterRefusal = pt::MessageBoxes().size();
                        StubbornWindow::allowed = 1;
                    }});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(questionsAfterRefusal, 0) << "the drawing is not asked about while a window stays";
    // One request for each attempt: the first refused, the second allowed.
    EXPECT_EQ(StubbornWindow::asked, 2);
    EXPECT_EQ(pt::MessageBoxes().size(), 1u) << "the save question, once";
    EXPECT_TRUE(pt::DescribeWindows().empty());
}

TEST_F(MainWindowTest, AnOpenTopLevelToolWindowIsBroughtBackByItsCommand) {
    HWND movieWindow = nullptr;
    bool restored = false;
    unsigned beepsWhenNone = 0;
    RunProgram({[&] {
        // The session counts beeps from its start, so the test looks at the difference around the
        // one command.
        const unsigned before = pt::Headless().BeepCount();
        Command(30); // no movie editor in this editor: refused
        beepsWhenNone = pt::Headless().BeepCount() - before;
        // The window has to agree to close, or the program could not end after the steps.
        StubbornWindow::allowed = 1;
        auto* movie = new StubbornWindow(MainWindow());
        ASSERT_EQ(movie->Create(), 0);
        movieWindow = movie->hwnd;
        MainWindow()->movieWindow = movie;
        // Minimized first, so that the same command has to restore the existing window and not
        // merely give it the focus.
        ShowWindow(movieWindow, SW_MINIMIZE);
        Command(30);
        restored = !IsIconic(movieWindow) && GetFocus() == movieWindow;
    }});
    EXPECT_EQ(beepsWhenNone, 1u);
    EXPECT_TRUE(restored);
}

} // namespace
