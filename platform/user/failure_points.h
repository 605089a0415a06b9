// Failures that tests can ask for: the next call of the named kind fails as if the system had
// refused it. Each request is used up by the first call it hits.
#pragma once

namespace platform {

enum class FailurePoint {
    CreateWindow,
    RegisterClass,
    SetTimer,
    OpenClipboard,
    DialogBox,
    ResourceLoad,
    Count
};

void RequestFailure(FailurePoint point, int count = 1);
// True (and one request used up) when a failure of this kind is pending.
bool ConsumeFailure(FailurePoint point);
void ClearFailures();

} // namespace platform
