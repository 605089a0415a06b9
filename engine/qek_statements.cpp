/*
 * Carries out parsed statements in two stages. ApplyQekStatement changes the drawing state under
 * the apply flag and passes attributes and fonts on to the kernel and the font system under the
 * execute flag. ExecuteQekPrimitive does the drawing: it hands the line to the PostScript hook or,
 * for device output, maps the world coordinates in the run's slots through the context's state and
 * calls the kernel. Both expect ParseQekLine to have filled the run record, and a drawing
 * statement sees whatever state the earlier statements left. Failures of drawing statements are
 * reported through the context's status.
 */
#include "engine/qek_statements.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "engine/app_settings.h"
#include "engine/coordinate_transforms.h"
#include "engine/drawing_context.h"
#include "engine/drawing_document.h"
#include "engine/error_messages.h"
#include "engine/font_hooks.h"
#include "engine/graphics_kernel.h"
#include "engine/host_hooks.h"
#include "engine/qek_command_table.h"
#include "engine/qek_run_state.h"
#include "engine/render_entries.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Keeps the low 16 bits and reads them as a signed number, so 65535 becomes -1.
std::int16_t Low16(std::int64_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

// The value wraps to 16 bits before it is limited. For the range 0 to 1000, 5000 gives 1000, 65546
// wraps to 10, and 40000 wraps to -25536 and gives 0.
int Clamp16(std::int64_t value, int low, int high) {
    return std::max(low, std::min(static_cast<int>(Low16(value)), high));
}

// A whole-number argument as atol left it (the slot holds it exactly).
std::int64_t Whole(double value) {
    // NaN is the one value that differs from itself. It and the huge values are caught first
    // because converting a double that does not fit the integer type is undefined.
    if (!(value == value)) return 0;
    if (value > 9.0e18) return INT64_MAX;
    if (value < -9.0e18) return INT64_MIN;
    return static_cast<std::int64_t>(value);
}

// A repeat count: truncated, bounded to 32 bits.
std::int64_t RepeatCount(double value) {
    // The drawing loops run from 0 through the count, so 0 draws once, 3 draws four times and
    // anything negative ends up as -1 and draws nothing. The 64-bit type lets the loop counter
    // pass INT32_MAX without overflowing.
    return std::clamp<std::int64_t>(Whole(value), -1, INT32_MAX);
}

POINT Map(const DrawingContext* context, double x, double y) {
    LONG dx = 0, dy = 0;
    WorldToDevice(&context->state, static_cast<float>(x), static_cast<float>(y), &dx, &dy);
    return POINT{dx, dy};
}

// Brings the state's current point up to date after drawing. SetGxAttributes is given this whole
// attribute record, so without the copy it would be handed an outdated point.
void SetCurrentPoint(DrawingContext* context) {
    const GxAttributes* kernel = GetGxAttributes();
    context->state.attributes.currentX = kernel->currentX;
    context->state.attributes.currentY = kernel->currentY;
}

// Arrowheads are sized in points, like the line width: the state's scale at the device's
// resolution, so an arrow keeps its size on the page at every dpi.
float ArrowScale(const GraphicsState& s, float scale) {
    return scale * static_cast<float>(s.dpi) / 72.0f;
}

void DrawArrow(DrawingContext* context, POINT from, POINT* to) {
    const GraphicsState& s = context->state;
    // DrawArrowhead gets the end point by address and the result is copied back, so the caller
    // must draw its line or curve to the point returned here and not to the one it mapped.
    int x = to->x, y = to->y;
    DrawArrowhead(context, from.x, from.y, &x, &y, s.attributes.lineStyle, s.attributes.lineWidth,
                  ArrowScale(s, s.scaleX), ArrowScale(s, s.scaleY));
    to->x = x;
    to->y = y;
}

// Steps the first two points by their increments for the next repeat. The third point stays as it
// is, because its x holds the repeat count. This changes the parsed arguments in the run record.
void Advance(QekRunState* run) {
    for (int i = 0; i < 2; ++i) {
        run->argX[i] += run->incX[i];
        run->argY[i] += run->incY[i];
    }
}

// Draws the line once plus the repeat count in argX[2]. Arguments "10/5,20,30/5,20,2" give three
// lines that start at x 10, 15 and 20 and end at x 30, 35 and 40, all at y 20. Each repeat is
// mapped afresh from world coordinates, so device rounding does not add up over the repeats.
void DrawLineCommand(DrawingContext* context, QekRunState* run) {
    const std::int64_t n = RepeatCount(run->argX[2]);
    const bool arrows = (context->state.attributes.lineStyle & kLineStyleArrows) != 0;
    for (std::int64_t i = 0; i <= n; ++i) {
        const POINT a = Map(context, run->argX[0], run->argY[0]);
        POINT b = Map(context, run->argX[1], run->argY[1]);
        if (arrows) DrawArrow(context, a, &b);
        DrawLine(context, a.x, a.y, b.x, b.y);
        if (n > 0) Advance(run);
    }
    SetCurrentPoint(context);
}

void DrawCurveCommand(DrawingContext* context, QekRunState* run) {
    POINT p[4];
    for (int i = 0; i < 4; ++i) p[i] = Map(context, run->argX[i], run->argY[i]);
    // The arrow takes its direction from the last control point, and it must be drawn first
    // because it may change the end point that the curve then uses.
    if (context->state.attributes.lineStyle & kLineStyleArrows) DrawArrow(context, p[2], &p[3]);
    DrawCurve(context, p, context->state.attributes.bezier);
    SetCurrentPoint(context);
}

void ClearCommand(DrawingContext* context, QekRunState* run) {
    // The fill takes only two opposite corners and cannot describe a turned box, so the statement
    // does nothing in a rotated state.
    if (context->state.rotation != 0) return;
    const GxAttributes& a = context->state.attributes;
    const COLORREF white = RGB(255, 255, 255);
    // The parser zeroes these slots on each line, so a statement without arguments arrives here as
    // well and whitens the clip rectangle, up to one unit short of its right and bottom edges.
    if (run->argX[0] == 0 && run->argY[0] == 0 && run->argX[1] == 0 && run->argY[1] == 0) {
        FillSolidRect(context, a.clipLeft, a.clipTop, a.clipRight - 1, a.clipBottom - 1, white);
        return;
    }
    const POINT p = Map(context, run->argX[0], run->argY[0]);
    const POINT q = Map(context, run->argX[1], run->argY[1]);
    FillSolidRect(context, p.x, p.y, q.x, q.y, white);
}

// The Font statement with the execute flag: the described font becomes current.
std::int16_t MakeFontCurrent(DrawingContext* context, const FontSpec& spec) {
    HostHooks* hooks = GetHostHooks();
    FontHooks* fonts = GetFontHooks();
    if (!hooks->getFont) return 0; // no font system: the line is passed over
    char folder[260] = "";
    char name[260] = "";
    const char* wanted = spec.kind == FontKindQof ? spec.fileName : spec.faceName;
    if (spec.kind == FontKindQof) {
        char path[260];
        CopyString(path, spec.fileName, 259);
        // A font file that cannot be located ends the statement before the old font is released,
        // so that font stays current. A load that fails further down leaves the context without
        // one.
        if (LocateFile(path, folder, name, GetSettings()->programFolder, "FONTS") != 0) {
            context->status = ErrorIllegalFont;
            return ErrorIllegalFont;
        }
    }
    LoadedFont* current = context->state.font;
    FontSpec* own = current && fonts->getFontSpec ? fonts->getFontSpec(current) : nullptr;
    // The loaded font is reused when its kind and its file or face name, ignoring case, match the
    // request. Without a getFontSpec hook there is nothing to compare, so the font is loaded again
    // each time.
    const bool same =
        own && (own->kind == FontKindQof) == (spec.kind == FontKindQof) &&
        lstrcmpiA(spec.kind == FontKindQof ? own->fileName : own->faceName, wanted) == 0;
    if (!same) {
        // The old font goes before the new one is asked for, so a failed load leaves no font
        // behind for the end of the run to release a second time.
        ReleaseCurrentFont(context);
        LoadedFont* font = spec.kind == FontKindQof ? hooks->getFont(folder, name, 1)
                                                    : hooks->getFont(nullptr, wanted, 1);
        if (!font) {
            context->status = ErrorIllegalFont;
            return ErrorIllegalFont;
        }
        SetCurrentFont(context, font);
        // The description must be fetched again, since own still refers to the font that was just
        // released.
        own = fonts->getFontSpec ? fonts->getFontSpec(font) : nullptr;
    }
    if (own) {
        // The font keeps its own file or face; it takes the statement's size, style and colours.
        own->size = std::clamp(spec.size, 1.0f, 1000.0f);
        own->style = spec.style;
        own->penColor = spec.penColor;
        own->fillColor = spec.fillColor;
        own->fill2Color = spec.fill2Color;
    }
    return 0;
}

std::int16_t FontStatement(DrawingContext* context, QekRunState* run, int flags) {
    if (!(flags & (kRunApply | kRunExecute))) return 0;
    // The description starts after the first two characters of the line; the minimum keeps the
    // pointer inside a shorter line.
    const char* text = run->line + std::min<std::size_t>(2, std::strlen(run->line));
    FontSpec spec;
    ParseFontSpec(&spec, text);
    if (flags & kRunApply) context->state.fontSpec = spec;
    if (flags & kRunExecute) return MakeFontCurrent(context, spec);
    return 0;
}

} // namespace

