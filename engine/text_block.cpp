/*
 * Flows a list of text lines into a rectangle, one output line at a time, in the fonts and spacing
 * of a style sheet. DrawTextBlock owns a TextLayout and the current font; each round of its loop
 * has LayoutTextBlockLine fill one line buffer, then moves the baseline and draws bullet and line.
 * The two halves talk through the layout's flags, which describe a single output line and are
 * cleared after it is drawn. A tag met while laying out replaces font, indents and spacing through
 * SelectTextStyleFont, so the caller must check for a failed font before it draws.
 */
#include "engine/text_block.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "base/user_abort.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/font_cache.h"
#include "engine/font_metrics.h"
#include "engine/graphics_kernel.h"
#include "engine/loaded_font.h"
#include "engine/text_drawing.h"
#include "engine/text_style_sheet.h"
#include "platform/win32.h"

#include <cmath>
#include <cstring>

namespace {

int Nearest(float v) {
    return RoundToLong(v);
}

float XUnits(const DrawingContext* context, float inches) {
    const GraphicsState& s = context->state;
    return inches * static_cast<float>(s.dpi) * s.scaleX;
}

// Like XUnits, but the pixel aspect counts too: half an inch at 300 dpi and scale 1 is 150 units
// across, and with an aspect of 0.5 it is 75 units down.
float YUnits(const DrawingContext* context, float inches) {
    const GraphicsState& s = context->state;
    return inches * static_cast<float>(s.dpi) * s.scaleY * s.aspect;
}

// The comparison ignores case, and of several tags with the same name the lowest index wins.
int FindTag(const TextStyleSheet* sheet, const char* name) {
    for (int i = 0; i < kTextStyleTags; ++i)
        if (lstrcmpiA(sheet->tags[i].name, name) == 0) return i;
    return -1;
}

// A text line as the layout reads it: at most 255 characters, blanks removed at both ends.
void TakeLineText(const TextLine* line, char* out) {
    CopyString(out, GetLineText(line), kTextLineLength);
    TrimLeadingBlanks(out);
    TrimTrailingBlanks(out);
}

// The result depends on kParagraphStart, so it has to be asked for again whenever a tag or an
// empty line may have set that flag.
float LineIndent(const TextLayout* layout) {
    return layout->leftIndent +
           ((layout->flags & kParagraphStart) ? layout->firstIndent : layout->restIndent);
}

// A line that begins with "@name@": the tag it names is made current and the text continues
// behind the closing at-sign; a name that no tag has leaves the whole line as text.
void ApplyTagLine(DrawingContext* context, const TextStyleSheet* sheet, TextLayout* layout,
                  LoadedFont** font) {
    char name[12];
    // At most 11 characters are looked at, so a name closed by an at-sign can have up to 10. For
    // "@Heading@Title" the copy is "Heading@Tit", which is cut to "Heading" at its last at-sign.
    CopyString(name, layout->text + 1, 11);
    char* closing = std::strrchr(name, '@');
    if (closing) *closing = '\0';
    const int tag = FindTag(sheet, name);
    if (tag < 0) return;
    // Skips the opening sign, the name and the closing sign if there was one: 1 + 7 + 1 = 9 for
    // "@Heading@Title", the index of the "T". A line holding just a tag leaves the position at its
    // end, and the layout goes on to the next text line.
    layout->position = static_cast<std::int16_t>(1 + std::strlen(name) + (closing ? 1 : 0));
    SelectTextStyleFont(context, sheet, layout, font, static_cast<std::int16_t>(tag));
}

// Consumes the empty lines that follow: the first after text only marks a paragraph start,
// each further one adds a blank line. Leaves the next non-empty line in text, or ends the block
// (empty lines at the end draw nothing; a blank line below the bottom edge ends it too).
void SkipEmptyLines(TextLayout* layout, char* text) {
    for (;;) {
        if (!layout->nextLine) {
            layout->flags |= kTextEnded;
            text[0] = '\0';
            return;
        }
        // The flag is already set at the start of a block, where selecting the first tag set it,
        // so there even the first empty line adds height. After a paragraph it is clear: "A", "",
        // "", "B" gives one blank line between A and B.
        if (layout->flags & kParagraphStart) {
            layout->y += layout->lineGap + layout->ascent + layout->descent;
            if (Nearest(layout->y) > layout->bottom) {
                layout->flags |= kTextEnded;
                text[0] = '\0';
                return;
            }
        }
        layout->flags |= kParagraphStart;
        TakeLineText(layout->nextLine, text);
        layout->nextLine = layout->nextLine->next;
        if (text[0] != '\0') return;
    }
}

// Draws a left-aligned line whose tabs move to the sheet's stops (from the frame's left edge).
void DrawTabbedLine(DrawingContext* context, const TextLayout* layout, LoadedFont* font,
                    const char* line, float indent) {
    // Here x counts from the frame's left edge and includes the indent, as the stops do; the left
    // edge is added only when a segment is drawn.
    float x = indent;
    int stop = 0;
    const int length = static_cast<int>(std::strlen(line));
    char segment[kTextLineLength + 1];
    int start = 0;
    for (int i = 0; i <= length; ++i) {
        // The terminating zero at i == length ends the last segment just as a tab ends the others.
        if (i < length && line[i] != '\t') continue;
        std::memcpy(segment, line + start, static_cast<std::size_t>(i - start));
        segment[i - start] = '\0';
        x += DrawString(context, font, static_cast<float>(layout->left) + x, layout->y, segment);
        start = i + 1;
        if (i >= length - 1) continue; // the end, or a tab in the last position
        while (stop < kTextStyleTabs && layout->tabs[stop] < x) ++stop;
        // Each stop is used once and stops already passed are skipped: with stops at 100 and 200,
        // text ending at 120 continues at 200. When no stop is left, x stays behind the text just
        // drawn.
        if (stop < kTextStyleTabs) x = layout->tabs[stop++];
    }
}

// Draws a justified line: the room left over is shared out between the word gaps.
void DrawJustifiedLine(DrawingContext* context, const TextLayout* layout, LoadedFont* font,
                       const char* line, float width, float indent) {
    int gaps = 0;
    float blanks = 0.0f;
    const float blank = GetCharAdvance(context, font, ' ');
    for (const char* p = line; *p; ++p) {
        if (*p != ' ') continue;
        blanks += blank;
        // Only the last blank of a run counts as a gap, so several blanks between two words still
        // make one gap.
        if (p[1] && p[1] != ' ') ++gaps;
    }
    // Blanks are taken out of the width because the words are drawn one by one and the gap
    // replaces them. With a frame of 500, no indent, a width of 400 and two single blanks of 10,
    // the ink is 380 and each of the two gaps becomes 60. A line of one word has no gap and stays
    // at the left.
    const float ink = width - blanks;
    const float extra =
        gaps ? (static_cast<float>(layout->right - layout->left) - indent - ink) / gaps : 0.0f;
    float x = static_cast<float>(layout->left) + indent;
    char word[kTextLineLength + 1];
    for (const char* p = line; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        const char* end = std::strchr(p, ' ');
        const std::size_t n = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        std::memcpy(word, p, n);
        word[n] = '\0';
        x += DrawString(context, font, x, layout->y, word) + extra;
        p += n;
    }
}

void DrawLayoutLine(DrawingContext* context, const TextLayout* layout, LoadedFont* font,
                    const char* line) {
    const float width = GetStringWidth(context, font, line);
    int alignment = layout->alignment;
    // The last line of a justified paragraph is set flush left; otherwise a few closing words
    // would be stretched over the full width.
    if (alignment == 3 && (layout->flags & (kParagraphEnd | kTextEnded))) alignment = 0;
    const float indent = LineIndent(layout);
    const float left = static_cast<float>(layout->left), right = static_cast<float>(layout->right);
    switch (alignment) {
    case 1:
        DrawString(context, font, (left + right - width) / 2.0f, layout->y, line);
        break;
    case 2:
        DrawString(context, font, right - indent - width, layout->y, line);
        break;
    case 3:
        DrawJustifiedLine(context, layout, font, line, width, indent);
        break;
    default:
        if (layout->flags & kLineHasTabs)
            DrawTabbedLine(context, layout, font, line, indent);
        else
            DrawString(context, font, left + indent, layout->y, line);
        break;
    }
}

} // namespace

