// Calls from the engine up into the editor, filled in by the editor at start-up. Unset hooks do
// nothing.
#pragma once

struct EditorHooks {
    // View scrolling and recomputation; returns the queried value, else 0.
    int (*scrollView)(int code, int position);
    // An edit operation by its code; 0 done, -1 refused, -2 nothing changed.
    int (*runEditOperation)(int operation);
};

EditorHooks* GetEditorHooks();

// Edit operations the engine runs.
inline constexpr int kEditDeselect = 4;
inline constexpr int kEditSelectionGone = 21;
// Scroll code that recomputes the ranges and centres the page.
inline constexpr int kScrollRecompute = 0x10000;
