#include "editor/file_choice_seam.h"

FileChoiceSeam* GetFileChoiceSeam() {
    static FileChoiceSeam seam{};
    return &seam;
}

int ChooseFileHook(HWND owner, const char* caption, std::uint32_t flags, char* folder, char* name,
                   char* desc1, char* desc2) {
    const FileChoiceSeam* seam = GetFileChoiceSeam();
    return seam->chooseFile ? seam->chooseFile(owner, caption, flags, folder, name, desc1, desc2)
                            : -1;
}