// A window or world flag overrides the PostScript flags, so such a context is not treated as
// PostScript even when both are set.
bool IsPostScriptOutput(const DrawingContext* context) {
    return (context->outputKind &
            (kOutputIllustrator | kOutputPostScript | kOutputPostScriptLike)) != 0 &&
           (context->outputKind & (kOutputWindow | kOutputPlainWindow | kOutputWorld)) == 0;
}

// The order of the tests decides mixed kinds: a window wins over everything, world output comes
// next, and a printer that also carries a PostScript flag is left to the PostScript path. A
// context with only the world flag is neither kind, so primitives draw nothing there.
bool IsDeviceOutput(const DrawingContext* context) {
    const std::uint16_t kind = context->outputKind;
    if (kind & (kOutputWindow | kOutputPlainWindow)) return true;
    if (kind & kOutputWorld) return false;
    if (IsPostScriptOutput(context)) return false;
    return (kind & (kOutputPrinter | kOutputMetafile)) != 0;
}

// Stores one attribute in the state under the apply flag and passes it on under the execute flag.
// With execute alone the kernel receives the attributes already in the state, not value, though
// the font colours below do take value. Pass push as false when setting several attributes in a
// row and push them once at the end.
void SetGxAttribute(DrawingContext* context, int flags, std::int64_t value, int index, bool push) {
    if (!context) return;
    GxAttributes& a = context->state.attributes;
    if (flags & kRunApply) {
        switch (index) {
        case GxRenderType:
            a.renderType = static_cast<std::int16_t>(Clamp16(value, 0, 6));
            break;
        case GxPenColor:
            a.penColor = static_cast<CmykColor>(value);
            break;
        case GxFillColor:
            a.fillColor = static_cast<CmykColor>(value);
            break;
        case GxFill2Color:
            a.fill2Color = static_cast<CmykColor>(value);
            break;
        case GxLineStyle: {
            const std::uint16_t style = static_cast<std::uint16_t>(value & 0xFFFF);
            // The high byte holds flags and is kept; only the style number in the low byte is
            // limited to 11. For example 0x010F becomes 0x010B.
            a.lineStyle = static_cast<std::uint16_t>((style & 0xFF00) | std::min(style & 0xFF, 11));
            break;
        }
        case GxLineWidth:
            a.lineWidth = static_cast<std::int16_t>(Clamp16(value, 0, 12));
            break;
        case GxBezier:
            a.bezier = static_cast<std::int16_t>(Clamp16(value, 0, 3));
            break;
        case GxFillMode:
            a.fillMode = static_cast<std::int16_t>(Clamp16(value, 0, 1));
            break;
        case GxGradientType:
            a.gradientType = static_cast<std::int16_t>(Clamp16(value, 0, 2));
            break;
        case GxGradientSteps:
            a.gradientSteps = static_cast<std::int16_t>(Clamp16(value, 0, 1000));
            break;
        case GxGradientXOffset:
            a.gradientXOffset = static_cast<std::int16_t>(Clamp16(value, -100, 100));
            break;
        case GxGradientYOffset:
            a.gradientYOffset = static_cast<std::int16_t>(Clamp16(value, -100, 100));
            break;
        case GxGradientAngle:
            a.gradientAngle = static_cast<std::int16_t>(Clamp16(value, 0, 360));
            break;
        case GxGradientParameter:
            a.gradientParameter = static_cast<std::int16_t>(Clamp16(value, 0, 100));
            break;
        default:
            // An unknown index under the apply flag leaves the function at once, so neither the
            // font nor the kernel is touched.
            return;
        }
    }
    if (!(flags & kRunExecute)) return;
    // The loaded font carries its own pen and fill colours, so a colour statement has to change
    // them too or the font would keep the colours of its last Font statement. The second fill
    // colour is not passed on.
    if ((index == GxPenColor || index == GxFillColor) && context->state.font &&
        GetFontHooks()->getFontSpec) {
        if (FontSpec* own = GetFontHooks()->getFontSpec(context->state.font)) {
            if (index == GxPenColor)
                own->penColor = static_cast<CmykColor>(value);
            else
                own->fillColor = static_cast<CmykColor>(value);
        }
    }
    if (push) SetGxAttributes(&a);
}

