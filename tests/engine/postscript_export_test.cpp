// The export around the body: the template's placeholder lines, its rest, landscape pages, and
// the failures (no template, no marker, no folder, a drawing that stops, a full disk), none of
// which touches an old file of the same name.
#include "engine/error_messages.h"
#include "platform/testing/loop_driver.h"
#include "postscript_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using enginetest::ReadFile;
using enginetest::WriteFile;
using platform::testing::MessageBoxes;
using platform::testing::QueueMessageBoxAnswer;
using Texts = std::vector<std::string>;

class PostScriptExport : public enginetest::PostScriptTest {};

TEST_F(PostScriptExport, PlaceholderLinesAreFilled) {
    SetTemplate("%!PS-Adobe-3.0\n%%Title:\n%%Title: mine\n%%CreationDate:\n%%BoundingBox:\n"
                "%%TemplateBox:\n%%PrinterRect:\n%%copies\n%%papersize\n/cxPaper\n/cyPaper\n"
                "%%Begin_Program\n%%BoundingBox:\nend\n");
    GetSettings()->copies = 3;
    ASSERT_EQ(Export({"SS", "MT 1000,0", "RS"}), 0);
    const Texts lines = WrittenLines();
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "%!PS-Adobe-3.0");
    EXPECT_EQ(lines[1], "%%Title:Tessaly");
    EXPECT_EQ(lines[2], "%%Title: mine");
    EXPECT_TRUE(std::regex_match(lines[3], std::regex("%%CreationDate:[A-Z][a-z]{2} [A-Z][a-z]{2} "
                                                      "[ 0-3][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} "
                                                      "[0-9]{4}")))
        << lines[3];
    EXPECT_EQ(lines[4], "%%BoundingBox:0 0 595 842");
    EXPECT_EQ(lines[5], "%%TemplateBox:0 0 595 842");
    EXPECT_EQ(lines[6], "%%PrinterRect:0 0 595 842");
    EXPECT_EQ(lines[7], "3 #C");
    EXPECT_EQ(lines[8], "/a4 where {pop a4} {letter} ifelse");
    EXPECT_EQ(lines[9], "/cxPaper 8.3 inch def");
    EXPECT_EQ(lines[10], "/cyPaper 11.7 inch def");
    EXPECT_EQ(Texts(lines.begin() + 11, lines.end()),
              (Texts{"%%Begin_Program", "n", "72.00 0.00 m", "%%BoundingBox:", "end"}));

    const char* papers[] = {"letter", "legal", "tabloid", "a3", "a4", "a5", "letter"};
    for (int index = 0; index <= 6; ++index) {
        GetSettings()->paperSize = static_cast<std::int16_t>(index == 6 ? 17 : index);
        ASSERT_EQ(Export({}), 0);
        const std::string paper = papers[index];
        EXPECT_EQ(WrittenLines()[8], "/" + paper + " where {pop " + paper + "} {letter} ifelse");
    }
}

TEST_F(PostScriptExport, AMarkerAloneGivesTheMarkerAndTheBody) {
    ASSERT_EQ(Export({"SS", "MT 0,0", "RS"}), 0);
    EXPECT_EQ(Written(), "%%Begin_Program\r\nn\r\n0.00 0.00 m\r\n");
}

TEST_F(PostScriptExport, TemplateLinesAreCopiedWhole) {
    // CR LF or LF line ends, a line far longer than any buffer, a last line without a line end:
    // every line arrives whole, and every line written ends with CR LF.
    const std::string longLine = "%" + std::string(600, 'x');
    SetTemplate("%!PS\r\n" + longLine + "\n%%Begin_Program\r\nshowpage\r\n\n" + longLine +
                "\r\n%%EOF");
    ASSERT_EQ(Export({}), 0);
    EXPECT_EQ(Written(), "%!PS\r\n" + longLine + "\r\n%%Begin_Program\r\nshowpage\r\n\r\n" +
                             longLine + "\r\n%%EOF\r\n");
}

