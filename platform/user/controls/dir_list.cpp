/*
 * Fills list and combo boxes with the files, folders and drives that match a path pattern, and
 * does the dialog calls on top of that. A dialog call splits its path into folder and pattern,
 * makes the folder current, and then sends the bare pattern to the control as LB_DIR or CB_DIR.
 * The order matters, because the pattern is searched relative to the current directory. The static
 * control shows the resulting directory last.
 */
#include "platform/user/controls/dir_list.h"

#include "platform/kernel/dos_namespace.h"
#include "platform/kernel/text_encoding.h"

#include <cstring>
#include <string>

namespace platform {
namespace {

constexpr DWORD kSpecialFiles = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
constexpr DWORD kFileKinds = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// The DDL_* bits for file kinds have the same values as the file attributes, so the two can be
// masked against each other directly. Folders are decided first and skip the tests for hidden and
// system files.
bool Listed(const WIN32_FIND_DATAA& f, UINT attributes) {
    DWORD a = f.dwFileAttributes;
    if (a & FILE_ATTRIBUTE_DIRECTORY)
        return (attributes & DDL_DIRECTORY) && std::strcmp(f.cFileName, ".") != 0;
    // A hidden or system file needs its own bit: one that is both is left out when just DDL_HIDDEN
    // is given.
    if (a & kSpecialFiles & ~attributes) return false;
    if (attributes & DDL_EXCLUSIVE) return (a & attributes & kFileKinds) != 0;
    return true;
}

bool HasWildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

bool IsFolder(const std::string& name) {
    WIN32_FIND_DATAA f;
    HANDLE find = FindFirstFileA(name.c_str(), &f);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(Cp1252ToLower(static_cast<unsigned char>(c)));
    return s;
}

int FillDialogList(HWND dialog, LPSTR pathSpec, int controlId, int staticId, UINT attributes,
                   UINT resetMessage, UINT dirMessage) {
    std::string spec = (pathSpec && *pathSpec) ? pathSpec : "*.*";
    // "C:\docs\*.txt" becomes folder "C:\docs" and pattern "*.txt"; a bare "*.txt" leaves the
    // folder empty and the current directory as it is.
    std::string folder, pattern = spec;
    if (!HasWildcard(spec) && IsFolder(spec)) {
        folder = spec;
        pattern = "*.*";
    } else {
        size_t cut = spec.find_last_of("\\:");
        if (cut != std::string::npos) {
            folder = spec.substr(0, cut + 1);
            pattern = spec.substr(cut + 1);
            // "C:\x\*.*" changes to "C:\x"; "C:\*.*" and "C:*.*" keep their root or drive.
            if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':')
                folder.pop_back();
            if (pattern.empty()) pattern = "*.*";
        }
    }
    // On failure the caller's buffer and both controls are still untouched.
    if (!folder.empty() && !SetCurrentDirectoryA(folder.c_str())) return FALSE;
    // The pattern goes back without its folder: never longer than what the caller gave.
    if (pathSpec && *pathSpec) std::memcpy(pathSpec, pattern.c_str(), pattern.size() + 1);
    if (controlId != 0) {
        HWND control = GetDlgItem(dialog, controlId);
        if (control == nullptr) return FALSE;
        SendMessageA(control, resetMessage, 0, 0);
        SendMessageA(control, dirMessage, attributes, reinterpret_cast<LPARAM>(pattern.c_str()));
    }
    if (staticId != 0) {
        char current[MAX_PATH] = {0};
        GetCurrentDirectoryA(sizeof current, current);
        SetDlgItemTextA(dialog, staticId, Lower(current).c_str());
    }
    return TRUE;
}

} // namespace

LRESULT FillDirectoryList(HWND control, UINT addMessage, UINT attributes, const char* spec) {
    LRESULT last = LB_ERR;
    auto add = [&](const std::string& entry) {
        LRESULT index =
            SendMessageA(control, addMessage, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        if (index >= 0) last = index;
    };
    // With DDL_EXCLUSIVE and just DDL_DRIVES there is nothing to search for, so the file search is
    // skipped.
    bool files = !(attributes & DDL_EXCLUSIVE) || (attributes & (kFileKinds | DDL_DIRECTORY));
    if (files && spec && *spec) {
        WIN32_FIND_DATAA f;
        HANDLE find = FindFirstFileA(spec, &f);
        if (find != INVALID_HANDLE_VALUE) {
            // The continue below goes to the loop condition, so a skipped entry still moves the
            // search on. The condition also ends the loop if the control is destroyed while
            // entries are added.
            do {
                if (!Listed(f, attributes)) continue;
                if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    add("[" + std::string(f.cFileName) + "]");
                else
                    add(f.cFileName);
            } while (FindNextFileA(find, &f) && IsWindow(control));
            FindClose(find);
        }
    }
    // Drives count from 1, so drive 3 gives 'a' + 2 and the entry "[-c-]".
    if (attributes & DDL_DRIVES)
        for (int drive = 1; drive <= 26; ++drive)
            if (IsDriveMapped(drive))
                add(std::string("[-") + static_cast<char>('a' + drive - 1) + "-]");
    return last;
}

} // namespace platform

using namespace platform;

int DlgDirListA(HWND dialog, LPSTR pathSpec, int listBoxId, int staticPathId, UINT fileType) {
    return FillDialogList(dialog, pathSpec, listBoxId, staticPathId, fileType, LB_RESETCONTENT,
                          LB_DIR);
}

int DlgDirListComboBoxA(HWND dialog, LPSTR pathSpec, int comboBoxId, int staticPathId,
                        UINT fileType) {
    return FillDialogList(dialog, pathSpec, comboBoxId, staticPathId, fileType, CB_RESETCONTENT,
                          CB_DIR);
}
