// The program's start on the headless back end: from WinMain to the first moment the loop
// waits with the main window painted (menu, tool bar, status bar, rulers, scroll bars and the
// canvas with the page fitted), with the program's own TSLYA.TXT in a program folder of its
// own. The settings file written on the way out is not part of the time.
#include "editor/draw_application.h"
#include "engine/app_settings.h"
#include "platform/backend/input_sink.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/loop_driver.h"
#include "resources/program_resources.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void BM_StartToFirstPaintedMainWindow(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "tsl-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path folder = pattern;
    fs::copy_file(fs::path(TESSALYNE_SOURCE_DIR) / "data" / "TSLYA.TXT", folder / "TSLYA.TXT");
    std::string dos = "C:" + folder.string();
    for (char& c : dos)
        if (c == '/') c = '\\';

    platform::testing::UseHeadless();
    tessalyne::RegisterProgramResources();
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x400000));
    for (auto _ : state) {
        AppSettings* s = GetSettings();
        SetDefaultSettings(s);
        std::snprintf(s->programFolder, sizeof s->programFolder, "%s", dos.c_str());
        std::snprintf(s->exeName, sizeof s->exeName, "BENCH");
        fs::remove(folder / "BENCH.INI");
        const auto start = std::chrono::steady_clock::now();
        double seconds = 0;
        bool closing = false;
        platform::testing::SetPollHook([&](const platform::PollInfo& info) {
            DrawApplication* application = GetDrawApplication();
            if (closing || info.modal != platform::ModalLoopKind::None || !application ||
                !application->mainWindow || application->mainWindow->status != 1)
                return;
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            closing = true;
            platform::InputCloseRequest(application->mainWindow->hwnd);
        });
        char commandLine[] = "";
        WinMain(instance, nullptr, commandLine, SW_SHOWDEFAULT);
        platform::testing::SetPollHook(nullptr);
        state.SetIterationTime(seconds);
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_StartToFirstPaintedMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
