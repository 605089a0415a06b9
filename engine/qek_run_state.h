// The record of one interpreter run: the parsed line with its 32 argument slots and string
// argument, the header texts, and the run's flow-control stacks, variables and recorded blocks.
// A run zero-fills it at its start.
#pragma once

#include "base/line_list.h"

#include <cstdint>

struct GraphicsState;

constexpr int kQekArgumentPoints = 8;
constexpr int kQekSlotCount = 32;
constexpr int kQekStringLength = 255;
constexpr int kQekHeaderTextLength = 63;
constexpr int kQekFileNameLength = 259;
constexpr int kQekStackDepth = 10;
constexpr int kQekVariableCount = 25;
constexpr int kQekVariableNameLength = 15;
constexpr int kQekSavedStates = 10;

struct QekGoSubEntry {
    TextLine* returnLine;    // list runs: the line after the GoSub line
    std::int64_t fileOffset; // file runs: the offset after it
    std::int16_t lineNumber; // list runs: the line number to restore
};

struct QekLoopEntry {
    std::int32_t remaining;  // 32 bits: 'LO 40000' runs 40000 times
    TextLine* bodyStart;     // list runs: the line after the Loop line
    std::int64_t fileOffset; // file runs: the offset of the body
    std::int16_t lineNumber;
};

struct QekRunState {
    // ---- The parsed line
    char* line;                  // the current line's text, past its leading blanks
    std::int16_t lineLength;     // strlen of the line after the leading blanks
    std::int16_t opcode;         // the opcode of the line being run
    std::int16_t previousOpcode; // the opcode of the line run before it (kept by the run loops)
    std::int16_t parsedOpcode;   // the opcode of the line parsed before with this record
    // Slot s (0-31) is element s / 4 of argX (s % 4 == 0), incX (1), argY (2) or incY (3).
    // Doubles keep fractions and every 32-bit integer exactly.
    double argX[kQekArgumentPoints];
    double argY[kQekArgumentPoints];
    double incX[kQekArgumentPoints];
    double incY[kQekArgumentPoints];
    char argText[kQekStringLength + 1];
    char desc1[kQekHeaderTextLength + 1];
    char desc2[kQekHeaderTextLength + 1];
    char fileName[kQekFileNameLength + 1]; // the file of the last Chart, Call or Image line
    // A parse that fails on an undefined variable leaves the message text "[<line>]" here for
    // error 38 (the whole line, as it was).
    char errorText[kQekStringLength + 3];

    // ---- The run
    TextLine* node;            // the current line (list runs); null in file runs
    std::int16_t lineNumber;   // 1-based number of the current line
    std::int16_t blockDepth;   // SaveState/ResetState nesting of the lines parsed so far
    std::int16_t stateDepth;   // GraphicsState copies on the run's state stack
    GraphicsState* stateStack; // storage for kQekSavedStates states, owned by the run
    std::int16_t goSubDepth;
    QekGoSubEntry goSubStack[kQekStackDepth];
    std::int16_t loopDepth;
    QekLoopEntry loopStack[kQekStackDepth];
    char variableNames[kQekVariableCount][kQekVariableNameLength + 1]; // "" = free slot
    float variableValues[kQekVariableCount];
    TextLine* smartBlockFirst;
    TextLine* smartBlockLast;
    TextLine* styleBlockFirst;
    TextLine* styleBlockLast;
    TextLine* dataBlockFirst;
    TextLine* dataBlockLast;
    double textPathX[4];
    double textPathY[4];
};

// The numeric slot s (0-31) of the parsed line.
inline double& QekSlot(QekRunState& state, int s) {
    double* arrays[4] = {state.argX, state.incX, state.argY, state.incY};
    return arrays[s % 4][s / 4];
}
