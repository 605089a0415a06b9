// The QEK command writer: every QEK line the program generates is formatted here from a
// QekCommand record, in the exact text form the interpreter reads back.
#pragma once

#include <cstddef>
#include <cstdint>

struct DrawingContext;
struct FontSpec;

// Flags of a QekCommand.
inline constexpr std::uint16_t kQekCopyIntegers = 0x1;  // integers[] into numbers[] first
inline constexpr std::uint16_t kQekNeutralForm = 0x4;   // "SC 1,1", "TR 0,0", a Print's text only
inline constexpr std::uint16_t kQekDevicePoints = 0x10; // points in the context's device units
inline constexpr std::uint16_t kQekDpiPoints = 0x40;    // points in units of 1/dpi inch

// The longest QEK line.
inline constexpr int kQekLineLength = 255;

struct QekCommand {
    std::int16_t type; // QekOpcode
    std::uint16_t flags;
    std::int16_t dpi;  // the resolution of kQekDpiPoints
    std::int16_t flip; // non-zero: y runs downwards in kQekDpiPoints units
    std::int32_t integers[16];
    // Point P0 = (numbers[0], numbers[1]) ... P3 = (numbers[6], numbers[7]). Doubles, so that
    // colour words and every other 32-bit integer reach the text unchanged.
    double numbers[24];
    const char* text;     // Print, Chart, Call, Image
    const FontSpec* font; // Font
    char line[kQekLineLength + 1];
};

// Formats the command into command->line. 0; 35 after showing the error for a type with no
// written form; 5 after showing the error when the line would not fit a QEK line (nothing is
// cut). The line is left empty on failure.
std::int16_t FormatQekCommand(DrawingContext* context, QekCommand* command);
// Formats the line and appends it after the last line of the context's drawing: 0, the
// formatting error, or 9 when no line could be allocated.
std::int16_t AppendQekCommand(DrawingContext* context, QekCommand* command);

// A number with the given decimals, rounded as floor(x + 0.5) at the last decimal (never "-0"),
// with '.' whatever the locale. Every writer of QEK numbers uses it.
void FormatQekNumber(char* out, std::size_t size, double value, int decimals);
