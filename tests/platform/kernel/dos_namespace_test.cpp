/*
 * Checks how DOS file names map to Linux paths and back, on a real temporary folder. Drive C
 * stands for the Linux root and D for the Data folder inside the tree, so one file can be named
 * through either drive. Names are first made full against a drive and its current folder, then
 * each component is looked up on disk without regard to case. The current folders are state kept
 * between calls, which is why the fixture resets the namespace for each test.
 */
#include "platform/kernel/dos_namespace.h"
#include "platform/win32.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using testing_support::TempFolder;

class DosNamespace : public ::testing::Test {
protected:
    void SetUp() override {
        tree.mkdir("Data/Sub");
        tree.write("Data/Plan.QEK", "plan");
        tree.write("Data/Sub/notes.txt", "notes");
        tree.write("Caf\xC3\xA9/Menu.txt", "menu"); // a folder named with an e acute
        ASSERT_EQ(setenv("TESSALYNE_DRIVES", ("D=" + tree.linux("Data")).c_str(), 1), 0);
        ASSERT_EQ(chdir(tree.linux().c_str()), 0);
        // The drive list and the working folder must be set before the reset, so that it starts
        // from them.
        platform::ResetDosNamespace();
    }
    // The variable belongs to the whole process and would otherwise reach later tests.
    void TearDown() override { unsetenv("TESSALYNE_DRIVES"); }

    // A failure is returned as text with its error code, so good and bad names can share one table
    // of expectations.
    std::string Full(const std::string& name) {
        std::string full;
        return platform::GetFullDosName(name, full)
                   ? full
                   : "<fail " + std::to_string(GetLastError()) + ">";
    }
    std::string Linux(const std::string& name) {
        std::string path;
        return platform::DosNameToLinux(name, path) ? path : "<fail>";
    }

    TempFolder tree;
};

