/*
 * Turns a command record into one line of QEK text. FormatQekCommand first widens the integer
 * arguments when asked, lets Compose pick the form by opcode, and copies the result into the
 * record only if it fits; AppendQekCommand then adds that line to the end of the drawing. Compose
 * gets its coordinates from a Writer, which converts device or dpi units to drawing units and
 * prints with the precision of the context. Decimal numbers pass through FormatQekNumber, while
 * integer fields are cut to 16 bits or written whole.
 */
#include "engine/qek_command_writer.h"

#include "base/line_list.h"
#include "base/numbers.h"
#include "engine/coordinate_transforms.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/font_description.h"
#include "engine/qek_command_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Room for any form before the length check; longer results are refused, never cut.
constexpr std::size_t kScratchLength = 1024;

struct Pair {
    double x;
    double y;
};

// Cuts toward zero and keeps the low 16 bits, so 40000 becomes -25536 instead of stopping at
// 32767. The clamp comes first because casting a double outside the 32-bit range is undefined; NaN
// gives 0.
std::int16_t Short(double value) {
    if (!(value == value)) return 0;
    const double t = std::clamp(value, -2147483648.0, 2147483647.0);
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(static_cast<std::int32_t>(t) & 0xFFFF));
}

// The bound 9.0e18 lies just under the limit of a long long (about 9.22e18), which keeps the cast
// defined. 32-bit colour values pass through unchanged.
long long Whole(double value) {
    if (!(value == value)) return 0;
    return static_cast<long long>(std::clamp(value, -9.0e18, 9.0e18));
}

// Borrows both pointers for the length of one Compose call. The constructor reads the precision
// from the context, so the context must not be null; FormatQekCommand checks that beforehand.
class Writer {
public:
    Writer(const DrawingContext* context, const QekCommand* command)
        : context_(context), command_(command), precision_(context->state.precision) {}

    // The point Pi (or its copy converted from device units as the flags ask).
    Pair Point(int i, bool convert = true) const {
        Pair p{command_->numbers[2 * i], command_->numbers[2 * i + 1]};
        if (!convert) return p;
        float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
        // Device units win when both unit flags are set.
        if (command_->flags & kQekDevicePoints) {
            DeviceToWorld(&context_->state, &x, &y);
        } else if (command_->flags & kQekDpiPoints) {
            // A zeroed state that holds only a scale and a mirror stands in for the real one, so
            // the drawing's own transform has no part in a dpi conversion. 300 dpi gives a factor
            // of 1000 / 300 = 3.33; a dpi of zero or less gives 1.
            GraphicsState temporary{};
            const float scale = command_->dpi > 0 ? 1000.0f / command_->dpi : 1.0f;
            temporary.deviceScaleX = temporary.deviceScaleY = scale;
            temporary.scaleX = temporary.scaleY = 1.0f;
            temporary.aspect = 1.0f;
            temporary.mirror = command_->flip ? 2 : 0;
            MapPointThroughState(&temporary, &x, &y);
        } else {
            // Without a unit flag the original doubles are returned, not the float copies: a float
            // holds 24 significant bits and would turn 16777217 into 16777216.
            return p;
        }
        return Pair{x, y};
    }

    // The size of a Circ or Pie (P1) in drawing units.
    Pair Radii() const {
        // Taken unconverted, because a size is only divided by the scales and must not be shifted
        // by an origin as a point is.
        Pair p = Point(1, false);
        if (!(command_->flags & kQekDevicePoints)) return p;
        const GraphicsState& s = context_->state;
        float x = static_cast<float>(p.x / (s.deviceScaleX * s.scaleX));
        float y = static_cast<float>(p.y / (s.deviceScaleY * s.scaleY));
        // When the output has no decimals, the size is rounded before the grid snap, so the snap
        // starts from whole units.
        if (precision_ == 0) {
            x = RoundFloat(x);
            y = RoundFloat(y);
        }
        SnapToGrid(&x, &y);
        return Pair{x, y};
    }

    std::string Number(double value) const { return Number(value, precision_); }
    static std::string Number(double value, int decimals) {
        // The scaled value has at most 16 digits, so sign, point and terminator fit with room to
        // spare.
        char text[64];
        FormatQekNumber(text, sizeof text, value, decimals);
        return text;
    }
    std::string Text(Pair p) const { return Number(p.x) + "," + Number(p.y); }

private:
    const DrawingContext* context_;
    const QekCommand* command_;
    int precision_;
};

