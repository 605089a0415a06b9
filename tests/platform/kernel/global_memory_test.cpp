/*
 * Exercises the global heap calls on fixed blocks, whose handle is their address, and on movable
 * blocks, which must be locked to obtain one. It also checks the lookup of the block around a
 * pointer and a limit that makes allocation fail on demand.
 */
#include "platform/kernel/global_memory.h"
#include "platform/win32.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(GlobalMemory, FixedBlocksAreTheirOwnAddress) {
    HGLOBAL h = GlobalAlloc(GPTR, 100);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalLock(h), h);
    const auto* bytes = static_cast<const unsigned char*>(h);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(GlobalSize(h), 100u);
    EXPECT_EQ(GlobalHandle(h), h);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u); // stale: fails harmlessly
    // GlobalFree returns null on success and the handle itself on failure, so a second free gives
    // h back.
    EXPECT_EQ(GlobalFree(h), h);
}

TEST(GlobalMemory, MovableBlocksLockAndCount) {
    HGLOBAL h = GlobalAlloc(GHND, 64);
    ASSERT_NE(h, nullptr);
    void* p = GlobalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, h);
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_EQ(GlobalLock(h), p);
    // Two locks are held here. The first unlock leaves one and returns TRUE; the second reaches
    // zero and returns FALSE with NO_ERROR; a third also returns FALSE, so the last error alone
    // tells the two apart.
    EXPECT_TRUE(GlobalUnlock(h));  // still locked once
    EXPECT_FALSE(GlobalUnlock(h)); // now unlocked
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalSize(p), 0u); // the address of a movable block is no handle
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr);
}

TEST(GlobalMemory, FindsTheBlockAPointerLiesIn) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 40);
    char* p = static_cast<char*>(GlobalLock(h));
    const void* start = nullptr;
    std::size_t size = 0;
    // Offset 39 is the last byte of the 40, so a pointer anywhere inside must lead back to the
    // block's start and full size.
    ASSERT_TRUE(platform::FindGlobalBlock(p + 39, &start, &size));
    EXPECT_EQ(start, p);
    EXPECT_EQ(size, 40u);
    int local = 0;
    EXPECT_FALSE(platform::FindGlobalBlock(&local, &start, &size));
    GlobalUnlock(h);
    GlobalFree(h);
    EXPECT_FALSE(platform::FindGlobalBlock(p, &start, &size));
}

TEST(GlobalMemory, AllocationLimitForTests) {
    platform::SetGlobalAllocLimit(2);
    HGLOBAL a = GlobalAlloc(GPTR, 8);
    HGLOBAL b = GlobalAlloc(GPTR, 8);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(GlobalAlloc(GPTR, 8), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    // The limit outlasts the test. With -1 allocation works again, which the next call confirms;
    // left at 2, it could fail later tests.
    platform::SetGlobalAllocLimit(-1);
    HGLOBAL c = GlobalAlloc(GPTR, 8);
    EXPECT_NE(c, nullptr);
    GlobalFree(a);
    GlobalFree(b);
    GlobalFree(c);
}

} // namespace
