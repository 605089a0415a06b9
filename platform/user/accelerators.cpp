// Accelerator tables: keys that become WM_COMMAND to a window before the key reaches anyone.
#include "platform/kernel/resource_table.h"
#include "platform/user/failure_points.h"
#include "platform/user/menus.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/window.h"

#include <map>
#include <vector>

namespace {

struct AccelTable {
    std::map<UINT_PTR, std::vector<ACCEL>> tables;
    UINT_PTR next = 0x40000;
};

AccelTable& T() {
    static AccelTable t;
    return t;
}

HACCEL AddTable(std::vector<ACCEL> entries) {
    UINT_PTR h = T().next++;
    T().tables[h] = std::move(entries);
    return reinterpret_cast<HACCEL>(h);
}

bool Matches(const ACCEL& a, const MSG& msg, bool shift, bool ctrl, bool alt) {
    bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    if (a.fVirt & FVIRTKEY) {
        return keyMessage && a.key == static_cast<WORD>(msg.wParam) &&
               ((a.fVirt & FSHIFT) != 0) == shift && ((a.fVirt & FCONTROL) != 0) == ctrl &&
               ((a.fVirt & FALT) != 0) == alt;
    }
    // A character entry matches the typed character; with FALT only as a system character.
    UINT wanted = (a.fVirt & FALT) ? WM_SYSCHAR : WM_CHAR;
    return msg.message == wanted && a.key == static_cast<WORD>(msg.wParam & 0xFF);
}

} // namespace

using namespace platform;

HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) {
    if (entries == nullptr || count <= 0) return nullptr;
    return AddTable(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    return T().tables.erase(reinterpret_cast<UINT_PTR>(table)) ? TRUE : FALSE;
}

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
    if (instance == nullptr || !IS_INTRESOURCE(name)) return nullptr;
    if (ConsumeFailure(FailurePoint::ResourceLoad)) return nullptr;
    const AcceleratorTableResource* res =
        FindAcceleratorTableResource(static_cast<unsigned>(reinterpret_cast<UINT_PTR>(name)));
    if (res == nullptr || res->entries.empty()) return nullptr;
    std::vector<ACCEL> entries;
    for (const AcceleratorResource& e : res->entries) entries.push_back({e.fVirt, e.key, e.cmd});
    return AddTable(std::move(entries));
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg) {
    Window* w = LookupWindow(hwnd);
    auto it = T().tables.find(reinterpret_cast<UINT_PTR>(table));
    if (w == nullptr || msg == nullptr || it == T().tables.end()) return 0;
    UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_CHAR && m != WM_SYSCHAR) return 0;
    if (w->style & WS_DISABLED) return 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool alt = GetKeyState(VK_MENU) < 0;
    const std::vector<ACCEL> entries = it->second; // the handlers may destroy the table
    for (const ACCEL& a : entries) {
        if (!Matches(a, *msg, shift, ctrl, alt)) continue;
        // As in Win32: a command that is an item of the window's menu first lets the window
        // update the menu (WM_INITMENU, WM_INITMENUPOPUP), and is not sent when the item is
        // greyed; the key is used up either way.
        HMENU menu = IsTopLevel(w) ? w->menu : nullptr;
        HMENU holder = nullptr;
        int position = 0;
        if (menu && FindMenuCommand(menu, a.cmd, &holder, &position)) {
            SendTo(w, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
            HMENU parent = nullptr;
            int index = 0;
            if (holder != menu && IsAlive(w) && FindPopupParent(menu, holder, &parent, &index))
                SendTo(w, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(holder),
                       MAKELPARAM(index, FALSE));
            if (!IsAlive(w)) return 1;
            HMENU stillHolder = nullptr;
            MenuItem* item = FindMenuCommand(w->menu, a.cmd, &stillHolder, &position);
            if (item && (item->flags & (MF_GRAYED | MF_DISABLED))) return 1;
        }
        if (IsAlive(w)) SendTo(w, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