// Replaces everything in the layout that depends on the tag. On failure *font is left null and the
// old font is already released, so nothing may be measured or drawn afterwards until the caller
// has looked at the flag or the pointer.
void SelectTextStyleFont(DrawingContext* context, const TextStyleSheet* sheet, TextLayout* layout,
                         LoadedFont** font, std::int16_t tag) {
    // Set before the test for the same tag: naming the current tag again begins a new paragraph
    // without loading the font a second time.
    layout->flags |= kParagraphStart;
    if (tag == layout->tag) return;
    layout->tag = tag;
    ReleaseFont(font);
    *font = nullptr;
    if (tag < 0 || tag >= kTextStyleTags) {
        layout->flags |= kTagFontFailed;
        return;
    }
    const TextStyleTag& t = sheet->tags[tag];
    if (!t.font.fileName[0] && !t.font.faceName[0]) {
        layout->flags |= kTagFontFailed;
        return;
    }
    LoadedFont* loaded = GetFileType(t.font.fileName) == kFileTypeQof
                             ? GetFont(GetSettings()->fontsFolder, t.font.fileName, 1)
                             : GetFont(nullptr, t.font.faceName, 1);
    if (!loaded) {
        layout->flags |= kTagFontFailed;
        return;
    }
    // The font keeps its own kind: it says how its glyphs are drawn.
    const std::int16_t kind = loaded->spec.kind;
    loaded->spec = t.font;
    loaded->spec.kind = kind;
    // The size is held between 1 and 1000 before the font is measured below, so ascent and descent
    // belong to the size that is really drawn.
    loaded->spec.size = MinFloat(MaxFloat(loaded->spec.size, 1.0f), 1000.0f);
    *font = loaded;

    layout->alignment = t.alignment;
    layout->bulletStyle = t.bulletStyle;
    GetFontAscentDescent(context, loaded, &layout->ascent, &layout->descent);
    layout->leftIndent = XUnits(context, t.leftIndent);
    layout->firstIndent = XUnits(context, t.firstIndent);
    layout->restIndent = XUnits(context, t.restIndent);
    layout->bulletOffset = XUnits(context, t.bulletOffset);
    layout->spaceBefore = YUnits(context, t.spaceBefore);
    layout->spaceAfter = YUnits(context, t.spaceAfter);
    layout->lineGap = YUnits(context, t.lineGap);
    GxAttributes a{};
    a.penColor = loaded->spec.penColor;
    a.fillColor = loaded->spec.fillColor;
    a.fill2Color = loaded->spec.fill2Color;
    SetGxAttributes(&a);
}

