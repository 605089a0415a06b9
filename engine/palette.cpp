/*
 * Holds the one working palette and translates between its 256 entries, colours and text files of
 * "PAL=" lines. GetPalette creates the shared palette on first use, and the lookups by index and
 * by colour read it. Loading first puts the built-in colours in place and then overlays the file's
 * lines, so entries the file does not reach keep their built-in values. Saving writes the same
 * line format back, and the palette takes over the new folder and name only once the file is
 * written.
 */
#include "engine/palette.h"

#include "base/line_list.h"
#include "base/strings.h"
#include "base/text_files.h"
#include "engine/app_settings.h"
#include "engine/drawing_document.h"
#include "engine/error_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// Each entry packs four inks at one byte each, in percent: 0x64 is 100, and black is the top byte,
// so 0x64000000 is full black. The order matters, because drawings of colours by index and the tie
// rule in FindPaletteIndex both depend on it.
const CmykColor kBuiltInPalette[256] = {
    0x00000000u, 0x00646432u, 0x00646400u, 0x18642800u, 0x00642800u, 0x00640000u, 0x00640064u,
    0x00642164u, 0x00643264u, 0x00000064u, 0x00002864u, 0x00005464u, 0x32006464u, 0x4B006464u,
    0x00006400u, 0x32000000u, 0x03000000u, 0x00646430u, 0x00645F00u, 0x16642800u, 0x00642600u,
    0x00640006u, 0x00640264u, 0x00642264u, 0x005F2F64u, 0x00000264u, 0x00002A64u, 0x04005464u,
    0x33006464u, 0x44006460u, 0x06006400u, 0x35000000u, 0x06000000u, 0x0064642Eu, 0x00645A00u,
    0x14642800u, 0x00642400u, 0x0064000Cu, 0x00640464u, 0x00642364u, 0x005A2C64u, 0x00000564u,
    0x00002C64u, 0x08005464u, 0x34006464u, 0x3D006458u, 0x0C006400u, 0x38000000u, 0x09000000u,
    0x0064642Cu, 0x00645500u, 0x12642800u, 0x00642200u, 0x00640012u, 0x00640664u, 0x00642464u,
    0x00552A64u, 0x00000764u, 0x00002E64u, 0x0A005464u, 0x35006464u, 0x38006450u, 0x12006400u,
    0x3B000000u, 0x0C000000u, 0x0064642Au, 0x00645000u, 0x10642800u, 0x00642000u, 0x00640018u,
    0x00640864u, 0x00642564u, 0x00502764u, 0x00000A64u, 0x00003064u, 0x0D005464u, 0x36006464u,
    0x32006448u, 0x18006400u, 0x3E000000u, 0x12000000u, 0x00646428u, 0x00644B00u, 0x0F642800u,
    0x00641E00u, 0x0064001Eu, 0x00640A64u, 0x00642664u, 0x004B2464u, 0x00000D64u, 0x00003264u,
    0x10005464u, 0x37006464u, 0x2C006440u, 0x1E006400u, 0x41000000u, 0x15000000u, 0x00646426u,
    0x00644600u, 0x0E642800u, 0x00641C00u, 0x00640022u, 0x00640C64u, 0x00642764u, 0x00462164u,
    0x00001064u, 0x00003464u, 0x13005464u, 0x3A006464u, 0x26006438u, 0x25006400u, 0x44000000u,
    0x17000000u, 0x00646424u, 0x00644100u, 0x0D642800u, 0x00641800u, 0x00640028u, 0x00640E64u,
    0x00642864u, 0x003C1E64u, 0x00001264u, 0x00003664u, 0x16005464u, 0x3C006464u, 0x20006430u,
    0x2C006400u, 0x47000000u, 0x19000000u, 0x00646421u, 0x00643C00u, 0x0C642800u, 0x00641400u,
    0x00640036u, 0x00641064u, 0x00642964u, 0x00321B64u, 0x00001464u, 0x00003C64u, 0x19005464u,
    0x3E006464u, 0x19006428u, 0x32006400u, 0x4A000000u, 0x1F000000u, 0x0064641Du, 0x03643A00u,
    0x0A642800u, 0x00641000u, 0x0064003Cu, 0x00641264u, 0x00642A64u, 0x002D1864u, 0x00001764u,
    0x00003F64u, 0x1C005664u, 0x3E006464u, 0x16006423u, 0x35006400u, 0x4D000000u, 0x22000000u,
    0x0064641Bu, 0x06643800u, 0x08642800u, 0x00640E00u, 0x00640042u, 0x00641464u, 0x00642B64u,
    0x00281564u, 0x00001A64u, 0x00004264u, 0x1F005864u, 0x40006464u, 0x1300641Eu, 0x38006400u,
    0x50000000u, 0x25000000u, 0x00646419u, 0x09643600u, 0x06642800u, 0x00640A00u, 0x00640048u,
    0x00641664u, 0x00642C64u, 0x00231264u, 0x00001D64u, 0x00004564u, 0x22005A64u, 0x42006464u,
    0x10006419u, 0x3B006400u, 0x53000000u, 0x28000000u, 0x00646415u, 0x0C643400u, 0x04642800u,
    0x00640800u, 0x0064004Eu, 0x00641864u, 0x00642D64u, 0x001E0E64u, 0x00002064u, 0x00004864u,
    0x25005C64u, 0x44006464u, 0x0B006414u, 0x3E006400u, 0x56000000u, 0x2B000000u, 0x00646410u,
    0x0F643000u, 0x03642800u, 0x00640600u, 0x00640054u, 0x00641B64u, 0x00642E64u, 0x00190A64u,
    0x00002264u, 0x00004B64u, 0x28005E64u, 0x46006464u, 0x0800640Fu, 0x43006400u, 0x59000000u,
    0x2E000000u, 0x0064640Cu, 0x12642E00u, 0x02642800u, 0x00640400u, 0x0064005Au, 0x00641C64u,
    0x00642F64u, 0x00140664u, 0x00002464u, 0x00004E64u, 0x2B006064u, 0x47006464u, 0x0500640Au,
    0x47006400u, 0x5D000000u, 0x30000000u, 0x00646408u, 0x15642B00u, 0x01642800u, 0x00640200u,
    0x0064005Fu, 0x00641E64u, 0x00643164u, 0x000A0364u, 0x00002664u, 0x00005164u, 0x2E006264u,
    0x49006464u, 0x02006405u, 0x4A006400u, 0x64000000u,
};

