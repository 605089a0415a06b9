// The printed catalogue of the font dialog: a header naming the filters, size, style and width,
// then one line per listed font with its kind, its face and the sample text in that font.
#pragma once

#include "platform/win32.h"

struct FontListEntry;
struct FontSpec;

struct FontSampleSheet {
    const FontListEntry* list;
    int count;
    const FontSpec* spec; // size, style and colours of the samples
    const char* sample;
    const char* const* texts; // the font dialog's texts
};

// Prints the sheet on the printer the user chooses (no page check); an Esc, a click or the
// progress window's Cancel ends it. The dialog's title shows the font being printed.
void PrintFontSamples(HWND dialog, const FontSampleSheet& sheet);
