#include "platform/kernel/sound_output.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

struct PlayerState {
    std::mutex mutex;                  // guards the fields below, not the playing
    std::optional<std::string> device; // unset: follow the back end
    std::optional<SoundRequest> last;
    std::thread worker;
    std::atomic<bool> stop{false};
    std::atomic<bool> playing{false};
};

PlayerState& Player() {
    static PlayerState* state = new PlayerState; // lives for the run: a detached end is harmless
    return *state;
}

std::string DeviceName() {
    PlayerState& p = Player();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.device) return *p.device;
    const char* backend = std::getenv("TESSALYNE_BACKEND");
    return backend && std::strcmp(backend, "headless") == 0 ? "" : "default";
}

void Record(const SoundRequest& request) {
    PlayerState& p = Player();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.last = request;
}

snd_pcm_t* OpenDevice(const std::string& name, const WaveSound& sound) {
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(QuietAlsa); });
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
    snd_pcm_format_t format = sound.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(sound.channels),
                           unsigned(sound.rate), 1, 200000) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}

// Writes the frames (again and again when looping) until done or told to stop.
void WriteFrames(snd_pcm_t* pcm, const unsigned char* samples, std::size_t frames, int frameBytes,
                 int rate, bool loop, const std::atomic<bool>& stop) {
    const std::size_t chunk = std::size_t(std::max(rate / 20, 64));
    do {
        std::size_t done = 0;
        while (done < frames && !stop) {
            snd_pcm_uframes_t n = snd_pcm_uframes_t(std::min(chunk, frames - done));
            snd_pcm_sframes_t written = snd_pcm_writei(pcm, samples + done * frameBytes, n);
            if (written < 0) written = snd_pcm_recover(pcm, int(written), 1);
            if (written < 0) return;
            done += std::size_t(written);
        }
    } while (loop && !stop && frames > 0);
    if (stop)
        snd_pcm_drop(pcm);
    else
        snd_pcm_drain(pcm);
}

void EndPlaying() {
    PlayerState& p = Player();
    p.stop = true;
    if (p.worker.joinable()) p.worker.join();
    p.stop = false;
}

} // namespace

void StopSound() {
    EndPlaying();
    SoundRequest stop;
    stop.stop = true;
    Record(stop);
}

bool IsSoundPlaying() {
    return Player().playing;
}

bool PlaySound(const WaveSound& sound, SoundMode mode) {
    EndPlaying();
    SoundRequest request;
    request.channels = sound.channels;
    request.rate = sound.rate;
    request.bits = sound.bits;
    request.frames = sound.frames;
    request.mode = mode;
    std::string device = DeviceName();
    if (device.empty()) {
        Record(request);
        return true;
    }
    snd_pcm_t* pcm = OpenDevice(device, sound);
    if (!pcm) {
        Record(request);
        return false;
    }
    request.played = true;
    Record(request);
    PlayerState& p = Player();
    const int frameBytes = sound.FrameBytes();
    if (mode == SoundMode::Sync) {
        p.playing = true;
        WriteFrames(pcm, sound.samples, sound.frames, frameBytes, sound.rate, false, p.stop);
        p.playing = false;
        snd_pcm_close(pcm);
        return true;
    }
    std::vector<unsigned char> copy(sound.samples, sound.samples + sound.frames * frameBytes);
    p.playing = true;
    p.worker = std::thread([pcm, copy = std::move(copy), frames = sound.frames, frameBytes,
                            rate = sound.rate, loop = mode == SoundMode::Loop, &p] {
        WriteFrames(pcm, copy.data(), frames, frameBytes, rate, loop, p.stop);
        snd_pcm_close(pcm);
        p.playing = false;
    });
    return true;
}

bool PlayBeepTone() {
    constexpr int rate = 22050, frames = rate / 8;
    static const std::vector<unsigned char> samples = [] {
        std::vector<unsigned char> s(frames * 2);
        for (int i = 0; i < frames; ++i) {
            double fade = std::min(1.0, std::min(i, frames - i) / 200.0);
            auto v = std::int16_t(std::lround(8000 * fade * std::sin(2 * M_PI * 880 * i / rate)));
            s[std::size_t(i) * 2] = std::uint8_t(v & 0xFF);
            s[std::size_t(i) * 2 + 1] = std::uint8_t((v >> 8) & 0xFF);
        }
        return s;
    }();
    WaveSound tone{1, rate, 16, samples.data(), frames};
    return PlaySound(tone, SoundMode::Async);
}

void SetSoundDevice(std::string alsaName) {
    PlayerState& p = Player();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.device = std::move(alsaName);
}

std::optional<SoundRequest> LastSoundRequest() {
    PlayerState& p = Player();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.last;
}

void ClearSoundRequests() {
    PlayerState& p = Player();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.last.reset();
}

} // namespace platform
