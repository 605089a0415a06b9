/*
 * Implements the Win32 global memory calls on top of malloc and records each live block in one
 * heap guarded by a mutex. A fixed block's handle is its address, whereas a movable block gets a
 * made-up number that has to be turned into an address by GlobalLock. Calls that take a handle go
 * through Resolve, and GlobalAlloc and GlobalFree keep the three maps in step. Blocks do not
 * actually move, so the lock count serves only the return values of GlobalUnlock.
 */
#include "platform/kernel/global_memory.h"

#include "platform/include/win32_kernel.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

struct Block {
    void* data;
    // The size asked for, which may be 0 although one byte is then allocated.
    std::size_t size;
    UINT flags;
    unsigned lockCount;
};

struct Heap {
    std::mutex mutex;
    std::map<std::uintptr_t, Block> byAddress;                   // every live block by its address
    // This map and handleOf are inverses and hold movable blocks only; an entry must enter and
    // leave both together.
    std::unordered_map<std::uintptr_t, std::uintptr_t> movable;  // movable handle -> address
    std::unordered_map<std::uintptr_t, std::uintptr_t> handleOf; // address -> movable handle
    std::uintptr_t nextHandle = 0x61000004;
    // Successful allocations still permitted; negative means no limit.
    long allowed = -1;
};

// Never destroyed: handlers that run at exit (the clipboard's clean-up) still free blocks.
Heap& TheHeap() {
    static Heap* heap = new Heap;
    return *heap;
}

// The block a handle names: a movable handle, or the address of a fixed block.
Block* Resolve(Heap& heap, HGLOBAL handle) {
    // The caller must hold the mutex, and the returned pointer is good only until the block is
    // erased.
    auto key = reinterpret_cast<std::uintptr_t>(handle);
    auto m = heap.movable.find(key);
    if (m != heap.movable.end())
        key = m->second;
    else if (heap.handleOf.count(key))
        return nullptr; // a movable block's address is no handle
    auto it = heap.byAddress.find(key);
    return it == heap.byAddress.end() ? nullptr : &it->second;
}

} // namespace

bool FindGlobalBlock(const void* address, const void** start, std::size_t* size) {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    auto key = reinterpret_cast<std::uintptr_t>(address);
    // upper_bound finds the first block starting beyond the address, so the one before it is the
    // only candidate. With blocks at 100 and 200, address 150 leads to the block at 100, which
    // holds it only if its size exceeds 50.
    auto it = heap.byAddress.upper_bound(key);
    if (it == heap.byAddress.begin()) return false;
    --it;
    // An empty block counts as one byte long, so its own start address is still found.
    if (key >= it->first + (it->second.size ? it->second.size : 1)) return false;
    if (start) *start = it->second.data;
    if (size) *size = it->second.size;
    return true;
}

void SetGlobalAllocLimit(long allowed) {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    heap.allowed = allowed;
}

} // namespace platform

using namespace platform;

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    if (heap.allowed == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // One byte at least, so every block has an address of its own.
    void* data = (flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1)
                                         : std::malloc(bytes ? bytes : 1);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Counted only after success, so a failed malloc uses up nothing. From 2, two calls succeed
    // and the third is refused; a negative value is never changed.
    if (heap.allowed > 0) --heap.allowed;
    auto address = reinterpret_cast<std::uintptr_t>(data);
    heap.byAddress[address] = Block{data, bytes, flags, 0};
    if (!(flags & GMEM_MOVEABLE)) return data;
    std::uintptr_t handle = heap.nextHandle;
    // Handles are counted up and not reused after a free.
    heap.nextHandle += 8;
    heap.movable[handle] = address;
    heap.handleOf[address] = handle;
    return reinterpret_cast<HGLOBAL>(handle);
}

LPVOID GlobalLock(HGLOBAL memory) {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    Block* block = Resolve(heap, memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Fixed blocks keep no count; their address is returned as it is.
    if (block->flags & GMEM_MOVEABLE) ++block->lockCount;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL memory) {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    Block* block = Resolve(heap, memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!(block->flags & GMEM_MOVEABLE)) return TRUE;
    // After two locks, the first unlock returns TRUE, the second FALSE with NO_ERROR, and a third
    // FALSE with ERROR_NOT_LOCKED. Callers therefore need the last error to tell a final unlock
    // from a failure.
    if (block->lockCount == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    --block->lockCount;
    if (block->lockCount == 0) {
        SetLastError(NO_ERROR);
        return FALSE;
    }
    return TRUE;
}

SIZE_T GlobalSize(HGLOBAL memory) {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    Block* block = Resolve(heap, memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return block->size;
}

// Takes only the exact start of a block, not an address inside it, and gives a fixed block's
// address back as its handle.
HGLOBAL GlobalHandle(LPCVOID memory) {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    auto address = reinterpret_cast<std::uintptr_t>(memory);
    if (!heap.byAddress.count(address)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto m = heap.handleOf.find(address);
    return reinterpret_cast<HGLOBAL>(m == heap.handleOf.end() ? address : m->second);
}

// Returns null on success and the handle itself on failure. The lock count is not consulted, so a
// locked block is freed too.
HGLOBAL GlobalFree(HGLOBAL memory) {
    if (!memory) return nullptr;
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    Block* block = Resolve(heap, memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    // Saved first, because erasing the map entry destroys the Block that holds the pointer.
    auto address = reinterpret_cast<std::uintptr_t>(block->data);
    std::free(block->data);
    heap.byAddress.erase(address);
    auto m = heap.handleOf.find(address);
    if (m != heap.handleOf.end()) {
        heap.movable.erase(m->second);
        heap.handleOf.erase(m);
    }
    return nullptr;
}
