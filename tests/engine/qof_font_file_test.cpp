// QOF files: the writer's layout, the round trip through the loader, and files the loader must
// refuse without reading past their end.
#include "engine/qof_font_file.h"

#include "engine/app_settings.h"
#include "engine/font_cache.h"
#include "engine/loaded_font.h"
#include "engine_test_support.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/loop_driver.h"
#include "qof_test_fonts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using enginetest::ReadFile;
using enginetest::TempFolder;
using enginetest::WriteFile;
using platform::testing::MessageBoxes;
using platform::testing::QueueMessageBoxAnswer;

// Each test builds a font in memory or patches the bytes of the BLOCKS.QOF fixture, and puts the
// result in a temporary folder. It then either decodes the written bytes at fixed little-endian
// offsets or loads the file with GetFont and compares fields. Refusals are observed through the
// headless message boxes: an answer is queued before the failing call, then the text of the box is
// checked. Loaded fonts go back through ReleaseFont, while fonts built by a test are freed with
// FreeLoadedFont.
int U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8);
}
// Reinterprets the unsigned word as signed: the bytes F9 FF give 65529 from U16 and -7 here.
std::int16_t I16(const std::string& b, std::size_t at) {
    return static_cast<std::int16_t>(U16(b, at));
}
// The upper half is made unsigned before the shift, since an int holding 0x8000 or more would
// overflow when shifted left by 16.
std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(U16(b, at)) |
           (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}
// Patches a word in place, low byte first. A negative value is stored in two's complement, so -1
// becomes FF FF. The string must already reach at + 1, because nothing is appended.
void Put16(std::string& b, std::size_t at, int v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, static_cast<int>(v & 0xFFFF));
    Put16(b, at + 2, static_cast<int>(v >> 16));
}
// Both ends are included, so 4 to 7 checks four bytes.
bool AllZero(const std::string& b, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i <= to; ++i)
        if (b[i] != 0) return false;
    return true;
}

class QofFile : public ::testing::Test {
protected:
    // Headless mode is set before anything can raise a message box. The folder path is copied into
    // a plain char array because GetFont takes a writable folder and may replace its contents, as
    // the program folder test shows.
    void SetUp() override {
        platform::testing::UseHeadless();
        std::strcpy(folder_, dir_.Dos().c_str());
    }
    // The font cache outlives the fixture object, so it is emptied here to keep one test's fonts
    // out of the next, which often uses the same name T.QOF.
    void TearDown() override { FreeFontCache(); }

    // Writes the font and reads it back with the loader.
    LoadedFont* RoundTrip(LoadedFont* font, int allowOneBlock) {
        EXPECT_EQ(WriteQofFile(font, folder_, "T.QOF"), 0);
        return GetFont(folder_, "T.QOF", allowOneBlock);
    }
    // Overwrites T.QOF on each call, so a test can feed in one patched variant after another. The
    // caller releases the result, which is null when the loader refuses the bytes.
    LoadedFont* LoadBytes(const std::string& bytes, int allowOneBlock = 1) {
        WriteFile(dir_.File("T.QOF"), bytes);
        return GetFont(folder_, "T.QOF", allowOneBlock);
    }
    std::string BlocksBytes() { return ReadFile(enginetest::QofFixtureFolder() + "/BLOCKS.QOF"); }

    TempFolder dir_;
    char folder_[260];
};

