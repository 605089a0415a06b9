/*
 * Turns palette and picture text into colour maps and pixel arrays, stopping at the first error.
 * Both parsers split the text into trimmed lines, skip comments and blanks in the header part, and
 * share ParseColourLine. A picture is read in two phases: header lines up to "pixels", then
 * exactly height rows, looked up in a palette made of the shared colours and the picture's own.
 * The helpers report only a reason; the parsers add the line number.
 */
#include "tools/rescomp/pixel_art.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace rescomp {

namespace {

// Lines without their CR LF or LF and without trailing blanks.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // Trimming applies to pixel rows too, so blanks after a row do not count towards its
        // width. No pixel is lost by it, because a blank cannot name a colour.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string AtLine(std::size_t index, const std::string& what) {
    return "line " + std::to_string(index + 1) + ": " + what;
}

// Accepts digits only, so a sign is refused and the result is never negative. The limit of six
// digits keeps the value at 999999 or less, which std::stoi can convert without throwing. On
// failure value is left alone.
bool ParseNumber(const std::string& word, int& value) {
    if (word.empty() || word.size() > 6) return false;
    if (!std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    value = std::stoi(word);
    return true;
}

// "colour c RRGGBB" (already split into words).
bool ParseColourLine(const std::vector<std::string>& words, Palette& palette, std::string& why) {
    if (words.size() != 3 || words[1].size() != 1 || words[2].size() != 6) {
        why = "a colour line is: colour <character> <RRGGBB>";
        return false;
    }
    const char c = words[1][0];
    if (c == kTransparentPixel || c == kInvertPixel || c == '#' ||
        !std::isgraph(static_cast<unsigned char>(c))) {
        why = std::string("the character '") + c + "' cannot name a colour";
        return false;
    }
    if (!std::all_of(words[2].begin(), words[2].end(),
                     [](unsigned char d) { return std::isxdigit(d); })) {
        why = "the colour " + words[2] + " is not six hex digits";
        return false;
    }
    // "colour o FF8000" stores 0x00FF8000 under 'o'. A character that is already present gets the
    // new value, which is how a picture overrides a shared colour.
    palette[c] = static_cast<std::uint32_t>(std::stoul(words[2], nullptr, 16));
    return true;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

bool IsCommentOrBlank(const std::string& line) {
    return line.empty() || line[0] == '#';
}

} // namespace

bool PixelArt::Uses(PixelKind kind) const {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool ParsePalette(const std::string& text, Palette& palette, std::string& error) {
    const std::vector<std::string> lines = SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsCommentOrBlank(lines[i])) continue;
        const std::vector<std::string> words = Words(lines[i]);
        std::string why;
        if (words[0] != "colour") why = "a palette holds colour lines only";
        // A reason set above short-circuits the call, so a line of another kind is never parsed as
        // a colour and keeps its own message. Entries read before a bad line stay in the palette.
        if (!why.empty() || !ParseColourLine(words, palette, why)) {
            error = AtLine(i, why);
            return false;
        }
    }
    return true;
}

bool ParsePixelArt(const std::string& text, const Palette& shared, PixelArt& art,
                   std::string& error) {
    art = PixelArt{};
    // Works on a copy, so that the colours of one picture do not leak into the next one read with
    // the same shared palette.
    Palette palette = shared;
    const std::vector<std::string> lines = SplitLines(text);
    std::size_t i = 0;
    bool hasSize = false;
    for (; i < lines.size(); ++i) {
        if (IsCommentOrBlank(lines[i])) continue;
        const std::vector<std::string> words = Words(lines[i]);
        std::string why;
        // Leaving the loop here keeps i on the "pixels" line, from which the first row is counted.
        // If the word never comes, i ends at lines.size(), which is tested below. "pixels"
        // followed by other words falls through to the unknown header error.
        if (words[0] == "pixels" && words.size() == 1) {
            break;
        } else if (words[0] == "size") {
            if (words.size() != 3 || !ParseNumber(words[1], art.width) ||
                !ParseNumber(words[2], art.height) || art.width < 1 || art.height < 1 ||
                art.width > 256 || art.height > 256)
                why = "a size line is: size <width> <height>, each 1 to 256";
            hasSize = why.empty();
        } else if (words[0] == "hotspot") {
            if (words.size() != 3 || !ParseNumber(words[1], art.hotspotX) ||
                !ParseNumber(words[2], art.hotspotY))
                why = "a hotspot line is: hotspot <x> <y>";
            art.hasHotspot = why.empty();
        } else if (words[0] == "colour") {
            // The result can be ignored because a failure also fills why, which is tested after
            // the chain.
            ParseColourLine(words, palette, why);
        } else {
            why = "unknown header line '" + lines[i] + "'";
        }
        if (!why.empty()) {
            error = AtLine(i, why);
            return false;
        }
    }
    if (i == lines.size()) {
        error = "no 'pixels' line";
        return false;
    }
    if (!hasSize) {
        error = AtLine(i, "the size must be given before the pixels");
        return false;
    }
    // Checked only after the whole header, since the hotspot may be given before the size.
    // ParseNumber admits no negatives, so the upper bounds are enough: with a width of 32, x may
    // be 0 to 31.
    if (art.hasHotspot && (art.hotspotX >= art.width || art.hotspotY >= art.height)) {
        error = "the hotspot lies outside the picture";
        return false;
    }
    const std::size_t first = i + 1;
    const std::size_t count = static_cast<std::size_t>(art.width) * art.height;
    // Every pixel starts as colour 0, so the loop below only has to set the kind of the special
    // pixels and the value of the coloured ones. Transparent and inverting pixels thereby keep
    // colour 0.
    art.colours.assign(count, 0);
    art.kinds.assign(count, PixelKind::Colour);
    for (int y = 0; y < art.height; ++y) {
        const std::size_t index = first + static_cast<std::size_t>(y);
        if (index >= lines.size()) {
            error = "the picture has " + std::to_string(y) + " rows instead of " +
                    std::to_string(art.height);
            return false;
        }
        const std::string& row = lines[index];
        if (row.size() != static_cast<std::size_t>(art.width)) {
            error = AtLine(index, "the row has " + std::to_string(row.size()) +
                                      " pixels instead of " + std::to_string(art.width));
            return false;
        }
        for (int x = 0; x < art.width; ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            // Rows are stored from the top, one after the other: in a picture 24 wide, x = 5 and y
            // = 2 give 2 * 24 + 5 = 53.
            const std::size_t at = static_cast<std::size_t>(y * art.width + x);
            if (c == kTransparentPixel) {
                art.kinds[at] = PixelKind::Transparent;
            } else if (c == kInvertPixel) {
                art.kinds[at] = PixelKind::Invert;
            } else if (auto found = palette.find(c); found != palette.end()) {
                art.colours[at] = found->second;
            } else {
                error = AtLine(index, std::string("the character '") + c + "' is no colour");
                return false;
            }
        }
    }
    // Empty lines may follow the picture, but comments may not: after "pixels" a '#' has no
    // special meaning. A surplus row is caught here as well.
    for (std::size_t rest = first + static_cast<std::size_t>(art.height); rest < lines.size();
         ++rest) {
        if (!lines[rest].empty()) {
            error = AtLine(rest, "text after the last row");
            return false;
        }
    }
    return true;
}

} // namespace rescomp
