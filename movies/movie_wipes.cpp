/*
 * Draws a wipe as a series of one-pixel lines or nested outlines straight onto the context, and
 * the short pauses between them make it visible as motion. DrawMovieWipe selects the pen and the
 * empty brush that the helpers rely on.
 */
#include "movies/movie_wipes.h"

#include "base/user_abort.h"
#include "movies/movie_model.h"

#include <algorithm>

namespace {

void Pause() {
    WaitHundredths(1);
}

void VerticalLine(HDC dc, LONG x, LONG top, LONG bottom) {
    MoveToEx(dc, x, top, nullptr);
    // LineTo leaves out its end point, hence the extra pixel.
    LineTo(dc, x, bottom + 1);
    if (x % 10 == 0) Pause();
}

void HorizontalLine(HDC dc, LONG y, LONG left, LONG right) {
    MoveToEx(dc, left, y, nullptr);
    LineTo(dc, right + 1, y);
    if (y % 10 == 0) Pause();
}

void Frame(HDC dc, LONG i, LONG left, LONG top, LONG right, LONG bottom) {
    Rectangle(dc, left + i, top + i, right + 1 - i, bottom + 1 - i);
    if (i % 5 == 0) Pause();
}

} // namespace

void DrawMovieWipe(HDC dc, std::int16_t wipe, CmykColor colour, LONG left, LONG top, LONG right,
                   LONG bottom) {
    if (!dc || wipe < WipeLeft || wipe > WipeImplode) return;
    LOGPEN style{PS_SOLID, POINT{0, 0}, CmykToColorRef(colour)};
    HPEN pen = CreatePenIndirect(&style);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Half the shorter side plus one: a 256 x 172 area gives 87, so Explode runs from inset 87
    // down to 0 and Implode from 0 to 86.
    const LONG m = (std::min(right - left + 1, bottom - top + 1) >> 1) + 1;
    switch (wipe) {
    case WipeLeft:
        for (LONG x = left; x <= right; ++x) VerticalLine(dc, x, top, bottom);
        break;
    case WipeTop:
        for (LONG y = top; y <= bottom; ++y) HorizontalLine(dc, y, left, right);
        break;
    case WipeRight:
        for (LONG x = right; x >= left; --x) VerticalLine(dc, x, top, bottom);
        break;
    case WipeBottom:
        for (LONG y = bottom; y >= top; --y) HorizontalLine(dc, y, left, right);
        break;
    case WipeExplode:
        for (LONG i = m; i >= 0; --i) Frame(dc, i, left, top, right, bottom);
        break;
    default:
        for (LONG i = 0; i < m; ++i) Frame(dc, i, left, top, right, bottom);
        break;
    }
    // The pen must be out of the context before DeleteObject can free it.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}