// Handles the statements that change state; any other opcode falls through to 0, drawing
// statements included. The flags are independent: geometry changes need the apply flag, while
// attributes and fonts look at both. Only the Font statement can return something other than 0.
std::int16_t ApplyQekStatement(DrawingContext* context, QekRunState* run, int flags) {
    const bool apply = (flags & kRunApply) != 0;
    const bool execute = (flags & kRunExecute) != 0;
    switch (run->opcode) {
    case QekBoundingBox:
    case QekBRect: {
        // A box fits the object into the frame just set; a file's own ";BRect=" first line
        // fits the called or placed file into the current frame.
        const bool afterFrame = run->parsedOpcode == QekFrame && run->blockDepth != 0;
        // A null node marks a file run. In a list run a ";BRect=" first line therefore changes
        // nothing.
        const bool fileHeader =
            run->opcode == QekBRect && run->node == nullptr && run->lineNumber == 1;
        if (apply && (afterFrame || fileHeader))
            ApplyBoundingBox(context, static_cast<float>(run->argX[0]),
                             static_cast<float>(run->argY[0]), static_cast<float>(run->argX[1]),
                             static_cast<float>(run->argY[1]));
        return 0;
    }
    case QekFrame:
        if (apply)
            ApplyFrame(context, static_cast<float>(run->argX[0]), static_cast<float>(run->argY[0]),
                       run->stateDepth, execute);
        return 0;
    case QekScale:
        if (apply)
            ApplyScale(context, static_cast<float>(run->argX[0]), static_cast<float>(run->argY[0]));
        return 0;
    case QekTranslate:
        if (apply)
            ApplyTranslate(context, static_cast<float>(run->argX[0]),
                           static_cast<float>(run->argY[0]));
        return 0;
    case QekRotate:
        // The angle is bounded before it is narrowed to float, so a huge argument still reaches
        // ApplyRotate as a finite number of limited size.
        if (apply) ApplyRotate(context, static_cast<float>(std::clamp(run->argX[0], -1e6, 1e6)));
        return 0;
    case QekInvertX:
        if (apply) ToggleInvertX(context);
        return 0;
    case QekInvertY:
        if (apply) ToggleInvertY(context);
        return 0;
    case QekTextPath:
        if (apply) {
            // The points need a place of their own because parsing the Print line that follows
            // overwrites the argument slots.
            for (int i = 0; i < 4; ++i) {
                run->textPathX[i] = run->argX[i];
                run->textPathY[i] = run->argY[i];
            }
        }
        return 0;
    case QekGxSet: {
        for (int i = 0; i < GxAttributeCount; ++i) {
            // Attribute i is the i-th plain value of the line: 0 comes from argX[0], 1 from
            // argY[0] and 5 from argY[2]. The two arrays hold 16 values together, so
            // GxAttributeCount must not exceed 16.
            const double value = i % 2 == 0 ? run->argX[i / 2] : run->argY[i / 2];
            SetGxAttribute(context, flags, Whole(value), i, false);
        }
        // One push after the loop hands the kernel the complete set instead of a series of
        // half-changed ones.
        if (execute) SetGxAttributes(&context->state.attributes);
        return 0;
    }
    case QekPaintstyle:
        SetGxAttribute(context, flags, Whole(run->argX[0]), GxRenderType, true);
        return 0;
    case QekOlColor:
        SetGxAttribute(context, flags, Whole(run->argX[0]), GxPenColor, true);
        return 0;
    case QekFiColor:
        SetGxAttribute(context, flags, Whole(run->argX[0]), GxFillColor, true);
        return 0;
    case QekOlCmyk:
    case QekFiCmyk: {
        auto part = [](double v) {
            return static_cast<int>(std::clamp<std::int64_t>(Whole(v), 0, 100));
        };
        // Each part is limited to 0 to 100 on its own, so "120,0,-5,50" becomes 100, 0, 0, 50.
        const CmykColor color = MakeCmyk(part(run->argX[0]), part(run->argY[0]), part(run->argX[1]),
                                         part(run->argY[1]));
        SetGxAttribute(context, flags, color, run->opcode == QekOlCmyk ? GxPenColor : GxFillColor,
                       true);
        return 0;
    }
    case QekLinestyle:
        SetGxAttribute(context, flags, Whole(run->argX[0]), GxLineStyle, true);
        return 0;
    case QekLinewidth:
        SetGxAttribute(context, flags, Whole(run->argX[0]), GxLineWidth, true);
        return 0;
    case QekBezier:
        SetGxAttribute(context, flags, Whole(run->argX[0]), GxBezier, true);
        return 0;
    case QekFont:
        return FontStatement(context, run, flags);
    default:
        return 0;
    }
}

