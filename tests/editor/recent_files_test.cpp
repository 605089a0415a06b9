// The recent-file list: newest first, one entry per file whatever its letter case, five at most.
#include "editor/recent_files.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Adds entries to the recent-file list of a settings record and compares the result, as pairs of
// folder and name, with the expected order. Each test starts from default settings. Entries copies
// all kRecentFiles slots, so unused ones appear as empty pairs and are compared too.
std::vector<std::pair<std::string, std::string>> Entries(const AppSettings& s) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < kRecentFiles; ++i) entries.emplace_back(s.recentPaths[i], s.recentNames[i]);
    return entries;
}

class RecentFiles : public ::testing::Test {
protected:
    void SetUp() override { SetDefaultSettings(&s); }
    AppSettings s{};
};

TEST_F(RecentFiles, NewestFirstAndASixthPushesTheOldestOut) {
    for (const char* name : {"A.QEK", "B.QEK", "C.QEK", "D.QEK", "E.QEK", "F.QEK"})
        AddRecentEntry(&s, "C:\\DRAW", name);
    EXPECT_EQ(Entries(s),
              (std::vector<std::pair<std::string, std::string>>{{"C:\\DRAW", "F.QEK"},
                                                                {"C:\\DRAW", "E.QEK"},
                                                                {"C:\\DRAW", "D.QEK"},
                                                                {"C:\\DRAW", "C.QEK"},
                                                                {"C:\\DRAW", "B.QEK"}}));
}

TEST_F(RecentFiles, TheSameFileInAnotherLetterCaseMovesUpInsteadOfTwice) {
    // Three additions give C, B, A. The fourth matches B at index 1, takes it out and puts the new
    // spelling on top, which leaves b, C, A and two empty slots.
    AddRecentEntry(&s, "C:\\DRAW", "A.QEK");
    AddRecentEntry(&s, "C:\\DRAW", "B.QEK");
    AddRecentEntry(&s, "C:\\DRAW", "C.QEK");
    AddRecentEntry(&s, "c:\\draw", "b.qek");
    EXPECT_EQ(Entries(s), (std::vector<std::pair<std::string, std::string>>{{"c:\\draw", "b.qek"},
                                                                            {"C:\\DRAW", "C.QEK"},
                                                                            {"C:\\DRAW", "A.QEK"},
                                                                            {"", ""},
                                                                            {"", ""}}));
    // The index counts from zero: three entries fill 0 to 2, so 3 is the first empty slot.
    EXPECT_TRUE(HasRecentEntry(&s, 2));
    EXPECT_FALSE(HasRecentEntry(&s, 3));
}

TEST_F(RecentFiles, EmptyTextsAndEntriesOfTheListItself) {
    AddRecentEntry(&s, "C:\\DRAW", "A.QEK");
    // A missing folder or a missing name adds nothing, so neither of these two calls takes a slot.
    AddRecentEntry(&s, "", "B.QEK");
    AddRecentEntry(&s, "C:\\DRAW", "");
    // Z goes above A, which makes A entry 1. The next call passes pointers into the same arrays
    // that it has to rearrange.
    AddRecentEntry(&s, "C:\\OTHER", "Z.QEK");
    // Reopening entry 1 through its own buffers puts it on top unharmed.
    AddRecentEntry(&s, s.recentPaths[1], s.recentNames[1]);
    EXPECT_EQ(Entries(s)[0], (std::pair<std::string, std::string>{"C:\\DRAW", "A.QEK"}));
    EXPECT_EQ(Entries(s)[1], (std::pair<std::string, std::string>{"C:\\OTHER", "Z.QEK"}));
    EXPECT_FALSE(HasRecentEntry(&s, 2));
}

} // namespace
