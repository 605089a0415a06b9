/*
 * Splits a script line once, then converts single fields by number. When Get fails, the reader
 * leaves its output untouched, so the caller's default stands.
 */
#include "movies/script_line_fields.h"

#include "base/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

ScriptLineFields::ScriptLineFields(const char* line) : line_(line ? line : "") {
    count_ = SplitCsvFields(line_, fields_, kMaxFields);
}

bool ScriptLineFields::Get(int n) {
    return GetCsvField(line_, fields_, count_, static_cast<std::int16_t>(n), text_, kFieldBuffer) ==
           0;
}

void ScriptLineFields::Integer(int n, std::int16_t* out, long low, long high) {
    // Clamped before narrowing, so large numbers cannot wrap.
    if (Get(n))
        *out = static_cast<std::int16_t>(std::clamp(std::strtol(text_, nullptr, 10), low, high));
}

void ScriptLineFields::Word(int n, std::uint32_t* out) {
    // The wider parse accepts both 4294967295 and -1, which give the same bits.
    if (Get(n)) *out = static_cast<std::uint32_t>(std::strtoll(text_, nullptr, 10));
}

void ScriptLineFields::Decimal(int n, float* out, float low, float high) {
    if (!Get(n)) return;
    // NaN would pass through clamp, so it becomes low.
    const double value = std::strtod(text_, nullptr);
    *out =
        std::isnan(value) ? low : static_cast<float>(std::clamp(value, double{low}, double{high}));
}

void ScriptLineFields::Text(int n, char* out, std::size_t size) {
    if (Get(n) && size > 0) CopyString(out, text_, static_cast<std::int16_t>(size - 1));
}
