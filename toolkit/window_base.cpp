/*
 * Runs the life of a window object from construction through creation to its own deletion.
 * Constructors only record failures in status; Create reads them, makes the window or runs the
 * dialog, and has the children created in turn. Destroy walks the same tree through the registry
 * and normally ends by deleting the object. Because a handler can trigger that deletion in the
 * middle of a call, DeletionWatch objects on the stack tell the caller whether members may still
 * be touched.
 */
#include "toolkit/window_base.h"

#include "base/strings.h"
#include "toolkit/float_hint.h"
#include "toolkit/ui_objects.h"
#include "toolkit/window_procedures.h"
#include "toolkit/window_registry.h"

#include <vector>

namespace {

std::vector<DeletionWatch*>& Watches() {
    static std::vector<DeletionWatch*> watches;
    return watches;
}

} // namespace

DeletionWatch::DeletionWatch(const WindowBase* object) : object_(object) {
    Watches().push_back(this);
}

DeletionWatch::~DeletionWatch() {
    // Removing the pointer here keeps the WindowBase destructor from writing to a watch whose
    // scope has ended.
    std::erase(Watches(), this);
}

WindowBase::WindowBase(WindowBase* parentObject) : parent(parentObject) {
    if (!parent) {
        status = StatusNoParent;
        return;
    }
    instance = parent->instance;
    Construct();
}

WindowBase::WindowBase(HINSTANCE instanceHandle, HWND ownerHwnd)
    : parent(FindWindowObject(ownerHwnd)), instance(instanceHandle), topLevelForm_(true) {
    if (!instance) {
        parent = nullptr;
        status = StatusNoInstance;
        return;
    }
    Construct();
}

// The holdsUiObjects_ flag lets the destructor release exactly what was acquired; an object whose
// constructor returned early holds nothing. A full registry shows only in status, which makes
// Create fail.
void WindowBase::Construct() {
    AcquireUiObjects();
    holdsUiObjects_ = true;
    if (AddRegistryEntry(this) < 0) status = StatusRegistryFull;
}

WindowBase::~WindowBase() {
    for (DeletionWatch* watch : Watches())
        if (watch->object_ == this) watch->deleted_ = true;
    RemoveRegistryEntry(this);
    ForgetHintControl(this);
    if (holdsUiObjects_) ReleaseUiObjects();
}

void WindowBase::OnCreated() {}

LRESULT WindowBase::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

void WindowBase::PreCreate() {}

int WindowBase::CanClose() {
    return 1;
}

void WindowBase::SetTitle(const char* text) {
    CopyString(title, text, sizeof title - 1);
}

WindowStatus WindowBase::RegisterWindowClass() {
    WNDCLASSA wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.cbWndExtra = isDialog ? DLGWINDOWEXTRA : 0;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    // Can override the defaults above, but not the window procedure and the instance, which are
    // assigned afterwards.
    FillWindowClass(&wc);
    if (status != 0) return status;
    // Only the pointer is kept, so the name must stay valid until Destroy, which uses it to
    // unregister the class.
    className = wc.lpszClassName;
    wc.lpfnWndProc = isDialog ? DefDlgProcA : ToolkitWndProc;
    wc.hInstance = instance;
    if (systemClass) return 0;
    WNDCLASSA known{};
    // A class that is already known counts as success, so several windows can share it.
    if (className &&
        (GetClassInfoA(nullptr, className, &known) || GetClassInfoA(instance, className, &known)))
        return 0;
    return RegisterClassA(&wc) ? 0 : StatusClassFailed;
}

// Returns the argument rather than the member, because Destroy may have deleted the object.
WindowStatus WindowBase::Fail(WindowStatus failure) {
    status = failure;
    Destroy();
    return failure;
}

