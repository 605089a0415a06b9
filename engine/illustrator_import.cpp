#include "engine/illustrator_import.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "base/text_files.h"
#include "base/zeroed_memory.h"
#include "engine/cmyk_color.h"
#include "engine/drawing_context.h"
#include "engine/editor_hooks.h"
#include "engine/error_messages.h"
#include "engine/font_description.h"
#include "engine/graphics_kernel.h"
#include "engine/object_import.h"
#include "engine/palette.h"
#include "platform/win32.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kBufferPoints = 4096;
constexpr int kPathLimit = 4093; // a segment adds three points
constexpr std::size_t kLineLength = 2047;
constexpr int kMaxTokens = 9;
constexpr int kTokenLength = 31;
constexpr std::size_t kTextLength = 255;
constexpr std::size_t kFaceLength = 47;
constexpr float kPointsToUnits = 13.888889f; // 1000 / 72
// Points beyond this many drawing units (1000 inches) are brought back to it, so that no size
// or distance the object writer works out from them can overflow.
constexpr float kCoordinateLimit = 1000000.0f;

// One line split at its blanks: at most 9 tokens of at most 31 characters. The operator is the
// line's last character; count counts it as a token of its own even when it is written straight
// after the last operand (the token then holds both).
struct Tokens {
    char text[kMaxTokens + 1][kTokenLength + 1];
    int count;
    char op;
    // Token k (1-based) read as a decimal number from its start; 0 when it is missing.
    double Number(int k) const {
        if (k < 1 || k > kMaxTokens) return 0.0;
        const char* t = text[k - 1];
        const char* end = t + std::strlen(t);
        bool negative = false;
        if (t < end && (*t == '+' || *t == '-')) negative = *t++ == '-';
        double value = 0.0;
        std::from_chars(t, end, value, std::chars_format::general);
        return negative ? -value : value;
    }
};

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void Split(const std::string& line, Tokens* tokens) {
    std::memset(tokens, 0, sizeof *tokens);
    int blankSeparated = 0;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        if (at >= line.size()) break;
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (blankSeparated < kMaxTokens) {
            const std::size_t length = std::min<std::size_t>(end - at, kTokenLength);
            std::memcpy(tokens->text[blankSeparated], line.data() + at, length);
        }
        ++blankSeparated;
        at = end;
    }
    const int kept = std::min(blankSeparated, kMaxTokens);
    tokens->op = line.back();
    const bool attached = line.size() > 1 && line[line.size() - 2] != ' ';
    tokens->count = kept + (attached && blankSeparated <= kMaxTokens ? 1 : 0);
}

// One line of the file: characters 32-127 are kept, the others dropped; a carriage return or a
// line feed ends it; characters beyond the 2,047th are dropped. False at the end of the file
// with nothing read.
bool ReadImportLine(FILE* file, std::string& line) {
    line.clear();
    int c = 0;
    bool any = false;
    while ((c = std::getc(file)) != EOF) {
        any = true;
        if (c == '\r' || c == '\n') return true;
        if (c >= 32 && c <= 127 && line.size() < kLineLength) line += static_cast<char>(c);
    }
    return any;
}

// Reads up to the first "%!" and leaves the file there; false when there is none.
bool FindPostScriptStart(FILE* file) {
    int previous = 0, c = 0;
    while ((c = std::getc(file)) != EOF) {
        if (previous == '%' && c == '!') {
            std::fseek(file, -2, SEEK_CUR);
            return true;
        }
        previous = c;
    }
    return false;
}

// The text of a string literal: its escapes as PostScript reads them (\\, \(, \), and a byte
// in up to three octal digits; a backslash before another character is dropped).
std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        if (next >= '0' && next <= '7') {
            int value = 0, digits = 0;
            while (digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') {
                value = value * 8 + (text[i++] - '0');
                ++digits;
            }
            --i;
            out += static_cast<char>(value & 0xFF);
        } else {
            out += next;
        }
    }
    return out;
}

int Percent(double value) {
    return std::clamp(RoundToLong(static_cast<float>(value * 100.0)), 0, 100);
}

class Importer {
public:
    Importer(POINT* points) : points_(points) {
        const CmykColor black = GetPaletteColor(255);
        color_ = black;
        shape_.penColor = shape_.fillColor = black;
        shape_.fill2Color = GetPaletteColor(0);
        shape_.bezier = 2;
        text_.kind = FontKindTrueType;
        CopyString(text_.faceName, "Arial", sizeof text_.faceName - 1);
        text_.size = 16.0f;
        text_.penColor = text_.fillColor = black;
        text_.fill2Color = GetPaletteColor(0);
    }

