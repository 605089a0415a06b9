// The operators of one PDF page, made from a vector device's geometry. Device space is the
// printer's dots (y down) with its origin at the printable area's top-left; the page's base
// transform maps it onto the paper in points (y up), shifted by the printing offset. Each
// primitive is drawn inside the clip it came with: the clip (exact pixel bands) is set again
// only when it changes.
#pragma once

#include "platform/gdi/pdf_writer.h"
#include "platform/gdi/vector_device.h"

#include <optional>

namespace platform {

struct PdfPageFrame {
    int dpi = 600;
    int paperWidth = 0; // dots
    int paperHeight = 0;
    int offsetX = 0; // the printable area's top-left on the paper, in dots
    int offsetY = 0;
};

class PdfContent {
public:
    // Starts a page of the frame's paper on the writer.
    PdfContent(PdfWriter& writer, const PdfPageFrame& frame);
    PdfContent(const PdfContent&) = delete;
    PdfContent& operator=(const PdfContent&) = delete;

    void Fill(const Contours& contours, int fillMode, COLORREF colour, const Region& clip);
    void Stroke(const std::vector<PointD>& points, bool closed, const VectorPen& pen,
                const Region& clip);
    void Image(const RECT& dest, const Surface& image, const Region& clip);
    // Closes the page's graphics states and ends the page.
    void Finish();

    // Lengths of a cosmetic pen style in dots: the screen's pattern scaled from 96 dpi, so the
    // printed dashes look as they do on the screen. Empty for a solid pen.
    static std::vector<double> DashLengths(int style, int dpi);

private:
    // False when nothing of the clip is left to draw into.
    bool UseClip(const Region& clip);
    void SetFillColour(COLORREF colour);
    void SetStrokeColour(COLORREF colour);
    void SetLine(double width, bool round, const std::vector<double>& dash);
    void AddPath(const std::vector<PointD>& points, bool closed);
    void Number(double v, int decimals = 2);

    PdfWriter& writer_;
    std::string& out_;
    PdfPageFrame frame_;
    bool finished_ = false;
    // What the current graphics state holds (forgotten when the clip state is replaced).
    std::optional<Region> clip_;
    std::optional<COLORREF> fill_, stroke_;
    double lineWidth_ = -1;
    int lineRound_ = -1;
    std::vector<double> dash_;
};

} // namespace platform
