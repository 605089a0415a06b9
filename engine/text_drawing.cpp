/*
 * Draws a string character by character, along a straight baseline or along a curve. DrawString
 * and PrintText fill a TextRun with position and scale factors and pass it to RenderTextRun, which
 * sets colours and device state and hands over to RunStraight or RunOnPath. Those two move the pen
 * and update the run before each character, and DrawCharacter then sends it to curve conversion,
 * glyph rendering or the system's text output. The run is working storage: its position, code and,
 * for some fonts, scale factors are overwritten, so it must be filled again before another use.
 */
#include "engine/text_drawing.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "engine/app_settings.h"
#include "engine/cmyk_color.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/font_metrics.h"
#include "engine/glyph_outline.h"
#include "engine/graphics_kernel.h"
#include "engine/loaded_font.h"
#include "engine/text_on_curve.h"
#include "engine/truetype_metrics.h"
#include "platform/win32.h"

#include <cstring>
#include <optional>

namespace {

// Angles are whole degrees looked up in a table of the settings; the angle is normalized first to
// serve as an index.
float Sine(int degrees) {
    return GetSettings()->sinTable[NormalizeAngle(degrees)];
}
float Cosine(int degrees) {
    return GetSettings()->cosTable[NormalizeAngle(degrees)];
}

// The system font a TrueType run draws with: height -h (the em), width -w, turned by the
// escapement.
HFONT CreateRunFont(const LoadedFont* font, int h, int w, int angle) {
    LOGFONTA lf{};
    // A negative height makes Windows match the em height and not the height of the character
    // cell.
    lf.lfHeight = -h;
    lf.lfWidth = -w;
    // Windows counts the escapement in tenths of a degree, so 45 degrees becomes 450.
    lf.lfEscapement = angle * 10;
    lf.lfWeight = (font->spec.style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (font->spec.style & FontStyleItalic) ? 1 : 0;
    lf.lfCharSet = GetFaceCharSet(font->spec.faceName);
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    CopyString(lf.lfFaceName, font->spec.faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// The font made for a TrueType run, selected while it lives.
class RunFont {
public:
    // Without a device context no font is made, and the destructor then has nothing to undo.
    RunFont(HDC dc, const LoadedFont* font, int h, int w, int angle) : dc_(dc) {
        if (!dc_) return;
        font_ = CreateRunFont(font, h, w, angle);
        if (font_) old_ = SelectObject(dc_, font_);
    }
    ~RunFont() {
        // The former font goes back first, since a GDI font must not be deleted while it is
        // selected.
        if (old_) SelectObject(dc_, old_);
        if (font_) DeleteObject(font_);
    }
    // A copy would delete the same font handle a second time.
    RunFont(const RunFont&) = delete;
    RunFont& operator=(const RunFont&) = delete;

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// Re-expresses the run's factors for a TrueType font and gives the pixel height H and the
// average width W of the font to create.
void TrueTypeRunSize(const DrawingContext* context, const LoadedFont* font, TextRun* run, int* h,
                     int* w) {
    const float em = static_cast<float>(font->unitsPerEm);
    // The em in pixels: 12 points at 300 dpi give 50.
    const float a = static_cast<float>(context->state.dpi) * font->spec.size / 72.0f;
    // The factors change from font units per pixel size to plain stretch factors. With an em of
    // 2048, a = 50 and a factor of 50/2048, the result is 1; at aspect 1 that gives h = 50, and an
    // average width of 1024 gives w = 25. As the run is changed in place, a second call on it
    // would scale it twice.
    run->scaleX = em / a * run->scaleX;
    run->scaleY = em / (context->state.aspect * a) * run->scaleY;
    *h = RoundToShort(a * run->scaleY);
    *w = RoundToShort(static_cast<float>(font->averageWidth) * static_cast<float>(*h) *
                      run->scaleX / (run->scaleY * em));
}

void DrawCharacter(DrawingContext* context, LoadedFont* font, TextRun* run, bool toCurves) {
    if (toCurves)
        GlyphToCurves(context, font, run);
    else if (font->spec.kind == FontKindQof)
        RenderGlyph(context, font, run);
    else
        DrawTrueTypeChar(context, run);
}

float RunStraight(DrawingContext* context, LoadedFont* font, TextRun* run, const char* text,
                  float scale, bool toCurves) {
    // Lives until the function returns, so one font serves all characters of the run; QOF fonts
    // leave it empty.
    std::optional<RunFont> runFont;
    if (font->spec.kind != FontKindQof) {
        int h = 0, w = 0;
        TrueTypeRunSize(context, font, run, &h, &w);
        runFont.emplace(context->deviceContext, font, h, w, run->angle);
        // TextOut places the top of the character cell: the start moves up from the baseline.
        const float em = static_cast<float>(font->unitsPerEm);
        const int ascent =
            RoundToShort((em - static_cast<float>(font->extraGuide)) / em * static_cast<float>(h));
        // The shift is perpendicular to the baseline: at 0 degrees it goes straight up, at 90
        // degrees to the left.
        run->x -= RoundToLong(Sine(run->angle) * static_cast<float>(ascent));
        run->y -= RoundToLong(Cosine(run->angle) * static_cast<float>(ascent));
    }
    const float c = Cosine(run->angle), s = Sine(run->angle);
    const bool mirrored = (run->mirror & 1) != 0;
    // The exact pen is kept as a float and rounded afresh for each character, so rounding errors
    // do not add up: three advances of 10.4 lead to 31.2, not to 30.
    float px = static_cast<float>(run->x), py = static_cast<float>(run->y);
    float total = 0.0f;
    for (const char* p = text; *p; ++p) {
        run->x = RoundToLong(px);
        if (run->angle != 0) run->y = RoundToLong(py);
        run->code = static_cast<unsigned char>(*p);
        DrawCharacter(context, font, run, toCurves);
        const float a = GetCharAdvance(context, font, run->code) * scale;
        if (run->angle == 0) {
            px += mirrored ? -a : a;
        } else if (mirrored) {
            px -= c * a;
            py += s * a;
        } else {
            px += c * a;
            // Device y grows downwards while angles turn counter-clockwise, hence the minus; a
            // mirrored run moves the opposite way.
            py -= s * a;
        }
        // The total grows by the plain advance, whatever the direction of the pen.
        total += a;
    }
    return total;
}

float RunOnPath(DrawingContext* context, LoadedFont* font, TextRun* run, const char* text,
                float scale, TextPath* path, bool toCurves) {
    path->fineness = 0;
    InitCurveStepper(path);
    const float width = GetStringWidth(context, font, text);
    // A copy is stepped to the end to learn the length of the curve, while path itself stays at
    // its start for the drawing below.
    TextPath end = *path;
    while (StepCurve(&end) == 0) {
    }
    // Text 200 wide on a curve 300 long gives 1.5, so an advance of 20 becomes 30. Text without
    // width keeps a ratio of 1 and avoids a division by zero.
    const float ratio = width != 0.0f ? end.arcLength / width : 1.0f;
    // Has to precede TrueTypeRunSize, which derives the font's width from this factor.
    run->scaleX = ratio / scale * run->scaleX;
    const bool trueType = font->spec.kind != FontKindQof;
    int h = 0, w = 0;
    if (trueType) TrueTypeRunSize(context, font, run, &h, &w);

    float penX = path->points[0], penY = path->points[1];
    float distance = 0.0f, total = 0.0f;
    for (const char* p = text; *p; ++p) {
        run->angle = path->tangent;
        run->x = RoundToLong(penX);
        run->y = RoundToLong(penY);
        run->code = static_cast<unsigned char>(*p);
        {
            // The angle changes from character to character, so each gets its own font, released
            // at the end of this block.
            std::optional<RunFont> runFont;
            if (trueType) {
                // The cell's top lies h away from the path, across it.
                run->x -= RoundToLong(Sine(run->angle) * static_cast<float>(h));
                run->y -= RoundToLong(Cosine(run->angle) * static_cast<float>(h));
                runFont.emplace(context->deviceContext, font, h, w, run->angle);
            }
            DrawCharacter(context, font, run, toCurves);
        }
        const float a = GetCharAdvance(context, font, run->code) * ratio;
        if (a == 0.0f) continue;
        distance += a;
        total += a;
        // Steps the curve until the advance is used up. The overshoot stays in distance as a value
        // of zero or less: an advance of 10 with steps of 4 takes three steps and leaves -2.
        while (distance > 0.0f) {
            if (StepCurve(path) != 0) return total; // the curve ends before the text
            distance -= path->stepLength;
        }
        // Moves back by the overshoot along the tangent. The remainder is also carried into the
        // next advance, so the spacing does not drift.
        penX = path->curX + Cosine(path->tangent) * distance;
        penY = path->curY - Sine(path->tangent) * distance;
    }
    return total;
}

} // namespace

float RenderTextRun(DrawingContext* context, LoadedFont* font, TextRun* run, const char* text,
                    float scale, TextPath* path) {
    if (!context || !font || !run || !text || !text[0]) return 0.0f;
    char copy[256];
    CopyString(copy, text, 255);
    HDC dc = context->deviceContext;
    if (dc) {
        // Saved because colour, background mode, raster operation and clip region are all changed
        // while drawing; RestoreDC brings them back.
        SaveDC(dc);
        SetBkMode(dc, TRANSPARENT);
    }
    // The marker must be read before it is replaced by 0, the finest flattening, which the
    // conversion then works with.
    const bool toCurves = run->flatness == kTextRunToCurves;
    if (toCurves) run->flatness = 0;
    const FontSpec& spec = font->spec;
    if (spec.kind == FontKindQof) {
        GxAttributes a{};
        a.renderType = RenderOutline;
        a.penColor = spec.penColor;
        a.fillColor = spec.fillColor;
        a.fill2Color = spec.fill2Color;
        if (spec.style & FontStyleOutlined) {
            const float points = spec.size / 72.0f * ((spec.style & FontStyleBold) ? 2.0f : 1.0f);
            // A size of 144 gives a width of 2, or 4 when bold; size 12 gives about 0.17, which
            // rounds to 0.
            a.lineWidth = RoundToShort(points);
        }
        SetGxAttributes(&a);
    } else if (dc) {
        SetTextColor(dc, CmykToColorRef(spec.fillColor));
    }
    const float total = HasTextPath(path)
                            ? RunOnPath(context, font, run, copy, scale, path, toCurves)
                            : RunStraight(context, font, run, copy, scale, toCurves);
    if (dc) {
        SetBkMode(dc, OPAQUE);
        RestoreDC(dc, -1);
    }
    return total;
}

void DrawTrueTypeChar(DrawingContext* context, TextRun* run) {
    if (!context || !run || !context->deviceContext) return;
    HDC dc = context->deviceContext;
    SetROP2(dc, GetKernelRop2());
    HRGN clip = nullptr;
    // Only window output is clipped here, to the rectangle in the kernel's attributes.
    if (context->outputKind & (kOutputWindow | kOutputPlainWindow)) {
        const GxAttributes* k = GetGxAttributes();
        clip = CreateRectRgn(k->clipLeft, k->clipTop, k->clipRight, k->clipBottom);
        if (clip) SelectClipRgn(dc, clip);
    }
    // DrawString and PrintText leave text null, so their runs arrive here one character at a time.
    if (run->text) {
        TextOutA(dc, run->x, run->y, run->text, static_cast<int>(std::strlen(run->text)));
    } else {
        const char c = static_cast<char>(run->code);
        TextOutA(dc, run->x, run->y, &c, 1);
    }
    // SelectClipRgn works with a copy, so the region can be deleted while the clipping stays in
    // force.
    if (clip) DeleteObject(clip);
}

float DrawString(DrawingContext* context, LoadedFont* font, float x, float y, const char* text) {
    if (!font || !text || !text[0]) return 0.0f;
    TextRun run{};
    run.x = RoundToLong(x);
    run.y = RoundToLong(y);
    run.scaleX = GetFontScaleX(context, font);
    run.scaleY = GetFontScaleY(context, font);
    const float size = font->spec.size;
    // Larger sizes get finer curves: 300 and up class 0, 150 class 2, below 100 class 3.
    run.flatness = size >= 300.0f ? 0 : (size >= 200.0f ? 1 : (size >= 100.0f ? 2 : 3));
    return RenderTextRun(context, font, &run, text, 1.0f, nullptr);
}

int PrintText(DrawingContext* context, LoadedFont* font, std::int32_t x, std::int32_t y,
              const char* text, const float* textPath) {
    // A missing font is reported before a missing context, which counts as success with nothing
    // drawn.
    if (!font) return ErrorNullFont;
    if (!context) return 0;
    TextRun run{};
    run.x = x;
    run.y = y;
    run.scaleX = GetFontScaleX(context, font);
    run.scaleY = GetFontScaleY(context, font);
    run.angle = context->state.rotation;
    run.mirror = static_cast<std::uint16_t>(context->state.mirror);
    run.flatness = 2;
    TextPath path{};
    // Stepping along the curve changes the path, so it works on a local copy and the caller's
    // points stay untouched.
    if (textPath) std::memcpy(path.points, textPath, sizeof path.points);
    RenderTextRun(context, font, &run, text, 1.0f, textPath ? &path : nullptr);
    return 0;
}
