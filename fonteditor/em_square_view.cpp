/*
 * Draws the font editor's magnified em square, its rulers and the selection's rubber band, and
 * converts between pane pixels and font units. SetZoomParameters derives the span, cell size and
 * label spacing in the EditorView, and the drawing and hit-testing code relies on those values, so
 * it must run after a zoom change. Font Y grows upwards from paneBottom while pixels grow
 * downwards, so the conversions flip that axis. Glyph words become a point list first, which both
 * DrawGlyph and ComputePointInfo then walk.
 */
#include "fonteditor/em_square_view.h"

#include "base/user_abort.h"
#include "editor/rubber_bands.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/graphics_kernel.h"
#include "engine/loaded_font.h"
#include "engine/palette.h"
#include "engine/qof_font_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr COLORREF kRawWhite = 0xFFFFFF;
constexpr COLORREF kRawLightGrey = 0xC0C0C0;
constexpr COLORREF kRawBlack = 0x000000;
// A COLORREF holds red in its lowest byte and blue in its third, so this is blue and the next one
// red.
constexpr COLORREF kRawBlue = 0xFF0000;
constexpr COLORREF kRawRed = 0x0000FF;
constexpr int kDottedLine = 7;
constexpr int kHintRadius = 5;

// A drawing context on the pane's device context, clipped to its client area, for the lifetime
// of the object.
class PaneDrawing {
public:
    // A null or destroyed window, or a failed GetDC, leaves dc_ null. Callers must test Ready()
    // before they draw.
    explicit PaneDrawing(HWND pane) : pane_(pane), context_(std::make_unique<DrawingContext>()) {
        if (!pane_ || !IsWindow(pane_)) return;
        dc_ = GetDC(pane_);
        if (!dc_) return;
        InitDrawingContext(pane_, dc_, context_.get(), kOutputWindow);
        context_->deviceContext = dc_;
        RECT client{};
        GetClientRect(pane_, &client);
        // The client rectangle's right and bottom lie one past the last pixel, hence the -1.
        SetClipRect(client.left, client.top, client.right - 1, client.bottom - 1);
    }
    ~PaneDrawing() {
        if (dc_) ReleaseDC(pane_, dc_);
    }
    // A copy would release the same device context twice.
    PaneDrawing(const PaneDrawing&) = delete;
    PaneDrawing& operator=(const PaneDrawing&) = delete;
    bool Ready() const { return dc_ != nullptr; }
    DrawingContext* Context() { return context_.get(); }

private:
    HWND pane_;
    HDC dc_ = nullptr;
    std::unique_ptr<DrawingContext> context_;
};

// Render type 0 with palette entry 0, in the given line style, then a raw pen colour.
void SetPaneAttributes(int lineStyle, COLORREF pen) {
    GxAttributes a{};
    a.renderType = RenderOutline;
    a.penColor = a.fillColor = a.fill2Color = GetPaletteColor(0);
    a.lineStyle = static_cast<std::uint16_t>(lineStyle);
    a.lineWidth = 0;
    a.bezier = GetSettings()->defaultAttributes.bezier;
    SetGxAttributes(&a);
    // Comes after the attributes, which carry a pen colour of their own.
    SetPenColor(pen, true);
}

// Multiplies before dividing, so a guide can fall inside a cell, whereas FontToWindow goes to
// whole cells. With 3 pixels and 16 units per cell, a Y 8 units above the scroll position lies 24
// / 16 = 1 pixel above the bottom.
int PaneY(const EditorView& v, int Y) {
    return v.paneBottom - v.cellPixels * (Y - v.yScroll) / UnitsPerCell(v);
}

int PaneX(const EditorView& v, int X) {
    return v.paneLeft + v.cellPixels * (X - v.xScroll) / UnitsPerCell(v);
}

