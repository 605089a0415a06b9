/*
 * Holds the arithmetic and the drawing of a scroll bar, working only from its arguments and the
 * record. ScrollBarState::Set keeps range, page and position consistent; LayoutScrollBar turns a
 * record and a rectangle into arrows, shaft and thumb. Hit testing, comparison and painting all
 * use that layout, so what is drawn and what is clicked agree. PositionFromThumb goes the other
 * way, from pixels to a position. Range sizes are computed in long long because the ends of a
 * range may lie further apart than an int can hold.
 */
#include "platform/user/controls/scroll_bar_parts.h"

#include "platform/user/controls/control_paint.h"

#include <algorithm>
#include <climits>

namespace platform {
namespace {

constexpr int kMinThumb = 8;

// The right and bottom edges are outside, so a point on the border between an arrow and the shaft
// belongs to one part only.
bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

// The last position is the one where the page still ends at max: range 0 to 99 with page 10 gives
// 99 - 9 = 90. Pages 0 and 1 both let the thumb reach max, and the result is never below min.
int ScrollBarState::MaxPos() const {
    long long top = static_cast<long long>(max) - std::max(page - 1, 0);
    return static_cast<int>(std::max<long long>(min, top));
}

// The order matters: the range comes first, the page is cut to the range's size, and the position
// is clamped last, as its limit depends on both. Range 0 to 9 with page 20 ends with page 10, so 0
// is the only position left.
int ScrollBarState::Set(const SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) {
        min = info.nMin;
        // A reversed range collapses to the single position nMin, which keeps min <= max for the
        // clamp below.
        max = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE) page = static_cast<int>(std::min<UINT>(info.nPage, INT_MAX));
    long long span = static_cast<long long>(max) - min + 1;
    if (page > span) page = static_cast<int>(std::min<long long>(span, INT_MAX));
    if (info.fMask & SIF_POS) pos = info.nPos;
    // Once given, the flag stays: later calls without it do not clear it.
    if (info.fMask & SIF_DISABLENOSCROLL) disableNoScroll = true;
    pos = std::clamp(pos, min, MaxPos());
    return pos;
}

// Writes only the fields named in fMask and leaves the rest of the caller's structure as it was.
void ScrollBarState::Get(SCROLLINFO* info) const {
    if (info->fMask & SIF_RANGE) {
        info->nMin = min;
        info->nMax = max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = static_cast<UINT>(page);
    if (info->fMask & SIF_POS) info->nPos = pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = trackPos;
}

RECT ScrollLayout::Thumb() const {
    if (vertical) return {shaft.left, thumbStart, shaft.right, thumbStart + thumbLength};
    return {thumbStart, shaft.top, thumbStart + thumbLength, shaft.bottom};
}

int ScrollLayout::ShaftLength() const {
    return vertical ? shaft.bottom - shaft.top : shaft.right - shaft.left;
}

ScrollLayout LayoutScrollBar(const RECT& r, bool vertical, const ScrollBarState& bar,
                             int position) {
    ScrollLayout l;
    l.vertical = vertical;
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    int thickness = vertical ? r.right - r.left : r.bottom - r.top;
    // Arrows are square until the bar is too short for two of them, then they share its length. A
    // bar 20 long and 16 thick gets arrows of 10 and an empty shaft, hence no thumb.
    int arrow = std::max(0, std::min(thickness, length / 2));
    if (vertical) {
        l.lineUp = {r.left, r.top, r.right, r.top + arrow};
        l.lineDown = {r.left, r.bottom - arrow, r.right, r.bottom};
        l.shaft = {r.left, r.top + arrow, r.right, r.bottom - arrow};
    } else {
        l.lineUp = {r.left, r.top, r.left + arrow, r.bottom};
        l.lineDown = {r.right - arrow, r.top, r.right, r.bottom};
        l.shaft = {r.left + arrow, r.top, r.right - arrow, r.bottom};
    }
    int shaft = l.ShaftLength();
    if (!bar.Scrollable() || shaft <= 0) return l;
    long long span = static_cast<long long>(bar.max) - bar.min + 1;
    // The thumb takes the same share of the shaft as the page takes of the range: shaft 100, range
    // 0 to 99 and page 25 give 25 pixels.
    int thumb = bar.page > 0 ? static_cast<int>(shaft * static_cast<long long>(bar.page) / span)
                             : thickness;
    thumb = std::max(thumb, std::min(kMinThumb, thickness));
    if (thumb > shaft) return l;
    l.hasThumb = true;
    l.thumbLength = thumb;
    long long travel = shaft - thumb;
    long long steps = static_cast<long long>(bar.MaxPos()) - bar.min;
    // The position is scaled onto the free travel, the shaft less the thumb. With travel 80 and 90
    // steps, step 45 puts the thumb 45 * 80 / 90 = 40 pixels into the shaft.
    long long at = std::clamp<long long>(static_cast<long long>(position) - bar.min, 0, steps);
    l.thumbStart = l.ShaftStart() + static_cast<int>(steps > 0 ? at * travel / steps : 0);
    return l;
}

// Compares layouts, not numbers: a new position that leaves the thumb on the same pixel counts as
// no difference.
bool ScrollBarLooksDifferent(const RECT& r, bool vertical, const ScrollBarState& a,
                             const ScrollBarState& b) {
    ScrollLayout la = LayoutScrollBar(r, vertical, a, a.pos);
    ScrollLayout lb = LayoutScrollBar(r, vertical, b, b.pos);
    bool greyA = a.disableNoScroll && !a.Scrollable(), greyB = b.disableNoScroll && !b.Scrollable();
    return la.hasThumb != lb.hasThumb || greyA != greyB || a.arrowsDisabled != b.arrowsDisabled ||
           (la.hasThumb && (la.thumbStart != lb.thumbStart || la.thumbLength != lb.thumbLength));
}

ScrollPart ScrollPartAt(const ScrollLayout& l, POINT p) {
    if (Inside(l.lineUp, p)) return ScrollPart::LineUp;
    if (Inside(l.lineDown, p)) return ScrollPart::LineDown;
    if (!l.hasThumb || !Inside(l.shaft, p)) return ScrollPart::None;
    int along = l.vertical ? p.y : p.x;
    if (along < l.thumbStart) return ScrollPart::PageUp;
    if (along >= l.thumbStart + l.thumbLength) return ScrollPart::PageDown;
    return ScrollPart::Thumb;
}

int PositionFromThumb(const ScrollLayout& l, const ScrollBarState& bar, int thumbStart) {
    long long travel = l.ShaftLength() - l.thumbLength;
    long long steps = static_cast<long long>(bar.MaxPos()) - bar.min;
    // With no room to move or nothing to scroll there is only min to return, and the division
    // below would be by zero.
    if (travel <= 0 || steps <= 0) return bar.min;
    long long offset = std::clamp<long long>(thumbStart - l.ShaftStart(), 0, travel);
    // Half the travel is added to round to the nearest step: with travel 80 and 90 steps, offset 4
    // gives (360 + 40) / 80 = 5, where plain division would give 4.
    return bar.min + static_cast<int>((offset * steps + travel / 2) / travel);
}

void PaintScrollBar(HDC dc, const RECT& r, bool vertical, const ScrollBarState& bar, bool enabled,
                    ScrollPart pressed, int position, HBRUSH shaftBrush) {
    auto shaft = [&](const RECT& area, bool down) {
        if (shaftBrush && !down)
            FillRect(dc, &area, shaftBrush);
        else
            FillShaft(dc, area, down);
    };
    ScrollLayout l = LayoutScrollBar(r, vertical, bar, position);
    bool arrows = enabled && !bar.arrowsDisabled && !(bar.disableNoScroll && !bar.Scrollable());
    bool upPressed = pressed == ScrollPart::LineUp, downPressed = pressed == ScrollPart::LineDown;
    DrawButtonFace(dc, l.lineUp, upPressed);
    DrawArrow(dc, l.lineUp, vertical ? ArrowDirection::Up : ArrowDirection::Left, arrows,
              upPressed ? 1 : 0);
    DrawButtonFace(dc, l.lineDown, downPressed);
    DrawArrow(dc, l.lineDown, vertical ? ArrowDirection::Down : ArrowDirection::Right, arrows,
              downPressed ? 1 : 0);
    // A greyed bar shows a plain shaft even when the layout has a thumb.
    if (!l.hasThumb || !arrows) {
        shaft(l.shaft, false);
        return;
    }
    RECT thumb = l.Thumb();
    RECT before = l.shaft, after = l.shaft;
    if (vertical) {
        before.bottom = thumb.top;
        after.top = thumb.bottom;
    } else {
        before.right = thumb.left;
        after.left = thumb.right;
    }
    shaft(before, pressed == ScrollPart::PageUp);
    shaft(after, pressed == ScrollPart::PageDown);
    DrawButtonFace(dc, thumb, false);
}

} // namespace platform
