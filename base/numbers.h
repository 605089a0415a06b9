// The program's one rounding rule, floor(x + 0.5) in double precision, and small min, max and
// swap helpers.
#pragma once

#include <cstdint>

float RoundFloat(float x);
// floor(x + 0.5) as i32, saturated at the i32 limits; NaN gives 0.
std::int32_t RoundToLong(float x);
// The low 16 bits of RoundToLong(x): values outside -32768 ... 32767 wrap, as callers expect.
std::int16_t RoundToShort(float x);

// Max: a when a > b, else b. Min: a when a < b, else b (so equal values give b).
float MaxFloat(float a, float b);
float MinFloat(float a, float b);
std::int32_t MaxLong(std::int32_t a, std::int32_t b);
std::int32_t MinLong(std::int32_t a, std::int32_t b);
std::int16_t MaxShort(std::int16_t a, std::int16_t b);
std::int16_t MinShort(std::int16_t a, std::int16_t b);
void SwapFloats(float* a, float* b);
void SwapLongs(std::int32_t* a, std::int32_t* b);