namespace {

constexpr std::size_t kDescLength = 63;

// The target must hold 64 bytes even for a short text, because strncpy fills the rest of its 63
// with zeros. It adds no terminator to a longer text, hence the explicit one.
void CopyDescription(char* out, const char* text) {
    std::strncpy(out, text, kDescLength);
    out[kDescLength] = '\0';
}

// Copies a folder or name into a 260-byte field.
void CopyPathField(char* out, const char* text) {
    // The limit of 259 leaves room for the terminator, and a null text becomes an empty field.
    CopyString(out, text ? text : "", 259);
}

bool StartsWithNoCase(const char* text, const char* key) {
    return strncasecmp(text, key, std::strlen(key)) == 0;
}

// Handles one line of a palette file, with index as the next entry to fill, carried from line to
// line by the caller. Description keys match in any case, "PAL=" only in capitals, and other lines
// are ignored.
void ApplyPaletteLine(Palette* palette, const char* line, int* index) {
    if (StartsWithNoCase(line, ";Desc1=")) {
        CopyDescription(palette->desc1, line + 7);
        return;
    }
    if (StartsWithNoCase(line, ";Desc2=")) {
        CopyDescription(palette->desc2, line + 7);
        return;
    }
    if (std::strncmp(line, "PAL=", 4) != 0) return;
    unsigned int values[8] = {};
    int read = std::sscanf(line + 4, "%x,%x,%x,%x,%x,%x,%x,%x", &values[0], &values[1], &values[2],
                           &values[3], &values[4], &values[5], &values[6], &values[7]);
    // sscanf gives EOF, a negative number, when nothing follows "PAL="; without this the index
    // would move backwards. As an example of a short line, "PAL=1,2,3" at index 8 fills entries 8
    // to 10, zeroes 11 to 15 and leaves the index at 11. A full line at index 250 fills 250 to 255
    // and moves the index to 258, after which nothing more is stored.
    if (read < 0) read = 0;
    // All eight are stored (missing ones as 0); the index moves on by the values read, so the
    // next line overwrites the zeros of a short one.
    for (int i = 0; i < 8 && *index + i < 256; ++i) palette->entries[*index + i] = values[i];
    *index += read;
}

} // namespace

