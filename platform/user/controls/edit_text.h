// The text of an edit control: one Windows-1252 string in which CR LF ends a line, with the
// start of every line and the pixel width of every line kept up to date, so that a text of
// 100,000 lines is edited at its end in constant time and anywhere else by moving one block of
// bytes and the line starts behind the change.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class EditText {
public:
    // Measures a line's content (without its CR LF) in pixels.
    using Measure = std::function<int(std::string_view)>;

    // A single-line text never breaks: a CR LF in it is two characters of the one line.
    explicit EditText(bool multiLine = true);
    // Measures every line again (the font or the tab stops changed).
    void SetMeasure(Measure measure);

    const std::string& Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    int LineCount() const { return static_cast<int>(starts_.size()); }
    int LineStart(int line) const { return starts_[static_cast<size_t>(line)]; }
    // The end of a line's content (its CR LF, or the end of the text, begins there).
    int LineEnd(int line) const;
    int LineLength(int line) const { return LineEnd(line) - LineStart(line); }
    std::string_view Line(int line) const;
    int LineWidth(int line) const { return widths_[static_cast<size_t>(line)]; }
    int WidestLine() const;
    // The line a position belongs to (a position on a CR LF belongs to the line it ends).
    int LineFromPosition(int pos) const;
    // A position moved off the middle of a CR LF (to its start).
    int Snap(int pos) const;

    // Replaces the characters start ... end by text.
    void Replace(int start, int end, std::string_view with);
    void Assign(std::string_view text);

private:
    void MeasureLines(int first, int last);

    bool multiLine_;
    std::string text_;
    std::vector<int> starts_; // the first position of each line
    std::vector<int> widths_; // pixel width of each line
    Measure measure_;
    mutable int widest_ = 0;
    mutable bool widestKnown_ = true;
};

} // namespace platform
