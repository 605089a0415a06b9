#include "labels/label_sheet.h"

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
#include <string>
#include <strings.h>

namespace {

void CopyField(char* out, std::size_t size, const char* text) {
    CopyString(out, text ? text : "", static_cast<std::int16_t>(size - 1));
}

bool HasKey(const char* line, const char* key) {
    return strncasecmp(line, key, std::strlen(key)) == 0;
}

// One artwork word: up to the next blank, or between double quotes when it starts with one.
const char* ScanWord(const char* text, char* out, std::size_t size) {
    out[0] = '\0';
    while (*text == ' ' || *text == '\t') ++text;
    if (!*text) return nullptr;
    const char* end;
    if (*text == '"') {
        ++text;
        end = std::strchr(text, '"');
        if (!end) end = text + std::strlen(text);
    } else {
        end = text;
        while (*end && *end != ' ' && *end != '\t') ++end;
    }
    std::string word(text, static_cast<std::size_t>(end - text));
    CopyField(out, size, word.c_str());
    return *end == '"' ? end + 1 : end;
}

std::string ArtworkWord(const char* text) {
    return std::strpbrk(text, " \t") ? '"' + std::string(text) + '"' : std::string(text);
}

void ApplyLine(LabelSheet* s, const char* line, int* artworkSlot) {
    if (HasKey(line, "LabelType=")) {
        long long v;
        if (NumberScanner(line + 10).Integer(&v)) s->labelType = static_cast<std::int16_t>(v);
    } else if (HasKey(line, "LSY1=") || HasKey(line, "LSY2=")) {
        float* page[4] = {&s->pageWidth, &s->pageHeight, &s->leftMargin, &s->topMargin};
        float* label[8] = {&s->labelWidth, &s->labelHeight, &s->hGap,       &s->vGap,
                           &s->innerLeft,  &s->innerTop,    &s->innerRight, &s->innerBottom};
        const bool second = line[3] == '2';
        float* const* fields = second ? label : page;
        float v[8];
        const int count = NumberScanner(line + 5).Decimals(v, second ? 8 : 4);
        for (int i = 0; i < count; ++i) *fields[i] = v[i];
    } else if (HasKey(line, "LSY3=")) {
        std::int16_t* fields[7] = {
            &s->across,          &s->down,      &s->artworkMode, &s->outlineOnly,
            &s->keepProportions, &s->textLines, &s->textBelow};
        long long v[8];
        const int count = NumberScanner(line + 5).Integers(v, 8);
        for (int i = 0; i < count && i < 7; ++i) *fields[i] = static_cast<std::int16_t>(v[i]);
        // The display unit indexes the five unit names: another value is not taken.
        if (count == 8 && v[7] >= 0 && v[7] <= 4)
            GetSettings()->unit = static_cast<std::int16_t>(v[7]);
    } else if (HasKey(line, "LSY4=")) {
        NumberScanner scanner(line + 5);
        if (!scanner.Integer(nullptr)) return; // a value no longer used
        float v[2];
        const int count = scanner.Decimals(v, 2);
        if (count >= 1) s->captionTab = v[0];
        if (count >= 2) s->fontHeight = v[1];
    } else if (HasKey(line, "LSY5=")) {
        if (*artworkSlot >= kArtworkSlots) return;
        const int slot = (*artworkSlot)++;
        const char* rest =
            ScanWord(line + 5, s->artworkFolder[slot], sizeof s->artworkFolder[slot]);
        if (rest) ScanWord(rest, s->artworkName[slot], sizeof s->artworkName[slot]);
    } else if (HasKey(line, "LFont=")) {
        ParseFontSpec(&s->font, line + 6);
    } else if (HasKey(line, "LabelAuto1=")) {
        NumberScanner scanner(line + 11);
        long long n;
        float f;
        if (!scanner.Integer(&n)) return;
        s->numbering = static_cast<std::int16_t>(n);
        if (!scanner.Decimal(&f)) return;
        s->numberX = f;
        if (!scanner.Decimal(&f)) return;
        s->numberY = f;
        if (!scanner.Integer(&n)) return;
        s->nextNumber = static_cast<std::int32_t>(n);
        if (!scanner.Integer(&n)) return;
        s->step = static_cast<std::int32_t>(n);
        if (!scanner.Integer(&n)) return;
        s->repeat = static_cast<std::int16_t>(n);
    } else if (HasKey(line, "LabelAuto2=")) {
        CopyField(s->mask, sizeof s->mask, line + 11);
    }
}

} // namespace

std::int16_t ResetLabels(LabelSheet* sheet) {
    if (!sheet) return -1;
    std::memset(sheet, 0, sizeof(LabelSheet));
    GetProgramSubfolder("STYLES", sheet->folder);
    const AppSettings* settings = GetSettings();
    sheet->pageWidth = settings->pageWidth;
    sheet->pageHeight = settings->pageHeight;
    sheet->leftMargin = sheet->topMargin = 0.5f;
    sheet->labelWidth = 3.0f;
    sheet->labelHeight = 2.0f;
    sheet->hGap = sheet->vGap = 0.25f;
    sheet->innerLeft = sheet->innerTop = sheet->innerRight = sheet->innerBottom = 0.25f;
    for (float& margin : sheet->printerMargins) margin = 0.25f;
    sheet->across = 2;
    sheet->down = 3;
    sheet->outlineOnly = 1;
    sheet->keepProportions = 1;
    sheet->textLines = 2;
    sheet->textBelow = 1;
    sheet->captionTab = 0.35f;
    sheet->fontHeight = 10.0f / 72.0f;
    FontSpec& font = sheet->font;
    font.kind = FontKindTrueType;
    CopyField(font.faceName, sizeof font.faceName, "Arial");
    font.size = 10.0f;
    font.style = FontStyleFilled;
    font.penColor = font.fillColor = GetPaletteColor(255);
    font.fill2Color = GetPaletteColor(0);
    sheet->nextNumber = 1;
    sheet->step = 1;
    return 0;
}

