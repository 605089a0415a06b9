/*
 * Turns the text form of chart data into a ChartData record and back, and brings the record's
 * counts in line with its contents. ReadChartData loads a file as a list of lines, passes the
 * non-empty ones to ParseChartDataLine with one shared table-line counter, then trims.
 * WriteChartData trims first, formats the record into a list of lines and saves that. Parsing
 * leaves rowCount and seriesCount alone, so they are right only after TrimChartData. The rows
 * belong to the record and are freed by ClearChartData.
 */
#include "charts/chart_data.h"

#include "base/csv_fields.h"
#include "base/strings.h"
#include "base/text_files.h"
#include "engine/error_messages.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// Field 0 is the row label, so the value or name of series s sits in field s + 1.
constexpr int kTableFields = 1 + kChartSeries;
constexpr std::size_t kFieldBuffer = 260;

void CopyField(char* out, std::size_t size, const char* text) {
    // One byte is held back for the closing zero, and a null text is copied as an empty one.
    CopyString(out, text ? text : "", static_cast<std::int16_t>(size - 1));
}

// A title line's text: quotes around the whole rest removed, cut to 63 characters.
void SetTitle(char* out, const char* rest) {
    const std::size_t length = std::strlen(rest);
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    // Quotes inside the text stay.
    if (length >= 2 && rest[0] == '"' && rest[length - 1] == '"') {
        std::string inner(rest + 1, length - 2);
        CopyField(out, 64, inner.c_str());
    } else {
        CopyField(out, 64, rest);
    }
}

// A value as atof reads it; a number no float can hold counts as 0.
float ToValue(const char* text) {
    const double value = std::atof(text);
    // Tested while still a double, because converting a value beyond float's range is undefined.
    // 1e39 becomes 0, and so does text without a leading number, for which atof returns 0.
    if (!std::isfinite(value) || std::fabs(value) > 3.4e38) return 0.0f;
    return static_cast<float>(value);
}

bool IsEmptyRow(const ChartDataRow& row) {
    // The copy column is not looked at, so a row with nothing but a copied value still counts as
    // empty.
    if (row.label[0]) return false;
    for (float v : row.value)
        if (v != 0.0f) return false;
    return true;
}

} // namespace

void ClearChartData(ChartData* data) {
    if (!data) return;
    // Must come before the memset, which wipes the pointer to the rows.
    FreeLineList(&data->rows);
    std::memset(data, 0, sizeof(ChartData));
}

void ParseChartDataLine(ChartData* data, const char* line, std::int16_t* tableLine) {
    if (!data || !line) return;
    std::int16_t ownLine = 0;
    if (!tableLine) tableLine = &ownLine;
    const struct {
        const char* key;
        char* field;
    } titles[] = {
        {"Title=", data->title}, {"SubTitle=", data->subTitle}, {"FootNote=", data->footNote}};
    // Titles are tested first and return early, so they do not advance tableLine and cannot be
    // taken for the header line.
    for (const auto& t : titles) {
        const std::size_t length = std::strlen(t.key);
        if (strncasecmp(line, t.key, length) == 0) {
            SetTitle(t.field, line + length);
            return;
        }
    }
    CsvField fields[kTableFields];
    const std::int16_t count = SplitCsvFields(line, fields, kTableFields);
    if (count == 0 || (count == 1 && fields[0].offset < 0)) return; // nothing but blanks
    char field[kFieldBuffer];
    if (*tableLine == 0) {
        for (int i = 1; i < kTableFields; ++i)
            if (GetCsvField(line, fields, count, static_cast<std::int16_t>(i), field,
                            static_cast<std::int16_t>(sizeof field)) == 0)
                CopyField(data->seriesName[i - 1], sizeof data->seriesName[i - 1], field);
    } else {
        ChartDataRow row{};
        GetCsvField(line, fields, count, 0, field, static_cast<std::int16_t>(sizeof field));
        CopyField(row.label, sizeof row.label, field);
        for (int i = 1; i < kTableFields; ++i) {
            GetCsvField(line, fields, count, static_cast<std::int16_t>(i), field,
                        static_cast<std::int16_t>(sizeof field));
            row.value[i - 1] = ToValue(field);
        }
        // The size is passed because a row is a binary record that can hold zero bytes; text lines
        // pass 0 instead.
        InsertLine(&data->rows, nullptr, &row, sizeof row, 1);
    }
    // Stops at 32767 so the counter cannot wrap: if it came round to 0 again, a data row would be
    // read as series names.
    if (*tableLine < 32767) ++*tableLine;
}

