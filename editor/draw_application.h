// The program's application object and its entry point: WinMain creates the DrawApplication,
// runs the settings start-up, loads the cursors and hands over to the toolkit's message loop;
// the application loads the accelerators and TSLYA.TXT, creates the main window, lets smart
// objects follow each other while idle and writes the settings on exit.
#pragma once

#include "editor/main_ui_texts.h"
#include "toolkit/application.h"

inline constexpr const char* kProgramTitle = "Tessalyne 5.02 32-bit";
inline constexpr const char* kMainUiTextFile = "TSLYA.TXT";
inline constexpr const char* kMissingUiTextsMessage = "TSLYA.TXT missing or corrupted";

class DrawApplication : public Application {
public:
    DrawApplication(HINSTANCE instanceHandle, HINSTANCE previous, const char* commandText,
                    int show);
    ~DrawApplication() override;
    bool OnIdle() override;
    int InitApplication() override;
    int InitInstance() override;

    char uiTextBuffer[kMainUiTextBufferSize] = {};
    char* uiTextEntries[kMainUiTextCount] = {};
};

// The application object from its creation to the end of the loop, else null.
DrawApplication* GetDrawApplication();

// The program: returns the loop's exit code. The command line names the drawing to open (a
// name relative to the folder the program was started in is found there).
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
