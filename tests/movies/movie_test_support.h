// Small helpers of the movie tests: line lists from and to strings, whole files, WAVE images.
#pragma once

#include "base/line_list.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace movietest {

inline LineList MakeLines(const std::vector<std::string>& texts) {
    LineList list = nullptr;
    TextLine* last = nullptr;
    for (const std::string& text : texts) last = InsertLine(&list, last, text.c_str(), 0, 1);
    return list;
}

inline std::vector<std::string> Texts(const TextLine* line) {
    std::vector<std::string> texts;
    for (; line; line = line->next) texts.push_back(GetLineText(line));
    return texts;
}

// Everything a stream holds, from its start.
inline std::string StreamBytes(FILE* stream) {
    std::string bytes;
    std::rewind(stream);
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream))
        bytes += static_cast<char>(c);
    return bytes;
}

// A stream holding the bytes, positioned at its start.
inline FILE* StreamOf(const std::string& bytes) {
    FILE* stream = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::rewind(stream);
    return stream;
}

// A PCM WAVE image of the given samples (8 bits, mono).
inline std::string WaveImage(int rate, const std::string& samples) {
    std::string bytes;
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
    };
    bytes += "RIFF";
    put(static_cast<std::uint32_t>(36 + samples.size()), 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate), 4);
    put(1, 2);
    put(8, 2);
    bytes += "data";
    put(static_cast<std::uint32_t>(samples.size()), 4);
    return bytes + samples;
}

} // namespace movietest