    // Runs one line; false when the import ends (at "%%Trailer" or with an error).
    bool Line(const std::string& line) {
        if (line.empty()) return true;
        if (line.rfind("%%EndProlog", 0) == 0) inProlog_ = false;
        if (line.rfind("%%Trailer", 0) == 0) return false;
        if (line[0] == '%' || inProlog_) return true;
        Tokens tokens;
        Split(line, &tokens);
        if (tokens.count == 0 || !IsLetter(tokens.op)) return true;
        return Operator(line, tokens) && error_ == 0;
    }

    // The path still pending at the end is written whether or not it was painted.
    bool Finish() { return error_ == 0 && WritePath(true); }
    int Error() const { return error_; }

private:
    bool Operator(const std::string& line, const Tokens& t) {
        const int n = t.count;
        switch (t.op) {
        case 'f':
        case 'F':
        case 'b':
        case 'B':
            // "b" fills and strokes the path, with the outline's own colour.
            fill_ = true;
            if (t.op == 'b' || t.op == 'B') stroke_ = true;
            shape_.fillColor = color_;
            return true;
        case 's':
        case 'S':
            stroke_ = true;
            shape_.penColor = color_;
            return true;
        case 'k':
        case 'K':
            if (n == 5)
                color_ = MakeCmyk(Percent(t.Number(1)), Percent(t.Number(2)), Percent(t.Number(3)),
                                  Percent(t.Number(4)));
            return true;
        case 'g':
            if (n >= 2) {
                const int q = Percent(1.0 - t.Number(1));
                color_ = MakeCmyk(q, q, q, q);
            }
            return true;
        default:
            break;
        }
        // A painted path is complete: an operator that does not continue it writes it first, so
        // that it keeps its place below what follows and the width it was painted with. A path
        // that was never painted is dropped when the next one begins.
        if (!Continues(t.op) && !WritePath(false)) return false;
        switch (t.op) {
        case 'm':
            if (n > 2) {
                const POINT p = Point(t.Number(1), t.Number(2));
                count_ = 1;
                points_[0] = p;
                fill_ = stroke_ = false;
                current_ = p;
            }
            return true;
        case 'l':
        case 'L':
            if (n > 2) {
                const POINT p = Point(t.Number(1), t.Number(2));
                Segment(PathEnd(), p, p);
            }
            break;
        case 'c':
        case 'C':
            if (n > 6)
                Segment(Point(t.Number(1), t.Number(2)), Point(t.Number(3), t.Number(4)),
                        Point(t.Number(5), t.Number(6)));
            break;
        case 'v':
        case 'V':
            if (n > 4)
                Segment(PathEnd(), Point(t.Number(1), t.Number(2)),
                        Point(t.Number(3), t.Number(4)));
            break;
        case 'y':
        case 'Y':
            if (n > 4)
                Segment(Point(t.Number(1), t.Number(2)), Point(t.Number(3), t.Number(4)),
                        Point(t.Number(3), t.Number(4)));
            break;
        case 'w':
            if (n >= 2)
                shape_.lineWidth = static_cast<std::int16_t>(
                    std::clamp(RoundToLong(static_cast<float>(t.Number(1))), 0, 12));
            break;
        case 'z':
            if (n >= 6) Font(t);
            break;
        case 'e':
            if (n >= 7) current_ = Point(t.Number(5), t.Number(6));
            break;
        case 't':
            return Text(line);
        default:
            break;
        }
        return error_ == 0 && (!Continues(t.op) || WritePath(false));
    }

    // The operators that add to the path: a segment drawn after the paint operator still
    // belongs to the painted path.
    static bool Continues(char op) { return std::strchr("lLcCvVyY", op) != nullptr; }

    POINT Point(double x, double y) const {
        auto unit = [](double v) {
            const float u = static_cast<float>(v) * kPointsToUnits;
            return RoundToLong(std::clamp(u, -kCoordinateLimit, kCoordinateLimit));
        };
        return POINT{unit(x), unit(y)};
    }

    // Where the path is: its last point (the current point before it has one).
    POINT PathEnd() const { return count_ > 0 ? points_[count_ - 1] : current_; }

