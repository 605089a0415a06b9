/*
 * Points the editor's two file hooks at the movies layer's drawing writer and wave player.
 */
#include "movies/movie_file_hooks.h"

#include "editor/file_format_hooks.h"
#include "movies/qez_file.h"
#include "movies/wave_playback.h"

void InstallMovieFileHooks() {
    FileFormatHooks* hooks = GetFileFormatHooks();
    hooks->writeQezFile = WriteQezFile;
    hooks->playWaveFile = PlayWaveFile;
}