Palette* GetPalette() {
    static Palette palette;
    static bool initialised = false;
    if (!initialised) {
        initialised = true;
        SetDefaultPalette(&palette);
    }
    return &palette;
}

// Clears the whole structure, so the file name and both descriptions are lost along with the
// colours. A caller that still needs them has to copy them first, as LoadPalette does.
void SetDefaultPalette(Palette* palette) {
    if (!palette) return;
    std::memset(palette, 0, sizeof(Palette));
    GetProgramSubfolder("PALETTES", palette->folder);
    std::memcpy(palette->entries, kBuiltInPalette, sizeof(kBuiltInPalette));
}

// Indices outside the table are clamped: -5 gives entry 0 and 300 gives entry 255.
CmykColor GetPaletteColor(int index) {
    if (index < 0) index = 0;
    if (index > 255) index = 255;
    return GetPalette()->entries[index];
}

// An exact match wins at once, at its lowest index. Otherwise the distance to an entry is its
// largest difference in a single ink, not the sum over the inks, and the entry with the smallest
// distance is taken.
int FindPaletteIndex(CmykColor color) {
    const Palette* palette = GetPalette();
    for (int i = 0; i < 256; ++i)
        if (palette->entries[i] == color) return i;
    int c = GetCmykCyan(color), m = GetCmykMagenta(color), y = GetCmykYellow(color),
        k = GetCmykBlack(color);
    // The smallest tolerance within 127 that some entry meets in all four inks; lowest index
    // first among equals.
    int best = 255, bestDistance = 128;
    for (int i = 0; i < 256; ++i) {
        CmykColor entry = palette->entries[i];
        int d = std::max(
            std::max(std::abs(GetCmykCyan(entry) - c), std::abs(GetCmykMagenta(entry) - m)),
            std::max(std::abs(GetCmykYellow(entry) - y), std::abs(GetCmykBlack(entry) - k)));
        // The strict comparison keeps the earlier entry on a tie. With the built-in palette,
        // 0x0F000000 is 3 away from both entry 64 (0x0C000000) and entry 80 (0x12000000), and 64
        // is returned.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

int LoadPalette(Palette* palette, const char* folder, const char* name) {
    if (!palette) return -1;
    // The arguments may point into the palette itself, whose fields are cleared below, so they are
    // copied before the reset.
    char folderCopy[260], nameCopy[260];
    CopyPathField(folderCopy, folder);
    CopyPathField(nameCopy, name);
    SetDefaultPalette(palette);
    CopyPathField(palette->folder, folderCopy);
    CopyPathField(palette->fileName, nameCopy);
    LineList lines = nullptr;
    int result = LoadLineList(folderCopy, nameCopy, &lines, 255, 0);
    if (result == -1) {
        FreeLineList(&lines);
        return -1;
    }
    int index = 0;
    for (TextLine* line = lines; line; line = line->next) {
        const char* text = GetLineText(line);
        // Blank lines and lines starting with an asterisk carry no data.
        if (text[0] == '\0' || text[0] == '*') continue;
        ApplyPaletteLine(palette, text, &index);
    }
    FreeLineList(&lines);
    return 0;
}

int SavePalette(Palette* palette, const char* folder, const char* name) {
    if (!palette) return -1;
    LineListBuilder lines;
    lines.AddDescribedHeader("[QEK Device Independent Palette]", palette->desc1, palette->desc2);
    // A row takes 75 characters: "PAL=", eight values of eight hex digits and seven commas. 32
    // such rows cover the 256 entries.
    char buffer[160];
    for (int row = 0; row < 32; ++row) {
        lines.Add("");
        const CmykColor* e = &palette->entries[row * 8];
        std::snprintf(buffer, sizeof buffer, "PAL=%08x,%08x,%08x,%08x,%08x,%08x,%08x,%08x", e[0],
                      e[1], e[2], e[3], e[4], e[5], e[6], e[7]);
        lines.Add(buffer);
    }
    lines.Add("");
    char folderCopy[260], nameCopy[260];
    CopyPathField(folderCopy, folder);
    CopyPathField(nameCopy, name);
    // The palette's own folder and name change only after a successful save, so after a failure
    // they still name the earlier file.
    if (lines.Save(folderCopy, nameCopy) != 0) return -1;
    CopyPathField(palette->folder, folderCopy);
    CopyPathField(palette->fileName, nameCopy);
    return 0;
}

// Any mode other than 1 restores the built-in palette. Mode 1 looks for the monochrome file and
// loads it into the shared palette; when the file is not found, the colours in use stay.
int ResetPalette(int mode) {
    Palette* palette = GetPalette();
    if (mode != 1) {
        SetDefaultPalette(palette);
        return 0;
    }
    CopyPathField(palette->fileName, kMonochromePaletteName);
    char path[260], folder[260], name[260];
    CopyPathField(path, kMonochromePaletteName);
    if (LocateFile(path, folder, name, GetSettings()->programFolder, "PALETTES") != 0) return -1;
    return LoadPalette(palette, folder, name);
}

int ReadFileDescription(const char* folder, const char* name, char* desc1, char* desc2) {
    // Both texts are emptied before anything can fail, so the caller never sees old contents after
    // a -1. Each buffer must hold 64 bytes, as CopyDescription requires.
    if (desc1) desc1[0] = '\0';
    if (desc2) desc2[0] = '\0';
    if (!desc1 || !desc2 || !name) return -1;
    std::uint32_t type = GetFileType(name);
    char folderCopy[260], nameCopy[260];
    CopyPathField(folderCopy, folder);
    CopyPathField(nameCopy, name);
    // Drawings have their own reader; the other accepted types are line-based text files and share
    // the loop below.
    if (type == kFileTypeQek) return ReadDrawingDescription(folderCopy, nameCopy, desc1, desc2);
    if (type != kFileTypeQcs && type != kFileTypeQts && type != kFileTypeQls &&
        type != kFileTypeQms && type != kFileTypeQdp)
        return -1;
    LineList lines = nullptr;
    if (LoadLineList(folderCopy, nameCopy, &lines, 255, 0) == -1) {
        FreeLineList(&lines);
        return -1;
    }
    // Only the head of the file is examined: blank lines and "[" header lines are passed over, and
    // the first other line that is not a description ends the search. In a saved palette that is
    // the first "PAL=" line.
    for (TextLine* line = lines; line; line = line->next) {
        const char* text = GetLineText(line);
        if (StartsWithNoCase(text, ";Desc1="))
            CopyDescription(desc1, text + 7);
        else if (StartsWithNoCase(text, ";Desc2="))
            CopyDescription(desc2, text + 7);
        else if (text[0] != '\0' && text[0] != '[')
            break;
    }
    FreeLineList(&lines);
    return 0;
}
