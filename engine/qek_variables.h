// The variable statements of QEK: QDef ('QD name value') and assignments ('name op value').
#pragma once

#include <cstdint>

struct QekRunState;

// Defines a variable of the run; 0, or the error code (36 the name exists, 37 all 25 slots are
// used). The value is the decimal fraction after the name (0 when absent).
std::int16_t RunQDefStatement(QekRunState* run);
// Assigns to a variable: '=', '+=', '-=', '*=', '/=' take the first number after the operator
// (argY[0]); '@hour', '@minute', '@second' the time of day. 0, or the error code (38 no such
// variable, 28 an unknown operator). A division by a divisor of magnitude 0.01 or less leaves
// the variable unchanged.
std::int16_t RunAssignment(QekRunState* run);