// Takes no run flags, so the caller must call it only for lines that are to be drawn. PostScript
// output passes every opcode to the hook, and without a hook the line is skipped. The To
// statements continue from the kernel's current point, so they depend on the order of the lines.
void ExecuteQekPrimitive(DrawingContext* context, QekRunState* run) {
    if (!context || !run) return;
    if (IsPostScriptOutput(context)) {
        if (GetHostHooks()->writePsCommand) GetHostHooks()->writePsCommand(context, run);
        return;
    }
    if (!IsDeviceOutput(context)) return;
    const int fineness = context->state.attributes.bezier;
    switch (run->opcode) {
    case QekMoveTo: {
        const POINT p = Map(context, run->argX[0], run->argY[0]);
        MoveTo(p.x, p.y);
        SetCurrentPoint(context);
        return;
    }
    case QekLineTo: {
        const POINT p = Map(context, run->argX[0], run->argY[0]);
        LineTo(p.x, p.y);
        SetCurrentPoint(context);
        return;
    }
    case QekCurveTo: {
        const POINT a = Map(context, run->argX[0], run->argY[0]);
        const POINT b = Map(context, run->argX[1], run->argY[1]);
        const POINT c = Map(context, run->argX[2], run->argY[2]);
        CurveTo(a.x, a.y, b.x, b.y, c.x, c.y, fineness);
        SetCurrentPoint(context);
        return;
    }
    case QekCurve:
        DrawCurveCommand(context, run);
        return;
    case QekLine:
        DrawLineCommand(context, run);
        return;
    case QekCirc:
        DrawCircCommand(context, run);
        return;
    case QekPie:
        DrawPieCommand(context, run);
        return;
    case QekRect:
        DrawRectCommand(context, run);
        return;
    case QekClear:
        ClearCommand(context, run);
        return;
    case QekPrint:
        PrintTextCommand(context, run);
        return;
    case QekImage:
        DrawImageCommand(context, run);
        return;
    default:
        return;
    }
}

