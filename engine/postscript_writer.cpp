#include "engine/postscript_writer.h"

#include "base/numbers.h"
#include "engine/app_settings.h"
#include "engine/coordinate_transforms.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/font_metrics.h"
#include "engine/graphics_kernel.h"
#include "engine/host_hooks.h"
#include "engine/loaded_font.h"
#include "engine/postscript_export.h"
#include "engine/qek_command_table.h"
#include "engine/qek_run_state.h"
#include "engine/qof_font_file.h"
#include "engine/text_on_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kColorDecimals = 4;
constexpr int kTextDecimals = 3;
constexpr int kMaxDashRuns = 9;
constexpr float kZeroWidth = 0.24f;

// A number with the given decimals. A value beyond the single-precision range is written as 0,
// so the file stays readable; a negative value that rounds to zero is written without its sign.
std::string FormatNumber(float value, int decimals) {
    if (!std::isfinite(value)) value = 0.0f;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 9),
                  static_cast<double>(value));
    if (text[0] == '-' && std::strspn(text + 1, "0.") == std::strlen(text + 1)) return text + 1;
    return text;
}

// One output line built from numbers and an operator.
class PsLine {
public:
    PsLine& Number(float value, int decimals) {
        text_ += FormatNumber(value, decimals);
        text_ += ' ';
        return *this;
    }
    void Write(DrawingContext* context, const char* op) {
        text_ += op;
        WritePsLine(context, text_.c_str());
    }

private:
    std::string text_;
};

int Precision(const DrawingContext* context) {
    return context->state.precision;
}

// A drawing point mapped onto the page and added to the line.
PsLine& AddPoint(PsLine& line, const DrawingContext* context, float x, float y) {
    TransformPoint(&context->state, &x, &y);
    return line.Number(x, Precision(context)).Number(y, Precision(context));
}

void WriteWidthLine(DrawingContext* context, float width) {
    PsLine().Number(width, Precision(context)).Write(context, "w");
}

// Ends a figure by the render type, as the screen draws it: the interior in the fill colour for
// the filled types (gradients in their first colour), then the outline in the pen colour for the
// outlined ones. An open outline (a path of type 0) is stroked as it is ("S"); the others are
// closed first ("s").
void WritePaint(DrawingContext* context, bool openOutline) {
    const GxAttributes& a = context->state.attributes;
    const int type = a.renderType;
    if (type >= RenderOutlineFill && type <= RenderGradient) {
        WritePsColor(context, a.fillColor);
        WritePsLine(context, "f");
    }
    if (type == RenderOutline || type == RenderOutlineFill || type == RenderOutlineGradient ||
        type == RenderClosedOutline) {
        WritePsColor(context, a.penColor);
        WritePsLine(context, openOutline && type == RenderOutline ? "S" : "s");
    }
}

// The colour statements' colour: the fill colour for render type 1, else the pen colour.
void WriteStatementColor(DrawingContext* context) {
    const GxAttributes& a = context->state.attributes;
    WritePsColor(context, a.renderType == RenderOutlineFill ? a.fillColor : a.penColor);
}

// A repeat count: truncated, bounded to 32 bits; negative means nothing is drawn.
std::int64_t RepeatCount(double value) {
    if (!(value == value)) return 0;
    return static_cast<std::int64_t>(std::clamp(value, -1.0, 2147483647.0));
}

void Advance(QekRunState* run) {
    for (int i = 0; i < 2; ++i) {
        run->argX[i] += run->incX[i];
        run->argY[i] += run->incY[i];
    }
}

float Arg(double value) {
    return static_cast<float>(value);
}