void DrawGuides(const FontEditorState& state, PaneDrawing& drawing, int c) {
    const EditorView& v = state.view;
    DrawingContext* context = drawing.Context();
    // Pane edges are inclusive, so the fill reaches one further. It also runs without a font,
    // which leaves an empty white pane.
    FillSolidRect(context, v.paneLeft, v.paneTop, v.paneRight + 1, v.paneBottom + 1, kRawWhite);
    const LoadedFont* font = state.font;
    if (!font) return;
    SetPaneAttributes(kDottedLine, kRawLightGrey);
    const int guides[] = {font->unitsPerEm, font->cellHeight, font->capHeight,
                          font->xHeight,    font->descent,    font->extraGuide};
    for (int Y : guides) {
        const int py = PaneY(v, Y);
        DrawLine(context, v.paneLeft, py, v.paneRight, py);
    }
    // The code is checked before it indexes the advance table; one outside the range just gets no
    // advance line.
    if (c >= 0 && c < kFontCharacters) {
        const int px = PaneX(v, font->advance[c]);
        DrawLine(context, px, v.paneTop, px, v.paneBottom);
    }
}

void OutlineCell(DrawingContext* context, const PaneCell& cell, COLORREF pen) {
    SetPenColor(pen, true);
    DrawRect(context, cell.left, cell.top, cell.right, cell.bottom);
}

// out must have room for 32 characters, the size of one point information field.
void FormatNumber(char* out, int value) {
    std::snprintf(out, 32, "%d", value);
}

// Mirrors an angle measured with y pointing down into the editor's upward y: 90 becomes 270. Zero
// is kept apart so that it does not show as 360.
void FormatAngle(char* out, int angle) {
    FormatNumber(out, angle == 0 ? 0 : 360 - angle);
}

// Angle of the line from a to b in editor coordinates (y upwards).
int AngleBetween(const GlyphPoint& a, const GlyphPoint& b) {
    return GetLineAngle(a.X, a.Y, b.X, b.Y);
}

// Prepares a device context for ruler drawing while the object lives. The caller still owns the
// context, which is not released here.
class RulerPainter {
public:
    explicit RulerPainter(HDC dc) : dc_(dc) {
        pen_ = static_cast<HPEN>(SelectObject(dc_, GetStockObject(BLACK_PEN)));
        HFONT ui = GetSettings()->uiFont;
        font_ = static_cast<HFONT>(
            SelectObject(dc_, ui ? static_cast<HGDIOBJ>(ui) : GetStockObject(SYSTEM_FONT)));
        SetTextColor(dc_, RGB(0, 0, 0));
        SetBkMode(dc_, TRANSPARENT);
        // With baseline alignment, the y given to Label is the line the digits stand on.
        SetTextAlign(dc_, TA_BASELINE | TA_LEFT);
    }
    ~RulerPainter() {
        SelectObject(dc_, GetStockObject(SYSTEM_FONT));
        if (pen_) SelectObject(dc_, pen_);
    }
    RulerPainter(const RulerPainter&) = delete;
    RulerPainter& operator=(const RulerPainter&) = delete;
    void Fill(int width, int height) {
        HBRUSH brush = CreateSolidBrush(kRawLightGrey);
        const RECT r{0, 0, width, height};
        FillRect(dc_, &r, brush);
        DeleteObject(brush);
    }
    // LineTo leaves out the end pixel, so a line from h - 2 to h covers two pixels and a piece
    // ending at h - 2 joins it without overlap.
    void Line(int x0, int y0, int x1, int y1) {
        MoveToEx(dc_, x0, y0, nullptr);
        LineTo(dc_, x1, y1);
    }
    void Label(int x, int y, int value) {
        char text[16];
        const int n = std::snprintf(text, sizeof text, "%d", value);
        TextOutA(dc_, x, y, text, n);
    }

private:
    HDC dc_;
    HPEN pen_ = nullptr;
    HFONT font_ = nullptr;
};

} // namespace

// Font units covered by one cell, for example 2048 / 128 = 16. Both lower limits of 1 matter: one
// guards this division, the other the callers that divide by the result.
int UnitsPerCell(const EditorView& view) {
    return std::max(1, view.span / std::max<int>(1, view.cells));
}