// Maps the centre and one rim point per axis and measures the device distances, which brings the
// state's scaling and rotation into the radii and the tilt. The increments of the second point
// change the radii: "100/10,100,50/5,50,2" draws three ellipses with centres at x 100, 110 and 120
// and horizontal radii 50, 55 and 60.
void DrawCircCommand(DrawingContext* context, QekRunState* run) {
    const std::int64_t n = RepeatCount(run->argX[2]);
    for (std::int64_t i = 0; i <= n; ++i) {
        const POINT m = Map(context, run->argX[0], run->argY[0]);
        const POINT rx = Map(context, run->argX[0] + run->argX[1], run->argY[0]);
        const POINT ry = Map(context, run->argX[0], run->argY[0] + run->argY[1]);
        const int radiusX = RoundToLong(GetDistance(m.x, m.y, rx.x, rx.y));
        const int radiusY = RoundToLong(GetDistance(m.x, m.y, ry.x, ry.y));
        DrawEllipse(context, m.x, m.y, radiusX, radiusY, GetLineAngle(m.x, m.y, rx.x, rx.y));
        if (n > 0) Advance(run);
    }
}

void DrawPieCommand(DrawingContext* context, QekRunState* run) {
    const GraphicsState& s = context->state;
    const POINT c = Map(context, run->argX[0], run->argY[0]);
    // The radii come from the scale factors, not from mapped points. The third point holds the
    // start and sweep angles here, so a pie has no repeat count.
    const int rx = RoundToLong(s.deviceScaleX * s.scaleX * static_cast<float>(run->argX[1]));
    const int ry = RoundToLong(s.deviceScaleY * s.scaleY * static_cast<float>(run->argY[1]));
    // The state's rotation turns the wedge once, as the editor's marks of a pie assume.
    const int start = RoundToLong(static_cast<float>(run->argX[2])) + s.rotation;
    const int sweep = RoundToLong(static_cast<float>(run->argY[2]));
    // Adding the rotation can take the start past a full turn, for instance 300 + 90 = 390, hence
    // the normalizing. The sweep is a difference between angles and does not change with rotation.
    DrawPie(context, c.x, c.y, rx, ry, NormalizeAngle(start), sweep);
}

