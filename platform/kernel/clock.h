// The one clock of the platform: GetTickCount, local time, timers, double clicks, caret blink and
// control repeats all read it. It is the monotonic system clock, or a virtual clock that tests
// move by hand (the headless back end) so that timing-dependent behaviour is deterministic.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since the clock started (monotonic; never goes back).
std::uint64_t ClockNowMs();

// Switches to the virtual clock, starting at startMs. Local time then reads as
// virtualEpochSeconds (seconds since 1970, UTC) plus the elapsed virtual time.
void ClockUseVirtual(std::uint64_t startMs = 0, std::int64_t virtualEpochSeconds = 1766102400);
void ClockUseReal();
bool ClockIsVirtual();

// Virtual clock only: moves the clock forward.
void ClockAdvance(std::uint64_t ms);
// Virtual clock only: every read first advances the clock by stepMs (0 = off), so busy waits end.
void ClockSetAutoStep(std::uint64_t stepMs);

// Wall-clock time in milliseconds since 1970 (UTC), consistent with ClockNowMs.
std::int64_t ClockWallMs();

// Blocks the calling thread for up to ms: really sleeps on the real clock; on the virtual clock
// it advances the clock instead and returns at once.
void ClockSleep(std::uint64_t ms);

} // namespace platform
