// The toolkit's wrapper of the system list box (class "LISTBOX") in the toolkit's UI font. Its
// notifications (LBN_SELCHANGE, LBN_DBLCLK with LBS_NOTIFY) reach the parent as the system sends
// them.
#pragma once

#include "toolkit/xlib_window.h"

#include <cstdint>

class ListBox : public XLibControl {
public:
    // WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT plus extraStyle.
    ListBox(WindowBase* parentObject, const char* text, int controlId, int left, int top, int width,
            int height, std::uint32_t extraStyle, std::int16_t textStyle);

    void OnCreated() override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    // The selected item, -1 for none; always -1 for a multiple- or extended-selection list,
    // which has no single current item.
    int GetCurSel();
    // Selects the item (-1 clears the selection); returns LB_SETCURSEL's answer, or -1 without
    // doing anything for a multiple- or extended-selection list.
    int SetCurSel(int index);

    std::int16_t textStyle = 0;

private:
    bool HasMultipleSelection() const { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
};
