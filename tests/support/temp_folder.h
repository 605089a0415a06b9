// A temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

// Creates a uniquely named directory on construction and deletes the whole tree on destruction;
// the methods in between turn names relative to it into native paths, DOS paths or file contents.
// Copying is deleted because two owners would both remove the same directory.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tsl-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer; on failure it returns null and path_ is left empty.
        char* made = mkdtemp(pattern.data());
        path_ = made ? std::filesystem::path(made) : std::filesystem::path();
    }
    ~TempFolder() {
        std::error_code error;
        // A folder without owner permissions could not be emptied, so they are added first; the
        // error_code overloads keep a failure from throwing out of the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string linux(const std::string& relative = "") const {
        return relative.empty() ? path_.string() : (path_ / relative).string();
    }
    // The DOS name of a path below the folder (drive C: is the root).
    std::string dos(const std::string& relative = "") const {
        // With the folder at /tmp/tsl-test-ab12cd, the name a/b.txt gives
        // C:\tmp\tsl-test-ab12cd\a\b.txt.
        std::string out = "C:" + linux(relative);
        for (char& c : out) {
            if (c == '/') c = '\\';
        }
        return out;
    }
    void write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary) << bytes;
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(path_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void mkdir(const std::string& relative) const {
        std::filesystem::create_directories(path_ / relative);
    }

private:
    std::filesystem::path path_;
};

} // namespace testing_support
