/*
 * Lays out text on a device that measures and draws the pieces. FormatText first copies the text
 * into its own buffer, without the '&' prefixes unless DT_NOPREFIX is set, then has Layout cut
 * that buffer into lines and measures each one. It ends by either writing the extent into the
 * rectangle or drawing line by line. Lines and underline marks are both offsets into that buffer,
 * which is how a mark finds its line. Measuring and drawing apply the same tab rule and must stay
 * in step, or underlines and aligned text would drift.
 */
#include "platform/gdi/text_format.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

struct Line {
    int start;
    int length;
};

bool Blank(unsigned char c) {
    return c == ' ' || c == '\t';
}

// Removes the '&' prefixes: "&&" is one '&', "&x" underlines x.
std::vector<unsigned char> StripPrefixes(const unsigned char* s, int n, std::vector<int>& marks) {
    // A mark is the index the next byte will get in the output, so it is taken before the push:
    // "A&&B&C" becomes "A&BC" with marks {3}.
    std::vector<unsigned char> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        if (s[i] == '&' && i + 1 < n) {
            ++i;
            if (s[i] != '&') marks.push_back(int(out.size()));
        } else if (s[i] == '&') {
            continue; // a lone '&' at the end shows nothing
        }
        out.push_back(s[i]);
    }
    return out;
}

// Holds a pointer to the text without copying it, so the buffer must outlive the layout unchanged.
// tab_ is 0 when tabs are not expanded and at least 1 otherwise, because it is used as a divisor.
class Layout {
public:
    Layout(TextFormatDevice& device, const unsigned char* text, unsigned format)
        : device_(device), text_(text), format_(format),
          tab_((format & DT_EXPANDTABS) ? std::max(1L, 8 * device.aveCharWidth) : 0) {}

    long Width(int start, int length) {
        if (!tab_) return device_.Width(text_ + start, length);
        return TabbedWidth(device_, text_ + start, length, tab_);
    }

    // Splits a paragraph without forced breaks into lines no wider than limit where blanks allow.
    void Wrap(int start, int end, long limit, std::vector<Line>& lines) {
        int lineStart = start;
        while (true) {
            int lineEnd = lineStart; // end of the last word that fits
            int at = lineStart;
            while (at < end) {
                int wordEnd = at;
                while (wordEnd < end && Blank(text_[wordEnd])) ++wordEnd;
                while (wordEnd < end && !Blank(text_[wordEnd])) ++wordEnd;
                // The first word is taken whatever its width, so every round moves forward. With
                // bytes 10 wide and a limit of 50, "aa bb cc" gives "aa bb" (exactly 50 fits) and
                // "cc", since all three need 80.
                if (lineEnd > lineStart && Width(lineStart, wordEnd - lineStart) > limit) break;
                lineEnd = wordEnd;
                at = wordEnd;
                if (Width(lineStart, lineEnd - lineStart) > limit) break; // one long word
            }
            if (at >= end) lineEnd = end;
            lines.push_back({lineStart, lineEnd - lineStart});
            // Blanks at a break belong to neither line, and blanks left at the paragraph's end
            // start no new one.
            int next = lineEnd;
            while (next < end && Blank(text_[next])) ++next;
            if (next >= end) break;
            lineStart = next;
        }
    }

    std::vector<Line> Lines(int n, long limit) {
        std::vector<Line> lines;
        if (format_ & DT_SINGLELINE) {
            lines.push_back({0, n});
            return lines;
        }
        int start = 0;
        while (true) {
            int end = start;
            while (end < n && text_[end] != '\r' && text_[end] != '\n') ++end;
            if (format_ & DT_WORDBREAK)
                Wrap(start, end, limit, lines);
            else
                lines.push_back({start, end - start});
            if (end >= n) break;
            // CR LF is one break, a lone CR or LF one each. A break that ends the text adds no
            // line: "a\n" is one line, "a\n\nb" is three.
            start = end + ((text_[end] == '\r' && end + 1 < n && text_[end + 1] == '\n') ? 2 : 1);
            if (start >= n) break;
        }
        return lines;
    }

