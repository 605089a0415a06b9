/*
 * Runs the C runtime and Win32 file calls against a temporary folder, naming files in DOS form and
 * often in another letter case than on disk. Most checks come in pairs: the result or error code
 * the caller sees, then the real Linux file, read through the tree or std::filesystem. That second
 * look matters because a call could report success and still have made a second file that differs
 * only in case. The fixture changes to the folder before it resets the namespace, so relative
 * names resolve inside it.
 */
#include "platform/kernel/dos_namespace.h"
#include "platform/win32.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::TempFolder;
namespace fs = std::filesystem;

class FileCalls : public ::testing::Test {
protected:
    void SetUp() override {
        tree.write("Docs/Report.TXT", "report");
        tree.mkdir("Docs/Empty");
        ASSERT_EQ(chdir(tree.linux().c_str()), 0);
        platform::ResetDosNamespace();
    }
    std::string D(const std::string& relative) { return tree.dos(relative); }
    TempFolder tree;
};

TEST_F(FileCalls, StreamsOpenDosNamesIgnoringCase) {
    FILE* in = CrtFopen(D("DOCS\\report.txt").c_str(), "r");
    ASSERT_NE(in, nullptr);
    char buffer[16] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, in), 6u);
    std::fclose(in);
    EXPECT_STREQ(buffer, "report");
    // Writing through another case replaces the existing file instead of making a second one.
    FILE* out = CrtFopen("docs\\REPORT.txt", "wt");
    ASSERT_NE(out, nullptr);
    std::fputs("line\r\n", out); // text mode is binary: the CR LF stays as written
    std::fclose(out);
    EXPECT_EQ(tree.read("Docs/Report.TXT"), "line\r\n");
    EXPECT_FALSE(fs::exists(tree.path() / "Docs/REPORT.txt"));
    EXPECT_EQ(CrtFopen(D("Docs\\Empty").c_str(), "r"), nullptr); // a folder is no file
    // A missing parent folder is not created for the new file.
    EXPECT_EQ(CrtFopen(D("Missing\\x.txt").c_str(), "w"), nullptr);
    EXPECT_EQ(CrtFopen(nullptr, "r"), nullptr);
}

