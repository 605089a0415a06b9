/*
 * Lets the user pick a drive, a folder and a name, and copies the file while the dialog is
 * closing. The process's current folder is the working state: a click in either list changes it,
 * and Fill reads it back into the caller's folder buffer and rebuilds both lists. Edits of the
 * name go straight into the caller's name buffer. CanClose tests the resulting path, asks, and
 * copies; a failure there keeps the dialog open for another try.
 */
#include "editor/file_copy_dialog.h"

#include "base/disk_files.h"
#include "base/file_search.h"
#include "base/paths.h"
#include "base/strings.h"
#include "editor/dialog_support.h"
#include "editor/file_browser.h"
#include "engine/app_settings.h"
#include "engine/error_messages.h"
#include "toolkit/dialog.h"
#include "toolkit/edit_box.h"
#include "toolkit/list_box.h"
#include "toolkit/window_registry.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// folder\\name into out; the inputs stay as they are.
bool Joined(const char* folder, const char* name, char* out) {
    return JoinPathCopy(folder, name, out) == 0;
}

// Bytes that must be free beyond the file's size: a source of 10000 bytes needs 14096.
constexpr std::int64_t kCopyRoomToSpare = 4096;

// FindFirstFileA also matches folders, so a folder with the target's name counts as existing.
bool Exists(const char* path) {
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

class FileCopyDialog : public XLibDialog {
public:
    FileCopyDialog(WindowBase* owner, const char* source, char* targetFolder, char* targetName,
                   std::int64_t sourceSize)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1), folder_(targetFolder), name_(targetName),
          size_(sourceSize) {
        CopyString(source_, source, 259);
        LoadDialogTexts(texts_, 60);
        AddDialogLabel(this, texts_[1], 16, 16, 40, 24);
        AddDialogLabel(this, texts_[2], 16, 56, 40, 24);
        sourceLine_ = new XLibTButton(this, source_, kCopySourceLine, 64, 16, 400, 24,
                                      kTButtonSunken | kTButtonLeft, 0, 0, 0);
        drives_ = new ListBox(this, "", kCopyDrives, 64, 56, 80, 120, LBS_NOTIFY, 0);
        folders_ = new ListBox(this, "", kCopyFolders, 152, 56, 120, 120, LBS_NOTIFY | LBS_SORT, 0);
        nameEdit_ = new EditBox(this, "", kCopyName, 280, 56, 184, 24, 260, false, 0);
        targetLine_ = new XLibTButton(this, "", kCopyTargetLine, 64, 192, 400, 24,
                                      kTButtonSunken | kTButtonLeft, 0, 0, 0);
        AddReservedButton(this, IdHints, 280, 232);
        AddReservedButton(this, IdOk, 320, 232);
        AddReservedButton(this, IdCancel, 400, 232);
    }

    void OnCreated() override {
        SetDialogClientSize(hwnd, 480, 272);
        char title[400];
        std::snprintf(title, sizeof title, "%s [%s]", texts_[0], name_);
        SetWindowTextA(hwnd, title);
        AddControlFrame(nameEdit_);
        sourceLine_->SetHint(texts_[3]);
        targetLine_->SetHint(texts_[4]);
        // Setting the text sends EN_CHANGE; without the flag TakeName would run and show a target
        // before Fill has read the folder.
        filling_ = true;
        nameEdit_->SetText(name_);
        filling_ = false;
        Fill();
    }

    LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) override {
        // WM_SETCURSOR carries the window under the pointer in wParam and the mouse message in the
        // high word of lParam.
        if (message == WM_SETCURSOR && HIWORD(lParam) == WM_MOUSEMOVE) {
            const HWND over = reinterpret_cast<HWND>(wParam);
            const char* hint = over == drives_->hwnd     ? texts_[5]
                               : over == folders_->hwnd  ? texts_[6]
                               : over == nameEdit_->hwnd ? texts_[7]
                                                         : nullptr;
            ShowHint(hint ? FindWindowObject(over) : nullptr, hint);
            return 0;
        }
        if (message != WM_COMMAND || filling_) return 0;
        const int code = HIWORD(wParam);
        switch (LOWORD(wParam)) {
        case kCopyDrives:
            if (code == LBN_SELCHANGE) ChangeDrive();
            break;
        case kCopyFolders:
            if (code == LBN_SELCHANGE) ChangeFolder();
            break;
        case kCopyName:
            if (code == EN_CHANGE) TakeName();
            break;
        default:
            break;
        }
        return 0;
    }

    int CanClose() override {
        // Only OK goes through the checks; another status closes without a copy. Below, 0 keeps
        // the dialog open.
        if (status != StatusOk) return 1;
        char target[260];
        if (!name_[0] || !Joined(folder_, name_, target)) return 0;
        if (static_cast<std::int64_t>(GetDriveFreeSpace(0)) < size_ + kCopyRoomToSpare) {
            ShowError(texts_[11], kErrorTextOnly);
            return 0;
        }
        // Windows paths ignore letter case, so C:\A.TXT and c:\a.txt must count as one file.
        if (strcasecmp(source_, target) == 0) {
            ShowError(texts_[12], kErrorTextOnly);
            return 0;
        }
        char question[800];
        std::snprintf(question, sizeof question, "%s\n    %s\nto\n    %s", texts_[10], source_,
                      target);
        if (AskYesNoCancel(question) != 0) return 0;
        if (Exists(target)) {
            std::snprintf(question, sizeof question, "%s\n\n%s", name_, texts_[13]);
            if (AskYesNoCancel(question) != 0) return 0;
        }
        // The copy itself refuses an unreadable source and the same file reached another way.
        if (CopyDiskFile(source_, target) != 0) {
            ShowError(target, ErrorWrite);
            return 0;
        }
        return 1;
    }

