// The byte codes of program text: Windows-1252 to Unicode.
#pragma once

namespace platform {

// Unicode of a Windows-1252 byte; 0 for the undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) and
// the control codes below 0x20, which draw the missing glyph.
unsigned Cp1252ToUnicode(unsigned char code);

} // namespace platform
