/*
 * Wraps GlobalAlloc and GlobalFree; GPTR memory is fixed, so its handle serves directly as the
 * pointer.
 */
#include "base/zeroed_memory.h"

#include "platform/win32.h"

void* AllocZeroed(std::int32_t size) {
    if (size <= 0) return nullptr;
    return GlobalAlloc(GPTR, static_cast<SIZE_T>(size));
}

void FreeMemory(void** memory) {
    if (!memory || !*memory) return;
    GlobalFree(*memory);
    *memory = nullptr;
}
