/*
 * Builds three dialogs in code on a blank template: an about box, a read-only text viewer opened
 * from it, and a quit question. The two launchers pick a constructor through MakeDialog, run
 * Create and turn its status into 0 or -1. Each constructor only adds controls; OnCreated then
 * sizes the window and fills in texts, since that needs the window handles. The dialogs keep the
 * caption, folder and file names as bare pointers, so the caller's strings must stay valid until
 * Create returns.
 */
#include "editor/about_box.h"

#include "base/ui_text_table.h"
#include "editor/dialog_support.h"
#include "engine/app_settings.h"
#include "toolkit/dialog.h"
#include "toolkit/edit_box.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// This is 32752 bytes, two more than the viewer reads at most (32750), so a zero-filled block
// still ends in a zero after a full read.
constexpr int kViewerBlockSize = 0x7FF0;

// The four ids must stay consecutive and in the order of the files array: the id less
// kLicenseButton is the index of the button's file, as in 20006 - 20003 = 3 for the last.
constexpr int kLicenseButton = 20003;
constexpr int kProductsButton = 20004;
constexpr int kOrderButton = 20005;
constexpr int kReadmeButton = 20006;

// Entries without a line break run on into the next one, so the last two form a single sentence
// that the pane wraps.
constexpr const char* kAboutLines[] = {
    "Tessalyne\r\n",
    "Vector drawing and presentation\r\n",
    "\r\n",
    "Pages of objects drawn in the QEK drawing language, charts, cel movies, ",
    "label sheets and an outline-font editor.",
};

// A dialog of this unit is made either for the owner's object or for an instance and an owner.
template <class Dialog, class... Args>
Dialog* MakeDialog(WindowBase* ownerObject, HINSTANCE instance, HWND owner, const Args&... args) {
    // The owner object wins when both kinds of owner are given. The result is null when a handle
    // is missing or memory runs out, and the launchers report that as -1.
    if (ownerObject) return new (std::nothrow) Dialog(ownerObject, args...);
    if (!instance || !owner) return nullptr;
    return new (std::nothrow) Dialog(instance, owner, args...);
}

// The pane draws nothing by itself: the dialog has to answer MsgOwnerDraw for this control id with
// DrawResourceIcon.
XLibTButton* AddIconPane(WindowBase* dialog, int controlId) {
    return new XLibTButton(dialog, "", controlId, 16, 16, 32, 32, kTButtonOwnerDraw, 0, 0, 0);
}

XLibTButton* AddPushButton(WindowBase* dialog, const char* text, int controlId, int left, int top) {
    return new XLibTButton(dialog, text, controlId, left, top, 64, 24,
                           kTButtonPush | kTButtonFrame | kTButtonCentred, 0, 0, 0);
}

// Shows one text file in a read-only edit box. A file that cannot be found, opened or read leaves
// the box empty, with no message.
class TextFileViewerDialog : public XLibDialog {
public:
    TextFileViewerDialog(WindowBase* owner, const char* caption, const char* folder,
                         const char* name)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1), caption_(caption), folder_(folder),
          name_(name) {
        edit_ = new EditBox(this, "", 20001, 5, 5, 590, 322, kViewerBlockSize, true, 0);
        AddReservedButton(this, IdOk, 532, 332);
    }

    void OnCreated() override {
        SetDialogClientSize(hwnd, 600, 360);
        SetWindowTextA(hwnd, caption_ ? caption_ : "");
        AddControlFrame(edit_);
        SendMessageA(edit_->hwnd, EM_SETREADONLY, TRUE, 0);
        edit_->SetText("");
        // The trailing parentheses zero the block, which gives the text its terminator and makes
        // it an empty string if nothing is read.
        std::unique_ptr<char[]> block(new (std::nothrow) char[kViewerBlockSize]());
        if (!block) return;
        char path[260];
        if (JoinPathCopy(folder_ ? folder_ : "", name_ ? name_ : "", path) == 0) {
            const HFILE file = _lopen(path, OF_READ);
            if (file != HFILE_ERROR) {
                const LONG got = _hread(file, block.get(), kTextViewerMaxBytes);
                // A failed read returns a negative count; the first byte is cleared so that no
                // partial data is shown.
                if (got < 0) block[0] = '\0';
                _lclose(file);
            }
        }
        edit_->SetText(block.get());
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        // Done at the first paint only, to start at the top with nothing selected; repeating it at
        // later paints would undo the user's own selection.
        if (message == WM_PAINT && !painted_) {
            painted_ = true;
            edit_->SetSelection(0, 0);
            edit_->SetCaretPos(0, 0);
        }
        // Windows asks for the colours of a read-only edit control with the message for static
        // controls. The white brush keeps the background from turning grey.
        if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == edit_->hwnd)
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        return XLibDialog::HandleMessage(window, message, wParam, lParam);
    }

