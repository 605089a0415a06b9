/*
 * Asks for one or two lines of text, working directly on the caller's buffers: they fill the edits
 * once the windows exist and take the texts back when the dialog is allowed to close. The buffers
 * and the caption must therefore stay valid while the dialog runs. Whether a second buffer is
 * given decides the height, the second edit and every later step that concerns it.
 */
#include "editor/input_box.h"

#include "editor/dialog_support.h"
#include "toolkit/dialog.h"
#include "toolkit/edit_box.h"

namespace {

constexpr int kFirstEditId = 1001;
constexpr int kSecondEditId = 1002;

class InputBoxDialog : public XLibDialog {
public:
    InputBoxDialog(WindowBase* owner, const char* caption, const char* prompt1, char* buffer1,
                   int maxLength1, const char* prompt2, char* buffer2, int maxLength2)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1), caption_(caption), buffer1_(buffer1),
          buffer2_(buffer2), max1_(maxLength1), max2_(maxLength2) {
        height_ = buffer2 ? 136 : 80;
        AddDialogLabel(this, prompt1 ? prompt1 : "", 16, 16, 368, 20);
        // The limit passed is one more than the character count, leaving room for the terminator.
        edit1_ = new EditBox(this, "", kFirstEditId, 17, 41, 366, 22, max1_ + 1, false, 0);
        if (buffer2_) {
            AddDialogLabel(this, prompt2 ? prompt2 : "", 16, 72, 368, 20);
            edit2_ = new EditBox(this, "", kSecondEditId, 17, 97, 366, 22, max2_ + 1, false, 0);
        }
        // The buttons sit around the middle of the height: tops at 12 and 44 in the low box, 40
        // and 72 in the tall one.
        AddReservedButton(this, IdOk, 400, height_ / 2 - 28);
        AddReservedButton(this, IdCancel, 400, height_ / 2 + 4);
    }

    void OnCreated() override {
        SetDialogClientSize(hwnd, 480, height_);
        AddControlFrame(edit1_);
        if (edit2_) AddControlFrame(edit2_);
        SetWindowTextA(hwnd, caption_ ? caption_ : "");
        edit1_->SetText(buffer1_);
        if (edit2_) edit2_->SetText(buffer2_);
    }

    int CanClose() override {
        Take(edit1_, buffer1_, max1_);
        if (edit2_) Take(edit2_, buffer2_, max2_);
        return 1;
    }

private:
    static void Take(EditBox* edit, char* buffer, int maxLength) {
        // Cleared first, so a failed read leaves an empty string. The size given to GetWindowTextA
        // includes the terminator.
        buffer[0] = '\0';
        GetWindowTextA(edit->hwnd, buffer, maxLength + 1);
    }

    const char* caption_;
    char* buffer1_;
    char* buffer2_;
    int max1_;
    int max2_;
    int height_ = 80;
    EditBox* edit1_ = nullptr;
    EditBox* edit2_ = nullptr;
};

} // namespace

int RunInputBox(HWND owner, const char* caption, const char* prompt1, char* buffer1, int maxLength1,
                const char* prompt2, char* buffer2, int maxLength2) {
    WindowBase* ownerObject = FindOwnerObject(owner);
    // A maximum of 0 is accepted. The second maximum is checked only when there is a second
    // buffer.
    if (!ownerObject || !buffer1 || maxLength1 < 0 || (buffer2 && maxLength2 < 0)) return -1;
    auto* dialog = new InputBoxDialog(ownerObject, caption, prompt1, buffer1, maxLength1, prompt2,
                                      buffer2, maxLength2);
    return dialog->Create() == StatusOk ? 0 : -1;
}
