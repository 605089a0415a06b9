// The compressed drawing file: its header, the token-coded lines after the expansion, an empty
// drawing, and failures that leave the target and no temporary file behind.
#include "movies/qez_file.h"

#include "base/lzari_compressor.h"
#include "movie_test_support.h"
#include "movies/qek_token_coding.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using movietest::MakeLines;
using movietest::StreamBytes;
using movietest::StreamOf;
using movietest::Texts;
using testing_support::TempFolder;

const std::string kHeader("QD\x01\x00\x00\x05\x10\x00", 8);

// The file expanded: its 8 header bytes and the coded lines.
std::string Expanded(const TempFolder& folder, const std::string& name) {
    std::string dos = folder.dos();
    std::string source = name, target = "EXPANDED.BIN";
    EXPECT_EQ(ExpandFile(dos.data(), source.data(), dos.data(), target.data(), 8), 0);
    return folder.read(target);
}

TEST(QezFile, WritesTheHeaderAndTheCompressedTokenCoding) {
    TempFolder folder;
    const std::vector<std::string> drawing = {";BRect=0,0,1000,1000",
                                              ";Desc1=Sky",
                                              ";EOH",
                                              "SS",
                                              "TR 500,500",
                                              "GX 2,0,255,0,0,0,2,0",
                                              "* a comment",
                                              "RE -100,-100,100,100",
                                              "RS"};
    LineList list = MakeLines(drawing);
    ASSERT_EQ(WriteQezFile(list, folder.dos().c_str(), "SKY.QEZ"), 0);
    const std::string file = folder.read("SKY.QEZ");
    ASSERT_GE(file.size(), 12u);
    EXPECT_EQ(file.substr(0, 8), kHeader);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "$QMZTEMP.QSZ"));

    // After the header: exactly what the coder writes for the drawing.
    FILE* coded = std::tmpfile();
    std::uint32_t size = 0;
    ASSERT_EQ(EncodeQekTokens(coded, list, "", &size), 0);
    const std::string expanded = Expanded(folder, "SKY.QEZ");
    EXPECT_EQ(expanded, kHeader + StreamBytes(coded));
    std::fclose(coded);

    FILE* in = StreamOf(expanded);
    std::fseek(in, 8, SEEK_SET);
    LineList read = nullptr;
    ASSERT_EQ(DecodeQekTokens(in, &read, static_cast<long>(expanded.size())), 0);
    EXPECT_EQ(Texts(read),
              (std::vector<std::string>{";BRect= 0,0,1000,1000", "SS ", "TR 500,500",
                                        "GX 2,0,255,0,0,0,2,0", "RE -100,-100,100,100", "RS "}));
    std::fclose(in);
    FreeLineList(&read);
    FreeLineList(&list);
}

TEST(QezFile, AnEmptyDrawingIsTheHeaderAndALengthOfZero) {
    TempFolder folder;
    ASSERT_EQ(WriteQezFile(nullptr, folder.dos().c_str(), "EMPTY.QEZ"), 0);
    EXPECT_EQ(folder.read("EMPTY.QEZ"), kHeader + std::string(4, '\0'));
}

TEST(QezFile, AFailedSaveLeavesTheTargetAndNoTemporaryFile) {
    TempFolder folder;
    LineList list = MakeLines({"MT 1,2"});
    // The target is a folder: the compressed file cannot take its place.
    folder.mkdir("KEEP.QEZ");
    folder.write("KEEP.QEZ/INSIDE.TXT", "old");
    EXPECT_EQ(WriteQezFile(list, folder.dos().c_str(), "KEEP.QEZ"), -1);
    EXPECT_EQ(folder.read("KEEP.QEZ/INSIDE.TXT"), "old");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "$QMZTEMP.QSZ"));
    // No folder to write into.
    EXPECT_EQ(WriteQezFile(list, folder.dos("MISSING").c_str(), "A.QEZ"), -1);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "MISSING"));
    FreeLineList(&list);
}

} // namespace
