/*
 * Exercises loading text files into a linked list of lines, saving such a list, and the safe save
 * that goes through a temporary file. The fixture moves the process into a fresh folder and keeps
 * one list that the tests load into, inspect with Texts and free. Loading appends to that list, so
 * a test that loads again frees it first unless it wants the old lines. The failure tests check
 * two things together: the old file is intact and no temporary file stays behind.
 */
#include "base/line_list.h"
#include "base/safe_save.h"
#include "base/text_files.h"
#include "platform/kernel/dos_namespace.h"
#include "support/temp_folder.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using testing_support::TempFolder;
namespace fs = std::filesystem;

// Copies the texts out by following next from the given line, so a null list gives an empty vector
// and lists can be compared with plain literals.
std::vector<std::string> Texts(TextLine* line) {
    std::vector<std::string> out;
    for (; line; line = line->next) out.emplace_back(GetLineText(line));
    return out;
}

class TextFiles : public ::testing::Test {
protected:
    // The working folder changes before the DOS namespace is reset; OpeningRules later opens a
    // file by name alone and counts on this folder being current.
    void SetUp() override {
        ASSERT_EQ(chdir(tree.linux().c_str()), 0);
        platform::ResetDosNamespace();
        std::strcpy(folder, tree.dos().c_str());
    }
    // Several tests free the list themselves, so this also runs on a list that is already empty.
    void TearDown() override { FreeLineList(&list); }
    // The name goes through a local array because the loader takes a writable string. By default
    // lines may have 255 characters and the control character check is off.
    std::int16_t Load(const char* name, std::int16_t maxLength = 255, std::int16_t check = 0) {
        char n[260];
        std::strcpy(n, name);
        return LoadLineList(folder, n, &list, maxLength, check);
    }
    std::int16_t Save(const char* name) {
        char n[260];
        std::strcpy(n, name);
        return SaveLineList(folder, n, list);
    }
    // Looks only at the top level of the test folder, for names that start with ~TS.
    bool NoTemporaryFiles() {
        for (const auto& e : fs::directory_iterator(tree.path()))
            if (e.path().filename().string().rfind("~TS", 0) == 0) return false;
        return true;
    }
    TempFolder tree;
    char folder[260];
    LineList list = nullptr;
};

TEST_F(TextFiles, ReadsLfAndCrLfAndALastLineWithoutEnd) {
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},       // the last line has no line end
        {"SS\nRS", {"SS", "RS"}},     // nothing of it is lost
        {"\n\n", {"", ""}},           // empty lines stay
        {"abc \t  \r\n", {"abc \t"}}, // trailing spaces, CR and LF only
        {"", {}},
    };
    for (const Case& c : cases) {
        tree.write("in.txt", c.bytes);
        EXPECT_EQ(Load("in.txt"), 0) << c.bytes;
        EXPECT_EQ(Texts(list), c.lines) << c.bytes;
        // Without this the next case would append to these lines and the comparison would fail.
        FreeLineList(&list);
    }
}

TEST_F(TextFiles, AppendsAfterTheListsLastLine) {
    InsertLine(&list, nullptr, "first", 0, 1);
    tree.write("in.txt", "x\ny\n");
    EXPECT_EQ(Load("in.txt"), 0);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"first", "x", "y"}));
}

TEST_F(TextFiles, LongLinesAreNeitherCutNorSplit) {
    std::string line300(300, 'q');
    std::string line2000(2000, 'w');
    tree.write("long.txt", "short\n" + line300 + "\nafter\n");
    EXPECT_EQ(Load("long.txt", 255), kLineTooLong);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"short"})); // what came before stays
    FreeLineList(&list);
    // The limit is inclusive: 300 characters pass with a limit of 300. A limit of 0 means none, as
    // the line of 2000 shows below.
    EXPECT_EQ(Load("long.txt", 300), 0);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"short", line300, "after"}));
    FreeLineList(&list);
    tree.write("longer.txt", line2000 + "\r\n");
    EXPECT_EQ(Load("longer.txt", 0), 0);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{line2000}));
}

TEST_F(TextFiles, TheTextCheckStopsAtAControlCharacter) {
    tree.write("bin.txt", "ok\ttab\nbad\x01here\nnever\n");
    // Tab passes the check but byte 1 does not. The line that holds it is dropped whole, reading
    // stops there, and the lines before it stay in the list.
    EXPECT_EQ(Load("bin.txt", 255, 1), -2);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"ok\ttab"}));
    FreeLineList(&list);
    // The explicit length of 4 keeps the zero byte and what follows it; a plain literal would end
    // at "a".
    tree.write("nul.txt", std::string("a\0b\n", 4));
    EXPECT_EQ(Load("nul.txt", 255, 1), -2);
    FreeLineList(&list);
    tree.write("nul.txt", "\x80\xFF high bytes are text\n");
    EXPECT_EQ(Load("nul.txt", 255, 1), 0);
}

