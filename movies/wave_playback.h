// Playing a WAV sound file from disk (the file browser's preview of WAV files).
#pragma once

#include <cstdint>

// Reads the whole file into memory and plays it to its end before returning. Always 0: a file
// that cannot be opened or read gives a beep; an empty file or one that is no valid WAV image
// plays nothing, silently.
std::int16_t PlayWaveFile(const char* path);
