/*
 * Each read runs sscanf at the cursor text_ with a trailing %n and moves the cursor by the
 * reported length only on success, so another kind of read can be tried after a failure.
 */
#include "base/number_scanner.h"

#include <cmath>
#include <cstdio>

bool NumberScanner::Integer(long long* value) {
    long long read = 0;
    int consumed = 0;
    // %n is not counted in the result, so 1 means that the number itself was read.
    if (std::sscanf(text_, "%lld%n", &read, &consumed) != 1) return false;
    text_ += consumed;
    if (value) *value = read;
    return true;
}

bool NumberScanner::Decimal(float* value) {
    double read = 0;
    int consumed = 0;
    if (std::sscanf(text_, "%lf%n", &read, &consumed) != 1) return false;
    // Checked before the cast, which is undefined beyond the float range; 1e39 stays unread.
    if (!std::isfinite(read) || std::fabs(read) > 3.4028234663852886e38) return false;
    text_ += consumed;
    if (value) *value = static_cast<float>(read);
    return true;
}

bool NumberScanner::Double(double* value) {
    double read = 0;
    int consumed = 0;
    if (std::sscanf(text_, "%lf%n", &read, &consumed) != 1 || !std::isfinite(read)) return false;
    text_ += consumed;
    if (value) *value = read;
    return true;
}

// values needs room for max entries.
int NumberScanner::Integers(long long* values, int max) {
    int count = 0;
    while (count < max && Integer(&values[count])) ++count;
    return count;
}

int NumberScanner::Decimals(float* values, int max) {
    int count = 0;
    while (count < max && Decimal(&values[count])) ++count;
    return count;
}