// Gives the lower left corner of the cell under a pixel; pixels outside the pane count as its
// edge. With 3 pixels and 16 units per cell, 7 pixels from the left is cell 7 / 3 = 2, so X is 32
// plus the scroll. cellPixels must not be zero.
void WindowToFont(const EditorView& v, int px, int py, int* X, int* Y) {
    px = std::clamp<int>(px, v.paneLeft, v.paneRight);
    py = std::clamp<int>(py, v.paneTop, v.paneBottom);
    const int u = UnitsPerCell(v);
    *X = u * ((px - v.paneLeft) / v.cellPixels) + v.xScroll;
    *Y = u * ((v.paneBottom - py) / v.cellPixels) + v.yScroll;
}

// Cell edges are inclusive. With 3-pixel cells, px 30 and py 90 give columns 30 to 32, rows 88 to
// 90 and the centre 31, 89. The clamp bounds cells that are scrolled far away before the cell size
// is added.
PaneCell FontToWindow(const EditorView& v, int X, int Y) {
    const int u = UnitsPerCell(v);
    const int px = std::clamp(v.paneLeft + v.cellPixels * ((X - v.xScroll) / u), -16383, 16383);
    const int py = std::clamp(v.paneBottom - v.cellPixels * ((Y - v.yScroll) / u), -16383, 16383);
    return PaneCell{px, py - v.cellPixels + 1, px + v.cellPixels - 1,
                    py, px + v.cellPixels / 2, py - v.cellPixels / 2};
}

// Zoom is limited first because the shifts depend on it. Up to level 3 the pane keeps 128 small
// cells and a cell covers fewer units at each level; from level 4 a cell is one unit and grows
// instead. For an em square of 2048 units, level 0 has 16 units per cell and labels 256 apart, and
// level 5 has 64 cells of 6 pixels.
void SetZoomParameters(EditorView& v) {
    v.zoom = static_cast<std::int16_t>(std::clamp<int>(v.zoom, 0, kEmSquareZoomLevels - 1));
    v.span = static_cast<std::int16_t>(kEmSquareUnits >> v.zoom);
    if (v.zoom <= 3) {
        v.cellPixels = 3;
        v.cells = 128;
        v.labelStep = static_cast<std::int16_t>(256 >> v.zoom);
    } else {
        v.cellPixels = static_cast<std::int16_t>(3 << (v.zoom - 4));
        v.cells = v.span;
        v.labelStep = 16;
    }
    // Keeps the visible span inside the em square; when the span is the whole square, both scrolls
    // become 0.
    const int most = kEmSquareUnits - v.span;
    v.xScroll = static_cast<std::int16_t>(std::clamp<int>(v.xScroll, 0, most));
    v.yScroll = static_cast<std::int16_t>(std::clamp<int>(v.yScroll, 0, most));
}

void SetScrollRanges(EditorView& v) {
    const int most = kEmSquareUnits - v.span;
    v.hScrollMax = v.vScrollMax = static_cast<std::int16_t>(most);
    v.hScrollPos = v.xScroll;
    // A scroll bar counts downwards but yScroll counts upwards: with a range of 1024, yScroll 0
    // puts the thumb at 1024, the bottom.
    v.vScrollPos = static_cast<std::int16_t>(most - v.yScroll);
}

// Keeps the centre of the view in place. Zooming in from span 1024 at scroll 0 moves the scroll to
// 256, and 256 + 512 / 2 is still 512. Returns false with the view unchanged at either end of the
// zoom range.
bool StepZoom(EditorView& v, bool in) {
    const int oldSpan = v.span;
    if (in && v.zoom < kEmSquareZoomLevels - 1) {
        ++v.zoom;
        v.xScroll = static_cast<std::int16_t>(v.xScroll + oldSpan / 4);
        v.yScroll = static_cast<std::int16_t>(v.yScroll + oldSpan / 4);
    } else if (!in && v.zoom > 0) {
        --v.zoom;
        v.xScroll = static_cast<std::int16_t>(v.xScroll - oldSpan / 2);
        v.yScroll = static_cast<std::int16_t>(v.yScroll - oldSpan / 2);
    } else {
        return false;
    }
    // Limits the new scroll positions, which may be negative after zooming out, before the scroll
    // bars are derived from them.
    SetZoomParameters(v);
    SetScrollRanges(v);
    return true;
}

