/*
 * Plays a sound file by loading it whole into one memory block.
 */
#include "movies/wave_playback.h"

#include "platform/win32.h"

std::int16_t PlayWaveFile(const char* path) {
    const HFILE file = path ? _lopen(path, OF_READ) : HFILE_ERROR;
    if (file == HFILE_ERROR) {
        MessageBeep(0);
        return 0;
    }
    // Seeking to the end gives the length; the second seek goes back to the start, where _hread
    // has to begin.
    const LONG length = _llseek(file, 0, 2);
    if (length == HFILE_ERROR || _llseek(file, 0, 0) != 0) {
        _lclose(file);
        MessageBeep(0);
        return 0;
    }
    HGLOBAL block = length > 0 ? GlobalAlloc(GMEM_ZEROINIT, static_cast<SIZE_T>(length)) : nullptr;
    if (!block) {
        _lclose(file);
        return 0;
    }
    if (void* image = GlobalLock(block)) {
        // A file that shrank while being read is not played from a half-empty block.
        if (_hread(file, image, length) == length)
            sndPlaySoundA(static_cast<LPCSTR>(image), SND_MEMORY | SND_NODEFAULT);
        else
            MessageBeep(0);
        GlobalUnlock(block);
    }
    // Without SND_ASYNC the sound has finished by now, so nothing still reads the block.
    GlobalFree(block);
    _lclose(file);
    return 0;
}
