/*
 * Turns a ShellExecuteA request into an xdg-open run: the DOS name is made full, swapped for the
 * parameter when it names the editor marker, mapped to a Linux path, checked for existence and
 * read access, and handed to StartDetachedProgram as an argument vector. WriteShellMarkers looks
 * for xdg-open with the same FindProgram call, so the marker is only written where an opener was
 * found. The launch setting and the last command share one function-local state.
 */
#include "platform/kernel/shell_execute.h"

#include "platform/include/win32_kernel.h"
#include "platform/include/win32_shell.h"
#include "platform/kernel/dos_namespace.h"
#include "platform/kernel/shell_process.h"
#include "platform/kernel/text_encoding.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kEditorMarker = "NOTEPAD.EXE";

struct ShellState {
    std::optional<bool> launching; // unset: follow the back end
    std::vector<std::string> last;
};

ShellState& State() {
    static ShellState state;
    return state;
}

bool Launching() {
    if (State().launching) return *State().launching;
    const char* backend = std::getenv("TESSALYNE_BACKEND");
    return !(backend && std::strcmp(backend, "headless") == 0);
}

// Win32 callers read this handle as a number: above 32 means success, which is why ShellExecuteA
// answers 42 when all went well and an SE_ERR_ code otherwise.
HINSTANCE Result(int code) {
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(code));
}

// The full DOS name of name, taken relative to folder when it is relative.
bool FullName(const char* name, const char* folder, std::string& full) {
    std::string n = name;
    // A drive colon in second place or a leading slash makes a name skip the folder: README.TXT in
    // C:\DOCS becomes C:\DOCS\README.TXT, while \README.TXT goes to GetFullDosName unchanged.
    bool relative = !(n.size() >= 2 && n[1] == ':') && !n.empty() && n[0] != '\\' && n[0] != '/';
    if (relative && folder && *folder) {
        n = std::string(folder) + (std::string(folder).back() == '\\' ? "" : "\\") + n;
    }
    return GetFullDosName(n, full);
}

bool IsEditorMarker(const std::string& fullName) {
    char folder[MAX_PATH];
    UINT n = GetWindowsDirectoryA(folder, sizeof folder);
    // By Win32's convention a result as large as the buffer is the size needed, so folder would
    // hold no usable name.
    if (n == 0 || n >= sizeof folder) return false;
    std::string marker = std::string(folder) + "\\" + kEditorMarker;
    return Cp1252EqualNoCase(fullName, marker);
}

} // namespace

void WriteShellMarkers(const std::string& windowsFolder) {
    if (FindProgram("xdg-open").empty()) return;
    std::string path = windowsFolder + "/" + kEditorMarker;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return;
    std::ofstream out(path, std::ios::binary);
    out << "Files are opened with xdg-open.\r\n";
}

void SetShellLaunching(bool on) {
    State().launching = on;
}

std::vector<std::string> LastShellCommand() {
    return State().last;
}

} // namespace platform

using namespace platform;

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT) {
    if (operation && *operation && !Cp1252EqualNoCase(operation, "open"))
        return Result(SE_ERR_NOASSOC);
    if (!file || !*file) return Result(SE_ERR_FNF);
    std::string full;
    if (!FullName(file, directory, full)) return Result(SE_ERR_FNF);
    if (IsEditorMarker(full)) {
        // The text editor: the document to open is its parameter.
        if (!parameters || !*parameters || !FullName(parameters, directory, full))
            return Result(SE_ERR_FNF);
    }
    std::string path;
    struct stat st {};
    if (!DosNameToLinux(full, path) || stat(path.c_str(), &st) != 0) return Result(SE_ERR_FNF);
    if (access(path.c_str(), R_OK) != 0) return Result(SE_ERR_ACCESSDENIED);
    std::string opener = FindProgram("xdg-open");
    if (opener.empty()) return Result(SE_ERR_NOASSOC);
    // The path is absolute, so xdg-open never takes it for an option.
    State().last = {opener, path};
    if (Launching() && !StartDetachedProgram(State().last)) return Result(SE_ERR_NOASSOC);
    return Result(42);
}
