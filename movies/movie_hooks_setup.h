// Connects the movie editor to the main window: its menu command opens the movie editor window.
#pragma once

void InstallMovieHooks();
