// Tests of the X11 back end under a private Xvfb: the fixture starts one X server per test
// program on a free display number (Xvfb picks it and says which), points DISPLAY at it and
// installs the X11 back end. Without Xvfb installed the tests are skipped with a message.
#pragma once

#include "platform/backend/x11/x11_backend.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <vector>

namespace x11test {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class X11Test : public ::testing::Test {
protected:
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Starts Xvfb when it is not running yet; false (with the reason) when it cannot.
    static bool StartServer(std::string* why);
    // The back end, made on the first call (tests may set the server up before).
    platform::X11Backend& Backend();
    Display* Dpy() { return static_cast<Display*>(Backend().XDisplay()); }
    ::Window XWindow(HWND hwnd) { return Backend().XWindowOf(hwnd); }

    // A top-level window of the recording class; WM_PAINT fills it with the test pattern.
    HWND MakeWindow(RECT frame, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                    HWND owner = nullptr, DWORD exStyle = 0);
    // Runs the program's queue (translating and dispatching) until done() or the time is up.
    bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);
    void PumpFor(int ms);
    // Runs a tool to its end (the program's queue runs meanwhile, so it may talk to us) and
    // returns its exit status; out receives what it printed.
    int Run(const std::vector<std::string>& args, std::string* out = nullptr,
            const std::string& input = {});
    // Starts a tool and leaves it running; returns its process id.
    int Start(const std::vector<std::string>& args, const std::string& input = {});
    void StopTool(int pid);
    // Waits until the server has handled everything the program sent.
    void Sync() { XSync(Dpy(), False); }

public:
    void Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // What the window procedure saw.
    std::vector<Seen> seen;
    std::vector<UINT> Messages(HWND hwnd, const std::vector<UINT>& only);
    int paints = 0;
    std::vector<int> startedTools;
};

} // namespace x11test
