// The time of day and the stack query of long-running work.
#pragma once

#include <cstdint>

// Local time of day; hundredths = milliseconds / 10.
void GetTimeOfDay(std::int16_t* hour, std::int16_t* minute, std::int16_t* second,
                  std::int16_t* hundredths);
// Always -1: the stack depth is not measured (the interpreter bounds nesting itself).
std::int32_t GetStackAvailable();