void DrawRectCommand(DrawingContext* context, QekRunState* run) {
    const std::int64_t n = RepeatCount(run->argX[2]);
    const int type = context->state.attributes.renderType;
    for (std::int64_t i = 0; i <= n; ++i) {
        const POINT a = Map(context, run->argX[0], run->argY[0]);
        const POINT b = Map(context, run->argX[1], run->argY[1]);
        if (context->state.rotation == 0) {
            DrawRect(context, a.x, a.y, b.x, b.y);
        } else {
            // Two corners describe only an upright box, so in a rotated state the other two are
            // mapped as well and the outline is drawn as a path back to its first corner.
            // RenderPath then paints it with the current render type.
            const POINT p = Map(context, run->argX[1], run->argY[0]);
            const POINT q = Map(context, run->argX[0], run->argY[1]);
            MoveTo(a.x, a.y);
            LineTo(p.x, p.y);
            LineTo(b.x, b.y);
            LineTo(q.x, q.y);
            LineTo(a.x, a.y);
            RenderPath(context, type, false);
        }
        if (n > 0) Advance(run);
    }
}

void PrintTextCommand(DrawingContext* context, QekRunState* run) {
    HostHooks* hooks = GetHostHooks();
    if (!hooks->printText) return; // no text drawing: the line is passed over
    LoadedFont* font = context->state.font;
    if (!font) {
        context->status = ErrorNullFont;
        return;
    }
    if (FontSpec* own = GetFontHooks()->getFontSpec ? GetFontHooks()->getFontSpec(font) : nullptr)
        own->size = std::clamp(own->size, 1.0f, 1000.0f);
    const POINT at = Map(context, run->argX[0], run->argY[0]);
    float path[8];
    const float* textPath = nullptr;
    // The stored path counts only when the line run just before was the TextPath statement. With
    // any other line between, textPath stays null although the points are still in the run record.
    if (run->previousOpcode == QekTextPath) {
        for (int i = 0; i < 4; ++i) {
            const POINT p = Map(context, run->textPathX[i], run->textPathY[i]);
            path[2 * i] = static_cast<float>(p.x);
            path[2 * i + 1] = static_cast<float>(p.y);
        }
        textPath = path;
    }
    const int result = hooks->printText(context, font, at.x, at.y, run->argText, textPath);
    // An error already in the status is kept, so the first failure is the one reported.
    if (result != 0 && context->status == 0) context->status = static_cast<std::int16_t>(result);
}

