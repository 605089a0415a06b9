/*
 * Lets the user edit the name of the selected object in a dialog with one edit box, working only
 * through the selection property hooks. The constructor fetches the name before any window exists,
 * OnCreated puts it into the edit, and CanClose takes the text out again and passes it to the
 * write hook.
 */
#include "editor/object_name_dialog.h"

#include "editor/dialog_support.h"
#include "editor/selection_seam.h"
#include "toolkit/dialog.h"
#include "toolkit/edit_box.h"

#include <new>

namespace {

constexpr int kNameKey = 5;
constexpr int kSelectionCount = 2;

class ObjectNameDialog : public XLibDialog {
public:
    explicit ObjectNameDialog(WindowBase* owner) : XLibDialog(owner, kBlankDialogTemplateId, 3, 1) {
        GetSelectionPropertyHook(kNameKey, name_, kObjectNameBlockSize);
        // Ends the string whatever the hook wrote, since SetText later reads it as a string.
        name_[kObjectNameBlockSize - 1] = '\0';
        AddDialogLabel(this, "Object Name", 16, 16, 288, 24);
        // The block holds the terminator too, so the edit takes one character less.
        edit_ = new EditBox(this, "", 1001, 17, 44, 286, 22, kObjectNameBlockSize, false, 0);
        AddReservedButton(this, IdHints, 120, 84);
        AddReservedButton(this, IdOk, 160, 84);
        AddReservedButton(this, IdCancel, 240, 84);
    }

    void OnCreated() override {
        SetDialogClientSize(hwnd, 320, 124);
        AddControlFrame(edit_);
        SetWindowTextA(hwnd, "Object");
        edit_->SetText(name_);
    }

    int CanClose() override {
        // Cleared first, so that a failed read of the window text does not pass the old name on.
        name_[0] = '\0';
        GetWindowTextA(edit_->hwnd, name_, kObjectNameBlockSize);
        SetSelectionPropertyHook(kNameKey, name_, kObjectNameBlockSize, 0);
        return 1;
    }

private:
    char name_[kObjectNameBlockSize] = {};
    EditBox* edit_ = nullptr;
};

} // namespace

int RunObjectNameDialog(HWND owner) {
    if (QuerySelectionKey(kSelectionKind) == 0 || QuerySelectionKey(kSelectionCount) != 1)
        return -1;
    WindowBase* ownerObject = FindOwnerObject(owner);
    if (!ownerObject) return -1;
    auto* dialog = new (std::nothrow) ObjectNameDialog(ownerObject);
    return dialog && dialog->Create() == StatusOk ? 0 : -1;
}