// The smallest file is a 256-byte header followed by 24 bytes of metrics. With no reserved records
// and no directory entries, those two tables and the glyph data all start at the same offset, 256
// + 24 = 280, which is also the file size.
TEST_F(QofFile, FontWithoutGlyphsIs280Bytes) {
    LoadedFont* font = enginetest::MakeEmptyQofFont("Empty", 2048, 410);
    font->advance[32] = 512;
    font->cellHeight = 2400;
    font->capHeight = 1400;
    font->xHeight = 1000;
    font->extraGuide = -7;
    ASSERT_EQ(WriteQofFile(font, folder_, "EMPTY.QOF"), 0);
    const std::string b = ReadFile(dir_.File("EMPTY.QOF"));
    ASSERT_EQ(b.size(), 280u);
    EXPECT_EQ(b.substr(0, 4), "QOF1");
    // The name field starts at byte 8 and its 48 bytes end at 55, which is why the zero check
    // below resumes at 56.
    EXPECT_EQ(b.substr(8, 6), std::string("Empty\0", 6));
    EXPECT_EQ(U32(b, 160), 256u);
    EXPECT_EQ(U16(b, 164), 24);
    EXPECT_EQ(U32(b, 166), 280u);
    // The record size is written even when the count is zero: 6 bytes for a reserved record here,
    // 22 for a directory entry below. HeaderAcceptance shows that the loader insists on both.
    EXPECT_EQ(U16(b, 170), 6);
    EXPECT_EQ(I16(b, 172), 0);
    EXPECT_EQ(U32(b, 174), 280u);
    EXPECT_EQ(U16(b, 178), 22);
    EXPECT_EQ(I16(b, 180), 0);
    EXPECT_EQ(U32(b, 182), 280u);
    EXPECT_EQ(U32(b, 186), 0u);
    EXPECT_EQ(I16(b, 214), 2400);
    EXPECT_EQ(I16(b, 216), 1400);
    EXPECT_EQ(I16(b, 218), 1000);
    EXPECT_EQ(I16(b, 220), -7);
    EXPECT_TRUE(AllZero(b, 4, 7));
    EXPECT_TRUE(AllZero(b, 56, 159));
    EXPECT_TRUE(AllZero(b, 190, 213));
    EXPECT_TRUE(AllZero(b, 222, 255));
    // Metrics: units per em, descent, space advance, then the two repeated words and zeros.
    EXPECT_EQ(I16(b, 256), 2048);
    EXPECT_EQ(I16(b, 258), 410);
    EXPECT_EQ(I16(b, 260), 512);
    EXPECT_EQ(I16(b, 262), 2048);
    EXPECT_EQ(I16(b, 264), 512);
    EXPECT_TRUE(AllZero(b, 266, 279));
    FreeLoadedFont(&font);
}

// One glyph adds one 22-byte directory entry and its data: the entry lies at 280, the data at 280
// + 22 = 302, and the file ends at 302 + 40 = 342.
TEST_F(QofFile, OneGlyphOf40Bytes) {
    LoadedFont* font = enginetest::MakeEmptyQofFont("One", 1000, 200);
    enginetest::GlyphWords words;
    // The move record takes 3 words (header and one pair) and the lines record 7 (header and three
    // pairs), which makes the first 10 words.
    words.Record(GlyphRecordMove, {0, 0}).Record(GlyphRecordLines, {10, 0, 10, 10, 0, 10});
    words.Raw({0x2002, 5, 5, 6, 6, 0x2002, 7, 7, 8, 8}); // 10 + 10 words = 40 bytes
    enginetest::SetGlyph(font, 65, words);
    ASSERT_EQ(font->glyphLength[65], 40);
    enginetest::SetMetrics(font, 65, 3, -4, 11, 12, 700);
    ASSERT_EQ(WriteQofFile(font, folder_, "ONE.QOF"), 0);
    const std::string b = ReadFile(dir_.File("ONE.QOF"));
    ASSERT_EQ(b.size(), 342u);
    EXPECT_EQ(I16(b, 180), 1);
    EXPECT_EQ(U32(b, 182), 302u);
    EXPECT_EQ(U32(b, 186), 40u);
    // Start of the single directory entry; the offsets added to it below are relative to the entry
    // and hold for every entry in the table.
    const std::size_t e = 280;
    EXPECT_EQ(I16(b, e), 65);
    EXPECT_EQ(I16(b, e + 2), 0);
    EXPECT_EQ(I16(b, e + 4), 3);
    EXPECT_EQ(I16(b, e + 6), -4);
    EXPECT_EQ(I16(b, e + 8), 11);
    EXPECT_EQ(I16(b, e + 10), 12);
    EXPECT_EQ(I16(b, e + 12), 700);
    // The data offset in an entry counts from the start of the glyph data, not of the file, so the
    // first glyph has 0 although its bytes lie at 302.
    EXPECT_EQ(U32(b, e + 14), 0u);
    EXPECT_EQ(U16(b, e + 18), 40);
    EXPECT_EQ(U16(b, e + 20), 1);
    EXPECT_EQ(std::memcmp(b.data() + 302, font->glyph[65], 40), 0);
    FreeLoadedFont(&font);
}

