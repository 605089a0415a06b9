// Connects the movies layer's file formats to the editor's file commands: the compressed drawing
// writer for Export and wave playback for the file browser's preview. The program calls it once
// at start-up.
#pragma once

void InstallMovieFileHooks();
