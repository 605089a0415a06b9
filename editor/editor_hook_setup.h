// Fills the engine's upward hooks that the view, the pointer, the cursors and the object writer
// answer: the canvas page frame, the pointer wait of the Prompt statement, the cursor by id, the
// view's scrolling and new objects (glyphs turned into curves). The program calls it once at
// start-up, before the main window is created.
#pragma once

void InstallEditorHooks();
