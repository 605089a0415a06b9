// Frames per second of the movie player: a 640 x 480 view over a coloured background with six
// moving, growing cels of two pictures each, stepped frame by frame as the timer would; and the
// cost of a scene's first frame (background and cel pictures from the cache).
#include "engine/app_settings.h"
#include "movies/movie_model.h"
#include "movies/movie_player.h"
#include "platform/testing/headless_session.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Plays a generated scene through the movie player without a real screen. PlayerSetup writes two
// small drawings to a temporary folder, opens a view window and fills one scene whose cels show
// both drawings; its destructor undoes this. Start begins playback and steps once, which brings up
// the first frame. One benchmark then times single steps, the other whole starts with the pictures
// already loaded once.
constexpr int kCels = 6;

std::string Drawing(CmykColor colour) {
    return ";BRect=0,0,1000,1000\r\nGX 2,0," + std::to_string(colour) +
           ",0,0,0,2,0\r\nCI 500,500,400,300,0\r\nRE 100,100,400,900\r\n";
}

struct PlayerSetup {
    PlayerSetup() {
        platform::testing::UseHeadless(platform::HeadlessConfig{1024, 768, 96, 96});
        GetSettings()->zoom = 1.0f;
        // mkdtemp writes the final name into this string, so it is a modifiable copy that then
        // serves as the folder name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tsl-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data()) ? pattern : std::string();
        std::ofstream(folder + "/a.qek", std::ios::binary) << Drawing(MakeCmyk(0, 100, 100, 0));
        std::ofstream(folder + "/b.qek", std::ios::binary) << Drawing(MakeCmyk(100, 0, 100, 0));
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "BenchMovieView";
        RegisterClassA(&wc);
        view = CreateWindowExA(0, "BenchMovieView", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                               nullptr, nullptr, nullptr, nullptr);
        ResetMovie(&state);
        state.scene.frames = kMaxFrames;
        state.scene.backgroundKind = BackgroundColour;
        state.scene.backgroundColour = MakeCmyk(100, 100, 0, 0);
        for (int c = 0; c < kCels; ++c) {
            Cel& cel = state.scene.cels[c];
            cel.frames = kMaxFrames;
            cel.transparentColour = MakeCmyk(0, 0, 0, 0);
            // Each cel grows by 20 while it moves: cel 0 from 10 to 30, cel 5 from 25 to 45.
            cel.startWidth = cel.startHeight = 10.0f + 3.0f * static_cast<float>(c);
            cel.endWidth = cel.endHeight = 30.0f + 3.0f * static_cast<float>(c);
            cel.pathX[0] = 5.0f * static_cast<float>(c);
            cel.pathY[0] = 10.0f;
            // The cels start 5 apart and end in reverse order, so their paths cross: cel 0 runs
            // from 0 to 70 across, cel 5 from 25 to 45.
            cel.pathX[3] = 70.0f - 5.0f * static_cast<float>(c);
            cel.pathY[3] = 60.0f;
            // The folder is stored in Windows form: /tmp/x becomes C:\tmp\x.
            std::snprintf(cel.folder, sizeof cel.folder, "C:%s", folder.c_str());
            for (char& ch : cel.folder)
                if (ch == '/') ch = '\\';
            std::snprintf(cel.files[0], sizeof cel.files[0], "a.qek");
            std::snprintf(cel.files[1], sizeof cel.files[1], "b.qek");
        }
        // The scene is complete before it is written, and written before the seek to the first
        // scene.
        WriteScene(&state);
        SeekMovie(&state, 0, -1);
    }
    ~PlayerSetup() {
        // The movie is reset while the window it was started on still exists.
        ResetMovie(&state);
        DestroyWindow(view);
        std::error_code error;
        // The error_code form reports failure without throwing, which matters in a destructor.
        std::filesystem::remove_all(folder, error);
    }
    void Start() {
        StartMovie(&state, view, 1);
        AdvanceMovie(&state, 1);
    }
    std::string folder;
    HWND view = nullptr;
    MovieState state{};
};

void BM_MovieFrames640x480(benchmark::State& bench) {
    PlayerSetup setup;
    setup.Start();
    for (auto _ : bench) {
        // Near the end of the scene the movie restarts with the clock stopped, so the timed steps
        // stay inside one scene and starts do not count as frames.
        if (setup.state.frameInScene >= kMaxFrames - 1) {
            bench.PauseTiming();
            setup.Start();
            bench.ResumeTiming();
        }
        if (AdvanceMovie(&setup.state, 1) != 0) {
            bench.SkipWithError("a frame failed");
            break;
        }
    }
    bench.counters["fps"] =
        benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MovieFrames640x480)->Unit(benchmark::kMillisecond);

void BM_SceneFirstFrame640x480(benchmark::State& bench) {
    PlayerSetup setup;
    setup.Start(); // fills the cache
    for (auto _ : bench) {
        setup.Start();
        // Start returns nothing, so the play state shows whether it worked.
        if (setup.state.playState != PlayState::Playing) {
            bench.SkipWithError("the first frame failed");
            break;
        }
    }
}
BENCHMARK(BM_SceneFirstFrame640x480)->Unit(benchmark::kMillisecond);

} // namespace
