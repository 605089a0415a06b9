/*
 * Holds a table of 26 drives, each with a Linux root and its own current folder, and translates
 * names through it in both directions. A DOS name is first made full and tidied as text, then
 * walked component by component from the drive's root, matching each one against what is on disk.
 * The reverse direction picks the mapped root that encloses a Linux path most closely. The table
 * is one shared state, filled on first use from the environment and the process's folder; the
 * directory calls at the end update it and then move the process's folder along.
 */
#include "platform/kernel/dos_namespace.h"

#include "platform/include/win32_kernel.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/text_encoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

struct DriveState {
    std::string root;          // Linux folder, "/" or without a trailing slash; empty = unmapped
    std::string currentFolder; // components below the root, "" or "\a\b"
};

struct Namespace {
    bool ready = false;
    std::array<DriveState, 26> drives;
    // Drive numbers count from 1 while the array counts from 0, hence the "drive - 1" at each
    // index; 3 is C:.
    int currentDrive = 3;
};

Namespace& State() {
    static Namespace ns;
    return ns;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsInvalidNameChar(unsigned char c) {
    return c < 32 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' ||
           c == '*';
}

// Works on the text alone: links are not resolved and the path need not exist. "/a/./b/../c"
// becomes "/a/c", and a ".." at the top is dropped. The result has no trailing slash, except that
// the root itself is "/".
std::string LexicalLinuxPath(std::string_view path) {
    std::string base;
    if (path.empty() || path[0] != '/') {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) base = buffer;
        base += '/';
    }
    base += path;
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < base.size()) {
        std::size_t j = base.find('/', i);
        if (j == std::string::npos) j = base.size();
        std::string part = base.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

void ReadDriveSetting(Namespace& ns) {
    for (DriveState& d : ns.drives) d = DriveState{};
    // C: is set before the environment is looked at, and the loop below skips the letter C, so the
    // setting cannot remap it.
    ns.drives[2].root = "/";
    const char* setting = std::getenv("TESSALYNE_DRIVES");
    if (!setting) return;
    std::string_view rest(setting);
    while (!rest.empty()) {
        std::size_t end = rest.find(';');
        std::string_view item = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Three characters are the least an entry can have: the letter, '=' and one character of
        // folder. Entries that fail a check are skipped without affecting the rest.
        if (item.size() < 3 || item[1] != '=') continue;
        unsigned char letter = Cp1252ToUpper(static_cast<unsigned char>(item[0]));
        if (letter < 'A' || letter > 'Z' || letter == 'C') continue;
        std::string folder(item.substr(2));
        struct stat st {};
        if (folder.empty() || folder[0] != '/' || stat(folder.c_str(), &st) != 0 ||
            !S_ISDIR(st.st_mode))
            continue;
        // The tidied form matters because LinuxToDosName compares roots as prefixes and would miss
        // one ending in a slash. When a letter is listed twice, the later valid entry wins.
        ns.drives[letter - 'A'].root = LexicalLinuxPath(folder);
    }
}

void Initialise(Namespace& ns) {
    ReadDriveSetting(ns);
    // Must be set before LinuxToDosName is called below: that function goes through Ready(), which
    // would otherwise start Initialise again without end.
    ns.ready = true;
    ns.currentDrive = 3;
    char buffer[4096];
    std::string dos;
    // If the process's folder cannot be read or has no exact DOS name, the current drive stays C:
    // at its root.
    if (getcwd(buffer, sizeof buffer) && LinuxToDosName(buffer, dos)) {
        ns.currentDrive = Cp1252ToUpper(static_cast<unsigned char>(dos[0])) - 'A' + 1;
        // A root such as "C:\" has three characters and is stored as empty; "C:\home" is stored as
        // "\home".
        ns.drives[ns.currentDrive - 1].currentFolder = dos.size() > 3 ? dos.substr(2) : "";
    }
}

Namespace& Ready() {
    Namespace& ns = State();
    if (!ns.ready) Initialise(ns);
    return ns;
}

// Splits the part of a DOS name after its drive into components, applying "." and "..".
bool AddComponents(std::string_view text, std::vector<std::string>& parts) {
    std::size_t i = 0;
    while (i <= text.size()) {
        std::size_t j = i;
        while (j < text.size() && !IsSeparator(text[j])) ++j;
        std::string part(text.substr(i, j - i));
        // A ".." with nothing left to remove is ignored, so a name cannot climb above its drive's
        // root.
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            // Windows drops trailing dots and blanks of a name component.
            while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
            for (char c : part) {
                if (IsInvalidNameChar(static_cast<unsigned char>(c))) {
                    SetLastError(ERROR_INVALID_NAME);
                    return false;
                }
            }
            // A component made up of dots alone, such as "...", is empty after trimming and
            // vanishes from the path.
            if (!part.empty()) parts.push_back(part);
        }
        i = j + 1;
    }
    return true;
}

