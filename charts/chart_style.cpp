/*
 * Keeps a chart style in step with its text form, a sheet of "Key=" lines. Reading resets the
 * style to defaults and then applies the lines one at a time, so a key absent from the sheet keeps
 * its default. Writing goes through the keys in a fixed order and hands the lines to a callback,
 * which the sheet writer uses to collect and save them. The parser and the formatter have to agree
 * on keys, field order and the word for an empty range.
 */
#include "charts/chart_style.h"

#include "base/line_list.h"
#include "base/number_scanner.h"
#include "base/strings.h"
#include "base/text_files.h"
#include "engine/app_settings.h"
#include "engine/error_messages.h"
#include "engine/palette.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The key lines after the four CFont= lines, in file order.
const char* const kKeys[] = {
    "Flags=", "Nums=",      "Row=",        "Y1=",          "Y2=",       "Vars=",     "Axis=",
    "Color=", "Linestyle=", "Scttrstyle=", "Columnflags=", "Function=", "FuncRange="};

// Palette indexes, one per series, resolved to colours when a style is reset.
const int kDefaultSeriesColors[kChartSeries] = {2, 9, 5, 8, 11, 3, 6, 1, 14, 4, 7, 12};

bool StartsWith(const char* text, const char* key) {
    return std::strncmp(text, key, std::strlen(key)) == 0;
}

void CopyField(char* out, std::size_t size, const char* text) {
    // One byte is kept for the terminator, and a null text becomes an empty one.
    CopyString(out, text ? text : "", static_cast<std::int16_t>(size - 1));
}

void SetFont(FontSpec* font, const char* face, float size, std::int16_t style) {
    font->kind = FontKindTrueType;
    CopyField(font->faceName, sizeof font->faceName, face);
    font->size = size;
    font->style = style;
    font->penColor = GetPaletteColor(255);
    font->fillColor = GetPaletteColor(255);
    font->fill2Color = GetPaletteColor(0);
}

void ScanShorts(const char* text, std::int16_t* fields, int max) {
    long long values[kChartSeries];
    // The limit must not exceed kChartSeries, the size of the local array. A short list changes
    // just its leading fields, and a number beyond 16 bits is cut: 70000 becomes 4464.
    const int count = NumberScanner(text).Integers(values, max);
    for (int i = 0; i < count; ++i) fields[i] = static_cast<std::int16_t>(values[i]);
}

// Words separated by white space, each cut to the field; "NULL" stands for an empty text.
void ScanRanges(const char* text, char (*ranges)[kChartFuncRangeLength + 1]) {
    for (int i = 0; i < kChartSeries; ++i) {
        while (*text && std::isspace(static_cast<unsigned char>(*text))) ++text;
        // When the words run out, the remaining ranges keep what they held.
        if (!*text) break;
        std::size_t length = 0;
        while (text[length] && !std::isspace(static_cast<unsigned char>(text[length]))) ++length;
        char word[kChartFuncRangeLength + 1];
        // A long word is cut for storage, but the text later advances by its full length, so the
        // tail is not taken for the next range.
        const std::size_t kept = length < sizeof word - 1 ? length : sizeof word - 1;
        std::memcpy(word, text, kept);
        word[kept] = '\0';
        CopyField(ranges[i], sizeof ranges[i], std::strcmp(word, "NULL") == 0 ? "" : word);
        text += length;
    }
}

// Appends " %d" of each of the twelve values.
template <typename T> void AppendValues(char* out, std::size_t size, const T* values) {
    for (int i = 0; i < kChartSeries; ++i) {
        const std::size_t used = std::strlen(out);
        // The offset is measured anew for each value. As the text stays terminated within its
        // buffer, the size left is at least 1, and a full buffer cuts the list short instead of
        // overrunning.
        std::snprintf(out + used, size - used, " %d", static_cast<int>(values[i]));
    }
}

} // namespace

