// The properties of the selected object, read from and written back to its QEK lines: the
// drawing header, the name, rotation, attributes, font, text style sheet, text, chart blocks
// and the files of a chart, a called drawing or a placed image.
#pragma once

#include "editor/selection_record.h"

#include <cstddef>
#include <cstdint>

enum PropertyKey : std::int16_t {
    PropertyHeader = 1,
    PropertyCount = 2,
    PropertyKind = 3,
    PropertySubkind = 4,
    PropertyName = 5,
    PropertyRotation = 12,
    PropertyAttributes = 13,
    PropertyFont = 14,
    PropertyTextStyle = 15,
    PropertyText = 16,
    PropertyChartStyle = 17,
    PropertyChartFile = 18,
    PropertyChartData = 19,
    PropertyCallFile = 20,
    PropertyImageFile = 21,
};

struct DrawingHeaderBlock {
    char path[260]; // empty: the current drawing; else a drawing file (read only)
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
    char desc1[64];
    char desc2[64];
};

// The working record of an attribute write: the attributes, then the font.
struct ObjectAttributeRecord {
    GxAttributes attributes;
    FontSpec font;
};

// The font write's flag: rewrite the object's Font lines.
inline constexpr std::uint32_t kRewriteFontLines = 0x1;

// The chart blocks are read and written by the charts layer, which fills these in.
struct ChartPropertyHooks {
    // Key 17: the style block body (first..last, exclusive) parsed into block.
    void (*readStyle)(void* block, int size, TextLine* blockLine, TextLine* endLine);
    // Key 19: the data file (already found, may be empty) and the data block body into block;
    // 0, or 22 when the file cannot be read.
    int (*readData)(void* block, int size, const char* file, TextLine* blockLine,
                    TextLine* endLine);
    // The body lines of a style (17) or data (19) block, each passed to emit in order; a data
    // record is trimmed first. False when the block holds nothing to write.
    bool (*formatBlock)(int key, void* block, void (*emit)(void* cookie, const char* line),
                        void* cookie);
};
ChartPropertyHooks* GetChartPropertyHooks();

// Keys 2, 3, 4 and 12 are answered by QuerySelection (edit_operations.h).
// Fills block (size bytes); see the results in the source.
std::int16_t GetSelectionProperty(int key, void* block, int size);
// Marks the drawing modified and writes the block: 0 done, -1 refused, -3 done and re-selected.
std::int16_t SetSelectionProperty(int key, const void* block, int size, std::uint32_t flags);

std::int16_t ReadObjectProperty(int key, std::int16_t* shortOut, std::int32_t* longOut, void* block,
                                int size);
std::int16_t WriteObjectProperty(int key, int value, const void* block, int size,
                                 std::uint32_t flags);

// name without the program folder (and one backslash after it) when it starts with it.
const char* StripProgramFolder(const char* name);

// Fills the selection seam's property reads and writes where nothing answers yet.
void InstallObjectProperties();
