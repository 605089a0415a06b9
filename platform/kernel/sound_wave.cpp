/*
 * Validates a RIFF WAVE image in memory and points a WaveSound at the samples inside it without
 * copying, so the image must outlive the sound. ParseWave walks the chunks within the RIFF length,
 * takes one format and one data chunk in either order, skips other kinds, and accepts only PCM in
 * mono or stereo with 8 or 16 bits. On failure the sound may be partly filled.
 */
#include "platform/kernel/sound_wave.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t U16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr int kMaxRate = 768000;

} // namespace

bool ParseWave(const unsigned char* data, std::size_t available, WaveSound& sound) {
    sound = WaveSound{};
    if (!data || available < 12) return false;
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
    std::uint32_t riffSize = U32(data + 4);
    // The size is compared with available - 8, which cannot wrap after the check for 12 bytes.
    // Bytes beyond the RIFF length are ignored.
    if (riffSize < 4 || riffSize > available - 8) return false;
    const std::size_t end = 8 + std::size_t(riffSize);

    bool haveFormat = false, haveData = false;
    int blockAlign = 0;
    std::size_t dataAt = 0, dataSize = 0;
    std::size_t at = 12;
    while (end - at >= 8) {
        const unsigned char* header = data + at;
        std::uint32_t size = U32(header + 4);
        if (size > end - at - 8) return false;
        const unsigned char* body = header + 8;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (haveFormat || size < 16) return false;
            if (U16(body) != kFormatPcm) return false;
            sound.channels = U16(body + 2);
            std::uint32_t rate = U32(body + 4);
            blockAlign = U16(body + 12);
            sound.bits = U16(body + 14);
            if (sound.channels < 1 || sound.channels > 2 || (sound.bits != 8 && sound.bits != 16) ||
                rate < 1 || rate > std::uint32_t(kMaxRate) || blockAlign != sound.FrameBytes())
                return false;
            sound.rate = int(rate);
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (haveData) return false;
            dataAt = at + 8;
            dataSize = size;
            haveData = true;
        }
        // Chunks are padded to an even length; the last one may lack its pad byte.
        std::size_t next = at + 8 + std::size_t(size) + (size & 1);
        // When the last pad byte is absent, next lies one past end and end - at would wrap: a
        // 5-byte chunk at 12 gives next 26 while end is 25.
        if (next >= end) break;
        at = next;
    }
    if (!haveFormat || !haveData) return false;
    sound.samples = data + dataAt;
    // An incomplete last frame is dropped: 10 bytes with a blockAlign of 4 give 2 frames.
    sound.frames = dataSize / std::size_t(blockAlign);
    return true;
}

} // namespace platform
