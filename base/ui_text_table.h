// The numbered UI texts of the program's two text files (captions, labels, hints, questions),
// loaded into a caller's buffer; the help file named after the program; resource icons drawn
// into a window.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// Loads the texts of folder\name into buffer (bufferSize bytes) and points table[0 ... count-1]
// at them. Every entry starts as the empty string at buffer[0]; loaded texts are packed from
// buffer[1] on in file order. With allSections every section is read and an entry's index is
// its section number plus its own number; otherwise only the entries of the section numbered
// section are read, by their own number. Reading stops early, keeping what was loaded, at an
// index outside the table or when the buffer is full. Returns the bytes used (at least 1), or 0
// when the file cannot be opened.
std::uint16_t LoadUiTexts(const char* folder, const char* name, char* buffer,
                          std::uint16_t bufferSize, char** table, std::int16_t count,
                          std::int16_t section, std::int16_t allSections);

// A table of Count texts with its own buffer of BufferSize bytes; every entry is the empty
// string until Load fills it.
template <std::int16_t Count, std::uint16_t BufferSize> struct UiTextTable {
    char buffer[BufferSize] = {};
    char* texts[Count];

    UiTextTable() {
        for (char*& text : texts) text = buffer;
    }
    std::uint16_t Load(const char* folder, const char* name, std::int16_t section,
                       bool allSections) {
        return LoadUiTexts(folder, name, buffer, BufferSize, texts, Count, section,
                           allSections ? 1 : 0);
    }
    const char* operator[](int index) const {
        return index >= 0 && index < Count ? texts[index] : buffer;
    }
};

// Help of the program: contextId -1 closes the help window; otherwise the help file
// folder\name.HLP is opened at contextId (its index for 0), or help on help when there is no
// such file. Returns the help viewer's answer: FALSE where there is no viewer.
BOOL ShowHelp(HWND hwnd, const char* folder, const char* name, int contextId);

// Draws the icon resource iconId of instance at (x, y) of the window's client area; nothing for
// iconId 0.
void DrawResourceIcon(HWND hwnd, HINSTANCE instance, int x, int y, int iconId);