void ResetChartStyle(ChartStyle* style) {
    if (!style) return;
    // Fields not set below stay zero, among them the axis limits, the row range, the line styles
    // and the series options. This also wipes the folder and file name, which is why the reader
    // copies its arguments first.
    std::memset(style, 0, sizeof(ChartStyle));
    GetProgramSubfolder("STYLES", style->folder);
    style->flags = kDefaultChartFlags;
    // The order is that in which DrawChart uses the fonts: title, subtitle, footnote, then the
    // labels of axes and legend.
    SetFont(&style->fonts[0], "Times New Roman", 30.0f, 5);
    SetFont(&style->fonts[1], "Times New Roman", 24.0f, 21);
    SetFont(&style->fonts[2], "Times New Roman", 24.0f, 21);
    SetFont(&style->fonts[3], "Arial", 18.0f, 1);
    style->axisColor = GetPaletteColor(255);
    style->axis1Step = 10.0f;
    style->axis1Decimals = 2;
    style->axis0Step = 10.0f;
    style->axis0Decimals = 2;
    for (int i = 0; i < kChartSeries; ++i) {
        style->seriesType[i] = ChartSeriesBars;
        style->seriesColor[i] = GetPaletteColor(kDefaultSeriesColors[i]);
        // Series i starts with marker i, so the six shapes come round again from the seventh
        // series on.
        style->seriesMarker[i] = static_cast<std::int16_t>(i);
    }
    style->barWidthPercent = 90;
    style->depthPercent = 20;
    style->lineWidth = 1;
    style->shapeRender = 1;
}

void ParseChartStyleLine(ChartStyle* style, const char* line, std::int16_t* fontIndex) {
    if (!style || !line) return;
    // The caller's index counts the font lines from one call to the next. Without one, a font line
    // goes to the first font.
    std::int16_t ownIndex = 0;
    if (!fontIndex) fontIndex = &ownIndex;
    if (StartsWith(line, "CFont=")) {
        // Font lines carry no number of their own; their order decides which font they set, and
        // those after the last slot are ignored.
        if (*fontIndex < 0 || *fontIndex >= kChartFonts) return;
        ParseFontSpec(&style->fonts[*fontIndex], line + 6);
        ++*fontIndex;
    } else if (StartsWith(line, "Flags=")) {
        unsigned int flags;
        // At most eight hexadecimal digits are read, after any blanks, and text that is not a
        // number leaves the flags as they were.
        if (std::sscanf(line + 6, "%8x", &flags) == 1) style->flags = flags;
    } else if (StartsWith(line, "Nums=")) {
        long long v[7];
        // The order is that of the file: axis 1's decimals come before axis 0's.
        // FormatChartStyleLine writes the same order, so the two must change together.
        std::int16_t* fields[6] = {&style->axis1Decimals,   &style->axis0Decimals,
                                   &style->barWidthPercent, &style->depthPercent,
                                   &style->lineWidth,       &style->shapeRender};
        const int count = NumberScanner(line + 5).Integers(v, 7);
        for (int i = 0; i < count && i < 6; ++i) *fields[i] = static_cast<std::int16_t>(v[i]);
        // The colour is the seventh number and needs more than 16 bits, so it is kept apart from
        // the short fields and taken only if the line is complete.
        if (count == 7) style->axisColor = static_cast<CmykColor>(v[6]);
    } else if (StartsWith(line, "Row=")) {
        std::int16_t* fields[2] = {&style->firstRow, &style->lastRow};
        long long v[2];
        const int count = NumberScanner(line + 4).Integers(v, 2);
        for (int i = 0; i < count; ++i) *fields[i] = static_cast<std::int16_t>(v[i]);
    } else if (StartsWith(line, "Y1=") || StartsWith(line, "Y2=")) {
        float* fields[3] = {&style->axis0Min, &style->axis0Max, &style->axis0Step};
        // The file numbers its axes from 1, so "Y1=" sets axis 0 and "Y2=" axis 1.
        if (line[1] == '2') {
            fields[0] = &style->axis1Min;
            fields[1] = &style->axis1Max;
            fields[2] = &style->axis1Step;
        }
        float v[3];
        const int count = NumberScanner(line + 3).Decimals(v, 3);
        for (int i = 0; i < count; ++i) *fields[i] = v[i];
    } else if (StartsWith(line, "Vars=")) {
        ScanShorts(line + 5, style->seriesType, kChartSeries);
    } else if (StartsWith(line, "Axis=")) {
        ScanShorts(line + 5, style->seriesAxis, kChartSeries);
    } else if (StartsWith(line, "Color=")) {
        // Colours go through wide integers rather than ScanShorts, which would cut them to 16
        // bits.
        long long v[kChartSeries];
        const int count = NumberScanner(line + 6).Integers(v, kChartSeries);
        for (int i = 0; i < count; ++i) style->seriesColor[i] = static_cast<CmykColor>(v[i]);
    } else if (StartsWith(line, "Linestyle=")) {
        ScanShorts(line + 10, style->seriesLineStyle, kChartSeries);
    } else if (StartsWith(line, "Scttrstyle=")) {
        ScanShorts(line + 11, style->seriesMarker, kChartSeries);
    } else if (StartsWith(line, "Columnflags=")) {
        ScanShorts(line + 12, style->seriesOptions, kChartSeries);
    } else if (StartsWith(line, "Function=")) {
        ScanShorts(line + 9, style->seriesFunction, kChartSeries);
    } else if (StartsWith(line, "FuncRange=")) {
        ScanRanges(line + 10, style->seriesFuncRange);
    }
}

