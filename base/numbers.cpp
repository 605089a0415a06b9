#include "base/numbers.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

float RoundFloat(float x) {
    return static_cast<float>(std::floor(static_cast<double>(x) + 0.5));
}

std::int32_t RoundToLong(float x) {
    double r = std::floor(static_cast<double>(x) + 0.5);
    if (std::isnan(r)) return 0;
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(r);
}

std::int16_t RoundToShort(float x) {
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

double ReadDecimal(const char* text) {
    if (!text) return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    const bool digitFirst =
        (*text >= '0' && *text <= '9') || (*text == '.' && text[1] >= '0' && text[1] <= '9');
    if (!digitFirst) return 0;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // The matched text is a plain decimal literal; strtod tells too large from too small.
        value = std::strtod(std::string(text, end).c_str(), nullptr);
        if (std::isinf(value)) value = DBL_MAX;
    }
    return negative ? -value : value;
}

float SaturateToFloat(double value) {
    if (std::isnan(value)) return 0;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}
