// The token coding of QEK lines: the coded bytes of commands, number runs and text lines, what is
// left out, block bodies kept as text, characters of 128 and above, and decoding back.
#include "movies/qek_token_coding.h"

#include "engine/qek_command_table.h"
#include "movie_test_support.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/loop_driver.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using movietest::MakeLines;
using movietest::StreamBytes;
using movietest::StreamOf;
using movietest::Texts;

// The size starts at a wrong value so that a coder which added to it, or left it alone, would fail
// the comparison. With a list given, the file name is not opened; it is the name a failed write
// reports.
std::string Encode(const std::vector<std::string>& lines) {
    LineList list = MakeLines(lines);
    FILE* out = std::tmpfile();
    std::uint32_t size = 12345;
    EXPECT_EQ(EncodeQekTokens(out, list, "C:\\T.QEZ", &size), 0);
    const std::string bytes = StreamBytes(out);
    EXPECT_EQ(size, bytes.size());
    std::fclose(out);
    FreeLineList(&list);
    return bytes;
}

// The end offset says where decoding stops, which may be before the end of the stream; the
// overload below passes the full length.
std::vector<std::string> Decode(const std::string& bytes, long end) {
    FILE* in = StreamOf(bytes);
    LineList list = nullptr;
    EXPECT_EQ(DecodeQekTokens(in, &list, end), 0);
    std::fclose(in);
    std::vector<std::string> texts = Texts(list);
    FreeLineList(&list);
    return texts;
}

std::vector<std::string> Decode(const std::string& bytes) {
    return Decode(bytes, static_cast<long>(bytes.size()));
}

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += static_cast<char>(v);
    return bytes;
}

// The first byte is 0x80 plus the opcode and stands for the keyword and its blank. 0x87 announces
// a run of 7 characters, packed two to a byte with the high half first: 1 0, 0 comma, 2 0, and 0
// with an empty half. A comma is 12, and the line ends with LF.
TEST(QekTokenCoding, CodesACommandWithANumberRun) {
    EXPECT_EQ(Encode({"MT 100,200"}), Bytes({0x8E, 0x87, 0x10, 0x0C, 0x20, 0x00, 0x0A}));
    EXPECT_EQ(Decode(Encode({"MT 100,200"})), std::vector<std::string>{"MT 100,200"});
}

// Two digits would not get shorter with a count byte in front. In 0.5,-2 the point is no run
// character, so 0 stands alone and the four characters 5,-2 become 0x84, 0x5C, 0xB2, with the
// minus sign as 11.
TEST(QekTokenCoding, RunsShorterThanThreeStayCharacters) {
    EXPECT_EQ(Encode({"LW 12"}), Bytes({0xA0, '1', '2', 0x0A}));
    // Signs, commas and a decimal point between runs.
    EXPECT_EQ(Encode({"SC 0.5,-2"}), Bytes({0x89, '0', '.', 0x84, 0x5C, 0xB2, 0x0A}));
}

// Each line is coded with three blanks in front, which must vanish. The empty argument leaves the
// keyword with its blank, just as the decoder writes it, and the 300 digits need more than one
// run.
TEST(QekTokenCoding, EveryCommandRoundTrips) {
    const std::vector<std::string> arguments = {"",
                                                "1",
                                                "-7,+8",
                                                "100,-200,300/10,0/0",
                                                "0.25,1.5,\"Text, with 123 and \\\"quotes\"",
                                                std::string(300, '7') + ",-1"};
    for (std::int16_t op = QekSaveState; op < kQekOpcodeCount; ++op) {
        // Block openers keep their bodies as text and are tested below.
        if (op >= QekSmartObject && op <= QekTextBlock) continue;
        for (const std::string& args : arguments) {
            const std::string line = std::string(GetQekKeyword(op, 0)) + " " + args;
            const std::string coded = Encode({"   " + line});
            ASSERT_FALSE(coded.empty());
            EXPECT_EQ(static_cast<unsigned char>(coded[0]), 0x80 | op) << line;
            EXPECT_EQ(Decode(coded), std::vector<std::string>{line}) << line;
        }
    }
}