private:
    const char* caption_;
    const char* folder_;
    const char* name_;
    EditBox* edit_ = nullptr;
    bool painted_ = false;
};

// Both constructors go through Build, so the dialog has the same controls whichever kind of owner
// it gets.
class AboutDialog : public XLibDialog {
public:
    AboutDialog(WindowBase* owner, const char* caption, int iconId, const char* folder,
                const char* const (&files)[4])
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1), caption_(caption), iconId_(iconId),
          folder_(folder) {
        Build(files);
    }
    AboutDialog(HINSTANCE instanceHandle, HWND owner, const char* caption, int iconId,
                const char* folder, const char* const (&files)[4])
        : XLibDialog(instanceHandle, owner, kBlankDialogTemplateId, 3, 1), caption_(caption),
          iconId_(iconId), folder_(folder) {
        Build(files);
    }

    void OnCreated() override {
        SetDialogClientSize(hwnd, 520, 176);
        SetWindowTextA(hwnd, caption_ ? caption_ : "");
        char text[1024];
        FormatAboutText(text, sizeof text);
        textPane_->SetText(text);
        // Buttons without a file are hidden rather than left out, so buttons_ and files_ keep
        // matching indexes.
        for (int k = 0; k < 4; ++k)
            if (!files_[k]) ShowChild(buttons_[k], false);
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == MsgOwnerDraw && LOWORD(wParam) == 20007) {
            DrawResourceIcon(iconPane_->hwnd, instance, 0, 0, iconId_);
            return 0;
        }
        if (message == WM_COMMAND) {
            switch (LOWORD(wParam)) {
            case kLicenseButton:
            case kProductsButton:
            case kReadmeButton:
                // Three of the buttons share this path; the order form is handled apart because it
                // opens in another program.
                View(files_[LOWORD(wParam) - kLicenseButton]);
                return 0;
            case kOrderButton:
                Order();
                return 0;
            default:
                break;
            }
        }
        return XLibDialog::HandleMessage(window, message, wParam, lParam);
    }

private:
    void Build(const char* const (&files)[4]) {
        static constexpr const char* kLabels[4] = {"License", "Products", "Order", "ReadMe"};
        iconPane_ = AddIconPane(this, 20007);
        textPane_ =
            new XLibTButton(this, "", 20002, 16, 72, 416, 96, kTButtonLeft | kTButtonWrap, 0, 0, 0);
        for (int k = 0; k < 4; ++k) {
            files_[k] = files[k];
            // The buttons stack upwards from the OK button at 136: k = 0 gives 176 - 40 - 112 =
            // 24, then 52, 80 and 108, leaving 4 pixels between buttons 24 high.
            buttons_[k] =
                AddPushButton(this, kLabels[k], kLicenseButton + k, 440, 176 - 40 - (4 - k) * 28);
        }
        AddReservedButton(this, IdOk, 440, 136);
    }

    void View(const char* file) {
        if (!file) return;
        if (auto* viewer = new (std::nothrow) TextFileViewerDialog(this, caption_, folder_, file))
            viewer->Create();
    }

    // Opens the order form in Notepad from the Windows directory, where the user can fill it in,
    // unlike in the viewer. Any failing step ends the method silently.
    void Order() {
        if (!files_[2]) return;
        char windows[260] = {};
        // The buffer starts zeroed and is one byte longer than the size passed, so the second test
        // also catches a call that wrote no path.
        if (GetWindowsDirectoryA(windows, 259) == 0 || windows[0] == '\0') return;
        char editor[260];
        char order[260];
        if (JoinPathCopy(windows, "NOTEPAD.EXE", editor) != 0 ||
            JoinPathCopy(folder_ ? folder_ : "", files_[2], order) != 0)
            return;
        // Mode 0 asks only whether the file exists.
        if (_access(editor, 0) != 0 || _access(order, 0) != 0) return;
        ShellExecuteA(hwnd, nullptr, editor, order, nullptr, SW_SHOW);
    }

    const char* caption_;
    int iconId_;
    const char* folder_;
    const char* files_[4] = {};
    XLibTButton* buttons_[4] = {};
    XLibTButton* iconPane_ = nullptr;
    XLibTButton* textPane_ = nullptr;
};

