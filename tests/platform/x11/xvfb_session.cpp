/*
 * Runs the X11 tests against an Xvfb server of their own and gives them windows, a message pump
 * and helper programs. SetUp starts the server if none is running and puts its number in DISPLAY,
 * which the back end and the child processes then use, so the server must come before either. The
 * tests of a suite share that server until TearDownTestSuite ends it. Messages reaching the test
 * window's procedure go through g_current into the running fixture's record, which the pump
 * conditions and Messages read.
 */
#include "xvfb_session.h"

#include "platform/backend/backend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace x11test {
namespace {

// Positive while a server started here is running, otherwise -1.
pid_t g_server = -1;
// Set before a start is tried and cleared only when it succeeds, so after a failure later tests
// get the stored reason at once instead of trying again.
bool g_serverFailed = false;
std::string g_serverProblem;
// Null outside a running test; RecordingProc then still handles messages but records nothing.
X11Test* g_current = nullptr;

bool OnPath(const char* tool) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // For "/usr/bin:/bin" the pieces start at 0 and 9; the next start, 14, lies past the length of
    // 13 and ends the search.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string file = dirs.substr(start, end - start) + "/" + tool;
        if (access(file.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A pattern with edges in every row and column, so any misplaced pixel shows.
COLORREF PatternColor(int x, int y) {
    // For example (10, 3) gives red 73, green 15 and blue (10 ^ 3) * 3 = 27.
    return RGB((x * 7 + y) & 0xFF, (y * 5) & 0xFF, ((x ^ y) * 3) & 0xFF);
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before it is handled, so a message whose handling destroys the window is in the
    // record too.
    if (g_current) g_current->Record(hwnd, message, wParam, lParam);
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        // Only the invalid part is painted. The colour depends on the coordinates alone, so a
        // partial repaint fits what is already there.
        for (int y = ps.rcPaint.top; y < ps.rcPaint.bottom; ++y)
            for (int x = ps.rcPaint.left; x < ps.rcPaint.right; ++x)
                SetPixel(dc, x, y, PatternColor(x, y));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The pointers borrow from args, which must outlive the spawn call; the null at the end is
// required by posix_spawnp.
std::vector<char*> Argv(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

} // namespace

void X11Test::Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back({hwnd, message, wParam, lParam});
    if (message == WM_PAINT) ++paints;
}

bool X11Test::StartServer(std::string* why) {
    if (g_server > 0) return true;
    if (g_serverFailed) {
        *why = g_serverProblem;
        return false;
    }
    g_serverFailed = true;
    if (!OnPath("Xvfb")) {
        g_serverProblem = "Xvfb is not installed (tools/deps.sh installs it): X11 tests skipped";
        *why = g_serverProblem;
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        g_serverProblem = "no pipe for Xvfb";
        *why = g_serverProblem;
        return false;
    }
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args{"Xvfb",         "-displayfd", fd,    "-screen", "0",
                                  "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gives up the reading end but keeps the writing end, whose number it was told
    // through -displayfd.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = Argv(args);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, a server that dies early ends the pipe, and the read below
    // returns 0 instead of waiting for the timeout.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        g_serverProblem = "Xvfb did not start";
        *why = g_serverProblem;
        return false;
    }
    // Xvfb writes its display number once it takes connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Waits up to 10 seconds for each byte and stops at the line end, at the end of the pipe or
    // when time runs out.
    while (poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        // The process may still be alive without having answered, so it is ended and reaped here;
        // g_server was never set for it.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        g_serverProblem = "Xvfb gave no display number";
        *why = g_serverProblem;
        return false;
    }
    g_server = pid;
    g_serverFailed = false;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

void X11Test::TearDownTestSuite() {
    // The back end goes first: Xlib ends the process by default when a connection it still uses is
    // lost.
    platform::InstallBackend(nullptr);
    if (g_server > 0) {
        kill(g_server, SIGTERM);
        waitpid(g_server, nullptr, 0);
        g_server = -1;
    }
}

void X11Test::SetUp() {
    std::string why;
    // GTEST_SKIP returns from this function only, so a derived SetUp must check IsSkipped() before
    // it makes windows.
    if (!StartServer(&why)) GTEST_SKIP() << why;
    g_current = this;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = reinterpret_cast<HINSTANCE>(0x400000);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "X11TestWindow";
    WNDCLASSA existing{};
    // The class outlasts a single test, and registering the same name twice fails, so it is
    // registered only if it is not there yet.
    if (!GetClassInfoA(wc.hInstance, wc.lpszClassName, &existing)) RegisterClassA(&wc);
}

void X11Test::TearDown() {
    for (int pid : startedTools) StopTool(pid);
    startedTools.clear();
    g_current = nullptr;
}

platform::X11Backend& X11Test::Backend() {
    if (platform::X11Backend* x = platform::CurrentX11()) return *x;
    std::string error;
    std::unique_ptr<platform::Backend> backend = platform::CreateX11Backend(&error);
    EXPECT_TRUE(backend) << error;
    platform::InstallBackend(std::move(backend));
    return *platform::CurrentX11();
}

HWND X11Test::MakeWindow(RECT frame, DWORD style, HWND owner, DWORD exStyle) {
    // The X11 back end has to be in place before the window is created.
    Backend();
    return CreateWindowExA(exStyle, "X11TestWindow", "test", style, frame.left, frame.top,
                           frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                           reinterpret_cast<HINSTANCE>(0x400000), nullptr);
}

bool X11Test::PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    // The deadline is looked at only when the queue is empty. The condition is asked after every
    // dispatched message, so a true result can leave later messages in the queue.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            if (done()) return true;
        }
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
    }
}

void X11Test::PumpFor(int ms) {
    // The condition is never true, so this pumps for the full time.
    PumpUntil([] { return false; }, ms);
}

int X11Test::Start(const std::vector<std::string>& args, const std::string& input) {
    int in[2];
    if (pipe(in) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    // If the child kept a copy of the writing end, it would never see the end of its own input.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    std::vector<char*> argv = Argv(args);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    if (!input.empty() && rc == 0) {
        ssize_t n = write(in[1], input.data(), input.size());
        (void)n;
    }
    close(in[1]);
    if (rc != 0) return -1;
    startedTools.push_back(pid);
    return pid;
}

void X11Test::StopTool(int pid) {
    if (pid <= 0) return;
    // WNOHANG gives 0 while the tool is still running. If it has already exited, this same call
    // reaps it and no signal is sent.
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    std::erase(startedTools, pid);
}

int X11Test::Run(const std::vector<std::string>& args, std::string* out, const std::string& input) {
    int outPipe[2], inPipe[2];
    if (pipe(outPipe) != 0 || pipe(inPipe) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, inPipe[1]);
    std::vector<char*> argv = Argv(args);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(inPipe[0]);
    if (rc == 0 && !input.empty()) {
        ssize_t n = write(inPipe[1], input.data(), input.size());
        (void)n;
    }
    close(inPipe[1]);
    if (rc != 0) {
        close(outPipe[0]);
        return -1;
    }
    // Reads must not block, because the loop also has to watch for the exit and the deadline and
    // keep the program's messages moving.
    fcntl(outPipe[0], F_SETFL, O_NONBLOCK);
    std::string output;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        char buffer[65536];
        ssize_t n;
        // Emptied in every round, or a tool with much output would block on a full pipe and never
        // exit.
        while ((n = read(outPipe[0], buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<size_t>(n));
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // Collects what the tool wrote between the last read and its exit. The exit ends the
            // loop, not the end of the pipe, which a background child holding the output could
            // delay.
            while ((n = read(outPipe[0], buffer, sizeof buffer)) > 0)
                output.append(buffer, static_cast<size_t>(n));
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // After 20 seconds the tool is killed. It then has no exit code, so the result is -1,
            // the same as for a tool that did not start.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        // The tool may be waiting for the program (a selection request).
        if (platform::CurrentX11())
            PumpFor(2);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    close(outPipe[0]);
    if (out) *out = output;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<UINT> X11Test::Messages(HWND hwnd, const std::vector<UINT>& only) {
    std::vector<UINT> out;
    for (const Seen& s : seen) {
        // A null window matches every window and an empty list every message; the result keeps the
        // order of arrival, repeats included.
        if (hwnd && s.hwnd != hwnd) continue;
        if (!only.empty() && std::find(only.begin(), only.end(), s.message) == only.end()) continue;
        out.push_back(s.message);
    }
    return out;
}

} // namespace x11test
