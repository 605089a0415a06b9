// Connects the font editor to the drawing editor: the main window's Font Editor command opens
// its window, and the editor's input box asks for character ranges and the scale. The program
// calls it once at start-up.
#pragma once

void InstallFontEditorHooks();