WindowStatus WindowBase::Create() {
    if (status != 0) return Fail(status);
    if (WindowStatus registered = RegisterWindowClass(); registered != 0) return Fail(registered);
    PreCreate();
    if (status != 0) return Fail(status);
    if (isDialog) return CreateDialog();

    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
    HWND created = CreateWindowExA(exStyle, className, title, style, x, y, w, h,
                                   parent ? parent->hwnd : nullptr, menu, instance, nullptr);
    if (!created) return Fail(StatusCreateFailed);
    // Until the handle is bound below, messages that ToolkitWndProc gets from within
    // CreateWindowExA find no object and receive the default handling.
    hwnd = created;
    if (!SetRegistryHwnd(this, hwnd)) return Fail(StatusNotInRegistry);
    if (WindowStatus children = CreateChildren(); children != 0) return Fail(children);
    {
        DeletionWatch watch(this);
        OnCreated();
        if (watch.Deleted()) return StatusCancel; // it closed itself
    }
    if (status != 0) return Fail(status);

    int show = showCommand;
    if (show == 0) {
        if (!(style & WS_VISIBLE))
            show = SW_HIDE;
        else if (style & WS_MAXIMIZE)
            show = SW_SHOWMAXIMIZED;
        else if (style & WS_MINIMIZE)
            show = SW_MINIMIZE;
        else
            show = SW_SHOW;
    }
    ShowWindow(hwnd, show);
    status = StatusOk;
    return 0;
}

WindowStatus WindowBase::CreateDialog() {
    WindowRegistry& registry = GetWindowRegistry();
    for (WindowRegistryEntry& entry : registry.entries) {
        if (!entry.object || entry.object->parent != this) continue;
        if (WindowStatus failure = entry.object->RegisterWindowClass(); failure != 0) {
            Fail(failure);
            return StatusChildClassFailed;
        }
    }
    // The dialog ends in Destroy, which deletes this object inside DialogBoxParamA; once that
    // happened, only locals may be used.
    DeletionWatch watch(this);
    // ToolkitDlgProc picks the object up from here at WM_INITDIALOG, when no handle is bound yet.
    // The reset after the call covers a dialog that never got that far.
    registry.dialogBeingCreated = this;
    const INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(id),
                                           parent ? parent->hwnd : nullptr, ToolkitDlgProc, 0);
    registry.dialogBeingCreated = nullptr;
    if (watch.Deleted())
        return result == -1 ? StatusDialogFailed : static_cast<WindowStatus>(result);
    // The dialog never ended through Destroy: it failed to start, or a quit message ended its
    // loop. Its window is gone; the object and its children go now.
    hwnd = nullptr;
    const WindowStatus outcome = result == -1 ? StatusDialogFailed : StatusCancel;
    Fail(outcome);
    return outcome;
}

WindowStatus WindowBase::CreateChildren() {
    WindowRegistry& registry = GetWindowRegistry();
    for (int i = 0; i < kWindowRegistrySize; ++i) {
        // The slot is read again on each pass, because a child that fails to be created is deleted
        // and leaves the registry.
        WindowBase* child = registry.entries[i].object;
        if (!child || child->parent != this) continue;
        status = child->Create();
        if (status != 0) return status;
    }
    return 0;
}

WindowStatus WindowBase::Destroy() {
    // Only a window closing with StatusOk is asked; with another status it goes without a
    // question.
    if (status == StatusOk && !CanClose()) return 1;
    WindowRegistry& registry = GetWindowRegistry();
    for (int i = 0; i < kWindowRegistrySize; ++i) {
        WindowBase* child = registry.entries[i].object;
        if (!child || child->parent != this) continue;
        child->status = status;
        // A child's veto does not keep the parent; the child goes with it all the same.
        if (child->Destroy() != 0) {
            // With this status the second call skips the child's CanClose.
            child->status = StatusCancel;
            child->Destroy();
        }
    }
    bool quit = false;
    if (isDialog) {
        // Only ends the modal loop; status becomes the result of DialogBoxParamA in CreateDialog.
        if (hwnd) EndDialog(hwnd, status);
    } else {
        // Sent while the window still exists, so the handle in lParam is valid for the receiver.
        if (parent && !(style & WS_CHILD))
            SendMessageA(parent->hwnd, MsgPopupClosed, static_cast<WPARAM>(id),
                         reinterpret_cast<LPARAM>(hwnd));
        else if (!parent && topLevelForm_ && !noQuit)
            quit = true;
        if (hwnd) DestroyWindow(hwnd);
    }
    // Fails without effect while another window of the class exists, so the class stays until the
    // last one is gone.
    if (!systemClass && className) UnregisterClassA(className, instance);
    if (quit) PostQuitMessage(0);
    if (this != registry.mainWindowObject) delete this;
    return 0;
}
