// RIFF WAVE images: PCM, 8 or 16 bits, mono or stereo, any rate. Every chunk size is checked
// against the RIFF length and the bytes that are really there, so a broken file is refused
// instead of read past its end.
#pragma once

#include <cstddef>

namespace platform {

struct WaveSound {
    int channels = 0;
    int rate = 0; // frames per second
    int bits = 0; // 8 (unsigned samples) or 16 (signed little-endian)
    const unsigned char* samples = nullptr;
    std::size_t frames = 0;

    int FrameBytes() const { return channels * bits / 8; }
};

// Reads the image at data, of which `available` bytes may be read. False for anything but a
// well-formed PCM WAVE image of the kinds above.
bool ParseWave(const unsigned char* data, std::size_t available, WaveSound& sound);

} // namespace platform
