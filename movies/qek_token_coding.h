// The token coding of QEK drawings in movie packages and compressed drawing files. Every coded
// line ends with one LF byte. A command line starts with the byte opcode | 0x80 in place of its
// keyword and the blanks after it; in its arguments a run of 3 to 127 digits, signs and commas is
// a count byte (n | 0x80) and the characters packed two to a byte as indexes into "0123456789+-,"
// (high nibble first). Labels, variable statements and the bodies of blocks stay text; comments
// and the header lines other than ";BRect=" are left out; leading blanks are dropped.
//
// A byte 0x80 (the command or count byte no line uses) is followed by one character taken as it
// is, so that characters of 128 and above survive the coding.
#pragma once

#include "base/line_list.h"

#include <cstdint>
#include <cstdio>

// Codes the lines from list on (or, with a null list, the lines of the text file at path, read
// whole with LF or CR LF ends) onto output; *size receives the bytes written. 0; -1 when the
// file cannot be opened or a write fails (the "Write error" box is shown with path).
std::int16_t EncodeQekTokens(FILE* output, TextLine* list, const char* path, std::uint32_t* size);

// Decodes the stream from its position up to the offset end (or its end) and appends the lines
// to list; a last line not ended by CR or LF is dropped. 0; -1 when a line is longer than a line
// list holds or memory runs out (the lines decoded before it stay in the list).
std::int16_t DecodeQekTokens(FILE* input, LineList* list, long end);
