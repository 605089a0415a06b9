/*
 * Walks a folder tree and stops at the first hit, testing the files of a folder before it enters
 * the subfolders. The recursion shares one Search record, so a resume entry met at one depth turns
 * testing on for the rest of the walk. The codes 0, -1 and -2 pass up through the levels, and on a
 * hit each level copies the path of the hit's folder into its own folder buffer for the level
 * above.
 */
#include "editor/matching_file_search.h"

#include "base/file_search.h"
#include "base/paths.h"
#include "base/strings.h"
#include "base/user_abort.h"
#include "engine/app_settings.h"
#include "engine/error_messages.h"
#include "engine/palette.h"
#include "toolkit/text_button.h"
#include "toolkit/window_registry.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// folder\\name into out; the inputs stay as they are.
bool Joined(const char* folder, const char* name, char* out) {
    return JoinPathCopy(folder, name, out) == 0;
}

void Lower(char* text) {
    CharLowerBuffA(text, static_cast<DWORD>(std::strlen(text)));
}

// Only the copy of haystack is lowered; the needle must already be in lower case.
bool Contains(const char* haystack, const char* lowerNeedle) {
    char copy[260];
    CopyString(copy, haystack, 259);
    Lower(copy);
    return std::strstr(copy, lowerNeedle) != nullptr;
}

void ShowStatus(HWND status, const char* text) {
    if (!status) return;
    if (auto* button = dynamic_cast<XLibTButton*>(FindWindowObject(status)))
        button->SetText(text);
    else
        SetWindowTextA(status, text);
}

struct Search {
    HWND owner;
    HWND status;
    const char* text; // lower case
    // The caller's buffer; emptying it turns skipping into testing.
    char* resume;
};

// The resume entry is met by this file: by its name, or by its full path when it holds one.
bool MeetsResume(const Search& s, const char* folder, const char* fileName) {
    if (!std::strchr(s.resume, '\\')) return strcasecmp(s.resume, fileName) == 0;
    char path[260];
    return Joined(folder, fileName, path) && strcasecmp(s.resume, path) == 0;
}

// The name is tried first, so a description is read only for a QEK file whose name does not match.
bool IsHit(const Search& s, const char* folder, const char* fileName) {
    if (Contains(fileName, s.text)) return true;
    if (GetFileType(fileName) != kFileTypeQek) return false;
    char desc1[64] = {}, desc2[64] = {};
    if (ReadFileDescription(folder, fileName, desc1, desc2) != 0) return false;
    return Contains(desc1, s.text) || Contains(desc2, s.text);
}

int SearchFolder(Search& s, char* folder, char* name, std::int16_t* position) {
    Lower(folder);
    name[0] = '\0';
    *position = 0;
    if (!s.resume[0] && s.owner) SetWindowTextA(s.owner, folder);
    if (CheckUserAbort()) return -2;
    char pattern[270];
    std::snprintf(pattern, sizeof pattern, "%s\\*.*", folder);
    FoundFileInfo info;
    std::int16_t index = 0;
    for (std::int16_t first = 1; FindFileEntry(pattern, &info, first) == 0; first = 0) {
        // Folders are counted too, so a hit's position is its place among all entries of the walk.
        ++index;
        if (info.isFolder) continue;
        if (s.resume[0]) {
            // The file met here is itself passed over; testing starts with the entry after it.
            if (MeetsResume(s, folder, info.name)) s.resume[0] = '\0';
        } else {
            char shown[260];
            CopyString(shown, info.name, 259);
            if (char* dot = std::strchr(shown, '.')) *dot = '\0';
            ShowStatus(s.status, shown);
            if (IsHit(s, folder, info.name)) {
                *position = index;
                CopyString(name, info.name, 259);
                return 0;
            }
        }
        if (CheckUserAbort()) return -2;
    }
    // The walk can be open only once at a time: after each subfolder the walk of this folder
    // starts again and passes over the entries already done.
    std::int16_t done = 0;
    // With subfolders at entries 2 and 5, the first pass enters 2 and sets done to 2, the second
    // skips to 5, and the third finds nothing new, leaves again false and ends the loop.
    for (bool again = true; again;) {
        again = false;
        index = 0;
        for (std::int16_t first = 1; FindFileEntry(pattern, &info, first) == 0; first = 0) {
            ++index;
            // The dot test keeps . and .. from sending the recursion round in circles; other
            // folders whose names start with a dot are passed over with them.
            if (index <= done || !info.isFolder || info.name[0] == '.') continue;
            done = index;
            char sub[260];
            if (!Joined(folder, info.name, sub)) continue;
            const int result = SearchFolder(s, sub, name, position);
            if (result == -2) return -2;
            if (result == 0) {
                CopyString(folder, sub, 259);
                return 0;
            }
            if (CheckUserAbort()) return -2;
            again = true;
            break;
        }
    }
    return -1;
}

} // namespace

int FindMatchingFile(HWND owner, char* folder, char* name, std::int16_t* position, const char* text,
                     HWND status, char* resume) {
    if (!owner || !folder || !name || !position || !text || !text[0] || !resume) return -1;
    char lowerText[64];
    CopyString(lowerText, text, 63);
    Lower(lowerText);
    Search search{owner, status, lowerText, resume};
    char working[260];
    // SearchFolder changes its folder argument even without a hit, so it works on a copy and the
    // caller's folder is replaced only on result 0.
    CopyString(working, folder, 259);
    const int result = SearchFolder(search, working, name, position);
    if (result == 0) CopyString(folder, working, 259);
    return result;
}