// Takes characters one by one, adding up their advances, until the line is full, the paragraph
// ends or the text runs out. The place behind the last blank or tab is remembered, and an
// overflowing word is handed back by returning to it. The result may end in a blank, which the
// caller trims.
void LayoutTextBlockLine(DrawingContext* context, const TextStyleSheet* sheet, TextLayout* layout,
                         LoadedFont** font, char* out) {
    int length = 0;
    out[0] = '\0';
    float w = 0.0f;
    // With no blank met yet, the break lies where this call began, so a first word that is too
    // wide gives an empty line and the position does not move.
    int breakPosition = layout->position, breakLength = 0;
    float indent = LineIndent(layout);
    const float room = static_cast<float>(layout->right - layout->left);
    auto append = [&](char c) {
        out[length++] = c;
        out[length] = '\0';
    };
    for (;;) {
        if (layout->text[layout->position] == '\0') {
            if (!layout->nextLine) {
                layout->flags |= kTextEnded;
                return;
            }
            char next[kTextLineLength + 1];
            TakeLineText(layout->nextLine, next);
            // The next line is only looked at here, not taken. An empty line or one starting with
            // an at-sign closes the paragraph, and the following call, whose output is still
            // empty, consumes it. The sign alone decides, even when no tag has the name.
            if ((next[0] == '\0' || next[0] == '@') && length > 0) {
                layout->flags |= kParagraphEnd;
                return;
            }
            layout->nextLine = layout->nextLine->next;
            if (next[0] == '\0') SkipEmptyLines(layout, next);
            std::memcpy(layout->text, next, sizeof next);
            layout->position = 0;
            if (layout->text[0] == '@') ApplyTagLine(context, sheet, layout, font);
            // After a failed tag the font is null, so this must come before the advances below are
            // measured.
            if (layout->flags & (kTextEnded | kTagFontFailed | kParagraphEnd)) return;
            // A tag or an empty line may have started a paragraph and changed the indents.
            indent = LineIndent(layout);
            // The break is recorded before the joining blank is added: if the first word of the
            // new text line does not fit, the output is cut in front of that blank and the next
            // call starts at the word.
            breakPosition = layout->position;
            breakLength = length;
            if (length > 0) {
                // A paragraph continuing on a new text line: one blank joins them.
                append(' ');
                w += GetCharAdvance(context, *font, ' ');
                if (Nearest(indent + w) >= room || length >= kTextLineLength) return;
            }
            continue;
        }
        char c = layout->text[layout->position];
        // Tabs jump to stops in left-aligned text only; in the other alignments they are measured
        // and stored like ordinary characters.
        if (c == '\t' && layout->alignment == 0) {
            int stop = 0;
            while (stop < kTextStyleTabs && !(layout->tabs[stop] > w)) ++stop;
            if (stop < kTextStyleTabs) {
                w = layout->tabs[stop];
                layout->flags |= kLineHasTabs;
            } else {
                // Behind the last stop a tab turns into a blank, so the drawing side finds no tab
                // without a stop chosen for it here.
                c = ' ';
                w += GetCharAdvance(context, *font, c);
            }
        } else {
            // The cast keeps characters above 127 from becoming negative codes.
            w += GetCharAdvance(context, *font, static_cast<unsigned char>(c));
        }
        append(c);
        ++layout->position;
        if (c == ' ' || c == '\t') {
            breakPosition = layout->position;
            breakLength = length;
        }
        // The line must stay below the room; a width that rounds to exactly the room already
        // counts as overflow.
        if (Nearest(indent + w) < room) {
            if (length >= kTextLineLength) return;
            continue;
        }
        // The word in front of the blank did fit, so the line is kept as it is. The blank is read
        // again by the next call and trimmed from that line's start.
        if (c == ' ') {
            --layout->position; // the blank stays current
            return;
        }
        // In "one two", if the final "o" overflows, the break is at 4: the output is cut to "one "
        // and the next line starts at "two".
        length = breakLength;
        out[length] = '\0';
        layout->position = static_cast<std::int16_t>(breakPosition);
        // Drops one further blank behind the break, so it does not open the next line.
        if (layout->text[layout->position] == ' ') ++layout->position;
        return;
    }
}

