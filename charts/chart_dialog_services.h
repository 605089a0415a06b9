// The dialogs the chart dialog opens from its pages: the font dialog, the colour picker and the
// input box, and the colour swatch painter (the file browser comes through the editor's file
// choice seam). They belong to the editor's dialogs; InstallChartHooks connects the ones the
// program has. An entry left empty makes its button beep and change nothing (the swatch is then
// painted as a plain colour).
#pragma once

#include "engine/cmyk_color.h"
#include "engine/font_description.h"
#include "platform/win32.h"

#include <cstdint>

// File browser flags: open or save, and the kind of file listed.
inline constexpr std::uint32_t kBrowseOpen = 0x1;
inline constexpr std::uint32_t kBrowseSave = 0x2;
inline constexpr std::uint32_t kBrowseStyleSheets = 0x100000; // QCS
inline constexpr std::uint32_t kBrowseChartData = 0x800000;   // CSV

struct ChartDialogServices {
    // Edits the font; 0 on OK (font changed), -1 on Cancel (unchanged).
    int (*runFontDialog)(HWND owner, const char* caption, FontSpec* font);
    // Edits the colour; 0 on OK, -1 on Cancel.
    int (*runColorPicker)(HWND owner, CmykColor* color);
    // Edits text (size bytes with its NUL) under a prompt; 0 on OK, -1 on Cancel.
    int (*runInputBox)(HWND owner, const char* caption, const char* prompt, char* text, int size);
    // Fills the rectangle of the window with the colour.
    void (*paintColorSwatch)(HWND window, int left, int top, int right, int bottom,
                             CmykColor color);
};

ChartDialogServices* GetChartDialogServices();

// Paints the colour swatch through the service, or as a plain filled rectangle without one.
void PaintChartSwatch(HWND window, int left, int top, int right, int bottom, CmykColor color);