void WriteLineStatement(DrawingContext* context, QekRunState* run) {
    const std::int64_t n = RepeatCount(run->argX[2]);
    for (std::int64_t i = 0; i <= n && context->status == 0; ++i) {
        const float x0 = Arg(run->argX[0]), y0 = Arg(run->argY[0]);
        float x1 = Arg(run->argX[1]), y1 = Arg(run->argY[1]);
        if (context->state.attributes.lineStyle & kLineStyleArrows)
            WritePsArrow(context, x0, y0, &x1, &y1);
        WritePsLine(context, "n");
        WritePsMoveTo(context, x0, y0);
        WritePsLineTo(context, x1, y1);
        WritePsColor(context, context->state.attributes.penColor);
        WritePsLine(context, "S");
        if (n > 0) Advance(run);
    }
}

void WriteCurveStatement(DrawingContext* context, QekRunState* run) {
    float x3 = Arg(run->argX[3]), y3 = Arg(run->argY[3]);
    if (context->state.attributes.lineStyle & kLineStyleArrows)
        WritePsArrow(context, Arg(run->argX[2]), Arg(run->argY[2]), &x3, &y3);
    WritePsLine(context, "n");
    WritePsMoveTo(context, Arg(run->argX[0]), Arg(run->argY[0]));
    WritePsCurveTo(context, Arg(run->argX[1]), Arg(run->argY[1]), Arg(run->argX[2]),
                   Arg(run->argY[2]), x3, y3);
    WritePsColor(context, context->state.attributes.penColor);
    WritePsLine(context, "S");
}

float Cosine(int degrees) {
    return GetSettings()->cosTable[NormalizeAngle(degrees)];
}

float Sine(int degrees) {
    return GetSettings()->sinTable[NormalizeAngle(degrees)];
}

// Whole degree a (0-90) with cos(a + 1) < ratio <= cos(a).
int AngleOfCosine(float ratio) {
    const float* cosine = GetSettings()->cosTable;
    int a = 0;
    while (a < 90 && !(cosine[a + 1] < ratio)) ++a;
    return a;
}

// A TrueType face by its name, size and the text's origin: the PostScript fonts stand in for it.
void WriteTrueTypeText(DrawingContext* context, const QekRunState* run, const FontSpec& spec) {
    const float size = std::clamp(spec.size, 1.0f, 1000.0f);
    // The text takes the colour of its font, as on the screen.
    WritePsColor(context, spec.fillColor);
    // A PostScript name holds no blanks: "Times New Roman" becomes /TimesNewRoman there. The
    // Illustrator form keeps the words, which its reader joins again.
    std::string line = "/";
    for (const char* c = spec.faceName; *c; ++c)
        if (*c != ' ' || (context->outputKind & kOutputIllustrator)) line += *c;
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, " %.3f %.3f %.3f %d z", static_cast<double>(size),
                  static_cast<double>(size), 0.0, 0);
    WritePsLine(context, (line + numbers).c_str());
    float x = Arg(run->argX[0]), y = Arg(run->argY[0]);
    TransformPoint(&context->state, &x, &y);
    const std::string origin = "[0.000 0.000 0.000 0.000 " + FormatNumber(x, kTextDecimals) + " " +
                               FormatNumber(y, kTextDecimals) + "]e";
    WritePsLine(context, origin.c_str());
    // A string literal: backslashes and parentheses escaped, and the bytes outside printable
    // ASCII as octal escapes, so that the file stays 7-bit text and its reader keeps them.
    std::string text = "(";
    for (const char* c = run->argText; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 32 || byte > 126) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            text += octal;
            continue;
        }
        if (byte == '\\' || byte == '(' || byte == ')') text += '\\';
        text += *c;
    }
    text += ")t";
    WritePsLine(context, text.c_str());
}

// How the glyphs of one QOF text are placed: font units to drawing units of the object.
struct GlyphScale {
    float x;
    float y;
    bool italic;
};

