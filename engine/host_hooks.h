// Calls from the engine up into the layers above it (text drawing, text blocks, charts, the
// PostScript writer, the editor's view, pointer and cursor, the print job). The upper layers fill
// the table in at start-up. A hook left unset does nothing harmful: the statement that needs it
// is passed over, so a drawing holding such lines still runs all its other lines.
#pragma once

#include "base/line_list.h"
#include "platform/win32.h"

#include <cstdint>

struct DrawingContext;
struct LoadedFont;
struct QekRunState;
struct TextStyleSheet;

struct HostHooks {
    // The fonts: a QOF file (folder given, name with the QOF extension) or a face name; the
    // font comes back holding one reference (released through the font hooks), or null.
    LoadedFont* (*getFont)(char* folder, const char* name, int allowOneBlock);
    // Draws a Print text with the context's state (rotation, mirror) at the device point (x, y);
    // textPath, when not null, holds the four device points (x0, y0 ... x3, y3) of the Bezier
    // the text follows. Returns 0 or an error code for the context's status.
    int (*printText)(DrawingContext* context, LoadedFont* font, LONG x, LONG y, const char* text,
                     const float* textPath);
    // Lays out and draws a text block into the device rectangle; 0 or an error code.
    int (*drawTextBlock)(DrawingContext* context, const TextStyleSheet* sheet, LineList lines,
                         LONG left, LONG top, LONG right, LONG bottom, std::int16_t tagNumber);
    // Draws a chart: the style key lines from styleFirst up to (not including) styleEnd, the
    // data file (a full path, or "" for none) and the data lines from dataFirst up to dataEnd,
    // into the device rectangle. A null first line means no lines; a null end runs to the end
    // of that list. 0, 22 when the data file cannot be read as chart data, or the chart's code.
    int (*drawChartBlock)(DrawingContext* context, const TextLine* styleFirst,
                          const TextLine* styleEnd, const char* dataFile, const TextLine* dataFirst,
                          const TextLine* dataEnd, LONG left, LONG top, LONG right, LONG bottom);
    // PostScript and Illustrator output: the prolog (0 or an error code) and one statement.
    int (*writePsProlog)(DrawingContext* context);
    void (*writePsCommand)(DrawingContext* context, QekRunState* run);
    // The editor's view: the canvas page frame before a window render.
    void (*drawPageFrame)(DrawingContext* context);
    // The next pointer event of the canvas (x, y in and out, canvas pixels; the typed character
    // out); the editor's PointerEvent code.
    int (*waitPointerEvent)(int* x, int* y, char* character, int flags);
    // Cursor by the editor's cursor id (502 the wait cursor, 0 the normal one).
    HCURSOR (*setCursorById)(int id);
    // 1 when the running print job was cancelled.
    int (*isPrintAborted)();
    // A drawing line the engine rewrote (smart objects): newLine holds the text now, the same
    // node or a new one when the old one had to be replaced (oldLine is then gone). The editor's
    // selection follows it; non-zero when the line is the start of the selection.
    int (*lineReplaced)(TextLine* oldLine, TextLine* newLine);
};

HostHooks* GetHostHooks();

// Edit operation that puts the selection marks back on a freshly rendered canvas.
inline constexpr int kEditRestoreMarks = 26;
// Cursor ids.
inline constexpr int kCursorWait = 502;
inline constexpr int kCursorNormal = 0;
// PointerEvent codes the Prompt statement takes as cancelling.
inline constexpr int kPointerRightButton = 2;
inline constexpr int kPointerEscape = 8;

// Callers of the hooks that take the defaults when a hook is unset.
void HostSetCursor(int id);
int HostIsPrintAborted();
