// What the file commands and the file browser need of the movies layer above the editor: the
// compressed drawing writer and wave playback. The movies layer fills the table in at start-up;
// an empty entry makes its command report that the format cannot be written or played.
#pragma once

#include "base/line_list.h"

#include <cstdint>

struct FileFormatHooks {
    // Writes the lines from list on as a compressed drawing folder\name; 0, or -1.
    std::int16_t (*writeQezFile)(TextLine* list, const char* folder, const char* name);
    // Plays a WAV file; 0, or non-zero when it cannot be played.
    std::int16_t (*playWaveFile)(const char* path);
};

FileFormatHooks* GetFileFormatHooks();
