// The set-up a test gives the headless back end: screen, dots per inch, free disk space.
#include "platform/testing/headless_session.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadlessSession, ScreenAndDpiReachTheMetricsAndTheScreenDc) {
    platform::HeadlessConfig config;
    config.screenWidth = 800;
    config.screenHeight = 600;
    config.dpiX = 96;
    // Different values for the two axes, so that swapping them would be noticed.
    config.dpiY = 120; // a non-square pixel aspect
    platform::testing::UseHeadless(config);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 120);
    ReleaseDC(nullptr, screen);
    // Changes the back end already in use, without a new UseHeadless. The screen DC is fetched
    // again afterwards to read the new values.
    platform::testing::Headless().SetScreen(1280, 1024, 96, 96);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    ReleaseDC(nullptr, screen);
}

TEST(HeadlessSession, FreeDiskSpaceCanBeSet) {
    platform::HeadlessConfig config;
    config.freeDiskBytes = 40960;
    platform::testing::UseHeadless(config);
    DWORD sectors = 0, bytes = 0, freeClusters = 0, total = 0;
    ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &sectors, &bytes, &freeClusters, &total));
    // Free space is sectors per cluster × bytes per sector × free clusters. The cast comes first
    // so that the product is formed in 64 bits and cannot overflow a DWORD.
    EXPECT_EQ(static_cast<unsigned long long>(sectors) * bytes * freeClusters, 40960u);
    // A negative value withdraws the fixed figure; the test asks only that 40960 is no longer
    // reported.
    platform::testing::Headless().SetFreeDiskSpace(-1);
    ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &sectors, &bytes, &freeClusters, &total));
    EXPECT_NE(static_cast<unsigned long long>(sectors) * bytes * freeClusters, 40960u);
}

} // namespace
