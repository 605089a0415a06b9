// Bounded copies and blank trimming of NUL-terminated byte strings.
#pragma once

#include <cstdint>

// Copies min(n, strlen(source)) characters and terminates; destination holds n + 1 bytes.
void CopyString(char* destination, const char* source, std::int16_t n);
// Copies the last min(n, strlen(source)) characters and terminates.
void CopyStringTail(char* destination, const char* source, std::int16_t n);
// Remove leading (trailing) space characters in place; tabs stay.
void TrimLeadingBlanks(char* text);
void TrimTrailingBlanks(char* text);
