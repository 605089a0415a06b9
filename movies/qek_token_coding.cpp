/*
 * Packs drawing text into shorter lines and unpacks it again. The encoder draws lines from a list
 * or a file, and CodeLine decides for each whether it is dropped, kept as text or turned into an
 * opcode byte with packed arguments. A byte with the high bit set has two meanings that only its
 * position tells apart: an opcode at the start of a line, a run count after that. Encoder and
 * decoder must therefore agree on the escape byte, the alphabet order and what counts as a line
 * start.
 */
#include "movies/qek_token_coding.h"

#include "base/text_files.h"
#include "engine/error_messages.h"
#include "engine/qek_command_table.h"

#include <cstring>
#include <string>

namespace {

constexpr unsigned char kCommandBit = 0x80;
// The same value as the bare command bit. A packed run counts at least 3, so no count byte is ever
// 0x80.
constexpr unsigned char kLiteral = 0x80;
constexpr int kMinRun = 3;
// The most that fits in the seven bits beside the command bit; a run of 130 becomes one of 127 and
// one of 3.
constexpr int kMaxRun = 127;
constexpr char kRunAlphabet[] = "0123456789+-,";
constexpr unsigned char kRunAlphabetSize = 13;

int RunIndex(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c == '+') return 10;
    if (c == '-') return 11;
    if (c == ',') return 12;
    return -1;
}

void AppendCharacter(std::string& out, unsigned char c) {
    // Without the prefix the decoder would take such a byte for an opcode or a count.
    if (c >= 0x80) out += static_cast<char>(kLiteral);
    out += static_cast<char>(c);
}

void AppendText(std::string& out, const char* text) {
    for (; *text; ++text) AppendCharacter(out, static_cast<unsigned char>(*text));
}

// The arguments of a command: characters as they are, runs of 3 or more packed.
void AppendArguments(std::string& out, const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        if (RunIndex(*p) < 0) {
            AppendCharacter(out, *p++);
            continue;
        }
        int n = 0;
        while (n < kMaxRun && RunIndex(p[n]) >= 0) ++n;
        if (n < kMinRun) {
            out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
        } else {
            out += static_cast<char>(kCommandBit | n);
            // "12,5" becomes 0x84 0x12 0xC5. With an odd count the last low nibble is a filler 0,
            // as in "-10": 0x83 0xB1 0x00.
            for (int i = 0; i < n; i += 2) {
                const int high = RunIndex(p[i]);
                const int low = i + 1 < n ? RunIndex(p[i + 1]) : 0;
                out += static_cast<char>(high << 4 | low);
            }
        }
        p += n;
    }
}

// The coded form of one line (without its LF); false when the line is left out.
bool CodeLine(const char* text, bool* inBlock, std::string& out) {
    out.clear();
    while (*text == ' ') ++text;
    const std::int16_t opcode = GetTextOpcode(text, 0);
    // Comes before the other tests, so comment lines and command words inside a block are kept as
    // text. The closing line is text as well.
    if (*inBlock) {
        if (opcode == QekEndBlock) *inBlock = false;
        AppendText(out, text);
        return true;
    }
    if (text[0] == ':') {
        AppendText(out, text);
        return true;
    }
    if ((text[0] == ';' || text[0] == '*') && opcode != QekBRect) return false;
    if (opcode == QekNone) {
        AppendText(out, text);
        return true;
    }
    if (opcode >= QekSmartObject && opcode <= QekTextBlock) {
        *inBlock = true;
        AppendText(out, text);
        return true;
    }
    out += static_cast<char>(kCommandBit | opcode);
    // The keyword and its blanks are skipped because the decoder puts back the keyword and exactly
    // one blank; the original spacing is not kept.
    text += std::strlen(GetQekKeyword(opcode, 0));
    while (*text == ' ') ++text;
    AppendArguments(out, text);
    return true;
}