void DrawTextBlockBullet(DrawingContext* context, const TextLayout* layout,
                         const LoadedFont* font) {
    if (!font) return;
    const int style = layout->bulletStyle;
    const bool odd = (style & 1) != 0;
    const float h = layout->ascent + layout->descent;
    // r is half the bullet's size: odd styles are a quarter of the line height across, even ones
    // half of it.
    const float r = odd ? h / 8.0f : h / 4.0f;
    const int x = layout->left + Nearest(layout->bulletOffset + r);
    // Both sizes stand an eighth of the height above the baseline. With h = 40 an odd bullet has r
    // = 5 and its centre 10 above the baseline, an even one r = 10 and its centre 15 above, so
    // each has its lower edge 5 above.
    const int y = Nearest(layout->y - r) - (odd ? Nearest(r) : Nearest(r / 2.0f));
    const int m = static_cast<int>(std::floor(r));
    GxAttributes a{};
    a.renderType =
        (style == 3 || style == 4 || style == 7 || style == 8) ? RenderFill : RenderOutline;
    a.penColor = font->spec.penColor;
    a.fillColor = font->spec.fillColor;
    a.fill2Color = font->spec.fill2Color;
    SetGxAttributes(&a);
    // Styles up to 4 are squares and higher ones circles; within each group the fill was chosen
    // above.
    if (style <= 4)
        DrawRect(context, x - m, y - m, x + m, y + m);
    else
        DrawEllipse(context, x, y, m, m, 0);
}

