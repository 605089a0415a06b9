// The free disk space the disk calls report instead of the file system's, so that tests (the
// headless back end) can run the program's low-space paths. Unset, the real figures are used.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

void SetFreeSpaceOverride(std::optional<std::uint64_t> freeBytes);
std::optional<std::uint64_t> FreeSpaceOverride();

} // namespace platform
