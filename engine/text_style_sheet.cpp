/*
 * Sets up, reads and writes a sheet of text styles kept as key lines. LoadTextStyleSheet starts
 * from the defaults of InitTextStyleSheet and feeds the file's lines to ParseTextStyleLine, so
 * what a file omits keeps its default. A tag index held by the caller ties the lines together: a
 * Tag= line moves it on, and the TFont=, T1= and T2= lines after it fill that slot.
 * SaveTextStyleSheet goes the other way through FormatTextStyleLine, whose field order must match
 * the parser's.
 */
#include "engine/text_style_sheet.h"

#include "base/line_list.h"
#include "base/strings.h"
#include "base/text_files.h"
#include "engine/app_settings.h"
#include "engine/error_messages.h"
#include "engine/palette.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <strings.h>

namespace {

void SetTagFont(TextStyleTag* tag, float size, std::int16_t style) {
    FontSpec& font = tag->font;
    font.kind = FontKindTrueType;
    CopyString(font.faceName, "Times New Roman", sizeof font.faceName - 1);
    font.size = size;
    font.style = style;
    font.penColor = GetPaletteColor(255);
    font.fillColor = GetPaletteColor(255);
    font.fill2Color = GetPaletteColor(0);
}

// Case matters, and a text shorter than the key does not match because the comparison meets its
// terminator.
bool StartsWith(const char* text, const char* key) {
    return std::strncmp(text, key, std::strlen(key)) == 0;
}

// Null text becomes an empty string. The limit is one below the buffer size to leave room for the
// terminator, and the size must fit in 16 bits.
void CopyField(char* out, std::size_t size, const char* text) {
    CopyString(out, text ? text : "", static_cast<std::int16_t>(size - 1));
}

} // namespace

void InitTextStyleSheet(TextStyleSheet* sheet) {
    if (!sheet) return;
    // Clearing first leaves the names of slots 3 to 9 empty, which marks them as unused when the
    // sheet is saved.
    std::memset(sheet, 0, sizeof(TextStyleSheet));
    GetProgramSubfolder("STYLES", sheet->folder);
    for (TextStyleTag& tag : sheet->tags) SetTagFont(&tag, 16.0f, FontStyleFilled);
    CopyField(sheet->tags[0].name, sizeof sheet->tags[0].name, "BodyText");
    CopyField(sheet->tags[1].name, sizeof sheet->tags[1].name, "Heading");
    // Has to follow the loop above, which would put the size back to 16.
    SetTagFont(&sheet->tags[1], 30.0f, FontStyleFilled | FontStyleBold);
    CopyField(sheet->tags[2].name, sizeof sheet->tags[2].name, "SubHeading");
    SetTagFont(&sheet->tags[2], 24.0f, FontStyleFilled | FontStyleBold);
    const float tabs[kTextStyleTabs] = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f};
    std::memcpy(sheet->tabs, tabs, sizeof tabs);
    sheet->tags[0].font = GetSettings()->defaultFont;
}

// Flags= and Tabs= belong to the sheet and work at any index; the other keys act on the tag that
// tagIndex selects. Numbers that fail to parse leave the old values in place.
void ParseTextStyleLine(TextStyleSheet* sheet, const char* line, std::int16_t* tagIndex) {
    if (!sheet || !line || !tagIndex) return;
    if (StartsWith(line, "Flags=")) {
        unsigned int flags;
        if (std::sscanf(line + 6, "%8x", &flags) == 1) sheet->flags = flags;
        return;
    }
    if (StartsWith(line, "Tabs=")) {
        float t[kTextStyleTabs];
        int n = std::sscanf(line + 5, " %f %f %f %f %f", &t[0], &t[1], &t[2], &t[3], &t[4]);
        // A short line changes only the leading stops: "Tabs= 1 2" sets the first two. With no
        // numbers at all n is 0 or -1 and the loop does nothing.
        for (int i = 0; i < n; ++i) sheet->tabs[i] = t[i];
        return;
    }
    if (StartsWith(line, "Tag=")) {
        if (*tagIndex >= kTextStyleTags) return;
        // An eleventh Tag= line moves the index from 9 to 10, where it stays, so its lines are
        // dropped instead of overwriting the tenth slot.
        ++*tagIndex;
        if (*tagIndex >= kTextStyleTags) return;
        char word[12] = {};
        const char* p = line + 4;
        while (*p == ' ' || *p == '\t') ++p;
        std::size_t n = 0;
        // The name is a single word of at most 11 characters; the zeroed buffer supplies the
        // terminator.
        while (p[n] && p[n] != ' ' && p[n] != '\t' && n < sizeof word - 1) {
            word[n] = p[n];
            ++n;
        }
        // Copies the whole buffer, so word has to stay the same size as the name field.
        std::memcpy(sheet->tags[*tagIndex].name, word, sizeof word);
        return;
    }
    // Drops tag lines that come before the first Tag= line, while the index is still -1.
    if (*tagIndex < 0 || *tagIndex >= kTextStyleTags) return;
    TextStyleTag& tag = sheet->tags[*tagIndex];
    if (StartsWith(line, "TFont=")) {
        ParseFontSpec(&tag.font, line + 6);
    } else if (StartsWith(line, "T1=")) {
        int alignment, bullet;
        int n = std::sscanf(line + 3, "%d %d", &alignment, &bullet);
        if (n >= 1) tag.alignment = static_cast<std::int16_t>(alignment);
        if (n >= 2) tag.bulletStyle = static_cast<std::int16_t>(bullet);
    } else if (StartsWith(line, "T2=")) {
        float v[7];
        int n = std::sscanf(line + 3, "%f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4],
                            &v[5], &v[6]);
        // Same order as the T2= format below. "T2= 0.5 0.25" sets leftIndent and firstIndent and
        // keeps the other five.
        float* fields[7] = {&tag.leftIndent, &tag.firstIndent, &tag.restIndent,  &tag.spaceBefore,
                            &tag.spaceAfter, &tag.lineGap,     &tag.bulletOffset};
        for (int i = 0; i < n; ++i) *fields[i] = v[i];
    }
}