// Splits a name into a drive number and the components below its root. On failure the last error
// is set, and parts may already hold some components.
bool ParseFullName(std::string_view name, int& drive, std::vector<std::string>& parts) {
    Namespace& ns = Ready();
    drive = ns.currentDrive;
    std::string_view rest = name;
    if (rest.size() >= 2 && rest[1] == ':') {
        unsigned char letter = Cp1252ToUpper(static_cast<unsigned char>(rest[0]));
        if (letter < 'A' || letter > 'Z') {
            SetLastError(ERROR_INVALID_NAME);
            return false;
        }
        drive = letter - 'A' + 1;
        rest = rest.substr(2);
    } else if (rest.size() >= 2 && IsSeparator(rest[0]) && IsSeparator(rest[1])) {
        SetLastError(ERROR_BAD_PATHNAME); // network names have no place in this namespace
        return false;
    }
    if (ns.drives[drive - 1].root.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    parts.clear();
    // Without a leading separator the name is relative to the chosen drive's folder, even when
    // that is not the current drive. With "\a\b" current on D:, "D:..\c" gives the components a
    // and c, while "D:\c" gives just c.
    if (rest.empty() || !IsSeparator(rest[0])) {
        if (!AddComponents(ns.drives[drive - 1].currentFolder, parts)) return false;
    }
    return AddComponents(rest, parts);
}

} // namespace

void ResetDosNamespace() {
    Initialise(State());
}

bool IsDriveMapped(int drive) {
    // The range test comes first because the number is used as an array index.
    return drive >= 1 && drive <= 26 && !Ready().drives[drive - 1].root.empty();
}

int GetCurrentDriveNumber() {
    return Ready().currentDrive;
}

bool SetCurrentDriveNumber(int drive) {
    if (!IsDriveMapped(drive)) return false;
    // Changes the namespace alone; _chdrive is what also moves the process's folder.
    Ready().currentDrive = drive;
    return true;
}

std::string GetDriveCurrentFolder(int drive) {
    if (!IsDriveMapped(drive)) return std::string();
    std::string out(1, static_cast<char>('A' + drive - 1));
    out += ':';
    const std::string& folder = Ready().drives[drive - 1].currentFolder;
    out += folder.empty() ? "\\" : folder;
    return out;
}

bool GetFullDosName(std::string_view name, std::string& fullName) {
    fullName.clear();
    if (name.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    int drive = 0;
    std::vector<std::string> parts;
    if (!ParseFullName(name, drive, parts)) return false;
    std::string out(1, static_cast<char>('A' + drive - 1));
    out += ':';
    for (const std::string& part : parts) out += "\\" + part;
    // With components present the loop has written the separators; a root needs its backslash
    // added, or "C:" would mean the current folder.
    if (parts.empty()) out += '\\';
    // Uses >= because MAX_PATH has to leave room for the terminating null.
    if (out.size() >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    fullName = out;
    return true;
}

std::string FindEntryNoCase(const std::string& linuxFolder, std::string_view name) {
    std::string given = Cp1252ToUtf8(name);
    std::string probe = linuxFolder == "/" ? "/" + given : linuxFolder + "/" + given;
    struct stat st {};
    // An exact spelling wins without reading the folder. lstat makes a link count as an entry even
    // if its target is missing.
    if (lstat(probe.c_str(), &st) == 0) return given;
    DIR* dir = opendir(linuxFolder.c_str());
    if (!dir) return given;
    std::string best;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        bool exact = false;
        std::string local = Utf8ToCp1252(entry->d_name, &exact);
        // Entries with characters outside Windows-1252 are skipped, since their converted form
        // holds substitutes and could match a different name.
        if (!exact || !Cp1252EqualNoCase(local, name)) continue;
        // Keeping the smallest name in byte order makes the choice independent of the order in
        // which readdir lists the folder.
        if (!found || std::strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
        found = true;
    }
    closedir(dir);
    return found ? best : given;
}

bool DosNameToLinux(std::string_view name, std::string& linuxPath) {
    linuxPath.clear();
    std::string full;
    // Making the name full first applies the current folder, the ".." steps and the length limit
    // before the disk is consulted.
    if (!GetFullDosName(name, full)) return false;
    int drive = Cp1252ToUpper(static_cast<unsigned char>(full[0])) - 'A' + 1;
    std::vector<std::string> parts;
    if (!AddComponents(std::string_view(full).substr(2), parts)) return false;
    std::string path = Ready().drives[drive - 1].root;
    // Each spelling found becomes part of the folder searched next. With /home/anna on disk,
    // "C:\HOME\Anna" goes from "/" to "/home" to "/home/anna". Below a missing component nothing
    // can be found, so the remaining ones keep their given spelling.
    for (const std::string& part : parts) {
        std::string entry = FindEntryNoCase(path, part);
        path = path == "/" ? "/" + entry : path + "/" + entry;
    }
    linuxPath = path;
    return true;
}

bool LinuxToDosName(std::string_view linuxPath, std::string& dosName) {
    dosName.clear();
    std::string path = LexicalLinuxPath(linuxPath);
    Namespace& ns = Ready();
    // C: is the fallback, and 1 is the length of its root "/", so an enclosing root on another
    // drive is longer and wins.
    int bestDrive = 3;
    std::size_t bestLength = 1;
    for (int d = 0; d < 26; ++d) {
        const std::string& root = ns.drives[d].root;
        if (root.empty() || root == "/") continue;
        // The character after the prefix has to be a slash or the end, so a drive at "/mnt/data"
        // does not claim "/mnt/database".
        if (path.compare(0, root.size(), root) == 0 &&
            (path.size() == root.size() || path[root.size()] == '/') && root.size() > bestLength) {
            bestDrive = d + 1;
            bestLength = root.size();
        }
    }
    // For the root "/mnt/data", 9 characters, the rest starts at 10, past the slash. When the path
    // is the root itself, min holds the start at 9, because substr throws for a start beyond the
    // end.
    std::string rest = path.substr(std::min(path.size(), bestLength + (bestLength == 1 ? 0 : 1)));
    bool exact = false;
    std::string local = Utf8ToCp1252(rest, &exact);
    for (char& c : local) {
        if (c == '/') c = '\\';
    }
    dosName = std::string(1, static_cast<char>('A' + bestDrive - 1)) + ":\\" + local;
    if (dosName.size() >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    // dosName stays filled in after an inexact conversion, so callers must go by the return value
    // and not by whether the string is empty.
    if (!exact) SetLastError(ERROR_INVALID_NAME);
    return exact;
}

bool ConvertCommandLine(int argc, char** argv, std::string& commandLine) {
    commandLine.clear();
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i] || !*argv[i]) continue;
        std::string dos;
        if (!LinuxToDosName(argv[i], dos)) return false;
        if (!line.empty()) line += ' ';
        line += dos;
    }
    // The line is built in a local string, so commandLine is still empty on this and the earlier
    // failure.
    if (line.size() > 255) return false;
    commandLine = line;
    return true;
}

} // namespace platform

