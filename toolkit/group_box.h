// A passive frame, caption or etched group box that never takes input: each paint disables the
// window. The window manager's hit test passes over disabled windows to the siblings below them,
// so controls a group box frames stay clickable whichever was built first, while a click on the
// group's own area reaches no window at all. Siblings paint in creation order, so a group box is
// built before the controls it frames (as every page and dialog does) and paints under them.
#pragma once

#include "toolkit/xlib_window.h"

#include <cstdint>

constexpr std::int16_t kGroupRaised = 0x1;     // raised bevel (5, 2)
constexpr std::int16_t kGroupSunken = 0x2;     // sunken bevel (2, 5)
constexpr std::int16_t kGroupPlainFrame = 0x4; // one-pixel frame in penColor, outside the rest
constexpr std::int16_t kGroupNoTitle = 0x8;    // no title; MsgGroupPainted after each paint
constexpr std::int16_t kGroupEtched = 0x10;    // etched frame through the middle of the title
constexpr std::int16_t kGroupNoFill = 0x20;

class XLibGroup : public XLibControl {
public:
    // WS_CHILD | WS_VISIBLE | WS_GROUP. background and groupTextColor 0 take the settings'
    // defaults. With kGroupEtched a non-empty title is kept with one blank before and after it.
    XLibGroup(WindowBase* parentObject, const char* title, int controlId, int left, int top,
              int width, int height, std::int16_t groupFlags, std::int16_t background,
              std::int16_t groupTextStyle, std::int16_t groupTextColor);

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    std::int16_t flags = 0;
    std::int16_t backgroundColor = 0;
    std::int16_t textStyle = 0;
    std::int16_t textColor = 0;

private:
    void Paint(HWND window);
};
