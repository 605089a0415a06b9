/*
 * Builds one array of fonts in two passes that append to the same FontListBuilder: first the font
 * files of the settings' fonts folder, then the families Windows enumerates for the owner's device
 * context. Each pass stops at the builder's limit, so when room is short the files win over the
 * system faces. The sort must come last, because both passes simply append. The kind filter is
 * separate state for the whole run and plays no part in building the list.
 */
#include "editor/font_list.h"

#include "base/file_search.h"
#include "base/strings.h"
#include "base/zeroed_memory.h"
#include "engine/app_settings.h"
#include "engine/error_messages.h"
#include "engine/qof_font_file.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void AddQofFonts(FontListBuilder& list) {
    const AppSettings* settings = GetSettings();
    char pattern[300];
    std::snprintf(pattern, sizeof pattern, "%s\\*.*", settings->fontsFolder);
    FoundFileInfo found{};
    // The limit is tested before the search call, so a full list reads no further entry. The flag
    // first is 1 for the opening call and 0 for each later one, also after a continue.
    for (std::int16_t first = 1;
         list.count < list.limit && FindFileEntry(pattern, &found, first) == 0; first = 0) {
        if (found.isFolder || GetFileType(found.name) != kFileTypeQof) continue;
        char path[sizeof settings->fontsFolder + sizeof found.name];
        std::snprintf(path, sizeof path, "%s\\%s", settings->fontsFolder, found.name);
        FILE* file = CrtFopen(path, "rb");
        if (!file) continue;
        // A short file leaves got below kQofHeaderSize, and IsListedQofHeader then refuses it
        // before anything is decoded.
        unsigned char bytes[kQofHeaderSize] = {};
        const size_t got = std::fread(bytes, 1, sizeof bytes, file);
        std::fclose(file);
        if (!IsListedQofHeader(bytes, static_cast<int>(got))) continue;
        QofHeader header{};
        DecodeQofHeader(bytes, &header);
        FontListEntry& entry = list.entries[list.count++];
        CopyString(entry.file, found.name, sizeof entry.file - 1);
        // The last byte stays zero, so the name is terminated even when it fills the whole header
        // field.
        char face[sizeof header.faceName] = {};
        std::memcpy(face, header.faceName, sizeof face - 1);
        CopyString(entry.face, face, sizeof entry.face - 1);
        entry.kind = 1;
    }
}

// Shell sort of the leading entries with a face, case-blind: each gap's passes repeat until one
// swaps nothing, then the gap halves.
void SortByFace(FontListEntry* entries, int total) {
    int n = 0;
    while (n < total && entries[n].face[0]) ++n;
    // For n = 10 the gaps are 5, 2 and 1, after which 1 / 2 = 0 ends the loop. Fewer than two
    // entries skip it.
    for (int gap = n / 2 > 1 ? n / 2 : 1; gap >= 1 && n > 1; gap /= 2) {
        bool swapped = true;
        while (swapped) {
            swapped = false;
            for (int i = 0; i + gap < n; ++i) {
                if (lstrcmpiA(entries[i].face, entries[i + gap].face) > 0) {
                    const FontListEntry held = entries[i];
                    entries[i] = entries[i + gap];
                    entries[i + gap] = held;
                    swapped = true;
                }
            }
        }
    }
}

} // namespace

FontKindFilter& GetFontKindFilter() {
    static FontKindFilter filter{{1, 1, 1}};
    return filter;
}

bool IsListedQofHeader(const unsigned char* header, int length) {
    // The length is tested first, so a short buffer is not read. Only the low four bits of the
    // fourth byte count: 0x01 and 0x31 pass, 0x32 does not.
    return length >= kQofHeaderSize && header[0] == 'Q' && header[1] == 'O' && header[2] == 'F' &&
           (header[3] & 0x0F) == 1;
}

int CALLBACK AddFontFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType,
                           LPARAM lParam) {
    auto* list = reinterpret_cast<FontListBuilder*>(lParam);
    // Returning 0 stops the enumeration and 1 asks for the next family.
    if (list->count >= list->limit) return 0;
    std::int16_t kind = 0;
    if (fontType == TRUETYPE_FONTTYPE)
        kind = 2;
    else if (fontType == DEVICE_FONTTYPE)
        kind = 3;
    // Raster fonts keep kind 0 and are passed over, as are faces that begin with another
    // character, such as the vertical variants marked with @.
    if (kind == 0 || !IsLetter(font->lfFaceName[0])) return 1;
    FontListEntry& entry = list->entries[list->count++];
    CopyString(entry.face, font->lfFaceName, sizeof entry.face - 1);
    entry.kind = kind;
    return list->count < list->limit ? 1 : 0;
}

int BuildFontList(HWND owner, FontListEntry** out, int maxEntries) {
    if (!out) return 0;
    *out = nullptr;
    if (maxEntries < 2) return 0;
    auto* entries = static_cast<FontListEntry*>(
        AllocZeroed(static_cast<std::int32_t>(sizeof(FontListEntry)) * maxEntries));
    *out = entries;
    if (!entries) return 0;
    // The limit keeps the last entry zero-filled, which is why an array of fewer than two entries
    // is refused.
    FontListBuilder list{entries, 0, maxEntries - 1};
    AddQofFonts(list);
    if (list.count < list.limit) {
        HDC dc = GetDC(owner);
        if (dc) {
            EnumFontFamiliesA(dc, nullptr, AddFontFamily, reinterpret_cast<LPARAM>(&list));
            ReleaseDC(owner, dc);
        }
    }
    SortByFace(entries, list.count);
    return list.count;
}