std::int16_t ReadLabelsStyleSheet(LabelSheet* sheet, const char* folder, const char* name) {
    if (!sheet) return -1;
    char folderCopy[260], nameCopy[260];
    CopyField(folderCopy, sizeof folderCopy, folder);
    CopyField(nameCopy, sizeof nameCopy, name);
    ResetLabels(sheet);
    CopyField(sheet->folder, sizeof sheet->folder, folderCopy);
    CopyField(sheet->name, sizeof sheet->name, nameCopy);
    LineList lines = nullptr;
    if (LoadLineList(folderCopy, nameCopy, &lines, 0, 0) != 0) {
        FreeLineList(&lines);
        return ErrorOpen;
    }
    int artworkSlot = 0;
    for (TextLine* line = lines; line; line = line->next) {
        const char* text = GetLineText(line);
        if (!text[0] || text[0] == '*') continue;
        if (strncasecmp(text, ";Desc1=", 7) == 0) {
            CopyField(sheet->desc1, sizeof sheet->desc1, text + 7);
        } else if (strncasecmp(text, ";Desc2=", 7) == 0) {
            CopyField(sheet->desc2, sizeof sheet->desc2, text + 7);
        } else if (text[0] == ';') {
            // An old-style description: the comment from its third character on.
            const char* rest = std::strlen(text) > 2 ? text + 2 : "";
            if (!sheet->desc1[0])
                CopyField(sheet->desc1, sizeof sheet->desc1, rest);
            else if (!sheet->desc2[0])
                CopyField(sheet->desc2, sizeof sheet->desc2, rest);
        } else {
            ApplyLine(sheet, text, &artworkSlot);
        }
    }
    FreeLineList(&lines);
    return 0;
}

std::int16_t WriteLabelsStyleSheet(LabelSheet* sheet, const char* folder, const char* name) {
    if (!sheet) return -1;
    LabelSheet& s = *sheet;
    LineListBuilder lines;
    auto add = [&](const std::string& text) { lines.Add(text); };
    char buffer[400];
    lines.AddDescribedHeader("[QEK Labels StyleSheet]", s.desc1, s.desc2);
    add("");
    add("LabelType=" + std::to_string(s.labelType));
    std::snprintf(buffer, sizeof buffer, "LSY1=%.3f %.3f %.3f %.3f", double{s.pageWidth},
                  double{s.pageHeight}, double{s.leftMargin}, double{s.topMargin});
    add(buffer);
    std::snprintf(buffer, sizeof buffer, "LSY2=%.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f",
                  double{s.labelWidth}, double{s.labelHeight}, double{s.hGap}, double{s.vGap},
                  double{s.innerLeft}, double{s.innerTop}, double{s.innerRight},
                  double{s.innerBottom});
    add(buffer);
    std::snprintf(buffer, sizeof buffer, "LSY3=%d %d %d %d %d %d %d %d", s.across, s.down,
                  s.artworkMode, s.outlineOnly, s.keepProportions, s.textLines, s.textBelow,
                  GetSettings()->unit);
    add(buffer);
    std::snprintf(buffer, sizeof buffer, "LSY4=0 %.3f %.3f", double{s.captionTab},
                  double{s.fontHeight});
    add(buffer);
    for (int i = 0; i < kArtworkSlots; ++i) {
        char* slotFolder = s.artworkFolder[i];
        char* slotName = s.artworkName[i];
        if (!slotFolder[0] || !slotName[0]) continue;
        for (char* p = slotFolder; *p; ++p)
            *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        for (char* p = slotName; *p; ++p)
            *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        add("LSY5=" + ArtworkWord(slotFolder) + " " + ArtworkWord(slotName));
    }
    FormatFontSpec(&s.font, buffer, sizeof buffer, "LFont=");
    add(buffer);
    std::snprintf(buffer, sizeof buffer, "LabelAuto1=%d %.3f %.3f %d %d %d", s.numbering,
                  double{s.numberX}, double{s.numberY}, s.nextNumber, s.step, s.repeat);
    add(buffer);
    add(std::string("LabelAuto2=") + s.mask);
    char folderCopy[260], nameCopy[260];
    CopyField(folderCopy, sizeof folderCopy, folder);
    CopyField(nameCopy, sizeof nameCopy, name);
    if (lines.Save(folderCopy, nameCopy) != 0) return ErrorOpen;
    CopyField(s.folder, sizeof s.folder, folderCopy);
    CopyField(s.name, sizeof s.name, nameCopy);
    s.modified = 0;
    return 0;
}