using namespace platform;

namespace {

// The namespace keeps its own current folders; the process's folder follows them when it can, so
// that libraries given relative names see the same folder.
void FollowInProcess(const std::string& linuxPath) {
    // A failure is ignored because the namespace's own record of the folder is what DOS names are
    // resolved against.
    if (chdir(linuxPath.c_str()) != 0) return;
}

} // namespace

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
    std::string folder = GetDriveCurrentFolder(GetCurrentDriveNumber());
    // The two results count differently: a missing or short buffer yields the size needed
    // including the null, 4 for "C:\", while success yields the length without it, 3.
    if (!buffer || bufferLength <= folder.size()) return static_cast<DWORD>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<DWORD>(folder.size());
}

BOOL SetCurrentDirectoryA(LPCSTR pathName) {
    if (!pathName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string_view name(pathName);
    std::string full;
    if (name.size() == 2 && name[1] == ':') {
        // A drive alone returns to that drive's own current folder.
        int drive = Cp1252ToUpper(static_cast<unsigned char>(name[0])) - 'A' + 1;
        // A character that is not a letter is caught here as well: "1:" gives -15, which is
        // outside 1 to 26.
        if (!IsDriveMapped(drive)) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return FALSE;
        }
        full = GetDriveCurrentFolder(drive);
    } else if (!GetFullDosName(name, full)) {
        return FALSE;
    }
    std::string linuxPath;
    // The folder is resolved and checked completely before the namespace is changed, so a failed
    // call leaves the current drive and folder as they were.
    if (!DosNameToLinux(full, linuxPath)) return FALSE;
    struct stat st {};
    if (stat(linuxPath.c_str(), &st) != 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : Win32ErrorFromErrno(errno));
        return FALSE;
    }
    if (!S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    int drive = Cp1252ToUpper(static_cast<unsigned char>(full[0])) - 'A' + 1;
    Namespace& ns = Ready();
    // Keep the folder as the file system spells it, found case-blind.
    const std::string& root = ns.drives[drive - 1].root;
    // With the root "/mnt/data", "/mnt/data/Music" leaves "/Music", stored as "\Music". The root
    // of such a drive leaves an empty string, but on C: it leaves "/", which is why a lone
    // backslash is turned into an empty string below.
    std::string below = root == "/" ? linuxPath : linuxPath.substr(root.size());
    std::string local = Utf8ToCp1252(below);
    for (char& c : local) {
        if (c == '/') c = '\\';
    }
    ns.drives[drive - 1].currentFolder = local == "\\" ? std::string() : local;
    ns.currentDrive = drive;
    FollowInProcess(linuxPath);
    return TRUE;
}

int _chdir(const char* dirName) {
    return SetCurrentDirectoryA(dirName) ? 0 : -1;
}

int _chdrive(int drive) {
    if (!SetCurrentDriveNumber(drive)) return -1;
    std::string linuxPath;
    // The drive change stands even when its folder no longer resolves; the process's folder then
    // stays where it was.
    if (DosNameToLinux(GetDriveCurrentFolder(drive), linuxPath)) FollowInProcess(linuxPath);
    return 0;
}

int _getdrive() {
    return GetCurrentDriveNumber();
}
