/*
 * Turns the content of a UI text file into a table by the loader's rules, and lists the lines that
 * those rules pass over. LoadTable and IgnoredLines both take their lines from ReadPieces, skip
 * comments and try a line as a header and then as an entry, so their line numbers agree. A header
 * sets the base for the entries after it; entries before the first header that counts load
 * nothing. No state is kept between calls.
 */
#include "resources/ui_text_audit.h"

#include <cctype>
#include <cstring>

namespace ui_text_audit {

namespace {

// The file's lines as the loader reads them: pieces of at most 255 characters, each without
// trailing CR, LF and blanks.
std::vector<std::string> ReadPieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        // The line end belongs to the line, so a blank line still yields a piece and counts. A
        // line of 300 bytes gives pieces of 255 and 45, the second parsed as a line of its own.
        for (std::size_t at = start; at < end; at += 255) {
            std::string piece = text.substr(at, std::min<std::size_t>(255, end - at));
            while (!piece.empty() &&
                   (piece.back() == '\r' || piece.back() == '\n' || piece.back() == ' '))
                piece.pop_back();
            pieces.push_back(piece);
        }
        start = end;
    }
    return pieces;
}

bool IsComment(const std::string& line) {
    return line.empty() || line[0] == ';' || line[0] == '*';
}

// "StartIndex=" in any case, then the number (read like atoi).
bool ParseHeader(const std::string& line, int& number) {
    static const char kKey[] = "startindex=";
    if (line.size() < sizeof kKey - 1) return false;
    for (std::size_t i = 0; i < sizeof kKey - 1; ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != kKey[i]) return false;
    number = std::atoi(line.c_str() + sizeof kKey - 1);
    return true;
}

// "Dnnn=text" with three digits and a text.
bool ParseEntry(const std::string& line, int& number, std::string& value) {
    // "D001=" has 5 characters and is refused; one character of text makes 6.
    if (line.size() < 6 || line[0] != 'D' || line[4] != '=') return false;
    for (int i = 1; i <= 3; ++i)
        if (!std::isdigit(static_cast<unsigned char>(line[static_cast<std::size_t>(i)])))
            return false;
    number = std::atoi(line.substr(1, 3).c_str());
    value = line.substr(5);
    return true;
}

std::string ConvertEscapes(std::string text) {
    // Each escape of two characters becomes two characters, so the length stays the same and
    // LoadTable may count the raw value.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && text[i + 1] == 'n') {
            text[i] = '\r';
            text[i + 1] = '\n';
        } else if (text[i] == '\\' && text[i + 1] == 't') {
            text[i] = ' ';
            text[i + 1] = '\t';
        }
    }
    return text;
}

} // namespace

UiTable LoadTable(const std::string& text, int bufferSize, int count, int section,
                  bool allSections) {
    UiTable table;
    table.entries.assign(static_cast<std::size_t>(count), "");
    table.used = 1;
    int base = -1;
    int lineNumber = 0;
    for (const std::string& line : ReadPieces(text)) {
        ++lineNumber;
        if (IsComment(line)) continue;
        int number = 0;
        std::string value;
        if (ParseHeader(line, number)) {
            if (allSections)
                base = number;
            else if (number == section)
                base = 0;
            else if (number > section)
                break;
        } else if (base >= 0 && ParseEntry(line, number, value)) {
            const int index = base + number;
            if (index < 0 || index >= count) {
                table.stop = "line " + std::to_string(lineNumber) + ": entry " +
                             std::to_string(index) + " is outside the table";
                break;
            }
            // A text of 6 characters with used at 1 gives 6 + 1 + 1 = 8, which stops a buffer of 8
            // but not one of 9.
            if (static_cast<int>(value.size()) + table.used + 1 >= bufferSize) {
                table.stop = "line " + std::to_string(lineNumber) + ": the buffer is full";
                break;
            }
            table.entries[static_cast<std::size_t>(index)] = ConvertEscapes(value);
            // A repeated entry replaces the earlier text but takes buffer space again.
            table.used += static_cast<int>(value.size()) + 1;
        }
    }
    return table;
}

std::vector<std::string> IgnoredLines(const std::string& text) {
    std::vector<std::string> ignored;
    int lineNumber = 0;
    for (const std::string& line : ReadPieces(text)) {
        ++lineNumber;
        if (IsComment(line)) continue;
        int number = 0;
        std::string value;
        // LoadTable takes "StartIndex=x" as number 0, since atoi finds no digit; here position 11,
        // just after the key, must hold a digit.
        const bool header = ParseHeader(line, number) && line.size() > 11 &&
                            std::isdigit(static_cast<unsigned char>(line[11]));
        if (!header && !ParseEntry(line, number, value))
            ignored.push_back("line " + std::to_string(lineNumber) + ": " + line);
    }
    return ignored;
}

} // namespace ui_text_audit