void DrawGuideLines(const FontEditorState& state, HWND pane, int c) {
    PaneDrawing drawing(pane);
    if (drawing.Ready()) DrawGuides(state, drawing, c);
}

void DrawGlyph(const FontEditorState& state, HWND pane, const std::int16_t* words, int lengthBytes,
               bool slow) {
    PaneDrawing drawing(pane);
    if (!drawing.Ready()) return;
    const int c = state.view.character;
    DrawGuides(state, drawing, c);
    if (!state.font || !words || lengthBytes <= 0) return;
    DrawingContext* context = drawing.Context();
    SetPaneAttributes(0, kRawBlack);
    const EditorView& v = state.view;
    const std::vector<GlyphPoint> points = ListGlyphPoints(words, lengthBytes, state.font, c);
    // The cell of the last point on the outline, from which the next line or curve starts.
    PaneCell current{};
    PaneCell first{}, second{};
    for (const GlyphPoint& p : points) {
        if (slow) WaitHundredths(-10);
        const PaneCell cell = FontToWindow(v, p.X, p.Y);
        switch (p.role) {
        case PointRoleMove:
            current = cell;
            break;
        case PointRoleLine:
            SetPenColor(kRawBlack, true);
            DrawLine(context, current.centreX, current.centreY, cell.centreX, cell.centreY);
            current = cell;
            break;
        // Only remembers the cell, since a curve can be drawn once its end point is known. A pair
        // index divisible by 3 marks the first of its two control points.
        case PointRoleControl:
            (p.pair % 3 == 0 ? first : second) = cell;
            break;
        case PointRoleCurveEnd: {
            SetPenColor(kRawBlue, true);
            // The blue lines are the curve's handles: start to first control point, second control
            // point to end.
            DrawLine(context, current.centreX, current.centreY, first.centreX, first.centreY);
            DrawLine(context, second.centreX, second.centreY, cell.centreX, cell.centreY);
            SetPenColor(kRawBlack, true);
            const POINT bezier[4] = {{current.centreX, current.centreY},
                                     {first.centreX, first.centreY},
                                     {second.centreX, second.centreY},
                                     {cell.centreX, cell.centreY}};
            DrawCurve(context, bezier, GetSettings()->defaultAttributes.bezier);
            current = cell;
            break;
        }
        // Leaves current alone, so a hint between two segments does not break the outline.
        case PointRoleHint:
            SetPenColor(kRawRed, true);
            DrawEllipse(context, cell.centreX, cell.centreY, kHintRadius, kHintRadius, 0);
            break;
        default:
            continue; // records of other kinds are stepped over
        }
        // Drawn after the segment so that the cell's frame lies on top of it.
        OutlineCell(context, cell, p.role == PointRoleHint ? kRawBlue : kRawBlack);
    }
}

void DrawHorizontalRuler(const EditorView& v, HDC dc, int width, int height) {
    if (!dc) return;
    RulerPainter ruler(dc);
    ruler.Fill(width, height);
    const int h = height;
    // Runs to v.cells inclusive, which gives the far edge of the last cell a tick too.
    for (int k = 0; k <= v.cells; ++k) {
        const int x = 17 + k * v.cellPixels;
        ruler.Line(x, h - 2, x, h);
        // The pieces stack up: 2 pixels at every cell, 5 at every fourth and 8 at every eighth.
        if (k % 4 == 0) ruler.Line(x, h - 5, x, h - 2);
        if (k % 8 == 0) ruler.Line(x, h - 8, x, h - 5);
        // With xScroll 0 and labelStep 256, the label at k = 32 is 2 * 256 = 512.
        if (k % 16 == 0) ruler.Label(x - 8, h - 10, v.xScroll + (k / 16) * v.labelStep);
    }
}

