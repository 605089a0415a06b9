// Zero-filled blocks of global memory, the one allocator behind line blocks and the other
// records the program allocates as a whole.
#pragma once

#include <cstdint>

// A zero-filled block of size bytes; null for a size of 0 or less, or when memory runs out.
void* AllocZeroed(std::int32_t size);

// Frees the block *memory points at and sets *memory to null; nothing for null.
void FreeMemory(void** memory);

template <typename T> void FreeMemory(T** memory) {
    void* raw = *memory;
    FreeMemory(&raw);
    *memory = nullptr;
}