    // Appends a cubic segment from the last point; a path that outgrows the buffer (or one
    // that never started) ends the import.
    void Segment(POINT c1, POINT c2, POINT end) {
        if (count_ < 1 || count_ >= kPathLimit) {
            error_ = -1;
            return;
        }
        points_[count_++] = c1;
        points_[count_++] = c2;
        points_[count_++] = end;
        current_ = end;
    }

    // "/Face size size angle style z": the face (several words are joined again) and the size.
    void Font(const Tokens& t) {
        const int n = t.count;
        std::string face = t.text[0][0] ? t.text[0] + 1 : "";
        for (int k = 2; k <= n - 5; ++k) face += std::string(" ") + t.text[k - 1];
        CopyString(text_.faceName, face.substr(0, kFaceLength).c_str(),
                   static_cast<std::int16_t>(kFaceLength));
        text_.kind = FontKindTrueType;
        text_.size = static_cast<float>(std::clamp(t.Number(n - 4), 1.0, 1000.0));
    }

    // "(text)t": a Text object at the current point in the current colour.
    bool Text(const std::string& line) {
        std::string body = line.substr(0, line.size() - 1);
        const std::size_t first = body.find_first_not_of(' ');
        const std::size_t last = body.find_last_not_of(' ');
        body = first == std::string::npos ? "" : body.substr(first, last - first + 1);
        if (!body.empty() && body.back() == ')') body.pop_back();
        if (!body.empty() && body.front() == '(') body.erase(0, 1);
        std::string text = Unescape(body).substr(0, kTextLength);
        text_.penColor = text_.fillColor = color_;
        shape_.penColor = shape_.fillColor = color_;
        const POINT at = current_;
        EditorHooks* hooks = GetEditorHooks();
        if (!hooks->appendNewObject ||
            hooks->appendNewObject(kNewObjectText, &at, 1, text.c_str(), &shape_, &text_,
                                   kNewObjectDrawingUnits, 1000, 0) == -1) {
            error_ = ErrorOutOfMemory;
            return false;
        }
        return true;
    }

    // Writes the pending path as one PolyCurve: when it was painted, or (at the end) always.
    bool WritePath(bool always) {
        if (count_ == 0 || (!always && !fill_ && !stroke_)) return true;
        shape_.renderType = static_cast<std::int16_t>(fill_ && stroke_ ? RenderOutlineFill
                                                      : fill_          ? RenderFill
                                                                       : RenderOutline);
        EditorHooks* hooks = GetEditorHooks();
        if (!hooks->appendNewObject ||
            hooks->appendNewObject(kNewObjectPolyCurve, points_, count_, nullptr, &shape_, nullptr,
                                   kNewObjectDrawingUnits, 1000, 0) == -1) {
            error_ = ErrorOutOfMemory;
            return false;
        }
        count_ = 0;
        fill_ = stroke_ = false;
        return true;
    }

    POINT* points_;
    int count_ = 0;
    POINT current_{0, 0};
    CmykColor color_;
    bool fill_ = false;
    bool stroke_ = false;
    GxAttributes shape_{};
    FontSpec text_{};
    bool inProlog_ = true;
    int error_ = 0;
};

} // namespace

int ImportIllustrator(DrawingContext* context, char* folder, char* name) {
    if (!context || !folder || !name) return ErrorOpen;
    auto* points = static_cast<POINT*>(AllocZeroed(kBufferPoints * sizeof(POINT)));
    if (!points) return -1;
    FILE* file = OpenPathFile(folder, name, nullptr, "rb");
    if (!file) {
        FreeMemory(&points);
        return ErrorOpen;
    }
    if (!FindPostScriptStart(file)) {
        std::fclose(file);
        FreeMemory(&points);
        ShowError("", ErrorIllegalFileFormat);
        return 0;
    }
    DetachedDrawing detached{};
    DetachDrawingForImport(context, &detached);

    Importer importer(points);
    std::string line;
    bool running = true;
    while (running && ReadImportLine(file, line)) running = importer.Line(line);
    std::fclose(file);
    const bool ok = importer.Error() == 0 && importer.Finish();
    FreeMemory(&points);

    if (!ok || !AttachImportedObjects(context, &detached)) {
        RestoreDetachedDrawing(context, &detached);
        ShowError(name, ErrorIllegalFileFormat);
        return ErrorIllegalFileFormat;
    }
    return 0;
}