// A count has seven bits, so 200 digits become runs of 127 and 73. The sizes are opcode 1, count
// 1, 64 bytes for 127 halves, count 1, 37 bytes for 73 halves and line end 1. The second count is
// therefore at index 66.
TEST(QekTokenCoding, LongRunsAreSplitAt127Characters) {
    const std::string digits(200, '5');
    const std::string coded = Encode({"LI " + digits});
    ASSERT_EQ(coded.size(), 1 + 1 + 64 + 1 + 37 + 1u);
    EXPECT_EQ(static_cast<unsigned char>(coded[1]), 0x80 | 127);
    EXPECT_EQ(static_cast<unsigned char>(coded[66]), 0x80 | 73);
    EXPECT_EQ(Decode(coded), std::vector<std::string>{"LI " + digits});
}

// The bounds line takes opcode 1 like a command, so it comes back with the blank that follows
// every keyword, here after the equals sign.
TEST(QekTokenCoding, CommentsAndHeaderLinesAreLeftOutButTheBoundsAreCoded) {
    const std::string coded = Encode({";BRect=0,0,1000,500", ";Desc1=A drawing", ";Desc2=", ";EOH",
                                      "* a note", "; another", "SS"});
    EXPECT_EQ(static_cast<unsigned char>(coded[0]), 0x81);
    EXPECT_EQ(Decode(coded), (std::vector<std::string>{";BRect= 0,0,1000,500", "SS "}));
}

// After TB the lines up to #E are a body: the comment is kept and MT 1,2,3 is not coded. Blanks at
// the start are trimmed even there. The MT line after #E is an ordinary command again.
TEST(QekTokenCoding, TextLinesLabelsAndBlockBodiesStayText) {
    const std::vector<std::string> lines = {
        ":start",   "  x = 10,20", "\"quoted\"", "TB 100,200", "* kept inside the block",
        "MT 1,2,3", "  indented",  "#E",         "MT 4,5,6",   "LineTo 1,2"};
    const std::string coded = Encode(lines);
    EXPECT_NE(coded.find(":start\nx = 10,20\n\"quoted\"\nTB 100,200\n* kept inside the block\n"
                         "MT 1,2,3\nindented\n#E\n"),
              std::string::npos);
    EXPECT_EQ(Decode(coded),
              (std::vector<std::string>{":start", "x = 10,20", "\"quoted\"", "TB 100,200",
                                        "* kept inside the block", "MT 1,2,3", "indented", "#E",
                                        "MT 4,5,6", "LineTo 1,2"}));
    // Every block opener keeps the lines up to its EndBlock as they are.
    for (std::int16_t op = QekSmartObject; op <= QekTextBlock; ++op) {
        const std::string opener = std::string(GetQekKeyword(op, 0)) + " 1";
        // The last comment comes after #E and is dropped, which shows that the block has ended.
        EXPECT_EQ(Encode({opener, "* body", "#E", "* gone"}), opener + "\n* body\n#E\n");
    }
}

// Bytes of 128 and above are also opcodes and run counts. A text line may begin with the very
// bytes that open a coded MT line, inside a block or outside, and must still come back as text.
TEST(QekTokenCoding, CharactersOf128AndAboveSurvive) {
    const std::vector<std::string> lines = {"PR 10,20,\"Caf\xE9 \x80 \xFF 123\"",
                                            "TB 0,0",
                                            "\xC9t\xE9 \x8E\x87",
                                            "\x81",
                                            "#E",
                                            "\xE0 = 1"};
    std::vector<std::string> decoded = Decode(Encode(lines));
    EXPECT_EQ(decoded, lines);
}

