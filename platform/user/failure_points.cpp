/*
 * Keeps one pending count per failure kind in a function-local static array: requests add to a
 * count, a successful consume takes one off, and clearing zeroes them all.
 */
#include "platform/user/failure_points.h"

#include <array>

namespace platform {
namespace {

std::array<int, static_cast<int>(FailurePoint::Count)>& Pending() {
    static std::array<int, static_cast<int>(FailurePoint::Count)> pending{};
    return pending;
}

} // namespace

void RequestFailure(FailurePoint point, int count) {
    Pending()[static_cast<int>(point)] += count;
}

bool ConsumeFailure(FailurePoint point) {
    int& n = Pending()[static_cast<int>(point)];
    if (n <= 0) return false;
    --n;
    return true;
}

void ClearFailures() {
    Pending().fill(0);
}

} // namespace platform
