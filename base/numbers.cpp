/*
 * Rounding adds 0.5 and takes the floor in double, so halves go upward (2.5 gives 3, -2.5 gives
 * -2); RoundToShort builds on RoundToLong, and the rest are plain comparisons and swaps.
 */
#include "base/numbers.h"

#include <cmath>

float RoundFloat(float x) {
    return static_cast<float>(std::floor(static_cast<double>(x) + 0.5));
}

std::int32_t RoundToLong(float x) {
    double r = std::floor(static_cast<double>(x) + 0.5);
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(r)) return 0;
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(r);
}

std::int16_t RoundToShort(float x) {
    // 40000 becomes -25536, while 3e9 saturates first and gives -1.
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(static_cast<std::uint32_t>(RoundToLong(x)) & 0xFFFFu));
}

float MaxFloat(float a, float b) {
    return a > b ? a : b;
}
float MinFloat(float a, float b) {
    return a < b ? a : b;
}
std::int32_t MaxLong(std::int32_t a, std::int32_t b) {
    return a > b ? a : b;
}
std::int32_t MinLong(std::int32_t a, std::int32_t b) {
    return a < b ? a : b;
}
std::int16_t MaxShort(std::int16_t a, std::int16_t b) {
    return a > b ? a : b;
}
std::int16_t MinShort(std::int16_t a, std::int16_t b) {
    return a < b ? a : b;
}

void SwapFloats(float* a, float* b) {
    float t = *a;
    *a = *b;
    *b = t;
}

void SwapLongs(std::int32_t* a, std::int32_t* b) {
    std::int32_t t = *a;
    *a = *b;
    *b = t;
}
