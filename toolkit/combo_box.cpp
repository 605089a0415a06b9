/*
 * Wraps the system combo box: the constructor settles the style before the window exists, and
 * OnCreated sends the text limit and the font to the finished window.
 */
#include "toolkit/combo_box.h"

#include "toolkit/ui_objects.h"

ComboBox::ComboBox(WindowBase* parentObject, const char* text, int controlId, int left, int top,
                   int width, int height, std::uint32_t extraStyle, std::int16_t comboTextStyle,
                   std::int32_t textLimit)
    : XLibControl(parentObject, text, controlId, left, top, width, height), limit(textLimit),
      textStyle(comboTextStyle) {
    style = extraStyle | WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_NOINTEGRALHEIGHT;
    systemClass = 1;
}

void ComboBox::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "COMBOBOX";
}

void ComboBox::OnCreated() {
    // A limit of 21 lets 20 characters be typed, one less for the terminator; 0 sends nothing.
    if (limit > 0) SendMessageA(hwnd, CB_LIMITTEXT, static_cast<WPARAM>(limit - 1), 0);
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetUiFont(textStyle)), 0);
}
