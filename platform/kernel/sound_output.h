// Sound output on ALSA: one sound at a time, played to its end before the call returns, or in
// the background (optionally looping) until the next sound or a stop. A sound is only accepted
// when the device opens, so "no sound device" is reported at once.
//
// When the back end is headless nothing is played unless a test names a device (ALSA's null or
// file plugin); every request is recorded for the tests either way.
#pragma once

#include "platform/kernel/sound_wave.h"

#include <optional>
#include <string>

namespace platform {

enum class SoundMode { Sync, Async, Loop };

// Plays the sound (its samples are copied for Async and Loop). Stops what is playing first.
// False when the device cannot be opened or does not take the sound's format.
bool PlaySound(const WaveSound& sound, SoundMode mode);
// Stops the sound playing (recorded as a stop request).
void StopSound();
bool IsSoundPlaying();

// The system beep: a short tone in the background, beside whatever sound plays (it neither stops
// nor replaces it, and is not recorded as a request). A beep while one sounds is dropped. False
// when no tone can sound: no device is used (headless), or the device failed the last tone
// (which is tried again all the same).
bool PlayBeepTone();
bool IsBeepTonePlaying();

// The ALSA device sounds go to; by default "default", or none (record only) when headless.
void SetSoundDevice(std::string alsaName);

struct SoundRequest {
    bool stop = false; // a request to stop
    int channels = 0, rate = 0, bits = 0;
    std::size_t frames = 0;
    SoundMode mode = SoundMode::Sync;
    bool played = false; // it reached a device
};
std::optional<SoundRequest> LastSoundRequest();
void ClearSoundRequests();

} // namespace platform
