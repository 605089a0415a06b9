// The catalogue of label stocks, LABELS.CSV in the program folder: after a heading line, one
// stock a line, in comma fields: 0 the name, 2 a second text shown after the size, 3 and 4 the
// page size, 5 and 6 the left and top margin, 7 and 8 the label size, 11 and 12 the gaps across
// and down, 13 and 14 the labels across and down (fields 1, 9 and 10 are not read).
#pragma once

#include "base/line_list.h"
#include "labels/label_sheet.h"

#include <cstddef>
#include <cstdint>

// Appends the catalogue's lines (the heading included) to the list: the result of LoadLineList
// with lines of at most 255 plain-text characters; -1 when there is no catalogue.
std::int16_t LoadLabelStocks(LineList* list);
// The stock of a combo index (the heading skipped); null when there is none.
const char* GetLabelStock(LineList stocks, std::int16_t index);
// The combo entry of a stock line: "%s ...%dx%d %s" of the name, across, down and the second text.
void FormatLabelStockEntry(const char* stock, char* out, std::size_t size);
// Copies the stock's sizes, gaps and label counts into the sheet (missing fields read as 0; the
// values are not limited here).
void ApplyLabelStock(LabelSheet* sheet, const char* stock);