std::int16_t DrawTextBlock(DrawingContext* context, const TextStyleSheet* sheet, LineList lines,
                           std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom, std::int16_t tagNumber) {
    if (right <= left || bottom <= top) return ErrorFrameTooSmall;
    if (!context || !sheet) return ErrorNullFont;
    TextLayout layout{};
    layout.left = left;
    layout.top = top;
    layout.right = right;
    layout.bottom = bottom;
    for (int i = 0; i < kTextStyleTabs; ++i) layout.tabs[i] = XUnits(context, sheet->tabs[i]);
    layout.y = static_cast<float>(top);
    // No tag has index -1, so the first selection is not taken for a repeated tag and does load
    // its font.
    layout.tag = -1;
    layout.nextLine = lines;

    int start = 0;
    if (tagNumber >= 1 && tagNumber <= kTextStyleTags)
        start = tagNumber - 1;
    else if (const int body = FindTag(sheet, "BodyText"); body >= 0)
        start = body;
    LoadedFont* font = nullptr;
    SelectTextStyleFont(context, sheet, &layout, &font, static_cast<std::int16_t>(start));
    // The font is null here, so there is nothing to release.
    if (!font) return ErrorNullFont;

    std::int16_t result = 0;
    bool stalledBefore = false;
    char line[kTextLineLength + 1];
    for (;;) {
        if (CheckUserAbort()) {
            result = -2;
            break;
        }
        // Remembered to tell below whether the call consumed any text.
        const TextLine* takenBefore = layout.nextLine;
        const std::int16_t positionBefore = layout.position;
        LayoutTextBlockLine(context, sheet, &layout, &font, line);
        if (layout.flags & kTagFontFailed) {
            result = ErrorStyleSheetFont;
            break;
        }
        // The blank at a line break must go before the width is measured, or right-aligned and
        // centred lines would be shifted by it.
        TrimLeadingBlanks(line);
        TrimTrailingBlanks(line);
        if (!line[0] && (layout.flags & kTextEnded)) break;
        // Between rounds y is the top of the next line; adding the ascent turns it into the
        // baseline.
        layout.y += layout.ascent;
        if (layout.flags & kParagraphStart) layout.y += layout.spaceBefore;
        // Only the baseline is tested, so the descenders of the last line may reach below the
        // frame.
        if (Nearest(layout.y) > bottom) break;
        if ((layout.flags & kParagraphStart) && layout.bulletStyle != 0)
            DrawTextBlockBullet(context, &layout, font);
        DrawLayoutLine(context, &layout, font, line);
        if (layout.flags & kTextEnded) break;
        layout.y += layout.descent;
        // At the end of a paragraph the space after it replaces the line gap; the two are not
        // added.
        layout.y += (layout.flags & kParagraphEnd) ? layout.spaceAfter : layout.lineGap;
        if (Nearest(layout.y) > bottom) break;
        // A word wider than the frame takes no text: every further line would stay empty.
        const bool stalled = layout.nextLine == takenBefore && layout.position == positionBefore;
        // The call that takes a too wide word from the list still moves nextLine and does not
        // count as stalled. The next two calls do, and the second of them ends the block.
        if (stalled && stalledBefore) break;
        stalledBefore = stalled;
        // The flags belong to one line. They are cleared after their last use, and the next layout
        // call sets them anew.
        layout.flags = 0;
    }
    // The loop is left only by break, so each way out passes here and releases the font current at
    // that time.
    ReleaseFont(&font);
    return result;
}
