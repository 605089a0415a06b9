/*
 * Covers the resource compiler from the rules for single pictures to the written output file.
 * Pictures are built in memory for the checks by kind and for the source generator, while
 * CompileResources runs on script files in the fixtures folder. Failures are judged by the
 * returned flag together with the error text.
 */
#include "tools/rescomp/resource_compiler.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rescomp {
namespace {

const std::string kFixtures = std::string(TESSALYNE_FIXTURES_DIR) + "/rescomp/";

// Parses a picture with a small fixed palette. It uses EXPECT_TRUE because the ASSERT macros
// cannot be used in a function that returns a value; after a failure the caller still gets a
// picture, possibly an incomplete one.
PixelArt Picture(const std::string& text) {
    const Palette palette = {{'.', 0xC0C0C0}, {'K', 0x000000}, {'W', 0xFFFFFF}, {'r', 0xFF0000}};
    PixelArt art;
    std::string error;
    EXPECT_TRUE(ParsePixelArt(text, palette, art, error)) << error;
    return art;
}

// Builds the text of a square filled with one character. Square(2, 'K', "1 1") gives the lines
// size 2 2, hotspot 1 1, pixels, KK and KK; without a hotspot argument that line is left out.
std::string Square(int size, char fill, const char* hotspot = nullptr) {
    std::string text = "size " + std::to_string(size) + " " + std::to_string(size) + "\n";
    if (hotspot) text += std::string("hotspot ") + hotspot + "\n";
    text += "pixels\n";
    for (int y = 0; y < size; ++y) text += std::string(static_cast<std::size_t>(size), fill) + "\n";
    return text;
}

struct PictureCase {
    ImageKind kind;
    std::string text;
    const char* error; // empty: accepted
};

// Names the case by what it expects, so that a failing case is easy to find.
void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << '"' << c.error << '"';
}

class PictureChecks : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureChecks, AcceptOrRefuseByKind) {
    std::string error;
    const bool accepted = CheckPicture(GetParam().kind, Picture(GetParam().text), error);
    // One field serves both checks: an empty error means the picture must be accepted, and the
    // next line then also demands that no message was left behind.
    EXPECT_EQ(accepted, *GetParam().error == '\0') << error;
    EXPECT_EQ(error, GetParam().error);
}

// Sizes are chosen so that only one rule is broken in each refused case. For instance, the grey
// cursor has the right size and a hotspot, so only its colour can be at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureChecks,
    testing::Values(
        PictureCase{ImageKind::Bitmap, Square(24, 'r'), ""},
        PictureCase{ImageKind::Bitmap, Square(4, '-'),
                    "a bitmap has no transparent or inverting pixels"},
        PictureCase{ImageKind::Bitmap, Square(4, 'K', "1 1"), "only a cursor has a hotspot"},
        PictureCase{ImageKind::Cursor, Square(32, '~', "15 15"), ""},
        PictureCase{ImageKind::Cursor, Square(32, 'W', "0 0"), ""},
        PictureCase{ImageKind::Cursor, Square(16, 'K', "1 1"), "a cursor is 32 x 32"},
        PictureCase{ImageKind::Cursor, Square(32, 'K'), "a cursor needs its hotspot"},
        PictureCase{ImageKind::Cursor, Square(32, '.', "1 1"), "a cursor is black and white only"},
        PictureCase{ImageKind::Icon, Square(48, '-'), ""},
        PictureCase{ImageKind::Icon, "size 2 1\npixels\nKK\n", "an icon picture is square"},
        PictureCase{ImageKind::Icon, Square(16, '~'), "an icon has no inverting pixels"}));

TEST(ResourceCompiler, CompilesAScriptWithItsPaletteAndPicturesInIdOrder) {
    CompiledResources resources;
    std::string error;
    ASSERT_TRUE(CompileResources(kFixtures + "small.rc", resources, error)) << error;
    // The four pictures are one for each of the two bitmaps and two for the icon. A file that is
    // read but missing from this list would fail the count.
    EXPECT_EQ(resources.inputFiles.size(), 6u); // script, palette, four picture reads
    ASSERT_EQ(resources.images.size(), 3u);
    EXPECT_EQ(resources.images[0].id, 2); // bitmaps sorted by id
    EXPECT_EQ(resources.images[1].id, 9);
    EXPECT_EQ(resources.images[0].pictures[0].ColourAt(0, 0), 0x000000u);
    EXPECT_EQ(resources.images[0].pictures[0].ColourAt(1, 0), 0xC0C0C0u);
    // The icon comes after both bitmaps, so images are grouped by kind first and sorted by id
    // within the kind.
    const CompiledImage& icon = resources.images[2];
    EXPECT_EQ(icon.kind, ImageKind::Icon);
    ASSERT_EQ(icon.pictures.size(), 2u);
    EXPECT_EQ(icon.pictures[0].width, 2); // pictures in ascending size
    EXPECT_EQ(icon.pictures[1].width, 32);
}

