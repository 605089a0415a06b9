// The file compressor: LZSS with binary search trees for the match search and adaptive
// arithmetic coding (the LZARI scheme of 1989), after a header copied unchanged. A compressed
// file is the header, the number n of bytes after it (u32 little-endian) and, when n > 0, the
// LZARI bit stream of those bytes, as the standard LZARI encoder writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Copies the first headerLength bytes of folder\name unchanged and compresses the rest into
// destinationFolder\destinationName (an empty folder takes the name alone). 0 success; 1 any
// failure: no work memory, a negative headerLength, a source that cannot be read or is shorter
// than the header, a destination that cannot be created or written. The destination is replaced
// only when the whole new file was written; on failure an old file of that name stays as it was.
std::int16_t CompressFile(char* sourceFolder, char* sourceName, char* destinationFolder,
                          char* destinationName, std::int16_t headerLength);
// The reverse: copies the header and expands the rest. 1 also for a truncated or damaged stream
// (input missing where the stream needs it, or left over after the n bytes); the expander never
// writes more than n bytes nor reads past the end of the file.
std::int16_t ExpandFile(char* sourceFolder, char* sourceName, char* destinationFolder,
                        char* destinationName, std::int16_t headerLength);

// The same coding in memory: out receives the 4-byte length and the stream (LzariCompress) or
// the expanded bytes (LzariExpand). false when memory runs out or the stream is damaged; out
// then holds what was produced so far.
bool LzariCompress(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>* out);
bool LzariExpand(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>* out);
