// A sheet of across x down labels with their artwork, captions and running numbers, and its QLS
// label style sheet file ("[QEK Labels StyleSheet]"). All lengths are inches.
#pragma once

#include "engine/font_description.h"

#include <cstdint>

inline constexpr int kArtworkSlots = 10;

struct LabelSheet {
    char folder[260];
    char name[260];
    char desc1[64];
    char desc2[64];
    std::int16_t modified;
    std::int16_t labelType;
    float pageWidth;
    float pageHeight;
    float leftMargin; // the first label's outer edge on the sheet
    float topMargin;
    float labelWidth;
    float labelHeight;
    float hGap; // between labels across and down
    float vGap;
    float innerLeft; // margins inside a label around the artwork area
    float innerTop;
    float innerRight;
    float innerBottom;
    float printerMargins[4]; // left, top, right, bottom strips shown grey; not saved
    std::int16_t across;     // 1 ... 30
    std::int16_t down;
    std::int16_t artworkMode; // 0 slot 0 everywhere, 1 slot = column, 2 slot = row
    std::int16_t outlineOnly;
    std::int16_t keepProportions;
    std::int16_t textLines; // 0 none, 1 "File:", 2 "File:" and "Desc:"
    std::int16_t textBelow;
    float captionTab;
    float fontHeight;
    char artworkFolder[kArtworkSlots][260];
    char artworkName[kArtworkSlots][260];
    FontSpec font;
    std::int16_t numbering;
    float numberX;
    float numberY;
    std::int32_t nextNumber;
    std::int32_t step;
    std::int16_t repeat;
    char mask[32]; // '#' stands for a digit
    std::int16_t repeatCount;
};

// Zeroes the sheet and sets the defaults (the page size of the settings, 2 x 3 labels of
// 3 x 2 inches). 0; -1 for null.
std::int16_t ResetLabels(LabelSheet* sheet);
// Resets the sheet and reads the style sheet. 0; 3 (open error) when the file cannot be read;
// -1 for null. The LSY3 line also sets the display unit of the settings (0 ... 4; another value
// is not taken).
std::int16_t ReadLabelsStyleSheet(LabelSheet* sheet, const char* folder, const char* name);
// Writes the style sheet and clears modified. The artwork slots are written compacted, each
// folder in lower case and name in upper case (also in the sheet); a folder or name holding a
// blank is written between double quotes. 0; 3 when the file cannot be written (an old file of
// that name stays as it was); -1 for null.
std::int16_t WriteLabelsStyleSheet(LabelSheet* sheet, const char* folder, const char* name);
