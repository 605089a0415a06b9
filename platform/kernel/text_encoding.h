// Windows-1252 <-> UTF-8 at the platform's edges (file names, titles, typed text, clipboard), and
// the Windows-1252 letter cases the case-blind comparisons use.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Every byte has a form: the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) become the control characters U+0081 ... U+009D, as Windows converts them.
std::string Cp1252ToUtf8(std::string_view text);

// Characters without a Windows-1252 form, and bytes that are not valid UTF-8, become '?'.
// exact (when given) tells whether every character had a form.
std::string Utf8ToCp1252(std::string_view text, bool* exact = nullptr);

unsigned char Cp1252ToUpper(unsigned char c);
unsigned char Cp1252ToLower(unsigned char c);
bool Cp1252EqualNoCase(std::string_view a, std::string_view b);
// <0, 0 or >0, comparing the lower-case forms byte by byte.
int Cp1252CompareNoCase(std::string_view a, std::string_view b);

} // namespace platform
