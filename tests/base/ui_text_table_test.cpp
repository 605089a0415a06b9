// The UI text loader against a table of well-formed and broken files, and the help call.
#include "base/ui_text_table.h"
#include "platform/kernel/dos_namespace.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

using testing_support::TempFolder;

// One file and what loading it must give. used is the expected return value: 1 for the empty
// string at the start of the buffer, plus the length and closing zero of every text stored.
struct Case {
    const char* name;
    std::string file;
    std::uint16_t bufferSize;
    std::int16_t count;
    std::int16_t section;
    std::int16_t allSections;
    std::map<int, std::string> entries; // every other entry is empty
    std::uint16_t used;
};

class UiTextTableTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ResetDosNamespace(); }
    // Writes the case's file and sizes the table and buffer to the case. The buffer is filled with
    // x so that bytes the loader fails to clear show up in the test.
    std::uint16_t Load(const Case& c, std::vector<char*>& table, std::vector<char>& buffer) {
        folder.write("TEXTS.TXT", c.file);
        buffer.assign(c.bufferSize, 'x');
        table.assign(static_cast<size_t>(c.count), nullptr);
        return LoadUiTexts(folder.dos().c_str(), "TEXTS.TXT", buffer.data(), c.bufferSize,
                           table.data(), c.count, c.section, c.allSections);
    }
    TempFolder folder;
};

// With "D001=" in front, 250 letters make 255 characters, so a reader taking 255 at a time would
// start its next piece exactly at "D002=" and mistake it for an entry.
const std::string kLong(250, 'a');

// With allSections set, an entry's index is its header's number plus its own: 100 and D005 give
// 105. Otherwise only the section whose header equals section is read, and D001 is index 1
// whatever the header says. In the full buffer case 11 of 14 bytes are used when "ij" comes; its 3
// bytes would end exactly at 14, yet it is refused, and "k" is not tried although 2 bytes would
// fit. In the escape case, \n and \t become two characters each while \x stays, so 9 characters
// and a zero make 10.
const Case kCases[] = {
    {"entries of all sections are numbered from their headers",
     "StartIndex=0\r\nD001=one\r\nStartIndex=100\r\nD005=x\r\n",
     100,
     200,
     0,
     1,
     {{1, "one"}, {105, "x"}},
     1 + 4 + 2},
    {"a header in lower case opens its section",
     "StartIndex=130\r\nD000=no\r\nstartindex=140\r\nD002=yes\r\n",
     100,
     10,
     140,
     0,
     {{2, "yes"}},
     1 + 4},
    {"one section: entries before its header are ignored and the next header ends it",
     "D001=none\r\nStartIndex=20\r\nD001=early\r\nStartIndex=60\r\nD001=mine\r\n"
     "D003=three\r\nStartIndex=80\r\nD001=later\r\n",
     100,
     10,
     60,
     0,
     {{1, "mine"}, {3, "three"}},
     1 + 5 + 6},
    {"badly formed entry lines are ignored; an empty text leaves the entry",
     "StartIndex=0\r\nD001=first\r\nd002=lower\r\nD03=short\r\nD001=\r\nD0x4=letter\r\n"
     "E005=other\r\nD006 =space\r\n",
     100,
     10,
     0,
     0,
     {{1, "first"}},
     1 + 6},
    {"a header without a number is not a header",
     "StartIndex=x\r\nD001=no section\r\nStartIndex=0\r\nD002=ok\r\n",
     100,
     10,
     0,
     0,
     {{2, "ok"}},
     1 + 3},
    {"comments, blank lines and trailing blanks",
     "; a comment\r\n* another\r\n\r\n   \r\nStartIndex=0\r\nD001=text   \r\nD002=tab\t\r\n",
     100,
     10,
     0,
     0,
     {{1, "text"}, {2, "tab\t"}},
     1 + 5 + 5},
    {"line feeds alone and a last line without a line end",
     "StartIndex=0\nD001=lf\nD002=last",
     100,
     10,
     0,
     0,
     {{1, "lf"}, {2, "last"}},
     1 + 3 + 5},
    {"escapes become CR LF and blank TAB at their own length",
     "StartIndex=0\r\nD001=a\\nb\\tc\\x\r\n",
     100,
     10,
     0,
     0,
     {{1, "a\r\nb \tc\\x"}},
     1 + 10},
    {"a later line of the same entry wins and the earlier text stays in the buffer",
     "StartIndex=0\r\nD001=old\r\nD001=new\r\n",
     100,
     10,
     0,
     0,
     {{1, "new"}},
     1 + 4 + 4},
    {"an entry outside the table stops the reading",
     "StartIndex=0\r\nD001=in\r\nD012=out\r\nD002=after\r\n",
     100,
     10,
     0,
     0,
     {{1, "in"}},
     1 + 3},
    {"a full buffer keeps what fitted",
     "StartIndex=0\r\nD001=abcd\r\nD002=efgh\r\nD003=ij\r\nD004=k\r\n",
     14,
     10,
     0,
     0,
     {{1, "abcd"}, {2, "efgh"}},
     1 + 5 + 5},
    {"a long line is one line: no piece of it passes for an entry",
     "StartIndex=0\r\nD001=" + kLong + "D002=piece\r\n",
     400,
     10,
     0,
     0,
     {{1, kLong + "D002=piece"}},
     static_cast<std::uint16_t>(1 + 250 + 10 + 1)},
};

