// The rules by which the program reads its UI text files (TSLYA.TXT, TSLYB.TXT), written out for
// the audit of the shipped files: what a section loads, and everything the loader would skip or
// stop at silently.
#pragma once

#include <string>
#include <vector>

namespace ui_text_audit {

// One loaded table, as the program's loader fills it.
struct UiTable {
    std::vector<std::string> entries; // count texts, escapes converted; "" where nothing loaded
    int used = 0;                     // buffer bytes used, at least 1; 0 when the file is missing
    std::string stop;                 // why reading stopped early; empty when every line was read
};

// Loads allSections (every section, entry = StartIndex + number) or one section (entry = number).
UiTable LoadTable(const std::string& text, int bufferSize, int count, int section,
                  bool allSections);

// Every line that the loader passes over although it looks meant as an entry or a header
// ("d001=", "D01=", "D001=" with nothing after it, "StartIndex=x", ...), with its line number.
std::vector<std::string> IgnoredLines(const std::string& text);

} // namespace ui_text_audit
