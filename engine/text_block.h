// Text blocks: the lines of a TextBlock flowed into a frame paragraph by paragraph in the styles
// of a text style sheet, with style tags inside the text ("@Heading@Title"), line breaking,
// alignment, indents and spacing, tab stops and bullets.
#pragma once

#include "base/line_list.h"

#include <cstdint>

struct DrawingContext;
struct LoadedFont;
struct TextStyleSheet;

// Line flags of the layout.
inline constexpr std::int16_t kTextEnded = 0x1;
inline constexpr std::int16_t kTagFontFailed = 0x2;
inline constexpr std::int16_t kParagraphStart = 0x20;
inline constexpr std::int16_t kParagraphEnd = 0x40;
inline constexpr std::int16_t kLineHasTabs = 0x100;

inline constexpr int kTextLineLength = 255;

// The state of one DrawTextBlock call. Lengths are device units: x lengths through the x factor
// (inches x dpi x x-scale), y lengths through the y factor (with the pixel aspect).
struct TextLayout {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
    float y; // the current baseline
    float ascent;
    float descent;
    float leftIndent;
    float firstIndent;
    float restIndent;
    float bulletOffset;
    float spaceBefore;
    float spaceAfter;
    float lineGap;
    std::int16_t alignment; // 0 left, 1 centred, 2 right, 3 justified
    std::int16_t bulletStyle;
    float tabs[5];
    std::int16_t tag; // -1 before the first
    std::int16_t flags;
    // The text: the current text line (blanks removed at both ends), the position in it, and
    // the next line of the list to take.
    char text[kTextLineLength + 1];
    std::int16_t position;
    TextLine* nextLine;
};

// Draws the lines into the device rectangle. tagNumber 1-10 starts with that tag (index
// tagNumber - 1), any other value with the first tag named "BodyText", or tag 0. Returns 0
// (also when the text is cut at the bottom), 14 for an empty frame, 30 when the starting tag's
// font cannot be had, 18 when a later tag's font cannot be had, -2 when the user aborts.
std::int16_t DrawTextBlock(DrawingContext* context, const TextStyleSheet* sheet, LineList lines,
                           std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom, std::int16_t tagNumber);
// Lays out the next output line (at most 255 characters) into out, taking text lines and tags
// as it goes and setting the line flags.
void LayoutTextBlockLine(DrawingContext* context, const TextStyleSheet* sheet, TextLayout* layout,
                         LoadedFont** font, char* out);
// Makes a tag current: its font (released and loaded anew when the tag changes; flag
// kTagFontFailed when there is none), alignment, bullet, spacing and colours; always sets
// kParagraphStart.
void SelectTextStyleFont(DrawingContext* context, const TextStyleSheet* sheet, TextLayout* layout,
                         LoadedFont** font, std::int16_t tag);
// Draws the bullet of a paragraph's first line on the baseline layout->y.
void DrawTextBlockBullet(DrawingContext* context, const TextLayout* layout, const LoadedFont* font);