private:
    // Rebuilds everything from the process's current folder, so callers change that folder first.
    // filling_ stays set meanwhile, which keeps HandleMessage from acting on notifications raised
    // by the filling.
    void Fill() {
        filling_ = true;
        GetCurrentFolder(folder_);
        NormalizeBrowserFolder(folder_);
        char pattern[270] = "*.*";
        DlgDirListA(hwnd, pattern, kCopyDrives, 0, DDL_DRIVES | DDL_EXCLUSIVE);
        // Drives are listed as [-c-]. Folder C:\WORK gives C | 0x20 = c and the prefix [-c, which
        // LB_FINDSTRING looks for from the top because the start index is -1.
        char entry[8] = "[-";
        entry[2] = static_cast<char>(folder_[0] | 0x20);
        entry[3] = '\0';
        const LRESULT drive = SendMessageA(drives_->hwnd, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(entry));
        drives_->SetCurSel(drive == LB_ERR ? -1 : static_cast<int>(drive));
        // DlgDirListA empties its own list; this one must be emptied here, or the previous
        // folder's entries would stay.
        SendMessageA(folders_->hwnd, LB_RESETCONTENT, 0, 0);
        if (std::strlen(folder_) > 3)
            SendMessageA(folders_->hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(".."));
        std::snprintf(pattern, sizeof pattern, "%s\\*.*", folder_);
        FoundFileInfo info;
        // The first call starts the search with 1, later ones continue it with 0 until the result
        // is non-zero. The test for a leading dot drops the . and .. entries, and other dot
        // folders with them.
        for (std::int16_t first = 1; FindFileEntry(pattern, &info, first) == 0; first = 0)
            if (info.isFolder && info.name[0] != '.')
                SendMessageA(folders_->hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(info.name));
        folders_->SetCurSel(0);
        filling_ = false;
        ShowTarget();
    }

    void ShowTarget() {
        char target[260] = {};
        if (!Joined(folder_, name_, target)) CopyString(target, folder_, 259);
        targetLine_->SetText(target);
    }

    void ChangeDrive() {
        const int index = drives_->GetCurSel();
        char entry[16] = {};
        // LB_GETTEXT takes no buffer size, so the length is tested first: 15 characters and the
        // terminator fit.
        if (index < 0 ||
            SendMessageA(drives_->hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) >= 16)
            return;
        SendMessageA(drives_->hwnd, LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(entry));
        if (std::strlen(entry) < 3) return;
        // The line [-d-] has its letter at index 2; d becomes D and the path D:.
        const char letter =
            static_cast<char>(entry[2] >= 'a' && entry[2] <= 'z' ? entry[2] - 32 : entry[2]);
        const char drive[3] = {letter, ':', '\0'};
        // A drive that cannot be entered, such as one without a disk, sends the process back to
        // the folder shown before.
        if (!SetCurrentDirectoryA(drive)) SetCurrentDirectoryA(folder_);
        Fill();
    }

    void ChangeFolder() {
        const int index = folders_->GetCurSel();
        char entry[260] = {};
        if (index < 0 ||
            SendMessageA(folders_->hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) >= 260)
            return;
        SendMessageA(folders_->hwnd, LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(entry));
        char path[260];
        if (std::strcmp(entry, "..") == 0)
            SetCurrentDirectoryA("..");
        else if (Joined(folder_, entry, path))
            SetCurrentDirectoryA(path);
        // Runs even when the change failed: the current folder is then still the old one, and the
        // lists show it again.
        Fill();
    }

    // Leading blanks and backslashes are skipped: the copy goes into the chosen folder.
    void TakeName() {
        char text[260] = {};
        GetWindowTextA(nameEdit_->hwnd, text, sizeof text);
        const char* p = text;
        while (*p == ' ' || *p == '\\') ++p;
        CopyString(name_, p, 259);
        ShowTarget();
    }

    UiTextTable<20, 1600> texts_;
    char source_[260] = {};
    // Both point to the caller's 260-byte buffers, which must outlive the dialog and change even
    // when it is cancelled.
    char* folder_;
    char* name_;
    std::int64_t size_;
    bool filling_ = false;
    XLibTButton* sourceLine_;
    ListBox* drives_;
    ListBox* folders_;
    EditBox* nameEdit_;
    XLibTButton* targetLine_;
};

} // namespace

int RunFileCopyDialog(HWND owner, const char* source, char* targetFolder, char* targetName,
                      std::int64_t sourceSize) {
    WindowBase* ownerObject = FindOwnerObject(owner);
    if (!ownerObject || !source || !targetFolder || !targetName) return -1;
    auto* dialog = new FileCopyDialog(ownerObject, source, targetFolder, targetName, sourceSize);
    return dialog->Create() == StatusOk ? 0 : -1;
}
