// The toolkit's wrapper of the system combo box (class "COMBOBOX") in the toolkit's UI font. Its
// notifications (CBN_SELCHANGE and the others) reach the parent as the system sends them.
#pragma once

#include "toolkit/xlib_window.h"

#include <cstdint>

class ComboBox : public XLibControl {
public:
    // WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_NOINTEGRALHEIGHT plus extraStyle
    // (CBS_DROPDOWNLIST throughout the program); the height is the dropped-down height. limit as
    // an edit box's (0 = none).
    ComboBox(WindowBase* parentObject, const char* text, int controlId, int left, int top,
             int width, int height, std::uint32_t extraStyle, std::int16_t textStyle,
             std::int32_t limit);

    void OnCreated() override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    std::int32_t limit = 0;
    std::int16_t textStyle = 0;
};
