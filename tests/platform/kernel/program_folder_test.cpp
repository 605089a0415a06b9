/*
 * Checks which folder the program treats as its own: the executable's folder when it holds the
 * program's text file and can be written, otherwise a per-user data folder filled from the
 * installed files. The choice depends on the environment variables XDG_DATA_HOME and HOME and on
 * the files on disk, so the fixture points the first into a temporary tree and lays out an
 * installed copy there. The last two tests check the DOS names reported for the module and the
 * Windows folder.
 */
#include "platform/kernel/dos_namespace.h"
#include "platform/kernel/program_folder.h"
#include "platform/win32.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using testing_support::TempFolder;
namespace fs = std::filesystem;

class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Setting the variable for every test also undoes the test below that removes it, as the
        // environment belongs to the whole process.
        ASSERT_EQ(setenv("XDG_DATA_HOME", tree.linux("home/.data").c_str(), 1), 0);
        // An installed program: <prefix>/bin/tessalyne and <prefix>/share/tessalyne.
        tree.write("prefix/bin/tessalyne", "");
        tree.write("prefix/share/tessalyne/TSLYA.TXT", "installed texts");
        tree.write("prefix/share/tessalyne/DRAWINGS/Sample.QEK", ";EOH");
    }
    TempFolder tree;
};

TEST_F(ProgramFolder, APortableFolderWithTheProgramFilesIsUsedAsItIs) {
    tree.write("portable/tessalyne", "");
    tree.write("portable/tslya.txt", "texts"); // found ignoring case
    EXPECT_EQ(platform::ChooseProgramFolder(tree.linux("portable/tessalyne")),
              tree.linux("portable"));
    // Choosing the portable folder must leave no per-user folder behind.
    EXPECT_FALSE(fs::exists(tree.path() / "home/.data/tessalyne"));
}

TEST_F(ProgramFolder, AnInstalledProgramGetsAPerUserFolderFilledOnFirstStart) {
    std::string chosen = platform::ChooseProgramFolder(tree.linux("prefix/bin/tessalyne"));
    EXPECT_EQ(chosen, tree.linux("home/.data/tessalyne"));
    EXPECT_EQ(tree.read("home/.data/tessalyne/TSLYA.TXT"), "installed texts");
    EXPECT_EQ(tree.read("home/.data/tessalyne/DRAWINGS/Sample.QEK"), ";EOH");
    // The user's own changes survive the next start.
    tree.write("home/.data/tessalyne/DRAWINGS/Sample.QEK", "changed");
    // The second start finds the per-user folder already filled and must not copy the installed
    // ";EOH" over the changed file.
    platform::ChooseProgramFolder(tree.linux("prefix/bin/tessalyne"));
    EXPECT_EQ(tree.read("home/.data/tessalyne/DRAWINGS/Sample.QEK"), "changed");
}

TEST_F(ProgramFolder, AReadOnlyFolderWithTheProgramFilesIsNotUsed) {
    // Permission bits do not hold root back, so the read-only case cannot be produced for that
    // user.
    if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    tree.write("prefix/bin/TSLYA.TXT", "texts");
    // The text file is present, so the missing write permission is what sends the choice to the
    // per-user folder.
    chmod(tree.linux("prefix/bin").c_str(), 0555);
    EXPECT_EQ(platform::ChooseProgramFolder(tree.linux("prefix/bin/tessalyne")),
              tree.linux("home/.data/tessalyne"));
    // Write permission is given back so that the files in the folder can be deleted again.
    chmod(tree.linux("prefix/bin").c_str(), 0755);
}

TEST_F(ProgramFolder, WithoutXdgDataHomeTheHomeFolderIsUsed) {
    // With the variable gone, the data folder falls back to .local/share under HOME.
    unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(setenv("HOME", tree.linux("anna").c_str(), 1), 0);
    EXPECT_EQ(platform::GetUserDataHome(), tree.linux("anna/.local/share"));
    EXPECT_EQ(platform::ChooseProgramFolder(tree.linux("prefix/bin/tessalyne")),
              tree.linux("anna/.local/share/tessalyne"));
}

TEST_F(ProgramFolder, ModuleFileNameIsTheProgramFolderWithTheExecutableName) {
    // Both resets come first so that the name does not rest on state left by an earlier test.
    platform::ResetDosNamespace();
    platform::ResetProgramFolder();
    char name[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, name, MAX_PATH);
    ASSERT_GT(length, 0u);
    std::string exe = fs::path(platform::GetExecutablePath()).filename().string();
    std::string dos;
    // The program folder is a Linux path, while the module name is a DOS one, so it is converted
    // before the two are compared.
    platform::LinuxToDosName(platform::GetProgramFolder(), dos);
    EXPECT_EQ(std::string(name), dos + "\\" + exe);
    EXPECT_EQ(length, std::strlen(name));
    char small[5];
    // A buffer that is too small yields its own size, 5, instead of the needed length. It holds
    // four characters and the closing null, hence the substr(0, 4) below.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(small), dos.substr(0, 4));
}

TEST_F(ProgramFolder, WindowsFolderIsAPerUserFolder) {
    platform::ResetDosNamespace();
    char folder[MAX_PATH];
    UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::string(folder), tree.dos("home\\.data\\tessalyne-windows"));
    // Nothing in the test or the fixture makes this folder, so asking for its name must have
    // created it.
    EXPECT_TRUE(fs::is_directory(tree.path() / "home/.data/tessalyne-windows"));
}

} // namespace
