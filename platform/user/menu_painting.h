// The look of menus: the menu bar in a top-level window's non-client area and the drop-down
// popups, with '&' mnemonics underlined, the key text after '\t' right-aligned, check marks,
// greyed items and separators, in the classic grey scheme.
#pragma once

#include "platform/user/window.h"

#include <string>
#include <vector>

namespace platform {

constexpr int kPopupBorder = 3; // the raised frame of a popup
constexpr int kSeparatorHeight = 9;

struct MenuLayout {
    std::vector<RECT>
        items;       // one per item: bar items relative to the bar, popup items to the popup
    SIZE size{0, 0}; // the popup's whole size (bar: the bar's)
};

// The label and the key text of an item ("&Open\tCtrl+O").
void SplitItemText(const std::string& text, std::string* label, std::string* keys);

MenuLayout LayoutMenuBar(HMENU menu, int barWidth);
MenuLayout LayoutPopup(HMENU menu);

// Draws the menu bar of a top-level window on its window DC, with the bar item highlighted
// (-1 none).
void PaintMenuBar(Window* w, HDC windowDc);
// Draws a popup into its window's DC; selected is the highlighted item (-1 none).
void PaintPopup(HDC dc, HMENU menu, int selected);

} // namespace platform