// The parser skips the blank written after the key. Measurements keep two decimals, so 1.234 is
// read back as 1.23.
void FormatTextStyleLine(const TextStyleSheet* sheet, char* out, std::size_t size,
                         std::int16_t tagIndex, const char* key) {
    if (!out || size == 0) return;
    out[0] = '\0';
    if (!sheet || !key) return;
    if (std::strcmp(key, "Flags=") == 0) {
        std::snprintf(out, size, "%s %08x", key, sheet->flags);
        return;
    }
    if (std::strcmp(key, "Tabs=") == 0) {
        const float* t = sheet->tabs;
        std::snprintf(out, size, "%s %.2f %.2f %.2f %.2f %.2f", key, t[0], t[1], t[2], t[3], t[4]);
        return;
    }
    if (tagIndex < 0 || tagIndex >= kTextStyleTags) return;
    const TextStyleTag& tag = sheet->tags[tagIndex];
    if (std::strcmp(key, "Tag=") == 0) {
        std::snprintf(out, size, "%s %s", key, tag.name);
    } else if (std::strcmp(key, "TFont=") == 0) {
        FormatFontSpec(&tag.font, out, size, key);
    } else if (std::strcmp(key, "T1=") == 0) {
        std::snprintf(out, size, "%s %d %d", key, tag.alignment, tag.bulletStyle);
    } else if (std::strcmp(key, "T2=") == 0) {
        std::snprintf(out, size, "%s %.2f %.2f %.2f %.2f %.2f %.2f %.2f", key, tag.leftIndent,
                      tag.firstIndent, tag.restIndent, tag.spaceBefore, tag.spaceAfter, tag.lineGap,
                      tag.bulletOffset);
    }
}

int LoadTextStyleSheet(TextStyleSheet* sheet, const char* folder, const char* name) {
    if (!sheet) return -1;
    char folderCopy[260], nameCopy[260];
    // The arguments may point into the sheet itself, for instance at sheet->folder, and
    // InitTextStyleSheet clears it, so they are copied first.
    CopyField(folderCopy, sizeof folderCopy, folder);
    CopyField(nameCopy, sizeof nameCopy, name);
    InitTextStyleSheet(sheet);
    CopyField(sheet->folder, sizeof sheet->folder, folderCopy);
    CopyField(sheet->fileName, sizeof sheet->fileName, nameCopy);
    LineList lines = nullptr;
    if (LoadLineList(folderCopy, nameCopy, &lines, 255, 0) == -1) {
        FreeLineList(&lines);
        // By now the sheet holds the defaults together with the requested folder and file name.
        return ErrorOpen;
    }
    std::int16_t tagIndex = -1;
    // Stops once an eleventh tag has pushed the index to 10. Headings such as [Tags] reach the
    // parser too, but match no key.
    for (TextLine* line = lines; line && tagIndex < kTextStyleTags; line = line->next) {
        const char* text = GetLineText(line);
        // The descriptions sit in lines starting with ';', so they are tested before such lines
        // are skipped.
        if (strncasecmp(text, ";Desc1=", 7) == 0)
            CopyField(sheet->desc1, sizeof sheet->desc1, text + 7);
        else if (strncasecmp(text, ";Desc2=", 7) == 0)
            CopyField(sheet->desc2, sizeof sheet->desc2, text + 7);
        else if (text[0] != '\0' && text[0] != ';' && text[0] != '*')
            ParseTextStyleLine(sheet, text, &tagIndex);
    }
    FreeLineList(&lines);
    return 0;
}

int SaveTextStyleSheet(TextStyleSheet* sheet, const char* folder, const char* name) {
    if (!sheet) return -1;
    CopyField(sheet->folder, sizeof sheet->folder, folder);
    CopyField(sheet->fileName, sizeof sheet->fileName, name);
    LineListBuilder lines;
    auto add = [&](const char* text) { lines.Add(text); };
    char buffer[400];
    lines.AddDescribedHeader("[QEK Text StyleSheet]", sheet->desc1, sheet->desc2);
    add("");
    FormatTextStyleLine(sheet, buffer, sizeof buffer, 0, "Flags=");
    add(buffer);
    add("");
    FormatTextStyleLine(sheet, buffer, sizeof buffer, 0, "Tabs=");
    add(buffer);
    add("");
    add("[Tags]");
    add("");
    for (std::int16_t i = 0; i < kTextStyleTags; ++i) {
        // The parser numbers tags by their order in the file, so a named slot behind an empty one
        // is read back into a lower slot.
        if (sheet->tags[i].name[0] == '\0') continue;
        // Tag= must come first: it moves the parser to the slot that the other three lines fill.
        for (const char* key : {"Tag=", "TFont=", "T1=", "T2="}) {
            FormatTextStyleLine(sheet, buffer, sizeof buffer, i, key);
            add(buffer);
        }
        add("");
    }
    return lines.Save(folder, name) == 0 ? 0 : ErrorOpen;
}