TEST_F(UiTextTableTest, LoadsTheEntriesTheRulesAllow) {
    for (const Case& c : kCases) {
        std::vector<char*> table;
        std::vector<char> buffer;
        EXPECT_EQ(Load(c, table, buffer), c.used) << c.name;
        for (int i = 0; i < c.count; ++i) {
            // Entries that a case does not list must read as empty, so a text stored at a wrong
            // index fails here too.
            auto it = c.entries.find(i);
            const std::string expected = it == c.entries.end() ? "" : it->second;
            EXPECT_EQ(std::string(table[static_cast<size_t>(i)]), expected) << c.name << ": " << i;
            if (expected.empty()) {
                // Empty entries share the zero at the start of the buffer. No entry is left null,
                // so callers can use any of them without a check.
                EXPECT_EQ(table[static_cast<size_t>(i)], buffer.data()) << c.name;
            }
            EXPECT_GE(table[static_cast<size_t>(i)], buffer.data());
            EXPECT_LT(table[static_cast<size_t>(i)], buffer.data() + c.used + 1);
        }
        EXPECT_EQ(buffer[0], '\0');
        // From used to the end the loader must have written zeros over the x filling.
        for (std::size_t at = c.used; at < buffer.size(); ++at)
            ASSERT_EQ(buffer[at], '\0') << c.name << ": the rest of the buffer is cleared";
    }
}

TEST_F(UiTextTableTest, TextsArePackedInFileOrderFromTheSecondByte) {
    std::vector<char*> table;
    std::vector<char> buffer;
    Load({"", "StartIndex=0\r\nD003=c\r\nD001=aa\r\n", 20, 5, 0, 0, {}, 0}, table, buffer);
    // Byte 0 is the shared empty string. "c" and its zero take bytes 1 and 2, so "aa" starts at 3:
    // the order follows the file, not the entry numbers.
    EXPECT_EQ(table[3], buffer.data() + 1);
    EXPECT_EQ(table[1], buffer.data() + 3);
}

TEST_F(UiTextTableTest, AMissingFileGivesZeroAndEmptyTexts) {
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    char* table[4] = {};
    EXPECT_EQ(LoadUiTexts(folder.dos().c_str(), "NONE.TXT", buffer, sizeof buffer, table, 4, 0, 1),
              0);
    // After a failed load the table is still usable, because every pointer has been set to the
    // empty string.
    for (char* text : table) EXPECT_EQ(text, buffer);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(
        LoadUiTexts("C:\\no\\such\\folder", "NONE.TXT", buffer, sizeof buffer, table, 4, 0, 1), 0);
}

TEST_F(UiTextTableTest, TheTableTypeHoldsItsOwnBuffer) {
    folder.write("B.TXT", "StartIndex=540\r\nD000=Colours\r\nStartIndex=560\r\nD000=Styles\r\n");
    UiTextTable<20, 1024> texts;
    // Before the first Load the entries already read as empty texts.
    EXPECT_STREQ(texts[0], "");
    // "Colours" takes 7 characters and a zero, after the first byte. "Styles" belongs to section
    // 560 and is not loaded.
    EXPECT_EQ(texts.Load(folder.dos().c_str(), "B.TXT", 540, false), 1 + 8);
    EXPECT_STREQ(texts[0], "Colours");
    EXPECT_STREQ(texts[19], "");
    // Index 20 is one past the last entry; the access gives an empty text instead of reading
    // beyond the table.
    EXPECT_STREQ(texts[20], "") << "outside the table";
}

TEST_F(UiTextTableTest, HelpHasNoViewerAndFailsQuietly) {
    folder.write("TSLY.HLP", "help");
    // The file exists for this call, so FALSE here is not the result of a missing file. The calls
    // after it cover a missing file, empty strings and null pointers.
    EXPECT_EQ(ShowHelp(nullptr, folder.dos().c_str(), "TSLY", 0), FALSE);
    EXPECT_EQ(ShowHelp(nullptr, folder.dos().c_str(), "MISSING", 12), FALSE);
    EXPECT_EQ(ShowHelp(nullptr, "", "", 0), FALSE);
    EXPECT_EQ(ShowHelp(nullptr, nullptr, nullptr, -1), FALSE);
}

TEST_F(UiTextTableTest, DrawingNoIconOrAMissingOneDoesNothing) {
    // There is nothing to compare: the test passes when both calls return, with a null device
    // context and an icon number of 0 or one that is not found.
    DrawResourceIcon(nullptr, reinterpret_cast<HINSTANCE>(0x400000), 0, 0, 0);
    DrawResourceIcon(nullptr, reinterpret_cast<HINSTANCE>(0x400000), 0, 0, 4321);
}

} // namespace