// The Scale factor: "1" close to one, otherwise six decimals.
std::string ScaleFactor(double value) {
    // Zero and negative factors become 0.01. For example 1.0005 is written as "1" and 1.25 as
    // "1.250000".
    value = std::clamp(value, 0.01, 100.0);
    if (value > 0.999 && value < 1.001) return "1";
    return Writer::Number(value, 6);
}

// The written form of the command, or false when the type has none.
bool Compose(const DrawingContext* context, const QekCommand* c, std::string& out) {
    const Writer w(context, c);
    const char* code = GetQekKeyword(c->type, 0);
    if (!code) return false;
    const std::string k = code;
    const double* p = c->numbers;
    // A null text is written as an empty pair of quotes.
    const std::string text = c->text ? c->text : "";
    switch (c->type) {
    case QekSaveState:
    case QekResetState:
    case QekChartStyle:
    case QekChartBlock:
    case QekTextStyle:
    case QekTextBlock:
    case QekEndBlock:
        out = k;
        return true;
    case QekBoundingBox:
    case QekClear:
        out = k + " " + w.Text(w.Point(0)) + "," + w.Text(w.Point(1));
        return true;
    case QekLine:
    case QekRect:
        // The repeat count is always written, so the line never takes one left by another.
        out = k + " " + w.Text(w.Point(0)) + "," + w.Text(w.Point(1)) + ",0";
        return true;
    case QekCirc:
        out = k + " " + w.Text(w.Point(0)) + "," + w.Text(w.Radii()) + ",0";
        return true;
    case QekFrame: {
        double width = p[0], height = p[1];
        // A frame size is scaled here and not through Point, for the same reason as in Radii. With
        // the dpi flag 600 units at 300 dpi give 2000.
        if (c->flags & kQekDevicePoints) {
            const GraphicsState& s = context->state;
            float x = static_cast<float>(width / (s.deviceScaleX * s.scaleX));
            float y = static_cast<float>(height / (s.deviceScaleY * s.scaleY));
            SnapToGrid(&x, &y);
            width = x;
            height = y;
        } else if ((c->flags & kQekDpiPoints) && c->dpi > 0) {
            width = width * 1000.0 / c->dpi;
            height = height * 1000.0 / c->dpi;
        }
        out = k + " " + w.Number(width) + "," + w.Number(height) + "," +
              std::to_string(Short(std::trunc(p[2])));
        return true;
    }
    case QekScale:
        out = (c->flags & kQekNeutralForm) ? k + " 1,1"
                                           : k + " " + ScaleFactor(p[0]) + "," + ScaleFactor(p[1]);
        return true;
    case QekTranslate: {
        if (c->flags & kQekNeutralForm) {
            out = k + " 0,0";
            return true;
        }
        Pair t = w.Point(0);
        // The limit applies to the converted offset, in drawing units.
        t.x = std::clamp(t.x, -1000000.0, 1000000.0);
        t.y = std::clamp(t.y, -1000000.0, 1000000.0);
        out = k + " " + w.Text(t);
        return true;
    }
    case QekMoveTo:
        out = k + " " + w.Text(w.Point(0));
        return true;
    // LineTo and CurveTo keep the point numbering of Line and Curve and merely leave out P0, so
    // their first written point is P1.
    case QekLineTo:
        out = k + " " + w.Text(w.Point(1));
        return true;
    case QekCurve:
    case QekTextPath:
        out = k + " " + w.Text(w.Point(0)) + "," + w.Text(w.Point(1)) + "," + w.Text(w.Point(2)) +
              "," + w.Text(w.Point(3));
        return true;
    case QekCurveTo:
        out = k + " " + w.Text(w.Point(1)) + "," + w.Text(w.Point(2)) + "," + w.Text(w.Point(3));
        return true;
    // The two values after the size follow P0 and P1 in the array, hence numbers 4 and 5. They
    // lose their fraction toward zero: 45.9 is written as 45.
    case QekPie:
        out = k + " " + w.Text(w.Point(0)) + "," + w.Text(w.Radii()) + "," +
              std::to_string(Short(std::trunc(p[4]))) + "," +
              std::to_string(Short(std::trunc(p[5])));
        return true;
    case QekFont: {
        char font[kScratchLength];
        FormatFontSpec(c->font, font, sizeof font, (k + " ").c_str());
        out = font;
        return true;
    }
    case QekPrint:
        out = (c->flags & kQekNeutralForm) ? k + " \"" + text + "\""
                                           : k + " " + w.Text(w.Point(0)) + ",\"" + text + "\"";
        return true;
    case QekGxSet: {
        // A first value above 2 takes 14 values in all, any other takes 8. Values 1 to 3 are
        // written whole because they may exceed 16 bits; the rest go through Short.
        const bool gradient = Short(p[0]) > 2;
        out = k + " " + std::to_string(Short(p[0]));
        for (int i = 1; i < (gradient ? 14 : 8); ++i)
            out += "," + (i <= 3 ? std::to_string(Whole(p[i])) : std::to_string(Short(p[i])));
        return true;
    }
    case QekPaintstyle:
    case QekLinestyle:
    case QekLinewidth:
    case QekBezier:
        out = k + " " + std::to_string(Short(p[0]));
        return true;
    case QekOlColor:
    case QekFiColor:
        out = k + " " + std::to_string(Whole(p[0]));
        return true;
    case QekChart:
    case QekCall:
    case QekImage:
        out = k + " \"" + text + "\"";
        return true;
    // Opcodes that have a keyword but no case above end here and are reported as having no written
    // form.
    default:
        return false;
    }
}

} // namespace

