/*
 * Keeps the recent list free of gaps by shifting entries. An addition first closes the hole left
 * by a matching entry, then moves the rest down and writes the new pair at index 0.
 */
#include "editor/recent_files.h"

#include "base/strings.h"
#include "platform/win32.h"

namespace {

void CopyEntry(AppSettings* s, int to, int from) {
    CopyString(s->recentPaths[to], s->recentPaths[from], 259);
    CopyString(s->recentNames[to], s->recentNames[from], 259);
}

} // namespace

void AddRecentEntry(AppSettings* s, const char* folder, const char* name) {
    if (!folder || !name || !folder[0] || !name[0]) return;
    // Copies first: the caller may pass an entry of the list itself.
    char newFolder[260];
    char newName[260];
    CopyString(newFolder, folder, 259);
    CopyString(newName, name, 259);
    for (int i = 0; i < kRecentFiles; ++i) {
        if (lstrcmpiA(s->recentPaths[i], newFolder) != 0 ||
            lstrcmpiA(s->recentNames[i], newName) != 0)
            continue;
        // A match at 2 moves entries 3 and 4 up and empties slot 4, so the shift below drops only
        // that empty slot.
        for (int j = i; j + 1 < kRecentFiles; ++j) CopyEntry(s, j, j + 1);
        s->recentPaths[kRecentFiles - 1][0] = '\0';
        s->recentNames[kRecentFiles - 1][0] = '\0';
        break;
    }
    // Runs from the end so that an entry is copied before its slot is overwritten.
    for (int j = kRecentFiles - 1; j > 0; --j) CopyEntry(s, j, j - 1);
    CopyString(s->recentPaths[0], newFolder, 259);
    CopyString(s->recentNames[0], newName, 259);
}

bool HasRecentEntry(const AppSettings* s, int i) {
    return i >= 0 && i < kRecentFiles && s->recentPaths[i][0] != '\0' &&
           s->recentNames[i][0] != '\0';
}
