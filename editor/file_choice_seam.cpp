/*
 * Sends a file choice to the function in one static table, or runs the file browser while that
 * entry is null.
 */
#include "editor/file_choice_seam.h"

#include "editor/file_browser.h"

#include <cstdio>

FileChoiceSeam* GetFileChoiceSeam() {
    static FileChoiceSeam seam{};
    return &seam;
}

int ChooseFileHook(HWND owner, const char* caption, std::uint32_t flags, char* folder, char* name,
                   char* desc1, char* desc2) {
    const FileChoiceSeam* seam = GetFileChoiceSeam();
    if (seam->chooseFile)
        return seam->chooseFile(owner, caption, flags, folder, name, desc1, desc2);
    FileBrowserData data{};
    if (desc1) std::snprintf(data.desc1, sizeof data.desc1, "%s", desc1);
    if (desc2) std::snprintf(data.desc2, sizeof data.desc2, "%s", desc2);
    // A negative result returns before the copies back, so a cancel leaves both descriptions as
    // the caller passed them.
    if (RunFileBrowser(owner, folder, name, caption, flags, &data) < 0) return -1;
    if (desc1) std::snprintf(desc1, sizeof data.desc1, "%s", data.desc1);
    if (desc2) std::snprintf(desc2, sizeof data.desc2, "%s", data.desc2);
    return 0;
}