TEST_F(FileCalls, ExclusiveCreationRefusesAnExistingFile) {
    // The file on disk is Report.TXT, so exclusive creation has to look for other spellings too;
    // the Linux exclusive flag alone would see no clash.
    EXPECT_EQ(CrtFopen(D("Docs\\report.txt").c_str(), "wbx"), nullptr);
    FILE* f = CrtFopen(D("Docs\\fresh.txt").c_str(), "wbx");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

TEST_F(FileCalls, AccessTests) {
    EXPECT_EQ(_access(D("docs\\REPORT.TXT").c_str(), 0), 0);
    // Mode 6 asks for reading and writing, mode 0 only whether the name exists.
    EXPECT_EQ(_access(D("docs\\REPORT.TXT").c_str(), 6), 0);
    EXPECT_EQ(_access(D("docs\\missing.txt").c_str(), 0), -1);
    EXPECT_EQ(_access("C:", 0), 0); // a bare drive is tested as its root
    EXPECT_EQ(_access("Q:", 0), -1);
}

TEST_F(FileCalls, RemoveAndRename) {
    EXPECT_EQ(CrtRename("Docs\\Report.txt", "Docs\\Moved.txt"), 0);
    EXPECT_TRUE(fs::exists(tree.path() / "Docs/Moved.txt"));
    tree.write("Docs/Other.txt", "other");
    // Plain Linux rename would silently replace the target, and here the target is also spelled in
    // another case.
    EXPECT_EQ(CrtRename("Docs\\Moved.txt", "Docs\\OTHER.TXT"), -1); // the target exists
    EXPECT_EQ(tree.read("Docs/Other.txt"), "other");
    EXPECT_EQ(CrtRemove("docs\\moved.TXT"), 0);
    EXPECT_FALSE(fs::exists(tree.path() / "Docs/Moved.txt"));
    EXPECT_EQ(CrtRemove("docs\\moved.TXT"), -1);
}

TEST_F(FileCalls, CopyFileOverwritesKeepsTheTimeAndRefusesItself) {
    // A time far in the past cannot be mistaken for the moment of the copy, so finding it on the
    // target shows that it was carried over.
    struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, tree.linux("Docs/Report.TXT").c_str(), old, 0), 0);
    tree.write("Copy.txt", "old contents");
    ASSERT_TRUE(CopyFileA("Docs\\REPORT.txt", "copy.TXT", FALSE));
    EXPECT_EQ(tree.read("Copy.txt"), "report");
    struct stat st {};
    ASSERT_EQ(stat(tree.linux("Copy.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    // TRUE means fail if the target exists, which also holds when its contents are already the
    // same.
    EXPECT_FALSE(CopyFileA("Docs\\Report.TXT", "Copy.txt", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    // The same file under another name (a hard link) is not copied onto itself.
    ASSERT_EQ(link(tree.linux("Docs/Report.TXT").c_str(), tree.linux("Alias.txt").c_str()), 0);
    // Opening the target for writing would empty the source as well, since both names lead to the
    // same data. The contents are read again below to show that they survived.
    EXPECT_FALSE(CopyFileA("Docs\\Report.TXT", "alias.txt", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(tree.read("Docs/Report.TXT"), "report");
    EXPECT_FALSE(CopyFileA("Nothing.txt", "x.txt", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(CopyFileA("Docs\\Report.TXT", "NoFolder\\x.txt", FALSE));
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(tree.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tessalyne-copy"), std::string::npos);
}

TEST_F(FileCalls, MoveFileRefusesAnExistingTargetButChangesLetterCase) {
    tree.write("a.txt", "a");
    tree.write("b.txt", "b");
    EXPECT_FALSE(MoveFileA("a.txt", "B.TXT"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Looking up the new name without regard to case finds the source itself, which must not count
    // as an existing target.
    EXPECT_TRUE(MoveFileA("a.txt", "A.TXT"));
    EXPECT_TRUE(fs::exists(tree.path() / "A.TXT"));
    EXPECT_FALSE(fs::exists(tree.path() / "a.txt"));
    // Only this flag lets a move replace another file.
    EXPECT_TRUE(MoveFileExA("A.TXT", "b.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(tree.read("b.txt"), "a");
    // Folders can be moved as well as files.
    EXPECT_TRUE(MoveFileA("docs\\empty", "Gone"));
    EXPECT_TRUE(fs::is_directory(tree.path() / "Gone"));
}

TEST_F(FileCalls, FoldersAndDeletion) {
    EXPECT_TRUE(CreateDirectoryA("New", nullptr));
    EXPECT_FALSE(CreateDirectoryA("NEW", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // The parent folder is missing, which is reported as a path error. DeleteFileA below makes the
    // same distinction: a missing file in an existing folder is a file error, a missing folder a
    // path error.
    EXPECT_FALSE(CreateDirectoryA("No\\Such", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // Docs still holds the report and the Empty folder.
    EXPECT_FALSE(RemoveDirectoryA("Docs"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_TRUE(RemoveDirectoryA("new"));
    // DeleteFileA takes files only; a folder is refused with access denied.
    EXPECT_FALSE(DeleteFileA("Docs"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileA("Docs\\none.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFileA("Nope\\none.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(DeleteFileA("docs\\report.txt"));
}

TEST_F(FileCalls, LowLevelFileCalls) {
    HFILE f = _lcreat("Low.bin", 0);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_hwrite(f, "0123456789", 10), 10);
    EXPECT_EQ(_llseek(f, 4, 0), 4);
    EXPECT_EQ(_hwrite(f, "", 0), 0); // cuts the file here
    // Origin 2 seeks from the end, so the returned position is the file size: 4 of the 10 bytes
    // are left after the cut.
    EXPECT_EQ(_llseek(f, 0, 2), 4);
    EXPECT_EQ(_lclose(f), 0);
    f = _lopen("LOW.BIN", OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    // The zero fill ends the string after the 4 bytes read.
    char buffer[16] = {};
    EXPECT_EQ(_hread(f, buffer, 16), 4);
    EXPECT_STREQ(buffer, "0123");
    EXPECT_EQ(_hwrite(f, "x", 1), HFILE_ERROR); // opened for reading only
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(_lopen("missing.bin", OF_READ), HFILE_ERROR);
}

TEST_F(FileCalls, DrivesAndSpace) {
    EXPECT_EQ(GetDriveTypeA("C:\\"), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(GetDriveTypeA("c:"), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(GetDriveTypeA(nullptr), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(GetDriveTypeA("Q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    // Only the root of a drive is accepted, so a folder below it gets the same answer as an
    // unmapped drive.
    EXPECT_EQ(GetDriveTypeA("C:\\tmp\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    DWORD spc = 0, bps = 0, freeClusters = 0, total = 0;
    ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &spc, &bps, &freeClusters, &total));
    // The product is kept below 2 GB, so a caller that multiplies the figures in a signed 32-bit
    // integer does not overflow.
    EXPECT_LT(static_cast<ULONGLONG>(spc) * bps * freeClusters, 0x80000000ull);
    EXPECT_LT(static_cast<ULONGLONG>(spc) * bps * total, 0x80000000ull);
    ULARGE_INTEGER available, size, free;
    // A null name asks about the current drive, which is C here, so the figures can be compared
    // with those above.
    ASSERT_TRUE(GetDiskFreeSpaceExA(nullptr, &available, &size, &free));
    EXPECT_GE(size.QuadPart, available.QuadPart);
    // Saturated only where the real figure is larger (other programs may write meanwhile).
    double reported = static_cast<double>(static_cast<ULONGLONG>(spc) * bps * freeClusters);
    double real = static_cast<double>(available.QuadPart);
    // The older call reports at most 0x7FFFF000 bytes, which is 2 GB less 4096. With 500 GB free
    // it should give about that figure, with 1 GB free about 1 GB; 64 MB of tolerance covers
    // cluster rounding and writes between the two calls.
    EXPECT_NEAR(reported, real < 0x7FFFF000 ? real : 0x7FFFF000, 64.0 * 1024 * 1024);
    EXPECT_FALSE(GetDiskFreeSpaceA("Q:\\", &spc, &bps, &freeClusters, &total));
}

} // namespace