// Checks that the glyphs are packed without gaps. The lengths of A, B, C and i are 20, 32, 26 and
// 40 bytes, so their offsets must be 0, 20, 52 and 78 and the data size 118. The data starts at
// 280 + 4 * 22 = 368, and the file is 486 bytes long.
TEST_F(QofFile, DataFollowsTheDirectoryInCharacterOrder) {
    LoadedFont* font = enginetest::MakeBlocksFont();
    ASSERT_EQ(WriteQofFile(font, folder_, "B.QOF"), 0);
    const std::string b = ReadFile(dir_.File("B.QOF"));
    const int count = I16(b, 180);
    ASSERT_EQ(count, 4);
    const std::uint32_t data = U32(b, 182);
    std::uint32_t sum = 0;
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        const std::size_t e = 280 + 22 * static_cast<std::size_t>(i);
        const int code = I16(b, e);
        // Strictly greater, so a character code written twice fails as well as one out of order.
        EXPECT_GT(code, previous);
        previous = code;
        EXPECT_EQ(U32(b, e + 14), sum);
        EXPECT_EQ(std::memcmp(b.data() + data + sum, font->glyph[code], font->glyphLength[code]),
                  0);
        sum += U16(b, e + 18);
    }
    EXPECT_EQ(U32(b, 186), sum);
    EXPECT_EQ(b.size(), data + sum);
    // The fixture was written by this writer from the same font.
    EXPECT_EQ(b, BlocksBytes());
    FreeLoadedFont(&font);
}

// Runs once with a single block allowed and once without, because the loader takes a different
// path for each. Both passes use the name T.QOF, so the loaded font is released before the next
// pass asks for it again.
TEST_F(QofFile, RoundTripKeepsEveryField) {
    for (int allowOneBlock : {1, 0}) {
        SCOPED_TRACE(allowOneBlock);
        LoadedFont* font = enginetest::MakeBlocksFont();
        font->extraGuide = 33;
        LoadedFont* back = RoundTrip(font, allowOneBlock);
        ASSERT_NE(back, nullptr);
        EXPECT_STREQ(back->spec.faceName, "Blocks");
        EXPECT_STREQ(back->spec.fileName, "T.QOF");
        EXPECT_EQ(back->spec.kind, FontKindQof);
        EXPECT_EQ(back->flags & LoadedFontInUse, LoadedFontInUse);
        // The flag tells which storage the loader chose: glyphs in blocks of their own when one
        // block is not allowed, a shared block for this small font otherwise.
        EXPECT_EQ((back->flags & LoadedFontSeparateGlyphs) != 0, allowOneBlock == 0);
        EXPECT_EQ(back->unitsPerEm, 1000);
        EXPECT_EQ(back->descent, 200);
        EXPECT_EQ(back->cellHeight, 1000);
        EXPECT_EQ(back->capHeight, 700);
        EXPECT_EQ(back->xHeight, 500);
        EXPECT_EQ(back->extraGuide, 33);
        EXPECT_EQ(back->averageWidth, 0);
        EXPECT_EQ(back->advance[32], 300);
        for (int c = 0; c < kFontCharacters; ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(back->xOffset[c], font->xOffset[c]);
            EXPECT_EQ(back->yOffset[c], font->yOffset[c]);
            EXPECT_EQ(back->boxWidth[c], font->boxWidth[c]);
            EXPECT_EQ(back->boxHeight[c], font->boxHeight[c]);
            EXPECT_EQ(back->advance[c], font->advance[c]);
            // A fatal check, because the length bounds the comparison below and a wrong one could
            // make it read past a glyph.
            ASSERT_EQ(back->glyphLength[c], font->glyphLength[c]);
            if (font->glyphLength[c] == 0) {
                EXPECT_EQ(back->glyph[c], nullptr);
                continue;
            }
            EXPECT_EQ(std::memcmp(back->glyph[c], font->glyph[c], font->glyphLength[c]), 0);
        }
        // The defaults every user then overwrites with its own description.
        EXPECT_FLOAT_EQ(back->spec.size, 36.0f);
        EXPECT_EQ(back->spec.style, FontStyleFilled);
        ReleaseFont(&back);
        EXPECT_EQ(back, nullptr);
        FreeLoadedFont(&font);
    }
}