// MT 100,200 takes exactly 7 bytes, so end 7 gives one line and end 4 cuts it inside the number
// run. Bytes appended without a line end are not added either.
TEST(QekTokenCoding, TheDecoderStopsAtTheEndOffsetAndDropsAnUnendedLine) {
    const std::string coded = Encode({"MT 100,200", "LT 300,400"});
    EXPECT_EQ(Decode(coded + "RE 1"), (std::vector<std::string>{"MT 100,200", "LT 300,400"}));
    // Up to the first line's end only; a line cut by the end offset is not ended, so it is gone.
    EXPECT_EQ(Decode(coded, 7), std::vector<std::string>{"MT 100,200"});
    EXPECT_TRUE(Decode(coded, 4).empty());
    // CR ends a line too; nibbles above 12 read as character 255; opcodes without a keyword
    // add nothing.
    EXPECT_EQ(Decode(Bytes({0x8E, 0x83, 0xDF, 0x10, 0x0D, 0xFF, 'x', 0x0A})),
              (std::vector<std::string>{"MT \xFF\xFF"
                                        "1",
                                        "x"}));
}

// A line of 40000 characters does not fit into a list. The decoder returns -1 and leaves the
// earlier entry alone; the end offset 40001 includes the LF.
TEST(QekTokenCoding, TheDecoderRefusesALineNoListHolds) {
    std::string huge(40000, 'a');
    FILE* in = StreamOf(huge + "\n");
    LineList list = MakeLines({"before"});
    EXPECT_EQ(DecodeQekTokens(in, &list, 40001), -1);
    EXPECT_EQ(Texts(list), std::vector<std::string>{"before"});
    std::fclose(in);
    FreeLineList(&list);
}

// With no list the name is the source, a text file read from disk. It mixes CR LF, LF and a last
// line without an end, and one line is over 300 characters long.
TEST(QekTokenCoding, CodesATextFileReadWhole) {
    testing_support::TempFolder folder;
    const std::string longLine = "LI " + std::string(300, '1');
    folder.write("A.QEK", ";BRect=0,0,10,10\r\n* comment\r\n" + longLine + "\nRE 1,2,3,4");
    FILE* out = std::tmpfile();
    std::uint32_t size = 0;
    ASSERT_EQ(EncodeQekTokens(out, nullptr, folder.dos("A.QEK").c_str(), &size), 0);
    const std::string coded = StreamBytes(out);
    EXPECT_EQ(size, coded.size());
    EXPECT_EQ(Decode(coded),
              (std::vector<std::string>{";BRect= 0,0,10,10", longLine, "RE 1,2,3,4"}));
    EXPECT_EQ(EncodeQekTokens(out, nullptr, folder.dos("NONE.QEK").c_str(), &size), -1);
    std::fclose(out);
}

TEST(QekTokenCoding, AFailedWriteIsReported) {
    platform::testing::UseHeadless();
    testing_support::TempFolder folder;
    folder.write("R.BIN", "x");
    // Opening for reading needs an existing file, hence the one byte written before; every write
    // to this stream then fails.
    FILE* readOnly = std::fopen(folder.linux("R.BIN").c_str(), "rb");
    ASSERT_NE(readOnly, nullptr);
    LineList list = MakeLines({"MT 1,2"});
    // The record of message boxes may hold those of earlier tests, so only the increase is
    // checked.
    const std::size_t boxes = platform::testing::MessageBoxes().size();
    // The answer must be queued before the call, because the error box opens inside it.
    platform::testing::QueueMessageBoxAnswer(IDOK);
    std::uint32_t size = 99;
    EXPECT_EQ(EncodeQekTokens(readOnly, list, "C:\\OUT.QEZ", &size), -1);
    EXPECT_EQ(size, 0u);
    ASSERT_EQ(platform::testing::MessageBoxes().size(), boxes + 1);
    const std::string text = platform::testing::MessageBoxes().back().text;
    EXPECT_NE(text.find("[5]"), std::string::npos);
    EXPECT_NE(text.find("C:\\OUT.QEZ"), std::string::npos);
    std::fclose(readOnly);
    FreeLineList(&list);
}

} // namespace
