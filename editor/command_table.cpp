#include "editor/command_table.h"

#include "editor/selection_seam.h"
#include "engine/drawing_document.h"
#include "engine/qek_command_table.h"

#include <array>

namespace {

constexpr std::int16_t M(unsigned mask) {
    return static_cast<std::int16_t>(mask);
}

struct CommandRange {
    int first;
    int last;
    std::int16_t flags;
    std::int16_t mask;
    std::int16_t group;
};

// Every present command; ids not listed (among them 136, which F1 sends) do not exist.
constexpr CommandRange kCommandRanges[] = {
    {3, 3, 0, M(0x1), GroupMainBar},       // new drawing
    {4, 4, 0, 0, GroupMainBar},            // open
    {5, 5, 0, M(0x1), GroupMainBar},       // save
    {6, 6, 0, M(0x1), GroupNone},          // save as
    {7, 7, 0x10, 0, GroupNone},            // import
    {8, 8, 0, M(0x1), GroupNone},          // export
    {9, 9, 0, M(0x1), GroupMainBar},       // print
    {10, 13, 0, 0, GroupNone},             // printer setup, clip-art sheets, font samples, exit
    {14, 14, 0, 0, GroupNone},             // recent file 1
    {15, 18, 0, M(0x8000), GroupNone},     // recent files 2-5
    {20, 20, 0x10, M(0x9), GroupMainBar},  // cut
    {21, 21, 0, M(0x9), GroupMainBar},     // copy
    {22, 22, 0x10, M(0x4), GroupMainBar},  // paste
    {23, 23, 0x10, 0, GroupNone},          // paste a metafile
    {24, 24, 0x10, M(0x9), GroupNone},     // delete
    {25, 25, 0, 0, GroupMainBar},          // undo/redo
    {26, 26, 0x13, M(0x1), GroupMainBar},  // Select tool
    {27, 27, 0, M(0x1), GroupNone},        // beep
    {28, 29, 0, M(0x1), GroupMainBar},     // select next, previous
    {30, 32, 0, 0, GroupSpecial},          // movies, labels, font editor
    {33, 33, 0x10, 0, GroupSpecial},       // the drawing as QEK text
    {34, 34, 0x13, 0, GroupNone},          // Trace tool (Draw menu, no button)
    {40, 40, 0x3, 0, GroupMainBar},        // Zoom tool
    {41, 41, 0x3, 0, GroupNone},           // Zoom-out tool
    {42, 43, 0, 0, GroupMainBar},          // zoom in, out
    {44, 45, 0, 0, GroupNone},             // zoom 1:1, redraw
    {46, 46, 0, 0, GroupMainBar},          // show page
    {47, 56, 0, 0, GroupNone},             // beeps, scrolling
    {60, 61, 0x10, M(0x9), GroupMainBar},  // edit, style
    {62, 62, 0x10, M(0x9), GroupModify},   // object name
    {63, 63, 0x12, M(0x9), GroupNone},     // frame mode / point mode
    {64, 64, 0x10, M(0x209), GroupNone},   // edit the text
    {65, 65, 0x10, M(0x49), GroupNone},    // chart dialog
    {66, 66, 0x10, 0, GroupNone},          // text style
    {67, 67, 0x10, M(0x7000), GroupNone},  // line and fill style
    {68, 68, 0x10, M(0x1), GroupModify},   // group all
    {69, 69, 0x10, M(0x9), GroupModify},   // group
    {70, 70, 0x10, M(0x19), GroupModify},  // ungroup
    {71, 81, 0x10, M(0x9), GroupModify},   // flips, mirrors, order, conversions
    {82, 83, 0x10, M(0x29), GroupModify},  // close, open a path
    {84, 84, 0x10, M(0x109), GroupModify}, // fit text to curve
    {90, 92, 0x13, 0, GroupDrawing},       // Chart, Circle, Curve tools
    {93, 93, 0x13, 0, GroupNone},          // Ellipse tool
    {94, 102, 0x13, 0, GroupDrawing},      // Frame ... Text tools
    {110, 112, 0, 0, GroupNone},           // page layout, palette, preferences
    {113, 114, 0, 0, GroupSetup},          // default font and style
    {115, 115, 0x2, 0, GroupSetup},        // page mode
    {116, 116, 0x2, 0, GroupNone},         // mono palette
    {117, 119, 0, 0, GroupSetup},          // coordinates, unit, pick tolerance
    {120, 128, 0x2, 0, GroupSetup},        // option toggles
    {130, 130, 0, 0, GroupNone},           // present, no action
    {131, 134, 0x2, 0, GroupMainBar},      // floating tool windows
    {137, 137, 0, 0, GroupMainBar},        // floating hints
    {138, 138, 0, 0, GroupNone},           // about box
    {139, 139, 0, 0, GroupMainBar},        // information box
};

std::array<CommandEntry, kCommandCount> BuildTable() {
    std::array<CommandEntry, kCommandCount> table{};
    for (int id = 0; id < kCommandCount; ++id)
        table[static_cast<size_t>(id)].id = static_cast<std::int16_t>(id);
    for (const CommandRange& range : kCommandRanges)
        for (int id = range.first; id <= range.last; ++id) {
            CommandEntry& e = table[static_cast<size_t>(id)];
            e.present = 1;
            e.flags = range.flags;
            e.disableMask = range.mask;
            e.group = range.group;
        }
    return table;
}

} // namespace

CommandEntry* GetCommandTable() {
    static std::array<CommandEntry, kCommandCount> table = BuildTable();
    return table.data();
}

CommandEntry* FindCommand(int id) {
    return id >= 0 && id < kCommandCount ? GetCommandTable() + id : nullptr;
}

bool IsPresentCommand(int id) {
    return id >= kFirstCommand && id <= kLastCommand && GetCommandTable()[id].present != 0;
}

std::uint16_t ComputeAvailabilityState(bool drawingEmpty, bool clipboardEmpty, int kind, int sub) {
    const bool framed = kind == QekFrame;
    const bool chart = framed && sub == 5;
    const bool textBlock = framed && sub == 6;
    const bool text = kind == QekPrint;
    const bool path =
        (framed && sub == 2) || kind == QekMoveTo || kind == QekCurveTo || kind == QekLineTo;
    std::uint16_t state = AvailAlways;
    if (drawingEmpty) state |= AvailNoLines;
    if (clipboardEmpty) state |= AvailClipboardEmpty;
    if (kind == 0) state |= AvailNothingSelected;
    if (!(framed && sub == 1)) state |= AvailNotGroup;
    if (!path) state |= AvailNotPath;
    if (!chart) state |= AvailNotChart;
    if (!text) state |= AvailNotText;
    if (!textBlock && !text) state |= AvailNotTextOrBlock;
    if (chart) state |= AvailChart;
    if (textBlock) state |= AvailTextBlock;
    if (text) state |= AvailText;
    return state;
}

std::uint16_t CurrentAvailabilityState() {
    const DrawingContext* document = GetDrawingDocument();
    return ComputeAvailabilityState(document->drawing == nullptr, document->clipboard == nullptr,
                                    QuerySelectionKey(3), QuerySelectionKey(4));
}