// The writer must look at the glyph pointer as well as the length. 'Z' comes before 'i' in
// character order, so counting its 24 absent bytes would shift the data of 'i', and the comparison
// at the end would notice.
TEST_F(QofFile, LengthWithoutGlyphBlockIsNotWritten) {
    LoadedFont* font = enginetest::MakeBlocksFont();
    font->glyphLength['Z'] = 24; // no block behind it
    LoadedFont* back = RoundTrip(font, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->glyphLength['Z'], 0);
    EXPECT_EQ(std::memcmp(back->glyph['i'], font->glyph['i'], font->glyphLength['i']), 0);
    ReleaseFont(&back);
    FreeLoadedFont(&font);
}

// Covers three ways to fail: a null font returns 10 and a target that cannot be replaced returns
// 5, both with a message, while a missing folder returns 3 silently.
TEST_F(QofFile, WriterFailures) {
    const std::size_t boxes = MessageBoxes().size();
    QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(WriteQofFile(nullptr, folder_, "X.QOF"), 10);
    ASSERT_EQ(MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(MessageBoxes().back().text, "[10] : Warning error  :  Font empty...!");
    LoadedFont* font = enginetest::MakeBlocksFont();
    const std::string missing = std::string(folder_) + "\\NOFOLDER";
    EXPECT_EQ(WriteQofFile(font, missing.c_str(), "X.QOF"), 3);
    EXPECT_EQ(MessageBoxes().size(), boxes + 1); // no message
    // The target cannot be replaced (a folder holds its name): write error, the old one stays.
    std::filesystem::create_directory(dir_.File("OLD.QOF"));
    // A file inside keeps the folder from being empty, so it cannot simply be removed to make room
    // for the new font.
    WriteFile(dir_.File("OLD.QOF") + "/keep", "x");
    QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(WriteQofFile(font, folder_, "OLD.QOF"), 5);
    ASSERT_EQ(MessageBoxes().size(), boxes + 2);
    EXPECT_EQ(MessageBoxes().back().text, "[5] : Write error\nOLD.QOF");
    EXPECT_EQ(ReadFile(dir_.File("OLD.QOF") + "/keep"), "x");
    // The iteration does not descend into subfolders, so the folder OLD.QOF counts as one entry
    // and the file in it is not counted.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1); // no temporary file left behind
    FreeLoadedFont(&font);
}

// The old content, 5000 bytes, is longer than the new file of 486, so a writer that overwrote in
// place without cutting the file would leave a tail of x.
TEST_F(QofFile, ReplacesAnOldFileWhole) {
    WriteFile(dir_.File("T.QOF"), std::string(5000, 'x'));
    LoadedFont* font = enginetest::MakeBlocksFont();
    ASSERT_EQ(WriteQofFile(font, folder_, "T.QOF"), 0);
    EXPECT_EQ(ReadFile(dir_.File("T.QOF")), BlocksBytes());
    FreeLoadedFont(&font);
}

// Patches one header field at a time. The magic must begin with Q, and at least one of the next
// two letters must match: QXF and QOX load, QXX and XOF do not. Record sizes other than the
// written ones and negative counts are refused with error 11.
TEST_F(QofFile, HeaderAcceptance) {
    struct Case {
        const char* what;
        std::size_t at;
        int value;
        bool word;
        bool accepted;
    };
    const Case cases[] = {
        {"entry size 20", 178, 20, true, false},
        {"metrics size 26", 164, 26, true, false},
        {"reserved record size 8", 170, 8, true, false},
        {"negative reserved count", 172, -1, true, false},
        {"negative entry count", 180, -2, true, false},
        {"magic QXF", 1, 'X', false, true},
        {"magic QOX", 2, 'X', false, true},
        {"magic QXX", 1, 'X', false, true}, // patched twice below
        {"magic XOF", 0, 'X', false, false},
        {"kind byte ignored", 3, '7', false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b = BlocksBytes();
        if (c.word)
            Put16(b, c.at, c.value);
        else
            b[c.at] = static_cast<char>(c.value);
        bool accepted = c.accepted;
        // The table holds one patch per case, so the second letter is changed here and the
        // expectation is turned from accepted to refused.
        if (std::string(c.what) == "magic QXX") {
            b[2] = 'X';
            accepted = false;
        }
        // Queued only when a box is expected; an unused answer would stay behind for a later case.
        if (!accepted) QueueMessageBoxAnswer(IDOK);
        const std::size_t boxes = MessageBoxes().size();
        LoadedFont* font = LoadBytes(b);
        EXPECT_EQ(font != nullptr, accepted);
        if (!accepted) {
            ASSERT_EQ(MessageBoxes().size(), boxes + 1);
            EXPECT_EQ(MessageBoxes().back().text, "[11] : Illegal character font\nT.QOF");
        }
        ReleaseFont(&font);
    }
}

// Entry i starts at 280 + 22 * i, and its first word is the character code. Only the codes are
// patched, so each entry keeps its metrics, offset and length. The second 'A' entry is recognised
// by values that differ from the original 'A': advance 200 instead of 600 and 40 bytes instead of
// 20.
TEST_F(QofFile, DirectoryEntriesOutsideTheCodesAreSkippedAndLaterOnesWin) {
    std::string b = BlocksBytes();
    // Entries: A, B, C, i. Code 300 and -1 are ignored; a second 'A' entry replaces the first.
    Put16(b, 280 + 22 * 1, 300);
    Put16(b, 280 + 22 * 2, -1);
    Put16(b, 280 + 22 * 3, 'A');
    LoadedFont* font = LoadBytes(b, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->glyphLength['B'], 0);
    EXPECT_EQ(font->glyphLength['C'], 0);
    EXPECT_EQ(font->glyphLength['i'], 0);
    EXPECT_EQ(font->advance['A'], 200); // the 'i' entry's values
    EXPECT_EQ(font->glyphLength['A'], 40);
    ReleaseFont(&font);
}

// Each case breaks one size or offset of the 486-byte fixture. In general, an offset outside the
// file gives error 7 and a table or block that runs past the end gives 4. For example, a data size
// of 118 + 10 would end at 368 + 128 = 496.
TEST_F(QofFile, BrokenFilesAreRefusedWithTheirError) {
    struct Case {
        const char* what;
        std::string bytes;
        int error;
        bool oneBlockOnly; // glyph by glyph, the data block's size is not used
    };
    const std::string good = BlocksBytes();
    std::string farMetrics = good, longDirectory = good, farData = good, overrun = good,
                reserved = good, hugeData = good;
    Put32(farMetrics, 160, 100000);
    Put16(longDirectory, 180, 30000);
    Put32(farData, 182, 0x7FFFFFF0u);
    Put16(overrun, 280 + 18, 5000); // 'A' claims more data than the block holds
    Put16(reserved, 172, 20000);
    Put32(hugeData, 186, U32(good, 186) + 10);
    const Case cases[] = {
        {"short header", good.substr(0, 200), 4, false},
        {"truncated glyph data", ReadFile(enginetest::QofFixtureFolder() + "/TRUNC.QOF"), 4, false},
        {"metrics outside the file", farMetrics, 7, false},
        {"directory past the end", longDirectory, 4, false},
        {"glyph data outside the file", farData, 7, false},
        {"glyph lengths beyond the data block", overrun, 7, true},
        {"reserved records past the end", reserved, 4, false},
        {"data size past the end", hugeData, 4, true},
    };
    for (const Case& c : cases) {
        for (int allowOneBlock : {1, 0}) {
            SCOPED_TRACE(std::string(c.what) + (allowOneBlock ? " one block" : " glyph by glyph"));
            if (allowOneBlock == 0 && c.oneBlockOnly) continue;
            QueueMessageBoxAnswer(IDOK);
            const std::size_t boxes = MessageBoxes().size();
            LoadedFont* font = LoadBytes(c.bytes, allowOneBlock);
            EXPECT_EQ(font, nullptr);
            ASSERT_EQ(MessageBoxes().size(), boxes + 1);
            // Five characters cover "[4] :" exactly, so this comparison works only for one-digit
            // error codes; the two-digit case after the loop compares "[11] " instead.
            EXPECT_EQ(MessageBoxes().back().text.substr(0, 5),
                      "[" + std::to_string(c.error) + "] :");
            ReleaseFont(&font);
        }
    }
    // The fixture with a wrong entry size.
    QueueMessageBoxAnswer(IDOK);
    std::string fixtures = enginetest::ToDos(enginetest::QofFixtureFolder());
    char folder[260];
    std::strcpy(folder, fixtures.c_str());
    EXPECT_EQ(GetFont(folder, "BADENTRY.QOF", 1), nullptr);
    EXPECT_EQ(MessageBoxes().back().text.substr(0, 5), "[11] ");
}

// Without a shared block, each length is tested by the read itself: 'i' starts at 368 + 78 = 446,
// and 5000 bytes from there run past the end, so the result is a read error.
TEST_F(QofFile, GlyphByGlyphLengthPastTheFileEnd) {
    std::string b = BlocksBytes();
    Put16(b, 280 + 22 * 3 + 18, 5000); // 'i', the last glyph
    QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(LoadBytes(b, 0), nullptr);
    EXPECT_EQ(MessageBoxes().back().text, "[4] : Read error\nT.QOF");
}

TEST_F(QofFile, MissingFileGivesNullWithoutMessage) {
    const std::size_t boxes = MessageBoxes().size();
    EXPECT_EQ(GetFont(folder_, "NONE.QOF", 1), nullptr);
    EXPECT_EQ(MessageBoxes().size(), boxes);
}

// Finds the limit for one block from both sides: a record plus glyph data of 65,536 bytes must
// fall back to separate glyphs although one block is allowed, and 65,534 bytes must not.
TEST_F(QofFile, LargeGlyphDataIsLoadedGlyphByGlyph) {
    LoadedFont* font = enginetest::MakeEmptyQofFont("Large", 1000, 200);
    // Record and glyph data together one byte past 65,535 bytes.
    const int total = 65536 - static_cast<int>(sizeof(LoadedFont));
    // Glyph data is made of 2-byte words, so an odd total could not be reached exactly.
    ASSERT_EQ(total % 2, 0);
    int c = 33;
    // Spreads the total over glyphs of at most 4000 bytes, from code 33 upwards. The step
    // subtracts the length SetGlyph has just stored and then moves on, so c ends one past the last
    // glyph.
    for (int left = total; left > 0; left -= font->glyphLength[c++]) {
        enginetest::GlyphWords words;
        words.Record(GlyphRecordMove, {0, 0});
        while (static_cast<int>(words.Words().size()) * 2 < (left > 4000 ? 4000 : left))
            words.Raw({0});
        enginetest::SetGlyph(font, c, words);
    }
    LoadedFont* back = RoundTrip(font, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->flags & LoadedFontSeparateGlyphs, 0);
    ReleaseFont(&back);
    // Two bytes less fit one block.
    font->glyphLength[c - 1] = static_cast<std::uint16_t>(font->glyphLength[c - 1] - 2);
    back = RoundTrip(font, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->flags & LoadedFontSeparateGlyphs, 0);
    for (int k = 33; k < c; ++k)
        EXPECT_EQ(std::memcmp(back->glyph[k], font->glyph[k], font->glyphLength[k]), 0) << k;
    ReleaseFont(&back);
    FreeLoadedFont(&font);
}

// The folder argument works in both directions: when the requested folder is missing, GetFont
// looks in the program folder and writes that path back into the caller's buffer. The setting is
// shared by the whole program, so it is saved first and put back at the end.
TEST_F(QofFile, MissingFolderFallsBackToTheProgramFolder) {
    char saved[260];
    std::strcpy(saved, GetSettings()->programFolder);
    std::strcpy(GetSettings()->programFolder, folder_);
    LoadedFont* font = enginetest::MakeBlocksFont();
    ASSERT_EQ(WriteQofFile(font, folder_, "P.QOF"), 0);
    char request[260];
    std::strcpy(request, (std::string(folder_) + "\\GONE").c_str());
    LoadedFont* back = GetFont(request, "P.QOF", 1);
    EXPECT_NE(back, nullptr);
    EXPECT_STREQ(request, folder_);
    ReleaseFont(&back);
    FreeLoadedFont(&font);
    std::strcpy(GetSettings()->programFolder, saved);
}

} // namespace
