// A status bar of text panels (XLibTButton) built from a table. Keys, commands and mouse moves of
// the panels go on to the bar's parent.
#pragma once

#include "toolkit/text_button.h"

#include <cstdint>

// One panel of a status bar's table; the table ends at an id of 0 or after kMaxBarPanels
// entries, and negative ids are skipped.
struct BarPanelSpec {
    std::int16_t id = 0;
    std::int16_t flags = 0; // XLibTButton flags
    std::int16_t width = 0;
    std::int16_t textStyle = 0;
    std::int16_t textColor = 0;
    const char* text = nullptr; // null: empty
    const char* hint = nullptr; // null: none
};

constexpr int kMaxBarPanels = 30;

// Status bar flags.
constexpr std::int32_t kStatusBarBorder = 0x1;
constexpr std::int32_t kStatusBarRaisedFrame = 0x2;

class XLibTBarWin : public XLibWindow {
public:
    // background 0 takes the settings' backgroundColor.
    XLibTBarWin(WindowBase* parentObject, const char* windowTitle, int barId, int left, int top,
                int width, int height, std::int32_t barFlags, std::int16_t background,
                const BarPanelSpec* table, int barPanelHeight, int barMargin, int barGap);

    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    // The first panel with that id gets the colours (0 or less keeps them) and the text.
    void SetPanelText(int panelId, const char* text, std::int16_t background,
                      std::int16_t textColor);
    // A single panel spans the bar; of several, those that do not fit are hidden.
    void LayoutPanels();

    XLibTButton* panels[kMaxBarPanels] = {};
    int panelCount = 0;
    std::int32_t flags = 0;
    std::int16_t backgroundColor = 0;
    std::int32_t panelHeight = 0;
    std::int32_t margin = 0;
    std::int32_t gap = 0;
};
