/*
 * Receives the messages of toolkit windows and modal dialogs, finds the object bound to the handle
 * and passes on what is not settled here. Closing becomes a status plus a Destroy call, position
 * changes are copied into the window record, and the hints command and hint timer are served
 * centrally. A dialog is bound at WM_INITDIALOG, through the registry's dialogBeingCreated. After
 * Destroy or HandleMessage the object may no longer exist, so the code does not touch it again.
 */
#include "toolkit/window_procedures.h"

#include "toolkit/dialog.h"
#include "toolkit/float_hint.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_drawing.h"
#include "toolkit/ui_objects.h"
#include "toolkit/window_registry.h"

#include <algorithm>
#include <vector>

namespace {

void RecordPosition(WindowBase* object, LPARAM lParam) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (!pos) return;
    if (!(pos->flags & SWP_NOMOVE)) {
        object->x = pos->x;
        object->y = pos->y;
    }
    if (!(pos->flags & SWP_NOSIZE)) {
        object->w = pos->cx;
        object->h = pos->cy;
    }
}

// The hints command passes from its button through bars, tab groups and containers, which
// forward it unchanged, up to the window that acts on it. Hints toggle once, where it starts: a
// command that is already being handled further down the call chain is a forwarded one.
struct CommandInFlight {
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<CommandInFlight>& HintCommandsInFlight() {
    static std::vector<CommandInFlight> commands;
    return commands;
}

// A bar that forwards the command reaches its parent from inside its own HandleMessage, so the
// parent finds the same wParam and lParam in the list and skips the toggle. Without the list, two
// levels would switch the hints on and off again.
LRESULT PassHintsCommand(WindowBase* object, HWND hwnd, WPARAM wParam, LPARAM lParam) {
    std::vector<CommandInFlight>& inFlight = HintCommandsInFlight();
    const bool forwarded = std::any_of(inFlight.begin(), inFlight.end(), [&](const auto& c) {
        return c.wParam == wParam && c.lParam == lParam;
    });
    if (!forwarded) ToggleHints();
    inFlight.push_back({wParam, lParam});
    const LRESULT result = object->HandleMessage(hwnd, WM_COMMAND, wParam, lParam);
    inFlight.pop_back();
    return result;
}

// A dialog procedure's answer: non-zero means handled, and the value goes to the dialog
// manager through DWLP_MSGRESULT.
INT_PTR DialogAnswer(HWND hwnd, LRESULT result) {
    // The handler may have closed the window, hence the check. A result of 0 leaves the message to
    // the dialog manager.
    if (result != 0 && IsWindow(hwnd)) SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
    return result;
}

INT_PTR EndDialogWith(WindowBase* object, WindowStatus status) {
    // Must come first: Destroy asks CanClose only for StatusOk and hands the status to EndDialog.
    // TRUE is returned even when CanClose keeps the dialog open.
    object->status = status;
    object->Destroy();
    return TRUE;
}

bool FocusIsEdit() {
    char name[16] = {};
    HWND focus = GetFocus();
    return focus && GetClassNameA(focus, name, sizeof name) && lstrcmpiA(name, "EDIT") == 0;
}

// Binds the dialog to its window, creates its controls, runs OnCreated and centres it once it
// has its real size. TRUE lets the dialog manager set the initial focus.
INT_PTR InitDialog(WindowBase* object, HWND hwnd) {
    // Needed before the failure paths below, because Destroy ends the dialog through this handle.
    object->hwnd = hwnd;
    if (!SetRegistryHwnd(object, hwnd)) {
        object->status = StatusNotInRegistry;
        object->Destroy();
        return FALSE;
    }
    RECT r{};
    GetWindowRect(hwnd, &r);
    object->x = r.left;
    object->y = r.top;
    object->w = r.right - r.left;
    object->h = r.bottom - r.top;
    // CreateChildren has stored the failure in status, and Destroy makes it the dialog's result.
    if (object->CreateChildren() != 0) {
        object->Destroy();
        return FALSE;
    }
    {
        DeletionWatch watch(object);
        object->OnCreated();
        if (watch.Deleted()) return FALSE;
    }
    if (object->status != 0) {
        object->Destroy();
        return FALSE;
    }
    auto* dialog = dynamic_cast<XLibDialog*>(object);
    if (dialog && dialog->centre) {
        // On a screen 1920 wide a dialog 400 wide goes to left 760. The width is current even if
        // OnCreated resized the window, as WM_WINDOWPOSCHANGED updates the record.
        const int left = (GetSystemMetrics(SM_CXSCREEN) - object->w) >> 1;
        const int top = (GetSystemMetrics(SM_CYSCREEN) - object->h) >> 1;
        SetWindowPos(hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    return TRUE;
}

// The background and the sunken frames, before the dialog's own painting.
void PaintDialog(XLibDialog* dialog, HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    FillUiRect(hwnd, dc, 0, 0, dialog->w, dialog->h, dialog->backgroundColor);
    EndPaint(hwnd, &ps);
    // This DC is not limited to the update region, so the frames are drawn whole at each paint.
    HDC windowDc = GetDC(hwnd);
    for (int i = 0; i < dialog->frameCount; ++i)
        DrawBevelFrame(hwnd, windowDc, dialog->frameLeft[i], dialog->frameTop[i],
                       dialog->frameRight[i], dialog->frameBottom[i], 2, 5);
    ReleaseDC(hwnd, windowDc);
}

} // namespace

LRESULT CALLBACK ToolkitWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowBase* object = FindWindowObject(hwnd);
    // Reached while the window is being created and again once its object is gone.
    if (!object) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_WINDOWPOSCHANGED:
        RecordPosition(object, lParam);
        break;
    case WM_COMMAND:
        HideFloatHint();
        if (LOWORD(wParam) == IdHints) return PassHintsCommand(object, hwnd, wParam, lParam);
        break;
    case WM_TIMER:
        if (wParam == TimerFloatHint) {
            OnHintTimer();
            return 0;
        }
        break;
    case WM_CLOSE:
        // StatusOk makes Destroy ask CanClose, so the window can stay open. Returning 0 keeps
        // DefWindowProcA from destroying it regardless.
        object->status = StatusOk;
        object->Destroy();
        return 0;
    case WM_QUERYENDSESSION:
        object->status = StatusOk;
        // The answer 0 refuses the end of the session when CanClose keeps the window.
        return object->Destroy() == 0 ? 1 : 0;
    case WM_DESTROY:
        return 0;
    default:
        break;
    }
    return object->HandleMessage(hwnd, message, wParam, lParam);
}

