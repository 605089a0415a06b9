/*
 * Turns the text of one line into the parsed fields of the run record and executes nothing itself.
 * ParseQekLine first settles blank, label, comment, header and quoted lines, then looks up the
 * leading word as an opcode and spreads the remaining tokens over the numeric slots, resolving
 * variable names through FindQekVariable. Results stay in the record, so a later line overwrites
 * them, and the opcode of the preceding parse moves to parsedOpcode before it is replaced. The
 * small readers work on pointer ranges because tokens are slices of the line without their own
 * terminator.
 */
#include "engine/qek_line_parser.h"

#include "engine/qek_command_table.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The terminating zero counts as a separator, so the scan for the opcode word stops at the end of
// a line that has no arguments.
bool IsSeparator(char c) {
    return c == ',' || c == ' ' || c == '/' || c == '\0';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// A text shorter than the key fails at its terminating zero, so nothing beyond the end of the text
// is read.
bool StartsWithNoCase(const char* text, const char* key) {
    for (; *key; ++key, ++text) {
        if (UpperAscii(*text) != UpperAscii(*key)) return false;
    }
    return true;
}

// Copies at most limit characters of text[0 .. length) and terminates.
void CopyBounded(char* out, const char* text, std::ptrdiff_t length, std::ptrdiff_t limit) {
    // A line holding a lone quote yields a length of -1, which becomes an empty string here; out
    // needs room for limit + 1 characters.
    if (length < 0) length = 0;
    if (length > limit) length = limit;
    std::memcpy(out, text, static_cast<std::size_t>(length));
    out[length] = '\0';
}

// A decimal fraction as atof reads it: its longest valid prefix, else 0.
double ReadFraction(const char* text, const char* end) {
    bool negative = false;
    // The sign is taken off by hand because from_chars does not accept a leading plus. When no
    // number follows, from_chars leaves value at 0.
    if (text < end && (*text == '+' || *text == '-')) negative = *text++ == '-';
    double value = 0;
    std::from_chars(text, end, value, std::chars_format::general);
    return negative ? -value : value;
}

// A decimal integer as atol reads it ('12.7' is 12), held in 64 bits so that every 32-bit
// colour word stays exact; saturated instead of overflowing.
double ReadInteger(const char* text, const char* end) {
    bool negative = false;
    if (text < end && (*text == '+' || *text == '-')) negative = *text++ == '-';
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10 - 9;
    for (; text < end && *text >= '0' && *text <= '9'; ++text) {
        // Once the limit is reached further digits are consumed but dropped, so the multiplication
        // cannot overflow.
        if (value < kLimit) value = value * 10 + (*text - '0');
    }
    return static_cast<double>(negative ? -value : value);
}

// ";BRect=x1,y1,x2,y2": numbers that are missing read as 0, so the box check fails.
bool ReadBoundingBox(const char* text, long values[4]) {
    for (int i = 0; i < 4; ++i) values[i] = 0;
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        long value = std::strtol(text, &end, 10);
        // A short list stops here and keeps its zeros: "10,20,110" gives 10, 20, 110, 0 and is
        // refused because 20 is not below 0.
        if (end == text) break;
        values[i] = value;
        text = end;
        if (*text != ',') break;
        ++text;
    }
    return values[0] < values[2] && values[1] < values[3];
}

void ParseHeaderOrComment(QekRunState* state) {
    const char* text = state->line;
    if (StartsWithNoCase(text, ";Desc1=") || StartsWithNoCase(text, ";Desc2=")) {
        bool first = text[5] == '1';
        state->opcode = first ? QekDesc1 : QekDesc2;
        // Header texts are stored from the first four lines only; further down the line still gets
        // its opcode but leaves the stored text alone.
        if (state->lineNumber <= 4) {
            char* out = first ? state->desc1 : state->desc2;
            const char* value = text + 7;
            while (*value == ' ') ++value;
            CopyBounded(out, value, static_cast<std::ptrdiff_t>(std::strlen(value)),
                        kQekHeaderTextLength);
        }
    } else if (StartsWithNoCase(text, ";EOH")) {
        state->opcode = QekEoh;
    }
}

} // namespace

int FindQekVariable(const QekRunState* state, const char* name, std::size_t length) {
    if (!state || !name || length == 0 || length > kQekVariableNameLength) return -1;
    for (int v = 0; v < kQekVariableCount; ++v) {
        const char* known = state->variableNames[v];
        // An empty name marks a free slot. Lengths are compared first because the searched name is
        // not zero-terminated, so "AB" does not match a variable "ABC".
        if (known[0] && std::strlen(known) == length) {
            std::size_t i = 0;
            while (i < length && UpperAscii(known[i]) == UpperAscii(name[i])) ++i;
            if (i == length) return v;
        }
    }
    return -1;
}