void DrawVerticalRuler(const EditorView& v, HDC dc, int width, int height) {
    if (!dc) return;
    RulerPainter ruler(dc);
    ruler.Fill(width, height);
    const int w = width;
    for (int k = 0; k <= v.cells; ++k) {
        // Counts up from the bottom, as font Y does.
        const int y = height - 10 - k * v.cellPixels;
        ruler.Line(w - 2, y, w, y);
        if (k % 4 == 0) ruler.Line(w - 5, y, w - 2, y);
        if (k % 8 == 0) ruler.Line(w - 8, y, w - 5, y);
        if (k % 16 == 0) ruler.Label(2, y + 4, v.yScroll + (k / 16) * v.labelStep);
    }
}

// Draws with XOR, so a second call with the same neighbourhood and view removes the band again.
// Slots 1 to 4 hold the segment leading to the point in slot 4, with 2 and 3 as control points;
// slots 4 to 7 hold the one after it. Slots whose word is negative are empty and are skipped.
void DrawRubberBand(const FontEditorState& state, HWND pane) {
    const PointNeighbourhood& nb = state.neighbourhood;
    if (!nb.selected) return;
    PaneDrawing drawing(pane);
    if (!drawing.Ready()) return;
    DrawingContext* context = drawing.Context();
    SetRubberBandAttributes(false);
    const EditorView& v = state.view;
    auto has = [&](int k) { return nb.word[k] >= 0; };
    auto cell = [&](int k) { return FontToWindow(v, nb.x[k], nb.y[k]); };
    auto line = [&](int a, int b, COLORREF pen) {
        if (!has(a) || !has(b)) return;
        SetPenColor(pen, true);
        DrawXorLine(context, cell(a).centreX, cell(a).centreY, cell(b).centreX, cell(b).centreY);
    };
    auto curve = [&](int a) {
        if (!has(a) || !has(a + 1) || !has(a + 2) || !has(a + 3)) return;
        SetPenColor(kRawBlack, true);
        DrawXorBezier(context, cell(a).centreX, cell(a).centreY, cell(a + 1).centreX,
                      cell(a + 1).centreY, cell(a + 2).centreX, cell(a + 2).centreY,
                      cell(a + 3).centreX, cell(a + 3).centreY);
    };
    // The cells of the segment holding the selection, and of the following one for a point.
    const int lastSlot = nb.selected == 4 ? 7 : 4;
    SetPenColor(kRawBlack, true);
    for (int k = 1; k <= lastSlot; ++k)
        if (has(k)) {
            const PaneCell c = cell(k);
            DrawXorRect(context, c.left, c.top, c.right, c.bottom);
        }
    if (nb.kindIn == GlyphRecordLines) {
        line(1, 4, kRawBlack);
    } else if (nb.kindIn == GlyphRecordCurves) {
        // Slots 1 and 2 form the handle at the curve's start, 3 and 4 the one at its end; only the
        // handle with the selection is drawn.
        if (nb.selected < 3)
            line(1, 2, kRawBlue);
        else
            line(3, 4, kRawBlue);
        curve(1);
    }
    // Only the shared point in slot 4 also affects the following segment.
    if (nb.selected != 4) return;
    if (nb.kindOut == GlyphRecordLines) {
        line(4, 7, kRawBlack);
    } else if (nb.kindOut == GlyphRecordCurves) {
        line(4, 5, kRawBlue);
        curve(4);
    }
}

