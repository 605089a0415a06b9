// The Text tool: typed text at the press, drawn as it is typed in the default font, with an
// I-shaped caret; one line becomes a Print object, several lines a text block.
#include "base/numbers.h"
#include "editor/drawing_tools.h"
#include "editor/new_objects.h"
#include "editor/pointer_events.h"
#include "editor/rubber_bands.h"
#include "editor/tool_support.h"
#include "engine/app_settings.h"
#include "engine/drawing_document.h"
#include "engine/font_cache.h"
#include "engine/font_metrics.h"
#include "engine/graphics_kernel.h"
#include "engine/loaded_font.h"
#include "engine/palette.h"
#include "engine/text_drawing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The text buffer, and what a typed line may hold so that it still fits one Print line.
constexpr size_t kTextBuffer = 8192;
// The three bytes left free are a line break and the terminator, so a text of 8189 characters can
// still take one Enter: 8189 + 2 + 1 = 8192.
constexpr size_t kTypedCharacters = kTextBuffer - 3;
constexpr size_t kTypedLineLength = 250;

// The default font with its size, style and colours; null when it cannot be loaded.
LoadedFont* LoadDefaultFont(const FontSpec& spec) {
    LoadedFont* font = nullptr;
    if (spec.kind == FontKindQof) {
        char path[260], folder[260] = "", name[260] = "";
        std::snprintf(path, sizeof path, "%s", spec.fileName);
        if (LocateFile(path, folder, name, GetSettings()->programFolder, "FONTS") != 0)
            return nullptr;
        font = GetFont(folder, name, 1);
    } else {
        font = GetFont(nullptr, spec.faceName, 1);
    }
    if (!font) return nullptr;
    // GetFont was asked by name only, so size, style and colours are put on the returned font
    // here. A size of 0 becomes 1, and one of 5000 becomes 1000.
    font->spec.size = std::clamp(spec.size, 1.0f, 1000.0f);
    font->spec.style = spec.style;
    font->spec.penColor = spec.penColor;
    font->spec.fillColor = spec.fillColor;
    font->spec.fill2Color = spec.fill2Color;
    return font;
}

struct Caret {
    float x;
    float y; // baseline
    float ascent;
    float descent;
    float serif;
};

// The I-beam in XOR: as tall as the font, with serifs as wide as an "X".
void DrawCaret(DrawingContext* context, const Caret& c) {
    // The caret's y is the baseline: with y 100, ascent 12 and descent 4 the stem runs from 88 to
    // 104.
    const int x = RoundToLong(c.x), top = RoundToLong(c.y - c.ascent),
              bottom = RoundToLong(c.y + c.descent);
    // At least one pixel to each side, so that the serifs do not vanish with a tiny font.
    const int half = std::max(1, RoundToLong(c.serif / 2.0f));
    DrawXorLine(context, x, top, x, bottom);
    DrawXorLine(context, x - half, top, x + half + 1, top);
    DrawXorLine(context, x - half, bottom, x + half + 1, bottom);
}

// Erasing draws the same glyph again in palette colour 0. The font's own colours are saved first
// and put back, since later characters are drawn with the same font. XOR mode is off for the
// glyph, and the rubber-band attributes are set again for the caret that follows.
void DrawCharacter(DrawingContext* context, LoadedFont* font, float x, float y, char c,
                   bool erase) {
    const char text[2] = {c, '\0'};
    const FontSpec colours = font->spec;
    if (erase)
        font->spec.penColor = font->spec.fillColor = font->spec.fill2Color = GetPaletteColor(0);
    SetXorMode(false);
    DrawString(context, font, x, y, text);
    font->spec = colours;
    SetRubberBandAttributes(false);
}

