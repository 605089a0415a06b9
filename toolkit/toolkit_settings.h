// The one settings record of the toolkit: the UI font, the default colours, the floating-hint
// look and timing, and the edit-keeps-Enter flag. Colours are indexes into the UI palette
// (ui_objects.h), 0 meaning the default of the context.
#pragma once

#include <cstdint>

// Bits of a text style word, used by every text-drawing control; 0 means the settings'
// textStyle. 0x1 and 0x10 are carried along but select nothing when drawing.
constexpr std::int16_t kTextBold = 0x2;
constexpr std::int16_t kTextCentred = 0x20;
constexpr std::int16_t kTextRight = 0x40; // wins over kTextCentred
constexpr std::int16_t kTextWordWrap = 0x100;

// While set, OK and Cancel commands in a dialog go to the dialog's handler when an edit control
// has the focus (the data grid sets it while it exists).
constexpr std::uint16_t kEditKeepsEnter = 0x4;

struct ToolkitSettings {
    std::uint16_t flags = 0;
    char fontFace[64] = "Arial";
    std::int16_t fontSize = 9; // points; adjusted once when the UI objects are made
    std::int16_t textStyle = 18;
    std::int16_t textColor = 1;
    std::int16_t penColor = 1;
    std::int16_t backgroundColor = 3;
    std::int16_t hintTextStyle = 1; // 0 = textStyle
    std::int16_t hintTextColor = 1;
    std::int16_t hintBackground = 11;
    std::int16_t hintDelay = 1000; // milliseconds
    std::int16_t hintsOn = 1;
    std::int16_t barGap = 4;
    std::int16_t disabledOverlayColor = 3;
    std::int16_t disabledOverlayRop = 9; // R2_MASKPEN
};

ToolkitSettings& GetToolkitSettings();
