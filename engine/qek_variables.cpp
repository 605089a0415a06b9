/*
 * Runs the two statements that touch a run's variables, which are parallel name and value arrays
 * in QekRunState where an empty name marks a free slot. A definition claims the first free slot;
 * an assignment looks the name up and changes that slot's float in place, so a name must be
 * defined before it is assigned. Both read the name from run->line, but an assignment takes its
 * operand from argY[0], which must already hold the parsed number.
 */
#include "engine/qek_variables.h"

#include "base/user_abort.h"
#include "engine/error_messages.h"
#include "engine/qek_line_parser.h"
#include "engine/qek_run_state.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

const char* SkipBlanks(const char* text) {
    while (*text == ' ') ++text;
    return text;
}

std::size_t WordLength(const char* text) {
    return std::strcspn(text, " ");
}

// A NUL in either text ends the comparison as unequal, so neither is read past its end.
bool EqualNoCase(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y || x == '\0') return false;
    }
    return true;
}

// A decimal fraction with '.' whatever the locale; 0 when the text holds none.
float ReadFraction(const char* text) {
    text = SkipBlanks(text);
    bool negative = false;
    // from_chars accepts a minus but no plus, so the sign is taken off here first.
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    double value = 0;
    std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    return static_cast<float>(negative ? -value : value);
}

} // namespace

std::int16_t RunQDefStatement(QekRunState* run) {
    const char* name = SkipBlanks(SkipBlanks(run->line) + 2);
    std::size_t length = WordLength(name);
    if (length == 0) return 0;
    if (length > kQekVariableNameLength) length = kQekVariableNameLength;
    if (FindQekVariable(run, name, length) >= 0) return ErrorVariableExists;
    for (int v = 0; v < kQekVariableCount; ++v) {
        if (run->variableNames[v][0] != '\0') continue;
        std::memcpy(run->variableNames[v], name, length);
        run->variableNames[v][length] = '\0';
        // The value starts after the whole word, even when the stored name was cut to
        // kQekVariableNameLength.
        run->variableValues[v] = ReadFraction(name + WordLength(name));
        return 0;
    }
    return ErrorVariableLimit;
}

std::int16_t RunAssignment(QekRunState* run) {
    const char* name = SkipBlanks(run->line);
    const std::size_t nameLength = WordLength(name);
    const int index = FindQekVariable(run, name, nameLength);
    if (index < 0) return ErrorUndefinedVariable;
    float& value = run->variableValues[index];
    const char* op = SkipBlanks(name + nameLength);
    const std::size_t opLength = WordLength(op);
    const float operand = static_cast<float>(run->argY[0]);
    if (opLength == 1 && op[0] == '=') {
        value = operand;
    } else if (opLength == 2 && op[1] == '=' && std::strchr("+-*/", op[0])) {
        switch (op[0]) {
        case '+':
            value += operand;
            break;
        case '-':
            value -= operand;
            break;
        case '*':
            value *= operand;
            break;
        default:
            // Divisors too close to zero are refused, whatever their sign.
            if (std::fabs(operand) > 0.01f) value /= operand;
            break;
        }
    } else if (opLength >= 1 && op[0] == '@') {
        std::int16_t hour = 0, minute = 0, second = 0;
        GetTimeOfDay(&hour, &minute, &second, nullptr);
        // Only the leading letters are compared, so @hours matches too; an unknown word leaves the
        // value alone and still returns 0.
        if (EqualNoCase(op + 1, "hour", 4))
            value = static_cast<float>(hour >= 12 ? hour - 12 : hour);
        else if (EqualNoCase(op + 1, "minute", 6))
            value = static_cast<float>(minute);
        else if (EqualNoCase(op + 1, "second", 6))
            value = static_cast<float>(second);
    } else {
        return ErrorUndefinedOperator;
    }
    return 0;
}
