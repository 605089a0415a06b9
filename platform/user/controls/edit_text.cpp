#include "platform/user/controls/edit_text.h"

#include <algorithm>

namespace platform {

EditText::EditText(bool multiLine) : multiLine_(multiLine), starts_{0}, widths_{0} {}

void EditText::SetMeasure(Measure measure) {
    measure_ = std::move(measure);
    MeasureLines(0, LineCount() - 1);
    widestKnown_ = false;
}

int EditText::LineEnd(int line) const {
    if (line + 1 < LineCount()) return starts_[static_cast<size_t>(line) + 1] - 2;
    return Length();
}

std::string_view EditText::Line(int line) const {
    int start = LineStart(line);
    return std::string_view(text_).substr(static_cast<size_t>(start),
                                          static_cast<size_t>(LineEnd(line) - start));
}

int EditText::WidestLine() const {
    if (!widestKnown_) {
        widest_ = *std::max_element(widths_.begin(), widths_.end());
        widestKnown_ = true;
    }
    return widest_;
}

int EditText::LineFromPosition(int pos) const {
    auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
    return static_cast<int>(it - starts_.begin()) - 1;
}

int EditText::Snap(int pos) const {
    pos = std::clamp(pos, 0, Length());
    if (multiLine_ && pos > 0 && pos < Length() && text_[static_cast<size_t>(pos) - 1] == '\r' &&
        text_[static_cast<size_t>(pos)] == '\n')
        --pos;
    return pos;
}

void EditText::Replace(int start, int end, std::string_view with) {
    start = std::clamp(start, 0, Length());
    end = std::clamp(end, start, Length());
    int added = static_cast<int>(with.size());
    int delta = added - (end - start);
    text_.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), with);

    // Line starts up to start stay; those whose CR LF lay wholly behind the old end move by
    // delta; the ones between are found again in the new text, including a CR LF that the change
    // joined at either edge (a CR just before start, or a CR ending the new text).
    auto first = std::upper_bound(starts_.begin(), starts_.end(), start);
    auto last = std::lower_bound(first, starts_.end(), end + 2);
    size_t a = static_cast<size_t>(first - starts_.begin());
    size_t b = static_cast<size_t>(last - starts_.begin());
    std::vector<int> found;
    int from = std::max(0, start - 1);
    int to = multiLine_ ? std::min(start + added - 1, Length() - 2) : from - 1;
    for (int p = from; p <= to; ++p)
        if (text_[static_cast<size_t>(p)] == '\r' && text_[static_cast<size_t>(p) + 1] == '\n')
            found.push_back(p + 2);
    for (size_t i = b; i < starts_.size(); ++i) starts_[i] += delta;
    starts_.erase(starts_.begin() + static_cast<long>(a), starts_.begin() + static_cast<long>(b));
    starts_.insert(starts_.begin() + static_cast<long>(a), found.begin(), found.end());

    // Widths of the lines that changed: the line holding start and the new ones after it. The
    // widest width stays known unless a line that had it got narrower.
    bool hadWidest = widths_[a - 1] >= widest_;
    for (size_t i = a; i < b; ++i) hadWidest |= widths_[i] >= widest_;
    widths_.erase(widths_.begin() + static_cast<long>(a), widths_.begin() + static_cast<long>(b));
    widths_.insert(widths_.begin() + static_cast<long>(a), found.size(), 0);
    int firstLine = static_cast<int>(a) - 1;
    int lastLine = firstLine + static_cast<int>(found.size());
    MeasureLines(firstLine, lastLine);
    if (!widestKnown_) return;
    int widest = 0;
    for (int line = firstLine; line <= lastLine; ++line)
        widest = std::max(widest, widths_[static_cast<size_t>(line)]);
    if (widest >= widest_)
        widest_ = widest;
    else if (hadWidest)
        widestKnown_ = false;
}

void EditText::Assign(std::string_view text) {
    text_.assign(text);
    starts_.assign(1, 0);
    for (size_t p = 0; multiLine_ && p + 1 < text_.size(); ++p)
        if (text_[p] == '\r' && text_[p + 1] == '\n') starts_.push_back(static_cast<int>(p + 2));
    widths_.assign(starts_.size(), 0);
    MeasureLines(0, LineCount() - 1);
    widestKnown_ = false;
}

void EditText::MeasureLines(int first, int last) {
    if (!measure_) return;
    for (int line = first; line <= last; ++line)
        widths_[static_cast<size_t>(line)] = measure_(Line(line));
}

} // namespace platform
