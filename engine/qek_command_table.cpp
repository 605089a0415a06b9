/*
 * Translates between statement keywords and opcodes, and searches line lists by opcode. The
 * keyword table is indexed by opcode, so its rows must stay in the order of the opcode constants.
 * Run-state lines and list nodes both go through GetTextOpcode, which FindMatchingLine applies to
 * one node after another.
 */
#include "engine/qek_command_table.h"

#include "engine/qek_run_state.h"

#include <cstring>

const QekCommandEntry QekCommandTable[kQekOpcodeCount] = {
    {"", ""},
    {";BRect=", ";BRect="},
    {";Desc1=", ";Desc1="},
    {";Desc2=", ";Desc2="},
    {";EOH", ";EOH"},
    {"SS", "SaveState"},
    {"RS", "ResetState"},
    {"BB", "BoundingBox"},
    {"FR", "Frame"},
    {"SC", "Scale"},
    {"TR", "Translate"},
    {"RO", "Rotate"},
    {"IX", "InvertX"},
    {"IY", "InvertY"},
    {"MT", "MoveTo"},
    {"CU", "Curve"},
    {"CT", "CurveTo"},
    {"LI", "Line"},
    {"LT", "LineTo"},
    {"CI", "Circ"},
    {"PI", "Pie"},
    {"RE", "Rect"},
    {"FT", "Font"},
    {"PR", "Print"},
    {"TP", "TextPath"},
    {"GX", "GxSet"},
    {"PS", "Paintstyle"},
    {"CL", "OlColor"},
    {"CF", "FiColor"},
    {"RL", "OlCMYK"},
    {"RF", "FiCMYK"},
    {"LS", "Linestyle"},
    {"LW", "Linewidth"},
    {"BZ", "Bezier"},
    {"LO", "Loop"},
    {"EL", "EndLoop"},
    {"SO", "SmartObject"},
    {"CS", "ChartStyle"},
    {"CB", "ChartBlock"},
    {"TS", "TextStyle"},
    {"TB", "TextBlock"},
    {"#E", "EndBlock"},
    {"CR", "Clear"},
    {"CH", "Chart"},
    {"CA", "Call"},
    {"IM", "Image"},
    {"PA", "Pause"},
    {"GT", "GoTo"},
    {"GS", "GoSub"},
    {"RT", "Return"},
    {"EX", "Exit"},
    {"PT", "Prompt"},
    {"ST", "Stop"},
    {"QD", "QDef"},
};

// Opcodes in the order they are tried, LineTo (18), CurveTo (16) and MoveTo (14) first. Keywords
// must match in full, so the order affects speed, not the result. The closing 0 ends the search.
const std::int16_t QekSearchOrder[kQekOpcodeCount] = {
    18, 16, 14, 5,  6,  25, 9,  10, 8,  7,  35, 17, 15, 21, 19, 22, 24, 23,
    11, 12, 13, 44, 45, 43, 39, 40, 37, 38, 41, 1,  2,  3,  4,  36, 53, 42,
    47, 34, 48, 49, 29, 30, 27, 28, 26, 32, 31, 33, 50, 20, 46, 51, 52, 0};

namespace {

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool EqualNoCase(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    }
    return true;
}

bool StartsWithNoCase(const char* text, const char* key) {
    std::size_t length = std::strlen(key);
    // The length test comes first because EqualNoCase reads that many characters without looking
    // for a terminator.
    return std::strlen(text) >= length && EqualNoCase(text, key, length);
}

} // namespace

const char* GetQekKeyword(std::int16_t opcode, std::int16_t form) {
    if (opcode < 1 || opcode >= kQekOpcodeCount) return nullptr;
    // Form 1 selects the long names; any other value selects the short codes.
    return form == 1 ? QekCommandTable[opcode].longName : QekCommandTable[opcode].code;
}

std::int16_t GetTextOpcode(const char* text, std::int16_t form) {
    if (!text) return QekNone;
    while (*text == ' ') ++text;
    if (*text == ';') {
        // Header keywords match as prefixes, since their values follow directly: ";BRect=0,0"
        // gives QekBRect. Both forms spell them alike, so the form is not consulted.
        for (std::int16_t op = QekBRect; op <= QekEoh; ++op) {
            if (StartsWithNoCase(text, QekCommandTable[op].code)) return op;
        }
        return QekNone;
    }
    // The keyword ends at a blank, a comma or the end of the text: "LT 10,20" has length 2 and
    // matches "LT", but not with form 1, which expects "LineTo".
    std::size_t length = std::strcspn(text, " ,");
    if (length == 0) return QekNone;
    for (std::int16_t op : QekSearchOrder) {
        if (op == QekNone) break;
        const char* keyword = GetQekKeyword(op, form);
        if (std::strlen(keyword) == length && EqualNoCase(text, keyword, length)) return op;
    }
    return QekNone;
}

std::int16_t GetLineOpcode(const QekRunState* state, std::int16_t form) {
    if (!state) return QekNone;
    return GetTextOpcode(state->line, form);
}

std::int16_t GetNodeOpcode(const TextLine* line, std::int16_t form) {
    if (!line) return QekNone;
    return GetTextOpcode(GetLineText(line), form);
}

// Starts at the neighbour of from, never at from itself. Searching backward needs first, which is
// the last line examined. The count is the number of lines stepped over, including the match, or
// all those examined when nothing is found.
TextLine* FindMatchingLine(TextLine* first, TextLine* from, std::int16_t opcode,
                           std::int16_t direction, std::int32_t* count, std::int16_t form) {
    if (count) *count = 0;
    if (!from || opcode < 1 || opcode >= kQekOpcodeCount || (direction != 1 && direction != -1))
        return nullptr;
    bool nested = opcode == QekSaveState || opcode == QekResetState;
    std::int32_t level = 0;
    std::int32_t steps = 0;
    TextLine* line = from;
    for (;;) {
        if (direction == -1) {
            if (line == first || !first) break;
            line = line->prev;
        } else {
            line = line->next;
        }
        if (!line) break;
        ++steps;
        std::int16_t op = GetNodeOpcode(line, form);
        // The level is tested before this line changes it. Forward from a SaveState, the lines SS,
        // RS, RS give level 1, then 0, then a match with count 3.
        if (op == opcode && (!nested || level == 0)) {
            if (count) *count = steps;
            return line;
        }
        if (nested && op == QekSaveState)
            ++level;
        else if (nested && op == QekResetState)
            --level;
    }
    if (count) *count = steps;
    return nullptr;
}