void RepaintCanvas() {
    if (HWND canvas = CanvasWindow())
        RedrawWindow(canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

} // namespace

int RunTextTool(DrawingContext* context) {
    AppSettings* s = GetSettings();
    LoadedFont* font = LoadDefaultFont(s->defaultFont);
    if (!font) return kGestureNothing;
    int px = 0, py = 0;
    GetPointerOnCanvas(&px, &py);
    // The start of the text is fixed here, clamped first and then snapped; px and py are
    // overwritten by each wait in the loop.
    int ox = px, oy = py;
    ClampToClipRect(&ox, &oy);
    SnapToGuides(&ox, &oy);
    RECT client{};
    GetClientRect(CanvasWindow(), &client);
    Caret caret{static_cast<float>(ox), static_cast<float>(oy), 0, 0, 0};
    GetFontAscentDescent(context, font, &caret.ascent, &caret.descent);
    caret.serif = GetCharAdvance(context, font, 'X');
    const float lineHeight = caret.ascent + caret.descent;
    SetRubberBandAttributes(false);

    std::string text;
    size_t lineLength = 0;
    float lineWidth = 0.0f, widest = 0.0f;
    bool cancelled = false, repaint = false;
    for (bool typing = true; typing;) {
        // The caret is drawn before the wait and drawn again at the same place after it, which in
        // XOR removes it. Nothing may move the caret between the two calls, or a stray I-beam
        // stays on the canvas.
        DrawCaret(context, caret);
        char typed = 0;
        const int event = WaitPointerEvent(&px, &py, &typed, kWaitCrosshair);
        DrawCaret(context, caret);
        if (event == 0 && typed != 0) {
            // There is no wrapping: at the right edge, or when the text or line is full,
            // characters are ignored until Backspace or Enter makes room.
            if (RoundToLong(caret.x) >= client.right - 1 || text.size() >= kTypedCharacters ||
                lineLength >= kTypedLineLength)
                continue;
            DrawCharacter(context, font, caret.x, caret.y, typed, false);
            const float advance = GetCharAdvance(context, font, static_cast<unsigned char>(typed));
            text += typed;
            ++lineLength;
            caret.x += advance;
            lineWidth += advance;
        } else if (event == kEventBackspace) {
            // Backspace works within the current line only; it stops at a line break, so ox is the
            // leftmost caret position.
            if (text.empty() || text.back() == '\n') continue;
            const char last = text.back();
            const float advance = GetCharAdvance(context, font, static_cast<unsigned char>(last));
            // The caret goes back first, so that the erasing glyph lands where the character was
            // drawn.
            caret.x -= advance;
            lineWidth -= advance;
            DrawCharacter(context, font, caret.x, caret.y, last, true);
            text.pop_back();
            --lineLength;
        } else if (event == kEventEnter) {
            // When the next baseline would lie below the client area, Enter finishes the text
            // instead and keeps it. With the baseline at 580, a line height of 20 and a client
            // bottom of 600, 600 > 599 ends the typing.
            if (caret.y + lineHeight > static_cast<float>(client.bottom - 1)) break;
            // The break needs its two bytes and the terminator.
            if (text.size() + 3 > kTextBuffer) {
                MessageBeep(0);
                continue;
            }
            // The width must be taken into the maximum before it is reset for the new line.
            widest = std::max(widest, lineWidth);
            text += "\r\n";
            caret.x = static_cast<float>(ox);
            caret.y += lineHeight;
            lineLength = 0;
            lineWidth = 0.0f;
        } else if (event == kEventEscape || event == kEventRightButton) {
            // Escape drops the text, while the right button keeps it; both repaint the canvas.
            cancelled = event == kEventEscape;
            repaint = true;
            typing = false;
        } else if (event != kEventShift && event != 0) {
            // Other events end the typing and keep the text; Shift, and event 0 without a
            // character, just wait again.
            typing = false;
        }
    }
    // The last line has no Enter after it, so its width is counted here.
    widest = std::max(widest, lineWidth);
    if (repaint) RepaintCanvas();
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    int result = kGestureCancelled;
    if (!cancelled && !text.empty()) {
        // Trailing breaks are already gone, so each break found separates two lines: "a\r\nb" has
        // one break and gives 2.
        int lines = 1;
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
            ++lines;
        if (lines == 1) {
            const POINT origin{ox, oy};
            result = AppendToolObject(NewText, &origin, 1, text.c_str());
        } else {
            const int top = oy - RoundToLong(caret.ascent);
            const POINT corners[2] = {
                {ox, top},
                {ox + RoundToLong(widest) + 1,
                 top + RoundToLong(lineHeight * static_cast<float>(lines)) + 1}};
            result = AppendToolObject(NewText, corners, 2, text.c_str());
        }
    }
    // Once the font is loaded, each way out of the loop passes here, so the font is released after
    // a cancel too.
    ReleaseFont(&font);
    return result;
}
