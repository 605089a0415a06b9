// What the canvas, the cursors, the view and the drawing tools need of the selection and of the
// edit operations. The selection and edit units fill the table in at start-up (and the engine's
// edit-operation hook); until they do, nothing is selected and every edit operation answers
// "nothing changed".
#pragma once

#include <cstdint>

inline constexpr int kSelectionHandles = 10;

// The parts of the selection record that the choice of cursor reads.
struct SelectionHandles {
    std::int16_t mode; // 0 none, 1 frame mode, 2 point mode
    std::int32_t handleX[kSelectionHandles];
    std::int32_t handleY[kSelectionHandles];
    std::uint16_t handleKind[kSelectionHandles]; // 0 = no handle
    const std::int32_t* points;                  // point mode: x, y pairs in canvas pixels
    std::int16_t pointCount;
};

// Handle kinds the cursor choice tells apart.
inline constexpr std::uint16_t kHandleHidden = 0x01;
inline constexpr std::uint16_t kHandleResize = 0x02;
inline constexpr std::uint16_t kHandleRotation = 0x04;

struct SelectionSeam {
    // The selection's answer to a property question (3: the kind of the selected object, 0
    // when nothing is selected).
    int (*querySelection)(int key);
    // Fills the handles and points of the selected object; false when there is none.
    bool (*readSelectionHandles)(SelectionHandles* out);
    // Reads a property block of the selected object (key 5: its name) into block (size bytes);
    // the length of a text read, else 0.
    int (*getSelectionProperty)(int key, void* block, int size);
    // Writes a property block back to the selected object and marks the drawing modified.
    int (*setSelectionProperty)(int key, const void* block, int size, std::uint32_t flags);
};

SelectionSeam* GetSelectionSeam();

// Property keys asked here.
inline constexpr int kSelectionKind = 3;

// The selection's answer, 0 while no selection unit answers.
int QuerySelectionKey(int key);
// The property block of the selected object; 0 with nothing read (an empty text in block)
// while no selection unit answers.
int GetSelectionPropertyHook(int key, void* block, int size);
// Writes a property block back; 0 with nothing changed while no selection unit answers.
int SetSelectionPropertyHook(int key, const void* block, int size, std::uint32_t flags);
// The selected object's handles; false when nothing is selected or no selection unit answers.
bool ReadSelectionHandles(SelectionHandles* out);
// The selection mode (1 frame, 2 point), 0 when nothing is selected.
int GetSelectionMode();

// Edit operations the view and the tools run.
inline constexpr int kEditOpDeselect = 4;
inline constexpr int kEditOpToggleEditMode = 5;
inline constexpr int kEditOpPointerPress = 12;
inline constexpr int kEditOpReselect = 22;
inline constexpr int kEditOpSelectPrevious = 24;

// Runs an edit operation through the engine's hook: 0 done, -1 refused, -2 nothing changed
// (also while no edit unit is installed).
int RunEditOperationHook(int operation);
// A point-mode selection goes back to frame mode (op 5), then the marks are drawn again (op 22).
void ReturnToFrameModeAndReselect();
