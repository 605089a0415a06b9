// Clipboard text between the program and the desktop: the program's CF_TEXT is Windows-1252 with
// CR LF line ends; the desktop's text is UTF-8 (or Latin-1 for the STRING target) with LF.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Latin-1 has no form for Windows-1252's 0x80-0x9F characters: they become '?'.
std::string Cp1252ToLatin1(std::string_view cp1252);

std::string ClipboardTextToUtf8(std::string_view cp1252);
std::string ClipboardTextToLatin1(std::string_view cp1252);

// Text another program offers: UTF-8 unless latin1 is set or it is not valid UTF-8 (then each
// byte is a Latin-1 character). Ends at a NUL; lone LF line ends become CR LF; characters
// without a Windows-1252 form become '?'.
std::string ClipboardTextFromDesktop(std::string_view text, bool latin1);

} // namespace platform
