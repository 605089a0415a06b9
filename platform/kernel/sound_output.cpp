/*
 * Plays sounds through ALSA on one player and beeps on a stream of their own. PlaySound ends the
 * current sound, then opens the device on the caller's thread; a Sync sound is written right
 * there, an Async or Loop one by a worker that owns a copy of the samples and closes the device.
 * WriteFrames serves player and beep alike and checks a stop flag between chunks. EndPlaying
 * raises the player's flag, joins the worker and lowers the flag again, so the next sound starts
 * with it clear.
 */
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

// ALSA's default handler prints to standard error; this one swallows the messages, and failures
// show only in return values.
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
    // Never deleted, because destroying a std::thread that is still joinable would call
    // std::terminate at exit.
    static PlayerState* state = new PlayerState; // lives for the run: a detached end is harmless
    return *state;
}

std::string DeviceName() {
    PlayerState& p = Player();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.device) return *p.device;
    const char* backend = std::getenv("TESSALYNE_BACKEND");
    // An empty name stands for no device: PlaySound then only records and PlayBeepTone returns
    // false.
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
    // The last two arguments allow ALSA to resample in software and ask for a latency of 200000
    // microseconds, 0.2 s.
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
    // A twentieth of a second per write bounds how much is handed over between looks at stop: 1102
    // frames at 22050 Hz, and at least 64 at very low rates.
    const std::size_t chunk = std::size_t(std::max(rate / 20, 64));
    do {
        std::size_t done = 0;
        while (done < frames && !stop) {
            snd_pcm_uframes_t n = snd_pcm_uframes_t(std::min(chunk, frames - done));
            snd_pcm_sframes_t written = snd_pcm_writei(pcm, samples + done * frameBytes, n);
            // Recovery from an underrun or a suspend returns 0, so done stays put and the same
            // chunk is written again; a negative result is final.
            if (written < 0) written = snd_pcm_recover(pcm, int(written), 1);
            if (written < 0) return;
            done += std::size_t(written);
        }
    } while (loop && !stop && frames > 0);
    // Drop throws away what is still queued, so a stop is heard promptly; drain waits until the
    // queue has been played.
    if (stop)
        snd_pcm_drop(pcm);
    else
        snd_pcm_drain(pcm);
}

// The beep sounds on its own stream beside the player's.
struct BeepState {
    std::mutex mutex;         // guards failedDevice
    std::string failedDevice; // the device the last tone could not open
    std::atomic<bool> sounding{false};
};

BeepState& Beeper() {
    static BeepState* state = new BeepState; // kept for the run, as the samples
    return *state;
}

constexpr int kBeepRate = 22050;

// An eighth of a second of 880 Hz, faded in and out so it does not click; kept for the run, as a
// beep may still sound while the program ends.
const std::vector<unsigned char>& BeepSamples() {
    static const std::vector<unsigned char>* samples = new std::vector<unsigned char>([] {
        constexpr int frames = kBeepRate / 8;
        std::vector<unsigned char> s(frames * 2);
        for (int i = 0; i < frames; ++i) {
            // The fade rises over the first 200 frames (about 9 ms) and falls over the last 200:
            // frame 100 has factor 0.5, frame 200 and the middle have 1.
            double fade = std::min(1.0, std::min(i, frames - i) / 200.0);
            auto v =
                std::int16_t(std::lround(8000 * fade * std::sin(2 * M_PI * 880 * i / kBeepRate)));
            // Low byte first, as the SND_PCM_FORMAT_S16_LE chosen by OpenDevice for 16 bits
            // expects.
            s[std::size_t(i) * 2] = std::uint8_t(v & 0xFF);
            s[std::size_t(i) * 2 + 1] = std::uint8_t((v >> 8) & 0xFF);
        }
        return s;
    }());
    return *samples;
}

void EndPlaying() {
    PlayerState& p = Player();
    p.stop = true;
    // A worker that has finished by itself is still joinable, and assigning a new thread over it
    // would call std::terminate, so it is joined here in that case too.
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
        // Without a device the request counts as accepted, but played stays false in the record.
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
    // The caller may free its samples once this returns, as Play in the sound API does with a
    // file's bytes. The Sync path above reads them in place, since it returns only after writing.
    std::vector<unsigned char> copy(sound.samples, sound.samples + sound.frames * frameBytes);
    // Set before the thread starts: set afterwards, it could overwrite the worker's own reset
    // after a very short sound and stay true.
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
    std::string device = DeviceName();
    if (device.empty()) return false;
    BeepState& b = Beeper();
    bool worked = true;
    {
        std::lock_guard<std::mutex> lock(b.mutex);
        // The answer comes from the previous attempt, as this one has not run yet. Comparing names
        // means a failure on one device does not count against another.
        worked = b.failedDevice != device;
    }
    // Testing and setting in one atomic step lets only one of two simultaneous callers start a
    // tone.
    if (b.sounding.exchange(true)) return worked;
    // Opening the device may wait (a busy card, a sound server): all of it happens on its own
    // thread, so the program never waits for a beep.
    std::thread([device] {
        static const std::atomic<bool> never{false};
        const std::vector<unsigned char>& samples = BeepSamples();
        WaveSound tone{1, kBeepRate, 16, samples.data(), samples.size() / 2};
        snd_pcm_t* pcm = OpenDevice(device, tone);
        BeepState& b = Beeper();
        {
            std::lock_guard<std::mutex> lock(b.mutex);
            b.failedDevice = pcm ? std::string() : device;
        }
        if (pcm) {
            WriteFrames(pcm, tone.samples, tone.frames, 2, tone.rate, false, never);
            snd_pcm_close(pcm);
        }
        // Cleared after the device is closed, so the next beep does not compete with this one for
        // it.
        b.sounding = false;
    }).detach();
    return worked;
}

bool IsBeepTonePlaying() {
    return Beeper().sounding;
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
