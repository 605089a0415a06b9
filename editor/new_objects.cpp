/*
 * Turns points, a text and attributes into the command lines of one new object at the end of the
 * drawing. AppendNewObject pads and converts the points, previews them if they come from the
 * canvas, picks a placement point and makes the points relative to it. ObjectLines then writes the
 * saved state, the placement, any frame, font or attributes, the object's own commands and the
 * resets. Canvas points stay in pixels up to the command writer, other points go out at 1000 units
 * per inch. The document's context is shared and holds the canvas DC only during the call.
 */
#include "editor/new_objects.h"

#include "base/line_list.h"
#include "base/numbers.h"
#include "editor/selection_seam.h"
#include "engine/app_settings.h"
#include "engine/coordinate_transforms.h"
#include "engine/drawing_context.h"
#include "engine/drawing_document.h"
#include "engine/font_description.h"
#include "engine/graphics_kernel.h"
#include "engine/qek_command_table.h"
#include "engine/qek_command_writer.h"
#include "engine/text_style_sheet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kSampleChartData[] = {"Title=Title",  "SubTitle=Sub Title", "FootNote=FootNote",
                                        ",Col A,Col B", "Row 1,3,4",          "Row 2,5,6",
                                        "Row 3,7,8"};

// For these kinds only point 0 is a position. Point 1 is a size and, for a pie, point 2 holds
// angles, so neither may be moved with the object.
bool IsRound(int kind) {
    return kind == NewCircle || kind == NewEllipse || kind == NewPie;
}

bool IsPath(int kind) {
    return kind == NewPolyCurve || kind == NewPolyLine;
}

bool HasAttributes(int kind) {
    switch (kind) {
    case NewCircle:
    case NewEllipse:
    case NewCurve:
    case NewLine:
    case NewPie:
    case NewPolyCurve:
    case NewPolyLine:
    case NewRectangle:
    case NewSquare:
        return true;
    default:
        return false;
    }
}

// The kinds ruled out here give kNewObjectNoPreview even when drawn on the canvas.
bool HasPreview(int kind) {
    return kind != NewChart && kind != NewText && kind != NewCall && kind != NewImage;
}

// The points a kind reads; shorter lists are padded with their last point.
int PointsNeeded(int kind) {
    // A path uses as many points as it is given; its 1 is just the least that lets p[0] be read.
    switch (kind) {
    case NewCurve:
        return 4;
    case NewPie:
        return 3;
    case NewPolyCurve:
    case NewPolyLine:
        return 1;
    default:
        return 2;
    }
}

// Points given in some units per inch become drawing units; a mirrored y turns upright.
void ConvertPerInch(int kind, std::vector<POINT>& p, int unitsPerInch, int mirrorY) {
    // At 96 units per inch, 48 becomes 500. A unit count of 0 or less leaves the values unscaled.
    const float f = unitsPerInch > 0 ? 1000.0f / static_cast<float>(unitsPerInch) : 1.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        if (IsRound(kind) && i == 2) continue; // the Pie's angles
        // A size has no direction, so mirroring must not make it negative.
        const bool size = IsRound(kind) && i == 1;
        const float y =
            (mirrorY && !size) ? -static_cast<float>(p[i].y) : static_cast<float>(p[i].y);
        p[i].x = RoundToLong(static_cast<float>(p[i].x) * f);
        p[i].y = RoundToLong(y * f);
    }
}

struct Bounds {
    LONG minX, minY, maxX, maxY;
};

// Point first starts the box, so it must exist even for a count of 0.
Bounds BoundsOf(const std::vector<POINT>& p, size_t first, size_t count) {
    Bounds b{p[first].x, p[first].y, p[first].x, p[first].y};
    for (size_t i = first; i < first + count; ++i) {
        b.minX = std::min(b.minX, p[i].x);
        b.maxX = std::max(b.maxX, p[i].x);
        b.minY = std::min(b.minY, p[i].y);
        b.maxY = std::max(b.maxY, p[i].y);
    }
    return b;
}

// The corners (0,h), (w,h), (0,0), (w,0) of a canvas box, as the control polygon takes them.
void DrawBoxPolygon(DrawingContext* context, const Bounds& b) {
    const POINT corners[4] = {
        {b.minX, b.minY}, {b.maxX, b.minY}, {b.minX, b.maxY}, {b.maxX, b.maxY}};
    DrawControlPolygon(context, corners);
}