// The outline of the glyph of character c with its origin at (x, y): one path of its contours,
// filled and/or outlined by the font's style. Each contour is closed before the next begins.
void WriteGlyph(DrawingContext* context, const LoadedFont* font, int c, float x, float y,
                const GlyphScale& scale) {
    const std::uint8_t* data = font->glyph[c];
    const int words = font->glyphLength[c] / 2;
    const float originX = x + static_cast<float>(font->xOffset[c]) * scale.x;
    const float originY = y + static_cast<float>(font->yOffset[c]) * scale.y;
    float baseX = originX, baseY = originY;
    bool open = false;
    float startX = 0.0f, startY = 0.0f, lastX = 0.0f, lastY = 0.0f;
    auto close = [&] {
        if (open && (lastX != startX || lastY != startY)) WritePsLineTo(context, startX, startY);
    };
    WritePsLine(context, "n");
    float curve[6];
    int i = 0;
    // Pairs are read only while they lie inside the glyph's data, whatever the counts say.
    while (i < words) {
        const auto header = static_cast<std::uint16_t>(GlyphWord(data, i++));
        const int kind = GlyphRecordKindOf(header);
        const int count = std::max(1, GlyphRecordCountOf(header));
        for (int n = 0; n < count && i + 1 < words; ++n, i += 2) {
            int gx = GlyphWord(data, i);
            const int gy = GlyphWord(data, i + 1);
            if (scale.italic) gx += gy >> 2;
            const float px = baseX + static_cast<float>(gx) * scale.x;
            const float py = baseY + static_cast<float>(gy) * scale.y;
            if (kind == GlyphRecordHint) {
                baseX = originX + static_cast<float>(gx) * scale.x;
                baseY = originY + static_cast<float>(gy) * scale.y;
                continue;
            }
            if (kind == GlyphRecordMove) {
                close();
                WritePsMoveTo(context, px, py);
                open = true;
                startX = px;
                startY = py;
            } else if (kind == GlyphRecordLines) {
                WritePsLineTo(context, px, py);
            } else if (kind == GlyphRecordCurves) {
                curve[2 * (n % 3)] = px;
                curve[2 * (n % 3) + 1] = py;
                if (n % 3 != 2) continue;
                WritePsCurveTo(context, curve[0], curve[1], curve[2], curve[3], px, py);
            } else {
                continue;
            }
            lastX = px;
            lastY = py;
        }
        if (i + 1 >= words) break;
    }
    close();
    // As the screen paints glyphs: outlined ones are stroked, the others filled (both when
    // Filled and Outlined are set).
    const int style = font->spec.style;
    const bool outlined = (style & FontStyleOutlined) != 0;
    if ((style & FontStyleFilled) || !outlined) {
        WritePsColor(context, font->spec.fillColor);
        WritePsLine(context, "f");
    }
    if (outlined) {
        WritePsColor(context, font->spec.penColor);
        WritePsLine(context, "s");
    }
}