TEST_F(PostScriptExport, LandscapePagesAreTurnedOntoThePaper) {
    SetTemplate("%%BoundingBox:\n/cxPaper\n%%Begin_Program\n");
    SetTemplate("%%BoundingBox:\n/cxPaper\n%%Begin_Program\n", "ai.txt");
    GetSettings()->orientation = 1;
    // The marks of the landscape page land on the upright paper, and the box says so.
    ASSERT_EQ(Export({"SS", "MT 11000,0", "RS"}), 0);
    EXPECT_EQ(WrittenLines(),
              (Texts{"%%BoundingBox:0 0 595 842", "/cxPaper 8.3 inch def", "%%Begin_Program",
                     "0 842 translate", "-90 rotate", "n", "792.00 0.00 m"}));
    // Illustrator pages are not turned.
    ASSERT_EQ(Export({"SS", "MT 11000,0", "RS"}, 0x1200), 0);
    EXPECT_EQ(WrittenLines(), (Texts{"%%BoundingBox:0 0 842 595", "/cxPaper 11.7 inch def",
                                     "%%Begin_Program", "n", "792.00 0.00 m"}));
}

TEST_F(PostScriptExport, IllustratorOutputTakesItsOwnTemplate) {
    SetTemplate("%AI\n%%Begin_Program\n%%EOF\n", "ai.txt");
    ASSERT_EQ(Export({}, 0x1200, "out.ai"), 0);
    EXPECT_EQ(Written("out.ai"), "%AI\r\n%%Begin_Program\r\n%%EOF\r\n");
}

// Every failure leaves the old file as it was and no other file beside it.
class FailedExport : public PostScriptExport {
protected:
    void SetUp() override {
        PostScriptExport::SetUp();
        WriteFile(folder_.File("out.eps"), "old contents");
    }
    void ExpectOldFileAlone() {
        EXPECT_EQ(Written(), "old contents");
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
            const std::string name = entry.path().filename().string();
            if (name != "ps.txt" && name != "ai.txt") {
                ++files;
                EXPECT_EQ(name, "out.eps");
            }
        }
        EXPECT_EQ(files, 1);
    }
};

TEST_F(FailedExport, TemplateWithoutMarker) {
    SetTemplate("%!PS\n%%BoundingBox:\nshowpage\n");
    EXPECT_EQ(Export({"SS", "MT 0,0", "RS"}), ErrorFileCorrupted);
    ExpectOldFileAlone();
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(FailedExport, MissingTemplateOrFolder) {
    std::filesystem::remove(folder_.File("ps.txt"));
    EXPECT_EQ(Export({"SS", "MT 0,0", "RS"}), ErrorOpen);
    ExpectOldFileAlone();
    SetTemplate("%%Begin_Program\n");
    EXPECT_EQ(Export({}, 0x1400, "no\\such\\folder.eps"), ErrorOpen);
    ExpectOldFileAlone();
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(FailedExport, DrawingThatStops) {
    EXPECT_EQ(Export({"SS", "MT 0,0", "RS", "ST"}), ErrorStop);
    ExpectOldFileAlone();
    EXPECT_EQ(Export({"SS", "MT 0,0"}), ErrorStateMismatch);
    ExpectOldFileAlone();
}

TEST_F(FailedExport, FullDisk) {
    // Files may not grow beyond 16 KiB: the export's writes fail part of the way.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16384, 16384};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(Export({"SS", "LO 5000", "RE 0,0,1000,1000,0", "EL", "RS"}), ErrorWrite);
    ExpectOldFileAlone();
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text.rfind("[5] : Write error\n", 0), 0u) << MessageBoxes()[0].text;
}

TEST_F(FailedExport, ASuccessfulExportReplacesTheOldFile) {
    ASSERT_EQ(Export({"SS", "MT 0,0", "RS"}), 0);
    EXPECT_EQ(Written(), "%%Begin_Program\r\nn\r\n0.00 0.00 m\r\n");
}

} // namespace
