/*
 * Checks the LZARI coder in memory, through LzariCompress and LzariExpand, and on disk, through
 * CompressFile and ExpandFile. A packed stream starts with four bytes holding the unpacked length,
 * lowest byte first, and the tests that patch or damage streams depend on that layout. Inputs are
 * literals or come from generators with fixed seeds, so a failure repeats with the same bytes. The
 * memory tests pin exact streams, then check round trips, size limits and broken input. The file
 * tests add a header that is copied unpacked in front of the stream, and check what a failed call
 * leaves on disk.
 */
#include "base/lzari_compressor.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::TempFolder;

Bytes FromText(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A failed compression is recorded without ending the test, so the caller still gets whatever is
// in the result. For an empty input data() may be null, which makes the empty cases also a check
// of a null pointer with size 0.
Bytes Compress(const Bytes& data) {
    Bytes out;
    EXPECT_TRUE(LzariCompress(data.data(), data.size(), &out));
    return out;
}

// Keeps the low eight bits of each draw. The standard fixes the output of mt19937 for a given
// seed, so the bytes are the same with every library; a distribution object would not promise
// that.
Bytes Random(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes out(size);
    for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(random());
    return out;
}

// Lines as a drawing holds them: commands with numbers, repeated with small changes.
Bytes DrawingText(std::size_t size) {
    // The seed is the same on every call, so a shorter drawing text is a prefix of a longer one.
    std::mt19937 random(7);
    std::string text;
    while (text.size() < size) {
        const int x = static_cast<int>(random() % 8000), y = static_cast<int>(random() % 10000);
        text += "SS\r\nTR " + std::to_string(x) + "," + std::to_string(y) + "\r\nSC 1,1\r\n";
        text += "GX 1,0,255,0,0,1,0,0,0,0,0,0\r\nRC -500,-250,500,250\r\nRS\r\n";
    }
    // The loop adds whole records and overshoots, so the last record is usually cut in the middle
    // to give exactly the size asked for.
    text.resize(size);
    return FromText(text);
}

// Streams worked out by hand and with a plain model of the scheme (no match search trees):
// they pin down the initial models, the 17-bit coder, the rank swaps and the closing bits.
TEST(LzariCoder, WritesTheStreamsOfTheScheme) {
    struct Case {
        const char* text;
        Bytes stream;
    } cases[] = {
        {"", {0x00, 0x00, 0x00, 0x00}},
        {"A", {0x01, 0x00, 0x00, 0x00, 0xCA, 0x80}},
        {"AB", {0x02, 0x00, 0x00, 0x00, 0xCA, 0xD4, 0x80}},
        {"AAAA", {0x04, 0x00, 0x00, 0x00, 0xCA, 0x56, 0xFA, 0xC0}},
        {"abcabcabcabcX", {0x0D, 0x00, 0x00, 0x00, 0xB0, 0xA8, 0xC1, 0xE0, 0x0D, 0x90, 0x30}},
        {"The quick brown fox jumps over the lazy dog.",
         {0x2C, 0x00, 0x00, 0x00, 0xBB, 0x3E, 0x1D, 0x87, 0x19, 0xD7, 0x2C, 0x49,
          0x72, 0xBC, 0xBF, 0x03, 0x99, 0xB3, 0x23, 0x4C, 0x91, 0x88, 0x05, 0x56,
          0xF4, 0x75, 0x98, 0x1B, 0x1C, 0xB7, 0x7B, 0x30, 0x68, 0xD3, 0x47, 0x9C,
          0xCA, 0x51, 0x76, 0xCA, 0xDE, 0x65, 0x8D, 0x27, 0x7C, 0x20, 0x28}},
    };
    // The text goes into the failure message because the loop carries on after a mismatch.
    for (const Case& c : cases) EXPECT_EQ(Compress(FromText(c.text)), c.stream) << c.text;
}

TEST(LzariCoder, ExpandsWhatItCompresses) {
    std::vector<Bytes> inputs = {
        {},
        {0x00},
        {0xFF},
        FromText("  "),     // blanks match the ring's initial contents
        Bytes(59, 'x'),     // a match one short of the look-ahead
        Bytes(60, 'x'),     // exactly one look-ahead
        Bytes(10000, 0x20), // all blanks: matches from the first byte on
        Random(1, 1),
        Random(61, 2),
        Random(4096, 3),   // one ring
        Random(150000, 4), // incompressible: the symbol model halves many times
        DrawingText(200000),
    };
    Bytes all;
    // Three runs of 0 to 255, 768 bytes in all: the cast wraps at 256. Every byte value occurs,
    // and the later runs repeat the first at a distance of 256.
    for (int i = 0; i < 3 * 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    inputs.push_back(all);
    // A block repeated at the farthest distance the ring offers, and just beyond it.
    for (std::size_t distance : {4035u, 4036u, 4037u, 4100u}) {
        // Random content has hardly any repeats of its own, so long matches in the second copy can
        // only lie exactly one block length back. A ring of 4096 less a look-ahead of 60 gives
        // 4036, and the distances sit on both sides of it.
        Bytes block = Random(distance, 5);
        Bytes twice = block;
        twice.insert(twice.end(), block.begin(), block.end());
        inputs.push_back(twice);
    }
    for (const Bytes& input : inputs) {
        const Bytes packed = Compress(input);
        Bytes unpacked;
        // Fatal checks, because after a failed expansion the comparison would only repeat the same
        // failure.
        ASSERT_TRUE(LzariExpand(packed.data(), packed.size(), &unpacked)) << input.size();
        ASSERT_EQ(unpacked, input) << input.size();
    }
}

TEST(LzariCoder, CompressesRepetitionsToAFraction) {
    const Bytes same(10000, 'Q');
    // The limits are loose on purpose of the ratio, not the exact size: 10000 equal bytes must
    // pack into fewer than 500, and 100000 bytes of drawing text into fewer than 33333.
    EXPECT_LT(Compress(same).size(), same.size() / 20);
    const Bytes drawing = DrawingText(100000);
    EXPECT_LT(Compress(drawing).size(), drawing.size() / 3);
    // Random bytes grow by little more than the length field.
    const Bytes noise = Random(100000, 9);
    // The allowance is 2 percent: 100000 random bytes must stay below 102000.
    EXPECT_LT(Compress(noise).size(), noise.size() + noise.size() / 50);
}

TEST(LzariCoder, RefusesTruncatedStreams) {
    const Bytes input = DrawingText(20000);
    const Bytes packed = Compress(input);
    // Cuts of 1 to 40 bytes are tried one by one, since the end of the stream is the delicate
    // part; after that the step is 97 (137, 234 and so on) to keep the test short. At least one
    // byte always remains, so cuts into the length field can occur too.
    for (std::size_t cut = 1; cut < packed.size(); cut += (cut < 40 ? 1 : 97)) {
        const Bytes shorter(packed.begin(), packed.end() - static_cast<std::ptrdiff_t>(cut));
        Bytes out;
        const bool ok = LzariExpand(shorter.data(), shorter.size(), &out);
        EXPECT_LE(out.size(), input.size());
        // The last byte or two may only carry padding and bits that no longer decide anything.
        if (cut > 2) {
            EXPECT_FALSE(ok) << cut;
        }
        // A short cut may still succeed, but then the output has to be complete; success with
        // missing bytes is never accepted.
        if (ok) {
            EXPECT_EQ(out, input) << cut;
        }
    }
}

TEST(LzariCoder, RefusesAWrongLengthOrTrailingBytes) {
    const Bytes input = DrawingText(5000);
    const Bytes packed = Compress(input);
    // The true length is 5000. Smaller values leave part of the stream unused and larger ones ask
    // for more than it holds, 300060 and the 32-bit maximum by far. Both kinds must be refused.
    for (std::uint32_t n : {0u, 2500u, 10000u, 5001u * 60u, 0xFFFFFFFFu}) {
        Bytes changed = packed;
        for (int i = 0; i < 4; ++i)
            changed[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
        Bytes out;
        EXPECT_FALSE(LzariExpand(changed.data(), changed.size(), &out)) << n;
        // Holds for a refused stream as well: with n = 0 nothing at all may have been written.
        EXPECT_LE(out.size(), n);
    }
    Bytes longer = packed;
    // The length field still says 5000 here, so only the three surplus bytes can give the stream
    // away.
    longer.insert(longer.end(), {1, 2, 3});
    Bytes out;
    EXPECT_FALSE(LzariExpand(longer.data(), longer.size(), &out));
    // Three bytes cannot hold the four-byte length.
    const Bytes tooShort = {1, 0, 0};
    EXPECT_FALSE(LzariExpand(tooShort.data(), tooShort.size(), &out));
    EXPECT_FALSE(LzariExpand(nullptr, 0, &out));
}

// Damage anywhere: the expander never writes more than the length field says nor reads past
// the stream (the sanitizer build checks the reads), and it notices nearly every change.
TEST(LzariCoder, SurvivesDamagedStreams) {
    const Bytes input = DrawingText(30000);
    const Bytes packed = Compress(input);
    std::mt19937 random(11);
    int refused = 0, trials = 300;
    for (int t = 0; t < trials; ++t) {
        Bytes damaged = packed;
        // Skips the length field, so the output limit stays the input size for every damaged copy.
        const std::size_t at = 4 + random() % (damaged.size() - 4);
        // Flips one bit, so the copy is sure to differ from the original.
        damaged[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        Bytes out;
        if (!LzariExpand(damaged.data(), damaged.size(), &out)) ++refused;
        EXPECT_LE(out.size(), input.size());
    }
    // Some flips may go unnoticed, so at least 270 of the 300 must be refused rather than all.
    EXPECT_GE(refused, trials * 9 / 10);
    for (unsigned seed = 0; seed < 50; ++seed) {
        Bytes garbage = Random(20 + seed * 13, seed);
        Bytes out;
        // The result is ignored because random bytes may happen to form a valid stream; only the
        // output limit counts. The inputs run from 20 to 657 bytes, so a length field is always
        // present.
        LzariExpand(garbage.data(), garbage.size(), &out);
        // The top byte is widened to unsigned before the shift, since a value of 128 or more
        // shifted by 24 does not fit a signed int.
        const std::uint32_t n = garbage[0] | garbage[1] << 8 | garbage[2] << 16 |
                                static_cast<std::uint32_t>(garbage[3]) << 24;
        EXPECT_LE(out.size(), n);
    }
}

// Each test gets its own folder. The two helpers use it for both source and target and hand over
// local, writable copies of the folder and names, so literals can be passed in.
class LzariFiles : public ::testing::Test {
protected:
    TempFolder folder;
    // Must stay below folder: members are initialized in the order they are declared, and this one
    // reads it.
    std::string dos = folder.dos();
    std::int16_t Compress(const char* from, const char* to, std::int16_t header) {
        std::string f = dos, t = dos, a = from, b = to;
        return CompressFile(f.data(), a.data(), t.data(), b.data(), header);
    }
    std::int16_t Expand(const char* from, const char* to, std::int16_t header) {
        std::string f = dos, t = dos, a = from, b = to;
        return ExpandFile(f.data(), a.data(), t.data(), b.data(), header);
    }
};

TEST_F(LzariFiles, KeepTheHeaderAndCodeTheRest) {
    // The explicit length is needed because the header contains zero bytes, which would otherwise
    // end the string early.
    const std::string header("QD\x01\x00\x00\x05\x10\x00", 8);
    folder.write("one.qsz", header + "A");
    ASSERT_EQ(Compress("one.qsz", "one.qez", 8), 0);
    EXPECT_EQ(folder.read("one.qez"), header + std::string("\x01\0\0\0\xCA\x80", 6));

    const Bytes drawing = DrawingText(50000);
    folder.write("big.qsz", header + std::string(drawing.begin(), drawing.end()));
    ASSERT_EQ(Compress("big.qsz", "big.qez", 8), 0);
    const std::string packed = folder.read("big.qez");
    // The fixture's own Compress hides the function of the same name outside the class, hence the
    // leading colons.
    const Bytes inMemory = ::Compress(drawing);
    EXPECT_EQ(packed, header + std::string(inMemory.begin(), inMemory.end()));
    ASSERT_EQ(Expand("big.qez", "back.qsz", 8), 0);
    EXPECT_EQ(folder.read("back.qsz"), folder.read("big.qsz"));
}

TEST_F(LzariFiles, ASourceOfOnlyTheHeaderGetsALengthOfZero) {
    folder.write("head.bin", "12345678");
    ASSERT_EQ(Compress("head.bin", "head.z", 8), 0);
    // Eight header bytes followed by a length of zero, with no coded bytes after it: 12 bytes in
    // total.
    EXPECT_EQ(folder.read("head.z"), std::string("12345678\0\0\0\0", 12));
    ASSERT_EQ(Expand("head.z", "head.out", 8), 0);
    EXPECT_EQ(folder.read("head.out"), "12345678");
    folder.write("empty.bin", "");
    ASSERT_EQ(Compress("empty.bin", "empty.z", 0), 0);
    EXPECT_EQ(folder.read("empty.z"), std::string(4, '\0'));
}

TEST_F(LzariFiles, FailuresCreateNothingAndKeepTheOldFile) {
    folder.write("short.bin", "1234");
    folder.write("old.z", "old contents");
    EXPECT_EQ(Compress("short.bin", "old.z", 8), 1); // shorter than its header
    EXPECT_EQ(Compress("short.bin", "old.z", -1), 1);
    EXPECT_EQ(Compress("missing.bin", "new.z", 0), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "new.z"));
    EXPECT_EQ(folder.read("old.z"), "old contents");
    EXPECT_EQ(Expand("short.bin", "old.z", 0), 1); // no room for the length
    EXPECT_EQ(folder.read("old.z"), "old contents");

    std::string missingFolder = dos + "\\nowhere", name = "short.bin", target = "x.z";
    // The missing folder is first the source and then, in the next call, the target. Each must
    // fail with 1.
    EXPECT_EQ(CompressFile(missingFolder.data(), name.data(), dos.data(), target.data(), 0), 1);
    std::string here = dos;
    EXPECT_EQ(CompressFile(here.data(), name.data(), missingFolder.data(), target.data(), 0), 1);
    // Counted after all the failed calls: only short.bin and old.z, written at the start, may be
    // there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2)
        << "no temporary file is left behind";
}

TEST_F(LzariFiles, ExpandRefusesADamagedFile) {
    const Bytes drawing = DrawingText(8000);
    folder.write("d.qsz", std::string(drawing.begin(), drawing.end()));
    ASSERT_EQ(Compress("d.qsz", "d.qez", 0), 0);
    std::string packed = folder.read("d.qez");
    // Ten bytes are well beyond the one or two that a stream can lose without changing its result.
    folder.write("cut.qez", packed.substr(0, packed.size() - 10));
    folder.write("out.qsz", "before");
    EXPECT_EQ(Expand("cut.qez", "out.qsz", 0), 1);
    EXPECT_EQ(folder.read("out.qsz"), "before");
}

} // namespace