// A QOF text as the outlines of its glyphs, along the baseline or along the text path that the
// statement before it set.
void WriteQofText(DrawingContext* context, QekRunState* run, LoadedFont* font) {
    GraphicsState& s = context->state;
    // Points per drawing unit of the object: the font factors hold the object's scale, which
    // the mapping of every point applies again, so it is taken out here.
    const float unitX = s.deviceScaleX * s.scaleX, unitY = s.deviceScaleY * s.scaleY;
    if (unitX == 0.0f || unitY == 0.0f) return;
    const int style = font->spec.style;
    GlyphScale scale{GetFontScaleX(context, font) / unitX, GetFontScaleY(context, font) / unitY,
                     (style & FontStyleItalic) != 0};
    if (style & FontStyleLight)
        scale.x *= 0.8f;
    else if (style & FontStyleBold)
        scale.x *= 1.25f;

    float width = 0.0f;
    if (style & FontStyleOutlined)
        width = std::min(s.scaleX, s.scaleY) * std::clamp(font->spec.size, 1.0f, 1000.0f) / 72.0f *
                ((style & FontStyleBold) ? 2.0f : 1.0f);
    WriteWidthLine(context, width == 0.0f ? kZeroWidth : width);
    const std::uint16_t lineStyle = s.attributes.lineStyle;
    WritePsDash(context, 0);

    const bool onPath = run->previousOpcode == QekTextPath;
    TextPath path{};
    float ratio = 1.0f;
    if (onPath) {
        for (int i = 0; i < 4; ++i) {
            path.points[2 * i] = Arg(run->textPathX[i]);
            path.points[2 * i + 1] = Arg(run->textPathY[i]);
        }
        path.fineness = 0;
        InitCurveStepper(&path);
        // The curve's length over the text's width, both in drawing units of the object.
        ratio = GetTextPathRatio(context, font, run->argText, &path) * unitX;
        scale.x *= ratio;
    }

    const GraphicsState saved = s;
    const float anchorX = Arg(run->argX[0]), anchorY = Arg(run->argY[0]);
    float penX = onPath ? path.points[0] : 0.0f, penY = onPath ? path.points[1] : 0.0f;
    float distance = 0.0f;
    for (const char* p = run->argText; *p && context->status == 0; ++p) {
        const int c = static_cast<unsigned char>(*p);
        float x = anchorX + penX, y = anchorY + penY;
        if (onPath) {
            // The glyph stands on the curve, turned along it.
            TransformPoint(&s, &x, &y);
            s.translateX = x;
            s.translateY = y;
            s.rotation = static_cast<std::int16_t>(NormalizeAngle(s.rotation - path.tangent));
            x = y = 0.0f;
        }
        const bool glyph = font->glyph[c] && font->glyphLength[c] >= 2;
        if (glyph) WriteGlyph(context, font, c, x, y, scale);
        // A character without a glyph takes no room, except the space and the tab.
        const float advance =
            glyph || c == 9 || c == 32
                ? GetCharAdvance(context, font, static_cast<std::int16_t>(c)) / unitX
                : 0.0f;
        if (!onPath) {
            penX += advance;
            continue;
        }
        s = saved;
        distance += ratio * advance;
        bool ended = false;
        while (distance > 0.0f && !ended) {
            ended = StepCurve(&path) != 0;
            if (!ended) distance -= path.stepLength;
        }
        if (ended) break;
        penX = path.curX + Cosine(path.tangent) * distance;
        penY = path.curY - Sine(path.tangent) * distance;
    }
    s = saved;
    const float last = GetPsLastWidth();
    WriteWidthLine(context, last == 0.0f ? kZeroWidth : last);
    WritePsDash(context, lineStyle);
}

} // namespace

void WritePsColor(DrawingContext* context, CmykColor color) {
    const float c = static_cast<float>(GetCmykCyan(color)) * 0.01f;
    const float m = static_cast<float>(GetCmykMagenta(color)) * 0.01f;
    const float y = static_cast<float>(GetCmykYellow(color)) * 0.01f;
    const float k = static_cast<float>(GetCmykBlack(color)) * 0.01f;
    if (context->outputKind & kOutputColor) {
        PsLine()
            .Number(c, kColorDecimals)
            .Number(m, kColorDecimals)
            .Number(y, kColorDecimals)
            .Number(k, kColorDecimals)
            .Write(context, "k");
    } else {
        const float grey = 1.0f - std::min(1.0f, k + 0.3f * c + 0.5f * m + 0.1f * y);
        PsLine().Number(grey, kColorDecimals).Write(context, "g");
    }
}

void WritePsDash(DrawingContext* context, int lineStyle) {
    context->state.attributes.lineStyle = static_cast<std::uint16_t>(lineStyle);
    // The arrowhead bit above the style's low byte has no dash of its own.
    const std::uint16_t pattern = GetDashPattern(lineStyle & 0xFF);
    if (pattern == 0xFFFF) {
        WritePsLine(context, "[] 0 d");
        WritePsLine(context, "1 J");
        return;
    }
    std::string line = "[";
    int runs = 0;
    int bit = 15;
    while (bit >= 0 && runs < kMaxDashRuns) {
        const bool on = (pattern >> bit) & 1;
        int length = 0;
        while (bit >= 0 && (((pattern >> bit) & 1) != 0) == on) {
            ++length;
            --bit;
        }
        ++runs;
        const bool last = bit < 0 || runs == kMaxDashRuns;
        line += std::to_string(length) + (last ? "] 0 d" : " ");
    }
    WritePsLine(context, line.c_str());
    WritePsLine(context, "0 J");
}