INT_PTR CALLBACK ToolkitDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRegistry& registry = GetWindowRegistry();
    if (message == WM_INITDIALOG && registry.dialogBeingCreated) {
        WindowBase* object = registry.dialogBeingCreated;
        // Cleared before InitDialog runs, since OnCreated may open another dialog that needs the
        // slot.
        registry.dialogBeingCreated = nullptr;
        return InitDialog(object, hwnd);
    }
    // Before WM_INITDIALOG the window is not bound, so the dialog manager's defaults apply.
    WindowBase* object = FindWindowObject(hwnd);
    if (!object) return 0;
    auto* dialog = dynamic_cast<XLibDialog*>(object);
    switch (message) {
    case WM_ERASEBKGND:
        // Reports the background as erased, because PaintDialog fills it at WM_PAINT.
        return DialogAnswer(hwnd, 1);
    case WM_PAINT:
        if (dialog) PaintDialog(dialog, hwnd);
        break;
    case WM_WINDOWPOSCHANGED:
        RecordPosition(object, lParam);
        break;
    case WM_COMMAND:
        HideFloatHint();
        switch (LOWORD(wParam)) {
        case IdHints:
            return DialogAnswer(hwnd, PassHintsCommand(object, hwnd, wParam, lParam));
        case IDOK:
        case IdOk:
        case IDCANCEL:
        case IdCancel:
            // With the flag set and an edit control focused, the command goes to the object with
            // the edit's handle, and the dialog stays open unless the handler ends it.
            if ((GetToolkitSettings().flags & kEditKeepsEnter) && FocusIsEdit())
                return DialogAnswer(hwnd,
                                    object->HandleMessage(GetFocus(), message, wParam, lParam));
            return EndDialogWith(
                object, LOWORD(wParam) == IDOK || LOWORD(wParam) == IdOk ? StatusOk : StatusCancel);
        default:
            break;
        }
        break;
    case WM_TIMER:
        if (wParam == TimerFloatHint) {
            OnHintTimer();
            return TRUE;
        }
        break;
    case WM_CLOSE:
        return EndDialogWith(object, StatusCancel);
    case WM_SYSKEYUP:
        if (wParam == VK_ESCAPE) return EndDialogWith(object, StatusCancel);
        break;
    // Colour messages return the brush directly, not through DWLP_MSGRESULT. The brushes are
    // shared or stock ones, so the receiver must not delete them.
    case WM_CTLCOLORDLG:
        return reinterpret_cast<INT_PTR>(GetUiBrush(dialog ? dialog->backgroundColor : 0));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    default:
        break;
    }
    return DialogAnswer(hwnd, object->HandleMessage(hwnd, message, wParam, lParam));
}