// Works on an integer count of the last decimal, so no floating-point formatting and no locale is
// involved. With one decimal 1.25 gives 13 units and "1.3", -1.25 gives -12 units and "-1.2", and
// -0.04 gives 0 units and "0.0" without a sign.
void FormatQekNumber(char* out, std::size_t size, double value, int decimals) {
    if (!out || size == 0) return;
    decimals = std::clamp(decimals, 0, 9);
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) scale *= 10.0;
    if (!(value == value)) value = 0.0;
    // 9.0e15 is below 2 to the power 53, so the double still holds the rounded integer exactly.
    const double scaled = std::clamp(std::floor(value * scale + 0.5), -9.0e15, 9.0e15);
    long long units = static_cast<long long>(scaled);
    const bool negative = units < 0;
    if (negative) units = -units;
    const long long whole = units / static_cast<long long>(scale);
    // The fraction is padded with zeros to the number of decimals: 1.05 with two decimals splits
    // into 1 and 5 and must print as "1.05", not "1.5".
    const long long fraction = units % static_cast<long long>(scale);
    if (decimals == 0)
        std::snprintf(out, size, "%s%lld", negative ? "-" : "", whole);
    else
        std::snprintf(out, size, "%s%lld.%0*lld", negative ? "-" : "", whole, decimals, fraction);
}

std::int16_t FormatQekCommand(DrawingContext* context, QekCommand* command) {
    if (!command) return ErrorUnknownCommand;
    command->line[0] = '\0';
    if (!context) return ErrorUnknownCommand;
    // Overwrites the first 16 numbers of the record on every call that has the flag; numbers 16 to
    // 23 keep their values.
    if (command->flags & kQekCopyIntegers)
        for (int i = 0; i < 16; ++i) command->numbers[i] = command->integers[i];
    std::string out;
    if (!Compose(context, command, out)) {
        ShowError("", ErrorUnknownCommand);
        return ErrorUnknownCommand;
    }
    // A text of exactly 255 characters passes, since the line has one more byte for the
    // terminator.
    if (out.size() > static_cast<std::size_t>(kQekLineLength)) {
        ShowError(out.substr(0, 64).c_str(), ErrorWrite);
        return ErrorWrite;
    }
    std::memcpy(command->line, out.c_str(), out.size() + 1);
    return 0;
}

std::int16_t AppendQekCommand(DrawingContext* context, QekCommand* command) {
    const std::int16_t result = FormatQekCommand(context, command);
    if (result != 0) return result;
    // Reached only after a successful format, which also proves that the context and the command
    // are not null.
    if (!InsertLine(&context->drawing, nullptr, command->line, 0, 1)) return ErrorOutOfMemory;
    return 0;
}
