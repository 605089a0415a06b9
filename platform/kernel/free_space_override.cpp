/*
 * Keeps one process-wide optional byte count; an empty optional clears it, and zero bytes is a
 * real override, distinct from none.
 */
#include "platform/kernel/free_space_override.h"

namespace platform {
namespace {

std::optional<std::uint64_t>& Override() {
    static std::optional<std::uint64_t> value;
    return value;
}

} // namespace

void SetFreeSpaceOverride(std::optional<std::uint64_t> freeBytes) {
    Override() = freeBytes;
}

std::optional<std::uint64_t> FreeSpaceOverride() {
    return Override();
}

} // namespace platform
