// Checking PDF files with poppler's tools: pdfinfo for the pages and their size, pdftoppm for
// the pixels (72 dpi, no antialiasing, so shapes keep sharp edges).
#pragma once

#include "platform/kernel/shell_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace printtest {

// A folder of its own for one test, removed with what it holds.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/tessalyne-print-XXXXXX";
        path_ = mkdtemp(pattern) ? pattern : "";
    }
    ~TempFolder() {
        if (!path_.empty()) platform::RunProgram({"rm", "-rf", path_});
    }
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // The DOS name of a file in the folder (C: is the root).
    std::string Dos(const std::string& name) const {
        std::string out = "C:" + File(name);
        for (char& c : out)
            if (c == '/') c = '\\';
        return out;
    }

private:
    std::string path_;
};

inline bool WriteFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
    return bool(out);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// A field of pdfinfo's report ("Pages", "Page size", ...), or "" when pdfinfo refuses the file.
inline std::string PdfInfo(const std::string& path, const std::string& field) {
    platform::ProgramRun run = platform::RunProgram({"pdfinfo", path});
    if (run.exitCode != 0) return {};
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(field + ":", 0) != 0) continue;
        std::string value = line.substr(field.size() + 1);
        value.erase(0, value.find_first_not_of(' '));
        return value;
    }
    return {};
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// One page rendered at 72 dpi.
class PageImage {
public:
    PageImage(const std::string& pdf, int page) {
        platform::ProgramRun run = platform::RunProgram(
            {"pdftoppm", "-r", "72", "-aa", "no", "-aaVector", "no", "-f", std::to_string(page),
             "-l", std::to_string(page), "-singlefile", pdf});
        std::istringstream in(run.output);
        std::string magic;
        int max = 0;
        in >> magic >> width_ >> height_ >> max;
        in.get();
        if (magic != "P6" || max != 255) {
            width_ = height_ = 0;
            return;
        }
        pixels_.resize(std::size_t(width_) * height_ * 3);
        in.read(reinterpret_cast<char*>(pixels_.data()), std::streamsize(pixels_.size()));
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb At(int x, int y) const {
        const unsigned char* p = &pixels_[(std::size_t(y) * width_ + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // The box of the pixels of one colour (right and bottom exclusive); all -1 when none.
    struct Box {
        int left = -1, top = -1, right = -1, bottom = -1;
    };
    Box BoxOf(Rgb colour) const {
        Box b;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                if (!(At(x, y) == colour)) continue;
                if (b.left < 0) b = {x, y, x + 1, y + 1};
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
        return b;
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;
};

// Expects a box within one pixel of where it should be.
inline void ExpectNear(const PageImage::Box& box, int left, int top, int right, int bottom) {
    EXPECT_NEAR(box.left, left, 1);
    EXPECT_NEAR(box.top, top, 1);
    EXPECT_NEAR(box.right, right, 1);
    EXPECT_NEAR(box.bottom, bottom, 1);
}

} // namespace printtest
