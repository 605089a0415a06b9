// Text drawn with a loaded font on the device of a drawing context: along a straight baseline at
// any whole-degree angle, or following a text path, with QOF glyphs built by the engine and
// TrueType characters drawn by the system one at a time with a font made for the run; or, in
// curve-object mode, QOF glyphs turned into PolyCurve objects of the drawing.
#pragma once

#include <cstdint>

struct DrawingContext;
struct LoadedFont;
struct TextPath;

// One run of text; RenderTextRun changes some fields as it goes.
struct TextRun {
    const char* text;     // drawn whole by DrawTrueTypeChar when set; null draws run.code alone
    std::int16_t code;    // the character being drawn
    std::int32_t x;       // device x of the pen on the baseline
    std::int32_t y;       // device y of the baseline
    float scaleX;         // font units to device units along x (normally GetFontScaleX)
    float scaleY;         // along y (normally GetFontScaleY)
    std::int16_t angle;   // baseline direction, whole degrees counter-clockwise on the device
    std::uint16_t mirror; // bit 0 mirrors x (the pen runs leftwards), bit 1 mirrors y
    // Curve flattening class 0-3 of QOF glyphs (0 finest); -1 turns the glyphs into curve
    // objects instead of drawing them.
    std::int16_t flatness;
};

inline constexpr std::int16_t kTextRunToCurves = -1;

// Draws the text with its baseline at y from x; the total advance in device units, 0 (nothing
// drawn) for a null font or an empty text.
float DrawString(DrawingContext* context, LoadedFont* font, float x, float y, const char* text);
// Draws (or converts) the text of the run, at most 255 characters; path, when it holds points,
// is the Bezier the text follows (the glyphs are stretched to fill its length). scale
// multiplies the advances of straight text. The total advance in device units.
float RenderTextRun(DrawingContext* context, LoadedFont* font, TextRun* run, const char* text,
                    float scale, TextPath* path);
// Writes run.text, or the character run.code, with the font selected into the context's device
// context, at (run.x, run.y) (the top left of the character cell).
void DrawTrueTypeChar(DrawingContext* context, TextRun* run);
// The Print statement's drawing: the text at the device point (x, y) with the font's scale
// factors, the state's rotation and mirror bits and flattening class 2; textPath, when not null,
// holds the four device points of the Bezier the text follows. 0, or ErrorNullFont without a font.
int PrintText(DrawingContext* context, LoadedFont* font, std::int32_t x, std::int32_t y,
              const char* text, const float* textPath);
