// The entries of TSLYA.TXT as the main window and its commands use them: an array of 360 text
// pointers, indexed by entry number.
#pragma once

constexpr int kMainUiTextCount = 360;
constexpr int kMainUiTextBufferSize = 18000;

// Entry n of the table, or "" for a missing table or an entry outside 0-359.
inline const char* MainUiText(char* const* texts, int n) {
    if (!texts || n < 0 || n >= kMainUiTextCount || !texts[n]) return "";
    return texts[n];
}
