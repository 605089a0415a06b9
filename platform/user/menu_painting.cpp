/*
 * Computes where menu items go and draws them. LayoutMenuBar and LayoutPopup turn a menu into one
 * rectangle per item, in item order, and the paint functions index that result in step with the
 * menu's items. Menu tracking uses the same layouts for hit testing, so a change in the metrics
 * moves what is drawn and what is clicked together. Nothing is cached: each paint measures the
 * text again.
 */
#include "platform/user/menu_painting.h"

#include "platform/user/menu_tracking.h"
#include "platform/user/menus.h"
#include "platform/user/window_geometry.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int kBarPadding = 7;   // left and right of a bar item's text
constexpr int kCheckColumn = 18; // left of a popup item's text
constexpr int kArrowColumn = 16; // right of the key text
constexpr int kKeyGap = 20;      // between the label and the key text

// A stock object, so callers select it but must not delete it.
HFONT MenuFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Measures with a screen DC and the menu font.
class Measure {
public:
    // The members are initialised in declaration order, so dc_ has to stay declared before old_,
    // which selects the font into it.
    Measure() : dc_(GetDC(nullptr)), old_(SelectObject(dc_, MenuFont())) {}
    ~Measure() {
        // The previous font goes back before the DC is released.
        SelectObject(dc_, old_);
        ReleaseDC(nullptr, dc_);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    // With prefixes set, '&' is measured as a mnemonic mark and takes no width of its own. The
    // flag must match the format later used for drawing, or the column comes out too wide or too
    // narrow.
    int Width(const std::string& text, bool prefixes) {
        if (text.empty()) return 0;
        RECT r{0, 0, 0, 0};
        UINT format = DT_CALCRECT | DT_SINGLELINE | (prefixes ? 0 : DT_NOPREFIX);
        DrawTextA(dc_, text.c_str(), static_cast<int>(text.size()), &r, format);
        return r.right - r.left;
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

void Fill(HDC dc, RECT r, int colour) {
    FillRect(dc, &r, GetSysColorBrush(colour));
}

void DrawCheck(HDC dc, int x, int y, COLORREF colour) {
    // A 7 x 7 tick, two pixels thick.
    static constexpr POINT kTick[] = {{0, 2}, {1, 3}, {2, 4}, {3, 3}, {4, 2}, {5, 1}, {6, 0}};
    // Each of the seven columns gets three stacked pixels. The lowest point is row 4 + 2 = 6, so
    // the mark covers rows 0 to 6 below y.
    for (const POINT& p : kTick) {
        SetPixel(dc, x + p.x, y + p.y, colour);
        SetPixel(dc, x + p.x, y + p.y + 1, colour);
        SetPixel(dc, x + p.x, y + p.y + 2, colour);
    }
}

void DrawArrow(HDC dc, int x, int y, COLORREF colour) {
    // Builds a right-pointing triangle from its tip: i = 0 sets one pixel at x + 3, and i = 3 sets
    // seven pixels at x, from y - 3 to y + 3.
    for (int i = 0; i < 4; ++i)
        for (int j = -i; j <= i; ++j) SetPixel(dc, x + 3 - i, y + j, colour);
}

void DrawRaisedFrame(HDC dc, RECT r) {
    // The light edges stop one pixel short, so the dark ones own the top-right and bottom-left
    // corners.
    RECT top{r.left, r.top, r.right - 1, r.top + 1};
    RECT left{r.left, r.top, r.left + 1, r.bottom - 1};
    RECT bottom{r.left, r.bottom - 1, r.right, r.bottom};
    RECT right{r.right - 1, r.top, r.right, r.bottom};
    Fill(dc, top, COLOR_3DLIGHT);
    Fill(dc, left, COLOR_3DLIGHT);
    Fill(dc, bottom, COLOR_3DDKSHADOW);
    Fill(dc, right, COLOR_3DDKSHADOW);
    // The second ring lies one pixel further in. The two rings use two of the three pixels of
    // kPopupBorder, leaving a line of menu colour before the items.
    InflateRect(&r, -1, -1);
    RECT top2{r.left, r.top, r.right - 1, r.top + 1};
    RECT left2{r.left, r.top, r.left + 1, r.bottom - 1};
    RECT bottom2{r.left, r.bottom - 1, r.right, r.bottom};
    RECT right2{r.right - 1, r.top, r.right, r.bottom};
    Fill(dc, top2, COLOR_BTNHIGHLIGHT);
    Fill(dc, left2, COLOR_BTNHIGHLIGHT);
    Fill(dc, bottom2, COLOR_BTNSHADOW);
    Fill(dc, right2, COLOR_BTNSHADOW);
}

void DrawLabel(HDC dc, const std::string& text, RECT r, UINT format, bool grayed,
               bool highlighted) {
    // The light copy is drawn first, one pixel down and right, so that the grey text lands on top
    // of it. On a highlighted item it is left out.
    if (grayed && !highlighted) {
        // Embossed grey text, as classic menus show it.
        RECT shadow = r;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shadow, format);
    }
    SetTextColor(dc, GetSysColor(grayed        ? COLOR_GRAYTEXT
                                 : highlighted ? COLOR_HIGHLIGHTTEXT
                                               : COLOR_MENUTEXT));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

} // namespace

// Only the first tab splits. Without one, the position is npos, so the label takes the whole text
// and the key text is empty.
void SplitItemText(const std::string& text, std::string* label, std::string* keys) {
    size_t tab = text.find('\t');
    *label = text.substr(0, tab);
    *keys = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// An unknown menu still yields the bar's size, but no items. Items run on in one row and may pass
// barWidth, as nothing wraps.
MenuLayout LayoutMenuBar(HMENU handle, int barWidth) {
    MenuLayout layout;
    Menu* menu = LookupMenu(handle);
    int height = GetSystemMetrics(SM_CYMENU);
    layout.size = {barWidth, height};
    if (menu == nullptr) return layout;
    Measure measure;
    int x = 0;
    for (const MenuItem& item : menu->items) {
        std::string label, keys;
        SplitItemText(item.text, &label, &keys);
        // A label 40 pixels wide gives an item of 40 + 2 * 7 = 54. Key text is split off and
        // ignored on the bar.
        int w = (item.flags & MF_SEPARATOR) ? 8 : measure.Width(label, true) + 2 * kBarPadding;
        layout.items.push_back({x, 0, x + w, height});
        x += w;
    }
    return layout;
}

MenuLayout LayoutPopup(HMENU handle) {
    MenuLayout layout;
    Menu* menu = LookupMenu(handle);
    if (menu == nullptr) return layout;
    Measure measure;
    int itemHeight = GetSystemMetrics(SM_CYMENU);
    // Columns start at MF_MENUBREAK items; each column is as wide as its widest item.
    struct Column {
        size_t first, end;
        int labelWidth = 0, keyWidth = 0;
    };
    std::vector<Column> columns;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        // The first item opens a column whether or not it has a break flag, so columns.back()
        // below is valid.
        if (columns.empty() || (menu->items[i].flags & (MF_MENUBREAK | MF_MENUBARBREAK)))
            columns.push_back({i, i});
        Column& c = columns.back();
        c.end = i + 1;
        std::string label, keys;
        SplitItemText(menu->items[i].text, &label, &keys);
        c.labelWidth = std::max(c.labelWidth, measure.Width(label, true));
        c.keyWidth = std::max(c.keyWidth, measure.Width(keys, false));
    }
    layout.items.resize(menu->items.size());
    int x = kPopupBorder;
    int bottom = 0;
    for (const Column& c : columns) {
        // The key column costs nothing when no item in the column has key text: a 50-pixel label
        // gives 18 + 50 + 16 = 84, and 40 pixels of key text raise that to 144.
        int width =
            kCheckColumn + c.labelWidth + (c.keyWidth ? kKeyGap + c.keyWidth : 0) + kArrowColumn;
        int y = kPopupBorder;
        for (size_t i = c.first; i < c.end; ++i) {
            // Rows stack from the border down. With 20-pixel items, an item, a separator and an
            // item span 3 to 23, 23 to 32 and 32 to 52, and the popup is 55 high.
            int h = (menu->items[i].flags & MF_SEPARATOR) ? kSeparatorHeight : itemHeight;
            layout.items[i] = {x, y, x + width, y + h};
            y += h;
        }
        bottom = std::max(bottom, y);
        x += width;
    }
    layout.size = {x + kPopupBorder, bottom + kPopupBorder};
    return layout;
}

// The rectangles are relative to the window, so dc must be a window DC. The highlight comes from
// MenuBarSelection, so tracking has to update its selection before it asks for a repaint.
void PaintMenuBar(Window* w, HDC dc) {
    RECT bar = MenuBarRect(w);
    if (bar.right <= bar.left) return;
    Fill(dc, bar, COLOR_MENU);
    Menu* menu = LookupMenu(w->menu);
    if (menu == nullptr) return;
    MenuLayout layout = LayoutMenuBar(w->menu, bar.right - bar.left);
    int selected = MenuBarSelection(w);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    // Transparent text lets the highlight filled beneath it show through.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (item.flags & MF_SEPARATOR) continue;
        RECT r = layout.items[i];
        OffsetRect(&r, bar.left, bar.top);
        // Items are ordered left to right, so once one starts past the bar's end, the rest do too.
        if (r.left >= bar.right) break;
        bool highlighted = static_cast<int>(i) == selected;
        if (highlighted) Fill(dc, r, COLOR_HIGHLIGHT);
        std::string label, keys;
        SplitItemText(item.text, &label, &keys);
        DrawLabel(dc, label, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER,
                  (item.flags & (MF_GRAYED | MF_DISABLED)) != 0, highlighted);
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

// Paints the whole popup, background included, which is why the popup's window procedure can skip
// erasing.
void PaintPopup(HDC dc, HMENU handle, int selected) {
    Menu* menu = LookupMenu(handle);
    if (menu == nullptr) return;
    MenuLayout layout = LayoutPopup(handle);
    RECT all{0, 0, layout.size.cx, layout.size.cy};
    Fill(dc, all, COLOR_MENU);
    DrawRaisedFrame(dc, all);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    int oldMode = SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        RECT r = layout.items[i];
        if (item.flags & MF_SEPARATOR) {
            // A two-pixel groove around the middle: for a separator from 23 to 32, the dark line
            // is row 26 and the light one row 27.
            int y = (r.top + r.bottom) / 2 - 1;
            RECT dark{r.left + 1, y, r.right - 1, y + 1};
            RECT light{r.left + 1, y + 1, r.right - 1, y + 2};
            Fill(dc, dark, COLOR_BTNSHADOW);
            Fill(dc, light, COLOR_BTNHIGHLIGHT);
            continue;
        }
        bool highlighted = static_cast<int>(i) == selected;
        bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        if (highlighted) Fill(dc, r, COLOR_HIGHLIGHT);
        COLORREF mark = GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT
                                    : grayed    ? COLOR_GRAYTEXT
                                                : COLOR_MENUTEXT);
        int midY = (r.top + r.bottom) / 2;
        // The tick fills pixels 6 to 12 of the 18-pixel check column, and the arrow below stays
        // inside the 16-pixel column on the right.
        if (item.flags & MF_CHECKED) DrawCheck(dc, r.left + 6, midY - 4, mark);
        if (item.flags & MF_POPUP) DrawArrow(dc, r.right - 10, midY, mark);
        std::string label, keys;
        SplitItemText(item.text, &label, &keys);
        // Label and key text share this rectangle, aligned to opposite sides. They don't collide
        // because LayoutPopup reserved both widths and the gap.
        RECT text{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
        DrawLabel(dc, label, text, DT_SINGLELINE | DT_LEFT | DT_VCENTER, grayed, highlighted);
        if (!keys.empty())
            DrawLabel(dc, keys, text, DT_SINGLELINE | DT_RIGHT | DT_VCENTER | DT_NOPREFIX, grayed,
                      highlighted);
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

} // namespace platform
