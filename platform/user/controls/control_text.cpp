/*
 * Measures and draws single-byte text with tabs expanded, from a table of advances read once per
 * font. Loading a font fills the table, the tab stops turn an x into the next stop, and measuring
 * and hit testing then walk the text by the same step. Drawing takes the positions found that way,
 * so the pixels agree with them. Tab stops depend on the font's average width, so the owner has to
 * set them again after loading a font.
 */
#include "platform/user/controls/control_text.h"

#include <algorithm>

namespace platform {

ControlFont::ControlFont() {
    Load(nullptr);
}

void ControlFont::Load(HFONT font) {
    requested_ = font;
    HDC dc = GetDC(nullptr);
    // Handle() reads requested_, which is why it was stored first.
    HGDIOBJ old = SelectObject(dc, Handle());
    TEXTMETRICA tm{};
    if (GetTextMetricsA(dc, &tm)) {
        height_ = std::max<int>(1, tm.tmHeight);
        averageWidth_ = std::max<int>(1, tm.tmAveCharWidth);
    }
    int widths[256] = {};
    if (GetCharWidthA(dc, 0, 255, widths))
        for (int c = 0; c < 256; ++c) advances_[static_cast<size_t>(c)] = std::max(0, widths[c]);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
}

HFONT ControlFont::Handle() const {
    return requested_ ? requested_ : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

void TabStops::Set(const int* dialogUnits, int count, int averageWidth) {
    // Four units make one average width: 32 units at width 7 give 32 * 7 / 4 = 56 pixels. The
    // floor of 1 keeps interval_ above zero, as Next divides by it.
    auto pixels = [averageWidth](int units) { return std::max(1, units * averageWidth / 4); };
    stops_.clear();
    if (dialogUnits == nullptr || count <= 0) {
        interval_ = pixels(32);
        return;
    }
    if (count == 1) {
        interval_ = pixels(dialogUnits[0]);
        return;
    }
    for (int i = 0; i < count; ++i) {
        int x = pixels(dialogUnits[i]);
        // A stop that is not right of the one before is dropped; the binary search in Next needs
        // ascending stops.
        if (stops_.empty() || x > stops_.back()) stops_.push_back(x);
    }
    interval_ = stops_.size() >= 2 ? stops_.back() - stops_[stops_.size() - 2] : stops_.back();
}

int TabStops::Next(int x) const {
    auto it = std::upper_bound(stops_.begin(), stops_.end(), x);
    if (it != stops_.end()) return *it;
    int base = stops_.empty() ? 0 : stops_.back();
    // A tab standing on a stop goes on to the next: with no stops and an interval of 56, x = 56
    // gives (1 + 1) * 56 = 112.
    return base + ((x - base) / interval_ + 1) * interval_;
}

int RunWidth(const ControlFont& font, const TabStops& tabs, std::string_view text, int x0) {
    int x = x0;
    for (char c : text)
        x = c == '\t' ? tabs.Next(x) : x + font.Advance(static_cast<unsigned char>(c));
    return x - x0;
}

void RunPositions(const ControlFont& font, const TabStops& tabs, std::string_view text,
                  std::vector<int>& xs) {
    xs.resize(text.size() + 1);
    int x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        xs[i] = x;
        char c = text[i];
        x = c == '\t' ? tabs.Next(x) : x + font.Advance(static_cast<unsigned char>(c));
    }
    xs[text.size()] = x;
}

int PositionFromX(const ControlFont& font, const TabStops& tabs, std::string_view text, int x) {
    int left = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        int right =
            c == '\t' ? tabs.Next(left) : left + font.Advance(static_cast<unsigned char>(c));
        // The middle of the character decides: from 10 to 17 the split is 14, so x = 13 gives the
        // position before it and 14 the one after.
        if (x < (left + right + 1) / 2) return static_cast<int>(i);
        left = right;
    }
    return static_cast<int>(text.size());
}

void DrawPositionedText(HDC dc, int originX, int y, std::string_view text,
                        const std::vector<int>& xs, int from, int to, int clipLeft, int clipRight) {
    int i = from;
    while (i < to) {
        if (text[static_cast<size_t>(i)] == '\t' ||
            originX + xs[static_cast<size_t>(i) + 1] <= clipLeft) {
            ++i;
            continue;
        }
        if (originX + xs[static_cast<size_t>(i)] >= clipRight) break;
        int j = i;
        while (j < to && text[static_cast<size_t>(j)] != '\t' &&
               originX + xs[static_cast<size_t>(j)] < clipRight)
            ++j;
        TextOutA(dc, originX + xs[static_cast<size_t>(i)], y, text.data() + i, j - i);
        i = j;
    }
}

void DrawTabbedRun(HDC dc, int x, int y, std::string_view text, const ControlFont& font,
                   const TabStops& tabs, int clipLeft, int clipRight) {
    std::vector<int> xs;
    RunPositions(font, tabs, text, xs);
    DrawPositionedText(dc, x, y, text, xs, 0, static_cast<int>(text.size()), clipLeft, clipRight);
}

} // namespace platform
