// WAVE images: what is accepted, and every broken size that is refused.
#include "platform/kernel/sound_wave.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Writes v with its low byte first, as RIFF wants it: 300 becomes 2C 01 00 00. The four bytes at
// "at" must already exist.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// The size field counts the body alone, without the eight header bytes or the pad byte that keeps
// chunks at even offsets. A body of 5 bytes thus stores 5 and takes 4 + 4 + 5 + 1 = 14.
void Append(Bytes& b, const std::string& id, const Bytes& body) {
    b.insert(b.end(), id.begin(), id.end());
    Bytes size(4);
    Put32(size, 0, std::uint32_t(body.size()));
    b.insert(b.end(), size.begin(), size.end());
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
}

// Builds the 16-byte body of a PCM format chunk: tag at 0, channels at 2, rate at 4, bytes per
// second at 8, block align at 12 and bits at 14. Channels, align and bits fill just their low
// byte, so they must stay below 256.
Bytes Format(int tag, int channels, int rate, int bits, int blockAlign) {
    Bytes f(16);
    f[0] = tag & 0xFF, f[1] = tag >> 8;
    f[2] = std::uint8_t(channels);
    Put32(f, 4, std::uint32_t(rate));
    Put32(f, 8, std::uint32_t(rate * blockAlign));
    f[12] = std::uint8_t(blockAlign);
    f[14] = std::uint8_t(bits);
    return f;
}

// RIFF header, an odd-sized LIST chunk, fmt and data; the RIFF size is filled in last.
Bytes Wave(const Bytes& format, std::size_t dataBytes, bool list = true) {
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    if (list) Append(b, "LIST", Bytes(5, 'x'));
    Append(b, "fmt ", format);
    Bytes data(dataBytes);
    // Counting bytes make the position visible: sample byte 1 has the value 1 only if the parser
    // points at the start of the data.
    for (std::size_t i = 0; i < dataBytes; ++i) data[i] = std::uint8_t(i);
    Append(b, "data", data);
    // The RIFF size leaves out its own first eight bytes, the id and the size field.
    Put32(b, 4, std::uint32_t(b.size() - 8));
    return b;
}

TEST(SoundWave, ReadsPcmOfEveryKind) {
    // Two cases do not fit evenly or plainly: 103 bytes at 4 bytes a frame give 25 frames with 3
    // bytes left over, and a rate of 7 shows that unusual rates are accepted.
    const struct {
        int channels, rate, bits;
        std::size_t bytes, frames;
    } cases[] = {{1, 8000, 8, 101, 101},
                 {2, 11025, 8, 100, 50},
                 {1, 22050, 16, 100, 50},
                 {2, 44100, 16, 103, 25},
                 {1, 7, 16, 4, 2}};
    for (const auto& c : cases) {
        int align = c.channels * c.bits / 8;
        Bytes b = Wave(Format(1, c.channels, c.rate, c.bits, align), c.bytes);
        platform::WaveSound s;
        ASSERT_TRUE(platform::ParseWave(b.data(), b.size(), s)) << c.channels << " " << c.bits;
        EXPECT_EQ(s.channels, c.channels);
        EXPECT_EQ(s.rate, c.rate);
        EXPECT_EQ(s.bits, c.bits);
        EXPECT_EQ(s.frames, c.frames) << "whole frames only";
        EXPECT_EQ(s.samples[1], 1);
    }
    // The last chunk may lack its pad byte.
    Bytes odd = Wave(Format(1, 1, 8000, 8, 1), 3, false);
    odd.pop_back();
    // The size must shrink with the removed byte, or the image would be refused as cut short. It
    // is now 47 bytes long and stores 39.
    Put32(odd, 4, std::uint32_t(odd.size() - 8));
    platform::WaveSound s;
    EXPECT_TRUE(platform::ParseWave(odd.data(), odd.size(), s));
    EXPECT_EQ(s.frames, 3u);
}

TEST(SoundWave, RefusesBrokenImages) {
    const Bytes good = Wave(Format(1, 2, 22050, 16, 4), 64);
    // Offset 30 is the size field of the fmt chunk. Its body starts 4 further on, so the channels
    // lie at fmtSize + 6, the rate at + 8, the block align at + 16 and the bits at + 18.
    const std::size_t fmtSize = 12 + 14 + 4; // RIFF header, LIST chunk with pad, "fmt "
    // Offset 54, the size field of the data chunk; the four bytes before it are its id.
    const std::size_t dataSize = fmtSize + 4 + 16 + 4;
    // Each entry spoils one thing. The data size 65 is one more than the 64 bytes present, and
    // 0xFFFFFFF8 would wrap to zero in 32 bits if the 8 header bytes were added before the check.
    const struct {
        const char* name;
        std::function<void(Bytes&)> mutate;
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"not RIFF", [](Bytes& b) { b[0] = 'X'; }},
        {"not WAVE", [](Bytes& b) { b[8] = 'X'; }},
        {"RIFF size past the data", [](Bytes& b) { Put32(b, 4, std::uint32_t(b.size())); }},
        {"RIFF size huge", [](Bytes& b) { Put32(b, 4, 0xFFFFFFFF); }},
        {"RIFF size too small", [](Bytes& b) { Put32(b, 4, 3); }},
        {"truncated", [](Bytes& b) { b.resize(b.size() - 10); }},
        {"fmt size past the end", [&](Bytes& b) { Put32(b, fmtSize, 0x7FFFFFF0); }},
        {"fmt too short", [&](Bytes& b) { Put32(b, fmtSize, 14); }},
        {"data size past the end", [&](Bytes& b) { Put32(b, dataSize, 65); }},
        {"data size huge", [&](Bytes& b) { Put32(b, dataSize, 0xFFFFFFF8); }},
        {"not PCM", [&](Bytes& b) { b[fmtSize + 4] = 3; }},
        {"three channels", [&](Bytes& b) { b[fmtSize + 6] = 3; }},
        {"no channels", [&](Bytes& b) { b[fmtSize + 6] = 0; }},
        {"24 bits", [&](Bytes& b) { b[fmtSize + 18] = 24; }},
        {"block align wrong", [&](Bytes& b) { b[fmtSize + 16] = 3; }},
        {"rate zero", [&](Bytes& b) { Put32(b, fmtSize + 8, 0); }},
        {"no data chunk", [&](Bytes& b) { b[dataSize - 4] = 'D'; }},
        {"no fmt chunk", [&](Bytes& b) { b[fmtSize - 4] = 'F'; }},
    };
    for (const auto& c : cases) {
        // A fresh copy each time, so that one defect cannot hide another.
        Bytes b = good;
        c.mutate(b);
        platform::WaveSound s;
        EXPECT_FALSE(platform::ParseWave(b.data(), b.size(), s)) << c.name;
    }
    platform::WaveSound s;
    // The untouched image parses, so the refusals above come from the changes and not from the
    // image itself.
    EXPECT_TRUE(platform::ParseWave(good.data(), good.size(), s));
    EXPECT_FALSE(platform::ParseWave(good.data(), good.size() - 1, s)) << "one byte short";
    // A null pointer is refused even with a length that claims data.
    EXPECT_FALSE(platform::ParseWave(nullptr, 100, s));
}

} // namespace
