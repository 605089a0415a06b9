/*
 * Runs modal dialogs on top of ordinary windows. RunModalDialog creates the window, attaches the
 * dialog state, lets the program initialise it, disables the owner and loops until EndDialog marks
 * the state as ended; then it destroys the window. Within that loop IsDialogMessageA turns key
 * presses into focus moves and commands, while DefDlgProcA offers messages to the program's
 * procedure before the dialog defaults. Program code called on the way may end or destroy the
 * dialog, so the code checks again after such calls.
 */
#include "platform/user/dialog_manager.h"

#include "platform/user/def_window_proc.h"
#include "platform/user/failure_points.h"
#include "platform/user/focus.h"
#include "platform/user/loop_observer.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/modal_loop.h"
#include "platform/user/window_class.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_lifecycle.h"

#include <algorithm>

namespace platform {
namespace {

constexpr UINT kEmSetSel = 0x00B1;

bool Selectable(const Window* c) {
    return IsAlive(c) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED);
}

// The direct child of the dialog that holds w (w itself when it is one).
Window* DirectChildOf(Window* dialog, Window* w) {
    while (w && w->parent != dialog) w = w->parent;
    return w;
}

int IndexOf(const std::vector<Window*>& v, const Window* w) {
    auto it = std::find(v.begin(), v.end(), w);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

// Walks the children in their stored order, wrapping at both ends. The last step comes back to the
// start, so a lone tab stop is its own successor; null means no child qualifies.
Window* NextTabStop(Window* dialog, Window* from, bool previous) {
    const std::vector<Window*>& c = dialog->children;
    int n = static_cast<int>(c.size());
    if (n == 0) return nullptr;
    int start = IndexOf(c, DirectChildOf(dialog, from));
    // Without a starting control the search begins one place outside: forwards it tries child 0
    // first, backwards the last child.
    if (start < 0) start = previous ? 0 : n - 1;
    for (int step = 1; step <= n; ++step) {
        // C++ remainders can be negative, hence the second addition: from 0 backwards among 4
        // children, -1 % 4 is -1, which becomes 3.
        int i = ((start + (previous ? -step : step)) % n + n) % n;
        if (Selectable(c[static_cast<size_t>(i)]) &&
            (c[static_cast<size_t>(i)]->style & WS_TABSTOP))
            return c[static_cast<size_t>(i)];
    }
    return nullptr;
}

// A group runs from a control with WS_GROUP up to the next one that has it. With the style on
// children 2 and 5, the group of child 4 is 2 to 4, and the next one after 4 is 2 again.
Window* NextInGroup(Window* dialog, Window* from, bool previous) {
    const std::vector<Window*>& c = dialog->children;
    int at = IndexOf(c, DirectChildOf(dialog, from));
    if (at < 0) return nullptr;
    int first = at;
    while (first > 0 && !(c[static_cast<size_t>(first)]->style & WS_GROUP)) --first;
    int end = at + 1;
    while (end < static_cast<int>(c.size()) && !(c[static_cast<size_t>(end)]->style & WS_GROUP))
        ++end;
    int count = end - first;
    // Stops short of a full circle; when no other member can be chosen, the starting control
    // itself is returned.
    for (int step = 1; step < count; ++step) {
        int i = first + (((at - first) + (previous ? -step : step)) % count + count) % count;
        if (Selectable(c[static_cast<size_t>(i)])) return c[static_cast<size_t>(i)];
    }
    return c[static_cast<size_t>(at)];
}

void FocusControl(Window* control) {
    if (control == nullptr) return;
    HWND h = control->handle;
    SetFocus(h);
    // Setting the focus runs program code that may destroy the control, so it is looked up again
    // by its handle.
    Window* c = LookupWindow(h);
    // An edit field that takes a selection gets its whole text selected, as when the user tabs
    // into it.
    if (c && (SendTo(c, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) SendTo(c, kEmSetSel, 0, -1);
}

void SaveFocus(Window* d) {
    Window* focus = FocusWindow();
    // The dialog itself is not remembered, since restoring the focus to it would leave no control
    // active.
    if (focus && focus != d && IsSelfOrDescendant(focus, d)) d->dialog->savedFocus = focus->handle;
}

void RestoreFocus(Window* d) {
    Window* saved = LookupWindow(d->dialog->savedFocus);
    // The remembered control may have been destroyed, hidden or disabled meanwhile; then the first
    // tab stop takes over.
    if (saved && IsSelfOrDescendant(saved, d) && Selectable(saved) && IsShown(saved)) {
        SetFocus(saved->handle);
        return;
    }
    if (Window* first = NextTabStop(d, nullptr, false)) SetFocus(first->handle);
}

// For these messages the dialog procedure's own return value is the answer, such as a brush. For
// others it only says whether the message was handled, and the answer lies in DWLP_MSGRESULT.
bool ReturnsValueDirectly(UINT message) {
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

LRESULT DefaultDialogMessage(Window* d, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            SaveFocus(d);
        else
            RestoreFocus(d);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(d);
        return 0;
    case WM_ERASEBKGND: {
        // The dialog's background is the brush its WM_CTLCOLORDLG answers.
        auto brush = reinterpret_cast<HBRUSH>(
            SendTo(d, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(d->handle)));
        // No brush means not erased. The handler that supplied it may also have destroyed the
        // dialog.
        if (brush == nullptr || !IsAlive(d)) return 0;
        RECT r;
        GetClientRect(d->handle, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_SHOWWINDOW:
        // The focus is noted while the dialog is being hidden, so that it can return to the same
        // control later.
        if (!wParam) SaveFocus(d);
        return DefaultWindowMessage(d, message, wParam, lParam);
    case WM_CLOSE:
        // Closing does not destroy the dialog: it posts the same command as the Cancel button, and
        // the program decides whether to end it.
        PostMessageA(d->handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0),
                     reinterpret_cast<LPARAM>(GetDlgItem(d->handle, IDCANCEL)));
        return 0;
    case WM_NEXTDLGCTL: {
        // With lParam set, wParam is the handle of the control to focus; otherwise wParam gives
        // the direction, nonzero meaning backwards.
        Window* next = lParam ? LookupWindow(reinterpret_cast<HWND>(wParam))
                              : NextTabStop(d, FocusWindow(), wParam != 0);
        if (next && IsSelfOrDescendant(next, d)) FocusControl(next);
        return 0;
    }
    default:
        return DefaultWindowMessage(d, message, wParam, lParam);
    }
}

} // namespace

// Returns the value given to EndDialog, -1 when the window cannot be created or is gone after
// WM_INITDIALOG, and 0 when the loop stops without EndDialog.
INT_PTR RunModalDialog(const char* className, const char* title, DWORD style, DWORD exStyle,
                       const RECT& outer, HWND owner, DLGPROC dialogProc, LPARAM initParam,
                       HINSTANCE instance) {
    Window* ownerWindow = LookupWindow(owner);
    // The owner is raised to its top-level window, so passing a child control still disables the
    // whole window.
    Window* ownerTop = ownerWindow ? TopLevelOf(ownerWindow) : nullptr;
    HWND hwnd = nullptr;
    {
        DialogCreationScope scope;
        hwnd = CreateWindowExA(exStyle, className, title, style, outer.left, outer.top,
                               outer.right - outer.left, outer.bottom - outer.top,
                               ownerTop ? ownerTop->handle : nullptr, nullptr, instance, nullptr);
    }
    Window* d = LookupWindow(hwnd);
    if (d == nullptr) return -1;
    // Until this is attached, DefDlgProcA treats the window as an ordinary one, so messages sent
    // during creation do not reach the dialog procedure.
    d->dialog = std::make_unique<DialogState>();
    d->dialog->proc = dialogProc;
    SetWindowLongPtrA(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(dialogProc));

    if (dialogProc) {
        WindowCallGuard guard(d);
        TapMessage(MessageEventKind::Sent, hwnd, WM_INITDIALOG, 0, initParam);
        INT_PTR focusDefault = dialogProc(hwnd, WM_INITDIALOG, 0, initParam);
        // A nonzero answer leaves the choice of focus to the manager. The first tab stop is only
        // recorded here; RestoreFocus applies it when the dialog is activated. Zero means the
        // program has dealt with the focus itself.
        if (IsAlive(d) && focusDefault && !d->dialog->ended) {
            if (Window* first = NextTabStop(d, nullptr, false))
                d->dialog->savedFocus = first->handle;
        }
    }
    if (!IsAlive(d)) return -1;
    // A dialog ended during WM_INITDIALOG is neither shown nor looped, and its owner stays enabled
    // throughout.
    if (!d->dialog->ended) {
        // An owner that was already disabled is not recorded, so EndDialog will not enable a
        // window somebody else had disabled.
        if (ownerTop && IsAlive(ownerTop) && !(ownerTop->style & WS_DISABLED)) {
            d->dialog->disabledOwner = ownerTop->handle;
            EnableWindow(ownerTop->handle, FALSE);
        }
        // Disabling the owner sends messages, which may already have ended the dialog.
        if (IsAlive(d) && !d->dialog->ended) {
            ShowWindow(hwnd, SW_SHOW);
            NotifyModalShown(ModalLoopKind::Dialog, hwnd);
        }
        // The loop's first function tells when to stop, and the second lets the keyboard handling
        // take a message before normal dispatch.
        RunModalLoop(
            ModalLoopKind::Dialog, hwnd, [d] { return !IsAlive(d) || d->dialog->ended; },
            [hwnd](MSG& msg) { return IsDialogMessageA(hwnd, &msg) != FALSE; });
    }
    INT_PTR result = 0;
    if (IsAlive(d)) {
        // Ended by EndDialog, or by WM_QUIT: the owner comes back either way.
        result = d->dialog->ended ? d->dialog->result : 0;
        // A loop that stopped without EndDialog still needs its owner enabled and the dialog
        // hidden before the window is destroyed.
        if (!d->dialog->ended) EndDialog(hwnd, 0);
        DestroyWindow(hwnd);
    }
    return result;
}

} // namespace platform

using namespace platform;

LRESULT DefDlgProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* d = LookupWindow(hwnd);
    if (d == nullptr) return 0;
    if (d->dialog && d->dialog->proc) {
        // Cleared before the call, so a procedure that handles a message without setting a result
        // answers 0 and not a leftover from an earlier message.
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, 0);
        INT_PTR handled = d->dialog->proc(hwnd, message, wParam, lParam);
        // The stored result can no longer be read from a destroyed window, so the procedure's own
        // value has to do.
        if (!IsAlive(d)) return handled;
        if (handled) {
            if (ReturnsValueDirectly(message)) return handled;
            return GetWindowLongPtrA(hwnd, DWLP_MSGRESULT);
        }
    }
    if (d->dialog == nullptr) return DefaultWindowMessage(d, message, wParam, lParam);
    return DefaultDialogMessage(d, message, wParam, lParam);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                        LPARAM initParam) {
    // Only the blank template is served; a name or another number fails with -1.
    if (!IS_INTRESOURCE(templateName) ||
        reinterpret_cast<UINT_PTR>(templateName) != kBlankDialogTemplate)
        return -1;
    if (ConsumeFailure(FailurePoint::DialogBox)) return -1;
    // An owner that is gone gives an owner-less dialog.
    Window* ownerWindow = LookupWindow(owner);
    Window* ownerTop = ownerWindow ? TopLevelOf(ownerWindow) : nullptr;
    // The frame's insets are added to the blank dialog's size, so the client area keeps the full
    // width and height: insets of 3 left and right make the window 6 wider.
    RECT in = NonClientInsets(kBlankDialogStyle, 0, false, true);
    POINT at = ownerTop ? ClientOriginOnScreen(ownerTop) : POINT{0, 0};
    RECT outer{at.x, at.y, at.x + kBlankDialogWidth + in.left + in.right,
               at.y + kBlankDialogHeight + in.top + in.bottom};
    return RunModalDialog("XLibDialog", "", kBlankDialogStyle, 0, outer, owner, dialogProc,
                          initParam, instance);
}

// Only marks the dialog as ended and hides it; RunModalDialog destroys it once its loop has
// returned. That makes it usable from inside the dialog's own procedure.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    Window* d = LookupWindow(dialog);
    if (d == nullptr || d->dialog == nullptr) return FALSE;
    d->dialog->result = result;
    d->dialog->ended = true;
    // The owner is enabled before the dialog hides, so the activation goes back to it.
    if (Window* owner = LookupWindow(d->dialog->disabledOwner)) EnableWindow(owner->handle, TRUE);
    // Forgotten at once, so a second call does not enable the owner again.
    d->dialog->disabledOwner = nullptr;
    if (IsAlive(d)) ShowWindow(dialog, SW_HIDE);
    // Wakes the dialog's loop if it is waiting for a message.
    PostMessageA(dialog, WM_NULL, 0, 0);
    return TRUE;
}