void FormatChartStyleLine(const ChartStyle* style, char* out, std::size_t size,
                          std::int16_t fontIndex, const char* key) {
    if (!out || size == 0) return;
    // An unknown key or a font index out of range leaves this empty text as the result.
    out[0] = '\0';
    if (!style || !key) return;
    const ChartStyle& s = *style;
    if (std::strcmp(key, "CFont=") == 0) {
        if (fontIndex >= 0 && fontIndex < kChartFonts)
            FormatFontSpec(&s.fonts[fontIndex], out, size, key);
    } else if (std::strcmp(key, "Flags=") == 0) {
        std::snprintf(out, size, "%s %08x", key, s.flags);
    } else if (std::strcmp(key, "Nums=") == 0) {
        // The colour is written as a signed 32-bit number, so 0xFF000000 appears as -16777216.
        std::snprintf(out, size, "%s %d %d %d %d %d %d %d", key, s.axis1Decimals, s.axis0Decimals,
                      s.barWidthPercent, s.depthPercent, s.lineWidth, s.shapeRender,
                      static_cast<std::int32_t>(s.axisColor));
    } else if (std::strcmp(key, "Row=") == 0) {
        std::snprintf(out, size, "%s %d %d", key, s.firstRow, s.lastRow);
    } else if (std::strcmp(key, "Y1=") == 0) {
        // Four decimals are kept, so a limit of 0.00004 is stored as 0.0000 and reads back as
        // zero.
        std::snprintf(out, size, "%s %.4f %.4f %.4f", key, static_cast<double>(s.axis0Min),
                      static_cast<double>(s.axis0Max), static_cast<double>(s.axis0Step));
    } else if (std::strcmp(key, "Y2=") == 0) {
        std::snprintf(out, size, "%s %.4f %.4f %.4f", key, static_cast<double>(s.axis1Min),
                      static_cast<double>(s.axis1Max), static_cast<double>(s.axis1Step));
    } else if (std::strcmp(key, "FuncRange=") == 0) {
        std::snprintf(out, size, "%s", key);
        for (const auto& range : s.seriesFuncRange) {
            const std::size_t used = std::strlen(out);
            // An empty range needs a word of its own: the reader splits at white space, so a gap
            // would shift the later ranges one series forward.
            std::snprintf(out + used, size - used, " %s", range[0] ? range : "NULL");
        }
    } else {
        // The remaining keys are lists of one value per series. Picking the array first lets them
        // share one way of writing, with the colours widened to 32 bits apart.
        const std::int16_t* shorts = nullptr;
        if (std::strcmp(key, "Vars=") == 0) shorts = s.seriesType;
        if (std::strcmp(key, "Axis=") == 0) shorts = s.seriesAxis;
        if (std::strcmp(key, "Linestyle=") == 0) shorts = s.seriesLineStyle;
        if (std::strcmp(key, "Scttrstyle=") == 0) shorts = s.seriesMarker;
        if (std::strcmp(key, "Columnflags=") == 0) shorts = s.seriesOptions;
        if (std::strcmp(key, "Function=") == 0) shorts = s.seriesFunction;
        const bool colors = std::strcmp(key, "Color=") == 0;
        if (!shorts && !colors) return;
        std::snprintf(out, size, "%s", key);
        if (colors) {
            std::int32_t values[kChartSeries];
            for (int i = 0; i < kChartSeries; ++i)
                values[i] = static_cast<std::int32_t>(s.seriesColor[i]);
            AppendValues(out, size, values);
        } else {
            AppendValues(out, size, shorts);
        }
    }
}

