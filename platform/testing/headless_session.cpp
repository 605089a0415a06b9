/*
 * Installs a headless back end for a test, or hands back the one already running so that its state
 * is kept.
 */
#include "platform/testing/headless_session.h"

namespace platform::testing {

HeadlessBackend& UseHeadless(const HeadlessConfig& config) {
    auto backend = std::make_unique<HeadlessBackend>(config);
    // Taken before the move, which leaves backend null.
    HeadlessBackend& result = *backend;
    InstallBackend(std::move(backend));
    return result;
}

HeadlessBackend& Headless() {
    if (HeadlessBackend* h = CurrentHeadless()) return *h;
    return UseHeadless();
}

} // namespace platform::testing