// Must run before the line is drawn: to may come back moved, and the callers draw to the point it
// then holds.
void DrawArrowAtEnd(DrawingContext* context, const GxAttributes& a, POINT from, POINT* to) {
    if (!(a.lineStyle & kLineStyleArrows)) return;
    const GraphicsState& s = context->state;
    // A point is 1/72 inch, so at 96 dpi perPoint is 1.33 pixels before the context's scale.
    const float perPoint = static_cast<float>(s.dpi) / 72.0f;
    int x = to->x, y = to->y;
    DrawArrowhead(context, from.x, from.y, &x, &y, a.lineStyle, a.lineWidth, s.scaleX * perPoint,
                  s.scaleY * perPoint);
    to->x = x;
    to->y = y;
}

// Takes canvas points as they were given, so it has to run before they are made relative to the
// placement. p may be padded; count is the number really given, and paths go by it.
void DrawPreview(DrawingContext* context, int kind, std::vector<POINT> p, const GxAttributes& a,
                 size_t count) {
    SetClipMode(nullptr, 2);
    SetGxAttributes(&a);
    switch (kind) {
    case NewCircle:
    case NewEllipse:
        DrawEllipse(context, p[0].x, p[0].y, p[1].x, p[1].y, 0);
        break;
    case NewCurve: {
        POINT curve[4] = {p[0], p[1], p[2], p[3]};
        // A Bezier curve arrives at its end along the line from its third point, which therefore
        // gives the arrow its direction.
        DrawArrowAtEnd(context, a, curve[2], &curve[3]);
        DrawCurve(context, curve, a.bezier);
        break;
    }
    case NewFrame:
        DrawBoxPolygon(context, BoundsOf(p, 0, 2));
        break;
    case NewLine: {
        POINT end = p[1];
        DrawArrowAtEnd(context, a, p[0], &end);
        DrawLine(context, p[0].x, p[0].y, end.x, end.y);
        break;
    }
    case NewPie:
        DrawPie(context, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        break;
    case NewPolyCurve:
    case NewPolyLine:
        DrawBoxPolygon(context, BoundsOf(p, 0, count));
        // Points left from an earlier path would otherwise join this one.
        ClearPath();
        BeginPathContour(p[0].x, p[0].y);
        if (kind == NewPolyCurve) {
            // Neighbouring segments share a node: 7 points make segments 0-3 and 3-6, while with 6
            // points the last two are left out. Writing i + 3 < count also avoids an unsigned
            // underflow for short lists.
            for (size_t i = 0; i + 3 < count; i += 3)
                FlattenBezier(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, p[i + 2].x, p[i + 2].y,
                              p[i + 3].x, p[i + 3].y, a.bezier);
        } else {
            for (size_t i = 1; i < count; ++i) AddPathPoint(p[i].x, p[i].y);
        }
        RenderPath(context, a.renderType, a.renderType != RenderOutline);
        break;
    case NewRectangle:
    case NewSquare:
        DrawRect(context, p[0].x, p[0].y, p[1].x, p[1].y);
        break;
    default:
        break;
    }
}

struct Size {
    double w, h;
};

// Formats command records and appends their lines to the drawing; a line that cannot be
// formatted is left out, the others are still written.
class ObjectLines {
public:
    // canvas fixes, for all lines written through this object, whether points and extents are
    // pixels or drawing units.
    ObjectLines(DrawingContext* context, bool canvas) : context_(context), canvas_(canvas) {}

    // A command whose points are converted from the points' coordinate form.
    void Points(std::int16_t type, std::initializer_list<double> numbers) {
        QekCommand c = Record(type);
        c.flags = canvas_ ? kQekDevicePoints : kQekDpiPoints;
        c.dpi = static_cast<std::int16_t>(canvas_ ? context_->state.dpi : 1000);
        // y grows downward on the canvas, so the writer is asked to turn it.
        c.flip = canvas_ ? 1 : 0;
        Fill(c, numbers);
        AppendQekCommand(context_, &c);
    }
    // A command whose numbers are written as they are.
    void Plain(std::int16_t type, std::initializer_list<double> numbers = {},
               std::uint16_t flags = 0, const char* text = nullptr,
               const FontSpec* font = nullptr) {
        // The record only borrows text and font, so both must live until the append returns.
        QekCommand c = Record(type);
        c.flags = flags;
        c.text = text;
        c.font = font;
        Fill(c, numbers);
        AppendQekCommand(context_, &c);
    }
    // A Frame line of a canvas or drawing extent; returns the frame's size in drawing units.
    Size Frame(LONG dx, LONG dy, int subkind) {
        // Only the extent counts, so the points may have been given from any corner.
        float w = static_cast<float>(std::abs(dx)), h = static_cast<float>(std::abs(dy));
        if (canvas_) {
            const GraphicsState& s = context_->state;
            w /= s.deviceScaleX * s.scaleX;
            h /= s.deviceScaleY * s.scaleY;
            // An extent in drawing units is written exactly; only one measured on the canvas is
            // snapped. The caller gets the snapped size back.
            SnapToGrid(&w, &h);
        }
        Plain(QekFrame, {w, h, static_cast<double>(subkind)});
        return Size{w, h};
    }
    // A line of text as it is; false when it could not be added.
    bool Text(const char* text) {
        return InsertLine(&context_->drawing, GetLastLine(context_->drawing), text, 0, 1) !=
               nullptr;
    }

private:
    static QekCommand Record(std::int16_t type) {
        // Zeroed first, so whatever a caller does not set is 0 or null.
        QekCommand c{};
        c.type = type;
        return c;
    }
    static void Fill(QekCommand& c, std::initializer_list<double> numbers) {
        int i = 0;
        // There is no bound check: numbers must have room for the longest list passed, the 14
        // values of QekGxSet.
        for (double n : numbers) c.numbers[i++] = n;
    }

    DrawingContext* context_;
    bool canvas_;
};

double X(const POINT& p) {
    return static_cast<double>(p.x);
}
double Y(const POINT& p) {
    return static_cast<double>(p.y);
}

// The text's lines: cut at every CR or LF; runs of line breaks make no empty lines.
std::vector<std::string> TextLines(const char* text) {
    std::vector<std::string> lines;
    std::string current;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == '\r' || *c == '\n') {
            // The LF of a CR LF pair finds current already empty, so "a\r\nb" gives two lines, not
            // three.
            if (!current.empty()) lines.push_back(current);
            current.clear();
        } else {
            current += *c;
        }
    }
    // The last line has no break after it to push it.
    if (!current.empty()) lines.push_back(current);
    return lines;
}