TEST(ResourceCompiler, RefusesAnIconWithoutA32Picture) {
    CompiledResources resources;
    std::string error;
    ASSERT_FALSE(CompileResources(kFixtures + "no_icon_32.rc", resources, error));
    // The message carries the script line of the icon statement, not a position in a picture file.
    EXPECT_NE(error.find("line 2: an icon needs a 32 x 32 picture"), std::string::npos) << error;
}

TEST(ResourceCompiler, NamesAMissingPictureFile) {
    CompiledResources resources;
    std::string error;
    ASSERT_FALSE(CompileResources(kFixtures + "missing.rc", resources, error));
    EXPECT_NE(error.find("no-such-picture.pix: cannot be read"), std::string::npos) << error;
    // The same wording is used when the script itself is missing, with the script's name in front.
    ASSERT_FALSE(CompileResources(kFixtures + "absent.rc", resources, error));
    EXPECT_NE(error.find("absent.rc: cannot be read"), std::string::npos) << error;
}

TEST(ResourceCompiler, GeneratesSortedListsMasksAndEscapedTexts) {
    CompiledResources resources;
    std::string error;
    ASSERT_TRUE(ParseResourceScript("MENU 4\nBEGIN\n POPUP \"&A\\tb\"\n BEGIN\n"
                                    "  MENUITEM \"\\\"\351\\\\\", 9\n END\nEND\n",
                                    resources.script, error))
        << error;
    // Only the script part was parsed, so the input list and the images are filled in by hand
    // before generating.
    resources.inputFiles.push_back("test.rc");
    CompiledImage bitmap{ImageKind::Bitmap, 7, {Picture("size 2 1\npixels\nrK\n")}};
    CompiledImage cursor{ImageKind::Cursor, 26, {Picture(Square(32, '-', "3 4"))}};
    resources.images = {bitmap, cursor};
    const std::string source = GenerateModuleSource(resources, "x.h", "ns::kModule");
    EXPECT_NE(source.find("#include \"x.h\""), std::string::npos);
    // The popup has id 0 and refers to a separate array that holds its children. The tab must come
    // out as an escape again, not as a raw tab character.
    EXPECT_NE(source.find("{0x0010, 0, \"&A\\tb\", kMenuItems0}"), std::string::npos) << source;
    // The byte 351 is written as an octal escape, which keeps the generated source plain ASCII.
    EXPECT_NE(source.find("{0x0000, 9, \"\\\"\\351\\\\\", {}}"), std::string::npos) << source;
    EXPECT_NE(source.find("0xFF0000, 0x000000,"), std::string::npos);
    EXPECT_NE(source.find("{7, 2, 1, kBitmap7}"), std::string::npos);
    // After the id and the size come the hotspot 3 4 and the names of the two masks, which carry
    // the id to stay distinct.
    EXPECT_NE(source.find("{26, 32, 32, 3, 4, kCursorAnd26, kCursorXor26}"), std::string::npos);
    // A transparent cursor: every AND bit set, every XOR bit clear.
    EXPECT_NE(source.find("kCursorAnd26[] = {\n    0xFF, 0xFF, 0xFF, 0xFF,"), std::string::npos);
    // AND with ones keeps the screen pixel and XOR with zeros does not change it, which is how a
    // cursor pixel becomes transparent.
    EXPECT_NE(source.find("kCursorXor26[] = {\n    0x00, 0x00, 0x00, 0x00,"), std::string::npos);
    EXPECT_NE(source.find("const platform::ResourceModule ns::kModule = {"), std::string::npos);
}

TEST(ResourceCompiler, WritesTheOutputWhole) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "rescomp_output_test.cpp").string();
    ASSERT_TRUE(WriteTextFile(path, "int x;\n"));
    std::string text;
    ASSERT_TRUE(ReadTextFile(path, text));
    EXPECT_EQ(text, "int x;\n");
    // No temporary file may remain next to the output after a successful write.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::filesystem::remove(path);
    // A folder that does not exist must give a false result, not an exception.
    EXPECT_FALSE(WriteTextFile("/nonexistent-folder/out.cpp", "x"));
}

} // namespace
} // namespace rescomp
