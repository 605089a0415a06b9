// sndPlaySoundA and PlaySoundA on the sound output.
#include "platform/include/win32_kernel.h"
#include "platform/include/win32_shell.h"
#include "platform/kernel/dos_namespace.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/sound_output.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kMaxSoundFile = 256u << 20;

// How many bytes of a memory image may be read: up to the end of the global block it lies in,
// else as far as its RIFF header says.
std::size_t MemoryImageBytes(const unsigned char* image) {
    const void* start = nullptr;
    std::size_t size = 0;
    if (FindGlobalBlock(image, &start, &size))
        return size - std::size_t(image - static_cast<const unsigned char*>(start));
    if (std::memcmp(image, "RIFF", 4) != 0) return 0;
    return 8 + (std::size_t(image[4]) | std::size_t(image[5]) << 8 | std::size_t(image[6]) << 16 |
                std::size_t(image[7]) << 24);
}

bool ReadSoundFile(const char* dosName, std::vector<unsigned char>& bytes) {
    std::string path;
    if (!DosNameToLinux(dosName, path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || std::size_t(size) > kMaxSoundFile) return false;
    in.seekg(0);
    bytes.resize(std::size_t(size));
    return bool(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

BOOL Play(LPCSTR sound, DWORD flags) {
    if (!sound || (flags & SND_PURGE) == SND_PURGE) {
        StopSound();
        return TRUE;
    }
    if ((flags & SND_NOSTOP) && IsSoundPlaying()) return FALSE;
    // A loop only ends when stopped, so it must not block the caller.
    if ((flags & SND_LOOP) && !(flags & SND_ASYNC)) return FALSE;
    if ((flags & SND_RESOURCE) == SND_RESOURCE || (flags & SND_ALIAS)) return FALSE;
    const auto* image = reinterpret_cast<const unsigned char*>(sound);
    std::size_t available = 0;
    std::vector<unsigned char> file;
    if (flags & SND_MEMORY) {
        available = MemoryImageBytes(image);
    } else {
        if (!ReadSoundFile(sound, file)) return FALSE;
        image = file.data();
        available = file.size();
    }
    WaveSound wave;
    if (!ParseWave(image, available, wave)) return FALSE;
    SoundMode mode = !(flags & SND_ASYNC) ? SoundMode::Sync
                     : (flags & SND_LOOP) ? SoundMode::Loop
                                          : SoundMode::Async;
    return PlaySound(wave, mode) ? TRUE : FALSE;
}

} // namespace
} // namespace platform

BOOL sndPlaySoundA(LPCSTR sound, UINT flags) {
    return platform::Play(sound,
                          flags & (SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP | SND_NOSTOP));
}

BOOL PlaySoundA(LPCSTR sound, HMODULE, DWORD flags) {
    return platform::Play(sound, flags);
}