TEST_F(TextFiles, OpeningRules) {
    char name[] = "in.txt";
    tree.write("in.txt", "x");
    EXPECT_EQ(LoadLineList(nullptr, name, &list, 255, 0), -1);
    char empty[] = "";
    EXPECT_EQ(LoadLineList(empty, name, &list, 255, 0), 0); // the name alone, in the current folder
    FreeLineList(&list);
    char missing[] = "C:\\no\\such\\folder";
    EXPECT_EQ(LoadLineList(missing, name, &list, 255, 0), -1);
    char nofile[] = "none.txt";
    EXPECT_EQ(LoadLineList(folder, nofile, &list, 255, 0), -1);
    char path[260];
    char withSlash[260];
    std::strcpy(withSlash, (tree.dos() + "\\").c_str());
    FILE* f = OpenPathFile(withSlash, name, path, "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(std::string(path), tree.dos("in.txt"));
    EXPECT_EQ(std::string(withSlash), tree.dos()); // the trailing backslash is gone
    // On Linux fopen can open a folder for reading, so the null result needs a check of its own.
    // The joined path is filled in even though nothing was opened.
    char root[] = "C:";
    char etc[] = "etc";
    EXPECT_EQ(OpenPathFile(root, etc, path, "rb"), nullptr); // a folder, not a file
    EXPECT_STREQ(path, "C:\\etc");
}

TEST_F(TextFiles, SaveWritesCrLfAndTrimsTheListToo) {
    // On the first round the list is null, so GetLastLine has to cope with that and InsertLine has
    // to start the list.
    for (const char* t : {"SS  ", "TR 10,20", "", "RS"})
        InsertLine(&list, GetLastLine(list), t, 0, 1);
    tree.write("out.qek", "old contents");
    EXPECT_EQ(Save("OUT.QEK"), 0); // replaces the file found ignoring case
    EXPECT_EQ(tree.read("out.qek"), "SS\r\nTR 10,20\r\n\r\nRS\r\n");
    EXPECT_STREQ(GetLineText(list), "SS");
    EXPECT_TRUE(NoTemporaryFiles());
    FreeLineList(&list);
    EXPECT_EQ(Load("out.qek"), 0);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"SS", "TR 10,20", "", "RS"}));
    EXPECT_EQ(SaveLineList(folder, nullptr, list), -1);
    char name[] = "x.qek";
    // A null list is refused, so saving an empty list does not empty an existing file.
    EXPECT_EQ(SaveLineList(folder, name, nullptr), -1);
}

TEST_F(TextFiles, AFailedWriteKeepsTheOldFile) {
    // Limit the size of files this process may write: the save fails at a write or the flush.
    signal(SIGXFSZ, SIG_IGN);
    // 100 lines of 1000 characters plus CR LF come to 100200 bytes, well above the limit of 20000.
    // Ignoring SIGXFSZ turns the overrun into a write error instead of ending the process.
    std::string text(1000, 'x');
    for (int i = 0; i < 100; ++i) InsertLine(&list, GetLastLine(list), text.c_str(), 0, 1);
    tree.write("keep.qek", "precious");
    // The hard limit drops along with the soft one and lasts for the rest of the process, so later
    // tests in the same process must keep their files below 20000 bytes.
    rlimit limit{20000, 20000};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_EQ(Save("keep.qek"), -2);
    EXPECT_EQ(tree.read("keep.qek"), "precious");
    EXPECT_TRUE(NoTemporaryFiles());
    // A short list fits: the same save now succeeds.
    FreeLineList(&list);
    InsertLine(&list, nullptr, "short", 0, 1);
    EXPECT_EQ(Save("keep.qek"), 0);
    EXPECT_EQ(tree.read("keep.qek"), "short\r\n");
}

TEST_F(TextFiles, AFailedRenameKeepsTheOldFileAndRemovesTheTemporary) {
    InsertLine(&list, nullptr, "x", 0, 1);
    tree.mkdir("target.qek/inside"); // a folder in the way: the rename cannot replace it
    // A failed rename returns -2, the same as a failed write; -1 is kept for a save that could not
    // start.
    EXPECT_EQ(Save("target.qek"), -2);
    EXPECT_TRUE(fs::is_directory(tree.path() / "target.qek/inside"));
    EXPECT_TRUE(NoTemporaryFiles());
}

TEST_F(TextFiles, SafeSaveCancelLeavesNothing) {
    tree.write("t.txt", "old");
    SafeSave save;
    ASSERT_EQ(BeginSafeSave(&save, tree.dos("t.txt").c_str()), 0);
    std::fputs("new", save.stream);
    CancelSafeSave(&save);
    EXPECT_EQ(tree.read("t.txt"), "old");
    EXPECT_TRUE(NoTemporaryFiles());
    // The same struct is used again after the cancel. A begin that fails must leave stream null,
    // not the old pointer.
    EXPECT_EQ(BeginSafeSave(&save, "C:\\no\\such\\folder\\t.txt"), -1);
    EXPECT_EQ(save.stream, nullptr);
}

} // namespace
