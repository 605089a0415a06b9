/*
 * Converts clipboard text in small passes, one for line ends and one for the character set.
 * Outgoing text loses the CR of its CR LF pairs. Incoming text is cut at its first NUL, then its
 * encoding is settled, and CR is put back last.
 */
#include "platform/backend/x11/x11_clipboard_text.h"

#include "platform/kernel/text_encoding.h"

namespace platform {
namespace {

std::string WithLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before LF is dropped, so a lone CR stays: "a\r\r\nb" becomes
        // "a\r\nb".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // The test looks at the input, not at out, so an existing CR LF is not doubled: "a\nb\r\n"
        // becomes "a\r\nb\r\n".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        // A length of 0 marks a byte that cannot start a character; the last test keeps the loop
        // below inside the text when a sequence is cut short.
        if (length == 0 || c == 0xC0 || c == 0xC1 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// Latin-1 and Windows-1252 share every character but 0x80-0x9F (controls in Latin-1), so the
// same replacement serves both ways.
std::string ReplaceC1(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && c < 0xA0) ch = '?';
    }
    return out;
}

} // namespace

std::string Cp1252ToLatin1(std::string_view cp1252) {
    return ReplaceC1(cp1252);
}

std::string ClipboardTextToUtf8(std::string_view cp1252) {
    return WithLf(Cp1252ToUtf8(cp1252));
}

std::string ClipboardTextToLatin1(std::string_view cp1252) {
    return ReplaceC1(WithLf(cp1252));
}

std::string ClipboardTextFromDesktop(std::string_view text, bool latin1) {
    size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    if (latin1 || !IsValidUtf8(text)) return WithCrLf(ReplaceC1(text));
    return WithCrLf(Utf8ToCp1252(text));
}

} // namespace platform
