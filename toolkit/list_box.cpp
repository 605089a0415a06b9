/*
 * Wraps the system LISTBOX: the constructor sets the style, OnCreated the font once the window
 * exists, and the selection calls go to the control as messages.
 */
#include "toolkit/list_box.h"

#include "toolkit/ui_objects.h"

ListBox::ListBox(WindowBase* parentObject, const char* text, int controlId, int left, int top,
                 int width, int height, std::uint32_t extraStyle, std::int16_t listTextStyle)
    : XLibControl(parentObject, text, controlId, left, top, width, height),
      textStyle(listTextStyle) {
    style = extraStyle | WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT;
    systemClass = 1;
}

void ListBox::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "LISTBOX";
}

void ListBox::OnCreated() {
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetUiFont(textStyle)), 0);
}

int ListBox::GetCurSel() {
    // The current-selection messages suit single-selection lists only, so others get -1, the same
    // value the control returns when nothing is selected.
    if (HasMultipleSelection()) return -1;
    return static_cast<int>(SendMessageA(hwnd, LB_GETCURSEL, 0, 0));
}

int ListBox::SetCurSel(int index) {
    if (HasMultipleSelection()) return -1;
    // Index -1 clears the selection, and the control then also answers -1.
    return static_cast<int>(SendMessageA(hwnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0));
}