TEST_F(DosNamespace, FullNamesFromCurrentDriveAndFolder) {
    std::string here = tree.dos();
    struct Case {
        std::string name, expected;
    } cases[] = {
        {"x.qek", here + "\\x.qek"},
        {"Data\\Plan.QEK", here + "\\Data\\Plan.QEK"},
        {"Data/Sub/../Plan.QEK", here + "\\Data\\Plan.QEK"},
        {".\\Data\\.\\Sub\\", here + "\\Data\\Sub"},
        {"\\etc\\passwd", "C:\\etc\\passwd"},
        {"c:\\", "C:\\"},
        {"C:", here},               // a drive alone is its current folder
        {"C:\\..\\..\\x", "C:\\x"}, // ".." stops at the root
        {"d:\\Sub\\notes.txt", "D:\\Sub\\notes.txt"},
        {"D:notes.txt", "D:\\notes.txt"}, // D's current folder is its root
        {"name. . ", here + "\\name"},    // trailing dots and blanks go, as in Windows
        {"E:\\x", "<fail 3>"},            // not mapped
        {"a<b", "<fail 123>"},
        {"what?.txt", "<fail 123>"},
        {"\\\\server\\share", "<fail 161>"},
        {"", "<fail 3>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Full(c.name), c.expected) << c.name;
}

TEST_F(DosNamespace, FullNamesOfMaxPathOrMoreFail) {
    std::string name = "C:\\" + std::string(255, 'a');
    // The drive and backslash take 3 characters, so 255 letters make 258. With its terminator a
    // name of 259 just fills MAX_PATH, which is 260.
    EXPECT_EQ(Full(name).size(), 258u);
    EXPECT_EQ(Full(name + "b"), "C:\\" + std::string(255, 'a') + "b"); // 259 characters
    EXPECT_EQ(Full(name + "bc"), "<fail 206>");                        // 260
}

TEST_F(DosNamespace, ComponentsAreFoundIgnoringCase) {
    EXPECT_EQ(Linux(tree.dos() + "\\DATA\\plan.qek"), tree.linux("Data/Plan.QEK"));
    EXPECT_EQ(Linux(tree.dos() + "\\data\\SUB\\NOTES.TXT"), tree.linux("Data/Sub/notes.txt"));
    // Windows-1252 letters are compared too: E acute finds the UTF-8 e acute folder.
    EXPECT_EQ(Linux(tree.dos() + "\\CAF\xC9\\menu.TXT"), tree.linux("Caf\xC3\xA9/Menu.txt"));
    // Names that do not exist are kept as given, so that they can be created.
    EXPECT_EQ(Linux(tree.dos() + "\\data\\New.Qek"), tree.linux("Data/New.Qek"));
    EXPECT_EQ(Linux("D:\\SUB\\Notes.Txt"), tree.linux("Data/Sub/notes.txt"));
}

TEST_F(DosNamespace, AnExactMatchWinsOverOtherCases) {
    // The folder now holds two names that differ only in case, which needs a case-sensitive file
    // system.
    tree.write("Data/plan.qek", "second");
    EXPECT_EQ(Linux(tree.dos() + "\\Data\\plan.qek"), tree.linux("Data/plan.qek"));
    EXPECT_EQ(Linux(tree.dos() + "\\Data\\Plan.QEK"), tree.linux("Data/Plan.QEK"));
    // Neither spelled as given: the first in byte order.
    EXPECT_EQ(Linux(tree.dos() + "\\Data\\PLAN.qek"), tree.linux("Data/Plan.QEK"));
}

TEST_F(DosNamespace, LinuxPathsTakeTheClosestDrive) {
    std::string dos;
    // Both drives contain this file; D wins because its root, Data, is the longer match. The
    // accented folder below lies outside Data and falls back to C.
    ASSERT_TRUE(platform::LinuxToDosName(tree.linux("Data/Sub/notes.txt"), dos));
    EXPECT_EQ(dos, "D:\\Sub\\notes.txt");
    ASSERT_TRUE(platform::LinuxToDosName(tree.linux("Caf\xC3\xA9"), dos));
    EXPECT_EQ(dos, tree.dos("Caf\xE9"));
    ASSERT_TRUE(platform::LinuxToDosName("/", dos));
    EXPECT_EQ(dos, "C:\\");
    // The character has no Windows-1252 form. The call fails but still fills in the name, with a
    // question mark in its place.
    EXPECT_FALSE(platform::LinuxToDosName(tree.linux("\xE6\x97\xA5"), dos));
    EXPECT_EQ(dos, tree.dos("?"));
}

TEST_F(DosNamespace, EachDriveKeepsItsCurrentFolder) {
    // Drives are counted from A = 1, so C is 3 and D is 4.
    EXPECT_EQ(_getdrive(), 3);
    ASSERT_TRUE(SetCurrentDirectoryA("d:\\SUB"));
    EXPECT_EQ(_getdrive(), 4);
    char buffer[MAX_PATH];
    // On success the length leaves out the terminator.
    EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), 6u);
    EXPECT_STREQ(buffer, "D:\\Sub"); // spelled as on disk
    // Back on C: the folder is still the one C: had.
    ASSERT_TRUE(SetCurrentDirectoryA("C:"));
    GetCurrentDirectoryA(MAX_PATH, buffer);
    EXPECT_EQ(std::string(buffer), tree.dos());
    EXPECT_EQ(Full("D:notes.txt"), "D:\\Sub\\notes.txt");
    EXPECT_EQ(_chdrive(4), 0);
    EXPECT_EQ(Full("notes.txt"), "D:\\Sub\\notes.txt");
    EXPECT_EQ(_chdrive(5), -1);
    // A lone backslash means the root of the current drive, which is D by now.
    EXPECT_EQ(_chdir("\\"), 0);
    GetCurrentDirectoryA(MAX_PATH, buffer);
    EXPECT_STREQ(buffer, "D:\\");
}

TEST_F(DosNamespace, SetCurrentDirectoryRefusesFilesAndMissingFolders) {
    EXPECT_FALSE(SetCurrentDirectoryA(tree.dos("Data\\Plan.QEK").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    EXPECT_FALSE(SetCurrentDirectoryA(tree.dos("Nowhere").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    char small[4];
    // When the buffer is too small the result is the size needed, this time with the terminator
    // counted.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), tree.dos().size() + 1);
}

TEST_F(DosNamespace, CommandLineNamesBecomeFullDosNames) {
    char program[] = "tessalyne";
    char relative[] = "Data/Plan.QEK";
    char absolute[] = "/usr/share/x.qek";
    char* argv[] = {program, relative, nullptr};
    std::string line;
    ASSERT_TRUE(platform::ConvertCommandLine(2, argv, line));
    // The program name in argv[0] is left out, and the file takes its D name because Data is
    // mapped.
    EXPECT_EQ(line, "D:\\Plan.QEK");
    argv[1] = absolute;
    ASSERT_TRUE(platform::ConvertCommandLine(2, argv, line));
    EXPECT_EQ(line, "C:\\usr\\share\\x.qek");
    ASSERT_TRUE(platform::ConvertCommandLine(1, argv, line));
    EXPECT_EQ(line, "");
    // With the drive this makes 257 characters, fewer than the 259 that GetFullDosName accepts, so
    // the command line has a tighter limit of its own.
    std::string longName = "/" + std::string(254, 'x');
    argv[1] = longName.data();
    EXPECT_FALSE(platform::ConvertCommandLine(2, argv, line));
    EXPECT_EQ(line, "");
}

} // namespace
