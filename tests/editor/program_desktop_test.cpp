// The program on a real X server: the executable started under a private Xvfb shows its main
// window with menu, bars and canvas exactly as the headless run of the same start draws it, and
// a rectangle dragged with xdotool lands in the drawing (it survives a full repaint) and is
// printed from the Print dialog into a PDF file.
#include "../platform/print/pdf_tools.h"
#include "program_test_support.h"

#include "editor/canvas_window.h"
#include "platform/backend/backend.h"
#include "toolkit/bitmap_button.h"
#include "toolkit/button_bar.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

extern char** environ;

namespace pt = platform::testing;
using namespace editortest;

namespace {

bool OnPath(const char* tool) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
    return false;
}

std::vector<char*> Argv(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Starts a program with the given environment additions, which replace variables of the same
// name; its process id, or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
            int outFd = -1) {
    std::vector<std::string> environment;
    auto replaced = [&](const std::string& entry) {
        for (const std::string& e : env)
            if (entry.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0) return true;
        return false;
    };
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("TESSALYNE_BACKEND=", 0) == 0) continue; // the desktop, not headless
        if (replaced(entry)) continue;
        environment.push_back(entry);
    }
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> envp = Argv(environment);
    std::vector<char*> argv = Argv(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits up to timeoutMs for a process; its exit status, or -1 (then it is killed).
int WaitFor(pid_t pid, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// A private X server for one test, with xdotool talking to it.
class Desktop {
public:
    Desktop() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                      "-dpi", "96", "-nolisten", "tcp", "-noreset"},
                     {}, -1);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (pid_ > 0 && poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~Desktop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            WaitFor(pid_, 5000);
        }
    }
    bool Ready() const { return !display_.empty(); }
    const std::string& Display() const { return display_; }
    std::vector<std::string> Env() const { return {"DISPLAY=" + display_}; }

    bool Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        const pid_t pid = Spawn(args, Env());
        return pid > 0 && WaitFor(pid, 10000) == 0;
    }
    // The screen as 0x00RRGGBB.
    Shot Grab() {
        Shot shot;
        ::Display* dpy = XOpenDisplay(display_.c_str());
        if (!dpy) return shot;
        const ::Window root = DefaultRootWindow(dpy);
        XWindowAttributes attributes{};
        XGetWindowAttributes(dpy, root, &attributes);
        XImage* image = XGetImage(dpy, root, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image) {
            shot.width = attributes.width;
            shot.height = attributes.height;
            shot.pixels.resize(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height));
            for (int y = 0; y < shot.height; ++y)
                for (int x = 0; x < shot.width; ++x)
                    shot.pixels[static_cast<size_t>(y * shot.width + x)] =
                        static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
            XDestroyImage(image);
        }
        XCloseDisplay(dpy);
        return shot;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

