#include "labels/label_stocks.h"

#include "base/csv_fields.h"
#include "base/text_files.h"
#include "engine/app_settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::int16_t kStockFields = 15;

struct StockFields {
    const char* line;
    CsvField fields[kStockFields];
    std::int16_t count;
    char text[256];
    explicit StockFields(const char* l)
        : line(l ? l : ""), count(SplitCsvFields(line, fields, kStockFields)) {}
    const char* Text(int n) {
        GetCsvField(line, fields, count, static_cast<std::int16_t>(n), text,
                    static_cast<std::int16_t>(sizeof text));
        return text;
    }
    float Decimal(int n) {
        const double value = std::atof(Text(n));
        return std::isfinite(value) && std::fabs(value) <= 3.4e38 ? static_cast<float>(value)
                                                                  : 0.0f;
    }
    std::int16_t Integer(int n) {
        return static_cast<std::int16_t>(std::strtol(Text(n), nullptr, 10));
    }
};

} // namespace

std::int16_t LoadLabelStocks(LineList* list) {
    char folder[260], name[] = "LABELS.CSV";
    std::snprintf(folder, sizeof folder, "%s", GetSettings()->programFolder);
    return LoadLineList(folder, name, list, 255, 1);
}

const char* GetLabelStock(LineList stocks, std::int16_t index) {
    if (!stocks || index < 0) return nullptr;
    const TextLine* line = StepLines(stocks, stocks, index + 1, 1);
    return line ? GetLineText(line) : nullptr;
}

void FormatLabelStockEntry(const char* stock, char* out, std::size_t size) {
    if (!out || size == 0) return;
    StockFields f(stock);
    char name[256];
    std::snprintf(name, sizeof name, "%s", f.Text(0));
    const int across = f.Integer(13), down = f.Integer(14);
    std::snprintf(out, size, "%s ...%dx%d %s", name, across, down, f.Text(2));
}

void ApplyLabelStock(LabelSheet* sheet, const char* stock) {
    if (!sheet || !stock) return;
    StockFields f(stock);
    float* sizes[6] = {&sheet->pageWidth, &sheet->pageHeight, &sheet->leftMargin,
                       &sheet->topMargin, &sheet->labelWidth, &sheet->labelHeight};
    for (int i = 0; i < 6; ++i) *sizes[i] = f.Decimal(3 + i);
    sheet->hGap = f.Decimal(11);
    sheet->vGap = f.Decimal(12);
    sheet->across = f.Integer(13);
    sheet->down = f.Integer(14);
}
