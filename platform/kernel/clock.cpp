/*
 * Answers time queries from one process-wide state, created on first use, which is either in real
 * or in virtual mode. Real readings count from the moment that state was created; virtual ones
 * come from a counter moved by reads with an automatic step, by sleeps and by explicit advances.
 * Wall time is derived from the same counters.
 */
#include "platform/kernel/clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

struct ClockState {
    bool isVirtual = false;
    std::uint64_t virtualMs = 0;
    std::uint64_t autoStepMs = 0;
    std::int64_t virtualEpochSeconds = 0;
    SteadyClock::time_point realStart = SteadyClock::now();
    std::int64_t realStartWallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count();
};

ClockState& State() {
    static ClockState state;
    return state;
}

} // namespace

std::uint64_t ClockNowMs() {
    ClockState& s = State();
    if (s.isVirtual) {
        // With virtualMs at 100 and a step of 5, this read returns 105 and the next one 110.
        s.virtualMs += s.autoStepMs;
        return s.virtualMs;
    }
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - s.realStart)
            .count());
}

void ClockUseVirtual(std::uint64_t startMs, std::int64_t virtualEpochSeconds) {
    ClockState& s = State();
    s.isVirtual = true;
    s.virtualMs = startMs;
    // Clears a step set earlier, so ClockSetAutoStep has to come after this call.
    s.autoStepMs = 0;
    s.virtualEpochSeconds = virtualEpochSeconds;
}

void ClockUseReal() { State().isVirtual = false; }

bool ClockIsVirtual() { return State().isVirtual; }

void ClockAdvance(std::uint64_t ms) {
    ClockState& s = State();
    if (s.isVirtual) s.virtualMs += ms;
}

void ClockSetAutoStep(std::uint64_t stepMs) { State().autoStepMs = stepMs; }

std::int64_t ClockWallMs() {
    ClockState& s = State();
    if (s.isVirtual) return s.virtualEpochSeconds * 1000 + static_cast<std::int64_t>(s.virtualMs);
    // Adds steady elapsed time to the wall time captured once, so a later change of the system
    // time does not make the result jump.
    return s.realStartWallMs + static_cast<std::int64_t>(ClockNowMs());
}

void ClockSleep(std::uint64_t ms) {
    ClockState& s = State();
    if (s.isVirtual) {
        s.virtualMs += ms;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace platform
