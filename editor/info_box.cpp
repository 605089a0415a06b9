/*
 * Composes the box's text from a record of facts and a table of texts addressed by entry number,
 * keeping no state between calls. A count above one settles the text at once, then kind 0 selects
 * the settings summary, and whatever remains is described as one object. Small helpers turn units,
 * kinds and subkinds into entry numbers, with -1 for a value that has no entry.
 */
#include "editor/info_box.h"

#include "editor/main_ui_texts.h"
#include "engine/app_settings.h"
#include "engine/qek_command_table.h"

#include <cstdio>

namespace {

// The format must take a double and then a string. A result of more than 63 characters is cut.
std::string Format(const char* format, double value, const char* unit) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value, unit);
    return buffer;
}

// Units 0 to 4 are entries 4 to 8. Any other unit gives an empty string, so the number stands
// alone.
const char* UnitName(char* const* texts, int unit) {
    return unit >= 0 && unit <= 4 ? MainUiText(texts, 4 + unit) : "";
}

std::string SettingsSummary(char* const* texts, std::uint32_t o, int unit) {
    auto onOff = [&](std::uint32_t bit) { return MainUiText(texts, (o & bit) ? 40 : 41); };
    // The first option bit found decides, and the last entry stands for neither bit being set. The
    // pick choice below works the same way.
    const int coordinates = (o & OptionCoordinates2) ? 43 : (o & OptionCoordinates3) ? 44 : 45;
    const int pick = (o & OptionPick2) ? 53 : (o & OptionPick4) ? 55 : 54;
    const struct {
        int label;
        const char* value;
    } lines[] = {
        {42, MainUiText(texts, coordinates)},
        {46, onOff(OptionPageMode)},
        {47, MainUiText(texts, (o & OptionMonochrome) ? 48 : 49)},
        {50, onOff(OptionAbortPolling)},
        {51, UnitName(texts, unit)},
        {52, MainUiText(texts, pick)},
        {56, onOff(OptionPageMarks)},
        {57, onOff(OptionControlPolygons)},
        {58, onOff(OptionSnapToGrid)},
        {59, onOff(OptionCrosshair)},
        {60, MainUiText(texts, (o & OptionTopDownAxis) ? 61 : 62)},
    };
    std::string text;
    for (const auto& line : lines) {
        // The line break goes before every line but the first, so the text does not end in one.
        if (!text.empty()) text += "\n";
        text += MainUiText(texts, line.label);
        text += line.value;
    }
    return text;
}

int SubkindEntry(int subkind) {
    switch (subkind) {
    case 0:
        return 23;
    case 1:
        return 29;
    case 3:
        return 25;
    case 4:
        return 26;
    case 5:
        return 24;
    case 6:
        return 27;
    case 7:
        return 30;
    case 8:
        return 31;
    default:
        return -1;
    }
}

int KindEntry(int kind) {
    switch (kind) {
    case QekRect:
        return 33;
    case QekCirc:
        return 34;
    case QekPrint:
        return 35;
    case QekCurve:
        return 36;
    default:
        return -1;
    }
}

std::string OneObject(char* const* texts, const InfoBoxFacts& f) {
    std::string text = MainUiText(texts, 20);
    text += f.objectName && f.objectName[0] ? f.objectName : MainUiText(texts, 9);
    if (f.smartName && f.smartName[0]) {
        text += " : ";
        text += f.smartName;
    }
    text += "]\n";
    text += MainUiText(texts, 21);
    const char* frameKeyword = GetQekKeyword(QekFrame, 1);
    // Paths must be tested before the general frame case, because SubkindEntry has no entry for
    // subkind 2. A QekMoveTo path is also given the frame keyword here.
    if (IsInfoBoxPath(f.kind, f.subkind)) {
        text += frameKeyword ? frameKeyword : "";
        text += "\n";
        text += MainUiText(texts, 22);
        text += MainUiText(texts, 28);
        // Without measurements the text ends after the path's kind.
        if (!f.measured) return text;
        const char* unit = UnitName(texts, f.unit);
        // Lengths are scaled by k and the area by k twice. With k = 0.5, a path 100 by 40 pixels
        // shows 50.00 and 20.00, and an area of 4000 shows as 1000.00.
        const double k = f.unitFactor;
        text += Format("\nWidth \t\t%0.2f  %s", k * f.width, unit);
        text += Format("\nHeight \t\t%0.2f  %s", k * f.height, unit);
        text += Format("\nArea \t\t%0.2f  sq. %s", k * k * f.area, unit);
        text += Format("\nPerimeter \t\t%0.2f  %s", k * f.perimeter, unit);
        return text;
    }
    if (f.kind == QekFrame) {
        text += frameKeyword ? frameKeyword : "";
        text += "\n";
        text += MainUiText(texts, 22);
        text += MainUiText(texts, SubkindEntry(f.subkind));
        return text;
    }
    // Kinds without an entry of their own fall back to their opcode's keyword. The range test
    // guards that lookup, and a kind outside it adds nothing.
    if (const int entry = KindEntry(f.kind); entry > 0) {
        text += MainUiText(texts, entry);
    } else if (f.kind > 0 && f.kind < kQekOpcodeCount) {
        const char* keyword = GetQekKeyword(static_cast<std::int16_t>(f.kind), 1);
        text += keyword ? keyword : "";
    }
    return text;
}

} // namespace

bool IsInfoBoxPath(int kind, int subkind) {
    return subkind == 2 && (kind == QekFrame || kind == QekMoveTo);
}

std::string BuildInfoBoxText(char* const* texts, const InfoBoxFacts& facts) {
    // With several objects selected the kind and all other facts are ignored.
    if (facts.selectedCount > 1) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%d Objects Selected", facts.selectedCount);
        return buffer;
    }
    if (facts.kind == 0) return SettingsSummary(texts, facts.options, facts.unit);
    return OneObject(texts, facts);
}
