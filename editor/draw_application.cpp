/*
 * Sets up the program's services, creates the main window and saves the settings at the end.
 * WinMain prepares what the window will need, makes the application object reachable through
 * GetDrawApplication and then calls Run; InitInstance loads the interface texts before it builds
 * the window that uses them. The texts stay inside the application object, and the window receives
 * only pointers to them.
 */
#include "editor/draw_application.h"

#include "base/ui_text_table.h"
#include "editor/cursors.h"
#include "editor/draw_window.h"
#include "editor/edit_operations.h"
#include "editor/editor_hook_setup.h"
#include "editor/object_properties.h"
#include "engine/app_settings.h"
#include "engine/drawing_document.h"
#include "engine/smart_objects.h"

#include <new>

namespace {

DrawApplication* theApplication = nullptr;

} // namespace

DrawApplication::DrawApplication(HINSTANCE instanceHandle, HINSTANCE previous,
                                 const char* commandText, int show)
    : Application(instanceHandle, previous, commandText, show, 0, 0, 0) {
    // Until the texts are loaded, each entry points at the zeroed buffer, so a reader gets an
    // empty string and not a null pointer.
    for (char*& entry : uiTextEntries) entry = uiTextBuffer;
}

DrawApplication::~DrawApplication() {
    SaveSettingsOnExit(instance);
    DestroyCursors();
    if (theApplication == this) theApplication = nullptr;
}

bool DrawApplication::OnIdle() {
    // Smart objects are not updated while the main window is minimized.
    if (!mainWindow || !mainWindow->hwnd || IsIconic(mainWindow->hwnd)) return false;
    DrawingContext* document = GetDrawingDocument();
    UpdateSmartObjects(document);
    return document->smartObjects != nullptr;
}

int DrawApplication::InitApplication() {
    LoadAccelerators(1);
    return 0;
}

int DrawApplication::InitInstance() {
    if (LoadUiTexts(GetSettings()->programFolder, kMainUiTextFile, uiTextBuffer,
                    kMainUiTextBufferSize, uiTextEntries, kMainUiTextCount, 0, 1) == 0) {
        MessageBoxA(nullptr, kMissingUiTextsMessage, kProgramTitle, MB_TASKMODAL | MB_ICONERROR);
        return -1;
    }
    auto* window =
        new (std::nothrow) XDrawWin(instance, nullptr, kProgramTitle, commandLine, uiTextEntries);
    if (!window) return -1;
    mainWindow = window;
    return window->Create();
}

DrawApplication* GetDrawApplication() {
    return theApplication;
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    // A name relative to the start-up folder is made whole before the settings move the
    // current folder to the program folder.
    char drawing[260];
    if (!ResolveStartupPath(commandLine ? commandLine : "", drawing, sizeof drawing))
        drawing[0] = '\0';
    auto* application =
        new (std::nothrow) DrawApplication(instance, previous, drawing, showCommand);
    if (!application) return 1;
    InitSettings(instance, kProgramTitle, 0);
    InstallEditorHooks();
    InstallEditOperations();
    InstallObjectProperties();
    LoadCursors(instance);
    // Must be set before Run: while the main window is being created, OnCreated needs
    // GetDrawApplication for the idle mode and BuildRecentFileMenu needs it for the accelerators.
    theApplication = application;
    return application->Run();
}
