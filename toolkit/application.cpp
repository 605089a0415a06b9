/*
 * Runs the program from start to end: the constructor prepares the window registry, Run calls the
 * set-up hooks and pumps messages, and the clean-up destroys windows, then the main window object,
 * then the application itself. The registry is shared with the window classes, so it must be
 * cleared before the first window object is made.
 */
#include "toolkit/application.h"

#include "base/strings.h"
#include "toolkit/bitmap_window.h"
#include "toolkit/window_registry.h"

Application::Application(HINSTANCE instanceHandle, HINSTANCE previous, const char* commandText,
                         int show, int idle, int splashBitmapId, int splashSeconds)
    : instance(instanceHandle), previousInstance(previous), showCommand(show),
      idleMode(idle ? 1 : 0) {
    ClearWindowRegistry();
    GetWindowRegistry().instance = instanceHandle;
    // The limit of 255 spares the last byte of the buffer, which its initialiser has set to zero.
    CopyString(commandLine, commandText, sizeof commandLine - 1);
    if (splashBitmapId) {
        auto* splash = new XLibBitmapWin(instance, nullptr, "", splashBitmapId, splashSeconds);
        splash->Create();
    }
}

Application::~Application() {
    ClearWindowRegistry();
    GetWindowRegistry().instance = nullptr;
    if (accelerators) DestroyAcceleratorTable(accelerators);
}

bool Application::OnIdle() {
    return false;
}

int Application::InitApplication() {
    return 0;
}

int Application::InitInstance() {
    return 0;
}

// The old table is released whether or not the new one loads, so a failed call leaves no
// accelerators at all.
WindowStatus Application::LoadAccelerators(int tableId) {
    HACCEL previous = accelerators;
    accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(tableId));
    if (previous) DestroyAcceleratorTable(previous);
    return accelerators ? 0 : StatusNoAccelerators;
}

void Application::SetIdleMode(int on) {
    idleMode = on ? 1 : 0;
}

// True means the key has been turned into a command and must not be dispatched again.
bool Application::TranslateForMainWindow(MSG& msg) const {
    if (!accelerators || !mainWindow || !mainWindow->hwnd) return false;
    const HWND main = mainWindow->hwnd;
    if (msg.hwnd != main && !IsChild(main, msg.hwnd)) return false;
    return TranslateAcceleratorA(main, accelerators, &msg) != 0;
}

// The object must have been allocated with new, because Run deletes it; the caller may use only
// the returned code.
int Application::Run() {
    // A failed InitApplication skips InitInstance. The quit is only posted, so the loop and the
    // clean-up below still run.
    if (!previousInstance && InitApplication() != 0)
        PostQuitMessage(0);
    else if (InitInstance() != 0)
        PostQuitMessage(0);
    // A main window whose Create failed is already gone; only a live one is kept.
    WindowRegistry& registry = GetWindowRegistry();
    if (!IsRegisteredObject(mainWindow)) mainWindow = nullptr;
    registry.mainWindowObject = mainWindow;

    MSG msg{};
    bool idleWorkLeft = true;
    for (;;) {
        if (idleMode) {
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // Idle work runs while it has something to do; then the loop waits for the
                // next message instead of spinning.
                if (idleWorkLeft)
                    idleWorkLeft = OnIdle();
                else
                    WaitMessage();
                continue;
            }
            // Unlike GetMessage, PeekMessage does not signal WM_QUIT through its result, so it is
            // tested here.
            if (msg.message == WM_QUIT) break;
        } else if (!GetMessageA(&msg, nullptr, 0, 0)) {
            break;
        }
        // Any message may have created new work, so idle calls resume after it.
        idleWorkLeft = true;
        if (TranslateForMainWindow(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }

    // The slot is read afresh on each turn, because destroying a parent also removes its
    // children's entries.
    for (int i = 0; i < kWindowRegistrySize; ++i) {
        WindowBase* object = registry.entries[i].object;
        if (object && IsWindow(registry.entries[i].hwnd)) object->Destroy();
    }
    delete registry.mainWindowObject;
    registry.mainWindowObject = nullptr;
    const int code = static_cast<int>(msg.wParam);
    delete this;
    return code;
}