void DrawImageCommand(DrawingContext* context, QekRunState* run) {
    char path[260], folder[260], name[260];
    CopyString(path, run->fileName, 259);
    if (LocateFile(path, folder, name, GetSettings()->programFolder, "DRAWINGS") != 0) {
        context->status = ErrorImageNotFound;
        return;
    }
    // A frame too small to show the picture is passed over without an error.
    if (!FrameLargeEnough(context)) return;
    LONG left, top, right, bottom;
    GetFrameDeviceBox(context, &left, &top, &right, &bottom);
    // DrawFileInRect counts against the shared nesting limit, so a drawing that places itself ends
    // with an error status. The file's type is taken from the name that LocateFile filled in.
    const int result = DrawFileInRect(context->window, context->deviceContext, context->outputKind,
                                      left, top, right, bottom, nullptr, path,
                                      context->state.mirror, 0, nullptr, GetFileType(name));
    const std::int16_t status = PlacedPictureStatus(result, ErrorImageNotFound);
    if (status != 0 && context->status == 0) context->status = status;
}

// Gives the upright box around the four frame corners, which may be turned. Corners (10,0),
// (20,10), (10,20) and (0,10) give left 0, top 0, right 20 and bottom 20.
void GetFrameDeviceBox(const DrawingContext* context, LONG* left, LONG* top, LONG* right,
                       LONG* bottom) {
    LONG c[8];
    GetFrameCorners(context, c);
    *left = *right = c[0];
    *top = *bottom = c[1];
    for (int i = 1; i < 4; ++i) {
        *left = std::min(*left, c[2 * i]);
        *right = std::max(*right, c[2 * i]);
        *top = std::min(*top, c[2 * i + 1]);
        *bottom = std::max(*bottom, c[2 * i + 1]);
    }
}

bool FrameLargeEnough(const DrawingContext* context) {
    LONG c[8];
    GetFrameCorners(context, c);
    // The distances from the first corner to the second and to the third must both exceed 8 device
    // units; exactly 8 is too small.
    return GetDistance(c[0], c[1], c[2], c[3]) > 8.0f && GetDistance(c[0], c[1], c[4], c[5]) > 8.0f;
}

// Translates the result of placing a file into a context status. 0 and -2 pass unchanged, so a
// stop request inside the placed file also stops the drawing that placed it. 1 becomes the
// caller's own not-found error, -1 an illegal format, and other values are used as status codes as
// they are.
std::int16_t PlacedPictureStatus(int result, std::int16_t notFound) {
    if (result == 0 || result == -2) return static_cast<std::int16_t>(result);
    if (result == 1) return notFound;
    if (result == -1) return ErrorIllegalFileFormat;
    return static_cast<std::int16_t>(result);
}
