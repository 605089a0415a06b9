// Text style sheets: ten named text styles and five tab stops, their key lines (shared by the
// QTS file and the TextStyle block of a drawing) and the QTS file ("[QEK Text StyleSheet]").
#pragma once

#include "engine/font_description.h"

#include <cstddef>
#include <cstdint>

struct TextStyleTag {
    char name[12];
    FontSpec font;
    std::int16_t alignment;   // 0 left, 1 centred, 2 right, 3 justified
    std::int16_t bulletStyle; // 0 none, 1-8 bullet kinds
    float leftIndent;
    float firstIndent;
    float restIndent;
    float spaceBefore;
    float spaceAfter;
    float lineGap;
    float bulletOffset;
};

inline constexpr int kTextStyleTags = 10;
inline constexpr int kTextStyleTabs = 5;

struct TextStyleSheet {
    char folder[260];
    char fileName[260];
    char desc1[64];
    char desc2[64];
    std::uint32_t flags;
    TextStyleTag tags[kTextStyleTags];
    float tabs[kTextStyleTabs];
};

void InitTextStyleSheet(TextStyleSheet* sheet);
// Applies one key line; the caller keeps tagIndex between lines, starting at -1.
void ParseTextStyleLine(TextStyleSheet* sheet, const char* line, std::int16_t* tagIndex);
// Formats the line of one key ("Flags=", "Tabs=", "Tag=", "TFont=", "T1=", "T2="); empty for
// other keys and for a tag key with an index outside 0..9.
void FormatTextStyleLine(const TextStyleSheet* sheet, char* out, std::size_t size,
                         std::int16_t tagIndex, const char* key);
// 0 read, 3 when the file cannot be opened, -1 for a null sheet.
int LoadTextStyleSheet(TextStyleSheet* sheet, const char* folder, const char* name);
// 0 written, 3 when the file cannot be written (the old file is kept), -1 for a null sheet.
int SaveTextStyleSheet(TextStyleSheet* sheet, const char* folder, const char* name);
