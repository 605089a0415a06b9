// Fills the engine's upward hooks that the view, the pointer and the cursors answer: the canvas
// page frame, the pointer wait of the Prompt statement, the cursor by id and the view's
// scrolling. The program calls it once at start-up, before the main window is created.
#pragma once

void InstallEditorHooks();
