// The working palette of 256 CMYK colours, its built-in contents and its QDP file
// ("[QEK Device Independent Palette]").
#pragma once

#include "engine/cmyk_color.h"

#include <cstdint>

struct Palette {
    char folder[260];
    char fileName[260];
    char desc1[64];
    char desc2[64];
    CmykColor entries[256];
};

// The built-in entries (white first, 100 % black last).
extern const CmykColor kBuiltInPalette[256];

// The name of the monochrome palette in the PALETTES folder.
inline constexpr const char* kMonochromePaletteName = "wmono256.pal";

Palette* GetPalette();
void SetDefaultPalette(Palette* palette);
CmykColor GetPaletteColor(int index);
int FindPaletteIndex(CmykColor color);
// 0, or -1 when the file cannot be opened (the palette is then the built-in one).
int LoadPalette(Palette* palette, const char* folder, const char* name);
// 0, or -1 when the file cannot be written (the old file stays as it was).
int SavePalette(Palette* palette, const char* folder, const char* name);
// 0: built-in palette; 1: the monochrome palette from the PALETTES folder (-1 when missing).
int ResetPalette(int mode);
// The ";Desc1=" and ";Desc2=" texts of a QEK, QCS, QTS, QLS, QMS or QDP file; 0, or -1 for
// other file types and unreadable files.
int ReadFileDescription(const char* folder, const char* name, char* desc1, char* desc2);