void FormatChartStyleBody(const ChartStyle* style, void (*add)(void* user, const char* line),
                          void* user) {
    if (!style || !add) return;
    // The same buffer is used for each line, so a callback that wants to keep the text has to copy
    // it before returning.
    char line[400];
    for (std::int16_t font = 0; font < kChartFonts; ++font) {
        FormatChartStyleLine(style, line, sizeof line, font, "CFont=");
        add(user, line);
    }
    for (const char* key : kKeys) {
        FormatChartStyleLine(style, line, sizeof line, 0, key);
        add(user, line);
    }
}

std::int16_t ReadChartStyleSheet(ChartStyle* style, const char* folder, const char* name) {
    if (!style) return -1;
    // The folder and name may point into the style itself, so they are copied before the reset
    // clears it.
    char folderCopy[260], nameCopy[260];
    CopyField(folderCopy, sizeof folderCopy, folder);
    CopyField(nameCopy, sizeof nameCopy, name);
    ResetChartStyle(style);
    CopyField(style->folder, sizeof style->folder, folderCopy);
    CopyField(style->fileName, sizeof style->fileName, nameCopy);
    LineList lines = nullptr;
    // After a failed load the style holds the defaults together with the requested folder and
    // name.
    if (LoadLineList(folderCopy, nameCopy, &lines, 0, 0) != 0) {
        FreeLineList(&lines);
        return ErrorOpen;
    }
    std::int16_t fontIndex = 0;
    for (TextLine* line = lines; line; line = line->next) {
        const char* text = GetLineText(line);
        // Descriptions begin with a semicolon like a comment, so they are tested before such lines
        // are skipped. Their keys match in any letter case, unlike the others.
        if (strncasecmp(text, ";Desc1=", 7) == 0)
            CopyField(style->desc1, sizeof style->desc1, text + 7);
        else if (strncasecmp(text, ";Desc2=", 7) == 0)
            CopyField(style->desc2, sizeof style->desc2, text + 7);
        else if (text[0] != '\0' && text[0] != ';' && text[0] != '*')
            ParseChartStyleLine(style, text, &fontIndex);
    }
    FreeLineList(&lines);
    return 0;
}

std::int16_t WriteChartStyleSheet(ChartStyle* style, const char* folder, const char* name) {
    if (!style) return -1;
    CopyField(style->folder, sizeof style->folder, folder);
    CopyField(style->fileName, sizeof style->fileName, name);
    LineListBuilder lines;
    lines.AddDescribedHeader("[QEK Chart StyleSheet]", style->desc1, style->desc2);
    lines.Add("");
    // A lambda without captures converts to the plain function pointer, so the builder travels
    // through the user argument.
    FormatChartStyleBody(
        style, [](void* user, const char* line) { static_cast<LineListBuilder*>(user)->Add(line); },
        &lines);
    // Whatever the reason a save fails, the caller gets ErrorOpen.
    return lines.Save(folder, name) == 0 ? 0 : static_cast<std::int16_t>(ErrorOpen);
}