class LineSource {
public:
    LineSource(TextLine* list, FILE* file) : line_(list), file_(file) {}
    // The next line's text, or null at the end.
    const char* Next() {
        if (!file_) {
            if (!line_) return nullptr;
            // List text is returned in place; text from a file lives in buffer_ and lasts only
            // until the next call.
            const char* text = GetLineText(line_);
            line_ = line_->next;
            return text;
        }
        buffer_.clear();
        int c = std::fgetc(file_);
        // Only an end of file right at the line start ends the source; an empty line returns ""
        // and a last line without LF is still delivered.
        if (c == EOF) return nullptr;
        for (; c != EOF && c != '\n'; c = std::fgetc(file_)) buffer_ += static_cast<char>(c);
        if (!buffer_.empty() && buffer_.back() == '\r') buffer_.pop_back();
        return buffer_.c_str();
    }

private:
    TextLine* line_;
    FILE* file_;
    std::string buffer_;
};

} // namespace

std::int16_t EncodeQekTokens(FILE* output, TextLine* list, const char* path, std::uint32_t* size) {
    if (size) *size = 0;
    if (!output) return -1;
    FILE* file = nullptr;
    char openedPath[260] = "";
    if (!list) {
        char folder[1] = "";
        char name[260] = "";
        if (path) std::snprintf(name, sizeof name, "%s", path);
        file = OpenPathFile(folder, name, openedPath, "rb");
        if (!file) return -1;
    }
    // A given list takes precedence; path then serves only the error box.
    LineSource source(list, file);
    bool inBlock = false;
    std::string coded;
    std::uint64_t written = 0;
    std::int16_t result = 0;
    while (const char* text = source.Next()) {
        if (!CodeLine(text, &inBlock, coded)) continue;
        coded += '\n';
        if (std::fwrite(coded.data(), 1, coded.size(), output) != coded.size()) {
            ShowError(path ? path : "", ErrorWrite);
            result = -1;
            break;
        }
        written += coded.size();
    }
    if (file) std::fclose(file);
    // Counted in 64 bits and held at the largest 32-bit value instead of wrapping round.
    if (size) *size = written > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(written);
    return result;
}

std::int16_t DecodeQekTokens(FILE* input, LineList* list, long end) {
    if (!input || !list) return -1;
    long position = std::ftell(input);
    if (position < 0) return -1;
    // The next byte while the stream is before the end offset, else EOF.
    auto next = [&]() -> int {
        // The end is an absolute stream offset, not a length. The limit also applies in the middle
        // of an escape or a packed run.
        if (position >= end) return EOF;
        const int c = std::fgetc(input);
        if (c != EOF) ++position;
        return c;
    };
    constexpr std::size_t kLongestLine = static_cast<std::size_t>(kMaxLinePayload) - 1;
    std::string line;
    bool lineStart = true;
    // Keeping the last line lets each insertion continue from there; it is null while the list is
    // empty.
    TextLine* last = *list ? GetLastLine(*list) : nullptr;
    for (int c = next(); c != EOF; c = next()) {
        if (c == '\r' || c == '\n') {
            last = InsertLine(list, last, line.c_str(), 0, 1);
            if (!last) return -1;
            line.clear();
            lineStart = true;
            continue;
        }
        // Remembered before the flag is cleared, since any first byte, even an escape, uses up the
        // line start.
        const bool atStart = lineStart;
        lineStart = false;
        if (c == kLiteral) {
            const int literal = next();
            if (literal == EOF) break;
            line += static_cast<char>(literal);
        } else if (!(c & kCommandBit)) {
            line += static_cast<char>(c);
        } else if (atStart) {
            // An opcode without a keyword adds nothing, and the line goes on with its arguments.
            if (const char* keyword = GetQekKeyword(static_cast<std::int16_t>(c & 0x7F), 0)) {
                line += keyword;
                line += ' ';
            }
        } else {
            const int n = c & 0x7F;
            for (int produced = 0; produced < n;) {
                // Pairs are fetched by count and not tested for line ends: a packed "0+" is the
                // byte 0x0A, the same as LF.
                const int pair = next();
                if (pair == EOF) break;
                for (const int index : {pair >> 4, pair & 0x0F}) {
                    // Drops the filler nibble of an odd count.
                    if (produced == n) break;
                    // Nibbles 13 to 15 have no character in the alphabet and come out as 0xFF.
                    line += index < kRunAlphabetSize ? kRunAlphabet[index] : '\xFF';
                    ++produced;
                }
            }
        }
        if (line.size() > kLongestLine) return -1;
    }
    return 0;
}
