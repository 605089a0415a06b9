/*
 * Checks DOS wildcard matching on its own, then runs directory searches through FindFirstFileA,
 * FindNextFileA and FindClose over real files. The fixture builds a small tree, makes it the
 * current directory and resets the DOS namespace, so relative patterns such as "PICS\\*.bmp"
 * resolve inside it. List runs one search to its end and returns the names in the order they came,
 * which the listing tests compare exactly. The remaining tests call the search functions directly
 * to look at entry data, error codes and handles.
 */
#include "platform/kernel/dos_namespace.h"
#include "platform/kernel/find_file.h"
#include "platform/win32.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::TempFolder;

TEST(DosWildcard, MatchesAsWindowsDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "README", true}, // also names without a dot
        {"*.*", ".", true},
        {"*", "a.b.c", true},
        {"*.QEK", "plan.qek", true}, // case-blind
        {"*.QEK", "plan.qekx", false},
        {"*.QEK", "qek", false},
        {"*.QEK", "a.b.QEK", true},
        {"*.b", "a.b.c", false},
        {"*.", "README", true}, // a trailing dot: names without a dot
        {"*.", "a.txt", false},
        {"plan.*", "plan", true}, // "name.*" also the bare name
        {"plan.*", "PLAN.QEK", true},
        {"plan.*", "planet", false},
        {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"a??.txt", "a.txt", true}, // '?' may stand for nothing before the dot
        {"a??.txt", "abc.txt", true},
        {"a??.txt", "abcd.txt", false},
        {"x*y", "xabcy", true},
        {"x*y", "xabc", false},
        {"\xC9T\xC9*", "\xE9t\xE9.qek", true},
        {"exact.txt", "EXACT.TXT", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::MatchDosWildcard(c.pattern, c.name), c.match)
            << c.pattern << " " << c.name;
}

class FindFile : public ::testing::Test {
protected:
    void SetUp() override {
        tree.write("Pics/b.BMP", "bb");
        tree.write("Pics/a.bmp", "a");
        tree.write("Pics/Chart.QEK", std::string(3000, 'x'));
        tree.write("Pics/README", "r");
        tree.write("Pics/\xE6\x97\xA5.bmp", "jp"); // no Windows-1252 form
        tree.mkdir("Pics/Sub");
        // A link without a target must stay out of listings: four names here end in .bmp, yet the
        // search for them is expected to give three.
        ASSERT_EQ(symlink("nowhere", tree.linux("Pics/broken.bmp").c_str()), 0);
        ASSERT_EQ(chdir(tree.linux().c_str()), 0);
        platform::ResetDosNamespace();
    }
    // A search that cannot start gives an empty list, and there is then no handle to close.
    std::vector<std::string> List(const std::string& pattern) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA(pattern.c_str(), &data);
        if (h == INVALID_HANDLE_VALUE) return names;
        do names.push_back(data.cFileName);
        while (FindNextFileA(h, &data));
        // The error code is read before FindClose, since a later call may overwrite it. It tells a
        // normal end from a failure halfway.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(h));
        return names;
    }
    TempFolder tree;
};

TEST_F(FindFile, ListsInCaseBlindOrderWithDotsFirst) {
    // '?' (0x3F) sorts before the letters, so the name without a Windows-1252 form leads the
    // files. A case-sensitive order would put "Chart.QEK" and "README" before "a.bmp".
    std::vector<std::string> expected = {".",     "..",        "?.bmp",  "a.bmp",
                                         "b.BMP", "Chart.QEK", "README", "Sub"};
    EXPECT_EQ(List(tree.dos("pics") + "\\*.*"), expected);
    EXPECT_EQ(List("PICS\\*.bmp"), (std::vector<std::string>{"?.bmp", "a.bmp", "b.BMP"}));
    EXPECT_EQ(List("pics\\*."), (std::vector<std::string>{".", "..", "README", "Sub"}));
    EXPECT_EQ(List("pics\\chart.qek"), (std::vector<std::string>{"Chart.QEK"}));
    // The name without a Windows-1252 form cannot be opened by its listed name.
    EXPECT_EQ(CrtFopen("pics\\?.bmp", "rb"), nullptr);
}

TEST_F(FindFile, EntryDetails) {
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA("Pics\\CHART.QEK", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 3000u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // The two 32-bit halves form one count of 100-nanosecond ticks since 1601. The clock's seconds
    // since 1970 are moved to that epoch and scaled by ten million to be comparable.
    ULONGLONG ticks = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                      data.ftLastWriteTime.dwLowDateTime;
    ULONGLONG now = (static_cast<ULONGLONG>(time(nullptr)) + 11644473600ull) * 10000000ull;
    // The smaller value is taken from the larger because an unsigned difference would wrap to a
    // huge number if the file time were slightly ahead.
    ULONGLONG apart = now > ticks ? now - ticks : ticks - now;
    EXPECT_LT(apart, 600ull * 10000000ull); // written a moment ago
    FindClose(h);
    h = FindFirstFileA("Pics\\sub", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(h);
}

TEST_F(FindFile, NoMatchesAndBadHandles) {
    WIN32_FIND_DATAA data;
    // The two errors differ by what is missing: here the folder exists but holds no match, while
    // below the folder itself is absent.
    EXPECT_EQ(FindFirstFileA("Pics\\*.xyz", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileA("Nowhere\\*.*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(FindFirstFileA("Pics\\", &data), INVALID_HANDLE_VALUE);
    // A value that no search returned has to be refused with FALSE by both calls.
    EXPECT_FALSE(FindNextFileA(reinterpret_cast<HANDLE>(0x1234), &data));
    EXPECT_FALSE(FindClose(reinterpret_cast<HANDLE>(0x1234)));
}

TEST_F(FindFile, TheRootHasNoDotEntries) {
    std::vector<std::string> names = List("C:\\*.*");
    // This must stop the test on an empty list, because names[0] is read next.
    ASSERT_FALSE(names.empty());
    EXPECT_NE(names[0], ".");
    EXPECT_NE(std::find(names.begin(), names.end(), "tmp"), names.end());
}

} // namespace
