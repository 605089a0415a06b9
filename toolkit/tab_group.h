// A row of up to ten tabs over a stack of pages. The owner (the tab group's parent) puts its
// controls on the pages and is told when a page is hidden and shown: MsgTabLeft (wParam the
// group's id, lParam the page index) for the page that was current, then MsgTabChosen for the new
// one. As a rule the owner builds the content of a page at MsgTabChosen, as a child of
// pages[index] at (0, 0) with that page's size, and destroys it at MsgTabLeft (its CanClose
// stores its fields first). The first selection, made when the group is created, sends only
// MsgTabChosen.
//
// Tabs are owner-drawn text buttons with ids 1 ... count, pages containers with ids 21 ... 20 +
// count. Everything else the group receives from its tabs and pages (commands, keys, scroll and
// mouse messages, private messages) goes on to the owner. Page indexes count from 0.
#pragma once

#include "toolkit/container.h"
#include "toolkit/text_button.h"

#include <cstdint>

constexpr int kMaxTabs = 10;
constexpr int kFirstTabPageId = 21;
constexpr std::int16_t kTabHidden = 0x1000;

class XLibTabGroup : public XLibControl {
public:
    // count is limited to 1 ... 10 (tabNames, when given, holds at least that many texts of
    // which 31 characters are kept); firstTab outside 0 ... count-1 becomes 0; strip 0 is the
    // settings' backgroundColor, currentText 0 its textColor.
    XLibTabGroup(WindowBase* parentObject, const char* title, int controlId, int left, int top,
                 int width, int height, int tabCount, const char* const* tabNames,
                 int requestedWidth, int requestedHeight, int requestedGap, int firstTab,
                 std::int16_t strip, std::int16_t currentText);

    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    // Shows page index (0 ... count-1) after hiding the current one; nothing for the current
    // index or one out of range.
    void SelectPage(int index);
    // The tab's hint; ignored for an index outside 0 ... count-1.
    void SetTabHint(int index, const char* text);
    // tabNumber counts the tabs from 1, as their ids (the labels window hides its third tab with
    // SetTabState(3, 4096)); other numbers are ignored. 4096 hides the tab, any other state shows
    // it again; the tabs are then laid out anew.
    void SetTabState(int tabNumber, std::int16_t tabStateValue);
    // Fits the tabs into the group's width: the gap shrinks to 0 first, then the width down to 32
    // pixels; the sizes given are kept as the requested ones.
    void LayoutTabs(int requestedWidth, int requestedHeight, int requestedGap);

    std::int16_t tabState[kMaxTabs] = {};
    HDC paintDc = nullptr;
    std::int16_t stripColor = 0;
    std::int16_t pageColor = 0;
    std::int16_t currentTextColor = 0;
    std::int16_t current = -1; // -1 before the first selection
    std::int16_t count = 1;
    std::int16_t tabGap = 0; // requested sizes
    std::int16_t tabHeight = 0;
    std::int16_t tabWidth = 0;
    char names[kMaxTabs][32] = {};
    XLibTButton* tabs[kMaxTabs] = {};
    XLibContainer* pages[kMaxTabs] = {};

private:
    bool IsTabVisible(int index) const { return !(tabState[index] & kTabHidden); }
    void PaintGroup(HDC dc);
    void PaintFrame(HDC dc);
    void PaintTabFace(int index);

    int firstTab_ = 0;
    int actualWidth_ = 0; // the sizes the last layout gave the tabs
    int actualGap_ = 0;
};