    // Draws a line at x, y piece by piece between tabs; returns nothing.
    void Draw(const Line& line, int x, int y) {
        long pos = 0;
        int pieceStart = line.start;
        int end = line.start + line.length;
        // Runs up to and including end so that the last piece, which no tab closes, is drawn too.
        for (int i = line.start; i <= end; ++i) {
            if (i < end && !(tab_ && text_[i] == '\t')) continue;
            int length = i - pieceStart;
            if (length > 0) {
                device_.Draw(int(x + pos), y, text_ + pieceStart, length);
                pos += device_.Width(text_ + pieceStart, length);
            }
            if (i < end) pos = (pos / tab_ + 1) * tab_;
            pieceStart = i + 1;
        }
    }

private:
    TextFormatDevice& device_;
    const unsigned char* text_;
    unsigned format_;
    long tab_;
};

} // namespace

// tabWidth must not be 0. With 56, a piece 40 wide and a tab reach 56, while a piece of exactly 56
// goes on to 112, so a tab always advances. Layout::Draw repeats this walk.
long TabbedWidth(TextFormatDevice& device, const unsigned char* s, int n, long tabWidth) {
    long pos = 0;
    int pieceStart = 0;
    for (int i = 0; i <= n; ++i) {
        if (i < n && s[i] != '\t') continue;
        if (i > pieceStart) pos += device.Width(s + pieceStart, i - pieceStart);
        if (i < n) pos = (pos / tabWidth + 1) * tabWidth;
        pieceStart = i + 1;
    }
    return pos;
}

int FormatText(TextFormatDevice& device, const unsigned char* s, int n, RECT& rect,
               unsigned format) {
    std::vector<int> marks;
    std::vector<unsigned char> text;
    if (format & DT_NOPREFIX)
        text.assign(s, s + n);
    else
        text = StripPrefixes(s, n, marks);
    Layout layout(device, text.data(), format);
    long limit = std::max<long>(0, rect.right - rect.left);
    std::vector<Line> lines = layout.Lines(int(text.size()), limit);
    long lineHeight =
        device.lineHeight + ((format & DT_EXTERNALLEADING) ? device.externalLeading : 0);

    long widest = 0;
    std::vector<long> widths;
    for (const Line& line : lines) {
        widths.push_back(layout.Width(line.start, line.length));
        widest = std::max(widest, widths.back());
    }
    long height = long(lines.size()) * lineHeight;
    long top = rect.top;
    bool single = (format & DT_SINGLELINE) != 0;
    // Text taller than the rectangle starts above it: a height of 20 and a line of 30 give top =
    // rect.top - 5.
    if (single && (format & DT_VCENTER))
        top = rect.top + (rect.bottom - rect.top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        top = rect.bottom - lineHeight;

    // Leaves before anything is drawn, and measures from rect.top even if vertical alignment moved
    // top.
    if (format & DT_CALCRECT) {
        rect.right = LONG(rect.left + widest);
        rect.bottom = LONG(rect.top + height);
        return int(height);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        long x = rect.left;
        if (format & DT_RIGHT)
            x = rect.right - widths[i];
        else if (format & DT_CENTER)
            x = rect.left + (rect.right - rect.left - widths[i]) / 2;
        long y = top + long(i) * lineHeight;
        layout.Draw(lines[i], int(x), int(y));
        for (int mark : marks) {
            // A mark on a byte that wrapping dropped, or on a line break between lines, falls in
            // no line and is not underlined.
            if (mark < lines[i].start || mark >= lines[i].start + lines[i].length) continue;
            // Both ends are measured from the line's start, so tabs before the marked byte are
            // counted.
            long x0 = x + layout.Width(lines[i].start, mark - lines[i].start);
            long x1 = x + layout.Width(lines[i].start, mark + 1 - lines[i].start);
            device.Underline(int(x0), int(x1), int(y + device.ascent + 1));
        }
    }
    return int(top - rect.top + height);
}

} // namespace platform