void WritePsWidth(DrawingContext* context) {
    // The width grows with the object's scale, as the pen does on the screen and the printer;
    // a width of 0 is the thinnest line whatever the scale.
    const GraphicsState& s = context->state;
    const float width = s.attributes.lineWidth == 0
                            ? kZeroWidth
                            : static_cast<float>(s.attributes.lineWidth) * s.scaleX;
    SetPsLastWidth(width);
    WriteWidthLine(context, width);
}

void WritePsMoveTo(DrawingContext* context, float x, float y) {
    PsLine line;
    AddPoint(line, context, x, y).Write(context, "m");
}

void WritePsLineTo(DrawingContext* context, float x, float y) {
    PsLine line;
    AddPoint(line, context, x, y).Write(context, "l");
}

void WritePsCurveTo(DrawingContext* context, float x1, float y1, float x2, float y2, float x3,
                    float y3) {
    PsLine line;
    AddPoint(line, context, x1, y1);
    AddPoint(line, context, x2, y2);
    AddPoint(line, context, x3, y3).Write(context, "c");
}

void WritePsArrow(DrawingContext* context, float x0, float y0, float* x1, float* y1) {
    const GraphicsState& s = context->state;
    const float dx = *x1 - x0, dy = *y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    int a = length > 0.0f && std::isfinite(length) ? AngleOfCosine(std::fabs(dx) / length) : 0;
    if (*x1 <= x0)
        a = *y1 >= y0 ? a : 360 - a;
    else
        a = *y1 > y0 ? 180 - a : 180 + a;
    // The head is sized in points like the line width; the state's scale reaches it through
    // the mapping of its corners, as it does on the screen.
    const float width = static_cast<float>(s.attributes.lineWidth);
    const float b = (2.0f * width + 4.0f) / (s.deviceScaleX != 0.0f ? s.deviceScaleX : 1.0f);
    const float tipX = *x1, tipY = *y1;
    *x1 += 4.0f * b * Cosine(a);
    *y1 -= 4.0f * b * Sine(a);
    const float p1x = *x1 - b * Cosine(a - 90), p1y = *y1 + b * Sine(a - 90);
    const float p2x = *x1 - b * Cosine(a + 90), p2y = *y1 + b * Sine(a + 90);

    const std::uint16_t style = s.attributes.lineStyle;
    WriteWidthLine(context, 1.0f);
    WritePsDash(context, 0);
    WritePsLine(context, "n");
    WritePsMoveTo(context, p1x, p1y);
    WritePsLineTo(context, p2x, p2y);
    WritePsLineTo(context, tipX, tipY);
    WritePsLineTo(context, p1x, p1y);
    WritePsColor(context, context->state.attributes.fillColor);
    WritePsLine(context, "f");
    WritePsColor(context, context->state.attributes.penColor);
    WritePsLine(context, "s");
    const float last = GetPsLastWidth();
    WriteWidthLine(context, last == 0.0f ? kZeroWidth : last);
    WritePsDash(context, style);
}

void WritePsCircle(DrawingContext* context, QekRunState* run) {
    constexpr float k = 0.55f;
    const std::int64_t n = RepeatCount(run->argX[2]);
    for (std::int64_t i = 0; i <= n && context->status == 0; ++i) {
        const float cx = Arg(run->argX[0]), cy = Arg(run->argY[0]);
        const float rx = Arg(run->argX[1]), ry = Arg(run->argY[1]);
        WritePsLine(context, "n");
        WritePsMoveTo(context, cx + rx, cy);
        WritePsCurveTo(context, cx + rx, cy - k * ry, cx + k * rx, cy - ry, cx, cy - ry);
        WritePsCurveTo(context, cx - k * rx, cy - ry, cx - rx, cy - k * ry, cx - rx, cy);
        WritePsCurveTo(context, cx - rx, cy + k * ry, cx - k * rx, cy + ry, cx, cy + ry);
        WritePsCurveTo(context, cx + k * rx, cy + ry, cx + rx, cy + k * ry, cx + rx, cy);
        WritePaint(context, false);
        if (n > 0) Advance(run);
    }
}