// The answer is the dialog's status alone: RunQuitDialog reads StatusOk from Create as a yes and
// anything else as a no.
class QuitDialog : public XLibDialog {
public:
    QuitDialog(WindowBase* owner, const char* caption, int iconId)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1), caption_(caption), iconId_(iconId) {
        Build();
    }
    QuitDialog(HINSTANCE instanceHandle, HWND owner, const char* caption, int iconId)
        : XLibDialog(instanceHandle, owner, kBlankDialogTemplateId, 3, 1), caption_(caption),
          iconId_(iconId) {
        Build();
    }

    void OnCreated() override {
        SetDialogClientSize(hwnd, 392, 96);
        SetWindowTextA(hwnd, caption_ ? caption_ : "");
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == MsgOwnerDraw && LOWORD(wParam) == 20001) {
            DrawResourceIcon(iconPane_->hwnd, instance, 0, 0, iconId_);
            return 0;
        }
        return XLibDialog::HandleMessage(window, message, wParam, lParam);
    }

private:
    void Build() {
        iconPane_ = AddIconPane(this, 20001);
        AddDialogLabel(this, "Do you want to Quit ?", 64, 36, 232, 24);
        AddReservedButton(this, IdOk, 312, 16);
        AddReservedButton(this, IdCancel, 312, 56);
    }

    const char* caption_;
    int iconId_;
    XLibTButton* iconPane_ = nullptr;
};

} // namespace

// A line is copied whole or not at all, and the first that does not fit ends the text, so later,
// shorter lines are not tried.
void FormatAboutText(char* buffer, std::size_t size) {
    if (!buffer || size == 0) return;
    buffer[0] = '\0';
    std::size_t length = 0;
    for (const char* line : kAboutLines) {
        const std::size_t add = std::strlen(line);
        // The size test comes first because size - 3 would wrap around for smaller sizes. With
        // size 16 the limit is 13: the first line, 11 characters long, fits, and the second does
        // not.
        if (size < 3 || length + add >= size - 3) break;
        // The extra byte is the terminator, so the buffer holds a complete string after each line.
        std::memcpy(buffer + length, line, add + 1);
        length += add;
    }
}

int RunAboutDialog(WindowBase* ownerObject, HINSTANCE instance, HWND owner, const char* caption,
                   int iconId, const char* programFolder, const char*, const char* licenseFile,
                   const char* productsFile, const char* orderFile, const char* readmeFile) {
    // This array may be local, because Build copies its four pointers.
    const char* const files[4] = {licenseFile, productsFile, orderFile, readmeFile};
    auto* dialog = MakeDialog<AboutDialog>(ownerObject, instance, owner, caption, iconId,
                                           programFolder, files);
    return dialog && dialog->Create() == StatusOk ? 0 : -1;
}

int RunQuitDialog(WindowBase* ownerObject, HINSTANCE instance, HWND owner, const char* caption,
                  int iconId) {
    auto* dialog = MakeDialog<QuitDialog>(ownerObject, instance, owner, caption, iconId);
    return dialog && dialog->Create() == StatusOk ? 0 : -1;
}