POINT Centre(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

constexpr POINT kPointerAway{800, 52};

// What the headless run of the same start shows, and where its controls are on the screen.
struct HeadlessStart {
    RECT content{}; // the main window's menu bar and client area on the screen
    std::vector<std::uint32_t> pixels;
    POINT drawingWindowButton{};
    POINT rectangleButton{};
    RECT canvas{};
};

class ProgramOnTheDesktop : public EditorProgramTest {
protected:
    void SetUp() override {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed (tools/deps.sh installs them)";
        EditorProgramTest::SetUp();
    }

    HeadlessStart RunHeadless() {
        HeadlessStart start;
        RunProgram(
            {[&] { pt::MoveMouse(kPointerAway.x, kPointerAway.y); },
             [&] {
                 HWND main = MainWindow()->hwnd;
                 platform::PixelView view{};
                 ASSERT_TRUE(platform::TopLevelPixels(main, &view));
                 RECT client{};
                 GetClientRect(main, &client);
                 POINT origin{0, 0};
                 ClientToScreen(main, &origin);
                 start.content = {origin.x, origin.y + client.bottom - view.height,
                                  origin.x + view.width, origin.y + client.bottom};
                 for (int y = 0; y < view.height; ++y)
                     for (int x = 0; x < view.width; ++x)
                         start.pixels.push_back(view.pixels[y * view.stride + x]);
                 start.drawingWindowButton = Centre(MainWindow()->Bar(0)->FindButton(131)->hwnd);
                 Command(131);
             },
             [&] {
                 start.rectangleButton = Centre(MainWindow()->Bar(1)->FindButton(100)->hwnd);
                 HWND canvas = MainWindow()->canvas->hwnd;
                 GetClientRect(canvas, &start.canvas);
                 MapWindowPoints(canvas, nullptr, reinterpret_cast<POINT*>(&start.canvas), 2);
             }});
        return start;
    }

    // A program folder of its own: the executable and its UI texts.
    std::string InstallProgram(const TempFolder& folder) {
        namespace fs = std::filesystem;
        const std::string exe = folder.File("tessalyne");
        fs::copy_file(std::string(TESSALYNE_BIN_DIR) + "/tessalyne", exe);
        fs::permissions(exe, fs::perms::owner_all);
        fs::copy_file(std::string(TESSALYNE_SOURCE_DIR) + "/data/TSLYA.TXT",
                      folder.File("TSLYA.TXT"));
        return exe;
    }
};

TEST_F(ProgramOnTheDesktop, StartsAsTheHeadlessRunDrawsItAndARectangleDraggedWithXdotoolStays) {
    const HeadlessStart headless = RunHeadless();
    ASSERT_FALSE(headless.pixels.empty());

    Desktop desktop;
    ASSERT_TRUE(desktop.Ready()) << "Xvfb did not start";
    TempFolder programFolder;
    const std::string exe = InstallProgram(programFolder);
    // The pointer where the headless run has it, on the tool bar's empty end, from the start.
    ASSERT_TRUE(desktop.Xdotool(
        {"mousemove", std::to_string(kPointerAway.x), std::to_string(kPointerAway.y)}));
    // Printing goes to the PDF file destination, in the program's folder on A4: no queue of the
    // machine is reached.
    std::vector<std::string> env = desktop.Env();
    env.insert(env.end(), {"HOME=" + programFolder.Path(), "PAPERSIZE=a4",
                           "CUPS_SERVER=" + programFolder.File("no-cups-here")});
    const pid_t program = Spawn({exe}, env);
    ASSERT_GT(program, 0);
    ASSERT_TRUE(desktop.Xdotool({"search", "--sync", "--onlyvisible", "--name", "Tessalyne"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // The main window with its menu, bars and canvas, pixel for pixel.
    const Shot first = desktop.Grab();
    ASSERT_EQ(first.width, 1024);
    int differing = 0;
    const int w = headless.content.right - headless.content.left;
    const int h = headless.content.bottom - headless.content.top;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differing += first.At(headless.content.left + x, headless.content.top + y) !=
                         headless.pixels[static_cast<size_t>(y * w + x)];
    RECT box{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (first.At(headless.content.left + x, headless.content.top + y) !=
                headless.pixels[static_cast<size_t>(y * w + x)]) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
    EXPECT_EQ(differing, 0) << "of " << w * h << " pixels, within " << box.left << "," << box.top
                            << " - " << box.right << "," << box.bottom;

    // The Drawing tool window, its Rectangle, and a drag on the canvas.
    auto at = [](POINT p) {
        return std::vector<std::string>{std::to_string(p.x), std::to_string(p.y)};
    };
    std::vector<std::string> click = {"mousemove"};
    for (const std::string& v : at(headless.drawingWindowButton)) click.push_back(v);
    click.insert(click.end(), {"click", "1"});
    ASSERT_TRUE(desktop.Xdotool(click));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    click = {"mousemove"};
    for (const std::string& v : at(headless.rectangleButton)) click.push_back(v);
    click.insert(click.end(), {"click", "1"});
    ASSERT_TRUE(desktop.Xdotool(click));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Well clear of the tool window at the canvas's left.
    const POINT a{headless.canvas.left + 300, headless.canvas.top + 200};
    const POINT b{a.x + 160, a.y + 100};
    std::vector<std::string> drag = {"mousemove", std::to_string(a.x), std::to_string(a.y),
                                     "mousedown", "1"};
    for (int step = 1; step <= 8; ++step)
        drag.insert(drag.end(), {"mousemove", std::to_string(a.x + 20 * step),
                                 std::to_string(a.y + 12 * step + (step == 8 ? 4 : 0))});
    drag.insert(drag.end(), {"mouseup", "1"});
    ASSERT_TRUE(desktop.Xdotool(drag));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // F5 paints the canvas again from the drawing's lines alone.
    ASSERT_TRUE(desktop.Xdotool({"mousemove", "2", "2", "key", "F5"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // The new rectangle stays selected: its marks are put back on the repainted canvas, the
    // frame lines over its outline and the centre handle in its middle.
    const Shot after = desktop.Grab();
    const int quarterX = a.x + (b.x - a.x) / 4, quarterY = a.y + (b.y - a.y) / 4;
    EXPECT_NE(after.At(a.x, quarterY), 0xFFFFFFu) << "left edge";
    EXPECT_NE(after.At(quarterX, a.y), 0xFFFFFFu) << "top edge";
    EXPECT_EQ(after.At(quarterX, quarterY), 0xFFFFFFu) << "inside";
    EXPECT_NE(after.At((a.x + b.x) / 2, (a.y + b.y) / 2), 0xFFFFFFu) << "the centre handle";
    EXPECT_EQ(after.At(a.x - 10, quarterY), 0xFFFFFFu) << "outside";

    // Ctrl+P and Enter in the Print dialog: the drawing on an A4 page of the PDF file.
    ASSERT_TRUE(desktop.Xdotool({"key", "ctrl+p"}));
    ASSERT_TRUE(desktop.Xdotool({"search", "--sync", "--onlyvisible", "--name", "^Print$"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(desktop.Xdotool({"key", "Return"}));
    const std::string pdf = programFolder.File("print.pdf");
    for (int wait = 0; wait < 50 && !FileExists(pdf); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(FileExists(pdf));
    EXPECT_EQ(printtest::PdfInfo(pdf, "Pages"), "1");
    EXPECT_NE(printtest::PdfInfo(pdf, "Page size").find("(A4)"), std::string::npos);
    // The rectangle's outline at 72 dpi: the canvas shows the page at its zoom, so the page's
    // picture of the 160 x 100 pixel drag keeps its proportions.
    const printtest::PageImage page(pdf, 1);
    const printtest::PageImage::Box outline = page.BoxOf({0, 0, 0});
    ASSERT_GT(outline.right, outline.left);
    const double aspect =
        double(outline.right - outline.left) / double(outline.bottom - outline.top);
    EXPECT_NEAR(aspect, 160.0 / 100.0, 0.1);

    kill(program, SIGTERM);
    // The drawing has changed: the save question comes first, and N answers No.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(desktop.Xdotool({"key", "n"}));
    EXPECT_EQ(WaitFor(program, 10000), 0);
    EXPECT_TRUE(FileExists(programFolder.File("tessalyne.INI")))
        << "the settings are written on the way out";
}

} // namespace
