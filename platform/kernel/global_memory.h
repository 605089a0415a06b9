// Global memory blocks: what the platform itself needs of them besides the Win32 calls.
#pragma once

#include <cstddef>

namespace platform {

// The live global block that holds the address, with its start and size; false when none does
// (for readers that must stay inside the block a pointer came in).
bool FindGlobalBlock(const void* address, const void** start, std::size_t* size);

// Test hook: after `allowed` more successful GlobalAlloc calls every further one fails, until the
// hook is called again; a negative count lifts the limit.
void SetGlobalAllocLimit(long allowed);

} // namespace platform
