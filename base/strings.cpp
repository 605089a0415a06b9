/*
 * Copies and trims byte strings, taking a null source as empty and doing nothing for a null
 * destination or text.
 */
#include "base/strings.h"

#include <cstring>

void CopyString(char* destination, const char* source, std::int16_t n) {
    if (!destination) return;
    std::size_t length = source ? std::strlen(source) : 0;
    std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (length < count) count = length;
    // A null source has count 0 and is never read; memmove allows the two buffers to overlap.
    if (count) std::memmove(destination, source, count);
    destination[count] = '\0';
}

void CopyStringTail(char* destination, const char* source, std::int16_t n) {
    if (!destination) return;
    std::size_t length = source ? std::strlen(source) : 0;
    std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (length < count) count = length;
    // For "abcdef" and n = 2 the copy starts at offset 4 and gives "ef".
    if (count) std::memmove(destination, source + (length - count), count);
    destination[count] = '\0';
}

void TrimLeadingBlanks(char* text) {
    if (!text) return;
    std::size_t skip = 0;
    while (text[skip] == ' ') ++skip;
    // The extra byte moves the NUL along.
    if (skip) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

void TrimTrailingBlanks(char* text) {
    if (!text) return;
    std::size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') --length;
    text[length] = '\0';
}
