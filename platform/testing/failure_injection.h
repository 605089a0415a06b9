// Make the next call of a kind fail as if the system refused it: CreateWindowExA, RegisterClassA,
// SetTimer, OpenClipboard, DialogBoxParamA or a resource load.
#pragma once

#include "platform/user/failure_points.h"

namespace platform::testing {

inline void FailNext(FailurePoint point, int count = 1) {
    RequestFailure(point, count);
}

} // namespace platform::testing
