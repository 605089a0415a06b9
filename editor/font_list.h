// The program's one list of fonts to choose from: the QOF outline fonts of the FONTS folder, the
// TrueType faces and the device faces the system reports, sorted by face name; and the kind
// filters that decide which of them the font dialogs show.
#pragma once

#include "platform/win32.h"

#include <cstdint>

struct FontListEntry {
    char file[260];    // the QOF file name; empty for system faces
    char face[48];     // the face shown in lists, at most 47 characters
    std::int16_t kind; // 1 QOF font, 2 TrueType face, 3 device face
};

// Which kinds (1, 2, 3 at index 0, 1, 2) the font lists show; all on at start, kept for the run.
struct FontKindFilter {
    std::int16_t show[3];
};
FontKindFilter& GetFontKindFilter();

// Gathers the fonts into one zero-filled block of maxEntries entries, stored in *out at once (the
// caller frees it with FreeMemory in every case); at most maxEntries - 1 are taken. Returns the
// count, 0 when nothing was found or memory ran out.
int BuildFontList(HWND owner, FontListEntry** out, int maxEntries);

// What the enumeration callback fills: entries[count ...] up to limit entries.
struct FontListBuilder {
    FontListEntry* entries;
    int count;
    int limit;
};

// The EnumFontFamiliesA callback of BuildFontList; lParam points at a FontListBuilder.
int CALLBACK AddFontFamily(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType,
                           LPARAM lParam);

// Whether a QOF file's first bytes are those of an outline font the list takes.
bool IsListedQofHeader(const unsigned char* header, int length);
