// Compress and expand rates of the LZARI file compressor on a drawing-sized file (60 KB of QEK
// lines) and on a 10 MB file (drawing lines mixed with a fifth of incompressible bytes), through
// the file calls the movie package and the compressed drawing use. The compressed size is shown
// as the "ratio" counter (compressed bytes per source byte).
#include "base/lzari_compressor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string DrawingLines(std::size_t size, std::mt19937& random) {
    std::string text;
    while (text.size() < size) {
        const int x = static_cast<int>(random() % 8000), y = static_cast<int>(random() % 10000);
        text += "SS\r\nTR " + std::to_string(x) + "," + std::to_string(y) + "\r\nSC 1,1\r\n";
        text += "GX 1,0,255,0,0,1,0,0,0,0,0,0\r\nRC -500,-250,500,250\r\nRS\r\n";
    }
    text.resize(size);
    return text;
}

std::string Mixed(std::size_t size, std::mt19937& random) {
    std::string text;
    while (text.size() < size) {
        text += DrawingLines(16000, random);
        for (int i = 0; i < 4000; ++i) text += static_cast<char>(random());
    }
    text.resize(size);
    return text;
}

// One folder for the run, with the two source files and their compressed forms.
struct Files {
    fs::path folder;
    std::string dos;
    Files() {
        std::string pattern = (fs::temp_directory_path() / "tsl-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
        dos = "C:" + folder.string();
        for (char& c : dos)
            if (c == '/') c = '\\';
        std::mt19937 random(1);
        std::ofstream(folder / "drawing.qek", std::ios::binary) << DrawingLines(60000, random);
        std::ofstream(folder / "large.bin", std::ios::binary) << Mixed(10 << 20, random);
        for (const char* name : {"drawing.qek", "large.bin"}) {
            std::string f = dos, t = dos, a = name, b = std::string(name) + ".z";
            CompressFile(f.data(), a.data(), t.data(), b.data(), 0);
        }
    }
    ~Files() {
        std::error_code error;
        fs::remove_all(folder, error);
    }
};

Files& TheFiles() {
    static Files files;
    return files;
}

const char* SourceName(benchmark::State& state) {
    return state.range(0) == 0 ? "drawing.qek" : "large.bin";
}

void BM_CompressFile(benchmark::State& state) {
    Files& files = TheFiles();
    const std::string name = SourceName(state);
    for (auto _ : state) {
        std::string f = files.dos, t = files.dos, a = name, b = "out.z";
        if (CompressFile(f.data(), a.data(), t.data(), b.data(), 0) != 0)
            state.SkipWithError("CompressFile failed");
    }
    const auto size = static_cast<double>(fs::file_size(files.folder / name));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
    state.counters["ratio"] =
        static_cast<double>(fs::file_size(files.folder / (name + ".z"))) / size;
}
BENCHMARK(BM_CompressFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExpandFile(benchmark::State& state) {
    Files& files = TheFiles();
    const std::string name = SourceName(state);
    for (auto _ : state) {
        std::string f = files.dos, t = files.dos, a = name + ".z", b = "out.bin";
        if (ExpandFile(f.data(), a.data(), t.data(), b.data(), 0) != 0)
            state.SkipWithError("ExpandFile failed");
    }
    // Rates count the bytes of the expanded file.
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(fs::file_size(files.folder / name)));
}
BENCHMARK(BM_ExpandFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
