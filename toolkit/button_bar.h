// A bar of bitmap buttons built from a table: docked as a horizontal or vertical tool bar, or
// floating as a small captioned tool box that is dragged by its background, sized by its
// margins and always shows whole rows and columns. Commands, keys and mouse moves of the buttons
// go on to the bar's parent; the parent also gets MsgBarButtonHover when the mouse moves onto a
// button (0 outside the bar) and MsgBarButtonLeave when it moves back onto the bar.
#pragma once

#include "toolkit/bitmap_button.h"

#include <cstdint>

// One button of a bar's table; the table ends at an id of 0 or after kMaxBarButtons entries.
struct BarButtonSpec {
    std::int16_t id;       // sent in WM_COMMAND; negative: no button, a gap of the settings' barGap
    std::int16_t flags;    // XLibBButton flags
    std::int16_t bitmapId; // face of both states
    std::int32_t width;    // 0 (or a zero height): the bar's button size
    std::int32_t height;
    const char* text; // null: none
    const char* hint; // null: none
};

constexpr int kMaxBarButtons = 40;

// Bar flags; one of the three kinds must be given.
constexpr std::int16_t kBarFrame = 0x1;
constexpr std::int16_t kBarRaisedFrame = 0x2;
constexpr std::int16_t kBarVertical = 0x10;
constexpr std::int16_t kBarHorizontal = 0x20;
constexpr std::int16_t kBarFloating = 0x40;

class XLibBBarWin : public XLibWindow {
public:
    // background 0 takes the settings' backgroundColor.
    XLibBBarWin(WindowBase* parentObject, const char* windowTitle, int barId, int left, int top,
                int width, int height, std::int16_t barFlags, std::int16_t background,
                const BarButtonSpec* table, int barButtonWidth, int barButtonHeight, int barMargin,
                int barGap);

    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    // The button with that id, or null.
    XLibBButton* FindButton(int buttonId) const;
    // Places, shows and hides the buttons for the bar's size.
    void LayoutButtons();

    XLibBButton* buttons[kMaxBarButtons] = {};
    int buttonCount = 0;
    std::int16_t flags = 0;
    std::int16_t backgroundColor = 0;
    std::int16_t hoveredId = 0;
    std::int32_t buttonWidth = 0;
    std::int32_t buttonHeight = 0;
    std::int32_t margin = 0;
    std::int32_t gap = 0;

private:
    bool IsFloating() const { return (flags & kBarFloating) != 0; }
    void Paint(HWND window);
    void SnapSize(WINDOWPOS* pos) const;
    LRESULT HitTest(HWND window, LPARAM lParam) const;
    void TrackHover();
};
