// Program entry: starts the platform's back end (the desktop, or none in tests), registers the
// program's resources and the chart renderer, converts the command line's file names and runs the
// editor.
#include "charts/chart_hooks.h"
#include "editor/draw_application.h"
#include "fonteditor/font_editor_hooks.h"
#include "labels/labels_window.h"
#include "movies/movie_file_hooks.h"
#include "movies/movie_hooks_setup.h"
#include "platform/backend/backend.h"
#include "platform/kernel/dos_namespace.h"
#include "resources/program_resources.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string error;
    if (!platform::StartBackend(&error)) {
        std::fprintf(stderr, "%s: %s\n", kProgramTitle, error.c_str());
        return 1;
    }
    tessalyne::RegisterProgramResources();
    InstallFontEditorHooks();
    InstallMovieFileHooks();
    InstallChartHooks();
    InstallMovieHooks();
    InstallLabelsHooks();
    std::string commandLine;
    if (!platform::ConvertCommandLine(argc, argv, commandLine)) {
        std::fprintf(stderr, "%s: the file name on the command line cannot be used\n",
                     kProgramTitle);
        commandLine.clear();
    }
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x400000));
    return WinMain(instance, nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
