#include "engine/postscript_writer.h"

#include "base/numbers.h"
#include "engine/app_settings.h"
#include "engine/coordinate_transforms.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/font_hooks.h"
#include "engine/graphics_kernel.h"
#include "engine/postscript_export.h"
#include "engine/qek_command_table.h"
#include "engine/qek_run_state.h"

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
    float width = static_cast<float>(context->state.attributes.lineWidth);
    if (width == 0.0f) width = kZeroWidth;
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
    FontHooks* fonts = GetFontHooks();
    if (!fonts->getFontSpec) return; // no font system: the line is passed over
    LoadedFont* font = context->state.font;
    if (!font) {
        context->status = ErrorNullFont;
        return;
    }
    const FontSpec* spec = fonts->getFontSpec(font);
    // QOF fonts are written as their glyph outlines, which only the font system reads.
    if (!spec || spec->kind == FontKindQof) return;
    const float size = std::clamp(spec->size, 1.0f, 1000.0f);
    // The text takes the colour of its font, as on the screen.
    WritePsColor(context, spec->fillColor);
    // A PostScript name holds no blanks: "Times New Roman" becomes /TimesNewRoman there. The
    // Illustrator form keeps the words, which its reader joins again.
    std::string line = "/";
    for (const char* c = spec->faceName; *c; ++c)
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
    std::string text = "(";
    for (const char* c = run->argText; *c; ++c) {
        if (*c == '\\' || *c == '(' || *c == ')') text += '\\';
        text += *c;
    }
    text += ")t";
    WritePsLine(context, text.c_str());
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
