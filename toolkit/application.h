// The application object: it owns the message loop, the accelerator table and the main window.
// The program's application class derives from it, creates its main window in InitInstance and
// calls Run, which ends with deleting the main window object and the application object.
#pragma once

#include "toolkit/window_base.h"

#include <cstdint>

class Application {
public:
    // Clears the window registry; with a splash bitmap, shows it for splashSeconds at once.
    Application(HINSTANCE instanceHandle, HINSTANCE previous, const char* commandText, int show,
                int idle, int splashBitmapId, int splashSeconds);
    // Clears the registry and the toolkit's globals; destroys no window (Run did that).
    virtual ~Application();
    // Idle work, called in idle mode whenever the queue is empty. True while more is left to
    // do; false lets the loop wait for the next message.
    virtual bool OnIdle();
    // First-instance set-up; non-zero quits.
    virtual int InitApplication();
    // Per-instance set-up: creates the main window and stores it in mainWindow; non-zero quits.
    virtual int InitInstance();

    // The loop, until WM_QUIT. Then every window still alive is destroyed in registry order, the
    // main window object and this object are deleted, and the WM_QUIT code is returned.
    int Run();
    // Loads accelerator table id: 0, or StatusNoAccelerators (the table is then null).
    WindowStatus LoadAccelerators(int tableId);
    // Idle mode on (non-zero) or off from the next turn of the loop.
    void SetIdleMode(int on);

    WindowBase* mainWindow = nullptr;
    HINSTANCE instance = nullptr;
    HINSTANCE previousInstance = nullptr;
    char commandLine[256] = {};
    std::int32_t showCommand = 0;
    HACCEL accelerators = nullptr;
    std::int16_t idleMode = 0;

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

private:
    // The main window's accelerators apply to keys of the main window and its descendants only,
    // so keys typed into the other top-level windows reach their own controls.
    bool TranslateForMainWindow(MSG& msg) const;
};
