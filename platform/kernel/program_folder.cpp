/*
 * Decides where the program's files live and answers the two Win32 folder queries from that.
 * GetProgramFolder runs ChooseProgramFolder on the first query and caches the answer until
 * ResetProgramFolder. The choice falls on the executable's own folder or on a per-user one, which
 * is filled from the installed data if the marker file is absent. The Win32 calls turn the Linux
 * paths into DOS names before copying them out.
 */
#include "platform/kernel/program_folder.h"

#include "platform/include/win32_kernel.h"
#include "platform/kernel/dos_namespace.h"
#include "platform/kernel/shell_execute.h"
#include "platform/kernel/text_encoding.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMarkerFile = "TSLYA.TXT";

struct Cache {
    bool chosen = false;
    std::string folder;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// The marker file is looked up without regard to case, and the error code makes an unreadable
// folder count as false instead of throwing.
bool HoldsProgramFiles(const std::string& folder) {
    std::string entry = FindEntryNoCase(folder, kMarkerFile);
    std::error_code error;
    return fs::is_regular_file(fs::path(folder) / entry, error);
}

// Copies what the installed data folder has and the user folder lacks.
void FillFrom(const fs::path& installed, const fs::path& target) {
    std::error_code error;
    if (!fs::is_directory(installed, error)) return;
    for (auto it = fs::recursive_directory_iterator(installed, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // The path below the installed folder is repeated below the target, so subfolders keep
        // their layout.
        fs::path relative = fs::relative(it->path(), installed, error);
        if (error) return;
        fs::path destination = target / relative;
        if (it->is_directory(error)) {
            fs::create_directories(destination, error);
        } else if (it->is_regular_file(error) && !fs::exists(destination, error)) {
            fs::copy_file(it->path(), destination, error);
        }
        // The loop ends on any error still set, so without this one file that cannot be copied
        // would stop the rest.
        error.clear();
    }
}

} // namespace

std::string GetUserDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, here and for HOME, since it would depend on the current folder.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    std::string base = home && home[0] == '/' ? home : "";
    if (base.empty()) {
        // Without a usable HOME the user database supplies the home folder, and /tmp is the last
        // resort.
        if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) base = pw->pw_dir;
    }
    if (base.empty()) base = "/tmp";
    return base + "/.local/share";
}

std::string ChooseProgramFolder(const std::string& executablePath) {
    fs::path exe(executablePath);
    fs::path exeFolder = exe.parent_path();
    // Both conditions are needed: a system-wide install may hold the files in a folder the user
    // cannot write to.
    if (HoldsProgramFiles(exeFolder.string()) && access(exeFolder.c_str(), W_OK) == 0)
        return exeFolder.string();
    fs::path user = fs::path(GetUserDataHome()) / "tessalyne";
    std::error_code error;
    fs::create_directories(user, error);
    if (!HoldsProgramFiles(user.string()))
        FillFrom(exeFolder.parent_path() / "share" / "tessalyne", user);
    return user.string();
}

std::string GetExecutablePath() {
    std::error_code error;
    // On Linux this link names the running executable. If it cannot be read, the fixed path stands
    // in, whose parent is the root folder.
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string("/tessalyne") : exe.string();
}

const std::string& GetProgramFolder() {
    Cache& cache = TheCache();
    if (!cache.chosen) {
        cache.folder = ChooseProgramFolder(GetExecutablePath());
        cache.chosen = true;
    }
    return cache.folder;
}

void ResetProgramFolder() {
    // Only the flag is cleared; the next query assigns the same string anew, so references handed
    // out earlier then show the new folder.
    TheCache().chosen = false;
}

} // namespace platform

namespace {

// Returns the length without the zero when the text fits. Otherwise it cuts the text, terminates
// it and returns size: five characters into a buffer of 5 store four and return 5.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (text.size() < size) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return static_cast<DWORD>(text.size());
    }
    std::memcpy(buffer, text.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

} // namespace

// The module handle is ignored. The folder is the program folder, which need not be the one the
// executable is in; only the file name comes from the executable.
DWORD GetModuleFileNameA(HMODULE, LPSTR fileName, DWORD size) {
    std::string folder;
    platform::LinuxToDosName(platform::GetProgramFolder(), folder);
    std::string exe = std::filesystem::path(platform::GetExecutablePath()).filename().string();
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return CopyOut(folder + platform::Utf8ToCp1252(exe), fileName, size);
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    std::string linuxFolder = platform::GetUserDataHome() + "/tessalyne-windows";
    std::error_code error;
    // The folder is created and its markers written on each call, even one that only asks for the
    // length.
    std::filesystem::create_directories(linuxFolder, error);
    platform::WriteShellMarkers(linuxFolder);
    std::string folder;
    platform::LinuxToDosName(linuxFolder, folder);
    // A missing or short buffer is left untouched and the result is the size needed, including the
    // zero; on success the zero is not counted.
    if (!buffer || size <= folder.size()) return static_cast<UINT>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<UINT>(folder.size());
}