void TrimChartData(ChartData* data) {
    if (!data) return;
    data->rowCount = 0;
    data->seriesCount = 0;
    while (data->rows) {
        TextLine* last = GetLastLine(data->rows);
        // Stops at the first filled row from the end, so empty rows between filled ones stay.
        if (!IsEmptyRow(*reinterpret_cast<const ChartDataRow*>(GetLineText(last)))) break;
        DeleteLine(&data->rows, last);
    }
    // rowCount is 16-bit: rows beyond the last it can count are dropped.
    for (std::int32_t rows = CountLines(data->rows); rows > kChartRowsMax; --rows)
        DeleteLine(&data->rows, GetLastLine(data->rows));
    data->rowCount = static_cast<std::int16_t>(CountLines(data->rows));
    int series = kChartSeries;
    // Counts down to the last series with a name or a non-zero value. With A, an unnamed empty
    // series and C the count is 3, so a gap keeps its place.
    for (; series > 0; --series) {
        const int s = series - 1;
        if (data->seriesName[s][0]) break;
        bool used = false;
        for (const TextLine* line = data->rows; line && !used; line = line->next)
            used = reinterpret_cast<const ChartDataRow*>(GetLineText(line))->value[s] != 0.0f;
        if (used) break;
    }
    data->seriesCount = static_cast<std::int16_t>(series);
}

std::int16_t FormatChartDataLines(const ChartData* data, LineList* list) {
    if (!data || !list) return -1;
    TextLine* last = GetLastLine(*list);
    std::string text;
    auto add = [&]() {
        TextLine* added = InsertLine(list, last, text.c_str(), 0, 1);
        if (added) last = added;
        return added != nullptr;
    };
    const char* keys[3] = {"Title=", "SubTitle=", "FootNote="};
    const char* values[3] = {data->title, data->subTitle, data->footNote};
    for (int i = 0; i < 3; ++i) {
        text = std::string(keys[i]) + "\"" + values[i] + "\"";
        if (!add()) return -1;
    }
    const int series = data->seriesCount < kChartSeries ? data->seriesCount : kChartSeries;
    // The empty first field stands above the row labels; series A and B give the line "","A","B".
    text = "\"\",";
    for (int s = 0; s < series; ++s)
        text += (s ? ",\"" : "\"") + std::string(data->seriesName[s]) + "\"";
    if (!add()) return -1;
    for (const TextLine* line = data->rows; line; line = line->next) {
        const ChartDataRow* row = reinterpret_cast<const ChartDataRow*>(GetLineText(line));
        char label[sizeof row->label];
        CopyField(label, sizeof label, row->label);
        text = "\"" + std::string(label) + "\"";
        for (int s = 0; s < series; ++s) {
            // The largest float has 39 digits before the point, so 64 bytes hold it with a sign,
            // the point, 22 decimals and the closing zero. More decimals would be cut off by
            // snprintf.
            char value[64];
            std::snprintf(value, sizeof value, "%.*f", data->decimals,
                          static_cast<double>(row->value[s]));
            text += ",\"" + std::string(value) + "\"";
        }
        if (!add()) return -1;
    }
    return 0;
}

std::int16_t ReadChartData(ChartData* data, const char* folder, const char* name) {
    if (!data) return -1;
    // folder and name may point into data itself, which is zeroed below, so they are copied first.
    char folderCopy[260], nameCopy[260];
    CopyField(folderCopy, sizeof folderCopy, folder);
    CopyField(nameCopy, sizeof nameCopy, name);
    // The file's text does not carry decimals, so the setting is taken across the clearing.
    const std::int16_t decimals = data->decimals;
    ClearChartData(data);
    data->decimals = decimals;
    CopyField(data->folder, sizeof data->folder, folderCopy);
    CopyField(data->fileName, sizeof data->fileName, nameCopy);
    LineList lines = nullptr;
    if (LoadLineList(folderCopy, nameCopy, &lines, 0, 0) != 0) {
        FreeLineList(&lines);
        return ErrorRead;
    }
    std::int16_t tableLine = 0;
    for (TextLine* line = lines; line; line = line->next) {
        const char* text = GetLineText(line);
        if (!text[0]) continue;
        if (!IsPlainText(text)) {
            // Lines before this one have already been applied: their titles and rows stay in data,
            // while rowCount and seriesCount remain 0 because no trimming follows.
            FreeLineList(&lines);
            ShowError(nameCopy, ErrorNotAscii);
            return ErrorNotAscii;
        }
        ParseChartDataLine(data, text, &tableLine);
    }
    FreeLineList(&lines);
    TrimChartData(data);
    return 0;
}

std::int16_t WriteChartData(ChartData* data, const char* folder, const char* name) {
    if (!data) return -1;
    TrimChartData(data);
    if (data->rowCount == 0 || data->seriesCount == 0) return -1;
    // The record takes the new folder and name before the save, and keeps them even if the save
    // fails.
    CopyField(data->folder, sizeof data->folder, folder);
    CopyField(data->fileName, sizeof data->fileName, name);
    LineList lines = nullptr;
    std::int16_t result = FormatChartDataLines(data, &lines);
    if (result == 0) {
        char folderCopy[260], nameCopy[260];
        CopyField(folderCopy, sizeof folderCopy, folder);
        CopyField(nameCopy, sizeof nameCopy, name);
        result = SaveLineList(folderCopy, nameCopy, lines) == 0 ? 0 : ErrorOpen;
    } else {
        // Running out of memory is reported like a file that cannot be written; -1 is left for a
        // null record or one with nothing to write.
        result = ErrorOpen;
    }
    FreeLineList(&lines);
    return result;
}
