/*
 * Checks the lookups behind the error box and the file type detection, none of which needs a
 * window or a session. An error code selects a table message, which is then joined with its number
 * and the caller's text into a buffer of limited size. File names are mapped to type bits by their
 * extension.
 */
#include "engine/error_messages.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace {

std::string BoxText(const char* text, int code) {
    char out[512];
    FormatErrorText(out, sizeof out, text, code);
    return out;
}

TEST(ErrorMessages, TableHoldsEveryCode) {
    EXPECT_STREQ(GetErrorMessage(1), "Path not found");
    EXPECT_STREQ(GetErrorMessage(10), "Warning error  :  Font empty...!");
    EXPECT_STREQ(GetErrorMessage(31), "Stack overflow");
    EXPECT_STREQ(GetErrorMessage(38), "Undefined QEK variable");
    // Code 39 has an entry, but an empty one; 0 and 40 lie outside the table and give null.
    EXPECT_STREQ(GetErrorMessage(39), "");
    EXPECT_EQ(GetErrorMessage(0), nullptr);
    EXPECT_EQ(GetErrorMessage(40), nullptr);
    for (int code = 1; code <= 38; ++code) EXPECT_STRNE(GetErrorMessage(code), "") << code;
}

TEST(ErrorMessages, FormatsTheBoxText) {
    EXPECT_EQ(BoxText("", 9), "[9] : Out of memory");
    EXPECT_EQ(BoxText(nullptr, 9), "[9] : Out of memory");
    EXPECT_EQ(BoxText("x", 45), "[45] : UNKNOWN ERROR\nx");
    // An empty table entry reads the same as a code beyond the table, such as 45.
    EXPECT_EQ(BoxText("", 39), "[39] : UNKNOWN ERROR");
    EXPECT_EQ(BoxText("C:\\A.QEK", 3), "[3] : Open error\nC:\\A.QEK");
    EXPECT_EQ(BoxText("only this", 0x8000), "only this");
}

TEST(ErrorMessages, LongTextsAreCutToTheBuffer) {
    std::string text(1000, 'a');
    char out[32];
    FormatErrorText(out, sizeof out, text.c_str(), 4);
    // The buffer has room for 31 characters and the terminator; the prefix takes 17, which leaves
    // 14.
    EXPECT_EQ(std::string(out), std::string("[4] : Read error\n") + std::string(14, 'a'));
}

struct FileTypeCase {
    const char* name;
    std::uint32_t type;
};

// GoogleTest finds this overload by argument lookup. Null needs its own word because streaming a
// null char pointer is undefined.
void PrintTo(const FileTypeCase& t, std::ostream* os) {
    *os << (t.name ? t.name : "null");
}

class FileTypes : public ::testing::TestWithParam<FileTypeCase> {};

TEST_P(FileTypes, ComeFromTheLastExtension) {
    EXPECT_EQ(GetFileType(GetParam().name), GetParam().type) << GetParam().name;
}

// Case is ignored and only the last dot counts. A name that is nothing but an extension, such as
// ".QEK", has no type.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileTypes,
    ::testing::Values(FileTypeCase{"drawing.qek", 0x100}, FileTypeCase{"a.b.WMF", 0x200},
                      FileTypeCase{"README", 0}, FileTypeCase{"name.", 0}, FileTypeCase{".QEK", 0},
                      FileTypeCase{"", 0}, FileTypeCase{nullptr, 0},
                      FileTypeCase{"C:\\X\\FONT.Qof", 0x10000}, FileTypeCase{"p.qdp", 0x8000000},
                      FileTypeCase{"s.wav", 0x20000000}, FileTypeCase{"a.qez", 0x80},
                      FileTypeCase{"a.qekx", 0}, FileTypeCase{"t.TXT", 0x1000000}));

} // namespace
