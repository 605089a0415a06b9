// The numbers the toolkit's windows share: window statuses, private window messages, reserved
// control ids and timer ids.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// Result of window operations. 0: constructed, not yet created.
using WindowStatus = std::int16_t;
constexpr WindowStatus StatusOk = 1;     // created and alive; a dialog ended with OK
constexpr WindowStatus StatusCancel = 2; // a dialog ended with Cancel, Esc or close
constexpr WindowStatus StatusRegistryFull = -18;
constexpr WindowStatus StatusNoInstance = -17;
constexpr WindowStatus StatusNoParent = -16;
constexpr WindowStatus StatusNoAccelerators = -15;
constexpr WindowStatus StatusDialogFailed = -14;
constexpr WindowStatus StatusNotInRegistry = -13;
constexpr WindowStatus StatusCreateFailed = -12;
constexpr WindowStatus StatusChildClassFailed = -11;
constexpr WindowStatus StatusClassFailed = -10;

// Private messages. Where lParam is (code << 16) | handle, handle is the low 16 bits of the
// sender's HWND (ControlHandleParam).
constexpr UINT MsgPopupClosed = WM_USER + 500;      // wParam id, lParam HWND of the closing popup
constexpr UINT MsgBButtonPainted = WM_USER + 501;   // bitmap button with an owner-drawn face
constexpr UINT MsgContainerPainted = WM_USER + 502; // posted by a container after painting
constexpr UINT MsgGroupPainted = WM_USER + 503;     // group box asking its parent to draw
constexpr UINT MsgOwnerDraw = WM_USER + 504;        // text button with an owner-drawn face
constexpr UINT MsgTabPagePainted = WM_USER + 505;   // posted by a tab group for its page
constexpr UINT MsgBButtonDragOut = WM_USER + 506;   // lParam: the mouse position in the button
constexpr UINT MsgBButtonDragDrop = WM_USER + 507;  // released after a drag-out
constexpr UINT MsgBarButtonHover = WM_USER + 508;   // posted; wParam the hovered id (0 outside)
constexpr UINT MsgBarButtonLeave = WM_USER + 509;   // posted; wParam the last hovered id
constexpr UINT MsgTabChosen = WM_USER + 510;        // wParam tab group id, lParam page index
constexpr UINT MsgTabLeft = WM_USER + 511;          // wParam tab group id, lParam page index
// Controls forward every message from here upwards to their parent.
constexpr UINT kFirstPrivateMessage = MsgPopupClosed;

// Reserved control ids; ids 1 and 2 (the dialog manager's Enter and Esc) act as OK and Cancel.
constexpr int IdOk = 10001;
constexpr int IdCancel = 10002;
constexpr int IdHints = 10003; // floating hints on and off

constexpr UINT_PTR TimerSplash = 13001;
constexpr UINT_PTR TimerFloatHint = 13002;

// Button states; the owner of a text button may set kButtonDisabled itself and repaint.
constexpr std::int16_t kButtonUp = 1;
constexpr std::int16_t kButtonDown = 2;
constexpr std::int16_t kButtonDraggedOut = 0x10; // bitmap buttons
constexpr std::int16_t kButtonDisabled = 0x1000;

// The dialog template every dialog is built on.
constexpr int kBlankDialogTemplateId = 12001;

// (code << 16) | the low 16 bits of hwnd: the lParam of a control's notices.
inline LPARAM ControlHandleParam(UINT code, HWND hwnd) {
    return static_cast<LPARAM>((static_cast<DWORD>(code) << 16) |
                               (reinterpret_cast<UINT_PTR>(hwnd) & 0xFFFF));
}
