// Small helpers of the engine tests: a temporary folder with its DOS name, and whole-file reads
// and writes on the Linux side.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace enginetest {

// The DOS name of a Linux path (drive C: is the root).
inline std::string ToDos(const std::string& path) {
    std::string dos = "C:" + path;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/tessalyne-engine-XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made ? made : "/tmp";
    }
    ~TempFolder() {
        std::string command = "rm -rf '" + path_ + "'";
        if (std::system(command.c_str()) != 0) std::perror("rm");
    }
    const std::string& Path() const { return path_; }
    std::string Dos() const { return ToDos(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace enginetest