void WritePsPie(DrawingContext* context, QekRunState* run) {
    const float cx = Arg(run->argX[0]), cy = Arg(run->argY[0]);
    const float rx = Arg(run->argX[1]), ry = Arg(run->argY[1]);
    const int start = RoundToLong(Arg(run->argX[2]));
    // Beyond a full turn a wedge adds nothing but points.
    const int sweep = std::min(RoundToLong(Arg(run->argY[2])), 360);
    auto edge = [&](int angle) {
        WritePsLineTo(context, cx + Cosine(angle) * rx, cy + Sine(angle) * ry);
    };
    WritePsLine(context, "n");
    WritePsMoveTo(context, cx, cy);
    if (sweep < 0) {
        edge(start);
    } else {
        for (int step = 0; step < sweep; step += 3) edge(start + step);
        edge(start + sweep);
    }
    WritePsLineTo(context, cx, cy);
    WritePaint(context, false);
}

void WritePsRect(DrawingContext* context, QekRunState* run) {
    const std::int64_t n = RepeatCount(run->argX[2]);
    for (std::int64_t i = 0; i <= n && context->status == 0; ++i) {
        const float x0 = Arg(run->argX[0]), y0 = Arg(run->argY[0]);
        const float x1 = Arg(run->argX[1]), y1 = Arg(run->argY[1]);
        WritePsLine(context, "n");
        WritePsMoveTo(context, x0, y0);
        WritePsLineTo(context, x1, y0);
        WritePsLineTo(context, x1, y1);
        WritePsLineTo(context, x0, y1);
        WritePsLineTo(context, x0, y0);
        WritePaint(context, false);
        if (n > 0) Advance(run);
    }
}

void WritePsText(DrawingContext* context, QekRunState* run) {
    if (!GetHostHooks()->getFont) return; // no font system: the line is passed over
    LoadedFont* font = context->state.font;
    if (!font) {
        context->status = ErrorNullFont;
        return;
    }
    if (font->spec.kind == FontKindQof)
        WriteQofText(context, run, font);
    else
        WriteTrueTypeText(context, run, font->spec);
}

void WritePsCommand(DrawingContext* context, QekRunState* run) {
    if (!context || !run || context->status != 0) return;
    switch (run->opcode) {
    case QekResetState:
        WritePaint(context, true);
        return;
    case QekMoveTo:
        WritePsLine(context, "n");
        WritePsMoveTo(context, Arg(run->argX[0]), Arg(run->argY[0]));
        return;
    case QekCurve:
        WriteCurveStatement(context, run);
        return;
    case QekCurveTo:
        WritePsCurveTo(context, Arg(run->argX[0]), Arg(run->argY[0]), Arg(run->argX[1]),
                       Arg(run->argY[1]), Arg(run->argX[2]), Arg(run->argY[2]));
        return;
    case QekLine:
        WriteLineStatement(context, run);
        return;
    case QekLineTo:
        WritePsLineTo(context, Arg(run->argX[0]), Arg(run->argY[0]));
        return;
    case QekCirc:
        WritePsCircle(context, run);
        return;
    case QekPie:
        WritePsPie(context, run);
        return;
    case QekRect:
        WritePsRect(context, run);
        return;
    case QekPrint:
        WritePsText(context, run);
        return;
    case QekGxSet:
        WriteStatementColor(context);
        WritePsDash(context, context->state.attributes.lineStyle);
        WritePsWidth(context);
        return;
    case QekPaintstyle:
        WriteStatementColor(context);
        return;
    case QekLinestyle:
        WritePsDash(context, context->state.attributes.lineStyle);
        return;
    case QekLinewidth:
        WritePsWidth(context);
        return;
    default:
        return;
    }
}
