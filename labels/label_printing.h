// The running number of a label sheet turned into text through its '#' mask, one label drawn as
// a scaled preview in a pane, and a sheet of labels (or a catalogue of the drawings and pictures
// of a folder) printed through the printing layer.
#pragma once

#include "labels/label_sheet.h"
#include "platform/win32.h"

#include <cstdint>

inline constexpr int kLabelNumberSize = 32;
// The labels window's text of the owner's title while a label prints.
inline constexpr int kLabelPrintingTextEntry = 19;

// Puts the next number into out (kLabelNumberSize bytes): each '#' of the mask, from the right,
// takes the next digit from the right (0 once the digits are used up); the other characters stay.
// Counts the label against the repeat count and, unless preview, steps the number once the
// repeat count is reached. 0; -1 with an empty text when numbering is off or for null.
std::int16_t FormatLabelNumber(LabelSheet* sheet, char* out, int preview);

// Draws one label of the sheet, fitted into the pane of width x height pixels: the label, its
// artwork area with the slot's drawing or picture, and a red box where the number goes. 0.
std::int16_t DrawLabelPreview(HWND pane, int width, int height, LabelSheet* sheet, int slot);

// Prints the sheet, one page of labels, or with a clip-art folder every QEK, WMF and BMP file of
// the folder, as many pages as they need. texts is the labels window's text table (may be
// null). 0 (also after the user stopped the job); -1 when the job or its drawing context could
// not be set up.
std::int16_t PrintLabels(HWND owner, LabelSheet* sheet, const char* clipArtFolder,
                         char* const* texts);
