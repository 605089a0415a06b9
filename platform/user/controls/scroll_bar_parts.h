// What a scroll bar is, shared by the scroll-bar control and the built-in bars of windows: its
// range, page and position with Win32's SetScrollInfo rules, the parts it is drawn in (two square
// arrows, the shaft, a thumb that is square or as long as the page), the part under a point and
// the position a dragged thumb stands for, and its classic painting.
#pragma once

#include "platform/win32.h"

namespace platform {

struct ScrollBarState {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    int trackPos = 0;             // where a dragged thumb stands
    bool disableNoScroll = false; // a bar that cannot scroll stays, greyed, instead of hiding
    bool arrowsDisabled = false;  // the whole bar is greyed (disabled window)

    // The highest position the thumb can reach.
    int MaxPos() const;
    bool Scrollable() const { return MaxPos() > min; }
    // SetScrollInfo on the record; returns the new position.
    int Set(const SCROLLINFO& info);
    void Get(SCROLLINFO* info) const;
};

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollLayout {
    bool vertical = true;
    RECT lineUp{};
    RECT lineDown{};
    RECT shaft{};
    bool hasThumb = false;
    int thumbStart = 0; // along the bar's axis, in the same coordinates as the rectangles
    int thumbLength = 0;
    RECT Thumb() const;
    int ShaftStart() const { return vertical ? shaft.top : shaft.left; }
    int ShaftLength() const;
};

// The parts of a bar in rectangle r; the thumb stands at position (the record's pos, or its
// track position while dragged).
ScrollLayout LayoutScrollBar(const RECT& r, bool vertical, const ScrollBarState& bar, int position);
ScrollPart ScrollPartAt(const ScrollLayout& layout, POINT p);
// Whether a bar in rectangle r looks different with state b than with state a (thumb, arrows).
bool ScrollBarLooksDifferent(const RECT& r, bool vertical, const ScrollBarState& a,
                             const ScrollBarState& b);
// The position a thumb whose leading edge lies at thumbStart stands for.
int PositionFromThumb(const ScrollLayout& layout, const ScrollBarState& bar, int thumbStart);

// Paints a bar: pressed is the part held down under the pointer (None when none), position the
// place of the thumb; the shaft is dithered unless a brush is given.
void PaintScrollBar(HDC dc, const RECT& r, bool vertical, const ScrollBarState& bar, bool enabled,
                    ScrollPart pressed, int position, HBRUSH shaftBrush = nullptr);

} // namespace platform
