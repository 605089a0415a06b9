// Connects the font editor to the drawing editor: the main window's Font Editor command opens
// its window. The program calls it once at start-up.
#pragma once

void InstallFontEditorHooks();
