// Set-up of the headless back end for a test: a fresh back end with the screen, dpi and stall
// limit the test wants, on the virtual clock.
#pragma once

#include "platform/backend/headless/headless_backend.h"

namespace platform::testing {

// Installs a new headless back end (the previous one goes) and returns it.
HeadlessBackend& UseHeadless(const HeadlessConfig& config = HeadlessConfig{});
// The headless back end in use; installs one with the defaults when another (or none) runs.
HeadlessBackend& Headless();

} // namespace platform::testing
