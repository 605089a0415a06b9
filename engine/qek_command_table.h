// The QEK vocabulary: the opcode table with its two-letter codes and long names, the opcode of a
// line, and the search for a matching line (such as the ResetState of a SaveState).
#pragma once

#include "base/line_list.h"

#include <cstdint>

struct QekRunState;

// 0 means no command (an empty, label, comment or text line, or a variable statement).
enum QekOpcode : std::int16_t {
    QekNone = 0,
    QekBRect = 1,
    QekDesc1 = 2,
    QekDesc2 = 3,
    QekEoh = 4,
    QekSaveState = 5,
    QekResetState = 6,
    QekBoundingBox = 7,
    QekFrame = 8,
    QekScale = 9,
    QekTranslate = 10,
    QekRotate = 11,
    QekInvertX = 12,
    QekInvertY = 13,
    QekMoveTo = 14,
    QekCurve = 15,
    QekCurveTo = 16,
    QekLine = 17,
    QekLineTo = 18,
    QekCirc = 19,
    QekPie = 20,
    QekRect = 21,
    QekFont = 22,
    QekPrint = 23,
    QekTextPath = 24,
    QekGxSet = 25,
    QekPaintstyle = 26,
    QekOlColor = 27,
    QekFiColor = 28,
    QekOlCmyk = 29,
    QekFiCmyk = 30,
    QekLinestyle = 31,
    QekLinewidth = 32,
    QekBezier = 33,
    QekLoop = 34,
    QekEndLoop = 35,
    QekSmartObject = 36,
    QekChartStyle = 37,
    QekChartBlock = 38,
    QekTextStyle = 39,
    QekTextBlock = 40,
    QekEndBlock = 41,
    QekClear = 42,
    QekChart = 43,
    QekCall = 44,
    QekImage = 45,
    QekPause = 46,
    QekGoTo = 47,
    QekGoSub = 48,
    QekReturn = 49,
    QekExit = 50,
    QekPrompt = 51,
    QekStop = 52,
    QekQDef = 53,
};

constexpr int kQekOpcodeCount = 54;

// For every opcode its code (form 0) and long name (form 1); the header keys for 1-4.
struct QekCommandEntry {
    const char* code;
    const char* longName;
};
extern const QekCommandEntry QekCommandTable[kQekOpcodeCount];

// The order in which a first word is tried against the table (most frequent first).
extern const std::int16_t QekSearchOrder[kQekOpcodeCount];

// The code (form 0) or long name (form 1) of opcodes 1-53; null for any other opcode.
const char* GetQekKeyword(std::int16_t opcode, std::int16_t form);

// The opcode of a line's text: header keys by their prefix, ignoring case; otherwise the first
// word (up to a blank or comma), which must equal a code (form 0) or long name (form 1) as a
// whole word, ignoring case.
std::int16_t GetTextOpcode(const char* text, std::int16_t form);
// The opcode of the line held in the run state's line field.
std::int16_t GetLineOpcode(const QekRunState* state, std::int16_t form);
// The opcode of a line node's text; 0 for a null node.
std::int16_t GetNodeOpcode(const TextLine* line, std::int16_t form);

// Walks from the line after (direction 1) or before (direction -1) `from` to the first line of
// the given opcode (by GetTextOpcode's rule). For SaveState and ResetState only a line at
// nesting level 0 matches: every SaveState passed raises the level, every ResetState lowers it.
// Walking backwards stops at the list's first line. count receives the steps taken. Null when
// none is found, for an opcode outside 1-53 or a null line.
TextLine* FindMatchingLine(TextLine* first, TextLine* from, std::int16_t opcode,
                           std::int16_t direction, std::int32_t* count, std::int16_t form);
