/*
 * Shifts, copies and mirrors the columns of the chart table by editing the row records in place. A
 * series has its name in the data, its values in the rows and its calculation fields in the style;
 * inserting and deleting move all three together so that they stay matched. rowCount and
 * seriesCount are not updated here and may be out of date until TrimChartData runs.
 */
#include "charts/chart_data_edits.h"

#include "base/strings.h"

#include <cstring>
#include <utility>

namespace {

template <typename F> void ForEachRow(ChartData* data, F&& f) {
    for (TextLine* line = data->rows; line; line = line->next)
        f(reinterpret_cast<ChartDataRow*>(GetLineText(line)));
}

bool IsSeriesColumn(int c) {
    return c >= 1 && c <= kChartSeries;
}

void ClearSeriesFields(ChartStyle* style, ChartData* data, int series) {
    data->seriesName[series][0] = '\0';
    style->seriesFunction[series] = 0;
    style->seriesFuncRange[series][0] = '\0';
}

// Moves the name and the calculation fields of series from into series to.
void MoveSeriesFields(ChartStyle* style, ChartData* data, int from, int to) {
    std::memcpy(data->seriesName[to], data->seriesName[from], sizeof data->seriesName[to]);
    style->seriesFunction[to] = style->seriesFunction[from];
    std::memcpy(style->seriesFuncRange[to], style->seriesFuncRange[from],
                sizeof style->seriesFuncRange[to]);
}

} // namespace

void InsertChartColumn(ChartStyle* style, ChartData* data, int c) {
    if (!IsSeriesColumn(c)) return;
    const int s = c - 1;
    // Starts at the right end so that each series is read before it is overwritten. For column 3,
    // s is 2: series 10 goes to 11, and so on down to 2 into 3.
    for (int i = kChartSeries - 1; i > s; --i) MoveSeriesFields(style, data, i - 1, i);
    ClearSeriesFields(style, data, s);
    ForEachRow(data, [&](ChartDataRow* row) {
        for (int i = kChartSeries - 1; i > s; --i) row->value[i] = row->value[i - 1];
        row->value[s] = 0.0f;
    });
}

void DeleteChartColumn(ChartStyle* style, ChartData* data, int c) {
    if (!IsSeriesColumn(c)) return;
    const int s = c - 1;
    // Runs upward because the series move left; from the other end, series 11 would be copied over
    // all the others.
    for (int i = s; i < kChartSeries - 1; ++i) MoveSeriesFields(style, data, i + 1, i);
    ClearSeriesFields(style, data, kChartSeries - 1);
    ForEachRow(data, [&](ChartDataRow* row) {
        for (int i = s; i < kChartSeries - 1; ++i) row->value[i] = row->value[i + 1];
        row->value[kChartSeries - 1] = 0.0f;
    });
}

void CopyChartColumn(ChartData* data, int c, char* copyName) {
    if (!IsSeriesColumn(c)) return;
    CopyString(copyName, data->seriesName[c - 1], 31);
    // The values wait in the rows themselves, where inserting or deleting a column does not touch
    // them.
    ForEachRow(data, [&](ChartDataRow* row) { row->copy = row->value[c - 1]; });
}

void PasteChartColumn(ChartData* data, int c, const char* copyName) {
    if (!IsSeriesColumn(c)) return;
    CopyString(data->seriesName[c - 1], copyName, 31);
    ForEachRow(data, [&](ChartDataRow* row) { row->value[c - 1] = row->copy; });
}

bool TransposeChartData(ChartData* data) {
    const ChartDataRow empty{};
    // If an insert fails, the empty rows added so far stay, but no label, name or value has
    // changed places yet.
    while (CountLines(data->rows) <= kChartSeries)
        if (!InsertLine(&data->rows, nullptr, &empty, sizeof empty, 1)) return false;
    ChartDataRow* rows[kChartSeries];
    TextLine* line = data->rows;
    for (int k = 0; k < kChartSeries; ++k, line = line->next)
        rows[k] = reinterpret_cast<ChartDataRow*>(GetLineText(line));
    for (int k = 0; k < kChartSeries; ++k) {
        char label[32];
        std::memcpy(label, rows[k]->label, sizeof label);
        std::memcpy(rows[k]->label, data->seriesName[k], sizeof label);
        std::memcpy(data->seriesName[k], label, sizeof label);
    }
    // c starts past r so that each pair is swapped once; going over the full square would swap
    // everything back. Row 2's series 5 trades with row 5's series 2.
    for (int r = 0; r < kChartSeries; ++r)
        for (int c = r + 1; c < kChartSeries; ++c) std::swap(rows[r]->value[c], rows[c]->value[r]);
    return true;
}
