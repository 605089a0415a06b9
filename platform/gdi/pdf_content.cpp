/*
 * Turns fills, strokes and images given in device dots into PDF operators, appended straight to
 * the writer's page content. The constructor opens the page and an outer graphics state with the
 * dot-to-point transform; UseClip nests one inner state in it for the current clip. Colour, line
 * width, caps and dash are remembered so that an operator is written only on a change, and that
 * memory holds only as long as the inner state does. Finish must come last: it unwinds the states
 * and ends the page, and later drawing calls do nothing.
 */
#include "platform/gdi/pdf_content.h"

#include "platform/include/win32_gdi.h"

#include <algorithm>

namespace platform {

PdfContent::PdfContent(PdfWriter& writer, const PdfPageFrame& frame)
    : writer_(writer), out_(writer.Content()), frame_(frame) {
    double s = 72.0 / frame.dpi;
    // Comes before any operator, because BeginPage clears the content string that out_ refers to.
    writer_.BeginPage(frame.paperWidth * s, frame.paperHeight * s);
    // Dots to points, y flipped, the printable area's corner at the printing offset. The outer
    // state holds this transform; the inner one the current clip.
    out_ += "q ";
    // Six decimals, since an error in the scale is multiplied by coordinates of thousands of dots.
    // At 600 dpi the scale is 72 / 600 = 0.12, so dot 5000 lands 600 points from the offset.
    Number(s, 6);
    out_ += " 0 0 ";
    Number(-s, 6);
    out_ += ' ';
    Number(frame.offsetX * s, 4);
    out_ += ' ';
    Number((frame.paperHeight - frame.offsetY) * s, 4);
    out_ += " cm\n";
}

void PdfContent::Number(double v, int decimals) {
    AppendPdfNumber(out_, v, decimals);
}

std::vector<double> PdfContent::DashLengths(int style, int dpi) {
    std::vector<double> pattern;
    switch (style) {
    case PS_DASH:
        pattern = {18, 6};
        break;
    case PS_DOT:
        pattern = {3, 3};
        break;
    case PS_DASHDOT:
        pattern = {9, 6, 3, 6};
        break;
    case PS_DASHDOTDOT:
        pattern = {9, 3, 3, 3, 3, 3};
        break;
    default:
        return {};
    }
    // Never shrinks below the screen pattern. At 600 dpi the factor is 6.25, so PS_DASH gives
    // 112.5 and 37.5 dots.
    double scale = std::max(1.0, dpi / 96.0);
    for (double& v : pattern) v *= scale;
    return pattern;
}

bool PdfContent::UseClip(const Region& clip) {
    if (clip.IsEmpty()) return false;
    if (clip_ && *clip_ == clip) return true;
    // A PDF clip can only be narrowed inside a graphics state, so the old inner state is popped
    // before a new one takes another clip.
    if (clip_) out_ += "Q\n";
    out_ += "q\n";
    for (const Region::Band& band : clip.Bands()) {
        const Span* spans = clip.BandSpans(band);
        for (std::uint32_t i = 0; i < band.count; ++i) {
            // One rectangle per span of each band: x 10 to 30 in rows 5 to 8 becomes "10 5 20 3
            // re". Together they form a single path, so W clips to their union.
            Number(spans[i].x0);
            out_ += ' ';
            Number(band.top);
            out_ += ' ';
            Number(spans[i].x1 - spans[i].x0);
            out_ += ' ';
            Number(band.bottom - band.top);
            out_ += " re\n";
        }
    }
    out_ += "W n\n";
    clip_ = clip;
    // Popping the state also restored the older colours and line settings, so the remembered ones
    // are dropped. The values -1 match no real width or cap, which forces the next SetLine to
    // write both; an empty dash is right as it stands, because the outer state is solid.
    fill_.reset();
    stroke_.reset();
    lineWidth_ = -1;
    lineRound_ = -1;
    dash_.clear();
    return true;
}

void PdfContent::SetFillColour(COLORREF c) {
    if (fill_ == c) return;
    fill_ = c;
    Number(GetRValue(c) / 255.0, 4);
    out_ += ' ';
    Number(GetGValue(c) / 255.0, 4);
    out_ += ' ';
    Number(GetBValue(c) / 255.0, 4);
    out_ += " rg\n";
}

void PdfContent::SetStrokeColour(COLORREF c) {
    if (stroke_ == c) return;
    stroke_ = c;
    Number(GetRValue(c) / 255.0, 4);
    out_ += ' ';
    Number(GetGValue(c) / 255.0, 4);
    out_ += ' ';
    Number(GetBValue(c) / 255.0, 4);
    out_ += " RG\n";
}

void PdfContent::SetLine(double width, bool round, const std::vector<double>& dash) {
    if (width != lineWidth_) {
        lineWidth_ = width;
        Number(width);
        out_ += " w\n";
    }
    if (int(round) != lineRound_) {
        lineRound_ = int(round);
        out_ += round ? "1 J 1 j\n" : "0 J 0 j\n";
    }
    if (dash != dash_) {
        dash_ = dash;
        out_ += '[';
        for (std::size_t i = 0; i < dash.size(); ++i) {
            if (i) out_ += ' ';
            Number(dash[i]);
        }
        out_ += "] 0 d\n";
    }
}

void PdfContent::AddPath(const std::vector<PointD>& points, bool closed) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        Number(points[i].x);
        out_ += ' ';
        Number(points[i].y);
        out_ += i == 0 ? " m\n" : " l\n";
    }
    if (closed) out_ += "h\n";
}

