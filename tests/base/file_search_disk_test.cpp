/*
 * Runs the file search and the disk helpers on real files in a temporary folder, addressed by
 * DOS-style names. The fixture builds a small tree and makes it the current directory, so relative
 * names such as LIB\*.QEK resolve there without regard to case. Checks of the outcome go around
 * the code under test, through the folder's Linux paths.
 */
#include "base/disk_files.h"
#include "base/file_search.h"
#include "platform/kernel/dos_namespace.h"
#include "platform/win32.h"
#include "support/temp_folder.h"

#include <fcntl.h>

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::TempFolder;

class FileSearchAndDisks : public ::testing::Test {
protected:
    // The zone is fixed because the search reports local time and a test expects hour 10. The
    // namespace is reset after chdir, so that it starts from this test's folder.
    void SetUp() override {
        setenv("TZ", "UTC0", 1);
        tzset();
        tree.write("Lib/Chart.QEK", "12345");
        tree.write("Lib/a.qek", "1");
        tree.mkdir("Lib/Sub");
        struct timespec t[2] = {{1718445600, 0}, {1718445600, 0}}; // 2024-06-15 10:00:00
        utimensat(AT_FDCWD, tree.linux("Lib/Chart.QEK").c_str(), t, 0);
        ASSERT_EQ(chdir(tree.linux().c_str()), 0);
        platform::ResetDosNamespace();
    }
    TempFolder tree;
};

// A last argument of 1 starts a search, 0 continues it; the result is 0 for a find and 1 at the
// end. The order ignores case: by plain byte values Chart.QEK would come before a.qek.
TEST_F(FileSearchAndDisks, WalksOneSearchAtATime) {
    FoundFileInfo info;
    std::vector<std::string> names;
    for (std::int16_t r = FindFileEntry("LIB\\*.QEK", &info, 1); r == 0;
         r = FindFileEntry(nullptr, &info, 0))
        names.push_back(info.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.qek", "Chart.QEK"}));
    EXPECT_EQ(FindFileEntry(nullptr, &info, 0), 1); // stays ended
    ASSERT_EQ(FindFileEntry("lib\\chart.qek", &info, 1), 0);
    EXPECT_EQ(info.size, 5);
    EXPECT_EQ(info.year, 2024);
    EXPECT_EQ(info.month, 6);
    EXPECT_EQ(info.day, 15);
    EXPECT_EQ(info.hour, 10);
    EXPECT_EQ(info.minute, 0);
    EXPECT_EQ(info.isFolder, 0);
    ASSERT_EQ(FindFileEntry("lib\\sub", &info, 1), 0);
    EXPECT_EQ(info.isFolder, 1);
    EXPECT_NE(info.attributes & 0x10u, 0u);
    EXPECT_EQ(FindFileEntry("lib\\*.none", &info, 1), 1);
    EXPECT_STREQ(info.name, ""); // cleared
}

TEST_F(FileSearchAndDisks, SizesOfLargeFilesAre64Bit) {
    // A sparse file of 5 GiB takes no room.
    FILE* f = std::fopen(tree.linux("Lib/huge.bin").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ftruncate(fileno(f), 5ll << 30), 0);
    std::fclose(f);
    FoundFileInfo info;
    ASSERT_EQ(FindFileEntry("Lib\\huge.bin", &info, 1), 0);
    // Cut to 32 bits, the size would read as 1 GiB.
    EXPECT_EQ(info.size, 5ll << 30);
}

TEST_F(FileSearchAndDisks, SearchBeforeAnyStartFindsNothing) {
    FoundFileInfo info;
    EXPECT_EQ(FindFileEntry(nullptr, &info, 0), 1);
}

// Opening a file as its own target would empty it before it is read, so the copy is refused with
// -1. The hard link has a different name, so comparing paths is not enough; the files themselves
// must be compared. Reading a.qek afterwards shows that its content survived.
TEST_F(FileSearchAndDisks, CopyDiskFileRefusesItself) {
    EXPECT_EQ(CopyDiskFile("Lib\\Chart.QEK", "Lib\\copy.qek"), 0);
    EXPECT_EQ(tree.read("Lib/copy.qek"), "12345");
    EXPECT_EQ(CopyDiskFile("Lib\\Chart.QEK", "lib\\CHART.qek"), -1); // same name, other case
    // The same file through another path: a hard link, and a path with "..".
    ASSERT_EQ(link(tree.linux("Lib/a.qek").c_str(), tree.linux("link.qek").c_str()), 0);
    EXPECT_EQ(CopyDiskFile("Lib\\a.qek", "link.qek"), -1);
    EXPECT_EQ(CopyDiskFile("Lib\\a.qek", "Lib\\Sub\\..\\a.qek"), -1);
    EXPECT_EQ(tree.read("Lib/a.qek"), "1");
    // A missing, an empty and a null source fail in the same way.
    EXPECT_EQ(CopyDiskFile("Lib\\none.qek", "x.qek"), -1);
    EXPECT_EQ(CopyDiskFile("", "x.qek"), -1);
    EXPECT_EQ(CopyDiskFile(nullptr, "x.qek"), -1);
}

TEST_F(FileSearchAndDisks, DriveQueries) {
    EXPECT_EQ(GetPathDriveType("c:\\tmp"), DRIVE_FIXED);
    EXPECT_EQ(GetPathDriveType("q:\\x"), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(GetPathDriveType(nullptr), DRIVE_FIXED);
    EXPECT_EQ(GetPathDriveType("Relative\\x"), DRIVE_FIXED); // the current drive, not "R:"
    ULARGE_INTEGER available;
    ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &available, nullptr, nullptr));
    // Drives are numbered from A as 1, so 3 is C: and 17 is Q:, while 0 means the current drive.
    std::uint64_t free = GetDriveFreeSpace(3);
    // Allow for other programs writing meanwhile.
    EXPECT_NEAR(static_cast<double>(free), static_cast<double>(available.QuadPart),
                64.0 * 1024 * 1024);
    EXPECT_NEAR(static_cast<double>(GetDriveFreeSpace(0)), static_cast<double>(free),
                64.0 * 1024 * 1024);
    EXPECT_EQ(GetDriveFreeSpace(17), 0u); // Q: is not mapped
}

} // namespace