// TRUE means the message is used up and must not be dispatched. Only key presses aimed at the
// dialog or a window inside it are considered.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
    Window* d = LookupWindow(dialog);
    if (d == nullptr || msg == nullptr || msg->message != WM_KEYDOWN) return FALSE;
    Window* target = LookupWindow(msg->hwnd);
    if (target == nullptr || !IsSelfOrDescendant(target, d)) return FALSE;
    // The control sees the message itself and can claim a single key, as the push button does with
    // Enter.
    LRESULT code = SendTo(target, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    if (code & DLGC_WANTMESSAGE) return FALSE;
    // The question may have destroyed the dialog; its message is then dropped.
    if (!IsAlive(d)) return TRUE;
    switch (msg->wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB) return FALSE;
        // A negative value means the key is down.
        bool previous = GetKeyState(VK_SHIFT) < 0;
        FocusControl(NextTabStop(d, FocusWindow(), previous));
        return TRUE;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS) return FALSE;
        Window* next =
            NextInGroup(d, FocusWindow(), msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        // When the search comes back to the same control, the focus stays and the text is not
        // selected anew, but the key is still used up.
        if (next && next != DirectChildOf(d, FocusWindow())) FocusControl(next);
        return TRUE;
    }
    case VK_RETURN:
        // Enter acts as OK whichever control has the focus, unless that control claimed the key
        // above.
        SendTo(d, WM_COMMAND, MAKEWPARAM(IDOK, 0),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        return TRUE;
    case VK_ESCAPE:
        SendTo(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return TRUE;
    default:
        return FALSE;
    }
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = LookupWindow(dialog);
    if (d == nullptr) return nullptr;
    // A null control starts the search outside the list and so gives the first tab stop, or the
    // last one when going backwards.
    Window* next = NextTabStop(d, LookupWindow(control), previous != FALSE);
    return next ? next->handle : nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = LookupWindow(dialog);
    Window* c = LookupWindow(control);
    // Unlike the tab search, this one needs a starting control, because the group is defined by
    // it.
    if (d == nullptr || c == nullptr) return nullptr;
    Window* next = NextInGroup(d, c, previous != FALSE);
    return next ? next->handle : nullptr;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(GetDlgItem(dialog, id), message, wParam, lParam);
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    return SetWindowTextA(GetDlgItem(dialog, id), text);
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount) {
    return static_cast<UINT>(GetWindowTextA(GetDlgItem(dialog, id), text, maxCount));
}