void PdfContent::Fill(const Contours& contours, int fillMode, COLORREF colour, const Region& clip) {
    if (finished_ || contours.empty() || !UseClip(clip)) return;
    SetFillColour(colour);
    bool any = false;
    for (const auto& c : contours) {
        // A contour of fewer than two points adds nothing, and if none qualifies no fill operator
        // is written, as there would be no path to paint.
        if (c.size() < 2) continue;
        AddPath(c, true);
        any = true;
    }
    if (any) out_ += fillMode == WINDING ? "f\n" : "f*\n";
}

void PdfContent::Stroke(const std::vector<PointD>& points, bool closed, const VectorPen& pen,
                        const Region& clip) {
    if (finished_ || points.empty() || !UseClip(clip)) return;
    double width = pen.cosmetic ? 1.0 : pen.width;
    // Only cosmetic pens are dashed; a wide pen is drawn solid with round caps and joins.
    std::vector<double> dash =
        pen.cosmetic ? DashLengths(pen.style, frame_.dpi) : std::vector<double>{};
    if (!dash.empty() && pen.opaqueGaps) {
        // The gaps of a styled pen on an opaque background: the whole line in the background
        // colour first, then the dashes over it.
        SetLine(width, false, {});
        SetStrokeColour(pen.gapColour);
        AddPath(points, closed);
        out_ += "S\n";
    }
    SetLine(width, !pen.cosmetic, dash);
    SetStrokeColour(pen.colour);
    AddPath(points, closed);
    out_ += "S\n";
}

void PdfContent::Image(const RECT& dest, const Surface& image, const Region& clip) {
    // UseClip is tested last because it writes to the page; an empty dest must leave no trace.
    if (finished_ || dest.right <= dest.left || dest.bottom <= dest.top || !UseClip(clip)) return;
    std::vector<unsigned char> rgb;
    rgb.reserve(std::size_t(image.Width()) * image.Height() * 3);
    for (int y = 0; y < image.Height(); ++y) {
        const Pixel* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            rgb.push_back((row[x] >> 16) & 0xFF);
            rgb.push_back((row[x] >> 8) & 0xFF);
            rgb.push_back(row[x] & 0xFF);
        }
    }
    std::string name = writer_.UseImage(image.Width(), image.Height(), rgb);
    // The unit square onto dest, its first row at the top.
    out_ += "q ";
    // The height is negative because image space has its top row at y = 1. For dest (100, 200) to
    // (300, 260) the matrix is "200 0 0 -60 100 260", which puts y = 1 at 200, the top edge. The
    // surrounding q and Q keep this matrix away from later primitives.
    Number(dest.right - dest.left);
    out_ += " 0 0 ";
    Number(-(dest.bottom - dest.top));
    out_ += ' ';
    Number(dest.left);
    out_ += ' ';
    Number(dest.bottom);
    out_ += " cm /" + name + " Do Q\n";
}

void PdfContent::Finish() {
    if (finished_) return;
    finished_ = true;
    // The inner state exists only if some clip was set; the second Q closes the constructor's.
    // Both must be written before EndPage, which compresses the content.
    if (clip_) out_ += "Q\n";
    out_ += "Q\n";
    writer_.EndPage();
}

} // namespace platform