bool HasLineBreak(const char* text) {
    return text && std::strpbrk(text, "\r\n") != nullptr;
}

// Writes two blocks, first the default style sheet and then the text, each closed by its own
// QekEndBlock.
void WriteTextBlock(ObjectLines& out, const char* text) {
    TextStyleSheet sheet;
    InitTextStyleSheet(&sheet);
    out.Plain(QekTextStyle);
    static const char* const kTagKeys[] = {"Tag=", "TFont=", "T1=", "T2="};
    for (int tag = 0; tag < kTextStyleTags; ++tag) {
        if (sheet.tags[tag].name[0] == '\0') continue;
        for (const char* key : kTagKeys) {
            char line[kQekLineLength + 1];
            FormatTextStyleLine(&sheet, line, sizeof line, static_cast<std::int16_t>(tag), key);
            // A key that formats to an empty line is left out of the block.
            if (line[0]) out.Text(line);
        }
    }
    out.Plain(QekEndBlock);
    out.Plain(QekTextBlock);
    // The first line that cannot be added ends the text, but the block is still closed.
    for (const std::string& line : TextLines(text))
        if (!out.Text(line.c_str())) break;
    out.Plain(QekEndBlock);
}

bool SameAsciiPrefix(const char* text, const char* prefix, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        // toupper is undefined for negative values, which a plain char above 127 can have.
        const unsigned char a = static_cast<unsigned char>(text[i]);
        const unsigned char b = static_cast<unsigned char>(prefix[i]);
        // A text shorter than n stops at its terminating 0 and does not match.
        if (a == 0 || std::toupper(a) != std::toupper(b)) return false;
    }
    return true;
}

} // namespace

void MakeProgramRelative(const char* name, char* out) {
    const char* folder = GetSettings()->programFolder;
    const size_t n = std::strlen(folder);
    const char* from = name ? name : "";
    // The backslash test keeps a folder with a longer name from matching: with C:\APP as program
    // folder, C:\APP\PICS\A.BMP becomes PICS\A.BMP, but C:\APP2\A.BMP stays whole.
    if (n > 0 && SameAsciiPrefix(from, folder, n) && from[n] == '\\') from += n + 1;
    std::snprintf(out, 260, "%s", from);
}