// On a hit, X and Y snap to the point's exact coordinates; on a miss they stay as given and a beep
// sounds. The reach of the search is one cell's worth of units, so it narrows as the view zooms
// in.
int FindPointAt(const FontEditorState& state, const std::vector<GlyphPoint>& points, int* X,
                int* Y) {
    const int i = FindPointIndex(points, *X, *Y, UnitsPerCell(state.view));
    if (i < 0) {
        MessageBeep(0);
        return -1;
    }
    *X = points[i].X;
    *Y = points[i].Y;
    return i;
}

// Clears the fields first, so those that do not apply to the point stay empty. The position is
// filled in even when no point is hit, and the result is then -1. Field f[k] belongs to number
// 3015 + k.
int ComputePointInfo(const FontEditorState& state, const std::int16_t* words, int lengthBytes,
                     int px, int py, const char* const kindTexts[4], PointInfoTexts* out) {
    *out = PointInfoTexts{};
    int X = 0, Y = 0;
    WindowToFont(state.view, px, py, &X, &Y);
    const std::vector<GlyphPoint> points =
        ListGlyphPoints(words, lengthBytes, state.font, state.view.character);
    const int i = FindPointAt(state, points, &X, &Y);
    char(&f)[kPointInfoFields][32] = out->text;
    // Fields 3015 kind, 3016/3017 position, 3018/3019 stored pair, 3020/3021 distances,
    // 3022 angle in, 3023 angle out, 3024 difference.
    FormatNumber(f[1], X);
    FormatNumber(f[2], Y);
    if (i < 0) return -1;
    const GlyphPoint& p = points[i];
    // kindTexts has four entries indexed by role, so roles numbered above PointRoleControl must
    // not reach it.
    if (p.role <= PointRoleControl && kindTexts[p.role])
        std::snprintf(f[0], sizeof f[0], "%s", kindTexts[p.role]);
    FormatNumber(f[3], p.x);
    FormatNumber(f[4], p.y);
    const int n = static_cast<int>(points.size());
    // The list is not wrapped round, so the last point of a contour has no next point and gets no
    // outgoing angle.
    auto sameContourNext = [&](int k) {
        return k + 1 < n && points[k + 1].contour == p.contour &&
               points[k + 1].role != PointRoleMove && points[k + 1].role != PointRoleHint;
    };
    if (IsOnCurve(p)) {
        // -1 stands for no angle, because 0 is a valid direction.
        int in = -1, out2 = -1;
        if (p.role == PointRoleLine) {
            const int from = PreviousPoint(points, i);
            if (from >= 0) in = AngleBetween(points[from], p);
        } else if (p.role == PointRoleCurveEnd && i > 0) {
            in = AngleBetween(points[i - 1], p);
        }
        if (sameContourNext(i)) out2 = AngleBetween(p, points[i + 1]);
        if (in >= 0) FormatAngle(f[7], in);
        if (out2 >= 0) FormatAngle(f[8], out2);
        if (in >= 0 && out2 >= 0) {
            // Compares the angles as displayed, without wrapping at 360: 10 and 350 give 340. A
            // smooth join gives 0.
            const int a = in == 0 ? 0 : 360 - in, b = out2 == 0 ? 0 : 360 - out2;
            FormatNumber(f[9], std::abs(a - b));
        }
    } else if (p.role == PointRoleControl && p.pair % 3 == 0) {
        // The first control point is measured from the start of its curve, and its angle is the
        // direction in which the curve leaves.
        const int from = PreviousPoint(points, i);
        if (from >= 0) {
            FormatNumber(f[5], std::abs(p.X - points[from].X));
            FormatNumber(f[6], std::abs(p.Y - points[from].Y));
            FormatAngle(f[8], AngleBetween(points[from], p));
        }
    } else if (p.role == PointRoleControl && i + 1 < n) {
        // The second control point is followed in the list by the end of its curve, so it is
        // measured against that and gives the arriving direction.
        const GlyphPoint& end = points[i + 1];
        FormatNumber(f[5], std::abs(p.X - end.X));
        FormatNumber(f[6], std::abs(p.Y - end.Y));
        FormatAngle(f[7], AngleBetween(p, end));
    }
    return i;
}