std::int16_t ParseQekLine(QekRunState* state) {
    if (!state || !state->line) return -2;
    while (*state->line == ' ') ++state->line;
    const char* text = state->line;
    std::size_t length = std::strlen(text);
    state->lineLength = static_cast<std::int16_t>(length > 32767 ? 32767 : length);
    // Must come before opcode is cleared: ApplyQekStatement uses parsedOpcode to see whether a
    // bounding box directly follows a frame.
    state->parsedOpcode = state->opcode;
    state->opcode = QekNone;
    for (int s = 0; s < 8; ++s) QekSlot(*state, s) = 0;

    if (length == 0 || text[0] == ':') return 0;
    if (text[0] == ';' || text[0] == '*') {
        if (StartsWithNoCase(text, ";BRect=")) {
            long box[4];
            if (!ReadBoundingBox(text + 7, box)) return -1;
            state->argX[0] = static_cast<double>(box[0]);
            state->argY[0] = static_cast<double>(box[1]);
            state->argX[1] = static_cast<double>(box[2]);
            state->argY[1] = static_cast<double>(box[3]);
            state->opcode = QekBRect;
            return 0;
        }
        ParseHeaderOrComment(state);
        return 0;
    }
    if (text[0] == '"') {
        // A text line: everything after the quote except the line's last character.
        CopyBounded(state->argText, text + 1, static_cast<std::ptrdiff_t>(length) - 2,
                    kQekStringLength);
        return 0;
    }

    const char* end = text + length;
    const char* p = text;
    while (!IsSeparator(*p)) ++p;
    std::size_t wordLength = static_cast<std::size_t>(p - text);
    char word[16] = "";
    // A word of 16 or more characters is not looked up at all and leaves the opcode at QekNone.
    if (wordLength < sizeof word)
        CopyBounded(word, text, static_cast<std::ptrdiff_t>(wordLength), 15);
    std::int16_t opcode = QekNone;
    if (wordLength < sizeof word) opcode = GetTextOpcode(word, 0);
    state->opcode = opcode;
    if (opcode == QekFont) return 0; // the rest is a font description
    bool qdef = wordLength == 2 && UpperAscii(text[0]) == 'Q' && UpperAscii(text[1]) == 'D';
    // Only these lines keep decimals in literal numbers; for other opcodes "12.7" is stored as 12.
    // Values taken from variables are not truncated here.
    bool fractions = opcode == QekNone || opcode == QekScale;

    int slot = 0;
    bool afterSlash = *p == '/';
    while (p < end && slot < kQekSlotCount) {
        if (*p == '"') {
            // The string argument: the rest after the quote, without the line's last character.
            const char* string = p + 1;
            CopyBounded(state->argText, string, end - string - 1, kQekStringLength);
            if (opcode == QekChart || opcode == QekCall || opcode == QekImage)
                CopyBounded(state->fileName, string, end - string - 1, kQekFileNameLength);
            break;
        }
        if (IsSeparator(*p)) {
            ++p;
            continue;
        }
        const char* token = p;
        while (p < end && !IsSeparator(*p) && *p != '"') ++p;
        if (p < end && *p == '"') continue; // a token still open at a quote is dropped
        double value = 0;
        bool variable = IsLetter(token[0]) || (token[0] == '-' && IsLetter(token[1]));
        if (variable) {
            if (qdef) break; // QDef reads its name and value itself
            double sign = token[0] == '-' ? -1.0 : 1.0;
            const char* name = token[0] == '-' ? token + 1 : token;
            int index = FindQekVariable(state, name, static_cast<std::size_t>(p - name));
            if (index < 0) {
                std::snprintf(state->errorText, sizeof state->errorText, "[%s]", text);
                return -2;
            }
            value = sign * state->variableValues[index];
        } else {
            value = fractions ? ReadFraction(token, p) : ReadInteger(token, p);
        }
        bool odd = slot % 2 == 1;
        // Even slots hold values and odd slots the increments written after a slash, so a slot of
        // the wrong kind is skipped. "10/2,20" fills slots 0, 1 and 2, while "10,20" fills 0 and
        // 2; either way 20 lands in argY[0].
        if (afterSlash != odd) ++slot;
        // The skip above can move slot from 31 to 32, which the loop condition has not checked
        // yet.
        if (slot >= kQekSlotCount) break;
        QekSlot(*state, slot) = value;
        ++slot;
        // The slash counts only directly after the token; in "10 /2" the 2 is read as the next
        // value, not as an increment.
        afterSlash = p < end && *p == '/';
    }
    return 0;
}