// The result tells whether a preview was drawn, not whether every line could be written. Without
// points the call is refused before anything is changed.
int AppendNewObject(int kind, const POINT* points, int count, const char* text,
                    const GxAttributes* attributes, const FontSpec* fontSpec, int coords,
                    int unitsPerInch, int mirrorY) {
    if (!points || count < 1) return kNewObjectRefused;
    AppSettings* s = GetSettings();
    DrawingContext* doc = GetDrawingDocument();
    // Without a live canvas window the object is still written, just not previewed.
    HWND canvas = s->canvasWindow && IsWindow(s->canvasWindow) ? s->canvasWindow : nullptr;
    HDC dc = canvas ? GetDC(canvas) : nullptr;
    InitDrawingContext(canvas, dc, doc, kOutputWindow);
    const bool onCanvas = coords == CoordsCanvas;
    const GxAttributes attr = attributes ? *attributes : s->defaultAttributes;

    std::vector<POINT> p(points, points + count);
    // Keeps the count before padding. The added points serve kinds with a fixed number of points;
    // path loops and the overall bounds go by used.
    const size_t used = p.size();
    if (p.size() < static_cast<size_t>(PointsNeeded(kind)))
        p.resize(static_cast<size_t>(PointsNeeded(kind)), p.back());
    if (coords == CoordsPerInch) ConvertPerInch(kind, p, unitsPerInch, mirrorY);

    POINT origin{0, 0};
    // The pixel where the drawing's point (0,0) lies. Canvas points made relative to the placement
    // are counted from here, because the writer converts them as positions; in drawing units the
    // origin is simply 0,0.
    if (onCanvas) WorldToDevice(&doc->state, 0.0f, 0.0f, &origin.x, &origin.y);
    const Bounds all = BoundsOf(p, 0, used);

    // An empty drawing gets its QekEoh line first, so the object's lines follow it.
    if (!doc->drawing) InsertLine(&doc->drawing, nullptr, GetQekKeyword(QekEoh, 0), 0, 1);

    int result = kNewObjectNoPreview;
    if (onCanvas && dc && HasPreview(kind)) {
        DrawPreview(doc, kind, p, attr, used);
        result = kNewObjectPreviewed;
    }

    // Placement T, and the points relative to it.
    POINT t;
    if (IsRound(kind)) {
        // The position must be saved before it is overwritten; size and angles stay as they are.
        t = p[0];
        p[0] = origin;
    } else {
        // These four are placed by their centre, the others by their lower left corner, which on
        // the canvas has the largest y. Points (10,20) and (30,60) give (20,40) as centre, and as
        // corner (10,60) on the canvas or (10,20) in drawing units.
        if (kind == NewCurve || kind == NewLine || kind == NewRectangle || kind == NewSquare)
            t = POINT{(all.minX + all.maxX) / 2, (all.minY + all.maxY) / 2};
        else
            t = POINT{all.minX, onCanvas ? all.maxY : all.minY};
        for (POINT& q : p) {
            // With origin (100,400) and placement (150,300), canvas point (170,280) becomes
            // (120,380): 20 right of the origin and 20 above it, as it was from the placement.
            q.x += origin.x - t.x;
            q.y += origin.y - t.y;
        }
    }

    ObjectLines out(doc, onCanvas);
    out.Plain(QekSaveState);
    out.Points(QekTranslate, {X(t), Y(t)});
    out.Plain(QekScale, {1.0, 1.0}, kQekNeutralForm);

    // A single line of text becomes one QekPrint with a font; a line break makes it a framed block
    // with a style sheet instead.
    const bool textBlock = kind == NewText && HasLineBreak(text);
    // This switch writes what must stand before the attributes; the second one writes the object's
    // own commands.
    switch (kind) {
    case NewChart:
        out.Frame(p[1].x - p[0].x, p[1].y - p[0].y, FrameChart);
        break;
    case NewPolyCurve:
    case NewPolyLine: {
        const Bounds r = BoundsOf(p, 0, used);
        out.Frame(r.maxX - r.minX, r.maxY - r.minY, FramePath);
        // The box runs from lower left to upper right in both forms, so the two y values change
        // places on the canvas.
        if (onCanvas)
            out.Points(QekBoundingBox,
                       {double(r.minX), double(r.maxY), double(r.maxX), double(r.minY)});
        else
            out.Points(QekBoundingBox,
                       {double(r.minX), double(r.minY), double(r.maxX), double(r.maxY)});
        out.Plain(QekSaveState);
        break;
    }
    case NewText:
        if (textBlock) {
            out.Frame(p[1].x - p[0].x, p[1].y - p[0].y, FrameTextBlock);
        } else {
            const FontSpec font = fontSpec ? *fontSpec : s->defaultFont;
            out.Plain(QekFont, {}, 0, nullptr, &font);
        }
        break;
    case NewCall:
    case NewImage:
        out.Frame(p[1].x - p[0].x, p[1].y - p[0].y, kind == NewCall ? FrameCall : FrameImage);
        break;
    default:
        break;
    }

    if (HasAttributes(kind)) {
        out.Plain(QekGxSet, {double(attr.renderType), double(attr.penColor), double(attr.fillColor),
                             double(attr.fill2Color), double(attr.lineStyle),
                             double(attr.lineWidth), double(attr.bezier), double(attr.fillMode),
                             double(attr.gradientType), double(attr.gradientSteps),
                             double(attr.gradientXOffset), double(attr.gradientYOffset),
                             double(attr.gradientAngle), double(attr.gradientParameter)});
    }

    switch (kind) {
    case NewChart:
        // The style block is left empty; the sample rows follow in a block of their own.
        out.Plain(QekChartStyle);
        out.Plain(QekEndBlock);
        out.Plain(QekChartBlock);
        for (const char* line : kSampleChartData) out.Text(line);
        out.Plain(QekEndBlock);
        break;
    case NewCircle:
    case NewEllipse:
        out.Points(QekCirc, {X(p[0]), Y(p[0]), X(p[1]), Y(p[1])});
        break;
    case NewCurve:
        out.Points(QekCurve,
                   {X(p[0]), Y(p[0]), X(p[1]), Y(p[1]), X(p[2]), Y(p[2]), X(p[3]), Y(p[3])});
        break;
    case NewFrame: {
        // The bounding box takes the size that Frame returns, so both lines agree after snapping.
        // It starts at 0,0 because the placement is the frame's corner.
        const Size size = out.Frame(p[1].x - p[0].x, p[1].y - p[0].y, FrameFrame);
        out.Plain(QekBoundingBox, {0.0, 0.0, size.w, size.h});
        break;
    }
    case NewLine:
        out.Points(QekLine, {X(p[0]), Y(p[0]), X(p[1]), Y(p[1])});
        break;
    case NewPie:
        out.Points(QekPie, {X(p[0]), Y(p[0]), X(p[1]), Y(p[1]), X(p[2]), Y(p[2])});
        break;
    case NewPolyCurve:
        out.Points(QekMoveTo, {X(p[0]), Y(p[0])});
        for (size_t i = 0; i + 3 < used; i += 3) {
            const POINT &n0 = p[i], &c1 = p[i + 1], &c2 = p[i + 2], &n1 = p[i + 3];
            // A segment whose control points lie exactly on its ends is a straight line: (0,0),
            // (0,0), (50,0), (50,0) is written as one QekLineTo.
            const bool straight = c1.x == n0.x && c1.y == n0.y && c2.x == n1.x && c2.y == n1.y;
            if (straight)
                out.Points(QekLineTo, {0.0, 0.0, X(n1), Y(n1)});
            else
                out.Points(QekCurveTo, {0.0, 0.0, X(c1), Y(c1), X(c2), Y(c2), X(n1), Y(n1)});
        }
        break;
    case NewPolyLine:
        out.Points(QekMoveTo, {X(p[0]), Y(p[0])});
        // Starts at 1 because QekMoveTo has already written the first point.
        for (size_t i = 1; i < used; ++i) out.Points(QekLineTo, {0.0, 0.0, X(p[i]), Y(p[i])});
        break;
    case NewRectangle:
    case NewSquare: {
        // Puts the two corners in order, whichever one was given first.
        const Bounds r = BoundsOf(p, 0, 2);
        out.Points(QekRect, {double(r.minX), double(r.maxY), double(r.maxX), double(r.minY)});
        break;
    }
    case NewText:
        if (textBlock)
            WriteTextBlock(out, text);
        else
            out.Plain(QekPrint, {}, kQekNeutralForm, text ? text : "");
        break;
    case NewCall:
    case NewImage: {
        char name[260];
        MakeProgramRelative(text, name);
        out.Plain(kind == NewCall ? QekCall : QekImage, {}, 0, name);
        break;
    }
    default:
        break;
    }
    // Paths saved the state a second time after their bounding box, so they need one more reset
    // than the other kinds. IsPath must name the same kinds as that case.
    if (IsPath(kind)) out.Plain(QekResetState);
    out.Plain(QekResetState);

    s->redrawFlags |= kRedrawModified;
    if (dc) ReleaseDC(canvas, dc);
    // The document outlives this call, so it must not keep the DC that was just released.
    doc->deviceContext = nullptr;
    // Runs last, when the object's lines are complete and the DC has been given back.
    RunEditOperationHook(kEditOpSelectPrevious);
    return result;
}
